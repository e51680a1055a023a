/*
 * Binds a client's contribution-calculator row to its database columns, keeps the row's dollars
 * and percents in step, and feeds the row to the worksheet inputs. A new row gets its defaults
 * through the same field table that ties columns to members. When income or a contribution
 * changes, the helpers rewrite the paired value inside the caller's TMEAInfo, which is the state
 * they share. Do that before ApplyMEAInfo, because it copies the employee's dollars and not the
 * percents into TMEAInputClass. Employer contributions take a separate path through
 * MEAEmployerContribution, which needs the gross income.
 */
#include "calculators/MEAInfo.h"

#include "core/types/Fields.h"
#include "database/DBRecord.h"
#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

const TEnumNames<TMEACalcType>& MEACalcTypeNames()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. Each entry ties an enum value to its identifier text and to the label shown to
    // people.
    static const TEnumNames<TMEACalcType> names{
        {mct403b, u"mct403b"_s, u"403(b)"_s},
        {mct457, u"mct457"_s, u"457(b)"_s},
        {mctBoth, u"mctBoth"_s, u"403(b) & 457(b)"_s},
    };
    return names;
}

const TEnumNames<TWorkStatus>& MEAWorkStatusNames()
{
    static const TEnumNames<TWorkStatus> names{
        {wsFullTime, u"wsFullTime"_s, u"Full-Time"_s},
        {wsPartTime, u"wsPartTime"_s, u"Part-Time"_s},
    };
    return names;
}

namespace {
// Upper bound shared by the dollar columns below, except PriorYearFICAWages, which sets a wider
// one of its own.
constexpr double MaxAmount = 99999999;
}   // namespace

