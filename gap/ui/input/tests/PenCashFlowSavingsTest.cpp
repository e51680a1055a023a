// The savings account editor on a real client database: an account added,
// edited field by field as the agent does and read back from the database
// equals the case's account to the cent; a write the database refuses
// leaves the editor on what is stored and says so; the inherited, payout
// and no-account layouts; a picture of a filled account at 1366 x 768
// (build-test/artifacts/gap-accounts/, kept in docs/screenshots).
#include "gap/ui/input/PenCashFlowSavings.h"

#include "OtherActsFixture.h"

#include "core/GapSettingsRegistration.h"
#include "core/types/Clock.h"
#include "core/types/ColumnModel.h"
#include "core/ui/LayoutLAF.h"
#include "database/modules/GapAnalysisDM.h"
#include "database/modules/OtherActsDM.h"
#include "engine/accounts/ContribConfig.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/rules/RetireCalcSettings.h"
#include "engine/needs/NeedsRegistration.h"
#include "gap/SavingsActEditor.h"
#include "gap/ui/input/RetireActAccumulation.h"
#include "gap/ui/input/RetireActContribEditors.h"
#include "plans/FundTypes.h"
#include "plans/RetirePerson.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Each test edits through one frame on the case in FHome, then loads the same database into a
// second home and compares the two. A value that stopped in the editor or in memory shows up as a
// difference there.
class SavingsEditorFrame : public OtherActsTest
{
protected:
    // The frame was given FHome's case and data module, so it goes before the base class tears
    // down. Deleting it also takes it out of FWindow's children, so the window does not delete it
    // a second time.
    void TearDown() override
    {
        delete FFrame;
        FFrame = nullptr;
        OtherActsTest::TearDown();
    }

    // The editor in a 1366 x 768 window, as the other-accounts tab shows
    // it beside its account list.
    TframePenCashFlowSavings& Open()
    {
        // The accounts are in the case before the frame is created on it.
        SavingsEditorClass().LoadAccounts(FHome->Module, FHome->Calcs);
        FWindow.resize(1366, 768);
        // Create returns the general frame type; the cast relies on the savings class building a
        // TframePenCashFlowSavings. FWindow becomes its parent.
        FFrame = static_cast<TframePenCashFlowSavings*>(
            SavingsEditorClass().Create(&FWindow, FHome->Calcs, FHome->Module, aemBasic));
        // 260 + 1106 = 1366: the frame fills the window except for the strip on the left where the
        // account list stands.
        FFrame->setGeometry(260, 0, 1106, 768);
        FFrame->AfterCreate();
        FFrame->SetAllowUpdating(true);
        // The fixture plays the host here: when the frame reports a changed account list, the
        // account with the reported id is loaded into the editor. With FFrame as the context
        // object the connection ends with the frame.
        QObject::connect(FFrame, &TframeBaseCFE::AccountListChanged, FFrame,
                         [this](QObject*, int aID) { FFrame->LoadAccount(aID); });
        FWindow.show();
        // Without an active window Qt does not deliver the focus changes that Type depends on.
        QApplication::setActiveWindow(&FWindow);
        QCoreApplication::processEvents();
        return *FFrame;
    }
    // Looks a control up by object name below the frame. A miss is recorded as a failure but null
    // is still returned, and callers use the result directly, so aName must name an existing child
    // of type T.
    template <class T>
    T* Get(const QString& aName) const
    {
        T* control = FFrame->findChild<T*>(aName);
        EXPECT_TRUE(control) << aName.toStdString();
        return control;
    }
    // Asks about visibility relative to FWindow, so a control inside a hidden group counts as
    // hidden even if it was not hidden itself.
    bool Shown(const QString& aName) const
    {
        QWidget* w = FFrame->findChild<QWidget*>(aName);
        EXPECT_TRUE(w) << aName.toStdString();
        return w && w->isVisibleTo(&FWindow);
    }
    // Leaves aEditor after typing aText into it.
    void Type(TCustomEdit* aEditor, const QString& aText)
    {
        // The window is made active again for each entry, because another window may have taken
        // the activation since Open.
        QApplication::setActiveWindow(&FWindow);
        aEditor->InnerEdit()->setFocus(Qt::TabFocusReason);
        aEditor->SetText(aText);
        // SetText alone leaves the edit open; losing the focus is what ends it, as when the agent
        // tabs out of the field.
        aEditor->InnerEdit()->clearFocus();
        QCoreApplication::processEvents();
        // The second pass is for events posted by handlers that ran in the first one.
        QCoreApplication::processEvents();
    }
    // Sets the value through the combo box itself and needs no focus change, unlike Type. Tests
    // read the account straight after it.
    void Choose(const QString& aName, int aValue) { Get<TImageComboBox>(aName)->SetEditValue(aValue); }
    // The account as the database has it, loaded into a case of its own.
    TSavingsAct* Stored(THome& aHome) const
    {
        // Returns null unless exactly one account is stored, so no account and several accounts
        // look the same to the caller. The result belongs to aHome's case and must not be used
        // after aHome is gone.
        SavingsEditorClass().LoadAccounts(aHome.Module, aHome.Calcs);
        return aHome.Calcs.SavingsActs().Count() == 1 ? aHome.Calcs.SavingsActs().Items(0) : nullptr;
    }

