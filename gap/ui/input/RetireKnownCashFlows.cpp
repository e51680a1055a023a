/*
 * Edits one known-income account through a scratch copy, FEdit, whose fields are bound to the
 * controls by name. Loading copies the account into FEdit and on into the controls; saving goes
 * back the same way, applies the rules for income owned by both persons, stores the account and
 * loads it again. UpdateControls then fits captions, ranges and visibility to the stored account
 * and restarts the calculated values. Code that sets controls holds a TLoading, which
 * ChoiceChanged checks so that a load is not taken for an entry by the agent.
 */
#include "gap/ui/input/RetireKnownCashFlows.h"

#include "core/types/FormatPictures.h"
#include "database/modules/GapAnalysisDM.h"
#include "database/modules/OtherActsDM.h"
#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/driver/RetireCalcs.h"
#include "gap/ui/input/QGDropDown.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"
#include "shell/forms/SettingsBinder.h"

#include <QCheckBox>
#include <QLabel>
#include <QTimer>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int KnownIncomeCalcDelayMs = 5;

// The events that name the owner, which an income of both persons lacks.
bool OwnerStart(int aMethod)
{
    return aMethod == kisOwnerRetire || aMethod == kisAge;
}
bool OwnerEnd(int aMethod)
{
    return aMethod == kieOwnersDeath || aMethod == kieOwnersAge;
}
bool OwnerReduce(int aEvent)
{
    return aEvent == kireOwnersDeath;
}

// Builds the choices of one event list. With aBoth false each name is kept; with aBoth true those
// that aOwnerEvent accepts are left out, so OwnerStart removes kisOwnerRetire and kisAge.
std::vector<std::pair<QString, int>> EventItems(const TEnumNameList& aNames, bool aBoth, bool (*aOwnerEvent)(int))
{
    std::vector<std::pair<QString, int>> items;
    for (const TEnumName& name : aNames)
        if (!aBoth || !aOwnerEvent(name.Ordinal))
            items.emplace_back(name.Text, name.Ordinal);
    return items;
}

void FillItems(TImageComboBox* aCombo, const std::vector<std::pair<QString, int>>& aItems)
{
    // Read before the items are cleared and set again afterwards, so that refilling the list does
    // not lose the current choice.
    const QVariant value = aCombo->EditValue();
    aCombo->ClearItems();
    for (const auto& [text, ordinal] : aItems)
        aCombo->AddItem(text, ordinal);
    aCombo->SetEditValue(value);
}

void LoadKnownIncomeAccounts(TdmFedPenData& aData, TRetireCalcs& aCalcs)
{
    aData.OtherActs().LoadKnownIncomeActs(0, aCalcs.KnownIncomeActs(), aCalcs.HasSpouse());
}

}   // namespace

// The record is built on the first call and shared by all editors of this kind. Being static, it
// can be used in the constructor's base initializer, before the frame itself exists.
const TCFEClass& TframeRetireKnownCashFlows::Class()
{
    static const TCFEClass kind{u"TframeRetireKnownCashFlows"_s,
                                u"Known Income"_s,
                                200,
                                TKnownIncomeAct::StaticClassName(),
                                altStandard,
                                true,
                                &CreateAccountEditor<TframeRetireKnownCashFlows>,
                                &LoadKnownIncomeAccounts,
                                &CaseEditorActs<&TRetireCalcs::KnownIncomeActs>};
    return kind;
}

TframeRetireKnownCashFlows::TframeRetireKnownCashFlows(QWidget* aOwner, TRetireCalcs& aRetireCalcs,
                                                       TdmFedPenData& aPenData, TAccountEditorMode aMode)
    : TframeBaseCFE(aOwner, &Class(), aRetireCalcs, aPenData, aMode),
      FEdit(std::make_unique<TKnownIncomeAct>(&aRetireCalcs.ActMgr(), TKnownIncomeValues(), raoClient, 0, QString())),
      FBinder(std::make_unique<TSettingsBinder>())
{
    // FEdit and FBinder must exist by now, because BuildLayout binds the controls to them.
    BuildLayout();
    SetCalcValuesDelay(KnownIncomeCalcDelayMs);
    setProperty("HelpContext", aMode == aemAdvanced ? 49700 : 2500);
}

