#include "engine/needs/CustomExpenses.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/needs/ExpenseDefinitions.h"
#include "engine/needs/RetireIncomeNeed.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Money rounded to cents, halves to the even cent.
Currency RoundToCents(long double aValue)
{
    return Currency(static_cast<double>(RoundMoneyExt(aValue)));
}

// The values of an expense come from an INI text the agent may have
// damaged: a number beyond every sensible age, date or count would
// overflow the calendar arithmetic. Such values are held to a span that
// still gives a valid calendar date (years and months about a thousand
// years either way, dates from 1899 to 9998); NaN reads as 0.
double Bounded(double aValue, double aLow, double aHigh)
{
    if (std::isnan(aValue))
        return 0;
    return std::clamp(aValue, aLow, aHigh);
}

constexpr double MaxYearsSpan = 999;
constexpr double MaxMonthsSpan = MaxYearsSpan * 12;
constexpr double MinExpenseDateValue = 0;         // 30 December 1899
constexpr double MaxExpenseDateValue = 2958099;   // 31 December 9998

double BoundedYears(double aYears)
{
    return Bounded(aYears, -MaxYearsSpan, MaxYearsSpan);
}
double BoundedDate(double aDate)
{
    return Bounded(aDate, MinExpenseDateValue, MaxExpenseDateValue);
}
// Trunc of a count of months (or years), held to the same span.
int TruncBounded(double aValue)
{
    return static_cast<int>(std::trunc(Bounded(aValue, -MaxMonthsSpan, MaxMonthsSpan)));
}

[[noreturn]] void RaiseUnknownEventType(int aOrdinal)
{
    throw Exception(QStringLiteral("Unknown event type: %1").arg(aOrdinal));
}

// "Mar, 2035": the short English month name, a comma, a blank, the year.
QString ShortMonthYearText(TDateTime aDate)
{
    static const char* const Names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int y, m, d;
    DecodeDate(aDate, y, m, d);
    if (m < 1 || m > 12)
        return QString();
    return QStringLiteral("%1, %2").arg(QLatin1String(Names[m - 1])).arg(y, 4, 10, QLatin1Char('0'));
}

// Format("%s ...", ...) with the arguments in order; "%s" and "%d" only.
QString FormatText(const char* aFormat, std::initializer_list<QString> aArgs)
{
    QString out;
    const QString format = QString::fromLatin1(aFormat);
    auto arg = aArgs.begin();
    for (int i = 0; i < format.size(); ++i)
    {
        const QChar c = format[i];
        if (c == QLatin1Char('%') && i + 1 < format.size() &&
            (format[i + 1] == QLatin1Char('s') || format[i + 1] == QLatin1Char('d')))
        {
            if (arg != aArgs.end())
                out += *arg++;
            ++i;
        }
        else
            out += c;
    }
    return out;
}

}   // namespace

// ---------------------------------------------------------------------------
// TRetireCustomExpense

TRetireCustomExpense::TRetireCustomExpense(TRetireCustomExpenses* aOwner, int aID) : FOwner(aOwner), FID(aID) {}

TDateTime TRetireCustomExpense::CalcStartDate(TRetirePersonBase* aOwner, int aStartMethod, double aStartValue)
{
    if (!aOwner)
        return 0;
    TRetirePersonBase* spouse = aOwner->HasSpouse() ? aOwner->Spouse() : nullptr;
    TDateTime r = aOwner->RetireLifeExpectDate();
    switch (aStartMethod)
    {
    case resmAge: r = IncDateByYears(aOwner->DOB(), BoundedYears(aStartValue)); break;
    case resmDate: r = LastDayOfMonthDate(BoundedDate(aStartValue)); break;
    case resmYearsAfterRetire:
        r = LastDayOfMonthAfter(1, IncDateByYears(aOwner->RetireDate(), BoundedYears(aStartValue)));
        break;
    case resmRetirement: r = LastDayOfMonthAfter(1, aOwner->RetireDate()); break;
    case resmSecondRetire:
        if (spouse)
            r = LastDayOfMonthAfter(1, std::max(aOwner->RetireDate(), spouse->RetireDate()));
        break;
    case resmFirstDeceased:
        if (spouse)
            r = std::min(aOwner->RetireLifeExpectDate(), spouse->RetireLifeExpectDate());
        break;
    default: RaiseUnknownEventType(aStartMethod);
    }
    return LastDayOfMonthDate(r);
}

