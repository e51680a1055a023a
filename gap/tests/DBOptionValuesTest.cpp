// The option values at various retirement dates: the dates and their
// captions, the texts of the value rows, the grid's rows for the page's
// switches, and the values recalculated at each date on two plans: the
// plan library's "CalSTRS 2% at 62" text (data/plans/calstrs-2-at-62.ini,
// benefit = service credit x age factor x final compensation, the age
// factors of its header's sources) checked against a hand calculation,
// and the test plan of the gap reports (2 % a year, normal at 65, early
// from 55 at 0.5 % a month, two survivor options at 90 % and 85 %).
#include "gap/DBOptionValues.h"

#include "GapReportTestSupport.h"
#include "federal/tests/FederalAccountFixture.h"

#include "core/DateRoutines.h"
#include "core/types/Clock.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "engine/needs/NeedsRegistration.h"
#include "plans/accounts/DBActOptions.h"
#include "plans/accounts/DBEarlyRetire.h"
#include "tests/support/SourceTree.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Reads the plan from the source tree, so the test follows the file as it is shipped. A file that
// does not open fails here without stopping; the check of the plan's short name stops the test
// that uses it.
QString CalSTRSPlanText()
{
    QFile file(SourcePath(u"data/plans/calstrs-2-at-62.ini"_s));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

TDateTime D(int y, int m, int d)
{
    return EncodeDate(y, m, d);
}

// Each case starts from the early, normal and planned dates, adds yearly steps before and after
// the planned date, and expects one sorted list without duplicates.
TEST(DBOptionDates, TheListHoldsTheKeyYearsThePlannedDateAndTheYearsAroundIt)
{
    struct Case
    {
        const char* Name;
        TDateTime Early, Normal, Planned;
        TDBOptionDatesChoice Choice;
        std::vector<TDateTime> Expected;
    };
    const TDateTime today = D(2026, 6, 15);
    // Empty braces mean three years each way with key years. In the first case 31 May 2030 is both
    // the normal date and one year after, yet is listed once. In the third, both key dates lie in
    // the past and fall together on 30 June 2026. In the last, nine years each way would give far
    // more than nine dates; one key date, four before, the planned date and three after remain, so
    // the cut keeps the dates nearest the planned one.
    const std::vector<Case> cases = {
        {"both counts 3 with key years", D(2027, 1, 31), D(2030, 5, 31), D(2029, 5, 31), {},
         {D(2027, 1, 31), D(2027, 5, 31), D(2028, 5, 31), D(2029, 5, 31), D(2030, 5, 31), D(2031, 5, 31),
          D(2032, 5, 31)}},
        // 2026-05-31 falls before the early date: left out; the after
        // dates never are.
        {"a before date on or before the earliest is left out", D(2026, 9, 30), D(2031, 5, 31), D(2028, 5, 31), {},
         {D(2026, 9, 30), D(2027, 5, 31), D(2028, 5, 31), D(2029, 5, 31), D(2030, 5, 31), D(2031, 5, 31)}},
        {"earliest dates in the past become this month's end", D(2020, 1, 31), D(2024, 1, 31), D(2028, 5, 31),
         {},
         {D(2026, 6, 30), D(2027, 5, 31), D(2028, 5, 31), D(2029, 5, 31), D(2030, 5, 31), D(2031, 5, 31)}},
        {"without key years", D(2027, 1, 31), D(2030, 5, 31), D(2029, 5, 31), {1, 1, false},
         {D(2028, 5, 31), D(2029, 5, 31), D(2030, 5, 31)}},
        {"at most nine dates", 0, D(2026, 6, 30), D(2036, 5, 31), {9, 9, true},
         {D(2026, 6, 30), D(2032, 5, 31), D(2033, 5, 31), D(2034, 5, 31), D(2035, 5, 31), D(2036, 5, 31),
          D(2037, 5, 31), D(2038, 5, 31), D(2039, 5, 31)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const TDBOptionDates dates = DBOptionDates(c.Early, c.Normal, c.Planned, today, c.Choice);
        EXPECT_EQ(dates.Dates, c.Expected);
    }
}

TEST(DBOptionDates, ColumnsAreCaptionedByTheirDistanceFromThePlannedDateUnlessTheyAreKeyYears)
{
    const TDateTime planned = D(2029, 5, 31);
    const TDBOptionDates toCome = DBOptionDates(D(2027, 1, 31), D(2030, 5, 31), planned, D(2026, 6, 15), {});
    // Both key dates are already past and have been moved to the end of June 2026.
    const TDBOptionDates past = DBOptionDates(D(2020, 1, 31), D(2024, 1, 31), planned, D(2026, 6, 15), {});
    struct Case
    {
        TDateTime Date;
        const TDBOptionDates* Dates;
        QString Caption;
    };
    // With the key years still to come, 31 May 2030 reads "Normal"; with them past, the same date
    // is plain "1 Year After". The moved date also loses its key caption: from the end of June
    // 2026 to the end of May 2029 is 2 years and 11 months. A date need not be in the list to get
    // a caption, as November 2027 shows.
    for (const Case& c : {Case{planned, &toCome, u"Planned Retirement"_s},
                          Case{D(2027, 11, 30), &toCome, u"1 Year 6 Months Before"_s},
                          Case{D(2030, 5, 31), &toCome, u"Normal"_s},
                          Case{D(2027, 1, 31), &toCome, u"Earliest"_s},
                          Case{D(2030, 5, 31), &past, u"1 Year After"_s},
                          Case{D(2029, 4, 30), &past, u"1 Month Before"_s},
                          Case{D(2026, 6, 30), &past, u"2 Years 11 Months Before"_s}})
    {
        SCOPED_TRACE(DateToStr(c.Date).toStdString());
        EXPECT_EQ(DBOptionColumnCaption(c.Date, *c.Dates, planned), c.Caption);
    }
}

TEST(DBOptionDates, TheDelayedStartAgeShowsOnlyInTheColumnsBelowIt)
{
    struct Case
    {
        std::vector<double> Ages;
        double Delayed;
        std::vector<double> Shown;
    };
    // Zero in the result means nothing to show. The comparison is strict: 59.9 gets the age of 60,
    // while exactly 60 gets none. A delayed age of 0 means there is no delay, so both columns stay
    // empty.
    for (const Case& c : {Case{{56, 57, 60, 61}, 60, {60, 60, 0, 0}}, Case{{60, 61}, 60, {0, 0}},
                          Case{{56, 57}, 0, {0, 0}}, Case{{59.9, 60.0}, 60, {60, 0}}})
        EXPECT_EQ(DBOptionDelayedAges(c.Ages, c.Delayed), c.Shown) << c.Delayed;
}

TEST(RetirementAgeValues, TheRowTextsSayWhatAColumnLacks)
{
    TRetirementAgeValuesList list;
    // The first argument marks the planned column, the one the changes of the others are measured
    // against.
    TRetirementAgeValues* planned = list.Add(true, D(2028, 5, 31), 62, 0, 25, 80000, Currency(40000), Currency(),
                                             0, 0, Currency::FromString(u"3333.33"_s), Currency(), 50);
    TRetirementAgeValues* later = list.Add(false, D(2029, 5, 31), 63, 0, 26, 80000, Currency(41600), Currency(),
                                           0, 4, Currency::FromString(u"3466.67"_s), Currency::FromString(u"133.34"_s), 52);
    // The cost comes first and the annuity second; the rows for both are checked below.
    later->SurvivorAnnuities().Add(346.67, 3120);
    later->Comparisons().Add(7, u"Plan"_s, u"Rule of 85"_s, u"Met"_s);
    struct Case
    {
        const TRetirementAgeValues* Column;
        int ID;
        QString Text;
    };
    // Annual texts are twelve times the monthly figure and then rounded: 133.34 x 12 = 1,600.08
    // prints as 1,600 dollars. The planned column has no change to show against itself. Base + 4
    // asks for a second survivor option where one was added, so it reads "Not Available", while a
    // missing comparison reads "N/A" and an unknown number gives an empty text.
    for (const Case& c : {Case{planned, dbovMonthlyChange, u"N/A"_s}, Case{planned, dbovAnnualChange, u"N/A"_s},
                          Case{later, dbovMonthlyChange, FormatCurrencyText(133.34, 0)},
                          Case{later, dbovAnnualChange, FormatCurrencyText(133.34 * 12, 0)},
                          Case{later, dbovMonthlyAnnuity, FormatCurrencyText(3466.67, 0)},
                          Case{later, dbovAnnualAnnuity, FormatCurrencyText(3466.67 * 12, 0)},
                          Case{later, dbovPercentCrediting, u"52%"_s}, Case{later, dbovDelayedAge, u"N/A"_s},
                          Case{later, dbovSurvivorBase + 2, FormatCurrencyText(3120, 0)},
                          Case{later, dbovSurvivorBase + 1, FormatCurrencyText(346.67 * 12, 0)},
                          Case{later, dbovSurvivorBase + 4, u"Not Available"_s},
                          Case{planned, dbovSurvivorBase, u"Not Available"_s},
                          Case{later, dbovComparisonBase + 7, u"Met"_s},
                          Case{planned, dbovComparisonBase + 7, u"N/A"_s}, Case{later, 40, QString()}})
    {
        SCOPED_TRACE(c.ID);
        EXPECT_EQ(c.Column->GetDisplayValueByIdx(c.ID), c.Text);
    }
    EXPECT_EQ(list.CurrentColumnIdx(), 0);
    EXPECT_FALSE(list.PenaltyOccurs());
    // A penalty in a single column is enough for the whole list to report one.
    later->PenaltyDollar = Currency(100);
    EXPECT_TRUE(list.PenaltyOccurs());
}

// Reduces the rows to their numbers in display order, so one comparison covers both choice and
// sequence.
std::vector<int> IDs(const TDBOptionRows& aRows)
{
    std::vector<int> ids;
    for (const TCategoryItem& r : aRows.Rows())
        ids.push_back(r.ItemID);
    return ids;
}

// The same TDBOptionRows is rebuilt after each change of a switch. Build has to replace the
// earlier rows, and switches not mentioned keep their last setting from one step to the next.
TEST(DBOptionRows, TheSwitchesChooseTheRowsAndComparisonCategoriesPushTheOptionsDown)
{
    TRetirementAgeValuesList data;
    data.PrimaryOptionName = u"Single Life"_s;
    data.OptionNames = {u"Joint 50%"_s};
    TDBOptionRows rows;
    // No account is needed for these rows, so null is passed.
    rows.Build(data, nullptr);
    // The defaults give the monthly rows: 11 and 12 for the primary option, 102 and 103 for the
    // survivor option.
    EXPECT_EQ(IDs(rows), (std::vector<int>{0, 1, 2, 3, 4, 11, 12, 13, 102, 103}));
    rows.DisplayValues = dbpgdAnnual;
    rows.Build(data, nullptr);
    // Annual display swaps 11 and 12 for 9 and 10, and 102 and 103 for 100 and 101. Row 13 belongs
    // to both displays.
    EXPECT_EQ(IDs(rows), (std::vector<int>{0, 1, 2, 3, 4, 9, 10, 13, 100, 101}));
    // Penalty rows only with the penalties shown.
    rows.DisplayValues = dbpgdMonthly;
    rows.ShowPenalties = true;
    rows.ShowPenaltyPercent = false;
    rows.Build(data, nullptr);
    EXPECT_EQ(IDs(rows), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 11, 12, 13, 102, 103}));
    rows.ShowCalcValues = false;
    rows.ShowDate = false;
    rows.ShowAltOptions = false;
    rows.Build(data, nullptr);
    // Without the calculated values the penalty rows 5 and 6 go too, although ShowPenalties is
    // still on. Rows 1 and 2 stay.
    EXPECT_EQ(IDs(rows), (std::vector<int>{1, 2, 11, 12, 13}));

    data.Comparisons().Add(1, u"Service"_s, u"Years to 30"_s, QString());
    data.Comparisons().Add(2, u"Service"_s, u"Years to 35"_s, QString());
    data.Comparisons().Add(3, u"Age"_s, u"Years to 65"_s, QString());
    rows.ShowAltOptions = true;
    rows.Build(data, nullptr);
    const std::vector<TCategoryItem>& r = rows.Rows();
    // Two rows of the first category, three comparisons, three rows of the primary option and two
    // of the survivor option make ten. The calculated values and the date are still switched off
    // from the step before.
    ASSERT_EQ(r.size(), 10u);
    // A comparison's row number is 50000 plus the number it was added with.
    EXPECT_EQ(r[2].ItemID, 50001);
    EXPECT_EQ(r[2].CategoryIdx, 1);
    // Three comparisons make two categories, because the first two share "Service"; "Age" is
    // therefore the second comparison category.
    EXPECT_EQ(r[4].CategoryIdx, 2);
    EXPECT_EQ(r[5].ItemID, 11);
    EXPECT_EQ(r[5].CategoryIdx, 3) << "the primary option after two comparison categories";
    EXPECT_EQ(r[8].CategoryIdx, 4) << "the first survivor option";
    EXPECT_EQ(rows.CategoryText(0, data), u"Calculations"_s);
    EXPECT_EQ(rows.CategoryText(2, data), u"Age"_s);
    EXPECT_EQ(rows.CategoryText(3, data), u"Single Life"_s);
    EXPECT_EQ(rows.CategoryText(4, data), u"Joint 50%"_s);
    // A number past the last category gives a marked text instead of an index error, as does the
    // unknown row header below.
    EXPECT_EQ(rows.CategoryText(9, data), u"Unknown Values: 9"_s);
    EXPECT_EQ(rows.RowHeader(50003, data), u"Years to 65"_s);
    EXPECT_EQ(rows.RowHeader(103, data), u"Initial Monthly Cost"_s);
    EXPECT_EQ(rows.RowHeader(11, data), u"Initial Monthly Annuity"_s);
    EXPECT_EQ(rows.RowHeader(70, data), u"Unknown row header: 70"_s);
}

// The gap reports' married household: the client born 31 May 1966, in the
// plan since June 2003, planning to retire at 62 at the end of May 2028
// with a final average salary of 80,000 entered.
class DBOptionValuesCase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterNeedModelClasses();
        RegisterRetirePersonKind();
        FCalcs = std::make_unique<TRetireCalcs>(false);
    }
    // The plan text is a parameter so that the same person can be put on different plans. The case
    // is calculated once before FAct is returned; later changes to the inputs are the test's own.
    TDBAccount* Open(const QString& aPlanText)
    {
        FAct = GapDBHousehold(*FCalcs, aPlanText);
        FCalcs->Calculate();
        return FAct;
    }
    // Looks for the exact date and returns a pointer into the list, or null when there is no such
    // column. The tests look columns up by date because key dates shift the positions.
    const TRetirementAgeValues* Column(const TRetirementAgeValuesList& aList, TDateTime aDate)
    {
        for (int i = 0; i < aList.Count(); ++i)
            if (aList[i]->Date == aDate)
                return aList[i];
        return nullptr;
    }

    TFixedClock FClock{EncodeDate(2026, 6, 15)};
    std::unique_ptr<TRetireCalcs> FCalcs;
    TDBAccount* FAct = nullptr;
};

