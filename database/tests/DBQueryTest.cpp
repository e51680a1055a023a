// The query helpers of TDBAccess on a copy of the baseline database.
#include "DBTestSupport.h"

#include "core/types/Exception.h"
#include "database/DBQuery.h"
#include "platform/fb/FBField.h"

// A table of its own (ID, NAME, N) with rows 1..5 named A..E, N = 10 * ID.
class DBQueryTest : public DBAccessTest
{
protected:
    void SetUp() override
    {
        DBAccessTest::SetUp();
        Exec("create table QT (ID integer not null primary key, NAME varchar(60), N integer)");
        Exec("insert into QT select 1, 'A', 10 from rdb$database union all select 2, 'B', 20 from rdb$database "
             "union all select 3, 'C', 30 from rdb$database union all select 4, 'D', 40 from rdb$database "
             "union all select 5, 'E', 50 from rdb$database");
        ConnectOrFail();
    }

    // The names the query finds, in its order.
    QStringList Names(const QString& aSQL, const TDBParams& aParams, TFBTransaction* aTx = nullptr)
    {
        QStringList names;
        FDB->ForEachRow(aSQL, aParams, [&names](const TDBRow& aRow) { names << aRow.String(0); }, aTx);
        return names;
    }

    // The rows of QT as another attachment sees them (committed work only).
    int CommittedCount(const QString& aWhere = "1=1")
    {
        return Value("select count(*) from QT where " + aWhere).toInt();
    }
};

TEST_F(DBQueryTest, SelectValueGivesTheFirstColumnOrNull)
{
    EXPECT_EQ(FDB->SelectValue("select N from QT where ID = :ID", {{"ID", 3}}).toInt(), 30);
    EXPECT_EQ(FDB->SelectValue("select NAME, N from QT where N > :Low order by ID", {{"Low", 15}}).toString(), "B");
    EXPECT_FALSE(FDB->SelectValue("select N from QT where ID = :ID", {{"ID", 99}}).isValid());
    // A NULL value is as invalid as no row.
    EXPECT_FALSE(FDB->SelectValue("select max(N) from QT where ID < 0").isValid());
}

TEST_F(DBQueryTest, SelectRowGivesTheFirstRowOrNone)
{
    const auto row = FDB->SelectRow("select ID, NAME, N from QT where NAME = :Name", {{"Name", "D"}});
    ASSERT_TRUE(row.has_value());
    ASSERT_EQ(row->size(), 3);
    EXPECT_EQ(row->at(0).toInt(), 4);
    EXPECT_EQ(row->at(1).toString(), "D");
    EXPECT_EQ(row->at(2).toInt(), 40);
    EXPECT_FALSE(FDB->SelectRow("select ID from QT where NAME = :Name", {{"Name", "Z"}}).has_value());
}

TEST_F(DBQueryTest, ForEachRowVisitsEveryRowInOrder)
{
    EXPECT_EQ(Names("select NAME from QT where N >= :Low order by ID desc", {{"Low", 30}}),
              QStringList({"E", "D", "C"}));
    std::vector<std::pair<int, int>> seen;
    FDB->ForEachRow("select ID, N from QT order by ID", {}, [&seen](const TDBRow& aRow) {
        EXPECT_EQ(aRow.Count(), 2);
        EXPECT_EQ(aRow.Value("n").toInt(), aRow.Int(1));
        seen.emplace_back(aRow.Int(0), aRow.Field("N").AsInteger());
    });
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}}));
}

