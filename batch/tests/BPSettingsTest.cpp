/*
 * Checks how the batch layout and batch printing settings are read from and written to an
 * in-memory INI store. Most tests take one of two paths: INI lines go through a load into a
 * settings object whose values are then compared, or a changed object is saved and a second, fresh
 * object is loaded from the same store. They pin down defaults, the fallback for out-of-range
 * codes, the text form of lists and disclaimers, and what is kept when an entry cannot be read.
 * The last test instead goes through the shared configuration container, which must have its
 * classes registered before it is asked for them.
 */
#include "batch/BPLayoutConfig.h"
#include "batch/SetupBP.h"
#include "core/ConfigRegistration.h"
#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "core/types/IniFiles.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a settings object from literal INI lines; an empty list stands for a store with no
// sections or keys. The store lives only for this call, so use the result for reading values, not
// for another load or save through that store.
template <class T>
std::unique_ptr<T> Loaded(const QStringList& aLines)
{
    TMemIniFile ini;
    ini.SetStrings(aLines);
    auto settings = std::make_unique<T>(&ini);
    settings->LoadSettings(ini);
    return settings;
}

// Reads into a new object, so a matching value can only have come through the store and not from
// members left over in aSettings. Keys already in aINIFile stay there unless the save changes
// them, which the branding test depends on. The store belongs to the caller and can be inspected
// or loaded from again afterwards.
template <class T>
std::unique_ptr<T> SavedAndReloaded(T& aSettings, TMemIniFile& aINIFile)
{
    aSettings.SaveSettings(aINIFile);
    auto read = std::make_unique<T>(&aINIFile);
    read->LoadSettings(aINIFile);
    return read;
}

// Encodes a small image in memory, so no file on disk is needed. The result of the save is not
// checked here: if no JPEG could be written the bytes come back empty, and the caller has to test
// for that.
QByteArray SomeJpeg()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

}   // namespace

TEST(BPSettings, WithNoStoredSettingsEveryValueIsItsDefault)
{
    const auto layout = Loaded<TBPLayoutConfig>({});
    EXPECT_EQ(layout->ClientListType(), biltAll);
    EXPECT_EQ(layout->MaxClientsPerFile(), 100);
    EXPECT_EQ(layout->ClientsPerFileMethod(), bprocManyPerFile);
    EXPECT_FALSE(layout->IncludeSpouse());
    EXPECT_TRUE(layout->RemoveNoIncomeChecks());
    EXPECT_FALSE(layout->ExcludeClientWithSpouse());
    EXPECT_FALSE(layout->ExcludeClientWithAccount());
    EXPECT_FALSE(layout->ExcludeClientWithGapReport());
    EXPECT_EQ(layout->ExcludeClientWithGapReportMonths(), 6);
    EXPECT_EQ(layout->SortOrder(), bpsoNone);
    EXPECT_EQ(layout->BatchPayReportLayoutID(), 0);
    // Without stored groups both lists are empty, rather than holding one group with no members.
    EXPECT_EQ(layout->GroupIDs().Count(), 0);
    EXPECT_EQ(layout->GroupLists().Count(), 0);
    EXPECT_FALSE(layout->AlwaysUseFileStream());
    EXPECT_EQ(layout->MemoryStreamReportMaxThreshold(), 100);

    const auto printing = Loaded<TBPPrintingConfig>({});
    EXPECT_EQ(printing->RootDirectory, bpptfbdMyDocs);
    EXPECT_EQ(printing->SubDir, u"Fenwold/Reports"_s);
    EXPECT_TRUE(printing->CreateDateDir);
    EXPECT_EQ(printing->FileNameConvention, rfncFirstLastID);
    EXPECT_EQ(printing->IncludeReportTypePrefix, bpirtinNone);
    EXPECT_EQ(printing->PrefixContribAnalysis, u"Contrib_"_s);
    EXPECT_EQ(printing->SuffixContribAnalysis, u"_Contrib"_s);
    EXPECT_EQ(printing->PayCustomDisclaimerHeader, u"Disclaimer"_s);
    // The setting is a list of lines while the default is a single string, so the default is split
    // and both sides are joined again before they are compared.
    EXPECT_EQ(JoinTextLines(printing->PayCustomDisclaimer), JoinTextLines(SplitTextLines(DefaultPaycheckDisclaimer())));
    // The gap disclaimer default is held as one list element, so here the list itself can be
    // compared.
    EXPECT_EQ(printing->GapCustomDisclaimer, QStringList{DefaultGapDisclaimer()});
    EXPECT_TRUE(printing->ShowAdvisorPhoneBelowName);
    EXPECT_EQ(printing->SecondLineData, bgfsldDate);
    EXPECT_TRUE(printing->BatchGapImage.isEmpty());
}

