/*
 * Hosts the account projections of one person at a time: an input frame on the left, tabbed
 * calculation pages on the right and a quick-change panel below them. The frame's editors fill one
 * shared TRetireCalcs case, which the pages and the print data module work on. Each edit goes
 * through InputDataChanged, which queues a single UpdateCalcs; that refreshes the visible page and
 * tells the other created pages that their data changed. SetdmPayCalcs belongs before the first
 * SetActiveScenario, which hands that module to the input frame it creates. LoadClient and
 * SaveClient move values between the case and the person's dataset row.
 */
#include "paycalc/ui/PayProj.h"

#include "core/types/Exception.h"
#include "database/Masterdm.h"
#include "database/modules/OtherActsDM.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireCalcs.h"
#include "paycalc/PayProjCalc.h"
#include "paycalc/PayProjClientData.h"
#include "paycalc/PayProjPlans.h"
#include "paycalc/PayProjPrint.h"
#include "paycalc/PayProjWaitPool.h"
#include "paycalc/ui/PayProjInput.h"
#include "paycalc/ui/PayProjQuickChange.h"
#include "paycheck/ERRetSysContrib.h"
#include "paycheck/Employer.h"
#include "paycheck/Paycheck.h"
#include "paycheck/dmPayCalc.h"
#include "platform/report/ReportGraphics.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/DCRothAccount.h"
#include "plans/accounts/PensionAccount.h"
#include "plans/contrib/EEContrib.h"
#include "plans/model/PensionPlan.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The generic plan a projection account starts from: the employer's setup
// is copied into it.
std::unique_ptr<TDCPlan> PayProjGenericPlan()
{
    auto plan = std::make_unique<TDCPlan>();
    plan->SetPlanID(PayProjGenericDCPlanID);
    plan->EEContrib().SetAllowElective(true);
    return plan;
}

// A NaN or infinite value becomes zero before the conversion to Currency; 1250.5 goes through as
// it is.
Currency PayProjDollars(double aValue)
{
    return Currency(std::isfinite(aValue) ? aValue : 0.0);
}

}   // namespace

// Builds only the splitters, the message label and an empty tab control. The tabs come with
// SetdmPayCalcs, the input and quick-change frames with the first SetActiveScenario.
TfrmPaycheckProjections::TfrmPaycheckProjections(TdmMaster& aMaster, QWidget* aOwner)
    : TPELXBaseForm(aOwner, u"frmPaycheckProjections"_s), FMaster(aMaster),
      FRetireCalcs(std::make_unique<TRetireCalcs>(false))
{
    setWindowTitle(u"Account Projections"_s);
    setProperty("HelpContext", HelpContext);
    setWindowFlags(Qt::Widget);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    splInput = new QSplitter(Qt::Horizontal, this);
    splInput->setObjectName(u"splInput"_s);
    layout->addWidget(splInput);

    pnlPages = new QWidget;
    auto* pages = new QVBoxLayout(pnlPages);
    pages->setContentsMargins(0, 0, 0, 0);
    lblInputMessages = new QLabel;
    lblInputMessages->setObjectName(u"lblInputMessages"_s);
    lblInputMessages->setWordWrap(true);
    lblInputMessages->setStyleSheet(u"QLabel { color: #a00000; padding: 6px; }"_s);
    lblInputMessages->hide();
    pages->addWidget(lblInputMessages);
    splFooter = new QSplitter(Qt::Vertical);
    splFooter->setObjectName(u"splFooter"_s);
    pgctrlCalcPages = new QTabWidget;
    pgctrlCalcPages->setObjectName(u"pgctrlCalcPages"_s);
    pnlFooter = new QWidget;
    pnlFooter->setObjectName(u"pnlFooter"_s);
    auto* footer = new QVBoxLayout(pnlFooter);
    footer->setContentsMargins(8, 4, 8, 4);
    splFooter->addWidget(pgctrlCalcPages);
    splFooter->addWidget(pnlFooter);
    // Extra height goes to the pages; the footer keeps the height UpdateCalcs gives it.
    splFooter->setStretchFactor(0, 1);
    splFooter->setStretchFactor(1, 0);
    pages->addWidget(splFooter, 1);
    splInput->addWidget(pnlPages);
    splInput->setStretchFactor(0, 1);
    // Adding the first tab makes it current and fires this signal while SetdmPayCalcs has not yet
    // made the print data module. The check on FdmProjPrint keeps a page from being created
    // without it, and aIndex is -1 when there is no current tab.
    connect(pgctrlCalcPages, &QTabWidget::currentChanged, this, [this](int aIndex) {
        if (FdmProjPrint && aIndex >= 0)
            ShowCalcPage(aIndex);
    });

    resize(1087, 749);
    setMinimumSize(400, 400);
}

