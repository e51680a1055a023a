/*
 * Works out what the paycheck part of a participant's report shows and stores it as text in the
 * client's records. The layout's contribution levels become columns, and each later row gets one
 * cell per column from the paycheck recalculated at that column's levels. RunBatchPaycheckValues
 * fixes the order: columns, headers, employer match warning, then rows, which read the columns
 * built first. The paycheck is a shared working object: the match warning and the rows change its
 * contribution inputs and put them back through TSavedContribs. Whether levels are percents of pay
 * or dollars is decided by the layout, not by how the client's own contribution was entered.
 */
#include "batch/BatchPaycheckValues.h"

#include "batch/BPConfig.h"
#include "batch/BPRecords.h"
#include "batch/SetupBP.h"
#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/SharedConsts.h"
#include "core/TypedLists.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/driver/RetireCalcs.h"
#include "paycheck/Employer.h"
#include "paycheck/Paycheck.h"
#include "paycheck/PaycheckLocalTaxes.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace BatchPaycheckValuesDetail {

// Work values are fixed point with four decimals (ties to even).
double Fixed4(double aValue)
{
    return Currency(aValue).ToDouble();
}

// Ties go to the even neighbour, so 4.5 gives 4 and 5.5 gives 6.
double WholeHalfEven(double aValue)
{
    return static_cast<double>(RoundHalfEven(static_cast<long double>(aValue)));
}

QString PercentCell(double aValue)
{
    return QString::asprintf("%.2f%%", aValue);
}

// The ordinal word of a check (1 = "first"); empty outside the table.
QString CheckOrdinal(int aCheck)
{
    // The table is indexed from 0 while checks count from 1, so check 1 reads entry 0. The bounds
    // test also covers 0 and negative check numbers.
    if (aCheck < 1 || aCheck > int(OrdinalWords.size()))
        return QString();
    return QString(OrdinalWords[aCheck - 1]);
}

// aNum / aDen rounded to a whole number, ties to even, exactly (aDen > 0).
std::int64_t RatioHalfEven(__int128 aNum, __int128 aDen)
{
    __int128 q = aNum / aDen;
    __int128 r = aNum % aDen;
    // C++ division truncates toward zero, so a negative numerator leaves a negative remainder.
    // Moving to the floor puts r in 0..aDen-1, which the tie test below relies on. For -3 / 2, q =
    // -1 and r = -1 become q = -2 and r = 1: an exact tie on an even q, so the result is -2.
    if (r < 0)
    {
        q -= 1;
        r += aDen;
    }
    if (2 * r > aDen || (2 * r == aDen && q % 2 != 0))
        q += 1;
    return static_cast<std::int64_t>(q);
}

// (aPart / aWhole x 100 - 0.00005) rounded to four decimals, ties to even,
// on the exact amounts: a percent of pay that never rounds above the
// amount; aWhole > 0.
double PercentBelow(Currency aPart, Currency aWhole)
{
    // In units of 0.0001 percent: aPart / aWhole x 1,000,000, less one half.
    const __int128 num = static_cast<__int128>(aPart.Raw()) * 2000000 - aWhole.Raw();
    // Doubling both sides keeps the half unit a whole number, so no precision is lost before the
    // rounding. For 500 of 3,000 the quotient is 166,666.67 - 0.5 = 166,666.17, which rounds to
    // 166,666 and gives 16.6666, where plain rounding would give 16.6667.
    const __int128 den = static_cast<__int128>(aWhole.Raw()) * 2;
    return static_cast<double>(RatioHalfEven(num, den)) / Currency::Scale;
}

// Pay that the maximum contribution is a share of: the income, with the
// additional income when contributions are taken from it.
Currency ContribBase(const TPaycheck& aPaycheck)
{
    Currency base = aPaycheck.Income();
    const TEmployer* employer = aPaycheck.Employer();
    // The additional income counts only when it is above zero, so a negative amount never lowers
    // the base.
    if (employer && employer->AddIncomeSubjectToRetCont() && aPaycheck.AddIncome() > Currency())
        base += aPaycheck.AddIncome();
    return base;
}

// A Roth contribution as a percent of the pay contributions are taken
// from, to four decimals. The paycheck works out the percent result only
// for a contribution entered in percent; one entered in dollars reads 0
// there.
double RothPercentOfPay(Currency aDollars, double aPercentResult, TEEContribMethod aMethod, Currency aPay)
{
    if (aMethod == ecmPercent)
        return aPercentResult;
    // Without pay there is nothing to take a share of, and this return also keeps the division
    // below from dividing by zero. Otherwise 150 dollars of 3,000 pay reads as 5, and a negative
    // contribution reads as 0.
    if (!(aPay > Currency()))
        return 0;
    return std::max(0.0, Fixed4(aDollars.ToDouble() * 100 / aPay.ToDouble()));
}

double RothTSAPercentOf(TPaycheck& aPaycheck)
{
    return RothPercentOfPay(aPaycheck.RothTSADollarCalc(), aPaycheck.RothTSAPercentCalc(),
                            aPaycheck.RothTSAContribMethod(), aPaycheck.RetireSysIncome());
}

double Roth457PercentOf(TPaycheck& aPaycheck)
{
    return RothPercentOfPay(aPaycheck.Roth457DollarCalc(), aPaycheck.Roth457PercentCalc(),
                            aPaycheck.Roth457ContribMethod(), aPaycheck.RetireSysIncome());
}

// The total of the local taxes of the paycheck's last calculation, made
// current first (the local taxes are rebuilt by the calculation).
Currency LocalTaxTotal(TPaycheck& aPaycheck)
{
    aPaycheck.TotalTaxCalc();
    return aPaycheck.LocalTaxes().TaxTotal();
}

// The pre-tax and Roth contribution inputs of a paycheck, to be put back
// after the illustration changed them. The value of the method in use is
// set last: setting the other one converts into it.
class TSavedContribs
{
public:
    // Takes the snapshot at construction, so it must be created before the first change to the
    // paycheck. It keeps a reference, so the paycheck has to outlive it.
    explicit TSavedContribs(TPaycheck& aPaycheck)
        : FPaycheck(aPaycheck), FConfig(aPaycheck.TSAContribConfig()), FRothConfig(aPaycheck.RothTSAContribConfig()),
          FPercent(aPaycheck.TSAPercent()), FDollar(aPaycheck.TSADollar()), FRothPercent(aPaycheck.RothTSAPercent()),
          FRothDollar(aPaycheck.RothTSADollar())
    {}
    void Restore()
    {
        TPaycheck& p = FPaycheck;
        // The configuration goes back before the amounts because the contribution method read in
        // the next statement decides which amount is set last. Reading it earlier would give the
        // method the illustration left behind. The Roth side below follows the same order.
        p.SetTSAContribConfig(FConfig);
        SetInOrder(
            p.TSAContribMethod() == ecmPercent, [&] { p.SetTSADollar(FDollar); }, [&] { p.SetTSAPercent(FPercent); });
        p.SetRothTSAContribConfig(FRothConfig);
        SetInOrder(
            p.RothTSAContribMethod() == ecmPercent, [&] { p.SetRothTSADollar(FRothDollar); },
            [&] { p.SetRothTSAPercent(FRothPercent); });
    }

private:
    // Runs both setters and leaves the one of the method in use for last, so that its exact saved
    // value stands and is not replaced by one converted from the other unit.
    template <class TSetDollar, class TSetPercent>
    static void SetInOrder(bool aPercentInUse, TSetDollar aSetDollar, TSetPercent aSetPercent)
    {
        if (aPercentInUse)
        {
            aSetDollar();
            aSetPercent();
        }
        else
        {
            aSetPercent();
            aSetDollar();
        }
    }

