#include "plans/accounts/DBCashAccount.h"

#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/CashCalcRetireBalance.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetirePersonBase.h"
#include "plans/CustomPensionCalc.h"
#include "plans/accounts/DBAccount.h"
#include "plans/model/PensionPlan.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Lowers the account's calculation counter again on every way out.
struct TCashCalcDepth
{
    explicit TCashCalcDepth(int& aDepth) : Depth(aDepth) { ++Depth; }
    ~TCashCalcDepth() { --Depth; }
    int& Depth;
};

}   // namespace

// ------------------------------------------------------------ script events

const TEnumNames<TCashActScriptFreq>& CashActScriptFreqNames()
{
    static const TEnumNames<TCashActScriptFreq> names{
        {casfNever, u"casfNever"_s, u"Never"_s},
        {casfEveryTime, u"casfEveryTime"_s, u"Every Paycheck"_s},
        {casfPaymentInYear, u"casfPaymentInYear"_s, u"Paycheck Number in the Year"_s},
        {casfEveryN, u"casfEveryN"_s, u"Every N Paychecks"_s},
        {casfOnce, u"casfOnce"_s, u"Once"_s},
        {casfOnAge, u"casfOnAge"_s, u"On Reaching an Age"_s},
        {casfOnDate, u"casfOnDate"_s, u"On a Date"_s},
    };
    return names;
}

bool CashActScriptFreqFires(TCashActScriptFreq aFreq, double aValue, const TAccumDate& aDate)
{
    // Paychecks count from 1 on the first date after the balance date.
    const int running = aDate.FNumber - 1;
    switch (aFreq)
    {
    case casfNever: return false;
    case casfEveryTime: return true;
    case casfPaymentInYear: return DoubleValuesSame(aValue, aDate.PaycheckNo);
    case casfEveryN: {
        const int n = static_cast<int>(std::trunc(aValue));
        return n > 0 && running % n == 0;
    }
    case casfOnce: return DoubleValuesSame(aValue, running);
    case casfOnAge: return aDate.PrevAge < aValue && aValue <= aDate.Age;
    case casfOnDate: return aDate.PrevDate < aValue && aValue <= aDate.Date;
    }
    return false;
}

const TFields<TCashActScriptEvent>& TCashActScriptEvent::Fields()
{
    using F = TFieldRow<TCashActScriptEvent>;
    using A = TCashActScriptEvent;
    static const TFields<TCashActScriptEvent> fields{
        F{u"Freq"_s, &A::Freq, &A::SetFreq, CashActScriptFreqNames(), u"Frequency"_s},
        F{u"Value"_s, &A::Value, &A::SetValue, u"Value"_s, u"0.####"_s},
    };
    return fields;
}

TCashActScriptEvent* TCashActScriptevents::Add(TCashActScriptFreq aFreq, double aValue)
{
    for (TCashActScriptEvent* e : *this)
        if (e->Freq() == aFreq && DoubleValuesSame(e->Value(), aValue))
            return e;
    auto* e = new TCashActScriptEvent(aFreq, aValue);
    TObjectList<TCashActScriptEvent>::Add(e);
    return e;
}

void TCashActScriptevents::Assign(const TCashActScriptevents& aEvents)
{
    if (&aEvents == this)
        return;
    Clear();
    for (const TCashActScriptEvent* e : aEvents)
        Add(e->Freq(), e->Value());
}

bool TCashActScriptevents::HasEventType(TCashActScriptFreq aFreq) const
{
    for (const TCashActScriptEvent* e : *this)
        if (e->Freq() == aFreq)
            return true;
    return false;
}

bool TCashActScriptevents::AnyFires(const TAccumDate& aDate) const
{
    for (const TCashActScriptEvent* e : *this)
        if (e->Fires(aDate))
            return true;
    return false;
}

// ------------------------------------------------------------- fixed income

const TEnumNames<TDBCashActFixedIncomeChangeType>& DBCashActFixedIncomeChangeTypeNames()
{
    static const TEnumNames<TDBCashActFixedIncomeChangeType> names{
        {fictDate, u"fictDate"_s, u"Date"_s},
        {fictAge, u"fictAge"_s, u"Age"_s},
        {fictYearInRetire, u"fictYearInRetire"_s, u"Years in Retirement"_s},
    };
    return names;
}

