// The program's user interface answers the desktop questions of model code
// from the windowing system while it is installed.
#include "shell/main/ShellUi.h"

#include "core/INIFileConfig.h"
#include "core/IUi.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

TEST(ShellUi, DesktopQuestionsAreAnsweredByTheWindowingSystem)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    {
        TUiInstallation installed(nullptr);
        TUiScreens screens;
        ASSERT_TRUE(Ui().Screens(screens));
        EXPECT_EQ(screens.PrimaryScreen, screen->geometry());
        EXPECT_EQ(screens.Desktop, screen->virtualGeometry());
        EXPECT_EQ(TDesktopMetrics::Current().PrimaryScreen, screen->geometry());
        EXPECT_FALSE(Ui().IsShiftDown());
    }
    // Uninstalled: the default again, a session without a screen.
    TUiScreens screens;
    EXPECT_FALSE(Ui().Screens(screens));
    EXPECT_EQ(TDesktopMetrics::Current().PrimaryScreen, QRect(0, 0, 1024, 768));
}

}  // namespace
