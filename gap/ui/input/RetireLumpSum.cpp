/*
 * Shows one lump-sum account of the case in a form, stores the edits made to it and displays the
 * event date and value computed from it. Loading copies the case's account into the scratch
 * account FEdit and from there into the controls; saving goes the other way, then through the data
 * module, and ends by loading the account again. Most controls are bound to FEdit by the binder,
 * but the trigger value, the date and the deposit account are moved by hand. UpdateControls then
 * fits the visible items to the account and restarts the delayed calculation. While a TLoading
 * guard is alive, the change handlers here store nothing.
 */
#include "gap/ui/input/RetireLumpSum.h"

#include "core/DateRoutines.h"
#include "core/types/DateTime.h"
#include "core/types/FormatPictures.h"
#include "core/types/SysUtils.h"
#include "database/modules/GapAnalysisDM.h"
#include "database/modules/OtherActsDM.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/driver/RetireCalcs.h"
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

constexpr int LumpSumCalcDelayMs = 50;

bool ValueTrigger(int aTrigger)
{
    // These two triggers keep a plain number in TriggerValue, typed into curTriggerValue. lstDate
    // uses the same field but has its own date editor, and the remaining triggers have no editor
    // for it.
    return aTrigger == lstClientAge || aTrigger == lstYearsAfterRetire;
}

void LoadLumpSumAccounts(TdmFedPenData& aData, TRetireCalcs& aCalcs)
{
    aData.OtherActs().LoadLumpSumActs(0, aCalcs.LumpSumActs());
}

// The accounts of the case that can receive a lump sum.
std::vector<TRetireAccount*> DepositAccounts(TRetireCalcs& aCalcs)
{
    // The returned pointers are used after this local list is gone, so the list must not be their
    // owner. Callers look through the result at once and don't keep it, since accounts can come
    // and go between two updates.
    TRetireAccounts candidates(&aCalcs.ActMgr());
    aCalcs.LumpSumActs().GetDistDepositActs(candidates);
    std::vector<TRetireAccount*> accounts;
    for (int i = 0; i < candidates.Count(); ++i)
        accounts.push_back(candidates.Items(i));
    return accounts;
}

}   // namespace

const TCFEClass& TframeRetireLumpSum::Class()
{
    // Built on the first call and kept until the program ends, so the address handed to the base
    // constructor stays valid for every editor.
    static const TCFEClass kind{u"TframeRetireLumpSum"_s,
                                u"Lump Sum"_s,
                                300,
                                TLumpSumAct::StaticClassName(),
                                altStandard,
                                true,
                                &CreateAccountEditor<TframeRetireLumpSum>,
                                &LoadLumpSumAccounts,
                                &CaseEditorActs<&TRetireCalcs::LumpSumActs>};
    return kind;
}

// FEdit and the binder have to exist before BuildLayout runs, because each binding is given the
// raw FEdit pointer. For the same reason later loads assign into this object and never replace it.
TframeRetireLumpSum::TframeRetireLumpSum(QWidget* aOwner, TRetireCalcs& aRetireCalcs, TdmFedPenData& aPenData,
                                         TAccountEditorMode aMode)
    : TframeBaseCFE(aOwner, &Class(), aRetireCalcs, aPenData, aMode),
      FEdit(std::make_unique<TLumpSumAct>(&aRetireCalcs.ActMgr(), Currency(), 0, 72, lstClientAge, QString(), 0,
                                          &aRetireCalcs.LumpSumActs())),
      FBinder(std::make_unique<TSettingsBinder>())
{
    BuildLayout();
    SetCalcValuesDelay(LumpSumCalcDelayMs);
    setProperty("HelpContext", aMode == aemAdvanced ? 49900 : 60000);
}

TframeRetireLumpSum::~TframeRetireLumpSum() = default;

QString TframeRetireLumpSum::GetHeaderText() const
{
    return u"\"Lump Sum\" accounts are monies that occur at a certain date and time, such as the sale of a property "
           u"or life insurance."_s;
}

