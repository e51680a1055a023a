// Special expenses: the defaults of a new item, IDs and names, the INI form
// (seeding of a list never saved, round trip, missing keys and damaged
// values) and the validation texts.
#include "engine/needs/ExpenseDefinitions.h"

#include "core/DateRoutines.h"
#include "core/types/IniFiles.h"
#include "engine/accounts/tests/AccountTestSupport.h"
#include "engine/needs/BadDataMsgs.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Given to the household as its current day. Defaults and message texts follow from it: a new
// item's end date is the last day of 2025 + 10 = 2035, and the validation texts print it as
// "1/15/2025 (today)". A change here has to be carried into those expected values.
const TDateTime DefinitionsToday = EncodeDate(2025, 1, 15);
// Name of the list's own section. The items lie in sections of this name plus "_1", "_2" and so
// on, which is how the INI tests below address them.
const QString Section = QStringLiteral("SpecialExpenses");

// Ann (born 1950-05-10) retires 2030-06-30 at 80.
class TSpecialExpenseTest : public ::testing::Test
{
protected:
    // Home is built first and AddClient runs inside the initializer of Items, so the list receives
    // the address of a client that already exists. The arguments 80 and 6 put the retirement in
    // June of 1950 + 80 = 2030. The null second argument leaves the list without a spouse.
    TSpecialExpenseTest() : Home(DefinitionsToday), Items(&Home.AddClient(EncodeDate(1950, 5, 10), 80, 6, 95), nullptr)
    {}

    // The error text GetErrors adds for the item; empty when none.
    QString Errors(const TSpecialExpenseItem& aItem, bool aHasSpouse = false)
    {
        // A fresh message list for each call, so the count below speaks of this one item.
        TBadDataMsgs msgs;
        aItem.GetErrors(aHasSpouse, msgs);
        if (msgs.IsEmpty())
            return QString();
        // GetErrors puts the faults of an item into one message, numbered "#1)", "#2)" when there
        // are several, so one is expected however many faults there are. EXPECT is used because
        // the ASSERT macros return without a value and do not compile in a function that returns a
        // QString.
        EXPECT_EQ(msgs.Count(), 1);
        EXPECT_EQ(msgs.Items(0)->MsgType(), bdtError);
        return msgs.Items(0)->Description();
    }

    // The values every new item starts with (today is the fixture's).
    void ExpectDefaultValues(const TSpecialExpenseItem& aItem) const
    {
        // Shared by the test of Add and the test of missing INI keys, which holds both ways of
        // making an item to the same values. The name is left out because the two differ there:
        // Add gives an empty one, loading gives "New Item".
        EXPECT_TRUE(aItem.Active());
        EXPECT_EQ(aItem.Person(), csClient);
        EXPECT_EQ(aItem.Freq(), sefMonthly);
        EXPECT_EQ(aItem.StartMethod(), resmAge);
        // Each way of starting or ending has a field of its own with its own default, also those
        // the current method does not use. That lets a change of method show a sensible value at
        // once.
        EXPECT_EQ(aItem.StartYears(), 10);
        EXPECT_EQ(aItem.StartDate(), DefinitionsToday);
        EXPECT_EQ(aItem.StartAge(), 75);
        EXPECT_EQ(aItem.EndMethod(), seemNumYears);
        EXPECT_EQ(aItem.EndYears(), 10);
        // Ten years after the fixture's today, moved to the end of that year: 2025 + 10 gives
        // 12/31/2035.
        EXPECT_EQ(aItem.EndDate(), EncodeDate(2035, 12, 31));
        EXPECT_EQ(aItem.EndAge(), 80);
        EXPECT_EQ(aItem.EndMonths(), 60);
        EXPECT_EQ(aItem.Value(), Currency());
        EXPECT_EQ(aItem.COLA(), 0);
        EXPECT_TRUE(aItem.Taxable());
    }

    // Declared before Items and so destroyed after it, since the list was given the address of
    // Home's client.
    TTestHousehold Home;
    TSpecialExpenseItems Items;
};

TEST_F(TSpecialExpenseTest, NewItemDefaults)
{
    // The list keeps the item it hands out; the pointer is used here without being deleted.
    TSpecialExpenseItem* item = Items.Add();
    EXPECT_EQ(item->ID(), -1);
    EXPECT_EQ(item->Items(), &Items);
    EXPECT_EQ(item->Name(), QString());
    ExpectDefaultValues(*item);
    // The start method is by age, so StartValue answers with the start age of 75; the end method
    // is by number of years, so EndValue answers with 10.
    EXPECT_EQ(item->StartValue(), 75);
    EXPECT_EQ(item->EndValue(), 10);
}

