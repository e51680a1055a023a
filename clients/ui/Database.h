#pragma once
// TfrmChildDataBase: the "Database" calculator, a tabbed child window of
// the main window for working with the client database as a whole. A grid
// lists every client (the columns the agent chooses, filtered by groups,
// employers and a search text); below it the focused client's names,
// address and phones, the client's and spouse's details, categories and
// quick notes are edited, and further pages (the report archive viewer)
// show the client's archived reports. It prints client lists and birthday
// lists of the clients shown, and makes a new client group of them.
//
//     RegisterDatabaseCalculator();                               // at start-up
//     auto* db = new TfrmChildDataBase(master, mainWindow);        // the launcher does this
//     bool go = true;
//     db->LoadClient(go);
//
// The window moves values only: the rows, their saving and the filters'
// queries are the data module's (TdmDatabase), the grid's model, filter,
// columns and stored layout DatabaseGridLogic.h's. An edit is kept by the
// data module and written when the shell saves, when another client is
// focused, or when the window closes. "Load Client" makes the focused
// client the program's current client through the main window, as the
// load dialog does.
#include "clients/DatabaseGridLogic.h"
#include "shell/forms/CalcForm.h"

#include <QSet>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QTableView;
class QToolButton;
class TCheckListBox;
class TCustomDatabaseFrame;
class TCustomFieldSetup;
class TDateEdit;
class TSpinEdit;
class TframeDatabaseArchiveViewer;
template <class Row>
class TColumnModel;

class TfrmChildDataBase : public TCalculateForm
{
    Q_OBJECT
public:
    static const TCalculateFormClass& CalcClass();

    explicit TfrmChildDataBase(TdmMaster& aMaster, QWidget* aOwner = nullptr);
    // Saves the grid's layout and the focused client's edits.
    ~TfrmChildDataBase() override;

    // ---- calculator hooks ----
    // Reads the clients and focuses the program's current client.
    void LoadClient(bool& aContinue) override;
    void SaveClient() override;
    void CancelDataChanges() override;
    bool GetDataChanged() override;
    bool ShowClientHeader() override { return false; }
    unsigned GetContextColor() override { return 0x800080; }
    void SetupDataChanged(TSetupChangedDataSet aDataChanged) override;

    // ---- printing ----
    bool GetShowClientInfoOnCover() override { return false; }
    bool GetCoverRequired() override { return false; }
    bool PreparePrint() override { return true; }
    // The clients shown, in the grid's order, become the clients printed.
    void BeforePrint(QObject* Sender, const TPrintSetStatus& aSetStatus, const TPrintGetCancel& aGetPrintCancelled,
                     const TPELXReportInfoProc& aGetReportInfo) override;
    void GetReportGraphics(TPELXReportGraphics& aRGL) override {}
    std::vector<TppDataPipeline*> ReportPipelines() override;

    // ---- the grid ----
    TdmDatabase& dmDatabase() const { return *FdmDatabase; }
    QTableView* Grid() const { return tblvwData; }
    TClientGridModel* Model() const { return FModel; }
    TClientGridFilter* Filter() const { return FFilter; }
    // The client ids of the rows shown, in the grid's order (every client
    // read first).
    QList<int> ShownClientIDs();
    // Whether the grid shows only its first screen of clients: the others
    // are read once that screen is painted, or at once by anything that
    // needs every row (a search, a filter, another sort, printing, a group,
    // saving the grid to a file).
    bool ClientsLoading() const;
    // Reads the clients the first screen left out, when it did.
    void FinishClientLoad();
    // The grid's focused client; -1 when none.
    int FocusedClientID() const;
    // Focuses the client's row (when it is shown).
    void FocusClient(int aClientID);
    // A column for the field (read from the database when the grid did not
    // have it), or none.
    void ShowFieldColumn(const QString& aFieldName);
    void HideFieldColumn(const QString& aFieldName);
    // "Columns": the fields offered, each checked while shown.
    void BuildColumnsMenu();
    void SetFindText(const QString& aText);
    // Puts a search first among the recent ones.
    void RememberFind(const QString& aText);
    const QStringList& FindTexts() const { return FFindTexts; }
    void BestFitColumns();

    // ---- filters and groups ----
    // The groups or employers checked in the filter menus (none: that
    // filter is off).
    void SetGroupFilter(const QSet<int>& aGroupIDs);
    void SetEmployerFilter(const QSet<int>& aEmployerIDs);
    const QSet<int>& GroupFilter() const { return FGroupIDs; }
    const QSet<int>& EmployerFilter() const { return FEmployerIDs; }
    void ApplyFilters();
    void ClearFilters();
    // Builds a filter menu: "Do not Filter by ..." then one check per name.
    void BuildFilterMenu(QMenu* aMenu, bool aGroups);
    // Asks for the name and makes the group of the clients shown; the
    // answer decides the name in tests (aName non-empty: no dialog).
    void CreateGroup(const QString& aName = QString());
    // Makes the focused client the program's current client.
    void LoadFocusedClient();
    QString RecordCountLabel() const;

