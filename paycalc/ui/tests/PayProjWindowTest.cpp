// The "Account Projections" view of the Paycheck calculator on a real
// client database: opened from the ribbon in place of the paycheck editors,
// the input frame's rules (scenarios, editable values, life expectancy,
// changes reported), the person's row and other accounts read and stored,
// the plan accounts the employer decides, bad inputs listed instead of
// figures, the registered pages on their tabs, and a picture at 1366 x 768.
#include "paycalc/ui/PayCalcs.h"
#include "paycalc/ui/PayProj.h"

#include "PayProjTestSupport.h"
#include "core/TypedLists.h"
#include "database/DBEditDataSet.h"
#include "database/modules/OtherActsDM.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/NeedsRegistration.h"
#include "paycalc/PayProjClientData.h"
#include "paycalc/PayProjPrint.h"
#include "paycalc/PayProjWaitPool.h"
#include "paycalc/ui/PayProjCostOfWaiting.h"
#include "paycalc/ui/PayProjGrids.h"
#include "paycalc/ui/PayProjInput.h"
#include "paycalc/ui/PayProjOtherAccounts.h"
#include "paycalc/ui/PayProjQuickChange.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/DCRothAccount.h"
#include "plans/accounts/PensionAccount.h"
#include "plans/contrib/EEContrib.h"
#include "plans/model/PensionPlan.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A page that counts its refreshes, registered while a test runs.
class TPayProjCountingPage : public TframePayProjBaseCalc
{
public:
    using TframePayProjBaseCalc::TframePayProjBaseCalc;
    static int DefaultDisplayOrder() { return 1; }
    static QString PageTitle() { return u"Counting && Page"_s; }
    void UpdateDisplay() override { ++Updates; }
    int Updates = 0;
};

class TPayProjCountingCTWPage : public TPayProjCountingPage
{
public:
    using TPayProjCountingPage::TPayProjCountingPage;
    static QString PageTitle() { return u"Waiting Page"_s; }
    bool GetIsCTW() const override { return true; }
};

bool ItemShown(QWidget* aControl)
{
    TLayoutItem* item = LayoutItemOf(aControl);
    return item ? !item->isHidden() : !aControl->isHidden();
}

}   // namespace

