// The status bar's keyboard panel: the lock state read from the keyboards'
// lights, the panel's "CAPS" and "NUM", and the real main window's timer
// keeping it up to date without upsetting panel 0's width.
#include "MasterAppearanceTestSupport.h"

#include "core/SystemSetup.h"
#include "shell/main/MasterWidgets.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <memory>

namespace {

// The panel's text as shown, and the colour of each of its two words.
struct TShownKeys
{
    QString Text;
    QString CapsColor;
    QString NumColor;
};
TShownKeys ShownKeys(const TRibbonStatusBar& aBar)
{
    const QString html = aBar.Panel(TRibbonStatusBar::KeyboardPanel)->text();
    QTextDocument doc;
    doc.setHtml(html);
    TShownKeys shown;
    shown.Text = doc.toPlainText().replace(QChar::Nbsp, ' ');
    const QRegularExpression word("color:(#[0-9a-f]{6})\">(CAPS|NUM)<");
    for (auto it = word.globalMatch(html); it.hasNext();)
    {
        const QRegularExpressionMatch m = it.next();
        (m.captured(2) == "CAPS" ? shown.CapsColor : shown.NumColor) = m.captured(1);
    }
    return shown;
}

}   // namespace

// Any keyboard that lights a lock turns it on; unreadable or odd values
// count as off.
TEST(MasterStatusBar, LockStateFromTheKeyboardLights)
{
    struct TCase
    {
        const char* Name;
        QList<QPair<QString, QByteArray>> Lights;   // folder, "brightness"
        bool Caps;
        bool Num;
    };
    const TCase cases[] = {
        {"no keyboard", {}, false, false},
        {"caps on", {{"input3::capslock", "1\n"}, {"input3::numlock", "0\n"}}, true, false},
        {"num on at a second keyboard",
         {{"input3::capslock", "0\n"}, {"input3::numlock", "0\n"}, {"input7::numlock", "1\n"}},
         false,
         true},
        {"both on, full brightness", {{"input3::capslock", "255\n"}, {"input3::numlock", "255\n"}}, true, true},
        {"unreadable values", {{"input3::capslock", "on\n"}, {"input3::numlock", ""}}, false, false},
        {"other lights only", {{"input3::scrolllock", "1\n"}, {"phy0-led", "1\n"}}, false, false},
    };
    for (const TCase& c : cases)
    {
        QTemporaryDir leds;
        ASSERT_TRUE(leds.isValid());
        for (const auto& [folder, value] : c.Lights)
        {
            ASSERT_TRUE(QDir(leds.path()).mkpath(folder));
            QFile f(leds.filePath(folder + "/brightness"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(value);
        }
        const TKeyboardLocks locks = ReadKeyboardLocks(leds.path());
        EXPECT_EQ(locks.Caps, c.Caps) << c.Name;
        EXPECT_EQ(locks.Num, c.Num) << c.Name;
    }
    // A folder that is not there.
    const TKeyboardLocks none = ReadKeyboardLocks(QDir::tempPath() + "/no-such-leds-folder");
    EXPECT_FALSE(none.Caps || none.Num);
}

// Both words always show; a lock that is on in the text colour, one that is
// off greyed.
TEST(MasterStatusBar, KeyboardPanelShowsBothLocksGreyedWhileOff)
{
    TRibbonStatusBar bar(QStringLiteral("RibbonStatusBar"));
    TKeyboardLocks locks;
    bar.SetKeyboardLocksReader([&] { return locks; });
    const QString on = bar.palette().color(QPalette::Active, QPalette::WindowText).name();
    const QString off = bar.palette().color(QPalette::Disabled, QPalette::WindowText).name();
    ASSERT_NE(on, off);
    struct TCase
    {
        bool Caps;
        bool Num;
    };
    for (const TCase& c : {TCase{false, false}, TCase{true, false}, TCase{false, true}, TCase{true, true}})
    {
        locks = {c.Caps, c.Num};
        bar.UpdateKeyboardPanel();
        const TShownKeys shown = ShownKeys(bar);
        EXPECT_EQ(shown.Text, "CAPS NUM");
        EXPECT_EQ(shown.CapsColor, c.Caps ? on : off) << c.Caps << c.Num;
        EXPECT_EQ(shown.NumColor, c.Num ? on : off) << c.Caps << c.Num;
        EXPECT_EQ(bar.KeyboardLocksShown().Caps, c.Caps);
        EXPECT_EQ(bar.KeyboardLocksShown().Num, c.Num);
    }
}

// On the main window the status bar's timer follows the locks; the panel
// keeps its width and panel 0 takes what the visible panels leave.
TEST_F(MasterWindowTest, KeyboardPanelFollowsTheLocksWithTheStatusBarTimer)
{
    bool ran = false;
    EXPECT_EQ(RunScript(
                  {},
                  [](TfrmMaster* window) {
                      auto* bar = window->findChild<TRibbonStatusBar*>("RibbonStatusBar");
                      ASSERT_TRUE(bar);
                      auto* system = GetConfigAs<TSystemSetup>("System");
                      system->SetStatusVisible(true);
                      system->SetShowDateInStatusBar(true);
                      system->SetShowTimeInStatusBar(false);
                      // Shared: the reader outlives the script with the window.
                      auto locks = std::make_shared<TKeyboardLocks>();
                      bar->SetKeyboardLocksReader([locks] { return *locks; });
                      for (const TKeyboardLocks& wanted : {TKeyboardLocks{true, false}, TKeyboardLocks{false, true}})
                      {
                          *locks = wanted;
                          EXPECT_TRUE(QTest::qWaitFor(
                              [&] {
                                  return bar->KeyboardLocksShown().Caps == wanted.Caps &&
                                         bar->KeyboardLocksShown().Num == wanted.Num;
                              },
                              3000))
                              << wanted.Caps << wanted.Num;
                      }
                      EXPECT_FALSE(bar->isHidden());
                      EXPECT_TRUE(bar->PanelVisible(TRibbonStatusBar::KeyboardPanel));
                      EXPECT_EQ(ShownKeys(*bar).Text, "CAPS NUM");
                      EXPECT_EQ(bar->PanelWidth(TRibbonStatusBar::KeyboardPanel), 63);
                      int used = 100;
                      for (int i = 1; i < TRibbonStatusBar::PanelCount; ++i)
                          if (bar->PanelVisible(i))
                              used += bar->PanelWidth(i);
                      EXPECT_EQ(bar->PanelWidth(0), std::max(300, window->width() - used));
                      // The words fit the panel's 63 pixels.
                      QLabel* panel = bar->Panel(TRibbonStatusBar::KeyboardPanel);
                      EXPECT_LE(panel->fontMetrics().horizontalAdvance("CAPS NUM") + 2 * panel->frameWidth(), 63);
                  },
                  ran),
              0);
    EXPECT_TRUE(ran);
}
