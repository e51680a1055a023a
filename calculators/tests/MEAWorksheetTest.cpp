// The 403(b) and 457(b) maximum allowable contribution worksheets: the
// lines, the yearly limits, the law of the calculation year and the
// refusals of bad input, checked against the IRS's worked examples.
#include "calculators/MEAWorksheet.h"

#include "core/DateRoutines.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A full-time employee of a non-profit employer, born 1 July 1980, with
// ten years of service and an income of 70,475 in the calculation year.
void FillClient(TMEAInputClass& aIn, int aYear)
{
    // The inputs are filled between switching initializing on and off again; tests change single
    // values afterwards, on a complete client.
    aIn.SetInitializing(true);
    aIn.SetMEAYear(aYear);
    // Turns 44 in 2024 and 47 in 2027, so no test year brings an age catch-up unless the test sets
    // another date of birth.
    aIn.SetDOB(EncodeDate(1980, 7, 1));
    aIn.SetNormalRetireAge(65);
    aIn.SetAnnualGrossComp(Currency(70475));
    // Under 15 years, so the 402(g)(7) increase stays out until a test raises it.
    aIn.SetEndOfYearYOS(10);
    aIn.SetEmployerNonProfit(true);
    aIn.SetCalcType(mct403b);
    aIn.SetMatureSaverAppliedTo(msatBoth);
    aIn.SetInitializing(false);
}

// The line of aList in group aGroup numbered aNumber.
const TMEAPrintItem& Line(const TMEAPrintItems& aList, int aGroup, int aNumber)
{
    // Numbers restart after every heading, so a number alone is ambiguous and the group is needed
    // too. Headings are skipped by their row type, and the first match is returned.
    for (const TMEAPrintItem& item : aList.Items())
        if (item.RowType == mpirtLine && item.GroupID == aGroup && item.Number == aNumber)
            return item;
    // Static because a reference to it is returned. Its text equals no expected value, so a
    // missing line shows up as a readable mismatch and not as a crash.
    static const TMEAPrintItem none{mpirtSignOff, -1, u"<no such line>"_s, u"<no such line>"_s};
    return none;
}

// Counts the numbered lines and leaves headings out; each comparison adds 0 or 1.
int LinesOfGroup(const TMEAPrintItems& aList, int aGroup)
{
    int count = 0;
    for (const TMEAPrintItem& item : aList.Items())
        count += item.RowType == mpirtLine && item.GroupID == aGroup;
    return count;
}

// ------------------------------------------- the IRS's worked examples

TEST(MEAWorksheet, PublicationExamples)
{
    struct Case
    {
        const char* Source;
        int Year;
        double YOS;
        double MAC;
        double Limit415c;
        double Limit402g;
    };
    // IRS Publication 571 (Tax-Sheltered Annuity Plans (403(b) Plans)):
    // - revision 2011, chapter 4 "Figuring the Limit on Elective Deferrals":
    //   Floyd, includible compensation 70,475, under 15 years of service,
    //   limit on annual additions 49,000, on elective deferrals 16,500: MAC
    //   16,500 for 2011;
    // - revision 2014, the same example for 2014: 52,000 and 17,500, MAC 17,500;
    // - revision 2009, chapter 4 "15-Year Rule": with the rule the elective
    //   deferrals can be as high as 18,500 for 2008 and 19,500 for 2009 (the
    //   general limit plus 3,000).
    const Case cases[] = {
        {"Pub. 571 (2011), Floyd 2011", 2011, 10, 16500, 49000, 16500},
        {"Pub. 571 (2014), Floyd 2014", 2014, 10, 17500, 52000, 17500},
        {"Pub. 571 (2009), 15-year rule 2008", 2008, 20, 18500, 46000, 18500},
        {"Pub. 571 (2009), 15-year rule 2009", 2009, 20, 19500, 49000, 19500},
    };
    // The client is under 50 in all these years, so only service can raise the limit. For 2008
    // with 20 years: the general 15,500 + 3,000 = 18,500, well under the 46,000 of annual
    // additions, so the MAC equals the deferral limit.
    for (const Case& c : cases)
    {
        TMEAInputClass in;
        FillClient(in, c.Year);
        in.SetEndOfYearYOS(c.YOS);
        TMEAWorksheet ws;
        ws.Calculate(in);
        // Nothing is deducted from the gross compensation here, so the includable amount is the
        // same 70,475.
        EXPECT_DOUBLE_EQ(ws.Four03b_IncludableComp(), 70475) << c.Source;
        EXPECT_DOUBLE_EQ(ws.Four03b_415cLimit(), c.Limit415c) << c.Source;
        EXPECT_DOUBLE_EQ(ws.Four03b_402gLimit(), c.Limit402g) << c.Source;
        EXPECT_DOUBLE_EQ(ws.Four03b_MAC(), c.MAC) << c.Source;
        EXPECT_EQ(Line(ws.CalcsLeftColumn(), 4, 10).Value, MEAMoneyText(c.MAC)) << c.Source;
    }
}

