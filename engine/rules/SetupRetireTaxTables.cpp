#include "engine/rules/SetupRetireTaxTables.h"

#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "database/DBAccess.h"
#include "database/Masterdm.h"
#include "platform/fb/FBTransaction.h"

#include <QSet>

#include <cmath>
#include <limits>
#include <vector>

namespace SetupRetireTaxTables {

const QString SectionMain = QStringLiteral("Main");
const QString KeyYear = QStringLiteral("Year");
const QString KeyCount = QStringLiteral("Count");
const QString TierPrefix = QStringLiteral("Tier");
const QString KeyHigh = QStringLiteral("High");
const QString KeyPercent = QStringLiteral("Percent");

// A count beyond this is damaged: the table then holds the tiers whose
// sections are there.
constexpr int MaxStoredTiers = 1000;
// Bounds an amount can hold, well inside the range of Currency.
constexpr double MaxBoundDollars = 1e14;

// A stored number that cannot be an amount or a rate (too large, not a
// number) reads as 0, the value of a missing one.
double UsableNumber(double aValue, double aLimit)
{
    return std::isfinite(aValue) && std::fabs(aValue) <= aLimit ? aValue : 0;
}

int StoredTierCount(const TMemIniFile& aINI)
{
    const int count = aINI.ReadInteger(SectionMain, KeyCount, 0);
    if (count <= MaxStoredTiers)
        return count;
    int present = 0;
    while (aINI.SectionExists(TierPrefix + QString::number(present + 1)))
        ++present;
    return present;
}

}   // namespace SetupRetireTaxTables

TSetupRetireTaxTables::TSetupRetireTaxTables(TMemIniFile* aIF)
    : TBaseConfig(aIF), FFedTables(std::make_unique<TCustomTaxTableModels>()),
      FStateTables(std::make_unique<TCustomTaxTableModels>())
{}

TSetupRetireTaxTables::~TSetupRetireTaxTables() = default;

TDBAccess* TSetupRetireTaxTables::ClientDatabase()
{
    if (!IsMasterDMCreated())
        return nullptr;
    TDBAccess& db = GetMasterDM()->DBAccess();
    return db.Connected() ? &db : nullptr;
}

QString TSetupRetireTaxTables::TableDataText(const TCustomTaxTableModel& aTable)
{
    using namespace SetupRetireTaxTables;
    TMemIniFile ini;
    const TTaxTableTiers& tiers = aTable.TaxTableTiers();
    ini.WriteInteger(SectionMain, KeyYear, aTable.Year());
    ini.WriteInteger(SectionMain, KeyCount, tiers.Count());
    for (int i = 0; i < tiers.Count(); ++i)
    {
        const QString section = TierPrefix + QString::number(i + 1);
        ini.WriteFloat(section, KeyHigh, tiers[i]->High().ToDouble());
        ini.WriteFloat(section, KeyPercent, tiers[i]->Percent());
    }
    return ini.Text();
}

void TSetupRetireTaxTables::ReadTableData(const QString& aData, TCustomTaxTableModel& aTable)
{
    using namespace SetupRetireTaxTables;
    TMemIniFile ini;
    ini.SetText(aData);
    const int thisYear = YearOf(Date());
    const int year = ini.ReadInteger(SectionMain, KeyYear, thisYear);
    aTable.SetYear(static_cast<Word>(year >= 0 && year <= std::numeric_limits<Word>::max() ? year : thisYear));
    TTaxTableTiers& tiers = aTable.TaxTableTiers();
    tiers.Clear();
    const int count = StoredTierCount(ini);
    for (int n = 1; n <= count; ++n)
    {
        const QString section = TierPrefix + QString::number(n);
        const double high = UsableNumber(ini.ReadFloat(section, KeyHigh, 0), MaxBoundDollars);
        const double percent = UsableNumber(ini.ReadFloat(section, KeyPercent, 0), 1e6);
        tiers.Add(Currency(high), percent);
    }
    tiers.Configure();
}

