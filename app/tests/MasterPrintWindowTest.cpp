// The "Print" page of the real main window: Ctrl+P and a calculator's print
// command open it on the active calculator's reports, a request that cannot
// print does nothing, a calculator that refuses leaves the page, Preview
// puts the client's report in the viewer, the program is not closed while a
// report is generated, and disconnecting the data keeps and frees the print
// window.
#include "PrintPageTestSupport.h"

#include "core/Config.h"
#include "database/DBAccess.h"
#include "database/Masterdm.h"
#include "database/SetupReportsClass.h"
#include "platform/fb/FBConnection.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"
#include "platform/ui/Backstage.h"
#include "platform/ui/Ribbon.h"
#include "platform/ui/TabbedMDI.h"
#include "reports/LanguagesDatabase.h"
#include "reports/Multilingual.h"
#include "reports/PELXPrintdm.h"
#include "reports/dmLanguages.h"
#include "reports/tests/CatalogTestSupport.h"
#include "reports/ui/PELXPrint.h"
#include "reports/ui/PrintTreeModel.h"
#include "shell/forms/CalcForm.h"
#include "shell/forms/CalcFormClasses.h"

#include <QAction>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// A calculator of these tests that prints the client report type "DAT" of
// the shipped catalogue and records the print window's calls.
class TfrmMasterPrintTestCalc : public TCalculateForm
{
public:
    // How the next windows behave.
    static inline bool Printable = true;
    static inline bool Prepare = true;
    static inline QStringList Calls;
    // Run in BeforePrint, while the report is being generated.
    static inline std::function<void()> DuringGeneration;

    TfrmMasterPrintTestCalc(TdmMaster& aMaster, QWidget* aOwner) : TCalculateForm(CalcClass(), aMaster, aOwner) {}

    static const TCalculateFormClass& CalcClass()
    {
        static const TCalculateFormClass cls = [] {
            TCalculateFormClass c;
            c.ClassName = "TfrmMasterPrintTestCalc";
            c.Name = "Print Test";
            c.ShortName = "Print Test";
            c.KeyTip = "PT";
            c.CalcDescription = "A calculator of the print page tests.";
            c.ResourceName = "PRINT_TEST";
            c.CalculatorOrder = 9200;
            c.CalcType = tctRMD;
            c.Create = [](QWidget* aOwner, TdmMaster& aMaster) -> TCalculateForm* {
                return new TfrmMasterPrintTestCalc(aMaster, aOwner);
            };
            return c;
        }();
        return cls;
    }

    // The window has been shown and made itself printable.
    bool ShownAndEnabled() { return TCalculateForm::GetPrintAvailable(); }

    bool GetPrintAvailable() override { return Printable && TCalculateForm::GetPrintAvailable(); }
    void LoadClient(bool& aContinue) override { aContinue = true; }
    QString GetReportType() override { return "DAT"; }
    QString GetCoverTitle() override { return "Client Data"; }
    void GetReportInfo(TPELXCalculatorReports& aReports) override
    {
        Calls << "GetReportInfo";
        aReports.Add(this, "DAT", "Client Data");
    }
    TPELXReportEnabled GetEnableReport(const QString&, const QString&, QString&, QStringList&) override
    {
        return treTrue;
    }
    void RequestPrint(QObject*) override { RequestPrintDlg(); }
    bool PreparePrint() override
    {
        Calls << "PreparePrint";
        return Prepare;
    }
    void AfterPrintPrepared() override { Calls << "AfterPrintPrepared"; }
    void BeforePrint(QObject* Sender, const TPrintSetStatus& aSetStatus, const TPrintGetCancel& aGetPrintCancelled,
                     const TPELXReportInfoProc& aGetReportInfo) override
    {
        TCalculateForm::BeforePrint(Sender, aSetStatus, aGetPrintCancelled, aGetReportInfo);
        if (DuringGeneration)
            DuringGeneration();
    }
    void GetReportGraphics(TPELXReportGraphics&) override {}
};

