// The import writer on a copy of the baseline database: matching, the rules
// of the person's values with their notes, updates of selected fields, a
// cancel or a failure half way, and a real import of files of our own
// making read back client by client.
#include "DialogsTestSupport.h"
#include "ImportTestSupport.h"

#include "clients/ImportReader.h"
#include "clients/ImportRows.h"
#include "clients/ImportSettings.h"
#include "clients/ImportWriter.h"
#include "core/DefaultSetup.h"
#include "paycheck/Employer.h"
#include "paycheck/EmployerLocalTaxes.h"
#include "core/types/DateTime.h"
#include "paycheck/dmEmployer.h"
#include "tests/support/SourceTree.h"

#include <QTemporaryDir>
#include <map>

namespace {

using TValues = std::map<QString, QVariant>;

// The common course of the tests: Fields associates the columns, AddRow fills the model, Run
// writes it to the database, and Log and Person look at the outcome. S and Model live as long as
// the fixture, so a test that runs several cases has to reset the model itself.
class ImportWriterTest : public DialogsTest
{
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        // The 26 pay periods show up again in the expected rows wherever the imported row brings
        // no frequency of its own.
        Exec("insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id) values (5, 'Acme', 26, 94)");
        FEmployers = std::make_unique<TdmEmployer>(*FDB, [](int aID) { return aID; });
        // This birth date and retirement age are what a row gets when its own are missing or
        // refused: they are the 6/15/1970, 65 and month 6 in the expected values.
        Defaults.SetDOB(EncodeDate(1970, 6, 15));
        Defaults.SetRetireAge(65);
        S.EmployerID = 5;
    }
    void TearDown() override
    {
        // The employer object was built on the fixture's database, so it is released before the
        // base class takes that down.
        FEmployers.reset();
        DialogsTest::TearDown();
    }

    // Every field named in the rows counts as imported.
    void Fields(const QStringList& aFields)
    {
        // Clears the earlier associations first, so a second call replaces the list. Each field is
        // its own source column. The merge list is derived from the imported fields and is
        // therefore filled last; a test that wants its own MergeFields must set them after this
        // call.
        S.FieldConfigs.Clear();
        for (const QString& f : aFields)
            S.FieldConfigs.Add(f, f);
        S.FillImportedFields();
        S.FillMergeFields();
    }
    void AddRow(const TValues& aValues)
    {
        // Values are placed by field name, not by position. A name the model does not know ends
        // this function through the assertion with the row partly filled, so columns that depend
        // on an employer's local taxes must be created beforehand.
        TImportRow& row = Model.AppendRow();
        for (const auto& [name, value] : aValues)
        {
            const int f = Model.FieldIndex(name);
            ASSERT_GE(f, 0) << name.toStdString();
            row[f] = value;
        }
    }
    // Every call builds a new writer. Without arguments each row is added and no match is looked
    // for. The progress callback gets the number of rows done and a total, and returns false to
    // cancel.
    bool Run(TSMIImportActionType aIAT = iatAlwaysAdd, TSMIImportRecordExists aIRE = ireUnassigned,
             bool aCaseSensitive = false, std::function<bool(int, int)> aProgress = {})
    {
        // The 3 is the agent: it comes back as Agent_Id in the client's record.
        TImportWriterServices services{Defaults, 3, FEmployers.get()};
        services.Progress = std::move(aProgress);
        FWriter = std::make_unique<TImportWriter>(*FDB, S, Model, services);
        return FWriter->LoadDataSetToDatabase(aIAT, aIRE, aCaseSensitive);
    }
    // Usable only after Run. The next Run destroys the writer the log belongs to, so a reference
    // kept from here must not be used beyond it.
    const TImportClientsNotes& Log() const { return FWriter->ImportLog(); }
    // Returns the columns of the client's own person record, type 0, joined by a bar, or an empty
    // string if there is none. Other persons of the same client are ignored.
    QString Person(const QString& aColumns, int aClientID)
    {
        const QStringList r =
            Rows(QStringLiteral("select %1 from PersonInfo where Client_Id=%2 and Person_Type_Id=0").arg(aColumns).arg(aClientID));
        return r.isEmpty() ? QString() : r.first();
    }

