// The gap report data module on a real client database: what PreparePrint
// rebuilds (record counts, disclaimer, notations), and what the pipelines
// answer for the persons, the client data lines, the option rows, the year
// table and the report settings, including the records and fields they do
// not have.
#include "gap/GAdmCalcs.h"

#include "MasterdmTestSupport.h"

#include "core/types/Clock.h"
#include "core/types/DateTime.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/MonthlyMoneyTable.h"
#include "engine/needs/NeedsRegistration.h"
#include "core/types/SysUtils.h"
#include "plans/accounts/DBActOptions.h"
#include "GapReportTestSupport.h"
#include "federal/FederalAccount.h"
#include "federal/tests/FederalAccountFixture.h"

#include <QScopeGuard>
#include <cmath>
#include "plans/RetirePerson.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DCAccount.h"
#include "plans/model/PensionPlan.h"
#include "platform/report/ReportPipeline.h"

#include <set>

using namespace Qt::StringLiterals;

namespace {

// Holds one household and the report module that reads it. A test changes the household through
// FCalcs, calls PreparePrint to rebuild the report, and then reads the answers through Pipe and
// Value.
class GapReportDataTest : public MasterdmTest
{
protected:
    void SetUp() override
    {
        MasterdmTest::SetUp();
        // Both registrations come before the household is built, since PlanOf later relies on its
        // persons being TRetirePerson objects.
        RegisterNeedModelClasses();
        RegisterRetirePersonKind();
        FCalcs = std::make_unique<TRetireCalcs>(false);
        SetPerson(FCalcs->Client(), EncodeDate(1965, 3, 14), 65);
    }

    void TearDown() override
    {
        // The module works on the household, so it goes first, and the base class takes down its
        // own part last.
        FModule.reset();
        FCalcs.reset();
        MasterdmTest::TearDown();
    }

    static void SetPerson(TRetirePersonBase* aPerson, TDateTime aDOB, int aRetireAge)
    {
        aPerson->SetDOB(aDOB);
        aPerson->SetRetireAgeInt(aRetireAge);
        aPerson->SetRetireLifeExpectMethod(lemAge);
        aPerson->SetRetireLifeExpectAgeData(90);
    }

    // The spouse reaches 64 in 2031, one year after the client reaches 65, so the two retirement
    // dates differ.
    void AddSpouse()
    {
        FCalcs->SetHasSpouse(true);
        SetPerson(FCalcs->Spouse(), EncodeDate(1967, 8, 2), 64);
    }

    void GivePlan(TRetirePersonBase* aPerson, TPensionPlanType aType, const QString& aName)
    {
        GapGivePlan(*FCalcs, aPerson, aType, aName);
    }

    // The cast is unchecked and holds because the persons are made as TRetirePerson. The account
    // it returns still belongs to the person.
    TPensionAccount* PlanOf(TRetirePersonBase* aPerson)
    {
        return static_cast<TRetirePerson*>(aPerson)->PensionAct();
    }

    // Built on first use, so a test may replace FCalcs beforehand. The module keeps working on the
    // household it was given: later changes to that object show in the next PreparePrint, but
    // replacing the object needs FModule reset first.
    TdmDBCalcs& Module()
    {
        if (!FModule)
            FModule = std::make_unique<TdmDBCalcs>(*FCalcs, FDM.get());
        return *FModule;
    }

    // aName must be a pipeline the module offers, because the result is dereferenced. Tests for
    // missing pipelines call Module().Pipeline directly and compare with null.
    TppDataPipeline& Pipe(const char* aName)
    {
        TppDataPipeline* p = Module().Pipeline(QString::fromLatin1(aName));
        EXPECT_NE(p, nullptr) << aName;
        return *p;
    }

    // The field's answer at record aRecord.
    QVariant Value(const char* aPipeline, int aRecord, const char* aField)
    {
        TppDataPipeline& p = Pipe(aPipeline);
        // Rewinding on each read makes the calls independent of one another, so they may come in
        // any order. Record 0 needs no Next; an index past the end steps off the data, and the
        // tests then expect an invalid QVariant.
        p.First();
        for (int i = 0; i < aRecord; ++i)
            p.Next();
        return p.GetFieldValue(QString::fromLatin1(aField));
    }

