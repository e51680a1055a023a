// Help and screen tips of the real main window: the help button and F1
// open the adviser's guide that comes with the program while no help file
// is installed, the help file's topic chosen by the active control (the
// ribbon's own, the active tab's, a calculator's) once it is, and the large
// picture of every screen tip.
#include "MasterAppearanceTestSupport.h"

#include "platform/ui/Backstage.h"
#include "platform/ui/Gallery.h"
#include "shell/forms/CalcFormClasses.h"
#include "shell/main/HelpGuideViewer.h"
#include "shell/main/HelpGuides.h"
#include "platform/ui/Ribbon.h"
#include "platform/ui/TabbedMDI.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QTextBrowser>
#include <QPixmap>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The help requests the window made: "file|context".
struct THelpLog
{
    THelpLog()
    {
        TfrmMaster::SetHelpViewer([this](const QString& aFile, int aContext) {
            Requests << QStringLiteral("%1|%2").arg(QFileInfo(aFile).fileName()).arg(aContext);
            return true;
        });
    }
    ~THelpLog() { TfrmMaster::SetHelpViewer({}); }
    QStringList Requests;
};

// The picture a screen tip shows; empty for a tip without one.
QString TipPicture(const QString& aToolTip)
{
    return QRegularExpression("<img src=\"([^\"]+)\"").match(aToolTip).captured(1);
}

// Gives aWidget the keyboard focus in the active main window.
bool Focus(TfrmMaster* aWindow, QWidget* aWidget)
{
    aWindow->activateWindow();
    QApplication::setActiveWindow(aWindow);
    aWidget->setFocus(Qt::OtherFocusReason);
    return QTest::qWaitFor([&] { return QApplication::focusWidget() == aWidget; }, 3000);
}

}   // namespace

// Without the help file the button and F1 open the adviser's guide: the
// program's page, or the active calculator's own, with the support
// contact; "Contents" of "Help & Support" opens it too.
TEST_F(MasterWindowTest, WithoutTheHelpFileTheGuideOpens)
{
    THelpLog log;
    bool ran = false;
    EXPECT_EQ(RunScript(
                  {},
                  [&](TfrmMaster* window) {
                      EXPECT_EQ(QFileInfo(window->HelpFile()).fileName(), "KTWHelp.CHM");
                      window->SetHelpFile(FDir.filePath("KTWHelp.CHM"));
                      QToolButton* help = window->Ribbon()->HelpButton();
                      EXPECT_FALSE(window->HelpInstalled());
                      EXPECT_TRUE(help->isEnabled());
                      EXPECT_TRUE(help->toolTip().contains("adviser's guide")) << help->toolTip().toStdString();
                      // A control of the main window outside the ribbon.
                      QWidget* strip = window->findChild<QWidget*>("pbClientsName");
                      ASSERT_TRUE(strip);
                      strip->setFocusPolicy(Qt::StrongFocus);
                      ASSERT_TRUE(Focus(window, strip));
                      QTest::keyClick(strip, Qt::Key_F1);
                      ASSERT_TRUE(window->HelpGuide());
                      EXPECT_TRUE(window->HelpGuide()->isVisible());
                      EXPECT_EQ(window->HelpGuide()->Page(), HelpGuideIndex);
                      const QString text = window->HelpGuide()->Browser()->toPlainText();
                      EXPECT_TRUE(text.contains("Adviser's guide")) << text.toStdString();
                      EXPECT_TRUE(text.contains("Support:")) << text.toStdString();

                      // With a calculator active: its own page.
                      const TCalculateFormClass* rmd =
                          GetCalculateFormClasses()->ByName(QStringLiteral("TfrmRMDCalculator"));
                      ASSERT_NE(rmd, nullptr);
                      window->UMOpenProgram(rmd);
                      ASSERT_TRUE(QTest::qWaitFor([&] { return window->ActiveCalculator() != nullptr; }, 10000));
                      QTest::mouseClick(help, Qt::LeftButton);
                      EXPECT_EQ(window->HelpGuide()->Page(), ":/help/rmd.html");
                      EXPECT_TRUE(window->HelpGuide()->Browser()->toPlainText().contains("Required Minimum"));
                      window->CloseChildren();

                      // "Contents" on "Help & Support": shown, and the guide's first page.
                      window->FileMenu()->ShowView();
                      window->FileMenu()->SetActiveTab(window->BackstagePage(QStringLiteral("rbsvtsHelpSupport")));
                      auto* contents = window->findChild<TGalleryItem*>(QStringLiteral("bvgiHelpContents"));
                      ASSERT_TRUE(contents);
                      EXPECT_TRUE(contents->isVisible());
                      EXPECT_TRUE(contents->isEnabled());
                      EXPECT_FALSE(window->findChild<TGalleryItem*>(QStringLiteral("bvgiHelpIndex"))->isVisible());
                      contents->click();
                      EXPECT_EQ(window->HelpGuide()->Page(), HelpGuideIndex);
                      window->FileMenu()->HideView();
                      ASSERT_TRUE(Focus(window, strip));

                      // Installed: the same request opens the topic.
                      QFile file(FDir.filePath("KTWHelp.CHM"));
                      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                      file.close();
                      window->SetHelpFile(file.fileName());
                      EXPECT_TRUE(window->HelpInstalled());
                      EXPECT_TRUE(help->isEnabled());
                      EXPECT_FALSE(help->toolTip().contains("not installed"));
                      EXPECT_TRUE(log.Requests.isEmpty()) << log.Requests.join(", ").toStdString();
                      QTest::keyClick(strip, Qt::Key_F1);
                      EXPECT_EQ(log.Requests.size(), 1) << log.Requests.join(", ").toStdString();
                  },
                  ran),
              0);
    EXPECT_TRUE(ran);
}

