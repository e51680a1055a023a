// The printing settings pages: their registration, each page's load and
// save of the report settings, their enable rules, the disclaimer memo's
// tag menu, and the print window's folder dialog.
#include "reports/ui/PrintFilesDir.h"
#include "reports/ui/ReportsUiRegistration.h"
#include "reports/ui/SetupPrintingArchive.h"
#include "reports/ui/SetupPrintingColorTheme.h"
#include "reports/ui/SetupPrintingDisclaimer.h"
#include "reports/ui/SetupPrintingFileDir.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/types/AnsiText.h"
#include "database/MasterdmReports.h"
#include "database/SetupReportsClass.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLookAndFeel.h"
#include "reports/ReportsRegistration.h"
#include "shell/forms/FormHelpers.h"
#include "tests/support/QtPrinters.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

template <class T>
T* Ctl(QWidget* aPage, const char* aName)
{
    T* child = aPage->findChild<T*>(aName);
    EXPECT_NE(child, nullptr) << aName;
    return child;
}

class SetupPrintingPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FTemp.isValid());
        FreeConfig();
        RegisterSettingsClasses(ReportsSettingsRegistrations());
        ASSERT_NE(GetConfig(), nullptr);
        GetConfig()->LoadFromStream(nullptr);
        FReports = GetConfigAs<TReportsSetup>("Reports");
        FArchives = GetConfigAs<TReportArchiveSetup>("ReportArchives");
        ASSERT_NE(FReports, nullptr);
        ASSERT_NE(FArchives, nullptr);
    }
    void TearDown() override
    {
        ClearSetupFormClasses();
        FreeConfig();
    }
    QString Folder(const QString& aName)
    {
        const QString path = FTemp.filePath(aName);
        QDir().mkpath(path);
        return path;
    }

    QTemporaryDir FTemp;
    TReportsSetup* FReports = nullptr;
    TReportArchiveSetup* FArchives = nullptr;
};

TEST_F(SetupPrintingPages, RegisteredInOrderTheColorThemeUnlisted)
{
    RegisterReportsUiSetupPages();
    struct
    {
        const char* ClassName;
        const char* Path;
        bool Visible;
    } expected[] = {
        {"TfrmSetupReportsArchive", "Printing:Archiving", true},
        {"TfrmSetupReportFileAndDir", "Printing:File and Directory", true},
        {"TfrmSetupCustomThemeColor", "Printing:Custom Color Theme", false},
        {"TfrmSetupReportDisclaimer", "Printing:Disclaimer Options", true},
    };
    const std::vector<TSetupFormClass>& classes = GetSetupFormClasses();
    ASSERT_EQ(classes.size(), std::size(expected));
    for (size_t i = 0; i < classes.size(); ++i)
    {
        EXPECT_EQ(classes[i].ClassName, expected[i].ClassName);
        EXPECT_EQ(classes[i].ClassCalculatorName(), expected[i].Path);
        EXPECT_EQ(classes[i].ClassSetupVisible(), expected[i].Visible) << expected[i].ClassName;
        std::unique_ptr<TfrmSetupBase> page(classes[i].Create(nullptr));
        EXPECT_EQ(QString(page->metaObject()->className()), expected[i].ClassName);
    }
}

// ---- Printing:Archiving ------------------------------------------------------

