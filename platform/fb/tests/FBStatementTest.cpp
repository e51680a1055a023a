/*
 * Tests TFBStatement against a real Firebird database: binding named parameters, reading columns
 * back, row counts and errors. The fixture adds to FBDatabaseTest a table, ALLTYPES, with a wide
 * spread of column types. Rows usually go in through InsertRow or Exec, which both commit, and are
 * read back by a second statement or by Value. The fixture's tests share the connection FConn and,
 * by passing nullptr, its default transaction, so a helper's commit also ends any cursor still
 * open there. The dialect 3 test stands apart, since it needs a connection and database of its
 * own.
 */
#include "FBTestSupport.h"

#include "core/types/DateTime.h"
#include "platform/fb/FBInternal.h"

#include <optional>
#include <vector>

namespace {

// GoogleTest builds a new fixture object for each test, so a test starts with its own temporary
// database and an empty ALLTYPES. The same ID can therefore appear in several tests.
class FBStatementTest : public FBDatabaseTest
{
protected:
    void SetUp() override
    {
        // The base class creates the database, so this has to come before the first Exec.
        FBDatabaseTest::SetUp();
        // Dialect 1: DATE is a timestamp; NUMERIC(15,2) is stored as double
        // precision, NUMERIC(9,2) as a scaled integer.
        Exec("create table ALLTYPES ("
             " ID integer not null primary key,"
             " SI smallint, BIG numeric(9,4), N92 numeric(9,2), N152 numeric(15,2),"
             " DBL double precision, FLT float, DT date,"
             " VC varchar(40), CH char(10), TXT blob sub_type 1, BIN blob sub_type 0,"
             " FLAG boolean)");
    }

    // Binds the key itself and leaves the other columns to aSet, which may set as few as it likes:
    // a parameter left alone goes in as NULL. The commit at the end closes cursors open in the
    // default transaction, so don't call this while walking one.
    void InsertRow(int aId, const std::function<void(TFBStatement&)>& aSet)
    {
        TFBStatement ins(FConn, nullptr,
                         "insert into ALLTYPES (ID, SI, BIG, N92, N152, DBL, FLT, DT, VC, CH, TXT, BIN, FLAG) "
                         "values (:ID, :SI, :BIG, :N92, :N152, :DBL, :FLT, :DT, :VC, :CH, :TXT, :BIN, :FLAG)");
        ins.ParamByName("ID").SetInt(aId);
        aSet(ins);
        ins.Execute();
        // EXPECT rather than ASSERT, so the commit below still runs when the count is wrong.
        EXPECT_EQ(ins.RowsAffected(), 1);
        FConn.DefaultTransaction().Commit();
    }
};

// Writes one row with a value for each column and reads it back in several forms, so that both the
// stored type and the conversions are checked.
TEST_F(FBStatementTest, EveryTypeRoundTripsThroughNamedParameters)
{
    // A leap day with a fraction of a second, so that a slip in the calendar or a loss of
    // milliseconds would show.
    const TDateTime when = EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 30, 250);
    QByteArray binary;
    for (int i = 0; i < 100000; ++i)   // several blob segments, every byte value
        binary.append(static_cast<char>(i % 256));
    InsertRow(1, [&](TFBStatement& s) {
        // The statement spells this parameter :SI; names are matched without regard to case.
        s.ParamByName("si").SetInt(-123);
        s.ParamByName("BIG").SetCurrency(Currency::FromRaw(12345678));   // 1234.5678
        // NUMERIC(9,2) holds this as the integer -9876543 with scale -2.
        s.ParamByName("N92").SetCurrency(Currency::FromString("-98765.43"));
        // A quarter is exact in binary, so this large amount survives a double precision column
        // without rounding.
        s.ParamByName("N152").SetDouble(1234567890123.25);
        s.ParamByName("DBL").SetDouble(0.1);
        s.ParamByName("FLT").SetDouble(1.5);
        s.ParamByName("DT").SetDateTime(when);
        // Both special characters take one byte in windows-1252 but two and three in UTF-8, so a
        // wrong encoding would change the byte count.
        s.ParamByName("VC").SetString(QString::fromUtf8("café €"));
        s.ParamByName("CH").SetString("abc");
        s.ParamByName("TXT").SetString(QString::fromUtf8("Notes: naïve “quotes” – €5"));
        s.ParamByName("BIN").SetBlob(binary);
        s.ParamByName("FLAG").SetBoolean(true);
    });

