// The net-taxable solver's and the W-4 conversion's dialogs: what their
// controls show and what a change of them solves. The solver runs on a
// flat 5 % state table built in memory, the employer rounding state
// withholding to whole dollars (5 % of 190.00 to 210.00 is 10 to the even
// dollar), beside the 2024 federal married schedule.
#include "paycalc/ui/PayFedW4Convert.h"
#include "paycalc/ui/PaycheckContribMethod.h"
#include "paycalc/ui/PaycheckNetTaxableSolver.h"
#include "paycalc/ui/SummerPay.h"
#include "paycalc/ui/PaycheckItemValues.h"
#include "paycheck/PaycheckPrompts.h"
#include "paycalc/PaycheckItemsLogic.h"
#include "paycheck/Employer.h"

#include "BiweeklyPaycheckTestSupport.h"
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/DefaultSetup.h"
#include "core/GapSettingsRegistration.h"
#include "paycalc/NetTaxableSolver.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The solver's dialog is tried on the base fixture's Pay() and Employer. Rounding is switched on
// before a test calls Init, because it is what turns a wanted 10 into a range of pay: without it,
// 5 % would give 10.00 at 200.00 alone.
class NetTaxableSolverDialog : public TBiweeklyPaycheckTest
{
protected:
    void SetUp() override
    {
        TBiweeklyPaycheckTest::SetUp();
        Employer.SetRoundStateTaxes(true);
    }
    // Asks the layout item that holds the control, not the control itself, as the dialog enables
    // or disables the state choice there.
    static bool ItemEnabled(QWidget* aControl) { return LayoutItemOf(aControl)->isEnabled(); }
};

TEST_F(NetTaxableSolverDialog, StateChoiceSolvesTheStateTable)
{
    TfrmPaycheckNetTaxableSolver dlg;
    dlg.Init(Pay());
    EXPECT_TRUE(dlg.rbtnFederal->isChecked());
    EXPECT_TRUE(ItemEnabled(dlg.rbtnState));
    EXPECT_EQ(dlg.rbtnState->text(), u"State &Withholding Taxes"_s);
    // A check every two weeks makes 26 a year.
    EXPECT_EQ(dlg.spnPayPerYear->Value(), 26);
    EXPECT_FALSE(dlg.chkStateTaxesAreRounded->isEnabled()) << "federal chosen";
    // Nothing wanted yet: the message and no range.
    EXPECT_FALSE(dlg.lgError->isHidden());
    EXPECT_EQ(dlg.lblErrorMsg->text(), u"Value must be entered for withholding taxes."_s);
    EXPECT_EQ(dlg.lblLoValue->text(), u"N/A"_s);

    // The amount is entered while federal is still chosen and is kept when the state is clicked.
    // That click solves at once, so the range can be read with no further step.
    dlg.curWithholdingTax->SetValue(10);
    dlg.rbtnState->click();
    EXPECT_TRUE(dlg.chkStateTaxesAreRounded->isEnabled());
    EXPECT_EQ(dlg.icbTaxYear->currentText(), u"2024"_s);
    EXPECT_TRUE(dlg.lgError->isHidden());
    // 5 % of 190.00 is 9.50 and 5 % of 210.00 is 10.50. Both halves round to the even 10, so both
    // ends belong to the range.
    EXPECT_EQ(dlg.lblLoValue->text(), u"$190.00"_s);
    EXPECT_EQ(dlg.lblHiValue->text(), u"$210.00"_s);

    // The rounding box changes only how the wanted amount shows.
    dlg.chkStateTaxesAreRounded->setChecked(true);
    EXPECT_EQ(dlg.curWithholdingTax->Properties().DecimalPlaces(), 0);
    EXPECT_EQ(dlg.lblHiValue->text(), u"$210.00"_s);

    // Back to federal: the federal table's years and the paycheck's status.
    dlg.rbtnFederal->click();
    EXPECT_FALSE(dlg.chkStateTaxesAreRounded->isEnabled());
    EXPECT_EQ(dlg.icbTaxYear->ItemCount(), 1);
    EXPECT_EQ(Pay().Income(), Currency(2000)) << "the client's paycheck is not touched";
}

