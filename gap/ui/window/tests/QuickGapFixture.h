/*
 * Builds a complete household case for each test and drives the window over it. SetUp registers
 * pages, then settings, then makes the data module and stores a client and a spouse; a test calls
 * Open, which makes the window, loads the client and lets the page timer run. The pages' overrides
 * raise the numbers in their Counts, which tests read through Page or the window's page list. The
 * page list, the command line and the plan lookup are global, so TearDown removes the window first
 * and then puts them back.
 */
#pragma once
// The Duruz Edi window's tests: a married client on a copy of the baseline
// client database, a plan library of one defined-benefit and one
// defined-contribution plan, the gap settings made after the result pages
// registered, and a small set of result pages that count what the window
// asks of them. A page reads the projection's results the way a real page
// does, so its count of calculations is the case's.
#include "MasterdmTestSupport.h"

#include "core/CmdLine.h"
#include "core/GapSettingsRegistration.h"
#include "core/SetupPensionClass.h"
#include "core/types/IniFiles.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/NeedsRegistration.h"
#include "database/modules/GapAnalysisDM.h"
#include "database/modules/OtherActsDM.h"
#include "engine/accounts/SavingsAct.h"
#include "gap/tests/QGTestPlans.h"
#include "gap/ui/DBCalcBase.h"
#include "gap/ui/input/OtherAccountsFrame.h"
#include "gap/ui/window/QuickGap.h"
#include "plans/FundTypes.h"
#include "plans/PensionPlanLookup.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/tests/DBAccountFixture.h"
#include "plans/library/PensionFactory.h"
#include "plans/model/PensionPlan.h"
#include "gap/ui/input/QGClientData.h"
#include "gap/ui/input/QGPersonDataFields.h"
#include "platform/ui/Editors.h"
#include "platform/ui/PageControl.h"
#include "tests/support/SourceTree.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

#include <map>

// What every test page counts.
struct TQGPageCounts
{
    int Created = 0;
    int UpdateDisplay = 0;
    // Rises after UpdateDisplay in the same call and just when the values were dirty, so it can be
    // lower than that count but not higher.
    int Calculations = 0;
    int Display = 0;
    int LoadData = 0;
    int SaveData = 0;
    int PreparePrint = 0;
    int BeforePrint = 0;
    int Deactivate = 0;
    int SetupChanged = 0;
};

class TQGTestPage : public TfrmDBCalcBaseFrame
{
    Q_OBJECT
public:
    using TfrmDBCalcBaseFrame::TfrmDBCalcBaseFrame;
    // Static, so a derived page replaces one of these by declaring the same name; no virtual call
    // is involved.
    static QString ClassDescrip() { return QStringLiteral("A test page"); }
    static QString ImageName(TCalcImageSize) { return QStringLiteral("TEST"); }
    static TGapPageType ClassPageType() { return gptRetireYears; }

    TQGPageCounts Counts;
    // The dirty mark belongs to the calcs the page was given, not to the page. Pages on the same
    // calcs therefore share it, and one that updates while the values are up to date counts an
    // update but no calculation.
    void UpdateDisplay(TPensionActionState aState) override
    {
        TfrmDBCalcBaseFrame::UpdateDisplay(aState);
        ++Counts.UpdateDisplay;
        TRetireSavingValues& values = RetireCalcs()->RetireValues();
        if (values.GetDirty())
        {
            values.Calculate();
            ++Counts.Calculations;
        }
    }
    // From here down the overrides count without calling the base class, unlike UpdateDisplay, so
    // nothing the base does in these steps happens on a test page.
    void Display() override { ++Counts.Display; }
    void LoadData() override { ++Counts.LoadData; }
    void SaveData() override { ++Counts.SaveData; }
    void PreparePrint() override { ++Counts.PreparePrint; }
    void BeforePrint(QObject*, const TPELXReportInfoProc&) override { ++Counts.BeforePrint; }
    void DeactivatePage() override { ++Counts.Deactivate; }
    void SetupDataChanged(const TSetupChangedDataSet&) override { ++Counts.SetupChanged; }
    // False without touching the graphic: a test page has no picture to give to a report.
    bool GetReportGraphic(TPELXReportGraphic&) override { return false; }
};

