/*
 * Projects a participant's retirement account for a report and stores the results as tables of
 * ready-formatted cells in the client record. RunClientCalcs builds one calculation case from the
 * client, the paycheck and the employer's plan, runs the paycheck values on it, then runs the
 * projections on the same case. The projections loop over contribution columns and, within each,
 * over rates of return, changing the account inputs in place and invalidating the accounts before
 * balances are read again. Each result is appended to a table row that is found by key or created,
 * so the order of the loops decides which column a value lands in. The case is shared and
 * changeable throughout, so steps that alter contributions temporarily put them back before later
 * steps read the account.
 */
#include "batch/BatchProjections.h"

#include "batch/BPConfig.h"
#include "batch/BPLayoutConfig.h"
#include "core/Config.h"
#include "core/NumberRoutines.h"
#include "core/SetupPensionClass.h"
#include "core/types/DateTime.h"
#include "core/types/Exception.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/ContribConfig.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/PercentNeedModel.h"
#include "engine/needs/RetireIncomeNeed.h"
#include "engine/rules/RetireCalcSettings.h"
#include "paycalc/PayProjPlans.h"
#include "paycheck/ERRetSysContrib.h"
#include "paycheck/Employer.h"
#include "paycheck/Paycheck.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/DCRothAccount.h"
#include "plans/accounts/SSAccount.h"
#include "plans/contrib/EEContrib.h"
#include "plans/model/PensionPlan.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace bpprojections {
namespace {

// The translation context is fixed to "TBPClientCalculator", so messages raised by free functions
// and by the class share one set of translations.
QString Tr(const char* aText)
{
    return QCoreApplication::translate("TBPClientCalculator", aText);
}

// The year key of the retirement point.
constexpr double RetirementKey = 99;

// To four decimals, ties to even (the rounding of the work values).
double Round4(double aValue)
{
    // nearbyint follows the current rounding mode, which by default sends ties to the even digit:
    // a scaled value of 12346.5 becomes 12346, giving 1.2346.
    return std::nearbyint(aValue * 10000) / 10000;
}

// Table keys are doubles, so they are compared within a tolerance; a difference of exactly the
// tolerance still counts as a match.
bool KeysMatch(double a, double b, double aTolerance)
{
    return std::abs(a - b) <= aTolerance;
}

double Dollars(Currency aValue)
{
    return aValue.ToDouble();
}

// "$1,235" for the first value row of a table, "1,235" below it.
QString CellText(double aValue, bool aFirstRow)
{
    return aFirstRow ? FormatCurrencyText(aValue, 0) : FormatNumberText(aValue, 0);
}

// A layout that is not set to percent falls back to dollars, so the projections start from one of
// just these two methods.
TRetireActDepMethod LayoutMethod(const TBPReportLayout& aLayout)
{
    return aLayout.Paycheck().ContribMethod == BPContribMethodPercent ? radmPercentOfPay : radmDollar;
}

// Stores the value in the field that belongs to the method. With another method, such as
// radmMaximum, the method is set and aValue is ignored.
template <class TAct>
void SetElective(TAct& aAct, TRetireActDepMethod aMethod, double aValue)
{
    aAct.SetContribMethod(aMethod);
    if (aMethod == radmDollar)
        aAct.SetElectiveDollar(Currency(aValue));
    else if (aMethod == radmPercentOfPay)
        aAct.SetElectivePercent(aValue);
}

// What an account contributes before a change: the method and both values.
struct TSavedContrib
{
    // Custom contribution changes are not part of the snapshot; Restore clears them instead of
    // bringing them back.
    TRetireActDepMethod Method = radmPercentOfPay;
    double Percent = 0;
    Currency Dollar;
    TCashContribDepositInc Inc;

    template <class TAct>
    void Save(const TAct& aAct)
    {
        Method = aAct.ContribMethod();
        Percent = aAct.ElectivePercent();
        Dollar = aAct.ElectiveDollar();
        Inc.Assign(aAct.IncInfo());
    }
    template <class TAct>
    void Restore(TAct& aAct) const
    {
        // The waiting-time change has to go as well as the values, or the restored contribution
        // would still carry a scheduled switch to another one.
        aAct.CustomContribChanges().Clear();
        aAct.SetContribMethod(Method);
        aAct.SetElectivePercent(Percent);
        aAct.SetElectiveDollar(Dollar);
        aAct.IncInfo().Assign(Inc);
    }
};

// The account's custom contributions: one change, years after today, to
// the contribution of the column.
TContribChangeEvent* AddWaitChange(TCustomContribConfig& aChanges, TCashContribDepositInc& aInc,
                                   TRetireActDepMethod aMethod, double aValue)
{
    // Earlier changes are dropped first, so the account holds exactly one event. The increase
    // method is set to customize along with it, which replaces whatever increase the account had.
    aChanges.Clear();
    aChanges.SetChangeEventType(ccetYears);
    aInc.SetMethod(sadimCustomize);
    TContribChangeEvent* e = aChanges.Events().Add();
    e->SetContribMethod(aMethod);
    // A maximum contribution has no amount of its own, so aValue is left out for it.
    if (aMethod != radmMaximum)
        e->SetContribValue(aValue);
    // Zero is a starting value; the caller keeps the returned event and sets the years for each
    // waiting time, then updates the change list. The event belongs to the list and must not be
    // used after the list is cleared.
    e->SetYears(0);
    return e;
}

// The account's payout of its second month of retirement (the first full
// one); 0 when it pays out fewer months.
double SecondMonthPayout(const TRetireAccount& aAct)
{
    const TActRetireMonths& months = aAct.MonthlyValues();
    // Index 1 is the second month. The count is checked first because an account may have no
    // payout month or a single one.
    return months.Count() >= 2 ? Dollars(months.Items(1)->TotalDist()) : 0;
}

}   // namespace
}   // namespace bpprojections

