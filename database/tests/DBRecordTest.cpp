// Rows read into objects and written from them through field tables, and
// the query helpers on a connection of their own, on a copy of the
// baseline database.
#include "DBTestSupport.h"

#include "core/types/Fields.h"
#include "database/DBRecord.h"

using namespace Qt::StringLiterals;

namespace {

enum TRecordColour
{
    rcRed = 0,
    rcGreen = 1,
    rcBlue = 5
};

const TEnumNames<TRecordColour>& RecordColourNames()
{
    static const TEnumNames<TRecordColour> names{
        {rcRed, u"rcRed"_s, u"Red"_s}, {rcGreen, u"rcGreen"_s, u"Green"_s}, {rcBlue, u"rcBlue"_s, u"Blue"_s}};
    return names;
}

// One value of every kind. Money twice: into a scaled-integer NUMERIC(9,4)
// column (dialect 1 keeps wider NUMERICs as doubles) and into a DOUBLE
// PRECISION column as the client tables keep money. The
// defaults are what a new object holds, so that a test sees whether a read
// left them.
struct TRecord
{
    int Count = 7;
    double Rate = 0.5;
    Currency Exact = Currency(3);
    Currency Dollars = Currency(4);
    TDateTime When = 40000;
    bool Flag = true;
    QString Name = u"new"_s;
    TRecordColour Colour = rcGreen;
    int Computed = 0;

    static const TFields<TRecord>& Fields()
    {
        using F = TFieldRow<TRecord>;
        static const TFields<TRecord> fields{
            F{u"Count"_s, &TRecord::Count}.Column(u"I"_s),
            F{u"Rate"_s, &TRecord::Rate}.Column(u"D"_s),
            F{u"Exact"_s, &TRecord::Exact}.Column(u"M"_s),
            F{u"Dollars"_s, &TRecord::Dollars}.Column(u"MD"_s),
            F{u"When"_s, TFieldKind::Date, &TRecord::When, &TRecord::When}.Column(u"DT"_s),
            F{u"Flag"_s, &TRecord::Flag}.Column(u"B"_s),
            F{u"Name"_s, &TRecord::Name}.Column(u"S"_s),
            F{u"Colour"_s, &TRecord::Colour, &TRecord::Colour, RecordColourNames()}.Column(u"E"_s),
            F{u"Computed"_s, &TRecord::Computed}.NotStored(),
        };
        return fields;
    }
};

const TDBDefaults& RecordDefaults()
{
    static const TDBDefaults defaults{
        {u"S"_s, TFieldValue::String(u"Unnamed"_s)},
        {u"EXTRA"_s, TFieldValue::Int(42)},
        {u"B"_s, TFieldValue::Bool(false)},
    };
    return defaults;
}

// Every stored value as text, to compare two objects in one message.
QString Text(const TRecord& aRecord)
{
    QStringList values;
    for (const TFieldDef& field : TRecord::Fields())
        if (field.Stored())
            values << field.Name() + u'=' + field.Get(&aRecord).ToString() + u':' +
                          FieldKindName(field.Get(&aRecord).Kind());
    return values.join(u' ');
}

class DBRecordTest : public DBAccessTest
{
protected:
    void SetUp() override
    {
        DBAccessTest::SetUp();
        Exec(u"create table FIELDKINDS (ID integer not null primary key, I integer, D double precision, "
             "M numeric(9,4), MD double precision, DT timestamp, "
             "B char(1) default 'T' check (B in ('F', 'T')), S varchar(40), E integer, EXTRA integer)"_s);
        ConnectOrFail();
    }

    TFBConnection& Conn() { return FDB->IBConn(); }

    // The row of aID read into a new object; false when there is none.
    bool Read(int aID, TRecord& aRecord)
    {
        bool found = false;
        ForEachRow(Conn(), u"select ID, "_s + RecordColumns(TRecord::Fields()) + u" from FIELDKINDS where ID = :ID"_s,
                   {{u"ID"_s, aID}}, [&](const TDBRow& aRow) {
                       ReadRecord(aRow, aRecord, TRecord::Fields());
                       found = true;
                   });
        return found;
    }

