// The update window against a local update host: the check's outcomes,
// the download with its verification, cancel and close, and the confirmed
// start of a test installer.
#include "UpdateTestSupport.h"

#include "core/NumberRoutines.h"
#include "core/types/Clock.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <cmath>

class UpdaterWindowTest : public UpdateServerTest
{
protected:
    void SetUp() override
    {
        UpdateServerTest::SetUp();
        FDownloads = FTemp.filePath("downloads");
        FMarker = FTemp.filePath("installer-ran");
        FInstaller = "#!/bin/sh\necho ran > '" + FMarker.toUtf8() + "'\n";
        TfrmPELXUpdater::TTestSettings test;
        test.BaseURL = BaseURL();
        test.ProgramVersion = "24.1.0.0";
        test.ProgramFileDate = 44999.5;
        test.DownloadFolder = FDownloads;
        TfrmPELXUpdater::SetTestSettings(test);
        TfrmPELXUpdater::SetShowModalHandler([this](TfrmPELXUpdater& aWindow) {
            ++FModalShows;
            aWindow.show();
        });
        TfrmPELXUpdater::SetTerminateProgramHandler([this] { ++FTerminations; });
    }
    void TearDown() override
    {
        delete FWindow.data();
        QTest::qWait(50);
        TfrmPELXUpdater::SetTestSettings({});
        TfrmPELXUpdater::SetShowModalHandler({});
        TfrmPELXUpdater::SetTerminateProgramHandler({});
        UpdateServerTest::TearDown();
    }

    void ServeUpdate(const QByteArray& aInstallerServed, const QByteArray& aDescribed)
    {
        Serve(ControlFilePath(), ControlText("24.2.0.31", "PELX-setup.run", aDescribed));
        Serve("/updates/PELX-setup.run", aInstallerServed);
    }

    // Starts a check and waits for its outcome: the modal display, or the
    // window gone.
    void StartCheck(bool aForce)
    {
        FWindow = new TfrmPELXUpdater();
        FWindow->SetOnDisconnectData([this](QObject*) { ++FDisconnects; });
        FWindow->CheckForUpdates(aForce);
        // Close is enabled once the check is over.
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return FWindow.isNull() || FWindow->findChild<QPushButton*>("btnClose")->isEnabled(); }, 20000));
    }

    template <class T>
    T* Child(const QString& aName)
    {
        T* child = FWindow ? FWindow->findChild<T*>(aName) : nullptr;
        EXPECT_NE(child, nullptr) << aName.toStdString();
        return child;
    }
    QPushButton* Button(const QString& aName) { return Child<QPushButton>(aName); }

    // Downloads after a check that offered the update; waits until the
    // thread has ended.
    void Download()
    {
        ASSERT_TRUE(FWindow);
        ASSERT_TRUE(Button("btnDownload")->isVisible());
        Button("btnDownload")->click();
        EXPECT_TRUE(FWindow->DownloadRunning());
        EXPECT_TRUE(QTest::qWaitFor([this] { return FWindow.isNull() || !FWindow->DownloadRunning(); }, 20000));
    }

    int Today() const { return static_cast<int>(std::floor(Date())); }

    QPointer<TfrmPELXUpdater> FWindow;
    QString FDownloads;
    QString FMarker;
    QByteArray FInstaller;
    int FModalShows = 0;
    int FTerminations = 0;
    int FDisconnects = 0;
};

TEST_F(UpdaterWindowTest, StartsWithItsCaptionAndOnlyCloseDisabled)
{
    FWindow = new TfrmPELXUpdater();
    EXPECT_EQ(FWindow->windowTitle(), "PELX Updates");
    EXPECT_EQ(FWindow->StatusText(), "Starting...");
    EXPECT_EQ(Child<QLabel>("lliStatus")->text(), "Status");
    EXPECT_FALSE(Button("btnClose")->isEnabled());
    for (const char* name : {"btnDownload", "btnCancel", "btnRunInstaller", "btnStatusLog"})
        EXPECT_TRUE(Button(name)->isHidden()) << name;
    EXPECT_EQ(Button("btnDownload")->text(), "&Download Update");
    EXPECT_EQ(Button("btnDownload")->width(), 120);
    EXPECT_EQ(TfrmPELXUpdater::ClassDescription(),
              "This will check the Internet to determine if a new update is available for PELX.  (An Internet "
              "connection is required).");
}