    TDefaultSetup Defaults{nullptr};
    std::unique_ptr<TdmEmployer> FEmployers;
    TSMImportSettings S;
    TImportRowModel Model;
    std::unique_ptr<TImportWriter> FWriter;
};

}   // namespace

TEST_F(ImportWriterTest, AddsClientPersonAndPaycheckWithTheFileTextAsItStands)
{
    // The first 25 characters, O'Brien'); delete from Cl, are what the row carries. They still
    // hold the quote, the bracket and the semicolon, so a statement pasted together from values
    // would break on them.
    const QString hostile = QStringLiteral("O'Brien'); delete from ClientInfo;--");
    Fields({"FirstName", "LastName", "Income", "DOB", "FederalStatus", "Zip", "Import ID"});
    AddRow({{"FirstName", "<b>Ann</b>"},
            {"LastName", hostile.left(25)},
            {"Income", 2000.0},
            {"DOB", EncodeDate(1962, 3, 15)},
            {"FederalStatus", "married"},
            {"Zip", "02134"},
            {"Import ID", "E-17"}});
    ASSERT_TRUE(Run());
    ASSERT_EQ(Log().Count(), 1);
    const TImportClientNotes& n = Log()[0];
    // Nothing was searched for, so the client counts as not found, and the three records are
    // reported as added one by one.
    EXPECT_FALSE(n.Found);
    EXPECT_EQ(n.ClientRecordAction, iraAdded);
    EXPECT_EQ(n.PersonRecordAction, iraAdded);
    EXPECT_EQ(n.PaycheckRecordAction, iraAdded);
    ASSERT_GT(n.PELXID, 0);
    EXPECT_EQ(Rows(QStringLiteral("select FirstName, LastName, Zip, ImportID, Agent_Id, Encrypted from ClientInfo where "
                                  "Client_Id=%1")
                       .arg(n.PELXID)),
              QStringList{"<b>Ann</b>|" + hostile.left(25) + "|02134|E-17|3|F"});
    // Part of this comes from the file and part from elsewhere: 26 is the employer's frequency and
    // 65 the default age, while month 3 follows from the March birth date in the row.
    EXPECT_EQ(Person("PaycheckValue, PayPerYear, DOB, RetireAge, RetireMonth", n.PELXID),
              QStringLiteral("2000|26|3/15/1962|65|3"));
    // The word married is stored as M. The override flag is F because the paycheck keeps the
    // employer's own number of pay periods.
    EXPECT_EQ(Rows(QStringLiteral("select py.Employer_Id, py.Income, py.FedStatus, py.OverridePayPerYear from PaycheckInfo "
                                  "py join PersonInfo pi on pi.Person_Id=py.Person_Id where pi.Client_Id=%1")
                       .arg(n.PELXID)),
              QStringList{"5|2000|M|F"});
}

