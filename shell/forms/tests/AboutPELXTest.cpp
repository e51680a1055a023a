#include "shell/forms/AboutPELX.h"

#include "SetupTestSupport.h"
#include "core/FileUtils.h"
#include "core/NumberRoutines.h"
#include "core/Tracing.h"
#include "database/tests/DBTestSupport.h"
#include "shell/forms/dmPELXAbout.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtChartsVersion>

namespace {

// ---------------------------------------------------------------- texts

TEST(AboutTexts, MonitorInformation)
{
    const struct
    {
        std::vector<TMonitorInfo> Monitors;
        QString Text;
    } cases[] = {
        {{{1920, 1080, 96, true}}, "1920 x 1080"},
        {{{1920, 1080, 96, false}, {1280, 1024, 120, true}},
         "Monitor Count 2\r#1: 1920 x 1080\r#2 (Primary) : 1280 x 1024"},
        {{{800, 600, 96, true}, {1024, 768, 96, false}, {640, 480, 72, false}},
         "Monitor Count 3\r#1 (Primary) : 800 x 600\r#2: 1024 x 768\r#3: 640 x 480"},
        {{}, "Monitor Count 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MonitorInformationText(c.Monitors), c.Text) << c.Text.toStdString();
}

TEST(AboutTexts, CommandLineNumbersFromTheProgram)
{
    EXPECT_EQ(CommandLineLines({"/opt/pelx/pelx"}), QStringList({"#0: /opt/pelx/pelx"}));
    EXPECT_EQ(CommandLineLines({"/opt/pelx/pelx", "/debug", "/DB:/data/x.FDB"}),
              QStringList({"#0: /opt/pelx/pelx", "#1: /debug", "#2: /DB:/data/x.FDB"}));
    EXPECT_TRUE(CommandLineLines({}).isEmpty());
}

TEST(AboutTexts, DiskSpaceOfTheDatabaseDrive)
{
    QTemporaryDir dir;
    // A database file not made yet is on the drive of its folder.
    const QString text = AvailableDiskSpaceText(dir.filePath("sub/none/PELXClientData.FDB"));
    EXPECT_NE(text, "N/A");
    EXPECT_TRUE(text.endsWith("bytes") || text.endsWith("KB") || text.endsWith("MB") || text.endsWith("GB") ||
                text.endsWith("TB"))
        << text.toStdString();
    EXPECT_EQ(AvailableDiskSpaceText(""), "N/A");
}

TEST(AboutTexts, FileDatesAndLibraryVersions)
{
    EXPECT_EQ(FileUpdatedText(0), "N/A");
    EXPECT_EQ(FileUpdatedText(EncodeDate(2024, 3, 5) + 0.5), "3/5/2024");
    // What is really in use, read at run time; none of the fixed texts of
    // libraries this program does not use.
    EXPECT_TRUE(EditorControlsVersionText().contains(QString::fromLatin1(qVersion())));
    EXPECT_TRUE(ChartingVersionText().contains(QStringLiteral(QTCHARTS_VERSION_STR)));
    EXPECT_TRUE(ReportVersionText().contains(GetAppVersionText()));
    for (const QString& text : {EditorControlsVersionText(), ChartingVersionText(), ReportVersionText()})
    {
        EXPECT_FALSE(text.contains("Developers Express")) << text.toStdString();
        EXPECT_FALSE(text.contains("TeeChart")) << text.toStdString();
        EXPECT_NE(text, "22.03");
    }
}

TEST(AboutTexts, OpenGLProbeAnswersAndLogsItsSteps)
{
    QStringList steps;
    SetAboutOpenGLLog([&steps](const QString& aStep) { steps << aStep; });
    const QString text = OpenGLVersionText();
    SetAboutOpenGLLog({});
    ASSERT_FALSE(text.isEmpty());
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_EQ(steps.first(), "Create surface");
    // Without a desktop there is no context: "N/A"; with one, the version
    // is logged last.
    if (text != "N/A")
        EXPECT_EQ(steps.last(), "OpenGL version: " + text);
    else
        EXPECT_FALSE(steps.last().startsWith("OpenGL version"));
}

TEST(AboutTexts, DesktopMonitorsHaveOnePrimary)
{
    const std::vector<TMonitorInfo> monitors = AboutMonitors();
    ASSERT_EQ(monitors.size(), static_cast<size_t>(QGuiApplication::screens().size()));
    int primaries = 0;
    for (const TMonitorInfo& m : monitors)
    {
        primaries += m.Primary ? 1 : 0;
        EXPECT_GT(m.Width, 0);
        EXPECT_GT(m.Height, 0);
        EXPECT_GT(m.PixelsPerInch, 0);
    }
    EXPECT_EQ(primaries, monitors.empty() ? 0 : 1);
}

// ---------------------------------------------------------------- window

class AboutFormTest : public SetupTest
{
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        FOldSource = SetAboutMonitorSource([] {
            return std::vector<TMonitorInfo>{{1920, 1200, 96, true}, {2560, 1440, 144, false}};
        });
    }
    void TearDown() override
    {
        SetAboutMonitorSource(FOldSource);
        SetupTest::TearDown();
    }

    static QString Text(QWidget* aForm, const QString& aName) { return Child<QLabel>(aForm, aName)->text(); }

    TMonitorSource FOldSource;
};

TEST_F(AboutFormTest, PendingUntilUpdated)
{
    TfrmAboutPELX about;
    EXPECT_EQ(about.windowTitle(), "About PELX");
    for (const char* name : {"lblProductName", "lblFileName", "lblDiskSpace", "lblMonitorInfo", "lblOpenGLVersion",
                             "lblConnectionInfo", "lblReportVersion", "lblDBInfo"})
        EXPECT_EQ(Text(&about, name), "Pending...") << name;
    const struct
    {
        const char* Name;
        const char* Caption;
        bool Expanded;
    } groups[] = {
        {"lgProgramInfo", "Pro&gram Information", true}, {"lgSystemInfo", "S&ystem Information", false},
        {"lgDBInfo", "DB In&formation", false},          {"lgSupportInfo", "S&upport Information", false},
        {"lgCommandLine", "Co&mmand Line", false},       {"lgVersionHistory", "&Version History", false},
    };
    for (const auto& g : groups)
    {
        TAboutGroup* group = about.Group(g.Name);
        ASSERT_NE(group, nullptr) << g.Name;
        EXPECT_EQ(group->CaptionButton()->text(), g.Caption);
        EXPECT_EQ(group->Expanded(), g.Expanded) << g.Name;
        EXPECT_FALSE(group->isEnabled()) << g.Name;
    }
    EXPECT_TRUE(Child<QWidget>(&about, "lgReadme")->isHidden());
    EXPECT_EQ(Child<QPushButton>(&about, "btnViewReadmeFile")->text(), "View Latest Changes (Readme.txt file)");
    EXPECT_EQ(Child<QPushButton>(&about, "btnHideREadme")->text(), "Hide \"Readme.txt\"");
    EXPECT_EQ(Child<QLabel>(&about, "lblReadmeCaption")->text(), "Latest PELX Changes");
}

TEST_F(AboutFormTest, UpdateControlsFillsEveryValue)
{
    SetCommandLineArgs({"/debug", "/DB:/data/PELXClientData.FDB"});
    GetINIFileConfig()->ConnSettings().DBLocal().SetClientDB(FTemp.filePath("PELXClientData.FDB"));
    TfrmAboutPELX about;
    about.SetDBInfo("Database: /data/PELXClientData.FDB");
    about.SetReportFileUpdated(EncodeDate(2025, 1, 31));
    about.UpdateControls();
    EXPECT_EQ(Text(&about, "lblProductName"), "PELX");
    EXPECT_EQ(Text(&about, "lblFileName"), GetProgramFileName());
    EXPECT_EQ(Text(&about, "lblVersionNumber"), GetAppVersionText());
    EXPECT_EQ(Text(&about, "lblMonitorInfo"), "Monitor Count 2\n#1 (Primary) : 1920 x 1200\n#2: 2560 x 1440");
    EXPECT_EQ(Text(&about, "lblDBInfo"), "Database: /data/PELXClientData.FDB");
    EXPECT_EQ(Text(&about, "lblReportFilesUpdated"), "1/31/2025");
    EXPECT_EQ(Text(&about, "lblPensionFilesUpdated"), "N/A");
    // The database file does not exist: the drive of its folder counts.
    EXPECT_NE(Text(&about, "lblDiskSpace"), "N/A");
    EXPECT_NE(Text(&about, "lblDiskSpace"), "Pending...");
    EXPECT_NE(Text(&about, "lblCPUSpeed"), "Calculating...");
    EXPECT_FALSE(Text(&about, "lblOpenGLVersion").isEmpty());
    EXPECT_FALSE(Text(&about, "lblConnectionInfo").isEmpty());
    EXPECT_EQ(Child<QPlainTextEdit>(&about, "memCommandLine")->toPlainText(),
              "#0: " + GetProgramFileName() + "\n#1: /debug\n#2: /DB:/data/PELXClientData.FDB");
    for (const char* name :
         {"lgProgramInfo", "lgSystemInfo", "lgDBInfo", "lgSupportInfo", "lgCommandLine", "lgVersionHistory"})
        EXPECT_TRUE(about.Group(name)->isEnabled()) << name;

    // The monitors group: a header and one row per monitor.
    QWidget* monitors = Child<QWidget>(&about, "lgMonitors");
    EXPECT_EQ(Child<QLabel>(monitors, "lblMonitors")->text(), "Monitors");
    QStringList rows;
    for (int i = 1; i <= 3; ++i)
        if (QWidget* row = monitors->findChild<QWidget*>(QStringLiteral("lgMonitor%1").arg(i)))
        {
            QStringList texts;
            for (QLabel* label : row->findChildren<QLabel*>())
                texts << label->text();
            rows << texts.join(" | ");
        }
    EXPECT_EQ(rows, QStringList({"Monitor #: 1 | Dimensions: 1920 x 1200 | Pixels per Inch: 96",
                                 "Monitor #: 2 | Dimensions: 2560 x 1440 | Pixels per Inch: 144"}));
    // Updated twice, the rows are rebuilt, not added.
    about.UpdateControls();
    EXPECT_EQ(monitors->findChild<QWidget*>("lgMonitor3"), nullptr);
    EXPECT_EQ(monitors->findChildren<QLabel*>("lblMonitors").size(), 1);
    // A date set later shows at once.
    about.SetTaxFileUpdated(EncodeDate(2024, 12, 1));
    EXPECT_EQ(Text(&about, "lblTaxFilesUpdated"), "12/1/2024");

    if (const QByteArray dir = qgetenv("PELX_SCREENSHOT_DIR"); !dir.isEmpty())
    {
        about.Group("lgSystemInfo")->SetExpanded(true);
        about.Group("lgSupportInfo")->SetExpanded(true);
        about.show();
        QTest::qWait(50);
        about.grab().save(QString::fromLocal8Bit(dir) + "/about.png");
    }
}

TEST_F(AboutFormTest, WithoutArgumentsOneCommandLine)
{
    TfrmAboutPELX about;
    about.UpdateControls();
    EXPECT_EQ(Child<QPlainTextEdit>(&about, "memCommandLine")->toPlainText(), "#0: " + GetProgramFileName());
}

TEST_F(AboutFormTest, OneMonitorShowsItsSize)
{
    SetAboutMonitorSource([] { return std::vector<TMonitorInfo>{{1366, 768, 96, true}}; });
    TfrmAboutPELX about;
    about.UpdateControls();
    EXPECT_EQ(Text(&about, "lblMonitorInfo"), "1366 x 768");
}

TEST_F(AboutFormTest, ReadmeReplacesTheMainGroupWhileShown)
{
    TfrmAboutPELX about;
    about.SetProgramFolder(FTemp.path());
    auto* view = Child<QPushButton>(&about, "btnViewReadmeFile");
    EXPECT_FALSE(view->isEnabled());   // no file yet
    QFile file(FTemp.filePath("Readme.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Version 2\nFixed the gap report.\n");
    file.close();
    about.SetProgramFolder(FTemp.path());
    EXPECT_TRUE(view->isEnabled());
    about.show();
    QTest::mouseClick(view, Qt::LeftButton);
    EXPECT_TRUE(Child<QWidget>(&about, "lgReadme")->isVisible());
    EXPECT_FALSE(Child<QWidget>(&about, "lgAbout")->isVisible());
    EXPECT_EQ(Child<QPlainTextEdit>(&about, "memReadme")->toPlainText(), "Version 2\nFixed the gap report.\n");
    QTest::mouseClick(Child<QPushButton>(&about, "btnHideREadme"), Qt::LeftButton);
    EXPECT_FALSE(Child<QWidget>(&about, "lgReadme")->isVisible());
    EXPECT_TRUE(Child<QWidget>(&about, "lgAbout")->isVisible());
}

TEST_F(AboutFormTest, CopiesTheVersionToTheClipboard)
{
    TfrmAboutPELX about;
    QApplication::clipboard()->setText("something else");
    QTest::mouseClick(Child<QPushButton>(&about, "btnCopyVersionInfo"), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), GetAppVersionText());
    EXPECT_EQ(Child<QPushButton>(&about, "btnCopyVersionInfo")->text(), "&Copy Version Info to Clipboard");
}

// ---------------------------------------------------------------- version history

class AboutVersionHistoryTest : public AboutFormTest
{
protected:
    void SetUp() override
    {
        AboutFormTest::SetUp();
        FPath = FTemp.filePath("db/PELXClientData.FDB");
        QDir().mkpath(FTemp.filePath("db"));
        CopyBaseline(FPath);
        TDBConnParams params;
        params.Path = FPath;
        params.UserName = "SYSDBA";
        FDB.SetConnParams(params);
        FDB.Connect();
        ASSERT_TRUE(FDB.Connected()) << FDB.Error().toStdString();
        // The connection logs the running version; the tests start empty.
        Exec("delete from APPVERSIONLOG");
    }
    void TearDown() override
    {
        FDB.Disconnect();
        AboutFormTest::TearDown();
    }

    void Exec(const QString& aSQL)
    {
        TFBConnection conn(FPath);
        conn.Connect();
        conn.ExecuteImmediate(aSQL);
        conn.DefaultTransaction().Commit();
    }
    void AddVersion(int aID, const QString& aVersion, const QString& aExeDate, const QString& aRunDate)
    {
        Exec(QStringLiteral("insert into APPVERSIONLOG (APPVERSION_ID, APPVERSION, EXE_DATE, APP_TYPE, RUN_DATETIME) "
                            "values (%1, '%2', '%3', 'KTW', '%4')")
                 .arg(aID)
                 .arg(aVersion, aExeDate, aRunDate));
    }
    static QStringList GridRows(QTableView* aGrid)
    {
        QStringList rows;
        QAbstractItemModel* m = aGrid->model();
        for (int r = 0; r < m->rowCount(); ++r)
        {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->index(r, c).data().toString();
            rows << cells.join("|");
        }
        return rows;
    }

    QString FPath;
    TDBAccess FDB;
};

TEST_F(AboutVersionHistoryTest, DataModuleReadsNewestFirst)
{
    AddVersion(1, "1.0.0", "2023-01-10 08:00:00", "2023-02-01 09:15:00");
    AddVersion(3, "1.2.0", "2024-05-20 17:45:00", "2024-06-02 10:00:00");
    AddVersion(2, "1.1.0", "2023-09-01 00:00:00", "2023-09-03 12:00:00");
    TAppVersions versions;
    versions.Add("stale", "X", 0, 0);
    TdmPELXAbout dm(FDB);
    dm.GetAppVersionLog(versions);
    ASSERT_EQ(versions.Count(), 3);
    EXPECT_EQ(versions.Items(0)->AppVersion(), "1.2.0");
    EXPECT_EQ(versions.Items(1)->AppVersion(), "1.1.0");
    EXPECT_EQ(versions.Items(2)->AppVersion(), "1.0.0");
    EXPECT_EQ(versions.Items(0)->AppType(), "KTW");
    EXPECT_DOUBLE_EQ(versions.Items(0)->ExeDate(), EncodeDate(2024, 5, 20) + EncodeTime(17, 45, 0, 0));
    EXPECT_DOUBLE_EQ(versions.Items(0)->FirstRunDate(), EncodeDate(2024, 6, 2) + EncodeTime(10, 0, 0, 0));
}

TEST_F(AboutVersionHistoryTest, GridLoadsOnExpansionAndAgainWhileEmpty)
{
    TfrmAboutPELX about(nullptr, &FDB);
    about.UpdateControls();
    auto* grid = Child<QTableView>(&about, "grdVersionHistory");
    TAboutGroup* group = about.Group("lgVersionHistory");
    QStringList headers;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        headers << grid->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, QStringList({"Initial Run Date", "App Version", "Exe Date", "App Type"}));

    // Empty table: the grid stays empty ...
    QTest::mouseClick(group->CaptionButton(), Qt::LeftButton);
    EXPECT_TRUE(group->Expanded());
    EXPECT_TRUE(GridRows(grid).isEmpty());
    // ... and is read again at the next expansion.
    AddVersion(1, "1.0.0", "2023-01-10 08:00:00", "2023-02-01 09:15:00");
    AddVersion(2, "1.1.0", "2023-09-01 13:30:00", "2023-09-03 12:00:00");
    QTest::mouseClick(group->CaptionButton(), Qt::LeftButton);
    EXPECT_FALSE(group->Expanded());
    QTest::mouseClick(group->CaptionButton(), Qt::LeftButton);
    EXPECT_EQ(GridRows(grid),
              QStringList({DateTimeToStr(EncodeDate(2023, 9, 3) + EncodeTime(12, 0, 0, 0)) + "|1.1.0|9/1/2023|KTW",
                           DateTimeToStr(EncodeDate(2023, 2, 1) + EncodeTime(9, 15, 0, 0)) + "|1.0.0|1/10/2023|KTW"}));
    // Once loaded it is not read again.
    EXPECT_EQ(about.Versions().Count(), 2);
    AddVersion(3, "1.2.0", "2024-05-20 17:45:00", "2024-06-02 10:00:00");
    group->SetExpanded(false);
    group->SetExpanded(true);
    EXPECT_EQ(GridRows(grid).size(), 2);
}

TEST_F(AboutVersionHistoryTest, NoConnectionLeavesTheHistoryEmpty)
{
    AddVersion(1, "1.0.0", "2023-01-10 08:00:00", "2023-02-01 09:15:00");
    FDB.Disconnect();
    TfrmAboutPELX about(nullptr, &FDB);
    about.UpdateControls();
    about.Group("lgVersionHistory")->SetExpanded(true);
    EXPECT_EQ(Child<QTableView>(&about, "grdVersionHistory")->model()->rowCount(), 0);
}

}   // namespace
