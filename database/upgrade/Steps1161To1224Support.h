#pragma once
// What the upgrade steps 1161 to 1224 share: most of them add columns to a
// table (only those it lacks, so that a step can run again on a database
// that already has some of them) and then give the new columns their first
// values; a few drop columns.
#include "database/DBUpdateBase.h"

#include <QString>
#include <initializer_list>

namespace Steps1161To1224 {

// A column to add: its name and its declaration ("DM_TF",
// "DM_PERSONTYPE DEFAULT 0").
struct TColumnDef
{
    QString Name;
    QString Declaration;
};

class TColumnStep : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;

protected:
    // Adds, in one statement, the columns the table does not have yet;
    // false when it had them all. Commits.
    bool AddMissingColumns(const QString& aTable, std::initializer_list<TColumnDef> aColumns);
    // Drops, in one statement, those of the columns the table has; false
    // when it had none of them. Commits.
    bool DropExistingColumns(const QString& aTable, std::initializer_list<QString> aColumns);
    // A row whose data could not be converted: the text goes to the status
    // callback and to the trace.
    static void Report(const TDBUpdateStatusMsg& aStatus, const QString& aMsg);
};

}
