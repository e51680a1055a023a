#include "engine/accounts/LumpSumAct.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/CashValueAccount.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/rules/RetireActMsgs.h"

#include <algorithm>
#include <cmath>

namespace {

// The largest amount money holds, in cents, with room to spare.
constexpr long double MaxCents = 9.2e16L;

// Cents, half to even; false when the amount is beyond what money holds.
bool TryRound2(long double aValue, Currency& aResult)
{
    const long double cents = aValue * 100.0L;
    if (!std::isfinite(cents) || std::fabs(cents) >= MaxCents)
        return false;
    aResult = Currency::FromRaw(RoundHalfEven(cents) * (Currency::Scale / 100));
    return true;
}

// An inherited IRA is a savings account that follows the inherited RMD rule.
bool IsInheritedIRA(TRetireAccount* aAccount)
{
    if (aAccount->RetireAccountType() != ratSavings)
        return false;
    auto* cash = dynamic_cast<TCashValueAccount*>(aAccount);
    return cash && cash->GetRMDMethod() == 2;
}

}   // namespace

const TEnumNames<TLumpSumTrigger>& LumpSumTriggerNames()
{
    static const TEnumNames<TLumpSumTrigger> names{
        {lstClientAge, QStringLiteral("lstClientAge"), QStringLiteral("Client's Age")},
        {lstDate, QStringLiteral("lstDate"), QStringLiteral("Date")},
        {lstYearsAfterRetire, QStringLiteral("lstYearsAfterRetire"), QStringLiteral("Years After Client Retirement")},
        {lstClientDeath, QStringLiteral("lstClientDeath"), QStringLiteral("Client Life Expectancy")},
        {lstSpouseDeath, QStringLiteral("lstSpouseDeath"), QStringLiteral("Spouse Life Expectancy")},
    };
    return names;
}

const TEnumNames<TLumpSumDistMethod>& LumpSumDistMethodNames()
{
    static const TEnumNames<TLumpSumDistMethod> names{
        {lsdmNormal, QStringLiteral("lsdmNormal"), QStringLiteral("Normal")},
        {lsdmDeposit, QStringLiteral("lsdmDeposit"), QStringLiteral("Deposit in an Account")},
    };
    return names;
}

const TFields<TLumpSumAct>& TLumpSumAct::Fields()
{
    using F = TFieldRow<TLumpSumAct>;
    using A = TLumpSumAct;
    static const TFields<TLumpSumAct> fields{
        F{QStringLiteral("Name"), &A::Name, &A::SetName, QStringLiteral("Name")}.Column(QStringLiteral("Fund_Name")),
        F{QStringLiteral("Trigger"), &A::Trigger, &A::SetTrigger, LumpSumTriggerNames(), QStringLiteral("Event Type")}
            .Column(QStringLiteral("Trigger_Id")),
        F{QStringLiteral("TriggerValue"), &A::TriggerValue, &A::SetTriggerValue}.Column(QStringLiteral("Trigger_Value")),
        F{QStringLiteral("MovePreRetireEventToStart"), &A::MovePreRetireEventToStart, &A::SetMovePreRetireEventToStart,
          QStringLiteral("If the Event Occurs Prior to Retirement, Move it to the Start of Retirement")},
        F{QStringLiteral("Growth"), &A::Growth, &A::SetGrowth, QStringLiteral("Annual Increase"),
          QStringLiteral(",0.0000%;(,0.0000%)")}
            .Range(-10, 10),
        F{QStringLiteral("DistValue"), &A::DistValue, &A::SetDistValue, QStringLiteral("Current Value"),
          QStringLiteral("$,0;($,0)")}
            .Range(0, 999999999),
        F{QStringLiteral("DistMethod"), &A::DistMethod, &A::SetDistMethod, LumpSumDistMethodNames(),
          QStringLiteral("Distribution Method")}
            .Column(QStringLiteral("DistMethod_Id")),
        F{QStringLiteral("DistActUniqueName"), &A::DistActUniqueName, &A::SetDistActUniqueName,
          QStringLiteral("Account to Deposit Funds Into")},
    };
    return fields;
}

// ---------------------------------------------------------------- TLumpSumAct

TLumpSumAct::TLumpSumAct(TRetireActMgr* aActMgr, Currency aDistValue, double aGrowth, double aTriggerValue,
                         int aTrigger, const QString& aName, int aActID, TLumpSumActs* aList)
    : TRetireAccount(aActMgr, aActMgr ? aActMgr->Client() : nullptr), FList(aList)
{
    FDistValue = aDistValue;
    FGrowth = aGrowth;
    // The trigger first: the value is held to its range.
    FTrigger = aTrigger;
    SetTriggerValue(aTriggerValue);
    SetName(aName);
    SetActID(aActID);
}

