/*
 * Keeps a registry of keys and typed values in ini-style files, one per root. A key is a section
 * named by its full path, such as "\A\B", and a value is a line of text with a type prefix.
 * TRegistry holds the open key and works on a Hive, the memory copy of one file, shared within the
 * process and guarded by its Lock. Opening a key and writing first pick up changes made to the
 * file by others; value reads take the memory as it stands. TRegistryIniFile offers one key as an
 * ini file, and TRegistryUpdate gathers writes until the outermost update ends.
 */
#include "platform/registry/Registry.h"
#include "core/types/AnsiText.h"
#include "core/types/SysUtils.h"
#include "platform/trace/Trace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QtEndian>

#include <cctype>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace {

const QString kMakerFolder = QStringLiteral("Fenwold, Inc.");
const QString kHiveFile = QStringLiteral("registry.ini");
const QString kRoot = QStringLiteral("\\");

struct Overrides
{
    std::mutex Lock;
    // Index 1 is for HKEY_LOCAL_MACHINE, index 0 for the other root; an empty entry means the
    // standard folder.
    QString Folder[2];
};

Overrides& TheOverrides()
{
    static Overrides o;
    return o;
}

// Larger registry files are set aside unread.
constexpr qint64 MaxRegistryFileSize = 1024 * 1024;

// The registry files whose writes wait for the end of the outermost
// TRegistryUpdate, process-wide.
class TRegistryUpdates
{
public:
    struct TPendingWrite
    {
        std::shared_ptr<void> Hive;   // kept alive until it is written
        // Captures a bare pointer to the hive, so it may run only while the Hive member beside it
        // is alive.
        std::function<void()> Write;
    };

    void Begin()
    {
        std::lock_guard<std::mutex> g(FLock);
        ++FDepth;
    }
    // True when an update is open: the write is held (once per file).
    bool Hold(std::shared_ptr<void> aHive, std::function<void()> aWrite)
    {
        std::lock_guard<std::mutex> g(FLock);
        if (FDepth == 0)
            return false;
        // One entry per hive is enough, since the write takes the whole memory copy as it is when
        // the update ends and so includes later changes.
        for (const TPendingWrite& p : FPending)
            if (p.Hive == aHive)
                return true;
        FPending.push_back({std::move(aHive), std::move(aWrite)});
        return true;
    }
    // The writes to make now: all held ones when the outermost update ends.
    std::vector<TPendingWrite> End()
    {
        std::lock_guard<std::mutex> g(FLock);
        // With two nested updates the first End brings the depth from 2 to 1 and returns nothing;
        // the second brings it to 0 and hands over the list. The caller runs the writes after
        // FLock is released. Save takes FLock while holding a hive's Lock, so taking a hive's Lock
        // under FLock here could deadlock.
        if (FDepth > 0 && --FDepth > 0)
            return {};
        return std::exchange(FPending, {});
    }

private:
    std::mutex FLock;
    int FDepth = 0;
    std::vector<TPendingWrite> FPending;
};

TRegistryUpdates& TheUpdates()
{
    static TRegistryUpdates updates;
    return updates;
}

ERegistryException GetDataFailed(const QString& aName)
{
    return ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(aName));
}

ERegistryException InvalidType(const QString& aName)
{
    return ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(aName));
}

ERegistryException SetDataFailed(const QString& aName, const QString& aReason = QString())
{
    QString msg = QStringLiteral("Failed to set data for '%1'").arg(aName);
    if (!aReason.isEmpty())
        msg += QStringLiteral(". ") + aReason;
    return ERegistryException(msg);
}

// A name the 8-bit file can hold and give back unchanged.
bool FitsFile(const QString& aName)
{
    // Blanks at either end are refused because they may be lost when the line is read back from
    // the file.
    if (aName != aName.trimmed())
        return false;
    for (QChar c : aName)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    // Converts to the 8-bit text and back; a character the encoding lacks comes back different,
    // and the name is refused instead of being stored under another spelling.
    return AnsiToString(StringToAnsi(aName)) == aName;
}

void CheckKeyName(const QString& aName)
{
    if (!FitsFile(aName))
        throw ERegistryException(QStringLiteral("Invalid registry key name '%1'").arg(aName));
}

void CheckValueName(const QString& aName)
{
    // On top of the key name rules: "=" ends the name in a line (ValueNames cuts there), and a
    // leading "[" or ";" would make the line look like a section header or a comment.
    if (!FitsFile(aName) || aName.contains(QLatin1Char('=')) || aName.startsWith(QLatin1Char('['))
        || aName.startsWith(QLatin1Char(';')))
        throw ERegistryException(QStringLiteral("Invalid registry value name '%1'").arg(aName));
}

QStringList SplitKey(const QString& aKey)
{
    // Empty parts are dropped, so "\A\\B\" and "A\B" both give A and B, and an empty key gives an
    // empty list. Raises ERegistryException for a part the file cannot hold.
    QStringList parts = aKey.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (const QString& p : parts)
        CheckKeyName(p);
    return parts;
}

QString JoinSection(const QString& aBase, const QStringList& aParts)
{
    if (aParts.isEmpty())
        return aBase;
    // The root is itself a single backslash and must not get a second one: the root with A, B
    // gives "\A\B", and "\A" with B gives "\A\B" as well.
    return (aBase == kRoot ? aBase : aBase + kRoot) + aParts.join(kRoot);
}