class PayProjWindow : public PayProjWindowTest
{
protected:
    void BeforeOpen() override
    {
        PayProjWindowTest::BeforeOpen();
        RegisterRetirePersonKind();
        RegisterNeedModelClasses();
        // The client's row: born 15 June 1981, retiring at 65 in June 2046,
        // a 403(b) of 20,000 earning 6 % before and 4 % after retirement.
        FSavedClasses = PayProjCalcFrameClasses();
        PayProjCalcFrameClasses().Clear();
    }
    void TearDown() override
    {
        PayProjCalcFrameClasses() = FSavedClasses;
        PayProjWindowTest::TearDown();
    }
    void FillPersonRow(int aRetireAge = 65, int aLifeExpectMethod = 0)
    {
        TDBEditDataSet& ds = FDM->GetCSDataset(csClient);
        TPayProjPersonRow row = ReadPayProjPersonRow(ds);
        row.RetireAge = aRetireAge;
        row.RetireMonth = 6;
        row.LifeExpectMethod = aLifeExpectMethod;
        row.DCBalance = 20000;
        row.PayProjAccumROR = 6;
        row.PayProjPayoutROR = 4;
        row.Raises = 2;
        row.PayProj457Balance = 5000;
        WritePayProjPersonRow(ds, row, true, true, true);
        FWindow->PayData()->dteDOB->SetDate(EncodeDate(1981, 6, 15));
    }
    TfrmPaycheckProjections& Open(TPaycheckIllustrationType aScenario = pitProposed1)
    {
        FWindow->PayCalcs()->SetProp1Scenario(aScenario);
        FWindow->actProjection->trigger();
        TfrmPaycheckProjections* view = FWindow->Projections();
        EXPECT_NE(view, nullptr);
        QApplication::processEvents();   // AfterCreate loads the client
        QApplication::processEvents();
        // The comparison's active column is the current paycheck's; the
        // agent picks the scenario in the view.
        view->SetActiveScenario(aScenario);
        QApplication::processEvents();
        return *view;
    }
    TframePayProjInput& Input() { return *FWindow->Projections()->InputFrame(); }
    // The grids and cost-of-waiting pages registered, pay of 3,000, the
    // person's row and a current 403(b) deposit of 200: the view of the
    // first proposal open.
    TfrmPaycheckProjections& OpenWithTheCostOfWaiting()
    {
        RegisterPayProjGridsPage();
        RegisterPayProjCostOfWaitingPage();
        EnterPay(3000);
        FillPersonRow();
        Check(pitCurrent).SetTSADollar(Currency(200));
        return Open(pitProposed1);
    }
    // The quick-change bar's contribution moved by aBy, as a drag moves it;
    // done once the page's first row has changed.
    ::testing::AssertionResult StepTheContributionSlider(TframePayProjCalcCTW& aPage, int aBy)
    {
        TframePayProjQuickChange* bar = Input().QuickChangeToolbar();
        if (!bar)
            return ::testing::AssertionFailure() << "no quick-change bar";
        const double before = aPage.Rows()->Rows().at(0).Year.ActBalance();
        bar->tbContrib->setValue(bar->tbContrib->value() + aBy);
        if (!QTest::qWaitFor([&] { return aPage.Rows()->Rows().at(0).Year.ActBalance() != before; }, 3000))
            return ::testing::AssertionFailure() << "the page's first row did not change";
        return ::testing::AssertionSuccess();
    }
    // The cost-of-waiting tab made the current one; its page, none without
    // such a tab.
    TframePayProjCalcCTW* ShowCostOfWaitingPage(TfrmPaycheckProjections& aView)
    {
        int tab = -1;
        for (int i = 0; i < aView.pgctrlCalcPages->count(); ++i)
            if (aView.pgctrlCalcPages->tabText(i).contains(u"Wait"_s))
                tab = i;
        if (tab < 0)
            return nullptr;
        aView.pgctrlCalcPages->setCurrentIndex(tab);
        return dynamic_cast<TframePayProjCalcCTW*>(aView.CalcPage(tab));
    }

    TframePayProjBaseCalcClassList FSavedClasses;
};

