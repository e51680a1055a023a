// The other-accounts window of the projection on a real projection case:
// rows added, renamed and deleted, written back into the case's savings
// accounts when the window is left, the footer totals, and the estimate of
// each account's balance at retirement.
#include "paycalc/ui/PayProjOtherAccounts.h"

#include "core/types/Clock.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireCalcs.h"
#include "plans/RetirePerson.h"
#include "tests/support/ScriptedUi.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

// Sets up a client, a window and a scripted user interface for each test. The window works on rows
// of its own: show() loads them from the case, edits change only the rows, and Deactivate(), as
// when the window is left, writes them back to the case's savings accounts.
class PayProjOtherAccounts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Done before the case is created, since the case makes its client from the registered
        // kinds of person.
        RegisterRetirePersonKind();
        FCalcs = std::make_unique<TRetireCalcs>(false);
        // Born on 15 June 1976 and retiring at 65, the client retires in the summer of 2041, which
        // fixes the number of months in the estimate test.
        FCalcs->Client()->SetDOB(EncodeDate(1976, 6, 15));
        FCalcs->Client()->SetRetireAgeInt(65);
        // Keeps the interface that was active, so TearDown() can put it back for the tests that
        // follow.
        FBefore = SetUi(&FUi);
        FWindow = std::make_unique<TfrmPayProjActs>();
        FWindow->SetRetireCalcs(FCalcs.get());
        // The yearly rate in percent, used for the estimates and also given to accounts added in
        // the window.
        FWindow->SetAccumROR(6);
        // The employer's accounts; a row may not take one of these names.
        FWindow->CurrentActNames() = {u"403(b)"_s, u"403(b) Roth"_s};
        FWindow->OnDataChanged = [this](QObject*) { ++FChanges; };
    }
    void TearDown() override
    {
        // The window goes first because it holds a plain pointer to the case. The scripted
        // interface is a member of this fixture, so the former one must be back before the fixture
        // ends.
        FWindow.reset();
        SetUi(FBefore);
        FCalcs.reset();
    }
    // Puts an account into the case as if saved earlier. It has to be called before show(), which
    // is when the rows are read.
    TSavingsAct* AddStored(int aID, const QString& aName, double aBalance)
    {
        TSavingsAct* act = FCalcs->SavingsActs().AddDefault(aID);
        act->SetName(aName);
        act->SetBalance(Currency(aBalance));
        return act;
    }

    // Fixes the current date, without which the months to retirement and so the estimate would
    // change from day to day.
    TFixedClock FClock{EncodeDate(2026, 3, 2)};
    // Takes its replies from Answers and records what was asked or told in Questions.
    TScriptedUi FUi;
    IUi* FBefore = nullptr;
    std::unique_ptr<TRetireCalcs> FCalcs;
    std::unique_ptr<TfrmPayProjActs> FWindow;
    int FChanges = 0;
};

TEST_F(PayProjOtherAccounts, TheWindowIsCaptionedAndNotesTheSharedAccounts)
{
    EXPECT_EQ(FWindow->windowTitle(), u"Other Retirement Income Accounts"_s);
    auto* note = FWindow->findChild<QLabel*>(u"lblNote"_s);
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().contains(u"Accounts are synchronized with the Retirement Investments"_s));
    EXPECT_EQ(FWindow->btnClose->text(), u"&Close"_s);
}

TEST_F(PayProjOtherAccounts, AddedRowsBecomeAccountsOfTheCaseWhenTheWindowIsLeft)
{
    AddStored(11, u"Brokerage"_s, 25000);
    // Loads the one stored account as row 0; the added rows therefore start at index 1.
    FWindow->show();
    ASSERT_EQ(FWindow->Rows().size(), 1u);
    EXPECT_EQ(FChanges, 0) << "loading reports no change";
    FWindow->btnAdd->click();
    FWindow->btnAdd->click();
    ASSERT_EQ(FWindow->Rows().size(), 3u);
    // Rows that are not yet in the case get negative numbers counting down, -1 and then -2, so
    // they cannot collide with a stored number such as 11.
    EXPECT_EQ(FWindow->Rows()[1].ID, -1);
    EXPECT_EQ(FWindow->Rows()[1].Name, u"Retirement Account #1"_s);
    EXPECT_EQ(FWindow->Rows()[2].ID, -2);
    EXPECT_EQ(FWindow->Rows()[2].Name, u"Retirement Account #2"_s);
    EXPECT_TRUE(FWindow->SetRowBalance(1, 1234.56));
    EXPECT_EQ(FWindow->Rows()[1].CurrBalance, 1235) << "whole dollars";
    // Not a number is refused, which the return value reports.
    EXPECT_FALSE(FWindow->SetRowBalance(1, std::nan("")));
    // Two added rows and one accepted balance make at least three notices.
    EXPECT_GE(FChanges, 3);

    // Still the case's one account until the window is left.
    EXPECT_EQ(FCalcs->SavingsActs().Count(), 1);
    FWindow->Deactivate();
    TSavingsActs& acts = FCalcs->SavingsActs();
    ASSERT_EQ(acts.Count(), 3);
    // Searched by number, so the test does not rely on where the new account ends up. It keeps the
    // -1 of its row.
    const int added = acts.IndexOfActID(-1);
    ASSERT_GE(added, 0);
    EXPECT_EQ(acts[added]->Name(), u"Retirement Account #1"_s);
    EXPECT_EQ(acts[added]->Balance(), Currency(1235));
    // The 6 is the accumulation rate given to the window in SetUp(). The values that follow are
    // defaults for a new account, with no deposit.
    EXPECT_EQ(acts[added]->PreRetireInt(), 6);
    EXPECT_EQ(acts[added]->PayoutMethod(), rpmAmortizeWithInflation);
    EXPECT_EQ(acts[added]->DepType(), radmDollar);
    EXPECT_EQ(acts[added]->DepPerYear(), 12);
    EXPECT_EQ(acts[added]->DepDollar(), Currency());
    // The footer of the balances is the case's total once written back.
    EXPECT_DOUBLE_EQ(FWindow->TotalCurrBalance(), 25000 + 1235);
    // 25,000 + 1,235 = 26,235, using the rounded balance of the added row.
    EXPECT_EQ(FWindow->lblFooterCurrBalance->text(), FormatCurrencyText(26235, 0));
}