const TFields<TDBCashActFixedIncomeChange>& TDBCashActFixedIncomeChange::Fields()
{
    using F = TFieldRow<TDBCashActFixedIncomeChange>;
    using A = TDBCashActFixedIncomeChange;
    static const TFields<TDBCashActFixedIncomeChange> fields{
        F{u"ChangeType"_s, &A::ChangeType, &A::SetChangeType, DBCashActFixedIncomeChangeTypeNames(), u"Change Type"_s},
        F{u"ChangeValue"_s, &A::ChangeValue, &A::SetChangeValue, u"Change Value"_s, u"0.####"_s},
        F{u"Income"_s, &A::Income, &A::SetIncome, u"Income"_s},
    };
    return fields;
}

bool TDBCashActFixedIncomeChange::Reached(const TRetirePersonMonth& aMonth) const
{
    switch (FChangeType)
    {
    case fictDate: return std::floor(aMonth.Date) >= std::floor(FChangeValue);
    case fictAge: return aMonth.Age >= FChangeValue;
    case fictYearInRetire: return aMonth.YearsRetired >= FChangeValue;
    }
    return false;
}

void TDBCashActFixedIncomeChanges::Assign(const TDBCashActFixedIncomeChanges& aItems)
{
    if (&aItems == this)
        return;
    Clear();
    for (const TDBCashActFixedIncomeChange* c : aItems)
        AddChange(c->ChangeType(), c->ChangeValue(), c->Income());
}

TDBCashActFixedIncomeChange* TDBCashActFixedIncomeChanges::AddDateChange(TDateTime aDate, Currency aNewIncome)
{
    return AddChange(fictDate, aDate, aNewIncome);
}

TDBCashActFixedIncomeChange* TDBCashActFixedIncomeChanges::AddAgeChange(double aAge, Currency aNewIncome)
{
    return AddChange(fictAge, aAge, aNewIncome);
}

TDBCashActFixedIncomeChange* TDBCashActFixedIncomeChanges::AddYearsInRetireChange(double aYearsInRetire,
                                                                                  Currency aNewIncome)
{
    return AddChange(fictYearInRetire, aYearsInRetire, aNewIncome);
}

TDBCashActFixedIncomeChange* TDBCashActFixedIncomeChanges::AddChange(TDBCashActFixedIncomeChangeType aType,
                                                                     double aValue, Currency aIncome)
{
    // Currency keeps four decimals: the income is stored as such.
    auto* change = new TDBCashActFixedIncomeChange(aType, aValue, aIncome);
    TObjectList<TDBCashActFixedIncomeChange>::Add(change);
    Sort([](const TDBCashActFixedIncomeChange& a, const TDBCashActFixedIncomeChange& b) {
        return a.ChangeValue() < b.ChangeValue();
    });
    return change;
}

TDBCashActFixedIncome::TDBCashActFixedIncome() : FChanges(std::make_unique<TDBCashActFixedIncomeChanges>()) {}

TDBCashActFixedIncome::~TDBCashActFixedIncome() = default;

const TFields<TDBCashActFixedIncome>& TDBCashActFixedIncome::Fields()
{
    using F = TFieldRow<TDBCashActFixedIncome>;
    using A = TDBCashActFixedIncome;
    static const TFields<TDBCashActFixedIncome> fields{
        F{u"IsFixedIncome"_s, &A::IsFixedIncome, &A::SetIsFixedIncome, u"Fixed Income"_s},
        F{u"StartDate"_s, TFieldKind::Date, &A::StartDate, &A::SetStartDate, u"Start Date"_s},
        F{u"EndDate"_s, TFieldKind::Date, &A::EndDate, &A::SetEndDate, u"End Date"_s},
        F{u"Income"_s, &A::Income, &A::SetIncome, u"Monthly Income"_s},
    };
    return fields;
}

void TDBCashActFixedIncome::Assign(const TDBCashActFixedIncome& aItem)
{
    if (&aItem == this)
        return;
    FStartDate = aItem.FStartDate;
    FEndDate = aItem.FEndDate;
    FIsFixedIncome = aItem.FIsFixedIncome;
    FIncome = aItem.FIncome;
    FChanges->Assign(*aItem.FChanges);
}

Currency TDBCashActFixedIncome::IncomeFor(const TRetirePersonMonth& aMonth) const
{
    // A change applies from its value on, as the program's other scheduled
    // changes do: the latest one reached wins.
    for (int i = FChanges->Count() - 1; i >= 0; --i)
    {
        const TDBCashActFixedIncomeChange* change = FChanges->Items(i);
        if (change->Reached(aMonth))
            return change->Income();
    }
    return FIncome;
}

