#pragma once
// TdmOtherActs: the client's other retirement accounts between the client
// database and the projection engine's account objects: savings and
// investment accounts (SavingsInfo, TSavingsAct), known incomes
// (KnownIncomeInfo, TKnownIncomeAct) and lump sums (CashInfusionInfo,
// TLumpSumAct), and the list of all their names.
//
//     TdmOtherActs dm(dbAccess, [&master] { return master.ClientID(); });
//     TKnownIncomeActs incomes(&mgr);
//     dm.LoadKnownIncomeActs(0, incomes, true);     // the current client's
//     int id = 0;
//     dm.AddKnownIncomeAct(0, incomes, QStringLiteral("Rent"), id);
//
// Conventions of every operation:
// - Transactions: a module made without a transaction opens one of its own
//   per operation, commits it at the end and frees it; a failure frees it
//   uncommitted, so nothing of the failed operation remains. A module made
//   with a transaction (aTx) runs everything in it and never commits, rolls
//   back or frees it: its owner decides.
// - A client id of 0 means the client currently loaded (aCurrentClientID).
// - Money: the tables hold dollars as floating-point numbers, the accounts
//   Currency; a stored amount loads rounded to the nearest 1/10000 (half to
//   even) and saves as its dollar value.
// - Rates and percents are stored as percents (6 means 6 %), flags "T"/"F",
//   owners as their ordinals (0 client, 1 spouse, 2 both).
// - Bad stored values never reach the accounts as undefined values: an
//   enumeration ordinal out of its range loads as the new account's default
//   and a number kept in a text that is no number loads as 0, each with a
//   trace line.
// - Database errors propagate to the caller.
#include "core/PensionTypes.h"
#include "core/types/ObjectList.h"
#include "core/types/Set.h"
#include "database/DBQuery.h"

#include <QString>
#include <functional>
#include <memory>

class TDBAccess;
class TFBTransaction;
class TSavingsAct;
class TSavingsActs;
class TKnownIncomeAct;
class TKnownIncomeActs;
class TLumpSumAct;
class TLumpSumActs;

// The three kinds of other account, in the order they are listed.
enum TRetireClientActType
{
    rcatSavings = 0,
    rcatKnownIncome = 1,
    rcatLumpSum = 2
};
using TRetireClientActTypeSet = TSet<TRetireClientActType, 3>;

// One account of the name list.
class TClientRetireactInfo
{
public:
    TClientRetireactInfo(TRetireClientActType aActType, int aID, const QString& aName)
        : FActType(aActType), FID(aID), FName(aName)
    {}

    TRetireClientActType ActType() const { return FActType; }
    int ID() const { return FID; }
    const QString& Name() const { return FName; }

private:
    TRetireClientActType FActType;
    int FID;
    QString FName;
};

// The name list; it owns its entries.
class TClientRetireActInfoList : public TObjectList<TClientRetireactInfo>
{
public:
    using TObjectList<TClientRetireactInfo>::Add;
    // Creates an entry, appends it and returns it.
    TClientRetireactInfo* Add(TRetireClientActType aActType, int aID, const QString& aName);
};

class TdmOtherActs
{
public:
    // The id of the client currently loaded (TdmMaster::ClientID in the
    // program).
    using TCurrentClientID = std::function<int()>;

    // aTx null: a transaction of the module's own per operation. aAdvanced:
    // the advanced mode of the gap analysis, in which the savings accounts'
    // ActActive column is read and written.
    TdmOtherActs(TDBAccess& aDBAccess, TCurrentClientID aCurrentClientID, TFBTransaction* aTx = nullptr,
                 bool aAdvanced = false);
    ~TdmOtherActs();
    TdmOtherActs(const TdmOtherActs&) = delete;
    TdmOtherActs& operator=(const TdmOtherActs&) = delete;

    bool Advanced() const { return FAdvanced; }

