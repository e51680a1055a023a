#pragma once
// The "Social Security Details" result page of the Duruz Edi window, shown
// with the debug switch: how the Social Security income of the person shown
// was calculated, in three steps (earnings and AIME, the PIA's tiers, the
// benefit at the file date with the early reduction or the delayed credits
// and the COLA years), each figure read from the person's estimator.
//
//     RegisterDBCalcSSDetails();          // start-up, before the gap settings
//     page->UpdateDisplay(pasDisplay);    // refills the three steps
//
// The figures come from SSDetailsValues (gap/SSDetailsValues.h).
// Window thread only.
#include "core/types/ColumnModel.h"
#include "gap/SSDetailsValues.h"
#include "gap/ui/DBCalcBase.h"

class QGroupBox;
class QLabel;
class QTabWidget;
class QTableView;

class TfrmSSDetails : public TfrmDBCalcBaseFrame
{
    Q_OBJECT
public:
    TfrmSSDetails(QWidget* aComp, bool aAdvanced, TdmFedPenData* aPenData, TRetireCalcs* aRetireCalcs,
                  TdmDBCalcs* aPenCalcs);

    static int ClassPageOrder() { return 9002; }
    static QString ClassPageName() { return QStringLiteral("Social Security Details"); }
    static QString ClassDescrip() { return ClassPageName(); }
    static TGapPageType ClassPageType() { return gptSSDetails; }
    static bool ClassDebugPage() { return true; }
    static QString CalcReportPageName() { return QString(); }
    static QString ImageName(TCalcImageSize aSize);

    void UpdateDisplay(TPensionActionState aState) override;
    bool GetReportGraphic(TPELXReportGraphic&) override { return false; }
    // What the page shows now.
    const TSSDetailsValues& Values() const { return FValues; }
    // The text of a cell of the earnings grid.
    QString RowText(int aRow, int aColumn) const;

    QGroupBox* lgCalcSummary = nullptr;
    QLabel* lblAIME = nullptr;
    QLabel* lblPIA = nullptr;
    QLabel* lblInitalBenefit = nullptr;
    QTabWidget* lgCalcDetails = nullptr;
    QTableView* gtvEarningsHistory = nullptr;
    QLabel* lblNumYears = nullptr;
    QLabel* lblHighTotal = nullptr;
    QLabel* lblStep1AIME = nullptr;
    QLabel* liPIATier1 = nullptr;
    QLabel* liPIATier2 = nullptr;
    QLabel* liPIATier3 = nullptr;
    QLabel* lblPIATier1 = nullptr;
    QLabel* lblPIATier2 = nullptr;
    QLabel* lblPIATier3 = nullptr;
    QLabel* lblStep2PIA = nullptr;
    QLabel* lblFRA = nullptr;
    QLabel* lblFRADate = nullptr;
    QLabel* lblSSFileDate = nullptr;
    QGroupBox* lgEarly = nullptr;
    QLabel* lblMonthsEarly = nullptr;
    QLabel* lblPenaltyBelow36 = nullptr;
    QWidget* liPenaltyAbove36 = nullptr;
    QLabel* lblPenaltyAbove36 = nullptr;
    QWidget* liTotalPenalty = nullptr;
    QLabel* lblTotalPenalty = nullptr;
    QGroupBox* lgDelayed = nullptr;
    QLabel* lblMonthsDelayed = nullptr;
    QLabel* liDelayedBonus = nullptr;
    QLabel* lblTotalIncrease = nullptr;
    QLabel* lblBenfitAtFileDate = nullptr;
    QWidget* liCOLAAdjustment = nullptr;
    QLabel* lblCOLAAdjustment = nullptr;
    QWidget* liStep3InitialBenefit = nullptr;
    QLabel* lblStep3InitialBenefit = nullptr;
    QLabel* liNoCalcs = nullptr;

private:
    TSSDetailsValues FValues;
    TColumnModel<TSSDetailsEarningsRow>* FEarnings = nullptr;
};

// Registers the page class (order 9002, a debug page) with the result pages.
void RegisterDBCalcSSDetails();
