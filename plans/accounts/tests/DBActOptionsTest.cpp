// The benefit options of a defined-benefit account: values from the option
// tables, the agent's entries and their limits, customisation, the
// option-table notes and the custom values lines.
#include "plans/accounts/DBActOptions.h"

#include "core/NumberRoutines.h"
#include "core/TypedLists.h"
#include "core/types/Exception.h"
#include "core/types/FormatPictures.h"
#include "engine/accounts/ActRetireMonths.h"
#include "plans/PromptCustomDefine.h"
#include "plans/accounts/tests/DBOptTestHost.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class DBActOptionsTest : public ::testing::Test
{
protected:
    DBActOptionsTest()
    {
        Act.Plan->EarlyRetire().AddNormalRetireRequirements(false, 5, 65, 0);
        Act.Person.SetRetireAgeInt(65);   // not early
        Act.Person.SetSpousesDOB(EncodeDate(1970, 9, 1));
        Act.PrePenalty = Currency(24000);   // a primary value of 2,000 a month
        Act.ClientAge = 62;
        Act.SpouseAge = 57;
    }

    // An option whose table holds aFraction at every cell of client ages
    // 60 and 65 and spouse ages 55 and 60.
    TDBPlanOption* AddOption(int aID, const QString& aName, float aFraction, double aSpousePercent = 50,
                             TDBSpousePercentMethod aMethod = dbspmReducedOption)
    {
        TDBPlanOption* option = Act.Plan->Options().Add(Act.Plan.get(), &Act.Plan->Options(), aID, aID, aName, nullptr,
                                                        100, aSpousePercent, aMethod, 0, false);
        SetTable(*option, {60, 65}, {55, 60}, aFraction);
        return option;
    }
    static void SetTable(TDBPlanOption& aOption, const std::vector<int>& aClientAges,
                         const std::vector<int>& aSpouseAges, float aFraction)
    {
        TDBPlanOptionTable& table = aOption.Table();
        table.SetClientAges(aClientAges);
        table.SetSpouseAges(aSpouseAges);
        for (int r = 0; r < table.RowCount(); ++r)
            for (int c = 0; c < table.ColCount(); ++c)
                table.SetValue(r, c, aFraction);
    }

    TDBOptTestHost Act;
};

template <class F>
QString DBOptRaisedMessage(F aWork)
{
    try
    {
        aWork();
    }
    catch (const Exception& e)
    {
        return e.Message();
    }
    return u"<no exception>"_s;
}

TEST_F(DBActOptionsTest, AlternativeValuesFollowTheTableAndTheSpouseMethod)
{
    struct TCase
    {
        float Fraction;
        double ClientPercent;
        double SpousePercent;
        TDBSpousePercentMethod Method;
    };
    const TCase cases[] = {
        {0.9f, 100, 50, dbspmReducedOption},
        {0.85f, 100, 75, dbspmUmodifiedOption},
        {0.8123f, 60, 100, dbspmReducedOption},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Fraction);
        Act.Plan->Options().Clear();
        TDBPlanOption* plan = AddOption(2, u"Joint"_s, c.Fraction, c.SpousePercent, c.Method);
        plan->ClientPercent = c.ClientPercent;
        Act.BuildOptions();
        Act.Calculate();
        TDBActOption& js = Act.Alt(1);
        const Currency primary = Act.Primary().MonthlyValue();
        ASSERT_EQ(primary, Currency(2000));
        const double percent = DBRoundTo4(static_cast<double>(c.Fraction));
        const Currency monthly(std::round(2000 * percent * 100) / 100);
        EXPECT_EQ(js.OptionTableMsg(), dbotwmNone);
        EXPECT_DOUBLE_EQ(js.PercentOfPrimary(), percent * 100);
        EXPECT_EQ(js.MonthlyValue(), monthly);
        EXPECT_EQ(js.ClientValue(), Currency(monthly.ToDouble() * c.ClientPercent / 100));
        const Currency spouseBase = c.Method == dbspmUmodifiedOption ? primary : monthly;
        EXPECT_EQ(js.SpouseValue(), Currency(std::round(spouseBase.ToDouble() * c.SpousePercent) / 100));
        EXPECT_EQ(js.MonthlyCost(), primary - monthly);
        EXPECT_TRUE(js.Visible());
    }
}

