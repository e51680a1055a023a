#pragma once
// The "Contribution Solver" dialog: sets a proposal's TSA contribution as a
// percent of gross pay, a dollar amount, or the most the plan allows for
// the rest of the year. It only collects the choice; the proposals frame
// applies it (PayCalcsSolving.h).
//
//   TfrmPaycheckContribSolver dlg(this);
//   dlg.Init({pitProposed2}, pitProposed2, u"403(b)"_s, 26);
//   if (ShowModalDimmed(&dlg) == mrOk) ... dlg.Input() ...
#include "paycalc/PayCalcsSolving.h"
#include "shell/forms/PELXBaseForm.h"

class QLabel;
class QPushButton;
class QRadioButton;
class TCurrencyEdit;
class TImageComboBox;
class TPercentEdit;
class TSpinEdit;

class TfrmPaycheckContribSolver : public TPELXBaseForm
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 1102;
    explicit TfrmPaycheckContribSolver(QWidget* AOwner = nullptr);

    // The proposals offered (a label for one, a list for more), the one
    // chosen first, the plan's fund name in the captions and the checks a
    // year (the most deposits remaining).
    void Init(const QList<TPaycheckIllustrationType>& aAllowed, TPaycheckIllustrationType aActive,
              const QString& aFundName, int aPayPerYear);
    TPaycheckIllustrationType ActivePaycheck() const;
    TContribSolverInput Input() const;

    QRadioButton* rbtnDepositDollar = nullptr;
    QRadioButton* rbtnDepositPercent = nullptr;
    QRadioButton* rbtnQuickMAC = nullptr;
    TCurrencyEdit* curTSADollar = nullptr;
    TPercentEdit* curTSAPercent = nullptr;
    TCurrencyEdit* curYTDTSA = nullptr;
    TSpinEdit* spnNumChecksRemaining = nullptr;
    TImageComboBox* icbPaycheckToModify = nullptr;
    QLabel* lblPaycheckToModify = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void ActionChanged();
    QList<QWidget*> FCaptioned;
    QList<QString> FCaptions;
};
