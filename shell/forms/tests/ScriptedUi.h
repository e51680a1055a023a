#pragma once
// The scripted user of the dialog tests.
#include "core/IUi.h"

#include <QStringList>
#include <deque>
#include <vector>

// Answers questions from a script (the default button when it is empty)
// and records what it was shown.
class TScriptedUi : public IUi
{
public:
    TModalResult MessageDlg(const TUiQuestion& aQuestion) override
    {
        Questions.push_back(aQuestion);
        if (Answers.empty())
            return DefaultAnswer(aQuestion);
        const TModalResult answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    void ShowMessage(const QString& aText) override { Messages << aText; }
    void ShowError(const QString& aCaption, const QString& aText) override { Errors << aCaption + "|" + aText; }
    std::unique_ptr<IUiProgress> BeginProgress(const QString&) override { return nullptr; }
    void BeginBusy() override { ++BusyDepth; ++BusyCalls; }
    void EndBusy() override { --BusyDepth; }

    std::deque<TModalResult> Answers;
    std::vector<TUiQuestion> Questions;
    QStringList Messages;
    QStringList Errors;
    int BusyDepth = 0;
    int BusyCalls = 0;
};

