// A Batch Paycheck run whose participants are calculated on worker
// threads: each participant's values, the printing order and the log are
// those of a one-thread run; a calculation that raises is logged and the
// run goes on; a cancel leaves complete files only; the participants held
// at once stay bounded.
#include "batch/BPRecords.h"
#include "batch/BatchPaycheckValues.h"
#include "batch/BPReportFiles.h"
#include "batch/BPWorkerPool.h"
#include "batch/BPdmPrinting.h"
#include "batch/BatchProcDM.h"
#include "batch/SetupBP.h"
#include "batch/tests/BatchRunTestSupport.h"
#include "calculators/tests/CatalogueReportTestSupport.h"
#include "core/DateRoutines.h"
#include "core/types/Clock.h"
#include "core/types/IniFiles.h"
#include "paycheck/Paycheck.h"
#include "paycheck/TaxTableManager.h"
#include "paycheck/dmEmployer.h"
#include "platform/script/Scripter.h"
#include "plans/FundTypes.h"
#include "scripting/tests/EmbeddedTaxTablesTestSupport.h"
#include "tests/support/AllowedProcessors.h"
#include "tests/support/PdfText.h"

#include <QDir>
#include <QTemporaryDir>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// What the run printed, participant by participant: the report title and
// the values the calculation left in the client.
using TValuesOutput = TBPRecordingOutput;

// The paycheck at several contribution levels, each with its withholding
// (the year and status scripts of the participant's tables run), and the
// gross pay the net-pay solver finds for a take-home pay $100 higher.
void CalculateParticipantPaychecks(TBPClient& aClient, TPaycheck& aPaycheck)
{
    if (aClient.FirstName == u"Rae"_s)
        throw script::EScriptError(u"Division by zero"_s, 3, 7);
    const Currency thp = aPaycheck.THP();
    for (double percent : {0.0, 3.0, 6.5, 10.0})
    {
        aPaycheck.SetTSAContribConfig(pccPercent);
        aPaycheck.SetTSAPercent(percent);
        aClient.Warnings() << u"%1%: fed %2 state %3 fica %4 medicare %5 thp %6"_s.arg(percent)
                                  .arg(aPaycheck.FedTaxCalc().ToDouble(), 0, 'f', 2)
                                  .arg(aPaycheck.StateTaxCalc().ToDouble(), 0, 'f', 2)
                                  .arg(aPaycheck.FICACalc().ToDouble(), 0, 'f', 2)
                                  .arg(aPaycheck.MedicareCalc().ToDouble(), 0, 'f', 2)
                                  .arg(aPaycheck.THP().ToDouble(), 0, 'f', 2);
    }
    aPaycheck.SetNetPay(thp + Currency(100));
    aClient.Warnings() << u"gross for +100: %1"_s.arg(aPaycheck.Income().ToDouble(), 0, 'f', 2);
}

class ParallelRun : public CatalogueReportTest
{
protected:
    void SetUp() override
    {
        CatalogueReportTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(PrepareBatchRunTest(FSupport));
        Exec(u"delete from EmployerInfo"_s);
        // Employers in states spread over the store, each state's own
        // withholding scripts.
        QStringList names;
        QList<int> ids;
        TaxTableManager().GetTaxTableNames(true, true, names, &ids);
        ASSERT_GE(ids.size(), 8);
        for (int i = 0; i < 8; ++i)
        {
            const int employer = 600 + i;
            Exec(u"insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id, WithholdingTable_Id, "
                 "RaisePercent, RaiseCheckNu) values (%1, 'Employer %1', %2, %3, 1, 3, 14)"_s.arg(employer)
                     .arg(i % 2 ? 26 : 12)
                     .arg(ids[i * ids.size() / 8]));
            FEmployerIDs.push_back(employer);
        }
        FEmployers = std::make_unique<TdmEmployer>(*FDB);
        FRun = std::make_unique<TdmBatchPaycheck>(*FDB, *FEmployers, &FPrinting);
        FRun->SetToday(EncodeDate(2026, 3, 16));
        FRun->SetSortOrder(bpsoID);
        FRun->SetClientsPerFileMethod(bprocManyPerFile);
        FRun->SetReportsPerFile(4);
    }
    void TearDown() override
    {
        FRun.reset();
        FEmployers.reset();
        CatalogueReportTest::TearDown();
    }

