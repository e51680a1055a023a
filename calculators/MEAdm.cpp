/*
 * Holds one client's figures for the contribution worksheets, runs the worksheets on them and
 * hands the results to report pipelines. LoadClient fills the working record, the person's income,
 * hire date and plan, and the employment periods; Calculate copies these into the worksheet input,
 * runs it and sets the record counts; Save writes record and person fields back. The pipelines
 * keep no data of their own: their callbacks read the current members when a field is asked for,
 * so Calculate has to run after a load or an edit before the printed figures follow. Each editable
 * value has a stored or shown twin, and DataChanged compares the pairs.
 */
#include "calculators/MEAdm.h"
#include "calculators/MEASetup.h"

#include "core/NumberRoutines.h"
#include "core/types/Fields.h"
#include "core/types/SysUtils.h"
#include "database/DBAccess.h"
#include "database/DBQuery.h"
#include "database/DBRecord.h"
#include "database/PersonRecord.h"
#include "paycheck/DeferralLimits.h"
#include "database/modules/EmploymentHistoryDM.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/rules/EmploymentHistory.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/PensionAccount.h"
#include "plans/contrib/EEContrib.h"
#include "platform/report/FieldsPipeline.h"
#include "platform/report/ReportPipeline.h"
#include "platform/trace/Trace.h"

using namespace Qt::Literals::StringLiterals;

namespace {
const QString MEATable = u"MEAInfo"_s;
const QString MEAKey = u"MEA_ID"_s;
const QString MEAClientKey = u"Client_ID"_s;
// Used when the client has no person record, and by Calculate in place of a retirement age outside
// its accepted range.
constexpr int DefaultRetireAge = 65;

QString YesNo(bool aValue) { return aValue ? u"Yes"_s : u"No"_s; }
// Field names are matched without regard to case. The Latin-1 view spares a QString for every
// comparison, which counts in the long chains of tests below.
bool Is(const QString& aName, const char* aField) { return aName.compare(QLatin1StringView(aField), Qt::CaseInsensitive) == 0; }
}   // namespace

QString MEANonProfitPrompt()
{
    return u"Employer is a Non-profit 501(c)3 Education, Hospital, Home Health Service, Church Organization, or the "
           "Employer Maintaining the Plan is a State or Local Government or a Subdivision Thereof"_s;
}

QString MEA15YearCatchupPrompt()
{
    return u"Employer Allows the $3,000 Per-Year Catch-Up for Employees with at Least 15 Years of Service"_s;
}

QString MEADoubleUpPrompt()
{
    return u"Employee Participates in the Double Up 457 Option (Available to Employees Within 3 Years of Normal "
           "Retirement Age)"_s;
}

QString MEAOwnerPrompt()
{
    return u"If the Employee is a 5% or More Control Owner of Another Entity and makes a Contribution to a Defined "
           "Contribution Plan enter the Amount of the Control Owners Contribution"_s;
}

// There is no default case, so a compiler can point out an enumerator added later. mctBoth, and a
// value outside the enumeration, end at the text for both plans.
QString MEACalcTypeDescription(TMEACalcType aType)
{
    switch (aType)
    {
    case mct403b: return u"403(b) Contribution Limit"_s;
    case mct457: return u"457 Contribution Limit"_s;
    case mctBoth: break;
    }
    return u"403(b) & 457 Contribution Limits"_s;
}

// Collects runs of years with one limit, then words each run by its length. For 2002 it gives
// "$9,500 from 1987 through 1997, $10,000 for 1998 and 1999, and $10,500 for 2000 and 2001" after
// the opening words. The calculation year itself is not part of the list.
QString MEAHistoricContribLimitText(int aMEAYear)
{
    // The years run from 1987, when the elective deferral limit began, to
    // the year before the calculation year, each run of one figure named
    // once.
    struct TRun
    {
        int First;
        int Last;
        double Limit;
    };
    // Before 2002 the 403(b) deferral limit was $9,500 (1987-1997: the
    // fixed limit of section 402(g)(4) for 403(b) deferrals, above the indexed
    // 401(k) one) and then the indexed limit the IRS published: $10,000 for
    // 1998 and 1999, $10,500 for 2000 and 2001. From 2002 on: the program's
    // table of published limits.
    const auto limitOf = [](int aYear) -> double {
        if (aYear <= 1997)
            return 9500;
        if (aYear <= 1999)
            return 10000;
        if (aYear <= 2001)
            return 10500;
        // Reached for 2002 and later only, as the fixed figures above cover the earlier years.
        return GetElectiveDeferralLimit(aYear).ToDouble();
    };
    std::vector<TRun> runs;
    for (int year = 1987; year < aMEAYear; ++year)
    {
        const double limit = limitOf(year);
        // Only the run just before is compared, so a figure that came back after a different one
        // would start a run of its own. Comparing doubles with == works here because equal limits
        // come from the same literal or the same table amount, not from arithmetic.
        if (!runs.empty() && runs.back().Limit == limit)
            runs.back().Last = year;
        else
            runs.push_back({year, year, limit});
    }
    QStringList parts;
    for (std::size_t i = 0; i < runs.size(); ++i)
    {
        const TRun& r = runs[i];
        const QString money = MEAMoneyText(r.Limit);
        // "from" is used for the first run alone, and only when it covers more than one year: for
        // the calculation year 1988 the single run reads "$9,500 for 1987".
        if (i == 0 && r.Last > r.First)
            parts << u"%1 from %2 through %3"_s.arg(money).arg(r.First).arg(r.Last);
        else if (r.Last == r.First)
            parts << u"%1 for %2"_s.arg(money).arg(r.First);
        else if (r.Last == r.First + 1)
            parts << u"%1 for %2 and %3"_s.arg(money).arg(r.First).arg(r.Last);
        else
            parts << u"%1 for %2 through %3"_s.arg(money).arg(r.First).arg(r.Last);
    }
    // The "and" is put into the last part before joining, so the list ends in ", and ...". A
    // single part stays without it.
    if (parts.size() > 1)
        parts.last() = u"and "_s + parts.last();
    return u"Previous years limits include: "_s + parts.join(u", "_s) + u'.';
}

