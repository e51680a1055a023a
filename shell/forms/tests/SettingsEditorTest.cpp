// The settings editor TfrmSetup: the tree of registered pages, the page
// shown first, moving through the tree, OK and Cancel. The pages here are
// small test pages that log what the editor does with them.
#include "shell/forms/SetupForm.h"

#include "SetupTestSupport.h"
#include "core/types/Exception.h"

#include <QPushButton>
#include <QTreeView>

#include <map>

namespace {

QStringList gLog;

// What a test page class answers and does.
struct TTestPageKind
{
    QString Path;
    bool RequiresDB = true;
    bool Visible = true;
    bool Default = false;
    bool PathFails = false;
    bool VisibleFails = false;
    bool LoadFails = false;
    bool SaveFails = false;
};

class TTestPage : public TfrmSetupBase
{
public:
    TTestPage(QWidget* aOwner, const QString& aClassName, const TTestPageKind& aKind)
        : TfrmSetupBase(aOwner, aClassName), FKind(aKind)
    {
    }
    void LoadSettings() override
    {
        gLog << "load " + objectName();
        if (FKind.LoadFails)
            throw EReadError("The page's settings cannot be read.");
    }
    void SaveSettings() override
    {
        gLog << "save " + objectName();
        if (FKind.SaveFails)
            throw EWriteError("The page's settings cannot be written.");
    }
    void ActivatePage() override { gLog << "activate " + objectName(); }
    void SetInitDetails(const QString& aValue) override
    {
        TfrmSetupBase::SetInitDetails(aValue);
        gLog << "details " + objectName() + " " + aValue;
    }

private:
    TTestPageKind FKind;
};

class SettingsEditorTest : public SetupTest
{
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        gLog.clear();
    }

    // Registers a test page class.
    void AddPage(const QString& aClassName, const TTestPageKind& aKind)
    {
        TSetupFormClass c;
        c.ClassName = aClassName;
        c.ClassCalculatorName = [aKind]() -> QString {
            if (aKind.PathFails)
                throw EInvalidOperation("abstract");
            return aKind.Path;
        };
        c.ClassRequiresDB = [aKind] { return aKind.RequiresDB; };
        c.ClassSetupVisible = [aKind] {
            if (aKind.VisibleFails)
                throw EInvalidOperation("abstract");
            return aKind.Visible;
        };
        c.ClassDefault = [aKind] { return aKind.Default; };
        c.Create = [aClassName, aKind](QWidget* aOwner) -> TfrmSetupBase* {
            return new TTestPage(aOwner, aClassName, aKind);
        };
        RegisterSetupForm(c);
    }
    void AddPage(const QString& aClassName, const QString& aPath) { AddPage(aClassName, TTestPageKind{aPath}); }

    // A few pages registered out of order, two groups, a default page.
    void AddStandardPages()
    {
        AddPage("TSystemPrinting", "System:Printing");
        AddPage("TAgent", TTestPageKind{"Agent", true, true, true});
        AddPage("TSystemGeneral", "System:General");
        AddPage("TRibbon", "Ribbon");
        AddPage("TPrintingConfig", "Printing:Config");
        AddPage("TPrintingArchiving", "printing:Archiving");
        AddPage("TBackup", "Backup & Restore");
    }

    static QTreeView* Tree(TfrmSetup& aForm) { return Child<QTreeView>(&aForm, "treeSetups"); }
    static bool Expanded(TfrmSetup& aForm, const QString& aTopLevelCaption)
    {
        QTreeView* tree = Tree(aForm);
        for (int r = 0; r < tree->model()->rowCount(); ++r)
            if (tree->model()->index(r, 0).data().toString() == aTopLevelCaption)
                return tree->isExpanded(tree->model()->index(r, 0));
        ADD_FAILURE() << "no node " << aTopLevelCaption.toStdString();
        return false;
    }
    static QString PageName(TfrmSetup& aForm)
    {
        return aForm.ActivePage() ? aForm.ActivePage()->objectName() : QString();
    }
};

TEST_F(SettingsEditorTest, WindowLayout)
{
    TfrmSetup form;
    EXPECT_EQ(form.windowTitle(), "PELX Configuration Editor");
    EXPECT_TRUE(form.AllowDB());
    EXPECT_EQ(form.BorderStyle(), bsSizeToolWin);
    EXPECT_EQ(form.size(), QSize(751, 498));
    EXPECT_EQ(Child<QPushButton>(&form, "btnOK")->text(), "&OK");
    EXPECT_EQ(Child<QPushButton>(&form, "btnCancel")->text(), "&Cancel");
    EXPECT_EQ(Tree(form)->width(), 177);
    for (const char* name : {"lctrlData", "liHeader", "lgSetupEditor", "lgFooter"})
        EXPECT_NE(form.findChild<QWidget*>(name), nullptr) << name;
}

