#include "engine/accounts/RetireTypes.h"

#include "core/types/Fields.h"

using namespace Qt::Literals::StringLiterals;

const TEnumNames<TPreRetireRaiseMethod>& PreRetireRaiseMethodNames()
{
    static const TEnumNames<TPreRetireRaiseMethod> names{
        {prrmEveryYear, u"prrmEveryYear"_s, u"Every Year"_s},
        {prrmEveryOtherYear, u"prrmEveryOtherYear"_s, u"Every Other Year"_s},
        {prrmEveryThirdYear, u"prrmEveryThirdYear"_s, u"Every Third Year"_s},
        {prrmWaitUntilDate, u"prrmWaitUntilDate"_s, u"Wait Until Date"_s},
    };
    return names;
}

const TEnumNames<TRetireYOSMethod>& RetireYOSMethodNames()
{
    static const TEnumNames<TRetireYOSMethod> names{
        {rymDOE, u"rymDOE"_s, u"Date of Employment"_s},
        {rymDateYOS, u"rymDateYOS"_s, u"Years-of-Service Through Date"_s},
    };
    return names;
}
