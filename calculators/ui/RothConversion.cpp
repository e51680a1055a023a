#include "calculators/ui/RothConversion.h"
#include "reports/CaptureList.h"

#include "calculators/RothConversionReports.h"
#include "calculators/RothConversionSetup.h"
#include "calculators/RothConversiondm.h"
#include "calculators/ui/RothConversionSetupPage.h"
#include "calculators/ui/RothReportComponent.h"
#include "core/CmdLine.h"
#include "core/Config.h"
#include "core/DefaultSetup.h"
#include "core/types/ColumnModel.h"
#include "core/types/FieldColumns.h"
#include "core/types/Fields.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "core/ui/ChartPictures.h"
#include "database/DBEditDataSet.h"
#include "database/Masterdm.h"
#include "engine/rules/FederalTaxTableModels.h"
#include "platform/report/ReportGraphics.h"
#include "platform/ui/Layout.h"
#include "shell/forms/ChartConfig.h"
#include "shell/forms/FormHelpers.h"
#include "shell/forms/PELXCalculatorReports.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBoxLayout>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScopedValueRollback>
#include <QSlider>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QValueAxis>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The editors' limits.
// A burst of changes within this many milliseconds recalculates once; a
// slider recalculates this long after its last movement.
constexpr int RothChangeQuietMs = 25;
constexpr int RothSliderQuietMs = 100;

void RothShowItem(QWidget* aControl, bool aShown)
{
    if (TLayoutItem* item = LayoutItemOf(aControl))
        item->setVisible(aShown);
    else
        aControl->setVisible(aShown);
}

// The series of the comparison chart, with their colours.
struct TRothSeriesLook
{
    const char* Name;
    QColor Color;
};
const TRothSeriesLook RothSeriesLooks[] = {
    {"Qualified", QColor(244, 193, 100)},
    {"Non-Qualified", QColor(252, 228, 146)},
    {"Roth IRA", QColor(113, 204, 138)},
};

// A group that shows a message instead of results: a bold header and the
// named labels below it, each handed back through its pointer.
QWidget* RothAddMessageGroup(QWidget* aParent, const QString& aName, const QString& aHeader,
                             std::initializer_list<std::pair<QString, QLabel**>> aLabels)
{
    auto* group = new QWidget(aParent);
    group->setObjectName(aName);
    auto* layout = new QVBoxLayout(group);
    auto* header = new QLabel(aHeader, group);
    header->setStyleSheet(u"font-weight: bold; font-size: 14pt"_s);
    layout->addWidget(header);
    for (const auto& [name, label] : aLabels)
    {
        *label = new QLabel(group);
        (*label)->setObjectName(name);
        (*label)->setWordWrap(true);
        layout->addWidget(*label);
    }
    layout->addStretch(1);
    return group;
}

// A round step for a value axis: 1, 2 or 5 times a power of ten, at least
// aRough.
double RothNiceStep(double aRough)
{
    if (!(aRough > 0))
        return 1000;
    const double power = std::pow(10.0, std::floor(std::log10(aRough)));
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= aRough)
            return factor * power;
    return 10 * power;
}

// A grid's columns: every row of the table, in the table's order.
template <class Row>
std::vector<TColumn<Row>> RothAllColumnsOf(const TFields<Row>& aFields)
{
    std::vector<TColumn<Row>> columns;
    for (const TFieldDef& field : aFields)
        columns.push_back(FieldColumn<Row>(field));
    return columns;
}

// The federal tables as the list offers them: the newest first.
TBaseFederalTaxTableModelClasses RothNewestTablesFirst()
{
    TBaseFederalTaxTableModelClasses tables;
    tables.Assign(FederalTaxTableModelClasses());
    tables.SortOldestToYoungest();
    return tables;
}

// A new client's table: the engine's default (the newest year's joint
// table), else the first of the list; 0 without tables.
int RothDefaultTaxTableID()
{
    if (const TBaseFederalTaxTableModelClass* table = FederalTaxTableModelClasses().DefaultTable())
        return table->ID();
    const TBaseFederalTaxTableModelClasses tables = RothNewestTablesFirst();
    return tables.Count() > 0 ? tables[0]->ID() : 0;
}

QString RothQnAHtml()
{
    QString html;
    int number = 0;
    for (const TRothConversionQnA& item : RothConversionQnA())
        html += u"<p style=\"font-family:Tahoma; font-size:15px; font-weight:bold\">#%1&nbsp;&nbsp;%2</p>"
                "<p style=\"font-family:Tahoma; font-size:13px; margin-left:70px\">%3</p>"_s.arg(++number)
                    .arg(item.Question.toHtmlEscaped(), item.Answer.toHtmlEscaped());
    return html;
}