    QString Row(int aID)
    {
        return Rows(u"select I, D, M, MD, B, S, E, EXTRA from FIELDKINDS where ID = "_s + QString::number(aID));
    }
    QString Rows(const QString& aSQL) { return ReadRowsOnOwnAttachment(FPath, aSQL, true).join(u'\n'); }
};

TRecord Sample(int aVariant)
{
    TRecord r;
    switch (aVariant)
    {
    case 0:
        r.Count = -2147483647;
        r.Rate = 1.0 / 3;
        // The largest amount the column holds, to the last 1/10000.
        r.Exact = Currency::FromRaw(2147483647);
        r.Dollars = Currency::FromRaw(12345678901);   // 1234567.8901
        r.When = EncodeDate(2049, 2, 28);
        r.Flag = false;
        r.Name = u"Müller & Søn"_s;
        r.Colour = rcBlue;
        break;
    default:
        r.Count = 0;
        r.Rate = -0.0001;
        r.Exact = Currency::FromRaw(-1);
        r.Dollars = Currency::FromRaw(-5);
        r.When = EncodeDate(1899, 12, 30) - 1;
        r.Flag = true;
        r.Name = u"x"_s;
        r.Colour = rcRed;
        break;
    }
    return r;
}

// Insert, read back, update with other values, read back: every kind comes
// back as it went in.
TEST_F(DBRecordTest, EveryKindRoundTripsThroughInsertReadAndUpdate)
{
    const TRecord first = Sample(0);
    ASSERT_EQ(InsertRecord(Conn(), u"FIELDKINDS"_s, first, TRecord::Fields(), RecordDefaults(), {{u"ID"_s, 1}}), 1);
    TRecord read;
    ASSERT_TRUE(Read(1, read));
    EXPECT_EQ(Text(read), Text(first));
    EXPECT_EQ(Rows(u"select M from FIELDKINDS where ID = 1"_s), u"214748.3647"_s);

    const TRecord second = Sample(1);
    EXPECT_EQ(UpdateRecord(Conn(), u"FIELDKINDS"_s, second, TRecord::Fields(), RecordDefaults(), {{u"ID"_s, 1}}), 1);
    TRecord again;
    ASSERT_TRUE(Read(1, again));
    EXPECT_EQ(Text(again), Text(second));
    EXPECT_EQ(Row(1), u"0|-0.0001|-0.0001|-0.0005|T|x|0|42"_s);
}

// Columns read into their own fields whatever order and case the select
// names them in, and past a column no field stores.
TEST_F(DBRecordTest, ColumnsInAnyOrderReadIntoTheirOwnFields)
{
    const TRecord stored = Sample(0);
    ASSERT_EQ(InsertRecord(Conn(), u"FIELDKINDS"_s, stored, TRecord::Fields(), {}, {{u"ID"_s, 4}}), 1);
    for (const QString& columns :
         {u"e, s, b, dt, md, m, d, i"_s, u"I, EXTRA, D, M, MD, DT, B, S, E"_s, u"S, I, E, D, ID, M, B, MD, DT"_s})
    {
        SCOPED_TRACE(columns.toStdString());
        TRecord read;
        ForEachRow(Conn(), u"select "_s + columns + u" from FIELDKINDS where ID = 4"_s, {},
                   [&](const TDBRow& aRow) { ReadRecord(aRow, read, TRecord::Fields()); });
        EXPECT_EQ(Text(read), Text(stored));
    }
}

// A reader kept over many rows reads each row as ReadRecord does: its
// columns in any order, a NULL as the kind's zero with AsZero (not the
// value of the row before), and rows of a select with other columns mapped
// afresh.
TEST_F(DBRecordTest, AReaderOverManyRowsReadsEachAsReadRecordDoes)
{
    ASSERT_EQ(InsertRecord(Conn(), u"FIELDKINDS"_s, Sample(0), TRecord::Fields(), {}, {{u"ID"_s, 1}}), 1);
    Exec(u"insert into FIELDKINDS (ID, I, E, S) values (2, null, 1, null)"_s);
    ASSERT_EQ(InsertRecord(Conn(), u"FIELDKINDS"_s, Sample(1), TRecord::Fields(), {}, {{u"ID"_s, 3}}), 1);
    for (const QString& columns : {u"S, ID, E, I, M, B, D, MD, DT"_s, u"e, s, b, dt, md, m, d, i"_s})
        for (const TNullValues nulls : {TNullValues::AsZero, TNullValues::KeepDefault})
        {
            SCOPED_TRACE(columns.toStdString());
            const QString sql = u"select "_s + columns + u" from FIELDKINDS order by ID"_s;
            TDBRecordReader reader(TRecord::Fields(), nulls);
            QStringList byReader;
            QStringList byRecord;
            ForEachRow(Conn(), sql, {}, [&](const TDBRow& aRow) {
                TRecord one;
                reader.Read(aRow, one);
                byReader << Text(one);
                TRecord other;
                ReadRecord(aRow, other, TRecord::Fields(), nulls);
                byRecord << Text(other);
            });
            ASSERT_EQ(byReader.size(), 3);
            EXPECT_EQ(byReader, byRecord);
            EXPECT_EQ(byReader[0], Text(Sample(0)));
            EXPECT_EQ(byReader[2], Text(Sample(1)));
            // The row of NULLs: zeroes or the new object's values; B has
            // its column's default 'T' and E its ordinal 1.
            TRecord second;
            if (nulls == TNullValues::AsZero)
            {
                second.Count = 0;
                second.Rate = 0;
                second.Exact = Currency();
                second.Dollars = Currency();
                second.When = 0;
                second.Name.clear();
            }
            second.Flag = true;
            second.Colour = rcGreen;
            EXPECT_EQ(byReader[1], Text(second));
            // The same reader on a select of fewer columns maps them again.
            TRecord names;
            ForEachRow(Conn(), u"select S, ID from FIELDKINDS where ID = 3"_s, {},
                       [&](const TDBRow& aRow) { reader.Read(aRow, names); });
            EXPECT_EQ(names.Name, u"x"_s);
        }
}

// A default fills a column that no field stores (EXTRA); a field's column
// is written from the object although the defaults name it too (S, B).
TEST_F(DBRecordTest, DefaultsFillOnlyTheColumnsNoFieldStores)
{
    TRecord record;
    record.Name = u"Kept"_s;
    record.Flag = true;
    InsertRecord(Conn(), u"FIELDKINDS"_s, record, TRecord::Fields(), RecordDefaults(), {{u"ID"_s, 2}});
    EXPECT_EQ(Rows(u"select S, B, EXTRA from FIELDKINDS where ID = 2"_s), u"Kept|T|42"_s);

    // A row of defaults alone (no fields): what a new account's row starts as.
    InsertRecord(Conn(), u"FIELDKINDS"_s, nullptr, TFieldList(), RecordDefaults(), {{u"ID"_s, 3}});
    EXPECT_EQ(Rows(u"select S, B, EXTRA, I from FIELDKINDS where ID = 3"_s), u"Unnamed|F|42|<null>"_s);

    // A key is never overwritten by a default that names its column.
    const TDBDefaults withKey{{u"ID"_s, TFieldValue::Int(99)}, {u"EXTRA"_s, TFieldValue::Int(1)}};
    InsertRecord(Conn(), u"FIELDKINDS"_s, nullptr, TFieldList(), withKey, {{u"ID"_s, 8}});
    UpdateRecord(Conn(), u"FIELDKINDS"_s, nullptr, TFieldList(), withKey, {{u"ID"_s, 8}});
    EXPECT_EQ(Rows(u"select ID, EXTRA from FIELDKINDS where ID in (8, 99)"_s), u"8|1"_s);
}

// NULLs and an ordinal the names do not list leave the object's own values
// (the defaults of a new object); the other columns are still read.
TEST_F(DBRecordTest, NullsAndCodesOutOfRangeKeepTheDefaults)
{
    Exec(u"insert into FIELDKINDS (ID, I, E, S) values (4, null, 3, 'Read')"_s);
    TRecord record;
    ASSERT_TRUE(Read(4, record));
    const TRecord defaults;
    EXPECT_EQ(record.Count, defaults.Count);
    EXPECT_EQ(record.Exact, defaults.Exact);
    EXPECT_EQ(record.When, defaults.When);
    EXPECT_EQ(record.Colour, defaults.Colour);
    EXPECT_EQ(record.Flag, true);   // the column's default 'T'
    EXPECT_EQ(record.Name, u"Read"_s);
}

// A statement that fails stores nothing, and the error says why; a given
// transaction is left to its owner.
TEST_F(DBRecordTest, AFailingSaveRollsBackAndSaysWhy)
{
    InsertRecord(Conn(), u"FIELDKINDS"_s, Sample(0), TRecord::Fields(), RecordDefaults(), {{u"ID"_s, 5}});
    const QString before = Row(5);
    Exec(u"create exception E_FORCED 'the row is locked for audit'"_s);
    Exec(u"create trigger T_FORCED for FIELDKINDS active before update position 5 as "
         "begin if (new.I = 0) then exception E_FORCED; end"_s);
    FDB->Disconnect();
    ConnectOrFail();
    try
    {
        UpdateRecord(Conn(), u"FIELDKINDS"_s, Sample(1), TRecord::Fields(), RecordDefaults(), {{u"ID"_s, 5}});
        FAIL() << "the update went through";
    }
    catch (const EFBError& e)
    {
        EXPECT_TRUE(e.Message().contains(u"the row is locked for audit"_s)) << e.Message().toStdString();
    }
    EXPECT_EQ(Row(5), before);

    // A duplicate key: the insert fails, no second row.
    EXPECT_THROW(InsertRecord(Conn(), u"FIELDKINDS"_s, Sample(1), TRecord::Fields(), RecordDefaults(), {{u"ID"_s, 5}}),
                 EFBError);
    EXPECT_EQ(Rows(u"select count(*) from FIELDKINDS"_s), u"1"_s);

    // In a given transaction the helper neither commits nor rolls back:
    // its owner does.
    std::unique_ptr<TFBTransaction> given = FDB->CreateTransaction(false);
    TRecord changed = Sample(0);
    changed.Name = u"Uncommitted"_s;
    UpdateRecord(Conn(), u"FIELDKINDS"_s, changed, TRecord::Fields(), RecordDefaults(), {{u"ID"_s, 5}}, given.get());
    EXPECT_EQ(Row(5), before);   // not committed: not seen from another attachment
    given->Rollback();
    TRecord read;
    ASSERT_TRUE(Read(5, read));
    EXPECT_EQ(read.Name, Sample(0).Name);
}

TEST_F(DBRecordTest, UpdateAnswersZeroForAMissingRowAndNeedsAKey)
{
    EXPECT_EQ(UpdateRecord(Conn(), u"FIELDKINDS"_s, Sample(0), TRecord::Fields(), RecordDefaults(), {{u"ID"_s, 99}}),
              0);
    EXPECT_THROW(UpdateRecord(Conn(), u"FIELDKINDS"_s, Sample(0), TRecord::Fields(), RecordDefaults(), {}),
                 EPELXException);
}

// Names become part of the statement text only after the name check.
TEST_F(DBRecordTest, TableAndColumnNamesAreChecked)
{
    EXPECT_THROW(InsertRecord(Conn(), u"FIELDKINDS; drop table X"_s, Sample(0), TRecord::Fields(), {}, {{u"ID"_s, 6}}),
                 EInvalidSQLName);
    const TDBDefaults badDefault{{u"S = 'x' --"_s, TFieldValue::Int(1)}};
    EXPECT_THROW(InsertRecord(Conn(), u"FIELDKINDS"_s, Sample(0), TRecord::Fields(), badDefault, {{u"ID"_s, 6}}),
                 EInvalidSQLName);
    EXPECT_EQ(Rows(u"select count(*) from FIELDKINDS"_s), u"0"_s);
}

// The check every registered table goes through: a column the database
// lacks is named, whether a field or a default names it.
TEST_F(DBRecordTest, MissingColumnsAreNamed)
{
    const TStoredTable complete{u"FIELDKINDS"_s, []() -> const TFieldList& { return TRecord::Fields(); },
                                &RecordDefaults};
    EXPECT_EQ(MissingStoredColumns(Conn(), complete), QStringList());

    static const TDBDefaults extraDefault{{u"NOT_THERE"_s, TFieldValue::Int(0)}};
    struct TWrong
    {
        int Value = 0;
    };
    static const TFields<TWrong> wrongFields{TFieldRow<TWrong>{u"Value"_s, &TWrong::Value}.Column(u"VALUE_GONE"_s)};
    const TStoredTable wrong{u"FIELDKINDS"_s, []() -> const TFieldList& { return wrongFields; },
                             []() -> const TDBDefaults& { return extraDefault; }};
    EXPECT_EQ(MissingStoredColumns(Conn(), wrong), (QStringList{u"VALUE_GONE"_s, u"NOT_THERE"_s}));
}

// A row over an object and the object it holds: the held object's fields
// under a prefix, a flag column and an ordinal that reads as the first
// value when unknown.
struct TRecordPart
{
    int Count = 1;
    bool Flag = false;
    TRecordColour Colour = rcGreen;
    TRecordColour Shade = rcGreen;
    int Ignored = 0;

