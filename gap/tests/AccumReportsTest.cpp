// The account accumulation table, its chart report and the accounts at
// retirement report, printed from the shipped catalogue for the engine
// tests' household through the gap report module's pipelines and read back
// from the PDF: every account's rows with their figures, the chart graphics
// the reports ask for, the balances and their total; and what a household
// with nothing saved prints.
#include "calculators/tests/CatalogueReportTestSupport.h"
#include "../../engine/driver/tests/HouseholdFixture.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/SetupPensionClass.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/driver/RetireSavingValues.h"
#include "gap/AccountRetireValues.h"
#include "gap/GAdmCalcs.h"
#include "gap/RetireAccumPrint.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace accumreports {

class AccumReports : public CatalogueReportTest
{
protected:
    void SetUp() override
    {
        CatalogueReportTest::SetUp();
        FHome = std::make_unique<THouseholdFixture>();
        FModule = std::make_unique<TdmDBCalcs>(FHome->Calcs(), FMaster.get());
        FAccum = std::make_unique<TdmRetireAccumActs>(FModule.get());
        FValues = std::make_unique<TdmAccountRetireValues>(FModule.get());
        FHome->Values().Calculate();
    }
    void TearDown() override
    {
        FValues.reset();
        FAccum.reset();
        FModule.reset();
        FHome.reset();
        CatalogueReportTest::TearDown();
    }
    QString Render(int aReportID, QStringList* aGraphics = nullptr)
    {
        QStringList faults;
        const QString text = CatalogueReportTest::Render(aReportID, FModule->Pipelines(), u"gap-accum"_s, aGraphics,
                                                         nullptr, nullptr, &faults);
        EXPECT_EQ(faults, QStringList()) << aReportID;
        return QString(text).replace(u"\uFB01"_s, u"fi"_s).replace(u"\uFB02"_s, u"fl"_s).simplified();
    }
    // The accounts the page prints: every one that saves before retirement.
    void SelectSaving()
    {
        FHome->Values().GetAccounts(FAccum->Acts(), [](TRetireAccount* a) {
            return a->GetActHasAccum() && a->PreRetireValues().ItemizedValues().Count() > 0;
        });
        FAccum->PreparePrint();
    }

    std::unique_ptr<THouseholdFixture> FHome;
    std::unique_ptr<TdmDBCalcs> FModule;
    std::unique_ptr<TdmRetireAccumActs> FAccum;
    std::unique_ptr<TdmAccountRetireValues> FValues;
};

TEST_F(AccumReports, TheTablePrintsEveryAccountsRowsWithTheirFigures)
{
    SelectSaving();
    ASSERT_GE(FAccum->Acts().Count(), 3);
    const QString text = Render(1440);
    EXPECT_TRUE(text.contains(u"Retirement Gap: Account Accumulation"_s)) << text.toStdString();
    qsizetype at = 0;
    for (int a = 0; a < FAccum->Acts().Count(); ++a)
    {
        TRetireAccount& act = *FAccum->Acts().Items(a);
        SCOPED_TRACE(act.Name().toStdString());
        // The accounts in their order, each with its captions.
        const qsizetype name = text.indexOf(act.Name(), at);
        EXPECT_GE(name, at) << text.toStdString();
        at = std::max(at, name);
        const TActColumnHeaders columns = AccumActColumns(act, FAccum->ShowDetailAccum());
        for (const TActColumnHeader& c : columns)
            EXPECT_TRUE(text.indexOf(c.Caption, at) >= 0) << c.Caption.toStdString();
        // The first and the last row, cell by cell as the table lays them.
        const TPreRetireBalances& rows = FAccum->AccumRows(act);
        ASSERT_GT(rows.Count(), 0);
        for (int r : {0, rows.Count() - 1})
        {
            QStringList cells;
            for (const TActColumnHeader& c : columns)
            {
                const QString cell = AccumCellText(*rows.Items(r), c.Column);
                if (!cell.isEmpty())
                    cells << cell;
            }
            EXPECT_TRUE(text.indexOf(cells.join(u' '), at) >= 0) << cells.join(u' ').toStdString();
        }
    }
}

TEST_F(AccumReports, TheChartReportAsksForTheAccumulationChartAndNamesTheAccounts)
{
    SelectSaving();
    QStringList graphics;
    const QString text = Render(1441, &graphics);
    EXPECT_EQ(graphics, QStringList{u"Gap_Accumulation"_s});
    EXPECT_TRUE(text.contains(u"Retirement Gap: Account Accumulation Chart"_s)) << text.toStdString();
    for (int a = 0; a < FAccum->Acts().Count(); ++a)
        EXPECT_TRUE(text.contains(FAccum->Acts().Items(a)->Name())) << FAccum->Acts().Items(a)->Name().toStdString();
}

TEST_F(AccumReports, TheAccountsAtRetirementPrintEachBalanceAndTheTotal)
{
    FValues->Prepare(BuildAccountRetireValues(FHome->Calcs(), {}));
    const TAccountRetireValues& values = FValues->Values();
    ASSERT_GE(values.Points.size(), 3U);
    QStringList graphics;
    const QString text = Render(1442, &graphics);
    EXPECT_EQ(graphics, QStringList{u"Gap_AccountValues"_s});
    for (const QString& line : {u"Retirement Gap: Accounts at Retirement"_s, values.Title, values.SubTitle})
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
    for (const TAccountRetireValue& p : values.Points)
        EXPECT_TRUE(text.contains(p.Name + u' ' + FormatCurrencyText(p.Balance.ToDouble(), 0))) << p.Name.toStdString();
    EXPECT_TRUE(text.contains(u"Total "_s + FormatCurrencyText(values.Total.ToDouble(), 0))) << text.toStdString();
    EXPECT_FALSE(text.contains(TAccountRetireValues().EmptyReason()));
}

// Nothing saved: the table prints its title alone, the accounts at
// retirement say why they are empty and total nothing.
TEST_F(AccumReports, AHouseholdWithNothingSavedPrintsWhyAndNoFigures)
{
    FAccum->PreparePrint();
    const QString table = Render(1440);
    EXPECT_TRUE(table.contains(u"Retirement Gap: Account Accumulation"_s));
    EXPECT_FALSE(table.contains(u"Balance"_s)) << table.toStdString();

    TAccountRetireValues empty;
    empty.Title = u"Projected Account Balances at Retirement in March, 2029"_s;
    empty.SubTitle = u"Projected Total Balances at Retirement: $0"_s;
    FValues->Prepare(empty);
    const QString text = Render(1442);
    EXPECT_TRUE(text.contains(empty.EmptyReason())) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Total $0"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"NaN"_s));
}

}   // namespace accumreports