TEST_F(NetTaxableSolverDialog, PictureOfTheSolvedState)
{
    TfrmPaycheckNetTaxableSolver dlg;
    dlg.Init(Pay());
    dlg.curWithholdingTax->SetValue(10);
    dlg.rbtnState->click();
    dlg.show();
    // Comes after solving, when the message group is hidden, so the window is sized to the
    // controls that remain.
    dlg.adjustSize();
    // Saving a pixmap doesn't create missing folders.
    ASSERT_TRUE(QDir().mkpath(PELX_ARTIFACTS_DIR));
    EXPECT_TRUE(dlg.grab().save(QStringLiteral(PELX_ARTIFACTS_DIR) + u"/calculator-paycheck-net-taxable-solver.png"_s));
}

TEST_F(NetTaxableSolverDialog, StateHiddenByTheEmployerStaysDisabled)
{
    // Must be set before Init, which loads the dialog from the paycheck. The choice then loses its
    // caption as well as its enabled state.
    Employer.HiddenFields().SetHideStateTaxes(true);
    TfrmPaycheckNetTaxableSolver dlg;
    dlg.Init(Pay());
    EXPECT_FALSE(ItemEnabled(dlg.rbtnState));
    EXPECT_EQ(dlg.rbtnState->text(), u"N/A"_s);
}

TEST(PayFedW4ConvertDialog, BoxStartsAsNewClientsDefault)
{
    for (bool multipleJobs : {true, false})
    {
        // Both values of the default are tried, each on a config built anew. The default is set
        // before the dialog is constructed, because the box takes its state there and no Init call
        // follows.
        FreeConfig();
        RegisterSettingsClasses(GapSettingsRegistrations());
        GetConfigAs<TDefaultSetup>(u"Default"_s)->SetFedMultipleJobs(multipleJobs);
        TfrmPayFedW4Convert dlg;
        EXPECT_EQ(dlg.FedW4MultiJobs(), multipleJobs);
        EXPECT_EQ(dlg.chkFedMultiJob->text(), u"&Multiple Jobs or Spouse Works"_s);
        // The getter follows the box at once, without waiting for OK.
        dlg.chkFedMultiJob->setChecked(!multipleJobs);
        EXPECT_EQ(dlg.FedW4MultiJobs(), !multipleJobs);
        dlg.btnOK->click();
        EXPECT_EQ(dlg.ModalResult(), mrOk);
    }
    // The dialog of the last round is already gone here; later tests find no settings left over
    // from this one.
    FreeConfig();
}

}   // namespace

namespace {

TEST(PayContribMethodWindow, OkayReportsTheChoiceCancelAndHidingDoNot)
{
    TfrmPayContribMethod dlg;
    int changed = 0;
    // Counts the reports, so a missing one and a doubled one both show up below.
    dlg.OnChanged = [&](QObject*) { ++changed; };
    dlg.show();
    dlg.SetContribMethod(pccDollar);
    EXPECT_TRUE(dlg.lrbDollar->isChecked());
    // Runs the event loop for a while so that a delayed focus change can arrive. focusWidget()
    // names the dialog's own focus child, which doesn't require the window to be the active one.
    QTest::qWait(120);
    EXPECT_EQ(dlg.focusWidget(), dlg.lrbDollar) << "the remembered method takes the focus";

    dlg.lrbPercent->setChecked(true);
    dlg.btnOK->click();
    QTest::qWait(20);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(dlg.ContribMethod(), pccPercent);

    dlg.show();
    // Cancel suppresses the report but doesn't put the earlier method back: the last check still
    // finds pccEmployer, though nothing sets it again in between.
    dlg.SetContribMethod(pccEmployer);
    dlg.btnCancel->click();
    QTest::qWait(20);
    EXPECT_EQ(changed, 1) << "Cancel reports nothing";

    dlg.show();
    dlg.hide();
    EXPECT_EQ(changed, 1) << "hidden by the opener: nothing";
    dlg.show();
    dlg.btnOK->click();
    QTest::qWait(20);
    // Two and not three: the hide() above is checked at once, and this later count shows that no
    // delayed report came from it either.
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(dlg.ContribMethod(), pccEmployer);
}

}   // namespace

