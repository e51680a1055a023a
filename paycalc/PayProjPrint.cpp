#include "paycalc/PayProjPrint.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/DateTime.h"
#include "core/types/Exception.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetireSideFund.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/MonthlyMoneyTable.h"
#include "paycalc/PayProjCalc.h"
#include "paycalc/PayProjWaitPool.h"
#include "paycheck/Employer.h"
#include "paycheck/Paycheck.h"
#include "paycheck/dmPayCalc.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/DCRothAccount.h"
#include "plans/accounts/PensionAccount.h"
#include "plans/accounts/SSAccount.h"
#include "plans/model/PensionPlan.h"
#include "platform/report/ReportPipeline.h"
#include "platform/trace/Trace.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <typeinfo>
#include <utility>

namespace {

QString Tr(const char* aText)
{
    return QCoreApplication::translate("TdmPayProjPrint", aText);
}

double Dollars(Currency aValue)
{
    return aValue.ToDouble();
}

double RoundCents(double aValue)
{
    return std::round(aValue * 100) / 100;
}

// The lowest and highest rates of return (percent a year) the projection
// takes: -100 % wipes the account out in a day, and the growth tables are
// not meant for rates of 50 % and more.
constexpr double MinRatePercent = -100;
constexpr double MaxRatePercent = 50;

bool RateOk(double aRate)
{
    return std::isfinite(aRate) && aRate > MinRatePercent && aRate < MaxRatePercent;
}

// Entry aIndex of an account's yearly pre-retirement schedule; null when the
// schedule is shorter.
const TPreRetireBalance* ScheduleEntry(TRetireAccount& aAct, int aIndex)
{
    const TPreRetireBalances& s = aAct.PreRetireValues().AnnualValues();
    return aIndex < s.Count() ? s.Items(aIndex) : nullptr;
}

// The income of one account in a period as the payout tables count it.
Currency PeriodIncome(const TRetireValuesTimePeriod& aPeriod, const TRetireAccount* aAct)
{
    return aPeriod.IncomeByAccount(aAct, {}, {rartTransfer}, rittAfterTax, true);
}

// The plan's fund-type name, else the plan's name.
QString PlanFundName(const TDCAccount* aAct)
{
    if (!aAct || !aAct->DCPlan())
        return QString();
    const TDCPlan& plan = *aAct->DCPlan();
    return plan.FundClass() ? plan.FundClass()->FundName() : plan.PlanName();
}

// The person of a case the projection is made for; null when it is not a
// paycheck projection's person.
TRetirePerson* PersonOf(TRetireCalcs& aCase, TClientSpouse aCS)
{
    return dynamic_cast<TRetirePerson*>(aCS == csSpouse ? aCase.Spouse() : aCase.Client());
}

// The totals of a cost-to-wait row from a case's projection: the
// defined-contribution accounts' balances at retirement and every account's
// average monthly payout. Calculated when out of date.
void CTWTotalsOf(TRetireSavingValues& aValues, double& aBalance, double& aAvgPayout)
{
    aValues.RetireSavingsNeeded();
    const TRetireAccounts& acts = aValues.Accounts();
    const TRetireValuesTimePeriod& averages = aValues.Averages();
    aBalance = 0;
    aAvgPayout = 0;
    for (int i = 0; i < acts.Count(); ++i)
    {
        TRetireAccount* act = acts.Items(i);
        if (auto* roth = dynamic_cast<TDCRothAccount*>(act))
            aBalance += Dollars(roth->RetireBalance());
        else if (auto* dc = dynamic_cast<TDCAccount*>(act))
            aBalance += Dollars(dc->RetireActBalance());
        aAvgPayout += Dollars(PeriodIncome(averages, act));
    }
}

// The contribution-change events a wait moves: those the scenario's
// contributions became on the person's employer accounts.
std::vector<TContribChangeEvent*> WaitEvents(TRetirePerson& aPerson, const TEmployer* aEmployer)
{
    std::vector<TContribChangeEvent*> events;
    auto collect = [&events](TCustomContribConfig& aConfig) {
        for (int k = 0; k < aConfig.Events().Count(); ++k)
            events.push_back(aConfig.Events().Items(k));
    };
    collect(aPerson.DCAct()->CustomContribChanges());
    if (TDCRothAccount* r = TPayProjRules::TSARothAct(aPerson, aEmployer))
        collect(r->CustomContribChanges());
    if (TDCAccount* f = TPayProjRules::Four57Act(aPerson, aEmployer))
        collect(f->CustomContribChanges());
    if (TDCRothAccount* r = TPayProjRules::Four57RothAct(aPerson, aEmployer))
        collect(r->CustomContribChanges());
    return events;
}

template <typename T>
bool SameClass(const T* aA, const T* aB)
{
    if (!aA || !aB)
        return aA == aB;
    return typeid(*aA) == typeid(*aB);
}

// A pension account of the copy of the case's class with a plan of the
// same class as the case's (the person's Assign copied it, a plan made
// afresh for an account the library gives none).
bool SamePensionAccountClass(const TPensionAccount* aCopy, const TPensionAccount* aSource)
{
    if (!SameClass<TRetireAccount>(aCopy, aSource))
        return false;
    return !aSource || SameClass<TPensionPlan>(aCopy->Plan(), aSource->Plan());
}

// Whether every object of aCase that a projection reads is of a class whose
// copy by the case's Assign (and CopyCaseForWaits) is proven the same: the
// persons, the employer's 403(b) and 457 accounts with their Roth parts and
// plans, the savings accounts the lite loader gives, Social Security and
// the side fund, by exact class. A class derived from one of them may hold
// settings those copies leave out, and a plan's scripts are copied without
// their text (CreateClone), so a case holding either is projected on its
// own thread. Known-income and lump-sum accounts are never in the window's
// case; a Social Security scenario is held outside the account.
bool ProvenCopyable(const TRetireCalcs& aCase)
{
    const auto isPlainAccount = [](const TRetireAccount* aAct) {
        if (!aAct)
            return true;
        const std::type_info& kind = typeid(*aAct);
        if (kind == typeid(TDCAccount))
        {
            const TPensionPlan* plan = static_cast<const TDCAccount*>(aAct)->Plan();
            return !plan || (typeid(*plan) == typeid(TDCPlan) && plan->CustomPensionCalcs().ScriptCount() == 0);
        }
        if (kind == typeid(TSocialSecurityAct))
            return static_cast<const TSocialSecurityAct*>(aAct)->StartMethod() != sssmScenario;
        return kind == typeid(TDCRothAccount) || kind == typeid(TSavingsAct) || kind == typeid(TRetireSideFundAct);
    };
    if (aCase.KnownIncomeActs().Count() > 0 || aCase.LumpSumActs().Count() > 0)
        return false;
    for (int k = 0; k < 2; ++k)
    {
        const TRetirePersonBase* base = aCase.Persons(k);
        if (!base || typeid(*base) != typeid(TRetirePerson))
            return false;
        const auto& person = static_cast<const TRetirePerson&>(*base);
        if (person.OnPrepareScripts() || person.OnRecalculated().Assigned())
            return false;
        if (!isPlainAccount(person.PensionAct()) || !isPlainAccount(&person.SocialSecurity()))
            return false;
        for (const TPensionAccount* act : person.PensionAccounts())
            if (!isPlainAccount(act))
                return false;
        const TRetireAccounts& own = person.Accounts();
        for (int i = 0; i < own.Count(); ++i)
            if (!isPlainAccount(own.Items(i)))
                return false;
    }
    const TSavingsActs& savings = aCase.SavingsActs();
    for (int i = 0; i < savings.Count(); ++i)
        if (!isPlainAccount(savings.Items(i)))
            return false;
    return true;
}

// Makes aCopy (made here when there is none or it is of another kind) the
// same projection case as aSource, which is only read: the case's Assign
// copies the persons with their accounts, the manager, the savings accounts
// and the driver's inputs, the persons' plan kinds decided as the case's
// persons decide them. False when an account or plan of the copy is not of
// the case's class: the copy is not that case then.
bool CopyCaseForWaits(const TRetireCalcs& aSource, std::unique_ptr<TRetireCalcs>& aCopy)
{
    if (!aCopy || &aCopy->PersonKind() != &aSource.PersonKind() || aCopy->Advanced() != aSource.Advanced())
        aCopy = std::make_unique<TRetireCalcs>(aSource.Advanced(), &aSource.PersonKind());
    for (int k = 0; k < 2; ++k)
    {
        if (!SameClass<TRetirePersonBase>(aSource.Persons(k), aCopy->Persons(k)))
            return false;
        if (const auto* from = dynamic_cast<const TRetirePerson*>(aSource.Persons(k)))
            static_cast<TRetirePerson*>(aCopy->Persons(k))->SetOnGetPensionPlanType(from->OnGetPensionPlanType());
    }
    aCopy->Assign(aSource);
    for (int k = 0; k < 2; ++k)
    {
        const auto* from = dynamic_cast<const TRetirePerson*>(aSource.Persons(k));
        if (!from)
            continue;
        auto& to = static_cast<TRetirePerson&>(*aCopy->Persons(k));
        if (!SamePensionAccountClass(to.PensionAct(), from->PensionAct()))
            return false;
        const TPensionAccounts& fromActs = from->PensionAccounts();
        const TPensionAccounts& toActs = to.PensionAccounts();
        if (fromActs.Count() != toActs.Count())
            return false;
        for (int i = 0; i < fromActs.Count(); ++i)
            if (!SamePensionAccountClass(toActs[i], fromActs[i]))
                return false;
        if (!SameClass<TRetireAccount>(from->DCAct(), to.DCAct()) ||
            !SameClass<TRetireAccount>(from->DBAct(), to.DBAct()))
            return false;
    }
    return aCopy->SavingsActs().Count() == aSource.SavingsActs().Count() &&
           aCopy->KnownIncomeActs().Count() == aSource.KnownIncomeActs().Count() &&
           aCopy->LumpSumActs().Count() == aSource.LumpSumActs().Count();
}

// The zero-percent illustration on a case: the person's TSA at a 0 % return
// less z's yearly fee, projected, its years into aAccum and aDist and the
// balance at retirement and first payment into z. The account and its plan
// are put back afterwards (out of date), also when the projection fails.
void IllustrateZeroPercent(TRetirePerson& c, TRetireSavingValues& values, TPayProjZeroRORPrompts& z,
                           TPayProjZeroPercentAccumYears& aAccum, TPayProZeroPercentDistYears& aDist)
{
    TDCAccount& a = *c.DCAct();
    // The fee reaches the accumulation through the account's fee source and
    // the payout through the plan's yearly fee.
    TDCPlan* plan = a.DCPlan();
    const double savedFee = plan ? plan->AnnualPercentFee : 0;
    const TFeeFunc savedFeeFunc = a.AnnualFeeAccumFunc();
    const double savedAccumROR = a.AccumROR();
    const double savedPayoutROR = a.OwnPayoutROR();
    {
        // The illustration reads the account's own rows; the case's yearly
        // rows are worked out again with the case put back.
        const TRetireSavingValues::TWholeRetirementScope accountRowsOnly(values);
        const auto restore = qScopeGuard([&] {
            if (plan)
                plan->AnnualPercentFee = savedFee;
            a.SetAnnualFeeAccumFunc(savedFeeFunc);
            a.SetAccumROR(savedAccumROR);
            a.SetPayoutROR(savedPayoutROR);
            a.Invalidate();
            values.Invalidate();
        });
        if (plan)
            plan->AnnualPercentFee = z.AnnualFeePercent;
        const double fee = z.AnnualFeePercent;
        a.SetAnnualFeeAccumFunc([fee](TDateTime) { return fee; });
        a.SetAccumROR(0);
        a.SetPayoutROR(0);
        a.Invalidate();
        values.Invalidate();
        values.RetireSavingsNeeded();

        const TPreRetireBalances& s = a.PreRetireValues().AnnualValues();
        const int firstAge = s.Count() > 0 ? WholeYearsBetween(c.DOB(), s.Items(0)->Date()) : 0;
        for (int k = 0; k < s.Count(); ++k)
        {
            const TPreRetireBalance& e = *s.Items(k);
            aAccum.Add(e.Date(), k + 1, firstAge + k, 0, Dollars(e.EEContrib()), Dollars(e.ERContrib()),
                       z.AnnualFeePercent, Dollars(e.Fee()), Dollars(e.TotalBalance()));
        }
        z.RetireBalance = aAccum.Count() > 0 ? aAccum.Last()->EOYBalance() : 0;

        const TActRetireMonths& months = a.MonthlyValues();
        if (months.Count() > 1)
            z.InitialPaymentValue = Dollars(months.Items(1)->TotalDist());
        double sum = 0;
        int year = 0;
        for (int k = 0; k < months.Count(); ++k)
        {
            const TActRetireMonth& m = *months.Items(k);
            sum += Dollars(m.TotalDist());
            if (k == 0 || m.Month() == 12)
            {
                aDist.Add(m.Date(), year++, WholeYearsBetween(c.DOB(), m.Date()), 0, sum, z.AnnualFeePercent,
                          Dollars(m.Fee()), Dollars(m.Balance()));
                sum = 0;
            }
        }
    }
}

}   // namespace

