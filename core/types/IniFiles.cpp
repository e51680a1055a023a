#include "core/types/IniFiles.h"

#include "core/types/AnsiText.h"
#include "core/types/Exception.h"
#include "core/types/SaveFile.h"
#include "core/types/SysUtils.h"

#include <QFile>
#include <QTime>

// ---------------------------------------------------------------- helpers

QStringList SplitTextLines(const QString& aText)
{
    QStringList lines;
    QString cur;
    const int n = aText.size();
    for (int i = 0; i < n; ++i)
    {
        QChar c = aText[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
        {
            lines << cur;
            cur.clear();
            if (c == QLatin1Char('\r') && i + 1 < n && aText[i + 1] == QLatin1Char('\n'))
                ++i;
        }
        else
            cur += c;
    }
    if (!cur.isEmpty())
        lines << cur;
    return lines;
}

QString JoinTextLines(const QStringList& aLines)
{
    QString s;
    for (const QString& l : aLines)
    {
        s += l;
        s += QLatin1String("\r\n");
    }
    return s;
}

// ---------------------------------------------------------------- TCustomIniFile

bool TCustomIniFile::SectionExists(const QString& aSection) const
{
    QStringList keys;
    ReadSection(aSection, keys);
    return !keys.isEmpty();
}

bool TCustomIniFile::ValueExists(const QString& aSection, const QString& aIdent) const
{
    QStringList keys;
    ReadSection(aSection, keys);
    for (const QString& k : keys)
        if (SameText(k, aIdent))
            return true;
    return false;
}

int TCustomIniFile::ReadInteger(const QString& aSection, const QString& aIdent, int aDefault) const
{
    QString s = ReadString(aSection, aIdent, QString());
    if (s.isEmpty())
        return aDefault;
    return StrToIntDef(s, aDefault);
}

void TCustomIniFile::WriteInteger(const QString& aSection, const QString& aIdent, int aValue)
{
    WriteString(aSection, aIdent, QString::number(aValue));
}

bool TCustomIniFile::ReadBool(const QString& aSection, const QString& aIdent, bool aDefault) const
{
    return ReadInteger(aSection, aIdent, aDefault ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const QString& aSection, const QString& aIdent, bool aValue)
{
    WriteString(aSection, aIdent, aValue ? QStringLiteral("1") : QStringLiteral("0"));
}

double TCustomIniFile::ReadFloat(const QString& aSection, const QString& aIdent, double aDefault) const
{
    QString s = ReadString(aSection, aIdent, QString());
    if (s.isEmpty())
        return aDefault;
    return StrToFloatDef(s, aDefault);
}

void TCustomIniFile::WriteFloat(const QString& aSection, const QString& aIdent, double aValue)
{
    WriteString(aSection, aIdent, FloatToStr(aValue));
}

TDateTime TCustomIniFile::ReadDate(const QString& aSection, const QString& aIdent, TDateTime aDefault) const
{
    QString s = ReadString(aSection, aIdent, QString());
    TDateTime d;
    if (!s.isEmpty() && TryStrToDate(s, d))
        return d;
    return aDefault;
}

void TCustomIniFile::WriteDate(const QString& aSection, const QString& aIdent, TDateTime aValue)
{
    WriteString(aSection, aIdent, DateToStr(aValue));
}

TDateTime TCustomIniFile::ReadDateTime(const QString& aSection, const QString& aIdent, TDateTime aDefault) const
{
    QString s = ReadString(aSection, aIdent, QString()).trimmed();
    if (s.isEmpty())
        return aDefault;
    int sp = s.indexOf(QLatin1Char(' '));
    TDateTime d;
    if (!TryStrToDate(sp < 0 ? s : s.left(sp), d))
        return aDefault;
    if (sp >= 0)
    {
        QTime t = QTime::fromString(s.mid(sp + 1).trimmed(), QStringLiteral("h:mm:ss AP"));
        if (!t.isValid())
            t = QTime::fromString(s.mid(sp + 1).trimmed(), QStringLiteral("h:mm:ss"));
        if (t.isValid())
            d += EncodeTime(t.hour(), t.minute(), t.second(), 0);
    }
    return d;
}

void TCustomIniFile::WriteDateTime(const QString& aSection, const QString& aIdent, TDateTime aValue)
{
    WriteString(aSection, aIdent, DateTimeToStr(aValue));
}

QByteArray TCustomIniFile::ReadBinary(const QString& aSection, const QString& aIdent) const
{
    QString s = ReadString(aSection, aIdent, QString());
    QByteArray out;
    if (s.size() % 2 != 0)
        return out;
    out.reserve(s.size() / 2);
    for (int i = 0; i + 1 < s.size(); i += 2)
    {
        bool ok = false;
        int b = s.mid(i, 2).toInt(&ok, 16);
        if (!ok)
            return QByteArray();
        out += static_cast<char>(b);
    }
    return out;
}

void TCustomIniFile::WriteBinary(const QString& aSection, const QString& aIdent, const QByteArray& aValue)
{
    WriteString(aSection, aIdent, QString::fromLatin1(aValue.toHex().toUpper()));
}

// ---------------------------------------------------------------- TMemIniFile

TMemIniFile::TMemIniFile(const QString& aFileName) : FFileName(aFileName)
{
    LoadFile();
}

TMemIniFile::~TMemIniFile() = default;

void TMemIniFile::LoadFile()
{
    if (FFileName.isEmpty())
        return;
    QFile f(FFileName);
    if (f.exists() && f.open(QIODevice::ReadOnly))
        FromAnsi(f.readAll());
}

void TMemIniFile::Rename(const QString& aFileName, bool aReload)
{
    FFileName = aFileName;
    if (aReload)
    {
        Clear();
        LoadFile();
    }
}

TMemIniFile::Section* TMemIniFile::FindSection(const QString& aName)
{
    return FIndex.value(aName.toLower(), nullptr);
}

TMemIniFile::Section* TMemIniFile::AddSection(const QString& aName)
{
    FSections.push_back(std::make_unique<Section>(Section{aName, {}}));
    Section* s = FSections.back().get();
    FIndex.insert(aName.toLower(), s);
    return s;
}

void TMemIniFile::RebuildIndex()
{
    FIndex.clear();
    for (auto& s : FSections)
        FIndex.insert(s->Name.toLower(), s.get());
}

const TMemIniFile::Section* TMemIniFile::FindSection(const QString& aName) const
{
    return const_cast<TMemIniFile*>(this)->FindSection(aName);
}

int TMemIniFile::FindEntry(const Section& aSection, const QString& aIdent)
{
    for (std::size_t i = 0; i < aSection.Entries.size(); ++i)
    {
        const Entry& e = aSection.Entries[i];
        if (e.HasValue && e.Name.compare(aIdent, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

QString TMemIniFile::ReadString(const QString& aSection, const QString& aIdent, const QString& aDefault) const
{
    const Section* s = FindSection(aSection);
    if (!s)
        return aDefault;
    int i = FindEntry(*s, aIdent);
    return i < 0 ? aDefault : s->Entries[static_cast<std::size_t>(i)].Value;
}

void TMemIniFile::WriteString(const QString& aSection, const QString& aIdent, const QString& aValue)
{
    Section* s = FindSection(aSection);
    if (!s)
        s = AddSection(aSection);
    int i = FindEntry(*s, aIdent);
    if (i >= 0)
        s->Entries[static_cast<std::size_t>(i)].Value = aValue;
    else
        s->Entries.push_back(Entry{aIdent, aValue, true});
}

void TMemIniFile::ReadSection(const QString& aSection, QStringList& aKeys) const
{
    aKeys.clear();
    if (const Section* s = FindSection(aSection))
        for (const Entry& e : s->Entries)
            aKeys << e.Name;
}

void TMemIniFile::ReadSections(QStringList& aSections) const
{
    aSections.clear();
    for (const auto& s : FSections)
        aSections << s->Name;
}

void TMemIniFile::ReadSectionValues(const QString& aSection, QStringList& aValues) const
{
    aValues.clear();
    if (const Section* s = FindSection(aSection))
        for (const Entry& e : s->Entries)
            aValues << (e.HasValue ? e.Name + QLatin1Char('=') + e.Value : e.Name);
}

void TMemIniFile::EraseSection(const QString& aSection)
{
    for (auto it = FSections.begin(); it != FSections.end(); ++it)
        if ((*it)->Name.compare(aSection, Qt::CaseInsensitive) == 0)
        {
            FSections.erase(it);
            RebuildIndex();
            return;
        }
}

void TMemIniFile::DeleteKey(const QString& aSection, const QString& aIdent)
{
    if (Section* s = FindSection(aSection))
    {
        int i = FindEntry(*s, aIdent);
        if (i >= 0)
            s->Entries.erase(s->Entries.begin() + i);
    }
}

bool TMemIniFile::SectionExists(const QString& aSection) const
{
    return FindSection(aSection) != nullptr;
}

bool TMemIniFile::ValueExists(const QString& aSection, const QString& aIdent) const
{
    const Section* s = FindSection(aSection);
    return s && FindEntry(*s, aIdent) >= 0;
}

void TMemIniFile::UpdateFile()
{
    if (FFileName.isEmpty())
        return;
    // A settings file is replaced only by a complete new one: on a full disk
    // the old file stays and the failure is raised.
    QString error;
    if (!SaveBytesToFile(FFileName, ToAnsi(), error, FOwnerOnly))
        throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(FFileName, error));
}

void TMemIniFile::Clear()
{
    FSections.clear();
    FIndex.clear();
}

QStringList TMemIniFile::GetStrings() const
{
    QStringList out;
    for (const auto& s : FSections)
    {
        out << QLatin1Char('[') + s->Name + QLatin1Char(']');
        for (const Entry& e : s->Entries)
            out << (e.HasValue ? e.Name + QLatin1Char('=') + e.Value : e.Name);
        out << QString();
    }
    return out;
}

void TMemIniFile::SetStrings(const QStringList& aLines)
{
    Clear();
    Section* cur = nullptr;
    for (const QString& raw : aLines)
    {
        QString s = raw.trimmed();
        if (s.isEmpty() || s.startsWith(QLatin1Char(';')))
            continue;
        if (s.startsWith(QLatin1Char('[')) && s.endsWith(QLatin1Char(']')))
        {
            QString name = s.mid(1, s.size() - 2).trimmed();
            // A section that appears twice continues the first one, so that
            // reads and writes see all of its keys.
            cur = FindSection(name);
            if (!cur)
                cur = AddSection(name);
            continue;
        }
        if (!cur)
            continue;   // lines before the first section belong to none
        int eq = s.indexOf(QLatin1Char('='));
        if (eq > 0 || eq == 0)
            cur->Entries.push_back(Entry{s.left(eq).trimmed(), s.mid(eq + 1).trimmed(), true});
        else
            cur->Entries.push_back(Entry{s, QString(), false});
    }
}

QString TMemIniFile::Text() const
{
    return JoinTextLines(GetStrings());
}

void TMemIniFile::SetText(const QString& aText)
{
    SetStrings(SplitTextLines(aText));
}

QByteArray TMemIniFile::ToAnsi() const
{
    return StringToAnsi(Text());
}

void TMemIniFile::FromAnsi(const QByteArray& aBytes)
{
    SetText(AnsiToString(aBytes));
}
