// The Batch Paycheck window from choice to files, offscreen: fifty
// participants of one employer and two it cannot print, through the
// window's printing hooks in the order the print window calls them, into
// PDF files of twenty reports each; the files read back, the generation log
// in the window and in the message. A picture of the window and of the
// first report page go to the artefacts folder (PELX_SCREENSHOT_DIR, else
// "artifacts" in the working folder) for a person to look at.
#include "BatchPaycheckWindowSupport.h"

#include "PrintHostTestSupport.h"
#include "platform/report/ReportFunctions.h"
#include "platform/ui/Layout.h"
#include "reports/PrintRAPassThrough.h"
#include "reports/ui/PELXPrint.h"
#include "tests/support/PdfText.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString ArtefactsFolder()
{
    QString folder = qEnvironmentVariable("PELX_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = QDir::current().filePath(u"artifacts"_s);
    QDir().mkpath(folder);
    return folder;
}

class BatchPaycheckEndToEnd : public BatchPaycheckWindowTest
{
protected:
    // The program's print window on the Batch Paycheck window, its report
    // chosen, without cover page or archive; the template functions
    // registered as the program does at start-up.
    std::unique_ptr<TfrmPELXPrint> OpenPrintWindow(TTestPrintHost& aHost)
    {
        static const bool registered = [] {
            RegisterPassThroughFunctions(GetReportFunctions());
            return true;
        }();
        EXPECT_TRUE(registered);
        aHost.DB = FDB.get();
        aHost.CataloguePtr = FCatalogue.get();
        aHost.Pipelines = FMaster->Reports().Pipelines();
        auto print = std::make_unique<TfrmPELXPrint>(aHost);
        print->resize(1100, 700);
        EXPECT_TRUE(PrintReports(*print, aHost, FWindow.get())) << aHost.FUi.Errors.join(u'\n').toStdString();
        EXPECT_TRUE(print->CustomHandlingMode());
        TPrintNode* report = print->Tree().FindByID(u"1470"_s);
        EXPECT_NE(report, nullptr);
        if (report && !report->IsSelected())
            print->ToggleReport(report);
        print->SetCoverPage(false);
        print->SetSaveToArchive(false);
        return print;
    }
};

TEST_F(BatchPaycheckEndToEnd, FiftyParticipantsArePrintedIntoFilesAndTheSkippedOnesLogged)
{
    // Fifty participants with names out of id order, so that the sort
    // shows; a paycheck without an employer file, which the run skips, and
    // one of another employer.
    QStringList names;
    for (int i = 0; i < 50; ++i)
    {
        const QString last = u"Zed%1"_s.arg((i * 37) % 50, 2, 10, QChar(u'0'));
        AddParticipant(u"Pat"_s, last, Harbor);
        names << u"Pat "_s + last;
    }
    names.sort();
    AddParticipant(u"Ned"_s, u"Nofile"_s, -2);
    AddParticipant(u"Sam"_s, u"Summit"_s, Summit);

    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    TfrmChildBatchPaycheck& w = Open();
    w.SetProgressFactory([](QWidget*) -> std::unique_ptr<IBPRunProgress> { return nullptr; });
    w.SetOutputBaseFileName(out.filePath(u"Harbor"_s));
    w.SetClientsPerFileMethod(bprocManyPerFile);
    w.SetReportsPerFile(20);
    Find<QRadioButton>(u"lrbAllPaychecks"_s)->setChecked(true);
    Find<QComboBox>(u"icbSortOrder"_s)->setCurrentIndex(1);
    Settle();
    EXPECT_EQ(w.PaycheckCount(), 52);
    ASSERT_TRUE(w.GetPrintAvailable());

    ASSERT_TRUE(w.PreparePrint());
    w.BeforePrint(&w, {}, {}, {});
    bool cancel = false;
    w.HandleCustomPrinting(&w, false, cancel);
    w.AfterPrint(&w);
    EXPECT_FALSE(cancel);

    // The files: 52 participants counted, twenty to a file, complete files
    // only under their names.
    const QStringList files = QDir(out.path()).entryList({u"*.pdf"_s}, QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{u"Harbor.pdf"_s, u"Harbor_2.pdf"_s, u"Harbor_3.pdf"_s}));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), files.size());
    QString all;
    for (const QString& file : files)
        all += PdfText(out.filePath(file));
    int at = -1;
    for (const QString& name : names)
    {
        const int next = all.indexOf(name);
        ASSERT_GT(next, at) << name.toStdString();
        at = next;
    }
    EXPECT_TRUE(all.contains(u"Sam Summit"_s));
    EXPECT_FALSE(all.contains(u"Ned Nofile"_s));

    // The log names the skipped participant, in the window and the message.
    const QStringList log = w.BatchPaycheck().GenerationLog();
    ASSERT_EQ(log.size(), 1) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log[0].contains(u"Nofile"_s)) << log[0].toStdString();
    EXPECT_TRUE(w.LogShown());
    EXPECT_EQ(Find<QPlainTextEdit>(u"memReportGenLog"_s)->toPlainText(), log[0]);
    ASSERT_EQ(FUi.Questions.size(), 1u);
    EXPECT_EQ(FUi.Questions[0].Text, BatchLogMessage(log));

    // The pictures.
    const QString folder = ArtefactsFolder();
    const QString windowPicture = QDir(folder).filePath(u"BatchPaycheckWindow.png"_s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.grab().save(windowPicture));
    const QString pagePrefix = QDir(folder).filePath(u"BatchPaycheckReportPage"_s);
    QProcess pdftoppm;
    pdftoppm.start(u"pdftoppm"_s, {u"-r"_s, u"60"_s, u"-png"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-singlefile"_s,
                                   out.filePath(u"Harbor.pdf"_s), pagePrefix});
    ASSERT_TRUE(pdftoppm.waitForFinished(60000));
    EXPECT_EQ(pdftoppm.exitCode(), 0) << pdftoppm.readAllStandardError().toStdString();
    EXPECT_GT(QFileInfo(pagePrefix + u".png"_s).size(), 0);
}

