// The client and spouse frame on a real client database, as the Gap
// Analysis window will host it: a household loaded into the editors, an
// edit turned into one change event and back into the rows, the spouse tab
// following the include-spouse box, the dates of birth passed between the
// persons, and pictures of the Client and Spouse tabs for a DB plan, a DC
// plan with Roth and no plan at 1366 x 768 (build-test/artifacts/gap-input/,
// copied to docs/screenshots by scripts/gap-input-screenshots.sh).
#include "gap/ui/input/QGClientData.h"

#include "MasterdmTestSupport.h"

#include "core/DefaultSetup.h"
#include "core/GapSettingsRegistration.h"
#include "core/SetupPensionClass.h"
#include "core/types/IniFiles.h"
#include "database/DBEditDataSet.h"
#include "database/DatasetFields.h"
#include "database/modules/GapAnalysisDM.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/needs/NeedsRegistration.h"
#include "gap/QGPersonData.h"
#include "gap/tests/QGCustomPlanFixture.h"
#include "gap/tests/QGTestPlans.h"
#include "plans/FundTypes.h"
#include "plans/PensionPlanLookup.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/tests/DBAccountFixture.h"
#include "plans/library/PensionFactory.h"
#include "plans/model/PensionPlan.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/PELXBaseFrame.h"
#include "shell/forms/PromptsCustomGUI.h"
#include "tests/support/SourceTree.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

// These ids tie three things together: the key in the plan lookup, the PensionPlan_ID written to a
// person's row, and the value chosen in the plan box.
constexpr int DBPlanID = 7001;
constexpr int DCRothPlanID = 7101;
constexpr int CustomPlanID = 7201;

}   // namespace

// Works on one household with a client and a spouse row. Tests change the rows first with
// SetColumns or SetHousehold and then call Open, which builds a new case and frame from the
// database.
class QGClientDataFrame : public MasterdmTest
{
protected:
    void SetUp() override
    {
        MasterdmTest::SetUp();
        // The data master made by the base class is dropped before the configuration is freed, and
        // a new one is made once the settings classes are registered.
        FDM.reset();
        FreeConfig();
        RegisterSettingsClasses(GapSettingsRegistrations());
        FDM = std::make_unique<TdmMaster>(*FDB);
        RegisterPlanFundTypes();
        RegisterNeedModelClasses();
        auto lookup = std::make_unique<TPensionPlanMapLookup>();
        lookup->Plans[DBPlanID] = DBAccountMakePlan(DBAccountPlanText(), DBPlanID);
        lookup->Plans[DCRothPlanID] = QGDCRothPlan(DCRothPlanID);
        lookup->Plans[CustomPlanID] = QGDCRothPlan(CustomPlanID);
        // Both DC plans are made alike. This one gets custom input on top, which gives it the
        // Bonus prompt and the two plan questions the tests look for.
        QGAddCustomInput(*lookup->Plans[CustomPlanID]);
        // The lookup is shared by the whole program, so the previous one is kept and put back in
        // TearDown.
        FPreviousLookup = SetPensionPlanLookup(std::move(lookup));
        FClientID = InsertClient(u"Ann"_s, u"Lee"_s, u"Bo"_s);
        // The column list and the value list are matched by position, so a column added to one
        // needs its value at the same place in the other.
        FClientPerson = InsertPerson(FClientID, csClient,
                                     u"DOB, RetireAge, RetireMonth, PayPerYear, PaycheckValue, Raises"_s,
                                     u"'1965-03-14', 65, 6, 12, 6500, 3"_s);
        FSpousePerson = InsertPerson(FClientID, csSpouse, u"DOB, RetireAge, RetireMonth, PayPerYear, PaycheckValue"_s,
                                     u"'1967-08-20', 62, 1, 26, 2100"_s);
        // Comes last, so that the master loads the household with both person rows in place.
        FDM->LoadFile(FClientID);
    }
    // The frame holds references to the home and goes first. The home follows while the plans of
    // this test can still be looked up, and then the earlier lookup returns.
    void TearDown() override
    {
        FFrame.reset();
        FHome.reset();
        SetPensionPlanLookup(std::move(FPreviousLookup));
        MasterdmTest::TearDown();
    }

