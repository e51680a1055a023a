#include "shell/forms/ToolsEditorLogic.h"

#include "tests/support/ScriptedUi.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Root
//   A        program, file present
//   G        group
//     B      program, file missing
//     S      system folder
//     H      group
//       C    program, file missing
//   E        empty group
//   D        program, file missing
struct ToolTree
{
    ToolTree() : Root(nullptr, "Root")
    {
        A = Root.AddProgram("A", "/bin/present-a", "/bin");
        G = Root.AddFolder("G");
        B = G->AddProgram("B", "/gone/b", "");
        S = G->AddSysDir("S", "/tmp");
        H = G->AddFolder("H");
        C = H->AddProgram("C", "/gone/c", "");
        E = Root.AddFolder("E");
        D = Root.AddProgram("D", "/gone/d", "");
    }

    static bool Exists(const QString& aPath) { return aPath.contains("present"); }

    // The titles of a folder's items in order.
    static QStringList Titles(const TToolFolder& aFolder)
    {
        QStringList titles;
        for (int i = 0; i < aFolder.Count(); ++i)
            titles << aFolder.Items(i)->Title();
        return titles;
    }

    TToolFolder Root;
    TToolProgram* A;
    TToolFolder* G;
    TToolProgram* B;
    TToolSysDir* S;
    TToolFolder* H;
    TToolProgram* C;
    TToolFolder* E;
    TToolProgram* D;
};

class ToolsEditorLogicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FOldUi = SetUi(&FUi);
        FModel.SetFileExists(&ToolTree::Exists);
    }
    void TearDown() override { SetUi(FOldUi); }

    TToolItem* Item(const char* aName)
    {
        const QString name = QString::fromLatin1(aName);
        for (TToolItem* item :
             {static_cast<TToolItem*>(T.A), static_cast<TToolItem*>(T.G), static_cast<TToolItem*>(T.B),
              static_cast<TToolItem*>(T.S), static_cast<TToolItem*>(T.H), static_cast<TToolItem*>(T.C),
              static_cast<TToolItem*>(T.E), static_cast<TToolItem*>(T.D)})
            if (item->Title() == name)
                return item;
        return nullptr;   // "" and unknown names: nothing focused
    }

    ToolTree T;
    TToolsTreeModel FModel{T.Root};
    // Fails the test at the first model signal that does not fit the data.
    QAbstractItemModelTester FTester{&FModel, QAbstractItemModelTester::FailureReportingMode::Fatal};
    TScriptedUi FUi;
    IUi* FOldUi = nullptr;
};

TEST_F(ToolsEditorLogicTest, TargetFolderOfNewItems)
{
    struct Case
    {
        const char* Focused;
        const char* ProgramTarget;   // "Root" for the root
        const char* FolderTarget;
    };
    const Case cases[] = {
        {"", "Root", "Root"},    // nothing focused
        {"A", "Root", "Root"},   // a top-level program
        {"G", "G", "Root"},      // a group: programs go in, folders beside it
        {"B", "G", "G"},         // a program inside a group: beside it, inside the group
        {"S", "G", "G"},         // a system folder inside a group
        {"H", "H", "G"},         // a group inside a group
        {"C", "H", "H"},
    };
    for (const Case& c : cases)
    {
        TToolItem* focused = Item(c.Focused);
        EXPECT_EQ(ProgramTargetFolder(T.Root, focused)->Title(), c.ProgramTarget) << c.Focused;
        EXPECT_EQ(FolderTargetFolder(T.Root, focused)->Title(), c.FolderTarget) << c.Focused;
    }
}

TEST_F(ToolsEditorLogicTest, ButtonStatesFollowTheFocusedItem)
{
    struct Case
    {
        const char* Focused;
        bool ToolFolder, Program, SysDir, Up, Down;
    };
    const Case cases[] = {
        {"", false, false, false, false, false}, {"A", false, true, false, false, true},
        {"G", true, false, false, true, true},   {"B", false, true, false, false, true},
        {"S", false, false, true, true, true},   {"H", true, false, false, true, false},
        {"C", false, true, false, false, false}, {"D", false, true, false, true, false},
    };
    for (const Case& c : cases)
    {
        const TToolsEditorButtonStates s = ToolsEditorButtonStates(T.Root, Item(c.Focused), &ToolTree::Exists);
        SCOPED_TRACE(c.Focused);
        EXPECT_EQ(s.DeleteToolFolder, c.ToolFolder);
        EXPECT_EQ(s.EditToolFolder, c.ToolFolder);
        EXPECT_EQ(s.DeleteProgram, c.Program);
        EXPECT_EQ(s.EditProgram, c.Program);
        EXPECT_EQ(s.DeleteSysDir, c.SysDir);
        EXPECT_EQ(s.EditSysDir, c.SysDir);
        EXPECT_EQ(s.MoveUp, c.Up);
        EXPECT_EQ(s.MoveDown, c.Down);
        EXPECT_TRUE(s.RemoveUnusedTools);
    }
    // With every program file present there is nothing to remove.
    EXPECT_FALSE(ToolsEditorButtonStates(T.Root, T.A, [](const QString&) { return true; }).RemoveUnusedTools);
}

