// The Overview report of the shipped catalogue printed for the married
// household of the gap report tests (the client with the three-option
// defined-benefit plan, the spouse with a defined-contribution plan) and for
// the engine tests' household (no plans), read back from the PDF; the
// lines against the case's own figures.
#include "calculators/tests/CatalogueReportTestSupport.h"
#include "gap/DBCalcOverviewPrint.h"
#include "gap/GAdmCalcs.h"

#include "../../engine/driver/tests/HouseholdFixture.h"
#include "GapReportTestSupport.h"
#include "OverviewFederalFixture.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Clock.h"
#include "core/types/SysUtils.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/NeedsRegistration.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DBActOptions.h"
#include "plans/accounts/DBEarlyRetire.h"
#include "plans/accounts/DCAccount.h"
#include "federal/FedDeposits.h"
#include "federal/FedSupplemental.h"
#include "federal/FederalAccount.h"
#include "federal/TSPAccount.h"
#include "federal/tests/FederalAccountFixture.h"

#include <QScopeGuard>

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Expected amounts are rounded to a whole dollar before they are formatted with no decimals.
// std::round takes halves away from zero, so 1234.50 is formatted as 1235 and the formatter's own
// treatment of halves plays no part.
QString Dollars(double aValue)
{
    return FormatCurrencyText(std::round(aValue), 0);
}

// Fixture that carries one retirement case from calculation to printed text. A test opens a case
// through OpenPlans or hands its own to Prepare, then reads the lines and options from FOverview
// or the whole page from Render. Both print objects work on the case and module passed to them by
// pointer or reference, so Prepare has to run before either is used.
class GapOverviewReport : public CatalogueReportTest
{
protected:
    void SetUp() override
    {
        CatalogueReportTest::SetUp();
        // Both registrations come before a TRetireCalcs is constructed in any of the tests.
        RegisterNeedModelClasses();
        RegisterRetirePersonKind();
        FMaster->LoadFile(FClientID);
    }
    void TearDown() override
    {
        // Released in reverse order of creation: the overview holds the module, and the module was
        // built on the case and on FMaster, which is left to the base class.
        FOverview.reset();
        FModule.reset();
        FCalcs.reset();
        CatalogueReportTest::TearDown();
    }
    void OpenPlans()
    {
        FCalcs = std::make_unique<TRetireCalcs>(false);
        FAct = GapDBHousehold(*FCalcs);
        // The spouse's defined-contribution plan gives that person savings lines but no survivor
        // options, which is why the option list can be expected to hold the client's entries
        // alone.
        GapGivePlan(*FCalcs, FCalcs->Spouse(), pptDC, u"County 457 Plan"_s);
        // The account is calculated before Prepare, so the print objects and the expected values
        // in the tests read the same finished figures.
        FAct->Calculate();
        Prepare(*FCalcs);
    }
    // Takes the case as a parameter so that a test can print a household other than FCalcs. The
    // overview is constructed on the module before PreparePrint runs, and BeforePrint comes last;
    // the lines and options are read after that.
    void Prepare(TRetireCalcs& aCalcs)
    {
        FModule = std::make_unique<TdmDBCalcs>(aCalcs, FMaster.get());
        FOverview = std::make_unique<TdmDBCalcOverview>(FModule.get(), &aCalcs);
        FModule->PreparePrint();
        FOverview->BeforePrint(12, false);
    }
    QString Render()
    {
        QStringList faults;
        const QString text =
            CatalogueReportTest::Render(1430, FModule->Pipelines(), u"gap"_s, nullptr, nullptr, nullptr, &faults);
        // A non-fatal check: with faults reported the text is still returned, and the caller's own
        // failures show what was printed.
        EXPECT_EQ(faults, QStringList());
        // Text read back from a PDF can hold "fi" and "fl" as single ligature characters, which
        // would make searches for "Final" or "Benefit" fail. Collapsing the white space lets a
        // label and the figure in the next column match as one string with a single space between
        // them.
        return QString(text).replace(u"\uFB01"_s, u"fi"_s).replace(u"\uFB02"_s, u"fl"_s).simplified();
    }