// The closing backslash keeps siblings apart: "\A\" is a prefix of "\A\B" but not of "\AB".
QString ChildPrefix(const QString& aSection) { return aSection == kRoot ? aSection : aSection + kRoot; }

// ---------------------------------------------------------------- value text

const QString kString = QStringLiteral("S:");
const QString kInteger = QStringLiteral("I:");
const QString kBinary = QStringLiteral("B:");

// Works on the UTF-8 bytes: printable ASCII except "%" stays, any other byte becomes "%" and two
// hex digits. "a%b" becomes S:"a%25b" and a line feed becomes %0A, so a value stays on one line.
// The quotes protect blanks at the ends; a quote inside needs no escape because Decode strips just
// the outer pair.
QString EncodeString(const QString& aValue)
{
    QByteArray out = "S:\"";
    for (char ch : aValue.toUtf8())
    {
        auto b = static_cast<unsigned char>(ch);
        if (b >= 0x20 && b < 0x7F && b != '%')
            out += ch;
        else
        {
            out += '%';
            out += QByteArray::number(b, 16).rightJustified(2, '0').toUpper();
        }
    }
    out += '"';
    return QString::fromLatin1(out);
}

QString EncodeInteger(int aValue) { return kInteger + QString::number(aValue); }

QString EncodeBinary(const QByteArray& aValue) { return kBinary + QString::fromLatin1(aValue.toHex().toUpper()); }

// Fixes the byte order, so a file reads the same on any machine: 1.0 has the bits 3FF0000000000000
// and is stored as B:000000000000F03F.
QByteArray DoubleBytes(double aValue)
{
    quint64 bits;
    std::memcpy(&bits, &aValue, sizeof bits);
    bits = qToLittleEndian(bits);
    return QByteArray(reinterpret_cast<const char*>(&bits), sizeof bits);
}

// Leaves aValue untouched when the data is not exactly 8 bytes, so a caller's default survives.
bool BytesDouble(const QByteArray& aBytes, double& aValue)
{
    if (aBytes.size() != 8)
        return false;
    quint64 bits;
    std::memcpy(&bits, aBytes.constData(), sizeof bits);
    bits = qFromLittleEndian(bits);
    std::memcpy(&aValue, &bits, sizeof bits);
    return true;
}

bool IsHex(const QString& aText)
{
    // A character outside ASCII is replaced by 'x', which is no hex digit; this also keeps the
    // argument within the range isxdigit accepts. An empty text passes, so "B:" is a valid empty
    // binary value.
    for (QChar c : aText)
        if (!isxdigit(c.unicode() < 0x80 ? c.toLatin1() : 'x'))
            return false;
    return aText.size() % 2 == 0;
}

}  // namespace

// ---------------------------------------------------------------- hives

struct TRegistry::StoredValue
{
    TRegDataType Type = rdUnknown;
    QString Text;
    int Int = 0;
    QByteArray Bytes;

    // The counterpart of the Encode functions; the prefixes are two characters long, hence mid(2).
    // A damaged number or hex text, such as "I:abc", leaves the type at rdUnknown: the value
    // exists but has no readable content. Text with no known prefix is taken as a plain string,
    // unchanged.
    static StoredValue Decode(const QString& aStored)
    {
        StoredValue v;
        if (aStored.startsWith(kInteger))
        {
            bool ok = false;
            v.Int = aStored.mid(2).toInt(&ok);
            v.Type = ok ? rdInteger : rdUnknown;
        }
        else if (aStored.startsWith(kBinary))
        {
            QString hex = aStored.mid(2);
            if (IsHex(hex))
            {
                v.Type = rdBinary;
                v.Bytes = QByteArray::fromHex(hex.toLatin1());
            }
        }
        else if (aStored.startsWith(kString))
        {
            QString body = aStored.mid(2);
            // The length check keeps a lone quote from being taken as both the opening and the
            // closing one.
            if (body.size() >= 2 && body.startsWith(QLatin1Char('"')) && body.endsWith(QLatin1Char('"')))
                body = body.mid(1, body.size() - 2);
            v.Type = rdString;
            v.Text = QString::fromUtf8(QByteArray::fromPercentEncoding(body.toUtf8()));
        }
        else
        {
            v.Type = rdString;
            v.Text = aStored;
        }
        return v;
    }
};

// The memory copy of one registry file. Its methods do not take Lock themselves, so callers hold
// it around the whole sequence of Reload, change and Save; the write deferred by Save is the
// exception and locks on its own.
struct TRegistry::Hive : std::enable_shared_from_this<TRegistry::Hive>
{
    // What tells whether a file changed since it was last read or written: a
    // write through a save file makes a new file (a new inode), an edit in place
    // changes the time of modification or the size.
    struct TFileStamp
    {
        bool Exists = false;
        qint64 Size = -1;
        quint64 Inode = 0;
        qint64 ModifiedSec = 0;
        qint64 ModifiedNsec = 0;