    // A participant with a paycheck of aEmployer (a null employer for 0).
    int AddParticipant(const QString& aFirst, const QString& aLast, int aEmployer, int aIncome, int aTSA,
                       const QString& aStatus = u"S"_s)
    {
        const int client = InsertClient();
        Exec(
            u"update ClientInfo set FirstName='%1', LastName='%2' where Client_Id=%3"_s.arg(aFirst, aLast).arg(client));
        const int person = InsertPerson(client, 0);
        Exec(u"update PersonInfo set DOB='1980-05-10', DOE='2015-08-01', RetireAge=65, RetireMonth=5, "
             "PaycheckValue=%1, DCBalance=42000 where Person_Id=%2"_s.arg(aIncome)
                 .arg(person));
        const int id = FDB->GeneratorValue(u"GEN_PAYCHECK_ID"_s, 1);
        Exec(u"insert into PaycheckInfo (Paycheck_Id, Person_Id, Employer_Id, Income, FedStatus, FedAllow, StStatus, "
             "StateAllow, TSAContribConfig, TSA, StateMethod_Id, FICAMethod_Id, SP_Method_Id) values (%1, %2, %3, "
             "%4, '%5', 2, '%5', 1, 2, %6, 0, 0, 0)"_s.arg(id)
                 .arg(person)
                 .arg(aEmployer ? QString::number(aEmployer) : u"null"_s)
                 .arg(aIncome)
                 .arg(aStatus)
                 .arg(aTSA));
        return client;
    }
    // aCount participants over the employers, incomes from $900 to $9,000 a
    // check, single and married.
    void AddParticipants(int aCount)
    {
        for (int i = 0; i < aCount; ++i)
            AddParticipant(u"Pat"_s, u"P%1"_s.arg(i, 3, 10, QChar(u'0')),
                           FEmployerIDs[std::size_t(i) % FEmployerIDs.size()], 900 + (i * 733) % 8100, (i * 37) % 400,
                           i % 3 ? u"S"_s : u"M"_s);
    }
    // A calculation per worker that notes the thread it was made on.
    TdmBatchPaycheck::TBPClientCalcsFactory Factory()
    {
        return [this] {
            const std::lock_guard<std::mutex> guard(FMadeLock);
            FMadeOn.push_back(std::this_thread::get_id());
            return TdmBatchPaycheck::TBPClientCalcs(CalculateParticipantPaychecks);
        };
    }
    std::vector<TValuesOutput::TReport> Run(int aThreads, QStringList& aLog)
    {
        FRun->SetThreadCount(aThreads);
        FRun->SetClientCalcsFactory(Factory());
        TValuesOutput output;
        FRun->PreparePrint(output);
        aLog = FRun->GenerationLog();
        return output.Reports;
    }

    TFixedClock FClock{EncodeDate(2026, 3, 16)};
    TBPPrintingConfig FPrinting{nullptr};
    std::vector<int> FEmployerIDs;
    std::unique_ptr<TdmEmployer> FEmployers;
    std::unique_ptr<TdmBatchPaycheck> FRun;
    std::mutex FMadeLock;
    std::vector<std::thread::id> FMadeOn;
};