using namespace bpprojections;

// Formats a waiting time with at most one decimal, showing a half as a sign: 0.5 gives "½ Year",
// 2.5 gives "2½ Years" and 3 gives "3 Years".
QString GetYearsToWaitText(double aYears)
{
    // The small addition keeps a value such as 2.9999999999 from being cut down to 2.
    const double whole = std::trunc(aYears + 1e-9);
    const double fraction = aYears - whole;
    QString part;
    // The half is tested before the decimals and has a tolerance of 0.01. Other fractions are cut,
    // not rounded, to one digit, so 2.25 gives "2.2 Years".
    if (std::abs(fraction - 0.5) <= 0.01)
        part = u"½"_s;
    else if (fraction > 1e-9)
        part = u"."_s + QString::number(static_cast<int>(std::floor(fraction * 10 + 1e-6)));
    QString text = (whole > 0 ? QString::number(static_cast<long long>(whole)) : QString()) + part + u" Years"_s;
    // Removes the final "s" when the whole part is 0 or 1.
    if (whole <= 1)
        text.chop(1);
    return text;
}

TBPClientCalculator::TBPClientCalculator(const TBPReportLayout& aLayout, const TBPPrintingConfig& aPrintConfig,
                                         const TPensionConfig* aPensionConfig)
    : FLayout(aLayout), FValues(aLayout, aPrintConfig), FPersonKind(std::make_unique<TRetirePersonKind>())
{
    // A configuration passed in wins over the registered one. If neither exists, the contribution
    // limits are indexed.
    if (!aPensionConfig)
        aPensionConfig = GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s);
    FIndexContribLimits = aPensionConfig ? aPensionConfig->IndexAnnualLimits() : true;
}

TBPClientCalculator::~TBPClientCalculator() = default;

// Decides what a table row stands for: a number of years when true, a rate of return when false.
// Row keys, row titles and group titles follow from it.
bool TBPClientCalculator::LeftColumnIsYears() const
{
    return FLayout.Projections().AccumLeftColumnIsYears();
}

// Gives callers a reference that is never null: a client of another type and a person without a DC
// account both end in the same exception.
TDCAccount& TBPClientCalculator::Account(TRetireCalcs& aCalcs) const
{
    auto* person = dynamic_cast<TRetirePerson*>(aCalcs.Client());
    TDCAccount* act = person ? person->DCAct() : nullptr;
    if (!act)
        throw Exception(Tr("The projection has no account for the employer's plan."));
    return *act;
}

// Tests run from the employer's offer to the layout's choice, and the first one that decides ends
// the method. An employer without Roth rules it out; a layout that shows zero fields then includes
// it even with nothing contributed.
bool TBPClientCalculator::RothInIllustration(const TBPClient& aClient, TPaycheck& aPaycheck) const
{
    const TEmployer* employer = aPaycheck.Employer();
    if (!employer || !employer->ShowTSARoth())
        return false;
    const TBPPaycheckOptions& options = FLayout.Paycheck();
    if (!options.HideZeroValueFields)
        return true;
    // Existing Roth money, as a contribution or a balance, keeps Roth in the illustration whatever
    // funding option the layout has.
    if (aPaycheck.RothTSADollarCalc() > Currency() || aClient.CurrRothBalance > Currency())
        return true;
    if (!options.RothAct.Include1)
        return false;
    // With no Roth money yet, Roth is shown if the option for this income and age can direct a
    // contribution to it; the pre-tax-only and proportional options leave it out.
    const TBPRothActIncContribOption option = options.RothAct.GetInfFundOption(aClient.AnnualIncome, aClient.Age());
    return option != bpraicoPreTaxOnly && option != bpraicoProportional;
}