TEST_F(SetupPrintingPages, ArchivingLoadsSavesAndEnablesThePreviewOption)
{
    struct
    {
        bool Always;
        bool Previewed;
    } cases[] = {{true, false}, {true, true}, {false, true}, {false, false}};
    for (const auto& c : cases)
    {
        FArchives->SetAlwaysPrintToArchive(c.Always);
        FArchives->SetArchivePreviewedReports(c.Previewed);
        TfrmSetupReportsArchive page;
        page.LoadSettings();
        auto* always = Ctl<QCheckBox>(&page, "lcbAlwaysPrintToArchive");
        auto* previewed = Ctl<QCheckBox>(&page, "lcbArchivePreviewedReports");
        EXPECT_EQ(always->isChecked(), c.Always);
        EXPECT_EQ(previewed->isChecked(), c.Previewed);
        EXPECT_EQ(previewed->isEnabled(), c.Always);
        // Flipped on the page and saved back.
        always->setChecked(!c.Always);
        EXPECT_EQ(previewed->isEnabled(), !c.Always);
        previewed->setChecked(!c.Previewed);
        page.SaveSettings();
        EXPECT_EQ(FArchives->AlwaysPrintToArchive(), !c.Always);
        EXPECT_EQ(FArchives->ArchivePreviewedReports(), !c.Previewed);
    }
    TfrmSetupReportsArchive page;
    EXPECT_TRUE(Ctl<QLabel>(&page, "lblNote")->text().contains("when using PELX, especially"));
    EXPECT_TRUE(Ctl<TLayoutGroup>(&page, "lgThreshold")->isHidden());
    // The note points to nothing the page hides.
    EXPECT_FALSE(Ctl<QLabel>(&page, "lblNote")->text().contains("threshold"));
}

// ---- Printing:File and Directory --------------------------------------------

TEST_F(SetupPrintingPages, FileAndDirectoryCarriesHiddenValuesAndEnablesByLocationAndMethod)
{
    const QString folder = Folder("reports");
    const QString last = Folder("last");
    struct
    {
        TReportDefaultLocation Location;
        TReportDefaultFileNaming Method;
        bool UseImportID;
        bool AutoName;
        bool FolderEnabled;
        bool LastEnabled;
        bool ImportIDEnabled;
    } cases[] = {
        {rdlSpecificPath, rdfnFirstLast, false, false, true, false, false},
        {rdlLastPath, rdfnLastFirstID, true, true, false, true, true},
        {rdlSpecificPath, rdfnFirstLastID, false, true, true, false, true},
        {rdlLastPath, rdfnIDLastFirst, true, false, false, true, true},
    };
    for (const auto& c : cases)
    {
        FReports->SetReportDefaultLocation(c.Location);
        FReports->SetDefaultFileNameMethod(c.Method);
        FReports->SetDefaultNameUseImportID(c.UseImportID);
        FReports->SetAutoNameReports(c.AutoName);
        FReports->SetDefaultReportPath(folder);
        FReports->SetLastReportPath(last);
        TfrmSetupReportFileAndDir page;
        page.LoadSettings();
        EXPECT_EQ(Ctl<QLineEdit>(&page, "edtDefaultReportPath")->text(), folder);
        EXPECT_EQ(Ctl<QLabel>(&page, "lblLastPath")->text(), last);
        EXPECT_EQ(page.RadiosToNamingMethod(), c.Method);
        // The radios are hidden, but their choice still rules the editors.
        EXPECT_TRUE(Ctl<QRadioButton>(&page, "rbUsePreviousDirectory")->isHidden());
        // So is the naming group, whose choices are all hidden.
        EXPECT_TRUE(Ctl<TLayoutGroup>(&page, "lgFileNaming")->isHidden());
        EXPECT_EQ(LayoutItemOf(Ctl<QLineEdit>(&page, "edtDefaultReportPath"))->isEnabled(), c.FolderEnabled)
            << c.Location;
        EXPECT_EQ(LayoutItemOf(Ctl<QLabel>(&page, "lblLastPath"))->isEnabled(), c.LastEnabled) << c.Location;
        EXPECT_EQ(Ctl<QCheckBox>(&page, "lcbDefaultNameUseImportID")->isEnabled(), c.ImportIDEnabled) << c.Method;

        // Saved unchanged, whatever the settings held meanwhile.
        FReports->SetReportDefaultLocation(c.Location == rdlLastPath ? rdlSpecificPath : rdlLastPath);
        FReports->SetDefaultFileNameMethod(rdfnFirstLast);
        FReports->SetDefaultNameUseImportID(!c.UseImportID);
        FReports->SetAutoNameReports(!c.AutoName);
        page.SaveSettings();
        EXPECT_EQ(FReports->ReportDefaultLocation(), c.Location);
        EXPECT_EQ(FReports->DefaultFileNameMethod(), c.Method);
        EXPECT_EQ(FReports->DefaultNameUseImportID(), c.UseImportID);
        EXPECT_EQ(FReports->AutoNameReports(), c.AutoName);
        EXPECT_EQ(FReports->DefaultReportPath(), folder);
    }
    // A new folder typed on the page is saved as an absolute path.
    TfrmSetupReportFileAndDir page;
    page.LoadSettings();
    const QString other = Folder("other");
    Ctl<QLineEdit>(&page, "edtDefaultReportPath")->setText(other + "/../other");
    page.SaveSettings();
    EXPECT_EQ(FReports->DefaultReportPath(), other);
}

