// The option drop-downs and the years-of-service dialog on screen: they
// close on Escape and when another window takes the activation, they tell
// their owner instead when it listens, and they move their values into and
// out of their controls.
#include "gap/ui/input/CalcEmploymentHistory.h"
#include "gap/ui/input/QGOptionDialogs.h"

#include "core/types/ColumnModel.h"
#include "engine/rules/EmploymentHistory.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"
#include "tests/support/ScriptedUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the option drop-downs and the years-of-service dialog with key presses, clicks and window
// activation, and reads the outcome from widgets, signal spies and the values handed back. The
// DropDowns fixture supplies a host window with an editor; its Open has to run before PressEscape,
// because the key goes to whatever widget holds the focus. The CalcYears fixture swaps in a
// scripted UI, so that a message can be compared as text. Widgets are fetched by object name
// through Child, so renaming one in a form breaks the test that looks for it.
template <class T>
T* Child(QWidget* aParent, const char* aName)
{
    auto* child = aParent->findChild<T*>(QString::fromLatin1(aName));
    // EXPECT and not ASSERT, because ASSERT works only in a function returning void. A missing
    // widget is reported by its name, and the caller still gets null back.
    EXPECT_NE(child, nullptr) << aName;
    return child;
}

// A window the drop-downs hang under, shown and active.
class DropDowns : public ::testing::Test
{
protected:
    // The editor belongs to the host window, which deletes it. The host is made active so that a
    // drop-down has a window to take the activation from and lose it to again.
    void SetUp() override
    {
        FHost.resize(400, 300);
        FEditor = new QLineEdit(&FHost);
        FHost.show();
        QApplication::setActiveWindow(&FHost);
    }
    // Opens aForm under the editor and gives its first line edit the focus.
    void Open(TQGDropDownForm& aForm)
    {
        aForm.DropDown(FEditor);
        // A form can lose the activation only after it has had it, so the form is made active here
        // and does not rely on DropDown for that.
        QApplication::setActiveWindow(&aForm);
        // Forms without a line edit keep whatever focus they have; PressEscape copes with that
        // case.
        if (auto* edit = aForm.findChild<QLineEdit*>())
            edit->setFocus();
        QCoreApplication::processEvents();
        // ASSERT returns from Open alone. The calling test carries on after a failure here, so its
        // later checks may fail as well.
        ASSERT_TRUE(aForm.isVisible());
    }
    static void PressEscape(TQGDropDownForm& aForm)
    {
        // The key is sent to the focused child, so it has to find its way from an inner editor up
        // to the form as it does for a user. With no focused widget the form gets it directly.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &aForm;
        QTest::keyClick(target, Qt::Key_Escape);
        QCoreApplication::processEvents();
    }

    // Forms made in a test body have this window as parent but live on the stack. They are
    // destroyed before the fixture, and so leave the parent's child list before the parent would
    // delete them.
    QWidget FHost;
    QLineEdit* FEditor = nullptr;
};

// Runs both ways of closing on the same form object, which also shows that a closed drop-down can
// be opened again.
TEST_F(DropDowns, EachClosesOnEscapeAndOnLosingActivation)
{
    TfrmQGIncomeNeedMethod need(&FHost);
    TfrmQGSSCalcMethod ss(&FHost);
    TfrmQGRaiseCheckNo raise(&FHost);
    TfrmQGERContrib er(&FHost);
    for (TQGDropDownForm* form : std::initializer_list<TQGDropDownForm*>{&need, &ss, &raise, &er})
    {
        // Nothing listens to a request signal here, just to Closed, so Escape closes the form
        // itself. The count is checked before the second opening and covers the Escape alone.
        QSignalSpy closed(form, &TQGDropDownForm::Closed);
        Open(*form);
        PressEscape(*form);
        EXPECT_FALSE(form->isVisible()) << form->objectName().toStdString();
        EXPECT_EQ(closed.count(), 1) << form->objectName().toStdString();

        Open(*form);
        // Activating the host takes the activation from the form; the events are then processed so
        // that the form has reacted before it is checked.
        QApplication::setActiveWindow(&FHost);
        QCoreApplication::processEvents();
        EXPECT_FALSE(form->isVisible()) << form->objectName().toStdString();
    }
}

