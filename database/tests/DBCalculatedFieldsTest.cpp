/*
 * Checks the calculated and lookup fields that TDBAccess adds to a TDBEditDataSet, and how
 * AssignTransaction binds data sets and statements. The fixture builds two small tables and leaves
 * FPeople closed, because fields can only be added before opening. Tests then add fields, set
 * OnCalcFields, open the data set and walk its rows. For each row the lookup values are resolved
 * first and the handler runs after them, so a calculation can use what a lookup found.
 */
#include "DBTestSupport.h"

#include "database/DBEditDataSet.h"
#include "platform/fb/FBDataSet.h"

namespace {
class CalculatedFieldsTest : public DBAccessTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since connecting and creating the tables need the FDB it
        // provides.
        DBAccessTest::SetUp();
        ConnectOrFail();
        FDB->ExecuteSQL("create table T_PEOPLE (ID integer not null primary key, FIRSTNAME varchar(20), "
                        "LASTNAME varchar(20), REF_ID integer)",
                        true);
        FDB->ExecuteSQL("create table T_REF (REF_ID integer not null primary key, TITLE varchar(30))", true);
        // The REF_ID values cover the lookup cases in row order: a match, a key without a row in
        // T_REF, a null key and another match.
        FDB->ExecuteSQL("insert into T_PEOPLE values (1, 'Ann', 'Lee', 10)", true);
        FDB->ExecuteSQL("insert into T_PEOPLE values (2, 'Bob', 'Ray', 99)", true);
        FDB->ExecuteSQL("insert into T_PEOPLE values (3, 'Cy', 'Do', null)", true);
        FDB->ExecuteSQL("insert into T_PEOPLE values (4, 'Di', 'Fo', 20)", true);
        FDB->ExecuteSQL("insert into T_REF values (10, 'Adviser')", true);
        FDB->ExecuteSQL("insert into T_REF values (20, 'Planner')", true);
        // The third argument is the row condition with the sort order appended. Sorting by ID
        // fixes the order 1 to 4, so tests can compare lists by position.
        FPeople = std::make_unique<TDBEditDataSet>(*FDB, "T_PEOPLE", "ID > 0 order by ID");
        // The name becomes the prefix of the names given to created fields, as in
        // dsqPeopleCurrAgeDescripCalc.
        FPeople->SetName("dsqPeople");
    }

    std::unique_ptr<TDBEditDataSet> FPeople;
};
}

TEST_F(CalculatedFieldsTest, CalculatedFieldIsFilledForEveryRowFromTheRowsOwnValues)
{
    TDBField* full = TDBAccess::CreateCalculatedField(*FPeople, ftString, "FullName", "Full Name", 25);
    ASSERT_NE(full, nullptr);
    TDBField* len = TDBAccess::CreateCalculatedField(*FPeople, ftInteger, "NameLen", "", 0);
    ASSERT_NE(len, nullptr);
    QList<int> calculatedFor;
    // The handler is called with the row to calculate as the current one. The state dsCalcFields
    // is what allows it to set calculated fields; outside it the same call throws.
    FPeople->OnCalcFields = [&](TDBEditDataSet& aDS) {
        EXPECT_EQ(aDS.State(), dsCalcFields);
        calculatedFor << aDS.FieldByName("ID").AsInteger();
        const QString name = aDS.FieldByName("FIRSTNAME").AsString() + " " + aDS.FieldByName("LASTNAME").AsString();
        aDS.FieldByName("FullName").SetAsString(name);
        // For the first row "Ann Lee" gives 7.
        aDS.FieldByName("NameLen").SetAsInteger(int(name.size()));
    };
    FPeople->Open();
    QStringList names;
    for (FPeople->First(); !FPeople->Eof(); FPeople->Next())
    {
        // Field names are found without regard to case.
        names << FPeople->FieldByName("fullname").AsString();
        EXPECT_EQ(FPeople->FieldByName("NameLen").AsInteger(), names.back().size());
    }
    EXPECT_EQ(names, QStringList({"Ann Lee", "Bob Ray", "Cy Do", "Di Fo"}));
    // Only the presence of the last row is checked, since the handler may run more than once for a
    // row.
    EXPECT_TRUE(calculatedFor.contains(4));
    EXPECT_EQ(FPeople->State(), dsBrowse);
    // Past the last row there is no value.
    EXPECT_TRUE(full->IsNull());

    // A changed column is seen by the calculation; a calculated field is not
    // written by Post and cannot be set outside the calculation.
    FPeople->First();
    FPeople->Edit();
    // Setting a column recalculates the row at once, so the new full name can be read before Post.
    FPeople->FieldByName("FIRSTNAME").SetAsString("Anne");
    EXPECT_EQ(full->AsString(), "Anne Lee");
    EXPECT_THROW(full->SetAsString("x"), EInvalidOperation);
    FPeople->Post();
    EXPECT_EQ(full->AsString(), "Anne Lee");
    EXPECT_EQ(Value("select FIRSTNAME from T_PEOPLE where ID = 1").toString(), "Anne");

    // The fields stay over Close and Open.
    FPeople->Close();
    FPeople->Open();
    EXPECT_EQ(FPeople->FieldByName("FullName").AsString(), "Anne Lee");
}