TEST_F(DBOptionValuesCase, TheLibrarysCalSTRSPlanPaysItsAgeFactorsAtThreeRetirementDates)
{
    Open(CalSTRSPlanText());
    // Also catches a plan file that could not be read, before any figure is compared.
    ASSERT_EQ(FAct->DBPlan().PlanShortName(), u"CalSTRS 2% at 62"_s);
    TRetirementAgeValuesList list;
    TDBOptionValuesOutcome out;
    // One year each way and no key years leave exactly three columns.
    CalcDBOptionValues(FCalcs->Client(), {1, 1, false}, list, out);
    ASSERT_TRUE(out.HasDBPlan);
    ASSERT_EQ(list.Count(), 3);
    // Service from 1 June 2003; the age factor of the age completed at
    // retirement (61: 1.88 %, 62: 2 %, 63: 2.13 %); 80,000 final
    // compensation; one twelfth a month.
    struct Hand
    {
        TDateTime Date;
        double Age, Service, Factor;
        const char* Caption;
    };
    // The planned column's monthly benefit, 25 x 0.02 x 80,000 / 12 = 3,333.33, against which the
    // changes are measured.
    const double p1 = 25 * 0.02 * 80000 / 12;
    for (const Hand& h : {Hand{D(2027, 5, 31), 61, 24, 0.0188, "1 Year Before"},
                          Hand{D(2028, 5, 31), 62, 25, 0.02, "Planned Retirement"},
                          Hand{D(2029, 5, 31), 63, 26, 0.0213, "1 Year After"}})
    {
        SCOPED_TRACE(h.Caption);
        const TRetirementAgeValues* c = Column(list, h.Date);
        ASSERT_NE(c, nullptr);
        // At 61 this is 24 x 0.0188 x 80,000 / 12 = 3,008.00, which is 325.33 or 9.76 % below the
        // planned benefit. At 63 it is 26 x 0.0213 x 80,000 / 12 = 3,692.00, which is 358.67 or
        // 10.76 % above it.
        const double monthly = h.Service * h.Factor * 80000 / 12;
        EXPECT_EQ(c->Caption, QString::fromLatin1(h.Caption));
        EXPECT_NEAR(c->Age, h.Age, 0.01);
        EXPECT_NEAR(c->YOS, h.Service, 0.01);
        EXPECT_NEAR(c->FAS, 80000, 0.005);
        EXPECT_NEAR(c->PercentCrediting, h.Service * h.Factor * 100, 0.01);
        EXPECT_NEAR(c->MonthlyAnnuity, monthly, 0.01);
        EXPECT_NEAR(c->MonthlyAnnuityChange.ToDouble(), monthly - p1, 0.01);
        EXPECT_NEAR(c->PercentageChange, (monthly / p1 - 1) * 100, 0.001);
        // The lower benefit at 61 comes from the age factor, so no penalty may be reported beside
        // it.
        EXPECT_EQ(c->PenaltyDollar, Currency());
        EXPECT_EQ(c->SurvivorAnnuities().Count(), 0) << "the text gives the member-only benefit alone";
    }
    // The planned date stands in the middle, after the one year before it.
    EXPECT_EQ(list.CurrentColumnIdx(), 1);
    EXPECT_EQ(list.PrimaryOptionName, u"Member-Only Benefit"_s);
    EXPECT_TRUE(list.OptionNames.isEmpty());
    EXPECT_FALSE(out.ShowPenalties) << "the plan has no early retirement with a penalty";
}

