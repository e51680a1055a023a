#pragma once
// TframeActDistPriorityEditor: the order in which the retirement accounts of
// one projection are drawn on during retirement, reordered by dragging an
// account to another row. Every drop writes the new order into the case's
// tax-neutral settings, for the first year of retirement or from the year
// shown on (advanced mode), and fires OnOrderChanged so that the host
// recalculates; the custom orders can be cleared again. The Retirement
// Years page docks one in its "Distribution Priority" panel.
//
//     auto* editor = new TframeActDistPriorityEditor(panel, advanced, &calcs);
//     editor->SetRetireYear(2029);
//     editor->SetDisplayYear(2035);             // rebuilds the rows
//     editor->SetOnOrderChanged([&](QObject*) { recalculate(); });
//
// The decisions live in TRetireActDistPriorityLogic (gap/).
// Window thread only.
#include "core/types/ColumnModel.h"
#include "gap/RetireActDistPriorityLogic.h"

#include <QWidget>

#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class TRetireCalcs;

class TframeActDistPriorityEditor : public QWidget
{
    Q_OBJECT
public:
    TframeActDistPriorityEditor(QWidget* AOwner, bool aAdvanced, TRetireCalcs* aRetireCalcs);
    ~TframeActDistPriorityEditor() override;

    // Rebuilds the rows in the order in force and the controls.
    void UpdateDisplay();
    void UpdateControls();

    int DisplayYear() const { return FLogic->DisplayYear(); }
    // A different year is stored and the display rebuilt.
    void SetDisplayYear(int aValue);
    int RetireYear() const { return FLogic->RetireYear(); }
    void SetRetireYear(int aValue) { FLogic->SetRetireYear(aValue); }
    bool AllowPostRetireChanges() const { return FLogic->AllowPostRetireChanges(); }
    void SetAllowPostRetireChanges(bool aValue);
    // Fired with the editor after every change of the stored order.
    void SetOnOrderChanged(std::function<void(QObject* aSender)> aEvent) { FOnOrderChanged = std::move(aEvent); }
    // Asked before every custom order is cleared; Yes clears. The default
    // shows the question box.
    void SetOnConfirmClear(std::function<bool()> aAsk) { FConfirmClear = std::move(aAsk); }
    // The width the content needs, with the vertical scroll bar when shown.
    int RequiredWidth() const;

    void BeginUpdate();
    void EndUpdate();
    bool IsUpdateLocked() const { return FUpdateCount > 0; }
    void SkinChanged();

    // A drag of view row aFrom dropped on view row aTo (what the mouse
    // does); nothing for a drop the logic refuses.
    void DropRow(int aFrom, int aTo);
    const TRetireActDistPriorityLogic& Logic() const { return *FLogic; }
    // The account names in the grid's order.
    QStringList Names() const;

    QGroupBox* lgOrderChanges = nullptr;
    QRadioButton* lrbChangeAllYears = nullptr;
    QRadioButton* lrbChangeSelectedYear = nullptr;
    QLabel* lliChangesStart = nullptr;
    QTableView* grdAccounts = nullptr;
    QWidget* lgFooter = nullptr;
    QPushButton* btnClearActive = nullptr;
    QPushButton* btnClearAll = nullptr;
    QPushButton* btnClear = nullptr;

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void ShowRows();
    void ClearAllClick();
    void ClearActiveClick();
    void ApplyToClick();
    void OrderChanged();

    std::unique_ptr<TRetireActDistPriorityLogic> FLogic;
    TColumnModel<TActDistPriorityRow>* FRowsModel = nullptr;
    std::function<void(QObject*)> FOnOrderChanged;
    std::function<bool()> FConfirmClear;
    bool FAllowDrag = false;
    bool FDragging = false;
    int FDragRecordIdx = -1;
    int FDragRecordGroupID = 0;
    QPoint FDragStart;
    int FUpdateCount = 0;
};