TEST_F(CalculatedFieldsTest, FieldPropertiesFollowTheArguments)
{
    // An empty label falls back to the field name, and size 0 becomes 20 for a string.
    TDBField* a = TDBAccess::CreateCalculatedField(*FPeople, ftString, "CurrAgeDescripCalc", "", 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Size(), 20);
    EXPECT_EQ(a->DisplayLabel(), "CurrAgeDescripCalc");
    EXPECT_EQ(a->Name(), "dsqPeopleCurrAgeDescripCalc");
    EXPECT_EQ(a->FieldKind(), fkCalculated);
    EXPECT_EQ(a->DataType(), ftString);
    EXPECT_TRUE(a->IsText());

    TDBField* b = TDBAccess::CreateCalculatedField(*FPeople, ftFloat, "RetireAgeCalc", "Retire Age", 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Size(), 0);   // only strings get the default size
    EXPECT_EQ(b->DisplayLabel(), "Retire Age");
    EXPECT_TRUE(b->IsNumeric());

    TDBField* c = TDBAccess::CreateCalculatedField(*FPeople, ftString, "Short", "", 3);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Size(), 3);
    FPeople->OnCalcFields = [](TDBEditDataSet& aDS) {
        // For the first row this sets "Leexyz", twice as long as the field allows; the field keeps
        // the first three characters and raises no error.
        aDS.FieldByName("Short").SetAsString(aDS.FieldByName("LASTNAME").AsString() + "xyz");
    };
    FPeople->Open();
    EXPECT_EQ(c->AsString(), "Lee");   // cut to the size
    // Four table columns plus the three fields added here.
    EXPECT_EQ(FPeople->FieldCount(), 4 + 3);
}

TEST_F(CalculatedFieldsTest, AnExistingFieldIsNotAddedAgain)
{
    TDBField* first = TDBAccess::CreateCalculatedField(*FPeople, ftString, "FullName", "Full", 25);
    ASSERT_NE(first, nullptr);
    // Same name in another case, and the name of a table column.
    EXPECT_EQ(TDBAccess::CreateCalculatedField(*FPeople, ftInteger, "FULLNAME", "Other", 0), nullptr);
    // The data set has not been opened yet, but the table's own columns already count as taken
    // names.
    EXPECT_EQ(TDBAccess::CreateCalculatedField(*FPeople, ftString, "LastName", "", 0), nullptr);
    EXPECT_EQ(TDBAccess::CreateLookupField(*FPeople, ftString, "fullname", "", FPeople.get(), "ID", "ID", "ID", 0),
              nullptr);
    // The refused calls must leave the first field untouched: same object, and neither the label
    // "Other" nor the integer type has been applied.
    EXPECT_EQ(&FPeople->FieldByName("FullName"), first);
    EXPECT_EQ(first->DisplayLabel(), "Full");
    EXPECT_EQ(first->DataType(), ftString);
    EXPECT_EQ(first->Size(), 25);
    FPeople->Open();
    EXPECT_EQ(FPeople->FieldCount(), 5);
    EXPECT_EQ(FPeople->FieldByName("LASTNAME").FieldKind(), fkData);
    // While open, the factory still answers nothing for existing names.
    EXPECT_EQ(TDBAccess::CreateCalculatedField(*FPeople, ftString, "FullName", "", 0), nullptr);
    EXPECT_EQ(FPeople->FieldCount(), 5);
}

