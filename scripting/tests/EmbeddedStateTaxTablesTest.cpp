// The state withholding tables of the embedded store: each authored table
// loads with its year blocks, and withholding computed end to end through the
// taxed paycheck matches wages worked by hand with each publication's own
// method (annual wages = the weekly or biweekly wage times 52 or 26).
#include "paycheck/TaxTables.h"
#include "paycheck/TaxedPaycheck.h"
#include "scripting/tests/EmbeddedTaxTablesTestSupport.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// A wage worked by hand: the annual wages of one check's pay, and the taxable
// income and the tax that the publication's method gives.
struct WorkedWage
{
    int TableID;
    int Year;
    QString Status;
    int Allow;
    int AddAllow;
    double Wages;
    double Taxable;
    double TaxDue;
};

class EmbeddedStateTaxTables : public EmbeddedTaxTablesTest
{
protected:
    struct Withholding
    {
        Currency TaxDue;
        Currency Taxable;
        QStringList Notes;
        QString Error;
    };

    // One annual calculation with the table's block for the calendar year.
    Withholding Calculate(int aTableID, int aYear, const QString& aStatus, int aAllow, int aAddAllow, double aWages)
    {
        TTaxYear* year = FTables.GetTaxTableByID(aTableID)->Years().YearForCalendarYear(aYear);
        EXPECT_NE(year, nullptr) << aTableID;
        if (!year)
            return {};
        EXPECT_EQ(year->Description(), QString::number(aYear)) << aTableID;
        TTaxedPaycheck p(FTables);
        p.SetValues(aTableID, Currency(aWages), aStatus, false, false, {}, {}, {}, aAllow, aAddAllow, 26, nullptr);
        p.SetTaxYearID(year->TaxYearID());
        Withholding w;
        w.TaxDue = p.TaxDue();
        w.Taxable = p.TaxableIncome();
        w.Notes = p.Notations();
        w.Error = p.ErrorMsg();
        return w;
    }

    void ExpectWorked(const WorkedWage& aCase)
    {
        const Withholding w =
            Calculate(aCase.TableID, aCase.Year, aCase.Status, aCase.Allow, aCase.AddAllow, aCase.Wages);
        SCOPED_TRACE(std::to_string(aCase.TableID) + " " + aCase.Status.toStdString() + " " +
                     std::to_string(aCase.Wages));
        EXPECT_EQ(w.Taxable, Currency(aCase.Taxable));
        EXPECT_EQ(w.TaxDue, Currency(aCase.TaxDue));
        EXPECT_TRUE(w.Error.isEmpty()) << w.Error.toStdString();
    }

    TTaxTables FTables;
};

