/*
 * Builds the monthly values grid from calculated retirement results: bands, columns, footer texts,
 * row nodes and the tree model over them. UpdateMonthlyIncomeGrid calculates when the results are
 * dirty, asks GetRecreateColumns whether the existing columns still fit, and then refreshes them
 * or runs BuildColumns. A column and its value object share one index, in FColumns and
 * FGridColumns, and cells, footers and the comparison rely on that. BuildColumns and
 * GetRecreateColumns walk the same sections in the same order, so a change to one needs the
 * matching change in the other. Cell texts are read on demand through the two data sources.
 */
#include "gap/PensionMonthlyValuesLayout.h"

#include "core/SetupPensionClass.h"
#include "core/types/DateTime.h"
#include "core/types/FormatPictures.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/RetireSideFund.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/CustomExpenses.h"
#include "engine/needs/MonthlyMoneyTable.h"
#include "engine/needs/RetireIncomeNeed.h"
#include "engine/rules/RetireCalcSettings.h"
#include "platform/trace/Trace.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString FooterFormat = u"$,0"_s;

// Footers show whole units even when the cells show pennies.
QString FormatFooter(Currency aValue)
{
    return GridMoneyText(aValue, false);
}

// Compares the account pointer, not its name, so a column built for another account object counts
// as different even if the two look alike.
bool IsIncomeObject(const TRetireGridValueBase* aItem, const TRetireAccount* aAct)
{
    const auto* income = dynamic_cast<const TRetireGridBaseActIncome*>(aItem);
    return income && income->Act() == aAct;
}

template <class T>
bool Is(const TRetireGridValueBase* aItem)
{
    return dynamic_cast<const T*>(aItem) != nullptr;
}

}   // namespace

// ----------------------------------------------------------- footer items

QString TIncomeGridSummaryItem::Text()
{
    // The callback runs only while FTextUpdated is false, so after the figures change the item
    // needs ResetText before its footer can follow them. An item without a callback gives an empty
    // text.
    if (!FTextUpdated)
        SetText(FFormattedTextFunc ? FFormattedTextFunc(FAct, FGridData) : QString());
    return FText;
}

TIncomeGridSummaryItem* TIncomeGridSummaryItems::Add(int aItem, bool aAlwaysOverride, TGetSummaryItemText aFunc,
                                                      TRetireGridValueBase* aGridData, TRetireAccount* aAct)
{
    auto* item = new TIncomeGridSummaryItem(aItem, aAlwaysOverride, std::move(aFunc), aGridData, aAct);
    TObjectList<TIncomeGridSummaryItem>::Add(item);
    return item;
}

void TIncomeGridSummaryItems::ResetText()
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->ResetText();
}

// Returns the first match; null means the column has no text of its own and FooterText works from
// the rows.
TIncomeGridSummaryItem* TIncomeGridSummaryItems::ByItem(int aItem) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Item() == aItem)
            return Items(i);
    return nullptr;
}

// ------------------------------------------------------------------ layout

TMonthlyValuesGridLayout::TMonthlyValuesGridLayout(TRetireCalcs& aCalcs, const TPensionConfig& aConfig)
    : FCalcs(aCalcs), FConfig(aConfig), FMasterDS(FGridColumns), FTransferDS(FMasterDS)
{
    // The fixed bands are later addressed through the mvb constants, so the order of these calls
    // has to match those values. A parent of -1 marks a top-level band, and the last false marks a
    // band that BuildColumns keeps.
    const auto top = [this](const QString& aCaption) { FBands.push_back({aCaption, -1, true, false}); };
    const auto income = [this](const QString& aCaption) { FBands.push_back({aCaption, mvbIncomes, true, false}); };
    top(QString());
    top(u"Income Needed"_s);
    top(u"Incomes"_s);
    income(u"Client"_s);
    income(u"Spouse"_s);
    income(u"Savings Accounts"_s);
    income(u"Known Incomes"_s);
    income(u"Annuity Accounts"_s);
    income(u"Lump Sums"_s);
    income(u"Life Insurance"_s);
    income(u"Bucket Strategy"_s);
    income(u"Side Fund"_s);
    top(u"Totals"_s);
    FBands[mvbBucketStrategy].Visible = false;
    FBands[mvbAnnuities].Visible = false;
    // Set before the callback is installed, so this change cannot start RefreshRows while the
    // layout is still being constructed.
    FMasterDS.SetIncludeExcessIncome(FOptions.IncludeExcessIncome);
    FMasterDS.SetOnDataChanged([this] { RefreshRows(); });
    // Gives views a model from the start; FColumns is still empty, so it has no columns until the
    // first build.
    MakeModel();
}

TMonthlyValuesGridLayout::~TMonthlyValuesGridLayout()
{
    // The callback captures this, so it is removed before the members are destroyed and no late
    // notification can reach RefreshRows.
    FMasterDS.SetOnDataChanged({});
}

TRetireValuesTimePeriods* TMonthlyValuesGridLayout::PeriodsFor(TRetireGridDisplayValues aValues) const
{
    TRetireSavingValues& values = FCalcs.RetireValues();
    switch (aValues)
    {
    case rgdvAnnual: return &values.AnnualValues();
    case rgdvMonthly: return &values.MonthlyValues();
    default: return &values.MonthlyAvgs();
    }
}

TRetireValuesTimePeriods* TMonthlyValuesGridLayout::CurrentPeriods() const
{
    return PeriodsFor(FOptions.DisplayValues);
}

TRetireValuesTimePeriod& TMonthlyValuesGridLayout::TotalsPeriod() const
{
    return FCalcs.RetireValues().GetRetireTotals();
}

// Decides which optional columns exist: CustomExpenseIDs and ShowIgnoredIncomeColumn look here,
// while the custom footer amounts come from TotalsPeriod.
TRetireValuesTimePeriod& TMonthlyValuesGridLayout::AveragesPeriod() const
{
    return FCalcs.RetireValues().Averages();
}

void TMonthlyValuesGridLayout::Log(const QString& aStatus, const QString& aColumns, const QString& aBands)
{
    if (FOnLog)
        FOnLog(aStatus, aColumns, aBands);
}

// Trimming comes before the empty test, so a name of blanks falls back too. An index past the
// person list also gets the fallback: 0 gives Client, other numbers give Spouse.
QString TMonthlyValuesGridLayout::PersonName(int aPerson) const
{
    QString name;
    if (aPerson < FCalcs.PersonCount())
        name = FCalcs.Persons(aPerson)->FirstName().trimmed();
    if (name.isEmpty())
        name = aPerson == 0 ? u"Client"_s : u"Spouse"_s;
    return name;
}

