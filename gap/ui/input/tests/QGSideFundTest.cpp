// The side fund frame on a real client database: the stored values shown,
// every change stored in the pension row at once, a rate the agent leaves
// unchanged or out of range storing nothing, radio clicks during a load
// storing nothing, the case's rates taken only when asked, a database that
// refuses the write leaving the stored values shown with a message, and a
// picture of the frame at 1366 x 768.
#include "gap/ui/input/QGSideFund.h"

#include "MasterdmTestSupport.h"

#include "database/DBEditDataSet.h"
#include "database/DatasetFields.h"
#include "database/modules/GapAnalysisDM.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/NeedsRegistration.h"
#include "engine/rules/RetireCalcSettings.h"
#include "plans/RetirePerson.h"
#include "platform/ui/Editors.h"
#include "tests/support/ScriptedUi.h"

#include <QCheckBox>
#include <QScopeGuard>
#include <QDir>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Puts the side fund frame on top of a real pension row and follows a value from the editor
// through the data module into the database and back. SetUp creates a client and its pension row;
// a test then writes its starting values with SetPension and calls Open, which loads them into a
// new module and frame. Stored reads the row by a query of its own, so a change left unposted in
// the module would be noticed. FChanges counts what the frame reports as edits, and the scripted
// UI collects its messages.
class QGSideFundFrame : public MasterdmTest
{
protected:
    void SetUp() override
    {
        MasterdmTest::SetUp();
        // The scripted UI is in place before a client is loaded, so a message from that point on
        // is collected.
        FOld = SetUi(&FUi);
        RegisterNeedModelClasses();
        RegisterRetirePersonKind();
        FClientID = InsertClient(u"Ann"_s, u"Lee"_s);
        FDM->LoadFile(FClientID);
        // The client's pension row, made as a first load makes it.
        TRetireCalcs calcs(false);
        TdmFedPenData module(*FDM, &calcs, false);
        module.LoadClient();
        // Posts the new pension row. SetPension is an update and would change nothing if the row
        // were not in the table yet.
        PostIfEditing(module.dsqPension());
    }
    void TearDown() override
    {
        // Released in the reverse order of their making: the frame refers to the module and the
        // calculation, and the module to the calculation. All three go before the base class takes
        // the database down.
        FFrame.reset();
        FModule.reset();
        FCalcs.reset();
        SetUi(FOld);
        MasterdmTest::TearDown();
    }
    void SetPension(const QString& aAssignments)
    {
        // Writes past the module, so it has to run before Open; a module that is already loaded
        // does not learn of it from here. The argument is the list of assignments as SQL text.
        FDB->ExecuteSQL(u"update PensionInfo set %1 where Client_Id = %2"_s.arg(aAssignments).arg(FClientID), true);
    }
    // What the database holds now, read afresh.
    QVariant Stored(const QString& aColumn)
    {
        // The column name goes into the text of the query, because a name cannot be bound as a
        // parameter; the client's ID is bound.
        return FDB->SelectValue(u"select %1 from PensionInfo where Client_Id = :ID"_s.arg(aColumn),
                                {{u"ID"_s, FClientID}});
    }
    // Each call builds a new calculation, module and frame, so the values shown come from the
    // database and not from an earlier module.
    TframeQGSideFund& Open()
    {
        FCalcs = std::make_unique<TRetireCalcs>(false);
        FModule = std::make_unique<TdmFedPenData>(*FDM, FCalcs.get(), false);
        FModule->LoadClient();
        FFrame = std::make_unique<TframeQGSideFund>(nullptr, *FModule, *FCalcs);
        FFrame->resize(700, 400);
        FFrame->LoadData();
        FFrame->show();
        // Made last, so it counts what happens after the frame is loaded and shown. A further Open
        // replaces it and the count starts at 0 again.
        FChanges = std::make_unique<QSignalSpy>(FFrame.get(), &TframeQGSideFund::DataChanged);
        return *FFrame;
    }
    // Types aText into aEdit and leaves it.
    static void Enter(TPercentEdit* aEdit, const QString& aText)
    {
        aEdit->SetText(aText);
        // Stands for leaving the editor: the text is checked here, and then taken or refused.
        aEdit->ValidateEdit();
    }
    // The database answers every change of aTable as a read-only file does.
    void RefuseUpdates(const QString& aTable)
    {
        // The exception's text is what the frame later has to pass on in its message, which the
        // test recognises by the words read-only.
        FDB->ExecuteSQL(u"create exception E_SIDEFUND_RO 'attempted update during read-only transaction'"_s, true);
        // Fires before an update and stops it, while reading still works. SetPension is an update
        // too, so it has to come first.
        FDB->ExecuteSQL(u"create trigger T_SIDEFUND_RO for %1 before update as begin exception E_SIDEFUND_RO; end"_s
                            .arg(aTable),
                        true);
    }