    // The order of the members matters: Calcs takes the address of Kind, and Module the address of
    // Calcs. They are built from top to bottom and destroyed in reverse, so neither outlives what
    // it points to.
    struct THome
    {
        THome(TdmMaster& aMaster) : Calcs(false, &Kind), Module(aMaster, &Calcs, false) { Module.LoadClient(); }
        TRetirePersonKind Kind;
        TRetireCalcs Calcs;
        TdmFedPenData Module;
    };

    // The frame as the window shows it: in a 1366 x 768 window, loaded.
    TframeQGClientData& Open()
    {
        // A test may open the frame several times. The old frame has to go before its home is
        // replaced in the next line.
        FFrame.reset();
        FHome = std::make_unique<THome>(*FDM);
        FWindow.resize(1366, 768);
        FFrame = std::make_unique<TframeQGClientData>(&FWindow, *FDM, FHome->Module, FHome->Calcs, FDefaults, FConfig);
        // The input panel takes the left of the window; the result pages
        // will take the rest.
        FFrame->setGeometry(0, 0, 600, 768);
        // The data is loaded before the window shows, and AfterLoaded follows once it is visible.
        FFrame->LoadData();
        FWindow.show();
        FFrame->AfterLoaded();
        QCoreApplication::processEvents();
        return *FFrame;
    }
    // Pastes aAssignments into the statement as its set list. Callers fill in their own
    // placeholders first, since a marker left in the text would take the person id meant for the
    // where clause.
    void SetColumns(int aPersonID, const QString& aAssignments)
    {
        FDB->ExecuteSQL(u"update PersonInfo set %1 where Person_Id = %2"_s.arg(aAssignments).arg(aPersonID), true);
        // The master may still have the old rows open. Closing both persons' datasets makes
        // LoadFile read them again.
        for (TClientSpouse cs : {csClient, csSpouse})
            FDM->GetCSDataset(cs).Close();
        FDM->LoadFile(FClientID);
    }
    // Writes the household row without loading the client again, so it has to come before Open.
    void SetHousehold(const QString& aAssignments)
    {
        FDB->ExecuteSQL(u"update PensionInfo set %1 where Client_Id = %2"_s.arg(aAssignments).arg(FClientID), true);
    }
    // aBase is the name shared by the client's and the spouse's editors; aCS decides whose editor
    // is looked at.
    bool Shown(TClientSpouse aCS, const QString& aBase) const
    {
        QWidget* w = FFrame->Person(aCS).FindWidget(aBase);
        EXPECT_NE(w, nullptr) << aBase.toStdString();
        return w && w->isVisibleTo(&FWindow);
    }
    // A picture of the window with aCS's tab in front.
    void Picture(TClientSpouse aCS, const QString& aName)
    {
        // Tab 0 is the client and tab 1 the spouse.
        FFrame->ClientSpouseTabs()->setCurrentIndex(aCS == csSpouse ? 1 : 0);
        QTest::qWait(80);
        const QString dir = QDir::currentPath() + u"/artifacts/gap-input"_s;
        QDir().mkpath(dir);
        // Nothing is wider than the panel (no editor is cut off).
        EXPECT_LE(FFrame->findChild<TLayoutControl*>(u"lcQGPersonData"_s)->minimumSizeHint().width(), 600) << aName.toStdString();
        // The picture goes to a folder below the working directory. Saving it is checked, its
        // content is not.
        EXPECT_TRUE(FWindow.grab().save(dir + u"/"_s + aName + u"-1366x768.png"_s)) << aName.toStdString();
    }