TdmPayProjPrint::TdmPayProjPrint(TdmPayCalc& aCalcs, TRetireCalcs& aRetireCalcs)
    : TdmPayProjPrint([&aCalcs](TClientSpouse aCS,
                                TPaycheckIllustrationType aType) -> TPaycheck& { return aCalcs.Paycheck(aCS, aType); },
                      aRetireCalcs)
{}

TdmPayProjPrint::TdmPayProjPrint(TPaycheckOf aPaycheckOf, TRetireCalcs& aRetireCalcs)
    : FPaycheckOf(std::move(aPaycheckOf)), FRetireCalcs(aRetireCalcs)
{
    CreatePipelines();
}

TdmPayProjPrint::~TdmPayProjPrint()
{
    // Waits an update that failed left running still use the case.
    if (FWaitsRunning)
        FWaitPool->Wait();
}

TRetirePerson& TdmPayProjPrint::Person() const
{
    auto* person = dynamic_cast<TRetirePerson*>(FCS == csSpouse ? FRetireCalcs.Spouse() : FRetireCalcs.Client());
    if (!person)
        throw Exception(
            Tr("The paycheck projection has no %1 to project.").arg(FCS == csSpouse ? Tr("spouse") : Tr("client")));
    return *person;
}

TPaycheck& TdmPayProjPrint::Paycheck(TPaycheckIllustrationType aType) const
{
    return FPaycheckOf(FCS, aType);
}

