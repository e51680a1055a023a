#pragma once
// The "Average Values" result page of the Duruz Edi window: the average
// monthly income of every account over all of retirement, with the average
// shortfall and the total need, as a horizontal bar chart or a pie chart;
// or the income grouped into fixed and flexible income (and the shortfall)
// as a pie by income type or a sentence under the chart. The side panel
// "Chart Options" holds the chart choices and the fixed-income accounts:
// automatic (Social Security and defined-benefit pensions are fixed) or
// ticked by hand, kept with the client.
//
//     RegisterDBCalcAverageValues();         // start-up, before the gap settings
//     page->UpdateDisplay(pasDisplay);        // rebuilds the chart
//
// The figures are the gap layer's (gap/AvgValuesData.h). Window thread only.
#include "core/types/ColumnModel.h"
#include "gap/AvgValuesData.h"
#include "gap/ui/DBCalcBase.h"

#include <QList>

#include <memory>

class QCheckBox;
class QChart;
class QChartView;
class QGraphicsSimpleTextItem;
class QGroupBox;
class QLabel;
class QRadioButton;
class QTableView;
class TImageComboBox;

struct TFixedIncomeActRow
{
    bool Fixed = false;
    QString Name;
    QString UniqueName;
};

class TfrmDBCalcAverageValues : public TfrmDBCalcBaseFrame
{
    Q_OBJECT
public:
    TfrmDBCalcAverageValues(QWidget* aOwner, bool aAdvanced, TdmFedPenData* aPenData, TRetireCalcs* aRetireCalcs,
                            TdmDBCalcs* aPenCalcs);
    ~TfrmDBCalcAverageValues() override;

    static int ClassPageOrder() { return 70; }
    static QString ClassPageName();
    static QString ClassDescrip();
    static TGapPageType ClassPageType() { return gptAvgValues; }
    static QString ImageName(TCalcImageSize aSize);
    static QString CalcReportPageName();
    int HelpContext() const { return Advanced() ? 53400 : 1109; }

    bool UsesDockSite() override { return true; }
    bool HasCapture() override { return true; }
    bool DataChanged() override { return FDataChanged; }
    // The chart, as "Average Values".
    void GetCapture(TCaptureList& aCap) override;
    // The DB option through the inflation solutions.
    TRetireSavingsSolutionSet GetConfigurableControls(TValueSetFor aFilter) override;
    void UpdateDisplay(TPensionActionState aState) override;
    void LoadSettings() override;
    // The fixed-income method from the client's gap settings.
    void LoadData() override;
    // The method and every account's tick into the client's gap settings.
    void SaveData() override;
    // The chart's points for the printed page.
    void BeforePrint(QObject* Sender, const TPELXReportInfoProc& aGetReportInfo) override;
    // "Gap_AvgValues": the chart in the report's colours; a crowded bar
    // chart moves the values from the labels to the marks.
    bool GetReportGraphic(TPELXReportGraphic& aRG) override;
    void SkinChanged() override;

    // 1 selects the pie chart, anything else the bar chart.
    void SetChartType(int aValue);
    void UpdateChartOptions();
    // Refreshes the fixed-income grid from the projection's accounts.
    void LoadFixedIncomeAccounts();
    TAvgValuesOptions Options() const;

    QChart* Chart() const;
    const TAvgValuesChart& ChartValues() const { return FChart; }
    TColumnModel<TFixedIncomeActRow>& FixedIncomeActs() const { return *FFixedActs; }
    TdmAvgValuesPrint& dmAvgValues() const { return *FdmPrint; }
    // The texts of the marks drawn beside the bars.
    QStringList MarkTexts() const;
    QString SubFooterText() const;
    bool IncludeValueInName() const { return FIncludeValueInName; }
    // The axis labels and marks of the last picture drawn for a report.
    QStringList PrintedLabels() const { return FPrintedLabels; }
    QStringList PrintedMarks() const { return FPrintedMarks; }

    QChartView* chrtAvgValues = nullptr;
    QLabel* lblSubFooter = nullptr;
    QLabel* lblNothingToShow = nullptr;
    QRadioButton* lrbChartTypeBar = nullptr;
    QRadioButton* lrbChartTypePie = nullptr;
    TImageComboBox* icbPieLegendAlign = nullptr;
    TImageComboBox* icbPieChartData = nullptr;
    QCheckBox* lcbShowIncomeByTypeInChartSubFooter = nullptr;
    QCheckBox* lcbView3D = nullptr;
    QCheckBox* lcbIncludeShortfallIncomeAsIincomeType = nullptr;
    QCheckBox* lcbIncludeExcessIncome = nullptr;
    TImageComboBox* icbFixedIncomeActMethod = nullptr;
    QGroupBox* lgFixedIncomeActs = nullptr;
    QTableView* tvwFixedIncomeActs = nullptr;

private:
    void CreateConfigPanel();
    void BuildChart(bool aPrinting);
    void PositionMarks();
    void FixedIncomeChanged();
    QString SettingsSectionOfClient() const;

    std::unique_ptr<TdmAvgValuesPrint> FdmPrint;
    TColumnModel<TFixedIncomeActRow>* FFixedActs = nullptr;
    TAvgValuesChart FChart;
    // The marks beside the bars and the bars' values they stand at.
    QList<QGraphicsSimpleTextItem*> FMarks;
    QList<QPointF> FMarkAt;
    bool FIncludeValueInName = true;
    QStringList FPrintedLabels;
    QStringList FPrintedMarks;
    bool FDataChanged = false;
    int FLoading = 0;
    TDockPanel* FdpnlChartConfig = nullptr;
};

// Registers the page class (order 70) with the result pages.
void RegisterDBCalcAverageValues();
