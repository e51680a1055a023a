// The employer contribution worded in one paragraph, in English and in
// Spanish; the tier list operations the wording relies on; profit sharing
// and its employee classes; the custom book's registration.
#include "plans/contrib/ERContribDescrip.h"

#include "plans/contrib/ContribTiers.h"
#include "plans/contrib/DCERContrib.h"
#include "plans/contrib/ERProfitSharing.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

using TSetup = std::function<void(TERContribDescripValues&, TContribTiers&)>;

struct TWordingCase
{
    const char* Name;
    TSetup Setup;
    const char* English;
};

QString Describe(int aLanguage, const TSetup& aSetup)
{
    TContribTiers tiers;
    TERContribDescripValues values;
    aSetup(values, tiers);
    TERContribBook book;
    book.SetLanguage(aLanguage);
    return book.GetERContribDescription(values);
}

void Tiers(TERContribDescripValues& v, TContribTiers& t, TEmployerTierMethod aMethod,
           std::initializer_list<std::array<double, 3>> aTiers)
{
    for (const auto& [high, percent, maxPercent] : aTiers)
        t.Add(high, percent, maxPercent);
    v.TierMethod = aMethod;
    v.Tiers = &t;
}

TEST(ERContribDescrip, EnglishParagraphs)
{
    // clang-format off
    const TWordingCase cases[] = {
        {"nothing", [](auto&, auto&) {}, ""},
        {"percent alone", [](auto& v, auto&) { v.Percent = 3; }, "The employer contributes 3% of pay."},
        {"percent and match", [](auto& v, auto&) { v.Percent = 3; v.MatchPercent = 50; v.MaxMatchPercent = 6; },
         "The employer contributes 3% of pay; and matches 50% of the first 6% of the employee's contribution."},
        {"three clauses are numbered",
         [](auto& v, auto&) { v.Percent = 3; v.MatchPercent = 50; v.MaxMatchPercent = 6; v.ConditionalEEMin = 4; v.ConditionalERContrib = 2.5; },
         "The employer (1) contributes 3% of pay; (2) matches 50% of the first 6% of the employee's contribution; "
         "and (3) contributes 2.5% of income if the employee contributes 4% of income."},
        {"match with a paycheck cap", [](auto& v, auto&) { v.MatchPercent = 50; v.MaxMatchPercent = 6; v.MaxMatchDollar = 100; },
         "The employer matches 50% of the first 6% of the employee's contribution, limited to $100 per paycheck."},
        {"match without a maximum percent", [](auto& v, auto&) { v.MatchPercent = 25; },
         "The employer matches 25% of the employee's contribution."},
        {"dollars at a quarter's end", [](auto& v, auto&) { v.DollarContrib = 1500; v.DollarContribFreq = edcfLastOfQuarter; },
         "The employer contributes $1,500 the last paycheck of each quarter."},
        {"profit sharing doubled above the wage base",
         [](auto& v, auto&) { v.ProfitSharing = 3; v.ProfitSharingSSOption = depsssimDouble; },
         "The employer contributes 3% profit sharing for income below the annual Social Security Wage Base (SSWB) "
         "and 6.00% for income above the SSWB."},
        {"doubling held to 5.7 points",
         [](auto& v, auto&) { v.ProfitSharing = 6; v.ProfitSharingSSOption = depsssimDouble; v.ProfitSharingMaxDollar = 10000; },
         "The employer contributes 6% profit sharing for income below the annual Social Security Wage Base (SSWB) "
         "and 11.70% for income above the SSWB (up to $10,000 per year)."},
        {"custom integration",
         [](auto& v, auto&) { v.ProfitSharing = 2.5; v.ProfitSharingSSOption = depsssimCustom; v.ProfitSharingSSCustom = 1.25; },
         "The employer contributes 2.5% profit sharing for income below the annual Social Security Wage Base (SSWB) "
         "and 3.75% for income above the SSWB."},
        {"wage base split", [](auto& v, auto&) { v.SSWBActive = true; v.SSWBPercentBelow = 4; v.SSWBPercentAbove = 5.7; },
         "The employer contributes 4.00% for income below the annual Social Security Wage Base (SSWB) and 5.70% for "
         "income above the SSWB."},
        {"annual limit alone keeps its leading blank", [](auto& v, auto&) { v.CustomERAnnualLimit = 5000; },
         " The employer contribution has an annual limit of $5,000."},
        {"one waiting year", [](auto& v, auto&) { v.Percent = 3; v.PlanWaitYears = 1; },
         "The employer contributes 3% of pay. The employee must have a year of service before they are eligible "
         "for participation."},
        {"waiting years", [](auto& v, auto&) { v.PlanWaitYears = 2.5; },
         " The employee must have 2.5 years of service before they are eligible for participation."},
        {"deposit at the year's end", [](auto& v, auto&) { v.Percent = 3; v.ERDepositTiming = dedtLastContribOfYear; },
         "The employer contributes 3% of pay. The employer's deposit occurs with the last contribution of the year."},
        {"Roth matched with pre-tax, nothing else", [](auto& v, auto&) { v.HasRoth = true; v.RothMatchesWithPreTax = true; },
         "The employer's matching contribution includes employee's contribution to the pre-tax and Roth Account."},
        {"Roth match apart, with the aggregate limit",
         [](auto& v, auto&) { v.Percent = 3; v.HasRoth = true; v.RothMatchPercent = 100; v.RothMaxPercent = 4; v.AggregateLimit = 10; },
         "The employer contributes 3% of pay.  For the Roth account, the employer matches 100% of the first 4% of the "
         "employee's contribution.  The aggregate limit for the employer contribution is 10% of pay."},
        {"three salary tiers are lettered",
         [](auto& v, auto& t) { Tiers(v, t, etmSalary, {{20000, 0.03, 0}, {50000, 0.04, 0}, {-1, 0.05, 0}}); },
         "The employer contributes (a) 3% of the first $20,000 of annual income, (b) 4% of income between $20,000 and "
         "$50,000 and (c) 5% of income above $50,000."},
        {"two salary tiers are not",
         [](auto& v, auto& t) { Tiers(v, t, etmSalary, {{20000, 0.03, 0}, {-1, 0.05, 0}}); },
         "The employer contributes 3% of the first $20,000 of annual income and 5% of income above $20,000."},
        {"age tiers",
         [](auto& v, auto& t) { Tiers(v, t, etmAge, {{40, 0.02, 0}, {55.5, 0.03, 0}}); },
         "The employer contributes 2% of income for employees 40 and younger and 3% of the income for employees "
         "between the ages of 40 and 55.5."},
        {"YOS tier above 75 years is open",
         [](auto& v, auto& t) { Tiers(v, t, etmYOS, {{5, 0.02, 0}, {80, 0.04, 0}}); },
         "The employer contributes 2% of income for employees with less than 5 years of service (YOS) and 4% of "
         "income after 5 YOS."},
        {"YOS tier without a bound is open",
         [](auto& v, auto& t) { Tiers(v, t, etmYOS, {{1, 0.01, 0}, {-1, 0.04, 0}}); },
         "The employer contributes 1% of income for employees with less than a year of service (YOS) and 4% of "
         "income after 1 YOS."},
        {"YOS tier of 75 years is bounded",
         [](auto& v, auto& t) { Tiers(v, t, etmYOS, {{5, 0.02, 0}, {75, 0.04, 0}}); },
         "The employer contributes 2% of income for employees with less than 5 years of service (YOS) and 4% of "
         "income between 5 and 75 YOS."},
        {"tiered matching",
         [](auto& v, auto& t) { Tiers(v, t, etmPercentMatching, {{0.03, 1, 0}, {0.05, 0.5, 0}}); },
         "The employer matches 100% of the employee's contribution up to 3% of pay and 50% of their contribution "
         "between 3% and 5% of pay."},
        {"years-of-service matching opens the sentence",
         [](auto& v, auto& t) { Tiers(v, t, etmYOSPercentMatching, {{3, 1.0, 0.03}, {3, 0.5, 0.05}, {10, 1.0, 0.04}}); },
         "For the first 3 years of service (YOS) the employer matches 100% of the employee's contribution up to 3% "
         "of pay and 50% of the next 2%; and for employees with 3 or more YOS the employer matches 100% of the "
         "employee's contribution up to 4% of pay."},
        {"years-of-service matching after another clause",
         [](auto& v, auto& t) { v.Percent = 1; Tiers(v, t, etmYOSPercentMatching, {{1, 0, 0.02}, {1, 1, 0.04}, {5, 0.5, 0.06}, {9, 1, 0.06}}); },
         "The employer contributes 1% of pay; and for the first year of service (YOS) the employer matches  none of "
         "the employee contributions up to 2% of pay and 100% of the next 2%; for employees who have between 1 and "
         "5 YOS the employer matches 50% of the employee's contribution up to 6% of pay; and for employees with 5 "
         "or more YOS the employer matches 100% of the employee's contribution up to 6% of pay."},
        {"one group of years-of-service matching",
         [](auto& v, auto& t) { Tiers(v, t, etmYOSPercentMatching, {{10, 1.0, 0.03}, {10, 0.5, 0.05}}); },
         "The employer matches 100% of the employee's contribution up to 3% of pay and 50% of the next 2%."},
    };
    // clang-format on
    for (const TWordingCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Describe(0, c.Setup), QString::fromUtf8(c.English));
    }
}

