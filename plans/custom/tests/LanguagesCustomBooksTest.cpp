// The custom books: their registry and single list, long dates and years
// and months in Spanish (language 13) and English (every other language).
#include "plans/custom/LanguagesCustomBooks.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// A third book class, registered after the module's own, as the
// employer-contribution book is.
class TLateBook : public TCustomBook
{
public:
    static const TCustomBookClass& Class()
    {
        static const TCustomBookClass bookClass{
            "TLateBook", []() -> std::unique_ptr<TCustomBook> { return std::make_unique<TLateBook>(); }};
        return bookClass;
    }
    QString Name() const override { return QStringLiteral("Late"); }
};

class CustomBookRegistry : public ::testing::Test
{
protected:
    void SetUp() override { FreeCustomBooks(); }
    void TearDown() override { FreeCustomBooks(); }

    static QStringList Names(const TCustomBooks& aBooks)
    {
        QStringList names;
        for (const TCustomBook* book : aBooks)
            names << book->Name();
        return names;
    }
};

TEST_F(CustomBookRegistry, OneInstanceOfEachClassRegisteredBeforeTheFirstUse)
{
    RegisterLanguagesCustomBooks();
    RegisterCustomBookClasses({&TLateBook::Class(), nullptr});
    ASSERT_EQ(CustomBookClasses().size(), 3);
    EXPECT_STREQ(CustomBookClasses()[0]->ClassName, "TDateBook");

    TCustomBooks& books = CustomBooks();
    EXPECT_EQ(Names(books), QStringList({"Dates", "YearsDescrip", "Late"}));
    EXPECT_NE(dynamic_cast<TDateBook*>(books[0]), nullptr);
    EXPECT_NE(dynamic_cast<TYearsDescripBook*>(books[1]), nullptr);
    for (const TCustomBook* book : books)
        EXPECT_EQ(book->Language(), 0);

    // Later calls give the same list; a class registered now gets no
    // instance, one registered twice has two entries in the registry.
    RegisterCustomBookClasses({&TLateBook::Class()});
    EXPECT_EQ(&CustomBooks(), &books);
    EXPECT_EQ(CustomBooks().Count(), 3);
    EXPECT_EQ(CustomBookClasses().size(), 4);
}

TEST_F(CustomBookRegistry, AClassRegisteredTwiceBeforeTheFirstUseGetsTwoInstances)
{
    RegisterCustomBookClasses({&TDateBook::Class(), &TDateBook::Class()});
    EXPECT_EQ(Names(CustomBooks()), QStringList({"Dates", "Dates"}));
    EXPECT_NE(CustomBooks()[0], CustomBooks()[1]);
}

TEST(DateBook, LongDatesInSpanishAndEnglish)
{
    struct Case
    {
        int Language;
        int Year, Month, Day;
        const char* Expected;
    };
    const Case cases[] = {
        {13, 2024, 1, 5, "5 de enero de 2024"},
        {13, 2023, 12, 31, "31 de diciembre de 2023"},
        {13, 2025, 9, 15, "15 de septiembre de 2025"},
        {16, 2024, 1, 5, "January 5, 2024"},
        {16, 2023, 12, 31, "December 31, 2023"},
        {0, 2024, 2, 29, "February 29, 2024"},   // language 0: English
        {12, 1999, 7, 4, "July 4, 1999"},        // an unknown ID: English
    };
    TDateBook book;
    for (const Case& k : cases)
    {
        book.SetLanguage(k.Language);
        EXPECT_EQ(book.GetLongDate(EncodeDate(k.Year, k.Month, k.Day)), k.Expected) << k.Expected;
    }
    // The time of day does not show.
    book.SetLanguage(13);
    EXPECT_EQ(book.GetLongDate(EncodeDate(2024, 1, 5) + 0.75), "5 de enero de 2024");
}

TEST(DateBook, AValueThatIsNoCalendarDateGivesEmptyText)
{
    TDateBook book;
    for (int language : {13, 16})
    {
        book.SetLanguage(language);
        for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -1e300, 1e300, -700000.0})
            EXPECT_EQ(book.GetLongDate(bad), "") << language << " " << bad;
    }
}

TEST(YearsDescripBook, YearsAndMonthsInSpanishAndEnglish)
{
    struct Case
    {
        int Language;
        double Years;
        const char* Expected;
    };
    const Case cases[] = {
        {13, 2.5, "2 años y 6 meses"},
        {13, 1.0, "1 año"},
        {13, 1.5, "1 año y 6 meses"},
        {13, 0.25, "0 año y 3 meses"},
        {13, 3.0, "3 años"},
        {13, 2.0833, "2 años"},   // 0.9996 months truncated to 0
        {13, 1.1, "1 año y 1 mes"},
        {13, 0.0, "0 año"},
        {16, 2.5, "2 Years, 6 Months"},
        {16, 1.0, "1 Year"},
        {16, 0.25, "0 Year, 3 Months"},
        {0, 2.5, "2 Years, 6 Months"},     // language 0: English
        {99, 1.5, "1 Year, 6 Months"},     // an unknown ID: English
        {16, 0.99, "0 Year, 11 Months"},   // no tenths of months
        {13, std::nan(""), "0 año"},       // not a number: 0 years
        {16, std::numeric_limits<double>::infinity(), "0 Year"},
    };
    TYearsDescripBook book;
    for (const Case& k : cases)
    {
        book.SetLanguage(k.Language);
        EXPECT_EQ(book.GetYearsDescrip(k.Years), QString::fromUtf8(k.Expected)) << k.Language << " " << k.Years;
    }
}

}   // namespace
