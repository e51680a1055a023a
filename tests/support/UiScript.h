#pragma once
// The scripted user seen as plain text, for tests that cannot include
// core/IUi.h (the modal results of message boxes and of windows are separate
// enumerations of the same names): answers by name, and what the user was
// shown. MakeScriptedUi gives the one scripted IUi (ScriptedUi.h) working on
// such a script.
#include <QStringList>
#include <deque>
#include <memory>

class IUi;

struct TUiScript
{
    // "Yes", "No", "OK", "Cancel" ...; the default button when it runs out.
    std::deque<QString> Answers;
    QStringList Questions;   // "caption|text"
    QStringList Messages;
    QStringList Errors;      // "caption|text"
    QStringList Progress;    // progress window titles
    int BusyDepth = 0;
};

// (A shared pointer: its owner needs no complete IUi to free it.)
std::shared_ptr<IUi> MakeScriptedUi(TUiScript& aScript);
