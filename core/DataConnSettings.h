#pragma once
// Database connection settings of this computer: the client database and
// the support databases (reports, languages, asset allocation ...) are
// Firebird databases reached either on this computer ("Local DB") or
// through a database server on the network ("Remote DB"). The machine
// settings (core/INIFileConfig.h) own one TDataConnSettings, load and save
// it in the registry below "Database" and configure the connections from
// the active set. Every effective change made through a setter is passed
// to the owner's change handler.
//
// Paths are this system's paths: '/' separators, kept and compared with
// their case. Host and user names are compared ignoring case; passwords
// with case (a password that differs only in case is another password).
//
// Passwords are never written in the clear: they are stored sealed with the
// user's protection key (platform/protect). The scrambled form that earlier
// versions wrote (EncodeINIValue(ScramblePassword(p))) is still read, and
// rewritten sealed at the next save.
#include "core/NotifyEvents.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class TCustomIniFile;

// Which connection settings are in use.
enum TDBConnType { dbctLocal = 0, dbctRemote = 1 };

// Items of the connection-kind choice, and the names used in descriptions.
extern const std::array<QLatin1String, 2> DBConnTypeNames;      // "Local", "Remote"
extern const std::array<QLatin1String, 2> DBConnTypeDescrips;   // "Local DB", "Remote DB"

// The database server's administrator account.
inline constexpr char DefaultAdminUserName[] = "SYSDBA";
// The client database's file name in the data folder.
inline constexpr char DefaultClientDBFileName[] = "PELXClientData.FDB";
// The loopback host name of this computer.
inline constexpr char LoopbackHostName[] = "localhost";

// Settings of the installation, written by the installer into the local
// machine's hive below this key; the program only reads them.
inline constexpr char InstallationRegistryKey[] = "\\Software\\Fenwold, Inc.\\Installation";

// The password the installed database server gives its administrator
// account out of the box: the installation's string value "DBAdminPassword"
// (read at every call). The program keeps no copy of its own; without that
// value it is empty (the embedded engine does not check it). It is the
// default of every administrator password setting below.
QString DefaultAdminPassword();

// Reads a stored password. A sealed value is opened with the user's key; a
// value the key cannot open gives aDefault. Any other value is an earlier
// version's: with aScrambled it is ScramblePassword(DecodeINIValue(stored)),
// otherwise it is taken as it is. A missing value gives aDefault.
QString ReadStoredPassword(const TCustomIniFile& aReg, const QString& aSection, const QString& aIdent,
                           const QString& aDefault, bool aScrambled);
// Writes a password sealed with the user's key. Raises EProtectError when
// no key can be read or made (nothing is written then).
void WriteStoredPassword(TCustomIniFile& aReg, const QString& aSection, const QString& aIdent,
                         const QString& aPassword);

// Settings common to local and remote connections: the support databases'
// folder and its history.
class TBaseConnSettings
{
public:
    // aOnChangeEvent is called with this object after every effective change.
    explicit TBaseConnSettings(const TNotifyEvent& aOnChangeEvent);
    virtual ~TBaseConnSettings();
    TBaseConnSettings(const TBaseConnSettings&) = delete;
    TBaseConnSettings& operator=(const TBaseConnSettings&) = delete;

    // Name of this set's registry key.
    virtual QString GetKeyName() const = 0;
    // The support databases' folder, with a trailing '/' when set.
    virtual QString GetSupportPath() const;
    // What an object holds before its first load; nothing in the base.
    virtual void SetDefaults();
    // aReg is opened at the machine settings' key "Database".
    virtual void LoadSettings(const TCustomIniFile& aReg);
    virtual void SaveSettings(TCustomIniFile& aReg);