// ------------------------------------------------- the 402(g)(7) worksheet

TEST(MEAWorksheet, FifteenYearCatchup)
{
    struct Case
    {
        // From 15 years on the rule applies if the employer is a non-profit one; 14.9999 is the
        // closest miss.
        double YOS;
        bool NonProfit;
        double Prior;
        double Excess;
        double Line7;         // -1: "N/A"
        double Limit402g;
    };
    // 2024: basic limit 23,000.
    const Case cases[] = {
        {15, true, 73500, 0, 1500, 24500},       // 75,000 - 73,500
        {15, true, 0, 13000, 2000, 25000},       // 15,000 - 13,000
        {25, true, 0, 0, 3000, 26000},           // at most 3,000
        {15, true, 80000, 0, 0, 23000},          // prior contributions over 5,000 a year
        {15, true, 0, 16000, 0, 23000},          // the lifetime 15,000 used up
        {14.9999, true, 0, 0, -1, 23000},
        {20, false, 0, 0, -1, 23000},            // a for-profit employer
    };
    // The increase is the least of 3,000, 15,000 less the increases already used, and 5,000 for
    // each year of service less prior deferrals, but not under 0. With 15 years and 73,500
    // deferred: 75,000 - 73,500 = 1,500, and 23,000 + 1,500 = 24,500.
    for (const Case& c : cases)
    {
        TMEAInputClass in;
        FillClient(in, 2024);
        in.SetEndOfYearYOS(c.YOS);
        in.SetEmployerNonProfit(c.NonProfit);
        in.SetTtlEEPriorOp403b(Currency(c.Prior));
        in.SetExcess402gContrib(Currency(c.Excess));
        TMEAWorksheet ws;
        ws.Calculate(in);
        const TMEAPrintItems& calcs = ws.CalcsLeftColumn();
        // -1 keeps "the rule does not apply" apart from "it applies but leaves 0": the first
        // prints N/A, the second $0, and both end at the basic 23,000.
        if (c.Line7 < 0)
        {
            for (int n = 2; n <= 7; ++n)
                EXPECT_EQ(Line(calcs, 1, n).Value, u"N/A"_s) << c.YOS << " line " << n;
            EXPECT_EQ(Line(calcs, 1, 9).Value, u"$0"_s);
        }
        else
            EXPECT_EQ(Line(calcs, 1, 7).Value, MEAMoneyText(c.Line7)) << c.YOS << " " << c.Prior;
        EXPECT_EQ(Line(calcs, 1, 8).Value, u"$23,000"_s);
        EXPECT_DOUBLE_EQ(ws.Four03b_402gLimit(), c.Limit402g) << c.YOS << " " << c.Prior << " " << c.Excess;
        EXPECT_TRUE(Line(calcs, 1, 11).BoldValue);
        // The count is the same whether or not the rule applies: lines that do not apply are
        // printed as N/A, not dropped, so the line numbers stay fixed.
        EXPECT_EQ(LinesOfGroup(calcs, 1), 11);
    }
}

