#include "plans/model/PensionPlan.h"

#include "core/types/Fields.h"

using namespace Qt::Literals::StringLiterals;

const TEnumNames<TPensionPlanType>& PensionPlanTypeNames()
{
    static const TEnumNames<TPensionPlanType> names{
        {pptNone, u"pptNone"_s, u"(Undefined)"_s},
        {pptDB, u"pptDB"_s, u"DB"_s},
        {pptDC, u"pptDC"_s, u"DC"_s},
    };
    return names;
}

QString PensionPlanTypeLongText(TPensionPlanType aType)
{
    switch (aType)
    {
    case pptDB: return u"Defined Benefit"_s;
    case pptDC: return u"Defined Contribution"_s;
    default: return u"(Undefined)"_s;
    }
}

const TEnumNames<TPensionPlanCategory>& PensionPlanCategoryNames()
{
    static const TEnumNames<TPensionPlanCategory> names{
        {ppcState, u"ppcState"_s, u"State"_s},
        {ppcRegionalPublic, u"ppcRegionalPublic"_s, u"Regional (Public)"_s},
        {pccFederal, u"pccFederal"_s, u"Federal"_s},
        {ppcPrivate, u"ppcPrivate"_s, u"Private"_s},
        {ppcGeneric, u"ppcGeneric"_s, u"Generic"_s},
    };
    return names;
}
