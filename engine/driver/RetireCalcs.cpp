#include "engine/driver/RetireCalcs.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "engine/rules/FieldAccess.h"
#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireActDistMgr.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/RetireIncomeNeed.h"
#include "engine/rules/LifeExpectancy.h"
#include "engine/rules/RetireActMsgs.h"
#include "engine/rules/RetireCalcSettings.h"

#include <QScopeGuard>
#include <algorithm>

namespace {

const TRetireCasePersonKind* GDefaultPersonKind = nullptr;

const TRetireCasePersonKind* CheckedKind(const TRetireCasePersonKind* aKind)
{
    const TRetireCasePersonKind* kind = aKind ? aKind : GDefaultPersonKind;
    if (!kind)
        throw Exception(QStringLiteral("No person class is registered for projection cases."));
    return kind;
}

}   // namespace

const TRetireCasePersonKind* DefaultRetireCasePersonKind()
{
    return GDefaultPersonKind;
}

void SetDefaultRetireCasePersonKind(const TRetireCasePersonKind* aKind)
{
    GDefaultPersonKind = aKind;
}

// ------------------------------------------------------------ construction

TRetireCalcs::TRetireCalcs(bool aAdvanced, const TRetireCasePersonKind* aPersonKind)
    : FPersonKind(CheckedKind(aPersonKind))
{
    FDestroying = false;
    FActMgr = std::make_unique<TRetireActMgr>();
    FActMgr->SetOnInvalidate(MakeNotifyEvent(this, &TRetireCalcs::ManagerInvalidated));
    FActMgr->SetOnHouseholdIncomeForYear([this](int aYear) { return HouseholdIncomeForYear(aYear); });

    FAdvanced = aAdvanced;
    FLifeExpectancy = std::make_unique<TLifeExpectancyValues>();
    std::unique_ptr<TRetirePersonBase> client =
        FPersonKind->CreatePerson(FActMgr.get(), FLifeExpectancy.get(), csClient);
    std::unique_ptr<TRetirePersonBase> spouse =
        FPersonKind->CreatePerson(FActMgr.get(), FLifeExpectancy.get(), csSpouse);
    FClient = client.get();
    FSpouse = spouse.get();

    FRetireValues = std::make_unique<TRetireSavingValues>(this);
    FRetireValues->SetOnChanged(MakeNotifyEvent(this, &TRetireCalcs::ValuesChanged));

    FRetireLifeExpectAutoCalc = true;
    FPersonList.Add(std::move(client));
    FPersonList.Add(std::move(spouse));
    // The persons know each other through the manager (Spouse()).
    for (TRetirePersonBase* person : {FClient, FSpouse})
    {
        person->SetOnChange(MakeNotifyEvent(this, &TRetireCalcs::ValuesChanged));
        person->SetOnAccountChanged(MakeNotifyEvent(this, &TRetireCalcs::PersonChanged));
    }

    FSavingsActs = std::make_unique<TSavingsActs>(FActMgr.get());
    FKnownIncomeActs = std::make_unique<TKnownIncomeActs>(FActMgr.get());
    FLumpSumActs = std::make_unique<TLumpSumActs>(FActMgr.get());
    FDirty = false;
}

TRetireCalcs::~TRetireCalcs()
{
    FDestroying = true;
    // Nothing may call back into a half-destroyed case.
    FActMgr->SetOnInvalidate(TNotifyEvent());
    FActMgr->SetOnHouseholdIncomeForYear({});
    for (TRetirePersonBase* person : {FClient, FSpouse})
    {
        person->SetOnChange(TNotifyEvent());
        person->SetOnAccountChanged(TNotifyEvent());
    }
    FRetireValues->SetOnChanged(TNotifyEvent());
    FLumpSumActs.reset();
    FKnownIncomeActs.reset();
    FSavingsActs.reset();
    FPersonList.Clear();
    FClient = nullptr;
    FSpouse = nullptr;
    FRetireValues.reset();
    FLifeExpectancy.reset();
    FActMgr.reset();
}