void TframeRetireLumpSum::BuildLayout()
{
    TLumpSumAct* edit = FEdit.get();
    TLayoutGroup* account = GetActGroup();
    FBinder->Bind(GetActNameEditor(), edit, u"Name"_s);

    auto* event = AddLayoutGroup(account, u"lgDistEvent"_s, u"Distribution Event"_s);
    icbTrigger =
        AddImageComboBox(event, u"icbTrigger"_s, u"Event Type"_s, EnumItems(TLumpSumAct::Fields().Field(u"Trigger"_s)));
    FBinder->Bind(icbTrigger, edit, u"Trigger"_s);
    // Not bound, like the date editor below: both feed the single TriggerValue field, and the
    // trigger decides which of them counts. The caption and the limits 40 to 99 suit an age;
    // UpdateControls changes them for years after retirement.
    curTriggerValue =
        Limited(AddCurrencyEdit(event, u"curTriggerValue"_s, u"Client's Age"_s), 40, 99, 2, u",0.00;(,0.00)"_s);
    dteTriggerDate = Narrowed(AddDateEdit(event, u"dteTriggerDate"_s, u"Date"_s));
    dteTriggerDate->Properties().SetMinDate(EncodeDate(2010, 1, 1));
    dteTriggerDate->Properties().SetMaxDate(EncodeDate(2099, 12, 31));
    lcbMovePreRetireEventToStart =
        AddLayoutCheckBox(event, u"lcbMovePreRetireEventToStart"_s,
                          u"If the Event Occurs Prior to Retirement, Move it to the Start of Retirement"_s);
    FBinder->Bind(lcbMovePreRetireEventToStart, edit, u"MovePreRetireEventToStart"_s);

    auto* value = AddLayoutGroup(account, u"lgDistValue"_s, u"Distribution Value"_s);
    curDistValue =
        Limited(AddCurrencyEdit(value, u"curDistValue"_s, u"Current Value"_s), 0, 999999999, 0, u"$,0;($,0)"_s);
    FBinder->Bind(curDistValue, edit, u"DistValue"_s);
    curGrowth =
        Limited(AddPercentEdit(value, u"curGrowth"_s, u"Annual Increase"_s), -10, 10, 4, u",0.0000%;(,0.0000%)"_s);
    FBinder->Bind(curGrowth, edit, u"Growth"_s);

    auto* options = AddLayoutGroup(account, u"lgDistOptions"_s, u"Distribution Options"_s);
    icbDistMethod = AddImageComboBox(options, u"icbDistMethod"_s, u"Distribution Method"_s,
                                     EnumItems(TLumpSumAct::Fields().Field(u"DistMethod"_s)));
    FBinder->Bind(icbDistMethod, edit, u"DistMethod"_s);
    // Stands in for the method combo when there is nothing to choose. The deposit account has a
    // similar pair, a combo and a label, and UpdateControls decides which one is seen.
    lblDistMethodNormal = AddValueLabel(options, u"lblDistMethodNormal"_s, u"Distribution Method"_s);
    lblDistMethodNormal->setText(u"Normal"_s);
    icbDistAct = AddImageComboBox(options, u"icbDistAct"_s, u"Account to Deposit Funds Into"_s);
    lblDistAct = AddValueLabel(options, u"lblDistAct"_s, u"Accounts to Deposit Funds Into"_s);

    auto* calc = AddLayoutGroup(account, u"lgCalcValues"_s, u"Calculated Values"_s);
    lblEventDate = AddValueLabel(calc, u"lblEventDate"_s, u"Event Date"_s);
    lblEventValue = AddValueLabel(calc, u"lblEventValue"_s, u"Event Value"_s);
    FMessages = std::make_unique<TOtherActMessages>(account);

    AlignCaptions({account, event, value, options, calc}, 200);
    // A choice in these combos is stored at once, because it can change which other items are
    // shown. The typed editors wait until they are left.
    for (TImageComboBox* combo : {icbTrigger, icbDistMethod, icbDistAct})
    {
        combo->setMaximumWidth(ScaleByFactor(260));
        KeepBesideCaption(combo);
        connect(combo, &TImageComboBox::EditValueChanged, this, &TframeRetireLumpSum::ChoiceChanged);
    }
    // clicked comes from the user's click and not from setChecked, and the Loading test keeps to
    // the same rule as the combos.
    connect(lcbMovePreRetireEventToStart, &QCheckBox::clicked, this, [this] {
        if (!Loading())
            DoChanged();
    });
    StoreOnExit({curTriggerValue, dteTriggerDate, curDistValue, curGrowth});
}

TLumpSumAct* TframeRetireLumpSum::EditedLumpSum() const
{
    // Gives null when no account is being edited or when it is of another class, so callers test
    // the result before using it.
    return dynamic_cast<TLumpSumAct*>(EditedAccount());
}

std::unique_ptr<TRetireAccount> TframeRetireLumpSum::NewScratchAccount() const
{
    return std::make_unique<TLumpSumAct>(&FRetireCalcs.ActMgr(), Currency(), 0, 72, lstClientAge, QString(), 0,
                                         &FRetireCalcs.LumpSumActs());
}

void TframeRetireLumpSum::ChoiceChanged()
{
    if (!Loading())
        DoChanged();
}

void TframeRetireLumpSum::LoadAccount(int aAccountID)
{
    // An ID that finds no lump sum gives null here, which blanks the form.
    AssignActToControls(dynamic_cast<TLumpSumAct*>(GetAccounts().ByActID(aAccountID)));
    UpdateControls();
}

