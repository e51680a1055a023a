/*
 * Runs the paycheck calculator window: typed paycheck data on the left, a comparison of scenarios
 * on the right, and projections and a 1040 analysis that take the place of both. The input frame,
 * comparison frame and charts share one table of pointers to the paychecks in FdmPayCalcs, so they
 * work on the same objects. Edits return through callbacks, which mark the data changed, check it,
 * refill the editors and re-enable the commands. The active person is read from the buttons or
 * from the projections, so those must be set before anything that asks for it. The configuration
 * menu is rebuilt at each opening from the active paycheck and its employer.
 */
#include "paycalc/ui/PayCalculator.h"
#include "reports/CaptureList.h"

#include "core/Config.h"
#include "core/EmployerSetup.h"
#include "core/IUi.h"
#include "core/TypedLists.h"
#include "database/Masterdm.h"
#include "paycalc/PayCalcWindowLogic.h"
#include "paycalc/PayConfigMenuLogic.h"
#include "paycalc/PayDataInputLogic.h"
#include "paycalc/PayFedW4Convert.h"
#include "paycalc/ui/Pay1040Analysis.h"
#include "paycalc/ui/PayCalcs.h"
#include "paycalc/ui/PaycheckCompareCharts.h"
#include "paycalc/PayProjPrint.h"
#include "paycalc/ui/PayCalcPrintConfig.h"
#include "paycalc/ui/PayDataInput.h"
#include "paycalc/ui/PayProj.h"
#include "paycalc/ui/PayFedW4Convert.h"
#include "paycalc/ui/PaycheckNetTaxableSolver.h"
#include "paycalc/ui/PaycheckSolveIt.h"
#include "paycheck/ERRetSysContrib.h"
#include "paycheck/Employer.h"
#include "paycheck/PaySetup.h"
#include "paycheck/Paycheck.h"
#include "paycheck/TaxTables.h"
#include "paycheck/dmEmployer.h"
#include "paycheck/dmPayCalc.h"
#include "plans/QualifiedPlansSetup.h"
#include "platform/ui/Backstage.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Ribbon.h"
#include "shell/forms/FormHelpers.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QScopeGuard>
#include <QWidgetAction>

using namespace Qt::Literals::StringLiterals;

const TCalculateFormClass& TfrmPayCalc::CalcClass()
{
    // The description is built on the first call and the same object is returned afterwards, so
    // registering and unregistering refer to one identical class record.
    static const TCalculateFormClass cls = [] {
        TCalculateFormClass c;
        c.ClassName = u"TfrmPayCalc"_s;
        c.Name = u"Paycheck"_s;
        c.ShortName = u"Paycheck"_s;
        c.KeyTip = u"PA"_s;
        c.CalcDescription = u"Paycheck analysis for qualified plan contributions.  Optionally include 1040 analysis "
                            u"and accumulation and distribution of contributions."_s;
        c.ResourceName = u"PAYCHECK"_s;
        c.CalculatorOrder = 400;
        c.GroupID = 101;
        c.CalcType = tctPaycheck;
        c.ReportType = u"PAYCHECK"_s;
        c.CoverTitle = u"Paycheck Analysis Report"_s;
        c.DefaultReportIds = u"1335, 1341, 1359, 1358"_s;
        c.ReportDescription = u"Paycheck Reports"_s;
        // The owner given here becomes the Qt parent of the new window. Note that the constructor
        // takes the two arguments in the opposite order.
        c.Create = [](QWidget* aOwner, TdmMaster& aMaster) -> TCalculateForm* {
            return new TfrmPayCalc(aMaster, aOwner);
        };
        return c;
    }();
    return cls;
}

void RegisterPaycheckCalculator()
{
    RegisterCalculateFormClass(TfrmPayCalc::CalcClass());
}

void UnregisterPaycheckCalculator()
{
    UnregisterCalculateFormClass(TfrmPayCalc::CalcClass());
}

// ---------------------------------------------------------------- construction