TEST_F(PayProjOtherAccounts, ADeletedRowDeletesTheAccountWhenTheWindowIsLeft)
{
    AddStored(11, u"Brokerage"_s, 25000);
    AddStored(12, u"Old IRA"_s, 8000);
    FWindow->show();
    // DeleteFocusedRow() acts on the grid's current row, here "Brokerage".
    FWindow->grdActs->setCurrentIndex(FWindow->grdActs->model()->index(0, 0));
    // The reply is queued first, because the question is asked and answered inside the call.
    // Cancel must leave both rows in place.
    FUi.Answers.push_back(mrCancel);
    EXPECT_FALSE(FWindow->DeleteFocusedRow());
    ASSERT_EQ(FUi.Questions.size(), 1u);
    EXPECT_EQ(FUi.Questions[0].Caption, u"Delete Account?"_s);
    EXPECT_EQ(FUi.Questions[0].Text, u"Do you want to delete \"Brokerage\"?"_s);
    EXPECT_EQ(FWindow->Rows().size(), 2u);
    FUi.Answers.push_back(mrOk);
    EXPECT_TRUE(FWindow->DeleteFocusedRow());
    EXPECT_EQ(FWindow->Rows().size(), 1u);
    EXPECT_EQ(FCalcs->SavingsActs().Count(), 2) << "nothing is deleted before the window is left";
    FWindow->Deactivate();
    ASSERT_EQ(FCalcs->SavingsActs().Count(), 1);
    // Number 12 is left, so the row that was focused went and not its neighbour.
    EXPECT_EQ(FCalcs->SavingsActs()[0]->GetActID(), 12);
    EXPECT_DOUBLE_EQ(FWindow->TotalCurrBalance(), 8000);
}

TEST_F(PayProjOtherAccounts, ANameLikeAnEmployerAccountIsChangedWithAWarning)
{
    // A second source of taken names besides the employer's accounts, asked through a callback.
    FWindow->OnGetClientActNames = [] { return QStringList{u"Rental House"_s}; };
    FWindow->show();
    FWindow->btnAdd->click();
    // True although the name was altered: the entry is accepted, with a suffix that makes it
    // unique.
    EXPECT_TRUE(FWindow->SetRowName(0, u"403(b)"_s));
    EXPECT_EQ(FWindow->Rows()[0].Name, u"403(b)_1"_s);
    ASSERT_EQ(FUi.Questions.size(), 1u);
    EXPECT_EQ(FUi.Questions[0].Text, u"Account name already in use.  The account name was modified."_s);
    EXPECT_EQ(FUi.Questions[0].Kind, mtWarning);
    // Differs from the taken name only in case and still counts as the same. The capitals as typed
    // are kept when the suffix is added.
    EXPECT_TRUE(FWindow->SetRowName(0, u"RENTAL HOUSE"_s));
    EXPECT_EQ(FWindow->Rows()[0].Name, u"RENTAL HOUSE_1"_s);
    EXPECT_TRUE(FWindow->SetRowName(0, u"Cash"_s));
    EXPECT_EQ(FWindow->Rows()[0].Name, u"Cash"_s);
    EXPECT_EQ(FUi.Questions.size(), 2u) << "a free name warns of nothing";
}

TEST_F(PayProjOtherAccounts, TheEstimateAtRetirementGrowsAtTheAccumulationRate)
{
    AddStored(11, u"Brokerage"_s, 10000);
    FWindow->show();
    // A copy, so it can still be passed in after the case is taken away at the end of the test.
    const TPayProjActRow row = FWindow->Rows()[0];
    // At 0 % and without deposits the balance is what it is today.
    FWindow->SetAccumROR(0);
    // Growth factor 1 for each month leaves 10,000 unchanged.
    EXPECT_EQ(FWindow->EstRetireBalanceText(row), FormatCurrencyText(10000, 0));
    FWindow->SetAccumROR(6);
    const QString grown = FWindow->EstRetireBalanceText(row);
    // 6 % compounded monthly (FV = PV x (1 + 0.06 / 12)^n) from March 2026
    // to retirement at 65 in the summer of 2041: 185 months, 10,000 x
    // 1.005^185 = 25,161.
    EXPECT_EQ(grown, FormatCurrencyText(std::round(10000 * std::pow(1.005, 185)), 0));
    // The footer is computed separately from the row, so with one account both must give the same
    // text.
    EXPECT_EQ(FWindow->FooterEstRetireBalanceText(), grown) << "one row: the footer is its estimate";
    // Without a case there is nothing to project.
    FWindow->SetRetireCalcs(nullptr);
    // The row still holds its balance; what is missing is the retirement date to project it to.
    EXPECT_EQ(FWindow->EstRetireBalanceText(row), u"N/A"_s);
    EXPECT_EQ(FWindow->TotalCurrBalance(), 0);
}
