#pragma once
// Provisional declaration of TdmOtherActs (savings part); the shared header
// of the module replaces it.
#include "core/PensionTypes.h"

#include <QString>
#include <memory>

class TDBAccess;
class TFBTransaction;
class TFBStatement;
class TSavingsAct;
class TSavingsActs;

class TdmOtherActs
{
public:
    // aCurrentClientID: the client currently loaded (what an aClientID of 0
    // stands for). aTx null: every operation runs in a transaction of its
    // own, committed at its end; otherwise in aTx, never committed or
    // rolled back here.
    TdmOtherActs(TDBAccess& aDBAccess, int aCurrentClientID, TFBTransaction* aTx, bool aAdvanced);
    ~TdmOtherActs();
    TdmOtherActs(const TdmOtherActs&) = delete;
    TdmOtherActs& operator=(const TdmOtherActs&) = delete;

    int CurrentClientID() const { return FCurrentClientID; }
    void SetCurrentClientID(int aValue) { FCurrentClientID = aValue; }
    bool Advanced() const { return FAdvanced; }

    void LoadFullSavingsActs(int aClientID, TSavingsActs& aAccounts);
    void AddSavingsAct(int aClientID, TSavingsActs& aAccounts, const QString& aActName, int& aActID);
    void UpdateFullSavingsAct(TSavingsAct& aAct);
    void UpdateContribValues(TSavingsAct& aAct);
    void DeleteSavingsAct(int aActID);
    void LoadLiteSavingsActs(int aClientID, TClientSpouse aCS, TSavingsActs& aAccounts);
    void LiteUpdateDeleteSavingsActs(int aClientID, TClientSpouse aCS, TSavingsActs& aActs);
    void UpdateLiteSavingsAct(TSavingsAct& aAct, bool aIncludeDepAndInt);
    void AddLiteSavingsAct(TSavingsAct& aAct, bool aIncludeDepAndInt);
    void SavingsActScenarioUpdate(TSavingsAct& aAct);

private:
    TFBTransaction* GetTransaction();
    void CommitTransaction();
    void ReleaseTransaction();
    int ClientIDOrCurrent(int aClientID) const { return aClientID != 0 ? aClientID : FCurrentClientID; }
    void LoadFullSavingsAct(TFBTransaction* aTx, int aActID, TSavingsAct& aAct);
    void RunSavingsUpdate(TFBTransaction* aTx, const QString& aFields, TSavingsAct& aAct, const QString& aChangeData);

    TDBAccess& FDBAccess;
    int FCurrentClientID = 0;
    TFBTransaction* FTx = nullptr;
    std::unique_ptr<TFBTransaction> FOwnTx;
    bool FInternalTx = false;
    bool FAdvanced = false;
};
