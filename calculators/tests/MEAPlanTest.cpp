// The worksheet amounts that come from the client's retirement plan: the
// mandatory retirement-system contribution and the employer's contribution
// under a 403(b) plan, read from the plan account of the client's stored
// plan, on a copy of the baseline client database.
#include "DataModuleTestSupport.h"

#include "calculators/MEAPlan.h"
#include "calculators/MEAdm.h"
#include "core/types/DateTime.h"
#include "plans/FundTypes.h"
#include "plans/PensionPlanLookup.h"
#include "plans/contrib/DCERContrib.h"
#include "plans/contrib/EEContrib.h"
#include "plans/model/PensionPlan.h"

using namespace Qt::StringLiterals;

namespace {

// The values serve both as plan IDs and as keys of the lookup. tpNone is not put in the lookup and
// stands for a client without a plan.
enum TTestPlan { tpNone = 0, tpTSA = 7401, tpTSAMandatory = 7402, tp401kMandatory = 7403, tpDBMandatory = 7404 };

// The plans built here differ only in ID, name, fund class and the mandatory flag, so a different
// result between them comes from the fund or the flag. The 5 % deferral is below the 6 % cap and
// is matched in full: on $80,000 it is $4,000, and half of that is $2,000.
std::unique_ptr<TDCPlan> DCPlan(int aID, TBaseRetireFundTypeClass aFund, bool aMandatory)
{
    auto plan = std::make_unique<TDCPlan>();
    plan->SetPlanID(aID);
    plan->SetPlanName(u"Plan %1"_s.arg(aID));
    plan->SetFundClass(aFund);
    plan->EEContrib().SetPreTaxMethod(ptmPercent);
    plan->EEContrib().SetPreTaxPercent(5);
    plan->EEContrib().SetMandatory(aMandatory);
    // Half of the employee's deferral up to 6 % of pay.
    plan->ERContrib().SetMatchPercent(50);
    plan->ERContrib().SetMatchMaxPercent(6);
    return plan;
}

// Puts a lookup with four known plans in place of the current one for the length of each test,
// then builds the data module on the test database.
class MEAPlanTest : public DataModuleTest
{
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        RegisterPlanFundTypes();
        auto lookup = std::make_unique<TPensionPlanMapLookup>();
        lookup->Plans[tpTSA] = DCPlan(tpTSA, T403bFund::ClassRef(), false);
        lookup->Plans[tpTSAMandatory] = DCPlan(tpTSAMandatory, TTSAFund::ClassRef(), true);
        lookup->Plans[tp401kMandatory] = DCPlan(tp401kMandatory, T401kFund::ClassRef(), true);
        auto db = std::make_unique<TDBPlan>();
        db->SetPlanID(tpDBMandatory);
        db->SetPlanName(u"State Retirement System"_s);
        db->EEContrib().SetPreTaxMethod(ptmPercent);
        db->EEContrib().SetPreTaxPercent(7);
        db->EEContrib().SetMandatory(true);
        lookup->Plans[tpDBMandatory] = std::move(db);
        // The call hands back the lookup that was in use. It is kept so that TearDown can restore
        // it; otherwise later tests would find these plans.
        FPrevious = SetPensionPlanLookup(std::move(lookup));
        // Written before any test calls LoadClient, so that the client is loaded with these dates
        // and this retirement age.
        Exec(QString("update PersonInfo set DOB = '1970-03-01', RetireAge = 65, DOE = '2005-09-01' where Person_Id = %1")
                 .arg(FClientPersonID));
        FDM = std::make_unique<TdmMEA>(*FDB);
    }
    void TearDown() override
    {
        // The data module was built on *FDB, so it is released before the lookup is put back and
        // the base class tears down its part.
        FDM.reset();
        SetPensionPlanLookup(std::move(FPrevious));
        DataModuleTest::TearDown();
    }

    // A 2026 client earning $80,000 with 20 years of service, both plans.
    void Load(int aPlanID)
    {
        // Loading comes first because the lines after it replace loaded values. Calculate() is
        // left to the caller, which lets a test change Info() before the amounts are worked out.
        FDM->LoadClient(FClientID);
        FDM->SetPensionPlanID(aPlanID);
        FDM->SetMEAYear(2026);
        FDM->SetAnnualGrossComp(Currency(80000));
        FDM->Info().CalcType_ID = mctBoth;
        FDM->Info().YOSAtEndOfThisYear = 20;
    }

    std::unique_ptr<IPensionPlanLookup> FPrevious;
    std::unique_ptr<TdmMEA> FDM;
};

}   // namespace

