#pragma once
// The right-hand frame of the "1040 Analysis" view: the simplified Form
// 1040 of the current case beside that of the proposed scenario (Quick Max,
// a proposal, Whole Year or Partial Year), their refunds and the change,
// the retirement contributions, the top bracket and the bracket comparison
// grid (both kept current, shown hidden). The agent may type a target
// refund for the proposal, step it by one allowance (Ctrl + keypad plus or
// minus), choose whether year-to-date values count and open the income
// logs behind the net incomes. The figures come from the Form 1040
// calculations (Fed1040Case); the frame only shows them.
//
//   Tframe1040Values values(parent, dm.Federal());
//   values.SetProposedScenario(pitWholeYear);     // fills both columns
//   values.OnSetFederalRefund = [&](QObject*, Currency aRefund) { ... };
//   TFed1040Case shown = values.Case();            // what the columns hold
#include "paycalc/Pay1040Logic.h"
#include "shell/forms/PELXBaseFrame.h"

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QGridLayout;
class QLabel;
class QMenu;
class QAction;
class QTableView;
class QToolButton;
class TLayoutGroup;
class TPaySetup;
class TPayIncomeEvents;
class TSpinEdit;

class Tframe1040Values : public TPELXBaseFrame
{
    Q_OBJECT
public:
    Tframe1040Values(QWidget* aOwner, TFed1040Calcs& aFedCalcs);
    ~Tframe1040Values() override;

    TPaycheckIllustrationType ProposedScenario() const { return FProposedScenario; }
    void SetProposedScenario(TPaycheckIllustrationType aValue);
    void AssignAll();
    void AssignCurrent();
    void AssignProposed();
    void UpdateScenario();
    // What the two columns hold now (as the reports print it).
    const TFed1040Case& Case() const { return FCase; }
    bool CurrentSet() const { return FCurrentSet; }
    bool ProposedSet() const { return FProposedSet; }
    // The text of a cell; aColumn 0 current, 1 proposed.
    QString CellText(TFed1040Line aLine, int aColumn) const;
    bool LineShown(TFed1040Line aLine) const;

    bool AllowAccessSize() const { return true; }
    int RequiredWidth() const;
    bool AllControlsDisabled() const;
    void SetAllControlsDisabled(bool aValue);
    bool HasSpouse() const { return FHasSpouse; }
    void SetHasSpouse(bool aValue);
    bool ClientHasERMatch() const { return FClientHasERMatch; }
    void SetClientHasERMatch(bool aValue);
    bool SpouseHasERMatch() const { return FSpouseHasERMatch; }
    void SetSpouseHasERMatch(bool aValue);

    void SetFederalRefund(Currency aValue);
    void ChangeFederalRefund(TFedRefundChange aDirection);
    // Settings of the configuration menu: written to the paycheck settings,
    // then applied.
    void ApplyDisplaySettings();
    TdsFedBrackets& Brackets() const { return *FdsTiers; }
    // Opens one of the four income logs (0 current client, 1 proposed
    // client, 2 current spouse, 3 proposed spouse).
    void ShowIncomeLog(int aWhich);

    std::function<void(QObject*, Currency)> OnSetFederalRefund;
    std::function<void(QObject*, TFedRefundChange)> OnChangeFederalRefund;
    // Shows the log window; the window sets the dimmed modal default,
    // tests answer it themselves.
    std::function<void(const TPayIncomeEvents&, const QString&)> ShowLog;

    QCheckBox* chkUseYTDValues = nullptr;
    QLabel* lblYTDNote = nullptr;
    TSpinEdit* spnRefund2 = nullptr;
    QToolButton* btnConfig = nullptr;
    QMenu* pumConfig = nullptr;
    QAction* dxbbTopBracket = nullptr;
    QAction* dxbbFedBrackets = nullptr;
    QAction* dxbbFedBracketTotals = nullptr;
    QAction* dxbbAnnualContrib = nullptr;
    TLayoutGroup* lgRetireContrib = nullptr;
    TLayoutGroup* lgTopBracket = nullptr;
    TLayoutGroup* lgFedBrackets = nullptr;
    QTableView* btvTaxTiers = nullptr;
    QLabel* lblYearNote = nullptr;
    std::array<QToolButton*, 4> btnIncomeLog{};

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
    void contextMenuEvent(QContextMenuEvent* aEvent) override;

private:
    void BuildRows(QGridLayout* aGrid, TFed1040Line aFirst, TFed1040Line aLast, int& aRow);
    void ShowColumn(int aColumn, const TFed1040Column& aValues);
    void RefundEdited();

    TFed1040Calcs& FFedCalcs;
    TPaycheckIllustrationType FProposedScenario = pitProposed1;
    bool FProposedSet = false;
    bool FCurrentSet = false;
    std::unique_ptr<TdsFedBrackets> FdsTiers;
    TPaySetup* FPaySetup = nullptr;
    bool FHasSpouse = false;
    bool FClientHasERMatch = false;
    bool FSpouseHasERMatch = false;
    TFed1040Case FCase;
    QWidget* FMain = nullptr;
    std::array<QLabel*, Fed1040LineCount> FCaptions{};
    std::array<std::array<QLabel*, 2>, Fed1040LineCount> FCells{};
    std::array<QLabel*, 4> FFooters{};
    int FLoading = 0;
};
