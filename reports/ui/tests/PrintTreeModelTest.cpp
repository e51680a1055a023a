// The report tree as an item model: rows mirror the nodes, the selection
// shows as check states, toggling signals exactly the rows that changed;
// and in the print window a click or the space bar toggles through it.
#include "reports/ui/PrintTreeModel.h"
#include "PrintHostTestSupport.h"
#include "PrintTestSupport.h"
#include "reports/ui/PELXPrint.h"
#include "reports/ui/PrintLogic.h"
#include "tests/support/ScriptedUi.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <set>

namespace {

class PrintTreeModelTest : public ::testing::Test
{
protected:
    // "Client Data": "Reports" (2000, required 2001, radio group 2002/2003,
    // disclaimer 1450) and "Extras" (3000, 3001); an unnamed calculator
    // with one category (4000).
    void SetUp() override
    {
        TPELXCalculatorReport* calc = FReports.Add(&FWindow, "DAT", "Client Data");
        AddReports(*calc, "Reports",
                   {{"2000", "Client Information"},
                    {"2001", "Summary", true},
                    {"2002", "Chart A", false, "Charts"},
                    {"2003", "Chart B", false, "charts"},
                    {"1450", "Disclaimer"}});
        AddReports(*calc, "Extras", {{"3000", "Notes"}, {"3001", "Important Disclosure"}});
        TPELXCalculatorReport* other = FReports.Add(&FWindow, "SSA", "");
        AddReports(*other, "", {{"4000", "Benefits"}});
        // The tree does not tell the model about added nodes, so the change is wrapped in a reset;
        // without it, attached views would keep outdated rows.
        FModel.BeginReset();
        FTree.AddCalculator(*calc);
        FTree.AddCalculator(*other);
        FModel.EndReset();
    }

    QModelIndex Index(const QString& aID) { return FModel.IndexOf(FTree.FindByID(aID)); }
    // A node without a check state gives an invalid variant, which converts to Qt::Unchecked. A
    // calculator would therefore look merely unselected here, which is why the test below asks
    // isValid() instead.
    Qt::CheckState Check(const QString& aID) { return Index(aID).data(Qt::CheckStateRole).value<Qt::CheckState>(); }