// Tries the short name, then the full name, then a fixed word, so the caption is not left blank.
// AccountColumnsDiffer compares captions with this result, which is how a renamed account can lead
// to a rebuild.
QString TMonthlyValuesGridLayout::ActShortName(TRetireAccount* aAct)
{
    QString name = aAct->GetActShortName(0).trimmed();
    if (name.isEmpty())
        name = aAct->GetName().trimmed();
    return name.isEmpty() ? u"Account"_s : name;
}

// CreatePersonColumns and GetRecreateColumns both filter with this test. If they filtered
// differently, the comparison would look for columns that were not built, or trip over some that
// were.
bool TMonthlyValuesGridLayout::ListedUnderPerson(TRetireAccount* aAct)
{
    return aAct->GetActive() && aAct->GetActHasDist() && !TRetireCalcs::IsOtherAct(aAct);
}

// --------------------------------------------------------------- conditions

bool TMonthlyValuesGridLayout::ShowSideFund()
{
    // Income alone is enough, with or without a monthly balance. The build adds two columns when
    // this holds, and GetRecreateColumns expects the same two.
    TRetireSideFundAct& sideFund = FCalcs.RetireValues().SideFundAct();
    TActRetireMonths* months = sideFund.GetMonthlyValues();
    return (months && months->HasBalance()) || sideFund.HasIncome();
}

bool TMonthlyValuesGridLayout::HasSavingsIncome()
{
    // One account with a balance or income is enough to show the band, and then all savings
    // accounts get columns, including those that did not qualify.
    TSavingsActs& savings = FCalcs.SavingsActs();
    for (int i = 0; i < savings.Count(); ++i)
        if (savings.Items(i)->GetHasRetireBalance() || savings.Items(i)->HasIncome())
            return true;
    return false;
}

bool TMonthlyValuesGridLayout::ShowIgnoredIncomeColumn()
{
    // With excess income going to the side fund the column is ruled out. Otherwise the average
    // ignored income must be above zero, so a plan that ignores nothing gets no empty column.
    return FOptions.IgnoredIncomeColumn && FCalcs.Settings().HandleExcessIncome() != rheiDepositSideFund &&
           AveragesPeriod().IgnoredIncome() > Currency();
}

bool TMonthlyValuesGridLayout::HasTransfers()
{
    return TotalsPeriod().Accounts().Transfers().Count() > 0;
}

std::vector<int> TMonthlyValuesGridLayout::CustomExpenseIDs()
{
    // The IDs come back sorted, so the column order does not depend on how the expenses are
    // stored. GetRecreateColumns calls this again and compares by position, which needs a
    // repeatable order.
    std::vector<int> ids;
    const TRetireCustomExpenseItems& items = AveragesPeriod().CustomExpenses();
    for (int i = 0; i < items.Count(); ++i)
        if (std::find(ids.begin(), ids.end(), items.Items(i)->ID()) == ids.end())
            ids.push_back(items.Items(i)->ID());
    return OrderCustomExpenseIDs(std::move(ids));
}

// -1 is a reserved ID with its own caption and is not looked up. Other IDs take the expense name
// from the active model; with no model, no such expense or a blank name, ID 7 reads "Expense 7".
QString TMonthlyValuesGridLayout::CustomExpenseCaption(int aID) const
{
    if (aID == -1)
        return u"Life Expect. Balance"_s;
    TRetireNeedBase* model = FCalcs.RetireValues().IncomeModels().ActiveModel();
    const TRetireCustomExpense* expense = model ? model->CustomExpenses().ByID(aID) : nullptr;
    return expense && !expense->Name().trimmed().isEmpty() ? expense->Name() : u"Expense %1"_s.arg(aID);
}

// Removes duplicates, sorts ascending and moves a leading -1 to the end, so the life expectancy
// balance comes after the ordinary expenses. {3, -1, 1, 3} becomes {3, -1, 1}, then {-1, 1, 3},
// and rotating by one gives {1, 3, -1}.
std::vector<int> TMonthlyValuesGridLayout::OrderCustomExpenseIDs(std::vector<int> aIDs)
{
    std::vector<int> ids;
    for (int id : aIDs)
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    if (ids.size() >= 2)
    {
        std::sort(ids.begin(), ids.end());
        if (ids.front() == -1)
            std::rotate(ids.begin(), ids.begin() + 1, ids.end());
    }
    return ids;
}

// ------------------------------------------------------------ band lookup

int TMonthlyValuesGridLayout::FindBand(int aParentIndex, const QStringList& aCaptions) const
{
    // Follows a caption path down from aParentIndex, one level per caption, ignoring case. The
    // path {"Incomes", "Savings Accounts"} from -1 finds Incomes first and then searches among its
    // children. An empty path or a level without a match gives -1.
    if (aCaptions.isEmpty())
        return -1;
    for (int b = 0; b < static_cast<int>(FBands.size()); ++b)
    {
        const TRetireGridBand& band = FBands[static_cast<size_t>(b)];
        if (band.ParentIndex != aParentIndex || band.Caption.compare(aCaptions.first(), Qt::CaseInsensitive) != 0)
            continue;
        if (aCaptions.size() == 1)
            return b;
        return FindBand(b, aCaptions.mid(1));
    }
    return -1;
}

// Looks at direct children. UpdateVisibleColumns calls it both ways: without the visibility test
// to tell leaf bands from parents, and with it to see whether a parent has something left to show.
bool TMonthlyValuesGridLayout::HasChildBand(int aBand, bool aVisibleOnly) const
{
    for (const TRetireGridBand& band : FBands)
        if (band.ParentIndex == aBand && (!aVisibleOnly || band.Visible))
            return true;
    return false;
}

// --------------------------------------------------------- column creation

int TMonthlyValuesGridLayout::CreateGridColumn(int aBandIndex, const QString& aCaption, TGridSummaryKind aSummaryKind,
                                               TGridValueType aValueType)
{
    // Callers must add exactly one value object for the new column before creating the next,
    // because FMasterDS reads column i through the i-th object in FGridColumns. The columns are
    // held by unique_ptr, so the raw pointers kept in value objects and in FHiddenClms stay valid
    // while FColumns grows.
    auto column = std::make_unique<TRetireGridColumn>();
    column->Caption = aCaption;
    column->Band = aBandIndex;
    column->Summary = aSummaryKind;
    column->ValueType = aValueType;
    if (aSummaryKind != gskNone && aSummaryKind != gskCount)
        column->SummaryFormat = FooterFormat;
    FColumns.push_back(std::move(column));
    return ColumnCount() - 1;
}

