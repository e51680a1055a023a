// The known-income and lump-sum editors on a real client database: every
// edit stored at once and read back from the database as entered, the
// loading state that stores nothing, the name rules of the editor base,
// the owner and event rules of known incomes, the event and receiving
// account rules of lump sums, and a store that fails leaving the editor
// showing what is stored.
#include "OtherActsFixture.h"

#include "core/types/Exception.h"
#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/SavingsAct.h"
#include "gap/ui/input/RetireKnownCashFlows.h"
#include "gap/ui/input/RetireLumpSum.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the two editors through their child widgets and compares what the widgets show, what the
// account in memory holds and what the database row holds. A test adds an account, calls Open for
// the editor and then LoadAccount, and only after that edits through Choose, Enter, Type or
// Rename; Income and Lump read single columns back. The accounts in Calcs() are shared by test and
// editor, so a value set on one directly is not in its row until an update call stores it. Signal
// spies are mostly attached after loading, to count edits alone.
template <class T>
T* Find(QWidget* aFrame, const QString& aName)
{
    T* w = aFrame->findChild<T*>(aName);
    EXPECT_NE(w, nullptr) << aName.toStdString();
    return w;
}

// Goes by the layout item around the control, since it is the item that is hidden together with
// its caption. A control without an item counts as not shown.
bool Shown(QWidget* aControl)
{
    TLayoutItem* item = LayoutItemOf(aControl);
    return item && !item->isHidden();
}

}   // namespace

class OtherActEditors : public OtherActsTest
{
protected:
    // The editor was built on the base fixture's case and module, so it has to go before the base
    // takes them down.
    void TearDown() override
    {
        FEditor.reset();
        OtherActsTest::TearDown();
    }

    // The editor as the other-accounts frame makes it: hidden, then shown
    // with updating allowed once its construction has ended.
    template <class TEditor>
    TEditor& Open()
    {
        auto editor = std::make_unique<TEditor>(nullptr, Calcs(), Module(), aemBasic);
        TEditor& result = *editor;
        // Moving the pointer does not move the editor, so the reference stays valid. An editor
        // from an earlier Open is destroyed here.
        FEditor = std::move(editor);
        result.resize(1000, 700);
        result.SetAllowUpdating(true);
        result.show();
        // Lets work queued by showing the editor run before the test touches its controls.
        QCoreApplication::processEvents();
        return result;
    }

    // Puts the account both into the database and into the case's list, so a test can reach it by
    // the returned id or as an item of the list.
    int AddKnownIncome(const QString& aName)
    {
        int id = 0;
        OtherActs().AddKnownIncomeAct(0, Calcs().KnownIncomeActs(), aName, id);
        return id;
    }
    int AddLumpSum(const QString& aName)
    {
        int id = 0;
        OtherActs().AddLumpSumAct(0, Calcs().LumpSumActs(), aName, id);
        return id;
    }
    QString Income(int aID, const QString& aColumn) const
    {
        return Stored(u"KnownIncomeInfo"_s, u"KnownIncome_Id"_s, aID, aColumn);
    }
    // Gives a null string when no row has the id, which is how the delete test knows that the row
    // is gone.
    QString Lump(int aID, const QString& aColumn) const
    {
        return Stored(u"CashInfusionInfo"_s, u"CashInfusion_Id"_s, aID, aColumn);
    }

    // Held as the base type so that one member can own either editor.
    std::unique_ptr<TframeBaseCFE> FEditor;
};

TEST_F(OtherActEditors, ConstructionAndLoadingStoreNothing)
{
    const int id = AddKnownIncome(u"Rent"_s);
    Calcs().KnownIncomeActs().Items(0)->SetPayValue(Currency(1200));   // in memory only
    auto& editor = Open<TframeRetireKnownCashFlows>();
    QSignalSpy changed(&editor, &TframeBaseCFE::Changed);
    editor.LoadAccount(id);
    // Gives work delayed by the load time to run, so that a late store would be caught as well.
    // Such a store would turn the column from 0 into 1200.
    QTest::qWait(20);
    EXPECT_FALSE(editor.DataChanged());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(Income(id, u"PayValue"_s).toDouble(), 0);
    // The editor shows the account in memory, not the row.
    EXPECT_EQ(Find<TCurrencyEdit>(&editor, u"curPayValue"_s)->Value(), 1200);
    EXPECT_EQ(editor.AccountID(), id);
    EXPECT_EQ(editor.GetHeaderText(), Find<TLayoutItem>(&editor, u"lliHeader"_s)->Caption());
    EXPECT_EQ(Find<TLayoutItem>(&editor, u"lliCaption"_s)->Caption(), u"Known Income"_s);
    EXPECT_EQ(editor.property("HelpContext").toInt(), 2500);
}