TEST_F(PayProjWindow, ProjectionsReplaceThePaycheckEditorsAndProjectThePaycheck)
{
    RegisterPayProjCalcFrame(PayProjCalcFrameClassOf<TPayProjCountingPage>());
    RegisterPayProjCalcFrame(PayProjCalcFrameClassOf<TPayProjCountingCTWPage>());
    EnterPay(3000);
    FillPersonRow();
    Check(pitCurrent).SetTSADollar(Currency(200));
    EXPECT_TRUE(FWindow->actProjection->isEnabled());
    EXPECT_EQ(FWindow->actProjection->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));
    TfrmPaycheckProjections& view = Open();
    EXPECT_TRUE(FWindow->ShowingProjections());
    EXPECT_EQ(view.windowTitle(), u"Account Projections"_s);
    EXPECT_FALSE(FWindow->atConfig->isEnabled()) << "the paycheck configuration waits for the editors";

    // One tab per registered page, the page made when its tab shows.
    ASSERT_EQ(view.pgctrlCalcPages->count(), 2);
    EXPECT_EQ(view.pgctrlCalcPages->tabText(0), u"Counting && Page"_s);
    EXPECT_FALSE(view.HasCostToWaitTab()) << "the waiting page is not made yet";
    QApplication::processEvents();
    ASSERT_NE(view.CalcPage(0), nullptr);
    EXPECT_EQ(view.CalcPage(1), nullptr);
    view.pgctrlCalcPages->setCurrentIndex(1);
    ASSERT_NE(view.CalcPage(1), nullptr);
    EXPECT_TRUE(view.HasCostToWaitTab());
    auto* first = static_cast<TPayProjCountingPage*>(view.CalcPage(0));
    const int before = first->Updates;
    view.UpdateCalcs();
    EXPECT_EQ(first->Updates, before) << "a page not shown is only marked";
    EXPECT_TRUE(first->Dirty());
    view.pgctrlCalcPages->setCurrentIndex(0);
    EXPECT_EQ(first->Updates, before + 1) << "rebuilt when its tab is shown again";

    // The person's row reached the case and the editors.
    TRetirePerson* person = Input().Person();
    ASSERT_NE(person, nullptr);
    ASSERT_NE(person->DCAct(), nullptr);
    EXPECT_EQ(person->DCAct()->ActBalance(), Currency(20000));
    EXPECT_DOUBLE_EQ(person->DCAct()->AccumROR(), 6);
    EXPECT_EQ(person->RetireAgeInt(), 65);
    EXPECT_EQ(Input().speRetireAge->Value(), 65);
    EXPECT_DOUBLE_EQ(Input().curAccumROR->Value(), 6);
    EXPECT_DOUBLE_EQ(Input().curRaises->Value(), 2);
    EXPECT_EQ(Input().Acts[praTSAPreTax].Balance->Value(), 20000);
    EXPECT_EQ(person->PensionAccounts().Count(), 1) << "the employer offers a 457";
    EXPECT_TRUE(view.InputMessages().isEmpty()) << view.InputMessages().join(u" ").toStdString();

    // The projection of the proposal: the 403(b) grows to retirement.
    view.ProjPrint()->UpdateAccumDistValues();
    const TPayProjAccumYears& years = view.ProjPrint()->AccumYears();
    ASSERT_GT(years.Count(), 10);
    const double atRetirement = years.Items(years.Count() - 1)->TotalBalance();
    EXPECT_TRUE(std::isfinite(atRetirement));
    EXPECT_GT(atRetirement, 20000 * std::pow(1.06, 19)) << "20 years of 6 % and the deposits";
    // The 457 without deposits grows at the same rate: 5,000 over the 20
    // years and 3 months to the end of June 2046.
    auto* f457 = dynamic_cast<TDCAccount*>(person->PensionAccounts()[0]);
    ASSERT_NE(f457, nullptr);
    EXPECT_GT(f457->RetireActBalance().ToDouble(), 5000 * std::pow(1.06, 20));
    EXPECT_LT(f457->RetireActBalance().ToDouble(), 5000 * std::pow(1.06, 20.5));
    EXPECT_GT(years.Items(1)->Four57().Balance(), 5000) << "the 457's years are in the table";

    // Back to the paycheck editors: the view's data is stored with the row.
    Input().curAccumROR->SetValue(7);
    FWindow->actPaychecks->trigger();
    EXPECT_FALSE(FWindow->ShowingProjections());
    EXPECT_TRUE(FWindow->atConfig->isEnabled());
    EXPECT_DOUBLE_EQ(ReadPayProjPersonRow(FDM->GetCSDataset(csClient)).PayProjAccumROR, 7);
}

TEST_F(PayProjWindow, TheScenarioDecidesWhatMayBeEdited)
{
    EnterPay(3000);
    FillPersonRow();
    Open(pitProposed1);
    TframePayProjInput& in = Input();
    EXPECT_EQ(in.ActiveScenario(), pitProposed1);
    EXPECT_TRUE(ItemShown(in.curIncome));
    EXPECT_FALSE(ItemShown(in.lblIncome));
    EXPECT_TRUE(ItemShown(in.Acts[praTSAPreTax].ContribDollar) || ItemShown(in.Acts[praTSAPreTax].ContribPercent));
    EXPECT_FALSE(ItemShown(in.Acts[praTSAPreTax].ContribDisplay));
    // "Current" shows read-only texts instead.
    int scenarioChanges = 0;
    in.OnActiveScenarioChanged = [&](QObject*) { ++scenarioChanges; };
    in.icbScenario->SetEditValue(static_cast<int>(pitCurrent));
    EXPECT_EQ(in.ActiveScenario(), pitCurrent);
    EXPECT_EQ(scenarioChanges, 1);
    EXPECT_FALSE(ItemShown(in.curIncome));
    EXPECT_TRUE(ItemShown(in.lblIncome));
    EXPECT_FALSE(ItemShown(in.Acts[praTSAPreTax].ContribDollar));
    EXPECT_FALSE(ItemShown(in.Acts[praTSAPreTax].ContribPercent));
    EXPECT_TRUE(ItemShown(in.Acts[praTSAPreTax].ContribDisplay));
    EXPECT_TRUE(in.QuickChangeToolbar()->tbContrib->isHidden()) << "no contribution slider for Current";

    // Four scenarios; the 1040 ones join and the active scenario stays.
    EXPECT_EQ(in.icbScenario->ItemCount(), 4);
    in.SetAllow1040Scenarios(true);
    EXPECT_EQ(in.icbScenario->ItemCount(), 6);
    EXPECT_EQ(in.icbScenario->Item(4).Description, u"Whole Year"_s);
    EXPECT_EQ(in.icbScenario->Item(5).Description, u"Partial Year"_s);
    EXPECT_EQ(in.icbScenario->EditValue().toInt(), static_cast<int>(pitCurrent));
    in.SetAllow1040Scenarios(false);
    EXPECT_EQ(in.icbScenario->ItemCount(), 4);
}

