#include "engine/accounts/RetireAccount.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetireFundTypes.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/rules/RMDCalc.h"
#include "engine/rules/RetireActMsgs.h"
#include "engine/rules/RetireCalcSettings.h"
#include "platform/trace/Trace.h"

#include <cmath>
#include <vector>

namespace RetireAccount {
Currency AccountRound2(long double aValue)
{
    return Currency::FromRaw(RoundHalfEven(aValue * 100.0L) * (Currency::Scale / 100));
}

// Format's "%m": dollars with thousands separators and cents.
QString Money(Currency aValue)
{
    return FormatCurrencyText(aValue.ToDouble(), 2);
}
}   // namespace RetireAccount

using RetireAccount::AccountRound2;
using RetireAccount::Money;

// ----------------------------------------------------------- prompt captions

QString TDistStartMethodPrompt::Prompt(TSavingsDistStartMethods aStartMethod, bool aAssignDefault,
                                       const QString& aCaption)
{
    switch (aStartMethod)
    {
    case sdsmDate: return QStringLiteral("Start Date");
    case sdsmOwnersAge: return QStringLiteral("Owner's Age");
    case sdsmYearsAfterRetirement: return QStringLiteral("Years After Retirement");
    default: return aAssignDefault ? QStringLiteral("Start Date") : aCaption;
    }
}

// ------------------------------------------------------------ TRetireAccount

TRetireAccount::TRetireAccount(TRetireActMgr* aActMgr, TRetirePersonBase* aPerson)
{
    FActID = -1;
    FPerson = aPerson;
    if (aPerson)
        aPerson->Accounts().AddAct(this);
    FMonthlyValues = std::make_unique<TActRetireMonths>(this, MakeNotifyEvent(this, &TRetireAccount::MonthsCleared));
    FPreRetireValues = std::make_unique<TPreRetireValues>(aActMgr);
    FRMDCalc = std::make_unique<TRMDCalcClass>();
    FActMgr = aActMgr;
    if (aActMgr)
        aActMgr->RegisterAct(this);
    FContribInfo = std::make_unique<TAnnualContribInfo>(TNotifyEvent(
        this, [this](void*) { Changed(); }, "TRetireAccount::ContribInfoChanged"));
    FErrors = std::make_unique<TRetireActMsgs>();
}

TRetireAccount::~TRetireAccount()
{
    // The derived parts are gone by now, so the class's own name can no
    // longer be asked; the trace names the base.
    if (TracingOn)
        TTrace::Instance().SendValue(QStringLiteral("ClassName"), QStringLiteral("TRetireAccount"));
    if (FActMgr)
        FActMgr->UnregisterAct(this);
    FErrors.reset();
    FContribInfo.reset();
    FRMDCalc.reset();
    FPreRetireValues.reset();
    FMonthlyValues.reset();
    if (FPerson)
        FPerson->RemoveAct(this);
}

void TRetireAccount::Assign(const TRetireAccount& aSource)
{
    if (&aSource == this)
        return;
    FDirty = aSource.FDirty;
    FActID = aSource.FActID;
    FSortOrder = aSource.FSortOrder;
    FTaxTransferStartAge = aSource.FTaxTransferStartAge;
    FTaxTransferPreTransIncrease = aSource.FTaxTransferPreTransIncrease;
    FTaxTransferYears = aSource.FTaxTransferYears;
    FTaxTransferTransIncrease = aSource.FTaxTransferTransIncrease;
    FTaxTransferBracket = aSource.FTaxTransferBracket;
    FTaxTransferDollar = aSource.FTaxTransferDollar;
    FTaxTransferMethod = aSource.FTaxTransferMethod;
    FHasTaxTransfer = aSource.FHasTaxTransfer;
    FTaxTransferTargetInternalName = aSource.FTaxTransferTargetInternalName;
    F_TaxTransferStartDate = aSource.F_TaxTransferStartDate;
    F_TaxTransferStartYears = aSource.F_TaxTransferStartYears;
    FTaxTransferDisabled = aSource.FTaxTransferDisabled;
    FNotes = aSource.FNotes;
    FTag = aSource.FTag;
    FPaycheckActType = aSource.FPaycheckActType;
    FFootnote = aSource.FFootnote;
    FDistStartDate = aSource.FDistStartDate;
    FName = aSource.FName;
    FContribInfo->Assign(*aSource.FContribInfo);
    FErrors->Assign(*aSource.FErrors);
    FRetireDateAtCalc = aSource.FRetireDateAtCalc;
}

bool TRetireAccount::GetAllowEEContrib()
{
    return FContribInfo->AllowEEContrib();
}

