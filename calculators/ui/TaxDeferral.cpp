#include "calculators/ui/TaxDeferral.h"
#include "reports/CaptureList.h"

#include "calculators/TaxDeferralSetup.h"
#include "calculators/TaxDeferraldm.h"
#include "calculators/ui/TaxDeferralLogic.h"
#include "core/Config.h"
#include "core/types/ColumnModel.h"
#include "core/types/Exception.h"
#include "core/types/FieldColumns.h"
#include "core/types/Fields.h"
#include "core/types/SysUtils.h"
#include "core/ui/LayoutLAF.h"
#include "database/Masterdm.h"
#include "platform/report/ReportGraphics.h"
#include "platform/ui/Layout.h"
#include "shell/forms/ChartConfig.h"
#include "shell/forms/FormHelpers.h"
#include "shell/forms/PELXCalculatorReports.h"

#include <QAbstractAxis>
#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMargins>
#include <QMenu>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;

// The year grid: the year row's field table, with the deposit columns'
// captions following the settings and every vehicle's pair of columns
// headed by its band caption.
class TTaxDeferralGridModel : public TColumnModel<TTaxDeferralYearRow>
{
public:
    TTaxDeferralGridModel(const TTaxDeferralSetup& aSetup, QObject* aParent)
        : TColumnModel<TTaxDeferralYearRow>(Columns(), aParent), FSetup(aSetup)
    {}

    // The column of a vehicle's deposit (its balance is the next).
    static int DepositColumn(TTaxProductVehicle aVehicle) { return 1 + 2 * static_cast<int>(aVehicle); }

    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override
    {
        if (aOrientation != Qt::Horizontal || aRole != Qt::DisplayRole || aSection < 1 ||
            aSection > 2 * TaxProductVehicleCount)
            return TColumnModel<TTaxDeferralYearRow>::headerData(aSection, aOrientation, aRole);
        const auto vehicle = static_cast<TTaxProductVehicle>((aSection - 1) / 2);
        const QString band = TaxDeferralBandCaption(vehicle).replace(u'\r', u'\n');
        const bool deposit = (aSection - 1) % 2 == 0;
        return band + u'\n' + (deposit ? TaxDeferralDepositCaption(FSetup.DepositType(), vehicle) : u"Balance"_s);
    }

    void HeadersChanged() { emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); }

private:
    static std::vector<TColumn<TTaxDeferralYearRow>> Columns()
    {
        std::vector<TColumn<TTaxDeferralYearRow>> columns;
        columns.push_back(FieldColumn<TTaxDeferralYearRow>(TTaxDeferralYearRow::Fields().Field(u"Year"_s)));
        for (int v = 0; v < TaxProductVehicleCount; ++v)
        {
            const auto vehicle = static_cast<TTaxProductVehicle>(v);
            for (const QString& name : {DepositFieldOf(vehicle), BalanceFieldOf(vehicle)})
                columns.push_back(FieldColumn<TTaxDeferralYearRow>(TTaxDeferralYearRow::Fields().Field(name)));
        }
        return columns;
    }

    const TTaxDeferralSetup& FSetup;
};

