// A Batch Paycheck run on a client database: who is selected, in which
// order, which file each report goes to and under which name, the
// generation log, and the files read back with pdftotext.
#include "batch/BPReportFiles.h"
#include "batch/BPdmPrinting.h"
#include "batch/BatchProcDM.h"
#include "batch/SetupBP.h"
#include "calculators/tests/CatalogueReportTestSupport.h"
#include "core/DateRoutines.h"
#include "core/types/Clock.h"
#include "engine/needs/NeedsRegistration.h"
#include "paycheck/dmEmployer.h"
#include "plans/FundTypes.h"
#include "reports/LanguagesDatabase.h"
#include "reports/ArchiveData.h"
#include "scripting/tests/EmbeddedTaxTablesTestSupport.h"
#include "tests/support/PdfText.h"
#include "tests/support/ScriptedUi.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <tuple>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// SetUp empties EmployerInfo and inserts these two ids, so a test may name them directly. The test
// of the window's lists adds 502 to 504 beside them; a new employer must not reuse any of these.
constexpr int RunHarbor = 500;
constexpr int RunSummit = 501;
// State of every employer inserted here. The test of the missing default state table also sets it
// as the run's default state, to show that the run starts once the id can be found.
constexpr int RunState = 78;
// A paycheck without an employer file.
constexpr int NoEmployer = -2;

// A report output that records what the run asks of it.
class TRecordingOutput : public IBPReportOutput
{
public:
    // What was in force at the moment of one PrintReport call: the file name and the start and end
    // flags come from the setters called before it, only the title comes with the call itself.
    struct TReport
    {
        QString File;
        bool Start, End;
        QString Title;
    };
    bool PrintingToFile() const override { return true; }
    QString PrintDirectory() const override { return u"/out/"_s; }
    // Gives back the last name set, so the name the run derives for one file is still there when
    // it asks again. A test that wants to begin from the first name needs a new output object.
    QString ReportFileName() const override { return FName; }
    void SetReportFileName(const QString& aValue) override { FName = aValue; }
    void SetStartPrintJob(bool aValue) override { FStart = aValue; }
    void SetEndPrintJob(bool aValue) override { FEnd = aValue; }
    void SetClientID(int) override {}
    // Writes nothing and leaves the run's log alone, so every line in the generation log of a test
    // with this output comes from the run itself. Returning true reports each print as successful.
    bool PrintReport(const QString& aTitle, TdmBPPrinting&, const QString&, QStringList&) override
    {
        Reports.push_back({FName, FStart, FEnd, aTitle});
        return true;
    }
    std::vector<TReport> Reports;

private:
    QString FName = u"/out/Batch.pdf"_s;
    bool FStart = false, FEnd = false;
};

// Fixture with two employers, a run and its printing settings on the database of the base class.
// Tests add participants, set the selection and the file method on FRun, then call PreparePrint
// with an output and look at what the output and the log hold.
class BatchRun : public CatalogueReportTest
{
protected:
    void SetUp() override
    {
        // The base class comes first, because the steps below already use its support folder and
        // its database.
        CatalogueReportTest::SetUp();
        // A fatal assertion inside a helper only leaves that helper. The macro makes SetUp return
        // as well, so the run is not built without its tax tables.
        ASSERT_NO_FATAL_FAILURE(RegisterEmbeddedTaxTableLibraries());
        RegisterPlanFundTypes();
        // The run's participant calculator projects with the engine's need models.
        RegisterNeedModelClasses();
        // The reports of calculated participants read texts of the languages
        // database beside the catalogue.
        BuildLanguagesDatabase(QFileInfo(ShippedReportsFolder()).absolutePath() + u"/languages"_s,
                               FSupport.filePath(u"KTWLanguages.FDB"_s));
        // The employer list is compared as a whole in a later test, so rows that are in the
        // database already have to go.
        Exec(u"delete from EmployerInfo"_s);
        // Both get a raise percent of 3 and a raise check of 14. Neither value is zero, which
        // keeps these two out of the list of employers with problems that GetERsWithProblems
        // returns.
        for (auto [id, name] : {std::pair{RunHarbor, "Harbor Schools"}, std::pair{RunSummit, "Summit County"}})
            Exec(u"insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id, WithholdingTable_Id, "
                 "RaisePercent, RaiseCheckNu) values (%1, '%2', 26, %3, 1, 3, 14)"_s.arg(id)
                     .arg(QString::fromLatin1(name))
                     .arg(RunState));
        FEmployers = std::make_unique<TdmEmployer>(*FDB);
        // The run is given the employers by reference and the address of FPrinting. Both have to
        // exist before it and outlive it, and a test can change FPrinting later and have the run
        // follow the new settings.
        FRun = std::make_unique<TdmBatchPaycheck>(*FDB, *FEmployers, &FPrinting);
        // The expected retirement dates are worked out from this day. With the real date the
        // participants near retirement would drift from one outcome into another as time passes.
        FRun->SetToday(EncodeDate(2026, 3, 16));
        FRun->BatchPayReportLayout().RetireAge().SkipRetiredClients = true;
    }
    void TearDown() override
    {
        // The run goes first because it was built on the employers, and both go before the base
        // class tears down the database they were built on.
        FRun.reset();
        FEmployers.reset();
        CatalogueReportTest::TearDown();
    }

