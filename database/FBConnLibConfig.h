#pragma once
// Which Firebird client library the program loads, for the client database
// and for the support databases, and which on-disk-structure (ODS) versions
// it supports.
//
// Two kinds are known: the Firebird 1.5 client (ODS 10.1) and the Firebird
// 3 client (ODS 12.0). On this platform only the Firebird 3 client exists
// (the system's libfbclient); the old kind is remembered and switched to as
// stated, but every attempt to load it reports that it is not available
// (LibFileTypeAvailable).
//
// The client choice is kept in the registry below
// "\Software\Fenwold, Inc.\Database" as "ClientDBLibType" (the ordinal of
// the kind), written only for the non-default kind.
#include <QString>
#include <QStringList>

enum TFBLibFileType { flft10 = 0, flft12 = 1 };

class TFBConnLibConfig
{
public:
    // Loads the settings from the registry.
    TFBConnLibConfig();

    TFBLibFileType ClientDBLibFileType() const { return FClientDBLibFileType; }
    // Does nothing when unchanged; otherwise stores the kind and saves it.
    void SetClientDBLibFileType(TFBLibFileType aValue);
    TFBLibFileType SupportDBLibFileType() const { return FSupportDBLibFileType; }
    bool AllowSave() const { return FAllowSave; }
    void SetAllowSave(bool aValue) { FAllowSave = aValue; }

    // The program folder (with a trailing '/') + the library file of the kind.
    QString ClientDBLibFileName() const;
    QString SupportDLibBFileName() const;

    // flft10 <-> flft12, stored like any write.
    void SwitchClientDBLibFileType();

    // Reads the registry again (done once at construction).
    void Load();

    // "FB 1.56/gds32.dll" or "FB 3/fbclient.dll".
    static QString LibFileName(TFBLibFileType aLibFileType);
    // "flft10" or "flft12".
    static QString LibFileTypeName(TFBLibFileType aLibFileType);
    // "10.1", "12.0": the last is the latest.
    static QStringList SupportedODSVersions();
    static QString LatestODSVersion();
    // The text equals "10.1" or "12.0" without regard to case.
    static bool ValidODSVersion(const QString& aODSVersion);
    // Whether the client library of a kind can be loaded here: the Firebird
    // 3 client when libfbclient loads, the Firebird 1.5 client never.
    static bool LibFileTypeAvailable(TFBLibFileType aLibFileType);
    // The text given when the Firebird 1.5 client would be needed.
    static QString OldLibNotAvailableMessage();

private:
    void Save();

    TFBLibFileType FClientDBLibFileType = flft12;
    TFBLibFileType FSupportDBLibFileType = flft12;
    bool FAllowSave = true;
};

// The one instance of the program, made (and loaded) on first use.
TFBConnLibConfig& FBConnLibConfig();
