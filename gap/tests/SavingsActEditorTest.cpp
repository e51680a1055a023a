// The savings account editor's rules: the prompts an account and the
// settings call for, the SECURE Act ten-year window and its custom rows,
// the payout-rate limits and the start proposed for a start method.
#include "gap/SavingsActEditor.h"

#include "core/SetupPensionClass.h"

#include <gtest/gtest.h>
#include <functional>

using namespace Qt::Literals::StringLiterals;

// Each row checks the count of years and the rule separately. The expected counts equal the year
// inherited plus 9 less the current year, and never drop below 0: 2020 seen from 2024 gives 5,
// while 2016 seen from 2026 would give -1 and so expects 0.
TEST(SavingsEditorRules, TheTenYearRuleAppliesToAccountsInheritedAfter2019WithYearsLeft)
{
    const struct
    {
        int RMDMethod;
        int YearInherited;
        int CurrentYear;
        int YearsLeft;
        bool Applies;
    } cases[] = {
        {SavingsRMDInherited, 2019, 2024, 4, false},   // before the SECURE Act
        {SavingsRMDInherited, 2020, 2024, 5, true},
        {SavingsRMDInherited, 2024, 2024, 9, true},
        {SavingsRMDInherited, 2015, 2026, 0, false},
        {SavingsRMDInherited, 2016, 2026, 0, false},   // the window has run out
        {SavingsRMDOnly, 2022, 2024, 7, false},        // not inherited
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.YearInherited);
        // The count depends on the two years alone, so rows where the rule does not apply can
        // still have years left: 4 for 2019 and 7 for the account that is not inherited.
        EXPECT_EQ(SecureActYearsLeft(c.YearInherited, c.CurrentYear), c.YearsLeft);
        EXPECT_EQ(SecureActRuleApplies(c.RMDMethod, c.YearInherited, c.CurrentYear), c.Applies);
    }
}

