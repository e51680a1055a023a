/*
 * Runs the dialog that edits an employer's summer pay defaults. The form works on its own
 * TSummerPay in FValues: LoadControls copies it into the controls, and SaveControls writes it back
 * only when OK is clicked. UpdateControls keeps enabled states and the amount's range in step with
 * the active box and the subtraction method. FLoading marks the times when code, not the user,
 * changes controls, so that FDataChanged records only the user's edits.
 */
#include "paycalc/ui/SummerPay.h"

#include "paycalc/PaycheckItemsLogic.h"
#include "paycheck/Employer.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

TfrmSummerPay::TfrmSummerPay(QWidget* AOwner)
    : TPELXBaseForm(AOwner, u"frmSummerPay"_s), FValues(std::make_unique<TSummerPay>())
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetBorderStyle(bsDialog);
    setWindowTitle(u"Employer:Defaults for Summer Pay"_s);
    setProperty("HelpContext", HelpContext);
    ++FLoading;
    TLayoutControl* lctrlData = CreateDataLayout(this);
    chkSummerPay = AddLayoutCheckBox(lctrlData, u"chkSummerPay"_s, u"&Summer/Deferred Pay"_s);
    spnSPayNumOfChecks =
        AddSpinEdit(lctrlData, u"spnSPayNumOfChecks"_s, u"Number of Summer Pay Checks:"_s, 1, 9);
    spnSPayAfterCheckNu =
        AddSpinEdit(lctrlData, u"spnSPayAfterCheckNu"_s, u"Summer Pay Paid After Check #"_s, 1, 52);

    auto* lgWithhold = AddLayoutGroup(lctrlData, u"lgSPayWithholdings"_s, u"Summer Pay Withholdings"_s);
    chkSPayWithhold457 = AddLayoutCheckBox(lgWithhold, u"chkSPayWithhold457"_s, u"457"_s);
    chkSPayWithholdPension = AddLayoutCheckBox(lgWithhold, u"chkSPayWithholdPension"_s, u"Pre-Tax Retirement"_s);
    chkSPayWithholdTSA = AddLayoutCheckBox(lgWithhold, u"chkSPayWithholdTSA"_s, u"TSA"_s);
    chkSPayWithhold125 = AddLayoutCheckBox(lgWithhold, u"chkSPayWithhold125"_s, u"Section 125"_s);

    auto* lgCalc = AddLayoutGroup(lctrlData, u"lgSPayCalc"_s, u"Calculating Paycheck Withholdings"_s);
    chkSPayAfterAddPay =
        AddLayoutCheckBox(lgCalc, u"chkSPayAfterAddPay"_s, u"Additional Income Subject to Summer Pay"_s);
    curSPaySubtractAmount = AddCurrencyEdit(lgCalc, u"curSPaySubtractAmount"_s, u"Amount Subtracted from Paycheck"_s);
    chkSPayWithholdingMethod =
        AddComboBox(lgCalc, u"chkSPayWithholdingMethod"_s, u"Method of Subtracting Summer Pay"_s);
    // Items in the order of TSummerPaySubtractMethod.
    chkSPayWithholdingMethod->addItems({u"% of Paycheck"_s, u"Constant $"_s});

    auto* lgAfter = AddLayoutGroup(lctrlData, u"lgSPayAfter"_s, u"Summer Pay Calculated/Subtracted After"_s);
    // A row's position is its identity: row i becomes AfterBoxes[i] and is cast to
    // TSummerPayAfterItem, so the rows must follow that enum's order. A row out of place would
    // load and save another item's setting under its caption.
    const std::array<std::pair<const char16_t*, const char16_t*>, SummerPayAfterItemCount> afterBoxes{{
        {u"chkSPayAfterCafeteria", u"Section 125"},
        {u"chkSPayAfterFICA", u"FICA && Medicare"},
        {u"chkSPayAfterTSA", u"TSA"},
        {u"chkSPayAfterPension", u"Pre-Tax Retirement"},
        {u"chkSPayAfter457", u"457"},
        {u"chkSPayAfterFedStateTaxes", u"Federal && State Taxes"},
        {u"chkSPayAfterLocalTaxes", u"Local Taxes"},
        {u"chkSPayAfterAfterTax", u"After-Tax Deductions"},
    }};
    for (int i = 0; i < SummerPayAfterItemCount; ++i)
    {
        // "&&" is one ampersand in a check box's text.
        AfterBoxes[i] = AddLayoutCheckBox(lgAfter, QString::fromUtf16(afterBoxes[i].first),
                                          QString::fromUtf16(afterBoxes[i].second));
        AfterBoxes[i]->setProperty("Tag", SummerPayAfterOrder(static_cast<TSummerPayAfterItem>(i)));
    }

    // The footer comes before the connections below because they use btnOK and btnCancel.
    AddOKCancelFooter(this, qobject_cast<QBoxLayout*>(layout()), btnOK, btnCancel);
    // The controls are saved before the result is set, so code that sees mrOk finds the new values
    // in FValues. Cancel leaves FValues as it was.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        SaveControls();
        SetModalResult(mrOk);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });

    // The clicked signal comes from the user and not from setChecked, so these handlers need no
    // test for loading.
    for (QCheckBox* box : {chkSummerPay, chkSPayWithhold457, chkSPayWithholdPension, chkSPayWithholdTSA,
                           chkSPayWithhold125, chkSPayAfterAddPay})
        connect(box, &QCheckBox::clicked, this, [this] {
            UpdateControls();
            MarkChanged();
        });
    // Unlike clicked, currentIndexChanged also fires when code sets the index. Without the test,
    // LoadControls would reset the amount to 0 whenever the loaded method differs from the one
    // shown.
    connect(chkSPayWithholdingMethod, &QComboBox::currentIndexChanged, this, [this] {
        if (FLoading > 0)
            return;
        // A new method starts from nothing before its range applies.
        curSPaySubtractAmount->SetValue(0);
        UpdateControls();
        MarkChanged();
    });
    for (TSpinEdit* spin : {spnSPayNumOfChecks, spnSPayAfterCheckNu})
        connect(spin, &TCustomEdit::EditValueChanged, this, [this] { MarkChanged(); });
    connect(curSPaySubtractAmount, &TCustomEdit::EditValueChanged, this, [this] { MarkChanged(); });
    for (int i = 0; i < SummerPayAfterItemCount; ++i)
        connect(AfterBoxes[i], &QCheckBox::clicked, this, [this, i] {
            if (FLoading > 0)
                return;
            // The click has already changed box i, so the array holds the new state. The cascade
            // gets it with the clicked item and may alter other entries, and the whole array is
            // then written back to the boxes.
            TSummerPayAfterChecks checks{};
            for (int j = 0; j < SummerPayAfterItemCount; ++j)
                checks[j] = AfterBoxes[j]->isChecked();
            CascadeSummerPayAfter(checks, static_cast<TSummerPayAfterItem>(i));
            ++FLoading;
            for (int j = 0; j < SummerPayAfterItemCount; ++j)
                AfterBoxes[j]->setChecked(checks[j]);
            --FLoading;
            MarkChanged();
            // Comes after the boxes have their final ticks, and sets again which of them are
            // enabled.
            UpdateControls();
        });
    // The window takes the size its layout asks for, and the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    --FLoading;
    LoadControls();
}

