#include "plans/accounts/DBAccount.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Clock.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "core/types/FormatPictures.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/rules/EmploymentHistory.h"
#include "engine/rules/RetireActMsgs.h"
#include "plans/CustomPensionCalc.h"
#include "plans/accounts/DBActISSCrediting.h"
#include "plans/accounts/DBCashAccount.h"
#include "plans/accounts/DBCOLAConfig.h"
#include "plans/accounts/DBCreditingRules.h"
#include "plans/accounts/PensionMonthlyValues.h"
#include "plans/accounts/QualifiedHistory.h"
#include "plans/model/AccountTypes.h"
#include "plans/model/DBCOLA.h"
#include "plans/model/DBCrediting.h"
#include "plans/model/DBPlanOptions.h"
#include "plans/model/DBRetireRules.h"
#include "plans/model/PensionPlan.h"
#include "platform/trace/Trace.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

const char* const STR_DB_INCOME_DELAYED_DATE = "The monthly income from %s begins in %s.";

namespace {

// The spouse's date of birth as the person knows it; 0 when not valid.
TDateTime SpouseDOBOf(TRetirePersonBase& aPerson)
{
    if (aPerson.HasSpouse() && aPerson.Spouse())
        return aPerson.Spouse()->DOB();
    return aPerson.SpousesDOBValid() ? aPerson.SpousesDOB() : 0;
}

double AgeAt(TDateTime aDate, TDateTime aDOB)
{
    return Years360Between(aDate, aDOB);
}

}   // namespace

// ------------------------------------------------------------- creation

TDBAccount::TDBAccount(TRetireActMgr* aActMgr, TRetirePersonBase* aPerson) : TPensionAccount(aActMgr, aPerson)
{
    const TNotifyEvent onChange(
        this, [this](void* aSender) { PartChanged(aSender); }, "TDBAccount::PartChanged");
    FQualifiedHistory = std::make_unique<THoldQualifiedHistoryItems>();
    FOptions = std::make_unique<TDBActBaseOptions>(this);
    FEarlyRetire = NewEarlyRetire();
    FSSIL = std::make_unique<TDBActISSCrediting>(this);
    FCashActs = std::make_unique<TDBCashAccounts>(aActMgr, this);
    FCashAct.reset(CreateCashAccount());
    FCOLA = std::make_unique<TDBCOLAConfig>(this, [this](TDBCOLAConfig* aSender) { PartChanged(aSender); });
    FReductionPrompt = std::make_unique<TDBReduceAccount>(this);
    FDeferredRetire = std::make_unique<TDBActDeferredRetire>(this, onChange);
    FSSOffsetLivingStatusSet = TRetireLivingStatusSet{rlsBothAlive, rlsClientAlone};
}

TDBAccount::~TDBAccount() = default;

void TDBAccount::ReplaceEarlyRetire(std::unique_ptr<TDBEarlyRetire> aValue)
{
    if (aValue)
        FEarlyRetire = std::move(aValue);
}

TDBCashAccount* TDBAccount::CreateCashAccount()
{
    auto* act = new TDBCashAccount(ActMgr(), Person(), 0, rpmAsNeeded, sdsmAtRetirement, 0);
    act->SetDBAct(this);
    return act;
}

void TDBAccount::PartChanged(void* aSender)
{
    Changed();
}

void TDBAccount::SetPlan(std::unique_ptr<TPensionPlan> aPlan)
{
    if (aPlan.get() == Plan())
    {
        aPlan.release();
        return;
    }
    // The options point into the plan's own options: drop them before the
    // old plan goes and make them anew on the new one.
    FOptions->Clear();
    FPrimaryOption = nullptr;
    FDBPlan = dynamic_cast<TDBPlan*>(aPlan.get());
    FCrediting = nullptr;
    TPensionAccount::SetPlan(std::move(aPlan));
    RebuildOptions();
}

void TDBAccount::Initialize()
{
    TPensionAccount::Initialize();
    RebuildOptions();
}

void TDBAccount::RebuildOptions()
{
    FOptions->Clear();
    FPrimaryOption = nullptr;
    if (!FDBPlan)
        return;
    const TNotifyEvent onChange(
        this, [this](void* aSender) { PartChanged(aSender); }, "TDBAccount::PartChanged");
    auto* primary = new TDBActPrimaryOption(this, onChange, &FDBPlan->PrimaryOption());
    FOptions->Add(primary);
    FPrimaryOption = primary;
    for (int i = 0; i < FDBPlan->Options().Count(); ++i)
        FOptions->Add(new TDBActOption(this, onChange, FDBPlan->Options().Items(i)));
}

