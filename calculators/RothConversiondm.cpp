#include "calculators/RothConversiondm.h"

#include "calculators/RothConversionInfo.h"
#include "calculators/RothConversionSetup.h"
#include "core/types/Fields.h"
#include "database/DBAccess.h"
#include "database/DBQuery.h"
#include "database/DBRecord.h"
#include "platform/script/ScriptFields.h"
#include "platform/script/Scripter.h"
#include "platform/trace/Trace.h"

using namespace Qt::Literals::StringLiterals;

namespace {
const QString RothTable = u"RothConversionInfo"_s;
const QString RothKey = u"RothConversion_ID"_s;
const QString RothClientKey = u"Client_ID"_s;
}   // namespace

const TFields<TRothConversionRow>& TRothConversionRow::Fields()
{
    using F = TFieldRow<TRothConversionRow>;
    using R = TRothConversionRow;
    static const TFields<TRothConversionRow> fields{
        F{RothKey, &R::RothConversion_ID}.NotStored(),
        F{RothClientKey, &R::Client_ID}.NotStored(),
        F{u"Data"_s, &R::Data},
    };
    return fields;
}

QString TRothConversionData::LoadData(int aClientID)
{
    TTraceMethod trace(u"TRothConversionData.LoadData"_s);
    TRothConversionRow row;
    FDBAccess.ForEachRow(u"select first 1 "_s + RecordColumns(TRothConversionRow::Fields()) + u" from "_s + RothTable +
                             u" where Client_Id = :Client_Id order by RothConversion_ID desc"_s,
                         {{u"Client_Id"_s, aClientID}},
                         [&](const TDBRow& aRow) { ReadRecord(aRow, row, TRothConversionRow::Fields()); });
    return row.Data;
}

void TRothConversionData::SaveData(int aClientID, const QString& aData)
{
    TTraceMethod trace(u"TRothConversionData.SaveData"_s);
    TGivenOrOwnTransaction scope(FDBAccess.IBConn(), nullptr);
    FDBAccess.Exec(u"delete from "_s + RothTable + u" where Client_Id = :Client_Id"_s, {{u"Client_Id"_s, aClientID}},
                   scope.Tx());
    TRothConversionRow row{FDBAccess.NextID(u"GEN_ROTHCONVERSION_ID"_s, scope.Tx()), aClientID, aData};
    InsertRecord(FDBAccess.IBConn(), RothTable, row, TRothConversionRow::Fields(), {},
                 {{RothKey, row.RothConversion_ID}, {RothClientKey, aClientID}}, scope.Tx());
    scope.Done();
}

namespace {

const TDBDefaults& NoDefaults()
{
    static const TDBDefaults defaults;
    return defaults;
}

// Script library "RothConversion": a client's inputs and the projection's
// rows through their field tables, with the enumerations' constants.
class TatRothConversionLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    QString LibraryName() const override { return u"RothConversion"_s; }
    void Init() override
    {
        script::BindFields(FScripter->DefineClass<TRothConversionInfo>(u"TRothConversionInfo"_s),
                           TRothConversionInfo::Fields());
        script::BindFields(FScripter->DefineClass<TRothAnalysisTime>(u"TRothAnalysisTime"_s),
                           TRothAnalysisTime::Fields());
        script::BindEnum(Block(), RothConversionTimePeriodNames());
        script::BindEnum(Block(), RothConversionTaxesPaidByNames());
        script::BindEnum(Block(), RothConversionTaxMethodNames());
    }
};

}   // namespace

void RegisterRothConversionSetup()
{
    RegisterSetupClass(u"RothConversion"_s, ConfigClassOf<TSetupRothConversion>());
    RegisterStoredTable({RothTable, []() -> const TFieldList& { return TRothConversionRow::Fields(); }, &NoDefaults});
    script::TatLibraryList::Global().Add<TatRothConversionLibrary>();
}
