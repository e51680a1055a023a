// The custom plan editor's decisions: the plan text read and written, the
// employer contribution methods in use, the presets, the profit sharing
// class clean-up, the name checks and the plans stored through an editor
// session on a copy of the baseline database.
#include "DialogsTestSupport.h"

#include "clients/CustomPlanEditorLogic.h"
#include "core/types/IniFiles.h"
#include "database/MasterPlanServices.h"
#include "plans/FundTypes.h"
#include "plans/plandata/PensionPlanData.h"

using namespace Qt::StringLiterals;

namespace {

// The 2024 is the limits' base year a plan gets when its text has none or when the stored one is
// not read.
const TCustomPlanDefaults Defaults{true, 2024};

// The helper returns a value, so it can only use EXPECT and not ASSERT; after a refused text the
// test goes on with the plan as the reader left it.
TCustomPlanSettings Read(const QString& aText)
{
    TCustomPlanSettings plan;
    QString error;
    EXPECT_TRUE(ReadCustomPlanText(aText, Defaults, plan, error)) << error.toStdString();
    return plan;
}

// Whatever the writer drops or the reader sorts, caps or replaces shows up in the result, so a
// difference may come from either side.
TCustomPlanSettings RoundTrip(const TCustomPlanSettings& aPlan)
{
    return Read(WriteCustomPlanText(aPlan));
}

}   // namespace

// An empty text is a valid plan, not a damaged one. The type -1 means none chosen yet, the class
// list holds one blank row instead of being empty, and the contribution mask has no bit set.
TEST(CustomPlanTextTest, EmptyTextLoadsEveryDefault)
{
    const TCustomPlanSettings plan = Read(QString());
    EXPECT_EQ(plan.DCPlanType, -1);
    EXPECT_TRUE(plan.UseStandardLimits);
    EXPECT_EQ(plan.ContribLimitBaseYear, 2024);
    EXPECT_DOUBLE_EQ(plan.EEHigherCatchUpMinDollar, 10000);
    EXPECT_DOUBLE_EQ(plan.EEHigherCatchUpMinPercentOfBase, 150);
    EXPECT_TRUE(plan.ERContribAllowed);
    EXPECT_TRUE(plan.EEContribPreTax);
    EXPECT_FALSE(plan.EEMandatoryContribs);
    ASSERT_EQ(plan.ProfitSharingClasses.size(), 1);
    EXPECT_TRUE(plan.ProfitSharingClasses[0].EmployeeClass.isEmpty());
    EXPECT_TRUE(plan.Tiers.isEmpty());
    EXPECT_EQ(ERContribTypesInUse(plan), 0);
}

