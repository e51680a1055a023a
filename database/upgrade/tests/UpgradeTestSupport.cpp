/*
 * Gives each upgrade test a Firebird database of its own, runs upgrade steps on it and compares
 * the resulting columns with those of the latest schema. SetUp creates the file and connects FDB;
 * a test then lays out its old tables with Script, runs steps through ApplyStep or the whole
 * runner through RunUpgrade, and looks at the outcome with Value, Column, Shape or Fields. The
 * latest side comes from a baseline database that is read once and kept in memory. The helpers
 * share the one connection of FDB, so those that close it open it again before they return
 * normally.
 */
#include "UpgradeTestSupport.h"

#include "core/types/Exception.h"
#include "database/DBUpdates.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <ostream>

namespace {
// A column's shape, for ShapeOfRow; where or order to be added.
#define PELX_SHAPE_QUERY                                                                                               \
    "select r.RDB$FIELD_SOURCE, f.RDB$FIELD_TYPE, f.RDB$FIELD_SUB_TYPE, "                                              \
    "coalesce(f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_LENGTH), f.RDB$FIELD_SCALE, "                                        \
    "coalesce(r.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0), coalesce(r.RDB$DEFAULT_SOURCE, f.RDB$DEFAULT_SOURCE), "            \
    "r.RDB$RELATION_NAME, r.RDB$FIELD_NAME "                                                                           \
    "from RDB$RELATION_FIELDS r join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
// The query takes the column's own null flag and default before those of its domain: a NOT NULL
// column over a domain that allows null gives 1, and with no flag on either side the result is 0.
const char* ShapeSQL = PELX_SHAPE_QUERY "where r.RDB$RELATION_NAME = :T and r.RDB$FIELD_NAME = :F";

// The shape in the current row of a PELX_SHAPE_QUERY.
TColumnShape ShapeOfRow(TFBStatement& aQuery)
{
    TColumnShape shape;
    shape.Exists = true;
    // Firebird pads the names in its catalogue with blanks, so they are trimmed before any
    // comparison.
    const QString source = aQuery.Field(0).AsText().trimmed();
    // A column declared with a plain type gets a domain made by the engine, with a name such as
    // RDB$12. That number differs from database to database, so it is reported as no domain.
    shape.Domain = source.startsWith("RDB$") ? QString() : source;
    shape.FieldType = aQuery.Field(1).AsInteger();
    shape.SubType = aQuery.Field(2).AsInteger();
    shape.Length = aQuery.Field(3).AsInteger();
    shape.Scale = aQuery.Field(4).AsInteger();
    shape.NotNull = aQuery.Field(5).AsInteger() == 1;
    // This is the source text of the default as declared, with its keyword, for example DEFAULT
    // 'T'.
    shape.Default = aQuery.Field(6).AsText().trimmed();
    return shape;
}

// The names are put in upper case because that is how unquoted names are stored. A column that is
// not found leaves the shape as constructed, and callers tell by Exists.
TColumnShape ReadShape(TFBConnection& aConn, const QString& aTable, const QString& aField)
{
    TColumnShape shape;
    TFBStatement q(aConn, nullptr, QString::fromLatin1(ShapeSQL));
    q.ParamByName("T").SetString(aTable.toUpper());
    q.ParamByName("F").SetString(aField.toUpper());
    q.Open();
    if (!q.Eof())
        shape = ShapeOfRow(q);
    q.Close();
    // Ends the transaction of the read, so the next read starts a new one and sees structure
    // changes made in between.
    aConn.DefaultTransaction().Commit();
    return shape;
}

// The latest schema's columns, table by table in position order. Read once
// per test program from the baseline database, which no test changes: the
// upgrade tests compare thousands of columns with it, and attaching the
// database for each cost more than the comparisons.
struct TLatestColumn
{
    QString Name;
    TColumnShape Shape;
};
const QHash<QString, QList<TLatestColumn>>& LatestCatalog()
{
    // The lambda runs at the first call only, and later calls return the finished map.
    static const QHash<QString, QList<TLatestColumn>> catalog = [] {
        QHash<QString, QList<TLatestColumn>> tables;
        TFBConnection conn(BaselineDatabasePath());
        conn.Connect();
        {
            // The inner block destroys the statement before its transaction is committed and the
            // connection closed.
            TFBStatement q(conn, nullptr, PELX_SHAPE_QUERY "order by r.RDB$RELATION_NAME, r.RDB$FIELD_POSITION");
            // The rows arrive sorted by table and position, so appending keeps each list in column
            // order, which LatestFields relies on. Fields 7 and 8 are the table and column names,
            // which ShapeOfRow leaves alone.
            for (q.Open(); !q.Eof(); q.Next())
                tables[q.Field(7).AsText().trimmed()].append({q.Field(8).AsText().trimmed(), ShapeOfRow(q)});
            q.Close();
        }
        conn.DefaultTransaction().Commit();
        conn.Disconnect();
        return tables;
    }();
    return catalog;
}

// A table that does not exist gives an empty list, not an error.
QStringList ReadFields(TFBConnection& aConn, const QString& aTable)
{
    QStringList names;
    TFBStatement q(aConn, nullptr,
                   "select RDB$FIELD_NAME from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :T "
                   "order by RDB$FIELD_POSITION");
    q.ParamByName("T").SetString(aTable.toUpper());
    for (q.Open(); !q.Eof(); q.Next())
        names << q.Field(0).AsText().trimmed();
    q.Close();
    aConn.DefaultTransaction().Commit();
    return names;
}
}   // namespace

