#pragma once
// Settings framework. Every feature keeps its preferences in one settings
// class derived from TBaseConfig, registered at start-up under a text key
// (RegisterSetupClass, see core/ConfigRegistration.h). The one container,
// TConfig (GetConfig), owns one instance of every registered class and the
// agent's settings text: an in-memory INI text that the database storage
// hands in at login (LoadFromStream) and takes back at logoff or on the save
// command (SaveToStream). Features get their object by key (GetBaseConfig or
// GetConfigAs<T>). Everything here runs on the main thread.
//
// The settings text is 8-bit text in the Western code page with CR LF line
// ends; Booleans are "1"/"0", binary values hexadecimal text.
#include "core/types/ObjectList.h"

#include <QString>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>

class QIODevice;
class TCustomIniFile;
class TMemIniFile;
class TRegistry;

class TBaseConfig;

// The path of the maker's key in the registry.
inline constexpr char MakerRegistryKey[] = "\\Software\\Fenwold, Inc.";

// Describes a settings class: its name, how to make an instance (the
// framework's only way to create one) and the class itself for lookups by
// exact class. Make one with ConfigClassOf<T>().
struct TBaseConfigClass
{
    QString ClassName;
    std::function<std::unique_ptr<TBaseConfig>(TMemIniFile* aIF)> Create;
    const std::type_info* Type = nullptr;

    // The same class exactly (a derived class is another class).
    bool SameClass(const TBaseConfigClass& aOther) const
    {
        return Type && aOther.Type && *Type == *aOther.Type;
    }
};

// Base of all settings classes. A derived class sets its defaults in its
// constructor and reads and writes its own sections of the settings text.
class TBaseConfig
{
public:
    // aIF is the settings text the object is made for; it may be null. The
    // base keeps nothing of it.
    explicit TBaseConfig(TMemIniFile* aIF);
    virtual ~TBaseConfig();
    TBaseConfig(const TBaseConfig&) = delete;
    TBaseConfig& operator=(const TBaseConfig&) = delete;

    // Reads the object's values from the settings text; nothing in the base.
    virtual void LoadSettings(TMemIniFile& aINIFile);
    // Writes the object's values into the settings text; nothing in the base.
    virtual void SaveSettings(TMemIniFile& aINIFile);
    // False in the base; the agent profile answers true.
    virtual bool UseFile() const;

    // The machine INI file (null until the machine settings provide one).
    TMemIniFile* FileINIFile() const { return FFileINIFile; }
    // The agent's settings text.
    TMemIniFile* DBINIFile() const { return FDBINIFile; }

    // A registry object with read and write access on the current user's
    // hive, opened at MakerRegistryKey (created when missing).
    static std::unique_ptr<TRegistry> OpenMakerRegistryKey();

protected:
    // Free for a settings class to mark that it is loading; the framework
    // neither sets nor reads it.
    bool FInitializing = false;

private:
    friend class TConfigClass;
    friend class TConfigClasses;
    TMemIniFile* FFileINIFile = nullptr;
    TMemIniFile* FDBINIFile = nullptr;
};

namespace ConfigDetail {
// The class name without namespaces ("TSystemSetup").
QString ClassNameOf(const std::type_info& aType);
}  // namespace ConfigDetail

template <class T>
TBaseConfigClass ConfigClassOf()
{
    static_assert(std::is_base_of_v<TBaseConfig, T>, "settings classes derive from TBaseConfig");
    static_assert(std::is_constructible_v<T, TMemIniFile*>, "settings classes are made from the settings text");
    return TBaseConfigClass{ConfigDetail::ClassNameOf(typeid(T)),
                            [](TMemIniFile* aIF) -> std::unique_ptr<TBaseConfig> { return std::make_unique<T>(aIF); },
                            &typeid(T)};
}

// One registration: a key, a settings class and, after the first request,
// its instance.
class TConfigClass
{
public:
    // Raises EInvalidOperation when the class has no way to be created.
    TConfigClass(const QString& aName, const TBaseConfigClass& aConfigClass);
    ~TConfigClass();
    TConfigClass(const TConfigClass&) = delete;
    TConfigClass& operator=(const TConfigClass&) = delete;

    const QString& Name() const { return FName; }
    const TBaseConfigClass& ConfigClass() const { return FConfigClass; }
    // The instance, created on the first request with the entry's settings
    // text; its FileINIFile is the machine INI file, its DBINIFile the
    // entry's settings text.
    TBaseConfig* Config();
    bool Initialized() const { return FConfig != nullptr; }

    void SetDBINIFile(TMemIniFile* aINIFile) { FDBINIFile = aINIFile; }
    void SetFileINIFile(TMemIniFile* aINIFile) { FFileINIFile = aINIFile; }
    TMemIniFile* DBINIFile() const { return FDBINIFile; }
    TMemIniFile* FileINIFile() const { return FFileINIFile; }

private:
    QString FName;
    TBaseConfigClass FConfigClass;
    std::unique_ptr<TBaseConfig> FConfig;
    TMemIniFile* FDBINIFile = nullptr;
    TMemIniFile* FFileINIFile = nullptr;
};

