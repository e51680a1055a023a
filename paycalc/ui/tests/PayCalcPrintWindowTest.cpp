// The Paycheck calculator window's printing answers: which reports the
// current view offers, the "Federal 1040 Report" options and the print
// preparation, on a married couple of a real client database.
#include "CalcTestCalculator.h"
#include "EmbeddedTaxTablesTestSupport.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/types/Clock.h"
#include "core/types/SysUtils.h"
#include "paycalc/PayCalcPrint.h"
#include "paycalc/PayCalcsSolving.h"
#include "paycalc/ui/PayCalcPrintConfig.h"
#include "paycalc/ui/PayCalcs.h"
#include "paycalc/ui/PayCalculator.h"
#include "paycalc/ui/PayDataInput.h"
#include "paycheck/PaySetup.h"
#include "paycheck/Paycheck.h"
#include "paycheck/dmPayCalc.h"
#include "plans/FundTypes.h"
#include "platform/report/ReportPipeline.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

// Opens the calculator on a married couple with both paychecks filled in: 3,000.00 for the client,
// 2,400.00 for the spouse, the same employer for both and the client active.
class PayCalcPrintWindowTest : public CalculatorWindowTest<TfrmPayCalc>
{
protected:
    void BeforeOpen() override
    {
        // A fatal failure inside a helper leaves only that helper; the wrapper makes this method
        // stop as well instead of going on without tax tables.
        ASSERT_NO_FATAL_FAILURE(RegisterEmbeddedTaxTableLibraries());
        RegisterPlanFundTypes();
        RegisterSettingsClasses(PaycheckSettingsRegistrations());
        // Clears the employers the database came with, so that the id 500 inserted next cannot
        // collide with one of them.
        FDB->ExecuteSQL(u"delete from EmployerInfo"_s, true);
        FDB->ExecuteSQL(u"insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id, "
                        u"WithholdingTable_Id) values (500, 'Harbor Schools', 26, 44, 1)"_s,
                        true);
    }
    void SetUp() override
    {
        // Has to come first: the data module and the window used below are in place only after the
        // base set-up.
        CalculatorWindowTest<TfrmPayCalc>::SetUp();
        // The client file must be loaded into the data module before LoadClient, which fills the
        // window from it.
        FDM->LoadFile(AddAnnAndBobLee());
        bool go = false;
        FWindow->LoadClient(go);
        ASSERT_TRUE(go);
        Enter(3000);
        // Adding the spouse's paycheck also makes the spouse active, so the second Enter writes to
        // that paycheck and not over the client's 3,000.00.
        FWindow->AddSpousePaycheck();
        Enter(2400);
        FWindow->SetActivePerson(csClient);
    }
    void TearDown() override
    {
        // The window works on the data module, so it goes before the base takes the rest down.
        FWindow.reset();
        CalculatorWindowTest<TfrmPayCalc>::TearDown();
    }
    // Types into the active person's inputs. The employer goes first, since without one the window
    // shows an input error instead of the comparison.
    void Enter(double aIncome)
    {
        FWindow->PayData()->icbEmployer->SetEditValue(500);
        FWindow->PayData()->curIncome->SetValue(aIncome);
    }
    // Asks for one report of the main group. The name is a copy, so a name rewritten by
    // GetEnableReport is lost here; the test that checks the rewriting calls the window directly.
    TPELXReportEnabled Enabled(QStringList aProperties, QString aName = u"Report"_s)
    {
        return FWindow->GetEnableReport(u"PAYCHECK"_s, u"Paycheck"_s, aName, aProperties);
    }
    // Fixes today's date, so that nothing chosen by date varies with the day of the run. As a
    // member it exists before SetUp opens the window.
    TFixedClock FClock{EncodeDate(2026, 3, 16)};
};

