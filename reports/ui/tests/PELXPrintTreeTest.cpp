// The print window's report tree without widgets.
#include "PrintTestSupport.h"
#include "reports/ui/PrintLogic.h"

#include <gtest/gtest.h>

namespace {

// Only the direct children, in stored order, so one comparison checks which nodes exist and how
// they are sorted.
QStringList Names(const std::vector<std::unique_ptr<TPrintNode>>& aNodes)
{
    QStringList names;
    for (const auto& node : aNodes)
        names << node->ReportID;
    return names;
}

QStringList IDs(const std::vector<TPrintNode*>& aNodes)
{
    QStringList ids;
    for (TPrintNode* node : aNodes)
        ids << node->ReportID;
    return ids;
}

class PrintTreeTest : public ::testing::Test
{
protected:
    // "Reports" and "Extras" with a disclaimer each; a required report and
    // a radio group in "Reports".
    void BuildTwoCategories()
    {
        FCalc = FReports.Add(&FWindow, "DAT", "Client Data");
        AddReports(*FCalc, "Reports",
                   {{"2000", "Client Information"},
                    {"2001", "Summary", true},
                    {"2002", "Chart A", false, "Charts"},
                    {"2003", "Chart B", false, "charts"},
                    {"1450", "Disclaimer"}});
        AddReports(*FCalc, "Extras", {{"3000", "Notes"}, {"3001", "Important Disclosure"}});
        // Calculator and category nodes get made-up ids counted downwards from one sequence as
        // they are made: here -1000 for the calculator, -1001 for "Reports" and -1002 for
        // "Extras".
        FTree.AddCalculator(*FCalc);
    }

    // Null for an id that is not in the tree, which State() would dereference. Where an id occurs
    // twice, this gives the first one in tree order.
    TPrintNode* Node(const QString& aID) { return FTree.FindByID(aID); }
    QString State(const QString& aID) { return Node(aID)->Selected; }

