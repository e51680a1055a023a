/*
 * Shows the client records of a database in a sortable, filterable grid, with the focused client's
 * details, notes and registered extra pages in tabs below it, and builds groups and report data
 * from the rows shown. A row made current in the grid becomes the active client of TdmDatabase;
 * the editors are filled from that record, and their signals copy the values back and mark it
 * changed until it is saved. FLoading counts the sections in which the code itself moves rows or
 * fills controls, and the edit and focus handlers return while it is above zero. When the sort
 * allows it, LoadClient reads a first screen of rows and the rest follows after the first paint,
 * so code that needs the whole list calls FinishClientLoad first.
 */
#include "clients/ui/Database.h"

#include "clients/DatabaseCustomFields.h"
#include "clients/ui/ClientGridNewGroup.h"
#include "clients/ui/DatabaseReportArchiveViewer.h"
#include "core/Config.h"
#include "core/DateRoutines.h"
#include "core/IUi.h"
#include "core/NumberRoutines.h"
#include "core/StateTable.h"
#include "core/SystemSetup.h"
#include "core/types/Exception.h"
#include "core/types/FieldColumns.h"
#include "core/types/IniFiles.h"
#include "core/ui/EditHelpers.h"
#include "database/DBAccess.h"
#include "database/Masterdm.h"
#include "database/WordListClass.h"
#include "database/WordLists.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridHelpers.h"
#include "shell/forms/FormHelpers.h"
#include "shell/forms/PELXCalculatorReports.h"

#include <QAction>
#include <QEvent>
#include <QTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString ReportTypeDAT = u"DAT"_s;
// The recent searches are read under this section and key by the constructor and written back by
// the destructor. The key has to keep its exact spelling, or the searches an agent has already
// stored are no longer found.
const QString FindMRUSection = u"TfrmChildDataBase"_s;
const QString FindMRUKey = u"ViewFindPanlMRUItems"_s;

// A line editor of at most aMax characters.
QLineEdit* LineEdit(const QString& aName, int aMax, QWidget* aParent)
{
    auto* edit = new QLineEdit(aParent);
    edit->setObjectName(aName);
    // Zero sets no limit of its own and leaves Qt's default in place; the "Dear" name and email
    // editors are made that way.
    if (aMax > 0)
        edit->setMaxLength(aMax);
    return edit;
}

// The ids of the checked items of a check list, in item order.
QList<int> CheckedTags(const TCheckListBox* aList)
{
    QList<int> ids;
    for (int i = 0; i < aList->ItemCount(); ++i)
        if (aList->Checked(i))
            ids << aList->Tag(i);
    return ids;
}

// Checks exactly the items a stored selection names.
void ShowSelection(TCheckListBox* aList, const QString& aText)
{
    const QList<int> ids = WordSelectionIDs(aText);
    // Items not named in the text are unchecked too, so nothing stays checked from the client or
    // note shown before. The callers raise FLoading around this, so a check signal is not taken
    // for an edit.
    for (int i = 0; i < aList->ItemCount(); ++i)
        aList->SetChecked(i, ids.contains(aList->Tag(i)));
}

// "Note A, Note B": the words a selection names that the list still holds.
QString SelectionWords(TBaseWords* aList, const QString& aText)
{
    QStringList words;
    const QList<int> ids = WordSelectionIDs(aText);
    // Walking the list instead of the ids gives the words in list order and drops ids whose word
    // has since been deleted. With A=1 and B=3 in the list, a selection of 3, 1 and 9 gives "A,
    // B".
    for (const auto& item : WordItems(aList))
        if (ids.contains(item.second))
            words << item.first;
    return words.join(u", "_s);
}
}   // namespace

const TCalculateFormClass& TfrmChildDataBase::CalcClass()
{
    // Built on the first call and kept for the life of the program, so registering, unregistering
    // and the constructor refer to the same object.
    static const TCalculateFormClass cls = [] {
        TCalculateFormClass c;
        c.ClassName = u"TfrmChildDataBase"_s;
        c.Name = u"Database"_s;
        c.ShortName = u"DB"_s;
        c.KeyTip = u"DB"_s;
        c.CalcDescription = u"Lite database tool for working with client files."_s;
        c.ResourceName = u"DATABASE"_s;
        c.CalculatorOrder = 2000;
        c.CalcType = tctDatabase;
        c.ReportType = ReportTypeDAT;
        c.CoverTitle = u"Client Data Report"_s;
        c.ReportDescription = u"Database"_s;
        c.CalcGroup = tcgGroup;
        c.ShortCut = QKeyCombination(Qt::ControlModifier, Qt::Key_D).toCombined();
        c.Exclusive = true;
        c.UsesClientID = false;
        c.ShowAsToolBtn = false;
        c.RefreshDataAfterClose = true;
        // The factory takes the owner first and the constructor takes it last, so the two
        // arguments change places here.
        c.Create = [](QWidget* aOwner, TdmMaster& aMaster) -> TCalculateForm* {
            return new TfrmChildDataBase(aMaster, aOwner);
        };
        return c;
    }();
    return cls;
}

// The constructor makes one tab for each page class registered by then, so pages have to be
// registered before a window opens; a later registration does not reach a window already open.
void RegisterDatabaseCalculator()
{
    RegisterDatabaseArchiveViewer();
    RegisterCalculateFormClass(TfrmChildDataBase::CalcClass());
}

void UnregisterDatabaseCalculator()
{
    UnregisterCalculateFormClass(TfrmChildDataBase::CalcClass());
    ClearCustomDatabaseFrameClasses();
}

// ---------------------------------------------------------------- construction

