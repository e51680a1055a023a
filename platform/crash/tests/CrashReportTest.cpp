// The crash reporter: what reaches it from the event loop and from worker
// threads, the report it makes, the handler components and the end of the
// flow (continue, restart, close).
#include "platform/crash/CrashReport.h"
#include "platform/crash/PELXApplication.h"
#include "platform/crash/tests/CrashTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <memory>
#include <stdexcept>
#include <thread>

#include <sys/stat.h>

namespace {

QString FileNameOf(const QString& aPath)
{
    return aPath.section(QLatin1Char('/'), -1);
}

}   // namespace

// ---------------------------------------------------------------- throw site

TEST(ExceptionThrowSite, RecordsTheConstructingExpressionAlsoThroughInheritedConstructors)
{
    struct Case
    {
        const char* ClassName;
        std::function<std::pair<Exception*, int>()> Make;
    };
    // Each case makes its exception on the line it reports.
    const Case cases[] = {
        {"Exception", [] { return std::pair<Exception*, int>(new Exception("a"), __LINE__); }},
        {"EConvertError", [] { return std::pair<Exception*, int>(new EConvertError("b"), __LINE__); }},
        {"EStringListError", [] { return std::pair<Exception*, int>(new EStringListError("c"), __LINE__); }},
    };
    for (const Case& c : cases)
    {
        auto [made, line] = c.Make();
        std::unique_ptr<Exception> e(made);
        EXPECT_STREQ(e->ClassName(), c.ClassName);
        EXPECT_EQ(FileNameOf(QString::fromUtf8(e->ThrowFile())), QStringLiteral("CrashReportTest.cpp")) << c.ClassName;
        EXPECT_EQ(e->ThrowLine(), line) << c.ClassName;
        // GCC names the lambda, Clang its call operator.
        const std::string function = e->ThrowFunction();
        EXPECT_TRUE(function.find("lambda") != std::string::npos || function == "operator()") << function;
    }
}

// ---------------------------------------------------------------- where exceptions come from

using CrashReporterTest = CrashReporterFixture;

TEST_F(CrashReporterTest, ExceptionFromASlotOfAClickedButtonIsReportedWithReceiverAndEvent)
{
    QWidget window;
    window.setObjectName(QStringLiteral("frmOrders"));
    auto* button = new QPushButton(QStringLiteral("Go"), &window);
    button->setObjectName(QStringLiteral("btnGo"));
    int line = 0;
    QObject::connect(button, &QPushButton::clicked, [&line] {
        line = __LINE__ + 1;
        throw EConvertError(QStringLiteral("'abc' is not a valid integer value"));
    });
    window.show();
    QTest::mouseClick(button, Qt::LeftButton);

    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].ExceptClass, QStringLiteral("EConvertError"));
    EXPECT_EQ(Dialogs[0].ExceptMessage, QStringLiteral("'abc' is not a valid integer value"));
    EXPECT_EQ(FileNameOf(Dialogs[0].ThrowFile), QStringLiteral("CrashReportTest.cpp"));
    EXPECT_EQ(Dialogs[0].ThrowLine, line);
    EXPECT_EQ(Dialogs[0].ReceiverAndEvent,
              QStringLiteral("QPushButton \"btnGo\" in QWidget \"frmOrders\" / MouseButtonRelease"));
    EXPECT_TRUE(Dialogs[0].HasScreenShot);
    // The program goes on: the button still works.
    QObject::disconnect(button, nullptr, nullptr, nullptr);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(CrashReporterTest, ExceptionFromATimerIsReported)
{
    QTimer timer;
    timer.setObjectName(QStringLiteral("tmrStatus"));
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [] { throw ERangeError(QStringLiteral("timer failed")); });
    timer.start(1);
    ProcessEventsUntil([this] { return !Dialogs.empty(); });
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].ExceptClass, QStringLiteral("ERangeError"));
    EXPECT_EQ(Dialogs[0].ReceiverAndEvent, QStringLiteral("QTimer \"tmrStatus\" / Timer"));
}

TEST_F(CrashReporterTest, ExceptionFromAQueuedCallIsReported)
{
    QObject target;
    target.setObjectName(QStringLiteral("dmOrders"));
    QMetaObject::invokeMethod(
        &target, [] { throw std::runtime_error("queued call failed"); }, Qt::QueuedConnection);
    ProcessEventsUntil([this] { return !Dialogs.empty(); });
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].ExceptClass, QStringLiteral("std::runtime_error"));
    EXPECT_EQ(Dialogs[0].ExceptMessage, QStringLiteral("queued call failed"));
    EXPECT_EQ(Dialogs[0].ThrowFile, QString());
    EXPECT_EQ(Dialogs[0].ThrowLine, -1);
    EXPECT_EQ(Dialogs[0].ReceiverAndEvent, QStringLiteral("QObject \"dmOrders\" / MetaCall"));
}

