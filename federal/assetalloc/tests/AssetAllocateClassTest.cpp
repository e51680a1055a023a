// The asset-allocation model: scoring a questionnaire's answers, the score
// texts, choosing portfolios by range and by grid, the portfolio list's
// defaults and flat indexes, copying, and risk profiles by years to
// retirement.
#include "federal/assetalloc/AssetAllocateClass.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Questions 3, 4 and 5, each with two answers (IDs 10 * question + 1, + 2).
std::unique_ptr<TAAQuestions> ThreeQuestions()
{
    auto questions = std::make_unique<TAAQuestions>();
    for (int id : {3, 4, 5})
    {
        TAAQuestion* q = questions->Add(id, QString::number(id), QStringLiteral("Q%1").arg(id), id);
        q->Answers().Add(10 * id + 1, QStringLiteral("low"), 1.0 * id, 0.5, 1);
        q->Answers().Add(10 * id + 2, QStringLiteral("high"), 2.0 * id, 1.5, 2);
    }
    return questions;
}

TEST(AAQuestionsScore, EmptyAnswerListScoresZero)
{
    double s1 = -1, s2 = -1;
    ThreeQuestions()->GetScore({}, s1, s2);
    EXPECT_EQ(s1, 0.0);
    EXPECT_EQ(s2, 0.0);
}

TEST(AAQuestionsScore, BadLinesAreSkippedOrEndTheScoring)
{
    struct Case
    {
        const char* Name;
        QStringList Lines;
        double Score1, Score2;
    };
    const Case cases[] = {
        // Question 3 answer 32 counts; "x=41" is skipped; "4=abc" stops,
        // so question 5 is not counted.
        {"stops at a bad answer", {"3=32", "x=41", "4=abc", "5=52"}, 6.0, 1.5},
        // An unknown question is skipped even with a bad answer part.
        {"unknown question skipped", {"9=abc", "4=41", "5=52"}, 14.0, 2.0},
        {"line without =", {"3 32", "4=42"}, 8.0, 1.5},
        {"negative answer stops", {"3=31", "4=-1", "5=51"}, 3.0, 0.5},
        {"negative question skipped", {"-3=31", "5=51"}, 5.0, 0.5},
        {"unknown answer skipped", {"3=99", "5=52"}, 10.0, 1.5},
        {"answers summed", {"3=32", "4=42", "5=52"}, 24.0, 4.5},
    };
    const auto questions = ThreeQuestions();
    for (const Case& c : cases)
    {
        double s1 = 0, s2 = 0;
        questions->GetScore(c.Lines, s1, s2);
        EXPECT_DOUBLE_EQ(s1, c.Score1) << c.Name;
        EXPECT_DOUBLE_EQ(s2, c.Score2) << c.Name;
    }
}

TEST(AAQuestionsScore, MaxScoreNeverCountsNegativeAnswers)
{
    auto questions = ThreeQuestions();
    TAAQuestion* negative = questions->Add(7, QStringLiteral("7"), QStringLiteral("Q7"), 7);
    negative->Answers().Add(71, QStringLiteral("a"), -2.0, -1.0, 1);
    negative->Answers().Add(72, QStringLiteral("b"), -5.0, 3.0, 2);
    EXPECT_EQ(negative->Answers().MaxScore1(), 0.0);
    double m1 = 0, m2 = 0;
    questions->MaxScore(m1, m2);
    EXPECT_DOUBLE_EQ(m1, 6.0 + 8.0 + 10.0);
    EXPECT_DOUBLE_EQ(m2, 1.5 * 3 + 3.0);
    EXPECT_EQ(TAAAnswers().MaxScore2(), 0.0);
}

TEST(AAQuestionsScore, AddingSortsAtOnceAndAnswerIndexRunsOverAllQuestions)
{
    TAAQuestions questions;
    questions.Add(1, "a", "first", 1);
    questions.Add(9, "c", "last", 9);
    questions.Add(5, "b", "middle", 5);
    ASSERT_EQ(questions.Count(), 3);
    EXPECT_EQ(questions[1]->ID(), 5);

    const auto three = ThreeQuestions();
    EXPECT_EQ(three->TotalAnswerCount(), 6);
    TAAQuestion* q = nullptr;
    TAAAnswer* a = nullptr;
    three->GetAnswerByIdx(3, q, a);
    ASSERT_TRUE(q && a);
    EXPECT_EQ(q->ID(), 4);
    EXPECT_EQ(a->ID(), 42);
    for (int outside : {-1, 6})
    {
        three->GetAnswerByIdx(outside, q, a);
        EXPECT_EQ(q, nullptr) << outside;
        EXPECT_EQ(a, nullptr) << outside;
    }
}