// Part (b) starts from half the double-up figure, the plain limit that the rule doubles: a figure
// of $30,000 would print $30,000 for (a) and $15,000 for (b). A year without published figures
// raises ERangeError.
QString MEADoubleUpRuleText(int aYear)
{
    const double limit = MEADoubleUpRuleLimit(aYear);
    return u"The Maximum Allowable Contribution under the Double Up Rule is the Lesser of (a) %1 or (b) %2 Plus "
           "Unused Plan Limit Deferrals in Prior Years, if within 3 Years of Normal Retirement"_s.arg(
               MEAMoneyText(limit), MEAMoneyText(limit / 2));
}

// The basic limit, the year and the catch-up fill %1, %2 and %3 in that order, so the arg calls
// must keep their sequence. The catch-up quoted is the general one of the year, not one picked by
// the client's age. The $3,000 and $15,000 are fixed text and do not follow the year. A carriage
// return separates paragraphs, and a year without limits raises ERangeError.
QString MEADescription(int aYear)
{
    return u"The Maximum Allowable Contribution (MAC) for the current year may exceed the typical annual basic limit "
           "(%1 for %2) and the Catch-up Contribution (%3) for those 50 and over who participate in 403(b) and/or "
           "governmental 457(b) plans.\r\r"
           "For 403(b) accounts, the limit may be increased by $3,000 per year (but not to exceed an aggregate amount "
           "of $15,000) for those who work for a qualified employer (school, hospital, home-health service agency or "
           "a church or church association), have at least 15 years of service with their current employer and do "
           "not have historic contributions that exceed pre-defined limits (see the calculation on the next page).\r\r"
           "For 457(b) plans, the basic limit may be doubled during the three consecutive years that end just prior "
           "to the plan's normal retirement age for participants who, in prior years, were eligible to participate "
           "in a 457(b) plan but contributed less than the maximum.   The basic limit can be exceeded for up to 3 "
           "years, and the sum of the 457(b) excessive contributions cannot exceed the sum of the basic limits for "
           "eligible years minus the sum of the annual contributions."_s.arg(MEAMoneyText(MEABasicLimit(aYear)))
        .arg(aYear)
        .arg(MEAMoneyText(MEACatchupLimit(aYear)));
}

namespace {
// The client as the plans see a person: only its plan account is used.
const TRetirePersonKind& MEAPersonKind()
{
    // A static local is built on the first call and keeps its address from then on, so the pointer
    // given to TRetireCalcs in the constructor stays valid.
    static const TRetirePersonKind kind;
    return kind;
}
}   // namespace

// The pipelines are created last because their callbacks refer to members, among them the lists
// inside FWorksheet, that must exist by then. Their record counts stay at the starting values
// until Calculate runs.
TdmMEA::TdmMEA(TDBAccess& aDBAccess)
    : FDBAccess(aDBAccess), FHistory(std::make_unique<TdmEmploymentHistory>(aDBAccess)),
      FEmployment(std::make_unique<TEmploymentHistory>()),
      FCalcs(std::make_unique<TRetireCalcs>(false, &MEAPersonKind()))
{
    // FPerson is a plain pointer to the client obtained from FCalcs, so it must not be used beyond
    // the life of FCalcs. PlanAccount uses it without a null test and so depends on the client
    // being a TRetirePerson.
    FPerson = dynamic_cast<TRetirePerson*>(FCalcs->Client());
    CreatePipelines();
}

// Defaulted here and not in the class, where the includes above make the types held by unique_ptr
// complete; deleting through unique_ptr needs the full type.
TdmMEA::~TdmMEA() = default;