        static TFileStamp Of(const QString& aFileName)
        {
            TFileStamp s;
            struct stat st;
            // A file that cannot be examined gives the default stamp, the same as a missing file.
            if (::stat(QFile::encodeName(aFileName).constData(), &st) != 0)
                return s;
            s.Exists = true;
            s.Size = st.st_size;
            s.Inode = st.st_ino;
            s.ModifiedSec = st.st_mtim.tv_sec;
            s.ModifiedNsec = st.st_mtim.tv_nsec;
            return s;
        }
        bool operator==(const TFileStamp&) const = default;
    };

    // The text is read by the first Reload, not here: a file too large to be
    // a registry must be set aside before anything reads it.
    explicit Hive(const QString& aFileName) : FileName(aFileName)
    {
        Ini.Rename(aFileName, false);
        Ini.SetOwnerOnly(true);
    }

    // Re-reads the file when another writer changed it since this process
    // last read or wrote it; false (memory unchanged) when it exists but
    // cannot be read, so that a following write does not replace it. While
    // changes wait for the end of a TRegistryUpdate the memory is the newer
    // copy and the file is not read.
    bool Reload()
    {
        if (Pending)
            return true;
        // Taken before the file is read: if another writer changes it meanwhile, the remembered
        // stamp is the older one and the next Reload reads again.
        const TFileStamp stamp = TFileStamp::Of(FileName);
        if (!stamp.Exists)
        {
            // A file that is gone counts as an empty registry and not as a failure, so the next
            // write can create it.
            Ini.Clear();
            Stamp = stamp;
            return true;
        }
        // A new Hive has the default stamp with Exists false, so an existing file always differs
        // the first time and is read.
        if (stamp == Stamp)
            return true;
        if (stamp.Size > MaxRegistryFileSize)
            return SetAside();
        QFile f(FileName);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        Ini.FromAnsi(f.readAll());
        Stamp = stamp;
        return true;
    }

    // Writes the file, or, inside a TRegistryUpdate, marks it to be written
    // when the outermost update ends. On failure the memory is put back to
    // the file's state and the failure raised.
    void Save()
    {
        // The pending entry takes this shared pointer, since the last TRegistry using the hive may
        // go before the update ends.
        std::shared_ptr<Hive> self = shared_from_this();
        if (TheUpdates().Hold(self, [this] {
                // Runs from TRegistryUpdate::Finish, where no hive lock is held. If another thread
                // ends the update while Save is still under way, the write waits here until Save
                // has set Pending and its caller has let go of the lock.
                std::lock_guard<std::mutex> g(Lock);
                Write();
            }))
        {
            Pending = true;
            return;
        }
        Write();
    }

    void Write()
    {
        // Must be cleared before anything can fail: Reload returns at once while Pending is set,
        // and the guard below could then not restore the memory.
        Pending = false;
        auto reload = qScopeGuard([this] {
            // The default stamp cannot equal that of an existing file, so Reload is forced to read
            // it again and drops the changes that could not be saved.
            Stamp = TFileStamp();
            Reload();
        });
        QDir().mkpath(QFileInfo(FileName).absolutePath());
        Ini.UpdateFile();
        // Records the file just written, so the next Reload does not take this process's own write
        // for a foreign change.
        Stamp = TFileStamp::Of(FileName);
        reload.dismiss();
    }

    // A registry file is a few kilobytes; one far beyond that (a runaway
    // writer, a wrong file) would take seconds to read at every key opened.
    // It is kept beside as "<name>.damaged" and the defaults are used.
    bool SetAside()
    {
        const QString damaged = FileName + QStringLiteral(".damaged");
        // QFile::rename does not overwrite an existing file, so an older damaged copy has to go
        // first.
        QFile::remove(damaged);
        const bool moved = QFile::rename(FileName, damaged);
        if (TracingOn)
            TTrace::Instance().SendError(
                moved ? QStringLiteral("The registry file \"%1\" is too large to be read; it was set aside as \"%2\".")
                            .arg(FileName, damaged)
                      : QStringLiteral("The registry file \"%1\" is too large to be read and cannot be set aside.")
                            .arg(FileName));
        Ini.Clear();
        // Not moved (a folder that cannot be written): the file is left
        // alone and not read again while it stays the same.
        Stamp = TFileStamp::Of(FileName);
        return true;
    }

    // A key also exists when only something below it has a section: "\A\B" alone makes "\A" exist.
    bool KeyExists(const QString& aSection) const
    {
        if (aSection == kRoot || Ini.SectionExists(aSection))
            return true;
        const QString prefix = ChildPrefix(aSection);
        QStringList sections;
        Ini.ReadSections(sections);
        for (const QString& s : sections)
            if (s.startsWith(prefix, Qt::CaseInsensitive))
                return true;
        return false;
    }

    // A key with no values is an empty section.
    void EnsureKey(const QString& aSection)
    {
        // An existing section is left alone, which also spares a real value named "_" from being
        // deleted with the probe.
        if (aSection == kRoot || Ini.SectionExists(aSection))
            return;
        const QString probe = QStringLiteral("_");
        // Writing a value creates the section and deleting it again leaves the section empty.
        Ini.WriteString(aSection, probe, QString());
        Ini.DeleteKey(aSection, probe);
    }

    QStringList ValueNames(const QString& aSection) const
    {
        QStringList lines, names;
        Ini.ReadSectionValues(aSection, lines);
        for (const QString& l : lines)
        {
            // The first "=" ends the name; later ones belong to the value, which may contain them
            // unescaped.
            int eq = l.indexOf(QLatin1Char('='));
            if (eq >= 0)
                names << l.left(eq);
        }
        return names;
    }