    // A client born in 1980 with a paycheck of aEmployer (none for 0); the
    // client's id.
    int AddParticipant(const QString& aFirst, const QString& aLast, int aEmployer, int aSpouseEmployer = -1)
    {
        const int client = InsertClient();
        Exec(
            u"update ClientInfo set FirstName='%1', LastName='%2' where Client_Id=%3"_s.arg(aFirst, aLast).arg(client));
        // Person type 0 is the client and 1 the spouse; Names relies on the same numbers for its
        // plus sign.
        AddPerson(client, 0, aEmployer);
        // The spouse argument has three meanings: -1, the default, adds no spouse, 0 adds a spouse
        // without a paycheck, and an employer id adds one with a paycheck. NoEmployer is below
        // zero, so it adds no spouse here.
        if (aSpouseEmployer >= 0)
            AddPerson(client, 1, aSpouseEmployer);
        return client;
    }
    // Everyone starts out born in May 1980 and retiring at 65, thus in 2045. That is far from the
    // run's day in 2026, so the retirement rules leave a participant alone unless a test changes
    // these columns.
    void AddPerson(int aClient, int aType, int aEmployer)
    {
        const int person = InsertPerson(aClient, aType);
        Exec(u"update PersonInfo set DOB='1980-05-10', DOE='2015-08-01', RetireAge=65, RetireMonth=5, "
             "PaycheckValue=3000, DCBalance=42000 where Person_Id=%1"_s.arg(person));
        // The person row stays, only the paycheck is left out. This gives a client or spouse who
        // exists but has nothing to print.
        if (aEmployer == 0)
            return;
        // The paycheck row is still written, with a null employer. Such a participant is selected
        // and counted, then refused during the run with a log line.
        const QString employer = aEmployer == NoEmployer ? u"null"_s : QString::number(aEmployer);
        const int id = FDB->GeneratorValue(u"GEN_PAYCHECK_ID"_s, 1);
        Exec(u"insert into PaycheckInfo (Paycheck_Id, Person_Id, Employer_Id, Income, FedStatus, FedAllow, StStatus, "
             "StateAllow, TSAContribConfig, TSA, StateMethod_Id, FICAMethod_Id, SP_Method_Id) values (%1, %2, %3, "
             "2500, 'S', 2, 'S', 1, 2, 150, 0, 0, 0)"_s.arg(id)
                 .arg(person)
                 .arg(employer));
    }
    // These participants of Harbor, by name, each report in its own file.
    void RunHarborEachToAFile(const std::vector<std::pair<QString, QString>>& aNames)
    {
        for (const auto& [first, last] : aNames)
            AddParticipant(first, last, RunHarbor);
        FRun->SetListType(biltEmployer);
        FRun->SetID({RunHarbor});
        // Sorting by name fixes the order of the log lines, so a test can expect the first line to
        // belong to the first name in the alphabet.
        FRun->SetSortOrder(bpsoLastFirstName);
        FRun->SetClientsPerFileMethod(bprocOnePerFile);
    }
    // A spouse is listed under the client's own name with a plus sign, as in "Bob Smith+", because
    // the name is taken from the client and not from the person.
    QStringList Names(const std::vector<TClientPersonPay>& aList)
    {
        QStringList names;
        for (const TClientPersonPay& p : aList)
            names << p.Client.Firstname + u' ' + p.Client.Lastname + (p.Person.PersonTypeId ? u"+"_s : QString());
        return names;
    }

    // The same day that SetUp hands to SetToday; change both together.
    TFixedClock FClock{EncodeDate(2026, 3, 16)};
    TBPPrintingConfig FPrinting{nullptr};
    std::unique_ptr<TdmEmployer> FEmployers;
    std::unique_ptr<TdmBatchPaycheck> FRun;
};