TframeRetireKnownCashFlows::~TframeRetireKnownCashFlows() = default;

QString TframeRetireKnownCashFlows::GetHeaderText() const
{
    return u"Enter all existing known income accounts (such as net rental incomes, other unlisted retirement plans, "
           u"or other cash inflows) that will be used during retirement as income."_s;
}

// Binds most controls to a field of FEdit. The starting age, starting date, ending value and
// ending date are left unbound: StartingValue and EndingValue each hold a different kind of number
// depending on the method, so AssignActToControls and AssignControlsToAct move them by hand.
void TframeRetireKnownCashFlows::BuildLayout()
{
    // The binder is given this raw pointer, so FEdit must remain the same object for the life of
    // the frame. Loads therefore use Assign on it and do not replace it.
    TKnownIncomeAct* edit = FEdit.get();
    TLayoutGroup* account = GetActGroup();
    FBinder->Bind(GetActNameEditor(), edit, u"Name"_s);

    icbActOwner = AddImageComboBox(account, u"icbActOwner"_s, u"Account Owner"_s,
                                   EnumItems(TKnownIncomeAct::Fields().Field(u"Owner"_s)));
    FBinder->Bind(icbActOwner, edit, u"Owner"_s);

    auto* payment = AddLayoutGroup(account, u"lgPaymentInfo"_s, u"Payment Information"_s);
    std::vector<std::pair<QString, int>> perYear;
    // Each count divides 12, so payments fall a whole number of months apart: 4 a year is one
    // every 3 months.
    for (int n : {1, 2, 3, 4, 6, 12})
        perYear.emplace_back(QString::number(n), n);
    icbPayPerYear = AddImageComboBox(payment, u"icbPayPerYear"_s, u"Number per Year"_s, perYear);
    FBinder->Bind(icbPayPerYear, edit, u"PayPerYear"_s);
    curPayValue =
        Limited(AddCurrencyEdit(payment, u"curPayValue"_s, u"Payment Value"_s), 0, 99999999, 0, u"$,0;($,0)"_s);
    FBinder->Bind(curPayValue, edit, u"PayValue"_s);
    // The event lists start out complete; UpdateEventLists takes out the owner's events once an
    // account of both persons is loaded.
    icbReduceEvent = AddImageComboBox(payment, u"icbReduceEvent"_s, u"Reduction Event"_s,
                                      EventItems(KnownIncomeReduceEventNames(), false, &OwnerReduce));
    FBinder->Bind(icbReduceEvent, edit, u"ReduceEvent"_s);
    curReducePercent =
        Limited(AddPercentEdit(payment, u"curReducePercent"_s, u"Percent Reduction"_s), 0, 100, 4, u",0.####%"_s);
    FBinder->Bind(curReducePercent, edit, u"ReducePercent"_s);

    auto* increase = AddLayoutGroup(account, u"lgAnnualIncrease"_s, u"Annual Increase in Payment"_s);
    curGrowthPreRetire = Limited(AddPercentEdit(increase, u"curGrowthPreRetire"_s, u"Before Retirement"_s), 0, 12, 4,
                                 u",0.0000%;(,0.0000%)"_s);
    FBinder->Bind(curGrowthPreRetire, edit, u"GrowthPreRetire"_s);
    curGrowthPostRetire = Limited(AddPercentEdit(increase, u"curGrowthPostRetire"_s, u"During Retirement"_s), 0, 12, 4,
                                  u",0.0000%;(,0.0000%)"_s);
    FBinder->Bind(curGrowthPostRetire, edit, u"GrowthPostRetire"_s);
    lcbCompoundGrowth = AddLayoutCheckBox(increase, u"lcbCompoundGrowth"_s, u"Compound Increases"_s);
    FBinder->Bind(lcbCompoundGrowth, edit, u"CompoundGrowth"_s);

    auto* period = AddLayoutGroup(account, u"lgPaymentPeriod"_s, u"Payment Period"_s);
    icbStartingEvent = AddImageComboBox(period, u"icbStartingEvent"_s, u"Starting Event"_s,
                                        EventItems(KnownIncomeStartingNames(), false, &OwnerStart));
    FBinder->Bind(icbStartingEvent, edit, u"StartingMethod"_s);
    curStartingAge = Limited(AddCurrencyEdit(period, u"curStartingAge"_s, u"Starting Age"_s), 40, 120, 2, u",0.00"_s);
    dteStartingDate = Narrowed(AddDateEdit(period, u"dteStartingDate"_s, u"Starting Date"_s));
    icbEndingEvent = AddImageComboBox(period, u"icbEndingEvent"_s, u"Ending Event"_s,
                                      EventItems(KnownIncomeEndingNames(), false, &OwnerEnd));
    FBinder->Bind(icbEndingEvent, edit, u"EndingMethod"_s);
    // Serves two ending methods. This is the range for a number of years; for an owner's age it is
    // switched to 40 to 110, together with the caption.
    curEndingValue = Limited(AddCurrencyEdit(period, u"curEndingValue"_s, u"# of Years"_s), 0, 99, 2, u",0.00"_s);
    dteEndingDate = Narrowed(AddDateEdit(period, u"dteEndingDate"_s, u"Ending Date"_s));
    icbPreRetireOption = AddImageComboBox(period, u"icbPreRetireOption"_s, u"Pre-Retirement Distribution Option"_s,
                                          EnumItems(TKnownIncomeAct::Fields().Field(u"PreRetireIncomeMethod"_s)));
    FBinder->Bind(icbPreRetireOption, edit, u"PreRetireIncomeMethod"_s);
    curSavePercent = Limited(AddPercentEdit(period, u"curSavePercent"_s, u"Percent of Pre-Retirement Income to Save"_s),
                             0, 100, 2, u",0.00%"_s);
    FBinder->Bind(curSavePercent, edit, u"SavePercent"_s);

    auto* calc = AddLayoutGroup(account, u"lgCalcValues"_s, u"Calculated Values"_s);
    lblCalcStartDate = AddValueLabel(calc, u"lblCalcStartDate"_s, u"Start Date"_s);
    lblCalcEndDate = AddValueLabel(calc, u"lblCalcEndDate"_s, u"End Date"_s);
    FMessages = std::make_unique<TOtherActMessages>(account);

    // The captions line up in one column across the groups.
    AlignCaptions({account, payment, increase, period, calc}, 230);
    for (TImageComboBox* combo :
         {icbActOwner, icbPayPerYear, icbReduceEvent, icbStartingEvent, icbEndingEvent, icbPreRetireOption})
    {
        combo->setMaximumWidth(ScaleByFactor(220));
        KeepBesideCaption(combo);
        // All six combos share one slot, which uses sender() to tell the ending event from the
        // rest.
        connect(combo, &TImageComboBox::EditValueChanged, this, &TframeRetireKnownCashFlows::ChoiceChanged);
    }
    // clicked comes from the user and not from setChecked, so loading the box does not raise it.
    connect(lcbCompoundGrowth, &QCheckBox::clicked, this, [this] {
        if (!Loading())
            DoChanged();
    });
    StoreOnExit({curPayValue, curReducePercent, curGrowthPreRetire, curGrowthPostRetire, curStartingAge,
                 dteStartingDate, curEndingValue, dteEndingDate, curSavePercent});
}