TfrmChildDataBase::TfrmChildDataBase(TdmMaster& aMaster, QWidget* aOwner)
    : TCalculateForm(CalcClass(), aMaster, aOwner, u"frmChildDataBase"_s),
      FdmDatabase(std::make_unique<TdmDatabase>(aMaster.DBAccess()))
{
    // Filling the controls below sends the same signals as an agent's edit. While the counter is
    // raised their handlers return at once. The rollback puts the former value back on leaving the
    // scope, also after an exception, so such sections can nest.
    QScopedValueRollback loading(FLoading, FLoading + 1);
    setWindowTitle(u"Database"_s);
    // Without a system setup the data module keeps its own display options and FShowSSN its
    // initial value.
    if (auto* system = GetConfigAs<TSystemSetup>(u"System"_s))
    {
        FdmDatabase->SetDisplayOptions({system->UseShortYMFormat(), system->ShowFractionalMonthsInYearDescrip()});
        FShowSSN = system->ShowSSNInNewClientDlg();
    }
    // The callback captures this window, so the handle is kept and the destructor takes the
    // callback off again; otherwise a later change of the setup would call into a destroyed
    // window.
    FCustomFieldConfig = GetConfigAs<TCustomFieldSetup>(u"CustomFields"_s);
    if (FCustomFieldConfig)
        FCustomFieldHandle = FCustomFieldConfig->AddOnChange([this] { ApplyCustomFieldSettings(); });

    auto* root = new QVBoxLayout(ClientArea());
    root->setContentsMargins(4, 4, 4, 4);
    CreateCommands(ClientArea());
    // CreateCommands returns nothing, and its panel is fetched by object name. The name given
    // there and the one looked up here must stay the same, or the layout would be handed a null
    // widget.
    root->addWidget(ClientArea()->findChild<QWidget*>(u"pnlCommands"_s));

    splMain = new QSplitter(Qt::Vertical, ClientArea());
    splMain->setObjectName(u"splMain"_s);
    root->addWidget(splMain, 1);

    auto* gridPanel = new QWidget(splMain);
    auto* gridLayout = new QVBoxLayout(gridPanel);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    // Two row numberings meet here. The view counts the rows of FFilter, sorted and filtered,
    // while FModel and IndexOfClient count the rows of the data module. An index from one must go
    // through mapToSource or mapFromSource before it is used with the other; mixing them would
    // pick another client as soon as the grid is sorted or filtered.
    FModel = new TClientGridModel(FdmDatabase->Clients(), this);
    FFilter = new TClientGridFilter(this);
    FFilter->setSourceModel(FModel);
    tblvwData = new QTableView(gridPanel);
    tblvwData->setObjectName(u"tblvwData"_s);
    tblvwData->setModel(FFilter);
    SetupSortedGrid(tblvwData, QAbstractItemView::SingleSelection, 1);
    tblvwData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One line per row: sizing every row to its content would lay out each
    // of thousands of rows whenever the grid is shown or filtered.
    tblvwData->verticalHeader()->setDefaultSectionSize(tblvwData->fontMetrics().height() + 6);
    tblvwData->verticalHeader()->hide();
    tblvwData->horizontalHeader()->setSectionsMovable(true);
    tblvwData->setContextMenuPolicy(Qt::CustomContextMenu);
    gridLayout->addWidget(tblvwData, 1);
    lblRecordCount = new QLabel(gridPanel);
    lblRecordCount->setObjectName(u"lblRecordCount"_s);
    gridLayout->addWidget(lblRecordCount);

    pgDetails = new QTabWidget(splMain);
    pgDetails->setObjectName(u"pgDetails"_s);
    // The details scroll, so that the agent can give the grid more room.
    auto* details = new QScrollArea(pgDetails);
    details->setObjectName(u"sbxClientDetails"_s);
    details->setWidgetResizable(true);
    details->setFrameShape(QFrame::NoFrame);
    details->setWidget(CreateClientDetails());
    pgDetails->addTab(details, u"Client Details"_s);
    pgDetails->addTab(CreateNotes(), u"Quick Notes"_s);
    // The registered pages, in registration order.
    for (const TCustomDatabaseFrameClass& frameClass : GetCustomDatabaseFrameClasses())
    {
        // The page works directly on this window's data module. The tab widget owns the page, and
        // FCustomEditors holds plain pointers that are valid as long as the tabs are.
        TCustomDatabaseFrame* frame = frameClass.Create(*FdmDatabase, pgDetails);
        FCustomEditors.push_back(frame);
        pgDetails->addTab(frame, frameClass.Caption);
    }
    // The grid takes the larger part; the details keep what their editors need.
    splMain->setStretchFactor(0, 3);
    splMain->setStretchFactor(1, 2);
    splMain->setSizes({460, 340});

    // Moving through the grid refreshes only the registered page on show;
    // the others catch up when their tab is opened.
    connect(pgDetails, &QTabWidget::currentChanged, this, [this] { UpdateCustomEditors(); });

    // The grid's popup menu.
    pmnuGrid = new QMenu(this);
    pmnuGrid->setObjectName(u"pmnuGrid"_s);
    pmnuColumns = pmnuGrid->addMenu(u"Columns"_s);
    pmnuColumns->setObjectName(u"pmnuColumns"_s);
    connect(pmnuColumns, &QMenu::aboutToShow, this, &TfrmChildDataBase::BuildColumnsMenu);
    QAction* editing = pmnuGrid->addAction(u"Allow Grid Editing"_s);
    editing->setObjectName(u"actAllowGridEditing"_s);
    editing->setCheckable(true);
    connect(editing, &QAction::toggled, this, &TfrmChildDataBase::SetGridEditing);
    FModel->OnEdit = [this](int aRow, const TFieldDef& aField, const QVariant& aValue) {
        return GridCellEdited(aRow, aField, aValue);
    };
    QAction* autoSize = pmnuGrid->addAction(u"Auto-Size Columns"_s);
    autoSize->setObjectName(u"actAutoSizeColumns"_s);
    connect(autoSize, &QAction::triggered, this, &TfrmChildDataBase::BestFitColumns);
    QAction* save = pmnuGrid->addAction(u"Save to File..."_s);
    save->setObjectName(u"actSaveToFile"_s);
    connect(save, &QAction::triggered, this, [this] {
        // The export reads the grid, which may still hold just the first screen; the file would
        // then lack the other clients.
        FinishClientLoad();
        ExportGridToFile(u"Save Client Data"_s, tblvwData);
    });
    connect(tblvwData, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& aPos) { pmnuGrid->popup(tblvwData->viewport()->mapToGlobal(aPos)); });

    // Connected after setModel, because Qt gives the view a new selection model with each model it
    // is set to. Setting another model later would leave this connection on the old one, and
    // moving through the grid would no longer change the active client.
    connect(tblvwData->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex&, const QModelIndex& aPrevious) {
                // While the first screen lacks the focused client, the row
                // the grid makes current on its own (none was) is not the
                // agent's choice: the client stays focused.
                if (ClientsLoading() && !aPrevious.isValid() && FdmDatabase->HasActiveClient() &&
                    FdmDatabase->IndexOfClient(FdmDatabase->ActiveClientID()) < 0)
                    return;
                FocusedRowChanged();
            });
    // Another sort needs every row.
    connect(tblvwData->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this] {
        // LoadClient sorts the grid itself with FLoading raised. Without this test its own sort
        // would read the whole list at once and undo the gain of the first screen.
        if (FLoading == 0)
            FinishClientLoad();
    });
    // A scroll area is painted through its viewport, so the paint events that eventFilter waits
    // for arrive there and not at the table view itself.
    tblvwData->viewport()->installEventFilter(this);
    connect(FFilter, &QAbstractItemModel::rowsInserted, this, &TfrmChildDataBase::UpdateRecordCount);
    connect(FFilter, &QAbstractItemModel::rowsRemoved, this, &TfrmChildDataBase::UpdateRecordCount);
    connect(FFilter, &QAbstractItemModel::modelReset, this, &TfrmChildDataBase::UpdateRecordCount);
    connect(FFilter, &QAbstractItemModel::layoutChanged, this, &TfrmChildDataBase::UpdateRecordCount);
    // A double click loads the client, unless it edits a cell.
    connect(tblvwData, &QTableView::doubleClicked, this, [this] {
        if (!FModel->Editable())
            LoadFocusedClient();
    });

    // The three calls depend on their order: the stored fields have to be in the model before
    // ApplyCustomFieldSettings can take out the custom fields that are switched off.
    LoadWordLists();
    LoadGridSettings();
    ApplyCustomFieldSettings();
    if (TMemIniFile* ini = GetConfig() ? GetConfig()->INIFile() : nullptr)
    {
        const QString stored = DecodeINIValue(ini->ReadString(FindMRUSection, FindMRUKey, QString()));
        for (const QString& text : stored.split(u'\n', Qt::SkipEmptyParts))
            FFindTexts << text;
        cmbFind->addItems(FFindTexts);
        // An editable combo box that was empty makes its first new item current and copies it into
        // the line edit. That text has already reached SetFindText, so clearing it also takes the
        // search away and the window opens with the whole list.
        edtFind->clear();
    }
    // Right after the window opens a group can be made of every client.
    actClearFilters->setEnabled(false);
    actCreateGroup->setEnabled(true);
    pgDetails->setCurrentIndex(0);
}

TfrmChildDataBase::~TfrmChildDataBase()
{
    // The pages go after this window's members: the tabs must not call back
    // into them as each page leaves.
    disconnect(pgDetails, nullptr, this, nullptr);
    if (FCustomFieldConfig)
        FCustomFieldConfig->RemoveOnChange(FCustomFieldHandle);
    // Column order, widths, sorting and field names are read from the live grid, so this has to
    // come before the view loses its model below.
    SaveGridSettings();
    if (TMemIniFile* ini = GetConfig() ? GetConfig()->INIFile() : nullptr)
        ini->WriteString(FindMRUSection, FindMRUKey, EncodeINIValue(FFindTexts.join(u'\n')));
    // Pending edits are kept when the window closes.
    try
    {
        // An exception that leaves a destructor ends the program, so a failed save is shown to the
        // agent instead of being passed on.
        ShowMessageIfAny(FdmDatabase->Save());
    }
    catch (const Exception& e)
    {
        Ui().ShowError(u"Database"_s, e.Message());
    }
    // The grid goes after the data module whose rows its model shows: a
    // shown grid still lays itself out as it leaves, and must not read them.
    tblvwData->viewport()->removeEventFilter(this);
    tblvwData->setModel(nullptr);
}

