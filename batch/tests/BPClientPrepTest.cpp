/*
 * Runs TBPClientPreparation against a real test database and checks the TBPClientFacts, the shared
 * TPaycheck and the log lines it produces. SetUp writes an employer, a client, a spouse and two
 * paycheck rows that pass every limit, so a test changes just the columns it is about and anything
 * unexpected in the log comes from that change. Prepare builds a participant, runs PrepareClient
 * and leaves its results in the caller's facts, in FPaycheck and in FLog. FPaycheck and FLog live
 * as long as the test, so a test that prepares more than once clears the log itself. Dates are
 * measured from a fixed day, which keeps the expected ages and limits stable.
 */
#include "batch/BPClientPrep.h"

#include "core/DateRoutines.h"
#include "core/types/Clock.h"
#include "database/modules/tests/DataModuleTestSupport.h"
#include "paycheck/Employer.h"
#include "paycheck/Paycheck.h"
#include "paycheck/dmEmployer.h"
#include "plans/FundTypes.h"
#include "scripting/tests/EmbeddedTaxTablesTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Key of the single employer row; both paycheck rows refer to it and later tests use it to change
// raises and contributions.
constexpr int HarborSchools = 500;
// Goes into the employer row as State_Id and comes back as UsedStateTaxTableID when a
// participant's own state table can't be found.
constexpr int California = 78;