// ---- Printing:Disclaimer Options ---------------------------------------------

class DisclaimerPage : public SetupPrintingPages
{
protected:
    void Load()
    {
        FPage = std::make_unique<TfrmSetupReportDisclaimer>();
        FPage->resize(600, 500);
        FPage->show();
        FPage->LoadSettings();
        FMemo = Ctl<QPlainTextEdit>(FPage.get(), "memDisclaimer");
    }
    QAction* Item(const QString& aCaption)
    {
        for (QAction* a : FPage->PopupMenu()->actions())
            if (a->text() == aCaption)
                return a;
        ADD_FAILURE() << aCaption.toStdString();
        return nullptr;
    }
    // The point of the memo's viewport over character aPosition.
    QPoint PointOf(int aPosition)
    {
        QTextCursor c(FMemo->document());
        c.setPosition(aPosition);
        const QRect r = FMemo->cursorRect(c);
        return QPoint(r.left() + 1, r.center().y());
    }

    std::unique_ptr<TfrmSetupReportDisclaimer> FPage;
    QPlainTextEdit* FMemo = nullptr;
};

TEST_F(DisclaimerPage, LoadsTrimmedAndSavesEveryValue)
{
    FReports->SetDisclaimerPageInclusion(dpoOptional);
    FReports->SetDisclaimerPageLocation(dplLast);
    FReports->SetUseDefaultPageDisclaimer(false);
    FReports->SetCustomPageDisclaimerHeader("Important");
    FReports->SetCustomPageDisclaimerText(StringToAnsi("\r\n\r\n  Past results \u00e9 <BOLD>no</BOLD> promise.\r\n"
                                                       "Second line\r\n\r\n"));
    Load();
    EXPECT_EQ(Ctl<TImageComboBox>(FPage.get(), "icbDisclaimerPageInclusion")->EditValue().toInt(), dpoOptional);
    EXPECT_EQ(Ctl<TImageComboBox>(FPage.get(), "icbDisclaimerPageLocation")->EditValue().toInt(), dplLast);
    EXPECT_FALSE(Ctl<QCheckBox>(FPage.get(), "lcbUseDefaultPageDisclaimer")->isChecked());
    EXPECT_EQ(Ctl<QLineEdit>(FPage.get(), "edtDisclaimerHeader")->text(), "Important");
    EXPECT_EQ(FMemo->toPlainText(), "Past results \u00e9 <BOLD>no</BOLD> promise.\nSecond line");

    Ctl<TImageComboBox>(FPage.get(), "icbDisclaimerPageInclusion")->SetEditValue(dpoRequired);
    Ctl<TImageComboBox>(FPage.get(), "icbDisclaimerPageLocation")->SetEditValue(dplFirst);
    Ctl<QLineEdit>(FPage.get(), "edtDisclaimerHeader")->setText("Notice");
    FMemo->setPlainText("One\nTwo");
    FPage->SaveSettings();
    EXPECT_EQ(FReports->DisclaimerPageInclusion(), dpoRequired);
    EXPECT_EQ(FReports->DisclaimerPageLocation(), dplFirst);
    EXPECT_FALSE(FReports->UseDefaultPageDisclaimer());
    EXPECT_EQ(FReports->CustomPageDisclaimerHeader(), "Notice");
    EXPECT_EQ(FReports->CustomPageDisclaimerText(), QByteArray("One\r\nTwo\r\n"));
}