// Builds the row of filter buttons, action buttons and the search box under the name pnlCommands.
// It runs before the grid and its models exist, so it may connect handlers that use them but must
// not trigger one.
void TfrmChildDataBase::CreateCommands(QWidget* aParent)
{
    auto* panel = new QWidget(aParent);
    panel->setObjectName(u"pnlCommands"_s);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);

    auto filterButton = [&](const QString& aName, const QString& aCaption, QMenu*& aMenu, bool aGroups) {
        auto* button = new QToolButton(panel);
        button->setObjectName(aName);
        button->setText(aCaption);
        button->setPopupMode(QToolButton::InstantPopup);
        aMenu = new QMenu(button);
        aMenu->setObjectName(aName + u"Menu"_s);
        button->setMenu(aMenu);
        // The capture copies the pointer held by aMenu at this moment, so the menu has to be
        // created first. The menu is filled as it opens, and so shows the groups or employers of
        // that time.
        connect(aMenu, &QMenu::aboutToShow, this, [this, aMenu, aGroups] { BuildFilterMenu(aMenu, aGroups); });
        row->addWidget(button);
        return button;
    };
    btnFilterGroup = filterButton(u"btnFilterGroup"_s, u"Filter by Group"_s, pmnuGroups, true);
    btnFilterEmployer = filterButton(u"btnFilterEmployer"_s, u"Filter by Employer"_s, pmnuEmployers, false);

    auto action = [&](const QString& aName, const QString& aCaption, auto aSlot) {
        auto* act = new QAction(aCaption, this);
        act->setObjectName(aName);
        connect(act, &QAction::triggered, this, aSlot);
        auto* button = new QToolButton(panel);
        // The button takes the action's name with its first three letters replaced:
        // actClearFilters gives btnClearFilters.
        button->setObjectName(u"btn"_s + aName.mid(3));
        button->setDefaultAction(act);
        row->addWidget(button);
        return act;
    };
    actClearFilters = action(u"actClearFilters"_s, u"Clear Filters"_s, [this] { ClearFilters(); });
    actCreateGroup = action(u"actCreateGroup"_s, u"Create Group"_s, [this] { CreateGroup(); });
    actLoadClient = action(u"actLoadClient"_s, u"Load Client"_s, [this] { LoadFocusedClient(); });
    actLoadClient->setToolTip(u"Make the focused client the current client of every calculator"_s);

    row->addSpacing(12);
    row->addWidget(new QLabel(u"Find:"_s, panel));
    // The search box remembers the agent's recent searches.
    cmbFind = new QComboBox(panel);
    cmbFind->setObjectName(u"cmbFind"_s);
    cmbFind->setEditable(true);
    // The list is kept by RememberFind; with Qt's default policy pressing Enter would add the text
    // a second time, outside FFindTexts.
    cmbFind->setInsertPolicy(QComboBox::NoInsert);
    edtFind = cmbFind->lineEdit();
    edtFind->setObjectName(u"edtFind"_s);
    edtFind->setClearButtonEnabled(true);
    edtFind->setPlaceholderText(u"Words or \"a phrase\" in the columns shown"_s);
    // Each change of the text filters the grid at once, while just a finished search goes into the
    // list of recent ones. Otherwise typing "Smith" would store "S", "Sm" and so on.
    connect(edtFind, &QLineEdit::textChanged, this, &TfrmChildDataBase::SetFindText);
    connect(edtFind, &QLineEdit::editingFinished, this, [this] { RememberFind(edtFind->text()); });
    row->addWidget(cmbFind, 1);
}

QWidget* TfrmChildDataBase::CreateClientDetails()
{
    auto* page = new QWidget;
    auto* columns = new QHBoxLayout(page);

    auto* client = new QFormLayout;
    edtLastName = LineEdit(u"edtLastName"_s, 25, page);
    edtFirstName = LineEdit(u"edtFirstName"_s, 25, page);
    chkHasSpouse = new QCheckBox(u"Has Spouse"_s, page);
    chkHasSpouse->setObjectName(u"chkHasSpouse"_s);
    edtSpouseName = LineEdit(u"edtSpouseName"_s, 25, page);
    memAddress = new QPlainTextEdit(page);
    memAddress->setObjectName(u"memAddress"_s);
    memAddress->setMaximumHeight(56);
    edtCity = LineEdit(u"edtCity"_s, 25, page);
    cmbState = new QComboBox(page);
    cmbState->setObjectName(u"cmbState"_s);
    // The blank item at index 0 stands for no state, and UpdateClientDisplay falls back to it when
    // the stored state is not in the list.
    cmbState->addItem(QString(), QString());
    // Takes entries 2 to 52 of the table, 51 items. The name is what the agent sees; the
    // abbreviation is the item data, which is what the client record holds.
    for (int i = 2; i < 53; ++i)
        cmbState->addItem(StateTable[i].Name, StateTable[i].Abbr);
    edtZip = LineEdit(u"edtZip"_s, 10, page);
    edtHomePhone = LineEdit(u"edtHomePhone"_s, 12, page);
    edtFax = LineEdit(u"edtFax"_s, 12, page);
    client->addRow(u"Family Name"_s, edtLastName);
    client->addRow(u"Client Name"_s, edtFirstName);
    client->addRow(QString(), chkHasSpouse);
    client->addRow(u"Spouse's Name"_s, edtSpouseName);
    client->addRow(u"Address"_s, memAddress);
    client->addRow(u"City"_s, edtCity);
    client->addRow(u"State"_s, cmbState);
    client->addRow(u"ZIP Code"_s, edtZip);
    client->addRow(u"Home Phone"_s, edtHomePhone);
    client->addRow(u"Fax"_s, edtFax);
    columns->addLayout(client, 1);

    // One handler serves these editors, because ClientEdited copies the whole set of controls and
    // then finds out whether something differs. The line editors report when editing is finished,
    // the address with each change of its text.
    for (QLineEdit* edit : {edtLastName, edtFirstName, edtSpouseName, edtCity, edtZip, edtHomePhone, edtFax})
        connect(edit, &QLineEdit::editingFinished, this, &TfrmChildDataBase::ClientEdited);
    // Qt sends clicked for the agent's own click and not for setChecked. UpdatePersonDisplay can
    // therefore set the box without starting the question about deleting the spouse.
    connect(chkHasSpouse, &QCheckBox::clicked, this, &TfrmChildDataBase::HasSpouseClicked);
    connect(memAddress, &QPlainTextEdit::textChanged, this, &TfrmChildDataBase::ClientEdited);
    connect(cmbState, &QComboBox::currentIndexChanged, this, &TfrmChildDataBase::ClientEdited);

    pgPersons = new QTabWidget(page);
    pgPersons->setObjectName(u"pgPersons"_s);
    pgPersons->addTab(CreatePersonEditors(csClient), u"Client"_s);
    pgPersons->addTab(CreatePersonEditors(csSpouse), u"Spouse"_s);
    columns->addWidget(pgPersons, 1);
    // The person on show is the one the person report prints.
    connect(pgPersons, &QTabWidget::currentChanged, this, [this](int aIndex) {
        if (FdmDatabase)
            FdmDatabase->SetPersonShowing(aIndex == 1 ? csSpouse : csClient);
    });

    auto* category = new QFormLayout;
    clbContactType = new TCheckListBox(page);
    clbContactType->setObjectName(u"clbContactType"_s);
    cmbStatus = new QComboBox(page);
    cmbStatus->setObjectName(u"cmbStatus"_s);
    clbKeywords = new TCheckListBox(page);
    clbKeywords->setObjectName(u"clbKeywords"_s);
    category->addRow(new QLabel(u"<b>Category Information</b>"_s, page));
    category->addRow(u"Contact Type"_s, WithEditButton(clbContactType, TContactTypes::ClassDescription()));
    category->addRow(u"Status"_s, WithEditButton(cmbStatus, TStatusTypes::ClassDescription()));
    category->addRow(u"Keywords"_s, WithEditButton(clbKeywords, TKeywordTypes::ClassDescription()));
    columns->addLayout(category, 1);
    connect(clbContactType, &TCheckListBox::CheckChanged, this, &TfrmChildDataBase::ClientEdited);
    connect(clbKeywords, &TCheckListBox::CheckChanged, this, &TfrmChildDataBase::ClientEdited);
    connect(cmbStatus, &QComboBox::currentIndexChanged, this, &TfrmChildDataBase::ClientEdited);
    return page;
}

