// The report data of the option values at various ages: the records'
// identifiers and header look-up, the detail pipelines that count only
// their master's records, the footnote captions, and the abbreviation
// description rebuilt only when the number of abbreviations changed.
#include "gap/DBOptionValuesPrint.h"

#include "platform/report/ReportPipeline.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// RecordID and position differ by two: the first record has number 2 at index 0, the second number
// 3 at index 1. The look-up by header returns the index, and -1 when nothing matches.
TEST(DBOptionAtAgesPrint, RecordsNumberFromTwoAndAreFoundByHeaderInAnyCase)
{
    TDBOVRecords records;
    EXPECT_EQ(records.Add(csClient, u"Calculations"_s, u"Age"_s)->RecordID, 2);
    EXPECT_EQ(records.Add(csClient, u"Calculations"_s, u"Years of Service"_s)->RecordID, 3);
    EXPECT_EQ(records.IndexByHeader(u"years of SERVICE"_s), 1);
    EXPECT_EQ(records.IndexByHeader(u"Date"_s), -1);
}

// Fills the module for two persons, then walks the people pipeline and reads the details at each
// stop. No detail pipeline is filtered by hand: moving the master's cursor alone has to change
// what the details count and return.
TEST(DBOptionAtAgesPrint, DetailPipelinesHoldTheirMastersRecordsAndFootnotesTheirCaption)
{
    TdmDBOptionAtAges dm;
    struct Person
    {
        TClientSpouse CS;
        int Columns;
        QStringList Footnotes;
    };
    // The persons differ in columns and footnotes, so a detail pipeline that ignored its master
    // would give a wrong count for at least one of them.
    const std::vector<Person> persons = {{csClient, 3, {u"One note."_s}},
                                         {csSpouse, 2, {u"First note."_s, u"Second note."_s}}};
    for (const Person& p : persons)
    {
        dm.AddPerson(p.CS);
        for (int c = 0; c < p.Columns; ++c)
            dm.ColumnHeaders().Add(p.CS, u"Column %1"_s.arg(c), c == 1);
        for (const QString& header : {u"Age"_s, u"Date"_s})
        {
            // The values hang on the record's number, not on the person, so the number returned
            // here has to be passed on with each of them.
            const int id = dm.RecordValues().Add(p.CS, u"Calculations"_s, header)->RecordID;
            // Each text names its record, person and column, so a value read from the wrong place
            // can be told apart. Column 1 alone is marked as current, as in the headers above.
            for (int c = 0; c < p.Columns; ++c)
                dm.ColumnValues().Add(id, header + QString::number(int(p.CS)) + QString::number(c))->IsCurrent = c == 1;
        }
        dm.SetColumnCount(p.CS, p.Columns);
        dm.AddFootnotes(p.CS, p.Footnotes);
    }
    // Runs after all data is added and before the pipelines are read.
    dm.PreparePrint();
    TppDataPipeline* people = dm.Pipeline(u"plDBOptionValuePeople"_s);
    TppDataPipeline* headers = dm.Pipeline(u"plDBOptionValueHeaders"_s);
    TppDataPipeline* records = dm.Pipeline(u"plDBOptionValueRecords"_s);
    TppDataPipeline* values = dm.Pipeline(u"plDBOptionValueColumns"_s);
    TppDataPipeline* notes = dm.Pipeline(u"plDBOptionValueFootnotes"_s);
    ASSERT_EQ(people->RecordCount(), 2);
    people->First();
    for (const Person& p : persons)
    {
        SCOPED_TRACE(int(p.CS));
        EXPECT_EQ(people->GetFieldValue(u"CS"_s).toInt(), int(p.CS));
        EXPECT_EQ(people->GetFieldValue(u"Name"_s).toString(), p.CS == csClient ? u"Client"_s : u"Spouse"_s);
        // The headers follow the person the people pipeline stands on: three for the client, two
        // for the spouse.
        EXPECT_EQ(headers->RecordCount(), p.Columns);
        EXPECT_EQ(records->RecordCount(), 2);
        records->First();
        // Moves to the second record, "Date", so the column values below have to follow a second
        // level of master and detail.
        records->Next();
        EXPECT_EQ(records->GetFieldValue(u"RecordDescrip"_s).toString(), u"Date"_s);
        EXPECT_EQ(records->GetFieldValue(u"ValuesCount"_s).toInt(), p.Columns);
        ASSERT_EQ(values->RecordCount(), p.Columns);
        values->First();
        values->Next();
        EXPECT_EQ(values->GetFieldValue(u"Value"_s).toString(), u"Date"_s + QString::number(int(p.CS)) + u"1"_s);
        EXPECT_TRUE(values->GetFieldValue(u"IsCurrent"_s).toBool());
        ASSERT_EQ(notes->RecordCount(), p.Footnotes.size());
        notes->First();
        EXPECT_EQ(notes->GetFieldValue(u"Footnote"_s).toString(), p.Footnotes.first());
        // One footnote is captioned "Note" and several "Notes", which depends on this person's own
        // count.
        EXPECT_EQ(notes->GetFieldValue(u"Caption"_s).toString(), p.Footnotes.size() == 1 ? u"Note"_s : u"Notes"_s);
        // An unknown field gives an invalid value instead of a failure.
        EXPECT_FALSE(notes->GetFieldValue(u"NoSuchField"_s).isValid());
        // For the spouse this steps past the end, the state that the checks after the loop need.
        people->Next();
    }
    // Past the last person the details hold nothing.
    EXPECT_EQ(records->RecordCount(), 0);
    EXPECT_FALSE(records->GetFieldValue(u"RecordID"_s).isValid());
    TppDataPipeline* config = dm.Pipeline(u"plDBOptionValuesConfig"_s);
    config->First();
    // No deferred election was handed to the module, so the note says that the values leave it
    // out.
    EXPECT_EQ(config->GetFieldValue(u"DeferredEleectionNote"_s).toString(),
              u"Values are calculated without the deferred retirement election."_s);
}

