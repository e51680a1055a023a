// The languages and stored books in memory: finding by name and type
// without regard to case, the last match counting, and texts that are
// only created when asked for.
#include "plans/custom/LanguagesClass.h"

#include <gtest/gtest.h>

namespace {

// English 16, Spanish 13 and German 7.
void FillLanguages(TLanguageList& aList)
{
    aList.Add(16, "English");
    aList.Add(13, "Spanish");
    aList.Add(7, "German");
}

TEST(LanguageList, FindsNamesAndIDsTheLastMatchCounting)
{
    TLanguageList list;
    FillLanguages(list);
    list.Add(13, "Español");

    struct Case
    {
        const char* Name;
        int ID;
    };
    const Case ids[] = {
        {"English", 16}, {"ENGLISH", 16}, {"spanish", 13}, {"German", 7}, {"French", -1}, {"", -1}, {"Español", 13},
    };
    for (const Case& k : ids)
        EXPECT_EQ(list.GetLanguageID(k.Name), k.ID) << k.Name;

    // Two languages with ID 13: the later name.
    EXPECT_EQ(list.GetLanguageName(13), "Español");
    EXPECT_EQ(list.GetLanguageName(16), "English");
    EXPECT_EQ(list.GetLanguageName(0), "");

    list.Add(99, "english");
    EXPECT_EQ(list.GetLanguageID("English"), 99);
}

TEST(LanguageList, NamesComeInListOrderWithTheirIDsAndReplaceTheOldEntries)
{
    TLanguageList list;
    FillLanguages(list);
    TTextsWithIDs names{{"stale", 1}};
    list.GetLanguageNames(names);
    const TTextsWithIDs expected{{"English", 16}, {"Spanish", 13}, {"German", 7}};
    EXPECT_EQ(names, expected);
}

class BooksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FillLanguages(FLanguages);
        FBooks.Add(1, "General", 16, true);
        FBooks.Add(2, "General", 13, true);
        FBooks.Add(3, "Planning", 16, true);
        FBooks.Add(4, "general", 16, true);   // a second English "General"
    }

    TLanguageList FLanguages;
    TBooks FBooks{&FLanguages};
};

TEST_F(BooksTest, GetBookFindsTheLastBookOfTypeAndLanguage)
{
    struct Case
    {
        const char* Type;
        const char* Language;
        int ID;   // -1: no book
    };
    const Case cases[] = {
        {"General", "English", 4},                                 // two English books: the later one
        {"GENERAL", "spanish", 2},                                 // type and language name in other case
        {"Planning", "English", 3}, {"Planning", "Spanish", -1},   // type only in another language
        {"General", "German", -1},                                 // known language without that book
        {"General", "French", -1},                                 // unknown language name
        {"Unknown", "English", -1},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(std::string(k.Type) + "/" + k.Language);
        EXPECT_EQ(FBooks.GetBookID(k.Type, k.Language), k.ID);
        const TBook* book = FBooks.GetBook(k.Type, k.Language);
        EXPECT_EQ(book ? book->ID() : -1, k.ID);
        // Finding a book does not read or create its texts.
        if (book)
        {
            EXPECT_FALSE(book->HasData());
        }
    }
}

TEST_F(BooksTest, WithoutALanguageListNoBookIsFound)
{
    TBooks books;
    books.Add(1, "General", 16, true);
    EXPECT_EQ(books.GetBook("General", "English"), nullptr);
    EXPECT_EQ(books.GetBookID("General", "English"), -1);
}

TEST_F(BooksTest, BookTypesAreListedOnceInListOrder)
{
    QStringList types{"stale"};
    FBooks.GetBookTypes(types);
    EXPECT_EQ(types, QStringList({"General", "Planning"}));
}

TEST_F(BooksTest, LanguagesForATypeRepeatALanguageWithTwoBooks)
{
    QStringList names{"stale"};
    FBooks.GetLanguagesForBookType("GENERAL", names);
    EXPECT_EQ(names, QStringList({"English", "Spanish", "English"}));
    FBooks.GetLanguagesForBookType("Nothing", names);
    EXPECT_TRUE(names.isEmpty());
}

TEST(Book, ValuesMatchKeysWithCaseAndReadingDoesNotCreateTheTexts)
{
    TBook book(5, "General", 16, true);
    EXPECT_EQ(book.GetValue("Copyright"), "");
    EXPECT_FALSE(book.HasData());

    book.Data().insert("Copyright", "Copyright %s");
    book.Data().insert("Empty", "");
    EXPECT_TRUE(book.HasData());
    EXPECT_EQ(book.GetValue("Copyright"), "Copyright %s");
    EXPECT_EQ(book.GetValue("copyright"), "");
    EXPECT_EQ(book.GetValue("Missing"), "");
    EXPECT_EQ(book.GetValue("Empty"), "");
}

TEST(Book, TheBlankBookIsEmpty)
{
    const TBook blank;
    EXPECT_EQ(blank.ID(), 0);
    EXPECT_EQ(blank.BookType(), "");
    EXPECT_EQ(blank.Language(), 0);
    EXPECT_FALSE(blank.Visible());
    EXPECT_FALSE(blank.DataLoaded());
    EXPECT_EQ(blank.GetValue("Copyright"), "");
    EXPECT_FALSE(blank.HasData());
}

}   // namespace
