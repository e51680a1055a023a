#include "calculators/ui/InterestCalc.h"

#include "calculators/ui/InterestCalcLogic.h"
#include "core/Config.h"
#include "core/SystemSetup.h"
#include "core/types/ColumnModel.h"
#include "core/types/Exception.h"
#include "core/types/FieldColumns.h"
#include "core/types/Fields.h"
#include "core/types/IniFiles.h"
#include "core/ui/ChartPictures.h"
#include "core/ui/EditHelpers.h"
#include "database/Masterdm.h"
#include "platform/report/ReportGraphics.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/ChartConfig.h"
#include "shell/forms/FormHelpers.h"
#include "shell/forms/PELXCalculatorReports.h"

#include <QActionGroup>
#include <QAreaSeries>
#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QValueAxis>
#include <QWidgetAction>

using namespace Qt::StringLiterals;

namespace {

void IcFillList(TImageComboBox* aList, const TIntCalcItems& aItems)
{
    const QSignalBlocker block(aList);
    const QVariant value = aList->EditValue();
    aList->ClearItems();
    for (const auto& [text, value] : aItems)
        aList->AddItem(text, value);
    aList->SetEditValue(value);
}

void IcShowItem(QWidget* aControl, bool aShown)
{
    if (TLayoutItem* item = LayoutItemOf(aControl))
        item->setVisible(aShown);
    else
        aControl->setVisible(aShown);
}

void IcSetItemCaption(QWidget* aControl, const QString& aCaption)
{
    if (TLayoutItem* item = LayoutItemOf(aControl))
        item->SetCaption(aCaption);
}

// The increase editor as a percent or as dollars.
void IcConfigureIncrease(TCurrencyEdit* aEdit, bool aDollar)
{
    aEdit->Properties().SetDisplayFormat(aDollar ? u"$,0.00;($,0.00)"_s : u",0.0000%;(,0.0000%)"_s);
    aEdit->Properties().SetDecimalPlaces(aDollar ? 2 : 4);
    aEdit->Properties().SetMaxValue(aDollar ? 99999.99 : 100);
    aEdit->Reset();
}

// The series' colours, in the order they are added.
const QColor SeriesColors[] = {QColor(0x1F, 0x3A, 0x6E), QColor(0x4E, 0x9A, 0x06), QColor(0xCC, 0x00, 0x00)};

QLineSeries* IcAddSeries(QChart* aChart, const QString& aName, const std::vector<TIntCalcChartPoint>& aPoints,
                         const QString& aTitle)
{
    const QColor color = SeriesColors[aChart->series().size() % 3];
    auto* series = new QLineSeries(aChart);
    series->setObjectName(aName);
    series->setName(aTitle);
    for (const TIntCalcChartPoint& point : aPoints)
        if (point.Y)
            series->append(point.X, *point.Y);
    aChart->addSeries(series);
    // After adding: the chart's theme gives a series its pen.
    QPen pen(color);
    pen.setWidth(2);
    series->setPen(pen);
    return series;
}

// An area under aPoints (its upper edge a line series of its own), in the
// next series colour aTransparency percent see-through; a clear brush when
// aClear.
QAreaSeries* IcAddArea(QChart* aChart, const QString& aName, const std::vector<TIntCalcChartPoint>& aPoints,
                       const QString& aTitle, int aTransparency, bool aClear)
{
    const QColor color = SeriesColors[aChart->series().size() % 3];
    auto* area = new QAreaSeries(aChart);
    auto* upper = new QLineSeries(area);
    for (const TIntCalcChartPoint& point : aPoints)
        if (point.Y)
            upper->append(point.X, *point.Y);
    area->setUpperSeries(upper);
    area->setObjectName(aName);
    area->setName(aTitle);
    aChart->addSeries(area);
    QColor fill = color;
    fill.setAlphaF(std::clamp(1 - aTransparency / 100.0, 0.0, 1.0));
    area->setBrush(aClear ? QBrush(Qt::NoBrush) : QBrush(fill));
    QPen pen(color);
    pen.setWidth(2);
    area->setPen(pen);
    return area;
}

// The series of the chart: an area or a line.
QAbstractSeries* IcAddChartSeries(QChart* aChart, const QString& aName, const std::vector<TIntCalcChartPoint>& aPoints,
                                  const QString& aTitle, const TIntCalcSeriesStyle& aStyle)
{
    if (aStyle.Area)
        return IcAddArea(aChart, aName, aPoints, aTitle, aStyle.Transparency, aStyle.Clear);
    return IcAddSeries(aChart, aName, aPoints, aTitle);
}

QChartView* IcNewChartView(QWidget* aParent, const QString& aName)
{
    auto* view = new QChartView(new QChart, aParent);
    view->setObjectName(aName);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(260);
    TChartConfig::ConfigChart(view->chart(), false);
    return view;
}

// The axes over every series of aChart.
void IcAttachAxes(QChart* aChart, const QString& aBottom, const QString& aLeft)
{
    for (QAbstractAxis* axis : aChart->axes())
    {
        aChart->removeAxis(axis);
        delete axis;
    }
    auto* bottom = new QValueAxis(aChart);
    bottom->setTitleText(aBottom);
    bottom->setLabelFormat(u"%.0f"_s);
    auto* left = new QValueAxis(aChart);
    left->setTitleText(aLeft);
    left->setLabelFormat(QLatin1String(MoneyAxisLabelFormat));
    aChart->addAxis(bottom, Qt::AlignBottom);
    aChart->addAxis(left, Qt::AlignLeft);
    double minX = 0, maxX = 1, minY = 0, maxY = 1;
    for (QAbstractSeries* series : aChart->series())
    {
        series->attachAxis(bottom);
        series->attachAxis(left);
        auto* line = qobject_cast<QLineSeries*>(series);
        if (auto* area = qobject_cast<QAreaSeries*>(series))
            line = area->upperSeries();
        if (line)
            for (const QPointF& p : line->points())
            {
                maxX = std::max(maxX, p.x());
                minY = std::min(minY, p.y());
                maxY = std::max(maxY, p.y());
            }
    }
    bottom->setRange(minX, maxX);
    // Whole years (or periods) along the bottom.
    bottom->setTickType(QValueAxis::TicksDynamic);
    bottom->setTickAnchor(0);
    bottom->setTickInterval(std::max(1.0, std::ceil(maxX / 10)));
    left->setRange(minY, maxY * 1.05);
    left->applyNiceNumbers();
}

// A grid's rows under new columns: a model of its own replaces the old one.
template <class Row>
TColumnModel<Row>* IcReplaceModel(QTableView* aGrid, std::vector<TColumn<Row>> aColumns, const std::vector<Row>& aRows)
{
    auto* model = new TColumnModel<Row>(std::move(aColumns), aGrid);
    model->Reset(aRows);
    QAbstractItemModel* old = aGrid->model();
    aGrid->setModel(model);
    if (old)
        old->deleteLater();
    aGrid->resizeColumnsToContents();
    return model;
}

// The columns fill the grid's width, or stand at the left at their best fit.
void IcSizeColumns(QTableView* aGrid, bool aFullWidth)
{
    aGrid->horizontalHeader()->setSectionResizeMode(aFullWidth ? QHeaderView::Stretch : QHeaderView::Interactive);
    if (!aFullWidth)
        aGrid->resizeColumnsToContents();
}

std::vector<TColumn<TReturnYear>> IcHypotheticalColumns(const QString& aAnnualCaption)
{
    auto columns = ColumnsOf(TReturnYear::Fields(),
                             {u"Year"_s, u"AnnualDep"_s, u"IntRate"_s, u"FeePercent"_s, u"FeeAmount"_s, u"EOYValue"_s});
    columns[1].Caption = aAnnualCaption;
    return columns;
}

}   // namespace