// Ann Lee (born 10 May 1980, employed since 2015) and her husband Bob, paid
// every two weeks by Harbor Schools (California withholding, 3% raises),
// each with a paycheck row; the clock stands on 16 March 2026.
class BPClientPrepTest : public DataModuleTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the statements below already use FDB, FClientID
        // and the two person ids.
        DataModuleTest::SetUp();
        // Without the fatal-failure check a failed registration would only end the helper, and
        // SetUp would carry on without tax tables.
        ASSERT_NO_FATAL_FAILURE(RegisterEmbeddedTaxTableLibraries());
        RegisterPlanFundTypes();
        // Emptying the table leaves Harbor Schools as the one employer. It is inserted before the
        // paychecks because their Employer_Id is a foreign key.
        Exec(u"delete from EmployerInfo"_s);
        Exec(u"insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id, WithholdingTable_Id, "
             "RaisePercent, RaiseCheckNu) values (%1, 'Harbor Schools', 26, %2, 1, 3, 14)"_s.arg(HarborSchools)
                 .arg(California));
        Exec(u"update ClientInfo set SSN='123-45-6789', SpouseName='Bob', Spouse_LastName='Lee' where Client_Id=%1"_s
                 .arg(FClientID));
        // PaycheckValue is the income the preparation uses: 3000 a check here becomes 78,000 a
        // year at 26 checks. The RetireAge and RetireMonth written here are repeated in
        // Participant, so change them together.
        Exec(u"update PersonInfo set DOB='1980-05-10', DOE='2015-08-01', RetireAge=65, RetireMonth=5, "
             "PaycheckValue=3000, DCBalance=42000, DCRothBalance=1500 where Person_Id=%1"_s.arg(FClientPersonID));
        Exec(u"update PersonInfo set DOB='1978-02-01', RetireAge=66, RetireMonth=2, PaycheckValue=2400 "
             "where Person_Id=%1"_s.arg(FSpousePersonID));
        FClientPaycheckID = InsertPaycheck(FClientPersonID);
        FSpousePaycheckID = InsertPaycheck(FSpousePersonID);
        FEmployers = std::make_unique<TdmEmployer>(*FDB);
        FLayout = NewBuiltInLayout(rdtNormal, -20000);
        FLimits = std::make_unique<TBPPaycheckLimits>(FToday);
        // The preparation works on these objects rather than on copies of the layout and log:
        // tests change FLayout and read FLog after this line and see the effect. FToday goes in
        // separately from the limits, which were built from the same day.
        FPrep = std::make_unique<TBPClientPreparation>(*FDB, *FEmployers, *FLayout, *FLimits, FLog, FToday);
    }

    void TearDown() override
    {
        // The preparation was built on *FDB, so it goes before the base class tears down.
        // FPaycheck is a plain member that outlives it, hence the employer is detached by hand.
        FPrep.reset();
        FPaycheck.SetEmployer(nullptr);
        DataModuleTest::TearDown();
    }

    // A paycheck row of Harbor Schools: single, 2 allowances, $150 a check
    // into the 403(b).
    int InsertPaycheck(int aPersonID)
    {
        // The id is drawn before the insert so that it can be returned; UpdatePaycheck and
        // Participant need it to address the row.
        const int id = FDB->GeneratorValue(u"GEN_PAYCHECK_ID"_s, 1);
        // Income is stored as 0 on purpose for the tests: the prepared paycheck still shows 3000,
        // which proves that the person row supplies it. TSAContribConfig 2 goes with the dollar
        // amount in TSA; the percent case switches it to 1.
        Exec(u"insert into PaycheckInfo (Paycheck_Id, Person_Id, Employer_Id, Income, FedStatus, FedAllow, StStatus, "
             "StateAllow, TSAContribConfig, TSA, StateMethod_Id, FICAMethod_Id, SP_Method_Id) values (%1, %2, %3, 0, "
             "'S', 2, 'S', 1, 2, 150, 0, 0, 0)"_s.arg(id)
                 .arg(aPersonID)
                 .arg(HarborSchools));
        return id;
    }

    // The text is pasted into the statement as a raw SET list, so several columns can be given
    // with commas. It must not contain a percent sign followed by a digit, since the second arg
    // call would take that for its own placeholder.
    void UpdatePaycheck(const QString& aSet, bool aSpouse = false)
    {
        Exec(u"update PaycheckInfo set %1 where Paycheck_Id=%2"_s.arg(aSet).arg(aSpouse ? FSpousePaycheckID
                                                                                        : FClientPaycheckID));
    }
    void UpdatePerson(const QString& aSet, bool aSpouse = false)
    {
        Exec(u"update PersonInfo set %1 where Person_Id=%2"_s.arg(aSet).arg(aSpouse ? FSpousePersonID
                                                                                    : FClientPersonID));
    }

    // The names stay Ann Lee for the spouse too. That is deliberate input: the spouse test expects
    // the names in the facts to come from the client row instead. RetireMonth counts from 1 here,
    // while the facts count from 0.
    TBPParticipant Participant(bool aSpouse = false) const
    {
        TBPParticipant item;
        item.ClientID = FClientID;
        item.PersonID = aSpouse ? FSpousePersonID : FClientPersonID;
        item.PaycheckID = aSpouse ? FSpousePaycheckID : FClientPaycheckID;
        item.RetireAge = aSpouse ? 66 : 65;
        item.RetireMonth = aSpouse ? 2 : 5;
        item.FirstName = u"Ann"_s;
        item.LastName = u"Lee"_s;
        return item;
    }

    // Returns false when the participant is removed from the run. Out-of-range values don't cause
    // that; they are replaced and the result stays true. FLog is not cleared here, so lines of
    // earlier calls remain.
    bool Prepare(TBPClientFacts& aFacts, bool aSpouse = false)
    {
        return FPrep->PrepareClient(aFacts, FPaycheck, Participant(aSpouse));
    }

    // The prefix of a participant's log lines: the text of BPClientLogName followed by a colon and
    // a space.
    QString LogName() const { return u"Ann Lee [ID: %1]: "_s.arg(FClientID); }

    // Must show the same day as FToday, so that code reading the clock and code given the day
    // agree.
    TFixedClock FClock{EncodeDate(2026, 3, 16)};
    // The day of the run.
    const TDateTime FToday = EncodeDate(2026, 3, 16);
    int FClientPaycheckID = 0;
    int FSpousePaycheckID = 0;
    // The preparation is declared after the objects it was built on, so even without TearDown it
    // would be destroyed before them.
    std::unique_ptr<TdmEmployer> FEmployers;
    std::unique_ptr<TBPReportLayout> FLayout;
    std::unique_ptr<TBPPaycheckLimits> FLimits;
    QStringList FLog;
    std::unique_ptr<TBPClientPreparation> FPrep;
    TPaycheck FPaycheck;
};

}   // namespace