TEST_F(TSpecialExpenseTest, StartAndEndValueFollowTheirMethods)
{
    // An item without a list is enough here, for the two values come from the item's own fields.
    TSpecialExpenseItem item(nullptr);
    item.SetStartAge(70);
    // The values set differ from one another and from the defaults, so an answer taken from the
    // wrong field shows up as a wrong number.
    item.SetStartDate(EncodeDate(2030, 2, 1));
    item.SetStartYears(3.5);
    item.SetEndMonths(42);
    item.SetEndYears(7.25);
    item.SetEndAge(92);
    item.SetEndDate(EncodeDate(2040, 5, 31));

    // Dates stand in the same double column as ages and years, because StartValue returns the
    // number behind a TDateTime. The methods tied to an event, such as retirement or a death, have
    // no field to report and give 0.
    const std::pair<TSpecialExpenseStartMethod, double> starts[] = {{resmAge, 70},
                                                                    {resmDate, EncodeDate(2030, 2, 1)},
                                                                    {resmYearsAfterRetire, 3.5},
                                                                    {resmRetirement, 0},
                                                                    {resmSecondRetire, 0},
                                                                    {resmFirstDeceased, 0}};
    for (const auto& [method, expected] : starts)
    {
        item.SetStartMethod(method);
        EXPECT_EQ(item.StartValue(), expected) << method;
    }
    // The same for the end: months, years, age and date report their own field, the life and event
    // methods give 0.
    const std::pair<TSpecialExpenseEndMethod, double> ends[] = {
        {seemOwnersLife, 0},   {seemBothLifeExpect, 0}, {seemmMonths, 42}, {seemNumYears, 7.25},
        {seemSecondRetire, 0}, {seemFirstDeceased, 0},  {seemAge, 92},     {seemDate, EncodeDate(2040, 5, 31)}};
    for (const auto& [method, expected] : ends)
    {
        item.SetEndMethod(method);
        EXPECT_EQ(item.EndValue(), expected) << method;
    }
}

// Unsaved items carry negative IDs. Three adds give -1, -2 and -3; removing -2 leaves a gap that
// the next Add fills, and the one after goes on at -4.
TEST_F(TSpecialExpenseTest, AddTakesTheFirstFreeNegativeID)
{
    TSpecialExpenseItem* a = Items.Add();
    TSpecialExpenseItem* b = Items.Add();
    Items.Add();
    EXPECT_EQ(a->ID(), -1);
    EXPECT_EQ(b->ID(), -2);
    Items.Remove(b);
    EXPECT_EQ(Items.Add()->ID(), -2);
    EXPECT_EQ(Items.Add()->ID(), -4);
    // With the second item removed, the third one moved up to position 1, and the reused -2 went
    // to the end: the list now reads -1, -3, -2, -4.
    EXPECT_EQ(Items.ItemByID(-3), Items.Items(1));
    EXPECT_EQ(Items.ItemByID(5), nullptr);
    EXPECT_TRUE(Items.HasUnsavedItems());
    // Gives the four items the IDs 10 to 13. With no negative ID left the list no longer counts as
    // having unsaved items.
    for (TSpecialExpenseItem* item : Items)
        item->SetID(10 + Items.IndexOf(item));
    EXPECT_FALSE(Items.HasUnsavedItems());
}

