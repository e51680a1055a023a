#include "calculators/SSReportGrids.h"

#include "calculators/SSReportPipelines.h"
#include "core/DateRoutines.h"
#include "core/types/Fields.h"
#include "core/types/FormatPictures.h"
#include "core/types/SysUtils.h"
#include "platform/report/FieldsPipeline.h"
#include "socialsecurity/SSCalcClass.h"
#include "socialsecurity/SSScenario.h"
#include "socialsecurity/SSSettings.h"
#include "socialsecurity/SocialSecurityData.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

const TEnumNames<TSSGridRightLineStyle>& RightLineStyleNames()
{
    static const TEnumNames<TSSGridRightLineStyle> names{
        {rlsSolid, u"rlsSolid"_s, u"Solid"_s},
        {rlsDashed, u"rlsDashed"_s, u"Dashed"_s},
    };
    return names;
}

// "%.0m" of a payment; an empty cell for none.
QString GridMoney(double aValue)
{
    return aValue != 0 ? FormatCurrencyText(aValue, 0) : QString();
}

const TSSIncomeGridReportRecords* IncomeGrid(const TSSGridReportRecord& aRow)
{
    return dynamic_cast<const TSSIncomeGridReportRecords*>(&aRow.Owner());
}

// Gives every cell of aCells its width at its position in aWidths and the
// left line to the first.
void LayoutCells(TSSGridReportColumns& aCells, const TDoubleList& aWidths)
{
    for (int i = 0; i < aCells.Count(); ++i)
    {
        TSSGridReportColumn& cell = *aCells[i];
        cell.Width = i < aWidths.Count() ? aWidths.Values(i) : 0;
        cell.ShowLeftLine = i == 0;
    }
}

}   // namespace

// ------------------------------------------------------------------ cells

const TFields<TSSGridReportColumn>& TSSGridReportColumn::Fields()
{
    using F = TFieldRow<TSSGridReportColumn>;
    using C = TSSGridReportColumn;
    static const TFields<TSSGridReportColumn> fields{
        F{u"GroupIdx"_s, [](const C&) { return 0; }, nullptr},
        F{u"Caption"_s, &C::Caption, nullptr},
        F{u"RightLineStyle"_s, &C::RightLineStyle, nullptr, RightLineStyleNames()},
        F{u"Width"_s, &C::Width, nullptr},
        F{u"ShowLeftLine"_s, &C::ShowLeftLine, nullptr},
        F{u"ShowRightLine"_s, &C::ShowRightLine, nullptr},
    };
    return fields;
}

TSSGridReportColumn* TSSGridReportColumns::Add(const QString& aValue, TSSGridRightLineStyle aRightLineStyle)
{
    auto* cell = new TSSGridReportColumn(aValue, aRightLineStyle);
    Add(cell);
    return cell;
}

const TFields<TSSGridColumnPointer>& TSSGridColumnPointer::Fields()
{
    using F = TFieldRow<TSSGridColumnPointer>;
    using C = TSSGridColumnPointer;
    static const TFields<TSSGridColumnPointer> fields{
        F{u"RowIdx"_s, &C::RowID, nullptr},
        F{u"Caption"_s, [](const C& aCell) { return aCell.Caption; }, nullptr},
        F{u"RightLineStyle"_s, [](const C& aCell) { return aCell.RightLineStyle; }, nullptr, RightLineStyleNames()},
        F{u"Width"_s, [](const C& aCell) { return aCell.Width; }, nullptr},
        F{u"ShowLeftLine"_s, [](const C& aCell) { return aCell.ShowLeftLine; }, nullptr},
        F{u"ShowBottomLine"_s, [](const C& aCell) { return aCell.ShowBottomLine; }, nullptr},
    };
    return fields;
}

TSSGridColumnPointer* TSSGridColumnPointers::Add(int aRowID, const TSSGridReportColumn& aData)
{
    auto* cell = new TSSGridColumnPointer(aRowID, aData);
    Add(cell);
    return cell;
}

// ------------------------------------------------------------------- rows