// ---------------------------------------------------------------- texts

TEST(AAQuestionnaireText, FormattedScoreByMethodAndGrid)
{
    TAAQuestionnaire two(1, "Q", aapmtNormal, aasmNone, aasmTwoSeparateValues, "A", "B", true);
    EXPECT_EQ(two.FormattedScore(42, 7.5), QStringLiteral("A 42/B 7.5"));

    TAAQuestionnaire bare(2, "Q", aapmtNormal, aasmNone, aasmStandard, "", "B", true);
    EXPECT_EQ(bare.FormattedScore(42, 7.5), QStringLiteral("42"));
    EXPECT_EQ(bare.FormattedScore(12.34567, 0), QStringLiteral("12.3457"));

    TAAQuestionnaire grid(3, "Q", aapmtNormal, aasmNone, aasmTwoSeparateValues, "Tolerance", "Capacity", true);
    grid.Models().SetScoreModel(aapsmGrid);
    grid.Models().GridData().SetUseDescripInSecondScore(true);
    grid.Models().GridData().Score2List().Add(10)->SetDescrip("Low");
    grid.Models().GridData().Score2List().Add(20)->SetDescrip("High");
    EXPECT_EQ(grid.FormattedScore(12, 15), QStringLiteral("Tolerance 12, High"));
    EXPECT_EQ(grid.FormattedScore(12, 25), QStringLiteral("Tolerance 12, "));
}

TEST(AAQuestionnaireText, FormattedScoreRange)
{
    TAAPortfolios list(aapmtNormal, aasmNone, aasmStandard);
    TAAPortfolio* growth = list.Add(1, "Growth", "", 0, 12.5, 3, 9, 0, 0, 0, 1);
    EXPECT_EQ(growth->FormattedScoreRange("A", "B"), QStringLiteral("Growth [0 to 12.5]"));
    growth->SetScoringMethod(aasmTwoSeparateValues);
    EXPECT_EQ(growth->FormattedScoreRange("A", "B"), QStringLiteral("A 0 to 12.5, B 3 to 9 "));
    EXPECT_EQ(growth->FormattedScoreRange("", "B"), QStringLiteral("Growth [0 to 12.5, 3 to 9]"));
    growth->SetScoringMethod(aasmLowestOfTwo);
    EXPECT_EQ(growth->FormattedScoreRange("A", "B"), QStringLiteral("A 0 to 12.5 OR B 3 to 9 "));
}

TEST(AAQuestionnaireParts, FullyLoadedOnlyWithAllOrNoParts)
{
    TAAQuestionnaire q(1, "Q", aapmtNormal, aasmNone, aasmStandard, "", "", true);
    EXPECT_TRUE(q.FullyLoaded());
    q.SetPartsLoaded({aapQanA, aaProfiles});
    EXPECT_FALSE(q.FullyLoaded());
    q.SetPartsLoaded({aapQanA, aaProfiles, aapReportData, aapRiskProfile});
    EXPECT_TRUE(q.FullyLoaded());
}

// ---------------------------------------------------------------- ranges

// Portfolio 1: first range 0..20, second 0..10; portfolio 2: 21..40, 11..30.
void AddTwoPortfolios(TAAPortfolios& aList)
{
    aList.Add(1, "Low", "", 0, 20, 0, 10, 0, 0, 0, 1);
    aList.Add(2, "High", "", 21, 40, 11, 30, 0, 0, 0, 2);
}