// ---------------------------------------------------------------- class

const TCalculateFormClass& TfrmChildInterest::CalcClass()
{
    static const TCalculateFormClass cls = [] {
        TCalculateFormClass c;
        c.ClassName = u"TfrmChildInterest"_s;
        c.Name = u"Interest Calculator"_s;
        c.ShortName = u"IntCalc"_s;
        c.KeyTip = u"I"_s;
        c.CalcDescription = u"Calculate any of the unknown values in an accumulation, distribution or loan, including "
                            u"current value, future value, interest rate, and payment value."_s;
        c.ResourceName = u"INTEREST"_s;
        c.CalculatorOrder = 700;
        c.CalcType = tctIntCalc;
        c.DefaultReportIds = u"1166,1167,1169,1172,1402,1403"_s;
        c.ShortCut = QKeyCombination(Qt::ControlModifier, Qt::Key_I).toCombined();
        c.Create = [](QWidget* aOwner, TdmMaster& aMaster) -> TCalculateForm* {
            return new TfrmChildInterest(aMaster, aOwner);
        };
        return c;
    }();
    return cls;
}

void RegisterInterestCalculator()
{
    RegisterInterestCalcSetup();
    RegisterCalculateFormClass(TfrmChildInterest::CalcClass());
}

void UnregisterInterestCalculator()
{
    UnregisterCalculateFormClass(TfrmChildInterest::CalcClass());
}

// ---------------------------------------------------------------- construction

TfrmChildInterest::TfrmChildInterest(TdmMaster& aMaster, QWidget* aOwner)
    : TCalculateForm(CalcClass(), aMaster, aOwner, u"frmChildInterest"_s)
{
    QScopedValueRollback loading(FLoading, FLoading + 1);
    setWindowTitle(u"Interest Calculator"_s);
    FSetupIntCalc = GetConfigAs<TIntCalcSetup>(u"IntCalc"_s);
    if (!FSetupIntCalc)
        throw Exception(u"The Interest Calculator's settings (\"IntCalc\") are not registered."_s);
    // The window's own setting, read only: 0 the grids' columns fill the
    // width, 1 they stand at the left at their best fit.
    if (TMemIniFile* ini = FSetupIntCalc->DBINIFile())
        FFullWidthColumns = ini->ReadInteger(u"TfrmChildInterest"_s, u"ColumnDisplay"_s, 0) != 1;
    FdmIntCalc = std::make_unique<TdmInterestCalc>(Master().DBAccess());
    FdmIntCalc->SetUseTaxRate(FSetupIntCalc->IncludeTaxRate());
    const int display = FSetupIntCalc->GridDisplayType();
    FdmIntCalc->SetGridDisplayType(
        display >= gdtAnnual && display <= gdtAllValues ? static_cast<TIntCalcGridDisplayType>(display) : gdtAnnual);
    SetFormBinder(this, &FBinder);

    auto* columns = new QHBoxLayout(ClientArea());
    columns->setContentsMargins(0, 0, 0, 0);
    FInputPanel = new QWidget(ClientArea());
    FInputPanel->setObjectName(u"pnlInputs"_s);
    columns->addWidget(FInputPanel, 0);
    TLayoutControl* lctrlData = CreateDataLayout(FInputPanel);
    CreateInputs(lctrlData);
    auto* results = new QWidget(ClientArea());
    columns->addWidget(results, 1);
    CreateResults(results);
    ConnectInputs();
}

TfrmChildInterest::~TfrmChildInterest()
{
    // The window's choices are the agent's settings.
    FSetupIntCalc->SetIncludeTaxRate(FdmIntCalc->UseTaxRate());
    FSetupIntCalc->SetGridDisplayType(FdmIntCalc->GridDisplayType());
}

