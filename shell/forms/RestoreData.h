#pragma once
// "Restore Data": restores the client database from a backup archive made
// by this program, over the existing database (after the agent confirms
// the data loss) or into a new database file beside it. Every change of
// the inputs checks them at once, the archive with a check-only run of the
// engine (does it hold a backup, does the password fit), so "&Restore" is
// offered only for an archive that can be used. After a successful
// restore the local connection's database is the one restored.
#include "shell/forms/PELXBaseForm.h"

#include "database/FBBackupRestore.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TImageComboBox;
class TLayoutItem;

class TfrmRestoreData : public TPELXBaseForm
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 1200;

    // The new name preset from the local database's file name, "Overwrite
    // Existing Database" chosen, then the inputs checked.
    explicit TfrmRestoreData(QWidget* aOwner = nullptr);
    ~TfrmRestoreData() override;

    using TPELXBaseForm::ConfigControls;
    // Fills the source list from the machine setting BackupFiles and
    // selects the first entry (or empties the box).
    void ConfigControls() override;

    // Checks the inputs and shows the file error or the rows that go with
    // the chosen action (see CheckRestoreInputs).
    void CheckInputs();
    // The source box's list refilled with the archives and folders that
    // match the typed text (at most 20), then the check.
    void CompleteSource();
    // What "&Restore" does.
    void Restore();
    // The file dialog for the source (Ctrl+Enter in the source box).
    void OpenSourceFileDialog();

    // The file error shown; empty when there is none.
    QString FileError() const;
    bool Busy() const { return FBusy; }

    // The retry dialog the engine opens when the archive cannot be read
    // (a password that does not fit): true for Continue with the password
    // in aModel. The window's own dialog unless replaced.
    using TRetryDialog = std::function<bool(TDataRestoreDlgModel& aModel)>;
    void SetRetryDialog(TRetryDialog aDialog) { FRetryDialog = std::move(aDialog); }

    // The database restored over (and beside which a new one is made): the
    // local connection's ClientDB unless set, as the main window sets it to
    // the database it is connected to (a command line may name another).
    // Overwriting a database set here leaves the setting alone.
    void SetDatabaseFileName(const QString& aValue);

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
    void closeEvent(QCloseEvent* aEvent) override;

private:
    class TEngineUi;

    bool ShowRetryDialog(TDataRestoreDlgModel& aModel);
    void DoProgress(TBackupRestoreStepType aStepType, const QString& aFileName, double aPercent, bool& aCancel);
    void SetBusy(bool aBusy);
    void SetSourceText(const QString& aText);
    QString ClientDB() const;

    QString FDatabaseFileName;
    bool FLoading = false;
    bool FAbortBackup = false;
    int FRestoreProgessCount = -10;
    // The last stage reported (-1: none yet).
    int FStage = -1;
    bool FBusy = false;
    bool FSourceListed = false;
    bool FPasswordModified = false;
    TRetryDialog FRetryDialog;

    QComboBox* comSourceFileName1 = nullptr;
    QToolButton* btnOpenSource = nullptr;
    TImageComboBox* icbDBAction = nullptr;
    QLabel* lblFileError = nullptr;
    QLabel* lblDataLossWarning = nullptr;
    QCheckBox* cbOverwriteExisting = nullptr;
    QLineEdit* edtNewDBName1 = nullptr;
    QLineEdit* edtFilePassword1 = nullptr;
    QLabel* lblStep = nullptr;
    QLabel* lblAction = nullptr;
    QProgressBar* pbRestore = nullptr;
    QPushButton* btnRestore = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnCancel = nullptr;
    TLayoutItem* lliSourceFileName = nullptr;
    TLayoutItem* lliDBAction = nullptr;
    TLayoutItem* lliFileError = nullptr;
    TLayoutItem* lliDataLossWarning = nullptr;
    TLayoutItem* lliOverwriteExisting = nullptr;
    TLayoutItem* lliNewDBName = nullptr;
    TLayoutItem* lliFilePassword = nullptr;
    TLayoutItem* lliStep = nullptr;
    TLayoutItem* lliAction = nullptr;
    TLayoutItem* lliProgress = nullptr;
};
