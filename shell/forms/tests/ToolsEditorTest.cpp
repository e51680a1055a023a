#include "shell/forms/ToolsEditor.h"

#include "SetupTestSupport.h"
#include "core/ToolsSetup.h"
#include "shell/forms/ToolProperties.h"
#include "shell/forms/ToolsEditorLogic.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>

namespace {

class ToolsEditorTest : public SetupTest
{
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        FTools = Settings<TToolsSetup>("Tools");
        ASSERT_NE(FTools, nullptr);
        FPresent = MakeFile("bin/present");
        // The menu in the settings: Calc (present), Group [Old (missing),
        // Docs (system folder)], Gone (missing).
        TToolFolder& root = FTools->Tools();
        root.Clear();
        root.AddProgram("Calc", FPresent, FTemp.filePath("bin"));
        TToolFolder* group = root.AddFolder("Group");
        group->AddProgram("Old", FTemp.filePath("missing/old"), "");
        group->AddSysDir("Docs", FTemp.path());
        root.AddProgram("Gone", FTemp.filePath("missing/gone"), "");
    }

    // The menu as text: titles, sub-folders in brackets.
    static QString Describe(const TToolFolder& aFolder)
    {
        QStringList parts;
        for (int i = 0; i < aFolder.Count(); ++i)
        {
            const TToolItem* item = aFolder.Items(i);
            QString part = item->Title();
            if (item->ItemType() == titToolsDir)
                part += "[" + Describe(static_cast<const TToolFolder&>(*item)) + "]";
            parts << part;
        }
        return parts.join(",");
    }

    static TToolItem* Find(const TToolFolder& aFolder, const QString& aTitle)
    {
        for (int i = 0; i < aFolder.Count(); ++i)
        {
            TToolItem* item = aFolder.Items(i);
            if (item->Title() == aTitle)
                return item;
            if (item->ItemType() == titToolsDir)
                if (TToolItem* found = Find(static_cast<const TToolFolder&>(*item), aTitle))
                    return found;
        }
        return nullptr;
    }

    // Fills the property dialog aName once it shows, then presses aButton.
    static void FillDialog(const QString& aName, const QMap<QString, QString>& aEdits, const QString& aButton = "btnOK",
                           QMap<QString, QString>* aSeen = nullptr)
    {
        WhenShown(aName, [=](QWidget* dlg) {
            for (QLineEdit* edit : dlg->findChildren<QLineEdit*>())
                if (aSeen)
                    (*aSeen)[edit->objectName()] = edit->text();
            for (auto it = aEdits.begin(); it != aEdits.end(); ++it)
                Child<QLineEdit>(dlg, it.key())->setText(it.value());
            QTest::mouseClick(Child<QPushButton>(dlg, aButton), Qt::LeftButton);
        });
    }

    TToolsSetup* FTools = nullptr;
    QString FPresent;
};

TEST_F(ToolsEditorTest, LoadsACopyAndFocusesTheFirstNode)
{
    TfrmToolsEditor editor;
    EXPECT_EQ(editor.windowTitle(), "Tool Options");
    EXPECT_EQ(editor.property("HelpContext").toInt(), 2100);
    editor.LoadTools();
    EXPECT_EQ(Describe(editor.WorkingCopy()), "Calc,Group[Old,Docs],Gone");
    EXPECT_NE(&editor.WorkingCopy(), &FTools->Tools());
    ASSERT_NE(editor.FocusedItem(), nullptr);
    EXPECT_EQ(editor.FocusedItem()->Title(), "Calc");
    EXPECT_EQ(editor.Model().rowCount(), 3);
    // The working copy is deep: changing it leaves the settings alone.
    editor.WorkingCopy().Items(0)->SetTitle("Changed");
    EXPECT_EQ(FTools->Tools().Items(0)->Title(), "Calc");
}

TEST_F(ToolsEditorTest, CancelAfterEditsLeavesTheMenuAsItWas)
{
    const QString before = Describe(FTools->Tools());
    TfrmToolsEditor editor;
    editor.LoadTools();
    FillDialog("frmToolProgramProperties", {{"dxeTitle", "Editor"}, {"dxeProgram", FPresent}});
    editor.AddProgram();
    editor.SetFocusedItem(Find(editor.WorkingCopy(), "Calc"));
    editor.MoveDown();
    AnswerNext(true);
    editor.RemoveUnusedTools();
    EXPECT_EQ(Describe(editor.WorkingCopy()), "Group[Docs],Calc,Editor");
    QTest::mouseClick(Child<QPushButton>(&editor, "btnCancel"), Qt::LeftButton);
    EXPECT_EQ(editor.ModalResult(), mrCancel);
    EXPECT_EQ(Describe(FTools->Tools()), before);
}

