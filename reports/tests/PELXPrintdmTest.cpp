// The report catalogue on a reports database built from test text.
#include "reports/PELXPrintdm.h"

#include "core/CmdLine.h"
#include "core/Config.h"
#include "core/INIFileConfig.h"
#include "core/types/SysUtils.h"
#include "database/PELXPrintClass.h"
#include "database/SetupReportsClass.h"
#include "platform/fb/FBConnection.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"
#include "platform/report/ReportPipeline.h"
#include "reports/ReportsDatabase.h"
#include "reports/ReportsRegistration.h"
#include "reports/tests/CatalogTestSupport.h"
#include "tests/support/ScriptedUi.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Report type GAP: a parent template, a hidden report, reports in three
// categories (one stand-alone), a report of another type, the cover and
// disclaimer pages. The ReportOrder puts the rows in ID order.
const char* const Catalogue = R"([101]
ReportName=Parent Template
Category=Results
TypeOfReport=GAP
IsParentReport=T
ReportOrder=1
[100]
ReportName=Summary
Category=Results
TypeOfReport=GAP
ReportOrder=2
Properties=NeedsSpouse
Properties=Columns=4
RevisedDate=2024-05-06 07:08:09
Icon_Updated=2024-05-06
Icon=icons/100.png
TheReport=templates/100.json
[103]
ReportName=Wide {internal} Chart
Category=Charts
TypeOfReport=GAP
ReportOrder=3
Orientation=2
ParentReport_ID=12
Icon=icons/103.png
[102]
ReportName=Hidden
Category=Results
TypeOfReport=GAP
ReportOrder=4
Visible=F
[104]
ReportName=Landscape
Category=Charts
TypeOfReport=GAP
ReportOrder=5
Orientation=1
Fixed_Orientation=T
GroupName=Chart Style
ClearParentMargins=T
Params=Years=5
RevisedDate=2025-01-02
[105]
ReportName=Alone
Category=Extras
TypeOfReport=GAP
ReportOrder=6
Standalone=T
[200]
ReportName=Other Calculator
Category=Results
TypeOfReport=DAT
[1206]
ReportName=Cover Page
TypeOfReport=COVER
Icon=icons/1206.png
[1447]
ReportName=Cover Page (Landscape)
TypeOfReport=COVER
Orientation=1
Icon=icons/1447.png
[1450]
ReportName=Disclosures
Category=Disclosures
TypeOfReport=DISCLAIMER
RevisedDate=2023-03-03
[1393]
ReportName=Disclosures Wide
Category=Disclosures
TypeOfReport=DISCLAIMER
Orientation=1
)";

void WriteCatalogue(const QString& aFolder, const QByteArray& aText)
{
    WriteTextFile(aFolder + "/Reports.txt", aText);
    WriteTextFile(aFolder + "/icons/100.png", "icon 100");
    WriteTextFile(aFolder + "/icons/103.png", "icon 103");
    WriteTextFile(aFolder + "/icons/1206.png", "cover portrait");
    WriteTextFile(aFolder + "/icons/1447.png", "cover landscape");
    WriteTextFile(aFolder + "/templates/100.json", "{\"template\": 100}");
}

// A report list of the windows' kind: categories in order, each owning
// its reports (what TPELXReportListOf expects of the print window's entry).
class TTestReports : public TObjectList<TCalculatorReport>
{
public:
    TCalculatorReport* Add()
    {
        auto* report = new TCalculatorReport();
        TObjectList<TCalculatorReport>::Add(report);
        return report;
    }
};

class TTestCategory
{
public:
    explicit TTestCategory(const QString& aName) : FName(aName) {}
    const QString& Name() const { return FName; }
    TTestReports& Reports() { return FReports; }
    bool HasReports() const { return FReports.Count() > 0; }
    bool HasStandaloneReports() const
    {
        for (TCalculatorReport* r : FReports)
            if (r->PrintStandalone())
                return true;
        return false;
    }
    QStringList IDs() const
    {
        QStringList ids;
        for (TCalculatorReport* r : FReports)
            ids << r->ReportID();
        return ids;
    }

private:
    QString FName;
    TTestReports FReports;
};

