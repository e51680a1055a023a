// The rows a publication leaves in a real client database.
#include "MasterdmTestSupport.h"

#include "core/StreamUtils.h"
#include "core/types/Clock.h"
#include "reports/PELXPrintdm.h"
#include "reports/PrintRecords.h"

namespace {

class PrintRecordsTest : public MasterdmTest
{
protected:
    int Count(const QString& aTable) { return Value("select count(*) from " + aTable).toInt(); }
};

TEST(PrintRecordsTitles, DistinctTitlesInOrderWithUnassigned)
{
    struct Case
    {
        QStringList Titles;
        QString Expected;
    };
    const Case cases[] = {
        {{}, ""},
        {{"Gap Analysis"}, "Gap Analysis"},
        {{"Gap Analysis", "Social Security", "Gap Analysis"}, "Gap Analysis, Social Security"},
        {{"", "Gap Analysis", ""}, "Unassigned Calculator, Gap Analysis"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinCalculatorTitles(c.Titles), c.Expected) << c.Titles.join('|').toStdString();
}

TEST_F(PrintRecordsTest, ArchiveRowHoldsTheDeflatedPdfAndItsDescription)
{
    // The print time is the program's clock.
    TFixedClock clock(EncodeDate(2024, 3, 5) + EncodeTime(10, 30, 0, 0));
    const int client = InsertClient("Ann", "Lee");
    const QByteArray pdf = QByteArray("%PDF-1.4 ") + QByteArray(5000, 'x');
    const int id =
        WriteReportArchiveRow(*FDB, client, pdf, "Gap Analysis, Social Security", {"Cover Page", "Client Data"});
    EXPECT_GT(id, 0);
    EXPECT_EQ(Count("ReportArchive"), 1);
    const QStringList rows = ReadRowsOnOwnAttachment(
        FPath,
        QString(
            "select Client_Id, Calculator, Printed_Reports, Encrypted, Compressed, ArchiveErased, "
            "ArchiveType_ID, iif(Print_Datetime = '2024-03-05 10:30:00', 'time', 'another time') from ReportArchive where ReportArchive_Id = %1")
            .arg(id),
        true);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], QString("%1|Gap Analysis, Social Security|Cover Page\r\nClient Data|F|T|F|1|time").arg(client));
    const QByteArray stored =
        Value(QString("select Print_Archive from ReportArchive where ReportArchive_Id = %1").arg(id)).toByteArray();
    EXPECT_LT(stored.size(), pdf.size());
    EXPECT_EQ(DecompressBytes(stored), pdf);
}

TEST_F(PrintRecordsTest, ReportLogOneRowPerReportTypeAndNoneWithoutClient)
{
    TFixedClock clock(EncodeDate(2024, 3, 5) + EncodeTime(10, 30, 0, 0));
    const int client = InsertClient("Ann", "Lee");
    WriteReportLog(*FDB, 0, {"GAP"});
    EXPECT_EQ(Count("ReportLogInfo"), 0);
    WriteReportLog(*FDB, client, {"GAP", "gap", "SSA"});
    EXPECT_EQ(
        ReadRowsOnOwnAttachment(FPath,
                                "select Client_Id, ReportType, iif(Report_Timestamp = '2024-03-05 10:30:00', 'time', "
                                "'another time') from ReportLogInfo order by ReportType",
                                true),
        QStringList({QString("%1|GAP|time").arg(client), QString("%1|SSA|time").arg(client)}));
}

TEST_F(PrintRecordsTest, PrintEventLogWritesCountsStampsTheTimeAndEmptiesTheLog)
{
    TPELXCalculatorREportCountLog log;
    log.Add("GAP", "1206", "2000");
    log.Add("GAP", "1206", "2000");
    log.Add("GAP", "1206", "1450");
    log.Add("SSA", "", "3000");
    WritePrintEventLog(*FDB, log);
    EXPECT_EQ(log.Count(), 0);
    EXPECT_EQ(ReadRowsOnOwnAttachment(FPath,
                                      "select e.ReportType, coalesce(e.CoverId, ''), e.Version_ID, "
                                      "iif(e.Event_DateTime is null, 'no time', 'time'), r.Report_Id, r.PrintCount "
                                      "from PrintEventLog e join PrintEventLogReports r "
                                      "on r.PrintEvent_Id = e.PrintEvent_Id order by e.ReportType, r.Report_Id",
                                      true),
              QStringList({"GAP|1206|1|time|1450|1", "GAP|1206|1|time|2000|2", "SSA||1|time|3000|1"}));
    // An empty log writes nothing more.
    WritePrintEventLog(*FDB, log);
    EXPECT_EQ(Count("PrintEventLog"), 2);
}

TEST_F(PrintRecordsTest, FailedArchiveWriteLeavesNothing)
{
    // A client that does not exist breaks the foreign key: the row must not
    // stay half-written and the error reaches the caller.
    const int before = Count("ReportArchive");
    EXPECT_ANY_THROW(WriteReportArchiveRow(*FDB, 987654, "%PDF", "Gap Analysis", {"Client Data"}));
    EXPECT_EQ(Count("ReportArchive"), before);
}

}   // namespace