bool TRetireAccount::GetAllowERContrib()
{
    return FContribInfo->AllowERContrib();
}

void TRetireAccount::CalculateDone()
{
    FDirty = false;
}

bool TRetireAccount::GetUsesPerson(TClientSpouse aClientSpouse)
{
    return FPerson && FPerson->ClientSpouse() == aClientSpouse;
}

QString TRetireAccount::GetPersonSuffix()
{
    if (!FPerson)
        return QString();
    const bool hasSpouse = FActMgr ? FActMgr->HasSpouse() : FPerson->HasSpouse();
    return hasSpouse ? QStringLiteral(" (%1)").arg(FPerson->FirstName()) : QString();
}

TDateTime TRetireAccount::GetDistStartDate()
{
    if (FDirty)
        Calculate();
    return FDistStartDate;
}

bool TRetireAccount::GetIndexContribLimits()
{
    return FActMgr && FActMgr->Settings().IndexContribLimits();
}

bool TRetireAccount::GetIndexERContribLimits()
{
    return FActMgr && FActMgr->Settings().IndexContribLimits();
}

void TRetireAccount::Calculate()
{
    FPreRetireValues->Clear();
    FNotes.clear();
    FTaxTransferDisabled = false;
    FErrors->Clear();
    FContribInfo->SetIndexContribLimits(GetIndexContribLimits());
    FContribInfo->SetIndexERContribLimits(GetIndexERContribLimits());
}

void TRetireAccount::MakeTaxTransferDeposit(TDateTime /*aDate*/, Currency /*aAfterTaxValue*/)
{
    throw Exception(QStringLiteral("MakeTaxTransferDeposit not accessible."));
}

void TRetireAccount::DepositExcessFunds(TDateTime /*aDate*/, Currency /*aFunds*/)
{
    throw Exception(ClassName() +
                    QStringLiteral(" does not support depositing excess funds. Unable to process request."));
}

void TRetireAccount::ResetRequests()
{
    FMonthlyValues->Clear();
    FDirty = true;
}

void TRetireAccount::Changed()
{
    FDirty = true;
    FMonthlyValues->Clear();
    if (FActMgr)
        FActMgr->ActChanged();
    if (FPerson && FPerson->OnAccountChanged().Assigned())
        FPerson->OnAccountChanged()(FPerson);
}

void TRetireAccount::Invalidate()
{
    FDirty = true;
    FMonthlyValues->Clear();
    FPreRetireValues->Clear();
}

void TRetireAccount::DepositTransfer(TRetireActTx& /*aTx*/, TRetireActTxs& /*aTxs*/, TDateTime /*aDate*/)
{
    throw Exception(QStringLiteral("Account type") + ClassName() +
                    QStringLiteral(" does not handle deposit transfers"));
}

TDateTime TRetireAccount::GetDistRequestStartDate()
{
    if (FDirty)
        Calculate();
    return FRetireDateAtCalc;
}

bool TRetireAccount::HasIncome()
{
    for (const TActRetireMonth* month : *FMonthlyValues)
        if (month->TotalDist() > Currency())
            return true;
    return false;
}

QString TRetireAccount::InternalName()
{
    const bool spouses = FPerson && FPerson->ClientSpouse() == csSpouse;
    return QStringLiteral("%1_%2%3").arg(ClassName()).arg(GetActID()).arg(spouses ? QStringLiteral("S") : QString());
}

Currency TRetireAccount::GetBalanceForDate(bool aRetireFirst, TDateTime aDate)
{
    const TActRetireMonths& months = *FMonthlyValues;
    const TPreRetireBalances& itemized = FPreRetireValues->ItemizedValues();
    const bool monthsAnswer = months.Count() > 0 && months.First()->Date() <= aDate;
    const bool itemizedAnswer =
        itemized.Count() > 0 && itemized.First()->Date() <= aDate && aDate <= itemized.Last()->Date();
    if (aRetireFirst)
    {
        if (monthsAnswer)
            return months.BalanceForDate(aDate);
        if (itemizedAnswer)
            return itemized.BalanceForDate(aDate);
    }
    else
    {
        if (itemizedAnswer)
            return itemized.BalanceForDate(aDate);
        if (monthsAnswer)
            return months.BalanceForDate(aDate);
    }
    return Currency();
}

TDateTime TRetireAccount::DistStartDateForMethod(TSavingsDistStartMethods aMethod, double aValue)
{
    if (!FPerson)
        return 0;
    return DistStartDateFor(aMethod, aValue, FPerson->RetireDate(), FPerson->DOB());
}