    // Today is fixed at 15 June 2026, which the "Date" line expects as text and the current ages
    // depend on. Declared ahead of the case, so it is destroyed after it.
    TFixedClock FClock{EncodeDate(2026, 6, 15)};
    std::unique_ptr<TRetireCalcs> FCalcs;
    // Not owned here; null until OpenPlans has run.
    TDBAccount* FAct = nullptr;
    std::unique_ptr<TdmDBCalcs> FModule;
    std::unique_ptr<TdmDBCalcOverview> FOverview;
};

TEST_F(GapOverviewReport, TheLinesFollowTheCaseForBothPersons)
{
    OpenPlans();
    const auto& lines = FOverview->Lines();
    // Returns the first line that matches both person and caption, as a pointer into the
    // overview's own vector. Captions such as "Age" occur for both persons, so the caption alone
    // would not be enough.
    auto find = [&lines](TClientSpouse aCS, const QString& aCaption) -> const TOverviewPrintLine* {
        for (const TOverviewPrintLine& l : lines)
            if (l.CS == aCS && l.Caption == aCaption)
                return &l;
        return nullptr;
    };
    TRetirePersonBase& client = *FCalcs->Client();
    TRetirePersonBase& spouse = *FCalcs->Spouse();
    struct Case
    {
        TClientSpouse CS;
        QString Caption;
        QString Current;
        QString Retirement;
    };
    const TDBEarlyRetire& early = FAct->EarlyRetire();
    // An empty Retirement text states that the second column is blank for that line. The penalty
    // caption contains the percentage and the months early, so a wrong penalty shows up as a line
    // not found rather than as a differing amount.
    const Case cases[] = {
        {csClient, u"Date"_s, u"6/15/2026"_s, DateToStr(client.RetireDate())},
        {csClient, u"Age"_s, YearsMonthsDescription(true, false, true, client.CurrentAge()),
         YearsMonthsDescription(true, false, true, client.RetireAgeDbl())},
        {csClient, u"Final Average Salary"_s, Dollars(80000), QString()},
        {csClient, u"Annual Value"_s, Dollars(FAct->PrePenaltyValue().ToDouble()), QString()},
        {csClient,
         u"Penalty of %1 for Retiring %2 Months Early"_s.arg(FormatTrimmedPercent(early.PenaltyPercent(), 4))
             .arg(early.MonthsEarly()),
         Dollars(early.PenaltyValue().ToDouble()), QString()},
        {csSpouse, u"Age"_s, YearsMonthsDescription(true, false, true, spouse.CurrentAge()),
         YearsMonthsDescription(true, false, true, spouse.RetireAgeDbl())},
        {csSpouse, u"Monthly Savings Starting Today"_s,
         Dollars(FCalcs->RetireValues().GetMonthlySavingsNeeded(csSpouse, 0).ToDouble()), QString()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Caption.toStdString());
        const TOverviewPrintLine* line = find(c.CS, c.Caption);
        // Fatal, because the next two checks dereference the pointer.
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->Current, c.Current);
        EXPECT_EQ(line->Retirement, c.Retirement);
    }
    // The client's options, the elected one marked; the spouse has none.
    const auto& options = FOverview->Options();
    // Fatal, because the loop uses the same index for the printed options and for the account's
    // own.
    ASSERT_EQ(options.size(), 3U);
    for (std::size_t i = 0; i < options.size(); ++i)
    {
        EXPECT_EQ(options[i].CS, csClient);
        EXPECT_EQ(options[i].Name, FAct->Options()[static_cast<int>(i)]->Name());
        EXPECT_EQ(options[i].Selected, static_cast<int>(i) == FAct->ActiveOptionIdx());
        EXPECT_EQ(options[i].BothIncome, Dollars(FAct->Options()[static_cast<int>(i)]->MonthlyValue().ToDouble()));
    }
}