TEST_F(DBOptionValuesCase, PenaltiesAndSurvivorOptionsAreValuedAtEachDateAndTheCaseStaysAsPlanned)
{
    Open(DBAccountPlanText());
    // A survivor option and a delayed start are elected on purpose. The annuities expected further
    // down are those of the primary option without delay, so neither election may leak into the
    // columns.
    FAct->SetActiveOptionIdx(2);
    FAct->DeferredRetire().Data().SetDelayStartAge(66);
    FAct->DeferredRetire().Data().SetDelayStartMonth(5);
    FAct->DeferredRetire().Data().SetElection(dbdreDelayBenefits);
    const TDateTime planned = FCalcs->Client()->RetireDate();
    TRetirementAgeValuesList list;
    TDBOptionValuesOutcome out;
    CalcDBOptionValues(FCalcs->Client(), {}, list, out);
    // Valuing the other dates must leave no trace: the planned date, the elected option and the
    // deferral have to read as they did before the call.
    EXPECT_EQ(FCalcs->Client()->RetireDate(), planned);
    EXPECT_EQ(FAct->ActiveOptionIdx(), 2);
    EXPECT_EQ(FAct->DeferredRetire().Data().Election(), dbdreDelayBenefits);

    // 2 % a year of 80,000, less 0.5 % a month before 65 (at most 120
    // months); the survivor options pay 90 % and 85 % of it.
    ASSERT_TRUE(out.ShowPenalties);
    EXPECT_EQ(list.OptionNames, (QStringList{u"Joint and 50% Survivor"_s, u"Joint and 100% Survivor"_s}));
    // One date before the planned one, the planned date, and the normal date, where the penalty
    // ends.
    for (const TDateTime date : {D(2027, 5, 31), D(2028, 5, 31), D(2031, 5, 31)})
    {
        const TRetirementAgeValues* c = Column(list, date);
        ASSERT_NE(c, nullptr) << DateToStr(date).toStdString();
        SCOPED_TRACE(c->Caption.toStdString());
        int y, m, d;
        DecodeDate(date, y, m, d);
        const double service = y - 2003;   // June 2003 to the end of May
        // The normal date is 31 May 2031, so retiring in May 2027 is 48 months early, May 2028 is
        // 36 and May 2031 is none.
        const int monthsEarly = std::max(0, (2031 - y) * 12);
        const double pre = 0.02 * service * 80000;
        // For 2027: 24 years give 0.02 x 24 x 80,000 = 38,400 a year, and 48 months at 0.5 % take
        // off 24 %, or 9,216. That leaves 29,184 a year, 2,432.00 a month, from which the survivor
        // options pay 2,188.80 and 2,067.20.
        const double penalty = pre * std::min(monthsEarly, 120) * 0.005;
        EXPECT_NEAR(c->YOS, service, 0.01);
        // Service is counted in days: a few cents a year.
        EXPECT_NEAR(c->AnnualAnnuityPrePenalty.ToDouble(), pre, 0.05);
        EXPECT_NEAR(c->PenaltyPercent, std::min(monthsEarly, 120) * 0.5, 0.001);
        EXPECT_NEAR(c->PenaltyDollar.ToDouble(), penalty, 0.05);
        const double monthly = (pre - penalty) / 12;
        EXPECT_NEAR(c->MonthlyAnnuity, monthly, 0.01);
        ASSERT_EQ(c->SurvivorAnnuities().Count(), 2);
        EXPECT_NEAR(c->SurvivorAnnuities()[0]->MonthlyAnnuity.ToDouble(), monthly * 0.9, 0.01);
        EXPECT_NEAR(c->SurvivorAnnuities()[1]->MonthlyAnnuity.ToDouble(), monthly * 0.85, 0.01);
        // The cost is what the member gives up against the primary option, so 85 % paid means 15 %
        // of the monthly amount.
        EXPECT_NEAR(c->SurvivorAnnuities()[1]->MonthlyCost.ToDouble(), monthly * 0.15, 0.01);
    }
    // Early retirement (55) is open already: the account's earliest date is
    // this month's end, which is still to come.
    EXPECT_EQ(list[0]->Date, D(2026, 6, 30));
    EXPECT_EQ(list[0]->Caption, u"Earliest"_s);
    EXPECT_EQ(list.Last()->Caption, u"Normal"_s) << "3 years after is the normal retirement at 65, still to come";
}