    // Holds today at 2 March 2026. The years the tests expect depend on it, such as a first
    // distribution year of 2027. As a member it exists before SetUp runs.
    TFixedClock FClock{EncodeDate(2026, 3, 2)};
    QWidget FWindow;
    TframePenCashFlowSavings* FFrame = nullptr;
};

// Follows the values through three places: the editors, the edited account in memory, and the
// account as loaded again from the database.
TEST_F(SavingsEditorFrame, AnAccountEditedFieldByFieldIsStoredAsTheCaseHoldsIt)
{
    TframePenCashFlowSavings& frame = Open();
    EXPECT_TRUE(Shown(u"lgNoAct"_s));
    // Opening the editor must not count as an edit.
    EXPECT_FALSE(frame.DataChanged());
    frame.AddAccount();
    QCoreApplication::processEvents();
    // Fatal, because the lines below work on the account this returns.
    ASSERT_NE(frame.EditedSavingsAct(), nullptr);
    EXPECT_FALSE(Shown(u"lgNoAct"_s));
    EXPECT_EQ(Get<QLineEdit>(u"edtActName"_s)->text(), u"New Savings Account #1"_s);

    Type(Get<TCurrencyEdit>(u"curBalance"_s), u"250000"_s);
    Type(Get<TCurrencyEdit>(u"curAccumROR"_s), u"6.5"_s);
    // The contribution editors are looked up through this object's own Find; the remaining
    // controls go through Get.
    TRetireActContribLayoutEditors& contribs = frame.ContribEditors();
    contribs.Find<TImageComboBox>(u"icbContribLimitType"_s)->SetEditValue(9);   // IRA
    contribs.Find<TImageComboBox>(u"icbContribMethod"_s)->SetEditValue(int(radmDollar));
    Type(contribs.Find<TCurrencyEdit>(u"curContribDollar"_s), u"500"_s);
    contribs.Find<TSpinEdit>(u"spnContribPerYear"_s)->SetValue(12);
    contribs.Find<TImageComboBox>(u"icbAnnualIncMethod"_s)->SetEditValue(int(sadimIncContribValue));
    Type(contribs.Find<TCurrencyEdit>(u"curAnnualIncDollar"_s), u"25"_s);
    contribs.Find<TSpinEdit>(u"spnDepIncYears"_s)->SetValue(10);
    Choose(u"icbPayoutMethod"_s, rpmInterest);
    Type(Get<TCurrencyEdit>(u"curPayoutROR"_s), u"4.5"_s);
    EXPECT_TRUE(frame.DataChanged());
    // Each entry is written as it is made, so a refused write would have left its message here.
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join(u"\n"_s).toStdString();

    TSavingsAct* edited = frame.EditedSavingsAct();
    ASSERT_NE(edited, nullptr);
    // Currency values are compared exactly, while rates held as double use the comparison that
    // allows for rounding in the last digits.
    EXPECT_EQ(edited->Balance(), Currency(250000));
    EXPECT_DOUBLE_EQ(edited->PreRetireInt(), 6.5);
    EXPECT_EQ(edited->DepType(), radmDollar);
    EXPECT_EQ(edited->DepDollar(), Currency(500));
    EXPECT_EQ(edited->DepPerYear(), 12);
    EXPECT_EQ(edited->DepositInc().Method(), sadimIncContribValue);
    EXPECT_EQ(edited->DepositInc().IncDollar(), Currency(25));
    EXPECT_EQ(edited->DepositInc().IncYears(), 10);
    // The value picked in the limit type box arrives in the account unchanged as its limit class
    // id.
    EXPECT_EQ(edited->ContribLimitClassID(), 9);
    EXPECT_EQ(edited->OwnPayoutMethod(), rpmInterest);
    EXPECT_DOUBLE_EQ(edited->OwnPayoutROR(), 4.5);

    // A new home holds no account objects of the first one, so what follows can come from the
    // database alone.
    THome other(*FDM);
    TSavingsAct* stored = Stored(other);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Name(), edited->Name());
    EXPECT_EQ(stored->Balance(), edited->Balance());
    EXPECT_DOUBLE_EQ(stored->PreRetireInt(), edited->PreRetireInt());
    EXPECT_EQ(stored->DepType(), edited->DepType());
    EXPECT_EQ(stored->DepDollar(), edited->DepDollar());
    EXPECT_EQ(stored->DepPerYear(), edited->DepPerYear());
    // The increase as entered (its anniversary dates are worked out by the
    // projection).
    const TCashContribDepositInc& a = stored->DepositInc();
    const TCashContribDepositInc& b = edited->DepositInc();
    EXPECT_EQ(a.Method(), b.Method());
    EXPECT_EQ(a.IncDollar(), b.IncDollar());
    EXPECT_DOUBLE_EQ(a.IncPercent(), b.IncPercent());
    EXPECT_DOUBLE_EQ(a.IncPercentage(), b.IncPercentage());
    EXPECT_EQ(a.IncLimitMethod(), b.IncLimitMethod());
    EXPECT_EQ(a.IncYears(), b.IncYears());
    EXPECT_DOUBLE_EQ(a.MaxIncValue(), b.MaxIncValue());
    EXPECT_EQ(a.HasMaxContrib(), b.HasMaxContrib());
    EXPECT_DOUBLE_EQ(a.MaxContrib(), b.MaxContrib());
    EXPECT_EQ(stored->ContribLimitClassID(), edited->ContribLimitClassID());
    EXPECT_EQ(stored->OwnPayoutMethod(), edited->OwnPayoutMethod());
    EXPECT_DOUBLE_EQ(stored->OwnPayoutROR(), edited->OwnPayoutROR());
    // The balance at retirement the engine projects, to the cent.
    const Currency retire = edited->RetireBalance();
    // At 6.5% with 500 paid in twelve times a year the balance has to end above the 250000 it
    // started from. An equal figure would mean that nothing was projected.
    EXPECT_GT(retire, Currency(250000));
    // The projection draws on many inputs together, so equal results also cover settings that were
    // not compared one by one above.
    EXPECT_EQ(stored->RetireBalance(), retire);
    // The expected text is built from the engine's own figure, so the label is held to that
    // balance and not to a number fixed in the test.
    EXPECT_EQ(Get<QLabel>(u"lblRetireValue"_s)->text(), RetireValueText(65, retire.ToDouble()));
}

