// The Gap Analysis input on a real client database: a household loaded,
// edited, saved and loaded again; rows with NULLs and codes out of range;
// a damaged custom data text; a plan that left the library; the transfer
// into the projection case and back; the input checks.
#include "MasterdmTestSupport.h"

#include "core/DefaultSetup.h"
#include "core/GapSettingsRegistration.h"
#include "core/SetupPensionClass.h"
#include "core/types/FormatPictures.h"
#include "core/types/IniFiles.h"
#include "database/DBEditDataSet.h"
#include "database/DatasetFields.h"
#include "database/modules/GapAnalysisDM.h"
#include "engine/accounts/ContribConfig.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/NeedsRegistration.h"
#include "engine/needs/PercentNeedModel.h"
#include "engine/needs/RetireIncomeNeed.h"
#include "gap/QGPersonData.h"
#include "gap/tests/QGCustomPlanFixture.h"
#include "plans/FundTypes.h"
#include "gap/tests/QGTestPlans.h"
#include "plans/PensionPlanLookup.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/DCRothAccount.h"
#include "plans/accounts/PensionAccount.h"
#include "plans/PromptCustomValues.h"
#include "plans/accounts/SSAccount.h"
#include "plans/contrib/DCERContrib.h"
#include "plans/accounts/tests/DBAccountFixture.h"
#include "plans/library/PensionFactory.h"
#include "plans/model/PensionPlan.h"
#include "socialsecurity/SSScenario.h"
#include "socialsecurity/SSSettings.h"
#include "socialsecurity/SSStorage.h"
#include "gap/QGSocialSecurityModels.h"
#include "tests/support/SourceTree.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace
{
// Plans 7001, 7101 and 7201 are put into the in-memory plan lookup by SetUp, so a person row that
// names one of them gets an account on load.
constexpr int DBPlanID = 7001;
constexpr int DCRothPlanID = 7101;
// Never added to the lookup in SetUp. A row or a ChangePlan call with this ID therefore behaves
// like a plan that was deleted after the client chose it.
constexpr int GonePlanID = 7999;
// Built by the same helper as plan 7101 and then given extra questions, so the tests of plan
// answers do not disturb those that use the plain Roth plan.
constexpr int CustomPlanID = 7201;

// The household's objects, made anew for each load as the window does.
struct THousehold
{
    // The client must be loaded into Module before Data reads its input from it, so a finished
    // THousehold is a complete load with the case already filled. Rows must be changed before one
    // is constructed, because later SQL does not reach an object that has already loaded.
    THousehold(TdmMaster& aMaster, const TDefaultSetup& aDefaults, const TPensionConfig& aConfig)
        : Calcs(false, &Kind), Module(aMaster, &Calcs, false), Data(aMaster, Module, Calcs, aDefaults, aConfig)
    {
        Module.LoadClient();
        Data.LoadData();
    }
    // The declaration order is also the construction order and must stay: Calcs takes the address
    // of Kind, Module the address of Calcs, and Data is given both Module and Calcs. Destruction
    // runs in reverse, so nothing outlives what it points to.
    TRetirePersonKind Kind;
    TRetireCalcs Calcs;
    TdmFedPenData Module;
    TQGClientData Data;

    // Returns the projection's person, not the editor input. Checks through this accessor see only
    // what a transfer has carried over, while Data.Person(cs).Input() shows the input side.
    TRetirePerson& Person(TClientSpouse aCS) { return Data.Person(aCS).Person(); }
};
}   // namespace

// Fixture with one household, Ann and Bo, in the test database and a plan library held in memory.
// A round trip runs in a fixed order: SetColumns if the row needs special values, then a
// THousehold, edits to its input, SaveData, PostAll, Reload and a second THousehold. Leaving out
// PostAll or Reload would let a test compare against values that never went through the table.
class QGPersonDataTest : public MasterdmTest
{
protected:
    void SetUp() override
    {
        // The base class opens the database and sets up its own master module. That module is
        // dropped and the configuration freed before the gap settings are registered, so the
        // TdmMaster made next starts with those settings classes in place.
        MasterdmTest::SetUp();
        FDM.reset();
        FreeConfig();
        RegisterSettingsClasses(GapSettingsRegistrations());
        FDM = std::make_unique<TdmMaster>(*FDB);
        RegisterPlanFundTypes();
        RegisterNeedModelClasses();
        // A map lookup replaces the process-wide plan lookup, so the tests depend on exactly three
        // known plans. The custom input is added while the local pointer still owns the map,
        // because the move below gives it away.
        auto lookup = std::make_unique<TPensionPlanMapLookup>();
        lookup->Plans[DBPlanID] = DBAccountMakePlan(DBAccountPlanText(), DBPlanID);
        lookup->Plans[DCRothPlanID] = QGDCRothPlan(DCRothPlanID);
        lookup->Plans[CustomPlanID] = QGDCRothPlan(CustomPlanID);
        QGAddCustomInput(*lookup->Plans[CustomPlanID]);
        // The call installs the new lookup and hands back the one it replaces, which is kept so
        // that TearDown can restore it.
        FPreviousLookup = SetPensionPlanLookup(std::move(lookup));
        // The client row comes first because both person rows need its ID, and LoadFile comes last
        // so that the data sets read rows that already exist.
        FClientID = InsertClient(u"Ann"_s, u"Lee"_s, u"Bo"_s);
        // Only the client gets pay: 6500 on each of 12 paychecks, retiring at 65 in month 6. The
        // spouse's row leaves pay and plan unset, which the tests of missing values and of a
        // person without a plan rely on.
        FClientPerson = InsertPerson(FClientID, csClient, u"DOB, RetireAge, RetireMonth, PayPerYear, PaycheckValue"_s,
                                     u"'1965-03-14', 65, 6, 12, 6500"_s);
        FSpousePerson = InsertPerson(FClientID, csSpouse, u"DOB, RetireAge, RetireMonth"_s, u"'1967-08-20', 62, 1"_s);
        FDM->LoadFile(FClientID);
    }