TEST_F(CrashReporterTest, WorkerThreadThroughRunGuardedReportsOnTheWindowThread)
{
    QThread* reportedOn = nullptr;
    TCrashHandlerComponent component;
    component.OnException = [&reportedOn](TCrashReport&, bool&) { reportedOn = QThread::currentThread(); };
    std::thread worker([] {
        RunGuarded([] { throw EReadError(QStringLiteral("the file ended early")); }, QStringLiteral("Importer"));
    });
    worker.join();
    EXPECT_TRUE(Dialogs.empty()) << "reported before the window thread ran its events";
    ProcessEventsUntil([this] { return !Dialogs.empty(); });
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(reportedOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(Dialogs[0].ExceptClass, QStringLiteral("EReadError"));
    TCrashReport parsed;
    parsed.SetBugReport(Dialogs[0].BugReport);
    EXPECT_TRUE(parsed.FieldValue(QStringLiteral("thread")).startsWith(QStringLiteral("Importer (")))
        << parsed.FieldValue(QStringLiteral("thread")).toStdString();
}

TEST_F(CrashReporterTest, EventHandlerOfAnObjectInAnotherThreadIsCaughtThereAndReportedHere)
{
    QThread thread;
    thread.setObjectName(QStringLiteral("Scenarios"));
    QObject worker;
    worker.moveToThread(&thread);
    thread.start();
    QMetaObject::invokeMethod(
        &worker, [] { throw EInvalidOperation(QStringLiteral("scenario step failed")); }, Qt::QueuedConnection);
    ProcessEventsUntil([this] { return !Dialogs.empty(); });
    thread.quit();
    thread.wait();
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].ExceptClass, QStringLiteral("EInvalidOperation"));
    TCrashReport parsed;
    parsed.SetBugReport(Dialogs[0].BugReport);
    EXPECT_TRUE(parsed.FieldValue(QStringLiteral("thread")).startsWith(QStringLiteral("Scenarios (")));
}

TEST_F(CrashReporterTest, ClassAndMessageOfEveryKindOfException)
{
    struct Case
    {
        std::function<void()> Throw;
        const char* Class;
        const char* Message;
    };
    const Case cases[] = {
        {[] { throw EOSError(QStringLiteral("disk full")); }, "EOSError", "disk full"},
        {[] { throw std::out_of_range("index 7"); }, "std::out_of_range", "index 7"},
        {[] { throw 42; }, "int", ""},
        {[] { throw QString(QStringLiteral("text")); }, "QString", ""},
    };
    for (const Case& c : cases)
    {
        try
        {
            c.Throw();
        }
        catch (...)
        {
            TCrashReport report(std::current_exception());
            EXPECT_EQ(report.ExceptClass(), QString::fromLatin1(c.Class));
            EXPECT_EQ(report.ExceptMessage(), QString::fromUtf8(c.Message));
            EXPECT_EQ(report.FieldValue(QStringLiteral("exception class")), QString::fromLatin1(c.Class));
        }
    }
}

TEST_F(CrashReporterTest, SilentAbortIsNotReported)
{
    QObject target;
    QMetaObject::invokeMethod(
        &target, [] { throw EAbort(QStringLiteral("Operation aborted")); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        &target, [] { throw ECancel(QStringLiteral("cancelled")); }, Qt::QueuedConnection);
    ProcessEventsUntil([this] { return !Dialogs.empty(); });
    QCoreApplication::processEvents();
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].ExceptClass, QStringLiteral("ECancel"));
}

TEST_F(CrashReporterTest, IdenticalExceptionsAreReportedOnce)
{
    auto raise = [](const QString& aMessage) {
        try
        {
            throw EListError(aMessage);   // one throw site for all
        }
        catch (...)
        {
            ReportException(std::current_exception(), QString());
        }
    };
    raise(QStringLiteral("List index out of bounds (3)"));
    raise(QStringLiteral("List index out of bounds (3)"));
    raise(QStringLiteral("List index out of bounds (4)"));
    ASSERT_EQ(Dialogs.size(), 2u);
    EXPECT_EQ(Dialogs[1].ExceptMessage, QStringLiteral("List index out of bounds (4)"));
    // The same message from another place is another failure.
    try
    {
        throw EListError(QStringLiteral("List index out of bounds (3)"));
    }
    catch (...)
    {
        ReportException(std::current_exception(), QString());
    }
    EXPECT_EQ(Dialogs.size(), 3u);
}

