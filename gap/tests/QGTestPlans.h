#pragma once
// The 401(k) the gap input's and window's tests give their persons: the
// shipped tiered-match plan with a Roth part (installed through
// TPensionPlanMapLookup).
#include "core/types/IniFiles.h"
#include "plans/PensionPlanLookup.h"
#include "plans/library/PensionFactory.h"
#include "plans/model/PensionPlan.h"
#include "tests/support/SourceTree.h"

#include <QFile>
#include <memory>

// The shipped tiered-match 401(k) under aPlanID, with its Roth account.
inline std::unique_ptr<TPensionPlan> QGDCRothPlan(int aPlanID)
{
    QFile file(SourcePath(QStringLiteral("data/plans/dc-401k-tiered-match.ini")));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    TMemIniFile ini;
    ini.SetText(QString::fromUtf8(file.readAll()));
    std::unique_ptr<TPensionPlan> plan = TPensionFactory().CreatePension(aPlanID, ini);
    if (auto* dc = dynamic_cast<TDCPlan*>(plan.get()))
        dc->SetHasRothAct(true);
    return plan;
}
