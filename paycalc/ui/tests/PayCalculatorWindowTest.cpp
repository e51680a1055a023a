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
#include "paycalc/ui/PaycheckCompareCharts.h"
#include "paycalc/ui/PayDataInput.h"
#include "paycheck/EmployerLocalTaxes.h"
#include "paycheck/PaySetup.h"
#include "paycheck/Paycheck.h"
#include "paycheck/PaycheckLocalTaxes.h"
#include "paycheck/TaxTables.h"
#include "paycheck/dmEmployer.h"
#include "paycheck/dmPayCalc.h"
#include "plans/FundTypes.h"
#include "platform/ui/Backstage.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/KeyTips.h"
#include "platform/ui/Ribbon.h"
#include "shell/forms/FormHelpers.h"
#include "tests/support/ScriptedUi.h"

#include <QCheckBox>
#include <QChartView>
#include <QPieSeries>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int HarborSchools = 500;
constexpr int SteelCitySchools = 501;
constexpr int PrairieSchools = 502;

}   // namespace

class PayCalculatorWindowTest : public CalculatorWindowTest<TfrmPayCalc>
{
protected:
    void BeforeOpen() override
    {
        ASSERT_NO_FATAL_FAILURE(RegisterEmbeddedTaxTableLibraries());
        RegisterPlanFundTypes();
        RegisterSettingsClasses(PaycheckSettingsRegistrations());
        FDB->ExecuteSQL(u"delete from EmployerInfo"_s, true);
        // State_Id 44 is no withholding table: no state tax.
        // Paid every two weeks on the biweekly withholding table (1).
        FDB->ExecuteSQL(u"insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id, "
                        u"WithholdingTable_Id) values (%1, 'Harbor Schools', 26, 44, 1)"_s.arg(HarborSchools),
                        true);
        // Pennsylvania (withholding table 119) with the two local taxes of a
        // Pittsburgh resident: the earned income tax, 3 % of gross (1 % city,
        // 2 % school district; City of Pittsburgh and Pittsburgh Public
        // Schools, resident rate), and the Local Services Tax of 52.00 a
        // year, 2.00 a check paid every two weeks.
        FDB->ExecuteSQL(u"insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id, "
                        u"WithholdingTable_Id) values (%1, 'Steel City Schools', 26, 119, 1)"_s.arg(SteelCitySchools),
                        true);
        // Illinois (table 94), whose shipped tables stop at 2024.
        FDB->ExecuteSQL(u"insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id, "
                        u"WithholdingTable_Id) values (%1, 'Prairie Schools', 26, 94, 1)"_s.arg(PrairieSchools),
                        true);
        TdmEmployer employers(FDM->DBAccess());
        TEmployer steel;
        employers.LoadEmployer(SteelCitySchools, steel);
        TEmployerLocalTax* eit = steel.LocalTaxes().Add();
        eit->SetTaxName(u"Earned Income Tax"_s);
        eit->SetTaxMethod(ltmPercentOfGross);
        eit->SetValue(3);
        TEmployerLocalTax* lst = steel.LocalTaxes().Add();
        lst->SetTaxName(u"Local Services Tax"_s);
        lst->SetTaxMethod(ltmDollar);
        lst->SetValue(2);
        employers.SaveEmployer(steel);
    }
    void TearDown() override
    {
        FWindow.reset();
        CalculatorWindowTest<TfrmPayCalc>::TearDown();
    }