    TFBStatement q(FConn, nullptr, "select * from ALLTYPES where ID = :Id");
    q.ParamByName("id").SetInt(1);
    q.Open();
    // Fatal, because the field reads below need a current row.
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("si").AsInteger(), -123);
    EXPECT_EQ(q.FieldByName("BIG").AsCurrency(), Currency::FromRaw(12345678));
    EXPECT_EQ(q.FieldByName("BIG").AsString(), "1234.5678");
    EXPECT_EQ(q.FieldByName("N92").AsCurrency(), Currency::FromString("-98765.43"));
    // Type and scale describe the stored form: the value is the integer times 10 to the power of
    // the scale, here -9876543 * 0.01.
    EXPECT_EQ(q.FieldByName("N92").DataType(), TFBFieldType::Integer);
    EXPECT_EQ(q.FieldByName("N92").Scale(), -2);
    // In dialect 1 a precision above 9 turns the column into a double, so N152 differs from N92
    // although both are declared NUMERIC with two decimals.
    EXPECT_EQ(q.FieldByName("N152").DataType(), TFBFieldType::Double);
    EXPECT_DOUBLE_EQ(q.FieldByName("N152").AsDouble(), 1234567890123.25);
    EXPECT_EQ(q.FieldByName("N152").AsCurrency(), Currency::FromString("1234567890123.25"));
    EXPECT_DOUBLE_EQ(q.FieldByName("DBL").AsDouble(), 0.1);
    // 0.1 has no exact binary form; the text must still be the short one, without trailing noise
    // digits.
    EXPECT_EQ(q.FieldByName("DBL").AsString(), "0.1");
    EXPECT_EQ(q.FieldByName("FLT").AsString(), "1.5");
    EXPECT_EQ(q.FieldByName("DT").DataType(), TFBFieldType::Timestamp);
    // A TDateTime counts days, so 1e-9 is about 86 microseconds: enough for rounding in the
    // double, too little to hide a lost millisecond.
    EXPECT_NEAR(q.FieldByName("DT").AsDateTime(), when, 1e-9);
    EXPECT_EQ(q.FieldByName("VC").AsString(), QString::fromUtf8("café €"));
    // Character set NONE holds windows-1252 bytes.
    EXPECT_EQ(q.FieldByName("VC").AsBlob(), QByteArray("caf\xE9 \x80"));
    // A CHAR comes back at its full declared width: three letters and seven blanks.
    // AsTrimmedString is the way to get the bare text.
    EXPECT_EQ(q.FieldByName("CH").AsString(), "abc       ");
    EXPECT_EQ(q.FieldByName("CH").AsTrimmedString(), "abc");
    EXPECT_EQ(q.FieldByName("TXT").AsText(), QString::fromUtf8("Notes: naïve “quotes” – €5"));
    EXPECT_EQ(q.FieldByName("TXT").SubType(), 1);
    // Compares all 100000 bytes, so a segment that is lost, repeated or joined in the wrong order
    // fails here, as does a stop at a zero byte.
    EXPECT_EQ(q.FieldByName("BIN").AsBlob(), binary);
    EXPECT_TRUE(q.FieldByName("FLAG").AsBoolean());
    EXPECT_EQ(q.FieldByName("FLAG").AsString(), "True");
    q.Next();
    EXPECT_TRUE(q.Eof());
}

TEST_F(FBStatementTest, NullsComeBackAsNullWhateverTheType)
{
    // Parameters never set are NULL as well as those set to NULL.
    InsertRow(2, [](TFBStatement& s) {
        s.ParamByName("VC").SetString("x");
        // Setting NULL must discard the "x" given just before.
        s.ParamByName("VC").SetNull();
    });
    TFBStatement q(FConn, nullptr, "select * from ALLTYPES");
    q.Open();
    ASSERT_FALSE(q.Eof());
    // Starts at 1 because ID is the key and can't be NULL; it is checked after the loop.
    for (int i = 1; i < q.FieldCount(); ++i)
    {
        const TFBField& f = q.Field(i);
        EXPECT_TRUE(f.IsNull()) << f.Name().toStdString();
        // Qt treats a null and an empty QString as equal, so this proves no more than that there
        // is no text.
        EXPECT_EQ(f.AsString(), QString()) << f.Name().toStdString();
        // A NULL reads as 0 here, so code that must tell it from a stored zero has to ask IsNull
        // first.
        EXPECT_EQ(f.AsInt64(), 0) << f.Name().toStdString();
        EXPECT_FALSE(f.AsVariant().isValid()) << f.Name().toStdString();
    }
    EXPECT_FALSE(q.Field(0).IsNull());
}

// One value set under a name has to reach each place where the name occurs, in an insert as well
// as in a where clause.
TEST_F(FBStatementTest, ANameUsedTwiceBindsBothPlaces)
{
    TFBStatement ins(FConn, nullptr, "insert into ALLTYPES (ID, SI, VC) values (:Id, :Id, :Text)");
    // Three markers give two names: a repeated name is listed once, in order of first appearance
    // and in the spelling of the statement.
    EXPECT_EQ(ins.ParamNames(), (QStringList{"Id", "Text"}));
    ins.ParamByName("ID").SetInt(42);
    ins.ParamByName("text").SetString("plain");
    ins.Execute();
    // Finds the row only if 42 reached both ID and SI. No commit is needed, as both statements
    // work in the default transaction.
    TFBStatement q(FConn, nullptr, "select ID, SI from ALLTYPES where ID = :Id and SI = :Id");
    q.ParamByName("Id").SetInt(42);
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("SI").AsInteger(), 42);
}