void TframeRetireLumpSum::AssignActToControls(TLumpSumAct* aAct)
{
    // Lives until the function returns, by either path, so that filling the controls is not taken
    // for an edit and stored.
    TLoading loading(*this);
    if (!aAct)
    {
        SetAccountID(0);
        // Resets the scratch account first, so that the binder loads starting values in place of
        // those of the account shown before. The three unbound controls are then emptied by hand.
        FEdit->Assign(TLumpSumAct(&FRetireCalcs.ActMgr(), Currency(), 0, 72, lstClientAge, QString(), 0,
                                  &FRetireCalcs.LumpSumActs()));
        FBinder->Load();
        curTriggerValue->SetEditValue(QVariant());
        dteTriggerDate->SetEditValue(QVariant());
        icbDistAct->ClearItems();
        return;
    }
    SetAccountID(aAct->GetActID());
    // A receiving account that has gone (deleted, or one that no longer
    // takes deposits) leaves the sum paid as income.
    if (aAct->DistMethod() == lsdmDeposit && !aAct->DistActUniqueName().isEmpty())
    {
        // The name is compared without regard to case, and only among the accounts that can take a
        // deposit now.
        const std::vector<TRetireAccount*> accounts = DepositAccounts(FRetireCalcs);
        const bool found = std::any_of(accounts.begin(), accounts.end(), [aAct](TRetireAccount* a) {
            return a->GetUniqueName().compare(aAct->DistActUniqueName(), Qt::CaseInsensitive) == 0;
        });
        // Changes the case's own account, and does so before the Assign below, so that the scratch
        // account and the method combo agree with it. The old account name stays until the next
        // save, which empties it because the method is no longer deposit.
        if (!found)
            aAct->SetDistMethod(lsdmNormal);
    }
    FEdit->Assign(*aAct);
    FBinder->Load();
    // One field serves both editors. With lstClientAge and 72, the number editor gets 72 and the
    // date editor gets Date(); with lstDate, the date editor gets the stored value and the number
    // editor gets 0.
    const bool valued = ValueTrigger(aAct->Trigger());
    curTriggerValue->SetValue(valued ? aAct->TriggerValue() : 0);
    dteTriggerDate->SetDate(aAct->Trigger() == lstDate ? aAct->TriggerValue() : Date());
    icbDistAct->ClearItems();
    if (!aAct->DistActUniqueName().isEmpty())
    {
        const std::vector<TRetireAccount*> accounts = DepositAccounts(FRetireCalcs);
        for (TRetireAccount* a : accounts)
            icbDistAct->AddItem(a->GetName(), a->GetUniqueName());
        icbDistAct->SetEditValue(aAct->DistActUniqueName());
    }
}

void TframeRetireLumpSum::AssignControlsToAct(TLumpSumAct& aAct)
{
    // Has to come first: it brings the bound controls into FEdit, and the lines below depend on
    // the new trigger and method. It also saves the raw name, which the trimmed one then replaces.
    FBinder->Save();
    TLumpSumAct& edit = *FEdit;
    edit.SetName(TrimActName(GetActNameEditor()->text()));
    // The life-expectancy events keep the stored value.
    if (ValueTrigger(edit.Trigger()))
        edit.SetTriggerValue(curTriggerValue->Value());
    else if (edit.Trigger() == lstDate)
        edit.SetTriggerValue(dteTriggerDate->Date());
    else
        edit.SetTriggerValue(aAct.TriggerValue());
    const QVariant chosen = icbDistAct->EditValue();
    // The account name is kept only together with the deposit method; any other method, or no
    // choice in the combo, stores an empty one.
    edit.SetDistActUniqueName(edit.DistMethod() == lsdmDeposit && chosen.isValid() ? chosen.toString() : QString());
    TLumpSumAct::Fields().Copy(edit, aAct);
}

void TframeRetireLumpSum::SaveChanges()
{
    TLumpSumAct* act = EditedLumpSum();
    if (!act)
        return;
    // The case's account is updated before it is stored, and reloaded afterwards so that the
    // controls show what it now holds, such as the trimmed name.
    AssignControlsToAct(*act);
    FPenData.OtherActs().UpdateLumpSumAct(*act);
    AssignActToControls(act);
}