void TfrmChildInterest::CreateInputs(TLayoutGroup* aParent)
{
    TInterestCalcInfo* info = &FdmIntCalc->Info();
    lgValues = AddLayoutGroup(aParent, u"lgValues"_s, u"Accumulation Values"_s);
    dbicbTypeOfFund = AddBoundImageComboBox(lgValues, u"dbicbTypeOfFund"_s, info, u"TypeOfFund_ID"_s);
    dbicbCalculation = AddBoundImageComboBox(lgValues, u"dbicbCalculation"_s,
                                             IntCalcFieldItems(tofFutureValue, dtLevel), info, u"Calculation_ID"_s);
    dbcurPresentValue = AddBoundCurrencyEdit(lgValues, u"dbcurPresentValue"_s, info, u"PresentValue"_s);
    dbcurInterestRate = AddBoundPercentEdit(lgValues, u"dbcurInterestRate"_s, info, u"InterestRate"_s);
    dbcurNumOfYears = AddBoundCurrencyEdit(lgValues, u"dbcurNumOfYears"_s, info, u"NumberOfYears"_s);
    dbcurFutureValue = AddBoundCurrencyEdit(lgValues, u"dbcurFutureValue"_s, info, u"FutureValue"_s);
    chkIncludeTaxRate = AddLayoutCheckBox(lgValues, u"chkIncludeTaxRate"_s, u"Include Tax &Rate"_s);
    chkIncludeTaxRate->setChecked(FdmIntCalc->UseTaxRate());

    lgDeposits = AddLayoutGroup(aParent, u"lgDeposits"_s, u"Deposits"_s);
    dbicbTypeofDeposit = AddBoundImageComboBox(
        lgDeposits, u"dbicbTypeofDeposit"_s, IntCalcDepositTypeItems(tofFutureValue, false), info, u"DepositType_ID"_s);
    dbspnNumDepPerYear = AddBoundSpinEdit(lgDeposits, u"dbspnNumDepPerYear"_s, info, u"DepositsAYear"_s);
    dbcurDeposit = AddBoundCurrencyEdit(lgDeposits, u"dbcurDeposit"_s, info, u"AmountOfDeposit"_s);
    dbcurPercentOfIncome = AddBoundPercentEdit(lgDeposits, u"dbcurPercentOfIncome"_s, info, u"PercentOfIncome"_s);
    dbcurDepIncValue = AddBoundCurrencyEdit(lgDeposits, u"dbcurDepIncValue"_s, info, u"IncreaseInDeposit"_s);
    dbicbDepositsOccur =
        AddBoundImageComboBox(lgDeposits, u"dbicbDepositsOccur"_s, IntCalcTimingItems(), info, u"DepositsOccur_ID"_s);
    dbcurTaxRate = AddBoundPercentEdit(lgDeposits, u"dbcurTaxRate"_s, info, u"TaxRate"_s);

    lgDistribution = AddLayoutGroup(aParent, u"lgDistribution"_s, u"Distribution"_s);
    lblDistCalcAccum = new QLabel;
    lblDistCalcAccum->setObjectName(u"lblDistCalcAccum"_s);
    AddLayoutItem(lgDistribution, u"lliDistCalcAccum"_s, u"Calculated Accumulation"_s, lblDistCalcAccum);
    dbicbDistCalcField = AddBoundImageComboBox(lgDistribution, u"dbicbDistCalcField"_s, info, u"DistCalcField_ID"_s);
    dbcurDistROR = AddBoundPercentEdit(lgDistribution, u"dbcurDistROR"_s, info, u"InterestRateDist"_s);
    dbcurDistNumYears = AddBoundCurrencyEdit(lgDistribution, u"dbcurDistNumYears"_s, info, u"NumberOfYearsDist"_s);
    dbspnDistDepPerYear = AddBoundSpinEdit(lgDistribution, u"dbspnDistDepPerYear"_s, info, u"DepositsAYearDist"_s);
    dbicbDistTypeofDeposit =
        AddBoundImageComboBox(lgDistribution, u"dbicbDistTypeofDeposit"_s,
                              IntCalcDepositTypeItems(tofAccumAndDist, true), info, u"DepositTypeDist_ID"_s);
    dbcurDistDistValue = AddBoundCurrencyEdit(lgDistribution, u"dbcurDistDistValue"_s, info, u"AmountOfDepositDist"_s);
    dbcurDistDistAnnualInc =
        AddBoundCurrencyEdit(lgDistribution, u"dbcurDistDistAnnualInc"_s, info, u"IncreaseInDepositDist"_s);
    dbicbDepositsOccurDist = AddBoundImageComboBox(lgDistribution, u"dbicbDepositsOccurDist"_s, IntCalcTimingItems(),
                                                   info, u"DepositsOccurDist_ID"_s);
    dbcurDistTaxRate = AddBoundPercentEdit(lgDistribution, u"dbcurDistTaxRate"_s, info, u"TaxRateDist"_s);
    dbcurtDistFutureValue =
        AddBoundCurrencyEdit(lgDistribution, u"dbcurtDistFutureValue"_s, info, u"FutureValueDist"_s);
    lblDistCalculated = new QLabel;
    lblDistCalculated->setObjectName(u"lblDistCalculated"_s);
    AddLayoutItem(lgDistribution, u"lliDistCalculated"_s, u"Calculated Withdrawal Amount"_s, lblDistCalculated);

    TLayoutGroup* calculated = AddLayoutGroup(aParent, u"lgCalculated"_s, QString());
    lblCalculatedValue = new QLabel;
    lblCalculatedValue->setObjectName(u"lblCalculatedValue"_s);
    QFont bold = lblCalculatedValue->font();
    bold.setBold(true);
    lblCalculatedValue->setFont(bold);
    AddLayoutItem(calculated, u"lliCalculatedValue"_s, u"Calculated Future Value"_s, lblCalculatedValue);
    btnCalculate = new QPushButton(u"Calculate Cursor\rLine (Ctrl-F10)"_s.replace(u'\r', u'\n'));
    btnCalculate->setObjectName(u"btnCalculate"_s);
    LoadGlyphFromResource(btnCalculate, u"CALCULATOR_32"_s);
    btnCalculate->setIconSize(QSize(32, 32));
    btnCalculate->setToolTip(u"Place the cursor on the line you wish to calculate and press this button."_s);
    AddLayoutItem(calculated, u"lliCalculate"_s, QString(), btnCalculate);
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F10), this);
    connect(shortcut, &QShortcut::activated, this, [this] { CalculateAction(); });
    connect(btnCalculate, &QPushButton::clicked, this, [this] { CalculateAction(); });
    AddStretch(aParent);
}