    QString SupportPath() const { return GetSupportPath(); }
    // Adds a trailing '/' when missing; when the result differs from the
    // stored folder (with case), stores it, moves it to the front of
    // SupportPathHistory and announces the change.
    void SetSupportPath(const QString& aValue);
    // The folder as stored (the local set may show the data folder instead).
    const QString& StoredSupportPath() const { return FSupportPath; }
    QStringList& SupportPathHistory() { return FSupportPathHistory; }
    const QStringList& SupportPathHistory() const { return FSupportPathHistory; }

    // This set's key exists below aReg's key.
    bool KeyExists(const TCustomIniFile& aReg) const;

protected:
    void Changed();
    // Stores aValue when it differs (by aCase) and announces; true then.
    bool SetText(QString& aField, const QString& aValue, Qt::CaseSensitivity aCase);
    bool SetFlag(bool& aField, bool aValue);
    // Inserts aValue at the front, or moves it there when present (by aCase).
    static void MoveToFront(QStringList& aList, const QString& aValue, Qt::CaseSensitivity aCase);
    // "<key>\<list>", the section of a list key below this set's key.
    QString ListSection(const QString& aList) const;

    QString FSupportPath;
    QStringList FSupportPathHistory;
    TNotifyEvent FOnChangeEvent;
};

// Adds the client database.
class TBaseDBConnSettings : public TBaseConnSettings
{
public:
    using TBaseConnSettings::TBaseConnSettings;

    void LoadSettings(const TCustomIniFile& aReg) override;
    void SaveSettings(TCustomIniFile& aReg) override;
    // A one-line description of the set.
    virtual QString GetDescrip() const = 0;
    QString Descrip() const { return GetDescrip(); }

    // The client database file (for remote connections the path on the
    // server).
    const QString& ClientDB() const { return FClientDB; }
    // When it differs (with case): stores it, moves it to the front of
    // ClientDBHistory and announces.
    void SetClientDB(const QString& aValue);
    // The same without announcing.
    void RenameClientDB(const QString& aClientDB);
    QStringList& ClientDBHistory() { return FClientDBHistory; }
    const QStringList& ClientDBHistory() const { return FClientDBHistory; }
    // The data folder + "PELXClientData.FDB".
    static QString DefaultClientDBName();

protected:
    bool StoreClientDB(const QString& aValue);

    QString FClientDB;
    QStringList FClientDBHistory;
};

// The database on this computer ("Local DB"), with optional custom
// pension, reports and languages databases (used only with "/debug").
class TDBLocalSettings : public TBaseDBConnSettings
{
public:
    explicit TDBLocalSettings(const TNotifyEvent& aOnChangeEvent);

    QString GetKeyName() const override { return QStringLiteral("Local DB"); }
    // The data folder when UseDefaultSupportDir, else the stored folder.
    QString GetSupportPath() const override;
    void SetDefaults() override;
    void LoadSettings(const TCustomIniFile& aReg) override;
    void SaveSettings(TCustomIniFile& aReg) override;
    QString GetDescrip() const override;

    // The data folder.
    static QString DefaultLocalSupportPath();

    bool UseDefaultSupportDir() const { return FUseDefaultSupportDir; }
    void SetUseDefaultSupportDir(bool aValue) { SetFlag(FUseDefaultSupportDir, aValue); }
    const QString& LocalDBPassword() const { return FLocalDBPassword; }
    void SetLocalDBPassword(const QString& aValue) { SetText(FLocalDBPassword, aValue, Qt::CaseSensitive); }
    const QString& LocalDBUserName() const { return FLocalDBUserName; }
    void SetLocalDBUserName(const QString& aValue) { SetText(FLocalDBUserName, aValue, Qt::CaseInsensitive); }