// -------------------------------------------------------- TDBBaseCashAccount

TDBBaseCashAccount::TDBBaseCashAccount(TRetireActMgr* aActMgr, TRetirePersonBase* aPerson, double aPayoutROR,
                                       TRetirePayoutMethod aPayoutMethod, TSavingsDistStartMethods aDistStartMethod,
                                       double aDistStartValue)
    : TCashValueAccount(aActMgr, aPerson, aPayoutROR, aPayoutMethod, aDistStartMethod, aDistStartValue)
{}

const TFields<TDBBaseCashAccount>& TDBBaseCashAccount::Fields()
{
    using F = TFieldRow<TDBBaseCashAccount>;
    using A = TDBBaseCashAccount;
    static const TFields<TDBBaseCashAccount> fields{
        F{u"UseForRetireIncome"_s, &A::UseForRetireIncome, &A::SetUseForRetireIncome, u"Use for Retirement Income"_s},
        F{u"RetireBalance"_s, [](const A& a) { return const_cast<A&>(a).RetireBalance(); }, &A::AssignRetireBalance,
          u"Retirement Balance"_s}
            .NotStored(),
    };
    return fields;
}

void TDBBaseCashAccount::Assign(const TRetireAccount& aSource)
{
    TCashValueAccount::Assign(aSource);
    if (const auto* source = dynamic_cast<const TDBBaseCashAccount*>(&aSource))
        FUseForRetireIncome = source->FUseForRetireIncome;
}

QString TDBBaseCashAccount::GetUniqueName()
{
    const int owner = Person() ? static_cast<int>(Person()->ClientSpouse()) : 0;
    QString name = ClassName() + u"_"_s + QString::number(owner);
    if (GetActID() > 0)
        name += u"_"_s + QString::number(GetActID());
    return name;
}

void TDBBaseCashAccount::AssignRetireBalance(Currency aValue)
{
    SetRetireBalance(RoundCurrencyToCents(aValue));
    if (GetActHasDist())
        CalcPayout();
}

// ------------------------------------------------------------ TDBCashAccount

TDBCashAccount::TDBCashAccount(TRetireActMgr* aActMgr, TRetirePersonBase* aPerson, double aPayoutROR,
                               TRetirePayoutMethod aPayoutMethod, TSavingsDistStartMethods aDistStartMethod,
                               double aDistStartValue)
    : TDBBaseCashAccount(aActMgr, aPerson, aPayoutROR, aPayoutMethod, aDistStartMethod, aDistStartValue)
{
    if (aPerson)
        SetActID(static_cast<int>(aPerson->ClientSpouse()));
    FBalanceCalc = std::make_unique<TCashCalcRetireBalance>(this, &ContribInfo());
    FBalanceCalc->SetPerson(aPerson);
    FScriptEvents = std::make_unique<TCashActScriptevents>();
    FAccum = std::make_unique<TDBCashActAccumulator>(this, &ContribInfo());
    FAccums = std::make_unique<TActAccumulators>(aActMgr);
    FAccums->Add(FAccum.get());
    FFixedIncome = std::make_unique<TDBCashActFixedIncome>();
}

TDBCashAccount::~TDBCashAccount() = default;

