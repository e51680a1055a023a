// A disclaimer written on the "Printing:Disclaimer Options" page with the
// memo's tag menu, printed on the disclaimer page report (template 1450)
// through the catalogue, the main data module and the report engine, and
// read back from the PDF: the words without their tags, in bold and italic
// fonts.
#include "reports/tests/ArchiveTestSupport.h"

#include "core/AgentSetup.h"
#include "core/CmdLine.h"
#include "database/MasterdmReports.h"
#include "database/SetupReportsClass.h"
#include "platform/report/ReportDisplayList.h"
#include "platform/report/ReportFunctions.h"
#include "platform/report/ReportGenerator.h"
#include "platform/report/ReportPdf.h"
#include "platform/report/ReportScript.h"
#include "platform/report/ReportTemplate.h"
#include "reports/LanguagesDatabase.h"
#include "reports/Multilingual.h"
#include "reports/PELXPrintdm.h"
#include "reports/PrintRAPassThrough.h"
#include "reports/ReportsDatabase.h"
#include "reports/dmLanguages.h"
#include "reports/tests/CatalogTestSupport.h"
#include "reports/ui/SetupPrintingDisclaimer.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>

namespace {

// Sets up what a disclaimer needs on its way from the setup page to a PDF: the main data module on
// the test database, report and language databases built in a temporary folder, the catalogue that
// supplies the template, and the functions its scripts call. Print runs the whole chain, and
// Fonts, Select and Item help to read the result and to work the page's memo and menu.
class DisclaimerPrint : public ArchiveTest
{
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        FDM = std::make_unique<TdmMaster>(*FDB);
        ASSERT_NE(FDM->AgentSetup(), nullptr);
        // The languages folder lies beside the reports folder, so both are reached from their
        // common parent.
        const QString data = QFileInfo(ShippedReportsFolder()).absolutePath();
        ASSERT_FALSE(data.isEmpty());
        BuildReportsDatabase(data + "/reports", FSupport.filePath("KTWReports.FDB"));
        BuildLanguagesDatabase(data + "/languages", FSupport.filePath("KTWLanguages.FDB"));
        // The command line must name the folder with the built databases before the catalogue is
        // created. FreeMultilingual, called here and in TearDown, keeps language data loaded by
        // one test from reaching the next.
        SetCommandLineArgs({"/SupportPath:" + FSupport.path()});
        FreeMultilingual();
        FCatalogue = std::make_unique<TdmPELXPrint>();
        RegisterPassThroughFunctions(FFunctions);
        const int id = InsertClient("Ann", "Lee");
        // The value carries its own quotes because it is passed as an SQL literal.
        InsertPerson(id, csClient, "DOB", "'1960-04-15'");
        FDM->LoadFile(id);
    }
    void TearDown() override
    {
        FCatalogue.reset();
        FreeMultilingual();
        SetCommandLineArgs({});
        ArchiveTest::TearDown();
    }

    // The disclaimer page printed to PDF; the file's name.
    QString Print()
    {
        // Both preparation calls come before the pipelines are collected, so the generator works
        // on data made ready for this print.
        FDM->Reports().BeforePrint();
        FDM->Reports().PreparePrint();
        TDateTime revised = 0;
        const QByteArray json = FCatalogue->LoadDBReport(1450, revised);
        TppReport report;
        LoadReportTemplate(json, report, "1450");
        std::vector<TppDataPipeline*> pipelines = FDM->Reports().Pipelines();
        // The cover pipeline belongs to the catalogue, not to the data module, so it is added to
        // the list separately.
        pipelines.push_back(&FCatalogue->plReportCover());
        TppReportGenerator generator(report, "1450");
        generator.SetPipelines(pipelines);
        // The generator gets only the address of the host, which must therefore live until
        // Generate has finished.
        TReportScriptHost host("1450", FFunctions);
        generator.SetEventHost(&host);
        TReportDocument document;
        generator.Generate(document);
        // Each call writes to the same file, so a test has to read the text of one print before it
        // starts another.
        const QString pdf = FSupport.filePath("1450.pdf");
        WriteReportPdf(document, pdf);
        return pdf;
    }