    static const TFields<TRecordPart>& Fields()
    {
        using F = TFieldRow<TRecordPart>;
        static const TFields<TRecordPart> fields{
            F{u"Count"_s, &TRecordPart::Count},
            F{u"Flag"_s, &TRecordPart::Flag},
            F{u"Colour"_s, &TRecordPart::Colour, &TRecordPart::Colour, RecordColourNames()},
            F{u"Shade"_s, &TRecordPart::Shade, &TRecordPart::Shade, RecordColourNames()},
            F{u"Ignored"_s, &TRecordPart::Ignored},
        };
        return fields;
    }
};

struct TRecordOwner
{
    QString Name = u"new"_s;
    TRecordPart Part;

    static const TFields<TRecordOwner>& Fields()
    {
        static const TFields<TRecordOwner> fields{TFieldRow<TRecordOwner>{u"Name"_s, &TRecordOwner::Name}};
        return fields;
    }
};

const TFieldList& OwnerColumns()
{
    static const TFieldList columns =
        TRecordMap<TRecordOwner>()
            .Own(TRecordOwner::Fields(), {{u"Name"_s, u"OWNER_NAME"_s}})
            .Part(&TRecordOwner::Part, TRecordPart::Fields(), u"P_"_s,
                  {{u"Count"_s},
                   {u"Flag"_s, u"P_ON"_s, TColumnKind::Flag},
                   {u"Colour"_s, {}, TColumnKind::Ordinal},
                   {u"Shade"_s}})
            .List();
    return columns;
}

TEST_F(DBRecordTest, ARecordMapStoresAPartUnderItsPrefixWithFlagsAndOrdinals)
{
    Exec(u"create table RECORDPARTS (ID integer not null primary key, OWNER_NAME varchar(20), P_COUNT integer, "
         "P_ON varchar(3), P_COLOUR integer, P_SHADE integer)"_s);
    EXPECT_EQ(RecordColumns(OwnerColumns()), u"OWNER_NAME,P_Count,P_ON,P_Colour,P_Shade"_s);

    TRecordOwner owner;
    owner.Name = u"Lee"_s;
    owner.Part = {12, true, rcBlue, rcRed, 5};
    InsertRecord(Conn(), u"RECORDPARTS"_s, &owner, OwnerColumns(), {}, {{u"ID"_s, 1}});
    EXPECT_EQ(Rows(u"select OWNER_NAME, P_COUNT, P_ON, P_COLOUR, P_SHADE from RECORDPARTS"_s), u"Lee|12|T|5|0"_s);
    owner.Part.Flag = false;
    UpdateRecord(Conn(), u"RECORDPARTS"_s, &owner, OwnerColumns(), {}, {{u"ID"_s, 1}});
    EXPECT_EQ(Rows(u"select P_ON from RECORDPARTS"_s), u"F"_s);

    struct TCase
    {
        const char* Flag;     // SQL text of P_ON
        int Colour;           // P_COLOUR and P_SHADE
        bool ReadFlag;
        TRecordColour ReadColour;
        TRecordColour ReadShade;
    };
    // Only "T" is true; an unknown ordinal reads as the first value where
    // the map says so, and keeps the object's value where it does not.
    const TCase cases[] = {
        {"'T'", 5, true, rcBlue, rcBlue},   {"' T '", 1, true, rcGreen, rcGreen},
        {"'t'", 0, false, rcRed, rcRed},    {"'x'", 9, false, rcRed, rcBlue},
        {"null", -1, false, rcRed, rcBlue},
    };
    for (const TCase& c : cases)
    {
        Exec(QStringLiteral("update RECORDPARTS set P_ON = %1, P_COLOUR = %2, P_SHADE = %2").arg(c.Flag).arg(c.Colour));
        TRecordOwner read;
        read.Part = {0, !c.ReadFlag, rcBlue, rcBlue, 0};
        ForEachRow(Conn(), u"select "_s + RecordColumns(OwnerColumns()) + u" from RECORDPARTS"_s, {},
                   [&](const TDBRow& aRow) { ReadRecord(aRow, &read, OwnerColumns(), TNullValues::AsZero); });
        EXPECT_EQ(read.Name, u"Lee"_s);
        EXPECT_EQ(read.Part.Count, 12);
        EXPECT_EQ(read.Part.Flag, c.ReadFlag) << c.Flag;
        EXPECT_EQ(read.Part.Colour, c.ReadColour) << c.Colour;
        EXPECT_EQ(read.Part.Shade, c.ReadShade) << c.Colour;
        EXPECT_EQ(read.Part.Ignored, 0);
    }
}

// A map that names a field its table lacks, or a kind its field cannot be,
// fails when it is made.
TEST_F(DBRecordTest, AMapOfAMissingFieldOrAWrongKindFailsWhenMade)
{
    auto make = [](std::vector<TRecordColumn> aColumns) {
        return TRecordMap<TRecordOwner>().Part(&TRecordOwner::Part, TRecordPart::Fields(), u"P_"_s, aColumns).List();
    };
    EXPECT_THROW(make({{u"Missing"_s}}), EFieldNotFound);
    EXPECT_THROW(make({{u"Count"_s, {}, TColumnKind::Flag}}), std::invalid_argument);
    EXPECT_THROW(make({{u"Flag"_s, {}, TColumnKind::Ordinal}}), std::invalid_argument);
    EXPECT_NO_THROW(make({{u"Flag"_s, {}, TColumnKind::Flag}, {u"Shade"_s, {}, TColumnKind::Ordinal}}));
}

// The helpers work on any connection (here one that no TDBAccess owns),
// with or without a transaction, and money and dates keep their kinds.
TEST_F(DBRecordTest, HelpersOnAnyConnection)
{
    FDB->Disconnect();
    TFBConnection conn(FPath);
    conn.Connect();
    const TDateTime when = EncodeDate(2030, 6, 30) + 0.5;
    EXPECT_EQ(
        ::Exec(conn, u"insert into FIELDKINDS (ID, M, DT) values (:ID, :M, :DT)"_s,
               {{u"ID"_s, 7}, TDBParam::Money(u"M"_s, Currency::FromRaw(-2147483647)), TDBParam::Date(u"DT"_s, when)}),
        1);
    std::optional<QVariantList> row;
    ForEachRow(conn, u"select M, DT from FIELDKINDS where ID = 7"_s, {}, [&](const TDBRow& aRow) {
        EXPECT_EQ(aRow.Money(0), Currency::FromRaw(-2147483647));
        EXPECT_EQ(aRow.Money(u"m"_s), Currency::FromRaw(-2147483647));
        EXPECT_NEAR(aRow.Date(1), when, 1e-9);
        EXPECT_NEAR(aRow.Date(u"DT"_s), when, 1e-9);
        row = QVariantList();
    });
    EXPECT_TRUE(row.has_value());
    EXPECT_EQ(SelectValue(conn, u"select count(*) from FIELDKINDS"_s).toInt(), 1);
    EXPECT_FALSE(SelectRow(conn, u"select ID from FIELDKINDS where ID = 8"_s).has_value());

    // NextID advances the generator by one, also inside a given transaction.
    const int first = NextID(conn, u"GEN_CLIENT_ID"_s);
    {
        TGivenOrOwnTransaction tx(conn, nullptr);
        EXPECT_EQ(NextID(conn, u"GEN_CLIENT_ID"_s, tx.Tx()), first + 1);
        tx.Done();
    }
    EXPECT_THROW(NextID(conn, u"GEN_CLIENT_ID, 1) from rdb$database; --"_s), EInvalidSQLName);
}

// An operation's own transaction is committed by Done and rolled back
// without it; a given one is never ended by the helper.
TEST_F(DBRecordTest, GivenOrOwnTransaction)
{
    {
        TGivenOrOwnTransaction tx(Conn(), nullptr);
        EXPECT_TRUE(tx.Own());
        ::Exec(Conn(), u"insert into FIELDKINDS (ID) values (10)"_s, {}, tx.Tx());
    }
    {
        TGivenOrOwnTransaction tx(Conn(), nullptr);
        ::Exec(Conn(), u"insert into FIELDKINDS (ID) values (11)"_s, {}, tx.Tx());
        tx.Done();
    }
    std::unique_ptr<TFBTransaction> outer = FDB->CreateTransaction(false);
    {
        TGivenOrOwnTransaction tx(Conn(), outer.get());
        EXPECT_FALSE(tx.Own());
        EXPECT_EQ(tx.Tx(), outer.get());
        ::Exec(Conn(), u"insert into FIELDKINDS (ID) values (12)"_s, {}, tx.Tx());
        tx.Done();
    }
    EXPECT_EQ(Rows(u"select list(ID) from FIELDKINDS"_s), u"11"_s);
    outer->Commit();
    EXPECT_EQ(Rows(u"select list(ID) from (select ID from FIELDKINDS order by ID)"_s), u"11,12"_s);
}

}   // namespace
