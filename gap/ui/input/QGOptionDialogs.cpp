/*
 * Builds four option popups and moves their settings between controls and value objects. Three of
 * them read their controls afresh in Values() and let the value object decide what is visible,
 * enabled or displayed; TfrmQGRaiseCheckNo instead holds its value object and writes edits into it
 * as they happen. A counter in each form marks changes made by code, so that filling the controls
 * is not taken for user input. User changes leave three of the forms as signals, while the raise
 * form is asked through DataChanged(). Escape goes to a connected listener where the form has a
 * signal for it, and otherwise closes the window.
 */
#include "gap/ui/input/QGOptionDialogs.h"

#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QCheckBox>
#include <QLabel>
#include <QMetaMethod>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The root layout of a drop-down: the whole window, small margins.
TLayoutControl* DropDownLayout(QWidget* aForm)
{
    auto* box = new QVBoxLayout(aForm);
    box->setContentsMargins(6, 6, 6, 6);
    // Ties the minimum size of the window to that of its content. This box is also the form's
    // layout(), so its size hint is what RequiredSize() returns when a form resizes itself.
    box->setSizeConstraint(QLayout::SetMinimumSize);
    auto* root = new TLayoutControl(aForm);
    root->setObjectName(u"lcMain"_s);
    box->addWidget(root);
    return root;
}

// Applies range, decimals and display format in one step and hands the edit back, so a creation
// call can be wrapped in it. The template keeps the concrete type, which lets percent and currency
// edits share it.
template <class TEdit>
TEdit* Ranged(TEdit* aEdit, double aMin, double aMax, int aDecimals, const QString& aFormat)
{
    aEdit->Properties().SetMinValue(aMin);
    aEdit->Properties().SetMaxValue(aMax);
    aEdit->Properties().SetDecimalPlaces(aDecimals);
    aEdit->Properties().SetDisplayFormat(aFormat);
    aEdit->setMinimumWidth(90);
    return aEdit;
}

QRadioButton* AddRadio(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption)
{
    auto* button = new QRadioButton(aCaption);
    button->setObjectName(aName);
    AddLayoutItem(aGroup, DefaultLayoutItemName(aName), QString(), button);
    return button;
}

// Acts on the layout item that holds the control when there is one, so the whole item goes and not
// just the control inside it. A control outside a layout item is switched directly.
void ShowItem(QWidget* aControl, bool aVisible)
{
    if (TLayoutItem* item = LayoutItemOf(aControl))
        item->setVisible(aVisible);
    else
        aControl->setVisible(aVisible);
}

void EnableItem(QWidget* aControl, bool aEnabled)
{
    if (TLayoutItem* item = LayoutItemOf(aControl))
        item->setEnabled(aEnabled);
    else
        aControl->setEnabled(aEnabled);
}

}   // namespace

// ------------------------------------------------------------ income need

