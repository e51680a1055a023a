#include "clients/DatabaseGridLogic.h"

#include "core/NumberRoutines.h"
#include "core/NumberedSections.h"
#include "core/TextSortKey.h"
#include "core/types/FieldColumns.h"
#include "core/types/IniFiles.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString ClientIDField = u"Client_Id"_s;

// Fields the window edits through its own editors, and values made only
// for the reports: never grid columns.
bool NeverOffered(const QString& aName)
{
    static const QStringList names{u"Contact_Type"_s, u"Key_Words"_s,     u"StatusType_Id"_s,
                                   u"State"_s,        u"Lead_Source"_s,   u"LastThenFirst"_s,
                                   u"ClientName"_s,   u"BirthdayMonth"_s, u"DOB"_s};
    return names.contains(aName, Qt::CaseInsensitive);
}

// The number of a custom field ("Custom2": 2); 0 for another field.
int CustomFieldNumber(const QString& aName)
{
    if (!aName.startsWith(u"Custom"_s, Qt::CaseInsensitive) || aName.size() != 7)
        return 0;
    const int number = aName.right(1).toInt();
    return number >= 1 && number <= 3 ? number : 0;
}
}   // namespace

const QStringList& DefaultGridFields()
{
    static const QStringList fields{u"LastName"_s, u"FirstName"_s, u"SpouseName"_s, u"Address"_s};
    return fields;
}

QString GridFieldCaption(const QString& aFieldName, const std::vector<TCustomFieldView>& aCustomFields)
{
    const int custom = CustomFieldNumber(aFieldName);
    if (custom > 0 && custom <= static_cast<int>(aCustomFields.size()))
        return aCustomFields[static_cast<std::size_t>(custom - 1)].Caption;
    const TFieldDef* field = TDatabaseClientRow::Fields().Find(aFieldName);
    return field ? field->Caption() : aFieldName;
}

QStringList OfferedGridFields(bool aShowSSN, const std::vector<TCustomFieldView>& aCustomFields)
{
    QStringList names;
    for (const TFieldDef& field : TDatabaseClientRow::Fields())
    {
        const QString& name = field.Name();
        if (NeverOffered(name) || (!aShowSSN && name.compare(u"SSN"_s, Qt::CaseInsensitive) == 0))
            continue;
        const int custom = CustomFieldNumber(name);
        if (custom > 0 && (custom > static_cast<int>(aCustomFields.size()) ||
                           !aCustomFields[static_cast<std::size_t>(custom - 1)].Visible))
            continue;
        names << name;
    }
    std::stable_sort(names.begin(), names.end(), [&aCustomFields](const QString& a, const QString& b) {
        return GridFieldCaption(a, aCustomFields).compare(GridFieldCaption(b, aCustomFields), Qt::CaseInsensitive) < 0;
    });
    return names;
}

// ---------------------------------------------------------------- model

TClientGridModel::TClientGridModel(const std::vector<TDatabaseClientRow>& aRows, QObject* aParent)
    : QAbstractTableModel(aParent), FRows(aRows)
{
    SetFieldNames(DefaultGridFields());
}

void TClientGridModel::SetFieldNames(const QStringList& aNames)
{
    beginResetModel();
    FFieldNames = QStringList{ClientIDField};
    FFields = {&TDatabaseClientRow::Fields().Field(ClientIDField)};
    for (const QString& name : aNames)
    {
        const TFieldDef* field = TDatabaseClientRow::Fields().Find(name);
        if (!field || FFieldNames.contains(field->Name(), Qt::CaseInsensitive))
            continue;
        FFieldNames << field->Name();
        FFields.push_back(field);
    }
    FTexts.assign(FRows.size(), std::nullopt);
    ForgetSortKeys();
    endResetModel();
}