TEST_F(CalculatedFieldsTest, FieldsCannotBeAddedToAnOpenDataSet)
{
    FPeople->Open();
    // Written out instead of using EXPECT_THROW because the message is checked as well.
    try
    {
        TDBAccess::CreateCalculatedField(*FPeople, ftString, "Later", "", 0);
        FAIL() << "added to an open data set";
    }
    catch (const EInvalidOperation& e)
    {
        EXPECT_TRUE(e.Message().contains("open")) << e.what();
    }
    EXPECT_THROW(TDBAccess::CreateLookupField(*FPeople, ftString, "LaterLookup", "", FPeople.get(), "ID", "ID",
                                              "LASTNAME", 0),
                 EInvalidOperation);
    // A refused call must not leave a half-added field behind.
    EXPECT_EQ(FPeople->FindField("Later"), nullptr);
    EXPECT_EQ(FPeople->FieldCount(), 4);
    // Closed again, the field may be added.
    FPeople->Close();
    EXPECT_NE(TDBAccess::CreateCalculatedField(*FPeople, ftString, "Later", "", 0), nullptr);
}

TEST_F(CalculatedFieldsTest, LookupFieldResolvesByKeyAndIsNullWithoutMatch)
{
    TDBEditDataSet refs(*FDB, "T_REF");
    // The lookup source is opened before FPeople, so its rows are there when the first lookup is
    // made.
    refs.Open();
    // After the source data set come the key column in T_PEOPLE, the key column in T_REF and the
    // column to fetch.
    TDBField* title = TDBAccess::CreateLookupField(*FPeople, ftString, "RefTitle", "Title", &refs, "REF_ID",
                                                   "REF_ID", "TITLE", 0);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->FieldKind(), fkLookup);
    EXPECT_EQ(title->LookupDataSet(), &refs);
    EXPECT_EQ(title->KeyFields(), "REF_ID");
    EXPECT_EQ(title->LookupKeyFields(), "REF_ID");
    EXPECT_EQ(title->LookupResultField(), "TITLE");
    EXPECT_EQ(title->DisplayLabel(), "Title");
    // Size 0 gives the general string default of 20, not the 30 characters of the TITLE column.
    EXPECT_EQ(title->Size(), 20);
    // The calculation sees the looked-up value.
    FPeople->OnCalcFields = [](TDBEditDataSet& aDS) {
        // Matching keys are multiples of 10, so 99 must give null. The null key needs its own
        // test, because read as 0 it would pass for a multiple of 10.
        EXPECT_EQ(aDS.FieldByName("RefTitle").IsNull(), aDS.FieldByName("REF_ID").AsInteger() % 10 != 0 ||
                                                             aDS.FieldByName("REF_ID").IsNull());
    };
    FPeople->Open();
    QStringList seen;
    QList<bool> nulls;
    for (FPeople->First(); !FPeople->Eof(); FPeople->Next())
    {
        seen << FPeople->FieldByName("reftitle").AsString();
        // A lookup without a match reads as an empty string, so the null flag is recorded
        // separately to tell it from an empty title.
        nulls << FPeople->FieldByName("RefTitle").IsNull();
    }
    // 10 and 20 match; 99 has no row; a null key finds nothing.
    EXPECT_EQ(seen, QStringList({"Adviser", "", "", "Planner"}));
    EXPECT_EQ(nulls, QList<bool>({false, true, true, false}));
    EXPECT_THROW(title->SetAsString("x"), EInvalidOperation);

    // A key changed in edit state is looked up again.
    FPeople->First();
    FPeople->Edit();
    FPeople->FieldByName("REF_ID").SetAsInteger(20);
    EXPECT_EQ(title->AsString(), "Planner");
    // Cancel restores key 10, and the lookup has to follow it back.
    FPeople->Cancel();
    EXPECT_EQ(title->AsString(), "Adviser");
}

