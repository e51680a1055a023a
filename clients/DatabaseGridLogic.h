#pragma once
// The client grid of the "Database" calculator without widgets: the model
// over the data module's rows (one column per chosen field of the client
// row's field table, with the hidden Client ID column always first), the
// filter over it (the group and employer filter's client ids and the
// search text), the columns the "Columns" menu offers, the stored layout,
// the record count text and the check of a new group's name.
//
//   TClientGridModel model(dm.Clients());
//   model.SetFieldNames({u"LastName"_s, u"FirstName"_s});
//   TClientGridFilter filter;
//   filter.setSourceModel(&model);
//   filter.SetClientIDs(dm.GetClientIdsInGroupIds({7}));
//   filter.SetFindText(u"O'Hare"_s);      // literal: quotes and wildcards are plain text
#include "clients/LoadClientLogic.h"
#include "clients/dmDatabase.h"

#include <QAbstractTableModel>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TCustomIniFile;

// The fields shown when no layout is stored.
const QStringList& DefaultGridFields();

// A cell's text as the grid shows it, searches it and sorts it (a date of 0
// is an empty cell).
QString GridCellText(const TFieldDef& aField, const TDatabaseClientRow& aRow);
// What a custom field shows: its caption and whether the grid offers it.
struct TCustomFieldView
{
    QString Caption;
    bool Visible = false;
};

// The fields the "Columns" menu offers, sorted by caption (their names):
// not the columns the window edits through its own editors, not the
// values made only for printing, SSN only with aShowSSN, a custom field
// only while it is visible.
QStringList OfferedGridFields(bool aShowSSN, const std::vector<TCustomFieldView>& aCustomFields);
// A field's header: its caption, a custom field's from its settings.
QString GridFieldCaption(const QString& aFieldName, const std::vector<TCustomFieldView>& aCustomFields);

// The grid's rows: the data module's client rows (not copied), one column
// per field; column 0 is always Client_Id.
class TClientGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TClientGridModel(const std::vector<TDatabaseClientRow>& aRows, QObject* aParent = nullptr);

    // The fields after Client_Id; names the table lacks are left out.
    void SetFieldNames(const QStringList& aNames);
    // Client_Id, then the fields.
    const QStringList& FieldNames() const { return FFieldNames; }
    int ColumnOf(const QString& aFieldName) const;
    void SetCustomFields(const std::vector<TCustomFieldView>& aCustomFields);
    // The rows were read again.
    void Reload();
    // One row changed (saved, its retirement values worked out again).
    void RowChanged(int aRow);
    int ClientIDAt(int aRow) const;
    // A row's texts as shown, one per column (what the search looks in).
    const QStringList& RowTexts(int aRow) const;
    // Whether row aLeft sorts before row aRight by aColumn, compared as the
    // sort compares the column's edit values (numbers and dates as numbers,
    // texts as texts, an empty value after any other), without making the
    // values; none for a column of yes/no values.
    std::optional<bool> SortsBefore(int aColumn, int aLeft, int aRight, Qt::CaseSensitivity aCase) const;

    // Cells of the stored columns the agent may change (not the client id
    // and the time stamps, never a computed column) take edits while
    // editing is allowed; an edit goes to OnEdit, whose owner changes the
    // row (false refuses the value).
    void SetEditable(bool aValue) { FEditable = aValue; }
    bool Editable() const { return FEditable; }
    bool ColumnEditable(int aColumn) const;
    std::function<bool(int aRow, const TFieldDef& aField, const QVariant& aValue)> OnEdit;

    int rowCount(const QModelIndex& aParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& aParent = QModelIndex()) const override;
    // The proxy's sort asks for two indexes for each comparison: checked
    // here against the rows and fields, without the base's virtual calls.
    QModelIndex index(int aRow, int aColumn, const QModelIndex& aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& aIndex, int aRole = Qt::DisplayRole) const override;
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& aIndex) const override;
    bool setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole = Qt::EditRole) override;

private:
    bool FEditable = false;
    const std::vector<TDatabaseClientRow>& FRows;
    QStringList FFieldNames;
    std::vector<const TFieldDef*> FFields;
    std::vector<TCustomFieldView> FCustomFields;
    // The texts of each row, made when first searched.
    mutable std::vector<std::optional<QStringList>> FTexts;
    // A column as the sort compares it, made on its first sort: a column
    // of numbers or dates each row's value and whether it is empty; a
    // column of texts each row's text folded to one case, one code point
    // for each UTF-16 unit, which compare as the case-blind comparison of
    // the texts does.
    struct TSortKeys
    {
        std::vector<double> Values;
        std::vector<bool> Empty;
        std::vector<std::u32string> Folded;
        // The column's distinct folded texts in order, and each row's place
        // among them: rows compare by place. No places once a changed row
        // has a text new to the column (the folded texts compare then).
        std::vector<std::u32string> Distinct;
        std::vector<int> Ranks;
    };
    const TSortKeys& SortKeys(int aColumn) const;
    void FillSortKey(TSortKeys& aKeys, int aColumn, int aRow) const;
    static void RankFoldedKeys(TSortKeys& aKeys);
    void ForgetSortKeys();
    mutable std::vector<std::optional<TSortKeys>> FSortKeys;
};

// The rows that pass the group and employer filter and the search text,
// sorted by the value of a column without regard to case.
class TClientGridFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit TClientGridFilter(QObject* aParent = nullptr);

    void setSourceModel(QAbstractItemModel* aModel) override;

    // Only these clients; none: every client.
    void SetClientIDs(const std::optional<QList<int>>& aIDs);
    bool Filtered() const { return FClientIDs.has_value(); }
    // The search panel's text (FindTextMatches): words and "phrases" found
    // in any shown column, as typed; no character is a wildcard.
    void SetFindText(const QString& aText);
    const QString& FindText() const { return FFindText; }
    // The client ids of the rows shown, in the grid's order.
    QList<int> ShownClientIDs() const;

protected:
    bool filterAcceptsRow(int aSourceRow, const QModelIndex& aSourceParent) const override;
    bool lessThan(const QModelIndex& aLeft, const QModelIndex& aRight) const override;

private:
    void Refilter();
    // The grid's model while it is the source; null for another model.
    const TClientGridModel* GridModel() const
    {
        return FGridModel && sourceModel() == FGridModel ? FGridModel : nullptr;
    }

    // Kept when the source is set: a sort compares two million pairs, and
    // looking the model's class up for each was a part of its time.
    const TClientGridModel* FGridModel = nullptr;
    std::optional<QSet<int>> FClientIDs;
    QString FFindText;
};

// The label under the grid.
QString RecordCountText(int aClients, int aShown);
// The label while the grid shows only its first screen of clients; with
// the message of a read of the others that failed.
QString LoadingCountText(const QString& aError = QString());

// The message of the "New Group Name" dialog: empty when the name can be
// taken.
QString ValidateGroupName(const QString& aName, const QStringList& aCurrentGroupNames);
// The widest group name the database stores.
inline constexpr int GroupNameMaxLength = 50;

// The grid's stored layout in the agent's settings.
struct TDatabaseGridSettings
{
    // The fields of the columns after Client_Id, in order.
    QStringList Fields;
    // Widths and sort of the columns (Client_Id first).
    std::optional<TGridLayout> Layout;
};
inline const QString DatabaseGridSection = QStringLiteral("frmChildDataBase.tblvwData.Columns");
// None when nothing is stored.
std::optional<TDatabaseGridSettings> ReadDatabaseGridSettings(const TCustomIniFile& aINI);
void WriteDatabaseGridSettings(TCustomIniFile& aINI, const TDatabaseGridSettings& aSettings);
