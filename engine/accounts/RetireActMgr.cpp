#include "engine/accounts/RetireActMgr.h"

#include "core/DateRoutines.h"
#include "core/types/Fields.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/rules/RetireCalcSettings.h"
#include "platform/trace/Trace.h"

#include <QCollator>
#include <cmath>

// ------------------------------------------------------------ list routines

namespace RetireAccountLists {
int ActID(const TRetireAccount* aAccount)
{
    return aAccount->GetActID();
}

QString Name(TRetireAccount* aAccount)
{
    return aAccount->GetName();
}

TRetireAccountType AccountType(const TRetireAccount* aAccount)
{
    return aAccount->RetireAccountType();
}

bool Active(TRetireAccount* aAccount)
{
    return aAccount->GetActive();
}

bool HasRMDMoney(TRetireAccount* aAccount)
{
    return aAccount->GetHasRMDMoney();
}

void Changed(TRetireAccount* aAccount)
{
    aAccount->Changed();
}

void Invalidate(TRetireAccount* aAccount)
{
    aAccount->Invalidate();
}

void Calculate(TRetireAccount* aAccount)
{
    aAccount->Calculate();
}

void Destroy(TRetireAccount* aAccount)
{
    delete aAccount;
}

bool MonthsOutOfDate(const TRetireActMgr* aManager, const std::vector<TRetireAccount*>& aAccounts)
{
    if (!aManager || !aManager->Client())
        return false;
    // A month-record count more than one month away from the owner's
    // retirement months means the records predate a change of dates.
    if (aManager->HasSpouse())
    {
        const TDateTime end = aManager->RetireEndDate();
        int expected[2];
        for (TClientSpouse cs : {csClient, csSpouse})
            expected[cs] =
                static_cast<int>(std::ceil(Years360Between(end, aManager->GetPerson(cs)->RetireDate()) * 12));
        for (TRetireAccount* account : aAccounts)
            if (account->GetActive() && account->Person() &&
                std::abs(account->MonthlyValues().Count() - expected[account->Person()->ClientSpouse()]) > 1)
                return true;
        return false;
    }
    const int months = aManager->Client()->RetireMonths();
    for (TRetireAccount* account : aAccounts)
        if (account->GetActive() && std::abs(account->MonthlyValues().Count() - months) > 1)
            return true;
    return false;
}

void TraceOwnedListDestroyed(int aCount)
{
    if (TracingOn)
        TTrace::Instance().SendValue(QStringLiteral("Destroying Other Accounts List"),
                                     QStringLiteral("%1 [%2]").arg(QStringLiteral("TRetireOtherAccounts")).arg(aCount));
}
}   // namespace RetireAccountLists

// ------------------------------------------------------------ TRetireAccounts

namespace RetireActMgr {
// Whole days of a date; -1 (no date) stays below every real date.
long long WholeDays(TDateTime aDate)
{
    return static_cast<long long>(std::floor(aDate));
}

long long WholeDollars(Currency aValue)
{
    return aValue.Raw() / Currency::Scale;
}
}   // namespace RetireActMgr

void TRetireAccounts::SortByName()
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(FItems.begin(), FItems.end(), [&](TRetireAccount* a, TRetireAccount* b) {
        return collator.compare(a->GetName(), b->GetName()) < 0;
    });
}

void TRetireAccounts::SortForRetireYearsBalanceChart()
{
    using RetireActMgr::WholeDays;
    using RetireActMgr::WholeDollars;
    std::stable_sort(FItems.begin(), FItems.end(), [](TRetireAccount* a, TRetireAccount* b) {
        TActRetireMonths& ma = a->MonthlyValues();
        TActRetireMonths& mb = b->MonthlyValues();
        if (WholeDays(ma.BalanceStartDate()) != WholeDays(mb.BalanceStartDate()))
            return WholeDays(ma.BalanceStartDate()) < WholeDays(mb.BalanceStartDate());
        if (WholeDays(ma.BalanceEndDate()) != WholeDays(mb.BalanceEndDate()))
            return WholeDays(ma.BalanceEndDate()) > WholeDays(mb.BalanceEndDate());
        return WholeDollars(ma.InitialBalance()) < WholeDollars(mb.InitialBalance());
    });
}