    void TearDown() override
    {
        // The lookup is global state, so it goes back before the base class takes down the
        // database; otherwise the next test would inherit this test's plans.
        SetPensionPlanLookup(std::move(FPreviousLookup));
        MasterdmTest::TearDown();
    }

    // SaveData leaves its changes in data sets that are still being edited. This posts the pension
    // data set and both person data sets, and must run before Rows or Reload can see the saved
    // values.
    void PostAll(THousehold& aHome)
    {
        PostIfEditing(aHome.Module.dsqPension());
        for (TClientSpouse cs : {csClient, csSpouse})
            PostIfEditing(FDM->GetCSDataset(cs));
    }

    // The person data sets read the rows again.
    void Reload()
    {
        // Both person data sets are closed first, so that LoadFile has to fetch the rows again and
        // cannot keep serving the ones already held.
        for (TClientSpouse cs : {csClient, csSpouse})
            FDM->GetCSDataset(cs).Close();
        FDM->LoadFile(FClientID);
    }

    // Writes straight to the person's row, past every input rule, which is how a test plants
    // values the editors would not produce. Any %1 in aAssignments must be filled in by the caller
    // beforehand, because the second arg call replaces the lowest marker still present in the
    // text. The rows are then read again, so the next THousehold sees the change.
    void SetColumns(int aPersonID, const QString& aAssignments)
    {
        FDB->ExecuteSQL(u"update PersonInfo set %1 where Person_Id = %2"_s.arg(aAssignments).arg(aPersonID), true);
        Reload();
    }

    // The rows of a query on a separate attachment, columns joined by '|'.
    QStringList Rows(const QString& aSQL) { return ReadRowsOnOwnAttachment(FPath, aSQL, true); }

    // Shared by all households of one test, so a first and a second load are compared under the
    // same default settings and the same pension configuration.
    TDefaultSetup FDefaults{nullptr};
    TPensionConfig FConfig{nullptr};
    std::unique_ptr<IPensionPlanLookup> FPreviousLookup;
    int FClientID = 0;
    int FClientPerson = 0;
    int FSpousePerson = 0;
};