TDateTime TRetireAccount::DistStartDateFor(TSavingsDistStartMethods aMethod, double aValue, TDateTime aRetireDate,
                                           TDateTime aDOB)
{
    try
    {
        TDateTime start = aRetireDate;
        switch (aMethod)
        {
        case sdsmDate: start = std::trunc(aValue); break;
        case sdsmOwnersAge: start = std::trunc(IncDateByYears(aDOB, aValue)); break;
        case sdsmYearsAfterRetirement: start = std::trunc(IncDateByYears(aRetireDate, aValue)); break;
        case sdsm59Half: start = EncodeDate(YearOf(aDOB) + 59 + (MonthOf(aDOB) > 6 ? 1 : 0), 1, 31); break;
        default: break;
        }
        start = LastDayOfMonthInt(start);
        // Distributions never start before retirement.
        return std::max(aRetireDate, start);
    }
    catch (const std::exception&)
    {
        return aRetireDate;
    }
}

Currency TRetireAccount::CalcAmortizedPayment(bool aUseCOLA, TDateTime aStartDate, Currency aFeePercent,
                                              Currency aEndBalance, double aROR, Currency aBalance)
{
    TTraceMethod trace(QStringLiteral("CalcAmortizedPayment"));
    // The payment runs to the owner's life expectancy; without an owner
    // there is none.
    if (!FPerson)
        return Currency();

    const bool hasFee = aFeePercent > Currency();
    const long double feeFactor = 1.0L - aFeePercent.ToExtended() / 100.0L;
    const TDateTime retireDate = FPerson->RetireDate();
    const TDateTime lifeExpectDate = FPerson->RetireLifeExpectDate();
    const TDateTime start = retireDate < aStartDate ? aStartDate : retireDate;
    if (start >= lifeExpectDate || aBalance <= Currency(1))
        return Currency();
    if (aBalance - aEndBalance < Currency(1) && aROR < 0.00001)
        return Currency();

    // The month ends from the start to the first one not before the
    // life-expectancy date, after a first step at the start date itself.
    const int raiseMonth = FPerson->RetireRaiseMonth();
    TDateDaysRaiseItems steps;
    steps.Add(aStartDate, 0, false);
    TDateTime date = start;
    TDateTime previous = aStartDate;
    do
    {
        date = LastDayOfMonthAfter(1, date);
        steps.Add(date, static_cast<int>(std::trunc(date) - std::trunc(previous)), MonthOf(date) == raiseMonth);
        previous = date;
    } while (date < lifeExpectDate);
    const int stepCount = steps.Count();

    const long double dailyRate365 = std::pow(1.0L + aROR / 100.0L, 1.0L / 365) - 1;
    const long double dailyRate366 = std::pow(1.0L + aROR / 100.0L, 1.0L / 366) - 1;
    const long double colaFactor = aUseCOLA ? 1.0L + FPerson->RetireCOLA() / 100.0L : 1.0L;
    const bool firstStepPays = !(retireDate >= start);

    // A step's growth does not depend on the trial payment: worked out once
    // for the hundreds of trials of the search below.
    std::vector<long double> growth(static_cast<std::size_t>(stepCount));
    for (int i = 0; i < stepCount; ++i)
    {
        const TDateDaysRaiseItem* step = steps.Items(i);
        const double rate =
            GetRateForDate(0, static_cast<double>(step->LeapYear() ? dailyRate366 : dailyRate365), step->Date());
        growth[static_cast<std::size_t>(i)] = std::pow(1.0L + rate, step->Days());
    }

    auto simulate = [&](Currency aPayment) -> Currency {
        Currency balance = aBalance;
        Currency payment = aPayment;
        for (int i = 0; i < stepCount; ++i)
        {
            const TDateDaysRaiseItem* step = steps.Items(i);
            const Currency grown = AccountRound2(growth[static_cast<std::size_t>(i)] * balance.ToExtended());
            if (aUseCOLA && step->DoRaise())
                payment = AccountRound2(payment.ToExtended() * colaFactor);
            balance = (i == 0 && !firstStepPays) ? grown : grown - payment;
            if (hasFee && step->Month() == 12)
                balance = AccountRound2(balance.ToExtended() * feeFactor);
        }
        return balance;
    };

    Currency low = Currency(static_cast<int>(std::trunc((aBalance - aEndBalance).ToExtended() / (3.0L * stepCount))));
    Currency high =
        Currency(static_cast<double>(std::fabs(aBalance.ToExtended()) * (1.0L + aROR / 100.0L) * (1.0L / 12) * 3));
    Currency highResult = simulate(high);
    if (highResult > aEndBalance)
    {
        const Currency firstLow = low;
        const Currency firstLowResult = simulate(firstLow);
        low = high;
        const Currency lowResult = highResult;
        high = high * 10;
        highResult = simulate(high);
        // Even ten times the first high estimate leaves more than the target:
        // no level payment reaches it.
        if (highResult > aEndBalance)
            throw Exception(QStringLiteral("Unable to calculate amortized balance of %1 over %2 months.\r"
                                           "Calculations included low estimates of %3, %4 (result: %5), and a high \r"
                                           "estimate of %6 (result: %7). Rate of return: %8")
                                .arg(Money(aBalance))
                                .arg(stepCount)
                                .arg(QStringLiteral("%1 (result: %2)").arg(Money(firstLow), Money(firstLowResult)))
                                .arg(Money(low), Money(lowResult), Money(high), Money(highResult))
                                .arg(QString::number(aROR, 'f', 4)));
    }

    for (int iteration = 1; iteration <= 500; ++iteration)
    {
        const Currency mid = AccountRound2((high + low).ToExtended() / 2);
        const Currency result = simulate(mid);
        if (aEndBalance > result)
            high = mid;
        else if (result >= aEndBalance + Currency(100))
            low = mid;
        else
            return mid;
        if (high - low < Currency::FromRaw(300))
            break;
    }
    return low;
}

