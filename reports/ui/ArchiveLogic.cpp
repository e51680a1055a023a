#include "reports/ui/ArchiveLogic.h"

#include "core/StreamUtils.h"
#include "core/types/Exception.h"
#include "database/DBAccess.h"
#include "platform/fb/FBField.h"
#include "platform/fb/FBTransaction.h"

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace {

const QString ArchiveTable = u"ReportArchive"_s;
const QString ArchiveKey = u"ReportArchive_Id"_s;

// Groups of aIndexes by the text aKey gives a row, in ascending order of the
// text without regard to case (the first spelling met names the group).
template <class F>
std::vector<std::pair<QString, std::vector<int>>> GroupBy(const std::vector<TArchiveRow>& aRows,
                                                          const std::vector<int>& aIndexes, F aKey)
{
    std::vector<std::pair<QString, std::vector<int>>> groups;
    for (int i : aIndexes)
    {
        const QString key = aKey(aRows[static_cast<size_t>(i)]);
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const auto& g) { return g.first.compare(key, Qt::CaseInsensitive) == 0; });
        if (it == groups.end())
            groups.push_back({key, {i}});
        else
            it->second.push_back(i);
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
    return groups;
}

struct TGroupLevel
{
    QString Caption;
    QString TArchiveRow::*Member;
};

void BuildLevel(const std::vector<TArchiveRow>& aRows, const std::vector<int>& aIndexes,
                const std::vector<TGroupLevel>& aLevels, size_t aLevel, std::vector<TArchiveGroupNode>& aOut)
{
    if (aLevel >= aLevels.size())
    {
        for (int i : aIndexes)
            aOut.push_back(TArchiveGroupNode{QString(), i, {}});
        return;
    }
    const TGroupLevel& level = aLevels[aLevel];
    for (auto& [key, indexes] : GroupBy(aRows, aIndexes, [&](const TArchiveRow& aRow) { return aRow.*(level.Member); }))
    {
        TArchiveGroupNode node;
        node.Caption = level.Caption + u" : "_s + key;
        BuildLevel(aRows, indexes, aLevels, aLevel + 1, node.Children);
        aOut.push_back(std::move(node));
    }
}

}   // namespace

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

bool TArchiveData::HasCalculatorColumn()
{
    if (!FHasCalculator)
        FHasCalculator = FDBAccess.FieldExists(ArchiveTable, u"Calculator"_s);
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
    auto tx = FDBAccess.CreateTransaction(true);
    FDBAccess.ForEachRow(
        sql, params,
        [&](const TDBRow& aRow) {
            TArchiveRow row;
            row.ArchiveID = aRow.Int(0);
            row.ClientID = aRow.Int(1);
            row.Calculator = aRow.Trimmed(2);
            row.DatePrinted = aRow.IsNull(3) ? 0 : aRow.Field(3).AsDateTime();
            row.FirstName = aRow.Trimmed(4);
            row.LastName = aRow.Trimmed(5);
            if (!aRow.IsNull(6))
                row.ArchiveTypeID = aRow.Int(6);
            list.Rows.push_back(std::move(row));
        },
        tx.get());
    list.TotalCount = FDBAccess.SelectValue(u"Select Count(*) from ReportArchive"_s, {}, tx.get()).toInt();
    tx->Commit();
    return list;
}

TArchiveReport TArchiveData::ReadArchiveRow(int aArchiveID)
{
    TArchiveReport report;
    QString compressed;
    auto tx = FDBAccess.CreateTransaction(true);
    FDBAccess.ForEachRow(
        u"select ReportArchive_ID, Print_DateTime, ArchiveType_ID, Print_Archive, Compressed from ReportArchive "
        u"where ReportArchive_Id=:id"_s,
        {{u"id"_s, aArchiveID}},
        [&](const TDBRow& aRow) {
            report.Found = true;
            report.ArchiveID = aRow.Int(0);
            report.DatePrinted = aRow.IsNull(1) ? 0 : aRow.Field(1).AsDateTime();
            if (!aRow.IsNull(2))
                report.ArchiveTypeID = aRow.Int(2);
            if (!aRow.IsNull(3))
                report.Data = aRow.Field(3).AsBlob();
            compressed = aRow.Trimmed(4);
        },
        tx.get());
    tx->Commit();
    if (report.Found && compressed == u"T"_s && !report.Data.isEmpty())
    {
        try
        {
            report.Data = DecompressBytes(report.Data, ArchiveInflationLimit(report.Data.size()));
        }
        catch (const EZDecompressionError& e)
        {
            throw EZDecompressionError(u"The archived report is damaged and cannot be shown. %1 Print the report "
                                       u"again to archive a sound copy."_s.arg(e.Message()));
        }
    }
    return report;
}