// The baseline for the other tests: the rows from SetUp give a full set of facts with neither log
// lines nor warnings. If a default row drifts out of its limits, this is the test that shows it
// first.
TEST_F(BPClientPrepTest, AWellFormedParticipantIsPreparedWithoutALogLine)
{
    TBPClientFacts facts;
    ASSERT_TRUE(Prepare(facts));
    EXPECT_TRUE(FLog.isEmpty()) << FLog.join(u'\n').toStdString();
    EXPECT_EQ(facts.FirstName, u"Ann"_s);
    EXPECT_EQ(facts.LastName, u"Lee"_s);
    EXPECT_EQ(facts.SSN, u"123-45-6789"_s);
    EXPECT_EQ(facts.ID, u"Unassigned"_s);
    EXPECT_EQ(facts.PELX_ID, FClientID);
    EXPECT_EQ(facts.DOB, EncodeDate(1980, 5, 10));
    EXPECT_EQ(facts.DOE, EncodeDate(2015, 8, 1));
    EXPECT_EQ(facts.RetireAgeInt, 65);
    EXPECT_EQ(facts.RetireMonth, 4);   // May, January = 0
    EXPECT_EQ(facts.StateName, u"California"_s);
    EXPECT_EQ(facts.FederalStatus, u"Single"_s);
    EXPECT_EQ(facts.StateStatus, u"Single"_s);
    EXPECT_EQ(facts.StateAllow, u"1"_s);
    EXPECT_EQ(facts.PayPerYear, 26);
    EXPECT_EQ(facts.RaiseCheckNo, 14);
    EXPECT_EQ(facts.Raises, 3.0);
    // 3000 a check from the person row times 26 checks a year.
    EXPECT_EQ(facts.AnnualIncome, Currency(78000));
    EXPECT_EQ(facts.CurrTSADollar, Currency(150));
    EXPECT_EQ(facts.CurrTSABalance, Currency(42000));
    EXPECT_EQ(facts.CurrRothBalance, Currency(1500));
    // Taken from the layout, not from the database, so it is compared with the layout's current
    // value instead of a number.
    EXPECT_EQ(facts.LifeExpectYears, FLayout->Payout().LifeExpectYears);
    EXPECT_TRUE(facts.Warnings.isEmpty());
    // The paycheck is ready for the illustration.
    EXPECT_EQ(FPaycheck.Employer()->EmployerID(), HarborSchools);
    EXPECT_EQ(FPaycheck.Income(), Currency(3000));
    EXPECT_EQ(FPaycheck.FedStatus(), u"S"_s);
    EXPECT_EQ(FPaycheck.StateStatus(), u"S"_s);
    // With FICAMethod_Id 0 there is no custom rate and the paycheck carries -1. A real percentage
    // appears with method 1, as in the FICA case of the range test.
    EXPECT_EQ(FPaycheck.FICARate(), -1);
    // Loading the inputs must not leave the paycheck marked as changed.
    EXPECT_FALSE(FPaycheck.Dirty());

    // With the layout's own raise instead of the employer's.
    FLayout->Projections().UseEmployerRaises1 = false;
    FLayout->Projections().AnnualRaise = 2.5;
    TBPClientFacts again;
    ASSERT_TRUE(Prepare(again));
    EXPECT_EQ(again.Raises, 2.5);
}