TEST_F(GapOverviewReport, TheReportPrintsBothPersonsAndTheOptions)
{
    OpenPlans();
    const QString text = Render();
    // The last two entries tie the page to computed values: the primary option's annual value next
    // to its caption, and the income of the second option as the overview formatted it.
    for (const QString& expected :
         {u"Retirement Gap: Overview"_s, u"Values for Client"_s, u"Values for Spouse"_s,
          u"Single Life Annual Calculation"_s, u"Final Average Salary "_s + Dollars(80000),
          u"Survivor Benefit Options"_s, u"Joint and 50% Survivor"_s, u"Joint and 100% Survivor"_s,
          u"Retirement Account Balance"_s, u"Page 1"_s,
          u"Calculated Annual Value for Single Life "_s + Dollars(FAct->PrimaryOption()->AnnualValue().ToDouble()),
          FOverview->Options()[1].BothIncome})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

// The engine tests' household takes the place of FCalcs here. The word boundaries in the pattern
// below keep "inf" inside a word such as "information" from counting as a bad number.
TEST_F(GapOverviewReport, AHouseholdWithoutPlansPrintsWhyThereIsNoPlanSection)
{
    THouseholdFixture home;
    Prepare(home.Calcs());
    const QString text = Render();
    EXPECT_TRUE(text.contains(u"No retirement plan is chosen."_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"Survivor Benefit Options"_s)) << text.toStdString();
    // No figure came out of a division by nothing.
    EXPECT_FALSE(text.contains(QRegularExpression(u"\\b(nan|inf)\\b"_s, QRegularExpression::CaseInsensitiveOption)))
        << text.toStdString();
    EXPECT_TRUE(FOverview->Options().empty());
}

TEST_F(GapOverviewReport, AFederalPersonsLinesCarryTheTSPTheLeavePayoutAndTheSupplement)
{
    InstallFederalAccounts();
    // The plan look-up is shared by the whole process, so the one in force is kept and put back.
    std::unique_ptr<IPensionPlanLookup> previous =
        SetPensionPlanLookup(std::make_unique<TFederalTestLookup>(pymFederal));
    // The guard also restores the look-up when an ASSERT leaves the test early. It is declared
    // before the case, so the case is destroyed first, while the federal look-up is still
    // installed.
    const auto restore = qScopeGuard([&] { SetPensionPlanLookup(std::move(previous)); });
    TRetireCalcs calcs(false);
    TRetirePersonBase* client = calcs.Client();
    TFederalAccount* fed = OverviewFERSEmployee(calcs);
    ASSERT_NE(fed, nullptr);
    // Calls the line builder directly with the same 12 and false that Prepare passes, so no report
    // module is needed.
    const std::vector<TOverviewPrintLine> lines = OverviewPrintLines(calcs, *client, u"Ann"_s, 12, false);
    auto value = [&lines](const QString& aStart) {
        for (const TOverviewPrintLine& l : lines)
            if (l.Caption.startsWith(aStart))
                return l.Current;
        return u"<none>"_s;
    };
    EXPECT_EQ(value(u"Projected TSP Balance at Retirement"_s), Dollars(fed->TSPAct().GetRetireBalance().ToDouble()));
    EXPECT_EQ(value(u"Projected Annual Leave Payout at Retirement (240 hours"_s),
              Dollars(fed->AnnualLeave().RetireAnnualLeave().ToDouble()));
    // Checked first, so that an employee without a supplement fails here and not on a caption that
    // was never made.
    ASSERT_TRUE(fed->Supplement().Active());
    EXPECT_EQ(value(u"FERS Supplement: "_s + Dollars(fed->Supplement().SSAge62().ToDouble())),
              Dollars(fed->Supplement().MonthlyValue().ToDouble()));
}

}   // namespace