void TfrmChildInterest::CreateResults(QWidget* aParent)
{
    auto* layout = new QVBoxLayout(aParent);
    layout->setContentsMargins(0, 0, 0, 0);

    FErrorGroup = new QWidget(aParent);
    FErrorGroup->setObjectName(u"lgError"_s);
    auto* errorLayout = new QVBoxLayout(FErrorGroup);
    FErrorHeading = new QLabel(FErrorGroup);
    FErrorHeading->setObjectName(u"lblErrorHeading"_s);
    QFont heading = FErrorHeading->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    FErrorHeading->setFont(heading);
    FErrorText = new QLabel(FErrorGroup);
    FErrorText->setObjectName(u"lblErrorText"_s);
    FErrorText->setWordWrap(true);
    errorLayout->addWidget(FErrorHeading);
    errorLayout->addWidget(FErrorText);
    errorLayout->addStretch(1);
    FErrorGroup->hide();
    layout->addWidget(FErrorGroup, 1);

    FTabs = new QTabWidget(aParent);
    FTabs->setObjectName(u"tabResults"_s);
    layout->addWidget(FTabs, 1);

    // "Hypothetical Return": the scenario's caption, grids and chart.
    auto* hypothetical = new QWidget;
    auto* hypLayout = new QVBoxLayout(hypothetical);
    FHypCaption = new QLabel(hypothetical);
    FHypCaption->setObjectName(u"lblHypotheticalCaption"_s);
    FHypCaption->setWordWrap(true);
    hypLayout->addWidget(FHypCaption);
    FHypGrid = new QTableView(hypothetical);
    FHypGrid->setObjectName(u"grdHypothetical"_s);
    FHypGrid->verticalHeader()->hide();
    hypLayout->addWidget(FHypGrid, 1);
    FHypDistGrid = new QTableView(hypothetical);
    FHypDistGrid->setObjectName(u"grdHypotheticalDist"_s);
    FHypDistGrid->verticalHeader()->hide();
    hypLayout->addWidget(FHypDistGrid, 1);
    FHypChart = IcNewChartView(hypothetical, u"chrtHypothetical"_s);
    hypLayout->addWidget(FHypChart, 1);
    FTabs->addTab(hypothetical, u"Hypothetical Return"_s);

    auto* grid = new QWidget;
    auto* gridLayout = new QVBoxLayout(grid);
    FGrid = new QTableView(grid);
    FGrid->setObjectName(u"grdAccumulation"_s);
    FGrid->verticalHeader()->hide();
    gridLayout->addWidget(FGrid, 2);
    FDistGrid = new QTableView(grid);
    FDistGrid->setObjectName(u"grdDistribution"_s);
    FDistGrid->verticalHeader()->hide();
    gridLayout->addWidget(FDistGrid, 1);
    // Either grid saves its rows to a file from its context menu.
    for (QTableView* table : {FGrid, FDistGrid})
    {
        auto* save = new QAction(u"Save to File..."_s, table);
        save->setObjectName(u"actSaveToFile"_s);
        connect(save, &QAction::triggered, this, [table] { ExportGridToFile(u"Save Table to File"_s, table); });
        table->addAction(save);
        table->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    FGridFootnote = new QLabel(grid);
    FGridFootnote->setObjectName(u"lblGridFootnote"_s);
    FGridFootnote->setWordWrap(true);
    gridLayout->addWidget(FGridFootnote);
    FTabs->addTab(grid, u"Grid"_s);

    auto* chart = new QWidget;
    auto* chartLayout = new QVBoxLayout(chart);
    FChart = IcNewChartView(chart, u"chrtInterest"_s);
    chartLayout->addWidget(FChart, 1);
    FChart->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FChart, &QWidget::customContextMenuRequested, this, [this](const QPoint& aPos) {
        QMenu* menu = CreateSeriesMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(FChart->mapToGlobal(aPos));
    });
    FChartFootnote = new QLabel(chart);
    FChartFootnote->setObjectName(u"lblChartFootnote"_s);
    FChartFootnote->setWordWrap(true);
    chartLayout->addWidget(FChartFootnote);
    FTabs->addTab(chart, u"Chart"_s);
    connect(FTabs, &QTabWidget::currentChanged, this, [this] { ShowFootnote(); });

    FFooter = new QWidget(aParent);
    auto* footer = new QHBoxLayout(FFooter);
    chkCarryDown = new QCheckBox(u"Ca&rry Values Down Column"_s, FFooter);
    chkCarryDown->setObjectName(u"chkCarryDown"_s);
    chkFullPage = new QCheckBox(u"F&ull Page"_s, FFooter);
    chkFullPage->setObjectName(u"chkFullPage"_s);
    footer->addWidget(chkCarryDown);
    footer->addStretch(1);
    footer->addWidget(CreateConfigButton(FFooter));
    footer->addWidget(chkFullPage);
    layout->addWidget(FFooter);
    connect(chkCarryDown, &QCheckBox::toggled, this, [this](bool aOn) { SetCarryDown(aOn); });
    connect(chkFullPage, &QCheckBox::toggled, this, [this](bool aOn) {
        if (FLoading == 0)
            SetCompareMode(aOn);
    });
}

