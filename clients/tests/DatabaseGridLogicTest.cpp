// The client grid of the "Database" calculator without widgets.
#include "clients/DatabaseGridLogic.h"
#include "core/TextSortKey.h"
#include "core/types/DateTime.h"
#include "core/types/IniFiles.h"

#include <QStandardItemModel>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TDatabaseClientRow Client(int aID, const QString& aLast, const QString& aFirst, const QString& aCity = QString())
{
    TDatabaseClientRow row;
    row.Client_Id = aID;
    row.LastName = aLast;
    row.FirstName = aFirst;
    row.City = aCity;
    return row;
}

class DatabaseGridLogic : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FRows = {Client(1, u"O'Hare"_s, u"Pat"_s),  Client(2, u"Pure"_s, u"100%"_s),
                 Client(3, u"A_B"_s, u"Cy"_s),      Client(4, u"smith"_s, u"Ann"_s, u"Tulsa"_s),
                 Client(5, u"Smithers"_s, u"Bo"_s), Client(6, u"Ames"_s, u"[x]*"_s)};
        FModel = std::make_unique<TClientGridModel>(FRows);
        FModel->SetFieldNames({u"LastName"_s, u"FirstName"_s});
        FFilter.setSourceModel(FModel.get());
        FFilter.sort(FModel->ColumnOf(u"LastName"_s));
    }

    std::vector<TDatabaseClientRow> FRows;
    std::unique_ptr<TClientGridModel> FModel;
    TClientGridFilter FFilter;
};

}   // namespace

TEST_F(DatabaseGridLogic, SearchTextIsTakenLiterally)
{
    struct Case
    {
        QString Find;
        QList<int> Shown;
    };
    const Case cases[] = {
        {QString(), {3, 6, 1, 2, 4, 5}},
        {u"%"_s, {2}},
        {u"_"_s, {3}},
        {u"O'Hare"_s, {1}},
        {u"'"_s, {1}},
        {u"*"_s, {6}},
        {u"[x]"_s, {6}},
        {u"?"_s, {}},
        {u"SMITH"_s, {4, 5}},
        {u"\"smith\" -Bo"_s, {4}},
        // A search looks only in the columns shown: the city is not one.
        {u"Tulsa"_s, {}},
        {u"'; drop table ClientInfo; --"_s, {}},
    };
    for (const Case& c : cases)
    {
        FFilter.SetFindText(c.Find);
        EXPECT_EQ(FFilter.ShownClientIDs(), c.Shown) << c.Find.toStdString();
    }
}

TEST_F(DatabaseGridLogic, ClientFilterAndSearchTogether)
{
    FFilter.SetClientIDs(QList<int>{5, 4, 2});
    EXPECT_TRUE(FFilter.Filtered());
    EXPECT_EQ(FFilter.ShownClientIDs(), (QList<int>{2, 4, 5}));
    FFilter.SetFindText(u"smith"_s);
    EXPECT_EQ(FFilter.ShownClientIDs(), (QList<int>{4, 5}));
    // A group whose members are no grid rows empties the grid.
    FFilter.SetClientIDs(QList<int>{99});
    EXPECT_EQ(FFilter.rowCount(), 0);
    EXPECT_EQ(RecordCountText(FModel->rowCount(), FFilter.rowCount()), u"6 Clients; 0 Filtered Clients"_s);
    FFilter.SetClientIDs(std::nullopt);
    FFilter.SetFindText(QString());
    EXPECT_FALSE(FFilter.Filtered());
    EXPECT_EQ(RecordCountText(FModel->rowCount(), FFilter.rowCount()), u"6 Clients"_s);
}

