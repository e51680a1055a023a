// Federal withholding of a whole paycheck on the embedded store's federal
// table (its rows and its year scripts): for a check paid in 2024, each pay
// frequency and filing status, on the standard schedules (current W-4
// without the Step 2 box, or a W-4 from before 2020 with allowances) and
// the Step 2 checkbox schedules, with W-4 Step 4(b) deductions and Step 4(c)
// extra tax; and for checks paid in 2024, 2025 and 2026, each on the tables
// of its own year. Every expected amount is worked by hand from IRS
// Publication 15-T of the check's year, Worksheet 1A and that year's annual
// percentage method tables for automated payroll systems.
#include "core/types/Clock.h"
#include "core/types/Fields.h"
#include "paycheck/Employer.h"
#include "paycheck/Paycheck.h"
#include "paycheck/TaxTableReaders.h"
#include "paycheck/TaxTables.h"
#include "paycheck/TaxedPaycheck.h"
#include "paycheck/W4Worksheet.h"
#include "scripting/ap_PromptCustomValues.h"
#include "scripting/ap_ScriptedFunctions.h"
#include "scripting/ap_TaxCalcClass.h"
#include "scripting/tests/EmbeddedTaxTablesTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

enum TForm
{
    Standard,   // W-4 from 2020 on, Step 2 box not checked
    Checkbox,   // W-4 from 2020 on, Step 2 box checked
    Pre2020     // W-4 from 2019 or earlier, with allowances
};

class PaycheckWithholding : public EmbeddedTaxTablesTest
{
protected:
    // The 2024 cases below are checks paid today, in 2024.
    TFixedClock FClock{EncodeDate(2024, 6, 14)};
};