void TframeRetireKnownCashFlows::AfterCreate()
{
    TframeBaseCFE::AfterCreate();
}

// Null when no account is being edited or it is of another type; callers must test for it.
TKnownIncomeAct* TframeRetireKnownCashFlows::EditedIncome() const
{
    return dynamic_cast<TKnownIncomeAct*>(EditedAccount());
}

// A default account with ID 0 owned by the client, made like the one in FEdit. The caller owns it.
std::unique_ptr<TRetireAccount> TframeRetireKnownCashFlows::NewScratchAccount() const
{
    return std::make_unique<TKnownIncomeAct>(&FRetireCalcs.ActMgr(), TKnownIncomeValues(), raoClient, 0, QString());
}

void TframeRetireKnownCashFlows::ChoiceChanged()
{
    if (Loading())
        return;
    // The proposal is put into the controls before DoChanged, so it is part of the same change as
    // the new ending event.
    if (sender() == icbEndingEvent)
        EndingEventChanged();
    DoChanged();
}

// Proposes a value to go with a newly chosen ending event: 10 years, the person's life expectancy
// date, or the life expectancy age. Other events need no value and change nothing.
void TframeRetireKnownCashFlows::EndingEventChanged()
{
    // A proposal for a single owner's income; both persons' income gets
    // none.
    const int owner = FRetireCalcs.HasSpouse() ? ComboValue(icbActOwner) : raoClient;
    if (owner == raoBoth)
        return;
    TRetirePersonBase* person = FRetireCalcs.Persons(owner == raoSpouse ? csSpouse : csClient);
    // Keeps the values set below from being handled as entries; the caller reports the change
    // once.
    TLoading loading(*this);
    switch (ComboValue(icbEndingEvent))
    {
    case kieYears:
        // The limits change before the value. Coming from an owner's age they are 40 to 110, which
        // would not admit the 10 set here.
        curEndingValue->Properties().SetMinValue(0);
        curEndingValue->Properties().SetMaxValue(99);
        curEndingValue->SetValue(10);
        break;
    case kieDate:
        if (person)
            dteEndingDate->SetDate(person->RetireLifeExpectDate());
        break;
    case kieOwnersAge:
        curEndingValue->Properties().SetMinValue(40);
        curEndingValue->Properties().SetMaxValue(110);
        if (person)
            curEndingValue->SetValue(std::clamp(person->RetireLifeExpectAgeCalc(), 40.0, 110.0));
        break;
    default: break;
    }
}

