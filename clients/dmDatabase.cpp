/*
 * Holds the client grid's rows, the focused client with its persons and notes, and the rows that
 * reports print. LoadClients reads the whole list; LoadFirstClients may first read just the top of
 * the name order, and FinishLoadingClients then reads the rest. SetActiveClient reads one client
 * in full, the Mark methods flag edits made to it, and Save writes them in one transaction or
 * CancelChanges reads the stored values again. Computed values come from FillComputed, which
 * relies on status names and retirement data being loaded beforehand. For printing,
 * SetClientIDArray fills the vectors that the pipelines are built over.
 */
#include "clients/dmDatabase.h"

#include "clients/DatabaseGridLogic.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/StateTable.h"
#include "core/types/Exception.h"
#include "database/DBAccess.h"
#include "database/DBInit.h"
#include "database/DBQuery.h"
#include "database/DBRecord.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"
#include "platform/report/FieldsPipeline.h"
#include "platform/trace/Trace.h"
#include "reports/ArchiveData.h"

#include <QSet>
#include <algorithm>
#include <iterator>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString DateFormat = u"mm/dd/yyyy"_s;
// In these patterns mm is the month, so the minutes are written nn.
const QString DateTimeFormat = u"mm/dd/yyyy hh:nn"_s;

// The ClientInfo columns a computed field is made from.
const std::map<QString, QStringList>& ComputedNeeds()
{
    // The keys are in upper case because ColumnsForFields looks names up with toUpper(). Values
    // that come from PersonInfo have no entry: they are found by Client_Id, which is always
    // selected.
    static const std::map<QString, QStringList> needs{
        {u"FULLNAME"_s, {u"FirstName"_s, u"LastName"_s}},
        {u"CITYSTATEZIP"_s, {u"City"_s, u"State"_s, u"Zip"_s}},
        {u"FULLADDRESS"_s, {u"Address"_s, u"City"_s, u"State"_s, u"Zip"_s}},
        {u"LASTTHENFIRST"_s, {u"FirstName"_s, u"LastName"_s}},
        {u"CLIENTNAME"_s, {u"FirstName"_s, u"LastName"_s}},
        {u"STATE_LKP"_s, {u"State"_s}},
        {u"STATUSTYPE_LKP"_s, {u"StatusType_Id"_s}},
    };
    return needs;
}

// The client row's columns the window edits (keys and time stamps are the
// database's).
const QStringList& EditedClientColumns()
{
    static const QStringList columns{
        u"Contact_Type"_s, u"Key_Words"_s, u"StatusType_Id"_s, u"FirstName"_s, u"SpouseName"_s, u"LastName"_s,
        u"SSN"_s,          u"Address"_s,   u"City"_s,          u"State"_s,     u"Zip"_s,        u"HomePhone"_s,
        u"Fax"_s,          u"Custom1"_s,   u"Custom2"_s,       u"Custom3"_s,   u"Lead_Source"_s};
    return columns;
}

const QStringList& EditedPersonColumns()
{
    // SpouseDOB is not in this list: Save supplies it separately, from the other person's date of
    // birth.
    static const QStringList columns{u"DOB"_s,         u"Salutation"_s, u"DearName"_s,  u"Email"_s,     u"RetireAge"_s,
                                     u"RetireMonth"_s, u"Gender_Id"_s,  u"CellPhone"_s, u"WorkPhone"_s, u"DOE"_s};
    return columns;
}

// A field's value as a parameter: a date of 0 and a status of 0 stand for
// "none" and are stored as null, a word choice with no word as null.
TDBParam EditParam(const TFieldDef& aField, const void* aRow)
{
    const TFieldValue value = aField.Get(aRow);
    const QString& column = aField.Column();
    switch (aField.Kind())
    {
    case TFieldKind::Date:
        return value.ToDouble() == 0 ? TDBParam(column, QVariant()) : TDBParam::Date(column, value.ToDouble());
    case TFieldKind::Int:
        // Only a status of 0 becomes null. In the other whole number columns 0 is stored as 0.
        if (column.compare(u"StatusType_Id"_s, Qt::CaseInsensitive) == 0 && value.ToInt() == 0)
            return TDBParam(column, QVariant());
        return TDBParam(column, value.ToInt());
    default: break;
    }
    const QString text = value.ToString();
    // Only these three word choice columns turn an empty text into null. Other text columns, such
    // as Address, pass the empty text on.
    const bool selection = column.compare(u"Contact_Type"_s, Qt::CaseInsensitive) == 0 ||
                           column.compare(u"Key_Words"_s, Qt::CaseInsensitive) == 0 ||
                           column.compare(u"NoteType"_s, Qt::CaseInsensitive) == 0;
    return TDBParam(column, selection && text.isEmpty() ? QVariant() : QVariant(text));
}

// "update <table> set <column>=:<column>, ... where <key>=:<key>" with the
// edited columns of the row.
qint64 UpdateRow(TDBAccess& aDB, const QString& aTable, const QString& aKey, int aKeyValue, const void* aRow,
                 const TFieldList& aFields, const QStringList& aColumns, TFBTransaction* aTx, TDBParams aExtra = {})
{
    // aExtra carries columns the caller sets itself, such as a time stamp, and they come first in
    // the set list. aExtra and aColumns must not both be empty, or there would be nothing to set.
    TDBParams params = std::move(aExtra);
    for (const QString& column : aColumns)
        params.push_back(EditParam(aFields.Field(column), aRow));
    QStringList columns;
    for (const TDBParam& param : params)
        columns << param.Name();
    // Added after the column names were collected, so the key appears in the where clause but is
    // not itself set. For a note the result is "update ClientNotes set
    // Modified_DateTime=:Modified_DateTime, Note=:Note, NoteType=:NoteType where
    // ClientNote_Id=:ClientNote_Id".
    params.emplace_back(aKey, aKeyValue);
    return Exec(aDB.IBConn(), TDBAccess::BuildUpdate(aTable, columns.join(u','), aKey + u"=:"_s + aKey), params, aTx);
}

}   // namespace

// ---------------------------------------------------------------- rows

QString TDatabaseClientRow::FullName() const
{
    // The outer trim removes the space left when one part is missing: an empty first name and
    // "Smith" give "Smith".
    return (FirstName.trimmed() + u' ' + LastName.trimmed()).trimmed();
}

QString TDatabaseClientRow::CityStateZip() const
{
    return FormatCityStateZip(City, State, Zip);
}

QString TDatabaseClientRow::FullAddress() const
{
    // Blank parts add no line, so a client without a street gets the city line alone and not an
    // empty first line.
    QStringList lines;
    if (!Address.trimmed().isEmpty())
        lines << Address.trimmed();
    const QString cityStateZip = CityStateZip();
    if (!cityStateZip.isEmpty())
        lines << cityStateZip;
    return lines.join(u'\n');
}

QString TDatabaseClientRow::LastThenFirst() const
{
    // A name with one part missing shows that part alone, not a lone comma.
    QStringList parts;
    for (const QString& part : {LastName.trimmed(), FirstName.trimmed()})
        if (!part.isEmpty())
            parts << part;
    return parts.join(u", "_s);
}

QString TDatabaseClientRow::ClientName() const
{
    // The parts are joined as stored, without the trimming FullName does.
    return FirstName + u' ' + LastName;
}

// Searches the 51 table entries from index 2 to 52 by abbreviation, ignoring case and outer
// blanks, so " ny" matches NY. A text that matches none gives an empty name.
QString TDatabaseClientRow::State_Lkp() const
{
    // The fifty states and the District of Columbia.
    for (int i = 2; i < 53; ++i)
        if (StateTable[i].Abbr.compare(State.trimmed(), Qt::CaseInsensitive) == 0)
            return StateTable[i].Name;
    return QString();
}

QString TDatabaseClientRow::BirthdayMonth() const
{
    // 0 is the "no date" value and must not reach MonthOf, which would name the month of day zero.
    return DOB == 0 ? QString() : MonthName(MonthOf(DOB));
}

