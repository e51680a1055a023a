#pragma once
// "Lose Configuration Data": asked at start when the agent holds Shift and
// Ctrl, before the agent's stored settings are loaded. The stored settings
// are discarded only when the agent types YES and clicks "&Lose Config
// Data".
#include "shell/forms/PELXBaseForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmLoseConfigData : public TPELXBaseForm
{
    Q_OBJECT
public:
    explicit TfrmLoseConfigData(QWidget* AOwner = nullptr);

    // Shows the dialog modally; true when the agent chose to lose the data.
    static bool Execute(QWidget* aOwner);

    // True only after a click of "&Lose Config Data".
    bool LoseConfigData() const { return FLoseConfigData; }
    // Enables "&Lose Config Data" while the answer is "YES" (any case).
    void CheckAnswer();

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    bool FLoseConfigData = false;
    QLineEdit* edtAnswer = nullptr;
    QPushButton* btnLoseConfigData = nullptr;
    QPushButton* btnDoNotLoseData = nullptr;
};

// The handler the main data module asks while loading the agent's settings
// (TdmMaster::OnQueryLoseConfigData): with both Shift and Ctrl among
// aHeldKeys it shows the dialog and returns its answer; otherwise false.
bool QueryLoseConfigData(Qt::KeyboardModifiers aHeldKeys, QWidget* aOwner = nullptr);
// The same with the keys held at this moment.
bool QueryLoseConfigData(QWidget* aOwner = nullptr);