TEST_F(FBStatementTest, ColonsInsideStringLiteralsStayText)
{
    // Dialect 1 accepts double quotes around a string as well, so the parameter scan has to skip
    // both kinds of quotes. Otherwise :30, the quoted :Id or :x would be taken for a parameter.
    TFBStatement ins(FConn, nullptr, "insert into ALLTYPES (ID, VC, CH) values (:Id, 'at 10:30 :Id', \":x\")");
    EXPECT_EQ(ins.ParamNames(), QStringList{"Id"});
    ins.ParamByName("Id").SetInt(5);
    ins.Execute();
    TFBStatement q(FConn, nullptr, "select VC, CH from ALLTYPES where ID = 5");
    q.Open();
    EXPECT_EQ(q.FieldByName("VC").AsString(), "at 10:30 :Id");
    EXPECT_EQ(q.FieldByName("CH").AsTrimmedString(), ":x");
}

// Inside a procedure body :A and :B are the procedure's own variables, so the scan must leave them
// alone, while the same notation in a call marks parameters.
TEST_F(FBStatementTest, ProcedureBodiesPassUnchangedAndProceduresTakeNamedParameters)
{
    TFBStatement ddl(FConn, nullptr,
                     "create procedure ADDUP (A integer, B integer) returns (S integer, P integer) as\n"
                     "begin\n  S = :A + :B;\n  P = :A * :B;\nend");
    // Had the colons been replaced by parameter markers, Firebird would get a different body from
    // the one written.
    EXPECT_EQ(ddl.ProcessedSQL(), ddl.SQL());
    EXPECT_EQ(ddl.ParamCount(), 0);
    ddl.Execute();
    EXPECT_EQ(ddl.StatementType(), TFBStatementType::DDL);
    // Firebird puts DDL into effect at commit, so the procedure can't be relied on before this.
    FConn.DefaultTransaction().Commit();

    TFBStatement call(FConn, nullptr, "execute procedure ADDUP :X, :Y");
    call.ParamByName("X").SetInt(6);
    call.ParamByName("Y").SetInt(7);
    call.Execute();
    EXPECT_EQ(call.StatementType(), TFBStatementType::ExecProcedure);
    // The output values of a procedure form a single row that is current straight after Execute,
    // without Open: 6 + 7 = 13 and 6 * 7 = 42. Next then moves past it.
    ASSERT_FALSE(call.Eof());
    EXPECT_EQ(call.FieldByName("S").AsInteger(), 13);
    EXPECT_EQ(call.FieldByName("p").AsInteger(), 42);
    call.Next();
    EXPECT_TRUE(call.Eof());
}

TEST_F(FBStatementTest, ValuesConvertToTheColumnType)
{
    // Text into numbers and dates, numbers into text: Firebird converts
    // what the parameter carries to what the column needs.
    InsertRow(3, [](TFBStatement& s) {
        s.ParamByName("SI").SetString("17");
        // The double nearest to 2.675 lies slightly below it, yet the column has to end up with
        // 2.68 and not 2.67.
        s.ParamByName("N92").SetDouble(2.675);
        s.ParamByName("DT").SetString("2023-12-31 08:00:00");
        // Too large for 32 bits, so a narrowing on the way into or out of the text would be seen.
        s.ParamByName("VC").SetInt64(1234567890123LL);
        s.ParamByName("CH").SetCurrency(Currency::FromString("1.5"));
        s.ParamByName("TXT").SetInt(99);
        s.ParamByName("FLAG").SetInt(0);
    });
    InsertRow(7, [](TFBStatement& s) { s.ParamByName("SI").SetBoolean(true); });
    EXPECT_EQ(Value("select SI from ALLTYPES where ID = 7").toLongLong(), 1);
    TFBStatement q(FConn, nullptr, "select SI, N92, DT, VC, CH, TXT, FLAG from ALLTYPES where ID = 3");
    q.Open();
    // Checked apart from the value, so that a 0 which got lost as NULL doesn't pass for false.
    EXPECT_FALSE(q.FieldByName("FLAG").IsNull());
    EXPECT_FALSE(q.FieldByName("FLAG").AsBoolean());
    EXPECT_EQ(q.FieldByName("SI").AsInteger(), 17);
    EXPECT_EQ(q.FieldByName("N92").AsString(), "2.68");
    EXPECT_DOUBLE_EQ(q.FieldByName("DT").AsDateTime(), EncodeDate(2023, 12, 31) + EncodeTime(8, 0, 0, 0));
    EXPECT_EQ(q.FieldByName("VC").AsInt64(), 1234567890123LL);
    EXPECT_EQ(q.FieldByName("CH").AsCurrency(), Currency::FromString("1.5"));
    EXPECT_EQ(q.FieldByName("TXT").AsText(), "99");
}

