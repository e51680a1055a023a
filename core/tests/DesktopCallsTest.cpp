// Files, folders and web addresses are handed to the desktop through the
// installed user interface, never opened by core itself.
#include "DesktopTestUi.h"
#include "core/SystemFolders.h"
#include "core/ToolsSetup.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(DesktopCalls, ShowFileInExplorerHandsTheFilesFolderToTheDesktop)
{
    // The directory object outlives the checks, because the file has to exist when its folder is
    // asked for.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("report.pdf");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    // Installs itself on construction, so it must be made before the first call that reaches the
    // desktop.
    TDesktopTestUi ui;
    EXPECT_TRUE(ShowFileInExplorer(file));
    ui.OpenSucceeds = false;
    EXPECT_FALSE(ShowFileInExplorer(file));   // the desktop's answer
    // The refusal comes before the desktop is asked: three calls leave only two recorded
    // addresses. The false alone would prove nothing, since OpenSucceeds is already off.
    EXPECT_FALSE(ShowFileInExplorer(dir.filePath("missing.pdf")));
    const QString folderUrl = QUrl::fromLocalFile(dir.path()).toString();
    EXPECT_EQ(ui.Opened, QStringList({folderUrl, folderUrl}));
}

TEST(DesktopCalls, ShellOpenHandsTheAddressToTheDesktop)
{
    TDesktopTestUi ui;
    ShellOpen(nullptr, "https://example.com/help?x=1");
    // A bare path is turned into a file address, its space kept readable by toString().
    ShellOpen(nullptr, "/tmp/a b.pdf");
    ShellOpen(nullptr, "   ");   // nothing to open
    EXPECT_EQ(ui.Opened, QStringList({"https://example.com/help?x=1", "file:///tmp/a b.pdf"}));
}

TEST(DesktopCalls, ToolLauncherOpensFoldersThroughTheDesktop)
{
    TDesktopTestUi ui;
    TToolLauncher launcher;
    EXPECT_TRUE(launcher.OpenFolder("/srv/tools"));
    ui.OpenSucceeds = false;
    EXPECT_FALSE(launcher.OpenFolder("/srv/other"));
    EXPECT_EQ(ui.Opened, QStringList({"file:///srv/tools", "file:///srv/other"}));
}

TEST(DesktopCalls, DefaultUserInterfaceOpensNothing)
{
    // No test interface is installed here, so this relies on TDesktopTestUi having put the
    // previous one back when earlier tests ended.
    EXPECT_FALSE(Ui().OpenUrl(QUrl("https://example.com")));
    TUiScreens screens{QRect(1, 2, 3, 4), QRect()};
    EXPECT_FALSE(Ui().Screens(screens));
    EXPECT_EQ(screens.PrimaryScreen, QRect(1, 2, 3, 4));   // left as it was
    EXPECT_FALSE(Ui().IsShiftDown());
}

}  // namespace