// Defined here, where TSummerPay is a complete type, because the unique_ptr needs that to delete
// FValues.
TfrmSummerPay::~TfrmSummerPay() = default;

// The dialog edits its own object, so aValues is never written to. Loading at once drops any
// unsaved edits and clears FDataChanged.
void TfrmSummerPay::SetValues(const TSummerPay& aValues)
{
    FValues->Assign(aValues);
    LoadControls();
}

// This only locks the box against the user. Its tick is set by the next LoadControls, which runs
// at the latest when the form is shown, and OK then stores the summer pay as active.
void TfrmSummerPay::SetAlwaysActive(bool aValue)
{
    FAlwaysActive = aValue;
    chkSummerPay->setEnabled(!aValue);
}

// Reloading on show means that edits abandoned with Cancel do not reappear when the same form is
// opened again.
void TfrmSummerPay::showEvent(QShowEvent* aEvent)
{
    TPELXBaseForm::showEvent(aEvent);
    LoadControls();
}

void TfrmSummerPay::MarkChanged()
{
    if (FLoading == 0)
        FDataChanged = true;
}

// FLoading stays raised through UpdateControls as well, since that may correct the amount and so
// raise a change event. FDataChanged is cleared last, so a freshly loaded form counts as
// unchanged.
void TfrmSummerPay::LoadControls()
{
    ++FLoading;
    const TSummerPay& v = *FValues;
    chkSummerPay->setChecked(FAlwaysActive || v.Active());
    spnSPayNumOfChecks->SetValue(v.NumberOfChecks());
    spnSPayAfterCheckNu->SetValue(v.AfterCheckNo());
    chkSPayWithholdingMethod->setCurrentIndex(static_cast<int>(v.Method()));
    curSPaySubtractAmount->SetValue(v.SubtractValue());
    chkSPayAfterAddPay->setChecked(v.AddIncomeSubToSummerPay());
    chkSPayWithhold125->setChecked(v.Withhold125());
    chkSPayWithholdTSA->setChecked(v.WithholdTSA());
    chkSPayWithholdPension->setChecked(v.WithholdPension());
    chkSPayWithhold457->setChecked(v.Withhold457());
    const TSummerPayAfterChecks checks = SummerPayAfterChecks(v);
    for (int i = 0; i < SummerPayAfterItemCount; ++i)
        AfterBoxes[i]->setChecked(checks[i]);
    UpdateControls();
    --FLoading;
    FDataChanged = false;
}