    // Declared before FModule, so that it is destroyed after it: members go in reverse order.
    std::unique_ptr<TRetireCalcs> FCalcs;
    std::unique_ptr<TdmDBCalcs> FModule;
};

TEST_F(GapReportDataTest, ThePersonsPipelineHasOneRecordPerPerson)
{
    Module().PreparePrint();
    EXPECT_EQ(Pipe("plGapClientSpouse").RecordCount(), 1);
    EXPECT_EQ(Value("plGapClientSpouse", 0, "Name"), u"Client"_s);
    EXPECT_EQ(Value("plGapClientSpouse", 0, "PlanName"), u"Unassigned"_s);
    EXPECT_EQ(Value("plGapClientSpouse", 0, "RetirePlanType"), 0);
    // 12 is the default wait, answered as text and not as a number; SetMonthsToWait changes it to
    // 18 below.
    EXPECT_EQ(Value("plGapClientSpouse", 0, "MonthsToWait"), u"12"_s);
    // Without a spouse's birth date the person shows no spouse.
    EXPECT_EQ(Value("plGapClientSpouse", 0, "CurrSpouseAge"), u"N/A"_s);
    EXPECT_EQ(Value("plGapClientSpouse", 0, "RetireSpouseAge"), u"N/A"_s);
    EXPECT_EQ(Value("plGapClientSpouse", 0, "ReportTitle"), u"Gap Analysis Report"_s);
    EXPECT_FALSE(Value("plGapClientSpouse", 1, "Name").isValid());

    AddSpouse();
    GivePlan(FCalcs->Spouse(), pptDC, u"County 457"_s);
    Module().SetMonthsToWait(18);
    // The spouse and the new wait were set after the first PreparePrint, so the report is rebuilt
    // before the record count is read again.
    Module().PreparePrint();
    EXPECT_EQ(Pipe("plGapClientSpouse").RecordCount(), 2);
    struct TCase
    {
        int Record;
        const char* Field;
        QVariant Expected;
    };
    // CS_ID is 0 for the client and 1 for the spouse, the same as the record index here. An
    // unknown field answers an invalid QVariant in this pipeline, whereas plNotations answers 1.
    const TCase cases[] = {
        {0, "CS_ID", 0},
        {1, "CS_ID", 1},
        {1, "Name", u"Spouse"_s},
        {1, "SpousesName", u"Client"_s},
        {1, "PlanName", u"County 457"_s},
        {1, "RetirePlanType", 2},
        {1, "MonthsToWait", u"18"_s},
        {0, "NoSuchField", QVariant()},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Value("plGapClientSpouse", c.Record, c.Field), c.Expected) << c.Field << " " << c.Record;
}

TEST_F(GapReportDataTest, NotationsAreNumberedPerPersonAndUnknownFieldsAnswerOne)
{
    AddSpouse();
    GivePlan(FCalcs->Client(), pptDC, u"Acme 401(k)"_s);
    GivePlan(FCalcs->Spouse(), pptDC, u"County 457"_s);
    // The accounts write their notes when they calculate.
    FCalcs->RetireValues().Calculate();
    PlanOf(FCalcs->Client())->AddCustomNotation(1, u"Client note one"_s);
    PlanOf(FCalcs->Client())->AddCustomNotation(2, u"Client note two"_s);
    PlanOf(FCalcs->Spouse())->AddCustomNotation(1, u"Spouse note"_s);
    Module().PreparePrint();

    // Two client notes and one spouse note make three records. The client's come first, and
    // ClientNotationCount tells where the spouse's begin: at index 2.
    ASSERT_EQ(Pipe("plNotations").RecordCount(), 3);
    EXPECT_EQ(Module().ClientNotationCount(), 2);
    struct TCase
    {
        int Record;
        QVariant CS, Number, Note;
    };
    // The number restarts with each person, so the third record prints "1)" again.
    const TCase cases[] = {
        {0, 0, u"1)"_s, u"Client note one"_s},
        {1, 0, u"2)"_s, u"Client note two"_s},
        {2, 1, u"1)"_s, u"Spouse note"_s},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Record);
        EXPECT_EQ(Value("plNotations", c.Record, "CS_ID"), c.CS);
        EXPECT_EQ(Value("plNotations", c.Record, "Number"), c.Number);
        EXPECT_EQ(Value("plNotations", c.Record, "note"), c.Note);   // any case
    }
    // A valid record answers 1 for a field it does not know, but a record past the end still
    // answers an invalid QVariant, even for a known field.
    EXPECT_EQ(Value("plNotations", 0, "Whatever"), 1);
    EXPECT_FALSE(Value("plNotations", 5, "Note").isValid());
}

TEST_F(GapReportDataTest, APersonWithoutAPlanAddsNoNotationsOrOptions)
{
    AddSpouse();
    GivePlan(FCalcs->Spouse(), pptDC, u"County 457"_s);
    FCalcs->RetireValues().Calculate();
    PlanOf(FCalcs->Spouse())->AddCustomNotation(1, u"Spouse note"_s);
    Module().PreparePrint();
    EXPECT_EQ(Pipe("plNotations").RecordCount(), 1);
    // The client has no plan and leaves no gap, so the spouse's note is record 0. A reader must
    // take the person from CS_ID and not from the index.
    EXPECT_EQ(Value("plNotations", 0, "CS_ID"), 1);
    EXPECT_EQ(Module().ClientNotationCount(), 0);
    // The spouse's plan is a pptDC one, so the defined benefit pipelines stay empty although a
    // plan exists.
    EXPECT_EQ(Pipe("plDBOptions").RecordCount(), 0);
    EXPECT_EQ(Pipe("plDBOptionsGrid").RecordCount(), 0);
    EXPECT_EQ(Pipe("plDBNormalData").RecordCount(), 0);
    EXPECT_EQ(Pipe("plDBCostYears").RecordCount(), 0);
}