TEST_F(PayCalcPrintWindowTest, TheMainEditorOffersItsReportsByTheComparedPaychecks)
{
    // Taken from the window rather than assumed, because the number of columns at the start comes
    // from the settings.
    const int visible = FWindow->PayCalcs()->VisiblePaycheckCount();
    EXPECT_EQ(Enabled({u"NOT1040"_s}), treTrue);
    EXPECT_EQ(Enabled({u"1040"_s}), treFalse);
    EXPECT_EQ(Enabled({u"PAYCHECK_ONLY"_s}), treTrue);
    EXPECT_EQ(Enabled({u"PAYPROJ"_s}), treFalse);
    // Every property has to be met: NOT1040 alone is enough for a yes above, but together with
    // 3CHECKS it needs three columns.
    EXPECT_EQ(Enabled({u"NOT1040"_s, u"3CHECKS"_s}), visible == 3 ? treTrue : treFalse);
    // The second condition ends the loop when no proposal can be added; the assertion after it
    // then reports the wrong count.
    while (FWindow->PayCalcs()->VisiblePaycheckCount() < 3 && FWindow->PayCalcs()->btnAddProposal->isEnabled())
        FWindow->PayCalcs()->btnAddProposal->click();
    ASSERT_EQ(FWindow->PayCalcs()->VisiblePaycheckCount(), 3);
    EXPECT_EQ(Enabled({u"NOT1040"_s, u"3CHECKS"_s}), treTrue);
    // GetEnableReport replaces the two placeholders in the string passed to it, so this needs a
    // variable that can be read afterwards.
    QString name = u"Current, %SECONDARY% and %TERTIARY%"_s;
    QStringList threeChecks{u"NOT1040"_s, u"3CHECKS"_s};
    EXPECT_EQ(FWindow->GetEnableReport(u"PAYCHECK"_s, u"Paycheck"_s, name, threeChecks), treTrue);
    EXPECT_EQ(name, u"Current, %1 and %2"_s.arg(PaycheckScenarioName(FWindow->PayCalcs()->Prop1Scenario()),
                                                 PaycheckScenarioName(FWindow->PayCalcs()->Prop2Scenario())));
    QString other = u"Interest"_s;
    QStringList none;
    // A group that is not the paycheck's gets no answer, neither yes nor no.
    EXPECT_EQ(FWindow->GetEnableReport(u"INTCALC"_s, u"Interest"_s, other, none), treUnassigned);
    // The Form 1040 editor used last: its reports instead of the main ones.
    FWindow->Show1040Analysis();
    ASSERT_TRUE(FWindow->Showing1040Analysis());
    EXPECT_EQ(Enabled({u"1040"_s}), treTrue);
    EXPECT_EQ(Enabled({u"NOT1040"_s}), treFalse);
    EXPECT_EQ(Enabled({u"PAYCHECK_ONLY"_s}), treFalse);
    EXPECT_EQ(Enabled({u"NOT1040"_s, u"3CHECKS"_s}), treFalse);
    FWindow->actPaychecks->trigger();
    EXPECT_EQ(Enabled({u"1040"_s}), treFalse);
    EXPECT_EQ(Enabled({u"NOT1040"_s}), treTrue);
}