TEST_F(QGPersonDataTest, HouseholdEditedSavedAndLoadedAgainGivesTheSameCase)
{
    {
        // The first household lives only in this block. It is gone before the rows are read again,
        // so what the second one shows can only have come from the database.
        THousehold home(*FDM, FDefaults, FConfig);
        TQGClientData& data = home.Data;
        TQGHouseholdInput& h = data.Household();
        h.PreRetireInflation = 2.75;
        h.RetireInflation = 3.1;
        h.NeedPercent = 85.5;
        // Set through the client data and not as a plain field of the household input. Without it
        // the spouse's values would be stored but the reloaded case would not have to include her
        // or him, and the HasSpouse checks would fail.
        data.SetIncludeSpouse(true);
        h.NeedMethod = ritnmPercent;
        h.PercentFirst = 90;
        h.PercentBoth = 80;
        h.PercentSurvivor = 70.25;

        TQGPersonInput& c = data.Person(csClient).Input();
        // The values differ from the inserted row, for example 7250 against 6500 pay, 26 against
        // 12 paychecks and age 63 against 65, so a save that did nothing cannot pass.
        c.PaycheckValue = Currency(7250);
        c.PayPerYear = 26;
        c.Raises = 3.5;
        // Stays within the 26 paychecks entered above, so the transfer has no reason to lower it
        // and 4 can be expected back unchanged.
        c.RaiseCheckNo = 4;
        c.RetireAge = 63;
        c.RetireMonth = 9;
        c.LifeExpectMethod = lemAge;
        c.LifeExpectAge = 93.25;
        c.SSStartMethod = sssmManualAge;
        c.SSAge = 67;
        c.SSValueMethod = ssvmManualToday;
        c.SSKnownValue = Currency(2450);
        c.PensionPlan_ID = DCRothPlanID;
        c.PreTax.Balance = Currency(182345.67);
        c.PreTax.ContribMethod = radmPercentOfPay;
        c.PreTax.ElectivePercent = 7.5;
        c.PreTax.IncMethod = sadimIncContribValue;
        c.PreTax.IncPercent = 0.5;
        c.PreTax.IncLimitMethod = saditYears;
        c.PreTax.IncYears = 6;
        c.Roth.Balance = Currency(15000.5);
        c.Roth.ContribMethod = radmDollar;
        c.Roth.ElectiveDollar = Currency(125.25);
        c.DCRate = 6.25;
        c.PayoutMethod = rpmPercentOfAct;
        c.PayoutRate = 4.5;
        c.PayoutPercent = 4;
        c.DistStartMethod = sdsmOwnersAge;
        c.DistStartValue = 62.5;

        TQGPersonInput& s = data.Person(csSpouse).Input();
        s.PaycheckValue = Currency(4100);
        s.PensionPlan_ID = DBPlanID;
        // Later than the spouse's fifteenth birthday on 1982-08-20, so the load leaves the date
        // alone and the check for empty load messages holds.
        s.EnteredPlanDate = EncodeDate(1995, 2, 1);
        s.DBCashActAsIncome = true;
        s.PayoutMethod = rpmAsNeeded;
        s.SSStartMethod = sssmRetireAge;

        // The transfer into the case comes first, then the save into the data sets, then the post.
        // The second household repeats the transfer from the stored rows alone.
        data.AssignFromEditors();
        data.SaveData();
        PostAll(home);
    }
    Reload();
    THousehold again(*FDM, FDefaults, FConfig);
    const TQGClientData& data = again.Data;
    EXPECT_TRUE(data.LoadMessages().isEmpty());
    EXPECT_TRUE(data.HasSpouse());
    EXPECT_EQ(data.Household().PreRetireInflation, 2.75);
    EXPECT_EQ(data.Household().PercentSurvivor, 70.25);

    // The case the second load transferred.
    EXPECT_TRUE(again.Calcs.HasSpouse());
    EXPECT_EQ(again.Calcs.PreRetireInflation(), 2.75);
    EXPECT_EQ(again.Calcs.RetireInflation(), 3.1);
    // The cast gives null if the percent model is of another class, and the assertion stops the
    // test before the pointer is used.
    auto* percents =
        dynamic_cast<TRetireIncomePercentModel*>(again.Calcs.RetireValues().IncomeModels().PercentModel());
    ASSERT_NE(percents, nullptr);
    EXPECT_EQ(percents->Survivor(), 70.25);
    TRetirePerson& client = again.Person(csClient);
    EXPECT_EQ(client.FirstName(), u"Ann"_s);
    EXPECT_EQ(client.PayrollIncome(), Currency(7250));
    EXPECT_EQ(client.PayPerYear(), 26);
    EXPECT_EQ(client.RaiseCheckNo(), 4);
    EXPECT_EQ(client.RetireAgeInt(), 63);
    EXPECT_EQ(client.RetireMonth(), 9);
    EXPECT_EQ(client.RetireLifeExpectMethod(), lemAge);
    EXPECT_EQ(client.SocialSecurity().StartMethod(), sssmManualAge);
    EXPECT_EQ(client.SocialSecurity().ManualValue(), Currency(2450));
    TDCAccount* dc = client.DCAct();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->ActBalance(), Currency(182345.67));
    EXPECT_EQ(dc->ElectivePercent(), 7.5);
    EXPECT_EQ(dc->AccumROR(), 6.25);
    EXPECT_EQ(dc->IncInfo().Method(), sadimIncContribValue);
    EXPECT_EQ(dc->IncInfo().IncYears(), 6);
    EXPECT_EQ(dc->OwnPayoutMethod(), rpmPercentOfAct);
    EXPECT_EQ(dc->PayoutPercent(), 4);
    EXPECT_EQ(dc->RothAct().ActBalance(), Currency(15000.5));
    EXPECT_EQ(dc->RothAct().ElectiveDollar(), Currency(125.25));
    TRetirePerson& spouse = again.Person(csSpouse);
    EXPECT_EQ(spouse.PayrollIncome(), Currency(4100));
    ASSERT_NE(spouse.DBAct(), nullptr);
    EXPECT_EQ(spouse.DOE(), EncodeDate(1995, 2, 1));

    // Saving what was loaded changes nothing, and the stored input is the same.
    const TQGPersonInput clientInput = data.Person(csClient).Input();
    // A precondition: if loading alone had marked the data as changed, the checks after SaveData
    // could not tell what the save did.
    ASSERT_FALSE(again.Module.DataChanged());
    again.Data.SaveData();
    // PostAll is deliberately not called here. A data set that SaveData had written to would still
    // be in the edit state, so these checks show that equal values are not written at all.
    EXPECT_NE(again.Module.dsqPension().State(), dsEdit);
    EXPECT_NE(again.Module.BISDataset(csClient).State(), dsEdit);
    EXPECT_NE(again.Module.BISDataset(csSpouse).State(), dsEdit);
    EXPECT_FALSE(again.Module.DataChanged());
    EXPECT_NE(FDM->GetCSDataset(csClient).State(), dsEdit);
    // Compares the Roth part through its own field list, so every field registered there is
    // covered without naming each one.
    EXPECT_TRUE(TQGContribPart::Fields().Equal(clientInput.Roth, data.Person(csClient).Input().Roth));
}

TEST_F(QGPersonDataTest, RowOfNullsAndCodesOutOfRangeLoadsTheDefaults)
{
    // Mixes two kinds of bad data in one row: NULLs, which must give the defaults, and numbers
    // outside their range, such as month 13, raise check 0 or a value method of -3. Each must be
    // replaced by itself without stopping the rest of the load.
    SetColumns(FClientPerson, u"DOB = null, RetireAge = null, RetireMonth = 13, PayPerYear = null, "
                              u"PaycheckValue = null, RaiseCheckNo = 0, LifeExpectMethod = 9, SSStartMethod = 11, "
                              u"SSVALUEMETHOD = -3, DCPayoutMethod_ID = 42, DCEEContribMethod_ID = 7, "
                              u"DCEEContribIncMethod_ID = 3, DCEEContribIncTermMethod_ID = 5, PlanYOSMethod_ID = 5, "
                              u"DBFASMethod = 4, DCDISTSTARTMETHOD_ID = 9, DCPreTaxAnnuityReduceMethod = 8, "
                              u"SpouseDOB = '1850-01-01'"_s);
    THousehold home(*FDM, FDefaults, FConfig);
    const TQGPersonInput& in = home.Data.Person(csClient).Input();
    // A default-constructed input supplies the expected values where the rule is simply to keep
    // the default, so those checks follow the structure if its defaults change.
    const TQGPersonInput fresh;
    EXPECT_EQ(in.PayPerYear, fresh.PayPerYear);
    EXPECT_EQ(in.RetireAge, fresh.RetireAge);
    // Month 13 is not cut to 12 but falls back to 1, and raise check 0 also becomes 1, the lowest
    // number that names a paycheck.
    EXPECT_EQ(in.RetireMonth, 1);
    EXPECT_EQ(in.RaiseCheckNo, 1);
    EXPECT_EQ(in.LifeExpectMethod, lemIRSTables);
    EXPECT_EQ(in.SSStartMethod, sssmNone);
    EXPECT_EQ(in.SSValueMethod, ssvmCalculate);
    EXPECT_EQ(in.PayoutMethod, fresh.PayoutMethod);
    EXPECT_EQ(in.PreTax.ContribMethod, radmPercentOfPay);
    EXPECT_EQ(in.PreTax.IncMethod, sadimNone);
    EXPECT_EQ(in.PreTax.IncLimitMethod, saditYears);
    EXPECT_EQ(in.PlanYOSMethod, rymDOE);
    EXPECT_EQ(in.DBFASMethod, fasmExact);
    EXPECT_EQ(in.DistStartMethod, sdsmAtRetirement);
    EXPECT_EQ(in.AnnuityReduceMethod, asrmNone);
    // A birth date of 1850 is treated like a missing one: both this date and the NULL DOB below
    // end as 0, which stands for no date.
    EXPECT_EQ(in.SpouseDOB, 0);
    EXPECT_EQ(in.DOB, 0);
    // The household row of a new client takes the "Default" settings' need.
    EXPECT_EQ(home.Data.Household().NeedPercent, FDefaults.PercentOfIncome());
}