void TDBAccount::Assign(const TRetireAccount& aSource)
{
    if (&aSource == this)
        return;
    TPensionAccount::Assign(aSource);
    const auto* source = dynamic_cast<const TDBAccount*>(&aSource);
    if (!source)
        return;
    FCalcFAS = source->FCalcFAS;
    FPrePenaltyValue = source->FPrePenaltyValue;
    FPrePenaltyComputed = source->FPrePenaltyComputed;
    FCreditingComputed = source->FCreditingComputed;
    FMaxPercentCreditingUsed = source->FMaxPercentCreditingUsed;
    FFASExact = source->FFASExact;
    FFASSimple = source->FFASSimple;
    FFASManual = source->FFASManual;
    FFASMethod = source->FFASMethod;
    FLastLivingStatus = source->FLastLivingStatus;
    FCurrMonthlyValue = source->FCurrMonthlyValue;
    FBaseMonthlyValue = source->FBaseMonthlyValue;
    FCOLAMonth = source->FCOLAMonth;
    FFirstFullCOLADate = source->FFirstFullCOLADate;
    FCOLAQualified = source->FCOLAQualified;
    FRetireInflationRate = source->FRetireInflationRate;
    FCOLAYearOffset = source->FCOLAYearOffset;
    FActiveOptionIdx = source->FActiveOptionIdx;
    FAddFunds = source->FAddFunds;
    FAddCreditingYOS = source->FAddCreditingYOS;
    FAddQualifyingYOS = source->FAddQualifyingYOS;
    FCOLAStartDate = source->FCOLAStartDate;
    FAlwaysConsiderSpouseAlive = source->FAlwaysConsiderSpouseAlive;
    FSSIL->Assign(*source->FSSIL);
    FCOLA->Assign(*source->FCOLA);
    FSSOffsetValue = source->FSSOffsetValue;
    FSSOffsetAge = source->FSSOffsetAge;
    FHasSSOffset = source->FHasSSOffset;
    FSSOffsetLivingStatusSet = source->FSSOffsetLivingStatusSet;
    FReductionPrompt->Assign(*source->FReductionPrompt);
    FAnnualCrediting = source->FAnnualCrediting;
    FUseAnnualCrediting = source->FUseAnnualCrediting;
    FDivorceReduceMethod = source->FDivorceReduceMethod;
    FDivorceReducePercent = source->FDivorceReducePercent;
    FDivorceFraction = source->FDivorceFraction;
    FDivorceReduceDollar = source->FDivorceReduceDollar;
    FDivorceMaritalYears = source->FDivorceMaritalYears;
    FDeferredRetire->Assign(*source->FDeferredRetire);
    FSurvivorBenefitClientAge = source->FSurvivorBenefitClientAge;
    FSurvivorBenefitSpouseAge = source->FSurvivorBenefitSpouseAge;
    FSurvivorBenefitElectionDate = source->FSurvivorBenefitElectionDate;
    FScriptDelayedStartDate = source->FScriptDelayedStartDate;
    FPensionAdjAge = source->FPensionAdjAge;
    FPensionAdjValue = source->FPensionAdjValue;
    FHasPensionAdj = source->FHasPensionAdj;
    FMinMonthlyValue = source->FMinMonthlyValue;
    FRetireEndDate = source->FRetireEndDate;
    FReducingCashActSearch = source->FReducingCashActSearch;
    if (FCashAct && source->FCashAct)
        FCashAct->Assign(*source->FCashAct);
    FCashActs->Assign(*source->FCashActs);
    FCreditingNote = source->FCreditingNote;
    FLastRequestDate = source->FLastRequestDate;
    FEarlyRetire->Assign(*source->FEarlyRetire);
    FCreditingValue = source->FCreditingValue;
    FFinalYearCrediting = source->FFinalYearCrediting;
    FAverageCrediting = source->FAverageCrediting;
    if (FPrimaryOption && source->FPrimaryOption)
        FPrimaryOption->Assign(*source->FPrimaryOption);
}

// ---------------------------------------------------------- calculation

void TDBAccount::EnsureCalculated() const
{
    auto* self = const_cast<TDBAccount*>(this);
    if (self->Dirty() && !Calculating())
        self->Calculate();
}

const TDBCrediting* TDBAccount::ActiveCreditingMethod() const
{
    EnsureCalculated();
    return FCrediting;
}

void TDBAccount::BeginCalculate()
{
    FCrediting = FDBPlan && Person() ? FDBPlan->Crediting().GetCreditingMethodForDOEDate(Person()->DOE()) : nullptr;
    TPensionAccount::BeginCalculate();
    FCOLAStartDate = 0;
    FScriptDelayedStartDate = -1;
    FSSOffsetValue = Currency();
    FSSOffsetAge = 62;
    FMinMonthlyValue = Currency();
    FPensionAdjAge = 0;
    FPensionAdjValue = Currency();
    FRetireEndDate = ActMgr() ? ActMgr()->RetireEndDate() : 0;
    FEarlyRetire->BeforeCalc();
}

void TDBAccount::Calculate()
{
    if (!FDBPlan)
    {
        // No plan chosen yet: the account pays nothing.
        TCalcGuard guard(*this);
        TRetireAccount::Calculate();
        FActiveOptionIdx = -1;
        FCurrMonthlyValue = Currency();
        FBaseMonthlyValue = Currency();
        CalculateDone();
        return;
    }
    QElapsedTimer timer;
    if (TracingOn)
        timer.start();
    {
        TCalcGuard guard(*this);
        BeginCalculate();
        TRetireAccount::Calculate();
        FCreditingNote.clear();
        FInflationCalc = nullptr;
        if (TCustomPensionCalcMgr* scripts = PlanScripts())
            FInflationCalc = dynamic_cast<TCustomPensionInflationCalc*>(scripts->ByType(cpcOverrideInflation, true));
        FDeferredRetire->CalcDates();
        FSurvivorBenefitElectionDate = SurvivorBenefitElectionDate();
        FSurvivorBenefitClientAge = SurvivorBenefitClientAge();
        FSurvivorBenefitSpouseAge = SurvivorBenefitSpouseAge();
        if (FCashAct)
            FCashAct->Invalidate();
        FReductionPrompt->Reset();
        FSSOffsetLivingStatusSet = TRetireLivingStatusSet{rlsBothAlive, rlsClientAlone};
        RunPlanScript(cpcBeforeCalculateValue);
        CalcFASStep();
        CalcCrediting(0);
        CalcPrePenaltyValue();
        FEarlyRetire->Calculate(RetirePenaltyAge(), QualifyingYOS());
        CalcPrimaryOptionValue();
        DoAfterCalculateValue();
        CalcAltOptions();
        if (!ValidOptionIdx(FActiveOptionIdx))
            FActiveOptionIdx = DefaultOptionIdx();
        PrepareCOLA();
        FHasSSOffset = std::abs(FSSOffsetValue.ToDouble()) > 0.00999999999;
        FHasPensionAdj = std::abs(FPensionAdjValue.ToDouble()) > 0.00999999999;
        FLastLivingStatus = rlsBothAlive;
        TDBActBaseOption* active = ActiveOption();
        FCurrMonthlyValue = active ? active->MonthlyValue() : Currency();
        FBaseMonthlyValue = FCurrMonthlyValue;
        FLastRequestDate = -1;
        TDateTime start = DelayedStartDate();
        if (Person() && Person()->RetireDate() < start)
            start = LastDayOfMonthDate(IncMonth(start, -1));
        SetDistStartDate(start);
        CalcDependentAccounts();
        FindReducingCashAct();
    }
    CalculateDone();
    CalcSeparationMonthlyValue();
    UpdateNotations();
    if (TracingOn)
        TraceCalcTimer(u"TDBAccount.Calculate [%1:%2]"_s.arg(PlanDisplayName(false)).arg(PlanID()), timer.elapsed());
}