namespace {

// Many clients with names that differ only in case, repeated dates and
// empty ones, ids out of order: what a sort or a filter could get wrong.
std::vector<TDatabaseClientRow> MixedClients()
{
    static const QStringList lasts{u"smith"_s, u"Smith"_s, u"SMITH"_s, u"Abbott"_s, u"o'hare"_s, u"Zeta"_s, QString()};
    std::vector<TDatabaseClientRow> rows;
    for (int n = 0; n < 240; ++n)
    {
        TDatabaseClientRow row = Client((n * 37) % 241 + 1, lasts[n % lasts.size()], u"First%1"_s.arg(n % 11));
        row.Created_DateTime = n % 5 == 0 ? 0 : EncodeDate(2000 + n % 4, 1 + n % 12, 1);
        row.StatusType_Id = n % 3;
        row.RetireDate = n % 4 == 0 ? 0 : EncodeDate(2030 + n % 6, 6, 30);
        rows.push_back(row);
    }
    return rows;
}

// The sort the grid's own comparison stands in for: by the edit values,
// texts without regard to case.
void SetUpPlainSort(QSortFilterProxyModel& aPlain, TClientGridModel& aModel)
{
    aPlain.setSortCaseSensitivity(Qt::CaseInsensitive);
    aPlain.setSortRole(Qt::EditRole);
    aPlain.setSourceModel(&aModel);
}

// The source rows in the order a proxy shows them.
QList<int> SourceOrder(const QSortFilterProxyModel& aProxy)
{
    QList<int> rows;
    for (int row = 0; row < aProxy.rowCount(); ++row)
        rows << aProxy.mapToSource(aProxy.index(row, 0)).row();
    return rows;
}

}   // namespace

TEST(DatabaseGridSort, EveryColumnSortsAsThePlainValueSort)
{
    std::vector<TDatabaseClientRow> rows = MixedClients();
    TClientGridModel model(rows);
    model.SetFieldNames({u"LastName"_s, u"FirstName"_s, u"Created_DateTime"_s, u"StatusType_Id"_s, u"RetireDate"_s});
    TClientGridFilter grid;
    grid.setSourceModel(&model);
    QSortFilterProxyModel plain;
    SetUpPlainSort(plain, model);
    for (int column = 0; column < model.columnCount(); ++column)
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder})
        {
            grid.sort(column, order);
            plain.sort(column, order);
            EXPECT_EQ(SourceOrder(grid), SourceOrder(plain))
                << model.FieldNames()[column].toStdString() << (order == Qt::AscendingOrder ? " up" : " down");
        }
    // A changed row sorts by its new values.
    for (int column : {model.ColumnOf(u"Created_DateTime"_s), model.ColumnOf(u"StatusType_Id"_s)})
    {
        grid.sort(column, Qt::DescendingOrder);
        plain.sort(column, Qt::DescendingOrder);
        rows[7].Created_DateTime = EncodeDate(2090, 1, 1);
        rows[7].StatusType_Id = 99;
        model.RowChanged(7);
        EXPECT_EQ(SourceOrder(grid).front(), 7);
        EXPECT_EQ(SourceOrder(grid), SourceOrder(plain)) << model.FieldNames()[column].toStdString();
        rows[7] = MixedClients()[7];
        model.RowChanged(7);
    }
}