// The client database keeps flags as "T"/"F" in CHAR(1) columns (some with
// a check that refuses anything else): a Boolean goes into a text column as
// that letter, into a number column as 1 or 0.
TEST_F(FBStatementTest, BooleansGoIntoFlagColumnsAsTOrF)
{
    // The check constraint makes the insert itself fail if TF receives anything but the two
    // letters, such as "1" or "True".
    Exec("create table FLAGS (ID integer not null primary key, "
         "TF char(1) default 'T' check (TF in ('F', 'T')), VC varchar(5), SI smallint)");
    for (const bool value : {true, false})
    {
        TFBStatement ins(FConn, nullptr, "insert into FLAGS (ID, TF, VC, SI) values (:ID, :TF, :VC, :SI)");
        ins.ParamByName("ID").SetInt(value ? 1 : 2);
        ins.ParamByName("TF").SetBoolean(value);
        // A bool inside a QVariant has to follow the same rule as SetBoolean.
        ins.ParamByName("VC").SetValue(QVariant(value));
        ins.ParamByName("SI").SetBoolean(value);
        ins.Execute();
    }
    FConn.DefaultTransaction().Commit();
    // One string covers three columns: "T" and "T" from the text columns and 1 from the number. A
    // NULL in any of them would make the whole concatenation NULL.
    EXPECT_EQ(Value("select TF || VC || SI from FLAGS where ID = 1").toString(), "TT1");
    EXPECT_EQ(Value("select TF || VC || SI from FLAGS where ID = 2").toString(), "FF0");
}

// Money and dates carried in a QVariant keep their own kind: Currency binds
// exactly (not through a double), a TFBDateTimeValue as a timestamp.
TEST_F(FBStatementTest, CurrencyAndDatesInAQVariantBindAsThemselves)
{
    const TDateTime when = EncodeDate(2031, 12, 31) + EncodeTime(6, 30, 0, 0);
    InsertRow(8, [&](TFBStatement& s) {
        // Raw units are ten-thousandths, so this is 1234.5679, and the four decimals of BIG hold
        // it in full.
        s.ParamByName("BIG").SetValue(QVariant::fromValue(Currency::FromRaw(12345679)));
        s.ParamByName("DT").SetValue(QVariant::fromValue(TFBDateTimeValue{when}));
    });
    TFBStatement q(FConn, nullptr, "select BIG, DT from ALLTYPES where ID = 8");
    q.Open();
    EXPECT_EQ(q.FieldByName("BIG").AsCurrency(), Currency::FromRaw(12345679));
    EXPECT_EQ(q.FieldByName("DT").DataType(), TFBFieldType::Timestamp);
    EXPECT_NEAR(q.FieldByName("DT").AsDateTime(), when, 1e-9);
}

// Covers two edges: a negative TDateTime, whose fraction must not shift the day, and SetDate,
// which has to drop the time of day.
TEST_F(FBStatementTest, DatesBeforeTheEpochAndDateOnlyValues)
{
    // Day numbers are negative before the epoch, so the fraction is subtracted to move away from
    // zero while the whole part stays 15 June.
    const TDateTime early = EncodeDate(1850, 6, 15) - EncodeTime(18, 0, 0, 0);   // 6:00 on that day
    InsertRow(4, [&](TFBStatement& s) { s.ParamByName("DT").SetDateTime(early); });
    // The 0.75 is a time of day that must not reach the column; the exact comparison with midnight
    // below depends on that.
    InsertRow(5, [&](TFBStatement& s) { s.ParamByName("DT").SetDate(EncodeDate(2001, 1, 2) + 0.75); });
    EXPECT_NEAR(Value("select DT from ALLTYPES where ID = 4").toDouble(), early, 1e-9);
    EXPECT_EQ(Value("select DT from ALLTYPES where ID = 5").toDouble(), EncodeDate(2001, 1, 2));
    TFBStatement q(FConn, nullptr, "select DT from ALLTYPES where ID = 4");
    q.Open();
    int y, m, d;
    // Rounding the number down instead of cutting off its fraction would give 14 June.
    DecodeDate(q.Field(0).AsDateTime(), y, m, d);
    EXPECT_EQ(QString("%1-%2-%3").arg(y).arg(m).arg(d), "1850-6-15");
}

TEST_F(FBStatementTest, LiteralTextInTheStatementIsWindows1252)
{
    // No parameter is involved here: the statement text itself has to be encoded so that the dash
    // and the euro sign become single bytes.
    Exec(QString::fromUtf8("insert into ALLTYPES (ID, VC) values (6, 'Zoë — 10€')"));
    EXPECT_EQ(Value("select VC from ALLTYPES where ID = 6").toString(), QString::fromUtf8("Zoë — 10€"));
    TFBStatement q(FConn, nullptr, "select ID from ALLTYPES where VC = :V");
    // The row is found only if a bound value is encoded to the same bytes as the literal was.
    q.ParamByName("V").SetString(QString::fromUtf8("Zoë — 10€"));
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.Field(0).AsInteger(), 6);
}