TEST_F(DBQueryTest, IdListsSelectExactlyTheGivenIds)
{
    const QString sql = "select NAME from QT where ID in (:IDs) order by ID";
    struct TCase
    {
        TDBIdList IDs;
        QStringList Expected;
    };
    const TCase cases[] = {
        {TDBIdList{4, 1, 99}, {"A", "D"}},
        {TDBIdList{2}, {"B"}},
        {TDBIdList{3, 3, 3}, {"C"}},
        {TDBIdList(std::vector<int>{5, 4, 3, 2, 1}), {"A", "B", "C", "D", "E"}},
        // An empty list selects nothing and does not fail.
        {TDBIdList(), {}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Names(sql, {{"IDs", c.IDs}}), c.Expected) << c.IDs.Count();
    // With other parameters around it, and "not in" of an empty list keeps
    // nothing either (NULL is unknown, never true).
    EXPECT_EQ(Names("select NAME from QT where N > :Low and ID in (:IDs) order by ID",
                    {{"Low", 15}, {"IDs", TDBIdList(QList<int>{1, 2, 3})}}),
              QStringList({"B", "C"}));
    EXPECT_EQ(Names("select NAME from QT where ID not in (:IDs)", {{"IDs", TDBIdList()}}), QStringList());
    EXPECT_EQ(FDB->Exec("delete from QT where ID in (:IDs)", {{"IDs", TDBIdList()}}), 0);
    EXPECT_EQ(FDB->Exec("delete from QT where ID in (:IDs)", {{"IDs", TDBIdList{2, 4}}}), 2);
    EXPECT_EQ(CommittedCount(), 3);
}

TEST(DBQueryParams, IdListsBecomeNumberedParametersNeverText)
{
    const TDBExpandedSQL e = ExpandDBParams("select 1 from T where A in (:IDs) and B = :b and C in (:ids) "
                                            "and D = ':IDs' /* :IDs */ and E = :IDsX",
                                            {{"IDs", TDBIdList{734, 912}}, {"b", 5}, {"IDsX", 6}});
    EXPECT_EQ(e.SQL, "select 1 from T where A in (:IDs_0, :IDs_1) and B = :b and C in (:IDs_0, :IDs_1) "
                     "and D = ':IDs' /* :IDs */ and E = :IDsX");
    EXPECT_FALSE(e.SQL.contains("734"));
    EXPECT_FALSE(e.SQL.contains("912"));
    ASSERT_EQ(e.Values.size(), 4);
    EXPECT_EQ(e.Values[0], qMakePair(QString("IDs_0"), QVariant(734)));
    EXPECT_EQ(e.Values[1], qMakePair(QString("IDs_1"), QVariant(912)));
    EXPECT_EQ(e.Values[2], qMakePair(QString("b"), QVariant(5)));
    EXPECT_EQ(e.Values[3], qMakePair(QString("IDsX"), QVariant(6)));
    EXPECT_EQ(ExpandDBParams("select 1 from T where A in (:IDs)", {{"IDs", TDBIdList()}}).SQL,
              "select 1 from T where A in (null)");
}

TEST(DBQueryParams, MisusedParametersAreRefused)
{
    EXPECT_THROW(ExpandDBParams("select 1 from T where A = :A", {{"A; drop table T", 1}}), EInvalidSQLName);
    EXPECT_THROW(ExpandDBParams("select 1 from T where A in (:IDs)", {{"I-Ds", TDBIdList{1}}}), EInvalidSQLName);
    // An id list the text does not use.
    EXPECT_THROW(ExpandDBParams("select 1 from T where A in (:Other)", {{"IDs", TDBIdList{1}}}), EFBError);
    // A numbered name of the list that another parameter has.
    EXPECT_THROW(ExpandDBParams("select 1 from T where A in (:IDs) and B = :IDs_1",
                                {{"IDs", TDBIdList{1, 2}}, {"ids_1", 3}}),
                 EPELXException);
    std::vector<int> many(TDBIdList::MaxIDs + 1);
    EXPECT_THROW(ExpandDBParams("select 1 from T where A in (:IDs)", {{"IDs", TDBIdList(many)}}), EPELXException);
    many.pop_back();
    EXPECT_EQ(ExpandDBParams("select 1 from T where A in (:IDs)", {{"IDs", TDBIdList(many)}}).Values.size(),
              TDBIdList::MaxIDs);
}

TEST(DBQueryParams, ChunksKeepTheOrder)
{
    const TDBIdList ids{1, 2, 3, 4, 5};
    const std::vector<TDBIdList> chunks = ids.Chunks(2);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].IDs(), (std::vector<int>{1, 2}));
    EXPECT_EQ(chunks[1].IDs(), (std::vector<int>{3, 4}));
    EXPECT_EQ(chunks[2].IDs(), (std::vector<int>{5}));
    EXPECT_TRUE(TDBIdList().Chunks().empty());
    EXPECT_EQ(ids.Chunks().size(), 1u);
}