TEST(BPSettings, TheDefaultDisclaimersCarryTheTaxYearTag)
{
    const QString paycheck = DefaultPaycheckDisclaimer();
    EXPECT_TRUE(paycheck.startsWith(u"{\\rtf1\\ansi\\ansicpg1252"_s));
    EXPECT_TRUE(paycheck.contains(u"MS Sans Serif;"_s));
    EXPECT_TRUE(paycheck.contains(u"Arial;"_s));
    EXPECT_TRUE(paycheck.contains(u"Taxes calculated using the %TAXYEAR% withholding tables."_s));
    EXPECT_TRUE(paycheck.contains(u"\\f1\\fs19\\b "_s));   // the closing paragraphs in bold Arial 9.5
    // RTF groups are delimited by braces, so an edit to the text that drops one of a pair shows up
    // as unequal counts.
    EXPECT_EQ(paycheck.count(u'{'), paycheck.count(u'}'));
    // The two blanks after the full stop are part of the expected text.
    EXPECT_TRUE(DefaultGapDisclaimer().contains(u"current values.  Illustrated"_s));
    EXPECT_TRUE(DefaultGapDisclaimer().contains(u"%TAXYEAR%"_s));
}

// Integer options outside their type's range read as the first value.
TEST(BPSettings, OutOfRangeCodesReadAsTheFirstValue)
{
    struct Case
    {
        QString Key;
        QString Stored;
        // A plain int, so that enumerators of several types fit into one table.
        int Expected;
    };
    // Values on both sides of a limit are listed: a Root Dir of 2 is still accepted as
    // bpptfbdAppDir, while 3 falls back to bpptfbdMyDocs. The second-line option is tried below
    // its range with -1 and above it with 2.
    const std::vector<Case> cases = {
        {u"Root Dir"_s, u"3"_s, bpptfbdMyDocs},          {u"Root Dir"_s, u"2"_s, bpptfbdAppDir},
        {u"BG_SecondLineData"_s, u"-1"_s, bgfsldDate},   {u"BG_SecondLineData"_s, u"2"_s, bgfsldDate},
        {u"BG_SecondLineData"_s, u"1"_s, bgfsldAdvisor}, {u"FileNameConvention"_s, u"5"_s, rfncFirstLastID},
        {u"IncludePrefix"_s, u"3"_s, bpirtinNone},       {u"IncludePrefix"_s, u"2"_s, bpirtinSuffix},
    };
    for (const Case& c : cases)
    {
        const auto printing = Loaded<TBPPrintingConfig>({u"[Batch Paycheck Printing]"_s, c.Key + u'=' + c.Stored});
        // The key decides which member is compared. Any key not named here is taken to be
        // FileNameConvention, so a case with a new key needs its own branch.
        const int read = c.Key == u"Root Dir"_s            ? printing->RootDirectory
                         : c.Key == u"BG_SecondLineData"_s ? printing->SecondLineData
                         : c.Key == u"IncludePrefix"_s     ? printing->IncludeReportTypePrefix
                                                           : printing->FileNameConvention;
        EXPECT_EQ(read, c.Expected) << c.Key.toStdString() << "=" << c.Stored.toStdString();
    }
    // The same rule for the layout class, with codes above the range (4 and 3) and below it (-1),
    // spread over two sections.
    const auto layout = Loaded<TBPLayoutConfig>({u"[BatchPaycheck]"_s, u"ClientListType=4"_s,
                                                 u"ReportOutputConfig=-1"_s, u"[BatchProcessing]"_s, u"SortOrder=3"_s});
    EXPECT_EQ(layout->ClientListType(), biltAll);
    EXPECT_EQ(layout->ClientsPerFileMethod(), bprocManyPerFile);
    EXPECT_EQ(layout->SortOrder(), bpsoNone);
}

