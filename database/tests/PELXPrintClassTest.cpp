// The report model: a report's description and its caption, the printers
// remembered in the registry, report fonts, preview icons and prompt lists.
#include "database/PELXPrintClass.h"

#include "core/types/IniFiles.h"
#include "platform/registry/Registry.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TCalculatorReport ReportWithValues(const QString& aCaption)
{
    TCalculatorReport r;
    r.SetValues("1335", "Prop=1\r\nOther=2", aCaption, "Years=5", 45000.0, true, true, "Style", trsDBReport, true, true,
                true, "1206", true, poLandscape, true);
    return r;
}

}   // namespace

TEST(CalculatorReport, NewReportIsEmptyButListedInTheContents)
{
    const TCalculatorReport r;
    EXPECT_TRUE(r.IncludeInTOC());
    EXPECT_TRUE(r.ReportID().isEmpty());
    EXPECT_TRUE(r.Caption().isEmpty());
    EXPECT_EQ(r.ReportSource(), trsReportCalculator);
    EXPECT_EQ(r.Orientation(), poPortrait);
    EXPECT_EQ(r.RevisedDate(), 0.0);
    for (bool flag : {r.PrintStandalone(), r.Visible(), r.CustomPrinterCfg(), r.ClearParentMargins(),
                      r.IsParentReport(), r.FixedOrientation(), r.AllowTOC(), r.Required()})
        EXPECT_FALSE(flag);
}

TEST(CalculatorReport, SetValuesRemovesTheFirstBracedPartOfTheCaption)
{
    struct
    {
        const char* Caption;
        const char* Expected;
    } cases[] = {
        {"Income {for the catalogue} Summary", "Income  Summary"},   // blanks on both sides kept
        {"{Hidden} Summary", "Summary"},
        {"Summary {Hidden}", "Summary"},
        {"A {b} C {d} E", "A  C {d} E"},   // only the first braced part
        {"No closing { brace", "No closing { brace"},
        {"Close } before {", "Close } before {"},   // no "}" after the "{"
        {"} then {x}", "} then"},
        {"\t{x}Caption\r\n", "Caption"},   // control characters trimmed
        {"{a{b}c}", "c}"},
        {"  Plain caption  ", "  Plain caption  "},   // nothing removed, nothing trimmed
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportWithValues(c.Caption).Caption(), c.Expected) << c.Caption;

    // An empty caption keeps the one before.
    TCalculatorReport r = ReportWithValues("First");
    r.SetValues("2", "", "", "", 0, false, false, "", trsFileReport, false, false, false, "", false, poPortrait, false);
    EXPECT_EQ(r.Caption(), "First");
    EXPECT_EQ(r.ReportID(), "2");
}

TEST(CalculatorReport, SetValuesKeepsCustomFieldsAndAssignCopiesEverything)
{
    TCalculatorReport r;
    r.SetSectionName("Section1");
    r.SetINIFileName("/x/KTWReports.INI");
    r.SetReportFileName("/x/Report.json");
    r.SetCustomReportSettings("A=1");
    r.SetCustomPrinterCfg(true);
    r.SetIncludeInTOC(false);
    r.SetValues("1335", "Prop=1", "Caption", "Years=5", 45000.5, true, true, "Style", trsDBReport, true, true, true,
                "1206", true, poLandscape, true);
    EXPECT_EQ(r.ReportID(), "1335");
    EXPECT_EQ(r.Properties(), "Prop=1");
    EXPECT_EQ(r.Params(), "Years=5");
    EXPECT_EQ(r.RevisedDate(), 45000.5);
    EXPECT_TRUE(r.Required());
    EXPECT_TRUE(r.PrintStandalone());
    EXPECT_EQ(r.RadioGroup(), "Style");
    EXPECT_EQ(r.ReportSource(), trsDBReport);
    EXPECT_TRUE(r.Visible());
    EXPECT_TRUE(r.ClearParentMargins());
    EXPECT_TRUE(r.IsParentReport());
    EXPECT_EQ(r.ParentReportID(), "1206");
    EXPECT_TRUE(r.FixedOrientation());
    EXPECT_EQ(r.Orientation(), poLandscape);
    EXPECT_TRUE(r.AllowTOC());
    // Left as they were.
    EXPECT_EQ(r.SectionName(), "Section1");
    EXPECT_EQ(r.INIFileName(), "/x/KTWReports.INI");
    EXPECT_EQ(r.ReportFileName(), "/x/Report.json");
    EXPECT_EQ(r.CustomReportSettings(), "A=1");
    EXPECT_TRUE(r.CustomPrinterCfg());
    EXPECT_FALSE(r.IncludeInTOC());

    TCalculatorReport copy;
    copy.Assign(r);
    EXPECT_EQ(copy.SectionName(), "Section1");
    EXPECT_EQ(copy.INIFileName(), "/x/KTWReports.INI");
    EXPECT_EQ(copy.ReportFileName(), "/x/Report.json");
    EXPECT_EQ(copy.CustomReportSettings(), "A=1");
    EXPECT_TRUE(copy.CustomPrinterCfg());
    EXPECT_FALSE(copy.IncludeInTOC());
    EXPECT_EQ(copy.Caption(), "Caption");
    EXPECT_EQ(copy.ParentReportID(), "1206");
    EXPECT_EQ(copy.RevisedDate(), 45000.5);
    EXPECT_EQ(copy.Orientation(), poLandscape);
    EXPECT_TRUE(copy.AllowTOC());
    copy.Assign(copy);
    EXPECT_EQ(copy.ReportID(), "1335");
}