const TFields<TDatabaseClientRow>& TDatabaseClientRow::Fields()
{
    using F = TFieldRow<TDatabaseClientRow>;
    using R = TDatabaseClientRow;
    // Built once and shared by reading, saving, the grid and the pipelines. A field marked
    // NotStored has no ClientInfo column and no setter, and is left out of the select. A new
    // computed field also needs an entry in ComputedNeeds if it is made from client columns, or in
    // FieldsNeedRetireInfo if it comes from the persons; otherwise it stays empty when the grid
    // asks for a few fields only.
    static const TFields<TDatabaseClientRow> fields{
        F{u"Client_Id"_s, &R::Client_Id, u"Client ID"_s},
        F{u"Created_DateTime"_s, TFieldKind::Date, &R::Created_DateTime, &R::Created_DateTime, u"Created Date & Time"_s,
          DateTimeFormat},
        F{u"Updated_DateTime"_s, TFieldKind::Date, &R::Updated_DateTime, &R::Updated_DateTime, u"Updated Date & Time"_s,
          DateTimeFormat},
        F{u"Contact_Type"_s, &R::Contact_Type, u"Contact Type"_s},
        F{u"Key_Words"_s, &R::Key_Words, u"Keywords"_s},
        F{u"StatusType_Id"_s, &R::StatusType_Id, u"Status Type ID"_s},
        F{u"FirstName"_s, &R::FirstName, u"First Name"_s},
        F{u"SpouseName"_s, &R::SpouseName, u"Spouse's Name"_s},
        F{u"LastName"_s, &R::LastName, u"Last Name"_s},
        F{u"SSN"_s, &R::SSN, u"SSN"_s},
        F{u"Address"_s, &R::Address, u"Address"_s},
        F{u"City"_s, &R::City, u"City"_s},
        F{u"State"_s, &R::State, u"State"_s},
        F{u"Zip"_s, &R::Zip, u"Zip"_s},
        F{u"HomePhone"_s, &R::HomePhone, u"Home Phone"_s},
        F{u"Fax"_s, &R::Fax, u"Fax"_s},
        F{u"Custom1"_s, &R::Custom1, u"Custom Field 1"_s},
        F{u"Custom2"_s, &R::Custom2, u"Custom Field 2"_s},
        F{u"Custom3"_s, &R::Custom3, u"Custom Field 3"_s},
        F{u"Lead_Source"_s, &R::Lead_Source, u"Lead Source"_s},
        F{u"FullName"_s, &R::FullName, nullptr, u"Full Name"_s}.NotStored(),
        F{u"CityStateZip"_s, &R::CityStateZip, nullptr, u"City, State Zip"_s}.NotStored(),
        F{u"FullAddress"_s, &R::FullAddress, nullptr, u"Full Address (Read Only)"_s}.NotStored(),
        F{u"RetireDate"_s, TFieldKind::Date, &R::RetireDate, nullptr, u"Client's Retirement Date"_s, DateFormat}
            .NotStored(),
        F{u"RetireAge"_s, &R::RetireAge, nullptr, u"Client's Retirement Age"_s}.NotStored(),
        F{u"YearsToRetirement"_s, &R::YearsToRetirement, nullptr, u"Client's Years Until Retirement"_s}.NotStored(),
        F{u"SpouseRetireDate"_s, TFieldKind::Date, &R::SpouseRetireDate, nullptr, u"Spouse's Retirement Date"_s,
          DateFormat}
            .NotStored(),
        F{u"SpouseRetireAge"_s, &R::SpouseRetireAge, nullptr, u"Spouse's Retirement Age"_s}.NotStored(),
        F{u"SpouseYearsToRetire"_s, &R::SpouseYearsToRetire, nullptr, u"Spouse's Years Until Retirement"_s}.NotStored(),
        F{u"StatusType_Lkp"_s, &R::StatusType_Lkp, nullptr, u"Status Type"_s}.NotStored(),
        F{u"State_Lkp"_s, &R::State_Lkp, nullptr, u"State Name"_s}.NotStored(),
        F{u"LastThenFirst"_s, &R::LastThenFirst, nullptr, u"Last, First Name"_s}.NotStored(),
        F{u"ClientName"_s, &R::ClientName, nullptr, u"Client Name"_s}.NotStored(),
        F{u"BirthdayMonth"_s, &R::BirthdayMonth, nullptr, u"Birthday Month"_s}.NotStored(),
        F{u"DOB"_s, TFieldKind::Date, &R::DOB, nullptr, u"Date of Birth"_s, DateFormat}.NotStored(),
    };
    return fields;
}

const TFields<TDatabaseNote>& TDatabaseNote::Fields()
{
    using F = TFieldRow<TDatabaseNote>;
    using N = TDatabaseNote;
    // ReadActive selects and reads exactly these fields. Changed is not among them, as it only
    // marks a note in memory that Save still has to write.
    static const TFields<TDatabaseNote> fields{
        F{u"ClientNote_Id"_s, &N::ClientNote_Id},
        F{u"Client_Id"_s, &N::Client_Id},
        F{u"Created_DateTime"_s, TFieldKind::Date, &N::Created_DateTime, &N::Created_DateTime, u"Created Date/Time"_s,
          DateTimeFormat},
        F{u"Modified_DateTime"_s, TFieldKind::Date, &N::Modified_DateTime, &N::Modified_DateTime,
          u"Modified Date/Time"_s, DateTimeFormat},
        F{u"Note"_s, &N::Note, u"Notes"_s},
        F{u"NoteType"_s, &N::NoteType, u"Note Type(s)"_s},
    };
    return fields;
}

// ---------------------------------------------------------------- module

TdmDatabase::TdmDatabase(TDBAccess& aDBAccess) : FDBAccess(aDBAccess)
{
    // Done once, while the print vectors are still empty. SetClientIDArray changes the contents of
    // those same members later and leaves the pipelines alone.
    CreatePipelines();
}

TdmDatabase::~TdmDatabase() = default;

// Translates field names into the ClientInfo columns to select. FullName and City, for example,
// give Client_Id, FirstName, LastName, City. Client_Id is always first, since the rows are sorted,
// looked up and matched with their persons by it.
QStringList TdmDatabase::ColumnsForFields(const QStringList& aFieldNames)
{
    const TFields<TDatabaseClientRow>& fields = TDatabaseClientRow::Fields();
    QStringList columns{u"Client_Id"_s};
    auto add = [&columns](const QString& aColumn) {
        if (!columns.contains(aColumn, Qt::CaseInsensitive))
            columns << aColumn;
    };
    if (aFieldNames.isEmpty())
    {
        // No names at all stands for every stored column, which is how a client is read for
        // editing and for printing.
        for (const TFieldDef& field : fields)
            if (field.Stored())
                add(field.Column());
        return columns;
    }
    for (const QString& name : aFieldNames)
    {
        const TFieldDef* field = fields.Find(name);
        // A name without a field is passed over, so it adds no column and raises no error.
        if (!field)
            continue;
        if (field->Stored())
            add(field->Column());
        // A stored field has no entry there, so this adds columns for computed fields only.
        // Columns already listed are not added twice.
        const auto needs = ComputedNeeds().find(name.toUpper());
        if (needs != ComputedNeeds().end())
            for (const QString& column : needs->second)
                add(column);
    }
    return columns;
}

bool TdmDatabase::FieldsNeedRetireInfo(const QStringList& aFieldNames)
{
    // An empty list means all fields here as in ColumnsForFields, and those include the ones taken
    // from the persons.
    if (aFieldNames.isEmpty())
        return true;
    static const QStringList fields{u"RetireDate"_s,       u"RetireAge"_s,       u"YearsToRetirement"_s,
                                    u"SpouseRetireDate"_s, u"SpouseRetireAge"_s, u"SpouseYearsToRetire"_s,
                                    u"DOB"_s,              u"BirthdayMonth"_s};
    return std::any_of(aFieldNames.begin(), aFieldNames.end(),
                       [](const QString& aName) { return fields.contains(aName, Qt::CaseInsensitive); });
}

namespace {
// Both loaders read these columns by position, 0 to 4, so a change of their order must be made in
// both.
const QString RetireInfoSelect = u"select Client_Id,Person_Type_Id,Dob,RetireAge,RetireMonth from PersonInfo"_s;
}

void TdmDatabase::LoadClientRetireInfo()
{
    // Emptied first, because the read below brings in every person and would otherwise double
    // those loaded for single clients.
    FClientRetireInfoLst.Clear();
    FRetireInfoClients.clear();
    FDBAccess.ForEachRow(RetireInfoSelect, {}, [this](const TDBRow& aRow) {
        FClientRetireInfoLst.Add(aRow.Int(0), aRow.Int(1), aRow.Date(2), aRow.Int(3), aRow.Int(4));
    });
    FClientRetireInfoLst.Sort();
    // From now on the loader for a single client returns at once, as its persons are already in
    // the list.
    FRetireInfoAll = true;
}