namespace {

// The order of the show items in the quick configuration menu.
constexpr TTaxProductVehicle MenuOrder[] = {tpvTaxDeferredGrowth, tpvAfterTax, tpvTaxFreeGrowth, tpvTaxDeferred};
// The order of the bars and of the printed columns.
constexpr TTaxProductVehicle BarOrder[] = {tpvAfterTax, tpvTaxDeferredGrowth, tpvTaxFreeGrowth, tpvTaxDeferred};
// The area series as created: pre-tax, tax-free growth, tax-deferred
// growth, after-tax.
constexpr TTaxProductVehicle AreaOrder[] = {tpvTaxDeferred, tpvTaxFreeGrowth, tpvTaxDeferredGrowth, tpvAfterTax};

QLabel* BoldHeader(const QString& aText)
{
    auto* label = new QLabel(aText);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

const QString Notation =
    u"DISCLAIMER: This illustration shows the general advantage of tax deferral. No reference to any specific "
    u"product is intended. Tax deferred account balances are before tax. Tax treatment of withdrawals differs by "
    u"product and a 10% federal tax penalty may apply to distributions before age 59\u00BD."_s;

// The captions of the final values, by vehicle.
QString FinalValueCaption(TTaxProductVehicle aVehicle)
{
    static const QString captions[] = {
        u"After-Tax Investment and Taxed Growth"_s, u"After-Tax Investment and Tax-Deferred Growth"_s,
        u"Tax-Deferred Deposit and Growth"_s, u"Pre-Tax Investment and Tax Deferred Growth"_s};
    return captions[aVehicle];
}

}   // namespace

// ---------------------------------------------------------------- class

const TCalculateFormClass& TfrmChildTaxDeferral::CalcClass()
{
    static const TCalculateFormClass cls = [] {
        TCalculateFormClass c;
        c.ClassName = u"TfrmChildTaxDeferral"_s;
        c.Name = u"Tax Deferral"_s;
        c.ShortName = u"Tax Deferral"_s;
        c.KeyTip = u"T"_s;
        c.CalcDescription = u"Illustrate the various effects in accumulation and distribution of different types of "
                            u"retirement accounts."_s;
        c.ResourceName = u"TAXDEFERRED"_s;
        c.CalculatorOrder = 1200;
        c.CalcType = tctTaxDeferral;
        c.ReportType = u"TDA"_s;
        c.CoverTitle = u"Hypothetical Tax Deferral Report"_s;
        c.DefaultReportIds = u"1320,1321"_s;
        c.ReportDescription = u"Tax Deferral"_s;
        c.OtherReportTypes = treUnassigned;
        c.Create = [](QWidget* aOwner, TdmMaster& aMaster) -> TCalculateForm* {
            return new TfrmChildTaxDeferral(aMaster, aOwner);
        };
        return c;
    }();
    return cls;
}

void RegisterTaxDeferralCalculator()
{
    RegisterCalculateFormClass(TfrmChildTaxDeferral::CalcClass());
}

void UnregisterTaxDeferralCalculator()
{
    UnregisterCalculateFormClass(TfrmChildTaxDeferral::CalcClass());
}

// ---------------------------------------------------------------- construction

TfrmChildTaxDeferral::TfrmChildTaxDeferral(TdmMaster& aMaster, QWidget* aOwner)
    : TCalculateForm(CalcClass(), aMaster, aOwner, u"frmChildTaxDeferral"_s)
{
    QScopedValueRollback loading(FLoading, FLoading + 1);
    setWindowTitle(u"Advantages of Tax Deferral"_s);
    FTaxDeferredSetup = GetConfigAs<TTaxDeferralSetup>(u"TaxDeferral"_s);
    if (!FTaxDeferredSetup)
        throw Exception(u"The Tax Deferral calculator's settings (\"TaxDeferral\") are not registered."_s);
    FCalcs = std::make_unique<TTaxProductComparison>(FTaxDeferredSetup);
    FdmTD = std::make_unique<TdmTaxDefer>(Master().DBAccess());
    SetFormBinder(this, &FBinder);

    auto* columns = new QVBoxLayout(ClientArea());
    columns->setContentsMargins(0, 0, 0, 0);
    splMain = new QSplitter(Qt::Horizontal, ClientArea());
    splMain->setObjectName(u"splMain"_s);
    columns->addWidget(splMain, 1);
    pnlInputs = new QWidget(splMain);
    pnlInputs->setObjectName(u"pnlInputs"_s);
    auto* results = new QWidget(splMain);
    results->setObjectName(u"pnlResults"_s);
    splMain->setStretchFactor(1, 1);
    CreateInputs(pnlInputs);
    CreateResults(results);
    CreateConfigMenu();

    auto* footer = new QHBoxLayout;
    auto* notation = new QLabel(Notation, ClientArea());
    notation->setObjectName(u"lblNotation"_s);
    notation->setWordWrap(true);
    footer->addWidget(notation, 1);
    chkFullPage = new QCheckBox(u"Full Page"_s, ClientArea());
    chkFullPage->setObjectName(u"chkFullPage"_s);
    footer->addWidget(chkFullPage, 0, Qt::AlignTop);
    columns->addLayout(footer);
    // Full page: the inputs close, the results take the whole width.
    connect(chkFullPage, &QCheckBox::toggled, this, [this](bool aFull) { pnlInputs->setVisible(!aFull); });
    ConnectInputs();
}

TfrmChildTaxDeferral::~TfrmChildTaxDeferral() = default;

void TfrmChildTaxDeferral::CreateInputs(QWidget* aPanel)
{
    TTaxDeferralInfo* info = &FdmTD->Info();
    auto* outer = new QVBoxLayout(aPanel);
    outer->setContentsMargins(0, 0, 0, 0);
    btnQuickConfig = new QToolButton(aPanel);
    btnQuickConfig->setObjectName(u"btnQuickConfig"_s);
    btnQuickConfig->setText(u"Qu&ick Config"_s);
    btnQuickConfig->setPopupMode(QToolButton::InstantPopup);
    btnQuickConfig->setArrowType(Qt::NoArrow);
    btnQuickConfig->setToolButtonStyle(Qt::ToolButtonTextOnly);
    outer->addWidget(btnQuickConfig, 0, Qt::AlignLeft);
    auto* data = new QWidget(aPanel);
    outer->addWidget(data, 1);
    TLayoutControl* layout = CreateDataLayout(data);
    TLayoutGroup* root = AddLayoutGroup(layout, u"lgInputs"_s, QString());
    cbDepositType = AddBoundImageComboBox(root, u"cbDepositType"_s, info, u"DepositType_ID"_s);
    seNumYears = AddBoundSpinEdit(root, u"seNumYears"_s, info, u"Number_Of_Years"_s);
    peInterestRate = AddBoundPercentEdit(root, u"peInterestRate"_s, info, u"Interest_Rate"_s);

    lgDepositInfo = AddLayoutGroup(root, u"lgDepositInfo"_s, u"Deposit Information"_s);
    seDepositsPerYear = AddBoundSpinEdit(lgDepositInfo, u"seDepositsPerYear"_s, info, u"Deposits_Per_Year"_s);
    ceDepositAmount = AddBoundCurrencyEdit(lgDepositInfo, u"ceDepositAmount"_s, info, u"Deposit_Amount"_s);
    pePercentInc = AddBoundPercentEdit(lgDepositInfo, u"pePercentInc"_s, info, u"Percent_Inc"_s);
    ceDollarInc = AddBoundCurrencyEdit(lgDepositInfo, u"ceDollarInc"_s, info, u"Dollar_Inc"_s);

    lgPaycheckInfo = AddLayoutGroup(root, u"lgPaycheckInfo"_s, u"Paycheck Information"_s);
    peRaises = AddBoundPercentEdit(lgPaycheckInfo, u"peRaises"_s, info, u"Raises"_s);
    pePercentOfIncome = AddBoundPercentEdit(lgPaycheckInfo, u"pePercentOfIncome"_s, info, u"Percent_Of_Income"_s);
    sePayPerYear = AddBoundSpinEdit(lgPaycheckInfo, u"sePayPerYear"_s, info, u"PayPerYear"_s);
    ceIncome = AddBoundCurrencyEdit(lgPaycheckInfo, u"ceIncome"_s, info, u"Income"_s);

    TLayoutGroup* taxes = AddLayoutGroup(root, u"lgTaxRates"_s, u"Tax Rates"_s);
    peAccumRate = AddBoundPercentEdit(taxes, u"peAccumRate"_s, info, u"Marginal_Tax_Rate"_s);
    peDistRate = AddBoundPercentEdit(taxes, u"peDistRate"_s, info, u"DistTaxRate"_s);
    AddStretch(root);
}

void TfrmChildTaxDeferral::CreateResults(QWidget* aPanel)
{
    auto* layout = new QVBoxLayout(aPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    tabResults = new QTabWidget(aPanel);
    tabResults->setObjectName(u"tabResults"_s);
    layout->addWidget(tabResults);

    auto* calculations = new QWidget;
    auto* column = new QVBoxLayout(calculations);
    column->addWidget(BoldHeader(u"Hypothetical  Account Values After Taxation"_s));
    for (int v = 0; v < TaxProductVehicleCount; ++v)
    {
        const auto vehicle = static_cast<TTaxProductVehicle>(v);
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(new QLabel(FinalValueCaption(vehicle)), 1);
        FFinalLabels[v] = new QLabel;
        FFinalLabels[v]->setObjectName(u"lblFinal"_s + QString::number(v));
        FFinalLabels[v]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(FFinalLabels[v]);
        FFinalRows[v] = row;
        column->addWidget(row);
    }
    column->addWidget(BoldHeader(u"Growth of the Accounts"_s));
    FYears = new TTaxDeferralGridModel(*FTaxDeferredSetup, this);
    tvYears = new QTableView;
    tvYears->setObjectName(u"tvYears"_s);
    tvYears->setModel(FYears);
    tvYears->verticalHeader()->hide();
    tvYears->horizontalHeader()->setDefaultAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    column->addWidget(tvYears, 1);
    tabResults->addTab(calculations, u"Calculations"_s);

    FCharts = std::make_unique<TTaxDeferralChartView>(tabResults);
    tabResults->addTab(FCharts->AreaView(), u"Accumulation Chart"_s);
    tabResults->addTab(FCharts->BarView(), u"Hypothetical Future Value After Taxation"_s);
    tabResults->setCurrentIndex(0);
}

void TfrmChildTaxDeferral::CreateConfigMenu()
{
    pmConfig = new QMenu(btnQuickConfig);
    pmConfig->setObjectName(u"pmConfig"_s);
    for (TTaxProductVehicle vehicle : MenuOrder)
    {
        QAction* item = pmConfig->addAction(TaxDeferralShowItemCaption(vehicle));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this] { ShowItemClicked(); });
        FShowItems[vehicle] = item;
    }
    pmConfig->addSeparator();
    actView3D = pmConfig->addAction(u"View Charts in 3D"_s);
    actView3D->setCheckable(true);
    connect(actView3D, &QAction::triggered, this, [this] { View3DClicked(); });
    pmConfig->addSection(u"Deposit Value in Grid"_s);
    actAnnualDeposits = pmConfig->addAction(u"Annual Deposits"_s);
    actAccumDeposits = pmConfig->addAction(u"Accumulated Deposits"_s);
    for (QAction* item : {actAnnualDeposits, actAccumDeposits})
        item->setCheckable(true);
    connect(actAnnualDeposits, &QAction::triggered, this, [this] { DepositTypeClicked(tdsdtAnnualDep); });
    connect(actAccumDeposits, &QAction::triggered, this, [this] { DepositTypeClicked(tdsdtAccumDep); });
    connect(pmConfig, &QMenu::aboutToShow, this, [this] { MenuAboutToShow(); });
    btnQuickConfig->setMenu(pmConfig);
}