TEST_F(PayProjWindow, InputRulesOfTheFrame)
{
    EnterPay(3000);
    FillPersonRow();
    Open(pitProposed1);
    TframePayProjInput& in = Input();
    int changes = 0;
    in.OnDataChanged = [&](QObject*) { ++changes; };

    // A value the agent leaves unchanged reports nothing; a changed one does.
    in.curRaises->SetText(QString::number(in.curRaises->Value()));
    in.curRaises->ValidateEdit();
    EXPECT_EQ(changes, 0);
    in.curRaises->SetText(u"3"_s);
    in.curRaises->ValidateEdit();
    EXPECT_EQ(changes, 1);

    // An empty retirement age is written as 65.
    in.speRetireAge->Clear();
    in.AssignFromEditors();
    EXPECT_EQ(in.Person()->RetireAgeInt(), 65);

    // The life-expectancy editor of the chosen method shows.
    const struct
    {
        TLifeExpectMethod Method;
        bool Age, Added, Percentile;
    } methods[] = {{lemIRSTables, false, false, false},
                   {lemIRSTablesPlusYears, false, true, false},
                   {lemAge, true, false, false},
                   {lemPercentile, false, false, true}};
    for (const auto& m : methods)
    {
        in.icbLifeExpectMethod->SetEditValue(static_cast<int>(m.Method));
        EXPECT_EQ(ItemShown(in.curLifeExpectAge), m.Age) << int(m.Method);
        EXPECT_EQ(ItemShown(in.curLifeExpectAddYears), m.Added) << int(m.Method);
        EXPECT_EQ(ItemShown(in.curLifeExpectPercentile), m.Percentile) << int(m.Method);
    }

    // Down in a contribution editor opens the account's menu of the current
    // contribution.
    QTest::keyClick(in.Acts[praTSAPreTax].ContribDollar->InnerEdit(), Qt::Key_Down);
    auto* opened = in.findChild<QMenu*>(u"dxpumContrib"_s);
    ASSERT_NE(opened, nullptr);
    ASSERT_GE(opened->actions().size(), 2);
    EXPECT_EQ(opened->actions().at(1)->text(), u"&Change Future Contributions"_s);
    opened->hide();

    // A future contribution of the maximum hides the yearly increase.
    TPayActContribChange* change = Check(pitProposed1).ContribChanges().GetChanges(praTSAPreTax);
    ASSERT_NE(change, nullptr);
    QMenu* menu = in.ContribMenu(praTSAPreTax, dpctToday);
    menu->actions().at(1)->trigger();   // "&Change Future Contributions"
    EXPECT_TRUE(change->ChangeContrib());
    change->SetIncContribMethod(sadimIncContribValue);
    menu = in.ContribMenu(praTSAPreTax, dpctFuture);
    QAction* dollars = nullptr;
    QAction* maximum = nullptr;
    for (QAction* a : menu->actions())
    {
        if (a->text() == u"&Dollars per Paycheck"_s)
            dollars = a;
        if (a->text() == u"&Maximum Contribution"_s)
            maximum = a;
    }
    ASSERT_NE(dollars, nullptr);
    ASSERT_NE(maximum, nullptr);
    dollars->trigger();
    EXPECT_FALSE(in.Acts[praTSAPreTax].FutureGroup->isHidden());
    EXPECT_FALSE(in.Acts[praTSAPreTax].IncGroup->isHidden());
    EXPECT_TRUE(ItemShown(in.Acts[praTSAPreTax].IncDollar));
    maximum->trigger();
    EXPECT_EQ(change->FutureContribMethod(), radmMaximum);
    EXPECT_TRUE(in.Acts[praTSAPreTax].IncGroup->isHidden());
    EXPECT_TRUE(ItemShown(in.Acts[praTSAPreTax].FutureMax));
}