TEST(CustomPlanTextTest, StoredKeysFallBackOutsideTheirRange)
{
    struct Case
    {
        QString Lines;
        // Returning double lets years, enums and flags share one column; a flag that is true is
        // compared as 1.
        std::function<double(const TCustomPlanSettings&)> Value;
        double Expected;
    };
    // A year outside the limits table moves to the nearer end, so 2030 gives 2026 and 2001 gives
    // 2008, while 2015 stays. Other keys do not clamp but fall back: a frequency of 4 is kept, 5
    // becomes 0. Without ERProfitSharingMethod, a positive ERProfitSharing implies the flat rate;
    // when both are stored, the method key wins.
    const Case cases[] = {
        // The last year of the limits table (IRS Notice 2025-67: 2026).
        {u"[DC]\nUseStandardLimits=0\nContribLimitBaseYear=2030"_s, [](auto& p) { return p.ContribLimitBaseYear; },
            2026},
        {u"[DC]\nUseStandardLimits=0\nContribLimitBaseYear=2001"_s, [](auto& p) { return p.ContribLimitBaseYear; },
            2008},
        {u"[DC]\nUseStandardLimits=0\nContribLimitBaseYear=2015"_s, [](auto& p) { return p.ContribLimitBaseYear; },
            2015},
        // with standard limits the stored year is not read
        {u"[DC]\nContribLimitBaseYear=2015"_s, [](auto& p) { return p.ContribLimitBaseYear; }, 2024},
        {u"[DC]\nERProfitSharing=2"_s, [](auto& p) { return p.ERProfitSharingMethod; }, epsmFlatRate},
        {u"[DC]\nERProfitSharing=0"_s, [](auto& p) { return p.ERProfitSharingMethod; }, epsmNone},
        {u"[DC]\nERProfitSharing=2\nERProfitSharingMethod=2"_s, [](auto& p) { return p.ERProfitSharingMethod; },
            epsmEmployeeClass},
        {u"[DC]\nERProfitSharingMethod=3"_s, [](auto& p) { return p.ERProfitSharingMethod; }, epsmNone},
        {u"[DC]\nERDepositTiming=3"_s, [](auto& p) { return p.ERDepositTiming; }, 0},
        {u"[DC]\nEREditableMethods=2"_s, [](auto& p) { return p.EREditableMethods; }, 2},
        {u"[DC]\nERDollarContribFreq=5"_s, [](auto& p) { return p.ERDollarContribFreq; }, 0},
        {u"[DC]\nERDollarContribFreq=4"_s, [](auto& p) { return p.ERDollarContribFreq; }, 4},
        {u"[DC]\nDCTierMethod=6"_s, [](auto& p) { return p.DCTierMethod; }, etmNone},
        {u"[DC]\nERSimpleContributionMethod=7"_s, [](auto& p) { return p.ERSimpleContributionMethod; }, 0},
        {u"[DC]\nERSimpleContributionMethod=1"_s, [](auto& p) { return p.ERSimpleContributionMethod; }, 1},
        {u"[DC]\nEEAllowElective=0"_s, [](auto& p) { return p.EEMandatoryContribs; }, 1},
        {u"[DC]\nEEMandatoryContribs=1"_s, [](auto& p) { return p.EEMandatoryContribs; }, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Lines.toStdString());
        EXPECT_DOUBLE_EQ(c.Value(Read(c.Lines)), c.Expected);
    }
}

// The text is examined key by key first and only later read back, because the reader would fill a
// missing key with a default and hide that it was not written.
TEST(CustomPlanTextTest, StandardLimitsWriteNoLimitKeys)
{
    TCustomPlanSettings plan = DefaultCustomPlanSettings(Defaults);
    plan.DCPlanType = 1;
    // A value no default would produce, set while standard limits are on, so that it must be left
    // out of the first text and turn up in the second.
    plan.EEAnnualLimit = 12345;
    TMemIniFile ini;
    ini.SetText(WriteCustomPlanText(plan));
    for (const QString& key : {u"ContribLimitBaseYear"_s, u"EEContribAllowed"_s, u"EEAnnualLimit"_s,
             u"EECatchup"_s, u"ERContribAllowed"_s, u"ERDollarLimit"_s, u"TotalContribAllowed"_s})
        EXPECT_FALSE(ini.ValueExists(u"DC"_s, key)) << key.toStdString();
    // This key belongs to the section even with standard limits, which also shows that the section
    // itself was written and the checks above did not pass on an empty text.
    EXPECT_TRUE(ini.ValueExists(u"DC"_s, u"IndexContribLimits"_s));
    EXPECT_EQ(ini.ReadInteger(u"Main"_s, u"PlanType"_s, 0), 2);
    EXPECT_EQ(ini.ReadInteger(u"Main"_s, u"DCPlanType"_s, 0), 1);
    // the old per-method year-of-service keys are not written
    EXPECT_FALSE(ini.ValueExists(u"DC"_s, u"ERMatchYOSRequired"_s));

    // The same plan still holds 12345 in memory; only the switch decides whether it is written.
    // The year 2019 lies inside the table's range, so it comes back unclamped.
    plan.UseStandardLimits = false;
    plan.ContribLimitBaseYear = 2019;
    const TCustomPlanSettings own = RoundTrip(plan);
    EXPECT_DOUBLE_EQ(own.EEAnnualLimit, 12345);
    EXPECT_EQ(own.ContribLimitBaseYear, 2019);
}

