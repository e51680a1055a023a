/*
 * Runs tables of literal cases through two substring searches whose positions and results count
 * from 1, with 0 for no match. The sign of the position picks the comparison: positive is
 * case-sensitive, negative ignores case and uses the absolute value.
 */
#include "core/TextSearch.h"

#include <climits>
#include <gtest/gtest.h>

namespace
{
struct Case
{
    const char* text;
    const char* sub;
    int pos;
    int expected;
};
} // namespace

TEST(TextSearch, FindTextFrom)
{
    // With -1, GEN matches Gen at 1 because case is ignored; with -2 the search starts at 2 and
    // finds 11.
    const Case cases[] = {
        {"a,b,c", ",", 1, 2},
        {"a,b,c", ",", 3, 4},
        {"a,b,c", ",", 4, 4},
        {"a,b,c", ",", 5, 0},
        {"a,b,c", ",", 0, 0},
        {"a,b,c", ",", 6, 0},          // beyond the end
        {"Generator GEN_X", "gen_x", -1, 11},
        {"Generator GEN_X", "gen_x", 1, 0},
        {"Generator GEN_X", "GEN", -2, 11},
        {"Generator GEN_X", "GEN", -1, 1},
        {"abc", "", 1, 0},
        {"", "a", 1, 0},
        {"abc", "abcd", 1, 0},
        {"abc", "c", INT_MIN, 0},
        {"\xe4x\xc4", "\xc4", -1, 3},      // only a-z are folded
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindTextFrom(QString::fromLatin1(c.text), QString::fromLatin1(c.sub), c.pos), c.expected)
            << c.text << " / " << c.sub << " / " << c.pos;
}

TEST(TextSearch, FindTextBack)
{
    // The position is the last character a match may use: bc at 5 ends at 6, so 5 gives 2 and 6
    // gives 5. Zero means the whole text.
    const Case cases[] = {
        {"abcabc", "bc", 0, 5},
        {"abcabc", "bc", 4, 2},
        {"abcabc", "bc", 5, 2},
        {"abcabc", "bc", 6, 5},
        {"abcabc", "bc", 2, 0},
        {"x END y end", "END", 0, 3},
        {"x END y end", "END", -11, 9},
        {"x END y end", "END", -10, 3},
        {"x END y end", "end", 11, 9},
        {"abc", "", 0, 0},
        {"abc", "abc", 0, 1},
        {"abc", "c", 4, 0},            // end beyond the text
        {"", "a", 0, 0},
        {"abc", "a", INT_MIN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindTextBack(QString::fromLatin1(c.text), QString::fromLatin1(c.sub), c.pos), c.expected)
            << c.text << " / " << c.sub << " / " << c.pos;
}