TEST_F(DBActOptionsTest, ZeroPercentOptionStaysVisibleThroughTheAccountButNotUnderTheRequirement)
{
    AddOption(2, u"Nothing"_s, 0);
    Act.BuildOptions();
    Act.Calculate();
    TDBActOption& option = Act.Alt(1);
    EXPECT_DOUBLE_EQ(option.PercentOfPrimary(), 0);
    EXPECT_TRUE(option.Visible());
    EXPECT_TRUE(Act.OptionList.PercentCreditingRequired());

    option.UpdateVisible();
    EXPECT_FALSE(option.Visible());

    Act.Plan->Options().CalcsUsePercentOfPrimary = false;
    option.UpdateVisible();
    EXPECT_TRUE(option.Visible());
}

TEST_F(DBActOptionsTest, OptionsAreHiddenWhenRetirementIsNotAllowedOrTheSpouseIsUnknown)
{
    AddOption(2, u"Joint"_s, 0.9f);
    Act.BuildOptions();
    Act.Person.InvalidateSpouseDOB();
    Act.Calculate();
    EXPECT_FALSE(Act.Alt(1).Visible());
    EXPECT_EQ(Act.OptionList.VisibleCount(), 1);

    Act.Plan->Options()[0]->Table().SetRequiresSpouseDOB(false);
    Act.Calculate();
    EXPECT_TRUE(Act.Alt(1).Visible());

    Act.Person.SetRetireAgeInt(60);   // early, and the plan allows no early retirement
    Act.Calculate();
    EXPECT_FALSE(Act.Alt(1).Visible());
    EXPECT_EQ(Act.Primary().MonthlyValue(), Currency());
}

TEST_F(DBActOptionsTest, InvalidTableValuesGiveOneGroupedNoteInBackwardOrder)
{
    for (int id = 2; id <= 4; ++id)
        AddOption(id, QString(QChar(u'A' + id - 2)), 0.9f);
    Act.BuildOptions();
    Act.Calculate();
    const Currency before = Act.Alt(2).MonthlyValue();
    ASSERT_GT(before, Currency());

    // The corner at client 60 and spouse 55 goes missing in every table.
    for (TDBPlanOption* option : Act.Plan->Options())
        option->Table().SetValue(0, 0, -1);
    Act.Calculate();
    for (int i = 1; i <= 3; ++i)
    {
        EXPECT_EQ(Act.Alt(i).OptionTableMsg(), dbotwmInvalidValue);
        EXPECT_EQ(Act.Alt(i).OptionTableClientAge(), 60);
        EXPECT_EQ(Act.Alt(i).OptionTableSpouseAge(), 55);
    }
    EXPECT_EQ(Act.Alt(2).MonthlyValue(), before);
    EXPECT_EQ(Act.Note(4000), u"For C, B and A the survivor benefit values at the client's age of 60 and spouse's age "
                              "of 55 are invalid."_s);
    EXPECT_TRUE(Act.Note(4001).isEmpty());

    // One option alone takes the singular.
    Act.Plan->Options()[1]->Table().SetValue(0, 0, 0.9f);
    Act.Plan->Options()[2]->Table().SetValue(0, 0, 0.9f);
    Act.Notes.clear();
    Act.Calculate();
    EXPECT_EQ(Act.Note(4000), u"For A the survivor benefit value at the client's age of 60 and spouse's age of 55 is "
                              "invalid."_s);
}

