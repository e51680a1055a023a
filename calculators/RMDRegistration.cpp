// The RMD model's start-up registration.
#include "calculators/RMDSetup.h"
#include "calculators/RMDdm.h"
#include "core/types/Fields.h"
#include "database/DBRecord.h"
#include "platform/script/ScriptFields.h"
#include "platform/script/Scripter.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Script library "RMD": a client's inputs, the year rows and the summary,
// each through its field table, with the constants of their enumerations.
class TatRMDLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    QString LibraryName() const override { return u"RMD"_s; }
    void Init() override
    {
        script::BindFields(FScripter->DefineClass<TRMDInfo>(u"TRMDInfo"_s), TRMDInfo::Fields());
        script::BindFields(FScripter->DefineClass<TRMDYearRow>(u"TRMDYearRow"_s), TRMDYearRow::Fields());
        script::BindFields(FScripter->DefineClass<TRMDSummary>(u"TRMDSummary"_s), TRMDSummary::Fields());
        script::BindEnum(Block(), IncreaseMethodEnumNames());
        script::BindEnum(Block(), RMDYearTypeNames());
    }
};

}   // namespace

void RegisterRMDSetup()
{
    RegisterSetupClass(u"RMD"_s, ConfigClassOf<TRMDSetup>());
    RegisterStoredTable({u"RMDInfo"_s, []() -> const TFieldList& { return TRMDInfo::Fields(); }, &RMDInfoDefaults});
    script::TatLibraryList::Global().Add<TatRMDLibrary>();
}
