/*
 * Runs TDataSetModel, an item model over a TDBEditDataSet, against a real table of three accounts.
 * The fixture creates and fills the table, opens the data set with one calculated field added, and
 * puts the model on top. Rows reach the cells through Reload, so a test reloads before it looks at
 * them; edits go the other way, from setData through the data set into the table. Model and data
 * set share one current record, which is why position and state are checked beside the cells. What
 * was written is read back with Value, whose separate attachment does not see uncommitted work.
 */
#include "DBTestSupport.h"

#include "core/types/DateTime.h"
#include "database/DBEditDataSet.h"
#include "database/DataSetModel.h"

#include <QAbstractItemModelTester>
#include <QDate>
#include <QSignalSpy>

namespace {

// The tests name rows by position: row 0 is ID 1 (IRA), row 1 is ID 2 (Roth, with BALANCE and
// OPENED null), row 2 is ID 3 (Cash).
class DataSetModelTest : public DBAccessTest
{
protected:
    void SetUp() override
    {
        DBAccessTest::SetUp();
        ConnectOrFail();
        FDB->ExecuteSQL("create table T_ACCOUNTS (ID integer not null primary key, NAME varchar(20) not null, "
                        "BALANCE double precision, OPENED date, YEARS integer)",
                        true);
        FDB->ExecuteSQL("insert into T_ACCOUNTS values (1, 'IRA', 1500.25, '2020-03-15', 4)", true);
        FDB->ExecuteSQL("insert into T_ACCOUNTS values (2, 'Roth', null, null, 7)", true);
        FDB->ExecuteSQL("insert into T_ACCOUNTS values (3, 'Cash', 12, '2001-12-01', 0)", true);
        // The order by ID fixes the row positions that the tests rely on.
        FAccounts = std::make_unique<TDBEditDataSet>(*FDB, "T_ACCOUNTS", "ID > 0 order by ID");
        // A calculated field shows after the table's columns.
        TDBAccess::CreateCalculatedField(*FAccounts, ftString, "Summary", "Summary", 40);
        // Joins NAME and YEARS, so the first row gives "IRA/4"; a change to either field must show
        // up here too.
        FAccounts->OnCalcFields = [](TDBEditDataSet& aDS) {
            aDS.FieldByName("Summary").SetAsString(aDS.FieldByName("NAME").AsString() + "/" +
                                                   aDS.FieldByName("YEARS").AsString());
        };
        FAccounts->Open();
        FAccounts->FieldByName("BALANCE").SetDisplayLabel("Balance");
        FModel = std::make_unique<TDataSetModel>(*FAccounts);
        // The tester watches the model from its empty state on, through every Reload and edit. In
        // Fatal mode a breach of the item model rules ends the program instead of failing one
        // check.
        FTester = std::make_unique<QAbstractItemModelTester>(FModel.get(),
                                                             QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    // A null and an empty text both come out as "" here; a test that must tell them apart asks for
    // the EditRole and looks at isValid.
    QString Cell(int aRow, const QString& aField, int aRole = Qt::DisplayRole) const
    {
        return FModel->index(aRow, FModel->ColumnOf(aField)).data(aRole).toString();
    }
    QModelIndex At(int aRow, const QString& aField) const { return FModel->index(aRow, FModel->ColumnOf(aField)); }

    // Members are destroyed in reverse order: the tester before its model, the model before its
    // data set. The base destructor then drops FDB and retires the file, so nothing here may
    // outlive them.
    std::unique_ptr<TDBEditDataSet> FAccounts;
    std::unique_ptr<TDataSetModel> FModel;
    std::unique_ptr<QAbstractItemModelTester> FTester;
};

TEST_F(DataSetModelTest, ColumnsAndCellsComeFromTheFields)
{
    // Before the first Reload the model is empty.
    EXPECT_EQ(FModel->rowCount(), 0);
    FAccounts->Next();   // the data set stands on the second row
    FModel->Reload();
    ASSERT_EQ(FModel->rowCount(), 3);
    ASSERT_EQ(FModel->columnCount(), 6);
    QStringList headers;
    for (int c = 0; c < FModel->columnCount(); ++c)
        headers << FModel->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, QStringList({"ID", "NAME", "Balance", "OPENED", "YEARS", "Summary"}));
    EXPECT_EQ(FModel->ColumnFieldName(5), "Summary");
    // Field names are matched without regard to case, and an unknown one answers -1.
    EXPECT_EQ(FModel->ColumnOf("balance"), 2);
    EXPECT_EQ(FModel->ColumnOf("Nope"), -1);

    // Every row's own calculated value, and the data set back where it was.
    EXPECT_EQ(Cell(0, "Summary"), "IRA/4");
    EXPECT_EQ(Cell(1, "Summary"), "Roth/7");
    EXPECT_EQ(Cell(2, "Summary"), "Cash/0");
    // RecNo counts from 0, so 1 is the second row, where Next left it before the Reload.
    EXPECT_EQ(FAccounts->RecNo(), 1);

    struct Case
    {
        int Row;
        const char* Field;
        QString Text;
        int Alignment;
    };
    const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
    const int right = int(Qt::AlignRight | Qt::AlignVCenter);
    // Alignment follows the field and not the value: the null BALANCE is still right-aligned.
    const Case cases[] = {
        {0, "NAME", "IRA", left},
        {0, "BALANCE", "1500.25", right},
        {1, "BALANCE", "", right},     // null
        {0, "YEARS", "4", right},
        {0, "OPENED", DateToStr(EncodeDate(2020, 3, 15)), left},
        {1, "OPENED", "", left},
        {2, "ID", "3", right},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Cell(c.Row, c.Field), c.Text) << c.Field << " row " << c.Row;
        EXPECT_EQ(At(c.Row, c.Field).data(Qt::TextAlignmentRole).toInt(), c.Alignment) << c.Field;
    }
    // Editors start from the value (dates as dates).
    EXPECT_EQ(At(0, "OPENED").data(Qt::EditRole).toDate(), QDate(2020, 3, 15));
    EXPECT_DOUBLE_EQ(At(0, "BALANCE").data(Qt::EditRole).toDouble(), 1500.25);
    // A null gives an invalid variant, which an editor can tell from a zero.
    EXPECT_FALSE(At(1, "BALANCE").data(Qt::EditRole).isValid());