TDateTime TRetireCustomExpense::CalcEndDate(TRetirePersonBase* aOwner, int aFreq, int aEndMethod, double aEndValue,
                                            TDateTime aStartDate)
{
    if (!aOwner)
        return aStartDate;
    TRetirePersonBase* spouse = aOwner->HasSpouse() ? aOwner->Spouse() : nullptr;
    TDateTime r;
    if (aFreq == sefLumpSum)
        r = aStartDate;
    else
        switch (aEndMethod)
        {
        case seemOwnersLife: r = aOwner->RetireLifeExpectDate(); break;
        case seemBothLifeExpect:
            r = spouse ? std::max(aOwner->RetireLifeExpectDate(), spouse->RetireLifeExpectDate())
                       : aOwner->RetireLifeExpectDate();
            break;
        case seemmMonths: r = IncMonth(aStartDate + 1, TruncBounded(aEndValue) - 1) - 1; break;
        case seemNumYears: r = IncMonth(aStartDate, TruncBounded(aEndValue * 12)) - 1; break;
        case seemSecondRetire:
            r = spouse ? std::max(aOwner->RetireDate(), spouse->RetireDate()) : aOwner->RetireLifeExpectDate();
            break;
        case seemFirstDeceased:
            r = spouse ? std::min(aOwner->RetireLifeExpectDate(), spouse->RetireLifeExpectDate())
                       : aOwner->RetireLifeExpectDate();
            break;
        case seemAge: r = IncDateByYears(aOwner->DOB(), BoundedYears(aEndValue)); break;
        case seemDate: r = BoundedDate(aEndValue); break;
        default: r = aOwner->RetireLifeExpectDate(); break;
        }
    if (!IsLastDayOfMonth(r))
        r = LastDayOfPriorMonth(r);
    return r;
}

void TRetireCustomExpense::Assign(const TRetireCustomExpense& aItem)
{
    if (&aItem == this)
        return;
    if (!FOwner)
        FOwner = aItem.FOwner;
    FID = aItem.FID;
    FPerson = aItem.FPerson;
    FName = aItem.FName;
    FFreq = aItem.FFreq;
    FStartMethod = aItem.FStartMethod;
    FStartValue = aItem.FStartValue;
    FEndMethod = aItem.FEndMethod;
    FEndValue = aItem.FEndValue;
    FExpense = aItem.FExpense;
    FExpenseCOLA = aItem.FExpenseCOLA;
    FTaxType = aItem.FTaxType;
    FActive = aItem.FActive;
    FEffectveCOLA = 1 + FExpenseCOLA / 100;
    FDirty = true;
}

TRetirePersonBase* TRetireCustomExpense::OwnerPerson() const
{
    TRetireActMgr* mgr = FOwner ? FOwner->ActMgr() : nullptr;
    if (!mgr)
        return nullptr;
    if (FPerson == csSpouse && mgr->HasSpouse() && mgr->Spouse())
        return mgr->Spouse();
    return mgr->Client();
}

void TRetireCustomExpense::UpdateDates() const
{
    TRetirePersonBase* owner = OwnerPerson();
    if (!owner)
    {
        // Nothing to work the dates out from yet: no month qualifies.
        FStartDate = 0;
        FEndDate = 0;
        FExpenseMonth = 0;
        return;
    }
    FStartDate = CalcStartDate(owner, FStartMethod, FStartValue);
    FEndDate = CalcEndDate(owner, FFreq, FEndMethod, FEndValue, FStartDate);
    FExpenseMonth = static_cast<Word>(MonthOf(FStartDate));
    FDirty = false;
}

TDateTime TRetireCustomExpense::StartDate() const
{
    if (FDirty)
        UpdateDates();
    return FStartDate;
}

TDateTime TRetireCustomExpense::EndDate() const
{
    if (FDirty)
        UpdateDates();
    return FEndDate;
}

