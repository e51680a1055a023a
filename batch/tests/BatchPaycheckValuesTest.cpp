// The paycheck part of a participant's contribution-analysis report: the
// contribution columns, the rows with one cell per column, the footnotes,
// the header blocks and the employer-match warning, computed on a real
// paycheck (a 2,000.00 biweekly check at an employer with a 403(b) and a
// 457(b), federal and state withholding tables in memory) in the year
// 2026, whose 403(b) deferral limit is $24,500 (IRS Notice 2025-67): the
// maximum per check is 24,500 / 26 = 942.30 (truncated to the cent), 47.12%
// of the pay.
#include "BiweeklyPaycheckTestSupport.h"

#include "batch/BPClientPrep.h"
#include "batch/BPConfig.h"
#include "batch/BPRecords.h"
#include "batch/BatchPaycheckValues.h"
#include "batch/SetupBP.h"
#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Clock.h"
#include "core/types/SysUtils.h"
#include "database/modules/tests/DataModuleTestSupport.h"
#include "paycheck/dmEmployer.h"
#include "scripting/tests/EmbeddedTaxTablesTestSupport.h"

#include <QStringList>

#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One column as BuildContribColumns should leave it. PreTax and Roth are the full levels of the
// column, not the step added: "+2.50%" over a current 4% is expected with PreTax 6.5.
struct TExpectedColumn
{
    QString Caption;
    double PreTax;
    double Roth;
    // Tells the current, plain, auto-increase and maximum columns apart, which the caption alone
    // does not check.
    TBPPaycheckType Type;
};

// Most tests run the same chain: set layout options, call SetOffsets, let BuildContribColumns fill
// Client.Columns(), then let BuildPaycheckFields add rows with one cell for each of those columns.
// Rows need the columns of the same Client to be built first. Pay(), Employer and Tables come from
// the base fixture, and a test that changes the employer or a tax table afterwards calls
// Pay().Invalidate() where calculated pay values must follow.
class BatchPaycheckValues : public TBiweeklyPaycheckTest
{
protected:
    // The base fixture has to run first, because the lines after it already work on Pay(). The
    // contribution becomes 4% of 2,000.00, that is 80.00 a check, the figure from which the
    // expected levels below are worked out.
    void SetUp() override
    {
        TBiweeklyPaycheckTest::SetUp();
        Pay().SetDOB(EncodeDate(1980, 5, 10));
        Pay().SetTSAContribConfig(pccPercent);
        Pay().SetTSAPercent(4);

        TBPPaycheckOptions& p = Layout.Paycheck();
        // The options that add, drop or round columns start switched off, so a test sees only the
        // effect of those it turns on itself.
        p.ContribMethod = BPContribMethodPercent;
        p.ShowMaxContrib = false;
        p.ShowAnnualIncrease = false;
        p.HideContribsAboveQuickMax = false;
        p.ContribValueAction = bpcvaLeave;

        Client.SetToday(EncodeDate(2026, 3, 16));
        // The birth date is held twice, on the paycheck and on the participant. A test that needs
        // another age sets both.
        Client.SetDOB(EncodeDate(1980, 5, 10));
        Client.SetRetireAgeInt(65);
        Client.SetRetireMonth(moMay);
        // 26 checks of 2,000.00, so the yearly income agrees with the paycheck.
        Client.AnnualIncome = Currency(52000);
        // Must agree with the percent set on the paycheck above; a test that moves one moves the
        // other too.
        Client.CurrTSAPercent = 4;
        Client.PayPerYear = 26;
        Client.Raises = 3;
        Client.RaiseCheckNo = 14;
        Client.StateName = u"Ohio"_s;
        Client.CurrTSABalance = Currency(42000);
    }