// A modal result set beforehand switches off the closing on lost activation, so the form is still
// on screen afterwards and the test has to close it.
TEST_F(DropDowns, AModalResultKeepsItOpenWhenActivationGoes)
{
    TfrmQGRaiseCheckNo raise(&FHost);
    Open(raise);
    raise.SetModalResult(mrOk);
    QApplication::setActiveWindow(&FHost);
    QCoreApplication::processEvents();
    EXPECT_TRUE(raise.isVisible());
    raise.close();
}

TEST_F(DropDowns, EscapeAsksTheListenerToClose)
{
    TfrmQGIncomeNeedMethod need(&FHost);
    // The spy is itself a connection to RequestClose, and that makes it the listener. The same
    // Escape that hid the form in the first test now raises one request and leaves the form open.
    QSignalSpy request(&need, &TfrmQGIncomeNeedMethod::RequestClose);
    Open(need);
    PressEscape(need);
    EXPECT_EQ(request.count(), 1);
    EXPECT_TRUE(need.isVisible());
    // The form left its closing to the listener, so it is closed by hand before the next drop-down
    // opens and takes the focus.
    need.close();

    TfrmQGSSCalcMethod ss(&FHost);
    QSignalSpy closeUp(&ss, &TfrmQGSSCalcMethod::CloseUp);
    Open(ss);
    PressEscape(ss);
    EXPECT_EQ(closeUp.count(), 1);
    EXPECT_TRUE(ss.isVisible());
}

// Traces the three placements with a 300 by 200 form. Normally it hangs at the editor's lower left
// corner, y = 100 + 20 = 120. At x = 1200 it would reach 1500, past 1366, so x becomes 1200 - (300
// - 120) = 1020 and the right edges line up. At y = 700 it would reach 920, past 768, so it goes
// to 700 - 200 = 500.
TEST(DropDownPosition, StaysOnTheScreen)
{
    const QRect screen(0, 0, 1366, 768);
    const QSize size(300, 200);
    EXPECT_EQ(TQGDropDownForm::DropDownPosition(QRect(100, 100, 120, 20), size, screen), QPoint(100, 120));
    // At the right edge it moves left by the width difference.
    EXPECT_EQ(TQGDropDownForm::DropDownPosition(QRect(1200, 100, 120, 20), size, screen), QPoint(1020, 120));
    // At the bottom it opens above the editor.
    EXPECT_EQ(TQGDropDownForm::DropDownPosition(QRect(100, 700, 120, 20), size, screen), QPoint(100, 500));
}

TEST(IncomeNeedMethod, LoadShowsOneGroupAndSavesBack)
{
    TfrmQGIncomeNeedMethod need;
    TIncomeNeedValues values;
    values.SetMethodFromField(5);
    values.PercentFirst = 80;
    values.PercentBoth = 75;
    values.PercentSurvivor = 60;
    values.DollarFirst = 4000;
    need.Load(values);
    // A widget in a hidden window never counts as visible, so the form is shown before the groups
    // are checked.
    need.show();
    EXPECT_TRUE(Child<QRadioButton>(&need, "rbtnPercent")->isChecked());
    EXPECT_TRUE(Child<TLayoutGroup>(&need, "lgPercent")->isVisible());
    EXPECT_FALSE(Child<TLayoutGroup>(&need, "lgDollar")->isVisible());
    EXPECT_EQ(need.GetDisplayText(true), "80%/75%/60%");

    QSignalSpy method(&need, &TfrmQGIncomeNeedMethod::NeedMethodChanged);
    // One click gives one signal and swaps the groups: the percent rows go and the dollar rows
    // come.
    Child<QRadioButton>(&need, "rbtnDollar")->click();
    EXPECT_EQ(method.count(), 1);
    EXPECT_FALSE(Child<TLayoutGroup>(&need, "lgPercent")->isVisible());
    EXPECT_TRUE(Child<TLayoutGroup>(&need, "lgDollar")->isVisible());
    // Hides the editors of the chosen method too; the method itself stays dollar, as the save
    // below shows.
    need.SetShowIncomeNeedsEditors(false);
    EXPECT_FALSE(Child<TLayoutGroup>(&need, "lgDollar")->isVisible());

    TIncomeNeedValues saved;
    // Save writes the chosen method together with the values of the other one, so the 75 percent
    // survives the switch to dollars and the 4000 survives its group being hidden.
    need.Save(saved);
    EXPECT_EQ(saved.NeedMethod(), ritnmDollar);
    EXPECT_EQ(saved.PercentBoth, 75);
    EXPECT_EQ(saved.DollarFirst, 4000);
}