TEST(ERContribDescrip, SpanishParagraphs)
{
    // clang-format off
    const TWordingCase cases[] = {
        {"percent and match", [](auto& v, auto&) { v.Percent = 3; v.MatchPercent = 50; v.MaxMatchPercent = 6; },
         "El empleador contribuye 3% del pago; y iguala con un 50% al primer 6% de contribución del empleador."},
        {"salary tiers",
         [](auto& v, auto& t) { Tiers(v, t, etmSalary, {{20000, 0.03, 0}, {-1, 0.05, 0}}); },
         "El empleador contribuye 3% de los primeros $20,000 del ingreso anual y 5% del ingreso encima de $20,000."},
        {"years-of-service matching",
         [](auto& v, auto& t) { Tiers(v, t, etmYOSPercentMatching, {{3, 1.0, 0.03}, {10, 1.0, 0.04}}); },
         "Por los primeros 3 años de servicio (ADS) el empleador iguala 100% de las contribuciones del empleado "
         "hasta 3% del pago; y para empleados con 3 o más ADS el empleador iguala 100% de las contribuciones del "
         "empleado hasta 4% del pago."},
        {"waiting year", [](auto& v, auto&) { v.PlanWaitYears = 1; },
         " El empleado debe tener un año de servicio antes de ser elegibles para la participación."},
    };
    // clang-format on
    for (const TWordingCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Describe(SpanishLanguageID, c.Setup), QString::fromUtf8(c.English));
    }
}