void TDBAccount::DoAfterCalculateValue()
{
    RunPlanScript(cpcAfterCalculateValue);
}

void TDBAccount::FindReducingCashAct()
{
    FReducingCashAct = nullptr;
    if (!FReducingCashActSearch)
        return;
    std::vector<TDBCashAccount*> acts;
    GetCashActs(acts);
    TDBCashAccount* found = nullptr;
    for (TDBCashAccount* act : acts)
    {
        if (!act->GetActHasDist() || !act->ReduceBalanceWithDist())
            continue;
        if (found)
            throw Exception(
                u"Unable to handle more than one cash account that reduces the balance due to DB plan reduction."_s);
        found = act;
    }
    FReducingCashAct = found;
}

void TDBAccount::GetCashActs(std::vector<TDBCashAccount*>& aActs) const
{
    aActs.clear();
    if (FCashAct && FCashAct->GetActive())
        aActs.push_back(FCashAct.get());
    if (FCashActs)
        for (TDBCashAccount* act : *FCashActs)
            if (act->GetActive())
                aActs.push_back(act);
}

bool TDBAccount::SeparationRuleApplies() const
{
    if (!FDBPlan || FDeferredRetire->Data().Election() != dbdreSeparateBefore)
        return false;
    const TDBPlanDeferredRetire& rule = FDBPlan->DeferredRetire();
    return rule.CalcsOccur == dbdrcoSeparationOfService || rule.Allowed();
}

void TDBAccount::CalcSeparationMonthlyValue()
{
    FSeparationMonthlyValue = Currency();
    if (!SeparationRuleApplies() || !Person())
        return;
    const TDateTime start = BenefitStartDate();
    const TDateTime retire = Person()->RetireDate();
    if (retire < start)
        return;
    FSeparationRun = true;
    struct TReset
    {
        bool& Flag;
        ~TReset() { Flag = false; }
    } reset{FSeparationRun};
    const TDateTime valueDate = LastDayOfMonthDate(IncMonth(start, 1));
    for (TDateTime date = LastDayOfMonthDate(start); date <= retire; date = LastDayOfMonthDate(IncMonth(date, 1)))
    {
        TRetirePersonMonth month;
        Person()->InitPersonMonth(month, date, LastDayOfMonthDate(IncMonth(date, -1)));
        double taxable = 1;
        const Currency granted = RequestFunds(month, taxable);
        if (date == valueDate)
            FSeparationMonthlyValue = granted;
    }
}

void TDBAccount::ResetRequests()
{
    TRetireAccount::ResetRequests();
    FOptions->ResetRequests();
}

Currency TDBAccount::ReRequestFunds(TRetireAccountRequestType, TDateTime, Currency, double, Currency& aBalance,
                                    TRetireUpdatedBalances*)
{
    aBalance = Currency();
    return Currency();
}

void TDBAccount::Invalidate()
{
    TRetireAccount::Invalidate();
    if (FCashAct)
        FCashAct->Invalidate();
    if (FCashActs)
        for (TDBCashAccount* act : *FCashActs)
            act->Invalidate();
}

TActRetireMonths* TDBAccount::GetMonthlyValues()
{
    TDBActBaseOption* option = ActiveOption();
    return option ? &option->MonthlyValues() : TRetireAccount::GetMonthlyValues();
}

// --------------------------------------------------------- host answers

bool TDBAccount::RetireAllowed() const
{
    EnsureCalculated();
    return FEarlyRetire->RetireAllowed();
}

void TDBAccount::AddMessage(TRetireMsgType aType, const QString& aText)
{
    Errors().Add(aType, GetName(), aText);
}

void TDBAccount::ScriptErrorHandler(const QString& aErrorMsg, bool& aShowError)
{
    TPensionAccount::ScriptErrorHandler(nullptr, aErrorMsg, aShowError);
}

bool TDBAccount::GetRunningScript() const
{
    return TPensionAccount::GetRunningScript() || FOptions->RunningScript();
}

QString TDBAccount::GetAltActName()
{
    return (FDBPlan ? FDBPlan->PlanShortName() : QString()) + GetPersonSuffix();
}

bool TDBAccount::GetAllowDateYOSMethod()
{
    if (!FDBPlan || !Person())
        return false;
    const TDBCrediting* crediting = FDBPlan->Crediting().GetCreditingMethodForDOEDate(Person()->DOE());
    if (!crediting)
        return false;
    switch (crediting->CreditingMethod)
    {
    case dbcmAge:
    case dbcmYOSAccum:
    case dbcmYOSFlat:
    case dbcmISS:
    case dbcmAgePlusYOSMultiply:
    case dbcmAgeGrid:
    case dbcmDOEMult: return FDBPlan->Crediting().ScriptAllowsDateYOSMethod;
    default: return false;
    }
}

bool TDBAccount::GetHasYOSAdjustment()
{
    if (FDBPlan && !FDBPlan->IsFederalPlan() && FAddCreditingYOS > 0)
        return true;
    if (FAddQualifyingYOS > 0)
        return true;
    return std::abs(QualifyingYOS() - CreditingYOS()) > 0.0001;
}

QString TDBAccount::RetireCOLADescrip()
{
    return FDBPlan ? FDBPlan->COLA().Descrip() : QString();
}