void TArchiveData::DeleteArchive(int aArchiveID)
{
    FDBAccess.DeleteRecord(nullptr, ArchiveTable, ArchiveKey, aArchiveID);
}

void TArchiveData::DeleteArchives(const QList<int>& aArchiveIDs)
{
    QList<int> ids;
    for (int id : aArchiveIDs)
        if (id != 0)
            ids << id;
    if (!ids.isEmpty())
        FDBAccess.DeleteRecords(nullptr, ArchiveTable, ArchiveKey, ids);
}

int TArchiveData::TotalArchiveCount()
{
    return FDBAccess.GetRecordCount(nullptr, ArchiveTable, QString());
}

void TArchiveData::DeleteAllArchives()
{
    auto tx = FDBAccess.CreateTransaction(false);
    FDBAccess.Exec(u"delete from ReportArchive"_s, {}, tx.get());
    tx->Commit();
}

int FocusNewestClientArchive(const std::vector<TArchiveRow>& aRows, int aClientID)
{
    int found = -1;
    for (int i = 0; i < static_cast<int>(aRows.size()); ++i)
    {
        const TArchiveRow& row = aRows[static_cast<size_t>(i)];
        if (row.ClientID != aClientID)
            continue;
        if (found < 0 || row.DatePrinted > aRows[static_cast<size_t>(found)].DatePrinted)
            found = i;
    }
    return found;
}

QList<int> ListedArchiveIDs(const std::vector<TArchiveRow>& aRows)
{
    QList<int> ids;
    for (const TArchiveRow& row : aRows)
        if (row.ArchiveID != 0)
            ids << row.ArchiveID;
    return ids;
}

std::vector<TArchiveGroupNode> BuildArchiveGroups(const std::vector<TArchiveRow>& aRows, bool aGroupByName)
{
    std::vector<TGroupLevel> levels;
    if (aGroupByName)
    {
        levels.push_back({u"Last Name"_s, &TArchiveRow::LastName});
        levels.push_back({u"First Name"_s, &TArchiveRow::FirstName});
    }
    levels.push_back({u"Calculator"_s, &TArchiveRow::Calculator});
    std::vector<int> all(aRows.size());
    for (size_t i = 0; i < aRows.size(); ++i)
        all[i] = static_cast<int>(i);
    std::vector<TArchiveGroupNode> root;
    BuildLevel(aRows, all, levels, 0, root);
    return root;
}

QString ArchiveCountsText(int aListed, int aTotal)
{
    return u"Listed Reports: %1; Total Reports: %2"_s.arg(aListed).arg(aTotal);
}

QString ArchiveLoadErrorMessage(const QString& aStage, const QString& aMessage, const QString& aClassName)
{
    return u"An exception occurred %1 the the archive report.  Unable to create preview. [%2, Exception Class: %3]"_s
        .arg(aStage, aMessage, aClassName);
}

QString OlderFormatText()
{
    return u"This archived report was stored in an older format and cannot be shown."_s;
}

QString EmptyArchiveText()
{
    return u"This archived report is empty. Print the report again to archive it."_s;
}

qint64 ArchiveInflationLimit(qint64 aStoredSize)
{
    constexpr qint64 Ratio = 64;
    constexpr qint64 Cap = qint64(512) << 20;
    return std::min(Cap, aStoredSize * Ratio);
}

bool DeleteConfirmationAccepted(const QString& aText)
{
    return aText.compare(u"yes"_s, Qt::CaseInsensitive) == 0;
}

QString DeleteListedArchivesMessage(int aRecordCount)
{
    return u"To delete all %1 archive reports displayed, type \"yes\" (case insensitive) in the editor below and "
           u"press the \"Ok\" button,"_s.arg(aRecordCount);
}

QString DeleteAllClientsArchivesMessage(int aRecordCount)
{
    return u"To delete all %1 archive reports of all clients, type \"yes\" (case insensitive) in the editor below "
           u"and press the \"Ok\" button,"_s.arg(aRecordCount);
}
