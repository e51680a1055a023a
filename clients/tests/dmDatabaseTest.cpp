// The "Database" calculator's data module and its small classes, on a copy
// of the baseline database.
#include "DialogsTestSupport.h"

#include "clients/DatabaseGridLogic.h"
#include "clients/dmDatabase.h"
#include "core/DateRoutines.h"
#include "core/StreamUtils.h"
#include "core/TextSortKey.h"
#include "core/types/Clock.h"
#include "database/DBUpdateBase.h"
#include "database/DBUpdates.h"
#include "platform/report/ReportGenerator.h"
#include "platform/report/ReportObjects.h"
#include "platform/report/ReportPipeline.h"
#include "platform/report/ReportTemplate.h"
#include "tests/support/SourceTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <map>

using namespace Qt::Literals::StringLiterals;

// ---------------------------------------------------------------- small classes

TEST(DatabaseRetireInfo, DerivedValuesFollowTheSettings)
{
    TFixedClock clock(EncodeDate(2026, 3, 15));
    struct Case
    {
        const char* Name;
        TDateTime DOB;
        int Age;
        int Month;
        TDateTime RetireDate;
        double RetireAge;
        double YearsToRetirement;
    };
    const Case cases[] = {
        // The last day of the month in birth year + age.
        {"month after birth month", EncodeDate(1970, 5, 14), 65, 6, EncodeDate(2035, 6, 30),
         Years360Between(EncodeDate(2035, 6, 30), EncodeDate(1970, 5, 14)),
         Years360Between(EncodeDate(2035, 6, 30), EncodeDate(2026, 3, 15))},
        // A month before the birth month falls a year later.
        {"month before birth month", EncodeDate(1970, 5, 14), 65, 2, EncodeDate(2036, 2, 29),
         Years360Between(EncodeDate(2036, 2, 29), EncodeDate(1970, 5, 14)),
         Years360Between(EncodeDate(2036, 2, 29), EncodeDate(2026, 3, 15))},
        // No date of birth reads as 30 December 1899 (a December birthday):
        // retired long ago.
        {"no date of birth", 0, 65, 6, EncodeDate(1965, 6, 30), Years360Between(EncodeDate(1965, 6, 30), 0), 0},
        // A month never entered gives no date instead of an error.
        {"no retirement month", EncodeDate(1970, 5, 14), 65, 0, 0, 0, 0},
        {"retired already", EncodeDate(1950, 1, 2), 62, 1, EncodeDate(2012, 1, 31),
         Years360Between(EncodeDate(2012, 1, 31), EncodeDate(1950, 1, 2)), 0},
    };
    for (const Case& c : cases)
    {
        TClientDOBAndRetireInfo info;
        info.SetValues(1, 0, c.Age, c.Month, c.DOB);
        EXPECT_EQ(info.RetireDate(), c.RetireDate) << c.Name;
        EXPECT_DOUBLE_EQ(info.RetireAge(), c.RetireAge) << c.Name;
        EXPECT_DOUBLE_EQ(info.YearsToRetirement(), c.YearsToRetirement) << c.Name;
    }
}

TEST(DatabaseRetireInfo, ChangedValuesAreWorkedOutAgainAndTheListFindsByClientAndPerson)
{
    TClientDOBAndRetireInfoList list;
    list.Add(9, 1, EncodeDate(1960, 1, 1), 60, 12);
    list.Add(3, 0, EncodeDate(1970, 5, 14), 65, 6);
    list.Add(9, 0, EncodeDate(1962, 7, 1), 67, 7);
    list.Sort();
    ASSERT_NE(list.ByID(9, 0), nullptr);
    EXPECT_EQ(list.ByID(9, 0)->DOB(), EncodeDate(1962, 7, 1));
    EXPECT_EQ(list.ByID(9, 1)->RetireAgeInt(), 60);
    EXPECT_EQ(list.ByID(3, 1), nullptr);
    EXPECT_EQ(list.ByID(4, 0), nullptr);

    TClientDOBAndRetireInfo* info = list.ByID(3, 0);
    EXPECT_EQ(info->RetireDate(), EncodeDate(2035, 6, 30));
    info->SetRetireAgeInt(66);
    EXPECT_EQ(info->RetireDate(), EncodeDate(2036, 6, 30));
    info->SetRetireMonth(8);
    EXPECT_EQ(info->RetireDate(), EncodeDate(2036, 8, 31));
}

TEST(DatabaseBirthdays, ListsOverMonthAndYearEnds)
{
    const std::vector<TDateID> birthDates{
        {1, EncodeDate(1961, 1, 20)}, {2, EncodeDate(1955, 12, 31)}, {3, EncodeDate(1970, 2, 29 - 1)},
        {4, EncodeDate(1964, 2, 29)}, {5, EncodeDate(1950, 1, 20)},  {6, EncodeDate(1980, 3, 1)},
    };
    struct Case
    {
        const char* Name;
        TDateTime Today;
        std::vector<int> ThisMonth;
        std::vector<int> NextMonth;
    };
    const Case cases[] = {
        // In December, next month is January; the older client of a shared
        // birthday comes first.
        {"December", EncodeDate(2026, 12, 5), {2}, {5, 1}},
        {"January", EncodeDate(2027, 1, 31), {5, 1}, {3, 4}},
        // 29 February is a February birthday in every year.
        {"February of a common year", EncodeDate(2027, 2, 1), {3, 4}, {6}},
        {"November", EncodeDate(2026, 11, 30), {}, {2}},
    };
    auto ids = [](const TDateIDList& aList) {
        std::vector<int> result;
        for (const TDateID& d : aList)
            result.push_back(d.ID);
        return result;
    };
    for (const Case& c : cases)
    {
        const TBirthdayLists lists = MakeBirthdayLists(birthDates, c.Today);
        EXPECT_EQ(ids(lists.All), (std::vector<int>{5, 1, 3, 4, 6, 2})) << c.Name;
        EXPECT_EQ(ids(lists.ThisMonth), c.ThisMonth) << c.Name;
        EXPECT_EQ(ids(lists.NextMonth), c.NextMonth) << c.Name;
    }
}