void TRetireCalcs::Assign(const TRetireCalcs& aCalcs)
{
    if (&aCalcs == this)
        return;
    FAdvanced = aCalcs.FAdvanced;
    FDirty = true;
    FHasSpouse = aCalcs.FHasSpouse;
    FClient->Assign(*aCalcs.FClient);
    FSpouse->Assign(*aCalcs.FSpouse);
    FActMgr->Assign(*aCalcs.FActMgr);
    FKnownIncomeActs->Assign(*aCalcs.FKnownIncomeActs);
    FLumpSumActs->Assign(*aCalcs.FLumpSumActs);
    FPreRetireInflation = aCalcs.FPreRetireInflation;
    FRetireInflation = aCalcs.FRetireInflation;
    FRetireLifeExpectAutoCalc = aCalcs.FRetireLifeExpectAutoCalc;
    FRetireValues->Assign(*aCalcs.FRetireValues);
    FSavingsActs->Assign(*aCalcs.FSavingsActs);
    // Destroying is not copied: a source on its way out would leave this
    // case deaf to every change.
    FActMgr->Assign(*aCalcs.FActMgr);
}

// ------------------------------------------------------------------ change

void TRetireCalcs::Changed()
{
    FDirty = true;
}

void TRetireCalcs::Invalidate()
{
    FDirty = true;
    FClient->Invalidate();
    FSpouse->Invalidate();
    FRetireValues->Invalidate();
}

void TRetireCalcs::ManagerInvalidated(void* /*aSender*/)
{
    if (!FDestroying)
        Invalidate();
}

void TRetireCalcs::ValuesChanged(void* /*aSender*/)
{
    if (FDestroying || FActMgr->IsLocked())
        return;
    TRetireAccounts accounts(FActMgr.get());
    FRetireValues->GetAccounts(accounts);
    accounts.InvalidateAll();
    FRetireValues->Invalidate();
}

void TRetireCalcs::PersonChanged(void* /*aSender*/)
{
    if (FDestroying)
        return;
    FRetireValues->Invalidate();
    Changed();
}

void TRetireCalcs::ApplyInflation()
{
    for (TRetirePersonBase* person : {FClient, FSpouse})
    {
        // The person's own change notice would invalidate everything once
        // per value; the case does that once afterwards.
        person->SetOnChange(TNotifyEvent());
        const auto reconnect = qScopeGuard(
            [this, person] { person->SetOnChange(MakeNotifyEvent(this, &TRetireCalcs::ValuesChanged)); });
        person->SetHasSpouse(FHasSpouse);
        person->SetPreRetireCOLA(FPreRetireInflation);
        person->SetRetireCOLA(FRetireInflation);
    }
}

// ----------------------------------------------------------------- setters

void TRetireCalcs::SetHasSpouse(bool aValue)
{
    if (FHasSpouse == aValue)
        return;
    FHasSpouse = aValue;
    FActMgr->DataChanged();
    ApplyInflation();
    if (!aValue)
    {
        FSavingsActs->MoveSpouseAccountsToClient();
        FKnownIncomeActs->MoveAccountsToClient();
        // Lump sums belong to the client already.
    }
    Changed();
}

void TRetireCalcs::SetPreRetireInflation(double aValue)
{
    if (!DoubleValuesDiffer(FPreRetireInflation, aValue))
        return;
    FPreRetireInflation = aValue;
    ApplyInflation();
    Changed();
}

void TRetireCalcs::SetRetireInflation(double aValue)
{
    if (!DoubleValuesDiffer(FRetireInflation, aValue))
        return;
    FRetireInflation = aValue;
    ApplyInflation();
    Changed();
}

void TRetireCalcs::SetRetireLifeExpectAutoCalc(bool aValue)
{
    if (FRetireLifeExpectAutoCalc == aValue)
        return;
    FRetireLifeExpectAutoCalc = aValue;
    Changed();
}

// ----------------------------------------------------------------- queries

