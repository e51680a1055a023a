/*
 * Holds the local and remote database connection settings and moves them between memory and a
 * registry-style store. TDataConnSettings owns one object of each kind and gives both the same
 * handler, so a change in either reaches its own single event. Setters compare first, then store,
 * then raise the event; loading assigns the fields directly and raises nothing. Each class loads
 * and saves its base part before its own values. Passwords are read in several stored forms but
 * written in one.
 */
#include "core/DataConnSettings.h"

#include "core/NumberRoutines.h"
#include "core/RegistryLists.h"
#include "core/SystemFolders.h"
#include "core/SystemInfo.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "platform/protect/Protect.h"
#include "platform/registry/Registry.h"

const std::array<QLatin1String, 2> DBConnTypeNames = {QLatin1String("Local"), QLatin1String("Remote")};
// Position 0 is local and 1 is remote; TDataConnSettings::GetDescrip picks the label by that
// index.
const std::array<QLatin1String, 2> DBConnTypeDescrips = {QLatin1String("Local DB"), QLatin1String("Remote DB")};

namespace {

// Names compared ignoring case treat only A-Z and a-z as equal.
bool SameValue(const QString& a, const QString& b, Qt::CaseSensitivity aCase)
{
    return aCase == Qt::CaseSensitive ? a == b : SameText(a, b);
}

QString FolderWithSlash(const QString& aPath)
{
    return aPath.endsWith(QLatin1Char('/')) ? aPath : aPath + QLatin1Char('/');
}

}  // namespace

// An installation key that cannot be opened gives an empty password rather than an error. Each
// call opens the registry again, so TDBRemoteSettings::LoadSettings calls this once and uses the
// result for both of its passwords.
QString DefaultAdminPassword()
{
    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKeyReadOnly(QLatin1String(InstallationRegistryKey)))
        return QString();
    return reg.ReadStringDef(QStringLiteral("DBAdminPassword"), QString());
}

QString ReadStoredPassword(const TCustomIniFile& aReg, const QString& aSection, const QString& aIdent,
                           const QString& aDefault, bool aScrambled)
{
    // A value that cannot be read as text (missing, or binary in a
    // hand-edited registry) returns whichever default is asked for.
    const QString probe1(QChar(0xFFFE));
    const QString probe2(QChar(0xFFFF));
    const QString stored = aReg.ReadString(aSection, aIdent, probe1);
    // One probe alone could not tell a missing value from a stored text equal to it. The second
    // read settles it: if the answer changes along with the default, nothing readable is stored.
    // For an ordinary value the first comparison fails and the second read is skipped.
    if (stored == probe1 && aReg.ReadString(aSection, aIdent, probe2) == probe2)
        return aDefault;
    // Sealed text is recognised by its own form, so aScrambled matters only for text that is not
    // sealed. Sealed text that cannot be opened gives the default; returned as it stands, it would
    // be used as the password.
    if (IsProtectedText(stored))
    {
        bool ok = false;
        const QString password = UnprotectText(stored, ok);
        return ok ? password : aDefault;
    }
    // The scrambled form escapes every ':', so it never looks sealed.
    return aScrambled ? ScramblePassword(DecodeINIValue(stored)) : stored;
}

void WriteStoredPassword(TCustomIniFile& aReg, const QString& aSection, const QString& aIdent,
                         const QString& aPassword)
{
    // There is no counterpart to aScrambled here: whatever form a password was read in, the next
    // save replaces it with the result of ProtectText.
    aReg.WriteString(aSection, aIdent, ProtectText(aPassword));
}

// ---------------------------------------------------------------- TBaseConnSettings

TBaseConnSettings::TBaseConnSettings(const TNotifyEvent& aOnChangeEvent) : FOnChangeEvent(aOnChangeEvent) {}

TBaseConnSettings::~TBaseConnSettings() = default;

QString TBaseConnSettings::GetSupportPath() const { return FSupportPath; }

