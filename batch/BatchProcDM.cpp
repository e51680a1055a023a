/*
 * Selects the participants of a batch run, has each one's figures calculated and sends the reports
 * to the output in list order. Select reads paychecks, persons and clients into memory and joins
 * them there; the counts, the employer check and the run itself all start from it. PreparePrint
 * checks the default state and hands over to LoadData, which adjusts retirement ages, prepares
 * participants one by one on the calling thread, submits them to a worker pool and prints them
 * from a queue. The record number and record count set during the run decide where report files
 * begin and end, so they must be current before a report is printed.
 */
#include "batch/BatchProcDM.h"

#include "batch/BPClientPrep.h"
#include "batch/BPRecords.h"
#include "batch/BPWorkerPool.h"
#include "batch/BatchProjections.h"
#include "batch/BPdmPrinting.h"
#include "batch/SetupBP.h"
#include "core/Config.h"
#include "core/IUi.h"
#include "core/SetupPensionClass.h"
#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "database/DBAccess.h"
#include "database/DBQuery.h"
#include "paycheck/Paycheck.h"
#include "paycheck/TaxTableManager.h"
#include "platform/fb/FBField.h"
#include "platform/fb/FBTransaction.h"
#include "socialsecurity/SSEstimator.h"
#include "socialsecurity/SSRules.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <deque>
#include <new>
#include <unordered_map>
#include <unordered_set>

using namespace Qt::StringLiterals;

namespace {

// An empty ID list contains nothing, so a list type that filters by ID selects nobody when no IDs
// are given.
bool Contains(const std::vector<int>& aIDs, int aID)
{
    return std::find(aIDs.begin(), aIDs.end(), aID) != aIDs.end();
}

// Money read as a floating value, kept to four decimals.
Currency MoneyOf(const TDBRow& aRow, const QString& aName)
{
    return aRow.Field(aName).IsNull() ? Currency(0) : Currency(aRow.Value(aName).toDouble());
}

// A missing date becomes 0, so callers get a plain value and need no null test of their own.
TDateTime DateOf(const TDBRow& aRow, const QString& aName)
{
    return aRow.Field(aName).IsNull() ? 0 : aRow.Date(aName);
}

}   // namespace

// Without a caller's printing settings the stored ones are looked up. That lookup may give null
// too, which is why the methods below test FPrintConfig before reading it. The printing object
// receives a plain pointer to the layout owned here, so replacing the layout means handing over
// the new pointer as well.
TdmBatchPaycheck::TdmBatchPaycheck(TDBAccess& aDB, const TdmEmployer& aEmployers, const TBPPrintingConfig* aPrinting)
    : FDB(aDB), FEmployers(aEmployers),
      FPrintConfig(aPrinting ? aPrinting : GetConfigAs<TBPPrintingConfig>(u"BP_PRINTING"_s)),
      FBPLayout(std::make_unique<TBPReportLayout>(-1, u"Default"_s)),
      FdmBPPrinting(std::make_unique<TdmBPPrinting>(FPrintConfig))
{
    FdmBPPrinting->SetPaycheckReportLayout(FBPLayout.get());
    FThreadCount = TBPWorkerPool::DefaultThreadCount();
}

TdmBatchPaycheck::~TdmBatchPaycheck() = default;

// ---------------------------------------------------------------------------
// selection