void TRetireCustomExpense::SetActive(bool aValue)
{
    if (aValue == FActive)
        return;
    FActive = aValue;
    if (FOwner)
        FOwner->Changed();
}

void TRetireCustomExpense::SetPerson(TClientSpouse aValue)
{
    FPerson = aValue;
    FDirty = true;
}

void TRetireCustomExpense::SetFreq(TSpecialExpenseFreq aValue)
{
    FFreq = aValue;
    FDirty = true;
}

void TRetireCustomExpense::SetStartMethod(TSpecialExpenseStartMethod aValue)
{
    FStartMethod = aValue;
    FDirty = true;
}

void TRetireCustomExpense::SetStartValue(double aValue)
{
    FStartValue = aValue;
    FDirty = true;
}

void TRetireCustomExpense::SetEndMethod(TSpecialExpenseEndMethod aValue)
{
    FEndMethod = aValue;
    FDirty = true;
}

void TRetireCustomExpense::SetEndValue(double aValue)
{
    FEndValue = aValue;
    FDirty = true;
}

void TRetireCustomExpense::SetExpenseCOLA(double aValue)
{
    FExpenseCOLA = aValue;
    FEffectveCOLA = 1 + aValue / 100;
}

Currency TRetireCustomExpense::ExpenseForDate(const TRetireIncomeNeed& aMonth, TCustomExpenseTaxTypeSet aTaxTypes) const
{
    if (!FActive)
        return Currency();
    const TDateTime date = aMonth.Date();
    if (date < StartDate() || date > EndDate())
        return Currency();
    if (!aTaxTypes.IsEmpty() && !aTaxTypes.Contains(FTaxType))
        return Currency();
    if (FFreq == sefAnnaully && aMonth.Month() != FExpenseMonth)
        return Currency();
    const int years = WholeYearsBetweenInclusive(Date(), date);
    return RoundToCents(std::pow(static_cast<long double>(FEffectveCOLA), years) * FExpense.ToExtended());
}

QString TRetireCustomExpense::Description(bool aIncludeInflationNote) const
{
    const QString amount = FormatCurrencyText(FExpense.ToDouble(), 0);
    QString value;
    if (FStartMethod == resmAge || FStartMethod == resmYearsAfterRetire)
        value = FormatTrimmedValue(FStartValue, 2);
    else if (FStartMethod == resmDate)
        value = ShortMonthYearText(BoundedDate(FStartValue));

    // Column by frequency: lump sum, monthly, annually. A frequency outside
    // the enumeration is charged monthly (ExpenseForDate), so it reads so.
    const int column = FFreq == sefLumpSum ? 0 : FFreq == sefAnnaully ? 2 : 1;
    static const char* const WithValue[3][3] = {
        {"%s: At age %s a lump sum expense of %s.", "%s: Starting at age %s a monthly expense of %s",
         "%s: Starting at age %s an annual expense of %s"},
        {"%s: At %s a lump sum expense of %s.", "%s: Starting on %s a monthly expense of %s",
         "%s: Starting on %s an annual expense of %s"},
        {"%s: %s years after retirement a lump sum expense of %s.",
         "%s: Starting %s years after retirement, a monthly expense of %s",
         "%s: Starting %s years after retirement, an annual expense of %s"}};
    static const char* const WithoutValue[3][3] = {
        {"%s: At retirement a lump sum expense of %s.", "%s: At retirement a monthly expense of %s",
         "%s: At retirement an annual expense of %s"},
        {"%s: At the second retirement a lump sum expense of %s.",
         "%s: Starting at the second retirement a monthly expense of %s",
         "%s: Starting at the second retirement an annual expense of %s"},
        {"%s: At the first death a lump sum expense of %s.", "%s: Starting at the first death a monthly expense of %s",
         "%s: Starting at the first death an annual expense of %s"}};

    QString text;
    switch (FStartMethod)
    {
    case resmAge:
    case resmDate:
    case resmYearsAfterRetire: text = FormatText(WithValue[FStartMethod][column], {FName, value, amount}); break;
    case resmRetirement:
    case resmSecondRetire:
    case resmFirstDeceased:
        text = FormatText(WithoutValue[FStartMethod - resmRetirement][column], {FName, amount});
        break;
    default: RaiseUnknownEventType(FStartMethod);
    }

    if (FFreq != sefLumpSum)
    {
        TRetireActMgr* mgr = FOwner ? FOwner->ActMgr() : nullptr;
        TRetirePersonBase* person = nullptr;
        if (mgr)
            person = (mgr->HasSpouse() && FPerson == csSpouse && mgr->Spouse()) ? mgr->Spouse() : mgr->Client();
        const QString owner = person ? person->FirstName() : QString();
        switch (FEndMethod)
        {
        case seemOwnersLife:
            text = FormatText("%s which continues for %s life.", {text, owner + QStringLiteral("'s")});
            break;
        case seemBothLifeExpect: text = FormatText("%s which continues for all of retirement.", {text}); break;
        case seemmMonths:
            text = FormatText("%s which continue for %d months.", {text, QString::number(TruncBounded(FEndValue))});
            break;
        case seemNumYears:
            text = FormatText("%s which continues for %d years.", {text, QString::number(TruncBounded(FEndValue))});
            break;
        case seemSecondRetire: text = FormatText("%s which continues until both a retired.", {text}); break;
        case seemFirstDeceased: text = FormatText("%s which continues until the first death.", {text}); break;
        case seemAge:
            text = FormatText("%s which continues until %s is %s years old.",
                              {text, owner, FormatTrimmedValue(FEndValue, 2)});
            break;
        case seemDate:
            text = FormatText("%s which continues until %s.", {text, DateToStr(BoundedDate(FEndValue))});
            break;
        default:
            throw Exception(
                QStringLiteral("Unhanled EndMethod in TRetireCustomExpense.Description: %1").arg(FEndMethod));
        }
    }

    if (FExpenseCOLA > 0)
    {
        const QString note = aIncludeInflationNote ? QStringLiteral("(shown in today's dollars) ") : QString();
        text = FormatText("%s The value %swill increase by %s annually.",
                          {text, note, FormatTrimmedPercent(FExpenseCOLA, 4)});
    }
    return text;
}