TEST_F(EmbeddedStateTaxTables, EachAuthoredTableLoadsItsYearBlocks)
{
    struct Case
    {
        int TableID;
        QString Name;
        QStringList Years;      // year descriptions, in any order
        QStringList Statuses;   // visible statuses of every year
        QStringList Hidden;     // all statuses, hidden ones included
    };
    const QStringList all{u"A"_s};
    const QStringList both{u"2024"_s, u"2026"_s};
    const QStringList only2024{u"2024"_s};
    const Case cases[] = {
        {75, u"Alaska"_s, both, all, all},
        {90, u"Florida"_s, both, all, all},
        {109, u"Nevada"_s, both, all, all},
        {110, u"New Hampshire"_s, both, all, all},
        {123, u"South Dakota"_s, both, all, all},
        {124, u"Tennessee"_s, both, all, all},
        {125, u"Texas"_s, both, all, all},
        {129, u"Washington"_s, both, all, all},
        {135, u"Wyoming"_s, both, all, all},
        {119, u"Pennsylvania"_s, both, all, all},
        {94, u"Illinois"_s, only2024, all, all},
        {103, u"Michigan"_s, only2024, all, all},
        {98, u"Kentucky"_s, only2024, all, all},
        {95, u"Indiana"_s, only2024, all, all},
        {128, u"Virginia"_s, only2024, all, all},
        {114, u"North Carolina"_s, only2024, {u"S"_s, u"M"_s, u"H"_s}, {u"S"_s, u"M"_s, u"H"_s}},
        {91, u"Georgia"_s, only2024, {u"S"_s, u"M"_s, u"E"_s, u"H"_s}, {u"S"_s, u"M"_s, u"E"_s, u"H"_s}},
        {78, u"California"_s, only2024, {u"S"_s, u"M"_s}, {u"S"_s, u"M"_s, u"M2"_s}},
    };
    for (const Case& c : cases)
    {
        TTaxTable* table = FTables.GetTaxTableByID(c.TableID);
        ASSERT_NE(table, nullptr) << c.TableID;
        EXPECT_EQ(table->TableName, c.Name) << c.TableID;
        QStringList years;
        for (TTaxYear* y : table->Years())
        {
            years << y->Description();
            QStringList abbrs;
            y->Statuses().GetStatusAbbrList(abbrs);
            EXPECT_EQ(abbrs, c.Statuses) << c.TableID << " " << y->Description().toStdString();
            y->Statuses().GetStatusAbbrList(abbrs, true);
            EXPECT_EQ(abbrs, c.Hidden) << c.TableID << " " << y->Description().toStdString();
        }
        years.sort();
        EXPECT_EQ(years, c.Years) << c.TableID;
        ASSERT_NE(table->DefaultYear(), nullptr) << c.TableID;
        EXPECT_EQ(table->DefaultYear()->Description(), u"2024"_s) << c.TableID;
        // A later paycheck takes the table's latest block.
        EXPECT_EQ(table->Years().YearForCalendarYear(2031)->Description(), c.Years.last()) << c.TableID;
    }
}

TEST_F(EmbeddedStateTaxTables, StatesWithoutWageTaxWithholdNothing)
{
    for (int id : {75, 90, 109, 110, 123, 124, 125, 129, 135})
        for (int year : {2024, 2026})
        {
            // A status the table lacks falls back to its one status "All".
            for (const QString& status : {u"A"_s, u"M"_s})
            {
                const Withholding w = Calculate(id, year, status, 2, 0, 250000);
                EXPECT_EQ(w.TaxDue, Currency(0)) << id << " " << year;
                EXPECT_TRUE(w.Error.isEmpty()) << w.Error.toStdString();
            }
        }
    // Alaska's "All": deduction 1,500 and 300 for each allowance come off the
    // income, which is then taxed at 0 %.
    EXPECT_EQ(Calculate(75, 2024, u"A"_s, 2, 0, 52000).Taxable, Currency(52000.0 - 2100.0));
    EXPECT_EQ(Calculate(75, 2024, u"A"_s, 2, 0, 1800).Taxable, Currency(0.0));
}