TEST(SSCalcMethod, ValuesAndEnabling)
{
    TfrmQGSSCalcMethod ss;
    TSSCalcMethodValues values;
    values.SetValueMethodID(7);   // out of range: calculate
    values.SetIncomeYearsID(30);
    // Without WEP the row for the years of substantial earnings is disabled; the click further
    // down enables it and raises a single DataChanged.
    values.SubjectToWEP = false;
    values.SetCalculatedPercent(90);
    ss.Load(values);
    ss.show();
    EXPECT_TRUE(Child<QRadioButton>(&ss, "rbtnCalculate")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(&ss, "chkIncludeSurvivorBene")->isVisible());
    EXPECT_FALSE(LayoutItemOf(Child<TImageComboBox>(&ss, "icbSubstantialEarningYears"))->isEnabled());

    QSignalSpy changed(&ss, &TfrmQGSSCalcMethod::DataChanged);
    Child<QCheckBox>(&ss, "chkSubjectToWEP")->click();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(LayoutItemOf(Child<TImageComboBox>(&ss, "icbSubstantialEarningYears"))->isEnabled());
    // The survivor check box depends on the spouse and not on the loaded values, so it appears as
    // soon as the spouse is set.
    ss.SetHasSpouse(true);
    EXPECT_TRUE(Child<QCheckBox>(&ss, "chkIncludeSurvivorBene")->isVisible());

    QSignalSpy method(&ss, &TfrmQGSSCalcMethod::ValueMethodChanged);
    Child<QRadioButton>(&ss, "rbtnManualToday")->click();
    EXPECT_EQ(method.count(), 1);
    EXPECT_EQ(ss.ValueMethodText(), "Enter in Today's Value");
    EXPECT_FALSE(LayoutItemOf(Child<TImageComboBox>(&ss, "icbIncomeYears"))->isEnabled());
    // Disabling a row does not clear it: the income years still read 30 and the percent 90 after
    // the switch to manual entry. SubjectToWEP is true because of the click above.
    const TSSCalcMethodValues read = ss.Values();
    EXPECT_EQ(read.IncomeYearsID(), 30);
    EXPECT_EQ(read.CalculatedPercent(), 90);
    EXPECT_TRUE(read.SubjectToWEP);
}