TEST_F(DBQueryTest, InvalidParameterNamesRunNothing)
{
    EXPECT_THROW(FDB->Exec("delete from QT where ID = :ID", {{"ID or 1=1", 1}}), EInvalidSQLName);
    EXPECT_THROW(FDB->SelectValue("select N from QT where ID = :ID", {{"", 1}}), EInvalidSQLName);
    // A parameter the text does not have is refused, not ignored.
    EXPECT_THROW(FDB->Exec("delete from QT where ID = :ID", {{"ID", 1}, {"Other", 2}}), EFBError);
    EXPECT_EQ(CommittedCount(), 5);
}

TEST_F(DBQueryTest, ValuesAreNeverPastedIntoTheText)
{
    const QStringList values = {"O'Brien'); delete from QT; --", ":ID", "' or '1'='1", "a \" b /* c"};
    int id = 100;
    for (const QString& v : values)
    {
        EXPECT_EQ(FDB->Exec("insert into QT (ID, NAME) values (:ID, :Name)", {{"ID", id}, {"Name", v}}), 1)
            << v.toStdString();
        EXPECT_EQ(FDB->SelectValue("select NAME from QT where ID = :ID", {{"ID", id}}).toString(), v);
        EXPECT_EQ(FDB->SelectValue("select count(*) from QT where NAME = :Name", {{"Name", v}}).toInt(), 1)
            << v.toStdString();
        ++id;
    }
    EXPECT_EQ(CommittedCount(), 5 + values.size());
}

TEST_F(DBQueryTest, ExecCommitsItsOwnTransaction)
{
    EXPECT_EQ(FDB->Exec("update QT set N = N + :Step where ID <= :Last", {{"Step", 1}, {"Last", 3}}), 3);
    // Another attachment sees the change at once: it was committed.
    EXPECT_EQ(CommittedCount("N in (11, 21, 31, 40, 50)"), 5);
    EXPECT_EQ(FDB->Exec("update QT set N = 0 where ID = :ID", {{"ID", 99}}), 0);
}

TEST_F(DBQueryTest, AGivenTransactionIsUsedAndLeftToItsOwner)
{
    auto tx = FDB->CreateTransaction(false);
    EXPECT_EQ(FDB->Exec("delete from QT where ID = :ID", {{"ID", 1}}, tx.get()), 1);
    EXPECT_EQ(FDB->Exec("insert into QT (ID, NAME) values (:ID, :Name)", {{"ID", 6}, {"Name", "F"}}, tx.get()), 1);
    EXPECT_TRUE(tx->Active());
    // Inside the transaction the changes are seen ...
    EXPECT_EQ(FDB->SelectValue("select count(*) from QT", {}, tx.get()).toInt(), 5);
    EXPECT_EQ(Names("select NAME from QT order by ID", {}, tx.get()), QStringList({"B", "C", "D", "E", "F"}));
    EXPECT_EQ(FDB->SelectRow("select NAME from QT where ID = :ID", {{"ID", 6}}, tx.get())->at(0).toString(), "F");
    // ... outside it they are not: nothing was committed.
    EXPECT_FALSE(FDB->SelectValue("select NAME from QT where ID = :ID", {{"ID", 6}}).isValid());
    EXPECT_EQ(CommittedCount(), 5);
    EXPECT_EQ(CommittedCount("ID = 1"), 1);
    tx->Rollback();
    EXPECT_EQ(Names("select NAME from QT order by ID", {}), QStringList({"A", "B", "C", "D", "E"}));

    auto kept = FDB->CreateTransaction(false);
    FDB->Exec("delete from QT where ID = :ID", {{"ID", 5}}, kept.get());
    kept->Commit();
    EXPECT_EQ(CommittedCount(), 4);
}

TEST_F(DBQueryTest, AFailingExecLeavesNothing)
{
    // The update divides by zero at ID 3, after it changed rows 1 and 2.
    EXPECT_THROW(FDB->Exec("update QT set N = :Big / (3 - ID)", {{"Big", 600}}), EFBError);
    EXPECT_EQ(CommittedCount("N = 10 * ID"), 5);
    EXPECT_EQ(FDB->SelectValue("select count(*) from QT where N = 10 * ID").toInt(), 5);
    // No transaction of the helper stays open holding the rows: another
    // attachment can change them at once.
    Exec("update QT set N = 0 where ID = 1");
    EXPECT_EQ(FDB->SelectValue("select N from QT where ID = :ID", {{"ID", 1}}).toInt(), 0);
}