// Builds the case in dependent steps: person and pay, then the Roth decision, then the plan, and
// last the account settings. It also writes to its arguments: the client's Roth flags are set and
// the paycheck's Roth contributions may be cleared.
std::unique_ptr<TRetireCalcs> TBPClientCalculator::CreateCase(TBPClient& aClient, TPaycheck& aPaycheck)
{
    // The case gets a plain pointer to the person kind, which this calculator keeps owning, so the
    // calculator has to outlive the case.
    auto calcs = std::make_unique<TRetireCalcs>(false, FPersonKind.get());
    TRetireCalcs& projection = *calcs;
    TEmployer* employer = aPaycheck.Employer();
    if (!employer)
        throw Exception(Tr("The paycheck has no employer file, so its plan cannot be projected."));
    auto* person = dynamic_cast<TRetirePerson*>(projection.Client());
    if (!person)
        throw Exception(Tr("The projection has no person to project."));

    projection.RetireValues().IncomeModels().SetIncomeMethod(ritnmPercent);
    projection.Settings().SetIndexContribLimits(FIndexContribLimits);
    projection.SetPreRetireInflation(FLayout.Payout().InflationRate);
    projection.SetRetireInflation(FLayout.Payout().InflationRate);
    projection.SetHasSpouse(false);

    // The pay: additional income subject to contributions joins the pay
    // when it comes with every check, else it is paid on its own checks.
    person->SetPayPerYear(aPaycheck.ActualPayPerYear());
    person->SetPayrollIncome(aPaycheck.Income());
    // Cleared first, so that a separate additional payment exists only if the branch below sets
    // one.
    person->SetPaycheckAmount(Currency());
    if (!employer->HiddenFields().HideAddIncome() && employer->AddIncomeSubjectToRetCont() &&
        aPaycheck.AddIncome() > Currency())
    {
        // With 24 pay periods and 24 active additional-income checks the two amounts are added
        // into one pay. With 12 active checks the additional amount stays separate and the
        // employer supplies the schedule of checks that carry it.
        if (employer->CountActiveAddIncome() == employer->PayPerYear())
            person->SetPayrollIncome(aPaycheck.Income() + aPaycheck.AddIncome());
        else
        {
            person->SetPaycheckAmount(aPaycheck.AddIncome());
            employer->GetAddIncomeChecks(person->AddIncomeSchedule());
        }
    }

    person->SetRaises(aClient.Raises);
    person->SetRaiseCheckNo(employer->RaiseCheckNo());
    person->SetDOB(aClient.DOB());
    person->SetDOE(aClient.DOE);
    person->SetRetireAgeInt(aClient.RetireAgeInt());
    // Moves the client's month value up by one for the person, so a stored value of 0 becomes
    // month 1.
    person->SetRetireMonth(static_cast<int>(aClient.RetireMonth()) + 1);
    switch (aClient.LifeExpectMethod())
    {
    case bplemIRSTables: person->SetRetireLifeExpectMethod(lemIRSTables); break;
    case bplemSpecifyYears:
        person->SetRetireLifeExpectMethod(lemAge);
        // The years count from retirement, while the person wants an age: retiring at 65 with 20
        // years gives 85.001. The retirement age is read back from the person, so this must come
        // after the setters above.
        person->SetRetireLifeExpectAgeData(person->RetireAgeDbl() + aClient.LifeExpectYears() + 0.001);
        break;
    case bplemSpecifyAge:
        person->SetRetireLifeExpectMethod(lemAge);
        person->SetRetireLifeExpectAgeData(aClient.LifeExpectAge());
        break;
    }

    aClient.RothActAvailable = employer->ShowTSARoth();
    // Decided while the paycheck still holds its own Roth contribution, because the decision reads
    // it. The flag is then used by the plan setup, the account setup and the tables.
    aClient.RothIncludeProj = RothInIllustration(aClient, aPaycheck);
    if (!aClient.RothIncludeProj)
    {
        // A Roth contribution that is not illustrated is removed from the paycheck in dollars and
        // in percent, so later paycheck calculations on this object do not count it.
        aPaycheck.SetRothTSADollar(Currency());
        aPaycheck.SetRothTSAPercent(0);
        aPaycheck.SetRoth457Dollar(Currency());
        aPaycheck.SetRoth457Percent(0);
    }

    if (TRetireIncomePercentModel* model = PercentModelOf(projection.RetireValues().IncomeModels()))
        model->SetFirstRetired(100);

    // The plan: the employer's custom plan, else the generic plan, made
    // here and given the employer's setup.
    const TERRetSysContrib& tsa = employer->TSA();
    const bool custom = tsa.IsCustomPlan();
    // Both handlers are installed before the plan ID is set, so they are in place when the person
    // needs the type and the account of the generic plan. Other plan IDs are left unanswered here.
    person->SetOnGetPensionPlanType([](TRetirePerson*, int aPlanID, bool& aAssigned, TPensionPlanType& aType) {
        if (aPlanID == PayProjGenericDCPlanID)
        {
            aAssigned = true;
            aType = pptDC;
        }
    });
    // Captured as a plain pointer into the case, so the handler is valid only as long as the case
    // exists.
    TRetireActMgr* manager = &projection.ActMgr();
    person->SetOnGetPensionAct([manager](TRetirePerson* aPerson, int aPlanID, TPensionPlanType, TPensionAccount*& aAct) {
        if (aPlanID != PayProjGenericDCPlanID)
            return;
        auto plan = std::make_unique<TDCPlan>();
        plan->SetPlanID(PayProjGenericDCPlanID);
        plan->EEContrib().SetAllowElective(true);
        // The account takes over the plan and is itself handed out through aAct; it is not freed
        // here.
        auto* act = new TDCAccount(manager, aPerson);
        act->SetPlan(std::move(plan));
        aAct = act;
    });
    person->SetPlanID(PayProjPlanID(tsa));
    // Throws if setting the plan ID did not lead to a DC account, so the lines below can rely on
    // having one.
    TDCAccount& act = Account(projection);
    TDCPlan* plan = act.DCPlan();

    act.SetContribMethod(radmPercentOfPay);
    act.SetElectivePercent(aClient.CurrTSAPercent);
    act.SetProfitSharingClass(aPaycheck.ProfitSharingClassTSA());
    act.SetActBalance(aClient.CurrTSABalance);

    // A generic plan gets Roth if the employer does not hide it and the layout includes it, even
    // when this participant's illustration has none. For a custom plan the first half is false,
    // and the participant's flag alone decides.
    const bool planRoth = (!custom && !employer->HiddenFields().HideTSARoth() && FLayout.Paycheck().RothAct.Include1) ||
                          aClient.RothIncludeProj;
    if (plan)
    {
        // The generic plan starts empty and takes the employer's whole setup. A custom plan keeps
        // its own rules; Roth may be switched on for it but is not switched off.
        if (!custom)
            AssignPlanFromEmployer(*plan, planRoth, tsa, tsa.ERMatchesRothContrib());
        else if (aClient.RothIncludeProj)
            plan->SetHasRothAct(true);
        // Not each plan has such a schedule, hence the test of the pointer.
        if (TIntegerList* skip = plan->EEContrib().SkipPaycheckDepSchedule())
            FillSkipPaycheckSchedule(aPaycheck.ActualPayPerYear(), tsa, *skip);
    }

    // The stored contributions again, so that the paycheck's own
    // contribution settings follow them.
    aPaycheck.SetTSAPercent(aPaycheck.TSAPercent());
    aPaycheck.SetRothTSAPercent(aPaycheck.RothTSAPercent());
    aPaycheck.SetTSADollar(aPaycheck.TSADollar());
    aPaycheck.SetRothTSADollar(aPaycheck.RothTSADollar());

    act.SetPayoutMethod(rpmAmortizeWithInflation);
    // A starting value; the projections set the actual rate of return before they read a balance.
    act.SetAccumROR(-1);
    person->SocialSecurity().SetStartMethod(sssmNone);
    // The Roth account is allowed before its settings are touched, and those are made only when
    // Roth is part of the illustration.
    act.SetAllowRothAct(aClient.RothIncludeProj);
    if (aClient.RothIncludeProj)
    {
        act.RothAct().SetPayoutMethod(rpmAsNeeded);
        act.RothAct().SetActBalance(aClient.CurrRothBalance);
    }
    return calcs;
}