TEST_F(GapReportDataTest, TheDisclaimerAddsTheDefinedBenefitSentenceOnlyForADefinedBenefitPlan)
{
    const QString tail = u"all available income options."_s;
    // The sentence begins with a space because it is appended directly to the tail.
    const QString db = u" Calculated values from defined benefit plans are estimates only. Actual values may differ "
                       u"substantially."_s;
    Module().PreparePrint();
    EXPECT_TRUE(Module().ReportDisclaimer().endsWith(tail));
    EXPECT_TRUE(Module().ReportDisclaimer().contains(u"consideration.You should"_s));
    EXPECT_EQ(Value("plGapConfig", 0, "Disclaimer"), Module().ReportDisclaimer());

    AddSpouse();
    GivePlan(FCalcs->Spouse(), pptDB, u"County Pension"_s);
    Module().PreparePrint();
    // One defined benefit plan in the household is enough, even when it is the spouse's and the
    // client has none.
    EXPECT_TRUE(Module().ReportDisclaimer().endsWith(tail + db)) << Module().ReportDisclaimer().toStdString();
    EXPECT_EQ(Pipe("plDBNormalData").RecordCount(), 1);
    // The single record belongs to the spouse, so here too the record index does not name the
    // person.
    EXPECT_EQ(Value("plDBNormalData", 0, "CS_ID"), 1);
    // The expected text is built from the other field, so the check holds for whatever crediting
    // name the plan gives.
    EXPECT_EQ(Value("plDBNormalData", 0, "TotalPercentCreditingName"),
              u"Total "_s + Value("plDBNormalData", 0, "PercentCreditingName").toString());
}

TEST_F(GapReportDataTest, ADefinedContributionPersonGetsItsSummaryRowsAndTheClientDataLines)
{
    GivePlan(FCalcs->Client(), pptDC, u"Acme 401(k)"_s);
    Module().PreparePrint();
    const TDCDataList& rows = Module().PrintData().DCData();
    ASSERT_EQ(rows.Count(), 10);
    struct TRow
    {
        bool IsHeader;
        QString Text;
        int Values;
    };
    // Two blocks, each opened by a header, with an empty row of no values between them. Values is
    // how many value columns a row fills: the first header has one for its column title, the
    // second has none.
    const TRow expected[] = {
        {true, u"Estimated \"Acme 401(k)\" Account Values"_s, 1},
        {false, u"Balance at Retirement"_s, 1},
        {false, u"Average Monthly Payout"_s, 1},
        {false, u"Balance at Life Expectancy"_s, 1},
        {false, QString(), 0},
        {true, u"Estimated Additional Savings Required to Solve the Retirement Shortfall"_s, 0},
        {false, u"Additional Monthly Savings Needed Starting Today"_s, 1},
        {false, u"Additional Monthly Savings Needed Starting in 12 Months"_s, 1},
        {false, u"Additional Lump Sum Today"_s, 1},
        {false, u"Additional Lump Sum at Retirement"_s, 1},
    };
    for (int i = 0; i < rows.Count(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->IsHeader(), expected[i].IsHeader);
        // A header row keeps its text in Header and the other rows keep it in Prompt, so the
        // comparison chooses by row type.
        EXPECT_EQ(rows[i]->IsHeader() ? rows[i]->Header() : rows[i]->Prompt(), expected[i].Text);
        EXPECT_EQ(rows[i]->ValueCount(), expected[i].Values);
        EXPECT_EQ(rows[i]->CS(), gdgClient);
    }
    EXPECT_EQ(Value("plDCValues", 0, "Value1"), u"Pre-Tax"_s);
    // The balance is rounded to whole dollars before it is formatted with no decimals. It is taken
    // from the account instead of being written as a number, so the check follows the calculation.
    EXPECT_EQ(Value("plDCValues", 1, "Value1"),
              FormatCurrencyText(std::round(static_cast<TRetirePerson*>(FCalcs->Client())->DCAct()->RetireActBalance().ToDouble()), 0));
    EXPECT_EQ(Pipe("plDCValues").RecordCount(), 10);
    // The client data lines are written, the person's first.
    ASSERT_GT(Pipe("plGapPersonInfo").RecordCount(), 5);
    EXPECT_EQ(Value("plGapPersonInfo", 0, "CS_ID"), int(gdgClient));
    EXPECT_EQ(Pipe("plGapPersonInfo").RecordCount(), Module().PrintData().PersonInfo().Count());
}