    QStringList SubKeyNames(const QString& aSection) const
    {
        const QString prefix = ChildPrefix(aSection);
        QStringList sections, names;
        Ini.ReadSections(sections);
        for (const QString& s : sections)
        {
            // The length test skips the key's own section at the root, where section and prefix
            // are both a single backslash.
            if (s.size() <= prefix.size() || !s.startsWith(prefix, Qt::CaseInsensitive))
                continue;
            // Takes the first part after the prefix: below "\A\" the section "\A\B\C" gives B,
            // even when "\A\B" has no section of its own. Names differing only in case are listed
            // once, in the spelling found first.
            QString child = s.mid(prefix.size()).section(QLatin1Char('\\'), 0, 0);
            if (!child.isEmpty() && !names.contains(child, Qt::CaseInsensitive))
                names << child;
        }
        return names;
    }

    const QString FileName;
    TMemIniFile Ini;
    std::mutex Lock;
    // The file as last read or written by this process.
    TFileStamp Stamp;
    // Changes wait for the end of a TRegistryUpdate.
    bool Pending = false;
};

// Open registry objects follow the change at their next access, because CurrentHive compares the
// file name each time. An empty folder restores the standard location.
void SetRegistryFolderOverride(TRootKey aRoot, const QString& aFolder)
{
    Overrides& o = TheOverrides();
    std::lock_guard<std::mutex> g(o.Lock);
    o.Folder[aRoot == HKEY_LOCAL_MACHINE ? 1 : 0] = aFolder;
}

QString RegistryFolder(TRootKey aRoot)
{
    {
        Overrides& o = TheOverrides();
        std::lock_guard<std::mutex> g(o.Lock);
        const QString& f = o.Folder[aRoot == HKEY_LOCAL_MACHINE ? 1 : 0];
        if (!f.isEmpty())
            return f;
    }
    QString base;
    if (aRoot == HKEY_CURRENT_USER)
        base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    else
    {
        // The last generic location is the system-wide one (/etc/xdg).
        const QStringList all = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
        base = all.isEmpty() ? QStringLiteral("/etc/xdg") : all.last();
    }
    return base + QLatin1Char('/') + kMakerFolder;
}

QString RegistryFileName(TRootKey aRoot) { return RegistryFolder(aRoot) + QLatin1Char('/') + kHiveFile; }

// One shared copy per hive file while any registry object uses it.
std::shared_ptr<TRegistry::Hive> TRegistry::AcquireHive(const QString& aFileName)
{
    struct HiveTable
    {
        std::mutex Lock;
        std::map<QString, std::weak_ptr<Hive>> Hives;
    };
    // Never destroyed: settings objects that outlive main() (a process-wide
    // instance freed by the exit handlers) still save through the registry,
    // and a table destroyed before them would be used after its end.
    static HiveTable& table = *new HiveTable;
    std::lock_guard<std::mutex> g(table.Lock);
    // The table holds weak pointers, so it does not keep a hive alive. A hive that waits in an
    // update is still alive through its pending entry, and a new registry object gets that same
    // copy with its unsaved changes.
    auto& slot = table.Hives[aFileName];
    std::shared_ptr<TRegistry::Hive> h = slot.lock();
    if (!h)
    {
        h = std::make_shared<TRegistry::Hive>(aFileName);
        slot = h;
    }
    // Drop the slots of hives nobody uses any more.
    for (auto it = table.Hives.begin(); it != table.Hives.end();)
        it = it->second.expired() ? table.Hives.erase(it) : std::next(it);
    return h;
}

// ---------------------------------------------------------------- TRegistry

TRegistry::TRegistry(unsigned aAccess) : FAccess(aAccess) {}

TRegistry::~TRegistry() = default;

void TRegistry::SetRootKey(TRootKey aRoot)
{
    if (aRoot == FRootKey)
        return;
    FRootKey = aRoot;
    // The section belongs to the old root's file, so the key cannot stay open. Setting the same
    // root again returns earlier and keeps it open.
    CloseKey();
}

TRegistry::Hive& TRegistry::CurrentHive()
{
    const QString file = RegistryFileName(FRootKey);
    // The file name is worked out at every access, so a new root key or folder override switches
    // to another hive here.
    if (!FHive || FHive->FileName != file)
        FHive = AcquireHive(file);
    return *FHive;
}

// Writing needs both the access right and the per-user root; the machine-wide registry is
// read-only here whatever access was asked for.
bool TRegistry::CanWrite() const { return (FAccess & KEY_SET_VALUE) != 0 && FRootKey == HKEY_CURRENT_USER; }

QString TRegistry::ResolveKey(const QString& aKey) const
{
    // With "\A" open, "B" means "\A\B" and "\B" means the key B at the root. With no key open,
    // every path starts at the root.
    const bool absolute = aKey.startsWith(QLatin1Char('\\')) || !FHasKey;
    return JoinSection(absolute ? kRoot : FCurrentSection, SplitKey(aKey));
}

// Unlike ResolveKey, this stays below the open key: a leading backslash is ignored, and an empty
// name gives the open key itself. An empty result means that no key is open, and the callers treat
// it as such.
QString TRegistry::SubKeySection(const QString& aSubKey) const
{
    if (!FHasKey)
        return QString();
    return JoinSection(FCurrentSection, SplitKey(aSubKey));
}