TEST_F(OtherActEditors, NoAccountShowsTheAddHint)
{
    auto& editor = Open<TframeRetireLumpSum>();
    // An id of 0 asks for no account.
    editor.LoadAccount(0);
    // isVisibleTo asks about visibility within the editor, so the result does not depend on the
    // state of the window itself.
    EXPECT_TRUE(editor.GetNoActGroup()->isVisibleTo(&editor));
    EXPECT_FALSE(editor.GetActGroup()->isVisibleTo(&editor));
    EXPECT_EQ(editor.GetNoActItem()->Caption(), u"Click the \"Add\" button to create an account."_s);
    const int id = AddLumpSum(u"House Sale"_s);
    editor.LoadAccount(id);
    EXPECT_FALSE(editor.GetNoActGroup()->isVisibleTo(&editor));
    EXPECT_TRUE(editor.GetActGroup()->isVisibleTo(&editor));
    // An id no account has: none shown.
    editor.LoadAccount(id + 100);
    // The unknown id is not kept: the editor reports 0, as it does when no account was asked for.
    EXPECT_EQ(editor.AccountID(), 0);
    EXPECT_TRUE(editor.GetNoActGroup()->isVisibleTo(&editor));
}

TEST_F(OtherActEditors, KnownIncomeEditedFieldByFieldIsStoredAsEntered)
{
    const int id = AddKnownIncome(u"Rent"_s);
    auto& editor = Open<TframeRetireKnownCashFlows>();
    editor.LoadAccount(id);
    QSignalSpy changed(&editor, &TframeBaseCFE::Changed);
    // Each event is chosen before its value. The reduction percent, for one, is disabled until a
    // reduction event is set.
    Choose(Find<TImageComboBox>(&editor, u"icbActOwner"_s), raoSpouse);
    Choose(Find<TImageComboBox>(&editor, u"icbPayPerYear"_s), 4);
    Enter(Find<TCurrencyEdit>(&editor, u"curPayValue"_s), 2450.5);
    Enter(Find<TCurrencyEdit>(&editor, u"curGrowthPreRetire"_s), 2.25);
    Enter(Find<TCurrencyEdit>(&editor, u"curGrowthPostRetire"_s), 1.5);
    Choose(Find<TImageComboBox>(&editor, u"icbStartingEvent"_s), kisAge);
    Enter(Find<TCurrencyEdit>(&editor, u"curStartingAge"_s), 66.5);
    Choose(Find<TImageComboBox>(&editor, u"icbEndingEvent"_s), kieDate);
    Enter(Find<TDateEdit>(&editor, u"dteEndingDate"_s), EncodeDate(2040, 5, 31));
    Choose(Find<TImageComboBox>(&editor, u"icbReduceEvent"_s), kireFristDeath);
    Enter(Find<TCurrencyEdit>(&editor, u"curReducePercent"_s), 40);
    Choose(Find<TImageComboBox>(&editor, u"icbPreRetireOption"_s), kipSave);
    Enter(Find<TCurrencyEdit>(&editor, u"curSavePercent"_s), 75);
    EXPECT_TRUE(editor.DataChanged());
    // Thirteen fields are edited, so the bound is a lower limit and not an exact count.
    EXPECT_GE(changed.count(), 12);

    // Read back from the database into a fresh list: the case's account
    // and the stored one agree value by value.
    TKnownIncomeActs stored(&Calcs().ActMgr());
    OtherActs().LoadKnownIncomeActs(0, stored, true);
    ASSERT_EQ(stored.Count(), 1);
    TKnownIncomeAct& back = *stored.Items(0);
    // This compares the two copies with each other; the single checks below compare with what was
    // typed, in case both copies hold the same wrong value.
    EXPECT_TRUE(TKnownIncomeAct::Fields().Equal(back, *Calcs().KnownIncomeActs().Items(0)));
    EXPECT_EQ(back.Owner(), raoSpouse);
    EXPECT_EQ(back.PayPerYear(), 4);
    EXPECT_EQ(back.PayValue(), Currency(2450.5));
    EXPECT_DOUBLE_EQ(back.GrowthPreRetire(), 2.25);
    EXPECT_DOUBLE_EQ(back.GrowthPostRetire(), 1.5);
    EXPECT_EQ(back.StartingMethod(), kisAge);
    EXPECT_DOUBLE_EQ(back.StartingValue(), 66.5);
    EXPECT_EQ(back.EndingMethod(), kieDate);
    // The ending value is one number whose meaning follows the ending method: here a date, with
    // other methods an age or a count of years.
    EXPECT_DOUBLE_EQ(back.EndingValue(), EncodeDate(2040, 5, 31));
    EXPECT_EQ(back.ReduceEvent(), kireFristDeath);
    EXPECT_DOUBLE_EQ(back.ReducePercent(), 40);
    EXPECT_EQ(back.PreRetireIncomeMethod(), kipSave);
    EXPECT_DOUBLE_EQ(back.SavePercent(), 75);
}