TEST_F(PayProjWindow, AQuickChangeReachesTheEditorsAndTheCase)
{
    EnterPay(3000);
    FillPersonRow();
    Open(pitProposed1);
    TframePayProjInput& in = Input();
    TframePayProjQuickChange* bar = in.QuickChangeToolbar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsVisible());
    bar->tbAccumROR->setValue(75);
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::fabs(in.curAccumROR->Value() - 7.5) < 1e-9; }, 2000));
    EXPECT_DOUBLE_EQ(in.Person()->DCAct()->AccumROR(), 7.5);
}

TEST_F(PayProjWindow, TheEmployerDecidesThePlanAccounts)
{
    EnterPay(3000, PayProjBayCollege);   // no 457 plan
    FillPersonRow();
    Open(pitProposed1);
    TRetirePerson* person = Input().Person();
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->PensionAccounts().Count(), 0);
    EXPECT_TRUE(Input().Acts[pra457PreTax].Group->isHidden());
    TDCAccount* tsa = person->DCAct();
    ASSERT_NE(tsa, nullptr);
    // A mark that no load writes: a rebuilt account starts without it. (Its
    // address would not tell: the new account may take the old one's freed
    // memory.)
    tsa->SetTag(7321);
    // Stored without the 457: its column keeps what it held.
    FWindow->Projections()->SaveClient();
    EXPECT_DOUBLE_EQ(ReadPayProjPersonRow(FDM->GetCSDataset(csClient)).PayProj457Balance, 5000);
    // A reload after an employer change rebuilds the TSA account, also when
    // its plan did not change.
    FWindow->Projections()->LoadClient(true);
    ASSERT_NE(person->DCAct(), nullptr);
    EXPECT_EQ(person->DCAct()->Tag(), 0) << "the account was kept, not rebuilt";
    EXPECT_EQ(person->DCAct()->ActBalance(), Currency(20000));
}

TEST_F(PayProjWindow, APaycheckCountOfItsOwnPutsDepositsOnEveryCheck)
{
    EnterPay(3000);
    FillPersonRow();
    Check(pitCurrent).SetOverrideERPayPerYear(true);
    Check(pitProposed1).SetOverrideERPayPerYear(true);
    TfrmPaycheckProjections& view = Open(pitProposed1);
    view.LoadClient(true);
    TRetirePerson* person = Input().Person();
    auto* tsaPlan = dynamic_cast<TDCPlan*>(person->DCAct()->Plan());
    ASSERT_NE(tsaPlan, nullptr);
    ASSERT_NE(tsaPlan->EEContrib().SkipPaycheckDepSchedule(), nullptr);
    EXPECT_EQ(tsaPlan->EEContrib().SkipPaycheckDepSchedule()->Count(), 0);
    ASSERT_EQ(person->PensionAccounts().Count(), 1);
    auto* f457Plan = dynamic_cast<TDCPlan*>(person->PensionAccounts()[0]->Plan());
    ASSERT_NE(f457Plan, nullptr);
    EXPECT_EQ(f457Plan->EEContrib().SkipPaycheckDepSchedule() ? f457Plan->EEContrib().SkipPaycheckDepSchedule()->Count()
                                                              : 0,
              0);
}