TEST(CustomPlanTextTest, StandardLimitsComeFromTheFundTypeAndSeedOwnLimits)
{
    // The limits are found through the fund type of the plan type, so the fund types are
    // registered before any limits are applied.
    RegisterPlanFundTypes();
    TCustomPlanSettings plan = DefaultCustomPlanSettings(Defaults);
    plan.DCPlanType = 2;   // 401(k)
    // An employer dollar limit is entered beforehand to show that applying standard limits removes
    // both the flag and the amount.
    plan.ERHasDollarLimit = true;
    plan.ERDollarLimit = 500;
    ApplyStandardLimits(plan, Defaults);
    // The expected amounts are taken from the fund class instead of being written as numbers, so
    // the test keeps holding when the yearly limits change.
    const TBaseRetireFundTypeClass fund = T401kFund::ClassRef();
    EXPECT_DOUBLE_EQ(plan.EEAnnualLimit, fund->AnnualEEContribLimit().ToDouble());
    // Guards the comparison above, which would also succeed if both sides were zero.
    EXPECT_GT(plan.EEAnnualLimit, 0);
    EXPECT_DOUBLE_EQ(plan.EECatchup, fund->AnnualEECatchup().ToDouble());
    EXPECT_FALSE(plan.ERHasDollarLimit);
    EXPECT_DOUBLE_EQ(plan.ERDollarLimit, 0);

    // switched to own limits, the shown values are what is saved
    plan.UseStandardLimits = false;
    const TCustomPlanSettings own = RoundTrip(plan);
    EXPECT_DOUBLE_EQ(own.EEAnnualLimit, fund->AnnualEEContribLimit().ToDouble());

    // With no plan type chosen there is no fund to ask, so the 9 entered here gives way to 0 and
    // the base year is that of the defaults.
    TCustomPlanSettings none = DefaultCustomPlanSettings(Defaults);
    none.EEAnnualLimit = 9;
    ApplyStandardLimits(none, Defaults);
    EXPECT_DOUBLE_EQ(none.EEAnnualLimit, 0);
    EXPECT_EQ(none.ContribLimitBaseYear, 2024);
}

TEST(CustomPlanTextTest, EveryEditedValueSurvivesSaveAndLoad)
{
    TCustomPlanSettings plan = DefaultCustomPlanSettings(Defaults);
    plan.DCPlanType = 1;
    plan.UseStandardLimits = false;
    plan.ERDollarLimit = 40000;
    // Four decimals check that a percentage is not rounded to two on its way through the text.
    plan.ERMatchPercent = 50.1234;
    plan.ERMaxPercent = 6;
    plan.ERProfitSharingMethod = epsmEmployeeClass;
    // The comma and the quotation marks in the first name would split or end the entry if the
    // writer did not protect them.
    plan.ProfitSharingClasses = {{u"Plant, night \"B\""_s, 4.5}, {u"Office"_s, 2}};
    plan.ERProfitSharingSSIMethod = depsssimCustom;
    plan.ERProfitSharingSSICustomValue = 9;   // above the editor's 5.7
    plan.DCTierMethod = etmYOSPercentMatching;
    // Each tier is its end, its percent and its maximum percent of salary. They are entered in the
    // wrong order on purpose: the tier ending at 2 must come back first, together with its own 50
    // and 3.
    plan.Tiers = {{10, 100, 4}, {2, 50, 3}};
    plan.HasRothAccount = true;
    plan.RothMaxPercent = 3.5;
    plan.EEMandatoryContribs = true;
    plan.EEContribPercent = 5;
    plan.EEQualifyingYears = 1.5;

    const TCustomPlanSettings back = RoundTrip(plan);
    EXPECT_DOUBLE_EQ(back.ERDollarLimit, 40000);
    EXPECT_DOUBLE_EQ(back.ERMatchPercent, 50.1234);
    ASSERT_EQ(back.ProfitSharingClasses.size(), 2);
    EXPECT_EQ(back.ProfitSharingClasses[0].EmployeeClass, u"Plant, night \"B\""_s);
    EXPECT_DOUBLE_EQ(back.ProfitSharingClasses[0].Percent, 4.5);
    // The 9 entered above comes back as 5.7, so a value over the maximum is capped and not refused
    // or replaced by a default.
    EXPECT_DOUBLE_EQ(back.ERProfitSharingSSICustomValue, 5.7);
    ASSERT_EQ(back.Tiers.size(), 2);
    // shown sorted by their end
    EXPECT_DOUBLE_EQ(back.Tiers[0].TierEnd, 2);
    // The maximum is optional; reading a missing one as -1 makes the check fail cleanly, where
    // dereferencing an empty optional would be undefined.
    EXPECT_DOUBLE_EQ(back.Tiers[0].MaxPercentOfSalary.value_or(-1), 3);
    EXPECT_DOUBLE_EQ(back.Tiers[1].Percent, 100);
    EXPECT_TRUE(back.HasRothAccount);
    EXPECT_DOUBLE_EQ(back.RothMaxPercent, 3.5);
    EXPECT_TRUE(back.EEMandatoryContribs);
    EXPECT_DOUBLE_EQ(back.EEQualifyingYears, 1.5);
}

