// The import settings: the INI text read back in another object, the values
// a text leaves out or puts out of range, and the stored settings on a copy
// of the baseline database.
#include "DialogsTestSupport.h"

#include "clients/ImportSettings.h"
#include "core/types/IniFiles.h"

#include <algorithm>

namespace {

// Gives the settings of the wizard's pages values for the round trip test to look for. A setting
// added here needs an expectation of its own in that test: one that is neither written nor read
// back leaves both texts equal, so the comparison of the whole texts cannot notice it.
void FillEveryPage(TSMImportSettings& s)
{
    s.FileType = teText;
    s.FileName = QStringLiteral("/data/payroll 2026.txt");
    s.TextFileSettings.FixedWidth = true;
    // Each break is the last column of its field: 10, 25, 31 and 40 give the four fields Text1-10,
    // Text11-25, Text26-31 and Text32-40 that are associated below. Change the breaks and the
    // names together to keep the example consistent.
    s.TextFileSettings.ColumnBreaks = {10, 25, 31, 40};
    s.TextFileSettings.RecordSeparatorType = smrsLF;
    s.TextFileSettings.TextQualifierType = smtqSingleQuote;
    s.TextFileSettings.TrimSpaces = tsTrimLeftRight;
    s.DataConfig.FieldNameRow = 2;
    s.DataConfig.FirstDataRow = 3;
    s.DataConfig.LastDataRow = 900;
    s.DataConfig.DateFormat = doYMD;
    // Comma and dot are swapped against the usual American order, so a reader that fell back to
    // its default dot for decimals would be caught.
    s.DataConfig.DecimalSeparator = QLatin1Char(',');
    s.DataConfig.ThousandsSeparator = QLatin1Char('.');
    s.DataConfig.CurrencySymbol = QStringLiteral("€");
    s.DataConfig.DateDelimiter = QLatin1Char('-');
    s.DataConfig.ZipFormat = izcfZipPlus4;
    s.EmployerID = 12;
    s.FedW4Method = smf4oPerRecord;
    s.AllowDollarAndPercentContrib = true;
    s.FieldConfigs.Add(QStringLiteral("Text1-10"), QStringLiteral("LastName"));
    s.FieldConfigs.Add(QStringLiteral("Text11-25"), QStringLiteral("FirstName"));
    // A source column associated with no field. It has to survive as one of the four associations,
    // yet it adds nothing to ImportedFields.
    s.FieldConfigs.Add(QStringLiteral("Text26-31"), QString());
    s.FieldConfigs.Add(QStringLiteral("Text32-40"), QStringLiteral("Income"));
    // Entries have the form name=value. The names count as imported fields too and follow the
    // associated ones in ImportedFields.
    s.DefaultValues = {QStringLiteral("State=VA"), QStringLiteral("FederalAllow=2"), QStringLiteral("DOE=1/1/1990")};
    s.DataConversion.IncomeConvertMethod = icmCustom;
    s.DataConversion.ImportCustomNumChecks = 24;
    s.DataConversion.ConvertContribPercent = true;
    s.DataConversion.ConvertSec125 = true;
    s.DataConversion.SetSec125NumChecks(4);
    s.DataConversion.AllowCustomStates = true;
    s.AutoIncConfig.Active = true;
    s.AutoIncConfig.Act = smaiaBoth;
    s.AutoIncConfig.Percent = 1.5;
    s.AutoIncConfig.MaxActContrib = 10;
    s.AutoIncConfig.HasMaxInc = true;
    s.AutoIncConfig.MaxInc = 7.25;
    s.GroupConfig.CreateNewGroup = true;
    s.GroupConfig.NewGroupName = QStringLiteral("Spring payroll");
    s.ImportActionType = iatUpdateAdd;
    s.RecordExistsCondition = ireFirstLastEmployer;
    s.RecordExistsCaseSensitive = true;
    s.MergeFieldOption = imfoSelectedFields;
    // The text carries the fields left out of the merge; the test then expects MergeFields to be
    // ImportedFields without Income.
    s.UnmergedFields = {QStringLiteral("Income")};
    s.SaveSettings = true;
    s.SaveName = QStringLiteral("Payroll");
    s.Overwrite = true;
}

}   // namespace