// From the program's print window: its preview shows the first
// participant's calculated report, generated by the print window from the
// window's batch pipelines; no file is written.
TEST_F(BatchPaycheckEndToEnd, ThePrintWindowPreviewsTheFirstParticipant)
{
    for (const char* last : {"Cole", "Able", "Bond"})
        AddParticipant(u"Pat"_s, QString::fromLatin1(last), Harbor);
    TfrmChildBatchPaycheck& w = Open();
    Find<QComboBox>(u"icbSortOrder"_s)->setCurrentIndex(1);
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    w.SetOutputBaseFileName(out.filePath(u"Batch"_s));
    Settle();
    TTestPrintHost host;
    const std::unique_ptr<TfrmPELXPrint> window = OpenPrintWindow(host);
    TfrmPELXPrint& print = *window;
    print.Preview();
    EXPECT_TRUE(host.FUi.Errors.isEmpty()) << host.FUi.Errors.join(u'\n').toStdString();
    ASSERT_TRUE(print.PreviewVisible()) << w.BatchPaycheck().GenerationLog().join(u'\n').toStdString() << "|"
                                        << FUi.Errors.join(u'\n').toStdString() << "|"
                                        << print.StatusText().toStdString() << "|" << print.GenerationCount();
    QFile pdf(out.filePath(u"preview.pdf"_s));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write(print.PreviewPdf());
    pdf.close();
    const QString text = PdfText(pdf.fileName());
    EXPECT_TRUE(text.contains(u"Pat Able"_s)) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(u"Paycheck Illustration"_s));
    EXPECT_FALSE(text.contains(u"Pat Bond"_s));
    EXPECT_EQ(QDir(out.path()).entryList({u"Batch*"_s}, QDir::Files), QStringList());
}