// Class names are compared without regard to case and the later row wins: A 1 is dropped for a 2,
// the blank name with 3 goes, and B 4 stays, leaving two rows out of four.
TEST(CustomPlanTextTest, EmployeeClassSaveKeepsOnlyTheLastOfEachClass)
{
    TCustomPlanSettings plan = DefaultCustomPlanSettings(Defaults);
    plan.ERProfitSharingMethod = epsmEmployeeClass;
    plan.ProfitSharingClasses = {{u"A"_s, 1}, {u"a"_s, 2}, {QString(), 3}, {u"B"_s, 4}};
    EXPECT_TRUE(HasBadProfitSharingClasses(plan));
    const TCustomPlanSettings back = RoundTrip(plan);
    ASSERT_EQ(back.ProfitSharingClasses.size(), 2);
    EXPECT_EQ(back.ProfitSharingClasses[0].EmployeeClass, u"a"_s);
    EXPECT_DOUBLE_EQ(back.ProfitSharingClasses[0].Percent, 2);
    EXPECT_EQ(back.ProfitSharingClasses[1].EmployeeClass, u"B"_s);
    EXPECT_FALSE(HasBadProfitSharingClasses(back));

    // with another method the rows are stored as they are
    plan.ERProfitSharingMethod = epsmFlatRate;
    // All four rows survive, the repeated and the blank one included, because the clean-up belongs
    // to the employee class method only. Switching methods therefore does not lose what was typed.
    EXPECT_EQ(RoundTrip(plan).ProfitSharingClasses.size(), 4);
}

TEST(CustomPlanTextTest, DamagedTextIsRefusedWithTheLine)
{
    // Three kinds of damage: a key before any section, a line that is neither key, section nor
    // comment, and a key without a name. The hex escape ends at the g; a following word starting
    // with a hex digit, a to f for instance, would be swallowed into the character.
    const QString cases[] = {u"PlanType=2\n[Main]"_s, u"[Main]\nPlanType=2\n\x01garbage"_s, u"[DC]\n=5"_s};
    for (const QString& text : cases)
    {
        SCOPED_TRACE(text.toStdString());
        TCustomPlanSettings plan;
        // A leftover value in the caller's plan. After a refused text it reads 0, so the reader
        // resets the plan even on failure and callers cannot rely on their old values.
        plan.ERPercent = 7;
        QString error;
        EXPECT_FALSE(ReadCustomPlanText(text, Defaults, plan, error));
        EXPECT_TRUE(error.contains(u"damaged"_s));
        EXPECT_DOUBLE_EQ(plan.ERPercent, 0);
    }
    // Comments, blank lines and Windows line ends are not damage; an empty result means that
    // nothing was found.
    EXPECT_TRUE(CustomPlanTextDamage(u"; note\r\n[Main]\r\n\r\nPlanType=2\r\n"_s).isEmpty());
}

