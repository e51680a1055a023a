#pragma once
// A fixture for the crash reporter's tests: it replaces the dialog, the
// program's end and the start of a new copy with recorders, and puts the
// test main's stand-in back afterwards.
#include "platform/crash/CrashReport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <vector>

struct TRecordedCrash
{
    QString ExceptClass;
    QString ExceptMessage;
    QString ThrowFile;
    int ThrowLine = -1;
    QString ReceiverAndEvent;
    QString BugReport;
    bool PromptToSend = false;
    bool HasScreenShot = false;
};

class CrashReporterFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetReportedExceptions();
        FPreviousDialog = SetCrashDialogHandler([this](TCrashReport& aReport, const auto& aDoAction) {
            Dialogs.push_back({aReport.ExceptClass(), aReport.ExceptMessage(), aReport.ThrowFile(), aReport.ThrowLine(),
                               aReport.ReceiverAndEvent(), aReport.BugReport(), aReport.PromptToSend(),
                               !aReport.ScreenShot().isNull()});
            for (TCrashAction action : ActionsInDialog)
                Handled.push_back(aDoAction(action));
            if (WhileDialogShows)
                WhileDialogShows();
            return Answer;
        });
        FPreviousEnd = SetProgramEndHandler([this](int aCode) { EndCodes.push_back(aCode); });
        FPreviousStart = SetProgramStartHandler([this](const QString& aProgram, const QStringList& aArguments) {
            Started.push_back(aProgram);
            StartedArguments = aArguments;
            return StartSucceeds;
        });
    }

    void TearDown() override
    {
        SetCrashDialogHandler(FPreviousDialog);
        SetProgramEndHandler(FPreviousEnd);
        SetProgramStartHandler(FPreviousStart);
        ResetReportedExceptions();
    }

    // Runs queued events until aDone or two seconds have passed.
    template <typename Done>
    static void ProcessEventsUntil(Done aDone)
    {
        QElapsedTimer timer;
        timer.start();
        while (!aDone() && timer.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    std::vector<TRecordedCrash> Dialogs;
    std::vector<TCrashAction> ActionsInDialog;   // buttons "pressed" before the answer
    std::vector<bool> Handled;                   // what aDoAction answered for them
    std::function<void()> WhileDialogShows;
    TCrashAction Answer = caContinueApplication;
    std::vector<int> EndCodes;
    std::vector<QString> Started;
    QStringList StartedArguments;
    bool StartSucceeds = true;

private:
    TCrashDialogHandler FPreviousDialog;
    TProgramEndHandler FPreviousEnd;
    TProgramStartHandler FPreviousStart;
};