QToolButton* TfrmChildInterest::CreateConfigButton(QWidget* aParent)
{
    auto* button = new QToolButton(aParent);
    button->setObjectName(u"btnConfig"_s);
    LoadGlyphFromResource(button, u"CONFIG_24"_s);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setText(u"Config"_s);
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    menu->setObjectName(u"pmConfig"_s);
    QMenu* entry = menu->addMenu(u"Data Entry Options"_s);
    actIncludeTaxRate = entry->addAction(u"Include Tax &Rate"_s);
    actIncludeTaxRate->setCheckable(true);
    actIncludeTaxRate->setChecked(FdmIntCalc->UseTaxRate());
    connect(actIncludeTaxRate, &QAction::toggled, chkIncludeTaxRate, &QCheckBox::setChecked);
    QMenu* values = menu->addMenu(u"Grid Deposit Values"_s);
    auto* group = new QActionGroup(values);
    const std::pair<QString, TIntCalcGridDisplayType> displays[] = {
        {u"Display &Annual, Total Deposit Value"_s, gdtAnnual},
        {u"Annual Rows, &Individual Deposit Value"_s, gdtIndividual},
        {u"Display All &Deposits"_s, gdtAllValues}};
    for (const auto& [caption, display] : displays)
    {
        QAction* action = values->addAction(caption);
        action->setCheckable(true);
        action->setChecked(FdmIntCalc->GridDisplayType() == display);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, display = display] { SetGridDisplayType(display); });
    }
    QAction* bestFit = menu->addAction(u"Grid Apply &Best Fit"_s);
    bestFit->setObjectName(u"actBestFit"_s);
    // Columns that fill the width have no best fit to apply.
    bestFit->setEnabled(!FFullWidthColumns);
    connect(bestFit, &QAction::triggered, this, [this] {
        FGrid->resizeColumnsToContents();
        FDistGrid->resizeColumnsToContents();
    });
    button->setMenu(menu);
    return button;
}

void TfrmChildInterest::ConnectInputs()
{
    for (TCustomEdit* edit : ClientArea()->findChildren<TCustomEdit*>())
        connect(edit, &TCustomEdit::EditValueChanged, this, [this] { InputChanged(); });
    for (TImageComboBox* list :
         {dbicbTypeOfFund, dbicbCalculation, dbicbDepositsOccur, dbicbDepositsOccurDist, dbicbDistCalcField})
        connect(list, &TImageComboBox::EditValueChanged, this, [this] { InputChanged(); });
    connect(dbicbTypeofDeposit, &TImageComboBox::EditValueChanged, this, [this] { DepositTypeChanged(false); });
    connect(dbicbDistTypeofDeposit, &TImageComboBox::EditValueChanged, this, [this] { DepositTypeChanged(true); });
    connect(chkIncludeTaxRate, &QCheckBox::toggled, this, [this](bool aOn) { SetIncludeTaxRate(aOn); });
}

// ---------------------------------------------------------------- calculator hooks

void TfrmChildInterest::LoadClient(bool& aContinue)
{
    aContinue = true;
    {
        QScopedValueRollback loading(FLoading, FLoading + 1);
        FdmIntCalc->LoadClient(Master().ClientID());
        FTabs->setCurrentIndex(0);
        chkFullPage->setChecked(false);
        FdmIntCalc->SetShow2ndAct(false);
    }
    Recalculate();
}

void TfrmChildInterest::SaveClient()
{
    if (FdmIntCalc->DataChanged())
        FdmIntCalc->Save();
}

void TfrmChildInterest::CancelDataChanges()
{
    FdmIntCalc->LoadClient(Master().ClientID());
    Recalculate();
}

bool TfrmChildInterest::GetDataChanged()
{
    return FdmIntCalc->DataChanged();
}

QString TfrmChildInterest::GetReportCaption()
{
    return u"Interest Calculator"_s;
}

void TfrmChildInterest::SkinChanged()
{
    TChartConfig::ConfigureChartColors(cctDisplay, FChart->chart());
    TChartConfig::ConfigureChartColors(cctDisplay, FHypChart->chart());
}

QChart* TfrmChildInterest::Chart() const
{
    return FChart->chart();
}

bool TfrmChildInterest::ErrorShown() const
{
    return !FErrorGroup->isHidden();
}

// ---------------------------------------------------------------- handlers

void TfrmChildInterest::InputChanged()
{
    if (FLoading > 0)
        return;
    FBinder.Save();
    Recalculate();
}

void TfrmChildInterest::DepositTypeChanged(bool aDistribution)
{
    if (FLoading > 0)
        return;
    FBinder.Save();
    // A percent is no dollar amount: the phase's increase starts again.
    (aDistribution ? FdmIntCalc->Info().IncreaseInDepositDist : FdmIntCalc->Info().IncreaseInDeposit) = 0;
    Recalculate();
}

void TfrmChildInterest::SetIncludeTaxRate(bool aValue)
{
    FdmIntCalc->SetUseTaxRate(aValue);
    {
        const QSignalBlocker blockBox(chkIncludeTaxRate);
        const QSignalBlocker blockAction(actIncludeTaxRate);
        chkIncludeTaxRate->setChecked(aValue);
        actIncludeTaxRate->setChecked(aValue);
    }
    if (FLoading == 0)
        Recalculate();
}

void TfrmChildInterest::SetGridDisplayType(TIntCalcGridDisplayType aValue)
{
    const TIntCalcGridDisplayType before = FdmIntCalc->GridDisplayType();
    if (before == aValue)
        return;
    FdmIntCalc->SetGridDisplayType(aValue);
    // Crossing between periods and years: every period takes its year's
    // rate and deposit.
    if ((before == gdtAllValues) != (aValue == gdtAllValues))
        FdmIntCalc->Calc1().CalcFromYears();
    UpdateDisplay();
}

