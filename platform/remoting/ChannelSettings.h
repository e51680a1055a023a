#pragma once
// The program-wide settings of the web-service channel: the HTTPS target,
// TCP instead of HTTPS, the TCP host and port. One set for the whole run,
// read and written from any thread; the shell loads them from the machine
// INI file and the command line (shell/support/ServerCommClass.h) and the
// base window edits them (its TargetURL, UseTCPIP, TCPIPAddress, TCPIPPort).
#include <QString>

struct TChannelSettings
{
    QString TargetURL;   // https:// only; empty: no web service
    bool UseTCPIP = false;
    QString TCPIPAddress = "127.0.0.1";
    int TCPIPPort = 8090;
};

// A copy of the current settings.
TChannelSettings ChannelSettings();
void SetChannelSettings(const TChannelSettings& aSettings);

QString ChannelTargetURL();
void SetChannelTargetURL(const QString& aValue);
bool ChannelUseTCPIP();
void SetChannelUseTCPIP(bool aValue);
QString ChannelTCPIPAddress();
void SetChannelTCPIPAddress(const QString& aValue);
int ChannelTCPIPPort();
void SetChannelTCPIPPort(int aValue);

// Whether a call may go on the network: TCP is on (with a host and a port
// above 0), or the HTTPS target is set.
bool ChannelConfigured();
