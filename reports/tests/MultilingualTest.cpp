// The text store on a languages database in the support folder: lookups by
// book type, language and key, the active language, books read once, the
// custom books, and a missing database reported once.
#include "reports/Multilingual.h"

#include "LanguagesTestSupport.h"
#include "core/tests/MachineSettingsFixture.h"
#include "platform/fb/FBConnection.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"
#include "reports/LanguagesDatabase.h"
#include "reports/dmLanguages.h"

#include <gtest/gtest.h>

using namespace LanguagesTest;

namespace {

class MultilingualTest : public MachineSettingsTest
{
protected:
    void SetUp() override
    {
        MachineSettingsTest::SetUp();
        ResetStore();
        RegisterLanguagesCustomBooks();
        FSupport = FTemp.filePath("support");
        ASSERT_TRUE(QDir().mkpath(FSupport));
        FDatabase = FSupport + "/KTWLanguages.FDB";
        SetCommandLineArgs({"/SupportPath:" + FSupport});
    }

    void TearDown() override
    {
        ResetStore();
        MachineSettingsTest::TearDown();
    }

    static void ResetStore()
    {
        FreeMultilingual();
        FreeCustomBooks();
    }

    void BuildStore()
    {
        const QString source = FTemp.filePath("source");
        WriteStoreSource(source);
        BuildLanguagesDatabase(source, FDatabase);
    }

    // Replaces a book's text through another attachment.
    void StoreBookText(int aID, const QByteArray& aText)
    {
        TFBConnection conn(FDatabase);
        conn.SetSqlDialect(3);
        conn.Connect();
        TFBTransaction tx(conn);
        TFBStatement q(conn, &tx, "update Books set BookData = :Data where ID = :ID");
        q.ParamByName("Data").SetBlob(aText);
        q.ParamByName("ID").SetInt(aID);
        q.Execute();
        tx.Commit();
    }