    TScriptedUi FUi;
    IUi* FOld = nullptr;
    int FClientID = 0;
    std::unique_ptr<TRetireCalcs> FCalcs;
    std::unique_ptr<TdmFedPenData> FModule;
    std::unique_ptr<TframeQGSideFund> FFrame;
    std::unique_ptr<QSignalSpy> FChanges;
};

}   // namespace

TEST_F(QGSideFundFrame, ShowsTheStoredValuesAndAnUnknownExcessChoiceAsDeposit)
{
    struct TCase
    {
        int Stored;
        const char* Checked;
    };
    // 0, 1 and 2 each have their own button. 5 and -1 lie on either side of that range and fall
    // back to the deposit button instead of leaving none checked.
    for (const TCase& c : {TCase{0, "lrbExcessIncomeDeposit"}, TCase{1, "lrbExcessIncomeCalendarYear"},
                           TCase{2, "lrbExcessIncomeIgnore"}, TCase{5, "lrbExcessIncomeDeposit"},
                           TCase{-1, "lrbExcessIncomeDeposit"}})
    {
        SetPension(u"PreRetSideFundInt = 6.25, PostRetSideFundInt = 4.5, IncMonthlySavings = 'T', "
                   "HandleExcessIncome_ID = %1"_s.arg(c.Stored));
        TframeQGSideFund& frame = Open();
        EXPECT_TRUE(frame.findChild<QRadioButton*>(QString::fromLatin1(c.Checked))->isChecked()) << c.Stored;
        EXPECT_DOUBLE_EQ(frame.PreRetireEdit()->Value(), 6.25);
        EXPECT_DOUBLE_EQ(frame.RetireEdit()->Value(), 4.5);
        EXPECT_TRUE(frame.SavingsRaises()->isChecked());
        EXPECT_EQ(FChanges->count(), 0) << "loading is no change";
    }
    // The last frame is still open after the loop. Its 6.25 is shown with four decimals and a
    // percent sign.
    EXPECT_EQ(FFrame->PreRetireEdit()->Text(), u"6.2500%"_s);
    EXPECT_TRUE(FFrame->findChild<QLabel*>(u"lliDescrip"_s)->text().startsWith(u"PELX will calculate"_s));
}

// Each change the agent makes is in the database at once, and the case
// takes what the frame shows.
TEST_F(QGSideFundFrame, EveryChangeIsStoredAtOnce)
{
    SetPension(u"PreRetSideFundInt = 5, PostRetSideFundInt = 4, IncMonthlySavings = 'F', HandleExcessIncome_ID = 0"_s);
    TframeQGSideFund& frame = Open();
    // Each entry is checked in the database right after it is made, with no save call in between.
    Enter(frame.PreRetireEdit(), u"7.125"_s);
    EXPECT_DOUBLE_EQ(Stored(u"PreRetSideFundInt"_s).toDouble(), 7.125);
    EXPECT_EQ(FChanges->count(), 1);
    Enter(frame.RetireEdit(), u"3.5"_s);
    EXPECT_DOUBLE_EQ(Stored(u"PostRetSideFundInt"_s).toDouble(), 3.5);
    frame.SavingsRaises()->click();
    // Trimmed before comparing, so padding around the stored letter makes no difference.
    EXPECT_EQ(Stored(u"IncMonthlySavings"_s).toString().trimmed(), u"T"_s);
    // A click turns one button on and another off but counts as one change; the buttons store 1
    // and then 2.
    frame.ExcessIncomeButton(rheiSideFundForYear)->click();
    EXPECT_EQ(Stored(u"HandleExcessIncome_ID"_s).toInt(), 1);
    frame.ExcessIncomeButton(rheiIgnore)->click();
    EXPECT_EQ(Stored(u"HandleExcessIncome_ID"_s).toInt(), 2);
    // Two rates, one check box and two radio clicks make five.
    EXPECT_EQ(FChanges->count(), 5);
    EXPECT_NE(FModule->dsqPension().State(), dsEdit) << "nothing left unposted";

    // Carries the frame's values into the calculation, which is where the rates and the excess
    // choice are then read from.
    frame.AssignFromEditors();
    EXPECT_DOUBLE_EQ(FCalcs->RetireValues().PreRetireROR(), 7.125);
    EXPECT_DOUBLE_EQ(FCalcs->RetireValues().RetireROR(), 3.5);
    EXPECT_TRUE(FCalcs->RetireValues().IncreaseMonthlySavings());
    EXPECT_EQ(FCalcs->Settings().HandleExcessIncome(), rheiIgnore);

    // A client loaded afresh shows it all.
    FFrame.reset();
    // The old frame is released first, because Open replaces the module and the calculation that
    // it refers to.
    TframeQGSideFund& again = Open();
    EXPECT_DOUBLE_EQ(again.PreRetireEdit()->Value(), 7.125);
    EXPECT_TRUE(again.ExcessIncomeButton(rheiIgnore)->isChecked());
}