// The working window's figures into the storyboard, point by point in the
// storyboard's own order.
void ShowStoryBoardPoints(TRothOverviewReport& aStoryBoard, const TRothStoryBoardPoints& aPoints)
{
    TRothDataPoints& d = aStoryBoard.DataPoints();
    d.SetPretaxIRA(aPoints.PretaxIRA);
    d.SetAfterTaxSavings(aPoints.AfterTaxSavings);
    d.SetRothAfterConversoin(aPoints.RothAfterConversoin);
    d.SetYears(aPoints.Years);
    d.SetPretaxIRAFuture(aPoints.PretaxIRAFuture);
    d.SetTaxAtDistribution(aPoints.TaxAtDistribution);
    d.SetAfterTaxIncome(aPoints.AfterTaxIncome);
    d.SetAfterTaxSavingsFuture(aPoints.AfterTaxSavingsFuture);
    d.SetAfterTaxValueIRA(aPoints.AfterTaxValueIRA);
    d.SetRothAccountFuture(aPoints.RothAccountFuture);
    d.SetAfterTaxValueRoth(aPoints.AfterTaxValueRoth);
    d.SetYearsToConvert(aPoints.YearsToConvert);
    aStoryBoard.SetOptionalTextTop(aPoints.OptionalTextTop);
    aStoryBoard.SetOptionalTextBottom(aPoints.OptionalTextBottom);
    aStoryBoard.SetTaxesPaidByNonQualifiedAccount(aPoints.TaxesPaidByNonQualifiedAccount);
    aStoryBoard.SetNoTaxDistPenalty(aPoints.NoTaxDistPenalty);
}

}   // namespace

// ---------------------------------------------------------------- working window

TfrmRothConversion::TfrmRothConversion(QWidget* aParent) : QWidget(aParent)
{
    setObjectName(u"frmRothConversion"_s);
    FConfig = GetConfigAs<TSetupRothConversion>(u"RothConversion"_s);
    if (!FConfig)
    {
        // Without the registered settings (a window made on its own) the
        // window keeps options of its own, with their defaults.
        FOwnConfig = std::make_unique<TSetupRothConversion>(nullptr);
        FConfig = FOwnConfig.get();
    }
    FCalcs = std::make_unique<TRothAnlaysisCalc>();
    FdmCalcs = std::make_unique<TdmRothCalcs>(*FCalcs, *FConfig);
    FInfo.FedTaxTableID = FCalcs->FedTaxTblID();
    SetFormBinder(this, &FBinder);

    FChangeTimer = new QTimer(this);
    FChangeTimer->setSingleShot(true);
    FChangeTimer->setInterval(RothChangeQuietMs);
    connect(FChangeTimer, &QTimer::timeout, this, [this] { UpdateCalcs(); });
    FSliderTimer = new QTimer(this);
    FSliderTimer->setSingleShot(true);
    FSliderTimer->setInterval(RothSliderQuietMs);
    connect(FSliderTimer, &QTimer::timeout, this, [this] {
        FBinder.Save();
        FDataChanged = true;
        UpdateCalcs();
    });

    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 0, 0, 0);
    auto* inputs = new QWidget(this);
    inputs->setObjectName(u"pnlInputs"_s);
    inputs->setMinimumWidth(360);
    columns->addWidget(inputs);
    lgInputs = AddLayoutGroup(CreateDataLayout(inputs), u"lgInputs"_s, QString());
    CreateInputs(lgInputs);
    auto* results = new QWidget(this);
    columns->addWidget(results, 1);
    CreateResults(results);
    auto* options = new QWidget(this);
    columns->addWidget(options);
    CreateOptions(options);
    ConnectInputs();
    UpdateQnA();

    FLoading = 0;
    ShowInputs();
    UpdateControls();
    UpdateCalcs();
}

TfrmRothConversion::~TfrmRothConversion() = default;

TCurrencyEdit* TfrmRothConversion::AddBracket(TLayoutGroup* aGroup, const QString& aName, const QString& aField,
                                              QSlider*& aSlider)
{
    const TFieldDef* field = &TRothConversionInfo::Fields().Field(aField);
    TLayoutGroup* row = AddLayoutGroup(aGroup, u"lg"_s + aName.mid(3), field->Caption());
    aSlider = new QSlider(Qt::Horizontal);
    aSlider->setObjectName(u"tbr"_s + aName.mid(3));
    aSlider->setRange(static_cast<int>(field->Minimum()), static_cast<int>(field->Maximum()));
    AddLayoutItem(row, u"lli"_s + aSlider->objectName(), QString(), aSlider);
    auto* box = AddCurrencyEdit(row, aName, QString());
    ApplyFieldLimits(box, *field);
    box->setMaximumWidth(70);
    QSlider* slider = aSlider;
    // Stored as whole percents: a fraction typed into the box goes to the
    // nearest one, a half to the even one.
    FBinder.Bind(
        [this, box, slider, field] {
            const int value = field->Get(&FInfo).ToInt();
            box->SetValue(value);
            slider->setValue(value);
        },
        [this, box, field] { field->Set(&FInfo, TFieldValue::Int(RoundBracket(box->Value()))); });
    connect(slider, &QSlider::valueChanged, this, [this, box](int aPosition) {
        if (std::abs(box->Value() - aPosition) >= 0.01)
        {
            QScopedValueRollback loading(FLoading, FLoading + 1);
            box->SetValue(aPosition);
        }
        if (FLoading == 0)
            FSliderTimer->start();
    });
    connect(box, &TCustomEdit::EditValueChanged, this, [this, box, slider] {
        const int whole = RoundBracket(box->Value());
        if (FLoading > 0)
            return;
        {
            QScopedValueRollback loading(FLoading, FLoading + 1);
            box->SetValue(whole);
            if (std::abs(slider->value() - box->Value()) >= 0.01)
                slider->setValue(whole);
        }
        FBinder.Save();
        FDataChanged = true;
        UpdateCalcs();
    });
    return box;
}