// --------------------------------------------- the 415(c) and MAC sheets

TEST(MEAWorksheet, AnnualAdditionsAndMAC)
{
    TMEAInputClass in;
    FillClient(in, 2024);
    in.SetAnnualGrossComp(Currency(30000));
    // Mandatory retirement contributions come off the compensation: 30,000 - 2,400 = 27,600
    // includable.
    in.SetMandatoryRetireContrib(Currency(2400));
    in.SetERThisYear403b(Currency(1000));
    in.SetERPlanContrib403b(Currency(1500));
    in.SetEmployerContribsExcessFring(true);
    in.SetExcessFringeToTSA(Currency(500));
    in.SetOwnerDCContrib(Currency(600));
    // Deferrals to other plans share the 402(g) limit, so these 3,000 lower the 403(b) MAC but
    // leave the 415(c) limit alone.
    in.SetEEThisYear401k(Currency(2000));
    in.SetEEThisYearOther(Currency(1000));
    // The client's own 403(b) deferral is not part of the MAC; it is taken off afterwards, to give
    // what may still be contributed.
    in.SetEEThisYear403b(Currency(5000));
    TMEAWorksheet ws;
    ws.Calculate(in);
    EXPECT_DOUBLE_EQ(ws.Four03b_IncludableComp(), 27600);
    // 27,600 - (1,500 + 1,000) - 500 - 600
    EXPECT_DOUBLE_EQ(ws.Four03b_415cLimit(), 24000);
    const TMEAPrintItems& calcs = ws.CalcsLeftColumn();
    // The caption quotes the annual additions limit of the calculation year, so it changes with
    // the year.
    EXPECT_EQ(Line(calcs, 3, 1).Text, u"Includable Compensation (up to $69,000 for 403(b))"_s);
    EXPECT_EQ(Line(calcs, 4, 3).Value, u"$23,000"_s);   // the lesser of 23,000 and 24,000
    EXPECT_EQ(Line(calcs, 4, 4).Value, u"$0"_s);        // 44 at the end of 2024
    EXPECT_DOUBLE_EQ(ws.Four03b_MAC(), 20000);          // 23,000 - (2,000 + 1,000)
    // 20,000 less the 5,000 already deferred this year.
    EXPECT_DOUBLE_EQ(ws.Four03b_EENetAllowable(), 15000);
    const TMEAPrintItems& overview = ws.OverviewLeftColumn();
    EXPECT_EQ(Line(overview, 0, 4).Value, u"$20,000"_s);
    EXPECT_TRUE(Line(overview, 0, 4).Underline);
    EXPECT_EQ(Line(overview, 0, 6).Value, u"$15,000"_s);
    EXPECT_FLOAT_EQ(Line(overview, 0, 6).CustomBottomOffset, 0.2f);
    EXPECT_TRUE(Line(overview, 0, 7).Shading);
    EXPECT_TRUE(Line(overview, 0, 7).Value.isEmpty());
    // 5,000 contributed is under the MAC of 20,000, so there is nothing to warn about.
    EXPECT_TRUE(ws.Warnings().isEmpty());
}

