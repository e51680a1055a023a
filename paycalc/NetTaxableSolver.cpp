#include "paycalc/NetTaxableSolver.h"

#include "core/types/DateTime.h"
#include "core/types/SysUtils.h"
#include "paycheck/Employer.h"
#include "paycheck/Paycheck.h"
#include "paycheck/TaxTables.h"

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

constexpr std::int64_t Cent = Currency::Scale / 100;
// The bisection stops once its ends lie at most 1.1 cents apart.
constexpr std::int64_t CloseEnough = 110;
// Guards the walks and the bisection against a table whose withholding does
// not rise with income; far more rounds than any real table needs.
constexpr int MaxSteps = 1000000;

// Half a cent to the even cent, on counts of 1/10000 dollar.
std::int64_t RoundToCent(std::int64_t aRaw)
{
    std::int64_t cents = aRaw / Cent;
    std::int64_t rest = aRaw % Cent;
    if (rest < 0)
    {
        rest += Cent;
        --cents;
    }
    if (rest * 2 > Cent || (rest * 2 == Cent && (cents % 2) != 0))
        ++cents;
    return cents * Cent;
}

QString Money(Currency aValue)
{
    return FormatCurrencyText(aValue.ToDouble(), 2);
}

// A year described by a calendar year, else 0.
int CalendarYearOf(const TTaxYear* aYear)
{
    bool ok = false;
    const int year = aYear ? aYear->Description().trimmed().toInt(&ok) : 0;
    return ok && year > 1900 && year < 10000 ? year : 0;
}

}   // namespace

TNetTaxableSolver::TNetTaxableSolver() : FPaycheck(std::make_unique<TPaycheck>()) {}

TNetTaxableSolver::~TNetTaxableSolver()
{
    FPaycheck->SetEmployer(nullptr);
}

void TNetTaxableSolver::Init(const TPaycheck& aSource)
{
    FPaycheck->Assign(aSource);
    FPaycheck->SetPayPerYear(FPaycheck->ActualTaxableCheckCount());
    FPaycheck->SetOverrideERPayPerYear(true);
}

bool TNetTaxableSolver::StateAvailable() const
{
    if (!FPaycheck->ShowStateTaxes())
        return false;
    const int id = FPaycheck->UsedStateTaxTableID();
    return id > 0 && !TaxTables().GetTaxTableByID(id)->Years().IsEmpty();
}

QString TNetTaxableSolver::StateCaption() const
{
    if (!StateAvailable())
        return u"N/A"_s;
    return u"%1 &Withholding Taxes"_s.arg(TaxTables().GetTaxTableByID(FPaycheck->UsedStateTaxTableID())->TableName);
}

TTaxTable* TNetTaxableSolver::Table() const
{
    TTaxTable* table = TaxTables().GetTaxTableByID(IsState() ? FPaycheck->UsedStateTaxTableID() : FederalTableID);
    return table->Years().IsEmpty() ? nullptr : table;
}

QList<TTaxYear*> TNetTaxableSolver::Years() const
{
    QList<TTaxYear*> years;
    TTaxTable* table = Table();
    if (!table)
        return years;
    table->Years().SortByYear();
    for (int i = 0; i < table->Years().Count(); ++i)
        years.append(table->Years()[i]);
    return years;
}

int TNetTaxableSolver::DefaultYearID() const
{
    TTaxTable* table = Table();
    return table ? table->Years().DefaultYearID() : 0;
}

TTaxYear* TNetTaxableSolver::Year(int aYearID) const
{
    TTaxTable* table = Table();
    return table ? table->Years().GetYearByID(aYearID) : nullptr;
}

TNetTaxableStatus TNetTaxableSolver::LoadedStatus() const
{
    if (IsState())
        return {FPaycheck->StateStatus(), FPaycheck->StateAllow(), FPaycheck->StateAddAllow()};
    return {FPaycheck->FedStatus(), FPaycheck->FedAllow(), 0};
}

bool TNetTaxableSolver::ShowStatus(const TTaxYear* aYear)
{
    return aYear && aYear->ShowStatusPrompt;
}

bool TNetTaxableSolver::ShowAllow(const TTaxYear* aYear)
{
    return aYear && aYear->ShowAllowPrompt;
}