QStringList TdmPayProjPrint::CheckInputs()
{
    QStringList errors;
    TRetirePerson& c = Person();
    if (c.DOB() <= 0)
    {
        errors << Tr("The date of birth is missing, so the years until retirement are unknown.");
        return errors;
    }
    // The person's retirement date is never before this month's end, so the
    // entered age and month are checked.
    const TDateTime retire = std::trunc(RetireDateFromAge(c.RetireAgeInt(), c.RetireMonth(), c.DOB()));
    if (retire < Date())
        errors << Tr("The retirement date (%1) is before today: choose a later retirement age.").arg(DateToStr(retire));
    else if (c.RetireLifeExpectMethod() == lemAge &&
             c.RetireLifeExpectAgeData() <= TRetirePersonBase::CalcRetireAge(c.DOB(), retire))
        // The projection counts no years of retirement below 0, so an entered
        // life expectancy before the retirement is checked here.
        errors << Tr("The retirement date (%1) is after the life expectancy (age %2): choose an earlier "
                     "retirement age or a longer life expectancy.")
                      .arg(DateToStr(retire), FormatTrimmedValue(c.RetireLifeExpectAgeData(), 2));
    if (TDCAccount* tsa = c.DCAct())
    {
        const QString range = Tr("%1 is outside the rates the projection takes (above -100% and below 50%).");
        if (!RateOk(tsa->AccumROR()))
            errors << Tr("The accumulation rate of return of ") + range.arg(FormatTrimmedPercent(tsa->AccumROR(), 4));
        if (!RateOk(tsa->PayoutROR()))
            errors << Tr("The distribution rate of return of ") + range.arg(FormatTrimmedPercent(tsa->PayoutROR(), 4));
    }
    return errors;
}

bool TdmPayProjPrint::InputsOk()
{
    FMessages = CheckInputs();
    return FMessages.isEmpty();
}

void TdmPayProjPrint::PreparePrint(TPaycheckIllustrationType aScenario)
{
    TTraceMethod trace(QStringLiteral("PreparePrint"));
    FPropScenario = aScenario;
    UpdateContribDescrips();
    UpdatePaycheckPrompts();
    UpdateProjectionValues(aScenario);
    UpdateProjPrompts();
}

void TdmPayProjPrint::UpdateProjectionValues(TPaycheckIllustrationType aScenario)
{
    if (FOnAssignScenario || aScenario != FPropScenario || !CheckInputs().isEmpty())
    {
        // The owner's callback may put other values into the case around the
        // cost-to-wait baseline, and the tables of another scenario are not
        // those of the case the waits put back: the tables read the case as
        // it comes. The cost of waiting leaves the case to the zero-percent
        // illustration, which projects it again once put back.
        UpdateAccumDistValues();
        CostOfWaiting(aScenario, false);
        UpdateZeroPercent(aScenario);
        return;
    }
    const auto counts = qScopeGuard([this] { UpdateRecordCounts(); });
    FAccumYears.Clear();
    FDistYears.Clear();
    FCTWYears.Clear();
    FCTWRecordIndexes.clear();
    FCTWDescrip.clear();
    TRetirePerson& c = Person();
    TPaycheck& pc = Paycheck(pitCurrent);
    TPaycheck& ps = Paycheck(aScenario);
    TPayProjRules::CheckAccounts(c, ps);

    // The waits and the illustration each put the case back as it came, the
    // scenario's paycheck assigned: one projection of that case afterwards
    // gives the tables, the case on screen and, the case being the baseline
    // without a callback, the cost of waiting's first row.
    // With the waits on the pool's workers the illustration and the case
    // are projected meanwhile. A failed wait came first one after another:
    // the illustration's table, the messages and the case are then put back
    // as they were.
    TPayPrjoCTWYears waits;
    const bool running = ProjectWaits(aScenario, waits, true);
    TPayProjZeroRORPrompts zeroPrompts;
    TPayProjZeroPercentAccumYears zeroAccum;
    TPayProZeroPercentDistYears zeroDist;
    QStringList messages;
    if (running)
    {
        zeroPrompts = FZeroPercentPrompts;
        std::swap(zeroAccum, FZeroPercentAccumYears);
        std::swap(zeroDist, FZeroPercentDistYears);
        messages = FMessages;
    }
    double balance = 0;
    double payout = 0;
    BesideWaits(
        running, waits,
        [&] {
            ZeroPercentValues(aScenario, false);
            UpdateAccumDistValues();
            CTWTotals(balance, payout);
        },
        [&] {
            FZeroPercentPrompts = zeroPrompts;
            std::swap(zeroAccum, FZeroPercentAccumYears);
            std::swap(zeroDist, FZeroPercentDistYears);
            FMessages = messages;
            FAccumYears.Clear();
            FDistYears.Clear();
            InvalidateCase();
        });
    FCTWYears.Add(0, balance, payout);
    for (int i = 0; i < waits.Count(); ++i)
        FCTWYears.Add(waits[i]->YearsToWait(), waits[i]->ActBalance(), waits[i]->AvgPayout());
    FCTWRecordIndexes = CTWReportIndexes(FCTWYears.Count());
    FCTWDescrip = BuildCTWDescrip(pc, ps);
}