TfrmQGIncomeNeedMethod::TfrmQGIncomeNeedMethod(QWidget* aOwner)
    : TQGDropDownForm(aOwner, u"frmQGIncomeNeedMethod"_s)
{
    setWindowTitle(u"Income Needed during Retirement"_s);
    TLayoutControl* root = DropDownLayout(this);
    rbtnPercent = AddRadio(root, u"rbtnPercent"_s, u"Percent of Income"_s);
    rbtnDollar = AddRadio(root, u"rbtnDollar"_s, u"Current Dollar Values"_s);
    // Gives NeedMethod() a definite answer before UpdateGroups() runs. The click handlers are
    // connected further down and react to clicked, which setChecked() does not emit.
    rbtnPercent->setChecked(true);
    lgPercent = AddLayoutGroup(root, u"lgPercent"_s, u"Percent of Income Needed at Retirement"_s);
    lgDollar = AddLayoutGroup(root, u"lgDollar"_s, u"Income Needed in Today's Dollars"_s);
    const auto percent = [this](const QString& aName, const QString& aCaption) {
        return Ranged(AddPercentEdit(lgPercent, aName, aCaption), 10, 500, 2, u",0.00%"_s);
    };
    const auto dollars = [this](const QString& aName, const QString& aCaption) {
        return Ranged(AddCurrencyEdit(lgDollar, aName, aCaption), 0, 999999, 0, u"$,0"_s);
    };
    curPercentFirst = percent(u"curPercentFirst"_s, u"First Retirement"_s);
    curPercentBoth = percent(u"curPercentBoth"_s, u"Both Retired"_s);
    curPercentSurvivor = percent(u"curPercentSurvivor"_s, u"Survivor"_s);
    curDollarFirst = dollars(u"curDollarFirst"_s, u"First Retirement"_s);
    curDollarBoth = dollars(u"curDollarBoth"_s, u"Both Retired"_s);
    curDollarSurvivor = dollars(u"curDollarSurvivor"_s, u"Survivor"_s);
    for (TCustomEdit* edit : std::initializer_list<TCustomEdit*>{curPercentFirst, curPercentBoth, curPercentSurvivor,
                                                                 curDollarFirst, curDollarBoth, curDollarSurvivor})
    {
        // Leaving a changed edit refreshes the summary and is a new need.
        OnEditorExit(edit, [this] {
            // Load() raises the counter while it fills the edits, so values put in by code are not
            // reported as a new need.
            if (FLoading)
                return;
            // The summary is announced only while the editors are shown; the need itself is
            // announced in either case, and after the summary.
            if (FShowIncomeNeedsEditors)
                emit DisplayTextChanged();
            emit NeedChanged();
        });
    }
    connect(rbtnPercent, &QRadioButton::clicked, this, &TfrmQGIncomeNeedMethod::MethodClicked);
    connect(rbtnDollar, &QRadioButton::clicked, this, &TfrmQGIncomeNeedMethod::MethodClicked);
    // Has to stay last: it goes through Values(), which reads both radio buttons and all six
    // edits.
    UpdateGroups();
}

// Fills every control under the FLoading guard, then brings the groups up to date once. Listeners
// get at most one DisplayTextChanged() from it and no NeedChanged() or NeedMethodChanged(), so
// loading does not trigger a save in a handler of those two.
void TfrmQGIncomeNeedMethod::Load(const TIncomeNeedValues& aValues)
{
    ++FLoading;
    (aValues.NeedMethod() == ritnmDollar ? rbtnDollar : rbtnPercent)->setChecked(true);
    curPercentFirst->SetValue(aValues.PercentFirst);
    curPercentBoth->SetValue(aValues.PercentBoth);
    curPercentSurvivor->SetValue(aValues.PercentSurvivor);
    curDollarFirst->SetValue(aValues.DollarFirst);
    curDollarBoth->SetValue(aValues.DollarBoth);
    curDollarSurvivor->SetValue(aValues.DollarSurvivor);
    --FLoading;
    UpdateGroups();
    if (FShowIncomeNeedsEditors)
        emit DisplayTextChanged();
}

// Reads both the percent and the dollar edits whichever method is chosen, so switching the method
// back and forth loses no entry.
TIncomeNeedValues TfrmQGIncomeNeedMethod::Values() const
{
    TIncomeNeedValues v;
    v.SetNeedMethod(NeedMethod());
    v.PercentFirst = curPercentFirst->Value();
    v.PercentBoth = curPercentBoth->Value();
    v.PercentSurvivor = curPercentSurvivor->Value();
    v.DollarFirst = curDollarFirst->Value();
    v.DollarBoth = curDollarBoth->Value();
    v.DollarSurvivor = curDollarSurvivor->Value();
    return v;
}

// Replaces the whole object, including the method, not just the group that is showing.
void TfrmQGIncomeNeedMethod::Save(TIncomeNeedValues& aValues) const
{
    aValues = Values();
}

TRetireIncomeTaxNeutralMethod TfrmQGIncomeNeedMethod::NeedMethod() const
{
    return rbtnDollar->isChecked() ? ritnmDollar : ritnmPercent;
}

// Switches the method without emitting anything, because setChecked() does not raise clicked.
// During a load the groups are left alone, as Load() updates them at its end.
void TfrmQGIncomeNeedMethod::SetNeedMethod(TRetireIncomeTaxNeutralMethod aValue)
{
    if (aValue == NeedMethod())
        return;
    (aValue == ritnmDollar ? rbtnDollar : rbtnPercent)->setChecked(true);
    if (FLoading == 0)
        UpdateGroups();
}