QString PdfText(const QByteArray& aPdf, const QString& aFolder)
{
    const QString path = aFolder + "/preview.pdf";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(aPdf);
    file.close();
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", path, "-"});
    pdftotext.waitForFinished(30000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

}   // namespace

// The program with the test calculator registered and a support folder
// holding the shipped report catalogue.
class MasterPrintWindowTest : public PrintPageTest
{
protected:
    void SetUp() override
    {
        PrintPageTest::SetUp();
        RegisterCalculateFormClass(TfrmMasterPrintTestCalc::CalcClass());
        TfrmMasterPrintTestCalc::Printable = true;
        TfrmMasterPrintTestCalc::Prepare = true;
        TfrmMasterPrintTestCalc::Calls.clear();
        TfrmMasterPrintTestCalc::DuringGeneration = nullptr;
    }

    void TearDown() override
    {
        TfrmMasterPrintTestCalc::DuringGeneration = nullptr;
        PrintPageTest::TearDown();
    }

    // Runs aScript in the program, which must end normally, reach the
    // script and show no error.
    void RunPrintPage(const std::function<void(TfrmMaster*)>& aScript)
    {
        bool ran = false;
        EXPECT_EQ(RunPrintScript(aScript, ran), 0);
        EXPECT_TRUE(ran);
        EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
    }

    // Opens the test calculator and waits until it has made itself printable.
    static TfrmMasterPrintTestCalc* OpenCalculator(TfrmMaster* aWindow)
    {
        aWindow->UMOpenProgram(&TfrmMasterPrintTestCalc::CalcClass());
        if (!QTest::qWaitFor([&] { return aWindow->MDIArea()->ChildCount() == 1; }, 10000))
            return nullptr;
        auto* calc = dynamic_cast<TfrmMasterPrintTestCalc*>(aWindow->MDIArea()->ActiveChild());
        if (!calc || !QTest::qWaitFor([&] { return calc->ShownAndEnabled(); }, 10000))
            return nullptr;
        return calc;
    }

    // A new client of a name no other report text holds, loaded.
    static void LoadNewClient(TfrmMaster* aWindow)
    {
        TDBAccess& db = aWindow->DBAccess();
        const int id = db.GeneratorValue("GEN_CLIENT_ID", 1);
        db.Exec("insert into ClientInfo (Client_Id, FirstName, LastName, Encrypted) values (:id, :f, :l, 'F')",
                {{"id", id}, {"f", QStringLiteral("Quillon")}, {"l", QStringLiteral("Marbury")}});
        aWindow->LoadClientFile(id);
    }

    static QAction* PrintAction(TfrmMaster* aWindow)
    {
        return aWindow->findChild<QAction*>("atPrint", Qt::FindDirectChildrenOnly);
    }

    // Ctrl+P as the agent presses it.
    static void PressCtrlP(TfrmMaster* aWindow)
    {
        aWindow->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(aWindow));
        QTest::keyClick(aWindow, Qt::Key_P, Qt::ControlModifier);
    }

    // A new client loaded, the test calculator's print page open and the
    // client report "2000" selected; null when a step failed.
    static TfrmPELXPrint* PrintPageWithClientReport(TfrmMaster* aWindow)
    {
        LoadNewClient(aWindow);
        if (!OpenCalculator(aWindow))
            return nullptr;
        aWindow->RequestPrint();
        if (!PrintPageShown(aWindow))
            return nullptr;
        TfrmPELXPrint* print = aWindow->PrintWindow();
        TPrintNode* report = print->Tree().FindByID("2000");
        if (!report)
            return nullptr;
        if (!report->IsSelected())
            print->ToggleReport(report);
        return print;
    }

    // The print page is open with the print window listing the reports.
    static bool PrintPageShown(TfrmMaster* aWindow)
    {
        TfrmPELXPrint* print = aWindow->PrintWindow();
        return aWindow->FileMenu()->IsShown() &&
               aWindow->FileMenu()->ActiveTab() == aWindow->BackstagePage("rbsvtsPrint") && print &&
               print->isVisible() && print->TreeModel()->rowCount() > 0;
    }
};