// Called once for the client and once for the spouse. The controls go into FPersons under aCS, and
// the signal handlers carry aCS along, so PersonEdited knows which of the two records to write.
QWidget* TfrmChildDataBase::CreatePersonEditors(TClientSpouse aCS)
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    // The number keeps the object names of the two pages apart, since both have the same set of
    // controls.
    const QString tag = QString::number(int(aCS));
    TPersonEditors& e = FPersons[aCS];
    e.Salutation = new QComboBox(page);
    e.Salutation->setObjectName(u"cmbSalutation"_s + tag);
    e.Salutation->setEditable(true);
    e.Salutation->addItems(u"Mr.,Mrs.,Miss.,Ms,Dr."_s.split(u','));
    e.DearName = LineEdit(u"edtDearName"_s + tag, 0, page);
    e.Gender = new QComboBox(page);
    e.Gender->setObjectName(u"cmbGender"_s + tag);
    e.Gender->addItem(u"Female"_s, 0);
    e.Gender->addItem(u"Male"_s, 1);
    e.DOB = new TDateEdit(page);
    e.DOB->setObjectName(u"dtDOB"_s + tag);
    e.Email = LineEdit(u"edtEmail"_s + tag, 0, page);
    e.DOE = new TDateEdit(page);
    e.DOE->setObjectName(u"dtDOE"_s + tag);
    e.RetireAge = new TSpinEdit(page);
    e.RetireAge->setObjectName(u"spnRetireAge"_s + tag);
    e.RetireMonth = new QComboBox(page);
    e.RetireMonth->setObjectName(u"cmbRetireMonth"_s + tag);
    // A retirement month of 0 is shown as the blank item, and choosing the blank stores 0 again.
    e.RetireMonth->addItem(QString(), 0);
    for (int month = 1; month <= 12; ++month)
        e.RetireMonth->addItem(MonthName(month), month);
    e.WorkPhone = LineEdit(u"edtWorkPhone"_s + tag, 12, page);
    e.CellPhone = LineEdit(u"edtCellPhone"_s + tag, 12, page);
    form->addRow(u"Salutation"_s, e.Salutation);
    form->addRow(u"\"Dear\" Name"_s, e.DearName);
    form->addRow(u"Gender"_s, e.Gender);
    form->addRow(u"DOB"_s, e.DOB);
    form->addRow(u"Email"_s, e.Email);
    form->addRow(u"DOE"_s, e.DOE);
    form->addRow(u"Retire Age"_s, e.RetireAge);
    form->addRow(u"Retire Month"_s, e.RetireMonth);
    form->addRow(u"Work Phone"_s, e.WorkPhone);
    form->addRow(u"Cell Phone"_s, e.CellPhone);

    for (QLineEdit* edit : {e.DearName, e.Email, e.WorkPhone, e.CellPhone})
        connect(edit, &QLineEdit::editingFinished, this, [this, aCS] { PersonEdited(aCS, false); });
    // The box is editable, so the text is watched and not the index: a typed salutation that is
    // not in the list changes no index and would otherwise be missed.
    connect(e.Salutation, &QComboBox::currentTextChanged, this, [this, aCS] { PersonEdited(aCS, false); });
    connect(e.Gender, &QComboBox::currentIndexChanged, this, [this, aCS] { PersonEdited(aCS, false); });
    connect(e.DOE, &TCustomEdit::EditValueChanged, this, [this, aCS] { PersonEdited(aCS, false); });
    // The retirement editors move the grid's retirement columns at once.
    connect(e.DOB, &TCustomEdit::EditValueChanged, this, [this, aCS] { PersonEdited(aCS, true); });
    connect(e.RetireAge, &TCustomEdit::EditValueChanged, this, [this, aCS] { PersonEdited(aCS, true); });
    connect(e.RetireMonth, &QComboBox::currentIndexChanged, this, [this, aCS] { PersonEdited(aCS, true); });
    return page;
}

QWidget* TfrmChildDataBase::CreateNotes()
{
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    const TFields<TDatabaseNote>& fields = TDatabaseNote::Fields();
    std::vector<TColumn<TDatabaseNote>> columns{FieldColumn<TDatabaseNote>(fields.Field(u"Created_DateTime"_s)),
                                                FieldColumn<TDatabaseNote>(fields.Field(u"Modified_DateTime"_s))};
    // The stored ids are turned into words when the cell is asked for, so the column follows a
    // changed word list without touching the notes.
    TColumn<TDatabaseNote> types = Column<TDatabaseNote>(u"Note Type(s)"_s, [](const TDatabaseNote& aNote) {
        return SelectionWords(WordTypesMgr().GetWordList(TNoteTypes::ClassDescription()), aNote.NoteType);
    });
    columns.push_back(types);
    columns.push_back(FieldColumn<TDatabaseNote>(fields.Field(u"Note"_s), true));
    FNotes = new TColumnModel<TDatabaseNote>(columns, this);
    FNotes->OnEdited = [this](int, int) { NoteEdited(); };
    grdNotes = new QTableView(page);
    grdNotes->setObjectName(u"grdNotes"_s);
    grdNotes->setModel(FNotes);
    grdNotes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdNotes->horizontalHeader()->setStretchLastSection(true);
    grdNotes->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    left->addWidget(grdNotes, 1);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(u"Add Note"_s, page);
    add->setObjectName(u"btnAddNote"_s);
    auto* remove = new QPushButton(u"Delete Note"_s, page);
    remove->setObjectName(u"btnDeleteNote"_s);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    left->addLayout(buttons);
    layout->addLayout(left, 3);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(u"Note Type(s)"_s, page));
    clbNoteTypes = new TCheckListBox(page);
    clbNoteTypes->setObjectName(u"clbNoteTypes"_s);
    right->addWidget(WithEditButton(clbNoteTypes, TNoteTypes::ClassDescription()), 1);
    layout->addLayout(right, 1);

    connect(add, &QPushButton::clicked, this, [this] {
        if (!FdmDatabase->HasActiveClient())
            return;
        // The new note has a row in the grid only after RefreshNotes has handed the list to the
        // model again, so the row is focused last.
        const int row = FdmDatabase->AppendNote();
        RefreshNotes();
        FocusGridRow(grdNotes, row);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        const int row = CurrentSourceRow(grdNotes);
        if (row < 0)
            return;
        FdmDatabase->DeleteNote(row);
        RefreshNotes();
    });
    connect(grdNotes->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // Checking the types of the newly focused note must not count as an edit: the handler
        // below would otherwise write a half-filled selection into that note.
        QScopedValueRollback loading(FLoading, FLoading + 1);
        const int row = CurrentSourceRow(grdNotes);
        const QString text = row >= 0 ? FdmDatabase->Notes()[static_cast<std::size_t>(row)].NoteType : QString();
        ShowSelection(clbNoteTypes, text);
    });
    connect(clbNoteTypes, &TCheckListBox::CheckChanged, this, [this] {
        const int row = CurrentSourceRow(grdNotes);
        if (FLoading > 0 || row < 0)
            return;
        // The record of the data module is changed and marked first, then the grid's row is
        // replaced with it, so the two stay equal and the column of type words is redrawn.
        TDatabaseNote& note = FdmDatabase->Notes()[static_cast<std::size_t>(row)];
        note.NoteType = WordSelectionText(CheckedTags(clbNoteTypes)).toString();
        note.Changed = true;
        FNotes->SetRow(row, note);
    });
    return page;
}

QWidget* TfrmChildDataBase::WithEditButton(QWidget* aEditor, const QString& aListName)
{
    // The box takes the place of the editor under the editor's present parent, so that parent has
    // to be read before the editor is moved into the box. The caller then puts the returned box
    // into its layout and not the editor.
    auto* box = new QWidget(aEditor->parentWidget());
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    aEditor->setParent(box);
    row->addWidget(aEditor, 1);
    auto* edit = new QToolButton(box);
    // The name is built from the editor's own, such as btnEditclbKeywords, so the editor has to be
    // named before it is passed in.
    edit->setObjectName(u"btnEdit"_s + aEditor->objectName());
    edit->setText(u"..."_s);
    edit->setToolTip(u"Edit the list \"%1\""_s.arg(aListName));
    row->addWidget(edit, 0, Qt::AlignTop);
    connect(edit, &QToolButton::clicked, this, [this, aListName] { EditWordList(aListName); });
    return box;
}

void TfrmChildDataBase::EditWordList(const QString& aListName)
{
    // The setup window reports scdWordList after a save; SetupDataChanged
    // then reads the lists again.
    DoEditSetup(u"Word Lists"_s, aListName);
}

void TfrmChildDataBase::LoadWordLists()
{
    // Emptying the status box and filling it again changes its current index. Without the counter
    // ClientEdited would take that for a choice and store status 0 in the active client.
    QScopedValueRollback loading(FLoading, FLoading + 1);
    // The lists of the client database this window works on.
    if (WordTypesMgr().DBAccess() != &Master().DBAccess())
        WordTypesMgr().SetDBAccess(&Master().DBAccess());
    auto fill = [](TCheckListBox* aList, const QString& aName) {
        aList->ClearItems();
        for (const auto& item : WordItems(WordTypesMgr().GetWordList(aName)))
            aList->AddItem(item.first, item.second);
    };
    fill(clbNoteTypes, TNoteTypes::ClassDescription());
    fill(clbContactType, TContactTypes::ClassDescription());
    fill(clbKeywords, TKeywordTypes::ClassDescription());
    // The data module is told about the change before its status list is read below, so that the
    // box is filled from the new words.
    FdmDatabase->WordListsChanged();
    cmbStatus->clear();
    // Id 0 is the entry for no status. UpdateClientDisplay also selects it when the client's
    // status is no longer in the list.
    cmbStatus->addItem(QString(), 0);
    for (const TDatabaseIdItem& status : FdmDatabase->StatusTypes())
        cmbStatus->addItem(status.first, status.second);
}

// ---------------------------------------------------------------- grid layout

void TfrmChildDataBase::LoadGridSettings()
{
    // The stored fields replace the default ones as a whole. The widths and the sorting have to
    // wait in FStoredLayout until LoadClient has rows to apply them to.
    QStringList fields = DefaultGridFields();
    if (TMemIniFile* ini = GetConfig() ? GetConfig()->INIFile() : nullptr)
        if (const auto settings = ReadDatabaseGridSettings(*ini))
        {
            fields = settings->Fields;
            FStoredLayout = settings->Layout;
        }
    // SetFieldNames takes the fields without the client id, while FieldNames returns them with the
    // id in front. The fields LastName and City therefore become columns 1 and 2, with the hidden
    // id in column 0. This is why other methods cut the list with mid(1) and subtract 1 from a
    // column number.
    FModel->SetFieldNames(fields);
    tblvwData->setColumnHidden(0, true);
}