void TfrmQGIncomeNeedMethod::SetShowIncomeNeedsEditors(bool aValue)
{
    if (aValue == FShowIncomeNeedsEditors)
        return;
    FShowIncomeNeedsEditors = aValue;
    UpdateGroups();
}

// Shows at most one of the two groups; the value object picks it from the method and the editors
// flag. A visible window is resized to the new content at once, while a hidden one gets its size
// in DropDown().
void TfrmQGIncomeNeedMethod::UpdateGroups()
{
    const TIncomeNeedValues::TVisibleGroup group = Values().VisibleGroup(FShowIncomeNeedsEditors);
    lgPercent->setVisible(group == TIncomeNeedValues::vgPercent);
    lgDollar->setVisible(group == TIncomeNeedValues::vgDollar);
    if (isVisible())
        resize(RequiredSize());
}

void TfrmQGIncomeNeedMethod::MethodClicked()
{
    if (FLoading)
        return;
    // The groups are switched before the signals go out, so a listener finds the window already in
    // its new state.
    UpdateGroups();
    if (FShowIncomeNeedsEditors)
        emit DisplayTextChanged();
    emit NeedMethodChanged();
}

// With a listener on RequestClose() the closing is left to that listener, and the window stays
// open until it acts. Without one the window closes itself. The key counts as consumed either way.
bool TfrmQGIncomeNeedMethod::EscapePressed()
{
    if (isSignalConnected(QMetaMethod::fromSignal(&TfrmQGIncomeNeedMethod::RequestClose)))
        emit RequestClose();
    else
        close();
    return true;
}

// ------------------------------------------------- Social Security method