TfrmPayCalc::TfrmPayCalc(TdmMaster& aMaster, QWidget* aOwner)
    : TCalculateForm(CalcClass(), aMaster, aOwner, u"frmPayCalc"_s), ShowDialog(ShowModalDimmed)
{
    setWindowTitle(u"Paycheck"_s);
    setProperty("HelpContext", HelpContext);
    // This can be null when there is no such configuration, so the later uses test it and fall
    // back to a default.
    FPaySetup = GetConfigAs<TPaySetup>(u"Paycheck"_s);
    // The employer module has to exist first, because the paycheck module is constructed with a
    // reference to it.
    FdmEmployer = std::make_unique<TdmEmployer>(Master().DBAccess());
    FdmPayCalcs = std::make_unique<TdmPayCalc>(Master(), *FdmEmployer);
    // The table is indexed by person, then by scenario, and must be filled before the frames and
    // the charts receive it below. It holds plain pointers into FdmPayCalcs, so those paychecks
    // have to stay at the same addresses while the window lives.
    for (int cs = 0; cs < 2; ++cs)
        for (int t = 0; t < PaycheckIllustrationTypeCount; ++t)
            FChecks[cs][t] = &FdmPayCalcs->Paycheck(TClientSpouse(cs), TPaycheckIllustrationType(t));

    auto* outer = new QVBoxLayout(ClientArea());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The window's commands on its own ribbon tab, which joins the main
    // ribbon under the calculator's colour while the window is active.
    auto* ribbon = new TRibbon(ClientArea());
    ribbon->setObjectName(u"dxrbPaycheck"_s);
    TRibbonTab* tab = ribbon->AddTab(u"dxrbtPaycheck"_s, u"Paycheck"_s);
    tab->setProperty("KeyTip", u"P"_s);
    const auto command = [this](const QString& aName, const QString& aCaption, const QString& aKeyTip,
                                const QString& aPicture) {
        // The window is the parent of the action and deletes it, so the ribbon only refers to it.
        auto* a = new QAction(aCaption, this);
        a->setObjectName(aName);
        if (!aKeyTip.isEmpty())
            a->setProperty("KeyTip", aKeyTip);
        // The program's resources hold the pictures; a window without them
        // shows the captions alone.
        a->setProperty(ButtonPictureProperty, aPicture);
        // A picture is looked up in two sizes: PAYCHECK_EDIT, for example, is tried as
        // :/png/PAYCHECK_EDIT_16 and :/png/PAYCHECK_EDIT_32. Sizes that are not found are skipped,
        // which can leave the icon empty.
        QIcon icon;
        for (const char* size : {"_16", "_32"})
            if (const QString file = u":/png/"_s + aPicture + QLatin1String(size); QFile::exists(file))
                icon.addFile(file);
        a->setIcon(icon);
        // The shortcuts work wherever the window has the keyboard.
        addAction(a);
        return a;
    };
    actPaychecks = command(u"actPaychecks"_s, u"Paycheck Data Editor"_s, u"P"_s, u"PAYCHECK_EDIT"_s);
    actPaychecks->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    actContribSolver = command(u"actContribSolver"_s, u"Contribution Solver"_s, u"S"_s, u"CALCULATOR_2"_s);
    actNetTaxableSolver = command(u"actNetTaxableSolver"_s, u"Net-Taxable Solver"_s, u"T"_s, u"CALCULATOR_2"_s);
    actConvertW4 = command(u"actConvertW4"_s, u"Convert to New W-4"_s, QString(), u"WRENCH"_s);
    TRibbonGroup* editors = tab->AddGroup(u"barPaycheckEditors"_s, u"Editors"_s);
    editors->AddButton(actPaychecks);
    actProjection = command(u"actProjection"_s, u"Pro&jections"_s, u"J"_s, u"ACCOUNT_ACCUM"_s);
    actProjection->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    editors->AddButton(actProjection);
    connect(actProjection, &QAction::triggered, this, [this] { ShowProjections(); });
    // This command gets a second handler further down that hides the 1040 analysis. Both may run
    // on every click, because each returns at once when its view is not showing.
    connect(actPaychecks, &QAction::triggered, this, [this] { HideProjections(); });
    act1040Analysis = command(u"act1040Analysis"_s, u"1&040 Analysis"_s, u"0"_s, u"CALCULATOR_2"_s);
    editors->AddButton(act1040Analysis);
    connect(act1040Analysis, &QAction::triggered, this, [this] { Show1040Analysis(); });
    connect(actPaychecks, &QAction::triggered, this, [this] { Hide1040Analysis(); });
    // Qt calls handlers in the order they were connected, so the projections are already showing
    // when this one runs. Hide1040Analysis depends on that: it sees the projections and leaves the
    // data and comparison panes hidden.
    connect(actProjection, &QAction::triggered, this, [this] { Hide1040Analysis(); });
    actViewCharts = command(u"actViewCharts"_s, u"View Charts"_s, u"V"_s, u"VIEW_CHART"_s);
    actViewCharts->setCheckable(true);
    tab->AddGroup(u"barPaycheckCharts"_s, u"Charts"_s)->AddButton(actViewCharts);
    TRibbonGroup* solvers = tab->AddGroup(u"barPaycheckSolvers"_s, u"Solvers"_s);
    solvers->AddButton(actContribSolver);
    solvers->AddButton(actNetTaxableSolver);
    tab->AddGroup(u"barPaycheckW4"_s, u"Form W-4"_s)->AddButton(actConvertW4);
    outer->addWidget(ribbon);
    // The solver works on whichever view is showing. The frame is created later in this
    // constructor, which is fine because the member is read when the command is triggered.
    connect(actContribSolver, &QAction::triggered, this, [this] {
        if (Showing1040Analysis())
            Ffrm1040Analysis->ContribSolver();
        else
            FframePayCalcs->ContribSolver();
    });
    connect(actNetTaxableSolver, &QAction::triggered, this, [this] { NetTaxableSolver(); });
    connect(actConvertW4, &QAction::triggered, this, [this] { ConvertToNewW4(); });

    splDataCalcs = new QSplitter(Qt::Horizontal, ClientArea());
    splDataCalcs->setObjectName(u"splDataCalcs"_s);
    // Neither pane can be dragged down to nothing.
    splDataCalcs->setChildrenCollapsible(false);
    outer->addWidget(splDataCalcs, 1);

    pnlData = new QWidget(splDataCalcs);
    pnlData->setObjectName(u"pnlData"_s);
    auto* dataLayout = new QVBoxLayout(pnlData);
    dataLayout->setContentsMargins(4, 2, 4, 2);
    auto* header = new QWidget(pnlData);
    header->setObjectName(u"pnlDataHeader"_s);
    header->setFixedHeight(26);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    btnConfig = new QToolButton(header);
    btnConfig->setObjectName(u"btnConfig"_s);
    btnConfig->setText(u"Config"_s);
    btnConfig->setToolTip(u"Paycheck Config (Alt-G)"_s);
    btnConfig->setAutoRaise(true);
    // A click on this button leaves the keyboard focus in the editor being used.
    btnConfig->setFocusPolicy(Qt::NoFocus);
    LoadGlyphFromResource(btnConfig, u"CONFIG_24"_s);
    btnAddSpouse = new QPushButton(u"Add Spouse Paycheck"_s, header);
    btnAddSpouse->setObjectName(u"btnAddSpouse"_s);
    LoadGlyphFromResource(btnAddSpouse, u"DB_ADD_16"_s);
    btnClientActive = new QPushButton(u"Client"_s, header);
    btnClientActive->setObjectName(u"btnClientActive"_s);
    btnSpouseActive = new QPushButton(u"Spouse"_s, header);
    btnSpouseActive->setObjectName(u"btnSpouseActive"_s);
    // A button group is exclusive by default, so checking one person's button unchecks the other.
    // SetActivePerson relies on this and checks just one of them.
    auto* persons = new QButtonGroup(header);
    for (QPushButton* b : {btnClientActive, btnSpouseActive})
    {
        b->setCheckable(true);
        persons->addButton(b);
    }
    btnClientActive->setChecked(true);
    headerRow->addWidget(btnConfig);
    headerRow->addWidget(btnAddSpouse);
    headerRow->addWidget(btnClientActive);
    headerRow->addWidget(btnSpouseActive);
    headerRow->addStretch(1);
    dataLayout->addWidget(header);
    // The shortcut needs an action of its own, added to the window, because the button has none.
    // The two are enabled separately, so UpdateDataValidity sets both.
    atConfig = new QAction(u"Paycheck Config (Alt-G)"_s, this);
    atConfig->setObjectName(u"atConfig"_s);
    atConfig->setShortcut(QKeySequence(Qt::ALT | Qt::Key_G));
    addAction(atConfig);
    connect(atConfig, &QAction::triggered, this, [this] { PopupConfigMenu(); });
    connect(btnConfig, &QToolButton::clicked, this, [this] { PopupConfigMenu(); });
    connect(btnAddSpouse, &QPushButton::clicked, this, [this] { AddSpousePaycheck(); });
    // The signal is clicked and not toggled, so the setChecked calls in LoadClient and
    // SetActivePerson do not come back here and switch the person a second time.
    connect(btnClientActive, &QPushButton::clicked, this, [this] { SetActivePerson(csClient); });
    connect(btnSpouseActive, &QPushButton::clicked, this, [this] { SetActivePerson(csSpouse); });
    // The spouse button's right end opens the menu that deletes the
    // spouse's paycheck.
    dxpumDeleteSpousePaycheck = new QMenu(this);
    dxpumDeleteSpousePaycheck->setObjectName(u"dxpumDeleteSpousePaycheck"_s);
    actDeleteSpousePaycheck = dxpumDeleteSpousePaycheck->addAction(u"Delete Spouse's Paycheck"_s);
    actDeleteSpousePaycheck->setObjectName(u"actDeleteSpousePaycheck"_s);
    connect(actDeleteSpousePaycheck, &QAction::triggered, this, [this] { DeleteSpousePaycheck(); });
    btnSpouseActive->installEventFilter(this);

    FframePayData = new TframePaycheckData(pnlData, FChecks);
    dataLayout->addWidget(FframePayData, 1);
    // The names are fetched from the employer module at each request, so a call after
    // EmployerListChanged gets the current list.
    FframePayData->EmployerNames = [this] {
        TEmployerNameList names;
        FdmEmployer->GetEmployerNames(names, false);
        return names;
    };
    // Without an employer configuration the frame keeps its own initial values for these two
    // fields.
    if (auto* er = GetConfigAs<TEmployerSetup>(u"Employer"_s))
    {
        FframePayData->UseDefaultER = er->UseDefaultER();
        FframePayData->DefaultEmployer = er->DefaultEmployer();
    }
    FframePayData->PensionNeedsDOE = CataloguePensionNeedsDOE;
    // These callbacks use FframePayCalcs, which is not created until further down. They must
    // therefore not fire before the constructor has got that far.
    FframePayData->OnDataChanged = [this](QObject*) { PaycheckDataChanged(); };
    FframePayData->OnFederalConfigChanged = [this](QObject*) {
        FframePayCalcs->UpdateTaxPrompts();
        UpdateActionStates(true);
    };
    // The retirement prompts exist in both frames, so a change of funds has to rearrange the two
    // together.
    FframePayData->OnRetireFundsChanged = [this](QObject*) {
        FframePayData->UpdateVisiblePrompts();
        FframePayCalcs->UpdateRetireVisiblePrompts();
    };
    FframePayData->OnEditEmployer = [this](QObject* aSender, int) { FrameEditEmployer(aSender, GetActiveEmployerFileID()); };
    FframePayData->OnAssignNewEmployerFile = [this](QObject*, TClientSpouse aPerson, int aID) {
        AssignNewEmployerFile(aPerson, aID);
    };

    auto* right = new QWidget(splDataCalcs);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    // What the paycheck cannot honour as typed, above the comparison.
    lblPayNotes = new QLabel(right);
    lblPayNotes->setObjectName(u"lblPayNotes"_s);
    lblPayNotes->setWordWrap(true);
    lblPayNotes->setStyleSheet(u"color: #B00000; padding: 2px 6px;"_s);
    lblPayNotes->hide();
    rightLayout->addWidget(lblPayNotes);
    FframePayCalcs = new TframePayCalcs(right, FChecks);
    rightLayout->addWidget(FframePayCalcs, 1);
    // Edits in the comparison go to CalcsDataChanged, while edits of the typed paycheck go to
    // PaycheckDataChanged, which also resets the proposals.
    FframePayCalcs->OnDataChanged = [this](QObject*) { CalcsDataChanged(); };
    FframePayCalcs->OnUpdateActionStates = [this](QObject*) { UpdateActionStates(true); };
    FframePayCalcs->OnScenarioChanged = [this](QObject*) {
        UpdateCharts(false);
        UpdateActionStates(true);
    };
    // The frame asks for solver input through this callback, and the 1040 analysis later borrows
    // the same one. An empty result means the user cancelled. With no employer the fund is called
    // TSA, since there is no fund name to show.
    FframePayCalcs->ContribSolverDialog = [this](const QList<TPaycheckIllustrationType>& aAllowed,
                                                 TPaycheckIllustrationType aActive, TPaycheck& aPaycheck)
        -> std::optional<std::pair<TPaycheckIllustrationType, TContribSolverInput>> {
        TfrmPaycheckContribSolver dlg(this);
        const TEmployer* e = aPaycheck.Employer();
        dlg.Init(aAllowed, aActive, e ? e->TSA().FundName() : u"TSA"_s, aPaycheck.ActualPayPerYear());
        if (ShowDialog(&dlg) != mrOk)
            return std::nullopt;
        return std::pair(dlg.ActivePaycheck(), dlg.Input());
    };

    // The error panel has the same stretch as the comparison and takes its place when the data is
    // not valid. Its layout holds the header first and the stretch last, and UpdateDataValidity
    // inserts the error lines between them.
    lctrlErrors = new QWidget(right);
    lctrlErrors->setObjectName(u"lctrlErrors"_s);
    FErrorList = new QVBoxLayout(lctrlErrors);
    auto* errorsHeader = new QLabel(u"The following errors were found with the data entry:"_s, lctrlErrors);
    QFont bold = errorsHeader->font();
    bold.setBold(true);
    errorsHeader->setFont(bold);
    FErrorList->addWidget(errorsHeader);
    FErrorList->addStretch(1);
    lctrlErrors->hide();
    rightLayout->addWidget(lctrlErrors, 1);
    // Extra width goes to the comparison; the data pane keeps its size when the window grows.
    splDataCalcs->setStretchFactor(0, 0);
    splDataCalcs->setStretchFactor(1, 1);

    // The charts window floats over the calculator, hidden until "View
    // Charts"; its own Close (or any hiding) raises the button again.
    FfrmPayCharts = new TfrmPaycheckCharts(this, FChecks);
    FfrmPayCharts->hide();
    FfrmPayCharts->installEventFilter(this);
    // The button and the charts window follow each other, and the visibility test stops the
    // circle. When the window is closed, eventFilter unchecks the button, this handler runs with
    // aDown false, finds the window already hidden and returns. The charts are refilled on showing
    // because UpdateCharts skips them while they are hidden.
    connect(actViewCharts, &QAction::toggled, this, [this](bool aDown) {
        if (FfrmPayCharts->isVisible() == aDown)
            return;
        FfrmPayCharts->setVisible(aDown);
        if (aDown)
            UpdateCharts(false);
    });

    BuildConfigMenu();
}