// Names whose case-blind order is easy to get wrong: letters that fold to
// more than one letter elsewhere, final and medial sigma, dotted and
// dotless i, title-case digraphs, letters beyond the 16-bit range (a
// surrogate pair, whose fold is another pair), a lone surrogate half,
// prefixes of one another and the empty name.
TEST(DatabaseGridSort, NamesOfEveryScriptSortAsThePlainCaseBlindSort)
{
    const QString deseretCapital = QString::fromUcs4(U"\U00010400");
    const QString deseretSmall = QString::fromUcs4(U"\U00010428");
    const QStringList names{u"Stra\u00dfe"_s,
                            u"STRASSE"_s,
                            u"strasse"_s,
                            u"Stra\u1e9ee"_s,
                            u"\u03a3\u03bf\u03c6\u03af\u03b1"_s,
                            u"\u03c3\u03bf\u03c6\u03b9\u03b1\u03c2"_s,
                            u"\u03c2"_s,
                            u"\u0130stanbul"_s,
                            u"istanbul"_s,
                            u"\u0131stanbul"_s,
                            u"\u01c4ord"_s,
                            u"\u01c5ord"_s,
                            u"\u01c6ord"_s,
                            u"\u00c9mile"_s,
                            u"emile"_s,
                            u"\u00e9mile"_s,
                            deseretCapital + u"a"_s,
                            deseretSmall + u"A"_s,
                            deseretSmall,
                            QString(QChar(0xd801)),
                            QString(QChar(0xd801)) + u"x"_s,
                            u"\ufb00"_s,
                            u"ff"_s,
                            u"\u212a"_s,
                            u"k"_s,
                            u"Mac"_s,
                            u"MacD"_s,
                            u"macd"_s,
                            u"z"_s,
                            QString()};
    std::vector<TDatabaseClientRow> rows;
    for (int n = 0; n < 3 * names.size(); ++n)
        rows.push_back(Client(n + 1, names[(n * 7) % names.size()], u"First%1"_s.arg(n % 4)));
    TClientGridModel model(rows);
    model.SetFieldNames({u"LastName"_s, u"FirstName"_s});
    TClientGridFilter grid;
    grid.setSourceModel(&model);
    QSortFilterProxyModel plain;
    SetUpPlainSort(plain, model);
    const int last = model.ColumnOf(u"LastName"_s);
    for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder})
    {
        grid.sort(last, order);
        plain.sort(last, order);
        EXPECT_EQ(SourceOrder(grid), SourceOrder(plain)) << (order == Qt::AscendingOrder ? "up" : "down");
    }
    // Renamed rows take their places by the new names, the others keep
    // theirs: names the column has, then names new to it.
    grid.sort(last, Qt::AscendingOrder);
    plain.sort(last, Qt::AscendingOrder);
    for (const QString& name : {u"ISTANBUL"_s, u"mAC"_s, u"\u03a3"_s, deseretCapital, u"AAA"_s, u"Stra\u00dfe"_s})
    {
        rows[5].LastName = name;
        model.RowChanged(5);
        EXPECT_EQ(SourceOrder(grid), SourceOrder(plain)) << name.toStdString();
    }
}

TEST(DatabaseGridSort, FilteredClientsAreAPlainFilterOfTheSortedClients)
{
    const std::vector<TDatabaseClientRow> rows = MixedClients();
    TClientGridModel model(rows);
    model.SetFieldNames({u"LastName"_s, u"FirstName"_s});
    TClientGridFilter grid;
    grid.setSourceModel(&model);
    grid.sort(model.ColumnOf(u"LastName"_s), Qt::DescendingOrder);
    const QList<int> sorted = grid.ShownClientIDs();
    ASSERT_EQ(sorted.size(), static_cast<qsizetype>(rows.size()));
    auto texts = [&](int aID) {
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.ClientIDAt(row) == aID)
                return model.RowTexts(row).mid(1);
        return QStringList();
    };
    QList<int> everyThird;
    for (int id = 3; id <= 241; id += 3)
        everyThird << id;
    struct Step
    {
        std::optional<QList<int>> IDs;
        QString Find;
    };
    // Each step changes the group, the search or both, from the one before.
    const Step steps[] = {
        {everyThird, QString()},        {everyThird, u"smith"_s},  {std::nullopt, u"smith"_s},
        {QList<int>{5, 1, 999}, QString()}, {QList<int>{}, QString()}, {std::nullopt, u"First3"_s},
        {everyThird, u"First3"_s},      {std::nullopt, QString()},
    };
    for (const Step& step : steps)
    {
        grid.SetClientIDs(step.IDs);
        grid.SetFindText(step.Find);
        QList<int> expected;
        for (int id : sorted)
            if ((!step.IDs || step.IDs->contains(id)) &&
                (step.Find.isEmpty() || FindTextMatches(step.Find, texts(id))))
                expected << id;
        EXPECT_EQ(grid.ShownClientIDs(), expected) << step.Find.toStdString();
        EXPECT_EQ(grid.rowCount(), expected.size());
    }
}