TEST_F(EmbeddedStateTaxTables, FlatRateStatesByTheirPublishedMethod)
{
    const WorkedWage cases[] = {
        // Pennsylvania: 3.07 % of compensation. Weekly 1,000: 52,000 x 3.07 %;
        // biweekly 2,013: 52,338 x 3.07 % = 1,606.7766.
        {119, 2024, u"A"_s, 3, 0, 52000, 52000, 1596.40},
        {119, 2026, u"A"_s, 0, 0, 52338, 52338, 1606.78},
        // Illinois, automated payroll method: biweekly 2,013 with 2 basic and
        // 1 additional allowance: 52,338 - 2 x 2,775 - 1,000 = 45,788;
        // x 4.95 % = 2,266.506.
        {94, 2024, u"A"_s, 2, 1, 52338, 45788, 2266.51},
        {94, 2024, u"A"_s, 0, 0, 52338, 52338, 2590.73},
        // Michigan: weekly 1,000 with 1 exemption: 52,000 - 5,600 = 46,400;
        // x 4.25 % = 1,972.
        {103, 2024, u"A"_s, 1, 0, 52000, 46400, 1972.00},
        // Kentucky: weekly 1,000: 52,000 - 3,160 = 48,840; x 4 % = 1,953.60;
        // allowances do not count.
        {98, 2024, u"A"_s, 2, 0, 52000, 48840, 1953.60},
        // Indiana: biweekly 2,000, 2 exemptions and 1 additional dependent
        // exemption: 52,000 - 2,000 - 1,500 = 48,500; x 3.05 % = 1,479.25.
        {95, 2024, u"A"_s, 2, 1, 52000, 48500, 1479.25},
        // Virginia: biweekly 2,500, 2 exemptions and 1 age 65 exemption:
        // 65,000 - 8,500 - 2 x 930 - 800 = 53,840; 720 + 5.75 % x 36,840 =
        // 2,838.30. Weekly 250, 1 exemption: 13,000 - 8,500 - 930 = 3,570;
        // 60 + 3 % x 570 = 77.10.
        {128, 2024, u"A"_s, 2, 1, 65000, 53840, 2838.30},
        {128, 2024, u"A"_s, 1, 0, 13000, 3570, 77.10},
        // North Carolina: head of household, biweekly 2,500, 2 allowances:
        // 65,000 - 19,125 - 5,000 = 40,875; x 4.6 % = 1,880.25. Single,
        // weekly 800: 41,600 - 12,750 = 28,850; x 4.6 % = 1,327.10. Weekly
        // 200 is below the standard deduction.
        {114, 2024, u"H"_s, 2, 0, 65000, 40875, 1880.25},
        {114, 2024, u"S"_s, 0, 0, 41600, 28850, 1327.10},
        {114, 2024, u"S"_s, 0, 0, 10400, 0, 0},
        // Georgia: married filing joint, biweekly 3,000, 2 dependents:
        // 78,000 - 24,000 - 8,000 = 46,000; x 5.39 % = 2,479.40. Single,
        // weekly 900: 46,800 - 12,000 = 34,800; x 5.39 % = 1,875.72.
        {91, 2024, u"M"_s, 2, 0, 78000, 46000, 2479.40},
        {91, 2024, u"S"_s, 0, 0, 46800, 34800, 1875.72},
    };
    for (const WorkedWage& c : cases)
        ExpectWorked(c);
}

TEST_F(EmbeddedStateTaxTables, CaliforniaMethodBRunsItsYearScript)
{
    const WorkedWage cases[] = {
        // Single, 1 allowance, biweekly 2,000: 52,000 - 5,363 = 46,637;
        // 1,056.61 + 6.6 % x (46,637 - 38,959) = 1,563.36; less 158.40.
        {78, 2024, u"S"_s, 1, 0, 52000, 46637, 1404.96},
        // Married, 3 allowances, biweekly 4,000: the 2-or-more deduction,
        // 104,000 - 10,726 = 93,274; 2,113.23 + 6.6 % x (93,274 - 77,918)
        // = 3,126.73; less 3 x 158.40.
        {78, 2024, u"M"_s, 3, 0, 104000, 93274, 2651.53},
        // Married, 1 allowance, biweekly 1,000: 26,000 - 5,363 = 20,637 at
        // 1.1 % = 227.01; less 158.40.
        {78, 2024, u"M"_s, 1, 0, 26000, 20637, 68.61},
        // Single, no allowance, just above the low income exemption of
        // 17,769: 17,800 - 5,363 = 12,437; 114.53 + 2.2 % x 2,025.
        {78, 2024, u"S"_s, 0, 0, 17800, 12437, 159.08},
    };
    for (const WorkedWage& c : cases)
        ExpectWorked(c);

    // Weekly 340 (17,680 a year) is within the low income exemption: the
    // year script ends the calculation with nothing withheld, although the
    // rate table alone would give 114.53 + 2.2 % x (12,317 - 10,412) = 156.44.
    for (const auto& [status, allow, wages] :
         {std::tuple{u"S"_s, 0, 17680.0}, std::tuple{u"M"_s, 1, 17769.0}, std::tuple{u"M"_s, 2, 35538.0}})
    {
        const Withholding w = Calculate(78, 2024, status, allow, 0, wages);
        EXPECT_EQ(w.TaxDue, Currency(0)) << status.toStdString() << " " << wages;
        ASSERT_GE(w.Notes.size(), 2);
        EXPECT_EQ(w.Notes[w.Notes.size() - 2], u"Tax calculation completed in Tax Year script \"BeforeCalculate\""_s);
    }
}

}   // namespace