TEST_F(GapReportDataTest, TheTaxPipelinesHaveNoRecordsWhileNoTierIsKnown)
{
    Module().PreparePrint();
    EXPECT_EQ(Pipe("plTaxBracketsThisYear").RecordCount(), 0);
    EXPECT_EQ(Pipe("plTaxValuesThisYear").RecordCount(), 0);
    // Reading a field from a pipeline with no records gives an invalid QVariant, not a zero that
    // could print as a tax year.
    EXPECT_FALSE(Value("plTaxValuesThisYear", 0, "TaxYear").isValid());
    EXPECT_FALSE(Value("plTaxBracketsThisYear", 0, "TaxBracket").isValid());
    // The two pipelines without a producer are not offered.
    EXPECT_EQ(Module().Pipeline(u"plPlanContribLimits"_s), nullptr);
    EXPECT_EQ(Module().Pipeline(u"plGARiskProfilePersonInfo"_s), nullptr);
    // The count covers the whole set, so adding or dropping a pipeline has to change this number
    // too.
    EXPECT_EQ(Module().Pipelines().size(), 13u);
}

TEST_F(GapReportDataTest, TheYearTableFollowsTheChosenPeriods)
{
    // Asked before any period exists, the titles still answer.
    EXPECT_EQ(Value("plRetireYears", 0, "DateTitle"), u"Year"_s);
    EXPECT_EQ(Value("plRetireYears", 0, "IncomeNeedTitle"), u"<unassigned>"_s);
    // Monthly averages are the default display, which explains the "Year" title above; the monthly
    // display changes it to "Date".
    EXPECT_EQ(Module().GridDisplayValues(), rgdvMonthlyAvgs);

    Module().SetGridDisplayValues(rgdvMonthly);
    Module().PreparePrint();
    TRetireSavingValues& values = FCalcs->RetireValues();
    // Read after PreparePrint, which fills the monthly values. More than twelve are required so
    // that record 3 below exists and the table spans over a year.
    const int months = values.MonthlyValues().Count();
    ASSERT_GT(months, 12);
    EXPECT_EQ(Pipe("plRetireYears").RecordCount(), months);
    EXPECT_EQ(Value("plRetireYears", 0, "DateTitle"), u"Date"_s);
    const TDateTime first = values.MonthlyValues().Items(0)->Date();
    // The month has no leading zero: June 2026 would print as 6/2026.
    EXPECT_EQ(Value("plRetireYears", 0, "Year"), u"%1/%2"_s.arg(MonthOf(first)).arg(YearOf(first)));
    EXPECT_DOUBLE_EQ(Value("plRetireYears", 0, "IncomeNeed").toDouble(), (values.MonthlyValues().Items(0)->TotalNeed()).ToDouble());
    EXPECT_DOUBLE_EQ(Value("plRetireYears", 3, "IncomeShortfall").toDouble(), (values.MonthlyValues().Items(3)->Shortfall()).ToDouble());
    // Records count from 0, so the index equal to the count is the first one past the end.
    EXPECT_FALSE(Value("plRetireYears", months, "Year").isValid());

    Module().SetGridDisplayValues(rgdvAnnual);
    // A new display choice needs another PreparePrint, because the record count goes from months
    // to years.
    Module().PreparePrint();
    EXPECT_EQ(Pipe("plRetireYears").RecordCount(), values.AnnualValues().Count());
    EXPECT_EQ(Value("plRetireYears", 0, "DateTitle"), u"Year"_s);
    EXPECT_EQ(Value("plRetireYears", 0, "Year"), QString::number(values.AnnualValues().Items(0)->Year()));
}

TEST_F(GapReportDataTest, TheOneYearSavingsFigureIsNotApplicableWithinAYearOfRetirement)
{
    // Retiring at 65 in December 2030; a year and a half before, the figure
    // is an amount; half a year before, it is not applicable.
    struct TCase
    {
        TDateTime Today;
        bool NA;
    };
    // From June 2029 to December 2030 is 18 months, more than the year the figure needs. From June
    // 2030 it is 6 months, which is less.
    const TCase cases[] = {{EncodeDate(2029, 6, 1), false}, {EncodeDate(2030, 6, 1), true}};
    for (const TCase& c : cases)
    {
        // The clock is set before the household is built, so that its calculations start from this
        // case's date.
        TFixedClock clock(c.Today);
        // The module goes before the household it works on; Module() then builds a new one for the
        // new household.
        FModule.reset();
        FCalcs = std::make_unique<TRetireCalcs>(false);
        // The new household has none of the data that SetUp entered, so the client is entered
        // again.
        SetPerson(FCalcs->Client(), EncodeDate(1965, 3, 14), 65);
        Module().PreparePrint();
        const QVariant value = Value("plGapConfig", 0, "AddRetireSavingsOneYear");
        // Comparing the match with NA checks both directions: the text must appear in the second
        // case and must not in the first.
        EXPECT_EQ(value == QVariant(u"N/A"_s), c.NA) << value.toString().toStdString();
        if (!c.NA)
            EXPECT_TRUE(value.toString().startsWith(u'$')) << value.toString().toStdString();
    }
}