TEST_F(QGPersonDataTest, SaveRulesOfThePersonRow)
{
    // Plants 3.5 as a recognisable start value, so that the last check can tell a column left
    // alone from one overwritten with the editor's 77.
    SetColumns(FClientPerson, u"DCDISTSTARTVALUE = 3.5, DCDISTSTARTMETHOD_ID = 0"_s);
    {
        THousehold home(*FDM, FDefaults, FConfig);
        TQGPersonInput& in = home.Data.Person(csClient).Input();
        // Stored as 1234. Rounding would give 1235, so the expected value shows that the cents are
        // cut off.
        in.PaycheckValue = Currency(1234.56);
        // Zero means not entered for both fields and is never stored as such: the age is saved as
        // 65 and the paychecks as 1. The row held 12 paychecks, so the 1 shows that the column was
        // written and not skipped.
        in.RetireAge = 0;       // not entered
        in.PayPerYear = 0;      // not entered
        // Kept to two decimals, so 91.236 is stored as 91.24.
        in.LifeExpectAge = 91.236;
        in.DistStartMethod = sdsmAtRetirement;
        in.DistStartValue = 77;  // an editor's value the start method does not take
        in.DistStartDate = EncodeDate(2040, 1, 1);
        home.Data.SaveData();
        PostAll(home);
    }
    const QStringList rows = Rows(u"select PaycheckValue, RetireAge, PayPerYear, LifeExpectAge, DCDISTSTARTVALUE "
                                  u"from PersonInfo where Person_Id = %1"_s.arg(FClientPerson));
    ASSERT_EQ(rows.size(), 1);
    // The parts follow the order of the select list, so a column added to the query must go at the
    // end or the indexes below shift.
    const QStringList v = rows[0].split(u'|');
    EXPECT_EQ(v[0].toDouble(), 1234);
    EXPECT_EQ(v[1].toInt(), 65);
    EXPECT_EQ(v[2].toInt(), 1);
    EXPECT_DOUBLE_EQ(v[3].toDouble(), 91.24);
    // "At Retirement" takes no start value: the column keeps what it held.
    EXPECT_DOUBLE_EQ(v[4].toDouble(), 3.5);
}

TEST_F(QGPersonDataTest, CustomDataOfOtherPlansIsKeptOnSave)
{
    // The line breaks are built with ascii_char because the text is an ini file and needs real
    // line ends inside the SQL literal. It holds answer 3 to question 7 of plan 42, a plan this
    // client does not have now.
    SetColumns(FClientPerson, u"PensionCustomData = '[PensionQuestions_42]' || ascii_char(13) || ascii_char(10) || "
                              u"'7=3' || ascii_char(13) || ascii_char(10)"_s);
    {
        THousehold home(*FDM, FDefaults, FConfig);
        TQGPersonData& client = home.Data.Person(csClient);
        client.Input().PensionPlan_ID = DCRothPlanID;
        // The person's custom data is emptied and then given answers for plan 7101 only. The
        // section of plan 42 can therefore survive only if saving merges the new section into the
        // stored text instead of replacing it.
        client.CustomData().Clear();
        client.CustomData().WriteString(QGPlanQuestionSection(DCRothPlanID), u"11"_s, u"2"_s);
        home.Data.SaveData();
        PostAll(home);
    }
    Reload();
    THousehold again(*FDM, FDefaults, FConfig);
    TMemIniFile& custom = again.Data.Person(csClient).CustomData();
    // Both sections must be found after the reload: the old plan's answer 3 and the new plan's
    // answer 2.
    EXPECT_EQ(custom.ReadString(u"PensionQuestions_42"_s, u"7"_s, QString()), u"3"_s);
    EXPECT_EQ(custom.ReadString(QGPlanQuestionSection(DCRothPlanID), u"11"_s, QString()), u"2"_s);
}