std::vector<TClientPersonPay> TdmBatchPaycheck::Select(const TBatchParameters& aParams, bool aRemoveGapReports)
{
    // One transaction serves all the queries of the selection and is committed before the join,
    // which works on the collected rows alone.
    auto tx = FDB.CreateTransaction(true);
    // Paychecks.
    std::unordered_map<int, TBPPaycheckRec> paychecks;
    // The map is keyed by person for the join at the end. The filters run before the row is
    // stored, so a rejected row does not take the person's place: with incomes 0 and 2000 and zero
    // incomes excluded, the second row is the one kept.
    FDB.ForEachRow(
        u"select Paycheck_Id,Employer_Id,Income,Person_Id from PaycheckInfo"_s, {},
        [&](const TDBRow& aRow) {
            TBPPaycheckRec rec;
            rec.PaycheckId = aRow.Int(0);
            rec.EmployerId = aRow.IsNull(1) ? 0 : aRow.Int(1);
            rec.PersonId = aRow.Int(3);
            // A paycheck without an employer carries employer 0 and so drops out of an employer
            // selection unless 0 is among the IDs.
            if (aParams.BatchListType == biltEmployer && !Contains(aParams.IDs, rec.EmployerId))
                return;
            // Written as "not above zero", so negative incomes are excluded together with zero.
            if (aParams.ExcludeZeroIncome && !(aRow.Double(2) > 0))
                return;
            // One paycheck per person: the first row counts.
            paychecks.emplace(rec.PersonId, rec);
        },
        tx.get());
    // Persons, each client's own before the spouse.
    std::unordered_map<int, std::vector<TBPPersonRec>> persons;
    // A row holds the client's own person in columns 0 to 10 and the spouse from column 11 on. The
    // outer join leaves the spouse columns null for a client without one.
    FDB.ForEachRow(
        u"select p1.client_Id,p1.person_id,p1.person_type_Id,p1.DOB,p1.RetireAge,p1.RetireMonth,p1.PaycheckValue,"
        "p1.PayPerYear,p1.DCBalance,p1.DCRothBalance,p1.Email,p2.person_Id as spouse_person_Id,"
        "p2.person_type_Id as spouse_persontype_id,p2.DOB as Spouse_DOB,p2.RetireAge as Spouse_RetireAge,"
        "p2.RetireMonth as Spouse_RetireMonth,p2.PaycheckValue as Spouse_PaycheckValue,"
        "p2.PayPerYear as Spouse_PayPerYear,p2.DCBalance as Spouse_DCBalance,"
        "p2.DCRothBalance as Spouse_DCRothBalance,p2.Email as Spouse_Email from personinfo p1 left outer join "
        "personinfo p2 on p2.client_id=p1.client_id and p2.person_type_id=1 where p1.person_type_id=0 "
        "order by p1.client_id"_s,
        {},
        [&](const TDBRow& aRow) {
            // Column 11 is the spouse's person ID, so null there means no spouse. The exclusion
            // drops the whole row, the client's own person included, and not just the spouse.
            const bool hasSpouse = !aRow.IsNull(11);
            if (hasSpouse && aParams.ExcludeClientWithSpouse)
                return;
            // Reads either half of the row: the spouse's columns have the same names behind
            // "Spouse_", so an empty prefix gives the client's own. A new field needs both the
            // plain column and its prefixed alias in the query.
            auto read = [&](const QString& aPrefix, int aType, int aPersonCol) {
                TBPPersonRec p;
                p.ClientId = aRow.Int(0);
                p.PersonId = aRow.Int(aPersonCol);
                p.PersonTypeId = aType;
                p.DOB = DateOf(aRow, aPrefix + u"DOB"_s);
                p.RetireAge =
                    aRow.Field(aPrefix + u"RetireAge"_s).IsNull() ? 0 : aRow.Value(aPrefix + u"RetireAge"_s).toInt();
                p.RetireMonth = aRow.Field(aPrefix + u"RetireMonth"_s).IsNull()
                                    ? 0
                                    : aRow.Value(aPrefix + u"RetireMonth"_s).toInt();
                p.PaycheckValue = MoneyOf(aRow, aPrefix + u"PaycheckValue"_s);
                p.PayPerYear =
                    aRow.Field(aPrefix + u"PayPerYear"_s).IsNull() ? 0 : aRow.Value(aPrefix + u"PayPerYear"_s).toInt();
                p.DCBalance = MoneyOf(aRow, aPrefix + u"DCBalance"_s);
                p.DCRothBalance = MoneyOf(aRow, aPrefix + u"DCRothBalance"_s);
                p.Email = aRow.Value(aPrefix + u"Email"_s).toString();
                return p;
            };
            std::vector<TBPPersonRec>& list = persons[aRow.Int(0)];
            list.push_back(read(QString(), 0, 1));
            if (aParams.IncludeSpouse && hasSpouse)
                list.push_back(read(u"Spouse_"_s, 1, 11));
        },
        tx.get());
    // Clients.
    std::vector<TBPClientRec> clients;
    if (aParams.BatchListType == biltClientGroup)
    {
        // A client may belong to several of the chosen groups but is taken once.
        std::unordered_set<int> seen;
        FDB.ForEachRow(
            u"select cg.Group_Id,cg.Client_Id,ci.State,ci.Firstname,ci.Lastname,ci.Address,ci.City,ci.Zip,"
            "ci.HomePhone from ClientGroupList cg join ClientInfo ci on ci.Client_Id=cg.Client_Id"_s,
            {},
            [&](const TDBRow& aRow) {
                // The group test must come first. Were the client marked as seen on a row of a
                // group not chosen, the later row of a chosen group would be skipped as a
                // duplicate.
                if (!Contains(aParams.IDs, aRow.Int(0)) || !seen.insert(aRow.Int(1)).second)
                    return;
                clients.push_back({aRow.Int(1), aRow.Trimmed(2), aRow.Trimmed(3), aRow.Trimmed(4), aRow.Trimmed(5),
                                   aRow.Trimmed(6), aRow.Trimmed(7), aRow.Trimmed(8)});
            },
            tx.get());
    }
    else
        FDB.ForEachRow(
            u"select client_id,State,Firstname,Lastname from ClientInfo"_s, {},
            [&](const TDBRow& aRow) {
                // Any other list type takes all clients here; an employer selection is narrowed
                // later, by the paychecks that passed their filter.
                if (aParams.BatchListType == biltClient && !Contains(aParams.IDs, aRow.Int(0)))
                    return;
                TBPClientRec c;
                c.ClientId = aRow.Int(0);
                c.State = aRow.Trimmed(1);
                c.Firstname = aRow.Trimmed(2);
                c.Lastname = aRow.Trimmed(3);
                clients.push_back(c);
            },
            tx.get());
    // Both exclusions collect client IDs in one set, so a client caught by either is left out,
    // along with the spouse.
    std::unordered_set<int> removed;
    if (aParams.ExcludeClientWithAccount)
        FDB.ForEachRow(
            u"select ci.client_Id from clientinfo ci where (select count(*) from savingsinfo si where "
            "si.client_Id=ci.client_id) <> 0 or (select count(*) from knownincomeinfo ki where "
            "ki.client_id=ci.client_id) <> 0 or (select count(*) from cashinfusioninfo li where "
            "li.client_Id=ci.client_id) <> 0"_s,
            {}, [&](const TDBRow& aRow) { removed.insert(aRow.Int(0)); }, tx.get());
    // The cut-off counts back from FToday: with 6 months and a Today of 15 July, clients with a
    // report logged after 15 January are removed. Zero months turns the test off, as does a caller
    // passing false.
    if (aRemoveGapReports && aParams.ExcludeClientWithGapReportsMonths > 0)
        FDB.ForEachRow(
            u"select client_Id from ReportLogInfo where Report_Timestamp > :Timestamp"_s,
            {TDBParam::Date(u"Timestamp"_s, IncMonth(FToday, -aParams.ExcludeClientWithGapReportsMonths))},
            [&](const TDBRow& aRow) { removed.insert(aRow.Int(0)); }, tx.get());
    tx->Commit();

    std::vector<TClientPersonPay> result;
    // The clients' order sets the order of the result. Each person with a kept paycheck gives one
    // entry, so a client and a spouse who both have one give two, and a person whose paycheck was
    // filtered out gives none.
    for (const TBPClientRec& c : clients)
    {
        if (removed.count(c.ClientId))
            continue;
        auto p = persons.find(c.ClientId);
        if (p == persons.end())
            continue;
        for (const TBPPersonRec& person : p->second)
            if (auto pay = paychecks.find(person.PersonId); pay != paychecks.end())
                result.push_back({c, person, pay->second});
    }
    return result;
}