void TfrmChildInterest::SetCompareMode(bool aOn)
{
    FdmIntCalc->SetShow2ndAct(aOn);
    {
        const QSignalBlocker block(chkFullPage);
        chkFullPage->setChecked(FdmIntCalc->Show2ndAct());
    }
    UpdateDisplay();
}

void TfrmChildInterest::CalculateAction()
{
    FBinder.Save();
    FdmIntCalc->SetShow2ndAct(false);
    Recalculate();
    const QSignalBlocker block(chkFullPage);
    chkFullPage->setChecked(false);
}

void TfrmChildInterest::GridEdited(TIntCalcClass& aCalc, int aRow, TdmInterestCalc::TEditedValue aValue,
                                   double aNewValue)
{
    if (FLoading > 0)
        return;
    FdmIntCalc->EditShownRow(aCalc, aRow, aValue, aNewValue, FCarryDown);
    // The grid is refilled once its editor has closed.
    QTimer::singleShot(0, this, [this] { UpdateDisplay(); });
}

// ---------------------------------------------------------------- calculation and display

void TfrmChildInterest::Recalculate()
{
    const bool wasError = ErrorShown();
    FLastResult = FdmIntCalc->Recalculate();
    if (wasError != !FLastResult.Ok)
        DoPrintStatusChanged();
    UpdateDisplay();
}

void TfrmChildInterest::ShowInputs()
{
    QScopedValueRollback loading(FLoading, FLoading + 1);
    FBinder.Load();
}

void TfrmChildInterest::RefillCalculationList()
{
    const TInterestCalcInfo& info = FdmIntCalc->Info();
    IcFillList(dbicbCalculation, IntCalcFieldItems(info.TypeOfFund_ID, info.DepositType_ID));
    IcFillList(dbicbTypeofDeposit, IntCalcDepositTypeItems(info.TypeOfFund_ID, false));
}

void TfrmChildInterest::UpdateDisplay()
{
    QScopedValueRollback loading(FLoading, FLoading + 1);
    RefillCalculationList();
    ShowInputs();
    ApplyCaptions();
    const TInterestCalcInfo& info = FdmIntCalc->Info();
    const TIntCalcInputStates states = IntCalcInputStates(info, FdmIntCalc->CalcField(), FdmIntCalc->UseTaxRate());
    IcShowItem(dbicbCalculation, states.CalculationList);
    IcShowItem(dbcurPresentValue, states.PresentValue);
    IcShowItem(dbcurInterestRate, states.InterestRate);
    IcShowItem(dbcurNumOfYears, states.NumOfYears);
    IcShowItem(dbcurFutureValue, states.FutureValue);
    IcShowItem(dbspnNumDepPerYear, states.DepPerYear);
    IcShowItem(dbcurDeposit, states.Deposit);
    IcShowItem(dbcurPercentOfIncome, states.PercentOfIncome);
    IcShowItem(dbcurDepIncValue, states.DepIncValue);
    IcConfigureIncrease(dbcurDepIncValue, states.DepIncDollar);
    IcShowItem(dbcurTaxRate, states.TaxRate);
    lgDistribution->setVisible(states.DistributionGroup);
    IcShowItem(dbcurDistDistValue, states.DistAmount);
    IcShowItem(dbcurtDistFutureValue, states.DistFutureValue);
    IcShowItem(dbcurDistDistAnnualInc, states.DistIncrease);
    IcConfigureIncrease(dbcurDistDistAnnualInc, states.DistIncreaseDollar);
    IcShowItem(dbcurDistTaxRate, states.DistTaxRate);
    chkFullPage->setVisible(states.Footer);
    chkCarryDown->setVisible(states.Footer);
    // Compare mode shows the results alone.
    FInputPanel->setVisible(!FdmIntCalc->Show2ndAct());

    // The results, or the error in their place.
    FErrorGroup->setVisible(!FLastResult.Ok);
    FTabs->setVisible(FLastResult.Ok);
    FFooter->setVisible(FLastResult.Ok);
    FErrorHeading->setText(FLastResult.ErrorHeading);
    FErrorText->setText(QString(FLastResult.ErrorText).replace(u'\r', u'\n'));
    lblCalculatedValue->setText(FLastResult.CalculatedValue);
    IcSetItemCaption(lblCalculatedValue, FLastResult.CalculatedCaption);
    lblDistCalculated->setText(FLastResult.DistCalculatedValue);
    IcSetItemCaption(lblDistCalculated, FLastResult.DistCalculatedCaption);
    lblDistCalcAccum->setText(FLastResult.CalculatedValue);
    FillGrids();
    FillChart();
    FillHypothetical();
    ShowFootnote();
}

void TfrmChildInterest::ApplyCaptions()
{
    const TInterestCalcInfo& info = FdmIntCalc->Info();
    const TIntCalcVocabulary& words = IntCalcVocabulary(info.TypeOfFund_ID);
    const TIntCalcCaptionKind kind = IntCalcCaptionKind(info.TypeOfFund_ID);
    lgValues->SetCaption(words.ValueGroup);
    lgDeposits->SetCaption(words.DepositGroup);
    IcSetItemCaption(dbcurPresentValue, words.StartingValue);
    IcSetItemCaption(dbcurFutureValue, words.FutureValue);
    IcSetItemCaption(dbicbTypeofDeposit, words.DepositType);
    IcSetItemCaption(dbicbDepositsOccur, words.Timing);
    IcSetItemCaption(dbspnNumDepPerYear, IntCalcPerYearCaption(kind, info.DepositType_ID));
    IcSetItemCaption(dbcurDeposit, IntCalcAmountCaption(kind, info.DepositType_ID));
    IcSetItemCaption(dbcurDepIncValue, IntCalcIncreaseCaption(kind, info.DepositType_ID));
    IcSetItemCaption(dbcurDistDistAnnualInc, IntCalcIncreaseCaption(ickDistribution, info.DepositTypeDist_ID));
}