TEST_F(CalculatedFieldsTest, LookupOnSeveralKeyFields)
{
    FDB->ExecuteSQL("create table T_PAIR (A varchar(10) not null, B integer not null, R varchar(10), "
                    "primary key (A, B))",
                    true);
    FDB->ExecuteSQL("insert into T_PAIR values ('Lee', 10, 'match')", true);
    // Both rows have 'Lee' in A, so B has to decide between them.
    FDB->ExecuteSQL("insert into T_PAIR values ('Lee', 20, 'wrong')", true);
    TDBEditDataSet pairs(*FDB, "T_PAIR");
    pairs.Open();
    // The two key lists pair up by position: LASTNAME with A and REF_ID with B. The first person,
    // Lee with 10, finds 'match'.
    TDBField* r = TDBAccess::CreateLookupField(*FPeople, ftString, "R", "", &pairs, "LASTNAME;REF_ID", "A;B", "R", 0);
    ASSERT_NE(r, nullptr);
    FPeople->Open();
    EXPECT_EQ(r->AsString(), "match");
    // Ray with 99 has no pair in the table.
    FPeople->Next();
    EXPECT_TRUE(r->IsNull());
}

TEST_F(CalculatedFieldsTest, AssignTransactionBindsToTheTransactionOrTheModule)
{
    auto ds = FDB->CreateDatasetSQL(nullptr, "select count(*) from T_PEOPLE");
    // Brings its own connection along with the transaction; it is used on the test's own thread
    // here.
    auto thread = FDB->CreateTransactionForThread(true);
    FDB->AssignTransaction(*ds, &thread->Transaction());
    // Connection and transaction must change together, since a transaction belongs to the
    // connection it was started on.
    EXPECT_EQ(ds->Statement().Connection(), &thread->Connection());
    EXPECT_EQ(&ds->Statement().Transaction(), &thread->Transaction());
    ds->Open();
    // Another attachment sees only committed data, so the count of 4 also shows that the fixture's
    // inserts were committed.
    EXPECT_EQ(ds->Field(0).AsInteger(), 4);
    ds->Close();

    // A null transaction means the module's own connection and its default transaction. The data
    // set was closed first, so no cursor is open on the old one.
    FDB->AssignTransaction(*ds, nullptr);
    EXPECT_EQ(ds->Statement().Connection(), &FDB->IBConn());
    EXPECT_EQ(&ds->Statement().Transaction(), &FDB->IBConn().DefaultTransaction());
    ds->Open();
    EXPECT_EQ(ds->Field(0).AsInteger(), 4);

    auto tx = FDB->CreateTransaction(false);
    auto st = FDB->CreateDSQL(nullptr, "delete from T_PEOPLE where ID = :ID");
    FDB->AssignTransaction(*st, tx.get());
    EXPECT_EQ(&st->Transaction(), tx.get());
    st->ParamByName("ID").SetValue(4);
    st->Execute();
    // Rolling back tx must bring the deleted row back. Had the statement stayed on the default
    // transaction, this rollback would not undo the delete and the count would be 3.
    tx->Rollback();
    EXPECT_EQ(FDB->GetRecordCount(nullptr, "T_PEOPLE", ""), 4);
}