// Each setter below gives a value other than the default of a new item, so a field that Assign
// forgot would still hold its default and fail the comparison.
TEST_F(TSpecialExpenseTest, AssignCopiesEveryFieldButTheList)
{
    TSpecialExpenseItem* from = Items.Add();
    from->SetID(7);
    from->SetName(QStringLiteral("Roof"));
    from->SetActive(false);
    from->SetPerson(csSpouse);
    from->SetFreq(sefLumpSum);
    from->SetStartMethod(resmDate);
    from->SetStartYears(1);
    from->SetStartDate(EncodeDate(2027, 4, 1));
    from->SetStartAge(41);
    from->SetEndMethod(seemDate);
    from->SetEndYears(2);
    from->SetEndDate(EncodeDate(2028, 4, 30));
    from->SetEndAge(81);
    from->SetEndMonths(12);
    from->SetValue(Currency(15000.5));
    from->SetCOLA(3.25);
    from->SetTaxable(false);

    TSpecialExpenseItems copies(nullptr, nullptr);
    // An item that is there beforehand has to go: the count after Assign is 1, not 2.
    copies.Add();
    copies.Assign(Items);
    ASSERT_EQ(copies.Count(), 1);
    const TSpecialExpenseItem* to = copies.Items(0);
    // The one thing that must differ: the copy belongs to the list it lies in, not to the one it
    // came from.
    EXPECT_EQ(to->Items(), &copies);
    EXPECT_EQ(to->ID(), 7);
    EXPECT_EQ(to->Name(), from->Name());
    EXPECT_EQ(to->Active(), from->Active());
    EXPECT_EQ(to->Person(), from->Person());
    EXPECT_EQ(to->Freq(), from->Freq());
    EXPECT_EQ(to->StartMethod(), from->StartMethod());
    EXPECT_EQ(to->StartYears(), from->StartYears());
    EXPECT_EQ(to->StartDate(), from->StartDate());
    EXPECT_EQ(to->StartAge(), from->StartAge());
    EXPECT_EQ(to->EndMethod(), from->EndMethod());
    EXPECT_EQ(to->EndYears(), from->EndYears());
    EXPECT_EQ(to->EndDate(), from->EndDate());
    EXPECT_EQ(to->EndAge(), from->EndAge());
    EXPECT_EQ(to->EndMonths(), from->EndMonths());
    EXPECT_EQ(to->Value(), from->Value());
    EXPECT_EQ(to->COLA(), from->COLA());
    EXPECT_EQ(to->Taxable(), from->Taxable());
}

TEST_F(TSpecialExpenseTest, NamesIgnoreCase)
{
    // A case gives the names in the list, the base asked for and the answer. A given base is
    // returned plain when free and numbered from #1 when taken; an empty base turns into "Special
    // Expense" and is numbered from the start. With "LTCI" and "ltci #1" present, "LTCI" is taken,
    // #1 is taken despite its case, and #2 is the answer.
    struct TCase
    {
        QStringList Existing;
        QString Base;
        QString Expected;
    } cases[] = {
        {{QStringLiteral("Special Expense #1")}, QString(), QStringLiteral("Special Expense #2")},
        {{}, QString(), QStringLiteral("Special Expense #1")},
        {{QStringLiteral("ltci")}, QStringLiteral("LTCI"), QStringLiteral("LTCI #1")},
        {{QStringLiteral("LTCI"), QStringLiteral("ltci #1")}, QStringLiteral("LTCI"), QStringLiteral("LTCI #2")},
        {{QStringLiteral("LTCI #1")}, QStringLiteral("LTCI"), QStringLiteral("LTCI")},
        {{QStringLiteral("Nursing Home")}, QStringLiteral("Roof"), QStringLiteral("Roof")},
    };
    for (const TCase& c : cases)
    {
        // Names left from the case before would count as taken.
        Items.Clear();
        for (const QString& name : c.Existing)
            Items.Add()->SetName(name);
        // Asking for a name adds nothing to the list, so the second call below must give the same
        // answer as this one.
        EXPECT_EQ(Items.GetNewName(c.Base), c.Expected) << c.Base.toStdString();
        // The names handed in play no part.
        EXPECT_EQ(Items.GetNewName(c.Base, {c.Expected, c.Base}), c.Expected);
    }

    Items.Clear();
    Items.Add()->SetName(QStringLiteral("Roof"));
    Items.Add()->SetName(QStringLiteral("Car"));
    Items.Add()->SetName(QStringLiteral("ROOF"));
    // Two items match, at 0 and 2, and the later one is returned. A search that ran from the front
    // would give 0.
    EXPECT_EQ(Items.IndexOfName(QStringLiteral("roof")), 2);
    EXPECT_EQ(Items.IndexOfName(QStringLiteral("car")), 1);
    EXPECT_EQ(Items.IndexOfName(QStringLiteral("Boat")), -1);
}

// ---------------------------------------------------------------- INI form

