// The questionnaire as INI text: a whole questionnaire saved and loaded
// back, the section names of families and funds, the grid's empty cells,
// risk-profile grids, images, damaged values and files.
#include "federal/assetalloc/AssetAllocateClass.h"

#include "core/types/IniFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A questionnaire that uses every part of the text.
std::unique_ptr<TAAQuestionnaire> FullQuestionnaire()
{
    // The constructor arguments differ from those of EmptyQuestionnaire in each position, so a
    // value that matches after loading must have come through the text and cannot be a leftover of
    // the target.
    auto q = std::make_unique<TAAQuestionnaire>(7, "Seven", aapmtFamilyFunds, aasmFamilyFund, aasmTwoSeparateValues,
                                                "Tol", "Cap", false);
    TAAPortfolios& models = q->Models();
    models.SetScoreModel(aapsmGrid);
    models.SetUseDescrpAsPortName(true);
    models.SetUseCustomSortOrder(true);
    // IDs are built from i so that they tell where an item belongs: portfolio 10 has families 100
    // to 102 and funds 1000 to 1002, portfolio 20 has 200 to 202 and 2000 to 2002. The portfolios
    // must exist before the risk profiles further down, which look them up by ID.
    for (int i = 1; i <= 2; ++i)
    {
        // The numbers are sums of powers of two (10.5, 20.25, 12.125), so they have an exact
        // binary form and the tests can compare them with EXPECT_EQ without a tolerance.
        TAAPortfolio* p = models.Add(10 * i, QStringLiteral("Name %1").arg(i), QStringLiteral("Descr, %1").arg(i), i,
                                     10.5 * i, 2 * i, 20.25 * i, 5.5 + i, 12.125 + i, 6.75 + i, i);
        // Comma, equals sign, semicolon and percent sign could each be taken for syntax in INI or
        // comma text, so the notes carry them on purpose.
        p->Notes() << "first line"
                   << "second = line; 100%";
        // One family of each type. The third has no funds, so an empty fund list makes the round
        // trip too.
        TAAFamilyFund* general = p->Families().Add(100 * i, "General", {"g"}, 1.5, 2.5, 1, aafftRecommended);
        TAAFamilyFund* deflt = p->Families().Add(100 * i + 1, "Default", {}, 3.5, 4.5, 2, aafftDefault);
        p->Families().Add(100 * i + 2, "Plain", {}, 0, 0, 3, aafftNone);
        general->Funds().Add(1000 * i, "G fund", 60, {"safe"}, 1.25, 0.5);
        general->Funds().Add(1000 * i + 1, "C fund", 40, {}, 11.5, 19.75);
        deflt->Funds().Add(1000 * i + 2, "F fund", 100, {}, 5, 6);
    }
    TPortfolioGridData& grid = models.GridData();
    // The bounds of the first score (8 and 14.5) become the rows of the table, those of the second
    // (10 and 20) its columns.
    grid.Score1List().Add(std::vector<double>{8, 14.5});
    grid.Score2List().SetCommaText("10,20");
    grid.Score2List()[0]->SetDescrip("Low, with comma");
    grid.Score2List()[1]->SetDescrip("High");
    grid.SetUseDescripInSecondScore(true);
    // Both bound lists must be filled before this call, and the call must come before the cells
    // are set: the next lines index two rows that have to match the lists.
    grid.UpdateScoreGrid();
    grid.ScoreTable()[0] = {10, 0};   // 0 is stored as an empty cell
    grid.ScoreTable()[1] = {20, 20};

    // Sort order 2, while the question added last has 1. The question with ID 3 is therefore the
    // second one once sorted, which is why the tests find it in section Question1.
    TAAQuestion* question = q->Questions().Add(3, "1.", "Two lines\r\nwith = and 50% & more?", 2);
    question->SetHeader("Header: one");
    question->SetHeaderText("Text\r\nof header");
    question->SetHasImage(true);
    question->SetPrintHeight(1.5);
    question->SetImageMaxHeight(120);
    // The length is passed explicitly because the data holds a zero byte, where a plain C string
    // would end. The ten bytes are four binary ones, a space, "jpeg" and the closing zero of the
    // literal.
    question->Picture().SetGraphic("TJPEGImage", QByteArray("\xFF\xD8\x00\x01 jpeg", 10));
    // The answers are added against their sort order as well: 31 has 2 and 32 has 1, so "No" is
    // saved first, as Question1_0.
    question->Answers().Add(31, "Yes, = sure", 1.5, -2, 2);
    question->Answers().Add(32, "No", 0, 3, 1);
    q->Questions().Add(4, "2.", "Second", 1)->Answers().Add(41, "Only", 4, 0, 0);

    TAAReportData& report = q->ReportData();
    report.Header() << "Report head"
                    << "line two";
    report.BeforeFooter() << "before";
    report.AfterFooter() << "after";
    report.PortfolioHeader() << "portfolios";
    report.PortfolioFooter() << "end, of portfolios";
    report.HeaderPic().SetGraphic("TBitmap", QByteArray("BM\x01\x02", 4));
    // Added in reverse: the note with order 2 comes before the one with order 1, so a load that
    // kept the order of adding would show.
    report.Footers().Add(0, 2, "*", "Star note");
    report.Footers().Add(0, 1, "1", "First note: text");

    TAARiskProfiles& profiles = q->RiskProfiles();
    // Loading reads the profiles only when they are marked active, so without this call the round
    // trip would bring back none.
    profiles.SetActive(true);
    profiles.YearsOut().SetCommaText("0, 5, 10");
    // Each profile gets one entry for each of the three years 0, 5 and 10. "Careful" comes first
    // here but has sort order 2, so "Bold", with 1, goes ahead of it in the saved text.
    TAARiskProfile* r1 = profiles.Add(5, "Careful", 2, false);
    r1->Profiles().Add(0, models.GetByID(10));
    r1->Profiles().Add(5, models.GetByID(10));
    r1->Profiles().Add(10, models.GetByID(20));
    TAARiskProfile* r2 = profiles.Add(6, "Bold", 1, true);
    r2->Profiles().Add(0, models.GetByID(20));
    r2->Profiles().Add(5, models.GetByID(20));
    r2->Profiles().Add(10, models.GetByID(20));
    return q;
}