// ---------------------------------------------------------------------------
// TRetireCustomExpenseItems

TRetireCustomExpenseItem* TRetireCustomExpenseItems::Add(int aID, TCustomExpenseTaxType aTaxType, Currency aValue)
{
    const int i = IndexOf(aID, aTaxType);
    if (i >= 0)
    {
        TRetireCustomExpenseItem* item = Items(i);
        item->AddValue(aValue);
        return item;
    }
    auto* item = new TRetireCustomExpenseItem(aID, aTaxType, aValue);
    TObjectList<TRetireCustomExpenseItem>::Add(item);
    return item;
}

void TRetireCustomExpenseItems::Add(const TRetireCustomExpenseItems& aExpenses)
{
    if (&aExpenses == this)
    {
        // Adding a list to itself doubles every amount.
        for (TRetireCustomExpenseItem* item : *this)
            item->AddValue(item->Value());
        return;
    }
    for (const TRetireCustomExpenseItem* item : aExpenses)
        Add(item->ID(), item->TaxType(), item->Value());
}

void TRetireCustomExpenseItems::Assign(const TRetireCustomExpenseItems& aItems)
{
    if (&aItems == this)
        return;
    Clear();
    Add(aItems);
}

void TRetireCustomExpenseItems::AverageValues(double aReciprocal)
{
    for (TRetireCustomExpenseItem* item : *this)
        item->SetValue(RoundToCents(item->Value().ToExtended() * aReciprocal));
}

int TRetireCustomExpenseItems::IndexOf(int aID, TCustomExpenseTaxType aTaxType) const
{
    for (int i = 0; i < Count(); ++i)
    {
        const TRetireCustomExpenseItem* item = Items(i);
        if (item->ID() == aID && item->TaxType() == aTaxType)
            return i;
    }
    return -1;
}

Currency TRetireCustomExpenseItems::GetExpense(int aID, TCustomExpenseTaxType aTaxType) const
{
    Currency sum;
    for (const TRetireCustomExpenseItem* item : *this)
        if (item->ID() == aID && item->TaxType() == aTaxType)
            sum += item->Value();
    return sum;
}

