#pragma once
// The rows of table ConfigInfo: lists, loads, saves, renames and deletes
// named configurations (PELXConfigs.h). Each operation runs in a
// transaction of its own that it commits; a failure rolls it back and the
// exception reaches the caller, the items keeping their state in memory (a
// failed first save leaves the temporary id in place).
//
//   TdmPELXConfigs dm(db);
//   TPELXConfigItems names(pcitContribAnalysis);
//   dm.LoadConfigList(names);
//   TBPReportLayout layout(names[0]->ConfigID(), names[0]->Name());
//   dm.LoadConfig(layout);
//
// A name is unique within its kind (constraint UNQ1_CONFIGINFO): an insert
// or a rename to a name another row of the kind holds fails with the
// database's unique-key error; callers check names against their list
// first. Names hold at most 50 characters (the column's width).
#include "batch/PELXConfigs.h"

class QIODevice;
class TDBAccess;

class TdmPELXConfigs
{
public:
    explicit TdmPELXConfigs(TDBAccess& aDB) : FDB(aDB) {}

    // Clears aConfigs and appends one item per row of its kind, in the
    // order the database returns them.
    void LoadConfigList(TPELXConfigItems& aConfigs);
    // The stored INI text of the row; raises "Unable to load PELX Config #"
    // and the id when no row has it.
    QString LoadConfigText(int aConfigID);
    // The stored text written into aStream at its position, as 8-bit
    // (windows-1252) text like every INI text kept in a stream.
    void LoadConfig(int aConfigID, QIODevice& aStream);
    // Loads the item from the row of its ConfigID.
    void LoadConfig(TBasePELXConfig& aItem);
    // Inserts the row of aItem (a new id from GEN_CONFIG_ID, given to the
    // item once committed) or updates it when the row exists.
    void SaveConfig(TPELXConfigItemType aConfigType, TBasePELXConfig& aItem);
    void RenameConfig(int aConfigID, const QString& aNewName);
    void DeleteConfig(int aConfigID);

private:
    TDBAccess& FDB;
};