TEST_F(GapReportDataTest, TheSettingsRecordAnswersTheCaseAndTheLayout)
{
    // The spouse makes HasSpouse true and brings the second retirement date that the savings note
    // depends on.
    AddSpouse();
    Module().PreparePrint();
    TRetireSavingValues& values = FCalcs->RetireValues();
    EXPECT_EQ(Value("plGapConfig", 0, "HasSpouse"), true);
    EXPECT_EQ(Value("plGapConfig", 0, "HasShortfall"), values.HasShortfall());
    EXPECT_DOUBLE_EQ(Value("plGapConfig", 0, "RetireSavingsBalance").toDouble(), (values.RetireBalance()).ToDouble());
    EXPECT_DOUBLE_EQ(Value("plGapConfig", 0, "CurrSavingsBalance").toDouble(), (values.CurrBalance()).ToDouble());
    EXPECT_EQ(Value("plGapConfig", 0, "ShowAddSavingsNote"), true);   // December 2030 and 2031
    EXPECT_EQ(Value("plGapConfig", 0, "VertcalSpacingFrac"), 1.0);
    EXPECT_EQ(Value("plGapConfig", 0, "OffsetTop"), 0.0313);
    EXPECT_EQ(Value("plGapConfig", 0, "WexcombePlanAdvisory"), false);
    EXPECT_EQ(Value("plGapConfig", 0, "RetireChartIncomeAboveNeedMsg"), QString());
    // No PreparePrint follows, so this message is worked out when the field is read.
    Module().SetRetireYearsChartShowIncomeAboveNeed(true);
    EXPECT_EQ(Value("plGapConfig", 0, "RetireChartIncomeAboveNeedMsg"),
              u"Income in Excess of the Need is not Displayed in the Chart"_s);
    EXPECT_FALSE(Value("plGapConfig", 0, "NoSuchField").isValid());
}

TEST_F(GapReportDataTest, TheAverageShortfallPercentIsEmptyWithoutANeed)
{
    Module().PreparePrint();
    TRetireAverageValuesTimePeriod& avg = FCalcs->RetireValues().Averages();
    const QVariant percent = Value("plGapClientSpouse", 0, "AvgShortfallPercent");
    // A percent of a zero need has no meaning, so the field is then invalid instead of 0. The
    // fixture sets no need itself, so the test asks the averages which case applies.
    if (avg.TotalNeed() > Currency())
        EXPECT_DOUBLE_EQ(percent.toDouble(), avg.ShortfallPercent());
    else
        EXPECT_FALSE(percent.isValid());
    // The amount, unlike the percent, is answered in both cases.
    EXPECT_DOUBLE_EQ(Value("plGapClientSpouse", 0, "AvgShortfall").toDouble(), (avg.Shortfall()).ToDouble());
}

// The option rows as the pipeline prints them: the primary option answers
// "N/A" wherever a comparison with itself means nothing; a negative client
// percent prints the plan's popup text.
TEST_F(GapReportDataTest, OptionRowsPrintNotApplicableForThePrimaryAndThePopupTextForANegativePercent)
{
    // PreparePrint rebuilds the option list, so it must run before the rows are added by hand.
    // Nobody here has a defined benefit plan, so the added rows begin at record 0.
    Module().PreparePrint();
    TDBOptionToPrintList& options = Module().PrintData().DBOptions();
    options.Add(csClient, true, u"Maximum"_s, u"Max"_s, u"Life only"_s, 100, 2000, 0, 0, 100, 2000, 0, 0);
    // The numbers are the both percent and value, the initial and lifetime cost, then percent and
    // value for client and spouse. Against the primary's 2000, 91.25 percent is 1825, which makes
    // the initial cost 175. The client percent of -1 is the mark that selects the popup text.
    TDBOptionToPrint* popup =
        options.Add(csClient, false, u"Pop-Up"_s, u"Pop"_s, u"Returns to maximum"_s, 91.25, 1825, 175, 12000.4, -1,
                    1825, 50.5, 912.5);
    popup->OptionPopupText = u"Pops up"_s;
    options.Add(csClient, false, u"Joint"_s, u"J100"_s, u"Full to survivor"_s, 88.125, 1762.5, 237.5, 30000, 88.125,
                1762.5, 100, 1762.5);
    // The pipelines keep their own record counts, which must be brought up to date after the list
    // is changed directly. PreparePrint would not do here, since it rebuilds the list.
    Module().UpdateRecordCounts();

    struct TCase
    {
        int Record;
        const char* Field;
        QVariant Expected;
    };
    // Costs print in whole dollars, so 12000.4 becomes $12,000, while percents keep the decimals
    // they have, as in 50.5% and 88.125%. Record 3 is one past the last row and answers an invalid
    // QVariant.
    const TCase cases[] = {
        {0, "ClientPercent", u"N/A"_s},   {0, "SpousePercent", u"N/A"_s},  {0, "InitialCost", u"N/A"_s},
        {0, "LifetimeCost", u"N/A"_s},    {0, "BothPercent", u"N/A"_s},    {0, "BothValue", 2000.0},
        {1, "ClientPercent", u"Pops up"_s}, {1, "SpousePercent", u"50.5%"_s}, {1, "BothPercent", u"91.25%"_s},
        {1, "InitialCost", u"$175"_s},    {1, "LifetimeCost", u"$12,000"_s}, {2, "ClientPercent", u"88.125%"_s},
        {2, "OptionName", u"Joint"_s},    {2, "ShortName", u"J100"_s},     {2, "CS_ID", 0},
        {3, "OptionName", QVariant()},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Value("plDBOptions", c.Record, c.Field), c.Expected) << c.Field << " " << c.Record;

    // Without percent-of-primary calculations no both-percent prints.
    options.SetCalcsUsePercentOfPrimary(false);
    EXPECT_EQ(Value("plDBOptions", 1, "BothPercent"), u"N/A"_s);
}