TEST_F(ParallelRun, EachParticipantsValuesFilesAndLogAreThoseOfAOneThreadRun)
{
    AddParticipants(48);
    // Skipped ones and repaired values write log lines between the others.
    AddParticipant(u"Nora"_s, u"NoEmployer"_s, 0, 2500, 100);
    AddParticipant(u"Otto"_s, u"OutOfRange"_s, FEmployerIDs[2], 2500000, 100);
    AddParticipants(12);

    QStringList oneLog;
    const std::vector<TValuesOutput::TReport> one = Run(1, oneLog);
    ASSERT_EQ(one.size(), 61u);
    // The values are real and differ from participant to participant.
    std::set<QString> distinct;
    for (const auto& r : one)
    {
        ASSERT_EQ(r.Values.size(), 5) << r.Title.toStdString();
        distinct.insert(r.Values.join(u'|'));
    }
    EXPECT_GT(distinct.size(), 40u);
    ASSERT_EQ(oneLog.size(), 2) << oneLog.join(u'\n').toStdString();
    EXPECT_TRUE(oneLog[0].startsWith(u"Nora NoEmployer [ID: "_s)) << oneLog[0].toStdString();
    EXPECT_TRUE(oneLog[1].startsWith(u"Otto OutOfRange [ID: "_s)) << oneLog[1].toStdString();
    EXPECT_EQ(FMadeOn, std::vector<std::thread::id>{std::this_thread::get_id()});

    for (int threads : {2, 3, 8})
    {
        SCOPED_TRACE(threads);
        FMadeOn.clear();
        QStringList log;
        const std::vector<TValuesOutput::TReport> many = Run(threads, log);
        ASSERT_EQ(many.size(), one.size());
        for (std::size_t i = 0; i < one.size(); ++i)
        {
            SCOPED_TRACE(one[i].Title.toStdString());
            EXPECT_EQ(many[i].Title, one[i].Title);
            EXPECT_EQ(many[i].Values, one[i].Values);
            EXPECT_EQ(many[i].File, one[i].File);
            EXPECT_EQ(many[i].Start, one[i].Start);
            EXPECT_EQ(many[i].End, one[i].End);
        }
        EXPECT_EQ(log, oneLog);
        // One calculation per worker, each made on its own thread.
        const std::set<std::thread::id> made(FMadeOn.begin(), FMadeOn.end());
        EXPECT_EQ(FMadeOn.size(), std::size_t(threads));
        EXPECT_EQ(made.size(), std::size_t(threads));
        EXPECT_EQ(made.count(std::this_thread::get_id()), 0u);
    }
}

TEST_F(ParallelRun, ACalculationThatRaisesIsLoggedAndTheOthersArePrinted)
{
    AddParticipants(6);
    const int rae = AddParticipant(u"Rae"_s, u"Raise"_s, FEmployerIDs[1], 2500, 100);
    AddParticipants(5);
    for (int threads : {1, 4})
    {
        SCOPED_TRACE(threads);
        QStringList log;
        const std::vector<TValuesOutput::TReport> printed = Run(threads, log);
        EXPECT_EQ(log, QStringList{u"Rae Raise [ID: %1]: Not printed because the calculation failed: Division by zero"_s
                                       .arg(rae)});
        ASSERT_EQ(printed.size(), 11u);
        for (const auto& r : printed)
            EXPECT_FALSE(r.Title.contains(u"Rae"_s));
        // Rae is the seventh and still counts: the second file is 5 to 8.
        EXPECT_EQ(printed[6].File, u"/out/Batch_2"_s);
        EXPECT_TRUE(printed[6].End);
        EXPECT_EQ(FRun->RecordCount(), 12);
    }
}

