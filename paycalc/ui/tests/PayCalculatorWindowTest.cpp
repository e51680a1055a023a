// The Paycheck calculator window on a new client of a real client database
// and the program's own withholding store, driven as the agent drives it
// without showing it: the registration, the input errors that hide the
// comparison, a biweekly pay whose withholding is worked by hand, an edit
// of the current paycheck that makes the proposals copies again, the
// conversion to the current Form W-4, the configuration menu, the paycheck
// stored with the client, and pictures of the window.
//
// Expected figures, checks paid in 2026 (IRS Publication 15-T (2026),
// Worksheet 1A and its "2026 Percentage Method Tables for Automated Payroll
// Systems", STANDARD schedule; Social Security 6.2 % and Medicare 1.45 %,
// SSA and IRS 2026): 3,000.00 every two weeks, married filing jointly on a
// Form W-4 from 2020 on without the Step 2 box: 3,000 x 26 = 78,000, less
// 12,900 = 65,100; 2,480 + 12 % of (65,100 - 44,100) = 5,000; / 26 =
// 192.31. FICA 186.00, Medicare 43.50. The employer's state names no
// withholding table, so nothing is withheld for a state.
#include "CalcTestCalculator.h"
#include "EmbeddedTaxTablesTestSupport.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/types/Clock.h"
#include "core/types/SysUtils.h"
#include "paycalc/ui/PayCalcs.h"
#include "paycalc/ui/PayCalculator.h"
#include "paycalc/ui/PayDataInput.h"
#include "paycheck/PaySetup.h"
#include "paycheck/Paycheck.h"
#include "paycheck/TaxTables.h"
#include "paycheck/dmPayCalc.h"
#include "plans/FundTypes.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int HarborSchools = 500;

}   // namespace

class PayCalculatorWindowTest : public CalculatorWindowTest<TfrmPayCalc>
{
protected:
    void BeforeOpen() override
    {
        RegisterScriptedFunctionsLibrary();
        RegisterPromptCustomValuesLibrary();
        RegisterTaxCalcClassLibrary();
        ASSERT_TRUE(TTaxTableResReader::HasResource());
        RegisterPlanFundTypes();
        RegisterSettingsClasses(PaycheckSettingsRegistrations());
        FDB->ExecuteSQL(u"delete from EmployerInfo"_s, true);
        // State_Id 44 is no withholding table: no state tax.
        // Paid every two weeks on the biweekly withholding table (1).
        FDB->ExecuteSQL(u"insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id, "
                        u"WithholdingTable_Id) values (%1, 'Harbor Schools', 26, 44, 1)"_s.arg(HarborSchools),
                        true);
    }
    void TearDown() override
    {
        FWindow.reset();
        CalculatorWindowTest<TfrmPayCalc>::TearDown();
    }

    TPaycheck& Current(TClientSpouse aCS = csClient)
    {
        return FWindow->dmPayCalc().Paycheck(aCS, pitCurrent);
    }
    // The agent picks the employer, the 2026 federal year in the
    // configuration menu, the current Form W-4 without the Step 2 box, and
    // types the pay.
    void EnterPay(double aIncome)
    {
        FWindow->PayData()->icbEmployer->SetEditValue(HarborSchools);
        ChooseFederalYear(u"2026"_s);
        FWindow->PayData()->chkFedUsePre2020W4->setChecked(false);
        FWindow->PayData()->chkFedMultiJobs->setChecked(false);
        FWindow->PayData()->curIncome->SetValue(aIncome);
    }
    void ChooseFederalYear(const QString& aYear)
    {
        auto* years = FWindow->ConfigMenu()->findChild<QMenu*>(u"mnuFederalTaxYears"_s);
        ASSERT_NE(years, nullptr);
        for (QAction* a : years->actions())
            if (a->text() == aYear)
            {
                a->trigger();
                return;
            }
        ADD_FAILURE() << "no federal year " << aYear.toStdString();
    }
    QString Shown(TframePayCalcs::TRow aRow, int aColumn = 0)
    {
        return FWindow->PayCalcs()->Value(aRow, aColumn)->text();
    }

    TFixedClock FClock{EncodeDate(2026, 3, 2)};
};

TEST_F(PayCalculatorWindowTest, TheCalculatorIsRegisteredWithItsMetadata)
{
    RegisterPaycheckCalculator();
    const TCalculateFormClass* cls = GetCalculateFormClasses()->ByName(u"TfrmPayCalc"_s);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->ClassGetName(), u"Paycheck"_s);
    EXPECT_EQ(cls->ClassGetShortName(), u"Paycheck"_s);
    EXPECT_EQ(cls->ClassKeyTip(), u"PA"_s);
    EXPECT_EQ(cls->ClassCalculatorOrder(), 400);
    EXPECT_EQ(cls->ClassCalcType(), tctPaycheck);
    EXPECT_EQ(FWindow->ContextColor(), 33023u);
    EXPECT_EQ(FWindow->DefaultSetup(), u"Paycheck:Calculator"_s);
    UnregisterPaycheckCalculator();
}