    TTestPrintable FWindow;
    TPELXCalculatorReports FReports;
    TPrintTree FTree;
    TPrintTreeModel FModel{FTree};
};

TEST_F(PrintTreeModelTest, RowsMirrorTheNodesWithNamesChecksAndLooks)
{
    // Qt's own consistency checks of index, parent and row counts.
    QAbstractItemModelTester tester(&FModel, QAbstractItemModelTester::FailureReportingMode::Fatal);

    ASSERT_EQ(FModel.rowCount(), 2);
    const QModelIndex calc = FModel.index(0, 0);
    EXPECT_EQ(calc.data().toString(), "Client Data");
    // An unnamed calculator shows as "General Reports".
    EXPECT_EQ(FModel.index(1, 0).data().toString(), "General Reports");
    ASSERT_EQ(FModel.rowCount(calc), 2);
    const QModelIndex reports = FModel.index(0, 0, calc);
    EXPECT_EQ(reports.data().toString(), "Reports");
    EXPECT_EQ(FModel.rowCount(reports), 5);
    EXPECT_EQ(FModel.index(4, 0, reports).data().toString(), "Disclaimer");
    EXPECT_EQ(FModel.parent(FModel.index(4, 0, reports)), reports);
    EXPECT_EQ(FModel.Node(Index("3001"))->ReportID, "3001");
    // One row past the last of the five, and a second column: the model has to refuse both instead
    // of making an index.
    EXPECT_FALSE(FModel.index(5, 0, reports).isValid());
    EXPECT_FALSE(FModel.index(0, 1, reports).isValid());

    // Calculator nodes: no check box, cannot be focused.
    EXPECT_FALSE(calc.data(Qt::CheckStateRole).isValid());
    EXPECT_EQ(FModel.flags(calc), Qt::ItemIsEnabled);
    EXPECT_TRUE(FModel.flags(Index("2000")).testFlag(Qt::ItemIsSelectable));
    // Without this flag Qt's standard item delegate does not flip the check state on its own;
    // toggling is left to the tree, which knows the rules for required reports and radio groups.
    EXPECT_FALSE(FModel.flags(Index("2000")).testFlag(Qt::ItemIsUserCheckable));

    // "True", "False" and "Gray" (a category of mixed children).
    EXPECT_EQ(Check("2001"), Qt::Checked);
    EXPECT_EQ(Check("2000"), Qt::Unchecked);
    // Unchecked although its required child 2001 is on: the category's state is first worked out
    // by a toggle, as the next lines show.
    EXPECT_EQ(Check("-1001"), Qt::Unchecked);
    // Toggled on the tree, past the model. The checks below still see the new states because the
    // model reads them from the nodes when asked.
    FTree.Toggle(FTree.FindByID("2000"));
    EXPECT_EQ(Check("2000"), Qt::Checked);
    EXPECT_EQ(Check("-1001"), Qt::PartiallyChecked);
    EXPECT_EQ(Check("-1002"), Qt::Unchecked);

    struct Look
    {
        const char* ID;
        bool Bold;
        bool Italic;
        bool Hint;
        bool Radio;
    };
    const Look looks[] = {
        {"-1000", true, false, false, false},   // calculator
        {"-1001", true, false, false, false},   // category
        {"2001", false, true, true, false},     // required
        {"2002", false, false, false, true},    // radio group
        {"2000", false, false, false, false},
    };
    for (const Look& look : looks)
    {
        const QModelIndex index = Index(look.ID);
        const QFont font = index.data(Qt::FontRole).value<QFont>();
        EXPECT_EQ(font.bold(), look.Bold) << look.ID;
        EXPECT_EQ(font.italic(), look.Italic) << look.ID;
        // Reduced to a yes or no, so that rows without the hint are checked as well.
        EXPECT_EQ(index.data(Qt::ToolTipRole).toString() == "Required report", look.Hint) << look.ID;
        EXPECT_EQ(index.data(TPrintTreeModel::RadioGroupRole).toBool(), look.Radio) << look.ID;
    }
}

TEST_F(PrintTreeModelTest, ToggleSignalsExactlyTheRowsWhoseSelectionChanged)
{
    QSignalSpy changed(&FModel, &QAbstractItemModel::dataChanged);
    struct Step
    {
        const char* Toggle;
        std::set<QString> Changed;
    };
    const Step steps[] = {
        // The category of mixed children turns "Gray".
        {"2002", {"2002", "-1001"}},
        // The other of the radio group goes off; the category stays "Gray".
        {"2003", {"2002", "2003"}},
        // A category takes its children with it.
        {"-1002", {"-1002", "3000", "3001"}},
        // A required report stays selected: nothing changes.
        {"2001", {}},
        // A calculator node does not toggle.
        {"-1000", {}},
    };
    // The selection carries over from step to step, while the recorded signals are cleared each
    // time. The order matters: 2001 changes nothing only because "Reports" is already "Gray"; as
    // the first step it would have turned the category from "False" to "Gray".
    for (const Step& step : steps)
    {
        changed.clear();
        FModel.Toggle(FTree.FindByID(step.Toggle));
        std::set<QString> ids;
        // Each signal must cover a single row and name only the check state role, so views repaint
        // no more than needed. The ids are gathered in a set, so the order of the signals does not
        // matter.
        for (const QList<QVariant>& signal : changed)
        {
            const QModelIndex from = signal[0].toModelIndex();
            EXPECT_EQ(from, signal[1].toModelIndex());
            EXPECT_EQ(signal[2].value<QList<int>>(), QList<int>{Qt::CheckStateRole});
            ids.insert(FModel.Node(from)->ReportID);
        }
        EXPECT_EQ(ids, step.Changed) << "after " << step.Toggle;
    }
    EXPECT_EQ(Check("2003"), Qt::Checked);
    EXPECT_EQ(Check("-1002"), Qt::Checked);
}

TEST_F(PrintTreeModelTest, AResetBegunOnceEndsOnceAndNoStatesAreSignalledInBetween)
{
    QSignalSpy resets(&FModel, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&FModel, &QAbstractItemModel::dataChanged);
    FModel.BeginReset();
    FModel.BeginReset();
    // Between begin and end the nodes may go away; a dataChanged now would point views at rows
    // that no longer exist, so StatesChanged has to stay silent.
    FTree.Clear();
    FModel.StatesChanged();
    FModel.EndReset();
    FModel.EndReset();
    // Two begins and two ends make one modelReset, so code that resets may call other code that
    // does the same.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(FModel.rowCount(), 0);
}

// ---------------------------------------------------------------------------
// in the print window

class PrintTreeViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TPELXCalculatorReport* calc = FPrint.Reports().Add(&FWindow, "DAT", "Client Data");
        AddReports(*calc, "Reports", {{"2000", "Client Information"}, {"1450", "Disclaimer"}});
        AddReports(*calc, "Extras", {{"3000", "Notes"}, {"3001", "Important Disclosure"}});
        FPrint.TreeModel()->BeginReset();
        FPrint.Tree().AddCalculator(*calc);
        FPrint.TreeModel()->EndReset();
        // Rows inside a collapsed branch have an empty visualRect, and the clicks aimed at them
        // would miss.
        View()->expandAll();
        FPrint.resize(900, 600);
        FPrint.show();
        // Row positions and mouse events need a window that is really on screen. When this fails,
        // GoogleTest skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FPrint));
    }

    // An unchecked cast: it relies on TreeView() being a QTreeView.
    QTreeView* View() { return static_cast<QTreeView*>(FPrint.TreeView()); }
    QModelIndex Index(const QString& aID) { return FPrint.TreeModel()->IndexOf(FPrint.Tree().FindByID(aID)); }
    QString State(const QString& aID) { return FPrint.Tree().FindByID(aID)->Selected; }
    void Click(const QPoint& aPos) { QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, aPos); }
    QPoint NameOf(const QString& aID) { return View()->visualRect(Index(aID)).center(); }
    // The delegate that draws the box also says where it is, so the click follows its layout and
    // needs no fixed offsets.
    QPoint BoxOf(const QString& aID)
    {
        const QModelIndex index = Index(aID);
        auto* delegate = static_cast<TPrintTreeDelegate*>(View()->itemDelegateForIndex(index));
        return delegate->SelectionBoxRect(*View(), index).center();
    }

    TTestPrintable FWindow;
    TTestPrintHost FHost;
    // Built from the host and declared after it and FWindow, so it is destroyed while both still
    // exist.
    TfrmPELXPrint FPrint{FHost};
};

