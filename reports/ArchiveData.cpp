/*
 * Lists, reads back and deletes rows of the ReportArchive table through the database access object
 * given to TArchiveData. Values leave a query by column position, so each select and the callback
 * that unpacks it have to change together. Listing and counting share one transaction, as do the
 * chunks of a multiple delete. The only state kept between calls is whether the calculator column
 * exists.
 */
#include "reports/ArchiveData.h"

#include "core/StreamUtils.h"
#include "core/types/Exception.h"
#include "database/DBAccess.h"
#include "database/DBQuery.h"
#include "platform/fb/FBField.h"
#include "platform/fb/FBTransaction.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// The left outer join keeps rows whose Client_id matches no client, with null names.
// LoadArchiveList binds :clientid only with the flag set and replaces the text ra.calculator, so a
// change here has to keep those spellings.
QString TArchiveData::ListSQL(bool aActiveClientOnly)
{
    QString sql = u"select ra.ReportArchive_id, ra.Client_id, ra.calculator, ra.print_dateTime, ci.Firstname, "
                  u"ci.Lastname, ra.ArchiveType_ID\r"
                  u"from ReportArchive ra left outer join ClientInfo ci\r"
                  u"on ci.Client_Id=ra.Client_Id\r"
                  u"where ArchiveErased=:erased"_s;
    if (aActiveClientOnly)
        sql += u" and ra.Client_id=:clientid"_s;
    return sql;
}

// Asks the database on the first call and answers from FHasCalculator afterwards, so a column
// added during this object's life goes unnoticed.
bool TArchiveData::HasCalculatorColumn()
{
    if (!FHasCalculator)
        FHasCalculator = FDBAccess.FieldExists(u"ReportArchive"_s, u"Calculator"_s);
    return *FHasCalculator;
}

TArchiveList TArchiveData::LoadArchiveList(bool aActiveClientOnly, int aClientID)
{
    QString sql = ListSQL(aActiveClientOnly);
    // A database from before the calculator column lists its rows without
    // the calculator rather than not at all.
    if (!HasCalculatorColumn())
        sql.replace(u"ra.calculator"_s, u"cast(null as varchar(1)) as calculator"_s);
    TDBParams params{{u"erased"_s, u"F"_s}};
    if (aActiveClientOnly)
        params.push_back({u"clientid"_s, aClientID});

    TArchiveList list;
    TFBConnection& conn = FDBAccess.IBConn();
    TGivenOrOwnTransaction tx(conn, nullptr, true);
    ForEachRow(
        conn, sql, params,
        [&](const TDBRow& aRow) {
            TArchiveRow row;
            row.ArchiveID = aRow.Int(0);
            row.ClientID = aRow.Int(1);
            row.Calculator = aRow.Trimmed(2);
            row.DatePrinted = aRow.Date(3);
            row.FirstName = aRow.Trimmed(4);
            row.LastName = aRow.Trimmed(5);
            // A null type stays unset instead of becoming 0; IsPDF answers false for both.
            if (!aRow.IsNull(6))
                row.ArchiveTypeID = aRow.Int(6);
            list.Rows.push_back(std::move(row));
        },
        tx.Tx());
    list.TotalCount = SelectValue(conn, u"select count(*) from ReportArchive"_s, {}, tx.Tx()).toInt();
    tx.Done();
    return list;
}

TArchiveReport TArchiveData::ReadArchiveRow(int aArchiveID)
{
    TArchiveReport report;
    QString compressed;
    ForEachRow(FDBAccess.IBConn(),
               u"select ReportArchive_ID, Print_DateTime, ArchiveType_ID, Print_Archive, Compressed from ReportArchive "
               u"where ReportArchive_Id=:id"_s,
               {{u"id"_s, aArchiveID}}, [&](const TDBRow& aRow) {
                   report.Found = true;
                   report.ArchiveID = aRow.Int(0);
                   report.DatePrinted = aRow.Date(1);
                   if (!aRow.IsNull(2))
                       report.ArchiveTypeID = aRow.Int(2);
                   if (!aRow.IsNull(3))
                       report.Data = aRow.Field(3).AsBlob();
                   compressed = aRow.Trimmed(4);
               });
    // Only an exact T leads to inflation; with any other value the bytes stay as stored. The
    // emptiness test also keeps out a limit of 0, which ArchiveInflationLimit gives for 0 bytes.
    if (report.Found && compressed == u"T"_s && !report.Data.isEmpty())
    {
        try
        {
            report.Data = DecompressBytes(report.Data, ArchiveInflationLimit(report.Data.size()));
        }
        catch (const EZDecompressionError& e)
        {
            // The same exception type goes on to the caller, with the decompressor's own message
            // in place of %1.
            throw EZDecompressionError(u"The archived report is damaged and cannot be shown. %1 Print the report "
                                       u"again to archive a sound copy."_s.arg(e.Message()));
        }
    }
    return report;
}

void TArchiveData::DeleteArchive(int aArchiveID)
{
    Exec(FDBAccess.IBConn(), u"delete from ReportArchive where ReportArchive_Id=:id"_s, {{u"id"_s, aArchiveID}});
}

void TArchiveData::DeleteArchives(const QList<int>& aArchiveIDs)
{
    // A list that is empty or holds only zeros returns before a transaction is opened.
    std::vector<int> ids;
    for (int id : aArchiveIDs)
        if (id != 0)
            ids.push_back(id);
    if (ids.empty())
        return;
    TFBConnection& conn = FDBAccess.IBConn();
    TGivenOrOwnTransaction tx(conn, nullptr);
    // A long list goes out as several deletes; Done is reached only when every chunk has run
    // without an exception.
    for (const TDBIdList& chunk : TDBIdList(std::move(ids)).Chunks())
        Exec(conn, u"delete from ReportArchive where ReportArchive_Id in (:ids)"_s, {{u"ids"_s, chunk}}, tx.Tx());
    tx.Done();
}

int TArchiveData::TotalArchiveCount()
{
    return SelectValue(FDBAccess.IBConn(), u"select count(*) from ReportArchive"_s).toInt();
}

void TArchiveData::DeleteAllArchives()
{
    Exec(FDBAccess.IBConn(), u"delete from ReportArchive"_s);
}

// The ratio decides up to 8 MB stored, where 8 times 64 reaches the cap: 1 MB may grow to 64 MB,
// 20 MB only to 512 MB.
qint64 ArchiveInflationLimit(qint64 aStoredSize)
{
    constexpr qint64 Ratio = 64;
    constexpr qint64 Cap = qint64(512) << 20;
    return std::min(Cap, aStoredSize * Ratio);
}
