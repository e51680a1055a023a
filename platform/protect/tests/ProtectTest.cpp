/*
 * Checks the sealing of secrets against real key files in a temporary folder. Each test starts
 * with the key folder set to a path that does not exist yet, then seals and opens texts and looks
 * at the key file, its mode and its neighbours. The key folder is state shared by the whole
 * process, so the fixture sets it before each test and restores it afterwards. Calling
 * SetProtectKeyFolder again with the same folder also drops the key held in memory, which the
 * tests use to act out a restart.
 */
#include "platform/protect/Protect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class ProtectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FTemp.isValid());
        // The folder is only named here, not made, so the first ProtectText of a test must create
        // both the folder and the key.
        FKeyFolder = FTemp.filePath("keys");
        SetProtectKeyFolder(FKeyFolder);
    }
    // Goes back to the standard folder, so that nothing run later points into the temporary
    // folder, which is deleted with FTemp.
    void TearDown() override { SetProtectKeyFolder(QString()); }

    QString KeyFile() const { return FKeyFolder + "/protect.key"; }

    static QString Open(const QString& aSealed, bool& aOk) { return UnprotectText(aSealed, aOk); }

    QTemporaryDir FTemp;
    QString FKeyFolder;
};

TEST_F(ProtectTest, RoundTripsTextsOfEveryKind)
{
    // The samples hold what a careless text encoding would alter: a trailing blank, line breaks, a
    // percent sequence, characters outside ASCII, an empty text and a long one.
    const QString texts[] = {
        "",
        "masterkey",
        "MixedCase With Blanks ",
        QString::fromUtf8("p\xC3\xA4ss \xE2\x82\xAC \xF0\x9F\x94\x91"),
        "line\r\nbreak\ttab%41+",
        QString(5000, QChar('x')),
    };
    for (const QString& text : texts)
    {
        const QString sealed = ProtectText(text);
        EXPECT_TRUE(sealed.startsWith(ProtectedTextPrefix));
        EXPECT_TRUE(IsProtectedText(sealed));
        for (QChar c : sealed)
        {
            // The range starts at 0x21, so a blank fails too: a sealed value has to survive
            // storage that trims or splits at blanks.
            ASSERT_TRUE(c.unicode() >= 0x21 && c.unicode() <= 0x7E) << "not printable in " << sealed.toStdString();
        }
        // An empty text is contained in every string, so the check would fail for it without
        // meaning anything.
        if (!text.isEmpty())
        {
            EXPECT_FALSE(sealed.contains(text));
        }
        bool ok = false;
        EXPECT_EQ(Open(sealed, ok), text);
        EXPECT_TRUE(ok);
    }
}

TEST_F(ProtectTest, SealingTheSameTextTwiceGivesDifferentValues)
{
    const QString a = ProtectText("secret");
    const QString b = ProtectText("secret");
    // Each sealing draws a new nonce, so equal secrets cannot be recognised by equal stored texts.
    EXPECT_NE(a, b);
    bool ok = false;
    EXPECT_EQ(Open(b, ok), "secret");
    EXPECT_TRUE(ok);
}

TEST_F(ProtectTest, KeyFileIsMadeOwnerOnlyWith32BytesAndKept)
{
    EXPECT_FALSE(QFile::exists(KeyFile()));
    const QString sealed = ProtectText("kept");
    ASSERT_TRUE(QFile::exists(KeyFile()));
    EXPECT_EQ(ProtectKeyFileName(), KeyFile());
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(KeyFile()).constData(), &st), 0);
    // The mask drops the file type bits that st_mode also carries and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    QFile f(KeyFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray key = f.readAll();
    f.close();

    // A fresh start (key read again from the file) still opens the value,
    // and sealing again does not replace the key.
    SetProtectKeyFolder(FKeyFolder);
    bool ok = false;
    EXPECT_EQ(Open(sealed, ok), "kept");
    EXPECT_TRUE(ok);
    ProtectText("more");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), key);
    // No temporary files are left behind.
    EXPECT_EQ(QDir(FKeyFolder).entryList(QDir::Files | QDir::Hidden), QStringList{"protect.key"});
}