const TFields<TMEAInfo>& TMEAInfo::Fields()
{
    using F = TFieldRow<TMEAInfo>;
    using A = TMEAInfo;
    const QString dollars = u"$,0;($,0)"_s;
    // Each row binds a column name to a member through a member pointer, so a new column needs
    // both a member in TMEAInfo and a row here. The enum columns also pass their name table, and
    // Range carries the lowest and highest value of a column.
    static const TFields<TMEAInfo> fields{
        F{u"MEA_ID"_s, &A::MEA_ID}.NotStored(),
        F{u"Client_ID"_s, &A::Client_ID}.NotStored(),
        F{u"EmployerNonProfit"_s, &A::EmployerNonProfit, u"Employer is a Non-profit or Governmental Employer"_s},
        F{u"EE457DoubleUp"_s, &A::EE457DoubleUp, u"Employee Participates in the Double Up 457 Option"_s},
        F{u"Allow15YearCatchUp"_s, &A::Allow15YearCatchUp, u"Employer Allows the 15-Year Catch-Up"_s},
        F{u"CalcYOS"_s, &A::CalcYOS, u"Calculate Years of Service"_s},
        F{u"Start457Year"_s, &A::Start457Year, u"First Year Eligible for a 457(b) Plan"_s}.Range(
            TMEA457HistoricComps::EarliestYear, 2100),
        F{u"CalcType_ID"_s, &A::CalcType_ID, &A::CalcType_ID, MEACalcTypeNames(), u"Calculation Type"_s},
        F{u"NormalRetireAge"_s, &A::NormalRetireAge, u"Normal Retirement Age"_s}.Range(40, 80),
        F{u"PARTTIMERATE"_s, &A::PartTimeRate, u"Percent Employed"_s}.Range(0, 100),
        F{u"YOSATENDOFTHISYEAR"_s, &A::YOSAtEndOfThisYear, u"Years of Service at the End of the Year"_s}.Range(0, 60),
        F{u"EXCESSFRINGEBENEFITS"_s, &A::ExcessFringeBenefits, u"Employer Will Contribute to the 403(b) this Year"_s},
        F{u"EXCESSBENEFITVALUE"_s, &A::ExcessBenefitValue, u"Amount the Employer will Contribute this Year"_s, dollars}
            .Range(0, MaxAmount),
        F{u"THE402GLIMIT"_s, &A::The402gLimit,
          u"Total Prior Years Voluntary Contributions made in Excess of Previous Year Limits"_s, dollars}
            .Range(0, MaxAmount),
        F{u"EETHISYEAR401KDOLLAR"_s, &A::EEThisYear401kDollar, u"Employee 401(k) Contributions this Year"_s, dollars}
            .Range(0, MaxAmount),
        F{u"EETHISYEAR457DOLLAR"_s, &A::EEThisYear457Dollar, u"Employee 457(b) Contributions this Year"_s, dollars}
            .Range(0, MaxAmount),
        F{u"EETHISYEAROP403BDOLLAR"_s, &A::EEThisYearOp403bDollar, u"Employee 403(b) Contributions this Year"_s,
          dollars}
            .Range(0, MaxAmount),
        F{u"EETHISYEAROTHERDOLLAR"_s, &A::EEThisYearOtherDollar,
          u"Employee Contributions to Other Qualified Plans this Year"_s, dollars}
            .Range(0, MaxAmount),
        F{u"EETHISYEAR401KPERCENT"_s, &A::EEThisYear401kPercent, u"Employee 401(k) Contributions, Percent of Income"_s}
            .Range(0, 100),
        F{u"EETHISYEAR457PERCENT"_s, &A::EEThisYear457Percent, u"Employee 457(b) Contributions, Percent of Income"_s}
            .Range(0, 100),
        F{u"EETHISYEAROP403BPERCENT"_s, &A::EEThisYearOp403bPercent,
          u"Employee 403(b) Contributions, Percent of Income"_s}
            .Range(0, 100),
        F{u"EETHISYEAROTHERPERCENT"_s, &A::EEThisYearOtherPercent,
          u"Employee Contributions to Other Plans, Percent of Income"_s}
            .Range(0, 100),
        F{u"ERISOP403BMATCHED"_s, &A::ERIsOp403bMatched, u"Employer 403(b) Contribution is on a Matching Basis"_s},
        F{u"EROP403BMATCH"_s, &A::EROp403bMatch, u"Employer 403(b) Contributions this Year"_s, dollars}.Range(0,
                                                                                                             MaxAmount),
        F{u"EROP403BMAXMATCH"_s, &A::EROp403bMaxMatch, u"Employer 403(b) Contributions, Percent of Income"_s}.Range(
            0, 100),
        F{u"ERIS457MATCHED"_s, &A::ERIs457Matched, u"Employer 457(b) Contribution is on a Matching Basis"_s},
        F{u"ER457MATCH"_s, &A::ER457Match, u"Employer 457(b) Contributions this Year"_s, dollars}.Range(0, MaxAmount),
        F{u"ER457MAXMATCH"_s, &A::ER457MaxMatch, u"Employer 457(b) Contributions, Percent of Income"_s}.Range(0, 100),
        F{u"EETOTAL401K"_s, &A::EETotal401k, u"Employee 401(k) Contributions of Prior Years"_s, dollars}.Range(
            0, MaxAmount),
        F{u"EETOTALOP403B"_s, &A::EETotalOp403b, u"Employee 403(b) Contributions of Prior Years"_s, dollars}.Range(
            0, MaxAmount),
        F{u"BENEFITINCOME"_s, &A::BenefitIncome, u"Value of Benefit Package"_s, dollars}.Range(0, MaxAmount),
        F{u"PRETAXDOLLARSFORYOS"_s, &A::PreTaxDollarsForYOS, u"Pre-Tax Dollars Used This Year to Buy YOS"_s, dollars}
            .Range(0, MaxAmount),
        F{u"OWNERDCCONTRIB"_s, &A::OwnerDCContrib, u"Contribution as a 5% Control Owner to a Defined Contribution Plan"_s,
          dollars}
            .Range(0, MaxAmount),
        F{u"Unused457Contrib"_s, &A::Unused457Contrib, u"Unused 457(b) Contributions of Prior Years"_s, dollars}
            .Range(0, MaxAmount),
        F{u"WorkStatus_ID"_s, &A::WorkStatus_ID, &A::WorkStatus_ID, MEAWorkStatusNames(), u"Employment Status"_s},
        F{u"Four57HasCatchUp"_s, &A::Four57HasCatchUp, u"457 Plan Allows Over-50 Catch-Up Election"_s},
        F{u"Historic457Contrib"_s, &A::Historic457Contrib},
        F{u"PriorYearFICAWages"_s, &A::PriorYearFICAWages, u"Prior-Year FICA Wages"_s, dollars}.Range(0, 999999999),
    };
    return fields;
}