// Adds one client's persons to the list, at most once per client. Without the test below, focusing
// a client again would append its persons a second time.
void TdmDatabase::LoadClientRetireInfo(int aClientID)
{
    if (FRetireInfoAll || FRetireInfoClients.contains(aClientID))
        return;
    FDBAccess.ForEachRow(RetireInfoSelect + u" where Client_Id=:Client_Id"_s, {{u"Client_Id"_s, aClientID}},
                         [this](const TDBRow& aRow) {
                             FClientRetireInfoLst.Add(aRow.Int(0), aRow.Int(1), aRow.Date(2), aRow.Int(3), aRow.Int(4));
                         });
    FClientRetireInfoLst.Sort();
    // Noted even if the client has no persons, so the empty answer is not asked for again.
    FRetireInfoClients.insert(aClientID);
}

void TdmDatabase::ReadStatusTypes()
{
    // The names are kept in two forms from one read: a map by id for FillComputed and a list of
    // name and id pairs in the order the database returns.
    FStatusNames.clear();
    FStatusTypes.clear();
    FDBAccess.ForEachRow(u"select StatusType_Id, StatusType_Name from StatusTypes"_s, {}, [this](const TDBRow& aRow) {
        FStatusNames[aRow.Int(0)] = aRow.Trimmed(1);
        FStatusTypes << TDatabaseIdItem(aRow.Trimmed(1), aRow.Int(0));
    });
}

void TdmDatabase::FillComputed(TDatabaseClientRow& aRow) const
{
    FillComputed(aRow, Date());
}

void TdmDatabase::FillComputed(TDatabaseClientRow& aRow, TDateTime aToday, bool aRetireValues) const
{
    // A status id without a name, such as the 0 of a client with no status, normally finds no
    // entry and shows as empty text.
    const auto status = FStatusNames.find(aRow.StatusType_Id);
    aRow.StatusType_Lkp = status == FStatusNames.end() ? QString() : status->second;
    // All the person values are reset before they are filled. The row may be an edited one that is
    // being filled again, and a value that no longer applies must not stay behind.
    aRow.RetireDate = 0;
    aRow.RetireAge.clear();
    aRow.YearsToRetirement.clear();
    aRow.SpouseRetireDate = 0;
    aRow.SpouseRetireAge.clear();
    aRow.SpouseYearsToRetire.clear();
    aRow.DOB = 0;
    // Set to false when the persons were not loaded for the whole list. The values then stay empty
    // for all rows alike, not filled for the few clients whose persons happen to be at hand.
    if (!aRetireValues)
        return;
    // The date of birth is taken over on its own, as a client may have one without having a
    // retirement date.
    if (const TClientDOBAndRetireInfo* client = FClientRetireInfoLst.ByID(aRow.Client_Id, csClient))
        aRow.DOB = client->DOB();
    // A person without a retirement month has no retirement date, and no
    // age or years to show for it.
    const TClientDOBAndRetireInfo* client = FClientRetireInfoLst.ByID(aRow.Client_Id, csClient);
    if (client && client->RetireDate() != 0)
    {
        aRow.RetireDate = client->RetireDate();
        // The client's age and years are worded according to the window's options.
        aRow.RetireAge =
            YearsMonthsDescription(FOptions.UseShortYMFormat, FOptions.ShowFractionalMonths, true, client->RetireAge());
        aRow.YearsToRetirement = YearsMonthsDescription(FOptions.UseShortYMFormat, FOptions.ShowFractionalMonths, true,
                                                        client->YearsToRetirement(aToday));
    }
    const TClientDOBAndRetireInfo* spouse = FClientRetireInfoLst.ByID(aRow.Client_Id, csSpouse);
    if (spouse && spouse->RetireDate() != 0)
    {
        aRow.SpouseRetireDate = spouse->RetireDate();
        // The spouse's figures are plain numbers with two decimals and don't follow the options
        // used for the client: 62.5 shows as "62.50".
        aRow.SpouseRetireAge = QString::number(spouse->RetireAge(), 'f', 2);
        aRow.SpouseYearsToRetire = QString::number(spouse->YearsToRetirement(aToday), 'f', 2);
    }
}

// Reads clients into rows with their computed values filled in. An empty aWhere reads the whole
// table and ignores aIDs; otherwise aWhere must contain the parameter :IDs, which takes the ids
// chunk by chunk. The rows come in the database's order, not in that of aIDs. Load the status
// names, and the persons if aRetireValues is set, before calling.
std::vector<TDatabaseClientRow> TdmDatabase::ReadClientRows(const QStringList& aColumns, const QString& aWhere,
                                                            const QList<int>& aIDs, bool aRetireValues)
{
    const TFields<TDatabaseClientRow>& fields = TDatabaseClientRow::Fields();
    // The names are pasted into the statement as text and can't be bound as parameters, so each is
    // checked before use.
    for (const QString& column : aColumns)
        CheckSQLName(column);
    const QString select = u"select "_s + aColumns.join(u',') + u" from ClientInfo"_s;
    // The rows go into blocks of a fixed size and, once all are read, into
    // one vector of the right size: a vector grown row by row moves its
    // rows (some 700 bytes each) on every growth and touches about twice
    // the memory of its last size.
    constexpr std::size_t blockRows = 4096;
    std::vector<std::vector<TDatabaseClientRow>> blocks;
    std::size_t count = 0;
    // Taken once, so every row's years to retirement count from the same day even if the read runs
    // past midnight.
    const TDateTime today = Date();
    TDBRecordReader reader(fields, TNullValues::AsZero);
    auto read = [&](const TDBRow& aRow) {
        // A new block is reserved at full size, so its rows don't move while it fills. 10,000
        // clients make blocks of 4096, 4096 and 1808 rows.
        if (blocks.empty() || blocks.back().size() == blockRows)
            blocks.emplace_back().reserve(blockRows);
        TDatabaseClientRow& row = blocks.back().emplace_back();
        reader.Read(aRow, row);
        FillComputed(row, today, aRetireValues);
        ++count;
    };
    if (aWhere.isEmpty())
        ForEachTableRow(FDBAccess.IBConn(), u"ClientInfo"_s, aColumns, read);
    else
    {
        // One transaction serves all the chunks, so a long id list does not start a new one for
        // each statement.
        TGivenOrOwnTransaction tx(FDBAccess.IBConn(), nullptr, true);
        for (const TDBIdList& chunk : TDBIdList(aIDs).Chunks())
            ForEachRow(FDBAccess.IBConn(), select + u' ' + aWhere, {{u"IDs"_s, chunk}}, read, tx.Tx());
        tx.Done();
    }
    // Up to 4096 clients fit in one block, which is handed over as it is with no second vector.
    if (blocks.size() == 1)
        return std::move(blocks.front());
    std::vector<TDatabaseClientRow> rows;
    rows.reserve(count);
    for (std::vector<TDatabaseClientRow>& block : blocks)
    {
        std::move(block.begin(), block.end(), std::back_inserter(rows));
        block = {};
    }
    return rows;
}