void TfrmChildDataBase::SaveGridSettings()
{
    TMemIniFile* ini = GetConfig() ? GetConfig()->INIFile() : nullptr;
    if (!ini)
        return;
    TDatabaseGridSettings settings;
    // The fields in the order the agent sees them.
    for (int logical : ColumnOrder(tblvwData))
        if (logical > 0)
            settings.Fields << FModel->FieldNames().at(logical);
    TGridLayout layout;
    layout.Order = ColumnOrder(tblvwData);
    layout.Widths = ColumnWidths(tblvwData);
    layout.SortColumn = tblvwData->horizontalHeader()->sortIndicatorSection();
    layout.SortOrder = tblvwData->horizontalHeader()->sortIndicatorOrder();
    // Stored by field position: the order is already that of the fields.
    QList<int> widths;
    for (int logical : layout.Order)
        widths << layout.Widths.value(logical);
    layout.Widths = widths;
    // The sort column becomes a position too: a sort by LastName, logical column 1 under the order
    // 0, 2, 1, is stored as 2. If the column is not found the result is -1, and LoadClient then
    // leaves the stored sort unused.
    int sort = layout.Order.indexOf(layout.SortColumn);
    layout.SortColumn = sort;
    layout.Order.clear();
    // The order is plain 0, 1, 2 from now on, because the moves of the agent are already part of
    // the field list; storing the old order as well would apply them twice.
    for (int i = 0; i < widths.size(); ++i)
        layout.Order << i;
    settings.Layout = layout;
    WriteDatabaseGridSettings(*ini, settings);
}

void TfrmChildDataBase::ApplyCustomFieldSettings()
{
    FModel->SetCustomFields(CustomFieldViews(FCustomFieldConfig));
    // A custom field switched off leaves the grid.
    const std::vector<TCustomFieldView> views = CustomFieldViews(FCustomFieldConfig);
    // The fields are named from 1, so the view at index 0 is Custom1. The column is looked up by
    // name on each pass, since hiding one renumbers those after it. This method just takes columns
    // out; a field switched on again is not added to the grid here.
    for (int i = 0; i < static_cast<int>(views.size()); ++i)
        if (!views[static_cast<std::size_t>(i)].Visible && FModel->ColumnOf(u"Custom%1"_s.arg(i + 1)) >= 0)
            HideFieldColumn(u"Custom%1"_s.arg(i + 1));
}

void TfrmChildDataBase::ShowFieldColumn(const QString& aFieldName)
{
    const int existing = FModel->ColumnOf(aFieldName);
    if (existing >= 0)
    {
        tblvwData->setColumnHidden(existing, false);
        return;
    }
    // The counter stays raised until the client is focused again. Changing the columns resets the
    // grid, and without it the lost or replaced current row would be taken for the agent choosing
    // another client.
    QScopedValueRollback loading(FLoading, FLoading + 1);
    const int focused = FocusedClientID();
    QStringList fields = FModel->FieldNames().mid(1);
    fields << aFieldName;
    // The new column's values are read: the grid holds only what it shows.
    FdmDatabase->ReloadClients(fields);
    // The widths are taken before the columns change and put back after it. The new column is
    // appended as the last one, so the earlier column numbers still match their widths.
    const QList<int> widths = ColumnWidths(tblvwData);
    FModel->SetFieldNames(fields);
    SetColumnWidths(tblvwData, widths);
    tblvwData->setColumnHidden(0, true);
    tblvwData->resizeColumnToContents(FModel->columnCount() - 1);
    FocusClient(focused);
}

void TfrmChildDataBase::HideFieldColumn(const QString& aFieldName)
{
    const int column = FModel->ColumnOf(aFieldName);
    if (column < 0)
        return;
    // The client id column stays, hidden: the filters and printing read it.
    if (column == 0)
    {
        tblvwData->setColumnHidden(0, true);
        return;
    }
    QScopedValueRollback loading(FLoading, FLoading + 1);
    const int focused = FocusedClientID();
    // No clients are read here, unlike when a column is shown: the remaining fields already have
    // their values. Column 3 is entry 2 of the shortened list, hence the 1 subtracted below.
    QStringList fields = FModel->FieldNames().mid(1);
    fields.removeAt(column - 1);
    FModel->SetFieldNames(fields);
    tblvwData->setColumnHidden(0, true);
    FocusClient(focused);
}

void TfrmChildDataBase::BuildColumnsMenu()
{
    pmnuColumns->clear();
    const std::vector<TCustomFieldView> views = CustomFieldViews(FCustomFieldConfig);
    for (const QString& name : OfferedGridFields(FShowSSN, views))
    {
        QString caption = GridFieldCaption(name, views);
        // Qt reads a single ampersand in a menu text as the mark of a shortcut letter, so "R&D" is
        // passed as "R&&D" to be shown as it is.
        QAction* act = pmnuColumns->addAction(caption.replace(u'&', u"&&"_s));
        act->setObjectName(u"actColumn_"_s + name);
        act->setCheckable(true);
        const int column = FModel->ColumnOf(name);
        // The check is set before the signal is connected. The other way round, building the menu
        // would itself call ShowFieldColumn for the columns already in the grid.
        act->setChecked(column >= 0 && !tblvwData->isColumnHidden(column));
        connect(act, &QAction::toggled, this, [this, name](bool aOn) {
            if (aOn)
                ShowFieldColumn(name);
            else
                HideFieldColumn(name);
        });
    }
}

void TfrmChildDataBase::RememberFind(const QString& aText)
{
    const QStringList before = FFindTexts;
    RememberFindText(FFindTexts, aText);
    if (FFindTexts == before)
        return;
    QScopedValueRollback loading(FLoading, FLoading + 1);
    const QString current = edtFind->text();
    // Refilling the box empties the line edit and then puts the first entry into it. With its
    // signals blocked neither text reaches SetFindText, so the grid keeps its filter while the
    // agent's own text is put back.
    const QSignalBlocker block(edtFind);
    cmbFind->clear();
    cmbFind->addItems(FFindTexts);
    edtFind->setText(current);
}

void TfrmChildDataBase::BestFitColumns()
{
    for (int column = 0; column < FModel->columnCount(); ++column)
        if (!tblvwData->isColumnHidden(column))
        {
            tblvwData->resizeColumnToContents(column);
            // Adds 15 pixels to the fitted width and stops at 400: a column fitted to 120 gets
            // 135, one fitted to 390 gets 400 and not 405. One very long text can thus not push
            // the other columns out of view.
            tblvwData->setColumnWidth(column, std::min(tblvwData->columnWidth(column) + 15, 400));
        }
}

void TfrmChildDataBase::SetFindText(const QString& aText)
{
    // The search has to see the whole list; on the first screen alone a client further down would
    // seem not to exist.
    FinishClientLoad();
    {
        // The focused client follows once the rows are in place: saving it
        // while the filter moves rows would change rows under the filter.
        QScopedValueRollback loading(FLoading, FLoading + 1);
        const int focused = FocusedClientID();
        FFilter->SetFindText(aText);
        FocusClient(focused);
        UpdateRecordCount();
    }
    // If the search has hidden the focused client, the row the grid now has as current becomes the
    // active client here. If no row is left, FocusedClientID returns -1 and the active client
    // stays as it was.
    FocusedRowChanged();
}

// ---------------------------------------------------------------- loading

bool TfrmChildDataBase::SortsByNameKey(int aColumn, Qt::SortOrder aOrder) const
{
    // The first screen may be read from the name index only if the grid would sort the rows the
    // same way: ascending by LastName, ignoring case and without locale rules. In any other case
    // the rows read first would not be the top ones, and the grid would rearrange itself when the
    // rest arrives. A change to how FFilter sorts has to be reflected here.
    return aOrder == Qt::AscendingOrder && aColumn >= 0 && aColumn < FModel->FieldNames().size() &&
           FModel->FieldNames().at(aColumn).compare(u"LastName"_s, Qt::CaseInsensitive) == 0 &&
           FFilter->sortRole() == Qt::EditRole && FFilter->sortCaseSensitivity() == Qt::CaseInsensitive &&
           !FFilter->isSortLocaleAware();
}

