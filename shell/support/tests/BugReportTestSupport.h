#pragma once
// A bug-report folder of its own for each test (the user's application-data
// folder moved into a temporary folder), a scripted user, no custom logs
// but those a test adds, the save-all switch off and the clock fixed.
#include "core/Diagnostics.h"
#include "core/SystemFolders.h"
#include "core/types/Clock.h"
#include "core/types/DateTime.h"
#include "platform/crash/CrashReport.h"
#include "shell/support/BugReportData.h"
#include "shell/support/PELXExceptHandling.h"
#include "shell/support/PELXRegLib.h"
#include "shell/support/SendBugReports.h"
#include "shell/support/ServerCommClass.h"
#include "tests/support/ScriptedUi.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

class BugReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        SetSpecialFolderPathOverride(CSIDL_LOCAL_APPDATA, FDir.path());
        FPreviousUi = SetUi(&FUi);
        FreeCustomLogs();
        FDiagnosticMax = GetDiagnostic()->MaxEntries();
        GetDiagnostic()->SetMaxEntries(0);   // no lines left from other tests
        GetDiagnostic()->SetMaxEntries(FDiagnosticMax);
        TPELXExceptionsHandler::SetSaveAllExceptions(false);
        FPreviousUpload = SetUploadExceptionFunc({});
    }

    void TearDown() override
    {
        EXPECT_TRUE(WaitForBugReportThreads(30000));
        QCoreApplication::processEvents();
        SetUploadExceptionFunc(FPreviousUpload);
        TPELXExceptionsHandler::SetSaveAllExceptions(false);
        FreeCustomLogs();
        SetUi(FPreviousUi);
        SetSpecialFolderPathOverride(CSIDL_LOCAL_APPDATA, QString());
    }

    static QString Folder() { return TPELXExceptionsHandler::GeBugRptPath(); }
    static QString LogFile() { return TPELXExceptionsHandler::GetBugRptLogFileName(); }

    static TBugReportLogLines ReadLog()
    {
        TBugReportLogLines log;
        log.LoadFromFile(LogFile());
        return log;
    }

    static void WriteLog(const QStringList& aLines)
    {
        QDir().mkpath(Folder());
        QFile file(LogFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((aLines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    }

    static QString ReadText(const QString& aFile)
    {
        QFile file(aFile);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    static void WriteFile(const QString& aFile, const QByteArray& aBytes)
    {
        QDir().mkpath(QFileInfo(aFile).absolutePath());
        QFile file(aFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(aBytes);
    }

    // A report text of the crash reporter's layout.
    static QString ReportText(const QString& aMessage = QStringLiteral("Division by zero"),
                              const QString& aClass = QStringLiteral("EZeroDivide"))
    {
        return QStringLiteral("date/time         : 2024-01-10, 12:34:56, 789ms\n"
                              "computer name     : host\n"
                              "registered owner  : Jane Adviser\n"
                              "exec. date/time   : 2024-01-09 08:15\n"
                              "exception class   : %2\n"
                              "exception message : %1\n")
            .arg(aMessage, aClass);
    }

    // A report of aException with ReportText and a small picture.
    template <class E>
    static std::unique_ptr<TCrashReport> MakeReport(const E& aException)
    {
        auto report = std::make_unique<TCrashReport>(std::make_exception_ptr(aException));
        report->SetBugReport(
            ReportText(QString::fromUtf8(aException.what()), QString::fromLatin1(aException.ClassName())));
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::blue);
        report->SetScreenShot(image);
        return report;
    }

    // Stores a report as the handler does and returns its ".TXT" file.
    static QString StoreReport(const QString& aText = ReportText(), const QByteArray& aPng = QByteArray("png"))
    {
        QString file;
        TPELXExceptionsHandler::SaveBugReportFiles(aText, aPng, file);
        return file;
    }

    // Processes events until aDone or 20 seconds have passed.
    static bool WaitFor(const std::function<bool()>& aDone)
    {
        QElapsedTimer timer;
        timer.start();
        while (!aDone() && timer.elapsed() < 20000)
        {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return aDone();
    }

    QTemporaryDir FDir;
    TScriptedUi FUi;
    IUi* FPreviousUi = nullptr;
    int FDiagnosticMax = TDiagnostic::DefaultMaxEntries;
    TUploadExceptionFunc FPreviousUpload;
};