// A first balance of 1000 is stored while writes still work, which gives the refused 2000
// something to fall back to.
TEST_F(SavingsEditorFrame, AWriteTheDatabaseRefusesLeavesTheStoredAccountAndSaysSo)
{
    TframePenCashFlowSavings& frame = Open();
    frame.AddAccount();
    QCoreApplication::processEvents();
    Type(Get<TCurrencyEdit>(u"curBalance"_s), u"1000"_s);
    // If 1000 had not arrived, the checks after the refusal would prove nothing, so the test stops
    // here.
    ASSERT_EQ(frame.EditedSavingsAct()->Balance(), Currency(1000));
    // The database takes no more writes to the account (as a file opened
    // read-only would not).
    RefuseWrites(u"SavingsInfo"_s);
    Type(Get<TCurrencyEdit>(u"curBalance"_s), u"2000"_s);
    // One refused edit gives one message. The check is fatal because the first message is read
    // next.
    ASSERT_EQ(FUi.Errors.size(), 1);
    EXPECT_TRUE(FUi.Errors[0].contains(u"could not be stored"_s)) << FUi.Errors[0].toStdString();
    EXPECT_TRUE(FUi.Errors[0].contains(u"read-only"_s)) << FUi.Errors[0].toStdString();
    // The editor and the case show what is stored.
    EXPECT_DOUBLE_EQ(Get<TCurrencyEdit>(u"curBalance"_s)->Value(), 1000);
    EXPECT_EQ(frame.EditedSavingsAct()->Balance(), Currency(1000));
    // Shows that the refused write left no trace in the database, besides the editor going back.
    THome other(*FDM);
    TSavingsAct* stored = Stored(other);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Balance(), Currency(1000));
}