TEST_F(OtherActEditors, RenamingTrimsAndRefusesNamesInUse)
{
    OtherActs().UpdateFullSavingsAct(*Calcs().SavingsActs().AddDefault(0));
    // Named after the store, so the store did not write this name. That "brokerage" is refused
    // below shows that the test for names in use looks at the accounts in memory.
    Calcs().SavingsActs().Items(0)->SetName(u"Brokerage"_s);
    const int other = AddLumpSum(u"House Sale"_s);
    (void)other;
    const int id = AddKnownIncome(u"Rent"_s);
    auto& editor = Open<TframeRetireKnownCashFlows>();
    editor.LoadAccount(id);
    QSignalSpy renamed(&editor, &TframeBaseCFE::ActRenamed);
    QLineEdit* name = editor.GetActNameEditor();
    EXPECT_EQ(name->maxLength(), 30);

    // Blanks and tabs are cut from both ends before the name is stored and shown.
    Rename(name, u"  Rental Income \t"_s);
    EXPECT_EQ(name->text(), u"Rental Income"_s);
    EXPECT_EQ(Income(id, u"Knownsavigns_Name"_s), u"Rental Income"_s);
    EXPECT_EQ(renamed.count(), 1);
    // Letter case alone: accepted without the uniqueness test.
    Rename(name, u"RENTAL income"_s);
    EXPECT_EQ(Income(id, u"Knownsavigns_Name"_s), u"RENTAL income"_s);
    EXPECT_EQ(renamed.count(), 2);

    // This test adds no account called "Shortfall", yet the name is refused. "House Sale " is
    // trimmed before it is compared, and it belongs to a lump sum, so names must differ across
    // kinds and not just within one.
    const struct
    {
        QString Name;
        QString Msg;
    } refused[] = {
        {u"Shortfall"_s, u"Account name already in use."_s},
        {QString(), u"Account name must have at least one character"_s},
        {u"   "_s, u"Account name must have at least one character"_s},
        {u"brokerage"_s, u"Account name already in use."_s},
        {u"House Sale "_s, u"Account name already in use."_s},
    };
    for (const auto& c : refused)
    {
        // Cleared for each case, so that exactly one message per refused name can be checked.
        FUi.Errors.clear();
        Rename(name, c.Name);
        EXPECT_EQ(name->text(), u"RENTAL income"_s) << c.Name.toStdString();
        ASSERT_EQ(FUi.Errors.size(), 1) << c.Name.toStdString();
        EXPECT_TRUE(FUi.Errors.front().endsWith(u"Unable to rename account: "_s + c.Msg)) << c.Name.toStdString();
        EXPECT_EQ(Income(id, u"Knownsavigns_Name"_s), u"RENTAL income"_s);
    }
    // Still the two accepted renames: a refused one sends no signal.
    EXPECT_EQ(renamed.count(), 2);
}