TEST_F(PayCalcPrintWindowTest, TheFormOptionsShowOnlyWithTheFormViewIntoAnEmptyGroup)
{
    TPaySetup* setup = GetConfigAs<TPaySetup>(u"Paycheck"_s);
    ASSERT_NE(setup, nullptr);
    // One option on and two off, so that the check boxes are seen to follow the settings and not a
    // common default.
    setup->SetFed1040PrintData(true);
    setup->SetFed1040PrintOverview(false);
    setup->SetFed1040PrintBrackets(false);
    struct TCase
    {
        const char* Name;
        bool Showing1040;
        bool GroupHasItems;
        bool Expected;
    };
    for (const TCase& c : {TCase{"main editor", false, false, false}, TCase{"Form 1040 view", true, false, true},
                           TCase{"options already there", true, true, false}})
    {
        SCOPED_TRACE(c.Name);
        if (c.Showing1040)
            FWindow->Show1040Analysis();
        else
            FWindow->actPaychecks->trigger();
        ASSERT_EQ(FWindow->Showing1040Analysis(), c.Showing1040);
        // A new group for each case. Options left in a shared group would make it non-empty and
        // change the answer of the next case.
        TLayoutGroup group;
        if (c.GroupHasItems)
            group.Add(new QCheckBox(u"Other"_s));
        FWindow->ConfigPrintOptions(&group);
        auto* fed = group.findChild<TLayoutGroup*>(u"lcgFed1040Report"_s);
        EXPECT_EQ(fed != nullptr, c.Expected);
        if (!fed)
            continue;
        EXPECT_EQ(fed->Caption(), u"Federal 1040 Report"_s);
        TPayPrintConfig* cfg = FWindow->PrintConfig();
        ASSERT_NE(cfg, nullptr);
        EXPECT_TRUE(cfg->chkPrint1040Data()->isChecked());
        EXPECT_FALSE(cfg->chkPrint1040Brackets()->isChecked());
        // Ticking a box writes to the settings at once; there is no confirming step in between.
        cfg->chkPrint1040Brackets()->setChecked(true);
        EXPECT_TRUE(setup->Fed1040PrintBrackets());
        cfg->chkPrint1040Data()->setChecked(false);
        EXPECT_FALSE(setup->Fed1040PrintData());
        // Undoes the two clicks, so that each round starts from the settings made at the top.
        setup->SetFed1040PrintData(true);
        setup->SetFed1040PrintBrackets(false);
    }
    // The group that showed them is gone; the next options still have them.
    TLayoutGroup again;
    // The last case left the Form 1040 view on, and this group is empty, so both conditions for
    // the options are met.
    FWindow->ConfigPrintOptions(&again);
    EXPECT_NE(again.findChild<QCheckBox*>(u"chkPrint1040Overview"_s), nullptr);
}

TEST_F(PayCalcPrintWindowTest, PreparingPrintsTheActivePersonsPaychecksAndEndsThePreparation)
{
    // SetUp left the client active; switching makes the name and figures below differ from the
    // client's.
    FWindow->SetActivePerson(csSpouse);
    ASSERT_TRUE(FWindow->PreparePrint());
    // The flag must be down again once PreparePrint returns, not only after the report has run.
    EXPECT_FALSE(FWindow->dmPayCalc().PreparingPrint());
    TdmPayPrint* print = FWindow->PayPrint();
    ASSERT_NE(print, nullptr);
    // The window's pipelines are the print module's.
    EXPECT_NE(FindPipeline(FWindow->ReportPipelines(), u"plPaycheckCalcs"_s), nullptr);
    TppDataPipeline* config = FindPipeline(FWindow->ReportPipelines(), u"plPaycheckConfig"_s);
    ASSERT_NE(config, nullptr);
    // Moves to the first record before a field is read.
    config->First();
    EXPECT_EQ(config->GetFieldValue(u"PersonName"_s).toString(), FDM->GetPersonName(csSpouse));
    const TPaycheckValuePrompts& rows = print->PaycheckValues();
    // Stays -1 when no row has the prompt; the assertion after the loop then stops the test before
    // it is used as an index.
    int net = -1;
    for (int i = 0; i < rows.Count(); ++i)
        if (rows.Items(i)->Prompt() == u"Net Pay"_s)
            net = i;
    ASSERT_GE(net, 0);
    TPaycheck& bob = FWindow->dmPayCalc().Paycheck(csSpouse, pitCurrent);
    EXPECT_EQ(bob.Income(), Currency(2400));
    // The rows hold finished text, so the expected amount goes through the same formatter with two
    // decimals.
    EXPECT_EQ(rows.Items(net)->GetValues(pitCurrent), FormatCurrencyText(bob.THP().ToDouble(), 2));
    // Without the Form 1040 editor used last no Form 1040 rows.
    EXPECT_EQ(print->Fed1040Values().Count(), 0);
    FWindow->Show1040Analysis();
    ASSERT_TRUE(FWindow->PreparePrint());
    // The same call now fills the Form 1040 rows, and the last scenario printed becomes the
    // partial year.
    EXPECT_GT(print->Fed1040Values().Count(), 0);
    EXPECT_EQ(print->LastScenario(), pitPartialYear);
}
