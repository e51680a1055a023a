// The report layout editor offscreen on a copy of the baseline database:
// the pages and their hot keys, new, rename and delete with their
// questions, the save question of a pending change, the values a layout
// shows and stores, the Roth tiers and the rules that enable the options.
#include "batch/ui/BPReportLayoutEditor.h"

#include "batch/ui/BPLayoutEditorLogic.h"
#include "batch/ui/BPRothIncTiers.h"
#include "batch/ui/NewBPConfig.h"
#include "core/types/IniFiles.h"
#include "database/tests/DBTestSupport.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"
#include "tests/support/ScriptedUi.h"

#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>

using namespace Qt::Literals::StringLiterals;

namespace {

// Asks the layout item around the control when there is one, else the control itself.
// isEnabledTo() counts every disabled parent below the window, so a control in a disabled group
// reads as disabled even if nobody disabled it directly.
bool ItemEnabled(QWidget* aControl)
{
    TLayoutItem* item = LayoutItemOf(aControl);
    return (item ? static_cast<QWidget*>(item) : aControl)->isEnabledTo(aControl->window());
}

// isHidden() tells whether the widget itself was hidden and ignores its parents. isVisible() would
// not do here, because a control on a page that is not the active one would then read as hidden.
bool ItemShown(QWidget* aControl)
{
    TLayoutItem* item = LayoutItemOf(aControl);
    return !(item ? static_cast<QWidget*>(item) : aControl)->isHidden();
}

// Keeps the order of the grid rows, so comparing the result also checks where a row was added or
// removed.
std::vector<double> RowValues(const TBPValueModel* aRows)
{
    std::vector<double> values;
    for (const TBPValueRow& row : aRows->Rows())
        values.push_back(row.Value);
    return values;
}

// Sets the value in code instead of opening the drop-down. The tests count on the editor reacting
// to this as to a user's pick, with the save question and the rules that depend on the value.
void Choose(TImageComboBox* aCombo, int aValue)
{
    aCombo->SetEditValue(aValue);
}

// Runs each test on an emptied ConfigInfo table, with a scripted UI in place of message boxes and
// scripted functions in place of the editor's dialogs. A test stores its layouts with Store(),
// opens the editor with Open(), fills FUi.Answers, Names or NewLayoutSteps before the action that
// will ask, and then checks the database through Stored() and RowCount().
class BPReportLayoutEditorTest : public DBAccessTest
{
protected:
    void SetUp() override
    {
        DBAccessTest::SetUp();
        ConnectOrFail();
        // Removes the rows the baseline database brings along, so that row counts, picker contents
        // and proposed names depend only on what the test stores. It needs the connection made
        // just before.
        Exec(u"delete from ConfigInfo"_s);
        // The former UI is kept because SetUi() replaces it for the whole program; TearDown() puts
        // it back for the tests that follow.
        FOldUi = SetUi(&FUi);
        FDM = std::make_unique<TdmPELXConfigs>(*FDB);
    }
    void TearDown() override
    {
        // The editor goes first, while the scripted UI is still installed, so that it never
        // outlives the UI it was opened with.
        FEditor.reset();
        SetUi(FOldUi);
    }

    // A built-in layout stored under aName; its row's id.
    int Store(TBPReportDefaultType aType, const QString& aName,
              const std::function<void(TBPReportLayout&)>& aChange = {})
    {
        // The id given here is not the one the tests work with; ConfigID() is read only after
        // SaveConfig(), when it names the stored row.
        std::unique_ptr<TBPReportLayout> layout = NewBuiltInLayout(aType, -20000);
        layout->UpdateConfigName(aName);
        // The change runs before the save so that it lands in the row. The test for an empty
        // function is needed because calling an empty std::function throws.
        if (aChange)
            aChange(*layout);
        FDM->SaveConfig(pcitContribAnalysis, *layout);
        return layout->ConfigID();
    }
    // Reads the layout from the database into a new object and never asks the editor, so a check
    // against it shows what was really saved, not what the controls hold. An id that is not in the
    // list gets an empty name.
    std::unique_ptr<TBPReportLayout> Stored(int aID)
    {
        TPELXConfigItems items(pcitContribAnalysis);
        FDM->LoadConfigList(items);
        auto layout = std::make_unique<TBPReportLayout>(aID, items.ByID(aID) ? items.ByID(aID)->Name() : QString());
        FDM->LoadConfig(*layout);
        return layout;
    }
    int RowCount() { return Value(u"select count(*) from ConfigInfo where Config_Type_Id=1"_s).toInt(); }

    // Builds the editor, gives it the scripted dialogs, picks the layout and only then shows the
    // window. With the default of -1 no layout is asked for and the editor chooses by itself.
    TfrmBPReportLayoutEditor& Open(int aLayoutID = -1)
    {
        // The new editor is built before the assignment frees the old one. Tests that open a
        // second editor therefore reset FEditor first, so that two are never alive together.
        FEditor = std::make_unique<TfrmBPReportLayoutEditor>(nullptr, *FDB);
        TBPLayoutEditorDialogs dialogs;
        dialogs.AskText = [this](QWidget*, const QString& aCaption, const QString& aPrompt, QString& aText) {
            // Noted before the answer is chosen, so a cancelled prompt is recorded too. The last
            // part is the text the prompt starts with, as in "Rename Current Layout|New Name for
            // Layout|Teachers".
            Asked << aCaption + u"|"_s + aPrompt + u"|"_s + aText;
            if (Names.isEmpty())
                return false;
            aText = Names.takeFirst();
            return true;
        };
        dialogs.NewLayout = [this](TfrmNewBPConfig& aDialog) {
            // Counts every opening, also those that end in a cancel because no step is queued.
            ++NewDialogs;
            if (NewLayoutSteps.empty())
                return int(mrCancel);
            // The step is copied out before pop_front() destroys the queued one; a reference to
            // the front would dangle when it is called. Each opening of the dialog uses up one
            // step.
            auto step = NewLayoutSteps.front();
            NewLayoutSteps.pop_front();
            return step(aDialog);
        };
        dialogs.EditTiers = [this](TfrmBPRothIncTiers& aDialog) {
            // Unlike the queued steps, TierStep is not used up: it answers each opening until the
            // test replaces it. Without one the dialog is cancelled.
            return TierStep ? TierStep(aDialog) : int(mrCancel);
        };
        dialogs.ChooseDefaultType = [this](QWidget*, const QStringList& aItems) {
            // The offered items are kept for the test to compare; the answer is MenuChoice, which
            // stays -1 unless the test sets it.
            MenuItems = aItems;
            return MenuChoice;
        };
        // Must come before SetLayoutID() and show(), so that no real modal dialog can open and
        // block the run.
        FEditor->SetDialogs(dialogs);
        if (aLayoutID != -1)
            FEditor->SetLayoutID(aLayoutID);
        FEditor->show();
        // Lets the events posted by show() be handled, so that visibility and layout are settled
        // before the test reads them.
        QApplication::processEvents();
        return *FEditor;
    }
    // Joins caption and text of each question in the order asked. Nothing here clears the list, so
    // index 0 stays the first question of the whole test.
    QStringList Questions() const
    {
        QStringList texts;
        for (const TUiQuestion& q : FUi.Questions)
            texts << q.Caption + u"|"_s + q.Text;
        return texts;
    }
    // A new-layout dialog step: the name typed, a default type or a layout
    // to copy, then OK.
    void QueueNewLayout(const QString& aName, TBPReportDefaultType aType)
    {
        // Name and type are captured by value because the step runs later, when the editor opens
        // the dialog and this method has long returned.
        NewLayoutSteps.push_back([aName, aType](TfrmNewBPConfig& aDialog) {
            aDialog.SetLayoutName(aName);
            aDialog.SetCopyFrom(nbldsDefault);
            aDialog.SetBPDefaultLayout(aType);
            return int(mrOk);
        });
    }

