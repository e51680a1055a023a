/*
 * Checks how the connection settings come together: defaults, then the [ServerComm] section of the
 * INI file, then command line switches, with the result held in program-wide channel settings. A
 * switch that really changes a value also turns off write-back, and saving then leaves the file as
 * it was. Loading must therefore come before saving, as it decides whether the save does anything.
 * The last tests cover the file's location, unusable paths and the choice of transport when a
 * conversation is opened.
 */
#include "shell/support/ServerCommClass.h"

#include "core/CmdLine.h"
#include "core/INIFileConfig.h"
#include "core/SystemFolders.h"
#include "core/types/IniFiles.h"
#include "platform/remoting/ChannelSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Leaves the program-wide settings, the command line and the write-back
// flag as they were.
class ServerCommClassTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        // Only the path is set; no file exists until a test writes one, which gives the "no file"
        // case.
        FIniFile = FDir.filePath("PELX.INI");
        FSaved = ChannelSettings();
        // Starts from default settings, so values left by an earlier test cannot pass for loaded
        // ones.
        SetChannelSettings(TChannelSettings());
    }
    void TearDown() override
    {
        SetCommandLineArgs({});
        SetChannelSettings(FSaved);
        // A test with a switch turns the flag off, and it would stay off for the tests that
        // follow.
        SetServerCommWriteBack(true);
    }

    // Goes through a file on disk, as the functions under test take a file name.
    void WriteIni(const QString& aText)
    {
        TMemIniFile Ini(FIniFile);
        Ini.SetText(aText);
        Ini.UpdateFile();
    }

    QTemporaryDir FDir;
    QString FIniFile;
    TChannelSettings FSaved;
};

const QString StoredIni = "[ServerComm]\nUseTCPIP=0\nTCPIPAddress=10.0.0.5\nTCPIPPort=9000";

}   // namespace

// A switch counts only if its value is usable and differs from the one loaded. Port 9100 replaces
// 9000 and ends write-back; 0, -5, 70000 and "abc" are ignored, so 9000 stays and write-back
// remains on. /UseTCPIP changes nothing when TCP is already on, and its letter case does not
// matter. An unreadable stored port gives the default 8090.
TEST_F(ServerCommClassTest, IniValuesThenSwitches)
{
    struct TCase
    {
        const char* Name;
        QString Ini;
        QStringList Args;
        bool UseTCPIP;
        QString Address;
        int Port;
        bool WriteBack;
    };
    const std::vector<TCase> Cases = {
        {"no file, no switch", "", {}, false, "127.0.0.1", 8090, true},
        {"stored values", StoredIni, {}, false, "10.0.0.5", 9000, true},
        {"stored TCP on", "[ServerComm]\nUseTCPIP=1", {}, true, "127.0.0.1", 8090, true},
        {"/UseTCPIP turns it on", StoredIni, {"/UseTCPIP"}, true, "10.0.0.5", 9000, false},
        {"/UseTCPIP with TCP already on", "[ServerComm]\nUseTCPIP=1", {"/usetcpip"}, true, "127.0.0.1", 8090, true},
        {"/TCPIPAddress", StoredIni, {"/TCPIPAddress:rates.example.com"}, false, "rates.example.com", 9000, false},
        {"/TCPIPAddress empty", StoredIni, {"/TCPIPAddress:"}, false, "10.0.0.5", 9000, true},
        {"/TCPIPPort", StoredIni, {"/TCPIPPort:9100"}, false, "10.0.0.5", 9100, false},
        {"/TCPIPPort 0", StoredIni, {"/TCPIPPort:0"}, false, "10.0.0.5", 9000, true},
        {"/TCPIPPort not a number", StoredIni, {"/TCPIPPort:abc"}, false, "10.0.0.5", 9000, true},
        {"/TCPIPPort negative", StoredIni, {"/TCPIPPort:-5"}, false, "10.0.0.5", 9000, true},
        {"/TCPIPPort above 65535", StoredIni, {"/TCPIPPort:70000"}, false, "10.0.0.5", 9000, true},
        {"all three", StoredIni, {"/UseTCPIP", "/TCPIPAddress:h", "/TCPIPPort:1"}, true, "h", 1, false},
        {"unreadable stored port", "[ServerComm]\nTCPIPPort=port", {}, false, "127.0.0.1", 8090, true},
    };
    for (const TCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        // File, settings and switches are all renewed for each case, so no case inherits values
        // from the one before.
        QFile::remove(FIniFile);
        if (!C.Ini.isEmpty())
            WriteIni(C.Ini);
        SetChannelSettings(TChannelSettings());
        SetCommandLineArgs(C.Args);
        LoadServerCommSettings(FIniFile);
        const TChannelSettings S = ChannelSettings();
        EXPECT_EQ(S.UseTCPIP, C.UseTCPIP);
        EXPECT_EQ(S.TCPIPAddress, C.Address);
        EXPECT_EQ(S.TCPIPPort, C.Port);
        EXPECT_EQ(ServerCommWriteBack(), C.WriteBack);
        EXPECT_EQ(S.TargetURL, DefaultServerURL());
    }
}