// Loading the stored answers runs the plan's prompt configuration; an
// answer of the agent's is stored on the account, configures the prompts
// again and lands in the custom data only while it differs from the
// question's default.
TEST_F(QGPersonDataTest, PlanQuestionAnswersConfigureThePromptsAndAreStored)
{
    // The marker appears twice, as the plan ID and in the section name, and one arg call fills
    // both. Answer 2 to question 21 is valid, while 7 is not among the answers of question 22.
    SetColumns(FClientPerson, u"PensionPlan_ID = %1, PensionCustomData = '[PensionQuestions_%1]' || ascii_char(13) || "
                              u"ascii_char(10) || '21=2' || ascii_char(13) || ascii_char(10) || '22=7'"_s.arg(CustomPlanID));
    THousehold home(*FDM, FDefaults, FConfig);
    TQGPersonData& client = home.Data.Person(csClient);
    TPensionAccount* act = home.Person(csClient).PensionAct();
    ASSERT_NE(act, nullptr);
    ASSERT_EQ(act->PlanID(), CustomPlanID);
    // The script is added to the account's plan after the household has already loaded, so
    // LoadCustomData is called again to run it. One run is expected although two answers are
    // stored: the prompts are configured once per load, not once per answer.
    QGAddConfigScript(*act->Plan());
    client.LoadCustomData();
    const int loadedRuns = QGConfigRuns(*act->Plan());
    EXPECT_EQ(loadedRuns, 1);
    EXPECT_EQ(client.PlanAnswer(21), 2);
    EXPECT_EQ(client.PlanAnswer(22), 2);   // 7 is no answer of question 22: its default
    // An unknown question gives -1, which no stored answer in this test uses.
    EXPECT_EQ(client.PlanAnswer(99), -1);

    const QString section = QGPlanQuestionSection(CustomPlanID);
    // Each refused call returns false, and the run count checked below must not move, so neither a
    // repeated nor an invalid answer may trigger a new configuration.
    EXPECT_FALSE(client.SetPlanAnswer(21, 2));   // the same answer
    EXPECT_FALSE(client.SetPlanAnswer(21, 9));   // no answer of the question
    EXPECT_FALSE(client.SetPlanAnswer(99, 1));   // no such question
    EXPECT_EQ(QGConfigRuns(*act->Plan()), loadedRuns);
    // Moves question 21 from 2 to 1, which is its default. The change counts as accepted and runs
    // the script once, yet the key disappears from the custom data because defaults are not
    // stored.
    EXPECT_TRUE(client.SetPlanAnswer(21, 1));
    EXPECT_EQ(QGConfigRuns(*act->Plan()), loadedRuns + 1);
    EXPECT_FALSE(client.CustomData().ValueExists(section, u"21"_s));   // back at its default
    // Question 22 already has its unchecked answer 2, so unchecking changes nothing and returns
    // false. Checking it gives answer 1, which differs from the default and is therefore written
    // to the section.
    EXPECT_FALSE(client.SetPlanAnswerChecked(22, false));               // the default answer is unchecked
    EXPECT_TRUE(client.SetPlanAnswerChecked(22, true));
    EXPECT_EQ(client.PlanAnswer(22), 1);
    EXPECT_EQ(client.CustomData().ReadString(section, u"22"_s, QString()), u"1"_s);
    // Two changes were accepted since the load, question 21 once and question 22 once, so the
    // script ran exactly two more times.
    EXPECT_EQ(QGConfigRuns(*act->Plan()), loadedRuns + 2);
}

TEST_F(QGPersonDataTest, DamagedCustomDataIsNamedAndTheRestLoads)
{
    // The text has a control character and a section bracket that is never closed. The retirement
    // age of 61 stands in the same row to show that one unreadable column does not cost the
    // others.
    SetColumns(FClientPerson, u"PensionCustomData = 'garbage' || ascii_char(1) || '[x', RetireAge = 61"_s);
    THousehold home(*FDM, FDefaults, FConfig);
    const QStringList messages = home.Data.LoadMessages();
    ASSERT_EQ(messages.size(), 1);
    // The message must carry the person's first name, since either person of the household could
    // have the damaged text.
    EXPECT_TRUE(messages[0].contains(u"Ann"_s)) << messages[0].toStdString();
    EXPECT_EQ(home.Data.Person(csClient).Input().RetireAge, 61);
    EXPECT_EQ(home.Person(csClient).RetireAgeInt(), 61);
    // Saving without answers keeps the stored text as it was.
    home.Data.SaveData();
    PostAll(home);
    const QStringList rows =
        Rows(u"select PensionCustomData from PersonInfo where Person_Id = %1"_s.arg(FClientPerson));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].startsWith(u"garbage"_s));
}

TEST_F(QGPersonDataTest, PlanNoLongerInTheLibraryIsNamedNotACrash)
{
    SetColumns(FClientPerson, u"PensionPlan_ID = %1"_s.arg(GonePlanID));
    THousehold home(*FDM, FDefaults, FConfig);
    // Without a plan there is no account to build, so the pointer stays null and the load goes on.
    // Code that uses PensionAct must allow for this.
    EXPECT_EQ(home.Person(csClient).PensionAct(), nullptr);
    QStringList errors;
    // Returns true when there are errors and fills the list. The plan error is expected first and
    // must give the plan's ID, as there is no plan left to take a name from.
    EXPECT_TRUE(home.Data.GetDataErrors(&errors));
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors[0].contains(QString::number(GonePlanID))) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(u"no longer in the plan library"_s));
    // The payout group depends on a known plan, so it stays hidden here.
    EXPECT_FALSE(home.Data.Person(csClient).Visibility(FConfig).Visible(u"lgActPayout"_s));
}

TEST_F(QGPersonDataTest, RaiseCheckAboveThePaychecksIsLoweredOnTransfer)
{
    // The two limits are applied at different moments: 0 is raised to 1 by the load, while 20
    // stays in the input and is lowered to the 12 paychecks only when it reaches the case.
    SetColumns(FClientPerson, u"RaiseCheckNo = 0, PayPerYear = 12"_s);
    THousehold home(*FDM, FDefaults, FConfig);
    TQGPersonInput& in = home.Data.Person(csClient).Input();
    EXPECT_EQ(in.RaiseCheckNo, 1);
    in.RaiseCheckNo = 20;
    home.Data.AssignFromEditors();
    EXPECT_EQ(home.Person(csClient).RaiseCheckNo(), 12);
}

TEST_F(QGPersonDataTest, ScenarioMethodWithoutAChosenScenarioEndsEmpty)
{
    THousehold home(*FDM, FDefaults, FConfig);
    home.Data.Person(csClient).Input().SSStartMethod = sssmScenario;
    // The method asks for a scenario but none is chosen. The transfer must still leave an object
    // on the account, marked empty by ID -1, so callers need not handle a null scenario.
    home.Data.SetScenario(nullptr);
    home.Data.AssignFromEditors();
    TSSScenario* scenario = home.Person(csClient).SocialSecurity().SSScenario();
    ASSERT_NE(scenario, nullptr);
    EXPECT_EQ(scenario->ID(), -1);
    // With the client on a scenario the spouse's Social Security is off.
    home.Data.SetIncludeSpouse(true);
    EXPECT_FALSE(home.Data.Person(csSpouse).AllowSocialSecurity());
}

