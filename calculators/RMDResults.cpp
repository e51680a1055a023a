#include "calculators/RMDResults.h"

#include "calculators/RMDInfo.h"
#include "calculators/RMDSetup.h"
#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Fields.h"
#include "core/types/FormatPictures.h"
#include "core/types/SysUtils.h"
#include "engine/rules/RMDCalc.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Money in whole dollars, the cents cut off (as the editors hand it over).
Currency WholeDollars(Currency aValue)
{
    return Currency::FromRaw(aValue.Raw() / Currency::Scale * Currency::Scale);
}

// "%.0m": "$4,065".
QString MoneyText(Currency aValue)
{
    return FormatCurrencyText(aValue.ToDouble(), 0);
}

// The years-and-months text of the summary: long words, years always shown.
QString YearsMonthsText(double aYears)
{
    return YearsMonthsDescription(false, false, true, aYears);
}

}   // namespace

// The year table as the grid shows it: money "$#,0;($#,0)" with the years
// without a distribution (or a comparison) left empty.
const TFields<TRMDYearRow>& TRMDYearRow::Fields()
{
    using F = TFieldRow<TRMDYearRow>;
    using R = TRMDYearRow;
    const QString money = u"$#,0;($#,0)"_s;
    const QString moneyOrEmpty = u"$#,0;($#,0);''"_s;
    static const TFields<TRMDYearRow> fields{
        F{u"ClientBene"_s, &R::ClientBene, u"Owner"_s},
        F{u"Year"_s, &R::Year},
        F{u"AnnualDeposit"_s, &R::AnnualDeposit, u"Deposits"_s, money},
        F{u"RequiredDistribution"_s, &R::RequiredDistribution, u"RMD"_s, moneyOrEmpty},
        F{u"StartOfYearBalance"_s, &R::StartOfYearBalance, u"BOY Balance"_s, money},
        F{u"EndOfYearBalance"_s, &R::EndOfYearBalance, u"EOY Balance"_s, money},
        F{u"InterestEarned"_s, &R::InterestEarned, u"Interest Earned"_s, money},
        F{u"RMDFactor"_s, &R::RMDFactor, u"RMD Factor"_s},
        F{u"ClientAge"_s, &R::ClientAge, u"Client's Age"_s},
        F{u"BeneAge"_s, &R::BeneAge, u"Beneficiary's Age"_s},
        F{u"CompareDist"_s, &R::CompareDist, u"Distribution"_s, u"$,0;($,0);''"_s},
        F{u"CompareEOYBalance"_s, &R::CompareEOYBalance, u"EOY Balance"_s, money},
    };
    return fields;
}

const TFields<TRMDSummary>& TRMDSummary::Fields()
{
    using F = TFieldRow<TRMDSummary>;
    using S = TRMDSummary;
    static const TFields<TRMDSummary> fields{
        F{u"RMDFirstYearLabel"_s, &S::RMDFirstYearLabel},
        F{u"RMDFirstYear"_s, &S::RMDFirstYear, QString(), u"$,0"_s},
        F{u"CurrentRMD"_s, &S::CurrentRMD},
        F{u"BenesDOBPic"_s, &S::BenesDOBPic},
        F{u"ActBalanceLabel"_s, &S::ActBalanceLabel},
        F{u"ActDepIncValuePic"_s, &S::ActDepIncValuePic},
        F{u"TotalYTDDistributions_Calc"_s, &S::TotalYTDDistributions_Calc, QString(), u"$,0"_s},
        F{u"RemainingDistributionLabel"_s, &S::RemainingDistributionLabel},
        F{u"RemainingDistribution"_s, &S::RemainingDistribution},
        F{u"Dec311986Balance_Pic"_s, &S::Dec311986Balance_Pic},
        F{u"BenesLifeExpectPic"_s, &S::BenesLifeExpectPic},
        F{u"ClientsAge"_s, &S::ClientsAge},
        F{u"BenesAge"_s, &S::BenesAge},
        F{u"ClientsLifeExpectAge"_s, &S::ClientsLifeExpectAge},
        F{u"BenesLifeExpectAge"_s, &S::BenesLifeExpectAge},
    };
    return fields;
}

