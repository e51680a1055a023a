#include "database/PELXPrintClass.h"

TPELXReportVariable* TPELXReportVariables::Add(const QString& aName)
{
    auto* v = new TPELXReportVariable(aName);
    TObjectList<TPELXReportVariable>::Add(v);
    return v;
}

TPELXReportVariable* TPELXReportVariables::FindByName(const QString& aName) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Name().compare(aName, Qt::CaseInsensitive) == 0)
            return Items(i);
    return nullptr;
}

TPELXReportVariable* TPELXReportVariables::GetByName(const QString& aName)
{
    TPELXReportVariable* v = FindByName(aName);
    return v ? v : Add(aName);
}

TPELXReportVariables& GetReportVariables()
{
    static TPELXReportVariables variables;
    return variables;
}