TEST_F(PayProjWindow, TheSpousesPaycheckIsProjectedForTheSpouse)
{
    EnterPay(3000);
    FillPersonRow();
    FWindow->AddSpousePaycheck();
    FWindow->dmPayCalc().AssignNewEmployerFile(csSpouse, PayProjBayCollege);
    EnterPay(2200, PayProjBayCollege);
    ASSERT_EQ(FWindow->ActivePerson(), csSpouse);
    TfrmPaycheckProjections& view = Open(pitProposed1);
    EXPECT_EQ(view.ActivePerson(), csSpouse);
    EXPECT_EQ(FWindow->ActivePerson(), csSpouse);
    TRetirePerson* person = Input().Person();
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person, view.RetireCalcs().Spouse());
    ASSERT_NE(person->DCAct(), nullptr);
    EXPECT_EQ(person->PensionAccounts().Count(), 0) << "the spouse's employer has no 457";
    EXPECT_TRUE(Input().Acts[pra457PreTax].Group->isHidden());
    EXPECT_EQ(Input().curIncome->Value(), 2200);
}

TEST(PayProjInputWidth, SmallWidthChangesAreNotReported)
{
    const struct
    {
        int Last, Now;
        bool Reported;
    } cases[] = {{-100, 300, true}, {300, 305, false}, {300, 295, false}, {300, 306, true}, {300, 294, true}};
    for (const auto& c : cases)
        EXPECT_EQ(TframePayProjInput::WidthChangeReported(c.Last, c.Now), c.Reported) << c.Last << " " << c.Now;
}

TEST_F(PayProjWindow, StoredValuesOutsideTheirRangeAndTheOtherAccounts)
{
    EnterPay(3000);
    FillPersonRow(65, 7);   // a method that does not exist
    // One other account stored for the client.
    TdmOtherActs others(FDM->DBAccess(), [this] { return FDM->ClientID(); });
    TSavingsActs stored(nullptr);
    TSavingsAct* ira = stored.AddDefault(-1);
    ira->SetName(u"Rollover IRA"_s);
    ira->SetBalance(Currency(12000));
    others.LiteUpdateDeleteSavingsActs(FDM->ClientID(), csClient, stored);

    TfrmPaycheckProjections& view = Open(pitProposed1);
    EXPECT_EQ(Input().Person()->RetireLifeExpectMethod(), lemIRSTables);
    ASSERT_EQ(view.RetireCalcs().SavingsActs().Count(), 1);
    EXPECT_EQ(view.RetireCalcs().SavingsActs()[0]->Name(), u"Rollover IRA"_s);
    view.UpdateCalcs();
    EXPECT_EQ(Input().lblOtherBalances->text(), FormatCurrencyText(12000, 0));
    // Read on the first load only: a later load keeps the case's accounts.
    view.RetireCalcs().SavingsActs()[0]->SetBalance(Currency(13000));
    view.LoadClient(false);
    EXPECT_EQ(view.RetireCalcs().SavingsActs()[0]->Balance(), Currency(13000));
    // An account added in the other-accounts window is a change of the
    // projection once the window is left.
    int changes = 0;
    Input().OnDataChanged = [&](QObject*) { ++changes; };
    Input().ShowActEditor();
    TfrmPayProjActs* acts = Input().OtherActsWindow();
    ASSERT_NE(acts, nullptr);
    EXPECT_TRUE(acts->isVisible());
    EXPECT_TRUE(acts->CurrentActNames().contains(Input().TSAName())) << "the employer accounts' names are taken";
    EXPECT_TRUE(acts->OnGetClientActNames && acts->OnGetClientActNames().isEmpty())
        << "the client has no known-income or lump-sum accounts";
    acts->AddRow();
    ASSERT_TRUE(acts->SetRowBalance(1, 500));
    acts->Deactivate();
    EXPECT_FALSE(acts->isVisible());
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(view.RetireCalcs().SavingsActs().Count(), 2);
    view.UpdateCalcs();
    EXPECT_EQ(Input().lblOtherBalances->text(), FormatCurrencyText(13500, 0));
    view.RetireCalcs().SavingsActs().DeleteActID(-1);
    // Stored with the client.
    view.SaveClient();
    TSavingsActs back(nullptr);
    others.LoadLiteSavingsActs(FDM->ClientID(), csClient, back);
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back[0]->Balance(), Currency(13000));
}