    TPaycheck& FPaycheck;
    TPayContribConfig FConfig;
    TPayContribConfig FRothConfig;
    double FPercent;
    Currency FDollar;
    double FRothPercent;
    Currency FRothDollar;
};

// What a row's cells show.
enum class TCellKind
{
    ColumnHeader,
    Empty,
    // For amounts that do not change from column to column: the text is formatted once, when the
    // row is added, and copied into every cell.
    Fixed,
    SummerPay,
    TSADollar,
    TSAPercent,
    EmployerTSA,
    Pension,
    FederalTax,
    StateTax,
    LocalTax,
    FICA,
    Medicare,
    FICAMedicare,
    TotalTax,
    MarginalBracket,
    TaxSavings,
    RothTSAPercent,
    RothTSADollar,
    Roth457Percent,
    Roth457Dollar,
    TakeHomePay,
    ChangeInPay
};

// Pairs a record of the client with the rule that fills its cells. Record is the pointer returned
// by the client's own list, so the plans are usable only while that list keeps its records.
struct TRowPlan
{
    TBPPaycheckRecord* Record;
    TCellKind Kind;
    // The text of every cell of a Fixed row.
    QString Text;
};

// The rows of one participant as they are created, with what their cells
// show.
class TRowBuilder
{
public:
    explicit TRowBuilder(TBPClient& aClient) : FClient(aClient) {}

    // The shading of the rows from the taxation block on. Earlier rows name their shading
    // directly; later ones read this value, and SwitchSection flips it after a block that really
    // added rows.
    TPaycheckRecordType SectionType = prtOddSection;

    void SwitchSection() { SectionType = SectionType == prtOddSection ? prtEvenSection : prtOddSection; }

    // Adds the record to the client and its plan to FRows in the same step, so both stay in print
    // order. The caption goes into either the indented or the left text, and StdText takes it
    // trimmed; callers whose rows have a blank caption overwrite StdText afterwards.
    TBPPaycheckRecord* Add(TPaycheckRecordType aType, const QString& aCaption, bool aIndent, TCellKind aKind,
                           const QString& aFixedText = QString())
    {
        TBPPaycheckRecord* r = FClient.PaycheckFields().Add();
        r->RecordType = aType;
        if (aIndent)
            r->IndentText = aCaption;
        else
            r->LeftText = aCaption;
        r->StdText = Trim(aCaption);
        FRows.push_back({r, aKind, aFixedText});
        return r;
    }
    // A header gets the Empty kind, so it still receives one blank cell per column and keeps the
    // same cell count as the other rows.
    TBPPaycheckRecord* AddSectionHeader(const QString& aCaption)
    {
        return Add(prtSectionHeader, aCaption, false, TCellKind::Empty);
    }
    bool Has(TCellKind aKind) const
    {
        return std::any_of(FRows.begin(), FRows.end(), [aKind](const TRowPlan& r) { return r.Kind == aKind; });
    }
    const std::vector<TRowPlan>& Rows() const { return FRows; }

private:
    TBPClient& FClient;
    std::vector<TRowPlan> FRows;
};

}   // namespace BatchPaycheckValuesDetail

using namespace BatchPaycheckValuesDetail;

QString BPRothNeedsOffsetsMessage()
{
    return u"Unable to process paychecks: when Roth account is included in the illustration, offset values must be "
           "used."_s;
}

// Picks the shortest sentence that tells which checks of the year carry the additional income. The
// cases run from special to general: odd or even checks, one check, all but one, and last a
// numbered list. An empty result means that no note is needed.
QString GetAddIncomeFootnote(const TEmployer& aEmployer)
{
    const int p = aEmployer.PayPerYear();
    TIntegerList with;
    aEmployer.GetAddIncomeChecks(with);
    const int a = with.Count();
    // With no paying checks, or with all of them paying, there is nothing to explain. This also
    // rules out a year without checks before p is used below.
    if (p <= 0 || a == 0 || a >= p)
        return QString();
    // The parity sentences need exactly half of an even number of checks: with 24 checks, twelve
    // even entries give the "even" sentence. Half the checks in mixed parity fall through to the
    // list. With two checks a year, a single paying check is also worded here and does not reach
    // the one-check case.
    if (p % 2 == 0 && a == p / 2)
    {
        bool allEven = true;
        bool allOdd = true;
        for (int i = 0; i < a; ++i)
        {
            if (with[i] % 2 == 0)
                allOdd = false;
            else
                allEven = false;
        }
        if (allEven)
            return u"Additional Income is paid only in the even paychecks during a calendar year."_s;
        if (allOdd)
            return u"Additional Income is paid only in the odd paychecks during a calendar year."_s;
    }
    if (a == 1)
        return u"Additional Income is only paid out in the %1 paycheck (of %2 paychecks) of the calendar year."_s
            .arg(CheckOrdinal(with[0]))
            .arg(p);
    std::vector<int> without;
    for (int check = 1; check <= p; ++check)
        if (with.IndexOf(check) < 0)
            without.push_back(check);
    // Here without cannot be empty, because p - 1 entries can cover at most p - 1 of the p checks,
    // so front() is valid.
    if (a == p - 1)
        return u"Additional Income is paid out in all paychecks except the %1 paycheck (of %2 paychecks) of the "
               "calendar year."_s.arg(CheckOrdinal(without.front()))
                   .arg(p);

    // Lists whichever side is shorter. The division is done in floating point so that odd counts
    // split properly: of 25 checks, 12 paying ones are listed themselves (12 < 12.5), while 13
    // paying ones list the 12 without. An exact half lists the checks without.
    const bool listWithout = a >= p / 2.0;
    std::vector<int> listed;
    if (listWithout)
        listed = without;
    else
        for (int i = 0; i < a; ++i)
            listed.push_back(with[i]);
    std::sort(listed.begin(), listed.end());
    QString list;
    for (int check : listed)
        list += u" %1,"_s.arg(check);
    // Each number was added with a comma behind it, so the last one is cut off before the list
    // goes into the sentence.
    list.chop(1);
    const int lastComma = list.lastIndexOf(u',');
    if (lastComma >= 0)
        list.replace(lastComma, 1, a < 3 ? u", and"_s : u" and"_s);
    if (listWithout)
        return u"Additional Income is paid %1 times per year, in all paychecks in the calendar year except paychecks "
               "numbered%2."_s.arg(a)
                   .arg(list);
    return u"Additional Income is paid %1 times per year, in paycheck numbers%2 in the calendar year."_s.arg(a).arg(
        list);
}

// ------------------------------------------------------------ TBPPaycheckValues

TBPPaycheckValues::TBPPaycheckValues(const TBPReportLayout& aLayout, const TBPPrintingConfig& aPrintConfig)
    : FLayout(aLayout), FPrintConfig(aPrintConfig)
{}

// Sets the unit of the column levels: percent of pay when true, dollars per paycheck otherwise.
// Levels, quick maximum and captions all have to ask this one method, or amounts of different
// units would be compared.
bool TBPPaycheckValues::PercentMethod() const
{
    return FLayout.Paycheck().ContribMethod == BPContribMethodPercent;
}