TEST_F(MasterPrintWindowTest, CtrlPAndTheCalculatorsPrintCommandShowTheReportTreeOnThePrintPage)
{
    struct TCase
    {
        const char* Name;
        std::function<void(TfrmMaster*, TfrmMasterPrintTestCalc*)> Request;
    };
    const TCase cases[] = {
        {"Ctrl+P", [](TfrmMaster* w, TfrmMasterPrintTestCalc*) { PressCtrlP(w); }},
        {"the calculator's print command", [](TfrmMaster*, TfrmMasterPrintTestCalc* c) { c->RequestPrint(c); }},
    };
    for (const TCase& test : cases)
    {
        SCOPED_TRACE(test.Name);
        TfrmMasterPrintTestCalc::Calls.clear();
        RunPrintPage([&](TfrmMaster* window) {
            QAction* print = PrintAction(window);
            ASSERT_TRUE(print);
            EXPECT_EQ(print->text(), "&Print");
            EXPECT_EQ(print->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
            EXPECT_EQ(print->toolTip(), "Print a Report");
            TfrmMasterPrintTestCalc* calc = OpenCalculator(window);
            ASSERT_TRUE(calc);
            EXPECT_EQ(window->PrintWindow(), nullptr);

            test.Request(window, calc);
            ASSERT_TRUE(QTest::qWaitFor([&] { return PrintPageShown(window); }, 10000));
            TfrmPELXPrint* printWindow = window->PrintWindow();
            EXPECT_TRUE(window->BackstagePage("rbsvtsPrint")->isAncestorOf(printWindow));
            EXPECT_FALSE(window->PrintRequested());
            const TPrintTreeModel* model = printWindow->TreeModel();
            const QModelIndex top = model->index(0, 0);
            EXPECT_EQ(top.data().toString(), "Client Data");
            QStringList categories;
            for (int i = 0; i < model->rowCount(top); ++i)
                categories << model->index(i, 0, top).data().toString();
            EXPECT_TRUE(categories.contains("Client Information")) << categories.join(", ").toStdString();
            EXPECT_EQ(TfrmMasterPrintTestCalc::Calls,
                      QStringList({"PreparePrint", "GetReportInfo", "AfterPrintPrepared"}));

            // Closed and asked again: the same window lists the
            // reports afresh.
            window->FileMenu()->HideView();
            TfrmMasterPrintTestCalc::Calls.clear();
            test.Request(window, calc);
            ASSERT_TRUE(QTest::qWaitFor([&] { return PrintPageShown(window); }, 10000));
            EXPECT_EQ(window->PrintWindow(), printWindow);
            EXPECT_EQ(window->findChildren<TfrmPELXPrint*>().size(), 1);
            EXPECT_EQ(TfrmMasterPrintTestCalc::Calls,
                      QStringList({"PreparePrint", "GetReportInfo", "AfterPrintPrepared"}));
            window->FileMenu()->HideView();
        });
    }
}

TEST_F(MasterPrintWindowTest, APrintRequestThatCannotPrintDoesNothing)
{
    struct TCase
    {
        const char* Name;
        bool OpenCalculator;
    };
    for (const TCase& test : {TCase{"no calculator", false}, TCase{"PrintAvailable false", true}})
    {
        SCOPED_TRACE(test.Name);
        TfrmMasterPrintTestCalc::Printable = false;
        TfrmMasterPrintTestCalc::Calls.clear();
        RunPrintPage([&](TfrmMaster* window) {
            if (test.OpenCalculator)
            {
                ASSERT_TRUE(OpenCalculator(window));
            }
            PressCtrlP(window);
            // The request has been through the message loop.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            EXPECT_FALSE(window->FileMenu()->IsShown());
            EXPECT_EQ(window->PrintWindow(), nullptr);
            EXPECT_FALSE(window->BackstagePage("rbsvtsPrint")->TabButton()->isEnabled());
            // Asked directly, too.
            window->RequestPrint();
            EXPECT_FALSE(window->FileMenu()->IsShown());
            EXPECT_EQ(window->PrintWindow(), nullptr);
            EXPECT_TRUE(TfrmMasterPrintTestCalc::Calls.isEmpty());
        });
    }
}

TEST_F(MasterPrintWindowTest, ACalculatorThatRefusesToPrepareLeavesThePage)
{
    TfrmMasterPrintTestCalc::Prepare = false;
    RunPrintPage([&](TfrmMaster* window) {
        ASSERT_TRUE(OpenCalculator(window));
        window->RequestPrint();
        EXPECT_EQ(TfrmMasterPrintTestCalc::Calls, QStringList({"PreparePrint"}));
        // The view closes from the message loop.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->FileMenu()->IsShown(); }, 5000));
        ASSERT_TRUE(window->PrintWindow());
        EXPECT_EQ(window->PrintWindow()->TreeModel()->rowCount(), 0);

        // The calculator agrees next time: the page stays.
        TfrmMasterPrintTestCalc::Prepare = true;
        window->RequestPrint();
        ASSERT_TRUE(PrintPageShown(window));
        QCoreApplication::processEvents();
        EXPECT_TRUE(window->FileMenu()->IsShown());
        window->FileMenu()->HideView();
    });
}

TEST_F(MasterPrintWindowTest, PreviewOnThePrintPageShowsTheClientsReport)
{
    RunPrintPage([&](TfrmMaster* window) {
        TfrmPELXPrint* print = PrintPageWithClientReport(window);
        ASSERT_TRUE(print);
        auto* preview = print->findChild<QPushButton*>("btnGeneratePreview");
        ASSERT_TRUE(preview);
        ASSERT_TRUE(preview->isEnabled());
        QTest::mouseClick(preview, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return print->PreviewVisible(); }, 30000));
        // A picture of the page for a person to look at, when a
        // folder is named for it.
        if (const QString folder = qEnvironmentVariable("PELX_SCREENSHOT_DIR"); !folder.isEmpty())
        {
            window->showNormal();
            window->resize(1280, 860);
            QTest::qWait(300);
            window->grab().save(folder + "/mw-print-page.png");
        }
        const QString text = PdfText(print->PreviewPdf(), FDir.path());
        EXPECT_TRUE(text.contains("Quillon")) << text.toStdString();
        EXPECT_TRUE(text.contains("Marbury")) << text.toStdString();
        EXPECT_TRUE(text.contains("Client Information")) << text.toStdString();
        window->FileMenu()->HideView();
    });
}

