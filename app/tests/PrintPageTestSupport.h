#pragma once
// The real program with a support folder holding the shipped report
// catalogue and text books, for tests that print from the main window's
// "Print" page. The calculator registry is put back as it was after each
// test, and the text store the process keeps is made afresh for each.
#include "MainWindowTestSupport.h"

#include "reports/LanguagesDatabase.h"
#include "reports/Multilingual.h"
#include "reports/ReportsDatabase.h"
#include "reports/tests/CatalogTestSupport.h"
#include "reports/tests/ReportPageChecks.h"
#include "shell/forms/CalcFormClasses.h"

#include "platform/ui/TabbedMDI.h"
#include "reports/ui/PELXPrint.h"
#include "reports/ui/PrintTreeModel.h"
#include "reports/ui/tests/PrintGenerateTestSupport.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <functional>

class PrintPageTest : public MasterWindowTest
{
protected:
    void SetUp() override
    {
        MasterWindowTest::SetUp();
        ASSERT_TRUE(FSupport.isValid());
        const QString shipped = ShippedReportsFolder();
        ASSERT_FALSE(shipped.isEmpty());
        ASSERT_GT(BuildReportsDatabase(shipped, FSupport.filePath("KTWReports.FDB")), 0);
        BuildLanguagesDatabase(QFileInfo(shipped).absolutePath() + "/languages", FSupport.filePath("KTWLanguages.FDB"));
        InstallSupportDatabaseStandIns(FSupport.path());
        FreeProcessCatalogues();
        for (const TCalculateFormClass* c : *GetCalculateFormClasses())
            FSavedClasses << c;
    }

    void TearDown() override
    {
        GetCalculateFormClasses()->Clear();
        for (const TCalculateFormClass* c : FSavedClasses)
            GetCalculateFormClasses()->Add(c);
        FreeProcessCatalogues();
        MasterWindowTest::TearDown();
    }

    // The text store is made once per process; each test has its own.
    static void FreeProcessCatalogues() { FreeMultilingual(); }

    // RunScript with the support folder.
    int RunPrintScript(const std::function<void(TfrmMaster*)>& aScript, bool& aRan)
    {
        return RunScript({"/SupportPath:" + FSupport.path()}, aScript, aRan);
    }

    // A new client of that name, loaded as the active client file.
    static int AddAndLoadClient(TfrmMaster* aWindow, const QString& aFirstName, const QString& aLastName)
    {
        TDBAccess& db = aWindow->DBAccess();
        const int id = db.GeneratorValue("GEN_CLIENT_ID", 1);
        db.Exec("insert into ClientInfo (Client_Id, FirstName, LastName, Encrypted) values (:id, :f, :l, 'F')",
                {{"id", id}, {"f", aFirstName}, {"l", aLastName}});
        aWindow->LoadClientFile(id);
        return id;
    }

    // The Home ribbon's button of that caption, once the start-up has
    // enabled it; null (with the failure recorded) when there is none.
    static QToolButton* RibbonButton(TfrmMaster* aWindow, const QString& aCaption)
    {
        QToolButton* button = nullptr;
        for (QToolButton* b : aWindow->findChildren<QToolButton*>())
            if (b->defaultAction() && b->defaultAction()->iconText() == aCaption)
                button = b;
        if (!button)
            ADD_FAILURE() << "no ribbon button " << aCaption.toStdString();
        else if (!QTest::qWaitFor([&] { return button->isEnabled(); }, 10000))
            ADD_FAILURE() << "the ribbon button " << aCaption.toStdString() << " stays disabled";
        return button;
    }

    // Clicks the ribbon button and answers the calculator window it opens,
    // ready to print unless aPrintable is false (a calculator that prints
    // only once the agent has shown its results); null (with the failure
    // recorded) otherwise.
    template <class TWindow>
    TWindow* OpenCalculator(TfrmMaster* aWindow, QToolButton* aButton, bool aPrintable = true)
    {
        if (!aButton)
            return nullptr;
        aButton->click();
        if (!QTest::qWaitFor([&] { return aWindow->MDIArea()->ChildCount() == 1; }, 10000))
        {
            ADD_FAILURE() << "no calculator window: " << FUi.Errors.join(u'\n').toStdString()
                          << FUi.Messages.join(u'\n').toStdString();
            return nullptr;
        }
        auto* calc = dynamic_cast<TWindow*>(aWindow->MDIArea()->ActiveChild());
        if (!calc)
            ADD_FAILURE() << "the window opened is another calculator";
        else if (aPrintable && !QTest::qWaitFor([&] { return calc->PrintAvailable(); }, 10000))
            ADD_FAILURE() << "the calculator never offers printing";
        return calc;
    }