void TfrmChildInterest::FillGrids()
{
    TdmInterestCalc& dm = *FdmIntCalc;
    const TIntCalcTypeOfFund type = dm.CalcType();
    std::vector<TColumn<TIntCalcDeposit>> columns = IntCalcGridColumns(
        type, dm.GridDisplayType(), [this](int aRow, TdmInterestCalc::TEditedValue aValue, double aNew) {
            GridEdited(FdmIntCalc->Calc1(), aRow, aValue, aNew);
        });
    if (dm.Show2ndAct())
        for (TColumn<TIntCalcDeposit>&column : IntCalcCompareColumns(
                 dm.GridDisplayType(),
                 [this]() -> const TIntCalcDeposits& { return FdmIntCalc->Shown(FdmIntCalc->Calc2()); },
                 [this](int aRow, TdmInterestCalc::TEditedValue aValue, double aNew) {
                     GridEdited(FdmIntCalc->Calc2(), aRow, aValue, aNew);
                 }))
            columns.push_back(std::move(column));
    FYears = IcReplaceModel(FGrid, std::move(columns), dm.Shown(dm.Calc1()).Rows());
    IcSizeColumns(FGrid, FFullWidthColumns);
    FGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    FDistGrid->setVisible(type == tofAccumAndDist);
    FDistYears =
        IcReplaceModel(FDistGrid, IntCalcDistGridColumns(dm.GridDisplayType()),
                       type == tofAccumAndDist ? dm.Shown(dm.DistCalc()).Rows() : std::vector<TIntCalcDeposit>());
    IcSizeColumns(FDistGrid, FFullWidthColumns);
}

void TfrmChildInterest::FillChart()
{
    QChart* chart = FChart->chart();
    chart->removeAllSeries();
    const TIntCalcChartData data = IntCalcChartData(*FdmIntCalc);
    const TIntCalcTypeOfFund type = FdmIntCalc->CalcType();
    IcAddChartSeries(chart, u"srsActBalance"_s, data.Balance, data.BalanceTitle,
                     IntCalcSeriesStyle(FSetupIntCalc->ChartSeries1Area(), FTransparency[0], type, false));
    const TIntCalcSeriesStyle second =
        IntCalcSeriesStyle(FSetupIntCalc->ChartSeries2Area(), FTransparency[1], type, true);
    IcAddChartSeries(chart, u"srsAccumDep"_s, data.Second, data.SecondTitle, second);
    if (type == tofAccumAndDist)
        IcAddChartSeries(chart, u"srsDistValue"_s, data.Dist, data.DistTitle, second);
    // A line where distributions start.
    if (data.DistStart)
    {
        double top = 0;
        for (const TIntCalcChartPoint& point : data.Balance)
            top = std::max(top, point.Y.value_or(0));
        IcAddSeries(chart, u"srsDistStart"_s, {{*data.DistStart, 0.0}, {*data.DistStart, top}}, u"Distributions"_s);
    }
    IcAttachAxes(chart, data.BottomTitle, QString());
    TChartConfig::ConfigureChartColors(cctDisplay, chart);
}

QMenu* TfrmChildInterest::CreateSeriesMenu(QWidget* aParent)
{
    auto* menu = new QMenu(aParent);
    menu->setObjectName(u"pmSeries"_s);
    const TIntCalcChartData data = IntCalcChartData(*FdmIntCalc);
    const QString titles[] = {data.BalanceTitle,
                              FdmIntCalc->CalcType() == tofAccumAndDist ? data.DistTitle : data.SecondTitle};
    for (int series = 0; series < 2; ++series)
    {
        if (series > 0)
            menu->addSeparator();
        const bool area = series == 0 ? FSetupIntCalc->ChartSeries1Area() : FSetupIntCalc->ChartSeries2Area();
        auto* kinds = new QActionGroup(menu);
        for (bool kind : {false, true})
        {
            QAction* action = menu->addAction(titles[series] + (kind ? u": Area Series"_s : u": Line Series"_s));
            action->setObjectName(u"actSeries%1%2"_s.arg(series + 1).arg(kind ? u"Area"_s : u"Line"_s));
            action->setCheckable(true);
            action->setChecked(kind == area);
            kinds->addAction(action);
            connect(action, &QAction::triggered, this, [this, series, kind] { SetSeriesArea(series, kind); });
        }
        auto* row = new QWidget(menu);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(24, 2, 8, 2);
        layout->addWidget(new QLabel(u"Transparency for Series %1"_s.arg(series + 1), row));
        auto* slider = new QSlider(Qt::Horizontal, row);
        slider->setObjectName(u"sldTransparency%1"_s.arg(series + 1));
        slider->setRange(0, 10);
        slider->setValue(FTransparency[series] / 10);
        slider->setEnabled(area);
        layout->addWidget(slider);
        connect(slider, &QSlider::valueChanged, this,
                [this, series](int aPosition) { SetSeriesTransparency(series, aPosition * 10); });
        auto* holder = new QWidgetAction(menu);
        holder->setDefaultWidget(row);
        menu->addAction(holder);
    }
    return menu;
}

void TfrmChildInterest::SetSeriesArea(int aSeries, bool aArea)
{
    // Stored at once: the next window draws the same kind.
    if (aSeries == 0)
        FSetupIntCalc->SetChartSeries1Area(aArea);
    else
        FSetupIntCalc->SetChartSeries2Area(aArea);
    FillChart();
}

void TfrmChildInterest::SetSeriesTransparency(int aSeries, int aPercent)
{
    FTransparency[aSeries] = std::clamp(aPercent, 0, 100);
    FillChart();
}