TEST_F(DisclaimerPage, EnableRulesFollowInclusionAndTheDefaultCheckBox)
{
    Load();
    auto* inclusion = Ctl<TImageComboBox>(FPage.get(), "icbDisclaimerPageInclusion");
    auto* useDefault = Ctl<QCheckBox>(FPage.get(), "lcbUseDefaultPageDisclaimer");
    struct
    {
        TDisclaimerPageOption Inclusion;
        bool UseDefault;
        bool Location;
        bool DefaultBox;
        bool Custom;
    } cases[] = {
        {dpoRequired, true, true, true, false},     {dpoRequired, false, true, true, true},
        {dpoOptional, false, true, true, true},     {dpoOptional, true, true, true, false},
        {dpoDoNotShow, false, false, false, false}, {dpoDoNotShow, true, false, false, false},
    };
    for (const auto& c : cases)
    {
        inclusion->SetEditValue(c.Inclusion);
        useDefault->setChecked(c.UseDefault);
        const std::string what = std::to_string(c.Inclusion) + (c.UseDefault ? " default" : " custom");
        EXPECT_EQ(LayoutItemOf(Ctl<TImageComboBox>(FPage.get(), "icbDisclaimerPageLocation"))->isEnabled(), c.Location)
            << what;
        EXPECT_EQ(useDefault->isEnabled(), c.DefaultBox) << what;
        EXPECT_EQ(LayoutItemOf(Ctl<QLineEdit>(FPage.get(), "edtDisclaimerHeader"))->isEnabled(), c.Custom) << what;
        EXPECT_EQ(Ctl<QPushButton>(FPage.get(), "btnRestoreDefault")->isEnabled(), c.Custom) << what;
        EXPECT_EQ(FMemo->isEnabled(), c.Custom) << what;
    }
}

// While the built-in page is in use its text shows (disabled) in the box,
// so that the agent reads what the reports print; the agent's own text is
// kept, comes back when the box is cleared and is what is saved.
TEST_F(DisclaimerPage, TheBuiltInTextShowsWhileInUseAndTheAgentsOwnIsKept)
{
    FReports->SetDisclaimerPageInclusion(dpoRequired);
    FReports->SetUseDefaultPageDisclaimer(true);
    FReports->SetCustomPageDisclaimerText(StringToAnsi("Own line\r\nSecond"));
    Load();
    QString builtIn = TdmMasterReports::DefaultPageDisclaimer();
    builtIn.replace("\r\n", "\n");
    EXPECT_EQ(FMemo->toPlainText(), builtIn);
    EXPECT_FALSE(FMemo->isEnabled());
    FPage->SaveSettings();
    EXPECT_EQ(FReports->CustomPageDisclaimerText(), QByteArray("Own line\r\nSecond\r\n"));

    auto* useDefault = Ctl<QCheckBox>(FPage.get(), "lcbUseDefaultPageDisclaimer");
    useDefault->setChecked(false);
    EXPECT_EQ(FMemo->toPlainText(), "Own line\nSecond");
    FMemo->setPlainText("Edited");
    useDefault->setChecked(true);
    EXPECT_EQ(FMemo->toPlainText(), builtIn);
    FPage->SaveSettings();
    EXPECT_TRUE(FReports->UseDefaultPageDisclaimer());
    EXPECT_EQ(FReports->CustomPageDisclaimerText(), QByteArray("Edited\r\n"));
    useDefault->setChecked(false);
    EXPECT_EQ(FMemo->toPlainText(), "Edited");
}

TEST_F(DisclaimerPage, RestoreDefaultLoadsTheTextTheReportsPrint)
{
    FReports->SetUseDefaultPageDisclaimer(false);
    Load();
    Ctl<QPushButton>(FPage.get(), "btnRestoreDefault")->click();
    EXPECT_EQ(Ctl<QLineEdit>(FPage.get(), "edtDisclaimerHeader")->text(), "Disclaimer");
    QString expected = TdmMasterReports::DefaultPageDisclaimer();
    expected.replace("\r\n", "\n");
    EXPECT_EQ(FMemo->toPlainText(), expected);
    EXPECT_TRUE(FMemo->toPlainText().startsWith("<%DefaultFont%>"));
}