int TRetireAccount::ContribLimitClassID() const
{
    return FContribInfo->FundClassID();
}

void TRetireAccount::SetContribLimitClassID(int aValue)
{
    FContribInfo->SetFundClassID(aValue);
}

QString TRetireAccount::ContribLimitClassName() const
{
    const TBaseRetireFundTypeClass fundClass = FContribInfo->FundClass();
    return fundClass ? fundClass->FundName() : QStringLiteral("None");
}

Currency TRetireAccount::CurrAnnualEEMaxContrib()
{
    const int year = FActMgr ? FActMgr->CurrentYear() : YearOf(Date());
    const int birthYear = FPerson ? FPerson->BirthYear() : 0;
    const double cola = FPerson ? FPerson->PreRetireCOLA() : 0;
    const bool catchup = FPerson && year >= birthYear + 50;
    const bool age60Increase = FPerson && birthYear + 60 <= year && year <= birthYear + 63;
    FContribInfo->UpdateLimitsForYear(year, birthYear, false, catchup, age60Increase, false, cola);
    return FContribInfo->EEAnnualLimit();
}

// ------------------------------------------------------------------ setters

void TRetireAccount::SetTaxTransferStartAge(int aValue)
{
    if (aValue == FTaxTransferStartAge)
        return;
    FTaxTransferStartAge = aValue;
    Changed();
}

void TRetireAccount::SetTaxTransferPreTransIncrease(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FTaxTransferPreTransIncrease))
        return;
    FTaxTransferPreTransIncrease = aValue;
    Changed();
}

void TRetireAccount::SetTaxTransferYears(int aValue)
{
    if (aValue == FTaxTransferYears)
        return;
    FTaxTransferYears = aValue;
    Changed();
}

void TRetireAccount::SetTaxTransferTransIncrease(double aValue)
{
    if (DoubleValuesSame(aValue, FTaxTransferTransIncrease))
        return;
    FTaxTransferTransIncrease = aValue;
    Changed();
}

void TRetireAccount::SetTaxTransferBracket(double aValue)
{
    if (DoubleValuesSame(aValue, FTaxTransferBracket))
        return;
    FTaxTransferBracket = aValue;
    Changed();
}

void TRetireAccount::SetTaxTransferDollar(Currency aValue)
{
    if (!CurrencyValuesDiffer(aValue, FTaxTransferDollar))
        return;
    FTaxTransferDollar = aValue;
    Changed();
}

void TRetireAccount::SetTaxTransferMethod(TRetireTaxTransferMethod aValue)
{
    if (aValue == FTaxTransferMethod)
        return;
    FTaxTransferMethod = aValue;
    Changed();
}

void TRetireAccount::SetHasTaxTransfer(bool aValue)
{
    if (aValue == FHasTaxTransfer)
        return;
    FHasTaxTransfer = aValue;
    Changed();
}

void TRetireAccount::SetTaxTransferTargetInternalName(const QString& aValue)
{
    if (aValue.compare(FTaxTransferTargetInternalName, Qt::CaseInsensitive) == 0)
        return;
    FTaxTransferTargetInternalName = aValue;
    Changed();
}