// Each value outside its limits takes its default, and the log names the
// participant and the field; values at the bounds are kept.
TEST_F(BPClientPrepTest, OutOfRangeValuesTakeTheirDefaultsWithALogLine)
{
    // One row of the table. Person and Paycheck are SET lists for the two helpers, empty where
    // that row stays as it is; Expect looks at the facts and the paycheck, because the two can
    // differ for the same stored value.
    struct Case
    {
        QString Person;     // set on the person row
        QString Paycheck;   // set on the paycheck row
        QString Field;      // the log names it; empty: no line
        std::function<void(const TBPClientFacts&, const TPaycheck&)> Expect;
    };
    // A default is not simply the nearest limit: an income of -50 becomes 1000, although 0 itself
    // is within the limits and is kept without a log line.
    const std::vector<Case> cases = {
        {u"PaycheckValue=-50"_s,
         {},
         u"Income per check"_s,
         [](const TBPClientFacts&, const TPaycheck& p) { EXPECT_EQ(p.Income(), Currency(1000)); }},
        {u"PaycheckValue=0"_s,
         {},
         {},
         [](const TBPClientFacts&, const TPaycheck& p) { EXPECT_EQ(p.Income(), Currency(0)); }},
        {u"PaycheckValue=999999"_s,
         {},
         {},
         [](const TBPClientFacts&, const TPaycheck& p) { EXPECT_EQ(p.Income(), Currency(999999)); }},
        {{},
         u"FedAllow=150"_s,
         u"Federal allowances"_s,
         [](const TBPClientFacts& f, const TPaycheck& p) {
             // The calculation uses the default of 2 while the facts keep the stored 150. The
             // state allowances below differ: there the replaced value shows in both places.
             EXPECT_EQ(p.FedAllow(), 2);
             EXPECT_EQ(f.FederalAllow, 150);
         }},
        {{},
         u"StateAllow=150"_s,
         u"State allowances"_s,
         [](const TBPClientFacts& f, const TPaycheck& p) {
             EXPECT_EQ(p.StateAllow(), 2);
             EXPECT_EQ(f.StateAllow, u"2"_s);
         }},
        {{},
         u"AddIncome=100000"_s,
         u"Additional income"_s,
         [](const TBPClientFacts&, const TPaycheck& p) { EXPECT_EQ(p.AddIncome(), Currency(0)); }},
        {{},
         u"FedAddTax=-1"_s,
         u"Additional federal tax"_s,
         [](const TBPClientFacts& f, const TPaycheck& p) {
             EXPECT_EQ(p.FedAddTx(), Currency(0));
             EXPECT_EQ(f.FederalAddTax, Currency(-1));   // the report shows it as stored
         }},
        {{},
         u"Sec125=10000"_s,
         u"Section 125 deduction"_s,
         [](const TBPClientFacts&, const TPaycheck& p) { EXPECT_EQ(p.Sec125(), Currency(0)); }},
        {{},
         u"TSAContribConfig=1, TSAPercent=101"_s,
         u"Pre-tax contribution percent"_s,
         [](const TBPClientFacts&, const TPaycheck& p) { EXPECT_EQ(p.TSAPercent(), 0.0); }},
        {{},
         u"TSA=12000"_s,
         u"Pre-tax contribution dollars"_s,
         [](const TBPClientFacts& f, const TPaycheck& p) {
             // The replaced amount has to reach the facts as well as the paycheck, otherwise the
             // report would show a contribution the calculation doesn't use.
             EXPECT_EQ(p.TSADollar(), Currency(0));
             EXPECT_EQ(f.CurrTSADollar, Currency(0));
         }},
        {{},
         u"TSAContribConfig=7"_s,
         u"Pre-tax contribution method"_s,
         [](const TBPClientFacts&, const TPaycheck& p) { EXPECT_EQ(p.TSAContribConfig(), pccEmployer); }},
        {{},
         u"AfterTaxDeduct=-3"_s,
         u"After-tax deduction"_s,
         [](const TBPClientFacts&, const TPaycheck& p) { EXPECT_EQ(p.AfterTaxValue(), Currency(0)); }},
        {{},
         u"FICAMethod_Id=1, Alt_FICARate=12, Alt_MedicareRate=1.45"_s,
         u"FICA rate"_s,
         [](const TBPClientFacts&, const TPaycheck& p) {
             // The two custom rates are checked separately: 12 is replaced by 6.2 and the valid
             // 1.45 beside it stays. In the next case the Medicare rate of 4 falls back to 0, not
             // to 1.45.
             EXPECT_EQ(p.FICARate(), 6.2);
             EXPECT_EQ(p.MedicareRate(), 1.45);
         }},
        {{},
         u"FICAMethod_Id=1, Alt_FICARate=6.2, Alt_MedicareRate=4"_s,
         u"Medicare rate"_s,
         [](const TBPClientFacts&, const TPaycheck& p) { EXPECT_EQ(p.MedicareRate(), 0.0); }},
        {{},
         u"StateMethod_Id=3"_s,
         u"State method"_s,
         [](const TBPClientFacts&, const TPaycheck& p) { EXPECT_EQ(p.StateMethod(), smERState); }},
        {u"DOE=null"_s,
         {},
         u"Date of employment"_s,
         [](const TBPClientFacts& f, const TPaycheck& p) {
             // A missing date counts as out of range. The default is ten years before the run's
             // day: 16 March 2026 gives 16 March 2016. The next case, 1 June 2027, lies beyond the
             // upper limit of one year ahead and ends at the same default.
             EXPECT_EQ(f.DOE, EncodeDate(2016, 3, 16));
             EXPECT_EQ(p.DOE(), EncodeDate(2016, 3, 16));
         }},
        {u"DOE='2027-06-01'"_s,
         {},
         u"Date of employment"_s,
         [](const TBPClientFacts& f, const TPaycheck&) { EXPECT_EQ(f.DOE, EncodeDate(2016, 3, 16)); }},
        {u"DCBalance=-5"_s,
         {},
         u"Account balance"_s,
         [](const TBPClientFacts& f, const TPaycheck&) { EXPECT_EQ(f.CurrTSABalance, Currency(0)); }},
        {u"DCRothBalance=123.456789"_s,
         {},
         {},
         [](const TBPClientFacts& f, const TPaycheck&) {
             // Currency keeps four decimals, so 123.456789 is rounded to 123.4568. Rounding is not
             // a range failure and logs nothing.
             EXPECT_EQ(f.CurrRothBalance, Currency::FromDouble(123.4568));
         }},
        {u"DCRothBalance=99999991"_s,
         {},
         u"Roth account balance"_s,
         [](const TBPClientFacts& f, const TPaycheck&) { EXPECT_EQ(f.CurrRothBalance, Currency(0)); }},
    };
    for (const Case& c : cases)
    {
        // Names the failing case in the output, since the assertions run through one shared loop
        // and lambda.
        SCOPED_TRACE((c.Person + u" | "_s + c.Paycheck).toStdString());
        if (!c.Person.isEmpty())
            UpdatePerson(c.Person);
        if (!c.Paycheck.isEmpty())
            UpdatePaycheck(c.Paycheck);
        // Lines add up over calls; without this the count of one below would fail from the second
        // logged case on.
        FLog.clear();
        TBPClientFacts facts;
        ASSERT_TRUE(Prepare(facts));
        c.Expect(facts, FPaycheck);
        if (c.Field.isEmpty())
            EXPECT_TRUE(FLog.isEmpty()) << FLog.join(u'\n').toStdString();
        else
        {
            // Must be a fatal check, because the next line reads the first entry. Exactly one line
            // also proves that the replaced value did not upset another field.
            ASSERT_EQ(FLog.size(), 1) << FLog.join(u'\n').toStdString();
            // The space after the field name makes the whole name match, not just the beginning of
            // a longer one.
            EXPECT_TRUE(FLog[0].startsWith(LogName() + c.Field + u' ')) << FLog[0].toStdString();
        }
        // Back to the well-formed rows for the next case.
        UpdatePerson(u"PaycheckValue=3000, DOE='2015-08-01', DCBalance=42000, DCRothBalance=1500"_s);
        // A case that touches another column must be added to this list or it leaks into the
        // following cases. The alternative FICA and Medicare rates are left as they are: with
        // FICAMethod_Id back at 0 they no longer produce a log line.
        UpdatePaycheck(u"Income=0, FedAllow=2, StateAllow=1, AddIncome=0, FedAddTax=0, Sec125=0, TSAContribConfig=2, "
                       "TSA=150, TSAPercent=0, AfterTaxDeduct=0, FICAMethod_Id=0, StateMethod_Id=0"_s);
    }
}

