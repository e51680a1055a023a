#pragma once
// TdmBPPrinting: the pipelines through which the contribution-analysis
// report templates read one participant's report data (TBPClient), and the
// two charts the templates place (accumulation and payout).
//
//   TdmBPPrinting printing;
//   printing.SetPaycheckReportLayout(&layout);
//   printing.PreparePrint();                       // before the first client
//   printing.SetActiveClient(&client);
//   printing.PrepareClientData();                   // rows of this client
//   ... print the reports through printing.Pipelines(), GetGraphics ...
//   printing.AfterPrint();
//
// Contract:
// - The pipeline user names, field names and link fields are what the
//   stored templates read; every field answers from the records, the
//   pipelines only copy text.
// - A detail pipeline walks only the rows of its master's current row; its
//   identifier field answers the row's own number in the pipeline, its
//   link field the master's row number.
// - The row tables refer into the active client's records: PrepareClientData
//   again before those records change or are freed.
// - Unknown field names and rows outside a pipeline answer empty, except on
//   plBPConfig and plBPClientList, which raise EBPPrintingError.
// - Drawn charts are cached by client, name, tag and rectangle until the
//   next client, PreparePrint or AfterPrint.
// - Model code: the date and the tax year the reports print are given.
//
// Window thread only.
#include "batch/BPRecords.h"
#include "core/types/DateTime.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <vector>

class TBPPrintingConfig;
class TBPReportLayout;
class TPELXReportGraphic;
class TPELXReportGraphics;
class TReportImageCache;
class TppDataPipeline;
class TppJITPipeline;

class EBPPrintingError : public std::runtime_error
{
public:
    explicit EBPPrintingError(const QString& aMessage) : std::runtime_error(aMessage.toStdString()) {}
};

// One bar series of a chart.
struct TBPChartSeries
{
    QString Title;
    QColor Color;
    // Series of one stack group stand on each other.
    int StackGroup = 0;
    bool ShowInLegend = true;
    std::vector<double> Values;
    QStringList Labels;
};

// What a chart shows, before it is drawn.
struct TBPChartData
{
    std::vector<TBPChartSeries> Series;
    QString BottomAxisTitle;
    QString LeftAxisTitle;
    QString LegendTitle;
    // Pre-tax and Roth shown apart: a second legend "Accounts" with stripes
    // of these colours.
    std::vector<QColor> PreTaxColors;
    std::vector<QColor> RothColors;
    bool ShowHorzLines = true;
};

// The accumulation chart of a block: one series per rate (pre-tax and Roth
// apart in pairs when the client's Roth balances are shown below pre-tax).
TBPChartData BuildAccumChartData(const TBPAccumGroup& aGroup, const TBPClient& aClient, const TBPReportLayout& aLayout,
                                 const std::vector<QColor>& aPrimary, const std::vector<QColor>& aSecondary);
// The payout chart of a payout table.
TBPChartData BuildPayoutChartData(const TBPPayoutRate& aRate, const TBPReportLayout& aLayout,
                                  const std::vector<QColor>& aPrimary);
// A left-axis label of an axis reaching 10,000 or more: cut before its last
// comma, "K" appended ("$1,250,000" gives "$1,250K").
QString ShortenAxisLabel(const QString& aLabel, double aAxisMaximum);

// One row of a pipeline: the row number of its master row, the record it
// shows, and for a cell its row within the block and its column.
struct TBPRowRef
{
    int ParentID = 0;
    const void* Item = nullptr;
    int RelRec = 0;
    int RelClm = 0;
};

class TdmBPPrinting
{
public:
    // aPrinting: the batch file settings (the agent's "BP_PRINTING" when
    // null); aPrimary and aSecondary: the report colours (the agent's
    // report definition when empty).
    explicit TdmBPPrinting(const TBPPrintingConfig* aPrinting = nullptr, std::vector<QColor> aPrimary = {},
                           std::vector<QColor> aSecondary = {});
    ~TdmBPPrinting();
    TdmBPPrinting(const TdmBPPrinting&) = delete;
    TdmBPPrinting& operator=(const TdmBPPrinting&) = delete;

    TBPClient* ActiveClient() const { return FActiveClient; }
    void SetActiveClient(TBPClient* aValue) { FActiveClient = aValue; }
    const TBPReportLayout* PaycheckReportLayout() const { return FLayout; }
    void SetPaycheckReportLayout(const TBPReportLayout* aValue) { FLayout = aValue; }
    bool CancelPrinting() const { return FCancelPrinting; }
    void SetCancelPrinting(bool aValue) { FCancelPrinting = aValue; }
    // The day the reports are dated.
    void SetToday(TDateTime aValue) { FToday = aValue; }
    // The withholding tables' year, for "%TAXYEAR%" of the disclaimer.
    void SetTaxYearText(const QString& aValue) { FTaxYearText = aValue; }

    void PreparePrint();
    void AfterPrint();
    // The active client's rows; ActiveClient and the layout must be set.
    void PrepareClientData();
    // Fills the report graphics asked for (charts from the cache or drawn).
    void GetGraphics(TPELXReportGraphics& aGraphics);
    // How many charts were drawn (not served from the cache) so far.
    int ChartsDrawn() const { return FChartsDrawn; }

    // The texts of the active client (after PrepareClientData).
    QString AccumDescription() const;
    // Before the mark-up is applied; empty unless the layout shows the
    // deferral election.
    QString DeferralElectionYesText() const;
    QString DeferralElectionNoText() const;

    std::vector<TppDataPipeline*> Pipelines() const;
    // By user name (ignoring case); null when none.
    TppJITPipeline* Pipeline(const QString& aUserName) const;

private:
    using TRows = std::vector<TBPRowRef>;

    void CreatePipelines();
    void ClearRows();
    int ColumnCount() const;
    void DrawChart(const TBPChartData& aData, TPELXReportGraphic& aGraphic, bool aBitmap);

    const TBPPrintingConfig* FPrinting;
    std::vector<QColor> FPrimary;
    std::vector<QColor> FSecondary;
    TBPClient* FActiveClient = nullptr;
    const TBPReportLayout* FLayout = nullptr;
    bool FCancelPrinting = false;
    TDateTime FToday = 0;
    QString FTaxYearText;
    QString FDeferralYes;
    QString FDeferralNo;
    std::unique_ptr<TReportImageCache> FImageCache;
    int FChartsDrawn = 0;

    std::vector<std::unique_ptr<TppJITPipeline>> FPipelines;
    TRows FHeadersLeft, FHeadersRight, FPaycheckRecords, FPaycheckValues, FFootnotes, FAccumGroups, FAccumRecords,
        FAccumValues, FAccumCharts, FCTWGroups, FCTWRecords, FCTWValues, FPayoutMethods, FPayoutRates, FPayoutRecords,
        FPayoutValues, FPayoutCharts;
};