// A target for loading. Its settings are also the ones the damaged-text test expects in place of
// unusable values.
std::unique_ptr<TAAQuestionnaire> EmptyQuestionnaire()
{
    return std::make_unique<TAAQuestionnaire>(0, QString(), aapmtNormal, aasmNone, aasmStandard, QString(), QString(),
                                              true);
}

// Compares two fund lists position by position, so the order counts as well. A failed ASSERT_EQ
// leaves only this helper, not the calling test, which goes on with its next check.
void ExpectSameFunds(const TAAFunds& a, const TAAFunds& b)
{
    ASSERT_EQ(a.Count(), b.Count());
    for (int k = 0; k < a.Count(); ++k)
    {
        EXPECT_EQ(a[k]->ID(), b[k]->ID());
        EXPECT_EQ(a[k]->Name(), b[k]->Name());
        EXPECT_EQ(a[k]->Weight(), b[k]->Weight());
        EXPECT_EQ(a[k]->Mean(), b[k]->Mean());
        EXPECT_EQ(a[k]->StdDev(), b[k]->StdDev());
        EXPECT_EQ(a[k]->Notes(), b[k]->Notes());
    }
}

// Saves the full questionnaire, loads it into a blank one and compares field by field, then saves
// the loaded one again and compares the two texts as a whole.
TEST(AAQuestionnaireINI, WholeQuestionnaireRoundTrip)
{
    auto source = FullQuestionnaire();
    TMemIniFile ini;
    source->SaveToINIFile(ini);
    // Through the text itself, as a file would carry it.
    TMemIniFile reread;
    reread.SetText(ini.Text());
    auto loaded = EmptyQuestionnaire();
    loaded->LoadFromINIFile(reread);

    EXPECT_EQ(loaded->ID(), 7);
    EXPECT_EQ(loaded->Name(), QStringLiteral("Seven"));
    EXPECT_EQ(loaded->PortfolioMethod(), aapmtFamilyFunds);
    EXPECT_EQ(loaded->StatsMethod(), aasmFamilyFund);
    EXPECT_EQ(loaded->ScoringMethod(), aasmTwoSeparateValues);
    EXPECT_EQ(loaded->Score1Prefix(), QStringLiteral("Tol"));
    EXPECT_EQ(loaded->Score2Prefix(), QStringLiteral("Cap"));
    EXPECT_FALSE(loaded->HasQuestionnaire());

    const TAAPortfolios& a = source->Models();
    const TAAPortfolios& b = loaded->Models();
    EXPECT_EQ(b.ScoreModel(), aapsmGrid);
    EXPECT_TRUE(b.UseDescrpAsPortName());
    EXPECT_TRUE(b.UseCustomSortOrder());
    // The portfolio list answers for these three methods itself. FullQuestionnaire gives them to
    // the questionnaire's constructor alone, so this checks that a load hands them on to the list.
    EXPECT_EQ(b.ModelType(), aapmtFamilyFunds);
    EXPECT_EQ(b.StatsMethod(), aasmFamilyFund);
    EXPECT_EQ(b.ScoringMethod(), aasmTwoSeparateValues);
    ASSERT_EQ(b.Count(), a.Count());
    for (int i = 0; i < a.Count(); ++i)
    {
        const TAAPortfolio* pa = a[i];
        const TAAPortfolio* pb = b[i];
        EXPECT_EQ(pb->ID(), pa->ID());
        EXPECT_EQ(pb->Name(), pa->Name());
        EXPECT_EQ(pb->Description(), pa->Description());
        EXPECT_EQ(pb->Notes(), pa->Notes());
        EXPECT_EQ(pb->SortOrder(), pa->SortOrder());
        EXPECT_EQ(pb->ScoringMethod(), pa->ScoringMethod());
        EXPECT_EQ(pb->PortfolioMethod(), pa->PortfolioMethod());
        // The braced list needs a single element type, so a getter can join it only if its
        // signature is the same as that of the others. The index in the message names the
        // portfolio, not the getter.
        for (auto get : {&TAAPortfolio::Low1, &TAAPortfolio::High1, &TAAPortfolio::Low2, &TAAPortfolio::High2,
                         &TAAPortfolio::Mean, &TAAPortfolio::StdDev, &TAAPortfolio::ROR, &TAAPortfolio::DailyROR365})
            EXPECT_EQ((pb->*get)(), (pa->*get)()) << i;
        ASSERT_EQ(pb->Families().Count(), 3);
        for (int j = 0; j < 3; ++j)
        {
            const TAAFamilyFund* fa = pa->Families()[j];
            const TAAFamilyFund* fb = pb->Families()[j];
            EXPECT_EQ(fb->ID(), fa->ID());
            EXPECT_EQ(fb->Name(), fa->Name());
            EXPECT_EQ(fb->Notes(), fa->Notes());
            EXPECT_EQ(fb->Mean(), fa->Mean());
            EXPECT_EQ(fb->StdDev(), fa->StdDev());
            EXPECT_EQ(fb->SortOrder(), fa->SortOrder());
            EXPECT_EQ(fb->FamilyFundType(), fa->FamilyFundType()) << fa->Name().toStdString();
            ExpectSameFunds(fa->Funds(), fb->Funds());
        }
    }
    EXPECT_EQ(b.GridData().Score1List().GetCommaText(), QStringLiteral("8,14.5"));
    EXPECT_EQ(b.GridData().Score2List().CommaText(), QStringLiteral("10,20"));
    // The bounds are upper limits: 5 lies below the first bound, 10, and gets its description.
    EXPECT_EQ(b.GridData().SecondScoreDescrip(5), QStringLiteral("Low, with comma"));
    // The cell set to 0 comes back as -1, so the expected table is written out here and not taken
    // from the source.
    EXPECT_EQ(b.GridData().ScoreTable(), (TScoreTableArray{{10, -1}, {20, 20}}));
    // 15 lies above 10 and within 20, so the second score reads "High". The description takes the
    // place of prefix and number, and "Cap" does not appear.
    EXPECT_EQ(loaded->FormattedScore(10, 15), QStringLiteral("Tol 10, High"));

    ASSERT_EQ(loaded->Questions().Count(), 2);
    // Fetched by ID because the position depends on the sort order.
    const TAAQuestion* qa = source->Questions().GetByID(3);
    const TAAQuestion* qb = loaded->Questions().GetByID(3);
    ASSERT_TRUE(qb);
    EXPECT_EQ(loaded->Questions()[0]->ID(), 4);   // by sort order
    EXPECT_EQ(qb->Text(), qa->Text());
    EXPECT_EQ(qb->Number(), qa->Number());
    EXPECT_EQ(qb->Header(), qa->Header());
    EXPECT_EQ(qb->HeaderText(), qa->HeaderText());
    EXPECT_TRUE(qb->HasImage());
    EXPECT_EQ(qb->ImageClassName(), QStringLiteral("TJPEGImage"));
    EXPECT_EQ(qb->Picture().Data(), qa->Picture().Data());
    EXPECT_EQ(qb->PrintHeight(), 1.5);
    EXPECT_EQ(qb->ImageMaxHeight(), 120);
    ASSERT_EQ(qb->Answers().Count(), 2);
    for (int k = 0; k < 2; ++k)
    {
        // Comparing by position works because both sides hold the answers by sort order, "No"
        // before "Yes, = sure".
        EXPECT_EQ(qb->Answers()[k]->ID(), qa->Answers()[k]->ID());
        EXPECT_EQ(qb->Answers()[k]->Text(), qa->Answers()[k]->Text());
        EXPECT_EQ(qb->Answers()[k]->Value1(), qa->Answers()[k]->Value1());
        EXPECT_EQ(qb->Answers()[k]->Value2(), qa->Answers()[k]->Value2());
        EXPECT_EQ(qb->Answers()[k]->SortOrder(), qa->Answers()[k]->SortOrder());
    }

    const TAAReportData& ra = source->ReportData();
    const TAAReportData& rb = loaded->ReportData();
    EXPECT_EQ(rb.Header(), ra.Header());
    EXPECT_EQ(rb.BeforeFooter(), ra.BeforeFooter());
    EXPECT_EQ(rb.AfterFooter(), ra.AfterFooter());
    EXPECT_EQ(rb.PortfolioHeader(), ra.PortfolioHeader());
    EXPECT_EQ(rb.PortfolioFooter(), ra.PortfolioFooter());
    EXPECT_TRUE(rb.HasHeader());
    EXPECT_EQ(rb.HeaderPic().ClassName(), QStringLiteral("TBitmap"));
    EXPECT_EQ(rb.HeaderPic().Data(), ra.HeaderPic().Data());
    // FullQuestionnaire sets no footer picture, so a load must not make one up.
    EXPECT_TRUE(rb.FooterPic().IsEmpty());
    ASSERT_EQ(rb.Footers().Count(), 2);
    EXPECT_EQ(rb.Footers()[0]->Number(), QStringLiteral("1"));
    EXPECT_EQ(rb.Footers()[0]->Text(), QStringLiteral("First note: text"));
    EXPECT_EQ(rb.Footers()[1]->Number(), QStringLiteral("*"));

    const TAARiskProfiles& pb = loaded->RiskProfiles();
    EXPECT_TRUE(pb.Active());
    EXPECT_EQ(pb.YearsOut().CommaText(), QStringLiteral("0, 5, 10"));
    ASSERT_EQ(pb.Count(), 2);
    EXPECT_EQ(pb[0]->Name(), QStringLiteral("Bold"));   // sorted before saving
    EXPECT_EQ(pb.DefaultID(), 6);
    const TAARiskProfile* careful = pb.GetByID(5);
    ASSERT_EQ(careful->Profiles().Count(), 3);
    EXPECT_EQ(careful->Profiles()[2]->YearsOut(), 10);
    // The entries point into the loaded questionnaire's own portfolios.
    EXPECT_EQ(careful->Profiles()[2]->Portfolio(), loaded->Models().GetByID(20));

    // Saving the loaded questionnaire gives the same text.
    TMemIniFile again;
    // This also covers what is not compared above, such as the second question's answer. The empty
    // grid cell is 0 in the source and -1 in the loaded copy, so both values must be written the
    // same way for the texts to match.
    loaded->SaveToINIFile(again);
    EXPECT_EQ(again.Text(), ini.Text());
}

