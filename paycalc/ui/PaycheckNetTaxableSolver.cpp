/*
 * Turns the state of the controls into a query for TNetTaxableSolver and shows the income range or
 * the error it returns. Choices cascade: federal or state decides the tax years, the year decides
 * the statuses, and each handler ends in UpdateAndSolve, so the result follows every handled edit
 * without a button to start it. While code fills the controls, FLoading keeps the handlers quiet.
 * It is a counter and not a flag because the fill methods nest, and an inner one must not wake the
 * handlers early.
 */
#include "paycalc/ui/PaycheckNetTaxableSolver.h"

#include "core/types/SysUtils.h"
#include "paycalc/NetTaxableSolver.h"
#include "paycheck/Paycheck.h"
#include "paycheck/TaxTables.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// Works on the layout item that holds the control and does nothing when there is none.
void ShowItem(QWidget* aControl, bool aVisible)
{
    if (TLayoutItem* item = LayoutItemOf(aControl))
        item->setVisible(aVisible);
}

// Falls back to the control itself when it has no layout item.
void EnableItem(QWidget* aControl, bool aEnabled)
{
    if (TLayoutItem* item = LayoutItemOf(aControl))
        item->setEnabled(aEnabled);
    else
        aControl->setEnabled(aEnabled);
}

int SpinValue(const TSpinEdit* aSpin)
{
    return static_cast<int>(aSpin->Value());
}

}   // namespace