void TframeRetireLumpSum::UpdateControls()
{
    if (!AllowUpdating())
        return;
    TLumpSumAct* act = EditedLumpSum();
    ShowNoActGroup(!act);
    if (!act)
        return;
    // The limits, values and lists set below would otherwise reach the change handlers as edits.
    TLoading loading(*this);
    const int trigger = act->Trigger();
    LayoutItemOf(dteTriggerDate)->setVisible(trigger == lstDate);
    TLayoutItem* valueItem = LayoutItemOf(curTriggerValue);
    valueItem->setVisible(ValueTrigger(trigger));
    if (ValueTrigger(trigger))
    {
        const bool age = trigger == lstClientAge;
        valueItem->SetCaption(LumpSumTriggerNames().Text(trigger));
        // An age runs from 40 to 99, years after retirement from 0 to 99. After a switch from 10
        // years to an age, the 10 lies below the new limit and is shown as 40.
        const double low = age ? 40 : 0;
        curTriggerValue->Properties().SetMinValue(low);
        curTriggerValue->Properties().SetMaxValue(99);
        if (curTriggerValue->Value() < low || curTriggerValue->Value() > 99)
            curTriggerValue->SetValue(std::clamp(curTriggerValue->Value(), low, 99.0));
    }
    lcbMovePreRetireEventToStart->setEnabled(act->TriggerIsAgeOrDate());

    const std::vector<TRetireAccount*> accounts = DepositAccounts(FRetireCalcs);
    const bool deposit = act->DistMethod() == lsdmDeposit;
    TRetireAccount* chosen = nullptr;
    for (TRetireAccount* a : accounts)
        if (a->GetUniqueName().compare(act->DistActUniqueName(), Qt::CaseInsensitive) == 0)
            chosen = a;
    // An account already set to deposit keeps the method combo even when no account can receive
    // the money, so that the user can still choose another method.
    const bool offered = !accounts.empty() || deposit;
    LayoutItemOf(icbDistMethod)->setVisible(offered);
    LayoutItemOf(lblDistMethodNormal)->setVisible(!offered);
    bool showList = false;
    bool showLabel = false;
    if (deposit)
    {
        // The list is made again only when it no longer names the accounts.
        bool same = icbDistAct->ItemCount() == static_cast<int>(accounts.size());
        // Equal counts and every listed name still found make the list current, whatever the
        // order: A, B against B, A is kept, while A, C against A, B is built again.
        for (int i = 0; same && i < icbDistAct->ItemCount(); ++i)
        {
            const QString unique = icbDistAct->Item(i).Value.toString();
            same = std::any_of(accounts.begin(), accounts.end(),
                               [&unique](TRetireAccount* a) { return a->GetUniqueName() == unique; });
        }
        if (!same)
        {
            icbDistAct->ClearItems();
            for (TRetireAccount* a : accounts)
                icbDistAct->AddItem(a->GetName(), a->GetUniqueName());
        }
        if (chosen)
            icbDistAct->SetEditValue(chosen->GetUniqueName());
        else if (icbDistAct->ItemCount() > 0)
        {
            // An empty choice takes the first account, and is stored.
            icbDistAct->SetEditValue(icbDistAct->Item(0).Value);
            act->SetDistActUniqueName(icbDistAct->Item(0).Value.toString());
            FEdit->SetDistActUniqueName(act->DistActUniqueName());
            chosen = accounts.front();
            // Storing waits for the event loop, because the loading guard is still alive here.
            // With this as context, Qt drops the call if the editor is destroyed first.
            QTimer::singleShot(0, this, [this] { DoChanged(); });
        }
        if (chosen && icbDistAct->ItemCount() == 1)
        {
            // A single account leaves nothing to pick, so its name is shown as text. The hidden
            // combo still holds the value that the next save reads.
            lblDistAct->setText(chosen->GetName());
            showLabel = true;
        }
        else
            showList = true;
    }
    LayoutItemOf(icbDistAct)->setVisible(showList);
    LayoutItemOf(lblDistAct)->setVisible(showLabel);
    RestartCalcValues();
}

void TframeRetireLumpSum::UpdateCalcValues()
{
    TLumpSumAct* act = EditedLumpSum();
    if (!act)
        return;
    // Must precede the questions below, so that date and value are worked out from the account as
    // it is after the edit.
    act->Invalidate();
    const TDateTime date = act->GetPaymentDate();
    // A date of zero or less means that there is none, and the label stays empty. A day in March
    // 2030 reads "March, 2030".
    lblEventDate->setText(date > 0 ? FormatDateTime(u"mmmm, yyyy"_s, date) : QString());
    lblEventValue->setText(FormatCurrencyText(act->GetLumpSumValue().ToDouble(), 0));
    FMessages->Show(act);
}

void TframeRetireLumpSum::AddAccount()
{
    int id = 0;
    // The data module adds the account to the case's list and returns its ID through the last
    // argument, which AccountAdded needs.
    FPenData.OtherActs().AddLumpSumAct(0, FRetireCalcs.LumpSumActs(), GetNewActName(), id);
    AccountAdded(id);
}

void TframeRetireLumpSum::DeleteAccount(int aActID)
{
    FPenData.OtherActs().DeleteLumpSumAct(aActID);
    AccountDeleted(aActID);
}