bool TNetTaxableSolver::ShowAddAllow(const TTaxYear* aYear)
{
    return ShowAllow(aYear) && aYear->AddAllow;
}

void TNetTaxableSolver::Apply(const TNetTaxableStatus& aStatus, int aPayPerYear, int aYearID)
{
    if (IsState())
    {
        FPaycheck->SetStateStatus(aStatus.Status);
        FPaycheck->SetStateAllow(aStatus.Allow);
        FPaycheck->SetStateAddAllow(aStatus.AddAllow);
    }
    else
    {
        FPaycheck->SetFedStatus(aStatus.Status);
        FPaycheck->SetFedAllow(aStatus.Allow);
    }
    FPaycheck->SetPayPerYear(std::clamp(aPayPerYear, 1, 52));
    TTaxTable* table = Table();
    TTaxYear* year = Year(aYearID);
    if (!table || !year)
        return;
    table->Years().SetActiveYearID(aYearID);
    // A paycheck takes the year its pay date falls in: the copy is paid in
    // the chosen year so that the chosen year's rows withhold.
    const int calendarYear = CalendarYearOf(year);
    if (calendarYear != 0 && FPaycheck->PayYear() != calendarYear)
        FPaycheck->SetPayDate(EncodeDate(calendarYear, 1, 1));
    FPaycheck->Invalidate();
}

Currency TNetTaxableSolver::Tax(Currency aIncome)
{
    // The setter takes no change of a cent or less, which the walks are:
    // the income goes a dollar off first, so that the wanted one is stored.
    FPaycheck->SetIncome(aIncome + Currency(1));
    FPaycheck->SetIncome(aIncome);
    return IsState() ? FPaycheck->StateTaxCalc() : FPaycheck->FedTaxCalc();
}

TNetTaxableRange TNetTaxableSolver::Solve(Currency aWanted)
{
    TNetTaxableRange r;
    const Currency w = aWanted;
    if (w <= Currency())
    {
        r.Error = u"Value must be entered for withholding taxes."_s;
        return r;
    }
    // The income is all the solver changes: no deferral comes off it.
    FPaycheck->SetTSAContribValue(0);
    FPaycheck->Invalidate();

    Currency lo = w;
    Currency tax = Tax(lo);
    if (tax > w)
    {
        r.Error = u"Unable to calculate taxable income. Low income (%1) value resulted with calculated withholding "
                  u"taxes (%2) higher then desired withholding taxes."_s.arg(Money(lo), Money(tax));
        return r;
    }
    // 1000 times the amount, up to a whole dollar.
    std::int64_t hiRaw = w.Raw() * 1000;
    hiRaw = (hiRaw + Currency::Scale - 1) / Currency::Scale * Currency::Scale;
    Currency hi = Currency::FromRaw(hiRaw);
    tax = Tax(hi);
    if (tax < w)
    {
        for (int i = 0; i < 3; ++i)
        {
            lo = hi;
            hi = hi * 10;
            tax = Tax(hi);
            if (tax > w)
                break;
        }
        if (tax < w)
        {
            r.Error = u"Unable to calculate taxable income. Highest income (%1) value resulted with calculated "
                      u"withholding taxes (%2) lower then desired value."_s.arg(Money(hi), Money(tax));
            return r;
        }
    }

    Currency mid;
    for (int round = 0; round < MaxSteps; ++round)
    {
        mid = Currency::FromRaw(RoundToCent((hi.Raw() + lo.Raw()) / 2));
        const Currency t = Tax(mid);
        if (t > w)
            hi = mid;
        else if (t == w)
            hi = lo = mid;
        else
            lo = mid;
        if ((hi - lo).Raw() <= CloseEnough)
            break;
    }

    const Currency cent = Currency::FromRaw(Cent);
    lo = mid;
    for (int i = 0; i < MaxSteps && Tax(lo - cent) >= w; ++i)
        lo = lo - cent;
    hi = mid;
    for (int i = 0; i < MaxSteps && Tax(hi + cent) <= w; ++i)
        hi = hi + cent;
    // No income withholds the amount exactly: the walks stopped on one side
    // of the jump; the range becomes the two incomes around it.
    if (Tax(lo) > w)
        lo = lo - cent;
    if (Tax(hi) < w)
        hi = hi + cent;
    r.Lo = lo;
    r.Hi = hi;
    return r;
}
