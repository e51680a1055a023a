#pragma once
// The "DB Plan Value" result page of the Duruz Edi window: what a person's
// defined-benefit pension is worth in money, the total the elected option
// pays to the life expectancy and to 5 and 10 years beyond it, and the
// balance an account would need at retirement to pay the same income over
// each span at 3, 4 and 5 percent (gap/DBPlanValue.h computes the texts
// and feeds the report pipeline "plDBRetireActValue").
//
//     RegisterDBCalcDBPlanValue();         // start-up, before the gap settings
//     page->UpdateDisplay(pasDisplay);
//
// Window thread only.
#include "gap/DBPlanValue.h"
#include "gap/ui/DBCalcBase.h"

#include <array>
#include <memory>

class QGroupBox;
class QLabel;

class TfrmDBCalcDBPlanValue : public TfrmDBCalcBaseFrame
{
    Q_OBJECT
public:
    TfrmDBCalcDBPlanValue(QWidget* aOwner, bool aAdvanced, TdmFedPenData* aPenData, TRetireCalcs* aRetireCalcs,
                          TdmDBCalcs* aPenCalcs);
    ~TfrmDBCalcDBPlanValue() override;

    static int ClassPageOrder() { return 1400; }
    static QString ClassPageName() { return QStringLiteral("DB Plan Value"); }
    static QString ClassDescrip();
    static TGapPageType ClassPageType() { return gptDBPlanValue; }
    static QString ImageName(TCalcImageSize aSize);
    static QString CalcReportPageName() { return QStringLiteral("Gap_DBValue"); }
    static bool GetShowPage(TClientSpouse aCS, TPensionActionState aAction, TRetireCalcs* aRetireCalcs);

    bool UsesDockSite() override { return true; }
    bool HasCapture() override { return true; }
    bool GetReportGraphic(TPELXReportGraphic&) override { return false; }
    void UpdateDisplay(TPensionActionState aState) override;
    void BeforePrint(QObject* Sender, const TPELXReportInfoProc& aGetReportInfo) override;
    std::vector<TppDataPipeline*> ReportPipelines() override { return FdmValue->Pipelines(); }

    TdmDBCalcDBPlanValue& dmValue() const { return *FdmValue; }
    // The values are shown (else the error group).
    bool ValuesShown() const { return FValuesShown; }

    QLabel* lliTitle = nullptr;
    QLabel* lliTotalDist = nullptr;
    QLabel* lliRetireDistCaption = nullptr;
    QLabel* lliRetireDistDescrip = nullptr;
    QLabel* lliActBalanceNote = nullptr;
    QLabel* lliNotes = nullptr;
    QLabel* lliError = nullptr;
    std::array<QLabel*, 3> lliRetireROR{};
    std::array<QLabel*, 3> lliLifeAge1{};   // over the totals
    std::array<QLabel*, 3> lliLifeAge2{};   // over the balances
    std::array<QLabel*, 3> lliDistColumn{};
    // [column A..C][rate row 1..3]
    std::array<std::array<QLabel*, 3>, 3> lliRetireBalance{};
    QGroupBox* grpValues = nullptr;
    QGroupBox* grpError = nullptr;

private:
    std::unique_ptr<TdmDBCalcDBPlanValue> FdmValue;
    bool FValuesShown = false;
};

// Registers the page class (order 1400) with the result pages.
void RegisterDBCalcDBPlanValue();