TEST_F(ImportWriterTest, MatchingByActionTypeAndNames)
{
    // An existing group is set for all four cases, so that membership can be checked apart from
    // whether the client was changed.
    Exec("insert into GroupInfo (Group_Id, Group_Name) values (40, 'Spring')");
    S.GroupConfig.UseExistingGroup = true;
    S.GroupConfig.ExistingGroupID = 40;
    const int smith = InsertClient("John", "Smith");
    InsertPerson(smith, csClient, "PaycheckValue", "1000");
    Fields({"FirstName", "LastName", "Income"});
    // One combination of action and name comparison, with the state of the database expected after
    // it. Income is always that of the first Smith, even where the row ends up in another client.
    struct Case
    {
        const char* Name;
        TSMIImportActionType IAT;
        const char* First;
        const char* Last;
        bool CaseSensitive;
        bool Found;
        TImportRecordAction ClientAction;
        const char* Income;   // Smith's stored income after the run
        int Members;          // group members after the run
        int Clients;          // clients after the run
    };
    // Jane Doe is neither added nor put in the group. John Smith keeps his 1000 under add, don't
    // update, yet still joins the group. The lower-case name updates him to 1500 when case is
    // ignored; when it counts, he stays at 1000 and a second client is added.
    const Case cases[] = {
        {"update only, no match", iatUpdateOnly, "Jane", "Doe", false, false, iraNoAction, "1000", 0, 1},
        {"add, don't update, match", iatAddDontUpdate, "John", "Smith", false, true, iraNoAction, "1000", 1, 1},
        {"case-insensitive match", iatUpdateAdd, "john", "smith", false, true, iraUpdated, "1500", 1, 1},
        {"case-sensitive: no match", iatUpdateAdd, "john", "smith", true, false, iraAdded, "1000", 1, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Exec("delete from ClientGroupList");
        // Works from the inside out: paychecks are selected through their persons, so the persons
        // must still be there, and the clients go last.
        Exec(QStringLiteral("delete from PaycheckInfo where Person_Id in (select Person_Id from PersonInfo where "
                            "Client_Id<>%1)").arg(smith));
        Exec(QStringLiteral("delete from PersonInfo where Client_Id<>%1").arg(smith));
        Exec(QStringLiteral("delete from ClientInfo where Client_Id<>%1").arg(smith));
        Exec(QStringLiteral("update PersonInfo set PaycheckValue=1000 where Client_Id=%1").arg(smith));
        // An update may have stored the name in lower case. Without this the case-sensitive case
        // could find Smith and would no longer test a failed match.
        Exec(QStringLiteral("update ClientInfo set FirstName='John', LastName='Smith' where Client_Id=%1").arg(smith));
        // Rows left from the case before would be imported again and make the log longer than one
        // entry.
        Model.Reset();
        AddRow({{"FirstName", c.First}, {"LastName", c.Last}, {"Income", 1500.0}});
        ASSERT_TRUE(Run(c.IAT, ireFirstLastName, c.CaseSensitive));
        ASSERT_EQ(Log().Count(), 1);
        EXPECT_EQ(Log()[0].Found, c.Found);
        EXPECT_EQ(Log()[0].ClientRecordAction, c.ClientAction);
        // A row that was skipped without a match has no client, so its ID stays 0. A match that is
        // left unchanged is excluded here.
        if (c.ClientAction == iraNoAction && !c.Found)
        {
            EXPECT_EQ(Log()[0].PELXID, 0);
            EXPECT_EQ(Log()[0].PersonRecordAction, iraNoAction);
        }
        EXPECT_EQ(Person("PaycheckValue", smith), QString::fromLatin1(c.Income));
        EXPECT_EQ(Count("select count(*) from ClientGroupList where Group_Id=40"), c.Members);
        EXPECT_EQ(Count("select count(*) from ClientInfo"), c.Clients);
    }
}

// Every case adds a client of its own and compares six stored columns and the number of notes. A
// value that is merely missing takes its default silently, while one that is refused also leaves a
// range note.
TEST_F(ImportWriterTest, DatesRetirementAndContributionsFollowTheirRules)
{
    Fields({"FirstName", "LastName", "Income", "DOB", "RetireAge", "QualifiedPlan_1_Dollar", "QualifiedPlan_1_Percent"});
    struct Case
    {
        const char* Name;
        TValues Values;
        const char* Person;   // DOB|RetireAge|RetireMonth|DCEEElective|DCEEElectiveDollar|DCEEContribMethod_ID
        int Notes;
    };
    // Retiring at 62.5 when born in March means 62 years and 6 months, so the month is 3 + 6 = 9.
    // Dollars are turned into a percent of income: 100 of 2000 gives 5. With no income the percent
    // is 0 but the 100 dollars stay. At 95 of 100 the computed percent is refused and noted, and
    // again the dollars are kept.
    const Case cases[] = {
        {"DOB before 1920", {{"DOB", EncodeDate(1919, 12, 31)}}, "6/15/1970|65|6|0|0|0", 1},
        {"no DOB", {{"DOB", QVariant()}}, "6/15/1970|65|6|0|0|0", 0},
        {"retire at 62.5, born in March", {{"DOB", EncodeDate(1960, 3, 10)}, {"RetireAge", 62.5}},
         "3/10/1960|62|9|0|0|0", 0},
        {"retire at 90", {{"DOB", EncodeDate(1960, 3, 10)}, {"RetireAge", 90.0}}, "3/10/1960|65|3|0|0|0", 1},
        {"dollars and income", {{"Income", 2000.0}, {"QualifiedPlan_1_Dollar", 100.0}}, "6/15/1970|65|6|5|100|1", 0},
        {"dollars, no income", {{"Income", 0.0}, {"QualifiedPlan_1_Dollar", 100.0}}, "6/15/1970|65|6|0|100|1", 0},
        {"a percent only", {{"Income", 2000.0}, {"QualifiedPlan_1_Percent", 4.0}}, "6/15/1970|65|6|4|0|0", 0},
        {"a computed 95 percent", {{"Income", 100.0}, {"QualifiedPlan_1_Dollar", 95.0}}, "6/15/1970|65|6|0|95|1", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Model.Reset();
        // A copy, since the cases are constant and the names still have to be added to the values.
        TValues v = c.Values;
        v["FirstName"] = "Pat";
        // The case name serves as last name, cut to 25 characters because some names are longer,
        // such as the one about retiring at 62.5.
        v["LastName"] = QString::fromLatin1(c.Name).left(25);
        AddRow(v);
        ASSERT_TRUE(Run());
        const TImportClientNotes& n = Log()[0];
        // Earlier cases leave their clients in the database, so the person is looked up by the ID
        // from this run's log.
        EXPECT_EQ(Person("DOB, RetireAge, RetireMonth, DCEEElective, DCEEElectiveDollar, DCEEContribMethod_ID", n.PELXID),
                  QString::fromLatin1(c.Person));
        EXPECT_EQ(int(n.Notes.size()), c.Notes);
        for (const TImportPersonNote& note : n.Notes)
            EXPECT_EQ(note.NoteType, intRangeError);
    }
    // Looks at the log of the last run, so the case with the computed 95 percent must stay the
    // last in the table.
    EXPECT_TRUE(Log()[0].Notes[0].Note.startsWith("Calculated percent (95")) << Log()[0].Notes[0].Note.toStdString();
}

// The row brings new values for Zip, City and Income, but Zip alone is selected. City and the
// income must keep their old values although the client is reported as updated.
TEST_F(ImportWriterTest, AnUpdateOfSelectedFieldsChangesOnlyThose)
{
    const TDateTime before = EncodeDate(2020, 1, 1);
    const int id = InsertClient("Ann", "Lee");
    // Sets up what an update must touch besides the selected field: the Encrypted flag and the
    // time stamp. SSN is not in the file at all and has to stay.
    Exec(QStringLiteral("update ClientInfo set Zip='11111', City='Old', SSN='123', Encrypted='T', "
                        "Updated_Datetime='2020-01-01' where Client_Id=%1").arg(id));
    InsertPerson(id, csClient, "PaycheckValue", "1000");
    Fields({"FirstName", "LastName", "Zip", "City", "Income"});
    S.MergeFieldOption = imfoSelectedFields;
    // Must follow the call of Fields, which fills this list itself and would overwrite the
    // selection.
    S.MergeFields = {QStringLiteral("Zip")};
    AddRow({{"FirstName", "Ann"}, {"LastName", "Lee"}, {"Zip", "22222"}, {"City", "New"}, {"Income", 5000.0}});
    ASSERT_TRUE(Run(iatUpdateAdd, ireFirstLastName));
    EXPECT_EQ(Log()[0].ClientRecordAction, iraUpdated);
    // Only the zip has come from the row. Encrypted has gone from T to F, since the record now
    // holds plain text written by the import.
    EXPECT_EQ(Rows(QStringLiteral("select FirstName, LastName, Zip, City, SSN, Encrypted from ClientInfo "
                                  "where Client_Id=%1").arg(id)),
              QStringList{"Ann|Lee|22222|Old|123|F"});
    // The stored stamp was exactly this day at midnight, so the strict comparison succeeds only if
    // the update set a new one.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ClientInfo where Client_Id=%1 and Updated_Datetime > '%2'")
                        .arg(id)
                        .arg(DateTimeToQDateTime(before).toString("yyyy-MM-dd"))),
              1);
    EXPECT_EQ(Person("PaycheckValue", id), QStringLiteral("1000"));
}