// The result is a bit mask with one bit per method, at the position given by the method's enum
// value. Some methods need a second value before they count: a flat rate needs a percent and a
// dollar amount needs a frequency, whereas the employee class method counts by itself.
TEST(CustomPlanContribTest, MethodsInUse)
{
    struct Case
    {
        const char* Name;
        // The cases that set two fields join the assignments with a comma operator, which keeps
        // each change a single statement.
        std::function<void(TCustomPlanSettings&)> Change;
        int Expected;
    };
    const Case cases[] = {
        {"matching percent", [](auto& p) { p.ERMatchPercent = 50; }, 1 << ectERMatching},
        {"matching maximum only", [](auto& p) { p.ERMaxPercent = 6; }, 1 << ectERMatching},
        {"editable rate at 0 %", [](auto& p) { p.ERContribEditable = true; }, 1 << ectPercentOfSalary},
        {"flat rate without percent", [](auto& p) { p.ERProfitSharingMethod = epsmFlatRate; }, 0},
        {"flat rate", [](auto& p) { p.ERProfitSharingMethod = epsmFlatRate, p.ERProfitSharing = 2; },
            1 << ectProfitSharing},
        {"employee class", [](auto& p) { p.ERProfitSharingMethod = epsmEmployeeClass; }, 1 << ectProfitSharing},
        {"dollar without frequency", [](auto& p) { p.ERDollarContribValue = 100; }, 0},
        {"dollar", [](auto& p) { p.ERDollarContribValue = 100, p.ERDollarContribFreq = edcfLastOfMonth; },
            1 << ectDollar},
        {"conditional", [](auto& p) { p.ERCondERContrib = 1; }, 1 << ectConditionalContrib},
        {"tiers", [](auto& p) { p.DCTierMethod = etmAge; }, 1 << ectTieredMatching},
        {"aggregate", [](auto& p) { p.ERAggregatedLimit = 4; }, 1 << ectAggMatch},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Each case starts from a fresh default plan, whose mask is 0, so the expected value is
        // exactly the one bit the change adds.
        TCustomPlanSettings plan = DefaultCustomPlanSettings(Defaults);
        c.Change(plan);
        EXPECT_EQ(ERContribTypesInUse(plan), c.Expected);
    }
}

// Forbidding employer contributions only clears the permission. The matching percent is still
// written and read, so allowing them again brings the old figures back.
TEST(CustomPlanContribTest, DisallowedEmployerContributionsKeepTheirValues)
{
    TCustomPlanSettings plan = DefaultCustomPlanSettings(Defaults);
    plan.UseStandardLimits = false;
    plan.ERContribAllowed = false;
    plan.ERMatchPercent = 25;
    const TCustomPlanSettings back = RoundTrip(plan);
    EXPECT_FALSE(back.ERContribAllowed);
    EXPECT_DOUBLE_EQ(back.ERMatchPercent, 25);
}

// The conditions are changed one at a time from a plan that shows the limit: first the second
// argument, then integrated Roth matching, then the plan type.
TEST(CustomPlanContribTest, AggregateLimitNeedsASeparateRothMatching)
{
    TCustomPlanSettings plan = DefaultCustomPlanSettings(Defaults);
    plan.DCPlanType = 1;
    plan.HasRothAccount = true;
    EXPECT_TRUE(ShowsAggregateLimit(plan, true));
    EXPECT_FALSE(ShowsAggregateLimit(plan, false));
    plan.RothMatchingIntegrated = true;
    EXPECT_FALSE(ShowsAggregateLimit(plan, true));
    // Set back so that the next refusal can only come from the SIMPLE IRA type.
    plan.RothMatchingIntegrated = false;
    plan.DCPlanType = SimpleIRAFundTypeID;
    EXPECT_FALSE(ShowsAggregateLimit(plan, true));
    // switching the plan type keeps the method values
    plan.ERMatchPercent = 50;
    plan.DCPlanType = 1;
    EXPECT_DOUBLE_EQ(RoundTrip(plan).ERMatchPercent, 50);
}