    // Lists the fonts of the PDF with the pdffonts tool. If the tool cannot be started the result
    // is empty, and the font checks then fail.
    static QString Fonts(const QString& aPdf)
    {
        QProcess p;
        p.start("pdffonts", {aPdf});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // Selects the first occurrence of the word: the first setPosition places the anchor, the
    // second moves the cursor and keeps it. A failed ASSERT leaves this helper but not the calling
    // test.
    static void Select(QPlainTextEdit* aMemo, const QString& aWord)
    {
        const int at = static_cast<int>(aMemo->toPlainText().indexOf(aWord));
        ASSERT_GE(at, 0) << aWord.toStdString();
        QTextCursor c(aMemo->document());
        c.setPosition(at);
        c.setPosition(at + static_cast<int>(aWord.size()), QTextCursor::KeepAnchor);
        aMemo->setTextCursor(c);
    }

    // Captions are compared in full, including the & of the shortcut key. An unknown caption gives
    // null.
    static QAction* Item(TfrmSetupReportDisclaimer& aPage, const QString& aCaption)
    {
        for (QAction* a : aPage.PopupMenu()->actions())
            if (a->text() == aCaption)
                return a;
        return nullptr;
    }

    QTemporaryDir FSupport;
    TraFunctionRegistry FFunctions;
    std::unique_ptr<TdmPELXPrint> FCatalogue;
};

TEST_F(DisclaimerPrint, TagsWrittenOnThePagePrintAsBoldAndItalicWords)
{
    auto* settings = GetConfigAs<TReportsSetup>("Reports");
    ASSERT_NE(settings, nullptr);
    // The page is made required and the built-in text switched off, so the print has to take the
    // custom text.
    settings->SetDisclaimerPageInclusion(dpoRequired);
    settings->SetUseDefaultPageDisclaimer(false);
    settings->SetCustomPageDisclaimerText("Projections are hypothetical and never guaranteed.\r\n\r\n"
                                          "Ask your adviser before acting.");
    {
        TfrmSetupReportDisclaimer page;
        page.show();
        page.LoadSettings();
        auto* memo = page.findChild<QPlainTextEdit*>("memDisclaimer");
        ASSERT_NE(memo, nullptr);
        const std::vector<std::pair<QString, QString>> edits{
            {"hypothetical", "&Bold"}, {"never guaranteed", "&Italic"}, {"adviser", "&Underline"}};
        for (const auto& [word, item] : edits)
        {
            // The word is looked up afresh for every edit, because tags already inserted shift the
            // text behind them. The menu is prepared after the selection that its command will
            // wrap.
            Select(memo, word);
            page.PreparePopup(QPoint(5, 5));
            ASSERT_NE(Item(page, item), nullptr);
            Item(page, item)->trigger();
        }
        // The font tag goes to the very start of the text although "adviser" was the last
        // selection. The expected text also shows the stored CR LF pairs as single line feeds in
        // the memo.
        Item(page, "Default Font")->trigger();
        EXPECT_EQ(memo->toPlainText(),
                  "<DefaultFont \"NAME=DejaVu Sans\" SIZE=10 COLOR=0>Projections are <BOLD>hypothetical</BOLD> and "
                  "<ITALIC>never guaranteed</ITALIC>.\n\nAsk your <UNDERLINE>adviser</UNDERLINE> before acting.");
        // Print reads the settings and not the page, so the edited text has to be saved before the
        // page is closed.
        page.SaveSettings();
    }

    const QString pdf = Print();
    // Line breaks from the page layout are folded into single spaces, so a sentence is found even
    // when it wraps.
    const QString text = ArchivePdfText(pdf).simplified();
    EXPECT_TRUE(text.contains("Projections are hypothetical and never guaranteed.")) << text.toStdString();
    EXPECT_TRUE(text.contains("Ask your adviser before acting.")) << text.toStdString();
    for (const char* tag : {"<", ">", "BOLD", "ITALIC", "UNDERLINE", "DefaultFont"})
        EXPECT_FALSE(text.contains(tag)) << tag << "\n" << text.toStdString();
    // The bold and the italic words are set in the bold and oblique faces.
    const QString fonts = Fonts(pdf);
    EXPECT_TRUE(fonts.contains("Bold")) << fonts.toStdString();
    // The slanted face is called Oblique in some font families, DejaVu Sans among them, and Italic
    // in others.
    EXPECT_TRUE(fonts.contains("Oblique") || fonts.contains("Italic")) << fonts.toStdString();
}

TEST_F(DisclaimerPrint, TheRestoredDefaultPrintsWithItsVariablesFilled)
{
    auto* settings = GetConfigAs<TReportsSetup>("Reports");
    ASSERT_NE(settings, nullptr);
    settings->SetUseDefaultPageDisclaimer(false);
    {
        TfrmSetupReportDisclaimer page;
        page.LoadSettings();
        // Puts the default text and header into the page, and saving then stores them as the
        // custom disclaimer.
        page.RestoreDefault();
        page.SaveSettings();
    }
    EXPECT_EQ(settings->CustomPageDisclaimerHeader(), "Disclaimer");
    // The first text is extracted before the second Print replaces the file.
    const QString custom = ArchivePdfText(Print()).simplified();
    settings->SetUseDefaultPageDisclaimer(true);
    const QString builtIn = ArchivePdfText(Print()).simplified();
    // The same text either way, tags and variables resolved.
    EXPECT_EQ(custom, builtIn);
    // A percent sign left in the text would be a variable that was not filled in, and a < below a
    // tag that was printed instead of applied.
    EXPECT_FALSE(custom.contains("%")) << custom.toStdString();
    EXPECT_FALSE(custom.contains("<")) << custom.toStdString();
    // Two empty prints would also be equal, so the length makes sure that there was a real text to
    // compare.
    EXPECT_GT(custom.size(), 1000);
}

}   // namespace