TfrmPayCalc::~TfrmPayCalc()
{
    // The charts window goes with the window's children, after this part
    // of the window: its last hiding must not reach the filter.
    if (FfrmPayCharts)
        FfrmPayCharts->removeEventFilter(this);
}

// The commands get a first enabled state here, once the window is fully built and before a client
// has been loaded.
void TfrmPayCalc::AfterCreate()
{
    TCalculateForm::AfterCreate();
    UpdateActionStates(true);
}

// ---------------------------------------------------------------- the calculator protocol

void TfrmPayCalc::LoadClient(bool& aContinue)
{
    // The load has no way to refuse, so the caller is told to go on in every case.
    aContinue = true;
    // The previous client's paychecks are cleared before the new ones are read, so nothing is
    // carried over from one client to the next.
    FdmPayCalcs->ClearData();
    FdmPayCalcs->LoadClient();
    // From here on BeforeSave is allowed to write.
    FLoaded = true;
    btnClientActive->setChecked(true);
    // The setup chooses the scenario for the first proposal. With no setup the argument is false,
    // the same as for a setup that starts with something other than pp1Proposed1.
    FframePayCalcs->SetProp1Scenario(
        InitialProp1Scenario(FPaySetup && FPaySetup->InitialCalc() == pp1Proposed1));
    FframePayData->EmployerListChanged();
    // Both frames are told the person before the input frame loads, so that it fills its editors
    // from the client's paycheck and not from the spouse left active by the previous client.
    FframePayData->SetActivePerson(csClient);
    FframePayCalcs->SetActivePerson(csClient);
    FframePayData->LoadClient();
    FframePayCalcs->UpdateCalcs();
    // The spouse buttons come before the validity check, because ActivePerson looks at whether the
    // spouse button is hidden.
    UpdateSpouseButtons();
    UpdateDataValidity();
    UpdateActionStates(true);
    // The flag is cleared last, so a change reported by one of the frames while it was being
    // filled does not mark a freshly loaded client as edited.
    FDataChanged = false;
}

// Before the first load there is nothing to write, and saving then could store empty paychecks.
// The input frame hands over its editors first, then the paychecks are written. The projections
// are saved here only while they show, because HideProjections has already saved them when they
// were put away.
void TfrmPayCalc::BeforeSave()
{
    TCalculateForm::BeforeSave();
    if (!FLoaded)
        return;
    FframePayData->SaveClient();
    FdmPayCalcs->SaveClient();
    if (ShowingProjections())
        FfrmProjections->SaveClient();
    FDataChanged = false;
}

// Unsaved edits are dropped by loading the client again. This also returns the window to the
// client's paycheck if the spouse's was active.
void TfrmPayCalc::CancelDataChanges()
{
    bool go = true;
    LoadClient(go);
}

int TfrmPayCalc::GetActiveEmployerFileID()
{
    return FframePayData->EmployerID();
}

// The list of names is refreshed whichever employer changed, since the input frame offers them
// all. The frames themselves are refreshed only when the changed file is the one the active
// paycheck uses.
void TfrmPayCalc::EmployerFileChanged(int aEmployer_ID)
{
    TCalculateForm::EmployerFileChanged(aEmployer_ID);
    FdmPayCalcs->EmployerFileChanged(aEmployer_ID);
    FframePayData->EmployerListChanged();
    if (aEmployer_ID == FframePayData->EmployerID())
        RefreshEmployer();
}

