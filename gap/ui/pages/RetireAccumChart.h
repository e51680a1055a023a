#pragma once
// The account accumulation chart: one stacked area per retirement account
// over the common dates of the chart's model (gap/RetireAccumChartData.h),
// or stacked bars when the accounts have one date only; for a couple that
// retires on two dates a navy line with the caption "Client's Retirement"
// or "Spouse's Retirement" marks the first retirement. A right click opens
// the chart's menu: "View 3D" and the legend's location.
//
//     auto* chart = new TframeRetireAccumChart(page, &calcs);
//     chart->OnGetActColor = [](QObject*, TRetireAccount& a) { return colour; };
//     chart->SetShowBalancesUntilSecondRetire(true);
//     chart->UpdateDisplay(accounts);         // rebuilds every series
//     chart->GetReportGraphic(graphic);       // the chart for a report
//
// The chart has no 3-D view: "View 3D" is kept with the page's settings and
// otherwise changes nothing. Window thread only.
#include "gap/RetireAccumChartData.h"

#include <QWidget>
#include <functional>

class QAction;
class QChart;
class QChartView;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QMenu;
class QValueAxis;
class TGapChartConfig;
class TPELXReportGraphic;
class TRetireAccounts;

// How many more pixels than its box a printed chart is laid out on.
inline constexpr double PrintLayoutScale = 1.5;

class TframeRetireAccumChart : public QWidget
{
    Q_OBJECT
public:
    TframeRetireAccumChart(QWidget* aOwner, TRetireCalcs* aRetireCalcs);
    ~TframeRetireAccumChart() override;

    // Each account's series colour; Sender is the frame.
    std::function<TColor(QObject* Sender, TRetireAccount& aAct)> OnGetActColor;
    bool ShowBalancesUntilSecondRetire() const { return FShowBalancesUntilSecondRetire; }
    void SetShowBalancesUntilSecondRetire(bool aValue) { FShowBalancesUntilSecondRetire = aValue; }

    // Rebuilds the chart for the accounts, in their order.
    void UpdateDisplay(const TRetireAccounts& aActs);
    void UpdateDisplay(const std::vector<TRetireAccount*>& aActs);
    // The menu's choices: the legend's location (and the 3-D check).
    void UpdateChart();
    // Draws the chart into the graphic's metafile in the printing colours;
    // the screen's colours come back afterwards.
    bool GetReportGraphic(TPELXReportGraphic& aRG);
    void SkinChanged();
    // Places the first-retirement marker where the chart now lays the date
    // out (also after every layout of the chart).
    void PlaceRetireMarker();

    QChart* Chart() const;
    QChartView* chrtAccumValues = nullptr;
    QMenu* dxpumChart = nullptr;
    QAction* dxbbView3D = nullptr;
    QAction* dxbbLegendLeft = nullptr;
    QAction* dxbbLegendTop = nullptr;
    QAction* dxbbLegendRight = nullptr;
    QAction* dxbbLegendBottom = nullptr;

    const TAccumChartModel& Model() const { return FModel; }
    const TAccumRetireMarker& Marker() const { return FMarker; }
    // The marker's line and caption; hidden when there is no marker.
    QLineSeries* lintoolFirstRetire() const { return FLine; }
    QGraphicsRectItem* anntoolRetirement() const { return FAnnotation; }
    QGraphicsSimpleTextItem* AnnotationText() const { return FAnnotationText; }

private:
    void ShowMenu(const QPoint& aPos);
    void RemoveSeries();

    TRetireCalcs* FRetireCalcs;
    TGapChartConfig* FGapChartConfig = nullptr;
    bool FShowBalancesUntilSecondRetire = false;
    TAccumChartModel FModel;
    TAccumRetireMarker FMarker;
    QValueAxis* FAxisY = nullptr;
    QLineSeries* FLine = nullptr;
    QGraphicsRectItem* FAnnotation = nullptr;
    QGraphicsSimpleTextItem* FAnnotationText = nullptr;
};