namespace {

TEST(SummerPayDialog, LoadsClampsCascadesAndReportsChanges)
{
    TSummerPay values;
    values.SetActive(true);
    values.SetMethod(spsmPercent);
    values.SetSubtractValue(75);
    TfrmSummerPay dlg;
    dlg.SetValues(values);
    // The limit under the percent method is 50, applied while loading. That correction doesn't
    // count as a change by the user, so DataChanged stays false.
    EXPECT_DOUBLE_EQ(dlg.curSPaySubtractAmount->Value(), 50) << "75 % is more than the method allows";
    EXPECT_FALSE(dlg.DataChanged());
    EXPECT_TRUE(dlg.AfterBoxes[spaAfterTax]->isEnabled());

    // Another method starts from 0 (5 % to "Constant $", 100.00 back).
    dlg.curSPaySubtractAmount->SetValue(5);
    // The enum value serves as the list index, so the entries of the box must stay in the order of
    // the enum.
    dlg.chkSPayWithholdingMethod->setCurrentIndex(spsmDollar);
    EXPECT_DOUBLE_EQ(dlg.curSPaySubtractAmount->Value(), 0);
    EXPECT_EQ(dlg.curSPaySubtractAmount->Properties().DecimalPlaces(), 2);
    // The boxes for what the amount is taken after belong to the percent method only.
    EXPECT_FALSE(dlg.AfterBoxes[spaAfterTax]->isEnabled());
    dlg.curSPaySubtractAmount->SetValue(100);
    dlg.chkSPayWithholdingMethod->setCurrentIndex(spsmPercent);
    // The value is reset and not limited: bringing 100 down to the percent limit would have given
    // 50.
    EXPECT_DOUBLE_EQ(dlg.curSPaySubtractAmount->Value(), 0);
    EXPECT_TRUE(dlg.DataChanged());

    // Checking "Local Taxes" checks the lower steps, not its own.
    dlg.AfterBoxes[spaLocalTaxes]->click();
    for (TSummerPayAfterItem item : {spaSec125, spaFICAMedicare, spaTSA, spaPension, spa457})
        EXPECT_TRUE(dlg.AfterBoxes[item]->isChecked()) << item;
    // Federal and state taxes are left out of the cascade, so the user decides on them separately.
    EXPECT_FALSE(dlg.AfterBoxes[spaFedStateTaxes]->isChecked());
    dlg.btnOK->click();
    EXPECT_EQ(dlg.ModalResult(), mrOk);
    EXPECT_TRUE(dlg.Values().CalcAfterLocalTaxes());
    EXPECT_TRUE(dlg.Values().CalcAfterPension());
    EXPECT_FALSE(dlg.Values().CalcAfterFedStateTaxes());

    // Summer pay off: everything below the box is disabled.
    dlg.chkSummerPay->click();
    EXPECT_FALSE(dlg.spnSPayNumOfChecks->isEnabled());
    // The method is percent again at this point, so this box is disabled by the summer pay box and
    // not by the method.
    EXPECT_FALSE(dlg.AfterBoxes[spaSec125]->isEnabled());
}

TEST(SummerPayDialog, OkWithoutAChangeReportsNone)
{
    TSummerPay values;
    values.SetActive(true);
    values.SetMethod(spsmDollar);
    values.SetSubtractValue(40);
    TfrmSummerPay dlg;
    dlg.SetValues(values);
    dlg.btnOK->click();
    EXPECT_FALSE(dlg.DataChanged());
    EXPECT_DOUBLE_EQ(dlg.Values().SubtractValue(), 40);
    // Set before the values are loaded. Inactive values then still show a checked box, and the
    // user can't clear it.
    dlg.SetAlwaysActive(true);
    values.SetActive(false);
    dlg.SetValues(values);
    EXPECT_TRUE(dlg.chkSummerPay->isChecked());
    EXPECT_FALSE(dlg.chkSummerPay->isEnabled());
}

}   // namespace

