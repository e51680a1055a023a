#include "core/SystemInfo.h"

#include "core/CmdLine.h"
#include "core/FileUtils.h"
#include "core/IUi.h"
#include "core/types/Exception.h"
#include "core/types/SysUtils.h"

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

#include <arpa/inet.h>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString ReadTextFile(const QString& aPath)
{
    QFile f(aPath);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(f.readAll());
}

// The value of the first "name : value" line of a /proc text whose name is aName.
QString ProcValue(const QString& aText, const QString& aName)
{
    for (const QString& line : aText.split(QLatin1Char('\n')))
    {
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0 && line.left(colon).trimmed() == aName)
            return line.mid(colon + 1).trimmed();
    }
    return QString();
}

// "#,###": whole number with thousands separators; nothing for zero.
QString FormatWholeThousands(double aValue)
{
    const double rounded = std::round(aValue);
    if (rounded == 0)
        return QString();
    return FormatNumberText(rounded, 0);
}

QString ExceptionClass(const std::exception& e)
{
    if (auto* ex = dynamic_cast<const Exception*>(&e))
        return QString::fromLatin1(ex->ClassName());
    return QStringLiteral("Exception");
}

QString ExceptionMessage(const std::exception& e)
{
    if (auto* ex = dynamic_cast<const Exception*>(&e))
        return ex->Message();
    return QString::fromLocal8Bit(e.what());
}

QString MachineDetailsText()
{
    QString text;
    const QString id = ReadTextFile(QStringLiteral("/etc/machine-id")).trimmed();
    const QByteArray bytes = QByteArray::fromHex(id.left(16).toLatin1());
    if (bytes.size() == 8)
        text += QStringLiteral("System:") + BytesToDisplayText(bytes, 8) + CrLf;
    return text;
}

} // namespace

QString GetComputerNameStr()
{
    return QSysInfo::machineHostName();
}

QString GetWindowsUserName()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(static_cast<size_t>(size));
    passwd pwd{};
    passwd* result = nullptr;
    const int rc = getpwuid_r(geteuid(), &pwd, buffer.data(), buffer.size(), &result);
    if (rc == 0 && result && result->pw_name)
        return QString::fromLocal8Bit(result->pw_name).trimmed();
    const QString user = qEnvironmentVariable("USER").trimmed();
    if (!user.isEmpty())
        return user;
    return QStringLiteral("Error: ") + QString::fromLocal8Bit(std::strerror(rc != 0 ? rc : ENOENT));
}

QString GetLocalIPAddress()
{
    char host[256] = {};
    if (gethostname(host, sizeof(host) - 1) == 0)
    {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        addrinfo* list = nullptr;
        if (getaddrinfo(host, nullptr, &hints, &list) == 0 && list)
        {
            char text[INET_ADDRSTRLEN] = {};
            const auto* addr = reinterpret_cast<const sockaddr_in*>(list->ai_addr);
            const bool ok = inet_ntop(AF_INET, &addr->sin_addr, text, sizeof(text)) != nullptr;
            freeaddrinfo(list);
            if (ok)
                return QString::fromLatin1(text);
        }
    }
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return QString();
    QString found;
    for (ifaddrs* i = interfaces; i && found.isEmpty(); i = i->ifa_next)
    {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET)
            continue;
        const auto* addr = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
        if ((ntohl(addr->sin_addr.s_addr) >> 24) == 127)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &addr->sin_addr, text, sizeof(text)))
            found = QString::fromLatin1(text);
    }
    freeifaddrs(interfaces);
    return found;
}