// Runs the same ten rows twice, first stopped by the callback and then by a failing insert. Both
// times the rows already written must be taken back, which shows that they share one transaction.
TEST_F(ImportWriterTest, ACancelOrAFailureHalfWayLeavesTheDatabaseAsItWas)
{
    S.GroupConfig.CreateNewGroup = true;
    S.GroupConfig.NewGroupName = QStringLiteral("Batch");
    Fields({"FirstName", "LastName"});
    // The eighth row is the one that fails in the second part, so seven rows come before it.
    for (int i = 0; i < 10; ++i)
        AddRow({{"FirstName", "F"}, {"LastName", i == 7 ? QStringLiteral("Boom") : QStringLiteral("L%1").arg(i)}});
    // Counts are taken beforehand and compared later, so the test does not depend on how many
    // records the baseline holds.
    const int clients = Count("select count(*) from ClientInfo");
    const int persons = Count("select count(*) from PersonInfo");
    const int paychecks = Count("select count(*) from PaycheckInfo");
    // The callback refuses to go on once five rows are done. A cancel is reported as false and
    // does not throw.
    EXPECT_FALSE(Run(iatAlwaysAdd, ireUnassigned, false, [](int aDone, int) { return aDone < 5; }));
    EXPECT_EQ(Count("select count(*) from ClientInfo"), clients);
    EXPECT_EQ(Count("select count(*) from PersonInfo"), persons);
    EXPECT_EQ(Count("select count(*) from PaycheckInfo"), paychecks);
    EXPECT_EQ(Count("select count(*) from ClientGroupList"), 0);
    // The new group was committed before the first row.
    EXPECT_EQ(Rows("select Group_Name from GroupInfo"), QStringList{"Batch"});

    // Makes the database itself reject the client named Boom, so the failure arises inside the
    // import and not in checks made before it.
    FailInsertWhen("ClientInfo", "LastName", "Boom");
    // Unlike a cancel, a database error reaches the caller as an exception. The counts that follow
    // show that the undoing still took place.
    EXPECT_ANY_THROW(Run());
    EXPECT_EQ(Count("select count(*) from ClientInfo"), clients);
    EXPECT_EQ(Count("select count(*) from PersonInfo"), persons);
    EXPECT_EQ(Count("select count(*) from PaycheckInfo"), paychecks);
    EXPECT_EQ(Count("select count(*) from ClientGroupList"), 0);
}