// A missing account or one of another type becomes null in the cast, which empties the controls.
void TframeRetireKnownCashFlows::LoadAccount(int aAccountID)
{
    AssignActToControls(dynamic_cast<TKnownIncomeAct*>(GetAccounts().ByActID(aAccountID)));
    UpdateControls();
}

// Fills the controls from aAct, or resets them to a new account's defaults when it is null.
// Nothing is written to aAct.
void TframeRetireKnownCashFlows::AssignActToControls(TKnownIncomeAct* aAct)
{
    TLoading loading(*this);
    if (!aAct)
    {
        SetAccountID(0);
        FEdit->Assign(TKnownIncomeAct(&FRetireCalcs.ActMgr(), TKnownIncomeValues(), raoClient, 0, QString()));
        FBinder->Load();
        // These four are not bound, so the binder's Load leaves them alone and they must be
        // emptied here.
        for (TCustomEdit* editor :
             std::initializer_list<TCustomEdit*>{curStartingAge, dteStartingDate, curEndingValue, dteEndingDate})
            editor->SetEditValue(QVariant());
        return;
    }
    SetAccountID(aAct->GetActID());
    FEdit->Assign(*aAct);
    // Changes the scratch copy only; the account itself gets this owner at the next save.
    if (!FRetireCalcs.HasSpouse())
        FEdit->SetOwner(raoClient);
    // The lists must match the owner before the binder loads the combos, so that the chosen events
    // are among their items.
    UpdateEventLists(FEdit->Owner() == raoBoth);
    FBinder->Load();
    const bool startAge = aAct->StartingMethod() == kisAge;
    // StartingValue is an age or a date depending on the method, so only the matching editor
    // receives it and the other gets 0.
    curStartingAge->SetValue(startAge ? aAct->StartingValue() : 0);
    dteStartingDate->SetDate(aAct->StartingMethod() == kisDate ? aAct->StartingValue() : 0);
    const bool endDate = aAct->EndingMethod() == kieDate;
    // The range is set before the value. An ending age of 85 gets 40 to 110 and is shown as 85
    // with the ending date at 0; 20 years gets 0 to 99.
    if (aAct->EndingMethod() == kieOwnersAge)
    {
        curEndingValue->Properties().SetMinValue(40);
        curEndingValue->Properties().SetMaxValue(110);
    }
    else
    {
        curEndingValue->Properties().SetMinValue(0);
        curEndingValue->Properties().SetMaxValue(99);
    }
    curEndingValue->SetValue(endDate ? 0 : aAct->EndingValue());
    dteEndingDate->SetDate(endDate ? aAct->EndingValue() : 0);
}