TEST(GapPersonInfoValue, AnswersByTheLinesType)
{
    TGAClientReportRecords lines;
    lines.Add(gdgSpouse, gartHeader, u"Spouse Data"_s);
    // The pointers returned by Add are used after further lines are added, so the list must keep
    // its records in place as it grows.
    TGAClientReportRecord* data = lines.Add(gdgSpouse, u"Name"_s, u"Ben"_s);
    TGAClientReportRecord* two = lines.Add(gdgCalcs, u"Balance"_s, u"$1"_s, u"$2"_s);
    TGAClientReportRecord* four = lines.Add4Column(gdgGeneral, u"a"_s, u"b"_s, u"c"_s, u"d"_s);
    four->SetValueAlignment(taRightJustified);
    TGAClientReportRecord* note = lines.Add(gdgClient, gartNotation, u"A note"_s);
    note->SetValueAlignment(taCentered);

    struct TCase
    {
        const TGAClientReportRecord* Line;
        const char* Field;
        QVariant Expected;
    };
    // A line with one value answers Data and leaves Data1 invalid; a line with two does the
    // reverse. In the four-column line, b is Column2 and c is Data1. A data line also answers the
    // header added before it, and the alignment is 0 by default, 1 for right and 2 for centered.
    const TCase cases[] = {
        {data, "CS_ID", 1},           {data, "RecType", int(gartData)}, {data, "IsData", true},
        {data, "IsDoubleData", false}, {data, "Data", u"Ben"_s},        {data, "Data1", QVariant()},
        {data, "Header", u"Spouse Data"_s}, {data, "ValueAlignment", 0}, {data, "PromptWidth", 1.8025},
        {two, "CS_ID", 3},            {two, "IsDoubleData", true},     {two, "Data", QVariant()},
        {two, "Data1", u"$1"_s},      {two, "Data2", u"$2"_s},         {four, "Is4Columns", true},
        {four, "Data1", u"c"_s},      {four, "Column2", u"b"_s},       {four, "ValueAlignment", 1},
        {four, "DrawBottomLine", false}, {note, "IsNotation", true},  {note, "Notation", u"A note"_s},
        {note, "ValueAlignment", 2},  {note, "DrawLeftLine", true},    {note, "IsSubPrompt", false},
        {note, "NoSuchField", QVariant()},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(GapPersonInfoValue(*c.Line, QString::fromLatin1(c.Field)), c.Expected) << c.Field;
}

TEST(GapReportTables, PayFrequencyNamesAndReductionFormats)
{
    // The key is the number of pays in a year, so 13 means one every four weeks. A number outside
    // the table, such as 4 or 0, gives an empty name and no error.
    const std::pair<int, const char*> names[] = {{12, "Monthly"},  {13, "Quad-Weekly"}, {24, "Semi-Monthly"},
                                                 {26, "Bi-Weekly"}, {52, "Weekly"},     {4, ""},
                                                 {0, ""}};
    for (const auto& [pays, name] : names)
        EXPECT_EQ(TdmDBCalcs::PayFrequencyName(pays), QString::fromLatin1(name)) << pays;
    // Only codes 1 and 2 have a text here; the codes on either side give an empty string. The %s
    // comes back unfilled, for the caller to replace.
    EXPECT_EQ(TdmDBCalcs::AnnuityReductionFormat(0), QString());
    EXPECT_EQ(TdmDBCalcs::AnnuityReductionFormat(1), u"%s at First Death"_s);
    EXPECT_EQ(TdmDBCalcs::AnnuityReductionFormat(2), u"%s at Owner's Death"_s);
    EXPECT_EQ(TdmDBCalcs::AnnuityReductionFormat(3), QString());
}

}   // namespace