// Pins the section and key names and the encoding, which a round trip alone would not notice if
// saving and loading changed together. Sections are numbered from 0 by position, not by ID.
TEST(AAQuestionnaireINI, SectionNamesOfFamiliesFundsAndGrid)
{
    auto q = FullQuestionnaire();
    TMemIniFile ini;
    q->SaveToINIFile(ini);
    // The list's section carries the count and the items add their index to its name: "..._Fund"
    // has Count=2, "..._Fund0" and "..._Fund1" are the funds.
    EXPECT_EQ(ini.ReadInteger("PortfolioModel0_Family0_Fund", "Count", -1), 2);
    EXPECT_EQ(ini.ReadString("PortfolioModel0_Family0_Fund1", "Name", ""), QStringLiteral("C fund"));
    EXPECT_EQ(ini.ReadInteger("PortfolioModel0_Family1_Fund", "Count", -1), 1);
    EXPECT_EQ(ini.ReadInteger("PortfolioModel0_Family1_Fund0", "ID", -1), 1002);
    // The family type is stored as flags: aafftRecommended under the key "General", aafftDefault
    // under "Default". The family names happen to read the same but are separate values.
    EXPECT_TRUE(ini.ReadBool("PortfolioModel0_Family0", "General", false));
    EXPECT_TRUE(ini.ReadBool("PortfolioModel0_Family1", "Default", false));
    // The key ends in the row's bound and the value is the encoded row: 10, a comma (%2C) and
    // nothing for the cell that is 0. The default "?" tells a missing key from an empty value.
    EXPECT_EQ(ini.ReadString("Portfolio", "PrimaryRecord8", "?"), QStringLiteral("10%2C"));
    EXPECT_EQ(ini.ReadString("Portfolio", "PrimaryRecord14.5", "?"), QStringLiteral("20%2C20"));
    // Here the key ends in the bound of the second score. Spaces are written as plus signs.
    EXPECT_EQ(ini.ReadString("Portfolio", "SecondDescript_10", "?"), QStringLiteral("Low%2C+with+comma"));
    // Unlike the encoded grid rows, the years are stored as plain comma text, with their spaces.
    EXPECT_EQ(ini.ReadString("RiskProfile", "YearsFromRetire", "?"), QStringLiteral("0, 5, 10"));
    // Grid 1 belongs to "Careful", second by sort order. Item2 is its third year, 10, for which it
    // points to portfolio 20.
    EXPECT_EQ(ini.ReadString("RiskProfileGrid1", "Item2", "?"), QStringLiteral("20"));
    // The line break must be encoded, or it would cut the value short in a format that gives each
    // key one line. A literal percent sign becomes %25 so that it is not read as the start of a
    // code.
    EXPECT_EQ(ini.ReadString("Question1", "Text", "?"),
              QStringLiteral("Two+lines%0D%0Awith+%3D+and+50%25+%26+more%3F"));
    EXPECT_EQ(ini.ReadInteger("Question1", "Count", -1), 2);
    EXPECT_EQ(ini.ReadString("Question1_0", "Text", "?"), QStringLiteral("No"));
}