    // Declared before FEditor, so it is destroyed after it; members go in reverse order of
    // declaration.
    TScriptedUi FUi;
    IUi* FOldUi = nullptr;
    std::unique_ptr<TdmPELXConfigs> FDM;
    std::unique_ptr<TfrmBPReportLayoutEditor> FEditor;
    // The answers to the name prompt, used from the front, one for each prompt. An empty list
    // cancels the prompt.
    QStringList Names;
    QStringList Asked;
    std::deque<std::function<int(TfrmNewBPConfig&)>> NewLayoutSteps;
    int NewDialogs = 0;
    std::function<int(TfrmBPRothIncTiers&)> TierStep;
    QStringList MenuItems;
    int MenuChoice = -1;
};

}   // namespace

TEST_F(BPReportLayoutEditorTest, NinePagesOneShownAtATimeAndCtrlNineOpensMiscellaneous)
{
    Store(rdtNormal, u"Default"_s);
    TfrmBPReportLayoutEditor& editor = Open();
    EXPECT_EQ(editor.windowTitle(), u"Contribution Analysis Report Configuration Editor"_s);
    EXPECT_EQ(editor.lliHotKeyTip->text(),
              u"Note: Press Control and \"1\" through \"9\" to quickly access a new page."_s);
    // The tag is the digit of the page's hot key, one more than its index: page 0 carries "1" and
    // page 8 carries "9". This works for single digits only, so a tenth page would need another
    // scheme.
    for (int i = 0; i < BPEditorPageCount; ++i)
        EXPECT_EQ(editor.PageGroup(i)->property("tag").toString(), QString(QChar(u'1' + i)));

    // The result tells whether the key was used. Ctrl+9 gives index 9 - 1 = 8, the last page.
    EXPECT_TRUE(editor.FormKeyDown(Qt::Key_9, Qt::ControlModifier));
    EXPECT_EQ(editor.ActivePage(), 8);
    EXPECT_EQ(editor.lblPageCaption->text(), u"Miscellaneous"_s);
    EXPECT_TRUE(editor.PageGroup(8)->isVisible());
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(editor.PageGroup(i)->isVisible()) << i;
    EXPECT_EQ(editor.lbxPages->currentIndex().row(), 8);

    // The keypad's digits too; a key without Ctrl or of no page is left alone.
    EXPECT_TRUE(editor.FormKeyDown(Qt::Key_4, Qt::ControlModifier | Qt::KeypadModifier));
    EXPECT_EQ(editor.lblPageCaption->text(), u"Contributions"_s);
    // Both keys are turned down, so the page is still index 3, left there by Ctrl+4 above.
    EXPECT_FALSE(editor.FormKeyDown(Qt::Key_2, Qt::NoModifier));
    EXPECT_FALSE(editor.FormKeyDown(Qt::Key_C, Qt::ControlModifier));
    EXPECT_EQ(editor.ActivePage(), 3);

    // Picking a page in the list shows it.
    editor.lbxPages->setCurrentIndex(editor.lbxPages->model()->index(5, 0));
    EXPECT_EQ(editor.lblPageCaption->text(), u"Accumulation"_s);
    EXPECT_TRUE(editor.PageGroup(5)->isVisible());
}

TEST_F(BPReportLayoutEditorTest, ThePickerListsTheLayoutsByNameAndShowsTheOneAsked)
{
    // The names are stored out of order and one starts in lower case. A sort that minds case would
    // put "Bus Drivers" before "administration", so the expected list shows that case is ignored.
    Store(rdtNormal, u"Teachers"_s);
    const int admin = Store(rdtShort, u"administration"_s);
    Store(rdtSimple, u"Bus Drivers"_s);
    TfrmBPReportLayoutEditor& editor = Open(admin);
    QStringList names;
    for (int i = 0; i < editor.icbReportLayout->ItemCount(); ++i)
        names << editor.icbReportLayout->Item(i).Description;
    EXPECT_EQ(names, (QStringList{u"administration"_s, u"Bus Drivers"_s, u"Teachers"_s}));
    EXPECT_EQ(editor.LayoutID(), admin);
    EXPECT_EQ(editor.ActiveLayoutID(), admin);
    EXPECT_FALSE(editor.DataChanged());
    EXPECT_FALSE(editor.lliDataChanged->isVisible());
    // Three rates belong to the short type; the other two layouts are of other types, so this also
    // shows that the grid was filled from the layout asked for.
    EXPECT_EQ(editor.RateRows()->RowCount(), 3);

    // An id no layout has picks the first one in the picker.
    FEditor.reset();
    TfrmBPReportLayoutEditor& other = Open(999999);
    // The first in the picker is the first by name, not by storing: "administration" was stored
    // second but sorts ahead of the others.
    EXPECT_EQ(other.LayoutID(), admin);
}