TEST_F(TSpecialExpenseTest, ListNeverSavedIsSeededWithThreeInactiveItems)
{
    // A file kept in memory, so the INI tests touch no disk.
    TMemIniFile ini;
    // A count of 0 alone does not mean an emptied list: the key "Initialized" is missing, and that
    // is what marks a list that was never saved.
    ini.WriteInteger(Section, QStringLiteral("Count"), 0);
    // Both values of the flag seed the list. The second pass also loads over the three items of
    // the first, and the count stays 3 because loading replaces what the list held.
    for (bool createDefault : {false, true})
    {
        Items.LoadFromINIFile(createDefault, Section, ini);
        ASSERT_EQ(Items.Count(), 3);
        struct TCase
        {
            const char* Name;
            TSpecialExpenseStartMethod Start;
            double StartValue;
            TSpecialExpenseEndMethod End;
            double EndValue;
            double Value;
            double COLA;
        } cases[] = {
            {"Nursing Home", resmAge, 75, seemmMonths, 42, 6000, 6},
            {"LTCI", resmRetirement, 0, seemOwnersLife, 0, 250, 2.5},
            {"Nursing Home-90 days", resmAge, 75, seemmMonths, 3, 6000, 6},
        };
        for (int i = 0; i < 3; ++i)
        {
            const TSpecialExpenseItem* item = Items.Items(i);
            const TCase& c = cases[i];
            EXPECT_EQ(item->ID(), -1 - i);
            EXPECT_EQ(item->Name(), QString::fromLatin1(c.Name));
            EXPECT_FALSE(item->Active());
            EXPECT_EQ(item->StartMethod(), c.Start);
            EXPECT_EQ(item->StartValue(), c.StartValue);
            EXPECT_EQ(item->EndMethod(), c.End);
            EXPECT_EQ(item->EndValue(), c.EndValue);
            EXPECT_EQ(item->Value(), Currency(c.Value));
            EXPECT_EQ(item->COLA(), c.COLA);
            // The fields not named keep the defaults of a new item.
            EXPECT_EQ(item->Freq(), sefMonthly);
            EXPECT_EQ(item->Person(), csClient);
            EXPECT_TRUE(item->Taxable());
            // The seeding sets the months just where the end method counts months: 42 for the
            // first item, 3 for the third. The second ends with its owner's life and keeps the
            // default of 60.
            EXPECT_EQ(item->EndMonths(), c.End == seemmMonths ? static_cast<int>(c.EndValue) : 60);
        }
    }

    // Once saved, an empty list stays empty.
    Items.Clear();
    // Saving writes "Initialized" even though there is no item to write. This separates an emptied
    // list from one never saved, so the load below gives no seeded items although it is passed
    // true.
    Items.SaveToINIFile(Section, ini);
    EXPECT_TRUE(ini.ReadBool(Section, QStringLiteral("Initialized"), false));
    Items.LoadFromINIFile(true, Section, ini);
    EXPECT_TRUE(Items.IsEmpty());
}

// As in the Assign test the values differ from the defaults, so a key that was not written or not
// read shows up as a default. Fractions such as 66.25 and 2.75 would reveal a value stored as a
// whole number.
TEST_F(TSpecialExpenseTest, SaveAndLoadKeepEveryFieldButTheID)
{
    TSpecialExpenseItem* a = Items.Add();
    a->SetName(QStringLiteral("Roof"));
    a->SetActive(false);
    a->SetPerson(csSpouse);
    a->SetFreq(sefLumpSum);
    a->SetStartMethod(resmDate);
    a->SetStartYears(1.5);
    a->SetStartDate(EncodeDate(2027, 4, 1));
    a->SetStartAge(66.25);
    a->SetEndMethod(seemDate);
    a->SetEndYears(2.75);
    a->SetEndDate(EncodeDate(2028, 4, 30));
    a->SetEndAge(81.5);
    a->SetEndMonths(12);
    a->SetValue(Currency(15000.5));
    a->SetCOLA(3.25);
    a->SetTaxable(false);
    TSpecialExpenseItem* b = Items.Add();
    b->SetName(QStringLiteral("Care"));
    // A saved item's ID. It must not reach the file: after loading, this second item has -2, the
    // next free negative ID.
    b->SetID(40);

    TMemIniFile ini;
    Items.SaveToINIFile(Section, ini);
    EXPECT_EQ(ini.ReadInteger(Section, QStringLiteral("Count"), 0), 2);
    // The text forms are fixed here too, not just the round trip: amounts with a point and no
    // grouping, dates as month/day/year, and the person as an ordinal under the key "Owner", where
    // 1 is the spouse.
    EXPECT_EQ(ini.ReadString(Section + QStringLiteral("_1"), QStringLiteral("Value"), QString()),
              QStringLiteral("15000.5"));
    EXPECT_EQ(ini.ReadString(Section + QStringLiteral("_1"), QStringLiteral("EndDate"), QString()),
              QStringLiteral("4/30/2028"));
    EXPECT_EQ(ini.ReadString(Section + QStringLiteral("_1"), QStringLiteral("Owner"), QString()), QStringLiteral("1"));

    TSpecialExpenseItems loaded(Home.Client.get(), nullptr);
    // This item must be gone after the load, which brings in two of its own.
    loaded.Add();
    loaded.LoadFromINIFile(false, Section, ini);
    ASSERT_EQ(loaded.Count(), 2);
    const TSpecialExpenseItem* r = loaded.Items(0);
    EXPECT_EQ(r->ID(), -1);
    EXPECT_EQ(loaded.Items(1)->ID(), -2);   // IDs are not stored
    EXPECT_EQ(loaded.Items(1)->Name(), QStringLiteral("Care"));
    EXPECT_EQ(r->Name(), a->Name());
    EXPECT_EQ(r->Active(), a->Active());
    EXPECT_EQ(r->Person(), a->Person());
    EXPECT_EQ(r->Freq(), a->Freq());
    EXPECT_EQ(r->StartMethod(), a->StartMethod());
    EXPECT_EQ(r->StartYears(), a->StartYears());
    EXPECT_EQ(r->StartDate(), a->StartDate());
    EXPECT_EQ(r->StartAge(), a->StartAge());
    EXPECT_EQ(r->EndMethod(), a->EndMethod());
    EXPECT_EQ(r->EndYears(), a->EndYears());
    EXPECT_EQ(r->EndDate(), a->EndDate());
    EXPECT_EQ(r->EndAge(), a->EndAge());
    EXPECT_EQ(r->EndMonths(), a->EndMonths());
    EXPECT_EQ(r->Value(), a->Value());
    EXPECT_EQ(r->COLA(), a->COLA());
    EXPECT_EQ(r->Taxable(), a->Taxable());
}

