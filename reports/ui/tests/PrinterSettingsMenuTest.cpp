// The report tree's printer pop-up: when it opens, what it shows and
// enables, and what each change writes into the node's columns 9 and 10.
#include "reports/ui/PrinterSettingsMenu.h"
#include "database/PELXPrintClass.h"
#include "reports/ui/PrintLogic.h"
#include "tests/support/QtPrinters.h"

#include <QAction>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Three printers; the default one is "Office Laser" on "Letter".
TPrinterCatalogue TestPrinters()
{
    TPrinterCatalogue catalogue;
    catalogue.Printers = {"Office Laser", "PDF File", "Zebra"};
    catalogue.DefaultPrinter = "Office Laser";
    catalogue.PaperNames = [](const QString& aPrinter) -> QStringList {
        if (aPrinter == "Office Laser")
            return {"A4", "Legal", "Letter"};
        if (aPrinter == "PDF File")
            return {"A4", "A5", "Letter"};
        return {"4x6 Label"};
    };
    catalogue.CurrentPaper = [](const QString& aPrinter) -> QString {
        return aPrinter == "Zebra" ? "4x6 Label" : "Letter";
    };
    return catalogue;
}

TPrintNode ReportNode(bool aActive, const char* aSettings)
{
    TPrintNode node;
    node.Kind = pnkReport;
    node.ReportID = "2000";
    node.CustomPrinterCfg = aActive;
    node.PrinterSettings = aSettings ? QVariant(QString::fromUtf8(aSettings)) : QVariant();
    return node;
}

TEST(PrinterSettingsMenu, WhatTheMenuShowsAndEnablesForAReport)
{
    struct Case
    {
        bool Active;
        const char* Settings;   // null: none
        bool Customize;
        const char* Printer;
        const char* Paper;
        bool Portrait;
        bool ClearVisible;
        bool ClearEnabled;
    };
    const Case cases[] = {
        // No settings: the default printer's paper in landscape.
        {false, nullptr, false, "Office Laser", "Letter", false, false, false},
        {true, "Zebra,4x6+Label,0", true, "Zebra", "4x6 Label", true, true, true},
        // Stored while the check was off: shown with the check up.
        {false, "Zebra,4x6+Label,1", false, "Zebra", "4x6 Label", false, true, true},
        // A printer no longer installed and malformed texts: the defaults.
        {true, "Gone+Printer,A4,0", true, "Office Laser", "Letter", false, true, false},
        {true, "Office+Laser,Letter,2", true, "Office Laser", "Letter", false, true, false},
        {true, "garbage", true, "Office Laser", "Letter", false, true, false},
        // A paper the printer does not offer: the printer's own.
        {true, "Office+Laser,Tabloid,1", true, "Office Laser", "Letter", false, true, false},
        {true, "Office+Laser,A4,1", true, "Office Laser", "A4", false, true, true},
        {true, "PDF+File,Letter,1", true, "PDF File", "Letter", false, true, true},
        {true, "Office+Laser,Letter,0", true, "Office Laser", "Letter", true, true, true},
    };
    for (const Case& c : cases)
    {
        const std::string label = c.Settings ? c.Settings : "<null>";
        TPrintNode node = ReportNode(c.Active, c.Settings);
        TPrinterSettingsMenuLogic logic(TestPrinters());
        ASSERT_TRUE(logic.Open(&node)) << label;
        EXPECT_EQ(logic.Customize(), c.Customize) << label;
        EXPECT_EQ(logic.ItemsEnabled(), c.Customize) << label;
        EXPECT_EQ(logic.Printer(), c.Printer) << label;
        EXPECT_EQ(logic.Paper(), c.Paper) << label;
        EXPECT_EQ(logic.Portrait(), c.Portrait) << label;
        EXPECT_EQ(logic.ClearVisible(), c.ClearVisible) << label;
        EXPECT_EQ(logic.ClearEnabled(), c.ClearEnabled) << label;
        EXPECT_EQ(logic.Papers(), TestPrinters().PaperNames(c.Printer)) << label;
        // Opening writes nothing.
        EXPECT_EQ(node.CustomPrinterCfg, c.Active) << label;
        EXPECT_EQ(node.PrinterSettings.isNull(), c.Settings == nullptr) << label;
    }
}