// Participants not printed at a file's end or start, on one thread and on
// many: the reports before one that was to end a file are kept (the run
// has that file closed), and a file whose first participants are not
// printed opens with the first that is, under its own name.
TEST_F(ParallelRun, AFileKeepsItsReportsWhenItsFirstOrLastParticipantIsNotPrinted)
{
    AddParticipants(2);
    const int nora = AddParticipant(u"Nora"_s, u"NoEmployer"_s, 0, 2500, 100);
    AddParticipant(u"Rae"_s, u"Raise"_s, FEmployerIDs[1], 2500, 100);
    AddParticipants(4);
    const int omar = AddParticipant(u"Omar"_s, u"NoEmployer"_s, 0, 2500, 100);
    FRun->SetReportsPerFile(3);
    for (int threads : {1, 4})
    {
        SCOPED_TRACE(threads);
        FRun->SetThreadCount(threads);
        FRun->SetClientCalcsFactory(Factory());
        TValuesOutput output;
        FRun->PreparePrint(output);
        EXPECT_EQ(output.Files(), (QStringList{u"/out/Batch.pdf"_s, u"/out/Batch.pdf"_s, u"/out/Batch_2"_s, u"/out/Batch_2"_s,
                                      u"/out/Batch_3"_s, u"/out/Batch_3"_s}));
        EXPECT_EQ(output.Starts(), u"s-s-s-"_s);
        EXPECT_EQ(output.Ends(), u"---e--"_s);
        EXPECT_EQ(output.Closed, (QStringList{u"/out/Batch.pdf|Nora NoEmployer [ID: %1]"_s.arg(nora),
                                              u"/out/Batch_3|Omar NoEmployer [ID: %1]"_s.arg(omar)}));
        EXPECT_EQ(FRun->GenerationLog().size(), 3);
    }
}

TEST_F(ParallelRun, ACancelLeavesOnlyCompleteFiles)
{
    AddParticipants(13);
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    struct Case
    {
        const char* Name;
        int ProgressCancel;   // the progress call that cancels; 0 for none
        int PrintCancel;      // the report after which the window cancels; 0 for none
        int Files;
    };
    for (const Case& c : {Case{"at the first", 1, 0, 0}, Case{"in the second file", 7, 0, 1},
                          Case{"at a file's end", 9, 0, 2}, Case{"while printing the sixth", 0, 6, 1},
                          Case{"while printing the eighth", 0, 8, 2}, Case{"none", 0, 0, 4}})
    {
        SCOPED_TRACE(c.Name);
        const QString folder = out.filePath(QString::fromLatin1(c.Name));
        ASSERT_TRUE(QDir().mkpath(folder));
        FRun->SetThreadCount(4);
        FRun->SetClientCalcsFactory(Factory());
        FRun->SetOnCalcProgress([&](int aNumber, int, const QString&, bool& aCancel) {
            aCancel = aNumber == c.ProgressCancel;
        });
        // The window's Cancel sets the run's flag while a report prints.
        class TCancellingOutput : public TBPPdfReportOutput
        {
        public:
            using TBPPdfReportOutput::TBPPdfReportOutput;
            bool PrintReport(const QString& aTitle, TdmBPPrinting& aPrinting, const QString& aLogName,
                             QStringList& aLog) override
            {
                const bool ok = TBPPdfReportOutput::PrintReport(aTitle, aPrinting, aLogName, aLog);
                if (++Printed == CancelAt)
                    Run->SetCancelPrinting(true);
                return ok;
            }
            TdmBatchPaycheck* Run = nullptr;
            int CancelAt = 0;
            int Printed = 0;
        } output(*FCatalogue, {1470}, folder + u"/Batch"_s);
        output.Run = FRun.get();
        output.CancelAt = c.PrintCancel;
        FRun->PreparePrint(output);
        EXPECT_EQ(output.WrittenFiles().size(), c.Files);
        // Nothing else in the folder: no half-written or temporary file.
        QStringList onDisk = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        QStringList written;
        for (const QString& file : output.WrittenFiles())
            written << QFileInfo(file).fileName();
        onDisk.sort();
        written.sort();
        EXPECT_EQ(onDisk, written);
        // Each written file holds its four participants (the last the
        // remaining one).
        for (int f = 0; f < output.WrittenFiles().size(); ++f)
        {
            const QString text = PdfText(output.WrittenFiles()[f]);
            for (int p = f * 4; p < std::min(13, f * 4 + 4); ++p)
                EXPECT_TRUE(text.contains(u"P%1"_s.arg(p, 3, 10, QChar(u'0')))) << f << ' ' << p;
        }
        EXPECT_EQ(FRun->ActiveClient(), nullptr);
    }
}