    // Replaces the whole list, so a test can call it repeatedly. The numbers are steps above the
    // current contribution or fixed levels, depending on the layout, and percents or dollars
    // depending on ContribMethod. They may be given unsorted, since the expected columns come out
    // in ascending order.
    void SetOffsets(const std::vector<double>& aValues)
    {
        Layout.Paycheck().ContribValues.Clear();
        for (double v : aValues)
            Layout.Paycheck().ContribValues.Add(v);
    }
    void ExpectColumns(const std::vector<TExpectedColumn>& aExpected)
    {
        const TPaycheckContribColumns& columns = Client.Columns();
        // A fatal check, so that the loop cannot index past the end of aExpected when the counts
        // differ. It leaves only this helper; the calling test goes on.
        ASSERT_EQ(columns.Count(), int(aExpected.size()));
        for (int i = 0; i < columns.Count(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(columns[i]->DisplayText(), aExpected[i].Caption);
            EXPECT_NEAR(columns[i]->PreTaxValue(), aExpected[i].PreTax, 1e-9);
            EXPECT_NEAR(columns[i]->RothValue(), aExpected[i].Roth, 1e-9);
            EXPECT_EQ(columns[i]->CheckType(), aExpected[i].Type);
        }
    }
    // The row whose caption (left or indented) is aCaption; null when none.
    const TBPPaycheckRecord* Row(const QString& aCaption) const
    {
        // The first match wins. The second row of a contribution has neither caption, so it cannot
        // be found by name, and tests reach it by position, as with PaycheckFields()[3].
        for (const TBPPaycheckRecord* r : Client.PaycheckFields())
            if (r->LeftText == aCaption || r->IndentText == aCaption)
                return r;
        return nullptr;
    }
    // The texts come in column order, so entry 0 belongs to the first column. aRow is dereferenced
    // and must not be null; where a row might be missing, check the result of Row first.
    QStringList Cells(const TBPPaycheckRecord* aRow) const
    {
        QStringList texts;
        for (const TBPPaycheckFieldValue* v : aRow->Values())
            texts << v->Text;
        return texts;
    }
    // A row without either caption gives an empty string. That is why the expected lists hold
    // blanks for the column header and for the second row of a contribution.
    QStringList Captions() const
    {
        QStringList texts;
        for (const TBPPaycheckRecord* r : Client.PaycheckFields())
            texts << (r->LeftText.isEmpty() ? r->IndentText : r->LeftText);
        return texts;
    }
    // The take-home pay of the check at another pre-tax percent, on a copy.
    Currency NetPayAt(double aPercent)
    {
        // Working on a copy leaves Pay() untouched, so the result can serve as an independent
        // expectation. The percent counts only while the paycheck is set to percent contributions,
        // as SetUp leaves it.
        TPaycheck copy;
        copy.Assign(Pay());
        copy.SetTSAPercent(aPercent);
        return copy.NetPay();
    }

    // The same day as Client.SetToday in SetUp. The expected ages and yearly limits hold for this
    // date, so the two have to move together.
    TFixedClock Clock{EncodeDate(2026, 3, 16)};
    TBPReportLayout Layout{0, u"Test"_s};
    TBPPrintingConfig Printing{nullptr};
    TBPClient Client;
    // Declared last because it is built from Layout and Printing. Tests change both after
    // construction and expect the change to take effect, so it must go on reading these very
    // objects and not a snapshot of them.
    TBPPaycheckValues Values{Layout, Printing};
};

// ------------------------------------------------------- shared helpers

TEST_F(BatchPaycheckValues, ContribSplitFollowsTheParticipantsRothOption)
{
    struct TCase
    {
        bool Roth;
        TBPRothActIncContribOption Option;
        TBPProportionalIncOption Proportional;
        // The current contributions matter only to the proportional option. They stand in the
        // order in which GetContribSplit takes them, Roth before pre-tax, while its two results
        // come pre-tax first.
        double CurrentRoth, CurrentPreTax;
        double PreTaxShare, RothShare;
    };
    // Shares are factors applied to an increase. Adding the value gives it to both accounts in
    // full, so the shares sum to 2; the other options sum to 1. Proportional divides by the
    // current mix: 3 pre-tax and 1 Roth give 3/4 and 1/4. With nothing contributed yet there is no
    // mix to divide by, and ProportionalIncOption1 decides.
    const TCase cases[] = {
        {false, bpraicoRothOnly, bppioRoth, 1, 3, 1, 0},   // no Roth account: all pre-tax
        {true, bpraicoSplitValue, bppioPreTax, 1, 3, 0.5, 0.5},
        {true, bpraicoAddValue, bppioPreTax, 1, 3, 1, 1},
        {true, bpraicoRothOnly, bppioPreTax, 1, 3, 0, 1},
        {true, bpraicoPreTaxOnly, bppioPreTax, 1, 3, 1, 0},
        {true, bpraicoProportional, bppioRoth, 1, 3, 0.75, 0.25},
        {true, bpraicoProportional, bppioPreTax, 0, 0, 1, 0},
        {true, bpraicoProportional, bppioRoth, 0, 0, 0, 1},
        {true, bpraicoProportional, bppioEven, 0, 0, 0.5, 0.5},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(int(c.Option) * 10 + int(c.Proportional));
        Client.RothIncludeProj = c.Roth;
        Layout.Paycheck().RothAct.IncFundOption = c.Option;
        Layout.Paycheck().RothAct.ProportionalIncOption1 = c.Proportional;
        // Neither -1 is a possible share, so a result that is not written fails the checks.
        double pre = -1, roth = -1;
        Values.GetContribSplit(Client, pre, roth, c.CurrentRoth, c.CurrentPreTax);
        EXPECT_DOUBLE_EQ(pre, c.PreTaxShare);
        EXPECT_DOUBLE_EQ(roth, c.RothShare);
    }
}

TEST_F(BatchPaycheckValues, ContribSplitTakesTheOptionOfTheIncomeTier)
{
    TBPRothActOptions& roth = Layout.Paycheck().RothAct;
    // The layout's own option would give 0.5 and 0.5. The expected 0 and 1 therefore show that the
    // option of the tier replaces it once the basis is income.
    roth.IncFundOption = bpraicoSplitValue;
    roth.ContribChangeBasis = bgrciIncome;
    roth.ContribChangeIncomes.InitDefaults(bgrciIncome);   // up to 5,000; above
    roth.ContribChangeIncomes[0]->SetIncFundOption(bpraicoPreTaxOnly);
    roth.ContribChangeIncomes[1]->SetIncFundOption(bpraicoRothOnly);
    Client.RothIncludeProj = true;
    double pre = -1, share = -1;
    Values.GetContribSplit(Client, pre, share, 0, 4);   // 52,000 a year: the upper tier
    EXPECT_EQ(pre, 0);
    EXPECT_EQ(share, 1);
    // Below the 5,000 bound, so the lower tier with its pre-tax-only option applies.
    Client.AnnualIncome = Currency(4000);
    Values.GetContribSplit(Client, pre, share, 0, 4);
    EXPECT_EQ(pre, 1);
    EXPECT_EQ(share, 0);
}

TEST_F(BatchPaycheckValues, AutoIncreaseAppliesToTheAccountsTheLayoutNames)
{
    struct TCase
    {
        bool Show;
        TBPAutoIncAct Act;
        // Matters only when the increase goes to the Roth account and the participant has none:
        // then the pre-tax account takes it, or nothing does.
        bool IfNoRoth;
        bool Roth;
        bool PreTax, RothApplies;
    };
    const TCase cases[] = {
        {true, bpaiaBoth, false, true, true, true},
        {true, bpaiaPreTax, false, true, true, false},
        {true, bpaiaRoth, false, true, false, true},
        {true, bpaiaRoth, true, true, false, true},    // the Roth account takes it
        {true, bpaiaRoth, true, false, true, false},   // no Roth account: pre-tax instead
        {true, bpaiaRoth, false, false, false, false},
        {false, bpaiaBoth, true, true, false, false},   // no "Auto-Inc." column
    };
    for (const TCase& c : cases)
    {
        // The index of the case. It works because c is a reference into the array; with a copy the
        // pointer difference would mean nothing.
        SCOPED_TRACE(int(&c - cases));
        Layout.Paycheck().ShowAnnualIncrease = c.Show;
        Layout.Paycheck().AutoIncAct = c.Act;
        Layout.Paycheck().AutoIncPreTaxActIfNoRoth = c.IfNoRoth;
        Client.RothIncludeProj = c.Roth;
        EXPECT_EQ(Values.PreTaxAutoIncApplies(Client), c.PreTax);
        EXPECT_EQ(Values.RothAutoIncApplies(Client), c.RothApplies);
    }
}

TEST_F(BatchPaycheckValues, ClientAutoIncreaseOnlyForAValueIncreaseBelowItsMaximumInPercent)
{
    struct TCase
    {
        TSavingsActDepIncMethod Method;
        bool HasMax;
        double Max;
        bool ForProjection, Allow;
        int ContribMethod;
        bool Expected;
    };
    // The first row meets every condition and each refused row breaks just one. The last argument
    // of the call is the current contribution, 4: a maximum of 10 leaves room, while a maximum of
    // 4 is already reached, so equality refuses. With HasMax false the 0 in Max is ignored.
    const TCase cases[] = {
        {sadimIncContribValue, false, 0, false, true, BPContribMethodPercent, true},
        {sadimIncContribValue, true, 10, false, true, BPContribMethodPercent, true},
        {sadimIncContribValue, true, 4, false, true, BPContribMethodPercent, false},   // maximum reached
        {sadimIncContribPercent, false, 0, false, true, BPContribMethodPercent, false},
        {sadimIncContribValue, false, 0, true, true, BPContribMethodPercent, false},
        {sadimIncContribValue, false, 0, false, false, BPContribMethodPercent, false},
        {sadimIncContribValue, false, 0, false, true, BPContribMethodDollar, false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(int(&c - cases));
        TRetireActAutoInc inc;
        inc.SetMethod(c.Method);
        inc.HasMaxContrib = c.HasMax;
        inc.MaxContribPercent = c.Max;
        Layout.Paycheck().AllowAutoIncOnCurrContrib = c.Allow;
        Layout.Paycheck().ContribMethod = c.ContribMethod;
        EXPECT_EQ(Values.UseClientAutoInc(c.ForProjection, inc, 4), c.Expected);
    }
}

TEST_F(BatchPaycheckValues, QuickMaxIsTheMaximumPerCheckInTheLayoutsMethod)
{
    // 942.30 of 2,000.00 is 47.115%, and GetQuickMax gives it rounded to two decimals. The offset
    // is worked out from dollars instead, 942.30 - 80.00 = 862.30 or 43.115%, and keeps its third
    // decimal. It is therefore not simply 47.12 - 4.
    EXPECT_NEAR(Values.GetQuickMax(Pay()), 47.12, 1e-9);
    // The room above the current 4% (80.00) of the pay.
    EXPECT_NEAR(Values.GetQuickMaxOffset(Client, Pay(), false), 43.115, 1e-6);
    Layout.Paycheck().ContribMethod = BPContribMethodDollar;
    EXPECT_NEAR(Values.GetQuickMax(Pay()), 942.30, 1e-9);
    EXPECT_NEAR(Values.GetQuickMaxOffset(Client, Pay(), false), 862.30, 1e-9);

    // A Roth contribution takes its part of the room when it is illustrated.
    Pay().SetRothTSAContribConfig(pccDollar);
    // The last argument of GetQuickMaxOffset says whether the Roth contribution counts: 862.30 -
    // 100.00 = 762.30 with it. Without it the room stays 862.30, even though the paycheck carries
    // a Roth contribution.
    Pay().SetRothTSADollar(Currency(100));
    EXPECT_NEAR(Values.GetQuickMaxOffset(Client, Pay(), true), 762.30, 1e-9);
    EXPECT_NEAR(Values.GetQuickMaxOffset(Client, Pay(), false), 862.30, 1e-9);
}

TEST_F(BatchPaycheckValues, QuickMaxWithoutPayIsZero)
{
    // Without pay there is nothing to take a percent of. Both methods have to answer 0 and must
    // not divide by the income.
    Pay().SetIncome(Currency(0));
    EXPECT_EQ(Values.GetQuickMax(Pay()), 0);
    EXPECT_EQ(Values.GetQuickMaxOffset(Client, Pay(), false), 0);
}

TEST_F(BatchPaycheckValues, AdditionalIncomeSubjectToContributionsEntersTheQuickMaxBase)
{
    Employer.SetAddIncomeSubjectToRetCont(true);
    Pay().SetAddIncome(Currency(500));
    // 942.30 of 2,500.00.
    EXPECT_NEAR(Values.GetQuickMax(Pay()), 37.69, 1e-9);
    Employer.SetAddIncomeSubjectToRetCont(false);
    // The employer changed but nothing on the paycheck did after it, so the paycheck is told to
    // drop its calculated values. The base is then 2,000.00 again, although the 500.00 is still on
    // the check.
    Pay().Invalidate();
    EXPECT_NEAR(Values.GetQuickMax(Pay()), 47.12, 1e-9);
}

// ----------------------------------------------------------------- columns

TEST_F(BatchPaycheckValues, OffsetLevelsSkipTheOneEqualToTheCurrentContribution)
{
    // Given out of order and with a zero step. The columns come out ascending, and the step 0
    // disappears because its level, 4%, is the one that "Current" already shows.
    SetOffsets({5, 0, 2.5});
    Values.BuildContribColumns(Pay(), Client);
    ExpectColumns(
        {{u"Current"_s, 4, 0, bpptCurrent}, {u"+2.50%"_s, 6.5, 0, bpptNormal}, {u"+5.00%"_s, 9, 0, bpptNormal}});
    // Value() keeps the step, while PreTaxValue() holds the resulting level of 6.5.
    EXPECT_EQ(Client.Columns()[1]->Value(), 2.5);
}

TEST_F(BatchPaycheckValues, RoundingActionsShapeTheOffsetLevels)
{
    struct TCase
    {
        TBPContribValueAction Action;
        double Level;
    };
    // 4 + 2.5 = 6.5: kept, to the even whole number, or up.
    for (const TCase& c : {TCase{bpcvaLeave, 6.5}, TCase{bpcvaRound, 6}, TCase{pbcvaRoundUp, 7}})
    {
        SCOPED_TRACE(int(c.Action));
        Layout.Paycheck().ContribValueAction = c.Action;
        SetOffsets({2.5});
        Values.BuildContribColumns(Pay(), Client);
        // Still two columns on the second and third pass: BuildContribColumns replaces the columns
        // of the earlier call and does not append to them.
        ASSERT_EQ(Client.Columns().Count(), 2);
        EXPECT_DOUBLE_EQ(Client.Columns()[1]->PreTaxValue(), c.Level);
    }
}

TEST_F(BatchPaycheckValues, DollarOffsetsAreCaptionedInDollars)
{
    // The paycheck itself stays at 4 percent. The layout's method alone turns the current level
    // into 80 dollars and the step into 25 dollars, which gives 105.
    Layout.Paycheck().ContribMethod = BPContribMethodDollar;
    SetOffsets({25});
    Values.BuildContribColumns(Pay(), Client);
    ExpectColumns({{u"Current"_s, 80, 0, bpptCurrent}, {u"+$25.00"_s, 105, 0, bpptNormal}});
}

TEST_F(BatchPaycheckValues, QuickMaxAndAutoIncColumnsFollowTheOffsets)
{
    Layout.Paycheck().ShowMaxContrib = true;
    Layout.Paycheck().ShowAnnualIncrease = true;
    // The auto-increase column lies this far above the current level: 4 + 1 = 5.
    Layout.Paycheck().ImmediateInc = 1;
    SetOffsets({2});
    Values.BuildContribColumns(Pay(), Client);
    // The two special columns come after the steps whatever their level, so 5 stands after 6.
    // Quick Max is the current 4 plus the unrounded room of 43.115, which gives 47.115 where
    // GetQuickMax would give 47.12.
    ExpectColumns({{u"Current"_s, 4, 0, bpptCurrent},
                   {u"+2.00%"_s, 6, 0, bpptNormal},
                   {u"Auto-Inc."_s, 5, 0, bpptIncrease},
                   {u"Quick Max"_s, 47.115, 0, bpptMax}});
}

TEST_F(BatchPaycheckValues, QuickMaxOfAnAddValueLayoutIsSplitHalfAndHalf)
{
    Layout.Paycheck().ShowMaxContrib = true;
    Layout.Paycheck().RothAct.Include1 = true;
    // Adding the value raises both accounts by the full step, as "+1.00%" shows with 5 and 3.
    // Doing the same with the room up to the maximum would use it twice, so Quick Max gives each
    // account half: 24.5575 + 22.5575 = 47.115.
    Layout.Paycheck().RothAct.IncFundOption = bpraicoAddValue;
    Client.RothIncludeProj = true;
    Pay().SetRothTSAContribConfig(pccPercent);
    Pay().SetRothTSAPercent(2);
    SetOffsets({1});
    Values.BuildContribColumns(Pay(), Client);
    // Room: 942.30 - 80 - 40 = 822.30, 41.115% of the pay.
    ExpectColumns({{u"Current"_s, 4, 2, bpptCurrent},
                   {u"+1.00%"_s, 5, 3, bpptNormal},
                   {u"Quick Max"_s, 4 + 20.5575, 2 + 20.5575, bpptMax}});
    // Value() holds the whole room, not the half that went to each account.
    EXPECT_NEAR(Client.Columns()[2]->Value(), 41.115, 0.00006);
}

TEST_F(BatchPaycheckValues, CurrentAboveQuickMaxStaysUnlessTheLayoutSaysOtherwise)
{
    // 50% is 1,000.00 a check, above the maximum of 942.30. The paycheck and the participant are
    // both changed so that they still agree.
    Pay().SetTSAPercent(50);
    Client.CurrTSAPercent = 50;
    Layout.Paycheck().HideContribsAboveQuickMax = true;
    SetOffsets({1});
    for (bool evenIfAbove : {false, true})
    {
        SCOPED_TRACE(evenIfAbove);
        // True removes "Current" as well and leaves no column at all; false keeps it although 50%
        // is above the maximum.
        Layout.Paycheck().ShowCurrentContribEvenIfAboveQuickMax = evenIfAbove;
        Values.BuildContribColumns(Pay(), Client);
        // The offset (51%) is above 47.12% and always goes.
        if (evenIfAbove)
            EXPECT_EQ(Client.Columns().Count(), 0);
        else
            ExpectColumns({{u"Current"_s, 50, 0, bpptCurrent}});
    }
}

TEST_F(BatchPaycheckValues, FixedLevelsWithTheRothAccountAreRefused)
{
    Layout.Paycheck().SetContribValueType(bpcvtAbsolute);
    Client.RothIncludeProj = true;
    SetOffsets({5});
    // Caught by hand because the message is checked as well as the type. An exception of another
    // type passes this handler and still fails the test.
    try
    {
        Values.BuildContribColumns(Pay(), Client);
        FAIL() << "no exception";
    }
    catch (const EBPPaycheckValuesError& e)
    {
        EXPECT_EQ(e.Message(), u"Unable to process paychecks: when Roth account is included in the illustration, "
                               "offset values must be used."_s);
    }
}

TEST_F(BatchPaycheckValues, FixedLevelsPutCurrentFirstAndQuickMaxInOrder)
{
    // From here the numbers given to SetOffsets are levels in themselves, not steps, so the
    // captions carry no plus sign.
    Layout.Paycheck().SetContribValueType(bpcvtAbsolute);
    Layout.Paycheck().ShowMaxContrib = true;
    Layout.Paycheck().HideLowerValuePaychecks = true;
    Layout.Paycheck().HideContribsAboveQuickMax = true;
    // Unsorted on purpose, with one level for each rule: one below the current contribution, one
    // between it and the maximum, one nearly equal to the current level, and two above the
    // maximum.
    SetOffsets({60, 2, 10, 4.05, 50});
    Values.BuildContribColumns(Pay(), Client);
    // 2 is below the current 4%, 4.05 is the current level, 50 and 60 are
    // above the maximum.
    ExpectColumns(
        {{u"Current"_s, 4, 0, bpptCurrent}, {u"10.00%"_s, 10, 0, bpptNormal}, {u"Quick Max"_s, 47.12, 0, bpptMax}});

    // With nothing hidden, 2, 50 and 60 return but 4.05 does not. It is left out for being so
    // close to the current 4, not because of either option. "Current" stays first even though 2 is
    // lower, while Quick Max takes its place by value between 10 and 50.
    Layout.Paycheck().HideContribsAboveQuickMax = false;
    Layout.Paycheck().HideLowerValuePaychecks = false;
    Values.BuildContribColumns(Pay(), Client);
    ExpectColumns({{u"Current"_s, 4, 0, bpptCurrent},
                   {u"2.00%"_s, 2, 0, bpptNormal},
                   {u"10.00%"_s, 10, 0, bpptNormal},
                   {u"Quick Max"_s, 47.12, 0, bpptMax},
                   {u"50.00%"_s, 50, 0, bpptNormal},
                   {u"60.00%"_s, 60, 0, bpptNormal}});
}

TEST_F(BatchPaycheckValues, FixedLevelsWithoutIncomeHaveNoQuickMax)
{
    Layout.Paycheck().SetContribValueType(bpcvtAbsolute);
    Layout.Paycheck().ShowMaxContrib = true;
    // The maximum as a percent of no pay is 0, and no Quick Max column is made for it, although
    // the layout asks for one.
    Pay().SetIncome(Currency(0));
    SetOffsets({5});
    Values.BuildContribColumns(Pay(), Client);
    // The current percent stays what it is without pay.
    ExpectColumns({{u"Current"_s, 4, 0, bpptCurrent}, {u"5.00%"_s, 5, 0, bpptNormal}});
}

TEST_F(BatchPaycheckValues, OffsetsNeedTheCurrentColumn)
{
    // With a current column the step 5 would give a level of 9. Without one there is nothing to
    // add to, so the result is 5 and a caption without a plus sign.
    Layout.Paycheck().ShowCurrentContrib = false;   // offsets read as fixed levels
    SetOffsets({5});
    Values.BuildContribColumns(Pay(), Client);
    ExpectColumns({{u"5.00%"_s, 5, 0, bpptNormal}});
}

// ------------------------------------------------------ additional income

TEST(BatchAddIncomeFootnote, NamesTheChecksThatCarryItOrNot)
{
    // One character per check: "T" carries the additional income, "F" not.
    auto schedule = [](int aPays, const std::vector<int>& aWith) {
        QString s(aPays, u'F');
        // Check numbers start at 1, string positions at 0. A number above aPays would write
        // outside the string.
        for (int c : aWith)
            s[c - 1] = u'T';
        return s;
    };
    // Every check of a 26-check year falls into either even or odd, and allBut5 holds 25 of them.
    std::vector<int> even, odd, allBut5;
    for (int c = 1; c <= 26; ++c)
    {
        (c % 2 ? odd : even).push_back(c);
        if (c != 5)
            allBut5.push_back(c);
    }
    struct TCase
    {
        int Pays;
        std::vector<int> With;
        QString Note;
    };
    // The even and odd patterns win over counting, so checks 1 and 3 of 4 are "odd" and not "2
    // times per year". One check with the income, or one without it, is named by its ordinal.
    // Otherwise the note lists the shorter side: 2 of 26 names the checks that carry it, 10 of 12
    // names the two that do not. At exactly half, 1 and 4 of 4, it lists those without.
    const TCase cases[] = {
        {26, even, u"Additional Income is paid only in the even paychecks during a calendar year."_s},
        {26, odd, u"Additional Income is paid only in the odd paychecks during a calendar year."_s},
        {26,
         {1, 14},
         u"Additional Income is paid 2 times per year, in paycheck numbers 1, and 14 in the calendar year."_s},
        {26,
         {3, 9, 20},
         u"Additional Income is paid 3 times per year, in paycheck numbers 3, 9 and 20 in the calendar year."_s},
        {26,
         {7},
         u"Additional Income is only paid out in the seventh paycheck (of 26 paychecks) of the calendar year."_s},
        {26, allBut5,
         u"Additional Income is paid out in all paychecks except the fifth paycheck (of 26 paychecks) of the "
         "calendar year."_s},
        {12,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         u"Additional Income is paid 10 times per year, in all paychecks in the calendar year except paychecks "
         "numbered 11 and 12."_s},
        {4, {1, 3}, u"Additional Income is paid only in the odd paychecks during a calendar year."_s},
        {4,
         {1, 4},
         u"Additional Income is paid 2 times per year, in all paychecks in the calendar year except paychecks "
         "numbered 2, and 3."_s},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Note.toStdString());
        TEmployer employer;
        employer.SetPayPerYear(c.Pays);
        employer.SetScheduleAddIncome(schedule(c.Pays, c.With));
        EXPECT_EQ(GetAddIncomeFootnote(employer), c.Note);
    }
    // No schedule is set here. The income then comes with every check, and there is nothing to
    // explain.
    TEmployer everyCheck;
    everyCheck.SetPayPerYear(26);
    EXPECT_EQ(GetAddIncomeFootnote(everyCheck), QString());
}

// ------------------------------------------------------------------ rows

TEST_F(BatchPaycheckValues, RowsOfAPaycheckWithoutExtrasInOrder)
{
    SetOffsets({2});
    Values.BuildContribColumns(Pay(), Client);
    Values.BuildPaycheckFields(Pay(), Client);
    // Zero lines hidden: no additional income, section 125, 457 or pension;
    // TSA percent and dollar rows; FICA and Medicare on one line.
    EXPECT_EQ(Captions(), (QStringList{u""_s, u"Gross Income"_s, u"403(b)"_s, u""_s, u"Taxation"_s, u"Federal Tax"_s,
                                       u"State Tax"_s, u"FICA & Medicare"_s, u"Marginal Bracket"_s, u"Tax Savings"_s,
                                       u"Take Home Pay"_s, u"Change in Pay"_s}));
    std::vector<TPaycheckRecordType> types;
    for (const TBPPaycheckRecord* r : Client.PaycheckFields())
        types.push_back(r->RecordType);
    // The shading alternates by section and not by row: both 403(b) rows are even, all taxation
    // rows are odd, and the two take-home rows are even again. A section that appears or
    // disappears shifts the shading of those after it.
    EXPECT_EQ(types, (std::vector<TPaycheckRecordType>{prtColumnHeader, prtOddSection, prtEvenSection, prtEvenSection,
                                                       prtSectionHeader, prtOddSection, prtOddSection, prtOddSection,
                                                       prtOddSection, prtOddSection, prtEvenSection, prtEvenSection}));
    const TBPPaycheckRecord* header = Client.PaycheckFields()[0];
    EXPECT_TRUE(header->FontBold);
    EXPECT_EQ(header->RightText, u"Amount Deferred"_s);
    EXPECT_EQ(Cells(header), (QStringList{u"Current"_s, u"+2.00%"_s}));
    // Both rows of the contribution carry the same StdText, which identifies the second one
    // although its caption is blank.
    EXPECT_EQ(Client.PaycheckFields()[2]->StdText, u"403(b)  Contribution"_s);
    EXPECT_EQ(Client.PaycheckFields()[3]->StdText, u"403(b)  Contribution"_s);
    // This includes the section header. Equal counts keep cell i under column i in every row.
    for (const TBPPaycheckRecord* r : Client.PaycheckFields())
        EXPECT_EQ(r->Values().Count(), 2) << r->StdText.toStdString();
}

TEST_F(BatchPaycheckValues, CellsFollowEachColumnsLevel)
{
    SetOffsets({2});
    Values.BuildContribColumns(Pay(), Client);
    const Currency thp4 = NetPayAt(4);
    const Currency thp6 = NetPayAt(6);
    // To fill the cells the paycheck is calculated at the level of each column in turn, so this
    // call changes Pay() on the way and has to restore it before it returns.
    Values.BuildPaycheckFields(Pay(), Client);
    EXPECT_EQ(Cells(Row(u"Gross Income"_s)), (QStringList{u"$2,000"_s, u"$2,000"_s}));
    EXPECT_EQ(Cells(Row(u"403(b)"_s)), (QStringList{u"4.00%"_s, u"6.00%"_s}));
    EXPECT_EQ(Cells(Client.PaycheckFields()[3]), (QStringList{u"$80"_s, u"$120"_s}));
    EXPECT_EQ(Cells(Row(u"Take Home Pay"_s)),
              (QStringList{FormatCurrencyText(thp4.ToDouble(), 0), FormatCurrencyText(thp6.ToDouble(), 0)}));
    const QStringList change = Cells(Row(u"Change in Pay"_s));
    // The current column has nothing to be compared with. The others show their difference from
    // it, here the net pay at 6% minus that at 4%, which is negative.
    EXPECT_EQ(change[0], u"N/A"_s);
    EXPECT_EQ(change[1], FormatCurrencyText((thp6 - thp4).ToDouble(), 0));
    EXPECT_EQ(Row(u"Change in Pay"_s)->Values()[1]->FontColor, 255u);   // less take-home pay, in red
    const QStringList savings = Cells(Row(u"Tax Savings"_s));
    EXPECT_EQ(savings[0], u"N/A"_s);
    EXPECT_TRUE(savings[1].startsWith(u'$')) << savings[1].toStdString();

    // The paycheck is put back to the current contribution.
    EXPECT_EQ(Pay().TSAPercent(), 4);
    EXPECT_EQ(Pay().TSADollarCalc(), Currency(80));
}

TEST_F(BatchPaycheckValues, PenniesAndBlackChangeInPayFollowTheSettings)
{
    Printing.ShowPaycheckPennies = true;
    // The change is still negative; only its colour goes from 255 to 0.
    Layout.Paycheck().ShowNativeTHPinRed = false;
    SetOffsets({2});
    Values.BuildContribColumns(Pay(), Client);
    Values.BuildPaycheckFields(Pay(), Client);
    EXPECT_EQ(Cells(Row(u"Gross Income"_s)), (QStringList{u"$2,000.00"_s, u"$2,000.00"_s}));
    EXPECT_EQ(Cells(Client.PaycheckFields()[3]), (QStringList{u"$80.00"_s, u"$120.00"_s}));
    EXPECT_EQ(Row(u"Change in Pay"_s)->Values()[1]->FontColor, 0u);
}

TEST_F(BatchPaycheckValues, ADollarLayoutOnAPercentPaycheckSetsDollars)
{
    // The columns hold dollars while the paycheck contributes in percent. For each column the
    // paycheck has to be switched to dollars, 80 and then 80 + 20 = 100, and the percent row
    // follows from that: 100 of 2,000.00 is 5%.
    Layout.Paycheck().ContribMethod = BPContribMethodDollar;
    SetOffsets({20});
    Values.BuildContribColumns(Pay(), Client);
    Values.BuildPaycheckFields(Pay(), Client);
    EXPECT_EQ(Cells(Client.PaycheckFields()[3]), (QStringList{u"$80"_s, u"$100"_s}));
    EXPECT_EQ(Cells(Row(u"403(b)"_s)), (QStringList{u"4.00%"_s, u"5.00%"_s}));
    // The contribution method has to be put back as well as the amount. Restoring only the 80.00
    // would leave a paycheck that no longer follows its pay.
    EXPECT_EQ(Pay().TSAContribConfig(), pccPercent);
    EXPECT_EQ(Pay().TSADollarCalc(), Currency(80));
}

TEST_F(BatchPaycheckValues, ShownLinesFollowTheEmployerAndZeroValues)
{
    // Each value makes its own line appear, and the first one also brings the "Pre - Tax
    // Withdrawals" heading. Lines whose value is zero stay hidden.
    Pay().SetSec125(Currency(50));
    Pay().SetFour57ContribConfig(pccDollar);
    Pay().SetFour57Dollar(Currency(40));
    Pay().SetAfterTaxValue(Currency(15));
    SetOffsets({2});
    Values.BuildContribColumns(Pay(), Client);
    Values.BuildPaycheckFields(Pay(), Client);
    EXPECT_EQ(Captions(), (QStringList{u""_s, u"Gross Income"_s, u"Pre - Tax Withdrawals"_s, u"Pre - Tax 125"_s,
                                       u"403(b)"_s, u""_s, u"457(b)"_s, u""_s, u"Taxation"_s, u"Federal Tax"_s,
                                       u"State Tax"_s, u"FICA & Medicare"_s, u"Marginal Bracket"_s, u"Tax Savings"_s,
                                       u"After-Tax Deductions"_s, u"Take Home Pay"_s, u"Change in Pay"_s}));
    EXPECT_EQ(Cells(Row(u"Pre - Tax 125"_s)), (QStringList{u"$50"_s, u"$50"_s}));
    EXPECT_EQ(Cells(Row(u"457(b)"_s)), (QStringList{u"$40"_s, u"$40"_s}));
    EXPECT_EQ(Row(u"457(b)"_s)->RightText, u"Dollar"_s);
    // With the 457 shown the taxation rows are even.
    EXPECT_EQ(Row(u"Federal Tax"_s)->RecordType, prtEvenSection);

    // The employer's hidden fields win over the amounts: the 457(b) contribution is still 40.00
    // but loses both rows.
    Employer.HiddenFields().SetHideStateTaxes(true);
    Employer.HiddenFields().SetHide457(true);
    Layout.Paycheck().ShowFICAMedicareOnOneLine = false;
    Layout.Paycheck().PrintTaxBracket = false;
    Layout.Paycheck().PrintTaxSavings = false;
    Layout.Paycheck().IncludeTHPFields = false;
    Pay().Invalidate();
    Client.Footnotes().Clear();
    // Only the rows are built again. The columns of the first call are still there and still fit,
    // because nothing that shapes them has changed.
    Values.BuildPaycheckFields(Pay(), Client);
    EXPECT_EQ(Captions(),
              (QStringList{u""_s, u"Gross Income"_s, u"Pre - Tax Withdrawals"_s, u"Pre - Tax 125"_s, u"403(b)"_s, u""_s,
                           u"Taxation"_s, u"Federal Tax"_s, u"FICA"_s, u"Medicare"_s, u"After-Tax Deductions"_s}));
}

TEST_F(BatchPaycheckValues, EveryOptionOffLeavesTheHeaderAndGrossIncome)
{
    TBPPaycheckOptions& p = Layout.Paycheck();
    // Showing dollars only leaves one 403(b) row, and that row carries the caption itself.
    p.PreTaxValuesToDisplay = bpvtdDollar;
    p.TaxDisplayMethod = bgtdmNone;
    p.PrintTaxBracket = false;
    p.PrintTaxSavings = false;
    p.IncludeTHPFields = false;
    p.ShowCurrentContrib = false;
    p.ShowSubMatchingWarning = false;
    // No steps and no current column give zero columns. The rows must still be built, just without
    // cells.
    SetOffsets({});
    // One call that covers the columns, the rows and the match warning. The "Taxation" heading
    // stays although each line under it is switched off.
    Values.RunBatchPaycheckValues(nullptr, Pay(), Client);
    EXPECT_EQ(Client.Columns().Count(), 0);
    EXPECT_EQ(Captions(), (QStringList{u""_s, u"Gross Income"_s, u"403(b)"_s, u"Taxation"_s}));
    for (const TBPPaycheckRecord* r : Client.PaycheckFields())
        EXPECT_EQ(r->Values().Count(), 0);
    EXPECT_TRUE(Client.SubMatchingWarning.isEmpty());
}

TEST_F(BatchPaycheckValues, RothRowsComeAfterTaxation)
{
    Layout.Paycheck().RothAct.Include1 = true;
    // The step is shared, not doubled: 2% becomes 1% for each account, so 4 and 2 turn into 5 and
    // 3.
    Layout.Paycheck().RothAct.IncFundOption = bpraicoSplitValue;
    Layout.Paycheck().RothAct.DisplayValues = bpvtdDollarPercent;
    Client.RothIncludeProj = true;
    Pay().SetRothTSAContribConfig(pccPercent);
    Pay().SetRothTSAPercent(2);
    SetOffsets({2});
    Values.BuildContribColumns(Pay(), Client);
    Values.BuildPaycheckFields(Pay(), Client);
    ExpectColumns({{u"Current"_s, 4, 2, bpptCurrent}, {u"+2.00%"_s, 5, 3, bpptNormal}});
    const TBPPaycheckRecord* roth = Row(u"403(b) Roth"_s);
    ASSERT_NE(roth, nullptr);
    EXPECT_EQ(Cells(roth), (QStringList{u"$40"_s, u"$60"_s}));   // dollars first
    // The Roth contribution has two rows, dollars and then percents, as DisplayValues asks. The
    // second has no caption of its own here and is read at the next position.
    const int at = Client.PaycheckFields().IndexOf(roth);
    EXPECT_GT(at, Client.PaycheckFields().IndexOf(Row(u"Tax Savings"_s)));
    EXPECT_EQ(Cells(Client.PaycheckFields()[at + 1]), (QStringList{u"2.00%"_s, u"3.00%"_s}));
    // Taxation is odd, the Roth rows even, take-home pay odd again.
    EXPECT_EQ(roth->RecordType, prtEvenSection);
    EXPECT_EQ(Row(u"Take Home Pay"_s)->RecordType, prtOddSection);
    EXPECT_EQ(Pay().RothTSAPercent(), 2);
}

// ------------------------------------------------------------- footnotes

TEST_F(BatchPaycheckValues, FootnotesAreNumberedInTheOrderOfTheReport)
{
    // The layout options ask for the two special columns and the participant has an automatic
    // increase, so three of the four columns carry a note. Notes are numbered from left to right
    // along the header and then down the rows.
    Layout.Paycheck().ShowMaxContrib = true;
    Layout.Paycheck().ShowAnnualIncrease = true;
    Layout.Payout().InflationRate = 2.5;
    Client.PreTaxAutoInc().SetMethod(sadimIncContribValue);
    Client.PreTaxAutoInc().IncPercent1 = 1;
    Client.PreTaxAutoInc().IncYears = 5;
    SetOffsets({2});
    Values.BuildContribColumns(Pay(), Client);
    Values.BuildPaycheckFields(Pay(), Client);
    QStringList texts;
    for (const TBPFootnote* note : Client.Footnotes())
        texts << note->Number() + u": "_s + note->Text();
    EXPECT_EQ(texts,
              (QStringList{u"1: The pre-tax contributions increase by 1% with each raise for 5 years."_s,
                           u"2: "_s + Layout.Paycheck().GetIncreaseDescrip(false),
                           u"3: \"Quick Max\" is the maximum allowable contribution per calendar year. "_s +
                               T403bFund::ClassRef()->Description() +
                               u" limits are indexed at 2.5% per year in $500 increments."_s,
                           u"4: \"Gross income\" is the income per paycheck prior to any deductions."_s,
                           u"5: \"Marginal Bracket\" is the tax withholding rate paid on any additional taxable income "
                           "earned."_s}));
    const TBPPaycheckRecord* header = Client.PaycheckFields()[0];
    // Compared as pointers: the cell, the column and the participant's list refer to the same note
    // object. The plain "+2.00%" column has none. Column 3 is Quick Max but its note is number 2
    // in the list, because columns and notes are not numbered alike.
    EXPECT_EQ(header->Values()[0]->Footnote, Client.Footnotes()[0]);
    EXPECT_EQ(header->Values()[1]->Footnote, nullptr);
    EXPECT_EQ(Client.Columns()[3]->Footnote(), Client.Footnotes()[2]);
}

TEST_F(BatchPaycheckValues, CurrentColumnNoteWordsBothIncreases)
{
    struct TCase
    {
        double RothIncrease;
        QString Note;
    };
    // Equal increases are worded in one sentence for both accounts. As soon as the percents
    // differ, each account gets a sentence of its own, pre-tax first.
    const TCase cases[] = {
        {1, u"The pre-tax and Roth contributions increase by 1% with each raise for 5 years."_s},
        {2, u"The pre-tax contributions increase by 1% with each raise for 5 years. The Roth contributions increase "
            "by 2% with each raise for 5 years."_s},
    };
    Layout.Paycheck().RothAct.Include1 = true;
    Client.RothIncludeProj = true;
    // Both accounts start out identical, so the percent changed in the loop below is the only
    // difference between them.
    for (TRetireActAutoInc* inc : {&Client.PreTaxAutoInc(), &Client.RothAutoInc()})
    {
        inc->SetMethod(sadimIncContribValue);
        inc->IncPercent1 = 1;
        inc->IncYears = 5;
    }
    SetOffsets({});
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.RothIncrease);
        Client.RothAutoInc().IncPercent1 = c.RothIncrease;
        // Each case starts from an empty list, before the columns and rows that add notes to it
        // are built.
        Client.Footnotes().Clear();
        Values.BuildContribColumns(Pay(), Client);
        Values.BuildPaycheckFields(Pay(), Client);
        ASSERT_NE(Client.Columns()[0]->Footnote(), nullptr);
        EXPECT_EQ(Client.Columns()[0]->Footnote()->Text(), c.Note);
    }
}