void TBPClientCalculator::RunClientCalcs(TBPClient& aClient, TPaycheck& aPaycheck)
{
    // The case lives for this participant only; the pointer frees it on
    // every path.
    std::unique_ptr<TRetireCalcs> calcs = CreateCase(aClient, aPaycheck);
    // Paycheck values come first: the projections loop over the client's contribution columns and
    // add none themselves.
    FValues.RunBatchPaycheckValues(calcs.get(), aPaycheck, aClient);
    RunProjectionsForClient(*calcs, aPaycheck, aClient);
}

// Writes the layout's yearly increase, scaled by aFactor: a factor of 0.5 on 1.25 percent gives
// 0.625.
void TBPClientCalculator::SetLayoutAutoInc(TCashContribDepositInc& aIncrease, double aFactor) const
{
    // Written as a negated test so that a NaN factor is turned away too. The increase then stays
    // as it was.
    if (!(aFactor > 0))
        return;
    const TBPPaycheckOptions& options = FLayout.Paycheck();
    aIncrease.SetMethod(sadimIncContribValue);
    aIncrease.SetIncPercent(Round4(aFactor * options.AnnualIncPercent));
    aIncrease.SetIncLimitMethod(saditYears);
    // Without a year limit in the layout, the increase is given 99 years.
    aIncrease.SetIncYears(options.IncContribForYears ? options.NumYearsIncContrib : 99);
    aIncrease.SetHasMaxContrib(options.AutoIncHasMaxContrib);
    aIncrease.SetMaxContrib(options.AutoIncMaxContrib);
}

// Returns the layout's years in ascending order without those past retirement. With 10, 5 and 20
// and 12.5 years to go, the result is 5 and 10. It is empty when the years before retirement are
// not shown.
std::vector<int> TBPClientCalculator::AccumYears(double aYearsToRetire) const
{
    std::vector<int> years;
    const TBPProjectionOptions& projections = FLayout.Projections();
    if (!projections.ShowNonRetireYears)
        return years;
    for (int i = 0; i < projections.Years.Count(); ++i)
        years.push_back(projections.Years.Items(i));
    // Sorting is needed for the trimming below, which looks only at the last element. A year equal
    // to the time to retirement stays.
    std::sort(years.begin(), years.end());
    while (!years.empty() && years.back() > aYearsToRetire)
        years.pop_back();
    return years;
}