    bool UseCustomPensionDB() const { return FUseCustomPensionDB; }
    void SetUseCustomPensionDB(bool aValue) { SetFlag(FUseCustomPensionDB, aValue); }
    const QString& PensionServer() const { return FPensionServer; }
    void SetPensionServer(const QString& aValue) { SetText(FPensionServer, aValue, Qt::CaseInsensitive); }
    const QString& PensionPathDBName() const { return FPensionPathDBName; }
    void SetPensionPathDBName(const QString& aValue) { SetText(FPensionPathDBName, aValue, Qt::CaseSensitive); }
    const QString& PensionDBUserName() const { return FPensionDBUserName; }
    void SetPensionDBUserName(const QString& aValue) { SetText(FPensionDBUserName, aValue, Qt::CaseInsensitive); }
    const QString& PensionDBPassword() const { return FPensionDBPassword; }
    void SetPensionDBPassword(const QString& aValue) { SetText(FPensionDBPassword, aValue, Qt::CaseSensitive); }

    bool UseCustomReportsDB() const { return FUseCustomReportsDB; }
    void SetUseCustomReportsDB(bool aValue) { SetFlag(FUseCustomReportsDB, aValue); }
    const QString& ReportsServer() const { return FReportsServer; }
    void SetReportsServer(const QString& aValue) { SetText(FReportsServer, aValue, Qt::CaseInsensitive); }
    const QString& ReportsPathDBName() const { return FReportsPathDBName; }
    void SetReportsPathDBName(const QString& aValue) { SetText(FReportsPathDBName, aValue, Qt::CaseSensitive); }
    const QString& ReportsDBUserName() const { return FReportsDBUserName; }
    void SetReportsDBUserName(const QString& aValue) { SetText(FReportsDBUserName, aValue, Qt::CaseInsensitive); }
    const QString& ReportsDBPassword() const { return FReportsDBPassword; }
    void SetReportsDBPassword(const QString& aValue) { SetText(FReportsDBPassword, aValue, Qt::CaseSensitive); }

    bool UseCustomLanguagesDB() const { return FUseCustomLanguagesDB; }
    void SetUseCustomLanguagesDB(bool aValue) { SetFlag(FUseCustomLanguagesDB, aValue); }
    const QString& LanguagesServer() const { return FLanguagesServer; }
    void SetLanguagesServer(const QString& aValue) { SetText(FLanguagesServer, aValue, Qt::CaseInsensitive); }
    const QString& LanguagesPathDBName() const { return FLanguagesPathDBName; }
    void SetLanguagesPathDBName(const QString& aValue) { SetText(FLanguagesPathDBName, aValue, Qt::CaseSensitive); }
    const QString& LanguagesDBUserName() const { return FLanguagesDBUserName; }
    void SetLanguagesDBUserName(const QString& aValue) { SetText(FLanguagesDBUserName, aValue, Qt::CaseInsensitive); }
    const QString& LanguagesDBPassword() const { return FLanguagesDBPassword; }
    void SetLanguagesDBPassword(const QString& aValue) { SetText(FLanguagesDBPassword, aValue, Qt::CaseSensitive); }

private:
    bool FUseDefaultSupportDir = true;
    QString FLocalDBPassword;
    QString FLocalDBUserName;
    bool FUseCustomPensionDB = false;
    QString FPensionServer;
    QString FPensionPathDBName;
    QString FPensionDBUserName;
    QString FPensionDBPassword;
    bool FUseCustomReportsDB = false;
    QString FReportsServer;
    QString FReportsPathDBName;
    QString FReportsDBUserName;
    QString FReportsDBPassword;
    bool FUseCustomLanguagesDB = false;
    QString FLanguagesServer;
    QString FLanguagesPathDBName;
    QString FLanguagesDBUserName;
    QString FLanguagesDBPassword;
};

// A database server on the network ("Remote DB").
class TDBRemoteSettings : public TBaseDBConnSettings
{
public:
    explicit TDBRemoteSettings(const TNotifyEvent& aOnChangeEvent);