TEST_F(FBStatementTest, CursorWalksRowsInOrderAndReportsColumns)
{
    for (int id = 10; id < 15; ++id)
        InsertRow(id, [&](TFBStatement& s) { s.ParamByName("VC").SetString(QString("row %1").arg(id)); });
    // Three kinds of column: one with an alias, a plain one, and an expression without alias,
    // which Firebird names after the function.
    TFBStatement q(FConn, nullptr, "select ID as KEY_ID, VC, upper(VC) from ALLTYPES order by ID");
    // Type and columns are asked for before Open, so they have to be available without running the
    // query.
    EXPECT_EQ(q.StatementType(), TFBStatementType::Select);
    EXPECT_EQ(q.FieldNames(), (QStringList{"KEY_ID", "VC", "UPPER"}));
    // Lookup goes by the alias, whereas FieldName gives the name of the underlying table column.
    EXPECT_EQ(q.FieldByName("key_id").FieldName(), "ID");
    EXPECT_EQ(q.FieldByName("VC").RelationName(), "ALLTYPES");
    EXPECT_EQ(q.FieldByName("VC").DataType(), TFBFieldType::VarChar);
    EXPECT_EQ(q.FieldByName("VC").Size(), 40);
    QStringList seen;
    for (q.Open(); !q.Eof(); q.Next())
        seen << q.Field(1).AsString();
    EXPECT_EQ(seen, (QStringList{"row 10", "row 11", "row 12", "row 13", "row 14"}));
    // For a select this counts the rows fetched, so 5 is right only after the cursor has been
    // walked to its end.
    EXPECT_EQ(q.RowsAffected(), 5);
    // FindField answers an unknown name with a null pointer, FieldByName with an exception; choose
    // by whether the column may be absent.
    EXPECT_EQ(q.FindField("nope"), nullptr);
    EXPECT_THROW(q.FieldByName("nope"), EFBError);
}

TEST_F(FBStatementTest, UpdateReportsRowsAffected)
{
    for (int id = 20; id < 24; ++id)
        InsertRow(id, [](TFBStatement&) {});
    TFBStatement upd(FConn, nullptr, "update ALLTYPES set SI = :V where ID >= :From");
    upd.ParamByName("V").SetInt(1);
    upd.ParamByName("From").SetInt(22);
    upd.Execute();
    EXPECT_EQ(upd.StatementType(), TFBStatementType::Update);
    // Of the IDs 20 to 23, those from 22 up match: 22 and 23.
    EXPECT_EQ(upd.RowsAffected(), 2);
}

TEST_F(FBStatementTest, BadStatementsAndParametersGiveClearErrors)
{
    // The constructor stands outside CatchFB, so a syntax error has to wait until the statement is
    // executed; raised here it would abort the test.
    TFBStatement bad(FConn, nullptr, "selec * from ALLTYPES");
    EFBError e = CatchFB([&] { bad.Execute(); });
    EXPECT_TRUE(e.HasErrorCode(FBCode::DsqlError)) << e.what();
    EXPECT_EQ(e.SQLCode(), -104);
    EXPECT_TRUE(e.Message().contains("Token unknown")) << e.what();

    TFBStatement unknown(FConn, nullptr, "select * from NO_SUCH_TABLE");
    e = CatchFB([&] { unknown.Open(); });
    EXPECT_TRUE(e.HasErrorCode(FBCode::DsqlRelationErr)) << e.what();
    EXPECT_EQ(e.SQLCode(), -204);

    TFBStatement q(FConn, nullptr, "select * from ALLTYPES where ID = :Id");
    e = CatchFB([&] { q.ParamByName("Other"); });
    // An unknown parameter name is found without the server, so the error carries a message but no
    // Firebird codes.
    EXPECT_TRUE(e.ErrorCodes().isEmpty());
    EXPECT_TRUE(e.Message().contains("Other"));

    TFBStatement empty(FConn, nullptr, "   ");
    EXPECT_THROW(empty.Execute(), EFBError);
}

TEST_F(FBStatementTest, DuplicateKeyViolationIsRecognisableByCode)
{
    // Already committed when the second insert with key 30 runs, so the clash is with a stored
    // row.
    InsertRow(30, [](TFBStatement&) {});
    TFBStatement ins(FConn, nullptr, "insert into ALLTYPES (ID) values (:ID)");
    ins.ParamByName("ID").SetInt(30);
    const EFBError e = CatchFB([&] { ins.Execute(); });
    // Callers can recognise this case by its code and needn't search the message, whose wording
    // may vary.
    EXPECT_EQ(e.ErrorCode(), FBCode::UniqueKeyViolation) << e.what();
    EXPECT_EQ(e.SQLCode(), -803);
    EXPECT_TRUE(e.Message().contains("ALLTYPES")) << e.what();
    EXPECT_STREQ(e.ClassName(), "EFBError");
}