void TfrmChildTaxDeferral::ConnectInputs()
{
    for (TCustomEdit* edit : pnlInputs->findChildren<TCustomEdit*>())
        connect(edit, &TCustomEdit::EditValueChanged, this, [this] { InputChanged(); });
    connect(cbDepositType, &TImageComboBox::EditValueChanged, this, [this] { InputChanged(); });
}

// ---------------------------------------------------------------- calculator hooks

void TfrmChildTaxDeferral::LoadClient(bool& aContinue)
{
    aContinue = true;
    {
        QScopedValueRollback loading(FLoading, FLoading + 1);
        FdmTD->LoadClient(Master().ClientID());
        ShowInputs();
        UpdateDepositControls();
    }
    UpdateViews();
    UpdateCalcs();
    FCharts->Set3D(FTaxDeferredSetup->View3D());
    UpdateDepositCaptions();
}

void TfrmChildTaxDeferral::SaveClient()
{
    if (FdmTD->DataChanged())
        FdmTD->SaveClient();
}

void TfrmChildTaxDeferral::CancelDataChanges()
{
    bool go = true;
    LoadClient(go);
}

bool TfrmChildTaxDeferral::GetDataChanged()
{
    return FdmTD->DataChanged();
}

QString TfrmChildTaxDeferral::GetReportCaption()
{
    return u"Savings Comparison"_s;
}