TEST(MEAWorksheet, CatchupByAge)
{
    // What counts is the age reached by 31 December of the calculation year, so the cases sit on
    // both sides of that day and of the ages 50, 60 and 63.
    struct Case
    {
        int Year;
        TDateTime DOB;
        double Catchup;
        const char* Why;
    };
    // 2024: IRS Notice 2023-75; 2025: Notice 2024-80; 2026: Notice 2025-67 and
    // the IRS news release of 13 November 2025 (catch-up 8,000, ages 60 to 63
    // 11,250, SECURE 2.0 Act section 109 from 2025).
    const Case cases[] = {
        {2024, EncodeDate(1974, 12, 31), 7500, "turns 50 on 31 December"},
        {2024, EncodeDate(1975, 1, 1), 0, "49 at the end of the year"},
        {2024, EncodeDate(1963, 6, 1), 7500, "61 before the higher catch-up"},
        {2025, EncodeDate(1964, 6, 1), 11250, "61 in 2025"},
        {2026, EncodeDate(1966, 12, 31), 11250, "turns 60 on 31 December"},
        {2026, EncodeDate(1963, 1, 1), 11250, "63 all year"},
        {2026, EncodeDate(1962, 12, 31), 8000, "64 at the end of the year"},
        {2026, EncodeDate(1967, 6, 1), 8000, "59"},
    };
    for (const Case& c : cases)
    {
        TMEAInputClass in;
        FillClient(in, c.Year);
        in.SetDOB(c.DOB);
        TMEAWorksheet ws;
        ws.Calculate(in);
        EXPECT_EQ(Line(ws.CalcsLeftColumn(), 4, 4).Value, MEAMoneyText(c.Catchup)) << c.Why;
        // With 10 years of service and no other deferrals the MAC is just the two parts. For 61 in
        // 2025: 23,500 + 11,250 = 34,750.
        EXPECT_DOUBLE_EQ(ws.Four03b_MAC(), ws.BasicLimit() + c.Catchup) << c.Why;
        // The overview names the age band when the higher amount applies and not otherwise; at 64
        // the client is back to the ordinary 8,000.
        EXPECT_EQ(Line(ws.OverviewLeftColumn(), 0, 2).Text.startsWith(u"Age 60 to 63"_s), c.Catchup == 11250) << c.Why;
    }
}

TEST(MEAWorksheet, LimitsOf2026)
{
    // IRS Notice 2025-67 and news release IR-2025-111 (13 November 2025).
    EXPECT_DOUBLE_EQ(MEABasicLimit(2026), 24500);
    EXPECT_DOUBLE_EQ(MEACatchupLimit(2026), 8000);
    EXPECT_DOUBLE_EQ(MEACatchup60To63Limit(2026), 11250);
    EXPECT_DOUBLE_EQ(MEA415cLimit(2026), 72000);
    EXPECT_DOUBLE_EQ(MEA457AnnualLimit(2026), 24500);
    // Twice the annual 457(b) limit: 2 x 24,500.
    EXPECT_DOUBLE_EQ(MEADoubleUpRuleLimit(2026), 49000);
    // The earlier years stay as published.
    EXPECT_DOUBLE_EQ(MEABasicLimit(2025), 23500);
    EXPECT_DOUBLE_EQ(MEA415cLimit(2024), 69000);
    EXPECT_DOUBLE_EQ(MEA415cLimit(2006), 44000);
    EXPECT_DOUBLE_EQ(MEA415cLimit(2003), 40000);
    // 0 stands for "no such limit yet", as the higher catch-up begins in 2025.
    EXPECT_DOUBLE_EQ(MEACatchup60To63Limit(2024), 0);
}

TEST(MEAWorksheet, RothCatchupOfHighEarnersFrom2026)
{
    struct Case
    {
        // 150,000 exactly is the boundary case: the wages have to be above the threshold, not
        // equal to it.
        int Year;
        double Wages;
        bool Roth;
    };
    // SECURE 2.0 Act section 603 (IRC 414(v)(7)); the 2026 threshold of
    // prior-year FICA wages is 150,000 (IRS Notice 2025-67).
    const Case cases[] = {
        {2026, 160000, true},
        {2026, 150000, false},   // "exceed"
        {2025, 200000, false},   // the administrative transition through 2025
    };
    for (const Case& c : cases)
    {
        TMEAInputClass in;
        FillClient(in, c.Year);
        // 55 in 2025 and 56 in 2026: old enough for the ordinary catch-up, without which there
        // would be nothing to make Roth, and outside the ages 60 to 63.
        in.SetDOB(EncodeDate(1970, 3, 1));
        in.SetPriorYearFICAWages(Currency(c.Wages));
        TMEAWorksheet ws;
        ws.Calculate(in);
        EXPECT_EQ(ws.CatchupMustBeRoth(), c.Roth) << c.Year << " " << c.Wages;
        // The line's text carries the notice exactly when the flag is set, so the printed sheet
        // and CatchupMustBeRoth agree.
        EXPECT_EQ(Line(ws.CalcsLeftColumn(), 4, 4).Text.contains(u"designated Roth: prior-year FICA wages over $150,000"_s), c.Roth);
        // The amount does not change.
        EXPECT_DOUBLE_EQ(ws.Four03b_MAC(), ws.BasicLimit() + ws.CatchupAmount());
    }
}

