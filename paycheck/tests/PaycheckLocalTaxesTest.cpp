#include "BiweeklyPaycheckTestSupport.h"
#include "TaxTablesTestSupport.h"

#include "core/types/Fields.h"
#include "core/types/IniFiles.h"
#include "paycheck/Employer.h"
#include "paycheck/EmployerLocalTaxes.h"
#include "paycheck/Paycheck.h"
#include "paycheck/PaycheckLocalTaxes.h"
#include "paycheck/TaxTables.h"
#include "paycheck/TaxedPaycheck.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct TLocalTaxDef
{
    QString Name;
    TLocalTaxMethod Method = ltmPercentOfGross;
    double Value = 0;
    bool Round = false;
    bool After125 = false;
    bool AfterTSA = false;
    bool After457 = false;
    bool AfterPension = false;
    bool Prompt = false;
    bool InState = false;
};

class PaycheckLocalTaxesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // One check of 2,000.00 with every pre-tax deduction on it.
        In.Income = Currency(2000);
        In.Sec125 = Currency(100);
        In.TSADollar = Currency(150);
        In.Four57Dollar = Currency(50);
        In.PensionDollar = Currency(80);
        In.StateTax = Currency(60);
        In.StateTaxBracket = 5;
        In.FedTax = Currency(200);
        In.FedTaxBracket = 22;
        In.StateTaxableIncome = Currency(1700);
        In.StateStatus = u"S"_s;
        In.TaxableCheckCount = 52;
    }

    TEmployerLocalTax* AddTax(const TLocalTaxDef& d)
    {
        TEmployerLocalTax* t = Employer.LocalTaxes().Add();
        t->SetTaxName(d.Name);
        t->SetTaxMethod(d.Method);
        t->SetValue(d.Value);
        t->SetRoundValue(d.Round);
        t->SetAfter125(d.After125);
        t->SetAfterTSA(d.AfterTSA);
        t->SetAfter457(d.After457);
        t->SetAfterPension(d.AfterPension);
        t->SetPromptUser(d.Prompt);
        t->SetIncludeInStateTax(d.InState);
        return t;
    }

    TPaycheckLocalTaxStateShare Calc() { return Taxes.Calculate(&Employer, In); }

    int Checks = 0;
    int Changes = 0;
    TEmployer Employer;
    TPaycheckLocalTaxInputs In;
    TPaycheckLocalTaxes Taxes{nullptr, [this] { ++Checks; }, [this] { ++Changes; }};
};

TEST_F(PaycheckLocalTaxesTest, EachMethodOnOneCheck)
{
    struct Case
    {
        TLocalTaxDef Def;
        double PaycheckValue;   // the person's own value (used with Prompt)
        double Tax;
        double Bracket;
    };
    const Case cases[] = {
        {{u"Flat"_s, ltmDollar, 12.5}, 0, 12.5, 0},
        {{u"Flat rounded"_s, ltmDollar, 12.5, true}, 0, 12, 0},
        {{u"Flat rounded up"_s, ltmDollar, 13.5, true}, 0, 14, 0},
        {{u"Flat own"_s, ltmDollar, 5, false, false, false, false, false, true}, 7.25, 7.25, 0},
        {{u"Gross"_s, ltmPercentOfGross, 1}, 0, 20, 1},
        {{u"After 125"_s, ltmPercentOfGross, 1, false, true}, 0, 19, 1},
        {{u"After all"_s, ltmPercentOfGross, 1.5, false, true, true, true, true}, 0, 24.3, 1.5},
        {{u"Gross rounded"_s, ltmPercentOfGross, 1.234, true}, 0, 25, 1.234},
        {{u"Gross own"_s, ltmPercentOfGross, 1, false, false, false, false, false, true}, 3, 60, 3},
        {{u"Of state"_s, ltmPercentOfState, 50}, 0, 30, 2.5},
        {{u"Of federal"_s, ltmPercentOfFed, 10}, 0, 20, 2.2},
        {{u"Of state taxable"_s, ltmPercentOfStateTaxable, 2}, 0, 34, 2},
        {{u"None"_s, ltmNone, 5}, 0, 0, 0},
        {{u"Value to four decimals"_s, ltmPercentOfGross, 1.00004}, 0, 20, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Def.Name.toStdString());
        Employer.LocalTaxes().Clear();
        AddTax(c.Def);
        Taxes.RebuildFromEmployer(&Employer);
        Taxes[0]->SetValue(c.PaycheckValue);
        const TPaycheckLocalTaxStateShare share = Calc();
        ASSERT_EQ(Taxes.Count(), 1);
        EXPECT_EQ(Taxes[0]->Tax(), Currency(c.Tax));
        EXPECT_NEAR(Taxes[0]->Bracket(), c.Bracket, 1e-9);
        EXPECT_EQ(Taxes.TaxTotal(), Currency(c.Tax));
        EXPECT_EQ(share.StateTax, Currency());
    }
}