const TFields<TRetireCalcs>& TRetireCalcs::Fields()
{
    using F = TFieldRow<TRetireCalcs>;
    using A = TRetireCalcs;
    static const TFields<TRetireCalcs> fields{
        F{QStringLiteral("Advanced"), &A::Advanced, nullptr},
        F{QStringLiteral("Dirty"), &A::Dirty, nullptr},
        F{QStringLiteral("HasPreRetireInflation"), &A::HasPreRetireInflation, nullptr},
        // Read-only: the ordinal of the higher person (csSpouse with a spouse).
        F{QStringLiteral("HighCS"), field_access::AsInt<&A::HighCS>, nullptr},
        F{QStringLiteral("HasSpouse"), &A::HasSpouse, &A::SetHasSpouse},
        F{QStringLiteral("PreRetireInflation"), &A::PreRetireInflation, &A::SetPreRetireInflation},
        F{QStringLiteral("RetireStartDate"), &A::RetireStartDate, nullptr},
        F{QStringLiteral("FirstRetiredDate"), &A::FirstRetiredDate, nullptr},
        F{QStringLiteral("BothRetiredDate"), &A::BothRetiredDate, nullptr},
        F{QStringLiteral("RetireEndDate"), &A::RetireEndDate, nullptr},
        F{QStringLiteral("RetireInflation"), &A::RetireInflation, &A::SetRetireInflation},
        F{QStringLiteral("RetireLifeExpectAutoCalc"), &A::RetireLifeExpectAutoCalc, &A::SetRetireLifeExpectAutoCalc},
        F{QStringLiteral("RetireMonthCount"), &A::RetireMonthCount, nullptr},
        F{QStringLiteral("SpouseHasPlan"), &A::SpouseHasPlan, nullptr},
    };
    return fields;
}

TRetireCalcSettings& TRetireCalcs::Settings() const
{
    return FActMgr->Settings();
}

TRetirePersonBase* TRetireCalcs::Persons(int aIndex) const
{
    if (aIndex < 0 || aIndex >= FPersonList.Count())
        throw EListError(QStringLiteral("Argument out of range"));
    return FPersonList.Items(aIndex);
}

TDateTime TRetireCalcs::RetireStartDate() const
{
    if (!FHasSpouse)
        return FClient->RetireDate();
    const TDateTime client = FClient->RetireDate();
    const TDateTime spouse = FSpouse->RetireDate();
    // A person without a date does not move the start.
    if (spouse <= 0)
        return client;
    if (client <= 0)
        return client;
    return std::min(client, spouse);
}

TDateTime TRetireCalcs::BothRetiredDate() const
{
    if (!FHasSpouse)
        return FClient->RetireDate();
    return std::max(FClient->RetireDate(), FSpouse->RetireDate());
}

TDateTime TRetireCalcs::RetireEndDate() const
{
    if (!FHasSpouse)
        return FClient->RetireLifeExpectDate();
    return std::max(FClient->RetireLifeExpectDate(), FSpouse->RetireLifeExpectDate());
}

int TRetireCalcs::RetireMonthCount() const
{
    if (!FHasSpouse)
        return FClient->RetireMonths() + 1;
    return CalendarMonthsBetween(RetireStartDate(), RetireEndDate()) + 1;
}

int TRetireCalcs::GetFirstRetireYear() const
{
    if (!FHasSpouse)
        return FClient->RetireYear();
    return std::min(FClient->RetireYear(), FSpouse->RetireYear());
}

double TRetireCalcs::GetYearsUntilFirstRetire() const
{
    if (!FHasSpouse)
        return FClient->YearsUntilRetire();
    return std::min(FClient->YearsUntilRetire(), FSpouse->YearsUntilRetire());
}

bool TRetireCalcs::HasPreRetireInflation() const
{
    return FRetireValues->IncomeModels().IncomeMethod() == ritnmDollar;
}

bool TRetireCalcs::SpouseHasPlan() const
{
    return FHasSpouse && FPersonKind->PensionAct(FSpouse) != nullptr &&
           FPersonKind->PensionPlanID(FSpouse) != NonCountingSpousePlanID;
}

// -------------------------------------------------------------- operations

void TRetireCalcs::Calculate()
{
    for (int cs = csClient; cs <= HighCS(); ++cs)
    {
        const auto who = static_cast<TClientSpouse>(cs);
        ForEachOtherAct([who](TRetireAccount* aAct) {
            if (aAct->GetHasPerson() && aAct->GetUsesPerson(who))
                aAct->Invalidate();
        });
    }
    FDirty = false;
}