// Fills the grid, then settles the active client. The order matters: rows first, then column
// widths and sorting, which need rows, then the client to focus, which may be the top row of the
// sorted grid. The editors are filled last. The caller is always told to continue.
void TfrmChildDataBase::LoadClient(bool& aContinue)
{
    aContinue = true;
    {
        QScopedValueRollback loading(FLoading, FLoading + 1);
        const QStringList fields = FModel->FieldNames().mid(1);
        QHeaderView* header = tblvwData->horizontalHeader();
        // The stored sort is not yet in the header at the first load, so it is taken from the
        // stored layout. That layout is dropped once applied, and later loads follow the header as
        // the agent left it.
        const bool stored = FStoredLayout && FStoredLayout->SortColumn >= 0;
        const int sortColumn = stored ? FStoredLayout->SortColumn : header->sortIndicatorSection();
        const Qt::SortOrder sortOrder = stored ? FStoredLayout->SortOrder : header->sortIndicatorOrder();
        // A first screen in the grid's order from the index of the name
        // keys, the rest once it is painted. It holds at least the rows the
        // columns are fitted to, so that they come out as wide as after the
        // whole read.
        const int firstRows = header->resizeContentsPrecision();
        FLoadError.clear();
        FRestScheduled = false;
        if (!(firstRows > 0 && SortsByNameKey(sortColumn, sortOrder) &&
              FdmDatabase->LoadFirstClients(fields, firstRows)))
            FdmDatabase->LoadClients(fields);
        FModel->Reload();
        tblvwData->setColumnHidden(0, true);
        if (FStoredLayout)
        {
            SetColumnWidths(tblvwData, FStoredLayout->Widths);
            if (FStoredLayout->SortColumn >= 0)
                tblvwData->sortByColumn(FStoredLayout->SortColumn, FStoredLayout->SortOrder);
            FStoredLayout.reset();
        }
        else
            BestFitColumns();
        int clientID = Master().ClientID();
        if (ClientsLoading() && FdmDatabase->IndexOfClient(clientID) < 0)
        {
            // Not on the first screen: the client is read on its own, and
            // focused in the grid once every row is in.
            ShowMessageIfAny(FdmDatabase->SetActiveClient(clientID));
            if (!FdmDatabase->HasActiveClient() && FModel->rowCount() > 0)
            {
                clientID = FModel->ClientIDAt(FFilter->mapToSource(FFilter->index(0, 0)).row());
                ShowMessageIfAny(FdmDatabase->SetActiveClient(clientID));
            }
        }
        else
        {
            if (FdmDatabase->IndexOfClient(clientID) < 0 && FModel->rowCount() > 0)
                clientID = FModel->ClientIDAt(FFilter->mapToSource(FFilter->index(0, 0)).row());
            // Here the client either has a row or the whole list is in, so a missing row means
            // that it is not in this list. The top row as the grid shows it then takes its place;
            // it is mapped back to the model, whose own first row may be another client.
            ShowMessageIfAny(FdmDatabase->SetActiveClient(clientID));
        }
        FocusClient(clientID);
        UpdateRecordCount();
    }
    UpdateClientDisplay();
}

bool TfrmChildDataBase::ClientsLoading() const
{
    return FdmDatabase->ClientsLoading();
}

// Reads the clients that are still missing and returns at once when there are none, so it can be
// called freely before work that needs the whole list: sorting, searching, filtering, export,
// groups and printing.
void TfrmChildDataBase::FinishClientLoad()
{
    if (!ClientsLoading())
        return;
    {
        // Reloading the model drops the current row. With the counter raised that does not change
        // the active client, which is focused again below, now that it has a row if it is among
        // the clients.
        QScopedValueRollback loading(FLoading, FLoading + 1);
        try
        {
            FdmDatabase->FinishLoadingClients();
            FLoadError.clear();
        }
        catch (const Exception& e)
        {
            // The first screen stays, still marked as loading; the next
            // look at every row tries again.
            FLoadError = e.Message();
            UpdateRecordCount();
            Ui().ShowError(u"Database"_s, u"Not every client could be read: %1"_s.arg(e.Message()));
            return;
        }
        FModel->Reload();
        FocusClient(FdmDatabase->ActiveClientID());
        UpdateRecordCount();
    }
}

QList<int> TfrmChildDataBase::ShownClientIDs()
{
    // The ids go into new groups and reports, where a client not yet read would be left out
    // without notice.
    FinishClientLoad();
    return FFilter->ShownClientIDs();
}

bool TfrmChildDataBase::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // The first screen is being painted: the rest is read right after.
    if (aEvent->type() == QEvent::Paint && aWatched == tblvwData->viewport() && !FRestScheduled &&
        ClientsLoading() && FLoadError.isEmpty())
    {
        // A zero timer fires when the event loop is reached again, after this paint has been
        // delivered, so the first screen appears before the longer read begins. The flag keeps
        // further paints from starting a second timer. After a failed read FLoadError holds its
        // text and stops new attempts from here; otherwise each repaint would bring the message
        // again.
        FRestScheduled = true;
        QTimer::singleShot(0, this, [this] {
            FRestScheduled = false;
            FinishClientLoad();
        });
    }
    return TCalculateForm::eventFilter(aWatched, aEvent);
}

int TfrmChildDataBase::FocusedClientID() const
{
    // This is the grid's current row, or -1 without one. It can differ from the active client of
    // the data module, for instance while that client has no row on the first screen.
    const int row = CurrentSourceRow(tblvwData);
    return row < 0 ? -1 : FModel->ClientIDAt(row);
}

void TfrmChildDataBase::FocusClient(int aClientID)
{
    const int source = FdmDatabase->IndexOfClient(aClientID);
    if (source < 0)
        return;
    // Column 1 is used because the id in column 0 is hidden. The mapped index is invalid when the
    // filter hides the client, and the current row then stays as it is.
    const QModelIndex index = FFilter->mapFromSource(FModel->index(source, 1));
    if (index.isValid())
        FocusGridRow(tblvwData, index.row());
}

void TfrmChildDataBase::FocusedRowChanged()
{
    if (FLoading > 0)
        return;
    const int id = FocusedClientID();
    // The client that is already active is skipped, so putting the focus back on its row after a
    // reload does not read it again and refill the editors.
    if (id < 0 || id == FdmDatabase->ActiveClientID())
        return;
    // The id is kept because the active client changes in the next call. The row left behind is
    // drawn again afterwards, since it may show values that changed with the switch.
    const int previous = FdmDatabase->ActiveClientID();
    const QString message = FdmDatabase->SetActiveClient(id);
    RefreshGridRow(previous);
    ShowMessageIfAny(message);
    UpdateClientDisplay();
}

void TfrmChildDataBase::UpdateClientDisplay()
{
    QScopedValueRollback loading(FLoading, FLoading + 1);
    const bool has = FdmDatabase->HasActiveClient();
    // Pages 0 and 1 are the client details and the notes, which the constructor adds before the
    // registered pages. Adding a tab in front of them would disable the wrong ones.
    pgDetails->widget(0)->setEnabled(has);
    pgDetails->widget(1)->setEnabled(has);
    UpdatePersonDisplay();
    // Every registered page is now out of date, but just the one on show is refreshed; the others
    // wait in FStaleEditors until their tab is opened. This comes before the return below, so that
    // the pages also follow when there is no active client.
    FStaleEditors = QSet<TCustomDatabaseFrame*>(FCustomEditors.begin(), FCustomEditors.end());
    UpdateCustomEditors();
    if (!has)
        return;
    const TDatabaseClientRow& row = FdmDatabase->ActiveClient();
    edtLastName->setText(row.LastName);
    edtFirstName->setText(row.FirstName);
    edtSpouseName->setText(row.SpouseName);
    memAddress->setPlainText(row.Address);
    edtCity->setText(row.City);
    // The lookup ignores case and outer blanks, so a stored "ca " finds "CA". A text that is not
    // found gives -1, which the next line turns into the blank item.
    const int state = cmbState->findData(row.State.trimmed().toUpper());
    cmbState->setCurrentIndex(std::max(state, 0));
    edtZip->setText(row.Zip);
    edtHomePhone->setText(row.HomePhone);
    edtFax->setText(row.Fax);
    ShowSelection(clbContactType, row.Contact_Type);
    ShowSelection(clbKeywords, row.Key_Words);
    cmbStatus->setCurrentIndex(std::max(cmbStatus->findData(row.StatusType_Id), 0));
    RefreshNotes();
}

void TfrmChildDataBase::UpdateCustomEditors()
{
    auto* frame = qobject_cast<TCustomDatabaseFrame*>(pgDetails->currentWidget());
    // The cast gives null for the details and notes tabs. Removing the page from the set succeeds
    // just once per change of client, so going back and forth between tabs does not refresh it
    // again.
    if (frame && FStaleEditors.remove(frame))
        frame->UpdateDisplay();
}

