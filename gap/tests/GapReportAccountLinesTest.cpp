// The account lines of the gap report: payout, contribution and
// employment-history lines, on the engine's household accounts.
#include "gap/GapReportAccountLines.h"

#include "gap/tests/GapReportLinesTestSupport.h"

#include "engine/accounts/ContribConfig.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/rules/EmploymentHistory.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace gapreportlines;

namespace {

TEST(GapAccountLines, PayoutLinesByMethod)
{
    struct TCase
    {
        const char* What;
        std::function<void(TPayoutLineSource&)> Setup;
        QStringList Expected;
    };
    const std::vector<TCase> cases = {
        {"as needed", [](TPayoutLineSource& s) { s.Rate = 4.25; }, {"Retirement Rate of Return* | 4.25%"}},
        {"annuity reduced at the first death",
         [](TPayoutLineSource& s) {
             s.Method = rpmAnnuitize;
             s.Rate = 5.5;
             s.ReduceKind = 1;
             s.ReducePercent = 50;
         },
         {"Annuity Rate* | $5.50 per thousdand per month", "Annuity Reduction | 50% at First Death"}},
        {"annuity stopping at the owner's death",
         [](TPayoutLineSource& s) {
             s.Method = rpmAnnuitize;
             s.Rate = 6;
             s.ReduceKind = 2;
             s.ReducePercent = 100;
         },
         {"Annuity Rate* | $6 per thousdand per month", "Annuity Reduction | Stops at Owner's Death"}},
        {"annuity without reduction",
         [](TPayoutLineSource& s) {
             s.Method = rpmAnnuitize;
             s.Rate = 6;
             s.ReduceKind = 1;
         },
         {"Annuity Rate* | $6 per thousdand per month"}},
        {"percent of account",
         [](TPayoutLineSource& s) {
             s.Method = rpmPercentOfAct;
             s.Rate = 4;
             s.PayoutPercent = 4.5;
         },
         {"Retirement Rate of Return* | 4%", "Payout Percent | 4.5%"}},
        {"market responsive",
         [](TPayoutLineSource& s) {
             s.Method = rpmMarketResponsive;
             s.Rate = 4;
             s.PayoutPercent = 5;
         },
         {"Retirement Rate of Return* | 4%", "Initial Payout Percent | 5%"}},
        {"flat dollars from an age",
         [](TPayoutLineSource& s) {
             s.Method = rpmDollarFlat;
             s.Rate = 4;
             s.MonthlyDollar = Currency(750.5);
             s.StartMethod = sdsmOwnersAge;
             s.StartValue = 70.5;
         },
         {"Retirement Rate of Return* | 4%", "Distribution Per Month | $750.50", "Start Distributions | Age 70.5"}},
        {"COLA dollars years after retirement",
         [](TPayoutLineSource& s) {
             s.Method = rpmDollarCOLA;
             s.Rate = 4;
             s.MonthlyDollar = Currency(600);
             s.StartMethod = sdsmYearsAfterRetirement;
             s.StartValue = 2;
         },
         {"Retirement Rate of Return* | 4%", "Initial Distribution Per Month | $600",
          "Start Distributions | 2years after retire"}},
        {"from a date",
         [](TPayoutLineSource& s) {
             s.Rate = 4;
             s.StartMethod = sdsmDate;
             s.StartDate = EncodeDate(2031, 7, 1);
         },
         {"Retirement Rate of Return* | 4%", "Start Distributions | July 2031"}},
        {"at 59 1/2",
         [](TPayoutLineSource& s) {
             s.Rate = 4;
             s.StartMethod = sdsm59Half;
         },
         {"Retirement Rate of Return* | 4%", u"Start Distributions | Age 59\u00BD"_s}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.What);
        TPayoutLineSource s;
        c.Setup(s);
        TGAClientReportRecords lines;
        AddPayoutLines(lines, gdgGeneral, s);
        QStringList got;
        for (int i = 0; i < lines.Count(); ++i)
            got << lines.Items(i)->Prompt() + u" | "_s + lines.Items(i)->Data();
        EXPECT_EQ(Shown(got), Shown(c.Expected));
    }
}

class GapContributionLines : public GapHouseholdLines
{
protected:
    // A dated change: the contribution is then listed, not described.
    static TContribChangeEvent* AddDatedChange(TSavingsAct& aAccount, TDateTime aDate)
    {
        aAccount.CustomContribChanges().SetChangeEventType(ccetDate);
        TContribChangeEvent* change = aAccount.CustomContribChanges().Events().Add();
        change->SetDate(aDate);
        return change;
    }
    QStringList LinesOf(TSavingsAct& aAccount, double aRaises = 0)
    {
        TGAClientReportRecords lines;
        AddSavingsContributionLines(lines, aAccount, aRaises);
        QStringList texts = Texts(lines);
        for (QString& t : texts)
            t = t.mid(t.indexOf(u" | "_s) + 3);
        return texts;
    }
};

TEST_F(GapContributionLines, WithoutScheduledChangesTheSentenceDescribesTheContribution)
{
    TSavingsAct& act = *FHome.Ben403b;
    TGAClientReportRecords lines;
    AddSavingsContributionLines(lines, act, 0);
    ASSERT_EQ(lines.Count(), 3);
    EXPECT_EQ(LineText(*lines.Items(2)).mid(LineText(*lines.Items(2)).indexOf(u" | "_s) + 3),
              "Note | Contributions: Contributes $500 per paycheck.");
    EXPECT_EQ(lines.Items(2)->GDG(), gdgClient);
    // One change counted in years is part of the sentence.
    act.DepositInc().SetMethod(sadimCustomize);
    act.CustomContribChanges().SetChangeEventType(ccetYears);
    TContribChangeEvent* change = act.CustomContribChanges().Events().Add();
    change->SetYears(2);
    change->SetContribMethod(radmDollar);
    change->SetDollarContrib(Currency(700));
    TGAClientReportRecords withChange;
    AddSavingsContributionLines(withChange, act, 0);
    ASSERT_EQ(withChange.Count(), 3);
    EXPECT_EQ(withChange.Items(2)->Notation(),
              "Contributions: Contributes $500 per paycheck, and in 2 years increase the contributions to $700 per "
              "paycheck.");
}

TEST_F(GapContributionLines, OngoingContributionOfASavingsAccount)
{
    TSavingsAct& act = *FHome.Ben403b;
    AddDatedChange(act, EncodeDate(2027, 1, 1))->SetDollarContrib(Currency(600));
    const struct
    {
        TRetireActDepMethod Method;
        int PerYear;
        const char* Ongoing;
    } cases[] = {{radmDollar, 12, "$500, Monthly"},
                 {radmDollar, 26, "$500, Bi-Weekly"},
                 {radmDollar, 6, "$500, 6 times per year"},
                 {radmDollar, 0, "None"},
                 {radmPercentOfPay, 12, "4.5 percent of pay"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Ongoing);
        act.SetDepType(c.Method);
        act.SetDepPerYear(c.PerYear);
        act.SetDepDollar(Currency(500));
        act.SetDepPercent(4.5);
        const QStringList lines = LinesOf(act);
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines[0], "Tert | Contributions");
        EXPECT_EQ(lines[2], u"Data | Ongoing Contributions | "_s + QLatin1String(c.Ongoing));
    }
}

