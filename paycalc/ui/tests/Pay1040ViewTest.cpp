// The "1040 Analysis" view of the Paycheck calculator on a new client of a
// real client database and the program's own tax tables, driven as the
// agent drives it without showing it: the amount dialogs, the income log
// window, the Form 1040 input (year-to-date values through a check number,
// manual values, the annual values, status, credits and the lists), the
// values frame (refund editor, allowance steps, the year-to-date option,
// the retirement contributions setting) and the window's staged frames,
// with pictures at 1366 x 768.
//
// Expected figures, checks paid in 2026 (IRS Publication 15-T (2026),
// Worksheet 1A, STANDARD schedule): 3,000.00 every two weeks, married
// filing jointly on a current Form W-4 withholds 192.31 a check, so five
// checks withhold 961.55. The 2026 standard deduction of a joint return is
// 32,200 and of a single filer 16,100 (Rev. Proc. 2025-32).
#include "CalcTestCalculator.h"
#include "EmbeddedTaxTablesTestSupport.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/types/Clock.h"
#include "paycalc/ui/Pay1040Analysis.h"
#include "paycalc/ui/Pay1040Dialogs.h"
#include "paycalc/ui/Pay1040IncomeLog.h"
#include "paycalc/ui/Pay1040Input.h"
#include "paycalc/ui/Pay1040Values.h"
#include "paycalc/ui/PayCalcs.h"
#include "paycalc/ui/PayCalculator.h"
#include "paycalc/ui/PayDataInput.h"
#include "paycheck/Employer.h"
#include "paycheck/Fed1040Calcs.h"
#include "paycheck/Fed1040Return.h"
#include "paycheck/PayContribChanges.h"
#include "paycheck/PaySetup.h"
#include "paycheck/Paycheck.h"
#include "paycheck/dmPayCalc.h"
#include "plans/FundTypes.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Runs five passes rather than one, because work done in one pass can post events that only a
// later pass delivers, such as layout requests or the next queued step of a staged view. It is a
// fixed number of passes, not a wait, so a timer that is not yet due does not hold it up.
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// An amount typed into an editor and left, as the agent does.
void Type(TCustomEdit* aEditor, const QString& aText)
{
    // The amount goes in as text, so the editor's own parsing and limits apply. Callers read the
    // accepted or capped value right after this returns, without Settle in between.
    aEditor->SetText(aText);
    aEditor->ValidateEdit();
}

// ---------------------------------------------------------------- the dialogs