TEST_F(QGSideFundFrame, AnUnchangedOrRefusedRateStoresNothing)
{
    SetPension(u"PreRetSideFundInt = 5, PostRetSideFundInt = 4"_s);
    TframeQGSideFund& frame = Open();
    // The text differs from the 5.0000% style on show, but the value is the stored 5, so nothing
    // is written or reported.
    Enter(frame.PreRetireEdit(), u"5"_s);
    EXPECT_EQ(FChanges->count(), 0) << "left without a change";
    // Outside 0 to 12: the editor refuses the entry with its message; the
    // stored rate stays.
    QStringList messages;
    SetEditErrorDisplay([&messages](QWidget*, const QString& aText) { messages << aText; });
    // The handler refers to the local list, so it is removed on every way out of the test. The
    // guard is declared after the list and therefore runs before the list is destroyed.
    const auto restore = qScopeGuard([] { SetEditErrorDisplay({}); });
    // One value above the range and one below. Both have to leave the 4 in the editor, in the
    // database and in the frame's input.
    for (const QString& text : {u"12.5"_s, u"-1"_s})
    {
        messages.clear();
        Enter(frame.RetireEdit(), text);
        EXPECT_EQ(messages.size(), 1) << text.toStdString();
        EXPECT_DOUBLE_EQ(frame.RetireEdit()->Value(), 4) << text.toStdString();
        EXPECT_DOUBLE_EQ(Stored(u"PostRetSideFundInt"_s).toDouble(), 4) << text.toStdString();
        EXPECT_DOUBLE_EQ(frame.Input().RetireROR, 4) << text.toStdString();
    }
    EXPECT_EQ(FChanges->count(), 0);
    // The limit itself belongs to the range: 12 is stored where 12.5 was refused.
    Enter(frame.RetireEdit(), u"12"_s);
    EXPECT_DOUBLE_EQ(Stored(u"PostRetSideFundInt"_s).toDouble(), 12) << "the top of the range is taken";
}

TEST_F(QGSideFundFrame, ARadioClickDuringTheHostsLoadStoresNothing)
{
    SetPension(u"HandleExcessIncome_ID = 0"_s);
    TframeQGSideFund& frame = Open();
    frame.BeginUpdate();
    // Between BeginUpdate and EndUpdate a click counts as part of loading; it is neither stored
    // nor reported, and EndUpdate does not catch up on it.
    frame.ExcessIncomeButton(rheiIgnore)->click();
    frame.EndUpdate();
    EXPECT_EQ(Stored(u"HandleExcessIncome_ID"_s).toInt(), 0);
    EXPECT_EQ(FChanges->count(), 0);
}

TEST_F(QGSideFundFrame, TheCasesRatesAreTakenOnlyWhenAsked)
{
    SetPension(u"PreRetSideFundInt = 5, PostRetSideFundInt = 4, HandleExcessIncome_ID = 0"_s);
    TframeQGSideFund& frame = Open();
    FCalcs->RetireValues().SetPreRetireROR(8);
    FCalcs->RetireValues().SetRetireROR(6);
    FCalcs->Settings().SetHandleExcessIncome(rheiSideFundForYear);
    // With the flag off and an empty set the rates 8 and 6 stay in the calculation and the row
    // keeps 5 and 4. The excess choice is taken all the same.
    frame.AssignToEditors(false, {}, QString());
    EXPECT_DOUBLE_EQ(Stored(u"PreRetSideFundInt"_s).toDouble(), 5);
    EXPECT_DOUBLE_EQ(Stored(u"PostRetSideFundInt"_s).toDouble(), 4);
    EXPECT_TRUE(frame.ExcessIncomeButton(rheiSideFundForYear)->isChecked()) << "the radio items still follow";
    TRetireSavingsSolutionSet retireOnly;
    // The set picks out single rates: with this member the retirement rate goes from 4 to 6, while
    // the rate before retirement stays at 5.
    retireOnly.Include(cvAddSavingsRetireROR);
    frame.AssignToEditors(false, retireOnly, QString());
    EXPECT_DOUBLE_EQ(Stored(u"PreRetSideFundInt"_s).toDouble(), 5);
    EXPECT_DOUBLE_EQ(Stored(u"PostRetSideFundInt"_s).toDouble(), 6);
    // With the flag on, the set no longer matters: it is empty, yet the 8 is taken, stored and
    // shown.
    frame.AssignToEditors(true, {}, QString());
    EXPECT_DOUBLE_EQ(Stored(u"PreRetSideFundInt"_s).toDouble(), 8);
    EXPECT_DOUBLE_EQ(frame.PreRetireEdit()->Value(), 8);
    EXPECT_EQ(FChanges->count(), 0) << "the case's values are no edit of the agent";
}

