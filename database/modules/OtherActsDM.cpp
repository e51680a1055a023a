// TdmOtherActs: creation and the transaction steps every operation shares.
// The savings operations live in OtherActsSavingsDM.cpp, the known
// incomes, lump sums and the name list in OtherActsIncomeDM.cpp.
#include "database/modules/OtherActsDM.h"

#include "database/DBAccess.h"
#include "platform/fb/FBTransaction.h"

TClientRetireactInfo* TClientRetireActInfoList::Add(TRetireClientActType aActType, int aID, const QString& aName)
{
    return Items(Add(std::make_unique<TClientRetireactInfo>(aActType, aID, aName)));
}

TdmOtherActs::TdmOtherActs(TDBAccess& aDBAccess, TCurrentClientID aCurrentClientID, TFBTransaction* aTx, bool aAdvanced)
    : FDBAccess(aDBAccess), FCurrentClientID(std::move(aCurrentClientID)), FTx(aTx), FInternalTx(aTx == nullptr),
      FAdvanced(aAdvanced)
{}

TdmOtherActs::~TdmOtherActs() = default;

TFBTransaction* TdmOtherActs::GetTransaction()
{
    if (FInternalTx && FTx == nullptr)
    {
        FOwnTx = FDBAccess.CreateTransaction(false);
        FTx = FOwnTx.get();
    }
    return FTx;
}

void TdmOtherActs::CommitTransaction()
{
    if (FInternalTx && FTx != nullptr)
        FTx->Commit();
}

void TdmOtherActs::ReleaseTransaction()
{
    if (FInternalTx)
    {
        FTx = nullptr;
        FOwnTx.reset();
    }
}

int TdmOtherActs::ClientIDOrCurrent(int aClientID) const
{
    if (aClientID != 0)
        return aClientID;
    return FCurrentClientID ? FCurrentClientID() : 0;
}

int TdmOtherActs::NextID(const QString& aGenerator, TFBTransaction* aTx)
{
    return FDBAccess
        .SelectValue(QStringLiteral("select gen_id(") + CheckSQLName(aGenerator) +
                         QStringLiteral(", 1) from rdb$database"),
                     {}, aTx)
        .toInt();
}
