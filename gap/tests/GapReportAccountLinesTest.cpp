// The account lines of the gap report: payout, contribution and
// employment-history lines, on the engine's household accounts.
#include "gap/GapReportAccountLines.h"

#include "gap/tests/GapReportLinesTestSupport.h"

#include "core/NumberRoutines.h"
#include "engine/accounts/ContribConfig.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/needs/NeedsRegistration.h"
#include "engine/rules/EmploymentHistory.h"
#include "plans/FundTypes.h"
#include "plans/PensionPlanLookup.h"
#include "plans/PromptCustomDefine.h"
#include "plans/PromptCustomValues.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/DCRothAccount.h"
#include "plans/accounts/tests/DBAccountFixture.h"
#include "plans/accounts/tests/DCAccountFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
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

// A case of the program's persons whose client has the defined-benefit
// plan of the plans' tests (or their defined-contribution plan with Roth).
class GapDBPlanLines : public ::testing::Test
{
protected:
    GapDBPlanLines()
    {
        RegisterPlanFundTypes();
        RegisterNeedModelClasses();
        auto lookup = std::make_unique<TPensionPlanMapLookup>();
        lookup->Plans[7001] = DBAccountMakePlan(DBAccountPlanText(), 7001);
        lookup->Plans[7101] = DCAccountTestPlan(true);
        FPrevious = SetPensionPlanLookup(std::move(lookup));
        FCalcs = std::make_unique<TRetireCalcs>(false, &FKind);
        TRetirePersonBase& client = *FCalcs->Client();
        client.SetFirstName(u"Ann"_s);
        client.SetDOB(EncodeDate(1966, 5, 31));
        client.SetDOE(EncodeDate(2003, 6, 1));
        client.SetRetireAgeInt(62);
        client.SetRetireMonth(5);
        Client().SetPlanID(7001);
    }
    ~GapDBPlanLines() override
    {
        FCalcs.reset();
        SetPensionPlanLookup(std::move(FPrevious));
    }
    TRetirePerson& Client() const { return static_cast<TRetirePerson&>(*FCalcs->Client()); }
    QStringList PlanLines()
    {
        TGAClientReportRecords lines;
        AddRetirePlanInfo(lines, *FCalcs, Client());
        QStringList texts = Texts(lines);
        for (QString& t : texts)
            t = t.mid(t.indexOf(u" | "_s) + 3);
        return texts;
    }

    TFixedClock FClock{EncodeDate(2026, 6, 15)};
    std::unique_ptr<IPensionPlanLookup> FPrevious;
    TRetirePersonKind FKind;
    std::unique_ptr<TRetireCalcs> FCalcs;
};

TEST_F(GapDBPlanLines, TheOptionTheServiceAndNoHistoryNote)
{
    ASSERT_NE(Client().DBAct(), nullptr);
    const QStringList lines = PlanLines();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], u"Data | Retirement Plan | "_s + Client().DBAct()->GetName());
    EXPECT_EQ(lines[1], u"Data | Survivor Benefit Option | "_s + Client().DBAct()->ActiveOptionName());
    EXPECT_EQ(lines[2], "Data | Date Entered Plan | 6/1/2003");
    EXPECT_FALSE(lines.join(u'\n').contains(u"Employment History"_s));
    EXPECT_FALSE(lines.join(u'\n').contains(u"Spouse's DOB"_s));
}

TEST_F(GapDBPlanLines, AnEmploymentHistoryFollowsTheLineThatLosesItsBottomLine)
{
    Client().PlanHistory().AddTier(EncodeDate(2003, 6, 1), 0, 80);
    TGAClientReportRecords lines;
    AddRetirePlanInfo(lines, *FCalcs, Client());
    int note = -1;
    for (int i = 0; i < lines.Count(); ++i)
        if (lines.Items(i)->RecordType() == gartNotation && lines.Items(i)->Notation() == "Employment History")
            note = i;
    ASSERT_GT(note, 0);
    EXPECT_EQ(lines.Items(note - 1)->Prompt(), "Date Entered Plan");
    EXPECT_FALSE(lines.Items(note - 1)->DrawBottomLine());
    EXPECT_TRUE(lines.Items(note + 2)->DrawBottomLine());
}

TEST_F(GapDBPlanLines, SpouseBirthDateOnlyWithoutASpouseInTheCase)
{
    const struct
    {
        bool HasSpouse;
        bool SpouseDOBGiven;
        bool Shown;
    } cases[] = {{false, true, true}, {false, false, false}, {true, true, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.HasSpouse << c.SpouseDOBGiven);
        FCalcs->SetHasSpouse(c.HasSpouse);
        if (c.SpouseDOBGiven)
            Client().SetSpousesDOB(EncodeDate(1968, 2, 29));
        else
            Client().InvalidateSpouseDOB();
        const QStringList lines = PlanLines();
        EXPECT_EQ(lines.contains(u"Data | Spouse's DOB | 2/29/1968"_s), c.Shown) << Shown(lines);
    }
}

