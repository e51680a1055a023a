/*
 * Flattens the grids of one or more people into lists and serves them to a report through linked
 * data pipelines. People are the master of headers, rows and footnotes, and each row is the master
 * of its cell values; a separate one-record pipeline carries the general notes. The details hold
 * no data of their own: on each read they look up which list entries belong to the master's
 * current record. A run goes Reset, AddPersonGrid for each person, then PreparePrint, which makes
 * the people visible to the report.
 */
#include "gap/DBOptionValuesPrint.h"

#include "gap/DBOptionValues.h"
#include "platform/report/RTFPreparer.h"
#include "platform/report/ReportPipeline.h"

using namespace Qt::StringLiterals;

namespace {

// A detail pipeline: its records are the items its master's current record
// owns, found anew on every read.
class TDBOVDetailPipeline : public TppJITPipeline
{
public:
    // The count of 0 given to the base is a placeholder, since RecordCount is overridden to ask
    // aItems. The integers aItems returns are indexes into the module's lists.
    TDBOVDetailPipeline(const QString& aName, std::function<std::vector<int>()> aItems)
        : TppJITPipeline(aName, 0), FItems(std::move(aItems))
    {}
    int RecordCount() const override { return static_cast<int>(FItems().size()); }
    // The item of the current record; -1 outside.
    int Item() const
    {
        // Translates the position within the master's details into an index of the full list: if
        // the current person owns entries 7, 8 and 9, record 1 gives 8. The list is built once
        // here so that the bounds check and the access agree.
        const std::vector<int> items = FItems();
        const int idx = RecordIndex();
        return idx >= 0 && idx < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(idx)] : -1;
    }

private:
    std::function<std::vector<int>()> FItems;
};

bool Is(const QString& aName, const char* aField)
{
    return aName.compare(QLatin1String(aField), Qt::CaseInsensitive) == 0;
}

}   // namespace

TDBOVClmHeader* TDBOVClmHeaders::Add(TClientSpouse aCS, const QString& aCaption, bool aIsCurrent)
{
    auto* item = new TDBOVClmHeader{aCS, aCaption, aIsCurrent};
    TObjectList::Add(item);
    return item;
}

// The number comes from one counter for all people's rows, so it identifies a row without the
// person, and ValuesOf can match on it alone.
TDBOVRecord* TDBOVRecords::Add(TClientSpouse aCS, const QString& aCategory, const QString& aRecordHeader)
{
    auto* item = new TDBOVRecord{FNextID++, aCS, aCategory, aRecordHeader};
    TObjectList::Add(item);
    return item;
}