TEST_F(SavingsEditorFrame, AnInheritedAccountShowsTheTenYearDistribution)
{
    TframePenCashFlowSavings& frame = Open();
    frame.AddAccount();
    QCoreApplication::processEvents();
    // Checked before the method changes, so that the group's absence afterwards is due to the
    // inherited method.
    EXPECT_TRUE(Shown(u"lgContributions"_s));
    Choose(u"icbRMDMethod"_s, SavingsRMDInherited);
    EXPECT_FALSE(Shown(u"lgContributions"_s));
    EXPECT_TRUE(Shown(u"spnRMDInheritedYear"_s));
    Get<TSpinEdit>(u"spnRMDInheritedYear"_s)->SetValue(2021);
    // SetValue does not move the focus. Typing the same year also takes the editor through being
    // entered and left.
    Type(Get<TSpinEdit>(u"spnRMDInheritedYear"_s), u"2021"_s);
    EXPECT_TRUE(Shown(u"lgSecureAct"_s));
    EXPECT_FALSE(Shown(u"lgDistStart"_s));
    Choose(u"icbRMDSecureActDistStartMethod"_s, rsasImmediate);
    Choose(u"icbRMDSecureActDistMethod"_s, rsadCustom);
    // 2021 + 9 - 2026: four years, from 2027, sharing 100%.
    TColumnModel<TSecureActRow>& rows = frame.SecureActRows();
    ASSERT_EQ(rows.RowCount(), 4);
    EXPECT_EQ(rows.At(0).Year, 2027);
    EXPECT_EQ(rows.At(3).Year, 2030);
    // The last year is 2021 + 9 = 2030, so the rows run from 2027 to 2030 and each starts with 100
    // / 4 = 25.
    EXPECT_DOUBLE_EQ(*rows.At(0).Percent, 25);
    EXPECT_EQ(Get<QLabel>(u"lblSecureActDistTotal"_s)->text(), u"100%"_s);
    // An edited share is stored (after the grid's short pause).
    ASSERT_TRUE(frame.SecureActRows().setData(frame.SecureActRows().index(0, 1), 40));
    // 40 + 25 + 25 + 25 = 115: the other rows keep their shares, and a total above 100% is shown
    // as it is.
    EXPECT_EQ(Get<QLabel>(u"lblSecureActDistTotal"_s)->text(), u"115%"_s);
    // The label follows at once, but the account gets the share only when the grid's pause is
    // over. Without this wait the next line would read the old share.
    QTest::qWait(40);
    EXPECT_EQ(frame.EditedSavingsAct()->SecureActDistYears().Items(0), 40);

    TSavingsAct* account = frame.EditedSavingsAct();
    EXPECT_EQ(account->RMDMethodValue(), SavingsRMDInherited);
    EXPECT_EQ(account->YearInherited(), 2021);
    EXPECT_EQ(account->DepType(), radmDollar);
    // With the contribution group hidden the account must hold no deposit, or the projection would
    // go on paying into an inherited account.
    EXPECT_EQ(account->DepDollar(), Currency());
    THome other(*FDM);
    TSavingsAct* stored = Stored(other);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->SecureActDistMethod(), rsadCustom);
    // Comparing the text form covers the shares of all four years in one step, the edited 40
    // included.
    EXPECT_EQ(stored->SecureActDistYearsText(), account->SecureActDistYearsText());
}

