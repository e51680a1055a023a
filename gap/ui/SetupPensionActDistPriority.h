#pragma once
// The settings page "Gap Analysis:Distribution Priority": the order in
// which the projection draws retirement income from the client's accounts
// under the tax-neutral distribution, and the order of the payout methods
// within it, edited on the "PENSION_CONFIG" settings' distribution
// priority. The lists' decisions live in TDistPriorityEditor; the page
// shows them and raises scdRetireActDistPriority at save when the agent
// changed an order.
#include "gap/DistPriorityEditor.h"
#include "shell/forms/SetupBaseForm.h"

class QListView;
class QStringListModel;
class QToolButton;
class TPensionConfig;

class TfrmSetupRetireDistPriority : public TfrmSetupBase
{
    Q_OBJECT
public:
    explicit TfrmSetupRetireDistPriority(QWidget* AOwner = nullptr);

    static QString ClassCalculatorName() { return QStringLiteral("Gap Analysis:Distribution Priority"); }
    static bool ClassRequiresDB() { return false; }

    void LoadSettings() override;
    void SaveSettings() override;

    const TDistPriorityEditor& Editor() const { return FEditor; }
    // A drag of the current item of aFrom dropped on row aDropRow of aTo
    // (-1: not on an item): from the unselected list into the chosen one
    // (inserted after that row), from the chosen list back (appended), or
    // within the chosen or payout list (moved to that row). Other drops
    // and drops within a list that are not on an item do nothing.
    void DropItem(TDistPriorityList aFrom, TDistPriorityList aTo, int aDropRow);

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    // The lists as the editor holds them, with the current items given.
    void ShowLists(int aChosenCurrent, int aUnselectedCurrent);
    void ShowPayouts(const std::vector<int>& aSelected);
    void MoveLeft();
    void MoveRight();
    void ClearChosen();
    void MoveChosen(int aDelta);
    void MovePayouts(int aDelta);
    void UpdateControls();
    static int CurrentRow(const QListView* aList);
    QListView* ListOf(TDistPriorityList aList) const;
    static std::vector<int> SelectedRows(const QListView* aList);
    static void Select(QListView* aList, const std::vector<int>& aRows, int aCurrent);

    TPensionConfig* FConfig = nullptr;
    TDistPriorityEditor FEditor;
    int FLoading = 0;
    QListView* lbChosen = nullptr;
    QListView* lbUnselected = nullptr;
    QListView* lbPayouts = nullptr;
    QStringListModel* FChosenModel = nullptr;
    QStringListModel* FUnselectedModel = nullptr;
    QStringListModel* FPayoutModel = nullptr;
    QToolButton* btnMoveLeft = nullptr;
    QToolButton* btnMoveRight = nullptr;
    QToolButton* btnClear = nullptr;
    QToolButton* btnChosenUp = nullptr;
    QToolButton* btnChosenDown = nullptr;
    QToolButton* btnPayoutUp = nullptr;
    QToolButton* btnPayoutDown = nullptr;
};

// Start-up: the page in the settings editor.
void RegisterSetupRetireDistPriority();
