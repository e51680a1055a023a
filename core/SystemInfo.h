#pragma once
// Texts that describe the computer for logs, error reports and backup
// archives, and a few questions about the session (Shift held, skins).
// The Windows sources of these facts have Linux counterparts: the host
// name, the user database, /proc/cpuinfo, /proc/meminfo, /etc/machine-id.
#include <QByteArray>
#include <QString>

// The computer's host name; empty on failure.
QString GetComputerNameStr();
// The logged-on user's name, trimmed; "Error: " + the system's message when
// it cannot be found.
QString GetWindowsUserName();
// The first IPv4 address of this computer's host name, dotted; when the host
// name does not resolve, the first IPv4 address of a network interface other
// than loopback; empty when there is none.
QString GetLocalIPAddress();

// The processor's model name, trimmed; empty when unknown.
QString GetProcessorName();
// The processor's speed as "%dMHz"; "Unavailable" when it cannot be read.
QString GetProcessorSpeed();
// The same, from the text of /proc/cpuinfo.
QString ProcessorNameFromCpuInfo(const QString& aCpuInfo);
QString ProcessorSpeedFromCpuInfo(const QString& aCpuInfo);

// The Windows kind: 0 Windows 95 ... 7 Vista; -1 for every other system,
// this one included.
int GetOSKind();
// "Unknown", "Windows 95", ... "Vista" by GetOSKind.
QString GetOSName();
// The name for a kind; "Unknown" for kinds outside the table.
QString OSNameForKind(int aKind);

// "Total Physical Memory: 15,890 MB" CR LF "Phys Memory Available: 9,876 MB"
// (megabytes of 1,048,576 bytes). Raises EOSError when the memory sizes
// cannot be read.
QString GetMemoryInfoText();
// The same from the text of /proc/meminfo.
QString MemoryInfoTextFromMemInfo(const QString& aMemInfo);

// The multi-line description written into backup archives and error
// reports: CPU speed, processor, screen, memory, system name, program date,
// then a "System:" line made from the machine id. (The registered owner and
// the drive serial numbers of the original description have no counterpart
// here.)
QString GetSystemInfoText();

// The first aCount bytes: 32 to 121 as their characters, any other byte as
// " $" and two hexadecimal digits.
QString BytesToDisplayText(const QByteArray& aBytes, int aCount);

// The Shift key is held down (asked of the installed IUi; false without a
// desktop).
bool IsShiftDown();
// False when the command line holds "/NoSkin".
bool UseSkins();