// The same rate box serves several payout methods; its caption and its upper limit change with the
// method chosen.
TEST_F(SavingsEditorFrame, ThePayoutPromptsFollowTheMethodAndTheRateIsHeldToItsLimit)
{
    TframePenCashFlowSavings& frame = Open();
    frame.AddAccount();
    QCoreApplication::processEvents();
    Choose(u"icbPayoutMethod"_s, rpmAnnuitize);
    EXPECT_EQ(LayoutItemOf(Get<TCurrencyEdit>(u"curPayoutROR"_s))->Caption(), u"Annuity Rate"_s);
    Type(Get<TCurrencyEdit>(u"curPayoutROR"_s), u"30"_s);
    EXPECT_DOUBLE_EQ(frame.EditedSavingsAct()->OwnPayoutROR(), 30);
    Choose(u"icbPayoutMethod"_s, rpmInterest);
    // 30 was accepted for the annuity, but interest payout stops at 12. Changing the method
    // therefore cuts the rate in the box and, as the next line checks, in the account too.
    EXPECT_DOUBLE_EQ(Get<TCurrencyEdit>(u"curPayoutROR"_s)->Value(), 12);
    EXPECT_DOUBLE_EQ(frame.EditedSavingsAct()->OwnPayoutROR(), 12);
    Choose(u"icbPayoutMethod"_s, rpmPercentOfAct);
    EXPECT_TRUE(Shown(u"curPayoutPercent"_s));
    EXPECT_FALSE(Shown(u"curPayoutMonthlyDollar"_s));
    // "Start Date" proposes the last day of the month five years after
    // retirement (June 2035 for a retirement in June 2030).
    Choose(u"icbDistStartMethod"_s, sdsmDate);
    EXPECT_TRUE(Shown(u"dteDistStartDate"_s));
    // No date was typed: choosing the method is enough to put the proposed date into the account.
    EXPECT_EQ(frame.EditedSavingsAct()->DistStartMethod(), sdsmDate);
    EXPECT_EQ(frame.EditedSavingsAct()->DistStartValue(), EncodeDate(2035, 6, 30));
}

TEST_F(SavingsEditorFrame, DeletingTheLastAccountShowsTheNoAccountGroup)
{
    TframePenCashFlowSavings& frame = Open();
    frame.AddAccount();
    QCoreApplication::processEvents();
    // The id is kept in a local because AccountID goes back to 0 once the account is deleted.
    const int id = frame.AccountID();
    ASSERT_GT(id, 0);
    frame.DeleteAccount(id);
    EXPECT_EQ(frame.AccountID(), 0);
    EXPECT_TRUE(Shown(u"lgNoAct"_s));
    EXPECT_EQ(FHome->Calcs.SavingsActs().Count(), 0);
    THome other(*FDM);
    // Only one account was added, so null here means that its row is gone from the database.
    EXPECT_EQ(Stored(other), nullptr);
}

