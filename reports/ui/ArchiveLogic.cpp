#include "reports/ui/ArchiveLogic.h"

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace {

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
