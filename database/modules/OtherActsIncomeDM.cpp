// TdmOtherActs: known incomes, lump sums and the list of account names.
#include "database/modules/OtherActsDM.h"

#include "core/types/Currency.h"
#include "core/types/Fields.h"
#include "database/DBAccess.h"
#include "database/DBInit.h"
#include "database/DBQuery.h"
#include "database/DBRecord.h"
#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"
#include "platform/trace/Trace.h"

namespace {
// The columns every lump-sum operation reads or writes.
const QString LumpSumFields = QStringLiteral(
    "Fund_Name,Trigger_Id,Trigger_Value,Growth,DistValue,TaxMethod_Id,TaxModel_Id,TAxCostBasis,"
    "TaxTierPriorityMethod_Id,DistAssetType_Id,MovePreRetireEventToStart,DistMethod_Id,DistActUniqueName");

QString FlagText(bool aValue)
{
    return aValue ? QStringLiteral("T") : QStringLiteral("F");
}

// A stored enumeration ordinal within aFirst..aLast, or aDefault with a
// trace line for one out of that range (a damaged or foreign row).
int CheckedOrdinal(int aValue, int aFirst, int aLast, int aDefault, const QString& aTable, const QString& aColumn,
                   int aRowID)
{
    if (aValue >= aFirst && aValue <= aLast)
        return aValue;
    if (TracingOn)
        TTrace::Instance().Send(QStringLiteral("%1 %2: %3 %4 is out of range; %5 is used")
                                    .arg(aTable)
                                    .arg(aRowID)
                                    .arg(aColumn)
                                    .arg(aValue)
                                    .arg(aDefault));
    return aDefault;
}
}   // namespace

// --- known incomes ---------------------------------------------------------------

namespace {
const QString KnownIncomeTable = QStringLiteral("KnownIncomeInfo");
const QString KnownIncomeKey = QStringLiteral("KnownIncome_Id");

// One row (its key first) into an account: every stored setting through
// the field table, a NULL as zero (no compound growth, no pay) and a code
// out of range as the account's default; without a spouse every income is
// the client's.
void ReadKnownIncomeRow(const TDBRow& aRow, TKnownIncomeAct& aAct, bool aHasSpouse)
{
    ReadRecord(aRow, aAct, TKnownIncomeAct::Fields(), TNullValues::AsZero,
               KnownIncomeTable + u' ' + QString::number(aRow.Int(0)));
    if (!aHasSpouse)
        aAct.SetOwner(raoClient);
}

QString KnownIncomeSelect(const QString& aFirst, const QString& aWhere)
{
    return QStringLiteral("select ") + aFirst + KnownIncomeKey + u',' + RecordColumns(TKnownIncomeAct::Fields()) +
           QStringLiteral(" from ") + KnownIncomeTable + QStringLiteral(" where ") + aWhere;
}

const QString LumpSumColumns = QStringLiteral(
    "CashInfusion_Id,Client_Id,Fund_Name,Trigger_Id,Trigger_Value,Growth,MovePreRetireEventToStart,DistValue,"
    "DistMethod_Id,DistActUniqueName");

// One row of LumpSumColumns into an account.
void ReadLumpSumRow(const TDBRow& aRow, TLumpSumAct& aAct)
{
    const QString table = QStringLiteral("CashInfusionInfo");
    const int actID = aRow.Int(0);
    aAct.SetName(aRow.Trimmed(2));
    // The trigger before its value: the value is held to the trigger's
    // range.
    aAct.SetTrigger(CheckedOrdinal(aRow.Int(3), lstClientAge, lstSpouseDeath, lstClientAge, table,
                                   QStringLiteral("Trigger_Id"), actID));
    aAct.SetTriggerValue(aRow.Double(4));
    aAct.SetGrowth(aRow.Double(5));
    aAct.SetMovePreRetireEventToStart(aRow.Trimmed(6) == QStringLiteral("T"));
    aAct.SetDistValue(aRow.Money(7));
    aAct.SetDistMethod(CheckedOrdinal(aRow.Int(8), lsdmNormal, lsdmDeposit, lsdmNormal, table,
                                      QStringLiteral("DistMethod_Id"), actID));
    aAct.SetDistActUniqueName(aRow.Trimmed(9));
}
}   // namespace

// A list loads in one query rather than one per account: the household's
// accounts are read each time a projection opens.
void TdmOtherActs::LoadKnownIncomeActs(int aClientID, TKnownIncomeActs& aAccounts, bool aHasSpouse)
{
    TTraceMethod trace(QStringLiteral("LoadKnownIncomeActs"));
    auto scope = Scope();
    FDBAccess.ForEachRow(
        KnownIncomeSelect({}, QStringLiteral("Client_Id=:Client_Id")),
        {{QStringLiteral("Client_Id"), ClientIDOrCurrent(aClientID)}},
        [&](const TDBRow& aRow) { ReadKnownIncomeRow(aRow, *aAccounts.AddDefault(aRow.Int(0)), aHasSpouse); },
        scope.Tx());
    scope.Done();
}