    // The window on a married client instead of the new one.
    void LoadMarriedCouple()
    {
        FDM->LoadFile(AddAnnAndBobLee());
        bool go = false;
        FWindow->LoadClient(go);
        ASSERT_TRUE(go);
    }
    TPaycheck& Current(TClientSpouse aCS = csClient)
    {
        return FWindow->dmPayCalc().Paycheck(aCS, pitCurrent);
    }
    // The agent picks the employer, the 2026 federal year in the
    // configuration menu, the current Form W-4 without the Step 2 box, and
    // types the pay.
    void EnterPay(double aIncome, int aEmployer = HarborSchools)
    {
        FWindow->PayData()->icbEmployer->SetEditValue(aEmployer);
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

// Pennsylvania withholds a flat 3.07 % of compensation, no statuses, no
// exemptions (Department of Revenue, "Notice to Pennsylvania Employers
// Responsible for Personal Income Tax Withholding", 3.07 % for compensation
// paid after 31 December 2003; unchanged for 2026): 3,000.00 x 3.07 % =
// 92.10. Earned income tax 3 % of 3,000.00 = 90.00; Local Services Tax
// 2.00. Federal, FICA and Medicare as above: 192.31, 186.00, 43.50. Take-
// home pay 3,000.00 - 192.31 - 186.00 - 43.50 - 92.10 - 90.00 - 2.00 =
// 2,394.09.
TEST_F(PayCalculatorWindowTest, APennsylvaniaPaycheckWithTwoLocalTaxes)
{
    EnterPay(3000, SteelCitySchools);
    ASSERT_NE(Current().Employer(), nullptr);
    EXPECT_EQ(Current().UsedStateTaxTableID(), 119);
    EXPECT_EQ(Current().FedTaxCalc(), Currency(192.31));
    EXPECT_EQ(Current().FICACalc(), Currency(186));
    EXPECT_EQ(Current().MedicareCalc(), Currency(43.50));
    EXPECT_EQ(Current().StateTaxCalc(), Currency(92.10));
    ASSERT_EQ(Current().LocalTaxes().Count(), 2);
    ASSERT_NE(Current().LocalTaxes().GetByName(u"Earned Income Tax"_s), nullptr);
    EXPECT_EQ(Current().LocalTaxes().GetByName(u"Earned Income Tax"_s)->Tax(), Currency(90));
    EXPECT_EQ(Current().LocalTaxes().GetByName(u"Local Services Tax"_s)->Tax(), Currency(2));
    EXPECT_EQ(Current().NetPay(), Currency(2394.09));
    EXPECT_EQ(Shown(TframePayCalcs::rStateTax), u"$92.10"_s);
    EXPECT_EQ(FWindow->PayCalcs()->Caption(TframePayCalcs::rStateTax)->text(), u"Pennsylvania Withholding"_s);
    EXPECT_EQ(Shown(TframePayCalcs::rNetPay), u"$2,394.09"_s);

    // Stored with the client and read back the same.
    FWindow->BeforeSave();
    TfrmPayCalc other(*FDM);
    bool go = false;
    other.LoadClient(go);
    ASSERT_TRUE(go);
    EXPECT_EQ(other.dmPayCalc().Paycheck(csClient, pitCurrent).NetPay(), Currency(2394.09));
}

// Inputs the paycheck takes but cannot honour are named above the
// comparison and kept as typed, stored as typed. The elective deferral
// limit of 2026 is 24,500 (IRS Notice 2025-67, IR-2025-111).
TEST_F(PayCalculatorWindowTest, InputsThePaycheckCannotHonourAreNamedAndKeptAsTyped)
{
    // No employer: the input error, no comparison, nothing stored.
    EXPECT_EQ(FWindow->ErrorLines(), QStringList{u"1) Employer File not selected"_s});
    EXPECT_TRUE(FWindow->PayNotes().isEmpty());
    FWindow->BeforeSave();
    {
        TfrmPayCalc other(*FDM);
        bool go = false;
        other.LoadClient(go);
        EXPECT_EQ(other.dmPayCalc().Paycheck(csClient, pitCurrent).Employer(), nullptr);
    }

    const struct
    {
        const char* Label;
        int Employer;
        double Income;
        double TSA;
        QStringList Notes;
    } cases[] = {
        {"no inputs to question", SteelCitySchools, 3000, 0, {}},
        {"a state without withholding tables",
         HarborSchools,
         3000,
         0,
         {u"The employer's state has no withholding tables: no state tax is withheld."_s}},
        {"a state whose tables stop before the year of the pay date",
         PrairieSchools,
         3000,
         0,
         {u"No Illinois withholding tables for 2026 are shipped: the tables of 2024 are used."_s}},
        {"a pay of 0",
         SteelCitySchools,
         0,
         0,
         {u"The gross income per paycheck is 0: there is nothing to withhold or compare."_s}},
        {"a contribution above the deferral limit",
         SteelCitySchools,
         3000,
         1000,
         {u"The 403(b) contributions of $26,000.00 a year are above the 2026 elective deferral limit of "
          u"$24,500.00."_s}},
        // 3,500.00 x 26 checks.
        {"a contribution above the pay",
         SteelCitySchools,
         3000,
         3500,
         {u"The contributions and deductions of $3,500.00 a paycheck are more than its pay of $3,000.00."_s,
          u"The 403(b) contributions of $91,000.00 a year are above the 2026 elective deferral limit of "
          u"$24,500.00."_s}},
    };
    for (const auto& c : cases)
    {
        EnterPay(c.Income, c.Employer);
        FWindow->PayData()->curTSADollar->SetValue(c.TSA);
        EXPECT_EQ(FWindow->PayNotes(), c.Notes) << c.Label;
        EXPECT_TRUE(FWindow->ErrorLines().isEmpty()) << c.Label;
        EXPECT_EQ(Current().Income(), Currency(c.Income)) << c.Label;
        EXPECT_EQ(Current().TSADollar(), Currency(c.TSA)) << c.Label;
        FWindow->BeforeSave();
        TfrmPayCalc other(*FDM);
        bool go = false;
        other.LoadClient(go);
        ASSERT_TRUE(go);
        const TPaycheck& stored = other.dmPayCalc().Paycheck(csClient, pitCurrent);
        EXPECT_EQ(stored.Income(), Currency(c.Income)) << c.Label;
        EXPECT_EQ(stored.TSADollar(), Currency(c.TSA)) << c.Label;
        EXPECT_EQ(other.PayNotes(), FWindow->PayNotes()) << c.Label;
    }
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

TEST_F(PayCalculatorWindowTest, TheCommandsAreOnTheWindowsRibbonTabWithTheirKeyTips)
{
    auto* ribbon = FWindow->findChild<TRibbon*>();
    ASSERT_NE(ribbon, nullptr);
    TRibbonTab* tab = ribbon->FindTab(u"dxrbtPaycheck"_s);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->Caption(), u"Paycheck"_s);
    EXPECT_EQ(tab->property("KeyTip").toString(), u"P"_s);
    QList<QAction*> onTab;
    for (TRibbonGroup* g : tab->Groups())
        onTab << g->Actions();
    const struct
    {
        QAction* Action;
        const char* Caption;
        const char* KeyTip;
        const char* Picture;
    } commands[] = {{FWindow->actPaychecks, "Paycheck Data Editor", "P", "PAYCHECK_EDIT"},
                    {FWindow->actContribSolver, "Contribution Solver", "S", "CALCULATOR_2"},
                    {FWindow->actNetTaxableSolver, "Net-Taxable Solver", "T", "CALCULATOR_2"},
                    {FWindow->actConvertW4, "Convert to New W-4", "", "WRENCH"},
                    {FWindow->actViewCharts, "View Charts", "V", "VIEW_CHART"}};
    for (const auto& c : commands)
    {
        EXPECT_TRUE(onTab.contains(c.Action)) << c.Caption;
        EXPECT_EQ(c.Action->text(), QString::fromLatin1(c.Caption));
        EXPECT_EQ(c.Action->property("KeyTip").toString(), QString::fromLatin1(c.KeyTip)) << c.Caption;
        EXPECT_EQ(c.Action->property(ButtonPictureProperty).toString(), QString::fromLatin1(c.Picture)) << c.Caption;
    }
    EXPECT_EQ(FWindow->actPaychecks->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    EXPECT_EQ(FWindow->atConfig->shortcut(), QKeySequence(Qt::ALT | Qt::Key_G));

    // By the keyboard: Alt, P for the tab, T for the net-taxable solver.
    EnterPay(3000);
    FWindow->show();
    int shown = 0;
    FWindow->ShowDialog = [&](TPELXBaseForm*) {
        ++shown;
        return int(mrCancel);
    };
    ribbon->KeyTips()->ShowTop();
    ASSERT_TRUE(ribbon->KeyTips()->Type(u"P"_s));
    EXPECT_TRUE(ribbon->KeyTips()->Tips().contains(u"T"_s)) << ribbon->KeyTips()->Tips().join(u',').toStdString();
    EXPECT_TRUE(ribbon->KeyTips()->Type(u"T"_s));
    EXPECT_EQ(shown, 1);
}

TEST_F(PayCalculatorWindowTest, TheSpousePaycheckIsAddedAndDeletedOnlyAfterAYes)
{
    LoadMarriedCouple();
    EnterPay(3000);
    FWindow->AddSpousePaycheck();
    EnterPay(2200);
    FWindow->BeforeSave();
    const auto stored = [&](bool& aHasSpouse, Currency& aClientPay, Currency& aSpousePay) {
        TfrmPayCalc other(*FDM);
        bool loaded = false;
        other.LoadClient(loaded);
        ASSERT_TRUE(loaded);
        aHasSpouse = other.dmPayCalc().HasSpousePaycheck();
        aClientPay = other.dmPayCalc().Paycheck(csClient, pitCurrent).Income();
        aSpousePay = other.dmPayCalc().Paycheck(csSpouse, pitCurrent).Income();
    };
    bool hasSpouse = false;
    Currency clientPay, spousePay;
    stored(hasSpouse, clientPay, spousePay);
    EXPECT_TRUE(hasSpouse);
    EXPECT_EQ(clientPay, Currency(3000));
    EXPECT_EQ(spousePay, Currency(2200));

    // A press on the button's right end opens the menu instead of
    // switching persons.
    FWindow->SetActivePerson(csClient);
    QPushButton* spouse = FWindow->btnSpouseActive;
    spouse->resize(80, 24);
    QTest::mouseClick(spouse, Qt::LeftButton, {}, QPoint(75, 10));
    EXPECT_TRUE(FWindow->dxpumDeleteSpousePaycheck->isVisible());
    FWindow->dxpumDeleteSpousePaycheck->hide();
    EXPECT_EQ(FWindow->ActivePerson(), csClient);
    QTest::mouseClick(spouse, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(FWindow->ActivePerson(), csSpouse);

    // The question's default answer keeps everything.
    EXPECT_FALSE(FWindow->DeleteSpousePaycheck());
    ASSERT_FALSE(FUi->Questions.empty());
    EXPECT_EQ(FUi->Questions.back().Text, u"The spouse's paycheck data will be lost.  Do you wish to continue?"_s);
    EXPECT_EQ(FUi->Questions.back().DefaultButton, mbCancel);
    EXPECT_TRUE(FWindow->dmPayCalc().HasSpousePaycheck());
    EXPECT_EQ(FWindow->ActivePerson(), csSpouse);
    stored(hasSpouse, clientPay, spousePay);
    EXPECT_TRUE(hasSpouse);

    // Yes with the spouse active: gone from the database, the client active.
    FUi->Answers.push_back(mrYes);
    FWindow->actDeleteSpousePaycheck->trigger();
    EXPECT_FALSE(FWindow->dmPayCalc().HasSpousePaycheck());
    EXPECT_EQ(FWindow->ActivePerson(), csClient);
    EXPECT_TRUE(FWindow->btnSpouseActive->isHidden());
    EXPECT_FALSE(FWindow->btnAddSpouse->isHidden());
    stored(hasSpouse, clientPay, spousePay);
    EXPECT_FALSE(hasSpouse);
    EXPECT_EQ(clientPay, Currency(3000));

    // Added again it is a new paycheck without the employer (the pay per
    // check belongs to the person and stays); deleted while the client is
    // active the client stays.
    const int firstID = Current(csSpouse).PaycheckID();
    FWindow->AddSpousePaycheck();
    EXPECT_NE(Current(csSpouse).PaycheckID(), firstID);
    EXPECT_EQ(Current(csSpouse).Employer(), nullptr);
    FWindow->SetActivePerson(csClient);
    FUi->Answers.push_back(mrYes);
    EXPECT_TRUE(FWindow->DeleteSpousePaycheck());
    EXPECT_EQ(FWindow->ActivePerson(), csClient);
    EXPECT_EQ(Current(csClient).Income(), Currency(3000));
    stored(hasSpouse, clientPay, spousePay);
    EXPECT_FALSE(hasSpouse);
}

TEST_F(PayCalculatorWindowTest, TheStateListsScrollToTheChosenStateWhenTheyOpen)
{
    EnterPay(3000);
    for (const QString& name : {u"mnuEmployerStates"_s, u"mnuCustomStates"_s})
    {
        QMenu* list = FWindow->ConfigMenu()->findChild<QMenu*>(name);
        ASSERT_NE(list, nullptr) << name.toStdString();
        QAction* checked = nullptr;
        for (QAction* a : list->actions())
            if (a->isChecked())
                checked = a;
        ASSERT_NE(checked, nullptr) << name.toStdString();
        ASSERT_GT(list->actions().indexOf(checked), 0) << "a state down the list";
        list->popup(QPoint(0, 0));
        QApplication::processEvents();
        EXPECT_EQ(list->activeAction(), checked) << name.toStdString();
        list->hide();
    }
}

TEST_F(PayCalculatorWindowTest, PicturesOfAMarriedCoupleWithTwoProposals)
{
    LoadMarriedCouple();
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

namespace {

// The value of the pie slice whose caption starts with aCaption; -1 when
// the chart has none.
double SliceValue(QChartView* aChart, const QString& aCaption)
{
    for (QAbstractSeries* series : aChart->chart()->series())
        if (auto* pie = qobject_cast<QPieSeries*>(series))
            for (QPieSlice* slice : pie->slices())
                if (slice->label().startsWith(aCaption))
                    return slice->value();
    return -1;
}

}   // namespace

TEST_F(PayCalculatorWindowTest, ViewChartsOpensTheChartsOfTheComparedPaychecksUntilTheyClose)
{
    FWindow->show();
    EXPECT_FALSE(FWindow->actViewCharts->isEnabled()) << "no pay, nothing to chart";
    EnterPay(3000);
    ASSERT_TRUE(FWindow->actViewCharts->isEnabled());
    EXPECT_TRUE(FWindow->actViewCharts->isCheckable());
    TframePayCalcs* calcs = FWindow->PayCalcs();
    calcs->SetProp1Scenario(pitProposed1);
    while (calcs->VisiblePaycheckCount() < 3)
        calcs->AddProposal();
    static_cast<TCurrencyEdit*>(calcs->Editor(TframePayCalcs::rChangeInPay, 1))->SetValue(-100);
    TfrmPaycheckCharts* charts = FWindow->PayCharts();
    ASSERT_NE(charts, nullptr);
    EXPECT_FALSE(charts->isVisible()) << "hidden until asked for";

    FWindow->actViewCharts->trigger();
    ASSERT_TRUE(charts->isVisible());
    EXPECT_EQ(charts->ChartCount(), 3);
    EXPECT_EQ(charts->Chart2Illustration(), calcs->Prop1Scenario());
    EXPECT_EQ(charts->Chart3Illustration(), calcs->Prop2Scenario());
    TdmPayCalc& dm = FWindow->dmPayCalc();
    EXPECT_NEAR(SliceValue(charts->Chart1, u"Take Home"_s), Current().NetPay().ToDouble(), 0.005);
    EXPECT_NEAR(SliceValue(charts->Chart2, u"Take Home"_s), dm.Paycheck(csClient, pitProposed1).NetPay().ToDouble(),
                0.005);
    EXPECT_NEAR(dm.Paycheck(csClient, pitProposed1).NetPay().ToDouble(), Current().NetPay().ToDouble() - 100, 0.01);

    // A change of a compared paycheck redraws the open charts.
    static_cast<TCurrencyEdit*>(calcs->Editor(TframePayCalcs::rChangeInPay, 1))->SetValue(-250);
    EXPECT_NEAR(SliceValue(charts->Chart2, u"Take Home"_s), Current().NetPay().ToDouble() - 250, 0.01);

    // The window's own Close raises the button; the button opens it again.
    charts->btnClose->click();
    EXPECT_FALSE(charts->isVisible());
    EXPECT_FALSE(FWindow->actViewCharts->isChecked());
    FWindow->actViewCharts->trigger();
    EXPECT_TRUE(charts->isVisible());
    FWindow->actViewCharts->trigger();
    EXPECT_FALSE(charts->isVisible());
}
