// TdmOtherActs: known incomes, lump sums and the list of account names.
#include "database/modules/OtherActsDM.h"

#include "core/types/Currency.h"
#include "database/DBAccess.h"
#include "database/DBInit.h"
#include "database/DBQuery.h"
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

// Stored dollars as Currency: rounded once to the nearest 1/10000.
Currency StoredDollars(const TDBRow& aRow, int aIndex)
{
    return Currency(aRow.Double(aIndex));
}

double Dollars(Currency aValue)
{
    return aValue.ToDouble();
}
}   // namespace

// --- known incomes ---------------------------------------------------------------

namespace {
const QString KnownIncomeColumns =
    QStringLiteral("KnownIncome_Id,ActOwner_Id,Knownsavigns_Name,PayPerYear,PayValue,GrowthPreRetire,GrowthPostRetire,"
                   "CompoundGrowth,Starting_Id,Starting_Value,Ending_Id,Ending_Value,PreRetireIncome_Id,SavePercent,"
                   "ReduceEvent_ID,ReducePercent");

// One row of KnownIncomeColumns into an account.
void ReadKnownIncomeRow(const TDBRow& aRow, TKnownIncomeAct& aAct, bool aHasSpouse)
{
    const QString table = QStringLiteral("KnownIncomeInfo");
    const TKnownIncomeValues defaults;
    const int actID = aRow.Int(0);
    aAct.SetName(aRow.Trimmed(2));
    aAct.SetPayPerYear(aRow.Int(3));
    aAct.SetPayValue(StoredDollars(aRow, 4));
    aAct.SetGrowthPreRetire(aRow.Double(5));
    aAct.SetGrowthPostRetire(aRow.Double(6));
    aAct.SetCompoundGrowth(!aRow.IsNull(7) && aRow.Trimmed(7) == QStringLiteral("T"));
    aAct.SetStartingMethod(static_cast<TKnownIncomeStarting>(CheckedOrdinal(
        aRow.Int(8), kisOwnerRetire, kisDate, defaults.StartingMethod, table, QStringLiteral("Starting_Id"), actID)));
    aAct.SetStartingValue(aRow.Double(9));
    aAct.SetEndingMethod(static_cast<TKnownIncomeEnding>(CheckedOrdinal(
        aRow.Int(10), kieOwnersDeath, kieOwnersAge, defaults.EndingMethod, table, QStringLiteral("Ending_Id"), actID)));
    aAct.SetEndingValue(aRow.Double(11));
    aAct.SetPreRetireIncomeMethod(aRow.Int(12));
    aAct.SetSavePercent(aRow.Double(13));
    aAct.SetReduceEvent(static_cast<TKnownIncomeReduceEvent>(CheckedOrdinal(
        aRow.Int(14), kireNone, kireFristDeath, defaults.ReduceEvent, table, QStringLiteral("ReduceEvent_ID"), actID)));
    aAct.SetReducePercent(aRow.Double(15));
    // The owner goes in after the save percent, directly; without a spouse
    // every income is the client's.
    const int owner =
        CheckedOrdinal(aRow.Int(1), raoClient, raoBoth, raoClient, table, QStringLiteral("ActOwner_Id"), actID);
    aAct.SetOwner(aHasSpouse ? static_cast<TRetireActOwner>(owner) : raoClient);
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
    aAct.SetDistValue(StoredDollars(aRow, 7));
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
    TTxScope scope(*this);
    FDBAccess.ForEachRow(
        QStringLiteral("select ") + KnownIncomeColumns +
            QStringLiteral(" from KnownIncomeInfo where Client_Id=:Client_Id"),
        {{QStringLiteral("Client_Id"), ClientIDOrCurrent(aClientID)}},
        [&](const TDBRow& aRow) { ReadKnownIncomeRow(aRow, *aAccounts.AddDefault(aRow.Int(0)), aHasSpouse); },
        scope.Tx());
    scope.Commit();
}

void TdmOtherActs::LoadKnownIncomeAct(TFBTransaction* aTx, int aActID, TKnownIncomeAct& aAct, bool aHasSpouse)
{
    TTraceMethod trace(QStringLiteral("LoadKnownIncomeAct"));
    FDBAccess.ForEachRow(
        QStringLiteral("select first 1 ") + KnownIncomeColumns +
            QStringLiteral(" from KnownIncomeInfo where KnownIncome_Id=:KnownIncome_Id"),
        {{QStringLiteral("KnownIncome_Id"), aActID}},
        [&](const TDBRow& aRow) { ReadKnownIncomeRow(aRow, aAct, aHasSpouse); }, aTx ? aTx : FTx);
}

void TdmOtherActs::AddKnownIncomeAct(int aClientID, TKnownIncomeActs& aAccounts, const QString& aActName, int& aActID)
{
    TTraceMethod trace(QStringLiteral("AddKnownIncomeAct"));
    {
        TTxScope scope(*this);
        auto st =
            FDBAccess.CreateDSQL(scope.Tx(), TDBAccess::BuildInsert(QStringLiteral("KnownIncomeInfo"),
                                                                    TKnownIncomeInfoInit::Fields() +
                                                                        QStringLiteral(",Client_Id,KnownIncome_Id")));
        st->Prepare();
        TKnownIncomeInfoInit::Initialize(*st);
        st->ParamByName(QStringLiteral("Client_Id")).SetInt(ClientIDOrCurrent(aClientID));
        aActID = NextID(QStringLiteral("GEN_KNOWNINCOME_ID"), scope.Tx());
        st->ParamByName(QStringLiteral("KnownIncome_Id")).SetInt(aActID);
        st->Execute();
        st.reset();
        scope.Commit();
    }
    TKnownIncomeAct* account = aAccounts.AddDefault(aActID);
    account->SetName(aActName);
    UpdateKnownIncomeAct(*account);
}

void TdmOtherActs::UpdateKnownIncomeAct(TKnownIncomeAct& aAct)
{
    TTraceMethod trace(QStringLiteral("UpdateKnownIncomeAct"));
    TTxScope scope(*this);
    auto st = FDBAccess.CreateDSQL(
        scope.Tx(), TDBAccess::BuildUpdate(QStringLiteral("KnownIncomeInfo"), TKnownIncomeInfoInit::Fields(),
                                           QStringLiteral("KnownIncome_Id=:KnownIncome_Id")));
    st->Prepare();
    // Every column first gets its default (the tax columns keep it), then
    // the account's own values.
    TKnownIncomeInfoInit::Initialize(*st);
    st->ParamByName(QStringLiteral("KnownIncome_Id")).SetInt(aAct.GetActID());
    st->ParamByName(QStringLiteral("ActOwner_Id")).SetInt(aAct.Owner());
    st->ParamByName(QStringLiteral("Knownsavigns_Name")).SetString(aAct.GetName());
    st->ParamByName(QStringLiteral("PayPerYear")).SetInt(aAct.PayPerYear());
    st->ParamByName(QStringLiteral("PayValue")).SetDouble(Dollars(aAct.PayValue()));
    st->ParamByName(QStringLiteral("GrowthPreRetire")).SetDouble(aAct.GrowthPreRetire());
    st->ParamByName(QStringLiteral("GrowthPostRetire")).SetDouble(aAct.GrowthPostRetire());
    st->ParamByName(QStringLiteral("CompoundGrowth")).SetString(FlagText(aAct.CompoundGrowth()));
    st->ParamByName(QStringLiteral("Starting_Id")).SetInt(aAct.StartingMethod());
    st->ParamByName(QStringLiteral("Starting_Value")).SetDouble(aAct.StartingValue());
    st->ParamByName(QStringLiteral("Ending_Id")).SetInt(aAct.EndingMethod());
    st->ParamByName(QStringLiteral("Ending_Value")).SetDouble(aAct.EndingValue());
    st->ParamByName(QStringLiteral("PreRetireIncome_Id")).SetInt(aAct.PreRetireIncomeMethod());
    st->ParamByName(QStringLiteral("SavePercent")).SetDouble(aAct.SavePercent());
    st->ParamByName(QStringLiteral("ReduceEvent_ID")).SetInt(aAct.ReduceEvent());
    st->ParamByName(QStringLiteral("ReducePercent")).SetDouble(aAct.ReducePercent());
    st->Execute();
    st.reset();
    scope.Commit();
}

void TdmOtherActs::DeleteKnownIncomeAct(int aActID)
{
    TTraceMethod trace(QStringLiteral("DeleteKnownIncomeAct"));
    TTxScope scope(*this);
    FDBAccess.DeleteRecord(scope.Tx(), QStringLiteral("KnownIncomeInfo"), QStringLiteral("KnownIncome_Id"), aActID);
    scope.Commit();
}

// --- lump sums -------------------------------------------------------------------

void TdmOtherActs::LoadLumpSumActs(int aClientID, TLumpSumActs& aAccounts)
{
    TTraceMethod trace(QStringLiteral("LoadLumpSumActs"));
    TTxScope scope(*this);
    FDBAccess.ForEachRow(
        QStringLiteral("select ") + LumpSumColumns +
            QStringLiteral(" from CashInfusionInfo where Client_Id=:Client_Id"),
        {{QStringLiteral("Client_Id"), ClientIDOrCurrent(aClientID)}},
        [&](const TDBRow& aRow) { ReadLumpSumRow(aRow, *aAccounts.AddDefault(aRow.Int(0))); }, scope.Tx());
    scope.Commit();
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
        TTxScope scope(*this);
        auto st = FDBAccess.CreateDSQL(
            scope.Tx(), TDBAccess::BuildInsert(QStringLiteral("CashInfusionInfo"),
                                               LumpSumFields + QStringLiteral(",Client_Id,CashInfusion_Id")));
        st->Prepare();
        st->ParamByName(QStringLiteral("Client_Id")).SetInt(ClientIDOrCurrent(aClientID));
        aActID = NextID(QStringLiteral("GEN_CASHINFUSION_ID"), scope.Tx());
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
        scope.Commit();
    }
    TLumpSumAct* account = aAccounts.AddDefault(aActID);
    account->SetName(aActName);
    UpdateLumpSumAct(*account);
}