TEST_F(BPClientPrepTest, ASpouseWithoutNamesIsShownAsSpouseWithTheClientsLastName)
{
    // Both names are cleared to see the two fallbacks together: a fixed placeholder for the first
    // name and the client's own last name for the other.
    Exec(u"update ClientInfo set SpouseName=null, Spouse_LastName=null where Client_Id=%1"_s.arg(FClientID));
    TBPClientFacts facts;
    ASSERT_TRUE(Prepare(facts, true));
    EXPECT_EQ(facts.FirstName, u"<Spouse>"_s);
    EXPECT_EQ(facts.LastName, u"Lee"_s);
    EXPECT_EQ(facts.DOB, EncodeDate(1978, 2, 1));
    EXPECT_EQ(FPaycheck.Income(), Currency(2400));

    // A spouse with a different last name keeps it, so Lee above really was a fallback. New facts
    // are used so that nothing of the first call can satisfy the checks.
    Exec(u"update ClientInfo set SpouseName='Bob', Spouse_LastName='Park' where Client_Id=%1"_s.arg(FClientID));
    TBPClientFacts named;
    ASSERT_TRUE(Prepare(named, true));
    EXPECT_EQ(named.FirstName, u"Bob"_s);
    EXPECT_EQ(named.LastName, u"Park"_s);
}