TEST_F(PayProjWindow, BadInputsAreListedInsteadOfFigures)
{
    EnterPay(3000);
    FillPersonRow(40);   // 44 today: retiring at 40 is in the past
    TfrmPaycheckProjections& view = Open(pitProposed1);
    view.UpdateCalcs();
    ASSERT_FALSE(view.InputMessages().isEmpty());
    EXPECT_TRUE(view.InputMessages()[0].contains(u"before today"_s)) << view.InputMessages()[0].toStdString();
    EXPECT_FALSE(view.lblInputMessages->isHidden());
    EXPECT_EQ(view.lblInputMessages->text(), view.InputMessages().join(u"\n"_s));
    // A later age clears the list.
    Input().speRetireAge->SetValue(67);
    Input().AssignFromEditors();
    view.UpdateCalcs();
    EXPECT_TRUE(view.InputMessages().isEmpty());
    EXPECT_TRUE(view.lblInputMessages->isHidden());
    // No editor shows NaN or infinity.
    for (QLabel* label : Input().findChildren<QLabel*>())
    {
        EXPECT_FALSE(label->text().contains(u"nan"_s, Qt::CaseInsensitive)) << label->objectName().toStdString();
        EXPECT_FALSE(label->text().contains(u"inf"_s, Qt::CaseInsensitive)) << label->objectName().toStdString();
    }
}

// The cost-of-waiting page puts the editors' values into the case once
// before its update, where the print data module used to ask for them
// before and after its baseline, and printing shows the rows it made for
// the report. After slider steps, after editors changed without a change
// being reported, and after printing, the page shows the rows the data
// module makes with the editors assigned around the baseline, and the case
// ends as that leaves it.
TEST_F(PayProjWindow, TheCostOfWaitingShowsTheRowsOfTheEditorsAssignedAroundItsBaseline)
{
    TfrmPaycheckProjections& view = OpenWithTheCostOfWaiting();
    TdmPayProjPrint& dm = *view.ProjPrint();
    TframePayProjCalcCTW* page = ShowCostOfWaitingPage(view);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(view.InputMessages().isEmpty());

    auto shown = [&] {
        std::vector<double> v;
        for (const TPayProjCTWRow& row : page->Rows()->Rows())
            v.insert(v.end(), {row.Year.YearsToWait(), row.Year.ActBalance(), row.Year.AvgPayout(),
                               row.Year.BalanceDollarChange(), row.Year.PayoutPercentChange()});
        TRetireSavingValues& values = view.RetireCalcs().RetireValues();
        v.push_back(values.GetDirty() ? 1 : 0);
        for (int m = 0; m < values.MonthlyValuesNoCalc().Count(); ++m)
        {
            const TRetireValuesTimePeriod& t = *values.MonthlyValuesNoCalc().Items(m);
            v.insert(v.end(), {t.Shortfall().ToDouble(), t.GetTotalIncome({}, {}, rittAfterTax, {}).ToDouble()});
        }
        return v;
    };
    auto aroundTheBaseline = [&] {
        dm.SetOnAssignScenario([this](TdmPayProjPrint*, TPayProjScenario) { Input().AssignFromEditors(); });
        page->UpdateDisplay();
        dm.SetOnAssignScenario({});
        return shown();
    };
    auto silently = [&](const std::function<void()>& aChange) {
        Input().StartLoading();
        aChange();
        Input().EndLoading();
    };
    const int ctwTab = view.pgctrlCalcPages->currentIndex();
    auto showAgain = [&] {
        view.pgctrlCalcPages->setCurrentIndex(ctwTab == 0 ? 1 : 0);
        view.pgctrlCalcPages->setCurrentIndex(ctwTab);
    };

    for (int step = 0; step < 2; ++step)
    {
        SCOPED_TRACE(step);
        ASSERT_TRUE(StepTheContributionSlider(*page, 3 + step));
        EXPECT_EQ(shown(), aroundTheBaseline());
    }

    silently([&] { Input().curAccumROR->SetValue(8); });
    showAgain();
    EXPECT_DOUBLE_EQ(Input().Person()->DCAct()->AccumROR(), 8) << "the editors went into the case";
    EXPECT_EQ(shown(), aroundTheBaseline());

    silently([&] { Input().curPayoutROR->SetValue(5); });
    view.PreparePrint();
    EXPECT_DOUBLE_EQ(Input().Person()->DCAct()->OwnPayoutROR(), 5);
    const std::vector<double> printed = shown();
    EXPECT_EQ(printed, aroundTheBaseline());
    ASSERT_EQ(dm.CTWYears().Count(), static_cast<int>(page->Rows()->Rows().size()));
    EXPECT_EQ(dm.CTWYears().First()->ActBalance(), printed.at(1)) << "the report's rows are the page's";
}

