// The printable window base: its defaults, the language list, the events
// and the call to the print window when it is destroyed.
#include "shell/forms/PELXPrintableForm.h"
#include "core/Config.h"
#include "core/TypedLists.h"
#include "database/SetupReportsClass.h"
#include "shell/forms/PELXCalculatorReports.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// A window that prints in two languages and does without automatic
// previews.
class TTestPrintable : public TfrmPELXPrintable
{
public:
    using TfrmPELXPrintable::TfrmPELXPrintable;
    static inline bool AutoPreview = true;

    QString GetReportType() override { return QStringLiteral("Archive"); }
    QString GetCoverTitle() override { return QStringLiteral("Archive"); }
    void GetReportInfo(TPELXCalculatorReports& aReports) override { aReports.Add(this, ReportType(), "Archive"); }
    TPELXReportEnabled GetEnableReport(const QString&, const QString&, QString&, QStringList&) override
    {
        return treUnassigned;
    }
    void RequestPrint(QObject*) override { DoPrint(); }
    bool PreparePrint() override { return false; }
    void GetReportGraphics(TPELXReportGraphics&) override {}
    bool ClassSupportsAutoGenPreview() const override { return AutoPreview; }
};

class TSpanishPrintable : public TTestPrintable
{
public:
    using TTestPrintable::TTestPrintable;
    TIntegerList& GetLanguageIDs() override
    {
        TIntegerList& ids = TTestPrintable::GetLanguageIDs();
        ids.Add(10);
        return ids;
    }
};

class PrintableFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FreeConfig();
        RegisterSetupClass("Reports", ConfigClassOf<TReportsSetup>());
        GetConfig()->LoadFromStream(nullptr);
    }
    void TearDown() override { FreeConfig(); }
};

TEST_F(PrintableFormTest, DefaultsOfThePrintingContract)
{
    TTestPrintable w(nullptr, "frmArchive");
    EXPECT_FALSE(w.PrintAvailable());
    EXPECT_EQ(w.CoverSubTitle(), "");
    EXPECT_TRUE(w.ShowClientInfoOnCover());
    EXPECT_TRUE(w.AllowPrintToFile());
    EXPECT_FALSE(w.CoverRequired());
    EXPECT_FALSE(w.ReportsOnlyAsActiveCalculator());
    EXPECT_FALSE(w.HasPrintConfig());
    EXPECT_FALSE(w.HasLiveImages());
    EXPECT_FALSE(w.CustomHandlePrinting());
    EXPECT_TRUE(w.SupportsOpenPDFReport());
    EXPECT_TRUE(w.SupportsReportColorScheme());
    EXPECT_FALSE(w.UseFileStreamForCreatingReports());
    EXPECT_FALSE(w.ClassOverrideClientCoverInfo());
    EXPECT_FALSE(w.GetPrintMultipleFiles());
    EXPECT_EQ(w.DefaultReportIds(), "");
    EXPECT_EQ(w.DefaultOrientation(), poLandscape);
    EXPECT_TRUE(w.GetClientCoverFieldValue(&w, "ClientName").isNull());
    QString type = "GapAnalysis", category = "Summary";
    w.FindConfigAlias(type, category);
    EXPECT_EQ(type + "/" + category, "GapAnalysis/Summary");
    bool cancel = false;
    w.HandleCustomPrinting(&w, true, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(w.ReportSetup(), GetConfigAs<TReportsSetup>("Reports"));
    EXPECT_NE(w.ReportSetup(), nullptr);
}

TEST_F(PrintableFormTest, LanguageListStartsAgainWithTheDefaultLanguageEachTime)
{
    TTestPrintable plain;
    EXPECT_EQ(plain.LanguageIDs().CommaText(), "16");
    EXPECT_EQ(plain.LanguageIDs().CommaText(), "16");
    TSpanishPrintable spanish;
    EXPECT_EQ(spanish.LanguageIDs().CommaText(), "16, 10");
    EXPECT_EQ(spanish.LanguageIDs().CommaText(), "16, 10");
}

TEST_F(PrintableFormTest, EventsAreRaisedOnlyWhenAssigned)
{
    TTestPrintable w;
    w.DoPrint();
    w.DoCancelPrint();
    w.DoPrintStatusChanged();
    QStringList seen;
    w.SetOnPrint([&](QObject* s) { seen << (s == &w ? "print" : "?"); });
    w.SetOnCancelPrint([&](QObject* s) { seen << (s == &w ? "cancel" : "?"); });
    w.SetOnPrintStatusChanged([&](QObject* s) { seen << (s == &w ? "status" : "?"); });
    w.RequestPrint(&w);
    w.DoCancelPrint();
    w.DoPrintStatusChanged();
    EXPECT_EQ(seen, QStringList({"print", "cancel", "status"}));
}

TEST_F(PrintableFormTest, DestroyingCallsResetPrinterWhileTheWindowIsStillWhole)
{
    auto* w = new TTestPrintable(nullptr, "frmArchive");
    QString name;
    int languages = 0;
    bool destroying = false;
    w->SetOnResetPrinter([&](QObject* aSender, bool aDestroying) {
        auto* p = static_cast<TfrmPELXPrintable*>(aSender);
        name = p->objectName();
        languages = p->LanguageIDs().Count();   // the window's own data is still there
        destroying = aDestroying;
    });
    delete w;
    EXPECT_EQ(name, "frmArchive");
    EXPECT_EQ(languages, 1);
    EXPECT_TRUE(destroying);
}

TEST_F(PrintableFormTest, AutomaticPreviewNeedsEveryWindowToSupportIt)
{
    TfrmPELXPrintables windows;
    EXPECT_TRUE(windows.SupportsAutoGenPreview());
    TTestPrintable a, b;
    windows << &a << &b;
    TTestPrintable::AutoPreview = true;
    EXPECT_TRUE(windows.SupportsAutoGenPreview());
    TTestPrintable::AutoPreview = false;
    EXPECT_FALSE(windows.SupportsAutoGenPreview());
    TTestPrintable::AutoPreview = true;
}

TEST_F(PrintableFormTest, PrintWindowUseOfTheContract)
{
    // What the print window does with two windows: entries from
    // GetReportInfo, reports kept only when enabled with treTrue.
    TTestPrintable archive;
    TPELXCalculatorReports reports;
    archive.GetReportInfo(reports);
    ASSERT_EQ(reports.Count(), 1);
    EXPECT_EQ(reports[0]->Calculator(), &archive);
    EXPECT_EQ(reports[0]->ReportType(), "Archive");
    QString name = "Report";
    QStringList props;
    EXPECT_NE(archive.GetEnableReport("Archive", "Main", name, props), treTrue);
    EXPECT_FALSE(archive.PreparePrint());
}

}  // namespace