TEST_F(UpdaterWindowTest, WithoutAnUpdateHostTheCommandSaysSoAndTheAutomaticCheckStaysSilent)
{
    TfrmPELXUpdater::SetTestSettings({});
    StartCheck(true);
    EXPECT_TRUE(FWindow.isNull());
    EXPECT_EQ(FUi.Messages, QStringList{"No update source is configured for this installation."});

    FUi.Messages.clear();
    StartCheck(false);
    EXPECT_TRUE(FWindow.isNull());
    EXPECT_TRUE(FUi.Messages.isEmpty());
    EXPECT_EQ(FServer->RequestCount(), 0);
    EXPECT_EQ(FModalShows, 0);
}

TEST_F(UpdaterWindowTest, TheMostRecentVersionIsReportedOnlyWhenAsked)
{
    TFixedClock clock(45321.5);
    Serve(ControlFilePath(), ControlText("24.1.0.0", "PELX-setup.run", "x", "45000 ALL"));
    StartCheck(false);
    EXPECT_TRUE(FWindow.isNull()) << "an automatic check closes silently";
    EXPECT_EQ(FModalShows, 0);
    EXPECT_EQ(Updates()->LastChecked(), 45321);

    Updates()->SetLastChecked(0);
    StartCheck(true);
    ASSERT_TRUE(FWindow);
    EXPECT_EQ(FModalShows, 1);
    EXPECT_EQ(FWindow->StatusText(), "You have the most recent version of PELX");
    EXPECT_TRUE(Button("btnClose")->isEnabled());
    EXPECT_TRUE(Button("btnDownload")->isHidden());
    EXPECT_FALSE(Button("btnStatusLog")->isHidden());
    EXPECT_EQ(Updates()->LastChecked(), 45321);
}

TEST_F(UpdaterWindowTest, AFailedCheckListsItsErrorsAndKeepsTheLastCheckDate)
{
    Updates()->SetLastChecked(123);
    StartCheck(true);   // nothing served: 404
    ASSERT_TRUE(FWindow);
    EXPECT_TRUE(FWindow->isVisible());
    EXPECT_EQ(FModalShows, 0) << "the window shown at once stays as it is";
    EXPECT_EQ(FWindow->StatusText(),
              "The following exception(s) occurred attempting to download the update information:");
    ASSERT_EQ(FWindow->ErrorRows().size(), 1);
    EXPECT_TRUE(FWindow->ErrorRows()[0].startsWith("1|")) << FWindow->ErrorRows()[0].toStdString();
    EXPECT_TRUE(FWindow->ErrorRows()[0].contains("404"));
    EXPECT_TRUE(FWindow->ErrorOccurred());
    EXPECT_EQ(Updates()->LastChecked(), 123);
    // The status log holds the error with its code.
    const QStringList rows = FWindow->StatusRows();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(rows.last().endsWith(QString("|%1").arg(wueHttpStatus))) << rows.last().toStdString();
    Button("btnStatusLog")->click();
    EXPECT_EQ(Button("btnStatusLog")->text(), "Hide Status Log");
    EXPECT_FALSE(Child<QWidget>("tvwStatus")->isHidden());
}

TEST_F(UpdaterWindowTest, AnAutomaticCheckThatFailsShowsNothing)
{
    StartCheck(false);
    EXPECT_TRUE(FWindow.isNull());
    EXPECT_EQ(FModalShows, 0);
    EXPECT_EQ(FServer->RequestCount(), 1);
}

