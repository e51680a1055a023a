// Report objects: lookups by user name through sub-reports, class names as
// templates see them, column positions, value formats and the event texts.
#include "platform/report/ReportObjects.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// A report with a label on its header and a sub-report on its detail whose
// child holds a memo and a nested sub-report.
struct TNestedReport
{
    TppReport Report;
    TppLabel* Title;
    TppSubReport* Outer;
    TppMemo* Notes;
    TppSubReport* Inner;
    TppDBText* Deep;

    TNestedReport()
    {
        Title = Report.AddBand(btHeader)->Add<TppLabel>("lblTitle");
        Outer = Report.AddBand(btDetail)->Add<TppSubReport>("subOuter");
        TppBand* childDetail = Outer->ChildReport().AddBand(btDetail);
        Notes = childDetail->Add<TppMemo>("mmoNotes");
        Inner = childDetail->Add<TppSubReport>("subInner");
        Deep = Inner->ChildReport().AddBand(btDetail)->Add<TppDBText>("dbtDeep");
    }
};

TEST(ReportObjects, FindComponentSearchesSubReportsIgnoringCase)
{
    TNestedReport n;
    EXPECT_EQ(n.Report.FindComponent("LBLTITLE"), n.Title);
    EXPECT_EQ(n.Report.FindComponent("mmonotes"), n.Notes);
    EXPECT_EQ(n.Report.FindComponent("dbtDeep"), n.Deep);
    EXPECT_EQ(n.Report.FindComponent("nothing"), nullptr);
    EXPECT_EQ(n.Report.FindComponent(""), nullptr);
    // Objects know their report: the child's, not the top one.
    EXPECT_EQ(n.Deep->Report(), &n.Inner->ChildReport());
    EXPECT_EQ(n.Inner->ChildReport().Parent(), n.Inner);
    EXPECT_EQ(ppFindSubReport(n.Report, "SUBINNER"), n.Inner);
    EXPECT_EQ(ppFindSubReport(n.Report, "mmoNotes"), nullptr);

    QStringList visited;
    n.Report.ForEachComponent([&](TppComponent& c) { visited << c.UserName(); });
    EXPECT_EQ(visited, QStringList({"lblTitle", "subOuter", "mmoNotes", "subInner", "dbtDeep"}));
}

TEST(ReportObjects, ClassNamesAndTheirBases)
{
    struct TCase
    {
        const char* Class;
        const char* Base;
        bool Is;
    };
    const TCase cases[] = {
        {"TppLabel", "TppCustomText", true},          {"TppDBText", "tppcustomtext", true},
        {"TppSystemVariable", "TppCustomText", true}, {"TppMemo", "TppCustomMemo", true},
        {"TppDBMemo", "TppCustomMemo", true},         {"TppDBRichText", "TppCustomRichText", true},
        {"TppDrawImage", "TppCustomImage", true},     {"TppLine", "TppComponent", true},
        {"TppLabel", "TppCommunicator", true},        {"TppLabel", "TppCustomMemo", false},
        {"TppMemo", "TppCustomText", false},          {"TppShape", "TppLine", false},
    };
    for (const TCase& c : cases)
    {
        std::unique_ptr<TppComponent> o = ppCreateComponent(c.Class);
        ASSERT_TRUE(o) << c.Class;
        EXPECT_EQ(o->ClassName(), c.Class);
        EXPECT_EQ(o->IsClass(c.Base), c.Is) << c.Class << " is " << c.Base;
    }
    EXPECT_EQ(ppCreateComponent("TppCrossTab"), nullptr);
    EXPECT_EQ(ppComponentClassNames().size(), 15);

    TppReport report;
    EXPECT_EQ(report.AddBand(btFooter)->ClassName(), "TppFooterBand");
    EXPECT_TRUE(report.Band(btFooter)->IsClass("TppBand"));
    EXPECT_TRUE(report.IsClass("TppCustomReport"));
}

