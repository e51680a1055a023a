#include "gap/QGOptionValues.h"

#include "core/types/FormatPictures.h"
#include "plans/contrib/ERContribDescrip.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

TIncomeNeedValues::TVisibleGroup TIncomeNeedValues::VisibleGroup(bool aShowIncomeNeedsEditors) const
{
    if (!aShowIncomeNeedsEditors)
        return vgNone;
    return FNeedMethod == ritnmDollar ? vgDollar : vgPercent;
}

QString TIncomeNeedValues::DisplayText(bool aIncludeSpouse) const
{
    if (!aIncludeSpouse)
        return u"N/A"_s;
    if (FNeedMethod == ritnmPercent)
        return QString::asprintf("%.0f%%/%.0f%%/%.0f%%", PercentFirst, PercentBoth, PercentSurvivor);
    const QString dollars = u"$,0"_s;
    return FormatFloat(dollars, DollarFirst) + u'/' + FormatFloat(dollars, DollarBoth) + u'/' +
           FormatFloat(dollars, DollarSurvivor);
}

QString SSValueMethodText(TSocialSecurityValueMethod aMethod)
{
    switch (aMethod)
    {
    case ssvmManualRetirement:
        return u"Enter Value at Retirement"_s;
    case ssvmManualToday:
        return u"Enter in Today's Value"_s;
    case ssvmCalculate:
        break;
    }
    return u"Calculate"_s;
}

void TSSCalcMethodValues::SetValueMethodID(int aValue)
{
    FValueMethod = aValue < ssvmCalculate || aValue > ssvmManualToday ? ssvmCalculate
                                                                      : static_cast<TSocialSecurityValueMethod>(aValue);
}

void TSSCalcMethodValues::SetIncomeYearsID(int aValue)
{
    FIncomeYears = aValue < 10 || aValue > 35 ? 35 : aValue;
}

void TSSCalcMethodValues::SetSubstantialEarningYearsID(int aValue)
{
    FSubstantialYears = aValue < 20 || aValue > 30 ? 30 : aValue;
}

void TSSCalcMethodValues::SetCalculatedPercent(double aValue)
{
    const int value = static_cast<int>(std::lround(aValue));
    FCalculatedPercent = value < 0 ? 0 : value > 200 ? 200 : value;
}

TSSCalcMethodEnabling TSSCalcMethodValues::Enabling() const
{
    const bool calculate = FValueMethod == ssvmCalculate;
    TSSCalcMethodEnabling e;
    e.IncludeSurvivorVisible = HasSpouse;
    e.IncomeYearsEnabled = calculate;
    e.WEPEnabled = calculate;
    e.CalculatedPercentEnabled = calculate;
    e.SubstantialYearsEnabled = calculate && SubjectToWEP;
    e.MaxRetireCOLAEnabled = HasMaxRetireCOLA;
    e.UseMinimumRaiseVisible = calculate;
    e.MinimumAnnualRaiseVisible = calculate && UseMinimumRaise;
    return e;
}

void TRaiseCheckValues::SetPayPerYear(int aValue)
{
    FPayPerYear = aValue;
    if (aValue == FLaidOutFor)
        return;
    FLaidOutFor = aValue;
    if (!ShowsMonth() && FCheckNo > MaxCheckNo())
    {
        FCheckNo = MaxCheckNo();
        FDataChanged = true;
    }
}

int TRaiseCheckValues::RaiseCheckNo() const
{
    const int value = ShowsMonth() ? FMonth : FCheckNo;
    return value < 1 ? 1 : value;
}

void TRaiseCheckValues::SetRaiseCheckNo(int aValue)
{
    // The spin holds no more than the paychecks of a year.
    FCheckNo = FLaidOutFor > 0 && aValue > MaxCheckNo() ? MaxCheckNo() : aValue;
    FMonth = aValue >= 1 && aValue <= 12 ? aValue : 8;
}

void TRaiseCheckValues::SetMonth(int aMonth)
{
    if (aMonth == FMonth)
        return;
    FMonth = aMonth;
    FDataChanged = true;
}

void TRaiseCheckValues::SetCheckNo(int aCheckNo)
{
    if (aCheckNo == FCheckNo)
        return;
    FCheckNo = aCheckNo;
    FDataChanged = true;
}

QString TERContribValues::DisplayText(bool aPrefix) const
{
    TERContribDescripValues values;
    values.Percent = PercentContrib();
    values.MatchPercent = MatchPercent();
    values.MaxMatchPercent = MaxMatchPercent();
    const QString text = TERContribEnglish().GetERContribDescription(values);
    if (text.isEmpty())
        return aPrefix ? u"The employer does not contribute to the retirement plan."_s : u"None"_s;
    return aPrefix ? u"Employer Contribution: "_s + text : text;
}
