// The report viewer frame offscreen: pages, zoom, find, printing into a PDF
// file printer and saving into the report folder.
#include "reports/tests/ArchiveTestSupport.h"

#include "core/types/Exception.h"
#include "database/SetupReportsClass.h"
#include "reports/ui/ArchiveLogic.h"
#include "reports/ui/ReportViewerFrame.h"
#include "tests/support/FileSizeLimit.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Keeps a viewer frame of 800 by 600 shown for each test on top of the archive fixture, whose
// scripted user interface collects the error messages. Dialogs are replaced by callbacks set on
// the frame, and FOut is a temporary folder for the files a test prints or saves.
class ReportViewerFrame : public ArchiveTest
{
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        FFrame = std::make_unique<TframeReportViewer>();
        FFrame->resize(800, 600);
        FFrame->show();
    }
    // The frame is destroyed before the archive fixture is taken down, the reverse of SetUp, so it
    // does not outlive what the base class provides.
    void TearDown() override
    {
        FFrame.reset();
        ArchiveTest::TearDown();
    }
    // Looks a button up by its object name. A name the frame does not have gives null, so the
    // names in the tests must match those in the frame.
    QToolButton* Button(const char* aName) { return FFrame->findChild<QToolButton*>(aName); }

    std::unique_ptr<TframeReportViewer> FFrame;
    QTemporaryDir FOut;
};

TEST_F(ReportViewerFrame, PagesOfTheDocumentAreWalkedByTheButtons)
{
    FFrame->LoadFromStream(MakeTestPdf({"Page one", "Page two", "Page three"}));
    ASSERT_TRUE(FFrame->HasDocument());
    EXPECT_EQ(FFrame->PageCount(), 3);
    EXPECT_EQ(FFrame->CurrentPage(), 0);
    // Pages count from 0, and each step starts where the one before ended: 0, 1, 2, 1, 2, 0. A
    // disabled button ignores click(), so a wrong enabled state would also show up as a page that
    // did not change.
    struct
    {
        const char* Button;
        int Page;
        bool PreviousEnabled;
        bool NextEnabled;
    } steps[] = {{"btnNextPage", 1, true, true},
                 {"btnNextPage", 2, true, false},
                 {"btnPreviousPage", 1, true, true},
                 {"btnLastPage", 2, true, false},
                 {"btnFirstPage", 0, false, true}};
    for (const auto& s : steps)
    {
        Button(s.Button)->click();
        EXPECT_EQ(FFrame->CurrentPage(), s.Page) << s.Button;
        EXPECT_EQ(Button("btnPreviousPage")->isEnabled(), s.PreviousEnabled) << s.Button;
        EXPECT_EQ(Button("btnNextPage")->isEnabled(), s.NextEnabled) << s.Button;
    }
    // Going past the ends stays on the last and first page.
    FFrame->GoToPage(7);
    // The document has three pages, so 7 is held at index 2 and -3 below at index 0.
    EXPECT_EQ(FFrame->CurrentPage(), 2);
    FFrame->GoToPage(-3);
    EXPECT_EQ(FFrame->CurrentPage(), 0);
}

TEST_F(ReportViewerFrame, ZoomStepsThroughTheListAndStopsAtItsEnds)
{
    FFrame->LoadFromStream(MakeTestPdf({"Zoom"}));
    auto* list = FFrame->findChild<QComboBox*>("cbZoom");
    ASSERT_NE(list, nullptr);
    list->setCurrentIndex(list->findText("100%"));
    // Setting the index from code does not emit activated, which Qt sends for a choice by the
    // user, so the signal is raised by hand.
    emit list->activated(list->currentIndex());
    EXPECT_DOUBLE_EQ(FFrame->ZoomFactor(), 1.0);
    Button("btnZoomIn")->click();
    EXPECT_DOUBLE_EQ(FFrame->ZoomFactor(), 1.25);
    EXPECT_EQ(list->currentText(), "125%");
    // Two steps down from 125% pass 100% and end at 75%.
    Button("btnZoomOut")->click();
    Button("btnZoomOut")->click();
    EXPECT_DOUBLE_EQ(FFrame->ZoomFactor(), 0.75);
    // Twenty steps are meant to run past the end of the list, so the calls made at the smallest
    // zoom must leave it unchanged. The loop below does the same at the largest.
    for (int i = 0; i < 20; ++i)
        FFrame->ZoomOut();
    EXPECT_DOUBLE_EQ(FFrame->ZoomFactor(), TframeReportViewer::ZoomSteps().first());
    for (int i = 0; i < 20; ++i)
        FFrame->ZoomIn();
    EXPECT_DOUBLE_EQ(FFrame->ZoomFactor(), TframeReportViewer::ZoomSteps().last());
}

