/*
 * Runs a window with the Form 1040 input above and the paycheck and Form 1040 value frames below.
 * SetdmPayCalcs has to come before showing, since without a data module DoShow, RefreshDisplay and
 * the building of the frames stop early. DoShow queues CreateNextCalcFrame2, which builds one step
 * per event, while ShowCalcs runs the remaining steps in one go. Edits above end in InputChanged
 * and edits below in CalcsChanged; both refresh the values and tell the host through
 * OnDataChanged. The lower frames' pointers are null until their step, so methods that can run
 * earlier test them.
 */
#include "paycalc/ui/Pay1040Analysis.h"

#include "core/Config.h"
#include "paycalc/ui/Pay1040Input.h"
#include "paycalc/ui/Pay1040Values.h"
#include "paycalc/ui/PayCalcs.h"
#include "paycheck/ERRetSysContrib.h"
#include "paycheck/Employer.h"
#include "paycheck/Fed1040Return.h"
#include "paycheck/PaySetup.h"
#include "paycheck/Paycheck.h"
#include "paycheck/dmPayCalc.h"
#include "shell/forms/FormHelpers.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScopeGuard>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

// Makes only the input frame. The lower panel gets its header and an empty row, which
// CreateNextCalcFrame fills later.
Tfrm1040Analysis::Tfrm1040Analysis(QWidget* aOwner)
    : TPELXBaseForm(aOwner, u"frm1040Analysis"_s), FPaySetup(GetConfigAs<TPaySetup>(u"Paycheck"_s))
{
    setWindowTitle(u"1040 Input"_s);
    // Makes the form a plain child widget of its owner, not a window of its own.
    setWindowFlags(Qt::Widget);
    // The base form may already have a layout, and a Qt widget takes only one, so an existing box
    // layout is reused.
    auto* outer = qobject_cast<QBoxLayout*>(layout());
    if (!outer)
        outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    pnlData = new QWidget(this);
    pnlData->setObjectName(u"pnlData"_s);
    pnlData->setProperty("HelpContext", 1004);
    auto* dl = new QVBoxLayout(pnlData);
    dl->setContentsMargins(0, 0, 0, 0);
    Fframe1040Input = new Tframe1040Input(pnlData);
    dl->addWidget(Fframe1040Input);
    Fframe1040Input->OnDataChanged = [this](QObject*) {
        // Queued so that the editor's own change handling ends before the refresh touches the
        // input frame. With this form as context, Qt drops the call if the form is gone by then.
        QTimer::singleShot(0, this, [this] { InputChanged(); });
    };
    pnlDataFooter = new QWidget(pnlData);
    pnlDataFooter->setObjectName(u"pnlDataFooter"_s);
    pnlDataFooter->setFixedHeight(24);
    // The buttons are placed by hand (centred on every resize), not by a
    // layout.
    btn1040Calcs = new QPushButton(u"Show 104&0 Analysis"_s, pnlDataFooter);
    btn1040Calcs->setObjectName(u"btn1040Calcs"_s);
    btn1040Calcs->setFixedSize(160, 19);
    btn1040Calcs->setFlat(true);
    btn1040Calcs->setFocusPolicy(Qt::NoFocus);
    LoadGlyphFromResource(btn1040Calcs, u"CALCULATOR_16"_s);
    btn1040Calcs->move(0, 1);
    shpLine = new QFrame(pnlDataFooter);
    shpLine->setObjectName(u"shpLine"_s);
    shpLine->setStyleSheet(u"background-color: navy;"_s);
    // Two pixels high from 22, the line fills the bottom of the 24-pixel footer.
    shpLine->setGeometry(0, 22, width(), 2);
    dl->addWidget(pnlDataFooter);
    outer->addWidget(pnlData);
    connect(btn1040Calcs, &QPushButton::clicked, this, [this] { ShowCalcs(); });

    pnl1040Calcs = new QWidget(this);
    pnl1040Calcs->setObjectName(u"pnl1040Calcs"_s);
    pnl1040Calcs->setProperty("HelpContext", 1002);
    auto* cl = new QVBoxLayout(pnl1040Calcs);
    cl->setContentsMargins(0, 0, 0, 0);
    pnl1040CalcHeader = new QWidget(pnl1040Calcs);
    pnl1040CalcHeader->setObjectName(u"pnl1040CalcHeader"_s);
    pnl1040CalcHeader->setFixedHeight(19);
    btnShow1040Input = new QPushButton(u"Show 104&0 Input"_s, pnl1040CalcHeader);
    btnShow1040Input->setObjectName(u"btnShow1040Input"_s);
    btnShow1040Input->setFixedSize(160, 19);
    btnShow1040Input->setFlat(true);
    btnShow1040Input->setFocusPolicy(Qt::NoFocus);
    btnShow1040Input->move(0, 0);
    cl->addWidget(pnl1040CalcHeader);
    auto* frames = new QHBoxLayout;
    // CreateNextCalcFrame finds this row by its name, so the two must change together.
    frames->setObjectName(u"lay1040Frames"_s);
    frames->setContentsMargins(0, 0, 0, 0);
    frames->setSpacing(5);
    cl->addLayout(frames, 1);
    outer->addWidget(pnl1040Calcs, 1);
    connect(btnShow1040Input, &QPushButton::clicked, this, [this] { ShowInput(); });
    // The view starts in input mode, where the button back to the input has no use.
    pnl1040CalcHeader->hide();
}

