#include "core/RegistryLists.h"

#include "core/types/IniFiles.h"

void SaveStringsToRegIni(TCustomIniFile& aReg, const QString& aSection, const QStringList& aList)
{
    aReg.EraseSection(aSection);
    aReg.WriteInteger(aSection, QStringLiteral("Count"), static_cast<int>(aList.size()));
    for (int i = 0; i < aList.size(); ++i)
        aReg.WriteString(aSection, QStringLiteral("Item%1").arg(i), aList[i]);
}

void LoadStringsFromRegIni(const TCustomIniFile& aReg, const QString& aSection, QStringList& aList)
{
    aList.clear();
    int count = aReg.ReadInteger(aSection, QStringLiteral("Count"), 0);
    if (count <= 0)
        return;
    // A damaged count must not make us probe billions of missing values:
    // no item lies beyond the highest "Item<n>" present.
    QStringList keys;
    aReg.ReadSection(aSection, keys);
    int highest = -1;
    for (const QString& key : keys)
    {
        if (!key.startsWith(QLatin1String("Item"), Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const int n = key.mid(4).toInt(&ok);
        if (ok && n > highest)
            highest = n;
    }
    count = std::min(count, highest + 1);
    for (int i = 0; i < count; ++i)
    {
        const QString item = aReg.ReadString(aSection, QStringLiteral("Item%1").arg(i), QString());
        if (!item.isEmpty())
            aList.append(item);
    }
}