// Where the defaults test fixes a value, a different one is set here, such as 18 months against 6,
// so a key that is not saved or not read back makes a comparison fail.
TEST(BPSettings, EveryLayoutSettingSurvivesASaveAndAReload)
{
    TMemIniFile ini;
    TBPLayoutConfig layout(&ini);
    layout.LoadSettings(ini);
    layout.SetClientListType(biltClientGroup);
    layout.SetEmployerID(12);
    layout.SetGroupID(3);
    layout.SetClientID(44);
    TIntegerList groups;
    // Added in descending order, so the later comparison with "9, 2" also shows that the ids are
    // not sorted.
    groups.Add(9);
    groups.Add(2);
    layout.SetGroupIDs(groups);
    layout.GroupLists().AddGroup({4, 7});
    // An empty group has to come back as a group with no members, not disappear from the list.
    layout.GroupLists().AddGroup({});
    layout.SetIncludeSpouse(true);
    layout.SetRemoveNoIncomeChecks(false);
    layout.SetExcludeClientWithSpouse(true);
    layout.SetExcludeClientWithAccount(true);
    layout.SetExcludeClientWithGapReport(true);
    layout.SetExcludeClientWithGapReportMonths(18);
    layout.SetSortOrder(bpsoLastFirstName);
    layout.SetBatchPayReportLayoutID(31);
    layout.SetBatchGapReportLayoutID(32);
    layout.SetClientsPerFileMethod(bprocOnePerFile);
    layout.SetMaxClientsPerFile(250);
    layout.SetAlwaysUseFileStream(true);
    layout.SetMemoryStreamReportMaxThreshold(40);

    const auto read = SavedAndReloaded(layout, ini);
    // The raw entries are checked too, because a round trip alone would also pass if saving and
    // loading changed their key or format together. The fallback of -1 tells a missing number from
    // a stored one.
    EXPECT_EQ(ini.ReadString(u"BatchPaycheck"_s, u"GroupList0"_s, QString()), u"4,7"_s);
    EXPECT_EQ(ini.ReadInteger(u"BatchProcessing"_s, u"SortOrder"_s, -1), 1);
    EXPECT_EQ(ini.ReadInteger(u"BatchGap"_s, u"ReportLayoutID"_s, -1), 32);
    EXPECT_EQ(read->ClientListType(), biltClientGroup);
    EXPECT_EQ(read->EmployerID(), 12);
    EXPECT_EQ(read->GroupID(), 3);
    EXPECT_EQ(read->ClientID(), 44);
    EXPECT_EQ(read->GroupIDs().CommaText(), u"9, 2"_s);
    // Stops the test on a wrong count, before the groups are indexed.
    ASSERT_EQ(read->GroupLists().Count(), 2);
    EXPECT_EQ(read->GroupLists().Text(0), u"4,7"_s);
    EXPECT_EQ(read->GroupLists()[1]->Count(), 0);
    EXPECT_TRUE(read->IncludeSpouse());
    EXPECT_FALSE(read->RemoveNoIncomeChecks());
    EXPECT_TRUE(read->ExcludeClientWithSpouse());
    EXPECT_TRUE(read->ExcludeClientWithAccount());
    EXPECT_TRUE(read->ExcludeClientWithGapReport());
    EXPECT_EQ(read->ExcludeClientWithGapReportMonths(), 18);
    EXPECT_EQ(read->SortOrder(), bpsoLastFirstName);
    EXPECT_EQ(read->BatchPayReportLayoutID(), 31);
    EXPECT_EQ(read->BatchGapReportLayoutID(), 32);
    EXPECT_EQ(read->ClientsPerFileMethod(), bprocOnePerFile);
    EXPECT_EQ(read->MaxClientsPerFile(), 250);
    EXPECT_TRUE(read->AlwaysUseFileStream());
    EXPECT_EQ(read->MemoryStreamReportMaxThreshold(), 40);

    // Setting the group ids takes a copy.
    groups.Add(5);
    EXPECT_EQ(layout.GroupIDs().Count(), 2);
}

