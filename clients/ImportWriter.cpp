/*
 * Writes the imported rows into the client database, each as a ClientInfo row, a PersonInfo row
 * and a PaycheckInfo row. LoadDataSetToDatabase runs all rows in one transaction: it matches a row
 * to an existing client, then AddUpdateClientInfo calls AddUpdatePersonInfo, which calls
 * AddUpdatePaycheckInfo, each passing on the id the next table needs. Every step collects its
 * columns first and then inserts or updates, and FieldWritten decides which imported fields count.
 * FTx, the statement cache, FEmployer, FNotes and the contribution percents are shared state set
 * earlier in the run, so the steps work only inside it and in this order.
 */
#include "clients/ImportWriter.h"

#include "clients/ImportRows.h"
#include "core/DateRoutines.h"
#include "core/DefaultSetup.h"
#include "core/NumberRoutines.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "database/DBAccess.h"
#include "database/DBInit.h"
#include "database/DBQuery.h"
#include "paycheck/ERRetSysContrib.h"
#include "paycheck/Employer.h"
#include "paycheck/dmEmployer.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"
#include "socialsecurity/SSEstimator.h"

#include <cmath>

namespace {

// Scales up, rounds to a whole number and scales back; halves go away from zero. With two digits
// 10.237 becomes 1023.7, then 1024, then 10.24; with zero digits 12.5 becomes 13.
double RoundImportValue(double aValue, int aDigits)
{
    const double scale = std::pow(10.0, aDigits);
    return std::round(aValue * scale) / scale;
}

// Both limits are inclusive whole years. The note texts below repeat them as months added to the
// date of birth (480 = 40 years, 1020 = 85 years), so a change here must be made there too.
constexpr int ImportMinRetireAge = 40;
constexpr int ImportMaxRetireAge = 85;

// The columns of one statement with their values, in order.
class TImportColumns
{
public:
    // The two lists run in parallel: the value at an index belongs to the column at that index.
    // Nothing filters duplicates, so a caller must add a column at most once per statement.
    void Add(const QString& aColumn, const QVariant& aValue)
    {
        FColumns << aColumn;
        FValues << aValue;
    }
    void Money(const QString& aColumn, double aValue, int aDigits = 2)
    {
        Add(aColumn, TDBParam::Money(aColumn, Currency(RoundImportValue(aValue, aDigits))).Value());
    }
    void Date(const QString& aColumn, TDateTime aValue)
    {
        // Zero and negative dates are stored as null, so an absent date does not become day 0 of
        // the calendar. The floor drops the time of day.
        Add(aColumn, aValue <= 0 ? QVariant() : TDBParam::Date(aColumn, std::floor(aValue)).Value());
    }
    void Flag(const QString& aColumn, bool aValue) { Add(aColumn, aValue ? QStringLiteral("T") : QStringLiteral("F")); }
    bool IsEmpty() const { return FColumns.isEmpty(); }
    const QStringList& Columns() const { return FColumns; }
    TDBParams Params() const
    {
        TDBParams p;
        for (int i = 0; i < FColumns.size(); ++i)
            p.emplace_back(FColumns[i], FValues[i]);
        return p;
    }
    const QList<QVariant>& Values() const { return FValues; }

private:
    QStringList FColumns;
    QList<QVariant> FValues;
};

// 0 when both or neither of dollars and percent are set; else the code that
// tells the paycheck which of the two the employer's method overrides.
int ContribConfig(double aDollar, double aPercent, TEEContribMethod aEmployerMethod)
{
    // With dollars 100, no percent and an employer method of ecmPercent the result is 2; with 5
    // percent, no dollars and ecmDollar it is 1. When the one value given already suits the
    // employer's method the result is 0.
    const bool dollar = aDollar > 0;
    const bool percent = aPercent > 0;
    if (dollar == percent)
        return 0;
    if (dollar)
        return aEmployerMethod == ecmPercent ? 2 : 0;
    return aEmployerMethod == ecmDollar ? 1 : 0;
}

}   // namespace

// ----------------------------------------------------------------- the log

TImportClientNotes& TImportClientsNotes::Add(int aPELXID, const QString& aFirstName, const QString& aLastName,
                                             bool aFound)
{
    auto item = std::make_unique<TImportClientNotes>();
    item->PELXID = aPELXID;
    item->FirstName = aFirstName;
    item->LastName = aLastName;
    item->Found = aFound;
    FItems.push_back(std::move(item));
    // The list holds pointers, so this reference stays valid while later rows are added.
    // LoadDataSetToDatabase depends on that when it keeps the address in FNotes; Clear ends its
    // life.
    return *FItems.back();
}

int TImportClientsNotes::MsgCount() const
{
    int n = 0;
    for (const auto& i : FItems)
        n += int(i->Notes.size());
    return n;
}

// ----------------------------------------------------------------- a row