TEST(CustomPlanContribTest, SafeHarborPresets)
{
    struct Case
    {
        TSafeHarborPreset Preset;
        double Percent;
        int TierMethod;
        // The pairs are a tier's end and its percent, in the order the preset must produce them.
        QList<std::pair<double, double>> Tiers;
    };
    const Case cases[] = {
        {shpPercentOfSalary, 3, etmNone, {}},
        {shpTiered, 0, etmPercentMatching, {{3, 100}, {5, 50}}},
        {shpAutoPercentOfSalary, 3, etmNone, {}},
        {shpAutoTiered, 0, etmPercentMatching, {{1, 100}, {6, 50}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.Preset));
        TCustomPlanSettings plan = DefaultCustomPlanSettings(Defaults);
        // Everything a preset should clear is first given a value other than its default;
        // otherwise the checks below would pass even if the preset left the fields alone. The last
        // three assignments are the opposite case and must still be there afterwards.
        plan.ERMatchPercent = 50;
        plan.ERProfitSharingMethod = epsmEmployeeClass;
        plan.ProfitSharingClasses = {{u"A"_s, 3}, {u"B"_s, 4}};
        plan.ERDollarContribFreq = edcfAllChecks;
        plan.ERDollarContribValue = 20;
        plan.ERAggregatedLimit = 8;
        plan.Tiers = {{9, 9, std::nullopt}};
        plan.ERContribEditable = true;
        plan.ERDepositTiming = 2;
        plan.ERMatchHasTrueUpContrib = true;
        ApplySafeHarborPreset(plan, c.Preset);
        EXPECT_DOUBLE_EQ(plan.ERPercent, c.Percent);
        EXPECT_EQ(plan.DCTierMethod, c.TierMethod);
        // The loop below indexes the plan's tiers by the expected count, so a wrong size has to
        // end the test before it reads past the list. It also shows that the old tier ending at 9
        // is replaced, not kept beside the new ones.
        ASSERT_EQ(plan.Tiers.size(), c.Tiers.size());
        for (int i = 0; i < c.Tiers.size(); ++i)
        {
            EXPECT_DOUBLE_EQ(plan.Tiers[i].TierEnd, c.Tiers[i].first);
            EXPECT_DOUBLE_EQ(plan.Tiers[i].Percent, c.Tiers[i].second);
        }
        EXPECT_DOUBLE_EQ(plan.ERMatchPercent, 0);
        EXPECT_EQ(plan.ERProfitSharingMethod, epsmNone);
        // A cleared class list is one blank row, the same state a default plan starts with, not a
        // list of size 0.
        ASSERT_EQ(plan.ProfitSharingClasses.size(), 1);
        EXPECT_TRUE(plan.ProfitSharingClasses[0].EmployeeClass.isEmpty());
        EXPECT_EQ(plan.ERDollarContribFreq, edcfNone);
        EXPECT_DOUBLE_EQ(plan.ERAggregatedLimit, 0);
        // not touched by a preset
        EXPECT_TRUE(plan.ERContribEditable);
        EXPECT_EQ(plan.ERDepositTiming, 2);
        EXPECT_TRUE(plan.ERMatchHasTrueUpContrib);
    }
}

// ------------------------------------------------------------ stored plans

