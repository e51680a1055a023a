#pragma once
// The agent's own tax bracket tables, federal and state, for taxes on
// retirement income: the settings object registered as "RetireTaxTables"
// (EngineSettingsRegistrations). The tables are not part of the agent's
// settings text: they live in the client database, one row of table
// RetireTaxTableInfo each, with the tiers as a small INI text in the Data
// column:
//
//   [Main]
//   Year=2024
//   Count=3
//   [Tier1]
//   High=11600
//   Percent=10
//   ...
//   [Tier3]
//   High=-1          <- the unbounded top tier
//   Percent=22
//
// LoadSettings, which runs whenever the agent's settings are loaded (at
// agent login), reads every stored table through the store set at start-up
// (SetRetireTaxTablesStore; the client database's is TRetireTaxTablesDM,
// database/modules/RetireTaxTablesDM.h), none while there is no store or it
// has no connected database; edits reach the database only through
// SaveSettingsToDB. A table whose ID is negative (TCustomTaxTableModels::Add)
// has not been stored yet.
#include "core/Config.h"
#include "engine/rules/TaxTableTiers.h"

#include <QString>
#include <memory>
#include <utility>
#include <vector>

class TMemIniFile;

// Where the agent's tax tables are stored.
class IRetireTaxTablesStore
{
public:
    // A table not stored before and the key its new row got.
    using TNewKeys = std::vector<std::pair<TCustomTaxTableModel*, int>>;

    virtual ~IRetireTaxTablesStore() = default;
    // Adds every stored table to the (empty) lists: a row of TableType 1 to
    // aState, any other to aFederal, each with its ID, name, type and the
    // year and tiers of its Data text (ReadTableData). False, adding
    // nothing, when there is no connected database to read. Errors of the
    // database propagate.
    virtual bool LoadTables(TCustomTaxTableModels& aFederal, TCustomTaxTableModels& aState) = 0;
    // Makes the stored rows mirror both lists, in one transaction: rows of
    // tables in neither list are deleted, a table with a negative ID or
    // without a row gets a new key and its row, the others' rows are
    // updated. Changes no table: the new keys are answered once the
    // transaction has committed. On any failure nothing is stored and the
    // error is raised; without a connected database RaiseNotConnected.
    virtual TNewKeys SaveTables(const TCustomTaxTableModels& aFederal, const TCustomTaxTableModels& aState) = 0;
};

// Sets the store the settings read and write (start-up registration) and
// answers the one set before, so that a test can put it back. Null: none.
std::unique_ptr<IRetireTaxTablesStore> SetRetireTaxTablesStore(std::unique_ptr<IRetireTaxTablesStore> aStore);

class TSetupRetireTaxTables : public TBaseConfig
{
public:
    explicit TSetupRetireTaxTables(TMemIniFile* aIF);
    ~TSetupRetireTaxTables() override;

    // Replaces both lists by the tables stored in the client database: a
    // row of TableType 1 is a state table, any other a federal one. Without
    // a store or a connected client database the lists stay empty. Database
    // errors propagate (the lists are then empty).
    void LoadSettings(TMemIniFile& aINIFile) override;
    // Writes nothing: the tables are not kept in the settings text.
    void SaveSettings(TMemIniFile& aINIFile) override;
    // Makes the stored rows mirror both lists, in one transaction: rows of
    // tables in neither list are deleted, a table not stored yet gets a new
    // key from the generator and its row, the others' rows are updated. The
    // new keys become the tables' IDs once the transaction has committed; on
    // any failure nothing is stored, no ID changes, and the error is raised.
    // Raises EInvalidOperation when no client database is connected.
    void SaveSettingsToDB();
    // Raises EInvalidOperation "The tax tables cannot be saved: the client
    // database is not connected."
    [[noreturn]] static void RaiseNotConnected();

    TCustomTaxTableModels& FederalTables() const { return *FFedTables; }
    TCustomTaxTableModels& StateTables() const { return *FStateTables; }

    // The Data text of a table: section Main (Year, Count), then Tier1 ..
    // TierN with High (dollars; -1 for the unbounded top tier) and Percent.
    static QString TableDataText(const TCustomTaxTableModel& aTable);
    // Reads a Data text into aTable's year and tiers (then configured). A
    // missing year is the current one, a missing count 0, a missing or
    // unreadable High or Percent 0; a text without section Main gives a
    // table of the current year without tiers.
    static void ReadTableData(const QString& aData, TCustomTaxTableModel& aTable);

private:
    std::unique_ptr<TCustomTaxTableModels> FFedTables;
    std::unique_ptr<TCustomTaxTableModels> FStateTables;
};