TEST_F(SettingsEditorTest, ListsThePagesByPathInGroupsMatchedIgnoringCase)
{
    AddStandardPages();
    AddPage("THidden", TTestPageKind{"Printing:Custom Color Theme", true, false});
    AddPage("TNested", "Gap Analysis:Charts:Colors");
    TfrmSetup form;
    form.show();
    EXPECT_EQ(form.NodePaths(), QStringList({"Agent", "Backup & Restore", "Gap Analysis", "Gap Analysis:Charts",
                                             "Gap Analysis:Charts:Colors", "printing", "printing:Archiving",
                                             "printing:Config", "Ribbon", "System", "System:General",
                                             "System:Printing"}));
    // Everything collapsed; the default page is focused.
    EXPECT_FALSE(Expanded(form, "System"));
    EXPECT_FALSE(Expanded(form, "printing"));
    EXPECT_EQ(form.ActiveSetup(), "Agent");
    EXPECT_EQ(PageName(form), "TAgent");
    EXPECT_EQ(form.HeaderCaption(), "Agent");
    EXPECT_EQ(Tree(form)->model()->headerData(0, Qt::Horizontal).toString(), "Navigator");
    // Only the page shown was made.
    EXPECT_EQ(gLog, QStringList({"load TAgent", "activate TAgent"}));
}

TEST_F(SettingsEditorTest, PagesNeedingTheDatabaseAreLeftOutWhenNotAllowed)
{
    AddPage("TDatabase", "Database");
    AddPage("TLocal", TTestPageKind{"Local", false});
    for (bool allow : {true, false})
    {
        TfrmSetup form;
        form.SetAllowDB(allow);
        form.show();
        EXPECT_EQ(form.NodePaths(), allow ? QStringList({"Database", "Local"}) : QStringList({"Local"}));
    }
}

TEST_F(SettingsEditorTest, AClassThatFailsIsLeftOutAndTheOthersListed)
{
    AddPage("TGood", "Good");
    AddPage("TNoPath", TTestPageKind{"Broken", true, true, false, true});
    AddPage("TNoAnswer", TTestPageKind{"Group:Broken", true, true, false, false, true});
    AddPage("TAlsoGood", "Group:Fine");
    TfrmSetup form;
    form.show();
    EXPECT_EQ(form.NodePaths(), QStringList({"Good", "Group", "Group:Fine"}));
}

TEST_F(SettingsEditorTest, TheRequestedPageIsSelectedAndItsGroupExpanded)
{
    AddStandardPages();
    {
        TfrmSetup form;
        form.SetInitialSetup("system:printing");
        form.show();
        EXPECT_EQ(form.ActiveSetup(), "System:Printing");
        EXPECT_EQ(form.HeaderCaption(), "System: Printing");
        EXPECT_TRUE(Expanded(form, "System"));
        EXPECT_FALSE(Expanded(form, "printing"));
    }
    {
        // A path of no page: the default page.
        TfrmSetup form;
        form.SetInitialSetup("System:Nothing");
        form.show();
        EXPECT_EQ(form.ActiveSetup(), "Agent");
    }
}

TEST_F(SettingsEditorTest, WithoutADefaultPageTheFirstNodeIsSelected)
{
    AddPage("TSystemGeneral", "System:General");
    AddPage("TSystemPrinting", "System:Printing");
    AddPage("TZebra", "Zebra");
    TfrmSetup form;
    form.show();
    // The first node is a folder: it hands the focus to its first page.
    EXPECT_EQ(form.ActiveSetup(), "System:General");
    EXPECT_EQ(form.HeaderCaption(), "System: General");
}

TEST_F(SettingsEditorTest, DetailsGoToTheFirstPageAndInitialSettingsToTheRequestedOne)
{
    AddStandardPages();
    TfrmSetup form;
    form.SetInitialSetup("Ribbon");
    form.SetSetupDetails("TfrmQuickGap");
    form.SetSetupScreenInfo("info");
    form.show();
    ASSERT_EQ(PageName(form), "TRibbon");
    EXPECT_EQ(form.ActivePage()->InitDetails(), "TfrmQuickGap");
    EXPECT_EQ(form.ActivePage()->InitialSettings(), "info");
    EXPECT_TRUE(form.SetupDetails().isEmpty());
    EXPECT_EQ(gLog.last(), "details TRibbon TfrmQuickGap");

    ASSERT_TRUE(form.FocusNode("Agent"));
    EXPECT_TRUE(form.ActivePage()->InitialSettings().isEmpty());
    EXPECT_TRUE(form.ActivePage()->InitDetails().isEmpty());
    // Both pages share the editor's list of pages.
    EXPECT_EQ(form.SetupScreens().size(), 2);
    EXPECT_EQ(form.ActivePage()->SetupScreens(), &form.SetupScreens());
}