// A thousand clients from a CSV file and from a worksheet, read and written,
// then read back client by client.
TEST_F(ImportWriterTest, AThousandRowsFromTextAndFromAWorksheetReadBack)
{
    QTemporaryDir dir;
    std::vector<QStringList> rows{{"First", "Last", "SSN", "Annual", "Pays", "Birth", "Zip", "Pct"}};
    // Values are computed from i so they can be computed again when checking. Days stop at 28 and
    // fit every month. Row 0 has 26000 a year in 12 pays, which is 2166.67 a pay; row 1 has 26026
    // in 26, which is 1001. Percents are written as fractions, 0.07 for row 7.
    for (int i = 0; i < 1000; ++i)
        rows.push_back({QStringLiteral("First%1").arg(i), QStringLiteral("Last, %1").arg(i),
                        QStringLiteral("%1").arg(100000000 + i), QString::number(26000 + i * 26), i % 2 ? "26" : "12",
                        QStringLiteral("%1/%2/%3").arg(1 + i % 12).arg(1 + i % 28).arg(1950 + i % 40),
                        QString::number(1000 + i), QString::number((i % 10) / 100.0)});
    QByteArray csv;
    for (const QStringList& r : rows)
    {
        QStringList quoted;
        // Just the cells with a comma are quoted, here the last names such as Last, 5. No cell
        // contains a quote, so none has to be doubled.
        for (const QString& c : r)
            quoted << (c.contains(',') ? '"' + c + '"' : c);
        csv += quoted.join(',').toUtf8() + "\r\n";
    }
    WriteImportFile(dir.filePath("clients.csv"), csv);
    std::vector<QStringList> sheetRows = rows;
    // Starts at 1 to pass over the header, so n = i - 1 is the number the row was computed from.
    // The day number consists of digits only and therefore becomes a number cell in the workbook.
    for (size_t i = 1; i < sheetRows.size(); ++i)   // the sheet holds the birth date as the cell's day number
    {
        const int n = int(i - 1);
        sheetRows[i][5] = QString::number(int(EncodeDate(1950 + n % 40, 1 + n % 12, 1 + n % 28)));
    }
    WriteWorkbook(dir.filePath("clients.xlsx"), sheetRows);

    struct Source
    {
        const char* Name;
        TSMImportType Type;
        QString File;
    };
    // Both sources go through the same settings and checks; apart from the form of the zip, the
    // stored result must be equal.
    for (const Source& src : {Source{"text", teText, dir.filePath("clients.csv")},
                              Source{"worksheet", teXLS, dir.filePath("clients.xlsx")}})
    {
        SCOPED_TRACE(src.Name);
        // Removes what the source before has written, children first, since the checks below
        // expect exactly 1000 rows in the whole join.
        Exec("delete from PaycheckInfo");
        Exec("delete from PersonInfo");
        Exec("delete from ClientInfo");
        TSMImportSettings s;
        s.FileType = src.Type;
        s.FileName = src.File;
        s.EmployerID = 5;
        s.DataConfig.FieldNameRow = 1;
        s.DataConfig.FirstDataRow = 2;
        // The yearly amount is divided by the row's own Pays column, so the two conversions set
        // here give the pay amount and turn a fraction such as 0.07 into 7 percent.
        s.DataConversion.IncomeConvertMethod = icmPayPerYear;
        s.DataConversion.ConvertContribPercent = true;
        // The type of the list is deduced from the entry that names std::pair; at least one entry
        // has to keep it, or the loop does not compile.
        for (auto [column, field] : {std::pair{"First", "FirstName"}, {"Last", "LastName"}, {"SSN", "SSN"},
                                     {"Annual", "Income"}, {"Pays", "Pay Per Year"}, {"Birth", "DOB"}, {"Zip", "Zip"},
                                     {"Pct", "QualifiedPlan_1_Percent"}})
            s.FieldConfigs.Add(QString::fromLatin1(column), QString::fromLatin1(field));
        s.FillImportedFields();
        TImportRowModel model;
        QString error;
        ASSERT_TRUE(LoadImportData(s, model, 26, {}, error)) << error.toStdString();
        ASSERT_EQ(model.RowCount(), 1000);
        TImportWriterServices services{Defaults, 3, FEmployers.get()};
        TImportWriter writer(*FDB, s, model, services);
        ASSERT_TRUE(writer.LoadDataSetToDatabase(iatAlwaysAdd, ireUnassigned, false));
        ASSERT_EQ(writer.ImportLog().Count(), 1000);
        // The SSNs all have nine digits and rise with i, so ordering by them brings back the order
        // of the file, and stored[i] belongs to row i.
        const QStringList stored = Rows(
            "select ci.FirstName, ci.LastName, ci.SSN, ci.Zip, pi.PaycheckValue, pi.PayPerYear, pi.DOB, pi.DCEEElective, "
            "py.Income, py.OverridePayPerYear from ClientInfo ci join PersonInfo pi on pi.Client_Id=ci.Client_Id "
            "join PaycheckInfo py on py.Person_Id=pi.Person_Id order by ci.SSN");
        ASSERT_EQ(stored.size(), 1000);
        for (int i = 0; i < 1000; ++i)
        {
            const int pays = i % 2 ? 26 : 12;
            // Rounded to cents in the same way as the stored amount: 26000 / 12 = 2166.666...
            // becomes 2166.67.
            const double income = std::round((26000.0 + i * 26) / pays * 100) / 100;
            const QDate dob(1950 + i % 40, 1 + i % 12, 1 + i % 28);
            // The worksheet holds the zip as a number and the import pads it to five digits, 1005
            // to 01005. The text file's 1005 is taken as written.
            const QString zip = src.Type == teXLS ? QString::number(1000 + i).rightJustified(5, '0')
                                                  : QString::number(1000 + i);
            // The income stands in two places, from the person and from the paycheck. It is
            // formatted with two decimals before the zeros are cut, so the point protects those of
            // a whole number: 1010.00 becomes 1010, not 101. From the text file, row 1 reads
            // First1|Last, 1|100000001|1001|1001|26|2/2/1951|1|1001|F.
            const QString expected = QStringLiteral("First%1|Last, %1|%2|%3|%4|%5|%6|%7|%4|%8")
                                         .arg(i)
                                         .arg(100000000 + i)
                                         .arg(zip)
                                         .arg(QString::number(income, 'f', 2).remove(QRegularExpression("\\.?0+$")))
                                         .arg(pays)
                                         .arg(dob.toString("M/d/yyyy"))
                                         .arg(QString::number(i % 10))
                                         .arg(pays == 26 ? "F" : "T");
            // Stops at the first row that differs instead of reporting up to a thousand.
            ASSERT_EQ(stored[i], expected) << i;
        }
    }
}