const TDBDefaults& MEAInfoDefaults()
{
    // These values repeat the member initialisers of TMEAInfo, so change both together. A column
    // left out here, such as CalcType_ID, keeps its initialiser in a new row.
    static const TDBDefaults defaults{
        {u"Start457Year"_s, TFieldValue::Int(TMEA457HistoricComps::EarliestYear)},
        {u"PARTTIMERATE"_s, TFieldValue::Double(100)},
        {u"EXCESSFRINGEBENEFITS"_s, TFieldValue::String(u"No"_s)},
        {u"ERISOP403BMATCHED"_s, TFieldValue::String(u"No"_s)},
        {u"ERIS457MATCHED"_s, TFieldValue::String(u"No"_s)},
        {u"Four57HasCatchUp"_s, TFieldValue::Bool(true)},
    };
    return defaults;
}

TMEAInfo NewMEAInfo(int aClientID, int aClientRetireAge)
{
    TMEAInfo info;
    const auto& fields = TMEAInfo::Fields();
    // The lookup result is used straight away, so each name in MEAInfoDefaults has to match a
    // column of the field table; a misspelt name would leave no column to call Set on.
    for (const TDBDefault& column : MEAInfoDefaults())
        fields.FindColumn(column.Column)->Set(&info, column.Value);
    info.Client_ID = aClientID;
    info.NormalRetireAge = aClientRetireAge;
    return info;
}

namespace {

// One plan's employer values, so that the functions below are written once for both plans. The
// pointers reach into the caller's row: writing through them changes the row, and they hold only
// while it lives. EEDollars is a copy taken at the lookup and does not follow later changes.
struct TMEAEmployerColumns
{
    QString* Matched;
    Currency* Match;
    double* MaxMatch;
    Currency EEDollars;
};

TMEAEmployerColumns EmployerColumns(TMEAInfo& aInfo, TMEAContribPlan aPlan)
{
    // Any value other than mcp457 gets the 403(b) columns.
    if (aPlan == mcp457)
        return {&aInfo.ERIs457Matched, &aInfo.ER457Match, &aInfo.ER457MaxMatch, aInfo.EEThisYear457Dollar};
    return {&aInfo.ERIsOp403bMatched, &aInfo.EROp403bMatch, &aInfo.EROp403bMaxMatch, aInfo.EEThisYearOp403bDollar};
}

double PercentOf(Currency aDollars, Currency aGross)
{
    // The factor 1000000 is 100 for percent times 10000 for four decimals: 6000 of 70000 gives
    // 85714.29, rounded to 85714, so 8.5714. Zero or negative income returns 0 instead of
    // dividing.
    return aGross > Currency() ? std::round(aDollars.ToDouble() / aGross.ToDouble() * 1000000.0) / 10000.0 : 0.0;
}

}   // namespace

// An empty column therefore counts as matched, since nothing but the text "No" turns matching off.
bool MEAIsMatched(const QString& aColumn) { return aColumn.trimmed().compare(u"No"_s, Qt::CaseInsensitive) != 0; }

bool MEAIsMatched(const TMEAInfo& aInfo, TMEAContribPlan aPlan)
{
    return MEAIsMatched(aPlan == mcp457 ? aInfo.ERIs457Matched : aInfo.ERIsOp403bMatched);
}

// Besides returning the amount, this can rewrite Match and MaxMatch of a plan that is not matched,
// which is why the row is not const. A matched plan's columns are only read.
Currency MEAEmployerContribution(TMEAInfo& aInfo, TMEAContribPlan aPlan, Currency aGross)
{
    const TMEAEmployerColumns c = EmployerColumns(aInfo, aPlan);
    // With Match 50, employee dollars 6000, MaxMatch 3 and a gross of 80000, the match is 3000 but
    // the cap is 2400, so 2400 is returned.
    if (MEAIsMatched(*c.Matched))
        return Currency(RoundMoney(std::min(c.Match->ToDouble() / 100.0 * c.EEDollars.ToDouble(),
                                            *c.MaxMatch / 100.0 * aGross.ToDouble())));
    // Without an income the percent says nothing: the dollars stand.
    if (aGross <= Currency())
        return *c.Match;
    // Dollars stored before their percent was: the percent follows them.
    if (*c.MaxMatch == 0 && *c.Match > Currency())
        *c.MaxMatch = PercentOf(*c.Match, aGross);
    // From here the percent leads. Dollars of 2000 on a gross of 40000 get 5 percent; if the gross
    // later becomes 50000, the same row yields 2500. A percent of 0 beside positive dollars counts
    // as not yet set and has just been filled in above.
    const double dollars = *c.MaxMatch * aGross.ToDouble() / 100.0;
    // A gap of up to a cent is left alone, so tiny floating-point differences do not rewrite the
    // stored dollars.
    if (std::abs(c.Match->ToDouble() - dollars) > 0.01)
        *c.Match = Currency(RoundMoney(dollars));
    return *c.Match;
}