TEST(AAPortfolioRanges, QuestionnaireAndPortfolioTests)
{
    struct Case
    {
        TAAScoringMethod Method;
        double Score1, Score2;
        QString QuestionnaireIDs;   // GetIDsInRange of the questionnaire
        QString PortfolioIDs;       // ScoreInRange of each portfolio
    };
    const Case cases[] = {
        {aasmStandard, 15, 35, "1", "1"},
        {aasmTwoSeparateValues, 15, 5, "1", "1"},
        {aasmTwoSeparateValues, 15, 25, "", ""},
        // The questionnaire tests the lower score against the first range
        // only; a portfolio tests it against the range that belongs to it.
        {aasmLowestOfTwo, 30, 20, "1", "2"},
        {aasmLowestOfTwo, 40, 25, "2", "2"},
        {aasmLowestOfTwo, 25, 25, "2", "2"},
        {aasmLowestOfTwo, 25, 5, "1", "1"},
    };
    for (const Case& c : cases)
    {
        TAAQuestionnaire q(1, "Q", aapmtNormal, aasmNone, c.Method, "", "", true);
        AddTwoPortfolios(q.Models());
        TIntegerList ids;
        q.GetIDsInRange(ids, c.Score1, c.Score2);
        EXPECT_EQ(ids.CommaText().remove(' '), c.QuestionnaireIDs) << c.Method << " " << c.Score1 << "/" << c.Score2;
        std::vector<TAAPortfolio*> inRange;
        q.Models().GetInRange(inRange, c.Score1, c.Score2);
        QStringList names;
        for (TAAPortfolio* p : inRange)
            names << QString::number(p->ID());
        EXPECT_EQ(names.join(','), c.PortfolioIDs) << c.Method << " " << c.Score1 << "/" << c.Score2;
    }
}

TEST(AAPortfolioRanges, UnknownScoringMethodRaises)
{
    TAAPortfolio portfolio;
    portfolio.SetScoringMethod(static_cast<TAAScoringMethod>(7));
    EXPECT_THROW(portfolio.ScoreInRange(1, 1), EAssetAllocError);
}

// ---------------------------------------------------------------- grid

TEST(AAScoreGrid, BucketsCloseAtTheirBound)
{
    const std::vector<double> bounds{10, 20, 30};
    const std::pair<double, int> cases[] = {{0, 0}, {10, 0}, {10.5, 1}, {20, 1}, {30, 2}, {31, -1}, {-1, -1}};
    for (const auto& [score, bucket] : cases)
        EXPECT_EQ(AAScoreBucket(bounds, score), bucket) << score;
    EXPECT_EQ(AAScoreBucket({}, 0), -1);
}

TEST(AAScoreGrid, PortfolioFromGridAndDescriptions)
{
    TPortfolioGridData grid;
    grid.Score1List().Add(std::vector<double>{10, 20});
    grid.Score2List().SetCommaText("5, 15");
    grid.Score2List()[0]->SetDescrip("Low");
    grid.UpdateScoreGrid();
    ASSERT_EQ(grid.ScoreTable().size(), 2u);
    ASSERT_EQ(grid.ScoreTable()[0].size(), 2u);
    EXPECT_EQ(grid.ScoreTable()[1][1], -1);
    grid.ScoreTable()[0] = {11, 12};
    grid.ScoreTable()[1] = {-1, 14};
    EXPECT_EQ(grid.GetPortfolioIDFromGrid(10, 5), 11);
    EXPECT_EQ(grid.GetPortfolioIDFromGrid(15, 15), 14);
    EXPECT_EQ(grid.GetPortfolioIDFromGrid(15, 2), -1);   // the cell holds -1
    EXPECT_EQ(grid.GetPortfolioIDFromGrid(25, 2), -1);   // no first bucket
    EXPECT_EQ(grid.GetPortfolioIDFromGrid(5, 16), -1);   // no second bucket
    EXPECT_EQ(grid.SecondScoreDescrip(3), QStringLiteral("Low"));
    EXPECT_EQ(grid.SecondScoreDescrip(99), QString());
    // A table smaller than its bound lists gives -1 outside it.
    grid.ScoreTable().resize(1);
    EXPECT_EQ(grid.GetPortfolioIDFromGrid(15, 15), -1);
}

TEST(AAScoreGrid, SecondScoreCommaText)
{
    TSecondScoreItems items;
    items.SetCommaText("\"2.5\",10, 17.25");
    EXPECT_EQ(items.CommaText(), QStringLiteral("2.5,10,17.25"));
    items[1]->SetDescrip("Middle");
    TSecondScoreItems copy;
    copy.Assign(items);
    EXPECT_EQ(copy[1]->Descrip(), QStringLiteral("Middle"));
    EXPECT_EQ(items.Count(), 3);
    EXPECT_EQ(TSecondScoreItems().CommaText(), QString());
    // A bad element raises; the ones before it stay.
    EXPECT_THROW(items.SetCommaText("1,x,3"), EConvertError);
    EXPECT_EQ(items.CommaText(), QStringLiteral("1"));
}