TEST(ERContribDescrip, BookWordsSpanishOnlyForLanguage13)
{
    const auto percent = [](TERContribDescripValues& v, TContribTiers&) { v.Percent = 3; };
    for (int language : {0, 1, 12, 14, -1})
    {
        SCOPED_TRACE(language);
        TERContribBook book;
        book.SetLanguage(language);
        EXPECT_EQ(book.NoERContrib(), u"None"_s);
        EXPECT_EQ(Describe(language, percent), u"The employer contributes 3% of pay."_s);
    }
    TERContribBook spanish;
    spanish.SetLanguage(SpanishLanguageID);
    EXPECT_EQ(spanish.NoERContrib(), u"Ninguno"_s);
    EXPECT_EQ(spanish.Name(), u"ERContribDescrip"_s);
}

TEST(ERContribDescrip, SmallerPiecesOfWording)
{
    TERContribEnglish english;
    TERContribSpanish spanish;
    EXPECT_EQ(english.GetEmploymentYearsText(1), u"after one year of employment"_s);
    EXPECT_EQ(english.GetEmploymentYearsText(2.5), u"after 2.5 years of employment"_s);
    EXPECT_EQ(spanish.GetEmploymentYearsText(3), u"después de 3 años de empleo"_s);
    EXPECT_EQ(english.JoinClauses({u"a"_s}), u"a."_s);
    EXPECT_EQ(english.JoinClauses({u"a"_s, u"b"_s}), u"a; and b."_s);
    EXPECT_EQ(spanish.JoinClauses({u"a"_s, u"b"_s, u"c"_s, u"d"_s}), u"(1) a; (2) b; (3) c; y (4) d."_s);

    TDCProfitSharingEmployerClasses classes;
    EXPECT_EQ(english.GetProfitSharingClassesText(&classes), QString());
    EXPECT_EQ(english.GetProfitSharingClassesText(nullptr), QString());
    classes.Add(u"Managers"_s, 5);
    EXPECT_EQ(english.GetProfitSharingClassesText(&classes), u"contributes 5.00% to the employee class Managers"_s);
    classes.Add(u"Staff"_s, 3);
    EXPECT_EQ(english.GetProfitSharingClassesText(&classes),
              u"contributes profit sharing to following classes of employees:  5.00% to Managers and 3.00% to Staff"_s);
    classes.Add(u"Interns"_s, 1);
    EXPECT_EQ(english.GetProfitSharingClassesText(&classes),
              u"contributes profit sharing to following classes of employees:  5.00% to Managers, 3.00% to Staff "
              u"and 1.00% to Interns"_s);
}