// A real defined-benefit plan: 2 % a year on the final average salary,
// normal at 65, early from 55, three options (single life, joint and 50 %
// at 90 %, joint and 100 % at 85 %); the client retires at 62 in May 2028.
class GapReportOptionsTest : public GapReportDataTest
{
protected:
    // The plan text the client's account is made from.
    virtual QString PlanText() { return DBAccountPlanText(); }

    // PlanText is called here and not in a constructor, so a derived fixture's override takes
    // effect. The base SetUp has already made a household, which is replaced before any module is
    // built on it. If no account comes back, the fatal check keeps the test body from running with
    // a null FAct.
    void SetUp() override
    {
        GapReportDataTest::SetUp();
        FCalcs = std::make_unique<TRetireCalcs>(false);
        FAct = GapDBHousehold(*FCalcs, PlanText());
        ASSERT_NE(FAct, nullptr);
    }

    // As a member it is in force before SetUp runs, so the household is built and calculated on
    // this date. The ages and dates expected below depend on it.
    TFixedClock FClock{EncodeDate(2026, 6, 15)};
    // Points into the household and owns nothing, so it is valid only as long as FCalcs keeps the
    // same object.
    TDBAccount* FAct = nullptr;
};

TEST_F(GapReportOptionsTest, EveryShownOptionIsEvaluatedAndTheCaseIsRestored)
{
    // PreparePrint works through other options and retirement ages on the live household. These
    // three values are taken beforehand to show that it puts the case back.
    const int activeBefore = FAct->ActiveOptionIdx();
    const TDateTime retireBefore = FCalcs->Client()->RetireDate();
    const Currency primaryBefore = FAct->Options()[0]->MonthlyValue();
    Module().PreparePrint();

    const TDBOptionToPrintList& options = Module().PrintData().DBOptions();
    ASSERT_EQ(options.Count(), 3);
    EXPECT_TRUE(options[0]->IsPrimary);
    // The primary is measured against itself, which gives 100 percent and no cost; the pipeline
    // prints that cost as N/A.
    EXPECT_DOUBLE_EQ(options[0]->BothPercent, 100);
    EXPECT_DOUBLE_EQ(options[0]->LifetimeCost, 0);
    for (int i = 0; i < options.Count(); ++i)
    {
        SCOPED_TRACE(i);
        // The printed rows keep the order of the account's options, so one index serves both
        // lists.
        EXPECT_DOUBLE_EQ(options[i]->BothValue, FAct->Options()[i]->MonthlyValue().ToDouble());
        EXPECT_EQ(options[i]->ShortName, FAct->Options()[i]->ShortName());
    }
    // A survivor option pays less while the client lives.
    EXPECT_GT(options[1]->LifetimeCost, 0);
    // The third option pays 85 percent against the second's 90, so it gives up more over the same
    // lifetime.
    EXPECT_GT(options[2]->LifetimeCost, options[1]->LifetimeCost);
    EXPECT_EQ(Value("plDBOptions", 0, "LifetimeCost"), u"N/A"_s);
    EXPECT_EQ(Value("plDBOptions", 1, "LifetimeCost"), FormatCurrencyText(options[1]->LifetimeCost, 0));

    // Ages 61 (May 2027) to 70 for each option; age 60 was last month.
    const TDBOptionGridRecords& grid = Module().PrintData().DBOptionGrid();
    // Ten ages times three options make 30 rows, grouped by option: rows 0 to 9 belong to the
    // first, and row 10 opens the second.
    ASSERT_EQ(grid.Count(), 30);
    EXPECT_EQ(grid[0]->ClientAge, 61);
    EXPECT_EQ(grid[9]->ClientAge, 70);
    EXPECT_EQ(grid[0]->SpouseAge, 59);
    EXPECT_EQ(grid[10]->Option, FAct->Options()[1]->ShortName());
    EXPECT_EQ(Value("plDBOptionsGrid", 0, "Date"), u"5/2027"_s);
    // Later retirement pays more.
    EXPECT_LT(grid[0]->OptionValue, grid[9]->OptionValue);

    EXPECT_EQ(FAct->ActiveOptionIdx(), activeBefore);
    EXPECT_EQ(FCalcs->Client()->RetireDate(), retireBefore);
    EXPECT_EQ(FAct->Options()[0]->MonthlyValue(), primaryBefore);

    EXPECT_EQ(Pipe("plDBNormalData").RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Value("plDBNormalData", 0, "FAS").toDouble(), FAct->FAS().ToDouble());
    // The report's figure is yearly and the option's is monthly, hence the factor of 12.
    EXPECT_DOUBLE_EQ(Value("plDBNormalData", 0, "Value").toDouble(), primaryBefore.ToDouble() * 12);
    EXPECT_EQ(Value("plDBNormalData", 0, "ShowPenaltyLine"), true);   // 62 is before 65
    EXPECT_EQ(Pipe("plDBCostOptions").RecordCount(), 3);
}