TEST_F(ToolsEditorLogicTest, NodeImages)
{
    EXPECT_EQ(ToolNodeImage(*T.A, false, &ToolTree::Exists), tniProgram);
    EXPECT_EQ(ToolNodeImage(*T.B, false, &ToolTree::Exists), tniProgramMissing);
    EXPECT_EQ(ToolNodeImage(*T.G, false, &ToolTree::Exists), tniFolderClosed);
    EXPECT_EQ(ToolNodeImage(*T.G, true, &ToolTree::Exists), tniFolderOpen);
    EXPECT_EQ(ToolNodeImage(*T.S, false, &ToolTree::Exists), tniFolderOpen);
    // The model gives the same numbers, the expansion asked of the view.
    FModel.SetExpandedQuery([this](const QModelIndex& aIndex) { return FModel.ItemAt(aIndex) == T.G; });
    EXPECT_EQ(FModel.data(FModel.IndexOf(T.G), TToolsTreeModel::ImageRole).toInt(), tniFolderOpen);
    EXPECT_EQ(FModel.data(FModel.IndexOf(T.H), TToolsTreeModel::ImageRole).toInt(), tniFolderClosed);
    EXPECT_EQ(FModel.data(FModel.IndexOf(T.C), TToolsTreeModel::ImageRole).toInt(), tniProgramMissing);
}

TEST_F(ToolsEditorLogicTest, DefaultFileCheckWantsAnExistingFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("tool");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(ToolProgramFileExists(file));
    EXPECT_FALSE(ToolProgramFileExists(dir.path()));   // a folder is no program
    EXPECT_FALSE(ToolProgramFileExists(dir.filePath("missing")));
    EXPECT_FALSE(ToolProgramFileExists(QString()));
}

TEST_F(ToolsEditorLogicTest, TreeShowsTheFolderInOrder)
{
    ASSERT_EQ(FModel.rowCount(), 4);
    const QModelIndex g = FModel.index(1, 0);
    EXPECT_EQ(FModel.data(g).toString(), "G");
    ASSERT_EQ(FModel.rowCount(g), 3);
    const QModelIndex h = FModel.index(2, 0, g);
    EXPECT_EQ(FModel.ItemAt(h), T.H);
    EXPECT_EQ(FModel.parent(h), g);
    EXPECT_EQ(FModel.ItemAt(FModel.index(0, 0, h)), T.C);
    EXPECT_EQ(FModel.IndexOf(T.C), FModel.index(0, 0, h));
    EXPECT_FALSE(FModel.parent(g).isValid());
    EXPECT_FALSE(FModel.IndexOf(&T.Root).isValid());
    EXPECT_EQ(FModel.rowCount(FModel.IndexOf(T.A)), 0);
    EXPECT_EQ(FModel.data(FModel.IndexOf(T.B), Qt::ToolTipRole).toString(), "/gone/b");
}

TEST_F(ToolsEditorLogicTest, AddsAppendToTheTargetFolder)
{
    QSignalSpy inserted(&FModel, &QAbstractItemModel::rowsInserted);
    TToolProgram* p = FModel.AddProgram(*T.G, "New", "/bin/present-new", "/bin");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(ToolTree::Titles(*T.G), QStringList({"B", "S", "H", "New"}));
    EXPECT_EQ(p->ProgramName(), "/bin/present-new");
    EXPECT_EQ(p->WorkingDir(), "/bin");
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(0).value<QModelIndex>(), FModel.IndexOf(T.G));
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 3);

    TToolSysDir* s = FModel.AddSysDir(T.Root, "Docs", "/home");
    EXPECT_EQ(s->SysDir(), "/home");
    TToolFolder* f = FModel.AddFolder(*T.H, "Sub");
    EXPECT_EQ(ToolTree::Titles(T.Root), QStringList({"A", "G", "E", "D", "Docs"}));
    EXPECT_EQ(ToolTree::Titles(*T.H), QStringList({"C", "Sub"}));
    EXPECT_EQ(FModel.IndexOf(f).parent(), FModel.IndexOf(T.H));

    // A folder outside the model's tree takes nothing.
    TToolFolder other(nullptr, "Other");
    EXPECT_EQ(FModel.AddFolder(other, "X"), nullptr);
    EXPECT_EQ(other.Count(), 0);
}