TEST_F(PaycheckWithholding, FederalByPayFrequencyStatusAndW4Form)
{
    struct Case
    {
        TWithholdingTable Period;
        QString Status;
        TForm Form;
        int Allowances;
        double Wages;    // gross pay of the check
        double Step4b;   // W-4 Step 4(b) deductions per check
        double Step4c;   // W-4 Step 4(c) extra tax per check
        double Withheld;
    };
    // Annual wage = (wages - 4(b)) x periods, less the Worksheet 1A line 1g
    // amount ($12,900 married, $8,600 otherwise) on a current W-4 without
    // the box, or $4,300 an allowance on an earlier W-4; the schedule's
    // tentative amount over its row; divided by the periods to the cent;
    // plus 4(c).
    const Case cases[] = {
        // 1,500 x 52 - 12,900 = 65,100: 2,320 + 12% x (65,100 - 39,500) = 5,392 / 52
        {wtWeekly, u"M"_s, Standard, 0, 1500, 0, 0, 103.69},
        // 900 x 52 = 46,800: 2,713 + 22% x (46,800 - 30,875) = 6,216.50 / 52
        {wtWeekly, u"S"_s, Checkbox, 0, 900, 0, 0, 119.55},
        // 1,200 x 52 = 62,400: 7,734.50 + 24% x (62,400 - 61,200) = 8,022.50 / 52
        {wtWeekly, u"H"_s, Checkbox, 0, 1200, 0, 0, 154.28},
        // 2,000 x 52 = 104,000 (4(b) not on that form): 2,320 + 12% x (104,000 - 39,500) = 10,060 / 52
        {wtWeekly, u"M"_s, Pre2020, 0, 2000, 100, 0, 193.46},
        // 2,300 x 26 - 8,600 = 51,200: 1,655 + 12% x (51,200 - 29,850) = 4,217 / 26 = 162.19, + 25
        {wtBiWeekly, u"H"_s, Standard, 0, 2400, 100, 25, 187.19},
        // 3,000 x 26 = 78,000: 5,426 + 22% x (78,000 - 61,750) = 9,001 / 26
        {wtBiWeekly, u"M"_s, Checkbox, 0, 3000, 0, 0, 346.19},
        // 2,000 x 26 - 2 x 4,300 = 43,400: 1,160 + 12% x (43,400 - 17,600) = 4,256 / 26 = 163.69, + 10
        {wtBiWeekly, u"S"_s, Pre2020, 2, 2000, 0, 10, 173.69},
        // 1,000 x 24 - 8,600 = 15,400: 10% x (15,400 - 6,000) = 940 / 24
        {wtSemiMonthly, u"S"_s, Standard, 0, 1000, 0, 0, 39.17},
        // 1,850 x 24 = 44,400: 1,160 + 12% x (44,400 - 26,200) = 3,344 / 24 = 139.33, + 20
        {wtSemiMonthly, u"M"_s, Checkbox, 0, 2000, 150, 20, 159.33},
        // 3,300 x 24 = 79,200: 7,734.50 + 24% x (79,200 - 61,200) = 12,054.50 / 24
        {wtSemiMonthly, u"H"_s, Checkbox, 0, 3500, 200, 0, 502.27},
        // 4,000 x 24 - 3 x 4,300 = 83,100: 2,320 + 12% x (83,100 - 39,500) = 7,552 / 24
        {wtSemiMonthly, u"M"_s, Pre2020, 3, 4000, 0, 0, 314.67},
        // 8,000 x 12 - 8,600 = 87,400: 5,426 + 22% x (87,400 - 53,150) = 12,961 / 12 = 1,080.08, + 50
        {wtMonthly, u"S"_s, Standard, 0, 8000, 0, 50, 1130.08},
        // 1,200 x 12 - 12,900 = 1,500: below the first taxed row
        {wtMonthly, u"M"_s, Standard, 0, 1200, 0, 0, 0},
        // 6,000 x 12 = 72,000: 8,584.25 + 24% x (72,000 - 57,563) = 12,049.13 / 12
        {wtMonthly, u"S"_s, Checkbox, 0, 6000, 0, 0, 1004.09},
        // 5,000 x 12 - 4,300 = 55,700: 1,655 + 12% x (55,700 - 29,850) = 4,757 / 12
        {wtMonthly, u"H"_s, Pre2020, 1, 5000, 0, 0, 396.42},
    };
    for (const Case& c : cases)
    {
        const std::string label = QString(u"%1 %2 form %3 wages %4"_s)
                                      .arg(static_cast<int>(c.Period))
                                      .arg(c.Status)
                                      .arg(static_cast<int>(c.Form))
                                      .arg(c.Wages)
                                      .toStdString();
        TEmployer employer;
        employer.SetWithholdingTable(c.Period);
        TPaycheck pay;
        pay.SetEmployer(&employer);
        pay.SetIncome(Currency(c.Wages));
        pay.SetFedStatus(c.Status);
        pay.SetFedUsePre2020W4(c.Form == Pre2020);
        pay.SetFedMultipleJobs(c.Form == Checkbox);
        pay.SetFedAllow(c.Allowances);
        pay.SetFedAddDeduct(Currency(c.Step4b));
        pay.SetFedAddTx(Currency(c.Step4c));
        EXPECT_EQ(pay.FedTaxCalc(), Currency(c.Withheld)) << label;
        EXPECT_EQ(pay.FederalWithholding().TaxYear()->Description(), u"2024"_s) << label;
        EXPECT_FALSE(pay.FederalWithholding().Error()) << label;
        EXPECT_FALSE(pay.FederalNotations().isEmpty()) << label;
    }
}

TEST_F(PaycheckWithholding, PreTaxDeductionsComeOffBeforeTheTable)
{
    // Biweekly single, checkbox: 2,500 less a 403(b) deferral of 200 and
    // section 125 of 100 is 2,200 x 26 = 57,200:
    // 2,713 + 22% x (57,200 - 30,875) = 8,504.50 / 26 = 327.10.
    TEmployer employer;
    employer.SetWithholdingTable(wtBiWeekly);
    employer.SetPayPerYear(26);
    TPaycheck pay;
    pay.SetEmployer(&employer);
    pay.SetIncome(Currency(2500));
    pay.SetFedStatus(u"S"_s);
    pay.SetFedMultipleJobs(true);
    pay.SetTSAContribConfig(pccDollar);
    pay.SetTSADollar(Currency(200));
    pay.SetSec125(Currency(100));
    EXPECT_EQ(pay.NetTaxableCalc(), Currency(2200));
    EXPECT_EQ(pay.FedTaxCalc(), Currency(327.10));
    EXPECT_DOUBLE_EQ(pay.FedTaxBracketCalc(), 22);

    // A status the table lacks falls back to the table's first status.
    pay.SetFedStatus(u"Q"_s);
    EXPECT_EQ(pay.FedStatus(), u"M"_s);
    EXPECT_EQ(GetFedStatusAllowText(pay), u"M"_s);
}