void TBaseConnSettings::SetDefaults() {}

void TBaseConnSettings::LoadSettings(const TCustomIniFile& aReg)
{
    // The present value is the default, so a missing key keeps what is already there: after
    // construction, the data folder for the remote settings and an empty text for the local ones.
    FSupportPath = aReg.ReadString(GetKeyName(), QStringLiteral("SupportPath"), FSupportPath);
    LoadStringsFromRegIni(aReg, ListSection(QStringLiteral("SupportPathHistory")), FSupportPathHistory);
}

void TBaseConnSettings::SaveSettings(TCustomIniFile& aReg)
{
    // The field is written rather than the result of GetSupportPath(). TDBLocalSettings answers
    // that with the data folder while its default is in use, and the folder would then be saved as
    // if it had been chosen.
    aReg.WriteString(GetKeyName(), QStringLiteral("SupportPath"), FSupportPath);
    SaveStringsToRegIni(aReg, ListSection(QStringLiteral("SupportPathHistory")), FSupportPathHistory);
}

void TBaseConnSettings::SetSupportPath(const QString& aValue)
{
    // The slash is added before the comparison, so "/data" set over a stored "/data/" is no change
    // and touches neither the history nor the event.
    const QString value = FolderWithSlash(aValue);
    if (value == FSupportPath)
        return;
    // Field and history are both updated before Changed(), so a handler that reads the settings
    // back finds them in step.
    FSupportPath = value;
    MoveToFront(FSupportPathHistory, value, Qt::CaseSensitive);
    Changed();
}

bool TBaseConnSettings::KeyExists(const TCustomIniFile& aReg) const { return aReg.SectionExists(GetKeyName()); }

void TBaseConnSettings::Changed()
{
    // ConnSettingsChanged receives the sender as void*, so code that needs the object should cast
    // it to TBaseConnSettings*, the type of this here, before going on to a derived class.
    FOnChangeEvent(this);
}

// aCase decides what counts as a change: ignoring case, "HOST" set over "host" is dropped and the
// old spelling stays. The result is true just when the value was stored and the event raised.
bool TBaseConnSettings::SetText(QString& aField, const QString& aValue, Qt::CaseSensitivity aCase)
{
    if (SameValue(aField, aValue, aCase))
        return false;
    aField = aValue;
    Changed();
    return true;
}

bool TBaseConnSettings::SetFlag(bool& aField, bool aValue)
{
    if (aField == aValue)
        return false;
    aField = aValue;
    Changed();
    return true;
}

void TBaseConnSettings::MoveToFront(QStringList& aList, const QString& aValue, Qt::CaseSensitivity aCase)
{
    // Only the first match is removed, and the loop ends there because the removal shifts the
    // later indexes. With A, B, C in the list, the value C gives C, A, B, and a new D gives D, A,
    // B, C. The length is not limited here.
    for (int i = 0; i < aList.size(); ++i)
    {
        if (SameValue(aList.at(i), aValue, aCase))
        {
            aList.removeAt(i);
            break;
        }
    }
    aList.prepend(aValue);
}

QString TBaseConnSettings::ListSection(const QString& aList) const
{
    // The list gets a subkey of its own below the settings key, which keeps its entries apart from
    // the single values stored in that key.
    return GetKeyName() + QLatin1Char('\\') + aList;
}

// ---------------------------------------------------------------- TBaseDBConnSettings

void TBaseDBConnSettings::LoadSettings(const TCustomIniFile& aReg)
{
    TBaseConnSettings::LoadSettings(aReg);
    // Unlike the support path, a missing key does not keep the present value here but takes the
    // default name.
    FClientDB = aReg.ReadString(GetKeyName(), QStringLiteral("ClientDB"), DefaultClientDBName());
    LoadStringsFromRegIni(aReg, ListSection(QStringLiteral("ClientDBHistory")), FClientDBHistory);
}