TEST_F(GapContributionLines, YearlyIncreasesAndTheirLimit)
{
    TSavingsAct& act = *FHome.Ben403b;
    act.SetDepType(radmDollar);
    act.SetDepPerYear(12);
    act.SetDepDollar(Currency(500));
    AddDatedChange(act, EncodeDate(2027, 1, 1))->SetDollarContrib(Currency(600));
    TCashContribDepositInc& inc = act.DepositInc();
    inc.SetMethod(sadimIncContribValue);
    inc.SetIncDollar(Currency(25));
    inc.SetIncYears(3);
    EXPECT_EQ(Shown(LinesOf(act).mid(3)),
              Shown(QStringList({"Data | Annual Dollar Increase for Each Deposit: | $25",
                                 "Data | Number of years to increase contributions: | 3"})));
    inc.SetIncLimitMethod(saditMaxIncrease);
    inc.SetMaxIncValue(1000);
    EXPECT_EQ(Shown(LinesOf(act).mid(3)), Shown(QStringList({"Data | Annual Dollar Increase for Each Deposit: | $25",
                                                             "Data | Maximum contribution increase: | $1,000"})));
    act.SetDepType(radmPercentOfPay);
    act.SetDepPercent(5);
    inc.SetMethod(sadimIncContribPercent);
    inc.SetIncPercentage(10);
    inc.SetMaxIncValue(8);
    EXPECT_EQ(Shown(LinesOf(act).mid(3)), Shown(QStringList({"Data | Annual Increase in Deposit | 10%",
                                                             "Data | Maximum contribution increase: | 8%"})));
}