TEST_F(BatchPaycheckValues, AutoIncreaseDescriptionByLimit)
{
    TRetireActAutoInc inc;
    inc.SetMethod(sadimIncContribValue);
    inc.IncPercent1 = 0.5;
    inc.IncYears = 3;
    // The years are worded here without any limit method being set, so they are what a new
    // increase uses.
    EXPECT_EQ(Values.GetAutoIncDescription(inc), u"increase by 0.5% with each raise for 3 years."_s);
    // The limit by size takes the place of the limit by years: IncYears is still 3 but is no
    // longer mentioned. The maximum contribution is a separate sentence and depends on
    // HasMaxContrib alone.
    inc.SetLimitMethod(saditMaxIncrease);
    inc.MaxIncPercent = 2.125;
    inc.HasMaxContrib = true;
    inc.MaxContribPercent = 10;
    EXPECT_EQ(Values.GetAutoIncDescription(inc),
              u"increase by 0.5% with each raise, with a maximum increase of 2.125%. The maximum contribution is "
              "10%."_s);
    // No wording exists for an increase by percent, and the method answers with a fixed text
    // instead of an empty one.
    inc.SetMethod(sadimIncContribPercent);
    EXPECT_EQ(Values.GetAutoIncDescription(inc), u": Description Unavailable."_s);
}

