#pragma once
// A defined-benefit account's cache of qualifying years of service counted
// through a date, so that counting again for the same date, plan, date of
// employment and employment history costs nothing.
//
//   int i = cache.IndexOfDate(aDate);
//   if (i >= 0 && THoldQualifiedHistoryItems::Matches(*cache[i], planID, history, aDate, hireDate))
//       return cache[i]->QualifyingYOS;
//   if (i >= 0)
//       cache.Delete(i);
//   ... count ...
//   cache.Add(planID, aDate, hireDate)->Hold(history, yos);
//
// QtCore only.
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"

#include <memory>

class TEmploymentHistoryItems;

class THoldQualifiedHistory
{
public:
    THoldQualifiedHistory(int aPlanID, TDateTime aDate, TDateTime aDateOfEmployment);
    ~THoldQualifiedHistory();
    THoldQualifiedHistory(const THoldQualifiedHistory&) = delete;
    THoldQualifiedHistory& operator=(const THoldQualifiedHistory&) = delete;

    // Keeps a copy of the history used and the YOS found, rounded to four
    // decimals.
    void Hold(const TEmploymentHistoryItems& aHistory, double aQualifyingYOS);

    int PlanID;
    TDateTime DateOfEmployment;
    TDateTime Date;
    TEmploymentHistoryItems& History() const { return *FHistory; }
    double QualifyingYOS = 0;

private:
    std::unique_ptr<TEmploymentHistoryItems> FHistory;
};

class THoldQualifiedHistoryItems : public TObjectList<THoldQualifiedHistory>
{
public:
    using TObjectList<THoldQualifiedHistory>::Add;

    // A new entry with these values and an empty history, appended.
    THoldQualifiedHistory* Add(int aPlanID, TDateTime aDate, TDateTime aDateOfEmployment);
    // The first entry whose Date is exactly aDate, -1 when none.
    int IndexOfDate(TDateTime aDate) const;
    // Whether the entry was counted for this plan, date and date of
    // employment over a history no different from aHistory.
    static bool Matches(const THoldQualifiedHistory& aEntry, int aPlanID, const TEmploymentHistoryItems& aHistory,
                        TDateTime aDate, TDateTime aDateOfEmployment);
};