// aItem is the column index. An empty aFunc selects DefaultAccountText. FooterText uses the text
// for monthly averages, and in the other views only when aAlwaysOverride is set.
void TMonthlyValuesGridLayout::AddCustomSummaryText(int aItem, bool aAlwaysOverride, TGetSummaryItemText aFunc,
                                                    TRetireGridValueBase* aGridData, TRetireAccount* aAct)
{
    if (!aFunc)
        aFunc = [this](TRetireAccount* aAccount, TRetireGridValueBase* aData) {
            return DefaultAccountText(aAccount, aData);
        };
    FCustomSummaryItems.Add(aItem, aAlwaysOverride, std::move(aFunc), aGridData, aAct);
}

// The include and exclude types come from the column's own value object, so a column that shows
// part of an account's income gets a footer for the same part. The tax type is read when the text
// is computed, not when the column is built.
QString TMonthlyValuesGridLayout::DefaultAccountText(TRetireAccount* aAct, TRetireGridValueBase* aGridData)
{
    TRetireAccountRequestTypeSet include;
    TRetireAccountRequestTypeSet exclude;
    if (const auto* income = dynamic_cast<const TRetireGridBaseActIncome*>(aGridData))
    {
        include = income->IncludeTypes();
        exclude = income->ExcludeTypes();
    }
    // The side fund has its own total in the period, so it returns before the lookup by account.
    if (dynamic_cast<const TRetireGridSideFundIncome*>(aGridData))
        return FormatFooter(TotalsPeriod().SideFundIncome(FMasterDS.TaxType()));
    return FormatFooter(
        TotalsPeriod().IncomeByAccount(aAct, include, exclude, FMasterDS.TaxType(), FOptions.IncludeExcessIncome));
}

// The run-time mark lets the next BuildColumns erase the band. New bands go after the fixed ones,
// whose indexes therefore stay put. The push may reallocate FBands, so references into it must not
// be used after a call.
int TMonthlyValuesGridLayout::AddRunTimeBand(int aParent, const QString& aCaption)
{
    FBands.push_back({aCaption, aParent, true, true});
    return static_cast<int>(FBands.size()) - 1;
}

// ------------------------------------------------------------------ build

bool TMonthlyValuesGridLayout::UpdateMonthlyIncomeGrid()
{
    TTraceMethod trace(u"UpdateMonthlyIncomeGrid"_s);
    TRetireSavingValues& values = FCalcs.RetireValues();
    // Everything below reads calculated results, including the test for a rebuild, so a pending
    // calculation has to run first.
    if (values.GetDirty())
        values.Calculate();
    Log(u"Status: Creating Columsn"_s, u"Column Count: 0"_s, u"Band Count: 0"_s);
    bool rebuilt = false;
    if (!GetRecreateColumns())
    {
        FGridColumns.Init1();
        FMasterDS.DataChanged();
    }
    else
    {
        BuildColumns();
        rebuilt = true;
        Log(u"Status: Columns Created"_s, u"Column Count: %1"_s.arg(ColumnCount()),
            u"Band Count: %1"_s.arg(FBands.size()));
    }
    // Transfers can appear or vanish without a change in the columns, so this is set on both
    // paths.
    FTransfersVisible = HasTransfers();
    return rebuilt;
}

