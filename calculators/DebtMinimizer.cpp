#include "calculators/DebtMinimizer.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/TypedLists.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "core/types/FormatPictures.h"
#include "core/types/SysUtils.h"
#include "engine/rules/LifeExpectancy.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Whole days from aFrom to aTo, truncated toward zero.
int WholeDays(TDateTime aFrom, TDateTime aTo)
{
    return static_cast<int>(std::trunc(aTo - aFrom));
}

// Steps from a month end to the next without encoding a date each time.
class TMonthEnds
{
public:
    explicit TMonthEnds(TDateTime aMonthEnd) : FDate(aMonthEnd) { DecodeDate(aMonthEnd, FYear, FMonth, FDay); }
    TDateTime Next()
    {
        if (++FMonth > 12)
        {
            FMonth = 1;
            ++FYear;
        }
        FDate += DaysInAMonth(FYear, FMonth);
        return FDate;
    }

private:
    TDateTime FDate;
    int FYear = 0, FMonth = 0, FDay = 0;
};

double Grown(double aValue, double aDailyRate, int aDays)
{
    return RoundMoney(aValue * std::pow(1 + aDailyRate, aDays));
}

// A loan's balance with the simple interest of aDays at the per-diem rate
// (APR / 365), as a lender's payoff quote figures the days between two
// payments.
double Accrued(double aValue, double aPerDiemRate, int aDays)
{
    return RoundMoney(aValue * (1 + aPerDiemRate * aDays));
}

QString Money(double aValue)
{
    return FormatCurrencyText(aValue, 2);
}

QString MonthYear(TDateTime aDate)
{
    return FormatDateTime(u"mmmm, yyyy"_s, aDate);
}

// A generic year with aPerYear period ends (at least one).
std::unique_ptr<TDateTimeList> GenericYear(int aPerYear)
{
    auto list = std::make_unique<TDateTimeList>();
    list->CreateGenericYearSchedule(std::clamp(aPerYear, 1, 365));
    return list;
}

}   // namespace

const TEnumNames<TDebtAccountType>& DebtAccountTypeNames()
{
    static const TEnumNames<TDebtAccountType> names{
        {datCreditUnion, u"datCreditUnion"_s, u"Credit Union"_s},
        {datAutomobiel, u"datAutomobiel"_s, u"Automotive"_s},
        {datDeptStore, u"datDeptStore"_s, u"Department Store"_s},
        {datDiscover, u"datDiscover"_s, u"Discover"_s},
        {datFinanceCompany, u"datFinanceCompany"_s, u"Financial Company"_s},
        {datMasterCard, u"datMasterCard"_s, u"Master Card"_s},
        {datVisa, u"datVisa"_s, u"Visa"_s},
        {datAmEx, u"datAmEx"_s, u"American Express"_s},
        {datOther, u"datOther"_s, u"Other"_s},
        {datStudentLoan, u"datStudentLoan"_s, u"Student Loan"_s},
    };
    return names;
}

QString DebtAccountTypeName(int aType)
{
    return DebtAccountTypeNames().Contains(aType) ? DebtAccountTypeNames().Text(aType)
                                                  : DebtAccountTypeNames().Text(datOther);
}

TDateTime DebtMonthEnd(TDateTime aDate)
{
    int y, m, d;
    DecodeDate(aDate, y, m, d);
    return EncodeDate(y, m, DaysInAMonth(y, m));
}

double DebtDailyRate(double aRatePercent)
{
    return std::pow(1 + aRatePercent / 100, 1.0 / 365) - 1;
}

double DebtPeriodicRate(double aAprPercent, int aPerYear)
{
    return aAprPercent / 100 / std::max(aPerYear, 1);
}

double DebtLoanLimit(double aOutstanding, double aBalance, double aLoanablePercent)
{
    const double byBalance = std::min(RoundMoney(std::max(std::min(aBalance, 10000.0), aBalance / 2)), 50000.0);
    return std::min(byBalance, RoundMoney(aBalance * aLoanablePercent / 100)) - aOutstanding;
}

// ------------------------------------------------------------ field tables