TEST_F(CrashReporterTest, AnExceptionDuringTheDialogIsReportedAfterIt)
{
    QObject target;
    int depthSeen = -1;
    WhileDialogShows = [&] {
        if (Dialogs.size() != 1)
            return;
        QMetaObject::invokeMethod(
            &target, [] { throw EWriteError(QStringLiteral("second")); }, Qt::QueuedConnection);
        QCoreApplication::processEvents();
        depthSeen = static_cast<int>(Dialogs.size());
    };
    QMetaObject::invokeMethod(
        &target, [] { throw EReadError(QStringLiteral("first")); }, Qt::QueuedConnection);
    ProcessEventsUntil([this] { return Dialogs.size() == 2; });
    EXPECT_EQ(depthSeen, 1) << "the second report must wait for the first dialog";
    ASSERT_EQ(Dialogs.size(), 2u);
    EXPECT_EQ(Dialogs[0].ExceptMessage, QStringLiteral("first"));
    EXPECT_EQ(Dialogs[1].ExceptMessage, QStringLiteral("second"));
    EXPECT_FALSE(ReportingException());
}

// ---------------------------------------------------------------- the report text

TEST_F(CrashReporterTest, ReportLinesAreReadBackByTheirLabels)
{
    QDateTime before = QDateTime::currentDateTime();
    before.setTime(QTime(before.time().hour(), before.time().minute(), before.time().second()));
    TCrashReporterSettings settings = CrashReporterSettings();
    TCrashReporterSettings changed = settings;
    changed.RegisteredOwner = QStringLiteral("Pat Adviser");
    changed.VersionText = QStringLiteral("24.1.0.12TZN");
    InstallCrashReporter(changed);
    std::unique_ptr<TCrashReport> report;
    try
    {
        throw EConvertError(QStringLiteral("first line\nthrow site: nowhere"));
    }
    catch (...)
    {
        report = std::make_unique<TCrashReport>(std::current_exception(), QStringLiteral("QWidget / Show"));
    }
    InstallCrashReporter(settings);

    const QRegularExpression dateTime(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d, \\d\\d:\\d\\d:\\d\\d, \\d{3}ms$"));
    const QString when = report->FieldValue(QStringLiteral("date/time"));
    EXPECT_TRUE(dateTime.match(when).hasMatch()) << when.toStdString();
    const QDateTime parsed = QDateTime::fromString(when.left(20), QStringLiteral("yyyy-MM-dd, HH:mm:ss"));
    EXPECT_GE(parsed, before);
    EXPECT_LE(parsed, QDateTime::currentDateTime());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$"))
                    .match(report->FieldValue(QStringLiteral("exec. date/time")))
                    .hasMatch());
    EXPECT_EQ(report->FieldValue(QStringLiteral("registered owner")), QStringLiteral("Pat Adviser"));
    EXPECT_EQ(report->FieldValue(QStringLiteral("version")), QStringLiteral("24.1.0.12TZN"));
    EXPECT_EQ(report->FieldValue(QStringLiteral("exception class")), QStringLiteral("EConvertError"));
    // A message of several lines keeps its continuation inside the field.
    EXPECT_EQ(report->FieldValue(QStringLiteral("exception message")), QStringLiteral("first line"));
    EXPECT_TRUE(report->BugReport().contains(QStringLiteral("\n                    throw site: nowhere\n")));
    // The compiler names the file as the build gave it: absolute, or relative
    // to the source folder when a compiler cache rewrites the paths.
    EXPECT_TRUE(report->FieldValue(QStringLiteral("throw site")).contains(QStringLiteral("CrashReportTest.cpp:")));
    EXPECT_EQ(report->FieldValue(QStringLiteral("receiver and event")), QStringLiteral("QWidget / Show"));
    EXPECT_EQ(report->FieldValue(QStringLiteral("process id")), QString::number(QCoreApplication::applicationPid()));
    EXPECT_EQ(report->FieldValue(QStringLiteral("EXECUTABLE")), QCoreApplication::applicationFilePath());
    EXPECT_EQ(report->FieldValue(QStringLiteral("no such field")), QString());
    EXPECT_TRUE(report->BugReport().startsWith(QStringLiteral("date/time         : ")));
}