TEST_F(BPClientPrepTest, CustomSummerPayIsCheckedStepByStep)
{
    // Set holds the stored columns; the other fields are what the paycheck must carry after the
    // checks, and how many values had to be replaced.
    struct Case
    {
        QString Set;
        int Checks;
        int After;
        TSummerPaySubtractMethod Method;
        double Value;
        int LogLines;
    };
    // The limits depend on values settled earlier. A missing start check becomes 6 with 24 checks
    // but 4 with 4 checks. An amount of 250 is fine in dollars, whereas 40 is too much as a
    // percentage and becomes 16.6666. In the last row the unknown method 5 first becomes percent,
    // and 10000 is then judged as a percentage, hence two log lines.
    const std::vector<Case> cases = {
        {u"SP_Numchecks=24, SP_Aftercheck=0, SP_Method=0, SP_Value=10"_s, 24, 6, spsmPercent, 10, 1},
        {u"SP_Numchecks=0, SP_Aftercheck=3, SP_Method=1, SP_Value=250"_s, 12, 3, spsmDollar, 250, 1},
        {u"SP_Numchecks=4, SP_Aftercheck=60, SP_Method=0, SP_Value=40"_s, 4, 4, spsmPercent, 16.6666, 2},
        {u"SP_Numchecks=52, SP_Aftercheck=52, SP_Method=5, SP_Value=10000"_s, 52, 52, spsmPercent, 16.6666, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Set.toStdString());
        UpdatePaycheck(u"SP_Method_Id=2, SP_AfterTaxes='T', SP_AfterTSA='F', "_s + c.Set);
        FLog.clear();
        TBPClientFacts facts;
        ASSERT_TRUE(Prepare(facts));
        EXPECT_EQ(FPaycheck.SummerPayMethod(), spmCustomValues);
        // A reference into the shared paycheck, so it is fetched after Prepare in each round.
        const TSummerPay& summer = FPaycheck.SummerPay();
        EXPECT_EQ(summer.NumberOfChecks(), c.Checks);
        EXPECT_EQ(summer.AfterCheckNo(), c.After);
        EXPECT_EQ(summer.Method(), c.Method);
        EXPECT_NEAR(summer.SubtractValue(), c.Value, 1e-9);
        EXPECT_TRUE(summer.CalcAfterFedStateTaxes());
        EXPECT_FALSE(summer.CalcAfterTSA());
        EXPECT_EQ(FLog.size(), c.LogLines) << FLog.join(u'\n').toStdString();
        for (const QString& line : FLog)
            EXPECT_TRUE(line.startsWith(LogName() + u"Summer pay"_s)) << line.toStdString();
    }
    // The custom columns still hold the bad method 5 and value 10000 of the last case. One log
    // line therefore shows that they are not checked once the unknown method has made summer pay
    // inactive.
    UpdatePaycheck(u"SP_Method_Id=9"_s);
    FLog.clear();
    TBPClientFacts facts;
    ASSERT_TRUE(Prepare(facts));
    EXPECT_EQ(FPaycheck.SummerPayMethod(), spmInactive);
    ASSERT_EQ(FLog.size(), 1);
    EXPECT_TRUE(FLog[0].startsWith(LogName() + u"Summer pay method"_s));
}

TEST_F(BPClientPrepTest, AParticipantWithoutAnEmployerFileIsRemovedWithALogLine)
{
    // The paycheck's employer must exist (a foreign key), so only a paycheck
    // without one reaches the run.
    UpdatePaycheck(u"Employer_Id=null"_s);
    TBPClientFacts none;
    EXPECT_FALSE(Prepare(none));
    // The whole list is compared: the removal is the one thing logged, and no field checks are
    // reported for a participant who is dropped.
    EXPECT_EQ(FLog, QStringList{LogName() + u"Removed because an Employer File was not assigned to their account."_s});
    // A participant whose rows are gone is removed too, and says why.
    Exec(u"delete from PaycheckInfo where Paycheck_Id=%1"_s.arg(FClientPaycheckID));
    // Drops the first removal line, so that the count below belongs to the second call.
    FLog.clear();
    TBPClientFacts facts;
    EXPECT_FALSE(Prepare(facts));
    ASSERT_EQ(FLog.size(), 1);
    EXPECT_TRUE(FLog[0].startsWith(LogName() + u"Removed because"_s));
}

TEST_F(BPClientPrepTest, AMissingCustomStateTableFallsBackToTheDefaultStateWithAWarning)
{
    UpdatePaycheck(u"StateMethod_Id=1, Alt_State_id=9999"_s);
    TBPClientFacts facts;
    ASSERT_TRUE(Prepare(facts));
    // The missing table is reported through the facts' warnings, and the participant stays in the
    // run. The default state is the employer's, California.
    EXPECT_EQ(facts.Warnings, QStringList{u"Unable to locate State tax tables for 9999. Default state assigned"_s});
    EXPECT_EQ(FPaycheck.UsedStateTaxTableID(), California);
    EXPECT_EQ(facts.StateName, u"California"_s);

    // Illinois asks no filing status: none is shown.
    UpdatePaycheck(u"Alt_State_id=94"_s);
    TBPClientFacts illinois;
    ASSERT_TRUE(Prepare(illinois));
    EXPECT_TRUE(illinois.Warnings.isEmpty());
    EXPECT_EQ(illinois.StateName, u"Illinois"_s);
    EXPECT_EQ(illinois.StateStatus, u"N/A"_s);
}