void TBaseDBConnSettings::SaveSettings(TCustomIniFile& aReg)
{
    TBaseConnSettings::SaveSettings(aReg);
    aReg.WriteString(GetKeyName(), QStringLiteral("ClientDB"), FClientDB);
    SaveStringsToRegIni(aReg, ListSection(QStringLiteral("ClientDBHistory")), FClientDBHistory);
}

// Stores the name and updates the history without raising the event, so that SetClientDB can
// announce the change and RenameClientDB can leave it unannounced. The comparison is exact, so a
// change of letter case alone counts as a new name.
bool TBaseDBConnSettings::StoreClientDB(const QString& aValue)
{
    if (aValue == FClientDB)
        return false;
    FClientDB = aValue;
    MoveToFront(FClientDBHistory, aValue, Qt::CaseSensitive);
    return true;
}

void TBaseDBConnSettings::SetClientDB(const QString& aValue)
{
    if (StoreClientDB(aValue))
        Changed();
}

// The new name goes to the front of the history, and the old one stays in the list behind it.
void TBaseDBConnSettings::RenameClientDB(const QString& aClientDB) { StoreClientDB(aClientDB); }

QString TBaseDBConnSettings::DefaultClientDBName()
{
    // No separator is inserted, so the data folder has to end with one.
    return GetDataFolder() + QLatin1String(DefaultClientDBFileName);
}

// ---------------------------------------------------------------- TDBLocalSettings

TDBLocalSettings::TDBLocalSettings(const TNotifyEvent& aOnChangeEvent) : TBaseDBConnSettings(aOnChangeEvent)
{
    // The qualified name binds the call to this class's version. While the constructor runs, an
    // override in a further derived class would not be reached anyway.
    TDBLocalSettings::SetDefaults();
}

QString TDBLocalSettings::DefaultLocalSupportPath() { return GetDataFolder(); }

QString TDBLocalSettings::GetSupportPath() const
{
    // The flag hides a chosen folder without erasing it: once it is cleared, FSupportPath applies
    // again.
    return FUseDefaultSupportDir ? DefaultLocalSupportPath() : FSupportPath;
}

void TDBLocalSettings::SetDefaults()
{
    // The values an empty registry loads; the stored support folder stays
    // empty until one is chosen (the data folder is used meanwhile).
    FClientDB = DefaultClientDBName();
    FUseDefaultSupportDir = true;
    FLocalDBUserName = QLatin1String(DefaultAdminUserName);
    FLocalDBPassword = DefaultAdminPassword();
}

void TDBLocalSettings::LoadSettings(const TCustomIniFile& aReg)
{
    TBaseDBConnSettings::LoadSettings(aReg);
    const QString k = GetKeyName();
    FUseDefaultSupportDir = aReg.ReadBool(k, QStringLiteral("UseDefaultSupportDir"), true);
    // The last argument must match how a value that is not sealed was stored: scrambled for this
    // password, plain for those of the three custom databases below.
    FLocalDBPassword = ReadStoredPassword(aReg, k, QStringLiteral("LocalDBPassword"), DefaultAdminPassword(), true);
    FLocalDBUserName = aReg.ReadString(k, QStringLiteral("LocalDBUserName"), QLatin1String(DefaultAdminUserName));
    FUseCustomPensionDB = aReg.ReadBool(k, QStringLiteral("UseCustomPensionDB"), false);
    FPensionServer = aReg.ReadString(k, QStringLiteral("CustomPensionServer"), QString());
    FPensionPathDBName = aReg.ReadString(k, QStringLiteral("CustomPensionPathDBName"), QString());
    FPensionDBUserName = aReg.ReadString(k, QStringLiteral("CustomPensionUserName"), QString());
    FPensionDBPassword = ReadStoredPassword(aReg, k, QStringLiteral("CustomPensionPassword"), QString(), false);
    FUseCustomReportsDB = aReg.ReadBool(k, QStringLiteral("UseCustomReportsDB"), false);
    FReportsServer = aReg.ReadString(k, QStringLiteral("CustomReportsServer"), QString());
    FReportsPathDBName = aReg.ReadString(k, QStringLiteral("CustomReportsPathDBName"), QString());
    FReportsDBUserName = aReg.ReadString(k, QStringLiteral("CustomReportsUserName"), QString());
    FReportsDBPassword = ReadStoredPassword(aReg, k, QStringLiteral("CustomReportsPassword"), QString(), false);
    FUseCustomLanguagesDB = aReg.ReadBool(k, QStringLiteral("UseCustomLanguagesDB"), false);
    FLanguagesServer = aReg.ReadString(k, QStringLiteral("CustomLanguagesServer"), QString());
    FLanguagesPathDBName = aReg.ReadString(k, QStringLiteral("CustomLanguagesPathDBName"), QString());
    FLanguagesDBUserName = aReg.ReadString(k, QStringLiteral("CustomLanguagesUserName"), QString());
    FLanguagesDBPassword = ReadStoredPassword(aReg, k, QStringLiteral("CustomLanguagesPassword"), QString(), false);
}

