#pragma once
// The "Option Values at Various Ages" result page of the Duruz Edi window:
// for a person with a defined-benefit plan, a grid whose columns are
// retirement dates around the planned one and whose rows, grouped by
// category, are the primary option's calculation values, the plan's
// comparison values, the primary option's income and its change, and each
// survivor option's income and cost (gap/DBOptionValues.h computes them).
// The side panel "Display Options" chooses rows and years; printing copies
// the grid of every person with such a plan into the report data module
// (gap/DBOptionValuesPrint.h).
//
//     RegisterDBCalcDBOptionAtAges();      // start-up, before the gap settings
//     page->UpdateDisplay(pasDisplay);      // recomputes the columns
//
// Window thread only.
#include "gap/DBOptionValues.h"
#include "gap/DBOptionValuesPrint.h"
#include "gap/ui/DBCalcBase.h"

#include <memory>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTreeView;
class QVBoxLayout;
template <class Node>
class TTreeColumnModel;

// One node of the grid: a category (no parent) or a row under it.
struct TDBOptionGridNode
{
    int Category = 0;
    int ItemID = -1;   // -1: the category node
    TDBOptionGridNode* Parent = nullptr;
    std::vector<std::unique_ptr<TDBOptionGridNode>> Children;
};

class TfrmDBCalcDBOptionAtAges : public TfrmDBCalcBaseFrame
{
    Q_OBJECT
public:
    TfrmDBCalcDBOptionAtAges(QWidget* aOwner, bool aAdvanced, TdmFedPenData* aPenData, TRetireCalcs* aRetireCalcs,
                             TdmDBCalcs* aPenCalcs);
    ~TfrmDBCalcDBOptionAtAges() override;

    static int ClassPageOrder() { return 650; }
    static QString ClassPageName() { return QStringLiteral("Option Values at Various Ages"); }
    static QString ClassDescrip();
    static TGapPageType ClassPageType() { return gptDBOptionsAtAges; }
    static QString ImageName(TCalcImageSize aSize);
    static QString CalcReportPageName() { return QStringLiteral("Gap_DBOptionsAtAges"); }
    static bool GetShowPage(TClientSpouse aCS, TPensionActionState aAction, TRetireCalcs* aRetireCalcs);
    int HelpContext() const { return Advanced() ? 67200 : 67400; }

    bool UsesDockSite() override { return true; }
    bool AllowCS() override { return true; }
    bool HasCapture() override { return true; }
    // The grid, as "Options at Ages".
    void GetCapture(TCaptureList& aCap) override;
    bool GetReportGraphic(TPELXReportGraphic&) override { return false; }
    TRetireSavingsSolutionSet GetConfigurableControls(TValueSetFor aFilter) override;
    void UpdateDisplay(TPensionActionState aState) override;
    // Empties the grid and unbinds the account: nothing stale is shown.
    void SetDirty(bool aValue) override;
    void SaveSettings() override;
    void LoadSettings() override;
    // The grid of every person with a DB plan into the report data.
    void BeforePrint(QObject* Sender, const TPELXReportInfoProc& aGetReportInfo) override;
    std::vector<TppDataPipeline*> ReportPipelines() override { return FdmDBOptionAtAges->Pipelines(); }

    // Recomputes the columns for aCS.
    void UpdateDisplayValues(TClientSpouse aCS);
    // The display options into the rows; recomputes when a choice that
    // changes the dates or rows changed.
    void ApplyDisplayOptions();

    const TRetirementAgeValuesList& Data() const { return FData; }
    const TDBOptionRows& Rows() const { return FRows; }
    const QStringList& Footnotes() const { return FFootnotes; }
    TdmDBOptionAtAges& dmDBOptionAtAges() const { return *FdmDBOptionAtAges; }
    // The text a cell shows: aColumn 0 the row header, 1.. the dates.
    QString CellText(int aItemID, int aColumn) const;
    QString MessageText() const;

    QTreeView* bndtblvwInfo = nullptr;
    QLabel* lblMessage = nullptr;
    QGroupBox* grpFootnotes = nullptr;
    QLabel* lblFootnotes = nullptr;
    QRadioButton* lrbDisplayValuesMonthlyAndAnnual = nullptr;
    QRadioButton* lrbDisplayValuesAnnual = nullptr;
    QRadioButton* lrbDisplayValuesMonthly = nullptr;
    QCheckBox* lcbShowDate = nullptr;
    QCheckBox* lcbShowPrimaryOptionCalcValues = nullptr;
    QGroupBox* grpPenalty = nullptr;
    QCheckBox* lcbShowPenaltyDollar = nullptr;
    QCheckBox* lcbShowPenaltyPercent = nullptr;
    QCheckBox* lcbDBPenaltyOnlyIfValue = nullptr;
    QCheckBox* lcbShowPensionComparisons = nullptr;
    QCheckBox* lcbShowSurvivorBenefitOptions = nullptr;
    QSpinBox* spnYearsBeforeRetire = nullptr;
    QSpinBox* spnYearsAfterRetire = nullptr;
    QCheckBox* lcbShowKeyDBPlanYears = nullptr;

private:
    void CreateDisplayOptions();
    void RebuildGrid();
    TDBOptionDatesChoice Choice() const;

    TRetirementAgeValuesList FData;
    TDBOptionRows FRows;
    TDBOptionValuesOutcome FOutcome;
    std::unique_ptr<TdmDBOptionAtAges> FdmDBOptionAtAges;
    QStringList FFootnotes;
    TDBOptionGridNode FRoot;
    TTreeColumnModel<TDBOptionGridNode>* FModel = nullptr;
    TDockPanel* FdpnlDisplayOptions = nullptr;
    int FLoading = 0;
    bool FShowPenaltyRowOnlyWhenValue = true;
    bool FShowDBPlanKeyYears = true;
    bool FShowComparisons = true;
    int FYearsBefore = 3;
    int FYearsAfter = 3;
    // The person the columns were last computed for; -1 none.
    int FComputedFor = -1;
};

// Registers the page class (order 650) with the result pages.
void RegisterDBCalcDBOptionAtAges();