// The proxy's sort and filter take their rows through these indexes.
TEST_F(DatabaseGridLogic, IndexesStayWithinTheRowsAndColumns)
{
    struct Case
    {
        int Row;
        int Column;
        bool Valid;
    };
    const Case cases[] = {{0, 0, true}, {5, 2, true}, {6, 0, false}, {0, 3, false},
                          {-1, 0, false}, {0, -1, false}, {5, 3, false}};
    for (const Case& c : cases)
    {
        const QModelIndex index = FModel->index(c.Row, c.Column);
        EXPECT_EQ(index.isValid(), c.Valid) << c.Row << "," << c.Column;
        if (c.Valid)
        {
            EXPECT_EQ(index.row(), c.Row);
            EXPECT_EQ(index.column(), c.Column);
            EXPECT_EQ(index.model(), FModel.get());
        }
    }
    // A table's cells have no children.
    EXPECT_FALSE(FModel->index(0, 0, FModel->index(1, 1)).isValid());
}

// The filter keeps its source model at hand: a new source is sorted and
// searched by its own rows, and a source of another class is shown whole,
// as the plain proxy shows it.
TEST(DatabaseGridSort, ANewSourceIsSortedAndSearchedByItsOwnRows)
{
    std::vector<TDatabaseClientRow> first{Client(1, u"Zeta"_s, u"Al"_s), Client(2, u"Abbott"_s, u"Bo"_s)};
    std::vector<TDatabaseClientRow> second = MixedClients();
    TClientGridModel firstModel(first);
    TClientGridModel secondModel(second);
    TClientGridFilter grid;
    grid.setSourceModel(&firstModel);
    grid.sort(firstModel.ColumnOf(u"LastName"_s), Qt::AscendingOrder);
    EXPECT_EQ(grid.ShownClientIDs(), (QList<int>{2, 1}));

    grid.setSourceModel(&secondModel);
    QSortFilterProxyModel plain;
    SetUpPlainSort(plain, secondModel);
    const int last = secondModel.ColumnOf(u"LastName"_s);
    grid.sort(last, Qt::DescendingOrder);
    plain.sort(last, Qt::DescendingOrder);
    EXPECT_EQ(SourceOrder(grid), SourceOrder(plain));
    second[3].LastName = u"Aardvark"_s;
    secondModel.RowChanged(3);
    EXPECT_EQ(SourceOrder(grid), SourceOrder(plain));
    // Down the names, the renamed row comes last of the rows with a name.
    QList<int> named;
    for (int row : SourceOrder(grid))
        if (!second[static_cast<std::size_t>(row)].LastName.isEmpty())
            named << row;
    ASSERT_FALSE(named.isEmpty());
    EXPECT_EQ(named.back(), 3);
    grid.SetFindText(u"aardvark"_s);
    EXPECT_EQ(grid.ShownClientIDs(), (QList<int>{second[3].Client_Id}));

    QStandardItemModel other(3, 2);
    for (int row = 0; row < 3; ++row)
        other.setItem(row, 1, new QStandardItem(u"Name%1"_s.arg(2 - row)));
    grid.setSourceModel(&other);
    grid.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.index(0, 1).data().toString(), u"Name0"_s);
    EXPECT_TRUE(grid.ShownClientIDs().isEmpty());
}

TEST_F(DatabaseGridLogic, ColumnsFollowTheFieldTableWithClientIDFirst)
{
    EXPECT_EQ(FModel->FieldNames(), (QStringList{u"Client_Id"_s, u"LastName"_s, u"FirstName"_s}));
    FModel->SetFieldNames({u"RetireDate"_s, u"nosuch"_s, u"LastName"_s, u"lastname"_s});
    EXPECT_EQ(FModel->FieldNames(), (QStringList{u"Client_Id"_s, u"RetireDate"_s, u"LastName"_s}));
    EXPECT_EQ(FModel->headerData(1, Qt::Horizontal).toString(), u"Client's Retirement Date"_s);
    // No retirement date: an empty cell, not 30 December 1899.
    EXPECT_EQ(FModel->data(FModel->index(0, 1)).toString(), QString());
    FRows[0].RetireDate = EncodeDate(2035, 6, 30);
    FModel->RowChanged(0);
    EXPECT_EQ(FModel->data(FModel->index(0, 1)).toString(), u"06/30/2035"_s);
    EXPECT_EQ(FModel->data(FModel->index(0, 0)).toInt(), 1);
}