TEST_F(FBStatementTest, CatalogueNamesArePaddedUntilTrimmed)
{
    TFBStatement q(FConn, nullptr, "select RDB$RELATION_NAME from RDB$RELATIONS where RDB$RELATION_NAME = :Name");
    // Bound without padding: SQL comparison ignores trailing blanks, so the padded catalogue name
    // still matches.
    q.ParamByName("Name").SetString("ALLTYPES");
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.Field(0).DataType(), TFBFieldType::Char);
    // The blank after the name is the point of the check: it proves that AsString keeps the
    // padding.
    EXPECT_TRUE(q.Field(0).AsString().startsWith("ALLTYPES "));
    EXPECT_EQ(q.Field(0).AsTrimmedString(), "ALLTYPES");
}

TEST_F(FBStatementTest, ParameterValuesStayUntilChangedAndSurviveNewSQL)
{
    TFBStatement ins(FConn, nullptr, "insert into ALLTYPES (ID, VC) values (:ID, :VC)");
    // Set once before the loop; the three executions reuse it while only the ID changes.
    ins.ParamByName("VC").SetString("same");
    for (int id = 40; id < 43; ++id)
    {
        ins.ParamByName("ID").SetInt(id);
        ins.Execute();
    }
    EXPECT_EQ(Value("select count(*) from ALLTYPES where VC = 'same'").toLongLong(), 3);
    // Values are kept by name, so VC carries over to the new statement, which uses it to find the
    // three rows inserted above.
    ins.SetSQL("update ALLTYPES set SI = 1 where VC = :VC");
    EXPECT_EQ(ins.ParamByName("VC").StringValue(), "same");
    ins.Execute();
    EXPECT_EQ(ins.RowsAffected(), 3);
    ins.ClearParams();
    EXPECT_TRUE(ins.ParamByName("VC").IsNull());
}

// A statement keeps the input layout it built while the values given fit
// it: a NULL fits any slot, a kind or text length class that differs
// rebuilds it. Whichever happens, each execution finds its own rows.
TEST_F(FBStatementTest, OneStatementFindsTheRightRowsWhenAParameterChangesKind)
{
    // Still fits VARCHAR(40), so only the layout changes and the value itself isn't refused.
    const QString longText(33, 'x');   // past the smallest text length class
    Exec("insert into ALLTYPES (ID, VC) values (1, '7')");
    Exec("insert into ALLTYPES (ID, VC) values (2, 'seven')");
    Exec("insert into ALLTYPES (ID, VC) values (3, null)");
    Exec(QStringLiteral("insert into ALLTYPES (ID, VC) values (4, '%1')").arg(longText));
    // Rebuilds tells whether binding Value should make the statement build its input layout anew.
    struct TCase
    {
        QVariant Value;
        QList<int> Rows;
        bool Rebuilds;
    };
    // The order matters, since each case starts from the layout left by the one before. The first
    // builds because there is none yet; 7 again fits; "seven" changes the kind and "sev" fits its
    // slot; the long text needs a larger class. After the second NULL, "7" still rebuilds, as the
    // slot left is of the long class. NULL finds no rows, not even ID 3, because an SQL comparison
    // with NULL is never true.
    const TCase cases[] = {
        {QVariant(7), {1}, true},
        {QVariant(7), {1}, false},
        {QVariant(), {}, false},   // a NULL is sent as NULL in the int slot
        {QVariant(QStringLiteral("seven")), {2}, true},
        {QVariant(QStringLiteral("sev")), {}, false},   // same length class
        {QVariant(longText), {4}, true},
        {QVariant(), {}, false},
        {QVariant(QStringLiteral("7")), {1}, true},
        {QVariant(7), {1}, true},
    };
    TFBStatement q(FConn, nullptr, "select ID from ALLTYPES where VC = :V order by ID");
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Value.toString().toStdString());
        // Read before the value is bound, so that a rebuild at any point up to the end of the walk
        // is counted.
        const int builds = q.Impl().In.Builds;
        q.ParamByName("V").SetValue(c.Value);
        QList<int> rows;
        for (q.Open(); !q.Eof(); q.Next())
            rows << q.Field(0).AsInteger();
        EXPECT_EQ(rows, c.Rows);
        EXPECT_EQ(q.Impl().In.Builds - builds, c.Rebuilds ? 1 : 0);
    }
}