TEST_F(DisclaimerPage, SelectedTextIsWrappedInTheChosenTags)
{
    FReports->SetUseDefaultPageDisclaimer(false);
    FReports->SetCustomPageDisclaimerText("Say yes or no.");
    Load();
    struct
    {
        const char* Item;
        const char* Expected;
    } cases[] = {
        {"&Bold", "Say <BOLD>yes</BOLD> or no."},
        {"&Italic", "Say <ITALIC>yes</ITALIC> or no."},
        {"&Underline", "Say <UNDERLINE>yes</UNDERLINE> or no."},
        {"&Superscript", "Say <SUP>yes</SUP> or no."},
        {"&Font", "Say <FONT \"NAME=DejaVu Sans\" SIZE=10 COLOR=0>yes</FONT> or no."},
    };
    for (const auto& c : cases)
    {
        FMemo->setPlainText("Say yes or no.");
        QTextCursor cursor(FMemo->document());
        cursor.setPosition(4);
        cursor.setPosition(7, QTextCursor::KeepAnchor);
        FMemo->setTextCursor(cursor);
        FPage->PreparePopup(QPoint(5, 5));
        // Only the wrapping items are offered.
        EXPECT_FALSE(Item("&Bold Start")->isVisible());
        ASSERT_TRUE(Item(c.Item)->isVisible());
        Item(c.Item)->trigger();
        EXPECT_EQ(FMemo->toPlainText(), c.Expected) << c.Item;
        EXPECT_FALSE(FMemo->textCursor().hasSelection()) << c.Item;
    }
}

TEST_F(DisclaimerPage, SingleTagsGoWhereTheMouseWasAndOnlyInsideTheMemo)
{
    FReports->SetUseDefaultPageDisclaimer(false);
    FReports->SetCustomPageDisclaimerText("Alpha Beta");
    Load();
    struct
    {
        const char* Item;
        const char* Tag;
    } cases[] = {{"&Bold Start", "<BOLD>"},
                 {"Bo&ld End", "</BOLD>"},
                 {"&Italic Start", "<ITALIC>"},
                 {"I&talic End", "</ITALIC>"},
                 {"&Underline Start", "<UNDERLINE>"},
                 {"U&nderline End", "</UNDERLINE>"},
                 {"&Superscript Start", "<SUP>"},
                 {"Su&perscript End", "</SUP>"},
                 {"&Font Start", "<FONT \"NAME=DejaVu Sans\" SIZE=10 COLOR=0>"},
                 {"F&ont End", "</FONT>"}};
    for (const auto& c : cases)
    {
        FMemo->setPlainText("Alpha Beta");
        FPage->PreparePopup(PointOf(6));
        EXPECT_FALSE(Item("&Bold")->isVisible());
        ASSERT_TRUE(Item(c.Item)->isVisible());
        ASSERT_TRUE(Item(c.Item)->isEnabled());
        Item(c.Item)->trigger();
        EXPECT_EQ(FMemo->toPlainText(), QString("Alpha %1Beta").arg(c.Tag)) << c.Item;
    }
    // On the memo's first pixel row or column the items are disabled.
    for (QPoint p : {QPoint(0, 10), QPoint(10, 0)})
    {
        FPage->PreparePopup(p);
        EXPECT_FALSE(Item("&Bold Start")->isEnabled()) << p.x() << "," << p.y();
    }
    FPage->PreparePopup(QPoint(1, 1));
    EXPECT_TRUE(Item("&Bold Start")->isEnabled());

    FMemo->setPlainText("Text");
    Item("Default Font")->trigger();
    EXPECT_EQ(FMemo->toPlainText(), "<DefaultFont \"NAME=DejaVu Sans\" SIZE=10 COLOR=0>Text");
}

TEST_F(DisclaimerPage, PageDetailSelectsTheDisclaimerPageTab)
{
    Load();
    auto* tabs = Ctl<QTabWidget>(FPage.get(), "tcDisclaimer");
    EXPECT_FALSE(tabs->isTabVisible(0));
    EXPECT_FALSE(tabs->isTabVisible(1));
    tabs->setCurrentIndex(0);
    FPage->SetInitDetails("page");
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Disclaimer Page");
    EXPECT_EQ(FPage->InitDetails(), "page");
}