TEST_F(BPReportLayoutEditorTest, ALayoutShowsItsOwnOptionsAndSavingWithoutEditsStoresTheSameValues)
{
    // Sets options of several kinds (check boxes, a number, a radio choice, a list value) and on
    // several pages, so that a control tied to the wrong option shows up below.
    const int id = Store(rdtNormal, u"Union"_s, [](TBPReportLayout& aLayout) {
        aLayout.Paycheck().ShowNativeTHPinRed = false;
        aLayout.Paycheck().AllowAutoIncOnCurrContrib = true;
        aLayout.Paycheck().ShowCurrentContrib = true;
        aLayout.Paycheck().PrintTaxSavings = false;
        aLayout.RetireAge().CustomRetireAge = 62;
        aLayout.RetireAge().CloseToRetireAction = bgcraPush6Months;
        aLayout.Payout().SetPayoutVisible(bppmRetainNoInflation, true);
        aLayout.CostToWait().DisplayMethod = ctwdmPercent;
        aLayout.ChartSettings().ShowHorzLines = false;
    });
    // Taken from the database before the editor opens, as the reference for the round trip at the
    // end of the test.
    const QString before = Stored(id)->SaveConfigText();
    TfrmBPReportLayoutEditor& editor = Open(id);
    EXPECT_FALSE(editor.lcbShowNegativeChangeInIncomeInRed->isChecked());
    EXPECT_TRUE(editor.lcbAllowAutoIncOnCurrContrib->isChecked());
    EXPECT_FALSE(editor.lcbPaycheckPrintTaxSavings->isChecked());
    EXPECT_EQ(editor.spnCustomRetireAge->Value(), 62);
    EXPECT_TRUE(editor.lrbRetireDatePush6Months->isChecked());
    EXPECT_TRUE(editor.lcbPayoutMethod[bppmRetainNoInflation]->isChecked());
    EXPECT_EQ(editor.icbCostToWaitDisplayMethod->EditValue().toInt(), ctwdmPercent);
    EXPECT_FALSE(editor.lcbChartShowHorzLines->isChecked());
    EXPECT_FALSE(editor.DataChanged());

    // ReadLayout() fills this new object from the controls. Equal text means that no option is
    // lost or altered on its way into the controls and back, including those this test never
    // names.
    TBPReportLayout read(id, u"Union"_s);
    editor.ReadLayout(read);
    EXPECT_EQ(read.SaveConfigText(), before);
}

TEST_F(BPReportLayoutEditorTest, AnEditMarksTheLayoutChangedAndThePickAsksToSaveIt)
{
    const int first = Store(rdtNormal, u"A Layout"_s);
    const int second = Store(rdtNormal, u"B Layout"_s);
    TfrmBPReportLayoutEditor& editor = Open(first);
    // Flips the box whatever its state, so the test does not depend on the built-in default. From
    // here on bracket is the edited value and !bracket the stored one.
    editor.lcbPaycheckPrintTaxBracket->setChecked(!editor.lcbPaycheckPrintTaxBracket->isChecked());
    const bool bracket = editor.lcbPaycheckPrintTaxBracket->isChecked();
    EXPECT_TRUE(editor.DataChanged());
    EXPECT_TRUE(editor.lliDataChanged->isVisible());

    // Cancel: the picker goes back and the change stays pending.
    FUi.Answers = {mrCancel};
    Choose(editor.icbReportLayout, second);
    EXPECT_EQ(Questions(), QStringList{u"Data Changed|Data Changed. Do you wish to save it?"_s});
    EXPECT_EQ(FUi.Questions[0].Buttons, mbYesNoCancel);
    EXPECT_EQ(editor.LayoutID(), first);
    EXPECT_TRUE(editor.DataChanged());
    // The row still holds the old value, so asking alone has written nothing.
    EXPECT_EQ(Stored(first)->Paycheck().PrintTaxBracket, !bracket);

    // Yes: stored, then the other layout is shown.
    FUi.Answers = {mrYes};
    Choose(editor.icbReportLayout, second);
    EXPECT_EQ(editor.ActiveLayoutID(), second);
    EXPECT_FALSE(editor.DataChanged());
    EXPECT_EQ(Stored(first)->Paycheck().PrintTaxBracket, bracket);
    // The second layout was never edited and comes from the same built-in type, so it shows the
    // value the first one had before the edit.
    EXPECT_EQ(editor.lcbPaycheckPrintTaxBracket->isChecked(), !bracket);

    // No on closing: nothing stored, the window closes.
    editor.lcbShowSubMatchingWarning->setChecked(!editor.lcbShowSubMatchingWarning->isChecked());
    // Read from the database after the edit, not from the check box, so it is the old value that
    // must survive the No below.
    const bool warning = Stored(second)->Paycheck().ShowSubMatchingWarning;
    FUi.Answers = {mrCancel};
    // close() returns false when the close event is refused, which is how Cancel keeps the window
    // and the pending change.
    EXPECT_FALSE(editor.close());
    EXPECT_TRUE(editor.isVisible());
    FUi.Answers = {mrNo};
    EXPECT_TRUE(editor.close());
    EXPECT_EQ(Stored(second)->Paycheck().ShowSubMatchingWarning, warning);
}

TEST_F(BPReportLayoutEditorTest, ManualDeferralCaptionsAreStoredAndShownAgain)
{
    const int id = Store(rdtNormal, u"Default"_s);
    TfrmBPReportLayoutEditor& editor = Open(id);
    // The deferral section is switched on first; the manual texts still stay disabled until the
    // manual caption is chosen. That choice in turn disables the separate catch-up option.
    editor.lcbShowElectionDeferal->setChecked(true);
    EXPECT_FALSE(ItemEnabled(editor.memDeferralManualChangeDeferral));
    editor.lrbDeferralManualGenCaption->setChecked(true);
    EXPECT_TRUE(ItemEnabled(editor.memDeferralManualChangeDeferral));
    EXPECT_FALSE(ItemEnabled(editor.lcbDeferralShowCatchupSeparate));
    editor.memDeferralManualChangeDeferral->setPlainText(u"Yes, I elect to contribute ____% of my pay."_s);
    editor.memDeferralManualNoDeferral->setPlainText(u"No, I do not wish to contribute."_s);
    FUi.Answers = {mrYes};
    // CloseQuery() goes through the save question without closing the window, which makes it a
    // handy way to save here and in later tests.
    ASSERT_TRUE(editor.CloseQuery());

    auto stored = Stored(id);
    EXPECT_EQ(stored->Paycheck().DeferralCaptionType, bpdctManual);
    EXPECT_TRUE(stored->Paycheck().ShowElectionDeferal);
    EXPECT_EQ(stored->Paycheck().DeferralCaptionManualYes, u"Yes, I elect to contribute ____% of my pay."_s);
    EXPECT_EQ(stored->Paycheck().DeferralCaptionManualNo, u"No, I do not wish to contribute."_s);

    // A new editor has to load the texts from the database; the old one would only show what was
    // typed into it.
    FEditor.reset();
    TfrmBPReportLayoutEditor& again = Open(id);
    EXPECT_TRUE(again.lrbDeferralManualGenCaption->isChecked());
    EXPECT_EQ(again.memDeferralManualChangeDeferral->toPlainText(), u"Yes, I elect to contribute ____% of my pay."_s);
    EXPECT_EQ(again.memDeferralManualNoDeferral->toPlainText(), u"No, I do not wish to contribute."_s);
}