// One check of aWages at an employer paying by aPeriod, paid in 2026 and so
// withheld on the 2026 block of table 88.
struct TCheck2026
{
    TCheck2026(TWithholdingTable aPeriod, double aWages, const QString& aStatus, bool aCheckbox)
    {
        Employer.SetWithholdingTable(aPeriod);
        Pay.SetEmployer(&Employer);
        Pay.SetPayDate(EncodeDate(2026, 6, 15));
        Pay.SetIncome(Currency(aWages));
        Pay.SetFedStatus(aStatus);
        Pay.SetFedMultipleJobs(aCheckbox);
    }
    TEmployer Employer;
    TPaycheck Pay;
};

TEST_F(PaycheckWithholding, TheAnnualTaxIsDividedBeforeItIsRounded)
{
    // IRS Publication 15-T (2026), Worksheet 1A, line 2h: the tentative
    // annual amount (line 2g) divided by the pay periods. Each case is a
    // check where rounding 2g to the cent first, then dividing, gave a cent
    // more or less than the worksheet: 2g has a fraction of a cent and its
    // rounded value divides to exactly half a cent.
    struct Case
    {
        TWithholdingTable Period;
        QString Status;
        bool Checkbox;
        double Wages;
        double Withheld;
    };
    const Case cases[] = {
        // 1,000.15 x 52 - 8,600 = 43,407.80: 1,240 + 12% x (43,407.80 - 19,900) = 4,060.936 / 52 = 78.0949
        // (4,060.94 / 52 = 78.095 gave 78.10)
        {wtWeekly, u"S"_s, false, 1000.15, 78.09},
        // 1,609.85 x 26 - 8,600 = 33,256.10: 1,770 + 12% x (33,256.10 - 33,250) = 1,770.732 / 26 = 68.1051
        // (1,770.73 / 26 = 68.105 gave 68.10)
        {wtBiWeekly, u"H"_s, false, 1609.85, 68.11},
        // 1,238.61 x 26 - 12,900 = 19,303.86: 10% x (19,303.86 - 19,300) = 0.386 / 26 = 0.0148
        // (0.39 / 26 = 0.015 gave 0.02)
        {wtBiWeekly, u"M"_s, false, 1238.61, 0.01},
        // 2,375.18 x 24 - 12,900 = 44,104.32: 2,480 + 12% x (44,104.32 - 44,100) = 2,480.5184 / 24 = 103.3549
        // (2,480.52 / 24 = 103.355 gave 103.36)
        {wtSemiMonthly, u"M"_s, false, 2375.18, 103.35},
        // Step 2 checkbox: 1,000.18 x 12 = 12,002.16: 10% x (12,002.16 - 8,050) = 395.216 / 12 = 32.9347
        // (395.22 / 12 = 32.935 gave 32.94)
        {wtMonthly, u"S"_s, true, 1000.18, 32.93},
    };
    for (const Case& c : cases)
    {
        const std::string label = QString(u"%1 %2 wages %3"_s).arg(int(c.Period)).arg(c.Status).arg(c.Wages).toStdString();
        TCheck2026 check(c.Period, c.Wages, c.Status, c.Checkbox);
        TPaycheck& pay = check.Pay;
        EXPECT_EQ(pay.FedTaxCalc(), Currency(c.Withheld)) << label;
        EXPECT_EQ(pay.FederalWithholding().TaxYear()->Description(), u"2026"_s) << label;
    }
}