TEST_F(TSpecialExpenseTest, MissingKeysReadTheirDefaults)
{
    TMemIniFile ini;
    ini.WriteInteger(Section, QStringLiteral("Count"), 1);
    // The section of the item exists but holds none of the keys an item reads, so each field falls
    // back to its default.
    ini.WriteString(Section + QStringLiteral("_1"), QStringLiteral("Unrelated"), QStringLiteral("x"));
    Items.LoadFromINIFile(false, Section, ini);
    ASSERT_EQ(Items.Count(), 1);
    const TSpecialExpenseItem* item = Items.Items(0);
    // Loading gives an unnamed item this text, whereas Add leaves the name empty.
    EXPECT_EQ(item->Name(), QStringLiteral("New Item"));
    ExpectDefaultValues(*item);
}

TEST_F(TSpecialExpenseTest, DamagedValuesLoadWithoutHarm)
{
    const QString s = Section + QStringLiteral("_1");
    // One key with a damaged text, and the check of the field it belongs to. An owner outside the
    // two persons becomes the client, and text that is no number or date, or an amount beyond what
    // Currency holds, gives the field's default.
    struct TCase
    {
        const char* Key;
        const char* Text;
        std::function<void(const TSpecialExpenseItem&)> Check;
    } cases[] = {
        {"Owner", "7", [](const TSpecialExpenseItem& i) { EXPECT_EQ(i.Person(), csClient); }},
        {"Owner", "1", [](const TSpecialExpenseItem& i) { EXPECT_EQ(i.Person(), csSpouse); }},
        {"Owner", "-1", [](const TSpecialExpenseItem& i) { EXPECT_EQ(i.Person(), csClient); }},
        // Ordinals outside their enumerations are kept as read.
        {"StartMethod", "9", [](const TSpecialExpenseItem& i) { EXPECT_EQ(i.StartMethod(), 9); }},
        {"EndMethod", "-3", [](const TSpecialExpenseItem& i) { EXPECT_EQ(i.EndMethod(), -3); }},
        {"EventFreq", "5", [](const TSpecialExpenseItem& i) { EXPECT_EQ(i.Freq(), 5); }},
        {"EventFreq", "often", [](const TSpecialExpenseItem& i) { EXPECT_EQ(i.Freq(), sefMonthly); }},
        {"Value", "abc", [](const TSpecialExpenseItem& i) { EXPECT_EQ(i.Value(), Currency()); }},
        {"Value", "1E300", [](const TSpecialExpenseItem& i) { EXPECT_EQ(i.Value(), Currency()); }},
        {"Value", "-12.345", [](const TSpecialExpenseItem& i) { EXPECT_EQ(i.Value(), Currency(-12.345)); }},
        {"EndDate", "31/31/2031",
         [](const TSpecialExpenseItem& i) { EXPECT_EQ(i.EndDate(), EncodeDate(2035, 12, 31)); }},
        {"StartAge", "", [](const TSpecialExpenseItem& i) { EXPECT_EQ(i.StartAge(), 75); }},
    };
    for (const TCase& c : cases)
    {
        TMemIniFile ini;
        ini.WriteInteger(Section, QStringLiteral("Count"), 1);
        ini.WriteString(s, QString::fromLatin1(c.Key), QString::fromLatin1(c.Text));
        // The same list serves each case; loading drops the item of the case before. Since the
        // section holds just the one key, the other fields read their defaults.
        Items.LoadFromINIFile(false, Section, ini);
        ASSERT_EQ(Items.Count(), 1);
        // Set after the count was asserted, so it labels failures inside the check, which would
        // otherwise not tell the cases apart.
        SCOPED_TRACE(std::string(c.Key) + "=" + c.Text);
        c.Check(*Items.Items(0));
    }
}