int TClientGridModel::ColumnOf(const QString& aFieldName) const
{
    for (int i = 0; i < FFieldNames.size(); ++i)
        if (FFieldNames[i].compare(aFieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TClientGridModel::SetCustomFields(const std::vector<TCustomFieldView>& aCustomFields)
{
    FCustomFields = aCustomFields;
    if (!FFieldNames.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(FFieldNames.size()) - 1);
}

void TClientGridModel::Reload()
{
    beginResetModel();
    FTexts.assign(FRows.size(), std::nullopt);
    ForgetSortKeys();
    endResetModel();
}

void TClientGridModel::RowChanged(int aRow)
{
    if (aRow < 0 || aRow >= rowCount())
        return;
    FTexts[static_cast<std::size_t>(aRow)].reset();
    // The row's keys anew; the other rows' stand.
    for (std::size_t column = 0; column < FSortKeys.size(); ++column)
        if (FSortKeys[column])
            FillSortKey(*FSortKeys[column], static_cast<int>(column), aRow);
    emit dataChanged(index(aRow, 0), index(aRow, columnCount() - 1));
}

int TClientGridModel::ClientIDAt(int aRow) const
{
    return aRow >= 0 && aRow < rowCount() ? FRows[static_cast<std::size_t>(aRow)].Client_Id : -1;
}

QString GridCellText(const TFieldDef& aField, const TDatabaseClientRow& aRow)
{
    if (aField.Kind() == TFieldKind::Date && aField.Get(&aRow).ToDouble() == 0)
        return QString();
    return aField.DisplayText(&aRow);
}

namespace {
QString CellText(const TFieldDef& aField, const TDatabaseClientRow& aRow)
{
    return GridCellText(aField, aRow);
}
}   // namespace

const QStringList& TClientGridModel::RowTexts(int aRow) const
{
    std::optional<QStringList>& texts = FTexts.at(static_cast<std::size_t>(aRow));
    if (!texts)
    {
        QStringList cells;
        cells.reserve(static_cast<qsizetype>(FFields.size()));
        for (const TFieldDef* field : FFields)
            cells << CellText(*field, FRows[static_cast<std::size_t>(aRow)]);
        texts = std::move(cells);
    }
    return *texts;
}

std::optional<bool> TClientGridModel::SortsBefore(int aColumn, int aLeft, int aRight, Qt::CaseSensitivity aCase) const
{
    const TFieldDef& field = *FFields.at(static_cast<std::size_t>(aColumn));
    const auto left = static_cast<std::size_t>(aLeft);
    const auto right = static_cast<std::size_t>(aRight);
    if (field.Kind() == TFieldKind::String)
    {
        if (aCase == Qt::CaseSensitive)
            return RowTexts(aLeft).at(aColumn).compare(RowTexts(aRight).at(aColumn), aCase) < 0;
        // Sorting 100,000 names folds each about forty times: folded once.
        const TSortKeys& keys = SortKeys(aColumn);
        if (!keys.Ranks.empty())
            return keys.Ranks.at(left) < keys.Ranks.at(right);
        return keys.Folded.at(left) < keys.Folded.at(right);
    }
    if (field.Kind() == TFieldKind::Bool)
        return std::nullopt;
    const TSortKeys& keys = SortKeys(aColumn);
    if (keys.Empty.at(left))
        return false;
    if (keys.Empty.at(right))
        return true;
    return keys.Values[left] < keys.Values[right];
}

const TClientGridModel::TSortKeys& TClientGridModel::SortKeys(int aColumn) const
{
    std::optional<TSortKeys>& keys = FSortKeys.at(static_cast<std::size_t>(aColumn));
    if (!keys)
    {
        keys.emplace();
        if (FFields[static_cast<std::size_t>(aColumn)]->Kind() == TFieldKind::String)
            keys->Folded.resize(FRows.size());
        else
        {
            keys->Values.resize(FRows.size());
            keys->Empty.resize(FRows.size());
        }
        for (int row = 0; row < rowCount(); ++row)
            FillSortKey(*keys, aColumn, row);
        if (!keys->Folded.empty())
            RankFoldedKeys(*keys);
    }
    return *keys;
}

void TClientGridModel::RankFoldedKeys(TSortKeys& aKeys)
{
    // A column of names holds many of the same name: ranked once, a sort
    // compares two numbers where it compared two names.
    std::unordered_map<std::u32string_view, int> places;
    for (const std::u32string& key : aKeys.Folded)
        places.emplace(key, 0);
    aKeys.Distinct.clear();
    aKeys.Distinct.reserve(places.size());
    for (const auto& place : places)
        aKeys.Distinct.emplace_back(place.first);
    std::sort(aKeys.Distinct.begin(), aKeys.Distinct.end());
    for (std::size_t i = 0; i < aKeys.Distinct.size(); ++i)
        places[aKeys.Distinct[i]] = static_cast<int>(i);
    aKeys.Ranks.resize(aKeys.Folded.size());
    for (std::size_t row = 0; row < aKeys.Folded.size(); ++row)
        aKeys.Ranks[row] = places.at(aKeys.Folded[row]);
}

void TClientGridModel::FillSortKey(TSortKeys& aKeys, int aColumn, int aRow) const
{
    const TFieldDef& field = *FFields[static_cast<std::size_t>(aColumn)];
    const auto row = static_cast<std::size_t>(aRow);
    if (field.Kind() == TFieldKind::String)
    {
        // Only this column's text: the texts of the whole row, made for
        // every row of a first sort, cost more than the sort itself.
        std::u32string& key = aKeys.Folded.at(row);
        key = FoldedSortKey(CellText(field, FRows[row]));
        if (aKeys.Ranks.empty())
            return;
        const auto place = std::lower_bound(aKeys.Distinct.begin(), aKeys.Distinct.end(), key);
        if (place != aKeys.Distinct.end() && *place == key)
            aKeys.Ranks.at(row) = static_cast<int>(place - aKeys.Distinct.begin());
        else
            aKeys.Ranks.clear();
        return;
    }
    // Whole numbers compare exactly as doubles.
    const bool whole = field.Kind() == TFieldKind::Int || field.Kind() == TFieldKind::Enum;
    const TFieldValue value = field.Get(&FRows[row]);
    aKeys.Empty.at(row) = value.IsNull();
    aKeys.Values.at(row) = value.IsNull() ? 0.0 : whole ? value.ToInt() : value.ToDouble();
}

void TClientGridModel::ForgetSortKeys()
{
    FSortKeys.assign(FFields.size(), std::nullopt);
}

int TClientGridModel::rowCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TClientGridModel::columnCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : static_cast<int>(FFields.size());
}

QModelIndex TClientGridModel::index(int aRow, int aColumn, const QModelIndex& aParent) const
{
    if (aParent.isValid() || aRow < 0 || aColumn < 0 || aRow >= static_cast<int>(FRows.size()) ||
        aColumn >= static_cast<int>(FFields.size()))
        return {};
    return createIndex(aRow, aColumn);
}

QVariant TClientGridModel::data(const QModelIndex& aIndex, int aRole) const
{
    if (!aIndex.isValid() || aIndex.row() >= rowCount() || aIndex.column() >= columnCount())
        return {};
    const TFieldDef& field = *FFields[static_cast<std::size_t>(aIndex.column())];
    const TDatabaseClientRow& row = FRows[static_cast<std::size_t>(aIndex.row())];
    switch (aRole)
    {
    case Qt::DisplayRole: return RowTexts(aIndex.row()).at(aIndex.column());
    case Qt::EditRole:
        // Sorted by value: dates and numbers as numbers, texts as texts.
        if (field.Kind() == TFieldKind::String)
            return RowTexts(aIndex.row()).at(aIndex.column());
        return field.Get(&row).ToVariant();
    case Qt::TextAlignmentRole: return QVariant::fromValue(int(FieldAlignment(field.Kind())));
    default: return {};
    }
}

QVariant TClientGridModel::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const
{
    if (aOrientation != Qt::Horizontal || aRole != Qt::DisplayRole || aSection < 0 || aSection >= columnCount())
        return QAbstractTableModel::headerData(aSection, aOrientation, aRole);
    return GridFieldCaption(FFieldNames[aSection], FCustomFields);
}

bool TClientGridModel::ColumnEditable(int aColumn) const
{
    if (aColumn <= 0 || aColumn >= columnCount())
        return false;
    const TFieldDef& field = *FFields[static_cast<std::size_t>(aColumn)];
    static const QStringList stamps{u"Created_DateTime"_s, u"Updated_DateTime"_s};
    return field.Stored() && !field.ReadOnly() && !stamps.contains(field.Name(), Qt::CaseInsensitive);
}

Qt::ItemFlags TClientGridModel::flags(const QModelIndex& aIndex) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(aIndex);
    if (FEditable && aIndex.isValid() && ColumnEditable(aIndex.column()))
        result |= Qt::ItemIsEditable;
    return result;
}

bool TClientGridModel::setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole)
{
    if (aRole != Qt::EditRole || !(flags(aIndex) & Qt::ItemIsEditable) || !OnEdit)
        return false;
    if (!OnEdit(aIndex.row(), *FFields[static_cast<std::size_t>(aIndex.column())], aValue))
        return false;
    RowChanged(aIndex.row());
    return true;
}