TEST_F(PaycheckWithholding, FormW4Steps3And4OnAndOff)
{
    // IRS Publication 15-T (2026), Worksheet 1A, for a Form W-4 from 2020
    // or later: line 1d adds Step 4(a) other income to the annual wage
    // (1c), line 1f takes Step 4(b) deductions off it with the line 1g
    // amount ($12,900 married filing jointly, $8,600 otherwise, none with
    // the Step 2 box); lines 3a-3c take the Step 3 credits, divided by the
    // pay periods, off the tentative withholding (2h), not below 0; line 4a
    // adds Step 4(c). Step 4(b) is entered per check (the form's yearly
    // amount divided by the checks); Steps 3 and 4(a) yearly, as on the form.
    struct Case
    {
        const char* What;
        TWithholdingTable Period;
        QString Status;
        bool Checkbox;
        bool Pre2020;
        int Allowances;
        double Wages;
        double Credits;       // Step 3, a year
        double OtherIncome;   // Step 4(a), a year
        double Deductions;    // Step 4(b), a check
        double ExtraTax;      // Step 4(c), a check
        double Withheld;
    };
    const Case cases[] = {
        // 1c 5,250.75 x 24 = 126,018; 1i 126,018 - 12,900 = 113,118; 2g 2,480 + 12% x (113,118 - 44,100)
        // = 10,762.16; 2h 10,762.16 / 24 = 448.42
        {"married, no steps", wtSemiMonthly, u"M"_s, false, false, 0, 5250.75, 0, 0, 0, 0, 448.42},
        // 3a 4,400 (two children); 3c (10,762.16 - 4,400) / 24 = 265.09: without Step 3 the check
        // withholds 183.33 more, the whole credit over the year
        {"married, Step 3", wtSemiMonthly, u"M"_s, false, false, 0, 5250.75, 4400, 0, 0, 0, 265.09},
        // 1c 52,000; 1i 52,000 - 8,600 = 43,400; 2g 1,240 + 12% x 23,500 = 4,060; 2h 156.15
        {"single, no steps", wtBiWeekly, u"S"_s, false, false, 0, 2000, 0, 0, 0, 0, 156.15},
        // 1d 12,000; 1e 64,000; 1i 55,400; 2g 1,240 + 12% x 35,500 = 5,500; 2h 211.54
        {"single, Step 4(a)", wtBiWeekly, u"S"_s, false, false, 0, 2000, 0, 12000, 0, 0, 211.54},
        // 1c 78,000; 1d 6,000; 1e 84,000; 1f 100 x 52 = 5,200; 1h 13,800; 1i 70,200;
        // 2g 1,770 + 12% x 36,950 = 6,204; 3c (6,204 - 2,200) / 52 = 77.00; 4a 10
        {"head of household, every step", wtWeekly, u"H"_s, false, false, 0, 1500, 2200, 6000, 100, 10, 87.00},
        // Step 2 box: 1c 78,000; 2g 5,800 + 22% x (78,000 - 66,500) = 8,330; 3c (8,330 - 2,200) / 26 = 235.77
        {"married, checkbox, Step 3", wtBiWeekly, u"M"_s, true, false, 0, 3000, 2200, 0, 0, 0, 235.77},
        // A credit above the tax: 1i 24,000 - 8,600 = 15,400; 2g 10% x 7,900 = 790; 3c 0; 4a 25
        {"credit above the tax", wtMonthly, u"S"_s, false, false, 0, 2000, 4400, 0, 0, 0, 0},
        {"credit above the tax, Step 4(c)", wtMonthly, u"S"_s, false, false, 0, 2000, 4400, 0, 0, 25, 25},
        // A Form W-4 from 2019 or earlier has no Steps 3, 4(a), 4(b): 96,000 - 2 x 4,300 = 87,400;
        // 2,480 + 12% x 43,300 = 7,676 / 24 = 319.83
        {"pre-2020 form", wtSemiMonthly, u"M"_s, false, true, 2, 4000, 4400, 10000, 50, 0, 319.83},
    };
    for (const Case& c : cases)
    {
        TCheck2026 check(c.Period, c.Wages, c.Status, c.Checkbox);
        TPaycheck& pay = check.Pay;
        pay.SetFedUsePre2020W4(c.Pre2020);
        pay.SetFedAllow(c.Allowances);
        pay.SetFedCredits(Currency(c.Credits));
        pay.SetFedOtherIncome(Currency(c.OtherIncome));
        pay.SetFedAddDeduct(Currency(c.Deductions));
        pay.SetFedAddTx(Currency(c.ExtraTax));
        EXPECT_EQ(pay.FedTaxCalc(), Currency(c.Withheld)) << c.What;
        EXPECT_FALSE(pay.FederalWithholding().Error()) << c.What;
        if (c.Credits > 0 && !c.Pre2020)
            EXPECT_TRUE(pay.FederalNotations().join(u"\n"_s).contains(u"Form W-4 Step 3"_s)) << c.What;
    }
    // The captions the paycheck windows show say which period each entry
    // covers, as the cases above take them.
    const struct
    {
        QString Field;
        QString Period;
    } captions[] = {
        {u"FedAddDeduct"_s, u"per Check"_s}, {u"FedCredits"_s, u"per Year"_s}, {u"FedOtherIncome"_s, u"per Year"_s}};
    for (const auto& c : captions)
    {
        const TFieldDef* row = TPaycheck::Fields().Find(c.Field);
        ASSERT_NE(row, nullptr) << c.Field.toStdString();
        EXPECT_TRUE(row->Caption().endsWith(c.Period)) << row->Caption().toStdString();
    }
}