// For reading and deleting: a name that could not be stored cannot exist either, so it gives the
// empty section, which counts as not found, instead of an exception.
QString TRegistry::ReadableSection(const QString& aSubKey) const
{
    try
    {
        return SubKeySection(aSubKey);
    }
    catch (const ERegistryException&)
    {
        return QString();
    }
}

// The fields are set only after everything has succeeded, so a failed call leaves the key opened
// before in place. The Reload here also brings the memory up to date for the value reads that
// follow.
bool TRegistry::DoOpenKey(const QString& aKey, bool aCanCreate, bool aReadOnly)
{
    QString section;
    try
    {
        section = ResolveKey(aKey);
    }
    catch (const ERegistryException&)
    {
        return false;
    }
    const bool writable = !aReadOnly && CanWrite();
    Hive& h = CurrentHive();
    {
        std::lock_guard<std::mutex> g(h.Lock);
        const bool readable = h.Reload();
        if (!h.KeyExists(section))
        {
            // When the file could not be read, a key already in memory may still be opened, but
            // none is created, because saving would replace a file whose content is unknown.
            if (!aCanCreate || !writable || !readable)
                return false;
            h.EnsureKey(section);
            try
            {
                h.Save();
            }
            catch (const Exception&)
            {
                return false;
            }
        }
    }
    FHasKey = true;
    FKeyWritable = writable;
    FCurrentSection = section;
    // Drops the leading backslash: section "\A\B" has the path "A\B", and the root has an empty
    // path.
    FCurrentPath = section == kRoot ? QString() : section.mid(1);
    return true;
}

bool TRegistry::OpenKey(const QString& aKey, bool aCanCreate) { return DoOpenKey(aKey, aCanCreate, false); }

bool TRegistry::OpenKeyReadOnly(const QString& aKey) { return DoOpenKey(aKey, false, true); }

void TRegistry::CloseKey()
{
    FHasKey = false;
    FKeyWritable = false;
    FCurrentPath.clear();
    FCurrentSection.clear();
}

bool TRegistry::KeyExists(const QString& aKey)
{
    QString section;
    try
    {
        section = ResolveKey(aKey);
    }
    catch (const ERegistryException&)
    {
        return false;
    }
    Hive& h = CurrentHive();
    std::lock_guard<std::mutex> g(h.Lock);
    // The result is not needed: when the file cannot be read, the answer comes from the memory as
    // last read.
    h.Reload();
    return h.KeyExists(section);
}

// Creates the key without opening it; one that exists already counts as success. Unlike DeleteKey
// and OpenKey, failures are raised with their reason.
bool TRegistry::CreateKey(const QString& aKey)
{
    const QString failed = QStringLiteral("Failed to create key %1").arg(aKey);
    QString section;
    try
    {
        section = ResolveKey(aKey);
    }
    catch (const ERegistryException& e)
    {
        throw ERegistryException(failed + QStringLiteral(". ") + e.Message());
    }
    if (!CanWrite())
        throw ERegistryException(failed);
    Hive& h = CurrentHive();
    std::lock_guard<std::mutex> g(h.Lock);
    if (!h.Reload())
        throw ERegistryException(failed + QStringLiteral(". Cannot read \"%1\".").arg(h.FileName));
    if (h.KeyExists(section))
        return true;
    h.EnsureKey(section);
    try
    {
        h.Save();
    }
    catch (const Exception& e)
    {
        throw ERegistryException(failed + QStringLiteral(". ") + e.Message());
    }
    return true;
}

bool TRegistry::DeleteKey(const QString& aKey)
{
    QString section;
    try
    {
        section = ResolveKey(aKey);
    }
    catch (const ERegistryException&)
    {
        return false;
    }
    return CanWrite() && RemoveKey(section);
}

bool TRegistry::RemoveKey(const QString& aSection)
{
    // The root cannot be removed, and an empty section means that there is no key.
    if (aSection.isEmpty() || aSection == kRoot)
        return false;
    Hive& h = CurrentHive();
    std::lock_guard<std::mutex> g(h.Lock);
    if (!h.Reload())
        return false;
    const QString prefix = ChildPrefix(aSection);
    QStringList sections;
    // The names are copied into a list first, so erasing sections does not disturb the loop.
    h.Ini.ReadSections(sections);
    bool any = false;
    for (const QString& s : sections)
        if (s.compare(aSection, Qt::CaseInsensitive) == 0 || s.startsWith(prefix, Qt::CaseInsensitive))
        {
            h.Ini.EraseSection(s);
            any = true;
        }
    if (!any)
        return false;
    try
    {
        h.Save();
    }
    catch (const Exception&)
    {
        return false;
    }
    return true;
}

bool TRegistry::SectionKeyExists(const QString& aSection)
{
    if (aSection.isEmpty())
        return false;
    Hive& h = CurrentHive();
    std::lock_guard<std::mutex> g(h.Lock);
    return h.KeyExists(aSection);
}

QStringList TRegistry::SubKeyNames(const QString& aSection)
{
    if (aSection.isEmpty())
        return {};
    Hive& h = CurrentHive();
    std::lock_guard<std::mutex> g(h.Lock);
    return h.SubKeyNames(aSection);
}

