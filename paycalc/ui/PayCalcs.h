#pragma once
// The proposals of the Paycheck calculator: the active person's current
// paycheck beside up to two proposed paychecks, one row per line of the
// paycheck (contributions, net taxable, withholding, FICA and Medicare,
// take-home pay and its change). The current column shows values; a
// proposal shows editors for its inputs (the first proposal only labels
// while it is the Quick Max paycheck). Every edit is written into the
// column's paycheck, which recalculates when it is read again; editing the
// take-home pay or its change solves the contribution of the line chosen in
// the configuration menu (PayCalcsSolving.h). Which rows show follows the
// employer, the Form W-4 and the tax tables (PayCalcsRows.h).
//
//   TframePayCalcs calcs(parent, dm.Paychecks());
//   calcs.SetActivePerson(csClient);           // loads every column
//   calcs.AddProposal();                       // a second proposal column
#include "paycalc/PayCalcsSolving.h"
#include "paycalc/ui/PayBaseDataFrame.h"

#include <QList>
#include <array>
#include <functional>
#include <optional>

class QAction;
class QGridLayout;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class TCurrencyEdit;
class TCustomEdit;
class TImageComboBox;
class TPercentEdit;
class TSpinEdit;
class QComboBox;

class TframePayCalcs : public TframePayBaseDataFrame
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 46400;
    // The rows, top to bottom.
    enum TRow
    {
        rScenario,
        rIncome,
        rAddIncome,
        rSummerPay,
        rSec125,
        rTSA,
        rEmployerTSA,
        r457,
        rEmployer457,
        rPension,
        rNetTaxable,
        rFedMultiJobs,
        rFedStatus,
        rFedAllow,
        rFedAddDeduct,
        rFedAddTax,
        rFedTax,
        rStateStatus,
        rStateAddAllow,
        rStateAddTax,
        rStateTax,
        rLocalTaxes,
        rFICAMedicare,
        rFICA,
        rMedicare,
        rBracket,
        rTotalTax,
        rTSARoth,
        r457Roth,
        rAfterTax,
        rNetPay,
        rChangeInPay,
        RowCount
    };

    TframePayCalcs(QWidget* aOwner, const TPaycheckCalcs& aPaychecks);
    ~TframePayCalcs() override;

    // The initial column count again, then every column's values.
    void UpdateCalcs();
    void AssignToEditors() override;
    void AssignToEditors2(int aColumn);
    void ReloadEditors();
    void UpdateVisiblePrompts() override;
    void UpdateTaxPrompts() { UpdateVisiblePrompts(); }
    void UpdateStatePrompts() { UpdateVisiblePrompts(); }
    void UpdateRetireVisiblePrompts() { UpdateVisiblePrompts(); }
    void EmployerFileChanged() override;
    void DataChanged() override;

    // Columns: 0 current, 1 and 2 the proposals.
    TPaycheckIllustrationType Prop1Scenario() const;
    // Sets the box without its change handling; the second list follows.
    void SetProp1Scenario(TPaycheckIllustrationType aType);
    TPaycheckIllustrationType Prop2Scenario() const;
    TPaycheckIllustrationType ColumnScenario(int aColumn) const;
    TPaycheck* ColumnPaycheck(int aColumn) const { return GetPaycheck(ColumnScenario(aColumn)); }
    // The column of the focused editor, else the right-most visible one.
    int ActiveColumn() const;
    TPaycheckIllustrationType ActiveScenario() const { return ColumnScenario(ActiveColumn()); }
    int VisiblePaycheckCount() const { return FVisibleCount; }
    void AddProposal();
    void RemoveProposal();
    // Each visible proposal becomes a copy of the current paycheck again.
    void ResetProposals();
    bool Prop1Editable() const { return Prop1Scenario() != pitMaximum; }
    // The Form 1040 analysis's proposal frame: one proposal column whose
    // scenario may also be Whole Year or Partial Year.
    void Set1040Mode();
    bool Is1040Mode() const { return F1040Mode; }

    // The change-in-income account of the configuration menu.
    TPaycheckChangeInPayLine GetChangeInPayLine() const;
    void SetChangeInPayAccount(bool aUse457, bool aRoth);

    // Solving and adjusting; each reloads the column and reports the change.
    void SolveTakeHomePay(int aColumn, Currency aTarget);
    void SolveChangeInTakeHomePay(int aColumn, Currency aChange);
    void ChangeAllowances(int aColumn, int aChange, bool aKeepSameTHP);
    void ChangeFedWithholding(int aColumn, Currency aChange);
    void SetFedWithholding(int aColumn, Currency aWithholding);
    // The withholding menu's adjustment line (kept in the settings).
    TPayFedWithholdChange GetFedWithholdChange() const;
    void SetFedWithholdChange(TPayFedWithholdChange aTo);

    bool AllowContribSolver() const;
    // The contribution solver's choice; none cancels. The window installs
    // the dialog (tests answer directly).
    std::function<std::optional<std::pair<TPaycheckIllustrationType, TContribSolverInput>>(
        const QList<TPaycheckIllustrationType>& aAllowed, TPaycheckIllustrationType aActive, TPaycheck& aPaycheck)>
        ContribSolverDialog;
    void ContribSolver();

    std::function<void(QObject* Sender)> OnScenarioChanged;
    std::function<void(QObject* Sender)> OnUpdateActionStates;

    // The widgets of a row (the tests read them).
    QLabel* Caption(TRow aRow) const { return FRows[aRow].Caption; }
    QLabel* Value(TRow aRow, int aColumn) const { return FRows[aRow].Values[aColumn]; }
    QWidget* Editor(TRow aRow, int aColumn, int aWhich = 0) const;
    bool RowShown(TRow aRow) const { return FRows[aRow].Shown; }
    QLabel* LocalTaxValue(int aIndex, int aColumn) const;
    int LocalTaxRowCount() const { return FLocalRows.size(); }

    TImageComboBox* icbProp1Scenario = nullptr;
    TImageComboBox* icbProp2Scenario = nullptr;
    QPushButton* btnAddProposal = nullptr;
    QPushButton* btnRemoveProposal = nullptr;
    QPushButton* btnReset1 = nullptr;
    QToolButton* btnConfig = nullptr;
    std::array<QToolButton*, 3> btnFedTax{};
    QMenu* pumConfig = nullptr;
    QAction* dxbbTSAAct = nullptr;
    QAction* dxbb457Act = nullptr;
    QAction* dxbbPreTaxAct = nullptr;
    QAction* dxbbRothAct = nullptr;
    QMenu* pumFedTax = nullptr;
    // The Quick Max options, in the order of their enumerations.
    QToolButton* btnProp1QuickMaxConfig = nullptr;
    QMenu* pumQuickMaxConfig = nullptr;
    std::array<QAction*, 4> dxbbQuickMaxInc{};
    QAction* dxbsepQuickMaxProp = nullptr;
    std::array<QAction*, 3> dxbbQuickMaxProp{};
    TPaycheckQuickMaxIncContrb QuickMaxIncOption() const;
    TPaycheckQuickMaxPropIncOption QuickMaxPropOption() const;
    TCurrencyEdit* curFedTaxChange = nullptr;
    TCurrencyEdit* curFedTaxValue = nullptr;
    QAction* dxbFedTaxCHPToTSA = nullptr;
    QAction* dxblbFedCHPToRoth = nullptr;
    QAction* dxblbChangeInPayToTHP = nullptr;