TEST(DatabaseWordSelection, TextsAndTheIdsTheyName)
{
    struct Case
    {
        const char* Text;
        QList<int> IDs;
    };
    const Case cases[] = {
        {"<3><7>", {3, 7}}, {"<2>x<5>", {2, 5}}, {"<a>", {}},     {"<>", {}},
        {"<99>", {99}},     {"<4", {}},          {"x>1<2>", {2}}, {"<-3><1.5><8>", {-3, 8}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WordSelectionIDs(QString::fromLatin1(c.Text)), c.IDs) << c.Text;
    EXPECT_EQ(WordSelectionText({3, 7}).toString(), u"<3><7>"_s);
    // No word chosen is stored as null, never as an empty text.
    EXPECT_TRUE(WordSelectionText({}).isNull());
}

TEST(DatabaseArchiveList, ReportByIDAndLoading)
{
    TClientReportArchives archives;
    archives.push_back({});
    archives.back().ArchiveID = 4;
    archives.push_back({});
    archives.back().ArchiveID = 9;
    ASSERT_NE(archives.ReportByID(9), nullptr);
    EXPECT_EQ(archives.ReportByID(9)->ArchiveID, 9);
    EXPECT_EQ(archives.ReportByID(5), nullptr);
    TClientReportArchive& a = *archives.ReportByID(4);
    a.LoadReport(QByteArray());
    EXPECT_FALSE(a.ArchiveLoaded());
    a.LoadReport("%PDF-1.4");
    EXPECT_TRUE(a.ArchiveLoaded());
    EXPECT_EQ(a.ArchivedReport(), QByteArray("%PDF-1.4"));
}

// ---------------------------------------------------------------- data module

namespace {

class dmDatabaseTest : public DialogsTest
{
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        ConnectOrFail();
        FModule = std::make_unique<TdmDatabase>(*FDB);
    }
    void TearDown() override
    {
        FModule.reset();
        DialogsTest::TearDown();
    }

    // A client with a client person row of that birth date and retirement.
    int ClientBorn(const QString& aFirst, const QString& aLast, const QString& aDOB, int aAge = 65, int aMonth = 6)
    {
        const int id = InsertClient(aFirst, aLast);
        InsertPerson(id, csClient, u"DOB,RetireAge,RetireMonth"_s, u"'%1',%2,%3"_s.arg(aDOB).arg(aAge).arg(aMonth));
        return id;
    }
    const TDatabaseClientRow& Row(int aClientID)
    {
        const int index = FModule->IndexOfClient(aClientID);
        EXPECT_GE(index, 0);
        return FModule->Clients().at(static_cast<std::size_t>(std::max(index, 0)));
    }
    void AddArchive(int aID, int aClientID, const QByteArray& aData, const QString& aCompressed, int aType = 1)
    {
        auto tx = FDB->CreateTransaction(false);
        auto st = FDB->CreateDSQL(tx.get(), u"insert into ReportArchive (ReportArchive_Id, Client_Id, Print_DateTime, "
                                            u"Calculator, Print_Archive, Compressed, ArchiveType_ID) values "
                                            u"(:id, :c, '2026-01-02 10:00', 'RMD', :a, :z, :t)"_s);
        st->ParamByName(u"id"_s).SetInt(aID);
        st->ParamByName(u"c"_s).SetInt(aClientID);
        if (aData.isNull())
            st->ParamByName(u"a"_s).SetNull();
        else
            st->ParamByName(u"a"_s).SetBlob(aData);
        st->ParamByName(u"z"_s).SetString(aCompressed);
        st->ParamByName(u"t"_s).SetInt(aType);
        st->Execute();
        tx->Commit();
    }

    std::unique_ptr<TdmDatabase> FModule;
};

}   // namespace

TEST_F(dmDatabaseTest, TheGridReadsOnlyTheColumnsOfTheFieldsShown)
{
    struct Case
    {
        QStringList Fields;
        QStringList Columns;
    };
    const Case cases[] = {
        {{u"LastName"_s}, {u"Client_Id"_s, u"LastName"_s}},
        {{u"FullName"_s, u"RetireDate"_s}, {u"Client_Id"_s, u"FirstName"_s, u"LastName"_s}},
        {{u"FullAddress"_s, u"City"_s}, {u"Client_Id"_s, u"Address"_s, u"City"_s, u"State"_s, u"Zip"_s}},
        {{u"StatusType_Lkp"_s, u"NoSuchField"_s}, {u"Client_Id"_s, u"StatusType_Id"_s}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TdmDatabase::ColumnsForFields(c.Fields), c.Columns) << c.Fields.join(u',').toStdString();

    const int id = InsertClient(u"Ann"_s, u"Lee"_s);
    Exec(u"update ClientInfo set City = 'Tulsa', SSN = '123-45-6789' where Client_Id = %1"_s.arg(id));
    FModule->LoadClients({u"FullName"_s});
    EXPECT_EQ(Row(id).FullName(), u"Ann Lee"_s);
    // Columns the grid does not show are not read.
    EXPECT_TRUE(Row(id).City.isEmpty());
    EXPECT_TRUE(Row(id).SSN.isEmpty());
}

// Thousands of clients (the rows are read in blocks, then joined): every
// client once, in client id order (the order the grid keeps for clients of
// the same value, whatever order the database stores them in), each with
// its own names, a NULL name as an empty text; and a load again gives the
// same rows.
TEST_F(dmDatabaseTest, ManyClientsLoadInClientIdOrderEachWithItsOwnValues)
{
    Exec(u"execute block as declare i integer = 1; begin while (i <= 8195) do begin "
         u"insert into ClientInfo (Client_Id, FirstName, LastName, Address, Encrypted) values "
         u"(100000 - :i * 7, 'First' || :i, iif(mod(:i, 3) = 0, null, 'Last' || mod(:i, 11)), 'No. ' || :i, 'F'); "
         u"i = i + 1; end end"_s);
    QList<int> ids;
    QStringList names;
    FDB->ForEachRow(u"select Client_Id, FirstName, LastName, Address from ClientInfo"_s, {}, [&](const TDBRow& aRow) {
        ids << aRow.Int(0);
        names << aRow.Trimmed(1) + u'|' + aRow.Trimmed(2) + u'|' + aRow.Trimmed(3);
    });
    ASSERT_EQ(ids.size(), 8195);
    // Stored in falling id order.
    ASSERT_GT(ids.first(), ids.last());
    {
        std::vector<std::pair<int, QString>> byID;
        for (qsizetype i = 0; i < ids.size(); ++i)
            byID.emplace_back(ids[i], names[i]);
        std::sort(byID.begin(), byID.end());
        for (std::size_t i = 0; i < byID.size(); ++i)
        {
            ids[static_cast<qsizetype>(i)] = byID[i].first;
            names[static_cast<qsizetype>(i)] = byID[i].second;
        }
    }
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass);
        FModule->LoadClients({u"LastName"_s, u"FirstName"_s, u"Address"_s});
        const std::vector<TDatabaseClientRow>& rows = FModule->Clients();
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(ids.size()));
        int mismatches = 0;
        for (std::size_t i = 0; i < rows.size(); ++i)
        {
            const TDatabaseClientRow& row = rows[i];
            const QString text = row.FirstName + u'|' + row.LastName + u'|' + row.Address;
            if (row.Client_Id != ids[static_cast<qsizetype>(i)] || text != names[static_cast<qsizetype>(i)])
                ++mismatches;
        }
        EXPECT_EQ(mismatches, 0);
        EXPECT_EQ(FModule->IndexOfClient(ids.last()), ids.size() - 1);
    }
}