    TDefaultSetup FDefaults{nullptr};
    TPensionConfig FConfig{nullptr};
    std::unique_ptr<IPensionPlanLookup> FPreviousLookup;
    std::unique_ptr<THome> FHome;
    QWidget FWindow;
    // The frame is also a child of FWindow. Resetting the pointer takes it out of the window's
    // children, so it is deleted once.
    std::unique_ptr<TframeQGClientData> FFrame;
    int FClientID = 0;
    int FClientPerson = 0;
    int FSpousePerson = 0;
};

TEST_F(QGClientDataFrame, LoadsTheHouseholdIntoTheEditors)
{
    // The entry date is written to EnteredPlanDate and is expected in the editor called dteDOE.
    SetColumns(FClientPerson, u"PensionPlan_ID = %1, EnteredPlanDate = '1990-07-01'"_s.arg(DBPlanID));
    TframeQGClientData& frame = Open();
    TQGPersonDataFields& client = frame.Person(csClient);
    EXPECT_EQ(client.Find<TSpinEdit>(u"spnRetireAge"_s)->Value(), 65);
    EXPECT_EQ(client.Find<TCurrencyEdit>(u"curPaycheckIncome"_s)->Value(), 6500);
    EXPECT_EQ(client.Find<TImageComboBox>(u"icbRetirePlan"_s)->EditValue().toInt(), DBPlanID);
    EXPECT_EQ(client.Find<TDateEdit>(u"dteDOE"_s)->Date(), EncodeDate(1990, 7, 1));
    // Which fields show depends on the plan: a DB plan asks for the entry date and has no use for
    // the DC group.
    EXPECT_TRUE(Shown(csClient, u"liDOE"_s));
    EXPECT_FALSE(Shown(csClient, u"lgDCPlanFields"_s));
    // One refresh per person when the load ended.
    EXPECT_EQ(client.LockCount(), 0);
    EXPECT_GE(client.RefreshCount(), 1);
    // The frame and the person each count their locks. Both must be back at 0, since a lock left
    // over from loading would go on holding back updates.
    EXPECT_EQ(frame.LockCount(), 0);
}

TEST_F(QGClientDataFrame, TheSpouseTabFollowsTheIncludeSpouseBox)
{
    // The spouse has a row in the database all the same, so what hides the tab is this setting and
    // not missing data.
    SetHousehold(u"SpouseMethod_ID = 0"_s);
    TframeQGClientData& frame = Open();
    auto* include = frame.findChild<QCheckBox*>(u"lcbIncludeSpouse"_s);
    ASSERT_NE(include, nullptr);
    EXPECT_FALSE(include->isChecked());
    EXPECT_FALSE(frame.ClientSpouseTabs()->isTabVisible(1));
    EXPECT_EQ(frame.ClientSpouseShowing(), csClient);

    // For controls of the frame itself, which exist once, whereas the fixture's Shown looks among
    // one person's editors.
    const auto shown = [&](const char* aName) {
        auto* w = frame.findChild<QWidget*>(QString::fromLatin1(aName));
        EXPECT_NE(w, nullptr) << aName;
        return w && w->isVisibleTo(&FWindow);
    };
    EXPECT_TRUE(shown("lciRetireNeed1Percent"));
    EXPECT_FALSE(shown("lciRetireNeedBoth"));
    QSignalSpy changed(&frame, &TframeQGClientData::DataChanged);
    // A click takes the same path as the agent's and so signals the change.
    include->click();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(shown("lciRetireNeed1Percent"));
    EXPECT_TRUE(shown("lciRetireNeedBoth"));
    // One inflation rate instead of the two.
    EXPECT_TRUE(shown("lgInflation2Rates"));
    frame.SetSingleInflation(true);
    EXPECT_FALSE(shown("lgInflation2Rates"));
    EXPECT_TRUE(shown("lciInflation1Rate"));
    // Looks at the first signal, the one from the click, whatever the inflation switch may have
    // signalled after it.
    EXPECT_TRUE(changed.at(0).at(1).toBool());
    EXPECT_TRUE(frame.ClientSpouseTabs()->isTabVisible(1));
    frame.ClientSpouseTabs()->setCurrentIndex(1);
    EXPECT_EQ(frame.ClientSpouseShowing(), csSpouse);
    EXPECT_TRUE(frame.Data().HasSpouse());
}

