#include "engine/rules/RulesRegistration.h"

#include "engine/rules/FederalTaxTableModels.h"

void RegisterEngineFederalTaxTableModels()
{
    QList<const TBaseFederalTaxTableModelClass*> missing;
    for (const TBaseFederalTaxTableModelClass* c : BuiltInFederalTaxTableModels())
        if (FederalTaxTableModelClasses().IndexOf(c) < 0)
            missing.append(c);
    RegisterFederalTaxTableModels(missing);
}