// The agent's name stored with the login record reaches the printed pages
// ("Prepared by" on the cover) and the PDF's author; who printed it and when
// is kept in the metadata, where no search of the pages' text finds it.
TEST_F(MasterPrintWindowTest, TheAgentsStoredNameIsOnTheCoverAndIsThePdfsAuthor)
{
    {
        TFBConnection conn(FDatabase);
        conn.Connect();
        TFBTransaction tx(conn);
        tx.Start();
        TFBStatement st(conn, &tx,
                        "insert into AgentInfo (LoginName, LoginPassword, AdminRights, FirstName, LastName) "
                        "values ('Default', '', 'T', 'Odalys', 'Penhallow')");
        st.Execute();
        tx.Commit();
    }
    RunPrintPage([&](TfrmMaster* window) {
        TfrmPELXPrint* print = PrintPageWithClientReport(window);
        ASSERT_TRUE(print);
        print->SetCoverPage(true);
        QTest::mouseClick(print->findChild<QPushButton*>("btnGeneratePreview"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return print->PreviewVisible(); }, 30000));
        const QString text = PdfText(print->PreviewPdf(), FDir.path());
        EXPECT_TRUE(text.contains("Prepared by")) << text.toStdString();
        EXPECT_TRUE(text.contains("Odalys Penhallow")) << text.toStdString();
        EXPECT_FALSE(text.contains("PELX Version")) << text.toStdString();
        EXPECT_FALSE(text.contains("Agent:")) << text.toStdString();

        QProcess pdfinfo;
        pdfinfo.start("pdfinfo", {"-custom", FDir.path() + "/preview.pdf"});
        pdfinfo.waitForFinished(30000);
        QMap<QString, QString> info;
        for (const QString& line : QString::fromUtf8(pdfinfo.readAllStandardOutput()).split('\n'))
            if (const int colon = line.indexOf(':'); colon > 0)
                info.insert(line.left(colon), line.mid(colon + 1).trimmed());
        EXPECT_EQ(info.value("Author"), "Odalys Penhallow");
        EXPECT_EQ(info.value("Subject"), "PELX Report");
        EXPECT_EQ(info.value("Creator"), "PELX");
        EXPECT_TRUE(info.value("Stamp").startsWith("Agent: Odalys Penhallow; Date: "))
            << info.value("Stamp").toStdString();
        window->FileMenu()->HideView();
    });
}