TEST_F(BPReportLayoutEditorTest, ANewLayoutFromTheShortTypeIsStoredAndShown)
{
    // Takes the name "New Layout", so that the first free proposal has to be numbered.
    Store(rdtNormal, u"New Layout"_s);
    TfrmBPReportLayoutEditor& editor = Open();
    NewLayoutSteps.push_back([](TfrmNewBPConfig& aDialog) {
        // The name proposed is the first free one.
        EXPECT_EQ(aDialog.LayoutName(), u"New Layout #2"_s);
        EXPECT_EQ(aDialog.Configs().Count(), 1);
        aDialog.SetLayoutName(u"Short Staff"_s);
        aDialog.SetCopyFrom(nbldsDefault);
        aDialog.SetBPDefaultLayout(rdtShort);
        return int(mrOk);
    });
    editor.NewLayout();
    EXPECT_EQ(RowCount(), 2);
    const int id = editor.LayoutID();
    ASSERT_GT(id, 0);
    EXPECT_EQ(editor.ActiveLayoutID(), id);
    EXPECT_EQ(editor.icbReportLayout->currentText(), u"Short Staff"_s);
    // Index 1 because the picker is sorted by name and "Short Staff" comes after "New Layout".
    EXPECT_EQ(editor.icbReportLayout->Item(1).Description, u"Short Staff"_s);
    EXPECT_EQ(RowValues(editor.RateRows()), (std::vector<double>{6, 8, 10}));
    EXPECT_EQ(editor.YearRows()->RowCount(), 0);
    EXPECT_EQ(editor.spnAccumInterestColumns->Value(), 3);
    EXPECT_FALSE(editor.DataChanged());
    // Compares the whole stored text with a fresh built-in layout of the same type and id, so any
    // option changed while creating or showing it would be noticed.
    EXPECT_EQ(Stored(id)->SaveConfigText(), NewBuiltInLayout(rdtShort, id)->SaveConfigText());
    // With a second layout in the list, deleting becomes possible.
    EXPECT_TRUE(editor.btnDeleteLayout->isEnabled());
}

TEST_F(BPReportLayoutEditorTest, ANewLayoutCopiesTheChosenLayout)
{
    // Sorts ahead of "Teachers", so the dialog cannot offer the right source merely by taking the
    // first layout of the list.
    Store(rdtShort, u"Aardvark"_s);
    const int source =
        Store(rdtNormal, u"Teachers"_s, [](TBPReportLayout& aLayout) { aLayout.RetireAge().CustomRetireAge = 58; });
    TfrmBPReportLayoutEditor& editor = Open(source);
    NewLayoutSteps.push_back([source](TfrmNewBPConfig& aDialog) {
        // The layout shown is offered for copying.
        EXPECT_EQ(aDialog.SourceLayoutID(), source);
        aDialog.SetLayoutName(u"Teachers 2"_s);
        aDialog.SetCopyFrom(nbldsLayout);
        aDialog.SetSourceLayoutID(source);
        return int(mrOk);
    });
    editor.NewLayout();
    const int id = editor.LayoutID();
    ASSERT_NE(id, source);
    EXPECT_EQ(Stored(id)->RetireAge().CustomRetireAge, 58);
    EXPECT_EQ(editor.spnCustomRetireAge->Value(), 58);
}

TEST_F(BPReportLayoutEditorTest, ANewLayoutNamedLikeAnotherInOtherCaseAsksAndNoSelectsIt)
{
    const int first = Store(rdtNormal, u"Default"_s);
    const int teachers = Store(rdtShort, u"Teachers"_s);
    TfrmBPReportLayoutEditor& editor = Open(first);
    // Differs from the stored "Teachers" only in case, which already counts as the same name. No
    // creates nothing and moves the editor to the layout that has the name.
    QueueNewLayout(u"TEACHERS"_s, rdtSimple);
    FUi.Answers = {mrNo};
    editor.NewLayout();
    EXPECT_EQ(Questions(),
              QStringList{u"Layout Name Exists|Layout already exists. Do you still wish to create a new layout?"_s});
    EXPECT_EQ(FUi.Questions[0].Buttons, mbYesNo);
    EXPECT_EQ(RowCount(), 2);
    EXPECT_EQ(editor.LayoutID(), teachers);
    EXPECT_EQ(editor.ActiveLayoutID(), teachers);

    // Yes shows the dialog again; a free name then makes the layout.
    QueueNewLayout(u"default"_s, rdtSimple);
    QueueNewLayout(u"Simple Staff"_s, rdtSimple);
    FUi.Answers = {mrYes};
    // Clears the count of the first part, which had opened the dialog once.
    NewDialogs = 0;
    editor.NewLayout();
    EXPECT_EQ(NewDialogs, 2);
    EXPECT_EQ(RowCount(), 3);
    EXPECT_EQ(editor.icbReportLayout->currentText(), u"Simple Staff"_s);

    // Cancel makes nothing.
    editor.NewLayout();
    EXPECT_EQ(RowCount(), 3);
}