TEST(Pay1040Dialogs, AChangeLeftIsSavedOnEscapeAndNothingWithoutAChange)
{
    // One dialog object is shown twice, and the counter runs across both showings. The final count
    // of 1 therefore belongs to the second showing alone.
    TfrmPayFedAddIncome dlg;
    int saved = 0;
    dlg.OnSaveData = [&](QObject*) { ++saved; };
    // All amounts start at zero, so the total comes only from what is typed below: 500 - 2,000 =
    // -1,500.
    dlg.SetAmounts(QList<Currency>(11, Currency()));
    dlg.show();
    Settle();
    dlg.close();
    Settle();
    EXPECT_EQ(saved, 0) << "closing without a change";

    dlg.show();
    Settle();
    Type(dlg.Editor(0), u"500"_s);
    // A business loss lowers the total.
    Type(dlg.Editor(4), u"-2000"_s);
    EXPECT_TRUE(dlg.DataChanged());
    EXPECT_EQ(dlg.lblTotal->text(), u"-$1,500"_s);
    // The key goes to the inner edit, the widget that receives the keyboard, and to an editor
    // nothing was typed into. Escape closes the dialog and keeps the changes instead of discarding
    // them.
    QTest::keyClick(dlg.Editor(1)->InnerEdit(), Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(dlg.Amount(0), Currency(500));
    EXPECT_EQ(dlg.Amount(4), Currency(-2000));
}

TEST(Pay1040Dialogs, AmountsAboveTheLargestAreCappedAndTeacherExpensesAreNot)
{
    TfrmPayFedAdjIncome dlg;
    dlg.SetAmounts(QList<Currency>(10, Currency()));
    dlg.show();
    Settle();
    // Ties index 9 to the teacher expenses editor. If the editors were reordered, the test would
    // stop here instead of checking the wrong field.
    ASSERT_EQ(dlg.Editor(9)->objectName(), u"curTeacherJobExpenses"_s);
    Type(dlg.Editor(9), u"900"_s);
    EXPECT_EQ(dlg.Amount(9), Currency(900)) << "more than the 250 a teacher the caption names";
    // 10,000,000.00 is one cent above the largest amount, so this exercises the limit right at its
    // edge.
    Type(dlg.Editor(0), u"10000000"_s);
    EXPECT_EQ(dlg.Amount(0), Currency(9999999.99));
    EXPECT_TRUE(dlg.DataChanged());
    dlg.close();
}

TEST(Pay1040Dialogs, TheScheduleADialogSaysStateTaxesAreCalculated)
{
    TfrmPayFedSchA dlg;
    EXPECT_EQ(dlg.windowTitle(), u"'Schedule A' Values"_s);
    ASSERT_EQ(dlg.Amounts().size(), 12);
    QStringList texts;
    // The search is recursive, so labels inside nested containers are found too. The comparison
    // below matches whole texts: "Calculated" has to be a label of its own and is not satisfied by
    // the longer sentence.
    for (QLabel* l : dlg.findChildren<QLabel*>())
        texts << l->text();
    EXPECT_TRUE(texts.contains(u"Calculated"_s));
    EXPECT_TRUE(texts.contains(u"'State and Local Income Taxes' values will be calculated."_s));
}

// ---------------------------------------------------------------- the income log

TEST(Pay1040IncomeLog, RowsSumAndRoomForTenToFifteenRows)
{
    struct Case
    {
        int Events;
        int RoomRows;   // 0: the empty grid's 30 pixels
        const char* Sum;
    };
    // The first event is 1.50 and the others are 100 each, so 3 events give 1.50 + 200 = 201.50
    // and 40 events give 1.50 + 3,900 = 3,901.50. Three rows still get room for 10, and forty get
    // room for only 15.
    for (const Case& c : {Case{0, 0, "$0.00"}, Case{3, 10, "$201.50"}, Case{40, 15, "$3,901.50"}})
    {
        SCOPED_TRACE(c.Events);
        TPayIncomeEvents log;
        for (int i = 0; i < c.Events; ++i)
            log.Add(u"Check #%1"_s.arg(i + 1), i == 0 ? Currency(1.50) : Currency(100));
        TfrmFedIncomeLog window(nullptr, log, u"Current Client Income Log"_s);
        EXPECT_EQ(window.windowTitle(), u"Current Client Income Log"_s);
        EXPECT_EQ(static_cast<int>(window.Rows().Rows().size()), c.Events);
        // An empty list has no last row to read, so the check is skipped for the case without
        // events.
        if (c.Events > 0)
            EXPECT_EQ(window.Rows().Rows().back().Item, u"Check #%1"_s.arg(c.Events));
        // The grid height includes the header and the footer, so both are taken off before the
        // room for rows is judged.
        const int around = window.HeaderHeight() + window.FooterHeight();
        // The 32 is the 30 pixels of the empty grid plus the same 2 pixels that the other branch
        // adds to its rows.
        if (c.RoomRows == 0)
            EXPECT_EQ(window.GridHeight(), around + 32);
        else
            EXPECT_EQ(window.GridHeight(), around + 2 + window.RowHeight() * c.RoomRows);
        EXPECT_EQ(window.FooterText(), QString::fromLatin1(c.Sum));
    }
}

// ---------------------------------------------------------------- the view

constexpr int HarborSchools = 500;

// Each test runs on a window whose database holds a single employer with 26 checks a year.
// BeforeOpen prepares the registrations and that employer, Open1040 brings the window to the view,
// and the accessors below reach into the view and its model. They go through the window on each
// call, so the ones that use the view are meant for after Open1040.
class Pay1040ViewTest : public CalculatorWindowTest<TfrmPayCalc>
{
protected:
    void BeforeOpen() override
    {
        // A fatal failure inside a called function leaves only that function. The macro makes this
        // one return as well, so the setup does not go on without the tax tables.
        ASSERT_NO_FATAL_FAILURE(RegisterEmbeddedTaxTableLibraries());
        RegisterPlanFundTypes();
        RegisterSettingsClasses(PaycheckSettingsRegistrations());
        // The table is emptied first, so the fixed id 500 cannot collide with an employer already
        // in the database.
        FDB->ExecuteSQL(u"delete from EmployerInfo"_s, true);
        // State_Id 44 has no withholding table: no state tax.
        FDB->ExecuteSQL(u"insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id, "
                        u"WithholdingTable_Id) values (%1, 'Harbor Schools', 26, 44, 1)"_s.arg(HarborSchools),
                        true);
    }
    void TearDown() override
    {
        // The window is destroyed before the base class tears down its part, so it does not
        // outlive what that class provides. Its handlers also capture this fixture, which is still
        // whole at this point.
        FWindow.reset();
        CalculatorWindowTest<TfrmPayCalc>::TearDown();
    }

    // The agent picks the employer and the 2026 federal year, fills the
    // current Form W-4 without the Step 2 box and types the pay; then opens
    // the view.
    void Open1040(double aIncome = 3000)
    {
        FWindow->PayData()->icbEmployer->SetEditValue(HarborSchools);
        auto* years = FWindow->ConfigMenu()->findChild<QMenu*>(u"mnuFederalTaxYears"_s);
        ASSERT_NE(years, nullptr);
        for (QAction* a : years->actions())
            if (a->text() == u"2026"_s)
                a->trigger();
        FWindow->PayData()->chkFedUsePre2020W4->setChecked(false);
        FWindow->PayData()->chkFedMultiJobs->setChecked(false);
        FWindow->PayData()->curIncome->SetValue(aIncome);
        // An explicitly disabled action ignores trigger(), so this is checked first. Otherwise the
        // failure would show up only as a view that did not open.
        ASSERT_TRUE(FWindow->act1040Analysis->isEnabled());
        FWindow->act1040Analysis->trigger();
        ASSERT_TRUE(FWindow->Showing1040Analysis());
        // Wraps the handler already in place instead of replacing it. The capture takes the old
        // handler before the assignment, and the new one counts and then passes the call on.
        // Counting starts here, so changes made while the view opens are not included. A second
        // call in the same test would wrap the wrapper and count each change twice.
        View()->Input()->OnDataChanged = [this, was = View()->Input()->OnDataChanged](QObject* aSender) {
            ++FChanges;
            if (was)
                was(aSender);
        };
    }
    Tfrm1040Analysis* View() const { return FWindow->Analysis1040(); }
    Tframe1040Input* Input() const { return View()->Input(); }
    TFed1040Calcs& Federal() const { return FWindow->dmPayCalc().Federal(); }
    // Gives the client's paycheck of one scenario, the current one by default. It is a reference
    // into the window's model, so Invalidate or a setter called on it acts on what the view
    // calculates from.
    TPaycheck& Pay(TPaycheckIllustrationType aType = pitCurrent) const
    {
        return FWindow->dmPayCalc().Paycheck(csClient, aType);
    }
    TEmployer& Employer() const { return *Pay().Employer(); }
    // Switches the view to the calculations and lets the queued work finish, so the returned
    // values frame exists and is filled. Tests that check the state before this point call
    // ShowCalcs themselves.
    Tframe1040Values* Calcs()
    {
        View()->ShowCalcs();
        Settle();
        return View()->Values();
    }

    int FChanges = 0;
    // Holds the day at March 2, 2026, so the tests do not depend on the real date. It is not
    // handed to the window, yet moving it changes the tax year the view looks for. As a fixture
    // member it exists before the setup and until after the teardown.
    TFixedClock FClock{EncodeDate(2026, 3, 2)};
};

TEST_F(Pay1040ViewTest, ACheckNumberAddsUpThePaychecksSoFar)
{
    Open1040();
    EXPECT_TRUE(View()->ShowingInput());
    const auto& ytd = Input()->YTD(csClient);
    // Check 0: no year-to-date data, nothing editable.
    EXPECT_FALSE(ytd.Manual->isEnabled());
    // The enabled state is read from the layout item around the editor, not from the editor
    // itself.
    for (TCurrencyEdit* ed : ytd.Values)
        EXPECT_FALSE(LayoutItemOf(ed)->isEnabled());
    EXPECT_FALSE(Federal().HasYTDValues());
    EXPECT_EQ(Federal().ClientYTDValues().Income(), Currency());

    // Five checks of 3,000 make 15,000 of income, and five times 192.31 withheld makes 961.55.
    Type(ytd.CheckNo, u"5"_s);
    EXPECT_TRUE(ytd.Manual->isEnabled());
    EXPECT_EQ(Federal().ClientYTDValues().CheckNo(), 5);
    EXPECT_EQ(Federal().ClientYTDValues().Income(), Currency(15000));
    EXPECT_EQ(Federal().ClientYTDValues().FederalTaxes(), Currency(961.55));
    EXPECT_EQ(ytd.Values[ytdIncome]->Value(), 15000);
    EXPECT_TRUE(Federal().HasYTDValues());
    EXPECT_GT(FChanges, 0);
    EXPECT_EQ(Pay().CheckNo(), 0) << "the paycheck is back on no check";

    // A check number beyond the pay count is held at one check less.
    Type(ytd.CheckNo, u"40"_s);
    // The employer pays 26 times a year, so 40 can become 25 at most.
    EXPECT_LE(Federal().ClientYTDValues().CheckNo(), 25);
    EXPECT_LE(ytd.CheckNo->Value(), 25);
    // Fewer pay periods lower the check number at the next update.
    Type(ytd.CheckNo, u"5"_s);
    // With 4 checks a year the highest number is 4 - 1 = 3, so the 5 typed above drops to 3. The
    // employer is changed directly in the model, past the window, so the paycheck has to be
    // invalidated and the controls updated by hand.
    Employer().SetPayPerYear(4);
    Pay().Invalidate();
    Input()->UpdateVisibleControls();
    EXPECT_EQ(ytd.CheckNo->Value(), 3);
    EXPECT_EQ(Federal().ClientYTDValues().CheckNo(), 3);
}

TEST_F(Pay1040ViewTest, ManualValuesHiddenRowsAndTheResetButton)
{
    Open1040();
    // Set directly on the employer, so the row disappears only with the update on the next line.
    Employer().HiddenFields().SetHideSec125(true);
    Input()->UpdateVisibleControls();
    const auto& ytd = Input()->YTD(csClient);
    EXPECT_FALSE(Input()->YTDRowShown(csClient, ytdSec125));
    EXPECT_TRUE(LayoutItemOf(ytd.Values[ytdSec125])->isHidden());
    Type(ytd.CheckNo, u"4"_s);
    // click() acts as the user does and emits clicked as well as toggled. setChecked would not
    // emit clicked.
    ytd.Manual->click();
    EXPECT_TRUE(Federal().ClientYTDValues().Manual());
    EXPECT_TRUE(LayoutItemOf(ytd.Values[ytdIncome])->isEnabled());
    Type(ytd.Values[ytdIncome], u"20000"_s);
    Type(ytd.Values[ytdSec125], u"700"_s);
    EXPECT_EQ(Federal().ClientYTDValues().Income(), Currency(20000));
    // The model and the editor differ on purpose here: a hidden row counts as zero in the
    // calculation, while the typed 700 stays in its editor.
    EXPECT_EQ(Federal().ClientYTDValues().Sec125(), Currency()) << "hidden by the employer";
    EXPECT_EQ(ytd.Values[ytdSec125]->Value(), 700) << "the editor keeps it";

    // Reset: the calculated values again, without a change report.
    const int before = FChanges;
    ASSERT_TRUE(ytd.Reset->isEnabled());
    // With check number 4 the calculated income is 4 x 3,000 = 12,000, which replaces the typed
    // 20,000 in both the editor and the model.
    ytd.Reset->click();
    EXPECT_EQ(FChanges, before);
    EXPECT_EQ(ytd.Values[ytdIncome]->Value(), 12000);
    EXPECT_EQ(Federal().ClientYTDValues().Income(), Currency(12000));

    // Typed again, then the manual box cleared: calculated values again.
    Type(ytd.Values[ytdIncome], u"30000"_s);
    ASSERT_EQ(Federal().ClientYTDValues().Income(), Currency(30000));
    ytd.Manual->click();
    EXPECT_FALSE(Federal().ClientYTDValues().Manual());
    EXPECT_EQ(ytd.Values[ytdIncome]->Value(), 12000);
    EXPECT_EQ(Federal().ClientYTDValues().Income(), Currency(12000));
}

TEST_F(Pay1040ViewTest, WithoutASpouseNoSpouseValuesAreWritten)
{
    Open1040();
    EXPECT_FALSE(Input()->SpouseShown());
    EXPECT_TRUE(Input()->YTD(csSpouse).Group->isHidden());
    // Typing works even though the group is hidden, so what this test checks is the step that
    // writes to the model: the spouse's check number there stays 0.
    Type(Input()->YTD(csSpouse).CheckNo, u"3"_s);
    EXPECT_FALSE(Federal().IncludeSpousePaycheck());
    EXPECT_EQ(Federal().SpouseYTDValues().CheckNo(), 0);
}

TEST_F(Pay1040ViewTest, StatusListsAndCapsReachTheModel)
{
    Open1040();
    // Itemized 20,000 of mortgage interest.
    Input()->EditScheduleA();
    Settle();
    // The test goes on with the dialog that EditScheduleA opened, so a null pointer has to stop it
    // here.
    TfrmPayFedAmounts* schA = Input()->AmountDialog(falScheduleA);
    ASSERT_NE(schA, nullptr);
    Type(schA->Editor(3), u"20000"_s);
    QTest::keyClick(schA->Editor(0)->InnerEdit(), Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(schA->isVisible());
    EXPECT_EQ(Federal().ScheduleA().Mortgage(), Currency(20000));

    struct Case
    {
        const char* Status;
        const char* Total;
    };
    // The standard deduction when it exceeds the itemized sum.
    for (const Case& c : {Case{"M", "$32,200"}, Case{"S", "$20,000"}})
    {
        // A joint return may deduct 32,200, more than the 20,000 itemized, so the standard
        // deduction shows. A single filer's 16,100 is less, so the itemized 20,000 shows.
        Input()->icbFedStatus->SetEditValue(QString::fromLatin1(c.Status));
        EXPECT_EQ(Federal().FedStatusAbbr(), QString::fromLatin1(c.Status));
        EXPECT_EQ(Input()->lliFedSchedA->text(), QString::fromLatin1(c.Total)) << c.Status;
    }

    // Negative adjustments are taken as typed and lower the total.
    Input()->EditAdjIncome();
    Settle();
    TfrmPayFedAmounts* adj = Input()->AmountDialog(falAdjIncome);
    Type(adj->Editor(0), u"-1500"_s);
    adj->btnOK->click();
    Settle();
    EXPECT_EQ(Federal().AdjIncome().IRA(), Currency(-1500));
    // The input view writes a negative total in parentheses, while the total inside an amount
    // dialog has a minus sign, as in "-$1,500".
    EXPECT_EQ(Input()->lliFedAdjIncome->text(), u"($1,500)"_s);

    // Any amount above 9,999,999.99 is set back at once.
    Type(Input()->curQuarterliesPaid, u"12000000"_s);
    EXPECT_EQ(Input()->curQuarterliesPaid->Value(), 9999999.99);
    EXPECT_EQ(Federal().QuarterlyPayments(), Currency(9999999.99));
    // The row is still hidden and its box is not checked, yet the capped value reaches the model.
    // The box decides whether the amount is included, not whether it is stored.
    Type(Input()->Annual(csClient).Income, u"12000000"_s);
    EXPECT_EQ(Federal().ClientAnnual().Income(), Currency(9999999.99));
    // The annual rows show while their box is checked; the values stay.
    EXPECT_TRUE(LayoutItemOf(Input()->Annual(csClient).Income)->isHidden());
    Input()->Annual(csClient).Include->click();
    EXPECT_FALSE(LayoutItemOf(Input()->Annual(csClient).Income)->isHidden());
    EXPECT_TRUE(Federal().ClientAnnual().Include());
}

TEST_F(Pay1040ViewTest, TheEntriesAreAChangeStoredWithTheClient)
{
    Open1040();
    // Picking the employer and typing the pay in Open1040 were changes too. Clearing the flag
    // makes the check below depend on the entries made here.
    FWindow->ClearDataChangeFlag();
    Type(Input()->YTD(csClient).CheckNo, u"6"_s);
    Type(Input()->curQuarterliesPaid, u"1250"_s);
    Input()->icbFedStatus->SetEditValue(u"M"_s);
    Settle();
    EXPECT_TRUE(FWindow->GetDataChanged());
    FWindow->BeforeSave();
    // A second window on the same data module loads the client from storage, so these values
    // cannot come from the first window's memory.
    TfrmPayCalc other(*FDM);
    bool go = false;
    other.LoadClient(go);
    ASSERT_TRUE(go);
    const TFed1040Calcs& stored = other.dmPayCalc().Federal();
    EXPECT_EQ(stored.QuarterlyPayments(), Currency(1250));
    EXPECT_EQ(stored.FedStatusAbbr(), u"M"_s);
    EXPECT_EQ(stored.ClientYTDValues().CheckNo(), 6);
    // Six checks of 3,000.
    EXPECT_EQ(stored.ClientYTDValues().Income(), Currency(18000));
}

// Ann and Bob Lee have stored no filing status: the return starts on the
// status of Ann's W-4 ("Married", a new paycheck's) and is taxed on the joint
// schedule; a single status the agent chose stays when the client is opened
// again. The 2026 rate schedules and standard deductions are those of IRS
// Revenue Procedure 2025-32, section 3.01, with the deduction of Public
// Law 119-21.
TEST_F(Pay1040ViewTest, WithNothingStoredTheReturnFilesAsTheW4AndAStoredChoiceStays)
{
    struct TScheduleRow
    {
        const char* Status;
        const char* Name;
        int Deduction;   // the standard deduction
        int Start;       // the row of the schedule the taxable income falls in
        int End;
        double Rate;
        int Base;
    };
    // If all 26 checks of 3,000 count, the year's pay is 78,000. Joint: 78,000 - 32,200 = 45,800
    // taxable, and 2,480 + 0.12 x (45,800 - 24,800) = 5,000 due. Single: 78,000 - 16,100 = 61,900
    // taxable, and 5,800 + 0.22 x (61,900 - 50,400) = 8,330 due.
    const TScheduleRow rows[] = {{"M", "Married, Joint", 32200, 24800, 100800, 0.12, 2480},
                                 {"S", "Single", 16100, 50400, 105700, 0.22, 5800}};
    // The fatal assertions require a function that returns void, and a failure leaves only this
    // lambda. The trace adds the status to a failure message, since both rows run through the same
    // lines.
    auto expectSchedule = [](TFed1040Return& aReturn, const TScheduleRow& aRow) {
        SCOPED_TRACE(aRow.Status);
        EXPECT_EQ(aReturn.SchedATotal(), Currency(aRow.Deduction));
        const Currency net = aReturn.NetTaxable();
        // A bracket covers amounts over its start up to and including its end, hence the strict
        // lower bound and the inclusive upper one.
        ASSERT_GT(net, Currency(aRow.Start));
        ASSERT_LE(net, Currency(aRow.End));
        const long double due = aRow.Base + aRow.Rate * (net.ToExtended() - aRow.Start);
        // Half a dollar of tolerance allows for a tax figure rounded to whole dollars.
        EXPECT_NEAR(aReturn.TaxDue().ToDouble(), static_cast<double>(due), 0.5);
    };

    Open1040();
    ASSERT_EQ(Pay().FedStatus(), u"M"_s);
    EXPECT_EQ(Federal().FedStatusAbbr(), u"M"_s);
    EXPECT_EQ(Federal().FedStatusName(), QString::fromLatin1(rows[0].Name));
    EXPECT_EQ(Input()->icbFedStatus->EditValue().toString(), u"M"_s);
    TFed1040Return& joint = Federal().Current();
    ASSERT_EQ(joint.TaxYear(), 2026);
    expectSchedule(joint, rows[0]);
    // Copied as a value before the status changes, because the reference above follows the live
    // return and could not keep the joint figure.
    const Currency jointDue = joint.TaxDue();

    Input()->icbFedStatus->SetEditValue(u"S"_s);
    Settle();
    ASSERT_EQ(Federal().FedStatusAbbr(), u"S"_s);
    FWindow->BeforeSave();
    TfrmPayCalc other(*FDM);
    bool go = false;
    other.LoadClient(go);
    ASSERT_TRUE(go);
    TFed1040Calcs& stored = other.dmPayCalc().Federal();
    // The filing status of the return and that of the W-4 are separate values. Choosing "S" for
    // the return must not reach the paycheck, whose withholding depends on its own status.
    ASSERT_EQ(other.dmPayCalc().Paycheck(csClient, pitCurrent).FedStatus(), u"M"_s) << "the W-4 stays married";
    EXPECT_EQ(stored.FedStatusAbbr(), u"S"_s);
    EXPECT_EQ(stored.FedStatusName(), QString::fromLatin1(rows[1].Name));
    expectSchedule(stored.Current(), rows[1]);
    EXPECT_GT(stored.Current().TaxDue(), jointDue);
}

TEST_F(Pay1040ViewTest, CalculationsBeforeTheStagedFramesBuildEverythingAtOnce)
{
    // The setting has to be in place before the view opens, since it decides the scenario the
    // proposal starts on.
    GetConfigAs<TPaySetup>(u"Paycheck"_s)->SetInitial1040Ill(tfiiActivePaycheck);
    Open1040();
    // There is deliberately no Settle before this line. Opening only queues the steps that build
    // the frames, and running the event loop would let them start.
    EXPECT_EQ(View()->PayCalcs(), nullptr) << "nothing built before the event loop runs";
    View()->ShowCalcs();
    ASSERT_NE(View()->PayCalcs(), nullptr);
    ASSERT_NE(View()->Values(), nullptr);
    EXPECT_TRUE(View()->FinishedLoadingCalcFrames());
    EXPECT_TRUE(View()->PayCalcs()->isEnabled());
    EXPECT_FALSE(View()->Values()->AllControlsDisabled());
    EXPECT_FALSE(View()->CreateNextCalcFrame(false)) << "the queued steps find nothing left";
    // Runs the steps still queued from the opening. The frames built by ShowCalcs have to come
    // through that unchanged.
    Settle();
    // The host's active scenario was the current paycheck: the proposal
    // starts on the first proposal.
    EXPECT_EQ(View()->PayCalcs()->Prop1Scenario(), pitProposed1);
    EXPECT_EQ(View()->Values()->ProposedScenario(), pitProposed1);
    View()->ShowInput();
    // Going back to the input keeps the frames but disables them.
    EXPECT_FALSE(View()->PayCalcs()->isEnabled());
    EXPECT_TRUE(View()->Values()->AllControlsDisabled());
}

TEST_F(Pay1040ViewTest, TheStagedFramesAppearOneStepPerEventAndStartDisabled)
{
    Open1040();
    FWindow->show();
    Settle();
    // The loop ends as soon as the frames are complete and gives up after 20 rounds. A stage that
    // never finishes then fails at the assertion below instead of hanging the test.
    for (int i = 0; i < 20 && !View()->FinishedLoadingCalcFrames(); ++i)
        Settle();
    ASSERT_TRUE(View()->FinishedLoadingCalcFrames());
    // The input is still showing, so the finished frames wait disabled until the calculations are
    // opened.
    EXPECT_FALSE(View()->PayCalcs()->isEnabled());
    EXPECT_TRUE(View()->Values()->AllControlsDisabled());
    // The default start scenario is the Whole Year paycheck.
    EXPECT_EQ(View()->PayCalcs()->Prop1Scenario(), pitWholeYear);
}

TEST_F(Pay1040ViewTest, APrintAsksForItsOwnScenario)
{
    Open1040();
    Calcs();
    View()->PayCalcs()->SetProp1Scenario(pitPartialYear);
    // Starts on a scenario that neither call is expected to answer, so a handler that wrote
    // nothing would be noticed.
    TPaycheckIllustrationType s = pitCurrent;
    // Asked for the second proposal, the handler answers with the scenario picked in the view.
    // While a print is being prepared the same question returns the scenario that was asked for.
    Federal().OnGetActiveScenario(nullptr, pitProposed2, s);
    EXPECT_EQ(s, pitPartialYear);
    FWindow->dmPayCalc().StartPreparePrint();
    Federal().OnGetActiveScenario(nullptr, pitProposed2, s);
    FWindow->dmPayCalc().EndPreparePrint();
    EXPECT_EQ(s, pitProposed2);
}

TEST_F(Pay1040ViewTest, ATypedRefundChangesOnlyTheProposal)
{
    Open1040();
    Tframe1040Values* values = Calcs();
    View()->PayCalcs()->SetProp1Scenario(pitProposed1);
    // The scenario is set on the values frame as well as on the paycheck frame, so the editor used
    // below works on the same proposal that the test reads.
    values->SetProposedScenario(pitProposed1);
    // Both current figures are taken before the refund is typed and compared afterwards, to show
    // that the current paycheck and return did not move.
    const QString currentRefund = values->CellText(f1040Refund, 0);
    const Currency currentWithholding = Pay().FedTaxCalc();
    const Currency target = Federal().GetReturn(pitProposed1).Refund() + Currency(1000);
    // The target is rounded to whole dollars for the editor, while the comparison below still uses
    // the exact amount.
    Type(values->spnRefund2, QString::number(RoundRefundToDollars(target)));
    Settle();
    // The refund is not stored as typed: it is reached by changing the withholding of the proposed
    // paycheck. The result may therefore miss the target a little, and 60 dollars are allowed.
    EXPECT_NEAR(Federal().GetReturn(pitProposed1).Refund().ToDouble(), target.ToDouble(), 60);
    EXPECT_GT(Pay(pitProposed1).FedTaxCalc(), currentWithholding);
    EXPECT_EQ(Pay().FedTaxCalc(), currentWithholding);
    EXPECT_EQ(values->CellText(f1040Refund, 0), currentRefund);
    EXPECT_EQ(values->CellText(f1040ChangeInRefund, 1),
              Fed1040MoneyText(Federal().GetReturn(pitProposed1).Refund() - Federal().GetReturn(pitCurrent).Refund()));
}

TEST_F(Pay1040ViewTest, CtrlKeypadPlusAndMinusStepTheRefund)
{
    Open1040();
    Tframe1040Values* values = Calcs();
    QList<TFedRefundChange> asked;
    // Takes the place of the view's own handler, so the steps are only recorded and the refund
    // itself does not change between the keys.
    values->OnChangeFederalRefund = [&](QObject*, TFedRefundChange d) { asked << d; };
    struct Case
    {
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
        int Count;
    };
    // Count is the running total after each key, not the result of that key alone. The first two
    // raise it to 1 and 2. Adding Shift, or using a plus that is not on the keypad, leaves it at
    // 2.
    const Case cases[] = {
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 1},
        {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 2},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier, 2},
        {Qt::Key_Plus, Qt::ControlModifier, 2},
    };
    for (const Case& c : cases)
    {
        QTest::keyClick(values->spnRefund2->InnerEdit(), c.Key, c.Mods);
        EXPECT_EQ(asked.size(), c.Count);
    }
    // The entries are read by index next, so a wrong count has to stop the test here.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], frcIncrease);
    EXPECT_EQ(asked[1], frcDecrease);
}