namespace {

// Gives each test an editor session over an empty plan table, with an agent of its own. The
// session works on the data module and the module on the database, so they are built in that order
// and released in reverse.
class CustomPlanEditorSessionTest : public DialogsTest
{
protected:
    void SetUp() override
    {
        // The base class has to run first, since the statements below already use its database.
        DialogsTest::SetUp();
        RegisterPlanFundTypes();
        // Plans in the baseline would otherwise appear in the tests that compare the whole table
        // or count its rows.
        Exec("delete from CustomPlanInfo");
        Exec("insert into AgentInfo (LoginPassword, LoginName) values ('x', 'plans')");
        // The id is assigned by the database, so it is looked up by the login name just inserted.
        FAgentID = FDB->SelectValue(u"select Agent_Id from AgentInfo where LoginName='plans'"_s).toInt();
        FDM = std::make_unique<TdmCustomPensionPlans>(*FDB, [this] { return FAgentID; });
        // The callback answers whether a name belongs to an existing plan outside the custom ones.
        // It knows one name, in any letter case, which is enough to trigger the second kind of
        // duplicate message.
        FSession = std::make_unique<TCustomPlanEditorSession>(
            *FDM, Defaults, [](const QString& aName) { return aName.compare(u"Library Plan"_s, Qt::CaseInsensitive) == 0; });
    }
    void TearDown() override
    {
        // Both objects hold on to things released after them, so the session goes before the
        // module and the module before the base class gives up the database.
        FSession.reset();
        FDM.reset();
        DialogsTest::TearDown();
    }

    int FAgentID = 0;
    std::unique_ptr<TdmCustomPensionPlans> FDM;
    // Declared after FDM, so even without TearDown it would be destroyed first.
    std::unique_ptr<TCustomPlanEditorSession> FSession;
};

}   // namespace

// Creating a plan inserts its row immediately, without a Save, and the plan counts as modified
// from then on. The bar in the expected row separates the two columns; nothing follows it because
// Data is still empty.
TEST_F(CustomPlanEditorSessionTest, NewPlanIsStoredAtOnceWithEmptyData)
{
    QString error;
    const int id = FSession->New(u"Acme 401(k)"_s, error);
    ASSERT_GT(id, 0) << error.toStdString();
    EXPECT_TRUE(FSession->ModifiedPlan());
    EXPECT_EQ(Rows(u"select CustomPlanName, Data from CustomPlanInfo"_s), QStringList{u"Acme 401(k)|"_s});

    // A second session has no memory of the first, so what it shows comes from the table. The
    // empty text loads as the defaults, with no plan type.
    TCustomPlanEditorSession reopened(*FDM, Defaults, {});
    EXPECT_TRUE(reopened.Load(id));
    EXPECT_EQ(reopened.Plan().DCPlanType, -1);
    EXPECT_TRUE(reopened.Plan().UseStandardLimits);
}

// New and Rename share the same checks and messages, and each case runs through both. Spaces alone
// count as no name, and letter case is ignored against custom plans and library plans alike.
TEST_F(CustomPlanEditorSessionTest, NameChecksStoreNothing)
{
    QString error;
    const int id = FSession->New(u"Acme"_s, error);
    ASSERT_GT(id, 0);
    struct Case
    {
        QString Name;
        QString Message;
    };
    const Case cases[] = {
        {QString(), u"Please enter a name for the custom pension plan."_s},
        {u"   "_s, u"Please enter a name for the custom pension plan."_s},
        {u"ACME"_s, u"Name already exists as a custom pension plan name. Please enter a different name."_s},
        {u"library plan"_s, u"Name already exists as a pension plan name. Please enter a different name."_s},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name.toStdString());
        EXPECT_EQ(FSession->New(c.Name, error), 0);
        EXPECT_EQ(error, c.Message);
        EXPECT_FALSE(FSession->Rename(c.Name, error));
        EXPECT_EQ(error, c.Message);
    }
    // renaming a plan to its own name is refused as an existing custom name
    EXPECT_FALSE(FSession->Rename(u"Acme"_s, error));
    EXPECT_EQ(error, u"Name already exists as a custom pension plan name. Please enter a different name."_s);
    // A single unchanged row shows that the refused calls neither inserted a plan nor renamed the
    // open one.
    EXPECT_EQ(Rows(u"select CustomPlanName from CustomPlanInfo"_s), QStringList{u"Acme"_s});

    EXPECT_TRUE(FSession->Rename(u"Acme Corp"_s, error));
    EXPECT_EQ(Rows(u"select CustomPlanName from CustomPlanInfo"_s), QStringList{u"Acme Corp"_s});
}