TEST_F(ToolsEditorTest, OkCopiesTheEditsBack)
{
    TfrmToolsEditor editor;
    editor.LoadTools();
    editor.SetFocusedItem(Find(editor.WorkingCopy(), "Old"));
    // A new folder goes beside the focused program, inside the same group.
    FillDialog("frmFolderItemProperties", {{"edtTitle", "Sub"}});
    editor.AddToolFolder();
    // A new program goes into a focused group and is focused itself.
    editor.SetFocusedItem(Find(editor.WorkingCopy(), "Sub"));
    FillDialog("frmToolProgramProperties",
               {{"dxeTitle", "Tool"}, {"dxeProgram", FPresent}, {"dxeWorkingDir", FTemp.path()}});
    editor.AddProgram();
    ASSERT_NE(editor.FocusedItem(), nullptr);
    EXPECT_EQ(editor.FocusedItem()->Title(), "Tool");
    // A new system folder goes beside the focused program.
    FillDialog("frmSysDirProperties", {{"edtTitle", "Home"}, {"bceSysDir", "/home"}});
    editor.AddSysDir();
    EXPECT_EQ(Describe(editor.WorkingCopy()), "Calc,Group[Old,Docs,Sub[Tool,Home]],Gone");

    QTest::mouseClick(Child<QPushButton>(&editor, "btnOK"), Qt::LeftButton);
    EXPECT_EQ(editor.ModalResult(), mrOk);
    EXPECT_EQ(Describe(FTools->Tools()), "Calc,Group[Old,Docs,Sub[Tool,Home]],Gone");
    auto* tool = static_cast<TToolProgram*>(Find(FTools->Tools(), "Tool"));
    EXPECT_EQ(tool->ProgramName(), FPresent);
    EXPECT_EQ(tool->WorkingDir(), FTemp.path());
    EXPECT_EQ(static_cast<TToolSysDir*>(Find(FTools->Tools(), "Home"))->SysDir(), "/home");
}

TEST_F(ToolsEditorTest, CancelledDialogsAddNothing)
{
    TfrmToolsEditor editor;
    editor.LoadTools();
    FillDialog("frmToolProgramProperties", {{"dxeTitle", "X"}}, "btnCancel");
    editor.AddProgram();
    FillDialog("frmFolderItemProperties", {{"edtTitle", "Y"}}, "btnCancel");
    editor.AddToolFolder();
    EXPECT_EQ(Describe(editor.WorkingCopy()), "Calc,Group[Old,Docs],Gone");
}

TEST_F(ToolsEditorTest, F2EditsTheFocusedItemWithItsValues)
{
    TfrmToolsEditor editor;
    editor.LoadTools();
    editor.show();
    auto* tree = Child<QTreeView>(&editor, "treTools");
    tree->setFocus();
    QMap<QString, QString> seen;
    FillDialog("frmToolProgramProperties", {{"dxeTitle", "Calculator"}, {"dxeProgram", "/nowhere/calc"}}, "btnOK",
               &seen);
    QTest::keyClick(tree, Qt::Key_F2);
    EXPECT_EQ(seen.value("dxeTitle"), "Calc");
    EXPECT_EQ(seen.value("dxeProgram"), FPresent);
    EXPECT_EQ(seen.value("dxeWorkingDir"), FTemp.filePath("bin"));
    auto* calc = static_cast<TToolProgram*>(editor.WorkingCopy().Items(0));
    EXPECT_EQ(calc->Title(), "Calculator");
    EXPECT_EQ(calc->ProgramName(), "/nowhere/calc");
    const QModelIndex idx = editor.Model().IndexOf(calc);
    EXPECT_EQ(editor.Model().data(idx).toString(), "Calculator");
    EXPECT_EQ(editor.Model().data(idx, TToolsTreeModel::ImageRole).toInt(), tniProgramMissing);

    // A system folder edits its caption and folder.
    editor.SetFocusedItem(Find(editor.WorkingCopy(), "Docs"));
    tree->setFocus();
    seen.clear();
    FillDialog("frmSysDirProperties", {{"edtTitle", "Documents"}}, "btnOK", &seen);
    QTest::keyClick(tree, Qt::Key_F2);
    EXPECT_EQ(seen.value("bceSysDir"), FTemp.path());
    EXPECT_EQ(Find(editor.WorkingCopy(), "Documents")->ItemType(), titSysDir);
    EXPECT_EQ(FTools->Tools().Count(), 3);
    EXPECT_NE(Find(FTools->Tools(), "Docs"), nullptr);

    if (const QByteArray dir = qgetenv("PELX_SCREENSHOT_DIR"); !dir.isEmpty())
    {
        tree->expandAll();
        QTest::qWait(50);
        editor.grab().save(QString::fromLocal8Bit(dir) + "/toolseditor.png");
        TfrmToolProgramProperties program(&editor);
        program.SetTitle("Calculator");
        program.SetProgramName("/usr/bin/gnome-calculator");
        program.SetWorkingDir("/usr/bin");
        program.show();
        QTest::qWait(50);
        program.grab().save(QString::fromLocal8Bit(dir) + "/toolprogram.png");
        TfrmSysDirProperties sysDir(&editor);
        sysDir.show();
        QTest::qWait(50);
        sysDir.grab().save(QString::fromLocal8Bit(dir) + "/toolsysdir.png");
    }
}