// Gathers the controls in FEdit, corrects what does not suit the owner, and copies the fields to
// aAct as the last step, so aAct does not pass through half-checked states.
void TframeRetireKnownCashFlows::AssignControlsToAct(TKnownIncomeAct& aAct)
{
    // Must come first: it writes the bound controls into FEdit and would overwrite the corrections
    // below.
    FBinder->Save();
    TKnownIncomeAct& edit = *FEdit;
    // Replaces the name the binder has just stored with the trimmed one.
    edit.SetName(TrimActName(GetActNameEditor()->text()));
    if (!FRetireCalcs.HasSpouse())
        edit.SetOwner(raoClient);
    const bool both = edit.Owner() == raoBoth;
    // Income of both persons has no single owner whose age or retirement could start it. After the
    // change to kisToday neither branch below applies, and StartingValue is left as it is.
    if (both && OwnerStart(edit.StartingMethod()))
        edit.SetStartingMethod(kisToday);
    if (edit.StartingMethod() == kisAge)
        edit.SetStartingValue(curStartingAge->Value());
    else if (edit.StartingMethod() == kisDate)
        edit.SetStartingValue(dteStartingDate->Date());
    // Must precede the choice of value below: once kieOwnersAge has become kieDate, EndingValue is
    // read from the date editor and not from the age.
    if (both && OwnerEnd(edit.EndingMethod()))
        edit.SetEndingMethod(kieDate);
    if (edit.EndingMethod() == kieYears || edit.EndingMethod() == kieOwnersAge)
        edit.SetEndingValue(curEndingValue->Value());
    else if (edit.EndingMethod() == kieDate)
        edit.SetEndingValue(dteEndingDate->Date());
    if (both && OwnerReduce(edit.ReduceEvent()))
        edit.SetReduceEvent(kireNone);
    const auto& fields = TKnownIncomeAct::Fields();
    fields.Copy(edit, aAct);
}

// Does nothing without an edited account. The account is changed in memory first and then passed
// to the database module.
void TframeRetireKnownCashFlows::SaveChanges()
{
    TKnownIncomeAct* act = EditedIncome();
    if (!act)
        return;
    AssignControlsToAct(*act);
    FPenData.OtherActs().UpdateKnownIncomeAct(*act);
    // The controls follow what the rules made of the entry (an owner's
    // event replaced for both persons).
    AssignActToControls(act);
}

// Refills the three event lists when the owner changes between one person and both.
// FLastAllowOwnerEvents holds what the lists were last filled for: going from one person to both
// compares true with false and refills, while a second account of both persons returns at once.
// The first call always fills.
void TframeRetireKnownCashFlows::UpdateEventLists(bool aBoth)
{
    if (!FFirstTimePaymentEvents && FLastAllowOwnerEvents == !aBoth)
        return;
    FFirstTimePaymentEvents = false;
    FLastAllowOwnerEvents = !aBoth;
    // FillItems clears and restores the combos, which must not reach DoChanged through
    // ChoiceChanged.
    TLoading loading(*this);
    FillItems(icbStartingEvent, EventItems(KnownIncomeStartingNames(), aBoth, &OwnerStart));
    FillItems(icbEndingEvent, EventItems(KnownIncomeEndingNames(), aBoth, &OwnerEnd));
    FillItems(icbReduceEvent, EventItems(KnownIncomeReduceEventNames(), aBoth, &OwnerReduce));
}