TEST_F(ToolsEditorLogicTest, MovesExchangeNeighboursAndKeepTheIndex)
{
    QPersistentModelIndex s(FModel.IndexOf(T.S));
    EXPECT_TRUE(FModel.MoveUp(T.S));
    EXPECT_EQ(ToolTree::Titles(*T.G), QStringList({"S", "B", "H"}));
    EXPECT_EQ(FModel.ItemAt(s), T.S);
    EXPECT_EQ(s.row(), 0);
    EXPECT_FALSE(FModel.MoveUp(T.S));   // already first
    EXPECT_TRUE(FModel.MoveDown(T.S));
    EXPECT_TRUE(FModel.MoveDown(T.S));
    EXPECT_EQ(ToolTree::Titles(*T.G), QStringList({"B", "H", "S"}));
    EXPECT_EQ(s.row(), 2);
    EXPECT_FALSE(FModel.MoveDown(T.S));   // already last
    EXPECT_TRUE(FModel.MoveDown(T.A));
    EXPECT_EQ(ToolTree::Titles(T.Root), QStringList({"G", "A", "E", "D"}));
}

TEST_F(ToolsEditorLogicTest, DropsAppendToTheFolderDroppedOn)
{
    struct Case
    {
        const char* Dragged;
        const char* On;   // the node dropped on or between whose children; "" empty space
        int Row;          // -1: on the node itself
        bool Accepted;
        const char* Folder;   // the folder that then holds it, last
    };
    const Case cases[] = {
        {"A", "G", -1, true, "G"},       // on a group folder
        {"C", "", -1, true, "Root"},     // on empty space: the root
        {"B", "", 1, true, "Root"},      // between top-level items
        {"D", "G", 1, true, "G"},        // between the items of a group
        {"B", "H", -1, true, "H"},       // into a deeper group
        {"G", "H", -1, false, "Root"},   // a folder into a folder inside it
        {"G", "G", -1, false, "Root"},   // a folder into itself
        {"A", "D", -1, false, "Root"},   // a program cannot take a child
        {"S", "E", -1, true, "E"},       // into an empty group
    };
    for (const Case& c : cases)
    {
        ToolTree tree;
        TToolsTreeModel model(tree.Root);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        const auto find = [&tree](const char* aName) -> TToolItem* {
            for (TToolItem* item :
                 {static_cast<TToolItem*>(tree.A), static_cast<TToolItem*>(tree.G), static_cast<TToolItem*>(tree.B),
                  static_cast<TToolItem*>(tree.S), static_cast<TToolItem*>(tree.H), static_cast<TToolItem*>(tree.C),
                  static_cast<TToolItem*>(tree.E), static_cast<TToolItem*>(tree.D)})
                if (item->Title() == QLatin1String(aName))
                    return item;
            return nullptr;
        };
        SCOPED_TRACE(std::string(c.Dragged) + " on " + c.On);
        TToolItem* dragged = find(c.Dragged);
        const QModelIndex on = model.IndexOf(find(c.On));
        std::unique_ptr<QMimeData> data(model.mimeData({model.IndexOf(dragged)}));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(model.canDropMimeData(data.get(), Qt::MoveAction, c.Row, 0, on), c.Accepted);
        model.dropMimeData(data.get(), Qt::MoveAction, c.Row, 0, on);
        TToolFolder* holder = dragged->Parent();
        ASSERT_NE(holder, nullptr);
        if (c.Accepted)
        {
            EXPECT_EQ(holder->Title(), c.Folder);
            EXPECT_EQ(holder->IndexOf(dragged), holder->Count() - 1);
        }
        else
        {
            // Nothing moved.
            EXPECT_EQ(ToolTree::Titles(tree.Root), QStringList({"A", "G", "E", "D"}));
            EXPECT_EQ(ToolTree::Titles(*tree.G), QStringList({"B", "S", "H"}));
        }
        // The tree shows the item where the folder holds it.
        EXPECT_EQ(model.ItemAt(model.IndexOf(dragged)), dragged);
    }
}