// "PDF" from the print window with one file a client: the folder the agent
// picks gets one file per participant, named after the participant.
TEST_F(BatchPaycheckEndToEnd, ThePrintWindowsPdfCommandWritesOneFileAParticipantIntoTheChosenFolder)
{
    for (const char* last : {"Cole", "Able", "Bond"})
        AddParticipant(u"Pat"_s, QString::fromLatin1(last), Harbor);
    TfrmChildBatchPaycheck& w = Open();
    w.SetProgressFactory([](QWidget*) -> std::unique_ptr<IBPRunProgress> { return nullptr; });
    w.SetClientsPerFileMethod(bprocOnePerFile);
    Settle();
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    TTestPrintHost host;
    host.Folder = out.path();
    // The agent prints although the disclaimer lacks firm details.
    host.FUi.Answers = {mrYes};
    const std::unique_ptr<TfrmPELXPrint> window = OpenPrintWindow(host);
    TfrmPELXPrint& print = *window;
    // The window's file-output controls are in the print window's options.
    auto* separate = print.findChild<QRadioButton*>(u"rbtnOnePerFile"_s);
    ASSERT_NE(separate, nullptr);
    EXPECT_TRUE(separate->isVisibleTo(&print));
    EXPECT_TRUE(separate->isChecked());
    auto* options = print.findChild<TLayoutGroup*>(u"lgAppConfig"_s);
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->isAncestorOf(separate));
    if (const QByteArray folder = qgetenv("PELX_SCREENSHOT_DIR"); !folder.isEmpty())
        print.grab().save(QString::fromLocal8Bit(folder) + u"/BatchPrintWindow.png"_s);
    print.PrintToPdf();
    EXPECT_TRUE(host.FUi.Errors.isEmpty()) << host.FUi.Errors.join(u'\n').toStdString();
    const QStringList files = QDir(out.path()).entryList({u"*.pdf"_s}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 3) << files.join(u',').toStdString() << "|"
                               << w.BatchPaycheck().GenerationLog().join(u'\n').toStdString() << "|"
                               << FUi.Errors.join(u'\n').toStdString();
    for (const char* last : {"Able", "Bond", "Cole"})
    {
        const QString name = u"Pat "_s + QString::fromLatin1(last);
        const auto file = std::find_if(files.begin(), files.end(), [&](const QString& f) { return f.startsWith(name); });
        ASSERT_NE(file, files.end()) << name.toStdString() << " in " << files.join(u',').toStdString();
        const QString text = PdfText(out.filePath(*file));
        EXPECT_TRUE(text.contains(name)) << file->toStdString();
    }
}

// A run whose layout loses its row in the meantime raises through the
// window with the progress gone; nothing is named as a finished file.
TEST_F(BatchPaycheckEndToEnd, ARunThatFailsLeavesNoFileAndNoProgress)
{
    for (int i = 0; i < 3; ++i)
        AddParticipant(u"Pat"_s, u"Able%1"_s.arg(i), Harbor);
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    TfrmChildBatchPaycheck& w = Open();
    int made = 0, gone = 0;
    class TCountedProgress : public IBPRunProgress
    {
    public:
        explicit TCountedProgress(int& aGone) : FGone(aGone) {}
        ~TCountedProgress() override { ++FGone; }
        void StartUpdate() override {}
        void SetClientName(const QString&) override {}
        void SetPosition(int) override {}
        void SetCount(int) override {}
        void SetProgress(const QString&, bool& aCancel) override { aCancel = false; }
        bool Cancel() const override { return false; }

    private:
        int& FGone;
    };
    w.SetProgressFactory([&](QWidget*) {
        ++made;
        return std::make_unique<TCountedProgress>(gone);
    });
    w.SetOutputBaseFileName(out.filePath(u"Batch"_s));
    Settle();
    ASSERT_TRUE(w.PreparePrint());
    Exec(u"delete from ConfigInfo"_s);
    bool cancel = false;
    EXPECT_ANY_THROW(w.HandleCustomPrinting(&w, false, cancel));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(gone, 1);
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}   // namespace