void TDBLocalSettings::SaveSettings(TCustomIniFile& aReg)
{
    TBaseDBConnSettings::SaveSettings(aReg);
    // The key names must match those in LoadSettings letter for letter apart from case; a name
    // changed on one side alone makes the next load return the default.
    const QString k = GetKeyName();
    aReg.WriteBool(k, QStringLiteral("UseDefaultSupportDir"), FUseDefaultSupportDir);
    WriteStoredPassword(aReg, k, QStringLiteral("LocalDBPassword"), FLocalDBPassword);
    aReg.WriteString(k, QStringLiteral("LocalDBUserName"), FLocalDBUserName);
    aReg.WriteBool(k, QStringLiteral("UseCustomPensionDB"), FUseCustomPensionDB);
    aReg.WriteString(k, QStringLiteral("CustomPensionServer"), FPensionServer);
    aReg.WriteString(k, QStringLiteral("CustomPensionPathDBName"), FPensionPathDBName);
    aReg.WriteString(k, QStringLiteral("CustomPensionUserName"), FPensionDBUserName);
    WriteStoredPassword(aReg, k, QStringLiteral("CustomPensionPassword"), FPensionDBPassword);
    aReg.WriteBool(k, QStringLiteral("UseCustomReportsDB"), FUseCustomReportsDB);
    aReg.WriteString(k, QStringLiteral("CustomReportsServer"), FReportsServer);
    aReg.WriteString(k, QStringLiteral("CustomReportsPathDBName"), FReportsPathDBName);
    aReg.WriteString(k, QStringLiteral("CustomReportsUserName"), FReportsDBUserName);
    WriteStoredPassword(aReg, k, QStringLiteral("CustomReportsPassword"), FReportsDBPassword);
    aReg.WriteBool(k, QStringLiteral("UseCustomLanguagesDB"), FUseCustomLanguagesDB);
    aReg.WriteString(k, QStringLiteral("CustomLanguagesServer"), FLanguagesServer);
    aReg.WriteString(k, QStringLiteral("CustomLanguagesPathDBName"), FLanguagesPathDBName);
    aReg.WriteString(k, QStringLiteral("CustomLanguagesUserName"), FLanguagesDBUserName);
    WriteStoredPassword(aReg, k, QStringLiteral("CustomLanguagesPassword"), FLanguagesDBPassword);
}