// ---------------------------------------------------------------- lists

TEST(AAPortfolioList, DefaultIDAndValidIDBySelectionLevel)
{
    TAAPortfolios empty(aapmtFamilyFunds, aasmFund, aasmStandard);
    EXPECT_EQ(empty.DefaultID(), -1);
    EXPECT_TRUE(empty.ValidPortfolioID(12345));

    TAAPortfolios byPortfolio(aapmtFamilyFunds, aasmPortfolio, aasmStandard);
    TAAPortfolio* first = byPortfolio.Add(7, "P7", "", 0, 1, 0, 0, 0, 0, 0, 1);
    first->Families().Add(70, "F70", {}, 0, 0, 1, aafftDefault);
    EXPECT_EQ(byPortfolio.DefaultID(), 7);
    EXPECT_TRUE(byPortfolio.ValidPortfolioID(7));
    EXPECT_FALSE(byPortfolio.ValidPortfolioID(70));

    TAAPortfolios byFamily(aapmtFamilyFunds, aasmFamilyFund, aasmStandard);
    TAAPortfolio* p = byFamily.Add(8, "P8", "", 0, 1, 0, 0, 0, 0, 0, 1);
    EXPECT_EQ(byFamily.DefaultID(), -1);   // the first portfolio has no family
    EXPECT_TRUE(byFamily.ValidPortfolioID(999));
    p->Families().Add(80, "F80", {}, 0, 0, 1, aafftNone);
    byFamily.Add(9, "P9", "", 0, 1, 0, 0, 0, 0, 0, 2)->Families().Add(90, "F90", {}, 0, 0, 1, aafftDefault);
    EXPECT_EQ(byFamily.DefaultID(), 80);
    EXPECT_TRUE(byFamily.ValidPortfolioID(90));
    EXPECT_FALSE(byFamily.ValidPortfolioID(8));
    EXPECT_EQ(byFamily.GetFamilyByID(90)->Name(), QStringLiteral("F90"));
    EXPECT_EQ(p->Families().DefaultFamily(), nullptr);
}

TEST(AAPortfolioList, FlatIndexesAndFundCounts)
{
    TAAPortfolios list(aapmtFamilyFunds, aasmFund, aasmStandard);
    TAAPortfolio* a = list.Add(1, "A", "", 0, 1, 0, 0, 0, 0, 0, 1);
    TAAPortfolio* b = list.Add(2, "B", "", 0, 1, 0, 0, 0, 0, 0, 2);
    TAAFamilyFund* fa = a->Families().Add(10, "FA", {}, 0, 0, 1, aafftNone);
    TAAFamilyFund* fb1 = b->Families().Add(20, "FB1", {}, 0, 0, 1, aafftNone);
    TAAFamilyFund* fb2 = b->Families().Add(21, "FB2", {}, 0, 0, 2, aafftNone);
    fa->Funds().Add(100, "f100", 50, {}, 0, 0);
    fa->Funds().Add(101, "f101", 50, {}, 0, 0);
    TAAFund* f210 = fb2->Funds().Add(210, "f210", 100, {}, 0, 0);
    b->Funds().Add(300, "direct", 100, {}, 0, 0);
    EXPECT_EQ(list.TotalFundCount(), 3);

    TAAPortfolio* p = nullptr;
    TAAFamilyFund* fam = nullptr;
    TAAFund* fund = nullptr;
    list.GetFamilyByIdx(2, p, fam);
    EXPECT_EQ(p, b);
    EXPECT_EQ(fam, fb2);
    list.GetFamilyFundByIdx(2, p, fam, fund);
    EXPECT_EQ(fund, f210);
    list.GetFamilyFundByIdx(3, p, fam, fund);
    EXPECT_TRUE(!p && !fam && !fund);
    EXPECT_EQ(list.GetFamilyIdx(fb1), 1);
    EXPECT_EQ(list.GetFundIdx(f210), 2);
    int portfolioIdx = 0;
    list.GetPortfolioFundByIdx(0, portfolioIdx, fund);
    EXPECT_EQ(portfolioIdx, 1);
    EXPECT_EQ(fund->ID(), 300);
    list.GetPortfolioFundByIdx(1, portfolioIdx, fund);
    EXPECT_EQ(portfolioIdx, -1);
    EXPECT_EQ(fund, nullptr);

    list.SetModelType(aapmtNormal);
    EXPECT_EQ(list.TotalFundCount(), 1);
    EXPECT_EQ(list.GetFundIdx(b->Funds()[0]), 0);
    EXPECT_EQ(list.GetFundIdx(f210), -1);
}