TEST_F(ParallelRun, TheParticipantsHeldAtOnceStayBoundedAndNoneIsARun)
{
    // No participant: nothing printed, nothing logged.
    for (int threads : {1, 6})
    {
        QStringList log;
        EXPECT_TRUE(Run(threads, log).empty());
        EXPECT_TRUE(log.isEmpty());
        EXPECT_EQ(FRun->RecordCount(), 0);
        EXPECT_EQ(FRun->PeakParticipantsInFlight(), 0);
    }
    AddParticipants(120);
    struct Case
    {
        int Threads;
        bool Preview;
        int MaxHeld;
        std::size_t Printed;
    };
    for (const Case& c : {Case{1, false, 1, 120}, Case{3, false, 6, 120}, Case{8, false, 16, 120}, Case{8, true, 1, 1}})
    {
        SCOPED_TRACE(c.Threads);
        FRun->SetPreviewingReports(c.Preview);
        QStringList log;
        EXPECT_EQ(Run(c.Threads, log).size(), c.Printed);
        EXPECT_GE(FRun->PeakParticipantsInFlight(), 1);
        EXPECT_LE(FRun->PeakParticipantsInFlight(), c.MaxHeld);
        EXPECT_EQ(FRun->ThreadsUsed(), c.Preview ? 1 : c.Threads);
    }
    // Left to the run: one worker per 32 participants, at most the
    // machine's threads; the one hook of a run is called on its thread.
    FRun->SetPreviewingReports(false);
    QStringList log;
    EXPECT_EQ(Run(0, log).size(), 120u);
    EXPECT_EQ(FRun->ThreadsUsed(), std::min(4, TBPWorkerPool::DefaultThreadCount()));
    FRun->SetClientCalcsFactory({});
    FRun->SetOnClientCalcs([](TBPClient&, TPaycheck&) {});
    FRun->SetThreadCount(8);
    TValuesOutput output;
    FRun->PreparePrint(output);
    EXPECT_EQ(output.Reports.size(), 120u);
    EXPECT_EQ(FRun->ThreadsUsed(), 1);
}

// The run's own participant calculator (illustration values and
// projections) on one thread and on many: every report file, read back,
// is the same.
TEST_F(ParallelRun, TheParticipantCalculatorPrintsTheSameReportsOnOneThreadAndOnMany)
{
    AddParticipants(14);
    AddParticipant(u"Nora"_s, u"NoEmployer"_s, 0, 2500, 100);
    FRun->SetClientsPerFileMethod(bprocOnePerFile);
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    auto run = [&](int aThreads, QStringList& aLog) {
        FRun->SetThreadCount(aThreads);
        FRun->SetClientCalcsFactory({});
        const QString folder = out.filePath(QString::number(aThreads));
        EXPECT_TRUE(QDir().mkpath(folder));
        TBPPdfReportOutput output(*FCatalogue, {1470}, folder + u"/Batch"_s);
        FRun->PreparePrint(output);
        aLog = FRun->GenerationLog();
        QStringList texts;
        for (const QString& file : output.WrittenFiles())
            texts << QFileInfo(file).fileName() + u'\n' + PdfText(file);
        return texts;
    };
    QStringList oneLog, manyLog;
    const QStringList one = run(1, oneLog);
    ASSERT_EQ(one.size(), 14) << oneLog.join(u'\n').toStdString();
    ASSERT_EQ(oneLog.size(), 1) << oneLog.join(u'\n').toStdString();
    EXPECT_TRUE(oneLog[0].startsWith(u"Nora NoEmployer [ID: "_s));
    // Each participant's own figures: no two reports alike.
    EXPECT_EQ(std::set<QString>(one.begin(), one.end()).size(), 14u);
    const QStringList many = run(6, manyLog);
    ASSERT_EQ(many.size(), one.size());
    for (int i = 0; i < one.size(); ++i)
        EXPECT_EQ(many[i], one[i]) << i;
    EXPECT_EQ(manyLog, oneLog);
}