bool TDBAccount::HasCOLA()
{
    if (!FDBPlan)
        return false;
    const TDBCOLA& cola = FDBPlan->COLA();
    if (cola.AllowOverride && FCOLA->OverrideCOLA())
    {
        switch (FCOLA->Method())
        {
        case dbccmInflation: return Person() && Person()->RetireCOLA() > 0;
        case dbccmFixedRateCompound:
        case dbccmFixedRateSimple: return FCOLA->FixedRate() > 0;
        default: return false;
        }
    }
    if (PlanScripts() && PlanScripts()->Active(cpcOverrideInflation))
        return cola.ScriptHasCOLA;
    return cola.Method != comUndefined;
}

// ------------------------------------------------------- dates and ages

namespace {
TDBDeferredRetireElection ElectionOf(const TDBActDeferredRetire& aDeferred)
{
    return aDeferred.Data().Election();
}
}   // namespace

TDateTime TDBAccount::DelayedStartDate()
{
    TDateTime date = Person() ? Person()->RetireDate() : 0;
    date = std::max(date, FScriptDelayedStartDate);
    if (ElectionOf(*FDeferredRetire) == dbdreDelayBenefits)
        date = std::max(date, FDeferredRetire->DelayDate());
    return date;
}

TDateTime TDBAccount::BenefitStartDate()
{
    const TDateTime retire = Person() ? Person()->RetireDate() : 0;
    switch (ElectionOf(*FDeferredRetire))
    {
    case dbdreDelayBenefits: return std::max(retire, FDeferredRetire->DelayDate());
    case dbdreSeparateBefore: return FDeferredRetire->IsBenefitDeferred() ? retire : FDeferredRetire->SeparationDate();
    default: return retire;
    }
}

Word TDBAccount::BenefitStartYear()
{
    return static_cast<Word>(YearOf(BenefitStartDate()));
}

double TDBAccount::BenefitStartAge()
{
    const double atRetire = Person() ? Person()->RetireAgeDbl() : 0;
    if (ElectionOf(*FDeferredRetire) == dbdreDelayBenefits)
        return std::max(atRetire, FDeferredRetire->DelayAge());
    return atRetire;
}

double TDBAccount::BenefitStartSpouseAge()
{
    const double atRetire = Person() ? Person()->RetireSpouseAge() : 0;
    if (ElectionOf(*FDeferredRetire) == dbdreDelayBenefits)
        return std::max(atRetire, FDeferredRetire->DelaySpousesAge());
    return atRetire;
}

TDateTime TDBAccount::SeparationDate()
{
    if (ScriptedYOSEndDate() > 0)
        return ScriptedYOSEndDate();
    const TDateTime retire = Person() ? Person()->RetireDate() : 0;
    if (ElectionOf(*FDeferredRetire) == dbdreSeparateBefore)
        return std::min(retire, FDeferredRetire->SeparationDate());
    return retire;
}

double TDBAccount::SeparationAge()
{
    if (!Person())
        return 0;
    if (ScriptedYOSEndDate() > 0)
        return AgeAt(ScriptedYOSEndDate(), Person()->DOB());
    if (ElectionOf(*FDeferredRetire) == dbdreSeparateBefore)
        return std::min(Person()->RetireAgeDbl(), FDeferredRetire->SeparationAge());
    return Person()->RetireAgeDbl();
}

double TDBAccount::SeparationSpouseAge()
{
    if (!Person())
        return 0;
    const TDateTime spouseDOB = SpouseDOBOf(*Person());
    if (ScriptedYOSEndDate() > 0)
        return spouseDOB > 0 ? AgeAt(ScriptedYOSEndDate(), spouseDOB) : 0;
    if (ElectionOf(*FDeferredRetire) == dbdreSeparateBefore)
        return std::min(Person()->RetireSpouseAge(), FDeferredRetire->SeparationSpousesAge());
    return Person()->RetireSpouseAge();
}

Word TDBAccount::SeparationYear()
{
    return static_cast<Word>(YearOf(SeparationDate()));
}

TDateTime TDBAccount::FASDate()
{
    if (ElectionOf(*FDeferredRetire) == dbdreSeparateBefore && Person())
        return std::min(Person()->RetireDate(), FDeferredRetire->SeparationDate());
    return -1;
}

double TDBAccount::RetirePenaltyAge() const
{
    const double atRetire = Person() ? Person()->RetireAgeDbl() : 0;
    switch (ElectionOf(*FDeferredRetire))
    {
    case dbdreDelayBenefits: return std::max(atRetire, FDeferredRetire->DelayAge());
    case dbdreSeparateBefore: return FDeferredRetire->IsBenefitDeferred() ? atRetire : FDeferredRetire->SeparationAge();
    default: return atRetire;
    }
}

TDateTime TDBAccount::SurvivorBenefitElectionDate() const
{
    const TDateTime retire = Person() ? Person()->RetireDate() : 0;
    switch (ElectionOf(*FDeferredRetire))
    {
    case dbdreDelayBenefits: return FDeferredRetire->DelayDate();
    case dbdreSeparateBefore: return FDeferredRetire->IsBenefitDeferred() ? retire : FDeferredRetire->SeparationDate();
    default: return retire;
    }
}

double TDBAccount::SurvivorAge(TDateTime aDate, TDateTime aDOB) const
{
    const double age = AgeAt(aDate, aDOB);
    const TDBOptionTableInterpolateMethod method =
        FDBPlan ? FDBPlan->Options().InterpolateAgeMethod : dbotimTruncateAges;
    switch (method)
    {
    case dbotimMonthlyAge: return std::trunc(age * 12 + 1e-9) / 12;
    case dbotimQuarterlyAge: return std::trunc(age * 4 + 1e-9) / 4;
    case dbotimSemiAnnualAge: return std::trunc(age * 2 + 1e-9) / 2;
    case dbotimUseFractionalAges: return age;
    case dbotimRoundAges: return std::round(age);
    default: return std::trunc(age + 1e-9);
    }
}