void TfrmPayCalc::CustomPlansChanged()
{
    // The data module sets this flag when the plan change touches its paychecks; if it stays
    // false, no view is redrawn.
    bool update = false;
    FdmPayCalcs->CustomPlansChanged(update);
    if (!update)
        return;
    FframePayData->UpdateVisiblePrompts();
    // While the projections show, they are recalculated in place of the hidden comparison. The
    // comparison catches up in HideProjections, which reloads its editors.
    if (ShowingProjections())
        FfrmProjections->EmployerFileChanged();
    else
        FframePayCalcs->UpdateCalcs();
}

void TfrmPayCalc::SetupDataChanged(TSetupChangedDataSet aDataChanged)
{
    if (!SetupChangeRecalculates(aDataChanged))
        return;
    // The old results are dropped before the frames are refreshed, otherwise the comparison could
    // show figures worked out with the earlier setup.
    FdmPayCalcs->InvalidatePaychecks();
    FframePayData->UpdateControls();
    FframePayCalcs->UpdateCalcs();
}

// ---------------------------------------------------------------- change handling

void TfrmPayCalc::PaycheckDataChanged()
{
    // Reached from the input frame and from the paychecks-per-year row of the configuration menu.
    // Only the active person's proposals are reset below, so the other person's scenarios keep
    // their values.
    FDataChanged = true;
    // The person's proposals become copies of the edited paycheck again.
    FdmPayCalcs->ResetCalcedPaychecks(ActivePerson());
    UpdateDataValidity();
    AssignPaycheckToEditors();
    UpdateActionStates(true);
}

void TfrmPayCalc::CalcsDataChanged()
{
    // Unlike PaycheckDataChanged, this leaves the proposals alone: the change was made in one of
    // them, and a reset would overwrite it with a copy of the typed paycheck. The charts are
    // redrawn only if they can be seen.
    FDataChanged = true;
    if (FfrmPayCharts && FfrmPayCharts->isVisible())
        FfrmPayCharts->UpdateDisplay(false);
}

// A hidden charts window is normally left alone to save the work. Printing overrides that, because
// the report takes its graphics from the charts even if the user has never opened them.
void TfrmPayCalc::UpdateCharts(bool aPrinting)
{
    if (!FfrmPayCharts || (!aPrinting && !FfrmPayCharts->isVisible()))
        return;
    // The charts are the active person's paychecks.
    FfrmPayCharts->SetClientSpouse(ActivePerson());
    FfrmPayCharts->SetActivePerson(ActivePerson());
    // The charts take their choice of scenarios from the comparison frame, so the chart count and
    // the second and third charts match the columns shown there.
    FfrmPayCharts->SetActiveIllustration(FframePayCalcs->ActiveScenario());
    FfrmPayCharts->SetChartCount(FframePayCalcs->VisiblePaycheckCount());
    FfrmPayCharts->SetChart2Illustration(FframePayCalcs->Prop1Scenario());
    FfrmPayCharts->SetChart3Illustration(FframePayCalcs->Prop2Scenario());
    FfrmPayCharts->UpdateDisplay(aPrinting);
}

void TfrmPayCalc::AssignPaycheckToEditors()
{
    FframePayCalcs->AssignToEditors();
}

// The validity check runs before the visibility test because it decides whether the comparison or
// the error panel shows. The comparison is skipped only when the error panel stands in its place.
// If both are off screen, as behind the projections, the second half of the test still lets the
// update through.
void TfrmPayCalc::AssignNewEmployerFile(TClientSpouse aPerson, int aEmployerID)
{
    FdmPayCalcs->AssignNewEmployerFile(aPerson, aEmployerID);
    FframePayData->EmployerFileChanged();
    FDataChanged = true;
    UpdateDataValidity();
    if (FframePayCalcs->isVisible() || !lctrlErrors->isVisible())
        FframePayCalcs->EmployerFileChanged();
    UpdateActionStates(true);
}

// Shared by a change of the employer's file and by the menu that shows or hides employer prompts.
// The projections are refreshed too when they are open, since they use the same employer.
void TfrmPayCalc::RefreshEmployer()
{
    if (ShowingProjections())
        FfrmProjections->EmployerFileChanged();
    FframePayData->EmployerFileChanged();
    FframePayCalcs->EmployerFileChanged();
}

// The prompts are settled in both frames before the values are assigned, so the editors are filled
// for the state now in use.
void TfrmPayCalc::StatePromptsChanged()
{
    FframePayData->UpdateStatePrompts();
    FframePayCalcs->UpdateStatePrompts();
    AssignPaycheckToEditors();
}

void TfrmPayCalc::UpdateDataValidity()
{
    QStringList errors;
    FframePayData->DataValid(&errors);
    // This is read before the visibility is changed below. It uses isHidden, which reports an
    // explicit hide, so a comparison that is merely covered by another view does not count as
    // hidden.
    const bool wasHidden = FframePayCalcs->isHidden();
    const TPayCalcValidity v = PayCalcValidity(FframePayData->HasValidEmployer(), errors, ActivePerson());
    // The button and the shortcut action lead to the same menu and have to be enabled together.
    btnConfig->setEnabled(v.ConfigEnabled);
    atConfig->setEnabled(v.ConfigEnabled);
    FframePayCalcs->setVisible(v.CalcsVisible);
    lctrlErrors->setVisible(v.ErrorsVisible);
    FErrorLines = v.ErrorLines;
    // The header and the stretch stay; the numbered lines between go.
    while (FErrorList->count() > 2)
    {
        // Position 1 is taken repeatedly because the later items move up. With three old lines the
        // layout holds five items, and three passes leave the header and the stretch. Taking an
        // item out of a layout does not delete its label, so both are deleted here.
        QLayoutItem* item = FErrorList->takeAt(1);
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < v.ErrorLines.size(); ++i)
    {
        auto* line = new QLabel(v.ErrorLines[i], lctrlErrors);
        line->setObjectName(u"lblError%1"_s.arg(i + 1));
        // The first error goes to position 1, the second to position 2 and so on, which keeps them
        // in order after the header and before the stretch.
        FErrorList->insertWidget(1 + i, line);
    }
    // While hidden, the comparison can miss updates, for example in AssignNewEmployerFile, so its
    // prompts are settled again when it comes back.
    if (v.CalcsVisible && wasHidden)
        FframePayCalcs->UpdateVisiblePrompts();
    // The notes describe the active person's current paycheck, not the proposals. They are emptied
    // while errors replace the comparison, and an empty list also hides the label.
    FPayNotes = v.CalcsVisible ? PayInputNotes(FdmPayCalcs->Paycheck(ActivePerson(), pitCurrent)) : QStringList();
    lblPayNotes->setText(FPayNotes.join(u'\n'));
    lblPayNotes->setVisible(!FPayNotes.isEmpty());
    // When the validity rules leave the question open, the three buttons keep the state they had.
    if (v.PersonButtonsDecided)
        for (QPushButton* b : {btnClientActive, btnSpouseActive, btnAddSpouse})
            b->setEnabled(v.PersonButtonsEnabled);
}