// Lets failure messages show both shapes in full, so one failed part can be read together with the
// rest of the column.
std::ostream& operator<<(std::ostream& aOut, const TColumnShape& aShape)
{
    if (!aShape.Exists)
        return aOut << "(no such column)";
    return aOut << "{domain " << (aShape.Domain.isEmpty() ? "-" : aShape.Domain.toStdString()) << ", type "
                << aShape.FieldType << "/" << aShape.SubType << ", length " << aShape.Length << ", scale "
                << aShape.Scale << (aShape.NotNull ? ", not null" : "") << ", default '" << aShape.Default.toStdString()
                << "'}";
}

void UpgradeStepTest::SetUp()
{
    ASSERT_TRUE(FDir.isValid());
    FPath = FDir.filePath("OldClientData.FDB");
    {
        // The file is created over a connection of its own, which is closed before FDB opens the
        // same path.
        TFBConnection conn(FPath);
        conn.CreateDatabase(4096);
        conn.Disconnect();
    }
    FDB = std::make_unique<TDBAccess>();
    TDBConnParams params;
    params.Path = FPath;
    params.UserName = "SYSDBA";
    FDB->SetConnParams(params);
    FDB->IBConn().Connect();
}

void UpgradeStepTest::TearDown()
{
    // FDB is still null when SetUp stopped at its first check, and a test may have left the
    // connection closed, so both are tested.
    if (FDB && FDB->IBConn().Connected())
        FDB->IBConn().Disconnect();
    FDB.reset();
}

void UpgradeStepTest::Script(const QString& aSQL)
{
    FDB->ExecuteScript(aSQL);
    // After the reconnect, later statements work on a new connection that reads the changed
    // structure afresh. Nothing opened on the old connection, such as a cursor, may be kept across
    // a call.
    FDB->IBConn().Disconnect();
    FDB->IBConn().Connect();
}

// The tables are made only where the test has not brought its own. The procedure is written every
// time and comes last, since it refers to ClientInfo. SET TERM is needed because its body contains
// semicolons.
void UpgradeStepTest::CreateRunnerObjects()
{
    QString script;
    if (!FDB->TableExists("VersionInfo"))
        script += "CREATE TABLE VersionInfo (Version_ID INTEGER NOT NULL, VersionNumber INTEGER, "
                  "Description VARCHAR(200), CONSTRAINT VersionInfo_PK PRIMARY KEY (Version_ID));\n";
    if (!FDB->TableExists("ClientInfo"))
        script += "CREATE TABLE ClientInfo (CLIENT_ID INTEGER NOT NULL, UPDATED_DATETIME TIMESTAMP, "
                  "CONSTRAINT ClientInfo_PK PRIMARY KEY (CLIENT_ID));\n";
    script += "SET TERM ^ ;\n"
              "CREATE OR ALTER PROCEDURE CLIENTINFOCHANGED (clientid integer) AS BEGIN\n"
              " UPDATE CLIENTINFO SET UPDATED_DATETIME = CURRENT_TIMESTAMP WHERE CLIENT_ID = :CLIENTID;\n"
              "END^\n"
              "SET TERM ; ^\n";
    Script(script);
}