Currency TRetireCustomExpenseItems::GetByID(int aID) const
{
    Currency sum;
    for (const TRetireCustomExpenseItem* item : *this)
        if (item->ID() == aID)
            sum += item->Value();
    return sum;
}

Currency TRetireCustomExpenseItems::GetExpense(TCustomExpenseTaxType aTaxType) const
{
    Currency sum;
    for (const TRetireCustomExpenseItem* item : *this)
        if (item->TaxType() == aTaxType)
            sum += item->Value();
    return sum;
}

Currency TRetireCustomExpenseItems::GetTotalExpense() const
{
    Currency sum;
    for (const TRetireCustomExpenseItem* item : *this)
        sum += item->Value();
    return sum;
}

// ---------------------------------------------------------------------------
// TRetireCustomExpenses

TRetireCustomExpenses::TRetireCustomExpenses(TRetireActMgr* aActMgr) : FActMgr(aActMgr) {}

TRetireCustomExpense* TRetireCustomExpenses::Add(const TSpecialExpenseItem& aItem)
{
    auto* expense = new TRetireCustomExpense(this, aItem.ID());
    expense->FPerson = HasSpouse() ? aItem.Person() : csClient;
    expense->FName = aItem.Name();
    expense->FFreq = aItem.Freq();
    expense->FStartMethod = aItem.StartMethod();
    expense->FEndMethod = aItem.EndMethod();
    expense->FExpense = aItem.Value();
    expense->FExpenseCOLA = aItem.COLA();
    expense->FActive = aItem.Active();
    expense->FStartValue = aItem.StartValue();
    expense->FEndValue = aItem.EndValue();
    expense->FEffectveCOLA = 1 + aItem.COLA() / 100;
    expense->FTaxType = aItem.Taxable() ? cettTaxed : cettNotTaxed;
    expense->FDirty = true;
    TObjectList<TRetireCustomExpense>::Add(expense);
    return expense;
}

bool TRetireCustomExpenses::IDExists(int aID) const
{
    return ByID(aID) != nullptr;
}

TRetireCustomExpense* TRetireCustomExpenses::ByID(int aID) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->ID() == aID)
            return Items(i);
    return nullptr;
}

void TRetireCustomExpenses::AssignTo(TRetireCustomExpenses& aExpenses) const
{
    if (&aExpenses == this)
        return;
    aExpenses.Clear();
    for (const TRetireCustomExpense* expense : *this)
    {
        auto* copy = new TRetireCustomExpense(&aExpenses, expense->ID());
        copy->Assign(*expense);
        aExpenses.TObjectList<TRetireCustomExpense>::Add(copy);
    }
}

void TRetireCustomExpenses::Invalidate()
{
    for (TRetireCustomExpense* expense : *this)
        expense->Invalidate();
}

void TRetireCustomExpenses::AfterCalculate()
{
    for (TRetireCustomExpense* expense : *this)
        expense->AfterCalculate();
}

Currency TRetireCustomExpenses::ExpenseForDate(const TRetireIncomeNeed& aMonth,
                                               TCustomExpenseTaxTypeSet aTaxTypes) const
{
    Currency sum;
    for (const TRetireCustomExpense* expense : *this)
        sum += expense->ExpenseForDate(aMonth, aTaxTypes);
    return sum;
}

void TRetireCustomExpenses::ExpensesForDates(const TRetireIncomeNeed& aMonth,
                                             TRetireCustomExpenseItems& aExpenses) const
{
    for (const TRetireCustomExpense* expense : *this)
    {
        if (!expense->Active())
            continue;
        const Currency amount = expense->ExpenseForDate(aMonth, TCustomExpenseTaxTypeSet());
        if (amount > Currency())
            aExpenses.Add(expense->ID(), expense->TaxType(), amount);
    }
}

int TRetireCustomExpenses::ActiveCount() const
{
    int n = 0;
    for (const TRetireCustomExpense* expense : *this)
        if (expense->Active())
            ++n;
    return n;
}

bool TRetireCustomExpenses::HasActiveExpenses() const
{
    for (const TRetireCustomExpense* expense : *this)
        if (expense->Active())
            return true;
    return false;
}

