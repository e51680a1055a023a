// The print window's printer part: the two "Remember" options, the
// per-report settings remembered from one run to the next, the end-of-run
// registry store, "Setup Printer", "Clear All Custom Printer Settings" and
// "Report Information".
#include "PrintHostTestSupport.h"
#include "PrintTestSupport.h"

#include "core/CmdLine.h"
#include "core/Config.h"
#include "core/NumberRoutines.h"
#include "core/types/IniFiles.h"
#include "database/SetupReportsClass.h"
#include "platform/registry/Registry.h"
#include "reports/ReportsRegistration.h"
#include "reports/ui/PELXPrint.h"
#include "reports/ui/PrinterMemory.h"
#include "reports/ui/PrinterSettingsMenu.h"
#include "tests/support/ScriptedUi.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A template of one title band with a label, on portrait Letter.
QByteArray SimpleTemplate(const QString& aCaption)
{
    return QStringLiteral(R"({"version": 1, "report": {"name": "rptSimple", "units": "Inches",
        "page": {"paper": "Letter", "orientation": "Portrait",
                 "margins": {"left": 0.5, "top": 0.5, "right": 0.5, "bottom": 0.5}},
        "bands": [{"type": "Title", "name": "ttlSimple", "height": 1, "objects": [
            {"class": "TppLabel", "name": "lblCaption", "caption": "%1",
             "left": 0, "top": 0, "width": 3, "height": 0.3}]}]}})")
        .arg(aCaption)
        .toUtf8();
}

// pdfinfo's page size of every page ("612 x 792").
QStringList PdfPageSizes(const QByteArray& aPdf, const QString& aFolder)
{
    const QString path = aFolder + "/pages.pdf";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(aPdf);
    file.close();
    QProcess info;
    info.start("pdfinfo", {"-f", "1", "-l", "99", path});
    info.waitForFinished(30000);
    QStringList sizes;
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    auto it = QRegularExpression("Page +\\d+ size: +([0-9.]+ x [0-9.]+)").globalMatch(text);
    while (it.hasNext())
        sizes << it.next().captured(1);
    return sizes;
}

class PrinterSettingsWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        FSavedRegistry = RegistryFolder(HKEY_CURRENT_USER);
        SetRegistryFolderOverride(HKEY_CURRENT_USER, FDir.filePath("registry"));
        // Nothing left from another test's run.
        FinalizePrinterMemory();
        RemoveStore();
        FreeConfig();
        RegisterSettingsClasses(ReportsSettingsRegistrations());
        ASSERT_NE(GetConfig(), nullptr);
        GetConfig()->LoadFromStream(nullptr);
        FCalc = FReports.Add(&FPrintable, "DAT", "Client Data");
        AddReports(*FCalc, "Reports", {{"2000", "Client Information"}, {"2001", "Summary"}, {"2002", "Notes"}});
    }
    void TearDown() override
    {
        FinalizePrinterMemory();
        SetRegistryFolderOverride(HKEY_CURRENT_USER, FSavedRegistry);
        FreeConfig();
    }

    TMemIniFile& Settings() { return *GetConfig()->INIFile(); }

    std::unique_ptr<TfrmPELXPrint> NewWindow()
    {
        auto window = std::make_unique<TfrmPELXPrint>(FHost);
        // The tree as loading fills it, with the remembered columns 9 and 10.
        window->Tree().AddCalculator(*FCalc, [&w = *window](const QString& aID, bool& aActive, QVariant& aText) {
            w.Printers()->Lookup(aID, aActive, aText);
        });
        return window;
    }

    static void RemoveStore()
    {
        TRegistry reg;
        reg.DeleteKey(PrinterRegistryKey);
    }
    static void Store(const QString& aName, const QString& aValue)
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(PrinterRegistryKey, true));
        reg.WriteString(aName, aValue);
    }
    static QString Stored(const QString& aName)
    {
        TRegistry reg(KEY_READ);
        return reg.OpenKeyReadOnly(PrinterRegistryKey) ? reg.ReadStringDef(aName, "<none>") : "<no key>";
    }

    QTemporaryDir FDir;
    QString FSavedRegistry;
    TTestPrintHost FHost;
    TTestPrintable FPrintable{"DAT", "Client Data"};
    TPELXCalculatorReports FReports;
    TPELXCalculatorReport* FCalc = nullptr;
};