void MEAEmployerDollarsEntered(TMEAInfo& aInfo, TMEAContribPlan aPlan, Currency aGross)
{
    const TMEAEmployerColumns c = EmployerColumns(aInfo, aPlan);
    // Match must already hold the new dollars. The percent stays unrounded, unlike PercentOf, so
    // that MEAEmployerContribution can multiply it back to the same amount: 1000 of 70000 kept as
    // 1.4286 would come back as 1000.02. On a matching basis MaxMatch is a cap of its own and is
    // not touched.
    if (!MEAIsMatched(*c.Matched))
        *c.MaxMatch = aGross > Currency() ? c.Match->ToDouble() / aGross.ToDouble() * 100.0 : 0.0;
}

void MEASetMatched(TMEAInfo& aInfo, TMEAContribPlan aPlan, bool aMatched)
{
    // Match changes its meaning with the basis, so an old number cannot carry over: 50 percent
    // matched would turn into 50 dollars a year. The reset also happens when the basis is set to
    // the value it already has.
    const TMEAEmployerColumns c = EmployerColumns(aInfo, aPlan);
    *c.Matched = aMatched ? u"Yes"_s : u"No"_s;
    *c.Match = Currency();
    *c.MaxMatch = 0;
}

void MEAEmployeeContribEntered(TMEAInfo& aInfo, TMEAContribPlan aPlan, bool aDollars, Currency aGross)
{
    // The caller stores the entered value in the row first; this then overwrites the other half of
    // the pair through these references. Only the 403(b) and 457(b) pairs are handled, not the
    // 401(k) or other-plan ones.
    Currency& dollars = aPlan == mcp457 ? aInfo.EEThisYear457Dollar : aInfo.EEThisYearOp403bDollar;
    double& percent = aPlan == mcp457 ? aInfo.EEThisYear457Percent : aInfo.EEThisYearOp403bPercent;
    // For a percent entry, 8 percent of a gross of 50000 gives 4000 dollars, and a gross of 0
    // gives 0 dollars.
    if (aDollars)
        percent = PercentOf(dollars, aGross);
    else
        dollars = Currency(RoundMoney(aGross.ToDouble() * percent / 100.0));
}

TMEADOERange MEADOERange(TDateTime aDOB, TDateTime aToday)
{
    return {EarliestEmploymentDate(aDOB), LatestEmploymentDate(aDOB, IncMonth(aToday, 12))};
}

TDateTime MEACheckDOERange(TDateTime aDOE, TDateTime aDOB, TDateTime aToday, QString& aMessage)
{
    // Cleared before the early return, so text from a previous check cannot linger in the caller's
    // string.
    aMessage.clear();
    // A date of 0 or less stands for no date, and without both dates there is no range to hold the
    // value against.
    if (aDOE <= 0 || aDOB <= 0)
        return aDOE;
    const TMEADOERange range = MEADOERange(aDOB, aToday);
    // The time of day is dropped for the comparison, so a moment during the last allowed day still
    // passes. A date in range is returned as it came, with its time.
    const TDateTime day = std::floor(aDOE);
    if (day > range.Max)
    {
        aMessage = u"The Date of Employment (%1) is greater than the maximum allowed. Date set to the maximum value."_s
                       .arg(DateToStr(day));
        return range.Max;
    }
    if (day < range.Min)
    {
        aMessage = u"The Date of Employment (%1) is less than the minimum allowed. Date set to the minimum value."_s
                       .arg(DateToStr(day));
        return range.Min;
    }
    return aDOE;
}

void MEAGrossIncomeChanged(TMEAInfo& aInfo, Currency aGross)
{
    // The employer's columns are left alone here; they catch up on the next
    // MEAEmployerContribution call.
    for (TMEAContribPlan plan : {mcp403b, mcp457})
    {
        // A percent above 0 leads: at 10 percent, a gross going from 40000 to 50000 moves the
        // dollars from 4000 to 5000. Without one, the dollars lead and get their percent. If the
        // gross drops to 0 the dollars become 0 but the percent stays, so a later income brings
        // them back.
        const double percent = plan == mcp457 ? aInfo.EEThisYear457Percent : aInfo.EEThisYearOp403bPercent;
        MEAEmployeeContribEntered(aInfo, plan, percent <= 0, aGross);
    }
}