TEST_F(ReportViewerFrame, FindGoesToThePagesOfTheMatchesInTurn)
{
    FFrame->LoadFromStream(
        MakeTestPdf({"Introduction", "Social Security estimate", "Summary", "More on social security"}));
    // The search ignores case: it finds "Social Security" on page index 1 and "social security" on
    // index 3, which makes two matches.
    EXPECT_TRUE(FFrame->FindNext("social security"));
    EXPECT_EQ(FFrame->FindCount(), 2);
    EXPECT_EQ(FFrame->CurrentPage(), 1);
    EXPECT_TRUE(FFrame->FindNext("social security"));
    EXPECT_EQ(FFrame->CurrentPage(), 3);
    // After the last match the search starts over.
    EXPECT_TRUE(FFrame->FindNext("social security"));
    EXPECT_EQ(FFrame->CurrentPage(), 1);
    // A text that is not found leaves the reader on the current page.
    EXPECT_FALSE(FFrame->FindNext("annuity"));
    EXPECT_EQ(FFrame->CurrentPage(), 1);
}

TEST_F(ReportViewerFrame, PrintsEveryPageIntoThePdfFilePrinter)
{
    FFrame->LoadFromStream(7, "Ann Lee", MakeTestPdf({"First printed page", "Second printed page"}), true, "Plan",
                           "Gap Analysis");
    const QString file = FOut.filePath("printed.pdf");
    // Stands in for the printer dialog: it directs the given printer into a file and returns true
    // to go on. Returning false, as further down, means the user cancelled.
    FFrame->SetChoosePrinter([&](QPrinter& aPrinter) {
        TframeReportViewer::SetupPdfFilePrinter(aPrinter, file);
        return true;
    });
    Button("btnPrint")->click();
    ASSERT_TRUE(QFile::exists(file));
    // The pages are printed as pictures: two pages, nothing else.
    QFile printed(file);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    // A second frame reads the printed file back, so the page count comes from the file and not
    // from the document still loaded in FFrame.
    TframeReportViewer check;
    check.LoadFromStream(printed.readAll());
    EXPECT_EQ(check.PageCount(), 2);
    // The extracted text ends each page with a form feed, so two of them confirm two pages.
    EXPECT_EQ(ArchivePdfText(file).count('\f'), 2);

    // Nothing is printed when no printer is chosen or nothing is shown.
    QFile::remove(file);
    FFrame->SetChoosePrinter([](QPrinter&) { return false; });
    FFrame->Print();
    EXPECT_FALSE(QFile::exists(file));
    FFrame->Clear();
    // Here the printer is ready, so the false result comes from the cleared frame alone.
    QPrinter printer;
    TframeReportViewer::SetupPdfFilePrinter(printer, file);
    EXPECT_FALSE(FFrame->PrintTo(printer));
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(ReportViewerFrame, SavesIntoTheReportFolderAsPDFAndRemembersTheFolder)
{
    auto* setup = GetConfigAs<TReportsSetup>("Reports");
    ASSERT_NE(setup, nullptr);
    const QString folder = FOut.filePath("reports");
    QDir().mkpath(folder);
    // The save dialog is to start in this folder, which needs both the path and the location
    // setting rdlSpecificPath.
    setup->SetDefaultReportPath(folder);
    setup->SetReportDefaultLocation(rdlSpecificPath);
    const QString other = FOut.filePath("other");
    QDir().mkpath(other);
    const QByteArray pdf = MakeTestPdf({"Saved"});
    FFrame->LoadFromStream(pdf);

    QString startedIn;
    QString filter;
    // Takes the place of the save dialog: it records what the frame offered and answers with a
    // file in another folder and with a wrong extension.
    FFrame->SetChooseSaveFile([&](const QString& aFolder, const QString& aFilter) {
        startedIn = aFolder;
        filter = aFilter;
        return other + "/Lee plan.txt";
    });
    ASSERT_TRUE(Button("btnSave")->isEnabled());
    Button("btnSave")->click();
    EXPECT_EQ(startedIn, folder);
    EXPECT_EQ(filter, "PDF File (*.pdf)|*.pdf|");
    // The extension is replaced, so "Lee plan.txt" is written as "Lee plan.PDF", with the bytes of
    // the loaded stream unchanged.
    QFile saved(other + "/Lee plan.PDF");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), pdf);
    EXPECT_EQ(setup->LastReportPath(), other);

    // Cancelled: nothing written, nothing remembered.
    setup->SetLastReportPath(folder);
    FFrame->SetChooseSaveFile([](const QString&, const QString&) { return QString(); });
    FFrame->SaveShownPDF();
    EXPECT_EQ(setup->LastReportPath(), folder);
    // Save only while a document is shown.
    FFrame->Clear();
    EXPECT_FALSE(Button("btnSave")->isEnabled());
    // SaveTo returns an empty string when it has written nothing.
    EXPECT_EQ(FFrame->SaveTo(other + "/empty.pdf"), "");
}