TEST(CrashReportText, HeaderLinesGoInFrontEachAboveThePreviousOnes)
{
    TCrashReport report;
    report.SetBugReport(QStringLiteral("date/time         : 2024-01-10, 12:34:56, 789ms\n"));
    report.InsertHeaderLine(QString());
    report.InsertHeaderLine(QStringLiteral("  phone"), QString());
    report.InsertHeaderLine(QStringLiteral("  first name"), QStringLiteral("Pat"));
    report.InsertHeaderLine(QStringLiteral("a label longer than eighteen"), QStringLiteral("x"));
    report.InsertHeaderLine(QStringLiteral("Agent information"));
    EXPECT_EQ(report.BugReport(), QStringLiteral("Agent information\n"
                                                 "a label longer than eighteen: x\n"
                                                 "  first name      : Pat\n"
                                                 "  phone           : \n"
                                                 "\n"
                                                 "date/time         : 2024-01-10, 12:34:56, 789ms\n"));
    EXPECT_EQ(report.FieldValue(QStringLiteral("date/time")), QStringLiteral("2024-01-10, 12:34:56, 789ms"));
    EXPECT_EQ(report.FieldValue(QStringLiteral("  first name")), QStringLiteral("Pat"));
}

TEST_F(CrashReporterTest, ScreenShotShowsTheProgramsWindowsAtTheirPlaces)
{
    QWidget red;
    red.setWindowFlag(Qt::FramelessWindowHint);
    red.setAutoFillBackground(true);
    QPalette palette = red.palette();
    palette.setColor(QPalette::Window, Qt::red);
    red.setPalette(palette);
    red.setGeometry(100, 100, 200, 100);
    QWidget blue;
    blue.setWindowFlag(Qt::FramelessWindowHint);
    blue.setAutoFillBackground(true);
    palette.setColor(QPalette::Window, Qt::blue);
    blue.setPalette(palette);
    blue.setGeometry(400, 150, 100, 100);
    red.show();
    blue.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&blue));

    const QImage picture = TCrashReport::GrabProgramWindows();
    // The windows' union, from (100,100) to (500,250).
    EXPECT_EQ(picture.size(), QSize(400, 150));
    EXPECT_EQ(QColor(picture.pixel(100, 50)), QColor(Qt::red));
    EXPECT_EQ(QColor(picture.pixel(350, 100)), QColor(Qt::blue));
    EXPECT_NE(QColor(picture.pixel(250, 10)), QColor(Qt::red)) << "between the windows is no window";

    TCrashReport report;
    report.SetScreenShot(picture);
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("shot.png"));
    ASSERT_TRUE(report.SavePng(png));
    EXPECT_EQ(QImage(png).size(), QSize(400, 150));
    EXPECT_FALSE(report.SavePng(dir.filePath(QStringLiteral("missing/folder/shot.png"))));
}

TEST_F(CrashReporterTest, ScreenShotWithoutWindowsIsAPlaceholder)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        ASSERT_FALSE(w->isVisible()) << "a window of an earlier test is still open";
    const QImage picture = TCrashReport::GrabProgramWindows();
    EXPECT_FALSE(picture.isNull());
    TCrashReport report;
    report.SetScreenShot(picture);
    QTemporaryDir dir;
    EXPECT_TRUE(report.SavePng(dir.filePath(QStringLiteral("shot.png"))));
}

// ---------------------------------------------------------------- handler components

TEST_F(CrashReporterTest, ComponentsAreAskedOldestFirstUntilOneHandles)
{
    std::vector<int> calls;
    TCrashHandlerComponent first;
    TCrashHandlerComponent second;
    EXPECT_EQ(first.objectName(), QStringLiteral("MadExceptHandler"));
    first.OnException = [&calls](TCrashReport& aReport, bool& aHandled) {
        calls.push_back(1);
        aHandled = aReport.ExceptMessage() == QLatin1String("expected");
    };
    second.OnException = [&calls](TCrashReport&, bool&) { calls.push_back(2); };
    ReportException(std::make_exception_ptr(EOSError(QStringLiteral("expected"))), QString());
    EXPECT_EQ(calls, (std::vector<int>{1}));
    EXPECT_TRUE(Dialogs.empty());
    calls.clear();
    ReportException(std::make_exception_ptr(EOSError(QStringLiteral("unexpected"))), QString());
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(Dialogs.size(), 1u);
}