double TDBAccount::SurvivorBenefitClientAge() const
{
    if (!Person())
        return 0;
    return SurvivorAge(SurvivorBenefitElectionDate(), Person()->DOB());
}

double TDBAccount::SurvivorBenefitSpouseAge() const
{
    if (!Person())
        return 0;
    const TDateTime spouseDOB = SpouseDOBOf(*Person());
    if (spouseDOB <= 0)
        return 0;
    return SurvivorAge(SurvivorBenefitElectionDate(), spouseDOB);
}

// ----------------------------------------------------- years of service

double TDBAccount::CreditingYOS() const
{
    return (Person() ? Person()->GetRetireYOS() : 0) + FAddCreditingYOS;
}

double TDBAccount::CreditingYOSThrough(TDateTime aDate) const
{
    if (!Person())
        return FAddCreditingYOS;
    if (aDate == Person()->RetireDate())
        return CreditingYOS();
    return Person()->YOSThrough(aDate) + FAddCreditingYOS;
}

double TDBAccount::QualifyingYOS() const
{
    return QualifyingYOSThrough(const_cast<TDBAccount*>(this)->SeparationDate());
}

double TDBAccount::QualifyingYOSThrough(TDateTime aDate) const
{
    auto* self = const_cast<TDBAccount*>(this);
    TRetirePersonBase* person = Person();
    if (!person)
        return FAddQualifyingYOS;
    double yos = 0;
    const TEarlyRetire* rules = FDBPlan ? &FDBPlan->EarlyRetire() : nullptr;
    if (rules && rules->LessThanFullTimeQualifiesForFullCrediting)
    {
        // Counted period by period over the employment history (one
        // full-time tier with open dates when the person has none).
        TEmploymentHistory open;
        const TEmploymentHistory* history = &person->PlanHistory();
        if (history->Count() == 0)
        {
            open.SetStartDate(person->DOE());
            open.AddTier(-1, -1, 100);
            history = &open;
        }
        const int planID = PlanID();
        const TDateTime doe = person->DOE();
        const int at = FQualifiedHistory->IndexOfDate(aDate);
        if (at >= 0 &&
            THoldQualifiedHistoryItems::Matches(*FQualifiedHistory->Items(at), planID, history->Items(), aDate, doe))
            return FQualifiedHistory->Items(at)->QualifyingYOS + self->GetRetireYOSAdjust() + FAddQualifyingYOS;
        if (at >= 0)
            FQualifiedHistory->Delete(at);
        const bool monthly = rules->QualifingYOSTimePeriodMethod != 0;
        const double threshold = rules->PercentYOSQualifesForFullYear;
        const TDateTime separation = self->SeparationDate();
        // Each month (or calendar year) from the one of the date of
        // employment through the one of aDate, bounded by the date of
        // employment and the separation.
        TDateTime periodEnd = monthly ? LastDayOfMonthDate(doe) : EncodeDate(YearOf(doe), 12, 31);
        const TDateTime last = monthly ? LastDayOfMonthDate(aDate) : EncodeDate(YearOf(aDate), 12, 31);
        const double step = monthly ? 1.0 / 12 : 1.0;
        while (doe > 0 && periodEnd <= last)
        {
            const TDateTime periodStart =
                monthly ? EncodeDate(YearOf(periodEnd), MonthOf(periodEnd), 1) : EncodeDate(YearOf(periodEnd), 1, 1);
            const TDateTime from = std::max(periodStart, doe);
            const TDateTime to = std::min(periodEnd, separation);
            const double percent = from <= to ? history->PercentEmployedInPeriod(doe, separation, from, to) : 0;
            if (percent >= threshold)
                yos += step;
            else if (rules->QualifingMethodLessThanThreshold != 0 || threshold <= 0)
                yos += step * percent / 100.0;
            else
                yos += step * percent / threshold;
            periodEnd =
                monthly ? LastDayOfMonthDate(IncMonth(periodEnd, 1)) : EncodeDate(YearOf(periodEnd) + 1, 12, 31);
        }
        yos = RoundCreditingPercent(yos);
        FQualifiedHistory->Add(planID, aDate, doe)->Hold(history->Items(), yos);
    }
    else if (aDate == person->RetireDate())
        yos = person->GetRetireYOS();
    else
        yos = person->YOSBetween(-1, aDate);
    return yos + self->GetRetireYOSAdjust() + FAddQualifyingYOS;
}

// ----------------------------------------------------------- the options

bool TDBAccount::ValidOptionIdx(int aIndex) const
{
    return aIndex >= 0 && aIndex < FOptions->Count() && FOptions->Items(aIndex)->Visible();
}

int TDBAccount::DefaultOptionIdx() const
{
    if (FDBPlan && !FDBPlan->DefaultOptions.isEmpty())
    {
        for (const QString& name : FDBPlan->DefaultOptions)
        {
            const int index = FOptions->IndexByFullName(name);
            if (ValidOptionIdx(index))
                return index;
        }
        return 0;
    }
    for (int i = 0; i < FOptions->Count(); ++i)
        if (FOptions->Items(i)->Visible())
            return i;
    return 0;
}

TDBActBaseOption* TDBAccount::ActiveOption()
{
    if (FOptions->IsEmpty())
        return nullptr;
    if (ValidOptionIdx(FActiveOptionIdx))
        return FOptions->Items(FActiveOptionIdx);
    return FOptions->Items(0);
}

void TDBAccount::SetActiveOptionIdx(int aValue)
{
    if (!ValidOptionIdx(aValue))
        aValue = DefaultOptionIdx();
    if (aValue == FActiveOptionIdx)
        return;
    FActiveOptionIdx = aValue;
    Changed();
    UpdateNotations();
}

void TDBAccount::SetActiveOption(TDBActBaseOption* aValue)
{
    int index = -1;
    for (int i = 0; i < FOptions->Count(); ++i)
        if (FOptions->Items(i) == aValue)
            index = i;
    SetActiveOptionIdx(index);
}