QString TDBLocalSettings::GetDescrip() const
{
    QString text = QStringLiteral("[1] Client DB: %1; [2] Default Support Path: %2").arg(FClientDB, SupportPath());
    // Items 1 and 2 are fixed, and the number advances only for a custom database in use. With
    // Reports alone it is [3]; with Pension as well, Pension is [3] and Reports [4].
    int n = 3;
    auto add = [&](bool aOn, const char* aName, const QString& aServer, const QString& aPath) {
        if (!aOn)
            return;
        // All five texts go in with one arg call, so a "%1" inside a path or in the text built so
        // far is not taken for a placeholder.
        text = QStringLiteral("%1; [%2] Custom %3 DB: Server: %4; Path: %5")
                   .arg(text, QString::number(n), QLatin1String(aName), aServer, aPath);
        ++n;
    };
    add(FUseCustomPensionDB, "Pension", FPensionServer, FPensionPathDBName);
    add(FUseCustomReportsDB, "Reports", FReportsServer, FReportsPathDBName);
    add(FUseCustomLanguagesDB, "Languages", FLanguagesServer, FLanguagesPathDBName);
    return text;
}

// ---------------------------------------------------------------- TDBRemoteSettings

TDBRemoteSettings::TDBRemoteSettings(const TNotifyEvent& aOnChangeEvent) : TBaseDBConnSettings(aOnChangeEvent)
{
    TDBRemoteSettings::SetDefaults();
}

void TDBRemoteSettings::SetDefaults()
{
    // These values stand until the first load. Loading an empty store leaves the server name empty
    // and takes the client database from DefaultClientDBName().
    FServer = QStringLiteral("ServerName");
    FClientDB = QStringLiteral("/databases/") + QLatin1String(DefaultClientDBFileName);
    FClientDBUserName = QLatin1String(DefaultAdminUserName);
    FSupportDBUserName = QLatin1String(DefaultAdminUserName);
    FClientDBPassword = DefaultAdminPassword();
    FSupportDBPassword = FClientDBPassword;
    FSupportDBsAreLocal = false;
    // The folder is stored outright, as no flag here stands in for an empty one; the base class
    // keeps it when the key is missing.
    FSupportPath = GetDataFolder();
}

void TDBRemoteSettings::LoadSettings(const TCustomIniFile& aReg)
{
    TBaseDBConnSettings::LoadSettings(aReg);
    const QString k = GetKeyName();
    const QString adminPassword = DefaultAdminPassword();
    FServer = aReg.ReadString(k, QStringLiteral("Server"), QString());
    LoadStringsFromRegIni(aReg, ListSection(QStringLiteral("ServerHistory")), FServerHistory);
    FSupportDBPassword = ReadStoredPassword(aReg, k, QStringLiteral("SupportDBPassword"), adminPassword, true);
    FSupportDBUserName = aReg.ReadString(k, QStringLiteral("SupportDBUserName"), QLatin1String(DefaultAdminUserName));
    FClientDBPassword = ReadStoredPassword(aReg, k, QStringLiteral("ClientDBPassword"), adminPassword, true);
    FClientDBUserName = aReg.ReadString(k, QStringLiteral("ClientDBUserName"), QLatin1String(DefaultAdminUserName));
    FSupportDBsAreLocal = aReg.ReadBool(k, QStringLiteral("SupportDBSLocal"), false);
    FSupportDBServer = aReg.ReadString(k, QStringLiteral("SupportDBServer"), QString());
}

void TDBRemoteSettings::SaveSettings(TCustomIniFile& aReg)
{
    TBaseDBConnSettings::SaveSettings(aReg);
    const QString k = GetKeyName();
    aReg.WriteString(k, QStringLiteral("Server"), FServer);
    SaveStringsToRegIni(aReg, ListSection(QStringLiteral("ServerHistory")), FServerHistory);
    WriteStoredPassword(aReg, k, QStringLiteral("SupportDBPassword"), FSupportDBPassword);
    aReg.WriteString(k, QStringLiteral("SupportDBUserName"), FSupportDBUserName);
    WriteStoredPassword(aReg, k, QStringLiteral("ClientDBPassword"), FClientDBPassword);
    aReg.WriteString(k, QStringLiteral("ClientDBUserName"), FClientDBUserName);
    aReg.WriteBool(k, QStringLiteral("SupportDBSLocal"), FSupportDBsAreLocal);
    aReg.WriteString(k, QStringLiteral("SupportDBServer"), FSupportDBServer);
}