TEST_F(SettingsEditorTest, ClickingAFolderFocusesItsFirstPage)
{
    AddStandardPages();
    TfrmSetup form;
    form.show();
    ASSERT_TRUE(form.FocusNode("System"));
    EXPECT_TRUE(Expanded(form, "System"));
    EXPECT_EQ(form.ActiveSetup(), "System:General");
    EXPECT_EQ(form.HeaderCaption(), "System: General");
}

TEST_F(SettingsEditorTest, MovingUpOntoAFolderFromItsFirstPageFocusesTheNodeBeforeTheFolder)
{
    AddStandardPages();
    TfrmSetup form;
    form.show();
    ASSERT_TRUE(form.FocusNode("System:General"));
    ASSERT_EQ(PageName(form), "TSystemGeneral");
    QTest::keyClick(Tree(form), Qt::Key_Up);
    // The keyboard's focus changes are reported after a pause.
    EXPECT_EQ(PageName(form), "TSystemGeneral");
    QTRY_COMPARE_WITH_TIMEOUT(form.ActiveSetup(), QString("Ribbon"), 5000);
    EXPECT_EQ(PageName(form), "TRibbon");
    // Down from the node before the folder: onto the folder, then into it.
    QTest::keyClick(Tree(form), Qt::Key_Down);
    QTRY_COMPARE_WITH_TIMEOUT(form.ActiveSetup(), QString("System:General"), 5000);
}

TEST_F(SettingsEditorTest, APageIsLoadedOnceAndOkSavesTheMadePagesInTreeOrder)
{
    AddStandardPages();
    TfrmSetup form;
    WhenShown("frmSetup", [&](QWidget*) {
        form.FocusNode("System:Printing");
        form.FocusNode("Backup & Restore");
        form.FocusNode("System:Printing");
        QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(gLog, QStringList({"load TAgent", "activate TAgent", "load TSystemPrinting", "activate TSystemPrinting",
                                 "load TBackup", "activate TBackup", "activate TSystemPrinting", "save TAgent",
                                 "save TBackup", "save TSystemPrinting"}));
    EXPECT_EQ(form.ActiveSetup(), "System:Printing");
}

TEST_F(SettingsEditorTest, CancelSavesNothingButKeepsTheReportedChanges)
{
    AddStandardPages();
    TfrmSetup form;
    WhenShown("frmSetup", [&](QWidget*) {
        form.FocusNode("Ribbon");
        form.ActivePage()->DoSetupDataChanged(scdToolbarConfig);
        form.ActivePage()->DoEmployerChanged();
        QTest::mouseClick(Child<QPushButton>(&form, "btnCancel"), Qt::LeftButton);
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_TRUE(gLog.filter("save").isEmpty()) << gLog.join(", ").toStdString();
    EXPECT_TRUE(form.SetupChangedDataSet().Contains(scdToolbarConfig));
    EXPECT_EQ(form.SetupChangedDataSet().Count(), 1u);
    EXPECT_TRUE(form.EmployerChanged());
}

TEST_F(SettingsEditorTest, APageThatCannotSaveKeepsTheWindowOpen)
{
    AddStandardPages();
    AddPage("TFaulty", TTestPageKind{"Faulty", true, true, false, false, false, false, true});
    TfrmSetup form;
    form.show();
    form.FocusNode("Faulty");
    form.btnOKClick();
    EXPECT_EQ(form.ModalResult(), mrNone);
    EXPECT_EQ(Errors(), QStringList({"PELX Configuration Editor|The page's settings cannot be written."}));
    // The pages before it in the tree were saved.
    EXPECT_EQ(gLog.filter("save"), QStringList({"save TAgent", "save TFaulty"}));
}

TEST_F(SettingsEditorTest, APageThatCannotLoadIsNotShown)
{
    AddStandardPages();
    AddPage("TUnreadable", TTestPageKind{"Unreadable", true, true, false, false, false, true});
    TfrmSetup form;
    form.show();
    form.FocusNode("Unreadable");
    EXPECT_EQ(Errors(), QStringList({"Unreadable|The page's settings cannot be read."}));
    EXPECT_EQ(form.ActivePage(), nullptr);
    EXPECT_EQ(form.SetupScreens().size(), 1);
    form.btnOKClick();
    EXPECT_EQ(gLog.filter("save"), QStringList({"save TAgent"}));
    EXPECT_EQ(form.ModalResult(), mrOk);
}

}  // namespace