void TfrmChildTaxDeferral::SkinChanged()
{
    TCalculateForm::SkinChanged();
    FCharts->ConfigureColors(false);
}

// ---------------------------------------------------------------- handlers

void TfrmChildTaxDeferral::ShowInputs()
{
    QScopedValueRollback loading(FLoading, FLoading + 1);
    FBinder.Load();
}

void TfrmChildTaxDeferral::InputChanged()
{
    if (FLoading > 0)
        return;
    FBinder.Save();
    UpdateDepositControls();
    UpdateCalcs();
}

void TfrmChildTaxDeferral::UpdateDepositControls()
{
    const TTaxDeferralDepositControls shown =
        TaxDeferralDepositControls(TaxDeferralDepositConfig(static_cast<int>(FdmTD->Info().DepositType_ID)));
    lgPaycheckInfo->setVisible(shown.PaycheckGroup);
    lgDepositInfo->setVisible(shown.DepositGroup);
    LayoutItemOf(pePercentInc)->setVisible(shown.PercentIncrease);
    LayoutItemOf(ceDollarInc)->setVisible(shown.DollarIncrease);
}

void TfrmChildTaxDeferral::UpdateCalcs()
{
    ApplyInputs(*FCalcs, FdmTD->Info());
    const TTaxProductYears& years = FCalcs->Years();
    FYears->Reset(FCalcs->YearRows());

    std::vector<TTaxDeferralArea> areas;
    std::vector<double> last;
    for (TTaxProductVehicle vehicle : AreaOrder)
    {
        TTaxDeferralArea area{TaxDeferralSeriesTitle(vehicle),
                              TaxDeferralSeriesColor(vehicle),
                              {},
                              VehicleShown(*FTaxDeferredSetup, vehicle)};
        for (const TTaxProductYear& year : years.Items())
            area.Values.push_back(VehicleOf(year, vehicle).Balance());
        last.push_back(area.Values.empty() ? 0 : area.Values.back());
        areas.push_back(std::move(area));
    }
    // The larger areas lie behind the smaller.
    if (years.Count() > 0)
    {
        std::vector<TTaxDeferralArea> ordered;
        for (int index : TaxDeferralSeriesOrder(last))
            ordered.push_back(areas[static_cast<std::size_t>(index)]);
        areas = std::move(ordered);
    }
    FCharts->SetAreas(areas);
    UpdateBarChart();
    const TTaxProductFinalYearValues& final = FCalcs->FinalYear();
    for (int v = 0; v < TaxProductVehicleCount; ++v)
        FFinalLabels[v]->setText(FormatCurrencyText(FinalValueOf(final, static_cast<TTaxProductVehicle>(v)), 0));
}

