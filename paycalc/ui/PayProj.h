#pragma once
// TfrmPaycheckProjections: the "Account Projections" view of the Paycheck
// calculator. It turns the paycheck the agent is looking at into a
// projection of the employee's plan accounts (the employer's TSA with its
// Roth part, the 457 with its Roth part when the employer offers one, and
// the person's other savings accounts) and shows the results on one tab per
// registered result page. On the left the input frame, under the pages the
// quick-change bar; inputs the projection cannot take are listed above the
// pages instead of figures.
//
//     auto* view = new TfrmPaycheckProjections(master, calculator);
//     view->SetdmPayCalcs(&dmPayCalc);          // tabs and print data
//     view->SetActivePerson(csClient);
//     view->SetActiveScenario(pitProposed1);    // first time: the frames
//     view->show();                             // AfterCreate loads the client
//
// The projection case belongs to the view; the person's row is read from
// and written to the master's live person data set. Window thread only.
#include "core/PensionTypes.h"
#include "core/SharedConsts.h"
#include "paycheck/PaycheckPrompts.h"
#include "paycalc/ui/PayProjBaseCalcFrame.h"
#include "shell/forms/PELXBaseForm.h"

#include <QStringList>

#include <functional>
#include <memory>

class QLabel;
class QSplitter;
class QTabWidget;
class TPELXReportGraphics;
class TRetireCalcs;
class TdmMaster;
class TdmPayCalc;
class TPayProjWaitPool;
class TdmPayProjPrint;
class TframePayProjInput;
class TframePayProjQuickChange;

class TfrmPaycheckProjections : public TPELXBaseForm
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 8400;

    TfrmPaycheckProjections(TdmMaster& aMaster, QWidget* aOwner = nullptr);
    ~TfrmPaycheckProjections() override;

    // Stores the module, makes one tab per registered page class and the
    // print data module.
    void SetdmPayCalcs(TdmPayCalc* aValue);
    TdmPayCalc* dmPayCalcs() const { return FdmPayCalcs; }

    TPaycheckIllustrationType ActiveScenario() const { return FActiveScenario; }
    // The first assignment makes the input frame and the quick-change bar.
    void SetActiveScenario(TPaycheckIllustrationType aValue);
    TClientSpouse ActivePerson() const { return FActivePerson; }
    void SetActivePerson(TClientSpouse aValue);
    bool Allow1040Scenarios() const;
    void SetAllow1040Scenarios(bool aValue);
    // A cost-of-waiting page has been made.
    bool HasCostToWaitTab() const;

    void AfterCreate() override;
    // The person's plans, balances, rates and retirement data into the case
    // and the editors (aResetPlans rebuilds the plan accounts).
    void LoadClient(bool aResetPlans);
    void ActivateClient() { LoadClient(false); }
    // The case back into the person's row and savings accounts.
    void SaveClient();
    // The inputs into the case, then the visible page refreshed (queued).
    void InputDataChanged(bool aNotify);
    void UpdateCalcs();
    void EmployerFileChanged();
    void SetupDataChanged(const TSetupChangedDataSet& aDataChanged);
    void SkinChanged();
    // Every page made and prepared for a report.
    void PreparePrint();
    void GetGraphics(TPELXReportGraphics& aGraphics);
    // Makes the page of tab aIndex when needed and shows it.
    void ShowCalcPage(int aIndex);

    // Why the inputs cannot be projected (empty when they can).
    QStringList InputMessages() const { return FInputMessages; }

    TRetireCalcs& RetireCalcs() const { return *FRetireCalcs; }
    TdmPayProjPrint* ProjPrint() const { return FdmProjPrint.get(); }
    TframePayProjInput* InputFrame() const { return FframeInput; }
    TframePayProjQuickChange* QuickChange() const { return FframeQuickChange; }
    const TframePayProjBaseCalcList& CalcPages() const { return FCalcPages; }
    TframePayProjBaseCalc* CalcPage(int aIndex) const;

    std::function<void(QObject* Sender)> OnDataChanged;
    std::function<void(QObject* Sender, const QString& aSetupName, const QString& aInitDetails)> OnEditSetup;

    QTabWidget* pgctrlCalcPages = nullptr;
    QWidget* pnlFooter = nullptr;
    QLabel* lblInputMessages = nullptr;

protected:
    void DoShow() override;
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    void CreateInputFrame();
    void CreateQuickChangeFrame();
    void CreateCalcPageTabs();
    void CreateCalcPage(int aIndex);
    void FitInputFrameWidth();
    void SetupPlanAccounts(bool aResetPlans);
    void UpdateFour57Account(bool aResetPlans);
    void ShowInputMessages();
    // aFiguresCurrent: the print data module's tables were just made for the
    // case as it is and the page's scenario, so the page shows them.
    void ShowCalcPage(int aIndex, bool aFiguresCurrent);
    // Before a cost-of-waiting page's update: the editors' values into the
    // case, the print data module told its scenario.
    void AssignEditorsForCostOfWaiting();

    TdmMaster& FMaster;
    TdmPayCalc* FdmPayCalcs = nullptr;
    std::unique_ptr<TRetireCalcs> FRetireCalcs;
    // The threads that project the cost of waiting's waits, started with
    // the print data module and stopped after it.
    std::unique_ptr<TPayProjWaitPool> FWaitPool;
    std::unique_ptr<TdmPayProjPrint> FdmProjPrint;
    TPaycheckIllustrationType FActiveScenario = pitCurrent;
    TClientSpouse FActivePerson = csClient;
    TframePayProjInput* FframeInput = nullptr;
    TframePayProjQuickChange* FframeQuickChange = nullptr;
    TframePayProjBaseCalcList FCalcPages;
    QSplitter* splInput = nullptr;
    QSplitter* splFooter = nullptr;
    QWidget* pnlPages = nullptr;
    QStringList FInputMessages;
    bool FShowing = false;
    bool FOtherActsLoaded = false;
    bool FUpdatePending = false;
};
