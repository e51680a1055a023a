// The account colours of the gap charts: the palette assignments that keep
// an account's colour across recalculations and balance the colours'
// use, and the positions of the other accounts in the per-kind method.
#include "gap/RetireActColors.h"

#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/RetireSideFund.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/needs/NeedsRegistration.h"
#include "plans/RetirePerson.h"

#include <gtest/gtest.h>

namespace {

struct TFakeAct
{
    char Name;
};

using TAssignments = TActColorAssignments<TFakeAct>;

const QList<TColor> FourColors = {0x10, 0x20, 0x30, 0x40};

// The colour each account wears, in aActs' order.
std::vector<TColor> Colors(TAssignments& aColors, const std::vector<const TFakeAct*>& aActs)
{
    std::vector<TColor> colors;
    for (const TFakeAct* act : aActs)
        colors.push_back(aColors.ActColor(act));
    return colors;
}

TEST(RetireActColors, AccountsShareThePaletteEvenly)
{
    const TFakeAct a{'A'}, b{'B'}, c{'C'}, d{'D'}, e{'E'}, f{'F'}, g{'G'};
    TAssignments colors;
    colors.InitActColors(FourColors, {&a, &b, &c, &d, &e, &f});
    EXPECT_EQ(Colors(colors, {&a, &b, &c, &d, &e, &f}), std::vector<TColor>({0x10, 0x20, 0x30, 0x40, 0x10, 0x20}));

    // B leaves the case and G comes: G takes the colour B left.
    colors.InitActColors(FourColors, {&a, &c, &d, &e, &f, &g});
    EXPECT_EQ(Colors(colors, {&a, &c, &d, &e, &f, &g}), std::vector<TColor>({0x10, 0x30, 0x40, 0x10, 0x20, 0x20}));
}

TEST(RetireActColors, TheSamePaletteKeepsTheColoursAndAnotherDropsThem)
{
    const TFakeAct a{'A'}, b{'B'}, c{'C'};
    TAssignments colors;
    colors.InitActColors(FourColors, {&c, &b, &a});
    const std::vector<TColor> before = Colors(colors, {&a, &b, &c});
    colors.InitActColors(FourColors, {&a, &b, &c});
    EXPECT_EQ(Colors(colors, {&a, &b, &c}), before);

    const QList<TColor> changed = {0x10, 0x20, 0x30, 0x41};
    colors.InitActColors(changed, {&a, &b, &c});
    EXPECT_EQ(Colors(colors, {&a, &b, &c}), std::vector<TColor>({0x10, 0x20, 0x30}));
    EXPECT_EQ(colors.IndexOfColor1(0x41), 3);
    EXPECT_EQ(colors.IndexOfColor1(0x40), -1);
}

TEST(RetireActColors, RemovingAccountsRebalancesTheColours)
{
    // Eight accounts on two colours, then the four of the first colour go:
    // the second colour gives up accounts until the two differ by at most one.
    std::vector<TFakeAct> acts(8, TFakeAct{'x'});
    std::vector<const TFakeAct*> all;
    for (const TFakeAct& act : acts)
        all.push_back(&act);
    TAssignments colors;
    colors.InitActColors({0x1, 0x2}, all);
    std::vector<const TFakeAct*> secondOnly;
    for (const TFakeAct* act : all)
        if (colors.ActColor(act) == 0x2)
            secondOnly.push_back(act);
    ASSERT_EQ(secondOnly.size(), 4u);
    colors.InitActColors({0x1, 0x2}, secondOnly);
    EXPECT_EQ(colors.Entry(0).Acts.size(), 2u);
    EXPECT_EQ(colors.Entry(1).Acts.size(), 2u);
}

TEST(RetireActColors, WithoutAPaletteEveryAccountIsBlack)
{
    const TFakeAct a{'A'};
    TAssignments colors;
    colors.InitActColors({}, {&a});
    EXPECT_EQ(colors.ActColor(&a), 0);
    EXPECT_EQ(colors.ColorByIndex(5), 0);
    colors.UpdatePalette(FourColors);
    EXPECT_EQ(colors.ColorByIndex(5), 0x20);
}

TEST(RetireActColors, OtherAccountsFollowSavingsThenKnownIncomeThenLumpSums)
{
    struct TCase
    {
        TRetireAccountType Type;
        int Own;
        int Position;
    };
    // Three savings accounts and two known-income accounts in the case.
    const TCase cases[] = {
        {ratSavings, 2, 2}, {ratKnownIncome, 0, 3}, {ratKnownIncome, 1, 4}, {ratCashInfusion, 0, 5},
        {ratPension, 0, -1}, {ratSideFund, 0, -1},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(OtherAccountColorPosition(c.Type, c.Own, 3, 2), c.Position) << c.Type;

    // With the Contrast theme's single-colour arrays a known-income account
    // after three savings accounts wears the fourth array colour.
    TGapChartConfig config(nullptr);
    config.SetColorMethod(racmPerAct);
    config.SetActColorTheme(pctContrast);
    EXPECT_EQ(config.AccountColorByIndex(OtherAccountColorPosition(ratKnownIncome, 0, 3, 0)), 0xADBCFF);
}

TEST(RetireActColors, TSPAccountsTakeTheirFundsColour)
{
    TGapChartConfig config(nullptr);
    config.SetColorMethod(racmPerAct);
    EXPECT_EQ(GetTSPActColor(config, tatLifeCycleFund, tspG, 2040), config.GetTSPLifeCycleColor(2040));
    EXPECT_EQ(GetTSPActColor(config, tatGFCSIFund, tspS, 2040), config.GetTSPFundColor(tspS));
    EXPECT_NE(config.GetTSPLifeCycleColor(2040), config.GetTSPFundColor(tspS));
}

TEST(RetireActColors, TheManagerFollowsOnlyTheColourArrayMethod)
{
    TGapChartConfig config(nullptr);
    config.SetColorMethod(racmPerAct);
    TRetireActColorMgr colors(&config);
    colors.InitActColors({});
    EXPECT_EQ(colors.Count(), 0);
    config.SetColorMethod(racmArray);
    colors.InitActColors({});
    EXPECT_EQ(colors.Count(), static_cast<int>(colors.Palette().size()));
    EXPECT_GT(colors.Count(), 0);
}

// The chart colours of a real case's accounts.
TEST(RetireActChartColor, EachMethodColoursTheCasesAccounts)
{
    RegisterNeedModelClasses();
    RegisterRetirePersonKind();
    TRetireCalcs calcs(false);
    calcs.SetHasSpouse(true);
    const TSavingsAct* first = calcs.SavingsActs().AddAccount({});
    const TSavingsAct* second = calcs.SavingsActs().AddAccount({});
    const TKnownIncomeAct* income = calcs.KnownIncomeActs().AddAccount({}, raoClient, 1, QStringLiteral("Rent"));
    TRetireSideFundAct sideFund(&calcs.ActMgr());

    TGapChartConfig config(nullptr);
    config.SetColorMethod(racmPerAct);
    config.SetActColorTheme(pctContrast);
    TRetireActColorMgr colors(&config);
    EXPECT_EQ(GetActChartColor(config, colors, calcs, *second), config.AccountColorByIndex(1));
    EXPECT_EQ(GetActChartColor(config, colors, calcs, *income), config.AccountColorByIndex(2));
    EXPECT_EQ(GetActChartColor(config, colors, calcs, sideFund), config.SideFund());

    config.SetColorMethod(racmArray);
    colors.InitActColors({first, second, income});
    const QList<TColor> palette = colors.Palette();
    EXPECT_EQ(GetActChartColor(config, colors, calcs, *first), palette[0]);
    EXPECT_EQ(GetActChartColor(config, colors, calcs, *income), palette[2]);
    EXPECT_EQ(GetActChartColor(config, colors, calcs, sideFund), config.SideFund());
}

}   // namespace