TEST_F(BPClientPrepTest, AParticipantPastTheRetirementAgeRetiresAtTheNextAgeAheadAtMost75)
{
    struct Case
    {
        QString DOB;
        int RetireAge;
        int Expected;
    };
    // The second case, traced: the retirement month is May. At 65 and 66 that May fell in 2024 and
    // 2025, both past on 16 March 2026. At 67 it is May 2026, still ahead, so 67 is used. For the
    // first case the next age ahead would be over 80, and the cap of 75 applies.
    const std::vector<Case> cases = {
        {u"1946-01-20"_s, 65, 75},   // aged 80
        {u"1958-09-01"_s, 65, 67},   // aged 67.5: retires at 67 at the end of May 2026
        {u"1980-05-10"_s, 65, 65},   // still ahead
    };
    for (const Case& c : cases)
    {
        UpdatePerson(u"DOB='"_s + c.DOB + u"'"_s);
        // The age is set on the participant, which carries its own RetireAge and RetireMonth into
        // the call apart from the person row.
        TBPParticipant item = Participant();
        item.RetireAge = c.RetireAge;
        TBPClientFacts facts;
        ASSERT_TRUE(FPrep->PrepareClient(facts, FPaycheck, item));
        EXPECT_EQ(facts.RetireAgeInt, c.Expected) << c.DOB.toStdString();
    }
    // Ages count from the run's day, not from the clock: on an earlier day
    // the one born in September 1958 (then 64) still retires at 65.
    TBPClientPreparation earlier(*FDB, *FEmployers, *FLayout, *FLimits, FLog, EncodeDate(2023, 1, 10));
    UpdatePerson(u"DOB='1958-09-01'"_s);
    TBPParticipant item = Participant();
    item.RetireAge = 65;
    TBPClientFacts facts;
    ASSERT_TRUE(earlier.PrepareClient(facts, FPaycheck, item));
    EXPECT_EQ(facts.RetireAgeInt, 65);
    // Age is worked out for the day passed in: 131 days after the 64th birthday is 64.36, and 196
    // days after the 67th is 67.54.
    EXPECT_NEAR(facts.Age(EncodeDate(2023, 1, 10)), 64.36, 0.01);
    EXPECT_NEAR(facts.Age(FToday), 67.54, 0.01);
}

// One paycheck serves the run: nothing of the previous participant's
// inputs stays with the next one.
TEST_F(BPClientPrepTest, TheSharedPaycheckKeepsNothingOfThePreviousParticipant)
{
    // Ann gets deductions that Bob's row lacks. She has to be prepared first, because the test is
    // about what her values leave behind in FPaycheck.
    UpdatePaycheck(u"Sec125=200, AfterTaxDeduct=40"_s);
    UpdatePaycheck(u"TSA=0, FedStatus='M'"_s, true);
    TBPClientFacts ann;
    ASSERT_TRUE(Prepare(ann));
    EXPECT_EQ(FPaycheck.Sec125(), Currency(200));
    TBPClientFacts bob;
    ASSERT_TRUE(Prepare(bob, true));
    EXPECT_EQ(FPaycheck.Sec125(), Currency(0));
    EXPECT_EQ(FPaycheck.AfterTaxValue(), Currency(0));
    EXPECT_EQ(bob.CurrTSADollar, Currency(0));
    EXPECT_EQ(bob.FederalStatus, u"Married"_s);
}

// Employer files are read once and reused until they are cleared.
TEST_F(BPClientPrepTest, EmployerFilesAreReadOncePerRun)
{
    TBPClientFacts first;
    ASSERT_TRUE(Prepare(first));
    // Changes the row behind the back of the employer already read. The second preparation must
    // still see 3 percent, and the new 5 percent appears after ClearEmployers.
    Exec(u"update EmployerInfo set RaisePercent=5 where Employer_Id=%1"_s.arg(HarborSchools));
    TBPClientFacts second;
    ASSERT_TRUE(Prepare(second));
    EXPECT_EQ(second.Raises, 3.0);
    FPrep->ClearEmployers();
    TBPClientFacts third;
    ASSERT_TRUE(Prepare(third));
    EXPECT_EQ(third.Raises, 5.0);
}

