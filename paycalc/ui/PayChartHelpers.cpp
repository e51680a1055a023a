/*
 * Stateless helpers for chart pages that empty a chart, blend colours by way of QColor and make a
 * restartable one-shot timer.
 */
#include "paycalc/ui/PayChartHelpers.h"

#include "core/ui/ChartPictures.h"
#include "platform/ui/MainForm.h"

#include <QAbstractAxis>
#include <QChart>
#include <QTimer>

void ClearPayChart(QChart* aChart)
{
    aChart->removeAllSeries();
    for (QAbstractAxis* axis : aChart->axes())
    {
        aChart->removeAxis(axis);
        // removeAxis hands ownership back to the caller, so without this delete the axis would
        // leak.
        delete axis;
    }
}

std::vector<TPayColor> PayColorGradient(TPayColor aFrom, TPayColor aTo, int aCount)
{
    QList<QColor> blend;
    FillColorGradient(TColorToQColor(static_cast<unsigned>(aFrom)), TColorToQColor(static_cast<unsigned>(aTo)), blend,
                      std::max(aCount - 1, 0));
    std::vector<TPayColor> result;
    // For aCount 5 the blend is asked for with 4; the loop stops at aCount or at the blend's end,
    // whichever comes first.
    for (int i = 0; i < aCount && i < blend.size(); ++i)
        result.push_back(static_cast<TPayColor>(QColorToTColor(blend.at(i))));
    return result;
}

QTimer* MakeResetChartTimer(QObject* aOwner, std::function<void()> aReset)
{
    auto* timer = new QTimer(aOwner);
    timer->setObjectName(QStringLiteral("tmrResetChart"));
    timer->setSingleShot(true);
    timer->setInterval(250);
    QObject::connect(timer, &QTimer::timeout, aOwner, std::move(aReset));
    return timer;
}
