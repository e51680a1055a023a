#pragma once
// TdmDatabase: the data module of the "Database" calculator. It reads the
// client grid's rows (only the columns the grid shows, in one query, with
// the retirement columns fed from an in-memory cache of every person's
// date of birth and retirement settings, read only while the grid shows
// one of them; else the cache holds the persons of the clients focused),
// keeps the focused client's row,
// persons and quick notes for editing and writes them back, answers the
// group and employer filters, creates client groups, reads and erases
// archived reports, and feeds the reports of the calculator (client lists
// and birthday lists) through field-table pipelines.
//
//   TdmDatabase dm(dbAccess);
//   dm.LoadClients({u"LastName"_s, u"FirstName"_s, u"RetireDate"_s});
//   dm.SetActiveClient(dm.Clients()[0].Client_Id);
//   dm.ActiveClient().City = u"Tulsa"_s;
//   dm.MarkClientChanged();
//   const QString refused = dm.Save();    // "Last Name must have a Value", or empty
//   dm.SetClientIDArray({12, 15});         // the clients to print, in the grid's order
//   generator.SetPipelines(dm.Pipelines());
//
// Contract:
// - Values reach the database only as parameters; id lists as bound id
//   lists; names of columns only from the field tables.
// - Save writes the focused client's row, persons and notes in one
//   transaction: all of it or, on an error, nothing (the edits stay, still
//   unsaved, and the database's error is raised). A client row whose last
//   or first name is blank is not written: its edit is discarded and Save
//   answers the message.
// - Every routine that reads runs in a read-only transaction of its own;
//   the name keys a read finds missing are written in a transaction of
//   their own afterwards (only ClientInfo.LastName_SortKey, which no figure
//   and no time stamp depends on).
#include "clients/DatabaseClass.h"
#include "core/PensionTypes.h"
#include "core/TextSortKey.h"
#include "core/types/Fields.h"
#include "database/PersonRecord.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class TDBAccess;
class TppDataPipeline;

// One client of the grid: the ClientInfo columns the window shows and
// edits, the looked-up names and the retirement values of the cache.
struct TDatabaseClientRow
{
    int Client_Id = 0;
    TDateTime Created_DateTime = 0;
    TDateTime Updated_DateTime = 0;
    QString Contact_Type;
    QString Key_Words;
    int StatusType_Id = 0;
    QString FirstName;
    QString SpouseName;
    QString LastName;
    QString SSN;
    QString Address;
    QString City;
    QString State;
    QString Zip;
    QString HomePhone;
    QString Fax;
    QString Custom1;
    QString Custom2;
    QString Custom3;
    QString Lead_Source;

    // Filled by the module.
    QString StatusType_Lkp;
    // The client's date of birth; 0 without one.
    TDateTime DOB = 0;
    // The retirement values of the client and the spouse; the dates 0 and
    // the texts empty when the person has no row. The client's age and
    // years read in years and months, the spouse's as plain numbers.
    TDateTime RetireDate = 0;
    QString RetireAge;
    QString YearsToRetirement;
    TDateTime SpouseRetireDate = 0;
    QString SpouseRetireAge;
    QString SpouseYearsToRetire;

    QString FullName() const;
    QString CityStateZip() const;
    QString FullAddress() const;
    QString LastThenFirst() const;
    // First and last name, untrimmed.
    QString ClientName() const;
    QString State_Lkp() const;
    QString BirthdayMonth() const;

    // Every value the grid can show and the reports print, under the
    // captions of the grid's headers.
    static const TFields<TDatabaseClientRow>& Fields();
};

// A quick note of the focused client.
struct TDatabaseNote
{
    // 0: not stored yet.
    int ClientNote_Id = 0;
    int Client_Id = 0;
    TDateTime Created_DateTime = 0;
    TDateTime Modified_DateTime = 0;
    QString Note;
    QString NoteType;
    bool Changed = false;

    static const TFields<TDatabaseNote>& Fields();
};

// A name shown in a list and the id it stands for.
using TDatabaseIdItem = QPair<QString, int>;
using TDatabaseIdItems = QList<TDatabaseIdItem>;

// The texts of the display settings the module follows ("System").
struct TDatabaseDisplayOptions
{
    bool UseShortYMFormat = true;
    bool ShowFractionalMonths = false;
};

class TdmDatabase
{
public:
    explicit TdmDatabase(TDBAccess& aDBAccess);
    ~TdmDatabase();
    TdmDatabase(const TdmDatabase&) = delete;
    TdmDatabase& operator=(const TdmDatabase&) = delete;

    TDBAccess& DBAccess() const { return FDBAccess; }
    void SetDisplayOptions(const TDatabaseDisplayOptions& aOptions) { FOptions = aOptions; }