TEST_F(BPClientPrepTest, AStoredRetirementMonthOutsideTheYearTakesTheBirthMonth)
{
    TBPParticipant item = Participant();
    // Months are stored as 1 to 12, so 0 is outside the year. Ann's usual month is also May, so it
    // is the log line that tells the fallback apart from a stored May.
    item.RetireMonth = 0;
    TBPClientFacts facts;
    ASSERT_TRUE(FPrep->PrepareClient(facts, FPaycheck, item));
    EXPECT_EQ(facts.RetireMonth, 4);   // May, the birth month
    ASSERT_EQ(FLog.size(), 1);
    EXPECT_TRUE(FLog[0].startsWith(LogName() + u"Retirement month"_s));
}

TEST(BPPaycheckLimits, TheDateOfEmploymentLimitsCountFromTheDay)
{
    // The added 0.75 is six in the evening. The expected limits are whole dates, so the time of
    // day must be dropped; otherwise an employment date exactly on the lower limit would be
    // refused.
    const TBPPaycheckLimits limits(EncodeDate(2026, 3, 16) + 0.75);
    EXPECT_EQ(limits.DOE.Min, EncodeDate(1966, 3, 16));
    EXPECT_EQ(limits.DOE.Max, EncodeDate(2027, 3, 16));
    EXPECT_EQ(limits.DOE.Default, EncodeDate(2016, 3, 16));
    EXPECT_TRUE(limits.Income.Contains(Currency(0)));
    EXPECT_TRUE(limits.Income.Contains(Currency(999999)));
    // One cent above the upper bound is out while the bound itself is in.
    EXPECT_FALSE(limits.Income.Contains(Currency::FromDouble(999999.01)));
    EXPECT_EQ(BPClientLogName(u"Ann"_s, u"Lee"_s, 7), u"Ann Lee [ID: 7]"_s);
}

// The employer's contribution is worded for the report, with a heading in
// the report's tertiary colour; without one there is no text.
TEST_F(BPClientPrepTest, TheEmployerContributionIsWordedOnlyWhenThereIsOne)
{
    TBPClientFacts none;
    ASSERT_TRUE(Prepare(none));
    EXPECT_TRUE(none.ERContribDescrip.isEmpty());
    EXPECT_TRUE(none.ERContribDescripFormatted.isEmpty());
    // The fund type is filled in even when the employer contributes nothing; only the two
    // description texts stay empty.
    EXPECT_FALSE(none.ERFundType.isEmpty());

    Exec(u"update EmployerInfo set TSAERPERCENT=4 where Employer_Id=%1"_s.arg(HarborSchools));
    // The first Prepare has already read the employer, so without this the new contribution
    // percentage would not be seen.
    FPrep->ClearEmployers();
    // The low byte is red in this colour value, which is why the RTF is expected to contain
    // red255.
    FPrep->SetTertiaryFontColor(0x0000FF);
    TBPClientFacts facts;
    ASSERT_TRUE(Prepare(facts));
    EXPECT_TRUE(facts.ERContribDescrip.contains(u"4"_s)) << facts.ERContribDescrip.toStdString();
    EXPECT_TRUE(facts.ERContribDescripFormatted.startsWith(u"{\\rtf"_s));
    EXPECT_TRUE(facts.ERContribDescripFormatted.contains(u"Employer Contribution"_s));
    EXPECT_TRUE(facts.ERContribDescripFormatted.contains(u"\\red255"_s))
        << facts.ERContribDescripFormatted.toStdString();
}

// The log line says what was stored, the limits and what the run uses.
TEST_F(BPClientPrepTest, ALogLineNamesTheValueTheLimitsAndTheReplacement)
{
    // One value outside a range and one unknown code, because the two are worded differently: the
    // first names its limits, the second says what is used in place of the code.
    UpdatePerson(u"PaycheckValue=-50"_s);
    UpdatePaycheck(u"FICAMethod_Id=4"_s);
    TBPClientFacts facts;
    ASSERT_TRUE(Prepare(facts));
    // The comparison includes the order, income before FICA. The extra parentheses keep the macro
    // from splitting the list at its comma.
    EXPECT_EQ(FLog, (QStringList{LogName() + u"Income per check of -50.00 is outside 0.00 to 999,999.00; "
                                             "1,000.00 used."_s,
                                 LogName() + u"FICA method code 4 is unknown; the employer's rates used."_s}));
}