// ---------------------------------------------------------------------------

namespace {

// A registry of its own for each test; the one before is restored.
class ReportPrinterSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        FSaved = RegistryFolder(HKEY_CURRENT_USER);
        SetRegistryFolderOverride(HKEY_CURRENT_USER, FDir.filePath("registry"));
    }
    void TearDown() override { SetRegistryFolderOverride(HKEY_CURRENT_USER, FSaved); }

    static void Store(const QList<QPair<QString, QString>>& aValues)
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(PrinterRegistryKey, true));
        for (const auto& v : aValues)
            reg.WriteString(v.first, v.second);
    }
    static QStringList StoredNames()
    {
        TRegistry reg(KEY_READ);
        QStringList names;
        if (reg.OpenKeyReadOnly(PrinterRegistryKey))
            reg.GetValueNames(names);
        return names;
    }
    static QString Stored(const QString& aName)
    {
        TRegistry reg(KEY_READ);
        return reg.OpenKeyReadOnly(PrinterRegistryKey) ? reg.ReadStringDef(aName, "<none>") : "<no key>";
    }

private:
    QTemporaryDir FDir;
    QString FSaved;
};

}   // namespace

TEST_F(ReportPrinterSettings, OneEntryPerReportIgnoringCase)
{
    TReportPrinterSettingsList list;
    TReportPrinterSettings* a = list.Add("Abc", true, "one");
    EXPECT_EQ(list.Add("ABC", false, "two"), a);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_FALSE(a->Active());
    EXPECT_EQ(a->PrinterSettings1(), "two");
    EXPECT_EQ(a->ReportID(), "Abc");
    list.Add("1335", true, "three");
    EXPECT_EQ(list.IndexByID("abc"), 0);
    EXPECT_EQ(list.IndexByID("1335"), 1);
    EXPECT_EQ(list.IndexByID("13"), -1);
    EXPECT_EQ(list.ByID("missing"), nullptr);
    EXPECT_THROW(list.Items(2), EListError);
}