TEST_F(PaycheckWithholding, NegativeStep3And4aEntriesCountAsZero)
{
    // Form W-4 has no entry for a loss in Step 4(a) or a negative credit in
    // Step 3: each counts as $0 and the notations say so; the entry itself
    // is kept as given. Single biweekly 2,000 (2026): 156.15 as without the
    // steps (see above).
    TCheck2026 check(wtBiWeekly, 2000, u"S"_s, false);
    TPaycheck& pay = check.Pay;
    pay.SetFedOtherIncome(Currency(-12000));
    pay.SetFedCredits(Currency(-1000));
    EXPECT_EQ(pay.FedTaxCalc(), Currency(156.15));
    EXPECT_EQ(pay.FedOtherIncome(), Currency(-12000));
    const QString notes = pay.FederalNotations().join(u"\n"_s);
    EXPECT_TRUE(notes.contains(u"Form W-4 Step 4(a) other income cannot be negative"_s)) << notes.toStdString();
    EXPECT_TRUE(notes.contains(u"Form W-4 Step 3 credits cannot be negative"_s)) << notes.toStdString();
    EXPECT_TRUE(FedW4AmountError(u"Other income"_s, Currency(-1)).contains(u"cannot be negative"_s));
    EXPECT_TRUE(FedW4AmountError(u"Other income"_s, Currency()).isEmpty());
}

TEST_F(PaycheckWithholding, EachCheckOnTheTablesOfItsPayDatesYear)
{
    struct Case
    {
        int PayYear;
        TWithholdingTable Period;
        QString Status;
        TForm Form;
        int Allowances;
        double Wages;
        double Withheld;
    };
    // IRS Publication 15-T of the pay date's year, Worksheet 1A: the annual
    // wage (pay x periods) less line 1g ($12,900 married, $8,600 otherwise)
    // or $4,300 an allowance, then the year's STANDARD or Step 2 checkbox
    // schedule of the "Percentage Method Tables for Automated Payroll
    // Systems", divided by the periods.
    const Case cases[] = {
        // Publication 15-T (2024): 126,018 - 12,900 = 113,118:
        // 10,852 + 22% x (113,118 - 110,600) = 11,405.96 / 24
        {2024, wtSemiMonthly, u"M"_s, Standard, 0, 5250.75, 475.25},
        // 54,600 - 8,600 = 46,000: 1,160 + 12% x (46,000 - 17,600) = 4,568 / 26
        {2024, wtBiWeekly, u"S"_s, Standard, 0, 2100, 175.69},
        // 67,600: 7,734.50 + 24% x (67,600 - 61,200) = 9,270.50 / 52
        {2024, wtWeekly, u"H"_s, Checkbox, 0, 1300, 178.28},
        // 84,000 - 2 x 4,300 = 75,400: 2,320 + 12% x (75,400 - 39,500) = 6,628 / 12
        {2024, wtMonthly, u"M"_s, Pre2020, 2, 7000, 552.33},
        // Publication 15-T (2025): 60,000 - 8,600 = 51,400:
        // 1,192.50 + 12% x (51,400 - 18,325) = 5,161.50 / 24
        {2025, wtSemiMonthly, u"S"_s, Standard, 0, 2500, 215.06},
        // 46,000: 1,192.50 + 12% x (46,000 - 18,325) = 4,513.50 / 26
        {2025, wtBiWeekly, u"S"_s, Standard, 0, 2100, 173.60},
        // 67,600: 7,956 + 24% x (67,600 - 62,925) = 9,078 / 52
        {2025, wtWeekly, u"H"_s, Checkbox, 0, 1300, 174.58},
        // 75,400: 2,385 + 12% x (75,400 - 40,950) = 6,519 / 12
        {2025, wtMonthly, u"M"_s, Pre2020, 2, 7000, 543.25},
        // 49,200: 2,789.25 + 22% x (49,200 - 31,738) = 6,630.89 / 12
        {2025, wtMonthly, u"S"_s, Checkbox, 0, 4100, 552.57},
        // Publication 15-T (2026): 113,118: 2,480 + 12% x (113,118 - 44,100)
        // = 10,762.16 / 24 (the 2024 tables would withhold 475.25)
        {2026, wtSemiMonthly, u"M"_s, Standard, 0, 5250.75, 448.42},
        // 46,000: 1,240 + 12% x (46,000 - 19,900) = 4,372 / 26
        {2026, wtBiWeekly, u"S"_s, Standard, 0, 2100, 168.15},
        // 67,600: 8,077.50 + 24% x (67,600 - 64,925) = 8,719.50 / 52
        {2026, wtWeekly, u"H"_s, Checkbox, 0, 1300, 167.68},
        // 75,400: 2,480 + 12% x (75,400 - 44,100) = 6,236 / 12
        {2026, wtMonthly, u"M"_s, Pre2020, 2, 7000, 519.67},
        // 78,000: 5,800 + 22% x (78,000 - 66,500) = 8,330 / 26
        {2026, wtBiWeekly, u"M"_s, Checkbox, 0, 3000, 320.38},
    };
    for (const Case& c : cases)
    {
        const std::string label =
            QString(u"%1 %2 %3 %4"_s).arg(c.PayYear).arg(static_cast<int>(c.Period)).arg(c.Status).arg(c.Wages).toStdString();
        TEmployer employer;
        employer.SetWithholdingTable(c.Period);
        TPaycheck pay;
        pay.SetEmployer(&employer);
        pay.SetPayDate(EncodeDate(c.PayYear, 3, 15));
        pay.SetIncome(Currency(c.Wages));
        pay.SetFedStatus(c.Status);
        pay.SetFedUsePre2020W4(c.Form == Pre2020);
        pay.SetFedMultipleJobs(c.Form == Checkbox);
        pay.SetFedAllow(c.Allowances);
        EXPECT_EQ(pay.FedTaxCalc(), Currency(c.Withheld)) << label;
        EXPECT_EQ(pay.FederalWithholding().TaxYear()->Description(), QString::number(c.PayYear)) << label;
        // A year the table has needs no note about the year.
        EXPECT_FALSE(pay.FederalNotations().join(u"\n"_s).contains(u"was used"_s)) << label;
    }
}