    // A field's own text event wins.
    FAccounts->FieldByName("YEARS").OnGetText = [](const TDBField& f) { return f.AsString() + " yrs"; };
    FModel->Reload();
    EXPECT_EQ(Cell(1, "YEARS"), "7 yrs");

    // A closed data set shows nothing.
    FAccounts->Close();
    FModel->Reload();
    EXPECT_EQ(FModel->rowCount(), 0);
    EXPECT_EQ(FModel->columnCount(), 0);
}

TEST_F(DataSetModelTest, ChosenFieldsInTheirOrder)
{
    // Four names give three columns: "Missing" is skipped, and "years" finds YEARS, which keeps
    // its own spelling.
    FModel->SetFieldNames({"years", "Summary", "Missing", "NAME"});
    FModel->Reload();
    ASSERT_EQ(FModel->columnCount(), 3);
    EXPECT_EQ(FModel->ColumnFieldName(0), "YEARS");
    EXPECT_EQ(FModel->ColumnFieldName(2), "NAME");
    EXPECT_EQ(FModel->index(2, 1).data().toString(), "Cash/0");
}

TEST_F(DataSetModelTest, EditsArePostedThroughTheDataSet)
{
    FModel->Reload();
    QSignalSpy changed(FModel.get(), &QAbstractItemModel::dataChanged);

    EXPECT_TRUE(FModel->setData(At(1, "NAME"), "Roth IRA"));
    EXPECT_EQ(Value("select NAME from T_ACCOUNTS where ID = 2").toString(), "Roth IRA");
    EXPECT_EQ(FAccounts->State(), dsBrowse);
    // The data set stood on row 0 before the edit; setData moved it to the edited row and left it
    // there.
    EXPECT_EQ(FAccounts->RecNo(), 1);
    // The row's calculated value follows, and the whole row is reported.
    EXPECT_EQ(Cell(1, "Summary"), "Roth IRA/7");
    // One signal covers the row, from its top-left index to the last column, because Summary
    // changes along with NAME.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 1);
    EXPECT_EQ(changed.at(0).at(1).value<QModelIndex>().column(), FModel->columnCount() - 1);

    // Numbers and dates from their editors' values or typed text; an empty
    // text clears the field.
    EXPECT_TRUE(FModel->setData(At(0, "BALANCE"), "2000.5"));
    EXPECT_TRUE(FModel->setData(At(2, "YEARS"), 11));
    EXPECT_TRUE(FModel->setData(At(1, "OPENED"), QDate(2024, 2, 29)));
    EXPECT_TRUE(FModel->setData(At(2, "OPENED"), ""));
    EXPECT_DOUBLE_EQ(Value("select BALANCE from T_ACCOUNTS where ID = 1").toDouble(), 2000.5);
    EXPECT_EQ(Value("select YEARS from T_ACCOUNTS where ID = 3").toInt(), 11);
    EXPECT_EQ(Cell(1, "OPENED"), DateToStr(EncodeDate(2024, 2, 29)));
    EXPECT_FALSE(Value("select OPENED from T_ACCOUNTS where ID = 3").isValid());
    EXPECT_EQ(Cell(2, "Summary"), "Cash/11");

    // Text that is no number is refused and the row is left as it was.
    EXPECT_FALSE(FModel->setData(At(0, "YEARS"), "four"));
    EXPECT_EQ(FAccounts->State(), dsBrowse);
    EXPECT_EQ(Value("select YEARS from T_ACCOUNTS where ID = 1").toInt(), 4);
    EXPECT_EQ(Cell(0, "YEARS"), "4");
    // The first edit and the four accepted after it make five; the refused text reports no change.
    EXPECT_EQ(changed.count(), 5);
}

TEST_F(DataSetModelTest, WhatCannotBeEditedIsRefused)
{
    FModel->Reload();
    // A calculated field.
    EXPECT_FALSE(FModel->flags(At(0, "Summary")).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(FModel->setData(At(0, "Summary"), "x"));
    EXPECT_TRUE(FModel->flags(At(0, "NAME")).testFlag(Qt::ItemIsEditable));
    // Another role.
    EXPECT_FALSE(FModel->setData(At(0, "NAME"), "x", Qt::ToolTipRole));
    // A read-only model.
    FModel->SetReadOnly(true);
    EXPECT_FALSE(FModel->flags(At(0, "NAME")).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(FModel->setData(At(0, "NAME"), "x"));
    // Read from the table, to show that none of the refused edits got as far as the database.
    EXPECT_EQ(Value("select NAME from T_ACCOUNTS where ID = 1").toString(), "IRA");
}

TEST_F(DataSetModelTest, AFailedPostLeavesTheRowUnchanged)
{
    FModel->Reload();
    // NAME may not be null: the database refuses the post.
    EXPECT_ANY_THROW(FModel->setData(At(0, "NAME"), ""));
    // Unlike "four" for a number, which setData answers with false, a refusal by the database
    // leaves it as an exception. The edit must be cancelled on the way out, or the data set would
    // stay in its edit state with the bad value.
    EXPECT_EQ(FAccounts->State(), dsBrowse);
    EXPECT_EQ(FAccounts->FieldByName("NAME").AsString(), "IRA");
    EXPECT_EQ(Cell(0, "NAME"), "IRA");
    // The data set is usable afterwards.
    EXPECT_TRUE(FModel->setData(At(0, "NAME"), "IRA 2"));
    EXPECT_EQ(Value("select NAME from T_ACCOUNTS where ID = 1").toString(), "IRA 2");
}

TEST_F(DataSetModelTest, ReloadPostsAPendingChangeAndShowsNewRows)
{
    FModel->Reload();
    // The new row is left unposted on purpose: Reload has to post it before it reads the rows.
    FAccounts->Append();
    FAccounts->FieldByName("ID").SetAsInteger(9);
    FAccounts->FieldByName("NAME").SetAsString("HSA");
    FModel->Reload();
    ASSERT_EQ(FModel->rowCount(), 4);
    EXPECT_EQ(Cell(3, "NAME"), "HSA");
    EXPECT_EQ(FAccounts->State(), dsBrowse);
    EXPECT_EQ(Value("select NAME from T_ACCOUNTS where ID = 9").toString(), "HSA");
    // Moves the data set itself, not just a view's selection: row 2 is Cash.
    FModel->GoToRow(2);
    EXPECT_EQ(FAccounts->FieldByName("NAME").AsString(), "Cash");
}

}  // namespace

namespace {

TEST_F(DataSetModelTest, APendingChangeStaysOnItsOwnRow)
{
    FModel->Reload();
    // A change typed on the first row, not yet posted, when the grid edits
    // another row.
    FAccounts->First();
    FAccounts->Edit();
    FAccounts->FieldByName("NAME").SetAsString("IRA (old)");
    // Moving to row 2 must first post what is pending on row 0. Otherwise the typed name would be
    // lost or land on the wrong account.
    EXPECT_TRUE(FModel->setData(At(2, "YEARS"), 3));
    EXPECT_EQ(Value("select NAME from T_ACCOUNTS where ID = 1").toString(), "IRA (old)");
    // Neither value crossed over: ID 3 keeps its name, and ID 1 keeps its 4 years.
    EXPECT_EQ(Value("select NAME from T_ACCOUNTS where ID = 3").toString(), "Cash");
    EXPECT_EQ(Value("select YEARS from T_ACCOUNTS where ID = 3").toInt(), 3);
    EXPECT_EQ(Value("select YEARS from T_ACCOUNTS where ID = 1").toInt(), 4);
}

}  // namespace