const TFields<TSSGridReportRecord>& TSSGridReportRecord::Fields()
{
    using F = TFieldRow<TSSGridReportRecord>;
    using R = TSSGridReportRecord;
    static const TFields<TSSGridReportRecord> fields{
        F{u"RowIdx"_s, &R::RowIdx, nullptr},
        F{u"GroupIdx"_s, [](const R&) { return 0; }, nullptr},
        F{u"ColumnCount"_s, [](const R& aRow) { return aRow.Owner().ColumnCount(); }, nullptr},
        F{u"ColumnWidthsCommaText"_s, [](const R& aRow) { return aRow.Owner().ColumnWidthsCommaText; }, nullptr},
        F{u"ShowHeader"_s,
          [](const R& aRow) {
              const TSSIncomeGridReportRecords* grid = IncomeGrid(aRow);
              return grid && grid->ShowHeader;
          },
          nullptr},
        F{u"HeaderColumnWidthsCommaText"_s,
          [](const R& aRow) {
              const TSSIncomeGridReportRecords* grid = IncomeGrid(aRow);
              return grid ? grid->HeaderColumnWidthsCommaText : QString();
          },
          nullptr},
        F{u"FooterColumnWidthsCommaText"_s,
          [](const R& aRow) {
              const TSSIncomeGridReportRecords* grid = IncomeGrid(aRow);
              return grid ? grid->FooterColumnWidthsCommaText : QString();
          },
          nullptr},
        F{u"FooterColumnCount"_s,
          [](const R& aRow) {
              const TSSIncomeGridReportRecords* grid = IncomeGrid(aRow);
              return grid ? grid->Footers.Count() : 0;
          },
          nullptr},
    };
    return fields;
}

// ------------------------------------------------------------------ grids

TSSGridReportRecord* TSSAccumGridReportRecords::Add()
{
    auto* row = new TSSGridReportRecord(this, Count());
    TObjectList<TSSGridReportRecord>::Add(row);
    return row;
}

void TSSAccumGridReportRecords::Clear()
{
    TObjectList<TSSGridReportRecord>::Clear();
    Headers.clear();
    ColumnWidthsCommaText.clear();
    Columns.Clear();
    ColumnWidths.Clear();
    FHeaderCells.Clear();
}

double TSSAccumGridReportRecords::WidthAt(const TDoubleList& aWidths, int aIndex)
{
    return aIndex >= 0 && aIndex < aWidths.Count() ? aWidths.Values(aIndex) : 0;
}

void TSSAccumGridReportRecords::PrepareColumnData()
{
    Columns.Clear();
    const int columns = ColumnWidths.Count();
    for (int r = 0; r < Count(); ++r)
        for (const auto& value : Items(r)->Values())
        {
            TSSGridColumnPointer* cell = Columns.Add(r, *value);
            const int position = columns > 0 ? (Columns.Count() - 1) % columns : 0;
            cell->Width = WidthAt(ColumnWidths, position);
            cell->ShowLeftLine = position == 0;
            cell->ShowBottomLine = r == Count() - 1;
        }
    FHeaderCells.Clear();
    for (const QString& header : std::as_const(Headers))
        FHeaderCells.Add(header, rlsSolid);
    LayoutCells(FHeaderCells, ColumnWidths);
}

void TSSIncomeGridReportRecords::Clear()
{
    TSSAccumGridReportRecords::Clear();
    HeaderWidths.Clear();
    HeaderColumnWidthsCommaText.clear();
    SubHeaders.Clear();
    Footers.Clear();
    FooterWidths.Clear();
    FooterColumnWidthsCommaText.clear();
    ShowHeader = false;
}

void TSSIncomeGridReportRecords::PrepareColumnData()
{
    TSSAccumGridReportRecords::PrepareColumnData();
    LayoutCells(FHeaderCells, HeaderWidths);
    LayoutCells(SubHeaders, ColumnWidths);
    LayoutCells(Footers, FooterWidths);
    for (int i = 0; i < Footers.Count(); ++i)
        Footers[i]->ShowRightLine = i > 0;
}

// --------------------------------------------------------------- building

