#include "core/ClientGroups.h"

#include "core/types/SysUtils.h"

TPELXGroup* TPELXGroups::Add(int aID, TDateTime aDateTime, const QString& aName)
{
    auto group = std::make_unique<TPELXGroup>(aID, aDateTime, aName);
    TPELXGroup* p = group.get();
    Add(std::move(group));
    return p;
}

void TPELXGroups::SortByName()
{
    Sort([](const TPELXGroup& a, const TPELXGroup& b) { return CompareText(a.Name(), b.Name()) < 0; });
}
