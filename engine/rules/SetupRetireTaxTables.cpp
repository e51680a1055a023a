#include "engine/rules/SetupRetireTaxTables.h"

#include "core/types/DateTime.h"
#include "core/types/Exception.h"
#include "core/types/IniFiles.h"

#include <cmath>
#include <limits>

namespace SetupRetireTaxTables {

const QString SectionMain = QStringLiteral("Main");
const QString KeyYear = QStringLiteral("Year");
const QString KeyTierCount = QStringLiteral("Count");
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
    const int count = aINI.ReadInteger(SectionMain, KeyTierCount, 0);
    if (count <= MaxStoredTiers)
        return count;
    int present = 0;
    while (aINI.SectionExists(TierPrefix + QString::number(present + 1)))
        ++present;
    return present;
}

std::unique_ptr<IRetireTaxTablesStore>& Store()
{
    static std::unique_ptr<IRetireTaxTablesStore> store;
    return store;
}

}   // namespace SetupRetireTaxTables

std::unique_ptr<IRetireTaxTablesStore> SetRetireTaxTablesStore(std::unique_ptr<IRetireTaxTablesStore> aStore)
{
    std::swap(SetupRetireTaxTables::Store(), aStore);
    return aStore;
}

TSetupRetireTaxTables::TSetupRetireTaxTables(TMemIniFile* aIF)
    : TBaseConfig(aIF), FFedTables(std::make_unique<TCustomTaxTableModels>()),
      FStateTables(std::make_unique<TCustomTaxTableModels>())
{}

TSetupRetireTaxTables::~TSetupRetireTaxTables() = default;

void TSetupRetireTaxTables::RaiseNotConnected()
{
    throw EInvalidOperation(QStringLiteral("The tax tables cannot be saved: the client database is not connected."));
}

QString TSetupRetireTaxTables::TableDataText(const TCustomTaxTableModel& aTable)
{
    using namespace SetupRetireTaxTables;
    TMemIniFile ini;
    const TTaxTableTiers& tiers = aTable.TaxTableTiers();
    ini.WriteInteger(SectionMain, KeyYear, aTable.Year());
    ini.WriteInteger(SectionMain, KeyTierCount, tiers.Count());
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
    IRetireTaxTablesStore* store = SetupRetireTaxTables::Store().get();
    if (!store)
        return;
    // Read whole before the lists take the tables, so that a read that fails
    // halfway leaves them empty rather than partly filled.
    TCustomTaxTableModels federal;
    TCustomTaxTableModels state;
    if (!store->LoadTables(federal, state))
        return;
    std::swap(*FFedTables, federal);
    std::swap(*FStateTables, state);
}

void TSetupRetireTaxTables::SaveSettings(TMemIniFile& aINIFile)
{
    TBaseConfig::SaveSettings(aINIFile);
}

void TSetupRetireTaxTables::SaveSettingsToDB()
{
    IRetireTaxTablesStore* store = SetupRetireTaxTables::Store().get();
    if (!store)
        RaiseNotConnected();
    // New keys are handed to the tables only after the commit: a save that
    // fails leaves every table as it was, to be stored by the next save.
    for (const auto& [table, key] : store->SaveTables(*FFedTables, *FStateTables))
        table->SetID(key);
}