// Members such as FRetireCalcs and FdmProjPrint are destroyed before the QWidget base deletes its
// children, so leaving the pages to Qt would let them outlive their data. Deleting a child here
// also takes it off its parent, so Qt does not delete it again.
TfrmPaycheckProjections::~TfrmPaycheckProjections()
{
    // The pages and frames go before the data they show.
    for (TframePayProjBaseCalc* page : FCalcPages)
        delete page;
    FCalcPages.clear();
    delete FframeInput;
    FframeInput = nullptr;
    delete FframeQuickChange;
    FframeQuickChange = nullptr;
}

void TfrmPaycheckProjections::SetdmPayCalcs(TdmPayCalc* aValue)
{
    FdmPayCalcs = aValue;
    CreateCalcPageTabs();
    FdmProjPrint = std::make_unique<TdmPayProjPrint>(*FdmPayCalcs, *FRetireCalcs);
    FdmProjPrint->SetActivePerson(FActivePerson);
    // The thread pool is made once and kept, while the print data module is new on each call and
    // has to be given the pool and the active person again.
    if (!FWaitPool)
        FWaitPool = std::make_unique<TPayProjWaitPool>(TPayProjWaitPool::DefaultThreadCount());
    FdmProjPrint->SetWaitPool(FWaitPool.get());
}

// The first call creates both frames, later calls only pass the scenario on. The input frame has
// to come first, because the quick-change frame takes its paycheck from it, and FActiveScenario is
// set before either since both read it while being created.
void TfrmPaycheckProjections::SetActiveScenario(TPaycheckIllustrationType aValue)
{
    FActiveScenario = aValue;
    if (FframeInput) {
        FframeInput->SetActiveScenario(aValue);
        return;
    }
    CreateInputFrame();
    CreateQuickChangeFrame();
}

void TfrmPaycheckProjections::SetActivePerson(TClientSpouse aValue)
{
    FActivePerson = aValue;
    // The case needs a spouse before the frames and the print data module are switched to that
    // person. Going back to the client leaves the spouse in the case.
    if (aValue == csSpouse && !FRetireCalcs->HasSpouse())
        FRetireCalcs->SetHasSpouse(true);
    // Both frames are created together, so the check on the input frame covers the quick-change
    // frame too.
    if (FframeInput) {
        FframeInput->SetActivePerson(aValue);
        FframeQuickChange->SetActivePerson(aValue);
    }
    if (FdmProjPrint)
        FdmProjPrint->SetActivePerson(aValue);
}

bool TfrmPaycheckProjections::Allow1040Scenarios() const
{
    return FframeInput && FframeInput->Allow1040Scenarios();
}

// Without an input frame the value is not kept, so call this after SetActiveScenario.
void TfrmPaycheckProjections::SetAllow1040Scenarios(bool aValue)
{
    if (FframeInput)
        FframeInput->SetAllow1040Scenarios(aValue);
}

