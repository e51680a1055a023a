#pragma once
// The scripted user of the tests: answers questions from a script (the
// default button when it is empty) and records everything it was shown.
// Tests that cannot include core/IUi.h reach it through UiScript.h.
#include "core/IUi.h"
#include "tests/support/UiScript.h"

#include <QStringList>
#include <deque>
#include <vector>

class TScriptedUi : public IUi
{
public:
    struct TProgressEvent
    {
        QString Kind;   // "title", "status", "progress", "progress2", "close"
        QString Text;
        int Value = 0;
    };

    TScriptedUi() = default;
    // Also answers from aScript's named answers and records into it as text.
    explicit TScriptedUi(TUiScript& aScript) : FScript(&aScript) {}

    TModalResult MessageDlg(const TUiQuestion& aQuestion) override;
    void ShowMessage(const QString& aText) override;
    void ShowError(const QString& aCaption, const QString& aText) override;
    std::unique_ptr<IUiProgress> BeginProgress(const QString& aTitle) override;
    void BeginBusy() override;
    void EndBusy() override;

    // The status texts shown, in order.
    QStringList Statuses() const;

    std::deque<TModalResult> Answers;
    std::vector<TUiQuestion> Questions;
    QStringList Messages;
    QStringList Errors;   // "caption|text"
    std::vector<TProgressEvent> Progress;
    int BusyDepth = 0;
    int BusyCalls = 0;

private:
    class TProgress;

    TUiScript* FScript = nullptr;
};
