#include "engine/needs/NeedsRegistration.h"

#include "engine/needs/DollarNeedModel.h"
#include "engine/needs/PercentNeedModel.h"

void RegisterNeedModelClasses()
{
    // The registry ignores a class whose name it holds already.
    RegisterNeedsModelClass(MakeNeedModelClass<TRetireIncomePercentModel>());
    RegisterNeedsModelClass(MakeNeedModelClass<TRetireIncomeDollarModel>());
}