// Shows what the data module holds about the two persons. The caller has to raise FLoading first,
// because filling these editors sends the signals that lead to PersonEdited.
void TfrmChildDataBase::UpdatePersonDisplay()
{
    const bool spouse = FdmDatabase->HasSpouse();
    chkHasSpouse->setChecked(spouse);
    edtSpouseName->setEnabled(spouse);
    pgPersons->setTabVisible(1, spouse);
    pgPersons->setCurrentIndex(0);
    for (TClientSpouse cs : {csClient, csSpouse})
    {
        const TPersonEditors& e = FPersons[cs];
        const TPersonRecord* person = FdmDatabase->Person(cs);
        // The person's value serves as the tab index, so the client has to remain the first tab
        // and the spouse the second.
        pgPersons->widget(cs)->setEnabled(person != nullptr);
        // A person without a record is shown with the defaults of an empty one, which clears what
        // the previous client left in the editors.
        const TPersonRecord empty;
        const TPersonRecord& p = person ? *person : empty;
        e.Salutation->setCurrentText(p.Salutation);
        e.DearName->setText(p.DearName);
        e.Gender->setCurrentIndex(std::max(e.Gender->findData(p.Gender_Id), 0));
        // A stored 0 means that no date is known; the editor gets an empty value and does not show
        // the day that number 0 would stand for.
        e.DOB->SetEditValue(p.DOB == 0 ? QVariant() : QVariant(p.DOB));
        e.Email->setText(p.Email);
        e.DOE->SetEditValue(p.DOE == 0 ? QVariant() : QVariant(p.DOE));
        e.RetireAge->SetValue(p.RetireAge);
        e.RetireMonth->setCurrentIndex(std::max(e.RetireMonth->findData(p.RetireMonth), 0));
        e.WorkPhone->setText(p.WorkPhone);
        e.CellPhone->setText(p.CellPhone);
    }
}

void TfrmChildDataBase::RefreshNotes()
{
    QScopedValueRollback loading(FLoading, FLoading + 1);
    // The rows of the model now match the notes of the data module one to one. The handlers of the
    // notes page rely on that when they use a grid row as an index into Notes.
    FNotes->Reset(FdmDatabase->Notes());
    ShowSelection(clbNoteTypes, QString());
}

void TfrmChildDataBase::RefreshGridRow(int aClientID)
{
    const int row = FdmDatabase->IndexOfClient(aClientID);
    if (row >= 0)
        FModel->RowChanged(row);
}

// ---------------------------------------------------------------- edits

void TfrmChildDataBase::ClientEdited()
{
    if (FLoading > 0 || !FdmDatabase->HasActiveClient())
        return;
    TDatabaseClientRow& row = FdmDatabase->ActiveClient();
    // This copy is what the values are compared with at the end. Finishing in an editor without a
    // change, or a signal that alters no stored field, then leaves the client unmarked.
    const TDatabaseClientRow before = row;
    row.LastName = edtLastName->text();
    row.FirstName = edtFirstName->text();
    row.SpouseName = edtSpouseName->text();
    row.Address = memAddress->toPlainText();
    row.City = edtCity->text();
    // A state never chosen keeps what is stored.
    if (cmbState->currentIndex() > 0 || !row.State.trimmed().isEmpty())
        row.State = cmbState->currentData().toString();
    row.Zip = edtZip->text();
    row.HomePhone = edtHomePhone->text();
    row.Fax = edtFax->text();
    row.Contact_Type = WordSelectionText(CheckedTags(clbContactType)).toString();
    row.Key_Words = WordSelectionText(CheckedTags(clbKeywords)).toString();
    row.StatusType_Id = cmbStatus->currentData().toInt();
    if (!TDatabaseClientRow::Fields().Equal(row, before, TFieldRows::Stored))
    {
        FdmDatabase->MarkClientChanged();
        RefreshGridRow(row.Client_Id);
    }
}

void TfrmChildDataBase::PersonEdited(TClientSpouse aCS, bool aRetirement)
{
    TPersonRecord* person = FdmDatabase->Person(aCS);
    if (FLoading > 0 || !person)
        return;
    const TPersonEditors& e = FPersons[aCS];
    person->Salutation = e.Salutation->currentText();
    person->DearName = e.DearName->text();
    person->Gender_Id = e.Gender->currentData().toInt();
    person->DOB = e.DOB->Date();
    person->Email = e.Email->text();
    person->DOE = e.DOE->Date();
    person->RetireAge = static_cast<int>(e.RetireAge->Value());
    person->RetireMonth = e.RetireMonth->currentData().toInt();
    person->WorkPhone = e.WorkPhone->text();
    person->CellPhone = e.CellPhone->text();
    // There is no comparison here as there is in ClientEdited: a signal that gets past the test
    // above marks the person as changed. Filling the editors without FLoading raised would
    // therefore leave an unchanged person marked for saving.
    FdmDatabase->MarkPersonChanged(aCS);
    if (aRetirement)
    {
        // The grid shows values that depend on the birth date and the retirement age and month.
        // They are worked out again before the row is redrawn, or it would still show the old
        // ones.
        FdmDatabase->UpdateClientDateInfo(person->Client_Id, aCS);
        RefreshGridRow(person->Client_Id);
    }
}

void TfrmChildDataBase::NoteEdited()
{
    // Goes through the whole list and compares the texts instead of using the edited row, so notes
    // whose text is unchanged are not marked.
    for (int row = 0; row < FNotes->rowCount(); ++row)
    {
        TDatabaseNote& note = FdmDatabase->Notes()[static_cast<std::size_t>(row)];
        if (note.Note != FNotes->At(row).Note)
        {
            note.Note = FNotes->At(row).Note;
            note.Changed = true;
        }
    }
}

