#pragma once
// The web-service channel of the program: its settings for the run and the
// object that carries one conversation.
//
// Settings (section "ServerComm" of the machine INI file, GetDataFolder + the
// executable's name + ".INI"): "UseTCPIP", "TCPIPAddress", "TCPIPPort"; the
// switches "/UseTCPIP", "/TCPIPAddress:<host>" and "/TCPIPPort:<n>" override
// them for one run, and a run that took a value from the command line never
// writes the values back. The HTTPS target starts as the installation's
// "ServerURL" (DefaultServerURL); with none, and TCP off, nothing goes on the
// network.
#include "platform/remoting/RemoteChannel.h"

#include <QString>
#include <memory>

// The text of a call made while no web service is configured.
inline constexpr const char* SNoWebServiceConfigured = "No web service is configured for this installation.";

// GetDataFolder + the executable's file name with the extension ".INI".
QString ServerCommIniFileName();

// Loads the settings when the program starts: the INI values (each with the
// current value as default), then the switches; the write-back flag is set
// first and cleared by a switch that changes a value. The target URL becomes
// DefaultServerURL() (an address that is not https:// is refused when a call
// is made). aIniFile empty: ServerCommIniFileName().
void LoadServerCommSettings(const QString& aIniFile = QString());
// Writes the three values back to the INI file when the write-back flag is
// still set and the file's folder exists; failures are ignored. Run at
// program end.
void SaveServerCommSettings(const QString& aIniFile = QString());
// Whether the values will be written back (cleared by a switch that changed one).
bool ServerCommWriteBack();
void SetServerCommWriteBack(bool aValue);   // for tests

// Whether a conversation can go anywhere (ChannelConfigured).
bool ServerCommConfigured();

// One conversation with the web service: made, used by one proxy call on one
// thread, freed. The channel is a TCP channel with the host and port when TCP
// is on, else an HTTPS channel on the target URL (10 s read time-out, the
// TLS rules of platform/remoting/TlsSettings.h). Each answer's size is traced
// as "Received Stream Size" when tracing is on.
class TFWServerComm
{
public:
    // ERemotingError with SNoWebServiceConfigured when nothing is configured.
    TFWServerComm();
    ~TFWServerComm();
    TFWServerComm(const TFWServerComm&) = delete;
    TFWServerComm& operator=(const TFWServerComm&) = delete;

    TRemoteChannel& Channel() { return *FROChannel; }
    bool UsesTCP() const { return FUsesTCP; }

private:
    std::unique_ptr<TRemoteChannel> FROChannel;
    bool FUsesTCP = false;
};