TEST_F(UpdaterWindowTest, ADownloadedAndVerifiedInstallerRunsAfterConfirmationAndTheProgramEnds)
{
    Updates()->StateIds().Add(GetStateIDByText("TX"));
    ServeUpdate(FInstaller, FInstaller);
    StartCheck(false);
    ASSERT_TRUE(FWindow);
    EXPECT_EQ(FWindow->StatusText(), "There is a new version of PELX");
    EXPECT_EQ(FModalShows, 1);

    Download();
    ASSERT_TRUE(FWindow);
    EXPECT_EQ(FWindow->StatusText(), "Update downloaded and ready to install.");
    const QString installer = FDownloads + "/PELX-setup.run_Temp.run";
    EXPECT_EQ(FWindow->InstallerFile(), installer);
    EXPECT_TRUE(QFile::exists(installer));
    EXPECT_FALSE(QFile::exists(FDownloads + "/PELX-setup.run"));
    EXPECT_FALSE(Button("btnRunInstaller")->isHidden());
    EXPECT_TRUE(Button("btnDownload")->isHidden());
    EXPECT_TRUE(Button("btnCancel")->isHidden());
    EXPECT_TRUE(Child<QProgressBar>("prgDownloads")->isHidden());
    EXPECT_EQ(QFileInfo(FDownloads).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0)
        << "the download folder is the user's alone";

    FUi.Answers.push_back(mrYes);
    Button("btnRunInstaller")->click();
    ASSERT_EQ(FUi.Questions.size(), 1u);
    EXPECT_EQ(FUi.Questions[0].Text, "Running the installer will immediately close PELX.  Do you wish to continue?");
    EXPECT_EQ(FUi.Questions[0].Kind, mtWarning);
    EXPECT_EQ(FUi.Questions[0].Buttons, mbYes | mbCancel);
    EXPECT_EQ(FDisconnects, 1);
    EXPECT_EQ(FTerminations, 1);
    EXPECT_TRUE(QTest::qWaitFor([this] { return QFile::exists(FMarker); }, 10000)) << "the installer ran";
}

TEST_F(UpdaterWindowTest, AnInstallerTheAgentDoesNotConfirmIsNotStarted)
{
    ServeUpdate(FInstaller, FInstaller);
    StartCheck(true);
    Download();
    ASSERT_TRUE(FWindow);
    FUi.Answers.push_back(mrCancel);
    Button("btnRunInstaller")->click();
    EXPECT_EQ(FDisconnects, 0);
    EXPECT_EQ(FTerminations, 0);
    QTest::qWait(300);
    EXPECT_FALSE(QFile::exists(FMarker));
}

TEST_F(UpdaterWindowTest, AnInstallerThatDoesNotMatchItsDescriptionIsRefusedAndDeleted)
{
    const QByteArray other = "#!/bin/sh\necho evil > '" + FMarker.toUtf8() + "'\n";
    ServeUpdate(other.left(FInstaller.size()).leftJustified(FInstaller.size(), '#'), FInstaller);
    StartCheck(true);
    Download();
    ASSERT_TRUE(FWindow);
    EXPECT_EQ(FWindow->StatusText(), "The following error(s) occurred attempting to download the update:");
    ASSERT_EQ(FWindow->ErrorRows().size(), 1);
    EXPECT_EQ(FWindow->ErrorRows()[0],
              "1|The downloaded installer does not match the update description and was deleted.");
    EXPECT_TRUE(QDir(FDownloads).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(Button("btnRunInstaller")->isHidden());
    EXPECT_FALSE(Button("btnDownload")->isHidden());
    EXPECT_TRUE(Button("btnDownload")->isEnabled());
    EXPECT_TRUE(Button("btnClose")->isEnabled());
}

TEST_F(UpdaterWindowTest, AnInstallerLongerThanDescribedIsRefused)
{
    ServeUpdate(FInstaller + "extra bytes", FInstaller);
    StartCheck(true);
    Download();
    ASSERT_TRUE(FWindow);
    ASSERT_EQ(FWindow->ErrorRows().size(), 1);
    EXPECT_TRUE(FWindow->ErrorRows()[0].contains("more than")) << FWindow->ErrorRows()[0].toStdString();
    EXPECT_TRUE(QDir(FDownloads).entryList(QDir::Files).isEmpty());
}

TEST_F(UpdaterWindowTest, AnInstallerChangedAfterTheDownloadIsNotStarted)
{
    ServeUpdate(FInstaller, FInstaller);
    StartCheck(true);
    Download();
    ASSERT_TRUE(FWindow);
    {
        QFile f(FWindow->InstallerFile());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("echo tampered\n");
    }
    Button("btnRunInstaller")->click();
    EXPECT_TRUE(FUi.Questions.empty());
    EXPECT_EQ(FUi.Errors.size(), 1);
    EXPECT_TRUE(FUi.Errors[0].endsWith("Installer file not found.  Unable to continue."));
    EXPECT_EQ(FDisconnects, 0);
    EXPECT_EQ(FTerminations, 0);
    EXPECT_FALSE(QFile::exists(FWindow->InstallerFile()));
}

// A forced check that finds an update of 400,000 bytes, sent 4,000 bytes
// every 50 ms, and the download of it started.
class UpdaterWindowSlowDownloadTest : public UpdaterWindowTest
{
protected:
    void StartSlowDownload()
    {
        const QByteArray big(400000, 'a');
        THttpTestResponse slow;
        slow.Body = big;
        slow.ChunkSize = 4000;
        slow.ChunkIntervalMs = 50;
        Serve(ControlFilePath(), ControlText("24.2.0.31", "PELX-setup.run", big));
        Serve("/updates/PELX-setup.run", slow);
        StartCheck(true);
        if (FWindow)
            Button("btnDownload")->click();
    }
};

TEST_F(UpdaterWindowSlowDownloadTest, CancelStopsTheDownloadAndDeletesThePart)
{
    StartSlowDownload();
    ASSERT_TRUE(FWindow);
    ASSERT_TRUE(FWindow->DownloadRunning());
    EXPECT_FALSE(Button("btnCancel")->isHidden());
    EXPECT_TRUE(Button("btnClose")->isHidden());
    // Some bytes arrive, and the bar moves (the file is above 10,000 bytes).
    EXPECT_TRUE(QTest::qWaitFor([this] { return Child<QProgressBar>("prgDownloads")->value() > 0; }, 10000));
    Button("btnCancel")->click();
    EXPECT_FALSE(Button("btnCancel")->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !FWindow->DownloadRunning(); }, 10000));
    EXPECT_EQ(FWindow->StatusText(), "Download Cancelled");
    EXPECT_TRUE(QDir(FDownloads).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(Button("btnDownload")->isHidden());
    EXPECT_TRUE(Button("btnRunInstaller")->isHidden());
}