// Needs the active box and the method to be set already, as everything here follows from those
// two.
void TfrmSummerPay::UpdateControls()
{
    const bool active = chkSummerPay->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{spnSPayNumOfChecks, spnSPayAfterCheckNu, chkSPayWithhold457,
                                                      chkSPayWithholdPension, chkSPayWithholdTSA, chkSPayWithhold125,
                                                      chkSPayAfterAddPay, curSPaySubtractAmount,
                                                      chkSPayWithholdingMethod})
        w->setEnabled(active);
    for (QCheckBox* box : AfterBoxes)
        box->setEnabled(active);
    // A combo box with nothing selected has index -1, which is taken as 0, the "% of Paycheck"
    // method.
    const auto method = static_cast<TSummerPaySubtractMethod>(std::max(0, chkSPayWithholdingMethod->currentIndex()));
    const TSummerPayAmountRange range = SummerPayAmountRange(method);
    auto& props = curSPaySubtractAmount->Properties();
    props.SetDecimalPlaces(range.Decimals);
    props.SetDisplayFormat(range.DisplayFormat);
    props.SetMinValue(range.Min);
    props.SetMaxValue(range.Max);
    // An amount outside the method's range is pulled to what ClampSummerPayAmount returns. The
    // editor is written only when the value differs, which avoids a needless change event. After a
    // change of method the amount tested here is 0.
    const double amount = curSPaySubtractAmount->Value();
    const double clamped = ClampSummerPayAmount(amount, method);
    if (clamped != amount)
        curSPaySubtractAmount->SetValue(clamped);
    // Must follow the loop above, which enables all the boxes alike; this one depends on the
    // method too.
    AfterBoxes[spaAfterTax]->setEnabled(SummerPayAfterTaxEnabled(active, method));
}

// Disabled controls are saved as well, so switching summer pay off keeps the other choices for
// later.
void TfrmSummerPay::SaveControls()
{
    TSummerPay& v = *FValues;
    v.SetActive(chkSummerPay->isChecked());
    v.SetNumberOfChecks(static_cast<int>(spnSPayNumOfChecks->Value()));
    v.SetAfterCheckNo(static_cast<int>(spnSPayAfterCheckNu->Value()));
    v.SetMethod(static_cast<TSummerPaySubtractMethod>(std::max(0, chkSPayWithholdingMethod->currentIndex())));
    v.SetSubtractValue(curSPaySubtractAmount->Value());
    v.SetAddIncomeSubToSummerPay(chkSPayAfterAddPay->isChecked());
    v.SetWithhold125(chkSPayWithhold125->isChecked());
    v.SetWithholdTSA(chkSPayWithholdTSA->isChecked());
    v.SetWithholdPension(chkSPayWithholdPension->isChecked());
    v.SetWithhold457(chkSPayWithhold457->isChecked());
    // Collected into one array first, so the items are handed over together in the same order
    // LoadControls reads them.
    TSummerPayAfterChecks checks{};
    for (int i = 0; i < SummerPayAfterItemCount; ++i)
        checks[i] = AfterBoxes[i]->isChecked();
    SetSummerPayAfterChecks(v, checks);
}