// --------------------------------------------------------------- headers

TEST_F(BatchPaycheckValues, HeaderBlocksDescribeTheParticipant)
{
    // With all payout methods hidden the "Life Expectancy" line stays away. The end of the test
    // turns one on again to bring it back.
    for (int m = 0; m < BPPayoutMethodCount; ++m)
        Layout.Payout().SetPayoutVisible(TBPPayoutMethod(m), false);
    Values.BuildHeaders(Pay(), Client);
    QStringList left;
    for (const TBPReportHeader* h : Client.HeadersLeft())
        left << h->Clm1() + u'=' + h->Clm2();
    // The maximum is 47.11% here, while GetQuickMax gives 47.12 for the same 47.115%. The two are
    // worked out separately and need not agree in the last digit.
    EXPECT_EQ(left, (QStringList{u"Personal="_s, u"Date of Birth="_s + DateToStr(EncodeDate(1980, 5, 10)),
                                 u"Age="_s + YearsMonthsDescription(false, false, true, Client.Age()), u"State=Ohio"_s,
                                 u"Annual Income=$52,000"_s, u"Pay Per Year=26"_s,
                                 u"Annual Raises=3%, Fourteenth Check of Year"_s, u"Maximum Contribution.=47.11%"_s,
                                 u"Account Balance=$42,000"_s}));
    EXPECT_EQ(Client.HeadersLeft()[0]->HeaderType(), bprhtSubHeader);

    // Reads the participant anew at each call, because BuildHeaders replaces the blocks every time
    // it runs.
    auto rightCaptions = [this] {
        QStringList right;
        for (const TBPReportHeader* h : Client.HeadersRight())
            right << h->Clm1();
        return right;
    };
    // The state table words no status or allowance: no state line.
    EXPECT_EQ(rightCaptions(), (QStringList{u"Tax Withholding Information"_s, u"Federal"_s, u"Retirement Values"_s,
                                            u"Time Remaining"_s, u"Retirement Date"_s, u"Retirement Age"_s}));
    EXPECT_EQ(Client.HeadersRight()[1]->Clm2(), Pay().FedWithDescrip());
    EXPECT_EQ(Client.HeadersRight()[3]->Clm2(),
              YearsMonthsDescription(false, false, true, Client.YearsUntilRetirement()));
    EXPECT_EQ(Client.HeadersRight()[4]->Clm2(), DateToStr(Client.RetireDate()));

    // Changes the state table in memory so that it words a status. The paycheck must be
    // invalidated to notice it, and the new line then goes in at position 2, between "Federal" and
    // "Retirement Values".
    Tables.GetTaxTableByID(BiweeklyStateTableID)->Years()[0]->ShowStatusPrompt = true;
    Pay().Invalidate();
    Values.BuildHeaders(Pay(), Client);
    ASSERT_EQ(Client.HeadersRight()[2]->Clm1(), u"State"_s);
    EXPECT_EQ(Client.HeadersRight()[2]->Clm2(), u"Status: S"_s);
    // Hiding state taxes wins over the table, whose status prompt is still on.
    Employer.HiddenFields().SetHideStateTaxes(true);
    Values.BuildHeaders(Pay(), Client);
    EXPECT_FALSE(rightCaptions().contains(u"State"_s));

    // The Roth balance beside the pre-tax one; life expectancy with payouts.
    Client.RothIncludeProj = true;
    // With the Roth account illustrated, the single "Account Balance" line becomes "Balances" and
    // names both amounts. It remains the last line on the left.
    Client.CurrRothBalance = Currency(5000);
    Layout.Payout().SetPayoutVisible(bppmDepleteInflation, true);
    // The "Life Expectancy" line depends on this, so the test stops here if making one method
    // visible was not enough.
    ASSERT_TRUE(Layout.Payout().IncludePayout());
    Values.BuildHeaders(Pay(), Client);
    EXPECT_EQ(Client.HeadersLeft()[Client.HeadersLeft().Count() - 1]->Clm1(), u"Balances"_s);
    EXPECT_EQ(Client.HeadersLeft()[Client.HeadersLeft().Count() - 1]->Clm2(), u"Pre-Tax: $42,000; Roth: $5,000"_s);
    const TBPReportHeader* last = Client.HeadersRight()[Client.HeadersRight().Count() - 1];
    EXPECT_EQ(last->Clm1(), u"Life Expectancy"_s);
    EXPECT_EQ(last->Clm2(), YearsMonthsDescription(false, false, true, Client.RetireLifeExpectAge()));
}

