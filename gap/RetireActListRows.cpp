#include "gap/RetireActListRows.h"

#include "core/types/IniFiles.h"
#include "engine/accounts/RetireAccount.h"
#include "gap/AccountEditors.h"

#include <QRegularExpression>
#include <algorithm>

using namespace Qt::StringLiterals;

std::vector<TActListRow> ActListRows(const TEditorActs& aActs)
{
    std::vector<TActListRow> rows;
    rows.reserve(static_cast<size_t>(aActs.Count()));
    for (int i = 0; i < aActs.Count(); ++i)
    {
        TRetireAccount* act = aActs.Items(i);
        rows.push_back({act->GetActID(), act->Name()});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const TActListRow& a, const TActListRow& b) {
        return QString::compare(a.Name, b.Name, Qt::CaseInsensitive) < 0;
    });
    return rows;
}

int ActListFocus(const std::vector<TActListRow>& aRows, int aRequested, int aPrevious)
{
    auto present = [&aRows](int aID) {
        return aID != 0 &&
               std::any_of(aRows.begin(), aRows.end(), [aID](const TActListRow& r) { return r.ActID == aID; });
    };
    if (present(aRequested))
        return aRequested;
    if (present(aPrevious))
        return aPrevious;
    return aRows.empty() ? 0 : aRows.front().ActID;
}

std::vector<TActListFooterLine> ActListFooterLines(const QString& aText)
{
    std::vector<TActListFooterLine> lines;
    if (aText.isEmpty())
        return lines;
    static const QRegularExpression breaks(u"\r\n|\r|\n"_s);
    int indent = 0;
    for (const QString& text : aText.split(breaks))
    {
        TActListFooterLine line;
        const int tab = static_cast<int>(text.indexOf(u'\t'));
        if (tab < 0)
        {
            line.Heading = true;
            line.Caption = text;
            indent = 10;
        }
        else
        {
            line.Caption = text.left(tab);
            line.Value = text.mid(tab + 1);
            line.Indent = indent;
        }
        lines.push_back(line);
    }
    return lines;
}

QString ActListDeleteQuestion(const QString& aName)
{
    return u"Do you want to delete \"%1\"?"_s.arg(aName);
}

bool CheckActListDelete(const TEditorActs& aActs, int aActID, QString& aMsg)
{
    aMsg.clear();
    if (aActID == 0 || aActs.IndexOfActID(aActID) < 0)
        aMsg = u"There is no account to delete. Choose the account in the list first."_s;
    return aMsg.isEmpty();
}

bool CheckActListRename(const TEditorActs& aActs, int aActID, QString& aName, QString& aMsg)
{
    aMsg.clear();
    const QString name = TrimActName(aName);
    const int own = aActs.IndexOfActID(aActID);
    if (own < 0)
        aMsg = u"There is no account to rename."_s;
    else if (name.isEmpty())
        aMsg = u"Account name must have at least one character"_s;
    else
    {
        const int other = aActs.IndexOfName(name);
        if (other >= 0 && other != own)
            aMsg = u"Account name already in use."_s;
    }
    if (aMsg.isEmpty())
        aName = name;
    return aMsg.isEmpty();
}

QStringList ReadOtherAccountsOrder(const TCustomIniFile& aIni)
{
    QStringList names;
    const QString section = QString::fromLatin1(OtherAccountsOrderSection);
    if (!aIni.SectionExists(section))
        return names;
    QStringList keys;
    aIni.ReadSection(section, keys);
    for (const QString& key : keys)
        names << aIni.ReadString(section, key, QString()).trimmed();
    return names;
}

void WriteOtherAccountsOrder(TCustomIniFile& aIni, const QStringList& aShown, const QStringList& aDefault)
{
    const QString section = QString::fromLatin1(OtherAccountsOrderSection);
    aIni.EraseSection(section);
    bool same = aShown.size() == aDefault.size();
    for (int i = 0; same && i < aShown.size(); ++i)
        same = QString::compare(aShown[i], aDefault[i], Qt::CaseInsensitive) == 0;
    if (same)
        return;
    for (int i = 0; i < aShown.size(); ++i)
        aIni.WriteString(section, u"Item%1"_s.arg(i), aShown[i]);
}