namespace {

// The window edits rows of its own: LoadItems fills them from the list, and only SaveItems writes
// them back. The list is passed by pointer and must outlive the window's use of it. Column 0 of
// the model is the name, column 1 the amount and column 2 the move mark.
TEST(DeductionItemsWindow, ListEditingDecidesWhatChanges)
{
    TPaycheckDeductItems items;
    items.Add(u"Dental"_s, Currency(12));
    TfrmPaycheckValues dlg;
    dlg.SetItems(&items);
    dlg.LoadItems();
    QAbstractItemModel* model = dlg.tblvwValues->model();
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(dlg.lblTotal->text(), u"$12.00"_s);

    // List editing off: amounts only.
    EXPECT_FALSE(model->setData(model->index(0, 0), u"Vision"_s));
    EXPECT_TRUE(model->setData(model->index(0, 1), 20.5));
    // Ignored without an error while list editing is off; the row count stays 1.
    dlg.AppendRow();
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(dlg.lblTotal->text(), u"$20.50"_s);

    // On: new rows are named, names may change.
    dlg.chkEditList->click();
    dlg.AppendRow();
    // A second new row gets a number because the plain name is taken.
    dlg.AppendRow();
    EXPECT_EQ(model->data(model->index(1, 0)).toString(), u"New Item"_s);
    EXPECT_EQ(model->data(model->index(2, 0)).toString(), u"New Item #1"_s);
    // The grid accepts an empty name; the row is dropped only on saving.
    EXPECT_TRUE(model->setData(model->index(2, 0), QString()));
    EXPECT_TRUE(model->setData(model->index(1, 1), QString()));

    // Cancel keeps the list; saving drops the unnamed row, an empty value is 0.
    dlg.btnCancel->click();
    EXPECT_EQ(items.Count(), 1);
    EXPECT_EQ(items[0]->Value(), Currency(12));
    dlg.SaveItems();
    // Cancel didn't discard the edited rows, so whoever opened the window decides by calling
    // SaveItems or not. Of three rows, Dental at 20.50 and New Item at 0 are written, and the one
    // without a name is left out.
    ASSERT_EQ(items.Count(), 2);
    EXPECT_EQ(items[0]->Value(), Currency(20.5));
    EXPECT_EQ(items[1]->Name(), u"New Item"_s);
    EXPECT_EQ(items[1]->Value(), Currency());
}

TEST(DeductionItemsWindow, MarkedRowsMoveOutWithTheirValues)
{
    TPaycheckDeductItems afterTax;
    afterTax.Add(u"Union Dues"_s, Currency(25));
    afterTax.Add(u"Gym"_s, Currency(30));
    TfrmPaycheckValues dlg;
    dlg.SetItems(&afterTax);
    dlg.LoadItems();
    QAbstractItemModel* model = dlg.tblvwValues->model();
    EXPECT_TRUE(dlg.tblvwValues->isColumnHidden(2));
    // The mark can be set while its column is hidden, but it counts only once the column is shown.
    ASSERT_TRUE(model->setData(model->index(1, 2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_FALSE(dlg.HasItemsToMove()) << "the column is hidden";
    dlg.SetShowMoveTo125Column(true);
    EXPECT_TRUE(dlg.HasItemsToMove());
    int told = 0;
    dlg.OnItemsChanged = [&](QObject*) { ++told; };
    dlg.btnOK->click();
    EXPECT_EQ(told, 1);
    TPaycheckDeductItems moved;
    // OK only tells the opener, who then collects the marked rows and saves. Collecting comes
    // first: after saving, the list holds 0 for Gym and the 30.00 is found only in the moved
    // items.
    dlg.GetItemsToMove(moved);
    ASSERT_EQ(moved.Count(), 1);
    EXPECT_EQ(moved[0]->Name(), u"Gym"_s);
    EXPECT_EQ(moved[0]->Value(), Currency(30));
    dlg.SaveItems();
    ASSERT_EQ(afterTax.Count(), 2);
    EXPECT_EQ(afterTax[1]->Value(), Currency()) << "the moved row stays, valued 0";
    EXPECT_TRUE(dlg.tblvwValues->isColumnHidden(2)) << "closing hides the move column";
}

}   // namespace