TLumpSumAct::~TLumpSumAct() = default;

void TLumpSumAct::Assign(const TRetireAccount& aSource)
{
    if (const auto* src = dynamic_cast<const TLumpSumAct*>(&aSource); src && src != this)
    {
        FTrigger = src->FTrigger;
        FTriggerValue = src->FTriggerValue;
        FGrowth = src->FGrowth;
        FDistValue = src->FDistValue;
        FMovePreRetireEventToStart = src->FMovePreRetireEventToStart;
        FDistMethod = src->FDistMethod;
        FDistActUniqueName = src->FDistActUniqueName;
        FPaymentDate = src->FPaymentDate;
        FRequestEndDate = src->FRequestEndDate;
        FLumpSumValue = src->FLumpSumValue;
        FEffectiveDistMethod = src->FEffectiveDistMethod;
        FRangeWarningGiven = src->FRangeWarningGiven;
        FDistAct = src->FDistAct;
    }
    TRetireAccount::Assign(aSource);
    // A copy in another case must find its receiving account among that
    // case's accounts before it pays anything.
    if (aSource.ActMgr() != ActMgr())
        SetDirty(true);
}

void TLumpSumAct::CalcIfDirty()
{
    // A receiving account freed since the calculation is never paid into:
    // the calculation runs again and finds another way.
    if (FEffectiveDistMethod == lsdmDeposit && !(ActMgr() && ActMgr()->IsValidAct(FDistAct)))
        SetDirty(true);
    if (GetDirty() && !Calculating())
        Calculate();
}

TDateTime TLumpSumAct::GetDistRequestEndDate()
{
    CalcIfDirty();
    return FRequestEndDate;
}

bool TLumpSumAct::GetHasTransfers()
{
    CalcIfDirty();
    return FEffectiveDistMethod == lsdmDeposit;
}

Currency TLumpSumAct::GetLumpSumValue()
{
    CalcIfDirty();
    return FLumpSumValue;
}

TDateTime TLumpSumAct::GetPaymentDate()
{
    CalcIfDirty();
    return FPaymentDate;
}

TRetireAccount* TLumpSumAct::FindDistAct(const TRetireAccounts& aCandidates) const
{
    if (!FDistActUniqueName.isEmpty())
    {
        for (int i = 0; i < aCandidates.Count(); ++i)
            if (aCandidates[i]->GetUniqueName().compare(FDistActUniqueName, Qt::CaseInsensitive) == 0)
                return aCandidates[i];
        return nullptr;
    }
    // The remembered account, compared by address only: it may be gone.
    return FDistAct && aCandidates.ContainsAct(FDistAct) ? FDistAct : nullptr;
}

QString TLumpSumAct::GetDistActName()
{
    if (!FList)
        return QString();
    TRetireAccounts candidates(ActMgr());
    FList->GetDistDepositActs(candidates);
    TRetireAccount* account = FindDistAct(candidates);
    return account ? account->GetUniqueName() : QString();
}