Tfrm1040Analysis::~Tfrm1040Analysis()
{
    // The data module may already be gone (its window frees it before its
    // child widgets); the scenario handler sees this window go by itself.
    FDestroying = true;
}

// A null value only clears the pointer, which turns the refresh and the building of frames into
// no-ops.
void Tfrm1040Analysis::SetdmPayCalcs(TdmPayCalc* aValue)
{
    FdmPayCalcs = aValue;
    if (!aValue)
        return;
    // These are addresses of the module's own paychecks, not copies, so the proposal frame works
    // directly on the module's data.
    for (int cs = 0; cs < 2; ++cs)
        for (int t = 0; t < PaycheckIllustrationTypeCount; ++t)
            FChecks[cs][t] = &aValue->Paycheck(TClientSpouse(cs), TPaycheckIllustrationType(t));
    Fframe1040Input->SetdmPayCalcs(aValue);
    // The handler is stored in the module and can outlive this window; the guarded pointer turns
    // null then, and the handler falls back on the scenario it was given.
    QPointer<Tfrm1040Analysis> self(this);
    aValue->Federal().OnGetActiveScenario = [self](void*, TPaycheckIllustrationType aCurrent,
                                                   TPaycheckIllustrationType& aScenario) {
        // A print asks for its own scenario; on screen the proposal's
        // scenario decides (the one it will start on while it is not made:
        // no widgets are built inside a calculation).
        if (!self || self->FDestroying || !self->FdmPayCalcs || self->FdmPayCalcs->PreparingPrint())
            aScenario = aCurrent;
        else
            aScenario = self->FframePayCalcs ? self->FframePayCalcs->Prop1Scenario() : self->InitialScenario();
    };
}

// Used both for calculations made before the proposal frame exists and for the frame's first
// scenario, so that the two agree. Without a paycheck set-up the whole-year choice is passed on.
TPaycheckIllustrationType Tfrm1040Analysis::InitialScenario() const
{
    return Initial1040Scenario(FPaySetup ? FPaySetup->Initial1040Ill() : tfiiWholeYear, FActiveScenario);
}

bool Tfrm1040Analysis::ShowingInput() const
{
    // isHidden tells whether the panel itself was hidden, so the answer is right even while the
    // whole window is not on screen.
    return !pnlData->isHidden();
}

TPaycheckIllustrationType Tfrm1040Analysis::ActiveScenario() const
{
    // Once the proposal frame exists its own scenario counts; the value set by the host is only
    // the answer until then.
    return FframePayCalcs ? FframePayCalcs->Prop1Scenario() : FActiveScenario;
}

TClientSpouse Tfrm1040Analysis::ActivePerson() const
{
    return FframePayCalcs ? FframePayCalcs->ActivePerson() : csClient;
}