TEST_F(ReportPrinterSettings, StoredValuesLoadAsEntries)
{
    struct
    {
        const char* Name;
        const char* Stored;
        bool Active;
        const char* Settings;
    } cases[] = {
        {"100", "0,HP+Laser%2C+tray+2", false, "HP Laser, tray 2"},   // inactive, decoded rest
        {"101", "1,HP+Laser", true, "HP Laser"},
        {"102", "7,HP", true, "HP"},
        {"103", "HP+Laser", true, "HP+Laser"},        // no digit and comma: active, unchanged
        {"104", "x,HP+Laser", false, "x,HP+Laser"},   // a letter and a comma: inactive, unchanged
        {"105", "12,HP", true, "12,HP"},              // the comma is not second
    };
    QList<QPair<QString, QString>> values;
    for (const auto& c : cases)
        values << qMakePair(QString(c.Name), QString(c.Stored));
    values << qMakePair(QString("Cover"), QString("1,Old")) << qMakePair(QString("106"), QString())
           << qMakePair(QString("Default"), QString("My+Printer%2C+2nd,raw+settings%2C"));
    Store(values);

    TReportPrinterSettingsList list;
    list.Add("stale", true, "x");
    list.LoadSettings(true, true);
    EXPECT_EQ(list.DefaultPrinterName(), "My Printer, 2nd");
    EXPECT_EQ(list.DefaultPrinterSettings(), "raw+settings%2C");   // kept as stored
    ASSERT_EQ(list.Count(), static_cast<int>(std::size(cases)));   // no Cover, no empty value, no stale entry
    for (const auto& c : cases)
    {
        const TReportPrinterSettings* e = list.ByID(c.Name);
        ASSERT_NE(e, nullptr) << c.Name;
        EXPECT_EQ(e->Active(), c.Active) << c.Name;
        EXPECT_EQ(e->PrinterSettings1(), c.Settings) << c.Name;
    }

    // Each flag reads only its part.
    list.LoadSettings(true, false);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.DefaultPrinterName(), "My Printer, 2nd");
    list.LoadSettings(false, true);
    EXPECT_EQ(list.Count(), static_cast<int>(std::size(cases)));
    EXPECT_TRUE(list.DefaultPrinterName().isEmpty());
    list.LoadSettings(false, false);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(ReportPrinterSettings, DefaultWithoutCommaAndMissingKey)
{
    TReportPrinterSettingsList list;
    list.SetDefaultPrinterName("kept?");
    list.LoadSettings(true, true);   // no key at all
    EXPECT_TRUE(list.DefaultPrinterName().isEmpty());
    EXPECT_TRUE(StoredNames().isEmpty());

    Store({{"default", "NoComma"}});
    list.LoadSettings(true, true);
    EXPECT_TRUE(list.DefaultPrinterName().isEmpty());
    EXPECT_TRUE(list.DefaultPrinterSettings().isEmpty());
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(ReportPrinterSettings, SaveWritesWhatTheFlagsAskAndForgetsTheRest)
{
    TReportPrinterSettingsList list;
    list.SetDefaultPrinterName("Office Printer, 2nd");
    list.SetDefaultPrinterSettings("dev=a,b");
    list.Add("1335", true, "HP Laser, tray 2");
    list.Add("Cover Letter", false, "Draft 100%");
    list.SaveSettings(true, true);
    EXPECT_EQ(Stored("Default"), "Office+Printer%2C+2nd,dev=a,b");
    EXPECT_EQ(Stored("1335"), "1,HP+Laser%2C+tray+2");
    EXPECT_EQ(Stored("Cover Letter"), "0,Draft+100%25");

    TReportPrinterSettingsList back;
    back.LoadSettings(true, true);
    EXPECT_EQ(back.DefaultPrinterName(), "Office Printer, 2nd");
    EXPECT_EQ(back.DefaultPrinterSettings(), "dev=a,b");
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.ByID("1335")->PrinterSettings1(), "HP Laser, tray 2");
    EXPECT_TRUE(back.ByID("1335")->Active());
    EXPECT_EQ(back.ByID("cover letter")->PrinterSettings1(), "Draft 100%");
    EXPECT_FALSE(back.ByID("cover letter")->Active());

    // Only the list: the stored default is removed.
    list.SaveSettings(false, true);
    EXPECT_EQ(Stored("Default"), "<none>");
    EXPECT_EQ(StoredNames().size(), 2);

    // An empty default name writes no default.
    list.SetDefaultPrinterName("");
    list.SaveSettings(true, false);
    EXPECT_TRUE(StoredNames().isEmpty());

    // Both off: an existing key is left empty.
    Store({{"1", "1,x"}});
    list.SaveSettings(false, false);
    EXPECT_TRUE(StoredNames().isEmpty());
    EXPECT_EQ(Stored("1"), "<none>");
}

TEST_F(ReportPrinterSettings, BothOptionsOffCreateNoKey)
{
    TReportPrinterSettingsList list;
    list.SetDefaultPrinterName("P");
    list.SaveSettings(false, false);
    EXPECT_EQ(Stored("Default"), "<no key>");
}

TEST_F(ReportPrinterSettings, AReportIdTheRegistryCannotNameIsSkipped)
{
    TReportPrinterSettingsList list;
    list.Add(" padded ", true, "a");   // leading and trailing blanks: no value name
    list.Add("1335", true, "b");
    list.SaveSettings(false, true);
    EXPECT_EQ(StoredNames(), QStringList{"1335"});
}