// Replaces the record, the person fields and the employment periods, but leaves FInput, the
// worksheet and the printed input rows as they are. Until Calculate runs, those still belong to
// the client before.
void TdmMEA::LoadClient(int aClientID)
{
    TTraceMethod trace(u"TdmMEA.LoadClient"_s);
    const TClientPersons persons = LoadPersons(FDBAccess.IBConn(), aClientID);
    const int retireAge = persons.Client ? persons.Client->RetireAgeOr(DefaultRetireAge) : DefaultRetireAge;
    // The record starts with the new-row values and the client's own retirement age; a stored row,
    // if there is one, is then read over it.
    TMEAInfo info = NewMEAInfo(aClientID, retireAge);
    bool stored = false;
    // With several rows for one client the lowest MEA_ID wins. The key is selected ahead of the
    // record's columns, which is why it is read from column 0.
    FDBAccess.ForEachRow(u"select first 1 "_s + MEAKey + u',' + RecordColumns(TMEAInfo::Fields()) + u" from "_s +
                             MEATable + u" where Client_ID = :Client_ID order by MEA_ID"_s,
                         TDBParams{{MEAClientKey, aClientID}}, [&](const TDBRow& aRow) {
                             info.MEA_ID = aRow.Int(0);
                             ReadRecord(aRow, info, TMEAInfo::Fields(), TNullValues::KeepDefault,
                                        MEATable + u' ' + QString::number(info.MEA_ID));
                             stored = true;
                         });
    // Three copies with different jobs: FInfo is the one worked on, FStored says whether the table
    // has a row, and FShown is what DataChanged compares with.
    FInfo = info;
    FStored = stored ? std::optional<TMEAInfo>(info) : std::nullopt;
    FShown = info;
    // Without a client the dates and the person ID become 0, which the rest of the class reads as
    // "not known"; with a person ID of 0 nothing is read from or written to the person's tables.
    FClientDOB = persons.Client ? persons.Client->DOB : 0;
    FClientDOE = persons.Client ? persons.Client->DOE : 0;
    FClientName = persons.Client ? persons.Client->DearName : QString();
    FClientPersonID = persons.Client ? persons.Client->Person_Id : 0;
    FAnnualGrossComp = Currency();
    // Income and plan are reset before the query, so that a missing person or row leaves them
    // empty instead of keeping those of the client loaded before.
    FPensionPlanID = 0;
    if (FClientPersonID != 0)
        FDBAccess.ForEachRow(u"select AnnualIncome, PensionPlan_ID from PersonInfo where Person_Id = :Person_Id"_s,
                             TDBParams{{u"Person_Id"_s, FClientPersonID}}, [this](const TDBRow& aRow) {
                                 FAnnualGrossComp = aRow.Money(0);
                                 SetPensionPlanID(aRow.Int(1));
                             });
    // The comparison values are taken after the query has set both fields; taken earlier, a fresh
    // load would count as an unsaved change.
    FStoredGrossComp = FAnnualGrossComp;
    FStoredPensionPlanID = FPensionPlanID;
    // Cleared even when there is no person to read, or the periods of the previous client would go
    // into the next calculation.
    FEmployment->Clear();
    if (FClientPersonID != 0)
        FHistory->GetEmploymentHistory(FClientPersonID, *FEmployment);
    FStoredClientDOE = FClientDOE;
    // A client without a row gets one with the new-row values at once, so
    // that opening the calculator leaves nothing unsaved to ask about.
    if (!stored)
        Save();
}

// Writes the record and the changed person fields under one transaction. It works on a copy of the
// record and touches the members only after scope.Done(), so an exception on the way leaves
// DataChanged answering as it did before the attempt.
void TdmMEA::Save()
{
    TTraceMethod trace(u"TdmMEA.Save"_s);
    TMEAInfo row = FInfo;
    TGivenOrOwnTransaction scope(FDBAccess.IBConn(), nullptr);
    // The update is tried only when a row is known to exist. An update that finds no row, for
    // instance because it was deleted in the meantime, returns 0 and falls into the insert, which
    // takes a new ID.
    if (!FStored || UpdateRecord(FDBAccess.IBConn(), MEATable, row, TMEAInfo::Fields(), MEAInfoDefaults(),
                                 {{MEAKey, row.MEA_ID}}, scope.Tx()) == 0)
    {
        row.MEA_ID = FDBAccess.NextID(u"GEN_MEA_ID"_s, scope.Tx());
        InsertRecord(FDBAccess.IBConn(), MEATable, row, TMEAInfo::Fields(), MEAInfoDefaults(),
                     {{MEAKey, row.MEA_ID}, {MEAClientKey, row.Client_ID}}, scope.Tx());
    }
    // Each person column is written only if it differs from the value loaded, so a save does not
    // overwrite columns that were not edited here.
    if (FClientPersonID != 0 && FAnnualGrossComp != FStoredGrossComp)
        FDBAccess.Exec(u"update PersonInfo set AnnualIncome = :AnnualIncome where Person_Id = :Person_Id"_s,
                       {TDBParam::Money(u"AnnualIncome"_s, FAnnualGrossComp), {u"Person_Id"_s, FClientPersonID}},
                       scope.Tx());
    // An unknown hire date, held as 0, is stored as null and not as a date.
    if (FClientPersonID != 0 && FClientDOE != FStoredClientDOE)
        FDBAccess.Exec(u"update PersonInfo set DOE = :DOE where Person_Id = :Person_Id"_s,
                       {FClientDOE > 0 ? TDBParam::Date(u"DOE"_s, FClientDOE) : TDBParam{u"DOE"_s, QVariant()},
                        {u"Person_Id"_s, FClientPersonID}},
                       scope.Tx());
    // No plan, held as 0, is likewise stored as null, so the column never receives an ID that
    // stands for nothing.
    if (FClientPersonID != 0 && FPensionPlanID != FStoredPensionPlanID)
        FDBAccess.Exec(u"update PersonInfo set PensionPlan_ID = :PensionPlan_ID where Person_Id = :Person_Id"_s,
                       {FPensionPlanID > 0 ? TDBParam{u"PensionPlan_ID"_s, FPensionPlanID}
                                           : TDBParam{u"PensionPlan_ID"_s, QVariant()},
                        {u"Person_Id"_s, FClientPersonID}},
                       scope.Tx());
    scope.Done();
    FStoredGrossComp = FAnnualGrossComp;
    FStoredPensionPlanID = FPensionPlanID;
    FStoredClientDOE = FClientDOE;
    // The ID goes into FInfo first, so that the two copies taken from it next carry the ID of a
    // newly inserted row as well.
    FInfo.MEA_ID = row.MEA_ID;
    FStored = FInfo;
    FShown = FInfo;
}

