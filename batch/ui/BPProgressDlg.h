#pragma once
// The progress window of a batch run: how far the run has come, the time
// left and the whole run's time estimated from the steps done so far, and
// a Cancel button whose confirmed answer the run reads back each step.
//
//     TfrmBPProgressDlg dlg(mainWindow);
//     dlg.show();
//     dlg.SetCount(total);
//     for each participant:
//         dlg.SetClientName(name);
//         dlg.SetPosition(step);
//         bool cancel = false;
//         dlg.SetProgress(u"Calculating Paycheck %1 of %2"_s.arg(step).arg(total), cancel);
//         if (cancel) stop the run;
//
// SetProgress lets the window handle its pending events (repaints, a click
// on Cancel), so it must be called on the window thread. The times come
// from the program's clock (core/types/Clock.h).
#include "core/types/DateTime.h"
#include "shell/forms/PELXBaseForm.h"

class QLabel;
class QProgressBar;
class QPushButton;

class TfrmBPProgressDlg : public TPELXBaseForm
{
    Q_OBJECT
public:
    // A tool window captioned "Calculating Data" above the other windows;
    // both estimates read "N/A", the client line is hidden and the start
    // time is now. Re-layout waits until AfterCreate.
    explicit TfrmBPProgressDlg(QWidget* AOwner = nullptr);

    // Shows the client line (hidden until the first name) with aValue.
    void SetClientName(const QString& aValue);
    // The number of steps of the run (the progress bar's maximum).
    int Count() const { return FCount; }
    void SetCount(int aValue);
    // The step reached: moves the bar and, from the third step on,
    // estimates the time left and the whole run's time from the time per
    // step done so far.
    void SetPosition(int aValue);
    // The agent confirmed cancelling the run.
    bool Cancel() const { return FCancel; }
    TDateTime StartTime() const { return FStartTime; }
    void SetStartTime(TDateTime aValue) { FStartTime = aValue; }
    // Shows aValue as the progress line, handles the window's pending
    // events and hands back Cancel in aCancel.
    void SetProgress(const QString& aValue, bool& aCancel);
    // Holds the re-layout until the window thread is next idle, so that the
    // changes of one step are laid out once.
    void StartUpdate();
    void AfterCreate() override;

    // The Cancel button's click: asks the agent to confirm with this
    // window out of the way, then brings it back on top.
    void CancelClick();

private:
    void SuspendLayout();
    void ResumeLayout();

    bool FCancel = false;
    int FCount = 0;
    TDateTime FStartTime = 0;
    int FLayoutSuspended = 0;

    QLabel* lliProgress = nullptr;
    QLabel* lliClientName = nullptr;
    QProgressBar* pbProgress = nullptr;
    QLabel* lliEstTime = nullptr;
    QLabel* lliEstTotalTime = nullptr;
    QPushButton* btnCancel = nullptr;
};