TEST(AAPortfolioList, WeightsDailyFactorsAndFundSort)
{
    TAAFunds funds;
    funds.Add(1, "a", 60, {}, 0, 0)->SetSortOrder(3);
    funds.Add(2, "b", 30, {}, 0, 0);
    funds.Add(3, "c", 10, {}, 0, 0);
    EXPECT_DOUBLE_EQ(funds.TotalWeight(), 100.0);
    EXPECT_EQ(TAAFunds().TotalWeight(), 0.0);

    TAAPortfolio portfolio;
    EXPECT_EQ(portfolio.DailyROR365(), 1.0);
    EXPECT_EQ(portfolio.DailyROR366(), 1.0);
    portfolio.SetROR(10.0);
    EXPECT_NEAR(std::pow(portfolio.DailyROR365(), 365), 1.1, 1e-12);
    EXPECT_NEAR(std::pow(portfolio.DailyROR366(), 366), 1.1, 1e-12);
    portfolio.SetROR(0.0);
    EXPECT_EQ(portfolio.DailyROR365(), 1.0);
}

TEST(AAPortfolioList, AssignCopiesDeeplyAndRefusesItself)
{
    TAAPortfolios source(aapmtFamilyFunds, aasmFamilyFund, aasmTwoSeparateValues);
    source.SetScoreModel(aapsmGrid);
    source.SetUseDescrpAsPortName(true);
    source.GridData().Score1List().Add(10.0);
    source.GridData().Score2List().Add(5.0)->SetDescrip("Low");
    source.GridData().UpdateScoreGrid();
    source.GridData().ScoreTable()[0][0] = 4;
    TAAPortfolio* p = source.Add(4, "P", "D", 1, 2, 3, 4, 5, 6, 7, 9);
    p->Notes() << "note";
    p->Families().Add(40, "F", {"fn"}, 1, 2, 3, aafftRecommended)->Funds().Add(400, "f", 100, {}, 8, 9);

    TAAPortfolios copy(aapmtNormal, aasmNone, aasmStandard);
    copy.Add(99, "old", "", 0, 0, 0, 0, 0, 0, 0, 0);
    copy.Assign(source);
    ASSERT_EQ(copy.Count(), 1);
    EXPECT_EQ(copy.ModelType(), aapmtFamilyFunds);
    EXPECT_EQ(copy.StatsMethod(), aasmFamilyFund);
    EXPECT_EQ(copy.ScoringMethod(), aasmTwoSeparateValues);
    EXPECT_EQ(copy.ScoreModel(), aapsmGrid);
    EXPECT_TRUE(copy.UseDescrpAsPortName());
    EXPECT_EQ(copy.GridData().GetPortfolioIDFromGrid(3, 3), 4);
    EXPECT_EQ(copy.GridData().SecondScoreDescrip(3), QStringLiteral("Low"));
    TAAPortfolio* c = copy[0];
    EXPECT_NE(c, p);
    EXPECT_EQ(c->Notes(), QStringList{"note"});
    EXPECT_EQ(c->ROR(), 7.0);
    EXPECT_EQ(c->DailyROR365(), p->DailyROR365());
    EXPECT_EQ(c->SortOrder(), 0);   // the sort order is not copied
    ASSERT_EQ(c->Families().Count(), 1);
    EXPECT_NE(c->Families()[0], p->Families()[0]);
    EXPECT_EQ(c->Families()[0]->FamilyFundType(), aafftRecommended);
    EXPECT_EQ(c->Families()[0]->Funds()[0]->StdDev(), 9.0);

    EXPECT_THROW(copy.Assign(copy), EAssetAllocError);
    EXPECT_EQ(copy.Count(), 1);
}

TEST(AAQuestionnaires, ListOperations)
{
    TAAQuestionnaires list;
    EXPECT_EQ(list.First(), nullptr);
    TAAQuestionnaire* blank = list.Add();
    EXPECT_EQ(blank->ID(), 0);
    EXPECT_TRUE(blank->HasQuestionnaire());
    EXPECT_EQ(blank->ScoringMethod(), aasmStandard);
    list.Add(5, "Five", aapmtFamilyFunds, aasmFund, aasmLowestOfTwo, "a", "b", false);
    EXPECT_EQ(list.GetByID(5)->Models().ModelType(), aapmtFamilyFunds);
    EXPECT_TRUE(list.GetIDExists(5));
    list.DeleteByID(77);
    EXPECT_EQ(list.Count(), 2);
    list.DeleteByID(5);
    EXPECT_FALSE(list.GetIDExists(5));
    EXPECT_EQ(list.First(), blank);
}