TfrmQGSSCalcMethod::TfrmQGSSCalcMethod(QWidget* aOwner) : TQGDropDownForm(aOwner, u"frmQGSSCalcMethod"_s)
{
    TLayoutControl* root = DropDownLayout(this);
    // Object names by method number. The loop uses the ssvm constants as indexes here and in
    // rbtnMethod, so both arrays rely on those constants running from 0 to 2 in this order.
    const char* names[] = {"rbtnCalculate", "rbtnManualRetirement", "rbtnManualToday"};
    for (int m = ssvmCalculate; m <= ssvmManualToday; ++m)
    {
        QString caption = SSValueMethodText(static_cast<TSocialSecurityValueMethod>(m));
        // The ampersand turns the first letter of the caption into its keyboard mnemonic; the
        // other two captions are used as they come.
        if (m == ssvmCalculate)
            caption = u"&"_s + caption;
        rbtnMethod[m] = AddRadio(root, QString::fromLatin1(names[m]), caption);
        connect(rbtnMethod[m], &QRadioButton::clicked, this, [this] {
            if (FUpdating)
                return;
            // The change of method is announced first, then the general change, and the enabling
            // follows once the listeners are done.
            emit ValueMethodChanged();
            emit DataChanged();
            UpdateEnabling();
        });
    }
    rbtnMethod[ssvmCalculate]->setChecked(true);
    // Offers 10 to 34 as plain numbers and 35 as the open upper end, 26 entries in all. The number
    // stored with an entry is what Values() reads back.
    std::vector<std::pair<QString, int>> years;
    for (int y = 10; y <= 34; ++y)
        years.emplace_back(QString::number(y), y);
    years.emplace_back(u"35 or more"_s, 35);
    icbIncomeYears = AddImageComboBox(root, u"icbIncomeYears"_s, u"Income years for Social Security"_s, years);
    chkSubjectToWEP = AddLayoutCheckBox(root, u"chkSubjectToWEP"_s, u"Subject to Windfall Elimination Provision"_s);
    // Both ends are open here: 20 stands for 20 or less and 30 for 30 or more, with 21 to 29
    // between them, 11 entries in all.
    std::vector<std::pair<QString, int>> wep{{u"20 or less"_s, 20}};
    for (int y = 21; y <= 29; ++y)
        wep.emplace_back(QString::number(y), y);
    wep.emplace_back(u"30 or more"_s, 30);
    icbSubstantialEarningYears = AddImageComboBox(
        root, u"icbSubstantialEarningYears"_s, u"Number of Years of Substantial Earnings at Retirement"_s, wep);
    spnCalculatedPercent =
        AddSpinEdit(root, u"spnCalculatedPercent"_s, u"Percent of Calculated Value"_s, 0, 200);
    spnCalculatedPercent->Properties().SetIncrement(5);
    chkIncludeSurvivorBene = AddLayoutCheckBox(root, u"chkIncludeSurvivorBene"_s, u"Include Survivor Benefits"_s);
    chkHasMaxRetireCOLA = AddLayoutCheckBox(root, u"chkHasMaxRetireCOLA"_s, u"Has Maximum Retirement COLA:"_s);
    curMaxRetireCOLA = Ranged(AddPercentEdit(root, u"curMaxRetireCOLA"_s, QString()), 0, 9.99, 1, u",0.0%"_s);
    chkUseMinimumRaise = AddLayoutCheckBox(root, u"chkUseMinimumRaise"_s,
                                           u"Use a Minimum Annual Raise when Calculating Historical Earnings"_s);
    curMinimumAnnualRaise =
        Ranged(AddPercentEdit(root, u"curMinimumAnnualRaise"_s, QString()), 0, 9.9, 1, u",0.0%"_s);
    // The check boxes, combo boxes and the spin edit report at every change through Changed(). The
    // two percent edits below report when they are left after a change, so a half typed rate is
    // not announced.
    for (QCheckBox* box : {chkSubjectToWEP, chkIncludeSurvivorBene, chkHasMaxRetireCOLA, chkUseMinimumRaise})
        connect(box, &QCheckBox::toggled, this, &TfrmQGSSCalcMethod::Changed);
    for (TImageComboBox* box : {icbIncomeYears, icbSubstantialEarningYears})
        connect(box, &TImageComboBox::EditValueChanged, this, &TfrmQGSSCalcMethod::Changed);
    connect(spnCalculatedPercent, &TCustomEdit::EditValueChanged, this, &TfrmQGSSCalcMethod::Changed);
    for (TCustomEdit* edit : std::initializer_list<TCustomEdit*>{curMaxRetireCOLA, curMinimumAnnualRaise})
        OnEditorExit(edit, [this] {
            if (FUpdating == 0)
                emit DataChanged();
        });
    // Puts the defaults of the value object into the controls and sets the first enabling. It
    // needs all controls to exist, since EndUpdate() ends in a full read of them.
    Load(TSSCalcMethodValues());
}

void TfrmQGSSCalcMethod::Load(const TSSCalcMethodValues& aValues)
{
    // The setters below fire the change signals connected in the constructor; the counter keeps
    // Changed() from announcing a half loaded state.
    BeginUpdate();
    rbtnMethod[aValues.ValueMethod()]->setChecked(true);
    icbIncomeYears->SetEditValue(aValues.IncomeYearsID());
    chkSubjectToWEP->setChecked(aValues.SubjectToWEP);
    icbSubstantialEarningYears->SetEditValue(aValues.SubstantialEarningYearsID());
    spnCalculatedPercent->SetValue(aValues.CalculatedPercent());
    chkIncludeSurvivorBene->setChecked(aValues.IncludeSurvivorBene);
    chkHasMaxRetireCOLA->setChecked(aValues.HasMaxRetireCOLA);
    curMaxRetireCOLA->SetValue(aValues.MaxRetireCOLA);
    chkUseMinimumRaise->setChecked(aValues.UseMinimumRaise);
    curMinimumAnnualRaise->SetValue(aValues.MinimumAnnualRaise);
    // Set before EndUpdate(), because the refresh there reads the spouse flag through Values(). If
    // the caller holds an update of its own, the refresh waits for the caller's last EndUpdate().
    FHasSpouse = aValues.HasSpouse;
    EndUpdate();
}

