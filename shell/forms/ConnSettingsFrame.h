#pragma once
// The connection settings frame: edits this computer's database connection
// settings (local or remote client database, support-data folder or
// server, and in debug mode custom support databases) and tests them. Its
// host windows load it once when they are made and save it only when the
// agent confirms; cancelling leaves the machine settings untouched.
//
// The decisions (lists, what is shown, what is saved, the tests) are in
// ConnSettingsModel.h; the frame moves values between them and its
// controls, whose object names are the component names below.
#include "shell/forms/ConnSettingsModel.h"
#include "shell/forms/PELXBaseFrame.h"

#include <QPixmap>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDataConnSettings;
class TImageComboBox;
class TLayoutControl;
class TLayoutGroup;
class TLayoutItem;
class TSystemSetup;

class TframeConnSettings : public TPELXBaseFrame
{
    Q_OBJECT
public:
    explicit TframeConnSettings(QWidget* AOwner = nullptr);
    ~TframeConnSettings() override;

    void AfterCreate() override;

    // Fills the controls from the machine settings; DataChanged is false
    // afterwards.
    void LoadSettings();
    // Writes the controls into the machine settings (one update bracket);
    // DataChanged is false afterwards.
    void SaveSettings();
    // Shows, hides, enables and colours the controls for their values
    // (nothing while loading).
    void UpdateControls();

    // Whether changing the local client database asks for confirmation.
    bool ShowConfimChangeMsg() const { return FShowConfirmChangeMsg; }
    void SetShowConfimChangeMsg(bool aValue) { FShowConfirmChangeMsg = aValue; }
    // The agent edited something since loading or saving.
    bool DataChanged() const { return FDataChanged; }
    // The width the frame's layout needs, with its margins; -1 before the
    // layout has been measured.
    int GetRequiredWidth();
    int RequiredWidth() { return GetRequiredWidth(); }

    // The values of the controls, and putting values into them (as loading
    // does, without the change handling).
    TConnSettingsValues Values() const;
    void SetValues(const TConnSettingsValues& aValues);

    // The actions of the drop-down button.
    void AssignDefaultClientDB();
    void AssignDefaultUserNameAndPassword();
    void SetSupportDirToDefault();
    void TestLocalDBConnections();
    void TestRemoteDBConnections();

private:
    void CreateControls();
    TLayoutGroup* CreateCustomDBGroup(const QString& aName, const QString& aCaption, const QString& aCheckCaption,
                                      const QString& aPrefix);
    // An editable combo box whose list the frame keeps (WatchCombo).
    QComboBox* CreateCombo(const QString& aName);
    // Sets an editable combo box up for the frame: no inline completion, no
    // inserting of typed texts, and a leave of the box handled by ComboExit.
    void WatchCombo(QComboBox* aCombo);
    void WatchEdit(QLineEdit* aEdit);
    void LocalClientDBChanged();
    void LocalSupportDirChanged();
    void ComboExit(QComboBox* aCombo);
    bool ConfirmClientDBChange();
    void RefillClientDBList(const QStringList& aItems);
    void SetComboText(QComboBox* aCombo, const QString& aText);
    void SetComboItems(QComboBox* aCombo, const QStringList& aItems, const QString& aText);
    void SetAssignAction(QAction* aAction);
    void OpenClientDBFile();
    void ChooseSupportDir();
    void MarkMissing(QComboBox* aCombo, bool aMissing);

    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

    bool FNotifiedDirChange = false;
    bool FLoading = false;
    bool FShowConfirmChangeMsg = false;
    bool FDataChanged = false;
    TSystemSetup* FSystemSetup = nullptr;
    QPixmap FpngServer;
    QPixmap FpngDatabase;
    TDataConnSettings* FConnSettings = nullptr;
    // The change handling of the local client database combo is off.
    bool FClientDBChangeSuspended = false;

    TLayoutControl* FLayout = nullptr;
    TLayoutGroup* lgDBConn = nullptr;
    TImageComboBox* icbDBConnectionType = nullptr;
    TLayoutGroup* lgWarning = nullptr;
    TLayoutItem* lliDBOverride = nullptr;
    TLayoutItem* lliSupportDBOverride = nullptr;

    TLayoutGroup* lgLocalDB = nullptr;
    QComboBox* comLocalClientDB = nullptr;
    QLineEdit* edtLocalDBUserName = nullptr;
    QLineEdit* edtLocalDBPassword = nullptr;
    QCheckBox* lcbLocalUseCustomDBSupportDir = nullptr;
    TLayoutItem* lliLocalSupportDir = nullptr;
    QComboBox* comLocalSupportDir = nullptr;
    QPushButton* btnLocalDBSupportToDefalt = nullptr;
    QToolButton* btnAssignLocalDefault = nullptr;
    QAction* actAssignDefaultUserPassword = nullptr;
    QAction* actAssignDefaultClientDB = nullptr;
    QPushButton* btnTestLocalDBConns = nullptr;

    TLayoutGroup* lgRemoteDB = nullptr;
    QComboBox* comRemoteDBServer = nullptr;
    QComboBox* comRemoteClientDB = nullptr;
    QLineEdit* edtRemoteClientDBUserName = nullptr;
    QLineEdit* edtRemoteClientDBPassword = nullptr;
    QCheckBox* lcbRemoteSuportDBsLocal = nullptr;
    TLayoutItem* lliRemoteSupportServer = nullptr;
    QLineEdit* edtRemoteSupportServer = nullptr;
    QComboBox* comRemoteDBSupportDir = nullptr;
    QLineEdit* edtRemoteSupportDBUserName = nullptr;
    QLineEdit* edtRemoteSupportDBPassword = nullptr;
    QPushButton* btnTestRemoteDBConns = nullptr;

    // The three custom support connections of debug mode.
    struct TCustomDBControls
    {
        TLayoutGroup* Group = nullptr;
        QCheckBox* Use = nullptr;
        TLayoutGroup* Fields = nullptr;
        QLineEdit* Server = nullptr;
        QLineEdit* PathDBName = nullptr;
        QLineEdit* UserName = nullptr;
        QLineEdit* Password = nullptr;
    };
    TCustomDBControls FPension;
    TCustomDBControls FReports;
    TCustomDBControls FLanguages;
    TLayoutGroup* lgDebugPensionSettings = nullptr;
    TLayoutGroup* lgDebugReportsSettings = nullptr;
    TLayoutGroup* lgDebugLanguagesSettings = nullptr;

    static TCustomDBConnValues CustomValues(const TCustomDBControls& aControls);
    static void SetCustomValues(const TCustomDBControls& aControls, const TCustomDBConnValues& aValues);
};