// ---------------------------------------------------------------- risk profiles

// Portfolios 1 (5 %), 2 (6 %), 3 (7 %) and 4 (8 %) with first ranges 0-20,
// 21-40, 41-60 and 61-80.
class AARiskProfileTest : public ::testing::Test
{
protected:
    AARiskProfileTest() : FPortfolios(aapmtNormal, aasmPortfolio, aasmStandard), FProfiles(&FPortfolios)
    {
        for (int i = 1; i <= 4; ++i)
            FPortfolios.Add(i, QStringLiteral("P%1").arg(i), "", 20 * (i - 1) + (i > 1 ? 1 : 0), 20 * i, 0, 0, 0, 0,
                            4.0 + i, i);
        FProfiles.YearsOut().SetCommaText("0, 5, 10, 20");
    }

    TAAPortfolio* P(int aID) { return FPortfolios.GetByID(aID); }

    // A profile holding portfolio aID in every column.
    TAARiskProfile* AddFlat(int aProfileID, int aPortfolioID)
    {
        TAARiskProfile* profile = FProfiles.Add(aProfileID, QStringLiteral("R%1").arg(aProfileID), aProfileID, false);
        for (int years : FProfiles.YearsOut())
            profile->Profiles().Add(years, P(aPortfolioID));
        return profile;
    }

    QString Pick(double aYears, double aScore)
    {
        TAANameIDList output;
        FProfiles.GetRiskProfiles(output, aYears, aScore, 0);
        QStringList ids;
        for (const TAANameID& e : output)
            ids << QString::number(e.ID);
        return ids.join(',');
    }

    TAAPortfolios FPortfolios;
    TAARiskProfiles FProfiles;
};

TEST_F(AARiskProfileTest, ColumnByYearsToRetirement)
{
    // Profile 1 holds P1 at 0 and 5 years and P3 at 10 and 20: the column
    // decides which range the score is tested against.
    TAARiskProfile* profile = FProfiles.Add(1, "R1", 1, true);
    profile->Profiles().Add(0, P(1));
    profile->Profiles().Add(5, P(1));
    profile->Profiles().Add(10, P(3));
    profile->Profiles().Add(20, P(3));
    AddFlat(2, 4);
    // With a score of 50 at 0 years: neither P1 (0-20) nor P4 (61-80)
    // holds it; it lies nearer to P4, so the second profile is taken ...
    EXPECT_EQ(Pick(0, 50), QStringLiteral("2"));
    EXPECT_EQ(Pick(0, 35), QStringLiteral("1"));
    EXPECT_EQ(Pick(-3, 10), QStringLiteral("1"));
    // ... 7 years take column 2 (10 years), where P3 holds 50.
    EXPECT_EQ(Pick(7, 50), QStringLiteral("1"));
    EXPECT_EQ(Pick(20, 50), QStringLiteral("1"));
    // 25 years: no column; the output stays as it was.
    TAANameIDList output{{"kept", 42}};
    FProfiles.GetRiskProfiles(output, 25, 50, 0);
    ASSERT_EQ(output.size(), 1u);
    EXPECT_EQ(output[0].ID, 42);
}

TEST_F(AARiskProfileTest, MatchesEndsAndGaps)
{
    AddFlat(1, 1);   // 0-20
    AddFlat(2, 2);   // 21-40
    AddFlat(3, 3);   // 41-60
    const std::pair<double, const char*> cases[] = {
        {-5, "1"},                  // below the first range
        {70, "3"},                  // above the last range
        {20.5, "1"},                // gap 20..21 at equal distance: the lower profile
        {20.8, "2"},                // nearer to the next profile
        {30, "2"},   {40.2, "2"},   // nearer to the current profile
    };
    for (const auto& [score, ids] : cases)
        EXPECT_EQ(Pick(5, score), QString::fromLatin1(ids)) << score;
}