void TdmPayProjPrint::UpdateAccumDistValues()
{
    UpdateAccumValues();
    UpdateDistValues();
}

void TdmPayProjPrint::UpdateAccumValues()
{
    const auto counts = qScopeGuard([this] { UpdateRecordCounts(); });
    FAccumYears.Clear();
    if (!InputsOk())
        return;
    TRetirePerson& c = Person();
    TPaycheck& p = Paycheck(FPropScenario);
    const TEmployer* employer = p.Employer();
    TPayProjRules::CheckAccounts(c, p);
    TDCAccount& tsa = *c.DCAct();
    TDCRothAccount* tsaRoth = TPayProjRules::TSARothAct(c, employer);
    TDCAccount* f457 = TPayProjRules::Four57Act(c, employer);
    TDCRothAccount* f457Roth = TPayProjRules::Four57RothAct(c, employer);
    TSavingsActs& savings = FRetireCalcs.SavingsActs();

    // The accounts' schedules are those of the current projection.
    FRetireCalcs.RetireValues().RetireSavingsNeeded();

    TPayProjAccumYear* today = FAccumYears.Add(static_cast<int>(std::trunc(c.CurrentAge())), Date());
    today->TSA().SetValues(0, 0, 0, 0, Dollars(tsa.ActBalance()));
    if (tsaRoth)
        today->TSARoth().SetValues(0, 0, Dollars(tsaRoth->ActBalance()));
    if (f457)
        today->Four57().SetValues(0, 0, 0, 0, Dollars(f457->ActBalance()));
    if (f457Roth)
        today->Four57Roth().SetValues(0, 0, Dollars(f457Roth->ActBalance()));
    double otherBalance = 0;
    for (int i = 0; i < savings.Count(); ++i)
        otherBalance += Dollars(savings.Items(i)->Balance());
    today->Other().SetValues(0, 0, otherBalance);

    // Row 1 is the end of this year: the schedule's first entry, unless the
    // schedule starts with today's balance.
    const TPreRetireBalances& s = tsa.PreRetireValues().AnnualValues();
    const int first = s.Count() > 0 && s.Items(0)->Date() <= Date() ? 1 : 0;
    const int h = WholeYearsBetween(c.DOB(), EncodeDate(YearOf(Date()), 12, 31));
    double accum[5][2] = {};
    auto withER = [&accum](TPayProjAccumWithERAccountInfo& aPart, const TPreRetireBalance* aEntry, int aPool) {
        if (!aEntry)
            return;
        const double ee = Dollars(aEntry->EEContrib());
        const double er = Dollars(aEntry->ERContrib());
        accum[aPool][0] += ee;
        accum[aPool][1] += er;
        aPart.SetValues(ee, er, accum[aPool][0], accum[aPool][1], Dollars(aEntry->TotalBalance()));
    };
    auto eeOnly = [&accum](TPayProjAccumAccountInfo& aPart, double aEE, double aBalance, int aPool) {
        accum[aPool][0] += aEE;
        aPart.SetValues(aEE, accum[aPool][0], aBalance);
    };
    for (int i = first; i < s.Count(); ++i)
    {
        TPayProjAccumYear* row = FAccumYears.Add(h + FAccumYears.Count() - 1, s.Items(i)->Date());
        withER(row->TSA(), s.Items(i), 0);
        if (f457)
            withER(row->Four57(), ScheduleEntry(*f457, i), 1);
        if (tsaRoth)
            if (const TPreRetireBalance* e = ScheduleEntry(*tsaRoth, i))
                eeOnly(row->TSARoth(), Dollars(e->EEContrib()), Dollars(e->TotalBalance()), 2);
        if (f457Roth)
            if (const TPreRetireBalance* e = ScheduleEntry(*f457Roth, i))
                eeOnly(row->Four57Roth(), Dollars(e->EEContrib()), Dollars(e->TotalBalance()), 3);
        double ee = 0;
        double balance = 0;
        for (int k = 0; k < savings.Count(); ++k)
            if (const TPreRetireBalance* e = ScheduleEntry(*savings.Items(k), i))
            {
                ee += Dollars(e->EEContrib());
                balance += Dollars(e->TotalBalance());
            }
        eeOnly(row->Other(), ee, balance, 4);
    }
}