void TfrmChildTaxDeferral::UpdateBarChart()
{
    std::vector<TTaxDeferralBar> bars;
    const TTaxProductFinalYearValues& final = FCalcs->FinalYear();
    for (TTaxProductVehicle vehicle : BarOrder)
        if (VehicleShown(*FTaxDeferredSetup, vehicle))
            bars.push_back({TaxDeferralBarLabel(TaxDeferralBandCaption(vehicle), FinalValueOf(final, vehicle))
                                .replace(u'\r', u'\n'),
                            TaxDeferralSeriesColor(vehicle), FinalValueOf(final, vehicle)});
    FCharts->SetBars(bars);
}

void TfrmChildTaxDeferral::UpdateViews()
{
    for (int v = 0; v < TaxProductVehicleCount; ++v)
    {
        const auto vehicle = static_cast<TTaxProductVehicle>(v);
        const bool shown = VehicleShown(*FTaxDeferredSetup, vehicle);
        const int deposit = TTaxDeferralGridModel::DepositColumn(vehicle);
        tvYears->setColumnHidden(deposit, !shown);
        tvYears->setColumnHidden(deposit + 1, !shown);
        FFinalRows[v]->setVisible(shown);
    }
    tvYears->resizeColumnsToContents();
    UpdateCalcs();
}

void TfrmChildTaxDeferral::UpdateDepositCaptions()
{
    FYears->HeadersChanged();
    FYears->Reset(FCalcs->YearRows());
}

void TfrmChildTaxDeferral::MenuAboutToShow()
{
    bool any = false;
    for (int v = 0; v < TaxProductVehicleCount; ++v)
        any = any || VehicleShown(*FTaxDeferredSetup, static_cast<TTaxProductVehicle>(v));
    if (!any)
        FTaxDeferredSetup->SetShowAfterTaxAct(true);
    std::array<bool, TaxProductVehicleCount> checked{};
    for (int v = 0; v < TaxProductVehicleCount; ++v)
    {
        checked[v] = VehicleShown(*FTaxDeferredSetup, static_cast<TTaxProductVehicle>(v));
        FShowItems[v]->setChecked(checked[v]);
    }
    const auto enabled = TaxDeferralShowItemsEnabled(checked);
    for (int v = 0; v < TaxProductVehicleCount; ++v)
        FShowItems[v]->setEnabled(enabled[v]);
    actView3D->setChecked(FTaxDeferredSetup->View3D());
    actAnnualDeposits->setChecked(FTaxDeferredSetup->DepositType() == tdsdtAnnualDep);
    actAccumDeposits->setChecked(FTaxDeferredSetup->DepositType() == tdsdtAccumDep);
    if (!any)
        UpdateViews();
}

