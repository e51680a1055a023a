#include "plans/accounts/QualifiedHistory.h"

#include "engine/rules/EmploymentHistory.h"

#include <cmath>

THoldQualifiedHistory::THoldQualifiedHistory(int aPlanID, TDateTime aDate, TDateTime aDateOfEmployment)
    : PlanID(aPlanID), DateOfEmployment(aDateOfEmployment), Date(aDate),
      FHistory(std::make_unique<TEmploymentHistoryItems>())
{}

THoldQualifiedHistory::~THoldQualifiedHistory() = default;

void THoldQualifiedHistory::Hold(const TEmploymentHistoryItems& aHistory, double aQualifyingYOS)
{
    FHistory->Assign(aHistory);
    QualifyingYOS = std::round(aQualifyingYOS * 10000) / 10000;
}

THoldQualifiedHistory* THoldQualifiedHistoryItems::Add(int aPlanID, TDateTime aDate, TDateTime aDateOfEmployment)
{
    auto* entry = new THoldQualifiedHistory(aPlanID, aDate, aDateOfEmployment);
    Add(entry);
    return entry;
}

int THoldQualifiedHistoryItems::IndexOfDate(TDateTime aDate) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Date == aDate)
            return i;
    return -1;
}

bool THoldQualifiedHistoryItems::Matches(const THoldQualifiedHistory& aEntry, int aPlanID,
                                         const TEmploymentHistoryItems& aHistory, TDateTime aDate,
                                         TDateTime aDateOfEmployment)
{
    return aEntry.PlanID == aPlanID && aEntry.DateOfEmployment == aDateOfEmployment && aEntry.Date == aDate &&
           !aEntry.History().Different(aHistory);
}
