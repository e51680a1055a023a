#pragma once
// The settings page "Ribbon": the status bar, the quick-access toolbar,
// the number of large program buttons, the most-recent-client list, and
// the agent's own order and visibility of the individual calculators'
// buttons ("Ribbonbar" settings).
#include "shell/forms/SetupBaseForm.h"
#include "shell/forms/SetupCalculatorClasses.h"

class QCheckBox;
class QPushButton;
class QTableView;
class TMRUClientsSetup;
class TRibbonBarSetup;
class TSpinEdit;
class TSystemSetup;
template <class Row>
class TColumnModel;

class TfrmSetupRibbonBar : public TfrmSetupBase
{
    Q_OBJECT
public:
    explicit TfrmSetupRibbonBar(QWidget* AOwner = nullptr);

    static QString ClassCalculatorName() { return QStringLiteral("Ribbon"); }

    // The check boxes and spin editors from their settings, then the grid
    // from the tool order, then the control states.
    void LoadSettings() override;
    // Stores the options and the grid's order and visibility; a change of
    // the status bar, the custom order, the large-icon count or the
    // calculators' order or visibility reports scdToolbarConfig.
    void SaveSettings() override;

    // Moves the grid row at aFrom to aTo and focuses it (the move buttons
    // and dropping a dragged row on another one).
    void MoveRow(int aFrom, int aTo);
    // Refills the grid with the individual calculators in their default
    // order.
    void ResetOrder();
    // The grid's class names and visible flags, in the order shown.
    QStringList ShownClassNames() const;
    QList<bool> ShownVisibleFlags() const;
    int FocusedRow() const;
    void FocusRow(int aRow);
    // A drag of the focused row starts; it is dropped on the row aRow
    // (-1: outside the rows); it ends.
    void StartRowDrag();
    void DropRowOn(int aRow);
    void EndRowDrag();

private:
    // A row of the programs grid.
    struct TProgramRow
    {
        QString ClassName;
        QString Name;
        bool Visible = true;
    };

    void FillGrid(const TSetupCalculatorClasses& aClasses);
    void UpdateControlStates();

    QCheckBox* lcbUseCustomOrder = nullptr;
    QTableView* tbvwPrograms = nullptr;
    TColumnModel<TProgramRow>* FPrograms = nullptr;
    QPushButton* btnMoveUp = nullptr;
    QPushButton* btnMoveDn = nullptr;
    QPushButton* btnResetOrder = nullptr;
    TSpinEdit* spnLargeIcons = nullptr;
    QCheckBox* lcbStatusBar = nullptr;
    QCheckBox* lcbShowQuickAccessToollbar = nullptr;
    QCheckBox* lcbMRUActive = nullptr;
    TSpinEdit* spnMRUNumber = nullptr;

    // The row being dragged; -1 when no drag runs.
    int FDragRecord = -1;
    TRibbonBarSetup* FSetupRibbonBar = nullptr;
    TMRUClientsSetup* FMRUSetup = nullptr;
    TSystemSetup* FConfig = nullptr;
    int FLoading = 0;
};

// Registers the page (the main routine calls it with the other page
// registrations).
void RegisterSetupRibbonBar();
