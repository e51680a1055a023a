// The file-output controls a batch window embeds: the two choices and the
// maximum before and after they are placed in the host's layout, the
// maximum enabled only for many clients a file, the edit buttons only with
// the debug switch, and the maximum read from what the agent typed.
#include "batch/ui/BatchProcPrintConfigEditor.h"

#include "core/CmdLine.h"
#include "platform/ui/EditProperties.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A host window with a layout group to place the controls into.
struct TPrintConfigHost
{
    // The group is added through the layout, so the layout has to exist first. Both pointers stay
    // null until this body runs.
    TPrintConfigHost()
    {
        Window.resize(500, 400);
        Layout = CreateDataLayout(&Window);
        Parent = AddLayoutGroup(Layout, u"lgPrintOptions"_s, u"Print Options"_s);
    }
    // The search by object name covers the whole window, but the index is taken in the group's own
    // content layout. The result is therefore -1 both when no widget has that name and when the
    // widget sits outside this layout.
    int IndexInParent(const char* aName) const
    {
        auto* child = Window.findChild<QWidget*>(QString::fromLatin1(aName));
        return child ? Parent->ContentLayout()->indexOf(child) : -1;
    }
    // Each test declares its editor after the host, so the editor is destroyed first, while this
    // window still exists.
    QWidget Window;
    TLayoutControl* Layout = nullptr;
    TLayoutGroup* Parent = nullptr;
};

TEST(BatchProcPrintConfigEditor, StartsWithManyClientsAFileAndChangesOnlyTheButtonsBeforeTheLayout)
{
    TPrintConfigHost host;
    TBatchProcPrintConfigEditor editor(&host.Window);
    EXPECT_EQ(editor.OnePerFileButton()->text(), u"Print to Separate Files"_s);
    EXPECT_EQ(editor.MultiplePerFileButton()->text(), u"Print All Clients to a Single File"_s);
    EXPECT_TRUE(editor.MultiplePerFileButton()->isChecked());
    EXPECT_EQ(editor.ClientsPerFileMethod(), bprocManyPerFile);
    TSpinEdit* spin = editor.MaxReportsPerFileEdit();
    EXPECT_DOUBLE_EQ(spin->Properties().Increment(), 10);
    EXPECT_DOUBLE_EQ(spin->Properties().MinValue(), 1);
    EXPECT_DOUBLE_EQ(spin->Properties().MaxValue(), 1000);
    EXPECT_EQ(spin->width(), 60);
    EXPECT_EQ(editor.EditContribAnalysisConfigButton()->text(), u"Edit Contrib Analysis Config"_s);
    EXPECT_EQ(editor.EditBatchGapConfigButton()->text(), u"Edit Participant Gap Config"_s);
    EXPECT_GE(editor.EditBatchGapConfigButton()->minimumWidth(), 150);

    // No layout group exists yet, so the choice must change with nothing to enable or disable. The
    // null checks below confirm that setting it does not create the groups early.
    editor.SetClientsPerFileMethod(bprocOnePerFile);
    EXPECT_TRUE(editor.OnePerFileButton()->isChecked());
    EXPECT_FALSE(editor.MultiplePerFileButton()->isChecked());
    EXPECT_EQ(editor.ClientsPerFileMethod(), bprocOnePerFile);
    EXPECT_EQ(editor.MaxReportsGroup(), nullptr);
    EXPECT_EQ(host.Window.findChild<TLayoutGroup*>(u"lgBatchProcPrintConfigEditor"_s), nullptr);
    editor.SetClientsPerFileMethod(bprocManyPerFile);
    EXPECT_EQ(editor.ClientsPerFileMethod(), bprocManyPerFile);
}

TEST(BatchProcPrintConfigEditor, TheMaximumIsEnabledOnlyForManyClientsAFile)
{
    // Set explicitly, and before the layout is prepared, so the result does not depend on the
    // switch's earlier state.
    SetDebugSwitch(false);
    TPrintConfigHost host;
    TBatchProcPrintConfigEditor editor(&host.Window);
    editor.PrepareLayout(host.Parent);
    // A widget counts as visible only when its window is shown too. Without this call the checks
    // for visible controls would fail, and those for hidden buttons would pass without proving
    // anything.
    host.Window.show();

    auto* fileGroup = host.Window.findChild<TLayoutGroup*>(u"lgBatchProcPrintConfigEditor"_s);
    ASSERT_NE(fileGroup, nullptr);
    EXPECT_EQ(fileGroup->Caption(), u"When Printing to File..."_s);
    TLayoutGroup* maxGroup = editor.MaxReportsGroup();
    ASSERT_NE(maxGroup, nullptr);
    EXPECT_EQ(maxGroup->objectName(), u"FlgMaxReportsToFile"_s);
    EXPECT_EQ(maxGroup->Caption(), u"Maximum Number of Reports per File"_s);
    TLayoutItem* maxItem = LayoutItemOf(editor.MaxReportsPerFileEdit());
    ASSERT_NE(maxItem, nullptr);
    EXPECT_EQ(maxItem->objectName(), u"liMaxReportsPerFile"_s);
    EXPECT_EQ(maxItem->Caption(), u"Maximum Number of Client Reports Printed to a Single File"_s);
    auto* note = host.Window.findChild<QLabel*>(u"lliMaxReports"_s);
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().startsWith(u"When printing to a single file, the number of reports"_s));
    EXPECT_TRUE(editor.OnePerFileButton()->isVisible());
    EXPECT_TRUE(editor.MaxReportsPerFileEdit()->isVisible());
    // No choice has been made since construction, so this is the state the layout takes from the
    // starting choice of many clients a file.
    EXPECT_TRUE(maxGroup->isEnabled());

    // The maximum must follow the choice by both routes: a click on a radio button here, and the
    // setter called from code further down.
    editor.OnePerFileButton()->click();
    EXPECT_EQ(editor.ClientsPerFileMethod(), bprocOnePerFile);
    EXPECT_FALSE(maxGroup->isEnabled());
    editor.MultiplePerFileButton()->click();
    EXPECT_TRUE(maxGroup->isEnabled());
    editor.SetClientsPerFileMethod(bprocOnePerFile);
    EXPECT_FALSE(maxGroup->isEnabled());

    // Without the debug switch neither edit button shows.
    EXPECT_FALSE(editor.EditContribAnalysisConfigButton()->isVisible());
    EXPECT_FALSE(editor.EditBatchGapConfigButton()->isVisible());
    EXPECT_EQ(host.IndexInParent("liEditContribAnalysisConfig"), -1);
}