TEST(ReportObjects, BandsAndGroups)
{
    TppReport report;
    TppBand* detail = report.AddBand(btDetail);
    EXPECT_EQ(report.AddBand(btDetail), detail) << "one band per type";
    EXPECT_EQ(report.AddBand(btGroupHeader), nullptr) << "group bands come with their group";
    TppGroup* group = report.AddGroup("Category");
    ASSERT_TRUE(group->HeaderBand() && group->FooterBand());
    EXPECT_EQ(group->HeaderBand()->Group(), group);
    EXPECT_EQ(report.Band(btGroupHeader), nullptr);

    TppLabel* a = detail->Add<TppLabel>("a");
    TppLabel* b = detail->Add<TppLabel>("b");
    detail->SendToBack(b);
    EXPECT_EQ(detail->Object(0), b);
    EXPECT_EQ(detail->Object(1), a);
    detail->Remove(a);
    EXPECT_EQ(detail->ObjectCount(), 1);

    report.RemoveBand(group->FooterBand());
    EXPECT_EQ(group->FooterBand(), nullptr);

    report.Clear();
    EXPECT_EQ(report.Bands().Count(), 0);
    EXPECT_EQ(report.Groups().Count(), 0);
}

TEST(ReportObjects, ColumnLeftEdges)
{
    TppReport report;   // letter, 0.25-inch margins: 8 inches printable
    report.SetColumnWidth(1.5);
    struct TCase
    {
        QStringList Positions;
        int Column;
        double Left;
    };
    const TCase cases[] = {
        {{}, 0, 0},
        {{}, 3, 4.5},
        {{"0", "0.75", "2.25", "4.5"}, 2, 2.25},
        {{"0", "0.75", "2.25", "4.5"}, 3, 4.5},
        {{"0", "0.75", "2.25", "4.5"}, 5, 7.5},   // past the list: steps of the width
        {{"abc"}, 0, 0},
        {{"0"}, -1, 0},
    };
    for (const TCase& c : cases)
    {
        report.SetColumnPositions(c.Positions);
        EXPECT_DOUBLE_EQ(report.ColumnLeft(c.Column), c.Left)
            << c.Positions.join(',').toStdString() << " #" << c.Column;
    }
    report.SetColumnWidth(0);
    EXPECT_DOUBLE_EQ(report.EffectiveColumnWidth(), 8.0);
}

TEST(ReportObjects, FormatsValues)
{
    struct TCase
    {
        QVariant Value;
        const char* Format;
        const char* Text;
    };
    const TCase cases[] = {
        {1234.5, "#,0.00", "1,234.50"},
        {1234.5, "$#,0", "$1,235"},
        {-1234.5, "$#,0.00", "-$1,234.50"},
        {-1234.5, "$#,0.00;($#,0.00)", "($1,234.50)"},
        {0.0425, "0.0%", "4.3%"},
        {-0.001, "#,0.00", "0.00"},   // no negative zero
        {42, "", "42"},
        {2.5, "", "2.5"},
        {QDate(2026, 3, 7), "", "3/7/2026"},
        {QDate(2026, 3, 7), "yyyy-MM-dd", "2026-03-07"},
        {true, "", "True"},
        {QVariant(), "#,0", ""},
        {QString("Jane"), "#,0", "Jane"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ppFormatValue(c.Value, c.Format), c.Text) << c.Value.toString().toStdString() << " / " << c.Format;
}

TEST(ReportObjects, EventCodeByNameIgnoringCase)
{
    TppLabel label;
    label.Events().SetCode("OnPrint", "Caption := 'x';");
    EXPECT_TRUE(label.Events().HasCode("ONPRINT"));
    EXPECT_FALSE(label.Events().HasCode("BeforePrint"));
    label.Events().SetCode("onprint", "Caption := 'y';");
    ASSERT_EQ(label.Events().Items().size(), 1u);
    EXPECT_EQ(label.Events().Code("OnPrint"), "Caption := 'y';");
    label.Events().SetCode("OnPrint", "");
    EXPECT_TRUE(label.Events().IsEmpty());
}

TEST(ReportObjects, MemoTextAndLines)
{
    TppMemo memo;
    memo.SetText("One\r\nTwo\rThree");
    EXPECT_EQ(memo.Lines(), QStringList({"One", "Two", "Three"}));
    EXPECT_EQ(memo.Text(), "One\nTwo\nThree");
    memo.SetText("");
    EXPECT_TRUE(memo.Lines().isEmpty());
}

}   // namespace
