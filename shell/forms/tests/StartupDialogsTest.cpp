// The start-up windows: the splash screen and "Lose Configuration Data".
#include "platform/ui/Layout.h"
#include "shell/forms/LoseConfigDataForm.h"
#include "shell/forms/SplashScreen.h"

#include "ShellFormsTestSupport.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

class LoseConfigDataTest : public ShellFormsTest
{
};

TEST_F(LoseConfigDataTest, LowerCaseYesIsShownUpperCaseAndEnablesLosing)
{
    TfrmLoseConfigData dlg;
    EXPECT_EQ(dlg.windowTitle(), "Lose Configuration Data");
    EXPECT_EQ(dlg.BorderStyle(), bsToolWindow);
    auto* answer = Child<QLineEdit>(&dlg, "edtAnswer");
    auto* lose = Child<QPushButton>(&dlg, "btnLoseConfigData");
    EXPECT_EQ(answer->maxLength(), 3);
    EXPECT_EQ(lose->text(), "&Lose Config Data");
    EXPECT_EQ(Child<QPushButton>(&dlg, "btnDoNotLoseData")->text(), "Do &Not Lose Data");
    EXPECT_EQ(Child<QLabel>(&dlg, "lblAnswer")->text(), "Type \"YES\" to lose configuration data");
    EXPECT_FALSE(lose->isEnabled());

    QTest::keyClicks(answer, "ye");
    QCoreApplication::processEvents();
    EXPECT_EQ(answer->text(), "YE");
    EXPECT_FALSE(lose->isEnabled());
    QTest::keyClicks(answer, "s");
    QCoreApplication::processEvents();
    EXPECT_EQ(answer->text(), "YES");
    EXPECT_TRUE(lose->isEnabled());
    // At most three characters.
    QTest::keyClicks(answer, "s");
    EXPECT_EQ(answer->text(), "YES");
    QTest::keyClick(answer, Qt::Key_Backspace);
    QCoreApplication::processEvents();
    EXPECT_FALSE(lose->isEnabled());
    EXPECT_FALSE(dlg.LoseConfigData());
}

TEST_F(LoseConfigDataTest, OnlyTheLoseButtonLosesTheData)
{
    struct TCase
    {
        QString Typed;
        QString Button;
        bool Expected;
    } cases[] = {
        {"yes", "btnLoseConfigData", true},
        {"yes", "btnDoNotLoseData", false},
        {"no", "btnLoseConfigData", false},   // disabled: the click does nothing; the window is closed below
    };
    for (const TCase& c : cases)
    {
        WhenShown("frmLoseConfigData", [c](QWidget* w) {
            QTest::keyClicks(Child<QLineEdit>(w, "edtAnswer"), c.Typed);
            QCoreApplication::processEvents();
            QTest::mouseClick(Child<QPushButton>(w, c.Button), Qt::LeftButton);
            if (w->isVisible())
                w->close();
        });
        EXPECT_EQ(TfrmLoseConfigData::Execute(nullptr), c.Expected) << c.Typed.toStdString();
    }
}

TEST_F(LoseConfigDataTest, AskedOnlyWithShiftAndCtrlHeld)
{
    // Without both keys nothing is shown (a shown window would wait here).
    EXPECT_FALSE(QueryLoseConfigData(Qt::ShiftModifier));
    EXPECT_FALSE(QueryLoseConfigData(Qt::ControlModifier));
    EXPECT_FALSE(QueryLoseConfigData(Qt::NoModifier));
    WhenShown("frmLoseConfigData", [](QWidget* w) {
        QTest::keyClicks(Child<QLineEdit>(w, "edtAnswer"), "YES");
        QCoreApplication::processEvents();
        QTest::mouseClick(Child<QPushButton>(w, "btnLoseConfigData"), Qt::LeftButton);
    });
    EXPECT_TRUE(QueryLoseConfigData(Qt::ShiftModifier | Qt::ControlModifier));
}

class SplashScreenTest : public ShellFormsTest
{
};

TEST_F(SplashScreenTest, StatusAndTheProgramReference)
{
    EXPECT_EQ(SplashScreen(), nullptr);
    QPointer<TfrmSplashScreen> splash = new TfrmSplashScreen;
    EXPECT_EQ(SplashScreen(), splash.data());
    EXPECT_EQ(splash->StatusText(), "Loading...");
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(Child<QWidget>(splash.data(), "lliAppType")->isVisibleTo(splash.data()));
    splash->show();
    splash->SetStatus("Connecting to Database");
    EXPECT_EQ(splash->StatusText(), "Connecting to Database");

    // A click closes it, and closing frees it.
    QTest::mouseClick(splash.data(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
    EXPECT_EQ(SplashScreen(), nullptr);
}

TEST_F(SplashScreenTest, TheMakersNameReadsAsWrittenOnAnOpaqueBackground)
{
    QPointer<TfrmSplashScreen> splash = new TfrmSplashScreen;
    auto* maker = Child<TLayoutItem>(splash.data(), "lliMakerName");
    // The registered sign is one character, not the two of a UTF-8 text
    // read as Latin-1.
    EXPECT_EQ(maker->Caption(), QString("Fenwold, Inc."));
    EXPECT_FALSE(maker->Caption().contains(QChar(0x00C2)));
    // The window fills its background with an opaque colour.
    EXPECT_TRUE(splash->autoFillBackground());
    EXPECT_FALSE(splash->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(splash->palette().color(QPalette::Window).alpha(), 255);
    splash->show();
    const QImage shown = splash->grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() - 2, shown.height() - 2).alpha(), 255);
    splash->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(SplashScreenTest, FadeOutTakesSixtyFourTicks)
{
    QPointer<TfrmSplashScreen> splash = new TfrmSplashScreen;
    splash->show();
    splash->AlphaBlendClose();
    EXPECT_EQ(splash->AlphaBlendTimer()->interval(), 10);
    EXPECT_TRUE(splash->AlphaBlendTimer()->isActive());
    // The timer is driven by hand here.
    splash->AlphaBlendTimer()->stop();
    int ticks = 0;
    splash->AlphaBlendTick();
    ++ticks;
    EXPECT_EQ(splash->AlphaBlendValue(), 251);
    while (splash->isVisible() && ticks < 100)
    {
        splash->AlphaBlendTick();
        ++ticks;
        if (splash->AlphaBlendValue() == 3)
            ADD_FAILURE() << "a value below 5 is not kept";
    }
    EXPECT_EQ(ticks, 64);
    EXPECT_EQ(splash->AlphaBlendValue(), 0);
    EXPECT_FALSE(splash->AlphaBlendTimer()->isActive());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
}

TEST_F(SplashScreenTest, WithoutTheJpegPictureThePngNameIsUsed)
{
    EXPECT_EQ(TfrmSplashScreen::SplashResourceName(), "SPLASH_PELX_BLANK");
    // Neither picture ships here: the splash shows without one.
    EXPECT_TRUE(TfrmSplashScreen::LoadSplashPicture("SPLASH_PELX_BLANK").isNull());
    EXPECT_TRUE(TfrmSplashScreen::LoadSplashPicture("SPLASH_PELX_BLANK_JPG").isNull());
    QPointer<TfrmSplashScreen> splash = new TfrmSplashScreen;
    splash->show();
    EXPECT_FALSE(Child<QLabel>(splash.data(), "imgSplash")->isVisible());
    delete splash.data();
}

}  // namespace
