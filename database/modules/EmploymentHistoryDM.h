#pragma once
// TdmEmploymentHistory: a person's tiered employment histories in the
// client database (table EmploymentHistoryInfo), loaded into and saved from
// the engine's TEmploymentHistory. Two kinds are kept per person: the
// employment history and the plan-participation history.
//
//     TdmEmploymentHistory dm(dbAccess);
//     TEmploymentHistory history;
//     dm.GetEmploymentHistory(personID, history);   // the stored tiers
//     history.AddTier(EncodeDate(2030, 1, 1), EmploymentDateNotGiven, 50);
//     dm.SetEmploymentHistory(personID, history);   // replaces them
//
// The module keeps no state; each call works in short transactions of its
// own on the one TDBAccess. A save replaces the whole stored set of the
// person and kind in one transaction: when it fails, the stored rows stay
// as they were. Database errors propagate to the caller.
#include "core/types/DateTime.h"

class TDBAccess;
class TEmploymentHistory;

// Stored as HistoryKind_Id.
enum THistoryType
{
    htEmployment = 0,
    htPlan = 1
};

class TdmEmploymentHistory
{
public:
    explicit TdmEmploymentHistory(TDBAccess& aDBAccess) : FDBAccess(aDBAccess) {}
    TdmEmploymentHistory(const TdmEmploymentHistory&) = delete;
    TdmEmploymentHistory& operator=(const TdmEmploymentHistory&) = delete;

    // Empties aHistory, then adds one tier per stored row of the kind in
    // the order they were saved, both dates cut to whole days.
    // A date stored as null loads as EmploymentDateNotGiven.
    void GetHistory(int aPersonID, THistoryType aType, TEmploymentHistory& aHistory);
    void GetEmploymentHistory(int aPersonID, TEmploymentHistory& aHistory);
    void GetPlanHistory(int aPersonID, TEmploymentHistory& aHistory);

    // Replaces the stored rows of the kind by the tiers of aHistory (in
    // their order, TemporarySvc "F"), in one transaction.
    void SetHistory(int aPersonID, THistoryType aType, const TEmploymentHistory& aHistory);
    void SetEmploymentHistory(int aPersonID, const TEmploymentHistory& aHistory);
    void SetPlanHistory(int aPersonID, const TEmploymentHistory& aHistory);

    // Deletes the stored rows of the kind.
    void ClearHistory(int aPersonID, THistoryType aType);
    void ClearEmploymentHistory(int aPersonID);
    void ClearPlanHistory(int aPersonID);

    // true when a row of the kind is stored.
    bool GetHistoryExists(int aPersonID, THistoryType aType);
    bool GetEmploymentHistoryExists(int aPersonID);
    bool GetPlanHistoryExists(int aPersonID);

private:
    TDBAccess& FDBAccess;
};