TEST_F(DropDowns, RaiseMonthOrCheckAndEnterKeepsTheChange)
{
    TfrmQGRaiseCheckNo raise(&FHost);
    // The pay frequency decides between the month row and the check number row. With 12 pays a
    // year, 14 is beyond the last month; the form shows August and reads back 8.
    raise.SetPayPerYear(12);
    raise.SetRaiseCheckNo(14);
    Open(raise);
    EXPECT_TRUE(LayoutItemOf(Child<TImageComboBox>(&raise, "icbMonth"))->isVisible());
    EXPECT_EQ(Child<TImageComboBox>(&raise, "icbMonth")->currentText(), "August");
    EXPECT_EQ(raise.RaiseCheckNo(), 8);
    raise.close();

    // The same 14 fits within 26 pays, so it stands unchanged and the spin edit is shown in place
    // of the month.
    raise.SetPayPerYear(26);
    raise.SetRaiseCheckNo(14);
    Open(raise);
    auto* spin = Child<TSpinEdit>(&raise, "spnCheckNo");
    EXPECT_TRUE(LayoutItemOf(spin)->isVisible());
    EXPECT_EQ(spin->Value(), 14);
    // The text is typed but not yet taken when Return arrives in the inner edit. Return has to
    // take the 20, mark the change and close the form.
    spin->InnerEdit()->setFocus();
    spin->SetText(u"20"_s);
    QTest::keyClick(spin->InnerEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(raise.isVisible());
    EXPECT_TRUE(raise.DataChanged());
    EXPECT_EQ(raise.RaiseCheckNo(), 20);

    Open(raise);   // showing starts afresh
    EXPECT_FALSE(raise.DataChanged());
    // A value set from code counts as a change just as a typed one does, which gives Escape
    // something to drop.
    spin->SetValue(3);
    EXPECT_TRUE(raise.DataChanged());
    PressEscape(raise);
    EXPECT_FALSE(raise.DataChanged());
}

TEST(ERContrib, HiddenRowsReadZeroAndTheTextFollows)
{
    TfrmQGERContrib er;
    TERContribValues values;
    values.PercentEdit = 3;
    values.MatchEdit = 50;
    values.MaxMatchEdit = 6;
    values.ShowMatch = false;
    // Connected before Load, since the height request being counted is raised during the load.
    QSignalSpy height(&er, &TfrmQGERContrib::RequestHeightChange);
    er.Load(values);
    EXPECT_EQ(height.count(), 1);
    // The match row is hidden, so its percent counts as 0 in the values although its edit holds
    // 50. The contribution percent of 3 is unaffected.
    EXPECT_EQ(er.Values().MatchPercent(), 0);
    EXPECT_EQ(er.PercentContrib(), 3);
    EXPECT_EQ(Child<QLabel>(&er, "lblContribText")->text(), er.GetDisplayText(false));
    // What is saved is what the edits hold, shown or not.
    TERContribValues saved;
    er.Save(saved);
    EXPECT_EQ(saved.MatchEdit, 50);
    // The text has not changed since the load, so no second height request follows and the count
    // stays at 1.
    er.UpdateContribText();
    EXPECT_EQ(height.count(), 1);
}

class CalcYears : public ::testing::Test
{
protected:
    // SetUi hands back the UI that was in place; TearDown puts it back before the scripted one is
    // destroyed with the fixture.
    void SetUp() override { FOld = SetUi(&FUi); }
    void TearDown() override { SetUi(FOld); }
    // The dialog as the person input opens it, shown.
    void Open(TfrmCalcYears& aDlg, const TEmploymentHistory& aHistory)
    {
        // Everything the dialog computes from is set before it is shown: the method, both ends of
        // the employment and the tiers, which are taken over from the caller's history.
        aDlg.SetCalcValue(ycvPlanHistory);
        aDlg.SetYOSMethod(rymDOE);
        aDlg.SetDOE(EncodeDate(2000, 1, 1));
        aDlg.SetEndDate(EncodeDate(2030, 12, 31));
        aDlg.PlanHistory().AssignTiers(aHistory);
        aDlg.show();
        QCoreApplication::processEvents();
    }
    TScriptedUi FUi;
    IUi* FOld = nullptr;
};

TEST_F(CalcYears, OneFullTimeRowAndOKStoresNothing)
{
    TfrmCalcYears dlg;
    // An empty history still shows one row. It runs from 1 January 2000 through 31 December 2030,
    // both days counted, which is 31 years at full time.
    Open(dlg, TEmploymentHistory());
    EXPECT_EQ(dlg.windowTitle(), "Retirement Plan Participation");
    auto* grid = Child<QTableView>(&dlg, "grdHistory");
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, 3).data().toString(), "31.0000");
    EXPECT_EQ(dlg.FooterText(), "31");
    auto* ok = Child<QPushButton>(&dlg, "btnOK");
    EXPECT_TRUE(ok->isEnabled());
    // The only row cannot go.
    Child<QWidget>(&dlg, "btnDelete");
    // Calls the delete action directly. It is refused with a message, which the scripted UI
    // collects.
    dlg.atDeleteExecute();
    EXPECT_EQ(FUi.Messages, QStringList{u"Last row cannot be deleted."_s});
    ok->click();
    EXPECT_EQ(dlg.ModalResult(), mrOk);
    // A single full-time row over the whole employment says no more than an empty history does, so
    // OK leaves the history with no tiers.
    EXPECT_EQ(dlg.PlanHistory().Count(), 0);
}