bool TRetireCustomExpenses::HasSpouse() const
{
    return FActMgr && FActMgr->HasSpouse();
}

void TRetireCustomExpenses::Changed()
{
    if (FOnChanged.Assigned())
        FOnChanged(this);
}

// ---------------------------------------------------------------------------
// Budget items

namespace {

struct TBudgetLine
{
    TRetireBudgetCategory Category;
    TRetireBudgetDescrip Descrip;
    int ID;
};

// Searched in this order; the first match gives the identifier.
constexpr TBudgetLine BudgetLines[] = {
    {rbcHousing, rbdMortage, 1},
    {rbcHousing, rbdMaintenance, 2},
    {rbcHousing, rbdUtilities, 3},
    {rbcHousing, rbdHomeIns, 4},
    {rbcHousing, rbdHOA, 5},
    {rbcHousing, rbdPropertyTax, 6},
    {rbcHousing, rbdOther1, 7},
    {rbcMeals, rbdGroceries, 21},
    {rbcMeals, rbdDiningOut, 22},
    {rbcMeals, rbdBeverages, 23},
    {rbcMeals, rbdEntertaining, 24},
    {rbcMeals, rbdOther1, 25},
    {rbcPersonal, rbdClothing, 41},
    {rbcPersonal, rbdProducts, 42},
    {rbcPersonal, rbdFamilyCare, 43},
    {rbcPersonal, rbdEducation, 44},
    {rbcPersonal, rbdCharity, 45},
    {rbcPersonal, rbdGifts, 46},
    {rbcPersonal, rbdClubs, 47},
    {rbcPersonal, rbdOther1, 48},
    {rbcHealthCare, rbdHealthIns, 61},
    {rbcHealthCare, rbdMedicareIns, 62},
    {rbcHealthCare, rbdOutOfPocket, 63},
    {rbcHealthCare, rbdLTCI, 64},
    {rbcHealthCare, rbdLifeIns, 65},
    {rbcHealthCare, rbdDental, 66},
    {rbcHealthCare, rbdVision, 67},
    {rbcHealthCare, rbdHearing, 68},
    {rbcHealthCare, rbdOther1, 69},
    {rbcTransport, rbdCarPayment, 81},
    {rbcTransport, rbdAutoIns, 82},
    {rbcTransport, rbdFuel, 83},
    {rbcTransport, rbdRegistration, 84},
    {rbcTransport, rbdMaintenance, 85},
    {rbcTransport, rbdPublicTransport, 86},
    {rbcTransport, rbdOther1, 87},
    {rbcTaxes, rbdFedStateTaxes, 101},
    {rbcTaxes, rbdOtherTaxes, 102},
    {rbcTaxes, rbdOther1, 103},
    {rbcLeisure, rbdDiningOut, 111},
    {rbcLeisure, rbdVacation, 112},
    {rbcLeisure, rbdHobbies, 113},
    {rbcLeisure, rbdMovies, 114},
    {rbcLeisure, rbdSportingEvents, 115},
    {rbcLeisure, rbdTheater, 116},
    {rbcLeisure, rbdOther1, 117},
    {rbcMisc, rbdOther1, 121},
    {rbcMisc, rbdOther2, 122},
    {rbcMisc, rbdOther3, 123},
};
static_assert(std::size(BudgetLines) == 49);

}   // namespace

int TRetireBudgetItemID::GetBugetItemID(TRetireBudgetCategory aCategory, TRetireBudgetDescrip aDescrip)
{
    for (const TBudgetLine& line : BudgetLines)
        if (line.Category == aCategory && line.Descrip == aDescrip)
            return line.ID;
    return -1;
}

TRetireBudgetIncomeNeed::TRetireBudgetIncomeNeed(TRetireBudgetCategory aCategory, TRetireBudgetDescrip aDescrip)
    : FCategory(aCategory), FDescript1(aDescrip), FId(TRetireBudgetItemID::GetBugetItemID(aCategory, aDescrip))
{}

Currency TRetireBudgetIncomeNeed::TotalValue() const
{
    Currency sum;
    for (Currency v : FValues)
        sum += v;
    return sum;
}