TEST(DatabaseGridColumns, TheColumnsMenuOffersTheShownFieldsByCaption)
{
    std::vector<TCustomFieldView> custom{{u"Anniversary"_s, true}, {u"Custom Field 2"_s, false}, {u"Zodiac"_s, true}};
    const QStringList offered = OfferedGridFields(false, custom);
    for (const QString& hidden : {u"Contact_Type"_s, u"Key_Words"_s, u"StatusType_Id"_s, u"State"_s, u"Lead_Source"_s,
                                  u"SSN"_s, u"Custom2"_s, u"DOB"_s, u"LastThenFirst"_s})
        EXPECT_FALSE(offered.contains(hidden)) << hidden.toStdString();
    for (const QString& shown : {u"Client_Id"_s, u"LastName"_s, u"FullAddress"_s, u"RetireAge"_s, u"Custom1"_s,
                                 u"Custom3"_s, u"StatusType_Lkp"_s, u"State_Lkp"_s})
        EXPECT_TRUE(offered.contains(shown)) << shown.toStdString();
    EXPECT_TRUE(OfferedGridFields(true, custom).contains(u"SSN"_s));
    // By caption: "Address", "Anniversary" (Custom1), "City" ...
    EXPECT_EQ(offered.mid(0, 3), (QStringList{u"Address"_s, u"Custom1"_s, u"City"_s}));
    EXPECT_EQ(offered.last(), u"Custom3"_s);
    EXPECT_EQ(GridFieldCaption(u"Custom3"_s, custom), u"Zodiac"_s);
}

TEST(DatabaseGridGroups, NewGroupNames)
{
    const QStringList existing{u"Teachers 2026"_s};
    struct Case
    {
        QString Name;
        QString Message;
    };
    const Case cases[] = {
        {u"Abcde"_s, QString()},
        {u"Abcd"_s, u"Note: Must be at least 5 characters."_s},
        {u"    "_s, u"Note: Must be at least 5 characters."_s},
        {u"teachers 2026"_s, u"Group name already exists"_s},
        {QString(50, u'x'), QString()},
        {QString(51, u'x'), u"Note: Must be at most 50 characters."_s},
        {u"O'Neil \"group\""_s, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidateGroupName(c.Name, existing), c.Message) << c.Name.toStdString();
}

TEST(DatabaseGridLayout, StoredLayoutRoundTripsAndSkipsUnknownFields)
{
    TMemIniFile ini;
    EXPECT_FALSE(ReadDatabaseGridSettings(ini).has_value());

    TDatabaseGridSettings settings;
    settings.Fields = {u"FullName"_s, u"RetireDate"_s};
    TGridLayout layout;
    layout.Order = {0, 2, 1};
    layout.Widths = {40, 120, 90};
    layout.SortColumn = 2;
    settings.Layout = layout;
    WriteDatabaseGridSettings(ini, settings);
    EXPECT_EQ(ini.ReadString(DatabaseGridSection, u"Count"_s, QString()), u"3"_s);
    EXPECT_EQ(ini.ReadString(DatabaseGridSection, u"Column0"_s, QString()), u"Client_Id"_s);
    const auto read = ReadDatabaseGridSettings(ini);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Fields, settings.Fields);
    ASSERT_TRUE(read->Layout.has_value());
    EXPECT_EQ(read->Layout->Widths, layout.Widths);

    // A field the program no longer has is dropped, with the layout that
    // was made for another number of columns.
    ini.WriteString(DatabaseGridSection, u"Column1"_s, u"Removed_Field"_s);
    const auto damaged = ReadDatabaseGridSettings(ini);
    ASSERT_TRUE(damaged.has_value());
    EXPECT_EQ(damaged->Fields, QStringList{u"RetireDate"_s});
    EXPECT_FALSE(damaged->Layout.has_value());
}

