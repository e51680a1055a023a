#include "core/types/IniFiles.h"
#include "core/types/AnsiText.h"
#include "core/types/Exception.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(MemIniFile, SectionsAndKeysIgnoreCaseAndKeepOrder)
{
    TMemIniFile ini;
    ini.WriteString("Main", "Zeta", "1");
    ini.WriteString("main", "alpha", "2");
    ini.WriteString("Other", "X", "3");
    ini.WriteString("MAIN", "ZETA", "4");
    EXPECT_EQ(ini.ReadString("mAiN", "zeta", "d"), "4");
    EXPECT_EQ(ini.ReadString("Main", "missing", "d"), "d");
    EXPECT_EQ(ini.Text(), "[Main]\r\nZeta=4\r\nalpha=2\r\n\r\n[Other]\r\nX=3\r\n\r\n");
}

TEST(MemIniFile, TypedValues)
{
    TMemIniFile ini;
    ini.WriteBool("S", "On", true);
    ini.WriteBool("S", "Off", false);
    ini.WriteInteger("S", "I", -42);
    ini.WriteFloat("S", "F", 0.1);
    ini.WriteBinary("S", "B", QByteArray("\x00\xff\x10", 3));
    EXPECT_EQ(ini.ReadString("S", "On", ""), "1");
    EXPECT_EQ(ini.ReadString("S", "Off", ""), "0");
    EXPECT_EQ(ini.ReadString("S", "F", ""), "0.1");
    EXPECT_EQ(ini.ReadString("S", "B", ""), "00FF10");
    EXPECT_TRUE(ini.ReadBool("S", "On", false));
    EXPECT_FALSE(ini.ReadBool("S", "Off", true));
    EXPECT_EQ(ini.ReadInteger("S", "I", 0), -42);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "F", 0), 0.1);
    EXPECT_EQ(ini.ReadBinary("S", "B"), QByteArray("\x00\xff\x10", 3));

    // Any non-zero integer is true; unreadable numbers give the default.
    ini.WriteString("S", "Two", "2");
    ini.WriteString("S", "Bad", "x1");
    EXPECT_TRUE(ini.ReadBool("S", "Two", false));
    EXPECT_TRUE(ini.ReadBool("S", "Bad", true));
    EXPECT_EQ(ini.ReadInteger("S", "Bad", 7), 7);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Bad", 1.5), 1.5);
    ini.WriteString("S", "OddHex", "ABC");
    EXPECT_TRUE(ini.ReadBinary("S", "OddHex").isEmpty());
}

TEST(MemIniFile, ParsesDamagedTextWithoutLosingGoodValues)
{
    TMemIniFile ini;
    ini.SetText(
        "junk before sections\r\n[ A ]\r\n k = v \r\n;comment\r\nnoequals\n[B]\rx=1\r\n[A]\r\nm=2\r\n[unterminated\r\n");
    EXPECT_EQ(ini.ReadString("A", "k", ""), "v");
    EXPECT_EQ(ini.ReadString("A", "m", ""), "2");   // second [A] continues the first
    EXPECT_EQ(ini.ReadString("B", "x", ""), "1");
    QStringList secs;
    ini.ReadSections(secs);
    EXPECT_EQ(secs, QStringList({"A", "B"}));
    QStringList keys;
    ini.ReadSection("A", keys);
    // A line without '=' stays as a key-only line of its section.
    EXPECT_EQ(keys, QStringList({"k", "noequals", "m", "[unterminated"}));
}

TEST(MemIniFile, EraseDeleteAndRoundTripThroughAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.ini");
    {
        TMemIniFile ini(path);
        ini.WriteString("One", "a", QString::fromUtf8("caf\u00e9 \u20ac"));
        ini.WriteString("Two", "b", "2");
        ini.WriteString("Two", "c", "3");
        ini.DeleteKey("Two", "b");
        ini.WriteString("Three", "d", "4");
        ini.EraseSection("Three");
        ini.UpdateFile();
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes, QByteArray("[One]\r\na=caf\xe9 \x80\r\n\r\n[Two]\r\nc=3\r\n\r\n"));
    TMemIniFile again(path);
    EXPECT_EQ(again.ReadString("One", "a", ""), QString::fromUtf8("caf\u00e9 \u20ac"));
    EXPECT_FALSE(again.ValueExists("Two", "b"));
    EXPECT_FALSE(again.SectionExists("Three"));
}

// A settings file written on a full disk: the write fails aloud and the
// settings stored before stay whole, instead of a cut-short file taking
// their place.
TEST(MemIniFile, AFullDiskKeepsTheStoredSettingsAndRaises)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    {
        TMemIniFile ini(path);
        ini.WriteString("Agent", "Name", "Stored");
        ini.UpdateFile();
    }
    QFile stored(path);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray before = stored.readAll();
    stored.close();

    TMemIniFile ini(path);
    for (int i = 0; i < 2000; ++i)
        ini.WriteString("Big", QStringLiteral("Key%1").arg(i), QString(40, QLatin1Char('x')));
    QString message;
    {
        TFileSizeLimit full(4096);
        ASSERT_TRUE(full.Active());
        try
        {
            ini.UpdateFile();
        }
        catch (const Exception& e)
        {
            message = e.Message();
        }
    }
    EXPECT_TRUE(message.contains(path)) << message.toStdString();
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"settings.ini"});
}

TEST(AnsiText, MapsTheWindowsCodePage)
{
    EXPECT_EQ(AnsiToString(QByteArray("\x80\x93\xe9", 3)), QString::fromUtf8("\u20ac\u201c\u00e9"));
    EXPECT_EQ(StringToAnsi(QString::fromUtf8("\u20ac\u201c\u00e9\u4e2d")), QByteArray("\x80\x93\xe9?", 4));
}

// Every byte of the code page: the controls, ASCII, the 0x80-0x9F block
// (with its five unassigned bytes kept as the same-numbered controls) and
// Latin-1 above it; and the empty text, which is empty but not null.
TEST(AnsiText, EveryByteDecodesToItsCodePoint)
{
    const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                               0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QByteArray all;
    QString expected;
    for (int b = 0; b < 256; ++b)
    {
        all.append(static_cast<char>(b));
        expected.append(QChar(b >= 0x80 && b <= 0x9F ? high[b - 0x80] : static_cast<char16_t>(b)));
    }
    EXPECT_EQ(AnsiToString(all), expected);
    EXPECT_EQ(StringToAnsi(AnsiToString(all)), all);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(AnsiToString(all.mid(b, 1)), expected.mid(b, 1)) << "byte " << b;
    const QString empty = AnsiToString(QByteArray());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isNull());
    EXPECT_FALSE(AnsiToString(QByteArray("")).isNull());
}