TfrmPaycheckNetTaxableSolver::TfrmPaycheckNetTaxableSolver(QWidget* AOwner)
    : TPELXBaseForm(AOwner, u"frmPaycheckNetTaxableSolver"_s), FSolver(std::make_unique<TNetTaxableSolver>())
{
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetBorderStyle(bsToolWindow);
    setWindowTitle(u"Net-Taxable Solver"_s);
    // Stays raised until the constructor ends, so setting up the controls cannot start a solve
    // before Init has supplied a paycheck.
    ++FLoading;
    TLayoutControl* lctrlData = CreateDataLayout(this);
    rbtnFederal = new QRadioButton(u"&Federal Withholding Taxes"_s);
    rbtnFederal->setObjectName(u"rbtnFederal"_s);
    rbtnFederal->setChecked(true);
    AddLayoutItem(lctrlData, u"lliFederal"_s, QString(), rbtnFederal);
    rbtnState = new QRadioButton(u"N/A"_s);
    rbtnState->setObjectName(u"rbtnState"_s);
    AddLayoutItem(lctrlData, u"lliState"_s, QString(), rbtnState);
    // The two sit in layout items of their own: a group keeps one chosen.
    auto* tables = new QButtonGroup(this);
    tables->addButton(rbtnFederal);
    tables->addButton(rbtnState);
    // The state choice stays off until Init finds that the solver has one to offer.
    EnableItem(rbtnState, false);

    icbTaxYear = AddImageComboBox(lctrlData, u"icbTaxYear"_s, u"Tax Year"_s);
    chkStateTaxesAreRounded =
        AddLayoutCheckBox(lctrlData, u"chkStateTaxesAreRounded"_s, u"State Withholding Taxes are Rounded"_s);
    icbStatus = AddImageComboBox(lctrlData, u"icbStatus"_s, u"Status"_s);
    spnAllow = AddSpinEdit(lctrlData, u"spnAllow"_s, u"Allowances"_s, -10, 99);
    spnAddAllow = AddSpinEdit(lctrlData, u"spnAddAllow"_s, u"Additional Allowances"_s, -10, 99);
    spnPayPerYear = AddSpinEdit(lctrlData, u"spnPayPerYear"_s, u"Pay Per Year"_s, 1, 52);
    curWithholdingTax = AddCurrencyEdit(lctrlData, u"curWithholdingTax"_s, u"Withholding Taxes"_s);
    curWithholdingTax->Properties().SetMinValue(0);
    curWithholdingTax->Properties().SetMaxValue(99999.99);
    curWithholdingTax->SetValue(0);

    auto* lgRange = AddLayoutGroup(lctrlData, u"lgRange"_s, u"Taxable Income Range"_s);
    lblLoValue = new QLabel(u"N/A"_s);
    lblLoValue->setObjectName(u"lblLoValue"_s);
    AddLayoutItem(lgRange, u"lliLoValue"_s, u"Low Value"_s, lblLoValue);
    lblHiValue = new QLabel(u"N/A"_s);
    lblHiValue->setObjectName(u"lblHiValue"_s);
    AddLayoutItem(lgRange, u"lliHiValue"_s, u"High Value"_s, lblHiValue);

    lgError = AddLayoutGroup(lctrlData, u"lgError"_s, QString());
    lblErrorMsg = new QLabel;
    lblErrorMsg->setObjectName(u"lblErrorMsg"_s);
    lblErrorMsg->setWordWrap(true);
    lblErrorMsg->setStyleSheet(u"color: #B00000;"_s);
    AddLayoutItem(lgError, u"lliErrorMsg"_s, u"<b>Error:</b>"_s, lblErrorMsg);
    lgError->setVisible(false);

    AddOKCancelFooter(this, qobject_cast<QBoxLayout*>(layout()), btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });

    // Wraps a member function so that FLoading is tested when the signal arrives, not when it is
    // connected.
    auto guarded = [this](auto aHandler) {
        return [this, aHandler] {
            if (FLoading == 0)
                (this->*aHandler)();
        };
    };
    connect(icbStatus, &TImageComboBox::EditValueChanged, this, guarded(&TfrmPaycheckNetTaxableSolver::UpdateAndSolve));
    connect(chkStateTaxesAreRounded, &QCheckBox::toggled, this,
            guarded(&TfrmPaycheckNetTaxableSolver::UpdateAndSolve));
    connect(icbTaxYear, &TImageComboBox::EditValueChanged, this, [this] {
        if (FLoading > 0)
            return;
        // The statuses come first, because the solve reads the chosen status from the list that is
        // refilled here.
        FillStatuses();
        UpdateAndSolve();
    });
    for (QRadioButton* radio : {rbtnFederal, rbtnState})
        connect(radio, &QRadioButton::clicked, this, [this] {
            if (FLoading > 0)
                return;
            // The solver has to switch first: the two fills that follow ask it for the years and
            // the loaded status.
            FSolver->SetUseState(rbtnState->isChecked());
            FillTaxYears();
            // Runs after the lists are refilled, so the solver's loaded status replaces the one
            // FillStatuses kept from the previous choice.
            LoadStatusControls();
            UpdateAndSolve();
        });
    for (TCustomEdit* edit : std::initializer_list<TCustomEdit*>{curWithholdingTax, spnAllow, spnAddAllow, spnPayPerYear})
        connect(edit, &TCustomEdit::EditValueChanged, this, guarded(&TfrmPaycheckNetTaxableSolver::UpdateAndSolve));
    --FLoading;
}

TfrmPaycheckNetTaxableSolver::~TfrmPaycheckNetTaxableSolver() = default;

void TfrmPaycheckNetTaxableSolver::Init(const TPaycheck& aPaycheck)
{
    FSolver->Init(aPaycheck);
    // Without the guard, setting the pay periods and allowances would each solve with the controls
    // half filled. The one solve comes at the end.
    ++FLoading;
    spnPayPerYear->SetValue(FSolver->Paycheck().PayPerYear());
    // Agrees with rbtnFederal, which the constructor checks.
    FSolver->SetUseState(false);
    LoadStatusControls();
    if (FSolver->StateAvailable())
    {
        EnableItem(rbtnState, true);
        rbtnState->setText(FSolver->StateCaption());
    }
    --FLoading;
    FillTaxYears();
    UpdateAndSolve();
}

void TfrmPaycheckNetTaxableSolver::LoadStatusControls()
{
    ++FLoading;
    const TNetTaxableStatus s = FSolver->LoadedStatus();
    icbStatus->SetEditValue(s.Status);
    spnAllow->SetValue(s.Allow);
    spnAddAllow->SetValue(s.AddAllow);
    --FLoading;
}

