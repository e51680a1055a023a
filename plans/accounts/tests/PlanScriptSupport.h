#pragma once
// Tests of the pension accounts: a plan script of one hook from its text.
#include "plans/CustomPensionCalc.h"
#include "plans/model/PensionPlan.h"

#include <QBuffer>
#include <QString>

// Adds the active script aText for aHook to the plan's scripts.
inline TCustomPensionCalc* AddPlanScript(TPensionPlan& aPlan, TCustomPensionCalcTypes aHook, const QString& aText)
{
    QByteArray bytes = aText.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return aPlan.CustomPensionCalcs().AddCalc(aHook, true, &buffer);
}
