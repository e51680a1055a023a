#pragma once
// The "Accounts at Retirement" result page of the Duruz Edi window: one bar
// or pie chart of the projected balance of every distributing account at
// the first retirement, the total in the subtitle. The side panel "Chart
// Options" chooses bars or pie, 3-D, one colour per bar and the legend's
// place; the choices are kept in the agent's settings, section
// "TfrmAccountValuesAtRetirement" (ChartType 1 bars, else pie; View3D;
// EachDiffColor; LegendAlign 0 left, 1 right, 2 top, 3 bottom). A household
// whose accounts hold nothing at retirement sees why instead of a chart.
//
//     RegisterDBCalcAccountRetireValues();   // start-up, before the gap settings
//     page->UpdateDisplay(pasDisplay);
//
// The chart is the report graphic "Gap_AccountValues"; the report's list of
// balances comes from gap/AccountRetireValues.h. The chart has no 3-D view:
// "View 3-D" is kept and otherwise changes nothing. Window thread only.
#include "gap/AccountRetireValues.h"
#include "gap/ui/DBCalcBase.h"

#include <memory>

class QChart;
class QGraphicsSimpleTextItem;
class QChartView;
class QCheckBox;
class QLabel;
class QRadioButton;

class TfrmAccountValuesAtRetirement : public TfrmDBCalcBaseFrame
{
    Q_OBJECT
public:
    TfrmAccountValuesAtRetirement(QWidget* aOwner, bool aAdvanced, TdmFedPenData* aPenData,
                                  TRetireCalcs* aRetireCalcs, TdmDBCalcs* aPenCalcs);
    // Stores the four chart settings.
    ~TfrmAccountValuesAtRetirement() override;

    static int ClassPageOrder() { return 90; }
    static QString ClassPageName();
    static QString ClassDescrip();
    static TGapPageType ClassPageType() { return gptRetireBalances; }
    static QString ImageName(TCalcImageSize aSize);
    static QString CalcReportPageName();
    static bool GetShowPage(TClientSpouse aCS, TPensionActionState aAction, TRetireCalcs* aRetireCalcs);
    int HelpContext() const { return Advanced() ? 53500 : 1108; }

    bool UsesDockSite() override { return true; }
    bool HasCapture() override { return true; }
    TRetireSavingsSolutionSet GetConfigurableControls(TValueSetFor aFilter) override;
    void UpdateDisplay(TPensionActionState aState) override;
    void LoadSettings() override;
    void SkinChanged() override;
    void GetCapture(TCaptureList& aCap) override;
    // The balances for the report's list.
    void BeforePrint(QObject* Sender, const TPELXReportInfoProc& aGetReportInfo) override;
    // "Gap_AccountValues": the chart in the printing colours.
    bool GetReportGraphic(TPELXReportGraphic& aRG) override;
    std::vector<TppDataPipeline*> ReportPipelines() override;

    // Legend visible, its place from the radio buttons.
    void ApplyChartOptions();
    QChart* Chart() const;
    const TAccountRetireValues& Values() const { return FValues; }
    TdmAccountRetireValues& dmAccountValues() const { return *FdmValues; }
    // "Top" 2, "Right" 1, "Left" 0, otherwise 3.
    int LegendAlign() const;

    QChartView* chrtAccountValues = nullptr;
    QLabel* lliNoData = nullptr;
    QRadioButton* lrbChartTypeBar = nullptr;
    QRadioButton* lrbChartTypePie = nullptr;
    QCheckBox* lcbView3D = nullptr;
    QCheckBox* lcbViewEachDifferentColor = nullptr;
    QRadioButton* lrbLegendTop = nullptr;
    QRadioButton* lrbLegendLeft = nullptr;
    QRadioButton* lrbLegendRight = nullptr;
    QRadioButton* lrbLegendBottom = nullptr;

    static QString SettingsSection() { return QStringLiteral("TfrmAccountValuesAtRetirement"); }

private:
    void CreateOptionsPanel();
    void ReadChartSettings();
    void OptionChanged(bool aRefresh);
    // The amounts above the bars, where the chart now lays them out.
    void PlaceBarMarks();
    TMemIniFile* AgentIni() const;

    TAccountRetireValues FValues;
    std::unique_ptr<TdmAccountRetireValues> FdmValues;
    TDockPanel* FdpnlGridOptions = nullptr;
    std::vector<QGraphicsSimpleTextItem*> FBarMarks;
    int FLoading = 0;
};

// Registers the page class (order 90) with the result pages.
void RegisterDBCalcAccountRetireValues();