    // --- savings accounts -----------------------------------------------------
    // The full load of every savings account of the client, in the order
    // the database returns them, each created by TSavingsActs::AddDefault.
    void LoadFullSavingsActs(int aClientID, TSavingsActs& aAccounts);
    // Inserts a row with the defaults of a new account (committed), creates
    // its account named aActName in aAccounts and saves it in full.
    void AddSavingsAct(int aClientID, TSavingsActs& aAccounts, const QString& aActName, int& aActID);
    // The full save of one account (an insert, with a new id, when its row
    // is missing).
    void UpdateFullSavingsAct(TSavingsAct& aAct);
    // Writes the deposit columns alone.
    void UpdateContribValues(TSavingsAct& aAct);
    void DeleteSavingsAct(int aActID);
    // The brief load of one owner's accounts: name, owner and balance.
    void LoadLiteSavingsActs(int aClientID, TClientSpouse aCS, TSavingsActs& aAccounts);
    // The brief save of one owner's whole list in one transaction: rows of
    // the owner without an account in aActs are deleted, the others updated,
    // accounts without a row inserted.
    void LiteUpdateDeleteSavingsActs(int aClientID, TClientSpouse aCS, TSavingsActs& aActs);
    void UpdateLiteSavingsAct(TSavingsAct& aAct, bool aIncludeDepAndInt);
    // Inserts the account's row for the client currently loaded; the
    // account takes the new id.
    void AddLiteSavingsAct(TSavingsAct& aAct, bool aIncludeDepAndInt);
    // Writes the deposit type, the rates and the payout choices of one row.
    void SavingsActScenarioUpdate(TSavingsAct& aAct);

    // --- known incomes ------------------------------------------------------
    // Every known income of the client, in the order the database returns
    // them, each created by TKnownIncomeActs::AddDefault and loaded in the
    // same transaction. Without a spouse (aHasSpouse false) every account
    // loads as the client's.
    void LoadKnownIncomeActs(int aClientID, TKnownIncomeActs& aAccounts, bool aHasSpouse);
    // Loads one row into aAct in aTx (null: the module's transaction).
    void LoadKnownIncomeAct(TFBTransaction* aTx, int aActID, TKnownIncomeAct& aAct, bool aHasSpouse);
    // Inserts a row with the defaults of a new one (name "Unassinged", 12
    // payments a year, save percent 100, compound growth; committed), then
    // creates its account named aActName in aAccounts and saves it.
    void AddKnownIncomeAct(int aClientID, TKnownIncomeActs& aAccounts, const QString& aActName, int& aActID);
    // Saves every column the account carries; the others get their defaults.
    void UpdateKnownIncomeAct(TKnownIncomeAct& aAct);
    void DeleteKnownIncomeAct(int aActID);

    // --- lump sums ------------------------------------------------------------
    void LoadLumpSumActs(int aClientID, TLumpSumActs& aAccounts);
    void LoadLumpSumAct(TFBTransaction* aTx, int aActID, TLumpSumAct& aAct);
    // Inserts an empty row (empty names, "F", zeros; committed), then
    // creates its account named aActName in aAccounts and saves it.
    void AddLumpSumAct(int aClientID, TLumpSumActs& aAccounts, const QString& aActName, int& aActID);
    void UpdateLumpSumAct(TLumpSumAct& aAct);
    void DeleteLumpSumAct(int aActID);

    // --- names ----------------------------------------------------------------
    // Appends (never clears) the ids and names of the current client's
    // accounts of the kinds in aTypes (all kinds when empty): savings, then
    // known incomes, then lump sums, each in the order the database returns
    // them.
    void GetClientActNames(TClientRetireActInfoList& aActs, TRetireClientActTypeSet aTypes);

private:
    // The transaction of one public operation: the outside one the module
    // was given (or that a running operation lends to the ones it calls),
    // else one of its own, committed by Done.
    TGivenOrOwnTransaction Scope();
    // aClientID, or the current client's for 0.
    int ClientIDOrCurrent(int aClientID) const;

    void LoadFullSavingsAct(TFBTransaction* aTx, int aActID, TSavingsAct& aAct);

    TDBAccess& FDBAccess;
    TCurrentClientID FCurrentClientID;
    TFBTransaction* FTx;
    bool FAdvanced;
};

// Registers the tables these modules store through field tables (the known
// incomes), so that their columns are checked against the database.
void RegisterOtherActsStoredTables();
