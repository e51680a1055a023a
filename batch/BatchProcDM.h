#pragma once
// TdmBatchPaycheck: one Batch Paycheck run. It selects the participants
// (every client with a paycheck, an employer's, client groups' or one
// client's), drops the excluded ones, sorts and numbers them, and for each
// prepares the paycheck and the report data, hands the data to the report
// pipelines and has the participant's report printed into the right output
// file under the right name. Removed or changed participants are written
// to the generation log.
//
//   TdmBatchPaycheck run(db, employers, printingSettings);
//   run.SetListType(biltEmployer);
//   run.SetID({500});
//   run.SetToday(today);
//   run.PreparePrint(output);                  // output: an IBPReportOutput
//   run.GenerationLog();
//
// The participants are prepared and printed on the calling thread, in
// participant order; their calculations run on a pool of worker threads
// (TBPWorkerPool), each with a calculation of its own, at most a few
// participants ahead of the printing, so the memory of a run does not grow
// with its participants.
//
// Contract:
// - A participant is one person with one paycheck: the client and, with
//   spouses included, the spouse as a second participant of the client.
// - Every participant the loop reaches counts for the file boundaries,
//   also one the preparation skips.
// - A participant the preparation or the printing cannot handle gets a log
//   line naming it, and the run goes on with the next one; only a cancel,
//   a preview or a missing default state table ends it early.
// - A participant whose calculation raises is not printed; the log names
//   it with what was raised, and the run goes on.
// - A cancel from the progress hook prints the participants already
//   announced to it and stops; a cancel or a running out of memory while a
//   report is printed stops at once. Either way a file of several reports
//   that is not complete is not written.
// - The generation log holds each participant's lines in participant
//   order, whatever the number of threads.
// - Model code: "today" is given, never read from the clock.
#include "batch/BPConfig.h"
#include "batch/BPLayoutConfig.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

class TBPClient;
class TBPPrintingConfig;
class TDBAccess;
class TdmBPPrinting;
class TdmEmployer;
class TPaycheck;
struct TBPClientFacts;

struct TBPClientRec
{
    int ClientId = 0;
    QString State;
    QString Firstname;
    QString Lastname;
    QString Address;
    QString City;
    QString Zip;
    QString HomePhone;
};

struct TBPPersonRec
{
    int PersonId = 0;
    int ClientId = 0;
    int PersonTypeId = 0;
    QString Email;
    TDateTime DOB = 0;
    int RetireAge = 0;
    // 1 to 12.
    int RetireMonth = 0;
    Currency PaycheckValue;
    int PayPerYear = 0;
    Currency DCBalance;
    Currency DCRothBalance;
};

struct TBPPaycheckRec
{
    int PaycheckId = 0;
    int PersonId = 0;
    int EmployerId = 0;
};

// One participant of a run.
struct TClientPersonPay
{
    TBPClientRec Client;
    TBPPersonRec Person;
    TBPPaycheckRec Paycheck;
};

// The selection as the window states it, for the counting operations.
struct TBatchParameters
{
    TBatchImportListType BatchListType = biltAll;
    bool IncludeSpouse = false;
    bool ExcludeZeroIncome = false;
    bool ExcludeClientWithSpouse = false;
    bool ExcludeClientWithAccount = false;
    int ExcludeClientWithGapReportsMonths = 0;
    std::vector<int> IDs;
};

// An employer of the window's lists: its id and name.
struct TBPEmployerItem
{
    int ID = 0;
    QString Name;
    bool operator==(const TBPEmployerItem&) const = default;
};

// A client group of the window's group picker.
struct TBPGroupItem
{
    int ID = 0;
    QString Name;
    TDateTime Date = 0;
};

// A client of the window's single-client picker: a client whose own person
// has a paycheck.
struct TBPClientListItem
{
    int ClientId = 0;
    QString Firstname;
    QString Lastname;
    QString Spousename;
    QString SSN;
    bool Encrypted = false;
};