namespace {
const QString NameSortKeyColumn = u"LastName_SortKey"_s;
// The clients whose name key no index range of this program holds: no key,
// a key below the range, a key above it. Three reads, each a range of the
// index (joined by "or", the engine read every row).
struct TStaleNameKeys
{
    // A complete where clause, to be put after a select that ends in a blank. Params must hold
    // exactly the parameters it names.
    QString Where;
    TDBParams Params;
};
std::vector<TStaleNameKeys> StaleNameKeys();
// More clients than this with a missing or stale key are not worth a first
// screen: each is read with it.
constexpr int MostStaleNameKeys = 2000;

// The range of the keys this program makes: every key that starts with
// TextSortKeyPrefix().
TDBParams NameKeyRange()
{
    // A half open range from KeyFrom up to but not including KeyTo, where KeyTo is the prefix with
    // its last byte raised by one. A prefix ending in byte 0x41 gives an upper end of 0x42, which
    // lies above every key starting with the prefix. The prefix must not be empty or end in 0xFF,
    // since that byte would wrap to 0. Callers rely on the order: KeyFrom is entry 0 and KeyTo
    // entry 1.
    const QByteArray from = TextSortKeyPrefix();
    QByteArray to = from;
    to.back() = static_cast<char>(static_cast<unsigned char>(to.back()) + 1);
    return {{u"KeyFrom"_s, from}, {u"KeyTo"_s, to}};
}

std::vector<TStaleNameKeys> StaleNameKeys()
{
    // The three parts don't overlap, so within one snapshot no client is read twice. Each gets
    // only the parameters its own clause names.
    const TDBParams range = NameKeyRange();
    // Bounded below: the index's entries of missing keys (which the
    // engine keeps, until it collects them, also for the clients whose key
    // has been written since) are not walked again.
    return {{u"where LastName_SortKey is null"_s, {}},
            {u"where LastName_SortKey >= :KeyLowest and LastName_SortKey < :KeyFrom"_s,
             {{u"KeyLowest"_s, QByteArray(1, '\0')}, range[0]}},
            {u"where LastName_SortKey >= :KeyTo"_s, {range[1]}}};
}

QByteArray NameSortKey(const TDatabaseClientRow& aRow)
{
    // Made from the text the grid shows for the last name, so that the order of the keys is the
    // order the grid sorts by. An empty result means the name has no key, which both callers must
    // handle.
    return ClientNameSortKey(GridCellText(TDatabaseClientRow::Fields().Field(u"LastName"_s), aRow));
}

// Client id order: the order of the rows that the grid's stable sort keeps
// for clients of the same value, the same for every read.
void SortByClientID(std::vector<TDatabaseClientRow>& aRows)
{
    auto byID = [](const TDatabaseClientRow& a, const TDatabaseClientRow& b) { return a.Client_Id < b.Client_Id; };
    // Rows often come back in id order already, and the check is then all that is done. The ids
    // are unique, so a sort that isn't stable is enough.
    if (!std::is_sorted(aRows.begin(), aRows.end(), byID))
        std::sort(aRows.begin(), aRows.end(), byID);
}
}   // namespace

bool TdmDatabase::HasNameSortKeys()
{
    // The database is asked once and the answer kept for the life of the module. Without the
    // column LoadFirstClients returns false and RefreshNameSortKeys returns 0, and the grid works
    // from full reads.
    if (!FHasNameSortKeys)
        FHasNameSortKeys = FDBAccess.FieldExists(u"ClientInfo"_s, NameSortKeyColumn);
    return *FHasNameSortKeys;
}

// Reads the whole client list for the given fields and replaces the one held, whether that was
// empty, complete or only a first screen.
void TdmDatabase::LoadClients(const QStringList& aFieldNames)
{
    TTraceMethod trace(u"TdmDatabase.LoadClients"_s);
    // Worked out before the flags are reset below. When this call completes a first screen that
    // met no stale key, there is nothing to refresh and the search for such keys is skipped.
    const bool refreshKeys = !FClientsLoading || FStaleKeysSeen;
    // Every person's row is read only for a grid that shows their values:
    // at 100,000 clients that read is a fifth of opening the window.
    const bool retireValues = FieldsNeedRetireInfo(aFieldNames);
    if (retireValues)
        LoadClientRetireInfo();
    else
    {
        // The marks must go together with the list. If FRetireInfoAll stayed true, the call below
        // for the focused client would return without loading anything.
        FClientRetireInfoLst.Clear();
        FRetireInfoClients.clear();
        FRetireInfoAll = false;
        // The focused client's persons stay at hand for its edits.
        if (FActive)
            LoadClientRetireInfo(FActive->Client_Id);
    }
    // Must come before the rows are read, because FillComputed takes the status names from here.
    ReadStatusTypes();
    FClientColumns = ColumnsForFields(aFieldNames);
    FClients = ReadClientRows(FClientColumns, QString(), {}, retireValues);
    SortByClientID(FClients);
    // Reset only once the rows are in. If the read fails, the list still counts as a first screen
    // and FinishLoadingClients can try again.
    FClientsLoading = false;
    // When FinishLoadingClients is the caller, aFieldNames is this very list. It is empty from
    // here on, so the argument must not be used further down.
    FLoadingFields.clear();
    // The focused client keeps the edits not saved yet.
    if (FActive)
    {
        const int index = IndexOfClient(FActive->Client_Id);
        if (index >= 0)
            FClients[static_cast<std::size_t>(index)] = *FActive;
    }
    // Left to the end: a failure to write keys is caught inside and does not affect the list just
    // loaded.
    if (refreshKeys)
        RefreshNameSortKeys();
}

// Tries to read only the clients that come first by last name. True means the list holds at least
// aRows clients and FinishLoadingClients has to follow; false means the held list is unchanged and
// the caller needs LoadClients. It works by reading aRows clients along the key index and then
// adding those with a missing or stale key that belong among them.
bool TdmDatabase::LoadFirstClients(const QStringList& aFieldNames, int aRows)
{
    TTraceMethod trace(u"TdmDatabase.LoadFirstClients"_s);
    // The persons' values need every person's row read, and a focused
    // client's unsaved name may sort elsewhere than its stored key says.
    if (aRows <= 0 || FieldsNeedRetireInfo(aFieldNames) || (FActive && DataChanged()) || !HasNameSortKeys())
        return false;
    const QStringList columns = ColumnsForFields(aFieldNames);
    for (const QString& column : columns)
        CheckSQLName(column);
    // The %1 stays open and gets a different row limit for each of the two reads. The stored key
    // is selected after the fields, so the reader's columns keep their places.
    const QString select = u"select first %1 "_s + columns.join(u',') + u',' + NameSortKeyColumn + u" from ClientInfo "_s;
    const TDBParams range = NameKeyRange();
    const TFields<TDatabaseClientRow>& fields = TDatabaseClientRow::Fields();
    const TDateTime today = Date();
    // The position of the key behind the fields: with five columns at 0 to 4 it is 5.
    const int keyColumn = static_cast<int>(columns.size());
    ReadStatusTypes();

    // Two pairs of parallel vectors: firstKeys[i] is the key of first[i], and staleKeys[i] that of
    // stale[i].
    std::vector<TDatabaseClientRow> first;
    std::vector<QByteArray> firstKeys;
    std::vector<TDatabaseClientRow> stale;
    std::vector<QByteArray> staleKeys;
    // Turns false when a row shows that the stored order can't be relied on. The callbacks can
    // only note it; the test follows after each read.
    bool keysHold = true;
    {
        // One snapshot for both reads: a client is either keyed or not.
        TFBTransactionOptions options;
        options.Isolation = TFBIsolation::Snapshot;
        options.ReadOnly = true;
        TFBTransaction tx(FDBAccess.IBConn(), options);
        TDBRecordReader reader(fields, TNullValues::AsZero);
        ForEachRow(
            FDBAccess.IBConn(),
            select.arg(aRows) + u"where LastName_SortKey >= :KeyFrom and LastName_SortKey < :KeyTo "
                                u"order by LastName_SortKey, Client_Id"_s,
            range,
            [&](const TDBRow& aRow) {
                TDatabaseClientRow& row = first.emplace_back();
                reader.Read(aRow, row);
                FillComputed(row, today, false);
                // The key is made anew from the name just read and compared with the stored one,
                // which finds a name changed by something that did not update its key.
                firstKeys.push_back(NameSortKey(row));
                // A key that is not its name's: the index's order is not
                // the grid's.
                if (firstKeys.back().isEmpty() || firstKeys.back() != aRow.Field(keyColumn).AsBlob())
                    keysHold = false;
            },
            &tx);
        // Fewer rows than asked for means the range held no more keyed clients. The full read then
        // takes over, and no border has to be drawn at the last row.
        if (!keysHold || static_cast<int>(first.size()) < aRows)
            return false;
        for (const TStaleNameKeys& part : StaleNameKeys())
        {
            TDBRecordReader staleReader(fields, TNullValues::AsZero);
            // Asks for one row more than the limit, so that 2000 and "more than 2000" can be told
            // apart. The limit applies to all three parts together: 1500 clients without a key and
            // 600 below the range make 2100, and the first screen is given up.
            ForEachRow(
                FDBAccess.IBConn(), select.arg(MostStaleNameKeys + 1) + part.Where, part.Params,
                [&](const TDBRow& aRow) {
                    TDatabaseClientRow& row = stale.emplace_back();
                    staleReader.Read(aRow, row);
                    FillComputed(row, today, false);
                    staleKeys.push_back(NameSortKey(row));
                    // A name that yields no key can't be placed before or after the last row read,
                    // so the whole list has to be loaded.
                    if (staleKeys.back().isEmpty())
                        keysHold = false;
                },
                &tx);
        }
        tx.Commit();
    }
    if (!keysHold || static_cast<int>(stale.size()) > MostStaleNameKeys)
        return false;

    // The clients without a key that sort before the last one read: the
    // rest sort after every row of this screen.
    const QByteArray& lastKey = firstKeys.back();
    // Copied before the loop, which appends to first and so changes what its last row is.
    const int lastID = first.back().Client_Id;
    // Equal keys are decided by client id, as in the statement's "order by". If the last row has
    // id 40, a stale client of the same key with id 35 is added and one with id 50 is not. Three
    // such additions to 50 rows make a list of 53.
    for (std::size_t i = 0; i < stale.size(); ++i)
        if (staleKeys[i] < lastKey || (staleKeys[i] == lastKey && stale[i].Client_Id < lastID))
            first.push_back(std::move(stale[i]));
    // The list is kept in id order, as after a full load, so the grid's sort treats clients of
    // equal names alike in both.
    SortByClientID(first);

    // Nothing below gives up any more, and the client list is replaced only now. With a focused
    // client the persons loaded for it are kept for its edits.
    if (!FActive)
    {
        FClientRetireInfoLst.Clear();
        FRetireInfoClients.clear();
        FRetireInfoAll = false;
    }
    FClientColumns = columns;
    FClients = std::move(first);
    FClientsLoading = true;
    FLoadingFields = aFieldNames;
    // Tells the later full load whether there are keys worth writing.
    FStaleKeysSeen = !stale.empty();
    if (FActive)
    {
        const int index = IndexOfClient(FActive->Client_Id);
        if (index >= 0)
            FClients[static_cast<std::size_t>(index)] = *FActive;
    }
    return true;
}