void TfrmRothConversion::CreateInputs(TLayoutGroup* aParent)
{
    TRothConversionInfo* info = &FInfo;
    TLayoutGroup* personal = AddLayoutGroup(aParent, u"lgPersonal"_s, u"Personal"_s);
    dteDOB = AddDateEdit(personal, u"dteDOB"_s, u"Client's Date of Birth"_s);
    dteDOB->Properties().SetMinDate(RothConversionMinDOB());
    dteDOB->Properties().SetMaxDate(RothConversionMaxDOB());
    FBinder.Bind([this] { dteDOB->SetDate(FDOB); },
                 [this] {
                     if (dteDOB->HasValue())
                         FDOB = dteDOB->Date();
                 });

    TLayoutGroup* account = AddLayoutGroup(aParent, u"lgAccount"_s, u"Account Information"_s);
    curActValue = AddBoundCurrencyEdit(account, u"curActValue"_s, info, u"ActValue"_s);
    curNonDeductBalance = AddBoundCurrencyEdit(account, u"curNonDeductBalance"_s, info, u"NonDeduct"_s);
    spnGrowthYears = AddBoundSpinEdit(account, u"spnGrowthYears"_s, info, u"GrowthYears"_s);
    curRothConvBonus = AddBoundPercentEdit(account, u"curRothConvBonus"_s, info, u"RothBonus"_s);
    icbConvertTimePeriod = AddBoundImageComboBox(account, u"icbConvertTimePeriod"_s, info, u"Method"_s);
    spnConvertYears = AddBoundSpinEdit(account, u"spnConvertYears"_s, info, u"NumYears"_s);
    curAnnualAmtToConvert = AddBoundCurrencyEdit(account, u"curAnnualAmtToConvert"_s, info, u"AnnualAmount"_s);

    TLayoutGroup* taxes = AddLayoutGroup(aParent, u"lgTaxes"_s, u"Federal and State Marginal Tax Bracket"_s);
    lgTaxesPaidBy = AddLayoutGroup(taxes, u"lgTaxesPaidBy"_s, QString());
    icbTaxesPaidBy = AddBoundImageComboBox(lgTaxesPaidBy, u"icbTaxesPaidBy"_s, info, u"PayTaxWithDist"_s);
    chkNoPenalty = AddBoundCheckBox(lgTaxesPaidBy, u"chkNoPenalty"_s, info, u"NoPenalty"_s);
    chkAGIKnown = AddBoundCheckBox(taxes, u"chkAGIKnown"_s, info, u"KnownAGI"_s);
    std::vector<std::pair<QString, int>> tableItems;
    for (const TBaseFederalTaxTableModelClass* table : RothNewestTablesFirst())
        tableItems.emplace_back(table->Descrip(), table->ID());
    icbFedTaxTbl = AddBoundImageComboBox(taxes, u"icbFedTaxTbl"_s, tableItems, info, u"FedTaxTableID"_s);
    FInfo.FedTaxTableID = RothDefaultTaxTableID();
    curAGI = AddBoundCurrencyEdit(taxes, u"curAGI"_s, info, u"AGI"_s);
    curAGICOLA = AddBoundPercentEdit(taxes, u"curAGICOLA"_s, info, u"AGICOLA"_s);
    curTaxTableCOLA = AddBoundPercentEdit(taxes, u"curTaxTableCOLA"_s, info, u"TierCOLA"_s);
    curStateTxBracket = AddBracket(taxes, u"curStateTxBracket"_s, u"StateTaxBracket"_s, tbrStateTxBracket);
    curConversionTaxBracket =
        AddBracket(taxes, u"curConversionTaxBracket"_s, u"ConversionBracket"_s, tbrConversionTaxBracket);
    curPayoutTaxRate = AddBracket(taxes, u"curPayoutTaxRate"_s, u"PayoutTaxRate"_s, tbrPayoutTaxRate);

    TLayoutGroup* rors = AddLayoutGroup(aParent, u"lgRORs"_s, u"Rates of Return"_s);
    curIRAROR = AddBoundPercentEdit(rors, u"curIRAROR"_s, info, u"IRAROR"_s);
    curRothROR = AddBoundPercentEdit(rors, u"curRothROR"_s, info, u"RothROR"_s);
    curAfterTaxROR = AddBoundPercentEdit(rors, u"curAfterTaxROR"_s, info, u"NonQualROR"_s);
    AddStretch(aParent);
}

