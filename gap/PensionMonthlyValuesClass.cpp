/*
 * Turns one period of a projected retirement case into the cell values of a grid, one class per
 * kind of column. Each GetValue first asks Period for the row's period; when there is none, Period
 * has already put an error text in the result and GetValue leaves it there. Otherwise the figure
 * is read from the period, and amounts pass through Money, which blanks zeros. The columns share a
 * period list by plain pointer, so the list must outlive them or be replaced through SetValues.
 * Init1 has to run after the columns are added, because indexes and age limits are fetched there.
 */
#include "gap/PensionMonthlyValuesClass.h"

#include "engine/accounts/RetireAccount.h"
#include "engine/needs/CustomExpenses.h"
#include "engine/needs/MonthlyMoneyTable.h"

#include <cmath>

using namespace Qt::StringLiterals;

// ------------------------------------------------------------------ base

void TRetireGridValueBase::Init(const TRetireGridBaseColumns& aClms)
{
    FIndex = aClms.IndexOf(this);
}

// Callers test the returned pointer and must not touch Result when it is null, since it then holds
// the text for the cell. Row 40 of a 40-period shortfall column reads "Shortfall [index: 40]", as
// rows count from 0. A column without a period list answers the same way.
const TRetireValuesTimePeriod* TRetireGridValueBase::Period(int aIndex, QVariant& Result) const
{
    if (!FRetireValues || aIndex < 0 || aIndex >= FRetireValues->Count())
    {
        Result = u"%1 [index: %2]"_s.arg(Label()).arg(aIndex);
        return nullptr;
    }
    return FRetireValues->Items(aIndex);
}

// Only an exact zero is blanked; a negative amount is still shown.
QVariant TRetireGridValueBase::Money(Currency aValue)
{
    return aValue == Currency() ? QVariant() : QVariant::fromValue(aValue);
}

// The first column speaks for all of them, which holds as long as the lists are swapped through
// SetValues and not on single columns.
TRetireValuesTimePeriods* TRetireGridBaseColumns::Values() const
{
    return IsEmpty() ? nullptr : First()->RetireValues();
}

// Swaps the pointers and nothing else: indexes and age limits stay as the last Init1 left them, so
// no new Init1 is needed for the swap itself.
void TRetireGridBaseColumns::SetValues(TRetireValuesTimePeriods* aValue)
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->SetRetireValues(aValue);
}

// Call it again after columns are added or moved, or when a life expectancy changes, because both
// are copied here and not read per cell.
void TRetireGridBaseColumns::Init1()
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->Init(*this);
}

// ----------------------------------------------------------- row headers

void TRetireGridHeaderYear::GetValue(int aIndex, QVariant& Result) const
{
    if (const TRetireValuesTimePeriod* p = Period(aIndex, Result))
        Result = p->Year();
}

void TRetireGridHeaderDate::GetValue(int aIndex, QVariant& Result) const
{
    if (const TRetireValuesTimePeriod* p = Period(aIndex, Result))
        Result = static_cast<double>(p->Date());
}

// The limit functions are stored here and first called in Init; until then both limits are 0,
// which AgeText takes as no limit.
TRetireGridHeaderBaseAge::TRetireGridHeaderBaseAge(TRetireValuesTimePeriods* aValues, TRetireGridColumn* aClm,
                                                   int aSigDigits, TRetireLifeExpectAgeFunction aClientLifeExpectFunc,
                                                   TRetireLifeExpectAgeFunction aSpouseLifeExpectFunc)
    : TRetireGridBaseHeader(aValues, aClm),
      FClientLifeExpectFunc(std::move(aClientLifeExpectFunc)),
      FSpouseLifeExpectFunc(std::move(aSpouseLifeExpectFunc))
{
    // A negative digit count is treated as 0. The factors derive from it: 1 digit gives 10 and
    // 0.1, so 65.58 becomes 655 and then "65.5".
    FDecimals = std::max(aSigDigits, 0);
    FMultiplier = static_cast<int>(std::pow(10.0, FDecimals));
    FDivider = 1.0 / FMultiplier;
}

void TRetireGridHeaderBaseAge::Init(const TRetireGridBaseColumns& aClms)
{
    TRetireGridBaseHeader::Init(aClms);
    // A missing function gives 0, so that person's ages are shown without an upper limit.
    FMaxClientAge = FClientLifeExpectFunc ? FClientLifeExpectFunc() : 0;
    FMaxSpouseAge = FSpouseLifeExpectFunc ? FSpouseLifeExpectFunc() : 0;
}

