#pragma once
// Runs a script routine in the place of a model event: the before-call
// handler, the routine with the event's parameters, the after-call handler.
// Libraries derive one per family of event types and make the handlers the
// model takes; the handlers refer to the dispatcher, which must outlive them.
#include "platform/script/Scripter.h"

#include <functional>
#include <initializer_list>
#include <span>

namespace script {

class TatEventDispatcher
{
public:
    TatEventDispatcher(TatScripter& aScripter, QString aRoutineName)
        : FScripter(&aScripter), FRoutineName(std::move(aRoutineName))
    {}

    std::function<void()> BeforeCall;
    std::function<void()> AfterCall;

protected:
    TatScripter& Scripter() const { return *FScripter; }
    void Dispatch(std::initializer_list<Value> aArgs)
    {
        if (BeforeCall)
            BeforeCall();
        if (FScripter && !FRoutineName.isEmpty())
            FScripter->ExecuteSubroutine(FRoutineName, aArgs);
        if (AfterCall)
            AfterCall();
    }
    // As Dispatch, for events with var parameters: they come back in aArgs.
    void DispatchByRef(std::span<Value> aArgs)
    {
        if (BeforeCall)
            BeforeCall();
        if (FScripter && !FRoutineName.isEmpty())
            FScripter->ExecuteSubroutine(FRoutineName, aArgs);
        if (AfterCall)
            AfterCall();
    }

private:
    TatScripter* FScripter;
    QString FRoutineName;
};

}   // namespace script