TEST_F(QGClientDataFrame, AnEditIsOneChangeAndReachesTheRows)
{
    TframeQGClientData& frame = Open();
    QSignalSpy changed(&frame, &TframeQGClientData::DataChanged);
    TSpinEdit* age = frame.Person(csClient).Find<TSpinEdit>(u"spnRetireAge"_s);
    // The edit ends when the field loses the focus, and Qt delivers focus changes in an active
    // window only.
    QApplication::setActiveWindow(&FWindow);
    age->InnerEdit()->setFocus(Qt::TabFocusReason);
    age->SetText(u"63"_s);
    age->InnerEdit()->clearFocus();
    QCoreApplication::processEvents();
    // Entering, typing and leaving count as a single change, so a listener that calculates on it
    // does so once.
    EXPECT_EQ(changed.count(), 1);
    frame.SaveData();
    // SaveData can leave the row in edit state. Posting it completes the write before the field is
    // read.
    PostIfEditing(FDM->GetCSDataset(csClient));
    EXPECT_EQ(FDM->GetCSDataset(csClient).FieldByName(u"RetireAge"_s).AsInteger(), 63);
    // The frame's case took it too.
    frame.AssignFromEditors();
    EXPECT_EQ(frame.Data().Person(csClient).Person().RetireAgeInt(), 63);
}

TEST_F(QGClientDataFrame, ADateOfBirthReachesThePartner)
{
    TframeQGClientData& frame = Open();
    frame.Person(csSpouse).SetDOB(EncodeDate(1968, 1, 2));
    // SetDOB is called from code, so the test sends the signal itself and checks what the frame
    // does on receiving it.
    emit frame.Person(csSpouse).DOBChanged(&frame.Person(csSpouse), csSpouse, 0);
    EXPECT_EQ(frame.Person(csClient).Input().SpouseDOB, EncodeDate(1968, 1, 2));
}

// The plan's custom prompts show in "Custom Fields" with their stored
// values; an edit of a prompt lands in the person's custom data as one
// change.
TEST_F(QGClientDataFrame, CustomPromptsShowAndStoreTheirValues)
{
    // Builds ini text inside the SQL statement: the section [CustomPromptData_7201], a line break
    // made of characters 13 and 10, then Bonus=1. Both places marked %1 get the plan id.
    SetColumns(FClientPerson, u"PensionPlan_ID = %1, PensionCustomData = '[CustomPromptData_%1]' || ascii_char(13) || "
                              u"ascii_char(10) || 'Bonus=1'"_s.arg(CustomPlanID));
    TframeQGClientData& frame = Open();
    TQGPersonDataFields& client = frame.Person(csClient);
    // Set up after loading, so the count checked near the end covers the plan changes in this test
    // and not the load.
    QSignalSpy configured(&client, &TQGPersonDataFields::ConfigCustomPrompts);
    TfrmCustomGUIPrompts* prompts = client.CustomPromptsForm();
    ASSERT_NE(prompts, nullptr);
    EXPECT_TRUE(Shown(csClient, u"lgCustomPrompts"_s));
    EXPECT_EQ(prompts->ProductID(), CustomPlanID);
    auto* bonus = qobject_cast<QCheckBox*>(prompts->GetPromptByName(u"Bonus"_s));
    ASSERT_NE(bonus, nullptr);
    EXPECT_TRUE(bonus->isVisibleTo(&FWindow));
    EXPECT_TRUE(bonus->isChecked());

    QSignalSpy changed(&frame, &TframeQGClientData::DataChanged);
    bonus->click();
    EXPECT_EQ(changed.count(), 1);
    const TMemIniFile& custom = frame.Data().Person(csClient).CustomData();
    const QString stored = custom.ReadString(QGCustomPromptSection(CustomPlanID), u"Bonus"_s, QString());
    // Unchecking writes a value of its own. The key is not removed, so an answer of no can be told
    // from no answer.
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_NE(stored, u"1"_s);

    // Another plan without custom input: no prompts, no product.
    client.Find<TImageComboBox>(u"icbRetirePlan"_s)->SetEditValue(DCRothPlanID);
    EXPECT_FALSE(Shown(csClient, u"lgCustomPrompts"_s));
    // A product id of -1 stands for no plan with custom prompts.
    EXPECT_EQ(prompts->ProductID(), -1);
    EXPECT_EQ(prompts->GetPromptByName(u"Bonus"_s), nullptr);
    // Back to the custom plan: its values are read again from the custom data.
    client.Find<TImageComboBox>(u"icbRetirePlan"_s)->SetEditValue(CustomPlanID);
    // Of the two plan changes, only the return to the plan with prompts sends the signal.
    EXPECT_EQ(configured.count(), 1);
    // The prompts were taken away with the plan, so the check box is looked up again; the earlier
    // pointer must not be used.
    bonus = qobject_cast<QCheckBox*>(prompts->GetPromptByName(u"Bonus"_s));
    ASSERT_NE(bonus, nullptr);
    // The box was loaded checked and then clicked. Finding it unchecked shows that the click
    // outlived the change of plan in the custom data.
    EXPECT_FALSE(bonus->isChecked());
}

