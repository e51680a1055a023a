#pragma once
// TframeQGSideFund: the side fund's inputs on the other-accounts tab, the
// rates of return that size the additional savings, whether the monthly
// savings grow with the client's raises and what happens with income above
// the need. Every change the agent makes is stored in the client's pension
// row at once; when the database refuses it, the frame shows what is
// stored again and says so.
//
//     auto* sideFund = new TframeQGSideFund(page, module, calcs);
//     connect(sideFund, &TframeQGSideFund::DataChanged, page, ...);
//     sideFund->LoadData();            // when the client's accounts load
//     sideFund->AssignFromEditors();   // before each calculation
#include "gap/QGSideFundInput.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QRadioButton;
class TdmFedPenData;
class TLayoutControl;
class TPercentEdit;
class TSettingsBinder;
class TRetireCalcs;

class TframeQGSideFund : public QWidget
{
    Q_OBJECT
public:
    TframeQGSideFund(QWidget* aOwner, TdmFedPenData& aData, TRetireCalcs& aRetireCalcs);
    ~TframeQGSideFund() override;

    // Shows the stored values of the client's pension row.
    void LoadData();
    // The case's rates into the pension row (all of them with aAssignAll,
    // else those aDataType names) and the radio items from the case.
    void AssignToEditors(bool aAssignAll, const TRetireSavingsSolutionSet& aDataType, const QString& aActUniqueName);
    // The shown values into the case.
    void AssignFromEditors();
    // The description again.
    void UpdateControls();
    void BeginUpdate() { ++FLoading; }
    void EndUpdate() { --FLoading; }
    int LoadingCount() const { return FLoading; }

    // What the frame shows.
    const TQGSideFundInput& Input() const { return FInput; }
    TPercentEdit* PreRetireEdit() const { return dbcurSideFundPreRetireInt; }
    TPercentEdit* RetireEdit() const { return dbcurSideFundRetireInt; }
    QCheckBox* SavingsRaises() const { return dbchkSavingsRaises; }
    QRadioButton* ExcessIncomeButton(TRetireHandleExcessIncome aValue) const;

signals:
    // After every change the agent made and the database took.
    void DataChanged();

private:
    void ShowInput();
    // Takes the editors' values and stores them; the stored ones are shown
    // again when that fails.
    void EditorChanged();
    void ExcessIncomeClicked();
    TRetireHandleExcessIncome ShownExcessIncome() const;

    // The frame's own bindings, apart from any of the window around it.
    std::unique_ptr<TSettingsBinder> FBinder;
    TdmFedPenData& FdmData;
    TRetireCalcs& FRetireCalcs;
    int FLoading = 1;
    TQGSideFundInput FInput;
    TLayoutControl* FLayout;
    QLabel* lliDescrip;
    TPercentEdit* dbcurSideFundPreRetireInt;
    TPercentEdit* dbcurSideFundRetireInt;
    QCheckBox* dbchkSavingsRaises;
    QRadioButton* lrbExcessIncomeDeposit;
    QRadioButton* lrbExcessIncomeCalendarYear;
    QRadioButton* lrbExcessIncomeIgnore;
};