void TdmDatabase::FinishLoadingClients()
{
    // Does nothing once the full list is there, so it can be called whenever complete data is
    // needed.
    if (FClientsLoading)
        LoadClients(FLoadingFields);
}

// Writes a new key for each client whose key is missing or outside this program's range, and
// returns how many were written. It returns 0 when there is nothing to do or the write fails.
int TdmDatabase::RefreshNameSortKeys()
{
    if (!HasNameSortKeys())
        return 0;
    try
    {
        TFBTransactionOptions options;
        options.Isolation = TFBIsolation::Snapshot;
        TFBTransaction tx(FDBAccess.IBConn(), options);
        // All names are read before the first key is written, so the updates don't change the
        // index ranges while they are being walked.
        std::vector<std::pair<int, QByteArray>> keys;
        for (const TStaleNameKeys& part : StaleNameKeys())
        {
            TDBRecordReader reader(TDatabaseClientRow::Fields(), TNullValues::AsZero);
            ForEachRow(
                FDBAccess.IBConn(), u"select Client_Id, LastName from ClientInfo "_s + part.Where, part.Params,
                [&](const TDBRow& aRow) {
                    // A fresh row for each client: only the id and the last name are read, and the
                    // other fields keep their defaults.
                    TDatabaseClientRow row;
                    reader.Read(aRow, row);
                    QByteArray key = NameSortKey(row);
                    // A name too wide for a key keeps none: it is read with
                    // every first screen.
                    if (!key.isEmpty())
                        keys.emplace_back(row.Client_Id, std::move(key));
                },
                &tx);
        }
        // Leaves without a commit, as nothing has been written.
        if (keys.empty())
            return 0;
        // Written in the snapshot the names were read in: a name another
        // user changed since is an update conflict, and nothing is written.
        const QString update = u"update ClientInfo set LastName_SortKey = :Key where Client_Id = :Client_Id"_s;
        // All keys go into one transaction: either every one is stored or, if an update fails,
        // none.
        for (const auto& [id, key] : keys)
            Exec(FDBAccess.IBConn(), update, {{u"Key"_s, key}, {u"Client_Id"_s, id}}, &tx);
        tx.Commit();
        return static_cast<int>(keys.size());
    }
    catch (const Exception& e)
    {
        // The keys are only an index: the grid is read whole next time.
        TraceError(e);
        return 0;
    }
}

// A plain search from the start. A result of -1 is normal, for instance when only the first screen
// is loaded and the client isn't on it.
int TdmDatabase::IndexOfClient(int aClientID) const
{
    const auto it = std::find_if(FClients.begin(), FClients.end(),
                                 [aClientID](const TDatabaseClientRow& r) { return r.Client_Id == aClientID; });
    return it == FClients.end() ? -1 : static_cast<int>(it - FClients.begin());
}

// ---------------------------------------------------------------- focused client

TDatabaseClientRow& TdmDatabase::ActiveClient()
{
    // Callers change the row through the returned reference, so no client is an error here and not
    // an empty row. The reference must not be kept across a call that reads the focused client
    // again.
    if (!FActive)
        throw EPELXException(u"No client is selected in the client grid."_s);
    return *FActive;
}

TPersonRecord* TdmDatabase::Person(TClientSpouse aCS)
{
    // Gives null when the client has no such person. The pointer leads into the module's own
    // record, which ReadActive resets, so ask again after SetActiveClient, CancelChanges or
    // SetHasSpouse.
    std::optional<TPersonRecord>& person = aCS == csSpouse ? FSpouse : FClient;
    return person ? &*person : nullptr;
}

// To be called after a change to ActiveClient(). It computes the dependent values again, such as
// the full name and the status text, and copies the row to the grid's list, so the grid shows the
// edit before it is saved.
void TdmDatabase::MarkClientChanged()
{
    FClientChanged = true;
    if (!FActive)
        return;
    FillComputed(*FActive);
    const int index = IndexOfClient(FActive->Client_Id);
    if (index >= 0)
        FClients[static_cast<std::size_t>(index)] = *FActive;
}

// Only sets the flag for Save. The retirement values shown in the grid follow through
// UpdateClientDateInfo.
void TdmDatabase::MarkPersonChanged(TClientSpouse aCS)
{
    (aCS == csSpouse ? FSpousePersonChanged : FClientPersonChanged) = true;
}

bool TdmDatabase::DataChanged() const
{
    // Notes carry their own flags, while the client row and the two persons each have one in the
    // module. Save and ReadActive clear them all.
    return FClientChanged || FClientPersonChanged || FSpousePersonChanged ||
           std::any_of(FNotes.begin(), FNotes.end(), [](const TDatabaseNote& n) { return n.Changed; });
}

void TdmDatabase::ReadActive(int aClientID)
{
    // Everything is dropped first, including unsaved edits, so a client that can't be found leaves
    // no part of the previous one behind.
    FActive.reset();
    FClient.reset();
    FSpouse.reset();
    FNotes.clear();
    FClientChanged = FClientPersonChanged = FSpousePersonChanged = false;
    // A negative id asks for no focused client, and the reset above is then the whole job.
    if (aClientID < 0)
        return;
    // Must precede the client's row, whose retirement values are computed from these entries.
    LoadClientRetireInfo(aClientID);
    // All stored columns are read here, whatever the grid shows. Save writes every edited column,
    // so one that was not read would be overwritten with an empty value.
    std::vector<TDatabaseClientRow> rows =
        ReadClientRows(ColumnsForFields({}), u"where Client_Id in (:IDs)"_s, {aClientID});
    // The client may have been deleted since the list was read. There is then no focused client.
    if (rows.empty())
        return;
    FActive = std::move(rows.front());
    const TDBParams client{{u"Client_Id"_s, aClientID}};
    const TClientPersons persons = LoadPersons(FDBAccess.IBConn(), aClientID);
    FClient = persons.Client;
    FSpouse = persons.Spouse;
    FDBAccess.ForEachRow(u"select "_s + RecordColumns(TDatabaseNote::Fields()) +
                             u" from ClientNotes where Client_Id=:Client_Id order by Created_DateTime, ClientNote_Id"_s,
                         client, [this](const TDBRow& aRow) {
                             TDatabaseNote note;
                             ReadRecord(aRow, note, TDatabaseNote::Fields(), TNullValues::AsZero);
                             FNotes.push_back(note);
                         });
}