// The person has a defined-benefit plan.
inline bool QGTestHasDBPlan(TClientSpouse aCS, TRetireCalcs* aCalcs)
{
    // The null test comes first because the spouse test reads aCalcs. A spouse who is not in the
    // case is answered here, before any person is looked up.
    if (!aCalcs || (aCS == csSpouse && !aCalcs->HasSpouse()))
        return false;
    TRetirePersonBase* person = aCalcs->Persons(aCS);
    return person && aCalcs->PersonKind().PensionActType(person) == 1;
}

class TQGTestOverview : public TQGTestPage
{
    Q_OBJECT
public:
    using TQGTestPage::TQGTestPage;
    // The orders rise in the sequence of registration below: 5, 10, 70, 650, 1400, 9002. A new
    // page needs a number that puts its tab where the tests expect it.
    static int ClassPageOrder() { return 5; }
    static QString ClassPageName() { return QStringLiteral("Overview"); }
    static QString CalcReportPageName() { return QStringLiteral("Gap_Overview"); }
    static bool ClassRequired() { return true; }
};

class TQGTestYears : public TQGTestPage
{
    Q_OBJECT
public:
    using TQGTestPage::TQGTestPage;
    static int ClassPageOrder() { return 10; }
    static QString ClassPageName() { return QStringLiteral("Retirement Years"); }
    static QString CalcReportPageName() { return QStringLiteral("Gap_RetireYears"); }
};

class TQGTestAverages : public TQGTestPage
{
    Q_OBJECT
public:
    using TQGTestPage::TQGTestPage;
    static int ClassPageOrder() { return 70; }
    static QString ClassPageName() { return QStringLiteral("Average Values"); }
    static QString CalcReportPageName() { return QStringLiteral("Gap_AvgValues"); }
};

class TQGTestDBOptions : public TQGTestPage
{
    Q_OBJECT
public:
    using TQGTestPage::TQGTestPage;
    static int ClassPageOrder() { return 650; }
    static QString ClassPageName() { return QStringLiteral("Option Values at Various Ages"); }
    static QString CalcReportPageName() { return QStringLiteral("Gap_DBOptionsAtAges"); }
    // The action state is ignored, so screen and print get the same answer. In the case SetUp
    // stores nobody has such a plan, and the page stays hidden until a test gives a person one.
    static bool GetShowPage(TClientSpouse aCS, TPensionActionState, TRetireCalcs* aCalcs)
    {
        return QGTestHasDBPlan(aCS, aCalcs);
    }
};

class TQGTestDBValue : public TQGTestPage
{
    Q_OBJECT
public:
    using TQGTestPage::TQGTestPage;
    static int ClassPageOrder() { return 1400; }
    static QString ClassPageName() { return QStringLiteral("DB Plan Value"); }
    static QString CalcReportPageName() { return QStringLiteral("Gap_DBValue"); }
    static bool GetShowPage(TClientSpouse aCS, TPensionActionState, TRetireCalcs* aCalcs)
    {
        return QGTestHasDBPlan(aCS, aCalcs);
    }
};

class TQGTestSSDetails : public TQGTestPage
{
    Q_OBJECT
public:
    using TQGTestPage::TQGTestPage;
    static int ClassPageOrder() { return 9002; }
    static QString ClassPageName() { return QStringLiteral("Social Security Details"); }
    static QString CalcReportPageName() { return QString(); }
    // Being a debug page keeps it off the tabs but not out of a print: PreparePrint makes it, and
    // the print tests count it.
    static bool ClassDebugPage() { return true; }
};

// Clearing first makes the call repeatable: the list is global, and pages left from an earlier
// registration would otherwise stand beside these six.
inline void RegisterQuickGapTestPages()
{
    ClearDBCalcForms();
    RegisterDBCalcForm(DBCalcFormClassOf<TQGTestOverview>());
    RegisterDBCalcForm(DBCalcFormClassOf<TQGTestYears>());
    RegisterDBCalcForm(DBCalcFormClassOf<TQGTestAverages>());
    RegisterDBCalcForm(DBCalcFormClassOf<TQGTestDBOptions>());
    RegisterDBCalcForm(DBCalcFormClassOf<TQGTestDBValue>());
    RegisterDBCalcForm(DBCalcFormClassOf<TQGTestSSDetails>());
}