// --------------------------------------------------- from the model

class TRothPlan : public IDCERContribPlan
{
public:
    const TDCERRothMatchingContrib* ERRothContrib() const override { return &Roth; }
    bool HasRothAct() const override { return true; }
    bool SupportsRoth() const override { return true; }
    TDCERRothMatchingContrib Roth{this};
};

TEST(ERContribDescrip, ModelValuesAreWordedWithTheirClass)
{
    TRothPlan plan;
    plan.Roth.SetERMatchesWithPreTaxContrib(true);
    TDCERContrib er(&plan);
    TERContribBook book;
    EXPECT_EQ(
        GetERContribDescrip(book, er, u"None"_s, false),
        u"The employer's matching contribution includes employee's contribution to the pre-tax and Roth Account."_s);
    plan.Roth.SetERMatchesWithPreTaxContrib(false);
    EXPECT_EQ(GetERContribDescrip(book, er, u"None"_s, false), u"None"_s);
    EXPECT_EQ(GetERContribDescrip(book, er, u"None"_s, true), QString());

    er.SetPercent(3);
    er.ProfitSharing()->SetMethod(epsmEmployeeClass);
    er.ProfitSharing()->EmployeeClasses()->Add(u"Managers"_s, 5);
    er.ProfitSharing()->EmployeeClasses()->Add(u"Staff"_s, 2);
    // A class's own rate, or every class named.
    EXPECT_EQ(GetERContribDescrip(book, er, u"staff"_s, false),
              u"The employer contributes 3% of pay; and contributes 2% profit sharing."_s);
    EXPECT_EQ(GetERContribDescrip(book, er, u"NONE"_s, false, 5000),
              u"The employer contributes 3% of pay; and contributes profit sharing to following classes of "
              u"employees:  5.00% to Managers and 2.00% to Staff. The employer contribution has an annual limit of "
              u"$5,000."_s);

    EXPECT_EQ(GetERContribDescription(book, 25, 0, 50, 6, 0, false),
              u"The employer contributes $25 per paycheck; and matches 50% of the first 6% of the employee's "
              u"contribution."_s);
    EXPECT_EQ(GetERContribDescription(book, 0, 0, 0, 0, 0, false), u"None"_s);
}

TEST(ERContribDescrip, RegisteredAsACustomBook)
{
    FreeCustomBooks();
    RegisterLanguagesCustomBooks();
    RegisterERContribBook();
    const TCustomBooks& books = CustomBooks();
    ASSERT_EQ(books.Count(), 3);
    EXPECT_EQ(books[2]->Name(), u"ERContribDescrip"_s);
    EXPECT_NE(dynamic_cast<TERContribBook*>(books[2]), nullptr);
    FreeCustomBooks();
}

// ------------------------------------------------------------ tier lists