// A save that fails (a full disk, a folder that takes no files) is shown
// with the file's name, and whatever the file held before stays.
TEST_F(ReportViewerFrame, ASaveThatFailsIsShownAndLeavesTheOldFile)
{
    const QByteArray pdf = MakeTestPdf({"Saved"});
    FFrame->LoadFromStream(pdf);
    const QString kept = FOut.filePath("Lee plan.PDF");
    ASSERT_TRUE(WriteTestFile(kept, "old report"));
    // Starts with a text SaveTo would not return, so the empty result below must come from the
    // call.
    QString written = "not called";
    {
        // The limit applies only inside this block. It has to be lifted before the message and the
        // kept file are checked.
        TFileSizeLimit full(100);
        ASSERT_TRUE(full.Active());
        written = FFrame->SaveTo(kept);
    }
    EXPECT_EQ(written, "");
    ASSERT_EQ(FUi.Errors.size(), 1);
    // The scripted interface records title and message joined by a bar.
    EXPECT_EQ(FUi.Errors[0],
              QString("Unable to Save Report to PDF|The report cannot be saved as \"%1\": File too large").arg(kept));
    EXPECT_EQ(TestFileBytes(kept), "old report");

    // Root writes into any folder: this one is a file.
    const QString notAFolder = FOut.filePath("plain.txt");
    ASSERT_TRUE(WriteTestFile(notAFolder, ""));
    EXPECT_EQ(FFrame->SaveTo(notAFolder + "/Lee plan.pdf"), "");
    ASSERT_EQ(FUi.Errors.size(), 2);
    // The message names the file with the replaced extension, the one the save really tried to
    // write.
    EXPECT_TRUE(FUi.Errors[1].contains(notAFolder + "/Lee plan.PDF")) << FUi.Errors[1].toStdString();
    // Neither failure may leave a partial or temporary file beside the two made by the test.
    EXPECT_EQ(QDir(FOut.path()).entryList(QDir::Files, QDir::Name), (QStringList{"Lee plan.PDF", "plain.txt"}));
}

TEST_F(ReportViewerFrame, OlderFormatStreamsShowTheNoticeAndEmptyStreamsNothing)
{
    // The false marks a stream that is not a PDF: the frame shows a notice instead of trying to
    // read it. An empty stream marked true gives neither document nor notice.
    FFrame->LoadFromStream(3, "Ann Lee", QByteArray("older engine stream"), false, QString(), "RMD");
    EXPECT_FALSE(FFrame->HasDocument());
    EXPECT_EQ(FFrame->Notice(), OlderFormatText());
    EXPECT_FALSE(Button("btnSave")->isEnabled());
    FFrame->LoadFromStream(4, "Ann Lee", QByteArray(), true, QString(), "RMD");
    EXPECT_FALSE(FFrame->HasDocument());
    EXPECT_EQ(FFrame->Notice(), "");
    // A PDF header alone is not enough: a stream that cannot be read throws, and the frame is left
    // without a document.
    EXPECT_THROW(FFrame->LoadFromStream(QByteArray("%PDF-1.4 not really")), EPELXException);
    EXPECT_FALSE(FFrame->HasDocument());
}

}   // namespace