// The waits on a pool's threads, each on a copy of the window's case (its
// 403(b) made from the employer's setup by the window, not from the plan
// library), give the page the rows of the waits one after another on the
// case, bit for bit, after slider steps and when printing.
TEST_F(PayProjWindow, TheWaitsOnThreadsShowTheRowsOfTheWaitsOneAfterAnother)
{
    TfrmPaycheckProjections& view = OpenWithTheCostOfWaiting();
    TdmPayProjPrint& dm = *view.ProjPrint();
    TPayProjWaitPool pool(4);
    TPayProjWaitPool* const windows = dm.WaitPool();
    dm.SetWaitPool(&pool);
    const auto putBack = qScopeGuard([&] { dm.SetWaitPool(windows); });
    TframePayProjCalcCTW* page = ShowCostOfWaitingPage(view);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(view.InputMessages().isEmpty());

    auto figures = [&] {
        std::vector<double> v;
        for (int i = 0; i < dm.CTWYears().Count(); ++i)
        {
            const TPayPrjoCTWYear& r = *dm.CTWYears().Items(i);
            v.insert(v.end(), {r.YearsToWait(), r.ActBalance(), r.AvgPayout()});
        }
        TRetireSavingValues& values = view.RetireCalcs().RetireValues();
        v.push_back(values.GetDirty() ? 1 : 0);
        for (int m = 0; m < values.MonthlyValuesNoCalc().Count(); ++m)
            v.push_back(values.MonthlyValuesNoCalc().Items(m)->GetTotalIncome({}, {}, rittAfterTax, {}).ToDouble());
        return v;
    };
    auto oneAfterAnother = [&](const std::function<void()>& aUpdate) {
        dm.SetWaitPool(nullptr);
        aUpdate();
        dm.SetWaitPool(&pool);
        EXPECT_EQ(dm.WaitsOnWorkers(), 0);
        return figures();
    };

    for (int step = 0; step < 2; ++step)
    {
        SCOPED_TRACE(step);
        ASSERT_TRUE(StepTheContributionSlider(*page, 3 + step));
        EXPECT_EQ(dm.WaitsOnWorkers(), dm.CTWYears().Count() - 1);
        ASSERT_GE(dm.CTWYears().Count(), 2);
        const std::vector<double> onThreads = figures();
        EXPECT_EQ(onThreads, oneAfterAnother([&] { page->UpdateDisplay(); }));
    }
    view.PreparePrint();
    EXPECT_GT(dm.WaitsOnWorkers(), 0);
    const std::vector<double> printed = figures();
    EXPECT_EQ(printed, oneAfterAnother([&] { view.PreparePrint(); }));
}

TEST_F(PayProjWindow, PictureOfTheAccountProjections)
{
    // The program's own pages, in their tab order.
    RegisterPayProjGridsPage();
    RegisterPayProjCostOfWaitingPage();
    EnterPay(3000);
    FillPersonRow();
    Check(pitCurrent).SetTSADollar(Currency(150));
    FWindow->show();
    FWindow->resize(1366, 768);
    TfrmPaycheckProjections& view = Open(pitProposed1);
    Check(pitProposed1).SetTSADollar(Currency(300));
    view.LoadClient(false);
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_EQ(view.pgctrlCalcPages->count(), 2);
    ASSERT_NE(view.CalcPage(0), nullptr) << "the first page shows";
    EXPECT_TRUE(view.InputMessages().isEmpty());
    ASSERT_TRUE(QDir().mkpath(PELX_ARTIFACTS_DIR));
    const QImage picture = FWindow->grab().toImage().convertToFormat(QImage::Format_Indexed8, Qt::AvoidDither);
    EXPECT_EQ(picture.size(), QSize(1366, 768));
    EXPECT_TRUE(picture.save(QStringLiteral(PELX_ARTIFACTS_DIR) + u"/calculator-paycheck-projections-1366x768.png"_s));
}