void TfrmRothConversion::CreateResults(QWidget* aParent)
{
    auto* layout = new QVBoxLayout(aParent);
    layout->setContentsMargins(0, 0, 0, 0);

    lgError = RothAddMessageGroup(aParent, u"lgError"_s, u"Data Entry Error"_s, {{u"lblError"_s, &lblError}});
    lgError->hide();
    layout->addWidget(lgError, 1);

    tabResults = new QTabWidget(aParent);
    tabResults->setObjectName(u"tabResults"_s);
    layout->addWidget(tabResults, 1);

    // "Comparison": the stacked bars over the overview grid.
    auto* comparison = new QWidget;
    comparison->setObjectName(u"tsComparison"_s);
    auto* comparisonLayout = new QVBoxLayout(comparison);
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignTop);
    chrRothConvert = new QChartView(chart, comparison);
    chrRothConvert->setObjectName(u"chrRothConvert"_s);
    chrRothConvert->setMinimumHeight(260);
    CreateChart(chart);
    comparisonLayout->addWidget(chrRothConvert, 3);
    auto* band = new QLabel(u"<b>Comparison of Values</b> &nbsp; Current Values: Pre-Conversion, Converted Values "
                            "&nbsp;|&nbsp; Future Values: Non-Converted, Converted"_s,
                            comparison);
    band->setObjectName(u"lblOverviewBands"_s);
    comparisonLayout->addWidget(band);
    std::vector<TColumn<TRothOverviewLine>> overviewColumns = RothAllColumnsOf(TRothOverviewLine::Fields());
    // The amounts are texts ("N/A" where a scenario has none), aligned as
    // numbers.
    for (std::size_t i = 1; i < overviewColumns.size(); ++i)
        overviewColumns[i].Alignment = Qt::AlignRight | Qt::AlignVCenter;
    FOverview = new TColumnModel<TRothOverviewLine>(std::move(overviewColumns), this);
    grdOverview = new QTableView(comparison);
    grdOverview->setObjectName(u"grdOverview"_s);
    grdOverview->setModel(FOverview);
    grdOverview->verticalHeader()->hide();
    grdOverview->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdOverview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdOverview->setMinimumHeight(150);
    comparisonLayout->addWidget(grdOverview, 1);
    lblOverviewFooter = new QLabel(comparison);
    lblOverviewFooter->setObjectName(u"lblOverviewFooter"_s);
    lblOverviewFooter->setAlignment(Qt::AlignRight);
    comparisonLayout->addWidget(lblOverviewFooter);
    tabResults->addTab(comparison, u"Comparison"_s);

    // "Story Board": the storyboard's place, or the notes why it is not drawn.
    auto* storyBoard = new QWidget;
    storyBoard->setObjectName(u"tsStoryBoard"_s);
    auto* storyLayout = new QVBoxLayout(storyBoard);
    // On a low screen the picture keeps the size it needs and the tab
    // scrolls, rather than giving up on the picture.
    auto* storyScroll = new QScrollArea(storyBoard);
    storyScroll->setObjectName(u"scrStoryBoard"_s);
    storyScroll->setFrameShape(QFrame::NoFrame);
    storyScroll->setWidgetResizable(true);
    StoryBoardHost = new QWidget;
    StoryBoardHost->setObjectName(u"StoryBoardHost"_s);
    StoryBoardHost->setMinimumSize(RothStoryBoardMinWidth, RothStoryBoardMinHeight);
    storyScroll->setWidget(StoryBoardHost);
    auto* hostLayout = new QVBoxLayout(StoryBoardHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    FStoryBoard = new TRothOverviewReport(StoryBoardHost);
    FStoryBoard->setObjectName(u"RothOverview"_s);
    LoadRothImages(FStoryBoard->Images());
    hostLayout->addWidget(FStoryBoard);
    storyLayout->addWidget(storyScroll, 1);
    lgStoryBoardProblem = RothAddMessageGroup(storyBoard, u"lgStoryBoardProblem"_s, u"Image Cannot be Displayed"_s,
                                              {{u"lblNotesHeader"_s, &lblNotesHeader}, {u"lblNotes"_s, &lblNotes}});
    lgStoryBoardProblem->hide();
    storyLayout->addWidget(lgStoryBoardProblem);
    tabResults->addTab(storyBoard, u"Story Board"_s);

    // "Grid": both scenarios, row by row.
    auto* grid = new QWidget;
    grid->setObjectName(u"tsGrid"_s);
    auto* gridLayout = new QVBoxLayout(grid);
    auto* gridBands = new QLabel(u"<b>Non-Converted Values</b>: IRA Balance, RMD; Non-Qualified Balance "
                                 "&nbsp;|&nbsp; <b>Converted Values</b>: IRA Balance, Balance Converted, Taxation on "
                                 "Conversion, RMD; Non-Qualified Balance, Roth Balance"_s,
                                 grid);
    gridBands->setWordWrap(true);
    gridLayout->addWidget(gridBands);
    FDetail = new TColumnModel<TRothAnalysisTime>(RothAllColumnsOf(TRothAnalysisTime::Fields()), this);
    grdDetail = new QTableView(grid);
    grdDetail->setObjectName(u"grdDetail"_s);
    grdDetail->setModel(FDetail);
    grdDetail->verticalHeader()->hide();
    grdDetail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridLayout->addWidget(grdDetail, 1);
    lblDetailFooter = new QLabel(grid);
    lblDetailFooter->setObjectName(u"lblDetailFooter"_s);
    lblDetailFooter->setAlignment(Qt::AlignRight);
    gridLayout->addWidget(lblDetailFooter);
    tabResults->addTab(grid, u"Grid"_s);

    tlQnA = new QTextBrowser;
    tlQnA->setObjectName(u"tlQnA"_s);
    tabResults->addTab(tlQnA, u"Q&&A"_s);

    connect(tabResults, &QTabWidget::currentChanged, this, [this](int aIndex) {
        if (aIndex == 1)
            UpdateStoryBoard();
    });
}