// The database refuses the write (as a read-only file does): the frame
// shows the stored values again and says why.
TEST_F(QGSideFundFrame, ARefusedWriteLeavesTheStoredValuesShown)
{
    SetPension(u"PreRetSideFundInt = 5, PostRetSideFundInt = 4, IncMonthlySavings = 'F', HandleExcessIncome_ID = 0"_s);
    TframeQGSideFund& frame = Open();
    // Comes after the values are written and the frame is loaded, so that the agent's entry is
    // what runs into the refusal.
    RefuseUpdates(u"PensionInfo"_s);
    Enter(frame.PreRetireEdit(), u"9"_s);
    // The message may arrive as a question or as an error, but there must be exactly one. ASSERT,
    // because the next line reads the first entry of one of the lists.
    ASSERT_EQ(FUi.Questions.size() + FUi.Errors.size(), 1u);
    const QString shown = FUi.Errors.isEmpty() ? FUi.Questions[0].Text : FUi.Errors[0];
    EXPECT_TRUE(shown.contains(u"could not be stored; the frame shows them as they are stored"_s))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"read-only"_s)) << shown.toStdString();
    // The refused 9 is gone from the editor and from the frame's input as well, so a later
    // calculation cannot pick it up.
    EXPECT_DOUBLE_EQ(frame.PreRetireEdit()->Value(), 5);
    EXPECT_DOUBLE_EQ(frame.Input().PreRetireROR, 5);
    EXPECT_DOUBLE_EQ(Stored(u"PreRetSideFundInt"_s).toDouble(), 5);
    // The buttons and the check box go back too: the click is undone on screen because its value
    // never reached the row.
    frame.ExcessIncomeButton(rheiIgnore)->click();
    EXPECT_TRUE(frame.ExcessIncomeButton(rheiDepositSideFund)->isChecked());
    frame.SavingsRaises()->click();
    EXPECT_FALSE(frame.SavingsRaises()->isChecked());
    EXPECT_EQ(FChanges->count(), 0);
    // A dataset left in edit state would carry the refused value into the next post, so the failed
    // change has to be cancelled.
    EXPECT_NE(FModule->dsqPension().State(), dsEdit);
}

TEST_F(QGSideFundFrame, PictureOfTheFrame)
{
    SetPension(u"PreRetSideFundInt = 6.5, PostRetSideFundInt = 4.25, IncMonthlySavings = 'T', "
               "HandleExcessIncome_ID = 1"_s);
    TframeQGSideFund& frame = Open();
    QWidget window;
    window.resize(1366, 768);
    window.setStyleSheet(QString());
    // The window now owns the frame as its child, while FFrame still holds it as well; that lasts
    // until the parent is cleared at the end.
    frame.setParent(&window);
    frame.setGeometry(0, 0, 1366, 768);
    window.show();
    // With the focus on the window, no editor of the frame draws a caret or a selection into the
    // picture.
    window.setFocus();
    QTest::qWait(80);
    const QString dir = QDir::currentPath() + u"/artifacts/gap-accounts"_s;
    QDir().mkpath(dir);
    // Checks that a picture could be written, not what it looks like. The folder is made below the
    // working directory if it does not exist.
    EXPECT_TRUE(window.grab().save(dir + u"/gap-accounts-sidefund-1366x768.png"_s));
    // Takes the frame back before the window is destroyed, which would otherwise delete it and
    // leave FFrame to delete it a second time.
    frame.setParent(nullptr);
}
