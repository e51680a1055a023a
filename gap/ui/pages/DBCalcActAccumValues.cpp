/*
 * Turns the calculator's retirement values into an accumulation chart and matching grids on two
 * tabs. UpdateDisplay brings the projection up to date, has SelectAccumAccounts pick one account
 * list for the chart and a wider one for the grids, and then decides which tabs or message to
 * show. Printing takes its own path: BeforePrint fills the list held by FdmAccumActs, while
 * GetReportGraphic redraws the chart for the report. FLoading keeps the option's handler quiet
 * from construction until AfterCreate, and hiding the page drops the grids' accounts and marks the
 * page dirty.
 */
#include "gap/ui/pages/DBCalcActAccumValues.h"

#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "gap/ui/input/RetireActAccumulation.h"
#include "gap/ui/pages/RetireAccumChart.h"
#include "platform/report/ReportGraphics.h"
#include "platform/trace/Trace.h"
#include "reports/CaptureList.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TframeActAccumulationValues::TframeActAccumulationValues(QWidget* aOwner, bool aAdvanced, TdmFedPenData* aPenData,
                                                         TRetireCalcs* aRetireCalcs, TdmDBCalcs* aPenCalcs)
    : TfrmDBCalcBaseFrame(aOwner, aAdvanced, aPenData, aRetireCalcs, aPenCalcs)
{
    // Stays 1 until AfterCreate, so a toggle of the check box during creation starts no
    // UpdateDisplay.
    FLoading = 1;
    auto* area = new QWidget(this);
    area->setObjectName(u"lctrlData"_s);
    auto* layout = new QVBoxLayout(area);
    lgCalcs = new QTabWidget(area);
    lgCalcs->setObjectName(u"lgCalcs"_s);
    lliNoData = new QLabel(u"No Accounts with Accumulation Data to Display."_s, area);
    lliNoData->setObjectName(u"lliNoData"_s);
    lliNoData->setAlignment(Qt::AlignCenter);
    QFont header = lliNoData->font();
    header.setBold(true);
    header.setPointSizeF(header.pointSizeF() * 1.4);
    lliNoData->setFont(header);
    lliNoData->setVisible(false);
    layout->addWidget(lgCalcs, 1);
    layout->addWidget(lliNoData, 1);

    FdmAccumActs = std::make_unique<TdmRetireAccumActs>(aPenCalcs);
    FframeGrids = new TfrmRetireAccumGrids(lgCalcs);
    FframeChart = new TframeRetireAccumChart(lgCalcs, aRetireCalcs);
    FframeChart->OnGetActColor = [this](QObject*, TRetireAccount& aAct) { return GetActChartColor(aAct); };
    // The tabs must be added in this order: ChartTab is 0 and GridTab is 1, and the rest of the
    // class addresses them by these indexes.
    lgCalcs->addTab(FframeChart, u"Chart"_s);
    lgCalcs->addTab(FframeGrids, u"Grid"_s);
    lgCalcs->setCurrentIndex(ChartTab);
    connect(lgCalcs, &QTabWidget::currentChanged, this, [this](int aIndex) {
        if (aIndex == GridTab)
            FframeGrids->UpdateActiveGrid();
    });

    SetMainContent(area);

    // The chart's option, in its side panel.
    FConfig = new QWidget;
    FConfig->setObjectName(u"lctrlConfig"_s);
    auto* configLayout = new QVBoxLayout(FConfig);
    auto* group = new QGroupBox(u"Chart Option"_s, FConfig);
    group->setObjectName(u"lgChartOption"_s);
    auto* groupLayout = new QVBoxLayout(group);
    // Two lines: the panel is narrow and a check box does not wrap.
    lcbShowBalancesUntilSecondRetire1 =
        new QCheckBox(u"Show Balances for Client and\nSpouse Until Second Retirement"_s, group);
    lcbShowBalancesUntilSecondRetire1->setObjectName(u"lcbShowBalancesUntilSecondRetire1"_s);
    lcbShowBalancesUntilSecondRetire1->setChecked(true);
    groupLayout->addWidget(lcbShowBalancesUntilSecondRetire1);
    configLayout->addWidget(group);
    configLayout->addStretch();
    FConfig->setFixedWidth(250);
    FdpnlConfig = CreateDockPanel(u"dpnlChartOptions"_s, u"Chart Options"_s);
    FdpnlConfig->setWidget(FConfig);
    // The chart keeps its own copy of the option, which UpdateDisplay sets from the box. Comparing
    // the two skips a rebuild when the chart already shows the chosen state.
    connect(lcbShowBalancesUntilSecondRetire1, &QCheckBox::toggled, this, [this] {
        if (FLoading == 0 && !IsLoadingSettings() &&
            lcbShowBalancesUntilSecondRetire1->isChecked() != FframeChart->ShowBalancesUntilSecondRetire())
            UpdateDisplay(pasDisplay);
    });
    ControlArray() = {FframeChart->dxpumChart, lcbShowBalancesUntilSecondRetire1};
}