// Updates a client who already has a paycheck, with a row that also brings a state, a local tax
// and automatic increases. It uses a writer of its own because Run offers no way to set the state
// lookup.
TEST_F(ImportWriterTest, IncreasesLocalTaxesAndAStateOfTheRowOnAnUpdatedPaycheck)
{
    Exec("insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id) values (6, 'Other', 24, 94)");
    const int id = InsertClient("Kim", "Park");
    const int person = InsertPerson(id, csClient, "PaycheckValue", "1000");
    // The old paycheck belongs to employer 6 while the import runs for employer 5. The update has
    // to move this record over, as the expected Employer_Id of 5 shows.
    Exec(QStringLiteral("insert into PaycheckInfo (Paycheck_Id, Person_Id, Employer_Id, Income) values "
                        "(gen_id(GEN_PAYCHECK_ID, 1), %1, 6, 1000)").arg(person));
    TEmployer employer;
    TEmployerLocalTax* tax = employer.LocalTaxes().Add();
    tax->SetTaxName("Town");
    tax->SetTaxMethod(ltmPercentOfGross);
    tax->SetPromptUser(true);
    // Creates the column Town [Local Tax] from the employer's tax. It has to come before AddRow,
    // which fails on a field the model does not have.
    Model.UpdateLocalTaxFields(employer);
    Fields({"FirstName", "LastName", "Income", "State", "AutoInc", "QualifiedPlan_1_Percent", "Town [Local Tax]"});
    S.DataConversion.AllowCustomStates = true;
    S.AutoIncConfig.Active = true;
    S.AutoIncConfig.Act = smaiaBoth;
    S.AutoIncConfig.Percent = 1;
    // These three settings work together: the account without a contribution gets no increase, and
    // the other one then gets double, 1 percent becoming 2. The limit of 10 is stored with it.
    S.AutoIncConfig.OnlyIncActWithContribs = true;
    S.AutoIncConfig.DoubleIncWhenOnlyOneAct = true;
    S.AutoIncConfig.MaxActContrib = 10;
    AddRow({{"FirstName", "Kim"}, {"LastName", "Park"}, {"Income", 3000.0}, {"State", "OH"}, {"AutoInc", true},
            {"QualifiedPlan_1_Percent", 4.0}, {"Town [Local Tax]", 1.5}});
    TImportWriterServices services{Defaults, 3, FEmployers.get()};
    // Stands in for the lookup of state tables: OH gives 77, which must turn up as Alt_State_ID,
    // and other states give 0.
    services.StateTableOf = [](const QString& aState) { return aState == "OH" ? 77 : 0; };
    TImportWriter writer(*FDB, S, Model, services);
    ASSERT_TRUE(writer.LoadDataSetToDatabase(iatUpdateAdd, ireFirstLastName, false));
    const TImportClientNotes& n = writer.ImportLog()[0];
    EXPECT_EQ(n.PersonRecordAction, iraUpdated);
    EXPECT_EQ(n.PaycheckRecordAction, iraUpdated);
    EXPECT_EQ(Rows(QStringLiteral("select Employer_Id, Income, StateMethod_ID, Alt_State_ID, TSAPercent from "
                                  "PaycheckInfo where Person_Id=%1").arg(person)),
              QStringList{"5|3000|1|77|4"});
    // The local tax has no column of its own; it is kept in the INI text of the Data column, under
    // the tax's name without the suffix used for the import field.
    const QString data = Value(QStringLiteral("select Data from PaycheckInfo where Person_Id=%1").arg(person)).toString();
    EXPECT_TRUE(data.contains("[LocalTax]")) << data.toStdString();
    EXPECT_TRUE(data.contains("Town=1.5")) << data.toStdString();
    // Only the pre-tax account has a contribution: it alone increases, twice the percent.
    EXPECT_EQ(Person("DCEEElective, DCEEContribIncMethod_ID, DCEEContribIncPercent, DCEEContribIncTerm, "
                     "DCEEContribIncMaxPercent, DCEERothContribIncMethod_ID, DCEERothContribIncPercent",
                     id),
              QStringLiteral("4|1|2|99|10|0|0"));
}