// A damaged column count in the agent's settings reads the columns the text
// has: a count of billions once stalled the window for a quarter of an hour.
TEST(DatabaseGridLayout, DamagedColumnCountReadsOnlyTheColumnsPresent)
{
    for (const QString& count : {u"2000000000"_s, u"2147483647"_s, u"-3"_s, u"many"_s})
    {
        SCOPED_TRACE(count.toStdString());
        TMemIniFile ini;
        TDatabaseGridSettings settings;
        settings.Fields = {u"FullName"_s, u"RetireDate"_s};
        WriteDatabaseGridSettings(ini, settings);
        ini.WriteString(DatabaseGridSection, u"Count"_s, count);
        const auto read = ReadDatabaseGridSettings(ini);
        if (count.toInt() > 0)
        {
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(read->Fields, settings.Fields);
        }
        else
            EXPECT_FALSE(read.has_value());
    }
}

// The stored sort key of a name: bytes whose plain order (and the order the
// database gives them, the shorter of two padded with zero bytes) is the
// order in which the grid sorts the names, ties by client id. Names that
// fold alike (case, ß and ẞ, ς σ Σ, a letter outside the basic plane and
// its lower case), blanks, empty, control characters, lone surrogates and
// units above the basic plane's folded letters.
TEST(DatabaseGridSortKey, KeysInByteOrderSortAsTheGridDoes)
{
    const QStringList names{
        u"smith"_s, u"Smith"_s, u"SMITH"_s, u"Smithers"_s, QString(), u" Lee"_s, u"Lee "_s, u"Lee"_s, u"lee"_s,
        u"\u00C9mile"_s, u"emile"_s, u"\u00CBa"_s, u"\u00DF"_s, u"ss"_s, u"SS"_s, u"\u1E9E"_s, u"\u03C2"_s,
        u"\u03C3"_s, u"\u03A3"_s, u"\U00010400"_s, u"\U00010428"_s, u"\uFFFD"_s, u"\uE000"_s,
        QString(QChar(0xD801)) + QChar(0xE000), QString(QChar(0xD800)), QString(QChar(0xDC00)), u"\u00FF"_s,
        u"\u00FF\u0001"_s, u"\u0100"_s, u"\u0001"_s, u"a"_s, u"a"_s + QChar(0), u"\u00B5"_s, u"\u03BC"_s};
    std::vector<TDatabaseClientRow> rows;
    // Each name twice, apart, for ties.
    for (int pass = 0; pass < 2; ++pass)
        for (const QString& name : names)
            rows.push_back(Client(static_cast<int>(rows.size()) + 1, name, u"F"_s));
    TClientGridModel model(rows);
    model.SetFieldNames({u"LastName"_s});
    TClientGridFilter filter;
    filter.setSourceModel(&model);
    filter.sort(1, Qt::AscendingOrder);
    const QList<int> grid = filter.ShownClientIDs();

    std::vector<std::pair<QByteArray, int>> keyed;
    for (const TDatabaseClientRow& row : rows)
    {
        keyed.emplace_back(TextSortKey(row.LastName, 200), row.Client_Id);
        EXPECT_TRUE(keyed.back().first.startsWith(TextSortKeyPrefix()));
    }
    std::sort(keyed.begin(), keyed.end());
    QList<int> byKey;
    for (const auto& key : keyed)
        byKey << key.second;
    EXPECT_EQ(byKey, grid);

    // The database's comparison pads the shorter text with zero bytes: it
    // must order every pair of keys as the plain bytes do.
    auto padded = [](QByteArray a, QByteArray b) {
        const qsizetype size = std::max(a.size(), b.size());
        a.append(size - a.size(), '\0');
        b.append(size - b.size(), '\0');
        return a.compare(b);
    };
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const auto& a : keyed)
        for (const auto& b : keyed)
            EXPECT_EQ(sign(padded(a.first, b.first)), sign(a.first.compare(b.first)))
                << a.second << " " << b.second;

    // A text too long for the stored key has none.
    EXPECT_TRUE(TextSortKey(QString(201, u'x'), 200).isEmpty());
    EXPECT_EQ(TextSortKey(QString(200, u'x'), 200).size(), TextSortKeyPrefix().size() + 600);
}