// Without a table the list stays empty, ChosenYear then gives null and Solve passes 0 as the year.
void TfrmPaycheckNetTaxableSolver::FillTaxYears()
{
    ++FLoading;
    icbTaxYear->ClearItems();
    if (FSolver->Table())
    {
        for (const TTaxYear* year : FSolver->Years())
            icbTaxYear->AddItem(year->Description(), year->TaxYearID());
        icbTaxYear->SetEditValue(FSolver->DefaultYearID());
        FillStatuses();
    }
    --FLoading;
}

void TfrmPaycheckNetTaxableSolver::FillStatuses()
{
    ++FLoading;
    // The status chosen so far, else the paycheck's, stays chosen when the
    // year lists it; otherwise the first.
    QVariant kept = icbStatus->EditValue();
    if (!kept.isValid() || kept.isNull())
        kept = FSolver->LoadedStatus().Status;
    // Cleared only after the old choice has been read, since that choice is set again below.
    icbStatus->ClearItems();
    const TTaxYear* year = ChosenYear();
    // For a year that shows no status the list stays empty, and Solve passes an empty status text.
    if (TNetTaxableSolver::ShowStatus(year))
    {
        const TTaxStatuses& statuses = year->Statuses();
        for (int i = 0; i < statuses.Count(); ++i)
            if (statuses[i]->Visible)
                icbStatus->AddItem(statuses[i]->StatusName, statuses[i]->StatusAbbr);
        icbStatus->SetEditValue(kept);
        // An empty value here means the kept status is not in the new list. With S and M listed
        // and H kept, the first of the two is chosen.
        if ((!icbStatus->EditValue().isValid() || icbStatus->EditValue().isNull()) && icbStatus->ItemCount() > 0)
            icbStatus->setCurrentIndex(0);
    }
    --FLoading;
}

// Gives null when no year is chosen, so callers have to allow for that.
TTaxYear* TfrmPaycheckNetTaxableSolver::ChosenYear() const
{
    const QVariant id = icbTaxYear->EditValue();
    return id.isValid() && !id.isNull() ? FSolver->Year(id.toInt()) : nullptr;
}

void TfrmPaycheckNetTaxableSolver::UpdateAndSolve()
{
    const TTaxYear* year = ChosenYear();
    // Hiding a control does not clear it: Solve still reads and passes the values of hidden ones.
    ShowItem(icbStatus, TNetTaxableSolver::ShowStatus(year));
    ShowItem(spnAllow, TNetTaxableSolver::ShowAllow(year));
    ShowItem(spnAddAllow, TNetTaxableSolver::ShowAddAllow(year));
    chkStateTaxesAreRounded->setEnabled(FSolver->IsState());
    // Rounding changes only how the wanted amount is entered and shown, 125 as $125 instead of
    // $125.00. The flag itself is not handed to the solver.
    const bool rounded = chkStateTaxesAreRounded->isChecked();
    curWithholdingTax->Properties().SetDecimalPlaces(rounded ? 0 : 2);
    curWithholdingTax->Properties().SetDisplayFormat(rounded ? u"$,0"_s : u"$,0.00"_s);
    Solve();
}

// Both bounds go back to N/A first, so a failed solve cannot leave the previous range on show.
void TfrmPaycheckNetTaxableSolver::Solve()
{
    lblLoValue->setText(u"N/A"_s);
    lblHiValue->setText(u"N/A"_s);
    const TTaxYear* year = ChosenYear();
    TNetTaxableStatus status;
    status.Status = icbStatus->EditValue().toString();
    status.Allow = SpinValue(spnAllow);
    status.AddAllow = SpinValue(spnAddAllow);
    // Apply has to come before Solve, which receives only the wanted amount and takes the rest
    // from what was applied.
    FSolver->Apply(status, SpinValue(spnPayPerYear), year ? year->TaxYearID() : 0);
    const TNetTaxableRange r = FSolver->Solve(Currency(curWithholdingTax->Value()));
    if (r.Solved())
    {
        lblLoValue->setText(FormatCurrencyText(r.Lo.ToDouble(), 2));
        lblHiValue->setText(FormatCurrencyText(r.Hi.ToDouble(), 2));
    }
    // Set after every solve, so a success also clears and hides an earlier error.
    lblErrorMsg->setText(r.Error);
    lgError->setVisible(!r.Error.isEmpty());
}