// The filled percentages are kept, and the empty rows split what remains of 100 evenly, in tenths,
// with the last row taking the rounding difference: 33.3, 33.3 and 33.4. With 40 given in the
// first of four rows, the other three get 60 / 3 = 20 each.
TEST(SavingsEditorRules, CustomRowsNumberTheYearsAndShareWhatTheFilledOnesLeave)
{
    using TPercents = std::vector<std::optional<double>>;
    const struct
    {
        const char* Name;
        int YearsLeft;
        TRetireActRMDSecureActDistStartMethod Start;
        // Rows past the end of this list count as empty. Entries past the years left are dropped
        // without scaling up the others, so 10, 20, 30 over two years stays 10 and 20, a total of
        // 30.
        TPercents Given;
        // An immediate start gives calendar years, beginning the year after the current one. The
        // other starts expect ordinals from 1.
        std::vector<int> Years;
        std::vector<double> Percents;
    } cases[] = {
        {"immediately in 2024", 3, rsasImmediate, {}, {2025, 2026, 2027}, {33.3, 33.3, 33.4}},
        {"from retirement", 3, rsasRetire, {}, {1, 2, 3}, {33.3, 33.3, 33.4}},
        {"a year after retirement", 2, rsasYearAfterRetire, {}, {1, 2}, {50, 50}},
        {"three empty and one of 40", 4, rsasRetire, {40.0}, {1, 2, 3, 4}, {40, 20, 20, 20}},
        {"filled past 100", 3, rsasRetire, {70.0, 50.0}, {1, 2, 3}, {70, 50, 0}},
        {"more rows kept than years", 2, rsasRetire, {10.0, 20.0, 30.0}, {1, 2}, {10, 20}},
        {"no years left", 0, rsasRetire, {10.0}, {}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const std::vector<TSecureActRow> rows = SecureActCustomRows(c.YearsLeft, c.Start, 2024, c.Given);
        // This has to stop the case on a mismatch, because the loop below uses the same index for
        // the rows and both expected lists.
        ASSERT_EQ(rows.size(), c.Years.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
        {
            EXPECT_EQ(rows[i].Year, c.Years[i]);
            // Every returned row must hold a number, even when nothing is left to share: 70 and 50
            // already pass 100, so the third row expects 0, not a negative value or an empty one.
            // The check also guards the dereference that follows.
            ASSERT_TRUE(rows[i].Percent.has_value());
            // The tolerance only absorbs floating-point noise. An unrounded third, 33.333...,
            // would fail against 33.3.
            EXPECT_NEAR(*rows[i].Percent, c.Percents[i], 1e-9);
        }
    }
}

// Each case changes a default input through Set and inspects the resulting layout through Check. A
// check names just the prompts its case is about, so a new layout field is not covered until some
// case mentions it.
TEST(SavingsEditorRules, ThePromptsFollowTheAccountAndTheSettings)
{
    struct TCase
    {
        const char* Name;
        std::function<void(TSavingsEditorInput&)> Set;
        std::function<void(const TSavingsEditorLayout&)> Check;
    };
    const TCase cases[] = {
        {"no account", [](TSavingsEditorInput& in) { in.HasAccount = false; },
         [](const TSavingsEditorLayout& l) {
             EXPECT_TRUE(l.NoAccount);
             EXPECT_FALSE(l.NameRow);
         }},
        {"basic mode hides Active", [](TSavingsEditorInput&) {},
         [](const TSavingsEditorLayout& l) {
             // Set is empty here, so these expectations also pin the input's defaults: an account
             // that exists, basic mode, no spouse, and a rate of return entered on the account
             // itself.
             EXPECT_FALSE(l.ActiveBox);
             EXPECT_TRUE(l.GroupsEnabled);
             EXPECT_TRUE(l.Contributions);
             EXPECT_FALSE(l.OwnerRow);
             EXPECT_TRUE(l.RateEditor);
             EXPECT_EQ(l.RateCaption, u"Pre-Retirement Rate of Return"_s);
             EXPECT_TRUE(l.DistStartGroup);
         }},
        {"advanced with Active cleared", [](TSavingsEditorInput& in) { in.Advanced = true; in.Active = false; },
         [](const TSavingsEditorLayout& l) {
             EXPECT_TRUE(l.ActiveBox);
             EXPECT_FALSE(l.GroupsEnabled);
         }},
        {"a spouse shows the owner", [](TSavingsEditorInput& in) { in.HasSpouse = true; },
         [](const TSavingsEditorLayout& l) { EXPECT_TRUE(l.OwnerRow); }},
        {"inherited in 2019", [](TSavingsEditorInput& in) { in.RMDMethod = SavingsRMDInherited; in.YearInherited = 2019;
                                                          in.CurrentYear = 2024; },
         [](const TSavingsEditorLayout& l) {
             EXPECT_TRUE(l.YearInherited);
             EXPECT_FALSE(l.Contributions);
             // 2019 falls just outside the ten-year rule, so the account keeps its ordinary
             // distribution start and balance note. The 2020 case below flips all three of these
             // prompts.
             EXPECT_FALSE(l.SecureAct);
             EXPECT_TRUE(l.InheritedBalanceNote);
             EXPECT_TRUE(l.DistStartGroup);
         }},
        {"inherited in 2020", [](TSavingsEditorInput& in) { in.RMDMethod = SavingsRMDInherited; in.YearInherited = 2020;
                                                          in.CurrentYear = 2024; },
         [](const TSavingsEditorLayout& l) {
             EXPECT_TRUE(l.SecureAct);
             EXPECT_TRUE(l.SecureActNotes);
             EXPECT_FALSE(l.InheritedBalanceNote);
             // Under the ten-year rule the SECURE Act prompts take the place of the ordinary
             // distribution start.
             EXPECT_FALSE(l.DistStartGroup);
         }},
        {"an annuity with a spouse", [](TSavingsEditorInput& in) { in.PayoutMethod = rpmAnnuitize; in.HasSpouse = true;
                                                                 in.AnnuityReduceMethod = 2; },
         [](const TSavingsEditorLayout& l) {
             EXPECT_TRUE(l.PayoutRateIsAnnuity);
             EXPECT_EQ(l.PayoutRateCaption, u"Annuity Rate"_s);
             // This is the same ceiling that LimitPayoutROR applies to rpmAnnuitize in the limits
             // test below. Change the two together.
             EXPECT_DOUBLE_EQ(l.PayoutRateMax, 50);
             EXPECT_TRUE(l.ReductionMethod);
             EXPECT_TRUE(l.ReductionValue);
             EXPECT_EQ(l.ReductionCaption, u"Reduction on Owner's Death"_s);
         }},
        {"percent of account", [](TSavingsEditorInput& in) { in.PayoutMethod = rpmPercentOfAct; },
         [](const TSavingsEditorLayout& l) {
             EXPECT_TRUE(l.PayoutPercent);
             EXPECT_EQ(l.PayoutPercentCaption, u"Payout Percent"_s);
             EXPECT_FALSE(l.PayoutDollar);
             EXPECT_FALSE(l.ReductionMethod);
         }},
        {"dollars with inflation", [](TSavingsEditorInput& in) { in.PayoutMethod = rpmDollarCOLA; },
         [](const TSavingsEditorLayout& l) { EXPECT_TRUE(l.PayoutDollar); }},
        {"the settings' defaults", [](TSavingsEditorInput& in) {
             in.UseDefaultAccumROR = true;
             in.DefaultAccumROR = 6.25;
             in.UseDefaultPayoutMethod = true;
             in.DefaultPayoutMethod = rpmPercentOfAct;
             in.UseDefaultPayoutROR = true; },
         [](const TSavingsEditorLayout& l) {
             EXPECT_FALSE(l.RateEditor);
             EXPECT_TRUE(l.RateDefaultLabel);
             // The default rate is shown as text with its decimals kept, in place of the editor.
             EXPECT_EQ(l.RateDefaultText, u"6.25%"_s);
             EXPECT_FALSE(l.PayoutMethodCombo);
             EXPECT_TRUE(l.PayoutMethodLabel);
             EXPECT_FALSE(l.PayoutRate);
             EXPECT_TRUE(l.PayoutRateLabel);
             // The percentage stays hidden even though the default method is rpmPercentOfAct,
             // unlike the case where the account itself chooses that method.
             EXPECT_FALSE(l.PayoutPercent);
         }},
        {"a cash balance limit type", [](TSavingsEditorInput& in) { in.LimitFundType = dcftCashBalanceER; },
         [](const TSavingsEditorLayout& l) { EXPECT_EQ(l.RateCaption, u"Interest Crediting Rate"_s); }},
        {"plan and savings analysis", [](TSavingsEditorInput& in) { in.InputMode = gimPlanAndSavingsAnalysis;
                                                                  in.PayoutMethod = rpmPercentOfAct; },
         [](const TSavingsEditorLayout& l) {
             EXPECT_FALSE(l.RateEditor);
             EXPECT_FALSE(l.PayoutMethodCombo);
             EXPECT_FALSE(l.PayoutRate);
             // The input asks for rpmPercentOfAct, which shows this prompt in the case above, so
             // the false result comes from the input mode overriding the account's method.
             EXPECT_FALSE(l.PayoutPercent);
         }},
        {"a start age", [](TSavingsEditorInput& in) { in.DistStartMethod = sdsmOwnersAge; },
         [](const TSavingsEditorLayout& l) {
             EXPECT_TRUE(l.DistStartValue);
             EXPECT_FALSE(l.DistStartDate);
             EXPECT_DOUBLE_EQ(l.DistStartMin, 40);
             EXPECT_DOUBLE_EQ(l.DistStartMax, 120);
             EXPECT_EQ(l.DistStartCaption, u"Owner's Age"_s);
         }},
        {"a start date", [](TSavingsEditorInput& in) { in.DistStartMethod = sdsmDate; },
         [](const TSavingsEditorLayout& l) {
             EXPECT_TRUE(l.DistStartDate);
             EXPECT_FALSE(l.DistStartValue);
         }},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // A fresh input for each case keeps one case's settings from leaking into the next.
        TSavingsEditorInput in;
        c.Set(in);
        c.Check(SavingsEditorLayout(in));
    }
}

// The limit depends on the method: 30 is cut to 12 for rpmInterest but kept for rpmAnnuitize,
// whose ceiling is 50. A rate below its limit comes back unchanged.
TEST(SavingsEditorRules, PayoutRatesAreHeldToTheMethodsLimit)
{
    EXPECT_DOUBLE_EQ(LimitPayoutROR(rpmInterest, 30), 12);
    EXPECT_DOUBLE_EQ(LimitPayoutROR(rpmAnnuitize, 30), 30);
    EXPECT_DOUBLE_EQ(LimitPayoutROR(rpmAnnuitize, 70), 50);
    EXPECT_DOUBLE_EQ(LimitPayoutROR(rpmAsNeeded, 5.5), 5.5);
}

// The proposal is five years after retirement, expressed in the unit of the start method: a date,
// an age or a number of years.
TEST(SavingsEditorRules, AStartMethodProposesAStart)
{
    // Retiring on 1 July 2030: the last day of June 2035.
    EXPECT_EQ(ProposedDistStart(sdsmDate, EncodeDate(2030, 7, 1), 65).value(), EncodeDate(2035, 6, 30));
    // The age at retirement keeps its fraction: 65.5 + 5 = 70.5.
    EXPECT_DOUBLE_EQ(ProposedDistStart(sdsmOwnersAge, EncodeDate(2030, 7, 1), 65.5).value(), 70.5);
    EXPECT_DOUBLE_EQ(ProposedDistStart(sdsmYearsAfterRetirement, EncodeDate(2030, 7, 1), 65).value(), 5);
    // Starting at retirement needs no further value, so the result is empty. Callers must test for
    // that before reading it.
    EXPECT_FALSE(ProposedDistStart(sdsmAtRetirement, EncodeDate(2030, 7, 1), 65).has_value());
}

TEST(SavingsEditorRules, ThePayoutListNeverOffersTheTSPAnnuity)
{
    TPensionConfig config(nullptr);
    const auto items = SavingsPayoutMethodItems(config);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(items.empty());
    for (const auto& [text, value] : items)
    {
        EXPECT_NE(value, int(rpmTSPAnnuity)) << text.toStdString();
        EXPECT_NE(value, int(rpmMarketResponsive)) << text.toStdString();
    }
    // A first argument of 0 gives N/A whatever the amount is. Otherwise the amount is shown in
    // whole dollars, so 1234567.4 loses its cents.
    EXPECT_EQ(RetireValueText(0, 1000), u"N/A"_s);
    EXPECT_EQ(RetireValueText(65, 1234567.4), u"$1,234,567"_s);
}
