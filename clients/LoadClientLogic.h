#pragma once
// The decisions of the load and delete dialogs, without widgets: the name
// filters and find text over the rows read (dmClientLists.h reads them),
// the stored grid layout and the per-agent settings of "Load Client File".
#include "clients/dmClientLists.h"
#include "core/types/ColumnModel.h"
#include "core/types/DateTime.h"

#include <QList>
#include <QPair>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <vector>

class TCustomIniFile;

// ------------------------------------------------------------ client rows

// The columns of the load grid, in their default order.
enum TLoadClientColumn
{
    lccPELXID = 0,
    lccFirstName,
    lccLastName,
    lccSpouseName,
    lccAddress,
    lccCity,
    lccState,
    lccZip,
    lccHomePhone,
    lccCellPhone,
    lccLastUpdated,
    lccCreated,
    LoadClientColumnCount
};

// One grid column: header, menu item (empty: always shown), its key in
// "LoadClientColumn" (empty: none) and whether it shows by default.
struct TLoadClientColumnInfo
{
    QString Caption;
    QString MenuCaption;
    QString VisibleKey;
    bool DefaultVisible;
};
const std::array<TLoadClientColumnInfo, LoadClientColumnCount>& LoadClientColumns();

// The grid's columns over the rows; EditRole answers the value sorted and
// filtered (the id as a number, the dates as date and time).
std::vector<TColumn<TLoadClientRow>> LoadClientGridColumns();

// A time stamp as the client lists show it (empty for 0).
QString ClientStampText(TDateTime aValue);

// "Load Client (Client Count: 1,234)".
QString LoadClientCaption(int aCount);

// ------------------------------------------------------- filter and find

// True when aFind (the find panel's extended syntax) matches a row with the
// cells aCells, ignoring case: words and "quoted phrases" are searched in
// every cell; a word marked "+" must match, one marked "-" must not, and of
// the unmarked ones at least one must match. An empty text matches all.
bool FindTextMatches(const QString& aFind, const QStringList& aCells);

// Puts aText first in the find panel's recent texts (once, at most aMax);
// blanks are not remembered.
void RememberFindText(QStringList& aTexts, const QString& aText, int aMax = 10);

// The rows of a grid model that begin with the typed prefixes (column by
// column, all required, ignoring case) and match the find text; sorted
// without regard to case on EditRole.
class TPrefixFilterProxy : public QSortFilterProxyModel
{
public:
    explicit TPrefixFilterProxy(QObject* aParent = nullptr);

    // The prefix of a column; an empty or blank text removes it. The text
    // is taken as typed (not trimmed).
    void SetPrefix(int aColumn, const QString& aText);
    QString Prefix(int aColumn) const;
    void ClearPrefixes();
    // Columns the find text searches (all when none are given).
    void SetFindColumns(const QList<int>& aColumns) { FFindColumns = aColumns; }
    void SetFindText(const QString& aText);
    const QString& FindText() const { return FFindText; }

protected:
    bool filterAcceptsRow(int aSourceRow, const QModelIndex& aSourceParent) const override;

private:
    std::map<int, QString> FPrefixes;
    QList<int> FFindColumns;
    QString FFindText;
};

// ------------------------------------------------------------ grid layout

// What the load grid remembers: the column at each position, the width of
// each column, the sort and the name filter.
struct TGridLayout
{
    QList<int> Order;
    QList<int> Widths;
    int SortColumn = -1;
    Qt::SortOrder SortOrder = Qt::AscendingOrder;
    // Filter conditions "column like value%" by column.
    std::map<int, QString> Filter;

    bool operator==(const TGridLayout&) const = default;
};

// "tvwClients_12": the key holds the column count, so that a layout of
// another grid is never applied.
QString LoadClientLayoutKey(int aColumnCount = LoadClientColumnCount);
// The layout as stored text (our own JSON form, before EncodeINIValue).
QString GridLayoutToText(const TGridLayout& aLayout);
// The layout of a stored text; none when the text is damaged or was
// written for a grid of another number of columns.
std::optional<TGridLayout> GridLayoutFromText(const QString& aText, int aColumnCount);
// The layout the grid takes from a stored one: without filter persistence
// no filter, without sort persistence sorted by last name ascending.
TGridLayout ApplyPersistOptions(TGridLayout aLayout, bool aPersistSorting, bool aPersistFiltering);

// The load dialog's per-agent settings.
struct TLoadClientSettings
{
    bool PersistColumnSorting = true;
    bool PersistColumnFiltering = true;
    std::optional<TGridLayout> Layout;
    std::array<bool, LoadClientColumnCount> Visible{};
    QStringList FindTexts;
};
TLoadClientSettings ReadLoadClientSettings(const TCustomIniFile& aINI);
// Erases the dialog's section and writes the settings; the layout only
// when either persistence option is on.
void WriteLoadClientSettings(TCustomIniFile& aINI, const TLoadClientSettings& aSettings);