// Gathers the state of the window and lets PayCalcActionStates decide on most of the commands. It
// has to be called after anything that changes the person, the data, the scenario or the view,
// because nothing else here refreshes the commands.
void TfrmPayCalc::UpdateActionStates(bool aEnabled)
{
    TPayCalcActionInputs in;
    TPaycheck& active = FdmPayCalcs->Paycheck(ActivePerson(), pitCurrent);
    in.Enabled = aEnabled;
    // Both are required: a paycheck with pay but no employer does not count, and neither does one
    // whose income is zero.
    in.HasPayAndEmployer = active.Income() > Currency(0) && active.Employer() != nullptr;
    in.DataValid = FframePayData->DataValid();
    in.UsesPre2020W4 = active.FedUsePre2020W4();
    // The answer comes from the same view that would run the solver when the command is triggered.
    in.AllowContribSolver =
        Showing1040Analysis() ? Ffrm1040Analysis->AllowContribSolver() : FframePayCalcs->AllowContribSolver();
    in.ShowingProjections = ShowingProjections();
    const TPayCalcActionStates s = PayCalcActionStates(in);
    actPaychecks->setEnabled(s.PaycheckEditors);
    actContribSolver->setEnabled(s.ContribSolver);
    // This command follows its own simple rule and does not depend on which view is showing.
    actNetTaxableSolver->setEnabled(in.HasPayAndEmployer && in.DataValid);
    actConvertW4->setEnabled(s.ConvertW4);
    actProjection->setEnabled(s.Projections);
    // The command stays enabled while its own view is open, even if the rule for projections would
    // turn it off.
    act1040Analysis->setEnabled(s.Projections || Showing1040Analysis());
    actViewCharts->setEnabled(s.ViewCharts);
}

// ---------------------------------------------------------------- persons

TClientSpouse TfrmPayCalc::ActivePerson() const
{
    // The projections have their own choice of person; otherwise the spouse button decides. A
    // hidden spouse button counts as the client even if it is still checked, which matters after
    // the spouse's paycheck has been deleted. The test is isHidden and not isVisible, so it also
    // works while the whole data pane is hidden.
    return PayCalcActivePerson(ShowingProjections(), FfrmProjections ? FfrmProjections->ActivePerson() : csClient,
                               false, csClient,
                               !btnSpouseActive->isHidden() && btnSpouseActive->isChecked());
}

void TfrmPayCalc::SetActivePerson(TClientSpouse aPerson)
{
    (aPerson == csSpouse ? btnSpouseActive : btnClientActive)->setChecked(true);
    // The button is already checked at this point, because the steps below ask ActivePerson. The
    // frames learn the person before the input frame loads, so the right paycheck reaches the
    // editors, and the validity check then judges that person's data.
    FframePayData->SetActivePerson(aPerson);
    FframePayCalcs->SetActivePerson(aPerson);
    FframePayData->LoadClient();
    UpdateDataValidity();
    FframePayCalcs->AssignToEditors();
    UpdateActionStates(true);
}

// The buttons must be updated before the switch: until the spouse button is shown, ActivePerson
// would still answer with the client.
void TfrmPayCalc::AddSpousePaycheck()
{
    FdmPayCalcs->SetHasSpousePaycheck(true);
    FDataChanged = true;
    UpdateSpouseButtons();
    SetActivePerson(csSpouse);
}

// Returns true only when a paycheck was really removed. Having no spouse paycheck and declining
// the question both return false. Cancel is the default button, so pressing Enter by habit deletes
// nothing.
bool TfrmPayCalc::DeleteSpousePaycheck()
{
    if (!FdmPayCalcs->HasSpousePaycheck())
        return false;
    if (MessageDlg(u"The spouse's paycheck data will be lost.  Do you wish to continue?"_s, mtConfirmation,
                   mbYes | mbCancel, mbCancel) != mrYes)
        return false;
    // The person is noted before the buttons change, because hiding the spouse button makes
    // ActivePerson answer with the client.
    const TClientSpouse was = ActivePerson();
    FdmPayCalcs->SetHasSpousePaycheck(false);
    UpdateSpouseButtons();
    // If the deleted paycheck was being shown, the full switch reloads the frames. Otherwise the
    // editors are still right and the commands alone need refreshing.
    if (const TClientSpouse now = PersonAfterSpouseDeleted(was); now != was)
        SetActivePerson(now);
    else
        UpdateActionStates(true);
    return true;
}

bool TfrmPayCalc::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // This catches every way of hiding the charts. If the button itself did it, it is already
    // unchecked and nothing more happens.
    if (aWatched == FfrmPayCharts && aEvent->type() == QEvent::Hide && actViewCharts->isChecked())
        actViewCharts->setChecked(false);
    if (aWatched == btnSpouseActive && aEvent->type() == QEvent::MouseButtonPress)
    {
        const auto* press = static_cast<QMouseEvent*>(aEvent);
        // The press position and the button's width decide whether the menu part was hit.
        // Returning true swallows the press, so the button is not clicked and the person does not
        // change while the menu opens.
        if (SpouseMenuHit(press->position().toPoint().x(), btnSpouseActive->width()))
        {
            dxpumDeleteSpousePaycheck->popup(btnSpouseActive->mapToGlobal(QPoint(0, btnSpouseActive->height())));
            return true;
        }
    }
    return TCalculateForm::eventFilter(aWatched, aEvent);
}

void TfrmPayCalc::UpdateSpouseButtons()
{
    // The window shows either the pair of person buttons or the button that adds a spouse,
    // depending on whether a spouse paycheck exists.
    const TSpouseButtons b = SpouseButtons(FdmPayCalcs->HasSpousePaycheck());
    btnClientActive->setVisible(b.ClientAndSpouse);
    btnSpouseActive->setVisible(b.ClientAndSpouse);
    btnAddSpouse->setVisible(b.AddSpouse);
}

// ---------------------------------------------------------------- commands

void TfrmPayCalc::ConvertToNewW4()
{
    // The conditions are checked again here, so the method does nothing on a paycheck that cannot
    // be converted. After the dialog is accepted, the conversion is done by the global function of
    // the same name; without the leading colons the call would find this member instead. It is
    // given the active person's set of paychecks, not just the current one.
    TPaycheck& active = FdmPayCalcs->Paycheck(ActivePerson(), pitCurrent);
    if (!CanConvertToNewW4(active, FframePayData->DataValid(), false))
        return;
    TfrmPayFedW4Convert dlg(this);
    if (ShowDialog(&dlg) != mrOk)
        return;
    ::ConvertToNewW4(PersonPaychecks(*FdmPayCalcs, ActivePerson()), dlg.FedW4MultiJobs(), false);
    FDataChanged = true;
    // The editors show the converted paycheck; nothing is written back.
    FframePayData->AssignToEditors();
    FframePayData->UpdateFederalTaxPrompts();
    FframePayCalcs->UpdateTaxPrompts();
    FframePayCalcs->AssignToEditors();
    UpdateActionStates(true);
}

// The outcome of the dialog is not used here, so running it neither marks the data as changed nor
// refreshes the editors.
void TfrmPayCalc::NetTaxableSolver()
{
    TfrmPaycheckNetTaxableSolver dlg(this);
    dlg.Init(FdmPayCalcs->Paycheck(ActivePerson(), pitCurrent));
    ShowDialog(&dlg);
}

// ---------------------------------------------------------------- the configuration menu

QMenu* TfrmPayCalc::ConfigMenu()
{
    // The menu is filled before it is handed out, since it is otherwise empty or left over from an
    // earlier opening.
    FillConfigMenu();
    return dxpumPaycheckConfig;
}

void TfrmPayCalc::PopupConfigMenu()
{
    // The shortcut arrives here too, so the button's state is tested to hold the menu back while
    // the configuration is disabled.
    if (!btnConfig->isEnabled())
        return;
    FillConfigMenu();
    dxpumPaycheckConfig->popup(btnConfig->mapToGlobal(QPoint(0, btnConfig->height())));
}

void TfrmPayCalc::BuildConfigMenu()
{
    // Only the empty menu is made here. Its items depend on the active paycheck and employer,
    // which can change between openings.
    dxpumPaycheckConfig = new QMenu(this);
    dxpumPaycheckConfig->setObjectName(u"dxpumPaycheckConfig"_s);
}