TEST(ContribTiers, GroupsByHighAndTheSecondHighestBound)
{
    struct TCase
    {
        std::vector<double> Highs;
        int HighCount;
        double Penultimate;
    };
    const TCase cases[] = {
        {{3, 3, 5, 5, 5, 10}, 3, 5}, {{}, 0, 0}, {{4, 4}, 1, 0}, {{2, 6, -1}, 3, 2}, {{3, 3.00005, 7}, 2, 3.00005},
    };
    for (const TCase& c : cases)
    {
        TContribTiers tiers;
        for (double high : c.Highs)
            tiers.Add(high, 0.5, 0.03);
        EXPECT_EQ(tiers.GetHighCount(), c.HighCount);
        EXPECT_DOUBLE_EQ(tiers.PenultimateYOSRequired(), c.Penultimate);
    }

    TContribTiers tiers;
    tiers.Add(3, 1, 0.03);
    tiers.Add(5, 0.5, 0.04);
    tiers.Add(3.00001, 0.5, 0.05);
    TContribTiers group;
    tiers.AddTiersByHigh(3, group);
    ASSERT_EQ(group.Count(), 2);
    EXPECT_DOUBLE_EQ(group[1]->MaxPercent(), 0.05);
    EXPECT_NE(group[0], tiers[0]);

    TContribTiers copy;
    copy.Add(1, 1, 1);
    copy.Assign(tiers);
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_DOUBLE_EQ(copy[1]->Percent(), 0.5);
}

// ------------------------------------------------------------ profit sharing

TEST(ERProfitSharing, ClassesAndWhetherThereIsAContribution)
{
    TDCProfitSharingEmployerClasses classes;
    EXPECT_EQ(classes.LowestRate(), nullptr);
    classes.Add(u"Managers"_s, 5);
    TDCProfitSharingEmployerClass* staff = classes.Add(u"Staff"_s, 3);
    classes.Add(u"Clerks"_s, 3);
    EXPECT_EQ(classes.ClassByName(u"managers"_s), classes[0]);
    EXPECT_EQ(classes.ClassByName(u"Owners"_s), nullptr);
    EXPECT_DOUBLE_EQ(classes.RateByClass(u"STAFF"_s), 3);
    EXPECT_DOUBLE_EQ(classes.RateByClass(u"Owners"_s), 0);
    EXPECT_EQ(classes.LowestRate(), staff);

    struct TCase
    {
        TEmployerProfitSharingMethod Method;
        double Flat;
        double ClassRate;
        bool Expected;
    };
    const TCase cases[] = {{epsmNone, 3, 3, false},
                           {epsmFlatRate, 3, 0, true},
                           {epsmFlatRate, 0, 3, false},
                           {epsmEmployeeClass, 3, 0, false},
                           {epsmEmployeeClass, 0, 2, true}};
    for (const TCase& c : cases)
    {
        TDCProfitSharing sharing;
        sharing.SetMethod(c.Method);
        sharing.SetFlatPercent(c.Flat);
        sharing.EmployeeClasses()->Add(u"A"_s, 0);
        sharing.EmployeeClasses()->Add(u"B"_s, c.ClassRate);
        EXPECT_EQ(sharing.HasContrib(), c.Expected);
    }
}

TEST(ERProfitSharing, AssignCopiesEveryValueAndClass)
{
    TDCProfitSharing source;
    source.SetMethod(epsmEmployeeClass);
    source.SetFlatPercent(1);
    source.SetMaxDollar(9000);
    source.SetSSIMethod(depsssimCustom);
    source.SetSSICustomPercent(2);
    source.EmployeeClasses()->Add(u"Staff"_s, 3);
    TDCProfitSharing copy;
    copy.EmployeeClasses()->Add(u"Old"_s, 9);
    copy.Assign(source);
    for (const TFieldDef& field : TDCProfitSharing::Fields())
    {
        SCOPED_TRACE(field.Name().toStdString());
        EXPECT_EQ(field.Get(&copy), field.Get(&source));
    }
    ASSERT_EQ(copy.EmployeeClasses()->Count(), 1);
    EXPECT_EQ(copy.EmployeeClasses()->First()->EmployeeClass(), u"Staff"_s);
}

}   // namespace