// Discards the old columns and builds the sections in display order: row headers, needs, client,
// spouse, other accounts, totals. GetRecreateColumns checks the same order by position.
void TMonthlyValuesGridLayout::BuildColumns()
{
    ++FBuildCount;
    FColumns.clear();
    // Cleared together with FColumns because it holds raw column pointers. A stale one could equal
    // the address of a new column and keep that column hidden.
    FHiddenClms.clear();
    FGridColumns.Clear();
    FCustomSummaryItems.Clear();
    // Only run-time bands go; the fixed ones keep the positions on which the mvb constants depend.
    FBands.erase(std::remove_if(FBands.begin(), FBands.end(), [](const TRetireGridBand& b) { return b.RunTime; }),
                 FBands.end());
    // -1 means no such column. UpdateVisibleColumns and GetRecreateColumns test for it, so an old
    // index must not survive into a build that leaves the column out.
    FclmTotalIncome = -1;
    FclmIgnoredExcessIncome = -1;

    TRetireValuesTimePeriods* periods = CurrentPeriods();
    const bool hasSpouse = FCalcs.HasSpouse();
    const QString client = PersonName(0);
    const QString spouse = hasSpouse ? PersonName(1) : u"N/A"_s;

    // Row headers.
    if (FOptions.Debug && FConfig.RetireYearsGridShowYear())
    {
        TRetireGridColumn* c = FColumns[static_cast<size_t>(CreateGridColumn(mvbRowHeaders, u"Year"_s, gskNone,
                                                                             gvtInteger))].get();
        AddObject(std::make_unique<TRetireGridHeaderYear>(periods, c));
    }
    if (FConfig.RetireYearsGridShowDate())
    {
        TRetireGridColumn* c =
            FColumns[static_cast<size_t>(CreateGridColumn(mvbRowHeaders, u"Date"_s, gskNone, gvtDate))].get();
        AddObject(std::make_unique<TRetireGridHeaderDate>(periods, c));
    }
    const TRetireYearsGridRowHeaderAgeConfig ageOption = FConfig.RetireYearsGridAgeOption();
    if (ageOption != ryghacNoAgeClm)
    {
        const int decimals = FConfig.RetireYearsGridAgeDecimals();
        TRetireCalcs* calcs = &FCalcs;
        // Passed as functions so that the age is fetched when a header object asks for it, not
        // fixed at build time. The spouse version gives 0.0 without a second person, since even
        // the client-only header takes both functions.
        const TRetireLifeExpectAgeFunction clientLife = [calcs] {
            return calcs->Persons(0)->RetireLifeExpectAgeCalc();
        };
        const TRetireLifeExpectAgeFunction spouseLife = [calcs] {
            return calcs->HasSpouse() && calcs->PersonCount() > 1 ? calcs->Persons(1)->RetireLifeExpectAgeCalc() : 0.0;
        };
        // The combined column needs a spouse. Without one, both spouse options end in the branch
        // below with a single client column.
        if (ageOption == ryghacClientSpouseOneClm && hasSpouse)
        {
            TRetireGridColumn* c = FColumns[static_cast<size_t>(CreateGridColumn(
                                                mvbRowHeaders, u"%1/%2 Age"_s.arg(client, spouse), gskNone, gvtString))]
                                       .get();
            AddObject(std::make_unique<TRetireGridHeaderClientSpouseAge>(periods, c, decimals, clientLife, spouseLife));
        }
        else
        {
            TRetireGridColumn* c = FColumns[static_cast<size_t>(CreateGridColumn(
                                                mvbRowHeaders, u"%1's Age"_s.arg(client), gskNone, gvtString))]
                                       .get();
            AddObject(std::make_unique<TRetireGridHeaderClientAge>(periods, c, decimals, clientLife, spouseLife));
            if (ageOption == ryghacClientSpouseTwoClms && hasSpouse)
            {
                TRetireGridColumn* s = FColumns[static_cast<size_t>(CreateGridColumn(
                                                    mvbRowHeaders, u"%1's Age"_s.arg(spouse), gskNone, gvtString))]
                                           .get();
                AddObject(std::make_unique<TRetireGridHeaderSpouseAge>(periods, s, decimals, clientLife, spouseLife));
            }
        }
    }

    // Needs.
    TRetireIncomeModels& models = FCalcs.RetireValues().IncomeModels();
    const TShowSpecialExpenses special = FConfig.ShowSpecialExpenses();
    // One column holds the whole need when the dollar model is in use or the setting asks for it.
    // Otherwise the client and, if present, the spouse get a column each.
    if (models.GetUseDollarModel() || FConfig.ShowIncomeInOneColumn())
    {
        const int i = CreateCurrencyColumn(mvbIncomeNeeded, u"Income Needed"_s, gskSum);
        auto* item = AddObject(std::make_unique<TRetireGridHeaderTotalNeedWithoutExcess>(
            periods, FColumns[static_cast<size_t>(i)].get(), special == sseInIneed));
        AddCustomSummaryText(i, false,
                             [this, special](TRetireAccount*, TRetireGridValueBase*) {
                                 // The special expenses are taken out of the total unless they are
                                 // to be shown inside this column. With a total need of 5,000 and
                                 // special expenses of 800 the footer reads $4,200, or $5,000 with
                                 // sseInIneed.
                                 Currency need = TotalsPeriod().GetTotalNeed();
                                 if (special != sseInIneed)
                                     need -= TotalsPeriod().CustomExpenses().GetTotalExpense();
                                 return FormatFooter(need);
                             },
                             item, nullptr);
    }
    else
    {
        const int i = CreateCurrencyColumn(mvbIncomeNeeded, client, gskSum);
        auto* item = AddObject(std::make_unique<TRetireGridHeaderClientNeed>(periods, FColumns[size_t(i)].get()));
        AddCustomSummaryText(i, false,
                             [this](TRetireAccount*, TRetireGridValueBase*) {
                                 return FormatFooter(TotalsPeriod().GetNeed(csClient));
                             },
                             item, nullptr);
        if (hasSpouse)
        {
            const int s = CreateCurrencyColumn(mvbIncomeNeeded, spouse, gskSum);
            auto* sItem =
                AddObject(std::make_unique<TRetireGridHeaderSpouseNeed>(periods, FColumns[size_t(s)].get()));
            AddCustomSummaryText(s, false,
                                 [this](TRetireAccount*, TRetireGridValueBase*) {
                                     return FormatFooter(TotalsPeriod().GetNeed(csSpouse));
                                 },
                                 sItem, nullptr);
        }
    }
    TRetireNeedBase* model = models.ActiveModel();
    if (model && model->GetHasCustomExpenses())
    {
        if (special == sseSingleColumn)
        {
            const int i = CreateCurrencyColumn(mvbIncomeNeeded, u"Special Expenses"_s, gskSum);
            auto* item =
                AddObject(std::make_unique<TRetireGridHeaderTotalCustomExpenses>(periods, FColumns[size_t(i)].get()));
            AddCustomSummaryText(i, false,
                                 [this](TRetireAccount*, TRetireGridValueBase*) {
                                     return FormatFooter(TotalsPeriod().CustomExpenses().GetTotalExpense());
                                 },
                                 item, nullptr);
        }
        else if (special == sseColumnPerExpense)
        {
            for (int id : CustomExpenseIDs())
            {
                const int i = CreateCurrencyColumn(mvbIncomeNeeded, CustomExpenseCaption(id), gskSum);
                auto* item = AddObject(
                    std::make_unique<TRetireGridHeaderCustomExpense>(periods, FColumns[size_t(i)].get(), id));
                // id is captured by value because the footer text is computed after this loop has
                // ended.
                AddCustomSummaryText(i, false,
                                     [this, id](TRetireAccount*, TRetireGridValueBase*) {
                                         return FormatFooter(TotalsPeriod().CustomExpenses().GetByID(id));
                                     },
                                     item, nullptr);
            }
        }
    }

    CreatePersonColumns(0);
    CreatePersonColumns(1);
    CreateOtherAccountColumns();
    CreateTotalIncomeColumns();
    // Needs the finished columns and bands, since band visibility is derived from them. MakeModel
    // has to come after the captions are final, because it copies them.
    UpdateVisibleColumns();
    FGridColumns.Init1();
    MakeModel();
    // The value objects are new and have not received the income and tax settings from the data
    // source yet; this passes them on and refreshes the rows again.
    FMasterDS.DataChanged();
}

void TMonthlyValuesGridLayout::CreatePersonColumns(int aPerson)
{
    const int bandIndex = aPerson == 0 ? mvbClient : mvbSpouse;
    TRetireGridBand& band = FBands[static_cast<size_t>(bandIndex)];
    band.Visible = aPerson == 0 || FCalcs.HasSpouse();
    // The person list is checked as well as HasSpouse, so Persons is not called with an index past
    // its end.
    if (!band.Visible || aPerson >= FCalcs.PersonCount())
    {
        band.Visible = false;
        return;
    }
    band.Caption = PersonName(aPerson);
    TRetireAccounts& accounts = FCalcs.Persons(aPerson)->Accounts();
    // The band reference must not be used from here on: AddRunTimeBand in the loop can reallocate
    // FBands and leave it dangling.
    for (int i = 0; i < accounts.Count(); ++i)
    {
        TRetireAccount* act = accounts.Items(i);
        if (!ListedUnderPerson(act))
            continue;
        const int actBand = AddRunTimeBand(bandIndex, ActShortName(act));
        AddAccountColumns(act, actBand, false, 1);
    }
}