void TdmPayProjPrint::UpdateDistValues()
{
    const auto counts = qScopeGuard([this] { UpdateRecordCounts(); });
    FDistYears.Clear();
    if (!InputsOk())
        return;
    TRetirePerson& c = Person();
    const TEmployer* employer = Paycheck(pitCurrent).Employer();
    TDCAccount* tsa = c.DCAct();
    if (!tsa)
        return;
    TDCRothAccount* tsaRoth = TPayProjRules::TSARothAct(c, employer);
    TDCAccount* f457 = TPayProjRules::Four57Act(c, employer);
    TDCRothAccount* f457Roth = TPayProjRules::Four57RothAct(c, employer);
    const bool hasOther = FRetireCalcs.SavingsActs().Count() > 0;
    TRetireSavingValues& values = FRetireCalcs.RetireValues();

    // Each account's income of a period is asked once: the row's parts and
    // the running total read the same figures, and asking walks the side
    // fund's deposits.
    const TRetireAccount* const acts[] = {tsa, tsaRoth, f457, f457Roth};
    struct TPeriodIncomes
    {
        Currency Act[4];
        Currency Other;
    };
    auto incomesOf = [&](const TRetireValuesTimePeriod& aPeriod) {
        TPeriodIncomes r;
        for (int k = 0; k < 4; ++k)
            if (acts[k])
                r.Act[k] = PeriodIncome(aPeriod, acts[k]);
        if (hasOther)
            r.Other = aPeriod.IncomeByAccountType(ratSavings, {}, {rartTransfer}, rittAfterTax, true);
        return r;
    };
    auto fillParts = [&](TPayProjDistYear& aRow, const TRetireValuesTimePeriod& aPeriod,
                         const TPeriodIncomes& aIncomes) {
        const int months = aPeriod.NumberOfMonths();
        const double factor = months >= 1 && months <= 12 ? months : 1;
        auto part = [&](TPayProjDistActInfo& aPart, int aAct) {
            aPart.SetValues(RoundCents(Dollars(aIncomes.Act[aAct]) / factor),
                            Dollars(aPeriod.BalanceByAccount(acts[aAct])));
        };
        part(aRow.TSA(), 0);
        if (tsaRoth)
            part(aRow.TSARoth(), 1);
        if (f457)
            part(aRow.Four57(), 2);
        if (f457Roth)
            part(aRow.Four57Roth(), 3);
        if (hasOther)
            aRow.Other().SetValues(RoundCents(Dollars(aIncomes.Other) / factor),
                                   Dollars(aPeriod.BalanceByAccountType(ratSavings)));
    };

    TRetireValuesMonthlyMonies& monthly = values.MonthlyValues();
    if (monthly.Count() > 0)
    {
        const TRetireValuesTimePeriod& first = *monthly.Items(0);
        fillParts(*FDistYears.Add(0, static_cast<int>(std::trunc(first.GetAge(FCS))), first.Date(), 0), first,
                  incomesOf(first));
    }
    // What the accounts paid out in a period, counted as their rows count it
    // (income above the need that goes to the side fund included, so that
    // the running total agrees with the monthly distributions shown).
    auto paidOut = [&](const TPeriodIncomes& aIncomes) {
        double total = 0;
        for (int k = 0; k < 4; ++k)
            if (acts[k])
                total += Dollars(aIncomes.Act[k]);
        if (hasOther)
            total += Dollars(aIncomes.Other);
        return total;
    };
    TRetireValuesTimePeriods& annual = values.AnnualValues();
    double accumDist = 0;
    for (int i = 0; i < annual.Count(); ++i)
    {
        const TRetireValuesTimePeriod& period = *annual.Items(i);
        const TPeriodIncomes incomes = incomesOf(period);
        accumDist += paidOut(incomes);
        fillParts(*FDistYears.Add(i + 1, static_cast<int>(std::trunc(period.GetAge(FCS))), period.Date(), accumDist),
                  period, incomes);
    }
}

void TdmPayProjPrint::UpdateZeroPercent(TPaycheckIllustrationType aScenario)
{
    ZeroPercentValues(aScenario, true);
}

void TdmPayProjPrint::ZeroPercentValues(TPaycheckIllustrationType aScenario, bool aProjectCase)
{
    const auto counts = qScopeGuard([this] { UpdateRecordCounts(); });
    FZeroPercentAccumYears.Clear();
    FZeroPercentDistYears.Clear();
    FZeroPercentPrompts = {};
    if (!InputsOk())
        return;
    TRetirePerson& c = Person();
    TPaycheck& p = Paycheck(aScenario);
    TPayProjRules::CheckAccounts(c, p);
    TDCAccount& a = *c.DCAct();
    TRetireSavingValues& values = FRetireCalcs.RetireValues();

    TPayProjZeroRORPrompts& z = FZeroPercentPrompts;
    z.CurrBalance = Dollars(a.ActBalance());
    z.AccumYears = c.YearsUntilRetire();
    z.DepPerYear = p.ActualPayPerYear();
    z.DepValue = Dollars(p.TSADollarCalc());
    z.DepIncrease = a.IncInfo().IncPercent();
    z.AccumROR = 0;
    z.AnnualFeePercent = 2;
    z.YearsInRetire = c.RetireLifeExpectYears();
    z.DistPerYear = 12;
    z.DistROR = 0;
    z.DistPaymentIncrease = FRetireCalcs.RetireInflation();

    if (aProjectCase && FWaitPool && FWaitPool->ThreadCount() > 0 && ProvenCopyable(FRetireCalcs) &&
        ZeroPercentOnWorker())
        return;
    if (aProjectCase && ZeroPercentOnCopy())
        return;
    IllustrateZeroPercent(c, values, z, FZeroPercentAccumYears, FZeroPercentDistYears);
    if (aProjectCase)
        values.RetireSavingsNeeded();
}

void TdmPayProjPrint::CTWTotals(double& aBalance, double& aAvgPayout)
{
    // Calculated when out of date: the baseline is usually the projection
    // already on screen.
    CTWTotalsOf(FRetireCalcs.RetireValues(), aBalance, aAvgPayout);
}

std::vector<int> TdmPayProjPrint::CTWReportIndexes(int aRowCount)
{
    std::vector<int> indexes{0, 1, 2, 4, 6, 10};
    while (!indexes.empty() && indexes.back() >= aRowCount)
        indexes.pop_back();
    if (!indexes.empty())
        indexes.back() = aRowCount - 1;
    return indexes;
}

void TdmPayProjPrint::UpdateCTW(TPaycheckIllustrationType aScenario)
{
    CostOfWaiting(aScenario, true);
}

void TdmPayProjPrint::CostOfWaiting(TPaycheckIllustrationType aScenario, bool aProjectCase)
{
    TTraceMethod trace(QStringLiteral("UpdateCTW"));
    const auto counts = qScopeGuard([this] { UpdateRecordCounts(); });
    FCTWYears.Clear();
    FCTWRecordIndexes.clear();
    FCTWDescrip.clear();
    if (!InputsOk())
        return;
    TRetirePerson& c = Person();
    TPaycheck& pc = Paycheck(pitCurrent);
    TPaycheck& ps = Paycheck(aScenario);
    TPayProjRules::CheckAccounts(c, ps);

    double balance = 0;
    double payout = 0;
    if (aProjectCase && !FOnAssignScenario && aScenario == FPropScenario)
    {
        // The waits put back the case as it came, the scenario's paycheck
        // assigned: the projection that leaves the case current is the
        // baseline's too. A case out of date (a slider step) is projected
        // once afterwards rather than before and after the waits.
        // With the waits on the pool's workers the case is projected
        // meanwhile. Without workers, a case that comes projected keeps its
        // projection: the waits are made on a copy of it.
        TPayPrjoCTWYears waits;
        if (WaitsOnCopy(aScenario, waits))
            CTWTotals(balance, payout);
        else
        {
            const bool running = ProjectWaits(aScenario, waits, true);
            BesideWaits(
                running, waits, [&] { CTWTotals(balance, payout); }, [this] { InvalidateCase(); });
        }
        FCTWYears.Add(0, balance, payout);
        for (int i = 0; i < waits.Count(); ++i)
            FCTWYears.Add(waits[i]->YearsToWait(), waits[i]->ActBalance(), waits[i]->AvgPayout());
    }
    else
    {
        // The owner's callback may put other values into the case around
        // the baseline, and another scenario's waits put back a case that
        // is not the one that came: the baseline reads the case as it comes.
        if (FOnAssignScenario)
            FOnAssignScenario(this, ppsCurrent);
        CTWTotals(balance, payout);
        FCTWYears.Add(0, balance, payout);
        if (FOnAssignScenario)
            FOnAssignScenario(this, ppsSelected);

        ProjectWaits(aScenario, FCTWYears);
        if (aProjectCase)
            FRetireCalcs.RetireValues().RetireSavingsNeeded();
    }

    FCTWRecordIndexes = CTWReportIndexes(FCTWYears.Count());
    FCTWDescrip = BuildCTWDescrip(pc, ps);
}

