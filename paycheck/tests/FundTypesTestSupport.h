#pragma once
// The plan fund types the program offers (401(k) 2, 457(b) 1, 403(b) 0,
// Other 3, IRA 9, Custom Plan 10000), registered for one test; the registry
// is put back as it was afterwards.
#include "engine/accounts/RetireFundTypes.h"
#include "plans/FundTypes.h"

class TPlanFundTypesGuard
{
public:
    TPlanFundTypesGuard()
    {
        for (TBaseRetireFundTypeClass c : RetireFundTypeClasses())
            FSaved.append(c);
        RegisterPlanFundTypes();
    }
    ~TPlanFundTypesGuard()
    {
        RetireFundTypeClasses().Clear();
        RetireFundTypeClasses().RegisterClasses(FSaved);
    }
    TPlanFundTypesGuard(const TPlanFundTypesGuard&) = delete;
    TPlanFundTypesGuard& operator=(const TPlanFundTypesGuard&) = delete;

private:
    QList<TBaseRetireFundTypeClass> FSaved;
};