TEST_F(DBQueryTest, SelectsReadInAReadOnlyTransaction)
{
    const QString sql = "select MON$READ_ONLY from MON$TRANSACTIONS where MON$TRANSACTION_ID = CURRENT_TRANSACTION";
    EXPECT_EQ(FDB->SelectValue(sql).toInt(), 1);
    EXPECT_EQ(FDB->SelectRow(sql)->at(0).toInt(), 1);
    int readOnly = -1;
    FDB->ForEachRow(sql, {}, [&readOnly](const TDBRow& aRow) { readOnly = aRow.Int(0); });
    EXPECT_EQ(readOnly, 1);
    auto tx = FDB->CreateTransaction(false);
    EXPECT_EQ(FDB->SelectValue(sql, {}, tx.get()).toInt(), 0);
}

TEST_F(DBQueryTest, ATransactionOfAnotherAttachmentWorksToo)
{
    auto thread = FDB->CreateTransactionForThread(false);
    EXPECT_EQ(FDB->Exec("update QT set NAME = :Name where ID = :ID", {{"Name", "Z"}, {"ID", 2}},
                        &thread->Transaction()),
              1);
    EXPECT_EQ(FDB->SelectValue("select NAME from QT where ID = :ID", {{"ID", 2}}, &thread->Transaction()).toString(),
              "Z");
    EXPECT_EQ(FDB->SelectValue("select NAME from QT where ID = :ID", {{"ID", 2}}).toString(), "B");
    thread->Transaction().Commit();
    EXPECT_EQ(FDB->SelectValue("select NAME from QT where ID = :ID", {{"ID", 2}}).toString(), "Z");
}

TEST_F(DBQueryTest, AFailingCallbackEndsTheReadCleanly)
{
    int calls = 0;
    EXPECT_THROW(FDB->ForEachRow("select ID from QT order by ID", {},
                                 [&calls](const TDBRow&) {
                                     if (++calls == 2)
                                         throw EPELXException("stop");
                                 }),
                 EPELXException);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(FDB->SelectValue("select count(*) from QT").toInt(), 5);
}

// Every helper takes its statement from the connection's cache: a text is
// prepared once however often it runs, with whatever values and
// transactions.
TEST_F(DBQueryTest, EachTextIsPreparedOnce)
{
    QStringList prepared;
    FDB->IBConn().SetMonitor([&prepared](const QString& aLine) {
        if (aLine.startsWith("Prepare: "))
            prepared << aLine.mid(9);
    });
    for (int id = 1; id <= 3; ++id)
    {
        EXPECT_EQ(FDB->SelectValue("select N from QT where ID = :ID", {{"ID", id}}).toInt(), 10 * id);
        EXPECT_EQ(FDB->SelectRow("select NAME from QT where ID = :ID", {{"ID", id}})->at(0).toString(),
                  QString(QChar('A' + id - 1)));
        EXPECT_EQ(FDB->Exec("update QT set N = N + :Step where ID = :ID", {{"Step", 1}, {"ID", id}}), 1);
    }
    auto tx = FDB->CreateTransaction(false);
    EXPECT_EQ(FDB->Exec("update QT set N = N + :Step where ID = :ID", {{"Step", 100}, {"ID", 5}}, tx.get()), 1);
    EXPECT_EQ(FDB->SelectValue("select N from QT where ID = :ID", {{"ID", 5}}, tx.get()).toInt(), 150);
    tx->Rollback();
    EXPECT_EQ(FDB->SelectValue("select N from QT where ID = :ID", {{"ID", 5}}).toInt(), 50);
    FDB->IBConn().SetMonitor({});
    EXPECT_EQ(prepared.size(), 3) << prepared.join(" | ").toStdString();
    EXPECT_EQ(CommittedCount("N in (11, 21, 31, 40, 50)"), 5);
}