// A "Count" far beyond the sections of the text reads no more items than
// there are sections; a negative one reads none.
TEST_F(TSpecialExpenseTest, DamagedCountIsHeldToTheSections)
{
    TMemIniFile ini;
    ini.WriteInteger(Section, QStringLiteral("Count"), 2000000000);
    // Marks the list as saved. Without it the negative count below could not show an empty list,
    // because a list never saved is seeded.
    ini.WriteBool(Section, QStringLiteral("Initialized"), true);
    ini.WriteString(Section + QStringLiteral("_1"), QStringLiteral("Name"), QStringLiteral("A"));
    ini.WriteString(Section + QStringLiteral("_2"), QStringLiteral("Name"), QStringLiteral("B"));
    Items.LoadFromINIFile(false, Section, ini);
    // The text has three sections, the list's own and two items, and that number is the limit. The
    // third item has no section "_3" to read and comes out with defaults and the name "New Item".
    ASSERT_EQ(Items.Count(), 3);
    EXPECT_EQ(Items.Items(0)->Name(), QStringLiteral("A"));
    EXPECT_EQ(Items.Items(1)->Name(), QStringLiteral("B"));
    EXPECT_EQ(Items.Items(2)->Name(), QStringLiteral("New Item"));

    ini.WriteInteger(Section, QStringLiteral("Count"), -5);
    Items.LoadFromINIFile(false, Section, ini);
    EXPECT_TRUE(Items.IsEmpty());
}

// An item reads and writes its fields when the set of sections passed contains the normal one.
// Other members of the set neither help nor hinder, as the second save shows.
TEST_F(TSpecialExpenseTest, SectionsOtherThanNormalAreLeftAlone)
{
    TSpecialExpenseItem item(nullptr);
    item.SetName(QStringLiteral("Roof"));
    TMemIniFile ini;
    item.SaveToINIFile(QStringLiteral("A"), ini, {sesMedicare});
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("A")));
    item.SaveToINIFile(QStringLiteral("A"), ini, {sesMedicare, sesNormal});
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("Name"), QString()), QStringLiteral("Roof"));

    ini.WriteString(QStringLiteral("A"), QStringLiteral("Name"), QStringLiteral("Car"));
    // The file now says "Car" but the item must keep "Roof", since the set lacks the normal
    // section.
    item.LoadFromINIFile(QStringLiteral("A"), ini, {sesMedicare});
    EXPECT_EQ(item.Name(), QStringLiteral("Roof"));
    item.LoadFromINIFile(QStringLiteral("A"), ini, {sesNormal});
    EXPECT_EQ(item.Name(), QStringLiteral("Car"));
}

// -------------------------------------------------------------- validation