TEST_F(Pay1040ViewTest, TheYearToDateOptionAndTheSameScenarioTwice)
{
    Open1040();
    Tframe1040Values* values = Calcs();
    Type(Input()->YTD(csClient).CheckNo, u"4"_s);
    Settle();
    struct Case
    {
        TPaycheckIllustrationType Scenario;
        bool Box;
        bool Note;
    };
    for (const Case& c : {Case{pitWholeYear, false, true}, Case{pitPartialYear, false, true},
                          Case{pitProposed1, true, false}})
    {
        values->SetProposedScenario(c.Scenario);
        // isHidden reads the control's own flag. isVisible would be false for every control while
        // the window has not been shown.
        EXPECT_EQ(!values->chkUseYTDValues->isHidden(), c.Box) << c.Scenario;
        EXPECT_EQ(!values->lblYTDNote->isHidden(), c.Note) << c.Scenario;
    }
    // The same scenario again assigns nothing: a change in the model shows
    // only with the next assignment.
    const QString due = values->CellText(f1040TaxDue, 1);
    // Changed directly in the model, so nothing tells the values frame about it. The loop above
    // ended on the first proposal, which makes the next assignment a repeat that is skipped;
    // moving to the second proposal then shows the new tax.
    Federal().AddIncome().SetInterest(Currency(40000));
    values->SetProposedScenario(pitProposed1);
    EXPECT_EQ(values->CellText(f1040TaxDue, 1), due);
    values->SetProposedScenario(pitProposed2);
    EXPECT_NE(values->CellText(f1040TaxDue, 1), due);

    // A new frame fills its current column before the first proposal.
    Tframe1040Values fresh(nullptr, Federal());
    EXPECT_FALSE(fresh.CurrentSet());
    EXPECT_EQ(fresh.CellText(f1040TaxDue, 0), u"N/A"_s);
    fresh.SetProposedScenario(pitProposed1);
    EXPECT_TRUE(fresh.CurrentSet());
    EXPECT_TRUE(fresh.ProposedSet());
    EXPECT_EQ(fresh.CellText(f1040TaxDue, 0), values->CellText(f1040TaxDue, 0));
}