// The same query inside its own loop gets a statement of its own, so the
// outer cursor is not disturbed.
TEST_F(DBQueryTest, TheSameQueryNestedInItsOwnLoopWorks)
{
    const QString sql = "select ID from QT where ID <= :Last order by ID";
    QStringList pairs;
    FDB->ForEachRow(sql, {{"Last", 3}}, [&](const TDBRow& aOuter) {
        const int outer = aOuter.Int(0);
        FDB->ForEachRow(sql, {{"Last", 2}}, [&](const TDBRow& aInner) {
            pairs << QString::number(outer) + QString::number(aInner.Int(0));
        });
        // The outer row is still the one this call stands on.
        EXPECT_EQ(aOuter.Int(0), outer);
    });
    EXPECT_EQ(pairs, QStringList({"11", "12", "21", "22", "31", "32"}));
}

// Every row of a table read in batches is the plain select's row: the same
// count and order, the same columns under the same names, each value of
// every type (NULLs included) as the select gives it; at each batch's edge
// (a table of 0, 1, 15, 16, 17 and 40 rows) and for rows too wide for a
// batch, which are read as the plain select.
TEST_F(DBQueryTest, ATableReadInBatchesGivesThePlainSelectsRows)
{
    Exec("create table WIDE (ID integer not null, NAME varchar(200), CODE char(6), BORN date, RATE double precision, "
         "AMOUNT numeric(9,2), NOTE varchar(8000), NOTE2 varchar(8000))");
    const QStringList narrow{"NAME", "ID", "CODE", "BORN", "RATE", "AMOUNT"};
    const QStringList wide{"ID", "NOTE", "NOTE2"};
    auto rowsOf = [](const TDBRow& aRow) {
        QStringList cells;
        for (int i = 0; i < aRow.Count(); ++i)
        {
            const TFBField& field = aRow.Field(i);
            cells << field.Name() + u'=' + (field.IsNull() ? QStringLiteral("<null>") : field.AsString()) + u'/' +
                         QString::fromLatin1(field.AsVariant().typeName() ? field.AsVariant().typeName() : "none");
        }
        // By name as by position.
        cells << aRow.Value(aRow.Field(aRow.Count() - 1).Name()).toString();
        return cells.join(u'|');
    };
    int inserted = 0;
    for (const int count : {0, 1, 15, 16, 17, 40})
    {
        SCOPED_TRACE(count);
        for (; inserted < count; ++inserted)
        {
            const int id = 1000 - inserted * 13;
            Exec(QStringLiteral("insert into WIDE values (%1, %2, %3, %4, %5, %6, '%7', null)")
                     .arg(id)
                     .arg(inserted % 4 == 0 ? QStringLiteral("null") : QStringLiteral("'Name %1'").arg(id))
                     .arg(inserted % 3 == 0 ? QStringLiteral("null") : QStringLiteral("'C%1'").arg(inserted))
                     .arg(inserted % 5 == 0 ? QStringLiteral("null") : QStringLiteral("'2020-01-%1'").arg(1 + inserted % 28))
                     .arg(inserted % 2 == 0 ? QStringLiteral("null") : QString::number(inserted / 3.0, 'g', 17))
                     .arg(inserted % 6 == 0 ? QStringLiteral("null") : QStringLiteral("%1.25").arg(-inserted))
                     .arg(QString(inserted * 7, u'x')));
        }
        for (const QStringList& columns : {narrow, wide})
        {
            QStringList plain;
            FDB->ForEachRow("select " + columns.join(',') + " from WIDE", {},
                            [&](const TDBRow& aRow) { plain << rowsOf(aRow); });
            QStringList batched;
            ForEachTableRow(FDB->IBConn(), "WIDE", columns, [&](const TDBRow& aRow) { batched << rowsOf(aRow); });
            EXPECT_EQ(plain.size(), count);
            EXPECT_EQ(batched, plain) << columns.join(',').toStdString();
        }
    }
    // A batch carries 16 rows of the narrow columns; the wide ones do not
    // fit two to a batch.
    EXPECT_TRUE(TableRowsBatchSQL("WIDE", narrow, 1).isEmpty());
    EXPECT_TRUE(TableRowsBatchSQL("WIDE", narrow, 16).contains("V5_15 type of column WIDE.AMOUNT"));
    EXPECT_THROW(ForEachTableRow(FDB->IBConn(), "WIDE; drop table QT", narrow, [](const TDBRow&) {}), Exception);
    EXPECT_THROW(ForEachTableRow(FDB->IBConn(), "WIDE", {"ID", "NAME from QT --"}, [](const TDBRow&) {}), Exception);
}