TEST(PrinterSettingsMenu, NoMenuWithoutAReportOrForAFixedOrientation)
{
    TPrinterSettingsMenuLogic logic(TestPrinters());
    EXPECT_FALSE(logic.Open(nullptr));

    TPrintNode category;
    category.Kind = pnkCategory;
    category.ReportID = "Reports";
    EXPECT_FALSE(logic.Open(&category));

    TCalculatorReport fixed;
    fixed.SetReportID("1206");
    fixed.SetFixedOrientation(true);
    TPrintNode cover = ReportNode(true, "Zebra,4x6+Label,0");
    cover.Report = &fixed;
    EXPECT_FALSE(logic.Open(&cover));
    EXPECT_EQ(logic.Node(), nullptr);

    // A free report's object takes the node's columns when the menu opens.
    TCalculatorReport free;
    free.SetReportID("2000");
    TPrintNode node = ReportNode(true, "Zebra,4x6+Label,0");
    node.Report = &free;
    ASSERT_TRUE(logic.Open(&node));
    EXPECT_TRUE(free.CustomPrinterCfg());
    EXPECT_EQ(free.CustomReportSettings(), "Zebra,4x6+Label,0");
}

TEST(PrinterSettingsMenu, EachChangeWritesColumnsNineAndTen)
{
    using Change = std::function<void(TPrinterSettingsMenuLogic&)>;
    struct Case
    {
        const char* Name;
        bool Active;
        const char* Settings;
        Change Do;
        bool ExpectedActive;
        const char* Expected;   // null: column 10 null
    };
    const Case cases[] = {
        {"check on", false, nullptr, [](auto& l) { l.SetCustomize(true); }, true, "Office+Laser,Letter,1"},
        {"check off keeps the text", true, "Zebra,4x6+Label,0", [](auto& l) { l.SetCustomize(false); }, false,
         "Zebra,4x6+Label,0"},
        {"printer offering the paper", true, "Office+Laser,A4,1", [](auto& l) { l.SelectPrinter("PDF File"); }, true,
         "PDF+File,A4,1"},
        {"printer without the paper", true, "Office+Laser,Legal,0", [](auto& l) { l.SelectPrinter("PDF File"); }, true,
         "PDF+File,Letter,0"},
        {"paper", true, "Office+Laser,Letter,1", [](auto& l) { l.SelectPaper("Legal"); }, true, "Office+Laser,Legal,1"},
        {"portrait", true, "Office+Laser,Letter,1", [](auto& l) { l.SetPortrait(true); }, true,
         "Office+Laser,Letter,0"},
        {"landscape", true, "Zebra,4x6+Label,0", [](auto& l) { l.SetPortrait(false); }, true, "Zebra,4x6+Label,1"},
        // A change while the check is up keeps it up, and while down, down.
        {"paper with the check down", false, "Office+Laser,Letter,1", [](auto& l) { l.SelectPaper("A4"); }, false,
         "Office+Laser,A4,1"},
        {"clear", true, "Zebra,4x6+Label,0", [](auto& l) { l.Clear(); }, false, nullptr},
        // Names the lists do not hold change nothing.
        {"unknown printer", true, "Zebra,4x6+Label,0", [](auto& l) { l.SelectPrinter("Gone"); }, true,
         "Zebra,4x6+Label,0"},
        {"unknown paper", true, "Zebra,4x6+Label,0", [](auto& l) { l.SelectPaper("A4"); }, true, "Zebra,4x6+Label,0"},
    };
    for (const Case& c : cases)
    {
        TCalculatorReport report;
        report.SetReportID("2000");
        TPrintNode node = ReportNode(c.Active, c.Settings);
        node.Report = &report;
        TPrinterSettingsMenuLogic logic(TestPrinters());
        ASSERT_TRUE(logic.Open(&node)) << c.Name;
        c.Do(logic);
        EXPECT_EQ(node.CustomPrinterCfg, c.ExpectedActive) << c.Name;
        if (c.Expected)
            EXPECT_EQ(node.PrinterSettings.toString(), c.Expected) << c.Name;
        else
            EXPECT_TRUE(node.PrinterSettings.isNull()) << c.Name;
        // The report object follows the node.
        EXPECT_EQ(report.CustomPrinterCfg(), c.ExpectedActive) << c.Name;
        EXPECT_EQ(report.CustomReportSettings(), c.Expected ? c.Expected : "") << c.Name;
    }
}

