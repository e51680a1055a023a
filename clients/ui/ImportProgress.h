#pragma once
// The two windows beside an import: the progress window (the step, a record
// counter and Cancel) and the log window (one row per imported record with
// what was done to it and the writer's notes).
//
//     TfrmZAVImportProgress progress(this);
//     progress.SetStepNumber(2);
//     progress.SetStepDescription("Importing Client Data to Database");
//     progress.ProgressCount = 1000; progress.ProgressPosition = done;
//     progress.UpdateControls();
//     if (progress.Abort()) ...
#include "clients/ImportWriter.h"
#include "shell/forms/PELXBaseForm.h"

#include "core/types/DateTime.h"

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QAbstractItemModel;
class QTreeView;
class QWidget;

class TfrmZAVImportProgress : public TPELXBaseForm
{
    Q_OBJECT
public:
    explicit TfrmZAVImportProgress(QWidget* aOwner = nullptr);

    int StepNumber() const { return FStepNumber; }
    void SetStepNumber(int aValue);
    int StepCount() const { return FStepCount; }
    void SetStepCount(int aValue);
    QString StepDescription() const { return FStepDescription; }
    void SetStepDescription(const QString& aValue);
    int ProgressCount = 0;
    int ProgressPosition = 0;
    // Repaints at most once per half second, and always at the last record.
    void UpdateControls();
    // One record of a step: the counter set and shown, pending window events
    // run (so that Cancel can be pressed); false once the agent cancelled.
    bool Step(int aDone, int aTotal);
    bool Abort() const { return FAbort; }
    // Cancel: asks, Abort follows the answer.
    void CancelClick();
    // The time source of the repaint limit (a day fraction); by default the clock.
    std::function<TDateTime()> Now;

    QString StepsText() const;
    QString DescriptionText() const;
    QString ProgressText() const;

private:
    int FStepNumber = -1;
    int FStepCount = 2;
    QString FStepDescription;
    bool FAbort = false;
    TDateTime FLastUpdate = 0;
    QLabel* FSteps = nullptr;
    QLabel* FDescription = nullptr;
    QLabel* FProgress = nullptr;
    QProgressBar* FBar = nullptr;
};

class TfrmZAVImportLog : public TPELXBaseForm
{
    Q_OBJECT
public:
    enum TView { ivCompleteLog = 0, ivOnlyWithMessages = 1 };

    explicit TfrmZAVImportLog(QWidget* aOwner = nullptr);

    // Set before showing (not owned).
    void SetImportLog(const TImportClientsNotes* aLog);
    QString MessageText() const;
    void SetView(TView aView);
    // "View Import Log": shows or hides the grid.
    void ToggleLog();
    bool LogShown() const { return FLogShown; }
    void ExpandAll();
    void CollapseAll();
    QTreeView* Grid() const { return FGrid; }
    QAbstractItemModel* GridModel() const;
    QString ToggleCaption() const;

private:
    // One row of the log grid: a record (its cells in column order) or, as
    // its child, one of the record's notes (number and text).
    struct TLogRow
    {
        QStringList Cells;
        TLogRow* Parent = nullptr;
        std::vector<std::unique_ptr<TLogRow>> Children;
    };
    class TLogModel;

    void FillGrid();

    const TImportClientsNotes* FLog = nullptr;
    bool FLogShown = false;
    bool FDataLoaded = false;
    QComboBox* FView = nullptr;
    QLabel* FMessage = nullptr;
    QTreeView* FGrid = nullptr;
    TLogRow FRows;
    TLogModel* FModel = nullptr;
    QWidget* FGridPart = nullptr;
    QPushButton* FToggle = nullptr;
};