void TRetireAccounts::SortForRetireYearsIncomeChart()
{
    using RetireActMgr::WholeDays;
    using RetireActMgr::WholeDollars;
    std::stable_sort(FItems.begin(), FItems.end(), [](TRetireAccount* a, TRetireAccount* b) {
        TActRetireMonths& ma = a->MonthlyValues();
        TActRetireMonths& mb = b->MonthlyValues();
        if (WholeDays(ma.FirstDistDate()) != WholeDays(mb.FirstDistDate()))
            return WholeDays(ma.FirstDistDate()) < WholeDays(mb.FirstDistDate());
        if (WholeDays(ma.DistEndDate()) != WholeDays(mb.DistEndDate()))
            return WholeDays(ma.DistEndDate()) > WholeDays(mb.DistEndDate());
        return WholeDollars(ma.TotalDist()) < WholeDollars(mb.TotalDist());
    });
}

TRetireAccount* TRetireAccounts::FindActByUniqueName(const QString& aName) const
{
    for (TRetireAccount* account : FItems)
        if (account->GetUniqueName().compare(aName, Qt::CaseInsensitive) == 0)
            return account;
    return nullptr;
}

// ------------------------------------------------------ menus and messages

QString TActsPopupMenuItem::ToString() const
{
    QString text = QStringLiteral("%1,%2,%3").arg(FID).arg(FKind).arg(FCaption);
    if (FKind == 3)
        text += QStringLiteral(",%1").arg(FValue);
    return text;
}

TActsPopupMenuItem* TActsPopupMenuItems::Add(int aKind, int aID, const QString& aCaption, int aValue)
{
    auto* item = new TActsPopupMenuItem(aKind, aID, aCaption, aValue);
    TObjectList<TActsPopupMenuItem>::Add(item);
    return item;
}

QString TActsPopupMenuItems::ToString() const
{
    QStringList lines;
    for (const TActsPopupMenuItem* item : *this)
        lines << item->ToString();
    return lines.join(QStringLiteral("\r\n"));
}

QString TRetireAddSavingsMsg::AddSavingsMsg(bool aHasSpouse, bool aDiffRetireDates, TClientSpouse aCS, int aPayPerYear,
                                            TAddSavingsFreq aAddPayConfig)
{
    QString freq;
    if (aAddPayConfig == asfMonthly || aPayPerYear == 12)
        freq = QStringLiteral("Monthly");
    else
    {
        QString owner;
        if (aHasSpouse)
            owner = (aCS == csSpouse ? QStringLiteral("Spouse") : QStringLiteral("Client")) + QStringLiteral("'s ");
        freq = QStringLiteral("per %1Paycheck").arg(owner);
    }
    return QStringLiteral("Additional Savings is %1 and Occurs Until %2Retirement.")
        .arg(freq, aDiffRetireDates ? QStringLiteral("the First ") : QString());
}

// -------------------------------------------------------------- TRetireActMgr

TRetireActMgr::TRetireActMgr()
    : FAccounts(std::make_unique<TRetireAccounts>(nullptr)),
      FSettings(std::make_unique<TRetireCalcSettings>(MakeNotifyEvent(this, &TRetireActMgr::SettingsChanged))),
      FCurrentYear(YearOf(Date()))
{}

TRetireActMgr::~TRetireActMgr() = default;

void TRetireActMgr::Assign(const TRetireActMgr& aMgr)
{
    if (&aMgr != this)
        FSettings->Assign(*aMgr.FSettings);
}

void TRetireActMgr::SetPerson(TClientSpouse aClientSpouse, TRetirePersonBase* aPerson)
{
    if (aClientSpouse == csSpouse)
        FSpouse = aPerson;
    else
        FClient = aPerson;
}

TRetirePersonBase* TRetireActMgr::GetPerson(TClientSpouse aClientSpouse) const
{
    return aClientSpouse == csSpouse ? FSpouse : FClient;
}

void TRetireActMgr::RegisterAct(TRetireAccount* aAct)
{
    FAccounts->AddAct(aAct);
}

void TRetireActMgr::UnregisterAct(TRetireAccount* aAct)
{
    FAccounts->Extract(aAct);
    if (!FPersonsHoldAccounts)
        return;
    if (FClient)
        FClient->RemoveAct(aAct);
    if (FSpouse)
        FSpouse->RemoveAct(aAct);
}