// ---------------------------------------------------------------------------

TEST(PELXReportFont, DefaultsAreReadAndNeverWritten)
{
    const TPELXReportFontInfo info{"Title", "DejaVu Sans", 12, 0x123456, true};
    TPELXReportFont font("ReportFonts", info);
    EXPECT_TRUE(font.Name().isEmpty());   // nothing until loaded
    EXPECT_EQ(font.Size(), 0);

    TMemIniFile ini;
    font.LoadFromINIFile(ini);
    EXPECT_EQ(font.Name(), "DejaVu Sans");
    EXPECT_EQ(font.Size(), 12);
    EXPECT_EQ(font.Color(), 0x123456);
    EXPECT_TRUE(font.Bold());
    font.SaveToINIFile(ini);
    EXPECT_FALSE(ini.SectionExists("ReportFonts"));

    font.SetName("dejavu sans");   // compared exactly: differs
    font.SetSize(14);
    font.SaveToINIFile(ini);
    EXPECT_EQ(ini.ReadString("ReportFonts", "Title_Name", ""), "dejavu sans");
    EXPECT_EQ(ini.ReadString("ReportFonts", "Title_Size", ""), "14");
    EXPECT_FALSE(ini.ValueExists("ReportFonts", "Title_Color"));
    EXPECT_FALSE(ini.ValueExists("ReportFonts", "Title_Bold"));

    TPELXReportFont other("ReportFonts", info);
    ini.WriteInteger("ReportFonts", "Title_Color", 255);
    ini.WriteBool("ReportFonts", "Title_Bold", false);
    other.LoadFromINIFile(ini);
    EXPECT_EQ(other.Name(), "dejavu sans");
    EXPECT_EQ(other.Size(), 14);
    EXPECT_EQ(other.Color(), 255);
    EXPECT_FALSE(other.Bold());

    // Back to the defaults: the stored keys go, so a reload gives the defaults.
    other.SetName("DejaVu Sans");
    other.SetSize(12);
    other.SetColor(0x123456);
    other.SetBold(true);
    other.SaveToINIFile(ini);
    QStringList keys;
    ini.ReadSection("ReportFonts", keys);
    EXPECT_TRUE(keys.isEmpty()) << keys.join(',').toStdString();
}

// ---------------------------------------------------------------------------

TEST(PELXReportIcons, SortedByIdAndUpdatedInPlace)
{
    TPELXReportIcons icons;
    QByteArray a("PNG-a"), b("PNG-b");
    QBuffer sa(&a), sb(&b);
    sa.open(QIODevice::ReadOnly);
    sb.open(QIODevice::ReadOnly);
    sa.seek(3);   // the stream is rewound
    icons.Add("200", &sa, poPortrait);
    icons.Add("1335", &sb, poLandscape);
    icons.Add("abc", nullptr, poPortrait);
    icons.Add("Abc", nullptr, poPortrait);
    QStringList ids;
    for (const TPELXReportIcon* i : icons)
        ids << i->ReportID();
    EXPECT_EQ(ids, QStringList({"1335", "200", "Abc", "abc"}));   // ordinal, case-sensitive

    TPELXReportIcon* icon = icons.GetByID("200");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->IconStream(), "PNG-a");
    EXPECT_TRUE(icon->HasIcon());
    EXPECT_EQ(icon->IconSource(), trisDB);
    EXPECT_EQ(icons.GetByID("1335")->Orientation(), poLandscape);
    EXPECT_FALSE(icons.GetByID("abc")->HasIcon());
    EXPECT_EQ(icons.GetByID("ABC"), nullptr);
    EXPECT_FALSE(icons.GetHasReportID("ABC"));
    EXPECT_TRUE(icons.GetHasReportID("Abc"));
    EXPECT_EQ(icons.IndexByID("abc"), 3);
    EXPECT_EQ(icons.IndexByID("0"), -1);

    // The same id again: the picture is replaced; no stream empties it.
    sb.seek(sb.size());
    EXPECT_EQ(icons.Add("200", &sb, poPortrait), icon);
    EXPECT_EQ(icon->IconStream(), "PNG-b");
    EXPECT_EQ(icons.Count(), 4);
    icons.Add("200", nullptr, poPortrait);
    EXPECT_FALSE(icon->HasIcon());

    TPELXReportIcon* file = icons.Add2("Custom", "/r/Custom.json", "/r/Custom.png", &sa, poLandscape);
    EXPECT_EQ(file->IconSource(), trisFile);
    EXPECT_EQ(file->ReportFileName(), "/r/Custom.json");
    EXPECT_EQ(file->IconFileName(), "/r/Custom.png");
    EXPECT_EQ(file->IconStream(), "PNG-a");
    EXPECT_EQ(icons.Add2("Custom", "/r/New.json", "/r/New.png", nullptr, poLandscape), file);
    EXPECT_EQ(file->ReportFileName(), "/r/New.json");
    EXPECT_FALSE(file->HasIcon());
    file->ClearIcon();

    const int index = icons.Add(new TPELXReportIcon("0"));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(icons.IndexByID("Custom"), 4);   // "0", "1335", "200", "Abc", "Custom", "abc"
}