TEST_F(MasterPrintWindowTest, TheProgramIsNotClosedWhileAReportIsGenerated)
{
    bool ran = false;
    bool generating = false;
    bool visibleAfterClose = false;
    EXPECT_EQ(RunPrintScript(
                  [&](TfrmMaster* window) {
                      LoadNewClient(window);
                      ASSERT_TRUE(OpenCalculator(window));
                      window->RequestPrint();
                      ASSERT_TRUE(PrintPageShown(window));
                      TfrmPELXPrint* print = window->PrintWindow();
                      print->ToggleReport(print->Tree().FindByID("2000"));
                      TfrmMasterPrintTestCalc::DuringGeneration = [&] {
                          generating = window->GeneratingReport();
                          window->close();
                          visibleAfterClose = window->isVisible();
                      };
                      print->GeneratePreview();
                      TfrmMasterPrintTestCalc::DuringGeneration = nullptr;
                      EXPECT_TRUE(generating);
                      EXPECT_TRUE(visibleAfterClose);
                      EXPECT_FALSE(window->GeneratingReport());
                      EXPECT_TRUE(print->PreviewVisible());
                      window->FileMenu()->HideView();
                  },
                  ran),
              0);
    EXPECT_TRUE(ran);
    // Refused silently: nothing was asked.
    EXPECT_TRUE(FUi.Questions.isEmpty()) << FUi.Questions.join("\n").toStdString();
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}

TEST_F(MasterPrintWindowTest, LeavingThePageKeepsTheSettingsAndDisconnectingOrTheDebugCommandFreesThePrintWindow)
{
    RunPrintPage([&](TfrmMaster* window) {
        auto* reports = GetConfigAs<TReportsSetup>("Reports");
        ASSERT_TRUE(reports);
        ASSERT_TRUE(OpenCalculator(window));
        window->RequestPrint();
        ASSERT_TRUE(PrintPageShown(window));
        TfrmPELXPrint* print = window->PrintWindow();
        const bool cover = !reports->PrintCoverPage();
        // The catalogue is the main window's, not the print window's.
        auto* host = dynamic_cast<IPELXPrintHost*>(window->findChild<QObject*>("FPrintHost"));
        ASSERT_TRUE(host);
        const TdmPELXPrint* catalogue = host->Catalogue();
        ASSERT_TRUE(catalogue);

        // Another page while the view is open.
        print->SetCoverPage(cover);
        window->FileMenu()->SetActiveTab(window->BackstagePage("rbsvtsAbout"));
        window->FileMenu()->HideView();
        EXPECT_NE(reports->PrintCoverPage(), cover) << "only the view's close on Print saves";
        // The view closed on the page.
        window->RequestPrint();
        ASSERT_TRUE(PrintPageShown(window));
        print->SetCoverPage(cover);
        window->FileMenu()->HideView();
        EXPECT_EQ(reports->PrintCoverPage(), cover);

        // Disconnecting keeps the choice and frees the window; the
        // next print makes it again.
        window->RequestPrint();
        ASSERT_TRUE(PrintPageShown(window));
        window->FileMenu()->HideView();
        reports->SetPrintCoverPage(cover);
        print->SetCoverPage(!cover);
        window->DisconnectData(false);
        EXPECT_EQ(window->PrintWindow(), nullptr);
        EXPECT_TRUE(window->findChildren<TfrmPELXPrint*>().isEmpty());
        EXPECT_EQ(reports->PrintCoverPage(), !cover);
        window->RequestPrint();
        EXPECT_TRUE(PrintPageShown(window));
        EXPECT_EQ(host->Catalogue(), catalogue);
        window->FileMenu()->HideView();

        // The debug tab's "Free Report Dialog" is on while the
        // window exists and frees it.
        auto* freeReport = window->findChild<QAction*>("dxbbFreeReportDialog");
        ASSERT_TRUE(freeReport);
        window->ShowDebugTabs(true);
        window->Ribbon()->SetActiveTab(window->Ribbon()->FindTab("rbntDebug"));
        EXPECT_TRUE(freeReport->isEnabled());
        freeReport->trigger();
        EXPECT_EQ(window->PrintWindow(), nullptr);
        EXPECT_FALSE(freeReport->isEnabled());
        window->Ribbon()->SetActiveTab(window->Ribbon()->FindTab("rbntDebug"));
        EXPECT_FALSE(freeReport->isEnabled());
    });
}