QString TBPPaycheckValues::Money(double aValue) const
{
    return FormatCurrencyText(aValue, FPrintConfig.ShowPaycheckPennies ? 2 : 0);
}

// Dollar captions have two decimals whatever ShowPaycheckPennies says, because that setting acts
// only through Money. An offset step of 2 in percent reads "+2.00%", the same value as an absolute
// level "2.00%".
QString TBPPaycheckValues::LevelCaption(double aValue, bool aOffset) const
{
    const QString text = PercentMethod() ? PercentCell(aValue) : FormatCurrencyText(aValue, 2);
    return aOffset ? u'+' + text : text;
}

// Rounds a finished level, not the step that led to it. A level of 5.2 becomes 5 when rounded, 6
// when rounded up, and stays 5.2 when left alone.
double TBPPaycheckValues::ApplyValueAction(double aValue) const
{
    switch (FLayout.Paycheck().ContribValueAction)
    {
    case bpcvaRound: return WholeHalfEven(aValue);
    case pbcvaRoundUp: return std::ceil(aValue);
    case bpcvaLeave: break;
    }
    return aValue;
}

// True when the client's own automatic increase may be described beside the current contribution.
// It must raise the contribution value, its ceiling (if there is one) must still lie above the
// current percent, and the layout must allow it and work in percent. A ceiling of 10 with a
// current 10 gives false, as no room is left.
bool TBPPaycheckValues::UseClientAutoInc(bool aForProjection, const TRetireActAutoInc& aAutoInc,
                                         double aCurrentPercent) const
{
    const TBPPaycheckOptions& p = FLayout.Paycheck();
    return aAutoInc.Method() == sadimIncContribValue &&
           (!aAutoInc.HasMaxContrib || aAutoInc.MaxContribPercent > aCurrentPercent) && !aForProjection &&
           p.AllowAutoIncOnCurrContrib && p.ContribMethod == BPContribMethodPercent;
}

// Besides the plain pre-tax and "both" settings, an increase meant for Roth falls back to pre-tax
// when the client has no Roth projection and the layout permits the fallback.
bool TBPPaycheckValues::PreTaxAutoIncApplies(const TBPClient& aClient) const
{
    const TBPPaycheckOptions& p = FLayout.Paycheck();
    return (p.ShowAnnualIncrease && (p.AutoIncAct == bpaiaBoth || p.AutoIncAct == bpaiaPreTax)) ||
           (p.AutoIncAct == bpaiaRoth && !aClient.RothIncludeProj && p.AutoIncPreTaxActIfNoRoth);
}

bool TBPPaycheckValues::RothAutoIncApplies(const TBPClient& aClient) const
{
    const TBPPaycheckOptions& p = FLayout.Paycheck();
    return aClient.RothIncludeProj && p.ShowAnnualIncrease && (p.AutoIncAct == bpaiaBoth || p.AutoIncAct == bpaiaRoth);
}

// Gives the factors by which a contribution step is multiplied for each account. They are not
// always parts of one whole: the add option returns 1 and 1, so a step of 2 raises both accounts
// by 2. Without the Roth projection the whole step goes to pre-tax.
void TBPPaycheckValues::GetContribSplit(const TBPClient& aClient, double& aPreTaxShare, double& aRothShare,
                                        double aRoth, double aPreTax) const
{
    aPreTaxShare = 1;
    aRothShare = 0;
    if (!aClient.RothIncludeProj)
        return;
    TBPProportionalIncOption proportional = bppioPreTax;
    const TBPRothActIncContribOption option =
        FLayout.Paycheck().RothAct.GetInfFundOption(proportional, aClient.AnnualIncome, aClient.Age());
    switch (option)
    {
    case bpraicoSplitValue:
        aPreTaxShare = 0.5;
        aRothShare = 0.5;
        break;
    case bpraicoAddValue:
        aPreTaxShare = 1;
        aRothShare = 1;
        break;
    case bpraicoRothOnly:
        aPreTaxShare = 0;
        aRothShare = 1;
        break;
    case bpraicoPreTaxOnly:
        aPreTaxShare = 1;
        aRothShare = 0;
        break;
    case bpraicoProportional:
        // Follows the present mix: 6 pre-tax and 2 Roth give 0.75 and 0.25. With nothing
        // contributed there is no mix to follow and the division would be by zero, so the layout's
        // fallback choice decides, with an even split as the last case.
        if (aPreTax + aRoth > 0)
        {
            aPreTaxShare = aPreTax / (aPreTax + aRoth);
            aRothShare = 1 - aPreTaxShare;
        }
        else if (proportional == bppioPreTax)
        {
            aPreTaxShare = 1;
            aRothShare = 0;
        }
        else if (proportional == bppioRoth)
        {
            aPreTaxShare = 0;
            aRothShare = 1;
        }
        else
        {
            aPreTaxShare = 0.5;
            aRothShare = 0.5;
        }
        break;
    }
}

// The highest pre-tax contribution per paycheck in the layout's unit. In percent the share is cut
// to four decimals first and then turned into a percent: 1,000 of 3,000 is 0.3333 and gives 33.33,
// not 33.3333. Without pay the percent is 0.
double TBPPaycheckValues::GetQuickMax(TPaycheck& aPaycheck) const
{
    const Currency m = aPaycheck.GetMACDollars(eptTSA, Currency(), false, true, 0);
    if (!PercentMethod())
        return m.ToDouble();
    const Currency base = ContribBase(aPaycheck);
    if (!(base > Currency()))
        return 0;
    // The share of the pay to four decimals, as a percent just below it.
    const Currency r = Currency::FromRaw(RatioHalfEven(static_cast<__int128>(m.Raw()) * Currency::Scale, base.Raw()));
    return PercentBelow(r, Currency(1));
}

// The step from the present contributions up to the maximum, in the layout's unit. With a maximum
// of 900, 200 pre-tax and 100 Roth, 600 is left; on a pay of 4,000 that is 15 percent. Unlike
// GetQuickMax, dollars are also 0 when there is no pay, since the pay is tested first.
double TBPPaycheckValues::GetQuickMaxOffset(const TBPClient& aClient, TPaycheck& aPaycheck, bool aWithRoth) const
{
    Q_UNUSED(aClient);
    const Currency base = ContribBase(aPaycheck);
    if (!(base > Currency()))
        return 0;
    Currency room = aPaycheck.GetMACDollars(eptTSA, Currency(), false, true, 0) - aPaycheck.TSADollarCalc();
    if (aWithRoth)
        room -= aPaycheck.RothTSADollarCalc();
    if (!PercentMethod())
        return RoundCurrencyToCents(room).ToDouble();
    // The share of the pay is at most 100 (times the pay).
    room = std::min(room, base * 100);
    return PercentBelow(room, base);
}

// ----------------------------------------------------------------- columns

void TBPPaycheckValues::BuildContribColumns(TPaycheck& aPaycheck, TBPClient& aClient)
{
    // Cleared here for both kinds of columns, so a second run for the same client does not add to
    // the first.
    aClient.Columns().Clear();
    if (FLayout.Paycheck().ContribValueType() == bpcvtOffset)
        BuildOffsetColumns(aPaycheck, aClient);
    else
        BuildAbsoluteColumns(aPaycheck, aClient);
}

