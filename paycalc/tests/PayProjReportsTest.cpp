// The projection reports 1346, 1347 and 1348 of the shipped catalogue,
// printed for a client through the projection's pipelines and read back
// from the PDF.
#include "calculators/tests/CatalogueReportTestSupport.h"
#include "paycalc/PayProjPrint.h"
#include "paycalc/tests/PayProjFixture.h"

#include "core/types/SysUtils.h"
#include "reports/PELXPrintdm.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test gets its own projection, built on the client that the base fixture's set-up provides
// and dropped again before the base tears down.
class PayProjReports : public CatalogueReportTest
{
protected:
    // The order matters: the base set-up comes first because FMaster and FClientID are used right
    // after it. The 457 is hidden before Assign and PreparePrint so that both run with that
    // setting in place, and PreparePrint comes last because the tests read the print object it
    // fills.
    void SetUp() override
    {
        CatalogueReportTest::SetUp();
        FMaster->LoadFile(FClientID);
        FProjection = std::make_unique<TPayProjFixture>();
        FProjection->Employer.HiddenFields().SetHide457(true);
        FProjection->Assign(pitProposed1);
        FProjection->Print().PreparePrint(pitProposed1);
    }

    void TearDown() override
    {
        // The projection goes first, while the client and catalogue it was set up on are still
        // there.
        FProjection.reset();
        CatalogueReportTest::TearDown();
    }

    // Hands the report the pipelines of the fixture's own print object, so it needs SetUp to have
    // run. Problems met while rendering come back in aFaults instead of failing here.
    QString Render(int aReportID, QStringList* aFaults)
    {
        return CatalogueReportTest::Render(aReportID, FProjection->Print().Pipelines(), u"paycheck-projection"_s,
                                           nullptr, nullptr, nullptr, aFaults);
    }

    // The PDF text has its words on one line each way it lays them out.
    static QString Flat(const QString& aText) { return aText.simplified(); }

    std::unique_ptr<TPayProjFixture> FProjection;
};

TEST_F(PayProjReports, TheCatalogueListsThemAsPaycheckProjectionReports)
{
    for (int id : {1346, 1347, 1348})
    {
        // Puts the report number into a failure message, since the loop runs the same check three
        // times.
        SCOPED_TRACE(id);
        TDateTime revised = 0;
        EXPECT_FALSE(FCatalogue->LoadDBReport(id, revised).isEmpty());
    }
}

TEST_F(PayProjReports, TheProjectionPrintsItsPromptsTablesAndDisclaimer)
{
    QStringList faults;
    const QString text = Flat(Render(1346, &faults));
    // Comparing with an empty list, not just testing for emptiness, makes a failure print the
    // faults themselves.
    EXPECT_EQ(faults, QStringList());
    const TdmPayProjPrint& print = FProjection->Print();
    // The balances are taken from the same print object that fed the report. The test therefore
    // proves that the report shows those figures, not that the projection worked them out
    // correctly.
    for (const QString& expected :
         {u"Account Projection"_s, u"Paycheck Summary"_s, u"Income per Paycheck"_s, u"$6,000"_s,
          u"403(b) Pre-Tax: Contributes $800 per paycheck."_s, u"Current Account Balance(s)"_s, u"$20,000"_s,
          u"Projected Balance(s) at Retirement"_s, FormatCurrencyText(print.DistYears().First()->TotalBalance(), 0),
          u"Accumulation"_s, u"Distribution"_s, FormatCurrencyText(print.AccumYears().Last()->TotalBalance(), 0),
          u"Illustrated rates of return are compounded annually."_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

TEST_F(PayProjReports, TheCostOfWaitingPrintsItsNarrativeAndRows)
{
    QStringList faults;
    const QString text = Flat(Render(1347, &faults));
    EXPECT_EQ(faults, QStringList());
    const TPayPrjoCTWYears& rows = FProjection->Print().CTWYears();
    // Items(2) is the third row, so the list must hold at least three.
    for (const QString& expected : {u"Cost of Waiting"_s, u"from $500 to $800 for the 403(b) account"_s, u"Today"_s,
                                    u"½"_s, FormatCurrencyText(rows.First()->ActBalance(), 0),
                                    FormatCurrencyText(rows.Items(2)->BalanceDollarChange(), 0),
                                    FormatCurrencyText(rows.Last()->ActBalance(), 0)})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

TEST_F(PayProjReports, TheZeroPercentIllustrationPrintsItsInputsAndRows)
{
    QStringList faults;
    const QString text = Flat(Render(1348, &faults));
    EXPECT_EQ(faults, QStringList());
    const TdmPayProjPrint& print = FProjection->Print();
    // The last two sentences differ only in "a gross 0%" and "a 0% gross". Both wordings must
    // appear in the report, so they are not duplicates to be merged.
    for (const QString& expected : {u"Zero Percent Illustration"_s, u"20 Years, 3 Months"_s, u"2%"_s,
                                    FormatCurrencyText(print.ZeroPercentPrompts().RetireBalance, 0),
                                    u"It assumes a gross 0% rate of return less 2% expenses."_s,
                                    u"It assumes a 0% gross rate of return less 2% expenses."_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

}   // namespace