// ------------------------------------------------------ the 457(b) sheets

TEST(MEAWorksheet, Four57Worksheet)
{
    struct Case
    {
        const char* Why;
        double Comp;
        bool DoubleUp;
        double Unused;
        bool HasCatchup;
        double MAC;
        int MACLine;
    };
    // 2024: annual limit 23,000, catch-up 7,500; the client (born 1962, normal
    // retirement at 65) is within three years of it (2024-2026) and 62.
    const Case cases[] = {
        {"double-up with unused over the limit", 100000, true, 40000, true, 46000, 4},
        {"double-up capped at includable comp", 40000, true, 40000, true, 40000, 4},
        {"age-50 catch-up greater than the double-up", 100000, true, 5000, true, 30500, 4},
        {"no catch-up option", 100000, false, 0, false, 23000, 3},
        {"comp below the basic limit", 15000, false, 0, true, 15000, 4},
    };
    // The two increases are alternatives and the larger one counts. With 5,000 unused the
    // double-up gives 28,000 and the age catch-up 23,000 + 7,500 = 30,500, so 30,500 wins. With
    // 40,000 unused the double-up is cut to another 23,000, giving 46,000. Includable compensation
    // caps the result, as with 40,000 and 15,000.
    for (const Case& c : cases)
    {
        TMEAInputClass in;
        FillClient(in, 2024);
        in.SetCalcType(mct457);
        // The retirement year is 1962 + 65 = 2027, which makes 2024 the first of the three
        // double-up years.
        in.SetDOB(EncodeDate(1962, 3, 1));
        in.SetAnnualGrossComp(Currency(c.Comp));
        in.SetEEDoubleUpParticipation(c.DoubleUp);
        in.SetUnused457Contribs(Currency(c.Unused));
        in.SetFour57HasCatchUp(c.HasCatchup);
        TMEAWorksheet ws;
        ws.Calculate(in);
        const TMEAPrintItems& calcs = ws.CalcsLeftColumn();
        EXPECT_DOUBLE_EQ(ws.Four57_MAC(), c.MAC) << c.Why;
        EXPECT_LE(ws.Four57_MAC(), 2 * 23000.0) << c.Why;
        EXPECT_LE(ws.Four57_MAC(), ws.Four57_IncludableComp()) << c.Why;
        EXPECT_EQ(Line(calcs, 2, c.MACLine).Value, MEAMoneyText(c.MAC)) << c.Why;
        // The caption refers to other lines by number, so it has to follow the MAC line when that
        // moves.
        EXPECT_EQ(Line(calcs, 2, c.MACLine + 2).Text, u"Line %1 minus Line %2"_s.arg(c.MACLine).arg(c.MACLine + 1))
            << c.Why;
        EXPECT_EQ(LinesOfGroup(calcs, 2), c.MACLine + 3) << c.Why;
        if (c.DoubleUp)
            EXPECT_EQ(Line(calcs, 2, 2).Value, MEAMoneyText(std::min(c.Unused, 23000.0))) << c.Why;
        else
            EXPECT_EQ(Line(calcs, 2, 2).Value, u"N/A"_s) << c.Why;
        EXPECT_TRUE(ws.CalcsRightColumn().Items().empty()) << "457(b) alone fills the left column";
        EXPECT_TRUE(ws.OverviewRightColumn().Items().empty());
    }
}