QString TDBRemoteSettings::GetDescrip() const
{
    const QString text =
        QStringLiteral("[1] Client DB Server: %1; Client DB: %2; [2] Support databases ").arg(FServer, FClientDB);
    if (FSupportDBsAreLocal)
        return QStringLiteral("%1 are local: Path: %2").arg(text, SupportPath());
    return QStringLiteral("%1: Server: %2; Path: %3").arg(text, FSupportDBServer, SupportPath());
}

void TDBRemoteSettings::SetServer(const QString& aValue)
{
    // Server names are compared ignoring case, here and in the history, so retyping a name in
    // other letter case changes nothing.
    if (SameText(FServer, aValue))
        return;
    FServer = aValue;
    MoveToFront(FServerHistory, aValue, Qt::CaseInsensitive);
    Changed();
}

bool TDBRemoteSettings::DBServerIsLocal() const
{
    // An empty name is refused first; otherwise an empty FServer would count as local whenever the
    // computer name or address came back empty.
    auto same = [this](const QString& aName) { return !aName.isEmpty() && SameText(FServer, aName); };
    return same(QLatin1String(LoopbackHostName)) || same(QStringLiteral("192.168.0.1")) ||
           same(GetComputerNameStr()) || same(GetLocalIPAddress());
}

// ---------------------------------------------------------------- TDataConnSettings

TDataConnSettings::TDataConnSettings(const TNotifyEvent& aOnChangeEvent) : FOnChangeEvent(aOnChangeEvent)
{
    // The handler points to this object, so it must stay at the same address for as long as the
    // two settings objects can raise events.
    const TNotifyEvent handler = MakeNotifyEvent(this, &TDataConnSettings::ConnSettingsChanged);
    FDBLocalSettings = std::make_unique<TDBLocalSettings>(handler);
    FDBRemoteSettings = std::make_unique<TDBRemoteSettings>(handler);
}

TDataConnSettings::~TDataConnSettings() = default;

TBaseDBConnSettings& TDataConnSettings::Settings(TDBConnType aConnType)
{
    // Any value other than dbctRemote gives the local settings, so there is always an object to
    // refer to.
    if (aConnType == dbctRemote)
        return *FDBRemoteSettings;
    return *FDBLocalSettings;
}

const TBaseDBConnSettings& TDataConnSettings::Settings(TDBConnType aConnType) const
{
    if (aConnType == dbctRemote)
        return *FDBRemoteSettings;
    return *FDBLocalSettings;
}

void TDataConnSettings::LoadSettings(const TCustomIniFile& aReg)
{
    FDBRemoteSettings->LoadSettings(aReg);
    FDBLocalSettings->LoadSettings(aReg);
}

void TDataConnSettings::SaveSettings(TCustomIniFile& aReg)
{
    FDBRemoteSettings->SaveSettings(aReg);
    FDBLocalSettings->SaveSettings(aReg);
}

bool TDataConnSettings::KeysExists(const TCustomIniFile& aReg) const
{
    // Only the sections are tested, not their values, and one section alone is not enough.
    return FDBRemoteSettings->KeyExists(aReg) && FDBLocalSettings->KeyExists(aReg);
}

void TDataConnSettings::GetDescrip(TDBConnType aConnType, QString& aText) const
{
    // The index follows the same test as Settings(), so the label belongs to the object described.
    const int i = aConnType == dbctRemote ? 1 : 0;
    // Appends with a leading comma, so aText should already hold something: "X" becomes "X, Local
    // DB: " followed by the description.
    aText += QStringLiteral(", ") + DBConnTypeDescrips[i] + QStringLiteral(": ") + Settings(aConnType).Descrip();
}

void TDataConnSettings::ConnSettingsChanged(void* Sender)
{
    // The sender is passed on unchanged, so the listener receives the local or remote settings
    // object that changed and not this owner.
    FOnChangeEvent(Sender);
}