const TFields<TDBCashAccount>& TDBCashAccount::Fields()
{
    using F = TFieldRow<TDBCashAccount>;
    using A = TDBCashAccount;
    static const TFields<TDBCashAccount> fields{
        F{u"UseDBPlanDef"_s, &A::UseDBPlanDef, &A::SetUseDBPlanDef, u"Use the Plan's Definition"_s},
        F{u"ActActive"_s, [](const A& a) { return const_cast<A&>(a).GetActive(); }, &A::SetActActive, u"Active"_s},
        F{u"ActHasAccum"_s, [](const A& a) { return const_cast<A&>(a).GetActHasAccum(); }, &A::SetActHasAccum,
          u"Accumulates"_s},
        F{u"AllowDist"_s, &A::AllowDist, &A::SetAllowDist, u"Allow Distributions"_s},
        F{u"InterestCredit"_s, [](const A& a) { return static_cast<int>(a.InterestCredit()); },
          [](A& a, int aValue) { a.SetInterestCredit(static_cast<TInterestCredit>(aValue)); }, u"Interest Credit"_s},
        F{u"Name"_s, &A::OwnName, [](A& a, const QString& aValue) { a.SetName(aValue); }, u"Name"_s},
        F{u"ScriptFreq"_s, &A::ScriptFreq, &A::SetScriptFreq, CashActScriptFreqNames(), u"Script Frequency"_s},
        F{u"ScriptFreqValue"_s, &A::ScriptFreqValue, &A::SetScriptFreqValue, u"Script Frequency Value"_s},
        F{u"RequiresAge"_s, &A::RequiresAge, &A::SetRequiresAge, u"Requires Age"_s},
        F{u"RequiresYOS"_s, &A::RequiresYOS, &A::SetRequiresYOS, u"Requires Years of Service"_s},
        F{u"CustomPayoutROR"_s, &A::CustomPayoutROR, &A::SetCustomPayoutROR, u"Payout Rate of Return"_s, u"0.####"_s},
        F{u"ReduceBalanceWithDist"_s, &A::ReduceBalanceWithDist, &A::SetReduceBalanceWithDist,
          u"Reduce Balance with Distributions"_s},
        F{u"NormalPayoutStartDate"_s, TFieldKind::Date, &A::NormalPayoutStartDate, &A::SetNormalPayoutStartDate,
          u"Normal Payout Start"_s},
        F{u"RetireEEBalance"_s, &A::RetireEEBalance, nullptr, u"Employee Balance at Retirement"_s}.NotStored(),
        F{u"RetireERBalance"_s, &A::RetireERBalance, nullptr, u"Employer Balance at Retirement"_s}.NotStored(),
    };
    return fields;
}

const TDBPlan* TDBCashAccount::Plan() const
{
    return DBAct() ? DBAct()->DBPlanOrNull() : nullptr;
}

void TDBCashAccount::Assign(const TRetireAccount& aSource)
{
    if (&aSource == this)
        return;
    TDBBaseCashAccount::Assign(aSource);
    const auto* source = dynamic_cast<const TDBCashAccount*>(&aSource);
    if (!source)
        return;
    FAccum->Assign(*source->FAccum);
    FUseDBPlanDef = source->FUseDBPlanDef;
    FActHasAccum = source->FActHasAccum;
    FAllowDist = source->FAllowDist;
    FActActive = source->FActActive;
    FInterestCredit = source->FInterestCredit;
    SetName(source->Name());
    FScriptFreq = source->FScriptFreq;
    FScriptFreqValue = source->FScriptFreqValue;
    FFixedIncome->Assign(*source->FFixedIncome);
    FRequiresAge = source->FRequiresAge;
    FRequiresYOS = source->FRequiresYOS;
    FScriptEvents->Assign(*source->FScriptEvents);
    FCustomPayoutROR = source->FCustomPayoutROR;
    FMonthlyPayoutFactor = source->FMonthlyPayoutFactor;
    FReduceBalanceWithDist = source->FReduceBalanceWithDist;
    FNormalPayoutStartDate = source->FNormalPayoutStartDate;
}

bool TDBCashAccount::GetActive()
{
    if (!FUseDBPlanDef)
        return FActActive;
    const TDBPlan* plan = Plan();
    if (!plan)
        return false;
    TDBAccount* dbAct = DBAct();
    if (plan->Scripted().HasRetireActBalance && !dbAct->Calculating() && !Calculating() && dbAct->GetDirty())
        dbAct->EnsureCalculated();
    return FActActive && plan->HasRetireActBalance();
}

bool TDBCashAccount::GetActHasAccum()
{
    if (!GetActive())
        return false;
    if (!FUseDBPlanDef)
        return FActHasAccum;
    const TDBPlan* plan = Plan();
    return plan && plan->CashAct().HasAccum;
}

bool TDBCashAccount::GetActHasDist()
{
    const bool holds = GetActive() && (FAllowDist || FFixedIncome->IsFixedIncome()) && UseForRetireIncome() &&
                       TDBBaseCashAccount::GetActHasDist();
    if (!holds || !FUseDBPlanDef)
        return holds;
    const TDBPlan* plan = Plan();
    return plan && plan->CashAct().ShowLumpSumPayoutOptions;
}

bool TDBCashAccount::AssignPayoutOptions()
{
    return GetActive() && FAllowDist && !FFixedIncome->IsFixedIncome();
}

