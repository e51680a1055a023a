/*
 * Keeps one settings value for the process behind a single mutex. The getters work on a copy of
 * the whole value taken under the lock, while the setters lock and write in place. Settings()
 * takes no lock itself, so its callers must hold SettingsLock, and a setter must not call
 * ChannelSettings() while holding it, because the mutex is not recursive.
 */
#include "platform/remoting/ChannelSettings.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex SettingsLock;
TChannelSettings& Settings()
{
    static TChannelSettings Value;
    return Value;
}
}   // namespace

TChannelSettings ChannelSettings()
{
    QMutexLocker Lock(&SettingsLock);
    return Settings();
}

void SetChannelSettings(const TChannelSettings& aSettings)
{
    QMutexLocker Lock(&SettingsLock);
    Settings() = aSettings;
}

QString ChannelTargetURL()
{
    return ChannelSettings().TargetURL;
}

void SetChannelTargetURL(const QString& aValue)
{
    QMutexLocker Lock(&SettingsLock);
    Settings().TargetURL = aValue;
}

bool ChannelUseTCPIP()
{
    return ChannelSettings().UseTCPIP;
}

void SetChannelUseTCPIP(bool aValue)
{
    QMutexLocker Lock(&SettingsLock);
    Settings().UseTCPIP = aValue;
}

QString ChannelTCPIPAddress()
{
    return ChannelSettings().TCPIPAddress;
}

void SetChannelTCPIPAddress(const QString& aValue)
{
    QMutexLocker Lock(&SettingsLock);
    Settings().TCPIPAddress = aValue;
}

int ChannelTCPIPPort()
{
    return ChannelSettings().TCPIPPort;
}

void SetChannelTCPIPPort(int aValue)
{
    QMutexLocker Lock(&SettingsLock);
    Settings().TCPIPPort = aValue;
}

bool ChannelConfigured()
{
    // The tests share one copy, so a concurrent setter cannot mix old and new fields.
    const TChannelSettings S = ChannelSettings();
    if (S.UseTCPIP)
        return !S.TCPIPAddress.trimmed().isEmpty() && S.TCPIPPort > 0 && S.TCPIPPort <= 65535;
    return !S.TargetURL.trimmed().isEmpty();
}