int TDBAccount::ActiveOptionID()
{
    TDBActBaseOption* option = ActiveOption();
    return option ? option->OptionID() : -1;
}

void TDBAccount::SetActiveOptionID(int aValue)
{
    SetActiveOptionIdx(FOptions->IndexByID(aValue));
}

QString TDBAccount::ActiveOptionName()
{
    TDBActBaseOption* option = ActiveOption();
    return option ? option->Name() : QString();
}

void TDBAccount::SetActiveOptionName(const QString& aValue)
{
    SetActiveOptionIdx(FOptions->GetIndexByName(aValue, true));
}

int TDBAccount::ActiveOptionVisibleIdx()
{
    return ValidOptionIdx(FActiveOptionIdx) ? FActiveOptionIdx : 0;
}

void TDBAccount::SetActiveOptionVisibleIdx(int aValue)
{
    int index;
    if (aValue < 0 || aValue >= FOptions->VisibleCount())
        index = DefaultOptionIdx();
    else if (FOptions->HasHiddenOptions())
        index = FOptions->GetIdxFromVisibleIdx(aValue);
    else
        index = aValue;
    if (index == FActiveOptionIdx)
        return;
    FActiveOptionIdx = index;
    Changed();
}

void TDBAccount::GetOptionList(QList<QPair<QString, int>>& aStrs, bool aOnlyVisible) const
{
    aStrs.clear();
    for (int i = 0; i < FOptions->Count(); ++i)
    {
        const TDBActBaseOption* option = FOptions->Items(i);
        if (!aOnlyVisible || option->Visible())
            aStrs.append({option->Name(), option->OptionID()});
    }
}

bool TDBAccount::CustomizedPrimaryOption() const
{
    return !FCreditingComputed || !FPrePenaltyComputed || FFASMethod == fasmManual ||
           (FPrimaryOption && FPrimaryOption->Customized());
}

bool TDBAccount::OptionsCustomized() const
{
    return FOptions->Customized();
}

// -------------------------------------------------------------- notations

void TDBAccount::UpdateNotations()
{
    TPensionAccount::UpdateNotations();
    if (!FDBPlan || !Person())
        return;
    TDBActBaseOption* active = ActiveOption();
    if (active && active->SpousePercent() <= 0)
    {
        switch (FDBPlan->PrimaryOption().SpouseBenefitLoss)
        {
        case dbsblUnassigned:
            AddCustomNotation(SPOUSE_BENEFIT_LOSS_NOTES,
                              u"Warning: When electing a retirement option with no survivor benefit, the survivor "
                              "may lose benefits if the participant dies first. Consult the plan document for more "
                              "information."_s);
            break;
        case dbsblDescribe:
            AddCustomNotation(SPOUSE_BENEFIT_LOSS_NOTES, FDBPlan->PrimaryOption().SpouseBenefitLossNotes.Text());
            break;
        default: break;
        }
    }
    const auto monthYear = [](TDateTime aDate) { return FormatDateTime(u"mmmm, yyyy"_s, aDate); };
    const QString plan = FDBPlan->PlanShortName();
    const TDateTime retire = Person()->RetireDate();
    const TDateTime delayed = DelayedStartDate();
    if (delayed > retire)
    {
        AddCustomNotation(DB_NOTE_DEFERRED_START,
                          u"The monthly income from %1 begins in %2."_s.arg(plan, monthYear(delayed)));
    }
    else if (ElectionOf(*FDeferredRetire) == dbdreSeparateBefore && retire > FDeferredRetire->SeparationDate())
    {
        const TDateTime separation = FDeferredRetire->SeparationDate();
        if (SeparationRuleApplies())
            AddCustomNotation(DB_NOTE_SEPARATE_EARLY,
                              u"The participant separates from service from %1 in %2, and the monthly of %3 starts "
                              "one month later. Income prior to their retirement date of %4 is not included in this "
                              "anlaysis."_s.arg(plan, monthYear(separation),
                                                FormatCurrencyText(FSeparationMonthlyValue.ToDouble(), 0),
                                                monthYear(retire + 1)));
        else
            AddCustomNotation(DB_NOTE_SEPARATE_EARLY,
                              u"The participant separates from service from %1 in %2, but the monthly income from "
                              "does not start until %3."_s.arg(plan, monthYear(separation), monthYear(retire + 1)));
    }
}

// ---------------------------------------------------------- field table