    QString FSupport;
    QString FDatabase;
};

TEST_F(MultilingualTest, LooksUpTextsByBookTypeLanguageAndKey)
{
    BuildStore();
    TMultilingual& ml = GetMultilingual();
    ASSERT_EQ(ml.ActiveLanguage(), 16);
    EXPECT_EQ(ml.ActiveLanguageName(), "English");

    struct Case
    {
        const char* Type;
        const char* Key;
        const char* Expected;
    };
    const Case cases[] = {
        {"General", "Copyright", "Copyright %s"},
        {"GENERAL", "Single", "one bar"},    // type in other case: found
        {"General", "single", ""},           // key in other case: not found
        {"General", "Double", "two bars"},   // "||" as "|"
        {"General", "Three", "second"},      // third field ignored
        {"General", "Quoted", "a|b"},
        {"General", "Dup", "first"},
        {"General", "a line without a bar", ""},
        {"General", "Missing", ""},
        {"Planning", "Plan", ""},            // only in Spanish
        {"Hidden", "Secret", ""},            // not visible
        {"Twice", "Which", "second book"},   // two books: the later one
        {"Nothing", "Copyright", ""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ml.GetValueInBook(k.Type, k.Key), QString::fromUtf8(k.Expected)) << k.Type << "/" << k.Key;

    EXPECT_EQ(ml.GetBook("planning", "SPANISH").GetValue("Plan"), QStringLiteral("Plan en español"));
    EXPECT_EQ(ml.GetBook("General", "Spanish").GetValue("Page"), QStringLiteral("Página"));
    EXPECT_EQ(ml.GetBook("General", "German").ID(), 0);
    EXPECT_EQ(ml.GetBook("General", "French").ID(), 0);
    EXPECT_EQ(ml.GetLanguageName(13), "Spanish");
    EXPECT_EQ(ml.GetLanguageName(99), "");
}

TEST_F(MultilingualTest, OnlyVisibleBooksAreListedUnlessAskedFor)
{
    BuildStore();
    TMultilingual& ml = GetMultilingual();
    QStringList types;
    ml.Books().GetBookTypes(types);
    EXPECT_EQ(types, QStringList({"General", "Planning", "Twice"}));
    TTextsWithIDs languages;
    ml.Languages().GetLanguageNames(languages);
    EXPECT_EQ(languages, TTextsWithIDs({{"English", 16}, {"Spanish", 13}, {"German", 7}}));

    TBooks all(&ml.Languages());
    TdmLanguages dm;
    dm.GetBooks(all, true);
    ASSERT_EQ(all.Count(), 6);
    const TBook* hidden = all.GetBook("Hidden", "English");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->Visible());
    EXPECT_FALSE(hidden->DataLoaded());
}

TEST_F(MultilingualTest, TheActiveLanguageChoosesTheBooks)
{
    BuildStore();
    TMultilingual& ml = GetMultilingual();

    ml.SetActiveLanguage(13);
    EXPECT_EQ(ml.ActiveLanguageName(), "Spanish");
    EXPECT_EQ(ml.GetValueInBook("General", "Copyright"), "Derechos reservados %s");
    EXPECT_EQ(ml.GetValueInBook("Planning", "Plan"), QStringLiteral("Plan en español"));
    EXPECT_EQ(ml.GetValueInBook("Twice", "Which"), "");

    // The same ID again changes nothing.
    ml.SetActiveLanguage(13);
    EXPECT_EQ(ml.ActiveLanguage(), 13);
    EXPECT_EQ(ml.ActiveLanguageName(), "Spanish");

    // An unknown ID: no name, every lookup the blank book.
    ml.SetActiveLanguage(42);
    EXPECT_EQ(ml.ActiveLanguage(), 42);
    EXPECT_EQ(ml.ActiveLanguageName(), "");
    const TBook& blank = ml.GetBook("General");
    EXPECT_EQ(blank.ID(), 0);
    EXPECT_EQ(blank.BookType(), "");
    EXPECT_EQ(ml.GetValueInBook("General", "Copyright"), "");

    ml.SetActiveLanguage(16);
    EXPECT_EQ(ml.ActiveLanguageName(), "English");
    EXPECT_EQ(ml.GetValueInBook("General", "Copyright"), "Copyright %s");
}

TEST_F(MultilingualTest, ABooksTextsAreReadOnTheFirstUseAndKept)
{
    BuildStore();
    TMultilingual& ml = GetMultilingual();
    const TBook* english = ml.Books().GetBook("General", "English");
    ASSERT_NE(english, nullptr);
    EXPECT_FALSE(english->DataLoaded());
    EXPECT_FALSE(english->HasData());

    EXPECT_EQ(ml.GetValueInBook("General", "Copyright"), "Copyright %s");
    EXPECT_TRUE(english->DataLoaded());

    // Changed in the database afterwards: the store keeps what it read, and
    // reads the new text of a book it has not read yet.
    StoreBookText(10, "Copyright|changed");
    StoreBookText(11, "\xEF\xBB\xBF"
                      "Copyright|cambiado");
    EXPECT_EQ(ml.GetValueInBook("General", "Copyright"), "Copyright %s");
    EXPECT_EQ(ml.GetBook("General", "Spanish").GetValue("Copyright"), "cambiado");
}

TEST_F(MultilingualTest, ABookWithoutAStoredRowAnswersEmptyText)
{
    BuildStore();
    TdmLanguages dm;
    TBook gone(999, "General", 16, true);
    gone.Data().insert("Kept", "as it was");
    EXPECT_FALSE(dm.LoadBookData(gone));
    EXPECT_FALSE(gone.DataLoaded());
    EXPECT_EQ(gone.GetValue("Kept"), "as it was");

    TBook general(10, "General", 16, true);
    general.Data().insert("Stale", "x");
    EXPECT_TRUE(dm.LoadBookData(general));
    EXPECT_TRUE(general.DataLoaded());
    EXPECT_EQ(general.GetValue("Stale"), "");
    EXPECT_EQ(general.GetValue("Double"), "two bars");
}

TEST_F(MultilingualTest, CustomBooksTakeTheActiveLanguage)
{
    BuildStore();
    TMultilingual& ml = GetMultilingual();
    auto* dates = dynamic_cast<TDateBook*>(ml.GetCustomBook("DATES"));
    ASSERT_NE(dates, nullptr);
    EXPECT_EQ(dates->Language(), 16);
    EXPECT_EQ(dates->GetLongDate(EncodeDate(2024, 1, 5)), "January 5, 2024");

    ml.SetActiveLanguage(13);
    // The book keeps the language of its last hand-out until the next one.
    EXPECT_EQ(dates->Language(), 16);
    EXPECT_EQ(ml.GetCustomBook("dates"), dates);
    EXPECT_EQ(dates->GetLongDate(EncodeDate(2024, 1, 5)), "5 de enero de 2024");

    auto* years = dynamic_cast<TYearsDescripBook*>(ml.GetCustomBook("YearsDescrip"));
    ASSERT_NE(years, nullptr);
    EXPECT_EQ(years->GetYearsDescrip(2.5), QStringLiteral("2 años y 6 meses"));
    EXPECT_EQ(ml.GetCustomBook("ERContribDescrip"), nullptr);   // not registered here
    EXPECT_EQ(ml.GetCustomBook(""), nullptr);
}

TEST_F(MultilingualTest, AMissingDatabaseIsReportedOnceAndThenAnswersEmptyText)
{
    try
    {
        GetMultilingual();
        ADD_FAILURE() << "no error";
    }
    catch (const ELanguagesDBError& e)
    {
        EXPECT_TRUE(e.Message().contains(FDatabase)) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().startsWith("The languages database")) << e.Message().toStdString();
    }
    TMultilingual* ml = nullptr;
    ASSERT_NO_THROW(ml = &GetMultilingual());
    EXPECT_EQ(ml, &GetMultilingual());
    EXPECT_EQ(ml->GetValueInBook("General", "Copyright"), "");
    EXPECT_EQ(ml->GetBook("General", "English").ID(), 0);
    EXPECT_EQ(ml->Languages().Count(), 0);
    // The books computed in code still answer.
    ASSERT_NE(ml->GetCustomBook("Dates"), nullptr);
}