// Moves the focus and saves the previous client's edits first. The returned text is Save's
// refusal, or empty; the move takes place either way. Passing the client that is already focused
// reads it again without saving.
QString TdmDatabase::SetActiveClient(int aClientID)
{
    QString message;
    if (FActive && FActive->Client_Id != aClientID && DataChanged())
        message = Save();
    ReadActive(aClientID);
    return message;
}

// Writes the pending edits of the client row, the persons and the notes in one transaction. The
// result is the reason why the client row was refused, or empty. Flags and new note keys in memory
// change only after the transaction is done, so an exception leaves the edits marked and the save
// can be repeated.
QString TdmDatabase::Save()
{
    TTraceMethod trace(u"TdmDatabase.Save"_s);
    if (!FActive || !DataChanged())
        return QString();
    QString refused;
    // The names are checked only when the client row itself was edited. If both are blank, the
    // message is about the last name, which is tested first.
    if (FClientChanged)
    {
        if (FActive->LastName.trimmed().isEmpty())
            refused = u"Last Name must have a Value"_s;
        else if (FActive->FirstName.trimmed().isEmpty())
            refused = u"First Name must have a Value"_s;
        if (!refused.isEmpty())
        {
            // The row's edit is discarded; the persons and notes are kept.
            const std::vector<TDatabaseClientRow> stored =
                ReadClientRows(ColumnsForFields({}), u"where Client_Id in (:IDs)"_s, {FActive->Client_Id});
            if (!stored.empty())
                FActive = stored.front();
            // Cleared so that the update below skips the client row while the persons and notes
            // are still written.
            FClientChanged = false;
        }
    }

    const int clientID = FActive->Client_Id;
    TGivenOrOwnTransaction scope(FDBAccess.IBConn(), nullptr);
    // Updated_DateTime goes in as an extra column, because it is not one the window edits.
    if (FClientChanged)
        UpdateRow(FDBAccess, u"ClientInfo"_s, u"Client_Id"_s, clientID, &*FActive, TDatabaseClientRow::Fields(),
                  EditedClientColumns(), scope.Tx(), {TDBParam::Date(u"Updated_DateTime"_s, Now())});
    // Each person keeps the other's date of birth, as the calculators read it.
    const bool both = FClient && FSpouse;
    auto savePerson = [&](std::optional<TPersonRecord>& aPerson, const std::optional<TPersonRecord>& aOther,
                          bool aChanged) {
        // With both persons present each save writes both rows, even if only a note was changed. A
        // client alone is written only after an edit.
        if (!aPerson || !(aChanged || both))
            return;
        // An unknown date of birth, 0, is passed on as null and not as day zero.
        TDBParams extra;
        if (both)
            extra.push_back(aOther->DOB == 0 ? TDBParam(u"SpouseDOB"_s, QVariant())
                                             : TDBParam::Date(u"SpouseDOB"_s, aOther->DOB));
        // An unchanged person gets an empty column list, so SpouseDOB is the only column set. This
        // happens only when both exist, so the set list is never empty.
        UpdateRow(FDBAccess, u"PersonInfo"_s, u"Person_Id"_s, aPerson->Person_Id, &*aPerson,
                  TPersonRecord::Fields(), aChanged ? EditedPersonColumns() : QStringList(), scope.Tx(), extra);
    };
    savePerson(FClient, FSpouse, FClientPersonChanged);
    savePerson(FSpouse, FClient, FSpousePersonChanged);
    // New keys are taken only once the writes succeed.
    std::vector<int> newIDs(FNotes.size(), 0);
    for (std::size_t i = 0; i < FNotes.size(); ++i)
    {
        TDatabaseNote& note = FNotes[i];
        if (!note.Changed)
            continue;
        // A key of 0 marks a note that was added in the window and has no row yet. A stored one is
        // updated in place, with only its text, type and modified time.
        if (note.ClientNote_Id != 0)
        {
            UpdateRow(FDBAccess, u"ClientNotes"_s, u"ClientNote_Id"_s, note.ClientNote_Id, &note,
                      TDatabaseNote::Fields(), {u"Note"_s, u"NoteType"_s}, scope.Tx(),
                      {TDBParam::Date(u"Modified_DateTime"_s, Now())});
            continue;
        }
        // Kept aside in newIDs and not put into the note yet. After a failed save the note must
        // still have key 0, or the next attempt would update a row that does not exist.
        newIDs[i] = NextID(FDBAccess.IBConn(), u"GEN_CLIENTNOTE_ID"_s, scope.Tx());
        TDBParams params{{u"ClientNote_Id"_s, newIDs[i]},
                         {u"Client_Id"_s, clientID},
                         TDBParam::Date(u"Created_DateTime"_s, note.Created_DateTime),
                         TDBParam::Date(u"Modified_DateTime"_s, note.Modified_DateTime),
                         EditParam(TDatabaseNote::Fields().Field(u"Note"_s), &note),
                         EditParam(TDatabaseNote::Fields().Field(u"NoteType"_s), &note)};
        Exec(FDBAccess.IBConn(),
             TDBAccess::BuildInsert(u"ClientNotes"_s,
                                    u"ClientNote_Id,Client_Id,Created_DateTime,Modified_DateTime,Note,NoteType"_s),
             params, scope.Tx());
    }
    scope.Done();

    // Runs after the transaction is done. An entry of 0 in newIDs means the note got no new key
    // and keeps its own.
    for (std::size_t i = 0; i < FNotes.size(); ++i)
    {
        if (newIDs[i] != 0)
            FNotes[i].ClientNote_Id = newIDs[i];
        FNotes[i].Changed = false;
    }
    FClientChanged = FClientPersonChanged = FSpousePersonChanged = false;
    // Also needed after a refusal: MarkClientChanged had copied the refused edit into the grid's
    // list, and this replaces it with the stored row.
    FillComputed(*FActive);
    const int index = IndexOfClient(clientID);
    if (index >= 0)
        FClients[static_cast<std::size_t>(index)] = *FActive;
    return refused;
}

void TdmDatabase::CancelChanges()
{
    // Taken before ReadActive, which clears the focused client.
    const int id = ActiveClientID();
    ReadActive(id);
    // The edits were copied to the grid's list as they were made, so the row there has to be put
    // back too. Notes added but not saved are gone after the read.
    const int index = IndexOfClient(id);
    if (FActive && index >= 0)
        FClients[static_cast<std::size_t>(index)] = *FActive;
}

// Inserts a PersonInfo row with the default values of TPersonInfoInit. It does not touch the
// records in memory; the caller reads the client again afterwards.
void TdmDatabase::InsertPerson(int aClientID, TClientSpouse aCS)
{
    TGivenOrOwnTransaction scope(FDBAccess.IBConn(), nullptr);
    // The defaults' column names come as one comma separated text. The three keys are appended
    // here and bound separately below, after Initialize has set the defaults.
    QStringList columns = TPersonInfoInit::Fields().split(u',');
    columns << u"PERSON_TYPE_ID"_s << u"CLIENT_ID"_s << u"PERSON_ID"_s;
    const int personID = NextID(FDBAccess.IBConn(), u"GEN_PERSON_ID"_s, scope.Tx());
    auto st = FDBAccess.CreateDSQL(scope.Tx(), TDBAccess::BuildInsert(u"PersonInfo"_s, columns.join(u',')));
    TPersonInfoInit::Initialize(*st);
    // The person type is stored as the number of the enum value, which the retirement loaders read
    // back as their second column.
    st->ParamByName(u"PERSON_TYPE_ID"_s).SetInt(int(aCS));
    st->ParamByName(u"CLIENT_ID"_s).SetInt(aClientID);
    st->ParamByName(u"PERSON_ID"_s).SetInt(personID);
    st->Execute();
    scope.Done();
}

void TdmDatabase::SetHasSpouse(bool aValue, const std::function<bool()>& aConfirm)
{
    if (!FActive || aValue == HasSpouse())
        return;
    // The edits so far are kept: the persons are read again below.
    Save();
    // Kept in a local because ReadActive, at the end, resets the focused client before reading it
    // again.
    const int clientID = FActive->Client_Id;
    if (aValue)
    {
        // A client without a person row of its own gets one first, so a spouse is not left as the
        // only person.
        if (!FClient)
            InsertPerson(clientID, csClient);
        InsertPerson(clientID, csSpouse);
    }
    else
    {
        // Asked after the save, so declining leaves the spouse in place but the other edits
        // stored. Without a function no question is asked.
        if (aConfirm && !aConfirm())
            return;
        FDBAccess.Exec(u"delete from PersonInfo where Person_Id=:Person_Id"_s, {{u"Person_Id"_s, FSpouse->Person_Id}});
    }
    ReadActive(clientID);
}