const TFields<TDBAccount>& TDBAccount::Fields()
{
    using F = TFieldRow<TDBAccount>;
    using A = TDBAccount;
    static const TFields<TDBAccount> fields{
        F{u"FASManual"_s, &A::FASManual, &A::SetFASManual, u"Manual FAS"_s, u"$,0.00"_s},
        F{u"FASMethod"_s, &A::FASMethod, &A::SetFASMethod, DBFASMethodNames(), u"FAS Method"_s},
        F{u"CalcFAS"_s, &A::CalcFAS, nullptr, u"FAS Computed"_s}.NotStored(),
        F{u"FinalYearCrediting"_s, &A::FinalYearCrediting, &A::SetFinalYearCrediting, u"Final Year Crediting"_s}
            .NotStored(),
        F{u"AnnualCrediting"_s, &A::AnnualCrediting, &A::SetAnnualCrediting, u"Annual Crediting"_s}.NotStored(),
        F{u"UseAnnualCrediting"_s, &A::UseAnnualCrediting, &A::SetUseAnnualCrediting, u"Use Annual Crediting"_s}
            .NotStored(),
        F{u"AverageCrediting"_s, &A::AverageCrediting, nullptr, u"Average Crediting"_s}.NotStored(),
        F{u"MaxPercentCreditingUsed"_s, &A::MaxPercentCreditingUsed, &A::SetMaxPercentCreditingUsed,
          u"Maximum Crediting Used"_s}
            .NotStored(),
        F{u"ManualCrediting"_s, &A::ManualCrediting, nullptr}.NotStored(),
        F{u"CreditingNote"_s, &A::CreditingNote, &A::SetCreditingNote, u"Crediting Note"_s}.NotStored(),
        F{u"HasCreditingNote"_s, &A::HasCreditingNote, nullptr}.NotStored(),
        F{u"AddFunds"_s, &A::AddFunds, &A::SetAddFunds, u"Additional Funds"_s, u"$,0.00"_s},
        F{u"AddCreditingYOS"_s, [](const A& a) { return a.FAddCreditingYOS; }, &A::SetAddCreditingYOS,
          u"Additional Crediting YOS"_s},
        F{u"AddQualifyingYOS"_s, [](const A& a) { return a.FAddQualifyingYOS; }, &A::SetAddQualifyingYOS,
          u"Additional Qualifying YOS"_s},
        F{u"COLAStartDate"_s, TFieldKind::Date, &A::COLAStartDate, &A::SetCOLAStartDate, u"COLA Start"_s}.NotStored(),
        F{u"AlwaysConsiderSpouseAlive"_s, &A::AlwaysConsiderSpouseAlive, &A::SetAlwaysConsiderSpouseAlive}.NotStored(),
        F{u"Loading"_s, &A::Loading, nullptr}.NotStored(),
        F{u"SSOffsetValue"_s, &A::SSOffsetValue, &A::SetSSOffsetValue, u"SS Offset"_s, u"$,0.00"_s}.NotStored(),
        F{u"SSOffsetAge"_s, &A::SSOffsetAge, &A::SetSSOffsetAge, u"SS Offset Age"_s}.NotStored(),
        F{u"DivorceReduceMethod"_s, [](const A& a) { return a.FDivorceReduceMethod; }, &A::SetDivorceReduceMethod,
          DBDivorceReduceMethodNames(), u"Divorce Reduction"_s},
        F{u"DivorceReducePercent"_s, [](const A& a) { return a.FDivorceReducePercent; }, &A::SetDivorceReducePercent,
          u"Divorce Percent"_s},
        F{u"DivorceReduceDollar"_s, [](const A& a) { return a.FDivorceReduceDollar; }, &A::SetDivorceReduceDollar,
          u"Divorce Dollar"_s, u"$,0.00"_s},
        F{u"ScriptDelayedStartDate"_s, TFieldKind::Date, &A::ScriptDelayedStartDate, &A::SetScriptDelayedStartDate}
            .NotStored(),
        F{u"PensionAdjAge"_s, &A::PensionAdjAge, &A::SetPensionAdjAge}.NotStored(),
        F{u"PensionAdjValue"_s, &A::PensionAdjValue, &A::SetPensionAdjValue, u"Pension Adjustment"_s, u"$,0.00"_s}
            .NotStored(),
        F{u"MinMonthlyValue"_s, &A::MinMonthlyValue, &A::SetMinMonthlyValue, u"Minimum Monthly"_s, u"$,0.00"_s}
            .NotStored(),
        F{u"ActiveOptionIdx"_s, &A::ActiveOptionIdx, &A::SetActiveOptionIdx, u"Active Option"_s},
        F{u"CustomizedPrimaryOption"_s, &A::CustomizedPrimaryOption, nullptr}.NotStored(),
        F{u"OptionsCustomized"_s, &A::OptionsCustomized, nullptr}.NotStored(),
        F{u"RetireEndDate"_s, TFieldKind::Date, &A::RetireEndDate, nullptr}.NotStored(),
    };
    return fields;
}

// ------------------------------------------------------ what-if incomes

namespace {

// The person's life-expectancy settings, put back when the scope ends.
struct TLifeExpectKeeper
{
    explicit TLifeExpectKeeper(TRetirePersonBase& aPerson)
        : Person(aPerson), Method(aPerson.RetireLifeExpectMethod()), AddYears(aPerson.RetireLifeExpectAddYears()),
          Age(aPerson.RetireLifeExpectAgeData()), Prob(aPerson.RetireLifeExpectProb())
    {}
    ~TLifeExpectKeeper()
    {
        Person.SetRetireLifeExpectMethod(Method);
        Person.SetRetireLifeExpectAddYears(AddYears);
        Person.SetRetireLifeExpectAgeData(Age);
        Person.SetRetireLifeExpectProb(Prob);
    }
    TRetirePersonBase& Person;
    TLifeExpectMethod Method;
    double AddYears;
    double Age;
    double Prob;
};

// Moves the person's life-expectancy date, a month of age at a time, to
// the first date not before aDate and then back to the last not after it;
// each way stops after 20 steps that leave the date where it was.
void MoveLifeExpectDate(TRetirePersonBase& aPerson, TDateTime aDate)
{
    aPerson.SetRetireLifeExpectMethod(lemAge);
    aPerson.SetRetireLifeExpectAgeData(Years360Between(aDate, aPerson.DOB()));
    const double step = 1.0 / 12;
    for (int unchanged = 0; aPerson.RetireLifeExpectDate() < aDate && unchanged < 20;)
    {
        const TDateTime before = aPerson.RetireLifeExpectDate();
        aPerson.SetRetireLifeExpectAgeData(aPerson.RetireLifeExpectAgeData() + step);
        unchanged = aPerson.RetireLifeExpectDate() == before ? unchanged + 1 : 0;
    }
    for (int unchanged = 0; aPerson.RetireLifeExpectDate() > aDate && unchanged < 20;)
    {
        const TDateTime before = aPerson.RetireLifeExpectDate();
        aPerson.SetRetireLifeExpectAgeData(aPerson.RetireLifeExpectAgeData() - step);
        unchanged = aPerson.RetireLifeExpectDate() == before ? unchanged + 1 : 0;
    }
}

}   // namespace