TEST_F(PrinterSettingsWindow, TheRememberOptionsAreReadAtCreationAndWrittenBySaveSettings)
{
    struct Case
    {
        const char* Name;
        QList<QPair<QString, bool>> Stored;   // section "Printer"
        bool Main;
        bool Each;
    };
    const Case cases[] = {
        {"defaults", {}, false, true},
        {"both stored", {{"PersistMainPrinter", true}, {"PersistReportSeetings", false}}, true, false},
        // The older key is read instead of the new one, then deleted.
        {"older key on", {{"RememberMainPrinter", true}, {"PersistMainPrinter", false}}, true, true},
        {"older key off", {{"RememberMainPrinter", false}, {"PersistMainPrinter", true}}, false, true},
    };
    for (const Case& c : cases)
    {
        Settings().EraseSection("Printer");
        for (const auto& [key, value] : c.Stored)
            Settings().WriteBool("Printer", key, value);
        auto window = NewWindow();
        TPrintWindowPrinters& printers = *window->Printers();
        EXPECT_EQ(printers.RememberMain(), c.Main) << c.Name;
        EXPECT_EQ(printers.RememberEach(), c.Each) << c.Name;
        EXPECT_EQ(printers.RememberMainItem()->text(), "Remember &Main Printer Settings");
        EXPECT_EQ(printers.RememberEachItem()->text(), "Remember &Individual Report Settings");
        EXPECT_FALSE(Settings().ValueExists("Printer", "RememberMainPrinter")) << c.Name;

        // The agent flips both; SaveSettings writes the new keys.
        printers.SetRememberMain(!c.Main);
        printers.SetRememberEach(!c.Each);
        window->SaveSettings();
        EXPECT_EQ(Settings().ReadBool("Printer", "PersistMainPrinter", c.Main), !c.Main) << c.Name;
        EXPECT_EQ(Settings().ReadBool("Printer", "PersistReportSeetings", c.Each), !c.Each) << c.Name;
        window.reset();
        FinalizePrinterMemory();
    }
}

TEST_F(PrinterSettingsWindow, ReportSettingsAreRememberedForTheNextRun)
{
    {
        auto window = NewWindow();
        TPrinterSettingsMenuLogic logic;
        // 2000: customized, then the check taken off again.
        ASSERT_TRUE(logic.Open(window->Tree().FindByID("2000")));
        logic.SetCustomize(true);
        logic.SelectPrinter(PdfFilePrinterName);
        logic.SelectPaper("A4");
        logic.SetPortrait(true);
        logic.SetCustomize(false);
        // 2001: customized and on.
        ASSERT_TRUE(logic.Open(window->Tree().FindByID("2001")));
        logic.SetCustomize(true);
        logic.SelectPrinter(PdfFilePrinterName);
        logic.SelectPaper("A5");
        window->SaveSettings();
        window.reset();
        FinalizePrinterMemory();
    }
    EXPECT_EQ(Stored("2000"), "0," + EncodeINIValue("PDF+File,A4,0"));
    EXPECT_EQ(Stored("2001"), "1," + EncodeINIValue("PDF+File,A5,1"));
    EXPECT_EQ(Stored("2002"), "<none>");

    auto window = NewWindow();
    TPrintNode* off = window->Tree().FindByID("2000");
    EXPECT_FALSE(off->CustomPrinterCfg);
    EXPECT_EQ(off->PrinterSettings.toString(), "PDF+File,A4,0");
    EXPECT_TRUE(window->Tree().FindByID("2001")->CustomPrinterCfg);
    EXPECT_TRUE(window->Tree().FindByID("2002")->PrinterSettings.isNull());
    // Shown again with the check up and the stored choice.
    TPrinterSettingsMenuLogic logic;
    ASSERT_TRUE(logic.Open(off));
    EXPECT_FALSE(logic.Customize());
    EXPECT_EQ(logic.Printer(), PdfFilePrinterName);
    EXPECT_EQ(logic.Paper(), "A4");
    EXPECT_TRUE(logic.Portrait());
    // The options menu: no main printer remembered, some report settings on.
    window->Printers()->UpdateOptionItems();
    EXPECT_FALSE(window->Printers()->RememberMainItem()->isEnabled());
    EXPECT_TRUE(window->Printers()->RememberEachItem()->isEnabled());
    EXPECT_TRUE(window->Printers()->ClearAllItem()->isEnabled());

    // Cleared in the tree: the entry goes at the next save.
    ASSERT_TRUE(logic.Open(window->Tree().FindByID("2001")));
    logic.Clear();
    window->SaveSettings();
    window.reset();
    FinalizePrinterMemory();
    EXPECT_EQ(Stored("2001"), "<none>");
    EXPECT_EQ(Stored("2000"), "0," + EncodeINIValue("PDF+File,A4,0"));
}