// Keys of the two plans in the lookup SetUp installs. The same number goes to the plan's maker, so
// key and plan agree.
constexpr int QGTestDBPlanID = 7001;
constexpr int QGTestDCPlanID = 7101;

class QuickGapTest : public MasterdmTest
{
protected:
    void SetUp() override
    {
        MasterdmTest::SetUp();
        // The data module is dropped here and made again further down, once the pages and the gap
        // settings are registered.
        FDM.reset();
        ClearDBCalcForms();
        if (UseTestPages())
            RegisterQuickGapTestPages();
        // Runs in SetUp and not in a constructor, so a derived fixture's override is the one
        // called.
        RegisterMorePages();
        FreeConfig();
        RegisterSettingsClasses(GapSettingsRegistrations());
        FDM = std::make_unique<TdmMaster>(*FDB);
        RegisterPlanFundTypes();
        RegisterNeedModelClasses();
        RegisterOtherActEditors();
        // The lookup is filled before it is handed over, since the move leaves this pointer empty.
        // The one it replaces is kept for TearDown.
        auto lookup = std::make_unique<TPensionPlanMapLookup>();
        lookup->Plans[QGTestDBPlanID] = DBAccountMakePlan(DBAccountPlanText(), QGTestDBPlanID);
        lookup->Plans[QGTestDCPlanID] = QGDCRothPlan(QGTestDCPlanID);
        FPreviousLookup = SetPensionPlanLookup(std::move(lookup));
        FClientID = InsertClient(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("Bo"));
        // Columns and values match by position. PayPerYear times PaycheckValue is 12 x 6500 =
        // 78,000 for the client and 26 x 2100 = 54,600 for the spouse, whose row names no Raises.
        FClientPerson = InsertPerson(FClientID, csClient,
                                     QStringLiteral("DOB, RetireAge, RetireMonth, PayPerYear, PaycheckValue, Raises"),
                                     QStringLiteral("'1965-03-14', 65, 6, 12, 6500, 3"));
        FSpousePerson = InsertPerson(FClientID, csSpouse,
                                     QStringLiteral("DOB, RetireAge, RetireMonth, PayPerYear, PaycheckValue"),
                                     QStringLiteral("'1967-08-20', 62, 1, 26, 2100"));
        FDM->LoadFile(FClientID);
        {
            // The household's row, made as the analysis makes it, then
            // with the spouse taking part.
            TRetirePersonKind kind;
            // The module is given the calcs and the calcs the kind, so they are declared in that
            // order and destroyed in reverse. The block ends them before the row is changed by
            // SQL.
            TRetireCalcs calcs(false, &kind);
            TdmFedPenData module(*FDM, &calcs, false);
            module.LoadClient();
            module.SaveClient();
        }
        // An update changes nothing if the row is missing, so this has to follow SaveClient.
        SetHousehold(QStringLiteral("SpouseMethod_ID = 1"));
        // The SQL went past the open datasets; closing both makes the load that follows read the
        // stored rows.
        for (TClientSpouse cs : {csClient, csSpouse})
            FDM->GetCSDataset(cs).Close();
        FDM->LoadFile(FClientID);
    }
    // Pages of the program a test adds to the test pages, registered before
    // the gap settings are made.
    virtual void RegisterMorePages() {}
    // Without the test pages the window shows the program's pages alone.
    virtual bool UseTestPages() const { return true; }
    // Nothing is closed or reloaded here, so call it before Open. The text goes into the statement
    // as written: strings need their own quotes, and a marker such as %1 in it would be filled by
    // the second arg.
    void SetHousehold(const QString& aAssignments)
    {
        FDB->ExecuteSQL(QStringLiteral("update PensionInfo set %1 where Client_Id = %2").arg(aAssignments).arg(FClientID),
                        true);
    }
    void TearDown() override
    {
        // The window works on the data module and the case, so it goes before the lookup is put
        // back and the base class tears down.
        delete FWindow;
        FWindow = nullptr;
        SetCommandLineArgs({});
        SetPensionPlanLookup(std::move(FPreviousLookup));
        MasterdmTest::TearDown();
        ClearDBCalcForms();
    }