TEST(DBOptionAtAgesPrint, TheAbbreviationsAreDescribedAgainOnlyWhenTheirNumberChanges)
{
    TdmDBOptionAtAges dm;
    dm.RecordValues().Add(csClient, u"Calculations"_s, u"Early Retirement Penalty ($)"_s);
    dm.RecordValues().Add(csClient, u"Calculations"_s, u"Initial Monthly Annuity"_s);
    QList<QPair<QString, QString>> truncations;
    // Captures the list by reference, so each call sees whatever the test has put there by then.
    dm.OnGetTruncations = [&truncations] { return truncations; };
    // An empty list gives an empty text, without the heading.
    EXPECT_EQ(dm.TruncatedNames(), QString()) << "nothing abbreviated";
    truncations = {{u"Early Retirement Penalty ($)"_s, u"Early Retire..."_s}};
    const QString one = dm.TruncatedNames();
    EXPECT_TRUE(one.contains(u"Early Retire..."_s)) << one.toStdString();
    EXPECT_TRUE(one.contains(u"Description of Row Header Abbreviation(s):"_s)) << one.toStdString();
    // Both rows were added above, but a header that was not abbreviated is not described.
    EXPECT_FALSE(one.contains(u"Initial Mon"_s));
    // The same count: the text stays as built, though a name changed.
    truncations = {{u"Initial Monthly Annuity"_s, u"Initial Mon..."_s}};
    // One entry replaced by another leaves the count at 1, and the count is what decides whether
    // the text is built again.
    EXPECT_EQ(dm.TruncatedNames(), one);
    // The count goes from 1 to 2, so the text is rebuilt and the name passed over before now
    // appears.
    truncations.append({u"Early Retirement Penalty ($)"_s, u"Early Retire..."_s});
    const QString two = dm.TruncatedNames();
    EXPECT_TRUE(two.contains(u"Initial Mon..."_s)) << two.toStdString();
    EXPECT_TRUE(two.contains(u"Early Retire..."_s));
}

}   // namespace