TEST_F(PayCalculatorWindowTest, WithoutAnEmployerTheErrorsShowInsteadOfTheComparison)
{
    EXPECT_TRUE(FWindow->PayCalcs()->isHidden());
    EXPECT_FALSE(FWindow->ErrorPanel()->isHidden());
    EXPECT_EQ(FWindow->ErrorLines(), QStringList{u"1) Employer File not selected"_s});
    EXPECT_EQ(Find<QLabel>(u"lblError1"_s)->text(), u"1) Employer File not selected"_s);
    EXPECT_FALSE(FWindow->btnConfig->isEnabled());
    EXPECT_FALSE(FWindow->btnAddSpouse->isEnabled());
    EXPECT_FALSE(FWindow->actConvertW4->isEnabled());
    EXPECT_FALSE(FWindow->actNetTaxableSolver->isEnabled());
    EXPECT_FALSE(FWindow->GetDataChanged());
}

TEST_F(PayCalculatorWindowTest, ABiweeklyPayWithholdsWhatTheTablesSay)
{
    EnterPay(3000);
    ASSERT_NE(Current().Employer(), nullptr);
    EXPECT_EQ(Current().PayPerYear(), 26);
    EXPECT_FALSE(FWindow->PayCalcs()->isHidden());
    EXPECT_TRUE(FWindow->ErrorPanel()->isHidden());
    EXPECT_TRUE(FWindow->btnConfig->isEnabled());
    EXPECT_EQ(Current().Income(), Currency(3000));
    EXPECT_EQ(Current().FedTaxCalc(), Currency(192.31));
    EXPECT_EQ(Current().FICACalc(), Currency(186));
    EXPECT_EQ(Current().MedicareCalc(), Currency(43.50));
    EXPECT_EQ(Current().StateTaxCalc(), Currency(0));
    EXPECT_EQ(Current().NetPay(), Currency(3000 - 192.31 - 186 - 43.50));
    EXPECT_EQ(Shown(TframePayCalcs::rFedTax), u"$192.31"_s);
    EXPECT_EQ(Shown(TframePayCalcs::rNetPay), u"$2,578.19"_s);
    EXPECT_TRUE(FWindow->GetDataChanged());

    // Stored with the client: another window reads the same paycheck.
    FWindow->BeforeSave();
    EXPECT_FALSE(FWindow->GetDataChanged());
    TfrmPayCalc other(*FDM);
    bool go = false;
    other.LoadClient(go);
    ASSERT_TRUE(go);
    EXPECT_EQ(other.dmPayCalc().Paycheck(csClient, pitCurrent).Income(), Currency(3000));
    EXPECT_EQ(other.dmPayCalc().Paycheck(csClient, pitCurrent).NetPay(), Currency(2578.19));
    EXPECT_EQ(other.PayCalcs()->Value(TframePayCalcs::rNetPay, 0)->text(), u"$2,578.19"_s);
}

TEST_F(PayCalculatorWindowTest, EditingTheCurrentPaycheckMakesTheProposalsCopiesAgain)
{
    EnterPay(3000);
    TframePayCalcs* calcs = FWindow->PayCalcs();
    calcs->SetProp1Scenario(pitProposed1);
    while (calcs->VisiblePaycheckCount() < 3)
        calcs->AddProposal();
    static_cast<TCurrencyEdit*>(calcs->Editor(TframePayCalcs::rIncome, 1))->SetValue(3500);
    EXPECT_EQ(FWindow->dmPayCalc().Paycheck(csClient, pitProposed1).Income(), Currency(3500));
    FWindow->PayData()->curIncome->SetValue(3100);
    for (TPaycheckIllustrationType t : {pitProposed1, pitProposed2})
        EXPECT_EQ(FWindow->dmPayCalc().Paycheck(csClient, t).Income(), Currency(3100)) << t;
    EXPECT_EQ(Shown(TframePayCalcs::rIncome, 1), u"$3,100.00"_s);
    EXPECT_TRUE(FWindow->actContribSolver->isEnabled());
}

TEST_F(PayCalculatorWindowTest, ConvertingToTheCurrentFormKeepsTheWithholding)
{
    EnterPay(3000);
    FWindow->PayData()->chkFedUsePre2020W4->setChecked(true);
    ASSERT_TRUE(Current().FedUsePre2020W4());
    // The year the store makes active stays as the agent chose.
    EXPECT_EQ(TaxTables().FederalTable()->ActiveYear()->Description(), u"2026"_s);
    FWindow->PayData()->spnFedAllow->SetValue(2);
    const Currency before = Current().FedTaxCalc();
    ASSERT_TRUE(FWindow->actConvertW4->isEnabled());
    int asked = 0;
    FWindow->ShowDialog = [&](TPELXBaseForm*) {
        ++asked;
        return int(mrOk);
    };
    FWindow->ConvertToNewW4();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(Current().FedUsePre2020W4());
    EXPECT_NEAR(Current().FedTaxCalc().ToDouble(), before.ToDouble(), 0.01);
    EXPECT_FALSE(FWindow->actConvertW4->isEnabled()) << "already on the current form";
    // Cancel changes nothing.
    FWindow->PayData()->chkFedUsePre2020W4->setChecked(true);
    FWindow->ShowDialog = [](TPELXBaseForm*) { return int(mrCancel); };
    FWindow->ConvertToNewW4();
    EXPECT_TRUE(Current().FedUsePre2020W4());
}

