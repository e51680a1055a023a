#pragma once
// The message of the compile or run-time error a script stops with, for the
// script library tests.
#include "platform/script/Scripter.h"

// Compiles and runs aSource in aScripter; the error's message, or an empty
// text when the script runs through.
inline QString ScriptErrorOf(script::TatScripter& aScripter, const QString& aSource)
{
    aScripter.SetSourceCode(aSource);
    if (!aScripter.Compile())
        return aScripter.LastError().Message;
    try
    {
        aScripter.Execute();
    }
    catch (const script::EScriptError& e)
    {
        return e.Message();
    }
    return {};
}
