#pragma once
// The client groups the main data module reads from the database.
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"

#include <QString>

class TPELXGroup
{
public:
    TPELXGroup(int aID, TDateTime aDateTime, const QString& aName)
        : FName(aName), FID(aID), FDateTime(aDateTime)
    {
    }

    const QString& Name() const { return FName; }
    int ID() const { return FID; }
    TDateTime DateTime() const { return FDateTime; }

private:
    QString FName;
    int FID;
    TDateTime FDateTime;
};

class TPELXGroups : public TObjectList<TPELXGroup>
{
public:
    using TObjectList<TPELXGroup>::Add;
    // Appends a new group and returns it.
    TPELXGroup* Add(int aID, TDateTime aDateTime, const QString& aName);
    // By name, letters A-Z compared without regard to case.
    void SortByName();
};