// The record is compared with FShown; FStored serves here only to tell whether a row exists at
// all. Calculate can change FInfo too, by replacing the retirement age or filling in derived years
// of service, so a difference need not come from typing.
bool TdmMEA::DataChanged() const
{
    return !FStored || !TMEAInfo::Fields().Equal(FInfo, FShown) || PersonDataChanged();
}

// Covers the same three columns that Save writes to PersonInfo; a further person field needs an
// entry in both places and a comparison value set in LoadClient. Employment periods are absent
// because StoreEmploymentHistory writes them at once.
bool TdmMEA::PersonDataChanged() const
{
    return FAnnualGrossComp != FStoredGrossComp || FClientDOE != FStoredClientDOE ||
           FPensionPlanID != FStoredPensionPlanID;
}

// Fills FInput step by step, runs the worksheet, then refreshes the rows and counts the report
// uses. If the worksheet refuses the input, the exception skips those last steps, so rows and
// counts stay in line with the results it kept. FInput already holds the new values by then.
void TdmMEA::Calculate()
{
    // A normal retirement age outside the plans' 45 to 75 is taken as 65.
    if (FInfo.NormalRetireAge < 45 || FInfo.NormalRetireAge > 75)
        FInfo.NormalRetireAge = DefaultRetireAge;
    const Currency er403b = MEAEmployerContribution(FInfo, mcp403b, FAnnualGrossComp);
    const Currency er457 = MEAEmployerContribution(FInfo, mcp457, FAnnualGrossComp);
    ApplyMEAInfo(FInfo, FClientDOB, FClientDOE, FMEAYear, FInput);
    FInput.SetERThisYear403b(er403b);
    FInput.SetERThisYear457(er457);
    // Years of service are worked out when the record asks for it or when the plan needs a hire
    // date, even if the record does not ask.
    const bool derived = FInfo.CalcYOS || PlanRequiresDOE();
    FInput.SetCalcEndOfYearYOS(derived);
    // Periods are passed on only when they are to be used. The else branch matters on a repeated
    // run: FInput lives on between calculations and would otherwise keep the periods of the last
    // one.
    if (derived && FEmployment->Count() > 0)
        FInput.SetEmplTiers(*FEmployment);
    else
        FInput.ClearEmplTiers();
    FInput.SetPriorYearFICAWages(FInfo.PriorYearFICAWages);
    FInput.SetAnnualGrossComp(FAnnualGrossComp);
    // The plan amounts are worked out from FInput, so everything set above has to be in place
    // first, and the two results must be put back before the worksheet runs. The account may be
    // null when no plan is chosen.
    FPlanAmounts = MEAPlanAmounts(PlanAccount(), FInput, Date());
    FInput.SetMandatoryRetireContrib(FPlanAmounts.MandatoryRetireContrib);
    FInput.SetERPlanContrib403b(FPlanAmounts.ERPlanContrib403b);
    FWorksheet.Calculate(FInput, FInfo.Historic457Contrib, FInfo.Start457Year);
    // Derived years of service are kept with the row, as the window shows them.
    if (derived)
        FInfo.YOSAtEndOfThisYear = FInput.EndOfYearYOS();
    // Must come before the counts are gathered, since the size of FInputRows is one of them.
    PrepareInputs();
    // The pipelines in the order CreatePipelines counts them.
    const int counts[] = {FWorksheet.CalcsLeftColumn().Count(),     FWorksheet.CalcsRightColumn().Count(),
                          FWorksheet.OverviewLeftColumn().Count(),  FWorksheet.OverviewRightColumn().Count(),
                          FWorksheet.Four57_HistoricContrib().Count(), static_cast<int>(FInputRows.size()),
                          EmploymentPeriodsShown() ? FInput.EmplTiers().Count() : 0};
    // Counts and pipelines are matched by position alone. CreatePipelines adds seven entries to
    // FCounted and the array has seven counts; a new counted pipeline needs its count at the same
    // place, or the loop reads past the array.
    for (std::size_t i = 0; i < FCounted.size(); ++i)
        FCounted[i]->SetRecordCount(counts[i]);
}

// Tells whether the client has periods at all; EmploymentPeriodsShown tells whether the last
// calculation was given them.
bool TdmMEA::HasEmploymentHistory() const { return FEmployment->Count() > 0; }

// Looks at FInput and not at FEmployment, so the answer fits the last calculation. Periods of a
// client whose years of service are typed in are not shown.
bool TdmMEA::EmploymentPeriodsShown() const
{
    return FInput.CalcEndOfYearYOS() && FInput.EmplTiers().Count() > 0;
}

// The periods are written to the database at once, as both employment and plan history, while the
// hire date changes only in memory: it differs from FStoredClientDOE until Save writes it. The
// results do not follow until Calculate runs again. Without a person the call does nothing.
void TdmMEA::StoreEmploymentHistory(TDateTime aDOE, const TEmploymentHistory& aHistory)
{
    if (FClientPersonID == 0)
        return;
    FHistory->SetEmploymentHistory(FClientPersonID, aHistory);
    FHistory->SetPlanHistory(FClientPersonID, aHistory);
    FEmployment->AssignTiers(aHistory);
    FClientDOE = aDOE;
}

// Removes the stored periods at once, without waiting for Save. The hire date stays, so years of
// service can still be derived from it.
void TdmMEA::ClearEmploymentHistory()
{
    if (FClientPersonID == 0)
        return;
    FHistory->ClearEmploymentHistory(FClientPersonID);
    FHistory->ClearPlanHistory(FClientPersonID);
    FEmployment->Clear();
}