namespace {

// A submenu of radio items from a list; a click on another item calls aPick
// with its index.
QMenu* AddListMenu(QMenu* aMenu, const QString& aCaption, const QString& aName, const TConfigList& aList,
                   const std::function<void(int)>& aPick)
{
    QMenu* sub = aMenu->addMenu(aCaption);
    sub->setObjectName(aName);
    // An action group is exclusive, which makes the items behave as radio buttons. If the selected
    // index matches no item, none is checked.
    auto* group = new QActionGroup(sub);
    for (int i = 0; i < aList.Items.size(); ++i)
    {
        QAction* a = sub->addAction(aList.Items[i].Text);
        a->setCheckable(true);
        a->setChecked(i == aList.Selected);
        a->setEnabled(aList.Enabled);
        group->addAction(a);
        // The triggered signal comes from a user's choice and not from setChecked, so marking the
        // selected item does not call aPick. The callback and the index are copied into the
        // handler because both are gone when this function returns.
        QObject::connect(a, &QAction::triggered, sub, [aPick, i] { aPick(i); });
    }
    return sub;
}

// A list of states is longer than the screen holds: once it shows, it
// scrolls to the state chosen (the menu scrolls to its active item).
void ScrollToCheckedOnShow(QMenu* aList)
{
    // The signal arrives before the menu is on screen, when there is nothing to scroll yet. The
    // queued call runs from the event loop afterwards.
    QObject::connect(aList, &QMenu::aboutToShow, aList, [aList] {
        QMetaObject::invokeMethod(
            aList,
            [aList] {
                for (QAction* a : aList->actions())
                    if (a->isChecked())
                    {
                        aList->setActiveAction(a);
                        return;
                    }
            },
            Qt::QueuedConnection);
    });
}

}   // namespace

void TfrmPayCalc::FillConfigMenu()
{
    QMenu* m = dxpumPaycheckConfig;
    // Clearing removes the actions but not the submenus, which are children of the menu and would
    // pile up with each opening. They are deleted later and not at once, because an immediate
    // delete would change the list of children while the loop walks it.
    m->clear();
    for (QObject* child : m->children())
        if (qobject_cast<QMenu*>(child))
            child->deleteLater();
    TPaycheck& pay = FdmPayCalcs->Paycheck(ActivePerson(), pitCurrent);
    TEmployer* e = pay.Employer();
    // Without an employer the menu stays empty, as the sections below read from the employer.
    if (!e)
        return;

    m->addSection(u"Federal Withholding Taxes"_s);
    TTaxTable* fed = TaxTables().FederalTable();
    // A choice that changes nothing ends at the first test. A real change affects results already
    // worked out, so they are invalidated before the editors are filled again.
    AddListMenu(m, u"&Federal Withholding Year"_s, u"mnuFederalTaxYears"_s, TaxYearList(fed), [this, fed](int i) {
        if (!SelectTaxYear(fed, i))
            return;
        FframePayData->FederalConfigChanged(false);
        FdmPayCalcs->InvalidatePaychecks();
        SetDataChanged();
        AssignPaycheckToEditors();
    });
    QAction* stateSection = m->addSection(StateWithholdingCaption(pay));
    stateSection->setObjectName(u"dxbsepStateWithholding"_s);
    const TConfigMenuStates states = ConfigMenuStates(e, pay.OverrideERPayPerYear());
    // The handler looks up the active paycheck at the moment of the click. It is copied into the
    // menu items, so it may not depend on local variables of this method.
    auto stateMethod = [this](TStateMethod aMethod, int aTableID) {
        TPaycheck& p = FdmPayCalcs->Paycheck(ActivePerson(), pitCurrent);
        const TStateMethodChange c = SetStateMethod(p, aMethod, aTableID);
        if (!c.Changed)
            return;
        // A choice can alter the employer as well as the paycheck. In that case the employer
        // record is saved at once and the calculated results are dropped; a change confined to the
        // paycheck skips both and just marks the client's data as changed.
        if (c.EmployerChanged && p.Employer())
        {
            FdmPayCalcs->InvalidatePaychecks();
            FdmEmployer->SaveEmployer(*p.Employer());
        }
        StatePromptsChanged();
        SetDataChanged();
    };
    QMenu* tables = m->addMenu(u"&State Withholding Tax Tables"_s);
    tables->setObjectName(u"mnuStateTables"_s);
    tables->setEnabled(states.StateTablesEnabled);
    // The list is copied into the click handler, which needs it to turn the clicked position into
    // a table ID after this method has ended.
    const TConfigList erStates = StateTableList(e->StateTaxTableID());
    ScrollToCheckedOnShow(
        AddListMenu(tables, u"Use &Employer's State"_s, u"mnuEmployerStates"_s, erStates,
                    [erStates, stateMethod](int i) { stateMethod(smERState, erStates.Items[i].ID); }));
    const TConfigList customStates = StateTableList(pay.StateTaxTableID());
    ScrollToCheckedOnShow(
        AddListMenu(tables, u"Use &Custom State for this Client Only"_s, u"mnuCustomStates"_s, customStates,
                    [customStates, stateMethod](int i) { stateMethod(smUseCustomState, customStates.Items[i].ID); }));
    // A state ID of zero or below means there is no table. The year list is then empty, and the
    // handler checks the pointer again before using it.
    const int stateID = pay.UsedStateTaxTableID();
    TTaxTable* stateTable = stateID > 0 ? TaxTables().GetTaxTableByID(stateID) : nullptr;
    QMenu* stateYears = AddListMenu(m, u"State &Withholding Year"_s, u"mnuStateTaxYears"_s,
                                    stateTable ? TaxYearList(stateTable) : TConfigList(), [this, stateTable](int i) {
                                        if (!stateTable || !SelectTaxYear(stateTable, i))
                                            return;
                                        FdmPayCalcs->InvalidatePaychecks();
                                        StatePromptsChanged();
                                        SetDataChanged();
                                    });
    // This disables the whole submenu, in addition to the setting that the list applies to its own
    // items.
    stateYears->setEnabled(states.StateTablesEnabled);

    m->addSection(u"Employer Settings"_s);
    auto* qp = GetConfigAs<TQualifiedPlansSetup>(u"QualifedPlans"_s);
    // An empty list takes the place of the hidden plans when there is no plans configuration, so
    // no fund type is left out on that account.
    const TIntegerList noHidden;
    const TIntegerList& hidden = qp ? qp->HiddenPlanIDs() : noHidden;
    // The first pass handles the employer's TSA and the second its Four57, with the same handler
    // for both. The handler keeps a reference into the employer, so that object has to outlive the
    // menu items.
    for (int plan = 0; plan < 2; ++plan)
    {
        TERRetSysContrib& contrib = plan == 0 ? e->TSA() : e->Four57();
        const TConfigList funds = FundTypeList(contrib, hidden);
        QMenu* sub = AddListMenu(
            m, plan == 0 ? u"Employer &Primary Retirement Fund Type"_s : u"Employer Secondary Retirement Fund &Type"_s,
            plan == 0 ? u"mnuPrimaryFundType"_s : u"mnuSecondaryFundType"_s, funds, [this, &contrib, funds](int i) {
                contrib.SetFundTypeID(funds.Items[i].ID);
                // The fund type belongs to the employer, so it is saved with the employer record
                // right away and does not wait for the client to be saved.
                if (TEmployer* er = FdmPayCalcs->Paycheck(ActivePerson(), pitCurrent).Employer())
                    FdmEmployer->SaveEmployer(*er);
                FframePayData->UpdateVisiblePrompts();
                FframePayCalcs->UpdateRetireVisiblePrompts();
                AssignPaycheckToEditors();
            });
        // Only the secondary fund can be switched off as a whole; the primary one follows its
        // list.
        if (plan == 1)
            sub->setEnabled(states.SecondaryFundTypeEnabled);
    }
    QMenu* prompts = m->addMenu(u"Visible &Employer Prompts"_s);
    prompts->setObjectName(u"mnuEmployerPrompts"_s);
    for (const TEmployerPromptItem& item : EmployerPromptItems(*e))
    {
        QAction* a = prompts->addAction(item.Caption);
        a->setCheckable(true);
        a->setChecked(item.Down);
        a->setEnabled(item.Enabled);
        // The field ID travels with the action, so the handler knows which prompt was clicked
        // without keeping the item list.
        a->setData(item.FieldID);
        connect(a, &QAction::triggered, this, [this, a](bool aDown) {
            TEmployer* er = FdmPayCalcs->Paycheck(ActivePerson(), pitCurrent).Employer();
            if (!er)
                return;
            SetEmployerPromptShown(*er, a->data().toInt(), aDown);
            // Hiding a prompt can change the results, so they are dropped before the views are
            // refreshed. Just the hidden-field settings are saved, not the whole employer record.
            // The validity check comes last, when the input frame already shows the new set of
            // prompts.
            FdmPayCalcs->InvalidatePaychecks();
            FdmEmployer->SaveHiddenFields(er->EmployerID(), er->HiddenFields().FieldsCfg());
            RefreshEmployer();
            UpdateDataValidity();
        });
    }

    m->addSeparator();
    QAction* overrideCount = m->addAction(u"Override Employer's Paychecks per &Year"_s);
    overrideCount->setObjectName(u"dxbOverrideERPayPerYear"_s);
    overrideCount->setCheckable(true);
    overrideCount->setChecked(pay.OverrideERPayPerYear());
    auto* countHolder = new QWidget(m);
    auto* countRow = new QHBoxLayout(countHolder);
    countRow->setContentsMargins(24, 2, 8, 2);
    countRow->addWidget(new QLabel(u"# of Paychecks per Year"_s, countHolder));
    auto* count = new TSpinEdit(countHolder);
    count->setObjectName(u"spnPayPerYear"_s);
    // The count is held between 1 and 52 paychecks a year.
    count->Properties().SetMinValue(1);
    count->Properties().SetMaxValue(52);
    // The value is set before the signal is connected below, so filling the menu does not count as
    // an edit.
    count->SetValue(pay.PayPerYear());
    count->setEnabled(states.PayCountEnabled);
    countRow->addWidget(count);
    auto* countAction = new QWidgetAction(m);
    countAction->setDefaultWidget(countHolder);
    m->addAction(countAction);
    // Ticking the override and changing the number both end here. With the box ticked and 26
    // entered, the call is ApplyPayPerYear(p, true, 26); an empty field is passed as no value.
    // PaycheckDataChanged runs only if the paycheck really changed, because it would otherwise
    // discard the proposals for nothing.
    auto applyCount = [this, overrideCount, count] {
        TPaycheck& p = FdmPayCalcs->Paycheck(ActivePerson(), pitCurrent);
        count->setEnabled(overrideCount->isChecked());
        const std::optional<int> value =
            count->HasValue() ? std::optional<int>(static_cast<int>(count->Value())) : std::nullopt;
        if (ApplyPayPerYear(p, overrideCount->isChecked(), value))
            PaycheckDataChanged();
    };
    connect(overrideCount, &QAction::triggered, this, applyCount);
    connect(count, &TCustomEdit::EditValueChanged, this, applyCount);

    m->addSection(u"FICA && Medicare Config"_s);
    auto* fica = new QActionGroup(m);
    for (TFICAMedicareMethod method : {fmvOneValue, fmvShowSeparately})
    {
        QAction* a = m->addAction(method == fmvOneValue ? u"Show as &One Value"_s : u"Show &Values Separately"_s);
        a->setCheckable(true);
        a->setEnabled(states.FICAEnabled);
        // With no paycheck setup neither choice is checked, and clicking one has no effect.
        a->setChecked(FPaySetup && FPaySetup->FICAMedicareMethod() == method);
        fica->addAction(a);
        connect(a, &QAction::triggered, this, [this, method] {
            if (!FPaySetup || FPaySetup->FICAMedicareMethod() == method)
                return;
            // This setting is about display alone, so the prompts and editors are refreshed but no
            // result is invalidated and the client is not marked as changed.
            FPaySetup->SetFICAMedicareMethod(method);
            FframePayCalcs->UpdateTaxPrompts();
            FframePayCalcs->AssignToEditors();
        });
    }
    m->addSection(u"Display Option"_s);
    QAction* band = m->addAction(u"Band Editors"_s);
    band->setCheckable(true);
    band->setChecked(FPaySetup && FPaySetup->BandEditors());
    connect(band, &QAction::triggered, this, [this](bool aDown) {
        if (FPaySetup)
            FPaySetup->SetBandEditors(aDown);
        // Both frames are laid out again so that they show the same banding.
        FframePayData->UpdateVisiblePrompts();
        FframePayCalcs->UpdateVisiblePrompts();
    });
}