TEST_F(PaycheckLocalTaxesTest, AdditionalIncomeIsTaxedInTheBaseOrAtItsOwnRate)
{
    struct Case
    {
        const char* Name;
        TLocalTaxMethod Method;
        bool Subject;
        double AddIncome;
        bool Round;
        double Tax;
    };
    const Case cases[] = {
        // 1 % of 2,000 (5 % of the federal 200) plus 2 % of the 500 of
        // additional pay.
        {"own rate", ltmPercentOfGross, false, 500, false, 30},
        {"own rate, rounded together", ltmPercentOfGross, false, 512.5, true, 30},
        {"in the base", ltmPercentOfGross, true, 500, false, 25},
        {"none", ltmPercentOfGross, false, 0, false, 20},
        {"of federal with own rate", ltmPercentOfFed, false, 500, false, 20},
        // A dollar tax has no supplemental part.
        {"dollar", ltmDollar, false, 500, false, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Employer.LocalTaxes().Clear();
        AddTax({u"City"_s, c.Method, c.Method == ltmPercentOfFed ? 5.0 : 1.0, c.Round});
        Employer.SetAddIncomeSubjectToTaxes(c.Subject);
        In.AddIncome = Currency(c.AddIncome);
        In.AddIncomeSubjectToTaxes = c.Subject;
        In.AddIncomeLocalTaxRate = 2;
        Calc();
        EXPECT_EQ(Taxes.TaxTotal(), Currency(c.Tax));
    }
}

TEST_F(PaycheckLocalTaxesTest, SummerPaySetAsideLowersTheBase)
{
    AddTax({u"City"_s, ltmPercentOfGross, 1});
    In.SummerPaySetAside = Currency(400);
    Calc();
    EXPECT_EQ(Taxes.TaxTotal(), Currency(16));
}

TEST_F(PaycheckLocalTaxesTest, IncludedInStateTaxCountsOnceAsStateTax)
{
    AddTax({u"School"_s, ltmPercentOfGross, 1, false, false, false, false, false, false, true});
    AddTax({u"City"_s, ltmDollar, 5});
    const TPaycheckLocalTaxStateShare share = Calc();
    EXPECT_EQ(share.StateTax, Currency(20));
    EXPECT_DOUBLE_EQ(share.StateTaxBracket, 1);
    EXPECT_EQ(Taxes[0]->Tax(), Currency());
    EXPECT_EQ(Taxes[0]->Bracket(), 0);
    EXPECT_EQ(Taxes.TaxTotal(), Currency(5));
    EXPECT_EQ(Taxes.GetDescription(true), u"City of $5.00"_s);
}

TEST_F(PaycheckLocalTaxesTest, NoEmployerHiddenTaxesAndInactiveTaxesGiveNothing)
{
    AddTax({u"City"_s, ltmDollar, 5});
    AddTax({u"County"_s, ltmPercentOfGross, 1});
    Calc();
    EXPECT_EQ(Taxes.TaxTotal(), Currency(25));

    Taxes[1]->SetActive(false);
    Calc();
    EXPECT_EQ(Taxes.TaxTotal(), Currency(5));
    EXPECT_EQ(Taxes[1]->Tax(), Currency());
    EXPECT_EQ(Taxes.GetDescription(true), u"City of $5.00"_s);

    In.HideLocalTaxes = true;
    const TPaycheckLocalTaxStateShare hidden = Calc();
    EXPECT_EQ(Taxes.Count(), 2);
    EXPECT_EQ(Taxes.TaxTotal(), Currency());
    EXPECT_EQ(Taxes.GetDescription(true), QString());
    EXPECT_EQ(hidden.StateTax, Currency());

    In.HideLocalTaxes = false;
    const TPaycheckLocalTaxStateShare none = Taxes.Calculate(nullptr, In);
    EXPECT_EQ(Taxes.Count(), 0);
    EXPECT_EQ(Taxes.TaxTotal(), Currency());
    EXPECT_EQ(none.StateTax, Currency());
}

TEST_F(PaycheckLocalTaxesTest, ANewEmployerTaxRebuildsTheListWithTheEmployersValues)
{
    AddTax({u"City"_s, ltmPercentOfGross, 1, false, false, false, false, false, true});
    Calc();
    Taxes[0]->SetValue(2);
    Calc();
    EXPECT_EQ(Taxes.TaxTotal(), Currency(40));   // the person's 2 %

    AddTax({u"County"_s, ltmDollar, 3});
    Calc();
    ASSERT_EQ(Taxes.Count(), 2);
    EXPECT_EQ(Taxes[1]->TaxName(), u"County"_s);
    EXPECT_EQ(Taxes[0]->Value(), 1);
    EXPECT_EQ(Taxes.TaxTotal(), Currency(23));
}

TEST_F(PaycheckLocalTaxesTest, DescriptionJoinsThePieces)
{
    struct Case
    {
        std::vector<std::pair<QString, double>> Taxes;
        bool Pennies;
        QString Text;
    };
    const Case cases[] = {
        {{}, true, {}},
        {{{u"City"_s, 12.34}}, true, u"City of $12.34"_s},
        {{{u"City"_s, 12.34}, {u"County"_s, 5}}, true, u"City of $12.34 and County of $5.00."_s},
        {{{u"City"_s, 12.34}, {u"County"_s, 5}}, false, u"City of $12 and County of $5."_s},
        {{{u"A"_s, 1}, {u"B"_s, 2}, {u"C"_s, 3}}, true, u"A of $1.00; B of $2.00; and C of $3.00."_s},
        {{{u"A"_s, 1}, {u"Zero"_s, 0}, {u"B"_s, 2}, {u"C"_s, 1234.5}},
         true,
         u"A of $1.00; B of $2.00; and C of $1,234.50."_s},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Text.toStdString());
        Employer.LocalTaxes().Clear();
        for (const auto& [name, amount] : c.Taxes)
            AddTax({name, ltmDollar, amount});
        Calc();
        EXPECT_EQ(Taxes.GetDescription(c.Pennies), c.Text);
    }
}