namespace {

// A dollar amount of a plan's row, shown to the cent; Currency to the
// tables' readers.
template <class A>
TFieldRow<A> CentsRow(const QString& aName, double A::*aMember, const QString& aCaption)
{
    return TFieldRow<A>{aName, [aMember](const A& a) { return Currency(a.*aMember); }, nullptr, aCaption,
                        u"$,0.00;($,0.00)"_s};
}

template <class A>
TFieldRow<A> DateRow(TDateTime A::*aMember)
{
    return TFieldRow<A>{u"Date"_s, TFieldKind::Date, aMember, aMember, u"Date"_s, u"mm/dd/yyyy"_s};
}

}   // namespace

const TFields<TDebtActMonth>& TDebtActMonth::Fields()
{
    using A = TDebtActMonth;
    static const TFields<TDebtActMonth> fields{
        DateRow(&A::Date),
        CentsRow(u"Payment"_s, &A::Payment, u"Payment"_s),
        TFieldRow<A>{u"Balance"_s, [](const A& a) { return Currency(a.EffectiveBalance()); }, nullptr, u"Balance"_s,
                     u"$,0.00;($,0.00)"_s},
        CentsRow(u"InterestPaid"_s, &A::InterestPaid, u"Interest"_s),
        TFieldRow<A>{u"TransferMonth"_s, &A::TransferMonth, u"Paid by a Loan"_s},
    };
    return fields;
}

const TFields<TTSALoanPayment>& TTSALoanPayment::Fields()
{
    using A = TTSALoanPayment;
    static const TFields<TTSALoanPayment> fields{
        DateRow(&A::Date),
        CentsRow(u"Payment"_s, &A::Payment, u"Payment"_s),
        CentsRow(u"Interest"_s, &A::Interest, u"Interest"_s),
        CentsRow(u"Balance"_s, &A::Balance, u"Balance"_s),
    };
    return fields;
}

const TFields<TTSADeposit>& TTSADeposit::Fields()
{
    using A = TTSADeposit;
    static const TFields<TTSADeposit> fields{
        DateRow(&A::Date),
        CentsRow(u"Deposit"_s, &A::Deposit, u"Deposit"_s),
        CentsRow(u"Interest"_s, &A::Interest, u"Interest"_s),
        CentsRow(u"Balance"_s, &A::Balance, u"Balance"_s),
    };
    return fields;
}

const TFields<TLoanAction>& TLoanAction::Fields()
{
    using F = TFieldRow<TLoanAction>;
    using A = TLoanAction;
    static const TFields<TLoanAction> fields{
        F{u"TimePeriod"_s, &A::TimePeriod, u"When"_s},
        F{u"Descrip"_s, &A::Description, u"Actions to be taken"_s},
    };
    return fields;
}

// ------------------------------------------------------------------ months

void TDebtActMonths::Add(TDateTime aDate, double aPayment, double aBalance, double aInterestPaid)
{
    FItems.push_back({aDate, aPayment, aBalance, aInterestPaid, false});
}

int TDebtActMonths::IndexOfDate(TDateTime aDate) const
{
    if (FItems.empty() || aDate < FItems.front().Date || aDate > FItems.back().Date)
        return -1;
    // The months are in date order.
    const auto it =
        std::lower_bound(FItems.begin(), FItems.end(), aDate,
                         [](const TDebtActMonth& aMonth, TDateTime aValue) { return aMonth.Date < aValue; });
    if (it != FItems.end() && it->Date == aDate)
        return static_cast<int>(it - FItems.begin());
    throw Exception(u"Date not found--strange: %1 [%2--%3]"_s.arg(DateToStr(aDate), DateToStr(FItems.front().Date),
                                                                  DateToStr(FItems.back().Date)));
}

double TDebtActMonths::BalanceForDate(TDateTime aDate) const
{
    const int i = IndexOfDate(aDate);
    return i < 0 ? 0 : FItems[static_cast<size_t>(i)].Balance;
}

// -------------------------------------------------------------------- debt

TDebtAccount::TDebtAccount(bool aTrackPayments, TDebtAccountType aActType, double aBalance, double aLoanRate,
                           double aPayment, TDateTime aToday)
    : FToday(aToday), FTrackPayments(aTrackPayments), FLoanRate(aLoanRate), FBalance(aBalance), FPayment(aPayment),
      FActType(aActType)
{
    BuildSchedule();
}