// Looks up a group and, if it is new, builds its header and empty rows at once, so rows stand in
// layout order and not in the order values arrive. aCreated tells the caller to add the title.
TBPAccumGroup* TBPClientCalculator::FindAccumGroup(TBPClient& aClient, bool aIsRetire, bool& aCreated, double aKey,
                                                   const std::vector<int>& aYears)
{
    const TBPProjectionOptions& projections = FLayout.Projections();
    // An abridged report collects its points in one group of the retirement kind, so the lookup
    // has to ask for that kind even for an earlier year.
    const bool retire = aIsRetire || projections.AccumType == artAbridged;
    aCreated = false;
    if (TBPAccumGroup* found = aClient.AccumGroup().FindGroup(retire, aKey))
        return found;

    aCreated = true;
    TBPAccumGroup* group = aClient.AccumGroup().Add(retire, aKey);
    if (projections.AccumType == artExpanded)
    {
        QString when;
        if (retire)
            when = u"at retirement"_s;
        else if (KeysMatch(aKey, 1, 0.0001))
            when = u"in one year"_s;
        else
            when = u"in %1 years"_s.arg(FormatTrimmedValue(aKey, 2));
        group->SubTitle = u"Projected account balances at various rates of return "_s + when;
    }

    const bool years = LeftColumnIsYears();
    TBPAccumRecord* header = group->Records().Add();
    // The header has to be row 0 and carries the key -1. Its cells follow the client's column
    // order, which value rows must match.
    header->SetValues(years ? u"# of Years"_s : u"Rates of Return"_s, true, -1);
    for (const TPaycheckContribColumn* column : aClient.Columns())
        header->Values().Add(column->Value(), column->DisplayText())->FootNote = column->Footnote();

    const bool rothBelow = aClient.RothIncludeProj && projections.RothAccumValueOption == bprabShowBelowPreTax;
    auto addRows = [&](const QString& aTitle, double aKeyValue) {
        TBPAccumRecord* row = group->Records().Add();
        row->SetValues(aTitle, false, aKeyValue);
        // The account type is part of the row's lookup key, so it must agree with the type used
        // when values are added: pre-tax and Roth for paired rows, bpatNA for a combined one.
        row->ActType = rothBelow ? bpatPreTax : bpatNA;
        if (!rothBelow)
            return;
        TBPAccumRecord* roth = group->Records().Add();
        roth->SetValues(aTitle, false, aKeyValue);
        roth->ActType = bpatRoth;
        // The Roth row has the same title and key as the pre-tax row above it, so its title is
        // hidden.
        roth->ShowTitle = false;
    };
    if (years)
        for (int year : aYears)
            addRows(FormatTrimmedValue(year, 2), year);
    else
        for (const TPayoutRate* rate : projections.Rates)
            addRows(FormatTrimmedPercent(rate->Rate(), 2), rate->Rate());
    return group;
}

// Appends one cell to the row with the given key and account type. Cells carry no column number,
// so calls must come in the client's column order to line up with the header.
TBPAccumGroup* TBPClientCalculator::AddAccumValue(TBPClient& aClient, bool aIsRetire, double aValue,
                                                  const TPaycheckContribColumn& aColumn, double aRowKey,
                                                  double aGroupKey, TBPActType aActType,
                                                  const std::vector<int>& aYears)
{
    Q_UNUSED(aColumn);
    const bool years = LeftColumnIsYears();
    bool created = false;
    TBPAccumGroup* group = FindAccumGroup(aClient, aIsRetire, created, aGroupKey, aYears);
    if (created)
    {
        if (years)
            group->Title = u"Projected accumulation at different time periods of time until retirement."_s;
        else if (aIsRetire)
            group->Title = u"Retirement"_s;
        else
            group->Title = FormatTrimmedValue(aGroupKey, 4) +
                           (KeysMatch(aGroupKey, 1, 0.0001) ? u" year"_s : u" "_s + u"Years"_s);
    }

    TBPAccumRecord* row = group->Records().Find(aRowKey, aActType);
    if (!row)
    {
        // The retirement point in a years layout arrives here, since its key 99 is normally not
        // among the prepared years.
        row = group->Records().Add();
        row->RecordValue = aRowKey;
        row->ActType = aActType;
    }
    // Row 0 is the header, so index 1 is the first row with values and gets the currency sign.
    const bool firstRow = group->Records().IndexOf(row) == 1;
    row->Values().Add(aValue, CellText(aValue, firstRow));
    const bool rothBelow = aActType == bpatRoth && FLayout.Projections().RothAccumValueOption == bprabShowBelowPreTax;
    // Replaces the key with a word for the reader. The Roth row of a pair is skipped, so the word
    // appears once.
    if (years && aIsRetire && !rothBelow)
        row->Title = u"Retirement"_s;
    return group;
}

// Keeps one table per rate of return inside the retirement group, with a row for each waiting time
// and a cell for each column, appended in call order.
void TBPClientCalculator::AddCostToWaitValue(TBPClient& aClient, bool aPercent, double aValue, double aYearsToWait,
                                             double aRate, TBPRetireAccumGroup& aRetireGroup)
{
    TBPAccumGroups& tables = aRetireGroup.CostToWait();
    TBPAccumGroup* table = tables.FindGroup(aRate);
    if (!table)
    {
        table = tables.Add(false, aRate);
        table->Title = u"The hypothetical cost in the retirement-account-value for deposits that earned %1% prior to "
                       u"retirement."_s.arg(TrimTrailingZeros(QString::number(aRate, 'f', 2)));
        table->Description =
            u"The account balances at retirement shown above assume the contributions to the retirement plan start "
            u"today. If the decision to increase the contribution is delayed, the value at retirement may decrease "
            u"substantially. The grid below illustrates the hypothetical loss in the account value if the decision "
            u"to start investing is delayed. The illustration assumes the account has a %1 pre-retirement rate of "
            u"return."_s.arg(FormatTrimmedPercent(aRate, 4));
        TBPAccumRecord* header = table->Records().Add();
        header->SetValues(u"Years to Wait"_s, true, -1);
        for (const TPaycheckContribColumn* column : aClient.Columns())
            header->Values().Add(-1, column->DisplayText())->FootNote = column->Footnote();
    }

    TBPAccumRecord* row = table->Records().Find(aYearsToWait, bpatNA);
    // The header test keeps a value from being added to the heading row if a lookup should ever
    // return it.
    if (!row || row->IsHeader)
    {
        row = table->Records().Add();
        row->SetValues(GetYearsToWaitText(aYearsToWait), false, aYearsToWait);
        row->ActType = bpatNA;
    }
    QString text;
    // The caller passes -1 for the current contribution, where waiting changes nothing. A negative
    // amount from the calculation is printed the same way, while 0 is printed as a number.
    if (aValue < 0)
        text = u"N/A"_s;
    else if (aPercent)
        text = FormatNumberText(aValue, 2) + u'%';
    else
        text = CellText(aValue, table->Records().IndexOf(row) == 1);
    row->Values().Add(aValue, text);
}