    // ---- the grid ----
    // The ClientInfo columns the named fields need (Client_Id always).
    static QStringList ColumnsForFields(const QStringList& aFieldNames);
    // Whether the named fields (all fields when none are named) show a
    // value of the persons' dates of birth and retirement settings.
    static bool FieldsNeedRetireInfo(const QStringList& aFieldNames);
    // Reads the status names and every client's columns for the named
    // fields (all fields when none are named), and the retirement cache when
    // the fields show its values: without them the rows' retirement values
    // and dates of birth stay empty (the focused client's are filled).
    // The rows are in client id order, which the grid's stable sort keeps
    // for clients of the same value. Missing or stale name keys are stored
    // afterwards (RefreshNameSortKeys); after a first screen only when it
    // met such clients.
    void LoadClients(const QStringList& aFieldNames = {});
    const std::vector<TDatabaseClientRow>& Clients() const { return FClients; }
    // A first screen of the grid before the whole read: the first aRows
    // clients of the grid sorted by last name (ascending, ties by client
    // id), read through the index of the stored name keys, with every
    // client whose key is missing or was made by another fold and sorts
    // among them. Clients() then holds exactly the first rows of that order,
    // in client id order, and ClientsLoading() is true until
    // FinishLoadingClients (or LoadClients) reads every row. False, and
    // nothing changed, when the keys cannot answer for the order (too many
    // of them missing, a key that is not its name's, no key column): the
    // caller reads every client with LoadClients.
    bool LoadFirstClients(const QStringList& aFieldNames, int aRows);
    bool ClientsLoading() const { return FClientsLoading; }
    // LoadClients with the fields of LoadFirstClients, while loading.
    void FinishLoadingClients();
    // Stores the name key of every client whose key is missing or was made
    // by another fold, each worked out from the name as the grid reads it
    // in the same snapshot that writes it (a name changed by anyone in the
    // meantime makes the write fail and leaves the keys as they were: they
    // are only an index). The number of keys written.
    int RefreshNameSortKeys();
    // The widest name (UTF-16 units) whose key is stored.
    static constexpr int NameSortKeyUnits = ClientNameSortKeyUnits;
    // The position of a client in Clients(); -1 when none.
    int IndexOfClient(int aClientID) const;
    // Reads the named fields again (the grid shows more columns): keeps
    // the focused client's edits.
    void ReloadClients(const QStringList& aFieldNames) { LoadClients(aFieldNames); }

    // ---- the focused client ----
    // Reads the client's full row, persons and notes; -1 or an unknown id
    // leaves no client focused. Unsaved edits of the previous client are
    // saved first (see Save; its message is answered).
    QString SetActiveClient(int aClientID);
    int ActiveClientID() const { return FActive ? FActive->Client_Id : -1; }
    QString ActiveClientName() const { return FActive ? FActive->FullName() : QString(); }
    bool HasActiveClient() const { return FActive.has_value(); }
    TDatabaseClientRow& ActiveClient();
    // The person row of the client or the spouse; null when there is none.
    TPersonRecord* Person(TClientSpouse aCS);
    std::vector<TDatabaseNote>& Notes() { return FNotes; }

    // Edits of the focused client's row, persons or notes wait for Save.
    // The grid's row shows the edited client row at once.
    void MarkClientChanged();
    void MarkPersonChanged(TClientSpouse aCS);
    bool DataChanged() const;
    // See the contract. The grid row follows the saved client row.
    QString Save();
    // Reads the focused client again, dropping its edits.
    void CancelChanges();

    bool HasSpouse() const { return FSpouse.has_value(); }
    // True adds the spouse's person row (and the client's first when it is
    // missing) at once; false deletes the spouse's row, and the rows that
    // hang on it, when aConfirm agrees.
    void SetHasSpouse(bool aValue, const std::function<bool()>& aConfirm);

    // A new note of the focused client (stored by Save); its position.
    int AppendNote();
    // Deletes a stored note at once; an unsaved one is dropped.
    void DeleteNote(int aIndex);

    // The person's retirement values anew in the cache and the grid row,
    // from the person row being edited.
    void UpdateClientDateInfo(int aClientID, TClientSpouse aCS);

    // Status types by name (the "Status" box), in table order.
    const TDatabaseIdItems& StatusTypes() const { return FStatusTypes; }
    // Reads the status types again and the names of the grid rows.
    void WordListsChanged();

    // ---- filters and groups ----
    // Employers (of a paycheck only, with aOnlyUsed), in table order.
    TDatabaseIdItems GetEmployerList(bool aOnlyUsed);
    TDatabaseIdItems GetGrouplist();
    QList<int> GetGroupIDs(int aGroupID);
    QList<int> GetClientIdsInGroupIds(const QList<int>& aGroupIDs);
    QList<int> GetClientIdsInEmployerIds(const QList<int>& aEmployerIDs);
    // The group clients who are also employer clients, in the groups'
    // order, each once.
    QList<int> GetClientIdsInGroupIdsEmployerIds(const QList<int>& aGroupIDs, const QList<int>& aEmployerIDs);
    // The group and its members in one transaction; the new group's id.
    int CreateNewGroup(const QString& aName, const QList<int>& aClientIDs);