QStringList TRegistry::ValueNames(const QString& aSection)
{
    if (aSection.isEmpty())
        return {};
    Hive& h = CurrentHive();
    std::lock_guard<std::mutex> g(h.Lock);
    return h.ValueNames(aSection);
}

bool TRegistry::HasSubKeys() { return !SubKeyNames(FHasKey ? FCurrentSection : QString()).isEmpty(); }

void TRegistry::GetKeyNames(QStringList& aNames) { aNames = SubKeyNames(FHasKey ? FCurrentSection : QString()); }

void TRegistry::GetValueNames(QStringList& aNames) { aNames = ValueNames(FHasKey ? FCurrentSection : QString()); }

// Reads the memory without a Reload, so a change by another process shows up only after the next
// call that reloads. Returns true for an undecodable value too, with the type rdUnknown, so
// callers must check the type.
bool TRegistry::Lookup(const QString& aSection, const QString& aName, StoredValue& aValue)
{
    if (aSection.isEmpty())
        return false;
    Hive& h = CurrentHive();
    std::lock_guard<std::mutex> g(h.Lock);
    if (!h.Ini.ValueExists(aSection, aName))
        return false;
    aValue = StoredValue::Decode(h.Ini.ReadString(aSection, aName, QString()));
    return true;
}

// For the reads that have no default: a missing value or no open key raises.
TRegistry::StoredValue TRegistry::Fetch(const QString& aName)
{
    StoredValue v;
    if (!FHasKey || !Lookup(FCurrentSection, aName, v))
        throw GetDataFailed(aName);
    return v;
}

// The single path for writing values. aCreateKey tells what happens when the section is not there:
// TRegistry passes false, so writing through a key deleted meanwhile fails instead of bringing it
// back; TRegistryIniFile passes true, so a section comes into being with its first value.
void TRegistry::Store(const QString& aSection, const QString& aName, const QString& aEncoded, bool aCreateKey)
{
    if (!FHasKey || !FKeyWritable || aSection.isEmpty())
        throw SetDataFailed(aName);
    CheckValueName(aName);
    Hive& h = CurrentHive();
    std::lock_guard<std::mutex> g(h.Lock);
    // The whole file is written on each save, so changes made by others have to be read in first
    // or they would be lost.
    if (!h.Reload())
        throw SetDataFailed(aName, QStringLiteral("Cannot read \"%1\".").arg(h.FileName));
    if (!aCreateKey && !h.KeyExists(aSection))
        throw SetDataFailed(aName, QStringLiteral("The key has been deleted."));
    h.Ini.WriteString(aSection, aName, aEncoded);
    try
    {
        // Inside a TRegistryUpdate this only marks the hive; a failure to write then comes from
        // Finish and not from here.
        h.Save();
    }
    catch (const Exception& e)
    {
        throw SetDataFailed(aName, e.Message());
    }
}

// Reports failure as false without raising, including a value that is not there and a key opened
// for reading only.
bool TRegistry::RemoveValue(const QString& aSection, const QString& aName)
{
    if (!FHasKey || !FKeyWritable || aSection.isEmpty())
        return false;
    Hive& h = CurrentHive();
    std::lock_guard<std::mutex> g(h.Lock);
    if (!h.Reload() || !h.Ini.ValueExists(aSection, aName))
        return false;
    h.Ini.DeleteKey(aSection, aName);
    try
    {
        h.Save();
    }
    catch (const Exception&)
    {
        return false;
    }
    return true;
}

bool TRegistry::ValueExists(const QString& aName)
{
    StoredValue v;
    return FHasKey && Lookup(FCurrentSection, aName, v);
}

bool TRegistry::DeleteValue(const QString& aName) { return RemoveValue(FCurrentSection, aName); }

// rdUnknown stands for a missing value as well as for one that cannot be decoded; ValueExists
// tells them apart.
TRegDataType TRegistry::GetDataType(const QString& aName)
{
    StoredValue v;
    if (!FHasKey || !Lookup(FCurrentSection, aName, v))
        return rdUnknown;
    return v.Type;
}

// A missing value gives an empty string, while the other typed reads raise; a value of another
// type raises here too.
QString TRegistry::ReadString(const QString& aName)
{
    StoredValue v;
    if (!FHasKey || !Lookup(FCurrentSection, aName, v))
        return QString();
    if (v.Type != rdString)
        throw InvalidType(aName);
    return v.Text;
}

int TRegistry::ReadInteger(const QString& aName)
{
    StoredValue v = Fetch(aName);
    if (v.Type != rdInteger)
        throw InvalidType(aName);
    return v.Int;
}

bool TRegistry::ReadBool(const QString& aName) { return ReadInteger(aName) != 0; }

double TRegistry::ReadFloat(const QString& aName)
{
    StoredValue v = Fetch(aName);
    double d = 0;
    // A double has no type of its own: it is a binary value of exactly 8 bytes, and any other
    // length counts as a wrong type.
    if (v.Type != rdBinary || !BytesDouble(v.Bytes, d))
        throw InvalidType(aName);
    return d;
}

TDateTime TRegistry::ReadDateTime(const QString& aName) { return ReadFloat(aName); }

QByteArray TRegistry::ReadBinaryData(const QString& aName)
{
    StoredValue v = Fetch(aName);
    if (v.Type != rdBinary)
        throw InvalidType(aName);
    return v.Bytes;
}