TEST_F(BatchPaycheckValues, MaximumContributionAddsTheCatchUpFromFifty)
{
    Pay().SetDOB(EncodeDate(1970, 5, 10));
    Client.SetDOB(EncodeDate(1970, 5, 10));
    // A contribution in dollars makes the header state the maximum in dollars too, where the
    // percent paycheck of the test above gives a percent.
    Pay().SetTSAContribConfig(pccDollar);
    Pay().SetTSADollar(Currency(80));
    Values.BuildHeaders(Pay(), Client);
    // 24,500 / 26, and with the catch-up of 8,000: 32,500 / 26 = 1,250.00.
    EXPECT_EQ(Client.HeadersLeft()[7]->Clm1(), u"Maximum Contribution."_s);
    // The catch-up is the difference between the two maximums per check, 1,250.00 - 942.30 =
    // 307.70. Dividing 8,000 by 26 directly would give 307.69.
    EXPECT_EQ(Client.HeadersLeft()[7]->Clm2(), u"$942.30 plus $307.70 Catchup"_s);
}

// --------------------------------------------------------- employer match

TEST_F(BatchPaycheckValues, MatchWarningNamesTheContributionThatEarnsTheFullMatch)
{
    // Half of the contribution is matched, up to 6% of the pay. At 4% the employer adds half of
    // 80.00, which is 40.00; at 6% half of 120.00, which is 60.00.
    Employer.TSA().SetMatchingPercent(50);
    Employer.TSA().SetMaxMatchPercent(6);
    Pay().Invalidate();
    const Currency thp6 = NetPayAt(6);
    Values.BuildSubMatchingWarning(5.0, Pay(), Client);
    EXPECT_EQ(Client.SubMatchingWarning,
              u"You may not be taking full advantage of your employer match. Increasing your pre-tax contribution "
              "to 6% ($120) would increase your employer's contribution from $40 to $60 (an increase of $20) per "
              "paycheck. Your net-take home pay would be reduced to "_s +
                  FormatTrimmedDollar(thp6.ToDouble()) + u"."_s);
    // The net pay in the text requires a calculation at 6%, so the paycheck must come back with
    // its own 4% and the match that belongs to it.
    EXPECT_EQ(Pay().TSAPercent(), 4);
    EXPECT_EQ(Pay().EmployerTSACalc(), Currency(40));

    // Already at the maximum: nothing to say.
    Pay().SetTSAPercent(6);
    Values.BuildSubMatchingWarning(5.0, Pay(), Client);
    EXPECT_TRUE(Client.SubMatchingWarning.isEmpty());
}