TEST(PrinterSettingsMenu, ThePaperListIsFilledOnlyForAnotherPrinter)
{
    TPrinterSettingsMenuLogic logic(TestPrinters());
    TPrintNode a = ReportNode(true, "Zebra,4x6+Label,0");
    TPrintNode b = ReportNode(true, "Zebra,4x6+Label,1");
    TPrintNode c = ReportNode(false, nullptr);
    ASSERT_TRUE(logic.Open(&a));
    ASSERT_TRUE(logic.Open(&b));
    EXPECT_EQ(logic.PaperFills(), 1);
    ASSERT_TRUE(logic.Open(&c));
    EXPECT_EQ(logic.PaperFills(), 2);
    EXPECT_EQ(logic.Papers(), QStringList({"A4", "Legal", "Letter"}));
    logic.SelectPrinter("Zebra");
    EXPECT_EQ(logic.PaperFills(), 3);
    EXPECT_EQ(logic.Papers(), QStringList({"4x6 Label"}));
    EXPECT_EQ(logic.Paper(), "4x6 Label");
}

// The menu itself: its items follow the logic, a list change writes the
// node and the menu comes back at its place after the list closed it.
TEST(PrinterSettingsMenu, TheMenuShowsTheLogicAndReopensAfterAListChange)
{
    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    TPrinterSettingsMenu menu(&owner, TestPrinters());
    QList<TPrintNode*> changed;
    QObject::connect(&menu, &TPrinterSettingsMenu::Changed, &menu, [&](TPrintNode* aNode) { changed << aNode; });

    TPrintNode node = ReportNode(false, "Zebra,4x6+Label,0");
    const QPoint place = owner.mapToGlobal(QPoint(40, 40));
    ASSERT_TRUE(menu.PopupFor(&node, place));
    EXPECT_TRUE(menu.isVisible());
    EXPECT_FALSE(menu.CustomizeItem()->isChecked());
    EXPECT_FALSE(menu.PrinterList()->isEnabled());
    EXPECT_FALSE(menu.PortraitItem()->isEnabled());
    EXPECT_TRUE(menu.PortraitItem()->isChecked());
    EXPECT_FALSE(menu.LandscapeItem()->isChecked());
    EXPECT_TRUE(menu.ClearItem()->isVisible());
    EXPECT_EQ(menu.PrinterList()->currentText(), "Zebra");
    EXPECT_EQ(menu.PaperList()->currentText(), "4x6 Label");

    menu.CustomizeItem()->trigger();
    EXPECT_TRUE(node.CustomPrinterCfg);
    EXPECT_TRUE(menu.PrinterList()->isEnabled());
    EXPECT_TRUE(menu.LandscapeItem()->isEnabled());

    // A printer chosen from the list: columns written, the paper list
    // refilled and the menu shown again where it was.
    const int pdf = menu.PrinterList()->findText("PDF File");
    ASSERT_GE(pdf, 0);
    menu.PrinterList()->setCurrentIndex(pdf);
    emit menu.PrinterList()->activated(pdf);
    EXPECT_TRUE(menu.ReopenPending());
    menu.hide();   // as the list's closing closes the menu
    EXPECT_TRUE(menu.HasPlace());
    QTest::qWait(20);
    EXPECT_FALSE(menu.ReopenPending());
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(node.PrinterSettings.toString(), "PDF+File,Letter,0");
    QStringList papers;
    for (int i = 0; i < menu.PaperList()->count(); ++i)
        papers << menu.PaperList()->itemText(i);
    EXPECT_EQ(papers, QStringList({"A4", "A5", "Letter"}));
    EXPECT_EQ(menu.PaperList()->currentText(), "Letter");
    // PELX_PRINTER_MENU_PNG names a picture of the open menu.
    if (const QString png = qEnvironmentVariable("PELX_PRINTER_MENU_PNG"); !png.isEmpty())
        menu.grab().save(png);

    menu.ClearItem()->trigger();
    EXPECT_FALSE(node.CustomPrinterCfg);
    EXPECT_TRUE(node.PrinterSettings.isNull());
    EXPECT_EQ(changed.size(), 3);
    // Closed without a pending reopening, the place is forgotten.
    menu.hide();
    EXPECT_FALSE(menu.HasPlace());

    TCalculatorReport fixed;
    fixed.SetFixedOrientation(true);
    node.Report = &fixed;
    EXPECT_FALSE(menu.PopupFor(&node, place));
    EXPECT_FALSE(menu.isVisible());
}

}   // namespace