TEST_F(BPReportLayoutEditorTest, RenamingToItsOwnNameInOtherCaseAsksNothing)
{
    const int id = Store(rdtNormal, u"Teachers"_s);
    const int other = Store(rdtNormal, u"Drivers"_s);
    TfrmBPReportLayoutEditor& editor = Open(id);
    std::vector<std::pair<int, QString>> renamed;
    // Collects each report of a rename, to show that it comes once for a rename that was stored
    // and not at all for one given up.
    editor.SetOnRenameLayout([&renamed](QObject*, int aID, const QString& aName) { renamed.emplace_back(aID, aName); });

    // Matches the layout's own name when case is ignored. The check must leave out the layout
    // being renamed, or changing only the case would be impossible.
    Names = {u"TEACHERS"_s};
    editor.RenameLayout();
    EXPECT_EQ(Asked, QStringList{u"Rename Current Layout|New Name for Layout|Teachers"_s});
    EXPECT_TRUE(FUi.Questions.empty());
    EXPECT_EQ(Value(u"select Config_Name from ConfigInfo where Config_Id=%1"_s.arg(id)).toString(), u"TEACHERS"_s);
    EXPECT_EQ(editor.icbReportLayout->currentText(), u"TEACHERS"_s);
    ASSERT_EQ(renamed.size(), 1u);
    EXPECT_EQ(renamed[0], std::make_pair(id, u"TEACHERS"_s));

    // Another layout's name: Yes asks again, No picks that layout.
    Names = {u"drivers"_s, u"DRIVERS"_s};
    FUi.Answers = {mrYes, mrNo};
    editor.RenameLayout();
    EXPECT_EQ(FUi.Questions.size(), 2u);
    EXPECT_EQ(FUi.Questions[0].Text, u"Layout already exists. Do you still wish to rename the layout?"_s);
    EXPECT_EQ(editor.LayoutID(), other);
    EXPECT_EQ(Value(u"select Config_Name from ConfigInfo where Config_Id=%1"_s.arg(id)).toString(), u"TEACHERS"_s);
    EXPECT_EQ(renamed.size(), 1u);
}

TEST_F(BPReportLayoutEditorTest, DeletingNeedsASecondLayoutAndAsksFirst)
{
    const int only = Store(rdtNormal, u"Default"_s);
    TfrmBPReportLayoutEditor& editor = Open(only);
    EXPECT_FALSE(editor.btnDeleteLayout->isEnabled());
    // Called directly because the disabled button cannot lead here; the method must itself refuse
    // to delete the last layout, without asking.
    editor.DeleteLayout();
    EXPECT_TRUE(FUi.Questions.empty());
    EXPECT_EQ(RowCount(), 1);

    FEditor.reset();
    const int second = Store(rdtShort, u"Short"_s);
    TfrmBPReportLayoutEditor& two = Open(second);
    ASSERT_TRUE(two.btnDeleteLayout->isEnabled());
    FUi.Answers = {mrNo};
    two.DeleteLayout();
    EXPECT_EQ(RowCount(), 2);
    FUi.Answers = {mrYes};
    // Leaves an edit pending on the layout about to be deleted. The edit goes with the layout, so
    // DataChanged() is false afterwards.
    two.lcbShowMaxContrib->setChecked(!two.lcbShowMaxContrib->isChecked());
    two.DeleteLayout();
    EXPECT_EQ(FUi.Questions.back().Text, u"Are you sure you want to delete active (Short) configuration?"_s);
    EXPECT_EQ(FUi.Questions.back().Caption, u"Delete Layout"_s);
    EXPECT_EQ(RowCount(), 1);
    // The remaining layout is picked, and since it is the last one the button is disabled again.
    EXPECT_EQ(two.LayoutID(), only);
    EXPECT_EQ(two.icbReportLayout->ItemCount(), 1);
    EXPECT_FALSE(two.DataChanged());
    EXPECT_FALSE(two.btnDeleteLayout->isEnabled());
}

TEST_F(BPReportLayoutEditorTest, DefaultSettingsAreShownUnderTheLayoutAndStoredOnlyWhenSaved)
{
    const int id = Store(rdtNormal, u"Union"_s);
    TfrmBPReportLayoutEditor& editor = Open(id);
    // The value handed back for the menu; "Short" is one of the items the menu is checked to offer
    // below.
    MenuChoice = rdtShort;
    editor.btnApplyDefaults->click();
    EXPECT_EQ(MenuItems, (QStringList{u"Default"_s, u"Simple"_s, u"No Graphics"_s, u"Graphical"_s, u"Short"_s}));
    EXPECT_TRUE(editor.DataChanged());
    // The defaults only fill the controls. The layout keeps its id, and its row still has the six
    // rates of the normal type until the save stores three.
    EXPECT_EQ(editor.ActiveLayoutID(), id);
    EXPECT_EQ(RowValues(editor.RateRows()), (std::vector<double>{6, 8, 10}));
    EXPECT_EQ(Stored(id)->Projections().Rates.Count(), 6);

    FUi.Answers = {mrYes};
    ASSERT_TRUE(editor.CloseQuery());
    EXPECT_EQ(Stored(id)->Projections().Rates.Count(), 3);
}

