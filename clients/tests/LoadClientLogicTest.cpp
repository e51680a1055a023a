// The load dialog's decisions: find syntax, prefix filters, the stored
// layout and settings, and the client list read from a copy of the
// baseline database.
#include "DialogsTestSupport.h"
#include "LoadClientTestSupport.h"

#include "clients/LoadClientLogic.h"
#include "core/NumberRoutines.h"
#include "core/types/IniFiles.h"

namespace {

TEST(FindTextMatchesTest, ExtendedSyntaxTable)
{
    const QStringList cells{"Smith", "John", "Mary Ann", "Austin"};
    const struct
    {
        const char* Find;
        bool Expected;
    } cases[] = {
        {"", true},
        {"   ", true},
        {"smi", true},   // part of a cell, any case
        {"zzz", false},
        {"zzz jo", true},         // one of the unmarked words is enough
        {"+smith +zzz", false},   // every "+" word must match
        {"+smith -austin", false},
        {"+smith -dallas", true},
        {"\"mary ann\"", true},   // a quoted phrase is one term
        {"\"ann mary\"", false},
        {"-", true},   // a lone sign is no term
        {"\"unclosed", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindTextMatches(QString::fromUtf8(c.Find), cells), c.Expected) << c.Find;
}

TEST(RememberFindTextTest, MostRecentFirstOnceAndBounded)
{
    QStringList texts{"b", "c"};
    RememberFindText(texts, "c");
    EXPECT_EQ(texts, (QStringList{"c", "b"}));
    RememberFindText(texts, "  ");
    EXPECT_EQ(texts, (QStringList{"c", "b"}));
    RememberFindText(texts, "a", 2);
    EXPECT_EQ(texts, (QStringList{"a", "c"}));
}

TEST(LoadClientCaptionTest, CountWithThousandsSeparators)
{
    EXPECT_EQ(LoadClientCaption(0), "Load Client (Client Count: 0)");
    EXPECT_EQ(LoadClientCaption(12345), "Load Client (Client Count: 12,345)");
}

TEST(PrefixFilterProxyTest, LastNamePrefixIgnoresCaseAndKeepsOnlyBeginnings)
{
    TColumnModel<TLoadClientRow> model(LoadClientGridColumns());
    TLoadClientRows rows;
    for (const char* last : {"Smith", "SMALL", "Asmus", "Smythe", ""})
    {
        TLoadClientRow row;
        row.ClientID = static_cast<int>(rows.size()) + 1;
        row.LastName = QString::fromUtf8(last);
        row.FirstName = row.ClientID % 2 ? "Ann" : "Bob";
        rows.push_back(row);
    }
    model.Reset(rows);
    TPrefixFilterProxy proxy;
    proxy.setSourceModel(&model);
    const auto shown = [&proxy] {
        QStringList names;
        for (int r = 0; r < proxy.rowCount(); ++r)
            names << proxy.index(r, lccLastName).data().toString();
        return names;
    };
    proxy.SetPrefix(lccLastName, "sm");
    EXPECT_EQ(shown(), (QStringList{"Smith", "SMALL", "Smythe"}));
    proxy.SetPrefix(lccFirstName, "AN");   // both conditions required
    EXPECT_EQ(shown(), (QStringList{"Smith"}));
    proxy.SetPrefix(lccLastName, "   ");   // a blank box filters nothing
    proxy.SetPrefix(lccFirstName, QString());
    EXPECT_EQ(proxy.rowCount(), 5);
    proxy.SetFindText("+sm -ith");
    EXPECT_EQ(shown(), (QStringList{"SMALL", "Asmus", "Smythe"}));
}

TEST(PrefixFilterProxyTest, SortsIdsAsNumbersAndNamesWithoutCase)
{
    TColumnModel<TLoadClientRow> model(LoadClientGridColumns());
    TLoadClientRows rows(3);
    rows[0].ClientID = 10, rows[0].LastName = "beta";
    rows[1].ClientID = 9, rows[1].LastName = "Alpha";
    rows[2].ClientID = 100, rows[2].LastName = "Gamma";
    model.Reset(rows);
    TPrefixFilterProxy proxy;
    proxy.setSourceModel(&model);
    proxy.sort(lccPELXID);
    EXPECT_EQ(proxy.index(0, lccPELXID).data().toString(), "9");
    EXPECT_EQ(proxy.index(2, lccPELXID).data().toString(), "100");
    proxy.sort(lccLastName);
    EXPECT_EQ(proxy.index(0, lccLastName).data().toString(), "Alpha");
    EXPECT_EQ(proxy.index(1, lccLastName).data().toString(), "beta");
}

TGridLayout SampleLayout()
{
    TGridLayout layout;
    layout.Order = {2, 1, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    layout.Widths = {50, 120, 130, 90, 100, 100, 40, 60, 80, 80, 110, 110};
    layout.SortColumn = lccCreated;
    layout.SortOrder = Qt::DescendingOrder;
    layout.Filter = {{lccLastName, "O'Ne\"il"}, {lccFirstName, "an"}};
    return layout;
}

TEST(GridLayoutTest, RoundTripKeepsOrderWidthsSortAndFilter)
{
    const TGridLayout layout = SampleLayout();
    const auto back = GridLayoutFromText(GridLayoutToText(layout), LoadClientColumnCount);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, layout);
}

TEST(GridLayoutTest, DamagedOrForeignTextIsIgnored)
{
    const QString good = GridLayoutToText(SampleLayout());
    TGridLayout duplicate = SampleLayout();
    duplicate.Order[1] = 2;
    TGridLayout shortOrder = SampleLayout();
    shortOrder.Order.removeLast();
    shortOrder.Widths.removeLast();
    const struct
    {
        QString Text;
        int Columns;
    } cases[] = {
        {good, 11},   // written for a grid of another number of columns
        {good.left(good.size() / 2), LoadClientColumnCount},
        {"", LoadClientColumnCount},
        {"[1,2,3]", LoadClientColumnCount},
        {GridLayoutToText(duplicate), LoadClientColumnCount},
        {GridLayoutToText(shortOrder), LoadClientColumnCount},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(GridLayoutFromText(c.Text, c.Columns).has_value()) << c.Text.toStdString();
}

TEST(GridLayoutTest, PersistOptions)
{
    const TGridLayout layout = SampleLayout();
    const TGridLayout both = ApplyPersistOptions(layout, true, true);
    EXPECT_EQ(both, layout);
    // Sorting off, filtering on: the name filter stays, sorted by last name.
    const TGridLayout filterOnly = ApplyPersistOptions(layout, false, true);
    EXPECT_EQ(filterOnly.Filter, layout.Filter);
    EXPECT_EQ(filterOnly.SortColumn, lccLastName);
    EXPECT_EQ(filterOnly.SortOrder, Qt::AscendingOrder);
    const TGridLayout sortOnly = ApplyPersistOptions(layout, true, false);
    EXPECT_TRUE(sortOnly.Filter.empty());
    EXPECT_EQ(sortOnly.SortColumn, lccCreated);
    EXPECT_EQ(sortOnly.Order, layout.Order);
}

TEST(LoadClientSettingsTest, DefaultsWhenNothingIsStored)
{
    TMemIniFile ini;
    const TLoadClientSettings settings = ReadLoadClientSettings(ini);
    EXPECT_TRUE(settings.PersistColumnSorting);
    EXPECT_TRUE(settings.PersistColumnFiltering);
    EXPECT_FALSE(settings.Layout.has_value());
    EXPECT_TRUE(settings.FindTexts.isEmpty());
    for (int c = 0; c < LoadClientColumnCount; ++c)
        EXPECT_EQ(settings.Visible[c], LoadClientColumns()[c].DefaultVisible) << c;
}

TEST(LoadClientSettingsTest, WrittenEncodedAndReadBack)
{
    TMemIniFile ini;
    ini.WriteString("TfrmLoadClient", "Stale", "1");
    TLoadClientSettings settings;
    settings.PersistColumnSorting = false;
    settings.Layout = SampleLayout();
    settings.Visible.fill(true);
    settings.Visible[lccState] = false;
    settings.FindTexts = {"smith jones", "+ann"};
    WriteLoadClientSettings(ini, settings);

    EXPECT_FALSE(ini.ValueExists("TfrmLoadClient", "Stale"));   // the section is written anew
    EXPECT_EQ(ini.ReadString("TfrmLoadClient", "PersistColumnSorting", ""), "0");
    EXPECT_EQ(ini.ReadString("TfrmLoadClient", "PersistColumnFilterig", ""), "1");
    const QString stored = ini.ReadString("TfrmLoadClient", "tvwClients_12", "");
    EXPECT_EQ(stored, EncodeINIValue(GridLayoutToText(SampleLayout())));
    EXPECT_FALSE(stored.contains('{'));
    EXPECT_EQ(ini.ReadString("LoadClientColumn", "StateVisible", ""), "0");
    EXPECT_EQ(ini.ReadString("TfrmLoadClient", "ViewFindPanlMRUItems", ""), EncodeINIValue("smith jones\r\n+ann"));

    const TLoadClientSettings back = ReadLoadClientSettings(ini);
    EXPECT_FALSE(back.PersistColumnSorting);
    EXPECT_TRUE(back.PersistColumnFiltering);
    ASSERT_TRUE(back.Layout.has_value());
    EXPECT_EQ(*back.Layout, SampleLayout());
    EXPECT_EQ(back.Visible, settings.Visible);
    EXPECT_EQ(back.FindTexts, settings.FindTexts);
}

TEST(LoadClientSettingsTest, NoLayoutWithoutPersistenceAndForeignKeysIgnored)
{
    TMemIniFile ini;
    TLoadClientSettings settings;
    settings.PersistColumnSorting = false;
    settings.PersistColumnFiltering = false;
    settings.Layout = SampleLayout();
    WriteLoadClientSettings(ini, settings);
    EXPECT_FALSE(ini.ValueExists("TfrmLoadClient", "tvwClients_12"));

    // A layout of an 11-column grid under its own key is never read.
    TMemIniFile other;
    other.WriteString("TfrmLoadClient", "tvwClients_11", EncodeINIValue(GridLayoutToText(SampleLayout())));
    EXPECT_FALSE(ReadLoadClientSettings(other).Layout.has_value());
    // Damaged text under the right key is ignored too.
    other.WriteString("TfrmLoadClient", "tvwClients_12", "%7Bnot+json");
    EXPECT_FALSE(ReadLoadClientSettings(other).Layout.has_value());
}

// ----------------------------------------------------- rows from the database

class LoadClientRowsTest : public DialogsTest
{
protected:
    void SetUp() override { DialogsTest::SetUp(); }
    int AddEmployer(const QString& aName)
    {
        const int id = FDB->GeneratorValue("GEN_EMPLOYER_ID", 1);
        Exec(QStringLiteral("insert into EmployerInfo (Employer_Id, Employer_Name) values (%1, '%2')")
                 .arg(id)
                 .arg(aName));
        return id;
    }
    void Pay(int aPersonID, int aEmployerID)
    {
        Exec(QStringLiteral(
                 "insert into PaycheckInfo (Paycheck_Id, Person_Id, Employer_Id, Income) values (%1, %2, %3, 1000)")
                 .arg(FDB->GeneratorValue("GEN_PAYCHECK_ID", 1))
                 .arg(aPersonID)
                 .arg(aEmployerID));
    }
    static QList<int> Ids(const TLoadClientRows& aRows)
    {
        QList<int> ids;
        for (const auto& row : aRows)
            ids << row.ClientID;
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(LoadClientRowsTest, GroupAndEmployerFiltersListEachClientOnce)
{
    const int before = Count("select count(*) from ClientInfo");
    const int both = InsertClient("Ann", "Smith");
    const int groupOnly = InsertClient("Bob", "Small");
    const int employerOnly = InsertClient("Cy", "Asmus");
    const int acme = AddEmployer("Acme");
    const int zenith = AddEmployer("Zenith");
    AddEmployer("Unused");
    // Client and spouse both paid by Acme, the client twice.
    const int ann = InsertPerson(both, csClient);
    const int annSpouse = InsertPerson(both, csSpouse);
    Pay(ann, acme);
    Pay(ann, acme);
    Pay(annSpouse, acme);
    Pay(InsertPerson(groupOnly, csClient), zenith);
    Pay(InsertPerson(employerOnly, csClient), acme);
    const int group = FDM->AddGroupWithClients("Seminar", {both, groupOnly});

    EXPECT_EQ(static_cast<int>(ReadLoadClientRows(*FDB, -1, -1).size()), before + 3);
    EXPECT_EQ(Ids(ReadLoadClientRows(*FDB, group, -1)), (QList<int>{both, groupOnly}));
    EXPECT_EQ(Ids(ReadLoadClientRows(*FDB, -1, acme)), (QList<int>{both, employerOnly}));
    EXPECT_EQ(Ids(ReadLoadClientRows(*FDB, group, acme)), (QList<int>{both}));
    EXPECT_EQ(Ids(ReadLoadClientRows(*FDB, group, zenith)), (QList<int>{groupOnly}));

    const TIdItems employers = ReadEmployerItems(*FDB);
    ASSERT_GE(employers.size(), 3);
    EXPECT_EQ(employers[0], TIdItem("(All Employers)", -1));
    QStringList names;
    for (const auto& item : employers)
        names << item.first;
    EXPECT_TRUE(names.contains("Acme"));
    EXPECT_TRUE(names.contains("Zenith"));
    EXPECT_FALSE(names.contains("Unused"));   // no paycheck uses it
    EXPECT_LT(names.indexOf("Acme"), names.indexOf("Zenith"));

    const TIdItems groups = ReadGroupItems(*FDB);
    EXPECT_EQ(groups[0], TIdItem("(All Groups)", -1));
    const auto found =
        std::find_if(groups.begin(), groups.end(), [group](const TIdItem& i) { return i.second == group; });
    ASSERT_NE(found, groups.end());
    EXPECT_TRUE(found->first.startsWith("Seminar [")) << found->first.toStdString();
    EXPECT_TRUE(found->first.endsWith("]"));
}

TEST_F(LoadClientRowsTest, StatementKeepsIdsOutOfItsText)
{
    const QString sql = LoadClientListSQL(7, 0);
    EXPECT_TRUE(sql.contains("lt.Group_Id=:Group_Id"));
    EXPECT_TRUE(sql.contains("ei.Employer_Id=:Employer_Id"));
    EXPECT_TRUE(sql.contains(" where lt.Group_Id=:Group_Id and ei.Employer_Id=:Employer_Id"));
    EXPECT_FALSE(sql.contains('7'));
    EXPECT_FALSE(LoadClientListSQL(-1, -1).contains("where"));
}

}   // namespace
