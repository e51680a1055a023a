// The "Batch Paycheck:Printing" page on the program's batch settings: what
// it shows, what it saves (through the settings text and back), and the
// fields it enables for the choices they depend on.
#include "batch/ui/SetupBPOutputDir.h"

#include "BPSetupPageTest.h"

#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

// Sets values in the shared printing and layout settings, lets the page load them, changes its
// controls and saves, then reads the settings again. Each page copies the settings into its
// controls in LoadSettings and writes them back in SaveSettings, so a test prepares the settings
// before the first call and inspects them after the second. Which fields are enabled is mostly
// read from the layout item around a control, since that is what the page switches.
class SetupBPOutputDirTest : public BPSetupPageTest
{
protected:
    static bool ItemEnabled(QWidget* aControl)
    {
        // An ASSERT cannot be used in a function that returns a value. The EXPECT records a
        // missing item as a failure, which the returned false alone would hide from a caller
        // expecting a disabled field.
        TLayoutItem* item = LayoutItemOf(aControl);
        EXPECT_NE(item, nullptr);
        return item && item->isEnabled();
    }
};

TEST_F(SetupBPOutputDirTest, RegisteredUnderItsPathWithItsItems)
{
    RegisterSetupBPOutputDir();
    ExpectRegisteredAs("TfrmSetupBPOutputDir", "Batch Paycheck:Printing");
    EXPECT_EQ(TfrmSetupBPOutputDir::HelpContext, 47300);

    TfrmSetupBPOutputDir page;
    QStringList roots;
    for (int i = 0; i < page.icbDefaultRootDir->count(); ++i)
        roots << page.icbDefaultRootDir->itemText(i);
    EXPECT_EQ(roots, (QStringList{u"My Documents"_s, u"Desktop"_s, u"Application Directory"_s}));
    QStringList types;
    for (int i = 0; i < page.icbIncludeReportType->count(); ++i)
        types << page.icbIncludeReportType->itemText(i);
    EXPECT_EQ(types, (QStringList{u"No Not Include"_s, u"As Prefix"_s, u"As Suffix"_s}));
    // Read before any LoadSettings, so this is the choice a newly built page starts with.
    EXPECT_EQ(page.icbDefaultRootDir->EditValue().toInt(), bpptfbdMyDocs);
    EXPECT_EQ(LayoutItemOf(page.edtPrefixBatchGapReport)->Caption(), u"Participant Gap Prefix"_s);
    auto* warning = page.findChild<QLabel*>(u"lblArchiveWarning"_s);
    // Stops the test here, because the label is dereferenced next.
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->text(), u"Archiving participant reports for a batch process can significantly increase the "
                               u"database size.  If selected, review archive report thresholds in "
                               u"\"Printing/Archiving\"."_s);
}

TEST_F(SetupBPOutputDirTest, ShowsTheSettingsAndSavesTheEditsIntoTheSettingsText)
{
    TBPPrintingConfig& p = Printing();
    p.RootDirectory = bpptfbdDestktop;
    p.SubDir = u"Batch Out"_s;
    p.CreateDateDir = false;
    p.FileNameConvention = rfncLastFirstID;
    p.IncludeReportTypePrefix = bpirtinPrefix;
    p.PrefixContribAnalysis = u"CA-"_s;
    p.ArchiveParticipantReports = true;
    // These two values live in the layout settings, apart from the printing ones, yet the same
    // page loads and saves them.
    Layout().SetAlwaysUseFileStream(false);
    Layout().SetMemoryStreamReportMaxThreshold(250);

    TfrmSetupBPOutputDir page;
    page.LoadSettings();
    EXPECT_EQ(page.icbDefaultRootDir->EditValue().toInt(), bpptfbdDestktop);
    EXPECT_EQ(page.edtSurDir->text(), u"Batch Out"_s);
    EXPECT_FALSE(page.chkCreateDateDir->isChecked());
    EXPECT_TRUE(page.rbtnLastFirstID->isChecked());
    EXPECT_FALSE(page.rbtnFirstLastID->isChecked());
    EXPECT_EQ(page.icbIncludeReportType->EditValue().toInt(), bpirtinPrefix);
    EXPECT_EQ(page.edtPrefixContribAnalysisReport->text(), u"CA-"_s);
    // No suffix was set above, so this is the value the settings start with.
    EXPECT_EQ(page.edtSuffixBatchGapReport->text(), u"_Gap"_s);
    EXPECT_TRUE(page.chkArchiveParticipantReports->isChecked());
    EXPECT_EQ(page.spnMemoryStreamReportMaxThreshold->Value(), 250);

    page.icbDefaultRootDir->SetEditValue(bpptfbdAppDir);
    page.edtSurDir->setText(u"Reports 2026"_s);
    page.chkCreateDateDir->setChecked(true);
    page.rbtnFirstLastID->setChecked(true);
    page.icbIncludeReportType->SetEditValue(bpirtinSuffix);
    page.edtSuffixContribAnalysisReport->setText(u"-CA"_s);
    page.chkArchiveParticipantReports->setChecked(false);
    page.spnMemoryStreamReportMaxThreshold->SetValue(40);
    page.SaveSettings();

    // Through the stored text, as the next login reads it.
    const QByteArray text = SettingsText();
    // Loading an empty text first puts the settings back to their defaults, as the folder name
    // shows. The values checked afterwards can then have come only from the saved text, which has
    // to be taken before this step.
    LoadSettingsText(QByteArray());
    EXPECT_EQ(Printing().SubDir, TBPPrintingConfig::DefaultSubDir());
    LoadSettingsText(text);
    EXPECT_EQ(Printing().RootDirectory, bpptfbdAppDir);
    EXPECT_EQ(Printing().SubDir, u"Reports 2026"_s);
    EXPECT_TRUE(Printing().CreateDateDir);
    EXPECT_EQ(Printing().FileNameConvention, rfncFirstLastID);
    EXPECT_EQ(Printing().IncludeReportTypePrefix, bpirtinSuffix);
    EXPECT_EQ(Printing().SuffixContribAnalysis, u"-CA"_s);
    // The prefix no longer used is kept as it was.
    EXPECT_EQ(Printing().PrefixContribAnalysis, u"CA-"_s);
    EXPECT_FALSE(Printing().ArchiveParticipantReports);
    EXPECT_EQ(Layout().MemoryStreamReportMaxThreshold(), 40);
}