TEST_F(BPReportLayoutEditorTest, RaisingTheIncomeTiersAddsTiersWithTheSameForAllOptions)
{
    // Gives the first tier, the last tier and the same-for-all setting three different options, so
    // that each tier checked below shows where its option came from.
    const int id = Store(rdtNormal, u"Roth"_s, [](TBPReportLayout& aLayout) {
        TBPRothActOptions& roth = aLayout.Paycheck().RothAct;
        roth.Include1 = true;
        roth.ContribChangeBasis = bgrciIncome;
        roth.IncFundOption = bpraicoRothOnly;
        roth.ContribChangeIncomes.Clear();
        roth.ContribChangeIncomes.Add(Currency(5000))->SetIncFundOption(bpraicoPreTaxOnly);
        roth.ContribChangeIncomes.Add(Currency(9999999))->SetIncFundOption(bpraicoAddValue);
    });
    TfrmBPReportLayoutEditor& editor = Open(id);
    EXPECT_TRUE(ItemShown(editor.icbRothContribChangeIncomes));
    EXPECT_FALSE(ItemShown(editor.icbRothContribChangeAges));
    EXPECT_TRUE(editor.lrbRothInc[bpraicoPreTaxOnly]->isChecked());   // the first tier's option

    TierStep = [](TfrmBPRothIncTiers& aDialog) {
        EXPECT_EQ(aDialog.windowTitle(), u"Annual  Income Tier Editor"_s);
        EXPECT_EQ(aDialog.Tiers().Count(), 2);
        // Raises two tiers to four. The new limits go between the old ones in steps of 50000:
        // 5000, 55000, 105000, and 9999999 stays last. The two new tiers take bpraicoRothOnly from
        // the same-for-all options, and the old ones keep theirs.
        aDialog.spnNumTiers->SetValue(4);
        return int(mrOk);
    };
    editor.EditRothTiers();
    std::vector<int> listed;
    for (int i = 0; i < editor.icbRothContribChangeIncomes->ItemCount(); ++i)
        listed.push_back(editor.icbRothContribChangeIncomes->Item(i).Value.toInt());
    EXPECT_EQ(listed, (std::vector<int>{5000, 55000, 105000, 9999999}));
    EXPECT_TRUE(editor.DataChanged());
    const TBPRothChangeContribTiers& tiers = editor.RothIncomeTiers();
    ASSERT_EQ(tiers.Count(), 4);
    EXPECT_EQ(tiers.Items(0)->IncFundOption(), bpraicoPreTaxOnly);
    EXPECT_EQ(tiers.Items(1)->IncFundOption(), bpraicoRothOnly);
    EXPECT_EQ(tiers.Items(2)->IncFundOption(), bpraicoRothOnly);
    EXPECT_EQ(tiers.Items(3)->IncFundOption(), bpraicoAddValue);

    // Picking a tier shows its options; a click stores into that tier only.
    editor.icbRothContribChangeIncomes->setCurrentIndex(3);
    EXPECT_TRUE(editor.lrbRothInc[bpraicoAddValue]->isChecked());
    editor.lrbRothInc[bpraicoProportional]->click();
    EXPECT_TRUE(ItemEnabled(editor.icbRothProportionalIncOption));
    EXPECT_EQ(editor.RothIncomeTiers().Items(3)->IncFundOption(), bpraicoProportional);
    EXPECT_EQ(editor.RothIncomeTiers().Items(0)->IncFundOption(), bpraicoPreTaxOnly);

    FUi.Answers = {mrYes};
    ASSERT_TRUE(editor.CloseQuery());
    const auto layout = Stored(id);
    const TBPRothChangeContribTiers& stored = layout->Paycheck().RothAct.ContribChangeIncomes;
    ASSERT_EQ(stored.Count(), 4);
    // The third limit was made up by the dialog and not by the layout stored at the start, so this
    // shows that new tiers reach the database.
    EXPECT_EQ(stored.Items(2)->HighValue(), Currency(105000));
    EXPECT_EQ(stored.Items(3)->IncFundOption(), bpraicoProportional);
}

TEST_F(BPReportLayoutEditorTest, TheTierDialogNeedsATierBasis)
{
    const int id = Store(rdtNormal, u"Roth"_s, [](TBPReportLayout& aLayout) {
        aLayout.Paycheck().RothAct.Include1 = true;
        // With this basis there are neither income nor age tiers, so both tier lists are hidden
        // and there is nothing for the dialog to edit.
        aLayout.Paycheck().RothAct.ContribChangeBasis = bgrcibAllSame;
    });
    TfrmBPReportLayoutEditor& editor = Open(id);
    EXPECT_FALSE(ItemShown(editor.icbRothContribChangeIncomes));
    EXPECT_FALSE(ItemShown(editor.icbRothContribChangeAges));
    try
    {
        editor.EditRothTiers();
        // Reached only if no exception came; without it the test would pass silently when
        // EditRothTiers() returns. The number in the message is the basis.
        ADD_FAILURE() << "no error";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"Unknown tier type for Roth contribution changes: 0"_s);
    }
    // The same-for-all options take the radio buttons.
    editor.lrbRothInc[bpraicoRothOnly]->click();
    EXPECT_EQ(editor.RothDefaultChangeOptions().IncFundOption(), bpraicoRothOnly);
}

TEST_F(BPReportLayoutEditorTest, TwoEqualRatesAreMarkedAndSavedOnce)
{
    const int id = Store(rdtNormal, u"Rates"_s);
    TfrmBPReportLayoutEditor& editor = Open(id);
    TBPValueModel* rates = editor.RateRows();
    // An assertion because the test works on rows 0 to 2; going on with fewer would index past the
    // rows.
    ASSERT_GE(rates->RowCount(), 3);
    const double kept = rates->At(1).Value;
    EXPECT_FALSE(rates->data(rates->index(1, 0), Qt::ForegroundRole).isValid());
    // Gives row 2 the rate of row 1. Both rows of the pair are then marked, not just the edited
    // one, while row 0 stays unmarked. An invalid foreground means no mark.
    ASSERT_TRUE(rates->setData(rates->index(2, 0), kept, Qt::EditRole));
    EXPECT_TRUE(rates->data(rates->index(1, 0), Qt::ForegroundRole).canConvert<QBrush>());
    EXPECT_TRUE(rates->data(rates->index(2, 0), Qt::ForegroundRole).canConvert<QBrush>());
    EXPECT_FALSE(rates->data(rates->index(0, 0), Qt::ForegroundRole).isValid());
    EXPECT_TRUE(editor.DataChanged());
    // A rate outside 0 to 12 percent is refused.
    EXPECT_FALSE(rates->setData(rates->index(0, 0), 12.5, Qt::EditRole));

    const int before = rates->RowCount();
    FUi.Answers = {mrYes};
    ASSERT_TRUE(editor.CloseQuery());
    const auto layout = Stored(id);
    const TPayoutRates& stored = layout->Projections().Rates;
    // Two equal rows become one stored rate, hence one less than the grid shows. The next check
    // makes sure that the shared rate is still there and was not dropped with its double.
    EXPECT_EQ(stored.Count(), before - 1);
    EXPECT_GE(stored.IndexOfRate(kept), 0);
}

TEST_F(BPReportLayoutEditorTest, CountFieldsAddAndRemoveGridRows)
{
    const int id = Store(rdtShort, u"Short"_s);
    TfrmBPReportLayoutEditor& editor = Open(id);
    ASSERT_EQ(editor.RateRows()->RowCount(), 3);
    editor.spnAccumInterestColumns->SetValue(5);
    // New rows are added at the end and not sorted in, so 3 and 4 follow 10. Lowering the count to
    // 2 then cuts from the end and leaves 6 and 8.
    EXPECT_EQ(RowValues(editor.RateRows()), (std::vector<double>{6, 8, 10, 3, 4}));
    editor.spnAccumInterestColumns->SetValue(2);
    EXPECT_EQ(RowValues(editor.RateRows()), (std::vector<double>{6, 8}));
    EXPECT_TRUE(editor.DataChanged());
}