TEST(BatchProcPrintConfigEditor, WithTheDebugSwitchBothEditButtonsShowBelowTheFileGroupAndRaiseTheirEvents)
{
    SetDebugSwitch(true);
    // The switch outlives this test, so the guard turns it off again however the test ends.
    const auto restore = qScopeGuard([] { SetDebugSwitch(false); });
    TPrintConfigHost host;
    TBatchProcPrintConfigEditor editor(&host.Window);
    QStringList raised;
    // Both handlers append to one list, and the sender's object name tells which button raised the
    // event.
    editor.SetOnEditContribAnalysisReportConfig([&](QObject* aSender) { raised << aSender->objectName(); });
    editor.SetOnEditBatchGapReportConfig([&](QObject* aSender) { raised << aSender->objectName(); });
    editor.PrepareLayout(host.Parent);
    host.Window.show();

    EXPECT_TRUE(editor.EditContribAnalysisConfigButton()->isVisible());
    EXPECT_TRUE(editor.EditBatchGapConfigButton()->isVisible());
    // The checks form a chain: the file group must be at 0 or above and each later index must be
    // greater than the one before. An item that is not found gives -1 and fails its comparison, so
    // presence needs no separate check.
    const int file = host.IndexInParent("lgBatchProcPrintConfigEditor");
    const int contrib = host.IndexInParent("liEditContribAnalysisConfig");
    // The lookup needs the exact object name, spelling included; any other spelling gives -1.
    const int gap = host.IndexInParent("liEditBatchaGapConfig");
    const int max = host.IndexInParent("FlgMaxReportsToFile");
    EXPECT_GE(file, 0);
    EXPECT_GT(contrib, file);
    EXPECT_GT(gap, contrib);
    EXPECT_GT(max, gap);

    // Clicked in the reverse of their layout order, so the expected list shows that each button
    // raises its own event at the time of its click.
    editor.EditBatchGapConfigButton()->click();
    editor.EditContribAnalysisConfigButton()->click();
    EXPECT_EQ(raised, (QStringList{u"btnEditBatchaGapConfig"_s, u"btnEditContribAnalysisConfig"_s}));
}

TEST(BatchProcPrintConfigEditor, ReportsPerFileReadsTheEntryAsAnIntegerOrZero)
{
    TPrintConfigHost host;
    TBatchProcPrintConfigEditor editor(&host.Window);
    editor.PrepareLayout(host.Parent);
    editor.SetReportsPerFile(250);
    EXPECT_EQ(editor.ReportsPerFile(), 250);
    struct Case
    {
        const char* Typed;
        int Expected;
    };
    // The whole text has to be a number: "12.5x" gives 0, not 12. The 0 is returned although the
    // editor's minimum is 1, so callers must handle it; the batch window's run treats it as one
    // report a file.
    const Case cases[] = {{"30", 30}, {"abc", 0}, {"", 0}, {"12.5x", 0}};
    for (const Case& c : cases)
    {
        // Text is set instead of a value, so entries that are not numbers reach the reading code.
        editor.MaxReportsPerFileEdit()->SetText(QString::fromLatin1(c.Typed));
        EXPECT_EQ(editor.ReportsPerFile(), c.Expected) << c.Typed;
    }
}

TEST(BatchProcPrintConfigEditor, PageKeysStepTheMaximumByTwentyFiveWithinItsBounds)
{
    TPrintConfigHost host;
    TBatchProcPrintConfigEditor editor(&host.Window);
    editor.PrepareLayout(host.Parent);
    TSpinEdit* spin = editor.MaxReportsPerFileEdit();
    // The key goes to the inner edit, where typing would arrive. sendEvent delivers it before
    // returning, so the event can live on the stack and the new value can be read at once.
    const auto press = [&](int aKey) {
        QKeyEvent key(QEvent::KeyPress, aKey, Qt::NoModifier);
        QCoreApplication::sendEvent(spin->InnerEdit(), &key);
    };
    struct Case
    {
        int Start;
        int Key;
        int Expected;
    };
    // Page keys add or take 25 and stop at the bounds: 990 + 25 = 1015 becomes 1000, and 10 - 25 =
    // -15 becomes 1. The Up arrow moves by the increment of 10, from 100 to 110.
    const Case cases[] = {{100, Qt::Key_PageUp, 125}, {100, Qt::Key_PageDown, 75}, {990, Qt::Key_PageUp, 1000},
                          {10, Qt::Key_PageDown, 1},  {100, Qt::Key_Up, 110}};
    for (const Case& c : cases)
    {
        // Each case sets its own start, so no result carries over from the key pressed before.
        editor.SetReportsPerFile(c.Start);
        press(c.Key);
        EXPECT_EQ(editor.ReportsPerFile(), c.Expected) << c.Start << " key " << c.Key;
    }
    // The arrows keep their own step afterwards.
    EXPECT_DOUBLE_EQ(spin->Properties().Increment(), 10);
}

}   // namespace