bool TdmPayProjPrint::ProjectWaits(TPaycheckIllustrationType aScenario, TPayPrjoCTWYears& aRows, bool aLeaveRunning,
                                   TRetireCalcs* aCase)
{
    TRetirePerson& c = aCase ? *PersonOf(*aCase, FCS) : Person();
    TPaycheck& pc = Paycheck(pitCurrent);
    TPaycheck& ps = Paycheck(aScenario);
    TRetireSavingValues& values = aCase ? aCase->RetireValues() : FRetireCalcs.RetireValues();
    double balance = 0;
    double payout = 0;
    const TEmployer* employer = ps.Employer();
    TDCAccount& tsa = *c.DCAct();
    const auto cleanUp = qScopeGuard([&] {
        for (TDCAccount* a : {c.DCAct(), TPayProjRules::Four57Act(c, employer)})
            if (a)
            {
                a->IncInfo().SetMethod(sadimNone);
                a->CustomContribChanges().Clear();
                a->Invalidate();
                a->RothAct().IncInfo().SetMethod(sadimNone);
                a->RothAct().CustomContribChanges().Clear();
                a->RothAct().Invalidate();
            }
        TPayProjRules::AssignPaycheckToClient(aScenario, false, c, ps);
        values.Invalidate();
    });

    TPayProjRules::AssignPaycheckToClient(aScenario, true, c, ps);
    tsa.SetContribMethod(pc.AlwaysMaxTSA() ? radmMaximum : TPayProjRules::ProjectionMethod(pc.TSAContribMethod()));
    tsa.SetContribValue(TPayProjRules::TSAValue(pc));
    if (TDCRothAccount* r = TPayProjRules::TSARothAct(c, employer))
    {
        r->SetContribMethod(TPayProjRules::ProjectionMethod(pc.RothTSAContribMethod()));
        r->SetContribValue(TPayProjRules::TSARothValue(pc));
    }
    if (TDCAccount* f = TPayProjRules::Four57Act(c, employer))
    {
        f->SetContribMethod(TPayProjRules::ProjectionMethod(pc.Four57ContribMethod()));
        f->SetContribValue(TPayProjRules::Four57Value(pc));
    }
    if (TDCRothAccount* r = TPayProjRules::Four57RothAct(c, employer))
    {
        r->SetContribMethod(TPayProjRules::ProjectionMethod(pc.Roth457ContribMethod()));
        r->SetContribValue(TPayProjRules::Four57RothValue(pc));
    }

    const std::vector<TContribChangeEvent*> events = WaitEvents(c, employer);

    const TDateTime today = Date();
    const TDateTime retire = c.RetireDate();
    // The accounts a wait puts out of date, listed as the projection
    // lists them: the case may not have been projected since its accounts
    // last changed.
    TRetireAccounts& acts = values.Accounts();
    values.GetAccounts(acts, true, {});
    // A wait's row reads only the whole retirement's averages and the
    // accounts' balances: its projection leaves the yearly rows out,
    // and the case put back is projected in full.
    const TRetireSavingValues::TWholeRetirementScope averagesOnly(values);
    int waitCount = 0;
    while (waitCount < 10 && IncMonth(today, 6 * (waitCount + 1)) <= retire)
        ++waitCount;
    FWaitsOnWorkers = 0;
    if (!aCase && FWaitPool && FWaitPool->ThreadCount() > 0 && waitCount > 0 && ProvenCopyable(FRetireCalcs) &&
        StartWaitsSideBySide(waitCount, employer, events.size()))
    {
        if (aLeaveRunning)
            return true;
        FinishWaits(aRows);
        return false;
    }
    for (int i = 1; i <= waitCount; ++i)
    {
        for (TContribChangeEvent* e : events)
            e->SetYears(e->Tag() + 0.5 * i);
        for (int k = 0; k < acts.Count(); ++k)
            acts.Items(k)->Invalidate();
        values.Invalidate();
        CTWTotalsOf(values, balance, payout);
        aRows.Add(0.5 * i, balance, payout);
    }
    return false;
}

// What the waits on the workers share: the case they copy (only read until
// every worker has its copy), the next wait to take and the rows.
struct TdmPayProjPrint::TWaitsOnWorkers
{
    struct TRow
    {
        double Balance = 0;
        double Payout = 0;
        std::exception_ptr Error;
    };

    TWaitsOnWorkers(const TRetireCalcs& aCase, TClientSpouse aCS, const TEmployer* aEmployer, int aWaitCount,
                    std::size_t aEventCount, int aWorkers)
        : Case(aCase), CS(aCS), Employer(aEmployer), WaitCount(aWaitCount), EventCount(aEventCount),
          Rows(aWaitCount + 1), FirstFailed(aWaitCount + 1), CopiesLeft(aWorkers)
    {}

    void Work(TPayProjWaitPool::TWorker& aWorker);

    const TRetireCalcs& Case;
    const TClientSpouse CS;
    const TEmployer* const Employer;
    const int WaitCount;
    const std::size_t EventCount;
    std::vector<TRow> Rows;
    std::atomic<int> Next{1};
    // The first wait that failed: the rows stop there, so the waits after
    // it are not needed.
    std::atomic<int> FirstFailed;
    std::atomic<bool> Inexact{false};
    // One copy at a time reads the case and the plan library.
    std::mutex Copying;
    std::condition_variable Copied;
    int CopiesLeft;
    TPayProjWaitPool::TTask Task;
};