QString ProcessorNameFromCpuInfo(const QString& aCpuInfo)
{
    for (const char* key : {"model name", "Model", "Processor", "cpu model", "Hardware"})
    {
        const QString value = ProcValue(aCpuInfo, QString::fromLatin1(key));
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

QString ProcessorSpeedFromCpuInfo(const QString& aCpuInfo)
{
    bool ok = false;
    const double mhz = ProcValue(aCpuInfo, QStringLiteral("cpu MHz")).toDouble(&ok);
    if (!ok || mhz <= 0)
        return QStringLiteral("Unavailable");
    return QStringLiteral("%1MHz").arg(static_cast<long long>(std::llround(mhz)));
}

QString GetProcessorName()
{
    return ProcessorNameFromCpuInfo(ReadTextFile(QStringLiteral("/proc/cpuinfo"))).trimmed();
}

QString GetProcessorSpeed()
{
    // The rated speed where the kernel reports it, else the current one.
    bool ok = false;
    const long long khz = ReadTextFile(QStringLiteral("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")).trimmed().toLongLong(&ok);
    if (ok && khz > 0)
        return QStringLiteral("%1MHz").arg((khz + 500) / 1000);
    return ProcessorSpeedFromCpuInfo(ReadTextFile(QStringLiteral("/proc/cpuinfo")));
}

int GetOSKind()
{
    return -1;
}

QString OSNameForKind(int aKind)
{
    static const char* const names[] = {"Unknown", "Windows 95", "Windows 98", "Windows 98 SE", "Windows ME",
                                        "Windows NT 4.0", "Windows 2000", "Windows XP", "Vista"};
    const int index = aKind + 1;
    if (index < 0 || index >= static_cast<int>(std::size(names)))
        return QString::fromLatin1(names[0]);
    return QString::fromLatin1(names[index]);
}

QString GetOSName()
{
    return OSNameForKind(GetOSKind());
}

QString MemoryInfoTextFromMemInfo(const QString& aMemInfo)
{
    // Values are given in kB (of 1024 bytes).
    auto kilobytes = [&](const char* aName, bool& aOk) {
        const QString v = ProcValue(aMemInfo, QString::fromLatin1(aName));
        return v.section(QLatin1Char(' '), 0, 0).toDouble(&aOk);
    };
    bool okTotal = false;
    bool okAvail = false;
    const double total = kilobytes("MemTotal", okTotal);
    double avail = kilobytes("MemAvailable", okAvail);
    if (!okAvail)
        avail = kilobytes("MemFree", okAvail);
    if (!okTotal || !okAvail)
        throw EOSError(QStringLiteral("The memory sizes cannot be read."));
    return QStringLiteral("Total Physical Memory: ") + FormatWholeThousands(total / 1024) + QStringLiteral(" MB") + CrLf
        + QStringLiteral("Phys Memory Available: ") + FormatWholeThousands(avail / 1024) + QStringLiteral(" MB");
}

QString GetMemoryInfoText()
{
    return MemoryInfoTextFromMemInfo(ReadTextFile(QStringLiteral("/proc/meminfo")));
}

QString GetSystemInfoText()
{
    QString text;
    try
    {
        text += QStringLiteral("CPU Speed: %1%2").arg(GetProcessorSpeed(), CrLf);
    }
    catch (const std::exception& e)
    {
        text += QStringLiteral("CPU Speed: Unavailable (") + ExceptionClass(e) + QStringLiteral(")") + CrLf;
    }
    try
    {
        text += QStringLiteral("Processor: ") + GetProcessorName().trimmed() + CrLf;
    }
    catch (const std::exception& e)
    {
        text += QStringLiteral("Unable to get processor information & count. (%1 [%2])").arg(ExceptionMessage(e), ExceptionClass(e));
    }
    try
    {
        TUiScreens screens;
        if (!Ui().Screens(screens))
            throw EInvalidOperation(QStringLiteral("There is no screen."));
        text += QStringLiteral("Screen: %1, %2").arg(screens.PrimaryScreen.width()).arg(screens.PrimaryScreen.height())
            + CrLf;
    }
    catch (const std::exception& e)
    {
        text += QStringLiteral("Screen: Unavailable (") + ExceptionClass(e) + QStringLiteral(")") + CrLf;
    }
    try
    {
        text += GetMemoryInfoText() + CrLf;
    }
    catch (const std::exception& e)
    {
        text += QStringLiteral("Physical Memory: Unavailable (") + ExceptionClass(e) + QStringLiteral(")") + CrLf;
    }
    try
    {
        text += QStringLiteral("OS: ") + GetOSName() + CrLf;
    }
    catch (const std::exception& e)
    {
        text += QStringLiteral("OS: Unavailable (") + ExceptionClass(e) + QStringLiteral(")") + CrLf;
    }
    try
    {
        text += QStringLiteral("EXE Date: ") + DateToStr(GetProgramFileDate());
    }
    catch (const std::exception& e)
    {
        text += QStringLiteral("EXE Date: Unavailable (") + ExceptionClass(e) + QStringLiteral(")");
    }
    try
    {
        text += CrLf + MachineDetailsText();
    }
    catch (const std::exception&)
    {
    }
    return text;
}

QString BytesToDisplayText(const QByteArray& aBytes, int aCount)
{
    QString text;
    const int count = std::min<int>(std::max(aCount, 0), static_cast<int>(aBytes.size()));
    for (int i = 0; i < count; ++i)
    {
        const auto b = static_cast<unsigned char>(aBytes[i]);
        if (b >= 32 && b <= 121)
            text += QLatin1Char(static_cast<char>(b));
        else
            text += QStringLiteral(" $%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}

bool IsShiftDown()
{
    return Ui().IsShiftDown();
}

bool UseSkins()
{
    return !CmdLineParamExists(QStringLiteral("/NoSkin"));
}