TEST_F(CustomPlanEditorSessionTest, DamagedTextIsNotOverwritten)
{
    const QString damaged = u"not an ini text\r\n[DC]\r\nERPercent=3"_s;
    // Written through the data module because the session only saves texts it has composed itself.
    const int id = FDM->CreatePlan(u"Broken"_s, true, damaged);
    EXPECT_FALSE(FSession->Load(id));
    EXPECT_TRUE(FSession->LoadError().contains(u"line 1"_s));
    // An edit made after the failed load. Save has to refuse it and return the load's message
    // again, since writing the plan would replace the unreadable text with defaults plus this one
    // value.
    FSession->Plan().ERPercent = 5;
    QString error;
    EXPECT_FALSE(FSession->Save(error));
    EXPECT_EQ(error, FSession->LoadError());
    EXPECT_EQ(Rows(u"select Data from CustomPlanInfo where CustomPlan_Id=%1"_s.arg(id)), QStringList{damaged});
}

// The list is sorted by name without regard to case: created as B, a, C, it reads a, B, C, while a
// plain character order would put the lower-case a last.
TEST_F(CustomPlanEditorSessionTest, DeleteLoadsTheFirstRemainingPlan)
{
    QString error;
    const int b = FSession->New(u"B plan"_s, error);
    const int a = FSession->New(u"a plan"_s, error);
    const int c = FSession->New(u"C plan"_s, error);
    ASSERT_TRUE(a && b && c);
    QList<int> ids;
    for (const auto& item : FSession->Plans())
        ids << item.second;
    EXPECT_EQ(ids, (QList<int>{a, b, c}));
    // The plan deleted is the open one, which is C, the last created. The session then moves to
    // the first of the list, a, and not to the neighbour B.
    FSession->Delete();
    EXPECT_EQ(FSession->PlanID(), a);
    EXPECT_EQ(Rows(u"select count(*) from CustomPlanInfo"_s), QStringList{u"2"_s});
}

// Follows one plan from the editor through the table to its readers: the saved text must reach
// both plan lists and load as a retirement plan with the fund type and tier method chosen in the
// editor.
TEST_F(CustomPlanEditorSessionTest, SavedPlanIsOfferedToTheGapAnalysisAndTheEmployerEditor)
{
    QString error;
    const int id = FSession->New(u"Acme Safe Harbor"_s, error);
    ASSERT_GT(id, 0);
    TCustomPlanSettings& plan = FSession->Plan();
    plan.DCPlanType = 2;   // 401(k)
    ApplySafeHarborPreset(plan, shpAutoTiered);
    ASSERT_TRUE(FSession->Save(error)) << error.toStdString();

    RegisterPensionPlanData(*FDB);
    // A failed ASSERT returns from the test at once, so the services are unregistered by a
    // destructor; a plain call at the end would be skipped and leave them registered after the
    // test's database is gone.
    struct Unregister
    {
        ~Unregister() { UnregisterPensionPlanData(); }
    } unregister;
    // the Gap Analysis plan pickers list the custom plans of these services
    ASSERT_TRUE(MasterPlanServices());
    const QList<QPair<QString, int>> offered = MasterPlanServices()->GetCustomPlanList(true);
    EXPECT_TRUE(offered.contains(qMakePair(u"Acme Safe Harbor"_s, id)));
    // the employer editor's "Custom Retirement Plan" lists the visible plans
    EXPECT_TRUE(FDM->GetPlanList(true).contains(qMakePair(u"Acme Safe Harbor"_s, id)));

    std::unique_ptr<TDCPlan> dc = FDM->LoadDCPlan(id);
    // The checks below dereference the plan, so a null result has to stop the test here.
    ASSERT_TRUE(dc);
    EXPECT_EQ(dc->FundClass(), T401kFund::ClassRef());
    // The preset stored tiers of 100 percent to 1 and 50 percent to 6; the loaded plan must treat
    // them as percent matching, which shows that the method was saved along with them.
    EXPECT_EQ(dc->ERContrib().TierMethod(), etmPercentMatching);
}