TEST(BPSettings, GroupTextsSplitAsCommaText)
{
    struct Case
    {
        QString Text;
        std::vector<int> IDs;
    };
    // Commas and blanks both separate ids, quotes around a part are dropped, and an empty text
    // gives no ids rather than a single zero.
    const std::vector<Case> cases = {
        {u"4,7"_s, {4, 7}}, {u"12, 15 18"_s, {12, 15, 18}}, {u"\"3\",9"_s, {3, 9}}, {QString(), {}}, {u"-2"_s, {-2}}};
    for (const Case& c : cases)
        EXPECT_EQ(TBPGroups::ParseGroup(c.Text), c.IDs) << c.Text.toStdString();

    // A part that is no integer is refused with the conversion's message.
    try
    {
        TBPGroups::ParseGroup(u"4,x7"_s);
        // Reached only if the parse did not throw.
        FAIL() << "x7 is no integer";
    }
    catch (const EConvertError& e)
    {
        EXPECT_TRUE(e.Message().contains(u"x7"_s)) << e.Message().toStdString();
    }
    // Loading leaves such an entry out and keeps the others and every key
    // after them.
    const auto layout = Loaded<TBPLayoutConfig>({u"[BatchPaycheck]"_s, u"GroupListCount=3"_s, u"GroupList0=1,2"_s,
                                                 u"GroupList1=4,x7"_s, u"GroupList2=9"_s, u"ClientsPerFile=30"_s});
    // Entry 1 is dropped and the list closes up, so the stored entry 2 is now found at index 1.
    ASSERT_EQ(layout->GroupLists().Count(), 2);
    EXPECT_EQ(layout->GroupLists().Text(0), u"1,2"_s);
    EXPECT_EQ(layout->GroupLists().Text(1), u"9"_s);
    // 30 instead of the default 100 shows that loading went on past the bad entry.
    EXPECT_EQ(layout->MaxClientsPerFile(), 30);
}

TEST(BPSettings, EveryPrintingSettingSurvivesASaveAndAReload)
{
    TMemIniFile ini;
    TBPPrintingConfig printing(&ini);
    printing.LoadSettings(ini);
    printing.BrandBatchPayReports = true;
    printing.CreateDateDir = false;
    printing.SubDir = u"Batch/Out"_s;
    printing.RootDirectory = bpptfbdDestktop;
    printing.ShowMethodology = false;
    printing.UseBitmapImages = true;
    printing.ShowPaycheckPennies = true;
    printing.FileNameConvention = rfncLastFirstID;
    printing.ArchiveParticipantReports = true;
    printing.IncludeReportTypePrefix = bpirtinSuffix;
    printing.PrefixBatchGap = u"G-"_s;
    printing.PrefixContribAnalysis = u"C-"_s;
    printing.SuffixBatchGap = u"-g"_s;
    printing.SuffixContribAnalysis = u"-c"_s;
    printing.PayEndnoteNewPage = true;
    printing.PayUseCustomDisclaimer = true;
    printing.PayCustomDisclaimerHeader = u"Notes"_s;
    printing.PayCustomDisclaimer = {u"{\\rtf1 Our own, 100% ours}"_s};
    printing.GapUseCustomDisclaimer = true;
    // Covers what could clash with the store's line format or with the encoding: percent sign,
    // quotes, semicolon, equals sign, an empty line and leading blanks.
    printing.GapCustomDisclaimer = {u"Line one: 5% \"quoted\""_s, u"line two; a=b & c"_s, QString(), u"  end"_s};
    printing.DateOnNewLine = true;
    printing.SecondLineData = bgfsldAdvisor;
    printing.ShowAdvisorPhoneBelowName = false;

    const auto read = SavedAndReloaded(printing, ini);
    // The disclaimer is one encoded line in the text.
    const QString stored = ini.ReadString(u"Batch Paycheck Printing"_s, u"CustomGapDisclaimer"_s, QString());
    // A line break inside the value would split the entry when the store is handled as lines of
    // text.
    EXPECT_FALSE(stored.contains(u'\n'));
    EXPECT_FALSE(stored.contains(u'"'));
    EXPECT_EQ(read->GapCustomDisclaimer, printing.GapCustomDisclaimer);
    EXPECT_EQ(read->PayCustomDisclaimer, printing.PayCustomDisclaimer);
    EXPECT_TRUE(read->BrandBatchPayReports);
    EXPECT_FALSE(read->CreateDateDir);
    EXPECT_EQ(read->SubDir, u"Batch/Out"_s);
    EXPECT_EQ(read->RootDirectory, bpptfbdDestktop);
    EXPECT_FALSE(read->ShowMethodology);
    EXPECT_TRUE(read->UseBitmapImages);
    EXPECT_TRUE(read->ShowPaycheckPennies);
    EXPECT_EQ(read->FileNameConvention, rfncLastFirstID);
    EXPECT_TRUE(read->ArchiveParticipantReports);
    EXPECT_EQ(read->IncludeReportTypePrefix, bpirtinSuffix);
    EXPECT_EQ(read->PrefixBatchGap, u"G-"_s);
    EXPECT_EQ(read->PrefixContribAnalysis, u"C-"_s);
    EXPECT_EQ(read->SuffixBatchGap, u"-g"_s);
    EXPECT_EQ(read->SuffixContribAnalysis, u"-c"_s);
    EXPECT_TRUE(read->PayEndnoteNewPage);
    EXPECT_TRUE(read->PayUseCustomDisclaimer);
    EXPECT_EQ(read->PayCustomDisclaimerHeader, u"Notes"_s);
    EXPECT_TRUE(read->GapUseCustomDisclaimer);
    EXPECT_TRUE(read->DateOnNewLine);
    EXPECT_EQ(read->SecondLineData, bgfsldAdvisor);
    EXPECT_FALSE(read->ShowAdvisorPhoneBelowName);
}