    TTestPrintable FWindow;
    TPELXCalculatorReports FReports;
    TPELXCalculatorReport* FCalc = nullptr;
    // Declared last, so it is destroyed before the registry and the window its nodes were built
    // from.
    TPrintTree FTree;
};

TEST_F(PrintTreeTest, OneCategoryListsReportsUnderTheCalculatorTwoGetCategoryNodes)
{
    TPELXCalculatorReport* one = FReports.Add(&FWindow, "DAT", "Client Data");
    AddReports(*one, "", {{"2000"}, {"1450", "Disclaimer"}});
    TPELXCalculatorReport* two = FReports.Add(&FWindow, "SSA", "Social Security");
    AddReports(*two, "Benefits", {{"4000"}, {"4001"}});
    AddReports(*two, "Only Required", {{"4002", "", true}});
    AddReports(*two, "", {{"4003"}});
    TPELXCalculatorReport* empty = FReports.Add(&FWindow, "NIL", "Nothing");
    FTree.AddCalculator(*one);
    FTree.AddCalculator(*two);
    FTree.AddCalculator(*empty);

    // Three calculators were added, but "Nothing" has no reports and gets no node. ASSERT, because
    // the lines below index the first two nodes.
    ASSERT_EQ(FTree.TopNodes().size(), 2u);
    // No number is missing between the two: a calculator with a single category uses none up for a
    // category node.
    EXPECT_EQ(Names(FTree.TopNodes()), QStringList({"-1000", "-1001"}));
    const TPrintNode& first = *FTree.TopNodes()[0];
    EXPECT_EQ(first.Kind, pnkCalculator);
    EXPECT_EQ(first.Name, "Client Data");
    EXPECT_EQ(Names(first.Children), QStringList({"2000", "1450"}));
    const TPrintNode& second = *FTree.TopNodes()[1];
    // The category of only required reports gets no node; the unnamed one
    // shows as "General Reports".
    EXPECT_EQ(Names(second.Children), QStringList({"-1002", "-1003"}));
    EXPECT_EQ(second.Children[0]->Name, "Benefits");
    EXPECT_EQ(second.Children[0]->Selected, "False");
    EXPECT_EQ(second.Children[1]->Name, "General Reports");
    EXPECT_EQ(Names(second.Children[0]->Children), QStringList({"4000", "4001"}));
    EXPECT_EQ(FTree.FindByID("4002"), nullptr);
}

TEST_F(PrintTreeTest, ReportsStartSelectedOnlyWhenRequiredAndCarryTheirPrinterSettings)
{
    FCalc = FReports.Add(&FWindow, "DAT", "Client Data");
    AddReports(*FCalc, "", {{"2000"}, {"2001", "", true}});
    // The callback is asked by report id and answers through its references. It leaves them
    // untouched for 2001, whose settings must therefore stay null.
    FTree.AddCalculator(*FCalc, [](const QString& aID, bool& aActive, QVariant& aSettings) {
        if (aID == "2000")
        {
            aActive = true;
            aSettings = "PDF+File,A4,0";
        }
    });
    EXPECT_EQ(State("2000"), "False");
    EXPECT_EQ(State("2001"), "True");
    EXPECT_TRUE(Node("2000")->CustomPrinterCfg);
    EXPECT_EQ(Node("2000")->PrinterSettings.toString(), "PDF+File,A4,0");
    EXPECT_TRUE(Node("2001")->PrinterSettings.isNull());
}

TEST_F(PrintTreeTest, TogglingFollowsRequiredCategoriesAndRadioGroups)
{
    BuildTwoCategories();
    struct Step
    {
        const char* Toggle;
        QStringList Expected;   // ids of 2000, 2001, 2002, 2003, 3000 and the two category nodes
    };
    // The category nodes: -1001 "Reports", -1002 "Extras".
    const Step steps[] = {
        {"2001", {"False", "True", "False", "False", "False", "Gray", "False"}},   // required stays
        {"2000", {"True", "True", "False", "False", "False", "Gray", "False"}},
        {"2002", {"True", "True", "True", "False", "False", "Gray", "False"}},
        // The other of the group (its name in another case) goes off.
        {"2003", {"True", "True", "False", "True", "False", "Gray", "False"}},
        {"-1002", {"True", "True", "False", "True", "True", "Gray", "True"}},
        {"-1001", {"True", "True", "True", "True", "True", "True", "True"}},
        {"-1001", {"False", "True", "False", "False", "True", "False", "True"}},
        {"-1000", {"False", "True", "False", "False", "True", "False", "True"}},   // calculator: nothing
    };
    // The steps share one tree, so each row starts from the state the row before left. "Reports"
    // starts "False" although its required 2001 is on; the first toggle cannot change 2001 but
    // turns the category "Gray". Toggling -1001 from "Gray" selects all its children, both charts
    // of the radio group included. Toggling it again clears all but 2001 and leaves the category
    // "False", not "Gray".
    for (const Step& step : steps)
    {
        FTree.Toggle(Node(step.Toggle));
        const QStringList states = {State("2000"), State("2001"),  State("2002"), State("2003"),
                                    State("3000"), State("-1001"), State("-1002")};
        EXPECT_EQ(states, step.Expected) << "after " << step.Toggle;
    }
}

TEST_F(PrintTreeTest, TheCalculatorMayAdjustTheSelection)
{
    // Must be set before the toggle: CheckSelectedReports reads both fields while the selection
    // changes and adds 3000 once 2000 is selected.
    FWindow.LinkedID = "2000";
    FWindow.PartnerID = "3000";
    BuildTwoCategories();
    FTree.Toggle(Node("2000"));
    EXPECT_EQ(State("3000"), "True");
    // The category follows a change made by the window too: 3000 is on, 3001 is off.
    EXPECT_EQ(State("-1002"), "Gray");
}

TEST_F(PrintTreeTest, SelectAllAndClearAll)
{
    FCalc = FReports.Add(&FWindow, "DAT", "Client Data");
    AddReports(*FCalc, "A", {{"1"}, {"2", "", true}});
    AddReports(*FCalc, "B", {{"3"}});
    FTree.AddCalculator(*FCalc);
    EXPECT_TRUE(FTree.CanSelectAll());
    // Report 2 is selected from the start, but a required report cannot be cleared and so does not
    // count.
    EXPECT_FALSE(FTree.CanClearAll());
    FTree.SelectAll();
    EXPECT_EQ(QStringList({State("1"), State("2"), State("3"), State("-1001")}),
              QStringList({"True", "True", "True", "True"}));
    EXPECT_FALSE(FTree.CanSelectAll());
    EXPECT_TRUE(FTree.CanClearAll());
    FTree.ClearAll();
    // Category "A" takes its state from its children here: 1 is off and required 2 stays on, hence
    // "Gray".
    EXPECT_EQ(QStringList({State("1"), State("2"), State("3"), State("-1001")}),
              QStringList({"False", "True", "False", "Gray"}));
    EXPECT_FALSE(FTree.CanClearAll());

    // Radio groups rule out "Select All".
    TPrintTree radio;
    TPELXCalculatorReport* grouped = FReports.Add(&FWindow, "R", "Radio");
    AddReports(*grouped, "", {{"7", "", false, "g"}, {"8", "", false, "g"}});
    radio.AddCalculator(*grouped);
    EXPECT_FALSE(radio.CanSelectAll());
}

TEST_F(PrintTreeTest, SavedSelectionComesBackThroughTheAlias)
{
    BuildTwoCategories();
    FTree.Toggle(Node("2000"));
    FTree.Toggle(Node("3000"));
    TCalculatorReportConfigs configs;
    FTree.SaveDefaultReportList(configs);
    // Saved as "DAT" and "Reports", so this also shows that the lookup ignores case.
    ASSERT_NE(configs.GetByTypeAndCat("dat", "reports"), nullptr);
    // The required 2001 is selected as well but is not saved; it comes back without being listed.
    EXPECT_EQ(configs.GetByTypeAndCat("DAT", "Reports")->CheckedReportIDs(), QStringList({"2000"}));
    EXPECT_EQ(configs.GetByTypeAndCat("DAT", "Extras")->CheckedReportIDs(), QStringList({"3000"}));
    EXPECT_TRUE(FTree.HasDefaultSelection(configs));

    FTree.ClearAll();
    FTree.SelectDefaultReports(configs);
    EXPECT_EQ(IDs(FTree.SelectedReports()), QStringList({"2000", "2001", "3000"}));
    EXPECT_EQ(State("-1001"), "Gray");

    // A calculator mapping every category to one shared configuration.
    TCalculatorReportConfigs shared;
    shared.Add("SHARED", "All")->CheckedReportIDs() = QStringList({"2003", "3001"});
    FWindow.AliasType = "SHARED";
    FWindow.AliasCategory = "All";
    // The tree passes a category's own type and name and looks up the configuration under what the
    // references hold afterwards. The window answers from AliasType and AliasCategory, so
    // "Reports" and "Extras" both end up at "SHARED" and "All".
    FTree.SetConfigAlias([](TPELXCalculatorReport* aCalc, QString& aType, QString& aCategory) {
        aCalc->Calculator()->FindConfigAlias(aType, aCategory);
    });
    FTree.SelectDefaultReports(shared);
    // The stored selection replaces the current one: 2000 and 3000 go off without a ClearAll, 2003
    // and 3001 come on, each in its own category, and required 2001 stays.
    EXPECT_EQ(IDs(FTree.SelectedReports()), QStringList({"2001", "2003", "3001"}));
}

TEST_F(PrintTreeTest, DefaultIDsOfTheWindowApplyWithoutSavedConfiguration)
{
    BuildTwoCategories();
    TCalculatorReportConfigs configs;
    configs.Add("DAT", "Extras")->CheckedReportIDs() = QStringList({"3001"});
    // 3000 belongs to "Extras", whose saved list names only 3001, so it stays off.
    FTree.SelectDefaultReports(configs, "2000, 3000");
    // "Extras" has its own configuration; "Reports" takes the window's ids.
    EXPECT_EQ(IDs(FTree.SelectedReports()), QStringList({"2000", "2001", "3001"}));
}

TEST_F(PrintTreeTest, ReorderMovesKnownIDsOnceAndPutsTheDisclaimerLast)
{
    // Listed ids come first in their given order and the others follow in their old one; an
    // unknown id (9999) and a repeat (the second 2002) are passed over. The disclaimer 1450 goes
    // to the end or the front wherever the list has it, except with dpoDoNotShow, where it is
    // placed like any other id.
    struct Case
    {
        QStringList Order;
        TDisclaimerPageOption Inclusion;
        TDisclaimerPageLocation Location;
        QStringList Expected;
    };
    const Case cases[] = {
        {{"2003", "2000"}, dpoOptional, dplLast, {"2003", "2000", "2001", "2002", "1450"}},
        {{"9999", "2002", "2002", "2000"}, dpoOptional, dplLast, {"2002", "2000", "2001", "2003", "1450"}},
        {{"1450", "2001"}, dpoOptional, dplLast, {"2001", "2000", "2002", "2003", "1450"}},
        {{"2001"}, dpoRequired, dplFirst, {"1450", "2001", "2000", "2002", "2003"}},
        {{"1450", "2001"}, dpoDoNotShow, dplLast, {"1450", "2001", "2000", "2002", "2003"}},
    };
    for (const Case& c : cases)
    {
        // Each case needs a fresh tree, since reordering moves the nodes in place. The tree goes
        // before the registry it was built from, and its numbering starts again, so "Reports" is
        // -1001 every time.
        FTree.Clear();
        FReports.Clear();
        BuildTwoCategories();
        FTree.ReorderReportTree("DAT", "reports", c.Order, "1450", c.Inclusion, c.Location);
        EXPECT_EQ(Names(Node("-1001")->Children), c.Expected) << c.Order.join(',').toStdString();
    }
    // A category that is not in the tree changes nothing.
    FTree.ReorderReportTree("DAT", "Missing", {"3001"}, "", dpoOptional, dplLast);
    EXPECT_EQ(Names(Node("-1002")->Children), QStringList({"3000", "3001"}));
}

TEST_F(PrintTreeTest, CoverOrientationFollowsTheLayoutOrTheSelectedReports)
{
    FCalc = FReports.Add(&FWindow, "DAT", "Client Data");
    AddReports(*FCalc, "",
               {{"1", "", false, "", poPortrait}, {"2", "", false, "", poLandscape}, {"3", "", false, "", poPortrait}});
    FTree.AddCalculator(*FCalc);
    // With rcplAuto the selected reports decide, and portrait needs a majority: one of each (1, 2)
    // gives landscape, two against one (1, 2, 3) gives portrait, no selection gives landscape. The
    // fixed layouts ignore the reports: 1 and 3 are portrait and still get a landscape cover.
    struct Case
    {
        QStringList Selected;
        TReportCoverPageLayout Layout;
        TPrinterOrientation Expected;
    };
    const Case cases[] = {
        {{}, rcplAuto, poLandscape},
        {{"1", "2"}, rcplAuto, poLandscape},
        {{"1", "2", "3"}, rcplAuto, poPortrait},
        {{"1", "3"}, rcplLandscape, poLandscape},
        {{"2"}, rcplPortrait, poPortrait},
    };
    for (const Case& c : cases)
    {
        // Sets each node off as well as on, so nothing of the previous case remains selected.
        for (TPrintNode* node : FTree.ReportNodes())
            node->SetSelected(c.Selected.contains(node->ReportID));
        EXPECT_EQ(FTree.CoverOrientation(c.Layout), c.Expected) << c.Selected.join(',').toStdString();
    }
}

TEST_F(PrintTreeTest, DisclaimerCheckNamesEachCategoryWithoutOne)
{
    FCalc = FReports.Add(&FWindow, "DAT", "Client Data");
    AddReports(*FCalc, "Reports", {{"1", "Client Information"}, {"2", "Disclaimer"}});
    AddReports(*FCalc, "Extras", {{"3", "Notes"}, {"4", "a disclosure"}});   // wrong case
    AddReports(*FCalc, "", {{"5", "Summary"}});
    TPELXCalculatorReport* single = FReports.Add(&FWindow, "SSA", "Social Security");
    AddReports(*single, "Benefits", {{"6", "Benefits"}, {"7", "Disclosures"}});
    TPELXCalculatorReport* none = FReports.Add(&FWindow, "ALT", "Other");
    AddReports(*none, "", {{"8", "Other"}});
    FTree.AddCalculator(*FCalc);
    FTree.AddCalculator(*single);
    FTree.AddCalculator(*none);
    // The captions are searched with regard to case: "Disclaimer" and "Disclosures" pass, "a
    // disclosure" does not. The two equal lines come from the unnamed categories of "Client Data"
    // and "Other"; the text names only the category, and repeats are not merged.
    EXPECT_EQ(FTree.CheckDisclaimers(),
              QStringList({"No disclaimer/disclosure report found for reports in Extras.",
                           "No disclaimer/disclosure report found for reports in General Reports.",
                           "No disclaimer/disclosure report found for reports in General Reports."}));
}

TEST_F(PrintTreeTest, ReportsToPrintLeaveOutLoneRequiredRepeatsAndStandalones)
{
    FCalc = FReports.Add(&FWindow, "DAT", "Client Data");
    AddReports(*FCalc, "A", {{"1", "", true}, {"2"}, {"5", "", false, "", poPortrait, true}});
    AddReports(*FCalc, "B", {{"3", "", true}, {"4"}, {"2"}});
    FTree.AddCalculator(*FCalc);
    // 1 and 3 are selected because they are required, but required reports alone are neither
    // printed nor counted as a selection.
    EXPECT_TRUE(FTree.ReportsToPrint().empty());
    EXPECT_FALSE(FTree.HasSelection());
    // Id 2 exists in both categories and FindByID would give the one in "A", so the node is picked
    // by its parent.
    for (TPrintNode* node : FTree.ReportNodes())
        if (node->Parent->Name == "B" && node->ReportID == "2")
            FTree.Toggle(node);
    // "A" has no selected report of its own: its required report stays out;
    // "2" of "B" is listed once even when "A"'s "2" is selected too.
    EXPECT_EQ(IDs(FTree.ReportsToPrint()), QStringList({"3", "2"}));
    // This is the 2 of "A". It brings in required 1, and the 2 of "B" becomes the repeat: in tree
    // order the list is 1 and 2 from "A", then only 3 from "B".
    FTree.Toggle(Node("2"));
    EXPECT_EQ(IDs(FTree.ReportsToPrint()), QStringList({"1", "2", "3"}));
    EXPECT_TRUE(FTree.StandaloneReportsToPrint().empty());
    FTree.Toggle(Node("5"));
    EXPECT_EQ(IDs(FTree.StandaloneReportsToPrint()), QStringList({"5"}));
    EXPECT_EQ(IDs(FTree.ReportsToPrint()), QStringList({"1", "2", "3"}));
}

TEST(PrintTreeSort, CategoriesAreSortedByTheirSavedOrder)
{
    TTestPrintable window;
    TPELXCalculatorReports reports;
    TPELXCalculatorReport* calc = reports.Add(&window, "DAT", "Client Data");
    AddReports(*calc, "Reports", {{"5"}, {"7"}, {"12"}});
    AddReports(*calc, "", {{"1"}, {"2"}});
    TCalculatorReportConfigs configs;
    configs.Add("DAT", "Reports")->ReportIdOrder() = QStringList({"12", " 7"});
    configs.Add("DAT", "")->ReportIdOrder() = QStringList({"99", "2"});
    // Sorts the registry itself; no tree is involved. Listed ids come first in their saved order,
    // the others after them: " 7" matches 7 despite its blank and 5, not listed, ends last. In the
    // unnamed category 99 matches nothing and 2 moves ahead of 1.
    SortCalculatorReports(*calc, configs, {});
    auto ids = [](const TPELXReportCategory& aCategory) {
        QStringList result;
        for (int i = 0; i < aCategory.Reports().Count(); ++i)
            result << aCategory.Reports()[i]->ReportID();
        return result;
    };
    EXPECT_EQ(ids(*calc->Categories()[0]), QStringList({"12", "7", "5"}));
    EXPECT_EQ(ids(*calc->Categories()[1]), QStringList({"2", "1"}));
}

}   // namespace
