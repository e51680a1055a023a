// The rows of the benefit options grid on the three-option plan of the
// account tests (single life; joint and 50 % at 90 %; joint and 100 % at
// 85 %): values against the option objects, the elected option kept, hidden
// options skipped, the popup text in percent cells, the change tolerances
// and the refused edits.
#include "gap/DBCalcOverviewClass.h"

#include "GapReportTestSupport.h"

#include "core/types/Clock.h"
#include "core/types/Exception.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/NeedsRegistration.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DBActOptions.h"
#include "plans/model/DBPlanOptions.h"
#include "plans/model/PensionPlan.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Drives the grid's row object, TDBOptionData, against a real pension account and checks both
// directions: the cells against the option objects, and edits made through SetValue against what
// the options then hold. Open builds the household, the account and the row object, and a test
// calls it before anything else, again for each case that needs untouched options. The callbacks
// feed counters and an error list, so tests can tell a silent edit from a reported one. After a
// change made outside the grid, UpdateData has to run before the rows are read.
class DBOptionDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterNeedModelClasses();
        RegisterRetirePersonKind();
    }
    void Open(const QString& aPlanText = DBAccountPlanText())
    {
        FCalcs = std::make_unique<TRetireCalcs>(false);
        FAct = GapDBHousehold(*FCalcs, aPlanText);
        ASSERT_NE(FAct, nullptr);
        // The account is calculated before the row object reads it, so the first UpdateData
        // already finds option values.
        FAct->Calculate();
        FData = std::make_unique<TDBOptionData>(FCalcs.get());
        FData->OnDataChanged = [this] { ++FDataChanges; };
        FData->OnEditedData = [this] { ++FEdits; };
        FData->OnError = [this](const QString& aTitle, const QString& aText) { FErrors << aTitle + u": "_s + aText; };
        // Twelve months here match the one year passed to SavingsWith when the SavingsInMonths
        // column is checked.
        FData->SetMonthsToWait(12);
        FData->SetDBAct(FAct);
        FData->UpdateData();
        // Choosing the account and filling the rows may already have fired the callbacks, so the
        // counters start again from zero and a test counts its own edits alone.
        FDataChanges = 0;
        FEdits = 0;
        FErrors.clear();
    }
    // The savings with option aIndex elected, read straight from the case.
    double SavingsWith(int aIndex, double aYears)
    {
        // The savings depend on which option is elected, so the election is switched for the
        // reading and put back afterwards. Without that, later checks would run on a different
        // household.
        const int before = FAct->ActiveOptionIdx();
        FAct->SetActiveOptionIdx(aIndex);
        const double savings = FCalcs->RetireValues().GetMonthlySavingsNeeded(csClient, aYears).ToDouble();
        FAct->SetActiveOptionIdx(before);
        return savings;
    }

    // Constructed with the fixture and so in force before Open builds a household on today's date.
    TFixedClock FClock{EncodeDate(2026, 6, 15)};
    std::unique_ptr<TRetireCalcs> FCalcs;
    TDBAccount* FAct = nullptr;
    // Declared after FCalcs, which it is built on, so at the end of a test it is destroyed first.
    std::unique_ptr<TDBOptionData> FData;
    int FDataChanges = 0;
    int FEdits = 0;
    QStringList FErrors;
};