void TfrmRothConversion::CreateOptions(QWidget* aParent)
{
    auto* side = new QVBoxLayout(aParent);
    side->setContentsMargins(0, 0, 0, 0);
    const auto panel = [this, aParent, side](const QString& aName, const QString& aCaption, QToolButton*& aButton) {
        aButton = new QToolButton(aParent);
        aButton->setObjectName(u"btn"_s + aName.mid(4));
        aButton->setText(aCaption);
        aButton->setCheckable(true);
        side->addWidget(aButton, 0, Qt::AlignRight);
        auto* widget = new QWidget(aParent);
        widget->setObjectName(aName);
        widget->hide();
        side->addWidget(widget);
        connect(aButton, &QToolButton::toggled, widget, &QWidget::setVisible);
        SetFormBinder(widget, &FOptionsBinder);
        return AddLayoutGroup(CreateDataLayout(widget), u"lg"_s + aName.mid(4), aCaption);
    };
    TLayoutGroup* calc = panel(u"dpnlCalcOptions"_s, u"Calculation Options"_s, btnCalcOptions);
    dpnlCalcOptions = aParent->findChild<QWidget*>(u"dpnlCalcOptions"_s);
    chkShowTaxesPaidBy =
        AddBoundCheckBox(calc, u"chkShowTaxesPaidBy"_s, u"Allow Taxes to be Paid IRA Conversion"_s, FConfig,
                         &TSetupRothConversion::ShowTaxesPaidBy, &TSetupRothConversion::SetShowTaxesPaidBy);
    chkShowConvertBonus =
        AddBoundCheckBox(calc, u"chkShowConvertBonus"_s, u"Show Roth Conversion Bonus"_s, FConfig,
                         &TSetupRothConversion::ShowConvertBonus, &TSetupRothConversion::SetShowConvertBonus);
    chkAllowFedAGITaxation =
        AddBoundCheckBox(calc, u"chkAllowFedAGITaxation"_s, u"Allow Federal Taxation using AGI"_s, FConfig,
                         &TSetupRothConversion::AllowFedAGITaxation, &TSetupRothConversion::SetAllowFedAGITaxation);
    TLayoutGroup* grid = panel(u"dpnlGridOptions"_s, u"Grid Options"_s, btnGridOptions);
    dpnlGridOptions = aParent->findChild<QWidget*>(u"dpnlGridOptions"_s);
    rgGridValues = AddRadioGroup(grid, u"rgGridValues"_s, u"Grid Values"_s, {u"Annual Values"_s, u"Monthly Values"_s});
    chkShowFooters = AddLayoutCheckBox(grid, u"chkShowFooters"_s, u"Show Footers"_s);
    chkShowFooters->setChecked(true);
    side->addStretch(1);
    FOptionsBinder.Load();
    for (QCheckBox* box : {chkShowTaxesPaidBy, chkShowConvertBonus, chkAllowFedAGITaxation})
        connect(box, &QCheckBox::toggled, this, [this] { CalcOptionChanged(); });
    connect(rgGridValues, &TRadioGroup::ItemIndexChanged, this, [this] {
        if (FLoading == 0)
            UpdateGrids();
    });
    connect(chkShowFooters, &QCheckBox::toggled, this, [this] {
        if (FLoading == 0)
            UpdateGrids();
    });
}

void TfrmRothConversion::ConnectInputs()
{
    for (TCustomEdit* edit : lgInputs->findChildren<TCustomEdit*>())
    {
        // The brackets' boxes have handlers of their own.
        if (edit == curStateTxBracket || edit == curConversionTaxBracket || edit == curPayoutTaxRate)
            continue;
        connect(edit, &TCustomEdit::EditValueChanged, this, [this, edit] {
            if (FLoading > 0)
                return;
            if (edit == dteDOB && OnDOBChanged)
            {
                FBinder.Save();
                OnDOBChanged();
            }
            MarkChanged();
        });
    }
    for (TImageComboBox* list : {icbConvertTimePeriod, icbTaxesPaidBy, icbFedTaxTbl})
        connect(list, &TImageComboBox::EditValueChanged, this, [this] {
            if (FLoading > 0)
                return;
            FBinder.Save();
            UpdateControls();
            MarkChanged();
        });
    for (QCheckBox* box : {chkNoPenalty, chkAGIKnown})
        connect(box, &QCheckBox::toggled, this, [this] {
            if (FLoading > 0)
                return;
            FBinder.Save();
            UpdateControls();
            MarkChanged();
        });
}

void TfrmRothConversion::MarkChanged()
{
    if (FLoading > 0)
        return;
    FDataChanged = true;
    FChangeTimer->start();
}