// Sets the plan on FPerson at each call, so the account follows FPensionPlanID without a separate
// update; -1 is passed when there is no plan. Though const, it therefore changes the person behind
// the pointer. The result is null without a plan, is not the caller's to delete, and should be
// fetched again after the plan changes.
TPensionAccount* TdmMEA::PlanAccount() const
{
    FPerson->SetPlanID(FPensionPlanID > 0 ? FPensionPlanID : -1);
    return FPensionPlanID > 0 ? FPerson->PensionAct() : nullptr;
}

// False without a plan, so a missing plan never forces the years of service to be derived.
bool TdmMEA::PlanRequiresDOE() const
{
    const TPensionAccount* act = PlanAccount();
    return act && act->Plan() && act->Plan()->EEContrib().RequiresDOE();
}

QString TdmMEA::PensionPlanName() const
{
    const TPensionAccount* act = PlanAccount();
    return act && act->Plan() ? act->Plan()->PlanName() : QString();
}

// Rebuilds the printed list of inputs from FInput, after the worksheet has run, so that it shows
// the values the calculation used. Questions that do not apply to the chosen plans are left out,
// which makes the number of rows vary from run to run.
void TdmMEA::PrepareInputs()
{
    FInputRows.clear();
    const auto add = [this](const QString& aCaption, const QString& aValue, bool aIndent = false,
                            const QString& aFootnote = QString()) {
        FInputRows.push_back({mitData, aCaption, aFootnote, aValue, aIndent});
    };
    TMEAInputClass& in = FInput;
    // An unknown birth date gives an empty value, not the date that 0 would stand for.
    add(u"Client's Date of Birth"_s, FClientDOB > 0 ? DateToStr(FClientDOB) : QString());
    add(u"Normal Retirement Age"_s, QString::number(in.NormalRetireAge()));
    add(u"Calculation Year"_s, QString::number(in.MEAYear()));
    add(u"Gross Annual Income"_s, MEAMoneyText(in.AnnualGrossComp().ToDouble()));
    add(u"Calculation Type"_s, MEACalcTypeDescription(in.CalcType()));
    add(u"Retirement Plan"_s, PensionPlanName());
    // Tested as "not 457", so that the rows appear for the 403(b) alone and for both plans; the
    // 457 block below is tested the same way round.
    if (in.CalcType() != mct457)
    {
        add(MEANonProfitPrompt(), YesNo(in.EmployerNonProfit()));
        add(MEA15YearCatchupPrompt(), YesNo(in.Allows15YearCatchup()));
        // Pushed directly because the add helper makes data rows only.
        FInputRows.push_back({mitSubHeader, u"402(g) Limit Data"_s, {}, {}, false});
        add(u"Total Prior Years Voluntary Contributions made in Excess of Previous Year Limits"_s,
            MEAMoneyText(in.Excess402gContrib().ToDouble()), true, u"*"_s);
        add(u"Employer Will Contribute to the 403(b) this Year"_s, YesNo(in.EmployerContribsExcessFring()), true);
        if (in.EmployerContribsExcessFring())
            add(u"Amount the Employer will Contribute this Year"_s, MEAMoneyText(in.ExcessFringeToTSA().ToDouble()));
    }
    if (in.CalcType() != mct403b)
    {
        add(u"457 Plan Allows Over-50 Catch-Up Election"_s, YesNo(in.Four57HasCatchUp()));
        if (in.Within3YearsOfNormalRetire())
            add(MEADoubleUpPrompt(), YesNo(in.EEDoubleUpParticipation()));
    }
    // With employment periods the years of service come from them, printed
    // on their own (plMEAEmployHistory).
    if (!EmploymentPeriodsShown() && in.CalcEndOfYearYOS())
    {
        add(u"Initial Date of Employment with Current Employer"_s, in.DOE() > 0 ? DateToStr(in.DOE()) : QString());
        // Part-time at 100 percent reads as full-time; any other part-time percentage is printed
        // with its figure.
        add(u"Employment Status"_s, in.WorkStatus() == wsPartTime && DoubleValuesDiffer(in.WorkPercent(), 100)
                                        ? FormatTrimmedValue(in.WorkPercent(), 4) + u"% Employed"_s
                                        : u"Full-Time"_s);
    }
    else if (!EmploymentPeriodsShown())
        add(u"Years of Service at the End of the Calculation Year"_s, FormatTrimmedValue(in.EndOfYearYOS(), 2));
    add(u"Pre-Tax Dollars Used This Year to Buy YOS"_s, MEAMoneyText(in.PreTaxDollarsToBuyYOS().ToDouble()));
    add(MEAOwnerPrompt(), MEAMoneyText(in.OwnerDCContrib().ToDouble()));
    add(u"Include Benefits Package as Income"_s, YesNo(in.IncludeBenefitPackageAsIncome()));
    if (in.IncludeBenefitPackageAsIncome())
        add(u"Value of Benefit Package"_s, MEAMoneyText(in.BenePkgValue().ToDouble()));
}