TEST_F(PrinterSettingsWindow, TheEndOfTheRunStoresOnlyWhenAWindowExisted)
{
    const QString mainSettings = EncodeINIValue("Printer=PDF File\nPaper=A4");
    struct Case
    {
        const char* Name;
        bool Window;
        bool RememberMain;
        QString Default;   // stored afterwards
        QString Report;
    };
    const Case cases[] = {
        {"no window", false, true, "Old+Printer,raw", "1,Old"},
        {"main not remembered", true, false, "<none>", "1,Old"},
        {"main remembered", true, true, "PDF+File," + mainSettings, "1,Old"},
    };
    for (const Case& c : cases)
    {
        RemoveStore();
        Store("Default", "Old+Printer,raw");
        Store("2000", "1,Old");
        PrinterMemory().SetMainPrinter(PdfFilePrinterName, mainSettings);
        if (c.Window)
        {
            Settings().WriteBool("Printer", "PersistMainPrinter", true);
            auto window = NewWindow();
            // Loading took the stored main printer; "Setup Printer" chose
            // another one.
            EXPECT_EQ(PrinterMemory().MainPrinterName(), "Old Printer") << c.Name;
            PrinterMemory().SetMainPrinter(PdfFilePrinterName, mainSettings);
            window->Printers()->SetRememberMain(c.RememberMain);
            window->SaveSettings();
        }
        FinalizePrinterMemory();
        EXPECT_EQ(Stored("Default"), c.Default) << c.Name;
        EXPECT_EQ(Stored("2000"), c.Report) << c.Name;
        EXPECT_FALSE(PrinterMemory().HasMainPrinter()) << c.Name;
    }
}