// Where a run's reports go: the print window's part of the run.
class IBPReportOutput
{
public:
    virtual ~IBPReportOutput() = default;
    virtual bool PrintingToFile() const = 0;
    // The folder of the output files, with its trailing separator.
    virtual QString PrintDirectory() const = 0;
    virtual QString ReportFileName() const = 0;
    virtual void SetReportFileName(const QString& aValue) = 0;
    // This report opens a new file, and closes its file.
    virtual void SetStartPrintJob(bool aValue) = 0;
    virtual void SetEndPrintJob(bool aValue) = 0;
    // The client an archived report is stored under; 0 for none.
    virtual void SetClientID(int aValue) = 0;
    // Prints the participant's reports through aPrinting's pipelines; a
    // failure is written to aLog (naming aLogName) and answered false.
    virtual bool PrintReport(const QString& aTitle, TdmBPPrinting& aPrinting, const QString& aLogName,
                             QStringList& aLog) = 0;
};

class TdmBatchPaycheck
{
public:
    // Called once per participant before it is prepared; setting aCancel
    // ends the run.
    using TBPCalcProgress = std::function<void(int aCheckNumber, int aCheckCount, const QString& aName, bool& aCancel)>;
    // Computes the illustration and projection values into the client (the
    // report values of the participant's paycheck).
    using TBPClientCalcs = std::function<void(TBPClient& aClient, TPaycheck& aPaycheck)>;
    // Makes the calculation of one worker thread (called on that thread).
    using TBPClientCalcsFactory = std::function<TBPClientCalcs()>;

    // aPrinting: the batch file settings (the agent's "BP_PRINTING" when
    // null). All must outlive the object.
    TdmBatchPaycheck(TDBAccess& aDB, const TdmEmployer& aEmployers, const TBPPrintingConfig* aPrinting = nullptr);
    ~TdmBatchPaycheck();
    TdmBatchPaycheck(const TdmBatchPaycheck&) = delete;
    TdmBatchPaycheck& operator=(const TdmBatchPaycheck&) = delete;

    // ---- the selection
    TBatchImportListType ListType() const { return FListType; }
    void SetListType(TBatchImportListType aValue) { FListType = aValue; }
    const std::vector<int>& ID() const { return FID; }
    void SetID(const std::vector<int>& aValue) { FID = aValue; }
    bool ShowSpouse() const { return FShowSpouse; }
    void SetShowSpouse(bool aValue) { FShowSpouse = aValue; }
    bool ExcludeZeroValue() const { return FExcludeZeroValue; }
    void SetExcludeZeroValue(bool aValue) { FExcludeZeroValue = aValue; }
    bool ExcludeClientsWithSpouse() const { return FExcludeClientsWithSpouse; }
    void SetExcludeClientsWithSpouse(bool aValue) { FExcludeClientsWithSpouse = aValue; }
    bool ExcludeClientsWithAccounts() const { return FExcludeClientsWithAccounts; }
    void SetExcludeClientsWithAccounts(bool aValue) { FExcludeClientsWithAccounts = aValue; }
    int ExcludeClientsWithGapReportMonths() const { return FExcludeClientsWithGapReportMonths; }
    void SetExcludeClientsWithGapReportMonths(int aValue) { FExcludeClientsWithGapReportMonths = aValue; }
    TBPSortOrder SortOrder() const { return FSortOrder; }
    void SetSortOrder(TBPSortOrder aValue) { FSortOrder = aValue; }

    // ---- the output
    TBPReportOutputConfig ClientsPerFileMethod() const { return FClientsPerFileMethod; }
    void SetClientsPerFileMethod(TBPReportOutputConfig aValue) { FClientsPerFileMethod = aValue; }
    int ReportsPerFile() const { return FReportsPerFile; }
    void SetReportsPerFile(int aValue) { FReportsPerFile = std::max(1, aValue); }
    bool PreviewingReports() const { return FPreviewingReports; }
    void SetPreviewingReports(bool aValue) { FPreviewingReports = aValue; }
    bool CancelPrinting() const { return FCancelPrinting; }
    void SetCancelPrinting(bool aValue) { FCancelPrinting = aValue; }
    int DefaultStateID() const { return FDefaultStateID; }
    void SetDefaultStateID(int aValue) { FDefaultStateID = aValue; }

    TBPReportLayout& BatchPayReportLayout() { return *FBPLayout; }
    TdmBPPrinting& Printing() { return *FdmBPPrinting; }
    const QStringList& GenerationLog() const { return FGenerationLog; }
    const TClientPersonPay* ActiveClient() const { return FActiveClient; }
    int RecordNumber() const { return FRecordNumber; }
    int RecordCount() const { return FRecordCount; }
    // The most participants the last run held at once between their
    // preparation and their report (the bound of its memory).
    int PeakParticipantsInFlight() const { return FPeakInFlight; }

