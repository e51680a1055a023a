#pragma once
// The "Net-Taxable Solver" dialog: the income per check that withholds a
// wanted federal or state amount. It works on its own copy of the paycheck
// (TNetTaxableSolver) and never changes the client's; OK and Cancel both
// just close it.
//
//   TfrmPaycheckNetTaxableSolver dlg(this);
//   dlg.Init(activePaycheck);
//   ShowModalDimmed(&dlg);
#include "shell/forms/PELXBaseForm.h"

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TCurrencyEdit;
class TImageComboBox;
class TLayoutGroup;
class TNetTaxableSolver;
class TPaycheck;
class TSpinEdit;
class TTaxYear;

class TfrmPaycheckNetTaxableSolver : public TPELXBaseForm
{
    Q_OBJECT
public:
    explicit TfrmPaycheckNetTaxableSolver(QWidget* AOwner = nullptr);
    ~TfrmPaycheckNetTaxableSolver() override;

    // Copies aPaycheck, fills the controls from it and solves.
    void Init(const TPaycheck& aPaycheck);
    TNetTaxableSolver& Solver() const { return *FSolver; }

    QRadioButton* rbtnFederal = nullptr;
    QRadioButton* rbtnState = nullptr;
    TImageComboBox* icbTaxYear = nullptr;
    QCheckBox* chkStateTaxesAreRounded = nullptr;
    TImageComboBox* icbStatus = nullptr;
    TSpinEdit* spnAllow = nullptr;
    TSpinEdit* spnAddAllow = nullptr;
    TSpinEdit* spnPayPerYear = nullptr;
    TCurrencyEdit* curWithholdingTax = nullptr;
    QLabel* lblLoValue = nullptr;
    QLabel* lblHiValue = nullptr;
    TLayoutGroup* lgError = nullptr;
    QLabel* lblErrorMsg = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void FillTaxYears();
    void FillStatuses();
    void LoadStatusControls();
    void UpdateAndSolve();
    void Solve();
    TTaxYear* ChosenYear() const;

    std::unique_ptr<TNetTaxableSolver> FSolver;
    int FLoading = 0;
};