TEST_F(BatchPaycheckValues, MatchWarningIsEmptyForARaiseOfADollarOrLess)
{
    Employer.TSA().SetMatchingPercent(50);
    Employer.TSA().SetMaxMatchPercent(6);
    // 2% more of 100.00 is 2.00, half of it matched: 1.00.
    Pay().SetIncome(Currency(100));
    Values.BuildSubMatchingWarning(5.0, Pay(), Client);
    EXPECT_TRUE(Client.SubMatchingWarning.isEmpty());
    // 2% of 104.00 is 2.08 and half of it 1.04, just above one dollar, so the warning appears. At
    // 100.00 the gain was exactly 1.00, which does not count.
    Pay().SetIncome(Currency(104));
    Values.BuildSubMatchingWarning(5.0, Pay(), Client);
    EXPECT_FALSE(Client.SubMatchingWarning.isEmpty());
    // The text of the previous call is still set. Switching the option off has to empty it, not
    // merely skip the work.
    Layout.Paycheck().ShowSubMatchingWarning = false;
    Values.BuildSubMatchingWarning(5.0, Pay(), Client);
    EXPECT_TRUE(Client.SubMatchingWarning.isEmpty());
}

TEST_F(BatchPaycheckValues, MatchWarningOnADollarContributionStatesPercents)
{
    Employer.TSA().SetMatchingPercent(100);
    Employer.TSA().SetMaxMatchPercent(5);
    // 40.00 is 2% of the pay and is matched in full. The suggested level still comes from the
    // employer's 5%, which gives 100.00 and a gain of 60.00.
    Pay().SetTSAContribConfig(pccDollar);
    Pay().SetTSADollar(Currency(40));
    Values.BuildSubMatchingWarning(5.0, Pay(), Client);
    EXPECT_TRUE(Client.SubMatchingWarning.contains(u"pre-tax contribution to 5% ($100) would increase your "
                                                   "employer's contribution from $40 to $100 (an increase of $60)"_s))
        << Client.SubMatchingWarning.toStdString();
    // The calculation at 5% needs a percent contribution, so both the dollar method and the amount
    // have to be restored.
    EXPECT_EQ(Pay().TSAContribConfig(), pccDollar);
    EXPECT_EQ(Pay().TSADollarCalc(), Currency(40));
}

}   // namespace