TEST_F(QGPersonDataTest, ClientWithoutSpouseNeverIncludesOne)
{
    const int single = InsertClient(u"Cy"_s, u"Moe"_s);
    InsertPerson(single, csClient, u"DOB"_s, u"'1970-01-01'"_s);
    // Sets the household's stored spouse method although no spouse row exists. Both HasSpouse
    // answers must follow the missing person and not this column. The update has to come before
    // LoadFile to be part of what is loaded.
    FDB->ExecuteSQL(u"update PensionInfo set SpouseMethod_ID = 1 where Client_ID = %1"_s.arg(single), true);
    FDM->LoadFile(single);
    THousehold home(*FDM, FDefaults, FConfig);
    EXPECT_FALSE(home.Data.HasSpouse());
    EXPECT_FALSE(home.Calcs.HasSpouse());
}

TEST_F(QGPersonDataTest, AssignToEditorsAfterASavingsSolution)
{
    THousehold home(*FDM, FDefaults, FConfig);
    TQGPersonInput& in = home.Data.Person(csClient).Input();
    in.PensionPlan_ID = DCRothPlanID;
    in.DCRate = 5;
    home.Data.AssignFromEditors();
    TRetirePerson& client = home.Person(csClient);
    ASSERT_NE(client.DCAct(), nullptr);
    // These three calls play the part of a solver by changing the case directly, leaving the input
    // at its old values until AssignToEditors copies something back.
    client.SetRetireAgeInt(67);
    client.DCAct()->SetAccumROR(7.25);
    home.Calcs.SetPreRetireInflation(2.2);
    // Only the kinds asked for come back, and an account of another name is left.
    home.Data.AssignToEditors(false, {cvRetireAge}, QString());
    EXPECT_EQ(in.RetireAge, 67);
    EXPECT_EQ(in.DCRate, 5);
    home.Data.AssignToEditors(false, {cvDCAccumROR}, u"Some other account"_s);
    EXPECT_EQ(in.DCRate, 5);
    // The upper-case name must still match, so account names are compared without regard to case.
    home.Data.AssignToEditors(false, {cvDCAccumROR}, client.DCAct()->GetUniqueName().toUpper());
    EXPECT_EQ(in.DCRate, 7.25);
    // Household values are not part of a request by kind. Inflation comes back only with the full
    // copy that the first argument asks for.
    EXPECT_NE(home.Data.Household().PreRetireInflation, 2.2);
    home.Data.AssignToEditors(true, {}, QString());
    EXPECT_EQ(home.Data.Household().PreRetireInflation, 2.2);
}

TEST_F(QGPersonDataTest, TheFASChoiceMadeOnTheAccountComesBackIntoTheInput)
{
    THousehold home(*FDM, FDefaults, FConfig);
    TQGPersonData& client = home.Data.Person(csClient);
    // Choosing the plan this way gives the person a defined benefit account; the transfer that
    // follows fills it from the input.
    ASSERT_TRUE(client.ChangePlan(DBPlanID));
    home.Data.AssignFromEditors();
    TDBAccount* db = home.Person(csClient).DBAct();
    ASSERT_NE(db, nullptr);
    db->SetFASMethod(fasmManual);
    db->SetFASManual(Currency(76543));
    // Another kind of solution leaves the input alone.
    home.Data.AssignToEditors(false, {cvRetireAge}, QString());
    EXPECT_NE(client.Input().DBFASMethod, fasmManual);
    // The option kind carries both the method and the amount. The input holds the amount as a
    // plain number, so it is compared with 76543.0 and not with a Currency.
    home.Data.AssignToEditors(false, {cvDBOption}, QString());
    EXPECT_EQ(client.Input().DBFASMethod, fasmManual);
    EXPECT_EQ(client.Input().DBFASValue, 76543.0);
    // The next transfer from the editors keeps the choice.
    home.Data.AssignFromEditors();
    EXPECT_EQ(db->FASMethod(), fasmManual);
    EXPECT_EQ(db->FASManual(), Currency(76543));
}