TEST_F(SavingsEditorFrame, PictureOfAFilledAccount)
{
    // The program's caption looks, as at start-up.
    TLayoutLAFOwner looks;
    TframePenCashFlowSavings& frame = Open();
    frame.AddAccount();
    QCoreApplication::processEvents();
    Get<QLineEdit>(u"edtActName"_s)->setText(u"Rollover IRA"_s);
    // Setting the text from code does not leave the field, so the exit handler that takes the name
    // over is called directly.
    frame.edtActNameExit();
    Type(Get<TCurrencyEdit>(u"curBalance"_s), u"185000"_s);
    Type(Get<TCurrencyEdit>(u"curAccumROR"_s), u"6"_s);
    TRetireActContribLayoutEditors& contribs = frame.ContribEditors();
    contribs.Find<TImageComboBox>(u"icbContribLimitType"_s)->SetEditValue(9);
    contribs.Find<TImageComboBox>(u"icbContribMethod"_s)->SetEditValue(int(radmDollar));
    Type(contribs.Find<TCurrencyEdit>(u"curContribDollar"_s), u"550"_s);
    contribs.Find<TImageComboBox>(u"icbAnnualIncMethod"_s)->SetEditValue(int(sadimIncContribPercent));
    Type(contribs.Find<TCurrencyEdit>(u"curAnnualIncPercentage"_s), u"3"_s);
    Choose(u"icbPayoutMethod"_s, rpmAmortizeWithInflation);
    Type(Get<TCurrencyEdit>(u"curPayoutROR"_s), u"5"_s);
    // Gives the event loop time to finish layout and painting before the window is grabbed.
    QTest::qWait(80);
    // The folder lies below the working directory, so where the picture ends up depends on where
    // the test is started.
    const QString dir = QDir::currentPath() + u"/artifacts/gap-accounts"_s;
    QDir().mkpath(dir);
    // Saving the picture is the whole check; its content is not compared with anything.
    EXPECT_TRUE(FWindow.grab().save(dir + u"/gap-accounts-savings-1366x768.png"_s));
}