namespace {

TEST_F(BatchPaycheckValues, EmployerContributionRowFollowsEachColumn)
{
    Employer.TSA().SetMatchingPercent(50);
    Employer.TSA().SetMaxMatchPercent(6);
    Pay().Invalidate();
    // Gives levels of 6% and 8%, one exactly at the match limit and one beyond it, so the last two
    // cells must be equal.
    SetOffsets({2, 4});
    Values.BuildContribColumns(Pay(), Client);
    Values.BuildPaycheckFields(Pay(), Client);
    const TBPPaycheckRecord* employer = nullptr;
    // Found by its right-hand text, which sets it apart from the participant's own 403(b) rows.
    for (const TBPPaycheckRecord* r : Client.PaycheckFields())
        if (r->RightText == u"Employer"_s)
            employer = r;
    ASSERT_NE(employer, nullptr);
    EXPECT_EQ(employer->StdText, u"Employer  403(b)"_s);
    EXPECT_EQ(employer->RecordType, prtEvenSection);
    // Half of 4%, 6% and 8% of 2,000.00, at most half of 6%.
    EXPECT_EQ(Cells(employer), (QStringList{u"$40"_s, u"$60"_s, u"$60"_s}));
}

TEST_F(BatchPaycheckValues, SummerPayAndPensionRowsAreFilledPerColumn)
{
    Employer.SummerPay().SetActive(true);
    Employer.SummerPay().SetMethod(spsmPercent);
    // 10% of 2,000.00 is set aside, so 1,800.00 is left and the pension's 5% of it is 90.00. Taken
    // from the full pay it would be 100.00.
    Employer.SummerPay().SetSubtractValue(10);
    Employer.SetPensionContribMethod(cmPercent);
    Employer.SetPensionValueOverride(true);   // the paycheck's own percent
    Pay().SetSummerPayMethod(spmERValues);
    Pay().SetPensionPercent(5);
    SetOffsets({2});
    Values.BuildContribColumns(Pay(), Client);
    Values.BuildPaycheckFields(Pay(), Client);
    const TBPPaycheckRecord* summer = Row(u"Summer Pay"_s);
    const TBPPaycheckRecord* pension = Row(u"Pension Plan"_s);
    ASSERT_NE(summer, nullptr);
    ASSERT_NE(pension, nullptr);
    // The expectation is read from the paycheck after the rows are built, which relies on the
    // paycheck being back at its current contribution.
    EXPECT_EQ(Cells(summer)[0], FormatCurrencyText(Pay().SummerPayCalc().ToDouble(), 0));
    // 5% of the pay left after the 10% summer set-aside.
    EXPECT_EQ(Cells(pension), (QStringList{u"$90"_s, u"$90"_s}));
    EXPECT_EQ(pension->IndentText, u"Pension Plan"_s);
    // IndexOf gives -1 when there is no such row, so this says that the heading is shown when
    // summer pay and a pension are the only pre-tax lines besides the 403(b).
    EXPECT_NE(Client.PaycheckFields().IndexOf(Row(u"Pre - Tax Withdrawals"_s)), -1);
    // A pension shown makes the taxation rows even.
    EXPECT_EQ(Row(u"Federal Tax"_s)->RecordType, prtEvenSection);
}

TEST_F(BatchPaycheckValues, APaycheckWithoutEmployerStillGivesItsValues)
{
    // Every step that asks the employer for something, such as the match, the limits or the hidden
    // fields, has to cope with null. The checks therefore ask for "Current", gross income and a
    // full set of cells and leave the exact list of columns open.
    Pay().SetEmployer(nullptr);
    SetOffsets({2});
    Layout.Paycheck().ShowMaxContrib = true;
    // Set on an employer that the paycheck no longer refers to, so it must not lead to a warning.
    Employer.TSA().SetMatchingPercent(50);
    Values.RunBatchPaycheckValues(nullptr, Pay(), Client);
    ASSERT_GE(Client.Columns().Count(), 1);
    EXPECT_EQ(Client.Columns()[0]->DisplayText(), u"Current"_s);
    EXPECT_NE(Row(u"Gross Income"_s), nullptr);
    EXPECT_TRUE(Client.SubMatchingWarning.isEmpty());
    for (const TBPPaycheckRecord* r : Client.PaycheckFields())
        EXPECT_EQ(r->Values().Count(), Client.Columns().Count());
}

}   // namespace

namespace {

// A participant prepared from the client database the way the run prepares
// one: Ann Lee, 3,000.00 every two weeks at Harbor Schools (California
// withholding), 150.00 a check into the 403(b), on the "Default" layout.
class BatchPaycheckValuesOfAStoredParticipant : public DataModuleTest
{
protected:
    void SetUp() override
    {
        // Opens the test database first; Exec, FDB and the person and client numbers used below
        // come from it.
        DataModuleTest::SetUp();
        // A fatal failure inside a called function leaves only that function. The wrapper makes it
        // end SetUp as well, so nothing runs without the tax tables.
        ASSERT_NO_FATAL_FAILURE(RegisterEmbeddedTaxTableLibraries());
        RegisterPlanFundTypes();
        // Clears the employers already in the test database, so that number 500 below is the only
        // one.
        Exec(u"delete from EmployerInfo"_s);
        Exec(u"insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id, WithholdingTable_Id, "
             "RaisePercent, RaiseCheckNu) values (500, 'Harbor Schools', 26, 78, 1, 3, 14)"_s);
        // The pay of 3,000.00 is stored with the person. The paycheck row below has an income of
        // 0, so the preparation has to take the amount from here.
        Exec(u"update PersonInfo set DOB='1980-05-10', DOE='2015-08-01', RetireAge=65, RetireMonth=5, "
             "PaycheckValue=3000, DCBalance=42000 where Person_Id=%1"_s.arg(FClientPersonID));
        FPaycheckID = FDB->GeneratorValue(u"GEN_PAYCHECK_ID"_s, 1);
        // The 2 before the amount of 150 is the contribution method; it is read back as pccDollar
        // at the end of the test.
        Exec(u"insert into PaycheckInfo (Paycheck_Id, Person_Id, Employer_Id, Income, FedStatus, FedAllow, StStatus, "
             "StateAllow, TSAContribConfig, TSA, StateMethod_Id, FICAMethod_Id, SP_Method_Id) values (%1, %2, 500, 0, "
             "'S', 2, 'S', 1, 2, 150, 0, 0, 0)"_s.arg(FPaycheckID)
                 .arg(FClientPersonID));
        FEmployers = std::make_unique<TdmEmployer>(*FDB);
        FLayout = NewBuiltInLayout(rdtNormal, -1);
        FLimits = std::make_unique<TBPPaycheckLimits>(FToday);
        // Created last, because it is given all the objects made above.
        FPrep = std::make_unique<TBPClientPreparation>(*FDB, *FEmployers, *FLayout, *FLimits, FLog, FToday);
    }
    void TearDown() override
    {
        // The preparation is released and the paycheck is detached from its employer while the
        // database is still there, and only then does the base fixture take it down.
        FPrep.reset();
        FPaycheck.SetEmployer(nullptr);
        DataModuleTest::TearDown();
    }
    // The checks in here are fatal only for this method. Callers wrap it in
    // ASSERT_NO_FATAL_FAILURE, or they would go on with an unprepared participant.
    void Prepare()
    {
        TBPParticipant item;
        item.ClientID = FClientID;
        item.PersonID = FClientPersonID;
        item.PaycheckID = FPaycheckID;
        // Repeats the retirement age and month written to PersonInfo in SetUp. Change the two
        // together.
        item.RetireAge = 65;
        item.RetireMonth = 5;
        item.FirstName = u"Ann"_s;
        item.LastName = u"Lee"_s;
        TBPClientFacts facts;
        // Fills both the facts and the paycheck. The facts are then handed on to FClient, which
        // the value calculation works with.
        ASSERT_TRUE(FPrep->PrepareClient(facts, FPaycheck, item));
        FClient.SetToday(FToday);
        FClient.AssignFacts(facts);
    }

