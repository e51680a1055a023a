#pragma once
// Small helpers shared by the script engine tests.
#include "platform/script/Scripter.h"

#include <gtest/gtest.h>

namespace script::test {

// Compiles and runs aText with the given libraries; fails the test on any
// error.
inline void RunOk(TatScripter& s, const QString& aText)
{
    s.SetSourceCode(aText);
    ASSERT_TRUE(s.Compile()) << s.LastError().Message.toStdString() << " at " << s.LastError().Row << ":"
                             << s.LastError().Col;
    try
    {
        s.Execute();
    }
    catch (const EScriptError& e)
    {
        FAIL() << "run-time error: " << e.Message().toStdString() << " at " << e.Row() << ":" << e.Col();
    }
}

// Runs aText and returns the run-time error (fails the test when none).
inline TatScriptErrorInfo RunError(TatScripter& s, const QString& aText)
{
    s.SetSourceCode(aText);
    if (!s.Compile())
    {
        ADD_FAILURE() << "compile error: " << s.LastError().Message.toStdString();
        return s.LastError();
    }
    try
    {
        s.Execute();
    }
    catch (const EScriptError& e)
    {
        return TatScriptErrorInfo{e.Message(), e.Row(), e.Col()};
    }
    ADD_FAILURE() << "no run-time error";
    return {};
}

}   // namespace script::test