QString TRetireGridHeaderBaseAge::AgeText(double aAge, double aLimit) const
{
    // The limit is compared with the untruncated age: with a limit of 90, an age of 90 is shown
    // but 90.04 gives "--", even though it would print as 90.0.
    if (aAge > 0 && (aLimit == 0 || aAge <= aLimit))
    {
        // Truncated, not rounded; the small lift keeps 64.9 from reading
        // 64.89999 x 10 = 648.9999 -> 648.
        const double shown = std::trunc(aAge * FMultiplier + 1e-7) * FDivider;
        return QString::number(shown, 'f', FDecimals);
    }
    return u"--"_s;
}

QString TRetireGridHeaderBaseAge::PersonAge(const TRetireValuesTimePeriod& aPeriod, TClientSpouse aCS) const
{
    return AgeText(aPeriod.GetAge(aCS), aCS == csClient ? FMaxClientAge : FMaxSpouseAge);
}

void TRetireGridHeaderClientSpouseAge::GetValue(int aIndex, QVariant& Result) const
{
    // Each half is judged on its own, so one person past the limit gives a text such as "65/--".
    if (const TRetireValuesTimePeriod* p = Period(aIndex, Result))
        Result = u"%1/%2"_s.arg(PersonAge(*p, csClient), PersonAge(*p, csSpouse));
}

void TRetireGridHeaderClientAge::GetValue(int aIndex, QVariant& Result) const
{
    if (const TRetireValuesTimePeriod* p = Period(aIndex, Result))
        Result = PersonAge(*p, csClient);
}

void TRetireGridHeaderSpouseAge::GetValue(int aIndex, QVariant& Result) const
{
    if (const TRetireValuesTimePeriod* p = Period(aIndex, Result))
        Result = PersonAge(*p, csSpouse);
}

void TRetireGridHeaderClientNeed::GetValue(int aIndex, QVariant& Result) const
{
    if (const TRetireValuesTimePeriod* p = Period(aIndex, Result))
        Result = Money(p->GetNeed(csClient));
}

void TRetireGridHeaderSpouseNeed::GetValue(int aIndex, QVariant& Result) const
{
    if (const TRetireValuesTimePeriod* p = Period(aIndex, Result))
        Result = Money(p->GetNeed(csSpouse));
}

void TRetireGridHeaderTotalNeedWithoutExcess::GetValue(int aIndex, QVariant& Result) const
{
    if (const TRetireValuesTimePeriod* p = Period(aIndex, Result))
    {
        // A need of 5,000 with custom expenses of 800 shows 4,200 when they are left out; if the
        // expenses equal the need, the cell is blank.
        Currency need = p->GetTotalNeed();
        if (!FIncludeSepcailExpesnes)
            need -= p->CustomExpenses().GetTotalExpense();
        Result = Money(need);
    }
}

void TRetireGridHeaderTotalCustomExpenses::GetValue(int aIndex, QVariant& Result) const
{
    if (const TRetireValuesTimePeriod* p = Period(aIndex, Result))
        Result = Money(p->CustomExpenses().GetTotalExpense());
}

void TRetireGridHeaderCustomExpense::GetValue(int aIndex, QVariant& Result) const
{
    if (const TRetireValuesTimePeriod* p = Period(aIndex, Result))
        Result = Money(p->CustomExpenses().GetByID(FID));
}

// -------------------------------------------------------------- accounts

TRetireGridBaseActIncome::TRetireGridBaseActIncome(TRetireAccount* aAct, TRetireValuesTimePeriods* aValues,
                                                   TRetireGridColumn* aClm)
    : TRetireGridActBase(aAct, aValues, aClm)
{}

// Both texts are filled in by one arg call, so a "%2" inside an account name is not taken for a
// placeholder. Without an account the name part is empty.
QString TRetireGridBaseActIncome::Label() const
{
    return u"Act Income (%1; Class: %2)"_s.arg(Act() ? Act()->GetName() : QString(), ClassName());
}

// The subclasses share this lookup and differ in the filters they set, so a new kind of income
// column needs just its own defaults.
void TRetireGridBaseActIncome::GetValue(int aIndex, QVariant& Result) const
{
    if (const TRetireValuesTimePeriod* p = Period(aIndex, Result))
        Result = Money(p->IncomeByAccount(Act(), FIncludeTypes, FExcludeTypes, FTaxType, FIncludeExcessIncome));
}

TRetireGridActIncome::TRetireGridActIncome(TRetireAccount* aAct, TRetireValuesTimePeriods* aValues,
                                           TRetireGridColumn* aClm)
    : TRetireGridBaseActIncome(aAct, aValues, aClm)
{
    // A virtual call in a constructor reaches this class's version, not that of a class derived
    // from it, which is why each constructor makes the call itself.
    AssingDefaultIncomes();
}

void TRetireGridActIncome::AssingDefaultIncomes()
{
    SetIncludeTypes({});
    SetExcludeTypes({rartTransfer});
}