// Reads a stored .xls file through the same loader as the other formats. It fills the fixture's
// own S and Model, so Run can write the rows afterwards.
TEST_F(ImportWriterTest, AnOldWorkbookOfOurOwnMakingImportsAndReadsBack)
{
    S.FileType = teXLS;
    S.FileName = SourcePath(QStringLiteral("clients/tests/data/clients.xls"));
    S.DataConfig.FieldNameRow = 1;
    S.DataConfig.FirstDataRow = 2;
    // Asks for five digits, so a zip with a leading zero has to be stored as 02134.
    S.DataConfig.ZipFormat = izcf5Digits;
    for (auto [column, field] : {std::pair{"Last", "LastName"}, {"First", "FirstName"}, {"SSN", "SSN"}, {"Zip", "Zip"},
                                 {"DOB", "DOB"}})
        S.FieldConfigs.Add(QString::fromLatin1(column), QString::fromLatin1(field));
    S.FillImportedFields();
    QString error;
    ASSERT_TRUE(LoadImportData(S, Model, 26, {}, error)) << error.toStdString();
    // Checked before writing, so that a reader that loses or invents rows is told apart from a
    // fault in the writer.
    ASSERT_EQ(Model.RowCount(), 3);
    ASSERT_TRUE(Run());
    EXPECT_EQ(Log().Count(), 3);
    const QStringList stored = Rows("select ci.LastName, ci.FirstName, ci.SSN, ci.Zip, pi.DOB from ClientInfo ci "
                                    "join PersonInfo pi on pi.Client_Id=ci.Client_Id and pi.Person_Type_Id=0 "
                                    "order by ci.SSN");
    // The last row has an apostrophe, a semicolon and an accented letter in its names; all must
    // come back as they are in the workbook. SSNs keep their hyphens, and their order gives the
    // order of the rows.
    EXPECT_EQ(stored, (QStringList{"Abbott|Ann|123-45-6789|02134|4/15/1961", "Baker|Bill|234-56-7890|30301|11/2/1958",
                                   QStringLiteral("O'Neil; DROP TABLE|C\u00e9|345-67-8901|94110|1/31/1970")}));
}
