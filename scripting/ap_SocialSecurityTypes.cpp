#include "scripting/ap_SocialSecurityTypes.h"

#include "core/types/Fields.h"
#include "platform/script/ScriptValue.h"
#include "socialsecurity/SocialSecurityTypes.h"

#include <cstdint>

using namespace Qt::Literals::StringLiterals;

namespace {

std::vector<TSocialSecurityTypesConstant> MakeSocialSecurityConstants()
{
    std::vector<TSocialSecurityTypesConstant> result;
    const auto addEnum = [&result](const TEnumNameList& aNames, int aCount) {
        for (int i = 0; i < aCount; ++i)
            result.push_back({aNames[i].Identifier, aNames[i].Ordinal});
    };
    // The scenario start (the fifth start method) is chosen by the Social
    // Security analysis, never by a script.
    addEnum(SocialSecurityStartMethodNames(), 4);
    addEnum(SocialSecurityValueMethodNames(), SocialSecurityValueMethodNames().Count());
    for (int years = 20; years <= 30; ++years)
        result.push_back({u"sswep%1"_s.arg(years), years});
    for (int years = 10; years <= 34; ++years)
        result.push_back({u"ssniy%1"_s.arg(years), years});
    result.push_back({u"ssniy35OrMore"_s, 35});
    return result;
}

}   // namespace

const std::vector<TSocialSecurityTypesConstant>& SocialSecurityTypesConstants()
{
    static const std::vector<TSocialSecurityTypesConstant> constants = MakeSocialSecurityConstants();
    return constants;
}

void TatSocialSecurityTypesLibrary::Init()
{
    for (const TSocialSecurityTypesConstant& c : SocialSecurityTypesConstants())
        Block().AddConstant(c.Name, script::Value(static_cast<std::int64_t>(c.Value)));
}

void RegisterSocialSecurityTypesLibrary()
{
    static int registered = 0;
    if (registered++ > 0)
        return;
    script::TatLibraryList::Global().Add<TatSocialSecurityTypesLibrary>();
}