TEST_F(QGPersonDataTest, FutureContributionChangesReachThePreTaxAndTheRothAccount)
{
    THousehold home(*FDM, FDefaults, FConfig);
    TQGPersonInput& in = home.Data.Person(csClient).Input();
    in.PensionPlan_ID = DCRothPlanID;
    // Years ahead of retirement, so that a change in 3 and 5 years falls before it.
    in.DOB = EncodeDate(1985, 4, 1);
    in.RetireAge = 65;
    in.PreTax.ElectivePercent = 6;
    // The pre-tax part changes to 9 percent after 3 years and the Roth part to 200 dollars after
    // 5. Different years, methods and amounts make a mix-up between the two accounts visible.
    in.PreTax.ChangeContrib = true;
    in.PreTax.ChangeContribYears = 3;
    in.PreTax.NewContribMethod = radmPercentOfPay;
    in.PreTax.NewContribPercent = 9;
    in.Roth.ContribMethod = radmPercentOfPay;
    in.Roth.ElectivePercent = 2;
    in.Roth.ChangeContrib = true;
    in.Roth.ChangeContribYears = 5;
    in.Roth.NewContribMethod = radmDollar;
    in.Roth.NewContribDollar = Currency(200);
    home.Data.AssignFromEditors();

    TDCAccount* dc = home.Person(csClient).DCAct();
    ASSERT_NE(dc, nullptr);
    TDCRothAccount& roth = dc->RothAct();
    // One row of expectations per account, so both go through the same checks. Events refers to
    // the live list on the account, while Inc is the method as it stood when the row was built.
    struct Case { const char* Part; TContribChangeEvents& Events; TSavingsActDepIncMethod Inc; double Years;
                  TRetireActDepMethod Method; };
    for (const Case& c : {Case{"pre-tax", dc->CustomContribChanges().Events(), dc->IncInfo().Method(), 3, radmPercentOfPay},
                          Case{"Roth", roth.CustomContribChanges().Events(), roth.IncInfo().Method(), 5, radmDollar}})
    {
        SCOPED_TRACE(c.Part);
        // Must hold before Items(0) is read, because an empty list has no first event.
        ASSERT_EQ(c.Events.Count(), 1);
        // The input never sets this method itself: switching on a future change is what turns the
        // account's increase method into the customized one.
        EXPECT_EQ(c.Inc, sadimCustomize);
        EXPECT_EQ(c.Events.Items(0)->Years(), c.Years);
        EXPECT_EQ(c.Events.Items(0)->ContribMethod(), c.Method);
    }
    EXPECT_EQ(dc->CustomContribChanges().Events().Items(0)->PercentContrib(), 9);
    EXPECT_EQ(roth.CustomContribChanges().Events().Items(0)->DollarContrib(), Currency(200));

    // Back into the input after a solution, and off again on the next transfer.
    in.Roth = TQGContribPart();
    home.Data.AssignToEditors(true, {}, QString());
    EXPECT_TRUE(in.Roth.ChangeContrib);
    EXPECT_EQ(in.Roth.ChangeContribYears, 5);
    EXPECT_EQ(in.Roth.NewContribMethod, radmDollar);
    EXPECT_EQ(in.Roth.NewContribDollar, Currency(200));
    // Switching the change off must remove the Roth event on the next transfer. The pre-tax event
    // stays at one, so a repeated transfer neither drops it nor adds it twice.
    in.Roth.ChangeContrib = false;
    home.Data.AssignFromEditors();
    EXPECT_EQ(roth.CustomContribChanges().Events().Count(), 0);
    EXPECT_EQ(dc->CustomContribChanges().Events().Count(), 1);
}

TEST_F(QGPersonDataTest, TieredEmployerContributionTakesThePopupValuesOnTransfer)
{
    THousehold home(*FDM, FDefaults, FConfig);
    TQGPersonInput& in = home.Data.Person(csClient).Input();
    in.PensionPlan_ID = DCRothPlanID;
    // Flat employer values: 3 percent, and a 50 percent match with a maximum of 6. The library
    // plan defines tiers, and the transfer must replace them with these on the account.
    in.DCERPercent = 3;
    in.DCERMatchPercent = 50;
    in.DCERPercentMatchMax = 6;
    home.Data.AssignFromEditors();
    TDCAccount* dc = home.Person(csClient).DCAct();
    ASSERT_NE(dc, nullptr);
    ASSERT_NE(dc->DCPlan(), nullptr);
    const TDCERContrib& er = dc->DCPlan()->ERContrib();
    EXPECT_FALSE(er.HasTiers());
    EXPECT_EQ(er.Percent(), 3);
    EXPECT_EQ(er.MatchPercent(), 50);
    EXPECT_EQ(er.MatchMaxPercent(), 6);
    // The plan library's plan keeps its tiers: only the account's copy changed.
    auto* library = dynamic_cast<TDCPlan*>(PensionPlanLookup()->GetPensionPlan(DCRothPlanID));
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->ERContrib().HasTiers());
}

TEST_F(QGPersonDataTest, BalancesAtRetirementOfTheDistributionsGroup)
{
    THousehold home(*FDM, FDefaults, FConfig);
    TQGPersonInput& in = home.Data.Person(csClient).Input();
    in.PensionPlan_ID = DCRothPlanID;
    in.PreTax.Balance = Currency(100000);
    in.Roth.Balance = Currency(20000);
    home.Data.AssignFromEditors();
    // Kept as a copy of the first projection for the comparison further down. The pre-tax balance
    // is row 0, followed by the Roth balance.
    const TQGRetireBalanceList dc = QGRetireBalances(home.Person(csClient));
    ASSERT_EQ(dc.Rows.size(), 2u);
    EXPECT_TRUE(dc.PayoutVisible);
    EXPECT_TRUE(dc.Caption.isEmpty());
    EXPECT_GT(dc.Rows[0].Balance, Currency(100000));
    // The text shows whole dollars with thousands separators, so it must not contain a decimal
    // point even when the balance has cents.
    EXPECT_EQ(dc.Rows[0].Text, FormatFloat(u"$,0"_s, dc.Rows[0].Balance.ToDouble()));
    EXPECT_FALSE(dc.Rows[0].Text.contains(u'.'));
    // A second transfer is projected again, not read from the last one.
    in.PreTax.Balance = Currency(200000);
    home.Data.AssignFromEditors();
    EXPECT_GT(QGRetireBalances(home.Person(csClient)).Rows[0].Balance, dc.Rows[0].Balance + Currency(90000));

    // No plan: no rows, nothing to distribute.
    const TQGRetireBalanceList none = QGRetireBalances(home.Person(csSpouse));
    EXPECT_TRUE(none.Rows.empty());
    EXPECT_FALSE(none.PayoutVisible);
}

TEST_F(QGPersonDataTest, PayoutMethodNotOfferedIsReplacedOnLoad)
{
    SetColumns(FClientPerson, u"DCPayoutMethod_ID = 7"_s);   // the TSP annuity, never offered here
    THousehold home(*FDM, FDefaults, FConfig);
    const TRetirePayoutMethod method = home.Data.Person(csClient).Input().PayoutMethod;
    EXPECT_NE(method, rpmTSPAnnuity);
    EXPECT_TRUE(home.Data.OfferedPayoutMethods().Contains(method));
    // The load has already swapped the method for an offered one, so a further update finds
    // nothing to replace and returns false.
    EXPECT_FALSE(home.Data.UpdatePayoutMethods());
}