// Serves the single record of plMEAValues by comparing names one after another. The names must
// match those defined in CreatePipelines letter for letter apart from case, unusual spellings
// included; a name changed in one place only ends at the message on the last line.
QVariant TdmMEA::ValuesField(const QString& aName) const
{
    const TMEAWorksheet& ws = FWorksheet;
    // The getters of the input class are not const, while this method is; the cast allows them to
    // be called on the member.
    TMEAInputClass& in = const_cast<TMEAInputClass&>(FInput);
    const TMEACalcType type = in.CalcType();
    if (Is(aName, "Descrip"))
        return MEADescription(in.MEAYear());
    if (Is(aName, "Show403b"))
        return type == mct403b || type == mctBoth;
    if (Is(aName, "Show457"))
        return type == mct457 || type == mctBoth;
    if (Is(aName, "Show457Catchup"))
        return in.Four57HasCatchUp();
    if (Is(aName, "Within3YearsOfRetire"))
        return in.Within3YearsOfNormalRetire();
    if (Is(aName, "CalcTypeDescrip"))
        return MEACalcTypeDescription(type);
    if (Is(aName, "PartTimeEmployed"))
        return FormatTrimmedPercent(in.WorkPercent(), 4);
    if (Is(aName, "IncludeBenefitPackageAsIncome"))
        return in.IncludeBenefitPackageAsIncome();
    if (Is(aName, "ERThisYear403b"))
        return in.ERThisYear403b().ToDouble();
    if (Is(aName, "ERThisYear457"))
        return in.ERThisYear457().ToDouble();
    // The table of past years matters only for the double-up rule, so it needs both the three-year
    // window and the employee's participation.
    if (Is(aName, "Show457HistoricContrib"))
        return in.Within3YearsOfNormalRetire() && in.EEDoubleUpParticipation();
    // Goes with the Comp field of plMEA457HistoricContrib, which reads "N/A" for years after 2001:
    // with a start in 2002 or later that column would hold no amount. A start year of 0 also
    // passes this test.
    if (Is(aName, "Include457HistoricComp"))
        return FInfo.Start457Year < 2002;
    if (Is(aName, "457_UnusedContrib"))
        return ws.Four57_UnusedContrib();
    if (Is(aName, "403b_EEThisYearContrib"))
        return ws.Four03b_EEThisYearContrib();
    if (Is(aName, "403b_EENetAllowable"))
        return ws.Four03b_EENetAllowable();
    if (Is(aName, "457_EEThisYearContrib"))
        return ws.Four57_EEThisYearContrib();
    if (Is(aName, "457_EENetAllowable"))
        return ws.Four57_EENetAllowable();
    if (Is(aName, "403b_MAC"))
        return ws.Four03b_MAC();
    if (Is(aName, "403b_402gLimit"))
        return ws.Four03b_402gLimit();
    if (Is(aName, "BasicLimit"))
        return ws.BasicLimit();
    if (Is(aName, "457_MAC"))
        return ws.Four57_MAC();
    // Returned as text because "N/A" takes the place of an amount of 0; the double-up limit below
    // is handled the same way.
    if (Is(aName, "CatchUpAmount"))
        return ws.CatchupAmount() > 0 ? MEAMoneyText(ws.CatchupAmount()) : u"N/A"_s;
    if (Is(aName, "457_DoubleUpLimit"))
        return in.Within3YearsOfNormalRetire() && in.EEDoubleUpParticipation() ? MEAMoneyText(ws.Four57_DoubleUpLimit())
                                                                                : u"N/A"_s;
    if (Is(aName, "MEAYear"))
        return in.MEAYear();
    if (Is(aName, "IncludeSignatureBlocks"))
        return IncludeSignatureBlocks();
    if (Is(aName, "HistoricContribLimit"))
        return MEAHistoricContribLimitText(in.MEAYear());
    if (Is(aName, "PensionPlanName"))
        return PensionPlanName();
    if (Is(aName, "403bNonProfitPrompt"))
        return MEANonProfitPrompt();
    if (Is(aName, "430bEEAllowsCatchpPrompt"))
        return MEA15YearCatchupPrompt();
    if (Is(aName, "457DoubleUpPrompt"))
        return MEADoubleUpPrompt();
    if (Is(aName, "457DoubpeUpRule"))
        return MEADoubleUpRuleText(in.MEAYear());
    if (Is(aName, "5PercentOwnerPrompt"))
        return MEAOwnerPrompt();
    if (Is(aName, "HasEmploymentHistory"))
        return EmploymentPeriodsShown();
    if (Is(aName, "PrimaryColorForFirstColor"))
        return 0;
    if (Is(aName, "CatchupMustBeRoth"))
        return ws.CatchupMustBeRoth();
    if (Is(aName, "Warnings"))
        return ws.Warnings().join(u"\r"_s);
    if (Is(aName, "ClientName"))
        return FClientName;
    // An unknown name gives a message with the name in it instead of an empty value, so a mistyped
    // field can be seen in the output.
    return u"plMEAValuesGetFieldValue's field \"%1\" not found"_s.arg(aName);
}

// The pointers are borrowed: FPipelines keeps ownership, and they are valid only as long as this
// object lives.
std::vector<TppDataPipeline*> TdmMEA::Pipelines() const
{
    std::vector<TppDataPipeline*> pipelines;
    for (const auto& pipeline : FPipelines)
        pipelines.push_back(pipeline.get());
    return pipelines;
}