// Counts before the retirement pre-pass of LoadData, so a run that skips retired participants can
// have fewer records than this number.
int TdmBatchPaycheck::GetPaycheckCount(const TBatchParameters& aParams)
{
    return int(Select(aParams, true).size());
}

// Names compare by the locale's rules without regard to case, the first name deciding between
// equal last names. With a sort order other than these two the list stays as selected.
void TdmBatchPaycheck::Sort(std::vector<TClientPersonPay>& aList) const
{
    if (FSortOrder == bpsoLastFirstName)
    {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::sort(aList.begin(), aList.end(), [&](const TClientPersonPay& a, const TClientPersonPay& b) {
            const int last = collator.compare(a.Client.Lastname, b.Client.Lastname);
            if (last != 0)
                return last < 0;
            return collator.compare(a.Client.Firstname, b.Client.Firstname) < 0;
        });
    }
    else if (FSortOrder == bpsoID)
        std::sort(aList.begin(), aList.end(), [](const TClientPersonPay& a, const TClientPersonPay& b) {
            return a.Client.ClientId < b.Client.ClientId;
        });
}

// Translates the run's settings into selection parameters. Clients with recent reports are removed
// here, as in the count.
std::vector<TClientPersonPay> TdmBatchPaycheck::SelectParticipants()
{
    TBatchParameters params;
    params.BatchListType = FListType;
    params.IncludeSpouse = FShowSpouse;
    params.ExcludeZeroIncome = FExcludeZeroValue;
    params.ExcludeClientWithSpouse = FExcludeClientsWithSpouse;
    params.ExcludeClientWithAccount = FExcludeClientsWithAccounts;
    params.ExcludeClientWithGapReportsMonths = FExcludeClientsWithGapReportMonths;
    params.IDs = FID;
    std::vector<TClientPersonPay> list = Select(params, true);
    Sort(list);
    return list;
}