bool TfrmPaycheckProjections::HasCostToWaitTab() const
{
    for (const TframePayProjBaseCalc* page : FCalcPages)
        if (page->IsCTW())
            return true;
    return false;
}

// A page is looked up as the direct child of its tab's sheet. Null means an index out of range or
// a sheet still empty, which is how ShowCalcPage knows that it has to create the page.
TframePayProjBaseCalc* TfrmPaycheckProjections::CalcPage(int aIndex) const
{
    QWidget* tab = pgctrlCalcPages->widget(aIndex);
    return tab ? tab->findChild<TframePayProjBaseCalc*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void TfrmPaycheckProjections::CreateInputFrame()
{
    FframeInput = new TframePayProjInput(nullptr, FdmPayCalcs);
    FframeInput->SetRetireCalcs(FRetireCalcs.get());
    FframeInput->OnDataChanged = [this](QObject*) { InputDataChanged(true); };
    // Width requests are ignored until DoShow has set FShowing; AfterCreate queues the first fit
    // itself.
    FframeInput->OnWidthRequiredChanged = [this](QObject*) {
        if (FShowing)
            FitInputFrameWidth();
    };
    // The user can switch the scenario inside the frame. The form's copy has to follow, because
    // ShowCalcPage hands that copy to the pages.
    FframeInput->OnActiveScenarioChanged = [this](QObject*) { FActiveScenario = FframeInput->ActiveScenario(); };
    FframeInput->OnEditSetup = [this](QObject*, const QString& aSetupName, const QString& aInitDetails) {
        if (OnEditSetup)
            OnEditSetup(this, aSetupName, aInitDetails);
    };
    // The names are read from the database at each request, with the client ID fetched through the
    // callback, so the list follows the client open at that moment.
    FframeInput->OnGetClientActNames = [this] {
        TClientRetireActInfoList acts;
        TdmOtherActs others(FMaster.DBAccess(), [this] { return FMaster.ClientID(); });
        others.GetClientActNames(acts, TRetireClientActTypeSet{rcatKnownIncome, rcatLumpSum});
        QStringList names;
        for (int i = 0; i < acts.Count(); ++i)
            names << acts[i]->Name();
        return names;
    };
    FframeInput->SetActivePerson(FActivePerson);
    FframeInput->SetActiveScenario(FActiveScenario);
    // The frame takes index 0 and moves the pages to index 1, so the stretch factors are set
    // again: extra width goes to the pages.
    splInput->insertWidget(0, FframeInput);
    splInput->setStretchFactor(0, 0);
    splInput->setStretchFactor(1, 1);
    ConfigControls(FframeInput);
}

void TfrmPaycheckProjections::CreateQuickChangeFrame()
{
    FframeQuickChange = new TframePayProjQuickChange(pnlFooter);
    pnlFooter->layout()->addWidget(FframeQuickChange);
    FframeQuickChange->SetActivePerson(FActivePerson);
    FframeQuickChange->SetPaycheck(FframeInput->GetActivePaycheck());
    FframeInput->SetQuickChangeToolbar(FframeQuickChange);
    FframeQuickChange->SetActiveScenario(FActiveScenario);
}

// Makes one empty sheet for each page class; the page itself is created when its tab is first
// shown. CreateCalcPage finds the class again by the tab's text, so titles have to be distinct and
// must stay unchanged once the tabs exist.
void TfrmPaycheckProjections::CreateCalcPageTabs()
{
    const TframePayProjBaseCalcClassList& classes = PayProjCalcFrameClasses();
    for (int i = 0; i < classes.Count(); ++i) {
        auto* sheet = new QWidget;
        sheet->setObjectName(u"tsCalcPage%1"_s.arg(i));
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        pgctrlCalcPages->addTab(sheet, classes[i].PageTitle);
    }
}

void TfrmPaycheckProjections::CreateCalcPage(int aIndex)
{
    const TframePayProjBaseCalcClass* cls = PayProjCalcFrameClasses().ByTitle(pgctrlCalcPages->tabText(aIndex));
    QWidget* sheet = pgctrlCalcPages->widget(aIndex);
    if (!cls || !sheet)
        return;
    TframePayProjBaseCalc* page = cls->Create(sheet, FdmPayCalcs, FdmProjPrint.get());
    page->SetProjectionCase(FRetireCalcs.get());
    sheet->layout()->addWidget(page);
    FCalcPages.push_back(page);
    // A page created late has missed earlier skin changes. The call goes to each created page, so
    // the new one has to be in FCalcPages by now.
    SkinChanged();
}

void TfrmPaycheckProjections::ShowCalcPage(int aIndex)
{
    ShowCalcPage(aIndex, false);
}

// Creates the page on first use, then either shows figures already projected (aFiguresCurrent,
// used by PreparePrint) or has the page update its display.
void TfrmPaycheckProjections::ShowCalcPage(int aIndex, bool aFiguresCurrent)
{
    if (aIndex < 0 || aIndex >= pgctrlCalcPages->count())
        return;
    if (!CalcPage(aIndex))
        CreateCalcPage(aIndex);
    TframePayProjBaseCalc* page = CalcPage(aIndex);
    if (!page)
        return;
    // The form's own setters do not reach the pages, so person and scenario are handed over each
    // time a page is shown.
    page->SetActivePerson(FActivePerson);
    page->SetActiveScenario(FActiveScenario);
    // Relies on ShowInputMessages having refreshed the list. Leaving here skips ClearDirty, so the
    // page does not count as up to date while messages stand.
    if (!FInputMessages.isEmpty()) {
        page->DataChanged();   // nothing to show until the inputs can be projected
        return;
    }
    if (aFiguresCurrent) {
        page->ShowCurrentFigures();
    } else {
        if (page->IsCTW())
            AssignEditorsForCostOfWaiting();
        page->UpdateDisplay();
    }
    page->ClearDirty();
}

void TfrmPaycheckProjections::AssignEditorsForCostOfWaiting()
{
    if (!FframeInput || !FdmProjPrint)
        return;
    // The editors' values go into the case once, where the cost of waiting
    // used to ask for them before and after its baseline: going in again
    // they change nothing, and the print data module, told the scenario the
    // case now carries, projects the case once for the baseline and the case
    // it leaves rather than before and after the waits.
    FframeInput->AssignFromEditors();
    FdmProjPrint->SetPropScenario(FframeInput->ActiveScenario());
}

void TfrmPaycheckProjections::AfterCreate()
{
    TPELXBaseForm::AfterCreate();
    if (FdmPayCalcs && FframeInput)
        LoadClient(false);
    // The fit waits for the event loop, so that it measures the widths after the pending creation
    // work rather than in the middle of it.
    QTimer::singleShot(0, this, [this] { FitInputFrameWidth(); });
}

void TfrmPaycheckProjections::DoShow()
{
    TPELXBaseForm::DoShow();
    FShowing = true;
    if (FframeInput)
        FframeInput->Activate();
}

void TfrmPaycheckProjections::resizeEvent(QResizeEvent* aEvent)
{
    TPELXBaseForm::resizeEvent(aEvent);
    if (FframeQuickChange)
        FframeQuickChange->UpdateDisplay();
}

// Gives the input frame its required width plus 5, unless it already has 0 to 10 to spare. With
// 300 required, a width of 305 stays; at 340 out of a total of 1000 the excess is 40, and the
// sizes become 305 and 695. The added 5 lies inside the tolerance, so a second call changes
// nothing.
void TfrmPaycheckProjections::FitInputFrameWidth()
{
    if (!FframeInput)
        return;
    const int required = FframeInput->RequiredWidth();
    const int excess = FframeInput->width() - required;
    if (excess >= 0 && excess <= 10)
        return;
    QList<int> sizes = splInput->sizes();
    if (sizes.size() < 2)
        return;
    const int total = sizes[0] + sizes[1];
    sizes[0] = required + 5;
    sizes[1] = std::max(0, total - sizes[0]);
    splInput->setSizes(sizes);
}

// Gives the person the accounts of the active paycheck's employer and copies the employer's plan
// terms into them. It does nothing without a person or an employer. LoadClient runs it before
// filling in balances, because the accounts have to exist by then.
void TfrmPaycheckProjections::SetupPlanAccounts(bool aResetPlans)
{
    auto* person = FframeInput ? FframeInput->Person() : nullptr;
    TPaycheck* pay = FframeInput ? FframeInput->GetActivePaycheck() : nullptr;
    TEmployer* er = pay ? pay->Employer() : nullptr;
    if (!person || !er)
        return;
    // The generic plan is made from the employer's setup, not looked up.
    person->SetOnGetPensionPlanType([](TRetirePerson*, int aPlanID, bool& aAssigned, TPensionPlanType& aType) {
        // Both callbacks answer only for the generic plan ID and leave the outputs alone for
        // others. They are in place before SetPlanID runs below.
        if (aPlanID == PayProjGenericDCPlanID) {
            aAssigned = true;
            aType = pptDC;
        }
    });
    person->SetOnGetPensionAct([this](TRetirePerson* aPerson, int aPlanID, TPensionPlanType, TPensionAccount*& aAct) {
        if (aPlanID != PayProjGenericDCPlanID)
            return;
        auto* act = new TDCAccount(&FRetireCalcs->ActMgr(), aPerson);
        act->SetPlan(PayProjGenericPlan());
        aAct = act;
    });

    const TERRetSysContrib& tsa = er->TSA();
    const int planID = PayProjPlanID(tsa);
    if (aResetPlans || person->PlanID() != planID) {
        // On a reset the ID goes through -1, so the next call is a change of ID even when the
        // employer keeps the same plan.
        if (aResetPlans)
            person->SetPlanID(-1);
        person->SetPlanID(planID);
    }
    if (TDCAccount* act = person->DCAct()) {
        if (auto* plan = dynamic_cast<TDCPlan*>(act->Plan())) {
            // Only a plan that is not custom takes its terms from the employer here.
            if (!tsa.IsCustomPlan())
                AssignPlanFromEmployer(*plan, TframePayProjBase::GetHasTSARoth(*er), tsa, tsa.ERMatchesRothContrib());
            if (TIntegerList* skip = plan->EEContrib().SkipPaycheckDepSchedule()) {
                // The schedule of skipped paychecks is built for the employer's own number of pay
                // periods, so it is emptied when the paycheck overrides that number.
                if (pay->OverrideERPayPerYear())
                    skip->Clear();
                else
                    FillSkipPaycheckSchedule(er->PayPerYear(), tsa, *skip);
            }
        }
    }
    UpdateFour57Account(aResetPlans);
}

// Keeps the first entry of the person's pension accounts in step with the employer's 457 plan.
// InputDataChanged calls it on each edit with aResetPlans false, which keeps an account whose plan
// ID still matches, along with its balances. An employer without a 457 empties the list.
void TfrmPaycheckProjections::UpdateFour57Account(bool aResetPlans)
{
    auto* person = FframeInput ? FframeInput->Person() : nullptr;
    TPaycheck* pay = FframeInput ? FframeInput->GetActivePaycheck() : nullptr;
    TEmployer* er = pay ? pay->Employer() : nullptr;
    if (!person || !er)
        return;
    if (!TframePayProjBase::GetHas457(*er)) {
        if (person->PensionAccounts().Count() > 0)
            person->PensionAccounts().Clear();
        return;
    }
    const TERRetSysContrib& f457 = er->Four57();
    const int planID = PayProjPlanID(f457);
    TPensionAccounts& acts = person->PensionAccounts();
    if (acts.Count() > 0 && (aResetPlans || acts[0]->PlanID() != planID))
        acts.Clear();
    TPensionAccount* act = acts.Count() > 0 ? acts[0] : nullptr;
    if (!act) {
        act = person->AddPensionAccount(planID);
        // Adding looks the plan up in the library, which has no generic
        // plan: the account gets its own.
        if (act && !act->Plan() && planID == PayProjGenericDCPlanID)
            act->SetPlan(PayProjGenericPlan());
        // Initialize comes after the plan is set, so that a generic account already has its plan
        // by then.
        if (act)
            act->Initialize();
    }
    auto* dc = dynamic_cast<TDCAccount*>(act);
    if (!dc)
        return;
    if (auto* plan = dynamic_cast<TDCPlan*>(dc->Plan())) {
        if (!f457.IsCustomPlan())
            AssignPlanFromEmployer(*plan, TframePayProjBase::GetHas457Roth(*er), f457, f457.ERMatchesRothContrib());
        if (pay->OverrideERPayPerYear())
            plan->EEContrib().Clear();
        else if (TIntegerList* skip = plan->EEContrib().SkipPaycheckDepSchedule())
            FillSkipPaycheckSchedule(er->PayPerYear(), f457, *skip);
    }
}

void TfrmPaycheckProjections::LoadClient(bool aResetPlans)
{
    if (!FframeInput || !FdmPayCalcs)
        return;
    FframeInput->StartLoading();
    {
        // The destructor ends the loading state when the block is left, also by an exception. The
        // block closes before InputDataChanged, so that call finds the frame no longer loading.
        struct TEndLoading
        {
            TframePayProjInput* Frame;
            ~TEndLoading() { Frame->EndLoading(); }
        } endLoading{FframeInput};

        SetupPlanAccounts(aResetPlans);
        TRetirePerson* person = FframeInput->Person();
        if (person) {
            const TPayProjPersonRow row = ReadPayProjPersonRow(FMaster.GetCSDataset(FActivePerson));
            // A zero date or age, or a month outside 1 to 12, counts as not entered and leaves the
            // person's present value in place.
            if (row.DOB > 0)
                person->SetDOB(row.DOB);
            person->SetRaises(row.Raises);
            person->SetPreRetireCOLA(row.PayProjCOLA);
            if (row.RetireAge > 0)
                person->SetRetireAgeInt(row.RetireAge);
            if (row.RetireMonth >= 1 && row.RetireMonth <= 12)
                person->SetRetireMonth(row.RetireMonth);
            person->SetRetireLifeExpectMethod(static_cast<TLifeExpectMethod>(row.LifeExpectMethod));
            if (row.LifeExpectAge > 0)
                person->SetRetireLifeExpectAgeData(row.LifeExpectAge);
            person->SetRetireLifeExpectAddYears(row.LifeExpectOffset);
            if (TDCAccount* tsa = person->DCAct()) {
                tsa->SetActBalance(PayProjDollars(row.DCBalance));
                tsa->SetAccumROR(row.PayProjAccumROR);
                tsa->SetPayoutROR(row.PayProjPayoutROR);
                if (tsa->AllowRothAct())
                    tsa->RothAct().SetActBalance(PayProjDollars(row.DCRothBalance));
            }
            if (TDCAccount* f457 = TPayProjRules::Four57Act(*person, FframeInput->GetActiveEmployer())) {
                f457->SetActBalance(PayProjDollars(row.PayProj457Balance));
                if (f457->AllowRothAct())
                    f457->RothAct().SetActBalance(PayProjDollars(row.PayProj457RothBalance));
            }
        }
        // Savings accounts are read once in the form's life. Later loads, such as after an
        // employer change, keep the list as edited in memory.
        if (!FOtherActsLoaded) {
            FOtherActsLoaded = true;
            FRetireCalcs->SavingsActs().Clear();
            TdmOtherActs others(FMaster.DBAccess(), [this] { return FMaster.ClientID(); });
            others.LoadLiteSavingsActs(FMaster.ClientID(), FActivePerson, FRetireCalcs->SavingsActs());
        }
        FframeInput->AssignToEditors();
        FframeQuickChange->SetPaycheck(FframeInput->GetActivePaycheck());
        FframeQuickChange->SetActiveScenario(FframeInput->ActiveScenario());
    }
    // Loading is not an edit, so the host is not notified, but the recalculation is still queued.
    InputDataChanged(false);
}

void TfrmPaycheckProjections::SaveClient()
{
    TRetirePerson* person = FframeInput ? FframeInput->Person() : nullptr;
    if (!person)
        return;
    TDBEditDataSet& ds = FMaster.GetCSDataset(FActivePerson);
    // Starting from the stored row keeps the values of fields that are not set below, such as the
    // 457 balances when the person has no such account.
    TPayProjPersonRow row = ReadPayProjPersonRow(ds);
    row.Raises = person->Raises();
    row.PayProjCOLA = person->PreRetireCOLA();
    row.RetireAge = person->RetireAgeInt();
    row.RetireMonth = person->RetireMonth();
    row.LifeExpectMethod = static_cast<int>(person->RetireLifeExpectMethod());
    const double lifeAge = person->RetireLifeExpectAgeCalc();
    // The age is rounded to two decimals: 87.456 becomes 8746 hundredths and is saved as 87.46. A
    // result that is not finite is saved as 0, which LoadClient takes as not entered.
    row.LifeExpectAge = std::isfinite(lifeAge) ? std::round(lifeAge * 100) / 100 : 0;
    row.LifeExpectOffset = person->RetireLifeExpectAddYears();
    bool tsaRoth = false;
    if (TDCAccount* tsa = person->DCAct()) {
        row.DCBalance = tsa->ActBalance().ToDouble();
        row.PayProjAccumROR = tsa->AccumROR();
        row.PayProjPayoutROR = tsa->OwnPayoutROR();
        tsaRoth = tsa->AllowRothAct();
        if (tsaRoth)
            row.DCRothBalance = tsa->RothAct().ActBalance().ToDouble();
    }
    TDCAccount* f457 = TPayProjRules::Four57Act(*person, FframeInput->GetActiveEmployer());
    if (f457) {
        row.PayProj457Balance = f457->ActBalance().ToDouble();
        if (f457->AllowRothAct())
            row.PayProj457RothBalance = f457->RothAct().ActBalance().ToDouble();
    }
    // The flags tell the writer which optional balances have an account behind them: TSA Roth, 457
    // and 457 Roth.
    WritePayProjPersonRow(ds, row, tsaRoth, f457 != nullptr, f457 && f457->AllowRothAct());
    TdmOtherActs others(FMaster.DBAccess(), [this] { return FMaster.ClientID(); });
    others.LiteUpdateDeleteSavingsActs(FMaster.ClientID(), FActivePerson, FRetireCalcs->SavingsActs());
}

// The 457 account is brought up to date first, so that the editors' values go into the right
// account. Several edits before the event loop runs again share one UpdateCalcs: the first sets
// FUpdatePending, the rest find it set.
void TfrmPaycheckProjections::InputDataChanged(bool aNotify)
{
    UpdateFour57Account(false);
    if (FframeInput)
        FframeInput->AssignFromEditors();
    if (aNotify && OnDataChanged)
        OnDataChanged(this);
    if (!FUpdatePending) {
        FUpdatePending = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before the update, so that a change made while it runs can queue another
            // one.
            FUpdatePending = false;
            UpdateCalcs();
        });
    }
}