TEST_F(GapContributionLines, ScheduledChangesAreListedAndTheLastOneDecidesTheIncrease)
{
    TSavingsAct& act = *FHome.Ben403b;
    act.SetDepType(radmDollar);
    act.SetDepDollar(Currency(500));
    act.DepositInc().SetMethod(sadimCustomize);
    act.CustomContribChanges().SetChangeEventType(ccetDate);
    TContribChangeEvent* first = act.CustomContribChanges().Events().Add();
    first->SetDate(EncodeDate(2027, 1, 1));
    first->SetContribMethod(radmPercentOfPay);
    first->SetPercentContrib(5);
    TContribChangeEvent* second = act.CustomContribChanges().Events().Add();
    second->SetDate(EncodeDate(2028, 1, 1));
    second->SetContribMethod(radmDollar);
    second->SetDollarContrib(Currency(800));
    second->IncInfo().SetMethod(sadimIncContribValue);
    second->IncInfo().SetIncDollar(Currency(40));
    second->IncInfo().SetIncYears(2);
    EXPECT_EQ(
        Shown(LinesOf(act).mid(2)),
        Shown(QStringList({"Data | Ongoing Contributions | $500, Monthly", "Tert | Future Changes in Contrib.",
                           "3col | Date | Contrib. Method | Contrib Value", "3col | 1/1/2027 | Percent of Pay | 5%",
                           "3col | 1/1/2028 | Dollars per Deposit | $800",
                           "Data | Annual Dollar Increase for Each Deposit: | $40",
                           "Data | Number of years to increase contributions: | 2"})));
}

TEST_F(GapHouseholdLines, EmploymentHistoryUnderItsNote)
{
    TRetirePersonBase& ann = FHome.Ann();
    TGAClientReportRecords none;
    AddEmploymentHistoryLines(none, gdgClient, ann);
    EXPECT_EQ(none.Count(), 0);

    ann.SetDOE(EncodeDate(2000, 1, 1));
    ann.PlanHistory().AddTier(EncodeDate(2000, 1, 1), EncodeDate(2009, 12, 31), 100);
    ann.PlanHistory().AddTier(EncodeDate(2010, 1, 1), 0, 50);
    TGAClientReportRecords lines;
    AddEmploymentHistoryLines(lines, gdgClient, ann);
    QStringList texts = Texts(lines);
    for (QString& t : texts)
        t = t.mid(t.indexOf(u" | "_s) + 3);
    EXPECT_EQ(
        Shown(texts),
        Shown(QStringList({"Note | Employment History", "4col | Start Date | End Date | % Employed | Yrs. of Svc.",
                           "4col | 1/1/2000 | 12/31/2009 | 100% | 10", "4col | 1/1/2010 | 3/31/2029 | 50% | 9.63"})));
    ASSERT_EQ(lines.Count(), 4);
    EXPECT_TRUE(lines.Items(0)->NotationBold());
    EXPECT_FALSE(lines.Items(0)->DrawBottomLine());
    EXPECT_FALSE(lines.Items(2)->DrawBottomLine());
    EXPECT_TRUE(lines.Items(3)->DrawBottomLine());
}

}   // namespace