TEST_F(PaycheckWithholding, APayDateOutsideTheShippedYearsSaysWhichYearWasUsed)
{
    struct Case
    {
        int PayYear;
        QString Used;
        QString Note;
        double Withheld;
    };
    // Biweekly single, current W-4 without the box, 2,100.00 a check.
    const Case cases[] = {
        // Before every year: the table's default year, 2024 (175.69 above).
        {2019, u"2024"_s,
         u"Note: \"Federal Withholding\" has no tax year 2019 or earlier; its default tax year, 2024, was used"_s,
         175.69},
        // After the last: the latest year, 2026 (168.15 above).
        {2031, u"2026"_s,
         u"Note: \"Federal Withholding\" has no tax year 2031; its latest earlier tax year, 2026, was used"_s,
         168.15},
    };
    for (const Case& c : cases)
    {
        TEmployer employer;
        employer.SetWithholdingTable(wtBiWeekly);
        TPaycheck pay;
        pay.SetEmployer(&employer);
        pay.SetPayDate(EncodeDate(c.PayYear, 7, 1));
        pay.SetIncome(Currency(2100));
        pay.SetFedStatus(u"S"_s);
        EXPECT_EQ(pay.FedTaxCalc(), Currency(c.Withheld)) << c.PayYear;
        EXPECT_EQ(pay.FederalWithholding().TaxYear()->Description(), c.Used) << c.PayYear;
        EXPECT_TRUE(pay.FederalNotations().contains(c.Note)) << pay.FederalNotations().join(u"\n"_s).toStdString();
        EXPECT_FALSE(pay.FederalWithholding().Error()) << c.PayYear;
    }

    // Moving the pay date into a shipped year takes that year and drops the note.
    TEmployer employer;
    employer.SetWithholdingTable(wtBiWeekly);
    TPaycheck pay;
    pay.SetEmployer(&employer);
    pay.SetIncome(Currency(2100));
    pay.SetFedStatus(u"S"_s);
    pay.SetPayDate(EncodeDate(2031, 1, 2));
    EXPECT_EQ(pay.FedTaxCalc(), Currency(168.15));
    pay.SetPayDate(EncodeDate(2025, 1, 2));
    EXPECT_EQ(pay.FedTaxCalc(), Currency(173.60));
    EXPECT_FALSE(pay.FederalNotations().join(u"\n"_s).contains(u"was used"_s));
}