// Adds an empty note to the focused client in memory and returns its index. It is marked as
// changed, so Save inserts it and gives it a key, even if no text was entered.
int TdmDatabase::AppendNote()
{
    TDatabaseNote note;
    note.Client_Id = ActiveClientID();
    note.Created_DateTime = Now();
    note.Modified_DateTime = note.Created_DateTime;
    note.Changed = true;
    FNotes.push_back(note);
    return static_cast<int>(FNotes.size()) - 1;
}

// A stored note is deleted from the database at once, without waiting for Save, so CancelChanges
// does not bring it back. An index out of range is ignored, and later notes move up by one.
void TdmDatabase::DeleteNote(int aIndex)
{
    if (aIndex < 0 || aIndex >= static_cast<int>(FNotes.size()))
        return;
    const int id = FNotes[static_cast<std::size_t>(aIndex)].ClientNote_Id;
    // A note with key 0 exists in memory only, so there is no row to delete.
    if (id != 0)
        FDBAccess.Exec(u"delete from ClientNotes where ClientNote_Id=:ClientNote_Id"_s, {{u"ClientNote_Id"_s, id}});
    FNotes.erase(FNotes.begin() + aIndex);
}

// Carries an edited birth date or retirement age of the focused client's person into the
// retirement list, so the grid's computed values change before anything is saved.
void TdmDatabase::UpdateClientDateInfo(int aClientID, TClientSpouse aCS)
{
    TClientDOBAndRetireInfo* info = FClientRetireInfoLst.ByID(aClientID, aCS);
    // Edited records exist only for the focused client, so for other ids there is nothing to take
    // over.
    const TPersonRecord* person = aClientID == ActiveClientID() ? Person(aCS) : nullptr;
    if (!info || !person)
        return;
    // This must happen before FillComputed, which reads the dates from the list and not from the
    // person's record.
    info->SetValues(person->RetireAge, person->RetireMonth, person->DOB);
    FillComputed(*FActive);
    const int index = IndexOfClient(aClientID);
    if (index >= 0)
        FClients[static_cast<std::size_t>(index)] = *FActive;
}

// Brings the status names up to date after the list of status types was edited, without reading
// the clients again. A status that no longer exists shows as empty text.
void TdmDatabase::WordListsChanged()
{
    ReadStatusTypes();
    for (TDatabaseClientRow& row : FClients)
    {
        const auto status = FStatusNames.find(row.StatusType_Id);
        row.StatusType_Lkp = status == FStatusNames.end() ? QString() : status->second;
    }
    if (FActive)
        FillComputed(*FActive);
}

// ---------------------------------------------------------------- filters

TDatabaseIdItems TdmDatabase::GetEmployerList(bool aOnlyUsed)
{
    // With aOnlyUsed only the employers named in some paycheck are listed. The statement has no
    // order, so sorting is up to the caller.
    QString sql = u"select Employer_Id,Employer_Name from EmployerInfo"_s;
    if (aOnlyUsed)
        sql += u" where Employer_Id in (select distinct employer_Id from PaycheckInfo)"_s;
    TDatabaseIdItems items;
    FDBAccess.ForEachRow(sql, {},
                         [&items](const TDBRow& aRow) { items << TDatabaseIdItem(aRow.Trimmed(1), aRow.Int(0)); });
    return items;
}

TDatabaseIdItems TdmDatabase::GetGrouplist()
{
    TDatabaseIdItems items;
    FDBAccess.ForEachRow(u"select Group_Id,Group_Name from GroupInfo"_s, {},
                         [&items](const TDBRow& aRow) { items << TDatabaseIdItem(aRow.Trimmed(1), aRow.Int(0)); });
    return items;
}

namespace {
// The first column of every row, each id once, in the order of the query;
// aIDs goes in as the bound list ":IDs", in chunks the engine takes.
QList<int> ReadIDs(TDBAccess& aDB, const QString& aSQL, const QList<int>& aIDs)
{
    QList<int> result;
    // Kept across the chunks, so an id found through two different chunks is still returned once.
    QSet<int> seen;
    TGivenOrOwnTransaction tx(aDB.IBConn(), nullptr, true);
    for (const TDBIdList& chunk : TDBIdList(aIDs).Chunks())
        ForEachRow(
            aDB.IBConn(), aSQL, {{u"IDs"_s, chunk}},
            [&](const TDBRow& aRow) {
                const int id = aRow.Int(0);
                if (!seen.contains(id))
                {
                    seen.insert(id);
                    result << id;
                }
            },
            tx.Tx());
    tx.Done();
    return result;
}
}   // namespace

QList<int> TdmDatabase::GetGroupIDs(int aGroupID)
{
    // What comes back are the ids of the clients in the group, not ids of groups.
    return GetClientIdsInGroupIds({aGroupID});
}

QList<int> TdmDatabase::GetClientIdsInGroupIds(const QList<int>& aGroupIDs)
{
    return ReadIDs(FDBAccess, u"select Client_Id from ClientGroupList where Group_Id in (:IDs)"_s, aGroupIDs);
}

QList<int> TdmDatabase::GetClientIdsInEmployerIds(const QList<int>& aEmployerIDs)
{
    // Goes through the persons, so a client counts when either the client or the spouse has a
    // paycheck from one of the employers.
    return ReadIDs(FDBAccess,
                   u"select pi.Client_Id from personInfo pi join paycheckinfo py on py.Person_Id=pi.Person_Id "
                   u"where py.Employer_Id in (:IDs)"_s,
                   aEmployerIDs);
}

// Gives the clients that meet both conditions, in the order of the group query. If the groups give
// 5, 2, 9 and the employers 9, 5, the result is 5, 9.
QList<int> TdmDatabase::GetClientIdsInGroupIdsEmployerIds(const QList<int>& aGroupIDs, const QList<int>& aEmployerIDs)
{
    const QList<int> employerClients = GetClientIdsInEmployerIds(aEmployerIDs);
    const QSet<int> atEmployers(employerClients.begin(), employerClients.end());
    QList<int> result;
    for (int id : GetClientIdsInGroupIds(aGroupIDs))
        if (atEmployers.contains(id))
            result << id;
    return result;
}

// Creates a group dated today with the given clients and returns its id. The group and its members
// share one transaction, so a failure leaves no half filled group. An empty id list makes a group
// without clients.
int TdmDatabase::CreateNewGroup(const QString& aName, const QList<int>& aClientIDs)
{
    TTraceMethod trace(u"TdmDatabase.CreateNewGroup"_s);
    TGivenOrOwnTransaction scope(FDBAccess.IBConn(), nullptr);
    // The id is needed before the inserts, since the group's row and each member's row carry it.
    const int groupID = NextID(FDBAccess.IBConn(), u"GEN_GROUP_ID"_s, scope.Tx());
    Exec(FDBAccess.IBConn(), TDBAccess::BuildInsert(u"GroupInfo"_s, u"Group_Name,Group_Date,Group_Id"_s),
         {{u"Group_Name"_s, aName}, TDBParam::Date(u"Group_Date"_s, Date()), {u"Group_Id"_s, groupID}}, scope.Tx());
    for (int clientID : aClientIDs)
        Exec(FDBAccess.IBConn(), TDBAccess::BuildInsert(u"ClientGroupList"_s, u"Group_Id,Client_Id"_s),
             {{u"Group_Id"_s, groupID}, {u"Client_Id"_s, clientID}}, scope.Tx());
    scope.Done();
    return groupID;
}

// ---------------------------------------------------------------- archives