// Adds the income column or columns of one account, then a balance column if it has a retirement
// balance. aNameCaption is for accounts placed straight into a shared band, where the caption has
// to name the account; an account with a band of its own is named by the band.
void TMonthlyValuesGridLayout::AddAccountColumns(TRetireAccount* aAct, int aBandIndex, bool aNameCaption,
                                                 int aIncomeColumnCount)
{
    TRetireValuesTimePeriods* periods = CurrentPeriods();
    int income = -1;
    for (int n = 0; n < aIncomeColumnCount; ++n)
    {
        income = CreateCurrencyColumn(aBandIndex, u"Income"_s, gskSum);
        TRetireGridColumn* column = FColumns[static_cast<size_t>(income)].get();
        TRetireGridValueBase* item = nullptr;
        if (aIncomeColumnCount == 2)
            item = n == 0 ? static_cast<TRetireGridValueBase*>(
                                AddObject(std::make_unique<TRetireGridActRequestIncome>(aAct, periods, column)))
                          : AddObject(std::make_unique<TRetireGridActNonRequestIncome>(aAct, periods, column));
        else
            item = AddObject(std::make_unique<TRetireGridActIncome>(aAct, periods, column));
        AddCustomSummaryText(income, false, {}, item, aAct);
    }
    TActRetireMonths* months = aAct->GetMonthlyValues();
    if (aAct->GetHasRetireBalance() && months && months->HasBalance())
    {
        const int balance = CreateCurrencyColumn(aBandIndex, u"Balance"_s, gskNone);
        AddObject(std::make_unique<TRetireGridActBalance>(aAct, periods, FColumns[size_t(balance)].get()));
    }
    else if (aNameCaption && income >= 0)
        FColumns[static_cast<size_t>(income)]->Caption = ActShortName(aAct);
    if (income >= 0)
    {
        TRetireGridColumn* column = FColumns[static_cast<size_t>(income)].get();
        // A column without distributions is still created, so column and object indexes stay in
        // step, but it is hidden. FHiddenClms remembers it, or UpdateVisibleColumns would show it
        // again in an income mode.
        column->Visible = months && months->HasDists();
        if (!column->Visible)
            FHiddenClms.insert(column);
    }
}

void TMonthlyValuesGridLayout::CreateOtherAccountColumns()
{
    FBands[mvbSavings].Visible = HasSavingsIncome();
    if (FBands[mvbSavings].Visible)
    {
        TSavingsActs& savings = FCalcs.SavingsActs();
        for (int i = 0; i < savings.Count(); ++i)
        {
            TRetireAccount* act = savings.Items(i);
            // The full name is preferred here, unlike the person bands, which take the short name
            // first. AccountColumnsDiffer accepts either.
            QString caption = act->GetName().trimmed();
            const int band = AddRunTimeBand(mvbSavings, caption.isEmpty() ? ActShortName(act) : caption);
            AddAccountColumns(act, band, false, 1);
        }
    }
    TKnownIncomeActs& known = FCalcs.KnownIncomeActs();
    FBands[mvbKnownIncomes].Visible = known.Count() > 0;
    // Known incomes share one fixed band, as lump sums do below, so the columns are asked to carry
    // the account names.
    for (int i = 0; i < known.Count(); ++i)
        AddAccountColumns(known.Items(i), mvbKnownIncomes, true, 1);
    FBands[mvbAnnuities].Visible = false;
    TLumpSumActs& lumps = FCalcs.LumpSumActs();
    FBands[mvbLumpSums].Visible = lumps.Count() > 0;
    for (int i = 0; i < lumps.Count(); ++i)
        AddAccountColumns(lumps.Items(i), mvbLumpSums, true, 1);
    FBands[mvbSideFund].Visible = ShowSideFund();
    if (FBands[mvbSideFund].Visible)
    {
        TRetireValuesTimePeriods* periods = CurrentPeriods();
        TRetireAccount* sideFund = &FCalcs.RetireValues().SideFundAct();
        const int income = CreateCurrencyColumn(mvbSideFund, u"Income"_s, gskSum);
        auto* item =
            AddObject(std::make_unique<TRetireGridSideFundIncome>(sideFund, periods, FColumns[size_t(income)].get()));
        AddCustomSummaryText(income, false, {}, item, sideFund);
        // Created whenever the band is shown, even if the fund has income but no balance;
        // GetRecreateColumns counts on two side fund columns.
        const int balance = CreateCurrencyColumn(mvbSideFund, u"Balance"_s, gskNone);
        AddObject(std::make_unique<TRetireGridSideFundBalance>(sideFund, periods, FColumns[size_t(balance)].get()));
    }
}

void TMonthlyValuesGridLayout::CreateTotalIncomeColumns()
{
    TRetireValuesTimePeriods* periods = CurrentPeriods();
    // The index is kept because UpdateVisibleColumns applies the ShowTotalIncomeColumn option to
    // this one column.
    FclmTotalIncome = CreateCurrencyColumn(mvbTotals, u"Income"_s, gskSum);
    auto* total =
        AddObject(std::make_unique<TRetireGridTotalIncome>(periods, FColumns[size_t(FclmTotalIncome)].get()));
    AddCustomSummaryText(FclmTotalIncome, false,
                         [this](TRetireAccount*, TRetireGridValueBase*) {
                             return FormatFooter(TotalsPeriod().GetTotalIncome({}, {}, FMasterDS.TaxType(), {}));
                         },
                         total, nullptr);
    // The ignored income column gets no custom text, so its footer is the sum of the rows in every
    // display mode.
    if (ShowIgnoredIncomeColumn())
    {
        FclmIgnoredExcessIncome = CreateCurrencyColumn(mvbTotals, u"Ignored Income"_s, gskSum);
        AddObject(std::make_unique<TRetireGridIgnoredIncome>(periods, FColumns[size_t(FclmIgnoredExcessIncome)].get()));
    }
    const int shortfall = CreateCurrencyColumn(mvbTotals, u"Shortfall"_s, gskSum);
    auto* item = AddObject(std::make_unique<TRetireGridShortfall>(periods, FColumns[size_t(shortfall)].get()));
    AddCustomSummaryText(shortfall, false,
                         [this](TRetireAccount*, TRetireGridValueBase*) {
                             return FormatFooter(TotalsPeriod().Shortfall());
                         },
                         item, nullptr);
}