TEST_F(DBOptionValuesCase, APlannedDateOnTheNormalDateGetsItsFootnoteAndAZeroIncomeNoPercentChange)
{
    Open(DBAccountPlanText());
    // Moves the planned date from 62 to 65, onto the normal date of 31 May 2031. This and the
    // salary are changed after Open has calculated, so CalcDBOptionValues has to work from the new
    // inputs.
    FCalcs->Client()->SetRetireAgeInt(65);
    // A salary of zero makes the planned income zero, the divisor of the percentage change.
    FAct->SetFASManual(Currency());
    TRetirementAgeValuesList list;
    TDBOptionValuesOutcome out;
    CalcDBOptionValues(FCalcs->Client(), {}, list, out);
    ASSERT_GT(list.Count(), 3);
    EXPECT_EQ(out.Footnotes, QStringList{u"The Planned Retirement date is the same date as the earliest retirement "
                                         "date without a penalty."_s});
    // When the planned and the normal date coincide, the column keeps the planned caption and the
    // footnote tells the reader of the other meaning.
    EXPECT_EQ(list[list.CurrentColumnIdx()]->Caption, u"Planned Retirement"_s);
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list[i]->PercentageChange, 0) << "nothing is divided by a planned income of 0";
}

TEST_F(DBOptionValuesCase, APersonWithoutADefinedBenefitPlanHasNoColumns)
{
    Open(DBAccountPlanText());
    TRetirementAgeValuesList list;
    // A column left from earlier use, which the call has to clear even though it finds no plan.
    list.Add(false);
    TDBOptionValuesOutcome out;
    CalcDBOptionValues(FCalcs->Spouse(), {}, list, out);
    EXPECT_FALSE(out.HasDBPlan);
    EXPECT_EQ(list.Count(), 0);
    // A null person is accepted and treated like one without a plan.
    CalcDBOptionValues(nullptr, {}, list, out);
    EXPECT_FALSE(out.HasDBPlan);
}

}   // namespace