// Mixes good values with unreadable and out-of-range ones. The load must not raise: a bad value
// falls back by itself and its neighbours are still read.
TEST(AAQuestionnaireINI, DamagedAndMissingValuesTakeDefaults)
{
    TMemIniFile ini;
    // The text is written by hand, so the grid's commas appear in their encoded form:
    // "5%2Cjunk%2C9" is the list 5, junk, 9.
    ini.SetStrings({"[Main]",
                    "ID=12",
                    "Name=Twelve",
                    "PortfolioMethod=9",
                    "StatsMethod=-1",
                    "ScoringMethod=x",
                    "HasQuestionnaire=abc",
                    "[Portfolio]",
                    "Count=2",
                    "ScoreModel=1",
                    "ModelType=4",
                    "PrimaryScores=5%2Cjunk%2C9",
                    "SecondaryScores=3",
                    "PrimaryRecord5=7%2Cx%2C8",
                    "HasRiskProfile=1",
                    "[PortfolioModel0]",
                    "ID=7",
                    "Low1=abc",
                    "High1=9.5",
                    "ROR=zz",
                    "PortfolioMethod=3",
                    "ScoringMethod=5",
                    "[PortfolioModel0_Fund]",
                    "Count=1",
                    "[PortfolioModel0_Fund0]",
                    "ID=70",
                    "Weight=n/a",
                    "[RiskProfile]",
                    "YearsFromRetire=0, x, 10",
                    "Count=2",
                    "[RiskProfile0]",
                    "ID=1",
                    "Default=1",
                    "[RiskProfileGrid0]",
                    "Item0=NULL",
                    "Item1=7",
                    "Item2=99",
                    "[RiskProfile1]",
                    "ID=2",
                    "Default=1",
                    "[RiskProfileGrid1]",
                    "Item0=nonsense",
                    "Item1=null"});
    auto q = EmptyQuestionnaire();
    q->LoadFromINIFile(ini);
    EXPECT_EQ(q->ID(), 12);
    EXPECT_EQ(q->PortfolioMethod(), aapmtNormal);
    EXPECT_EQ(q->StatsMethod(), aasmNone);
    EXPECT_EQ(q->ScoringMethod(), aasmStandard);
    EXPECT_TRUE(q->HasQuestionnaire());
    const TAAPortfolios& models = q->Models();
    EXPECT_EQ(models.ModelType(), aapmtNormal);
    ASSERT_EQ(models.Count(), 2);   // the second section is missing: a blank portfolio
    const TAAPortfolio* p = models.GetByID(7);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Low1(), 0.0);
    // Low1 just before it is unreadable, yet High1 is kept: one bad value does not spoil the rest
    // of its section.
    EXPECT_EQ(p->High1(), 9.5);
    EXPECT_EQ(p->ROR(), 0.0);
    EXPECT_EQ(p->PortfolioMethod(), aapmtNormal);
    EXPECT_EQ(p->ScoringMethod(), aasmStandard);
    // These funds sit directly under the portfolio, in PortfolioModel0_Fund, with no family level
    // between.
    ASSERT_EQ(p->Funds().Count(), 1);
    EXPECT_EQ(p->Funds()[0]->Weight(), 0.0);
    // The bounds before the damaged one are kept; a bad cell reads as -1.
    EXPECT_EQ(models.GridData().Score1List().Count(), 1);
    // One bound is left for each score (5 and 3), so the table is a single cell, the 7 that starts
    // "7, x, 8".
    EXPECT_EQ(models.GridData().ScoreTable(), (TScoreTableArray{{7}}));
    // "NULL" and unknown portfolio IDs are skipped; only the first default
    // stays the default.
    const TAARiskProfiles& profiles = q->RiskProfiles();
    EXPECT_EQ(profiles.YearsOut().CommaText(), QStringLiteral("0, 10"));
    ASSERT_EQ(profiles.Count(), 2);
    ASSERT_EQ(profiles.GetByID(1)->Profiles().Count(), 1);
    // Items count the years that were kept. With "x" dropped the years are 0 and 10, so Item1=7
    // belongs to year 10, and Item0=NULL leaves year 0 without an entry.
    EXPECT_EQ(profiles.GetByID(1)->Profiles()[0]->YearsOut(), 10);
    EXPECT_EQ(profiles.GetByID(2)->Profiles().Count(), 0);
    EXPECT_TRUE(profiles.GetByID(1)->DefaultProfile());
    EXPECT_FALSE(profiles.GetByID(2)->DefaultProfile());
}