void TfrmChildInterest::FillHypothetical()
{
    THypotheticalReturnClass& values = FdmIntCalc->Hypothetical();
    THypotheticalReturnClass& dist = FdmIntCalc->HypotheticalDist();
    const bool accumDist = values.CalcType() == hctAccumAndDist;
    FHypCaption->setText(HypotheticalDisclaimer(values.CalcType()));
    FHypYears = IcReplaceModel(FHypGrid,
                               IcHypotheticalColumns(values.CalcType() == hctPresentValue ? u"Annual Distributions"_s
                                                                                          : u"Annual Contributions"_s),
                               values.YearLst());
    FHypGrid->setColumnHidden(2, accumDist);
    FHypDistGrid->setVisible(accumDist);
    FHypDistYears = IcReplaceModel(FHypDistGrid, IcHypotheticalColumns(u"Annual Distributions"_s),
                                   accumDist ? dist.YearLst() : std::vector<TReturnYear>());
    FHypDistGrid->setColumnHidden(2, true);

    std::vector<TIntCalcChartPoint> points;
    points.push_back({0, values.StartingValue()});
    for (const TReturnYear& year : values.YearLst())
        points.push_back({static_cast<double>(points.size()), year.EOYValue()});
    if (accumDist)
    {
        points.push_back({static_cast<double>(points.size()), dist.StartingValue()});
        for (const TReturnYear& year : dist.YearLst())
            points.push_back({static_cast<double>(points.size()), year.EOYValue()});
    }
    QChart* chart = FHypChart->chart();
    chart->removeAllSeries();
    IcAddSeries(chart, u"srsHypothetical"_s, points, HypotheticalTitle(values.CalcType()));
    IcAttachAxes(chart, u"Years"_s, QString());
    TChartConfig::ConfigureChartColors(cctDisplay, chart);
}

void TfrmChildInterest::ShowFootnote()
{
    const int tab = FTabs->currentIndex();
    FGridFootnote->setText(tab == 1 ? IntCalcFootnote(*FdmIntCalc, false) : QString());
    FChartFootnote->setText(tab == 2 ? IntCalcFootnote(*FdmIntCalc, true) : QString());
    FGridFootnote->setVisible(!FGridFootnote->text().isEmpty());
    FChartFootnote->setVisible(!FChartFootnote->text().isEmpty());
}

// ---------------------------------------------------------------- printing

QString TfrmChildInterest::GetReportType()
{
    return FdmIntCalc->CalcType() == tofAccumAndDist ? u"INTCALCAD"_s : u"INTCALC"_s;
}

QString TfrmChildInterest::GetCoverTitle()
{
    switch (FdmIntCalc->CalcType())
    {
    case tofFutureValue: return u"Hypothetical Accumulation Report"_s;
    case tofDistributions: return u"Hypothetical Distribution Report"_s;
    case tofLoan: return u"Hypothetical Loan Report"_s;
    case tofAccumAndDist: return u"Hypothetical Accum. & Dist. Report"_s;
    }
    throw Exception(u"Unknown illustration type TfrmChildInterest.GetCoverTitle"_s);
}

bool TfrmChildInterest::GetPrintAvailable()
{
    return TCalculateForm::GetPrintAvailable() && !ErrorShown();
}

void TfrmChildInterest::GetReportInfo(TPELXCalculatorReports& aReports)
{
    aReports.Add(this, ReportType(),
                 u"Interest Calculator"_s + (FdmIntCalc->Show2ndAct() ? u", 2 Accounts"_s : u", 1 Account"_s));
}

TPELXReportEnabled TfrmChildInterest::GetEnableReport(const QString& aReportType, const QString& aCategory,
                                                      QString& aReportName, QStringList& aProperties)
{
    if (aReportType.compare(ReportType(), Qt::CaseInsensitive) != 0)
        return treUnassigned;
    const TIntCalcTypeOfFund type = FdmIntCalc->CalcType();
    if (type != tofFutureValue)
    {
        const QString name = type == tofDistributions ? u"Distribution Illustration"_s
                             : type == tofLoan        ? u"Loan Payment Illustration"_s
                                                      : QString();
        if (aReportName.compare(u"Present Value"_s, Qt::CaseInsensitive) == 0)
            aReportName = name;
        else if (aReportName.compare(u"Chart"_s, Qt::CaseInsensitive) == 0)
            aReportName = name + u" with Chart"_s;
    }
    return treTrue;
}

bool TfrmChildInterest::PreparePrint()
{
    FdmIntCalc->PreparePrint();
    return true;
}

void TfrmChildInterest::GetReportGraphics(TPELXReportGraphics& aRGL)
{
    QChart* chart = FChart->chart();
    QChart* hypothetical = FHypChart->chart();
    // The screen's colours come back whatever happens while drawing.
    auto restore = qScopeGuard([chart, hypothetical] {
        TChartConfig::ConfigureChartColors(cctDisplay, chart);
        TChartConfig::ConfigureChartColors(cctDisplay, hypothetical);
    });
    for (int i = 0; i < aRGL.Count(); ++i)
    {
        TPELXReportGraphic& graphic = *aRGL[i];
        QChart* source = nullptr;
        if (graphic.ChartName().compare(u"InterestCalcChart"_s, Qt::CaseInsensitive) == 0)
            source = chart;
        else if (graphic.ChartName().compare(u"HypotheticalChart"_s, Qt::CaseInsensitive) == 0)
            source = hypothetical;
        if (!source)
            continue;
        TChartConfig::ConfigureChartColors(cctPrinting, source);
        DrawChartReportGraphic(source, graphic, false);
    }
}

std::vector<TppDataPipeline*> TfrmChildInterest::ReportPipelines()
{
    return FdmIntCalc->Pipelines();
}