bool TDBCashAccount::RequiresAge() const
{
    return FRequiresAge || CashActContribMethodUsesAge(FAccum->EEContribSetting().ContribMethod()) ||
           FScriptFreq == casfOnAge || FScriptEvents->HasEventType(casfOnAge);
}

bool TDBCashAccount::RequiresYOS() const
{
    return FRequiresYOS || CashActContribMethodUsesYOS(FAccum->EEContribSetting().ContribMethod());
}

QString TDBCashAccount::GetName()
{
    const TDBPlan* plan = Plan();
    const QString base = FUseDBPlanDef && plan ? plan->CashAct().Name : Name();
    return base + GetPersonSuffix();
}

QString TDBCashAccount::GetActName(int aIndex)
{
    QString name = Name();
    if (name.isEmpty())
        if (const TDBPlan* plan = Plan())
            name = plan->CashAct().Name;
    if (aIndex != 0)
        name = OwnerLabel(Person()) + u" "_s + name;
    return name;
}

bool TDBCashAccount::GetVisible()
{
    const TDBPlan* plan = Plan();
    return plan && plan->HasRetireActBalance();
}

bool TDBCashAccount::GetHasRetireBalance()
{
    if (GetDirty() && DBAct() && !DBAct()->Calculating())
        DBAct()->EnsureCalculated();
    return TDBBaseCashAccount::GetHasRetireBalance();
}

Currency TDBCashAccount::GetRetireBalance()
{
    if (Calculating() || (DBAct() && DBAct()->Calculating()))
        return RetireBalanceAfterTx();
    return TDBBaseCashAccount::GetRetireBalance();
}

void TDBCashAccount::AssignRetireBalance(Currency aValue)
{
    const Currency value = RoundCurrencyToCents(aValue);
    TActRetireMonths& months = MonthlyValues();
    if (months.Count() == 0)
        SetRetireBalance(value);
    else
        months.Last()->SetBalance(value);
    if (GetActHasDist())
        CalcPayout();
}

TDateTime TDBCashAccount::GetDistRequestEndDate()
{
    if (FFixedIncome->IsFixedIncome())
        return FFixedIncome->EndDate();
    return TDBBaseCashAccount::GetDistRequestEndDate();
}

bool TDBCashAccount::AllowReRequest()
{
    return TDBBaseCashAccount::AllowReRequest() && GetActHasDist();
}

void TDBCashAccount::Invalidate()
{
    TDBBaseCashAccount::Invalidate();
    FNormalPayoutStartDate = 0;
    FCustomPayoutROR = 0;
    FMonthlyPayoutFactor = 1;
}

void TDBCashAccount::SetCustomPayoutROR(double aValue)
{
    if (DoubleValuesSame(aValue, FCustomPayoutROR))
        return;
    FCustomPayoutROR = aValue;
    FMonthlyPayoutFactor = 1 + DeannualizeRate(12, aValue);
}

bool TDBCashAccount::GetMonthGrowthFactor(TRetirePersonMonth& aPersonMonth, double& aFactor)
{
    if (FNormalPayoutStartDate <= aPersonMonth.Date)
        return true;
    aFactor = FMonthlyPayoutFactor;
    return false;
}

bool TDBCashAccount::AllowRMDCalc(TRetirePersonMonth& aPersonMonth)
{
    return FNormalPayoutStartDate <= aPersonMonth.Date;
}

bool TDBCashAccount::ScriptFires(const TAccumDate& aDate) const
{
    return CashActScriptFreqFires(FScriptFreq, FScriptFreqValue, aDate) || FScriptEvents->AnyFires(aDate);
}

bool TDBCashAccount::AdjustContrib(PAccumDate aAccumDate)
{
    if (!ScriptFires(*aAccumDate) || !DBAct())
        return false;
    TCustomPensionCalcMgr* scripts = DBAct()->PlanScripts();
    if (!scripts || !scripts->Active(cpcDBCashActAdjContrib))
        return false;
    scripts->AddObjectToScript(u"AccumDate"_s, aAccumDate, u"TAccumDate"_s);
    scripts->AddObjectToScript(u"Accumulator"_s, FAccum.get(), u"TDBCashActAccumulator"_s);
    return DBAct()->RunPlanScript(cpcDBCashActAdjContrib);
}