TEST_F(ProtectTest, KeyFileReadableByOthersIsMadeOwnerOnly)
{
    ProtectText("x");
    ASSERT_EQ(::chmod(QFile::encodeName(KeyFile()).constData(), 0644), 0);
    // Forgets the key in memory; the next ProtectText then has to go back to the file and meets
    // its widened mode.
    SetProtectKeyFolder(FKeyFolder);
    ProtectText("y");
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(KeyFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ProtectTest, OpeningWithoutAKeyFailsAndMakesNoKey)
{
    // Sealed under another user's key (another folder).
    SetProtectKeyFolder(FTemp.filePath("other"));
    const QString foreign = ProtectText("theirs");
    SetProtectKeyFolder(FKeyFolder);
    // Starts as true, so the false expected below can only come from the call.
    bool ok = true;
    EXPECT_EQ(Open(foreign, ok), "");
    EXPECT_FALSE(ok);
    EXPECT_FALSE(QFile::exists(KeyFile()));
}

TEST_F(ProtectTest, DamagedOrForeignValuesAreNotReadable)
{
    const QString good = ProtectText("secret value");
    SetProtectKeyFolder(FTemp.filePath("other"));
    const QString otherKey = ProtectText("secret value");
    SetProtectKeyFolder(FKeyFolder);

    const int prefixLen = static_cast<int>(qstrlen(ProtectedTextPrefix));
    // For this 12-character text the raw value has 40 bytes: nonce 0 to 11, ciphertext 12 to 23,
    // tag 24 to 39. Index 13 below therefore hits the ciphertext and the last index the tag.
    QByteArray raw = QByteArray::fromBase64(good.mid(prefixLen).toLatin1());
    auto reseal = [&](QByteArray bytes) { return QString(ProtectedTextPrefix) + QString::fromLatin1(bytes.toBase64()); };
    QByteArray flippedText = raw;
    flippedText[13] = static_cast<char>(flippedText[13] ^ 0x01);
    QByteArray flippedTag = raw;
    flippedTag[raw.size() - 1] = static_cast<char>(flippedTag[raw.size() - 1] ^ 0x80);
    QByteArray flippedNonce = raw;
    flippedNonce[0] = static_cast<char>(flippedNonce[0] ^ 0x01);

    // The 27-byte case is one byte short of nonce plus tag (12 + 16 = 28), the least a sealed
    // value can have. Cutting four characters from the end removes the last base64 group and
    // leaves 39 of the 40 bytes.
    const QString cases[] = {
        "",
        "secret value",
        ProtectedTextPrefix,
        QString(ProtectedTextPrefix) + "not base64 !!",
        QString(ProtectedTextPrefix) + "AAAA",
        reseal(raw.left(27)),
        reseal(raw.left(raw.size() - 1)),
        reseal(flippedText),
        reseal(flippedTag),
        reseal(flippedNonce),
        QString("PXP2:") + good.mid(prefixLen),
        good + "A",
        good.left(good.size() - 4),
        QString(ProtectedTextPrefix) + QString::fromUtf8("\xC3\xA4") + good.mid(prefixLen),
        otherKey,
    };
    for (const QString& c : cases)
    {
        bool ok = true;
        EXPECT_EQ(Open(c, ok), "") << c.toStdString();
        EXPECT_FALSE(ok) << c.toStdString();
    }
    bool ok = false;
    EXPECT_EQ(Open(good, ok), "secret value");
    EXPECT_TRUE(ok);
}

TEST_F(ProtectTest, DamagedKeyFileIsKeptAsideAndReplaced)
{
    // The fixture does not make the folder, and the damaged key file has to be written before any
    // key exists.
    ASSERT_TRUE(QDir().mkpath(FKeyFolder));
    {
        QFile f(KeyFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("short");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(KeyFile()).constData(), 0600), 0);
    bool ok = true;
    // 40 bytes are long enough for a nonce and a tag, so the value is not refused for its length
    // alone.
    const QString before = ProtectedTextPrefix + QString(QByteArray(40, 'a').toBase64());
    Open(before, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(QFileInfo(KeyFile()).size(), 5) << "opening must not touch a damaged key";

    const QString sealed = ProtectText("new");
    EXPECT_EQ(QFileInfo(KeyFile()).size(), 32);
    QFile damaged(KeyFile() + ".damaged");
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    EXPECT_EQ(damaged.readAll(), QByteArray("short"));
    EXPECT_EQ(Open(sealed, ok), "new");
    EXPECT_TRUE(ok);
}

TEST_F(ProtectTest, KeyThatCannotBeMadeRaisesAClearError)
{
    // A file where the key's folder should be: no folder can be made there.
    QFile blocker(FTemp.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SetProtectKeyFolder(FTemp.filePath("blocker/keys"));
    try
    {
        ProtectText("x");
        ADD_FAILURE() << "no error raised";
    }
    catch (const EProtectError& e)
    {
        EXPECT_TRUE(e.Message().contains("protection key")) << e.Message().toStdString();
    }
}

TEST_F(ProtectTest, KeyFileOfTheStandardFolder)
{
    // Only the names are asked for and nothing is sealed, so the test makes no key in the real
    // configuration folder.
    SetProtectKeyFolder(QString());
    EXPECT_TRUE(ProtectKeyFolder().endsWith("/Fenwold, Inc.")) << ProtectKeyFolder().toStdString();
    EXPECT_EQ(ProtectKeyFileName(), ProtectKeyFolder() + "/protect.key");
}

}  // namespace