void TDebtAccount::AssignValues(TDebtAccountType aActType, double aBalance, double aLoanRate, double aPayment,
                                int /*aPayPerYear*/)
{
    FActType = aActType;
    FBalance = aBalance;
    FLoanRate = aLoanRate;
    FPayment = aPayment;
    BuildSchedule();
}

void TDebtAccount::BuildSchedule()
{
    if (FTrackPayments)
        FMonths.Clear();
    // A rebuilt schedule must not keep the payoff month of the inputs before.
    FEndDate = 0;
    FTtlInterestPaid = 0;
    FNumPayments = -1;
    if (FPayment == 0 || FBalance == 0)
        return;
    // A debt's rate is its APR: each month's interest is the balance times
    // APR / 12, as card issuers and lenders amortise.
    const double m = DebtPeriodicRate(FLoanRate, 12);
    FStartDate = LastDayOfMonthAfter(-1, FToday);
    if (FTrackPayments)
        FMonths.Add(FStartDate, 0, FBalance, 0);
    double b = FBalance;
    TDateTime p = FStartDate;
    TMonthEnds months(FStartDate);
    TDateTime c = months.Next();
    int i = 0;
    bool paidOff = false;
    do
    {
        const double g = RoundMoney(b * (1 + m));
        const double interest = g - b;
        if (!std::isfinite(g) || FPayment < interest)
        {
            FTtlInterestPaid = 0;
            FNumPayments = -1;
            return;
        }
        FTtlInterestPaid += interest;
        double payment = FPayment;
        if (FPayment >= g)
        {
            paidOff = true;
            FNumPayments = i + b / FPayment;
            FEndDate = c;
            payment = g;
        }
        b = g - payment;
        ++i;
        if (FTrackPayments)
            FMonths.Add(c, payment, b, interest);
        p = c;
        c = months.Next();
    } while (!paidOff && i <= 500);
    if (i > 500)
    {
        // Counted as never paid off, also when the 501st payment did it.
        FTtlInterestPaid = 0;
        FNumPayments = -1;
        FEndDate = 0;
    }
}

double TDebtAccount::BalanceByDate(TDateTime aDate) const
{
    if (aDate < FStartDate || (FDeactivationMonth > 0 && aDate >= FDeactivationMonth) || aDate >= FEndDate)
        return 0;
    for (int k = 0; k < FMonths.Count(); ++k)
    {
        const TDebtActMonth& month = FMonths[k];
        if (month.Date == aDate)
            return month.EffectiveBalance();
        if (month.Date > aDate && k > 0)
        {
            const TDebtActMonth& before = FMonths[k - 1];
            const double b = before.Balance;
            const int e = WholeDays(before.Date, month.Date);
            const int f = WholeDays(before.Date, aDate);
            if (e > 1 && f > 1)
                return b - RoundMoney(f * (b - month.Balance) / e);
            return b;
        }
    }
    throw Exception(
        u"date not found in debt list %1 [%2--%3]"_s.arg(DateToStr(aDate), DateToStr(FStartDate), DateToStr(FEndDate)));
}

double TDebtAccount::GetInterestThroughDate(TDateTime aDate) const
{
    double sum = 0;
    for (const TDebtActMonth& month : FMonths)
        if (month.Date <= aDate)
            sum += month.InterestPaid;
    return sum;
}

TDebtAccount& TDebtAccounts::Add(TDebtAccountType aActType, double aBalance, double aLoanRate, double aPayment)
{
    FItems.push_back(std::make_unique<TDebtAccount>(true, aActType, aBalance, aLoanRate, aPayment, FToday));
    return *FItems.back();
}

void TDebtAccounts::Assign(const TDebtAccounts& aList)
{
    Clear();
    FToday = aList.FToday;
    for (const auto& debt : aList.FItems)
        Add(debt->ActType(), debt->Balance(), debt->LoanRate(), debt->Payment());
}

double TDebtAccounts::TotalDebt() const
{
    double sum = 0;
    for (const auto& debt : FItems)
        sum += debt->Balance();
    return sum;
}

double TDebtAccounts::TotalPayment() const
{
    double sum = 0;
    for (const auto& debt : FItems)
        sum += debt->Payment();
    return sum;
}

TDateTime TDebtAccounts::MaxDate() const
{
    TDateTime latest = 0;
    for (const auto& debt : FItems)
        latest = std::max(latest, debt->EndDate());
    return latest;
}