    // ---- archived reports ----
    // The focused client's archives; with aIncludeEmptyArchives also the
    // erased ones.
    TClientReportArchives GetClientArchiveReportList(bool aIncludeEmptyArchives);
    // The archived report, inflated when it was stored compressed; empty
    // when there is none.
    QByteArray LoadArchiveReport(int aArchiveID);
    // Erases the stored report; the entry stays, marked erased.
    void ClearArchive(int aArchiveID);

    // ---- printing ----
    // The clients to print, in the grid's order: the client list rows and
    // the three birthday lists (clients without a date of birth are in no
    // birthday list; an id no longer in the database, a client deleted since
    // the list was shown, is left out).
    void SetClientIDArray(const QList<int>& aClientIDs);
    const QList<int>& ClientIDArray() const { return FClientIDArray; }
    const std::vector<TDatabaseClientRow>& PrintRows() const { return FPrintRows; }
    const std::vector<TDatabaseClientRow>& BirthdayRows() const { return FBirthdays; }
    const std::vector<TDatabaseClientRow>& ThisMonthBirthdayRows() const { return FThisMonth; }
    const std::vector<TDatabaseClientRow>& NextMonthBirthdayRows() const { return FNextMonth; }
    // The person the window shows (its Client or Spouse page): plDBPerson
    // prints that person's row, the client's when there is no spouse.
    TClientSpouse PersonShowing() const { return FPersonShowing; }
    void SetPersonShowing(TClientSpouse aCS) { FPersonShowing = aCS; }
    // plDBClientInfo, plDBBirthdayList, plThisMonthBirthdays,
    // plNextMonthBirthdays, plDBClient, plDBSpouse, plDBPerson, plClientNotes.
    std::vector<TppDataPipeline*> Pipelines() const;

private:
    // Every person's row into the cache.
    void LoadClientRetireInfo();
    // The persons of one client into the cache, unless it has them.
    void LoadClientRetireInfo(int aClientID);
    void ReadStatusTypes();
    // Reads rows of ClientInfo (aWhere with its parameters) with the named
    // columns, looked-up names and (with aRetireValues) retirement values.
    std::vector<TDatabaseClientRow> ReadClientRows(const QStringList& aColumns, const QString& aWhere,
                                                   const QList<int>& aIDs, bool aRetireValues = true);
    void FillComputed(TDatabaseClientRow& aRow) const;
    // The same with the years to retirement counted from aToday, read once
    // for all the rows of a load; without aRetireValues only the names.
    void FillComputed(TDatabaseClientRow& aRow, TDateTime aToday, bool aRetireValues = true) const;
    void ReadActive(int aClientID);
    void InsertPerson(int aClientID, TClientSpouse aCS);
    void CreatePipelines();

    TDBAccess& FDBAccess;
    TDatabaseDisplayOptions FOptions;
    TClientDOBAndRetireInfoList FClientRetireInfoLst;
    // The cache holds every person (read for the grid or for printing);
    // else only those of the clients in FRetireInfoClients.
    bool FRetireInfoAll = false;
    QSet<int> FRetireInfoClients;
    std::map<int, QString> FStatusNames;
    TDatabaseIdItems FStatusTypes;
    std::vector<TDatabaseClientRow> FClients;
    QStringList FClientColumns;
    // Clients holds only a first screen (LoadFirstClients) of these fields.
    bool FClientsLoading = false;
    QStringList FLoadingFields;
    // The first screen read clients whose keys were missing or stale: the
    // whole read after it stores them (else it need not look for any).
    bool FStaleKeysSeen = false;
    // Whether ClientInfo has the name key column; unknown until asked.
    std::optional<bool> FHasNameSortKeys;
    bool HasNameSortKeys();

    std::optional<TDatabaseClientRow> FActive;
    std::optional<TPersonRecord> FClient;
    std::optional<TPersonRecord> FSpouse;
    std::vector<TDatabaseNote> FNotes;
    bool FClientChanged = false;
    bool FClientPersonChanged = false;
    bool FSpousePersonChanged = false;

    QList<int> FClientIDArray;
    std::vector<TDatabaseClientRow> FPrintRows;
    std::vector<TDatabaseClientRow> FBirthdays;
    std::vector<TDatabaseClientRow> FThisMonth;
    std::vector<TDatabaseClientRow> FNextMonth;
    // One row each: the focused client's persons for the reports.
    std::vector<TPersonRecord> FPrintClient;
    std::vector<TPersonRecord> FPrintSpouse;
    std::vector<TPersonRecord> FPrintPerson;
    TClientSpouse FPersonShowing = csClient;
    std::vector<TDatabaseNote> FPrintNotes;
    std::vector<std::unique_ptr<TppDataPipeline>> FPipelines;
};