namespace {

// A FERS employee born 31 May 1966, hired in January 2010, planning to
// retire at 61: unreduced at 62 with five years of service, earlier with
// the age reduction from the minimum retirement age with ten years.
TEST(DBOptionValuesFederal, TheDelayedStartAgeShowsInTheColumnsBelowTheUnreducedAge)
{
    TFedHousehold home;
    // Retiring on 31 May 2027 puts the planned age at 61, one year below the unreduced age, so the
    // planned column itself has a delayed start to show.
    TFederalAccount& act = home.Account(FED_PLAN_FERS, EncodeDate(2010, 1, 1), EncodeDate(2027, 5, 31));
    // The 62 used in the loop rests on this, so the test stops here if the fixture's plan gives
    // another age.
    ASSERT_NEAR(act.GetEarliestUnreducedAge(), 62, 1e-9);
    TRetirementAgeValuesList list;
    TDBOptionValuesOutcome out;
    CalcDBOptionValues(home.Client, {2, 2, true}, list, out);
    ASSERT_TRUE(out.HasDBPlan);
    EXPECT_TRUE(out.ShowDelayedAge);
    ASSERT_GE(list.Count(), 4);
    // Counts the columns below 62, so that the loop cannot pass without having met the case it is
    // about.
    int below = 0;
    for (int i = 0; i < list.Count(); ++i)
    {
        SCOPED_TRACE(list[i]->Caption.toStdString());
        // The small tolerance keeps an age computed as a hair under 62 from counting as below it.
        const bool young = list[i]->Age < 62 - 1e-9;
        below += young ? 1 : 0;
        EXPECT_EQ(list[i]->DelayedAge, young ? 62 : 0);
        EXPECT_EQ(list[i]->GetDisplayValueByIdx(dbovDelayedAge), young ? u"62"_s : u"N/A"_s);
    }
    EXPECT_GE(below, 2);
    const TRetirementAgeValues* normal = nullptr;
    for (int i = 0; i < list.Count(); ++i)
        if (list[i]->Date == EncodeDate(2028, 5, 31))
            normal = list[i];
    ASSERT_NE(normal, nullptr) << "the unreduced date at 62";
    // This date is also one year after the planned one, but the key-year caption takes precedence
    // over the distance.
    EXPECT_EQ(normal->Caption, u"Normal"_s);
    // The planned date is back in place after the other dates have been valued, for a federal
    // account as well.
    EXPECT_EQ(home.Client->RetireDate(), EncodeDate(2027, 5, 31));
}

}   // namespace