TEST_F(Pay1040ViewTest, AnnualContributionsIsTheStoredSetting)
{
    Open1040();
    Tframe1040Values* values = Calcs();
    TPaySetup* setup = GetConfigAs<TPaySetup>(u"Paycheck"_s);
    ASSERT_TRUE(setup->FedShowAnnualContrib());
    EXPECT_FALSE(values->lgRetireContrib->isHidden());
    // The menu shows the setting; a click clears it.
    emit values->pumConfig->aboutToShow();
    ASSERT_TRUE(values->dxbbAnnualContrib->isChecked());
    values->dxbbAnnualContrib->trigger();
    EXPECT_FALSE(setup->FedShowAnnualContrib());
    EXPECT_TRUE(values->lgRetireContrib->isHidden());
    EXPECT_TRUE(values->lgTopBracket->isHidden());
    EXPECT_TRUE(values->lgFedBrackets->isHidden());
    // Puts the setting back to the value asserted at the start, because the change was made in the
    // configuration object and not in the view.
    setup->SetFedShowAnnualContrib(true);
}

TEST_F(Pay1040ViewTest, TheContributionSolverWorksOnTheViewsProposal)
{
    QList<TPaycheckIllustrationType> offered;
    // Replaces the solver's dialog with one that notes the scenarios offered and returns nothing,
    // as a cancelled dialog would. It is set on the window's paycheck frame, not on the view's
    // own.
    FWindow->PayCalcs()->ContribSolverDialog =
        [&](const QList<TPaycheckIllustrationType>& aAllowed, TPaycheckIllustrationType, TPaycheck&)
        -> std::optional<std::pair<TPaycheckIllustrationType, TContribSolverInput>> {
        offered = aAllowed;
        return std::nullopt;
    };
    Open1040();
    Calcs();
    View()->PayCalcs()->SetProp1Scenario(pitWholeYear);
    // The scenario was changed from code, so the action states are refreshed before the solver's
    // action is checked and triggered.
    FWindow->UpdateActionStates(true);
    ASSERT_TRUE(FWindow->actContribSolver->isEnabled());
    FWindow->actContribSolver->trigger();
    EXPECT_EQ(offered, QList<TPaycheckIllustrationType>{pitWholeYear});
}

