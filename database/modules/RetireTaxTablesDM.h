#pragma once
// TRetireTaxTablesDM: the agent's own tax tables (TSetupRetireTaxTables) in
// the client database, one row of table RetireTaxTableInfo each (the tiers
// as the Data text of TSetupRetireTaxTables::TableDataText). The database is
// the main data module's, looked up on every call: the settings are loaded
// at agent login, after the module connected, and a disconnected or missing
// module reads no tables.
//
//   RegisterRetireTaxTablesDM();   // at start-up: the settings' store
//   GetConfigAs<TSetupRetireTaxTables>(QStringLiteral("RetireTaxTables"))->SaveSettingsToDB();
#include "engine/rules/SetupRetireTaxTables.h"

class TRetireTaxTablesDM : public IRetireTaxTablesStore
{
public:
    bool LoadTables(TCustomTaxTableModels& aFederal, TCustomTaxTableModels& aState) override;
    TNewKeys SaveTables(const TCustomTaxTableModels& aFederal, const TCustomTaxTableModels& aState) override;
};

// Makes the client database the store of the agent's tax tables.
void RegisterRetireTaxTablesDM();
