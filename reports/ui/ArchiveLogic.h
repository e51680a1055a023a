#pragma once
// The archive viewer's small decisions over the archived reports
// (reports/ArchiveData.h reads and deletes them): which report is focused
// after a load, how the list is grouped, when a bulk delete is confirmed,
// and what the viewer says.
//
//   TArchiveData data(dbAccess);
//   const TArchiveList list = data.LoadArchiveList(true, clientID);
//   const int focused = FocusNewestClientArchive(list.Rows, clientID);
//   const TArchiveReport report = data.ReadArchiveRow(list.Rows[focused].ArchiveID);
//
// The viewer tells the agent it cannot show a row of the older archive
// format (OlderFormatText) without changing it.
#include "reports/ArchiveData.h"

#include <QList>
#include <QString>
#include <vector>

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

// The typed confirmation accepts "yes" in any case, nothing else (no
// trimming).
bool DeleteConfirmationAccepted(const QString& aText);

// The confirmation's message for the rows listed, and for the rows of all
// clients.
QString DeleteListedArchivesMessage(int aRecordCount);
QString DeleteAllClientsArchivesMessage(int aRecordCount);
