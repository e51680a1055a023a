#pragma once
// The summer (deferred) pay settings of a paycheck: whether part of each
// check is set aside and paid out as summer checks, how much, after which
// deductions it is figured and which deductions the summer checks still
// withhold. The dialog edits its own copy (Values); the opener copies it
// back after OK when DataChanged.
#include "shell/forms/PELXBaseForm.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class TCurrencyEdit;
class TSpinEdit;
class TSummerPay;

class TfrmSummerPay : public TPELXBaseForm
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 51300;
    explicit TfrmSummerPay(QWidget* AOwner = nullptr);
    ~TfrmSummerPay() override;

    const TSummerPay& Values() const { return *FValues; }
    // Copies aValues and shows them.
    void SetValues(const TSummerPay& aValues);
    // Summer pay is always on: the box is disabled and shows checked.
    void SetAlwaysActive(bool aValue);
    bool DataChanged() const { return FDataChanged; }

    QCheckBox* chkSummerPay = nullptr;
    TSpinEdit* spnSPayNumOfChecks = nullptr;
    TSpinEdit* spnSPayAfterCheckNu = nullptr;
    QCheckBox* chkSPayWithhold457 = nullptr;
    QCheckBox* chkSPayWithholdPension = nullptr;
    QCheckBox* chkSPayWithholdTSA = nullptr;
    QCheckBox* chkSPayWithhold125 = nullptr;
    QCheckBox* chkSPayAfterAddPay = nullptr;
    TCurrencyEdit* curSPaySubtractAmount = nullptr;
    QComboBox* chkSPayWithholdingMethod = nullptr;
    // The "Summer Pay Calculated/Subtracted After" boxes, in the order of
    // TSummerPayAfterItem.
    std::array<QCheckBox*, 8> AfterBoxes{};
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* aEvent) override;

private:
    void LoadControls();
    void UpdateControls();
    void SaveControls();
    void MarkChanged();

    std::unique_ptr<TSummerPay> FValues;
    bool FAlwaysActive = false;
    bool FDataChanged = false;
    int FLoading = 0;
};