TEST_F(DBActOptionsTest, OutOfRangeAgesGiveOneNotePerMessage)
{
    Act.ClientAge = 58;
    AddOption(2, u"A"_s, 0.9f);
    AddOption(3, u"B"_s, 0.8f);
    TDBPlanOption* c = AddOption(4, u"C"_s, 0.7f);
    SetTable(*c, {55, 65}, {58, 65}, 0.7f);   // the spouse's 57 is below
    Act.BuildOptions();
    Act.Calculate();
    EXPECT_EQ(Act.Alt(1).OptionTableMsg(), dbotwmClientBelow);
    EXPECT_EQ(Act.Alt(3).OptionTableMsg(), dbotwmSpouseBelow);
    const QString tail =
        u" the survivor benefit option table for %1. The percent of the primary option's value is extrapolated and "
        "and may be inaccurate."_s;
    const QString clientAge = FormatTrimmedValue(Act.Person.RetireAgeDbl(), 2);
    const QString spouseAge = FormatTrimmedValue(Act.Person.RetireSpouseAge(), 2);
    EXPECT_EQ(Act.Note(4000),
              u"The client's age (%1) is out of range (below)"_s.arg(clientAge) + tail.arg(u"A and B"_s));
    EXPECT_EQ(Act.Note(4001), u"The spouse's age (%1) is out of range (below)"_s.arg(spouseAge) + tail.arg(u"C"_s));
    EXPECT_TRUE(Act.Note(4002).isEmpty());
}

TEST_F(DBActOptionsTest, TableOfOneAgeAndPlanWithoutOptionsCalculate)
{
    TDBPlanOption* single = AddOption(2, u"Single"_s, 0.8f);
    SetTable(*single, {65}, {60}, 0.8f);
    Act.BuildOptions();
    Act.Calculate();
    EXPECT_EQ(Act.Alt(1).OptionTableMsg(), dbotwmBothBelow);
    EXPECT_EQ(Act.Alt(1).MonthlyValue(), Currency(1600));
    EXPECT_FALSE(Act.Note(4000).isEmpty());

    // A table with no ages cannot answer: no share of the benefit, never a
    // negative one.
    single->Table().Clear();
    Act.Calculate();
    EXPECT_DOUBLE_EQ(Act.Alt(1).PercentOfPrimaryFraction(), 0);
    EXPECT_EQ(Act.Alt(1).MonthlyValue(), Currency());
    EXPECT_EQ(Act.Alt(1).SpouseValue(), Currency());

    Act.Plan->Options().Clear();
    Act.BuildOptions();
    Act.Notes.clear();
    Act.Calculate();
    EXPECT_EQ(Act.OptionList.Count(), 1);
    EXPECT_EQ(Act.Primary().MonthlyValue(), Currency(2000));
    EXPECT_TRUE(Act.Note(4000).isEmpty());
}

TEST_F(DBActOptionsTest, JoinedNames)
{
    EXPECT_EQ(JoinOptionNames({}), u"<error>"_s);
    EXPECT_EQ(JoinOptionNames({u"A"_s}), u"A"_s);
    EXPECT_EQ(JoinOptionNames({u"A"_s, u"B"_s}), u"A and B"_s);
    EXPECT_EQ(JoinOptionNames({u"A"_s, u"B"_s, u"C"_s}), u"A, B and C"_s);
}

TEST_F(DBActOptionsTest, SpouseDollarIsLimitedToTheBaseOptionsRange)
{
    TDBPlanOption* plan = AddOption(2, u"Joint"_s, 1.0f);
    plan->MinCustomSpousePercent = 0;
    plan->MaxCustomSpousePercent = 100;
    Act.BuildOptions();
    Act.Calculate();
    TDBActOption& js = Act.Alt(1);
    ASSERT_EQ(js.MonthlyValue(), Currency(2000));
    QString msg;
    js.SetSpouseDollar(Currency(3000), msg);
    EXPECT_EQ(js.SpouseDollar(), Currency(2000));
    EXPECT_EQ(msg, u"The spouse's income is above the maximum values of $2,000 (100% of Joint's income). The income "
                   "has been set to the maximum value."_s);
    EXPECT_EQ(Act.ChangeNotices, 1);
    EXPECT_FALSE(js.CalcSpouseDollar());

    plan->MinCustomSpousePercent = 40;
    js.SetSpouseDollar(Currency(500), msg);
    EXPECT_EQ(js.SpouseDollar(), Currency(800));
    EXPECT_EQ(msg, u"The spouse's income is below the minimum allowed value of $800. The income has been set to the "
                   "minimum value."_s);

    Act.PrePenalty = Currency();
    Act.Calculate();
    js.SetSpouseDollar(Currency(3000), msg);
    EXPECT_EQ(js.SpouseDollar(), Currency());
    EXPECT_TRUE(msg.isEmpty());
}

