#pragma once
// The "Account Accumulation" result page of the Duruz Edi window: how the
// retirement accounts grow until retirement, on two tabs: "Chart" (the
// accumulation chart of the accounts that also pay out, with the marker of
// the first retirement) and "Grid" (one accumulation grid per account that
// saves before retirement). The side panel "Chart Options" holds "Show
// Balances for Client and Spouse Until Second Retirement". Without an
// account that saves before retirement the page says so instead.
//
//     RegisterDBCalcActAccumValues();    // start-up, before the gap settings
//     page->UpdateDisplay(pasDisplay);   // chart and grids from the case
//
// It prints the accumulation table ("Gap_PreRetireGrowth", the data of
// gap/RetireAccumPrint.h) and draws the chart as the report graphic
// "Gap_Accumulation". Window thread only.
#include "gap/RetireAccumPrint.h"
#include "gap/ui/DBCalcBase.h"

#include <memory>

class QCheckBox;
class QLabel;
class QTabWidget;
class TframeRetireAccumChart;
class TfrmRetireAccumGrids;

class TframeActAccumulationValues : public TfrmDBCalcBaseFrame
{
    Q_OBJECT
public:
    TframeActAccumulationValues(QWidget* aOwner, bool aAdvanced, TdmFedPenData* aPenData,
                                TRetireCalcs* aRetireCalcs, TdmDBCalcs* aPenCalcs);
    ~TframeActAccumulationValues() override;

    static int ClassPageOrder() { return 400; }
    static QString ClassPageName();
    static QString ClassDescrip();
    static TGapPageType ClassPageType() { return gptActAccum; }
    static QString ImageName(TCalcImageSize aSize);
    static QString CalcReportPageName();
    int HelpContext() const { return Advanced() ? 66300 : 66400; }

    bool UsesDockSite() override { return true; }
    bool HasCapture() override { return true; }
    void AfterCreate() override;
    void UpdateDisplay(TPensionActionState aState) override;
    void Display() override;
    void DeactivatePage() override;
    void LoadSettings() override;
    void SkinChanged() override;
    // While the Chart tab is in front the chart, else the grids.
    void GetCapture(TCaptureList& aCap) override;
    // The table's accounts: every one that saves before retirement.
    void BeforePrint(QObject* Sender, const TPELXReportInfoProc& aGetReportInfo) override;
    // A report is offered when an account saves before retirement; one
    // marked "Chart" only when such an account also pays out.
    bool ShowReport(const QStringList& aProperties) override;
    // "Gap_Accumulation": the chart.
    bool GetReportGraphic(TPELXReportGraphic& aRG) override;
    // The table's pipelines when no gap report module lists them.
    std::vector<TppDataPipeline*> ReportPipelines() override;

    // The case's accounts that save before retirement (with itemized
    // values), and, with aDistRequired, also pay out.
    void SelectAccumAccounts(TRetireAccounts& aActs, bool aDistRequired);

    TframeRetireAccumChart* FrameChart() const { return FframeChart; }
    TfrmRetireAccumGrids* FrameGrids() const { return FframeGrids; }
    TdmRetireAccumActs& dmAccumActs() const { return *FdmAccumActs; }
    QTabWidget* lgCalcs = nullptr;
    QLabel* lliNoData = nullptr;
    QCheckBox* lcbShowBalancesUntilSecondRetire1 = nullptr;
    static constexpr int ChartTab = 0;
    static constexpr int GridTab = 1;

protected:
    void hideEvent(QHideEvent* aEvent) override;

private:
    std::unique_ptr<TdmRetireAccumActs> FdmAccumActs;
    TframeRetireAccumChart* FframeChart = nullptr;
    TfrmRetireAccumGrids* FframeGrids = nullptr;
    QWidget* FConfig = nullptr;
    TDockPanel* FdpnlConfig = nullptr;
    int FLoading = 1;
};

// Registers the page class (order 400) with the result pages.
void RegisterDBCalcActAccumValues();