class TTestCategories : public TObjectList<TTestCategory>
{
public:
    int IndexByName(const QString& aName) const
    {
        for (int i = 0; i < Count(); ++i)
            if (Items(i)->Name().compare(aName, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    TTestCategory* Add(const QString& aName)
    {
        const int i = IndexByName(aName);
        if (i >= 0)
            return Items(i);
        auto* c = new TTestCategory(aName);
        TObjectList<TTestCategory>::Add(c);
        return c;
    }
};

class TTestCalcReport
{
public:
    explicit TTestCalcReport(const QString& aType) : FType(aType) {}
    const QString& ReportType() const { return FType; }
    TTestCategories& Categories() { return FCategories; }
    // "Results: 100 | Charts: 103 104".
    QString Shape()
    {
        QStringList parts;
        for (TTestCategory* c : FCategories)
            parts << c->Name() + ": " + c->IDs().join(' ');
        return parts.join(" | ");
    }
    TCalculatorReport* Report(const QString& aID)
    {
        for (TTestCategory* c : FCategories)
            for (TCalculatorReport* r : c->Reports())
                if (r->ReportID() == aID)
                    return r;
        return nullptr;
    }

private:
    QString FType;
    TTestCategories FCategories;
};

class PELXPrintdm : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        FShared = new QTemporaryDir();
        WriteCatalogue(FShared->filePath("source"), Catalogue);
        BuildReportsDatabase(FShared->filePath("source"), FShared->filePath("db/KTWReports.FDB"));
    }
    static void TearDownTestSuite()
    {
        delete FShared;
        FShared = nullptr;
    }

    void SetUp() override
    {
        FPreviousUi = SetUi(&FUi);
        FreeConfig();
        RegisterSettingsClasses(ReportsSettingsRegistrations());
        UseSupportFolder(FShared->filePath("db"));
    }
    void TearDown() override
    {
        FCatalogue.reset();
        SetCommandLineArgs({});
        SetDebugSwitch(false);
        FreeConfig();
        SetUi(FPreviousUi);
    }

    // The catalogue on the reports database of aFolder (as "/SupportPath").
    void UseSupportFolder(const QString& aFolder, bool aDebug = false)
    {
        FCatalogue.reset();
        QStringList args{"/SupportPath:" + aFolder};
        if (aDebug)
            args << "/debug";
        SetCommandLineArgs(args);
        SetDebugSwitch(aDebug);
        FCatalogue = std::make_unique<TdmPELXPrint>();
    }

    TReportsSetup& Settings() { return *dynamic_cast<TReportsSetup*>(GetConfig()->GetBaseConfig("Reports")); }

    void Load(TTestCalcReport& aList, const TPELXEnableReport& aEnable = {}, bool aAll = false)
    {
        TPELXReportListOf<TTestCalcReport> list(aList);
        FCatalogue->LoadDBReports(list, aEnable, aAll, "Gap Analysis");
    }

    static QTemporaryDir* FShared;
    TScriptedUi FUi;
    IUi* FPreviousUi = nullptr;
    std::unique_ptr<TdmPELXPrint> FCatalogue;
};

QTemporaryDir* PELXPrintdm::FShared = nullptr;

TEST_F(PELXPrintdm, ListsTheVisibleReportsOfTheTypeByCategoryInReportOrder)
{
    TTestCalcReport calc("gap");   // matched in upper case
    Load(calc);
    // No parent template (101), no hidden report (102), nothing of type DAT.
    EXPECT_EQ(calc.Shape(), "Results: 100 | Charts: 103 104 | Extras: 105");
    EXPECT_TRUE(FUi.Errors.isEmpty());
}

TEST_F(PELXPrintdm, EveryColumnReachesTheReport)
{
    TTestCalcReport calc("GAP");
    Load(calc);
    const TCalculatorReport* summary = calc.Report("100");
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->Caption(), "Summary");
    EXPECT_EQ(summary->Properties(), "NeedsSpouse\r\nColumns=4\r\n");
    EXPECT_DOUBLE_EQ(summary->RevisedDate(), EncodeDate(2024, 5, 6) + EncodeTime(7, 8, 9, 0));
    EXPECT_EQ(summary->ReportSource(), trsDBReport);
    EXPECT_TRUE(summary->AllowTOC());
    EXPECT_TRUE(summary->Visible());
    EXPECT_FALSE(summary->Required());
    EXPECT_FALSE(summary->IsParentReport());
    EXPECT_EQ(summary->ParentReportID(), "");   // ParentReport_ID 0