// The Def reads never tell why they fell back: no open key, a missing value and a value of another
// type all give the default.
QString TRegistry::ReadStringDef(const QString& aName, const QString& aDefault)
{
    StoredValue v;
    if (FHasKey && Lookup(FCurrentSection, aName, v) && v.Type == rdString)
        return v.Text;
    return aDefault;
}

int TRegistry::ReadIntegerDef(const QString& aName, int aDefault)
{
    StoredValue v;
    if (FHasKey && Lookup(FCurrentSection, aName, v) && v.Type == rdInteger)
        return v.Int;
    return aDefault;
}

// The default passes through as 1 or 0, and any stored integer other than 0 counts as true.
bool TRegistry::ReadBoolDef(const QString& aName, bool aDefault) { return ReadIntegerDef(aName, aDefault ? 1 : 0) != 0; }

double TRegistry::ReadFloatDef(const QString& aName, double aDefault)
{
    StoredValue v;
    double d = 0;
    if (FHasKey && Lookup(FCurrentSection, aName, v) && v.Type == rdBinary && BytesDouble(v.Bytes, d))
        return d;
    return aDefault;
}

TDateTime TRegistry::ReadDateTimeDef(const QString& aName, TDateTime aDefault) { return ReadFloatDef(aName, aDefault); }

void TRegistry::WriteString(const QString& aName, const QString& aValue)
{
    Store(FCurrentSection, aName, EncodeString(aValue), false);
}

void TRegistry::WriteInteger(const QString& aName, int aValue) { Store(FCurrentSection, aName, EncodeInteger(aValue), false); }

void TRegistry::WriteBool(const QString& aName, bool aValue) { WriteInteger(aName, aValue ? 1 : 0); }

void TRegistry::WriteFloat(const QString& aName, double aValue)
{
    Store(FCurrentSection, aName, EncodeBinary(DoubleBytes(aValue)), false);
}

void TRegistry::WriteDateTime(const QString& aName, TDateTime aValue) { WriteFloat(aName, aValue); }

void TRegistry::WriteBinaryData(const QString& aName, const QByteArray& aValue)
{
    Store(FCurrentSection, aName, EncodeBinary(aValue), false);
}

// ---------------------------------------------------------------- TRegistryIniFile

TRegistryIniFile::TRegistryIniFile(const QString& aKeyPath, unsigned aAccess, TRootKey aRoot)
    : FFileName(aKeyPath), FReg(aAccess)
{
    // The root comes first: CanWrite depends on it, and changing it later would close the key.
    FReg.SetRootKey(aRoot);
    if (FReg.CanWrite())
        FReg.OpenKey(aKeyPath, true);
    else
        FReg.OpenKeyReadOnly(aKeyPath);
}

TRegistryIniFile::~TRegistryIniFile() = default;

// Lets the number writers below keep the type a value already has; a missing value gives
// rdUnknown.
TRegDataType TRegistryIniFile::TypeOf(const QString& aSection, const QString& aIdent) const
{
    TRegistry::StoredValue v;
    const QString s = FReg.ReadableSection(aSection);
    return FReg.Lookup(s, aIdent, v) ? v.Type : rdUnknown;
}

void TRegistryIniFile::Put(const QString& aSection, const QString& aIdent, const QString& aEncoded)
{
    QString s;
    try
    {
        // Uses SubKeySection and not ReadableSection, so an invalid section name is reported along
        // with the value that could not be set.
        s = FReg.SubKeySection(aSection);
    }
    catch (const ERegistryException& e)
    {
        throw SetDataFailed(aIdent, e.Message());
    }
    FReg.Store(s, aIdent, aEncoded, true);
}

QString TRegistryIniFile::ReadString(const QString& aSection, const QString& aIdent, const QString& aDefault) const
{
    TRegistry::StoredValue v;
    if (!FReg.Lookup(FReg.ReadableSection(aSection), aIdent, v))
        return aDefault;
    if (v.Type == rdString)
        return v.Text;
    // An integer is handed out as its decimal text, since callers of the ini interface may ask for
    // any value as text. Binary and unreadable values give the default.
    if (v.Type == rdInteger)
        return QString::number(v.Int);
    return aDefault;
}

void TRegistryIniFile::WriteString(const QString& aSection, const QString& aIdent, const QString& aValue)
{
    Put(aSection, aIdent, EncodeString(aValue));
}

void TRegistryIniFile::ReadSection(const QString& aSection, QStringList& aKeys) const
{
    aKeys = FReg.ValueNames(FReg.ReadableSection(aSection));
}

void TRegistryIniFile::ReadSections(QStringList& aSections) const
{
    // Lists the direct subkeys of the open key, not deeper ones.
    aSections = FReg.SubKeyNames(FReg.FHasKey ? FReg.FCurrentSection : QString());
}

void TRegistryIniFile::ReadSectionValues(const QString& aSection, QStringList& aValues) const
{
    QStringList names;
    ReadSection(aSection, names);
    aValues.clear();
    // ReadString has no text for a binary value, so such a value is listed as "name=" with nothing
    // after it.
    for (const QString& n : names)
        aValues << n + QLatin1Char('=') + ReadString(aSection, n, QString());
}