TEST_F(SetupBPOutputDirTest, PrefixAndSuffixFieldsFollowTheReportTypeAndKeepTheirValues)
{
    struct Case
    {
        TBPIncludeReportTypeInName Type;
        bool Prefix;
        bool Suffix;
    };
    // The prefix and suffix fields are never enabled together, and without a report type in the
    // name both are disabled.
    const Case cases[] = {{bpirtinNone, false, false}, {bpirtinPrefix, true, false}, {bpirtinSuffix, false, true}};
    for (const Case& c : cases)
    {
        // The previous pass saved its own type into the shared settings, so each pass sets the
        // start again and builds a new page. In the prefix case the edit sets the value already
        // loaded, so there the fields must be right from loading.
        Printing().IncludeReportTypePrefix = bpirtinPrefix;
        Printing().PrefixBatchGap = u"PG_"_s;
        TfrmSetupBPOutputDir page;
        page.LoadSettings();
        page.icbIncludeReportType->SetEditValue(static_cast<int>(c.Type));
        // Adds the type's number to the failure messages of this pass, since the same lines run
        // for each case.
        SCOPED_TRACE(static_cast<int>(c.Type));
        for (QWidget* prefix : {page.edtPrefixContribAnalysisReport, page.edtPrefixBatchGapReport})
            EXPECT_EQ(ItemEnabled(prefix), c.Prefix);
        for (QWidget* suffix : {page.edtSuffixContribAnalysisReport, page.edtSuffixBatchGapReport})
            EXPECT_EQ(ItemEnabled(suffix), c.Suffix);
        page.SaveSettings();
        EXPECT_EQ(Printing().IncludeReportTypePrefix, c.Type);
        // The prefix has to survive also in the passes where its field was disabled when the page
        // was saved.
        EXPECT_EQ(Printing().PrefixBatchGap, u"PG_"_s);
    }
}

TEST_F(SetupBPOutputDirTest, AnEmptyReportTypeSavesAsNeitherPrefixNorSuffix)
{
    Printing().IncludeReportTypePrefix = bpirtinSuffix;
    TfrmSetupBPOutputDir page;
    page.LoadSettings();
    // An invalid QVariant stands for a combo box with nothing chosen. The setting starts as the
    // suffix, so a save that skipped the empty value would leave bpirtinSuffix and fail the check.
    page.icbIncludeReportType->SetEditValue(QVariant());
    page.SaveSettings();
    EXPECT_EQ(Printing().IncludeReportTypePrefix, bpirtinNone);
}

TEST_F(SetupBPOutputDirTest, TheThresholdAndTheWarningFollowTheirCheckBoxes)
{
    Layout().SetMemoryStreamReportMaxThreshold(75);
    Layout().SetAlwaysUseFileStream(false);
    Printing().ArchiveParticipantReports = false;
    TfrmSetupBPOutputDir page;
    page.LoadSettings();
    EXPECT_TRUE(ItemEnabled(page.spnMemoryStreamReportMaxThreshold));
    EXPECT_FALSE(page.lgArchiveWarning->isEnabled());

    // The two check boxes work in opposite directions: always using a file stream disables the
    // threshold, while archiving enables the warning.
    page.lcbAlwaysUseFileStream->setChecked(true);
    page.chkArchiveParticipantReports->setChecked(true);
    EXPECT_FALSE(ItemEnabled(page.spnMemoryStreamReportMaxThreshold));
    EXPECT_TRUE(page.lgArchiveWarning->isEnabled());
    page.SaveSettings();
    // The threshold of 75 is saved along with this flag even though its field is disabled, so it
    // is there again if the flag is later cleared.
    EXPECT_TRUE(Layout().AlwaysUseFileStream());
    // Disabled, not dropped.
    EXPECT_EQ(Layout().MemoryStreamReportMaxThreshold(), 75);

    // Loading a stored "always" disables it from the start.
    TfrmSetupBPOutputDir again;
    // This page reads what the first one saved, and no check box is clicked on it. LoadSettings
    // alone therefore has to bring the dependent fields into the right state.
    again.LoadSettings();
    EXPECT_FALSE(ItemEnabled(again.spnMemoryStreamReportMaxThreshold));
    EXPECT_TRUE(again.lgArchiveWarning->isEnabled());
}

}   // namespace