// Saves a filled object, reads the text into another one that already holds an association, and
// saves that again. The single expectations show which setting was lost; the last one compares the
// two texts as a whole.
TEST(ImportSettingsText, ATextSavedInOneRunRestoresEveryPageInTheNext)
{
    TSMImportSettings a;
    FillEveryPage(a);
    const QString text = SettingsToText(a);
    TSMImportSettings b;
    int employerSeen = -1;
    int associationsWhenSeen = -1;
    // An association from earlier use of the object. Reading must replace it, not add to it: with
    // it left in, the count below would be 5 instead of 4.
    b.FieldConfigs.Add(QStringLiteral("stale"), QStringLiteral("SSN"));
    // The callback captures b by reference and so sees it half read. A count of 1 there means the
    // stale association is still in place and none of the four from the text has been added.
    SettingsFromText(text, b, [&](int aEmployerID) {
        employerSeen = aEmployerID;
        associationsWhenSeen = b.FieldConfigs.Count();
    });
    EXPECT_EQ(employerSeen, 12);
    EXPECT_EQ(associationsWhenSeen, 1) << "the employer's fields come before the associations are read";
    EXPECT_EQ(b.FileType, teText);
    EXPECT_EQ(b.FileName, a.FileName);
    EXPECT_TRUE(b.TextFileSettings.FixedWidth);
    EXPECT_EQ(b.TextFileSettings.ColumnBreaks, a.TextFileSettings.ColumnBreaks);
    // Goes through the method that turns the stored type into characters, so it checks both the
    // type read back and its translation: smrsLF gives one line feed.
    EXPECT_EQ(b.TextFileSettings.RecordSeparator(), QStringLiteral("\n"));
    EXPECT_EQ(b.TextFileSettings.TextQualifier(), QLatin1Char('\''));
    EXPECT_EQ(b.TextFileSettings.TrimSpaces, tsTrimLeftRight);
    EXPECT_EQ(b.DataConfig.FieldNameRow, 2);
    EXPECT_EQ(b.DataConfig.FirstDataRow, 3);
    EXPECT_EQ(b.DataConfig.LastDataRow, 900);
    EXPECT_EQ(b.DataConfig.DateFormat, doYMD);
    EXPECT_EQ(b.DataConfig.DecimalSeparator, QLatin1Char(','));
    EXPECT_EQ(b.DataConfig.ThousandsSeparator, QLatin1Char('.'));
    EXPECT_EQ(b.DataConfig.CurrencySymbol, QStringLiteral("€"));
    EXPECT_EQ(b.DataConfig.DateDelimiter, QLatin1Char('-'));
    EXPECT_EQ(b.DataConfig.ZipFormat, izcfZipPlus4);
    EXPECT_EQ(b.FedW4Method, smf4oPerRecord);
    EXPECT_TRUE(b.AllowDollarAndPercentContrib);
    // An assertion rather than an expectation, because the loop below indexes four entries in both
    // objects.
    ASSERT_EQ(b.FieldConfigs.Count(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(b.FieldConfigs[i]->FieldName, a.FieldConfigs[i]->FieldName);
        EXPECT_EQ(b.FieldConfigs[i]->PELXField, a.FieldConfigs[i]->PELXField);
    }
    EXPECT_EQ(b.DefaultValues, a.DefaultValues);
    EXPECT_EQ(b.DataConversion.IncomeConvertMethod, icmCustom);
    EXPECT_EQ(b.DataConversion.ImportCustomNumChecks, 24);
    EXPECT_TRUE(b.DataConversion.ConvertContribPercent);
    EXPECT_TRUE(b.DataConversion.ConvertSec125);
    // Four checks were set, and the inverse is 1 / 4 = 0.25, the factor by which an amount is
    // multiplied instead of being divided.
    EXPECT_DOUBLE_EQ(b.DataConversion.Sec125NumChecksInverse(), 0.25);
    EXPECT_TRUE(b.DataConversion.AllowCustomStates);
    EXPECT_TRUE(b.AutoIncConfig.Active);
    EXPECT_EQ(b.AutoIncConfig.Act, smaiaBoth);
    EXPECT_DOUBLE_EQ(b.AutoIncConfig.Percent, 1.5);
    EXPECT_DOUBLE_EQ(b.AutoIncConfig.MaxActContrib, 10);
    EXPECT_TRUE(b.AutoIncConfig.HasMaxInc);
    EXPECT_DOUBLE_EQ(b.AutoIncConfig.MaxInc, 7.25);
    EXPECT_TRUE(b.GroupConfig.CreateNewGroup);
    EXPECT_FALSE(b.GroupConfig.UseExistingGroup);
    EXPECT_EQ(b.GroupConfig.NewGroupName, QStringLiteral("Spring payroll"));
    EXPECT_EQ(b.ImportActionType, iatUpdateAdd);
    EXPECT_EQ(b.RecordExistsCondition, ireFirstLastEmployer);
    EXPECT_TRUE(b.RecordExistsCaseSensitive);
    EXPECT_EQ(b.MergeFieldOption, imfoSelectedFields);
    // Associations come first, in their order and without the empty one, then the names of the
    // default values: three fields plus three.
    EXPECT_EQ(b.ImportedFields, (QStringList{"LastName", "FirstName", "Income", "State", "FederalAllow", "DOE"}));
    EXPECT_EQ(b.MergeFields, (QStringList{"LastName", "FirstName", "State", "FederalAllow", "DOE"}));
    EXPECT_TRUE(b.SaveSettings);
    EXPECT_EQ(b.SaveName, QStringLiteral("Payroll"));
    EXPECT_TRUE(b.Overwrite);
    // Saving what was read must give the same text to the letter, which also covers values written
    // to the text but not checked one by one above.
    EXPECT_EQ(SettingsToText(b), text);
}

// Each case is a small INI text with a check of the settings it must give. Keys left out, empty
// values and numbers outside an enumeration fall back to defaults; none of them may make the
// reading fail.
TEST(ImportSettingsText, MissingAndOutOfRangeValuesReadAsTheirDefaults)
{
    struct Case
    {
        const char* Text;
        std::function<void(const TSMImportSettings&)> Check;
    };
    const Case cases[] = {
        {"[DataConversion]\r\nNumChecks=1\r\n",
         [](const TSMImportSettings& s) {
             // NumChecks alone fills ImportCustomNumChecks but does not switch the conversion on.
             // The 1 is kept here, whereas a 1 under IncomeCustomChecks in a later case reads as
             // 2.
             EXPECT_EQ(s.DataConversion.IncomeConvertMethod, icmNone);
             EXPECT_EQ(s.DataConversion.ImportCustomNumChecks, 1);
         }},
        {"[DataConversion]\r\nNumChecks=26\r\nIncomeConversionMethod=1\r\n",
         [](const TSMImportSettings& s) {
             EXPECT_EQ(s.DataConversion.IncomeConvertMethod, icmCustom);
             EXPECT_EQ(s.DataConversion.ImportCustomNumChecks, 26);
         }},
        {"[AutoIncContrib]\r\nAllowAutoInc=1\r\n",
         [](const TSMImportSettings& s) {
             // The section exists but holds just the switch, so percent, contribution limit and
             // maximum increase take their defaults of 1, 6 and 6.
             EXPECT_DOUBLE_EQ(s.AutoIncConfig.Percent, 1);
             EXPECT_DOUBLE_EQ(s.AutoIncConfig.MaxActContrib, 6);
             EXPECT_DOUBLE_EQ(s.AutoIncConfig.MaxInc, 6);
         }},
        {"[Data Formats]\r\nFirst Row=-4\r\nDecimal Symbol=\r\n[Data Format]\r\nFormat=excel spreadsheet\r\n",
         [](const TSMImportSettings& s) {
             // A first row of -4 becomes 1, and an empty decimal symbol becomes the dot. The
             // format is recognised although it is written in lower case, and it stands in a
             // section of its own, [Data Format] without the s.
             EXPECT_EQ(s.DataConfig.FirstDataRow, 1);
             EXPECT_EQ(s.DataConfig.DecimalSeparator, QLatin1Char('.'));
             EXPECT_EQ(s.FileType, teXLS);
         }},
        {"[Import Action]\r\nType=9\r\nRecord Exists Condition=-1\r\n[MergeAction]\r\nType=7\r\n"
         "[DataConversion]\r\nIncomeConversionMethod=5\r\nIncomeCustomChecks=1\r\n[Data Format]\r\nFormat=Lotus\r\n",
         [](const TSMImportSettings& s) {
             // Numbers such as 9, -1, 7 and 5 name no member of their enumerations. They must not
             // be cast as they are, since later code would then meet a value it has no branch for.
             EXPECT_EQ(s.ImportActionType, iatAlwaysAdd);
             EXPECT_EQ(s.RecordExistsCondition, ireUnassigned);
             EXPECT_EQ(s.MergeFieldOption, imfoAllFields);
             EXPECT_EQ(s.DataConversion.IncomeConvertMethod, icmNone);
             EXPECT_EQ(s.DataConversion.ImportCustomNumChecks, 2);
             EXPECT_EQ(s.FileType, teNone);
         }},
        {"[Column Settings]\r\nCount=3\r\nItem0=5\r\nItem2=12\r\n[UnmergedFields]\r\nCount=3\r\nItem0=Zip\r\nItem1=\r\n",
         [](const TSMImportSettings& s) {
             // Count says 3, but Item1 is missing. The gap is skipped instead of becoming a break
             // at 0, so 5 and 12 remain. The unmerged fields drop an empty item and a missing one
             // in the same way.
             EXPECT_EQ(s.TextFileSettings.ColumnBreaks, (QVector<int>{5, 12}));
             EXPECT_EQ(s.UnmergedFields, QStringList{"Zip"});
         }},
        {"not an ini text at all\r\n\0garbage",
         [](const TSMImportSettings& s) {
             // A line without a section or an equals sign sets nothing, and the object stays as a
             // new one would be.
             EXPECT_EQ(s.FileType, teNone);
             EXPECT_EQ(s.FieldConfigs.Count(), 0);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Text);
        // A new object for each case, so that a value read by one case cannot stand in for a
        // default expected by the next.
        TSMImportSettings s;
        SettingsFromText(QString::fromUtf8(c.Text), s);
        c.Check(s);
    }
}

// Two round trips in a row: a switch or limit that came out of the first one altered would be
// saved in that form and show at the end of the second.
TEST(ImportSettingsText, LimitAndMaximumIncreaseSurviveTwoRuns)
{
    TSMImportSettings a;
    a.AutoIncConfig.HasMaxInc = true;
    a.AutoIncConfig.MaxInc = 3.5;
    TSMImportSettings b;
    SettingsFromText(SettingsToText(a), b);
    TSMImportSettings c;
    SettingsFromText(SettingsToText(b), c);
    EXPECT_TRUE(c.AutoIncConfig.HasMaxInc);
    EXPECT_DOUBLE_EQ(c.AutoIncConfig.MaxInc, 3.5);
}

// Field 2 and Field 3 are associated with the same field in different case, which lets the test
// tell the first match from the last.
TEST(ImportSettingsFieldConfigs, LookupsIgnoreCaseAndMoveFindsTheLastMatch)
{
    TSMIFieldConfigs c;
    c.Add(QStringLiteral("Field 1"), QStringLiteral("Income"));
    c.Add(QStringLiteral("Field 2"), QStringLiteral("Pay Per Year"));
    c.Add(QStringLiteral("Field 3"), QStringLiteral("pay per year"));
    EXPECT_TRUE(c.HasPELXField1(QStringLiteral("INCOME")));
    EXPECT_FALSE(c.HasPELXField1(QStringLiteral("SSN")));
    EXPECT_EQ(c.IndexOf(QStringLiteral("field 2")), 1);
    EXPECT_EQ(c.IndexOf(QStringLiteral("Field 9")), -1);
    // Both spellings match and the last one wins, so Field 3 moves to the front and the order
    // becomes Field 3, Field 1, Field 2.
    c.MoveFieldName(QStringLiteral("Pay Per Year"), 0);
    EXPECT_EQ(c[0]->FieldName, QStringLiteral("Field 3"));
    EXPECT_EQ(c[1]->FieldName, QStringLiteral("Field 1"));
    // No association has SSN, so the call changes nothing and does not fail.
    c.MoveFieldName(QStringLiteral("SSN"), 0);
    EXPECT_EQ(c[0]->FieldName, QStringLiteral("Field 3"));
    // This overload looks for the object itself, not for a name.
    EXPECT_EQ(c.IndexOf(c[2]), 2);
}

// Takes the three conditions in turn: active without the field is not enough, the field makes it
// allowed, and a percent of zero takes that away again.
TEST(ImportSettingsAutoInc, AllowedNeedsActiveTheFieldAndAPercent)
{
    TSMImportSettings s;
    s.AutoIncConfig.Active = true;
    EXPECT_FALSE(s.AutoIncConfig.Allowed());
    // A default value is enough to count as having the field; no source column needs to be
    // associated. The configuration therefore looks at the settings object it belongs to.
    s.DefaultValues << QStringLiteral("AutoInc=T");
    EXPECT_TRUE(s.AutoIncConfig.Allowed());
    s.AutoIncConfig.Percent = 0;
    EXPECT_FALSE(s.AutoIncConfig.Allowed());
    // Zero checks must give a factor of 1, which leaves amounts unchanged, and not a division by
    // zero.
    s.DataConversion.SetSec125NumChecks(0);
    EXPECT_DOUBLE_EQ(s.DataConversion.Sec125NumChecksInverse(), 1);
}

// Adds nothing to the base fixture, which supplies the database and the query helpers; it gives
// the tests of the stored settings a group name of their own.
class ImportSettingsStoreTest : public DialogsTest
{
};

TEST_F(ImportSettingsStoreTest, NamesDifferingOnlyInCaseAreOneSetting)
{
    TdmImportSettings dm(*FDB);
    EXPECT_EQ(SaveSettingsToDB(dm, QStringLiteral("Payroll"), QStringLiteral("[A]\r\nx=1\r\n"), false), ssrInserted);
    const int id = dm.ImportSettingsID(QStringLiteral("PAYROLL"));
    ASSERT_GT(id, 0);
    // The last argument says whether an existing setting may be replaced. Without it the save is
    // refused, and the text read next must still be the first one.
    EXPECT_EQ(SaveSettingsToDB(dm, QStringLiteral("payroll"), QStringLiteral("[A]\r\nx=2\r\n"), false), ssrRefused);
    QString text;
    ASSERT_TRUE(dm.LoadImportSetting(id, text));
    EXPECT_EQ(text, QStringLiteral("[A]\r\nx=1\r\n"));
    // Overwriting goes to the row found under the other spelling: the same ID returns the new text
    // and the table still has one row.
    EXPECT_EQ(SaveSettingsToDB(dm, QStringLiteral("payroll"), QStringLiteral("[A]\r\nx=2\r\n"), true), ssrUpdated);
    ASSERT_TRUE(dm.LoadImportSetting(id, text));
    EXPECT_EQ(text, QStringLiteral("[A]\r\nx=2\r\n"));
    EXPECT_EQ(Rows("select count(*) from ImportSettingsInfo"), QStringList{"1"});
    EXPECT_TRUE(ImportSettingsExistMessage().contains("\"Overwrite Existing Import Settings if it Exist\""));
}

TEST_F(ImportSettingsStoreTest, ListLoadAndDeleteKeepNamesAndTextsAsWritten)
{
    TdmImportSettings dm(*FDB);
    // Text from the file that looks like SQL is stored as it stands.
    const QString hostile = QStringLiteral("[Default Values]\r\nLastName=O'Brien'); drop table ClientInfo; --\r\n");
    // Saved in the reverse of the expected order, so the list has to sort by name to put A monthly
    // first.
    const int b = dm.SaveImportSettings(QStringLiteral("b weekly"), hostile);
    const int a = dm.SaveImportSettings(QStringLiteral("A monthly"), QStringLiteral("x"));
    TImportSettingsList list;
    dm.GetImportSettingsList(list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0].Name, QStringLiteral("A monthly"));
    EXPECT_EQ(list[1].Name, QStringLiteral("b weekly"));
    EXPECT_GT(list[0].UpdatedDateTime, 0);
    EXPECT_EQ(list.IndexByID(b), 1);
    EXPECT_EQ(list.IndexByID(9999), -1);
    QString text = QStringLiteral("untouched");
    // An unknown ID is reported by the return value, and the caller's text keeps what it held.
    EXPECT_FALSE(dm.LoadImportSetting(9999, text));
    EXPECT_EQ(text, QStringLiteral("untouched"));
    ASSERT_TRUE(dm.LoadImportSetting(b, text));
    EXPECT_EQ(text, hostile);
    dm.DeleteImportSettings(a);
    // The same list object is filled a second time. A count of 1 shows that its old entries are
    // cleared first.
    dm.GetImportSettingsList(list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0].ID, b);
    EXPECT_EQ(dm.ImportSettingsID(QStringLiteral("A monthly")), -1);
}

TEST_F(ImportSettingsStoreTest, TheGroupListNamesEveryGroupWithItsID)
{
    Exec("insert into GroupInfo (Group_Id, Group_Name) values (7, 'Teachers')");
    Exec("insert into GroupInfo (Group_Id, Group_Name) values (9, 'Bus drivers')");
    TdmImportSettings dm(*FDB);
    auto groups = dm.GetGroupList();
    // Sorted by ID here, so the test does not depend on the order in which the groups are
    // returned. Each pair holds the name first and the ID second.
    std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0], (QPair<QString, int>{"Teachers", 7}));
    EXPECT_EQ(groups[1], (QPair<QString, int>{"Bus drivers", 9}));
}
