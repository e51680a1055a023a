/*
 * Offers three ways to set a contribution and hands the choice back as a TContribSolverInput,
 * without calculating anything. The constructor builds the controls but leaves the captions that
 * name the fund blank; Init fills them in, along with the paychecks on offer and the deposit
 * limit, so it has to run before the dialog is shown. Switching between the actions only enables
 * the fields that belong to the chosen one. After mrOk the caller reads Input and ActivePaycheck.
 */
#include "paycalc/ui/PaycheckSolveIt.h"

#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "shell/forms/FormHelpers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TfrmPaycheckContribSolver::TfrmPaycheckContribSolver(QWidget* AOwner)
    : TPELXBaseForm(AOwner, u"frmPaycheckContribSolver"_s)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetBorderStyle(bsDialog);
    setWindowTitle(u"Contribution Solver"_s);
    setProperty("HelpContext", HelpContext);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(u"Action to Take"_s, this);
    auto* form = new QFormLayout(group);
    // The three radio buttons share this group box as parent, which is enough for Qt to keep them
    // exclusive.
    rbtnDepositDollar = new QRadioButton(group);
    rbtnDepositDollar->setObjectName(u"rbtnDepositDollar"_s);
    curTSADollar = new TCurrencyEdit(group);
    curTSADollar->setObjectName(u"curTSADollar"_s);
    curTSADollar->Properties().SetMinValue(0);
    form->addRow(rbtnDepositDollar, curTSADollar);
    rbtnDepositPercent = new QRadioButton(group);
    rbtnDepositPercent->setObjectName(u"rbtnDepositPercent"_s);
    curTSAPercent = new TPercentEdit(group);
    curTSAPercent->setObjectName(u"curTSAPercent"_s);
    // The percent is held on a scale of 0 to 100, not as a fraction of 1.
    curTSAPercent->Properties().SetMinValue(0);
    curTSAPercent->Properties().SetMaxValue(100);
    curTSAPercent->Properties().SetDecimalPlaces(4);
    curTSAPercent->Properties().SetDisplayFormat(u",0.0000%;-,0.0000%"_s);
    form->addRow(rbtnDepositPercent, curTSAPercent);
    rbtnQuickMAC = new QRadioButton(group);
    rbtnQuickMAC->setObjectName(u"rbtnQuickMAC"_s);
    rbtnQuickMAC->setChecked(true);
    form->addRow(rbtnQuickMAC);
    auto* ytdLabel = new QLabel(group);
    curYTDTSA = new TCurrencyEdit(group);
    curYTDTSA->setObjectName(u"curYTDTSA"_s);
    curYTDTSA->Properties().SetMinValue(0);
    form->addRow(ytdLabel, curYTDTSA);
    auto* remainingLabel = new QLabel(group);
    spnNumChecksRemaining = new TSpinEdit(group);
    spnNumChecksRemaining->setObjectName(u"spnNumChecksRemaining"_s);
    form->addRow(remainingLabel, spnNumChecksRemaining);
    rbtnDepositDollar->setMinimumWidth(260);
    rbtnDepositPercent->setMinimumWidth(260);
    layout->addWidget(group);
    // The two lists are paired by position, and Init walks them together: a caption added to one
    // needs its partner at the same place in the other.
    FCaptioned = {rbtnDepositDollar, rbtnDepositPercent, rbtnQuickMAC, ytdLabel, remainingLabel};
    FCaptions = {u"Deposit a Specific &Dollar Amount to the %TSA%:"_s, u"Deposit a &Percent of Gross Pay to the %TSA%:"_s,
                 u"&Quick %TSA% Maximum"_s, u"Year-to-Date %TSA% Deposit(s):"_s,
                 u"Number of %TSA% Deposits Remaining this Year:"_s};

    auto* modify = new QFormLayout;
    icbPaycheckToModify = new TImageComboBox(this);
    icbPaycheckToModify->setObjectName(u"icbPaycheckToModify"_s);
    lblPaycheckToModify = new QLabel(u"N/A"_s, this);
    lblPaycheckToModify->setObjectName(u"lblPaycheckToModify"_s);
    QFont bold = lblPaycheckToModify->font();
    bold.setBold(true);
    lblPaycheckToModify->setFont(bold);
    auto* row = new QHBoxLayout;
    row->addWidget(icbPaycheckToModify);
    row->addWidget(lblPaycheckToModify);
    modify->addRow(u"Paycheck to Modify:"_s, row);
    layout->addLayout(modify);
    AddOKCancelFooter(this, layout, btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    // A switch toggles two buttons and so runs ActionChanged twice. That does no harm, as it works
    // everything out afresh from the buttons.
    for (QRadioButton* b : {rbtnDepositDollar, rbtnDepositPercent, rbtnQuickMAC})
        connect(b, &QRadioButton::toggled, this, [this] { ActionChanged(); });
    // The window keeps to its size hint, so it adapts when Init changes the captions or swaps the
    // list for the label.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The default button was checked before the signals were connected, so the fields need this
    // first call.
    ActionChanged();
}