// A count of any list far beyond the sections of the text cannot come from
// a save: the questionnaire is reported damaged at once instead of reading
// (and allocating) two billion blank items.
TEST(AAQuestionnaireINI, ACountBeyondTheSectionsOfTheTextIsDamaged)
{
    TMemIniFile saved;
    FullQuestionnaire()->SaveToINIFile(saved);
    QStringList sections;
    saved.ReadSections(sections);
    // One list of each kind and nesting level: portfolios, families, funds of a family, questions,
    // answers of a question, footers and risk profiles.
    const char* lists[] = {
        "Portfolio",  "PortfolioModel1_Family", "PortfolioModel0_Family0_Fund", "Questions", "Question0", "Footers",
        "RiskProfile"};
    for (const char* section : lists)
    {
        SCOPED_TRACE(section);
        TMemIniFile ini;
        // A fresh copy for each list, so that exactly one count is wrong at a time.
        ini.SetText(saved.Text());
        // Guards the test itself: a misspelt section would give -1 here. It also shows that the
        // section exists, so the write below adds none and the number of sections in the message
        // stays right.
        ASSERT_GE(ini.ReadInteger(section, "Count", -1), 1);
        // Still fits a 32-bit integer, so it is read as a valid number and it is the size of the
        // count that gets refused.
        ini.WriteInteger(section, "Count", 2000000000);
        auto q = EmptyQuestionnaire();
        try
        {
            q->LoadFromINIFile(ini);
            // Reached only when the load raises nothing. Without it that case would pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        }
        catch (const EAAQuestionnaireDamaged& e)
        {
            EXPECT_EQ(e.Message(), QString("The questionnaire is damaged: \"Count\" of [%1] is 2000000000, but its "
                                           "text holds only %2 sections. Load the questionnaire again from a sound "
                                           "copy.")
                                       .arg(section)
                                       .arg(sections.size()));
        }
    }
    // As many as the text has sections is still read: items whose sections
    // are missing take their defaults.
    TMemIniFile ini;
    ini.SetText(saved.Text());
    // The limit is inclusive: a count equal to the number of sections passes, one that goes beyond
    // it is damage.
    ini.WriteInteger("Footers", "Count", static_cast<int>(sections.size()));
    auto q = EmptyQuestionnaire();
    q->LoadFromINIFile(ini);
    EXPECT_EQ(q->ReportData().Footers().Count(), sections.size());
}

// Loads risk profiles on their own, first without and then with the flag that makes them active.
TEST(AAQuestionnaireINI, RiskProfilesReadOnlyWhenActiveAndDefaultGoesToTheFirst)
{
    TMemIniFile ini;
    ini.SetStrings({"[RiskProfile]", "YearsFromRetire=0", "Count=1", "[RiskProfile0]", "ID=3"});
    // The profiles are given a pointer to this list, so it is declared first and is destroyed
    // after them.
    TAAPortfolios portfolios(aapmtNormal, aasmNone, aasmStandard);
    TAARiskProfiles profiles(&portfolios);
    profiles.LoadFromINIFile(ini);
    EXPECT_FALSE(profiles.Active());
    EXPECT_EQ(profiles.Count(), 0);
    EXPECT_EQ(profiles.YearsOut().Count(), 0);

    // The flag is kept in the Portfolio section, not in RiskProfile.
    ini.WriteBool("Portfolio", "HasRiskProfile", true);
    // The new section is appended to the current lines, so the flag written just above stays in.
    // Count must then be raised to 2 for the section to be read.
    ini.SetStrings(ini.GetStrings() + QStringList{"[RiskProfile1]", "ID=4", "SortOrder=-1"});
    ini.WriteInteger("RiskProfile", "Count", 2);
    profiles.LoadFromINIFile(ini);
    ASSERT_EQ(profiles.Count(), 2);
    EXPECT_EQ(profiles[0]->ID(), 4);   // SortOrder -1 before the default 0
    // Neither section has a Default key. The default goes to the first profile after sorting, ID
    // 4, and not to the first one read, ID 3.
    EXPECT_EQ(profiles.DefaultID(), 4);
}

// Loads a small text over a full questionnaire, so old portfolios or questions that survived would
// show in the counts.
TEST(AAQuestionnaireINI, LoadingReplacesTheListAndSkipsUnknownImageClasses)
{
    TMemIniFile ini;
    ini.SetStrings({"[Portfolio]", "Count=1", "[PortfolioModel0]", "ID=5", "[Questions]", "Count=1", "[Question0]",
                    "ID=9", "HasImage=1", "ImageClass=TGIFImage", "Image=4142", "PrintHeight=3", "[ReportFooter]",
                    "ImageClass=tbitmap", "Image=4243", "[ReportHeader]", "Image=4243"});
    auto q = FullQuestionnaire();
    q->LoadFromINIFile(ini);
    ASSERT_EQ(q->Models().Count(), 1);
    EXPECT_EQ(q->Models()[0]->ID(), 5);
    ASSERT_EQ(q->Questions().Count(), 1);
    EXPECT_TRUE(q->Questions()[0]->Picture().IsEmpty());
    // The text says 3, but with no picture loaded its print height is not taken over either.
    EXPECT_EQ(q->Questions()[0]->PrintHeight(), 0.0);
    // Image data is hexadecimal, two digits a byte: 42 and 43 are "B" and "C". The class "tbitmap"
    // is accepted although its letter case differs.
    EXPECT_EQ(q->ReportData().FooterPic().Data(), QByteArray("BC"));
    EXPECT_TRUE(q->ReportData().HeaderPic().IsEmpty());   // no class given
    // "HasRiskProfile" is absent: the profiles stay active but hold nothing.
    EXPECT_TRUE(q->RiskProfiles().Active());
    EXPECT_EQ(q->RiskProfiles().Count(), 0);
}

// Saving to an existing file merges into it: sections that the save does not write stay as they
// were.
TEST(AAQuestionnaireINI, FilesKeepWhatASaveDoesNotWrite)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("q.ini");

    // A missing file leaves an empty questionnaire that keeps ID and name.
    auto q = FullQuestionnaire();
    // Works like loading an empty text: the lists are emptied, while ID and name keep their
    // present values because no key replaces them.
    q->LoadFromFile(dir.filePath("missing.ini"));
    EXPECT_EQ(q->ID(), 7);
    EXPECT_EQ(q->Name(), QStringLiteral("Seven"));
    EXPECT_EQ(q->Models().Count(), 0);
    EXPECT_EQ(q->Questions().Count(), 0);

    auto full = FullQuestionnaire();
    // A third portfolio, so that this file gets a PortfolioModel2 section that the later, smaller
    // save does not write.
    full->Models().Add(30, "Third", "", 0, 0, 0, 0, 0, 0, 0, 3);
    full->SaveToFile(file);
    {
        // The inner block ends this object's use of the file before the next save. UpdateFile puts
        // the added key on disk.
        TMemIniFile extra(file);
        extra.WriteString("Custom", "Kept", "yes");
        extra.UpdateFile();
    }
    auto smaller = FullQuestionnaire();
    smaller->SaveToFile(file);
    const TMemIniFile text(file);
    EXPECT_EQ(text.ReadString("Custom", "Kept", ""), QStringLiteral("yes"));
    EXPECT_TRUE(text.SectionExists("PortfolioModel2"));
    auto loaded = EmptyQuestionnaire();
    loaded->LoadFromFile(file);
    // The section of the third portfolio is still in the file, but Count is 2 again and decides
    // how many are read.
    EXPECT_EQ(loaded->Models().Count(), 2);

    int id = 0;
    QString name = "old";
    TAAQuestionnaires::GetIDAndNameFromINIFile(file, id, name);
    EXPECT_EQ(id, 7);
    EXPECT_EQ(name, QStringLiteral("Seven"));
    // Unlike LoadFromFile, this resets both outputs when the file is missing: the 7 and "Seven"
    // from the call before do not survive.
    TAAQuestionnaires::GetIDAndNameFromINIFile(dir.filePath("missing.ini"), id, name);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(name, QString());

    // A file that cannot be written raises.
    EXPECT_THROW(full->SaveToFile(dir.filePath("no/such/folder/q.ini")), Exception);
}

}   // namespace