TEST_F(BPReportLayoutEditorTest, ContributionRulesFollowTheColumnsShown)
{
    // Starts with all three extra columns off and eight values, so that each box checked below
    // changes the count by exactly one.
    const int id = Store(rdtNormal, u"Rules"_s, [](TBPReportLayout& aLayout) {
        TBPPaycheckOptions& pay = aLayout.Paycheck();
        pay.ShowCurrentContrib = false;
        pay.ShowMaxContrib = false;
        pay.ShowAnnualIncrease = false;
        pay.ContribValues.Clear();
        pay.ContribValues.Add(std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8});
        pay.RothAct.Include1 = false;
    });
    TfrmBPReportLayoutEditor& editor = Open(id);
    EXPECT_EQ(editor.ContribRows()->RowCount(), 8);
    EXPECT_FALSE(ItemEnabled(editor.lcbAllowAutoIncOnCurrContrib));
    EXPECT_FALSE(ItemEnabled(editor.lcbShowNegativeChangeInIncomeInRed));
    EXPECT_FALSE(ItemEnabled(editor.imgTSAContribAction));

    // Each extra column takes one value: eight become seven, then six.
    editor.lcbCurrentContrib->setChecked(true);
    EXPECT_EQ(editor.spnTSAColumns->Value(), 7);
    EXPECT_EQ(editor.ContribRows()->RowCount(), 7);
    EXPECT_TRUE(ItemEnabled(editor.lcbAllowAutoIncOnCurrContrib));
    editor.lcbShowMaxContrib->setChecked(true);
    EXPECT_EQ(editor.ContribRows()->RowCount(), 6);

    // The Roth account forces relative values.
    Choose(editor.icbTSAContribType, bpcvtAbsolute);
    EXPECT_EQ(editor.ContribRows()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              u"Contribution Levels"_s);
    editor.lcbIncludeRothAct->setChecked(true);
    EXPECT_FALSE(ItemEnabled(editor.icbTSAContribType));
    EXPECT_EQ(editor.icbTSAContribType->EditValue().toInt(), bpcvtOffset);
    EXPECT_EQ(editor.ContribRows()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              u"Contribution Offsets"_s);

    // The percent method and a contribution above 90% of pay.
    EXPECT_FALSE(editor.ContribRows()->setData(editor.ContribRows()->index(0, 0), 95.0, Qt::EditRole));
    Choose(editor.icbContribMethod, BPContribMethodDollar);
    EXPECT_FALSE(editor.lgIllustrateAnnualInc->isEnabled());
    EXPECT_TRUE(editor.ContribRows()->setData(editor.ContribRows()->index(0, 0), 95.0, Qt::EditRole));
    EXPECT_EQ(editor.ContribRows()->index(0, 0).data().toString(), u"$95.00"_s);

    // Reads the controls back after all the rules have run: the forced type, the new method and
    // the six values left by the two extra columns must be what a save would get.
    TBPReportLayout read(id, u"Rules"_s);
    editor.ReadLayout(read);
    EXPECT_EQ(read.Paycheck().ContribValueType(), bpcvtOffset);
    EXPECT_EQ(read.Paycheck().ContribMethod, BPContribMethodDollar);
    EXPECT_EQ(read.Paycheck().ContribValues.Count(), 6);
}