// The same plan when it allows no retirement before 70: only the age-70
// row of each option remains.
class GapReportLatePlanTest : public GapReportOptionsTest
{
protected:
    // Changes two settings in the shared plan text. The replacement needs the exact section and
    // line breaks: if the shared text changes, nothing is replaced, the plan keeps its retirement
    // from 55, and the test below gets rows for earlier ages.
    QString PlanText() override
    {
        QString text = DBAccountPlanText();
        text.replace(u"[NormalRequire0]\r\nAge=65"_s, u"[NormalRequire0]\r\nAge=70"_s);
        text.replace(u"[EarlyRequire]\r\nAllow=1"_s, u"[EarlyRequire]\r\nAllow=0"_s);
        return text;
    }
};

TEST_F(GapReportLatePlanTest, APlanThatAllowsNoRetirementBefore70YieldsOnlyTheAge70Rows)
{
    Module().PreparePrint();
    const TDBOptionGridRecords& grid = Module().PrintData().DBOptionGrid();
    // The count has a range because an option may yield no row, but at least one row is needed for
    // the checks below to mean anything.
    ASSERT_GE(grid.Count(), 1);
    ASSERT_LE(grid.Count(), FAct->Options().Count());
    std::set<QString> options;
    for (int i = 0; i < grid.Count(); ++i)
    {
        SCOPED_TRACE(i);
        // The insert reports false for a name already in the set, so a second row for the same
        // option fails here.
        EXPECT_TRUE(options.insert(grid[i]->Option).second);   // one row per option
        EXPECT_EQ(grid[i]->ClientAge, 70);
        // The client turns 61 in May 2027, so 70 falls nine years later, in May 2036.
        EXPECT_EQ(Value("plDBOptionsGrid", i, "Date"), u"5/2036"_s);
    }
}

// A FERS annuity (hired June 1996, so ten years of service are long
// reached): its option values start at the earliest federal retirement age
// the client can still reach, never at an age before it.
TEST_F(GapReportDataTest, AFederalPlansOptionValuesStartAtItsEarliestRetirementAge)
{
    TFixedClock clock(EncodeDate(2026, 6, 15));
    InstallFederalAccounts();
    // The call hands back the lookup that was in place. The guard restores it when the test ends,
    // also when an ASSERT returns early, so later tests do not see the federal one.
    auto previous = SetPensionPlanLookup(std::make_unique<TFederalTestLookup>(pymFederal));
    const auto restore = qScopeGuard([&previous] { SetPensionPlanLookup(std::move(previous)); });
    // The household is built after the clock, the federal accounts and the lookup are in place,
    // and before the first use of Module().
    FCalcs = std::make_unique<TRetireCalcs>(false);
    TRetirePersonBase* client = FCalcs->Client();
    client->SetDOB(EncodeDate(1970, 5, 31));
    client->SetDOE(EncodeDate(1996, 6, 1));
    client->SetRetireAgeInt(62);
    client->SetRetireMonth(5);
    client->SetRetireLifeExpectMethod(lemAge);
    client->SetRetireLifeExpectAgeData(90);
    auto* person = static_cast<TRetirePerson*>(client);
    // The plan ID must be set before DBAct is asked, since it decides which kind of account the
    // person has. The dynamic_cast gives null if that is not a federal one.
    person->SetPlanID(FED_PLAN_FERS);
    auto* fed = dynamic_cast<TFederalAccount*>(person->DBAct());
    ASSERT_NE(fed, nullptr);
    // The average salary is entered by hand, so the annuity does not depend on a salary history
    // that this client lacks.
    fed->SetFASMethod(fasmManual);
    fed->SetFASManual(Currency(120000));
    const double earliest = fed->GetEarlyRetireAge();
    ASSERT_GT(earliest, 56);   // the minimum retirement age of one born in 1970
    // Kept for the check at the end: the rows are worked out at other retirement ages, and the
    // client must finish at the chosen one.
    const int wholeAge = client->RetireAgeInt();
    Module().PreparePrint();

    const TDBOptionGridRecords& grid = Module().PrintData().DBOptionGrid();
    ASSERT_GT(grid.Count(), 0);
    // The rows use whole ages, so a fractional earliest age is rounded up: 56.5 would start at 57.
    // Rounding down would give a row at an age when the client may not yet retire.
    EXPECT_EQ(grid[0]->ClientAge, int(std::ceil(earliest)));
    EXPECT_EQ(grid[grid.Count() - 1]->ClientAge, 70);
    for (int i = 0; i < grid.Count(); ++i)
        EXPECT_GE(grid[i]->ClientAge, earliest) << i;
    EXPECT_EQ(client->RetireAgeInt(), wholeAge);
    EXPECT_EQ(Pipe("plDBNormalData").RecordCount(), 1);
}