void TdmOtherActs::UpdateLumpSumAct(TLumpSumAct& aAct)
{
    TTraceMethod trace(QStringLiteral("UpdateLumpSumAct"));
    TTxScope scope(*this);
    auto st =
        FDBAccess.CreateDSQL(scope.Tx(), TDBAccess::BuildUpdate(QStringLiteral("CashInfusionInfo"), LumpSumFields,
                                                                QStringLiteral("CashInfusion_Id=:CashInfusion_Id")));
    st->Prepare();
    st->ParamByName(QStringLiteral("CashInfusion_Id")).SetInt(aAct.GetActID());
    st->ParamByName(QStringLiteral("Fund_Name")).SetString(aAct.GetName());
    st->ParamByName(QStringLiteral("Trigger_Id")).SetInt(aAct.Trigger());
    st->ParamByName(QStringLiteral("Trigger_Value")).SetDouble(aAct.TriggerValue());
    st->ParamByName(QStringLiteral("Growth")).SetDouble(aAct.Growth());
    st->ParamByName(QStringLiteral("DistValue")).SetDouble(Dollars(aAct.DistValue()));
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
    scope.Commit();
}

void TdmOtherActs::DeleteLumpSumAct(int aActID)
{
    TTraceMethod trace(QStringLiteral("DeleteLumpSumAct"));
    TTxScope scope(*this);
    FDBAccess.DeleteRecord(scope.Tx(), QStringLiteral("CashInfusionInfo"), QStringLiteral("CashInfusion_Id"), aActID);
    scope.Commit();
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
    TTxScope scope(*this);
    const int clientID = ClientIDOrCurrent(0);
    for (const auto& query : queries)
        if (aTypes.IsEmpty() || aTypes.Contains(query.Type))
            FDBAccess.ForEachRow(
                QString::fromLatin1(query.SQL), {{QStringLiteral("Client_Id"), clientID}},
                [&](const TDBRow& aRow) { aActs.Add(query.Type, aRow.Int(0), aRow.Trimmed(1)); }, scope.Tx());
    scope.Commit();
}