TEST_F(SavingsEditorFrame, AFutureChangeAndDetailedChangesAreStoredAndShownAgain)
{
    TframePenCashFlowSavings& frame = Open();
    frame.AddAccount();
    TRetireActContribLayoutEditors& contribs = frame.ContribEditors();
    contribs.Find<TImageComboBox>(u"icbContribMethod"_s)->SetEditValue(int(radmPercentOfPay));
    Type(contribs.Find<TCurrencyEdit>(u"curContribPercent"_s), u"5"_s);
    contribs.Find<QCheckBox>(u"chkFutureChangeContrib"_s)->setChecked(true);
    Type(contribs.Find<TCurrencyEdit>(u"curYearsBeforeContribChange"_s), u"4"_s);
    contribs.Find<TImageComboBox>(u"icbFutureContribMethod"_s)->SetEditValue(int(radmDollar));
    Type(contribs.Find<TCurrencyEdit>(u"curFutureContribDollar"_s), u"800"_s);
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join(u"\n"_s).toStdString();

    TSavingsAct* account = frame.EditedSavingsAct();
    ASSERT_TRUE(account->ChangeContrib());
    // A single future change is kept as one event in the same list that the detailed changes use
    // further down.
    ASSERT_EQ(account->CustomContribChanges().Events().Count(), 1);
    {
        // The block ends this home before the detailed changes are made; they are read back
        // through another one.
        THome other(*FDM);
        TSavingsAct* stored = Stored(other);
        ASSERT_NE(stored, nullptr);
        EXPECT_TRUE(stored->ChangeContrib());
        EXPECT_DOUBLE_EQ(stored->DepPercent(), 5);
        ASSERT_EQ(stored->CustomContribChanges().Events().Count(), 1);
        const TContribChangeEvent& change = *stored->CustomContribChanges().Events().Items(0);
        EXPECT_EQ(change.ContribMethod(), radmDollar);
        EXPECT_EQ(change.DollarContrib(), Currency(800));
        EXPECT_DOUBLE_EQ(change.Years(), 4);
        EXPECT_EQ(stored->RetireBalance(), account->RetireBalance());
    }
    // Shown again as entered.
    frame.LoadAccount(0);
    // Account 0 was loaded first to empty the editor. What is shown now must come from the account
    // and cannot be left over from typing.
    frame.LoadAccount(account->GetActID());
    EXPECT_TRUE(contribs.ChangeFutureContrib());
    EXPECT_DOUBLE_EQ(contribs.YearsBeforeContribChange(), 4);
    EXPECT_EQ(contribs.FutureContribMethod(), radmDollar);
    EXPECT_DOUBLE_EQ(contribs.FutureContribValue(), 800);

    // Detailed changes instead: two rows keyed by calendar year.
    contribs.Find<QCheckBox>(u"chkFutureChangeContrib"_s)->setChecked(false);
    contribs.Find<TImageComboBox>(u"icbAnnualIncMethod"_s)->SetEditValue(int(sadimCustomize));
    contribs.Find<TImageComboBox>(u"icbChangesEventType"_s)->SetEditValue(int(ccetCalendarYear));
    // The list may still hold the event of the future change. Starting from an empty list makes
    // the two rows below 0 and 1.
    contribs.DataSource().Events()->Clear();
    contribs.AppendChange();
    contribs.AppendChange();
    // 2027 and 2028 to begin with; a change keeps its place in year order.
    ASSERT_TRUE(contribs.EditChange(1, ccciCalendarYear, 2035));
    // Row 1 was moved first, giving 2027 and 2035, so 2030 stays in row 0. In the other order 2030
    // would pass 2028 and the two rows would change places.
    ASSERT_TRUE(contribs.EditChange(0, ccciCalendarYear, 2030));
    ASSERT_TRUE(contribs.EditChange(0, ccciValue, 7.5));
    ASSERT_TRUE(contribs.EditChange(1, ccciValue, 9.0));
    // The two kinds of change exclude each other: after the switch the list holds detailed changes
    // and the future change is off.
    EXPECT_FALSE(account->ChangeContrib());
    EXPECT_EQ(account->DepositInc().Method(), sadimCustomize);
    ASSERT_EQ(account->CustomContribChanges().Events().Count(), 2);
    THome other(*FDM);
    TSavingsAct* stored = Stored(other);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->CustomContribChanges().ChangeMethodID(), int(ccetCalendarYear));
    ASSERT_EQ(stored->CustomContribChanges().Events().Count(), 2);
    EXPECT_EQ(stored->CustomContribChanges().Events().Items(0)->CalendarYear(), 2030);
    // The values come back as percents because the contribution method chosen at the start was
    // percent of pay.
    EXPECT_DOUBLE_EQ(stored->CustomContribChanges().Events().Items(0)->PercentContrib(), 7.5);
    EXPECT_EQ(stored->CustomContribChanges().Events().Items(1)->CalendarYear(), 2035);
    EXPECT_DOUBLE_EQ(stored->CustomContribChanges().Events().Items(1)->PercentContrib(), 9);
    EXPECT_EQ(stored->RetireBalance(), account->RetireBalance());
}