TEST_F(CrashReporterTest, DestroyedComponentIsNeverCalled)
{
    bool called = false;
    {
        auto component = std::make_unique<TCrashHandlerComponent>();
        component->OnException = [&called](TCrashReport&, bool& aHandled) {
            called = true;
            aHandled = true;
        };
    }
    ReportException(std::make_exception_ptr(EOSError(QStringLiteral("after the window went"))), QString());
    EXPECT_FALSE(called);
    EXPECT_EQ(Dialogs.size(), 1u);
}

TEST_F(CrashReporterTest, HeaderLinesAndPromptOfTheHookReachTheDialogAndTheUploadAction)
{
    TCrashHandlerComponent component;
    component.OnException = [](TCrashReport& aReport, bool&) {
        aReport.InsertHeaderLine(QStringLiteral("Agent information"));
        aReport.SetPromptToSend(true);
    };
    std::vector<TCrashAction> offered;
    QString uploadedText;
    component.OnAction = [&](TCrashAction aAction, TCrashReport& aReport, bool& aHandled) {
        offered.push_back(aAction);
        if (aAction == caSendBugReport)
        {
            uploadedText = aReport.BugReport();
            aHandled = true;
        }
    };
    ActionsInDialog = {caSendBugReport, caShowBugReport};
    ReportException(std::make_exception_ptr(EOSError(QStringLiteral("x"))), QString());
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_TRUE(Dialogs[0].PromptToSend);
    EXPECT_TRUE(Dialogs[0].BugReport.startsWith(QStringLiteral("Agent information\n")));
    EXPECT_EQ(Handled, (std::vector<bool>{true, false}));
    EXPECT_TRUE(uploadedText.startsWith(QStringLiteral("Agent information\n")));
    // "continue" is offered too once the dialog has ended.
    EXPECT_EQ(offered, (std::vector<TCrashAction>{caSendBugReport, caShowBugReport, caContinueApplication}));
    EXPECT_TRUE(EndCodes.empty());
}

// ---------------------------------------------------------------- end of the flow

TEST_F(CrashReporterTest, RestartStartsANewCopyThatWaitsForTheLockThenEnds)
{
    Answer = caRestartApplication;
    ReportException(std::make_exception_ptr(EOSError(QStringLiteral("restart me"))), QString());
    ASSERT_EQ(Started.size(), 1u);
    EXPECT_EQ(Started[0], QCoreApplication::applicationFilePath());
    ASSERT_FALSE(StartedArguments.isEmpty());
    EXPECT_EQ(StartedArguments.last(), QStringLiteral("/WaitForLock"));
    EXPECT_EQ(EndCodes, (std::vector<int>{0}));
}

TEST_F(CrashReporterTest, RestartThatCannotStartTheNewCopyKeepsThisOne)
{
    Answer = caRestartApplication;
    StartSucceeds = false;
    ReportException(std::make_exception_ptr(EOSError(QStringLiteral("restart me"))), QString());
    EXPECT_EQ(Started.size(), 1u);
    EXPECT_TRUE(EndCodes.empty());
}

TEST_F(CrashReporterTest, CloseEndsTheProgramUnlessAComponentHandlesIt)
{
    Answer = caCloseApplication;
    ReportException(std::make_exception_ptr(EOSError(QStringLiteral("close 1"))), QString());
    EXPECT_EQ(EndCodes, (std::vector<int>{1}));

    TCrashHandlerComponent component;
    component.OnAction = [](TCrashAction aAction, TCrashReport&, bool& aHandled) {
        aHandled = aAction == caCloseApplication;
    };
    ReportException(std::make_exception_ptr(EOSError(QStringLiteral("close 2"))), QString());
    EXPECT_EQ(EndCodes, (std::vector<int>{1}));
}

