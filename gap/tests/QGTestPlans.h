#pragma once
// The plans the gap input's and window's tests give their persons: the
// shipped 401(k) with a Roth part, and a plan lookup that answers from a
// map of plans by ID.
#include "core/types/IniFiles.h"
#include "plans/PensionPlanLookup.h"
#include "plans/library/PensionFactory.h"
#include "plans/model/PensionPlan.h"
#include "tests/support/SourceTree.h"

#include <QFile>
#include <map>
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

class TQGPlanLookup : public IPensionPlanLookup
{
public:
    TPensionPlan* GetPensionPlan(int aPlanID) override
    {
        const auto it = Plans.find(aPlanID);
        return it == Plans.end() ? nullptr : it->second.get();
    }
    std::unique_ptr<TDCPlan> LoadCustomDCPlan(int) override { return nullptr; }
    std::map<int, std::unique_ptr<TPensionPlan>> Plans;
};