// -------------------------------------------------------- recreate test

bool TMonthlyValuesGridLayout::AccountColumnsDiffer(TRetireAccount* aAct, int& aPos)
{
    // Checks the columns of one account starting at aPos and moves aPos past them when they match.
    // After a true result aPos has no further use, because the caller stops comparing and asks for
    // a rebuild.
    const int count = FGridColumns.Count();
    if (aPos >= count)
        return true;
    const TRetireGridValueBase* item = FGridColumns.Items(aPos);
    if (!IsIncomeObject(item, aAct))
        return true;
    const TRetireGridColumn* column = item->Column();
    const QString shortName = ActShortName(aAct);
    const QString name = aAct->GetName().trimmed();
    const QString bandCaption = FBands[static_cast<size_t>(column->Band)].Caption;
    // The name may sit on the column or on its band, in short or full form, depending on how the
    // account was added. An empty full name is left out so that it cannot match an empty caption.
    const auto named = [&](const QString& aText) {
        return aText.compare(shortName, Qt::CaseInsensitive) == 0 ||
               (!name.isEmpty() && aText.compare(name, Qt::CaseInsensitive) == 0);
    };
    if (!named(column->Caption) && !named(bandCaption))
        return true;
    TActRetireMonths* months = aAct->GetMonthlyValues();
    // The two facts must be opposites: with distributions the column must be absent from
    // FHiddenClms. If it is still listed there, distributions have appeared since the build and
    // the column has to be shown.
    const bool hasDists = months && months->HasDists();
    // The column mode may hide the column; what must match is whether it
    // is kept hidden for want of distributions.
    if (hasDists == (FHiddenClms.count(column) > 0))
        return true;
    ++aPos;
    // If the balance has gone since the build, its old column is not consumed here and is left
    // over for the checks that follow.
    if (aAct->GetHasRetireBalance() && months && months->HasBalance())
    {
        if (aPos >= count)
            return true;
        const auto* balance = dynamic_cast<const TRetireGridActBalance*>(FGridColumns.Items(aPos));
        if (!balance || balance->Act() != aAct)
            return true;
        ++aPos;
    }
    return false;
}

// Repeats the walk of BuildColumns without creating anything and returns true at the first column
// whose class, account or setting no longer fits. p is the next column to compare. An empty list
// means nothing was built yet and asks for a build.
bool TMonthlyValuesGridLayout::GetRecreateColumns()
{
    TTraceMethod trace(u"GetRecreateColumns"_s);
    const int count = FGridColumns.Count();
    if (count == 0)
        return true;
    int p = 0;
    // Consumes a column only when it matches; running out of columns counts as a mismatch.
    const auto expect = [&](auto aMatch) {
        if (p >= count || !aMatch(FGridColumns.Items(p)))
            return false;
        ++p;
        return true;
    };
    const bool hasSpouse = FCalcs.HasSpouse();
    if (FOptions.Debug && FConfig.RetireYearsGridShowYear() &&
        !expect([](auto* i) { return Is<TRetireGridHeaderYear>(i); }))
        return true;
    if (FConfig.RetireYearsGridShowDate() && !expect([](auto* i) { return Is<TRetireGridHeaderDate>(i); }))
        return true;
    const TRetireYearsGridRowHeaderAgeConfig ageOption = FConfig.RetireYearsGridAgeOption();
    if (ageOption != ryghacNoAgeClm)
    {
        if (ageOption == ryghacClientSpouseOneClm && hasSpouse)
        {
            if (!expect([](auto* i) { return Is<TRetireGridHeaderClientSpouseAge>(i); }))
                return true;
        }
        else
        {
            if (!expect([](auto* i) { return Is<TRetireGridHeaderClientAge>(i); }))
                return true;
            if (ageOption == ryghacClientSpouseTwoClms && hasSpouse &&
                !expect([](auto* i) { return Is<TRetireGridHeaderSpouseAge>(i); }))
                return true;
        }
    }
    TRetireIncomeModels& models = FCalcs.RetireValues().IncomeModels();
    if (models.GetUseDollarModel() || FConfig.ShowIncomeInOneColumn())
    {
        const bool include = FConfig.ShowSpecialExpenses() == sseInIneed;
        if (!expect([include](auto* i) {
                // The class alone is not enough: the object was built with the special expense
                // choice, so a changed choice needs a new object.
                const auto* need = dynamic_cast<const TRetireGridHeaderTotalNeedWithoutExcess*>(i);
                return need && need->IncludeSpecialExpenses() == include;
            }))
            return true;
    }
    else
    {
        if (!expect([](auto* i) { return Is<TRetireGridHeaderClientNeed>(i); }))
            return true;
        if (hasSpouse && !expect([](auto* i) { return Is<TRetireGridHeaderSpouseNeed>(i); }))
            return true;
    }
    TRetireNeedBase* model = models.ActiveModel();
    if (model && model->GetHasCustomExpenses())
    {
        if (FConfig.ShowSpecialExpenses() == sseSingleColumn &&
            !expect([](auto* i) { return Is<TRetireGridHeaderTotalCustomExpenses>(i); }))
            return true;
        // The IDs must agree by position, so an added or removed expense fails here or leaves the
        // later positions shifted.
        if (FConfig.ShowSpecialExpenses() == sseColumnPerExpense)
            for (int id : CustomExpenseIDs())
                if (!expect([id](auto* i) {
                        const auto* e = dynamic_cast<const TRetireGridHeaderCustomExpense*>(i);
                        return e && e->ID() == id;
                    }))
                    return true;
    }
    for (int person = 0; person <= (hasSpouse ? 1 : 0) && person < FCalcs.PersonCount(); ++person)
    {
        TRetireAccounts& accounts = FCalcs.Persons(person)->Accounts();
        for (int i = 0; i < accounts.Count(); ++i)
            if (ListedUnderPerson(accounts.Items(i)) && AccountColumnsDiffer(accounts.Items(i), p))
                return true;
    }
    // The same condition that created the savings columns. If its answer has changed since the
    // build, the positions that follow or the final count no longer fit.
    if (HasSavingsIncome())
        for (int i = 0; i < FCalcs.SavingsActs().Count(); ++i)
            if (AccountColumnsDiffer(FCalcs.SavingsActs().Items(i), p))
                return true;
    for (int i = 0; i < FCalcs.KnownIncomeActs().Count(); ++i)
        if (AccountColumnsDiffer(FCalcs.KnownIncomeActs().Items(i), p))
            return true;
    for (int i = 0; i < FCalcs.LumpSumActs().Count(); ++i)
        if (AccountColumnsDiffer(FCalcs.LumpSumActs().Items(i), p))
            return true;
    // The total income and shortfall columns are part of every build. The tail of the grid is
    // checked by number, not by class.
    int expected = 2;
    if (ShowSideFund())
        expected += 2;
    if (ShowSideFundDeposits())
        expected += 1;
    const bool ignoredWanted = ShowIgnoredIncomeColumn();
    if (ignoredWanted)
        expected += 1;
    // Compared separately because the count below can balance by accident: if the last account
    // lost its balance column while this column became wanted, one column too many and one too few
    // would add up to the same number.
    if (ignoredWanted != (FclmIgnoredExcessIncome >= 0))
        return true;
    // With 9 matched columns and an expected tail of 4, two totals and two for the side fund, the
    // columns are kept only if the count is 13.
    return p + expected != count;
}