TframeActAccumulationValues::~TframeActAccumulationValues() = default;

QString TframeActAccumulationValues::ClassPageName()
{
    return u"Account Accumulation"_s;
}

QString TframeActAccumulationValues::ClassDescrip()
{
    return u"View in both grid and charts the accumulation of the retirement accounts until retirement."_s;
}

QString TframeActAccumulationValues::ImageName(TCalcImageSize aSize)
{
    return CalcImageName(u"ACCOUNT_ACCUM"_s, aSize);
}

QString TframeActAccumulationValues::CalcReportPageName()
{
    return u"Gap_PreRetireGrowth"_s;
}

void TframeActAccumulationValues::AfterCreate()
{
    TfrmDBCalcBaseFrame::AfterCreate();
    FLoading = 0;
}

// Fills aActs through a filter: an account must accumulate and have at least one itemized value,
// and with aDistRequired it must also have distributions. The strict list is therefore a subset of
// the loose one: if three accounts accumulate and two of them pay out, the grids get three and the
// chart two.
void TframeActAccumulationValues::SelectAccumAccounts(TRetireAccounts& aActs, bool aDistRequired)
{
    RetireCalcs()->RetireValues().GetAccounts(aActs, [aDistRequired](TRetireAccount* aAct) {
        return aAct->GetActHasAccum() && aAct->PreRetireValues().ItemizedValues().Count() > 0 &&
               (!aDistRequired || aAct->GetActHasDist());
    });
}

void TframeActAccumulationValues::UpdateDisplay(TPensionActionState aState)
{
    // Runs on each way out, so the page also counts as up to date after the early return without a
    // calculator.
    auto clean = qScopeGuard([this] { SetDirty(false); });
    TfrmDBCalcBaseFrame::UpdateDisplay(aState);
    if (!RetireCalcs())
        return;
    // Brings the projection and its savings up to date; the figure is not used.
    RetireCalcs()->RetireValues().CalcMonthlySavingsNeeded(csClient, static_cast<TRetireTaxSavingsMethod>(0), 0, 0);
    const int selected = lgCalcs->currentIndex();
    // Puts the user's tab back if filling the chart or the grids throws.
    auto restoreTab = qScopeGuard([&] { lgCalcs->setCurrentIndex(selected); });
    FframeChart->SetShowBalancesUntilSecondRetire(lcbShowBalancesUntilSecondRetire1->isChecked());
    TRetireAccounts withDist(nullptr);
    SelectAccumAccounts(withDist, true);
    FframeChart->UpdateDisplay(withDist);
    TRetireAccounts accumulating(nullptr);
    SelectAccumAccounts(accumulating, false);
    FframeGrids->UpdateDisplay(accumulating);
    FframeGrids->SetGridsActive(true);
    if (TracingOn)
        TTrace::Instance().SendValue(u"Account Count for Accum Grid"_s, static_cast<long long>(accumulating.Count()));
    // The tab is restored by hand here and the guard dropped. Left active, the guard would run at
    // the end of the method and undo the switch to the grid tab below.
    restoreTab.dismiss();
    lgCalcs->setCurrentIndex(selected);
    const bool none = accumulating.Count() == 0;
    lliNoData->setVisible(none);
    lgCalcs->setVisible(!none);
    if (!none)
    {
        // With accounts that accumulate but none that pay out, the chart tab is hidden and the
        // grid brought to the front. The chart tab returns once withDist has an entry again.
        lgCalcs->setTabVisible(ChartTab, withDist.Count() > 0);
        if (withDist.Count() == 0)
            lgCalcs->setCurrentIndex(GridTab);
    }
}