TEST_F(DBActOptionsTest, SpousePercentIsLimitedOnlyForScriptedOptions)
{
    TDBPlanOption* plan = AddOption(2, u"Joint"_s, 0.9f);
    plan->MinCustomSpousePercent = 25;
    plan->MaxCustomSpousePercent = 100;
    Act.BuildOptions();
    TDBActOption& js = Act.Alt(1);
    QString msg = u"stale"_s;
    js.SetSpousePercent(120, msg);
    EXPECT_TRUE(msg.isEmpty());
    EXPECT_DOUBLE_EQ(js.SpousePercent(), 120);
    EXPECT_TRUE(js.SpousePercentCustomized());

    plan->SetScripted(true);
    js.SetSpousePercent(120, msg);
    EXPECT_DOUBLE_EQ(js.SpousePercent(), 100);
    EXPECT_EQ(msg, u"The spouse's percent is above the maximum allowed value of 100%. The percentage has been set to "
                   "the maximum value."_s);
    js.SetSpousePercent(12.5, msg);
    EXPECT_DOUBLE_EQ(js.SpousePercent(), 25);
    EXPECT_EQ(msg, u"The spouse's percent is below the minimum allowed value of 25%. The percentage has been set to "
                   "the minimum value."_s);

    plan->SetScriptedCalc(dboscCalcSpouseDollar, true);
    const int notices = Act.ChangeNotices;
    EXPECT_EQ(DBOptRaisedMessage([&] { js.SetSpousePercent(50, msg); }),
              u"County Plan: Joint: Setting spouse percent is scripted and cannot be assigned."_s);
    EXPECT_EQ(DBOptRaisedMessage([&] { js.SetSpouseDollar(Currency(50), msg); }),
              u"County Plan: Joint: Setting spouse dollar is scripted and cannot be assigned."_s);
    EXPECT_EQ(Act.ChangeNotices, notices);
    EXPECT_DOUBLE_EQ(js.SpousePercentEntry(), 25);
}

TEST_F(DBActOptionsTest, EnteredValuesSwitchTheirPartnerAndDriveTheCalculation)
{
    AddOption(2, u"Joint"_s, 0.9f);
    Act.BuildOptions();
    Act.Calculate();
    TDBActOption& js = Act.Alt(1);

    js.SetPercentOfPrimary(85.43);
    EXPECT_FALSE(js.PercentOfPrimaryCalculated());
    EXPECT_TRUE(js.MonthlyValueCalculated());
    EXPECT_EQ(js.GetCustomFlags(), 1 << dbocfPercentOfPrimary);
    EXPECT_EQ(js.CustomizedValues(), 1 << dbocfMonthlyValue);
    Act.Calculate();
    EXPECT_EQ(js.MonthlyValue(), Currency(1708.60));

    js.SetMonthlyValue(Currency(1500));
    EXPECT_TRUE(js.PercentOfPrimaryCalculated());
    EXPECT_FALSE(js.MonthlyValueCalculated());
    Act.Calculate();
    EXPECT_EQ(js.MonthlyValue(), Currency(1500));
    EXPECT_DOUBLE_EQ(js.PercentOfPrimary(), 75);
    EXPECT_TRUE(js.Customized());

    js.SetMonthlyValue(Currency(-10));
    EXPECT_EQ(js.MonthlyValue(), Currency());
    js.SetPercentOfPrimary(-5);
    EXPECT_DOUBLE_EQ(js.PercentOfPrimaryFraction(), 0);

    js.SetClientPercent(60);
    EXPECT_DOUBLE_EQ(js.ClientPercent(), 60);
    EXPECT_FALSE(js.ClientPercentCalculated());
    EXPECT_EQ(Act.ChangeNotices, 5);

    js.ClearCustomization();
    EXPECT_FALSE(js.Customized());
    Act.Calculate();
    EXPECT_EQ(js.MonthlyValue(), Currency(1800));
}