TEST_F(ServerCommClassTest, ValuesChangedDuringTheRunAreWrittenBack)
{
    // The second section proves that saving changes its own keys and keeps the rest of the file.
    WriteIni(StoredIni + "\n[Other]\nKeep=yes");
    LoadServerCommSettings(FIniFile);
    SetChannelUseTCPIP(true);
    SetChannelTCPIPAddress("192.168.1.9");
    SetChannelTCPIPPort(7000);
    SaveServerCommSettings(FIniFile);
    // Reads the file anew, so the checks see what was really stored and not the settings in
    // memory.
    const TMemIniFile Ini(FIniFile);
    EXPECT_TRUE(Ini.ReadBool("ServerComm", "UseTCPIP", false));
    EXPECT_EQ(Ini.ReadString("ServerComm", "TCPIPAddress", ""), "192.168.1.9");
    EXPECT_EQ(Ini.ReadInteger("ServerComm", "TCPIPPort", 0), 7000);
    EXPECT_EQ(Ini.ReadString("Other", "Keep", ""), "yes");
}

TEST_F(ServerCommClassTest, ASwitchedRunNeverStoresItsValues)
{
    WriteIni(StoredIni);
    SetCommandLineArgs({"/UseTCPIP"});
    LoadServerCommSettings(FIniFile);
    ASSERT_TRUE(ChannelUseTCPIP());
    // Write-back is decided for the run as a whole, not for each value: the switch concerned TCP
    // alone, yet the new port is not stored either.
    SetChannelTCPIPPort(7000);   // changed later in the run: still not stored
    SaveServerCommSettings(FIniFile);
    const TMemIniFile Ini(FIniFile);
    // The fallback is true, so a false result can only come from the file.
    EXPECT_FALSE(Ini.ReadBool("ServerComm", "UseTCPIP", true));
    EXPECT_EQ(Ini.ReadInteger("ServerComm", "TCPIPPort", 0), 9000);
}

TEST_F(ServerCommClassTest, MissingFolderOrUnwritableFileIsIgnored)
{
    const QString Missing = FDir.filePath("gone/PELX.INI");
    LoadServerCommSettings(Missing);
    // Saving must not raise, nor create the missing folder.
    EXPECT_NO_THROW(SaveServerCommSettings(Missing));
    EXPECT_FALSE(QFile::exists(Missing));

    // A folder where the file should be: the write fails quietly.
    const QString Blocked = FDir.filePath("Blocked.INI");
    ASSERT_TRUE(QDir(FDir.path()).mkdir("Blocked.INI"));
    EXPECT_NO_THROW(SaveServerCommSettings(Blocked));
}

TEST_F(ServerCommClassTest, IniFileIsInTheDataFolderNamedAfterTheProgram)
{
    const QString Name = ServerCommIniFileName();
    EXPECT_TRUE(Name.startsWith(GetDataFolder())) << Name.toStdString();
    EXPECT_TRUE(Name.endsWith(".INI"));
    // What follows the data folder has no further slash, so the file lies directly in it and not
    // in a subfolder.
    EXPECT_FALSE(Name.mid(GetDataFolder().size()).contains('/'));
}

TEST_F(ServerCommClassTest, NothingConfiguredMeansNoConversation)
{
    SetChannelSettings(TChannelSettings());
    EXPECT_FALSE(ServerCommConfigured());
    try
    {
        // The constructor itself must raise, so no conversation object exists without a
        // destination.
        TFWServerComm Comm;
        ADD_FAILURE() << "a conversation without a web service";
    }
    catch (const ERemotingError& E)
    {
        EXPECT_EQ(E.Message(), "No web service is configured for this installation.");
    }
    SetChannelTargetURL("https://service.example.com/Bin");
    TFWServerComm Https;
    EXPECT_FALSE(Https.UsesTCP());
    EXPECT_EQ(Https.Channel().Target(), "https://service.example.com/Bin");
    // The HTTPS address is still set, so this shows that TCP wins when both are configured. The
    // target is then made of the default address and port.
    SetChannelUseTCPIP(true);
    TFWServerComm Tcp;
    EXPECT_TRUE(Tcp.UsesTCP());
    EXPECT_EQ(Tcp.Channel().Target(), "127.0.0.1:8090");
}
