// The book text format: how a stored book's lines become its entries, and
// how the stored bytes become text.
#include "reports/dmLanguages.h"

#include <QStringConverter>
#include <gtest/gtest.h>

namespace {

TEST(LanguagesBookText, LinesBecomeEntries)
{
    struct Case
    {
        const char* Name;
        const char* Text;
        TBookData Expected;
    };
    const Case cases[] = {
        {"key and value", "Copyright|Copyright %s", {{"Copyright", "Copyright %s"}}},
        {"\"||\" is the same as \"|\"", "Copyright||Copyright %s", {{"Copyright", "Copyright %s"}}},
        {"a third field is ignored", "Key|second|third", {{"Key", "second"}}},
        {"\"||\" then further fields", "Key||second||third", {{"Key", "second"}}},
        {"a line without a bar is skipped", "just text\nKey|v", {{"Key", "v"}}},
        {"empty lines are skipped", "\n\nKey|v\n\n", {{"Key", "v"}}},
        {"an empty value", "Key|", {{"Key", ""}}},
        {"keys keep their case", "key|a\nKEY|b", {{"key", "a"}, {"KEY", "b"}}},
        {"a key twice: the first counts", "Dup|first\nDup|second", {{"Dup", "first"}}},
        {"a quoted value may hold a bar", "Key|\"a|b\"|c", {{"Key", "a|b"}}},
        {"two quotes in quotes are one", "Key|\"say \"\"hi\"\"\"", {{"Key", "say \"hi\""}}},
        {"a quoted key", "\"My|Key\"|v", {{"My|Key", "v"}}},
        {"a quote inside a field is kept", "Key|5\" wide", {{"Key", "5\" wide"}}},
        {"blanks are kept", " Key | v ", {{" Key ", " v "}}},
        {"CR LF, LF and CR line ends", "A|1\r\nB|2\nC|3\rD|4", {{"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}}},
        {"nothing", "", {}},
    };
    for (const Case& k : cases)
    {
        TBookData data{{"stale", "old entry"}};
        ReadBookText(QString::fromUtf8(k.Text), data);
        EXPECT_EQ(data, k.Expected) << k.Name;
    }
}

TEST(LanguagesBookText, AByteOrderMarkSelectsTheEncodingElseWindows1252)
{
    const QString text = QStringLiteral("Página|€ año");
    QByteArray utf16le("\xFF\xFE", 2);
    QByteArray utf16be("\xFE\xFF", 2);
    for (QChar c : text)
    {
        const char16_t u = c.unicode();
        utf16le.append(char(u & 0xFF)).append(char(u >> 8));
        utf16be.append(char(u >> 8)).append(char(u & 0xFF));
    }
    struct Case
    {
        const char* Name;
        QByteArray Bytes;
    };
    const Case cases[] = {
        {"UTF-8", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"UTF-16 LE", utf16le},
        {"UTF-16 BE", utf16be},
        {"windows-1252", QByteArray("P\xE1gina|\x80 a\xF1o")},
    };
    for (const Case& k : cases)
        EXPECT_EQ(DecodeBookText(k.Bytes), text) << k.Name;

    // A UTF-16 text cut in the middle of a character loses only that byte.
    EXPECT_EQ(DecodeBookText(utf16le.left(utf16le.size() - 1)), text.left(text.size() - 1));
    EXPECT_EQ(DecodeBookText(utf16be.left(utf16be.size() - 1)), text.left(text.size() - 1));
    EXPECT_EQ(DecodeBookText(QByteArray()), "");
}

}   // namespace