void TfrmPaycheckContribSolver::Init(const QList<TPaycheckIllustrationType>& aAllowed,
                                     TPaycheckIllustrationType aActive, const QString& aFundName, int aPayPerYear)
{
    icbPaycheckToModify->ClearItems();
    for (TPaycheckIllustrationType t : aAllowed)
    {
        icbPaycheckToModify->AddItem(PaycheckScenarioName(t), int(t));
        // Each pass overwrites the label, which ends with the last name. That suffices, because it
        // is shown only when there is at most one.
        lblPaycheckToModify->setText(PaycheckScenarioName(t));
    }
    icbPaycheckToModify->SetEditValue(int(aActive));
    // With a single paycheck the list is hidden but still filled, as ActivePaycheck reads its
    // value from there.
    icbPaycheckToModify->setVisible(aAllowed.size() > 1);
    lblPaycheckToModify->setVisible(aAllowed.size() <= 1);
    for (int i = 0; i < FCaptioned.size(); ++i)
    {
        // Replaces in a copy, so the template keeps its placeholder and Init can run again with
        // another fund name.
        const QString text = QString(FCaptions[i]).replace(u"%TSA%"_s, aFundName);
        if (auto* b = qobject_cast<QRadioButton*>(FCaptioned[i]))
            b->setText(text);
        else if (auto* l = qobject_cast<QLabel*>(FCaptioned[i]))
            l->setText(text);
    }
    // At least 1, so the upper limit never falls below the lower one: 26 gives 1 to 26 starting at
    // 26, and 0 gives just 1.
    const int checks = std::max(1, aPayPerYear);
    spnNumChecksRemaining->Properties().SetMinValue(1);
    spnNumChecksRemaining->Properties().SetMaxValue(checks);
    spnNumChecksRemaining->SetValue(checks);
}

// Fields that are switched off keep their values, so going back to an action brings its entry
// back.
void TfrmPaycheckContribSolver::ActionChanged()
{
    curTSAPercent->setEnabled(rbtnDepositPercent->isChecked());
    curTSADollar->setEnabled(rbtnDepositDollar->isChecked());
    curYTDTSA->setEnabled(rbtnQuickMAC->isChecked());
    spnNumChecksRemaining->setEnabled(rbtnQuickMAC->isChecked());
}

// Falls back to pitCurrent when the list has no chosen value.
TPaycheckIllustrationType TfrmPaycheckContribSolver::ActivePaycheck() const
{
    const QVariant v = icbPaycheckToModify->EditValue();
    return v.isValid() && !v.isNull() ? static_cast<TPaycheckIllustrationType>(v.toInt()) : pitCurrent;
}

TContribSolverInput TfrmPaycheckContribSolver::Input() const
{
    TContribSolverInput in;
    // Quick maximum is also the answer when neither of the other buttons is checked.
    in.Action = rbtnDepositPercent->isChecked()  ? siaPercentOfGross
                : rbtnDepositDollar->isChecked() ? siaSpecificDollar
                                                 : siaQuickMAC;
    // All the amounts are copied whatever the action, so the receiver has to go by Action to know
    // which of them count.
    in.Percent = curTSAPercent->EditValue().toDouble();
    in.Dollars = curTSADollar->Value();
    in.YTDDeposits = curYTDTSA->Value();
    in.RemainingDeposits = static_cast<int>(spnNumChecksRemaining->Value());
    return in;
}