TEST_F(DBActOptionsTest, EnteredClientValueGivesTheClientPercentAndAnnualValueSetsTheMonth)
{
    AddOption(2, u"Joint"_s, 0.9f);
    Act.BuildOptions();
    Act.Calculate();
    TDBActOption& js = Act.Alt(1);
    js.SetClientValue(Currency(1200));
    EXPECT_FALSE(js.ClientValueCalculated());
    EXPECT_TRUE(js.ClientPercentCalculated());
    EXPECT_EQ(Act.ChangeNotices, 1);
    Act.Calculate();
    EXPECT_EQ(js.ClientValue(), Currency(1200));
    EXPECT_DOUBLE_EQ(js.ClientPercent(), DBRoundTo4(1200.0 / 1800 * 100));
    EXPECT_EQ(js.GetCustomFlags(), 1 << dbocfClientValue);

    js.SetAnnualValue(Currency(20000));
    EXPECT_EQ(js.MonthlyValue(), Currency(1666.67));
    EXPECT_EQ(js.AnnualValue(), Currency(1666.67) * 12);
}

TEST_F(DBActOptionsTest, EditableSpouseDollarIsInputNotACustomisation)
{
    TDBPlanOption* editable = AddOption(2, u"Editable"_s, 0.9f);
    editable->EditSpouseDollar = true;
    AddOption(3, u"Fixed"_s, 0.9f);
    Act.BuildOptions();
    Act.Calculate();
    QString msg;
    Act.Alt(1).SetSpouseDollar(Currency(500), msg);
    Act.Alt(2).SetSpouseDollar(Currency(500), msg);
    EXPECT_FALSE(Act.Alt(1).Customized());
    EXPECT_TRUE(Act.Alt(2).Customized());
    EXPECT_EQ(Act.Alt(2).GetCustomFlags(), 1 << dbocfSpouseDollar);
    EXPECT_TRUE(Act.OptionList.Customized());
    Act.Calculate();
    EXPECT_DOUBLE_EQ(Act.Alt(2).SpousePercentEntry(), 500.0 / 1800 * 100);
}

TEST_F(DBActOptionsTest, CustomValuesLineRoundsToCentsAndReadsBack)
{
    AddOption(2, u"Joint"_s, 0.9f);
    Act.BuildOptions();
    Act.Calculate();
    TDBActOption& js = Act.Alt(1);
    EXPECT_TRUE(js.CustomValuesLine().isEmpty());

    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    js.SetPercentOfPrimary(85.43);
    const QString line = js.CustomValuesLine();
    QLocale::setDefault(previous);
    EXPECT_EQ(line, u"OPTION_2=1,0.85,1800.00,1800.00,0.00,0.00,0.00"_s);

    AddOption(3, u"Copy"_s, 0.9f);
    Act.BuildOptions();
    TDBActOption& copy = Act.Alt(1);
    Act.Loading = true;
    copy.LoadCustomValuesLine(line.section(u'=', 1));
    Act.Loading = false;
    EXPECT_DOUBLE_EQ(copy.PercentOfPrimaryFraction(), 0.85);
    EXPECT_FALSE(copy.PercentOfPrimaryCalculated());
    EXPECT_TRUE(copy.MonthlyValueCalculated());
    EXPECT_EQ(copy.GetCustomFlags(), 1);
}

TEST_F(DBActOptionsTest, CustomValuesLinesThatDoNotFitAreIgnored)
{
    AddOption(2, u"Joint"_s, 0.9f);
    Act.BuildOptions();
    Act.Dirty = false;   // read the loaded values as they stand
    TDBActOption& js = Act.Alt(1);
    js.LoadCustomValuesLine(u"2,0.5,1200.00,0,0,0"_s);   // six items
    EXPECT_EQ(js.GetCustomFlags(), 0);
    js.LoadCustomValuesLine(u"x,0.5,1200.00,0,0,0,0"_s);   // no flags
    EXPECT_EQ(js.GetCustomFlags(), 0);
    js.LoadCustomValuesLine(u"6,0.5,1200.5,x,0,0,0"_s);
    EXPECT_EQ(js.GetCustomFlags(), 6);
    EXPECT_EQ(js.ClientValue(), Currency());
    EXPECT_EQ(js.CustomValuesLine(), u"OPTION_2=6,0.00,1200.50,0.00,0.00,0.00,0.00"_s);

    TDBActPrimaryOption& primary = Act.Primary();
    primary.LoadCustomValuesLine(u"3,0.5,1900,0,0,0,0"_s);
    EXPECT_EQ(primary.GetCustomFlags(), 1 << dbocfMonthlyValue);
    EXPECT_DOUBLE_EQ(primary.PercentOfPrimary(), 100);
    EXPECT_EQ(primary.CustomValuesKey(), u"OPTION_0"_s);
}