void TdmOtherActs::LoadKnownIncomeAct(TFBTransaction* aTx, int aActID, TKnownIncomeAct& aAct, bool aHasSpouse)
{
    TTraceMethod trace(QStringLiteral("LoadKnownIncomeAct"));
    FDBAccess.ForEachRow(
        KnownIncomeSelect(QStringLiteral("first 1 "), KnownIncomeKey + QStringLiteral("=:") + KnownIncomeKey),
        {{KnownIncomeKey, aActID}}, [&](const TDBRow& aRow) { ReadKnownIncomeRow(aRow, aAct, aHasSpouse); },
        aTx ? aTx : FTx);
}

void TdmOtherActs::AddKnownIncomeAct(int aClientID, TKnownIncomeActs& aAccounts, const QString& aActName, int& aActID)
{
    TTraceMethod trace(QStringLiteral("AddKnownIncomeAct"));
    {
        auto scope = Scope();
        aActID = FDBAccess.NextID(QStringLiteral("GEN_KNOWNINCOME_ID"), scope.Tx());
        // A row of defaults alone; the account's values follow in its update.
        InsertRecord(FDBAccess.IBConn(), KnownIncomeTable, nullptr, TFieldList(), TKnownIncomeInfoInit::Defaults(),
                     {{QStringLiteral("Client_Id"), ClientIDOrCurrent(aClientID)}, {KnownIncomeKey, aActID}},
                     scope.Tx());
        scope.Done();
    }
    TKnownIncomeAct* account = aAccounts.AddDefault(aActID);
    account->SetName(aActName);
    UpdateKnownIncomeAct(*account);
}

// Every column the table's defaults name gets its default (the tax columns
// keep it), the account's own columns its values.
void TdmOtherActs::UpdateKnownIncomeAct(TKnownIncomeAct& aAct)
{
    TTraceMethod trace(QStringLiteral("UpdateKnownIncomeAct"));
    auto scope = Scope();
    UpdateRecord(FDBAccess.IBConn(), KnownIncomeTable, aAct, TKnownIncomeAct::Fields(),
                 TKnownIncomeInfoInit::Defaults(), {{KnownIncomeKey, aAct.GetActID()}}, scope.Tx());
    scope.Done();
}

void TdmOtherActs::DeleteKnownIncomeAct(int aActID)
{
    TTraceMethod trace(QStringLiteral("DeleteKnownIncomeAct"));
    auto scope = Scope();
    FDBAccess.DeleteRecord(scope.Tx(), QStringLiteral("KnownIncomeInfo"), QStringLiteral("KnownIncome_Id"), aActID);
    scope.Done();
}

// --- lump sums -------------------------------------------------------------------

void TdmOtherActs::LoadLumpSumActs(int aClientID, TLumpSumActs& aAccounts)
{
    TTraceMethod trace(QStringLiteral("LoadLumpSumActs"));
    auto scope = Scope();
    FDBAccess.ForEachRow(
        QStringLiteral("select ") + LumpSumColumns +
            QStringLiteral(" from CashInfusionInfo where Client_Id=:Client_Id"),
        {{QStringLiteral("Client_Id"), ClientIDOrCurrent(aClientID)}},
        [&](const TDBRow& aRow) { ReadLumpSumRow(aRow, *aAccounts.AddDefault(aRow.Int(0))); }, scope.Tx());
    scope.Done();
}

void TdmOtherActs::LoadLumpSumAct(TFBTransaction* aTx, int aActID, TLumpSumAct& aAct)
{
    TTraceMethod trace(QStringLiteral("LoadLumpSumAct"));
    FDBAccess.ForEachRow(
        QStringLiteral("select first 1 ") + LumpSumColumns +
            QStringLiteral(" from CashInfusionInfo where CashInfusion_Id=:CashInfusion_Id"),
        {{QStringLiteral("CashInfusion_Id"), aActID}}, [&](const TDBRow& aRow) { ReadLumpSumRow(aRow, aAct); },
        aTx ? aTx : FTx);
}

