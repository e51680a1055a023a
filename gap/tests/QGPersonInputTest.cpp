// The Gap Analysis input's field tables against the client database and
// their load and save rules.
#include "MasterdmTestSupport.h"

#include "database/DBRecord.h"
#include "gap/QGPersonData.h"
#include "gap/QGPersonInput.h"
#include "gap/QGPersonReactions.h"
#include "gap/QGPersonVisibility.h"

using namespace Qt::Literals::StringLiterals;

// Registers the tables the input is stored in and compares the columns of the person and pension
// ones with the connected client database, so a column the code expects but the database lacks
// fails under its table's name.
class QGPersonInputDBTest : public MasterdmTest
{
};

TEST_F(QGPersonInputDBTest, EveryColumnOfTheInputIsInTheDatabase)
{
    RegisterQGInputStoredTables();
    int checked = 0;
    for (const TStoredTable& table : StoredTables())
    {
        if (!table.Table.startsWith(u"PersonInfo"_s, Qt::CaseInsensitive) &&
            !table.Table.startsWith(u"PensionInfo"_s, Qt::CaseInsensitive))
            continue;
        SCOPED_TRACE(table.Table.toStdString());
        EXPECT_EQ(MissingStoredColumns(FDB->IBConn(), table), QStringList());
        ++checked;
    }
    // Keeps the test from passing with nothing compared: if the prefixes stopped matching, the
    // loop would skip every table and report no failure.
    EXPECT_GE(checked, 2);
}
