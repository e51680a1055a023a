#pragma once
// The message of the exception a call raises, for tests that compare the
// system's own words.
#include <QString>
#include <functional>

// The Message() of the exception of class E that aCall raises; a marker
// text (never a message of the system) when it raises nothing.
template <typename E>
QString MessageOf(const std::function<void()>& aCall)
{
    try
    {
        aCall();
    }
    catch (const E& e)
    {
        return e.Message();
    }
    return QStringLiteral("(nothing raised)");
}