void TfrmPaycheckProjections::ShowInputMessages()
{
    FInputMessages = FdmProjPrint ? FdmProjPrint->CheckInputs() : QStringList();
    lblInputMessages->setText(FInputMessages.join(u"\n"_s));
    lblInputMessages->setVisible(!FInputMessages.isEmpty());
}

void TfrmPaycheckProjections::UpdateCalcs()
{
    if (FframeQuickChange) {
        pnlFooter->setVisible(FframeQuickChange->IsVisible());
        if (FframeQuickChange->IsVisible()) {
            QList<int> sizes = splFooter->sizes();
            if (sizes.size() == 2) {
                const int total = sizes[0] + sizes[1];
                // The footer gets the height its frame asks for plus 8, the two vertical margins
                // of 4. With a total of 700 and 92 required, the sizes become 600 and 100.
                sizes[1] = FframeQuickChange->RequiredHeight() + 8;
                sizes[0] = std::max(0, total - sizes[1]);
                splFooter->setSizes(sizes);
            }
        }
    }
    if (FframeInput)
        FframeInput->UpdateCalcs();
    // Has to come before the pages, because ShowCalcPage decides by this list whether to project.
    ShowInputMessages();
    const int current = pgctrlCalcPages->currentIndex();
    // Only the visible page is recalculated. Other created pages are told of the change and update
    // when their tab is selected; tabs without a page need nothing.
    for (int i = 0; i < pgctrlCalcPages->count(); ++i) {
        if (i == current)
            ShowCalcPage(i);
        else if (TframePayProjBaseCalc* page = CalcPage(i))
            page->DataChanged();
    }
}

