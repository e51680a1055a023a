/*
 * Shows how far a batch calculation has come, estimates its remaining time and lets the user ask
 * to stop it. The caller gives the count once and then a position and a text as the work goes on.
 * SetProgress lets waiting events run, which is when a click on Cancel is handled, and hands the
 * answer back through aCancel. Cancelling is only a request: the caller has to read the flag and
 * stop. Repainting is held back by a counter shared by construction, AfterCreate and StartUpdate.
 */
#include "batch/ui/BPProgressDlg.h"

#include "core/DateRoutines.h"
#include "core/IUi.h"
#include "core/ui/LayoutLAF.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLookAndFeel.h"
#include "shell/forms/FormHelpers.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The difference of two Now() values is in days; this factor turns it into seconds.
constexpr double BPProgressSecondsPerDay = 86400.0;
const QString BPProgressNotAvailable = u"N/A"_s;

QLabel* BPProgressCentredLine(const QString& aName, const QString& aText)
{
    auto* label = new QLabel(aText);
    label->setObjectName(aName);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// aControl alone in a row, centred.
QWidget* BPProgressCentredRow(QWidget* aControl)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(aControl);
    layout->addStretch(1);
    return row;
}

}   // namespace

TfrmBPProgressDlg::TfrmBPProgressDlg(QWidget* AOwner) : TPELXBaseForm(AOwner, u"frmBPProgressDlg"_s)
{
    // Released in AfterCreate; without that matching ResumeLayout the window's updates would stay
    // switched off.
    SuspendLayout();
    setWindowTitle(u"Calculating Data"_s);
    SetBorderStyle(bsToolWindow);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window follows its content's size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* lctrlMain = new TLayoutControl(this);
    lctrlMain->setObjectName(u"lctrlMain"_s);
    lctrlMain->SetLookAndFeel(LayoutLAF()->Skin());
    layout->addWidget(lctrlMain);

    lctrlMain->Add(BPProgressCentredLine(u"lliCalculatingData"_s, u"Calculating Data... Please wait"_s));
    lliProgress = BPProgressCentredLine(u"lliProgress"_s, u"Initializing"_s);
    lctrlMain->Add(lliProgress);
    lliClientName = BPProgressCentredLine(u"lliClientName"_s, QString());
    // Hidden explicitly, so that isHidden() is true until SetClientName first shows the line.
    lliClientName->setVisible(false);
    lctrlMain->Add(lliClientName);

    pbProgress = new QProgressBar;
    pbProgress->setObjectName(u"pbProgress"_s);
    pbProgress->setFixedWidth(ScaleByPPI(200));
    // A range of 0 to 0 makes Qt show a busy bar, which stays until SetCount gives a real maximum.
    pbProgress->setRange(0, 0);
    pbProgress->setValue(0);
    pbProgress->setTextVisible(false);
    lctrlMain->Add(BPProgressCentredRow(pbProgress));

    auto* lgEstTimes = AddLayoutGroup(lctrlMain, u"lgEstTimes"_s, u"Estimated Times"_s);
    lliEstTime = new QLabel(BPProgressNotAvailable);
    lliEstTime->setObjectName(u"lliEstTime"_s);
    AddLayoutItem(lgEstTimes, u"liEstTime"_s, u"Time Remaining"_s, lliEstTime);
    lliEstTotalTime = new QLabel(BPProgressNotAvailable);
    lliEstTotalTime->setObjectName(u"lliEstTotalTime"_s);
    AddLayoutItem(lgEstTimes, u"liEstTotalTime"_s, u"Total Time"_s, lliEstTotalTime);

    btnCancel = new QPushButton(u"Cancel"_s);
    btnCancel->setObjectName(u"btnCancel"_s);
    btnCancel->setFixedSize(ScaleByPPI(125), ScaleByPPI(35));
    btnCancel->setDefault(true);
    LoadGlyphFromResource(btnCancel, u"CANCEL_32"_s);
    lctrlMain->Add(BPProgressCentredRow(btnCancel));
    // Esc asks as the button does; it never closes the window unasked.
    SetCancelButton(btnCancel);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmBPProgressDlg::CancelClick);

    // The estimates count from here, so time spent between building the window and the first step
    // is part of them.
    FStartTime = Now();
    adjustSize();
}

