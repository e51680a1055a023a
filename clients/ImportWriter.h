#pragma once
// The import writer: walks the rows of the import row model and, per row,
// finds an existing client or adds one, writes the client, the client's
// person and the person's paycheck, puts the client into the chosen group
// and records what it did in the import log. The whole run is one write
// transaction: a failure or a cancel half way leaves the database as it
// was (only a new group, committed before the first row, stays). Values go
// into SQL as parameters only.
//
//     TImportWriterServices services{defaults, agentID, &employers};
//     TImportWriter writer(db, settings, rows, services);
//     writer.LoadDataSetToDatabase(settings.ImportActionType, settings.RecordExistsCondition,
//                                  settings.RecordExistsCaseSensitive);
//     ShowLog(writer.ImportLog());
#include "clients/ImportSettings.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class TDBAccess;
class TDefaultSetup;
class TEmployer;
class TdmEmployer;
class TFBStatement;
class TFBTransaction;
class TImportRowModel;

class TImportPersonNote
{
public:
    TImportNoteType NoteType = intRangeError;
    QString Note;
};

class TImportClientNotes
{
public:
    int PELXID = 0;
    QString FirstName;
    QString LastName;
    bool Found = false;
    TImportRecordAction ClientRecordAction = iraNoAction;
    TImportRecordAction PersonRecordAction = iraNoAction;
    TImportRecordAction PaycheckRecordAction = iraNoAction;
    TImportRecordAction PensionRecordAction = iraNoAction;
    std::vector<TImportPersonNote> Notes;
    int OtherActsImported = 0;

    void AddNote(TImportNoteType aType, const QString& aNote) { Notes.push_back({aType, aNote}); }
    void IncOtherActsImported() { ++OtherActsImported; }
};

class TImportClientsNotes
{
public:
    int Count() const { return int(FItems.size()); }
    TImportClientNotes& operator[](int aIndex) const { return *FItems[size_t(aIndex)]; }
    TImportClientNotes& Add(int aPELXID, const QString& aFirstName, const QString& aLastName, bool aFound);
    void Clear() { FItems.clear(); }
    int MsgCount() const;

private:
    std::vector<std::unique_ptr<TImportClientNotes>> FItems;
};

// What the writer needs of the program around it.
class TImportWriterServices
{
public:
    TImportWriterServices(const TDefaultSetup& aDefaults, int aAgentID, TdmEmployer* aEmployers)
        : Defaults(aDefaults), AgentID(aAgentID), Employers(aEmployers)
    {
    }
    const TDefaultSetup& Defaults;
    int AgentID = 0;
    TdmEmployer* Employers = nullptr;   // loads the run's employer; none: an empty employer
    // The federal filing-status letter for a status text; by default the
    // text's first letter, upper-cased.
    std::function<QString(const QString& aStatus)> FederalStatus;
    // The state filing-status name under a state table; by default the text.
    std::function<QString(int aStateTable, const QString& aStatus)> StateStatus;
    // The withholding table of the state a row names (0: none).
    std::function<int(const QString& aState)> StateTableOf;
    // After each row: rows done and rows in all; false cancels the run.
    std::function<bool(int aDone, int aTotal)> Progress;
};

class TImportWriter
{
public:
    TImportWriter(TDBAccess& aDB, const TSMImportSettings& aSettings, const TImportRowModel& aRows,
                  TImportWriterServices aServices);
    ~TImportWriter();

    // The run; false when it was cancelled (nothing of it is stored). A
    // database error reaches the caller with nothing of the run stored.
    bool LoadDataSetToDatabase(TSMIImportActionType aIAT, TSMIImportRecordExists aIRE, bool aCaseSensitive);
    const TImportClientsNotes& ImportLog() const { return FLog; }
    // The id of the group the run created (0: none).
    int NewGroupID() const { return FNewGroupID; }

    // A field counts as written on an update: in ImportedFields, or with
    // selected merge fields in MergeFields.
    bool FieldWritten(const QString& aFieldName) const;

private:
    class TRow;
    int MatchClient(const TRow& aRow, TSMIImportRecordExists aIRE, bool aCaseSensitive);
    int AddUpdateClientInfo(const TRow& aRow, bool aFound, int aClientID);
    void AddUpdatePersonInfo(const TRow& aRow, bool aFound, int aClientID);
    void AddUpdatePaycheckInfo(const TRow& aRow, bool aPersonExisted, int aPersonID);
    // The run's statements, each prepared once in the write transaction.
    TFBStatement& Prepared(const QString& aSQL);
    QVariant SelectFirst(const QString& aSQL, const std::vector<std::pair<QString, QVariant>>& aParams);
    void Execute(const QString& aSQL, const std::vector<std::pair<QString, QVariant>>& aParams);
    void InsertWithDefaults(const QString& aTable, const QString& aInitFields,
                            const std::function<void(TFBStatement&)>& aInit, const QStringList& aColumns,
                            const QList<QVariant>& aValues);
    void Update(const QString& aTable, const QStringList& aColumns, const QList<QVariant>& aValues,
                const QString& aKey, int aID);

    TDBAccess& FDB;
    const TSMImportSettings& FSettings;
    const TImportRowModel& FRows;
    TImportWriterServices FServices;
    std::unique_ptr<TEmployer> FEmployer;
    TImportClientsNotes FLog;
    TImportClientNotes* FNotes = nullptr;
    TFBTransaction* FTx = nullptr;
    std::map<QString, std::unique_ptr<TFBStatement>> FStatements;
    int FNewGroupID = 0;
    // The DOB the person's later checks use.
    double FDOB = 0;
    double FPreTaxPercent = 0;
    double FRothPercent = 0;
};