TEST_F(SavingsEditorFrame, TheSettingsDefaultRateAppliesToTheCaseWhileTheEnteredOneIsStored)
{
    TframePenCashFlowSavings& frame = Open();
    frame.AddAccount();
    Choose(u"icbPayoutMethod"_s, rpmInterest);
    Type(Get<TCurrencyEdit>(u"curPayoutROR"_s), u"5"_s);
    // These are the settings of the case in FHome, changed in memory after the account's own rate
    // was stored.
    TRetireCalcSettings& settings = FHome->Calcs.Settings();
    settings.SetUseDefaultPayoutMethod(true);
    settings.SetDefaultPayoutMethod(rpmInterest);
    settings.SetUseDefaultPayoutROR(true);
    settings.SetDefaultPayoutROR(3);
    // The settings were changed from outside the editor, so it is told to bring its controls up to
    // date.
    frame.UpdateControls();
    EXPECT_FALSE(Shown(u"curPayoutROR"_s));
    EXPECT_TRUE(Shown(u"lliPayoutRORDefault"_s));
    TSavingsAct* account = frame.EditedSavingsAct();
    // OwnPayoutROR stays at the 5 entered for the account, while PayoutROR gives the rate in
    // force, here the default of 3.
    EXPECT_DOUBLE_EQ(account->OwnPayoutROR(), 5);
    EXPECT_DOUBLE_EQ(account->PayoutROR(), 3);
    THome other(*FDM);
    TSavingsAct* stored = Stored(other);
    ASSERT_NE(stored, nullptr);
    // The default must not be written over the entered rate, or switching the default off later
    // could not bring 5 back.
    EXPECT_DOUBLE_EQ(stored->OwnPayoutROR(), 5);
}

TEST_F(SavingsEditorFrame, TheActiveBoxShowsInAdvancedModeOnly)
{
    TframePenCashFlowSavings& frame = Open();
    frame.AddAccount();
    EXPECT_FALSE(Shown(u"lcbActActive"_s));
    // Hiding the box does not change the account: a new one is active in basic mode too.
    EXPECT_TRUE(frame.EditedSavingsAct()->ActActive());

    // The mode is fixed when a frame is created, so the advanced editor is a second frame with a
    // home of its own in the same window.
    THome advancedHome(*FDM);
    auto* advanced = static_cast<TframePenCashFlowSavings*>(
        SavingsEditorClass().Create(&FWindow, advancedHome.Calcs, advancedHome.Module, aemAdvanced));
    advanced->AfterCreate();
    advanced->SetAllowUpdating(true);
    // The account was added through the other home. It has to be read into this case before
    // LoadAccount can find its id.
    SavingsEditorClass().LoadAccounts(advancedHome.Module, advancedHome.Calcs);
    advanced->LoadAccount(frame.AccountID());
    // A child created in a window that is already visible stays hidden until it is shown, and the
    // visibility check below would fail.
    advanced->show();
    auto* active = advanced->findChild<QCheckBox*>(u"lcbActActive"_s);
    ASSERT_TRUE(active);
    EXPECT_TRUE(active->isVisibleTo(&FWindow));
    active->setChecked(false);
    EXPECT_FALSE(advanced->findChild<TLayoutGroup*>(u"lgActInfo"_s)->isEnabled());
    EXPECT_FALSE(advanced->EditedSavingsAct()->ActActive());
    // The frame works on advancedHome, which ends with this test, while its parent window lives
    // longer. It therefore has to go first.
    delete advanced;
}

TEST_F(SavingsEditorFrame, TheDebugMenuOpensTheAccumulationWindowOnceWithTheEditedAccount)
{
    TframePenCashFlowSavings& frame = Open();
    // Only with /debug on the command line.
    EXPECT_FALSE(Shown(u"btnDebug"_s));
    EXPECT_FALSE(Get<QAction>(u"actShowTransfers"_s)->isVisible());
    frame.AddAccount();
    Type(Get<TCurrencyEdit>(u"curBalance"_s), u"40000"_s);
    // Triggering the action runs the command without its button, which is hidden here.
    Get<QAction>(u"actShowActAccumGrid"_s)->trigger();
    TfrmActAccumGrid* window = frame.ActAccumGrid();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Grids()->AccountCount(), 1);
    // Asking again while the window is open gives back the same window and not a second one.
    EXPECT_EQ(frame.ShowActAccumGrid(), window);
    window->close();
    // Lets the close run to its end. After it the frame has let go of the window, and the local
    // pointer must not be used any more.
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.ActAccumGrid(), nullptr);
}