    const TCalculatorReport* wide = calc.Report("103");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->Caption(), "Wide  Chart");    // the braced part goes, both blanks stay
    EXPECT_EQ(wide->Orientation(), poPortrait);   // Orientation 2
    EXPECT_EQ(wide->ParentReportID(), "12");
    EXPECT_EQ(wide->Properties(), "");

    const TCalculatorReport* landscape = calc.Report("104");
    ASSERT_NE(landscape, nullptr);
    EXPECT_EQ(landscape->Orientation(), poLandscape);
    EXPECT_TRUE(landscape->FixedOrientation());
    EXPECT_EQ(landscape->RadioGroup(), "Chart Style");
    EXPECT_TRUE(landscape->ClearParentMargins());
    EXPECT_EQ(landscape->Params(), "Years=5");
    EXPECT_FALSE(landscape->PrintStandalone());
    EXPECT_TRUE(calc.Report("105")->PrintStandalone());
}

TEST_F(PELXPrintdm, OnlyRowsWithIconUpdatedAddTheirPreviewIcon)
{
    TTestCalcReport calc("GAP");
    Load(calc);
    EXPECT_TRUE(FCatalogue->HasPreviewImages());
    TPELXReportIcon* icon = FCatalogue->ReportIcons().GetByID("100");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->IconStream(), "icon 100");
    EXPECT_EQ(icon->Orientation(), poPortrait);
    // 103 holds an icon but no Icon_Updated.
    EXPECT_FALSE(FCatalogue->ReportIcons().GetHasReportID("103"));
    EXPECT_EQ(FCatalogue->ReportIcons().Count(), 1);
}

TEST_F(PELXPrintdm, TheCalculatorChoosesAndMayRenameReports)
{
    TTestCalcReport calc("GAP");
    QStringList asked;
    Load(calc, [&](const QString& aType, const QString& aCategory, QString& aName, QStringList& aProps) {
        asked << aType + "/" + aCategory + "/" + aName + "/" + aProps.join(',');
        if (aName == "Summary")
            aName = "Summary for Two";
        return aCategory != "Charts";
    });
    EXPECT_EQ(calc.Shape(), "Results: 100 | Extras: 105");
    EXPECT_EQ(calc.Report("100")->Caption(), "Summary for Two");
    // Parent templates and hidden reports never reach the question.
    EXPECT_EQ(asked.join(" | "), "Gap Analysis/Results/Summary/NeedsSpouse,Columns=4 | "
                                 "Gap Analysis/Charts/Wide {internal} Chart/ | Gap Analysis/Charts/Landscape/ | "
                                 "Gap Analysis/Extras/Alone/");
}

TEST_F(PELXPrintdm, AllReportsIgnoresTheCalculator)
{
    TTestCalcReport calc("GAP");
    int asked = 0;
    Load(
        calc,
        [&](const QString&, const QString&, QString&, QStringList&) {
            ++asked;
            return false;
        },
        true);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(calc.Shape(), "Results: 100 | Charts: 103 104 | Extras: 105");
}

TEST_F(PELXPrintdm, DebugModeListsHiddenReportsButNeverParents)
{
    UseSupportFolder(FShared->filePath("db"), true);
    TTestCalcReport calc("GAP");
    Load(calc, [](const QString&, const QString&, QString&, QStringList&) { return true; });
    EXPECT_EQ(calc.Shape(), "Results: 100 102 | Charts: 103 104 | Extras: 105");
}

struct TListSQLCase
{
    int FieldSet;
    bool Category;
    bool Debug;
    const char* SQL;
};

TEST_F(PELXPrintdm, ListQueryText)
{
    const TListSQLCase cases[] = {
        {0, false, false,
         "Select *\rfrom Reports\rwhere TypeOfReport = :ReportType\rand IsParentReport = 'F'\rand Visible = 'T'\r"
         "order by ReportOrder\r"},
        {1, true, false,
         "Select Report_ID, ReportOrder, Params\rfrom Reports\rwhere TypeOfReport = :ReportType\r"
         "and IsParentReport = 'F'\rand Visible = 'T'\r and Category = :Category\rorder by ReportOrder\r"},
        {2, true, true,
         "Select *\rfrom Reports\rwhere TypeOfReport = :ReportType\rand IsParentReport = 'F'\r"
         " and Category = :Category\rorder by ReportOrder\r"},
        {1, false, true,
         "Select Report_ID, ReportOrder, Params\rfrom Reports\rwhere TypeOfReport = :ReportType\r"
         "and IsParentReport = 'F'\rorder by ReportOrder\r"},
    };
    for (const TListSQLCase& c : cases)
    {
        SetDebugSwitch(c.Debug);
        EXPECT_EQ(TdmPELXPrint::GetDefaultReportListSQL(c.FieldSet, c.Category), c.SQL)
            << c.FieldSet << " " << c.Category << " " << c.Debug;
    }
}