    // ---- the focused client ----
    // The editors from the focused client's rows.
    void UpdateClientDisplay();
    // "Has Spouse" was clicked.
    void HasSpouseClicked();
    // "Allow Grid Editing": the stored columns (custom fields among them)
    // are edited in place; the edit is the focused client's, saved as the
    // editors' are.
    void SetGridEditing(bool aOn);
    bool GridCellEdited(int aRow, const TFieldDef& aField, const QVariant& aValue);
    // The report archive page; null when it is not registered.
    TframeDatabaseArchiveViewer* ArchiveViewer() const;
    const std::vector<TCustomDatabaseFrame*>& CustomEditors() const { return FCustomEditors; }
    QTabWidget* Tabs() const { return pgDetails; }

private:
    void CreateCommands(QWidget* aParent);
    QWidget* CreateClientDetails();
    QWidget* CreatePersonEditors(TClientSpouse aCS);
    QWidget* CreateNotes();
    void LoadWordLists();
    // aEditor with a button that opens its word list on the setup page.
    QWidget* WithEditButton(QWidget* aEditor, const QString& aListName);
    void EditWordList(const QString& aListName);
    void LoadGridSettings();
    void SaveGridSettings();
    void ApplyCustomFieldSettings();
    void FocusedRowChanged();
    void ApplyClientFilter();
    // Whether the grid sorted by aColumn in aOrder is the order of the
    // stored name keys.
    bool SortsByNameKey(int aColumn, Qt::SortOrder aOrder) const;
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
    // An editor of the client row or of a person was changed.
    void ClientEdited();
    void PersonEdited(TClientSpouse aCS, bool aRetirement);
    void NoteEdited();
    void RefreshNotes();
    void RefreshGridRow(int aClientID);
    void UpdatePersonDisplay();
    void UpdateRecordCount();
    void ShowMessageIfAny(const QString& aMessage);

    int FLoading = 0;
    // The rest of the clients is asked for once the first screen is painted.
    bool FRestScheduled = false;
    // The last read of the rest failed; its message.
    QString FLoadError;
    std::unique_ptr<TdmDatabase> FdmDatabase;
    TCustomFieldSetup* FCustomFieldConfig = nullptr;
    int FCustomFieldHandle = 0;
    bool FShowSSN = false;
    TClientGridModel* FModel = nullptr;
    TClientGridFilter* FFilter = nullptr;
    QSet<int> FGroupIDs;
    QSet<int> FEmployerIDs;
    std::optional<TGridLayout> FStoredLayout;

    QTableView* tblvwData = nullptr;
    QLabel* lblRecordCount = nullptr;
    QComboBox* cmbFind = nullptr;
    QLineEdit* edtFind = nullptr;
    // The recent searches, newest first (kept in the agent's settings).
    QStringList FFindTexts;
    QToolButton* btnFilterGroup = nullptr;
    QToolButton* btnFilterEmployer = nullptr;
    QMenu* pmnuGroups = nullptr;
    QMenu* pmnuEmployers = nullptr;
    QMenu* pmnuGrid = nullptr;
    QMenu* pmnuColumns = nullptr;
    QAction* actClearFilters = nullptr;
    QAction* actCreateGroup = nullptr;
    QAction* actLoadClient = nullptr;
    QSplitter* splMain = nullptr;
    QTabWidget* pgDetails = nullptr;

    QLineEdit* edtLastName = nullptr;
    QLineEdit* edtFirstName = nullptr;
    QCheckBox* chkHasSpouse = nullptr;
    QLineEdit* edtSpouseName = nullptr;
    QPlainTextEdit* memAddress = nullptr;
    QLineEdit* edtCity = nullptr;
    QComboBox* cmbState = nullptr;
    QLineEdit* edtZip = nullptr;
    QLineEdit* edtHomePhone = nullptr;
    QLineEdit* edtFax = nullptr;
    QTabWidget* pgPersons = nullptr;
    TCheckListBox* clbContactType = nullptr;
    QComboBox* cmbStatus = nullptr;
    TCheckListBox* clbKeywords = nullptr;

    // The editors of the client (0) and the spouse (1).
    struct TPersonEditors
    {
        QComboBox* Salutation = nullptr;
        QLineEdit* DearName = nullptr;
        QComboBox* Gender = nullptr;
        TDateEdit* DOB = nullptr;
        QLineEdit* Email = nullptr;
        TDateEdit* DOE = nullptr;
        TSpinEdit* RetireAge = nullptr;
        QComboBox* RetireMonth = nullptr;
        QLineEdit* WorkPhone = nullptr;
        QLineEdit* CellPhone = nullptr;
    };
    TPersonEditors FPersons[2];

    QTableView* grdNotes = nullptr;
    TColumnModel<TDatabaseNote>* FNotes = nullptr;
    TCheckListBox* clbNoteTypes = nullptr;
    // The registered pages (owned by their tabs).
    std::vector<TCustomDatabaseFrame*> FCustomEditors;
    // The registered pages not shown since the focused client changed: each
    // shows the client when its tab is opened.
    QSet<TCustomDatabaseFrame*> FStaleEditors;
    void UpdateCustomEditors();
};

// Adds the calculator (and its report archive page) to the registries
// (start-up), and takes them out again (the end of a run).
void RegisterDatabaseCalculator();
void UnregisterDatabaseCalculator();