// ---------------------------------------------------------------------------
// the window's lists

void TdmBatchPaycheck::OpenTables()
{
    auto tx = FDB.CreateTransaction(true);
    FEmployerList.clear();
    FGroupList.clear();
    FClientList.clear();
    FDB.ForEachRow(
        u"select Employer_ID,Employer_Name from EmployerInfo"_s, {},
        [&](const TDBRow& aRow) { FEmployerList.push_back({aRow.Int(0), aRow.Trimmed(1)}); }, tx.get());
    FDB.ForEachRow(
        u"select Group_Id,Group_Name,Group_Date from GroupInfo"_s, {},
        [&](const TDBRow& aRow) { FGroupList.push_back({aRow.Int(0), aRow.Trimmed(1), aRow.Date(2)}); }, tx.get());
    // The joins limit the list to clients whose own person, type 0, has a paycheck; a paycheck
    // held by the spouse alone does not bring the client in.
    FDB.ForEachRow(
        u"select ci.Client_Id,ci.Firstname,ci.Lastname,ci.Spousename,ci.SSN,ci.Encrypted from ClientInfo ci join "
        "PersonInfo pi on pi.Client_Id=ci.Client_Id join PaycheckInfo py on py.Person_Id=pi.Person_Id where "
        "pi.Person_Type_Id=0"_s,
        {},
        [&](const TDBRow& aRow) {
            FClientList.push_back({aRow.Int(0), aRow.Trimmed(1), aRow.Trimmed(2), aRow.Trimmed(3), aRow.Trimmed(4),
                                   aRow.Trimmed(5).compare(u"T"_s, Qt::CaseInsensitive) == 0});
        },
        tx.get());
    tx->Commit();
}

// Reports the employers of the selected paychecks whose raise check number or raise percent is
// zero or below. The selection keeps clients with recent reports, so an employer is listed even if
// the gap setting would remove all of its participants from the run.
std::vector<TBPEmployerItem> TdmBatchPaycheck::GetERsWithProblems(const TBatchParameters& aParams)
{
    std::unordered_set<int> used;
    for (const TClientPersonPay& item : Select(aParams, false))
        used.insert(item.Paycheck.EmployerId);
    std::vector<TBPEmployerItem> result;
    std::unordered_set<int> added;
    FDB.ForEachRow(u"select Employer_Id,Employer_Name from EmployerInfo where RaiseCheckNu <=0 or RaisePercent <=0"_s,
                   {}, [&](const TDBRow& aRow) {
                       const int id = aRow.Int(0);
                       // Both tests are needed: the first limits the list to employers in the
                       // selection, the second keeps an ID from being added twice.
                       if (used.count(id) && added.insert(id).second)
                           result.push_back({id, aRow.Trimmed(1)});
                   });
    return result;
}

std::vector<TBPEmployerItem> TdmBatchPaycheck::GetActiveEmployers()
{
    std::vector<TBPEmployerItem> result;
    FDB.ForEachRow(u"select ei.Employer_Id,ei.Employer_Name from EmployerInfo ei where exists (select Paycheck_Id "
                   "from PaycheckInfo py where py.Employer_Id=ei.Employer_Id)"_s,
                   {}, [&](const TDBRow& aRow) { result.push_back({aRow.Int(0), aRow.Trimmed(1)}); });
    return result;
}

// An unknown ID and an employer without a name both give an empty string.
QString TdmBatchPaycheck::GetEmployerName(int aID)
{
    const QVariant name =
        FDB.SelectValue(u"select Employer_Name from EmployerInfo where Employer_Id=:id"_s, {{u"id"_s, aID}});
    return name.isNull() ? QString() : name.toString().trimmed();
}