// One plan-menu item per plan question, between the DB and the cash items:
// a sub-menu of answers with the stored one down, a check button; a click
// stores the answer as one change.
TEST_F(QGClientDataFrame, PlanQuestionItemsOfThePlanMenu)
{
    // Question 21 is stored with answer 2, in the plan's own section [PensionQuestions_7201].
    SetColumns(FClientPerson, u"PensionPlan_ID = %1, PensionCustomData = '[PensionQuestions_%1]' || ascii_char(13) || "
                              u"ascii_char(10) || '21=2'"_s.arg(CustomPlanID));
    TframeQGClientData& frame = Open();
    TQGPersonDataFields& client = frame.Person(csClient);
    TQGPersonData& data = frame.Data().Person(csClient);
    const QList<QAction*>& items = client.PlanQuestionItems();
    ASSERT_EQ(items.size(), 2);
    QMenu* plan = client.RetirePlanConfigMenu();
    // A copy of the list, so its size is still the one from before the question items go.
    const QList<QAction*> all = plan->actions();
    // The actions carry the person's suffix in their names, since both persons have a menu of
    // their own.
    const auto at = [&](const QString& aBase) {
        return all.indexOf(plan->findChild<QAction*>(aBase + client.Suffix()));
    };
    EXPECT_LT(at(u"dxbbShowAddYOSQualifying"_s), all.indexOf(items[0]));
    EXPECT_LT(all.indexOf(items[1]), at(u"dxbbShowStartPayoutMethod"_s));

    QMenu* basis = items[0]->menu();
    ASSERT_NE(basis, nullptr);
    EXPECT_EQ(basis->title(), u"Pay Basis"_s);
    ASSERT_EQ(basis->actions().size(), 2);
    // The check marks are brought up to date when the menu is about to open. Sending the signal
    // does this without a popup on the screen.
    emit basis->aboutToShow();
    EXPECT_FALSE(basis->actions()[0]->isChecked());
    EXPECT_TRUE(basis->actions()[1]->isChecked());   // "Hourly", stored

    QSignalSpy changed(&frame, &TframeQGClientData::DataChanged);
    basis->actions()[0]->trigger();   // "Salary"
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(data.PlanAnswer(21), 1);
    // Answer 1 is read although its key is gone: it is what the question falls back to, so
    // choosing it removes the stored 2.
    EXPECT_FALSE(data.CustomData().ValueExists(QGPlanQuestionSection(CustomPlanID), u"21"_s));

    QAction* overtime = items[1];
    EXPECT_EQ(overtime->text(), u"Include Overtime"_s);
    EXPECT_TRUE(overtime->isCheckable());
    emit plan->aboutToShow();
    EXPECT_FALSE(overtime->isChecked());
    overtime->trigger();
    // The count runs on from the first click, so 2 means one more change.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(data.PlanAnswer(22), 1);
    // Here 1 differs from the unanswered state, in which the item was not checked, and so it is
    // written out.
    EXPECT_EQ(data.CustomData().ReadString(QGPlanQuestionSection(CustomPlanID), u"22"_s, QString()), u"1"_s);

    // A plan without questions takes the items away.
    client.Find<TImageComboBox>(u"icbRetirePlan"_s)->SetEditValue(DCRothPlanID);
    EXPECT_TRUE(client.PlanQuestionItems().isEmpty());
    // Just the two question items leave the menu; the actions around them stay.
    EXPECT_EQ(plan->actions().size(), all.size() - 2);
}

