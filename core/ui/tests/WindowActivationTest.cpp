#include "core/ui/WindowActivation.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(WindowActivationTest, MinimizedWindowIsRestoredAndActivated)
{
    const Qt::WindowStates before[] = {Qt::WindowNoState, Qt::WindowMaximized};
    for (Qt::WindowStates state : before)
    {
        SCOPED_TRACE(static_cast<int>(state));
        QWidget window;
        window.setWindowState(state);
        window.show();
        QWidget other;
        other.show();
        other.activateWindow();
        window.setWindowState(window.windowState() | Qt::WindowMinimized);
        ASSERT_TRUE(window.isMinimized());

        BringWindowToFront(&window);
        EXPECT_FALSE(window.isMinimized());
        EXPECT_EQ(window.windowState().testFlag(Qt::WindowMaximized), state.testFlag(Qt::WindowMaximized));
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 10000));
    }
}

TEST(WindowActivationTest, HiddenWindowIsShownAndNullIsIgnored)
{
    QWidget window;
    BringWindowToFront(&window);
    EXPECT_TRUE(window.isVisible());
    BringWindowToFront(nullptr);
}

}  // namespace
