// The balances of the accounts at the first retirement: which accounts get
// a point, the total, the title and subtitle for one person, a couple
// retiring together and a couple retiring apart, when the page is offered,
// and the report's pipeline, also for a household with nothing to show.
#include "AccumTestSupport.h"
#include "../../engine/driver/tests/HouseholdFixture.h"

#include "core/types/SysUtils.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/driver/RetireSavingValues.h"
#include "gap/AccountRetireValues.h"
#include "platform/report/ReportPipeline.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace accountretire {

TEST(AccountRetireValues, TheHouseholdsDistributingAccountsWithABalanceAndTheirTotal)
{
    THouseholdFixture home;
    const TAccountRetireValues values =
        BuildAccountRetireValues(home.Calcs(), [](TRetireAccount& aAct) { return aAct.GetActID() + 1; });
    const TDateTime first = home.Calcs().FirstRetiredDate();
    // The accounts the chart must show, worked out from the accounts.
    TRetireAccounts acts(nullptr);
    home.Values().GetAccounts(acts);
    std::vector<TRetireAccount*> expected;
    Currency total;
    for (int i = 0; i < acts.Count(); ++i)
        if (acts.Items(i)->GetActHasDist() && acts.Items(i)->GetBalanceForDate(false, first) > Currency())
        {
            expected.push_back(acts.Items(i));
            total += acts.Items(i)->GetBalanceForDate(false, first);
        }
    ASSERT_GE(expected.size(), 3U);
    EXPECT_LT(static_cast<int>(expected.size()), acts.Count()) << "incomes without a balance get no point";
    ASSERT_EQ(values.Points.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        const TAccountRetireValue& p = values.Points[i];
        SCOPED_TRACE(p.Name.toStdString());
        EXPECT_EQ(p.Act, expected[i]);
        EXPECT_EQ(p.Color, expected[i]->GetActID() + 1);
        EXPECT_DOUBLE_EQ(p.Value, std::round(p.Balance.ToDouble()));
        // A couple: the owner is named.
        EXPECT_EQ(p.Name, expected[i]->GetActShortName(1));
        EXPECT_EQ(p.Label, p.Name + QChar(13) + FormatCurrencyText(p.Balance.ToDouble(), 0));
    }
    EXPECT_EQ(values.Total, total);
    // Ann retires in March 2029, Ben in September.
    EXPECT_EQ(values.Title, u"Projected Account Balances at First Retirement in March, 2029"_s);
    EXPECT_EQ(values.SubTitle,
              u"Projected Total Balances at First Retirement: "_s + FormatCurrencyText(total.ToDouble(), 0));
    EXPECT_TRUE(values.EmptyReason().isEmpty());
    EXPECT_TRUE(AccountRetireValuesShowPage(&home.Calcs()));
}

TEST(AccountRetireValues, TheTitleAndSubtitleFollowTheHousehold)
{
    struct Case
    {
        const char* Name;
        bool Couple;
        int SpouseRetireAge;
        bool FirstInTitle;
        bool FirstInSubTitle;
    };
    for (const Case& c : {Case{"single", false, 0, false, false}, Case{"together", true, 67, false, true},
                          Case{"apart", true, 63, true, true}})
    {
        SCOPED_TRACE(c.Name);
        TAccumHousehold home;
        if (c.Couple)
            home.AddSpouse(c.SpouseRetireAge);
        home.AddSavings(u"Brokerage IRA"_s, Currency(25000), 6, 500);
        // No balance today and no deposits: nothing at retirement, no point.
        home.AddSavings(u"Empty Savings"_s, Currency(), 6, 0);
        // An inactive account pays nothing and is left out.
        home.AddSavings(u"Closed IRA"_s, Currency(9000), 6, 0).SetActActive(false);
        const TAccountRetireValues values = BuildAccountRetireValues(*home.Calcs, {});
        ASSERT_EQ(values.Points.size(), 1U);
        EXPECT_TRUE(values.Points[0].Name.startsWith(u"Brokerage IRA"_s));
        EXPECT_EQ(values.Total, values.Points[0].Balance);
        const QString month = DateTimeToQDate(home.Calcs->FirstRetiredDate()).toString(u"MMMM, yyyy"_s);
        EXPECT_EQ(values.Title, (c.FirstInTitle ? u"Projected Account Balances at First Retirement in "_s
                                                : u"Projected Account Balances at Retirement in "_s) +
                                    month);
        EXPECT_EQ(values.SubTitle, (c.FirstInSubTitle ? u"Projected Total Balances at First Retirement: "_s
                                                      : u"Projected Total Balances at Retirement: "_s) +
                                       FormatCurrencyText(values.Total.ToDouble(), 0));
    }
}

TEST(AccountRetireValues, AHouseholdWithNothingSaysWhyAndThePageIsNotOffered)
{
    TAccumHousehold home;
    EXPECT_FALSE(AccountRetireValuesShowPage(home.Calcs.get())) << "no savings account, no retirement balance";
    EXPECT_FALSE(AccountRetireValuesShowPage(nullptr));
    home.AddSavings(u"Empty Savings"_s, Currency(), 6, 0);
    EXPECT_TRUE(AccountRetireValuesShowPage(home.Calcs.get())) << "a savings account is enough";
    const TAccountRetireValues values = BuildAccountRetireValues(*home.Calcs, {});
    EXPECT_TRUE(values.Points.empty());
    EXPECT_EQ(values.Total, Currency());
    EXPECT_FALSE(values.EmptyReason().isEmpty());
    EXPECT_TRUE(values.SubTitle.endsWith(FormatCurrencyText(0, 0)));

    // The report still prints one record: the titles and the reason.
    TdmAccountRetireValues dm;
    dm.Prepare(values);
    TppJITPipeline& p = dm.plGapAccountValues();
    EXPECT_EQ(p.RecordCount(), 1);
    p.First();
    EXPECT_EQ(p.GetFieldValue(u"NoData"_s).toString(), values.EmptyReason());
    EXPECT_EQ(p.GetFieldValue(u"Name"_s).toString(), QString());
    EXPECT_EQ(p.GetFieldValue(u"Title"_s).toString(), values.Title);
}

TEST(AccountRetireValues, TheReportPipelineListsThePoints)
{
    THouseholdFixture home;
    const TAccountRetireValues values = BuildAccountRetireValues(home.Calcs(), {});
    TdmAccountRetireValues dm;
    dm.Prepare(values);
    TppJITPipeline& p = dm.plGapAccountValues();
    ASSERT_EQ(p.RecordCount(), static_cast<int>(values.Points.size()));
    p.First();
    for (const TAccountRetireValue& point : values.Points)
    {
        SCOPED_TRACE(point.Name.toStdString());
        EXPECT_EQ(p.GetFieldValue(u"Name"_s).toString(), point.Name);
        EXPECT_EQ(p.GetFieldValue(u"BalanceText"_s).toString(), FormatCurrencyText(point.Balance.ToDouble(), 0));
        EXPECT_EQ(p.GetFieldValue(u"NoData"_s).toString(), QString());
        EXPECT_EQ(p.GetFieldValue(u"SubTitle"_s).toString(), values.SubTitle);
        p.Next();
    }
    EXPECT_TRUE(p.Eof());
    // The summary still reads the total after the list's last record.
    EXPECT_EQ(dm.plGapAccountValuesSum().GetFieldValue(u"TotalText"_s).toString(),
              FormatCurrencyText(values.Total.ToDouble(), 0));
}

}   // namespace accountretire