void TfrmRothConversion::CalcOptionChanged()
{
    if (FLoading > 0)
        return;
    FOptionsBinder.Save();
    UpdateControls();
    UpdateCalcs();
}

// ---------------------------------------------------------------- values

void TfrmRothConversion::LoadValues(const QString& aText)
{
    {
        QScopedValueRollback loading(FLoading, FLoading + 1);
        // A new client's tax table is the default one, its annual increase
        // in AGI the agent's default yearly raise.
        const auto* defaults = GetConfigAs<TDefaultSetup>(u"Default"_s);
        FInfo = ReadRothConversionInfo(aText, RothDefaultTaxTableID(), defaults ? defaults->Raises() : 0);
        ShowInputs();
        rgGridValues->SetItemIndex(0);
        FDataChanged = false;
        tabResults->setCurrentIndex(0);
    }
    UpdateControls();
    UpdateCalcs();
}

QString TfrmRothConversion::SaveValues()
{
    FBinder.Save();
    FDataChanged = false;
    return RothConversionInfoText(FInfo);
}

void TfrmRothConversion::ShowInputs()
{
    QScopedValueRollback loading(FLoading, FLoading + 1);
    FBinder.Load();
}

void TfrmRothConversion::SetDOB(TDateTime aValue)
{
    // A client without a date of birth is taken as born on 1 January 1980,
    // as the empty date editor shows it.
    const TDateTime day = aValue > 0 ? static_cast<int>(aValue) : EncodeDate(1980, 1, 1);
    if (static_cast<int>(day) == static_cast<int>(FDOB))
        return;
    FDOB = day;
    {
        QScopedValueRollback loading(FLoading, FLoading + 1);
        dteDOB->SetDate(FDOB);
    }
    UpdateCalcs();
}

// ---------------------------------------------------------------- display

void TfrmRothConversion::UpdateControls()
{
    const TRothInputVisibility shown = RothInputVisibility(*FConfig, FInfo);
    RothShowItem(curRothConvBonus, shown.Bonus);
    lgTaxesPaidBy->setVisible(shown.TaxesPaidBy);
    chkNoPenalty->setVisible(shown.NoPenalty);
    RothShowItem(spnConvertYears, shown.ConvertYears);
    RothShowItem(curAnnualAmtToConvert, shown.AnnualAmount);
    chkAGIKnown->setVisible(shown.AGIKnown);
    for (QWidget* control : std::initializer_list<QWidget*>{icbFedTaxTbl, curAGI, curAGICOLA, curTaxTableCOLA})
        RothShowItem(control, shown.AGIMethod);
    lgInputs->findChild<TLayoutGroup*>(u"lgStateTxBracket"_s)->setVisible(shown.AGIMethod);
    lgInputs->findChild<TLayoutGroup*>(u"lgConversionTaxBracket"_s)->setVisible(shown.ConversionBracket);
    RothShowItem(curAfterTaxROR, shown.NonQualROR);
}

void TfrmRothConversion::UpdateCalcs()
{
    if (FLoading > 0)
        return;
    FChangeTimer->stop();
    FBinder.Save();
    ++FCalculations;
    AssignRothConversionInputs(*FCalcs, FInfo, *FConfig, FDOB);
    FCalcs->Calculate();
    const bool failed = !FCalcs->Errors().isEmpty();
    lgError->setVisible(failed);
    tabResults->setVisible(!failed);
    if (failed)
    {
        lblError->setText(FCalcs->Errors().first());
        return;
    }
    FillChart();
    FStoryBoardPoints = RothStoryBoardPoints(*FCalcs);
    UpdateStoryBoard();
    UpdateGrids();
}

bool TfrmRothConversion::RecalculationPending() const
{
    return FChangeTimer->isActive() || FSliderTimer->isActive();
}

QChart* TfrmRothConversion::Chart() const
{
    return chrRothConvert->chart();
}

// The series and both axes are made once (CreateChart); a calculation
// refills the bars and the value axis's labels.
void TfrmRothConversion::FillChart()
{
    const std::vector<TRothChartBar> bars = RothChartBars(*FCalcs);
    FChartSeries->clear();
    QStringList categories;
    std::vector<QBarSet*> sets;
    for (const TRothSeriesLook& look : RothSeriesLooks)
    {
        auto* set = new QBarSet(QString::fromLatin1(look.Name));
        set->setColor(look.Color);
        sets.push_back(set);
    }
    double top = 0;
    for (const TRothChartBar& bar : bars)
    {
        // The axis draws its labels as rich text: a line break is "<br>".
        categories << QString(bar.Category).replace(u'\r', u"<br>"_s);
        *sets[0] << bar.Qualified.value_or(0);
        *sets[1] << bar.NonQualified.value_or(0);
        *sets[2] << bar.Roth.value_or(0);
        top = std::max(top, bar.Qualified.value_or(0) + bar.NonQualified.value_or(0) + bar.Roth.value_or(0));
    }
    for (std::size_t i = 0; i < sets.size(); ++i)
        if (i != 1 || RothChartShowsNonQualified(*FCalcs))
            FChartSeries->append(sets[i]);
        else
            delete sets[i];
    FChartCategories->clear();
    FChartCategories->append(categories);
    // Dollar labels with thousands separators at round steps.
    for (const QString& label : FChartValues->categoriesLabels())
        FChartValues->remove(label);
    const double step = RothNiceStep(top / 5);
    const double max = std::max(step, std::ceil(top / step) * step);
    FChartValues->setRange(0, max);
    for (double value = 0; value <= max + step / 2; value += step)
        FChartValues->append(FormatCurrencyText(value, 0), value);
    TChartConfig::ConfigureChartColors(cctDisplay, Chart());
}