TEST_F(DBActOptionsTest, PercentTextsAndIncomesByLivingStatus)
{
    TDBPlanOption* plan = AddOption(2, u"Joint"_s, 0.9f);
    plan->ClientPercent = 75;
    Act.BuildOptions();
    Act.Calculate();
    TDBActOption& js = Act.Alt(1);
    EXPECT_EQ(Act.Primary().ClientPercentStr(u"0.00"_s), FormatFloat(u"0.00"_s, 100));
    EXPECT_EQ(js.ClientPercentStr(u"0.0"_s), FormatFloat(u"0.0"_s, 75));
    EXPECT_EQ(js.SpousePercentStr(u"0"_s), FormatFloat(u"0"_s, 50));
    plan->ClientPercent = -1;
    EXPECT_EQ(js.ClientPercentStr(u"0.0"_s), Act.Plan->Options().PopupText());
    EXPECT_TRUE(js.ClientValuePopsUpToPrimary());
    plan->ClientPercent = 75;

    EXPECT_EQ(js.MonthlyIncome(rlsBothAlive), js.MonthlyValue());
    EXPECT_EQ(js.MonthlyIncome(rlsClientAlone), js.ClientValue());
    EXPECT_EQ(js.MonthlyIncome(rlsSpouseAlone), js.SpouseValue());
    EXPECT_EQ(js.ClientValue(), Currency(1350));
    EXPECT_EQ(js.SpouseValue(), Currency(900));
}

TEST_F(DBActOptionsTest, AnnualIncomesSumTwelveRowsFromTheSecond)
{
    AddOption(2, u"Joint"_s, 0.9f);
    Act.BuildOptions();
    TDBActOption& js = Act.Alt(1);
    std::vector<Currency> paid;
    for (int i = 0; i < 25; ++i)
    {
        TActRetireMonth* row = js.MonthlyValues().AddMonth(0, Currency(), Currency(), 65, EncodeDate(2033, 1, 31) + i);
        std::array<Currency, RetireAccountRequestTypeCount> dists{};
        dists[0] = Currency(1000 + 10 * i);
        row->SetDists(dists);
        paid.push_back(dists[0]);
    }
    js.UpdateAnnualValues();
    ASSERT_EQ(js.AnnualIncomes().Count(), 2);
    for (int year = 0; year < 2; ++year)
    {
        Currency expected;
        for (int i = 1 + 12 * year; i <= 12 + 12 * year; ++i)
            expected += paid[static_cast<std::size_t>(i)];
        EXPECT_DOUBLE_EQ(js.AnnualIncomes().Values(year), expected.ToDouble());
    }
    js.ResetRequests();
    EXPECT_EQ(js.MonthlyValues().Count(), 0);
}

TEST_F(DBActOptionsTest, HighestMonthlyValueCountsTies)
{
    AddOption(2, u"Full"_s, 1.0f);
    AddOption(3, u"Reduced"_s, 0.9f);
    Act.BuildOptions();
    Act.Calculate();
    EXPECT_TRUE(Act.Primary().IsHighestMonthlyValue());
    EXPECT_TRUE(Act.Alt(1).IsHighestMonthlyValue());
    EXPECT_FALSE(Act.Alt(2).IsHighestMonthlyValue());
}

