#pragma once
// The employer data module: answers what other modules ask about the
// employers of EmployerInfo. So far only the employer names. It keeps no
// state between calls; each call reads in a read-only transaction of its
// own.
//
//     TdmEmployer dm(db);
//     TEmployerNameList names;
//     dm.GetEmployerNames(names, false);   // every employer, database order
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

class TDBAccess;

// Employer names each with its Employer_Id, in the order they were added.
using TEmployerNameList = QList<QPair<QString, int>>;
// Employer names by Employer_Id (kept sorted by id).
using TEmployerNames = QMap<int, QString>;

class TdmEmployer
{
public:
    explicit TdmEmployer(TDBAccess& aDBAccess) : FDBAccess(aDBAccess) {}

    TDBAccess& DBAccess() const { return FDBAccess; }

    // Replaces aStrs by the employers' names with their ids, in the order
    // the database returns them; with aOnlyUsedEmployers only employers at
    // least one paycheck refers to.
    void GetEmployerNames(TEmployerNameList& aStrs, bool aOnlyUsedEmployers);
    // Replaces aEmployerNames by every employer's name under its id.
    void GetEmployerNames(TEmployerNames& aEmployerNames);

private:
    TDBAccess& FDBAccess;
};