void TSetupRetireTaxTables::LoadSettings(TMemIniFile& aINIFile)
{
    TBaseConfig::LoadSettings(aINIFile);
    FFedTables->Clear();
    FStateTables->Clear();
    TDBAccess* db = ClientDatabase();
    if (!db)
        return;
    // Read whole before the lists take the tables, so that a read that fails
    // halfway leaves them empty rather than partly filled.
    TCustomTaxTableModels federal;
    TCustomTaxTableModels state;
    db->ForEachRow(QStringLiteral("select RetireTaxTable_Id,Tablename,TableType,Data from RetireTaxTableInfo"), {},
                   [&](const TDBRow& aRow) {
                       const bool isState = aRow.Int(2) == 1;
                       TCustomTaxTableModel* table = isState ? state.Add() : federal.Add();
                       table->SetID(aRow.Int(0));
                       table->SetName(aRow.String(1));
                       table->SetTableType(isState ? tttState : tttFederal);
                       ReadTableData(aRow.String(3), *table);
                   });
    std::swap(*FFedTables, federal);
    std::swap(*FStateTables, state);
}

void TSetupRetireTaxTables::SaveSettings(TMemIniFile& aINIFile)
{
    TBaseConfig::SaveSettings(aINIFile);
}

void TSetupRetireTaxTables::SaveSettingsToDB()
{
    TDBAccess* db = ClientDatabase();
    if (!db)
        throw EInvalidOperation(
            QStringLiteral("The tax tables cannot be saved: the client database is not connected."));
    // Rolled back at the end of the scope unless committed.
    std::unique_ptr<TFBTransaction> tx = db->CreateTransaction(false);

    QSet<int> stored;
    db->ForEachRow(
        QStringLiteral("select RetireTaxTable_Id from RetireTaxTableInfo"), {},
        [&](const TDBRow& aRow) { stored.insert(aRow.Int(0)); }, tx.get());
    for (const int id : std::as_const(stored))
        if (!FFedTables->IDExists(id) && !FStateTables->IDExists(id))
            db->Exec(QStringLiteral("delete from RetireTaxTableInfo where RetireTaxTable_Id=:id"),
                     {{QStringLiteral("id"), id}}, tx.get());

    // New keys are handed to the tables only after the commit: a save that
    // fails leaves every table as it was, to be stored by the next save.
    std::vector<std::pair<TCustomTaxTableModel*, int>> newKeys;
    const auto write = [&](const TCustomTaxTableModels& aTables, int aTableType) {
        for (TCustomTaxTableModel* table : aTables)
        {
            const QString data = TableDataText(*table);
            // A table whose row is gone (or never was) is stored afresh
            // rather than lost in an update of no row.
            if (table->ID() < 0 || !stored.contains(table->ID()))
            {
                const int key = db->NextID(QStringLiteral("Gen_RetireTaxTable_Id"));
                db->Exec(TDBAccess::BuildInsert(QStringLiteral("RetireTaxTableInfo"),
                                                QStringLiteral("RetireTaxTable_Id,Tablename,TableType,Data")),
                         {{QStringLiteral("RetireTaxTable_Id"), key},
                          {QStringLiteral("Tablename"), table->Name()},
                          {QStringLiteral("TableType"), aTableType},
                          {QStringLiteral("Data"), data}},
                         tx.get());
                newKeys.emplace_back(table, key);
            }
            else
                db->Exec(QStringLiteral("update RetireTaxTableInfo set Tablename=:tablename,TableType=:tabletype,"
                                        "Data=:data where RetireTaxTable_Id=:id"),
                         {{QStringLiteral("tablename"), table->Name()},
                          {QStringLiteral("tabletype"), aTableType},
                          {QStringLiteral("data"), data},
                          {QStringLiteral("id"), table->ID()}},
                         tx.get());
        }
    };
    write(*FFedTables, 0);
    write(*FStateTables, 1);
    tx->Commit();
    for (const auto& [table, key] : newKeys)
        table->SetID(key);
}