void TfrmChildTaxDeferral::ShowItemClicked()
{
    std::array<bool, TaxProductVehicleCount> checked{};
    for (int v = 0; v < TaxProductVehicleCount; ++v)
    {
        checked[v] = FShowItems[v]->isChecked();
        SetVehicleShown(*FTaxDeferredSetup, static_cast<TTaxProductVehicle>(v), checked[v]);
    }
    const auto enabled = TaxDeferralShowItemsEnabled(checked);
    for (int v = 0; v < TaxProductVehicleCount; ++v)
        FShowItems[v]->setEnabled(enabled[v]);
    UpdateViews();
}

void TfrmChildTaxDeferral::View3DClicked()
{
    const bool value = actView3D->isChecked();
    if (value != FTaxDeferredSetup->View3D())
        FTaxDeferredSetup->SetView3D(value);
    FCharts->Set3D(value);
}

void TfrmChildTaxDeferral::DepositTypeClicked(int aType)
{
    FTaxDeferredSetup->SetDepositType(static_cast<TTaxDeferralShowDepositType>(aType));
    actAnnualDeposits->setChecked(aType == tdsdtAnnualDep);
    actAccumDeposits->setChecked(aType == tdsdtAccumDep);
    UpdateDepositCaptions();
}

// ---------------------------------------------------------------- printing

bool TfrmChildTaxDeferral::PreparePrint()
{
    if (!FdmTDPrint)
        FdmTDPrint = std::make_unique<TdmTaxDeferralPrint>(*FCalcs, *FTaxDeferredSetup, FdmTD->Info());
    ApplyInputs(*FCalcs, FdmTD->Info());
    FdmTDPrint->PreparePrint();
    return true;
}

void TfrmChildTaxDeferral::GetReportGraphics(TPELXReportGraphics& aRGL)
{
    QChart* bar = FCharts->BarChart();
    const QMargins margins = bar->margins();
    // The screen's look comes back whatever happens while drawing.
    auto restore = qScopeGuard([this, bar, margins] {
        bar->setMargins(margins);
        FCharts->ConfigureColors(false);
    });
    for (int i = 0; i < aRGL.Count(); ++i)
    {
        TPELXReportGraphic& graphic = *aRGL[i];
        const QString name = graphic.BaseName();
        if (name.compare(u"imgTaxDeferralBarChart"_s, Qt::CaseInsensitive) == 0)
        {
            FCharts->ConfigureColors(true);
            QMargins printed = margins;
            printed.setBottom(10);
            bar->setMargins(printed);
            // A picture is narrower than the window: smaller bar captions
            // keep their words.
            QAbstractAxis* captions = bar->axes(Qt::Horizontal).value(0);
            const QFont font = captions ? captions->labelsFont() : QFont();
            if (captions)
            {
                QFont smaller = font;
                smaller.setPointSizeF(font.pointSizeF() * 0.75);
                captions->setLabelsFont(smaller);
            }
            TTaxDeferralChartView::Draw(bar, graphic);
            if (captions)
                captions->setLabelsFont(font);
            bar->setMargins(margins);
        }
        else if (name.compare(u"imgTaxDeferralYearsChart"_s, Qt::CaseInsensitive) == 0)
        {
            FCharts->ConfigureColors(true);
            TTaxDeferralChartView::Draw(FCharts->AreaChart(), graphic);
        }
    }
}

std::vector<TppDataPipeline*> TfrmChildTaxDeferral::ReportPipelines()
{
    if (!FdmTDPrint)
        FdmTDPrint = std::make_unique<TdmTaxDeferralPrint>(*FCalcs, *FTaxDeferredSetup, FdmTD->Info());
    return FdmTDPrint->Pipelines();
}

void TfrmChildTaxDeferral::GetCapture(TCaptureList& aCap)
{
    aCap.Add(this, QStringLiteral("Tax Deferral"));
}