// The image is written only for branded reports; turning branding off keeps
// the stored image for later, and an unreadable one leaves it as it was.
TEST(BPSettings, TheBrandingImageOutlivesBrandingTurnedOff)
{
    const QByteArray jpeg = SomeJpeg();
    // The image defaults to empty, so with empty bytes the comparisons below would pass without
    // proving anything.
    ASSERT_FALSE(jpeg.isEmpty());
    TMemIniFile ini;
    TBPPrintingConfig printing(&ini);
    printing.LoadSettings(ini);
    printing.BrandBatchGapReports = true;
    printing.BatchGapImage = jpeg;
    printing.SaveSettings(ini);

    printing.BrandBatchGapReports = false;
    // The image is cleared in memory as well, so the reloaded one can only come from the entry
    // written by the first save. Saving with branding off must therefore leave that entry alone
    // instead of writing the empty image over it.
    printing.BatchGapImage.clear();
    const auto read = SavedAndReloaded(printing, ini);
    EXPECT_EQ(read->BatchGapImage, jpeg);
    EXPECT_FALSE(read->BrandBatchGapReports);

    ini.WriteString(u"Batch Paycheck Printing"_s, u"BatchGapImage"_s, u"0102FF"_s);
    // Loads into the object that already holds the image, since the point is that its current
    // value stays when the stored text gives no image.
    read->LoadSettings(ini);
    EXPECT_EQ(read->BatchGapImage, jpeg);
}

// The two keys take their places among the program's settings, and the
// container then holds one object of each class.
TEST(BPSettings, TheBatchSettingsRegisterInTheProgramsOrder)
{
    // Has to come first: the lookups below find their objects by the keys registered here.
    RegisterSettingsClasses(BatchSettingsRegistrations());
    TBPLayoutConfig* layout = GetConfigAs<TBPLayoutConfig>(u"BP_LAYOUT"_s);
    TBPPrintingConfig* printing = GetConfigAs<TBPPrintingConfig>(u"BP_PRINTING"_s);
    ASSERT_NE(layout, nullptr);
    ASSERT_NE(printing, nullptr);
    // Keys are matched without regard to case, and a repeated lookup returns the same object
    // rather than a new one.
    EXPECT_EQ(GetConfigAs<TBPLayoutConfig>(u"bp_layout"_s), layout);
    GetConfig()->INIFile()->SetStrings({u"[BatchPaycheck]"_s, u"ClientsPerFile=7"_s});
    // Loading through the container reaches the registered objects in place, so the pointer
    // fetched earlier sees 7 instead of the default 100.
    GetConfig()->LoadSettings();
    EXPECT_EQ(layout->MaxClientsPerFile(), 7);
    // Comes last, because layout and printing were obtained from the container and must not be
    // used once it is freed.
    FreeConfig();
}