void TDBCashAccount::Calculate()
{
    if (!GetActive())
        return;
    TDBBaseCashAccount::Calculate();
    TCashCalcDepth calculating(FCalcDepth);
    if (FFixedIncome->IsFixedIncome())
    {
        SetDistStartDate(FFixedIncome->StartDate());
        SetRetireDateAtCalc(FFixedIncome->StartDate());
    }
    if (GetActHasAccum())
    {
        TRetirePersonBase* owner = Person();
        const int payPerYear = FAccum->PayPerYear() > 0 ? FAccum->PayPerYear() : (owner ? owner->PayPerYear() : 12);
        FBalanceCalc->SetPerson(owner);
        FBalanceCalc->SetPayPerYear(payPerYear);
        TCustomPensionCalcMgr* scripts = DBAct() ? DBAct()->PlanScripts() : nullptr;
        const bool adjusts = scripts && scripts->Active(cpcDBCashActAdjContrib) &&
                             (FScriptFreq != casfNever || FScriptEvents->Count() > 0);
        if (adjusts)
            FAccum->SetOnBeforeDate([this](void*, PAccumDate aDate) { AdjustContrib(aDate); });
        else
            FAccum->SetOnBeforeDate({});
        FBalanceCalc->Calculate(*FAccums);
        FRetireEEBalance = FAccum->EEBalance();
        FRetireERBalance = FAccum->ERBalance();
        SetRetireBalance(RoundCurrencyToCents(FAccum->TotalBalance()));
    }
    if (GetActHasDist())
        CalcPayout();
    CalculateDone();
}

Currency TDBCashAccount::RequestFunds(TRetirePersonMonth& aPersonMonth, double& aPercentTaxable)
{
    if (!FFixedIncome->IsFixedIncome())
        return TDBBaseCashAccount::RequestFunds(aPersonMonth, aPercentTaxable);
    aPercentTaxable = 1;
    const TDBCashActFixedIncome& fixed = *FFixedIncome;
    Currency amount;
    const bool beforeStart = fixed.StartDate() > 0 && aPersonMonth.Date < fixed.StartDate();
    const bool afterEnd = fixed.EndDate() > 0 && aPersonMonth.Date > fixed.EndDate();
    if (!beforeStart && !afterEnd)
        amount = fixed.IncomeFor(aPersonMonth);
    TActRetireMonth* row = MonthlyValues().AddMonth(1.0, Currency(), Currency(), aPersonMonth.Age, aPersonMonth.Date);
    row->SetDistNoBalanceAdj(rartRequired, amount);
    return amount;
}

Currency TDBCashAccount::ReRequestFunds(TRetireAccountRequestType aRequestType, TDateTime aDate, Currency aRequested,
                                        double aPercentTaxable, Currency& aBalance,
                                        TRetireUpdatedBalances* aUpdatedBalances)
{
    if (FNormalPayoutStartDate > 0 && aDate < FNormalPayoutStartDate)
    {
        const TActRetireMonth* row = MonthlyValues().ItemByDate(aDate);
        aBalance = row ? row->Balance() : Currency();
        return {};
    }
    return TDBBaseCashAccount::ReRequestFunds(aRequestType, aDate, aRequested, aPercentTaxable, aBalance,
                                              aUpdatedBalances);
}

// ----------------------------------------------------------- TDBCashAccounts

TDBCashAccount* TDBCashAccounts::Add(int aID, const QString& aName)
{
    if (TDBCashAccount* existing = ByID(aID))
        return existing;
    TRetirePersonBase* person = FDBAct ? FDBAct->Person() : nullptr;
    auto* act = new TDBCashAccount(FActMgr, person, 0, rpmAsNeeded, sdsmAtRetirement, 0);
    act->SetActID(aID);
    act->SetName(aName);
    act->SetDBAct(FDBAct);
    act->SetUseDBPlanDef(false);
    TObjectList<TDBCashAccount>::Add(act);
    return act;
}

TDBCashAccount* TDBCashAccounts::ByID(int aID) const
{
    for (TDBCashAccount* act : *this)
        if (act->GetActID() == aID)
            return act;
    return nullptr;
}

TDBCashAccount* TDBCashAccounts::ByName(const QString& aName) const
{
    for (TDBCashAccount* act : *this)
        if (act->Name().compare(aName, Qt::CaseInsensitive) == 0)
            return act;
    return nullptr;
}

void TDBCashAccounts::Assign(const TDBCashAccounts& aItems)
{
    if (&aItems == this)
        return;
    Clear();
    for (const TDBCashAccount* source : aItems)
        Add(source->GetActID(), source->Name())->Assign(*source);
}