void TLumpSumAct::Calculate()
{
    ++FCalcDepth;
    struct TDepthGuard
    {
        int& Depth;
        ~TDepthGuard() { --Depth; }
    } guard{FCalcDepth};

    TRetireAccount::Calculate();
    TRetireActMgr* mgr = ActMgr();
    // The client may have entered the manager after this account.
    if (mgr && Person() != mgr->Client())
    {
        if (Person())
            Person()->RemoveAct(this);
        SetPerson(mgr->Client());
        if (Person())
            Person()->Accounts().AddAct(this);
    }
    TRetirePersonBase* client = Person();
    const TDateTime retireEnd = mgr ? mgr->RetireEndDate() : 0;

    TDateTime payment = 0;
    switch (FTrigger)
    {
    case lstClientAge: payment = client ? IncDateByYears(client->DOB(), FTriggerValue) : 0; break;
    case lstDate: payment = std::trunc(FTriggerValue); break;
    case lstYearsAfterRetire:
        if (client)
        {
            payment = IncDateByYears(client->RetireDate(), FTriggerValue);
            if (std::trunc(payment) == std::trunc(client->RetireDate()))
                payment = LastDayOfMonthAfter(1, payment);
        }
        break;
    case lstClientDeath: payment = client ? client->RetireLifeExpectDate() : 0; break;
    case lstSpouseDeath:
        // Without a spouse in the household the event never comes within
        // the projection.
        if (mgr && mgr->HasSpouse() && mgr->Spouse())
            payment = mgr->Spouse()->RetireLifeExpectDate();
        else
            payment = LastDayOfMonthAfter(1, retireEnd);
        break;
    default: throw Exception(QString::asprintf("Starting trigger for cash infusion (%d) is unassigned", FTrigger));
    }
    payment = LastDayOfMonthInt(payment);

    // Where the payment goes is settled first: a deposit lands in the first
    // retirement month itself, income only from the month after.
    TRetireAccount* distAct = nullptr;
    bool transferFailed = false;
    if (FDistMethod == lsdmDeposit)
    {
        TRetireAccounts candidates(mgr);
        if (FList)
            FList->GetDistDepositActs(candidates);
        distAct = FindDistAct(candidates);
        transferFailed = distAct == nullptr;
    }
    FEffectiveDistMethod = FDistMethod == lsdmDeposit && distAct ? lsdmDeposit : lsdmNormal;
    if (distAct)
        FDistAct = distAct;

    TDateTime retireStart = mgr ? mgr->EarliestRetireDate() : 0;
    if (FEffectiveDistMethod != lsdmDeposit)
        retireStart = LastDayOfMonthAfter(1, retireStart);
    if (FMovePreRetireEventToStart && payment < retireStart)
        payment = retireStart;
    FPaymentDate = payment;
    FRequestEndDate = payment;
    SetDistStartDate(payment);

    if (payment < retireStart)
        Errors().Add(rmtError, Name(),
                     QStringLiteral("Lump sum distribution occurs prior to the start of retirement and is not taken "
                                    "into consideration"));
    else if (payment > retireEnd)
        Errors().Add(rmtError, Name(),
                     QStringLiteral("Lump sum distribution occurs after retirement and is not taken into "
                                    "consideration"));

    // The amount grows once for every 1 January up to the payment.
    const TDateTime today = Date();
    if (FGrowth != 0 && payment > today)
    {
        const int years = CountDayOfYearBetween(1, 1, today, payment);
        Currency amount;
        if (TryRound2(FDistValue.ToExtended() * std::pow(1.0L + FGrowth / 100.0L, years), amount))
        {
            FLumpSumValue = amount;
            FRangeWarningGiven = false;
        }
        else
        {
            FLumpSumValue = Currency();
            if (!FRangeWarningGiven)
                Errors().Add(rmtWarning, Name(),
                             QString::asprintf("Calculation value for lump sum account '%s' is beyond the range. "
                                               "Distribution value will be zero. Please check account settings.",
                                               qUtf8Printable(Name())));
            FRangeWarningGiven = true;
        }
    }
    else
    {
        FLumpSumValue = FDistValue;
        FRangeWarningGiven = false;
    }

    if (transferFailed)
    {
        TRetireAccount* named =
            FDistActUniqueName.isEmpty() || !mgr ? nullptr : mgr->Accounts().FindActByUniqueName(FDistActUniqueName);
        const QString reason =
            named ? QStringLiteral("Unable to transfer to \"%1\", the account does not accept transfers.")
                        .arg(named->GetName())
                  : QStringLiteral("Unable to transfer funds: account not found.");
        Errors().Add(rmtWarning, Name(), reason + QStringLiteral(" The normal distribution method will be used."));
    }

    SetRetireDateAtCalc(client ? client->RetireDate() : 0);
    CalculateDone();
}

void TLumpSumAct::RecordMonth(const TRetirePersonMonth& aPersonMonth, TRetireAccountRequestType aType, Currency aAmount)
{
    const TDateTime date = std::trunc(aPersonMonth.Date);
    TActRetireMonths& months = MonthlyValues();
    TActRetireMonth* record = months.Count() > 0 ? months.Last() : nullptr;
    if (!record || date > std::trunc(record->Date()))
        record = months.AddMonth(1.0, Currency(), Currency(), aPersonMonth.Age, date);
    record->SetDistNoBalanceAdj(aType, aAmount);
}

Currency TLumpSumAct::RequestFunds(TRetirePersonMonth& aPersonMonth, double& aPercentTaxable)
{
    CalcIfDirty();
    const bool paid = std::trunc(aPersonMonth.Date) == FPaymentDate && FEffectiveDistMethod == lsdmNormal;
    const Currency amount = paid ? FLumpSumValue : Currency();
    aPercentTaxable = 0;
    RecordMonth(aPersonMonth, rartRequired, amount);
    return amount;
}

Currency TLumpSumAct::ReRequestFunds(TRetireAccountRequestType /*aRequestType*/, TDateTime /*aDate*/,
                                     Currency /*aRequested*/, double /*aPercentTaxable*/, Currency& aBalance,
                                     TRetireUpdatedBalances* /*aUpdatedBalances*/)
{
    aBalance = Currency();
    return Currency();
}

