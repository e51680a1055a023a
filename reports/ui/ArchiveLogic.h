#pragma once
// The report archive as the archive viewer sees it: the archived reports
// listed from the client database, the one shown read back (inflated), the
// deletes, and the viewer's small decisions (which report is focused after
// a load, how the list is grouped, when a bulk delete is confirmed).
//
//   TArchiveData data(dbAccess);
//   const TArchiveList list = data.LoadArchiveList(true, clientID);
//   const int focused = FocusNewestClientArchive(list.Rows, clientID);
//   const TArchiveReport report = data.ReadArchiveRow(list.Rows[focused].ArchiveID);
//
// Rows of ArchiveType_ID 0 or null hold the older report engine's archive
// stream; they are listed and read like the others, and the viewer tells
// the agent it cannot show them (OlderFormatText) without changing them.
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

// Among the rows of aClientID, the index of the one printed last (ties keep
// the first); -1 when the client has none.
int FocusNewestClientArchive(const std::vector<TArchiveRow>& aRows, int aClientID);

// The archive IDs of the rows that are not 0.
QList<int> ListedArchiveIDs(const std::vector<TArchiveRow>& aRows);

// A level of the grouped list: a group with its caption ("Last Name : Lee")
// and its children, or a report (RowIndex into the rows).
struct TArchiveGroupNode
{
    QString Caption;
    int RowIndex = -1;
    std::vector<TArchiveGroupNode> Children;

    bool IsGroup() const { return RowIndex < 0; }
};

// The rows grouped: by Last Name and then First Name when aGroupByName, and
// always by Calculator as the last level; groups sorted ascending without
// regard to case, reports in list order. The result is the root's children.
std::vector<TArchiveGroupNode> BuildArchiveGroups(const std::vector<TArchiveRow>& aRows, bool aGroupByName);

// "Listed Reports: %d; Total Reports: %d".
QString ArchiveCountsText(int aListed, int aTotal);

// The shown report could not be read, loaded or shown: aStage is
// "accessing", "loading" or "viewing".
QString ArchiveLoadErrorMessage(const QString& aStage, const QString& aMessage, const QString& aClassName);

// What the viewer shows for a row in the older archive format.
QString OlderFormatText();
// What the viewer shows for a row whose report is empty.
QString EmptyArchiveText();

// The most bytes a stored report of aStoredSize bytes may inflate to: 64
// times its size, at most 512 MB. The reports are PDF documents whose
// content is compressed already (they shrink by a few percent to a half),
// so a sound row stays far below; a damaged or hostile row stops there
// instead of taking gigabytes.
qint64 ArchiveInflationLimit(qint64 aStoredSize);

// The typed confirmation accepts "yes" in any case, nothing else (no
// trimming).
bool DeleteConfirmationAccepted(const QString& aText);

// The confirmation's message for the rows listed, and for the rows of all
// clients.
QString DeleteListedArchivesMessage(int aRecordCount);
QString DeleteAllClientsArchivesMessage(int aRecordCount);