void TRegistryIniFile::EraseSection(const QString& aSection)
{
    const QString s = FReg.ReadableSection(aSection);
    if (s.isEmpty() || !FReg.FKeyWritable)
        return;
    // Reached with an empty section name, which stands for the open key itself.
    if (s == FReg.FCurrentSection)
    {
        // The key itself: its values go, the key and its subkeys stay.
        for (const QString& n : FReg.ValueNames(s))
            FReg.RemoveValue(s, n);
        return;
    }
    FReg.RemoveKey(s);
}

void TRegistryIniFile::DeleteKey(const QString& aSection, const QString& aIdent)
{
    FReg.RemoveValue(FReg.ReadableSection(aSection), aIdent);
}

bool TRegistryIniFile::SectionExists(const QString& aSection) const
{
    return FReg.SectionKeyExists(FReg.ReadableSection(aSection));
}

bool TRegistryIniFile::ValueExists(const QString& aSection, const QString& aIdent) const
{
    TRegistry::StoredValue v;
    return FReg.Lookup(FReg.ReadableSection(aSection), aIdent, v);
}

int TRegistryIniFile::ReadInteger(const QString& aSection, const QString& aIdent, int aDefault) const
{
    TRegistry::StoredValue v;
    if (!FReg.Lookup(FReg.ReadableSection(aSection), aIdent, v))
        return aDefault;
    if (v.Type == rdInteger)
        return v.Int;
    // Numbers written as text are accepted too: S:"42" reads as 42, and text that is no number
    // gives the default.
    if (v.Type == rdString)
        return StrToIntDef(v.Text, aDefault);
    return aDefault;
}

void TRegistryIniFile::WriteInteger(const QString& aSection, const QString& aIdent, int aValue)
{
    // A value stored as text stays text: where S:"5" stands, writing 7 gives S:"7"; otherwise it
    // becomes I:7. Readers that expect a string thus go on working.
    if (TypeOf(aSection, aIdent) == rdString)
        Put(aSection, aIdent, EncodeString(IntToStr(aValue)));
    else
        Put(aSection, aIdent, EncodeInteger(aValue));
}

void TRegistryIniFile::WriteBool(const QString& aSection, const QString& aIdent, bool aValue)
{
    WriteInteger(aSection, aIdent, aValue ? 1 : 0);
}

double TRegistryIniFile::ReadFloat(const QString& aSection, const QString& aIdent, double aDefault) const
{
    TRegistry::StoredValue v;
    if (!FReg.Lookup(FReg.ReadableSection(aSection), aIdent, v))
        return aDefault;
    double d = aDefault;
    // A binary value of another length leaves d alone and falls through to the default.
    if (v.Type == rdBinary && BytesDouble(v.Bytes, d))
        return d;
    if (v.Type == rdString)
        return StrToFloatDef(v.Text, aDefault);
    return aDefault;
}

void TRegistryIniFile::WriteFloat(const QString& aSection, const QString& aIdent, double aValue)
{
    // Keeps the text form as WriteInteger does; a new value, or one of another type, is stored as
    // the 8 bytes of the double.
    if (TypeOf(aSection, aIdent) == rdString)
        Put(aSection, aIdent, EncodeString(FloatToStr(aValue)));
    else
        Put(aSection, aIdent, EncodeBinary(DoubleBytes(aValue)));
}

QByteArray TRegistryIniFile::ReadBinary(const QString& aSection, const QString& aIdent) const
{
    TRegistry::StoredValue v;
    if (!FReg.Lookup(FReg.ReadableSection(aSection), aIdent, v))
        return QByteArray();
    if (v.Type == rdBinary)
        return v.Bytes;
    // Binary data kept as text is left to the base class to interpret.
    if (v.Type == rdString)
        return TCustomIniFile::ReadBinary(aSection, aIdent);
    return QByteArray();
}

void TRegistryIniFile::WriteBinary(const QString& aSection, const QString& aIdent, const QByteArray& aValue)
{
    Put(aSection, aIdent, EncodeBinary(aValue));
}

// ---------------------------------------------------------- TRegistryUpdate

TRegistryUpdate::TRegistryUpdate() { TheUpdates().Begin(); }

// An exception must not leave a destructor, so a failed write is at most traced here. Callers that
// need to know of it call Finish themselves.
TRegistryUpdate::~TRegistryUpdate()
{
    if (FFinished)
        return;
    try
    {
        Finish();
    }
    catch (const Exception& e)
    {
        if (TracingOn)
            TTrace::Instance().SendError(e.Message());
    }
}

void TRegistryUpdate::Finish()
{
    if (FFinished)
        return;
    // Set before the writes: if Finish raises, the destructor must not end the update a second
    // time, which would take a level from an enclosing update.
    FFinished = true;
    QString failure;
    // For an inner update the list is empty and nothing is written. The list lives until the loop
    // ends and keeps each hive alive for its write.
    for (const TRegistryUpdates::TPendingWrite& p : TheUpdates().End())
    {
        try
        {
            p.Write();
        }
        catch (const Exception& e)
        {
            // One file that fails does not stop the others; only the first reason is kept for the
            // exception raised at the end.
            if (failure.isEmpty())
                failure = e.Message();
        }
    }
    if (!failure.isEmpty())
        throw ERegistryException(QStringLiteral("The registry could not be saved. ") + failure);
}