TEST_F(TSpecialExpenseTest, ValidationTexts)
{
    // The prefix ends in a space and each text after it begins with one, so the messages carry two
    // spaces behind the colon.
    const QString prefix = QStringLiteral("Special Expense \"X\": ");
    // Setup changes a new item that otherwise passes, and Expected is the whole message, empty
    // where nothing may be reported. A fault in a field counts when the current method uses that
    // field, which is why most cases set the method first.
    struct TCase
    {
        const char* What;
        std::function<void(TSpecialExpenseItem&)> Setup;
        QString Expected;
    } cases[] = {
        {"defaults pass", [](TSpecialExpenseItem&) {}, QString()},
        {"both spouse methods without spouse",
         [](TSpecialExpenseItem& i) {
             // Both ends need a spouse, so two faults share one message and get numbers. A single
             // fault, as in the next cases, is printed without one.
             i.SetStartMethod(resmFirstDeceased);
             i.SetEndMethod(seemSecondRetire);
         },
         prefix + QStringLiteral(" #1) Start Method requires spouse but there is no spouse. #2) End Method requires "
                                 "spouse but there is no spouse.")},
        {"start second retirement without spouse", [](TSpecialExpenseItem& i) { i.SetStartMethod(resmSecondRetire); },
         prefix + QStringLiteral(" Start Method requires spouse but there is no spouse.")},
        {"end both life without spouse", [](TSpecialExpenseItem& i) { i.SetEndMethod(seemBothLifeExpect); },
         prefix + QStringLiteral(" End Method requires spouse but there is no spouse.")},
        {"start age 39.5", [](TSpecialExpenseItem& i) { i.SetStartAge(39.5); },
         prefix + QStringLiteral(" Age (39.5) for Start Method is not a valid value (should be between 40 and 120).")},
        {"start age 120", [](TSpecialExpenseItem& i) { i.SetStartAge(120); }, QString()},
        {"start age 40", [](TSpecialExpenseItem& i) { i.SetStartAge(40); }, QString()},
        {"start age 120.001", [](TSpecialExpenseItem& i) { i.SetStartAge(120.001); },
         prefix + QStringLiteral(" Age (120) for Start Method is not a valid value (should be between 40 and 120).")},
        {"start date yesterday",
         [](TSpecialExpenseItem& i) {
             i.SetStartMethod(resmDate);
             // One day before the fixture's today, just below the lowest date accepted.
             i.SetStartDate(DefinitionsToday - 1);
         },
         prefix + QStringLiteral(" Date (1/14/2025) for Start Method is not a valid value (should be between "
                                 "1/15/2025 (today) and 12/31/2199).")},
        {"start date 2200",
         [](TSpecialExpenseItem& i) {
             i.SetStartMethod(resmDate);
             // The day after the last date accepted, 12/31/2199.
             i.SetStartDate(EncodeDate(2200, 1, 1));
         },
         prefix + QStringLiteral(" Date (1/1/2200) for Start Method is not a valid value (should be between "
                                 "1/15/2025 (today) and 12/31/2199).")},
        {"start years 100",
         [](TSpecialExpenseItem& i) {
             i.SetStartMethod(resmYearsAfterRetire);
             i.SetStartYears(100.125);
         },
         prefix + QStringLiteral(" Years After Retire (100.125) for Start Method is not a valid value (should be "
                                 "between 0 (today) and 99.99).")},
        {"end months 0",
         [](TSpecialExpenseItem& i) {
             i.SetEndMethod(seemmMonths);
             i.SetEndMonths(0);
         },
         prefix +
             QStringLiteral(" # of Months (0) for End Method is not a valid value (should be between 1 and 999).")},
        {"end months 1000",
         [](TSpecialExpenseItem& i) {
             i.SetEndMethod(seemmMonths);
             i.SetEndMonths(1000);
         },
         prefix +
             QStringLiteral(" # of Months (1000) for End Method is not a valid value (should be between 1 and 999).")},
        {"end months 1",
         [](TSpecialExpenseItem& i) {
             i.SetEndMethod(seemmMonths);
             // With the case of 999 below, this shows that both limits are accepted themselves; 0
             // and 1000 above are the first values outside.
             i.SetEndMonths(1);
         },
         QString()},
        {"end months 999",
         [](TSpecialExpenseItem& i) {
             i.SetEndMethod(seemmMonths);
             i.SetEndMonths(999);
         },
         QString()},
        {"end years -0.5", [](TSpecialExpenseItem& i) { i.SetEndYears(-0.5); },
         prefix + QStringLiteral(" Number of Years (-0.5) for End Method is not a valid value (should be between 0 "
                                 "and 99.99).")},
        {"end age 121.25",
         [](TSpecialExpenseItem& i) {
             i.SetEndMethod(seemAge);
             i.SetEndAge(121.25);
         },
         prefix + QStringLiteral(" Age (121.25) for End Method Method is not a valid value (should be between 40 "
                                 "and 120).")},
        {"end date before today",
         [](TSpecialExpenseItem& i) {
             i.SetEndMethod(seemDate);
             i.SetEndDate(EncodeDate(2024, 12, 31));
         },
         prefix + QStringLiteral(" Date (12/31/2024) for End Method is not a valid value (should be between "
                                 "1/15/2025 (today) and 12/31/2199).")},
        {"start age not a number", [](TSpecialExpenseItem& i) { i.SetStartAge(std::nan("")); },
         prefix + QStringLiteral(" Age (nan) for Start Method is not a valid value (should be between 40 and 120).")},
        // Each check passes; the dates are the wrong way round.
        {"start 80 after end at 78",
         [](TSpecialExpenseItem& i) {
             // Ann turns 80 in May 2030 and 78 in May 2028. A start by age falls on the end of the
             // birthday month, 5/31/2030, and an end by age on the end of the month before it,
             // 4/30/2028, so the start comes after the end.
             i.SetStartAge(80);
             i.SetEndMethod(seemAge);
             i.SetEndAge(78);
         },
         prefix + QStringLiteral(" The Start Date (5/31/2030) occurs after the End Date (4/30/2028).")},
        // A lump sum ends where it starts.
        {"lump sum with an earlier end age",
         [](TSpecialExpenseItem& i) {
             // The same ages as in the case above, but a lump sum has no span to be the wrong way
             // round, so nothing is reported.
             i.SetFreq(sefLumpSum);
             i.SetStartAge(80);
             i.SetEndMethod(seemAge);
             i.SetEndAge(78);
         },
         QString()},
        {"several messages",
         [](TSpecialExpenseItem& i) {
             // Start age 30 breaks the default start method's range and 200 years the default end
             // method's. No method has to be set, and the start is reported before the end.
             i.SetStartAge(30);
             i.SetEndYears(200);
         },
         prefix + QStringLiteral(" #1) Age (30) for Start Method is not a valid value (should be between 40 and "
                                 "120). #2) Number of Years (200) for End Method is not a valid value (should be "
                                 "between 0 and 99.99).")},
    };
    for (const TCase& c : cases)
    {
        // Added to the fixture's list rather than built alone, because the order of the dates can
        // be checked only with a person to date them by.
        TSpecialExpenseItem* item = Items.Add();
        item->SetName(QStringLiteral("X"));
        c.Setup(*item);
        EXPECT_EQ(Errors(*item), c.Expected) << c.What;
        Items.Clear();
    }
}