TEST_F(PrinterSettingsWindow, SetupPrinterRemembersTheChoiceAndCancelChangesNothing)
{
    FHost.First = &FPrintable;
    auto window = NewWindow();
    window->SetMainPrinter(PdfFilePrinterName, FDir.filePath("out.pdf"));
    QList<QPageLayout> seen;
    bool accept = false;
    window->Printers()->SetDialog([&](QPrinter& aPrinter) {
        seen << aPrinter.pageLayout();
        if (!accept)
        {
            aPrinter.setPageSize(QPageSize(QPageSize::Legal));
            return false;
        }
        aPrinter.setOutputFormat(QPrinter::PdfFormat);
        aPrinter.setPageSize(QPageSize(QPageSize::A4));
        aPrinter.setCopyCount(2);
        return true;
    });

    window->SetupPrinter();
    ASSERT_EQ(seen.size(), 1);
    // Nothing remembered yet: the first printable window's orientation.
    EXPECT_EQ(seen[0].orientation(), QPageLayout::Landscape);
    EXPECT_FALSE(PrinterMemory().HasMainPrinter());
    EXPECT_TRUE(PrinterMemory().MainPrinterName().isEmpty());
    window->Printers()->UpdateOptionItems();
    EXPECT_FALSE(window->Printers()->RememberMainItem()->isEnabled());

    accept = true;
    window->SetupPrinter();
    ASSERT_TRUE(PrinterMemory().HasMainPrinter());
    EXPECT_EQ(PrinterMemory().MainPrinterName(), PdfFilePrinterName);
    EXPECT_EQ(window->MainPrinterName(), PdfFilePrinterName);
    QPrinter back;
    ASSERT_TRUE(LoadPrinterDeviceSettings(back, PrinterMemory().MainPrinterSettings()));
    EXPECT_EQ(back.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(back.copyCount(), 2);
    window->Printers()->UpdateOptionItems();
    EXPECT_TRUE(window->Printers()->RememberMainItem()->isEnabled());
    EXPECT_TRUE(window->Printers()->ClearAllItem()->isEnabled());

    // The next setup starts from the remembered printer; cancelling it
    // keeps what was remembered.
    accept = false;
    const QString remembered = PrinterMemory().MainPrinterSettings();
    window->SetupPrinter();
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[2].pageSize().id(), QPageSize::A4);
    EXPECT_EQ(PrinterMemory().MainPrinterSettings(), remembered);

    // "Report Information": a double click on the settings area shows the
    // printable size of a new report on that printer (A4 landscape, the
    // new report's quarter-inch margins), a second one hides it.
    QWidget* area = window->findChild<QWidget*>("lgSettings");
    ASSERT_NE(area, nullptr);
    QGroupBox* info = window->Printers()->ReportInformation();
    EXPECT_TRUE(info->isHidden());
    QTest::mouseDClick(area, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(info->isHidden());
    EXPECT_EQ(info->title(), "Report Information");
    EXPECT_EQ(window->findChild<QLabel*>("lblPrintableHeight")->text(), "7.77\"");
    EXPECT_EQ(window->findChild<QLabel*>("lblPrintableWidth")->text(), "11.19\"");
    // PELX_REPORT_INFO_PNG names a picture of the window showing the group.
    if (const QString png = qEnvironmentVariable("PELX_REPORT_INFO_PNG"); !png.isEmpty())
    {
        window->resize(1000, 650);
        window->grab().save(png);
    }
    QTest::mouseDClick(area, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(info->isHidden());
}

TEST_F(PrinterSettingsWindow, ClearAllAsksThenClearsEveryReportButNotTheMainPrinter)
{
    Store("2000", "1," + EncodeINIValue("PDF+File,A4,0"));
    Store("2001", "0," + EncodeINIValue("PDF+File,A5,1"));
    auto window = NewWindow();
    PrinterMemory().SetMainPrinter(PdfFilePrinterName, EncodeINIValue("Printer=PDF File"));
    ASSERT_EQ(PrinterMemory().List().Count(), 2);

    FHost.FUi.Answers.push_back(mrNo);
    window->Printers()->ClearAllItem()->trigger();
    ASSERT_EQ(FHost.FUi.Questions.size(), 1u);
    EXPECT_EQ(FHost.FUi.Questions[0].Caption, "Clear Custom Printer Settings");
    EXPECT_EQ(FHost.FUi.Questions[0].Text, "Do you wish to clear all custom printer settings?");
    EXPECT_EQ(FHost.FUi.Questions[0].Buttons, mbYesNo);
    EXPECT_TRUE(window->Tree().FindByID("2000")->CustomPrinterCfg);
    EXPECT_EQ(PrinterMemory().List().Count(), 2);

    FHost.FUi.Answers.push_back(mrYes);
    window->Printers()->ClearAllItem()->trigger();
    for (const char* id : {"2000", "2001", "2002"})
    {
        EXPECT_FALSE(window->Tree().FindByID(id)->CustomPrinterCfg) << id;
        EXPECT_TRUE(window->Tree().FindByID(id)->PrinterSettings.isNull()) << id;
    }
    EXPECT_EQ(PrinterMemory().List().Count(), 0);
    EXPECT_TRUE(PrinterMemory().HasMainPrinter());
    window->Printers()->UpdateOptionItems();
    EXPECT_FALSE(window->Printers()->RememberEachItem()->isEnabled());
    EXPECT_TRUE(window->Printers()->ClearAllItem()->isEnabled());
}

// From the registry to the tree, the pop-up over the tree and the pages
// of the preview.
TEST_F(PrinterSettingsWindow, ARememberedSettingShapesThePreviewAndThePopupChangesIt)
{
    QTemporaryDir custom;
    ASSERT_TRUE(custom.isValid());
    for (const char* name : {"Summary.json", "Notes.json"})
    {
        QFile file(custom.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(SimpleTemplate(name));
    }
    QFile ini(custom.filePath("KTWReportsTest.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[DAT]\nCount=2\n"
              "[DAT_1]\nCATEGORY=Household\nFile=Summary.json\nName=Household Summary\nFixedOrientation=0\n"
              "[DAT_2]\nCATEGORY=Household\nFile=Notes.json\nName=Household Disclosures\n");
    ini.close();
    SetCommandLineArgs({"/CustomReports:" + custom.path()});
    Store("Summary.json", "1," + EncodeINIValue("PDF+File,A4,1"));

    auto window = std::make_unique<TfrmPELXPrint>(FHost);
    window->resize(1000, 650);
    ASSERT_TRUE(PrintReports(*window, FHost, &FPrintable));
    ASSERT_TRUE(window->DisclaimerErrors().isEmpty()) << window->DisclaimerErrors().join('\n').toStdString();
    TPrintNode* summary = window->Tree().FindByID("Summary.json");
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->CustomPrinterCfg);
    EXPECT_EQ(summary->PrinterSettings.toString(), "PDF+File,A4,1");
    window->SetCoverPage(false);
    if (!summary->IsSelected())
        window->ToggleReport(summary);
    TPrintNode* notes = window->Tree().FindByID("Notes.json");
    ASSERT_NE(notes, nullptr);
    if (!notes->IsSelected())
        window->ToggleReport(notes);

    window->Preview();
    ASSERT_TRUE(FHost.FUi.Errors.isEmpty()) << FHost.FUi.Errors.join('\n').toStdString();
    ASSERT_TRUE(window->PreviewVisible());
    // The summary on A4 landscape, the notes on the template's Letter.
    EXPECT_EQ(PdfPageSizes(window->PreviewPdf(), FDir.path()), QStringList({"842 x 595", "612 x 792"}));

    // The pop-up over the summary's line of the tree.
    window->show();
    QTest::qWait(50);
    QAbstractItemView* view = window->TreeView();
    QPoint at(-1, -1);
    for (int y = 1; y < view->viewport()->height() && at.y() < 0; y += 2)
        if (window->NodeAt(QPoint(30, y)) == summary)
            at = QPoint(30, y);
    ASSERT_GE(at.y(), 0);
    ASSERT_TRUE(window->Printers()->PopupForTree(at));
    TPrinterSettingsMenu* menu = window->Printers()->Menu();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->CustomizeItem()->isChecked());
    EXPECT_TRUE(menu->LandscapeItem()->isChecked());
    // PELX_PRINTER_WINDOW_PNG names a picture of the window with the menu.
    if (const QString png = qEnvironmentVariable("PELX_PRINTER_WINDOW_PNG"); !png.isEmpty())
    {
        QTest::qWait(100);
        QPixmap shot = window->grab();
        QPainter painter(&shot);
        painter.drawPixmap(window->mapFromGlobal(menu->pos()), menu->grab());
        painter.end();
        shot.save(png);
    }
    // Portrait: the column changes and the preview is reset.
    menu->PortraitItem()->trigger();
    EXPECT_EQ(summary->PrinterSettings.toString(), "PDF+File,A4,0");
    EXPECT_FALSE(window->PreviewVisible());
    menu->hide();

    // No pop-up for the notes, whose orientation is fixed.
    QPoint notesAt(-1, -1);
    for (int y = 1; y < view->viewport()->height() && notesAt.y() < 0; y += 2)
        if (window->NodeAt(QPoint(30, y)) == notes)
            notesAt = QPoint(30, y);
    ASSERT_GE(notesAt.y(), 0);
    EXPECT_FALSE(window->Printers()->PopupForTree(notesAt));
    // Nor for the built-in cover page, whose orientation is fixed too.
    ASSERT_NE(window->CoverReport(), nullptr);
    EXPECT_FALSE(window->Printers()->PopupForCover(QPoint(2, 2)));
    EXPECT_FALSE(menu->isVisible());

    window->Preview();
    EXPECT_EQ(PdfPageSizes(window->PreviewPdf(), FDir.path()), QStringList({"595 x 842", "612 x 792"}));
    window.reset();
    SetCommandLineArgs({});
}

}   // namespace