TEST_F(OtherActEditors, BothOwnersReplaceTheOwnersEvents)
{
    const int id = AddKnownIncome(u"Annuity"_s);
    // Start, end and reduction are all tied to a single owner's age or death, so each of them must
    // be replaced once there are two owners.
    TKnownIncomeAct* act = Calcs().KnownIncomeActs().Items(0);
    act->SetStartingMethod(kisAge);
    act->SetStartingValue(67);
    act->SetEndingMethod(kieOwnersAge);
    act->SetEndingValue(90);
    act->SetReduceEvent(kireOwnersDeath);
    // Stores the events first, so that the row really starts with the owner's events and the
    // columns read below show a change.
    OtherActs().UpdateKnownIncomeAct(*act);
    auto& editor = Open<TframeRetireKnownCashFlows>();
    editor.LoadAccount(id);
    Choose(Find<TImageComboBox>(&editor, u"icbActOwner"_s), raoBoth);
    // One choice of owner rewrites four columns: the owner, the start as today, the end as a date
    // and the reduction as none.
    EXPECT_EQ(Income(id, u"ActOwner_Id"_s).toInt(), raoBoth);
    EXPECT_EQ(Income(id, u"Starting_Id"_s).toInt(), kisToday);
    EXPECT_EQ(Income(id, u"Ending_Id"_s).toInt(), kieDate);
    EXPECT_EQ(Income(id, u"ReduceEvent_ID"_s).toInt(), kireNone);
    // The owner's events are no longer offered; the increase is a COLA.
    auto* start = Find<TImageComboBox>(&editor, u"icbStartingEvent"_s);
    // The event must be missing from the items altogether; it is not enough that another one is
    // selected.
    for (int i = 0; i < start->ItemCount(); ++i)
        EXPECT_NE(start->Item(i).Value.toInt(), static_cast<int>(kisAge));
    EXPECT_EQ(start->EditValue().toInt(), kisToday);
    EXPECT_EQ(LayoutItemOf(Find<TCurrencyEdit>(&editor, u"curGrowthPreRetire"_s))->Caption(), u"Annual COLA"_s);
    EXPECT_FALSE(Shown(Find<TCurrencyEdit>(&editor, u"curGrowthPostRetire"_s)));
}

TEST_F(OtherActEditors, EndingEventProposesAValueForOneOwner)
{
    const int id = AddKnownIncome(u"Part-time"_s);
    auto& editor = Open<TframeRetireKnownCashFlows>();
    editor.LoadAccount(id);
    auto* ending = Find<TImageComboBox>(&editor, u"icbEndingEvent"_s);
    auto* value = Find<TCurrencyEdit>(&editor, u"curEndingValue"_s);
    // This single choice fills in 10 years and stores both the event and the proposed value.
    Choose(ending, kieYears);
    EXPECT_EQ(value->Value(), 10);
    EXPECT_EQ(Income(id, u"Ending_Id"_s).toInt(), kieYears);
    EXPECT_DOUBLE_EQ(Income(id, u"Ending_Value"_s).toDouble(), 10);
    EXPECT_EQ(LayoutItemOf(value)->Caption(), u"# of Years"_s);

    // Both owners: no proposal, but the change is stored.
    Choose(Find<TImageComboBox>(&editor, u"icbActOwner"_s), raoBoth);
    // A value other than the proposed 10, so that a new proposal would be noticed.
    Enter(value, 4);
    // Going to another event and back makes the return to years a real change. With a proposal the
    // value would be 10 again; it stays 4.
    Choose(ending, kieBothDeceased);
    Choose(ending, kieYears);
    EXPECT_EQ(Income(id, u"Ending_Id"_s).toInt(), kieYears);
    EXPECT_DOUBLE_EQ(Income(id, u"Ending_Value"_s).toDouble(), 4);
}