TEST(MEAWorksheet, BothPlansFillBothColumnsAndTheHistory)
{
    TMEAInputClass in;
    FillClient(in, 2024);
    in.SetCalcType(mctBoth);
    // Comes off the 457(b) compensation: 70,475 - 475 = 70,000.
    in.SetPreTaxDollarsToBuyYOS(Currency(475));
    TMEAWorksheet ws;
    // 2022 is the first year of the history. A year without an entry, here 2024, counts as having
    // no contribution.
    ws.Calculate(in, u"Year2022=20500\nYear2023=10000"_s, 2022);
    EXPECT_EQ(ws.CalcsLeftColumn().Item(0).Text, u"403(b) Account"_s);
    EXPECT_EQ(ws.CalcsRightColumn().Item(0).Text, u"457(b) Account"_s);
    EXPECT_EQ(ws.OverviewRightColumn().Item(0).Text, u"457 Calculation Overview"_s);
    EXPECT_DOUBLE_EQ(ws.Four57_IncludableComp(), 70000);
    EXPECT_DOUBLE_EQ(ws.Four03b_IncludableComp(), 70475) << "buying service reduces only the 457(b) compensation";
    // 2022: 0 unused, 2023: 12,500, 2024 (the calculation year): 23,000.
    EXPECT_EQ(ws.Four57_HistoricContrib().Count(), 3);
    // The limits less the contributions: 20,500 - 20,500, 22,500 - 10,000 and 23,000 - 0, which
    // add up to 0 + 12,500 + 23,000.
    EXPECT_DOUBLE_EQ(ws.Four57_UnusedContrib(), 35500);

    // A second calculation starts from cleared lists.
    const int rows = ws.CalcsLeftColumn().Count();
    // Without clearing, the rows of the second run would be added after those of the first and the
    // count would double.
    ws.Calculate(in);
    EXPECT_EQ(ws.CalcsLeftColumn().Count(), rows);
}

// ------------------------------------------------------------ bad input

TEST(MEAWorksheet, BadInputIsRefusedAndTheResultsStay)
{
    struct Case
    {
        const char* Why;
        int Year;
        double YOS;
        double Comp;
        TMEACalcType Type;
        const char* Message;
    };
    // Each case breaks one rule and keeps the other inputs valid, so the message can be tied to
    // its cause. The last two are about the year: one after the published limits and one before
    // the first.
    const Case cases[] = {
        {"no service", 2024, 0, 50000, mct403b, "must be more than 0 and at most 60 (now 0)"},
        {"over 60 years", 2024, 60.5, 50000, mctBoth, "must be more than 0 and at most 60 (now 60.5)"},
        {"no compensation", 2024, 10, 0, mct457, "no contribution limit can be figured on compensation of $0"},
        {"no published limits", 2027, 10, 50000, mct403b, "No contribution limits are published for 2027 yet"},
        {"before the general limit", 2001, 10, 50000, mct403b, "MEA Dollar Limit Year is out of range [2001]"},
    };
    for (const Case& c : cases)
    {
        TMEAInputClass in;
        FillClient(in, 2024);
        TMEAWorksheet ws;
        // A valid calculation comes first, so that there are results which the refused one could
        // damage.
        ws.Calculate(in);
        const double mac = ws.Four03b_MAC();
        const int rows = ws.CalcsLeftColumn().Count();

        // The setters stand outside the try block: they have to accept these values, and the
        // refusal is expected from Calculate.
        in.SetMEAYear(c.Year);
        in.SetEndOfYearYOS(c.YOS);
        in.SetAnnualGrossComp(Currency(c.Comp));
        in.SetCalcType(c.Type);
        try
        {
            ws.Calculate(in);
            ADD_FAILURE() << c.Why << ": accepted";
        }
        catch (const Exception& e)
        {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Message))) << c.Why << ": " << e.Message().toStdString();
        }
        // The input has to be checked before any result or list is cleared, otherwise a refusal
        // would leave an empty or half-filled sheet in place of the earlier one.
        EXPECT_DOUBLE_EQ(ws.Four03b_MAC(), mac) << c.Why;
        EXPECT_EQ(ws.CalcsLeftColumn().Count(), rows) << c.Why;
    }
    // Years of service do not matter to the 457(b) worksheets.
    TMEAInputClass in;
    FillClient(in, 2024);
    in.SetCalcType(mct457);
    in.SetEndOfYearYOS(0.0001);
    // The value left is 0, which the "no service" case above refuses for the 403(b).
    in.SetEndOfYearYOS(0);
    EXPECT_TRUE(TMEAWorksheet::InputProblems(in).isEmpty());
}