// Registrations in registration order, which is also the order of loading
// and saving.
class TConfigClasses : public TObjectList<TConfigClass>
{
public:
    using TObjectList<TConfigClass>::Add;
    // Appends a registration; returns its position.
    int Add(const QString& aName, const TBaseConfigClass& aConfigClass);
    // Replaces the entries by registrations of the same keys and classes as
    // aConfigs' (instances are not copied; the settings texts are).
    void Assign(const TConfigClasses& aConfigs);
    // The first entry whose key equals aName ignoring case, or null.
    TConfigClass* Find(const QString& aName) const;
    // The first entry of exactly that class, or null.
    TConfigClass* FindByClass(const TBaseConfigClass& aConfigClass) const;

    // Creates every instance that does not exist yet and loads each, in
    // order, from aINIFile. The first failure stops the loop and is raised;
    // objects loaded before keep their new values.
    void LoadSettings(TMemIniFile& aINIFile);
    // Saves every existing instance into aINIFile; never requested ones are
    // skipped, so their sections stay as loaded.
    void SaveSettings(TMemIniFile& aINIFile);

    void SetDBINIFile(TMemIniFile* aINIFile);
    void SetFileINIFile(TMemIniFile* aINIFile);
};

// The container: every settings object and the agent's settings text.
class TConfig
{
public:
    // Takes over the program's registrations (same keys and classes, same
    // order) with an empty settings text.
    TConfig();
    ~TConfig();
    TConfig(const TConfig&) = delete;
    TConfig& operator=(const TConfig&) = delete;

    void RegisterConfigClass(const QString& aName, const TBaseConfigClass& aSetupClass);
    // The instance registered under aName (ignoring case), created on the
    // first request; null for a key nothing is registered under.
    TBaseConfig* GetBaseConfig(const QString& aName);
    TBaseConfig* GetBaseConfigByClass(const TBaseConfigClass& aBaseConfigClass);

    // Loads every settings object from the settings text; Loaded afterwards.
    void LoadSettings();
    // Writes every existing settings object into the settings text.
    void SaveSettings();
    // Replaces the settings text by the stream's text (from its current
    // position) and loads every object from it. With no stream, or an empty
    // one, every object is loaded from an empty text, that is, reset to the
    // defaults its LoadSettings applies. A stream that cannot be read raises
    // EReadError and changes nothing.
    void LoadFromStream(QIODevice* aStream);
    // SaveSettings, then writes the whole settings text into the stream at its
    // current position (nothing when aStream is null). Raises EWriteError
    // when the stream cannot be written.
    void SaveToStream(QIODevice* aStream);

    bool SaveOnExit() const { return FSaveOnExit; }
    void SetSaveOnExit(bool aValue) { FSaveOnExit = aValue; }
    TMemIniFile* INIFile() const { return FDBINIFile.get(); }
    bool Loaded() const { return FLoaded; }
    // Set by the storage when the agent has no stored settings yet.
    bool FirstTimeLoadingConfig() const { return FFirstTimeLoadingConfig; }
    void SetFirstTimeLoadingConfig(bool aValue) { FFirstTimeLoadingConfig = aValue; }
    const TConfigClasses& Configs() const { return FConfigs; }

    // Where settings objects find the machine INI file; it is handed to every
    // settings object as its FileINIFile. Null until the machine settings
    // install a provider.
    static void SetMachineINIFileProvider(std::function<TMemIniFile*()> aProvider);
    static TMemIniFile* MachineINIFile();

private:
    bool FSaveOnExit = false;
    TConfigClasses FConfigs;
    std::unique_ptr<TMemIniFile> FDBINIFile;
    bool FLoaded = false;
    bool FFirstTimeLoadingConfig = false;
};

// Registers a settings class under aName: with the program's registrations,
// and with the container too when it exists already. Raises
// EInvalidOperation, registering nothing, for a class that cannot be created.
void RegisterSetupClass(const QString& aName, const TBaseConfigClass& aConfigClass);
// The one container, created on the first call. When creating it fails the
// message "Message creating Configuration Object: " + the error's message is
// shown and null returned.
TConfig* GetConfig();
// Frees the container with every settings object, then the program's
// registrations (program end; tests start afresh with it).
void FreeConfig();

// The settings object under aKey as its class, or null when there is none
// (or it is of another class).
template <class T>
T* GetConfigAs(const QString& aKey)
{
    TConfig* config = GetConfig();
    return config ? dynamic_cast<T*>(config->GetBaseConfig(aKey)) : nullptr;
}

// INI texts kept in streams and database fields (8-bit text, CR LF lines; a
// UTF-8 byte-order mark is recognised). The loads replace the INI object's
// whole text and raise EReadError for a stream that cannot be read; the save
// raises EWriteError for one that cannot be written.
// Reads the whole stream from position 0.
void LoadINIFromStream(TMemIniFile& aINIFile, QIODevice& aStream);
// Reads from the stream's current position.
void LoadINIFromMemoryStream(QIODevice& aStream, TMemIniFile& aINIFile);
// Writes the text at the stream's current position.
void SaveINIToStream(TMemIniFile& aINIFile, QIODevice& aStream);
// Erases every section whose name contains aText (case-sensitive), from the
// last section to the first. An empty aText erases nothing.
void EraseINISectionsContaining(TCustomIniFile& aINIFile, const QString& aText);