void TframeActAccumulationValues::Display()
{
    TfrmDBCalcBaseFrame::Display();
    FframeGrids->SetGridsActive(true);
}

void TframeActAccumulationValues::DeactivatePage()
{
    TfrmDBCalcBaseFrame::DeactivatePage();
    FframeGrids->SetGridsActive(false);
}

// A spontaneous hide event comes from the window system, as when the window is minimised, and
// leaves the content alone. A hide by the program itself empties the grids, and the dirty mark
// records that they no longer show the case.
void TframeActAccumulationValues::hideEvent(QHideEvent* aEvent)
{
    TfrmDBCalcBaseFrame::hideEvent(aEvent);
    // The grids let go of the accounts while nobody looks; the next show
    // builds them again.
    if (!aEvent->spontaneous())
    {
        FframeGrids->ClearAccounts();
        SetDirty(true);
    }
}

// The check box handler ignores changes while settings load, so the chart is refreshed here, after
// the base class has finished.
void TframeActAccumulationValues::LoadSettings()
{
    TfrmDBCalcBaseFrame::LoadSettings();
    FframeChart->UpdateChart();
}

void TframeActAccumulationValues::SkinChanged()
{
    TfrmDBCalcBaseFrame::SkinChanged();
    FframeChart->SkinChanged();
}

void TframeActAccumulationValues::GetCapture(TCaptureList& aCap)
{
    if (lgCalcs->currentIndex() == ChartTab)
        aCap.Add(FframeChart, u"Account Accumulations (Chart)"_s);
    else
        aCap.Add(FframeGrids, u"Account Accumulations (Grid)"_s);
}

void TframeActAccumulationValues::BeforePrint(QObject* Sender, const TPELXReportInfoProc& aGetReportInfo)
{
    // Must come before the selection, which looks at the itemized values and would otherwise
    // choose accounts by outdated results.
    if (RetireCalcs()->Dirty())
        RetireCalcs()->RetireValues().Calculate();
    // Fills the print module's own list, separate from the local lists of UpdateDisplay.
    // PreparePrint works on this list, so the order of the two calls matters.
    SelectAccumAccounts(FdmAccumActs->Acts(), false);
    FdmAccumActs->PreparePrint();
    TfrmDBCalcBaseFrame::BeforePrint(Sender, aGetReportInfo);
}

bool TframeActAccumulationValues::ShowReport(const QStringList& aProperties)
{
    // One matching line is enough, whatever its case or outer spaces: " chart " counts, "Chart=1"
    // does not.
    bool chart = false;
    for (const QString& line : aProperties)
        chart = chart || line.trimmed().compare(u"Chart"_s, Qt::CaseInsensitive) == 0;
    TRetireAccounts acts(nullptr);
    SelectAccumAccounts(acts, chart);
    return acts.Count() > 0;
}

bool TframeActAccumulationValues::GetReportGraphic(TPELXReportGraphic& aRG)
{
    if (aRG.ChartName().compare(u"Gap_Accumulation"_s, Qt::CaseInsensitive) != 0)
        return false;
    UpdateDisplay(pasPrinting);
    return FframeChart->GetReportGraphic(aRG);
}

std::vector<TppDataPipeline*> TframeActAccumulationValues::ReportPipelines()
{
    if (dmDBCalcs())
        return {};
    return FdmAccumActs->Pipelines();
}

void RegisterDBCalcActAccumValues()
{
    RegisterDBCalcForm(DBCalcFormClassOf<TframeActAccumulationValues>());
}
