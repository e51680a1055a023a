#pragma once
// The client database as it stands before step 1032, table by table: each test
// loads the domains, the client and person tables and just the other tables
// its steps touch, with a few rows.
#include "UpgradeTestSupport.h"

#include <QMap>
#include <QStringList>

class Steps1032Test : public UpgradeStepTest
{
protected:
    // Fixture tables: "Procedures", "CustomPlanInfo", "RothIRAInfo", "MEAInfo",
    // "PaycheckProjInfo", "RetireDistInfo", "EmployerInfo", "PensionInfo",
    // "TSPAllocInfo", "CashInfusionInfo", "SavingsInfo", "KnownIncomeInfo",
    // "Seventy2tInfo", "ReportArchive", "VersionInfo", "PaycheckInfo",
    // "RMDInfo", "FEGLIInfo". The domains, ClientInfo and PersonInfo always
    // come first.
    void LoadFixture(const QStringList& aTables, const QString& aExtraSQL = QString());
    static QStringList AllFixtureTables();

    // True when both values are null, or both equal (numbers as numbers,
    // texts trimmed).
    static bool SameValue(const QVariant& aHave, const QVariant& aWant);
    // Every row of aTable holds aWant in aColumn.
    void ExpectAllRows(const QString& aTable, const QString& aColumn, const QVariant& aWant);
    // Trigger source, type (RDB$TRIGGER_TYPE) and inactive flag; empty
    // source and type 0 when the trigger does not exist.
    struct TTriggerInfo
    {
        bool Exists = false;
        QString Table;
        QString Source;
        int Type = 0;
        bool Inactive = false;
    };
    TTriggerInfo Trigger(const QString& aName);
    bool IndexExists(const QString& aIndex, const QString& aTable = QString());
    bool ProcedureExists(const QString& aName);
    qint64 GeneratorValue(const QString& aName);
};