TEST_F(OtherActEditors, PercentReductionOnlyWithAReductionEvent)
{
    const int id = AddKnownIncome(u"Pension"_s);
    auto& editor = Open<TframeRetireKnownCashFlows>();
    editor.LoadAccount(id);
    auto* percent = Find<TCurrencyEdit>(&editor, u"curReducePercent"_s);
    // A new account starts with the percent disabled.
    EXPECT_FALSE(percent->isEnabled());
    Choose(Find<TImageComboBox>(&editor, u"icbReduceEvent"_s), kireFristDeath);
    EXPECT_TRUE(percent->isEnabled());
    Choose(Find<TImageComboBox>(&editor, u"icbReduceEvent"_s), kireNone);
    EXPECT_FALSE(percent->isEnabled());
}

TEST_F(OtherActEditors, LumpSumEventsShowTheirValue)
{
    const int id = AddLumpSum(u"Insurance"_s);
    TLumpSumAct* act = Calcs().LumpSumActs().Items(0);
    act->SetTrigger(lstClientAge);
    act->SetTriggerValue(75);
    OtherActs().UpdateLumpSumAct(*act);
    auto& editor = Open<TframeRetireLumpSum>();
    editor.LoadAccount(id);
    auto* trigger = Find<TImageComboBox>(&editor, u"icbTrigger"_s);
    auto* value = Find<TCurrencyEdit>(&editor, u"curTriggerValue"_s);
    auto* date = Find<TDateEdit>(&editor, u"dteTriggerDate"_s);
    auto* move = Find<QCheckBox>(&editor, u"lcbMovePreRetireEventToStart"_s);
    // The account starts at the client's age, so that trigger comes last and every step is a real
    // change. Value and date are never shown together, and the two deaths show neither. The check
    // box is enabled for a date and for the client's age, but not for years after retirement.
    const struct
    {
        TLumpSumTrigger Trigger;
        bool Value;
        bool Date;
        bool Move;
        QString Caption;
    } cases[] = {
        {lstClientDeath, false, false, false, {}},
        {lstYearsAfterRetire, true, false, false, u"Years After Client Retirement"_s},
        {lstDate, false, true, true, {}},
        {lstSpouseDeath, false, false, false, {}},
        {lstClientAge, true, false, true, u"Client's Age"_s},
    };
    for (const auto& c : cases)
    {
        Choose(trigger, c.Trigger);
        EXPECT_EQ(Lump(id, u"Trigger_Id"_s).toInt(), c.Trigger) << c.Trigger;
        EXPECT_EQ(Shown(value), c.Value) << c.Trigger;
        EXPECT_EQ(Shown(date), c.Date) << c.Trigger;
        EXPECT_EQ(move->isEnabled(), c.Move) << c.Trigger;
        // The caption matters only while the value is shown; the other cases leave it empty in the
        // table.
        if (c.Value)
            EXPECT_EQ(LayoutItemOf(value)->Caption(), c.Caption);
    }
}

TEST_F(OtherActEditors, ALifeExpectancyEventKeepsItsStoredValue)
{
    const int id = AddLumpSum(u"Insurance"_s);
    // Written straight to the row, so that the starting state of a death with value 0 does not
    // pass through an editor.
    FDB->ExecuteSQL(u"update CashInfusionInfo set Trigger_Id = %1, Trigger_Value = 0 where CashInfusion_Id = %2"_s
                        .arg(int(lstClientDeath))
                        .arg(id),
                    true);
    // Emptied before loading, so that the list holds only what the database has. Pointers to the
    // earlier accounts must not be used after this.
    Calcs().LumpSumActs().Clear();
    OtherActs().LoadLumpSumActs(0, Calcs().LumpSumActs());
    auto& editor = Open<TframeRetireLumpSum>();
    editor.LoadAccount(id);
    auto* value = Find<TCurrencyEdit>(&editor, u"curTriggerValue"_s);
    EXPECT_FALSE(Shown(value));
    EXPECT_FALSE(Shown(Find<TDateEdit>(&editor, u"dteTriggerDate"_s)));
    // What the hidden editors hold is not the trigger's value.
    value->SetValue(55);
    // An edit of another field makes the editor store while its hidden value editor holds 55. The
    // trigger's value must still be 0 afterwards.
    Enter(Find<TCurrencyEdit>(&editor, u"curDistValue"_s), 50000);
    EXPECT_DOUBLE_EQ(Lump(id, u"DistValue"_s).toDouble(), 50000);
    EXPECT_EQ(Lump(id, u"Trigger_Id"_s).toInt(), lstClientDeath);
    EXPECT_DOUBLE_EQ(Lump(id, u"Trigger_Value"_s).toDouble(), 0);
}