void TdmPayProjPrint::TWaitsOnWorkers::Work(TPayProjWaitPool::TWorker& aWorker)
{
    std::vector<TContribChangeEvent*> events;
    TRetireSavingValues* values = nullptr;
    {
        const std::lock_guard<std::mutex> guard(Copying);
        const auto copied = qScopeGuard([this] {
            if (--CopiesLeft == 0)
                Copied.notify_all();
        });
        if (Inexact)
            return;
        try
        {
            if (CopyCaseForWaits(Case, aWorker.Case))
            {
                auto* person =
                    dynamic_cast<TRetirePerson*>(CS == csSpouse ? aWorker.Case->Spouse() : aWorker.Case->Client());
                if (person && person->DCAct())
                {
                    events = WaitEvents(*person, Employer);
                    values = &aWorker.Case->RetireValues();
                    values->GetAccounts(values->Accounts(), true, {});
                }
            }
        }
        catch (...)
        {
            // A case that cannot be copied is left to the caller, who
            // projects the waits on the case itself.
            values = nullptr;
        }
        if (!values || events.size() != EventCount)
        {
            Inexact = true;
            return;
        }
    }
    TRetireAccounts& acts = values->Accounts();
    const TRetireSavingValues::TWholeRetirementScope averagesOnly(*values);
    for (;;)
    {
        const int i = Next.fetch_add(1);
        if (i > WaitCount || i > FirstFailed || Inexact)
            break;
        try
        {
            for (TContribChangeEvent* e : events)
                e->SetYears(e->Tag() + 0.5 * i);
            for (int k = 0; k < acts.Count(); ++k)
                acts.Items(k)->Invalidate();
            values->Invalidate();
            CTWTotalsOf(*values, Rows[i].Balance, Rows[i].Payout);
        }
        catch (...)
        {
            Rows[i].Error = std::current_exception();
            int failed = FirstFailed;
            while (i < failed && !FirstFailed.compare_exchange_weak(failed, i))
            {}
        }
    }
}

bool TdmPayProjPrint::StartWaitsSideBySide(int aWaitCount, const TEmployer* aEmployer, std::size_t aEventCount)
{
    // Waits an update that failed left running are not waited for again.
    if (FWaitsRunning)
    {
        FWaitPool->Wait();
        FWaitsRunning.reset();
    }
    FWaitsRunning = std::make_unique<TWaitsOnWorkers>(FRetireCalcs, FCS, aEmployer, aWaitCount, aEventCount,
                                                      FWaitPool->ThreadCount());
    TWaitsOnWorkers& waits = *FWaitsRunning;
    waits.Task = [&waits](TPayProjWaitPool::TWorker& aWorker) { waits.Work(aWorker); };
    FWaitPool->Start(waits.Task);
    // The case is the workers' until each has its copy.
    {
        std::unique_lock<std::mutex> guard(waits.Copying);
        waits.Copied.wait(guard, [&] { return waits.CopiesLeft == 0; });
    }
    if (!waits.Inexact)
        return true;
    const auto drop = qScopeGuard([this] { FWaitsRunning.reset(); });
    FWaitPool->Finish();
    return false;
}

void TdmPayProjPrint::FinishWaits(TPayPrjoCTWYears& aRows)
{
    if (!FWaitsRunning)
        return;
    const auto drop = qScopeGuard([this] { FWaitsRunning.reset(); });
    FWaitPool->Finish();
    const TWaitsOnWorkers& waits = *FWaitsRunning;
    FWaitsOnWorkers = waits.WaitCount;
    // The rows up to the first wait that failed, then its failure: what the
    // waits one after another leave.
    for (int i = 1; i <= waits.WaitCount; ++i)
    {
        if (waits.Rows[i].Error)
            std::rethrow_exception(waits.Rows[i].Error);
        aRows.Add(0.5 * i, waits.Rows[i].Balance, waits.Rows[i].Payout);
    }
}

void TdmPayProjPrint::BesideWaits(bool aRunning, TPayPrjoCTWYears& aRows, const std::function<void()>& aWork,
                                  const std::function<void()>& aUndo)
{
    if (!aRunning)
    {
        aWork();
        return;
    }
    // aWork's failure waits for the waits' rows: one after another, a failed
    // wait would have come first.
    std::exception_ptr workFailure;
    try
    {
        aWork();
    }
    catch (...)
    {
        workFailure = std::current_exception();
    }
    {
        auto undo = qScopeGuard([&] { aUndo(); });
        FinishWaits(aRows);
        undo.dismiss();
    }
    if (workFailure)
        std::rethrow_exception(workFailure);
}

bool TdmPayProjPrint::ZeroPercentOnWorker()
{
    if (FWaitsRunning)
    {
        FWaitPool->Wait();
        FWaitsRunning.reset();
    }
    struct TIllustration
    {
        std::mutex Copying;
        std::condition_variable Copied;
        bool CopyDone = false;
        bool Inexact = false;
        std::atomic<bool> Taken{false};
        TPayProjZeroRORPrompts Prompts;
        TPayProjZeroPercentAccumYears Accum;
        TPayProZeroPercentDistYears Dist;
        std::exception_ptr Failure;
    } illustration;
    illustration.Prompts = FZeroPercentPrompts;
    const TClientSpouse cs = FCS;
    // One worker makes the illustration; the others have nothing to do.
    const TPayProjWaitPool::TTask task = [this, cs, &illustration](TPayProjWaitPool::TWorker& aWorker) {
        if (illustration.Taken.exchange(true))
            return;
        TRetirePerson* person = nullptr;
        {
            const std::lock_guard<std::mutex> guard(illustration.Copying);
            const auto copied = qScopeGuard([&] {
                illustration.CopyDone = true;
                illustration.Copied.notify_all();
            });
            try
            {
                if (CopyCaseForWaits(FRetireCalcs, aWorker.Case))
                    person =
                        dynamic_cast<TRetirePerson*>(cs == csSpouse ? aWorker.Case->Spouse() : aWorker.Case->Client());
            }
            catch (...)
            {
                person = nullptr;
            }
            if (!person || !person->DCAct())
            {
                illustration.Inexact = true;
                return;
            }
        }
        try
        {
            IllustrateZeroPercent(*person, aWorker.Case->RetireValues(), illustration.Prompts, illustration.Accum,
                                  illustration.Dist);
        }
        catch (...)
        {
            illustration.Failure = std::current_exception();
        }
    };
    FWaitPool->Start(task);
    // The case is the worker's until it has its copy.
    {
        std::unique_lock<std::mutex> guard(illustration.Copying);
        illustration.Copied.wait(guard, [&] { return illustration.CopyDone; });
    }
    if (illustration.Inexact)
    {
        FWaitPool->Finish();
        return false;
    }
    // One after another the case is put back and projected after the
    // illustration: here it is never changed and is projected meanwhile.
    std::exception_ptr caseFailure;
    try
    {
        FRetireCalcs.RetireValues().RetireSavingsNeeded();
    }
    catch (...)
    {
        caseFailure = std::current_exception();
    }
    FWaitPool->Finish();
    if (illustration.Failure)
    {
        // As the illustration's projection leaves the case when it fails:
        // the account put back out of date, the case not projected again.
        Person().DCAct()->Invalidate();
        FRetireCalcs.RetireValues().Invalidate();
        std::rethrow_exception(illustration.Failure);
    }
    FZeroPercentPrompts = illustration.Prompts;
    std::swap(FZeroPercentAccumYears, illustration.Accum);
    std::swap(FZeroPercentDistYears, illustration.Dist);
    if (caseFailure)
        std::rethrow_exception(caseFailure);
    return true;
}