// ---------------------------------------------------------------------------
// naming and files

QString TdmBatchPaycheck::GetClientFileName(const TBPClient* aClient) const
{
    // Without a client the general name is returned at once, with no prefix, suffix or padding.
    if (!aClient)
        return u"BatchProcessingReport"_s;
    QString name;
    // For ID 42 this gives "Smith John_42". The ID keeps the files of clients with the same name
    // apart.
    if (FPrintConfig && FPrintConfig->FileNameConvention == rfncLastFirstID)
        name = u"%1 %2_%3"_s.arg(aClient->LastName.trimmed(), aClient->FirstName.trimmed()).arg(aClient->PELX_ID);
    else
        name = aClient->Name() + u'_' + QString::number(aClient->PELX_ID);
    // Pads to at least five characters before a prefix or suffix is added: with both names empty
    // and ID 7, " _7" becomes " _7__".
    while (name.size() <= 4)
        name += u'_';
    if (FPrintConfig && FPrintConfig->IncludeReportTypePrefix == bpirtinPrefix)
        name = FPrintConfig->PrefixContribAnalysis + name;
    else if (FPrintConfig && FPrintConfig->IncludeReportTypePrefix == bpirtinSuffix)
        name += FPrintConfig->SuffixContribAnalysis;
    // Cleaned last, so that characters from the configured prefix or suffix are covered too.
    return CleanFileName(name);
}

QString TdmBatchPaycheck::OutOfMemoryMessage()
{
    return u"Unable to create the reports: QOR ran out of memory creating the reports. (Report file(s) that were "
           "created may have not been deleted)."_s;
}

QString TdmBatchPaycheck::GetReportTitle(const QString& aName)
{
    return u"QOR Contribution Analysis report for "_s + aName;
}

QString TdmBatchPaycheck::GetClientLogName(const TClientPersonPay& aItem)
{
    return BPClientLogName(aItem.Client.Firstname, aItem.Client.Lastname, aItem.Client.ClientId);
}

// With three reports per file, records 1, 4 and 7 begin a file. The test for fewer than two comes
// before the remainder, which keeps a zero from being divided by and covers one per file, where
// the remainder is never 1.
bool TdmBatchPaycheck::IsFirstReportInFile() const
{
    const int n = FReportsPerFile;
    const int r = FRecordNumber;
    return FClientsPerFileMethod == bprocOnePerFile || n < 2 || r == 1 || r % n == 1;
}

// With three reports per file and seven records, 3, 6 and 7 end a file; the comparison with
// FRecordCount closes the last, partly filled one.
bool TdmBatchPaycheck::IsLastReportInFile() const
{
    const int n = FReportsPerFile;
    const int r = FRecordNumber;
    return FClientsPerFileMethod == bprocOnePerFile || n == 1 || r % n == 0 || r == FRecordCount;
}

// ---------------------------------------------------------------------------
// the run

void TdmBatchPaycheck::PreparePrint(IBPReportOutput& aOutput)
{
    // Raised before anything is selected or printed, since the preparation is given this state as
    // its default.
    if (!TaxTableManager().GetStateIDValid(FDefaultStateID))
        throw EBPPrintingError(u"Default State not found: "_s + QString::number(FDefaultStateID));
    FdmBPPrinting->SetTaxYearText(TaxTableManager().TaxYearStr());
    LoadData(aOutput);
}

