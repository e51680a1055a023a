// Failures outside the event loop, in real processes: a fatal signal or
// std::terminate leaves a note that the next start reads once; an exception
// in the event loop of a program without anyone to answer the dialog.
#include "platform/crash/CrashReport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The outcome of one helper process. The defaults matter: a run that times out keeps them, and a
// normal exit with code -1 matches no outcome the tests expect, so the checks on it fail.
struct TRun
{
    QProcess::ExitStatus Status = QProcess::NormalExit;
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// Runs the helper once and blocks until it has ended. A run shares nothing with an earlier one
// except aFolder, so a test hands the same folder to two calls to let the second read what the
// first left.
TRun RunHelper(const QString& aFolder, const QString& aMode, const QByteArray& aCrashAction = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The sanitizer's own report of a deadly signal is not what is tested.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:handle_segv=0:handle_abort=0"));
    // The environment starts as a copy of the test's own. Without the removal, a PELX_CRASH_ACTION
    // set in the calling shell would reach the helper.
    if (aCrashAction.isEmpty())
        env.remove(QStringLiteral("PELX_CRASH_ACTION"));
    else
        env.insert(QStringLiteral("PELX_CRASH_ACTION"), QString::fromLatin1(aCrashAction));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(PELX_CRASH_HELPER), {aFolder, aMode});
    TRun run;
    if (!process.waitForFinished(30000))
    {
        // The second wait lets the killed child end before the QProcess is destroyed.
        process.kill();
        process.waitForFinished();
        run.Err = QStringLiteral("(timed out)");
        return run;
    }
    run.Status = process.exitStatus();
    run.ExitCode = process.exitCode();
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Loads the text into a fresh TCrashReport and asks it for the label, so the tests depend on the
// report's own parsing and not on the layout of its lines.
QString Field(const QString& aText, const QString& aLabel)
{
    TCrashReport report;
    report.SetBugReport(aText);
    return report.FieldValue(aLabel);
}

}   // namespace

TEST(FatalNote, FatalEndsLeaveANoteThatTheNextStartReadsOnce)
{
    // MessageStart is compared as a prefix, the other texts in full. The address 0x10 is the 16
    // that the helper writes to. In the thread case class and message come from the exception
    // itself, and only EndedBy names std::terminate.
    const struct
    {
        const char* Mode;
        const char* Class;
        const char* MessageStart;
        const char* EndedBy;
    } cases[] = {
        {"segv", "SIGSEGV", "The program ended on the signal SIGSEGV (invalid memory reference) at address 0x10.",
         "signal 11 (SIGSEGV)"},
        {"abort", "SIGABRT", "The program ended on the signal SIGABRT (abort).", "signal 6 (SIGABRT)"},
        {"thread", "EConvertError", "'12a' is not a valid integer value", "std::terminate"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Mode);
        // A new folder for each case, so a note left by one cannot be taken for the note of the
        // next.
        QTemporaryDir folder;
        const TRun crash = RunHelper(folder.path(), QString::fromLatin1(c.Mode));
        // The program still dies as it would have.
        EXPECT_EQ(crash.Status, QProcess::CrashExit) << crash.Err.toStdString();

        const TRun next = RunHelper(folder.path(), QStringLiteral("note"));
        // ASSERT leaves the whole test, so the remaining cases do not run either; without a note
        // there is nothing to compare.
        ASSERT_EQ(next.ExitCode, 0) << next.Err.toStdString();
        const QString note = next.Out;
        EXPECT_EQ(Field(note, QStringLiteral("exception class")), QString::fromLatin1(c.Class)) << note.toStdString();
        EXPECT_TRUE(Field(note, QStringLiteral("exception message")).startsWith(QString::fromLatin1(c.MessageStart)))
            << note.toStdString();
        EXPECT_EQ(Field(note, QStringLiteral("ended by")), QString::fromLatin1(c.EndedBy));
        // The helper sets this version itself before it installs the reporter.
        EXPECT_EQ(Field(note, QStringLiteral("version")), QStringLiteral("1.2.3"));
        EXPECT_EQ(Field(note, QStringLiteral("executable")), QStringLiteral(PELX_CRASH_HELPER));
        EXPECT_TRUE(Field(note, QStringLiteral("command line")).endsWith(QString::fromLatin1(c.Mode)));
        // 20 characters are the date (10), the comma and space (2) and the time (8). The rest is
        // cut off because fromString accepts only text that matches the format completely.
        const QDateTime when = QDateTime::fromString(Field(note, QStringLiteral("date/time")).left(20),
                                                     QStringLiteral("yyyy-MM-dd, HH:mm:ss"));
        // Needed beside the next check: secsTo gives 0 for an invalid time, which would pass as
        // recent.
        EXPECT_TRUE(when.isValid()) << note.toStdString();
        EXPECT_LE(std::abs(when.secsTo(QDateTime::currentDateTime())), 60);
        // Only this mode throws; the other two end on a signal, so no throw site is looked for
        // there.
        if (QString::fromLatin1(c.Mode) == QLatin1String("thread"))
        {
            EXPECT_TRUE(Field(note, QStringLiteral("throw site")).contains(QStringLiteral("CrashHelper.cpp:")));
        }

        // Read once: the note is gone.
        EXPECT_EQ(RunHelper(folder.path(), QStringLiteral("note")).Out, QString());
    }
}

// An exception answered with "continue" is not a fatal end: the helper's timer ends the loop with
// 0, and the second run must print nothing.
TEST(FatalNote, NoNoteAfterAnOrdinaryRun)
{
    QTemporaryDir folder;
    const TRun run = RunHelper(folder.path(), QStringLiteral("event"), "continue");
    EXPECT_EQ(run.Status, QProcess::NormalExit);
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(RunHelper(folder.path(), QStringLiteral("note")).Out, QString());
}

// The answer comes from PELX_CRASH_ACTION. After "continue" the loop runs on until the helper's
// timer exits with 0; "close" ends with 1. Both are normal exits, so only the code tells them
// apart.
TEST(FatalNote, ExceptionInTheEventLoopWithoutAnyoneToAnswerTheDialog)
{
    const struct
    {
        const char* Answer;
        int ExitCode;
    } cases[] = {{"continue", 0}, {"close", 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Answer);
        QTemporaryDir folder;
        const TRun run = RunHelper(folder.path(), QStringLiteral("event"), c.Answer);
        EXPECT_EQ(run.Status, QProcess::NormalExit);
        EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Err.toStdString();
        // The whole report goes to the error stream.
        EXPECT_EQ(Field(run.Err, QStringLiteral("exception class")), QStringLiteral("EOSError"));
        EXPECT_EQ(Field(run.Err, QStringLiteral("exception message")), QStringLiteral("The disk is full"));
        // "dmHelper" is the object name the helper gives its target, and MetaCall is the event by
        // which Qt delivers a queued call.
        EXPECT_EQ(Field(run.Err, QStringLiteral("receiver and event")),
                  QStringLiteral("QObject \"dmHelper\" / MetaCall"));
    }
}
