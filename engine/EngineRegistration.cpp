#include "engine/EngineRegistration.h"

#include "engine/needs/DollarNeedModel.h"
#include "engine/needs/PercentNeedModel.h"
#include "engine/rules/FederalTaxTableModels.h"
#include "engine/rules/SetupRetireTaxTables.h"

std::vector<TSettingsRegistration> EngineSettingsRegistrations()
{
    return {
        {QStringLiteral("RetireTaxTables"), ConfigClassOf<TSetupRetireTaxTables>()},
    };
}

void RegisterEngineFederalTaxTableModels()
{
    QList<const TBaseFederalTaxTableModelClass*> missing;
    for (const TBaseFederalTaxTableModelClass* c : BuiltInFederalTaxTableModels())
        if (FederalTaxTableModelClasses().IndexOf(c) < 0)
            missing.append(c);
    RegisterFederalTaxTableModels(missing);
}

void RegisterNeedModelClasses()
{
    // The registry ignores a class whose name it holds already.
    RegisterNeedsModelClass(MakeNeedModelClass<TRetireIncomePercentModel>());
    RegisterNeedsModelClass(MakeNeedModelClass<TRetireIncomeDollarModel>());
}