// For each column and rate this reads the balances before and at retirement, then the cost of
// waiting, then the payouts. The balances at retirement taken first serve as the baseline for both
// later steps.
void TBPClientCalculator::RunProjectionsForClient(TRetireCalcs& aCalcs, TPaycheck& aPaycheck, TBPClient& aClient)
{
    Q_UNUSED(aPaycheck);
    const TBPProjectionOptions& projections = FLayout.Projections();
    if (projections.AccumType == artNone)
        return;
    const TBPPaycheckOptions& options = FLayout.Paycheck();
    const TBPCostToWaitOptions& costToWait = FLayout.CostToWait();
    const TBPPayoutOptions& payout = FLayout.Payout();

    auto& person = dynamic_cast<TRetirePerson&>(*aCalcs.Client());
    TDCAccount& act = Account(aCalcs);
    // Null when Roth is not illustrated or not allowed on the account; the steps below test this
    // pointer instead of repeating the conditions.
    TDCRothAccount* roth = aClient.RothIncludeProj && act.AllowRothAct() ? &act.RothAct() : nullptr;

    const TRetireActDepMethod savedMethod = act.ContribMethod();
    const TRetireActDepMethod savedRothMethod = roth ? roth->ContribMethod() : radmPercentOfPay;
    // Runs on a normal return and on an exception. It puts back the contribution methods and
    // clears the ending balances; other settings, such as rates of return and payout methods, keep
    // the last values used.
    const auto restore = qScopeGuard([&] {
        act.SetContribMethod(savedMethod);
        act.SetAmortizeEndingBalance(Currency());
        if (roth)
        {
            roth->SetContribMethod(savedRothMethod);
            roth->SetAmortizeEndingBalance(Currency());
        }
    });

    const TRetireActDepMethod method = LayoutMethod(FLayout);
    act.SetContribMethod(method);
    if (roth)
        roth->SetContribMethod(method);

    auto resetIncreases = [&] {
        act.IncInfo().Clear();
        act.CustomContribChanges().Clear();
        if (roth)
        {
            roth->IncInfo().Clear();
            roth->CustomContribChanges().Clear();
        }
    };
    // The participant's own increase on the current contribution.
    auto applyClientAutoInc = [this](TCashContribDepositInc& aInc, const TRetireActAutoInc& aStored,
                                     double aCurrentPercent) {
        if (!FValues.UseClientAutoInc(false, aStored, aCurrentPercent))
            return;
        aInc.SetMethod(aStored.Method());
        aInc.SetIncPercent(aStored.IncPercent1);
        aInc.SetIncLimitMethod(aStored.LimitMethod());
        aInc.SetMaxIncValue(aStored.MaxIncPercent);
        aInc.SetIncYears(aStored.IncYears);
        aInc.SetHasMaxContrib(aStored.HasMaxContrib);
        aInc.SetMaxContrib(aStored.MaxContribPercent);
    };
    const TBPRothActIncContribOption rothOption =
        options.RothAct.GetInfFundOption(aClient.AnnualIncome, aClient.Age());
    // The contribution of a column on the accounts.
    auto assignColumn = [&](const TPaycheckContribColumn& aColumn) {
        // An ordinary column sets the method again along with the value, which also undoes the
        // maximum method left by an earlier column.
        if (aColumn.CheckType() != bpptMax)
        {
            SetElective(act, method, aColumn.PreTaxValue());
            if (roth)
                SetElective(*roth, method, aColumn.RothValue());
            return;
        }
        if (!roth)
        {
            // With no Roth account the whole maximum goes to pre-tax.
            act.SetContribMethod(radmMaximum);
            act.SetPreTaxPercentOfMax(100);
            return;
        }
        switch (rothOption)
        {
        case bpraicoRothOnly:
            // Only the Roth account is raised to the maximum; pre-tax keeps the amount of the
            // column. The next case is the mirror image.
            SetElective(act, method, aColumn.PreTaxValue());
            roth->SetContribMethod(radmMaximum);
            break;
        case bpraicoPreTaxOnly:
            act.SetContribMethod(radmMaximum);
            SetElective(*roth, method, aColumn.RothValue());
            break;
        default: {
            act.SetContribMethod(radmMaximum);
            roth->SetContribMethod(radmMaximum);
            const double total = aColumn.TotalContrib();
            // Both accounts share the maximum in the proportion of the column: 300 pre-tax out of
            // 400 in total gives 75 percent. A total of 0 would divide by zero, so it is split
            // evenly.
            act.SetPreTaxPercentOfMax(total == 0 ? 50 : aColumn.PreTaxValue() / total * 100);
            break;
        }
        }
    };
    // Must follow a change to the accounts' inputs and come before the next reading of balances,
    // so that results of the earlier inputs are not reused.
    auto recalculate = [&] {
        act.Invalidate();
        if (roth)
            roth->Invalidate();
    };
    auto retireTotal = [&] {
        recalculate();
        return Dollars(act.RetireActBalance()) + (roth ? Dollars(roth->RetireBalance()) : 0);
    };

    const double yearsToRetire = person.YearsUntilRetire();
    const std::vector<int> years = AccumYears(yearsToRetire);
    // Drops points too near to retirement. With 12 years to go and 2 removed the limit is 10, and
    // as the test below is strict, year 10 is left out and year 9 is shown.
    const double cutOff = yearsToRetire - projections.RemoveYearsCloseToRetire;
    const bool abridged = projections.AccumType == artAbridged;
    const bool leftYears = LeftColumnIsYears();
    const bool rothBelow = roth && projections.RothAccumValueOption == bprabShowBelowPreTax;
    const TPaycheckContribColumn* current = aClient.Columns().CurrentContrib();

    for (const TPaycheckContribColumn* column : aClient.Columns())
    {
        resetIncreases();
        assignColumn(*column);
        for (const TPayoutRate* rate : projections.Rates)
        {
            const double ror = rate->Rate();
            // Each rate starts without an increase, because the branches below set one only when
            // it applies.
            act.IncInfo().SetMethod(sadimNone);
            if (roth)
                roth->IncInfo().SetMethod(sadimNone);
            // The current column is tested first, so it takes the participant's own increase even
            // if its type is bpptIncrease. The other increase columns take the layout's.
            if (column == current)
            {
                applyClientAutoInc(act.IncInfo(), aClient.PreTaxAutoInc(), act.ElectivePercent());
                if (roth)
                    applyClientAutoInc(roth->IncInfo(), aClient.RothAutoInc(), roth->ElectivePercent());
            }
            else if (column->CheckType() == bpptIncrease)
            {
                if (FValues.PreTaxAutoIncApplies(aClient))
                    SetLayoutAutoInc(act.IncInfo(), 1);
                if (roth && FValues.RothAutoIncApplies(aClient))
                    SetLayoutAutoInc(roth->IncInfo(), 1);
            }

            act.SetAccumROR(ror);
            if (roth)
                roth->SetAccumROR(ror);
            recalculate();
            // These balances stay fixed for the rest of this rate: waiting costs are measured
            // against t, and payouts that retain the balance aim for b and br.
            const double b = Dollars(act.RetireActBalance());
            const double br = roth ? Dollars(roth->RetireBalance()) : 0;
            const double t = b + br;

            // One value (or the pre-tax and the Roth value) at a point.
            auto addPoint = [&](bool aRetire, double aYear, double aPreTax, double aRoth) -> TBPAccumGroup* {
                // The abridged report uses key 0 for its single group, while the expanded one has
                // a group per point in time. The row key is the year or the rate, whichever the
                // left column shows.
                const double groupKey = abridged ? 0 : aYear;
                const double rowKey = leftYears ? aYear : ror;
                if (rothBelow)
                {
                    AddAccumValue(aClient, aRetire, aPreTax, *column, rowKey, groupKey, bpatPreTax, years);
                    // Both calls reach the same group, so returning the second result is enough.
                    return AddAccumValue(aClient, aRetire, aRoth, *column, rowKey, groupKey, bpatRoth, years);
                }
                return AddAccumValue(aClient, aRetire, aPreTax + aRoth, *column, rowKey, groupKey, bpatNA, years);
            };
            for (int year : years)
            {
                if (!(year < cutOff))
                    continue;
                const TDateTime when = IncYear(aClient.Today(), year);
                // Read before the waiting-time step, which replaces the contributions these yearly
                // balances depend on.
                const double preTax = Dollars(act.PreRetireValues().ItemizedValues().BalanceForDate(when));
                const double rothBalance = roth ? Dollars(roth->PreRetireValues().ItemizedValues().BalanceForDate(when)) : 0;
                addPoint(false, year, preTax, rothBalance);
            }
            TBPRetireAccumGroup* retireGroup = nullptr;
            if (projections.ShowRetireYear)
                retireGroup = dynamic_cast<TBPRetireAccumGroup*>(addPoint(true, RetirementKey, b, br));
            // If the retirement point is not shown or its group is of another type, the client's
            // retirement group is tried. Without one there is nowhere to put waiting costs or
            // payouts, and the rate ends here.
            if (!retireGroup)
                retireGroup = dynamic_cast<TBPRetireAccumGroup*>(aClient.AccumGroup().Retirement());
            if (!retireGroup)
                continue;

            // Cost of waiting: the current contribution until the wait is
            // over, this column's from then on.
            if (costToWait.ShowCostToWait && rate->IncludeInCTW() && current)
            {
                // The snapshot is taken before the current contribution replaces the column's, and
                // it includes the increase set for this rate.
                TSavedContrib savedAct;
                savedAct.Save(act);
                TSavedContrib savedRoth;
                if (roth)
                    savedRoth.Save(*roth);
                {
                    // The inner block exists for this guard: it ends before the payouts, so they
                    // are calculated with the column's own contribution again. It also runs if a
                    // calculation throws.
                    const auto restoreColumn = qScopeGuard([&] {
                        savedAct.Restore(act);
                        if (roth)
                            savedRoth.Restore(*roth);
                        assignColumn(*column);
                        recalculate();
                    });
                    const bool isMax = column->CheckType() == bpptMax;
                    // Read before SetElective overwrites the account's method on the next line;
                    // the same order is kept for Roth below.
                    const TRetireActDepMethod actMethod = isMax ? radmMaximum : act.ContribMethod();
                    SetElective(act, method, current->PreTaxValue());
                    TContribChangeEvent* change = AddWaitChange(act.CustomContribChanges(), act.IncInfo(), actMethod,
                                                                column->PreTaxValue());
                    TContribChangeEvent* rothChange = nullptr;
                    if (roth)
                    {
                        const TRetireActDepMethod rothMethod = isMax ? radmMaximum : roth->ContribMethod();
                        SetElective(*roth, method, current->RothValue());
                        rothChange = AddWaitChange(roth->CustomContribChanges(), roth->IncInfo(), rothMethod,
                                                   column->RothValue());
                    }
                    if (column->CheckType() == bpptIncrease)
                    {
                        // The increase goes on the change event and not on the account, so it
                        // belongs to the new contribution and not to the waiting period.
                        if (FValues.PreTaxAutoIncApplies(aClient))
                            SetLayoutAutoInc(change->IncInfo(), 1);
                        if (rothChange && FValues.RothAutoIncApplies(aClient))
                            SetLayoutAutoInc(rothChange->IncInfo(), 1);
                    }
                    const bool percent = costToWait.DisplayMethod == ctwdmPercent;
                    for (int i = 0; i < costToWait.Years.Count(); ++i)
                    {
                        const double wait = costToWait.Years.Values(i);
                        change->SetYears(wait);
                        // The event is reused for each waiting time, so the change list must be
                        // updated after its years are altered and before the total is calculated.
                        act.CustomContribChanges().UpdateValues();
                        if (rothChange)
                        {
                            rothChange->SetYears(wait);
                            roth->CustomContribChanges().UpdateValues();
                        }
                        double value = -1;
                        if (column != current)
                        {
                            const double n = retireTotal();
                            // With 500,000 without waiting and 450,000 after it, the cost is 10
                            // percent or 50,000. A baseline of 0 gives 0 percent and avoids the
                            // division.
                            if (percent)
                                value = t > 0 ? (1 - n / t) * 100 : 0;
                            else
                                value = t - n;
                        }
                        AddCostToWaitValue(aClient, percent, value, wait, ror, *retireGroup);
                    }
                }
            }

            // Payouts: the monthly income the balance at retirement pays.
            if (rate->IncludeInPayout() && payout.IncludePayout())
            {
                for (int m = 0; m < BPPayoutMethodCount; ++m)
                {
                    const auto pm = static_cast<TBPPayoutMethod>(m);
                    if (!payout.PayoutVisible(pm))
                        continue;
                    TBPPayoutMethodGroup* methodGroup = retireGroup->PayoutMethods().FindGroup(pm);
                    if (!methodGroup)
                        methodGroup = retireGroup->PayoutMethods().Add(pm, payout.InflationRate);
                    TBPPayoutRate* table = methodGroup->Rates().FindRate(ror);
                    if (!table)
                    {
                        table = methodGroup->Rates().Add(ror, FormatTrimmedPercent(ror, 2));
                        // Row 0 is the header, and the payout rates follow in layout order, which
                        // lets the results below be stored by position.
                        table->Records().Add()->SetValues(u"Rates of Return"_s, true, -1);
                        for (int r = 0; r < payout.Rates.Count(); ++r)
                            table->Records().Add()->SetValues(FormatTrimmedPercent(payout.Rates.Values(r), 2), false,
                                                              payout.Rates.Values(r));
                    }
                    table->Records().Items(0)->Values().Add(b, FormatCurrencyText(t, 0));

                    // The four methods combine two choices: whether payments grow with inflation,
                    // and whether the balance is used up or kept.
                    const bool inflation = pm == bppmDepleteInflation || pm == bppmRetainInflation;
                    const bool retain = pm == bppmRetainNoInflation || pm == bppmRetainInflation;
                    const TRetirePayoutMethod payoutMethod =
                        inflation ? rpmAmortizeWithInflation : rpmAmortizeNoInflation;
                    aCalcs.SetRetireInflation(inflation ? payout.InflationRate : 0);
                    act.SetPayoutMethod(payoutMethod);
                    // Retaining sets the balance at retirement as the one to end with; depleting
                    // sets zero. The Roth account gets its own balance, br, in the same way.
                    act.SetAmortizeEndingBalance(retain ? Currency(b) : Currency());
                    if (roth)
                    {
                        roth->SetPayoutMethod(payoutMethod);
                        roth->SetAmortizeEndingBalance(retain ? Currency(br) : Currency());
                    }
                    for (int r = 0; r < payout.Rates.Count(); ++r)
                    {
                        act.SetPayoutROR(payout.Rates.Values(r));
                        if (roth)
                            roth->SetPayoutROR(payout.Rates.Values(r));
                        recalculate();
                        aCalcs.ResetRequests();
                        aCalcs.RetireValues().Invalidate();
                        // The returned amount is not used. The call makes the retirement
                        // calculation run with the new rate before the monthly payouts are read.
                        aCalcs.RetireValues().RetireSavingsNeeded();
                        const double p = SecondMonthPayout(act) + (roth ? SecondMonthPayout(*roth) : 0);
                        // Rate r is stored in row r + 1 because of the header. The test skips
                        // rates for which an existing table has no row.
                        if (r + 1 < table->Records().Count())
                            table->Records().Items(r + 1)->Values().Add(p, CellText(p, r == 0));
                    }
                }
            }
        }
        // Clears the increases after the last rate, so neither the next column nor the end of the
        // run is left with them.
        resetIncreases();
    }
}