void TfrmRothConversion::CreateChart(QChart* aChart)
{
    FChartSeries = new QStackedBarSeries;
    aChart->addSeries(FChartSeries);
    FChartCategories = new QBarCategoryAxis;
    aChart->addAxis(FChartCategories, Qt::AlignBottom);
    FChartSeries->attachAxis(FChartCategories);
    FChartValues = new QCategoryAxis;
    FChartValues->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    FChartValues->setTitleText(u"Account Balance"_s);
    aChart->addAxis(FChartValues, Qt::AlignLeft);
    FChartSeries->attachAxis(FChartValues);
    TChartConfig::ConfigChart(aChart, false);
    aChart->legend()->setAlignment(Qt::AlignTop);
}

void TfrmRothConversion::UpdateGrids()
{
    FOverview->Reset(RothOverviewLines(*FCalcs));
    const QStringList footer = RothOverviewFooter(*FCalcs, FLoading > 0);
    lblOverviewFooter->setText(u"Totals: "_s + footer.join(u"   "_s));
    FConfig->SetGridShowMonthlyValues(DebugSwitchOn() && rgGridValues->ItemIndex() == 1);
    const TRothAnalysisTimes& rows = FConfig->GridShowMonthlyValues() ? FCalcs->Months() : FCalcs->Years();
    FDetail->Reset(rows.Items());
    grdDetail->resizeColumnsToContents();
    const bool nonQualified = FCalcs->TaxesPaidBy() == rctpbNonQualified;
    grdDetail->setColumnHidden(3, !nonQualified);
    grdDetail->setColumnHidden(8, !nonQualified);
    lblDetailFooter->setVisible(chkShowFooters->isChecked());
    lblDetailFooter->setText(u"RMDs (not converted): %1   Taxation on Conversion: %2   RMDs (converted): %3"_s.arg(
        FormatCurrencyText(FCalcs->TotalIRARMD().ToDouble(), 0),
        FormatCurrencyText(FCalcs->Months()
                               .TotalValue([](const TRothAnalysisTime& r) { return r.Convert.IRAConvertTaxation; })
                               .ToDouble(),
                           0),
        FormatCurrencyText(FCalcs->TotalCOnvertedRMD().ToDouble(), 0)));
    lblOverviewFooter->setVisible(chkShowFooters->isChecked());
}

void TfrmRothConversion::UpdateStoryBoard()
{
    const QStringList notes = RothStoryBoardNotes(*FCalcs, StoryBoardHost->size());
    lblNotesHeader->setText(RothStoryBoardNotesHeader(notes));
    lblNotes->setText(notes.join(u"\n\n"_s));
    lgStoryBoardProblem->setVisible(!notes.isEmpty());
    FStoryBoard->setVisible(notes.isEmpty());
    ShowStoryBoardPoints(*FStoryBoard, FStoryBoardPoints);
}

void TfrmRothConversion::UpdateQnA()
{
    tlQnA->setHtml(RothQnAHtml());
}

void TfrmRothConversion::SkinChanged()
{
    TChartConfig::ConfigureChartColors(cctDisplay, Chart());
}

// ---------------------------------------------------------------- printing

void TfrmRothConversion::PreparePrint()
{
    if (FCalcs->Changed())
        UpdateCalcs();
    FdmCalcs->PreparePrint(FDOB);
}

bool TfrmRothConversion::GetEnableReport(const QStringList& aProperties) const
{
    return RothReportEnabled(*FCalcs, aProperties);
}

void TfrmRothConversion::GetReportGraphics(TPELXReportGraphics& aRGL)
{
    QChart* chart = Chart();
    auto restore = qScopeGuard([chart] { TChartConfig::ConfigureChartColors(cctDisplay, chart); });
    for (int i = 0; i < aRGL.Count(); ++i)
    {
        TPELXReportGraphic& graphic = *aRGL[i];
        if (graphic.BaseName().compare(u"RothOverview"_s, Qt::CaseInsensitive) == 0)
        {
            ShowStoryBoardPoints(*FStoryBoard, FStoryBoardPoints);
            FStoryBoard->DrawReportGraphic(graphic);
            continue;
        }
        if (graphic.BaseName().compare(u"RothConversion"_s, Qt::CaseInsensitive) != 0)
            continue;
        TChartConfig::ConfigureChartColors(cctPrinting, chart);
        // Laid out at twice the box's screen pixels: the labels keep their
        // words once the picture is scaled into the box.
        const QRect box = graphic.Rect();
        DrawChartReportGraphic(chart, graphic, graphic.AllowTransparent(), QRect(box.topLeft(), box.size() * 2));
    }
}