// ---- Printing:Custom Color Theme ----------------------------------------------

TEST_F(SetupPrintingPages, ColorThemeEditsTheCustomDefinitionWithoutItsArrays)
{
    TReportDef custom = BuiltInReportDef(rdtOrange);
    custom.TitleFontColor = 0x123456;
    custom.TitleBottomOffset = 0.125f;
    FReports->ReportDefs().SetCustomReportDef(custom);
    FReports->ReportDefs().SetCustomReportDefActive(true);

    TfrmSetupCustomThemeColor page;
    page.LoadSettings();
    auto* active = Ctl<QCheckBox>(&page, "lcbCustomReportDefActive");
    EXPECT_TRUE(active->isChecked());
    EXPECT_EQ(Ctl<TReportColorBox>(&page, "cbTitleFontColor")->Color(), 0x123456);
    EXPECT_DOUBLE_EQ(Ctl<QDoubleSpinBox>(&page, "seTitleBottomOffset")->value(), 0.125);
    EXPECT_DOUBLE_EQ(Ctl<QDoubleSpinBox>(&page, "seContentBtmOffset")->maximum(), 0.5);

    Ctl<TReportColorBox>(&page, "cbFooterFontColor")->SetColor(0x00FF00);
    page.SaveSettings();
    TReportDef expected = custom;
    expected.FooterFontColor = 0x00FF00;
    expected.PrimaryColorArray = {};
    expected.PrimaryColorOrder = {};
    expected.SecondaryColorArray = {};
    expected.SecondaryColorOrder = {};
    expected.ContrastColorArray = {};
    EXPECT_TRUE(FReports->ReportDefs().CustomReportDef() == expected);

    // Assigned from a built-in theme: every colour and offset of it.
    page.AssignFromTheme(rdtBlue);
    TReportDef blue = BuiltInReportDef(rdtBlue);
    blue.PrimaryColorArray = {};
    blue.PrimaryColorOrder = {};
    blue.SecondaryColorArray = {};
    blue.SecondaryColorOrder = {};
    blue.ContrastColorArray = {};
    EXPECT_TRUE(page.EditedDef() == blue);

    // The editors only while the definition is active.
    active->setChecked(false);
    EXPECT_FALSE(LayoutItemOf(Ctl<TReportColorBox>(&page, "cbTitleFontColor"))->isEnabled());
    EXPECT_FALSE(Ctl<QToolButton>(&page, "btnAssignFromTheme")->isEnabled());
    page.SaveSettings();
    EXPECT_FALSE(FReports->ReportDefs().CustomReportDefActive());
    QStringList themes;
    for (QAction* a : Ctl<QToolButton>(&page, "btnAssignFromTheme")->menu()->actions())
        themes << a->text();
    EXPECT_EQ(themes, (QStringList{"Green (Default)", "Orange", "Blue", "Deep Blue"}));
}

// ---- Print File Directory -----------------------------------------------------

TEST_F(SetupPrintingPages, FileTypesListedSortedTheFirstChosen)
{
    TfrmPrintFilesDir dialog;
    EXPECT_EQ(dialog.windowTitle(), "Print File Directory");
    dialog.SetFilter("Text Files (*.txt)|*.txt|PDF Files (*.pdf)|*.pdf|");
    EXPECT_EQ(dialog.FileTypes(), (QStringList{"PDF Files (*.pdf)", "Text Files (*.txt)"}));
    EXPECT_EQ(dialog.FilterIndex(), 0);
    dialog.SetFilterIndex(1);
    EXPECT_EQ(dialog.FilterIndex(), 1);
    dialog.SetFilter("");
    EXPECT_TRUE(dialog.FileTypes().isEmpty());
    EXPECT_EQ(dialog.FilterIndex(), -1);

    const QString folder = Folder("out");
    dialog.SetDirectory(folder);
    EXPECT_EQ(dialog.Directory(), folder);

    for (bool include : {false, true})
    {
        dialog.SetIncludeFileTypes(include);
        dialog.show();
        EXPECT_EQ(Ctl<QWidget>(&dialog, "lbFileType")->isVisible(), include);
        dialog.hide();
    }
}

}   // namespace
