/*
 * Keeps the side fund editors, the record FInput and the client's pension row in step, and
 * exchanges the same values with the retirement calculation. A change by the user goes through
 * EditorChanged, which reads the editors, stores the row and only then takes the values into
 * FInput and announces them. Values from outside go the other way: LoadData reads the row,
 * AssignToEditors the case, and both end in ShowInput. FLoading counts the fills in progress;
 * above zero, editor signals are not taken for user input. AssignFromEditors hands over FInput,
 * the last values loaded or stored, not the raw editor contents.
 */
#include "gap/ui/input/QGSideFund.h"

#include "core/Tracing.h"
#include "core/types/Exception.h"
#include "database/modules/GapAnalysisDM.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/rules/RetireCalcSettings.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"
#include "shell/forms/SettingsBinder.h"
#include "shell/forms/ShellMessages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The program's short name in the description.
const QString ProgramShortName = u"PELX"_s;

// A radio item of the excess-income choice, indented under its heading.
QRadioButton* AddExcessRadio(QWidget* aBox, const QString& aName, const QString& aCaption)
{
    // aBox must already have its layout, as the pointer is used unchecked; the items stand in the
    // order of the calls.
    auto* button = new QRadioButton(aCaption, aBox);
    button->setObjectName(aName);
    aBox->layout()->addWidget(button);
    return button;
}

}   // namespace

TframeQGSideFund::TframeQGSideFund(QWidget* aOwner, TdmFedPenData& aData, TRetireCalcs& aRetireCalcs)
    : QWidget(aOwner), FBinder(std::make_unique<TSettingsBinder>()), FdmData(aData), FRetireCalcs(aRetireCalcs)
{
    setObjectName(u"frameQGSideFund"_s);
    // ShowInput and EditorChanged reach the bindings through FormBinder(this), so the frame's own
    // binder has to be registered on it.
    SetFormBinder(this, FBinder.get());
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    FLayout = new TLayoutControl(this);
    FLayout->setObjectName(u"lcSideFund"_s);
    box->addWidget(FLayout);
    box->addStretch(1);

    TLayoutGroup* group = AddLayoutGroup(FLayout, u"lgSideFund"_s, u"Side Fund / Additional Savings"_s);
    QFont header = group->CaptionLabel()->font();
    header.setBold(true);
    header.setPointSizeF(header.pointSizeF() * 1.1);
    group->CaptionLabel()->setFont(header);
    // A paragraph the eye can follow, however wide the tab: at the left,
    // no wider than 620 pixels.
    auto* descrip = new QWidget;
    auto* descripRow = new QHBoxLayout(descrip);
    descripRow->setContentsMargins(0, 0, 0, 0);
    lliDescrip = new QLabel(descrip);
    lliDescrip->setObjectName(u"lliDescrip"_s);
    lliDescrip->setWordWrap(true);
    lliDescrip->setMinimumWidth(300);
    lliDescrip->setMaximumWidth(620);
    descripRow->addWidget(lliDescrip, 1);
    descripRow->addStretch(0);
    AddLayoutItem(group, u"lliDescripItem"_s, QString(), descrip);
    // The bindings are given the address of FInput, so new values have to be assigned into that
    // one object.
    dbcurSideFundPreRetireInt = AddBoundPercentEdit(group, u"dbcurSideFundPreRetireInt"_s, &FInput, u"PreRetireROR"_s);
    dbcurSideFundRetireInt = AddBoundPercentEdit(group, u"dbcurSideFundRetireInt"_s, &FInput, u"RetireROR"_s);
    dbchkSavingsRaises = AddBoundCheckBox(group, u"dbchkSavingsRaises"_s, &FInput, u"IncMonthlySavings"_s);
    for (TPercentEdit* edit : {dbcurSideFundPreRetireInt, dbcurSideFundRetireInt})
    {
        // A rate outside 0 to 12 is refused with the editor's message, not
        // quietly cut to the bound.
        edit->Properties().SetValidationOptions({evoRaiseException});
        edit->setMaximumWidth(120);
        KeepBesideCaption(edit);
    }

    TLayoutGroup* excess = AddLayoutGroup(FLayout, u"lgExcessIncome"_s, u"Handling Excess Income"_s);
    QFont bold = excess->CaptionLabel()->font();
    bold.setBold(true);
    excess->CaptionLabel()->setFont(bold);
    auto* radios = new QWidget;
    radios->setObjectName(u"lgExcessIncomeItems"_s);
    auto* radiosLayout = new QVBoxLayout(radios);
    radiosLayout->setContentsMargins(20, 0, 0, 0);
    AddLayoutItem(excess, u"lliExcessIncomeItems"_s, QString(), radios);
    lrbExcessIncomeDeposit = AddExcessRadio(radios, u"lrbExcessIncomeDeposit"_s, u"Deposit into Side Fund"_s);
    lrbExcessIncomeCalendarYear = AddExcessRadio(radios, u"lrbExcessIncomeCalendarYear"_s,
                                                 u"Deposit into Side Fund Until the End of the Year (then Ignore)"_s);
    lrbExcessIncomeIgnore = AddExcessRadio(radios, u"lrbExcessIncomeIgnore"_s, u"Ignore Excess Income"_s);
    auto* excessGroup = new QButtonGroup(this);
    for (QRadioButton* button : {lrbExcessIncomeDeposit, lrbExcessIncomeCalendarYear, lrbExcessIncomeIgnore})
        excessGroup->addButton(button);
    lrbExcessIncomeDeposit->setChecked(true);

    // A rate counts once the editor took a changed entry; the check box
    // and the radio items at once.
    for (TPercentEdit* edit : {dbcurSideFundPreRetireInt, dbcurSideFundRetireInt})
        connect(edit, &TCustomEdit::EditValueChanged, this, [this] { EditorChanged(); });
    connect(dbchkSavingsRaises, &QCheckBox::toggled, this, [this] { EditorChanged(); });
    // clicked comes from the user and not from setChecked, so a choice fires once and filling the
    // frame does not fire at all. toggled would also fire for the item that loses its mark.
    for (QRadioButton* button : {lrbExcessIncomeDeposit, lrbExcessIncomeCalendarYear, lrbExcessIncomeIgnore})
        connect(button, &QRadioButton::clicked, this, [this] { ExcessIncomeClicked(); });
    UpdateControls();
    // The counter starts at 1, which keeps EditorChanged idle during the setup; from here on
    // changes are stored.
    FLoading = 0;
}