void TdmOtherActs::AddLumpSumAct(int aClientID, TLumpSumActs& aAccounts, const QString& aActName, int& aActID)
{
    TTraceMethod trace(QStringLiteral("AddLumpSumAct"));
    {
        auto scope = Scope();
        auto st = FDBAccess.CreateDSQL(
            scope.Tx(), TDBAccess::BuildInsert(QStringLiteral("CashInfusionInfo"),
                                               LumpSumFields + QStringLiteral(",Client_Id,CashInfusion_Id")));
        st->Prepare();
        st->ParamByName(QStringLiteral("Client_Id")).SetInt(ClientIDOrCurrent(aClientID));
        aActID = FDBAccess.NextID(QStringLiteral("GEN_CASHINFUSION_ID"), scope.Tx());
        st->ParamByName(QStringLiteral("CashInfusion_Id")).SetInt(aActID);
        st->ParamByName(QStringLiteral("Fund_Name")).SetString(QString());
        st->ParamByName(QStringLiteral("DistActUniqueName")).SetString(QString());
        st->ParamByName(QStringLiteral("MovePreRetireEventToStart")).SetString(FlagText(false));
        for (const char* column : {"Trigger_Id", "TaxMethod_Id", "TaxModel_Id", "TaxTierPriorityMethod_Id",
                                   "DistAssetType_Id", "DistMethod_Id"})
            st->ParamByName(QString::fromLatin1(column)).SetInt(0);
        for (const char* column : {"Trigger_Value", "Growth", "DistValue", "TAxCostBasis"})
            st->ParamByName(QString::fromLatin1(column)).SetDouble(0);
        st->Execute();
        st.reset();
        scope.Done();
    }
    TLumpSumAct* account = aAccounts.AddDefault(aActID);
    account->SetName(aActName);
    UpdateLumpSumAct(*account);
}

void TdmOtherActs::UpdateLumpSumAct(TLumpSumAct& aAct)
{
    TTraceMethod trace(QStringLiteral("UpdateLumpSumAct"));
    auto scope = Scope();
    auto st =
        FDBAccess.CreateDSQL(scope.Tx(), TDBAccess::BuildUpdate(QStringLiteral("CashInfusionInfo"), LumpSumFields,
                                                                QStringLiteral("CashInfusion_Id=:CashInfusion_Id")));
    st->Prepare();
    st->ParamByName(QStringLiteral("CashInfusion_Id")).SetInt(aAct.GetActID());
    st->ParamByName(QStringLiteral("Fund_Name")).SetString(aAct.GetName());
    st->ParamByName(QStringLiteral("Trigger_Id")).SetInt(aAct.Trigger());
    st->ParamByName(QStringLiteral("Trigger_Value")).SetDouble(aAct.TriggerValue());
    st->ParamByName(QStringLiteral("Growth")).SetDouble(aAct.Growth());
    st->ParamByName(QStringLiteral("DistValue")).SetCurrency(aAct.DistValue());
    st->ParamByName(QStringLiteral("MovePreRetireEventToStart")).SetString(FlagText(aAct.MovePreRetireEventToStart()));
    st->ParamByName(QStringLiteral("DistMethod_Id")).SetInt(aAct.DistMethod());
    // Only a receiving account that still exists among the projection's
    // accounts is kept.
    st->ParamByName(QStringLiteral("DistActUniqueName")).SetString(aAct.GetDistActName());
    for (const char* column : {"TaxMethod_Id", "TaxModel_Id", "TaxTierPriorityMethod_Id", "DistAssetType_Id"})
        st->ParamByName(QString::fromLatin1(column)).SetInt(0);
    st->ParamByName(QStringLiteral("TAxCostBasis")).SetDouble(0);
    st->Execute();
    st.reset();
    scope.Done();
}

void TdmOtherActs::DeleteLumpSumAct(int aActID)
{
    TTraceMethod trace(QStringLiteral("DeleteLumpSumAct"));
    auto scope = Scope();
    FDBAccess.DeleteRecord(scope.Tx(), QStringLiteral("CashInfusionInfo"), QStringLiteral("CashInfusion_Id"), aActID);
    scope.Done();
}

// --- names -----------------------------------------------------------------------

void TdmOtherActs::GetClientActNames(TClientRetireActInfoList& aActs, TRetireClientActTypeSet aTypes)
{
    TTraceMethod trace(QStringLiteral("GetClientActNames"));
    static const struct
    {
        TRetireClientActType Type;
        const char* SQL;
    } queries[] = {
        {rcatSavings, "select Savings_Id,Fund_Name from SavingsInfo where Client_Id=:Client_Id"},
        {rcatKnownIncome, "select KnownIncome_Id,Knownsavigns_Name from KnownIncomeInfo where Client_Id=:Client_Id"},
        {rcatLumpSum, "select CashInfusion_Id,Fund_Name from CashInfusionInfo where Client_Id=:Client_Id"},
    };
    auto scope = Scope();
    const int clientID = ClientIDOrCurrent(0);
    for (const auto& query : queries)
        if (aTypes.IsEmpty() || aTypes.Contains(query.Type))
            FDBAccess.ForEachRow(
                QString::fromLatin1(query.SQL), {{QStringLiteral("Client_Id"), clientID}},
                [&](const TDBRow& aRow) { aActs.Add(query.Type, aRow.Int(0), aRow.Trimmed(1)); }, scope.Tx());
    scope.Done();
}