std::unique_ptr<TBasePELXDBUpgrade> UpgradeStepTest::CreateStep(int aNumber)
{
    TBasePELXDBUpgradeClasses list;
    TRegisteredDBUpdates::GetDBUpdates(list);
    const int index = list.IndexByUpdateNumber(aNumber);
    // EXPECT is used because ASSERT can only stand in a function that returns nothing. The failure
    // is recorded here, and callers only have to handle the null.
    EXPECT_GE(index, 0) << "no step " << aNumber << " is registered";
    if (index < 0)
        return nullptr;
    return list[index].Create(*FDB, false);
}

// Asks the step without running it. An unknown number also gives false, but then the test has
// already failed in CreateStep.
bool UpgradeStepTest::StepRequired(int aNumber)
{
    auto step = CreateStep(aNumber);
    if (!step)
        return false;
    const bool needed = step->RequiresUpdate();
    FDB->IBConn().DefaultTransaction().Commit();
    return needed;
}

// Runs the step only if it says it is needed, and returns that answer. A step that finds its work
// done therefore returns false and leaves aStatus untouched.
bool UpgradeStepTest::ApplyStep(int aNumber, QStringList* aStatus)
{
    auto step = CreateStep(aNumber);
    if (!step)
        return false;
    const bool needed = step->RequiresUpdate();
    if (needed)
        step->UpdateDB([aStatus](const QString& aMsg) {
            if (aStatus)
                *aStatus << aMsg;
        });
    // A step may end with the connection closed. Then there is nothing to commit, and the
    // connection is opened again for the checks that follow.
    if (FDB->IBConn().Connected())
        FDB->IBConn().DefaultTransaction().Commit();
    else
        FDB->IBConn().Connect();
    return needed;
}

// The steps run in the order given, and one that is not needed is passed over without a failure.
void UpgradeStepTest::ApplySteps(std::initializer_list<int> aNumbers)
{
    for (int number : aNumbers)
        ApplyStep(number);
}

bool UpgradeStepTest::RunUpgrade(int aFirst, int aLast, bool aCheckAll, QString* aError)
{
    // The runner is started with the connection closed, and it is opened again below for the
    // checks.
    FDB->IBConn().Disconnect();
    // Narrows the registered steps to the range, both ends included: 1100 to 1102 takes in
    // whichever of these three numbers are registered.
    FDB->SetDBUpdateListFactory([aFirst, aLast](TBasePELXDBUpgradeClasses& aList) {
        TBasePELXDBUpgradeClasses all;
        TRegisteredDBUpdates::GetDBUpdates(all);
        std::vector<TBasePELXDBUpgradeClass> chosen;
        for (int i = 0; i < all.Count(); ++i)
            if (all[i].UpdateNumber >= aFirst && all[i].UpdateNumber <= aLast)
                chosen.push_back(all[i]);
        aList.AddUpdates(chosen);
    });
    FDB->UpdateDB(aCheckAll, {});
    // Takes the range out again, so a later run on the same FDB is not bound to it.
    FDB->SetDBUpdateListFactory({});
    if (aError)
        *aError = FDB->Error();
    const bool ok = FDB->ErrorCode() == 0;
    FDB->IBConn().Connect();
    return ok;
}

// Lets several tests start from the result of one long run. The first call with a key runs aRun on
// the test's own database and keeps a copy; later calls replace their database with that copy and
// skip aRun. A key must therefore stand for one run only.
void UpgradeStepTest::FromSharedRun(const QString& aKey, const std::function<void()>& aRun)
{
    // Being static, the folder lasts for the whole test program and is shared by its tests.
    static QTemporaryDir runs;
    ASSERT_TRUE(runs.isValid());
    const QString kept = runs.filePath(aKey + ".FDB");
    if (!QFile::exists(kept))
    {
        aRun();
        // A run that failed is not kept, so no other test builds on it; the next one with the same
        // key runs it again.
        if (HasFatalFailure())
            return;
        // The connection is closed before the file is copied, so that no open database is writing
        // to it meanwhile.
        FDB->IBConn().Disconnect();
        ASSERT_TRUE(QFile::copy(FPath, kept));
    }
    else
    {
        FDB->IBConn().Disconnect();
        // QFile::copy does not overwrite an existing file, so the fresh database has to be removed
        // first.
        ASSERT_TRUE(QFile::remove(FPath));
        ASSERT_TRUE(QFile::copy(kept, FPath));
    }
    FDB->IBConn().Connect();
}