TEST_F(PayCalculatorWindowTest, TheConfigurationMenuOverridesThePayCountAndTheFICADisplay)
{
    EnterPay(3000);
    QMenu* menu = FWindow->ConfigMenu();
    ASSERT_NE(menu, nullptr);
    QAction* overrideCount = nullptr;
    QAction* oneValue = nullptr;
    for (QAction* a : menu->actions())
    {
        if (a->objectName() == u"dxbOverrideERPayPerYear"_s)
            overrideCount = a;
        if (a->text() == u"Show as &One Value"_s)
            oneValue = a;
    }
    ASSERT_NE(overrideCount, nullptr);
    ASSERT_NE(oneValue, nullptr);
    auto* count = menu->findChild<TSpinEdit*>(u"spnPayPerYear"_s);
    ASSERT_NE(count, nullptr);
    EXPECT_FALSE(count->isEnabled());
    overrideCount->trigger();
    EXPECT_TRUE(count->isEnabled());
    count->SetValue(24);
    EXPECT_EQ(Current().PayPerYear(), 24);
    EXPECT_TRUE(Current().OverrideERPayPerYear());
    // 3,000 x 24 = 72,000 - 12,900 = 59,100: 2,480 + 12 % of 15,000 =
    // 4,280; / 24 = 178.33.
    EXPECT_EQ(Current().FedTaxCalc(), Currency(178.33));
    EXPECT_TRUE(FWindow->PayCalcs()->RowShown(TframePayCalcs::rFICA));
    oneValue->trigger();
    EXPECT_FALSE(FWindow->PayCalcs()->RowShown(TframePayCalcs::rFICA));
    EXPECT_TRUE(FWindow->PayCalcs()->RowShown(TframePayCalcs::rFICAMedicare));
    EXPECT_EQ(Shown(TframePayCalcs::rFICAMedicare), u"$229.50"_s);
}

TEST_F(PayCalculatorWindowTest, PicturesOfAMarriedCoupleWithTwoProposals)
{
    FDM->LoadFile(AddAnnAndBobLee());
    bool go = false;
    FWindow->LoadClient(go);
    ASSERT_TRUE(go);
    EnterPay(3000);
    ASSERT_TRUE(FWindow->btnAddSpouse->isEnabled());
    FWindow->AddSpousePaycheck();
    EXPECT_EQ(FWindow->ActivePerson(), csSpouse);
    EnterPay(2200);
    EXPECT_EQ(Current(csSpouse).Income(), Currency(2200));
    EXPECT_EQ(Current(csClient).Income(), Currency(3000));
    TframePayCalcs* calcs = FWindow->PayCalcs();
    calcs->SetProp1Scenario(pitProposed1);
    while (calcs->VisiblePaycheckCount() < 3)
        calcs->AddProposal();
    static_cast<TCurrencyEdit*>(calcs->Editor(TframePayCalcs::rChangeInPay, 1))->SetValue(-100);
    static_cast<TCurrencyEdit*>(calcs->Editor(TframePayCalcs::rChangeInPay, 2))->SetValue(-200);
    FWindow->show();
    FWindow->resize(1366, 768);
    ASSERT_TRUE(QDir().mkpath(PELX_ARTIFACTS_DIR));
    // 256 colours, as the other calculators' pictures kept with the documents.
    const auto take = [&](const QString& aPerson) {
        QApplication::processEvents();
        const QImage picture = FWindow->grab().toImage().convertToFormat(QImage::Format_Indexed8, Qt::AvoidDither);
        EXPECT_EQ(picture.size(), QSize(1366, 768));
        EXPECT_TRUE(picture.save(QStringLiteral(PELX_ARTIFACTS_DIR) + u"/calculator-paycheck-"_s + aPerson +
                                 u"-1366x768.png"_s));
    };
    take(u"spouse"_s);
    FWindow->SetActivePerson(csClient);
    static_cast<TCurrencyEdit*>(calcs->Editor(TframePayCalcs::rChangeInPay, 1))->SetValue(-150);
    take(u"client"_s);
    EXPECT_NEAR((FWindow->dmPayCalc().Paycheck(csClient, pitProposed1).NetPay() - Current(csClient).NetPay()).ToDouble(),
                -150, 0.01);
}