    TFixedClock FClock{EncodeDate(2026, 3, 16)};
    const TDateTime FToday = EncodeDate(2026, 3, 16);
    int FPaycheckID = 0;
    // Members are destroyed in reverse order, so the preparation declared further down goes before
    // the employers, the layout, the limits and the log it was given.
    std::unique_ptr<TdmEmployer> FEmployers;
    std::unique_ptr<TBPReportLayout> FLayout;
    std::unique_ptr<TBPPaycheckLimits> FLimits;
    QStringList FLog;
    std::unique_ptr<TBPClientPreparation> FPrep;
    TPaycheck FPaycheck;
    TBPPrintingConfig FPrinting{nullptr};
    TBPClient FClient;
};

TEST_F(BatchPaycheckValuesOfAStoredParticipant, TheDefaultLayoutIllustratesTheOffsetsUpToTheMaximum)
{
    ASSERT_NO_FATAL_FAILURE(Prepare());
    TBPPaycheckValues values(*FLayout, FPrinting);
    values.RunBatchPaycheckValues(nullptr, FPaycheck, FClient);

    QStringList captions;
    QStringList levels;
    for (const TPaycheckContribColumn* c : FClient.Columns())
    {
        captions << c->DisplayText();
        levels << QString::number(c->PreTaxValue());
    }
    // Six steps of 2% from the layout take the contribution from 5% to 17%, still below the
    // maximum of 31.41%.
    EXPECT_EQ(captions.join(u'|'), u"Current|+2.00%|+4.00%|+6.00%|+8.00%|+10.00%|+12.00%|Quick Max"_s);
    // 150.00 of 3,000.00 is 5%; the maximum of 942.30 a check is 31.41%.
    EXPECT_EQ(levels.join(u'|'), u"5|7|9|11|13|15|17|31.41"_s);

    QStringList dollars;
    const TBPPaycheckRecord* tsa = nullptr;
    for (const TBPPaycheckRecord* r : FClient.PaycheckFields())
    {
        EXPECT_EQ(r->Values().Count(), FClient.Columns().Count()) << r->StdText.toStdString();
        // Both 403(b) rows share this StdText. The dollar row is the one without a caption, since
        // the percent row before it carries the name.
        if (r->StdText == u"403(b)  Contribution"_s && r->IndentText.isEmpty())
            tsa = r;
    }
    ASSERT_NE(tsa, nullptr);
    for (const TBPPaycheckFieldValue* v : tsa->Values())
        dollars << v->Text;
    // Each step of 2% is 60.00 of 3,000.00, so the amounts rise from 150 to 510. The maximum of
    // 942.30 is shown without cents.
    EXPECT_EQ(dollars.join(u'|'), u"$150|$210|$270|$330|$390|$450|$510|$942"_s);

    // Every footnote reference points into the participant's own notes.
    auto owned = [this](const TBPFootnote* aNote) { return !aNote || FClient.Footnotes().IndexOf(aNote) >= 0; };
    // The check accepts a null reference, since not every column or cell has a note. Any other
    // pointer must be found in the participant's list, which means that no note can be left over
    // from elsewhere.
    for (const TPaycheckContribColumn* c : FClient.Columns())
        EXPECT_TRUE(owned(c->Footnote()));
    for (const TBPPaycheckRecord* r : FClient.PaycheckFields())
    {
        EXPECT_TRUE(owned(r->Footnote));
        for (const TBPPaycheckFieldValue* v : r->Values())
            EXPECT_TRUE(owned(v->Footnote));
    }
    // Position 3 is the state, after the "Personal" heading, the date of birth and the age. Its
    // name comes from the state number stored with the employer.
    EXPECT_EQ(FClient.HeadersLeft()[3]->Clm2(), u"California"_s);

    // The paycheck keeps the participant's own dollar contribution.
    EXPECT_EQ(FPaycheck.TSAContribConfig(), pccDollar);
    EXPECT_EQ(FPaycheck.TSADollarCalc(), Currency(150));
}

}   // namespace

namespace {

TEST_F(BatchPaycheckValues, RothDollarContributionsAreIllustratedInPercentAndPutBack)
{
    Layout.Paycheck().RothAct.Include1 = true;
    // The whole step goes to the Roth account: 1 + 2 = 3, while the pre-tax level stays at 4 in
    // both columns.
    Layout.Paycheck().RothAct.IncFundOption = bpraicoRothOnly;
    Layout.Paycheck().RothAct.DisplayValues = bpvtdPercent;
    Client.RothIncludeProj = true;
    Pay().SetRothTSAContribConfig(pccDollar);
    Pay().SetRothTSADollar(Currency(20));   // 1% of the pay
    Pay().SetRoth457ContribConfig(pccDollar);
    // 30.00 of 2,000.00 is 1.5%. The layout shows percents only, so the dollar amount appears
    // converted.
    Pay().SetRoth457Dollar(Currency(30));
    SetOffsets({2});
    Values.BuildContribColumns(Pay(), Client);
    Values.BuildPaycheckFields(Pay(), Client);
    ExpectColumns({{u"Current"_s, 4, 1, bpptCurrent}, {u"+2.00%"_s, 4, 3, bpptNormal}});
    EXPECT_EQ(Cells(Row(u"403(b) Roth"_s)), (QStringList{u"1.00%"_s, u"3.00%"_s}));
    // The 457 Roth contribution is not illustrated per column: the same
    // in each.
    EXPECT_EQ(Cells(Row(u"457(b) Roth"_s)), (QStringList{u"1.50%"_s, u"1.50%"_s}));
    EXPECT_EQ(Pay().RothTSAContribConfig(), pccDollar);
    EXPECT_EQ(Pay().RothTSADollarCalc(), Currency(20));

    // Without the Roth account in the illustration neither Roth line shows.
    Client.RothIncludeProj = false;
    // The columns are built again as well, because the earlier ones still hold Roth levels.
    Values.BuildContribColumns(Pay(), Client);
    Values.BuildPaycheckFields(Pay(), Client);
    EXPECT_EQ(Row(u"403(b) Roth"_s), nullptr);
    EXPECT_EQ(Row(u"457(b) Roth"_s), nullptr);
}

}   // namespace

namespace {

TEST_F(BatchPaycheckValues, LocalTaxRowNeedsACalculatedLocalTax)
{
    SetOffsets({2});
    Values.BuildContribColumns(Pay(), Client);
    Values.BuildPaycheckFields(Pay(), Client);
    EXPECT_EQ(Row(u"Local Tax"_s), nullptr);

    TEmployerLocalTax* city = Employer.LocalTaxes().Add();
    city->SetTaxName(u"City"_s);
    // A percentage of gross pay does not depend on the contribution, so the cell is the same in
    // both columns.
    city->SetTaxMethod(ltmPercentOfGross);
    city->SetValue(1);
    Pay().Invalidate();
    // Only the rows are rebuilt; a local tax does not change the contribution levels, so the
    // columns from above still hold.
    Values.BuildPaycheckFields(Pay(), Client);
    ASSERT_NE(Row(u"Local Tax"_s), nullptr);
    EXPECT_EQ(Cells(Row(u"Local Tax"_s)), (QStringList{u"$20"_s, u"$20"_s}));   // 1% of 2,000.00
    // The line belongs directly under the state tax, which the position checks and the captions
    // alone would not show.
    EXPECT_EQ(Client.PaycheckFields().IndexOf(Row(u"Local Tax"_s)),
              Client.PaycheckFields().IndexOf(Row(u"State Tax"_s)) + 1);

    // A local tax counted as state tax has no line of its own.
    city->SetIncludeInStateTax(true);
    Pay().Invalidate();
    Values.BuildPaycheckFields(Pay(), Client);
    EXPECT_EQ(Row(u"Local Tax"_s), nullptr);
}

}   // namespace