TEST_F(PaycheckLocalTaxesTest, INITextKeepsOnlyTheValuesAPersonCanHave)
{
    AddTax({u"City"_s, ltmPercentOfGross, 1, false, false, false, false, false, true});
    AddTax({u"County"_s, ltmDollar, 4});
    AddTax({u"School District"_s, ltmDollar, 2.5, false, false, false, false, false, true});
    Taxes.RebuildFromEmployer(&Employer);
    Taxes[0]->SetValue(1.75);
    Taxes[1]->SetValue(9);
    Taxes[2]->SetValue(3.125);

    TMemIniFile ini;
    Taxes.SaveToINIFile(ini);
    QStringList keys;
    ini.ReadSection(u"LocalTax"_s, keys);
    EXPECT_EQ(keys, (QStringList{u"City"_s, u"School District"_s}));

    Taxes.RebuildFromEmployer(&Employer);
    EXPECT_EQ(Taxes[0]->Value(), 1);
    Taxes.LoadFromINIFile(ini);
    EXPECT_DOUBLE_EQ(Taxes[0]->Value(), 1.75);
    EXPECT_DOUBLE_EQ(Taxes[1]->Value(), 4);
    EXPECT_DOUBLE_EQ(Taxes[2]->Value(), 3.125);
    EXPECT_EQ(Taxes.GetValueByName(u"school district"_s), Currency(3.125));
    EXPECT_EQ(Taxes.GetValueByName(u"Village"_s), Currency());

    // A text without the section leaves the employer's values.
    Taxes.RebuildFromEmployer(&Employer);
    Taxes[2]->SetValue(8);
    TMemIniFile empty;
    Taxes.LoadFromINIFile(empty);
    EXPECT_DOUBLE_EQ(Taxes[0]->Value(), 1);
    EXPECT_DOUBLE_EQ(Taxes[2]->Value(), 2.5);
}