// aList is captured by reference, so it must live as long as the pipeline. The callers pass lists
// that are members of FWorksheet; Calculate changes their contents but not their address, so the
// pipeline needs no rebuilding.
TppJITPipeline* TdmMEA::AddPrintItemPipeline(const QString& aName, const TMEAPrintItems& aList)
{
    auto pipeline = std::make_unique<TppJITPipeline>(aName, 0);
    pipeline->DefineField(u"RowType"_s, dtInteger);
    pipeline->DefineField(u"Text"_s, dtMemo);
    pipeline->DefineField(u"Number"_s);
    pipeline->DefineField(u"Value"_s);
    pipeline->DefineField(u"BoldValue"_s, dtBoolean);
    pipeline->DefineField(u"NextRowType"_s, dtInteger);
    pipeline->DefineField(u"Underline"_s, dtBoolean);
    pipeline->DefineField(u"CustomBottomOffset"_s, dtSingle);
    pipeline->DefineField(u"Shading"_s, dtBoolean);
    pipeline->DefineField(u"GroupID"_s, dtInteger);
    // The number as printed: "3." for a line, nothing for a heading.
    pipeline->DefineField(u"Line"_s);
    // The callback takes the plain pointer because the unique_ptr is moved into FPipelines below;
    // the move leaves the pipeline object at the same address.
    pipeline->OnGetFieldValue = [&aList, p = pipeline.get()](const QString& aField) -> QVariant {
        const int index = p->RecordIndex();
        if (index < 0 || index >= aList.Count())
            return {};
        const TMEAPrintItem& item = aList.Item(index);
        if (Is(aField, "RowType"))
            return static_cast<int>(item.RowType);
        if (Is(aField, "Text"))
            return item.Text;
        if (Is(aField, "Number"))
            return QString::number(item.Number) + u'.';
        if (Is(aField, "Value"))
            return item.Value;
        if (Is(aField, "BoldValue"))
            return item.BoldValue;
        // Lets a row be laid out by what follows it. The last row has no successor and reports a
        // plain line: with a header and one line, index 0 gives the type of row 1, and index 1
        // gives mpirtLine.
        if (Is(aField, "NextRowType"))
            return static_cast<int>(index + 1 < aList.Count() ? aList.Item(index + 1).RowType : mpirtLine);
        if (Is(aField, "Underline"))
            return item.Underline;
        if (Is(aField, "CustomBottomOffset"))
            return item.CustomBottomOffset;
        if (Is(aField, "Shading"))
            return item.Shading;
        if (Is(aField, "GroupID"))
            return item.GroupID;
        // Unlike Number, which has its figure and dot on every row, this is empty for headings.
        if (Is(aField, "Line"))
            return item.RowType == mpirtLine ? QString::number(item.Number) + u'.' : QString();
        return {};
    };
    // Taken before the move, after which the unique_ptr is empty.
    TppJITPipeline* raw = pipeline.get();
    FPipelines.push_back(std::move(pipeline));
    return raw;
}