// Builds columns as steps above the current contribution: Current first, then the layout's steps
// in rising order, then the automatic increase, then the quick maximum. Each later stage looks at
// the columns already there, so the stages cannot be reordered freely.
void TBPPaycheckValues::BuildOffsetColumns(TPaycheck& aPaycheck, TBPClient& aClient)
{
    const TBPPaycheckOptions& p = FLayout.Paycheck();
    TPaycheckContribColumns& columns = aClient.Columns();
    const bool percent = PercentMethod();
    const bool roth = aClient.RothIncludeProj;
    // Both current values are brought to four decimals before steps are added, so that the levels
    // and the comparisons between columns work on the same precision.
    const double curPre = Fixed4(percent ? aPaycheck.TSAPercentCalc() : aPaycheck.TSADollarCalc().ToDouble());
    const double curRoth =
        roth ? Fixed4(percent ? RothTSAPercentOf(aPaycheck) : aPaycheck.RothTSADollarCalc().ToDouble()) : 0;

    double preShare = 1;
    double rothShare = 0;
    if (p.RothAct.Include1)
        GetContribSplit(aClient, preShare, rothShare, curRoth, curPre);

    columns.Add(u"Current"_s, 0, curPre, curRoth, bpptCurrent);

    // The levels of a step above the current contribution, after the
    // layout's rounding (the Roth level only with the Roth account).
    auto levels = [&](double aStep, double aPreShare, double aRothShare, double& aPre, double& aRoth) {
        // With 5 pre-tax, 3 Roth and a step of 2 split evenly, the levels are 6 and 4. The
        // rounding is applied to each account's level separately, so the total can move by more
        // than the step.
        aPre = ApplyValueAction(Fixed4(aStep * aPreShare + curPre));
        aRoth = Fixed4(aStep * aRothShare + curRoth);
        if (roth)
            aRoth = ApplyValueAction(aRoth);
    };

    std::vector<double> values;
    for (int i = 0; i < p.ContribValues.Count(); ++i)
        values.push_back(p.ContribValues.Values(i));
    // Sorts a copy, leaving the layout's own list as it is. The order matters for the quick
    // maximum below, which compares itself with the last column.
    std::sort(values.begin(), values.end());
    for (double v : values)
    {
        double pre = 0;
        double rothLevel = 0;
        levels(v, preShare, rothShare, pre, rothLevel);
        // Rounding can bring two steps to the same levels, and only the first is kept. From a
        // current 5.2 rounded up, steps 0.5 and 0.7 both reach 6, so the column "+0.50%" stays and
        // the second step is dropped.
        if (columns.IndexOfContribs(pre, rothLevel, 0.1) < 0)
            columns.Add(LevelCaption(v, true), v, pre, rothLevel, bpptNormal);
    }

    const double q = GetQuickMax(aPaycheck);
    if (p.HideContribsAboveQuickMax)
        for (int i = columns.Count() - 1; i >= 0; --i)
        {
            const TPaycheckContribColumn* c = columns[i];
            if (!(c->TotalContrib() > q))
                continue;
            const bool remove = c->CheckType() == bpptNormal || c->CheckType() == bpptIncrease ||
                                (c->CheckType() == bpptCurrent && p.ShowCurrentContribEvenIfAboveQuickMax);
            if (remove)
                columns.Delete(i);
        }

    // The immediate increase goes straight onto the current level without the layout's rounding: 5
    // with an increase of 1 gives 6. An account the increase does not apply to keeps its current
    // level. The column is added after the quick maximum pass, which therefore does not touch it.
    if (p.ShowAnnualIncrease)
    {
        const double pre = curPre + (PreTaxAutoIncApplies(aClient) ? p.ImmediateInc : 0);
        const double rothLevel = roth ? curRoth + (RothAutoIncApplies(aClient) ? p.ImmediateInc : 0) : 0;
        columns.Add(u"Auto-Inc."_s, 0, Fixed4(pre), Fixed4(rothLevel), bpptIncrease);
    }

    // The quick maximum gets a column only if it lies above the last one shown. The empty test has
    // to come first, because the second half reads the column at Count() - 1.
    if (p.ShowMaxContrib && (columns.Count() == 0 || q > columns[columns.Count() - 1]->TotalContrib()))
    {
        const int same = columns.IndexOf(q, 0.1);
        if (same >= 0)
            columns.Delete(same);
        // The add option would give each account the whole remaining room and so use it twice: 10
        // left would become 20. Halving the shares spends it once, 5 on each side.
        if (roth && p.RothAct.GetInfFundOption(aClient.AnnualIncome, aClient.Age()) == bpraicoAddValue)
        {
            preShare = 0.5;
            rothShare = 0.5;
        }
        const double m = GetQuickMaxOffset(aClient, aPaycheck, roth);
        double pre = 0;
        double rothLevel = 0;
        levels(m, preShare, rothShare, pre, rothLevel);
        if (columns.IndexOfContribs(pre, rothLevel, 0.1) < 0)
            columns.Add(u"Quick Max"_s, m, pre, rothLevel, bpptMax);
    }
}

// Builds columns from levels stated outright instead of as steps. They hold pre-tax values only,
// which is why a client with the Roth projection is refused before any column is added.
void TBPPaycheckValues::BuildAbsoluteColumns(TPaycheck& aPaycheck, TBPClient& aClient)
{
    const TBPPaycheckOptions& p = FLayout.Paycheck();
    TPaycheckContribColumns& columns = aClient.Columns();
    if (aClient.RothIncludeProj)
        throw EBPPaycheckValuesError(BPRothNeedsOffsetsMessage());

    for (int i = 0; i < p.ContribValues.Count(); ++i)
    {
        const double v = p.ContribValues.Values(i);
        columns.Add(LevelCaption(v, false), v, v, 0, bpptNormal);
    }
    columns.Sort();

    if (p.ShowCurrentContrib)
    {
        const double c = Fixed4(PercentMethod() ? aPaycheck.TSAPercentCalc() : aPaycheck.TSADollarCalc().ToDouble());
        const int same = columns.IndexOf(c, 0.1);
        // A listed level within 0.1 of the current contribution would print nearly the same column
        // twice, so it gives way to the one named "Current".
        if (same >= 0)
            columns.Delete(same);
        columns.Insert(0, u"Current"_s, c, 0, bpptCurrent);
        // The comparison is strict, so the Current column itself survives. With levels 3, 5 and 8
        // and a current 5, the 5 was replaced above and the 3 goes here, leaving Current and 8.
        // The loop runs backward because a deletion shifts the columns behind it.
        if (p.HideLowerValuePaychecks)
            for (int i = columns.Count() - 1; i >= 0; --i)
                if (columns[i]->PreTaxValue() < c)
                    columns.Delete(i);
    }

    // Without income the quick maximum in percent comes out as 0, and every positive level would
    // count as above it, so neither step runs.
    if ((p.HideContribsAboveQuickMax || p.ShowMaxContrib) && aPaycheck.Income() > Currency())
    {
        const double q = GetQuickMax(aPaycheck);
        if (p.HideContribsAboveQuickMax)
            for (int i = columns.Count() - 1; i >= 0; --i)
                if (columns[i]->CheckType() == bpptNormal && columns[i]->TotalContrib() > q)
                    columns.Delete(i);
        if (p.ShowMaxContrib)
        {
            const int same = columns.IndexOf(q, 0.1);
            if (same >= 0)
                columns.Delete(same);
            // Finds the place before the first column with a higher pre-tax value; if none is
            // higher, the column goes to the end.
            int at = columns.Count();
            for (int i = 0; i < columns.Count(); ++i)
                if (columns[i]->PreTaxValue() > q)
                {
                    at = i;
                    break;
                }
            columns.Insert(at, u"Quick Max"_s, q, 0, bpptMax);
        }
    }
}

