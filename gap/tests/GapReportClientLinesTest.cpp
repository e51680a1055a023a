// The client data lines of the gap report on the engine's household and on
// a lone client without spouse, plan or accounts.
#include "gap/GapReportClientLines.h"
#include "gap/GapReportAccountLines.h"

#include "gap/tests/GapReportLinesTestSupport.h"

#include "core/types/Clock.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/needs/DollarNeedModel.h"
#include "engine/needs/NeedsRegistration.h"
#include "engine/needs/RetireIncomeNeed.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace gapreportlines;

namespace {

// Turns the records that AddClientDataLines adds into plain text lines and compares them with the
// expected wording. The household of the base class has already been through MonthlyValues() when
// a test body starts; a test may then change an input and ask Lines() for a fresh list. Find picks
// lines by their leading text and Shown joins them into one string, so a comparison covers the
// wording, the order and the number of the picked lines. The last test works without the household
// and has to do the setup and the projection itself before it asks for lines.
class GapClientLines : public GapHouseholdLines
{
protected:
    TGAClientReportRecords Lines(const TGapClientLineOptions& aOptions = {})
    {
        // A new list for each call, so a test can change the household between two calls without
        // lines of the first call turning up in the second.
        TGAClientReportRecords lines;
        AddClientDataLines(lines, FHome.Calcs(), aOptions);
        return lines;
    }
};

// Checks the report's outline: which sections appear, in what order, and the group each line is
// filed under.
TEST_F(GapClientLines, HouseholdSectionsComeInOrder)
{
    const TGAClientReportRecords lines = Lines();
    // Headers drops a header only when it equals the one just before it. A section that was
    // interrupted and resumed later would therefore be listed twice, so this also proves that the
    // lines of each section stand together.
    EXPECT_EQ(Shown(Headers(lines)),
              Shown(QStringList({"Ann's Data", "Ben's Data", "Retirement Income", "Retirement Investments",
                                 "Known Incomes", "Lump Sums", "Projected Retirement Balances"})));
    // Each person's lines carry the person's group; the general sections
    // theirs, the projected balances the calculations' group.
    for (int i = 0; i < lines.Count(); ++i)
    {
        const TGAClientReportRecord& r = *lines.Items(i);
        // The check below compares bare group values; the trace adds the line's text to a failure
        // so that the offending line can be found.
        SCOPED_TRACE(LineText(r).toStdString());
        // General is the starting value, and the header tests below replace it for the two persons
        // and the projected balances. The notation test has to come last because it overrides what
        // the header chose: a contribution note under Retirement Investments starts as general and
        // ends as the client's.
        TGapDataGroup expected = gdgGeneral;
        if (r.Header() == "Ann's Data")
            expected = gdgClient;
        else if (r.Header() == "Ben's Data")
            expected = gdgSpouse;
        else if (r.Header() == "Projected Retirement Balances")
            expected = gdgCalcs;
        // The contribution sentence is the client's line wherever it stands.
        if (r.RecordType() == gartNotation && r.Notation().startsWith(u"Contributions: "_s))
            expected = gdgClient;
        EXPECT_EQ(r.GDG(), expected);
    }
}

// Pins the client's whole section. The ages follow from the dates: born 3/14/1964, Ann is 62 years
// and 3 months on 6/15/2026 and exactly 65 years, in whole months, on 3/31/2029.
TEST_F(GapClientLines, PersonDataOfTheClient)
{
    const QStringList ann = Find(Lines(), u"Ann's Data /"_s);
    // Started months are dropped in each cell separately. From 6/15/2026 to 3/31/2029 is 2 years,
    // 9 months and 16 days, printed as 2y 9m, while Ben's age moves from 59y 8m to 62y 6m, which
    // is 2y 10m. The columns therefore need not add up to the month.
    const QStringList expected = {
        "Ann's Data / Personal | Data | Date of Birth | 3/14/1964",
        "Ann's Data / Personal | Data | Current Age | 62 Years, 3 Months",
        "Ann's Data / Income | Data | Gross Income per Paycheck | $3,200 Bi-Weekly",
        "Ann's Data / Income | Data | Estimated Annual Raise* | 3%",
        "Ann's Data / Income | Data | Check Number for Raise | 1",
        "Ann's Data / Retirement | Data | Retirement Age | 65",
        "Ann's Data / Retirement | Data | End of Month to Retire | March",
        "Ann's Data / Retirement | Data | Calculated Age* | 65 Years",
        "Ann's Data / Retirement | Data | Calculated Date* | 3/31/2029",
        "Ann's Data / Retirement | Data | Life Expectancy Method | Specify Age (100)",
        "Ann's Data / Social Security | Note | Social Security not included in calculation",
        "Ann's Data / Retirement Plan Data | Data | Retirement Plan | (None)",
        "Ann's Data / Age and Date Calculations* | Two |  | Today | Retirement",
        "Ann's Data / Age and Date Calculations* | Two | Date | 6/15/2026 | 3/31/2029",
        "Ann's Data / Age and Date Calculations* | Two | Ann 's Age | 62y 3m | 65y",
        "Ann's Data / Age and Date Calculations* | Two | Ben's Age | 59y 8m | 62y 6m",
        "Ann's Data / Age and Date Calculations* | Two | Ann's Life Expectancy (Age) | 100y | 100y",
        "Ann's Data / Age and Date Calculations* | Two | Ben's Life Expectancy (Age) | 100y | 100y",
        "Ann's Data / Age and Date Calculations* | Two | Years until Retirement | 2y 9m | ",
    };
    // The prefix held no sub-header, so a line added to or missing from any part of Ann's section
    // fails here, as does a change in spacing.
    EXPECT_EQ(Shown(ann), Shown(expected));
}

TEST_F(GapClientLines, OnlyUnnamedPayFrequenciesPrintTheirCount)
{
    // Each row gives the pay periods per year, the income text and whether a separate count line
    // is due. With 26 the text names the frequency and no count follows; with 10 there is no name,
    // so the amount stands alone and the count line carries the 10.
    const struct
    {
        int PerYear;
        const char* Income;
        bool CountLine;
    } cases[] = {{12, "$3,200 Monthly", false},
                 {13, "$3,200 Quad-Weekly", false},
                 {24, "$3,200 Semi-Monthly", false},
                 {26, "$3,200 Bi-Weekly", false},
                 {52, "$3,200 Weekly", false},
                 {10, "$3,200", true},
                 {1, "$3,200", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.PerYear);
        // The same household serves all rows, so each pass overwrites the frequency left by the
        // one before, and the lines must be built after this call.
        FHome.Ann().SetPayPerYear(c.PerYear);
        const TGAClientReportRecords lines = Lines();
        // The prefix stops before the value, so a wrong frequency name shows up in the failure
        // message instead of as a line not found.
        EXPECT_EQ(Shown(Find(lines, u"Ann's Data / Income | Data | Gross Income per Paycheck"_s)),
                  Shown(QStringList(u"Ann's Data / Income | Data | Gross Income per Paycheck | "_s +
                                    QLatin1String(c.Income))));
        // For a named frequency the expected list is empty, which asserts that no count line was
        // printed at all.
        EXPECT_EQ(Shown(Find(lines, u"Ann's Data / Income | Data | Number of Pay Periods per Year"_s)),
                  Shown(c.CountLine
                            ? QStringList(
                                  u"Ann's Data / Income | Data | Number of Pay Periods per Year | %1"_s.arg(c.PerYear))
                            : QStringList()));
    }
}

TEST_F(GapClientLines, IncomeNeedOfACoupleAndTheirInflation)
{
    TGapClientLineOptions twoCOLAs;
    twoCOLAs.TwoCOLAs = true;
    // Makes the rate during retirement differ from the 2.5% before it; with equal rates, swapped
    // lines would go unnoticed.
    FHome.Calcs().SetRetireInflation(3);
    const QStringList income = Find(Lines(twoCOLAs), u"Retirement Income /"_s);
    // The prefix takes in both sub-headers, so the two rates, the note and the three income levels
    // of a couple are checked as one block in print order.
    EXPECT_EQ(Shown(income), Shown(QStringList({
                                 "Retirement Income / Projected Inflation* | Data | Pre-Retirement | 2.5%",
                                 "Retirement Income / Projected Inflation* | Data | During Retirement | 3%",
                                 "Retirement Income / Monthly Income Needed* | Note | The incomes below are in today's "
                                 "dollars with increases from the inflation value above.",
                                 "Retirement Income / Monthly Income Needed* | Data | First Retirement | $6,000",
                                 "Retirement Income / Monthly Income Needed* | Data | Both Retired | $7,500",
                                 "Retirement Income / Monthly Income Needed* | Data | Survivor | $5,500",
                             })));
    // Without the option one rate prints, the sub-header cleared.
    EXPECT_EQ(Shown(Find(Lines(), u"Retirement Income /  | Data | Inflation*"_s)),
              Shown(QStringList("Retirement Income /  | Data | Inflation* | 3%")));
}

// Samples one or two entries per section, chosen so that different wordings appear: contributions
// as an amount and as a percentage, an income ending after some years, and lump sums tied to a
// date and to a death.
TEST_F(GapClientLines, SavingsAccountsKnownIncomesAndLumpSums)
{
    const TGAClientReportRecords lines = Lines();
    // The bar at the end of the prefix closes the account name, so the complete block of this one
    // account is compared, from its owner to its retirement rate.
    EXPECT_EQ(
        Shown(Find(lines, u"Retirement Investments / Ben 403b |"_s)),
        Shown(QStringList({"Retirement Investments / Ben 403b | Data | Owner | Ben",
                           "Retirement Investments / Ben 403b | Data | Balance | $180,000",
                           "Retirement Investments / Ben 403b | Data | Pre-Retirement Rate of Return* | 6%",
                           "Retirement Investments / Ben 403b | Tert | Contributions",
                           "Retirement Investments / Ben 403b | Data | Account Type for Contribution Limits | None",
                           "Retirement Investments / Ben 403b | Note | Contributions: Contributes $500 per paycheck.",
                           "Retirement Investments / Ben 403b | Tert | Retirement Distributions",
                           "Retirement Investments / Ben 403b | Data | Required Minimum Distribution | RMD Only",
                           "Retirement Investments / Ben 403b | Data | Payout Method | Use Funds as Needed",
                           "Retirement Investments / Ben 403b | Data | Retirement Rate of Return* | 5%"})));
    // A contribution set as a share of pay is worded as a percentage, in contrast to the $500 per
    // paycheck above.
    EXPECT_EQ(
        Shown(Find(lines, u"Retirement Investments / Ann IRA | Note"_s)),
        Shown(QStringList("Retirement Investments / Ann IRA | Note | Contributions: Contributes 6% of gross pay.")));
    EXPECT_EQ(Shown(Find(lines, u"Retirement Investments / Brokerage | Note"_s)),
              Shown(QStringList("Retirement Investments / Brokerage | Note | Contributions: Contributes $300 per "
                                "paycheck.")));
    // An inherited account has no contribution lines.
    EXPECT_EQ(Shown(Find(lines, u"Retirement Investments / Inherited IRA | Tert | Contributions"_s)),
              Shown(QStringList()));
    EXPECT_EQ(
        Shown(Find(lines, u"Retirement Investments / Inherited IRA | Data | Distribution"_s)),
        Shown(QStringList({"Retirement Investments / Inherited IRA | Data | Distribution Start Method | Immediately",
                           "Retirement Investments / Inherited IRA | Data | Distribution Method | Divide by Years"})));
    EXPECT_EQ(Shown(Find(lines, u"Known Incomes / Ben Pension | Data | Reduction"_s)),
              Shown(QStringList("Known Incomes / Ben Pension | Data | Reduction | Income reduces by 50% percent after "
                                "first death.")));
    // The short prefix "End" gathers the method, the value and the date in one go. The value 5 is
    // read through the method above it, as a number of years.
    EXPECT_EQ(Shown(Find(lines, u"Known Incomes / Ann Consulting | Data | End"_s)),
              Shown(QStringList({"Known Incomes / Ann Consulting | Data | Ending Method | # of Years",
                                 "Known Incomes / Ann Consulting | Data | Ending Value* | 5",
                                 "Known Incomes / Ann Consulting | Data | Ending Date* | 4/30/2034"})));
    // With 0% growth the value at the event equals the current value, $250,000, although the event
    // lies years ahead. The full date 6/15/2035 is repeated further down as month and year.
    EXPECT_EQ(
        Shown(Find(lines, u"Lump Sums / Home Sale | Data | "_s)),
        Shown(QStringList({"Lump Sums / Home Sale | Data | Type of Event | Date",
                           "Lump Sums / Home Sale | Data | Date | 6/15/2035",
                           "Lump Sums / Home Sale | Data | If the Event Occurs Prior to Retirement, Move it to the "
                           "Start of Retirement | No",
                           "Lump Sums / Home Sale | Data | Current Value | $250,000",
                           "Lump Sums / Home Sale | Data | Annual Growth* | 0%",
                           "Lump Sums / Home Sale | Data | Event Date | June 2035",
                           "Lump Sums / Home Sale | Data | Value at Event | $250,000"})));
    // A death-triggered lump sum names no event value.
    EXPECT_EQ(Shown(Find(lines, u"Lump Sums / Life Insurance | Data | Type"_s)),
              Shown(QStringList("Lump Sums / Life Insurance | Data | Type of Event | Client Life Expectancy")));
}

// Takes the expected figures from the engine's accounts, so the test holds the report to the
// projection and does not fix the amounts themselves.
TEST_F(GapClientLines, ProjectedBalancesAreTheCasesBalancesAtRetirement)
{
    const TGAClientReportRecords lines = Lines();
    QStringList expected;
    TSavingsActs& savings = FHome.Calcs().SavingsActs();
    for (int i = 0; i < savings.Count(); ++i)
    {
        TSavingsAct& act = *savings.Items(i);
        // Every account gives two lines, its name and then its value, in the order of the engine's
        // account list; the report has to keep that order.
        expected << u"Projected Retirement Balances / Retirement Investments | Tert | "_s + act.Name();
        // The balance is rounded to whole dollars before it is formatted, halves going away from
        // zero: 1,234.50 would become 1,235.
        expected << u"Projected Retirement Balances / Retirement Investments | Data | Potential Retirement Value | "_s +
                        GapMoneyText(Currency(std::round(act.RetireBalance().ToDouble())));
    }
    EXPECT_EQ(Shown(Find(lines, u"Projected Retirement Balances"_s)), Shown(expected));
    // The Ann IRA grows from 310,000 over the years to retirement.
    EXPECT_GT(FHome.AnnIRA->RetireBalance(), Currency(310000));
}

// A client alone: no spouse, no plan, no accounts.
TEST(GapClientLinesAlone, AClientWithoutSpousePlanOrAccounts)
{
    // Declared first and so destroyed last, after the calculations and the lines built from them.
    TFixedClock clock(EncodeDate(2026, 6, 15));
    RegisterNeedModelClasses();
    // The calculations are given the address of this object, so it has to be declared before them
    // in order to outlive them.
    THouseholdPersonKind kind;
    TRetireCalcs calcs(false, &kind);
    TRetirePersonBase& p = *calcs.Client();
    // Born 10 January 1970, the client turns 67 on 10 January 2037, in the very month set as the
    // retirement month below.
    p.SetDOB(EncodeDate(1970, 1, 10));
    p.SetRetireAgeInt(67);
    p.SetRetireMonth(1);
    p.SetPayPerYear(12);
    p.SetPayrollIncome(Currency(4000));
    calcs.SetRetireInflation(3);
    // The method must be chosen before the active model is fetched, because the cast below expects
    // the dollar model.
    calcs.RetireValues().IncomeModels().SetIncomeMethod(ritnmDollar);
    auto* need = dynamic_cast<TRetireIncomeDollarModel*>(calcs.RetireValues().IncomeModels().ActiveModel());
    // A fatal check: the test ends here if the cast gave null, before the pointer is used.
    ASSERT_NE(need, nullptr);
    need->SetClientIncome(Currency(4000));
    // The projection runs after all inputs are set. In the household tests the base class makes
    // this call; here the test has to.
    calcs.RetireValues().MonthlyValues();

    TGAClientReportRecords lines;
    AddClientDataLines(lines, calcs, {});
    // Known incomes, lump sums and projected balances have no header when there is nothing to
    // list. Retirement Investments stays even without accounts, since the side fund is printed
    // under it.
    EXPECT_EQ(Shown(Headers(lines)),
              Shown(QStringList({"Client's Data", "Retirement Income", "Retirement Investments"})));
    // Just the presence of one age row is checked, not its values.
    EXPECT_EQ(Find(lines, u"Client's Data / Age and Date Calculations* | Two | Client 's Age"_s).size(), 1);
    // Nobody else's age or life expectancy.
    EXPECT_EQ(Shown(Find(lines, u"Client's Data / Age and Date Calculations* | Two | Spouse"_s)), Shown(QStringList()));
    // A single person gets one income line in place of the couple's three, and the note speaks of
    // one income. The $4,000 is the need set on the model above.
    EXPECT_EQ(
        Shown(Find(lines, u"Retirement Income / Monthly Income Needed*"_s)),
        Shown(QStringList({"Retirement Income / Monthly Income Needed* | Note | The income below is in today's dollars "
                           "with increases from the appropriate inflation values above.",
                           "Retirement Income / Monthly Income Needed* | Data | Income need | $4,000"})));
    // This sub-header contains a slash of its own and ends in a space, which gives the two spaces
    // before the bar.
    EXPECT_EQ(Shown(Find(lines, u"Retirement Investments / Side Fund / Additional Savings  | Data | Annual"_s)),
              Shown(QStringList("Retirement Investments / Side Fund / Additional Savings  | Data | Annual Increase "
                                "Client's with Raise | No")));
    // The plan section is not left out for a client without a plan; it shrinks to a single line
    // saying so.
    EXPECT_EQ(Shown(Find(lines, u"Client's Data / Retirement Plan Data"_s)),
              Shown(QStringList("Client's Data / Retirement Plan Data | Data | Retirement Plan | (None)")));
}

}   // namespace