TEST_F(Pay1040ViewTest, IncomeLogsOpenOnTheirReturns)
{
    Open1040();
    Tframe1040Values* values = Calcs();
    QStringList captions;
    int events = -1;
    // Keeps the log window from opening and records what it would have been given. Captions add up
    // over the clicks, while the event count is that of the latest click.
    values->ShowLog = [&](const TPayIncomeEvents& aLog, const QString& aCaption) {
        captions << aCaption;
        events = aLog.Count();
    };
    values->btnIncomeLog[0]->click();
    EXPECT_EQ(events, 26) << "every check of the year";
    values->btnIncomeLog[3]->click();
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(captions, (QStringList{u"Current Client Income Log"_s, u"Proposed Spouse Income Log"_s}));
}

TEST_F(Pay1040ViewTest, AYearWithoutShippedTablesSaysWhichYearStoodIn)
{
    Open1040();
    Tframe1040Values* values = Calcs();
    EXPECT_TRUE(values->lblYearNote->isHidden());
    // Moving the clock does not recalculate what is already there. Every scenario's paycheck and
    // then the returns are invalidated before AssignAll fills the cells again.
    FClock.Set(EncodeDate(2031, 3, 3));
    for (int t = 0; t < PaycheckIllustrationTypeCount; ++t)
        Pay(TPaycheckIllustrationType(t)).Invalidate();
    Federal().Invalidate();
    values->AssignAll();
    EXPECT_FALSE(values->lblYearNote->isHidden());
    EXPECT_TRUE(values->lblYearNote->text().contains(u"has no tax year 2031"_s))
        << values->lblYearNote->text().toStdString();
    // The figures are still calculated, from the tables of the year that stood in, instead of
    // being left out.
    EXPECT_NE(values->CellText(f1040TaxDue, 0), u"N/A"_s);
}