// ---------------------------------------------------------------- projections

bool TfrmPayCalc::ShowingProjections() const
{
    // The view is created on first use, so it can be null. isHidden keeps the answer true while
    // the calculator itself is off screen, which isVisible would not.
    return FfrmProjections && !FfrmProjections->isHidden();
}

void TfrmPayCalc::ShowProjections()
{
    // The person and scenario are read before the view appears, because ActivePerson asks the
    // projections as soon as they show.
    const TClientSpouse person = ActivePerson();
    const TPaycheckIllustrationType scenario = FframePayCalcs->ActiveScenario();
    const bool existed = FfrmProjections != nullptr;
    if (!existed) {
        FfrmProjections = new TfrmPaycheckProjections(Master(), ClientArea());
        // The explicit hide stops the layout from showing the new child by itself, so the view
        // appears only at the step below that also hides the data panes.
        FfrmProjections->hide();
        ClientArea()->layout()->addWidget(FfrmProjections);
        // The cast holds because the constructor gave the client area a QVBoxLayout.
        static_cast<QBoxLayout*>(ClientArea()->layout())->setStretchFactor(FfrmProjections, 1);
        FfrmProjections->SetdmPayCalcs(FdmPayCalcs.get());
        FfrmProjections->OnDataChanged = [this](QObject*) { CalcsDataChanged(); };
    }
    FfrmProjections->SetActivePerson(person);
    FfrmProjections->SetActiveScenario(scenario);
    FfrmProjections->SetAllow1040Scenarios(false);
    if (!ShowingProjections()) {
        FfrmProjections->show();
        splDataCalcs->hide();
        // The configuration button disappears with the data pane, so its shortcut is switched off
        // as well.
        atConfig->setEnabled(false);
    }
    // A view that was already there has to pick up changes made since it was last shown. A new one
    // has just been given the paycheck data above.
    if (existed)
        FfrmProjections->ActivateClient();
    UpdateActionStates(true);
}

void TfrmPayCalc::HideProjections()
{
    if (!ShowingProjections())
        return;
    // The projections are saved before they are hidden, because BeforeSave passes over them once
    // they no longer show.
    FfrmProjections->SaveClient();
    FfrmProjections->hide();
    splDataCalcs->show();
    atConfig->setEnabled(true);
    // The comparison was not kept up to date while it was covered, so its editors are loaded
    // again.
    FframePayCalcs->ReloadEditors();
    UpdateActionStates(true);
}

void TfrmPayCalc::GetCapture(TCaptureList& aCap)
{
    aCap.Add(this, ShowingProjections() ? QStringLiteral("Paycheck Projection") : QStringLiteral("Paycheck"));
}