TEST_F(ToolsEditorTest, ButtonsFollowTheFocusedNode)
{
    TfrmToolsEditor editor;
    editor.LoadTools();
    struct Case
    {
        QString Focused;
        QStringList Enabled;   // of the buttons that can be off
    };
    const QStringList names = {"btnDeleteToolFolder", "btnEditToolFolder", "btnDeleteProgram",
                               "btnEditProgram",      "btnDeleteSysDir",   "btnEditSysDir",
                               "btnMoveUp",           "btnMoveDown",       "btnRemoveUnused"};
    const Case cases[] = {
        {"Calc", {"btnDeleteProgram", "btnEditProgram", "btnMoveDown", "btnRemoveUnused"}},
        {"Group", {"btnDeleteToolFolder", "btnEditToolFolder", "btnMoveUp", "btnMoveDown", "btnRemoveUnused"}},
        {"Docs", {"btnDeleteSysDir", "btnEditSysDir", "btnMoveUp", "btnRemoveUnused"}},
        {"Gone", {"btnDeleteProgram", "btnEditProgram", "btnMoveUp", "btnRemoveUnused"}},
    };
    for (const Case& c : cases)
    {
        // Focus through the tree, as a click would.
        auto* tree = Child<QTreeView>(&editor, "treTools");
        tree->setCurrentIndex(editor.Model().IndexOf(Find(editor.WorkingCopy(), c.Focused)));
        for (const QString& name : names)
            EXPECT_EQ(editor.findChild<QAbstractButton*>(name)->isEnabled(), c.Enabled.contains(name))
                << c.Focused.toStdString() << " " << name.toStdString();
    }
    for (const char* add : {"btnAddToolFolder", "btnAddProgram", "btnAddSysDir"})
        EXPECT_TRUE(Child<QPushButton>(&editor, add)->isEnabled());
    // Once the missing programs are gone the command is off.
    AnswerNext(true);
    QTest::mouseClick(Child<QPushButton>(&editor, "btnRemoveUnused"), Qt::LeftButton);
    EXPECT_EQ(Questions(), QStringList({"Delete All Unused Tools|This will delete all 2 unused tools. Continue?"}));
    EXPECT_FALSE(Child<QPushButton>(&editor, "btnRemoveUnused")->isEnabled());
}

TEST_F(ToolsEditorTest, MovesKeepTheFocusOnTheMovedNode)
{
    TfrmToolsEditor editor;
    editor.LoadTools();
    editor.SetFocusedItem(Find(editor.WorkingCopy(), "Gone"));
    QTest::mouseClick(Child<QToolButton>(&editor, "btnMoveUp"), Qt::LeftButton);
    QTest::mouseClick(Child<QToolButton>(&editor, "btnMoveUp"), Qt::LeftButton);
    EXPECT_EQ(Describe(editor.WorkingCopy()), "Gone,Calc,Group[Old,Docs]");
    EXPECT_EQ(editor.FocusedItem()->Title(), "Gone");
    EXPECT_FALSE(Child<QToolButton>(&editor, "btnMoveUp")->isEnabled());
    QTest::mouseClick(Child<QToolButton>(&editor, "btnMoveDown"), Qt::LeftButton);
    EXPECT_EQ(Describe(editor.WorkingCopy()), "Calc,Gone,Group[Old,Docs]");
    EXPECT_EQ(editor.FocusedItem()->Title(), "Gone");
}

TEST_F(ToolsEditorTest, DeletingAGroupWithItemsAsks)
{
    TfrmToolsEditor editor;
    editor.LoadTools();
    editor.SetFocusedItem(Find(editor.WorkingCopy(), "Group"));
    AnswerNext(false);
    QTest::mouseClick(Child<QPushButton>(&editor, "btnDeleteToolFolder"), Qt::LeftButton);
    EXPECT_EQ(Describe(editor.WorkingCopy()), "Calc,Group[Old,Docs],Gone");
    AnswerNext(true);
    QTest::mouseClick(Child<QPushButton>(&editor, "btnDeleteToolFolder"), Qt::LeftButton);
    EXPECT_EQ(Describe(editor.WorkingCopy()), "Calc,Gone");
    EXPECT_EQ(Questions().size(), 2);
    // Programs go without a question.
    editor.SetFocusedItem(Find(editor.WorkingCopy(), "Calc"));
    QTest::mouseClick(Child<QPushButton>(&editor, "btnDeleteProgram"), Qt::LeftButton);
    EXPECT_EQ(Describe(editor.WorkingCopy()), "Gone");
    EXPECT_EQ(Questions().size(), 2);
}