// Builds the pipelines once, for the life of the object. FPipelines owns all of them, while
// FCounted lists those whose number of records changes with a calculation. The order of the
// additions to FCounted is the order of the counts in Calculate, so a pipeline moved here has to
// be moved there too.
void TdmMEA::CreatePipelines()
{
    // Has one record once a client is loaded and none before. It reads FInfo directly, so edits
    // show without a new calculation.
    FPipelines.push_back(std::make_unique<TFieldsPipeline<TMEAInfo>>(
        u"plMEA"_s, TMEAInfo::Fields(), [this] { return FInfo.Client_ID != 0 ? 1 : 0; },
        [this](int) -> const TMEAInfo& { return FInfo; }));

    auto values = std::make_unique<TppJITPipeline>(u"plMEAValues"_s, 1);
    for (const char* memo : {"Descrip", "Warnings", "HistoricContribLimit", "403bNonProfitPrompt",
                             "430bEEAllowsCatchpPrompt", "457DoubleUpPrompt", "457DoubpeUpRule"})
        values->DefineField(QString::fromLatin1(memo), dtMemo);
    for (const char* flag : {"Show403b", "Show457", "Show457Catchup", "Within3YearsOfRetire",
                             "IncludeBenefitPackageAsIncome", "Show457HistoricContrib", "Include457HistoricComp",
                             "IncludeSignatureBlocks", "CatchupMustBeRoth"})
        values->DefineField(QString::fromLatin1(flag), dtBoolean);
    for (const char* money : {"ERThisYear403b", "ERThisYear457", "457_UnusedContrib", "403b_EEThisYearContrib",
                              "403b_EENetAllowable", "457_EEThisYearContrib", "457_EENetAllowable", "403b_MAC",
                              "403b_402gLimit", "BasicLimit", "457_MAC"})
        values->DefineField(QString::fromLatin1(money), dtCurrency);
    // CatchUpAmount and 457_DoubleUpLimit stand among the texts and not the money fields because
    // ValuesField may answer "N/A" for them.
    for (const char* text : {"CalcTypeDescrip", "PartTimeEmployed", "CatchUpAmount", "457_DoubleUpLimit", "ClientName",
                             "PensionPlanName", "5PercentOwnerPrompt"})
        values->DefineField(QString::fromLatin1(text));
    values->DefineField(u"MEAYear"_s, dtInteger);
    values->DefineField(u"PrimaryColorForFirstColor"_s, dtBoolean);
    values->DefineField(u"HasEmploymentHistory"_s, dtBoolean);
    values->OnGetFieldValue = [this](const QString& aField) -> QVariant { return ValuesField(aField); };
    FPipelines.push_back(std::move(values));

    FCounted.push_back(AddPrintItemPipeline(u"plMEACalcsLeftColumn"_s, FWorksheet.CalcsLeftColumn()));
    FCounted.push_back(AddPrintItemPipeline(u"plMEACalcsRightColumn"_s, FWorksheet.CalcsRightColumn()));
    FCounted.push_back(AddPrintItemPipeline(u"plMEAOverviewLeftColumn"_s, FWorksheet.OverviewLeftColumn()));
    FCounted.push_back(AddPrintItemPipeline(u"plMEAOverviewRightColumn"_s, FWorksheet.OverviewRightColumn()));

    auto history = std::make_unique<TppJITPipeline>(u"plMEA457HistoricContrib"_s, 0);
    history->DefineField(u"Year"_s, dtInteger);
    history->DefineField(u"Limit"_s, dtCurrency);
    history->DefineField(u"Comp"_s);
    history->DefineField(u"Contrib"_s, dtCurrency);
    history->DefineField(u"Unused"_s, dtCurrency);
    history->OnGetFieldValue = [this, p = history.get()](const QString& aField) -> QVariant {
        // The list is fetched at each call, so the rows are those of the latest calculation.
        const TMEA457HistoricComps& list = FWorksheet.Four57_HistoricContrib();
        const int index = p->RecordIndex();
        if (index < 0 || index >= list.Count())
            return {};
        const TMEA457HistoricComp& item = list.Item(index);
        if (Is(aField, "Year"))
            return item.Year();
        if (Is(aField, "Limit"))
            return item.Limit();
        // Compensation is printed up to 2001 and reads "N/A" from 2002 on. That is why Comp is
        // defined without the currency type its neighbours have.
        if (Is(aField, "Comp"))
            return item.Year() > 2001 ? u"N/A"_s : MEAMoneyText(item.Comp());
        if (Is(aField, "Contrib"))
            return item.Contrib();
        if (Is(aField, "Unused"))
            return item.Unused();
        return {};
    };
    FCounted.push_back(history.get());
    FPipelines.push_back(std::move(history));

    auto inputs = std::make_unique<TppJITPipeline>(u"plMEAInputs"_s, 0);
    inputs->DefineField(u"RowType"_s, dtInteger);
    inputs->DefineField(u"Prompt"_s, dtMemo);
    inputs->DefineField(u"Value"_s);
    inputs->DefineField(u"FootnoteNu"_s);
    inputs->DefineField(u"Indent"_s, dtBoolean);
    inputs->OnGetFieldValue = [this, p = inputs.get()](const QString& aField) -> QVariant {
        const int index = p->RecordIndex();
        if (index < 0 || index >= static_cast<int>(FInputRows.size()))
            return {};
        const TMEAInputRow& row = FInputRows[static_cast<std::size_t>(index)];
        if (Is(aField, "RowType"))
            return static_cast<int>(row.RowType);
        if (Is(aField, "Prompt"))
            return row.Caption;
        if (Is(aField, "Value"))
            return row.Value;
        if (Is(aField, "FootnoteNu"))
            return row.FootnoteNumber;
        if (Is(aField, "Indent"))
            return row.Indent;
        return {};
    };
    FCounted.push_back(inputs.get());
    FPipelines.push_back(std::move(inputs));

    auto employment = std::make_unique<TppJITPipeline>(u"plMEAEmployHistory"_s, 0);
    employment->DefineField(u"StartDate"_s, dtDate);
    employment->DefineField(u"EndDate"_s, dtDate);
    employment->DefineField(u"Percent"_s);
    employment->OnGetFieldValue = [this, p = employment.get()](const QString& aField) -> QVariant {
        // Reads the periods handed to the worksheet, not those in FEmployment, which may have been
        // edited since. Calculate sets the count to 0 when they are not to be shown.
        const TEmploymentHistory& periods = FInput.EmplTiers();
        const int index = p->RecordIndex();
        if (index < 0 || index >= periods.Count())
            return {};
        const TEmploymentHistoryItem& period = *periods.GetTier(index);
        // The first period starts with the history, the last one runs to the
        // end of the calculation year.
        if (Is(aField, "StartDate"))
            return index == 0 ? periods.StartDate() : period.StartDate();
        // With two periods for the calculation year 2024, index 0 gives its own end date and index
        // 1 gives 12/31/2024, whatever end date is stored. A single period is first and last at
        // once, so both of its dates are replaced.
        if (Is(aField, "EndDate"))
            return index == periods.Count() - 1 ? EncodeDate(FInput.MEAYear(), 12, 31) : period.EndDate();
        if (Is(aField, "Percent"))
            return FormatTrimmedPercent(period.Percent(), 4);
        return {};
    };
    FCounted.push_back(employment.get());
    FPipelines.push_back(std::move(employment));

    // A fixed record that permits the signature block; whether the block is wanted is answered
    // separately by IncludeSignatureBlocks.
    auto config = std::make_unique<TppJITPipeline>(u"plMEAConfig"_s, 1);
    config->DefineField(u"AllowSignatureBlock"_s, dtBoolean);
    config->OnGetFieldValue = [](const QString& aField) -> QVariant {
        return Is(aField, "AllowSignatureBlock") ? QVariant(true) : QVariant();
    };
    FPipelines.push_back(std::move(config));
}

// Without a stored setup the blocks are included; only a setup that says no leaves them out.
bool TdmMEA::IncludeSignatureBlocks() const
{
    const TMEASetup* setup = GetConfigAs<TMEASetup>(QString::fromLatin1(MEASetupKey));
    return !setup || setup->IncludeSignatureBlocks();
}

// The setup is registered under the same key that IncludeSignatureBlocks looks up. The table is
// registered with the field list and defaults that LoadClient and Save use, so a field added to
// TMEAInfo::Fields() reaches all of them.
void RegisterMEASetup()
{
    RegisterSetupClass(QString::fromLatin1(MEASetupKey), ConfigClassOf<TMEASetup>());
    RegisterStoredTable({u"MEAInfo"_s, []() -> const TFieldList& { return TMEAInfo::Fields(); }, &MEAInfoDefaults});
}