TEST_F(AARiskProfileTest, ARangeMatchLeavesNoGapCandidates)
{
    // P1 0-20 and P3 41-60 leave a gap 20..41, but a later profile holding
    // P2 (21-40) matches 30 by its range: no candidate is taken.
    AddFlat(1, 1);
    AddFlat(2, 3);
    AddFlat(3, 2);
    AddFlat(4, 4);
    EXPECT_EQ(Pick(5, 30), QStringLiteral("3"));
    // The same profile named twice is listed once.
    AddFlat(3, 2);
    EXPECT_EQ(Pick(5, 30), QStringLiteral("3"));
}

TEST_F(AARiskProfileTest, PortfolioByYearsOut)
{
    TAASRiskProfileYearsOutPortfolios entries;
    EXPECT_EQ(entries.GetByYearsOut(3), nullptr);
    entries.Add(0, P(1));
    entries.Add(5, P(2));
    entries.Add(10, P(3));
    entries.Add(20, P(4));
    const std::pair<int, int> cases[] = {{3, 2}, {7, 3}, {25, 4}, {0, 1}, {-4, 1}, {5, 2}};
    for (const auto& [years, id] : cases)
        EXPECT_EQ(entries.GetByYearsOut(years)->ID(), id) << years;
}

TEST_F(AARiskProfileTest, RateOfReturnTexts)
{
    struct Case
    {
        std::vector<std::pair<int, int>> Entries;   // years out, portfolio ID
        double Years;
        const char* PreRetire;
        const char* AtRetire;
    };
    const Case cases[] = {
        {{{0, 1}, {5, 2}, {10, 3}}, 8, "7% for 3 Years, and then 6% until retirement", "5%"},
        // Y between the first and second entries' years.
        {{{0, 1}, {5, 2}, {10, 3}}, 3, "6% until retirement", "5%"},
        // A middle entry holding the same portfolio as the one before adds
        // nothing.
        {{{0, 1}, {5, 2}, {10, 3}, {15, 3}, {20, 3}}, 18, "7% for 13 Years, and then 6% until retirement", "5%"},
        // A middle change names only its duration.
        {{{0, 1}, {5, 2}, {10, 3}, {20, 4}}, 25, "8% for 15 Years for 5 Years, and then 6% until retirement", "5%"},
        // Two leading entries at 0 years.
        {{{0, 1}, {0, 2}, {10, 3}}, 12, "7% until retirement", "N/A"},
        {{}, 8, "N/A", "N/A"},
    };
    for (const Case& c : cases)
    {
        TAARiskProfile profile(&FPortfolios, 1, "R", true);
        for (const auto& [years, id] : c.Entries)
            profile.Profiles().Add(years, P(id));
        EXPECT_EQ(profile.PreRetireRORDescrip(c.Years), QString::fromLatin1(c.PreRetire)) << c.PreRetire;
        EXPECT_EQ(profile.RetireRORDescrip(c.Years), QString::fromLatin1(c.AtRetire)) << c.PreRetire;
    }
}

TEST_F(AARiskProfileTest, AssignOwnsACopyAndRefusesASharedList)
{
    TAARiskProfile* shared = AddFlat(1, 2);
    shared->SetDefaultProfile(true);

    TAARiskProfile copy(nullptr, 0, QString(), false);
    copy.Assign(*shared);
    ASSERT_TRUE(copy.OwnsPortfolios());
    EXPECT_EQ(copy.Portfolios()->Count(), 4);
    EXPECT_TRUE(copy.DefaultProfile());
    ASSERT_EQ(copy.Profiles().Count(), 4);
    EXPECT_EQ(copy.Profiles()[1]->Portfolio()->ID(), 2);
    EXPECT_EQ(copy.Profiles()[1]->Portfolio(), copy.Portfolios()->GetByID(2));
    EXPECT_NE(copy.Profiles()[1]->Portfolio(), P(2));

    copy.Clear();
    EXPECT_EQ(copy.ID(), -1);
    EXPECT_EQ(copy.Profiles().Count(), 0);
    EXPECT_EQ(copy.Portfolios()->Count(), 0);

    // Copying into a profile that shares the questionnaire's list would
    // replace the questionnaire's portfolios: refused, nothing changed.
    TAARiskProfile* other = AddFlat(2, 3);
    EXPECT_THROW(other->Assign(*shared), EAssetAllocError);
    EXPECT_EQ(FPortfolios.Count(), 4);
    EXPECT_EQ(other->ID(), 2);
    EXPECT_EQ(FProfiles.DefaultID(), 1);
}

}   // namespace