TSSCalcMethodValues TfrmQGSSCalcMethod::Values() const
{
    TSSCalcMethodValues v;
    for (int m = ssvmCalculate; m <= ssvmManualToday; ++m)
        if (rbtnMethod[m]->isChecked())
            v.SetValueMethodID(m);
    // A combo box without a selection counts as its top entry, here 35 and for the substantial
    // earning years 30.
    v.SetIncomeYearsID(icbIncomeYears->EditValue().isNull() ? 35 : icbIncomeYears->EditValue().toInt());
    v.SubjectToWEP = chkSubjectToWEP->isChecked();
    v.SetSubstantialEarningYearsID(
        icbSubstantialEarningYears->EditValue().isNull() ? 30 : icbSubstantialEarningYears->EditValue().toInt());
    v.SetCalculatedPercent(spnCalculatedPercent->Value());
    // No control shows the spouse flag, so it is carried in a field to survive the way from Load()
    // to Values().
    v.HasSpouse = FHasSpouse;
    v.IncludeSurvivorBene = chkIncludeSurvivorBene->isChecked();
    v.HasMaxRetireCOLA = chkHasMaxRetireCOLA->isChecked();
    v.MaxRetireCOLA = curMaxRetireCOLA->Value();
    v.UseMinimumRaise = chkUseMinimumRaise->isChecked();
    v.MinimumAnnualRaise = curMinimumAnnualRaise->Value();
    return v;
}

// Refreshes the controls at once, even inside an update, and emits no signal.
void TfrmQGSSCalcMethod::SetHasSpouse(bool aValue)
{
    FHasSpouse = aValue;
    UpdateEnabling();
}

void TfrmQGSSCalcMethod::EndUpdate()
{
    // A surplus EndUpdate() is ignored, so the counter cannot fall below zero. After two
    // BeginUpdate() calls the first EndUpdate() takes it from 2 to 1 and does nothing more; the
    // second reaches 0 and refreshes.
    if (FUpdating > 0 && --FUpdating == 0)
        UpdateEnabling();
}

void TfrmQGSSCalcMethod::Changed()
{
    if (FUpdating)
        return;
    emit DataChanged();
    UpdateEnabling();
}

// Derives the state of the dependent controls from what the controls hold now, so it can be called
// after any change. Three items are hidden or shown, five are merely enabled or disabled. Since
// hiding alters the height of the content, a visible window is fitted again at the end.
void TfrmQGSSCalcMethod::UpdateEnabling()
{
    const TSSCalcMethodEnabling e = Values().Enabling();
    ShowItem(chkIncludeSurvivorBene, e.IncludeSurvivorVisible);
    EnableItem(icbIncomeYears, e.IncomeYearsEnabled);
    EnableItem(chkSubjectToWEP, e.WEPEnabled);
    EnableItem(spnCalculatedPercent, e.CalculatedPercentEnabled);
    EnableItem(icbSubstantialEarningYears, e.SubstantialYearsEnabled);
    EnableItem(curMaxRetireCOLA, e.MaxRetireCOLAEnabled);
    ShowItem(chkUseMinimumRaise, e.UseMinimumRaiseVisible);
    ShowItem(curMinimumAnnualRaise, e.MinimumAnnualRaiseVisible);
    if (isVisible())
        resize(RequiredSize());
}

// Same arrangement as in the income need form, with CloseUp() as the signal that hands the closing
// to a listener.
bool TfrmQGSSCalcMethod::EscapePressed()
{
    if (isSignalConnected(QMetaMethod::fromSignal(&TfrmQGSSCalcMethod::CloseUp)))
        emit CloseUp();
    else
        close();
    return true;
}

// ------------------------------------------------------------ raise timing