TEST_F(PaycheckLocalTaxesTest, HandlersMarkChangesAndCalculateBeforeResults)
{
    AddTax({u"City"_s, ltmDollar, 5});
    Taxes.RebuildFromEmployer(&Employer);
    Changes = 0;
    Checks = 0;
    TPaycheckLocalTax* city = Taxes[0];
    city->SetValue(5.00005);
    city->SetActive(true);
    EXPECT_EQ(Changes, 0);
    city->SetValue(5.1);
    ASSERT_TRUE(TPaycheckLocalTax::Fields().Set(*city, u"Active"_s, TFieldValue::Bool(false)));
    EXPECT_FALSE(TPaycheckLocalTax::Fields().Set(*city, u"Tax"_s, TFieldValue::Money(Currency(1))));
    EXPECT_EQ(Changes, 2);
    EXPECT_FALSE(city->Active());
    (void)city->Tax();
    (void)city->Bracket();
    (void)Taxes.TaxTotal();
    (void)Taxes.BracketTotal();
    EXPECT_EQ(Checks, 4);
}

TEST_F(PaycheckLocalTaxesTest, AssignCopiesNamesActiveAndValues)
{
    AddTax({u"City"_s, ltmDollar, 5});
    AddTax({u"County"_s, ltmDollar, 6});
    Taxes.RebuildFromEmployer(&Employer);
    Taxes[1]->SetActive(false);
    Taxes[1]->SetValue(7);

    TPaycheckLocalTaxes copy(nullptr, {}, {});
    copy.Add(u"Old"_s);
    copy.Assign(Taxes);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy[1]->TaxName(), u"County"_s);
    EXPECT_FALSE(copy[1]->Active());
    EXPECT_EQ(copy[1]->Value(), 7);
    EXPECT_EQ(copy.GetByName(u"CITY"_s), copy[0]);

    TPaycheckLocalTaxes values(nullptr, {}, {});
    values.Add(u"Other"_s)->SetValue(1);
    values.AssignTaxValues(Taxes);
    EXPECT_EQ(values.Count(), 1);
    EXPECT_EQ(values[0]->TaxName(), u"Other"_s);
    EXPECT_EQ(values[0]->Value(), 5);
}

// The Yonkers and New York City taxes come from their own withholding
// tables; here three small tables of one bracket each, at different rates,
// so that a tax read from the wrong table shows.
class PaycheckLocalTaxesTableTest : public PaycheckLocalTaxesTest
{
protected:
    void SetUp() override
    {
        PaycheckLocalTaxesTest::SetUp();
        AddTable(83, 3);     // New York City resident
        AddTable(84, 0.5);   // Yonkers nonresident
        AddTable(86, 2);     // Yonkers resident
        Local = std::make_unique<TTaxedPaycheck>(Tables);
        In.LocalTaxedPaycheck = Local.get();
    }
    void AddTable(int aID, double aRate)
    {
        auto* table = new TTaxTable(aID);
        table->TableName = u"Local %1"_s.arg(aID);
        Tables.Add(table);
        TTaxStatus* single = table->Years().Add(1, u"2024"_s)->Statuses().Add(0);
        single->StatusName = u"Single"_s;
        single->StatusAbbr = u"S"_s;
        // Nothing on the first 10,000 of the year, aRate % above.
        AddTestBrackets(*single, {{10000, 0, 0, 0}, {-1, 10000, aRate, 0}});
    }

    TTaxTables Tables;
    std::unique_ptr<TTaxedPaycheck> Local;
};

TEST_F(PaycheckLocalTaxesTableTest, YonkersAndNewYorkCityTaxTheYearAndSpreadItOverTheChecks)
{
    struct Case
    {
        TLocalTaxMethod Method;
        bool AfterAll;
        int Checks;
        double Tax;
        double Bracket;
    };
    // A year of n checks of the local taxable pay, less 10,000, at the
    // table's rate, divided by n and rounded to the cent.
    const Case cases[] = {
        {ltmYonkersRes, false, 52, (2000.0 * 52 - 10000) * 0.02 / 52, 2},         // 36.15
        {ltmYonkersNonres, false, 52, (2000.0 * 52 - 10000) * 0.005 / 52, 0.5},   // 9.04
        {ltmNYCRes, false, 26, (2000.0 * 26 - 10000) * 0.03 / 26, 3},             // 48.46
        {ltmNYCRes, true, 26, (1620.0 * 26 - 10000) * 0.03 / 26, 3},              // 37.06
        {ltmYonkersRes, false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.Method << ' ' << c.AfterAll << ' ' << c.Checks);
        Employer.LocalTaxes().Clear();
        AddTax({u"City"_s, c.Method, 0, false, c.AfterAll, c.AfterAll, c.AfterAll, c.AfterAll});
        In.TaxableCheckCount = c.Checks;
        Calc();
        EXPECT_EQ(Taxes.TaxTotal(), Currency(std::round(c.Tax * 100) / 100));
        EXPECT_NEAR(Taxes.BracketTotal(), c.Bracket, 1e-9);
    }
}

