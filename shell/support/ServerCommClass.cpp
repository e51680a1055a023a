#include "shell/support/ServerCommClass.h"

#include "core/CmdLine.h"
#include "core/FileUtils.h"
#include "core/INIFileConfig.h"
#include "core/SystemFolders.h"
#include "core/types/IniFiles.h"
#include "platform/remoting/ChannelSettings.h"
#include "platform/trace/Trace.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>

namespace {

const char* const Section = "ServerComm";
std::atomic<bool> WriteBack{true};

QString IniFileOrDefault(const QString& aIniFile)
{
    return aIniFile.isEmpty() ? ServerCommIniFileName() : aIniFile;
}

}   // namespace

QString ServerCommIniFileName()
{
    QString Name = QFileInfo(GetProgramFileName()).fileName();
    const qsizetype Dot = Name.lastIndexOf('.');
    if (Dot > 0)
        Name.truncate(Dot);
    if (Name.isEmpty())
        return QString();
    return GetDataFolder() + Name + ".INI";
}

void LoadServerCommSettings(const QString& aIniFile)
{
    WriteBack = true;
    TChannelSettings S = ChannelSettings();
    S.TargetURL = DefaultServerURL().trimmed();

    const QString IniFile = IniFileOrDefault(aIniFile);
    if (!IniFile.isEmpty())
    {
        const TMemIniFile Ini(IniFile);
        S.UseTCPIP = Ini.ReadBool(Section, "UseTCPIP", S.UseTCPIP);
        S.TCPIPAddress = Ini.ReadString(Section, "TCPIPAddress", S.TCPIPAddress);
        S.TCPIPPort = Ini.ReadInteger(Section, "TCPIPPort", S.TCPIPPort);
    }

    if (!S.UseTCPIP && CmdLineSwitchExists("/UseTCPIP"))
    {
        S.UseTCPIP = true;
        WriteBack = false;
    }
    const QString Address = GetCmdLineSwitchValue("/TCPIPAddress");
    if (!Address.isEmpty())
    {
        S.TCPIPAddress = Address;
        WriteBack = false;
    }
    bool Ok = false;
    const int Port = GetCmdLineSwitchValue("/TCPIPPort").toInt(&Ok);
    // A port must also fit the 16 bits of a TCP port; a larger number is
    // ignored like 0 or a word.
    if (Ok && Port > 0 && Port <= 65535)
    {
        S.TCPIPPort = Port;
        WriteBack = false;
    }
    SetChannelSettings(S);
}

void SaveServerCommSettings(const QString& aIniFile)
{
    if (!WriteBack)
        return;
    const QString IniFile = IniFileOrDefault(aIniFile);
    if (IniFile.isEmpty() || !QFileInfo(QFileInfo(IniFile).absolutePath()).isDir())
        return;
    try
    {
        const TChannelSettings S = ChannelSettings();
        TMemIniFile Ini(IniFile);
        Ini.WriteBool(Section, "UseTCPIP", S.UseTCPIP);
        Ini.WriteString(Section, "TCPIPAddress", S.TCPIPAddress);
        Ini.WriteInteger(Section, "TCPIPPort", S.TCPIPPort);
        Ini.UpdateFile();
    }
    catch (const std::exception&)
    {
        // A settings file that cannot be written costs only the remembered values.
    }
}

bool ServerCommWriteBack()
{
    return WriteBack;
}

void SetServerCommWriteBack(bool aValue)
{
    WriteBack = aValue;
}

bool ServerCommConfigured()
{
    return ChannelConfigured();
}

TFWServerComm::TFWServerComm()
{
    if (!ServerCommConfigured())
        throw ERemotingError(SNoWebServiceConfigured);
    FROChannel = MakeRemoteChannel();
    FUsesTCP = ChannelUseTCPIP();
    FROChannel->OnReceivedStream = [](qsizetype aSize) {
        if (TracingOn)
            TTrace::Instance().SendValue("Received Stream Size", static_cast<long long>(aSize));
    };
}

TFWServerComm::~TFWServerComm() = default;