TEST_F(dmDatabaseTest, RetirementColumnsComeFromTheCache)
{
    TFixedClock clock(EncodeDate(2026, 3, 15));
    const int both = ClientBorn(u"Ann"_s, u"Lee"_s, u"1970-05-14"_s);
    InsertPerson(both, csSpouse, u"DOB,RetireAge,RetireMonth"_s, u"'1968-01-10',62,1"_s);
    const int none = InsertClient(u"Bo"_s, u"Ray"_s);
    const int noDOB = InsertClient(u"Cy"_s, u"Day"_s);
    InsertPerson(noDOB, csClient, u"RetireAge,RetireMonth"_s, u"65,6"_s);
    FModule->SetDisplayOptions({true, false});
    FModule->LoadClients({u"LastName"_s, u"RetireDate"_s, u"RetireAge"_s, u"YearsToRetirement"_s, u"SpouseRetireDate"_s,
                          u"SpouseRetireAge"_s});

    EXPECT_EQ(Row(both).RetireDate, EncodeDate(2035, 6, 30));
    EXPECT_EQ(
        Row(both).RetireAge,
        YearsMonthsDescription(true, false, true, Years360Between(EncodeDate(2035, 6, 30), EncodeDate(1970, 5, 14))));
    EXPECT_EQ(Row(both).SpouseRetireDate, EncodeDate(2030, 1, 31));
    EXPECT_FALSE(Row(both).SpouseRetireAge.isEmpty());
    // No person rows: empty columns.
    EXPECT_EQ(Row(none).RetireDate, 0);
    EXPECT_TRUE(Row(none).RetireAge.isEmpty());
    EXPECT_TRUE(Row(none).SpouseRetireAge.isEmpty());
    // No date of birth: retirement in the past, no years to go.
    EXPECT_LT(Row(noDOB).RetireDate, EncodeDate(2026, 3, 15));
    EXPECT_EQ(Row(noDOB).YearsToRetirement, YearsMonthsDescription(true, false, true, 0));
    // No retirement month: no date, age or years rather than 1899 and 0.
    const int noMonth = ClientBorn(u"Di"_s, u"May"_s, u"1970-05-14"_s, 65, 0);
    FModule->LoadClients({u"LastName"_s, u"RetireDate"_s, u"RetireAge"_s});
    EXPECT_EQ(Row(noMonth).RetireDate, 0);
    EXPECT_TRUE(Row(noMonth).RetireAge.isEmpty());
    EXPECT_TRUE(Row(noMonth).YearsToRetirement.isEmpty());
    EXPECT_EQ(Row(noMonth).DOB, EncodeDate(1970, 5, 14));
}