TEST_F(ToolsEditorTest, EmptyMenuHasNothingFocused)
{
    FTools->Tools().Clear();
    TfrmToolsEditor editor;
    editor.LoadTools();
    EXPECT_EQ(editor.FocusedItem(), nullptr);
    EXPECT_FALSE(Child<QPushButton>(&editor, "btnEditProgram")->isEnabled());
    EXPECT_FALSE(Child<QToolButton>(&editor, "btnMoveUp")->isEnabled());
    // Without focus new items go to the top level.
    FillDialog("frmFolderItemProperties", {{"edtTitle", "First"}});
    editor.AddToolFolder();
    EXPECT_EQ(Describe(editor.WorkingCopy()), "First[]");
}

// ---------------------------------------------------------------- property dialogs

class ToolPropertiesTest : public SetupTest
{
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        FOld = SetToolPathChoosers({[this](QWidget*, const QString& aStart) {
                                        FStarts << aStart;
                                        return FAnswer;
                                    },
                                    [this](QWidget*, const QString& aCurrent) {
                                        FStarts << aCurrent;
                                        return FAnswer;
                                    }});
    }
    void TearDown() override
    {
        SetToolPathChoosers(FOld);
        SetupTest::TearDown();
    }

    TToolPathChoosers FOld;
    QStringList FStarts;
    QString FAnswer;
};

TEST_F(ToolPropertiesTest, ChoosingAProgramSetsItsWorkingFolder)
{
    TfrmToolProgramProperties dlg;
    EXPECT_EQ(dlg.windowTitle(), "Tool Program Properties");
    dlg.SetProgramName("/opt/old/tool");
    dlg.SetWorkingDir("/keep");
    FAnswer = "/usr/local/bin/newtool";
    QTest::mouseClick(Child<QToolButton>(&dlg, "btnProgram"), Qt::LeftButton);
    EXPECT_EQ(FStarts, QStringList({"/opt/old"}));   // the folder typed so far
    EXPECT_EQ(dlg.ProgramName(), "/usr/local/bin/newtool");
    EXPECT_EQ(dlg.WorkingDir(), "/usr/local/bin");
    // A cancelled choice changes nothing.
    FAnswer.clear();
    dlg.BrowseProgram();
    EXPECT_EQ(dlg.ProgramName(), "/usr/local/bin/newtool");
    EXPECT_EQ(dlg.WorkingDir(), "/usr/local/bin");
    // The working folder button starts from the text.
    FAnswer = "/srv";
    QTest::mouseClick(Child<QToolButton>(&dlg, "btnWorkingDir"), Qt::LeftButton);
    EXPECT_EQ(FStarts.last(), "/usr/local/bin");
    EXPECT_EQ(dlg.WorkingDir(), "/srv");
    EXPECT_EQ(dlg.ProgramName(), "/usr/local/bin/newtool");
}

TEST_F(ToolPropertiesTest, ProgramStartFolder)
{
    const std::pair<QString, QString> cases[] = {
        {"", ""}, {"   ", ""}, {"/usr/bin/tool", "/usr/bin"}, {"/usr/bin/", "/usr/bin/"}, {"tool", "."},
    };
    for (const auto& [typed, folder] : cases)
        EXPECT_EQ(ToolProgramStartFolder(typed), folder) << typed.toStdString();
}

TEST_F(ToolPropertiesTest, SystemFolderAndGroupDialogs)
{
    TfrmSysDirProperties sys;
    EXPECT_EQ(sys.windowTitle(), "System Folder Properties");
    sys.SetTitle("Docs");
    sys.SetSysDir("/home");
    FAnswer = "/var";
    QTest::mouseClick(Child<QToolButton>(&sys, "btnSysDir"), Qt::LeftButton);
    EXPECT_EQ(FStarts, QStringList({"/home"}));
    EXPECT_EQ(sys.SysDir(), "/var");
    EXPECT_EQ(sys.Title(), "Docs");
    QTest::mouseClick(Child<QPushButton>(&sys, "btnOK"), Qt::LeftButton);
    EXPECT_EQ(sys.ModalResult(), mrOk);

    TfrmFolderItemProperties folder;
    EXPECT_EQ(folder.windowTitle(), "Folder Item Properties");
    folder.SetTitle("Group");
    EXPECT_EQ(Child<QLineEdit>(&folder, "edtTitle")->text(), "Group");
    QTest::mouseClick(Child<QPushButton>(&folder, "btnCancel"), Qt::LeftButton);
    EXPECT_EQ(folder.ModalResult(), mrCancel);
}

}   // namespace