    // Closes and reloads the data module, but does not tell a window that is already open. Call it
    // before Open.
    void SetPersonColumns(int aPersonID, const QString& aAssignments)
    {
        FDB->ExecuteSQL(QStringLiteral("update PersonInfo set %1 where Person_Id = %2").arg(aAssignments).arg(aPersonID),
                        true);
        for (TClientSpouse cs : {csClient, csSpouse})
            FDM->GetCSDataset(cs).Close();
        FDM->LoadFile(FClientID);
    }

    // The window as the launcher opens it: made, loaded, shown at
    // 1366 x 768; aTick lets the page timer make the first page.
    TfrmQuickGap& Open(bool aTick = true)
    {
        // A second Open replaces the window, and references from the first one are then dead.
        // Deleting null on the first call does nothing.
        delete FWindow;
        FWindow = new TfrmQuickGap(*FDM);
        FWindow->resize(1366, 768);
        bool go = true;
        FWindow->LoadClient(go);
        FWindow->show();
        // Without the tick a test sees the window before the timer has made its page.
        if (aTick)
            Tick();
        return *FWindow;
    }
    static void Tick()
    {
        // The wait runs the event loop so that timers due within 20 ms fire; the second call
        // handles events they leave behind.
        QTest::qWait(20);
        QCoreApplication::processEvents();
    }
    // Finds the first page of type T or of a class derived from it, and gives null while no such
    // page has been made.
    template <class T>
    T* Page() const
    {
        for (int i = 0; i < FWindow->CalcPages().Count(); ++i)
            if (auto* p = dynamic_cast<T*>(FWindow->CalcPages().Items(i)))
                return p;
        return nullptr;
    }
    QStringList TabCaptions() const
    {
        QStringList result;
        for (int i = 0; i < FWindow->pgcCalcPages()->count(); ++i)
            result << FWindow->pgcCalcPages()->tabText(i);
        return result;
    }
    // Gives -1 when no tab has that caption.
    int Tab(const QString& aCaption) const { return FWindow->TabIndexOf(aCaption); }
    // A savings account of the client with that balance today, stored as
    // the agent enters it, and the client loaded again.
    void StoreSavingsAct(const QString& aName, Currency aBalance)
    {
        // A case of its own, apart from any window's, is loaded, changed and saved.
        TRetirePersonKind kind;
        TRetireCalcs calcs(false, &kind);
        TdmFedPenData module(*FDM, &calcs, false);
        module.LoadClient();
        int id = 0;
        module.OtherActs().AddSavingsAct(FClientID, calcs.SavingsActs(), aName, id);
        // Takes the last account in the list, which relies on the new one being added at the end.
        TSavingsAct* act = calcs.SavingsActs().Items(calcs.SavingsActs().Count() - 1);
        act->SetBalance(aBalance);
        // The account was added before it had a balance, so the changed object has to be written
        // again.
        module.OtherActs().UpdateFullSavingsAct(*act);
        module.SaveClient();
        for (TClientSpouse cs : {csClient, csSpouse})
            FDM->GetCSDataset(cs).Close();
        FDM->LoadFile(FClientID);
    }
    // The agent types aText into a person's editor and leaves it.
    void Type(TClientSpouse aCS, const QString& aEditor, const QString& aText)
    {
        // The ASSERT below leaves this method but not the calling test, and it needs the method to
        // return void.
        auto* edit = FWindow->InputFrame()->Person(aCS).Find<TCustomEdit>(aEditor);
        ASSERT_NE(edit, nullptr) << aEditor.toStdString();
        // Focus events are sent by hand around the text, so the editor sees a visit and a
        // departure whether or not the platform gives the test window real focus.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit->InnerEdit(), &in);
        edit->SetText(aText);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit->InnerEdit(), &out);
    }

    std::unique_ptr<IPensionPlanLookup> FPreviousLookup;
    // Owned by the fixture. Whoever deletes it early must set it to null, because TearDown deletes
    // it again.
    TfrmQuickGap* FWindow = nullptr;
    int FClientID = 0;
    int FClientPerson = 0;
    int FSpousePerson = 0;
};