double TDebtAccounts::TotalInterest() const
{
    double sum = 0;
    for (const auto& debt : FItems)
        sum += debt->InterestPaid();
    return sum;
}

double TDebtAccounts::GetTotalMonthlyDebt(TDateTime aDate) const
{
    double sum = 0;
    for (const auto& debt : FItems)
        sum += debt->BalanceByDate(aDate);
    return sum;
}

int TDebtAccounts::ActiveCount() const
{
    return static_cast<int>(
        std::count_if(FItems.begin(), FItems.end(), [](const auto& debt) { return debt->DeactivationMonth() == -1; }));
}

void TDebtAccounts::SortByBalanceAt(TDateTime aDate)
{
    // Each balance looked up once, not once per comparison.
    std::vector<std::pair<double, std::unique_ptr<TDebtAccount>>> keyed;
    keyed.reserve(FItems.size());
    for (auto& debt : FItems)
    {
        const double balance = debt->Months().BalanceForDate(aDate);
        keyed.emplace_back(balance, std::move(debt));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        FItems[i] = std::move(keyed[i].second);
}

// -------------------------------------------------------------------- loan

TTSALoan::TTSALoan(TDateTime aStartDate, int aYearCount, int aPayPerYear, double aLoanValue, double aRate)
    : FPayPerYear(std::max(1, aPayPerYear)), FRate(aRate), FStartDate(aStartDate), FLoanValue(aLoanValue),
      FYearCount(aYearCount)
{
    BuildSchedule();
}

void TTSALoan::BuildSchedule()
{
    FPayments.clear();
    // A zero or negative term would divide by zero: it is one payment.
    const int n = std::max(1, FPayPerYear * FYearCount);
    // The loan's rate is an APR: each period's interest is the balance
    // times APR / payments a year, and the level payment is figured at that
    // periodic rate (Regulation Z amortisation). Between payments a balance
    // owed accrues the per-diem rate APR / 365.
    const double q = FRate > 0 ? DebtPeriodicRate(FRate, FPayPerYear) : 0;
    if (FRate > 0)
    {
        FEffectiveRate = FRate / 100 / 365;
        FPayment = RoundMoney(static_cast<double>(CalcLevelPayment(FLoanValue, q, n)));
    }
    else
    {
        FEffectiveRate = 0;
        FPayment = RoundMoney(FLoanValue / n);
    }
    const auto schedule = GenericYear(FPayPerYear);
    FPayments.push_back({FLoanValue, 0, FStartDate, 0});
    double b = FLoanValue;
    TDateTime previous = FStartDate;
    for (int k = 1; k < n; ++k)
    {
        const TDateTime date = schedule->GetNextDate(previous);
        const double g = RoundMoney(b * (1 + q));
        FPayments.push_back({g - FPayment, FPayment, date, g - b});
        b = g - FPayment;
        previous = date;
    }
    // The last payment settles the balance with its period's interest.
    const double g = RoundMoney(b * (1 + q));
    FEndDate = schedule->GetNextDate(previous);
    FPayments.push_back({0, g, FEndDate, g - b});
    FTotalPayments = (n - 1) * FPayment + g;
}

double TTSALoan::BalanceByDate(TDateTime aDate) const
{
    if (aDate < FStartDate || aDate >= FEndDate)
        return 0;
    for (size_t i = 1; i < FPayments.size(); ++i)
        if (FPayments[i].Date >= aDate && aDate >= FPayments[i - 1].Date)
        {
            const int days = WholeDays(FPayments[i - 1].Date, aDate);
            return days >= 1 ? Accrued(FPayments[i].Balance, FEffectiveRate, days) : FPayments[i].Balance;
        }
    return 0;
}

double TTSALoan::AccruedBalance(TDateTime aDate) const
{
    if (aDate > FEndDate || aDate < FStartDate)
        return 0;
    const TTSALoanPayment* before = nullptr;
    for (const TTSALoanPayment& payment : FPayments)
    {
        if (payment.Date == aDate)
            return payment.Balance;
        if (payment.Date < aDate)
            before = &payment;
    }
    const double balance = before ? before->Balance : FLoanValue;
    const TDateTime since = before ? before->Date : FStartDate;
    return Accrued(balance, FEffectiveRate, WholeDays(since, aDate));
}

bool TTSALoans::OpenLoans(TDateTime aDate) const
{
    const TDateTime firstDay = LastDayOfMonthAfter(-1, aDate) + 1;
    return std::any_of(FItems.begin(), FItems.end(),
                       [firstDay](const auto& loan) { return loan->EndDate() >= firstDay; });
}

double TTSALoans::BalanceForDate(TDateTime aDate) const
{
    double sum = 0;
    for (const auto& loan : FItems)
        if (aDate < loan->EndDate())
            sum += loan->BalanceByDate(aDate);
    return sum;
}

double TTSALoans::TotalAccruedBalance(TDateTime aDate) const
{
    double sum = 0;
    for (const auto& loan : FItems)
        sum += loan->AccruedBalance(aDate);
    return sum;
}

// -------------------------------------------------------------------- plan

// The deposit dates of the account, one after another from the first date
// asked for, each worked out once: the generic year's lookup is the costly
// step of a plan's month, and both plans (and every calculation with the
// same number of deposits a year) walk the same dates.
class TDebtDepositDates
{
public:
    // The schedule of aPerYear deposits a year (made anew when it changes).
    const TDateTimeList& Schedule(int aPerYear)
    {
        if (!FSchedule || aPerYear != FPerYear)
        {
            FPerYear = aPerYear;
            FSchedule = GenericYear(aPerYear);
            FChain.clear();
        }
        return *FSchedule;
    }

    // The deposit date after aDate, moved from 28 February to a leap day.
    TDateTime Next(int aPerYear, TDateTime aDate)
    {
        const TDateTimeList& schedule = Schedule(aPerYear);
        auto it = std::lower_bound(FChain.begin(), FChain.end(), aDate);
        if (it == FChain.end() || *it != aDate)
        {
            // Another walk: it starts the chain again.
            FChain.assign(1, aDate);
            it = FChain.begin();
        }
        const auto k = static_cast<std::size_t>(it - FChain.begin());
        if (k + 1 == FChain.size())
            FChain.push_back(AdjustFeb28ToLeapDay(schedule.GetNextDate(aDate)));
        return FChain[k + 1];
    }

private:
    int FPerYear = 0;
    std::unique_ptr<TDateTimeList> FSchedule;
    // Dates in increasing order, each the deposit date after the one before.
    std::vector<TDateTime> FChain;
};

// The running values of one calculation.
struct TLoanPlan::TRun
{
    const TDateTimeList* Schedule = nullptr;
    TDebtDepositDates* Dates = nullptr;
    int PerYear = 12;
    double A = 0;    // account balance
    double D = 0;    // deposit per deposit period
    double FA = 1;   // daily growth factor of the account
    double FB = 1;   // daily growth factor of borrowed money
    TDateTime P = 0, C = 0, M1 = 0, M2 = 0, L = 0, N = 0;

    TDateTime Next(TDateTime aDate) const { return Dates->Next(PerYear, aDate); }
};

TLoanPlan::TLoanPlan(TDebtMinimizer& aDMC, TLoanPlanMethod aLPM)
    : FDMC(aDMC), FDebts(aDMC.Today()), FLoanPlanMethod(aLPM)
{}

TLoanPlan::~TLoanPlan() = default;

void TLoanPlan::Clear()
{
    FTSALoans.Clear();
    FTSAAccount.clear();
    FActions.clear();
    FEndingCalcDate = 0;
}

TLoanPlan::TSplit TLoanPlan::Split(double aFreed, double aPayment) const
{
    const int dep = FDMC.DepPerYear();
    const int pay = FDMC.PayPerYear();
    TSplit s;
    const double perPeriod = dep == 12 ? aFreed : RoundMoney(aFreed * 12 / dep);
    s.Net = perPeriod - aPayment;
    if (s.Net < 0)
    {
        s.Income = dep != pay ? RoundMoney(s.Net * dep / pay) : s.Net;
        return s;
    }
    const double toAccount = RoundMoney(s.Net * FDMC.PercentIncreaseToTSA() / 100);
    // The after-tax amount grossed up to a pre-tax deposit.
    s.Deposit = RoundMoney(FDMC.TaxBracketIncrease() * toAccount);
    s.Income = RoundMoney(s.Net - toAccount);
    if (dep != pay)
        s.Income = RoundMoney(s.Income * dep / pay);
    return s;
}

QString TLoanPlan::ActionTime(const TRun& aRun, TDateTime aMonth) const
{
    if (aMonth == aRun.M1)
        return u"Immediately"_s;
    if (aMonth <= aRun.M2)
        return u"Next Month"_s;
    return MonthYear(aMonth);
}

void TLoanPlan::DepositsUpTo(TRun& aRun, TDateTime aMonth)
{
    while (aRun.N <= aMonth)
    {
        const int days = WholeDays(aRun.L, aRun.N);
        const double before = aRun.A;
        aRun.A = RoundMoney(aRun.A * std::pow(aRun.FA, days));
        const double growth = aRun.A - before;
        aRun.A += aRun.D;
        // The account earns the base rate on what it has lent out.
        if (aRun.FB > 0)
        {
            const double lent = FTSALoans.BalanceForDate(aRun.N);
            aRun.A += RoundMoney(std::pow(aRun.FB, days) * lent - lent);
        }
        FTSAAccount.push_back({aRun.A, aRun.D, aRun.N, growth});
        aRun.L = aRun.N;
        aRun.N = aRun.Next(aRun.N);
    }
}

void TLoanPlan::TakeLoan(TRun& aRun, TLoanTransferMethod aLTM, double aAmount)
{
    const TDateTime c = aRun.C;
    std::vector<TDebtAccount*> chosen;
    double remaining = aAmount;
    auto consider = [&](TDebtAccount& debt) {
        if (debt.DeactivationMonth() != -1)
            return;
        const int idx = debt.Months().IndexOfDate(c);
        // A debt without a month at C has nothing the loan could pay.
        if (idx < 0)
            return;
        const double balance = debt.Months()[idx].Balance;
        if (balance < remaining)
        {
            chosen.push_back(&debt);
            if (aLTM == ltmGreedy)
                debt.Months()[idx].TransferMonth = true;
            remaining -= balance;
        }
    };
    if (aLTM == ltmGreedy)
        for (int i = FDebts.Count() - 1; i >= 0; --i)
            consider(FDebts[i]);
    else
        for (int i = 0; i < FDebts.Count(); ++i)
            consider(FDebts[i]);
    if (chosen.empty())
        return;

    double loanValue = 0;
    double freed = 0;
    QStringList names;
    for (TDebtAccount* debt : chosen)
    {
        debt->SetDeactivationMonth(c);
        loanValue += debt->Months().BalanceForDate(c);
        freed += debt->Payment();
        names << debt->ActName();
    }
    auto loan = std::make_unique<TTSALoan>(c, FDMC.TSALoanYears(), FDMC.DepPerYear(), loanValue, FDMC.LoanRate());
    const TSplit split = Split(freed, loan->Payment());

    QString accounts, pronoun;
    if (names.size() == 1)
    {
        accounts = names.front() + u" account"_s;
        pronoun = u"this account"_s;
    }
    else
    {
        const QString last = names.takeLast();
        accounts = names.join(u", "_s) + u" and "_s + last + u" accounts"_s;
        pronoun = u"these accounts"_s;
    }
    const QString type = FDMC.AccountType();
    const QString indent = u"   "_s;
    QString text = u"Take a loan against your %1 account of %2 and pay off your %3. Take the after-tax payment of %4 "
                   u"to %5 and replace it with"_s.arg(type, Money(loanValue), accounts, Money(freed), pronoun);
    if (split.Net < 0)
        text += u" an after-tax loan payment of %1. This will result in an after-tax per-paycheck reduction of "
                u"income of %2."_s.arg(Money(loan->Payment()), Money(-split.Income));
    else
    {
        text += u":\r"_s + indent + u"1) An after-tax loan payment of %1;"_s.arg(Money(loan->Payment()));
        if (split.Deposit > 0)
            text += u"\r"_s + indent +
                    u"2) A %1 account deposit of %2%3"_s.arg(type, Money(split.Deposit),
                                                             split.Income > 0 ? u";"_s : u"."_s);
        if (split.Income > 0)
            text += u"\r"_s + indent +
                    u"%1) Take a per-paycheck increase in income of %2"_s.arg(split.Deposit > 0 ? 3 : 2)
                        .arg(Money(split.Income));
    }
    FActions.push_back({ActionTime(aRun, c), text});
    FTSALoans.Add(std::move(loan));
    aRun.D += split.Deposit;
}

double TLoanPlan::PayOffDebts(TRun& aRun)
{
    double deposits = 0;
    const QString type = FDMC.AccountType();
    for (int i = 0; i < FDebts.Count(); ++i)
    {
        TDebtAccount& debt = FDebts[i];
        if (debt.DeactivationMonth() != -1 || debt.EndDate() != aRun.C)
            continue;
        debt.SetDeactivationMonth(aRun.C);
        const TSplit split = Split(debt.Payment(), 0);
        deposits += split.Deposit;
        const QString payment = Money(debt.Payment());
        QString text = u"Your %1 loan will be paid off. "_s.arg(debt.ActName());
        if (split.Deposit > 0 && split.Income > 0)
            text += u"Split the after-tax payment of %1 between an increase in income of %2 and a pre-tax %3 "
                    u"deposit of %4."_s.arg(payment, Money(split.Income), type, Money(split.Deposit));
        else if (split.Deposit > 0)
            text += u"Move the after-tax payment of %1 to a pre-tax %2 deposit of %3."_s.arg(payment, type,
                                                                                               Money(split.Deposit));
        else if (split.Income > 0)
            text += u"The after-tax payment of %1 effectively becomes an increase to income."_s.arg(payment);
        else
            text += u"The after-tax payment of %1 results in a decrease of income of %2."_s.arg(payment,
                                                                                                Money(-split.Income));
        FActions.push_back({ActionTime(aRun, aRun.C), text});
    }
    return deposits;
}

double TLoanPlan::EndedLoanPayment(TRun& aRun)
{
    for (int i = 0; i < FTSALoans.Count(); ++i)
    {
        const TTSALoan& loan = FTSALoans[i];
        if (aRun.P <= loan.EndDate() && loan.EndDate() < aRun.C)
        {
            const QString type = FDMC.AccountType();
            FActions.push_back(
                {MonthYear(loan.EndDate()),
                 u"Your %1 %2 loan will be paid off. Move the loan payment of %3 to your %4 account."_s.arg(
                     OrdinalText(i + 1), type, Money(loan.Payment()), type)});
            return loan.Payment();
        }
    }
    return 0;
}

void TLoanPlan::Calculate(TLoanTransferMethod aLTM, TDateTime aHardEndDate)
{
    Clear();
    FDebts.Assign(FDMC.Debts());
    TRun run;
    run.Dates = &FDMC.DepositDates();
    run.PerYear = FDMC.DepPerYear();
    run.Schedule = &run.Dates->Schedule(run.PerYear);
    run.A = FDMC.TSABalance();
    run.D = FDMC.TSAMonthlyDeposit();
    run.FA = 1 + DebtDailyRate(FDMC.TSARate());
    run.FB = 1 + DebtDailyRate(FDMC.LoanBaseRate());

    const TDateTime today = FDMC.Today();
    run.P = LastDayOfMonthAfter(-1, today);
    FTSAAccount.push_back({run.A, 0, run.P, 0});
    TMonthEnds months(run.P);
    run.C = months.Next();
    run.M1 = run.C;
    run.M2 = LastDayOfMonthAfter(1, run.M1);
    run.L = run.Schedule->GetPriorDate(today);
    run.N = run.Schedule->GetNextDate(run.L);
    if (run.N <= today)
        run.N = run.Schedule->GetNextDate(run.N);

    const TDateTime e = aHardEndDate > 0 ? aHardEndDate : FDMC.MaxDate();
    while (run.C <= e && FDebts.ActiveCount() >= 1)
    {
        FDebts.SortByBalanceAt(run.C);
        run.N = run.Next(run.L);
        DepositsUpTo(run, run.C);
        const double limit = DebtLoanLimit(FTSALoans.TotalAccruedBalance(run.C), run.A, FDMC.LoanablePercent());
        if (FLoanPlanMethod == lpmMoveToTSA)
        {
            const TDebtAccount* first = nullptr;
            for (int i = 0; i < FDebts.Count() && !first; ++i)
                if (FDebts[i].DeactivationMonth() == -1)
                    first = &FDebts[i];
            if (!first)
                throw Exception(u"no active months to transfer"_s);
            if (limit > first->Months().BalanceForDate(run.C))
                TakeLoan(run, aLTM, limit);
        }
        double freed = PayOffDebts(run);
        freed += EndedLoanPayment(run);
        if (freed > 0)
            run.D += freed;
        run.P = run.C;
        run.C = months.Next();
    }
    while (run.C <= aHardEndDate || FTSALoans.OpenLoans(run.C))
    {
        DepositsUpTo(run, run.C);
        run.D += EndedLoanPayment(run);
        FEndingCalcDate = run.C;
        run.P = run.C;
        run.C = months.Next();
    }
}

TDateTime TLoanPlan::MaxDate() const
{
    TDateTime latest = 0;
    for (int i = 0; i < FDebts.Count(); ++i)
        latest = std::max(latest, FDebts[i].DeactivationMonth());
    for (int i = 0; i < FTSALoans.Count(); ++i)
        latest = std::max(latest, FTSALoans[i].EndDate());
    return latest;
}

double TLoanPlan::TotalInterest() const
{
    double sum = 0;
    for (int i = 0; i < FDebts.Count(); ++i)
    {
        const TDebtAccount& debt = FDebts[i];
        sum += debt.DeactivationMonth() == -1 ? debt.InterestPaid()
                                              : debt.GetInterestThroughDate(debt.DeactivationMonth());
    }
    for (int i = 0; i < FTSALoans.Count(); ++i)
        sum += FTSALoans[i].TotalInterest();
    return sum;
}

double TLoanPlan::EndingLoanBalance() const
{
    const TDateTime t = DebtMonthEnd(FDMC.EndDate());
    return FDebts.GetTotalMonthlyDebt(t) + FTSALoans.TotalAccruedBalance(t);
}

// --------------------------------------------------------------- minimizer

TDebtMinimizer::TDebtMinimizer(const QString& aActType, int aLoanYears, int aMaxMonths, TDateTime aToday)
    : FToday(aToday), FDebts(aToday), FTSALoanYears(aLoanYears), FActType(aActType),
      FMaxDate(LastDayOfMonthAfter(aMaxMonths + 1, aToday)), FMaxMonths(aMaxMonths)
{
    FProposed = std::make_unique<TLoanPlan>(*this, lpmMoveToTSA);
    FCurrent = std::make_unique<TLoanPlan>(*this, lpmCurrent);
    FDepositDates = std::make_unique<TDebtDepositDates>();
}

TDebtMinimizer::~TDebtMinimizer() = default;

void TDebtMinimizer::EndUpdate()
{
    if (FUpdating > 0)
        --FUpdating;
    if (FUpdating == 0 && FChanged)
        Calculate();
}

void TDebtMinimizer::Calculate()
{
    FProposed->Calculate(ltmGreedy, -1);
    FCurrent->Calculate(ltmGreedy, FProposed->EndingCalcDate());
}

TDateTime TDebtMinimizer::EndDate() const
{
    return FProposed->EndingCalcDate();
}

void TDebtMinimizer::Changed()
{
    FChanged = true;
    if (!Updating())
        Calculate();
}

void TDebtMinimizer::Store(double& aField, double aValue, double aTolerance)
{
    if (std::fabs(aField - aValue) > aTolerance)
    {
        aField = aValue;
        Changed();
    }
}

void TDebtMinimizer::SetCurrentLoan(bool aValue)
{
    if (FCurrentLoan != aValue)
    {
        FCurrentLoan = aValue;
        Changed();
    }
}

void TDebtMinimizer::SetPerYear(int& aField, int aValue)
{
    // 0 would leave the generic year without dates.
    aValue = std::clamp(aValue, 1, 99);
    if (aField != aValue)
    {
        aField = aValue;
        Changed();
    }
}

void TDebtMinimizer::SetTaxBracket(double aValue)
{
    // The factors first: Changed may calculate with them.
    const double bracket = std::clamp(aValue, 0.0, 99.0);
    if (std::fabs(FTaxBracket - bracket) > RateTolerance)
    {
        FTaxBracketDecrease = 1 - bracket / 100;
        FTaxBracketIncrease = 1 / FTaxBracketDecrease;
    }
    Store(FTaxBracket, bracket, RateTolerance);
}

void TDebtMinimizer::SetPercentIncreaseToTSA(double aValue)
{
    Store(FPercentIncreaseToTSA, std::clamp(aValue, 0.0, 100.0), RateTolerance);
}