TEST_F(OtherActEditors, LumpSumEditedIsStoredAndGrowthKeepsItsRange)
{
    const int id = AddLumpSum(u"House Sale"_s);
    auto& editor = Open<TframeRetireLumpSum>();
    editor.LoadAccount(id);
    Choose(Find<TImageComboBox>(&editor, u"icbTrigger"_s), lstDate);
    Enter(Find<TDateEdit>(&editor, u"dteTriggerDate"_s), EncodeDate(2033, 4, 15));
    Enter(Find<TCurrencyEdit>(&editor, u"curDistValue"_s), 250000);
    auto* growth = Find<TCurrencyEdit>(&editor, u"curGrowth"_s);
    // An entry the editor's range refuses shows no box of its own: the
    // editor goes back to its value.
    SetEditErrorDisplay([](QWidget*, const QString&) {});
    // The low end of the range: -10 is stored, while -11 below is refused and leaves -10 in both
    // the row and the editor.
    Type(growth, u"-10"_s);
    EXPECT_DOUBLE_EQ(Lump(id, u"Growth"_s).toDouble(), -10);
    // Below the range: the editor refuses it and nothing is stored.
    Type(growth, u"-11"_s);
    // The display is set by a free function and not on this editor, so it is put back before the
    // checks, one of which can end the test early.
    SetEditErrorDisplay({});
    EXPECT_DOUBLE_EQ(Lump(id, u"Growth"_s).toDouble(), -10);
    EXPECT_EQ(growth->Value(), -10);
    // The trigger's date is kept as a number in the same column that holds an age or a count of
    // years for other triggers.
    EXPECT_DOUBLE_EQ(Lump(id, u"Trigger_Value"_s).toDouble(), EncodeDate(2033, 4, 15));
    EXPECT_DOUBLE_EQ(Lump(id, u"DistValue"_s).toDouble(), 250000);
    TLumpSumActs stored(&Calcs().ActMgr());
    OtherActs().LoadLumpSumActs(0, stored);
    ASSERT_EQ(stored.Count(), 1);
    EXPECT_TRUE(TLumpSumAct::Fields().Equal(*stored.Items(0), *Calcs().LumpSumActs().Items(0)));
    // The calculated values follow.
    QTest::qWait(80);
    // The label is given time to follow the edits, and it shows the month and year without the
    // day: April 15, 2033 reads "April, 2033".
    EXPECT_EQ(Find<QLabel>(&editor, u"lblEventDate"_s)->text(), u"April, 2033"_s);
}

TEST_F(OtherActEditors, OneReceivingAccountShowsAsALabelAndAGoneOneFallsBackToNormal)
{
    TSavingsAct* savings = Calcs().SavingsActs().AddDefault(0);
    savings->SetName(u"Brokerage"_s);
    // The savings account is stored as well, so that it exists both in the case and in the
    // database before a lump sum refers to it.
    OtherActs().UpdateFullSavingsAct(*savings);
    const int id = AddLumpSum(u"Inheritance"_s);
    auto& editor = Open<TframeRetireLumpSum>();
    editor.LoadAccount(id);
    auto* method = Find<TImageComboBox>(&editor, u"icbDistMethod"_s);
    // Choosing the method is possible only while there is a savings account to receive the money;
    // once it is deleted, a label takes the place of the choice.
    ASSERT_TRUE(Shown(method));
    Choose(method, lsdmDeposit);
    QCoreApplication::processEvents();
    // The lump sum refers to its receiving account by unique name, not by id or by the name shown.
    EXPECT_EQ(Lump(id, u"DistActUniqueName"_s), savings->GetUniqueName());
    EXPECT_TRUE(Shown(Find<QLabel>(&editor, u"lblDistAct"_s)));
    EXPECT_EQ(Find<QLabel>(&editor, u"lblDistAct"_s)->text(), u"Brokerage"_s);
    EXPECT_FALSE(Shown(Find<TImageComboBox>(&editor, u"icbDistAct"_s)));

    // The receiving account deleted: loaded again the sum is paid as income.
    OtherActs().DeleteSavingsAct(savings->GetActID());
    // The id is read from the account itself, so the row is deleted first and the account in
    // memory last. The pointer must not be used after this.
    Calcs().SavingsActs().DeleteActID(savings->GetActID());
    editor.LoadAccount(id);
    EXPECT_EQ(method->EditValue().toInt(), lsdmNormal);
    EXPECT_FALSE(Shown(method));
    EXPECT_TRUE(Shown(Find<QLabel>(&editor, u"lblDistMethodNormal"_s)));
}

