// The archive rows read from and deleted in a real client database.
#include "reports/ArchiveData.h"

#include "ArchiveTestSupport.h"
#include "core/types/Exception.h"
#include "database/DBQuery.h"

namespace {

class ArchiveData : public ArchiveTest
{
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        FAnn = InsertClient("Ann", "Lee");
        FCy = InsertClient("Cy", "Fox");
    }

    QList<int> IDs(const std::vector<TArchiveRow>& aRows)
    {
        QList<int> ids;
        for (const TArchiveRow& r : aRows)
            ids << r.ArchiveID;
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    int FAnn = 0;
    int FCy = 0;
};

TEST_F(ArchiveData, ListsRowsNotErasedOfTheClientOrOfAllAndCountsEveryRow)
{
    const int a1 = AddPdf(FAnn, At(2024, 3, 1), "Ann one", "Gap Analysis");
    const int a2 = AddPdf(FAnn, At(2024, 5, 2, 14, 30), "Ann two", "Paycheck, Gap Analysis");
    const int c1 = AddPdf(FCy, At(2024, 4, 1), "Cy one");
    TTestArchive erased;
    erased.ClientID = FAnn;
    erased.Printed = At(2024, 6, 1);
    erased.Erased = true;
    AddArchive(erased);

    TArchiveData data(*FDB);
    struct
    {
        bool ActiveOnly;
        int Client;
        QList<int> Expected;
    } cases[] = {
        {true, FAnn, {a1, a2}}, {true, FCy, {c1}}, {true, 0, {}}, {false, 0, {a1, a2, c1}}, {false, FCy, {a1, a2, c1}},
    };
    for (const auto& c : cases)
    {
        const TArchiveList list = data.LoadArchiveList(c.ActiveOnly, c.Client);
        EXPECT_EQ(IDs(list.Rows), c.Expected) << c.ActiveOnly << " " << c.Client;
        // The erased row counts in the total but is never listed.
        EXPECT_EQ(list.TotalCount, 4);
    }

    const TArchiveList all = data.LoadArchiveList(false, 0);
    const auto two = std::find_if(all.Rows.begin(), all.Rows.end(), [&](const auto& r) { return r.ArchiveID == a2; });
    ASSERT_NE(two, all.Rows.end());
    EXPECT_EQ(two->ClientID, FAnn);
    EXPECT_EQ(two->FirstName, "Ann");
    EXPECT_EQ(two->LastName, "Lee");
    EXPECT_EQ(two->Calculator, "Paycheck, Gap Analysis");
    EXPECT_DOUBLE_EQ(two->DatePrinted, At(2024, 5, 2, 14, 30));
    EXPECT_EQ(two->ArchiveTypeID, std::optional<int>(1));
    EXPECT_EQ(all.Rows.size(), 3u);
    EXPECT_EQ(all.TotalCount, 4);
}

TEST_F(ArchiveData, ARowOfAClientWithoutClientRowListsWithEmptyNames)
{
    // The left join keeps archive rows whose client row is gone.
    Exec("alter table ReportArchive drop constraint REPORTARCHIVE_FK1");
    const int orphan = AddPdf(999999, At(2024, 1, 1), "Orphan");
    TArchiveData data(*FDB);
    const TArchiveList list = data.LoadArchiveList(false, 0);
    ASSERT_EQ(list.Rows.size(), 1u);
    EXPECT_EQ(list.Rows[0].ArchiveID, orphan);
    EXPECT_EQ(list.Rows[0].FirstName, "");
    EXPECT_EQ(list.Rows[0].LastName, "");
}

TEST_F(ArchiveData, ADatabaseWithoutTheCalculatorColumnStillLists)
{
    const int id = AddPdf(FAnn, At(2024, 1, 1), "Old database");
    Exec("alter table ReportArchive drop Calculator");
    TArchiveData data(*FDB);
    const TArchiveList list = data.LoadArchiveList(true, FAnn);
    ASSERT_EQ(list.Rows.size(), 1u);
    EXPECT_EQ(list.Rows[0].ArchiveID, id);
    EXPECT_EQ(list.Rows[0].Calculator, "");
}

TEST_F(ArchiveData, ReadsTheReportInflatedWhenStoredCompressed)
{
    const QByteArray pdf = MakeTestPdf({"Stored report"});
    TTestArchive plain;
    plain.ClientID = FAnn;
    plain.Report = pdf;
    plain.Compressed = false;
    TTestArchive packed = plain;
    packed.Compressed = true;
    TTestArchive older = plain;
    older.ArchiveType.reset();
    older.Report = QByteArray("TPPARCHIVE old engine stream");
    TTestArchive zero = older;
    zero.ArchiveType = 0;

    TArchiveData data(*FDB);
    struct
    {
        const TTestArchive& Row;
        QByteArray Expected;
        bool PDF;
    } cases[] = {{plain, pdf, true}, {packed, pdf, true}, {older, older.Report, false}, {zero, zero.Report, false}};
    for (const auto& c : cases)
    {
        const int id = AddArchive(c.Row);
        const TArchiveReport report = data.ReadArchiveRow(id);
        EXPECT_TRUE(report.Found);
        EXPECT_EQ(report.ArchiveID, id);
        EXPECT_EQ(report.Data, c.Expected) << id;
        EXPECT_EQ(report.IsPDF(), c.PDF) << id;
    }
    // The stored bytes are left as they are, compressed or not.
    EXPECT_EQ(Count(QString("select count(*) from ReportArchive where Compressed = 'T'")), 1);
    EXPECT_FALSE(data.ReadArchiveRow(123456).Found);
}

TEST_F(ArchiveData, AStreamMarkedCompressedThatDoesNotInflateRaises)
{
    TTestArchive damaged;
    damaged.ClientID = FAnn;
    damaged.Report = QByteArray("not zlib data at all");
    damaged.Compressed = false;
    const int id = AddArchive(damaged);
    Exec(QString("update ReportArchive set Compressed = 'T' where ReportArchive_Id = %1").arg(id));
    TArchiveData data(*FDB);
    EXPECT_THROW(data.ReadArchiveRow(id), EZDecompressionError);
}

// A row whose bytes inflate far beyond their size (a damaged or hostile
// stream) stops at the bound instead of filling the memory, and says the
// report is damaged.
TEST_F(ArchiveData, AStreamThatInflatesFarBeyondItsSizeIsDamaged)
{
    TTestArchive bomb;
    bomb.ClientID = FAnn;
    bomb.Report = QByteArray(8 << 20, '\0');   // 8 MB of zeros deflate to about 8 KB
    const int id = AddArchive(bomb);
    const qint64 stored = CompressBytes(bomb.Report).size();
    ASSERT_LT(stored * 64, bomb.Report.size());
    try
    {
        TArchiveData(*FDB).ReadArchiveRow(id);
        ADD_FAILURE() << "no error";
    }
    catch (const EZDecompressionError& e)
    {
        EXPECT_EQ(e.Message(), QString("The archived report is damaged and cannot be shown. The data inflates to "
                                       "more than %1 bytes, the most allowed. Print the report again to archive a "
                                       "sound copy.")
                                   .arg(stored * 64));
    }
}

TEST(ArchiveInflation, SixtyFourTimesTheStoredSizeAtMostHalfAGigabyte)
{
    struct
    {
        qint64 Stored;
        qint64 Limit;
    } cases[] = {{0, 0}, {1000, 64000}, {8 << 20, 512 << 20}, {100 << 20, 512 << 20}};
    for (const auto& c : cases)
        EXPECT_EQ(ArchiveInflationLimit(c.Stored), c.Limit) << c.Stored;
}

// An empty report, stored compressed or not (or compressed from nothing),
// reads as empty: nothing to inflate, no error.
TEST_F(ArchiveData, AnEmptyReportReadsAsEmpty)
{
    TArchiveData data(*FDB);
    for (const char* compressed : {"T", "F"})
    {
        TTestArchive empty;
        empty.ClientID = FAnn;
        empty.Compressed = false;
        const int id = AddArchive(empty);
        Exec(QString("update ReportArchive set Compressed = '%1' where ReportArchive_Id = %2").arg(compressed).arg(id));
        const TArchiveReport report = data.ReadArchiveRow(id);
        EXPECT_TRUE(report.Found) << compressed;
        EXPECT_TRUE(report.Data.isEmpty()) << compressed;
    }
    TTestArchive packedNothing;
    packedNothing.ClientID = FAnn;
    const int id = AddArchive(packedNothing);
    EXPECT_TRUE(data.ReadArchiveRow(id).Data.isEmpty());
    // All three are listed rows, not erased ones.
    EXPECT_EQ(data.LoadArchiveList(false, 0).Rows.size(), 3u);
}

TEST_F(ArchiveData, DeletesOneTheListedOrEveryRowOfAllClients)
{
    const int a1 = AddPdf(FAnn, At(2024, 3, 1), "a1");
    const int a2 = AddPdf(FAnn, At(2024, 3, 2), "a2");
    const int a3 = AddPdf(FAnn, At(2024, 3, 3), "a3");
    const int c1 = AddPdf(FCy, At(2024, 4, 1), "c1");
    TArchiveData data(*FDB);

    data.DeleteArchive(a2);
    EXPECT_EQ(IDs(data.LoadArchiveList(false, 0).Rows), (QList<int>{a1, a3, c1}));
    // Zeros are skipped; the others go.
    data.DeleteArchives({0, a1, c1});
    EXPECT_EQ(IDs(data.LoadArchiveList(false, 0).Rows), (QList<int>{a3}));

    AddPdf(FCy, At(2024, 4, 2), "c2");
    TTestArchive erased;
    erased.ClientID = FCy;
    erased.Erased = true;
    AddArchive(erased);
    EXPECT_EQ(data.TotalArchiveCount(), 3);
    data.DeleteAllArchives();
    EXPECT_EQ(data.TotalArchiveCount(), 0);
    EXPECT_EQ(Count("select count(*) from ReportArchive"), 0);
}

TEST_F(ArchiveData, AListLongerThanOneStatementHoldsDeletesEveryRowOfIt)
{
    const int a1 = AddPdf(FAnn, At(2024, 3, 1), "a1");
    const int a2 = AddPdf(FAnn, At(2024, 3, 2), "a2");
    const int kept = AddPdf(FCy, At(2024, 4, 1), "c1");
    // The two rows sit in the second and third statement's part of the list.
    QList<int> ids;
    for (int i = 0; i < TDBIdList::MaxIDs + 10; ++i)
        ids << 900000 + i;
    ids << a1;
    for (int i = 0; i < TDBIdList::MaxIDs; ++i)
        ids << 800000 + i;
    ids << a2;
    TArchiveData data(*FDB);
    data.DeleteArchives(ids);
    EXPECT_EQ(IDs(data.LoadArchiveList(false, 0).Rows), (QList<int>{kept}));
}

}   // namespace