bool Tfrm1040Analysis::AllowContribSolver() const
{
    return FframePayCalcs && FframePayCalcs->AllowContribSolver();
}

void Tfrm1040Analysis::ContribSolver()
{
    if (FframePayCalcs)
        FframePayCalcs->ContribSolver();
}

void Tfrm1040Analysis::UpdateTaxPrompts()
{
    if (FframePayCalcs)
        FframePayCalcs->UpdateTaxPrompts();
}

void Tfrm1040Analysis::AssignPaycheckToEditors()
{
    if (!FframePayCalcs)
        return;
    FframePayCalcs->AssignToEditors();
    if (Fframe1040Values)
        Fframe1040Values->AssignAll();
}

void Tfrm1040Analysis::StateChanged()
{
    if (OnStateChanged)
        OnStateChanged(this);
}

void Tfrm1040Analysis::ShowCalcs()
{
    pnlData->hide();
    pnl1040CalcHeader->show();
    // The remaining steps must run before the frames are enabled below, since frames built in the
    // background start out disabled.
    if (!FFinishedLoadingCalcFrames)
        CreateNextCalcFrame(true);
    Fframe1040Input->AssignFromEditors();
    if (FframePayCalcs)
        FframePayCalcs->setEnabled(true);
    if (Fframe1040Values)
        Fframe1040Values->SetAllControlsDisabled(false);
    StateChanged();
}

void Tfrm1040Analysis::ShowInput()
{
    pnlData->show();
    pnl1040CalcHeader->hide();
    // The lower frames stay in view under the input and are only disabled, so their figures can
    // still be read.
    if (FframePayCalcs)
        FframePayCalcs->setEnabled(false);
    if (Fframe1040Values)
        Fframe1040Values->SetAllControlsDisabled(true);
    StateChanged();
}

void Tfrm1040Analysis::CentreButtons()
{
    // Both buttons have the same width, so one left edge serves for both.
    const int x = Centred1040ButtonLeft(width(), btn1040Calcs->width());
    for (QPushButton* b : {btn1040Calcs, btnShow1040Input})
        if (Move1040Button(b->x(), x))
            b->move(x, b->y());
}

void Tfrm1040Analysis::resizeEvent(QResizeEvent* aEvent)
{
    TPELXBaseForm::resizeEvent(aEvent);
    // The line is in no layout, so it has to be stretched by hand on each resize.
    shpLine->setGeometry(0, 22, width(), 2);
    CentreButtons();
}

void Tfrm1040Analysis::FitFrameSizes()
{
    bool paycheck = false;
    if (FframePayCalcs)
    {
        // The proposal scrolls its rows: its width is its content's and a
        // vertical scroll bar's.
        int w = FframePayCalcs->sizeHint().width();
        // The scroll area is looked up by name; if it is missing, the frame's own size hint is
        // used. Rows 500 wide with a bar of 16 give 516, and the frame is fixed at 526.
        if (auto* scroll = FframePayCalcs->findChild<QScrollArea*>(u"lctrlCalcs"_s); scroll && scroll->widget())
            w = scroll->widget()->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width();
        FframePayCalcs->setFixedWidth(w + 10);
        FUpdatedPaycheckWidth = true;
        paycheck = true;
    }
    // The flag is set only once the frame allows its size to be read, so the fitting is still due
    // until then.
    if (Fframe1040Values && Fframe1040Values->AllowAccessSize())
    {
        Fframe1040Values->setMinimumWidth(Fframe1040Values->RequiredWidth() + 10);
        FUpdated1040Width = true;
    }
}

void Tfrm1040Analysis::FitInputPanel()
{
    if (Fframe1040Input->AllowAccessSize())
        pnlData->setFixedHeight(Fframe1040Input->RequiredHeight() + pnlDataFooter->height());
}