TfrmQGRaiseCheckNo::TfrmQGRaiseCheckNo(QWidget* aOwner) : TQGDropDownForm(aOwner, u"frmQGRaiseCheckNo"_s)
{
    TLayoutControl* root = DropDownLayout(this);
    TLayoutGroup* group = AddLayoutGroup(root, u"lgRaise"_s, u"Raise Information"_s);
    std::vector<std::pair<QString, int>> months;
    // Month names come from the C locale, so they are English like the other captions whatever the
    // user's locale. The stored numbers run from 1 to 12.
    for (int m = 1; m <= 12; ++m)
        months.emplace_back(QLocale::c().standaloneMonthName(m), m);
    icbMonth = AddImageComboBox(group, u"icbMonth"_s, u"Month Raise Occurs"_s, months);
    spnCheckNo = AddSpinEdit(group, u"spnCheckNo"_s, u"Check # Raise Occurs On"_s, 1, 52);
    // The items are kept because ShowValues() swaps month and check number as whole items.
    liMonth = LayoutItemOf(icbMonth);
    liCheckNo = LayoutItemOf(spnCheckNo);
    // Edits go straight into FValues. The counter shuts out the changes ShowValues() makes itself,
    // and an empty selection leaves the last month in place.
    connect(icbMonth, &TImageComboBox::EditValueChanged, this, [this] {
        if (FShowing == 0 && !icbMonth->EditValue().isNull())
            FValues.SetMonth(icbMonth->EditValue().toInt());
    });
    connect(spnCheckNo, &TCustomEdit::EditValueChanged, this, [this] {
        // While the edit is empty the last check number stays; the value is a double in the edit
        // and a whole number in FValues.
        if (FShowing == 0 && spnCheckNo->HasValue())
            FValues.SetCheckNo(static_cast<int>(spnCheckNo->Value()));
    });
    ShowValues();
}

// The pay frequency decides in FValues which of the two items is shown and how high the check
// number may go, so the controls are refreshed as a whole.
void TfrmQGRaiseCheckNo::SetPayPerYear(int aValue)
{
    FValues.SetPayPerYear(aValue);
    ShowValues();
}

void TfrmQGRaiseCheckNo::SetRaiseCheckNo(int aValue)
{
    FValues.SetRaiseCheckNo(aValue);
    ShowValues();
}

// Copies FValues to the controls under the FShowing guard; without it the setters would write back
// into FValues through the change handlers. The month item and the check number item exclude each
// other.
void TfrmQGRaiseCheckNo::ShowValues()
{
    ++FShowing;
    liMonth->setVisible(FValues.ShowsMonth());
    liCheckNo->setVisible(!FValues.ShowsMonth());
    // The limit is set before the value, so that the check number meets the range of the current
    // pay frequency and not the previous one.
    spnCheckNo->Properties().SetMaxValue(FValues.MaxCheckNo());
    icbMonth->SetEditValue(FValues.Month());
    spnCheckNo->SetValue(FValues.CheckNo());
    --FShowing;
}

void TfrmQGRaiseCheckNo::showEvent(QShowEvent* aEvent)
{
    TQGDropDownForm::showEvent(aEvent);
    ShowValues();
    // Comes after the refresh, so that DataChanged() starts out clear and speaks for this opening
    // of the window.
    FValues.ClearDataChanged();
}

bool TfrmQGRaiseCheckNo::EscapePressed()
{
    // Cleared before close(), because Closed() is emitted from within it and a listener may ask
    // DataChanged() there.
    FValues.ClearDataChanged();
    close();
    return true;
}

bool TfrmQGRaiseCheckNo::FormKeyDown(int aKey, Qt::KeyboardModifiers aShift)
{
    // Enter is taken with any modifiers, unlike Escape, which the base class accepts only without
    // them. Keys not handled here, Escape included, go on to the base class.
    if ((aKey == Qt::Key_Return || aKey == Qt::Key_Enter) && isVisible())
    {
        // Enter keeps the entry being typed.
        if (spnCheckNo->ModifiedAfterEnter())
            spnCheckNo->ValidateEdit();
        close();
        return true;
    }
    return TQGDropDownForm::FormKeyDown(aKey, aShift);
}

// ----------------------------------------------------- employer contribution

