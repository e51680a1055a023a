#pragma once
// The report archive of the client database (table ReportArchive): the
// archived reports listed with their clients' names, one read back
// (inflated), and the deletes. The archive viewer's data; its decisions are
// in reports/ui/ArchiveLogic.h.
//
//   TArchiveData data(dbAccess);
//   const TArchiveList list = data.LoadArchiveList(true, clientID);
//   const TArchiveReport report = data.ReadArchiveRow(list.Rows.front().ArchiveID);
//
// Rows of ArchiveType_ID 0 or null hold the older report engine's archive
// stream; they are listed and read like the others, unchanged.
#include "core/types/DateTime.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

class TDBAccess;

// One archived report of the list.
struct TArchiveRow
{
    int ArchiveID = 0;
    int ClientID = 0;
    QString FirstName;
    QString LastName;
    // The calculator titles of the archived reports.
    QString Calculator;
    TDateTime DatePrinted = 0;
    // 1: a PDF document; 0 or null: the older archive stream.
    std::optional<int> ArchiveTypeID;

    bool IsPDF() const { return ArchiveTypeID.value_or(0) != 0; }
};

struct TArchiveList
{
    // The rows not erased (of the active client only, when asked).
    std::vector<TArchiveRow> Rows;
    // Every row of the table, erased or not.
    int TotalCount = 0;
};

// A row read back for showing.
struct TArchiveReport
{
    bool Found = false;
    int ArchiveID = 0;
    TDateTime DatePrinted = 0;
    std::optional<int> ArchiveTypeID;
    // The stored report, inflated when it was stored compressed.
    QByteArray Data;

    bool IsPDF() const { return ArchiveTypeID.value_or(0) != 0; }
};

// The archive rows of the client database.
class TArchiveData
{
public:
    explicit TArchiveData(TDBAccess& aDBAccess) : FDBAccess(aDBAccess) {}

    // The list query: every row not erased with its client's names; with
    // aActiveClientOnly only the rows of aClientID (none when it is 0).
    static QString ListSQL(bool aActiveClientOnly);
    // The rows and the count of all rows, in one read-only transaction.
    TArchiveList LoadArchiveList(bool aActiveClientOnly, int aClientID);
    // The row's report; Found false when there is no such row. The stored
    // bytes are inflated when Compressed is "T"; an empty or null blob is
    // not inflated and gives an empty report. A stream that does not
    // inflate, or inflates to more than ArchiveInflationLimit of its size,
    // raises EZDecompressionError "The archived report is damaged and
    // cannot be shown. ..." before the rest is held in memory.
    TArchiveReport ReadArchiveRow(int aArchiveID);
    // Deletes one row.
    void DeleteArchive(int aArchiveID);
    // Deletes the rows of these IDs (zeros skipped), in one transaction.
    void DeleteArchives(const QList<int>& aArchiveIDs);
    // The number of rows of the table (erased ones included).
    int TotalArchiveCount();
    // Deletes every row of the table, of all clients, in one transaction.
    void DeleteAllArchives();

private:
    // The table has the calculator column (older databases lack it).
    bool HasCalculatorColumn();

    TDBAccess& FDBAccess;
    std::optional<bool> FHasCalculator;
};

// The most bytes a stored report of aStoredSize bytes may inflate to: 64
// times its size, at most 512 MB. The reports are PDF documents whose
// content is compressed already (they shrink by a few percent to a half),
// so a sound row stays far below; a damaged or hostile row stops there
// instead of taking gigabytes.
qint64 ArchiveInflationLimit(qint64 aStoredSize);