// Each block tests whether its own result is already there, so a call takes up the work where the
// last one stopped. The order counts: the values frame's handlers use the proposal frame, and both
// get their widths before they are shown.
bool Tfrm1040Analysis::CreateNextCalcFrame(bool aAll)
{
    if (!FdmPayCalcs || FDestroying)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors stack in Qt, so each one set needs its restore; the guard does it on every
    // return below.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    auto* frames = pnl1040Calcs->findChild<QHBoxLayout*>(u"lay1040Frames"_s);
    bool ran = false;
    // Notes that work was done and tells the block whether to stop: true ends a single step, false
    // lets a full build go on to the next block.
    const auto step = [&] {
        ran = true;
        return !aAll;
    };
    if (!FframePayCalcs)
    {
        CentreButtons();
        FframePayCalcs = new TframePayCalcs(pnl1040Calcs, FChecks);
        FframePayCalcs->setObjectName(u"framePayCalcs1040"_s);
        // Stays hidden until both frames are built and fitted, so that half-finished frames do not
        // appear.
        FframePayCalcs->hide();
        frames->addWidget(FframePayCalcs, 0);
        FframePayCalcs->setEnabled(aAll);
        FframePayCalcs->Set1040Mode();
        FframePayCalcs->OnUpdateActionStates = [this](QObject*) { StateChanged(); };
        // Copied at this moment, so the host has to install its dialog before this step runs.
        FframePayCalcs->ContribSolverDialog = ContribSolverDialog;
        FframePayCalcs->OnScenarioChanged = [this](QObject*) { ApplyProposedScenario(); };
        FframePayCalcs->OnDataChanged = [this](QObject*) {
            // The return is marked stale at once, so that it is not read with old figures before
            // the queued refresh runs.
            FdmPayCalcs->Federal().GetReturn(FframePayCalcs->Prop1Scenario()).Invalidate();
            QTimer::singleShot(0, this, [this] { CalcsChanged(); });
        };
        FframePayCalcs->SetProp1Scenario(InitialScenario());
        FframePayCalcs->SetActivePerson(csClient);
        ConfigEditValidation(FframePayCalcs);
        if (step())
            return true;
    }
    if (!FUpdatedPaycheckWidth)
    {
        FitFrameSizes();
        if (step())
            return true;
    }
    if (!Fframe1040Values)
    {
        Fframe1040Values = new Tframe1040Values(pnl1040Calcs, FdmPayCalcs->Federal());
        Fframe1040Values->hide();
        frames->addWidget(Fframe1040Values, 1);
        Fframe1040Values->SetAllControlsDisabled(!aAll);
        // Sets the wanted refund on the proposed scenario's return first, then loads the paycheck
        // editors and the proposed values again to show the outcome.
        Fframe1040Values->OnSetFederalRefund = [this](QObject*, Currency aRefund) {
            FdmPayCalcs->Federal().GetReturn(FframePayCalcs->Prop1Scenario()).SetRefund(aRefund);
            FframePayCalcs->AssignToEditors2(1);
            Fframe1040Values->AssignProposed();
        };
        Fframe1040Values->OnChangeFederalRefund = [this](QObject*, TFedRefundChange aDirection) {
            FframePayCalcs->ChangeAllowances(1, AllowanceChangeForRefund(aDirection), true);
        };
        ConfigEditValidation(Fframe1040Values);
        // The proposal frame set its scenario before this frame existed, when the call had no
        // effect, so it is applied again here.
        ApplyProposedScenario();
        UpdateFlags();
        if (step())
            return true;
    }
    // In staged building this step comes round again on later events until the values frame allows
    // its size to be read; only then are the frames shown.
    if (!FUpdated1040Width)
    {
        FitFrameSizes();
        if (step())
            return true;
    }
    if (FframePayCalcs->isHidden())
    {
        FframePayCalcs->show();
        if (step())
            return true;
    }
    if (Fframe1040Values->isHidden())
    {
        Fframe1040Values->show();
        if (step())
            return true;
    }
    if (!FFinishedLoadingCalcFrames)
    {
        // A last fit is queued so that it runs after the frames just shown have handled their
        // pending events. The flag is set at once, which ends the chain of queued steps.
        QTimer::singleShot(0, this, [this] { FitFrameSizes(); });
        FFinishedLoadingCalcFrames = true;
        ran = true;
    }
    return ran;
}