void TRetireBudgetIncomeNeed::AverageValue(double aReciprocal)
{
    for (Currency& v : FValues)
        v = RoundToCents(v.ToExtended() * aReciprocal);
}

TRetireBudgetIncomeNeed* TRetireBudgetIncomeNeeds::Add(TRetireBudgetPriority aPriority, TRetireBudgetCategory aCategory,
                                                       TRetireBudgetDescrip aDescrip, const QString& aName,
                                                       Currency aValue)
{
    auto* item = new TRetireBudgetIncomeNeed(aCategory, aDescrip);
    item->SetName(aName);
    item->AddValue(aPriority, aValue);
    TObjectList<TRetireBudgetIncomeNeed>::Add(item);
    return item;
}

TRetireBudgetIncomeNeed* TRetireBudgetIncomeNeeds::FindItem(int aID) const
{
    for (TRetireBudgetIncomeNeed* item : *this)
        if (item->ID() == aID)
            return item;
    return nullptr;
}

TRetireBudgetIncomeNeed* TRetireBudgetIncomeNeeds::FindItem(TRetireBudgetCategory aCategory,
                                                            TRetireBudgetDescrip aDescrip) const
{
    for (TRetireBudgetIncomeNeed* item : *this)
        if (item->Category() == aCategory && item->Descript() == aDescrip)
            return item;
    return nullptr;
}

void TRetireBudgetIncomeNeeds::AddValues(const TRetireBudgetIncomeNeeds& aItems)
{
    static constexpr TRetireBudgetPriority Priorities[] = {rbpEssential, rbpImportant, rbpDiscretionary};
    // The source's lines as they are now, so that a list merged into itself
    // does not meet the lines it appends.
    std::vector<const TRetireBudgetIncomeNeed*> source;
    source.reserve(static_cast<std::size_t>(aItems.Count()));
    for (const TRetireBudgetIncomeNeed* item : aItems)
        source.push_back(item);
    for (const TRetireBudgetIncomeNeed* from : source)
    {
        if (TRetireBudgetIncomeNeed* to = FindItem(from->ID()))
        {
            for (TRetireBudgetPriority p : Priorities)
                if (from->HasValue(p))
                    to->AddValue(p, from->Value(p));
        }
        else
        {
            for (TRetireBudgetPriority p : Priorities)
                if (from->HasValue(p))
                    Add(p, from->Category(), from->Descript(), from->Name(), from->Value(p));
        }
    }
}

void TRetireBudgetIncomeNeeds::Assign(const TRetireBudgetIncomeNeeds& aItems)
{
    if (&aItems == this)
        return;
    Clear();
    AddValues(aItems);
}

void TRetireBudgetIncomeNeeds::AverageValues(double aReciprocal)
{
    for (TRetireBudgetIncomeNeed* item : *this)
        item->AverageValue(aReciprocal);
}

Currency TRetireBudgetIncomeNeeds::TotalNeed() const
{
    Currency sum;
    for (const TRetireBudgetIncomeNeed* item : *this)
        sum += item->TotalValue();
    return sum;
}

Currency TRetireBudgetIncomeNeeds::DescripValue(TRetireBudgetPriority aPriority, TRetireBudgetCategory aCategory,
                                                TRetireBudgetDescrip aDescrip) const
{
    Currency sum;
    for (const TRetireBudgetIncomeNeed* item : *this)
        if (item->Category() == aCategory && item->Descript() == aDescrip)
            sum += item->Value(aPriority);
    return sum;
}

Currency TRetireBudgetIncomeNeeds::CategoryValue(TRetireBudgetPriority aPriority, TRetireBudgetCategory aCategory) const
{
    Currency sum;
    for (const TRetireBudgetIncomeNeed* item : *this)
        if (item->Category() == aCategory)
            sum += item->Value(aPriority);
    return sum;
}

Currency TRetireBudgetIncomeNeeds::PriorityValue(TRetireBudgetPriority aPriority) const
{
    Currency sum;
    for (const TRetireBudgetIncomeNeed* item : *this)
        sum += item->Value(aPriority);
    return sum;
}