    QString GetKeyName() const override { return QStringLiteral("Remote DB"); }
    // Server "ServerName", client database "/databases/PELXClientData.FDB",
    // administrator user names and passwords, support databases on the
    // server, support folder the data folder.
    void SetDefaults() override;
    void LoadSettings(const TCustomIniFile& aReg) override;
    void SaveSettings(TCustomIniFile& aReg) override;
    QString GetDescrip() const override;

    const QString& Server() const { return FServer; }
    // When it differs ignoring case: stores it, moves it to the front of
    // ServerHistory and announces.
    void SetServer(const QString& aValue);
    QStringList& ServerHistory() { return FServerHistory; }
    const QStringList& ServerHistory() const { return FServerHistory; }
    const QString& SupportDBPassword() const { return FSupportDBPassword; }
    void SetSupportDBPassword(const QString& aValue) { SetText(FSupportDBPassword, aValue, Qt::CaseSensitive); }
    const QString& SupportDBUserName() const { return FSupportDBUserName; }
    void SetSupportDBUserName(const QString& aValue) { SetText(FSupportDBUserName, aValue, Qt::CaseInsensitive); }
    const QString& ClientDBPassword() const { return FClientDBPassword; }
    void SetClientDBPassword(const QString& aValue) { SetText(FClientDBPassword, aValue, Qt::CaseSensitive); }
    const QString& ClientDBUserName() const { return FClientDBUserName; }
    void SetClientDBUserName(const QString& aValue) { SetText(FClientDBUserName, aValue, Qt::CaseInsensitive); }
    bool SupportDBsAreLocal() const { return FSupportDBsAreLocal; }
    void SetSupportDBsAreLocal(bool aValue) { SetFlag(FSupportDBsAreLocal, aValue); }
    const QString& SupportDBServer() const { return FSupportDBServer; }
    void SetSupportDBServer(const QString& aValue) { SetText(FSupportDBServer, aValue, Qt::CaseSensitive); }

    // Server names this computer, ignoring case: the loopback host name,
    // the computer's name, "192.168.0.1" or the computer's first IP address.
    bool DBServerIsLocal() const;

private:
    QString FServer;
    QStringList FServerHistory;
    QString FSupportDBPassword;
    QString FSupportDBUserName;
    QString FClientDBPassword;
    QString FClientDBUserName;
    bool FSupportDBsAreLocal = false;
    QString FSupportDBServer;
};

// Both sets. Changes of either are passed on to the owner's handler (with
// the changed set as sender).
class TDataConnSettings
{
public:
    explicit TDataConnSettings(const TNotifyEvent& aOnChangeEvent);
    ~TDataConnSettings();
    TDataConnSettings(const TDataConnSettings&) = delete;
    TDataConnSettings& operator=(const TDataConnSettings&) = delete;

    TDBRemoteSettings& DBRemote() { return *FDBRemoteSettings; }
    const TDBRemoteSettings& DBRemote() const { return *FDBRemoteSettings; }
    TDBLocalSettings& DBLocal() { return *FDBLocalSettings; }
    const TDBLocalSettings& DBLocal() const { return *FDBLocalSettings; }
    // The set of a connection kind.
    TBaseDBConnSettings& Settings(TDBConnType aConnType);
    const TBaseDBConnSettings& Settings(TDBConnType aConnType) const;

    // aReg is opened at the machine settings' key "Database": the remote,
    // then the local set.
    void LoadSettings(const TCustomIniFile& aReg);
    void SaveSettings(TCustomIniFile& aReg);
    // Both sets' keys exist below aReg's key.
    bool KeysExists(const TCustomIniFile& aReg) const;
    // Appends ", " + DBConnTypeDescrips[aConnType] + ": " + that set's
    // description to aText.
    void GetDescrip(TDBConnType aConnType, QString& aText) const;

private:
    void ConnSettingsChanged(void* Sender);

    TNotifyEvent FOnChangeEvent;
    std::unique_ptr<TDBLocalSettings> FDBLocalSettings;
    std::unique_ptr<TDBRemoteSettings> FDBRemoteSettings;
};