struct TDisclaimerCase
{
    TDisclaimerPageOption Inclusion;
    TDisclaimerPageLocation Location;
    int Orientation;
    const char* Shape;
    bool Required;
};

TEST_F(PELXPrintdm, DisclaimerPageJoinsEveryCategoryWithReportsAndNoStandaloneReport)
{
    const TDisclaimerCase cases[] = {
        {dpoDoNotShow, dplFirst, 0, "Results: 100 | Charts: 103 104 | Extras: 105 | Empty: ", false},
        {dpoOptional, dplLast, 0, "Results: 100 1450 | Charts: 103 104 1450 | Extras: 105 | Empty: ", false},
        {dpoRequired, dplFirst, 0, "Results: 1450 100 | Charts: 1450 103 104 | Extras: 105 | Empty: ", true},
        {dpoRequired, dplLast, 1, "Results: 100 1393 | Charts: 103 104 1393 | Extras: 105 | Empty: ", true},
        {dpoOptional, dplFirst, 7, "Results: 1450 100 | Charts: 1450 103 104 | Extras: 105 | Empty: ", false},
    };
    for (const TDisclaimerCase& c : cases)
    {
        SCOPED_TRACE(c.Shape);
        Settings().SetDisclaimerPageInclusion(c.Inclusion);
        Settings().SetDisclaimerPageLocation(c.Location);
        TTestCalcReport calc("GAP");
        Load(calc);
        TPELXReportListOf<TTestCalcReport> list(calc);
        list.FindOrAddCategory("Empty");
        FCatalogue->LoadCustomDisclaimer(list, c.Orientation);
        EXPECT_EQ(calc.Shape(), c.Shape);
        const QString id = c.Orientation == 1 ? "1393" : "1450";
        for (TTestCategory* category : calc.Categories())
            for (TCalculatorReport* r : category->Reports())
                if (r->ReportID() == id)
                {
                    EXPECT_EQ(r->Required(), c.Required);
                    EXPECT_EQ(r->Caption(), c.Orientation == 1 ? "Disclosures Wide" : "Disclosures");
                }
    }
}

TEST_F(PELXPrintdm, AMissingDisclaimerRowAddsNothing)
{
    QTemporaryDir dir;
    WriteCatalogue(dir.filePath("s"), "[100]\nReportName=Summary\nCategory=Results\nTypeOfReport=GAP\n");
    BuildReportsDatabase(dir.filePath("s"), dir.filePath("KTWReports.FDB"));
    UseSupportFolder(dir.path());
    TTestCalcReport calc("GAP");
    Load(calc);
    TPELXReportListOf<TTestCalcReport> list(calc);
    FCatalogue->LoadCustomDisclaimer(list, 0);
    EXPECT_EQ(calc.Shape(), "Results: 100");
}

TEST_F(PELXPrintdm, LoadsATemplateWithItsRevisionDate)
{
    TDateTime revised = -1;
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    FCatalogue->LoadDBReport(100, stream, revised);
    EXPECT_EQ(stream.data(), "{\"template\": 100}");
    EXPECT_DOUBLE_EQ(revised, EncodeDate(2024, 5, 6) + EncodeTime(7, 8, 9, 0));

    revised = -1;
    EXPECT_EQ(FCatalogue->LoadDBReport(1206, revised), QByteArray());   // a row without a template
    EXPECT_DOUBLE_EQ(revised, 0);
}

TEST_F(PELXPrintdm, AMissingTemplateRowNamesTheIDAndRowCount)
{
    TDateTime revised = 5;
    try
    {
        FCatalogue->LoadDBReport(999, revised);
        FAIL();
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), "Unable to load database report. Report_ID not found [999, 0]");
    }
    EXPECT_DOUBLE_EQ(revised, 5);
}

TEST_F(PELXPrintdm, ReportIDExists)
{
    EXPECT_TRUE(FCatalogue->ReportIDExists("100"));
    EXPECT_TRUE(FCatalogue->ReportIDExists("1447"));
    EXPECT_FALSE(FCatalogue->ReportIDExists("999"));
    EXPECT_THROW(FCatalogue->ReportIDExists("Custom.rtm"), EConvertError);
}