TEST_F(DBActOptionsTest, ScriptOnlyValuesRefuseOutsideAScript)
{
    AddOption(2, u"Joint"_s, 0.9f);
    Act.BuildOptions();
    Act.Calculate();
    TDBActOption& js = Act.Alt(1);
    EXPECT_EQ(DBOptRaisedMessage([&] { js.SetMinActDist(Currency(100)); }),
              u"Unable to set Option's Minimum Account Distribution value.  Script is not running"_s);
    EXPECT_NE(DBOptRaisedMessage([&] { js.SetPreDivorceReductMonthlyValue(Currency(1)); }), u"<no exception>"_s);
    EXPECT_EQ(js.MinActDist(), Currency());
    EXPECT_EQ(js.PreDivorceReductMonthlyValue(), Currency(1800));
}

TEST_F(DBActOptionsTest, ListFindsOptionsByIdNameAndVisiblePosition)
{
    AddOption(2, u"Joint 50%"_s, 0.9f);
    AddOption(3, u"Hidden"_s, 0.9f);
    AddOption(4, u"Joint 100%"_s, 0.8f);
    Act.BuildOptions();
    Act.Calculate();
    TDBActBaseOptions& list = Act.OptionList;
    list[2]->SetVisible(false);
    EXPECT_EQ(list.IndexByID(4), 3);
    EXPECT_EQ(list.IndexByID(9), -1);
    EXPECT_EQ(list.GetIndexByName(u"joint 50%"_s, true), 1);
    EXPECT_EQ(list.GetIndexByName(u"Hidden"_s, true), -1);
    EXPECT_EQ(list.ByName(u"Hidden"_s, false), list[2]);
    EXPECT_EQ(list.ByID(3), list[2]);
    EXPECT_EQ(list.VisibleCount(), 3);
    EXPECT_TRUE(list.HasHiddenOptions());
    EXPECT_EQ(list.GetIdxFromVisibleIdx(2), 3);
    EXPECT_EQ(list.GetVisibleIdxIdx(3), 2);
    EXPECT_EQ(list.VisibleOptions(2), list[3]);
    EXPECT_NE(DBOptRaisedMessage([&] { list.VisibleOptions(3); }), u"<no exception>"_s);
    EXPECT_FALSE(list.RunningScript());
}

TEST_F(DBActOptionsTest, AssignCopiesTheValuesButNotVisibility)
{
    AddOption(2, u"Joint"_s, 0.9f);
    AddOption(3, u"Other"_s, 0.5f);
    Act.BuildOptions();
    Act.Calculate();
    QString msg;
    Act.Alt(1).SetSpouseDollar(Currency(700), msg);
    Act.Alt(2).SetVisible(false);
    Act.Alt(2).Assign(Act.Alt(1));
    Act.Dirty = false;
    EXPECT_EQ(Act.Alt(2).MonthlyValue(), Currency(1800));
    EXPECT_EQ(Act.Alt(2).SpouseDollar(), Currency(700));
    EXPECT_FALSE(Act.Alt(2).CalcSpouseDollar());
    EXPECT_FALSE(Act.Alt(2).Visible());
}

TEST_F(DBActOptionsTest, OptionScriptErrorHidesTheOptionAndAddsTheAccountMessage)
{
    TDBPlanOption* plan = AddOption(2, u"Scripted"_s, 0.9f);
    plan->SetScripted(true);
    plan->SetTMSScript(
        u"procedure CalcPercentOfPrimary;\r\nbegin\r\n  raise Exception.Create('no table for this age');\r\n"
        "end;\r\n"_s);
    Act.BuildOptions();
    Act.Calculate();
    TDBActOption& option = Act.Alt(1);
    EXPECT_TRUE(option.ScriptError());
    ASSERT_EQ(Act.ScriptErrors.size(), 1);
    EXPECT_TRUE(Act.ScriptErrors[0].contains(u"no table for this age"_s));
    ASSERT_FALSE(Act.Messages.empty());
    EXPECT_EQ(Act.Messages.back().first, rmtError);
    EXPECT_TRUE(Act.Messages.back().second.startsWith(u"County Plan: "_s));

    // The next calculation leaves the option out.
    Act.Calculate();
    EXPECT_FALSE(option.Visible());
    EXPECT_EQ(Act.Primary().MonthlyValue(), Currency(2000));
}