bool TRetireActMgr::IsValidAct(const TRetireAccount* aAct) const
{
    return FAccounts->IndexOf(aAct) >= 0;
}

void TRetireActMgr::InvalidateCalcs()
{
    if (!IsLocked() && FOnInvalidate.Assigned())
        FOnInvalidate(this);
}

void TRetireActMgr::SettingsChanged(void* /*aSettings*/)
{
    InvalidateCalcs();
}

bool TRetireActMgr::HasSpouse() const
{
    return FClient && FClient->HasSpouse();
}

bool TRetireActMgr::SameRetireDate() const
{
    return HasSpouse() && FSpouse && FClient->RetireDate() == FSpouse->RetireDate();
}

TRetirementStatusSet TRetireActMgr::RetireStatusAt(TDateTime aDate) const
{
    if (!HasSpouse() || !FSpouse)
        return TRetirementStatusSet{csClient};
    TRetirementStatusSet status;
    if (FClient->RetireDate() <= aDate)
        status.Include(csClient);
    if (aDate >= FSpouse->RetireDate())
        status.Include(csSpouse);
    return status;
}

TDateTime TRetireActMgr::EarliestRetireDate() const
{
    if (!FClient)
        return 0;
    if (HasSpouse() && FSpouse)
        return std::min(FClient->RetireDate(), FSpouse->RetireDate());
    return FClient->RetireDate();
}

TDateTime TRetireActMgr::LatestRetireDate() const
{
    if (!FClient)
        return 0;
    // A single household's second retirement is the end of its projection.
    if (HasSpouse() && FSpouse)
        return std::max(FClient->RetireDate(), FSpouse->RetireDate());
    return FClient->RetireLifeExpectDate();
}

TDateTime TRetireActMgr::EarliestLifeExpectDate() const
{
    if (!FClient)
        return 0;
    if (HasSpouse() && FSpouse)
        return std::min(FClient->RetireLifeExpectDate(), FSpouse->RetireLifeExpectDate());
    return FClient->RetireLifeExpectDate();
}

TDateTime TRetireActMgr::RetireEndDate() const
{
    if (!FClient)
        return 0;
    if (HasSpouse() && FSpouse)
        return std::max(FClient->RetireLifeExpectDate(), FSpouse->RetireLifeExpectDate());
    return FClient->RetireLifeExpectDate();
}

void TRetireActMgr::CollectAccounts(TRetireAccounts& aList, bool aIncludeInactive,
                                    const std::function<bool(TRetireAccount*)>& aFilter) const
{
    aList.Clear();
    const bool hasSpouse = HasSpouse();
    for (int i = 0; i < FAccounts->Count(); ++i)
    {
        TRetireAccount* account = FAccounts->Items(i);
        if (aList.ContainsAct(account))
            continue;
        if (!hasSpouse && account->Person() && account->Person()->ClientSpouse() == csSpouse)
            continue;
        if (!aIncludeInactive && !account->GetActive())
            continue;
        if (aFilter && !aFilter(account))
            continue;
        aList.AddAct(account);
    }
}

const TFields<TRetireActMgr>& TRetireActMgr::Fields()
{
    using namespace Qt::Literals::StringLiterals;
    using F = TFieldRow<TRetireActMgr>;
    using M = TRetireActMgr;
    static const TFields<TRetireActMgr> fields{
        F{u"SpouseHasSameRetireDate"_s, &M::SpouseHasSameRetireDate, nullptr},
        F{u"RetireEndDate"_s, TFieldKind::Date, &M::RetireEndDate, nullptr},
        F{u"AccumTrackingMethod"_s, &M::AccumTrackingMethod, &M::SetAccumTrackingMethod},
        F{u"HasSpouse"_s, &M::HasSpouse, nullptr},
        F{u"SameRetireDate"_s, &M::SameRetireDate, nullptr},
        F{u"Calculating"_s, &M::Calculating, nullptr},
        F{u"IsQuibrant"_s, &M::IsQuibrant, nullptr},
    };
    return fields;
}

const TFields<TRetireTaxCalcClass>& TRetireTaxCalcClass::Fields()
{
    using F = TFieldRow<TRetireTaxCalcClass>;
    using A = TRetireTaxCalcClass;
    static const TFields<TRetireTaxCalcClass> fields{
        F{QStringLiteral("Accounts"), &A::Accounts, nullptr},
    };
    return fields;
}