TfrmQGERContrib::TfrmQGERContrib(QWidget* aOwner) : TQGDropDownForm(aOwner, u"frmQGERContrib"_s, false)
{
    // This form passes false for borderless, so it has a caption in which the title can be read.
    setWindowTitle(u"Employer Contribution"_s);
    TLayoutControl* root = DropDownLayout(this);
    curPercentContrib =
        Ranged(AddPercentEdit(root, u"curPercentContrib"_s, u"Employer % of Paycheck"_s), 0, 100, 4, u",0.0000%"_s);
    liPercentContrib = LayoutItemOf(curPercentContrib);
    lgMatch = AddLayoutGroup(root, u"lgMatch"_s, u"Employer Matching"_s);
    curMatchPercent =
        Ranged(AddPercentEdit(lgMatch, u"curMatchPercent"_s, u"Employer Percent Match"_s), 0, 400, 4, u",0.0000%"_s);
    curMaxMatchPercent = Ranged(AddPercentEdit(lgMatch, u"curMaxMatchPercent"_s, u"Maximum Percent Match"_s), 0, 100,
                                4, u",0.0000%"_s);
    lblContribText = new QLabel(this);
    lblContribText->setObjectName(u"lblContribText"_s);
    // With a fixed width and word wrap, a longer text makes the label taller. That is why a new
    // text is followed by RequestHeightChange().
    lblContribText->setWordWrap(true);
    lblContribText->setFixedWidth(225);
    AddLayoutItem(root, u"lliContribText"_s, QString(), lblContribText);
    for (TCustomEdit* edit : std::initializer_list<TCustomEdit*>{curPercentContrib, curMatchPercent, curMaxMatchPercent})
        OnEditorExit(edit, [this] {
            if (FLoading)
                return;
            // The label is brought up to date first, so RequestHeightChange() may reach listeners
            // before Changed() does.
            UpdateContribText();
            emit Changed();
        });
}

// The edits are filled under the guard, then the two groups are switched. The text comes last
// because it is built from Values(), which includes both show flags. Changed() is not emitted, but
// RequestHeightChange() is when the text differs.
void TfrmQGERContrib::Load(const TERContribValues& aValues)
{
    ++FLoading;
    curPercentContrib->SetValue(aValues.PercentEdit);
    curMatchPercent->SetValue(aValues.MatchEdit);
    curMaxMatchPercent->SetValue(aValues.MaxMatchEdit);
    --FLoading;
    SetShowPercent(aValues.ShowPercent);
    SetShowMatch(aValues.ShowMatch);
    UpdateContribText();
}

TERContribValues TfrmQGERContrib::Values() const
{
    TERContribValues v;
    v.ShowPercent = FShowPercent;
    v.ShowMatch = FShowMatch;
    v.PercentEdit = curPercentContrib->Value();
    v.MatchEdit = curMatchPercent->Value();
    v.MaxMatchEdit = curMaxMatchPercent->Value();
    return v;
}

// Takes over the three percentages and leaves the show flags of the target as they are, unlike the
// Save() of the income need form, which replaces everything.
void TfrmQGERContrib::Save(TERContribValues& aValues) const
{
    const TERContribValues v = Values();
    aValues.PercentEdit = v.PercentEdit;
    aValues.MatchEdit = v.MatchEdit;
    aValues.MaxMatchEdit = v.MaxMatchEdit;
}

// The flag is kept beside the item's visibility because Values() needs it while the window is
// hidden too. The text is not rebuilt here; Load() does that with UpdateContribText() after both
// flags are set.
void TfrmQGERContrib::SetShowPercent(bool aValue)
{
    FShowPercent = aValue;
    liPercentContrib->setVisible(aValue);
}

void TfrmQGERContrib::SetShowMatch(bool aValue)
{
    FShowMatch = aValue;
    lgMatch->setVisible(aValue);
}

void TfrmQGERContrib::UpdateContribText()
{
    const QString text = GetDisplayText(false);
    // An unchanged text ends here, so listeners are not asked to adjust the height for nothing.
    // The comparison ignores case.
    if (text.compare(lblContribText->text(), Qt::CaseInsensitive) == 0)
        return;
    lblContribText->setText(text);
    emit RequestHeightChange();
}

// Hands the closing to a listener of RequestClose() if there is one, as the income need form does.
bool TfrmQGERContrib::EscapePressed()
{
    if (isSignalConnected(QMetaMethod::fromSignal(&TfrmQGERContrib::RequestClose)))
        emit RequestClose();
    else
        close();
    return true;
}
