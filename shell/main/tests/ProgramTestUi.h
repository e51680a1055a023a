#pragma once
// The scripted user of the program tests: answers questions from a script
// and records what it was shown. Kept free of core/IUi.h so that tests of
// windows can include it (the modal results of message boxes and of windows
// are separate enumerations of the same names).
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