// ----------------------------------------------------------------- headers

void TBPPaycheckValues::BuildHeaders(TPaycheck& aPaycheck, TBPClient& aClient)
{
    // Fills the two header lists from the client and the paycheck. It reads the paycheck without
    // changing its contributions, and clears both lists first so that lines of an earlier run do
    // not remain.
    TBPReportHeaders& left = aClient.HeadersLeft();
    left.Clear();
    left.AddSubHeader(u"Personal"_s);
    left.Add(u"Date of Birth"_s, DateToStr(aClient.DOB()));
    left.Add(u"Age"_s, YearsMonthsDescription(false, false, true, aClient.Age()));
    left.Add(u"State"_s, aClient.StateName);
    left.Add(u"Annual Income"_s, FormatCurrencyText(aClient.AnnualIncome.ToDouble(), 0));
    left.Add(u"Pay Per Year"_s, QString::number(aClient.PayPerYear));
    // Raises of 3 percent on check 1 read "3%, First Check of Year". A check number outside the
    // ordinal table leaves the word blank.
    left.Add(u"Annual Raises"_s, u"%1, %2 Check of Year"_s.arg(FormatTrimmedPercent(aClient.Raises, 2),
                                                               ProperCaseText(CheckOrdinal(aClient.RaiseCheckNo))));
    // This line follows the way the client's own contribution was entered, not the layout's unit,
    // so it can show dollars above columns in percent.
    const bool percent = aPaycheck.TSAContribMethod() == ecmPercent;
    QString maximum = percent ? FormatTrimmedPercent(aPaycheck.GetTSAMaxBaseContribPercent(false), 2)
                              : FormatTrimmedDollar(aPaycheck.GetTSAMaxBaseContribDollar(false).ToDouble());
    // Catch-up contributions are open for the whole calendar year in which a person turns 50, so
    // EOYAge() is tested here and not the age of today printed above.
    if (aClient.EOYAge() >= 50)
    {
        const QString catchup = percent
                                    ? FormatTrimmedPercent(aPaycheck.GetTSAMaxCatchUpContribPercent(false), 2)
                                    : FormatTrimmedDollar(aPaycheck.GetTSAMaxCatchUpContribDollar(false).ToDouble());
        maximum = u"%1 plus %2 Catchup"_s.arg(maximum, catchup);
    }
    left.Add(u"Maximum Contribution."_s, maximum);
    if (aClient.RothIncludeProj)
        left.Add(u"Balances"_s,
                 u"Pre-Tax: %1; Roth: %2"_s.arg(FormatTrimmedDollar(aClient.CurrTSABalance.ToDouble()),
                                                FormatTrimmedDollar(aClient.CurrRothBalance.ToDouble())));
    else
        left.Add(u"Account Balance"_s, FormatCurrencyText(aClient.CurrTSABalance.ToDouble(), 0));

    TBPReportHeaders& right = aClient.HeadersRight();
    right.Clear();
    right.AddSubHeader(u"Tax Withholding Information"_s);
    right.Add(u"Federal"_s, aPaycheck.FedWithDescrip());
    if (aPaycheck.ShowStateTaxes())
    {
        const QString state = aPaycheck.StateWithDescrip();
        if (!state.isEmpty())
            right.Add(u"State"_s, state);
    }
    right.AddSubHeader(u"Retirement Values"_s);
    right.Add(u"Time Remaining"_s, YearsMonthsDescription(false, false, true, aClient.YearsUntilRetirement()));
    right.Add(u"Retirement Date"_s, DateToStr(aClient.RetireDate()));
    right.Add(u"Retirement Age"_s, YearsMonthsDescription(false, false, true, aClient.RetireAgeDbl()));
    if (FLayout.Payout().IncludePayout())
        right.Add(u"Life Expectancy"_s, YearsMonthsDescription(false, false, true, aClient.RetireLifeExpectAge()));
}

// ------------------------------------------------------- employer match

void TBPPaycheckValues::BuildSubMatchingWarning(TRetireCalcs* aCalcs, TPaycheck& aPaycheck, TBPClient& aClient)
{
    // The engine's client, when there is one, supplies the years of service. Otherwise they are
    // counted from DOE to the client's today, and they stay 0 when DOE is unset or not yet past.
    double yos = 0;
    if (aCalcs && aCalcs->Client())
        yos = aCalcs->Client()->CalcBaseYOS(yctCurrent);
    else if (aClient.DOE > 0 && aClient.Today() > aClient.DOE)
        yos = Years360Between(aClient.Today(), aClient.DOE);
    BuildSubMatchingWarning(yos, aPaycheck, aClient);
}

// Tests whether higher contributions would bring in more employer match by actually raising them
// on the paycheck and comparing the employer's contribution before and after. The warning is
// written only when the gain is real, and the paycheck is put back on every way out.
void TBPPaycheckValues::BuildSubMatchingWarning(double aYearsOfService, TPaycheck& aPaycheck, TBPClient& aClient)
{
    // Cleared before the first return, so a client for whom no warning applies does not keep an
    // older text.
    aClient.SubMatchingWarning.clear();
    TEmployer* employer = aPaycheck.Employer();
    if (!FLayout.Paycheck().ShowSubMatchingWarning || !employer)
        return;
    double combined = 0;
    double preMax = 0;
    double rothMax = 0;
    employer->TSA().MatchingMaxPercent(aPaycheck.RetireSysIncome().ToDouble(), aYearsOfService, combined, preMax,
                                       rothMax);

    // The match is stated in percent of pay: the contributions are raised
    // as percents and everything is put back afterwards.
    TSavedContribs saved(aPaycheck);
    // Declared before the first change, so the inputs are also put back on the early return below
    // and when a calculation throws.
    const auto restore = qScopeGuard([&saved] { saved.Restore(); });

    const Currency e0 = aPaycheck.EmployerTSACalc();
    const double currentPre = aPaycheck.TSAPercentCalc();
    const double currentRoth = RothTSAPercentOf(aPaycheck);
    const QString opening = u"You may not be taking full advantage of your employer match. Increasing your "_s;
    // Besides returning the phrase, this changes the paycheck. The dollar amount in the phrase and
    // the later employer contribution both depend on that change having been made.
    auto raisePreTax = [&](double aPercent) {
        aPaycheck.SetTSAContribConfig(pccPercent);
        aPaycheck.SetTSAPercent(aPercent);
        return u"pre-tax contribution to %1 (%2) "_s.arg(FormatTrimmedPercent(aPercent, 4),
                                                         FormatTrimmedDollar(aPaycheck.TSADollarCalc().ToDouble()));
    };

    QString text;
    if (combined > 0)
    {
        // A combined limit is matched on both accounts together, and only pre-tax is raised to
        // fill it. With a limit of 6, pre-tax 2 and Roth 1, pre-tax goes to 6 - 1 = 5.
        if (currentPre + currentRoth < combined)
            text = opening + raisePreTax(combined - currentRoth);
    }
    else if (currentPre < preMax || currentRoth < rothMax)
    {
        text = opening;
        // Roth is left out of the advice when the employer hides it. If it was the only account
        // below its limit, nothing is raised, the employer contribution stays the same and the
        // text is dropped further down.
        const bool rothIncrease = !employer->HiddenFields().HideTSARoth() && currentRoth < rothMax;
        if (currentPre < preMax)
        {
            text += raisePreTax(preMax);
            if (rothIncrease)
                text += u"and "_s;
        }
        if (rothIncrease)
        {
            aPaycheck.SetRothTSAContribConfig(pccPercent);
            aPaycheck.SetRothTSAPercent(rothMax);
            text += u"Roth contribution to %1 (%2) "_s.arg(
                FormatTrimmedPercent(rothMax, 4), FormatTrimmedDollar(aPaycheck.RothTSADollarCalc().ToDouble()));
        }
    }
    const Currency e1 = aPaycheck.EmployerTSACalc();
    // A gain of one dollar or less per paycheck is not worth a warning, so the text built so far
    // is discarded.
    if (text.isEmpty() || !(e1 - e0 > Currency(1)))
        return;
    // The net pay in this sentence is that of the raised contributions, because the scope guard
    // puts the old ones back only when the method returns.
    text += u"would increase your employer's contribution from %1 to %2 (an increase of %3) per paycheck. Your "
            "net-take home pay would be reduced to %4."_s.arg(
                FormatTrimmedDollar(e0.ToDouble()), FormatTrimmedDollar(e1.ToDouble()),
                FormatTrimmedDollar((e1 - e0).ToDouble()), FormatTrimmedDollar(aPaycheck.NetPay().ToDouble()));
    aClient.SubMatchingWarning = text;
}