TEST_F(DBOptionDataTest, EachVisibleOptionGivesARowWithItsValuesAgainstThePrimary)
{
    Open();
    ASSERT_EQ(FData->RecordCount(), 3);
    TDBActBaseOption* primary = FAct->Options()[0];
    // What the primary pays up to the client's life expectancy, the yardstick for the lifetime
    // cost of the other rows.
    const Currency primaryLifetime =
        FAct->GetClientIncomeThroughDate(primary, FCalcs->Client()->RetireLifeExpectDate());
    for (int r = 0; r < 3; ++r)
    {
        SCOPED_TRACE(r);
        TDBActBaseOption* o = FAct->Options()[r];
        const TDBAccountGridOption& row = FData->GridData().Items(r);
        EXPECT_EQ(row.ID, o->OptionID());
        EXPECT_EQ(row.Name, o->Name());
        EXPECT_EQ(row.IsPrimary, r == 0);
        EXPECT_EQ(FData->GetValue(r, dbogiBothIncome).toDouble(), o->MonthlyValue().ToDouble());
        EXPECT_EQ(FData->GetValue(r, dbogiClientIncome).toDouble(), o->ClientValue().ToDouble());
        EXPECT_EQ(FData->GetValue(r, dbogiSpouseIncome).toDouble(), o->SpouseValue().ToDouble());
        // The cost is the monthly income given up against the primary: if that pays 1000 and the
        // option 900, the cell reads 100.
        EXPECT_DOUBLE_EQ(FData->GetValue(r, dbogiInitialCost).toDouble(),
                         (primary->MonthlyValue() - o->MonthlyValue()).ToDouble());
        const Currency lifetime = FAct->GetClientIncomeThroughDate(o, FCalcs->Client()->RetireLifeExpectDate());
        EXPECT_DOUBLE_EQ(FData->GetValue(r, dbogiLifetimeCost).toDouble(),
                         r == 0 ? 0.0 : (primaryLifetime - lifetime).ToDouble());
        // Each row shows the savings as if its own option were elected, whichever one really is.
        EXPECT_DOUBLE_EQ(row.SavingsToday, SavingsWith(r, 0));
        EXPECT_DOUBLE_EQ(row.SavingsInMonths, SavingsWith(r, 1));
    }
    // The primary reads 100 % of itself, at no cost; the others their
    // table's share.
    EXPECT_EQ(FData->GetValue(0, dbogiBothPercent).toDouble(), 100.0);
    EXPECT_EQ(FData->GetValue(0, dbogiInitialCost).toDouble(), 0.0);
    // The percent comes out of floating-point arithmetic, so it is compared with a small margin
    // instead of exactly.
    EXPECT_NEAR(FData->GetValue(1, dbogiBothPercent).toDouble(), 90.0, 1e-9);
    EXPECT_NEAR(FData->GetValue(2, dbogiBothPercent).toDouble(), 85.0, 1e-9);
    // The 85 % option pays less than the 90 % one over the same lifetime, so it must cost more.
    EXPECT_GT(FData->GetValue(2, dbogiLifetimeCost).toDouble(), FData->GetValue(1, dbogiLifetimeCost).toDouble());
    // The survivor percents as text.
    EXPECT_EQ(FData->GetValue(1, dbogiSpousePercent).toString(), u"50.0000%"_s);
    EXPECT_EQ(FData->GetValue(2, dbogiSpousePercent).toString(), u"100.0000%"_s);
    // Nothing outside the rows or the items.
    EXPECT_FALSE(FData->GetValue(3, dbogiName).isValid());
    EXPECT_FALSE(FData->GetValue(-1, dbogiName).isValid());
    // The item count is one past the last valid item, the nearest value that must be refused.
    EXPECT_FALSE(FData->GetValue(0, DBOptionGridItemCount).isValid());
}

TEST_F(DBOptionDataTest, TheElectedOptionStaysElectedAndIsTheSelectedRow)
{
    Open();
    for (int elected : {0, 1, 2})
    {
        SCOPED_TRACE(elected);
        FAct->SetActiveOptionIdx(elected);
        // Taken before the refresh: if UpdateData left another option elected, this figure would
        // no longer match afterwards.
        const double savingsBefore = FCalcs->RetireValues().GetMonthlySavingsNeeded(csClient, 0).ToDouble();
        FData->UpdateData();
        EXPECT_EQ(FAct->ActiveOptionIdx(), elected);
        for (int r = 0; r < FData->RecordCount(); ++r)
            EXPECT_EQ(FData->GetValue(r, dbogiSelected).toBool(), r == elected);
        EXPECT_DOUBLE_EQ(FCalcs->RetireValues().GetMonthlySavingsNeeded(csClient, 0).ToDouble(), savingsBefore);
        EXPECT_DOUBLE_EQ(FData->GridData().Items(elected).SavingsToday, savingsBefore);
    }
}

TEST_F(DBOptionDataTest, HiddenOptionsLeaveNoRowAndNoGap)
{
    struct Case
    {
        const char* What;
        bool SpouseDOB;           // the survivor options need the spouse's birth date
        bool LastNeedsNoSpouseDOB;   // the joint and 100 % option asks no birth date
        QStringList Names;
    };
    const Case cases[] = {
        {"all shown", true, false, {u"Single Life"_s, u"Joint and 50% Survivor"_s, u"Joint and 100% Survivor"_s}},
        {"middle hidden", false, true, {u"Single Life"_s, u"Joint and 100% Survivor"_s}},
        {"only the primary", false, false, {u"Single Life"_s}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.What);
        QString text = DBAccountPlanText();
        // Searching from the end changes the last option's flag and leaves the earlier ones alone.
        // 25 is the length of the replaced text, "OptionRequiresSpouseDOB=1".
        if (c.LastNeedsNoSpouseDOB)
            text.replace(text.lastIndexOf(u"OptionRequiresSpouseDOB=1"_s), 25, u"OptionRequiresSpouseDOB=0"_s);
        Open(text);
        if (!c.SpouseDOB)
        {
            // The spouse and the birth date both go, and the account is recalculated before the
            // refresh so that the options' visibility follows the new state.
            FCalcs->SetHasSpouse(false);
            FCalcs->Client()->InvalidateSpouseDOB();
            FAct->Calculate();
            FData->UpdateData();
        }
        QStringList names;
        for (int r = 0; r < FData->RecordCount(); ++r)
            names << FData->GetValue(r, dbogiName).toString();
        EXPECT_EQ(names, c.Names);
        // Election by row goes by visible position.
        if (FData->RecordCount() > 1)
        {
            // With the middle option hidden, row 1 stands for the option at index 2. Using the row
            // number as an option index would elect the hidden one.
            FData->SetValue(1, dbogiSelected, true);
            EXPECT_EQ(FAct->ActiveOption()->Name(), c.Names[1]);
        }
    }
}

