#pragma once
// The schema upgrade runner: compares the registered steps with VersionInfo,
// runs the pending steps in number order and records each one.
#include "database/DBUpdateBase.h"
#include "database/DBUpdateTypes.h"

#include <QList>
#include <QString>
#include <memory>

class TDBAccess;

class TUpdatePELXDB
{
public:
    static const QStringList& UpdateTriggers();

    // The steps of TDBAccess::DBUpdateListFactory, or the program's own.
    explicit TUpdatePELXDB(TDBAccess& aDBAccess);
    ~TUpdatePELXDB();

    // True when at least one step was pending. aCheckAll: every step tests
    // itself again, also those recorded already (no second row is written).
    bool Execute(bool aCheckAll, const TDBUpdateStatusMsg& aStatus);

    bool IsDBEncrypted();
    void PrepareForUpdate();
    void RestoreAfterUpdate();

    static QString EncryptedMessage();
    static QString NotSingleConnectionMessage();
    // The refusal of a database upgraded by a newer program version.
    static QString NewerSchemaMessage(int aDatabaseVersion, int aKnownVersion);
    // The support telephone number in the encrypted-database message (a
    // configuration text).
    static QString SupportTelephoneNumber();
    static void SetSupportTelephoneNumber(const QString& aNumber);

private:
    void RunUpdate(const TBasePELXDBUpgradeClass& aClass, bool aAlreadyApplied, const TDBUpdateStatusMsg& aStatus);

    TDBAccess& FDBAccess;
    bool FDBEncrypted = false;
    TBasePELXDBUpgradeClasses FUpdates;
    std::unique_ptr<TBasePELXDBUpgrade> FActive;
    bool FHasPassword = false;
    QString FPassword;
};
