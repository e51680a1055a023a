#pragma once
// The client file dialog's data module: the client's and persons' rows the
// dialog reads and writes (LoadNewNameData, SaveNewNameData) and the
// paycheck that carries a person's employer. Every operation runs in the caller's write
// transaction when one is set (SetTx; nothing is committed then), otherwise
// in a transaction of its own that it commits, or frees without commit
// when a statement fails.
//
//     TdmNewClient dm(db);
//     const int paycheck = dm.GetPaycheckID(clientID, csClient);
//     if (paycheck > 0)
//         dm.UpdatePaycheckValues(paycheck, employerID);
//     else
//         dm.AddPaycheck(personID, employerID);
#include "clients/NewNameLogic.h"
#include "core/PensionTypes.h"   // TClientSpouse

class TDBAccess;
class TDefaultSetup;
class TEmployerSetup;
class TFBTransaction;

class TdmNewClient
{
public:
    explicit TdmNewClient(TDBAccess& aDBAccess) : FDBAccess(aDBAccess) {}

    TDBAccess& DBAccess() const { return FDBAccess; }
    TFBTransaction* Tx() const { return FTx; }
    void SetTx(TFBTransaction* aTx) { FTx = aTx; }

    // The Employer_Id of the first paycheck of the person of aClientID and
    // aPersonType; aDefault when the person has no paycheck (a null
    // Employer_Id reads as 0).
    int GetEmployerID(int aClientID, TClientSpouse aPersonType, int aDefault);
    // The Paycheck_Id of that paycheck; 0 when none.
    int GetPaycheckID(int aClientID, TClientSpouse aPersonType);
    // Sets the paycheck's employer; an aEmployerID of 0 or less clears it.
    void UpdatePaycheckValues(int aPaycheckID, int aEmployerID);
    // A new paycheck of the person with the defaults of new paychecks; the
    // employer is written only when aEmployerID is above 0. Its id.
    int AddPaycheck(int aPersonID, int aEmployerID);

private:
    TDBAccess& FDBAccess;
    TFBTransaction* FTx = nullptr;
};

// Reads the client aClientID into aData (after the defaults): ClientInfo
// and both PersonInfo rows in one read transaction, employers through aDM.
// The dates of employment are the ones given (those of the open client).
void LoadNewNameData(TDBAccess& aDB, TdmNewClient& aDM, int aClientID, bool aShowSSN, const TDefaultSetup& aDefaults,
                     const TEmployerSetup& aEmployer, TDateTime aClientDOE, TDateTime aSpouseDOE, TNewNameData& aData);

// Writes aData in one write transaction (ClientInfo, the person rows, the
// paychecks carrying the employers; the spouse's row is deleted without a
// spouse). catNew inserts the client with the next GEN_CLIENT_ID, aAgentID
// and Encrypted "F". Names longer than their column are refused
// (EPELXException naming the field and its length). Any failure writes
// nothing and reaches the caller. The client's id.
int SaveNewNameData(TDBAccess& aDB, TdmNewClient& aDM, const TNewNameData& aData, const TNewNameOptions& aOptions,
                    int aClientID, int aAgentID, TDateTime aNow);