TEST_F(PELXPrintdm, BothCoverPagesAreListedWithTheirOrientation)
{
    TPELXReportIcons icons;
    FCatalogue->GetCoverPageInfo(icons, true);
    ASSERT_EQ(icons.Count(), 2);
    ASSERT_NE(icons.GetByID("1206"), nullptr);
    ASSERT_NE(icons.GetByID("1447"), nullptr);
    EXPECT_EQ(icons.GetByID("1206")->Orientation(), poPortrait);
    EXPECT_EQ(icons.GetByID("1206")->IconStream(), "cover portrait");
    EXPECT_EQ(icons.GetByID("1447")->Orientation(), poLandscape);
    EXPECT_EQ(icons.GetByID("1447")->IconStream(), "cover landscape");

    TPELXReportIcons plain;
    FCatalogue->GetCoverPageInfo(plain, false);
    ASSERT_EQ(plain.Count(), 2);
    EXPECT_FALSE(plain.GetByID("1447")->HasIcon());
}

TEST_F(PELXPrintdm, CoverPagePropHandsOverTheEntry)
{
    std::unique_ptr<TPELXReportIcon> portrait = FCatalogue->GetCoverPageProp("1206");
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->ReportID(), "1206");
    EXPECT_EQ(portrait->Orientation(), poPortrait);
    EXPECT_FALSE(portrait->HasIcon());
    std::unique_ptr<TPELXReportIcon> landscape = FCatalogue->GetCoverPageProp("1447");
    ASSERT_NE(landscape, nullptr);
    EXPECT_EQ(landscape->Orientation(), poLandscape);
    EXPECT_EQ(FCatalogue->GetCoverPageProp("100"), nullptr);
}

TEST_F(PELXPrintdm, LastUpdatedIsTheNewestRevision)
{
    EXPECT_DOUBLE_EQ(FCatalogue->LastUpdated(), EncodeDate(2025, 1, 2));

    QTemporaryDir dir;
    WriteTextFile(dir.filePath("s/Reports.txt"), "# no reports\n");
    BuildReportsDatabase(dir.filePath("s"), dir.filePath("KTWReports.FDB"));
    UseSupportFolder(dir.path());
    EXPECT_DOUBLE_EQ(FCatalogue->LastUpdated(), 0);
}

TEST_F(PELXPrintdm, AMissingDatabaseIsReportedOnceAndEndsEachCallSilently)
{
    QTemporaryDir empty;
    UseSupportFolder(empty.path());
    TTestCalcReport calc("GAP");
    TPELXReportListOf<TTestCalcReport> list(calc);
    EXPECT_THROW(FCatalogue->LoadDBReports(list, {}, true, "GAP"), EAbort);
    EXPECT_THROW(FCatalogue->LoadDBReports(list, {}, true, "GAP"), EAbort);
    TDateTime revised = 0;
    EXPECT_THROW(FCatalogue->LoadDBReport(100, revised), EAbort);
    EXPECT_DOUBLE_EQ(FCatalogue->LastUpdated(), 0);
    ASSERT_EQ(FUi.Errors.size(), 1);
    EXPECT_TRUE(FUi.Errors[0].startsWith("Reports Database|Exception occurred trying to open KTWReports.FDB: "))
        << FUi.Errors[0].toStdString();
    EXPECT_EQ(calc.Shape(), "");

    // Once the database is there the same catalogue uses it.
    WriteCatalogue(empty.filePath("s"), Catalogue);
    BuildReportsDatabase(empty.filePath("s"), empty.filePath("KTWReports.FDB"));
    FCatalogue->LoadDBReports(list, {}, true, "GAP");
    EXPECT_EQ(calc.Shape(), "Results: 100 | Charts: 103 104 | Extras: 105");
    EXPECT_EQ(FUi.Errors.size(), 1);
}

TEST_F(PELXPrintdm, ADatabaseWithoutIconColumnListsWithoutPreviews)
{
    QTemporaryDir dir;
    WriteCatalogue(dir.filePath("s"), Catalogue);
    BuildReportsDatabase(dir.filePath("s"), dir.filePath("KTWReports.FDB"));
    {
        TFBConnection conn(dir.filePath("KTWReports.FDB"));
        conn.Connect();
        conn.ExecuteImmediate("alter table REPORTS drop ICON");
        conn.DefaultTransaction().Commit();
    }
    UseSupportFolder(dir.path());
    TTestCalcReport calc("GAP");
    Load(calc);
    EXPECT_FALSE(FCatalogue->HasPreviewImages());
    EXPECT_EQ(calc.Shape(), "Results: 100 | Charts: 103 104 | Extras: 105");
    EXPECT_EQ(FCatalogue->ReportIcons().Count(), 0);
}