void TRetireCalcs::ForEachOtherAct(const std::function<void(TRetireAccount*)>& aProc) const
{
    for (int i = 0; i < FSavingsActs->Count(); ++i)
        aProc(FSavingsActs->Items(i));
    for (int i = 0; i < FKnownIncomeActs->Count(); ++i)
        aProc(FKnownIncomeActs->Items(i));
    for (int i = 0; i < FLumpSumActs->Count(); ++i)
        aProc(FLumpSumActs->Items(i));
}

void TRetireCalcs::ResetRequests()
{
    FClient->ResetRequests();
    FSpouse->ResetRequests();
}

void TRetireCalcs::SetAccountIndexes()
{
    const int savings = FSavingsActs->Count();
    const int known = FKnownIncomeActs->Count();
    for (int i = 0; i < savings; ++i)
        FSavingsActs->Items(i)->SetSortOrder(i);
    for (int j = 0; j < known; ++j)
        FKnownIncomeActs->Items(j)->SetSortOrder(savings + j);
    for (int k = 0; k < FLumpSumActs->Count(); ++k)
        FLumpSumActs->Items(k)->SetSortOrder(savings + known + k);
}

bool TRetireCalcs::IsOtherAct(const TRetireAccount* aAct)
{
    return dynamic_cast<const TSavingsAct*>(aAct) || dynamic_cast<const TKnownIncomeAct*>(aAct) ||
           dynamic_cast<const TLumpSumAct*>(aAct);
}

bool TRetireCalcs::IsUniqueActName(const QString& aName) const
{
    auto same = [&aName](const QString& aOther) { return aName.compare(aOther, Qt::CaseInsensitive) == 0; };
    if (same(QStringLiteral("Shortfall")))
        return false;
    bool used = false;
    ForEachOtherAct([&](TRetireAccount* aAct) { used = used || same(aAct->GetName()); });
    if (used)
        return false;
    for (int cs = csClient; cs <= HighCS(); ++cs)
    {
        TRetirePersonBase* person = FPersonList.Items(cs);
        if (FPersonKind->PensionActType(person) == 0)
            continue;
        if (same(FPersonKind->PensionActName(person)))
            return false;
        TRetireAccounts& own = person->Accounts();
        for (int i = 0; i < own.Count(); ++i)
            if (same(own.Items(i)->GetName()))
                return false;
    }
    return true;
}

bool TRetireCalcs::HasPensionActType(int aType) const
{
    for (int cs = csClient; cs <= HighCS(); ++cs)
        if (FPersonKind->PensionActType(FPersonList.Items(cs)) == aType)
            return true;
    return false;
}

void TRetireCalcs::GetOtherActMessages(TRetireActMsgs& aMsgs) const
{
    auto copy = [&aMsgs](TRetireAccount* aAct) {
        const TRetireActMsgs& msgs = aAct->Errors();
        for (int i = 0; i < msgs.Count(); ++i)
        {
            const TRetireActMsg* msg = msgs.Items(i);
            aMsgs.Add(msg->MsgType(), msg->ActName(), msg->Msg());
        }
    };
    ForEachOtherAct(copy);
}

void TRetireCalcs::LoadDistPriority(const TCustomIniFile& aIF)
{
    FRetireValues->DistMgr().LoadFromINIFile(aIF);
}

void TRetireCalcs::SaveDistPriority(TCustomIniFile& aIF) const
{
    FRetireValues->DistMgr().SaveToINIFile(aIF);
}

Currency TRetireCalcs::HouseholdIncomeForYear(int aYear)
{
    Currency result;
    if (aYear <= FClient->RetireYear())
        result += FClient->AnnualIncomeForYear(aYear);
    if (FHasSpouse && aYear <= FSpouse->RetireYear())
        result += FSpouse->AnnualIncomeForYear(aYear);
    result += FRetireValues->GetTotalIncomeForYear(static_cast<Word>(std::clamp(aYear, 0, 65535)));
    return result;
}