// Rows of different kinds and NULLs written through one statement in turn
// come back as each was given.
TEST_F(FBStatementTest, OneInsertStatementTakesEachRowsOwnKinds)
{
    const TDateTime day = EncodeDate(2024, 2, 29);
    TFBStatement ins(
        FConn, nullptr,
        "insert into ALLTYPES (ID, SI, N92, DT, VC, TXT, FLAG) values (:ID, :SI, :N92, :DT, :VC, :TXT, :FLAG)");
    // Values are matched to the names by position, so aValues needs six entries in the order of
    // names. All are set on each call, which leaves nothing over from the previous row.
    auto insert = [&](int aId, const QVariantList& aValues) {
        ins.ParamByName("ID").SetInt(aId);
        const char* names[] = {"SI", "N92", "DT", "VC", "TXT", "FLAG"};
        for (int i = 0; i < 6; ++i)
            ins.ParamByName(names[i]).SetValue(aValues[i]);
        ins.Execute();
    };
    insert(1, {5, QVariant::fromValue(Currency::FromString("12.34")), QVariant::fromValue(TFBDateTimeValue{day}),
               QStringLiteral("first"), QStringLiteral("memo"), true});
    // An invalid QVariant binds as NULL; here it follows a row where the same parameters had
    // values.
    insert(2, {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    // Changes the kind for most columns: text for a number and a date, numbers for text.
    insert(3, {QStringLiteral("17"), 2.5, QStringLiteral("2023-12-31"), 42, 99, false});
    insert(4, {-3, QVariant(), QVariant::fromValue(TFBDateTimeValue{day}), QString(40, 'y'), QVariant(), QVariant()});
    FConn.DefaultTransaction().Commit();
    // Each row as "SI|N92|days from day|VC|TXT|FLAG", "-" for NULL.
    TFBStatement q(FConn, nullptr, "select SI, N92, DT, VC, TXT, FLAG from ALLTYPES order by ID");
    QStringList rows;
    for (q.Open(); !q.Eof(); q.Next())
    {
        QStringList row;
        for (int i = 0; i < q.FieldCount(); ++i)
        {
            const TFBField& f = q.Field(i);
            if (f.IsNull())
                row << "-";
            else if (i == 0)
                row << QString::number(f.AsInteger());
            else if (i == 1)
                row << QString::number(f.AsDouble());
            else if (i == 2)
                row << QString::number(f.AsDateTime() - day);
            else if (i == 4)
                row << f.AsText();
            else if (i == 5)
                row << (f.AsBoolean() ? "T" : "F");
            else
                row << f.AsTrimmedString();
        }
        rows << row.join('|');
    }
    // In the third row, 2023-12-31 lies 31 + 29 = 60 days before 2024-02-29, hence -60.
    EXPECT_EQ(rows, QStringList({"5|12.34|0|first|memo|T", "-|-|-|-|-|-", "17|2.5|-60|42|99|F",
                                 "-3|-|0|" + QString(40, 'y') + "|-|-"}));
}

TEST_F(FBStatementTest, TextTooLongForTheColumnIsRefused)
{
    TFBStatement ins(FConn, nullptr, "insert into ALLTYPES (ID, VC) values (1, :VC)");
    // One character more than VARCHAR(40) takes. It has to fail rather than be cut to 40 without
    // notice.
    ins.ParamByName("VC").SetString(QString(41, 'x'));
    const EFBError e = CatchFB([&] { ins.Execute(); });
    EXPECT_FALSE(e.ErrorCodes().isEmpty()) << e.what();
    EXPECT_TRUE(e.Message().contains("truncation")) << e.what();
}

// "commit" and "rollback" given as SQL must act on the transaction object too, so that its Active
// state agrees with the server.
TEST_F(FBStatementTest, CommitAndRollbackStatementsEndTheTransaction)
{
    TFBStatement ins(FConn, nullptr, "insert into ALLTYPES (ID) values (50)");
    ins.Execute();
    TFBStatement rollback(FConn, nullptr, "rollback");
    rollback.Execute();
    EXPECT_FALSE(FConn.DefaultTransaction().Active());
    EXPECT_EQ(Value("select count(*) from ALLTYPES").toLongLong(), 0);
    // The same statement runs again in a new transaction. Key 50 is free because the first insert
    // was rolled back.
    ins.Execute();
    TFBStatement commit(FConn, nullptr, "commit");
    commit.Execute();
    // Would remove the row if the commit statement hadn't really committed it.
    FConn.DefaultTransaction().Rollback();
    EXPECT_EQ(Value("select count(*) from ALLTYPES").toLongLong(), 1);
}

// Dialect 3 databases have DATE and TIME types of their own.
// A text column's bytes are kept in one buffer from row to row: rows whose
// texts grow, shrink, empty and go NULL each read as themselves, and bytes
// a caller kept from an earlier row stay as they were while later rows are
// read into the buffer.
TEST_F(FBStatementTest, EachRowsTextReadsAsItselfAndKeptBytesStay)
{
    // std::nullopt stands for NULL, which keeps it apart from an empty string.
    struct TCase
    {
        std::optional<QString> VC;
        std::optional<QString> CH;
    };
    // The VC lengths run 30, 5, 0, NULL, 39 and 6, so the buffer is reused for shorter texts and
    // has to hold a longer one later. Left-over characters or a stale length would show in the
    // next row.
    const std::vector<TCase> cases{
        {QString("a longer text of the first row"), QString("ten chars!")},
        {QString("short"), QString("x")},
        {QString(""), QString("")},
        {std::nullopt, std::nullopt},
        {QString("grown again past the first row's length"), QString("0123456789")},
        {QString::fromUtf8("caf\u00e9 \u20ac"), std::nullopt},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        InsertRow(static_cast<int>(i), [&](TFBStatement& s) {
            if (cases[i].VC)
                s.ParamByName("VC").SetString(*cases[i].VC);
            else
                s.ParamByName("VC").SetNull();
            if (cases[i].CH)
                s.ParamByName("CH").SetString(*cases[i].CH);
            else
                s.ParamByName("CH").SetNull();
        });
    TFBStatement q(FConn, nullptr, "select VC, CH from ALLTYPES order by ID");
    std::vector<QByteArray> kept;
    std::size_t row = 0;
    for (q.Open(); !q.Eof(); q.Next(), ++row)
    {
        // Guards the index below should the query return more rows than were written.
        ASSERT_LT(row, cases.size());
        const TCase& c = cases[row];
        EXPECT_EQ(q.Field(0).IsNull(), !c.VC) << "row " << row;
        EXPECT_EQ(q.Field(1).IsNull(), !c.CH) << "row " << row;
        if (c.VC)
        {
            EXPECT_EQ(q.Field(0).AsString(), *c.VC) << "row " << row;
            // Needed besides the comparison, because Qt counts a null and an empty string as
            // equal; an empty text must not come back as null.
            EXPECT_FALSE(q.Field(0).AsString().isNull()) << "row " << row;
        }
        else
            EXPECT_TRUE(q.Field(0).AsBlob().isNull()) << "row " << row;
        // CHAR(10) comes padded to its width.
        if (c.CH)
            EXPECT_EQ(q.Field(1).AsString(), c.CH->leftJustified(10)) << "row " << row;
        // Kept until the walk is over and compared only then, so later rows have had the chance to
        // overwrite shared bytes.
        kept.push_back(q.Field(0).AsBlob());
    }
    EXPECT_EQ(row, cases.size());
    // The expected bytes depend on the column's encoding, so they are made with the encoding the
    // column reports.
    const bool utf8 = q.FieldByName("VC").Column().Utf8;
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(kept[i], cases[i].VC ? FBEncodeText(*cases[i].VC, utf8) : QByteArray()) << "row " << i;
}

// A plain TEST, because the fixture would already have created its database before the dialect
// could be chosen.
TEST(FBDialect3, DateAndTimeTypesDecode)
{
    // Declared before the connection and so destroyed after it, which keeps the folder in place
    // while the connection exists.
    QTemporaryDir dir;
    TFBConnection conn(dir.filePath("d3.fdb"));
    // Has to precede CreateDatabase, which creates the file with the dialect set on the
    // connection.
    conn.SetSqlDialect(3);
    conn.CreateDatabase();
    // rdb$database holds exactly one row, which makes it the usual source for selecting plain
    // expressions.
    TFBStatement q(conn, nullptr,
                   "select cast('2020-03-04' as date) D, cast('12:30:15.5' as time) T, "
                   "cast('2020-03-04 12:30:15' as timestamp) TS, cast(12.345 as numeric(18,3)) N "
                   "from rdb$database");
    q.Open();
    EXPECT_EQ(q.FieldByName("D").DataType(), TFBFieldType::Date);
    EXPECT_EQ(q.FieldByName("D").AsDateTime(), EncodeDate(2020, 3, 4));
    EXPECT_EQ(q.FieldByName("T").DataType(), TFBFieldType::Time);
    EXPECT_NEAR(q.FieldByName("T").AsDateTime(), EncodeTime(12, 30, 15, 500), 1e-9);
    EXPECT_NEAR(q.FieldByName("TS").AsDateTime(), EncodeDate(2020, 3, 4) + EncodeTime(12, 30, 15, 0), 1e-9);
    // Here NUMERIC(18,3) is a scaled 64-bit integer, 12345 with scale -3, where dialect 1 would
    // use a double.
    EXPECT_EQ(q.FieldByName("N").DataType(), TFBFieldType::BigInt);
    EXPECT_EQ(q.FieldByName("N").AsCurrency(), Currency::FromString("12.345"));
    EXPECT_EQ(q.FieldByName("N").AsString(), "12.345");
    EXPECT_EQ(conn.DatabaseInfo().SqlDialect, 3);
}

}   // namespace