TEST_F(MultilingualTest, TheConnectionFollowsTheSupportFolderAndReopensOnRequest)
{
    BuildStore();
    const QString other = FTemp.filePath("other");
    QDir().mkpath(other);
    ASSERT_TRUE(QFile::copy(FDatabase, other + "/KTWLanguages.FDB"));

    TdmLanguages dm;
    EXPECT_FALSE(dm.Connected());

    // The connection goes to the trace when tracing is on.
    TTraceDestination dest;
    dest.LogFileActive = true;
    dest.LogFileFolder = FTemp.path() + '/';
    dest.LogFileName = "languages.csl";
    const TTraceDestination before = TTrace::Instance().Destination();
    TTrace::Instance().SetDestination(dest);
    TracingOn = true;
    TLanguageList languages;
    dm.GetLanguages(languages);
    TTrace::Instance().Flush();
    TracingOn = false;
    TTrace::Instance().SetDestination(before);
    const QStringList traced = QString::fromUtf8(ReadBytes(FTemp.filePath("languages.csl"))).split('\n');
    EXPECT_EQ(traced.filter("LanguageDB").size(), 1) << traced.join('\n').toStdString();
    EXPECT_TRUE(traced.filter("LanguageDB").value(0).contains(FDatabase)) << traced.join('\n').toStdString();

    EXPECT_TRUE(dm.Connected());
    EXPECT_EQ(dm.ibConn().Database(), FDatabase);
    EXPECT_EQ(dm.ibConn().SqlDialect(), 3);
    EXPECT_EQ(languages.Count(), 3);

    // Reopened on request, on the folder the settings now name.
    SetCommandLineArgs({"/SupportPath:" + other});
    dm.OpenConnection(false);
    EXPECT_EQ(dm.ibConn().Database(), FDatabase);
    dm.OpenConnection(true);
    EXPECT_EQ(dm.ibConn().Database(), other + "/KTWLanguages.FDB");
    EXPECT_TRUE(dm.Connected());
}

}   // namespace