// Ignores case and returns the first match, or -1 when no row has this header.
int TDBOVRecords::IndexByHeader(const QString& aHeader) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->RecordHeader.compare(aHeader, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Starts as not current; AddPersonGrid sets the flag through the returned pointer.
TDBOVColumnValue* TDBOVColumnValues::Add(int aRecordID, const QString& aValue)
{
    auto* item = new TDBOVColumnValue{aRecordID, aValue, false};
    TObjectList::Add(item);
    return item;
}

// The people pipeline is created first because the details are attached to it as their master. The
// callbacks hold this and raw pipeline pointers, so the module must stay at one address while its
// pipelines are in use. A field read outside the records gives an empty QVariant.
TdmDBOptionAtAges::TdmDBOptionAtAges()
{
    FPeople = std::make_unique<TppJITPipeline>(u"plDBOptionValuePeople"_s, 0);
    FPeople->DefineField(u"CS"_s, dtInteger);
    // The person's name, for the heading of the person's grid.
    FPeople->DefineField(u"Name"_s, dtString, 50);
    FPeople->OnGetFieldValue = [this](const QString& aName) -> QVariant {
        const int p = CurrentPerson();
        if (p < 0)
            return QVariant();
        const TClientSpouse cs = FPersons[static_cast<std::size_t>(p)];
        if (Is(aName, "CS"))
            return int(cs);
        if (Is(aName, "Name"))
            return FirstName(cs);
        return QVariant();
    };

    // The raw pointer is kept beside the owning member because Item() belongs to the derived class
    // and the callback needs it.
    auto* headers = new TDBOVDetailPipeline(u"plDBOptionValueHeaders"_s, [this] { return HeadersOf(CurrentPerson()); });
    FHeaderPipeline.reset(headers);
    headers->DefineField(u"CS"_s, dtInteger);
    headers->DefineField(u"Caption"_s, dtString, 60);
    headers->DefineField(u"IsCurrent"_s, dtBoolean);
    headers->OnGetFieldValue = [this, headers](const QString& aName) -> QVariant {
        const int i = headers->Item();
        if (i < 0)
            return QVariant();
        const TDBOVClmHeader& h = *FHeaders[i];
        if (Is(aName, "CS"))
            return int(h.CS);
        if (Is(aName, "Caption"))
            return h.Caption;
        if (Is(aName, "IsCurrent"))
            return h.IsCurrent;
        return QVariant();
    };
    headers->SetMasterDataPipeline(FPeople.get());

    auto* records = new TDBOVDetailPipeline(u"plDBOptionValueRecords"_s, [this] { return RecordsOf(CurrentPerson()); });
    FRecordPipeline.reset(records);
    records->DefineField(u"RecordID"_s, dtInteger);
    records->DefineField(u"CS"_s, dtInteger);
    records->DefineField(u"Category"_s, dtString, 100);
    records->DefineField(u"RecordDescrip"_s, dtString, 100);
    records->DefineField(u"ValuesCount"_s, dtInteger);
    records->DefineField(u"Name"_s, dtString, 50);
    records->OnGetFieldValue = [this, records](const QString& aName) -> QVariant {
        const int i = records->Item();
        if (i < 0)
            return QVariant();
        const TDBOVRecord& r = *FRecords[i];
        if (Is(aName, "RecordID"))
            return r.RecordID;
        if (Is(aName, "CS"))
            return int(r.CS);
        if (Is(aName, "Category"))
            return r.Categroy;
        if (Is(aName, "RecordDescrip"))
            return r.RecordHeader;
        // The number of columns in this person's grid, repeated on each of the person's rows.
        if (Is(aName, "ValuesCount"))
            return GetColumnCount(r.CS);
        if (Is(aName, "Name"))
            return FirstName(r.CS);
        return QVariant();
    };
    records->SetMasterDataPipeline(FPeople.get());

    // A second level of detail: the current row of the records pipeline selects the values by
    // RecordID. When that pipeline is outside its records there are no values either.
    auto* values = new TDBOVDetailPipeline(u"plDBOptionValueColumns"_s, [this, records] {
        const int r = records->Item();
        return r < 0 ? std::vector<int>() : ValuesOf(FRecords[r]->RecordID);
    });
    FColumnPipeline.reset(values);
    values->DefineField(u"RecordID"_s, dtInteger);
    values->DefineField(u"Value"_s, dtString, 40);
    values->DefineField(u"IsCurrent"_s, dtBoolean);
    values->OnGetFieldValue = [this, values](const QString& aName) -> QVariant {
        const int i = values->Item();
        if (i < 0)
            return QVariant();
        const TDBOVColumnValue& v = *FValues[i];
        if (Is(aName, "RecordID"))
            return v.RecordID;
        if (Is(aName, "Value"))
            return v.Value;
        if (Is(aName, "IsCurrent"))
            return v.IsCurrent;
        return QVariant();
    };
    values->SetMasterDataPipeline(records);

    auto* notes = new TDBOVDetailPipeline(u"plDBOptionValueFootnotes"_s, [this] { return FootnotesOf(CurrentPerson()); });
    FFootnotePipeline.reset(notes);
    notes->DefineField(u"CS"_s, dtInteger);
    notes->DefineField(u"Footnote"_s, dtMemo);
    notes->DefineField(u"Caption"_s, dtString, 10);
    notes->OnGetFieldValue = [this, notes](const QString& aName) -> QVariant {
        const int i = notes->Item();
        if (i < 0)
            return QVariant();
        const auto& [cs, text] = FFootnotes[i];
        if (Is(aName, "CS"))
            return int(cs);
        if (Is(aName, "Footnote"))
            return text;
        if (Is(aName, "Caption"))
        {
            // Counts this person's footnotes only, so the heading is singular for one and plural
            // for more, whatever the other person has.
            int count = 0;
            for (const auto& f : FFootnotes)
                count += f.first == cs ? 1 : 0;
            return count > 1 ? u"Notes"_s : u"Note"_s;
        }
        return QVariant();
    };
    notes->SetMasterDataPipeline(FPeople.get());

    // One fixed record and no master, so these texts do not depend on the current person.
    FConfigPipeline = std::make_unique<TppJITPipeline>(u"plDBOptionValuesConfig"_s, 1);
    FConfigPipeline->DefineField(u"TruncatedNames"_s, dtMemo);
    // The callback tests for this exact spelling; changing it in one place alone would leave the
    // field empty.
    FConfigPipeline->DefineField(u"DeferredEleectionNote"_s, dtMemo);
    FConfigPipeline->OnGetFieldValue = [this](const QString& aName) -> QVariant {
        if (FConfigPipeline->RecordIndex() != 0)
            return QVariant();
        if (Is(aName, "TruncatedNames"))
            return TruncatedNames();
        if (Is(aName, "DeferredEleectionNote"))
            return DBOVDeferredElectionNote;
        return QVariant();
    };
}

TdmDBOptionAtAges::~TdmDBOptionAtAges() = default;

// Setting the people count to 0 makes CurrentPerson return -1, which empties the details as well
// until PreparePrint is called again.
void TdmDBOptionAtAges::Reset()
{
    FPersons.clear();
    FColumnCount = {0, 0};
    FDeferredNote = {false, false};
    FFootnotes.clear();
    FHeaders.Clear();
    FRecords.Reset();
    FValues.Clear();
    FPeople->SetRecordCount(0);
}

// The order of these calls is the order of the people in the report.
void TdmDBOptionAtAges::AddPerson(TClientSpouse aCS)
{
    FPersons.push_back(aCS);
}

void TdmDBOptionAtAges::AddFootnotes(TClientSpouse aCS, const QStringList& aFootnotes)
{
    for (const QString& f : aFootnotes)
        FFootnotes.append({aCS, f});
}

// Until this runs, CurrentPerson rejects every index because the people pipeline still counts 0
// records.
void TdmDBOptionAtAges::PreparePrint()
{
    FPeople->SetRecordCount(static_cast<int>(FPersons.size()));
}

// Appends to what is already there, and details are matched by person, not by call. Adding the
// same person twice without Reset would show both grids under both entries.
void TdmDBOptionAtAges::AddPersonGrid(TClientSpouse aCS, const TRetirementAgeValuesList& aData,
                                      const TDBOptionRows& aRows, const QStringList& aFootnotes,
                                      bool aDeferredElection)
{
    AddPerson(aCS);
    // -1 when no column is the planned one; then no header or value gets marked.
    const int cur = aData.CurrentColumnIdx();
    SetShowDeferredElectionNote(aCS, aDeferredElection);
    for (int c = 0; c < aData.Count(); ++c)
        FHeaders.Add(aCS, aData[c]->Caption, c == cur);
    for (const TCategoryItem& r : aRows.Rows())
    {
        // The texts are resolved here, so aRows must have been built from aData beforehand. Later
        // changes to either do not reach the report.
        TDBOVRecord* rec = FRecords.Add(aCS, aRows.CategoryText(r.CategoryIdx, aData), aRows.RowHeader(r.ItemID, aData));
        // One value per column, in column order, so that a row's values line up with the person's
        // headers.
        for (int c = 0; c < aData.Count(); ++c)
            FValues.Add(rec->RecordID, aData[c]->GetDisplayValueByIdx(r.ItemID))->IsCurrent = c == cur;
    }
    SetColumnCount(aCS, aData.Count());
    AddFootnotes(aCS, aFootnotes);
}

// Falls back to a generic word both when no handler is set and when the handler returns an empty
// name.
QString TdmDBOptionAtAges::FirstName(TClientSpouse aCS) const
{
    const QString name = OnGetFirstName ? OnGetFirstName(aCS) : QString();
    return !name.isEmpty() ? name : aCS == csSpouse ? u"Spouse"_s : u"Client"_s;
}

// The index must fit the stored people and also the count published by PreparePrint; otherwise the
// result is -1, which the detail lookups take as "no entries".
int TdmDBOptionAtAges::CurrentPerson() const
{
    const int idx = FPeople->RecordIndex();
    return idx >= 0 && idx < static_cast<int>(FPersons.size()) && idx < FPeople->RecordCount() ? idx : -1;
}

// Returns indexes in the order of insertion, which keeps the headers in column order. RecordsOf
// and FootnotesOf work the same way for their lists.
std::vector<int> TdmDBOptionAtAges::HeadersOf(int aPerson) const
{
    std::vector<int> r;
    if (aPerson >= 0)
        for (int i = 0; i < FHeaders.Count(); ++i)
            if (FHeaders[i]->CS == FPersons[static_cast<std::size_t>(aPerson)])
                r.push_back(i);
    return r;
}

std::vector<int> TdmDBOptionAtAges::RecordsOf(int aPerson) const
{
    std::vector<int> r;
    if (aPerson >= 0)
        for (int i = 0; i < FRecords.Count(); ++i)
            if (FRecords[i]->CS == FPersons[static_cast<std::size_t>(aPerson)])
                r.push_back(i);
    return r;
}

// Goes through the values of all rows and people on each call, and the pipeline calls it for every
// count and every field read.
std::vector<int> TdmDBOptionAtAges::ValuesOf(int aRecordID) const
{
    std::vector<int> r;
    for (int i = 0; i < FValues.Count(); ++i)
        if (FValues[i]->RecordID == aRecordID)
            r.push_back(i);
    return r;
}

std::vector<int> TdmDBOptionAtAges::FootnotesOf(int aPerson) const
{
    std::vector<int> r;
    if (aPerson >= 0)
        for (int i = 0; i < FFootnotes.size(); ++i)
            if (FFootnotes[i].first == FPersons[static_cast<std::size_t>(aPerson)])
                r.push_back(i);
    return r;
}

// Builds the legend of shortened row headers on demand and keeps it, together with the number of
// truncations it was built for.
QString TdmDBOptionAtAges::TruncatedNames()
{
    const QList<QPair<QString, QString>> truncations = OnGetTruncations ? OnGetTruncations() : decltype(truncations)();
    if (truncations.isEmpty())
    {
        // A negative count means that no legend has been built yet. Otherwise an empty list of
        // truncations leaves the existing text in place.
        if (FTruncationCount < 0)
            FTruncatedText.clear();
        return FTruncatedText;
    }
    // An unchanged number of truncations returns the stored text without another pass through the
    // rows.
    if (truncations.size() == FTruncationCount)
        return FTruncatedText;
    FTruncationCount = static_cast<int>(truncations.size());
    QString text;
    // A truncation counts only if its full text is the header of some row; shortened texts from
    // elsewhere are skipped.
    for (const auto& [full, shortName] : truncations)
        if (FRecords.IndexByHeader(full) >= 0)
            text += u"; \""_s + shortName + u"\" is \""_s + full + u'"';
    // Each entry was added with a leading "; ", so dropping two characters removes the first
    // separator.
    text = text.mid(2);
    FTruncatedText = ProcessRTFText(
        u"<font size=+1><bold>Description of Row Header Abbreviation(s):</bold></font> "_s + text);
    return FTruncatedText;
}

// The pointers remain owned by the module and are valid as long as it exists.
std::vector<TppDataPipeline*> TdmDBOptionAtAges::Pipelines() const
{
    return {FPeople.get(),       FHeaderPipeline.get(),   FRecordPipeline.get(),
            FColumnPipeline.get(), FFootnotePipeline.get(), FConfigPipeline.get()};
}

// Looks for the names given in the constructor, such as plDBOptionValuePeople.
TppDataPipeline* TdmDBOptionAtAges::Pipeline(const QString& aName) const
{
    return FindPipeline(Pipelines(), aName);
}