private:
    struct TCalcRow
    {
        QLabel* Caption = nullptr;
        std::array<QLabel*, 3> Values{};
        // The proposals' editors (two for a plan row: its own method first).
        std::array<std::array<QWidget*, 2>, 3> Editors{};
        std::array<QWidget*, 3> Cells{};
        bool Shown = true;
    };
    struct TLocalRow
    {
        QLabel* Caption = nullptr;
        std::array<QLabel*, 3> Values{};
        int TaxIndex = 0;
    };
    void BuildRows();
    void AddRow(TRow aRow, const QString& aCaption);
    TCurrencyEdit* MoneyEditor(TRow aRow, int aColumn, int aWhich, double aMax);
    TPercentEdit* PercentEditor(TRow aRow, int aColumn, int aWhich);
    TSpinEdit* SpinEditor(TRow aRow, int aColumn, int aWhich);
    // Into the row's cell of the column, named, tagged with its column and
    // wired to EditorEdited.
    void PlaceEditor(TCustomEdit* aEditor, TRow aRow, int aColumn, int aWhich, int aWidth);
    void EditorEdited(TRow aRow, int aColumn, int aWhich);
    void ShowColumn(int aColumn);
    void FillProp2List();
    void ScenarioChanged(int aColumn);
    void UpdateFedTaxMenu(int aColumn);
    void CreateLocalTaxRows();
    void SetRowVisible(TRow aRow, bool aVisible);
    void UpdateProposalButtons();
    void UpdateQuickMaxConfigButton();
    void UpdateQuickMaxPropEnabled();
    void QuickMaxOptionChanged();
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

    QGridLayout* FGrid = nullptr;
    std::array<TCalcRow, RowCount> FRows;
    QList<TLocalRow> FLocalRows;
    int FVisibleCount = 1;
    int FPayCalcColumn = 0;
    int FFocusedColumn = -1;
    int FFedTaxColumn = 1;
    bool F1040Mode = false;
};
