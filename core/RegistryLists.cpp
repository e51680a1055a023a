/*
 * Writes and reads string lists as a count plus indexed keys, and reads single registry values as
 * text. Saving and loading share the key pattern, numbered from 0, so both must change together.
 */
#include "core/RegistryLists.h"

#include "core/types/IniFiles.h"

void SaveStringsToRegIni(TCustomIniFile& aReg, const QString& aSection, const QStringList& aList)
{
    // Without this, saving 2 strings over a list of 5 would leave Item2 to Item4 behind.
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
        // 4 is the length of "Item"; a key whose rest is no integer is ignored.
        const int n = key.mid(4).toInt(&ok);
        if (ok && n > highest)
            highest = n;
    }
    // A count of 5 with only Item0 and Item2 present becomes 3. With no item at all, highest is
    // still -1 and the count becomes 0.
    count = std::min(count, highest + 1);
    for (int i = 0; i < count; ++i)
    {
        const QString item = aReg.ReadString(aSection, QStringLiteral("Item%1").arg(i), QString());
        // A gap or an empty string is left out, so later strings move up and a list position can
        // differ from its item number.
        if (!item.isEmpty())
            aList.append(item);
    }
}

QString ReadRegStringValue(TRootKey aRoot, const QString& aSubKey, const QString& aValueName)
{
    try
    {
        TRegistry reg(KEY_READ);
        reg.SetRootKey(aRoot);
        if (!reg.OpenKeyReadOnly(aSubKey) || !reg.ValueExists(aValueName))
            return QString();
        if (reg.GetDataType(aValueName) == rdString)
        {
            QString s = reg.ReadString(aValueName);
            int nul = s.indexOf(QChar(0));
            return nul < 0 ? s : s.left(nul);
        }
        if (reg.GetDataType(aValueName) == rdInteger)
        {
            // The four bytes of the number, as the raw value would give them.
            const int v = reg.ReadInteger(aValueName);
            // The bytes come in the machine's order: on a little-endian one, 65 gives a text that
            // begins with "A".
            QByteArray raw(reinterpret_cast<const char*>(&v), sizeof v);
            return QString::fromLatin1(raw);
        }
        return QString::fromLatin1(reg.ReadBinaryData(aValueName));
    }
    catch (const Exception&)
    {
        // The caller cannot tell such a failure from a missing value or an empty string.
        return QString();
    }
}