void AssignCalcValues(TRMDAccount& aAccount, const TRMDInfo& aInfo, TDateTime aClientDOB)
{
    aAccount.SetClientsDOB(aClientDOB);
    aAccount.SetCalcClientsLifeExpect(aInfo.CalcLifeExpectancy);
    if (!aInfo.CalcLifeExpectancy)
        aAccount.SetClientsLifeExpect(aInfo.LifeExpectancy);
    aAccount.SetRetireAge(aInfo.RetireAge);
    aAccount.SetHasBene(aInfo.HasBene);
    aAccount.SetBenesDOB(aInfo.BenesDOB);
    aAccount.SetBeneIsSpouse(aInfo.BeneIsSpouse);
    aAccount.SetShowBeneDist(aInfo.Show_Bene_Dist);
    aAccount.SetCalcBenesLifeExpect(aInfo.Calc_Benes_LifeExpect);
    if (!aInfo.Calc_Benes_LifeExpect)
        aAccount.SetBenesLifeExpect(aInfo.Bene_LifeExpect);
    aAccount.SetAccountValue(WholeDollars(aInfo.ActValue));
    aAccount.SetYTDDistributoins(WholeDollars(aInfo.YTDDistributions));
    aAccount.SetIs403bAct(aInfo.Is403bAct);
    aAccount.SetDec311986Balance(aInfo.Is403bAct ? WholeDollars(aInfo.Dec311986Balance) : Currency());
    aAccount.SetPreRetireInterestRate(aInfo.ActPreRetireIntRate);
    aAccount.SetPostRetireInterestRate(aInfo.ActPostRetireIntRate);
    aAccount.SetDepPerYear(aInfo.ActDepPerYear);
    aAccount.SetDepValue(aInfo.ActDepValue);
    // The method first: changing it resets the increase.
    aAccount.SetDepIncreaseMethod(aInfo.ActDepIncMethod);
    aAccount.SetDepIncreaseValue(aInfo.ActDepIncValue);
}

bool UpdateCalculatedLifeExpectancies(TRMDInfo& aInfo, TRMDAccount& aAccount)
{
    bool changed = false;
    const auto update = [&changed](double& aStored, double aCalculated) {
        if (std::abs(aStored - aCalculated) >= 0.0001)
        {
            aStored = aCalculated;
            changed = true;
        }
    };
    if (aInfo.CalcLifeExpectancy)
        update(aInfo.LifeExpectancy, aAccount.ClientsLifeExpect());
    if (aInfo.HasBene && aAccount.HasBene() && aInfo.Calc_Benes_LifeExpect)
        update(aInfo.Bene_LifeExpect, aAccount.BenesLifeExpect());
    return changed;
}

QString RMDAgeText(double aAge, bool aFractional)
{
    if (!aFractional)
        return QString::number(static_cast<int>(std::trunc(aAge)));
    // Truncated, not rounded: 72.999 is still 72.99. The small allowance
    // keeps a value such as 72.3 (72.29999...) at 72.30.
    return FormatFloat(u",0.00"_s, std::trunc(aAge * 100 + 1e-7) / 100);
}

std::vector<TRMDYearRow> RMDYearRows(TRMDAccount& aAccount, const TRMDSetup& aSetup)
{
    const int count = aAccount.YearCount();
    const bool fractional = aSetup.ShowFactionalAges();
    const auto ageText = [fractional](double aAge) { return aAge > 0 ? RMDAgeText(aAge, fractional) : QString(); };
    std::vector<TRMDYearRow> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const TRMDYear& year = *aAccount.Year(i);
        const TRMDYearValues& values = year.StdRMD();
        TRMDYearRow row;
        row.ClientBene = QString::fromLatin1(ClientBeneNames[year.ClientBene()]);
        row.Year = aSetup.YearType() == rytSequential ? i + 1 : year.Year();
        row.AnnualDeposit = year.Deposit();
        row.Divisor = year.RMDFactor();
        row.RequiredDistribution = row.Divisor > 0 ? values.RMD() : Currency();
        row.StartOfYearBalance = values.BOYValue();
        row.EndOfYearBalance = values.EOYValue();
        row.InterestEarned = values.InterestEarned();
        row.RMDFactor = row.Divisor > 0 ? FormatFloat(u"#0.0"_s, row.Divisor) : QString();
        row.ClientAgeValue = year.ClientAge();
        // Without a beneficiary the model still counts an age up from 0.
        row.BeneAgeValue = aAccount.HasBene() ? year.BeneAge() : 0;
        row.ClientAge = ageText(row.ClientAgeValue);
        row.BeneAge = ageText(row.BeneAgeValue);
        const Currency compareDist = year.CompareRMD().RMD();
        row.CompareDist = compareDist > Currency() ? compareDist.ToDouble() : 0;
        row.CompareEOYBalance = year.CompareRMD().EOYValue().ToDouble();
        rows.push_back(std::move(row));
    }
    return rows;
}

