// TdmOtherActs: creation and the transaction steps every operation shares.
// The savings operations live in OtherActsSavingsDM.cpp, the known
// incomes, lump sums and the name list in OtherActsIncomeDM.cpp.
#include "database/modules/OtherActsDM.h"

#include "core/types/Fields.h"
#include "database/DBAccess.h"
#include "database/DBInit.h"
#include "database/DBRecord.h"
#include "engine/accounts/KnownIncomeAct.h"
#include "platform/fb/FBTransaction.h"

TClientRetireactInfo* TClientRetireActInfoList::Add(TRetireClientActType aActType, int aID, const QString& aName)
{
    return Items(Add(std::make_unique<TClientRetireactInfo>(aActType, aID, aName)));
}

TdmOtherActs::TdmOtherActs(TDBAccess& aDBAccess, TCurrentClientID aCurrentClientID, TFBTransaction* aTx, bool aAdvanced)
    : FDBAccess(aDBAccess), FCurrentClientID(std::move(aCurrentClientID)), FTx(aTx), FAdvanced(aAdvanced)
{}

TdmOtherActs::~TdmOtherActs() = default;

TGivenOrOwnTransaction TdmOtherActs::Scope()
{
    return {FDBAccess.IBConn(), FTx};
}

int TdmOtherActs::ClientIDOrCurrent(int aClientID) const
{
    if (aClientID != 0)
        return aClientID;
    return FCurrentClientID ? FCurrentClientID() : 0;
}

void RegisterOtherActsStoredTables()
{
    RegisterStoredTable({QStringLiteral("KnownIncomeInfo"),
                         []() -> const TFieldList& { return TKnownIncomeAct::Fields(); },
                         &TKnownIncomeInfoInit::Defaults});
}