TEST_F(CalcYears, AnOverlapDisablesOKUntilMovedOn)
{
    TfrmCalcYears dlg;
    TEmploymentHistory history;
    const TDateTime split = EncodeDate(2009, 12, 31);
    // An end that is not given is filled from the employment dates. Ten years at 50 percent make
    // 5, the 21 years from 2010 through 2030 at 100 percent make 21, together the 26 in the
    // footer.
    history.AddTier(EmploymentDateNotGiven, split, 50);
    history.AddTier(split + 1, EmploymentDateNotGiven, 100);
    Open(dlg, history);
    auto* model = Child<QTableView>(&dlg, "grdHistory")->model();
    auto* ok = Child<QPushButton>(&dlg, "btnOK");
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(dlg.FooterText(), "26");

    // Column 0 is the start and column 1 the end of a row. Both rows now cover 31 December 2009,
    // so OK is disabled and the two clashing dates, the second start and the first end, turn red.
    ASSERT_TRUE(model->setData(model->index(1, 0), DateTimeToQDate(split)));
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(model->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(model->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    // The first start is the date of employment, not the agent's.
    EXPECT_FALSE(model->setData(model->index(0, 0), DateTimeToQDate(split)));

    // The day after the first row's end is the earliest start without an overlap; setting it
    // enables OK again.
    ASSERT_TRUE(model->setData(model->index(1, 0), DateTimeToQDate(split + 1)));
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
    ASSERT_EQ(dlg.PlanHistory().Count(), 2);
    EXPECT_EQ(dlg.PlanHistory().GetTier(0)->Percent(), 50);

    // Cancel leaves the history as the caller put it.
    TfrmCalcYears cancelled;
    Open(cancelled, history);
    Child<QPushButton>(&cancelled, "btnCancel")->click();
    EXPECT_EQ(cancelled.ModalResult(), mrCancel);
    EXPECT_FALSE(cancelled.PlanHistory().Different(history));
}

TEST_F(CalcYears, MethodRowsFollowAllowEditMethod)
{
    TfrmCalcYears dlg;
    dlg.SetYOSMethod(rymDateYOS);
    dlg.show();
    EXPECT_FALSE(Child<QRadioButton>(&dlg, "rbtnUseDOE")->isVisible());
    EXPECT_FALSE(LayoutItemOf(Child<TDateEdit>(&dlg, "dteDOE"))->isVisible());
    EXPECT_TRUE(LayoutItemOf(Child<TDateEdit>(&dlg, "dteDateCompletedSvc"))->isVisible());
    // With one method on show there is no radio button to sit under, so the row has no indent.
    // Once the method can be edited, the rows of the methods appear below their buttons, indented
    // by 20.
    EXPECT_EQ(LayoutItemOf(Child<TDateEdit>(&dlg, "dteDateCompletedSvc"))->contentsMargins().left(), 0);
    dlg.SetAllowEditMethod(true);
    EXPECT_TRUE(Child<QRadioButton>(&dlg, "rbtnUseDOE")->isVisible());
    EXPECT_TRUE(LayoutItemOf(Child<TDateEdit>(&dlg, "dteDOE"))->isVisible());
    EXPECT_EQ(LayoutItemOf(Child<TDateEdit>(&dlg, "dteDOE"))->contentsMargins().left(), 20);
}

}   // namespace