// ------------------------------------------------------------- printing

TPayReportView TfrmPayCalc::ReportView()
{
    TPayReportView view;
    view.Showing1040 = Showing1040Analysis();
    view.ShowingProjections = ShowingProjections();
    // The flag remembers which editor was last seen here: the 1040 analysis sets it, the main view
    // clears it, and the projections leave it alone. If a report is asked for in the 1040 view and
    // then again in the projections, it is still true. It changes only when this method runs.
    if (view.Showing1040)
        FLast1040Editor = true;
    else if (!view.ShowingProjections)
        FLast1040Editor = false;
    view.ProjectionsHaveCostToWait = FfrmProjections && FfrmProjections->HasCostToWaitTab();
    view.Last1040Editor = FLast1040Editor;
    view.VisiblePaycheckCount = FframePayCalcs->VisiblePaycheckCount();
    if (view.Showing1040)
        view.Active = Ffrm1040Analysis->ActiveScenario();
    else if (view.ShowingProjections)
        view.Active = FfrmProjections->ActiveScenario();
    else
        view.Active = FframePayCalcs->ActiveScenario();
    const bool otherView = view.Showing1040 || view.ShowingProjections;
    // The projections and the 1040 analysis supply one scenario, so the second and third places
    // are filled with the current paycheck. The main view supplies both of its proposals.
    view.Secondary = otherView ? pitCurrent : FframePayCalcs->Prop1Scenario();
    view.Tertiary = otherView ? pitCurrent : FframePayCalcs->Prop2Scenario();
    return view;
}

TPELXReportEnabled TfrmPayCalc::GetEnableReport(const QString& aReportType, const QString&, QString& aReportName,
                                                QStringList& aProperties)
{
    // The decision comes from the state of the window and the report type. The report name and
    // properties go back to the caller through the reference parameters.
    return PaycheckReportEnabled(ReportView(), aReportType, aProperties, aReportName);
}

void TfrmPayCalc::ConfigPrintOptions(TLayoutGroup* aGroup)
{
    TCalculateForm::ConfigPrintOptions(aGroup);
    // A group that already has content is left as it is, so asking for the options again does not
    // add a second set of controls.
    if (!aGroup || !aGroup->ContentLayout() || aGroup->ContentLayout()->count() > 0)
        return;
    if (!FPrintCfg)
        FPrintCfg = new TPayPrintConfig(this);
    FPrintCfg->PrepareLayout(aGroup, ReportView().Showing1040);
}

bool TfrmPayCalc::PreparePrint()
{
    // The guard ends the preparation on every way out of this method, including an exception, so
    // the start is never left without its end.
    FdmPayCalcs->StartPreparePrint();
    const auto done = qScopeGuard([this] { FdmPayCalcs->EndPreparePrint(); });
    if (!FdmPayPrint)
        FdmPayPrint = std::make_unique<TdmPayPrint>(*FdmPayCalcs, &Master());
    const TPayReportView view = ReportView();
    const bool fed1040 = view.Last1040Editor;
    // Both editors show the withholding by the one display setting.
    const TPaycheckTaxDisplayMethod display = FPaySetup ? FPaySetup->TaxDisplayMethod() : ptdmDetails;
    // The charts are brought up to date before their legend is read, even if their window is
    // hidden. The old legend is cleared first, or a second print would add its entries to those of
    // the first.
    UpdateCharts(true);
    FdmPayPrint->ChartLegend().clear();
    if (FfrmPayCharts)
        for (const QString& item : FfrmPayCharts->LegendItems())
        {
            // "caption=colour" as the charts window keeps them.
            const int at = item.lastIndexOf(u'=');
            // The last equals sign is the divider, so a caption may contain one itself: "A=B=255"
            // gives the caption "A=B" and the colour 255.
            FdmPayPrint->ChartLegend().append({item.left(at), item.mid(at + 1).toUInt()});
        }
    FdmPayPrint->PreparePrint(ActivePerson(), view.Active, view.Secondary, view.Tertiary, fed1040, display);
    if (ShowingProjections())
        FfrmProjections->PreparePrint();
    return true;
}

void TfrmPayCalc::GetReportGraphics(TPELXReportGraphics& aRGL)
{
    if (FfrmProjections)
        FfrmProjections->GetGraphics(aRGL);
    if (FfrmPayCharts)
    {
        // The scenario comes from the view being reported, which may be the projections or the
        // 1040 analysis and need not match the comparison. The charts are drawn again after it is
        // set and before the graphics are taken.
        FfrmPayCharts->SetActiveIllustration(ReportView().Active);
        FfrmPayCharts->UpdateDisplay(true);
        FfrmPayCharts->GetGraphics(aRGL);
    }
}

std::vector<TppDataPipeline*> TfrmPayCalc::ReportPipelines()
{
    // The pipelines may be asked for before the first PreparePrint, so the print module is created
    // here if needed. The pointers returned stay the property of the print modules, and the
    // projections add theirs once they have a print module.
    if (!FdmPayPrint)
        FdmPayPrint = std::make_unique<TdmPayPrint>(*FdmPayCalcs, &Master());
    std::vector<TppDataPipeline*> result = FdmPayPrint->Pipelines();
    if (FfrmProjections && FfrmProjections->ProjPrint())
        for (TppDataPipeline* p : FfrmProjections->ProjPrint()->Pipelines())
            result.push_back(p);
    return result;
}

// ---------------------------------------------------------------- the 1040 analysis

bool TfrmPayCalc::Showing1040Analysis() const
{
    return Ffrm1040Analysis && !Ffrm1040Analysis->isHidden();
}

void TfrmPayCalc::Show1040Analysis()
{
    // The projections are closed first, which saves them and brings the comparison back up to
    // date. The scenario read next therefore comes from the current state of the comparison.
    HideProjections();
    const TPaycheckIllustrationType scenario = FframePayCalcs->ActiveScenario();
    if (!Ffrm1040Analysis)
    {
        Ffrm1040Analysis = new Tfrm1040Analysis(ClientArea());
        // As with the projections, the explicit hide keeps the layout from showing the view too
        // early.
        Ffrm1040Analysis->hide();
        ClientArea()->layout()->addWidget(Ffrm1040Analysis);
        static_cast<QBoxLayout*>(ClientArea()->layout())->setStretchFactor(Ffrm1040Analysis, 1);
        Ffrm1040Analysis->OnDataChanged = [this](QObject*) { CalcsDataChanged(); };
        Ffrm1040Analysis->OnStateChanged = [this](QObject*) { UpdateActionStates(true); };
        // The analysis uses the same solver dialog as the comparison, so both ask for the input in
        // the same way.
        Ffrm1040Analysis->ContribSolverDialog = FframePayCalcs->ContribSolverDialog;
        Ffrm1040Analysis->SetdmPayCalcs(FdmPayCalcs.get());
    }
    Ffrm1040Analysis->ShowInput();
    splDataCalcs->hide();
    Ffrm1040Analysis->show();
    Ffrm1040Analysis->SetActiveScenario(scenario);
    Ffrm1040Analysis->RefreshDisplay();
    UpdateActionStates(true);
}

void TfrmPayCalc::Hide1040Analysis()
{
    if (!Showing1040Analysis())
        return;
    Ffrm1040Analysis->hide();
    // When the projections are taking over, the data panes must stay hidden or two views would
    // share the area. On a return to the paychecks they are shown again and the comparison
    // reloads, since the analysis may have changed the scenarios.
    if (!ShowingProjections())
    {
        splDataCalcs->show();
        FframePayCalcs->ReloadEditors();
    }
    UpdateActionStates(true);
}