TEST_F(MEAPlanTest, ThePlanGivesTheMandatoryAndTheEmployerContributionOfTheWorksheets)
{
    struct Case
    {
        int PlanID;
        double Mandatory;   // 5 % (7 % for the defined-benefit plan) of $80,000 when mandatory
        double Employer;    // half of the 5 % deferral ($4,000), 403(b) funds only
        const char* Why;
    };
    // The two amounts follow different rules. The mandatory flag alone decides the first, whatever
    // the fund; a 403(b) type of fund decides the second, whether or not the deferral is
    // mandatory. The 401(k) row therefore has $4,000 and 0, and the defined-benefit row 7 % of
    // $80,000 = $5,600 and 0.
    const Case cases[] = {
        {tpNone, 0, 0, "no plan"},
        {tpTSA, 0, 2000, "a voluntary 403(b) deferral still draws the match"},
        {tpTSAMandatory, 4000, 2000, "a mandatory TSA deferral"},
        {tp401kMandatory, 4000, 0, "a 401(k) plan's match is no 403(b) contribution"},
        {tpDBMandatory, 5600, 0, "a defined-benefit system's mandatory contribution"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Why);
        Load(c.PlanID);
        // An entered employer amount beside the plan's own shows that the worksheet adds the two
        // and does not let one replace the other.
        FDM->Info().EROp403bMatch = Currency(500);
        FDM->Calculate();
        const TMEAWorksheet& ws = FDM->Worksheet();
        EXPECT_DOUBLE_EQ(FDM->PlanAmounts().MandatoryRetireContrib.ToDouble(), c.Mandatory);
        EXPECT_DOUBLE_EQ(FDM->PlanAmounts().ERPlanContrib403b.ToDouble(), c.Employer);
        // 403(b) includable compensation and the 415(c) annual additions:
        // the plan's employer amount adds to the one entered.
        EXPECT_DOUBLE_EQ(ws.Four03b_IncludableComp(), 80000 - c.Mandatory);
        // For the mandatory TSA plan this is the smaller of $76,000 and the year's limit, less
        // $2,000 from the plan and $500 entered.
        EXPECT_DOUBLE_EQ(ws.Four03b_415cLimit(),
                         std::min(80000 - c.Mandatory, MEA415cLimit(2026)) - c.Employer - 500);
        EXPECT_DOUBLE_EQ(ws.Four57_IncludableComp(), 80000 - c.Mandatory);
    }
}

// The benefit package raises the base of the mandatory percent from $80,000 to $100,000. If it
// also entered the match, the employer's amount would be $2,500 instead of $2,000.
TEST_F(MEAPlanTest, TheBenefitPackageCountsTowardTheMandatoryContributionOnly)
{
    Load(tpTSAMandatory);
    FDM->Info().BenefitIncome = Currency(20000);
    FDM->Calculate();
    // 5 % of $100,000; the employer's match is on the pay alone.
    EXPECT_DOUBLE_EQ(FDM->PlanAmounts().MandatoryRetireContrib.ToDouble(), 5000);
    EXPECT_DOUBLE_EQ(FDM->PlanAmounts().ERPlanContrib403b.ToDouble(), 2000);
}

TEST_F(MEAPlanTest, TheClientsPlanIsStoredWithTheClientAndNamedInTheReport)
{
    Load(tpDBMandatory);
    ASSERT_TRUE(FDM->DataChanged());
    FDM->Save();
    EXPECT_EQ(Value(QString("select PensionPlan_ID from PersonInfo where Person_Id = %1").arg(FClientPersonID)).toInt(),
              tpDBMandatory);
    // A second module on the same database has to get the plan from the stored row, not from the
    // state of the first one.
    TdmMEA again(*FDB);
    again.LoadClient(FClientID);
    EXPECT_EQ(again.PensionPlanID(), tpDBMandatory);
    // Checked before the setters below: loading a stored plan must not count as an edit.
    EXPECT_FALSE(again.DataChanged());
    again.SetMEAYear(2026);
    again.SetAnnualGrossComp(Currency(80000));
    again.Calculate();
    EXPECT_EQ(again.ValuesField(u"PensionPlanName"_s).toString(), u"State Retirement System"_s);
    const auto& rows = again.InputRows();
    const auto plan = std::find_if(rows.begin(), rows.end(), [](const TMEAInputRow& r) { return r.Caption == "Retirement Plan"; });
    // Stops the test when the row is absent, since the next line dereferences the iterator.
    ASSERT_NE(plan, rows.end());
    EXPECT_EQ(plan->Value, u"State Retirement System"_s);
    // Taking the plan away clears the column.
    again.SetPensionPlanID(0);
    again.Save();
    // An ID of 0 is stored as NULL and not as the number 0.
    EXPECT_TRUE(Value(QString("select PensionPlan_ID from PersonInfo where Person_Id = %1").arg(FClientPersonID)).isNull());
}

// Needs no database or lookup. The pay is set to $80,000 so that the zero amounts come from the
// null account and not from a missing income.
TEST(MEAPlanAmountsTest, WithoutAnAccountNothingIsDerived)
{
    TMEAInputClass in;
    in.SetMEAYear(2026);
    in.SetAnnualGrossComp(Currency(80000));
    const TMEAPlanAmounts a = MEAPlanAmounts(nullptr, in, EncodeDate(2026, 6, 1));
    EXPECT_EQ(a.MandatoryRetireContrib, Currency());
    EXPECT_EQ(a.ERPlanContrib403b, Currency());
    EXPECT_TRUE(a.Notes.isEmpty());
}