// The type is worked out from the two filter sets and stored nowhere, so changing a filter
// directly can change it. The pairs must match those in SetIncomeType. A column that includes just
// rartRequired, as TRetireGridActRequestIncome does, gives gaitCustom.
TGridActIncomeType GridActIncomeTypeOf(const TRetireGridBaseActIncome& aIncome)
{
    const TRetireAccountRequestTypeSet none;
    const TRetireAccountRequestTypeSet transfers{rartTransfer};
    if (aIncome.IncludeTypes() == none && aIncome.ExcludeTypes() == transfers)
        return gaitIncome;
    if (aIncome.IncludeTypes() == none && aIncome.ExcludeTypes() == none)
        return gaitIncomeAndTx;
    if (aIncome.IncludeTypes() == transfers && aIncome.ExcludeTypes() == none)
        return gaitTxOnly;
    return gaitCustom;
}

TGridActIncomeType TRetireGridActIncome::IncomeType() const
{
    return GridActIncomeTypeOf(*this);
}

// Both sets are written in each case, so nothing remains from the previous type. Going from
// gaitTxOnly to gaitIncome without emptying the include set would leave rartTransfer in both,
// which reads back as gaitCustom.
void TRetireGridActIncome::SetIncomeType(TGridActIncomeType aValue)
{
    switch (aValue)
    {
    case gaitIncome:
        SetIncludeTypes({});
        SetExcludeTypes({rartTransfer});
        break;
    case gaitIncomeAndTx:
        SetIncludeTypes({});
        SetExcludeTypes({});
        break;
    case gaitTxOnly:
        SetIncludeTypes({rartTransfer});
        SetExcludeTypes({});
        break;
    // gaitCustom stands for many filter pairs, so there is no single one to set.
    case gaitCustom: break;
    }
}

TRetireGridActRequestIncome::TRetireGridActRequestIncome(TRetireAccount* aAct, TRetireValuesTimePeriods* aValues,
                                                         TRetireGridColumn* aClm)
    : TRetireGridBaseActIncome(aAct, aValues, aClm)
{
    AssingDefaultIncomes();
}

void TRetireGridActRequestIncome::AssingDefaultIncomes()
{
    SetIncludeTypes({rartRequired});
    SetExcludeTypes({});
}

TRetireGridActNonRequestIncome::TRetireGridActNonRequestIncome(TRetireAccount* aAct,
                                                               TRetireValuesTimePeriods* aValues,
                                                               TRetireGridColumn* aClm)
    : TRetireGridBaseActIncome(aAct, aValues, aClm)
{
    AssingDefaultIncomes();
}

// The mirror of TRetireGridActRequestIncome: the same request type moves to the exclude side.
// Transfers are not excluded here, unlike in TRetireGridActIncome.
void TRetireGridActNonRequestIncome::AssingDefaultIncomes()
{
    SetIncludeTypes({});
    SetExcludeTypes({rartRequired});
}

QString TRetireGridActBalance::Label() const
{
    return u"Balance ("_s + (Act() ? Act()->GetName() : QString()) + u")"_s;
}

void TRetireGridActBalance::GetValue(int aIndex, QVariant& Result) const
{
    if (const TRetireValuesTimePeriod* p = Period(aIndex, Result))
        Result = Money(p->BalanceByAccount(Act()));
}

// The account is not passed on: the figure belongs to the period, so columns of different accounts
// with the same tax type show the same amount.
void TRetireGridSideFundIncome::GetValue(int aIndex, QVariant& Result) const
{
    if (const TRetireValuesTimePeriod* p = Period(aIndex, Result))
        Result = Money(p->SideFundIncome(FTaxType));
}

void TRetireGridSideFundBalance::GetValue(int aIndex, QVariant& Result) const
{
    if (const TRetireValuesTimePeriod* p = Period(aIndex, Result))
        Result = Money(p->SideFundBalance());
}

// ---------------------------------------------------------------- totals

void TRetireGridTotalIncome::GetValue(int aIndex, QVariant& Result) const
{
    // The account-type set is left empty, so no type is singled out. Account columns start after
    // tax with excess income and this one starts with neither, so the total compares with them
    // only once both have the same settings.
    if (const TRetireValuesTimePeriod* p = Period(aIndex, Result))
        Result = Money(p->IncomeByAccountType(TRetireAccountTypeSet(), FIncludeTypes, FExcludeTypes, FTaxType,
                                              FIncludeExcessIncome));
}

void TRetireGridIgnoredIncome::GetValue(int aIndex, QVariant& Result) const
{
    if (const TRetireValuesTimePeriod* p = Period(aIndex, Result))
        Result = Money(p->IgnoredIncome());
}

// A period whose shortfall is 0 leaves the cell blank rather than showing a zero.
void TRetireGridShortfall::GetValue(int aIndex, QVariant& Result) const
{
    if (const TRetireValuesTimePeriod* p = Period(aIndex, Result))
        Result = Money(p->Shortfall());
}