// After a calculation the distributions group lists the balances at
// retirement: the DC account and its Roth account without the DB caption;
// rows go when the plan no longer has the accounts.
TEST_F(QGClientDataFrame, BalancesAtRetirementAfterACalculation)
{
    SetColumns(FClientPerson, u"PensionPlan_ID = %1, DCBalance = 100000"_s.arg(DCRothPlanID));
    TframeQGClientData& frame = Open();
    TQGPersonDataFields& client = frame.Person(csClient);
    // The editors' values go into the case first. The update after it then builds the rows from
    // that case.
    frame.AssignFromEditors();
    frame.AfterCalcUpdateControls();
    // The expected rows come from the same person in the case, so the test needs no fixed amounts
    // and checks that the editor shows what the case gives.
    const TQGRetireBalanceList expected = QGRetireBalances(frame.Data().Person(csClient).Person());
    ASSERT_EQ(expected.Rows.size(), 2u);
    // The stored balance was 100000. A higher figure shows that the row holds the projected
    // balance and not the present one.
    EXPECT_GT(expected.Rows[0].Balance, Currency(100000));
    // Fatal, because the loop below reads both rows by index.
    ASSERT_EQ(client.RetireBalanceCount(), 2);
    for (int i = 0; i < 2; ++i)
    {
        const TQGRetireBalances& row = client.RetireBalanceRow(i);
        EXPECT_EQ(row.liBalanceCaption->Caption(), expected.Rows[i].Name);
        EXPECT_EQ(row.liValue->Caption(), expected.Rows[i].Text);
        EXPECT_TRUE(row.lgRetireBalance->isVisibleTo(&FWindow));
    }
    EXPECT_FALSE(Shown(csClient, u"lliDBRetireBalancesCaption"_s));

    client.Find<TImageComboBox>(u"icbRetirePlan"_s)->SetEditValue(0);
    frame.AfterCalcUpdateControls();
    // Rows left from the previous plan would show balances of accounts the person no longer has.
    EXPECT_EQ(client.RetireBalanceCount(), 0);
}

