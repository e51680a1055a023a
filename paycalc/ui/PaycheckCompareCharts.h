#pragma once
// TfrmPaycheckCharts: the floating window "Paycheck Comparison Graphs" of
// the Paycheck calculator. It shows where the money of the current paycheck
// and one or two other scenarios goes (take-home pay, plan contributions,
// taxes, Section 125 and other deductions), as pies side by side or as one
// chart of stacked bars, paints those charts into report pictures and
// lists the charted parts with their colours for the reports' legend. The
// decisions are paycalc/PaycheckChartsLogic.h.
//
//     auto* charts = new TfrmPaycheckCharts(calculator, checks);   // hidden
//     charts->SetChartCount(3);
//     charts->SetChart2Illustration(pitMaximum);
//     charts->show();                      // "View Charts"
//     charts->UpdateDisplay(false);
//
// The settings menu (right click) chooses the graph type, the window state
// and whether small pie slices are gathered into one; the gathering choice
// and its percent go back to the "Paycheck" settings when the window is
// destroyed. There is no 3D view (Qt Charts draws none), so the menu offers
// no 2D/3D choice.
#include "paycalc/PaycheckChartsLogic.h"
#include "shell/forms/PELXBaseForm.h"

#include <QStringList>

class QAction;
class QBoxLayout;
class QChart;
class QChartView;
class QMenu;
class QPushButton;
class QSpinBox;
class TPELXReportGraphics;
class TPaySetup;

class TfrmPaycheckCharts : public TPELXBaseForm
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 8500;

    TfrmPaycheckCharts(QWidget* AOwner, const TPaycheckCalcs& aCalcs);
    ~TfrmPaycheckCharts() override;

    void AfterCreate() override;

    // Redraws when the window is shown or aPrinting is set.
    void UpdateDisplay(bool aPrinting);
    // Paints the pictures whose names select a chart, then redraws.
    void GetGraphics(TPELXReportGraphics& aGraphics);
    // The display colours on the three charts.
    void SkinChanged();

    int ChartCount() const { return FChartCount; }
    void SetChartCount(int aValue);
    TPaycheckIllustrationType Chart2Illustration() const { return FChart2Illustration; }
    void SetChart2Illustration(TPaycheckIllustrationType aValue) { FChart2Illustration = aValue; }
    TPaycheckIllustrationType Chart3Illustration() const { return FChart3Illustration; }
    void SetChart3Illustration(TPaycheckIllustrationType aValue) { FChart3Illustration = aValue; }
    TPaycheckIllustrationType ActiveIllustration() const { return FActiveIllustration; }
    void SetActiveIllustration(TPaycheckIllustrationType aValue) { FActiveIllustration = aValue; }
    TClientSpouse ActivePerson() const { return FActivePerson; }
    void SetActivePerson(TClientSpouse aValue);
    TClientSpouse ClientSpouse() const { return FCS; }
    void SetClientSpouse(TClientSpouse aValue);
    // Caption and colour ($00BBGGRR, as an integer after a "=") of each
    // charted part, filled when drawing for printing: "Take Home=9387812".
    const QStringList& LegendItems() const { return FLegendItems; }
    // The parts of the last redraw with their colours.
    const TChartPaycheckValues& ChartValues() const { return FValues; }

    // The graph type from the menu: stores it, updates the menu and redraws.
    void SetGraphType(TPaycheckChartType aType);
    // The charts stand one above the other when the charts area is at least
    // as high as wide, side by side otherwise.
    void ArrangeCharts();

    QChartView* Chart1 = nullptr;
    QChartView* Chart2 = nullptr;
    QChartView* Chart3 = nullptr;
    QWidget* lgCharts = nullptr;
    QPushButton* btnClose = nullptr;
    QMenu* dxpumConfig = nullptr;
    QAction* actNormal = nullptr;
    QAction* actMaximized = nullptr;
    QAction* actPie = nullptr;
    QAction* actBarVert = nullptr;
    QAction* actBarHorz = nullptr;
    QAction* actGroupPieSlices = nullptr;
    QSpinBox* spnGroupPercent = nullptr;

protected:
    void contextMenuEvent(QContextMenuEvent* aEvent) override;
    void resizeEvent(QResizeEvent* aEvent) override;
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
    void changeEvent(QEvent* aEvent) override;

private:
    TPaycheckScenarios ChartedScenarios() const;
    TPaycheck* Check(TPaycheckIllustrationType aType) const;
    void FillPieChart(QChart* aChart, const QString& aTitle, TPaycheck* aPaycheck);
    void UpdatePieCharts();
    void UpdateBarSeries();
    void UpdateGroupControls();
    void PopupConfigMenu(const QPoint& aGlobalPos);
    QChart* ChartOf(int aNumber) const;
    void QueueArrangeCharts();
    void RefreshChartLayouts();

    TPaySetup* FPaySetup = nullptr;
    bool FPopupWindowUp = false;
    TPaycheckCalcs FPaychecks{};
    QPoint FDragStart{-1, -1};
    int FChartCount = -1;
    TPaycheckIllustrationType FChart2Illustration = pitMaximum;
    TPaycheckIllustrationType FChart3Illustration = pitProposed1;
    TClientSpouse FActivePerson = csClient;
    TClientSpouse FCS = csClient;
    QStringList FLegendItems;
    TPaycheckIllustrationType FActiveIllustration = pitCurrent;
    TChartPaycheckValues FValues;
    QBoxLayout* FChartsLayout = nullptr;
    bool FArrangeQueued = false;
};