// Runs in three stages: the selection with the retirement pre-pass, the loop that prepares and
// submits, and the printing, which is interleaved with that loop. The counters and the log are
// reset first, so the object can be run again.
void TdmBatchPaycheck::LoadData(IBPReportOutput& aOutput)
{
    FCancelPrinting = false;
    FGenerationLog.clear();
    FRecordNumber = 0;
    FRecordCount = 0;
    FPeakInFlight = 0;
    std::vector<TClientPersonPay> list = SelectParticipants();
    // Taken once, because the run changes the output's file name; later numbered names must build
    // on the original and not on the previous file's name.
    const QString baseName = aOutput.ReportFileName();
    FdmBPPrinting->PreparePrint();
    FdmBPPrinting->SetToday(FToday);
    TBPPaycheckLimits limits(FToday);
    // The preparation's lines are kept with their participant, so the log
    // follows the participants' order while calculations run ahead.
    QStringList prepLog;
    TBPClientPreparation prep(FDB, FEmployers, *FBPLayout, limits, prepLog, FToday);
    prep.SetDefaultStateID(FDefaultStateID);

    // Retirement pre-pass, last to first.
    const TBPRetireAgeConfig& retireCfg = FBPLayout->RetireAge();
    // Going backwards lets an entry be erased without disturbing the indexes still to visit. The
    // lines about removed participants therefore stand in reverse order in the log.
    for (int i = int(list.size()) - 1; i >= 0; --i)
    {
        TBPPersonRec& person = list[std::size_t(i)].Person;
        const double age = Years360Between(FToday, person.DOB);
        const int birthMonth = MonthOf(person.DOB);
        // With any method other than these two, the age and month stored for the person stay in
        // force.
        if (retireCfg.RetireAgeMethod == bgramSSNormal)
        {
            int years = 0, months = 0;
            // By the date of birth: one born on January 1 has the full
            // retirement age of the year before.
            TSSEstimator::CalcSSFullRetireAgeYOB(SSBirthYearOf(person.DOB), years, months);
            person.RetireAge = years;
            // Born in November with a full retirement age of 66 years and 2 months gives month 13,
            // which wraps to January. The age stays 66, which is still the person's age in that
            // January.
            person.RetireMonth = birthMonth + months > 12 ? birthMonth + months - 12 : birthMonth + months;
        }
        else if (retireCfg.RetireAgeMethod == bgramCustomAge)
        {
            person.RetireAge = retireCfg.CustomRetireAge;
            person.RetireMonth = birthMonth;
        }
        // A person without a stored month has 0 here, which counts as January for this test. The
        // clamped value is not written back to the person.
        const int month = std::clamp(person.RetireMonth, 1, 12);
        // Strictly less: a participant whose retirement age equals the present age stays in the
        // run.
        if (retireCfg.SkipRetiredClients && TBPClient::CalcRetireAge(person.DOB, person.RetireAge, month) < age)
        {
            FGenerationLog << u"%1: Removed because they are already retired (retire date: %2)."_s.arg(
                GetClientLogName(list[std::size_t(i)]),
                DateToStr(TBPClient::CalcRetireDate(person.DOB, person.RetireAge, month)));
            list.erase(list.begin() + i);
        }
    }
    // The earliest retirement date allowed, always a month's end. From 10 March it is 30 September
    // with the six-month push, 31 March of the next year with the one-year push, and otherwise 31
    // March of the current year.
    const TDateTime minRetire =
        retireCfg.CloseToRetireAction == bgcraPush6Months ? LastDayOfMonthDate(IncMonth(FToday, 6))
        : retireCfg.CloseToRetireAction == bgcraPush1Year ? LastDayOfMonthDate(IncMonth(FToday, 12))
                                                          : LastDayOfMonthDate(FToday);
    // Set after the removals, because the end of the last file and the progress display depend on
    // the number that remains.
    FRecordCount = int(list.size());

    // One participant between its preparation and its report.
    struct TSlot
    {
        TBPCalcJob Job;
        // Points into the participants' list, which must therefore not be changed or sorted from
        // here on.
        const TClientPersonPay* Item = nullptr;
        int RecordNumber = 0;
        bool Prepared = false;
        QStringList Log;
    };
    // The slots outlive the pool, which may still hold their jobs.
    std::vector<std::unique_ptr<TSlot>> slotStore;
    // These hold plain pointers to slots owned by slotStore. Each slot is allocated separately, so
    // its address stays valid when the store grows.
    std::vector<TSlot*> freeSlots;
    std::deque<TSlot*> inFlight;

    // A calculation per worker: the caller's maker of them, else the
    // participant calculator; the one hook of the run, when set instead, is
    // called on this thread only. The calculators read the settings they
    // are given here, never the settings store from a worker.
    TBPClientCalcsFactory factory = FClientCalcsFactory;
    int threads = FThreadCount;
    // Stands in when there are no printing settings. It is declared before the pool, so it
    // outlives the calculators that refer to it.
    TBPPrintingConfig ownPrinting(nullptr);
    const TBPPrintingConfig& printing = FPrintConfig ? *FPrintConfig : ownPrinting;
    // Null when the agent has none (the calculator then indexes the
    // limits).
    const TPensionConfig* pension = GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s);
    if (!factory && FOnClientCalcs)
    {
        // One thread also reduces the window below to a single participant, so preparation,
        // calculation and printing then alternate.
        threads = 1;
        factory = [this] { return FOnClientCalcs; };
    }
    else if (!factory)
        factory = [&]() -> TBPClientCalcs {
            // Each call makes a calculator of its own, so workers share none. The returned
            // function holds it and keeps it alive as long as the function exists.
            auto calculator = std::make_shared<TBPClientCalculator>(*FBPLayout, printing, pension);
            return [calculator](TBPClient& aClient, TPaycheck& aPaycheck) { calculator->Calculate(aClient, aPaycheck); };
        };
    // The number of participants prepared ahead of the printing: a preview
    // or a single thread prepares the next one only after the printing.
    const std::size_t window = FPreviewingReports || threads < 2 ? 1 : std::size_t(2 * threads);

    // Whatever ends the run, nothing of it stays referenced (after the
    // pool has let go of its jobs).
    struct TCleanUp
    {
        TdmBatchPaycheck& Run;
        std::vector<std::unique_ptr<TSlot>>& Slots;
        ~TCleanUp()
        {
            Run.FActiveClient = nullptr;
            Run.FdmBPPrinting->SetActiveClient(nullptr);
            // The employer files belong to the preparation.
            for (const std::unique_ptr<TSlot>& slot : Slots)
                slot->Job.Paycheck->SetEmployer(nullptr);
        }
    };
    // Declared after the slots and before the pool, so on any exit, exceptions included, the pool
    // is destroyed first, then this runs, then the slots go. Another order would detach employers
    // while jobs could still use them.
    TCleanUp cleanUp{*this, slotStore};
    TBPWorkerPool pool(threads, factory);

    // Prints the participant first in line; false when the run ends here.
    auto printNext = [&]() -> bool {
        TSlot& slot = *inFlight.front();
        inFlight.pop_front();
        FRecordNumber = slot.RecordNumber;
        FActiveClient = slot.Item;
        // Lines are added when the participant's turn comes, so those of a participant prepared
        // ahead do not get in before the reports of earlier ones.
        FGenerationLog << slot.Log;
        // The slot may be marked free already, since slots are taken again only in the main loop,
        // after this call has returned; its contents stay intact while it is printed.
        freeSlots.push_back(&slot);
        // A participant that could not be prepared was never submitted, so there is no job to wait
        // for. Returning true lets the run go on.
        if (!slot.Prepared)
            return true;
        // Waits for this participant's job even if later ones are finished, which keeps the
        // reports in list order.
        pool.Wait(slot.Job);
        if (!slot.Job.Failure.isEmpty())
        {
            FGenerationLog << u"%1: Not printed because the calculation failed: %2"_s.arg(GetClientLogName(*slot.Item),
                                                                                          slot.Job.Failure);
            // A failed calculation costs this participant the report but does not end the run.
            return true;
        }
        TBPClient* client = slot.Job.Client.get();
        FdmBPPrinting->SetActiveClient(client);
        if (aOutput.PrintingToFile())
        {
            const bool first = IsFirstReportInFile();
            aOutput.SetStartPrintJob(first);
            aOutput.SetEndPrintJob(IsLastReportInFile());
            if (first)
            {
                if (FClientsPerFileMethod == bprocOnePerFile)
                    aOutput.SetReportFileName(aOutput.PrintDirectory() + GetClientFileName(client));
                else
                {
                    // With three reports per file, record 7 gives (7 - 1) / 3 + 1 = 3. The first
                    // file keeps the base name; numbering starts with "_2".
                    const int fileNumber = (FRecordNumber - 1) / FReportsPerFile + 1;
                    if (fileNumber > 1)
                    {
                        const int slash = baseName.lastIndexOf(u'/');
                        const QString folder = baseName.left(slash + 1);
                        QString file = baseName.mid(slash + 1);
                        // Searched in the file part alone, so a dot in a folder name cuts nothing.
                        // "reports/out.pdf" becomes "reports/out_3" for the third file, and a name
                        // whose one dot comes first is kept whole.
                        if (const int dot = file.lastIndexOf(u'.'); dot > 0)
                            file.truncate(dot);
                        aOutput.SetReportFileName(u"%1%2_%3"_s.arg(folder, file).arg(fileNumber));
                    }
                    else
                        aOutput.SetReportFileName(baseName);
                }
            }
        }
        FdmBPPrinting->PrepareClientData();
        try
        {
            // Client ID 0 is passed when participant reports are not to be archived.
            aOutput.SetClientID(FPrintConfig && FPrintConfig->ArchiveParticipantReports ? client->PELX_ID : 0);
            aOutput.PrintReport(GetReportTitle(client->Name()), *FdmBPPrinting, GetClientLogName(*slot.Item),
                                FGenerationLog);
        }
        catch (const std::bad_alloc&)
        {
            // The files already written stay; the agent is told and the run
            // ends here.
            Ui().ShowError(u"Out of Memory"_s, OutOfMemoryMessage());
            FCancelPrinting = true;
        }
        // Reached after running out of memory too, so the printing object does not keep a client
        // whose slot is about to be reused.
        FdmBPPrinting->SetActiveClient(nullptr);
        // A preview ends with the first report printed. Participants skipped above returned true,
        // so a preview moves on past them to one that can be shown.
        return !(FCancelPrinting || FPreviewingReports);
    };

    int number = 0;
    bool ended = false;
    for (const TClientPersonPay& item : list)
    {
        ++number;
        FActiveClient = &item;
        if (FOnCalcProgress)
        {
            bool stop = false;
            // Reports the participant about to be prepared, which can be ahead of the one being
            // printed. Stopping ends the preparation only: participants already in the queue are
            // still printed after the loop.
            FOnCalcProgress(
                number, FRecordCount,
                u"%1 %2 [PELX ID: %3]"_s.arg(item.Client.Firstname, item.Client.Lastname).arg(item.Client.ClientId),
                stop);
            if (stop)
                break;
        }
        // A slot is added only when all are in use, so the size of the store is also the peak
        // number in flight. It cannot exceed the window, as the queue is brought below that at the
        // end of each pass.
        if (freeSlots.empty())
        {
            slotStore.push_back(std::make_unique<TSlot>());
            freeSlots.push_back(slotStore.back().get());
            FPeakInFlight = int(slotStore.size());
        }
        TSlot& slot = *freeSlots.back();
        freeSlots.pop_back();
        slot.Item = &item;
        slot.RecordNumber = number;
        slot.Log.clear();
        // Each participant gets a new client, while the slot's paycheck object is kept and handed
        // to the preparation again.
        slot.Job.Client = std::make_unique<TBPClient>();
        TBPClient& client = *slot.Job.Client;
        client.SetToday(FToday);
        TBPParticipant participant;
        participant.ClientID = item.Client.ClientId;
        participant.PersonID = item.Person.PersonId;
        participant.PaycheckID = item.Paycheck.PaycheckId;
        participant.RetireAge = item.Person.RetireAge;
        participant.RetireMonth = item.Person.RetireMonth;
        participant.FirstName = item.Client.Firstname;
        participant.LastName = item.Client.Lastname;
        TBPClientFacts facts;
        slot.Prepared = prep.PrepareClient(facts, *slot.Job.Paycheck, participant);
        if (slot.Prepared)
        {
            client.AssignFacts(facts);
            // Checked after the facts are assigned, since they supply the date. With a minimum of
            // 30 September, a retirement on 30 June moves to 30 September. The log line comes
            // first because it needs the old date.
            if (client.RetireDate() < minRetire)
            {
                prepLog << u"%1: Retirement date before minimum date. Changed from %2 to %3"_s.arg(
                    GetClientLogName(item), DateToStr(client.RetireDate()), DateToStr(minRetire));
                client.SetRetireDate(minRetire);
            }
        }
        slot.Log.swap(prepLog);
        prepLog.clear();
        // Queued even when the preparation failed, so that its log lines appear in their turn.
        inFlight.push_back(&slot);
        // Submitted last: from here until the wait in printNext a worker may be using the client
        // and the paycheck, so this thread must leave both alone.
        if (slot.Prepared)
            pool.Submit(slot.Job);
        // With four threads the window is 8, so the eighth participant queued makes the first one
        // print. With a window of 1 each participant is printed before the next is prepared.
        while (inFlight.size() >= window && !ended)
            ended = !printNext();
        if (ended)
            break;
    }
    // Prints what is still queued after the last participant or a stop. When the run has ended
    // early this is skipped, and the remaining participants get no report.
    while (!ended && !inFlight.empty())
        ended = !printNext();
}