// Every switch of the layout off (each stored 1 or True made 0 or False):
// the calculator still runs on many threads as on one. Without the current
// contribution the levels are fixed ones while the Roth account is in the
// illustration, which no participant can be shown with: each is logged
// with the reason. With the current contribution and offsets kept, every
// participant is printed.
TEST_F(ParallelRun, ALayoutWithEveryOptionOffRunsAsOnOneThread)
{
    AddParticipants(10);
    TMemIniFile defaults;
    FRun->BatchPayReportLayout().SaveSettings(defaults, u"Off"_s);
    struct Case
    {
        const char* Name;
        bool KeepOffsets;
        std::size_t Printed;
        QString Logged;   // what each participant's log line ends with; empty for no line
    };
    for (const Case& c : {Case{"every option off", false, 0, BPRothNeedsOffsetsMessage()},
                          Case{"every option off but the offsets", true, 10, QString()}})
    {
        SCOPED_TRACE(c.Name);
        TMemIniFile ini;
        QStringList sections;
        defaults.ReadSections(sections);
        int switched = 0;
        for (const QString& section : sections)
        {
            QStringList keys;
            defaults.ReadSection(section, keys);
            for (const QString& key : keys)
            {
                QString v = defaults.ReadString(section, key, QString());
                // Offsets need the current contribution shown.
                const bool keep =
                    c.KeepOffsets && (key == u"EEContribValueType"_s || key == u"ShowCurrentContrib"_s);
                if (!keep && (v.compare(u"true"_s, Qt::CaseInsensitive) == 0 || v == u"1"_s))
                {
                    v = v == u"1"_s ? u"0"_s : u"False"_s;
                    ++switched;
                }
                ini.WriteString(section, key, v);
            }
        }
        ASSERT_GT(switched, 10);
        FRun->BatchPayReportLayout().LoadSettings(ini, u"Off"_s, rdtNormal);
        std::vector<std::vector<TValuesOutput::TReport>> printed;
        std::vector<QStringList> logs;
        for (int threads : {1, 4})
        {
            SCOPED_TRACE(threads);
            FRun->SetThreadCount(threads);
            FRun->SetClientCalcsFactory({});
            TValuesOutput output;
            FRun->PreparePrint(output);
            EXPECT_EQ(output.Reports.size(), c.Printed) << FRun->GenerationLog().join(u'\n').toStdString();
            const QStringList& log = FRun->GenerationLog();
            EXPECT_EQ(log.size(), c.Logged.isEmpty() ? 0 : 10) << log.join(u'\n').toStdString();
            for (const QString& line : log)
                EXPECT_TRUE(line.startsWith(u"Pat P0"_s) && line.endsWith(c.Logged)) << line.toStdString();
            printed.push_back(output.Reports);
            logs.push_back(log);
        }
        EXPECT_EQ(printed[1], printed[0]);
        EXPECT_EQ(logs[1], logs[0]);
    }
}

TEST(BPWorkerPool, AFactoryThatRaisesStopsThePoolAtStartUp)
{
    std::atomic<int> made{0};
    auto factory = [&]() -> TBPWorkerPool::TCalculation {
        if (++made == 3)
            throw Exception(u"no engine"_s);
        return [](TBPClient&, TPaycheck&) {};
    };
    try
    {
        TBPWorkerPool pool(4, factory);
        ADD_FAILURE() << "the pool started";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(QString::fromUtf8(e.what()), u"no engine"_s);
    }
    // The first two made theirs, the third raised, the fourth never began.
    EXPECT_EQ(made.load(), 3);
}

// A run's default threads are the processors the process may run on
// (taskset, a container's share), not every processor of the machine:
// threads beyond those only take turns, each holding a participant's
// calculation and report.
TEST(BPWorkerPool, TheDefaultThreadsAreTheProcessorsTheProcessMayRunOn)
{
    int ran = 0;
    for (const int processors : {1, 2, 3, 8})
    {
        SCOPED_TRACE(processors);
        const TAllowedProcessors allowed(processors);
        if (!allowed.Applied())
            continue;
        EXPECT_EQ(TBPWorkerPool::DefaultThreadCount(), processors);
        ++ran;
    }
    EXPECT_GE(ran, 1);
}

}   // namespace