// The local step inside a paycheck's calculation.
class PaycheckLocalTaxesPaycheckTest : public TBiweeklyPaycheckTest
{
protected:
    TEmployerLocalTax* AddTax(const QString& aName, TLocalTaxMethod aMethod, double aValue)
    {
        TEmployerLocalTax* t = Employer.LocalTaxes().Add();
        t->SetTaxName(aName);
        t->SetTaxMethod(aMethod);
        t->SetValue(aValue);
        return t;
    }
};

TEST_F(PaycheckLocalTaxesPaycheckTest, LocalTaxesComeOffTakeHomePayOrCountAsStateTax)
{
    const Currency thp = Pay().THP();
    const Currency state = Pay().StateTaxCalc();
    AddTax(u"City"_s, ltmPercentOfGross, 1);
    AddTax(u"School"_s, ltmDollar, 7.5)->SetIncludeInStateTax(true);
    Pay().Invalidate();
    EXPECT_EQ(Pay().LocalTaxes().TaxTotal(), Currency(20));
    EXPECT_EQ(Pay().LocalTaxes().Count(), 2);   // rebuilt by the calculation
    EXPECT_EQ(Pay().StateTaxCalc(), state + Currency(7.5));
    EXPECT_EQ(Pay().THP(), thp - Currency(27.5));
    EXPECT_EQ(Pay().LocalTaxes().GetDescription(true), u"City of $20.00"_s);

    // The same inputs calculated again give the same figures.
    Pay().Invalidate();
    EXPECT_EQ(Pay().StateTaxCalc(), state + Currency(7.5));
    EXPECT_EQ(Pay().THP(), thp - Currency(27.5));

    // Hidden local taxes take nothing.
    Employer.HiddenFields().SetHideLocalTaxes(true);
    Pay().Invalidate();
    EXPECT_EQ(Pay().LocalTaxes().TaxTotal(), Currency());
    EXPECT_EQ(Pay().StateTaxCalc(), state);
    EXPECT_EQ(Pay().THP(), thp);
}

// A tax on the state's taxable pay takes one check's share of it, whether
// the state works from a table (whose taxable income is the year's) or from
// a flat percent (which has no table at all).
TEST_F(PaycheckLocalTaxesPaycheckTest, PercentOfStateTaxableIsOneChecksShareTableOrFlatPercent)
{
    AddTax(u"County"_s, ltmPercentOfStateTaxable, 2);
    Pay().Invalidate();
    EXPECT_EQ(Pay().LocalTaxes().TaxTotal(), Currency(40));   // 2 % of 2,000.00

    Pay().SetStateUsePercent(true);
    Pay().SetStatePercent(4);
    Pay().Invalidate();
    EXPECT_EQ(Pay().StateTaxCalc(), Currency(80));
    EXPECT_EQ(Pay().LocalTaxes().TaxTotal(), Currency(40));

    Employer.HiddenFields().SetHideStateTaxes(true);
    Pay().Invalidate();
    EXPECT_EQ(Pay().LocalTaxes().TaxTotal(), Currency());
}

TEST_F(PaycheckLocalTaxesPaycheckTest, WithoutAnEmployerThereAreNoLocalTaxes)
{
    AddTax(u"City"_s, ltmDollar, 5);
    Pay().Invalidate();
    ASSERT_EQ(Pay().LocalTaxes().TaxTotal(), Currency(5));
    Pay().SetEmployer(nullptr);
    Pay().Invalidate();
    EXPECT_EQ(Pay().LocalTaxes().Count(), 0);
    EXPECT_EQ(Pay().LocalTaxes().TaxTotal(), Currency());
}

}   // namespace