TEST_F(PaycheckWithholding, TheStateTableIsTheOneOfThePayDatesYearToo)
{
    // Vermont (136) ships 2024, 2025 and 2026; New Mexico (112) 2025 and
    // 2026, with 2025 its default year.
    struct Case
    {
        int TableID;
        int PayYear;
        QString Used;
        bool Noted;
    };
    const Case cases[] = {
        {136, 2024, u"2024"_s, false}, {136, 2025, u"2025"_s, false}, {136, 2026, u"2026"_s, false},
        {136, 2030, u"2026"_s, true},  {112, 2024, u"2025"_s, true},  {112, 2026, u"2026"_s, false},
    };
    for (const Case& c : cases)
    {
        const std::string label = QString(u"%1 in %2"_s).arg(c.TableID).arg(c.PayYear).toStdString();
        TEmployer employer;
        employer.SetWithholdingTable(wtBiWeekly);
        employer.SetStateTaxTableID(c.TableID);
        TPaycheck pay;
        pay.SetEmployer(&employer);
        pay.SetPayDate(EncodeDate(c.PayYear, 5, 1));
        pay.SetIncome(Currency(3000));
        pay.SetFedStatus(u"S"_s);
        pay.SetStateStatus(u"S"_s);
        ASSERT_EQ(pay.UsedStateTaxTableID(), c.TableID) << label;
        EXPECT_GT(pay.StateTaxCalc(), Currency()) << label;
        ASSERT_NE(pay.StateWithholding().TaxYear(), nullptr) << label;
        EXPECT_EQ(pay.StateWithholding().TaxYear()->Description(), c.Used) << label;
        EXPECT_EQ(pay.StateNotations().join(u"\n"_s).contains(u"was used"_s), c.Noted) << label;
    }
}

}   // namespace

namespace {

TEST_F(PaycheckWithholding, AKeptPaycheckWithholdsAsAFreshOneThroughRepeatsAndChanges)
{
    // The year scripts rewrite the inputs they are given (the status and
    // the annual wage); a paycheck used for check after check, as a year's
    // projection does, must withhold at each step what a new paycheck with
    // the same values withholds, whether the step repeats the last one or
    // changes one value.
    struct Step
    {
        double Income;
        QString Status;
        int PayYear;
        bool MultipleJobs;
    };
    const Step steps[] = {
        {2100, u"S"_s, 2025, false}, {2100, u"S"_s, 2025, false}, {2100, u"S"_s, 2026, false},
        {2100, u"S"_s, 2026, false}, {2300, u"S"_s, 2026, false}, {2300, u"S"_s, 2026, false},
        {2300, u"M"_s, 2026, false}, {2300, u"M"_s, 2026, true},  {2300, u"M"_s, 2026, true},
        {2100, u"S"_s, 2025, false}, {2100, u"S"_s, 2025, false},
    };
    TEmployer employer;
    employer.SetWithholdingTable(wtBiWeekly);
    TPaycheck kept;
    kept.SetEmployer(&employer);
    for (const Step& s : steps)
    {
        const auto set = [&s](TPaycheck& aPay)
        {
            aPay.SetPayDate(EncodeDate(s.PayYear, 3, 6));
            aPay.SetIncome(Currency(s.Income));
            aPay.SetFedStatus(s.Status);
            aPay.SetFedMultipleJobs(s.MultipleJobs);
        };
        set(kept);
        TPaycheck fresh;
        fresh.SetEmployer(&employer);
        set(fresh);
        const QString label = u"%1 %2 %3 %4"_s.arg(s.Income).arg(s.Status).arg(s.PayYear).arg(s.MultipleJobs);
        EXPECT_EQ(kept.FedTaxCalc(), fresh.FedTaxCalc()) << label.toStdString();
        EXPECT_EQ(kept.FederalNotations(), fresh.FederalNotations()) << label.toStdString();
        EXPECT_EQ(kept.FederalWithholding().StatusAbbr(), fresh.FederalWithholding().StatusAbbr())
            << label.toStdString();
    }
}

}   // namespace