// ---------------------------------------------------------------- pipelines

TEST_F(PELXPrintdm, CoverPipelineAnswersByFieldName)
{
    FCatalogue->SetCoverTitle("Retirement Plan");
    FCatalogue->SetCoverSubTitle("for the Smiths");
    FCatalogue->SetShowClientInfoOnCover(false);
    Settings().SetShowReportTitleOnCover(false);
    TppJITPipeline& cover = FCatalogue->plReportCover();
    cover.First();
    const struct
    {
        const char* Field;
        QVariant Value;
    } cases[] = {
        {"CoverTitle", "Retirement Plan"},
        {"coversubtitle", "for the Smiths"},
        {"ShowTitle", false},
        {"ShowClientInfo", false},
        {"CoverDisclaimer", QString()},
        {"HasFooterLeftImage", false},
        {"FooterLeftImageHeight", 0},
        {"FooterLeftImageWidth", 0},
        {"HasCorpAddress", false},
        {"CorpAddress", QString()},
        {"HasFooterLeftSerial", false},
        {"FooterLeftSerialNumber", QString()},
        {"ShowCustomCoverImage", false},
        {"Unknown", QVariant()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cover.GetFieldValue(QString(c.Field)), c.Value) << c.Field;
    EXPECT_TRUE(cover.GetFieldAsPicture(QString("FooterLeftImage")).isNull());
    FCatalogue->SetCustomCoverImage(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_TRUE(cover.GetFieldAsPicture(QString("CustomCoverImage")).isNull());
    FCatalogue->BeforePrint();
    EXPECT_TRUE(FCatalogue->CustomCoverImage().isNull());
    EXPECT_TRUE(cover.FindField("FooterLeftImage") != nullptr);
}

TEST_F(PELXPrintdm, TableOfContentsServesTheIncludedChildReports)
{
    TppJITPipeline& toc = FCatalogue->plTableOfContents();
    EXPECT_EQ(toc.RecordCount(), 0);
    toc.SetRecordCount(2);
    toc.First();
    EXPECT_FALSE(toc.GetFieldValue(QString("ReportName")).isValid());   // no child list

    TChildReportItems items;
    items.Add(1206, false, nullptr, "Cover", "");
    TChildReportItem* summary = items.Add(100, true, nullptr, "Summary", "Results");
    summary->SetStartPage(2);
    summary->SetEndPage(4);
    items.Add(103, true, nullptr, "Chart", "");
    FCatalogue->SetChildReports(&items);

    toc.First();
    EXPECT_EQ(toc.GetFieldValue(QString("ReportName")), QVariant("Summary"));
    EXPECT_EQ(toc.GetFieldValue(QString("Category")), QVariant("Results"));
    EXPECT_EQ(toc.GetFieldValue(QString("PageDescrip")), QVariant("2 - 4"));
    EXPECT_EQ(toc.GetFieldValue(QString("HasCategory")), QVariant(true));
    toc.Next();
    EXPECT_EQ(toc.GetFieldValue(QString("ReportName")), QVariant("Chart"));
    EXPECT_EQ(toc.GetFieldValue(QString("HasCategory")), QVariant(false));
    EXPECT_EQ(toc.GetFieldValue(QString("PageDescrip")), QVariant("pending"));
    FCatalogue->SetChildReports(nullptr);
}

TEST_F(PELXPrintdm, CalcMethodPipelineAnswersNothing)
{
    TppJITPipeline& p = FCatalogue->plCalcMethodConfig();
    EXPECT_EQ(p.FieldNames(), QStringList({"Taxes", "MarginalTaxes", "CTW", "Exclusion", "ROR"}));
    p.First();
    EXPECT_FALSE(p.GetFieldValue(QString("Taxes")).isValid());
}

// ---------------------------------------------------------------- bookkeeping

TEST(ChildReportItems, PageDescription)
{
    const struct
    {
        int Start, End;
        const char* Text;
    } cases[] = {{0, 0, "pending"}, {0, 5, "pending"}, {-1, 3, "pending"}, {3, 3, "3"}, {3, 1, "3"}, {3, 5, "3 - 5"}};
    for (const auto& c : cases)
    {
        TChildReportItem item(1, true, nullptr, "R", "");
        item.SetStartPage(c.Start);
        item.SetEndPage(c.End);
        EXPECT_EQ(item.PageDescrip(), c.Text) << c.Start << "," << c.End;
    }
}

TEST(ChildReportItems, FindByReportIDAndTableOfContents)
{
    TChildReportItems items;
    items.Add(12, false, nullptr, "A", "");
    items.Add("Custom.rtm", true, nullptr, "B", "Cat");
    items.Add(QVariant(), true, nullptr, "C", "");
    items.Add(12, true, nullptr, "D", "");
    EXPECT_EQ(items.IndexOfReportID(12), 0);
    EXPECT_EQ(items.IndexOfReportID("12"), 0);   // the text of the same number
    EXPECT_EQ(items.IndexOfReportID(12.0), 0);
    EXPECT_EQ(items.IndexOfReportID("Custom.rtm"), 1);
    EXPECT_EQ(items.IndexOfReportID("custom.rtm"), -1);
    EXPECT_EQ(items.IndexOfReportID(QVariant()), 2);
    EXPECT_EQ(items.IndexOfReportID(13), -1);

    EXPECT_EQ(items.TOCCount(), 3);
    EXPECT_EQ(items.GetTOCItems(0)->ReportName(), "B");
    EXPECT_EQ(items.GetTOCItems(2)->ReportName(), "D");
    EXPECT_EQ(items.GetTOCItems(3), nullptr);
    EXPECT_EQ(items.GetTOCItems(-1), nullptr);
}

TEST(ReportCounts, RepeatedReportsCountUpIgnoringCase)
{
    TPELXReportTypeReportCounts counts("GAP", "1206", "R1");
    counts.Add("R1");
    counts.Add("ab");
    TPELXPrintReportCount* ab = counts.Add("AB");
    ASSERT_EQ(counts.Count(), 2);
    EXPECT_EQ(counts.FindByReportID("r1")->PrintCount(), 2);
    EXPECT_EQ(ab->ReportID(), "ab");
    EXPECT_EQ(ab->PrintCount(), 2);
    EXPECT_EQ(TPELXReportTypeReportCounts("GAP", "1206", "").Count(), 0);
}

TEST(ReportCounts, LogGroupsByReportTypeAndCover)
{
    TPELXCalculatorREportCountLog log;
    TPELXReportTypeReportCounts* gap = log.Add("GAP", "1206", "100");
    EXPECT_EQ(log.Add("gap", "1206", "101"), gap);
    log.Add("GAP", "1447", "100");
    log.Add("DAT", "1206", "2000");
    ASSERT_EQ(log.Count(), 3);
    EXPECT_EQ(gap->Count(), 2);
    EXPECT_EQ(log.FindByReportType("Gap", "1447")->FindByReportID("100")->PrintCount(), 1);
    EXPECT_EQ(log.FindByReportType("GAP", "9999"), nullptr);
}

TEST(ReportCounts, MergingALogCountsEachReportOnce)
{
    TPELXCalculatorREportCountLog other;
    other.Add("GAP", "1206", "100");
    other.Add("GAP", "1206", "101");
    other.Add("GAP", "1206", "102");
    other.Add("GAP", "1206", "100");   // printed twice there, merged once
    other.Add("DAT", "1206", "");      // an entry without counts

    TPELXCalculatorREportCountLog log;
    log.Add(other);
    ASSERT_EQ(log.Count(), 1);
    TPELXReportTypeReportCounts* entry = log[0];
    EXPECT_EQ(entry->ReportType(), "GAP");
    ASSERT_EQ(entry->Count(), 3);
    for (TPELXPrintReportCount* c : *entry)
        EXPECT_EQ(c->PrintCount(), 1) << c->ReportID().toStdString();

    log.Add(other);
    EXPECT_EQ(log[0]->FindByReportID("101")->PrintCount(), 2);
    log.Add(log);   // into itself: nothing changes
    EXPECT_EQ(log[0]->FindByReportID("101")->PrintCount(), 2);
}

TEST(ReportCatalogue, OrientationColumn)
{
    const int cases[][2] = {{0, 0}, {1, 1}, {2, 0}, {-1, 0}, {100, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(OrientationFromColumn(c[0]), c[1]) << c[0];
}

}   // namespace
