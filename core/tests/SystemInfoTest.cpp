/*
 * Checks the functions that describe the machine, in two ways. Parsers that take their input as an
 * argument get literal cpuinfo, meminfo or byte text and must return an exact result, while
 * functions that ask the running host are mostly held to a pattern, because their values differ
 * between hosts. Where the screen or the Shift key matters, a test creates a TDesktopTestUi and
 * sets its fields before making the call.
 */
#include "core/SystemInfo.h"

#include "core/CmdLine.h"
#include "DesktopTestUi.h"
#include "core/types/Exception.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(SystemInfo, BytesToDisplayText)
{
    struct Case { QByteArray bytes; int count; const char* expected; };
    // The second row probes the edges of the plain range: 0x20 and 0x79 come out as themselves,
    // while 0x1F, 0x7A and 0xFF become a space, a dollar sign and two hex digits. Rows with
    // unprintable bytes give their length, since a QByteArray built from a bare literal would stop
    // at the zero byte. The count is a limit: 10 over three bytes shows three, and -1 shows none.
    const Case cases[] = {
        {"ABC", 3, "ABC"},
        {QByteArray("\x1f\x20\x79\x7a\xff", 5), 5, " $1F y $7A $FF"},
        {QByteArray("\x00\x0a", 2), 2, " $00 $0A"},
        {"ABC", 2, "AB"},
        {"ABC", 10, "ABC"},
        {"ABC", -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BytesToDisplayText(c.bytes, c.count), c.expected) << c.expected;
}

TEST(SystemInfo, OSNames)
{
    // Both ends of the table are covered: -1, -5 and 8, the number after Vista, have no name and
    // fall back to "Unknown".
    const std::pair<int, const char*> cases[] = {
        {-1, "Unknown"}, {0, "Windows 95"}, {2, "Windows 98 SE"}, {4, "Windows NT 4.0"},
        {6, "Windows XP"}, {7, "Vista"}, {8, "Unknown"}, {-5, "Unknown"},
    };
    for (const auto& [kind, name] : cases)
        EXPECT_EQ(OSNameForKind(kind), name) << kind;
    // The "OS: Unknown" line in SystemInfoTextLines rests on these two results.
    EXPECT_EQ(GetOSKind(), -1);
    EXPECT_EQ(GetOSName(), "Unknown");
}

TEST(SystemInfo, ProcessorFromCpuInfo)
{
    // Two processors are listed so that the first must win for both values. The blanks around the
    // name are trimmed, and 2199.998 is rounded to 2200 rather than cut to 2199.
    const QString x86 = "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t:  Intel(R) Xeon(R) CPU @ 2.20GHz \n"
                        "cpu MHz\t\t: 2199.998\n\nprocessor\t: 1\nmodel name\t: Second\ncpu MHz\t\t: 1000.0\n";
    EXPECT_EQ(ProcessorNameFromCpuInfo(x86), "Intel(R) Xeon(R) CPU @ 2.20GHz");
    EXPECT_EQ(ProcessorSpeedFromCpuInfo(x86), "2200MHz");
    // Without a "model name" line the name comes from "Model", and BogoMIPS is not taken for a
    // clock speed.
    const QString arm = "processor\t: 0\nBogoMIPS\t: 108.00\nModel\t\t: Raspberry Pi 4 Model B Rev 1.4\n";
    EXPECT_EQ(ProcessorNameFromCpuInfo(arm), "Raspberry Pi 4 Model B Rev 1.4");
    EXPECT_EQ(ProcessorSpeedFromCpuInfo(arm), "Unavailable");
    EXPECT_EQ(ProcessorNameFromCpuInfo(""), "");
    EXPECT_EQ(ProcessorSpeedFromCpuInfo(""), "Unavailable");
}

TEST(SystemInfo, MemoryText)
{
    // Amounts are divided by 1024 and rounded to the nearest MB: 16271724 kB is 15890.36 and gives
    // 15,890, while 10113748 kB is 9876.71 and gives 9,877. MemFree is ignored as long as
    // MemAvailable is present.
    const QString memInfo = "MemTotal:       16271724 kB\nMemFree:         1234567 kB\nMemAvailable:   10113748 kB\n";
    EXPECT_EQ(MemoryInfoTextFromMemInfo(memInfo),
              "Total Physical Memory: 15,890 MB\r\nPhys Memory Available: 9,877 MB");
    // Older kernels have no MemAvailable.
    EXPECT_EQ(MemoryInfoTextFromMemInfo("MemTotal: 2048 kB\nMemFree: 1048576 kB\n"),
              "Total Physical Memory: 2 MB\r\nPhys Memory Available: 1,024 MB");
    EXPECT_THROW(MemoryInfoTextFromMemInfo("nothing useful"), EOSError);
    EXPECT_NO_THROW(GetMemoryInfoText());
}

TEST(SystemInfo, SystemInfoTextLines)
{
    TDesktopTestUi ui;
    ui.HasScreen = true;
    ui.Screen.PrimaryScreen = QRect(0, 0, 1280, 1024);
    const QString text = GetSystemInfoText();
    const QStringList lines = text.split("\r\n");
    // Seven fixed lines plus the empty string that split leaves after the final CR LF make eight.
    // The check is fatal because the indexing below needs them.
    ASSERT_GE(lines.size(), 8);
    EXPECT_TRUE(QRegularExpression("^CPU Speed: (\\d+MHz|Unavailable)$").match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("Processor: "));
    EXPECT_TRUE(QRegularExpression("^Screen: \\d+, \\d+$").match(lines[2]).hasMatch()) << lines[2].toStdString();
    EXPECT_TRUE(QRegularExpression("^Total Physical Memory: [\\d,]+ MB$").match(lines[3]).hasMatch()) << lines[3].toStdString();
    EXPECT_TRUE(QRegularExpression("^Phys Memory Available: [\\d,]* MB$").match(lines[4]).hasMatch()) << lines[4].toStdString();
    EXPECT_EQ(lines[5], "OS: Unknown");
    EXPECT_TRUE(QRegularExpression("^EXE Date: \\d{1,2}/\\d{1,2}/\\d{4}$").match(lines[6]).hasMatch()) << lines[6].toStdString();
    // The number of "System:" lines depends on the host and may be zero, in which case the loop
    // does not run.
    for (int i = 7; i < lines.size() - 1; ++i)
        EXPECT_TRUE(lines[i].startsWith("System:")) << lines[i].toStdString();
    EXPECT_TRUE(lines.last().isEmpty());   // every line ends with CR LF
}

// The screen line comes from the installed user interface: its primary
// screen's size, or "Unavailable" when it has no screen.
TEST(SystemInfo, ScreenLineFollowsTheDesktop)
{
    TDesktopTestUi ui;
    EXPECT_EQ(GetSystemInfoText().split("\r\n").value(2), "Screen: Unavailable (EInvalidOperation)");
    ui.HasScreen = true;
    // The offset of 100, 50 and the wider desktop would show up if the line used the wrong
    // rectangle or its far corner instead of the primary screen's size.
    ui.Screen.PrimaryScreen = QRect(100, 50, 1920, 1080);
    ui.Screen.Desktop = QRect(0, 0, 3840, 1080);
    EXPECT_EQ(GetSystemInfoText().split("\r\n").value(2), "Screen: 1920, 1080");
}

TEST(SystemInfo, ShiftKeyIsAskedOfTheDesktop)
{
    EXPECT_FALSE(IsShiftDown());   // the default user interface has no keyboard
    TDesktopTestUi ui;
    EXPECT_FALSE(IsShiftDown());
    ui.ShiftDown = true;
    EXPECT_TRUE(IsShiftDown());
}

TEST(SystemInfo, UserAndAddress)
{
    const QString user = GetWindowsUserName();
    EXPECT_FALSE(user.isEmpty());
    // An error text would pass the check for a non-empty name, so it is ruled out separately.
    EXPECT_FALSE(user.startsWith("Error: "));
    EXPECT_EQ(user, user.trimmed());
    const QString ip = GetLocalIPAddress();
    EXPECT_TRUE(ip.isEmpty() || QRegularExpression("^\\d{1,3}(\\.\\d{1,3}){3}$").match(ip).hasMatch()) << ip.toStdString();
}

TEST(SystemInfo, UseSkinsUnlessNoSkin)
{
    SetCommandLineArgs({"/noskin"});
    EXPECT_FALSE(UseSkins());
    SetCommandLineArgs({"/NoSkin:1"});
    EXPECT_TRUE(UseSkins());   // a plain switch: a value makes it another parameter
    // Besides testing the empty command line, this leaves no switch behind for tests that run
    // later in the same process.
    SetCommandLineArgs({});
    EXPECT_TRUE(UseSkins());
}

} // namespace