TRMDSummary RMDSummary(TRMDAccount& aAccount, const TRMDInfo& aInfo)
{
    const auto& inputs = TRMDInfo::Fields();
    const Word birthYear = aAccount.ClientsBirthYear();
    const int startAge = RMDStartAge(birthYear);
    const QString notApplicable = u"N/A"_s;

    TRMDSummary s;
    s.ClientsAge = YearsMonthsText(aAccount.ClientsEOYAge());
    s.ClientsLifeExpectAge = YearsMonthsText(aAccount.ClientsLifeExpectAge());
    if (aInfo.HasBene)
    {
        s.BenesAge = YearsMonthsText(aAccount.BenesEOYAge());
        s.BenesLifeExpectAge = YearsMonthsText(aAccount.BenesLifeExpectAge());
    }
    s.Dec311986Balance_Pic = aInfo.Is403bAct ? inputs.DisplayText(aInfo, u"Dec311986Balance"_s) : notApplicable;
    s.RemainingDistributionLabel = u"RMD Remaining this Year"_s;
    s.RemainingDistribution = notApplicable;

    const int count = aAccount.YearCount();
    if (count == 0)
        s.RMDFirstYearLabel = QString::number(startAge);
    else if (RMDAgeReached(birthYear, aAccount.Year(0)->ClientAge()))
    {
        const Currency rmd = aAccount.Year(0)->StdRMD().RMD();
        s.RMDFirstYearLabel = u"Total Required Minimum Distribution (RMD) this Year"_s;
        s.RMDFirstYear = rmd;
        s.CurrentRMD = MoneyText(rmd);
        s.RemainingDistribution = MoneyText(std::max(rmd - WholeDollars(aInfo.YTDDistributions), Currency()));
    }
    else
    {
        Currency rmd;
        for (int i = 0; i < count; ++i)
            if (RMDAgeReached(birthYear, aAccount.Year(i)->ClientAge()))
            {
                rmd = aAccount.Year(i)->StdRMD().RMD();
                break;
            }
        s.RMDFirstYearLabel = u"RMD the Year Turning "_s + QString::number(startAge);
        s.CurrentRMD = MoneyText(rmd);
    }

    if (aInfo.HasBene)
    {
        s.BenesDOBPic = inputs.DisplayText(aInfo, u"BenesDOB"_s);
        s.BenesLifeExpectPic = FormatFloat(u",0.00"_s, aInfo.Bene_LifeExpect);
    }
    else
    {
        s.BenesDOBPic = notApplicable;
        s.BenesLifeExpectPic = notApplicable;
    }
    s.ActBalanceLabel = RMDBalanceCaption();
    s.ActDepIncValuePic =
        aInfo.ActDepIncMethod != imNone
            ? FormatFloat(QString::fromLatin1(IncreaseMethodFormats[aInfo.ActDepIncMethod]), aInfo.ActDepIncValue)
                  .trimmed()
            : notApplicable;
    // The distributions taken this year, as the field's name says (the
    // balance has a field of its own).
    s.TotalYTDDistributions_Calc = WholeDollars(aInfo.YTDDistributions);
    return s;
}

QVariant RMDYearValue(const TRMDYearRow& aRow, const QString& aFieldName, bool aFractional, bool aHasBene)
{
    const auto is = [&aFieldName](const char* aName) {
        return aFieldName.compare(QLatin1String(aName), Qt::CaseInsensitive) == 0;
    };
    const auto money = [](Currency aValue) { return QVariant(aValue.ToDouble()); };
    const auto age = [aFractional](double aAge) { return aAge > 0 ? RMDAgeText(aAge, aFractional) : u"-"_s; };
    if (is("Year"))
        return aRow.Year;
    if (is("Age"))
        return aHasBene ? age(aRow.ClientAgeValue) + u'/' + age(aRow.BeneAgeValue) : age(aRow.ClientAgeValue);
    if (is("RMDFactor"))
        return aRow.Divisor > 0 ? QVariant(FormatTrimmedValue(aRow.Divisor, 1)) : QVariant();
    if (is("BOYBalance"))
        return money(aRow.StartOfYearBalance);
    if (is("InterestEarned"))
        return money(aRow.InterestEarned);
    if (is("EOYBalance"))
        return money(aRow.EndOfYearBalance);
    if (is("RMD"))
        return aRow.RequiredDistribution > Currency() ? money(aRow.RequiredDistribution) : QVariant();
    if (is("CompareDist"))
        return aRow.CompareDist > 0 ? QVariant(aRow.CompareDist) : QVariant();
    if (is("CompareBalance"))
        return aRow.CompareEOYBalance;
    if (is("Deposits"))
        return money(aRow.AnnualDeposit);
    return {};
}