// -------------------------------------------------------------- visibility

void TMonthlyValuesGridLayout::UpdateVisibleColumns()
{
    // Works in two stages: columns first, by column mode, then bands from their columns. Band
    // flags set while the columns were created are replaced here, so a band with neither children
    // nor a visible column ends up hidden whatever was set before.
    TTraceMethod trace(u"UpdateVisibleColumns"_s);
    const TMonthlyValuesColumnMode m = FOptions.ColumnMode;
    for (int i = 0; i < FGridColumns.Count(); ++i)
    {
        TRetireGridValueBase* item = FGridColumns.Items(i);
        TRetireGridColumn* column = item->Column();
        // Header columns do not depend on the mode, and columns hidden for want of distributions
        // must stay hidden in all modes.
        if (item->IsHeader() || FHiddenClms.count(column))
            continue;
        column->Visible = item->IsBalance() ? (m == mvcmIncomeAndBalances || m == mvcmBalances)
                                            : (m == mvcmIncomeAndBalances || m == mvcmIncome);
    }
    // Comes after the loop to override its result: the total needs the option as well as an income
    // mode.
    if (FclmTotalIncome >= 0)
        FColumns[static_cast<size_t>(FclmTotalIncome)]->Visible =
            (m == mvcmIncomeAndBalances || m == mvcmIncome) && FOptions.ShowTotalIncomeColumn;

    for (TRetireGridBand& band : FBands)
        band.Visible = true;
    // Leaf bands are shown when at least one of their columns is visible. Bands with children are
    // left to the loop below.
    for (int b = 0; b < static_cast<int>(FBands.size()); ++b)
    {
        if (HasChildBand(b, false))
            continue;
        bool shown = false;
        for (const auto& column : FColumns)
            shown = shown || (column->Band == b && column->Visible);
        FBands[static_cast<size_t>(b)].Visible = shown;
    }
    // Hiding a child can leave its parent with nothing to show, so passes repeat until one changes
    // nothing. If all account bands under a person are hidden, the person's band goes, and then
    // Incomes if no other child of it is visible. A pass can only hide bands, so the loop ends.
    for (bool changed = true; changed;)
    {
        changed = false;
        for (int b = 0; b < static_cast<int>(FBands.size()); ++b)
        {
            TRetireGridBand& band = FBands[static_cast<size_t>(b)];
            if (band.Visible && HasChildBand(b, false) && !HasChildBand(b, true))
            {
                band.Visible = false;
                changed = true;
            }
        }
    }
}

// ------------------------------------------------------------------ footer

QString TMonthlyValuesGridLayout::FormatMoney(Currency aValue) const
{
    return GridMoneyText(aValue, FOptions.ShowPennies);
}

QString GridMoneyText(Currency aValue, bool aCents)
{
    // The grid shows tens of thousands of amounts at a time: whole units
    // are rounded and grouped in integers here, as "$,0;($,0)" (or with
    // ".00") would show them, which the general picture formatter does
    // far slower.
    const std::int64_t step = aCents ? Currency::Scale / 100 : Currency::Scale;
    const std::int64_t raw = aValue.Raw();
    // Negating the lowest 64-bit value would overflow, so one is added before the negation and
    // again after the conversion to unsigned.
    const std::uint64_t magnitude = raw < 0 ? static_cast<std::uint64_t>(-(raw + 1)) + 1 : static_cast<std::uint64_t>(raw);
    std::uint64_t units = magnitude / static_cast<std::uint64_t>(step);
    // Rounds halves away from zero, on the magnitude: without cents 1234.50 becomes 1235 and shows
    // as $1,235, and -1234.50 shows as ($1,235).
    if ((magnitude % static_cast<std::uint64_t>(step)) * 2 >= static_cast<std::uint64_t>(step))
        ++units;
    // Amounts that are zero or round to zero, such as -0.30 without cents, go to the general
    // formatter, which decides their sign and look.
    if (units == 0)
        return aCents ? FormatFloat(u"$,0.00;($,0.00)"_s, aValue.ToDouble())
                      : FormatFloat(u"$,0;($,0)"_s, aValue.ToDouble());
    std::uint64_t whole = aCents ? units / 100 : units;
    // Filled from the end to the front, because the digits come out lowest first. The longest text
    // has 19 digits, 6 commas and 7 characters for the cents, the signs and the terminator, 32 in
    // all.
    char buffer[48];
    int pos = sizeof(buffer);
    buffer[--pos] = 0;
    if (raw < 0)
        buffer[--pos] = ')';
    if (aCents)
    {
        // Units are cents here: 1205 gives whole 12 and cents 5, and writing both digits makes it
        // $12.05.
        const unsigned cents = static_cast<unsigned>(units % 100);
        buffer[--pos] = static_cast<char>('0' + cents % 10);
        buffer[--pos] = static_cast<char>('0' + cents / 10);
        buffer[--pos] = '.';
    }
    int digits = 0;
    // The body runs at least once, so 5 cents still gets its zero and reads $0.05. The comma is
    // written before the digit that starts a new group of three, so 123456 becomes 123,456 with no
    // leading comma.
    do
    {
        if (digits > 0 && digits % 3 == 0)
            buffer[--pos] = ',';
        buffer[--pos] = static_cast<char>('0' + whole % 10);
        whole /= 10;
        ++digits;
    } while (whole > 0);
    buffer[--pos] = '$';
    if (raw < 0)
        buffer[--pos] = '(';
    return QString::fromLatin1(buffer + pos);
}