// ---------------------------------------------------------------- filter

TClientGridFilter::TClientGridFilter(QObject* aParent) : QSortFilterProxyModel(aParent)
{
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setSortRole(Qt::EditRole);
}

void TClientGridFilter::setSourceModel(QAbstractItemModel* aModel)
{
    FGridModel = qobject_cast<const TClientGridModel*>(aModel);
    QSortFilterProxyModel::setSourceModel(aModel);
}

void TClientGridFilter::SetClientIDs(const std::optional<QList<int>>& aIDs)
{
    if (aIDs)
        FClientIDs = QSet<int>(aIDs->begin(), aIDs->end());
    else
        FClientIDs.reset();
    Refilter();
}

void TClientGridFilter::SetFindText(const QString& aText)
{
    if (FFindText == aText)
        return;
    FFindText = aText;
    Refilter();
}

void TClientGridFilter::Refilter()
{
    // One reset for the new rows. Filtering the rows in place tells the
    // views of each run of rows that goes or comes, and each such message
    // costs a view time in proportion to its rows: with the shown clients
    // scattered through 100,000 the grid then took seconds. The proxy drops
    // its rows on its own reset; sorting and the filter are worked out again
    // on the next look at the rows.
    beginResetModel();
    endResetModel();
}

QList<int> TClientGridFilter::ShownClientIDs() const
{
    const auto* model = qobject_cast<const TClientGridModel*>(sourceModel());
    QList<int> ids;
    if (!model)
        return ids;
    ids.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        ids << model->ClientIDAt(mapToSource(index(row, 0)).row());
    return ids;
}