void TfrmBPProgressDlg::AfterCreate()
{
    TPELXBaseForm::AfterCreate();
    ResumeLayout();
}

void TfrmBPProgressDlg::SuspendLayout()
{
    // Calls may nest; only the outermost one switches the updates off.
    if (FLayoutSuspended++ == 0)
        setUpdatesEnabled(false);
}

void TfrmBPProgressDlg::ResumeLayout()
{
    // A resume without a suspend is ignored, so the counter cannot go below zero and upset later
    // pairs.
    if (FLayoutSuspended == 0)
        return;
    if (--FLayoutSuspended == 0)
    {
        setUpdatesEnabled(true);
        adjustSize();
    }
}

void TfrmBPProgressDlg::StartUpdate()
{
    SuspendLayout();
    // The zero timer fires when events are next processed, so the changes made until then appear
    // together. Passing this as context drops the call if the window is destroyed first.
    QTimer::singleShot(0, this, [this] { ResumeLayout(); });
}

void TfrmBPProgressDlg::SetClientName(const QString& aValue)
{
    // Asks isHidden() because isVisible() is also false for a shown label while the window itself
    // is hidden.
    if (lliClientName->isHidden())
        lliClientName->setVisible(true);
    lliClientName->setText(aValue);
}

void TfrmBPProgressDlg::SetCount(int aValue)
{
    FCount = aValue;
    if (pbProgress->maximum() != aValue)
        pbProgress->setRange(0, std::max(0, aValue));
}

void TfrmBPProgressDlg::SetPosition(int aValue)
{
    pbProgress->setValue(std::clamp(aValue, pbProgress->minimum(), pbProgress->maximum()));
    // Draws at once, since a calculation that keeps the thread busy would leave an ordinary update
    // waiting.
    repaint();
    // Estimates begin at position 3, when two steps are finished; until then the labels keep
    // "N/A".
    if (aValue <= 2)
        return;
    // The time per step of the steps done so far (the current one is still
    // running).
    const double elapsed = (Now() - FStartTime) * BPProgressSecondsPerDay;
    // At position 5 of 10 after 40 seconds, four steps are done at 10 seconds each: six steps or
    // 60 seconds are left, and the total is 100 seconds.
    const double perStep = elapsed / (aValue - 1);
    const double left = (FCount - (aValue - 1)) * perStep;
    lliEstTime->setText(FormatElapsedTime(static_cast<int>(std::lround(left))));
    lliEstTotalTime->setText(FormatElapsedTime(static_cast<int>(std::lround(FCount * perStep))));
}

void TfrmBPProgressDlg::SetProgress(const QString& aValue, bool& aCancel)
{
    lliProgress->setText(aValue);
    // Events run before the flag is read, so a click already waiting counts in this very call. The
    // question opened by that click is answered in here too, and the calculation waits meanwhile.
    QCoreApplication::processEvents();
    aCancel = FCancel;
}

void TfrmBPProgressDlg::CancelClick()
{
    // The question must not sit below a window that stays on top.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    hide();
    if (MessageDlgCaption(u"Cancel Calculations?"_s, u"Do you wish to cancel the paycheck calculations and printing?"_s,
                          mtError, mbYesNo) == mrYes)
    {
        // Nothing here clears the flag again, so each later SetProgress reports the cancel; the
        // disabled button keeps the question from being asked twice.
        FCancel = true;
        btnCancel->setEnabled(false);
    }
    // Changing a window flag hides a Qt window, so show() has to come after it.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    show();
}
