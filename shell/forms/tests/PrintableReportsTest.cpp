// The report registry of a print job and the selection lists.
#include "ShellFormsTestSupport.h"

#include "shell/forms/PELXCalculatorReports.h"

#include <QVariant>
#include <gtest/gtest.h>

namespace {

// A category with reports of the given ids (orientation 'P' or 'L').
TPELXReportCategory* AddCategory(TPELXCalculatorReport& aEntry, const QString& aName,
                                 const QList<QPair<QString, char>>& aReports)
{
    TPELXReportCategory* category = aEntry.Categories().Add(aName);
    for (const auto& r : aReports)
    {
        TCalculatorReport* report = category->Reports().Add();
        report->SetReportID(r.first);
        report->SetOrientation(r.second == 'P' ? poPortrait : poLandscape);
    }
    return category;
}

QStringList Ids(const TPELXReportCategory& aCategory)
{
    QStringList ids;
    for (const TCalculatorReport* r : aCategory.Reports())
        ids << r->ReportID();
    return ids;
}

TEST(PrintableReportsTest, PrimaryOrientationIsPortraitOnlyWithMorePortraitReports)
{
    struct TCase
    {
        QList<QPair<QString, char>> Reports;
        TPrinterOrientation Expected;
    };
    const TCase cases[] = {
        {{{"1", 'P'}, {"2", 'P'}, {"3", 'L'}, {"4", 'L'}}, poLandscape},
        {{{"1", 'P'}, {"2", 'P'}, {"3", 'P'}, {"4", 'L'}, {"5", 'L'}}, poPortrait},
        {{}, poLandscape},
        {{{"1", 'P'}}, poPortrait},
    };
    for (const TCase& c : cases)
    {
        TPELXCalculatorReport entry(nullptr, "GapAnalysis", "Gap Analysis");
        // Spread over two categories: the count is over the whole entry.
        AddCategory(entry, "Summary", c.Reports.mid(0, 1));
        AddCategory(entry, "Detail", c.Reports.mid(1));
        EXPECT_EQ(entry.PrimaryOrientation(), c.Expected) << c.Reports.size();
        EXPECT_EQ(entry.ReportCount(), c.Reports.size());
        EXPECT_EQ(entry.HasReports(), !c.Reports.isEmpty());
    }
}

TEST(PrintableReportsTest, CategoriesAreFoundAndAddedByNameIgnoringCase)
{
    TPELXReportCategories categories;
    TPELXReportCategory* summary = categories.Add("Summary");
    EXPECT_EQ(categories.Add("SUMMARY"), summary);
    EXPECT_EQ(categories.Count(), 1);
    EXPECT_EQ(categories.ByName("summary"), summary);
    EXPECT_EQ(categories.IndexByName("Detail"), -1);
    EXPECT_FALSE(categories.CategoryExists("Detail"));
    TPELXReportCategory* first = categories.Insert(0, "Cover");
    EXPECT_EQ(categories.IndexByName("cover"), 0);
    EXPECT_EQ(categories[0], first);
    // Insert does not look for the name.
    categories.Insert(2, "cover");
    EXPECT_EQ(categories.Count(), 3);
    EXPECT_EQ(categories.IndexByName("COVER"), 0);
}

TEST(PrintableReportsTest, SortReportListBringsTheNamedReportsToTheFront)
{
    struct TCase
    {
        QStringList Order;
        QStringList Expected;
    };
    const TCase cases[] = {
        {{"B", "A"}, {"B", "A", "C"}},
        {{"X", "c", "a"}, {"C", "A", "B"}},      // unknown ids skipped, case ignored
        {{}, {"A", "B", "C"}},
        {{"C", "C", "B"}, {"C", "B", "A"}},      // an id given twice stays where it was put
    };
    for (const TCase& c : cases)
    {
        TPELXCalculatorReport entry(nullptr, "T", "T");
        TPELXReportCategory* category = AddCategory(entry, "Main", {{"A", 'P'}, {"B", 'P'}, {"C", 'P'}});
        category->SortReportList(c.Order);
        EXPECT_EQ(Ids(*category), c.Expected) << c.Order.join(",").toStdString();
    }
}

TEST(PrintableReportsTest, CategoryFlags)
{
    TPELXReportCategory empty("Empty");
    EXPECT_TRUE(empty.OnlyRequiedReports());
    EXPECT_FALSE(empty.HasReports());
    EXPECT_FALSE(empty.HasStandaloneReports());

    TPELXReportCategory category("Main");
    TCalculatorReport* a = category.Reports().Add();
    a->SetRequired(true);
    EXPECT_TRUE(category.OnlyRequiedReports());
    TCalculatorReport* b = category.Reports().Add();
    EXPECT_FALSE(category.OnlyRequiedReports());
    EXPECT_FALSE(category.HasStandaloneReports());
    b->SetPrintStandalone(true);
    EXPECT_TRUE(category.HasStandaloneReports());
    EXPECT_TRUE(category.HasReports());
}

TEST(PrintableReportsTest, ReportsListAddsInsertsFindsAndRemoves)
{
    TPELXReports reports;
    TCalculatorReport* a = reports.Add();
    a->SetReportID("1335");
    auto* b = new TCalculatorReport;
    b->SetReportID("abc");
    EXPECT_EQ(reports.Add(b), b);
    TCalculatorReport* front = reports.Insert(0);
    front->SetReportID("Front");
    auto* mid = new TCalculatorReport;
    mid->SetReportID("Mid");
    reports.Insert(2, mid);
    EXPECT_EQ(reports.Count(), 4);
    EXPECT_EQ(reports.GetReportIdxByID("front"), 0);
    EXPECT_EQ(reports.GetReportIdxByID("MID"), 2);
    EXPECT_EQ(reports.GetReportByID("ABC"), b);
    EXPECT_EQ(reports.GetReportByID("9999"), nullptr);
    EXPECT_TRUE(reports.RemoveByID("Abc"));
    EXPECT_FALSE(reports.RemoveByID("abc"));
    EXPECT_EQ(reports.Count(), 3);
    EXPECT_THROW(reports.Insert(9), EListError);
}

TEST(PrintableReportsTest, RegistryLooksUpReportsOverAllEntriesFirstMatchWins)
{
    TPELXCalculatorReports registry;
    TPELXCalculatorReport* gap = registry.Add(nullptr, "GapAnalysis", "Gap Analysis");
    AddCategory(*gap, "Summary", {{"100", 'P'}});
    TPELXReportCategory* gapDetail = AddCategory(*gap, "Detail", {{"101", 'L'}, {"Shared", 'L'}});
    auto* ss = new TPELXCalculatorReport(nullptr, "SocialSecurity", "Social Security");
    EXPECT_EQ(registry.Add(ss), ss);
    TPELXReportCategory* ssMain = AddCategory(*ss, "Main", {{"shared", 'P'}, {"200", 'P'}});

    EXPECT_EQ(registry.FindReportByID("SHARED"), gapDetail->Reports()[1]);
    EXPECT_EQ(registry.GetCalculatorByID("shared"), gap);
    EXPECT_EQ(registry.GetCalculatorByID("200"), ss);
    EXPECT_EQ(registry.GetRptCategoryByID("200"), ssMain);
    EXPECT_EQ(registry.GetRptCategoryByID("101"), gapDetail);
    EXPECT_EQ(registry.FindReportByID("300"), nullptr);
    EXPECT_EQ(registry.GetCalculatorByID("300"), nullptr);
    EXPECT_EQ(registry.GetRptCategoryByID("300"), nullptr);
    EXPECT_EQ(gap->GetReportByID("101"), gapDetail->Reports()[0]);

    EXPECT_TRUE(gap->RemoveReportByID("shared"));
    EXPECT_EQ(registry.GetCalculatorByID("shared"), ss);
    EXPECT_FALSE(gap->RemoveReportByID("shared"));

    EXPECT_FALSE(registry.HasRadioGroups());
    ssMain->Reports()[0]->SetRadioGroup("Style");
    ssMain->Reports()[1]->SetRadioGroup("Style");
    EXPECT_TRUE(registry.HasRadioGroups());
    EXPECT_EQ(ss->RadioGroupCount(), 2);   // each occurrence counts
    EXPECT_EQ(gap->RadioGroupCount(), 0);
    QStringList names("before");
    ssMain->GetRadioGroupNames(names);
    EXPECT_EQ(names, QStringList({"before", "Style", "Style"}));
}

TEST(PrintableReportsTest, SelectedReportIdsCompareAsTextOrBothNull)
{
    struct TCase
    {
        QVariant Stored;
        QVariant Asked;
        bool Same;
    };
    const TCase cases[] = {
        {12, "12", true},
        {"12", 12, true},
        {12.0, "12", true},
        {"Cover", "COVER", true},
        {"1335", "1336", false},
        {QVariant(), QVariant(), true},
        {QVariant(), "", true},              // a stored null is the empty text
        {"", QVariant(), false},
        {QVariant(), "x", false},
    };
    for (const TCase& c : cases)
    {
        TSelectedReport report(c.Stored, true);
        EXPECT_EQ(report.SameReportID(c.Asked), c.Same)
            << c.Stored.toString().toStdString() << " / " << c.Asked.toString().toStdString();
    }
    TSelectedReports selection;
    TSelectedReport* r = selection.Add(1335, false);
    EXPECT_EQ(r->ReportIDVarType(), QMetaType::Int);
    EXPECT_FALSE(r->Selected());
    EXPECT_EQ(selection.Add("1341", true)->ReportIDVarType(), QMetaType::QString);
    EXPECT_EQ(selection.Count(), 2);
}

}  // namespace