void TfrmChildDataBase::SetGridEditing(bool aOn)
{
    FModel->SetEditable(aOn);
    // While editing, single cells are selected, so that typing goes to the current cell; otherwise
    // the row stands for the client as a whole.
    tblvwData->setSelectionBehavior(aOn ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    tblvwData->setEditTriggers(aOn ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                         QAbstractItemView::AnyKeyPressed
                                   : QAbstractItemView::NoEditTriggers);
}

bool TfrmChildDataBase::GridCellEdited(int aRow, const TFieldDef& aField, const QVariant& aValue)
{
    const int id = FModel->ClientIDAt(aRow);
    if (id < 0)
        return false;
    // Edits are kept for the active client alone, so the client of the edited row is made active
    // first. The record is fetched after that switch; a reference taken before it would belong to
    // the client left behind.
    if (id != FdmDatabase->ActiveClientID())
    {
        const int previous = FdmDatabase->ActiveClientID();
        ShowMessageIfAny(FdmDatabase->SetActiveClient(id));
        RefreshGridRow(previous);
    }
    if (!FdmDatabase->HasActiveClient())
        return false;
    TDatabaseClientRow& row = FdmDatabase->ActiveClient();
    // Typed as it stands: the value is stored as a parameter, never as SQL.
    if (!aField.Set(&row, TFieldValue::FromVariant(aField.Kind(), aValue)))
        return false;
    FdmDatabase->MarkClientChanged();
    // The details below show the same record and have to be filled again. Otherwise the next edit
    // there would copy the old text from its editor over the value just typed in the grid.
    UpdateClientDisplay();
    return true;
}

void TfrmChildDataBase::HasSpouseClicked()
{
    if (FLoading > 0 || !FdmDatabase->HasActiveClient())
        return;
    const int id = FdmDatabase->ActiveClientID();
    // The question is passed along as a callback, so the data module decides whether it has to be
    // asked; No is the default answer.
    FdmDatabase->SetHasSpouse(chkHasSpouse->isChecked(), [] {
        return MessageDlgCaption(u"Delete Spouse"_s,
                                 u"Deleting the spouse will remove all spouse files, including paycheck, pension and "
                                 u"personal information. Do you wish to continue?"_s,
                                 mtWarning, mbYesNo, mbNo) == mrYes;
    });
    RefreshGridRow(id);
    QScopedValueRollback loading(FLoading, FLoading + 1);
    // The click has already changed the check box. Reading the state back from the data module
    // puts the check back if the agent answered No, and shows or hides the spouse's tab otherwise.
    UpdatePersonDisplay();
}

void TfrmChildDataBase::ShowMessageIfAny(const QString& aMessage)
{
    if (!aMessage.isEmpty())
        Ui().ShowMessage(aMessage);
}

// ---------------------------------------------------------------- saving

void TfrmChildDataBase::SaveClient()
{
    TCalculateForm::SaveClient();
    const int id = FdmDatabase->ActiveClientID();
    ShowMessageIfAny(FdmDatabase->Save());
    RefreshGridRow(id);
    // The program's current client was edited here: the main window and
    // every calculator read it again.
    if (id == Master().ClientID())
        Master().RefreshData();
}

void TfrmChildDataBase::CancelDataChanges()
{
    TCalculateForm::CancelDataChanges();
    const int id = FdmDatabase->ActiveClientID();
    // The records are restored first and the row and editors filled from them afterwards; in the
    // other order the discarded values would remain on the screen.
    FdmDatabase->CancelChanges();
    RefreshGridRow(id);
    UpdateClientDisplay();
}

bool TfrmChildDataBase::GetDataChanged()
{
    // A registered page can hold changes of its own that the data module does not know about, so
    // the pages are asked as well.
    return FdmDatabase->DataChanged() ||
           std::any_of(FCustomEditors.begin(), FCustomEditors.end(),
                       [](TCustomDatabaseFrame* aFrame) { return aFrame->DataChanged(); });
}

TframeDatabaseArchiveViewer* TfrmChildDataBase::ArchiveViewer() const
{
    for (TCustomDatabaseFrame* frame : FCustomEditors)
        if (auto* viewer = qobject_cast<TframeDatabaseArchiveViewer*>(frame))
            return viewer;
    return nullptr;
}

void TfrmChildDataBase::SetupDataChanged(TSetupChangedDataSet aDataChanged)
{
    TCalculateForm::SetupDataChanged(aDataChanged);
    if (aDataChanged.Contains(scdWordList))
    {
        // Refilling the check lists loses their checks, so the active client has to be shown again
        // at the end. The grid is reloaded between the two because its columns can show words from
        // these lists.
        LoadWordLists();
        FModel->Reload();
        UpdateClientDisplay();
    }
}

void TfrmChildDataBase::LoadFocusedClient()
{
    const int id = FocusedClientID();
    if (id < 0)
        return;
    // The hook is set from outside this window; until it is, loading the focused client does
    // nothing.
    if (OnLoadClientFile())
        OnLoadClientFile()(this, id);
}

// ---------------------------------------------------------------- filters

void TfrmChildDataBase::BuildFilterMenu(QMenu* aMenu, bool aGroups)
{
    aMenu->clear();
    // The set of ids currently filtered by, for groups or employers; an empty one means no filter,
    // which checks the first entry of the menu.
    QSet<int>& checked = aGroups ? FGroupIDs : FEmployerIDs;
    const TDatabaseIdItems items = aGroups ? FdmDatabase->GetGrouplist() : FdmDatabase->GetEmployerList(true);
    QAction* none = aMenu->addAction(aGroups ? u"Do not Filter by Group"_s : u"Do not Filter by Employer"_s);
    none->setObjectName(aGroups ? u"actNoGroupFilter"_s : u"actNoEmployerFilter"_s);
    none->setCheckable(true);
    none->setChecked(checked.isEmpty());
    connect(none, &QAction::triggered, this, [this, aGroups] {
        if (aGroups)
            SetGroupFilter({});
        else
            SetEmployerFilter({});
    });
    if (items.isEmpty())
    {
        none->setVisible(false);
        aMenu->addAction(u"(No Items)"_s)->setEnabled(false);
        return;
    }
    aMenu->addSeparator();
    for (const TDatabaseIdItem& item : items)
    {
        QString caption = item.first;
        QAction* act = aMenu->addAction(caption.replace(u'&', u"&&"_s));
        act->setCheckable(true);
        // Set before the signal is connected, so opening the menu does not apply the filter again
        // for entries already chosen.
        act->setChecked(checked.contains(item.second));
        act->setData(item.second);
        connect(act, &QAction::toggled, this, [this, aGroups, id = item.second](bool aOn) {
            // Starts from a copy of the set as it is at the click, adds or removes this one id and
            // hands the whole set on. With 4 and 7 chosen, unchecking 4 filters by 7 alone, and
            // unchecking 7 as well leaves the empty set, which lifts the filter.
            QSet<int> ids = aGroups ? FGroupIDs : FEmployerIDs;
            if (aOn)
                ids.insert(id);
            else
                ids.remove(id);
            if (aGroups)
                SetGroupFilter(ids);
            else
                SetEmployerFilter(ids);
        });
    }
}

void TfrmChildDataBase::SetGroupFilter(const QSet<int>& aGroupIDs)
{
    FGroupIDs = aGroupIDs;
    ApplyFilters();
}

void TfrmChildDataBase::SetEmployerFilter(const QSet<int>& aEmployerIDs)
{
    FEmployerIDs = aEmployerIDs;
    ApplyFilters();
}

// Both filters and their clearing come through here. The rows change with FLoading raised, and the
// active client is settled once afterwards, so rows passing through as current on the way are not
// loaded one after the other.
void TfrmChildDataBase::ApplyFilters()
{
    FinishClientLoad();
    {
        QScopedValueRollback loading(FLoading, FLoading + 1);
        ApplyClientFilter();
    }
    FocusedRowChanged();
}

void TfrmChildDataBase::ApplyClientFilter()
{
    const int focused = FocusedClientID();
    if (FGroupIDs.isEmpty() && FEmployerIDs.isEmpty())
    {
        // No value at all, rather than an empty list of ids, says that the grid is not limited to
        // certain clients. The text search is a separate condition and stays in force.
        FFilter->SetClientIDs(std::nullopt);
        actClearFilters->setEnabled(false);
        actCreateGroup->setEnabled(false);
    }
    else
    {
        QList<int> groups(FGroupIDs.begin(), FGroupIDs.end());
        QList<int> employers(FEmployerIDs.begin(), FEmployerIDs.end());
        // A set has no fixed order; sorting makes the same choice ask the database with the same
        // list each time.
        std::sort(groups.begin(), groups.end());
        std::sort(employers.begin(), employers.end());
        if (!groups.isEmpty() && !employers.isEmpty())
            FFilter->SetClientIDs(FdmDatabase->GetClientIdsInGroupIdsEmployerIds(groups, employers));
        else if (!employers.isEmpty())
            FFilter->SetClientIDs(FdmDatabase->GetClientIdsInEmployerIds(employers));
        else
            FFilter->SetClientIDs(FdmDatabase->GetClientIdsInGroupIds(groups));
        actClearFilters->setEnabled(true);
        actCreateGroup->setEnabled(true);
    }
    FocusClient(focused);
    UpdateRecordCount();
}

void TfrmChildDataBase::ClearFilters()
{
    // Both sets are emptied before the filter is applied once; calling the two setters would apply
    // it twice, the first time with a half-cleared choice.
    FGroupIDs.clear();
    FEmployerIDs.clear();
    ApplyFilters();
}

// Without a name the agent is asked for one, and the dialog gets the existing names to check
// against. A name passed in is checked here, and a refused one ends the call without a message or
// a new group.
void TfrmChildDataBase::CreateGroup(const QString& aName)
{
    TDatabaseIdItems groups = FdmDatabase->GetGrouplist();
    QStringList names;
    for (const TDatabaseIdItem& group : groups)
        names << group.first;
    QString name = aName;
    if (name.isEmpty())
    {
        TfrmGroupEditorNewGroup dialog(this);
        dialog.SetCurrentGroupNames(names);
        if (ShowModalDimmed(&dialog) != mrOk)
            return;
        name = dialog.GroupName();
    }
    else if (!ValidateGroupName(name, names).isEmpty())
        return;
    // The group gets the clients that the grid shows, so the search text narrows it as well as the
    // group and employer filters.
    FdmDatabase->CreateNewGroup(name, ShownClientIDs());
}

void TfrmChildDataBase::UpdateRecordCount()
{
    lblRecordCount->setText(RecordCountLabel());
}

QString TfrmChildDataBase::RecordCountLabel() const
{
    // During loading the model holds just the first screen, so its row count would be wrong as a
    // total; a text about the loading, or about the failed read, is shown instead.
    if (ClientsLoading())
        return LoadingCountText(FLoadError);
    return RecordCountText(FModel->rowCount(), FFilter->rowCount());
}

// ---------------------------------------------------------------- printing

void TfrmChildDataBase::BeforePrint(QObject* Sender, const TPrintSetStatus& aSetStatus,
                                    const TPrintGetCancel& aGetPrintCancelled,
                                    const TPELXReportInfoProc& aGetReportInfo)
{
    TCalculateForm::BeforePrint(Sender, aSetStatus, aGetPrintCancelled, aGetReportInfo);
    if (aSetStatus)
        aSetStatus(u"Updating Client Lists"_s);
    // What is printed is what is stored.
    ShowMessageIfAny(FdmDatabase->Save());
    // Taken after the save, this limits the report to the clients the grid shows under its present
    // filters and search, with those not yet read fetched first.
    FdmDatabase->SetClientIDArray(ShownClientIDs());
}

std::vector<TppDataPipeline*> TfrmChildDataBase::ReportPipelines()
{
    return FdmDatabase->Pipelines();
}