TEST_F(DBOptionDataTest, ThePopupTextInAPercentCellStoresMinusOneAndReadsBack)
{
    Open();
    const QString popup = FAct->DBPlan().Options().PopupText();
    ASSERT_FALSE(popup.isEmpty());
    // The text is recognised in any case, but the cell later shows the plan's own spelling.
    for (const QString& typed : {popup, popup.toUpper(), popup.toLower()})
    {
        SCOPED_TRACE(typed.toStdString());
        // A fresh household for each spelling, since the edit before it has already stored -1 in
        // the option.
        Open();
        FData->SetValue(1, dbogiClientPercent, typed);
        // -1 marks the percent as replaced by the popup text; the refresh below turns it back into
        // that text.
        EXPECT_EQ(FAct->Options()[1]->ClientPercent(), -1.0);
        EXPECT_EQ(FEdits, 1);
        FData->UpdateData();
        EXPECT_EQ(FData->GetValue(1, dbogiClientPercent).toString(), popup);
    }
}

TEST_F(DBOptionDataTest, EditsWithinTheToleranceChangeNothingAndBeyondItChangeOnce)
{
    struct Case
    {
        TDBOptionGridItem Item;
        double Small;   // within the tolerance
        double Large;   // beyond it
    };
    // Dollar amounts and the percent of the primary share one tolerance. The spouse percent has a
    // finer one, which fits its four decimals on screen: 0.00005 is half of the last digit in
    // "50.0000%".
    const Case cases[] = {
        {dbogiBothIncome, 0.005, 1.0},
        {dbogiBothPercent, 0.005, 1.0},
        {dbogiClientIncome, 0.005, 1.0},
        {dbogiSpousePercent, 0.00005, 1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.Item));
        Open();
        auto current = [this, &c] {
            TDBActBaseOption* o = FAct->Options()[1];
            switch (c.Item)
            {
            case dbogiBothIncome: return o->MonthlyValue().ToDouble();
            case dbogiBothPercent: return o->PercentOfPrimary();
            case dbogiClientIncome: return o->ClientValue().ToDouble();
            default: return o->SpousePercent();
            }
        };
        const double before = current();
        // The small step goes first, while the counters are still zero, so the single count after
        // the large step belongs to that step alone.
        FData->SetValue(1, c.Item, before + c.Small);
        EXPECT_EQ(FEdits, 0);
        EXPECT_EQ(FDataChanges, 0);
        // An edit within the tolerance mustn't mark the option as customized either.
        EXPECT_FALSE(FAct->Options()[1]->Customized());
        FData->SetValue(1, c.Item, before + c.Large);
        EXPECT_EQ(FEdits, 1);
        EXPECT_EQ(FDataChanges, 1);
        EXPECT_TRUE(FAct->Options()[1]->Customized());
    }
}

TEST_F(DBOptionDataTest, ThePrimaryRowTakesOnlyItsBothAliveIncome)
{
    Open();
    for (TDBOptionGridItem item : {dbogiBothPercent, dbogiClientIncome, dbogiClientPercent, dbogiSpouseIncome,
                                   dbogiSpousePercent, dbogiName})
    {
        SCOPED_TRACE(int(item));
        try
        {
            FData->SetValue(0, item, 10.0);
            // Reached if SetValue returns normally; without it a silently accepted edit would
            // pass.
            ADD_FAILURE() << "no exception";
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(e.Message(), u"Data access to Primary Option field not allowed. Unable to set value."_s);
        }
    }
    // The refusals must come before any reporting, so six attempts leave the edit count at zero.
    EXPECT_EQ(FEdits, 0);
    const double primary = FAct->Options()[0]->MonthlyValue().ToDouble();
    FData->SetValue(0, dbogiBothIncome, primary + 25);
    EXPECT_EQ(FEdits, 1);
    EXPECT_NEAR(FAct->Options()[0]->MonthlyValue().ToDouble(), primary + 25, 0.005);
}