TEST_F(QGPersonDataTest, DateOfEntryBeforeTheFifteenthBirthdayIsRaisedOnLoad)
{
    // The spouse was born on 1967-08-20 and turns fifteen on 1982-08-20. The stored 1975-01-01 is
    // earlier, so the load raises it to that birthday.
    SetColumns(FSpousePerson, u"PensionPlan_ID = %1, EnteredPlanDate = '1975-01-01'"_s.arg(DBPlanID));
    THousehold home(*FDM, FDefaults, FConfig);
    const TQGPersonData& spouse = home.Data.Person(csSpouse);
    EXPECT_EQ(spouse.Input().EnteredPlanDate, EncodeDate(1982, 8, 20));
    ASSERT_EQ(spouse.LoadMessages().size(), 1);
    // The message quotes the date as it was stored, not the corrected one, so the user can see
    // what was replaced.
    EXPECT_TRUE(spouse.LoadMessages()[0].startsWith(u"The Spouse's Date of Employment (1/1/1975)"_s))
        << spouse.LoadMessages()[0].toStdString();
}

TEST_F(QGPersonDataTest, PlanChangeGivesThePersonTheNewPlansAccount)
{
    THousehold home(*FDM, FDefaults, FConfig);
    TQGPersonData& client = home.Data.Person(csClient);
    // The return value tells whether the plan really changed: true here, but false when the same
    // ID is given again below.
    EXPECT_TRUE(client.ChangePlan(DCRothPlanID));
    EXPECT_EQ(client.PlanFacts().Kind, qgpkDCRoth);
    EXPECT_NE(home.Person(csClient).DCAct(), nullptr);
    EXPECT_TRUE(client.Visibility(FConfig).Visible(u"lgDCRothAct"_s));
    EXPECT_FALSE(client.ChangePlan(DCRothPlanID));
    EXPECT_TRUE(client.ChangePlan(DBPlanID));
    EXPECT_TRUE(client.PlanFacts().IsDB());
    EXPECT_NE(home.Person(csClient).DBAct(), nullptr);
    // An ID the library does not know is still accepted as a change. The old account is dropped
    // and PlanKnown turns false, instead of the former plan staying in place.
    EXPECT_TRUE(client.ChangePlan(GonePlanID));
    EXPECT_FALSE(client.PlanFacts().PlanKnown);
    EXPECT_EQ(home.Person(csClient).PensionAct(), nullptr);
    // Zero means no plan was chosen. Unlike the missing plan above, this is a known state, with
    // the kind set to none.
    EXPECT_TRUE(client.ChangePlan(0));
    EXPECT_TRUE(client.PlanFacts().PlanKnown);
    EXPECT_EQ(client.PlanFacts().Kind, qgpkNone);
}

TEST_F(QGPersonDataTest, StoredSocialSecurityScenariosOfTheClient)
{
    // One stored scenario with ID 4 and one action for each person. The text is placed between
    // single quotes in the insert below, so it must not contain an apostrophe.
    const QString storage = u"[Scenario4]\r\nScenarioID=4\r\nScenarioTagName=Early\r\nClientActionCount=1\r\n"
                            u"ClientAction0=0|2032-03-01|1500.5\r\nSpouseActionCount=1\r\n"
                            u"SpouseAction0=0|2031-09-01|1200\r\n"_s;
    Exec(u"insert into SocialSecurityInfo (SocialSecurity_ID, Client_ID, IncludeSPouse, ClientBenefitStatus_ID, "
         u"SpouseBenefitStatus_ID, ClientSSFRA, SpouseSSFRA, ClientLifeExpectAge, SpouseLifeExpectAge, Storage) "
         u"values (%1, %2, 'T', 0, 0, 2543.21, 2400.5, 91, 88, '%3')"_s.arg(FDB->GeneratorValue(u"GEN_SOCIALSECURITY_ID"_s, 1))
             .arg(FClientID)
             .arg(storage));
    THousehold home(*FDM, FDefaults, FConfig);
    // The models are built from the case, so the spouse has to be included and transferred before
    // Update reads it.
    home.Data.SetIncludeSpouse(true);
    home.Data.AssignFromEditors();
    TSetupSocialSecurity setup(nullptr);
    TdmSocialSecData ss(*FDB, setup, FDefaults);
    ss.LoadClient(FClientID);
    TQGSocialSecurityModels models(ss);
    models.Update(home.Calcs);
    ASSERT_EQ(models.Count(), 1);
    const auto items = models.Items();
    // The list is one longer than the count of scenarios, because it starts with a "None" entry of
    // ID -1.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], std::make_pair(-1, u"None"_s));
    EXPECT_EQ(items[1].first, 4);
    EXPECT_FALSE(items[1].second.isEmpty());
    // A stored ID is kept only while its scenario exists: 4 stays, whereas 9 falls back to -1, for
    // which Scenario returns null.
    EXPECT_EQ(models.KeptID(4), 4);
    EXPECT_EQ(models.KeptID(9), -1);
    EXPECT_EQ(models.Scenario(-1), nullptr);

    // The chosen scenario reaches the client's Social Security account.
    TQGPersonInput& client = home.Data.Person(csClient).Input();
    client.SSStartMethod = sssmScenario;
    client.SSModelID = 4;
    // The ID in the input does not select the scenario by itself. The object has to be handed over
    // before the transfer, which then puts it on the client's account.
    home.Data.SetScenario(models.Scenario(client.SSModelID));
    home.Data.AssignFromEditors();
    ASSERT_NE(home.Person(csClient).SocialSecurity().SSScenario(), nullptr);
    EXPECT_EQ(home.Person(csClient).SocialSecurity().SSScenario()->ID(), 4);
    EXPECT_EQ(QGSocialSecurityStartMethods(true, models.Count()).size(), 5u);
}
