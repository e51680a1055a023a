// Federal withholding of a whole paycheck on the embedded store's 2024
// federal table (its rows and its year script), for each pay frequency and
// filing status, on the standard schedules (current W-4 without the Step 2
// box, or a W-4 from before 2020 with allowances) and the Step 2 checkbox
// schedules, with W-4 Step 4(b) deductions and Step 4(c) extra tax. Every
// expected amount is worked by hand from IRS Publication 15-T (2024),
// Worksheet 1A and the 2024 annual percentage method tables.
#include "paycheck/Employer.h"
#include "paycheck/Paycheck.h"
#include "paycheck/TaxTableReaders.h"
#include "paycheck/TaxTables.h"
#include "paycheck/TaxedPaycheck.h"
#include "scripting/ap_PromptCustomValues.h"
#include "scripting/ap_ScriptedFunctions.h"
#include "scripting/ap_TaxCalcClass.h"
#include "scripting/tests/EmbeddedTaxTablesTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class PaycheckWithholding : public EmbeddedTaxTablesTest
{};

TEST_F(PaycheckWithholding, FederalByPayFrequencyStatusAndW4Form)
{
    enum TForm
    {
        Standard,   // W-4 from 2020 on, Step 2 box not checked
        Checkbox,   // W-4 from 2020 on, Step 2 box checked
        Pre2020     // W-4 from 2019 or earlier, with allowances
    };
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

}   // namespace