TClientReportArchives TdmDatabase::GetClientArchiveReportList(bool aIncludeEmptyArchives)
{
    TClientReportArchives archives;
    if (!FActive)
        return archives;
    const int clientID = FActive->Client_Id;
    // The case expression returns just 0 or 1 for whether a document is there, so listing the
    // archives does not fetch the documents themselves. LoadArchiveReport reads one when it is
    // wanted.
    FDBAccess.ForEachRow(
        u"select ReportArchive_Id, ArchiveType_ID, Calculator, Print_DateTime, "
        u"case when Print_Archive is null then 0 else 1 end from ReportArchive where Client_Id=:Client_Id "
        u"order by Print_DateTime, ReportArchive_Id"_s,
        {{u"Client_Id"_s, clientID}}, [&](const TDBRow& aRow) {
            if (aRow.Int(4) == 0 && !aIncludeEmptyArchives)
                return;
            TClientReportArchive archive;
            archive.ClientID = clientID;
            archive.ArchiveID = aRow.Int(0);
            // Every type number other than ratPDF is taken as ratArchive.
            archive.ArchiveType = aRow.Int(1) == ratPDF ? ratPDF : ratArchive;
            archive.Calculator = aRow.Trimmed(2);
            archive.DateTime = aRow.Date(3);
            archives.push_back(archive);
        });
    return archives;
}

QByteArray TdmDatabase::LoadArchiveReport(int aArchiveID)
{
    return TArchiveData(FDBAccess).ReadArchiveRow(aArchiveID).Data;
}

void TdmDatabase::ClearArchive(int aArchiveID)
{
    // The row stays and only its document is removed. From then on the archive is listed only when
    // empty archives are asked for.
    FDBAccess.Exec(
        TDBAccess::BuildUpdate(u"ReportArchive"_s, u"Print_Archive,ArchiveErased"_s,
                               u"ReportArchive_Id=:ReportArchive_Id"_s),
        {{u"Print_Archive"_s, QVariant()}, {u"ArchiveErased"_s, u"T"_s}, {u"ReportArchive_Id"_s, aArchiveID}});
}

// ---------------------------------------------------------------- printing

void TdmDatabase::SetClientIDArray(const QList<int>& aClientIDs)
{
    TTraceMethod trace(u"TdmDatabase.InitBirthdayList"_s);
    FClientIDArray = aClientIDs;
    // The persons of all clients are needed, as the ids may include any client and not only the
    // focused one. This and the status names must be loaded before the rows are read.
    LoadClientRetireInfo();
    ReadStatusTypes();
    const std::vector<TDatabaseClientRow> rows =
        ReadClientRows(ColumnsForFields({}), u"where Client_Id in (:IDs)"_s, aClientIDs);
    // The map points into rows, which therefore must stay unchanged until the lists below have
    // been copied out.
    std::map<int, const TDatabaseClientRow*> byID;
    for (const TDatabaseClientRow& row : rows)
        byID[row.Client_Id] = &row;

    FPrintRows.clear();
    std::vector<TDateID> birthDates;
    // The rows came in the database's order; going through the ids restores the caller's. Ids
    // without a client are passed over, and an id given twice is printed twice.
    for (int id : aClientIDs)
    {
        const auto it = byID.find(id);
        if (it == byID.end())
            continue;
        FPrintRows.push_back(*it->second);
        // Clients only: a spouse's birthday is not listed.
        const TClientDOBAndRetireInfo* client = FClientRetireInfoLst.ByID(id, csClient);
        if (client && client->DOB() != 0)
            birthDates.emplace_back(id, client->DOB());
    }
    // The lists are made from ids and dates only, and rowsOf turns them back into full rows in the
    // same order.
    const TBirthdayLists lists = MakeBirthdayLists(birthDates, Date());
    auto rowsOf = [&byID](const TDateIDList& aList) {
        std::vector<TDatabaseClientRow> result;
        // The lookup with at() finds its row because a birth date was recorded only for ids that
        // are in the map.
        for (const TDateID& birthday : aList)
            result.push_back(*byID.at(birthday.ID));
        return result;
    };
    FBirthdays = rowsOf(lists.All);
    FThisMonth = rowsOf(lists.ThisMonth);
    FNextMonth = rowsOf(lists.NextMonth);

    // The persons are printed from lists of at most one row, and a missing person is simply an
    // empty list. They are copied from memory, so edits not saved yet are included.
    FPrintClient.clear();
    FPrintSpouse.clear();
    FPrintPerson.clear();
    if (FClient)
        FPrintClient.push_back(*FClient);
    if (FSpouse)
        FPrintSpouse.push_back(*FSpouse);
    // If the spouse is the person showing but there is none, the client's record is used.
    if (FPersonShowing == csSpouse && FSpouse)
        FPrintPerson.push_back(*FSpouse);
    else if (FClient)
        FPrintPerson.push_back(*FClient);
    // A copy, so notes edited later don't change what was prepared for printing.
    FPrintNotes = FNotes;
}

// Ties each report data source to one of the print vectors. The vectors are members, so they last
// as long as the pipelines, and refilling them is enough for the next report.
void TdmDatabase::CreatePipelines()
{
    const QStringList clientInfo{u"CLIENT_ID"_s,
                                 u"LastName"_s,
                                 u"SSN"_s,
                                 u"FirstName"_s,
                                 u"SpouseName"_s,
                                 u"Created_DateTime"_s,
                                 u"Updated_DateTime"_s,
                                 u"Address"_s,
                                 u"City"_s,
                                 u"State"_s,
                                 u"ZIP"_s,
                                 u"HomePhone"_s,
                                 u"Fax"_s,
                                 u"FullName"_s,
                                 u"CityStateZip"_s,
                                 u"FullAddress"_s,
                                 u"Custom1"_s,
                                 u"Custom2"_s,
                                 u"Custom3"_s,
                                 u"State_Lkp"_s,
                                 u"STATUSTYPE_ID"_s,
                                 u"StatusType_Lkp"_s,
                                 u"LastThenFirst"_s,
                                 u"RetireDate"_s,
                                 u"RetireAge"_s,
                                 u"YearsToRetirement"_s};
    // The three birthday lists share this selection. Unlike the client list it has DOB,
    // BirthdayMonth and ClientName, and it leaves out the retirement values.
    const QStringList birthdays{
        u"CLIENT_ID"_s, u"LastName"_s,     u"SSN"_s,          u"FirstName"_s,      u"Address"_s,
        u"City"_s,      u"State"_s,        u"ZIP"_s,          u"HomePhone"_s,      u"Fax"_s,
        u"FullName"_s,  u"CityStateZip"_s, u"FullAddress"_s,  u"StatusType_Lkp"_s, u"BirthdayMonth"_s,
        u"DOB"_s,       u"ClientName"_s,   u"LastThenFirst"_s};
    const TFields<TDatabaseClientRow>& fields = TDatabaseClientRow::Fields();
    FPipelines.push_back(
        std::make_unique<TFieldsPipeline<TDatabaseClientRow>>(u"plDBClientInfo"_s, fields, FPrintRows, clientInfo));
    FPipelines.push_back(
        std::make_unique<TFieldsPipeline<TDatabaseClientRow>>(u"plDBBirthdayList"_s, fields, FBirthdays, birthdays));
    FPipelines.push_back(std::make_unique<TFieldsPipeline<TDatabaseClientRow>>(u"plThisMonthBirthdays"_s, fields,
                                                                               FThisMonth, birthdays));
    FPipelines.push_back(std::make_unique<TFieldsPipeline<TDatabaseClientRow>>(u"plNextMonthBirthdays"_s, fields,
                                                                               FNextMonth, birthdays));
    // The person and note pipelines are given no selection of columns, unlike the client ones
    // above.
    FPipelines.push_back(std::make_unique<TFieldsPipeline<TPersonRecord>>(
        u"plDBClient"_s, TPersonRecord::Fields(), FPrintClient));
    FPipelines.push_back(std::make_unique<TFieldsPipeline<TPersonRecord>>(
        u"plDBSpouse"_s, TPersonRecord::Fields(), FPrintSpouse));
    FPipelines.push_back(std::make_unique<TFieldsPipeline<TPersonRecord>>(
        u"plDBPerson"_s, TPersonRecord::Fields(), FPrintPerson));
    FPipelines.push_back(
        std::make_unique<TFieldsPipeline<TDatabaseNote>>(u"plClientNotes"_s, TDatabaseNote::Fields(), FPrintNotes));
}

std::vector<TppDataPipeline*> TdmDatabase::Pipelines() const
{
    // The pointers remain owned by the module: callers must not delete them or use them after the
    // module is gone.
    std::vector<TppDataPipeline*> result;
    for (const auto& pipeline : FPipelines)
        result.push_back(pipeline.get());
    return result;
}