TEST_F(DBOptionDataTest, ARowWhoseOptionIsGoneRaisesAndWithoutAnAccountNothingHappens)
{
    Open();
    // No option has this ID, which stands in for one removed after the rows were filled. The edit
    // finds its option by the row's ID, and the message names it by the row's stored name.
    FData->GridData().Items(2).ID = 9999;
    try
    {
        FData->SetValue(2, dbogiBothIncome, 5.0);
        ADD_FAILURE() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"Unable to locate option to edit: \"Joint and 100% Survivor\"."_s);
    }
    FData->SetDBAct(nullptr);
    // Taking the account away counts as a data change of its own, before any refresh.
    EXPECT_EQ(FDataChanges, 1);
    // Without an account the edit is dropped without an exception, unlike the missing option
    // above.
    FData->SetValue(1, dbogiBothIncome, 5.0);
    EXPECT_EQ(FEdits, 0);
    FData->UpdateData();
    EXPECT_EQ(FData->RecordCount(), 0);
}

TEST_F(DBOptionDataTest, ARefusedSpouseDollarIsReportedAndStillCountsAsAChange)
{
    Open();
    // The plan lets the survivor's income range up to 60 % of the option's.
    TDBPlanOption& plan = static_cast<TDBActOption*>(FAct->Options()[1])->Plan();
    // The limits are percents of the option's monthly income and are set on the account's own plan
    // option, so the next edit already meets them.
    plan.MinCustomSpousePercent = 10;
    plan.MaxCustomSpousePercent = 60;
    const double both = FAct->Options()[1]->MonthlyValue().ToDouble();
    // Asks for 100 % where 60 % is the most. With a monthly income of 900 the spouse gets 540, and
    // the message reports the cut.
    FData->SetValue(1, dbogiSpouseIncome, both);
    EXPECT_EQ(FEdits, 1);
    ASSERT_EQ(FErrors.size(), 1);
    EXPECT_TRUE(FErrors[0].startsWith(u"Error Setting Spouse Income: The spouse's income is above"_s))
        << FErrors[0].toStdString();
    EXPECT_NEAR(FAct->Options()[1]->SpouseValue().ToDouble(), both * 0.6, 0.01);
    // Within the range: no message.
    FData->SetValue(1, dbogiSpouseIncome, both * 0.3);
    EXPECT_EQ(FEdits, 2);
    // The list keeps the first message, so a size still at 1 means that the second edit, at 30 %,
    // added none.
    EXPECT_EQ(FErrors.size(), 1);
}

}   // namespace

namespace {

// A change is a different method, or a different amount while manual is chosen. An amount typed
// beside another method is neither stored nor reported.
TEST_F(DBOptionDataTest, TheFASChoiceReportsAChangeOnlyWhenMethodOrManualAmountMoved)
{
    struct Case
    {
        const char* What;
        TDBFASMethod Before;
        double StoredManual;
        TDBFASMethod Chosen;
        double Typed;
        bool Changed;
        double ManualAfter;
    };
    const Case cases[] = {
        {"nothing moved", fasmExact, 70000, fasmExact, 70000, false, 70000},
        {"a typed amount is kept only with the manual method", fasmExact, 70000, fasmExact, 5, false, 70000},
        {"manual, same amount", fasmManual, 70000, fasmManual, 70000, false, 70000},
        {"manual, new amount", fasmManual, 70000, fasmManual, 71234.56, true, 71234.56},
        {"to manual with the stored amount", fasmSimple, 70000, fasmManual, 70000, true, 70000},
        {"manual to rounding", fasmManual, 70000, fasmSimple, 70000, true, 70000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.What);
        Open();
        FAct->SetFASMethod(c.Before);
        // The manual amount is stored under every starting method, so the cases can show that it
        // survives when another method is in use.
        FAct->SetFASManual(Currency(c.StoredManual));
        // Typing 5 with fasmExact returns false and leaves 70000; typing 71234.56 with fasmManual
        // returns true and replaces it.
        EXPECT_EQ(DBApplyFASMethod(*FAct, c.Chosen, c.Typed), c.Changed);
        EXPECT_EQ(FAct->FASMethod(), c.Chosen);
        EXPECT_EQ(FAct->FASManual(), Currency(c.ManualAfter));
    }
    Open();
    EXPECT_EQ(DBFASMethodCaption(*FAct), u"Final Average Salary Calculation Method"_s);
    EXPECT_TRUE(DBFASMethodDescription(*FAct).contains(u"a person's Final Average Salary. Select"_s));
}

}   // namespace