// A grid without a retirement column reads no person's row; the focused
// client's values are read for it alone, and stay the same values the
// grid's own columns show once it shows them.
TEST_F(dmDatabaseTest, RetirementValuesAreReadForTheFocusedClientUnlessTheGridShowsThem)
{
    TFixedClock clock(EncodeDate(2026, 3, 15));
    const int ann = ClientBorn(u"Ann"_s, u"Lee"_s, u"1970-05-14"_s);
    InsertPerson(ann, csSpouse, u"DOB,RetireAge,RetireMonth"_s, u"'1968-01-10',62,1"_s);
    const int bo = ClientBorn(u"Bo"_s, u"Ray"_s, u"1966-03-02"_s, 67, 3);
    FModule->SetDisplayOptions({true, false});
    const QStringList retirement{u"LastName"_s,        u"RetireDate"_s,       u"RetireAge"_s,
                                 u"YearsToRetirement"_s, u"SpouseRetireDate"_s, u"SpouseRetireAge"_s,
                                 u"SpouseYearsToRetire"_s};
    FModule->LoadClients(retirement);
    const TDatabaseClientRow shown = Row(ann);
    ASSERT_NE(shown.RetireDate, 0);
    ASSERT_NE(shown.SpouseRetireDate, 0);

    struct Case
    {
        QStringList Fields;
        bool Needed;
    };
    const Case cases[] = {
        {{u"LastName"_s, u"FirstName"_s}, false},
        {{u"FullName"_s, u"City"_s}, false},
        {{u"LastName"_s, u"SpouseYearsToRetire"_s}, true},
        {{u"BirthdayMonth"_s}, true},
        {{u"retiredate"_s}, true},
        {{}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TdmDatabase::FieldsNeedRetireInfo(c.Fields), c.Needed) << c.Fields.join(u',').toStdString();

    FModule->LoadClients({u"LastName"_s});
    EXPECT_EQ(Row(bo).RetireDate, 0);
    EXPECT_TRUE(Row(bo).RetireAge.isEmpty());
    EXPECT_EQ(Row(bo).DOB, 0);
    ASSERT_TRUE(FModule->SetActiveClient(ann).isEmpty());
    const TDatabaseClientRow& focused = FModule->ActiveClient();
    EXPECT_EQ(focused.DOB, EncodeDate(1970, 5, 14));
    EXPECT_EQ(focused.RetireDate, shown.RetireDate);
    EXPECT_EQ(focused.RetireAge, shown.RetireAge);
    EXPECT_EQ(focused.YearsToRetirement, shown.YearsToRetirement);
    EXPECT_EQ(focused.SpouseRetireDate, shown.SpouseRetireDate);
    EXPECT_EQ(focused.SpouseRetireAge, shown.SpouseRetireAge);
    EXPECT_EQ(focused.SpouseYearsToRetire, shown.SpouseYearsToRetire);

    // An edited retirement age moves the focused client's date at once,
    // after the grid was read again too.
    FModule->ReloadClients({u"LastName"_s, u"City"_s});
    FModule->Person(csClient)->RetireAge = 66;
    FModule->MarkPersonChanged(csClient);
    FModule->UpdateClientDateInfo(ann, csClient);
    EXPECT_EQ(FModule->ActiveClient().RetireDate, EncodeDate(2036, 6, 30));
    EXPECT_EQ(Row(ann).RetireDate, EncodeDate(2036, 6, 30));
    EXPECT_TRUE(FModule->Save().isEmpty());

    // A retirement column shown later reads every client's values.
    FModule->ReloadClients(retirement);
    EXPECT_EQ(Row(ann).RetireDate, EncodeDate(2036, 6, 30));
    EXPECT_EQ(Row(bo).RetireDate, EncodeDate(2033, 3, 31));
    EXPECT_FALSE(Row(bo).YearsToRetirement.isEmpty());
}

TEST_F(dmDatabaseTest, SavingWritesTheFocusedClientLiterally)
{
    const int id = ClientBorn(u"Ann"_s, u"Lee"_s, u"1970-05-14"_s);
    FModule->LoadClients({u"LastName"_s});
    ASSERT_TRUE(FModule->SetActiveClient(id).isEmpty());
    // Quotes and SQL in a value are stored as typed.
    FModule->ActiveClient().City = u"O'Hare'; drop table ClientInfo; --"_s;
    FModule->ActiveClient().Key_Words = u"<2><5>"_s;
    FModule->ActiveClient().Contact_Type.clear();
    FModule->MarkClientChanged();
    FModule->Person(csClient)->RetireAge = 67;
    FModule->Person(csClient)->Email = u"a%b_c@example.com"_s;
    FModule->MarkPersonChanged(csClient);
    EXPECT_TRUE(FModule->DataChanged());
    EXPECT_TRUE(FModule->Save().isEmpty());
    EXPECT_FALSE(FModule->DataChanged());

    EXPECT_EQ(Rows(u"select City, Key_Words, Contact_Type from ClientInfo where Client_Id = %1"_s.arg(id)),
              QStringList{u"O'Hare'; drop table ClientInfo; --|<2><5>|<null>"_s});
    EXPECT_EQ(Rows(u"select RetireAge, Email from PersonInfo where Client_Id = %1"_s.arg(id)),
              QStringList{u"67|a%b_c@example.com"_s});
    // The grid row follows the saved row.
    EXPECT_EQ(Row(id).City, u"O'Hare'; drop table ClientInfo; --"_s);
}

TEST_F(dmDatabaseTest, ABlankNameDiscardsTheRowsEditAndKeepsTheRest)
{
    const int id = ClientBorn(u"Ann"_s, u"Lee"_s, u"1970-05-14"_s);
    struct Case
    {
        QString First;
        QString Last;
        QString Message;
    };
    const Case cases[] = {
        {u"Ann"_s, u"  "_s, u"Last Name must have a Value"_s},
        {QString(), u"Lee"_s, u"First Name must have a Value"_s},
    };
    for (const Case& c : cases)
    {
        FModule->LoadClients({u"LastName"_s});
        FModule->SetActiveClient(id);
        FModule->ActiveClient().FirstName = c.First;
        FModule->ActiveClient().LastName = c.Last;
        FModule->ActiveClient().City = u"Tulsa"_s;
        FModule->MarkClientChanged();
        FModule->Person(csClient)->Email = u"ann@example.com"_s;
        FModule->MarkPersonChanged(csClient);
        EXPECT_EQ(FModule->Save(), c.Message);
        EXPECT_EQ(FModule->ActiveClient().LastName, u"Lee"_s);
        EXPECT_EQ(FModule->ActiveClient().City, QString());
        EXPECT_EQ(Rows(u"select FirstName, LastName, City from ClientInfo where Client_Id = %1"_s.arg(id)),
                  QStringList{u"Ann|Lee|<null>"_s});
        // The person's edit is still written.
        EXPECT_EQ(Value(u"select Email from PersonInfo where Client_Id = %1"_s.arg(id)).toString(),
                  u"ann@example.com"_s);
        Exec(u"update PersonInfo set Email = null where Client_Id = %1"_s.arg(id));
    }
}

// The shipped client list (report 2100) printed from the module's pipelines:
// a client deleted after the list was shown leaves no ", " line.
TEST_F(dmDatabaseTest, TheClientListReportLeavesADeletedClientOut)
{
    const int ann = ClientBorn(u"Ann"_s, u"Lee"_s, u"1970-05-14"_s);
    const int bo = ClientBorn(u"Bo"_s, u"Hart"_s, u"1966-03-02"_s);
    FModule->LoadClients({u"LastName"_s});
    Exec(u"delete from PersonInfo where Client_Id = %1"_s.arg(bo));
    Exec(u"delete from ClientInfo where Client_Id = %1"_s.arg(bo));
    FModule->SetClientIDArray({bo, ann});

    QFile file(SourcePath(u"data/reports/templates/2100.json"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    TppReport report;
    LoadReportTemplate(file.readAll(), report, u"2100"_s);
    TppReportGenerator generator(report, u"2100"_s);
    generator.SetPipelines(FModule->Pipelines());
    generator.LayOut();
    QStringList lines;
    for (const TppLayoutPage& page : generator.Pages())
        for (const TppDrawItem& item : page.Items)
            for (const QString& line : item.Lines)
                lines << line.trimmed();
    EXPECT_TRUE(lines.contains(u"Lee, Ann"_s)) << lines.join(u'|').toStdString();
    EXPECT_FALSE(lines.contains(u","_s)) << lines.join(u'|').toStdString();
    EXPECT_FALSE(lines.join(u'|').contains(u"Hart"_s));
}

// A name with a part missing shows the other part alone.
TEST(dmDatabaseRows, LastThenFirstLeavesNoLoneComma)
{
    struct Case
    {
        const char *Last, *First, *Shown;
    };
    for (const Case& c : {Case{"Lee", "Ann", "Lee, Ann"}, Case{" Lee ", "", "Lee"}, Case{"", "Ann", "Ann"},
                          Case{"", "", ""}})
    {
        TDatabaseClientRow row;
        row.LastName = QString::fromLatin1(c.Last);
        row.FirstName = QString::fromLatin1(c.First);
        EXPECT_EQ(row.LastThenFirst(), QString::fromLatin1(c.Shown)) << c.Last << "|" << c.First;
    }
}

// plDBPerson prints the person the window shows: the spouse on the Spouse
// page, else (and without a spouse) the client.
TEST_F(dmDatabaseTest, ThePersonPipelinePrintsThePersonOnShow)
{
    const int id = ClientBorn(u"Ann"_s, u"Lee"_s, u"1970-05-14"_s);
    FModule->LoadClients();
    ASSERT_TRUE(FModule->SetActiveClient(id).isEmpty());
    TppDataPipeline* person = nullptr;
    for (TppDataPipeline* p : FModule->Pipelines())
        if (p->UserName() == u"plDBPerson"_s)
            person = p;
    ASSERT_NE(person, nullptr);
    auto printedType = [&] {
        FModule->SetClientIDArray({id});
        EXPECT_EQ(person->RecordCount(), 1);
        person->First();
        return person->GetFieldValue(u"Person_Type_Id"_s).toInt();
    };
    FModule->SetPersonShowing(csSpouse);
    EXPECT_EQ(printedType(), 0);   // no spouse yet: the client
    FModule->SetHasSpouse(true, {});
    EXPECT_EQ(printedType(), 1);
    FModule->SetPersonShowing(csClient);
    EXPECT_EQ(printedType(), 0);
}

TEST_F(dmDatabaseTest, HasSpouseAddsTheClientRowFirstAndDeletesOnlyWhenConfirmed)
{
    const int id = InsertClient(u"Ann"_s, u"Lee"_s);
    FModule->LoadClients();
    FModule->SetActiveClient(id);
    EXPECT_EQ(FModule->Person(csClient), nullptr);
    FModule->SetHasSpouse(true, {});
    EXPECT_TRUE(FModule->HasSpouse());
    EXPECT_EQ(Rows(u"select Person_Type_Id from PersonInfo where Client_Id = %1 order by Person_Id"_s.arg(id)),
              (QStringList{u"0"_s, u"1"_s}));

    FModule->SetHasSpouse(false, [] { return false; });
    EXPECT_TRUE(FModule->HasSpouse());
    EXPECT_EQ(Count(u"select count(*) from PersonInfo where Client_Id = %1"_s.arg(id)), 2);
    FModule->SetHasSpouse(false, [] { return true; });
    EXPECT_FALSE(FModule->HasSpouse());
    EXPECT_EQ(Rows(u"select Person_Type_Id from PersonInfo where Client_Id = %1"_s.arg(id)), QStringList{u"0"_s});
}

TEST_F(dmDatabaseTest, SavingKeepsEachPersonsSpouseDateOfBirth)
{
    const int id = ClientBorn(u"Ann"_s, u"Lee"_s, u"1970-05-14"_s);
    InsertPerson(id, csSpouse, u"DOB"_s, u"'1968-01-10'"_s);
    FModule->LoadClients();
    FModule->SetActiveClient(id);
    FModule->Person(csSpouse)->DOB = EncodeDate(1969, 2, 3);
    FModule->MarkPersonChanged(csSpouse);
    FModule->Save();
    EXPECT_EQ(Rows(u"select Person_Type_Id, DOB, SpouseDOB from PersonInfo where Client_Id = %1 order by 1"_s.arg(id)),
              (QStringList{u"0|5/14/1970|2/3/1969"_s, u"1|2/3/1969|5/14/1970"_s}));
}

TEST_F(dmDatabaseTest, NotesAreAddedUpdatedAndDeleted)
{
    const int id = InsertClient(u"Ann"_s, u"Lee"_s);
    FModule->LoadClients();
    FModule->SetActiveClient(id);
    const int added = FModule->AppendNote();
    FModule->Notes()[static_cast<std::size_t>(added)].Note = u"Called 'about' 100% of it"_s;
    FModule->Notes()[static_cast<std::size_t>(added)].NoteType = u"<1>"_s;
    FModule->Save();
    const int noteID = FModule->Notes().front().ClientNote_Id;
    EXPECT_GT(noteID, 0);
    EXPECT_EQ(Rows(u"select Client_Id, Note, NoteType from ClientNotes where ClientNote_Id = %1"_s.arg(noteID)),
              QStringList{u"%1|Called 'about' 100% of it|<1>"_s.arg(id)});

    FModule->Notes().front().NoteType.clear();
    FModule->Notes().front().Changed = true;
    FModule->Save();
    EXPECT_TRUE(Value(u"select NoteType from ClientNotes where ClientNote_Id = %1"_s.arg(noteID)).isNull());

    FModule->DeleteNote(0);
    EXPECT_TRUE(FModule->Notes().empty());
    EXPECT_EQ(Count(u"select count(*) from ClientNotes where Client_Id = %1"_s.arg(id)), 0);
}

TEST_F(dmDatabaseTest, GroupAndEmployerFilters)
{
    const int a = InsertClient(u"Ann"_s, u"Lee"_s);
    const int b = InsertClient(u"Bo"_s, u"Ray"_s);
    const int c = InsertClient(u"Cy"_s, u"Day"_s);
    const int personB = InsertPerson(b, csClient);
    const int personC = InsertPerson(c, csSpouse);
    Exec(u"insert into EmployerInfo (Employer_Id, Employer_Name) values (501, 'Acme')"_s);
    Exec(u"insert into EmployerInfo (Employer_Id, Employer_Name) values (502, 'Idle')"_s);
    Exec(u"insert into PaycheckInfo (Paycheck_Id, Person_Id, Employer_Id) values (601, %1, 501)"_s.arg(personB));
    Exec(u"insert into PaycheckInfo (Paycheck_Id, Person_Id, Employer_Id) values (602, %1, 501)"_s.arg(personC));
    Exec(u"insert into GroupInfo (Group_Id, Group_Name) values (701, 'Group one')"_s);
    for (int id : {c, a, b})
        Exec(u"insert into ClientGroupList (Group_Id, Client_Id) values (701, %1)"_s.arg(id));

    EXPECT_EQ(FModule->GetEmployerList(true), (TDatabaseIdItems{{u"Acme"_s, 501}}));
    EXPECT_EQ(FModule->GetEmployerList(false).size(), 2);
    EXPECT_EQ(FModule->GetGrouplist(), (TDatabaseIdItems{{u"Group one"_s, 701}}));
    EXPECT_EQ(FModule->GetGroupIDs(701), (QList<int>{c, a, b}));
    EXPECT_EQ(FModule->GetClientIdsInEmployerIds({501}), (QList<int>{b, c}));
    // A group client who is not an employer client is left out; the
    // groups' order is kept.
    EXPECT_EQ(FModule->GetClientIdsInGroupIdsEmployerIds({701}, {501}), (QList<int>{c, b}));
    EXPECT_TRUE(FModule->GetClientIdsInGroupIdsEmployerIds({701}, {502}).isEmpty());
    EXPECT_TRUE(FModule->GetClientIdsInGroupIds({}).isEmpty());
}

TEST_F(dmDatabaseTest, CreateNewGroupStoresTheGroupAndItsMembersOrNothing)
{
    TFixedClock clock(EncodeDate(2026, 4, 1) + 0.5);
    const int a = InsertClient(u"Ann"_s, u"Lee"_s);
    const int b = InsertClient(u"Bo"_s, u"Ray"_s);
    const int group = FModule->CreateNewGroup(u"Smith's \"A\" list"_s, {b, a});
    EXPECT_EQ(Rows(u"select Group_Name, Group_Date from GroupInfo where Group_Id = %1"_s.arg(group)),
              QStringList{u"Smith's \"A\" list|4/1/2026"_s});
    EXPECT_EQ(Count(u"select count(*) from ClientGroupList where Group_Id = %1"_s.arg(group)), 2);

    // A failing member leaves no group behind.
    const int before = Count(u"select count(*) from GroupInfo"_s);
    FailInsertWhen(u"ClientGroupList"_s, u"Client_Id"_s, QString::number(b));
    EXPECT_THROW(FModule->CreateNewGroup(u"Second group"_s, {a, b}), Exception);
    EXPECT_EQ(Count(u"select count(*) from GroupInfo"_s), before);
}

TEST_F(dmDatabaseTest, ArchivesAreListedLoadedAndErased)
{
    const int id = InsertClient(u"Ann"_s, u"Lee"_s);
    const QByteArray pdf("%PDF-1.4 plain bytes");
    AddArchive(801, id, pdf, u"F"_s);
    AddArchive(802, id, CompressBytes(pdf), u"T"_s);
    AddArchive(803, id, QByteArray(), u"F"_s, 0);
    FModule->LoadClients();
    FModule->SetActiveClient(id);

    auto ids = [](const TClientReportArchives& aList) {
        QList<int> result;
        for (const TClientReportArchive& a : aList)
            result << a.ArchiveID;
        return result;
    };
    EXPECT_EQ(ids(FModule->GetClientArchiveReportList(false)), (QList<int>{801, 802}));
    EXPECT_EQ(ids(FModule->GetClientArchiveReportList(true)), (QList<int>{801, 802, 803}));
    // Stored with Compressed other than "T": byte for byte.
    EXPECT_EQ(FModule->LoadArchiveReport(801), pdf);
    EXPECT_EQ(FModule->LoadArchiveReport(802), pdf);
    EXPECT_TRUE(FModule->LoadArchiveReport(999).isEmpty());

    FModule->ClearArchive(801);
    EXPECT_EQ(Rows(u"select ArchiveErased, Print_Archive from ReportArchive where ReportArchive_Id = 801"_s),
              QStringList{u"T|<null>"_s});
    EXPECT_EQ(ids(FModule->GetClientArchiveReportList(false)), (QList<int>{802}));
}

TEST_F(dmDatabaseTest, PrintingListsTheClientsInOrderAndTheirBirthdays)
{
    TFixedClock clock(EncodeDate(2026, 12, 10));
    const int jan = ClientBorn(u"Jan"_s, u"Ames"_s, u"1961-01-20"_s);
    const int dec = ClientBorn(u"Dee"_s, u"Cole"_s, u"1955-12-31"_s);
    const int none = InsertClient(u"No"_s, u"Birthday"_s);
    const int leap = ClientBorn(u"Lee"_s, u"Pratt"_s, u"1964-02-29"_s);
    const int gone = 987654;
    FModule->LoadClients({u"LastName"_s});
    FModule->SetClientIDArray({dec, none, gone, jan, leap});

    auto clientIDs = [](const std::vector<TDatabaseClientRow>& aRows) {
        QList<int> result;
        for (const TDatabaseClientRow& r : aRows)
            result << r.Client_Id;
        return result;
    };
    // An id no longer in the database (a client deleted since the list was
    // shown) is left out: no row of a blank name and a lone comma.
    EXPECT_EQ(clientIDs(FModule->PrintRows()), (QList<int>{dec, none, jan, leap}));
    for (const TDatabaseClientRow& row : FModule->PrintRows())
        EXPECT_NE(row.LastThenFirst(), u", "_s) << row.Client_Id;
    EXPECT_EQ(clientIDs(FModule->BirthdayRows()), (QList<int>{jan, leap, dec}));
    EXPECT_EQ(clientIDs(FModule->ThisMonthBirthdayRows()), (QList<int>{dec}));
    EXPECT_EQ(clientIDs(FModule->NextMonthBirthdayRows()), (QList<int>{jan}));

    TppDataPipeline* birthdays = nullptr;
    for (TppDataPipeline* p : FModule->Pipelines())
        if (p->UserName() == u"plDBBirthdayList"_s)
            birthdays = p;
    ASSERT_NE(birthdays, nullptr);
    ASSERT_EQ(birthdays->RecordCount(), 3);
    birthdays->First();
    birthdays->Next();
    EXPECT_EQ(birthdays->GetFieldValue(u"BirthdayMonth"_s).toString(), u"February"_s);
    EXPECT_EQ(birthdays->GetFieldValue(u"LastThenFirst"_s).toString(), u"Pratt, Lee"_s);
    EXPECT_EQ(birthdays->GetFieldValue(u"DOB"_s).toDate(), QDate(1964, 2, 29));
}

// ---------------------------------------------------------------- the first screen

namespace {

class dmDatabaseFirstScreenTest : public dmDatabaseTest
{
protected:
    // Clients of these last names (null: NULL), in scrambled id order, each
    // name for two clients.
    void AddClients(const QList<QVariant>& aLastNames)
    {
        int n = 0;
        for (int pass = 0; pass < 2; ++pass)
            for (const QVariant& last : aLastNames)
            {
                ++n;
                AddClient(5000 + (n * 37) % 211, last, u"First%1"_s.arg(n));
            }
    }
    void AddClient(int aID, const QVariant& aLast, const QString& aFirst)
    {
        auto tx = FDB->CreateTransaction(false);
        auto st = FDB->CreateDSQL(tx.get(), u"insert into ClientInfo (Client_Id, FirstName, LastName, Address, "
                                            u"Encrypted) values (:id, :f, :l, :a, 'F')"_s);
        st->ParamByName(u"id"_s).SetInt(aID);
        st->ParamByName(u"f"_s).SetString(aFirst);
        if (aLast.isNull())
            st->ParamByName(u"l"_s).SetNull();
        else
            st->ParamByName(u"l"_s).SetString(aLast.toString());
        st->ParamByName(u"a"_s).SetString(u"%1 Main Street"_s.arg(aID));
        st->Execute();
        tx->Commit();
    }
    // The ids of the rows in the order of the grid sorted by last name.
    static QList<int> GridOrder(const std::vector<TDatabaseClientRow>& aRows)
    {
        TClientGridModel model(aRows);
        model.SetFieldNames(Fields());
        TClientGridFilter filter;
        filter.setSourceModel(&model);
        filter.sort(1, Qt::AscendingOrder);
        return filter.ShownClientIDs();
    }
    static QStringList Fields() { return {u"LastName"_s, u"FirstName"_s, u"Address"_s}; }
    static QString Text(const TDatabaseClientRow& aRow)
    {
        return u"%1|%2|%3|%4"_s.arg(aRow.Client_Id).arg(aRow.LastName, aRow.FirstName, aRow.Address);
    }
    static QStringList Texts(const std::vector<TDatabaseClientRow>& aRows)
    {
        QStringList texts;
        for (const TDatabaseClientRow& row : aRows)
            texts << Text(row);
        return texts;
    }
    // The whole read of a new module.
    std::vector<TDatabaseClientRow> WholeRead()
    {
        TdmDatabase module(*FDB);
        module.LoadClients(Fields());
        return module.Clients();
    }
    // Every first screen of 1 to aMost rows is the start of the whole
    // read's grid, with the whole read's rows; the rest read then gives the
    // whole read.
    // aBeforeEach runs before each first screen (the whole reads store the
    // keys they find missing).
    void ExpectFirstScreensAreTheWholeReadsStart(int aMost, const std::function<void()>& aBeforeEach = {})
    {
        const std::vector<TDatabaseClientRow> whole = WholeRead();
        const QList<int> order = GridOrder(whole);
        std::map<int, QString> wholeTexts;
        for (const TDatabaseClientRow& row : whole)
            wholeTexts[row.Client_Id] = Text(row);
        for (int rows = 1; rows <= aMost; ++rows)
        {
            SCOPED_TRACE(rows);
            if (aBeforeEach)
                aBeforeEach();
            TdmDatabase module(*FDB);
            ASSERT_TRUE(module.LoadFirstClients(Fields(), rows));
            EXPECT_TRUE(module.ClientsLoading());
            const QList<int> first = GridOrder(module.Clients());
            ASSERT_GE(first.size(), rows);
            EXPECT_EQ(first, order.mid(0, first.size()));
            for (const TDatabaseClientRow& row : module.Clients())
                EXPECT_EQ(Text(row), wholeTexts[row.Client_Id]);
            module.FinishLoadingClients();
            EXPECT_FALSE(module.ClientsLoading());
            EXPECT_EQ(Texts(module.Clients()), Texts(whole));
        }
    }
};

// Names that the grid sorts case-blind, with accents, blanks, empty and
// NULL names, a letter the database cannot store as such (outside the
// basic plane) and folds such as ß: the first screens, read through the
// stored keys, are the start of the grid the whole read gives.
const QList<QVariant>& HardNames()
{
    static const QList<QVariant> names{u"smith"_s, u"Smith"_s, u"SMITH"_s, u"Smithers"_s, u""_s, QVariant(),
                                       u" Lee"_s, u"Lee "_s, u"Lee"_s, u"lee"_s, u"\u00C9mile"_s, u"emile"_s,
                                       u"\u00CBa"_s, u"\u00DF"_s, u"ss"_s, u"SS"_s, u"\u00FF"_s, u"\u00FF\u0001"_s,
                                       u"\u00B5"_s, u"Zorn"_s, u"\U0001F600"_s, u"\u0160ulc"_s, u"\u0161ulc"_s};
    return names;
}

}   // namespace

TEST_F(dmDatabaseFirstScreenTest, FirstScreensOfHardNamesAreTheStartOfTheWholeRead)
{
    AddClients(HardNames());
    // The first read writes the keys the clients were stored without.
    {
        TdmDatabase module(*FDB);
        EXPECT_FALSE(module.LoadFirstClients(Fields(), 3));
        module.LoadClients(Fields());
        EXPECT_EQ(module.RefreshNameSortKeys(), 0);
    }
    EXPECT_EQ(Value(u"select count(*) from ClientInfo where LastName_SortKey is null"_s).toInt(), 0);
    ExpectFirstScreensAreTheWholeReadsStart(2 * static_cast<int>(HardNames().size()));
}

// The upgrade that brings the key column writes the key of every client
// stored before: the key the grid makes of the name as the grid reads it,
// so that the window's first open after the upgrade writes none.
TEST_F(dmDatabaseFirstScreenTest, TheUpgradeStoresTheGridsKeyOfEveryClient)
{
    AddClients(HardNames());
    const int clients = 2 * static_cast<int>(HardNames().size());
    ASSERT_EQ(Value(u"select count(*) from ClientInfo where LastName_SortKey is null"_s).toInt(), clients);
    {
        TBasePELXDBUpgradeClasses steps;
        TRegisteredDBUpdates::GetDBUpdates(steps);
        const int i = steps.IndexByUpdateNumber(1234);
        ASSERT_GE(i, 0);
        const std::unique_ptr<TBasePELXDBUpgrade> step = steps[i].Create(*FDB, false);
        ASSERT_TRUE(step->RequiresUpdate());
        step->UpdateDB({});
        EXPECT_FALSE(step->RequiresUpdate());
    }
    // Each client's key and the transaction that wrote its row.
    auto stored = [this] {
        std::map<int, std::pair<QByteArray, qint64>> keys;
        FDB->ForEachRow(u"select Client_Id, LastName_SortKey, RDB$RECORD_VERSION from ClientInfo"_s, {},
                        [&](const TDBRow& aRow) {
                            keys[aRow.Int(0)] = {aRow.IsNull(1) ? QByteArray() : aRow.Field(1).AsBlob(),
                                                 aRow.Field(2).AsInt64()};
                        });
        return keys;
    };
    const auto upgraded = stored();
    ASSERT_EQ(static_cast<int>(upgraded.size()), clients);

    TdmDatabase module(*FDB);
    ASSERT_TRUE(module.LoadFirstClients(Fields(), 3));
    module.FinishLoadingClients();
    ASSERT_EQ(static_cast<int>(module.Clients().size()), clients);
    const TFieldDef& lastName = TDatabaseClientRow::Fields().Field(u"LastName"_s);
    for (const TDatabaseClientRow& row : module.Clients())
    {
        SCOPED_TRACE(Text(row).toStdString());
        const QByteArray key = ClientNameSortKey(GridCellText(lastName, row));
        ASSERT_FALSE(key.isEmpty());
        EXPECT_EQ(upgraded.at(row.Client_Id).first.toHex(), key.toHex());
    }
    EXPECT_EQ(module.RefreshNameSortKeys(), 0);
    // No row was written again by the first open.
    EXPECT_EQ(stored(), upgraded);
    ExpectFirstScreensAreTheWholeReadsStart(clients);
}

// Keys gone (a name changed by another program, a client added by one) or
// made by another fold: those clients are read with every first screen and
// placed by their names; a load writes their keys again.
TEST_F(dmDatabaseFirstScreenTest, MissingAndStaleKeysAreReadWithTheFirstScreen)
{
    AddClients(HardNames());
    FModule->LoadClients(Fields());
    const QList<int> order = GridOrder(FModule->Clients());
    // The name of the last client of the grid now sorts first, and that of
    // the first last; neither key stays.
    Exec(u"update ClientInfo set LastName = 'Aaron' where Client_Id = %1"_s.arg(order.last()));
    Exec(u"update ClientInfo set LastName = 'zz' where Client_Id = %1"_s.arg(order.first()));
    // A trailing blank is a change of the name too.
    Exec(u"update ClientInfo set LastName = 'Lee  ' where LastName = 'Lee ' and octet_length(LastName) = 4"_s);
    // Another fold's key for the client of an accented name.
    Exec(u"update ClientInfo set LastName_SortKey = x'01FF0000EA' where LastName = 'emile'"_s);
    AddClient(9001, u"Abbott"_s, u"New"_s);
    AddClient(9002, QVariant(), u"Nameless"_s);
    EXPECT_EQ(Value(u"select count(*) from ClientInfo where LastName_SortKey is null"_s).toInt(), 6);
    // Another column's change keeps the key.
    Exec(u"update ClientInfo set City = 'Tulsa' where LastName = 'Zorn'"_s);
    EXPECT_EQ(Value(u"select count(*) from ClientInfo where LastName = 'Zorn' and LastName_SortKey is null"_s).toInt(),
              0);

    QStringList missing;
    FDB->ForEachRow(u"select Client_Id from ClientInfo where LastName_SortKey is null"_s, {},
                    [&](const TDBRow& aRow) { missing << QString::number(aRow.Int(0)); });
    ASSERT_EQ(missing.size(), 6);
    ExpectFirstScreensAreTheWholeReadsStart(12, [&] {
        Exec(u"update ClientInfo set LastName_SortKey = null where Client_Id in (%1)"_s.arg(missing.join(u',')));
        Exec(u"update ClientInfo set LastName_SortKey = x'01FF0000EA' where LastName = 'emile'"_s);
    });
    // The whole reads wrote the keys again.
    EXPECT_EQ(Value(u"select count(*) from ClientInfo where LastName_SortKey is null or "
                    u"LastName_SortKey starting with x'01FF'"_s)
                  .toInt(),
              0);
}

// A key that is not its name's on the first screen: the index's order
// cannot be trusted, and the caller reads every client.
TEST_F(dmDatabaseFirstScreenTest, AKeyThatIsNotItsNamesRefusesTheFirstScreen)
{
    AddClients(HardNames());
    FModule->LoadClients(Fields());
    const QList<int> order = GridOrder(FModule->Clients());
    ASSERT_TRUE(TdmDatabase(*FDB).LoadFirstClients(Fields(), 6));
    // The last client of the grid gets the key of the first (an empty name,
    // four clients): by that key it is on the first screen of six.
    Exec(u"update ClientInfo set LastName_SortKey = (select LastName_SortKey from ClientInfo where Client_Id = %1) "
         u"where Client_Id = %2"_s.arg(order.first())
             .arg(order.last()));
    TdmDatabase module(*FDB);
    EXPECT_FALSE(module.LoadFirstClients(Fields(), 6));
    EXPECT_FALSE(module.ClientsLoading());
    EXPECT_TRUE(module.Clients().empty());
}
