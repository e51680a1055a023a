/*
 * Moves configurations between ConfigInfo rows and memory. Loads fetch the Data column as text and
 * hand it to the item's INI loader; a save goes the other way and picks insert or update by
 * looking the id up first. Each operation passes its own transaction to its statements, opened
 * with true where it just reads and with false where it writes.
 */
#include "batch/dmPELXConfig.h"

#include "core/types/AnsiText.h"
#include "core/types/DateTime.h"
#include "core/types/Exception.h"
#include "database/DBAccess.h"
#include "platform/fb/FBTransaction.h"

#include <QIODevice>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Table = u"ConfigInfo"_s;
const QString KeyCondition = u"Config_Id=:Config_Id"_s;

}   // namespace

void TdmPELXConfigs::LoadConfigList(TPELXConfigItems& aConfigs)
{
    aConfigs.Clear();
    auto tx = FDB.CreateTransaction(true);
    FDB.ForEachRow(
        u"select Config_Id, Config_Name from ConfigInfo where Config_Type_Id=:Config_Type_Id"_s,
        {{u"Config_Type_Id"_s, aConfigs.ConfigID()}},
        [&](const TDBRow& aRow) { aConfigs.Add(aRow.Int(0), aRow.Trimmed(1)); }, tx.get());
    tx->Commit();
}

QString TdmPELXConfigs::LoadConfigText(int aConfigID)
{
    auto tx = FDB.CreateTransaction(true);
    const auto row = FDB.SelectRow(u"select Data from ConfigInfo where Config_Id=:Config_Id"_s,
                                   {{u"Config_Id"_s, aConfigID}}, tx.get());
    // Committed before the test, so a missing row still ends the transaction normally and then
    // raises.
    tx->Commit();
    if (!row)
        throw Exception(u"Unable to load PELX Config #%1"_s.arg(aConfigID));
    return row->value(0).toString();
}

void TdmPELXConfigs::LoadConfig(int aConfigID, QIODevice& aStream)
{
    // 8-bit text, as the stored INI texts in streams are everywhere.
    const QByteArray text = StringToAnsi(LoadConfigText(aConfigID));
    if (aStream.write(text) != text.size())
        throw Exception(u"Unable to load PELX Config #%1: %2"_s.arg(aConfigID).arg(aStream.errorString()));
}

void TdmPELXConfigs::LoadConfig(TBasePELXConfig& aItem)
{
    // The text goes straight to the item, without the 8-bit step of the stream version; a missing
    // row raises before any setting changes.
    aItem.LoadConfigText(LoadConfigText(aItem.ConfigID()));
}

void TdmPELXConfigs::SaveConfig(TPELXConfigItemType aConfigType, TBasePELXConfig& aItem)
{
    auto tx = FDB.CreateTransaction(false);
    // The row's existence decides, not the sign of the id: -20000 finds no row and is inserted,
    // and so is an item whose row was deleted meanwhile, under a new id.
    const bool isNew = FDB.SelectValue(u"select Config_Id from ConfigInfo where Config_Id=:Config_Id"_s,
                                       {{u"Config_Id"_s, aItem.ConfigID()}}, tx.get())
                           .isNull();
    const QString text = aItem.SaveConfigText();
    const TDateTime now = Now();
    TDBParams params = {
        {u"Config_Name"_s, aItem.Name()}, TDBParam::Date(u"Updated_Datetime"_s, now), {u"Data"_s, text}};
    int id = aItem.ConfigID();
    QString sql;
    if (isNew)
    {
        id = FDB.NextID(u"GEN_CONFIG_ID"_s, tx.get());
        params.push_back(TDBParam::Date(u"Created_Datetime"_s, now));
        params.push_back({u"Config_Type_Id"_s, static_cast<int>(aConfigType)});
        sql = TDBAccess::BuildInsert(Table,
                                     u"Config_Name,Updated_Datetime,Data,Created_Datetime,Config_Type_Id,Config_Id"_s);
    }
    else
        sql = TDBAccess::BuildUpdate(Table, u"Config_Name,Updated_Datetime,Data"_s, KeyCondition);
    // Bound in both cases: as the new row's key in the insert, as the value for KeyCondition in
    // the update.
    params.push_back({u"Config_Id"_s, id});
    FDB.Exec(sql, params, tx.get());
    tx->Commit();
    // Only a committed row gives the item its id.
    aItem.UpdateConfigID(id);
}

void TdmPELXConfigs::RenameConfig(int aConfigID, const QString& aNewName)
{
    // Just the row changes. An item in memory needs UpdateConfigName as well, or its next
    // SaveConfig writes the old name back.
    auto tx = FDB.CreateTransaction(false);
    FDB.Exec(TDBAccess::BuildUpdate(Table, u"Config_Name"_s, KeyCondition),
             {{u"Config_Name"_s, aNewName}, {u"Config_Id"_s, aConfigID}}, tx.get());
    tx->Commit();
}

void TdmPELXConfigs::DeleteConfig(int aConfigID)
{
    auto tx = FDB.CreateTransaction(false);
    FDB.DeleteRecord(tx.get(), Table, u"Config_Id"_s, aConfigID);
    tx->Commit();
}