    void SetOnCalcProgress(const TBPCalcProgress& aValue) { FOnCalcProgress = aValue; }
    // One calculation for the whole run: it runs on the calling thread.
    void SetOnClientCalcs(const TBPClientCalcs& aValue) { FOnClientCalcs = aValue; }
    // A calculation per worker thread; it takes precedence over the hook.
    void SetClientCalcsFactory(const TBPClientCalcsFactory& aValue) { FClientCalcsFactory = aValue; }
    // The worker threads of the calculations (the machine's hardware
    // threads by default); 1 calculates on the calling thread.
    int ThreadCount() const { return FThreadCount; }
    void SetThreadCount(int aValue) { FThreadCount = std::max(1, aValue); }
    // The day the run counts ages and dates from.
    void SetToday(TDateTime aValue) { FToday = aValue; }

    // ---- the window's lists
    // Reads the employer, group and client pickers' rows (the window calls
    // it when it is shown).
    void OpenTables();
    const std::vector<TBPEmployerItem>& EmployerList() const { return FEmployerList; }
    const std::vector<TBPGroupItem>& GroupList() const { return FGroupList; }
    const std::vector<TBPClientListItem>& ClientList() const { return FClientList; }
    // The employer files the selection uses whose raise is not configured
    // (raise check number or raise percent not above 0), each once; clients
    // with recent gap reports are not removed here.
    std::vector<TBPEmployerItem> GetERsWithProblems(const TBatchParameters& aParams);
    // Every employer with at least one paycheck.
    std::vector<TBPEmployerItem> GetActiveEmployers();
    // Empty when there is no such employer.
    QString GetEmployerName(int aID);

    // ---- operations
    // The participants the selection yields before the retirement pre-pass.
    int GetPaycheckCount(const TBatchParameters& aParams);
    // The participants of the current selection, sorted, before the
    // retirement pre-pass.
    std::vector<TClientPersonPay> SelectParticipants();
    // Runs the batch into aOutput; EBPPrintingError "Default State not
    // found: <id>" before anything is printed when the withholding tables
    // lack the default state table. Running out of memory while a report
    // is printed shows the agent an "Out of Memory" error box and cancels
    // the run; the files already written stay.
    void PreparePrint(IBPReportOutput& aOutput);

    // ---- naming
    QString GetClientFileName(const TBPClient* aClient) const;
    static QString GetReportTitle(const QString& aName);
    // The text of the error box of a run that ran out of memory.
    static QString OutOfMemoryMessage();
    static QString GetClientLogName(const TClientPersonPay& aItem);
    bool IsFirstReportInFile() const;
    bool IsLastReportInFile() const;

private:
    std::vector<TClientPersonPay> Select(const TBatchParameters& aParams, bool aRemoveGapReports);
    void Sort(std::vector<TClientPersonPay>& aList) const;
    void LoadData(IBPReportOutput& aOutput);

    TDBAccess& FDB;
    const TdmEmployer& FEmployers;
    const TBPPrintingConfig* FPrintConfig;
    std::unique_ptr<TBPReportLayout> FBPLayout;
    std::unique_ptr<TdmBPPrinting> FdmBPPrinting;
    const TClientPersonPay* FActiveClient = nullptr;
    int FDefaultStateID = 78;
    bool FShowSpouse = false;
    std::vector<int> FID;
    TBatchImportListType FListType = biltAll;
    bool FExcludeClientsWithSpouse = false;
    bool FExcludeClientsWithAccounts = false;
    int FExcludeClientsWithGapReportMonths = 0;
    bool FExcludeZeroValue = false;
    TBPCalcProgress FOnCalcProgress;
    TBPClientCalcs FOnClientCalcs;
    TBPClientCalcsFactory FClientCalcsFactory;
    int FThreadCount = 1;
    bool FPreviewingReports = false;
    bool FCancelPrinting = false;
    int FRecordNumber = 0;
    int FRecordCount = 0;
    int FPeakInFlight = 0;
    int FReportsPerFile = 1;
    TBPReportOutputConfig FClientsPerFileMethod = bprocOnePerFile;
    QStringList FGenerationLog;
    TBPSortOrder FSortOrder = bpsoNone;
    TDateTime FToday = 0;
    std::vector<TBPEmployerItem> FEmployerList;
    std::vector<TBPGroupItem> FGroupList;
    std::vector<TBPClientListItem> FClientList;
};