QString TMonthlyValuesGridLayout::FooterText(int aColumn)
{
    if (aColumn < 0 || aColumn >= ColumnCount())
        return {};
    const TRetireGridColumn& column = *FColumns[static_cast<size_t>(aColumn)];
    if (column.Summary == gskNone)
        return {};
    // For monthly averages a custom text replaces the sum of the rows, which would only add up
    // averages. In the other views the rows are summed unless the item overrides.
    TIncomeGridSummaryItem* item = FCustomSummaryItems.ByItem(aColumn);
    if (item && (FOptions.DisplayValues == rgdvMonthlyAvgs || item->AlwaysOverride()))
        return item->Text();
    const int records = FMasterDS.RecordCount();
    if (column.Summary == gskCount)
    {
        int n = 0;
        for (int r = 0; r < records; ++r)
            n += FMasterDS.Value(r, aColumn).isNull() ? 0 : 1;
        return QString::number(n);
    }
    // The amounts are added unrounded and rounded once at the end, so two rows of 10.40 give $21
    // although each shows $10 without pennies. Null cells and values of other types add nothing.
    Currency sum;
    for (int r = 0; r < records; ++r)
    {
        const QVariant value = FMasterDS.Value(r, aColumn);
        if (value.canConvert<Currency>() && value.metaType() == QMetaType::fromType<Currency>())
            sum += value.value<Currency>();
    }
    return FormatFooter(sum);
}

// -------------------------------------------------------------------- rows

QString TMonthlyValuesGridLayout::CellText(const TMonthlyValuesNode& aNode, int aColumn) const
{
    // A transfer node puts its date, description and amount into one text in column 0 and leaves
    // the other columns blank, since those belong to the period values.
    if (aNode.Transfer >= 0)
    {
        if (aColumn != 0)
            return {};
        const QVariant date = FTransferDS.Value(aNode.Period, aNode.Transfer, atiDate);
        if (date.isNull())
            return {};
        return u"%1   %2   %3"_s.arg(DateToStr(date.toDouble()),
                                     FTransferDS.Value(aNode.Period, aNode.Transfer, atiDescription).toString(),
                                     FormatMoney(FTransferDS.Value(aNode.Period, aNode.Transfer, atiValue)
                                                     .value<Currency>()));
    }
    if (aColumn < 0 || aColumn >= ColumnCount())
        return {};
    const QVariant value = FMasterDS.Value(aNode.Period, aColumn);
    if (value.isNull())
        return {};
    // Tested by the exact stored type before the general toString, so that money follows the
    // ShowPennies option.
    if (value.metaType() == QMetaType::fromType<Currency>())
        return FormatMoney(value.value<Currency>());
    // A date arrives as a plain double, so the column's type is what tells it from an ordinary
    // number.
    if (FColumns[static_cast<size_t>(aColumn)]->ValueType == gvtDate && value.metaType() == QMetaType::fromType<double>())
        return DateToStr(value.toDouble());
    return value.toString();
}

// Makes one node per period, with a child for each of its transfers. Node pointers handed out
// earlier become invalid, so the work is passed to the model's Reset when there is a model.
void TMonthlyValuesGridLayout::RefreshRows()
{
    const auto rebuild = [this] {
        // The list of raw pointers is emptied before FNodes, which owns the nodes.
        FTopNodes.clear();
        FNodes.clear();
        const int records = FMasterDS.RecordCount();
        // Room for the period rows; transfer nodes can make FNodes grow further. That moves the
        // unique_ptrs but not the nodes, so the raw pointers in FTopNodes, Children and Parent
        // still hold.
        FNodes.reserve(static_cast<size_t>(records));
        FTopNodes.reserve(static_cast<size_t>(records));
        for (int r = 0; r < records; ++r)
        {
            auto node = std::make_unique<TMonthlyValuesNode>();
            node->Period = r;
            TMonthlyValuesNode* master = node.get();
            FNodes.push_back(std::move(node));
            FTopNodes.push_back(master);
            const int transfers = FTransferDS.RecordCount(r);
            for (int t = 0; t < transfers; ++t)
            {
                auto child = std::make_unique<TMonthlyValuesNode>();
                child->Period = r;
                child->Transfer = t;
                child->Parent = master;
                master->Children.push_back(child.get());
                FNodes.push_back(std::move(child));
            }
        }
    };
    if (FModel)
        FModel->Reset(rebuild);
    else
        rebuild();
}

// The columns are handed over when the model is constructed and their captions are copied, so new
// columns or captions need another call. The texts are not copied: each function captures its
// column index and asks CellText when called.
void TMonthlyValuesGridLayout::MakeModel()
{
    std::vector<TColumn<TMonthlyValuesNode>> columns;
    columns.reserve(FColumns.size());
    for (int i = 0; i < ColumnCount(); ++i)
    {
        TColumn<TMonthlyValuesNode> column;
        column.Caption = FColumns[static_cast<size_t>(i)]->Caption;
        column.Text = [this, i](const TMonthlyValuesNode& aNode) { return CellText(aNode, i); };
        column.Alignment = Qt::AlignRight | Qt::AlignVCenter;
        column.Editable = false;
        columns.push_back(std::move(column));
    }
    TTreeAccess<TMonthlyValuesNode> access;
    // A null parent stands for the root, whose children are the period rows.
    access.ChildCount = [this](const TMonthlyValuesNode* aParent) {
        return aParent ? static_cast<int>(aParent->Children.size()) : static_cast<int>(FTopNodes.size());
    };
    // There is no range check here, so aRow has to be below the ChildCount of the same parent.
    access.Child = [this](const TMonthlyValuesNode* aParent, int aRow) {
        return aParent ? aParent->Children[static_cast<size_t>(aRow)] : FTopNodes[static_cast<size_t>(aRow)];
    };
    access.Parent = [](const TMonthlyValuesNode* aNode) { return aNode->Parent; };
    // The old model goes only after the new one holds the rows, so a view
    // that still shows it never reads freed nodes.
    auto model = std::make_unique<TMonthlyValuesModel>(std::move(columns), std::move(access));
    // FModel must be the new model before RefreshRows runs, because the rows are reset through
    // FModel.
    std::swap(FModel, model);
    RefreshRows();
}