TEST_F(BPReportLayoutEditorTest, CostToWaitAndDistributionsNeedTheirRates)
{
    // Retirement year and expanded projection are on, so the only thing missing for both sections
    // is a marked rate; both rates start with neither mark.
    const int id = Store(rdtNormal, u"Projection"_s, [](TBPReportLayout& aLayout) {
        TBPProjectionOptions& p = aLayout.Projections();
        p.AccumType = artExpanded;
        p.ShowRetireYear = true;
        p.ShowRetireYearDetails = true;
        p.Rates.Clear();
        p.Rates.Add(false, false, 4);
        p.Rates.Add(false, false, 6);
    });
    TfrmBPReportLayoutEditor& editor = Open(id);
    EXPECT_FALSE(editor.lgCostToWaitNotAvailable->isHidden());
    EXPECT_TRUE(editor.lliCostToWaitHeader->isHidden());
    EXPECT_FALSE(ItemEnabled(editor.lcbShowCostToWait));
    EXPECT_FALSE(editor.lgDistributionError->isHidden());
    EXPECT_FALSE(ItemEnabled(editor.lcbShowRetirePayoutDetail));

    TBPValueModel* rates = editor.RateRows();
    // Column 1 marks a rate for cost to wait. It opens that section only, and the distribution
    // message stays.
    ASSERT_TRUE(rates->setData(rates->index(0, 1), int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_TRUE(editor.lgCostToWaitNotAvailable->isHidden());
    EXPECT_FALSE(editor.lliCostToWaitHeader->isHidden());
    EXPECT_TRUE(ItemEnabled(editor.lcbShowCostToWait));
    EXPECT_FALSE(editor.lgDistributionError->isHidden());

    // Column 2 on the other row marks a rate for distributions. The two marks sit on different
    // rates, so each section needs just one rate of its own kind.
    ASSERT_TRUE(rates->setData(rates->index(1, 2), int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_TRUE(editor.lgDistributionError->isHidden());
    EXPECT_TRUE(ItemEnabled(editor.lcbShowRetirePayoutDetail));
    EXPECT_TRUE(editor.lgPayoutMethods->isEnabledTo(&editor));

    // Without the retirement year neither is available; the other years
    // are then shown.
    editor.lcbShowRetirementYear->setChecked(false);
    EXPECT_FALSE(editor.lgCostToWaitNotAvailable->isHidden());
    EXPECT_FALSE(editor.lgDistributionError->isHidden());
    EXPECT_TRUE(editor.lcbAccumShowOtherYears->isChecked());

    // No projection: the rates and years go.
    Choose(editor.icbAccumType, artNone);
    EXPECT_TRUE(editor.lgAccumRatesAndYears->isHidden());
    EXPECT_FALSE(ItemShown(editor.icbProjectionDisplayMthd));
}

TEST_F(BPReportLayoutEditorTest, AFailedStoreIsShownAndTheListKeepsItsState)
{
    const int id = Store(rdtNormal, u"Default"_s);
    TfrmBPReportLayoutEditor& editor = Open(id);
    // Made only now, because the trigger would also have stopped Store() above. The exception has
    // to exist before the trigger that names it.
    FDB->ExecuteSQL(u"create exception E_FORCED_TEST 'forced failure'"_s, true);
    // Fires on insert and on update, so it stops both the new layout and the later save of the
    // existing one.
    FDB->ExecuteSQL(u"create trigger TRIG_FORCED_TEST for ConfigInfo active before insert or update position 99 as "
                    u"begin exception E_FORCED_TEST; end"_s,
                    true);

    QueueNewLayout(u"Teachers"_s, rdtSimple);
    editor.NewLayout();
    ASSERT_EQ(FUi.Errors.size(), 1);
    EXPECT_TRUE(FUi.Errors[0].contains(u"forced failure"_s)) << FUi.Errors[0].toStdString();
    // The layout that could not be stored must appear neither in the picker nor in the list behind
    // it, and the editor stays on the old one.
    EXPECT_EQ(editor.icbReportLayout->ItemCount(), 1);
    EXPECT_EQ(editor.Configs().Count(), 1);
    EXPECT_EQ(editor.LayoutID(), id);

    // A failed save keeps the change pending and the window open.
    editor.lcbPaycheckPrintTaxBracket->setChecked(!editor.lcbPaycheckPrintTaxBracket->isChecked());
    FUi.Answers = {mrYes};
    // Yes was answered, yet CloseQuery() returns false: had it returned true, the window would
    // close and the unsaved edit would be lost.
    EXPECT_FALSE(editor.CloseQuery());
    EXPECT_EQ(FUi.Errors.size(), 2);
    EXPECT_TRUE(editor.DataChanged());
}

TEST_F(BPReportLayoutEditorTest, CtrlEnterInTheTierListOpensTheTierDialog)
{
    const int id = Store(rdtNormal, u"Roth"_s, [](TBPReportLayout& aLayout) {
        aLayout.Paycheck().RothAct.Include1 = true;
        aLayout.Paycheck().RothAct.ContribChangeBasis = bgrciAge;
        // Gives the two age tiers that are counted after the cancelled dialog.
        aLayout.Paycheck().RothAct.ContribChangeAges.InitDefaults(bgrciAge);
    });
    TfrmBPReportLayoutEditor& editor = Open(id);
    QString title;
    TierStep = [&title](TfrmBPRothIncTiers& aDialog) {
        title = aDialog.windowTitle();
        return int(mrCancel);
    };
    // sendEvent() delivers at once, so the title can be checked on the next line. Return without
    // Ctrl must not open the dialog, which leaves the title empty.
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor.icbRothContribChangeAges, &plain);
    EXPECT_TRUE(title.isEmpty());
    QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
    QApplication::sendEvent(editor.icbRothContribChangeAges, &ctrl);
    EXPECT_EQ(title, u"Age Tier Editor"_s);
    // Cancel changes nothing.
    EXPECT_EQ(editor.RothAgeTiers().Count(), 2);
    EXPECT_FALSE(editor.DataChanged());
}

TEST_F(BPReportLayoutEditorTest, TheNumberFieldsCarryTheirLimits)
{
    Store(rdtNormal, u"Default"_s);
    TfrmBPReportLayoutEditor& editor = Open();
    // One row for each number field. Field goes into the failure message, since all the rows share
    // the same two checks and the line number would not tell them apart.
    struct Case
    {
        TCustomNumericEditProperties* Properties;
        double Min, Max;
        const char* Field;
    };
    const std::vector<Case> cases = {
        {&editor.spnCustomRetireAge->Properties(), 40, 85, "custom retirement age"},
        {&editor.spnIncreaseContribYear->Properties(), 1, 99, "years of increase"},
        {&editor.curAutoIncMaxContrib->Properties(), 0, 90, "maximum auto-increase"},
        {&editor.curImmediateInc->Properties(), 0, 90, "immediate increase"},
        {&editor.curAnnualIncPercent->Properties(), 0, 10, "annual increase"},
        {&editor.curAnnualRaise->Properties(), 0, 9.99, "annual raise"},
        {&editor.curAbrAccumROR->Properties(), 0, 12, "accumulation rate"},
        {&editor.curHideYearsWithin->Properties(), 0, 50, "hide years within"},
        {&editor.curRetireCOLA->Properties(), 0, 10, "cost of living"},
        {&editor.spnAccumInterestColumns->Properties(), 0, 10, "number of rates"},
        {&editor.spnAccumNumberOfYears->Properties(), 0, 10, "number of years"},
        {&editor.spnPayoutLifeExpectYears->Properties(), 1, 100, "life expectancy years"},
        {&editor.spnPayoutLifeExpectAge->Properties(), 1, 100, "life expectancy age"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.Properties->MinValue(), c.Min) << c.Field;
        EXPECT_EQ(c.Properties->MaxValue(), c.Max) << c.Field;
    }
    EXPECT_EQ(editor.curRetireCOLA->Properties().DecimalPlaces(), 4);
    EXPECT_EQ(editor.spnPayoutLifeExpectAge->Properties().Increment(), 5);
    // Years in the grids: accumulation years 1 to 50, waiting years 0 to 25
    // by tenths.
    TBPValueModel* years = editor.YearRows();
    // Makes exactly one row to edit, whatever number of years the layout has. 51 is just past the
    // upper limit and 50 is the limit itself, which is allowed.
    editor.spnAccumNumberOfYears->SetValue(1);
    ASSERT_EQ(years->RowCount(), 1);
    EXPECT_FALSE(years->setData(years->index(0, 0), 51, Qt::EditRole));
    EXPECT_TRUE(years->setData(years->index(0, 0), 50, Qt::EditRole));
    TBPValueModel* waits = editor.CostToWaitRows();
    ASSERT_GT(waits->RowCount(), 0);
    EXPECT_FALSE(waits->setData(waits->index(0, 0), 25.5, Qt::EditRole));
    // Accepted but rounded to the nearest tenth: 2.46 becomes 2.5. Unlike 25.5, which is over the
    // limit, too many decimals are no reason to refuse a value.
    EXPECT_TRUE(waits->setData(waits->index(0, 0), 2.46, Qt::EditRole));
    EXPECT_EQ(waits->At(0).Value, 2.5);
}
