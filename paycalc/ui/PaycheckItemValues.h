#pragma once
// The popup in which the agent itemizes a paycheck's Section 125 or
// after-tax deductions: named amounts whose total becomes the deduction.
// From the after-tax list rows can be marked to move to Section 125. OK
// reports OnItemsChanged and leaves saving to the opener; Cancel and losing
// the focus close without saving.
#include "paycalc/PaycheckItemsLogic.h"
#include "shell/forms/PELXBaseForm.h"

#include <functional>

template <class Row>
class TColumnModel;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class TPaycheck;
class TPaycheckDeductItems;

class TfrmPaycheckValues : public TPELXBaseForm
{
    Q_OBJECT
public:
    explicit TfrmPaycheckValues(QWidget* AOwner = nullptr);
    ~TfrmPaycheckValues() override;

    TPaycheckDeductItems* Items() const { return FItems; }
    void SetItems(TPaycheckDeductItems* aItems) { FItems = aItems; }
    QWidget* Editor() const { return FEditor; }
    void SetEditor(QWidget* aEditor) { FEditor = aEditor; }
    TPaycheck* Paycheck() const { return FPaycheck; }
    void SetPaycheck(TPaycheck* aPaycheck) { FPaycheck = aPaycheck; }
    bool ShowMoveTo125Column() const { return FShowMoveColumn; }
    void SetShowMoveTo125Column(bool aValue);
    bool HasItemsToMove() const;

    // One row per item of Items.
    void LoadItems();
    // One row of value 0 per name.
    void LoadDefaultItems(const QStringList& aNames);
    // Items rebuilt from the rows (rows without a name dropped); closes.
    void SaveItems();
    // The marked rows appended to aItems; their values in the grid become 0.
    void GetItemsToMove(TPaycheckDeductItems& aItems);
    // Hides the window and the move column.
    void HideWindow();
    // Appends a row named as NewDeductItemName says (list editing only).
    void AppendRow();
    void DeleteRow(int aRow);
    QString TotalText() const;

    std::function<void(QObject* Sender)> OnItemsChanged;

    QTableView* tblvwValues = nullptr;
    QLabel* lblTotal = nullptr;
    QCheckBox* chkEditList = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void changeEvent(QEvent* aEvent) override;
    void keyPressEvent(QKeyEvent* aEvent) override;

private:
    void ApplyEditOptions();
    void ShowTotal();

    TColumnModel<TDeductRow>* FModel = nullptr;
    TPaycheckDeductItems* FItems = nullptr;
    QWidget* FEditor = nullptr;
    TPaycheck* FPaycheck = nullptr;
    bool FShowMoveColumn = false;
};