// Runs one small set of people through several selections. Each selection is made twice, once
// through the run's setters for the list and once through a parameter record for the count, and
// both must agree.
TEST_F(BatchRun, TheSelectionFollowsTheListTypeSpousesAndExclusions)
{
    AddParticipant(u"Bob"_s, u"Smith"_s, RunHarbor, RunSummit);
    // The lower case name shows that sorting ignores case: by character code "smith" would come
    // after "Smith" and put anne last. Her spouse has no paycheck and is never listed, yet still
    // makes her a client with a spouse, so the last case drops her.
    AddParticipant(u"anne"_s, u"smith"_s, RunSummit, 0);
    const int carl = AddParticipant(u"Carl"_s, u"Adams"_s, RunHarbor);
    Exec(u"insert into GroupInfo (Group_Id, Group_Name) values (71, 'One')"_s);
    Exec(u"insert into GroupInfo (Group_Id, Group_Name) values (72, 'Two')"_s);
    // Carl belongs to both groups, so a plain join over the chosen groups would return him twice.
    // The case with groups 71 and 72 expects him once.
    Exec(u"insert into ClientGroupList (Client_Id, Group_Id) values (%1, 71)"_s.arg(carl));
    Exec(u"insert into ClientGroupList (Client_Id, Group_Id) values (%1, 72)"_s.arg(carl));
    struct Case
    {
        const char* Name;
        TBatchImportListType List;
        std::vector<int> IDs;
        bool Spouse, ExcludeWithSpouse;
        TBPSortOrder Sort;
        QStringList Want;
    };
    const std::vector<Case> cases = {
        {"everyone by name, spouses",
         biltAll,
         {},
         true,
         false,
         bpsoLastFirstName,
         {u"Carl Adams"_s, u"anne smith"_s, u"Bob Smith"_s, u"Bob Smith+"_s}},
        {"an employer: the spouse at the other is not printed",
         biltEmployer,
         {RunHarbor},
         true,
         false,
         bpsoLastFirstName,
         {u"Carl Adams"_s, u"Bob Smith"_s}},
        {"the other employer: only the spouse",
         biltEmployer,
         {RunSummit},
         true,
         false,
         bpsoLastFirstName,
         {u"anne smith"_s, u"Bob Smith+"_s}},
        {"a client in two chosen groups once", biltClientGroup, {71, 72}, true, false, bpsoNone, {u"Carl Adams"_s}},
        {"clients with a spouse dropped whole", biltAll, {}, false, true, bpsoLastFirstName, {u"Carl Adams"_s}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Every setting is set anew in each case, because the run is shared by all of them and
        // would otherwise keep the values of the case before.
        FRun->SetListType(c.List);
        FRun->SetID(c.IDs);
        FRun->SetShowSpouse(c.Spouse);
        FRun->SetExcludeClientsWithSpouse(c.ExcludeWithSpouse);
        FRun->SetSortOrder(c.Sort);
        QStringList names = Names(FRun->SelectParticipants());
        // A client and the spouse compare equal; their order is not fixed.
        for (int i = 0; i + 1 < names.size(); ++i)
            if (names[i].endsWith(u'+') && names[i + 1] == names[i].chopped(1))
                names.swapItemsAt(i, i + 1);
        EXPECT_EQ(names, c.Want);
        // The count takes its selection from this record and not from the setters above. It has no
        // sort order, as order does not change a count.
        TBatchParameters params;
        params.BatchListType = c.List;
        params.IDs = c.IDs;
        params.IncludeSpouse = c.Spouse;
        params.ExcludeClientWithSpouse = c.ExcludeWithSpouse;
        EXPECT_EQ(FRun->GetPaycheckCount(params), c.Want.size());
    }
}

TEST_F(BatchRun, ReportsGoToFilesByTheirNumberAndSkippedParticipantsStillCount)
{
    // The names P0 to P6 follow the order of insertion, and the run is sorted by id, so
    // participant n is named P(n-1).
    for (int i = 0; i < 7; ++i)
        AddParticipant(u"P%1"_s.arg(i), u"Test"_s, i == 4 ? NoEmployer : RunHarbor);
    FRun->SetListType(biltAll);
    FRun->SetSortOrder(bpsoID);
    struct Case
    {
        const char* Name;
        TBPReportOutputConfig Method;
        int PerFile;
        QStringList Files;
        QString Starts, Ends;   // one letter a printed report: s/e or -
    };
    // Participant 5 (P4) has no employer file: it is skipped but counts.
    for (const Case& c : {Case{"three a file",
                               bprocManyPerFile,
                               3,
                               {u"/out/Batch.pdf"_s, u"/out/Batch.pdf"_s, u"/out/Batch.pdf"_s, u"/out/Batch_2"_s,
                                u"/out/Batch_2"_s, u"/out/Batch_3"_s},
                               u"s--s-s"_s,
                               u"--e-ee"_s},
                          Case{"one a file",
                               bprocManyPerFile,
                               1,
                               {u"/out/Batch.pdf"_s, u"/out/Batch_2"_s, u"/out/Batch_3"_s, u"/out/Batch_4"_s,
                                u"/out/Batch_6"_s, u"/out/Batch_7"_s},
                               u"ssssss"_s,
                               u"eeeeee"_s}})
    {
        // With three a file, participants 1 to 3 fill the first file, 4 to 6 the second and 7 the
        // third. Number 5 prints nothing, so the second file has two reports, starting at P3 and
        // ending at P5, and the third starts and ends with P6. With one a file the same gap shows
        // as a missing Batch_5.
        SCOPED_TRACE(c.Name);
        FRun->SetClientsPerFileMethod(c.Method);
        FRun->SetReportsPerFile(c.PerFile);
        // A new output for each case, since the name and flags left by the previous run would
        // otherwise be the starting point of this one.
        TRecordingOutput output;
        FRun->PreparePrint(output);
        QStringList files;
        QString starts, ends;
        for (const auto& r : output.Reports)
        {
            files << r.File;
            starts += r.Start ? u's' : u'-';
            ends += r.End ? u'e' : u'-';
        }
        EXPECT_EQ(files, c.Files);
        EXPECT_EQ(starts, c.Starts);
        EXPECT_EQ(ends, c.Ends);
        // The skipped participant is part of the record count: seven selected, six printed.
        EXPECT_EQ(FRun->RecordCount(), 7);
        // The second case also expects a single line, so the log must be emptied at the start of
        // each run. The check is fatal because the lines below read the first entry.
        ASSERT_EQ(FRun->GenerationLog().size(), 1) << FRun->GenerationLog().join(u'\n').toStdString();
        EXPECT_TRUE(FRun->GenerationLog().first().startsWith(u"P4 Test [ID: "_s));
        EXPECT_TRUE(FRun->GenerationLog().first().contains(u"Employer File"_s));
        EXPECT_EQ(output.Reports.front().Title, u"QOR Contribution Analysis report for P0 Test"_s);
    }
}

TEST_F(BatchRun, APreviewPrintsTheFirstAcceptedParticipantAndACancelStopsBeforeTheNext)
{
    // Ann sorts first and has no employer, so the preview has to pass over her and go on to Ben
    // instead of ending with nothing printed.
    AddParticipant(u"Ann"_s, u"Able"_s, NoEmployer);
    AddParticipant(u"Ben"_s, u"Bond"_s, RunHarbor);
    AddParticipant(u"Cy"_s, u"Cole"_s, RunHarbor);
    FRun->SetSortOrder(bpsoLastFirstName);
    struct Case
    {
        const char* Name;
        bool Preview;
        int CancelAt;   // the progress call that cancels; 0 for none
        QStringList Printed;
        QStringList Progress;
    };
    for (const Case& c :
         {Case{"preview", true, 0, {u"Ben Bond"_s}, {u"Ann Able"_s, u"Ben Bond"_s}},
          Case{"cancel at the third", false, 3, {u"Ben Bond"_s}, {u"Ann Able"_s, u"Ben Bond"_s, u"Cy Cole"_s}},
          Case{"no cancel", false, 0, {u"Ben Bond"_s, u"Cy Cole"_s}, {u"Ann Able"_s, u"Ben Bond"_s, u"Cy Cole"_s}}})
    {
        // Ann is announced and refused in each case. The preview ends after Ben, so Cy is not even
        // announced; the cancel at call 3 comes when Cy has been announced but not yet printed.
        SCOPED_TRACE(c.Name);
        FRun->SetPreviewingReports(c.Preview);
        QStringList progress;
        // The callback runs before a participant is accepted, which is why Ann appears in the
        // progress but not among the printed. The number counts from 1, the count is the whole
        // selection.
        FRun->SetOnCalcProgress([&](int aNumber, int aCount, const QString& aName, bool& aCancel) {
            EXPECT_EQ(aCount, 3);
            // Keeps the name in front of the id, whose value depends on the database. Without the
            // marker indexOf gives -1, and left then returns the whole text, so a changed format
            // shows up in the comparison.
            progress << aName.left(aName.indexOf(u" [PELX ID: "_s));
            // Written on every call, with true only at the chosen number. Numbers start at 1, so a
            // CancelAt of 0 matches none of them.
            aCancel = aNumber == c.CancelAt;
        });
        TRecordingOutput output;
        FRun->PreparePrint(output);
        QStringList printed;
        for (const auto& r : output.Reports)
            printed << r.Title.mid(QStringLiteral("QOR Contribution Analysis report for ").size());
        EXPECT_EQ(printed, c.Printed);
        EXPECT_EQ(progress, c.Progress);
        // No client may stay active after the run, whether it ended by preview, by cancel or by
        // reaching the last participant.
        EXPECT_EQ(FRun->ActiveClient(), nullptr);
    }
}

TEST_F(BatchRun, AMissingDefaultStateTableStopsTheRunBeforeAnythingIsPrinted)
{
    AddParticipant(u"Ben"_s, u"Bond"_s, RunHarbor);
    // An id without a state table. The run has to find this out before the first report, so that
    // no half finished set of files is left behind.
    FRun->SetDefaultStateID(987654);
    TRecordingOutput output;
    // Written out instead of using a throw macro because the message is compared too. An exception
    // of another type is not caught here and fails the test.
    try
    {
        FRun->PreparePrint(output);
        ADD_FAILURE() << "the run started";
    }
    catch (const EBPPrintingError& e)
    {
        EXPECT_EQ(QString::fromStdString(e.what()), u"Default State not found: 987654"_s);
    }
    EXPECT_TRUE(output.Reports.empty());
    // The same run object is used again, which shows that the refused start left nothing behind
    // that would block the next one.
    FRun->SetDefaultStateID(RunState);
    FRun->PreparePrint(output);
    EXPECT_EQ(output.Reports.size(), 1u);
}

TEST_F(BatchRun, ClientFileNamesFollowTheConventionAndArePadded)
{
    // The name is built from these fields and the printing settings alone; the client need not be
    // in the database.
    TBPClient client;
    struct Case
    {
        const char* Name;
        QString First, Last;
        int ID;
        TReportFielNameConvention Convention;
        TBPIncludeReportTypeInName Type;
        QString Want;
    };
    // "A_1" has three characters and is filled up with underscores to five, while "Li Al_7" is
    // long enough and stays as it is. An empty last name leaves no space behind the first. Slash,
    // apostrophe and question mark are dropped, not replaced, so "Jo/e O'Neil?" becomes "Joe
    // ONeil".
    for (const Case& c :
         {Case{"last first", u"Al"_s, u"Li"_s, 7, rfncLastFirstID, bpirtinNone, u"Li Al_7"_s},
          Case{"padded", u"A"_s, QString(), 1, rfncFirstLastID, bpirtinNone, u"A_1__"_s},
          Case{"prefix", u"Ann"_s, u"Lee"_s, 12, rfncFirstLastID, bpirtinPrefix, u"Contrib_Ann Lee_12"_s},
          Case{"suffix, refused characters", u"Jo/e"_s, u"O'Neil?"_s, 3, rfncFirstLastID, bpirtinSuffix,
               u"Joe ONeil_3_Contrib"_s}})
    {
        SCOPED_TRACE(c.Name);
        client.FirstName = c.First;
        client.LastName = c.Last;
        client.PELX_ID = c.ID;
        FPrinting.FileNameConvention = c.Convention;
        FPrinting.IncludeReportTypePrefix = c.Type;
        EXPECT_EQ(FRun->GetClientFileName(&client), c.Want);
    }
    // Without a client there is no name or id to use, and a fixed name stands in.
    EXPECT_EQ(FRun->GetClientFileName(nullptr), u"BatchProcessingReport"_s);
}

TEST_F(BatchRun, RetiredParticipantsAreRemovedAndEarlyRetirementIsMovedToTheMinimum)
{
    // Born in January 1950 and retiring at 65, this client retired in 2015. SetUp switched on the
    // skipping of retired clients, so the run removes him and logs it.
    AddParticipant(u"Old"_s, u"Timer"_s, RunHarbor);
    Exec(
        u"update PersonInfo set DOB='1950-01-10', RetireAge=65 where Client_Id=(select max(Client_Id) from ClientInfo)"_s);
    AddParticipant(u"Near"_s, u"Done"_s, RunHarbor);
    // Turns 65 in April 2026, about a month after the run's day. The subquery picks the client
    // added last, so this update has to stand directly after its AddParticipant.
    Exec(u"update PersonInfo set DOB='1961-04-20', RetireAge=65, RetireMonth=4 where Client_Id=(select max(Client_Id) "
         "from ClientInfo)"_s);
    FRun->SetListType(biltEmployer);
    FRun->SetID({RunHarbor});
    // Six months from 16 March 2026 lies in September, and a retirement date is the last day of
    // its month. This gives the 30 September 2026 expected in the log.
    FRun->BatchPayReportLayout().RetireAge().CloseToRetireAction = bgcraPush6Months;
    TRecordingOutput output;
    FRun->PreparePrint(output);
    // Both clients get a log line but only one a report: the first line tells of a removal, the
    // second of a changed date for a client who is still printed.
    ASSERT_EQ(output.Reports.size(), 1u);
    const QStringList& log = FRun->GenerationLog();
    ASSERT_EQ(log.size(), 2) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log[0].startsWith(u"Old Timer [ID: "_s));
    EXPECT_TRUE(log[0].contains(u"Removed because they are already retired (retire date: "_s));
    EXPECT_TRUE(log[1].startsWith(u"Near Done [ID: "_s));
    EXPECT_TRUE(log[1].endsWith(u" to "_s + DateToStr(EncodeDate(2026, 9, 30)))) << log[1].toStdString();
}

