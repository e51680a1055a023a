#pragma once
// The "General Overview" result page of the Duruz Edi window: the monthly
// income need against the sources of income and the savings that close a
// shortfall, each figure twice (the first calendar year of retirement and
// the average over all of retirement), beside a thermometer of how much of
// the income goal the projection funds. The side panel "Shortfall Config"
// chooses what the thermometer measures (percent funded or funding
// available), a setting shared with the other pages. Printing fills the
// report lines of the page's data module from the same figures, always
// with the client's savings.
//
//     RegisterDBCalcGeneralOverview();       // start-up, before the gap settings
//     page->UpdateDisplay(pasDisplay);        // rebuilds the rows and the chart
//
// The figures are the gap layer's (gap/GeneralOverviewValues.h). Window
// thread only.
#include "gap/GeneralOverviewPrint.h"
#include "gap/GeneralOverviewValues.h"
#include "gap/ui/DBCalcBase.h"

#include <memory>

class QGridLayout;
class QLabel;
class TChartPercentOfIncome;
class TImageComboBox;

class TfrmDBCalcGeneralOverview : public TfrmDBCalcBaseFrame
{
    Q_OBJECT
public:
    TfrmDBCalcGeneralOverview(QWidget* aOwner, bool aAdvanced, TdmFedPenData* aPenData, TRetireCalcs* aRetireCalcs,
                              TdmDBCalcs* aPenCalcs);
    ~TfrmDBCalcGeneralOverview() override;

    static int ClassPageOrder() { return 20; }
    static QString ClassPageName();
    static QString ClassDescrip();
    static TGapPageType ClassPageType() { return gptGeneralOverview; }
    static QString ImageName(TCalcImageSize aSize);
    static QString CalcReportPageName();
    int HelpContext() const { return Advanced() ? 53300 : 1110; }

    void AfterCreate() override;
    bool UsesDockSite() override { return true; }
    bool HasCapture() override { return true; }
    // The page, as "General Overview".
    void GetCapture(TCaptureList& aCap) override;
    // Every savings solution but the cost of waiting.
    TRetireSavingsSolutionSet GetConfigurableControls(TValueSetFor aFilter) override;
    void UpdateDisplay(TPensionActionState aState) override;
    // The report lines for the printed page, then their record counts.
    void BeforePrint(QObject* Sender, const TPELXReportInfoProc& aGetReportInfo) override;
    // "Gap_GeneralValues": the thermometer, unscaled, in the report's
    // colours.
    bool GetReportGraphic(TPELXReportGraphic& aRG) override;
    void SkinChanged() override;
    // Redraws the thermometer (also when the shortfall method changes).
    void UpdateChart();
    // Searches the fully funded dates that a screen update left pending
    // (queued after each one) and shows them.
    void UpdateFullyFundedDates();
    bool FullyFundedDatesPending() const { return FDatesPending; }

    const TGeneralOverview& Values() const { return FValues; }
    const TGeneralOverviewChart& ChartValues() const { return FChartValues; }
    TdmRetireGeneralOverview& dmGeneralOverview() const { return *FdmGeneralOverview; }
    // The rows as shown: "caption|first year|all years" (headings alone).
    QStringList ScreenRows() const { return FScreenRows; }

    TChartPercentOfIncome* FIncomeShortfall = nullptr;
    TImageComboBox* icbShortfallCalcMethod = nullptr;
    QLabel* lliChartError = nullptr;
    QLabel* lliNothingToShow = nullptr;
    QLabel* lliFootNotes = nullptr;
    QLabel* lliExcessIncomeNotIncluded = nullptr;
    QLabel* lliAddIncomeNote = nullptr;

private:
    void BuildRows(bool aPrinting);
    void AddHeading(const QString& aText, int aTopOffset = 0);
    // The label of the all-years value.
    QLabel* AddRow(const QString& aCaption, const QString& aFirst, const QString& aAll, bool aIndent, bool aBold,
                   bool aPlus = false);
    void AddSeparator();
    void ClearRows();
    void SetChartFontColors(const QColor& aHeader, const QColor& aFooter);

    std::unique_ptr<TdmRetireGeneralOverview> FdmGeneralOverview;
    TGeneralOverview FValues;
    TGeneralOverviewChart FChartValues;
    QWidget* lgValues = nullptr;
    QGridLayout* FRows = nullptr;
    int FRowCount = 0;
    // The date labels and their rows in FScreenRows (client, spouse).
    QLabel* FDateLabels[2] = {nullptr, nullptr};
    int FDateRows[2] = {-1, -1};
    bool FDatesPending = false;
    QStringList FScreenRows;
    TDockPanel* FdpnlDisplayOptions = nullptr;
    int FLoading = 0;
};

// Registers the page class (order 20) with the result pages.
void RegisterDBCalcGeneralOverview();