TEST(MEAWorksheet, ContributionsOverTheLimitAreNoContribution)
{
    TMEAInputClass in;
    FillClient(in, 2024);
    in.SetCalcType(mctBoth);
    in.SetEEThisYear401k(Currency(25000));   // over the 23,000 basic limit
    in.SetEEThisYear403b(Currency(1000));
    in.SetERThisYear457(Currency(20000));
    in.SetEEThisYear457(Currency(5000));
    TMEAWorksheet ws;
    ws.Calculate(in);
    // 23,000 - 25,000: the number keeps its sign, and it is the printed lines that turn it into
    // words.
    EXPECT_DOUBLE_EQ(ws.Four03b_MAC(), -2000);
    EXPECT_EQ(Line(ws.CalcsLeftColumn(), 4, 10).Value, u"None (over by $2,000)"_s);
    EXPECT_EQ(Line(ws.OverviewLeftColumn(), 0, 4).Value, u"None (over by $2,000)"_s);
    // The remaining amount stops at 0, although -2,000 - 1,000 would be below it.
    EXPECT_DOUBLE_EQ(ws.Four03b_EENetAllowable(), 0);
    EXPECT_EQ(Line(ws.OverviewLeftColumn(), 0, 6).Value, u"$0"_s);
    // The employer's 20,000 uses the 457(b) limit first: 23,000 - 20,000 = 3,000. The client's
    // 5,000 is then 2,000 too much, which is the second warning.
    EXPECT_DOUBLE_EQ(ws.Four57_MAC(), 3000);
    EXPECT_DOUBLE_EQ(ws.Four57_EENetAllowable(), 0);
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ(ws.Warnings().size(), 2);
    // The excess is measured from a MAC of $0, not from -2,000, so it is the full $1,000
    // contributed and not $3,000.
    EXPECT_EQ(ws.Warnings().at(0), u"The 403(b) contributions of $1,000 this year are more than the MAC of $0: they are over the limit by $1,000."_s);
    EXPECT_TRUE(ws.Warnings().at(1).contains(u"457(b) contributions of $5,000"_s));
    EXPECT_TRUE(ws.Warnings().at(1).contains(u"over the limit by $2,000"_s));
}

TEST(MEAPrintItems, NumbersRestartAfterEveryHeading)
{
    TMEAPrintItems list;
    list.AddHeader(u"H"_s);
    // Set after the first heading, so that heading keeps group 0 and the rows added from here on
    // get 7.
    list.SetGroupID(7);
    list.AddSubHeader(u"S"_s);
    EXPECT_EQ(list.Add(u"a"_s, u"1"_s).Number, 1);
    EXPECT_EQ(list.Add(u"b"_s, u"2"_s).Number, 2);
    list.AddSubHeader(u"T"_s);
    EXPECT_EQ(list.Add(u"c"_s, u"3"_s).Number, 1);
    EXPECT_EQ(list.Item(0).GroupID, 0);
    EXPECT_EQ(list.Item(2).GroupID, 7);
    // Clear drops the rows and restarts the numbering but keeps the group, so a caller that
    // refills the list stays in the same group until it sets another.
    list.Clear();
    EXPECT_EQ(list.GroupID(), 7);
    EXPECT_EQ(list.Add(u"d"_s, u"4"_s).Number, 1);
}

}   // namespace