TEST_F(ToolsEditorLogicTest, DroppedDataOfAVanishedItemIsRefused)
{
    std::unique_ptr<QMimeData> data(FModel.mimeData({FModel.IndexOf(T.C)}));
    FModel.RemoveItem(T.H);   // C goes with its folder
    EXPECT_FALSE(FModel.canDropMimeData(data.get(), Qt::MoveAction, -1, 0, QModelIndex()));
    EXPECT_FALSE(FModel.dropMimeData(data.get(), Qt::MoveAction, -1, 0, QModelIndex()));
    EXPECT_EQ(ToolTree::Titles(T.Root), QStringList({"A", "G", "E", "D"}));
    QMimeData foreign;
    foreign.setText("A");
    EXPECT_FALSE(FModel.canDropMimeData(&foreign, Qt::MoveAction, -1, 0, QModelIndex()));
}

TEST_F(ToolsEditorLogicTest, DeletingAnEmptyGroupAsksNothing)
{
    EXPECT_TRUE(DeleteToolItem(FModel, T.E));
    EXPECT_TRUE(FUi.Questions.empty());
    EXPECT_EQ(ToolTree::Titles(T.Root), QStringList({"A", "G", "D"}));
    // Programs and system folders go at once too.
    EXPECT_TRUE(DeleteToolItem(FModel, T.S));
    EXPECT_TRUE(FUi.Questions.empty());
}

TEST_F(ToolsEditorLogicTest, DeletingAFilledGroupAsksFirst)
{
    FUi.Answers = {mrNo, mrYes};
    EXPECT_FALSE(DeleteToolItem(FModel, T.G));
    ASSERT_EQ(FUi.Questions.size(), 1u);
    const TUiQuestion& q = FUi.Questions.front();
    EXPECT_EQ(q.Caption, "Clear Folder and Sub-Items");
    EXPECT_EQ(q.Text, "This will clear the selected folder and all items underneath it. Do you wish to continue?");
    EXPECT_EQ(q.Kind, mtConfirmation);
    EXPECT_EQ(q.Buttons, mbYesNo);
    EXPECT_EQ(ToolTree::Titles(T.Root), QStringList({"A", "G", "E", "D"}));

    EXPECT_TRUE(DeleteToolItem(FModel, T.G));
    EXPECT_EQ(ToolTree::Titles(T.Root), QStringList({"A", "E", "D"}));
    EXPECT_EQ(FModel.rowCount(), 3);
}

TEST_F(ToolsEditorLogicTest, RemovingThreeUnusedToolsAsksOnceAndRemovesAll)
{
    EXPECT_EQ(UnusedToolPrograms(T.Root, &ToolTree::Exists), (std::vector<TToolProgram*>{T.B, T.C, T.D}));
    FUi.Answers = {mrYes};
    EXPECT_EQ(RemoveUnusedTools(FModel), 3);
    ASSERT_EQ(FUi.Questions.size(), 1u);
    EXPECT_EQ(FUi.Questions.front().Caption, "Delete All Unused Tools");
    EXPECT_EQ(FUi.Questions.front().Text, "This will delete all 3 unused tools. Continue?");
    EXPECT_EQ(ToolTree::Titles(T.Root), QStringList({"A", "G", "E"}));
    EXPECT_EQ(ToolTree::Titles(*T.G), QStringList({"S", "H"}));
    EXPECT_EQ(T.H->Count(), 0);
    EXPECT_TRUE(UnusedToolPrograms(T.Root, &ToolTree::Exists).empty());
}

TEST_F(ToolsEditorLogicTest, RemovingUnusedToolsAnsweredNoKeepsThem)
{
    FUi.Answers = {mrNo};
    EXPECT_EQ(RemoveUnusedTools(FModel), 0);
    EXPECT_EQ(UnusedToolPrograms(T.Root, &ToolTree::Exists).size(), 3u);
}

TEST_F(ToolsEditorLogicTest, RemoveUnusedToolsQuestionTexts)
{
    EXPECT_EQ(RemoveUnusedToolsQuestion(1), "This will delete the unused tool. Continue?");
    EXPECT_EQ(RemoveUnusedToolsQuestion(2), "This will delete all 2 unused tools. Continue?");
    // A single unused tool is asked about in the singular.
    FModel.RemoveItem(T.G);
    FUi.Answers = {mrYes};
    EXPECT_EQ(RemoveUnusedTools(FModel), 1);
    EXPECT_EQ(FUi.Questions.front().Text, "This will delete the unused tool. Continue?");
    // Nothing unused: no question.
    FUi.Questions.clear();
    EXPECT_EQ(RemoveUnusedTools(FModel), 0);
    EXPECT_TRUE(FUi.Questions.empty());
}

}   // namespace