TEST(CrashRestart, ArgumentsOfTheNewCopy)
{
    const struct
    {
        QStringList In;
        QStringList Out;
    } cases[] = {
        {{}, {QStringLiteral("/WaitForLock")}},
        {{QStringLiteral("/debug"), QStringLiteral("/TaxTableFile:a b.dat")},
         {QStringLiteral("/debug"), QStringLiteral("/TaxTableFile:a b.dat"), QStringLiteral("/WaitForLock")}},
        {{QStringLiteral("/waitforlock"), QStringLiteral("/CS")},
         {QStringLiteral("/CS"), QStringLiteral("/WaitForLock")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RestartArguments(c.In), c.Out) << c.In.join(' ').toStdString();
}

TEST_F(CrashReporterTest, NoteOfAnEarlierRunGoesThroughTheSameFlow)
{
    TCrashHandlerComponent component;
    QString seenClass;
    component.OnException = [&seenClass](TCrashReport& aReport, bool&) {
        seenClass = aReport.ExceptClass();
        EXPECT_FALSE(aReport.ExceptObject());
    };
    ReportFatalSignalNote(QStringLiteral("date/time         : 2024-01-10, 12:34:56, 000ms\n"
                                         "exception class   : SIGSEGV\n"
                                         "exception message : The program ended on the signal SIGSEGV.\n"));
    EXPECT_EQ(seenClass, QStringLiteral("SIGSEGV"));
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].ExceptMessage, QStringLiteral("The program ended on the signal SIGSEGV."));
}

TEST_F(CrashReporterTest, AHandlerThatFailsItselfDoesNotStopTheReport)
{
    TCrashHandlerComponent failing;
    failing.OnException = [](TCrashReport&, bool&) { throw EOSError(QStringLiteral("the log is locked")); };
    failing.OnAction = [](TCrashAction, TCrashReport&, bool&) { throw std::runtime_error("no network"); };
    bool laterAsked = false;
    TCrashHandlerComponent later;
    later.OnException = [&laterAsked](TCrashReport&, bool&) { laterAsked = true; };
    ActionsInDialog = {caSendBugReport};
    Answer = caCloseApplication;
    ReportException(std::make_exception_ptr(EReadError(QStringLiteral("original"))), QString());
    EXPECT_TRUE(laterAsked);
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].ExceptMessage, QStringLiteral("original"));
    EXPECT_EQ(Handled, (std::vector<bool>{false}));
    EXPECT_EQ(EndCodes, (std::vector<int>{1}));
    EXPECT_FALSE(ReportingException());
}

TEST_F(CrashReporterTest, ShownReportsAreKeptInOneFileWithinItsLimit)
{
    QTemporaryDir folder;
    const TCrashReporterSettings saved = CrashReporterSettings();
    TCrashReporterSettings settings = saved;
    settings.NoteFolder = folder.path();
    settings.CatchFatalSignals = false;
    settings.CatchTerminate = false;
    InstallCrashReporter(settings);
    const QString path = QDir(folder.path()).filePath(QStringLiteral("bugreport.txt"));
    const mode_t oldMask = ::umask(022);
    auto restoreMask = qScopeGuard([oldMask] { ::umask(oldMask); });
    auto content = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };

    TCrashHandlerComponent component;
    component.OnException = [](TCrashReport& aReport, bool& aHandled) {
        aHandled = aReport.ExceptMessage() == QLatin1String("expected");
    };
    ReportException(std::make_exception_ptr(EOSError(QStringLiteral("first"))), QString());
    ReportException(std::make_exception_ptr(EOSError(QStringLiteral("expected"))), QString());
    ReportException(std::make_exception_ptr(EOSError(QStringLiteral("second"))), QString());
    const QString both = content();
    EXPECT_EQ(both.count(QStringLiteral("exception message : ")), 2);
    // It names the client, the user and the computer: its owner's alone,
    // also when the process makes files open to others by default.
    constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
    constexpr QFile::Permissions Others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(path) & (Others | QFile::ExeOwner), QFile::Permissions());
    EXPECT_EQ(QFile::permissions(path) & OwnerOnly, OwnerOnly);
    EXPECT_LT(both.indexOf(QStringLiteral("exception message : first")),
              both.indexOf(QStringLiteral("exception message : second")));
    EXPECT_FALSE(both.contains(QStringLiteral("expected")));

    // Near the limit the oldest reports go, the newest stays whole.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(BugReportFileLimit - 100, 'x'));
    }
    ASSERT_TRUE(QFile::setPermissions(path, OwnerOnly | QFile::ReadGroup | QFile::ReadOther));
    ReportException(std::make_exception_ptr(EOSError(QStringLiteral("third"))), QString());
    EXPECT_EQ(QFile::permissions(path) & Others, QFile::Permissions()) << "an older file open to others is closed";
    const QString last = content();
    EXPECT_LE(QFileInfo(path).size(), BugReportFileLimit);
    EXPECT_TRUE(last.startsWith(QStringLiteral("date/time")));
    EXPECT_TRUE(last.contains(QStringLiteral("exception message : third")));
    InstallCrashReporter(saved);
}