class TImportWriter::TRow
{
public:
    TRow(const TImportRowModel& aRows, int aIndex) : FRows(aRows), FIndex(aIndex) {}
    // A null value reads as an empty text, 0 or false through Text, Num and Bool. Code that must
    // tell a missing value from a zero has to test Var or Has.
    QVariant Var(const char* aField) const { return FRows.Value(FIndex, QString::fromLatin1(aField)); }
    QVariant Var(const QString& aField) const { return FRows.Value(FIndex, aField); }
    QString Text(const char* aField) const { return Var(aField).toString(); }
    double Num(const char* aField) const { return Var(aField).toDouble(); }
    bool Has(const char* aField) const
    {
        // A text of blanks counts as missing, while a number counts as present even when it is 0.
        const QVariant v = Var(aField);
        return !v.isNull() && !(v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
    }
    bool Bool(const char* aField) const { return Var(aField).toBool(); }

private:
    const TImportRowModel& FRows;
    int FIndex;
};

TImportWriter::TImportWriter(TDBAccess& aDB, const TSMImportSettings& aSettings, const TImportRowModel& aRows,
                             TImportWriterServices aServices)
    : FDB(aDB), FSettings(aSettings), FRows(aRows), FServices(std::move(aServices))
{
}

TImportWriter::~TImportWriter() = default;

TFBStatement& TImportWriter::Prepared(const QString& aSQL)
{
    // The SQL text is the key, so a statement is prepared once per run and reused for each row
    // with the same text. It is bound to FTx, so this may be called only while a run is active,
    // and the cache must be emptied when the run ends.
    std::unique_ptr<TFBStatement>& st = FStatements[aSQL];
    if (!st)
    {
        st = FDB.CreateDSQL(FTx, aSQL);
        st->Prepare();
    }
    return *st;
}

QVariant TImportWriter::SelectFirst(const QString& aSQL, const std::vector<std::pair<QString, QVariant>>& aParams)
{
    // Gives the first column of the first record, or a null value when there is no record. A
    // caller that only tests existence must therefore select a column that is not null.
    TFBStatement& st = Prepared(aSQL);
    for (const auto& [name, value] : aParams)
        st.ParamByName(name).SetValue(value);
    st.Open();
    const QVariant v = st.Eof() ? QVariant() : st.Field(0).AsVariant();
    // The statement stays in the cache and is opened again for a later row, so its cursor must not
    // be left open.
    st.Close();
    return v;
}

void TImportWriter::Execute(const QString& aSQL, const std::vector<std::pair<QString, QVariant>>& aParams)
{
    TFBStatement& st = Prepared(aSQL);
    for (const auto& [name, value] : aParams)
        st.ParamByName(name).SetValue(value);
    st.Execute();
}

// A new row with the table's new-row defaults, then the given values.
void TImportWriter::InsertWithDefaults(const QString& aTable, const QString& aInitFields,
                                       const std::function<void(TFBStatement&)>& aInit, const QStringList& aColumns,
                                       const QList<QVariant>& aValues)
{
    // The column list is the table's default columns followed by those given columns not yet in
    // it. The comparison ignores case, since a column named twice in different case would be
    // listed twice in the insert.
    QStringList columns = aInitFields.split(QLatin1Char(','));
    for (const QString& c : aColumns)
        if (!columns.contains(c, Qt::CaseInsensitive))
            columns << c;
    const QString sql = TDBAccess::BuildInsert(aTable, columns.join(QLatin1Char(',')));
    // This must be asked before Prepared, which adds the entry. Rows with a different set of
    // columns give a different SQL text, and so a statement of their own that gets its defaults
    // separately.
    const bool fresh = FStatements.find(sql) == FStatements.end();
    TFBStatement& st = Prepared(sql);
    // The defaults go in once: every later row sets the same columns of its
    // own again, and the other parameters keep their defaults.
    if (fresh)
        aInit(st);
    // The row's values follow the defaults, so for a column in both lists the row's value is the
    // one stored.
    for (int i = 0; i < aColumns.size(); ++i)
        st.ParamByName(aColumns[i]).SetValue(aValues[i]);
    st.Execute();
}

void TImportWriter::Update(const QString& aTable, const QStringList& aColumns, const QList<QVariant>& aValues,
                           const QString& aKey, int aID)
{
    // With no columns there is nothing to set, and an update statement without a set list would
    // not be valid SQL.
    if (aColumns.isEmpty())
        return;
    std::vector<std::pair<QString, QVariant>> params;
    for (int i = 0; i < aColumns.size(); ++i)
        params.emplace_back(aColumns[i], aValues[i]);
    // The key's parameter carries the key column's name, as in Client_Id=:Client_Id, so the key
    // must not also be among the columns being set.
    params.emplace_back(aKey, aID);
    Execute(TDBAccess::BuildUpdate(aTable, aColumns.join(QLatin1Char(',')), aKey + QStringLiteral("=:") + aKey), params);
}

bool TImportWriter::FieldWritten(const QString& aFieldName) const
{
    // MergeFields decides when the user selected fields, and otherwise ImportedFields. Nothing in
    // the writer fills these lists, so they must be complete before the run starts. The answer
    // does not depend on whether the row is new; the callers combine it with that themselves.
    if (FSettings.MergeFieldOption == imfoSelectedFields)
        return FSettings.MergeFields.contains(aFieldName, Qt::CaseInsensitive);
    return FSettings.ImportedFields.contains(aFieldName, Qt::CaseInsensitive);
}

int TImportWriter::MatchClient(const TRow& aRow, TSMIImportRecordExists aIRE, bool aCaseSensitive)
{
    // Returns the id of the first client that fits the condition, or 0 for none, which also holds
    // for ireUnassigned. The query runs in the run's own transaction, so it sees clients added by
    // earlier rows: under iatUpdateAdd a second row with the same SSN updates the client that the
    // first one created.
    QString sql;
    TDBParams params;
    // Adds the two name parameters and returns the condition that uses them, so both sides always
    // agree on case. Without case sensitivity "Smith" is passed as "SMITH" and compared with
    // Upper(ci.Lastname). Only the row's names are trimmed, not the stored ones.
    auto names = [&] {
        const QString first = aRow.Text("FirstName").trimmed();
        const QString last = aRow.Text("LastName").trimmed();
        params.emplace_back(QStringLiteral("Firstname"), aCaseSensitive ? first : first.toUpper());
        params.emplace_back(QStringLiteral("Lastname"), aCaseSensitive ? last : last.toUpper());
        return aCaseSensitive ? QStringLiteral("ci.Firstname=:Firstname and\rci.Lastname=:Lastname")
                              : QStringLiteral("Upper(ci.Firstname)=:Firstname and\rUpper(ci.Lastname)=:Lastname");
    };
    switch (aIRE)
    {
    case ireSSN:
        sql = QStringLiteral("select Client_Id from ClientInfo where SSN=:SSN");
        params.emplace_back(QStringLiteral("SSN"), aRow.Text("SSN"));
        break;
    case ireFirstLastName: sql = QStringLiteral("select Client_Id from ClientInfo ci\rwhere \r") + names(); break;
    case ireFirstLastEmployer:
        sql = QStringLiteral("select ci.Client_Id \rfrom ClientInfo ci \rjoin PersonInfo pi on pi.Client_Id=ci.Client_Id "
                             "\rjoin PaycheckInfo py on py.Person_Id=pi.Person_Id \rwhere\r") +
              names() + QStringLiteral(" and py.Employer_Id=:Employer_Id");
        params.emplace_back(QStringLiteral("Employer_Id"), FSettings.EmployerID);
        break;
    default: return 0;
    }
    std::vector<std::pair<QString, QVariant>> p;
    for (const TDBParam& param : params)
        p.emplace_back(param.Name(), param.Value());
    const QVariant id = SelectFirst(sql, p);
    return id.isNull() ? 0 : id.toInt();
}

bool TImportWriter::LoadDataSetToDatabase(TSMIImportActionType aIAT, TSMIImportRecordExists aIRE,
                                          bool aCaseSensitive)
{
    // Loaded once for all rows, because every row belongs to the one employer of the settings.
    // Without an Employers service the object keeps the values it was constructed with.
    FEmployer = std::make_unique<TEmployer>();
    if (FServices.Employers)
        FServices.Employers->LoadEmployer(FSettings.EmployerID, *FEmployer);
    // iatAlwaysAdd skips the lookup altogether, so each of its rows becomes a new client even when
    // the same person is stored already.
    const bool matching = aIAT == iatUpdateAdd || aIAT == iatUpdateOnly || aIAT == iatAddDontUpdate;

    int groupID = 0;
    FNewGroupID = 0;
    const TSMIGroupConfig& g = FSettings.GroupConfig;
    if (g.CreateNewGroup)
    {
        // The group gets a transaction of its own, committed before the run's transaction begins,
        // so the rows can refer to it. It is therefore not undone when the run is cancelled;
        // FNewGroupID keeps its id.
        auto groupTx = FDB.CreateTransaction(false);
        groupID = FDB.NextID(QStringLiteral("GEN_GROUP_ID"), groupTx.get());
        FDB.Exec(TDBAccess::BuildInsert(QStringLiteral("GroupInfo"), QStringLiteral("Group_Id,Group_Name,Group_Date")),
                 {{QStringLiteral("Group_Id"), groupID},
                  {QStringLiteral("Group_Name"), g.NewGroupName},
                  TDBParam::Date(QStringLiteral("Group_Date"), Now())},
                 groupTx.get());
        groupTx->Commit();
        FNewGroupID = groupID;
    }
    else if (g.UseExistingGroup)
        groupID = g.ExistingGroupID;

    auto tx = FDB.CreateTransaction(false);
    FTx = tx.get();
    // However the run ends, the module forgets the transaction; without the
    // commit below it is freed and nothing of the run is stored.
    struct TForgetTx
    {
        TImportWriter& Writer;
        ~TForgetTx()
        {
            // The guard is declared after tx and so is destroyed before it. That order matters:
            // the cached statements belong to the transaction and have to go first. It applies to
            // a normal return, a cancelled run and an exception alike.
            Writer.FStatements.clear();
            Writer.FTx = nullptr;
        }
    } forget{*this};
    FLog.Clear();
    const int total = FRows.RowCount();
    for (int r = 0; r < total; ++r)
    {
        const TRow row(FRows, r);
        int clientID = matching ? MatchClient(row, aIRE, aCaseSensitive) : 0;
        const bool found = clientID != 0;
        // Every row gets a log entry, also one that is then skipped. The entry of a new client
        // starts with id 0 and receives the real id in AddUpdateClientInfo.
        FNotes = &FLog.Add(clientID, row.Text("FirstName"), row.Text("LastName"), found);
        // A found client is updated except under iatAddDontUpdate, and an unknown one is added
        // except under iatUpdateOnly. In the first exception clientID keeps the matched id, so the
        // untouched client still joins the group below; in the second it stays 0 and the row has
        // no further effect.
        if ((found && aIAT != iatAddDontUpdate) || (!found && aIAT != iatUpdateOnly))
            clientID = AddUpdateClientInfo(row, found, clientID);
        if (groupID > 0 && clientID != 0)
        {
            const std::vector<std::pair<QString, QVariant>> ids{{QStringLiteral("Client_Id"), clientID},
                                                                {QStringLiteral("Group_Id"), groupID}};
            // The membership is looked up first because a client may be in the group already, or
            // may have been matched by more than one row of the same import.
            if (SelectFirst(QStringLiteral("select Group_Id,Client_Id from ClientGroupList where "
                                           "Client_Id=:Client_Id and Group_Id=:Group_Id"),
                            ids)
                    .isNull())
                Execute(TDBAccess::BuildInsert(QStringLiteral("ClientGroupList"), QStringLiteral("CLient_Id,Group_Id")),
                        ids);
        }
        // Called after each row with a count starting at 1. When it answers false the function
        // returns before the commit, so the changes of all rows so far are dropped, while FLog
        // still holds their notes.
        if (FServices.Progress && !FServices.Progress(r + 1, total))
            return false;
    }
    // The only commit of the rows: either all of them are stored or none. An import without rows
    // also arrives here and succeeds.
    tx->Commit();
    return true;
}

int TImportWriter::AddUpdateClientInfo(const TRow& aRow, bool aFound, int aClientID)
{
    // Each pair is the table column and the row field that feeds it. FieldWritten is asked with
    // the second name, the column list uses the first.
    static const char* const textColumns[][2] = {
        {"Firstname", "FirstName"}, {"Lastname", "LastName"},     {"SSN", "SSN"},
        {"Address", "Address"},     {"City", "City"},             {"State", "State"},
        {"Zip", "Zip"},             {"HomePhone", "HomePhone"},   {"MobilePhone", "MobilePhone"},
        {"Fax", "Fax"},             {"WorkPhone", "WorkPhone"},   {"SpouseName", "SpouseName"}};
    TImportColumns c;
    // A new client gets all of these columns, imported or not; an update touches only the fields
    // being written. A null value is stored as null, and anything else as its text.
    for (const auto& col : textColumns)
        if (!aFound || FieldWritten(QString::fromLatin1(col[1])))
            c.Add(QString::fromLatin1(col[0]), aRow.Var(col[1]).isNull() ? QVariant() : QVariant(aRow.Text(col[1])));
    c.Add(QStringLiteral("Encrypted"), QStringLiteral("F"));
    c.Add(QStringLiteral("Updated_Datetime"), TDBParam::Date(QString(), Now()).Value());
    int clientID = aClientID;
    if (aFound)
    {
        Update(QStringLiteral("ClientInfo"), c.Columns(), c.Values(), QStringLiteral("Client_Id"), clientID);
        FNotes->ClientRecordAction = iraUpdated;
    }
    else
    {
        // The generator advances with each call and stands outside transaction control, so a
        // cancelled run leaves a gap in the ids but never hands the same id out twice.
        clientID = SelectFirst(QStringLiteral("select gen_id(GEN_CLIENT_ID, 1) from rdb$database"), {}).toInt();
        c.Add(QStringLiteral("Agent_Id"), FServices.AgentID);
        c.Add(QStringLiteral("Client_Id"), clientID);
        c.Add(QStringLiteral("Created_Datetime"), TDBParam::Date(QString(), Now()).Value());
        c.Add(QStringLiteral("RiskProfile_Id"), 0);
        // Set only when a client is added; an update leaves the stored ImportID as it is.
        c.Add(QStringLiteral("ImportID"), FieldWritten(QStringLiteral("Import ID")) && aRow.Has("Import ID")
                                              ? QVariant(aRow.Text("Import ID"))
                                              : QVariant());
        std::vector<std::pair<QString, QVariant>> params;
        for (int i = 0; i < c.Columns().size(); ++i)
            params.emplace_back(c.Columns()[i], c.Values()[i]);
        Execute(TDBAccess::BuildInsert(QStringLiteral("ClientInfo"), c.Columns().join(QLatin1Char(','))), params);
        FNotes->ClientRecordAction = iraAdded;
    }
    // The log entry was made before the client had an id, so it is completed here for added rows.
    FNotes->PELXID = clientID;
    AddUpdatePersonInfo(aRow, aFound, clientID);
    return clientID;
}

void TImportWriter::AddUpdatePersonInfo(const TRow& aRow, bool aFound, int aClientID)
{
    const TDefaultSetup& d = FServices.Defaults;
    int personID = 0;
    if (aFound)
    {
        // Only the person with Person_Type_Id 0 is the imported one. A found client may lack that
        // row; personID then stays 0 and a person is inserted for the existing client.
        const QVariant id = SelectFirst(
            QStringLiteral("select Person_Id from PersonInfo where Client_Id=:Client_Id and Person_Type_Id=:Person_Type_Id"),
            {{QStringLiteral("Client_Id"), aClientID}, {QStringLiteral("Person_Type_Id"), 0}});
        personID = id.isNull() ? 0 : id.toInt();
    }
    const bool exists = personID != 0;
    const bool all = !exists;   // a new person receives every rule's value
    auto written = [&](const char* aField) { return FieldWritten(QString::fromLatin1(aField)); };
    TImportColumns c;

    const int employerPays = FEmployer->PayPerYear();
    const int rowPays = aRow.Var("Pay Per Year").toInt();
    // Set on updates too. A row value counts only when the field is written and at least 1; with
    // an employer value of 26, a row with 24 stores 24, while a row with 0 or nothing stores 26.
    c.Add(QStringLiteral("PayPerYear"), written("Pay Per Year") && rowPays >= 1 ? rowPays : employerPays);
    c.Add(QStringLiteral("Gender_Id"), int(d.Gender()));
    // An imported false gives sssmNone, and so does an empty cell, since it reads as false. An
    // imported true, or a new person without the field, gets the default method.
    if (all || written("UseSS"))
        c.Add(QStringLiteral("SSStartMethod"),
              written("UseSS") && !aRow.Bool("UseSS") ? int(sssmNone) : int(d.SSStartMethod()));
    if (all || written("Income"))
        c.Money(QStringLiteral("PaycheckValue"), aRow.Num("Income"));

    // The date of birth and the dates that depend on it.
    const QString dateFormat = QStringLiteral("%1");
    TDateTime dob = d.DOB();
    if (all || written("DOB"))
    {
        // The value is a day number, and the floor removes its time part. A missing date takes the
        // default silently; one outside the valid range takes it as well but leaves a note in the
        // log.
        const QVariant v = aRow.Var("DOB");
        const TDateTime given = v.isNull() ? 0 : std::floor(v.toDouble());
        if (!v.isNull() && given >= MinValidDate && given <= MaxValidDate)
            dob = given;
        else if (!v.isNull())
            FNotes->AddNote(intRangeError, QStringLiteral("Date of birth (\"%1\") is out of range (\"%2\" to \"%3\").  "
                                                          "Default value (\"%4\") assigned.")
                                               .arg(DateToStr(given), DateTimeToStr(MinValidDate),
                                                    DateTimeToStr(MaxValidDate), DateTimeToStr(std::floor(d.DOB()))));
        dob = std::floor(dob);
        c.Date(QStringLiteral("DOB"), dob);
    }
    FDOB = dob;
    if (all || written("DOE"))
    {
        // Runs after the date of birth is settled, because both limits and the fallback are
        // reckoned from dob.
        const QVariant v = aRow.Var("DOE");
        const TDateTime given = v.isNull() ? 0 : std::floor(v.toDouble());
        const TDateTime earliest = EarliestEmploymentDate(dob);
        const TDateTime latest = LatestEmploymentDate(dob, given + 1);
        TDateTime doe = given;
        if (v.isNull() || given < earliest || given > latest)
        {
            // 300 months are 25 years: a birth on 15 June 1980 gives 15 June 2005. A missing date
            // gets this value without a note, one out of range with a note.
            doe = IncMonth(dob, 300);
            if (!v.isNull())
                FNotes->AddNote(intRangeError,
                                QStringLiteral("The Date of Employment (\"%1\") is out of range (must occur between age 18 "
                                               "to 99; i.e. with a DOB of %2, between %3 and %4).  Default value (\"%5\", "
                                               "i.e. age 25) assigned.")
                                    .arg(DateToStr(given), DateToStr(dob), DateToStr(IncMonth(dob, 216)),
                                         DateToStr(IncMonth(dob, 1188)), DateToStr(doe)));
        }
        c.Date(QStringLiteral("DOE"), doe);
        c.Date(QStringLiteral("EnteredPlanDate"), doe);
    }

    // The retirement age and month.
    if (all || written("RetireAge") || written("RetireDate"))
    {
        // The default is the default age in the birth month, kept when the row has neither value.
        // RetireAge goes first; RetireDate is looked at only when RetireAge is null.
        int age = d.RetireAge();
        int month = MonthOf(dob);
        bool note = false;
        const QVariant retireAge = aRow.Var("RetireAge");
        const QVariant retireDate = aRow.Var("RetireDate");
        if (!retireAge.isNull())
        {
            const double value = retireAge.toDouble();
            const int whole = int(std::floor(value));
            // A value of 1 is not an age but asks for the full retirement age, which comes as
            // years with a fraction. With 66.8333 and a birth in May the age is 66 and the month 5
            // + 10 = 15, which wraps to 3.
            if (whole == 1)
            {
                const double fra = TSSEstimator::CalcSSFullRetireAge(dob);
                age = int(std::floor(fra));
                month = MonthOf(dob) + int(std::lround((fra - age) * 12));
                while (month > 12)
                    month -= 12;
            }
            else if (whole >= ImportMinRetireAge && whole <= ImportMaxRetireAge)
            {
                age = whole;
                // The fraction becomes months after the birthday: 62.5 with a birth in September
                // gives 9 + 6 = 15, so month 3. The age stays 62 although the month wraps, because
                // the person is still 62 in that March.
                month = MonthOf(dob) + int(std::lround((value - whole) * 12));
                while (month > 12)
                    month -= 12;
            }
            else
                FNotes->AddNote(intRangeError,
                                QStringLiteral("The retirement age (\"%1\") is out of range (%2 to %3).  The default "
                                               "retirement age (%4) was assigned.")
                                    .arg(retireAge.toString())
                                    .arg(ImportMinRetireAge)
                                    .arg(ImportMaxRetireAge)
                                    .arg(d.RetireAge()));
        }
        else if (!retireDate.isNull())
        {
            const TDateTime rd = std::floor(retireDate.toDouble());
            // The -1 marks a date before birth, which falls into the rejected branch.
            const double years = rd >= dob ? Years360Between(dob, rd) : -1;
            if (rd >= dob && years >= ImportMinRetireAge && years <= ImportMaxRetireAge)
            {
                age = WholeYearsBetween(dob, rd);
                month = MonthOf(rd);
                if (MonthOf(rd) == MonthOf(dob) && DayOf(rd) < DayOf(dob))
                {
                    // In the birth month but before the birthday, the whole years are still one
                    // short. A day in the second half of the month counts as the birthday reached:
                    // born 20 June 1960 and retiring 18 June 2025 gives 64 whole years, and 18 >
                    // 15 makes it 65.
                    if (DayOf(rd) > DaysInAMonth(YearOf(rd), MonthOf(rd)) / 2)
                        ++age;
                    else if (month < 1)
                        month = 12;
                }
                // The age is tested again because whole years and the correction above can differ
                // from the value of years that passed the first test.
                note = age < ImportMinRetireAge || age > ImportMaxRetireAge;
                if (month < 1 || month > 12)
                    month = 6;
            }
            else
                note = true;
            if (note)
            {
                FNotes->AddNote(intRangeError,
                                QStringLiteral("Invalid retirement date (\"%1\").  Event must occur between the ages of "
                                               "%2 and %3 (for the imported DOB of %4, the value would be between %5 and "
                                               "%6).  The default retirement age (%7) assigned.")
                                    .arg(DateToStr(rd))
                                    .arg(ImportMinRetireAge)
                                    .arg(ImportMaxRetireAge)
                                    .arg(DateToStr(dob), DateToStr(IncMonth(dob, 480)), DateToStr(IncMonth(dob, 1020)))
                                    .arg(d.RetireAge()));
                // A rejected date falls back to the default for both values together, so the month
                // of a bad date is never paired with the default age.
                age = d.RetireAge();
                month = MonthOf(dob);
            }
        }
        c.Add(QStringLiteral("RetireAge"), age);
        c.Add(QStringLiteral("RetireMonth"), month);
    }
    if (all || written("EMail"))
        c.Add(QStringLiteral("Email"), aRow.Var("EMail"));
    c.Add(QStringLiteral("Encrypted"), QStringLiteral("F"));
    if (all || written("DBValue"))
        c.Money(QStringLiteral("DBKnownValue"), aRow.Num("DBValue"));
    if (all || written("Current Balance"))
        c.Money(QStringLiteral("DCBalance"), aRow.Num("Current Balance"));
    if (all || written("RothActBalance"))
        c.Money(QStringLiteral("DCRothBalance"), aRow.Num("RothActBalance"));
    // Has no fallback: without an imported class a new person gets no value from the row either.
    if (written("EmployeeClass"))
        c.Add(QStringLiteral("ProfitSharingClassTSA"), aRow.Var("EmployeeClass"));

    // The qualified-plan contributions: a percent from dollars when only the
    // dollars and the income come from the file.
    const double income = aRow.Num("Income");
    auto contribution = [&](const char* aDollarField, const char* aPercentField, double& aPercent, int& aMethod,
                            double& aDollars) {
        aDollars = aRow.Num(aDollarField);
        aPercent = aRow.Num(aPercentField);
        // Kept before the percent may be derived, because the method below depends on what the
        // file gave and not on the calculated figure.
        const double givenPercent = aPercent;
        // Dollars 200 with an income of 4000 give 5 percent. An income of 0 gives 0 percent
        // instead of a division by zero, and a percent already in the row is left alone.
        if (written(aDollarField) && written("Income") && aPercent == 0 && aDollars > 0)
            aPercent = income > 0 ? aDollars / income * 100 : 0;
        if (aPercent < 0 || aPercent > 90)
        {
            FNotes->AddNote(intRangeError,
                            QStringLiteral("Calculated percent (%1) for contribution is out of range for allowed values "
                                           "(0 to 99; Contribution: %2; Income: %3).")
                                .arg(FormatTrimmedPercent(aPercent, 4), FormatCurrencyText(aDollars),
                                     FormatCurrencyText(income)));
            aPercent = 0;
        }
        // Method 1 means dollars and is chosen only when the row has dollars and no positive
        // percent of its own. Dollars 200 with a derived 5 percent are therefore still method 1;
        // with 5 percent in the file it is 0.
        aMethod = aDollars > 0 && !(givenPercent > 0) ? 1 : 0;
    };
    const bool preTaxWritten = written("QualifiedPlan_1_Dollar") || written("QualifiedPlan_1_Percent");
    double prePercent = 0;
    double preDollars = 0;
    int preMethod = 0;
    bool preHasContrib = false;
    if (all || preTaxWritten)
    {
        contribution("QualifiedPlan_1_Dollar", "QualifiedPlan_1_Percent", prePercent, preMethod, preDollars);
        c.Add(QStringLiteral("DCEEContribMethod_ID"), preMethod);
        // Rounded to whole dollars here, so 12.50 is stored as 13; the TSA column of PaycheckInfo
        // takes the same amount with its cents.
        c.Money(QStringLiteral("DCEEElectiveDollar"), preDollars, 0);
        c.Add(QStringLiteral("DCEEElective"), RoundImportValue(prePercent, 4));
        preHasContrib = preMethod == 1 ? preDollars > 0 : prePercent > 0;
    }
    const bool rothWritten = written("QualifiedPlan_1_RothDollar") || written("QualifiedPlan_1_RothPercent");
    double rothPercent = 0;
    double rothDollars = 0;
    int rothMethod = 0;
    bool rothHasContrib = false;
    if (all || rothWritten)
    {
        contribution("QualifiedPlan_1_RothDollar", "QualifiedPlan_1_RothPercent", rothPercent, rothMethod, rothDollars);
        // Unlike the pre-tax columns, the Roth columns are added only for imported fields, even
        // for a new person, whose insert otherwise relies on the table's defaults.
        if (written("QualifiedPlan_1_RothPercent"))
            c.Add(QStringLiteral("DCRothEEElectivePercent"), rothPercent);
        if (written("QualifiedPlan_1_RothDollar"))
            c.Money(QStringLiteral("DCRothEEElectiveDollar"), rothDollars);
        if (rothWritten)
            c.Add(QStringLiteral("DCEERothContribMethod_ID"), rothMethod);
        rothHasContrib = rothWritten && (rothMethod == 1 ? rothDollars > 0 : rothPercent > 0);
    }
    // Handed to AddUpdatePaycheckInfo, which stores these instead of the row's own percents, so a
    // derived or rejected percent is the same in both tables.
    FPreTaxPercent = prePercent;
    FRothPercent = rothPercent;

    // The yearly increase of the contributions.
    const TSMIAutoIncConfig& inc = FSettings.AutoIncConfig;
    // The row must ask for the increase and the settings must allow it; otherwise no increase
    // column is touched, and an existing person keeps the stored ones.
    if (written("AutoInc") && aRow.Bool("AutoInc") && inc.Allowed() && inc.Percent > 0)
    {
        // Gives the increase for one of the two contributions. With smaiaBoth, 1 percent,
        // OnlyIncActWithContribs and DoubleIncWhenOnlyOneAct, a person with only pre-tax
        // contributions gets 2 for pre-tax and 0 for Roth. When both or neither have
        // contributions, each gets 1.
        auto increase = [&](TSMAutoIncAct aOwn, bool aHas, bool aOtherHas) {
            if (inc.Act == aOwn)
                return inc.Percent;
            if (inc.Act != smaiaBoth)
                return 0.0;
            if (aHas == aOtherHas || !inc.OnlyIncActWithContribs)
                return inc.Percent;
            if (!aHas)
                return 0.0;
            return inc.DoubleIncWhenOnlyOneAct ? inc.Percent * 2 : inc.Percent;
        };
        auto writeIncrease = [&](const QString& aPrefix, double aIncrease) {
            c.Add(aPrefix + QStringLiteral("IncMethod_ID"), aIncrease > 0 ? 1 : 0);
            c.Add(aPrefix + QStringLiteral("IncPercent"), aIncrease);
            // The increase ends either at a maximum percent (method 1) or after a term (method 0).
            // The column of the unused choice is set to null, so an update leaves no value from
            // the other choice behind.
            if (inc.HasMaxInc)
            {
                c.Add(aPrefix + QStringLiteral("IncTermMethod_ID"), 1);
                c.Add(aPrefix + QStringLiteral("IncMaxIncPercent"), inc.MaxInc);
                c.Add(aPrefix + QStringLiteral("IncTerm"), QVariant());
            }
            else
            {
                c.Add(aPrefix + QStringLiteral("IncTermMethod_ID"), 0);
                c.Add(aPrefix + QStringLiteral("IncMaxIncPercent"), QVariant());
                c.Add(aPrefix + QStringLiteral("IncTerm"), 99);
            }
            c.Flag(aPrefix + QStringLiteral("IncHasMaxContrib"), true);
            c.Add(aPrefix + QStringLiteral("IncMaxPercent"), inc.MaxActContrib);
        };
        // A contribution already at or above the maximum gets no increase: with MaxActContrib 6 a
        // person at 7 percent is passed over. Pre-tax and Roth are tested separately.
        if ((inc.Act == smaiaPreTax || inc.Act == smaiaBoth) && prePercent < inc.MaxActContrib)
            writeIncrease(QStringLiteral("DCEEContrib"), increase(smaiaPreTax, preHasContrib, rothHasContrib));
        if ((inc.Act == smaiaRoth || inc.Act == smaiaBoth) && rothPercent < inc.MaxActContrib)
            writeIncrease(QStringLiteral("DCEERothContrib"), increase(smaiaRoth, rothHasContrib, preHasContrib));
    }

    if (!exists)
    {
        // From here on the values come from the defaults and the employer and not from the row, so
        // they are set only for a new person; an update must not replace what is stored.
        const TERRetSysContrib& tsa = FEmployer->TSA();
        c.Add(QStringLiteral("SSValueMethod"), int(d.SSValueMethod()));
        c.Add(QStringLiteral("SSAge"), d.SSStartAge());
        c.Add(QStringLiteral("SSPercent"), d.SSPercentOfCalc());
        // A custom plan takes precedence over a hidden pension, and the employer's own plan is
        // used only when neither applies.
        c.Add(QStringLiteral("PensionPlan_Id"), tsa.IsCustomPlan()                ? tsa.CustomPlanID()
                                                : FEmployer->HiddenFields().HidePension() ? 426
                                                                                          : FEmployer->PensionPlan_ID());
        c.Add(QStringLiteral("DCPayoutMethod_Id"), int(d.GapPayoutMethod()));
        c.Add(QStringLiteral("DCRothPayoutMethod_Id"), int(d.GapPayoutMethod()));
        c.Add(QStringLiteral("DCRate"), d.PreRetireRate());
        c.Add(QStringLiteral("DCRothPreRetireRate"), d.PreRetireRate());
        c.Add(QStringLiteral("DCPayoutRate"), d.RetireRate());
        c.Add(QStringLiteral("DCRothPayoutRate"), d.RetireRate());
        c.Add(QStringLiteral("DCERPercent"), tsa.Percent());
        c.Add(QStringLiteral("DCERMatchPercent"), tsa.MatchingPercent());
        c.Add(QStringLiteral("DCERPercentMatchMax"), tsa.MaxMatchPercent());
        c.Money(QStringLiteral("DCERDollarMatchMax"), tsa.MaxMatchDollar());
        c.Add(QStringLiteral("Raises"), FEmployer->RaisePercent());
        c.Add(QStringLiteral("RaiseCheckNo"), FEmployer->RaiseCheckNo());
        c.Add(QStringLiteral("SSMethod_Id"), 0);
        for (const char* flag : {"MilitarySvcDepMade", "Fed40SSQuaters", "DB_Drop_Balance_Known", "CalcYearsInPlan",
                                 "DBCashActAsIncome", "DCHasTransfer", "FedIsVAOrPostalWorker",
                                 "FedFERSVATitle38Worker", "CSRSOffsetCustomSSInflation", "SSWEP", "FedCBPOOptOut",
                                 "DBOverrideCOLA"})
            c.Flag(QString::fromLatin1(flag), false);
        personID = SelectFirst(QStringLiteral("select gen_id(GEN_PERSON_ID, 1) from rdb$database"), {}).toInt();
        c.Add(QStringLiteral("Person_Type_Id"), 0);
        c.Add(QStringLiteral("Client_Id"), aClientID);
        c.Add(QStringLiteral("Person_Id"), personID);
        // The columns of the increase vary from row to row, so one run can prepare several forms
        // of this insert. Each is cached under its own SQL text.
        InsertWithDefaults(QStringLiteral("PersonInfo"), TPersonInfoInit::Fields(),
                           [](TFBStatement& s) { TPersonInfoInit::Initialize(s); }, c.Columns(), c.Values());
        FNotes->PersonRecordAction = iraAdded;
    }
    else
    {
        Update(QStringLiteral("PersonInfo"), c.Columns(), c.Values(), QStringLiteral("Person_Id"), personID);
        FNotes->PersonRecordAction = iraUpdated;
    }
    // Last, because the paycheck row needs the person's id and the percents worked out above.
    AddUpdatePaycheckInfo(aRow, exists, personID);
}

void TImportWriter::AddUpdatePaycheckInfo(const TRow& aRow, bool aPersonExisted, int aPersonID)
{
    int paycheckID = 0;
    if (aPersonExisted)
    {
        // A new person cannot have a paycheck, so the lookup is made only for an existing one. If
        // none is found, a paycheck is inserted for that person and every wanted field is filled.
        const QVariant id = SelectFirst(QStringLiteral("select Paycheck_Id from PaycheckInfo where Person_Id=:Person_Id"),
                                        {{QStringLiteral("Person_Id"), aPersonID}});
        paycheckID = id.isNull() ? 0 : id.toInt();
    }
    const bool exists = paycheckID != 0;
    const bool all = !exists;
    auto written = [&](const char* aField) { return FieldWritten(QString::fromLatin1(aField)); };
    // True for a new paycheck or an imported field. Where written is used alone below, a new row
    // does not take the field from the import unless it was imported.
    auto want = [&](const char* aField) { return all || written(aField); };
    TImportColumns c;
    // An employer id of 0 means none and is stored as null, not as a reference to id 0.
    c.Add(QStringLiteral("Employer_Id"), FSettings.EmployerID > 0 ? QVariant(FSettings.EmployerID) : QVariant());
    const int rowPays = aRow.Var("Pay Per Year").toInt();
    // Set only when the row's value really differs: with an employer at 26, a row with 24 gives T
    // and a row with 26 gives F. It is written on each update, so an earlier T can return to F.
    c.Flag(QStringLiteral("OverridePayPerYear"),
           written("Pay Per Year") && rowPays > 0 && rowPays != FEmployer->PayPerYear());
    // The choice in the settings holds for all rows, except with smf4oPerRecord, where each row's
    // own field decides and an empty cell counts as false.
    c.Flag(QStringLiteral("FedUsesPre2020W4"), FSettings.FedW4Method == smf4oPre2020 ||
                                                   (FSettings.FedW4Method == smf4oPerRecord && aRow.Bool("FedW4PriorTo2020")));
    // Under smf4oPre2020 this is F whatever the row says.
    c.Flag(QStringLiteral("FedMultipleJobs"),
           (FSettings.FedW4Method == smf4oAfter2019 || FSettings.FedW4Method == smf4oPerRecord) &&
               aRow.Bool("FedMultipleJobsSpouseWorks"));
    if (want("Income"))
        c.Money(QStringLiteral("Income"), aRow.Num("Income"));
    if (want("AddIncome"))
        c.Money(QStringLiteral("AddIncome"), aRow.Num("AddIncome"));
    if (want("FederalStatus"))
    {
        const QString status = aRow.Text("FederalStatus").trimmed();
        // Without a FederalStatus service the first letter in upper case is stored, so "married"
        // becomes "M".
        c.Add(QStringLiteral("FedStatus"), FServices.FederalStatus ? FServices.FederalStatus(status)
                                                                    : status.left(1).toUpper());
    }
    if (written("FedAddDeduct"))
        c.Money(QStringLiteral("FedAddDeduct"), aRow.Num("FedAddDeduct"));
    if (want("FederalAllow"))
        c.Add(QStringLiteral("FedAllow"), aRow.Var("FederalAllow").toInt());
    if (want("AddFederalTax"))
        c.Money(QStringLiteral("FedAddTax"), aRow.Num("AddFederalTax"), 1);

    // The state table: the employer's, or the one of the state the row names.
    int stateTable = FEmployer->StateTaxTableID();
    const bool customState = FSettings.DataConversion.AllowCustomStates && (all || written("State"));
    if (customState)
    {
        const int table = FServices.StateTableOf ? FServices.StateTableOf(aRow.Text("State").trimmed()) : 0;
        if (table > 0 && table != stateTable)
        {
            stateTable = table;
            c.Add(QStringLiteral("StateMethod_ID"), 1);
            c.Add(QStringLiteral("Alt_State_ID"), table);
        }
        else if (exists)
        {
            // The state is unknown or is the employer's own. An existing paycheck may still carry
            // another state from before, so both columns are cleared; a new row has nothing to
            // clear.
            c.Add(QStringLiteral("StateMethod_ID"), QVariant());
            c.Add(QStringLiteral("Alt_State_ID"), QVariant());
        }
    }
    if (want("StateStatus"))
    {
        const QString status = aRow.Text("StateStatus").trimmed();
        c.Add(QStringLiteral("StStatus"), FServices.StateStatus ? FServices.StateStatus(stateTable, status) : status);
    }
    if (want("StateAllow"))
        c.Add(QStringLiteral("StateAllow"), aRow.Var("StateAllow").toInt());
    if (want("StateAddAllow"))
        c.Add(QStringLiteral("StateAddAllow"), aRow.Var("StateAddAllow").toInt());
    if (want("AddStateTax"))
        c.Money(QStringLiteral("StAddTax"), aRow.Num("AddStateTax"));
    if (!FRows.LocalTaxFields().isEmpty())
    {
        TMemIniFile ini;
        // One text holds all local taxes, so they are written together, an empty cell as 0. The
        // suffix is cut by its length without a test, so each name must end with it: "City [Local
        // Tax]" becomes the key "City".
        for (const QString& f : FRows.LocalTaxFields())
            ini.WriteFloat(QStringLiteral("LocalTax"), f.left(f.size() - QStringLiteral(" [Local Tax]").size()),
                           aRow.Var(f).toDouble());
        c.Add(QStringLiteral("Data"), ini.ToAnsi());
    }
    if (want("Sec125"))
        c.Money(QStringLiteral("Sec125"), aRow.Num("Sec125"));
    const TERRetSysContrib& tsa = FEmployer->TSA();
    const TERRetSysContrib& four57 = FEmployer->Four57();
    // The derived percent counts here. Dollars 200 and an income of 4000, both imported, make
    // FPreTaxPercent 5, so both values are set and the code is 0. Without the income the percent
    // is 0, and an employer method of ecmPercent gives 2.
    if (all || written("QualifiedPlan_1_Dollar") || written("QualifiedPlan_1_Percent"))
        c.Add(QStringLiteral("TSAContribConfig"),
              ContribConfig(aRow.Num("QualifiedPlan_1_Dollar"), FPreTaxPercent, tsa.PreTaxContribMethod()));
    if (want("QualifiedPlan_1_Dollar"))
        c.Money(QStringLiteral("TSA"), aRow.Num("QualifiedPlan_1_Dollar"));
    // Takes the percent worked out for PersonInfo and not the row's cell, which may be empty or
    // have been rejected there.
    if (want("QualifiedPlan_1_Percent"))
        c.Add(QStringLiteral("TSAPercent"), RoundImportValue(FPreTaxPercent, 4));
    if (want("QualifiedPlan_1_RothDollar"))
        c.Money(QStringLiteral("RothTSADollar"), aRow.Num("QualifiedPlan_1_RothDollar"));
    if (want("QualifiedPlan_1_RothPercent"))
        c.Add(QStringLiteral("RothTSAPercent"), RoundImportValue(FRothPercent, 2));
    if (all || written("QualifiedPlan_1_RothDollar") || written("QualifiedPlan_1_RothPercent"))
        c.Add(QStringLiteral("TSARothContribConfig"),
              ContribConfig(aRow.Num("QualifiedPlan_1_RothDollar"), FRothPercent, tsa.RothContribMethod()));
    // The second plan uses the row's figures as they are; no percent is derived from its dollars.
    if (all || written("QualifiedPlan_2_Dollar") || written("QualifiedPlan_2_Percent"))
        c.Add(QStringLiteral("Four57ContribConfig"), ContribConfig(aRow.Num("QualifiedPlan_2_Dollar"),
                                                                   aRow.Num("QualifiedPlan_2_Percent"),
                                                                   four57.PreTaxContribMethod()));
    if (want("QualifiedPlan_2_Dollar"))
        c.Money(QStringLiteral("Four57"), aRow.Num("QualifiedPlan_2_Dollar"));
    if (want("QualifiedPlan_2_Percent"))
        c.Add(QStringLiteral("Four57Percent"), RoundImportValue(aRow.Num("QualifiedPlan_2_Percent"), 4));
    if (want("PensionPlanDollar"))
        c.Money(QStringLiteral("PensionPlanDollar"), aRow.Num("PensionPlanDollar"));
    if (want("PensionPlanPercent"))
        c.Add(QStringLiteral("PensionPlanPercent"), RoundImportValue(aRow.Num("PensionPlanPercent"), 4));
    if (want("AfterTaxDeduct"))
        c.Money(QStringLiteral("AfterTaxDeduct"), aRow.Num("AfterTaxDeduct"));

    if (exists)
    {
        // An update ends here, so the flags and ids below are given to new rows only and the
        // stored flags keep their values.
        Update(QStringLiteral("PaycheckInfo"), c.Columns(), c.Values(), QStringLiteral("Paycheck_Id"), paycheckID);
        FNotes->PaycheckRecordAction = iraUpdated;
        return;
    }
    for (const char* flag : {"YTD_Manual", "SP_Withhold457", "SP_WithholdPreTaxRet", "SP_WithholdTSA", "SP_Withhold125",
                             "SP_AfterAfterTax", "SP_AfterPreTaxRet", "SP_After457", "SP_AfterTSA", "SP_After125",
                             "SP_AfterLocalTaxes", "SP_AfterTaxes", "SP_AfterFICA", "SP_AddIncomeSubject"})
        c.Flag(QString::fromLatin1(flag), false);
    c.Add(QStringLiteral("Person_Id"), aPersonID);
    c.Add(QStringLiteral("Paycheck_Id"), SelectFirst(QStringLiteral("select gen_id(GEN_PAYCHECK_ID, 1) from rdb$database"), {}).toInt());
    // Works as for PersonInfo: the table's defaults fill the columns not collected above, and the
    // collected values replace defaults of the same name.
    InsertWithDefaults(QStringLiteral("PaycheckInfo"), TPaycheckInfoInit::Fields(),
                       [](TFBStatement& s) { TPaycheckInfoInit::Initialize(s); }, c.Columns(), c.Values());
    FNotes->PaycheckRecordAction = iraAdded;
}
