// The group set editor on a real client database: the set shown from ids
// (a group gone from the database is dropped), the contains filter, moving
// groups by button, double-click and drop, the buttons' enabling, and what
// closing writes back; plus its list decisions on plain rows.
#include "batch/ui/BatchGroupGroupEdit.h"

#include "DBTestSupport.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Keeps the order of the list, so comparing the result checks the order of the groups as well as
// which ones are there.
QStringList GroupNames(const TBPGroupItems& aItems)
{
    QStringList names;
    for (const TBPGroupItem& g : aItems)
        names << g.Name;
    return names;
}

// Adds the ids in the order given, unsorted, so a test can hand over a set whose order differs
// from the database's.
TIntegerList IdList(std::initializer_list<int> aIDs)
{
    TIntegerList list;
    for (int id : aIDs)
        list.Add(id);
    return list;
}

// Copies the list into a standard vector, which the test macros can compare and print element by
// element.
std::vector<int> Ids(const TIntegerList& aList)
{
    std::vector<int> ids;
    for (int i = 0; i < aList.Count(); ++i)
        ids.push_back(aList[i]);
    return ids;
}

TEST(BatchGroupSetDecisions, FilterMatchesPartOfTheNameIgnoringCaseAndLeavesOutTheSet)
{
    // "sal" stands at the start of Salem, inside Casalta and in capitals in SALINE, while North
    // Valley lacks it, so one filter tells apart a prefix match, a substring match and a
    // case-sensitive one.
    const TBPGroupItems all{{1, u"Salem Teachers"_s}, {2, u"North Valley"_s}, {3, u"Casalta District"_s},
                            {4, u"SALINE County"_s}};
    struct Case
    {
        const char* Filter;
        TBPGroupItems Selected;
        QStringList Expected;
    };
    // In the second case SALINE County matches the filter but is left out because it is already in
    // the set. The empty filter matches every name, so only the chosen North Valley is missing
    // from the third result.
    const Case cases[] = {
        {"sal", {}, {u"Salem Teachers"_s, u"Casalta District"_s, u"SALINE County"_s}},
        {"SAL", {{4, u"SALINE County"_s}}, {u"Salem Teachers"_s, u"Casalta District"_s}},
        {"", {{2, u"North Valley"_s}}, {u"Salem Teachers"_s, u"Casalta District"_s, u"SALINE County"_s}},
        {"zz", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GroupNames(BatchGroupSet::UnselectedOf(all, c.Selected, QString::fromLatin1(c.Filter))), c.Expected)
            << c.Filter;
}

TEST(BatchGroupSetDecisions, MovedRowsGoToTheEndInListOrder)
{
    // Of the rows 3, 1, 3, 7 and -1 only 1 and 3 count, once each: the list has rows 0 to 3. B and
    // D therefore move, B first because its row is lower, and both land behind Z.
    TBPGroupItems from{{1, u"A"_s}, {2, u"B"_s}, {3, u"C"_s}, {4, u"D"_s}};
    TBPGroupItems to{{9, u"Z"_s}};
    // Highlighted bottom-up, one twice, one out of range.
    BatchGroupSet::MoveRows(from, to, {3, 1, 3, 7, -1});
    EXPECT_EQ(GroupNames(from), (QStringList{u"A"_s, u"C"_s}));
    EXPECT_EQ(GroupNames(to), (QStringList{u"Z"_s, u"B"_s, u"D"_s}));
    // The id has to travel with the name, since the ids are what the editor writes back.
    EXPECT_EQ(to[1].ID, 2);
    EXPECT_EQ(to[2].ID, 4);
}

class BatchGroupGroupEditTest : public DBAccessTest
{
protected:
    // Leaves exactly four groups, numbered in the order of the names: 801 Salem Teachers, 802
    // North Valley, 803 Casalta District, 804 Harbor Police. The tests rely on these ids and on
    // this order. The client assignments refer to groups by id, so they are deleted before the
    // groups.
    void SetUp() override
    {
        DBAccessTest::SetUp();
        ConnectOrFail();
        Exec(u"delete from ClientGroupList"_s);
        Exec(u"delete from GroupInfo"_s);
        int id = 801;
        for (const char* name : {"Salem Teachers", "North Valley", "Casalta District", "Harbor Police"})
            Exec(u"insert into GroupInfo (Group_Id, Group_Name) values (%1, '%2')"_s.arg(id++).arg(
                QString::fromLatin1(name)));
    }

    // Looks a control up by its object name. A missing one is recorded as a failure that does not
    // stop the test, because a function returning a value cannot use ASSERT; the caller gets null
    // and has to check it before relying on it.
    template <class T>
    T* Child(QWidget& aForm, const char* aName)
    {
        auto* child = aForm.findChild<T*>(QString::fromLatin1(aName));
        EXPECT_NE(child, nullptr) << aName;
        return child;
    }
    // Highlights the rows of a list as the agent would with Ctrl-clicks.
    static void Highlight(QListView* aList, std::initializer_list<int> aRows)
    {
        // Selecting with Select adds to what is highlighted already, so the old highlight is
        // cleared first. The rows count within the list as shown, after any filter, and are not
        // group ids.
        aList->selectionModel()->clearSelection();
        for (int r : aRows)
            aList->selectionModel()->select(aList->model()->index(r, 0), QItemSelectionModel::Select);
    }
};

TEST_F(BatchGroupGroupEditTest, ShowsTheSetAndDropsGroupsNoLongerInTheDatabase)
{
    TfrmBatchGroupGroup editor(*FDB);
    EXPECT_EQ(editor.windowTitle(), u"Group Set Editor"_s);
    EXPECT_EQ(editor.property("HelpContext").toInt(), 73600);
    // 999 was deleted since the set was saved.
    editor.SetSelected(IdList({803, 999, 801}));
    // Called directly, without showing the window: it reads the groups and splits them between the
    // two lists by the ids given above.
    editor.FormShow();
    // The set in the order of the query, the rest at the left.
    EXPECT_EQ(GroupNames(editor.SelectedItems()), (QStringList{u"Salem Teachers"_s, u"Casalta District"_s}));
    EXPECT_EQ(GroupNames(editor.UnselectedItems()), (QStringList{u"North Valley"_s, u"Harbor Police"_s}));
    // Closing takes the ids from the right list, so 999 is gone from the set and 803, 801 has
    // become 801, 803. It then empties both lists, which is why the set has to be read from
    // Selected afterwards.
    editor.FormClose();
    EXPECT_EQ(Ids(editor.Selected()), (std::vector<int>{801, 803}));
    EXPECT_TRUE(editor.SelectedItems().empty());
    EXPECT_TRUE(editor.UnselectedItems().empty());
}

TEST_F(BatchGroupGroupEditTest, FilterNarrowsTheLeftListAndClearBringsEveryGroupBack)
{
    TfrmBatchGroupGroup editor(*FDB);
    editor.show();
    auto* filter = Child<QLineEdit>(editor, "edtFilter");
    ASSERT_NE(filter, nullptr);
    filter->setText(u"sal"_s);
    // Called by hand, so the check does not depend on which signal of the line edit triggers the
    // filter.
    editor.FilterChanged();
    EXPECT_EQ(GroupNames(editor.UnselectedItems()), (QStringList{u"Salem Teachers"_s, u"Casalta District"_s}));

    // Moving under a filter keeps the filter.
    Highlight(Child<QListView>(editor, "lbxUnselected"), {1});
    // Row 1 of the filtered list is Casalta District, whereas row 1 of the full list would be
    // North Valley. The move must therefore go by the rows shown.
    editor.MoveRight();
    EXPECT_EQ(GroupNames(editor.SelectedItems()), (QStringList{u"Casalta District"_s}));
    EXPECT_EQ(GroupNames(editor.UnselectedItems()), (QStringList{u"Salem Teachers"_s}));

    Child<QPushButton>(editor, "btnClearFilter")->click();
    EXPECT_TRUE(filter->text().isEmpty());
    // Casalta District stays away although the filter is empty, because it is in the set now.
    EXPECT_EQ(GroupNames(editor.UnselectedItems()),
              (QStringList{u"Salem Teachers"_s, u"North Valley"_s, u"Harbor Police"_s}));
    editor.close();
}

TEST_F(BatchGroupGroupEditTest, ButtonsFollowTheListsAndMoveTheHighlightedGroups)
{
    TfrmBatchGroupGroup editor(*FDB);
    editor.show();
    auto* left = Child<QListView>(editor, "lbxUnselected");
    auto* right = Child<QListView>(editor, "lbxSelected");
    auto* moveRight = Child<QToolButton>(editor, "btnMoveRight");
    auto* moveLeft = Child<QToolButton>(editor, "btnMoveLeft");
    auto* moveAll = Child<QToolButton>(editor, "btnMoveAllLeft");
    ASSERT_TRUE(left && right && moveRight && moveLeft && moveAll);
    EXPECT_EQ(moveRight->toolTip(), u"Move Group Right"_s);
    EXPECT_EQ(moveLeft->toolTip(), u"Move Group Left"_s);
    EXPECT_EQ(moveAll->toolTip(), u"Move All Left"_s);
    // Without a focus policy the button leaves the keyboard focus on the list when it is clicked.
    EXPECT_EQ(moveRight->focusPolicy(), Qt::NoFocus);

    // Nothing is highlighted and the set is empty, so no move is possible. The single moves depend
    // on a highlight in their source list, the move of all groups only on the right list having
    // rows.
    EXPECT_FALSE(moveRight->isEnabled());
    EXPECT_FALSE(moveLeft->isEnabled());
    EXPECT_FALSE(moveAll->isEnabled());

    Highlight(left, {3, 0});
    EXPECT_TRUE(moveRight->isEnabled());
    moveRight->click();
    // Appended in list order, not in the order highlighted.
    EXPECT_EQ(GroupNames(editor.SelectedItems()), (QStringList{u"Salem Teachers"_s, u"Harbor Police"_s}));
    EXPECT_EQ(GroupNames(editor.UnselectedItems()), (QStringList{u"North Valley"_s, u"Casalta District"_s}));
    // The move leaves no highlight on either side: the left list has lost its highlighted rows and
    // the arrivals at the right are not highlighted. Only moving everything back is possible.
    EXPECT_FALSE(moveRight->isEnabled());
    EXPECT_TRUE(moveAll->isEnabled());
    EXPECT_FALSE(moveLeft->isEnabled());

    // A double-click moves the group under the mouse, which it highlights.
    Highlight(left, {1});
    // Emitting the signal does not highlight anything as a real mouse click would, hence the call
    // before it. Row 1 is Casalta District now that Salem Teachers and Harbor Police have left the
    // list.
    emit left->doubleClicked(left->model()->index(1, 0));
    EXPECT_EQ(GroupNames(editor.SelectedItems()),
              (QStringList{u"Salem Teachers"_s, u"Harbor Police"_s, u"Casalta District"_s}));

    // Row 1 at the right is Harbor Police, from the middle of the set, so the order of the
    // remaining two is checked as well.
    Highlight(right, {1});
    EXPECT_TRUE(moveLeft->isEnabled());
    moveLeft->click();
    EXPECT_EQ(GroupNames(editor.SelectedItems()), (QStringList{u"Salem Teachers"_s, u"Casalta District"_s}));
    // The left list keeps the database's order.
    EXPECT_EQ(GroupNames(editor.UnselectedItems()), (QStringList{u"North Valley"_s, u"Harbor Police"_s}));

    // Needs no highlight: both remaining groups return and the left list holds all four again.
    moveAll->click();
    EXPECT_TRUE(editor.SelectedItems().empty());
    EXPECT_EQ(editor.UnselectedItems().size(), 4u);
    EXPECT_FALSE(moveAll->isEnabled());
    editor.close();
}

TEST_F(BatchGroupGroupEditTest, AListTakesADropOnlyFromTheOtherList)
{
    TfrmBatchGroupGroup editor(*FDB);
    editor.show();
    auto* left = Child<QListView>(editor, "lbxUnselected");
    auto* right = Child<QListView>(editor, "lbxSelected");
    ASSERT_TRUE(left && right);
    EXPECT_TRUE(editor.AcceptsDrag(left, right));
    EXPECT_TRUE(editor.AcceptsDrag(right, left));
    EXPECT_FALSE(editor.AcceptsDrag(left, left));
    // A widget other than the two lists is refused, and so is a null one.
    EXPECT_FALSE(editor.AcceptsDrag(Child<QLineEdit>(editor, "edtFilter"), right));
    EXPECT_FALSE(editor.AcceptsDrag(nullptr, right));
    // Puts the target first, so that drop(right, left) reads as "onto the right list from the
    // left"; DropGroups itself takes the source first.
    const auto drop = [&](QListView* aTarget, QListView* aSource) { editor.DropGroups(aSource, aTarget); };
    Highlight(left, {2});
    // Dropped on its own list: nothing moves.
    drop(left, left);
    EXPECT_TRUE(editor.SelectedItems().empty());
    // The highlight on row 2 has survived the drop that did nothing, so this drop moves Casalta
    // District without highlighting it again.
    drop(right, left);
    EXPECT_EQ(GroupNames(editor.SelectedItems()), (QStringList{u"Casalta District"_s}));
    Highlight(right, {0});
    drop(left, right);
    EXPECT_TRUE(editor.SelectedItems().empty());
    EXPECT_EQ(editor.UnselectedItems().size(), 4u);
    editor.close();
}

TEST_F(BatchGroupGroupEditTest, ClosingWithEitherResultRewritesTheSetFromTheRightList)
{
    for (const char* button : {"btnOK", "btnCancel"})
    {
        TfrmBatchGroupGroup editor(*FDB);
        editor.SetSelected(IdList({802}));
        // ShowModal blocks until the editor closes, so the agent's actions are queued beforehand
        // and run inside its event loop. The references captured stay valid because ShowModal
        // returns before the loop's pass ends.
        QTimer::singleShot(0, &editor, [&] {
            // With 802 in the set the left list shows 801, 803 and 804, so row 2 is Harbor Police,
            // 804.
            Highlight(Child<QListView>(editor, "lbxUnselected"), {2});
            editor.MoveRight();
            Child<QPushButton>(editor, button)->click();
        });
        const int result = editor.ShowModal();
        SCOPED_TRACE(button);
        // The conversion to std::string compares the text; two plain character pointers would be
        // compared by address. Only the result differs between the buttons, as the set is
        // rewritten after Cancel too.
        EXPECT_EQ(result, std::string(button) == "btnOK" ? mrOk : mrCancel);
        // The new group is appended after the set's first one.
        EXPECT_EQ(Ids(editor.Selected()), (std::vector<int>{802, 804}));
        EXPECT_TRUE(editor.SelectedItems().empty());
    }
}

}   // namespace