std::vector<TppDataPipeline*> TfrmRothConversion::ReportPipelines() const
{
    return FdmCalcs->Pipelines();
}

// ---------------------------------------------------------------- calculator window

const TCalculateFormClass& TfrmCalcRothConversion::CalcClass()
{
    static const TCalculateFormClass cls = [] {
        TCalculateFormClass c;
        c.ClassName = u"TfrmCalcRothConversion"_s;
        c.Name = u"Roth Conversion"_s;
        c.ShortName = u"Roth Convert"_s;
        c.KeyTip = u"RC"_s;
        c.CalcDescription =
            u"Illustrate the hypothetical effects of a conversion from a pre-tax account to a Roth account."_s;
        c.ResourceName = u"ROTH_CONVERSION"_s;
        c.CalculatorOrder = 475;
        c.CalcType = tctRothConvert;
        c.ReportType = u"RothConversion"_s;
        c.CoverTitle = u"Roth Conversion Report"_s;
        c.DefaultReportIds = u"1312, 1314, 1370"_s;
        c.Create = [](QWidget* aOwner, TdmMaster& aMaster) -> TCalculateForm* {
            return new TfrmCalcRothConversion(aMaster, aOwner);
        };
        return c;
    }();
    return cls;
}

void RegisterRothConversionCalculator()
{
    RegisterCalculateFormClass(TfrmCalcRothConversion::CalcClass());
    RegisterRothConversionSetupPage();
}

void UnregisterRothConversionCalculator()
{
    UnregisterCalculateFormClass(TfrmCalcRothConversion::CalcClass());
}

TfrmCalcRothConversion::TfrmCalcRothConversion(TdmMaster& aMaster, QWidget* aOwner)
    : TCalculateForm(CalcClass(), aMaster, aOwner, u"frmCalcRothConversion"_s),
      FData(std::make_unique<TRothConversionData>(aMaster.DBAccess()))
{
    setWindowTitle(u"Roth Conversion"_s);
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    FWorking = new TfrmRothConversion(ClientArea());
    layout->addWidget(FWorking);
    FWorking->OnDOBChanged = [this] { WriteClientDOB(); };
}

TfrmCalcRothConversion::~TfrmCalcRothConversion() = default;

void TfrmCalcRothConversion::WriteClientDOB()
{
    TDBEditDataSet& client = Master().dsqClient();
    const TDateTime dob = FWorking->DOB();
    if (!client.Active() || client.IsEmpty() || client.FieldByName(u"DOB"_s).AsDateTime() == dob)
        return;
    if (client.State() == dsBrowse)
        client.Edit();
    client.FieldByName(u"DOB"_s).SetAsDateTime(dob);
}

void TfrmCalcRothConversion::LoadClient(bool& aContinue)
{
    aContinue = true;
    const QString text = FData->LoadData(Master().ClientID());
    FWorking->SetDOB(ClientDOB());
    FWorking->LoadValues(text);
}

TDateTime TfrmCalcRothConversion::ClientDOB() const
{
    // As the client's row holds it (where the window writes it), else the
    // person's.
    TDBEditDataSet& client = Master().dsqClient();
    TDateTime dob = 0;
    if (client.Active() && !client.IsEmpty() && !client.FieldByName(u"DOB"_s).IsNull())
        dob = client.FieldByName(u"DOB"_s).AsDateTime();
    return dob > 0 ? dob : Master().ClientDOB();
}

void TfrmCalcRothConversion::DoShow()
{
    TCalculateForm::DoShow();
    // Coming back to the window: a date of birth changed elsewhere
    // recalculates.
    FWorking->SetDOB(ClientDOB());
}

void TfrmCalcRothConversion::SaveClient()
{
    if (FWorking->DataChanged())
        FData->SaveData(Master().ClientID(), FWorking->SaveValues());
}

void TfrmCalcRothConversion::CancelDataChanges()
{
    bool go = true;
    LoadClient(go);
}

bool TfrmCalcRothConversion::GetDataChanged()
{
    return FWorking->DataChanged();
}

QString TfrmCalcRothConversion::GetReportCaption()
{
    return u"Roth Conversion"_s;
}

void TfrmCalcRothConversion::SkinChanged()
{
    FWorking->SkinChanged();
}

TPELXReportEnabled TfrmCalcRothConversion::GetEnableReport(const QString& aReportType, const QString& aCategory,
                                                           QString& aReportName, QStringList& aProperties)
{
    if (TCalculateForm::GetEnableReport(aReportType, aCategory, aReportName, aProperties) != treTrue)
        return treFalse;
    return FWorking->GetEnableReport(aProperties) ? treTrue : treFalse;
}

bool TfrmCalcRothConversion::PreparePrint()
{
    FWorking->PreparePrint();
    return true;
}

void TfrmCalcRothConversion::GetReportGraphics(TPELXReportGraphics& aRGL)
{
    FWorking->GetReportGraphics(aRGL);
}

std::vector<TppDataPipeline*> TfrmCalcRothConversion::ReportPipelines()
{
    return FWorking->ReportPipelines();
}

void TfrmCalcRothConversion::GetCapture(TCaptureList& aCap)
{
    aCap.Add(this, QStringLiteral("Roth Conversion"));
}