// ------------------------------------------------------------ footnotes

QString TBPPaycheckValues::GetAutoIncDescription(const TRetireActAutoInc& aAutoInc) const
{
    // Returns the end of a sentence that the caller opens with "The pre-tax contributions " or a
    // similar phrase. An increase of 1 percent for 5 years gives "increase by 1% with each raise
    // for 5 years." Increases that cannot be stated in percent of pay get the fallback text.
    if (!PercentMethod() || aAutoInc.Method() != sadimIncContribValue)
        return u": Description Unavailable."_s;
    QString s = u"increase by %1 with each raise"_s.arg(FormatTrimmedPercent(aAutoInc.IncPercent1, 2));
    if (aAutoInc.LimitMethod() == saditMaxIncrease)
        s = u"%1, with a maximum increase of %2."_s.arg(s, FormatTrimmedPercent(aAutoInc.MaxIncPercent, 4));
    else
        s = u"%1 for %2 years."_s.arg(s).arg(aAutoInc.IncYears);
    if (aAutoInc.HasMaxContrib)
        s = u"%1 The maximum contribution is %2."_s.arg(s, FormatTrimmedPercent(aAutoInc.MaxContribPercent, 4));
    return s;
}

// ----------------------------------------------------------------- rows

void TBPPaycheckValues::BuildPaycheckFields(TPaycheck& aPaycheck, TBPClient& aClient)
{
    // Works in two passes. The first decides which rows exist and records for each how its cells
    // are filled; the second sets the paycheck to each column in turn and writes the cells. The
    // client's columns must already be built, and a row added after the second pass starts would
    // lack cells.
    const TBPPaycheckOptions& p = FLayout.Paycheck();
    const bool hideZero = p.HideZeroValueFields;
    const bool roth = aClient.RothIncludeProj;
    TEmployer* employer = aPaycheck.Employer();
    const QString tsaName = employer ? employer->TSA().FundName() : QString();
    const QString four57Name = employer ? employer->Four57().FundName() : QString();
    // Not hidden by the employer, and not zero when zero lines are hidden.
    auto shown = [hideZero](bool aVisible, double aValue) { return aVisible && !(hideZero && aValue == 0); };

    aClient.PaycheckFields().Clear();
    TPaycheckContribColumns& columns = aClient.Columns();
    TRowBuilder rows(aClient);

    // 1. Column header, with the notes of the columns that need one.
    TBPPaycheckRecord* header = rows.Add(prtColumnHeader, QString(), false, TCellKind::ColumnHeader);
    header->FontBold = true;
    header->RightText = u"Amount Deferred"_s;
    for (TPaycheckContribColumn* column : columns)
    {
        QString note;
        if (column->CheckType() == bpptCurrent)
        {
            // Matching increases on both accounts share one sentence; different ones get a
            // sentence each. The Roth increase is considered only when the client's Roth
            // projection is on.
            const bool pre = UseClientAutoInc(false, aClient.PreTaxAutoInc(), aClient.CurrTSAPercent);
            const bool rothInc = roth && UseClientAutoInc(false, aClient.RothAutoInc(), aClient.CurrRothTSAPercent);
            if (pre && rothInc && aClient.PreTaxAutoInc().ValuesMatch(aClient.RothAutoInc()))
                note = u"The pre-tax and Roth contributions "_s + GetAutoIncDescription(aClient.PreTaxAutoInc());
            else if (pre && rothInc)
                note = u"The pre-tax contributions "_s + GetAutoIncDescription(aClient.PreTaxAutoInc()) +
                       u" The Roth contributions "_s + GetAutoIncDescription(aClient.RothAutoInc());
            else if (pre)
                note = u"The pre-tax contributions "_s + GetAutoIncDescription(aClient.PreTaxAutoInc());
            else if (rothInc)
                note = u"The Roth contributions "_s + GetAutoIncDescription(aClient.RothAutoInc());
        }
        else if (column->CheckType() == bpptMax)
        {
            const TBaseRetireFundTypeClass fund = employer ? employer->TSA().FundClass() : nullptr;
            note = u"\"%1\" is the maximum allowable contribution per calendar year. %2 limits are indexed at %3 per "
                   "year in %4 increments."_s.arg(u"Quick Max"_s, fund ? fund->Description() : QString(),
                                                  FormatTrimmedPercent(FLayout.Payout().InflationRate, 4),
                                                  FormatCurrencyText(500, 0));
        }
        else if (column->CheckType() == bpptIncrease)
            note = p.GetIncreaseDescrip(roth);
        // The note is kept on the column and copied to the header cell in the second pass. Passing
        // null removes a note that the column may still hold.
        column->SetFootnote(note.isEmpty() ? nullptr : aClient.AddFootnote(note));
    }

    // 2.-5. Incomes.
    const bool addIncome = shown(aPaycheck.ShowAddIncome(), aPaycheck.AddIncome().ToDouble());
    if (addIncome)
        rows.AddSectionHeader(u"Incomes"_s);
    rows.Add(prtOddSection, u"Gross Income"_s, addIncome, TCellKind::Fixed, Money(aPaycheck.Income().ToDouble()))
        ->Footnote = aClient.AddFootnote(u"\"Gross income\" is the income per paycheck prior to any deductions."_s);
    if (addIncome)
    {
        TBPPaycheckRecord* r =
            rows.Add(prtOddSection, u"Add Income"_s, true, TCellKind::Fixed, Money(aPaycheck.AddIncome().ToDouble()));
        // The note is asked for only when some checks of the year lack the additional income, and
        // the function may still return an empty text, in which case no footnote is made.
        if (employer && employer->CountActiveAddIncome() < employer->PayPerYear())
        {
            const QString note = GetAddIncomeFootnote(*employer);
            if (!note.isEmpty())
                r->Footnote = aClient.AddFootnote(note);
        }
    }
    if (employer && !employer->HiddenFields().HideSummerPay() && aPaycheck.SummerPayMethod() != spmInactive &&
        employer->SummerPay().Active())
        rows.Add(prtOddSection, u"Summer Pay"_s, false, TCellKind::SummerPay);

    // 6.-10. Pre-tax deductions.
    const bool sec125 = shown(aPaycheck.ShowSec125(), aPaycheck.Sec125().ToDouble());
    const bool four57 =
        shown(aPaycheck.Show457(), aPaycheck.Four57ContribMethod() == ecmPercent ? aPaycheck.Four57Percent()
                                                                                 : aPaycheck.Four57Dollar().ToDouble());
    // The zero test reads whichever value the employer's method uses, and both together when the
    // method combines dollars and percent. A pension plan has no entered value to test, so it is
    // not subject to the hiding of zero lines.
    bool pension = false;
    if (employer && aPaycheck.ShowPension())
        switch (employer->PensionContribMethod())
        {
        case cmPercent: pension = shown(true, aPaycheck.PensionPercent()); break;
        case cmDollar: pension = shown(true, aPaycheck.PensionDollar().ToDouble()); break;
        case cmDollarAndPercent:
            pension = shown(true, aPaycheck.PensionDollar().ToDouble() + aPaycheck.PensionPercent());
            break;
        case cmPensionPlan: pension = employer->PensionPlan_ID() != 212; break;
        case cmNone: break;
        }
    // The section header depends on these three deductions only. The retirement contribution rows
    // below are added either way and then stand without it.
    if (sec125 || four57 || pension)
    {
        rows.AddSectionHeader(u"Pre - Tax Withdrawals"_s);
        if (sec125)
            rows.Add(prtOddSection, u"Pre - Tax 125"_s, true, TCellKind::Fixed, Money(aPaycheck.Sec125().ToDouble()))
                ->Footnote = aClient.AddFootnote(
                u"For example, HSA contributions. Deductions are pre-withholding taxes, including FICA."_s);
    }

    // A percent and a dollar row (or one of them) of a contribution; the
    // first row carries the caption.
    auto addPair = [&](TBPValuesToDisplay aDisplay, TPaycheckRecordType aType, const QString& aCaption, bool aIndent,
                       TCellKind aPercent, TCellKind aDollar, const QString& aStdText) {
        // The list holds the kinds in print order, so the display setting alone decides which row
        // comes first and gets the caption.
        std::vector<TCellKind> kinds;
        switch (aDisplay)
        {
        case bpvtdPercentDollar: kinds = {aPercent, aDollar}; break;
        case bpvtdDollarPercent: kinds = {aDollar, aPercent}; break;
        case bpvtdPercent: kinds = {aPercent}; break;
        case bpvtdDollar: kinds = {aDollar}; break;
        }
        for (size_t i = 0; i < kinds.size(); ++i)
        {
            TBPPaycheckRecord* r = rows.Add(aType, i == 0 ? aCaption : QString(), aIndent, kinds[i]);
            // Replaces the text that Add took from the caption. Without this the second row, whose
            // caption is blank, would have no StdText to tell what it shows.
            r->StdText = aStdText;
        }
    };
    addPair(p.PreTaxValuesToDisplay, prtEvenSection, tsaName, true, TCellKind::TSAPercent, TCellKind::TSADollar,
            Trim(u" "_s + tsaName + u" "_s + u" "_s + u"Contribution"_s));
    if (employer && employer->TSA().HasERContrib())
    {
        TBPPaycheckRecord* r = rows.Add(prtEvenSection, QString(), true, TCellKind::EmployerTSA);
        r->RightText = u"Employer"_s;
        r->StdText = Trim(u"Employer "_s + u" "_s + tsaName + u" "_s);
    }
    if (four57)
    {
        // These amounts are fixed texts because the columns vary only the TSA and Roth TSA
        // contributions, so the 457 values are taken once, at the client's current inputs.
        rows.Add(prtOddSection, four57Name, true, TCellKind::Fixed, Money(aPaycheck.Four57DollarCalc().ToDouble()))
            ->RightText = u"Dollar"_s;
        rows.Add(prtOddSection, QString(), true, TCellKind::Fixed, PercentCell(aPaycheck.Four57PercentCalc()))
            ->RightText = u"Percent"_s;
        if (shown(aPaycheck.Show457(), aPaycheck.Employer457Calc().ToDouble()))
            rows.Add(prtOddSection, QString(), true, TCellKind::Fixed, Money(aPaycheck.Employer457Calc().ToDouble()))
                ->RightText = u"Employer"_s;
    }
    if (pension)
        rows.Add(prtOddSection, u"Pension Plan"_s, true, TCellKind::Pension);

    // 11.-12. Taxation.
    rows.SectionType = (four57 || pension) ? prtEvenSection : prtOddSection;
    rows.AddSectionHeader(u"Taxation"_s);
    switch (p.TaxDisplayMethod)
    {
    case bgtdmDetails:
        rows.Add(rows.SectionType, u"Federal Tax"_s, true, TCellKind::FederalTax);
        if (aPaycheck.ShowStateTaxes())
            rows.Add(rows.SectionType, u"State Tax"_s, true, TCellKind::StateTax);
        if (employer && employer->LocalTaxes().HasLocalTaxCalcs() &&
            shown(aPaycheck.ShowLocalTaxes(), LocalTaxTotal(aPaycheck).ToDouble()))
            rows.Add(rows.SectionType, u"Local Tax"_s, true, TCellKind::LocalTax);
        // With FICA hidden, Medicare gets its own row whatever the one-line setting says, since a
        // combined row would bring the hidden amount back.
        if (employer && employer->HiddenFields().HideFICA())
            rows.Add(rows.SectionType, u"Medicare"_s, true, TCellKind::Medicare);
        else if (p.ShowFICAMedicareOnOneLine)
            rows.Add(rows.SectionType, u"FICA & Medicare"_s, true, TCellKind::FICAMedicare);
        else
        {
            rows.Add(rows.SectionType, u"FICA"_s, true, TCellKind::FICA);
            rows.Add(rows.SectionType, u"Medicare"_s, true, TCellKind::Medicare);
        }
        break;
    case bgtdmTotal: rows.Add(rows.SectionType, u"Total Taxation"_s, true, TCellKind::TotalTax); break;
    case bgtdmNone: break;
    }
    if (p.PrintTaxBracket)
        rows.Add(rows.SectionType, u"Marginal Bracket"_s, true, TCellKind::MarginalBracket)->Footnote =
            aClient.AddFootnote(
                u"\"Marginal Bracket\" is the tax withholding rate paid on any additional taxable income earned."_s);
    if (p.PrintTaxSavings)
        rows.Add(rows.SectionType, u"Tax Savings"_s, true, TCellKind::TaxSavings);
    // The shading flips only if the block printed something. When the layout shows no taxes,
    // bracket or savings, the next block keeps the shading, so no stripe is skipped.
    if (rows.Has(TCellKind::FederalTax) || rows.Has(TCellKind::TotalTax) || rows.Has(TCellKind::MarginalBracket) ||
        rows.Has(TCellKind::TaxSavings))
        rows.SwitchSection();

    // 13. Roth contributions.
    bool anyRoth = false;
    if (roth)
    {
        const QString caption = u"%1 Roth"_s.arg(tsaName);
        addPair(p.RothAct.DisplayValues, rows.SectionType, caption, false, TCellKind::RothTSAPercent,
                TCellKind::RothTSADollar, Trim(caption));
        anyRoth = true;
        if (shown(aPaycheck.Show457Roth(), aPaycheck.Roth457DollarCalc().ToDouble()))
        {
            const QString caption457 = u"%1 Roth"_s.arg(four57Name);
            addPair(p.RothAct.DisplayValues, rows.SectionType, caption457, false, TCellKind::Roth457Percent,
                    TCellKind::Roth457Dollar, Trim(caption457));
        }
    }
    if (anyRoth)
        rows.SwitchSection();

    // 14.-15. After tax and take-home pay.
    if (shown(aPaycheck.ShowAfterTax(), aPaycheck.AfterTaxValue().ToDouble()))
        rows.Add(rows.SectionType, u"After-Tax Deductions"_s, false, TCellKind::Fixed,
                 Money(aPaycheck.AfterTaxValue().ToDouble()));
    if (p.IncludeTHPFields)
    {
        rows.Add(rows.SectionType, u"Take Home Pay"_s, false, TCellKind::TakeHomePay);
        // The change is measured against the current contribution, so the row appears only in
        // layouts that show that contribution.
        if (p.ShowCurrentContrib)
            rows.Add(rows.SectionType, u"Change in Pay"_s, false, TCellKind::ChangeInPay);
    }

    // The cells, column by column, on the paycheck set to each column's
    // levels; the contribution inputs are put back afterwards.
    TSavedContribs saved(aPaycheck);
    // The guard covers the whole second pass, so the caller gets its contribution inputs back even
    // if a calculation throws midway.
    const auto restore = qScopeGuard([&saved] { saved.Restore(); });

    const bool percent = PercentMethod();
    // Must be read before the method or any level is changed below: it is the take-home pay at the
    // client's real contributions, against which every "Change in Pay" cell is measured.
    const double baseTHP = aPaycheck.NetPay().ToDouble();
    const TEEContribMethod layoutMethod = percent ? ecmPercent : ecmDollar;
    // The column levels are in the layout's unit, so the paycheck is switched to that method
    // before they are set. A client who entered 150 dollars is thus shown in percent when the
    // layout works in percent.
    if (aPaycheck.TSAContribMethod() != layoutMethod)
        aPaycheck.SetTSAContribConfig(percent ? pccPercent : pccDollar);
    if (roth && aPaycheck.RothTSAContribMethod() != layoutMethod)
        aPaycheck.SetRothTSAContribConfig(percent ? pccPercent : pccDollar);
    double baseTax = 0;
    // Columns form the outer loop so that the paycheck is set once per column and all rows read
    // the same state. Each pass appends one cell to every record, which makes a cell's position in
    // its row the same as its column's index.
    for (int c = 0; c < columns.Count(); ++c)
    {
        TPaycheckContribColumn* column = columns[c];
        if (percent)
            aPaycheck.SetTSAPercent(column->PreTaxValue());
        else
            aPaycheck.SetTSADollar(Currency(column->PreTaxValue()));
        if (roth)
        {
            if (percent)
                aPaycheck.SetRothTSAPercent(column->RothValue());
            else
                aPaycheck.SetRothTSADollar(Currency(column->RothValue()));
        }
        // Taken once the first column's levels are set, so the tax savings are relative to the
        // first column shown, while the change in pay is relative to the client's real
        // contributions.
        if (c == 0)
            baseTax = aPaycheck.TotalTaxCalc().ToDouble();
        for (const TRowPlan& row : rows.Rows())
        {
            TBPPaycheckFieldValue* cell = row.Record->Values().Add();
            switch (row.Kind)
            {
            case TCellKind::ColumnHeader:
                cell->Text = column->DisplayText();
                cell->Footnote = column->Footnote();
                break;
            case TCellKind::Empty: break;
            case TCellKind::Fixed: cell->Text = row.Text; break;
            case TCellKind::SummerPay: cell->Text = Money(aPaycheck.SummerPayCalc().ToDouble()); break;
            case TCellKind::TSADollar: cell->Text = Money(aPaycheck.TSADollarCalc().ToDouble()); break;
            case TCellKind::TSAPercent: cell->Text = PercentCell(aPaycheck.TSAPercentCalc()); break;
            case TCellKind::EmployerTSA: cell->Text = Money(aPaycheck.EmployerTSACalc().ToDouble()); break;
            case TCellKind::Pension: cell->Text = Money(aPaycheck.PensionDollarCalc().ToDouble()); break;
            case TCellKind::FederalTax: cell->Text = Money(aPaycheck.FedTaxCalc().ToDouble()); break;
            case TCellKind::StateTax: cell->Text = Money(aPaycheck.StateTaxCalc().ToDouble()); break;
            case TCellKind::LocalTax: cell->Text = Money(LocalTaxTotal(aPaycheck).ToDouble()); break;
            case TCellKind::FICA: cell->Text = Money(aPaycheck.FICACalc().ToDouble()); break;
            case TCellKind::Medicare: cell->Text = Money(aPaycheck.MedicareCalc().ToDouble()); break;
            case TCellKind::FICAMedicare:
                cell->Text = Money((aPaycheck.FICACalc() + aPaycheck.MedicareCalc()).ToDouble());
                break;
            case TCellKind::TotalTax: cell->Text = Money(aPaycheck.TotalTaxCalc().ToDouble()); break;
            case TCellKind::MarginalBracket: cell->Text = PercentCell(aPaycheck.TaxBracketCalc()); break;
            case TCellKind::TaxSavings: {
                // With a tax of 520 in the first column and 485 in this one, the cell shows 35.
                // The first column, and any column whose tax is not lower, shows "N/A".
                const double saved = baseTax - aPaycheck.TotalTaxCalc().ToDouble();
                cell->Text = c > 0 && saved > 0 ? Money(saved) : u"N/A"_s;
                break;
            }
            case TCellKind::RothTSAPercent: cell->Text = PercentCell(RothTSAPercentOf(aPaycheck)); break;
            case TCellKind::RothTSADollar: cell->Text = Money(aPaycheck.RothTSADollarCalc().ToDouble()); break;
            case TCellKind::Roth457Percent: cell->Text = PercentCell(Roth457PercentOf(aPaycheck)); break;
            case TCellKind::Roth457Dollar: cell->Text = Money(aPaycheck.Roth457DollarCalc().ToDouble()); break;
            case TCellKind::TakeHomePay: cell->Text = Money(aPaycheck.NetPay().ToDouble()); break;
            case TCellKind::ChangeInPay:
                if (column->CheckType() == bpptCurrent)
                    cell->Text = u"N/A"_s;
                else
                {
                    // Negative when the column leaves less pay than today: 2,040 against 2,100
                    // gives -60. Only such cells can get the special font colour, and only when
                    // the layout asks for it.
                    const double change = aPaycheck.NetPay().ToDouble() - baseTHP;
                    cell->Text = Money(change);
                    if (change < 0 && p.ShowNativeTHPinRed)
                        cell->FontColor = 255;
                }
                break;
            }
        }
    }
}

// ------------------------------------------------------------------ all

void TBPPaycheckValues::RunBatchPaycheckValues(TRetireCalcs* aCalcs, TPaycheck& aPaycheck, TBPClient& aClient)
{
    // The columns come first because the rows are laid out over them; if they are refused with an
    // exception, the later steps do not run. The match warning has put its trial contributions
    // back by the time the rows read the current take-home pay.
    BuildContribColumns(aPaycheck, aClient);
    BuildHeaders(aPaycheck, aClient);
    BuildSubMatchingWarning(aCalcs, aPaycheck, aClient);
    BuildPaycheckFields(aPaycheck, aClient);
}