QString SSScaleGridWidths(TDoubleList& aWidths, double aPrintableWidth)
{
    const double total = aWidths.Sum();
    if (total > 1)
        for (int i = 0; i < aWidths.Count(); ++i)
            aWidths.Items(i)->SetValue(aWidths.Values(i) * (aPrintableWidth / total));
    TDoubleList bounds;
    double position = 0;
    bounds.Add(position);
    for (int i = 0; i < aWidths.Count(); ++i)
    {
        position += aWidths.Values(i);
        bounds.Add(position);
    }
    return bounds.GetCommaText();
}

void BuildSSIncomeGrids(const TSocialSecurityData& aData, TSSScenarios& aScenarios,
                        const TSocialSecurityCompareConfig& aCompare, double aPrintableWidth,
                        TSSIncomeGridReportRecords& aIncome, TSSAccumGridReportRecords& aAccum)
{
    aIncome.Clear();
    aAccum.Clear();
    const bool spouse = aData.IncludeSpouse();
    const bool monthly = aCompare.GridMode == gmMonthly;
    const bool ages = aCompare.ClientSpouseAges;
    const QString clientName = aData.Client().FirstName();
    const QString spouseName = aData.Spouse().FirstName();
    aIncome.ShowHeader = spouse;

    for (int i = 0; i < aScenarios.Count(); ++i)
    {
        TSSScenario& scenario = *aScenarios.Items(i);
        if (scenario.SummaryOnly())
            scenario.CalculateRecords();
        else
            scenario.Calculate();
    }

    // Columns: date, ages, then per scenario.
    const double dateWidth = monthly ? 0.5 : 0.4;
    const QString dateHeader = monthly ? u"Month"_s : u"Year"_s;
    aIncome.Headers << dateHeader;
    aIncome.HeaderWidths.Add(dateWidth);
    aIncome.SubHeaders.Add(monthly ? u"Date"_s : u"Year"_s, rlsSolid);
    aIncome.ColumnWidths.Add(dateWidth);
    aAccum.Headers << (monthly ? u"Date"_s : u"Year"_s);
    aAccum.ColumnWidths.Add(dateWidth);
    double leadWidth = dateWidth;
    if (ages && spouse)
    {
        aIncome.Headers << u"Ages"_s;
        aIncome.HeaderWidths.Add(1.0);
        aIncome.SubHeaders.Add(clientName, rlsDashed);
        aIncome.SubHeaders.Add(spouseName, rlsSolid);
        aIncome.ColumnWidths.Add(0.5);
        aIncome.ColumnWidths.Add(0.5);
        aAccum.Headers << clientName << spouseName;
        aAccum.ColumnWidths.Add(0.5);
        aAccum.ColumnWidths.Add(0.5);
        leadWidth += 1.0;
    }
    else if (ages)
    {
        aIncome.Headers << clientName;
        aIncome.HeaderWidths.Add(0.5);
        aIncome.ColumnWidths.Add(0.5);
        aAccum.Headers << clientName;
        aAccum.ColumnWidths.Add(0.5);
        leadWidth += 0.5;
    }
    const double scenarioWidth = spouse ? 1.2 : 1.1;
    aIncome.Footers.Add(u"Accumulated Totals:"_s, rlsSolid);
    aIncome.FooterWidths.Add(leadWidth);
    for (int i = 0; i < aScenarios.Count(); ++i)
    {
        const TSSScenario& scenario = *aScenarios.Items(i);
        aIncome.Headers << scenario.TagName();
        aIncome.HeaderWidths.Add(scenarioWidth);
        if (spouse)
        {
            aIncome.SubHeaders.Add(clientName, rlsDashed);
            aIncome.SubHeaders.Add(spouseName, rlsSolid);
            aIncome.ColumnWidths.Add(0.6);
            aIncome.ColumnWidths.Add(0.6);
        }
        else
            aIncome.ColumnWidths.Add(1.1);
        aAccum.Headers << scenario.TagName();
        aAccum.ColumnWidths.Add(1.1);
        aIncome.Footers.Add(GridMoney(scenario.LifetimeIncome()), rlsSolid);
        aIncome.FooterWidths.Add(scenarioWidth);
    }

    aIncome.HeaderColumnWidthsCommaText = SSScaleGridWidths(aIncome.HeaderWidths, aPrintableWidth);
    aIncome.ColumnWidthsCommaText = SSScaleGridWidths(aIncome.ColumnWidths, aPrintableWidth);
    aIncome.FooterColumnWidthsCommaText = SSScaleGridWidths(aIncome.FooterWidths, aPrintableWidth);
    aAccum.ColumnWidthsCommaText = SSScaleGridWidths(aAccum.ColumnWidths, aPrintableWidth);

    // The periods. A year counts in full: its payments up to a scenario's
    // last one print in that year's row, so the rows add up to the
    // lifetime totals of the footer.
    const TDateTime start = aScenarios.IncomeStartDate();
    const TDateTime end = aScenarios.IncomeEndDate();
    std::vector<double> running(static_cast<std::size_t>(aScenarios.Count()), 0.0);
    const auto addPeriod = [&](TDateTime aDate) {
        const int year = YearOf(aDate);
        TSSGridReportRecord& incomeRow = *aIncome.Add();
        TSSGridReportRecord& accumRow = *aAccum.Add();
        const QString dateText = monthly ? FormatDateTime(u"mmm yyyy"_s, aDate) : QString::number(year);
        incomeRow.Values().Add(dateText, rlsSolid);
        accumRow.Values().Add(dateText, rlsSolid);
        if (ages)
        {
            const auto ageText = [&](const TSSBasePerson& aPerson) {
                const double age = SSAgeAt(&aPerson, aDate);
                return monthly ? YearsMonthsDescription(true, false, true, age)
                               : QString::number(static_cast<int>(std::trunc(age)));
            };
            const QString client = ageText(aData.Client());
            incomeRow.Values().Add(client, spouse ? rlsDashed : rlsSolid);
            accumRow.Values().Add(client, spouse ? rlsDashed : rlsSolid);
            if (spouse)
            {
                const QString spouseAge = ageText(aData.Spouse());
                incomeRow.Values().Add(spouseAge, rlsSolid);
                accumRow.Values().Add(spouseAge, rlsSolid);
            }
        }
        for (int i = 0; i < aScenarios.Count(); ++i)
        {
            const TSSScenario& scenario = *aScenarios.Items(i);
            const bool running_ = monthly ? aDate >= start && aDate <= scenario.IncomeEndDate()
                                          : year >= YearOf(start) && year <= YearOf(scenario.IncomeEndDate());
            double client = 0;
            double spouseValue = 0;
            if (running_)
            {
                const int month = MonthOf(aDate);
                client = monthly ? scenario.Client().Incomes().IncomeForMonth(year, month)
                                 : scenario.Client().Incomes().IncomeForYear(year);
                if (scenario.HasSpouse())
                    spouseValue = monthly ? scenario.Spouse().Incomes().IncomeForMonth(year, month)
                                          : scenario.Spouse().Incomes().IncomeForYear(year);
            }
            incomeRow.Values().Add(GridMoney(client), spouse ? rlsDashed : rlsSolid);
            if (spouse)
                incomeRow.Values().Add(GridMoney(spouseValue), rlsSolid);
            running[static_cast<std::size_t>(i)] += client + spouseValue;
            accumRow.Values().Add(GridMoney(running[static_cast<std::size_t>(i)]), rlsSolid);
        }
    };
    if (aScenarios.Count() > 0 && start <= end)
    {
        if (monthly)
            for (TDateTime date = start; date <= end; date = IncMonth(EncodeDate(YearOf(date), MonthOf(date), 1)))
                addPeriod(date);
        else
            for (int year = YearOf(start); year <= YearOf(end); ++year)
                addPeriod(EncodeDate(year, 12, 1));
    }

    aIncome.PrepareColumnData();
    aAccum.PrepareColumnData();
}