TEST_F(UpdaterWindowSlowDownloadTest, ClosingDuringADownloadCancelsItAndClosesWhenItHasStopped)
{
    StartSlowDownload();
    ASSERT_TRUE(FWindow);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Child<QProgressBar>("prgDownloads")->value() > 0; }, 10000));
    EXPECT_FALSE(FWindow->close()) << "the close waits for the download";
    EXPECT_TRUE(FWindow->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([this] { return FWindow.isNull(); }, 10000)) << "the window closed and freed itself";
    EXPECT_TRUE(QDir(FDownloads).entryList(QDir::Files).isEmpty());
}

TEST_F(UpdaterWindowTest, ASmallDownloadKeepsTheBarAtZero)
{
    const QByteArray small(8000, 'b');
    Serve(ControlFilePath(), ControlText("24.2.0.31", "PELX-setup.run", small));
    Serve("/updates/PELX-setup.run", small);
    StartCheck(true);
    ASSERT_TRUE(FWindow);
    int highest = 0;
    QObject::connect(Child<QProgressBar>("prgDownloads"), &QProgressBar::valueChanged,
                     [&highest](int aValue) { highest = std::max(highest, aValue); });
    Download();
    EXPECT_EQ(highest, 0);
    EXPECT_EQ(FWindow->StatusText(), "Update downloaded and ready to install.");
}

TEST_F(UpdaterWindowTest, ADownloadThatKeepsArrivingOutlastsTheReadTimeOut)
{
    const QByteArray steady(24000, 'c');
    THttpTestResponse slow;
    slow.Body = steady;
    slow.ChunkSize = 2000;
    slow.ChunkIntervalMs = 150;   // twelve parts: about 1.8 s in all
    Serve(ControlFilePath(), ControlText("24.2.0.31", "PELX-setup.run", steady));
    Serve("/updates/PELX-setup.run", slow);
    TScopedTlsSeam shortTimeOut({FServer->CACertificate()}, 600);
    StartCheck(true);
    Download();
    ASSERT_TRUE(FWindow);
    EXPECT_EQ(FWindow->StatusText(), "Update downloaded and ready to install.");
    EXPECT_TRUE(FWindow->ErrorRows().isEmpty());
}