TEST_F(DBActOptionsTest, ScriptedOptionWithoutErrorsStaysVisibleOverCalculations)
{
    TDBPlanOption* plan = AddOption(2, u"Scripted"_s, 0.9f);
    plan->SetScripted(true);
    plan->SetTMSScript(u"var gv_Runs: Integer;\r\nprocedure AfterCalcMonthly;\r\nbegin\r\n  gv_Runs := gv_Runs + 1;\r\n"
                       "end;\r\n"_s);
    Act.BuildOptions();
    for (int run = 0; run < 3; ++run)
        Act.Calculate();
    TDBActOption& option = Act.Alt(1);
    EXPECT_TRUE(plan->ScriptedCalc(dboscAfterCalcMonthly));
    EXPECT_FALSE(option.ScriptError());
    EXPECT_TRUE(Act.ScriptErrors.isEmpty());
    EXPECT_TRUE(option.Visible());
    EXPECT_EQ(option.MonthlyValue(), Currency(1800));
    // The procedure ran once in each calculation.
    const TGlobalScriptVar* runs = Act.Plan->ScriptGlobals()->GetByName(u"gv_Runs"_s);
    ASSERT_NE(runs, nullptr);
    EXPECT_EQ(runs->Value.ToInt(), 3);
}

TEST_F(DBActOptionsTest, FieldTablesReadAndWriteThroughTheRules)
{
    AddOption(2, u"Joint"_s, 0.9f);
    Act.BuildOptions();
    Act.Calculate();
    TDBActOption& js = Act.Alt(1);
    const auto& fields = TDBActBaseOption::Fields();
    EXPECT_EQ(fields.Get(js, u"MonthlyValue"_s).ToMoney(), Currency(1800));
    EXPECT_DOUBLE_EQ(fields.Get(js, u"PercentOfPrimary"_s).ToDouble(), 90);
    EXPECT_EQ(fields.Get(js, u"SpouseValue"_s).ToMoney(), Currency(900));
    EXPECT_EQ(fields.Get(js, u"Name"_s).ToString(), u"Joint"_s);

    // A table write takes the setter's rule: entered by the agent.
    EXPECT_TRUE(fields.Set(js, u"MonthlyValue"_s, TFieldValue::Money(Currency(1234.567))));
    EXPECT_EQ(js.MonthlyValue(), Currency(1234.57));
    EXPECT_FALSE(js.MonthlyValueCalculated());
    EXPECT_FALSE(fields.Set(js, u"SpouseValue"_s, TFieldValue::Money(Currency(1))));

    // The refusal of a script-only value passes to the caller.
    EXPECT_THROW(fields.Set(js, u"MinActDist"_s, TFieldValue::Money(Currency(1))), Exception);

    EXPECT_EQ(TDBActOption::Fields().Get(js, u"OptionTableMsg"_s).ToInt(), static_cast<int>(dbotwmNone));
    EXPECT_EQ(TDBActPrimaryOption::Fields().Get(Act.Primary(), u"GuaranteeCount"_s).ToInt(), 0);
    EXPECT_EQ(TDBActBaseOptions::Fields().Get(Act.OptionList, u"VisibleCount"_s).ToInt(), 2);
    EXPECT_EQ(TDBEarlyRetire::Fields().Get(Act.Early, u"MonthsEarly"_s).ToInt(), 0);
    EXPECT_FALSE(TDBEarlyRetire::Fields().Set(Act.Early, u"Descrip"_s, TFieldValue::String(u"x"_s)));

    TDBActDeferredRetire deferred(&Act, Act.ChangeEvent());
    EXPECT_TRUE(TDBActDeferredRetireData::Fields().Set(deferred.Data(), u"Election"_s, TFieldValue::Enum(2)));
    EXPECT_EQ(deferred.Data().Election(), dbdreDelayBenefits);
    EXPECT_EQ(TDBActDeferredRetire::Fields().Get(deferred, u"DelayDate"_s).ToDate(), Act.Person.RetireDate());
    TDBReduceAccount reduce(&Act);
    EXPECT_TRUE(TDBReduceAccount::Fields().Set(reduce, u"Value"_s, TFieldValue::Money(Currency(75))));
    EXPECT_EQ(reduce.Value(), Currency(75));
}

}   // namespace