void TfrmPaycheckProjections::EmployerFileChanged()
{
    if (FframeInput)
        FframeInput->EmployerFileChanged();
    // A reset rebuilds the accounts and refills them from the person's row, so balances edited
    // since the last SaveClient give way to the stored ones.
    LoadClient(true);
    UpdateCalcs();
}

void TfrmPaycheckProjections::SetupDataChanged(const TSetupChangedDataSet& /*aDataChanged*/)
{
    if (FframeInput)
        FframeInput->EmployerFileChanged();
}

void TfrmPaycheckProjections::SkinChanged()
{
    for (TframePayProjBaseCalc* page : FCalcPages)
        page->SkinChanged();
}

void TfrmPaycheckProjections::PreparePrint()
{
    if (!FframeInput || !FdmProjPrint)
        return;
    // Puts the editors' values for the active scenario into the paycheck before the inputs are
    // checked.
    if (TPaycheck* pay = FframeInput->GetActivePaycheck())
        FframeInput->AssignActivePaycheck(FframeInput->ActiveScenario(), *pay);
    ShowInputMessages();
    if (!FInputMessages.isEmpty())
        return;
    // The print data module makes every table in one pass (the proposal
    // projected once after the waits and the zero-percent illustration) on
    // the case the editors make; the pages then show those tables rather
    // than making the cost of waiting again.
    FframeInput->AssignFromEditors();
    FdmProjPrint->PreparePrint(FframeInput->ActiveScenario());
    // The tables just made hold for the frame's scenario. If the form's copy differs, the pages
    // work out their own figures instead.
    const bool current = FframeInput->ActiveScenario() == FActiveScenario;
    // Going through each tab also creates pages the user has not opened, so FCalcPages is complete
    // for the loop below and for GetGraphics.
    for (int i = 0; i < pgctrlCalcPages->count(); ++i)
        ShowCalcPage(i, current);
    for (TframePayProjBaseCalc* page : FCalcPages)
        page->PreparePrint();
}

// The first page that supplies a graphic ends the search for it, and one that no page supplies is
// left as it is. Only created pages are asked, so PreparePrint should run first.
void TfrmPaycheckProjections::GetGraphics(TPELXReportGraphics& aGraphics)
{
    for (int g = 0; g < aGraphics.Count(); ++g)
        for (TframePayProjBaseCalc* page : FCalcPages)
            if (page->GetGraphic(*aGraphics[g]))
                break;
}