void TLumpSumAct::AddMonthTransfers(TRetirePersonMonth& aPersonMonth, TRetireActTxs& aTxs)
{
    CalcIfDirty();
    if (FEffectiveDistMethod != lsdmDeposit || !FDistAct || std::trunc(aPersonMonth.Date) != FPaymentDate)
        return;
    aTxs.AddWithdrawal(this, FDistAct, FLumpSumValue, FLumpSumValue, FPaymentDate);
    RecordMonth(aPersonMonth, rartTransfer, FLumpSumValue);
}

QString TLumpSumAct::GetTriggerValueText() const
{
    switch (FTrigger)
    {
    case lstClientAge:
    case lstYearsAfterRetire: return FormatTrimmedValue(FTriggerValue, 2);
    case lstDate: return DateToStr(FTriggerValue);
    default: return QStringLiteral("N/A");
    }
}

void TLumpSumAct::SetTrigger(int aValue)
{
    if (aValue == FTrigger)
        return;
    FTrigger = aValue;
    Changed();
}

void TLumpSumAct::SetTriggerValue(double aValue)
{
    double value = std::isnan(aValue) ? 0 : aValue;
    switch (FTrigger)
    {
    case lstClientAge: value = std::clamp(value, 40.0, 99.0); break;
    case lstDate: value = std::clamp(value, 40179.0, 73050.0); break;   // 1 January 2010 .. 31 December 2099
    case lstYearsAfterRetire: value = std::clamp(value, 0.0, 99.0); break;
    case lstClientDeath:
    case lstSpouseDeath: value = 0; break;
    default: break;
    }
    if (!DoubleValuesDiffer(value, FTriggerValue))
        return;
    FTriggerValue = value;
    Changed();
}

void TLumpSumAct::SetGrowth(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FGrowth))
        return;
    FGrowth = aValue;
    Changed();
}

void TLumpSumAct::SetDistValue(Currency aValue)
{
    if (!CurrencyValuesDiffer(aValue, FDistValue))
        return;
    FDistValue = aValue;
    Changed();
}

void TLumpSumAct::SetMovePreRetireEventToStart(bool aValue)
{
    if (aValue == FMovePreRetireEventToStart)
        return;
    FMovePreRetireEventToStart = aValue;
    Changed();
}

void TLumpSumAct::SetDistMethod(int aValue)
{
    if (aValue == FDistMethod)
        return;
    FDistMethod = aValue;
    Changed();
}

void TLumpSumAct::SetDistActUniqueName(const QString& aValue)
{
    if (aValue.compare(FDistActUniqueName, Qt::CaseInsensitive) == 0)
        return;
    FDistActUniqueName = aValue;
    FDistAct = nullptr;
    Changed();
}

// --------------------------------------------------------------- TLumpSumActs

TLumpSumAct* TLumpSumActs::AddAccount(Currency aDistValue, double aGrowth, double aTriggerValue, int aTrigger,
                                      const QString& aName, int aActID)
{
    auto* account = new TLumpSumAct(Manager(), aDistValue, aGrowth, aTriggerValue, aTrigger, aName, aActID, this);
    AddAct(account);
    return account;
}

TLumpSumAct* TLumpSumActs::AddDefault(int aActID)
{
    return AddAccount(Currency(), 0, 72, lstClientAge, GetNewActName(), aActID);
}

void TLumpSumActs::Assign(const TLumpSumActs& aList)
{
    if (&aList == this)
        return;
    Clear();
    for (int i = 0; i < aList.Count(); ++i)
        AddDefault(aList.Items(i)->GetActID())->Assign(*aList.Items(i));
}

void TLumpSumActs::GetDistDepositActs(TRetireAccounts& aList) const
{
    if (!Manager())
    {
        aList.Clear();
        return;
    }
    Manager()->CollectAccounts(aList, true, [](TRetireAccount* aAccount) {
        return aAccount->GetSupportsTransferDeposits() && aAccount->RetireAccountType() != ratSideFund &&
               !IsInheritedIRA(aAccount) && aAccount->GetActive();
    });
}

bool TLumpSumActs::GetMonthsOutOfDate() const
{
    for (TLumpSumAct* account : FItems)
    {
        if (!account->Person() || account->MonthlyValues().Count() == 0)
            continue;
        const TDateTime start = account->GetDistStartDate();
        const TDateTime end = account->GetDistRequestEndDate();
        const int expected = std::trunc(start) == std::trunc(end) ? 1 : CountMonthsBetweenDates(start, end) + 1;
        if (account->MonthlyValues().Count() != expected)
            return true;
    }
    return false;
}
