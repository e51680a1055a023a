/*
 * Brings a table's columns to a wanted set with one ALTER TABLE statement, and passes on messages
 * about rows. AddMissingColumns and DropExistingColumns ask FieldExists about each column, collect
 * a clause where work is needed and return false, without running SQL, when there is none. Report
 * stands apart from them.
 */
#include "database/upgrade/Steps1161To1224Support.h"

#include "database/DBAccess.h"
#include "platform/trace/Trace.h"

#include <QStringList>

namespace Steps1161To1224 {

bool TColumnStep::AddMissingColumns(const QString& aTable, std::initializer_list<TColumnDef> aColumns)
{
    QStringList clauses;
    for (const TColumnDef& column : aColumns)
        if (!FieldExists(aTable, column.Name))
            clauses << QStringLiteral("ADD %1 %2").arg(CheckSQLName(column.Name), column.Declaration);
    // ALTER TABLE without a clause is not valid SQL, so nothing may run here.
    if (clauses.isEmpty())
        return false;
    ExecSQL(QStringLiteral("ALTER TABLE %1 ").arg(CheckSQLName(aTable)) + clauses.join(QStringLiteral(", ")));
    return true;
}

bool TColumnStep::DropExistingColumns(const QString& aTable, std::initializer_list<QString> aColumns)
{
    QStringList clauses;
    for (const QString& column : aColumns)
        if (FieldExists(aTable, column))
            clauses << QStringLiteral("DROP %1").arg(CheckSQLName(column));
    if (clauses.isEmpty())
        return false;
    ExecSQL(QStringLiteral("ALTER TABLE %1 ").arg(CheckSQLName(aTable)) + clauses.join(QStringLiteral(", ")));
    return true;
}

void TColumnStep::Report(const TDBUpdateStatusMsg& aStatus, const QString& aMsg)
{
    if (TracingOn)
        TTrace::Instance().SendError(aMsg);
    // The callback may be empty.
    if (aStatus)
        aStatus(aMsg);
}

}