TEST_F(Pay1040ViewTest, ButtonsStayForSmallResizes)
{
    Open1040();
    FWindow->show();
    FWindow->resize(1200, 700);
    Settle();
    const int x = View()->btn1040Calcs->x();
    // This is the left edge that centres a block 160 pixels wide in the view.
    EXPECT_EQ(x, (View()->width() - 160) / 2);
    FWindow->resize(1208, 700);   // the centre moves 4 pixels
    Settle();
    EXPECT_EQ(View()->btn1040Calcs->x(), x);
    // Forty pixels more than at the start move the centre by 20, enough for the buttons to follow.
    FWindow->resize(1240, 700);
    Settle();
    EXPECT_EQ(View()->btn1040Calcs->x(), (View()->width() - 160) / 2);
    // Makes sure the new centre really differs from the old position, since the check above alone
    // would not show that the buttons moved.
    EXPECT_NE(View()->btn1040Calcs->x(), x);
}

TEST_F(Pay1040ViewTest, PicturesOfTheViewAndOfADialog)
{
    Open1040();
    Input()->icbFedStatus->SetEditValue(u"M"_s);
    Federal().AddIncome().SetInterest(Currency(1200));
    FWindow->show();
    FWindow->resize(1366, 768);
    Settle();
    // Creates missing parent folders too and succeeds when the folder already exists, so repeated
    // runs work.
    ASSERT_TRUE(QDir().mkpath(PELX_ARTIFACTS_DIR));
    Input()->EditAddIncome();
    Settle();
    TfrmPayFedAmounts* add = Input()->AmountDialog(falAddIncome);
    ASSERT_NE(add, nullptr);
    const QImage dialog = add->grab().toImage();
    EXPECT_TRUE(dialog.save(QStringLiteral(PELX_ARTIFACTS_DIR) + u"/paycheck-1040-additional-income.png"_s));
    add->close();
    Settle();
    Type(Input()->YTD(csClient).CheckNo, u"4"_s);
    Settle();
    // An indexed image has at most 256 colours, which keeps the file small. Without dithering,
    // plain areas stay free of speckles.
    const QImage input = FWindow->grab().toImage().convertToFormat(QImage::Format_Indexed8, Qt::AvoidDither);
    EXPECT_TRUE(input.save(QStringLiteral(PELX_ARTIFACTS_DIR) + u"/paycheck-1040-input-1366x768.png"_s));
    Calcs();
    View()->PayCalcs()->SetProp1Scenario(pitWholeYear);
    Settle();
    const QImage picture = FWindow->grab().toImage().convertToFormat(QImage::Format_Indexed8, Qt::AvoidDither);
    EXPECT_EQ(picture.size(), QSize(1366, 768));
    EXPECT_TRUE(picture.save(QStringLiteral(PELX_ARTIFACTS_DIR) + u"/paycheck-1040-analysis-1366x768.png"_s));
}

}   // namespace