TEST_F(OtherActEditors, AStoreThatFailsLeavesTheStoredValuesShown)
{
    const int id = AddKnownIncome(u"Rent"_s);
    auto& editor = Open<TframeRetireKnownCashFlows>();
    editor.LoadAccount(id);
    auto* pay = Find<TCurrencyEdit>(&editor, u"curPayValue"_s);
    Enter(pay, 900);
    // Makes sure that 900 really was stored, since the checks after the failed store compare with
    // it.
    ASSERT_EQ(Income(id, u"PayValue"_s).toDouble(), 900);
    RefuseWrites(u"KnownIncomeInfo"_s);
    // Attached after the good store, so that it counts the failing one alone.
    QSignalSpy changed(&editor, &TframeBaseCFE::Changed);
    Enter(pay, 1500);
    EXPECT_EQ(changed.count(), 0);
    // The refused 1500 is undone in both places, the control and the account in memory, so neither
    // differs from the row.
    EXPECT_EQ(pay->Value(), 900);
    EXPECT_EQ(Calcs().KnownIncomeActs().Items(0)->PayValue(), Currency(900));
    ASSERT_EQ(FUi.Errors.size(), 1);
    EXPECT_TRUE(FUi.Errors.front().contains(u"the editor shows it as it is stored"_s)) << FUi.Errors.front().toStdString();
    // A rename that cannot be stored keeps the old name too.
    Rename(editor.GetActNameEditor(), u"Rental"_s);
    // The name is in the same table, so its store fails too, and both the editor and the account
    // go back to "Rent".
    EXPECT_EQ(editor.GetActNameEditor()->text(), u"Rent"_s);
    EXPECT_EQ(Calcs().KnownIncomeActs().Items(0)->GetName(), u"Rent"_s);
}

TEST_F(OtherActEditors, AddAndDeleteStoreAndSignal)
{
    auto& editor = Open<TframeRetireLumpSum>();
    QSignalSpy list(&editor, &TframeBaseCFE::AccountListChanged);
    editor.AddAccount();
    ASSERT_EQ(list.count(), 1);
    // The signal's second argument is the id of the added account; after a delete it is 0.
    const int id = list.at(0).at(1).toInt();
    EXPECT_GT(id, 0);
    EXPECT_EQ(Lump(id, u"Fund_Name"_s), u"New Lump Sum Account #1"_s);
    editor.AddAccount();
    EXPECT_EQ(Calcs().LumpSumActs().Items(1)->GetName(), u"New Lump Sum Account #2"_s);
    // The account is loaded before it is deleted, so the editor is showing it when it goes.
    editor.LoadAccount(id);
    editor.DeleteAccount(id);
    // Two adds and one delete, each telling the host once.
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.at(2).at(1).toInt(), 0);
    EXPECT_TRUE(Lump(id, u"Fund_Name"_s).isNull());
    EXPECT_EQ(Calcs().LumpSumActs().Count(), 1);
    // The editor does not move on to the account that is left; it shows none until the host loads
    // one.
    EXPECT_EQ(editor.AccountID(), 0);
}

TEST_F(OtherActEditors, SavingsSolutionsAreNotTheirs)
{
    auto& editor = Open<TframeRetireKnownCashFlows>();
    try
    {
        editor.AssignToEditors(true, {}, u"TKnownIncomeAct_1"_s);
        // Reached only when the call returns normally, so a call that is silently accepted fails
        // the test.
        FAIL() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"unhandled AssignToEditors in TframeRetireKnownCashFlows"_s);
    }
}