// Reads the account and not the controls, so a new choice shows its effect here only after it has
// been saved.
void TframeRetireKnownCashFlows::UpdateControls()
{
    if (!AllowUpdating())
        return;
    TKnownIncomeAct* act = EditedIncome();
    // Runs before the early return, so that the frame also switches to its state without an
    // account.
    ShowNoActGroup(!act);
    if (!act)
        return;
    TLoading loading(*this);
    const bool both = act->Owner() == raoBoth;
    UpdateEventLists(both);
    LayoutItemOf(icbActOwner)->setVisible(FRetireCalcs.HasSpouse());
    // Income of both persons uses a single growth rate: the first editor stays under another
    // caption and the second is hidden.
    LayoutItemOf(curGrowthPreRetire)->SetCaption(both ? u"Annual COLA"_s : u"Before Retirement"_s);
    LayoutItemOf(curGrowthPostRetire)->setVisible(!both);
    LayoutItemOf(curStartingAge)->setVisible(act->StartingMethod() == kisAge);
    LayoutItemOf(dteStartingDate)->setVisible(act->StartingMethod() == kisDate);
    const bool years = act->EndingMethod() == kieYears;
    const bool age = act->EndingMethod() == kieOwnersAge;
    TLayoutItem* ending = LayoutItemOf(curEndingValue);
    ending->setVisible(years || age);
    if (years || age)
    {
        ending->SetCaption(years ? u"# of Years"_s : u"Owner's Age"_s);
        const double low = years ? 0 : 40;
        const double high = years ? 99 : 110;
        curEndingValue->Properties().SetMinValue(low);
        curEndingValue->Properties().SetMaxValue(high);
        // Brings a value left from the other method into range: 10 years becomes 40 when the
        // method is now an owner's age, and 85 stays.
        if (curEndingValue->Value() < low || curEndingValue->Value() > high)
            curEndingValue->SetValue(std::clamp(curEndingValue->Value(), low, high));
    }
    LayoutItemOf(dteEndingDate)->setVisible(act->EndingMethod() == kieDate);
    curReducePercent->setEnabled(act->ReduceEvent() != kireNone);
    LayoutItemOf(curSavePercent)->setVisible(act->PreRetireIncomeMethod() == kipSave);
    // Started last, once the controls fit the account; the results are shown by UpdateCalcValues.
    RestartCalcValues();
}

// Calculates the edited account afresh and shows its dates and messages. The dates must be read
// after Calculate.
void TframeRetireKnownCashFlows::UpdateCalcValues()
{
    TKnownIncomeAct* act = EditedIncome();
    if (!act)
        return;
    act->Invalidate();
    act->Calculate();
    // A date of 0 or less means there is none and gives an empty label; others show the month's
    // name and the year.
    auto monthYear = [](TDateTime aDate) { return aDate > 0 ? FormatDateTime(u"mmmm, yyyy"_s, aDate) : QString(); };
    lblCalcStartDate->setText(monthYear(act->StartDate()));
    lblCalcEndDate->setText(monthYear(act->EndDate()));
    FMessages->Show(act);
}

void TframeRetireKnownCashFlows::AddAccount()
{
    // Receives the new account's ID from the call below, which AccountAdded then needs.
    int id = 0;
    FPenData.OtherActs().AddKnownIncomeAct(0, FRetireCalcs.KnownIncomeActs(), GetNewActName(), id);
    AccountAdded(id);
}

void TframeRetireKnownCashFlows::DeleteAccount(int aActID)
{
    // The stored account is deleted before AccountDeleted is told, so what follows there no longer
    // finds it in the database.
    FPenData.OtherActs().DeleteKnownIncomeAct(aActID);
    AccountDeleted(aActID);
}