// ---------------------------------------------------------------------------

TEST(PELXReportPromptList, LinesOfEveryKind)
{
    TPELXReportPromptList list;
    TPELXReportPrompt* header = list.Add(7, "Income");
    TPELXReportPrompt* data = list.Add(true, "Salary", "$1,000");
    TPELXReportPrompt* plain = list.Add(3, false, "Age", "65");
    TPELXReportPrompt* note = list.AddNotation(true, "* estimated");
    TPELXReportPrompt* bare = list.Add("Assets");
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(list.Add(new TPELXReportPrompt(false, "", "P", "V", false)), 5);

    EXPECT_TRUE(header->IsHeader());
    EXPECT_EQ(header->Header(), "Income");
    EXPECT_EQ(header->ID(), 7);
    EXPECT_FALSE(header->BelongsToSection());
    EXPECT_FALSE(header->IsSubPrompt());
    EXPECT_TRUE(header->Value().isEmpty());
    EXPECT_EQ(bare->ID(), 0);

    EXPECT_EQ(data->IndentedPrompt(), "Salary");
    EXPECT_TRUE(data->Prompt().isEmpty());
    EXPECT_TRUE(data->IsData());
    EXPECT_FALSE(data->IsSubPrompt());
    EXPECT_EQ(data->Value(), "$1,000");

    EXPECT_EQ(plain->Prompt(), "Age");
    EXPECT_TRUE(plain->IndentedPrompt().isEmpty());
    EXPECT_TRUE(plain->IsSubPrompt());
    EXPECT_FALSE(plain->IsData());
    EXPECT_EQ(plain->ID(), 3);

    EXPECT_TRUE(note->IsNotation());
    EXPECT_EQ(note->Header(), "* estimated");
    EXPECT_FALSE(note->IsHeader());
    EXPECT_TRUE(note->IsData());
    EXPECT_TRUE(note->Prompt().isEmpty() && note->IndentedPrompt().isEmpty() && note->Value().isEmpty());

    EXPECT_TRUE(plain->ShowBottomLine());
    EXPECT_FALSE(plain->Italic());
}

TEST(PELXReportPromptList, TwoColumnSplitNeverSplitsASection)
{
    struct
    {
        int Count;
        QList<int> SectionLines;   // lines that belong to a section
        int Expected;
    } cases[] = {
        {0, {}, 0},
        {5, {}, 5},
        {5, {2, 3, 4}, 5},
        {6, {}, 3},
        {7, {}, 4},
        {10, {}, 5},
        {10, {5, 6, 7}, 8},
        {10, {5, 6, 7, 8}, 10},      // one line left is too few
        {10, {5, 6, 7, 8, 9}, 10},   // nothing would be left for the right column
        {10, {4, 6}, 5},             // only the line at the middle counts
        {11, {6, 7, 8}, 9},
        {11, {6, 7, 8, 9}, 11},   // one line left is too few
    };
    for (const auto& c : cases)
    {
        TPELXReportPromptList list;
        for (int i = 0; i < c.Count; ++i)
            list.Add(c.SectionLines.contains(i), QString::number(i), "v");
        EXPECT_EQ(list.TwoClmRowCount(), c.Expected) << c.Count << " lines";
    }
}

TEST(PELXPrintClass, PDFFileFilter)
{
    EXPECT_EQ(GetPDFFileFilter(), "PDF File (*.pdf)|*.pdf|");
}