// -------------------------------------------------------------- pipelines

TSSGridPipelines::TSSGridPipelines(const TSSIncomeGridReportRecords& aIncome, const TSSAccumGridReportRecords& aAccum)
{
    using R = TSSGridReportRecord;
    using C = TSSGridReportColumn;
    using P = TSSGridColumnPointer;
    const auto rows = [](const TSSAccumGridReportRecords& aGrid, const QString& aName, const QStringList& aFields) {
        return TSSReportPipeline::Make<R>(
            aName, R::Fields(), [&aGrid] { return aGrid.Count(); },
            [&aGrid](int aIndex) -> const R& { return *aGrid[aIndex]; }, aFields);
    };
    const auto cells = [](const TSSGridReportColumns& aCells, const QString& aName, const QStringList& aFields) {
        return std::make_unique<TFieldsPipeline<C>>(
            aName, C::Fields(), [&aCells] { return aCells.Count(); },
            [&aCells](int aIndex) -> const C& { return *aCells[aIndex]; }, aFields);
    };
    const auto details = [this](const TSSAccumGridReportRecords& aGrid, TppDataPipeline& aMaster, const QString& aName,
                                const QStringList& aFields) {
        auto pipeline = TSSReportPipeline::Make<P>(
            aName, P::Fields(), [&aGrid] { return aGrid.Columns.Count(); },
            [&aGrid](int aIndex) -> const P& { return *aGrid.Columns[aIndex]; }, aFields);
        pipeline->LinkTo(&aMaster, u"RowIdx"_s, u"RowIdx"_s);
        FDetails.push_back(pipeline.get());
        return pipeline;
    };

    auto incomeRows =
        rows(aIncome, u"plSSIncomeGridRows"_s,
             {u"RowIdx"_s, u"GroupIdx"_s, u"ShowHeader"_s, u"HeaderColumnWidthsCommaText"_s, u"ColumnCount"_s,
              u"ColumnWidthsCommaText"_s, u"FooterColumnWidthsCommaText"_s, u"FooterColumnCount"_s});
    auto incomeCells = details(aIncome, *incomeRows, u"plSSIncomeGridColumns"_s,
                               {u"RowIdx"_s, u"Caption"_s, u"RightLineStyle"_s, u"Width"_s, u"ShowLeftLine"_s});
    // Declared for the templates, without a value.
    incomeRows->DeclareField(u"HeaderColumnCount"_s, dtInteger);
    auto accumRows = rows(aAccum, u"plSSAccumGridRows"_s,
                          {u"RowIdx"_s, u"GroupIdx"_s, u"ColumnCount"_s, u"ColumnWidthsCommaText"_s});
    auto accumCells =
        details(aAccum, *accumRows, u"plSSAccumGridColumns"_s,
                {u"RowIdx"_s, u"Caption"_s, u"RightLineStyle"_s, u"Width"_s, u"ShowLeftLine"_s, u"ShowBottomLine"_s});
    FPipelines.push_back(std::move(incomeRows));
    FPipelines.push_back(std::move(incomeCells));
    FPipelines.push_back(cells(aIncome.HeaderCells(), u"plSSIncomeGridHeaders"_s,
                               {u"GroupIdx"_s, u"Caption"_s, u"Width"_s, u"ShowLeftLine"_s}));
    FPipelines.push_back(cells(aIncome.SubHeaders, u"plSSIncomeGridSubHeaders"_s,
                               {u"GroupIdx"_s, u"Caption"_s, u"RightLineStyle"_s, u"Width"_s, u"ShowLeftLine"_s}));
    FPipelines.push_back(cells(aIncome.Footers, u"plSSIncomeGridFooters"_s,
                               {u"GroupIdx"_s, u"Caption"_s, u"Width"_s, u"ShowLeftLine"_s, u"ShowRightLine"_s}));
    FPipelines.push_back(std::move(accumRows));
    FPipelines.push_back(cells(aAccum.HeaderCells(), u"plSSAccumGridHeaders"_s,
                               {u"GroupIdx"_s, u"Caption"_s, u"Width"_s, u"ShowLeftLine"_s}));
    FPipelines.push_back(std::move(accumCells));
}

TSSGridPipelines::~TSSGridPipelines() = default;

std::vector<TppDataPipeline*> TSSGridPipelines::Pipelines() const
{
    std::vector<TppDataPipeline*> pipelines;
    for (const auto& pipeline : FPipelines)
        pipelines.push_back(pipeline.get());
    return pipelines;
}

void TSSGridPipelines::Reset()
{
    for (TSSReportPipeline* pipeline : FDetails)
        pipeline->Reset();
    for (const auto& pipeline : FPipelines)
        pipeline->First();
}