void TDBAccount::GetMonthlyIncome(TDBActBaseOption* aOption, TDateTime aClientLifeDate, TDateTime aSpouseLifeDate,
                                  TPensionMonthlyValuesList& aMonthlyValues)
{
    aMonthlyValues.Clear();
    if (!Person())
        return;
    const int activeIdx = FActiveOptionIdx;
    struct TRestore
    {
        TDBAccount& Act;
        int ActiveIdx;
        ~TRestore()
        {
            Act.FActiveOptionIdx = ActiveIdx;
            Act.FReducingCashActSearch = true;
            Act.Changed();
        }
    } restore{*this, activeIdx};
    {
        TLifeExpectKeeper keeper(*Person());
        FReducingCashActSearch = false;
        SetActiveOption(aOption);
        EnsureCalculated();
        MoveLifeExpectDate(*Person(), aClientLifeDate);
        Changed();
        Calculate();

        const TDateTime spouseDOB = SpouseDOBOf(*Person());
        const TDateTime end = std::max(aClientLifeDate, aSpouseLifeDate);
        TDateTime prev = 0;
        for (TDateTime date = DistStartDate(); date <= end; date = LastDayOfMonthDate(IncMonth(date, 1)))
        {
            const bool client = date <= aClientLifeDate;
            const bool spouse = date <= aSpouseLifeDate;
            TRetirePersonMonth month;
            Person()->InitPersonMonth(month, date, prev > 0 ? prev : LastDayOfMonthDate(IncMonth(date, -1)));
            month.LivingStatus = client && spouse ? rlsBothAlive : client ? rlsClientAlone : rlsSpouseAlone;
            double taxable = 1;
            const Currency value = RequestFunds(month, taxable);
            const double clientAge = AgeAt(date, Person()->DOB());
            const double spouseAge = spouseDOB > 0 ? AgeAt(date, spouseDOB) : 0;
            aMonthlyValues.Add(prev > 0 ? static_cast<int>(date - prev) : 0, IsLeapYear(YearOf(date)), date, clientAge,
                               spouseAge, value);
            prev = date;
        }
    }
}

Currency TDBAccount::GetLifetimeIncome(TDBActBaseOption* aOption)
{
    if (!Person())
        return Currency();
    const TDateTime client = Person()->RetireLifeExpectDate();
    const TDateTime spouse =
        Person()->HasSpouse() && Person()->Spouse() ? Person()->Spouse()->RetireLifeExpectDate() : client;
    TPensionMonthlyValuesList values;
    GetMonthlyIncome(aOption, client, spouse, values);
    return values.TotalIncome();
}

Currency TDBAccount::GetClientIncomeThroughDate(TDBActBaseOption* aOption, TDateTime aLifeExpectDate)
{
    TPensionMonthlyValuesList values;
    GetMonthlyIncome(aOption, aLifeExpectDate, aLifeExpectDate, values);
    return values.IncomeThroughDate(aLifeExpectDate);
}

// ---------------------------------------------------- earliest retirement

void TDBAccount::CalcEarliestRetire(TDBRetireAgeCalcMethod aMethod, TDateTime& aDate, int& aAge)
{
    aDate = 0;
    aAge = 0;
    if (!Person() || !FDBPlan)
        return;
    if (aMethod == dbracmWithPenalty && !FDBPlan->EarlyRetire().Allowed)
        return;
    if (TracingOn)
        TTrace::Instance().EnterMethod(u"CalcEarliestRetire"_s);
    TRetirePersonBase& person = *Person();
    struct TRestore
    {
        TDBAccount& Act;
        TRetirePersonBase& Person;
        int Age;
        int Month;
        int ActiveIdx;
        TDBDeferredRetireElection Election;
        ~TRestore()
        {
            Person.SetRetireAgeInt(Age);
            Person.SetRetireMonth(Month);
            Act.FActiveOptionIdx = ActiveIdx;
            Act.FDeferredRetire->Data().SetElection(Election);
            Act.Changed();
            if (!Act.GetRunningScript())
                Act.Calculate();
            if (TracingOn)
                TTrace::Instance().ExitMethod(u"CalcEarliestRetire"_s);
        }
    } restore{*this,
              person,
              person.RetireAgeInt(),
              person.RetireMonth(),
              FActiveOptionIdx,
              FDeferredRetire->Data().Election()};
    FDeferredRetire->Data().SetElection(dbdreNone);

    const auto passes = [&](int aCandidateAge, int aCandidateMonth) {
        person.SetRetireAgeInt(aCandidateAge);
        person.SetRetireMonth(aCandidateMonth);
        if (!GetRunningScript())
        {
            Changed();
            Calculate();
        }
        if (!FEarlyRetire->RetireAllowed())
            return false;
        if (aMethod == dbracmNormalRetire)
            return !FEarlyRetire->IsEarly() && FEarlyRetire->PenaltyPercent() == 0 &&
                   FEarlyRetire->PenaltyValue() == Currency();
        return true;
    };

    TDateTime result = 0;
    const TDateTime today = ::Date();
    if (passes(static_cast<int>(std::trunc(person.CurrentAge())), MonthOf(today)))
        result = person.RetireDate();
    else
    {
        TDateTime failing = person.RetireDate();
        const int birthMonth = MonthOf(person.DOB());
        if (!passes(85, birthMonth == 1 ? 12 : birthMonth - 1))
            return;
        TDateTime passing = person.RetireDate();
        int rounds = 0;
        while (passing - failing > 32 && rounds < 20)
        {
            TDateTime mid = std::trunc((failing + passing) / 2);
            mid = DayOf(mid) > 13 ? LastDayOfMonthDate(mid) : LastDayOfMonthDate(IncMonth(mid, -1));
            if (passes(WholeYearsBetween(person.DOB(), mid), MonthOf(mid)))
                passing = person.RetireDate();
            else
                failing = person.RetireDate();
            ++rounds;
        }
        if (rounds >= 20)
            return;
        if (aMethod == dbracmWithPenalty)
        {
            passes(WholeYearsBetween(person.DOB(), passing), MonthOf(passing));
            if (!FEarlyRetire->IsEarly())
                return;
        }
        result = passing;
    }
    aDate = result;
    aAge = static_cast<int>(std::trunc(AgeAt(result, person.DOB())));
}