TEST_F(GapDBPlanLines, DivorceReductionByMethod)
{
    TDBAccount& act = *Client().DBAct();
    const struct
    {
        TDBDivorceReduceMethod Method;
        const char* Text;
    } cases[] = {{dbdrmPercentOfTotal, "25% of the Benefit"},
                 {dbdrmMonthlyDollar, "$350 per Month"},
                 {dbdrmPercentForYOS, "25% of the Crediting for 0 Years of Service"}};
    act.SetDivorceReducePercent(25);
    act.SetDivorceReduceDollar(Currency(350));
    for (const auto& c : cases)
    {
        act.SetDivorceReduceMethod(c.Method);
        const QStringList lines = PlanLines();
        EXPECT_TRUE(lines.contains(u"Data | Divorce Reduction | "_s + QLatin1String(c.Text))) << Shown(lines);
    }
    act.SetDivorceReduceMethod(dbdrmNone);
    EXPECT_FALSE(PlanLines().join(u'\n').contains(u"Divorce Reduction"_s));
}

TEST_F(GapDBPlanLines, ADefinedContributionPlanWithItsRothAccount)
{
    Client().SetPlanID(7101);
    TDCAccount* dc = Client().DCAct();
    ASSERT_NE(dc, nullptr);
    dc->SetActBalance(Currency(85000));
    dc->SetAccumROR(6.5);
    dc->SetContribMethod(radmPercentOfPay);
    dc->SetElectivePercent(8);
    const QStringList lines = PlanLines();
    auto at = [&](const QString& aLine) { return lines.indexOf(aLine); };
    const int preTax = at(u"Tert | Pre-Tax Account"_s);
    const int roth = at(u"Tert | Roth Account"_s);
    ASSERT_GE(preTax, 1) << Shown(lines);
    ASSERT_GT(roth, preTax) << Shown(lines);
    EXPECT_EQ(lines[0], "Data | Retirement Plan | " + dc->GetName());
    EXPECT_EQ(lines[preTax + 1], "Data | Pre-Retire Rate of Return* | 6.5%");
    EXPECT_EQ(lines[preTax + 2], "Data | Current Balance | $85,000");
    EXPECT_GT(at(u"Note | Contributions: Contributes 8% of gross pay."_s), preTax) << Shown(lines);
    EXPECT_EQ(lines.count(u"Tert | Retirement Distributions"_s), 2);
    EXPECT_EQ(lines.mid(roth + 1, 2), QStringList({u"Data | Pre-Retire Rate of Return* | "_s +
                                                       FormatTrimmedPercent(dc->RothAct().AccumROR(), 4),
                                                   "Data | Current Balance | $0"}));
}

TEST(GapCustomPromptLines, GroupsNotationsAndValuesAsTheReportShowsThem)
{
    TCustomPromptDefMgr mgr;
    mgr.Groups.Add(1, u"Service"_s, u"Service Details"_s);
    mgr.Groups.Add(2, u"Internal"_s, u"Internal"_s)->Visible = false;
    struct TPrompt
    {
        int Group;
        TCustomEditorType Type;
        const char* Caption;
        const char* Value;
        bool Visible = true;
        bool InReports = true;
    };
    const TPrompt prompts[] = {
        {1, cetLabel, "Union Member", "Yes"},
        {1, cetLabel, "Left Out", "x", true, false},
        {1, cetLabel, "Not Shown", "x", false, true},
        {2, cetLabel, "Hidden Group", "x"},
        {9, cetLabel, "Sick Days", "12"},
        {9, cetNotation, "Important|Read the plan booklet.", ""},
        {9, cetPrintNotation, "Benefits are estimates.", ""},
    };
    TCustomPromptDatas values;
    for (const TPrompt& p : prompts)
    {
        TCustomPromptDef* def = mgr.PromptDefs.Add();
        def->GroupID = p.Group;
        def->PromptType = p.Type;
        def->Caption = QString::fromLatin1(p.Caption);
        def->Name = u"P%1"_s.arg(mgr.PromptDefs.Count());
        def->SetDefaultValue(QString::fromLatin1(p.Value));
        def->Visible = p.Visible;
        def->IncludeInReports = p.InReports;
        values.Add(def);
    }
    TGAClientReportRecords lines;
    AddCustomPromptLines(lines, gdgClient, u"Plan Questions"_s, values);
    QStringList texts = Texts(lines);
    for (QString& t : texts)
        t = t.mid(t.indexOf(u" | "_s) + 3);
    EXPECT_EQ(Shown(texts), Shown({"Tert | Plan Questions", "Tert | Service Details", "Data | Union Member | Yes",
                                   "Data | Sick Days | 12", "Note | Important", "Note | Read the plan booklet.",
                                   "Note | Benefits are estimates."}));
    ASSERT_EQ(lines.Count(), 7);
    EXPECT_TRUE(lines.Items(4)->NotationBold());
    EXPECT_FALSE(lines.Items(4)->DrawBottomLine());
    EXPECT_FALSE(lines.Items(5)->NotationBold());
    EXPECT_TRUE(lines.Items(5)->DrawBottomLine());
}

}   // namespace