    // File > Print with every report the calculator offers ticked ("Select
    // All"), previewed and saved as PreviewReports does.
    QString PreviewAllReports(TfrmMaster* aWindow, const QString& aFileName)
    {
        return PreviewReports(aWindow, {}, aFileName, true);
    }

    // File > Print with these reports selected, previewed and saved as
    // aFileName in the test's folder (also copied where PELX_SCREENSHOT_DIR
    // says, for a person to look at); the PDF's path, or empty on failure.
    // The pages are checked before they are painted: none blank, no
    // picture off its page (ReportPageFaults). "N/A" standing for a firm's
    // field the agent left empty is left to the print window's question.
    QString PreviewReports(TfrmMaster* aWindow, const QStringList& aReportIDs, const QString& aFileName,
                           bool aSelectAll = false)
    {
        aWindow->RequestPrint();
        if (!QTest::qWaitFor([&] { return aWindow->PrintWindow() && aWindow->PrintWindow()->isVisible(); }, 10000))
        {
            ADD_FAILURE() << "the print window does not show";
            return {};
        }
        TfrmPELXPrint* print = aWindow->PrintWindow();
        if (aSelectAll)
            print->SelectAllReports();
        for (const QString& id : aReportIDs)
        {
            TPrintNode* node = print->Tree().FindByID(id);
            if (!node)
            {
                ADD_FAILURE() << "no report " << id.toStdString();
                return {};
            }
            if (!node->IsSelected())
                print->ToggleReport(node);
        }
        auto* preview = print->findChild<QPushButton*>("btnGeneratePreview");
        if (!preview || !preview->isEnabled())
        {
            ADD_FAILURE() << "no preview button to press";
            return {};
        }
        QTest::mouseClick(preview, Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return print->PreviewVisible(); }, 60000))
        {
            ADD_FAILURE() << "no preview";
            return {};
        }
        if (print->Outputs().HasArchive())
        {
            TReportDocument document;
            QBuffer archive;
            archive.setData(print->Outputs().Archive());
            archive.open(QIODevice::ReadOnly);
            document.LoadFromStream(archive);
            EXPECT_EQ(ReportLayoutFaults(document), QStringList()) << aFileName.toStdString();
            SaveReportPictures(document, aFileName);
        }
        else
            ADD_FAILURE() << "no generated pages for " << aFileName.toStdString();
        const QString pdf = SavePdf(print->PreviewPdf(), FDir.filePath(aFileName));
        // The disclaimer once, however many calculators' categories print.
        EXPECT_LE(PdfFileText(pdf).count(QStringLiteral("This report was prepared with")), 1)
            << aFileName.toStdString();
        if (const QString folder = qEnvironmentVariable("PELX_SCREENSHOT_DIR"); !folder.isEmpty())
            QFile::copy(pdf, folder + u'/' + aFileName);
        return pdf;
    }

    // For a person to look at, where PELX_SCREENSHOT_DIR says: the first
    // page of each report of the document (its bookmarks) as a PNG at 60
    // pixels per inch, named after the PDF and the report.
    static void SaveReportPictures(const TReportDocument& aDocument, const QString& aFileName)
    {
        const QString folder = qEnvironmentVariable("PELX_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9]+"));
        const QString base = QFileInfo(aFileName).completeBaseName();
        for (const TReportBookmark& bookmark : aDocument.Bookmarks())
        {
            if (bookmark.PageIndex < 0 || bookmark.PageIndex >= aDocument.PageCount())
                continue;
            const QSizeF points = aDocument.Page(bookmark.PageIndex).Size();
            QImage image((points * 60.0 / 72.0).toSize(), QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            aDocument.PaintPage(bookmark.PageIndex, painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
            painter.end();
            const QString name = QString(bookmark.Title).replace(unsafe, QStringLiteral("-")).toLower();
            image.save(QStringLiteral("%1/%2-%3.png").arg(folder, base, name));
        }
    }

    QTemporaryDir FSupport;
    QList<const TCalculateFormClass*> FSavedClasses;
};
