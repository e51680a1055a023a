#include "database/MasterPlanServices.h"

namespace {
std::unique_ptr<IMasterPlanServices>& Installed()
{
    static std::unique_ptr<IMasterPlanServices> services;
    return services;
}
}

IMasterPlanServices* MasterPlanServices()
{
    return Installed().get();
}

std::unique_ptr<IMasterPlanServices> SetMasterPlanServices(std::unique_ptr<IMasterPlanServices> aServices)
{
    std::unique_ptr<IMasterPlanServices> previous = std::move(Installed());
    Installed() = std::move(aServices);
    return previous;
}