TEST_F(TSpecialExpenseTest, SpouseMethodsPassWithASpouse)
{
    Home.AddSpouse(EncodeDate(1953, 2, 20), 78, 3, 90);
    // The fixture's list was built without a spouse, so a second list with both persons is needed.
    TSpecialExpenseItems items(Home.Client.get(), Home.Spouse.get());
    TSpecialExpenseItem* item = items.Add();
    item->SetName(QStringLiteral("Y"));
    item->SetStartMethod(resmSecondRetire);
    item->SetEndMethod(seemFirstDeceased);
    EXPECT_EQ(Errors(*item, true), QString());

    // Ben's own dates: from his retirement (2031-03-31) to age 70 (2023)
    // is the wrong way round.
    item->SetPerson(csSpouse);
    // For the spouse the dates come from his own data: retirement in March 2031 starts the expense
    // at the next month end, 4/30/2031. He turns 70 in February 2023, so the end falls on
    // 1/31/2023.
    item->SetStartMethod(resmRetirement);
    item->SetEndMethod(seemAge);
    item->SetEndAge(70);
    EXPECT_EQ(Errors(*item, true),
              QStringLiteral("Special Expense \"Y\":  The Start Date (4/30/2031) occurs after the End Date "
                             "(1/31/2023)."));
}

// Validation only adds: earlier messages stay, and an ordinal no date can
// be worked out for is reported rather than raised.
TEST_F(TSpecialExpenseTest, ValidationOnlyAddsAndNeverRaises)
{
    TBadDataMsgs msgs;
    // Stands for a message of an earlier check; it must still be first when the item has added its
    // own.
    msgs.Add(bdtWarning, QStringLiteral("earlier"));
    TSpecialExpenseItem* item = Items.Add();
    item->SetName(QStringLiteral("Z"));
    TMemIniFile ini;
    ini.WriteInteger(QStringLiteral("S"), QStringLiteral("StartMethod"), 9);
    // An empty set of sections loads the item too, unlike a set that names just another section.
    // The load also replaces the name, as the file has none, which is why it is set again below.
    item->LoadFromINIFile(QStringLiteral("S"), ini, {});
    item->SetName(QStringLiteral("Z"));
    // No date can be worked out for ordinal 9. The text of that failure must arrive as the item's
    // message instead of leaving GetErrors as an exception.
    EXPECT_NO_THROW(item->GetErrors(false, msgs));
    ASSERT_EQ(msgs.Count(), 2);
    EXPECT_EQ(msgs.Items(0)->Description(), QStringLiteral("earlier"));
    EXPECT_EQ(msgs.Items(1)->Description(), QStringLiteral("Special Expense \"Z\":  Unknown event type: 9"));

    // Without persons nothing can be dated, and nothing more is said.
    TSpecialExpenseItem alone(nullptr);
    // Ages 80 and 78 in the wrong order, as in the validation cases. This item has no list and so
    // no person, no dates can be compared, and the count of messages stays at 2.
    alone.SetStartAge(80);
    alone.SetEndMethod(seemAge);
    alone.SetEndAge(78);
    alone.GetErrors(false, msgs);
    EXPECT_EQ(msgs.Count(), 2);
}

}   // namespace
