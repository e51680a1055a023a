#pragma once
// The common base of the Paycheck calculator's frames that edit paychecks
// (the input column and the proposals): the host's twelve paychecks (not
// owned), the person edited, a nesting count of loading during which the
// descendants' handlers do nothing, the tax years of the edited paycheck,
// and the itemization popup for Section 125 and after-tax deductions.
#include "core/PensionTypes.h"
#include "paycheck/Fed1040Calcs.h"
#include "paycheck/PaycheckPrompts.h"
#include "shell/forms/PELXBaseFrame.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QWidget;
class TEmployer;
class TPaySetup;
class TPaycheck;
class TPaycheckDeductItems;
class TTaxYear;
class TfrmPaycheckValues;

// Where the itemization popup opens: below the editor's lower left corner;
// shifted left so its right edge meets the editor's when it would leave the
// screen on the right; above the editor when it would leave at the bottom.
QPoint ItemsPopupPosition(const QRect& aEditorOnScreen, const QSize& aPopup, const QRect& aScreen);

class TframePayBaseDataFrame : public TPELXBaseFrame
{
    Q_OBJECT
public:
    TframePayBaseDataFrame(QWidget* aOwner, const TPaycheckCalcs& aPaychecks, const QString& aName);
    ~TframePayBaseDataFrame() override;

    virtual TClientSpouse GetActivePerson() const { return FActivePerson; }
    TClientSpouse ActivePerson() const { return GetActivePerson(); }
    // The first assignment always reloads; the same person again does not.
    void SetActivePerson(TClientSpouse aPerson);

    void BeginUpdate() { ++FLoading; }
    // Never below 0.
    void EndUpdate();
    int Loading() const { return FLoading; }

    TPaycheck* GetPaycheck(TPaycheckIllustrationType aType) const;
    // The employer of the active person's current paycheck; none without.
    TEmployer* GetEmployer() const;
    TTaxYear* GetFederalTaxYear() const;
    TTaxYear* GetStateTaxYear() const;

    virtual void UpdateVisiblePrompts() = 0;
    virtual void AssignToEditors() = 0;
    // Fires OnDataChanged; descendants first write their editors back.
    virtual void DataChanged();
    virtual bool GetAllowMoveToSec125() const { return false; }
    virtual void EmployerFileChanged() = 0;
    void EmployerFileChanged(int /*aEmployerID*/) { EmployerFileChanged(); }

    // The itemization popup below aEditor for the paycheck's lists; the
    // after-tax one remembers aOnSec125Changed for items moved into
    // Section 125.
    void PopupSec125Items(QWidget* aEditor, TPaycheck* aPaycheck);
    void PopupAfterTaxItems(QWidget* aEditor, TPaycheck* aPaycheck, std::function<void()> aOnSec125Changed);
    TfrmPaycheckValues* ItemsWindow() const { return FfrmPaycheckValues; }
    // The agent confirmed the popup: marked rows move into Section 125, the
    // list is saved, the editor shows its total, and the data changed.
    void PaycheckValuesChanged();

    std::function<void(QObject* Sender)> OnDataChanged;
    // The total an itemized editor shows (the editor is the frame's).
    std::function<void(QWidget* aEditor, Currency aTotal)> OnShowItemsTotal;

protected:
    virtual void ActivePersonChanged(TClientSpouse /*aPerson*/) {}
    TPaySetup* PaySetup() const { return FPaySetup; }

private:
    void PopupItems(QWidget* aEditor, TPaycheck* aPaycheck, TPaycheckDeductItems& aItems, bool aSec125);

    TClientSpouse FActivePerson = csClient;
    int FLoading = 0;
    TPaycheckCalcs FPaychecks;
    TfrmPaycheckValues* FfrmPaycheckValues = nullptr;
    TPaySetup* FPaySetup = nullptr;
    std::function<void()> FOnSect125ItemsChanged;
    bool FPersonAssigned = false;
};