// Returns the first column of the first row. No row and a null in that row both give a null value.
// The inner block destroys the cursor before the commit.
QVariant UpgradeStepTest::Value(const QString& aSQL)
{
    QVariant result;
    {
        auto q = FDB->CreateCursor(nullptr, aSQL);
        q->Open();
        if (!q->Eof())
            result = q->Field(0).AsVariant();
    }
    FDB->IBConn().DefaultTransaction().Commit();
    return result;
}

void UpgradeStepTest::Exec(const QString& aSQL)
{
    FDB->ExecuteSQL(aSQL, true);
}

// Takes the first column of every row. Nulls stay in the list as null values, so its length equals
// the number of rows.
QVariantList UpgradeStepTest::Column(const QString& aSQL)
{
    QVariantList values;
    {
        auto q = FDB->CreateCursor(nullptr, aSQL);
        for (q->Open(); !q->Eof(); q->Next())
            values << q->Field(0).AsVariant();
    }
    FDB->IBConn().DefaultTransaction().Commit();
    return values;
}

TColumnShape UpgradeStepTest::Shape(const QString& aTable, const QString& aField)
{
    return ReadShape(FDB->IBConn(), aTable, aField);
}

TColumnShape UpgradeStepTest::LatestShape(const QString& aTable, const QString& aField)
{
    const QString field = aField.toUpper();
    for (const TLatestColumn& column : LatestCatalog().value(aTable.toUpper()))
        if (column.Name == field)
            return column.Shape;
    // Reached for an unknown table as well as an unknown column: a missing table gives an empty
    // list to search.
    return {};
}

QStringList UpgradeStepTest::Fields(const QString& aTable)
{
    return ReadFields(FDB->IBConn(), aTable);
}

QStringList UpgradeStepTest::LatestFields(const QString& aTable)
{
    QStringList names;
    for (const TLatestColumn& column : LatestCatalog().value(aTable.toUpper()))
        names << column.Name;
    return names;
}

// Compares only the parts named in the bit mask aParts. A missing column ends the whole
// comparison, while differing parts are all reported, each with both shapes.
void UpgradeStepTest::ExpectColumnsAsLatest(const QString& aTable, const QStringList& aFields, int aParts)
{
    for (const QString& field : aFields)
    {
        const TColumnShape have = Shape(aTable, field);
        const TColumnShape want = LatestShape(aTable, field);
        SCOPED_TRACE((aTable + "." + field).toStdString());
        ASSERT_TRUE(want.Exists) << "the latest schema has no such column";
        ASSERT_TRUE(have.Exists) << "the upgraded database has no such column";
        if (aParts & spType)
        {
            EXPECT_EQ(have.FieldType, want.FieldType) << have << " vs latest " << want;
            EXPECT_EQ(have.SubType, want.SubType) << have << " vs latest " << want;
            EXPECT_EQ(have.Length, want.Length) << have << " vs latest " << want;
            EXPECT_EQ(have.Scale, want.Scale) << have << " vs latest " << want;
        }
        // Where the latest column uses no named domain, the domain of the upgraded one is not
        // compared.
        if ((aParts & spDomain) && !want.Domain.isEmpty())
        {
            EXPECT_EQ(have.Domain.toUpper(), want.Domain.toUpper()) << have << " vs latest " << want;
        }
        if (aParts & spNotNull)
        {
            EXPECT_EQ(have.NotNull, want.NotNull) << have << " vs latest " << want;
        }
        if (aParts & spDefault)
        {
            // Upper case on both sides lets current_timestamp match CURRENT_TIMESTAMP.
            EXPECT_EQ(have.Default.toUpper(), want.Default.toUpper()) << have << " vs latest " << want;
        }
    }
}

void UpgradeStepTest::ExpectTableAsLatest(const QString& aTable, int aParts)
{
    const QStringList latest = LatestFields(aTable);
    // Without this check a misspelt table name would give an empty list, and the comparison would
    // pass without testing a column.
    ASSERT_FALSE(latest.isEmpty()) << "the latest schema has no table " << aTable.toStdString();
    ExpectColumnsAsLatest(aTable, latest, aParts);
}
