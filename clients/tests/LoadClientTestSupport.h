#pragma once
// Helpers of the load and delete dialog tests.
#include "database/DBAccess.h"
#include "platform/fb/FBTransaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

// Processes events until aDone holds or aMs milliseconds passed; whether it
// holds.
inline bool WaitFor(const std::function<bool()>& aDone, int aMs = 3000)
{
    QElapsedTimer timer;
    timer.start();
    while (!aDone() && timer.elapsed() < aMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return aDone();
}
