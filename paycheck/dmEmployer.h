#pragma once
// The employer data module: answers what other modules ask about the
// employers of EmployerInfo: their names, and a new employer made as a
// copy of another. It keeps no state between calls; each call works in a
// transaction of its own.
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
    // A new employer named aName, a copy of the employer aSourceID's file
    // (every column the employer file names), under the next Employer_Id;
    // the new id. A name longer than its column is refused, naming the
    // field and its length, and a missing source is refused: either way
    // nothing is written.
    int CreateNewEmployer(const QString& aName, int aSourceID);
    // The columns of the employer file after its name, in the order the
    // save and the copy name them.
    static QString CopiedColumns();

private:
    TDBAccess& FDBAccess;
};