TRetireCalcs* TdmPayProjPrint::CaseCopyForThisThread()
{
    // With workers the copies are theirs; a case the update must project
    // again anyway saves nothing on a copy. The classes are checked first:
    // asking whether the case is out of date works out some accounts the
    // copy could not stand for.
    if ((FWaitPool && FWaitPool->ThreadCount() > 0) || !ProvenCopyable(FRetireCalcs) ||
        FRetireCalcs.RetireValues().GetDirty())
        return nullptr;
    bool same = false;
    try
    {
        same = CopyCaseForWaits(FRetireCalcs, FCaseCopy) && PersonOf(*FCaseCopy, FCS) &&
               PersonOf(*FCaseCopy, FCS)->DCAct();
    }
    catch (...)
    {
        same = false;
    }
    if (!same)
    {
        // A copy left half made is not assigned over again.
        FCaseCopy.reset();
        return nullptr;
    }
    return FCaseCopy.get();
}

bool TdmPayProjPrint::ZeroPercentOnCopy()
{
    TRetireCalcs* copy = CaseCopyForThisThread();
    if (!copy)
        return false;
    TPayProjZeroRORPrompts prompts = FZeroPercentPrompts;
    TPayProjZeroPercentAccumYears accum;
    TPayProZeroPercentDistYears dist;
    try
    {
        IllustrateZeroPercent(*PersonOf(*copy, FCS), copy->RetireValues(), prompts, accum, dist);
    }
    catch (...)
    {
        // As the illustration's projection leaves the case when it fails:
        // the account put back out of date, the case not projected again.
        FCaseCopy.reset();
        Person().DCAct()->Invalidate();
        FRetireCalcs.RetireValues().Invalidate();
        throw;
    }
    FZeroPercentPrompts = prompts;
    std::swap(FZeroPercentAccumYears, accum);
    std::swap(FZeroPercentDistYears, dist);
    // Current already: asked as one after another asks it.
    FRetireCalcs.RetireValues().RetireSavingsNeeded();
    return true;
}

bool TdmPayProjPrint::WaitsOnCopy(TPaycheckIllustrationType aScenario, TPayPrjoCTWYears& aRows)
{
    TRetireCalcs* copy = CaseCopyForThisThread();
    if (!copy)
        return false;
    try
    {
        ProjectWaits(aScenario, aRows, false, copy);
    }
    catch (...)
    {
        // As a failed wait leaves the case: put back, out of date.
        FCaseCopy.reset();
        InvalidateCase();
        throw;
    }
    return true;
}

void TdmPayProjPrint::InvalidateCase()
{
    TRetireSavingValues& values = FRetireCalcs.RetireValues();
    TRetireAccounts& acts = values.Accounts();
    for (int k = 0; k < acts.Count(); ++k)
        acts.Items(k)->Invalidate();
    values.Invalidate();
}

QString TdmPayProjPrint::BuildCTWDescrip(TPaycheck& aCurrent, TPaycheck& aSelected)
{
    TRetirePerson& c = Person();
    const TEmployer* employer = aSelected.Employer();
    TDCAccount* tsa = c.DCAct();
    TDCAccount* f457 = TPayProjRules::Four57Act(c, employer);
    struct TItem
    {
        bool Present;
        TEEContribMethod Method;
        double Current;
        double Selected;
        QString Name;
        QString Roth;
    };
    const QString tsaName = PlanFundName(tsa);
    const QString f457Name = PlanFundName(f457);
    const QString roth = Tr("Roth ");
    const TItem items[] = {
        {true, aCurrent.TSAContribMethod(), TPayProjRules::TSAValue(aCurrent), TPayProjRules::TSAValue(aSelected),
         tsaName, QString()},
        {TPayProjRules::TSARothAct(c, employer) != nullptr, aCurrent.RothTSAContribMethod(),
         TPayProjRules::TSARothValue(aCurrent), TPayProjRules::TSARothValue(aSelected), tsaName, roth},
        {f457 != nullptr, aCurrent.Four57ContribMethod(), TPayProjRules::Four57Value(aCurrent),
         TPayProjRules::Four57Value(aSelected), f457Name, QString()},
        {TPayProjRules::Four57RothAct(c, employer) != nullptr, aCurrent.Roth457ContribMethod(),
         TPayProjRules::Four57RothValue(aCurrent), TPayProjRules::Four57RothValue(aSelected), f457Name, roth},
    };
    QStringList changes;
    for (const TItem& item : items)
    {
        if (!item.Present || std::abs(item.Current - item.Selected) <= 0.0001)
            continue;
        auto text = [&item](double aValue) {
            return item.Method == ecmPercent ? FormatTrimmedPercent(aValue, 4) : FormatTrimmedDollar(aValue);
        };
        changes
            << Tr("%1 to %2 for the %3 %4account").arg(text(item.Current), text(item.Selected), item.Name, item.Roth);
    }
    if (changes.isEmpty())
        return Tr("There are not changes to the retirement accounts and therefore no cost to wait is illustrated "
                  "below.");
    QString joined = changes.first();
    for (int i = 1; i < changes.count(); ++i)
        joined += (i == changes.count() - 1 ? QStringLiteral(", and ") : QStringLiteral(", ")) + changes[i];
    return Tr("If the account is to earn %1 until retirement, what will hypothetically occur if the decision is "
              "made to wait before changing the client's contributions from %2? Two questions may be asked: (1) "
              "What effect will waiting  have on the retirement account value at retirement?; and (2) What effect "
              "will waiting have on the income during retirement? \"Cost of Waiting\" reflects the cost of waiting "
              "before changing from their current retirement contributions to the illustrated contributions.")
        .arg(FormatTrimmedPercent(tsa ? tsa->AccumROR() : 0, 4), joined);
}