void ApplyMEAInfo(const TMEAInfo& aInfo, TDateTime aClientDOB, TDateTime aDOE, int aMEAYear, TMEAInputClass& aInput)
{
    // Opens a batch: the setters still mark the inputs as changed, but the notice waits until the
    // batch is closed at the end. Each path through this function must reach that closing call.
    aInput.SetInitializing(true);
    aInput.SetMEAYear(aMEAYear);
    aInput.SetDOB(aClientDOB);
    // The cast keeps the whole day and drops any time. The same day also serves as the date of
    // entering the retirement plan.
    aInput.SetDOE(static_cast<int>(aDOE));
    aInput.SetDateEnteredRetirePlan(static_cast<int>(aDOE));
    aInput.SetNormalRetireAge(aInfo.NormalRetireAge);
    aInput.SetCalcType(aInfo.CalcType_ID);
    aInput.SetEmployerNonProfit(aInfo.EmployerNonProfit);
    aInput.SetAllows15YearCatchup(aInfo.Allow15YearCatchUp);
    aInput.SetEEDoubleUpParticipation(aInfo.EE457DoubleUp);
    aInput.SetFour57HasCatchUp(aInfo.Four57HasCatchUp);
    // The row keeps no choice of its own: the age-50 catch-up applies to the
    // 403(b) always and to the 457(b) when its plan offers the election.
    aInput.SetMatureSaverAppliedTo(aInfo.Four57HasCatchUp ? msatBoth : msat403b);
    aInput.SetWorkStatus(aInfo.WorkStatus_ID);
    // A full-time row passes 100 whatever PartTimeRate still holds. The setter takes a percent,
    // not a fraction.
    aInput.SetWorkPercent(aInfo.WorkStatus_ID == wsFullTime ? 100.0 : aInfo.PartTimeRate);
    // Entered years of service replace derived ones even when they are the
    // same number.
    aInput.SetCalcEndOfYearYOS(aInfo.CalcYOS);
    if (!aInfo.CalcYOS)
        aInput.SetEndOfYearYOS(aInfo.YOSAtEndOfThisYear);
    // Here only "Yes", in any case, switches the option on; an empty text means no, the reverse of
    // MEAIsMatched. The flag goes first because the next line reads it back to choose between the
    // stored amount and zero.
    aInput.SetEmployerContribsExcessFring(aInfo.ExcessFringeBenefits.compare(u"Yes"_s, Qt::CaseInsensitive) == 0);
    aInput.SetExcessFringeToTSA(aInput.EmployerContribsExcessFring() ? aInfo.ExcessBenefitValue : Currency());
    aInput.SetExcess402gContrib(aInfo.The402gLimit);
    // Only dollars are passed on for the employee's contributions, so a changed percent has to be
    // turned into dollars in the row before this call.
    aInput.SetEEThisYear401k(aInfo.EEThisYear401kDollar);
    aInput.SetEEThisYear457(aInfo.EEThisYear457Dollar);
    aInput.SetEEThisYear403b(aInfo.EEThisYearOp403bDollar);
    aInput.SetEEThisYearOther(aInfo.EEThisYearOtherDollar);
    aInput.SetTtlEEPrior401k(aInfo.EETotal401k);
    aInput.SetTtlEEPriorOp403b(aInfo.EETotalOp403b);
    aInput.SetBenePkgValue(aInfo.BenefitIncome);
    // The row has no separate switch for this: a benefit value above 0 is what makes it count as
    // income.
    aInput.SetIncludeBenefitPackageAsIncome(aInfo.BenefitIncome.ToDouble() > 0);
    aInput.SetPreTaxDollarsToBuyYOS(aInfo.PreTaxDollarsForYOS);
    aInput.SetOwnerDCContrib(aInfo.OwnerDCContrib);
    aInput.SetUnused457Contribs(aInfo.Unused457Contrib);
    // Closes the batch and, unless an outer one is still open, sends the single change notice if
    // the inputs are marked as changed.
    aInput.SetInitializing(false);
}