bool TClientGridFilter::filterAcceptsRow(int aSourceRow, const QModelIndex& aSourceParent) const
{
    const TClientGridModel* model = GridModel();
    if (!model || aSourceParent.isValid())
        return true;
    if (FClientIDs && !FClientIDs->contains(model->ClientIDAt(aSourceRow)))
        return false;
    if (FFindText.trimmed().isEmpty())
        return true;
    // The hidden Client ID column is not searched.
    const QStringList& texts = model->RowTexts(aSourceRow);
    return FindTextMatches(FFindText, texts.mid(1));
}

bool TClientGridFilter::lessThan(const QModelIndex& aLeft, const QModelIndex& aRight) const
{
    // 100,000 clients take some two million comparisons to sort: made as
    // values, they were most of the time a new filter took.
    const TClientGridModel* model = GridModel();
    if (model && sortRole() == Qt::EditRole && !isSortLocaleAware() && aLeft.column() == aRight.column())
        if (const std::optional<bool> before =
                model->SortsBefore(aLeft.column(), aLeft.row(), aRight.row(), sortCaseSensitivity()))
            return *before;
    return QSortFilterProxyModel::lessThan(aLeft, aRight);
}

// ---------------------------------------------------------------- texts

QString RecordCountText(int aClients, int aShown)
{
    if (aShown == aClients)
        return u"%1 Clients"_s.arg(aClients);
    return u"%1 Clients; %2 Filtered Clients"_s.arg(aClients).arg(aShown);
}

QString LoadingCountText(const QString& aError)
{
    if (!aError.isEmpty())
        return u"Not every client could be read: %1"_s.arg(aError);
    return u"Loading the clients..."_s;
}

QString ValidateGroupName(const QString& aName, const QStringList& aCurrentGroupNames)
{
    if (aName.size() <= 4)
        return u"Note: Must be at least 5 characters."_s;
    if (aName.size() > GroupNameMaxLength)
        return u"Note: Must be at most %1 characters."_s.arg(GroupNameMaxLength);
    if (aCurrentGroupNames.contains(aName, Qt::CaseInsensitive))
        return u"Group name already exists"_s;
    return QString();
}

// ---------------------------------------------------------------- layout

std::optional<TDatabaseGridSettings> ReadDatabaseGridSettings(const TCustomIniFile& aINI)
{
    // Held to the keys the section has: a damaged count must not stall the window.
    const int count = ReadBoundedCount(aINI, DatabaseGridSection, u"Count"_s, ciKeys);
    if (count <= 0)
        return std::nullopt;
    TDatabaseGridSettings settings;
    for (int i = 0; i < count; ++i)
    {
        const QString name = aINI.ReadString(DatabaseGridSection, u"Column%1"_s.arg(i), QString());
        if (!name.isEmpty() && name.compare(ClientIDField, Qt::CaseInsensitive) != 0 &&
            TDatabaseClientRow::Fields().Find(name))
            settings.Fields << name;
    }
    settings.Layout = GridLayoutFromText(DecodeINIValue(aINI.ReadString(DatabaseGridSection, u"Grid"_s, QString())),
                                         static_cast<int>(settings.Fields.size()) + 1);
    return settings;
}

void WriteDatabaseGridSettings(TCustomIniFile& aINI, const TDatabaseGridSettings& aSettings)
{
    aINI.EraseSection(DatabaseGridSection);
    aINI.WriteInteger(DatabaseGridSection, u"Count"_s, static_cast<int>(aSettings.Fields.size()) + 1);
    aINI.WriteString(DatabaseGridSection, u"Column0"_s, ClientIDField);
    for (int i = 0; i < aSettings.Fields.size(); ++i)
        aINI.WriteString(DatabaseGridSection, u"Column%1"_s.arg(i + 1), aSettings.Fields[i]);
    if (aSettings.Layout)
        aINI.WriteString(DatabaseGridSection, u"Grid"_s, EncodeINIValue(GridLayoutToText(*aSettings.Layout)));
}