// The body runs before the member FBinder is destroyed, so the frame lets go of the binder while
// it still exists.
TframeQGSideFund::~TframeQGSideFund()
{
    SetFormBinder(this, nullptr);
}

// The inverse of ShownExcessIncome for the three choices. A value outside them lands on the
// deposit item, and the next stored change then writes rheiDepositSideFund.
QRadioButton* TframeQGSideFund::ExcessIncomeButton(TRetireHandleExcessIncome aValue) const
{
    switch (aValue)
    {
    case rheiSideFundForYear: return lrbExcessIncomeCalendarYear;
    case rheiIgnore: return lrbExcessIncomeIgnore;
    default: return lrbExcessIncomeDeposit;
    }
}

TRetireHandleExcessIncome TframeQGSideFund::ShownExcessIncome() const
{
    if (lrbExcessIncomeCalendarYear->isChecked())
        return rheiSideFundForYear;
    if (lrbExcessIncomeIgnore->isChecked())
        return rheiIgnore;
    return rheiDepositSideFund;
}

void TframeQGSideFund::ShowInput()
{
    // Load sets the editors, which signal as if the user had changed them; without the counter
    // EditorChanged would run on a half-filled frame. It is a counter because AssignToEditors
    // calls this at level 1: it goes to 2 and back to 1, still blocked.
    ++FLoading;
    FormBinder(this).Load();
    ExcessIncomeButton(FInput.HandleExcessIncome)->setChecked(true);
    --FLoading;
}

void TframeQGSideFund::LoadData()
{
    FInput = ReadSideFund(FdmData.dsqPension());
    ShowInput();
}

void TframeQGSideFund::EditorChanged()
{
    if (FLoading > 0)
        return;
    // Save writes the editors into FInput, the bound object, and the swap takes that back: entered
    // ends with the new values, FInput with the former ones. With a rate of 5 held and 6 typed,
    // FInput goes 5, 6, 5 and entered goes 5, 6.
    TQGSideFundInput entered = FInput;
    FormBinder(this).Save();
    std::swap(entered, FInput);
    // The radio items have no binding, so their choice is added by hand.
    entered.HandleExcessIncome = ShownExcessIncome();
    if (entered == FInput)
        return;
    try
    {
        StoreSideFund(FdmData.dsqPension(), entered);
    }
    catch (const Exception& e)
    {
        TraceException(u"TframeQGSideFund.Store"_s, e);
        // The frame shows what the client's row holds.
        LoadData();
        ShowErrorBox(u"Unable to Save Side Fund"_s,
                     u"The side fund settings could not be stored; the frame shows them as they are stored.\n\n"_s +
                         e.Message());
        return;
    }
    // Reached only after a store that raised nothing, so FInput matches what was stored when
    // DataChanged goes out.
    FInput = entered;
    UpdateControls();
    emit DataChanged();
}

void TframeQGSideFund::ExcessIncomeClicked()
{
    EditorChanged();
}

void TframeQGSideFund::AssignToEditors(bool aAssignAll, const TRetireSavingsSolutionSet& aDataType,
                                       const QString& /*aActUniqueName*/)
{
    ++FLoading;
    // A copy, so FInput keeps the former values until the store succeeds. With aAssignAll false
    // and only cvAddSavingsRetireROR in the set, just the retirement rate is asked for.
    TQGSideFundInput input = FInput;
    SideFundRatesFromCase(FRetireCalcs, aAssignAll || aDataType.Contains(cvAddSavingsPreRetireROR),
                          aAssignAll || aDataType.Contains(cvAddSavingsRetireROR), input);
    // Taken from the case whatever aDataType names.
    input.HandleExcessIncome = FRetireCalcs.Settings().HandleExcessIncome();
    if (!(input == FInput))
    {
        try
        {
            StoreSideFund(FdmData.dsqPension(), input);
            FInput = input;
        }
        catch (const Exception& e)
        {
            TraceException(u"TframeQGSideFund.AssignToEditors"_s, e);
            FInput = ReadSideFund(FdmData.dsqPension());
            ShowErrorBox(u"Unable to Save Side Fund"_s,
                         u"The side fund settings could not be stored; the frame shows them as they are stored.\n\n"_s +
                             e.Message());
        }
    }
    // Runs after a store, after a failure and when nothing differed, so the editors end up showing
    // FInput in all three cases.
    ShowInput();
    --FLoading;
}

void TframeQGSideFund::AssignFromEditors()
{
    AssignSideFund(FInput, FRetireCalcs);
}

void TframeQGSideFund::UpdateControls()
{
    lliDescrip->setText(
        u"%1 will calculate the additional savings that is needed to meet the client's retirement goals. Enter the "
        "rates of return for the specified time periods for calculating the additional savings and select whether "
        "estimated additional monthly savings increases each year corresponding to the client's raise."_s.arg(
            ProgramShortName));
    dbcurSideFundPreRetireInt->setVisible(true);
    dbcurSideFundRetireInt->setVisible(true);
}