// Queues itself again after each step, so the window can handle input in between. If ShowCalcs
// finishes the rest meanwhile, the next call finds nothing to do and the chain ends.
void Tfrm1040Analysis::CreateNextCalcFrame2()
{
    CreateNextCalcFrame(false);
    if (!FDestroying && !FFinishedLoadingCalcFrames)
    {
        QPointer<Tfrm1040Analysis> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->CreateNextCalcFrame2();
        });
    }
}

void Tfrm1040Analysis::DoShow()
{
    TPELXBaseForm::DoShow();
    if (!FdmPayCalcs)
        return;
    // The federal figures are marked stale on each show, since paychecks may have changed while
    // the view was away.
    FdmPayCalcs->Federal().Invalidate();
    if (FFinishedLoadingCalcFrames)
        Fframe1040Input->AssignFromEditors();
    else
        QTimer::singleShot(0, this, [this] { CreateNextCalcFrame2(); });
}

void Tfrm1040Analysis::ApplyProposedScenario()
{
    if (!Fframe1040Values || !FframePayCalcs)
        return;
    // Marked stale before the values frame reads them, so that it does not show the previous
    // scenario's figures.
    FdmPayCalcs->Federal().Invalidate();
    Fframe1040Values->SetProposedScenario(FframePayCalcs->Prop1Scenario());
    Fframe1040Values->AssignProposed();
}

void Tfrm1040Analysis::UpdateFlags()
{
    if (!FdmPayCalcs)
        return;
    const bool spouse = FdmPayCalcs->SpouseVisible();
    // This view works on the client's paycheck, so a switch to the spouse is undone here.
    if (FframePayCalcs && FframePayCalcs->ActivePerson() != csClient)
        FframePayCalcs->SetActivePerson(csClient);
    if (!Fframe1040Values)
        return;
    const auto erMatch = [this](TClientSpouse aCS) {
        // A paycheck without an employer counts as having no employer contribution.
        const TEmployer* er = FdmPayCalcs->Paycheck(aCS, pitCurrent).Employer();
        return er && er->TSA().HasERContrib();
    };
    Fframe1040Values->SetHasSpouse(spouse);
    Fframe1040Values->SetClientHasERMatch(erMatch(csClient));
    if (spouse)
        Fframe1040Values->SetSpouseHasERMatch(erMatch(csSpouse));
}

void Tfrm1040Analysis::RefreshDisplay()
{
    if (!FdmPayCalcs)
        return;
    Fframe1040Input->UpdateVisibleControls();
    // Queued so that the controls just shown or hidden are laid out before the panel's height is
    // taken from them.
    QTimer::singleShot(0, this, [this] { FitInputPanel(); });
    // Read before solving, so that the target is fixed while the two year scenarios change. It
    // uses the scenario set by the host, not the proposal's, which can be one of the two being
    // solved.
    const Currency thp = FdmPayCalcs->Paycheck(csClient, FActiveScenario).THP();
    Solve1040Scenarios(FdmPayCalcs->Federal(), FdmPayCalcs->Paycheck(csClient, pitWholeYear),
                       FdmPayCalcs->Paycheck(csClient, pitPartialYear), thp);
    // Both frames are refreshed only after solving, so they show the solved paychecks.
    if (FframePayCalcs)
        FframePayCalcs->EmployerFileChanged();
    if (Fframe1040Values)
    {
        UpdateFlags();
        Fframe1040Values->AssignAll();
    }
}

void Tfrm1040Analysis::InputChanged()
{
    // Before the values frame exists there is nothing to refresh, but the host is still told of
    // the change.
    if (Fframe1040Values)
        RefreshDisplay();
    if (OnDataChanged)
        OnDataChanged(this);
}

// Lighter than InputChanged: the year scenarios are not solved again and the proposal frame, where
// the edit came from, is not reloaded.
void Tfrm1040Analysis::CalcsChanged()
{
    if (Fframe1040Values)
        Fframe1040Values->AssignAll();
    if (OnDataChanged)
        OnDataChanged(this);
}