TEST_F(QGClientDataFrame, PicturesOfTheTabs)
{
    struct Case
    {
        const char* Name;
        int ClientPlan;
        int SpousePlan;
    };
    const Case cases[] = {{"gap-input-db", DBPlanID, DBPlanID},
                          {"gap-input-dc-roth", DCRothPlanID, DCRothPlanID},
                          {"gap-input-no-plan", 0, 0}};
    SetHousehold(u"SpouseMethod_ID = 1"_s);
    for (const Case& c : cases)
    {
        // The DC columns are filled in all three cases. With a DB plan or no plan the DC group
        // must stay hidden in spite of them.
        SetColumns(FClientPerson, u"PensionPlan_ID = %1, EnteredPlanDate = '1992-09-01', DCBalance = 184500, "
                                  u"DCEEElective = 6, DCRothBalance = 12250"_s
                                      .arg(c.ClientPlan));
        SetColumns(FSpousePerson, u"PensionPlan_ID = %1, EnteredPlanDate = '1998-04-01'"_s.arg(c.SpousePlan));
        // The rows have changed, so every case starts with a new home and a new frame.
        Open();
        if (!FFrame->HasSpouse())
            FFrame->findChild<QCheckBox*>(u"lcbIncludeSpouse"_s)->click();
        Picture(csClient, QString::fromLatin1(c.Name) + u"-client"_s);
        // The rows of every group share one caption column.
        const auto left = [&](const QString& aEditor) {
            QWidget* edit = FFrame->Person(csClient).FindWidget(aEditor);
            // The position is measured in the window, which makes editors of different groups
            // comparable. A missing or hidden editor gives -1 and is skipped by the loop below.
            return edit && edit->isVisibleTo(&FWindow) ? edit->mapTo(&FWindow, QPoint()).x() : -1;
        };
        const int column = left(u"spnRetireAge"_s);
        for (const QString& editor : {u"curDCPreTaxActBalance"_s, u"curDCRothActBalance"_s, u"curDCPreRetireROR"_s,
                                      u"icbActPayoutMethod"_s})
            if (const int x = left(editor); x >= 0)
                EXPECT_EQ(x, column) << c.Name << " " << editor.toStdString();
        // The loop passes over hidden editors, so it could succeed without comparing a thing. This
        // makes sure that the Roth balance was really there in the DC case.
        if (c.ClientPlan == DCRothPlanID)
            EXPECT_GE(left(u"curDCRothActBalance"_s), 0);
        EXPECT_EQ(Shown(csClient, u"liDOE"_s), c.ClientPlan == DBPlanID) << c.Name;
        EXPECT_EQ(Shown(csClient, u"lgDCPlanFields"_s), c.ClientPlan == DCRothPlanID) << c.Name;
        Picture(csSpouse, QString::fromLatin1(c.Name) + u"-spouse"_s);
        EXPECT_EQ(Shown(csSpouse, u"liDOE"_s), c.SpousePlan == DBPlanID) << c.Name;
    }
}

// A client whose spouse has no person row yet.
class QGClientDataNoSpouseRow : public QGClientDataFrame
{
protected:
    void SetUp() override
    {
        QGClientDataFrame::SetUp();
        // A second household beside the one from the base class; it gets a client row and no
        // spouse row.
        FMarriedID = InsertClient(u"Cy"_s, u"Moe"_s, u"Di"_s);
        InsertPerson(FMarriedID, csClient, u"DOB, RetireAge, RetireMonth"_s, u"'1970-01-05', 65, 1"_s);
        // The master now works on this household, while FClientID still names the first.
        // SetColumns would load that one again.
        FDM->LoadFile(FMarriedID);
    }
    int FMarriedID = 0;
};

TEST_F(QGClientDataNoSpouseRow, IncludingTheSpouseAddsTheRowAndLoadsItFirst)
{
    TframeQGClientData& frame = Open();
    // The starting point the test needs: there is no spouse row yet.
    ASSERT_TRUE(FDM->GetCSDataset(csSpouse).Eof());
    QSignalSpy changed(&frame, &TframeQGClientData::DataChanged);
    // Stays at -1 if no signal comes, which sets that case apart from a signal sent too early,
    // which gives 0.
    int loadedWhenSignalled = -1;
    // Looks at the spouse at the moment of the signal. A listener may calculate right away, so the
    // new row has to be loaded by then; checking after the click could not show this.
    QObject::connect(&frame, &TframeQGClientData::DataChanged, &frame,
            [&] { loadedWhenSignalled = frame.Data().Person(csSpouse).PersonID() > 0 ? 1 : 0; });
    frame.findChild<QCheckBox*>(u"lcbIncludeSpouse"_s)->click();
    EXPECT_FALSE(FDM->GetCSDataset(csSpouse).Eof());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(loadedWhenSignalled, 1);
    EXPECT_TRUE(frame.ClientSpouseTabs()->isTabVisible(1));
}