TEST_F(BatchRun, TheSocialSecurityRetirementAgeFollowsTheDateOfBirth)
{
    FRun->SetSortOrder(bpsoID);
    // The age now comes from the date of birth and not from the person's row. Skipping and pushing
    // are switched off below, so the date that arrives is the computed one and the log stays
    // empty.
    FRun->BatchPayReportLayout().RetireAge().RetireAgeMethod = bgramSSNormal;
    FRun->BatchPayReportLayout().RetireAge().SkipRetiredClients = false;
    FRun->BatchPayReportLayout().RetireAge().CloseToRetireAction = bgcraLeaveAlone;
    // SSA: born 1959 full retirement age 66 and 10 months, 1960 and later
    // 67, 1957 66 and 6 months; one born on January 1 counts as born the
    // year before. The retirement date is the last day of the month the
    // age is reached in.
    struct Case
    {
        const char* DOB;
        TDateTime Retire;
    };
    // January 1960 plus 66 years and 10 months is November 2026; one day later the age is 67 and
    // the month January 2027. August 1959 plus 66 years and 10 months passes the end of the year
    // and gives June 2026.
    const std::vector<Case> cases = {
        {"1960-01-01", EncodeDate(2026, 11, 30)},   // the age of 1959
        {"1960-01-02", EncodeDate(2027, 1, 31)},
        {"1959-08-15", EncodeDate(2026, 6, 30)},    // August + 10 months
        {"1962-12-31", EncodeDate(2029, 12, 31)},
    };
    QStringList names;
    for (const Case& c : cases)
    {
        names << u"Born %1"_s.arg(QString::fromLatin1(c.DOB));
        AddParticipant(u"Born"_s, QString::fromLatin1(c.DOB), RunHarbor);
        // The stored age of 55 in month 3 is a decoy: if it were used, the dates would lie in 2015
        // to 2017 and differ from every expected one.
        Exec(u"update PersonInfo set DOB='%1', RetireAge=55, RetireMonth=3 where Client_Id=(select max(Client_Id) "
             "from ClientInfo)"_s.arg(QString::fromLatin1(c.DOB)));
    }
    std::vector<TDateTime> retire;
    // Catches the retirement date as it stands when the client's calculations are reported. The
    // run is sorted by id, so the entries line up with the cases. The callback stays in place for
    // the second run below.
    FRun->SetOnClientCalcs([&](TBPClient& aClient, TPaycheck&) { retire.push_back(aClient.RetireDate()); });
    TRecordingOutput output;
    FRun->PreparePrint(output);
    ASSERT_EQ(retire.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(DateToStr(retire[i]), DateToStr(cases[i].Retire)) << cases[i].DOB;
    EXPECT_TRUE(FRun->GenerationLog().isEmpty()) << FRun->GenerationLog().join(u'\n').toStdString();

    // August with 66 and 6 months: month 2 of the year of the 67th
    // birthday, seen from a day before it.
    const int august = AddParticipant(u"Born"_s, u"1957-08-20"_s, RunHarbor);
    Exec(u"update PersonInfo set DOB='1957-08-20' where Client_Id=%1"_s.arg(august));
    FRun->SetListType(biltClient);
    FRun->SetID({august});
    // August 1957 plus 66 years and 6 months is February 2024, already past on the fixture's usual
    // day, so the run's day is moved back. The expected 29th comes from 2024 being a leap year.
    FRun->SetToday(EncodeDate(2023, 1, 10));
    // The callback only appends, so the four dates of the first run have to be removed before
    // counting again.
    retire.clear();
    FRun->PreparePrint(output);
    ASSERT_EQ(retire.size(), 1u);
    EXPECT_EQ(DateToStr(retire[0]), DateToStr(EncodeDate(2024, 2, 29)));
    EXPECT_TRUE(FRun->GenerationLog().isEmpty()) << FRun->GenerationLog().join(u'\n').toStdString();
}

// A full run: 200 participants of two employers printed by
// employer, 30 to a file, sorted by name, read back page by page.
TEST_F(BatchRun, TwoHundredParticipantsOfTwoEmployersArePrintedIntoTheirFilesInOrder)
{
    QStringList harbor, summit;
    for (int i = 0; i < 200; ++i)
    {
        // Names out of id order, so that the sort shows.
        const QString last = u"Zed%1"_s.arg((i * 37) % 200, 3, 10, QChar(u'0'));
        const QString first = u"Pat"_s;
        AddParticipant(first, last, i % 2 ? RunSummit : RunHarbor);
        (i % 2 ? summit : harbor) << first + u' ' + last;
    }
    // A plain text sort gives the run's order here, because all first names are the same and the
    // last names have equal length.
    harbor.sort();
    summit.sort();
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    FRun->SetListType(biltEmployer);
    FRun->SetSortOrder(bpsoLastFirstName);

    // RunHarbor: many a file.
    FRun->SetID({RunHarbor});
    FRun->SetClientsPerFileMethod(bprocManyPerFile);
    FRun->SetReportsPerFile(30);
    // The output takes a path without an extension; the files come out with ".pdf" and, from the
    // second on, a number. The 100 reports make files of 30, 30, 30 and 10.
    TBPPdfReportOutput many(*FCatalogue, {1470}, out.filePath(u"Harbor"_s));
    FRun->PreparePrint(many);
    EXPECT_TRUE(FRun->GenerationLog().isEmpty()) << FRun->GenerationLog().join(u'\n').toStdString();
    EXPECT_EQ(many.WrittenFiles(), (QStringList{out.filePath(u"Harbor.pdf"_s), out.filePath(u"Harbor_2.pdf"_s),
                                                out.filePath(u"Harbor_3.pdf"_s), out.filePath(u"Harbor_4.pdf"_s)}));
    for (int f = 0; f < many.WrittenFiles().size(); ++f)
    {
        SCOPED_TRACE(f);
        const QString text = PdfText(many.WrittenFiles()[f]);
        // For the last file mid returns only the ten names that remain.
        const QStringList expected = harbor.mid(f * 30, 30);
        int at = -1;
        for (const QString& name : expected)
        {
            // Each name must first appear behind the one before it, which proves the order within
            // the file. A missing name gives -1, which is not greater than the starting value of
            // -1 either, so it fails as well.
            const int next = text.indexOf(name);
            ASSERT_GT(next, at) << name.toStdString();
            at = next;
        }
        // Nobody of another file or employer.
        for (const QString& name : harbor.mid(0, f * 30) + harbor.mid(f * 30 + 30) + summit)
            EXPECT_FALSE(text.contains(name + u'\n')) << name.toStdString();
    }

    // RunSummit: one file each, named after the participant.
    FRun->SetID({RunSummit});
    FRun->SetClientsPerFileMethod(bprocOnePerFile);
    TBPPdfReportOutput each(*FCatalogue, {1470}, out.filePath(u"Summit"_s));
    FRun->PreparePrint(each);
    ASSERT_EQ(each.WrittenFiles().size(), 100);
    // Reads files 0, 33, 66 and 99 as samples, since each one needs its own text extraction. The
    // neighbour's name must be absent, and the modulo turns the neighbour of 99 into 0.
    for (int i = 0; i < 100; i += 33)
    {
        const QString file = each.WrittenFiles()[i];
        EXPECT_TRUE(QFileInfo(file).fileName().startsWith(summit[i] + u'_')) << file.toStdString();
        const QString text = PdfText(file);
        EXPECT_TRUE(text.contains(summit[i]));
        EXPECT_FALSE(text.contains(summit[(i + 1) % 100]));
    }
    // Only complete files carry a name.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 104);
}

TEST_F(BatchRun, AFileThatCannotBeWrittenIsLoggedAndTheRunGoesOn)
{
    // All cases below use this one selection. With one report to a file, a failure can touch a
    // single participant and leave the others alone.
    RunHarborEachToAFile({{u"Ann"_s, u"Able"_s}, {u"Ben"_s, u"Bond"_s}, {u"Cy"_s, u"Cole"_s}});
    QTemporaryDir out;
    struct Case
    {
        const char* Name;
        QString Folder;
        // Written files and log lines add up to three in each case: every participant ends up
        // either in a file or in the log.
        int Written;
        int LogLines;
        QString Reason;
    };
    // Ben's file name is taken by a folder: only his report fails.
    ASSERT_TRUE(QDir(out.path()).mkpath(u"taken/Ben Bond_%1.pdf"_s.arg(FClientID + 2)));
    // A file where the folder should be.
    QFile plain(out.filePath(u"plain"_s));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The tests run as root, which ignores permissions: folders that refuse
    // every write stand for a read-only one (a full disk would need a small
    // file system mounted for the test).
    for (const Case& c : {Case{"missing folder", out.filePath(u"nowhere"_s), 0, 3, u"does not exist"_s},
                          Case{"a file, not a folder", out.filePath(u"plain"_s), 0, 3, u"is a file, not a folder"_s},
                          Case{"a folder refusing new files", u"/proc"_s, 0, 3, u"/proc/Ann Able_"_s},
                          Case{"a folder refusing writes", u"/sys"_s, 0, 3, u"/sys/Ann Able_"_s},
                          Case{"one name taken", out.filePath(u"taken"_s), 2, 1, u"Ben Bond [ID: "_s}})
    {
        SCOPED_TRACE(c.Name);
        // The name "Batch" gives only the folder. With one report to a file the participant's name
        // takes its place, hence the expected "/proc/Ann Able_" in the log.
        TBPPdfReportOutput output(*FCatalogue, {1470}, c.Folder + u"/Batch"_s);
        FRun->PreparePrint(output);
        EXPECT_EQ(output.WrittenFiles().size(), c.Written);
        ASSERT_EQ(FRun->GenerationLog().size(), c.LogLines) << FRun->GenerationLog().join(u'\n').toStdString();
        EXPECT_TRUE(FRun->GenerationLog().first().contains(c.Reason)) << FRun->GenerationLog().first().toStdString();
        EXPECT_TRUE(FRun->GenerationLog().first().contains(u"could not be written"_s));
    }
    // No temporary file is left, and nothing was written where it could not be.
    EXPECT_EQ(QDir(out.filePath(u"taken"_s)).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(QDir(u"/proc"_s).entryList({u"*.pdf"_s, u"*Able*"_s}, QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(u"/sys"_s).entryList({u"*.pdf"_s, u"*Able*"_s}, QDir::Files).isEmpty());
    EXPECT_EQ(QFileInfo(out.filePath(u"plain"_s)).size(), 0);
}

TEST_F(BatchRun, TheWindowsListsAndTheEmployersWithoutARaiseComeFromTheDatabase)
{
    // Three more employers beside the two of SetUp. Quarry lacks both raise values but is used by
    // no paycheck, so it must stay out of the problem list and appear only in the full employer
    // list.
    constexpr int Lakeside = 502, Quarry = 503, Ridge = 504;
    // Lakeside and Quarry have no raise percent, Ridge no raise check;
    // Quarry has no paycheck.
    for (auto [id, name, percent, check] : {std::tuple{Lakeside, "Lakeside", 0, 14}, std::tuple{Quarry, "Quarry", 0, 0},
                                            std::tuple{Ridge, "Ridge", 2, 0}})
        Exec(u"insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id, WithholdingTable_Id, "
             "RaisePercent, RaiseCheckNu) values (%1, '%2', 26, %3, 1, %4, %5)"_s.arg(id)
                 .arg(QString::fromLatin1(name))
                 .arg(RunState)
                 .arg(percent)
                 .arg(check));
    const int bob = AddParticipant(u"Bob"_s, u"Smith"_s, RunHarbor, Lakeside);
    const int dana = AddParticipant(u"Dana"_s, u"Cole"_s, Ridge);
    // Only the spouse has a paycheck: not in the single-client picker.
    AddParticipant(u"Fay"_s, u"Gray"_s, 0, RunHarbor);
    // Dana had a gap report this month.
    Exec(u"insert into ReportLogInfo (ReportLog_Id, Client_Id, Report_Timestamp, ReportType) values (%1, %2, "
         "'2026-03-01 10:00:00', 'Gap')"_s.arg(FDB->GeneratorValue(u"GEN_REPORTLOG_ID"_s, 1))
             .arg(dana));
    Exec(u"insert into GroupInfo (Group_Id, Group_Name, Group_Date) values (71, 'Spring', '2026-02-03')"_s);

    struct Case
    {
        const char* Name;
        TBatchImportListType List;
        std::vector<int> IDs;
        bool Spouse;
        int GapMonths;
        std::vector<TBPEmployerItem> Want;
    };
    // Lakeside is reached only through Bob's spouse, so it disappears as soon as spouses are left
    // out. Choosing Harbor as employer leaves only Harbor's paychecks, and Harbor has both raise
    // values, so nothing is reported.
    const std::vector<Case> cases = {
        {"everyone with spouses", biltAll, {}, true, 0, {{Lakeside, u"Lakeside"_s}, {Ridge, u"Ridge"_s}}},
        {"without spouses the spouse's employer is not used", biltAll, {}, false, 0, {{Ridge, u"Ridge"_s}}},
        {"an employer's paychecks only", biltEmployer, {RunHarbor}, true, 0, {}},
        {"one client with the spouse", biltClient, {bob}, true, 0, {{Lakeside, u"Lakeside"_s}}},
        {"recent gap reports do not remove clients here", biltAll, {}, false, 6, {{Ridge, u"Ridge"_s}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TBatchParameters params;
        params.BatchListType = c.List;
        params.IDs = c.IDs;
        params.IncludeSpouse = c.Spouse;
        params.ExcludeClientWithGapReportsMonths = c.GapMonths;
        std::vector<TBPEmployerItem> got = FRun->GetERsWithProblems(params);
        // The order of the result is not part of what is tested, so both sides are compared by id.
        std::sort(got.begin(), got.end(), [](const auto& a, const auto& b) { return a.ID < b.ID; });
        EXPECT_EQ(got, c.Want);
    }
    // The count does remove them.
    TBatchParameters gap;
    gap.ExcludeClientWithGapReportsMonths = 6;
    // Only Bob is left: Dana had her gap report within the six months, Fay has no paycheck of her
    // own, and spouses are not counted unless asked for.
    EXPECT_EQ(FRun->GetPaycheckCount(gap), 1);

    std::vector<TBPEmployerItem> active = FRun->GetActiveEmployers();
    std::sort(active.begin(), active.end(), [](const auto& a, const auto& b) { return a.ID < b.ID; });
    // Active means used by at least one paycheck, a spouse's included. Summit and Quarry have none
    // in this test.
    EXPECT_EQ(active, (std::vector<TBPEmployerItem>{
                          {RunHarbor, u"Harbor Schools"_s}, {Lakeside, u"Lakeside"_s}, {Ridge, u"Ridge"_s}}));
    EXPECT_EQ(FRun->GetEmployerName(Ridge), u"Ridge"_s);
    EXPECT_EQ(FRun->GetEmployerName(999), QString());

    // Loads the employer, group and client lists read below. Unlike the active employers, the
    // employer list holds all five.
    FRun->OpenTables();
    QStringList employers;
    for (const TBPEmployerItem& e : FRun->EmployerList())
        employers << e.Name;
    employers.sort();
    EXPECT_EQ(employers, (QStringList{u"Harbor Schools"_s, u"Lakeside"_s, u"Quarry"_s, u"Ridge"_s, u"Summit County"_s}));
    ASSERT_EQ(FRun->GroupList().size(), 1u);
    EXPECT_EQ(FRun->GroupList()[0].ID, 71);
    EXPECT_EQ(FRun->GroupList()[0].Name, u"Spring"_s);
    EXPECT_EQ(DateOf(FRun->GroupList()[0].Date), EncodeDate(2026, 2, 3));
    QStringList clients;
    for (const TBPClientListItem& c : FRun->ClientList())
        clients << u"%1 %2 %3"_s.arg(c.Firstname, c.Lastname).arg(c.ClientId);
    clients.sort();
    EXPECT_EQ(clients, (QStringList{u"Bob Smith %1"_s.arg(bob), u"Dana Cole %1"_s.arg(dana)}));
    // A second opening reads the rows anew.
    FRun->OpenTables();
    // Still two clients: the second opening must replace the rows and not add to them.
    EXPECT_EQ(FRun->ClientList().size(), 2u);
}

TEST_F(BatchRun, ArchivedReportsHoldEachParticipantsOwnPagesUnderTheClient)
{
    const int ann = AddParticipant(u"Ann"_s, u"Able"_s, RunHarbor);
    const int ben = AddParticipant(u"Ben"_s, u"Bond"_s, RunHarbor);
    FRun->SetListType(biltEmployer);
    FRun->SetID({RunHarbor});
    FRun->SetSortOrder(bpsoLastFirstName);
    // Both reports share one output file.
    FRun->SetClientsPerFileMethod(bprocManyPerFile);
    FRun->SetReportsPerFile(2);
    QTemporaryDir out;
    TArchiveData archive(*FDB);
    // Counts are compared with this starting value, so the test does not depend on the archive
    // being empty.
    const int before = archive.LoadArchiveList(false, 0).TotalCount;
    for (bool archiving : {false, true})
    {
        SCOPED_TRACE(archiving ? "archiving" : "not archiving");
        FPrinting.ArchiveParticipantReports = archiving;
        TBPPdfReportOutput output(*FCatalogue, {1470}, out.filePath(u"Batch"_s));
        // The archive is attached in both passes, which leaves the printing setting alone to
        // decide whether rows are written. The pass without archiving comes first, so the starting
        // count still holds for the second.
        output.SetArchive(FDB.get(), u"Batch Paycheck"_s, {u"Contribution Analysis"_s});
        FRun->PreparePrint(output);
        EXPECT_TRUE(FRun->GenerationLog().isEmpty()) << FRun->GenerationLog().join(u'\n').toStdString();
        ASSERT_EQ(output.WrittenFiles().size(), 1);
        const QString file = PdfText(output.WrittenFiles()[0]);
        EXPECT_TRUE(file.contains(u"Ann Able"_s) && file.contains(u"Ben Bond"_s));
        const TArchiveList list = archive.LoadArchiveList(false, 0);
        if (!archiving)
        {
            EXPECT_EQ(list.TotalCount, before);
            continue;
        }
        ASSERT_EQ(list.TotalCount, before + 2);
        for (auto [client, name, other] : {std::tuple{ann, u"Ann Able"_s, u"Ben Bond"_s},
                                           std::tuple{ben, u"Ben Bond"_s, u"Ann Able"_s}})
        {
            // Asks for the rows of one client only, where the calls with false and 0 count the
            // whole archive.
            const TArchiveList own = archive.LoadArchiveList(true, client);
            ASSERT_EQ(own.Rows.size(), 1u) << name.toStdString();
            EXPECT_EQ(own.Rows[0].Calculator, u"Batch Paycheck"_s);
            EXPECT_TRUE(own.Rows[0].IsPDF());
            const TArchiveReport report = archive.ReadArchiveRow(own.Rows[0].ArchiveID);
            ASSERT_TRUE(report.Found);
            const QString path = out.filePath(u"archived.pdf"_s);
            QFile pdf(path);
            ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
            pdf.write(report.Data);
            // Closed before the text is read, because another program opens the file and would
            // miss data still in the buffer. The path is used again for the second client, and
            // opening for writing empties it first.
            pdf.close();
            const QString text = PdfText(path);
            EXPECT_TRUE(text.contains(name)) << name.toStdString();
            // The shared output file holds both participants, so this shows that the archived copy
            // was cut down to the client's own pages.
            EXPECT_FALSE(text.contains(other)) << name.toStdString();
        }
    }
}

// An output that archives under a client the database does not have.
class TUnknownClientOutput : public TBPPdfReportOutput
{
public:
    using TBPPdfReportOutput::TBPPdfReportOutput;
    // Any real client id is replaced by one without a row, while 0 is passed on unchanged.
    // Printing goes on as usual and only the archiving step fails.
    void SetClientID(int aValue) override { TBPPdfReportOutput::SetClientID(aValue ? 987654 : 0); }
};

TEST_F(BatchRun, AReportThatCannotBeArchivedIsLoggedAndItsFileStillWritten)
{
    RunHarborEachToAFile({{u"Ann"_s, u"Able"_s}, {u"Ben"_s, u"Bond"_s}});
    FPrinting.ArchiveParticipantReports = true;
    QTemporaryDir out;
    TArchiveData archive(*FDB);
    const int before = archive.LoadArchiveList(false, 0).TotalCount;
    TUnknownClientOutput output(*FCatalogue, {1470}, out.filePath(u"Batch"_s));
    output.SetArchive(FDB.get(), u"Batch Paycheck"_s, {u"Contribution Analysis"_s});
    FRun->PreparePrint(output);
    // Archiving and writing are independent: both files exist although both archive attempts
    // failed, and each failure gets its own log line under the participant's name.
    EXPECT_EQ(output.WrittenFiles().size(), 2);
    const QStringList& log = FRun->GenerationLog();
    ASSERT_EQ(log.size(), 2) << log.join(u'\n').toStdString();
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(log[i].startsWith(i == 0 ? u"Ann Able [ID: "_s : u"Ben Bond [ID: "_s)) << log[i].toStdString();
        EXPECT_TRUE(log[i].contains(u"The report could not be archived: "_s)) << log[i].toStdString();
    }
    EXPECT_EQ(archive.LoadArchiveList(false, 0).TotalCount, before);
}

// An output that runs out of memory at one report.
class TOutOfMemoryOutput : public TRecordingOutput
{
public:
    // The report to fail at is counted from 1. With 0 the counter, raised before it is compared,
    // never matches and all reports go through.
    explicit TOutOfMemoryOutput(int aFailAt) : FFailAt(aFailAt) {}
    bool PrintReport(const QString& aTitle, TdmBPPrinting& aPrinting, const QString& aLogName,
                     QStringList& aLog) override
    {
        // Thrown before the base class records anything, so Reports holds only the reports
        // finished earlier.
        if (++FCalls == FFailAt)
            throw std::bad_alloc();
        return TRecordingOutput::PrintReport(aTitle, aPrinting, aLogName, aLog);
    }

private:
    int FFailAt;
    int FCalls = 0;
};

TEST_F(BatchRun, RunningOutOfMemoryTellsTheAgentAndEndsTheRun)
{
    for (const char* first : {"Ann", "Ben", "Cy"})
        AddParticipant(QString::fromLatin1(first), u"Test"_s, RunHarbor);
    FRun->SetSortOrder(bpsoLastFirstName);
    struct Case
    {
        int FailAt;
        int Printed;
        QStringList Errors;
    };
    const QString error = u"Out of Memory|Unable to create the reports: QOR ran out of memory creating the reports. "
                          "(Report file(s) that were created may have not been deleted)."_s;
    // A failure at the second report leaves one printed and ends the run, so the third is not
    // tried. The case without a failure runs second on the same run object and must print all
    // three.
    for (const Case& c : {Case{2, 1, {error}}, Case{0, 3, {}}})
    {
        SCOPED_TRACE(c.FailAt);
        TScriptedUi ui;
        // Puts the previous user interface back at the end of each pass, also when an assertion
        // leaves early. It is declared after ui and so destroyed before it, which keeps the global
        // pointer from outliving the object.
        struct TRestoreUi
        {
            IUi* Previous;
            ~TRestoreUi() { SetUi(Previous); }
        } restore{SetUi(&ui)};
        TOutOfMemoryOutput output(c.FailAt);
        // The exception must not come out of this call: the run catches it, tells the agent and
        // returns normally.
        FRun->PreparePrint(output);
        EXPECT_EQ(int(output.Reports.size()), c.Printed);
        EXPECT_EQ(ui.Errors, c.Errors);
        // Running out of memory leaves the run marked as cancelled. The following case finds the
        // mark gone, so it is cleared when a run starts.
        EXPECT_EQ(FRun->CancelPrinting(), !c.Errors.isEmpty());
        EXPECT_EQ(FRun->ActiveClient(), nullptr);
    }
    // The next run starts afresh.
    TRecordingOutput output;
    FRun->PreparePrint(output);
    EXPECT_EQ(output.Reports.size(), 3u);
    EXPECT_FALSE(FRun->CancelPrinting());
}

}   // namespace