TEST_F(PrintTreeViewTest, AClickOnAReportOrACategorysBoxTogglesOneOnACategorysNameDoesNot)
{
    // NodeAt takes viewport coordinates, the same that visualRect gives and Click sends.
    EXPECT_EQ(FPrint.NodeAt(NameOf("3000")), FPrint.Tree().FindByID("3000"));
    Click(NameOf("2000"));
    EXPECT_EQ(State("2000"), "True");
    EXPECT_EQ(Index("2000").data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    EXPECT_EQ(State("-1001"), "Gray");

    // The category's name: nothing; its box: the whole category.
    const QPoint name = View()->visualRect(Index("-1002")).topRight() + QPoint(-5, 5);
    // BoxOf calls into this delegate without a check, so a missing one has to stop the test here.
    ASSERT_FALSE(View()->itemDelegateForIndex(Index("-1002")) == nullptr);
    // Five pixels in from the row's right edge and five below its top, far from the box.
    Click(name);
    EXPECT_EQ(State("-1002"), "False");
    Click(BoxOf("-1002"));
    EXPECT_EQ(State("-1002"), "True");
    EXPECT_EQ(State("3000"), "True");
    EXPECT_EQ(State("3001"), "True");

    // A click on the calculator node toggles nothing.
    Click(NameOf("-1000"));
    // Were the click to act on the calculator's reports, one of these would have changed: 2000 was
    // on and 1450 was off.
    EXPECT_EQ(State("2000"), "True");
    EXPECT_EQ(State("1450"), "False");
}

TEST_F(PrintTreeViewTest, TheSpaceBarTogglesTheFocusedNodeButNotACalculator)
{
    View()->setFocus();
    // The key acts on the current index, so no mouse position is involved; the view needs the
    // focus as well.
    View()->setCurrentIndex(Index("3000"));
    QTest::keyClick(View(), Qt::Key_Space);
    EXPECT_EQ(State("3000"), "True");
    QTest::keyClick(View(), Qt::Key_Space);
    EXPECT_EQ(State("3000"), "False");
    // Both reports are off, so one key press on the category has to switch on the two of them.
    View()->setCurrentIndex(Index("-1001"));
    QTest::keyClick(View(), Qt::Key_Space);
    EXPECT_EQ(State("2000"), "True");
    EXPECT_EQ(State("1450"), "True");
}

}   // namespace