// The help button opens the topic of the active control: the ribbon's own
// while the ribbon has the focus, else the active tab's (the MDI client
// area answers for the main window), a calculator's own for its controls,
// and the contents when no control is active.
TEST_F(MasterWindowTest, HelpButtonOpensTheTopicOfTheActiveControl)
{
    TAppearanceTestCalculators calculators;
    THelpLog log;
    bool ran = false;
    EXPECT_EQ(RunScript(
                  {},
                  [&](TfrmMaster* window) {
                      QFile file(FDir.filePath("KTWHelp.CHM"));
                      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                      file.close();
                      window->SetHelpFile(file.fileName());
                      TRibbon* ribbon = window->Ribbon();
                      QToolButton* help = ribbon->HelpButton();
                      ASSERT_TRUE(help->isEnabled());
                      // A control of the main window outside the ribbon (the MDI
                      // client area shows only with a calculator).
                      QWidget* strip = window->findChild<QWidget*>("pbClientsName");
                      ASSERT_TRUE(strip);
                      strip->setFocusPolicy(Qt::StrongFocus);
                      QWidget* style = window->findChild<QComboBox*>("beiRibbonBarStyle");
                      ASSERT_TRUE(style);

                      struct TCase
                      {
                          const char* Tab;
                          QWidget* Focused;
                          int Context;
                      };
                      const TCase cases[] = {
                          {"dxrtHome", strip, 37700},
                          {"rbntSetup", strip, 33300},
                          {"rbntAppearance", strip, 69300},
                          {"rbntAppearance", style, 1700},
                      };
                      for (const TCase& c : cases)
                      {
                          ribbon->SetActiveTab(ribbon->FindTab(c.Tab));
                          ASSERT_TRUE(Focus(window, c.Focused)) << c.Tab;
                          log.Requests.clear();
                          QTest::mouseClick(help, Qt::LeftButton);
                          EXPECT_EQ(log.Requests, QStringList({QStringLiteral("KTWHelp.CHM|%1").arg(c.Context)}))
                              << c.Tab;
                      }

                      // A calculator's control: its window's topic.
                      window->UMOpenProgram(&TfrmAppearanceTestCalc::CalcClass());
                      ASSERT_TRUE(QTest::qWaitFor([&] { return window->MDIArea()->ChildCount() == 1; }, 10000));
                      auto* calc = window->findChild<TfrmAppearanceTestCalc*>();
                      ASSERT_TRUE(calc);
                      // The MDI client area answers for the main window.
                      ribbon->SetActiveTab(ribbon->FindTab("rbntSetup"));
                      QWidget* mdi = window->MDIArea();
                      mdi->setFocusPolicy(Qt::StrongFocus);
                      ASSERT_TRUE(Focus(window, mdi));
                      log.Requests.clear();
                      QTest::mouseClick(help, Qt::LeftButton);
                      EXPECT_EQ(log.Requests, QStringList({"KTWHelp.CHM|33300"}));

                      calc->setProperty("HelpContext", 4711);
                      auto* control = new QWidget(calc);
                      control->setFocusPolicy(Qt::StrongFocus);
                      control->show();
                      ASSERT_TRUE(Focus(window, control));
                      log.Requests.clear();
                      QTest::mouseClick(help, Qt::LeftButton);
                      EXPECT_EQ(log.Requests, QStringList({"KTWHelp.CHM|4711"}));

                      // No active control: the contents.
                      control->clearFocus();
                      ASSERT_EQ(QApplication::focusWidget(), nullptr);
                      log.Requests.clear();
                      QTest::mouseClick(help, Qt::LeftButton);
                      EXPECT_EQ(log.Requests, QStringList({"KTWHelp.CHM|0"}));
                  },
                  ran),
              0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}

// Every screen tip with a picture shows a 128-pixel picture of the program's
// resources; the commands the tips are made for name theirs.
TEST_F(MasterWindowTest, EveryScreenTipHasItsLargePicture)
{
    // The large pictures the screen tips name, also of the commands still to
    // come (the custom plan and employer editors).
    for (const char* name : {"DOWNLOAD_128", "HELP_128", "RETIRE_PLAN_128", "EMPLOYER_128", "DB_CONNECT_128"})
    {
        const QPixmap picture(QStringLiteral(":/png/") + name);
        EXPECT_EQ(picture.size(), QSize(128, 128)) << name;
        // Drawn, not empty.
        const QImage image = picture.toImage();
        int opaque = 0;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                opaque += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(opaque, 200) << name;
    }

    bool ran = false;
    EXPECT_EQ(RunScript(
                  {},
                  [](TfrmMaster* window) {
                      struct TTip
                      {
                          QString ToolTip;
                          const char* Title;
                          const char* Picture;
                      };
                      const auto action = [window](const char* aName) {
                          auto* a = window->findChild<QAction*>(aName);
                          return a ? a->toolTip() : QString();
                      };
                      const TTip tips[] = {
                          {action("dxblbCheckForUpdate"), "Check for Update", ":/png/DOWNLOAD_128"},
                          {action("dxblbDBConnect"), "Database Connection", ":/png/DB_CONNECT_128"},
                          {window->Ribbon()->HelpButton()->toolTip(), "PELX Help", ":/png/HELP_128"},
                      };
                      for (const TTip& t : tips)
                      {
                          EXPECT_TRUE(t.ToolTip.startsWith(QStringLiteral("<b>%1</b>").arg(t.Title)))
                              << t.ToolTip.toStdString();
                          EXPECT_EQ(TipPicture(t.ToolTip), t.Picture) << t.Title;
                      }
                      EXPECT_TRUE(tips[2].ToolTip.contains("Help for using PELX"));

                      // Whatever else has a picture in its tip has it at 128 pixels.
                      QStringList tipTexts;
                      for (QAction* a : window->findChildren<QAction*>())
                          tipTexts << a->toolTip();
                      for (QWidget* w : window->findChildren<QWidget*>())
                          tipTexts << w->toolTip();
                      int withPicture = 0;
                      for (const QString& tip : tipTexts)
                      {
                          const QString picture = TipPicture(tip);
                          if (picture.isEmpty())
                              continue;
                          ++withPicture;
                          EXPECT_EQ(QPixmap(picture).size(), QSize(128, 128)) << picture.toStdString();
                      }
                      EXPECT_GE(withPicture, 3);
                  },
                  ran),
              0);
    EXPECT_TRUE(ran);
}
