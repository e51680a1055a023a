/*
 * Builds and runs the window that prints contribution analysis reports for a batch of clients. The
 * user's choices live in the widgets; BuildBatchParameters turns them into one TBatchParameters,
 * which UpdateCounts uses for the report count and RunBatch for the printing, so both work from
 * the same criteria. FLoading is the shared guard: while it is above zero, changes made by code do
 * not start the change handlers. DoShow fills the lists and then loads the settings, and the
 * destructor writes them back. A print goes from PreparePrint through HandleCustomPrinting to
 * RunBatch, and AfterPrint shows the log. The free functions at the top work without the window.
 */
#include "batch/ui/BatchProcessing.h"

#include "batch/BPConfig.h"
#include "batch/BPLayoutConfig.h"
#include "batch/BPReportFiles.h"
#include "batch/BPdmPrinting.h"
#include "batch/PELXConfigs.h"
#include "batch/dmPELXConfig.h"
#include "batch/ui/BPReportLayoutEditor.h"
#include "core/Config.h"
#include "core/IUi.h"
#include "core/NumberRoutines.h"
#include "core/types/ColumnModel.h"
#include "core/types/DateTime.h"
#include "core/types/IniFiles.h"
#include "database/DBAccess.h"
#include "database/Masterdm.h"
#include "database/MasterdmReports.h"
#include "paycheck/dmEmployer.h"
#include "platform/ui/Backstage.h"
#include "platform/ui/Ribbon.h"
#include "reports/PELXPrintdm.h"
#include "reports/ui/PELXPrint.h"
#include "shell/forms/FormHelpers.h"
#include "shell/forms/PELXCalculatorReports.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDataStream>
#include <QFile>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// Used as the window title, the ribbon caption, the registered calculator name, the name given to
// the report archive and the file name used in a chosen print folder, so a new text here changes
// all of these together.
const QString CalculatorName = u"Batch Paycheck"_s;
const QString BatchReportType = u"BatchProc"_s;
const QString LogCaption = u"Report Generation Log"_s;
const QString ContribAnalysisReportName = u"Contribution Analysis"_s;
// SaveClientView and RestoreClientView must agree on this key; under a new key the view stored
// earlier would no longer be found and the grid would start with its defaults.
const QString ClientViewKey = u"ClientViewSettings"_s;

// The progress of a run until the batch progress dialog is built in: a
// modeless progress window whose Cancel ends the run before the next
// participant.
class TBatchProgressWindow : public IBPRunProgress
{
public:
    // The range starts as 0 to 0, which Qt shows as a busy bar; it becomes a real percentage once
    // SetCount gives the number of paychecks.
    explicit TBatchProgressWindow(QWidget* aOwner)
        : FDialog(u"Initializing"_s, u"Cancel"_s, 0, 0, aOwner)
    {
        FDialog.setWindowTitle(u"Calculating Data"_s);
        // With zero the window may appear at once; by default Qt waits a few seconds before it
        // shows a progress dialog.
        FDialog.setMinimumDuration(0);
        // Reaching the maximum would otherwise reset the dialog, and with auto-close hide it too,
        // when the last paycheck is reported, although PreparePrint may still be working then.
        FDialog.setAutoReset(false);
        FDialog.setAutoClose(false);
        FDialog.show();
    }
    void StartUpdate() override {}
    void SetClientName(const QString& aName) override { FName = aName; }
    void SetPosition(int aValue) override { FDialog.setValue(aValue); }
    void SetCount(int aValue) override { FDialog.setMaximum(aValue); }
    void SetProgress(const QString& aText, bool& aCancel) override
    {
        // The client name goes on a second line, and without a name the text stands alone.
        // SetClientName therefore has to be called before SetProgress for the same paycheck.
        FDialog.setLabelText(FName.isEmpty() ? aText : aText + u'\n' + FName);
        // The run keeps the main thread busy, so pending events are handled here. Without this
        // call the window would not repaint and a click on Cancel would not arrive before the flag
        // is read on the next line.
        QCoreApplication::processEvents();
        aCancel = Cancel();
    }
    bool Cancel() const override { return FDialog.wasCanceled(); }

private:
    // Held by value although it has aOwner as its Qt parent, so this object must be destroyed
    // before that window. RunBatch's scope guard does this by resetting FfrmBPProgressDlg when the
    // run ends.
    QProgressDialog FDialog;
    QString FName;
};

// The rows of the single-client picker, filtered by the name boxes: each
// name must begin with its box's trimmed text, case ignored.
class TBatchClientFilter : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // Filters the grid anew with the trimmed texts. An entry of "  sm" is kept as "sm" and matches
    // "Smith"; a box with nothing but blanks counts as empty and filters nothing.
    void SetNames(const QString& aFirst, const QString& aLast)
    {
        FFirst = aFirst.trimmed();
        FLast = aLast.trimmed();
        invalidateFilter();
    }
    // The cast is unchecked. It holds because BuildWindow sets FClientModel, a TColumnModel of
    // TBPClientListItem, as the source; another kind of source model would break the filter and
    // the sorting.
    const TColumnModel<TBPClientListItem>* Rows() const
    {
        return static_cast<const TColumnModel<TBPClientListItem>*>(sourceModel());
    }

protected:
    // Both boxes must match, and an empty box matches all names. With "sm" as last name and "j" as
    // first name, Smith, John stays and Smith, Anne is filtered out.
    bool filterAcceptsRow(int aRow, const QModelIndex&) const override
    {
        const TBPClientListItem& item = Rows()->At(aRow);
        return (FLast.isEmpty() || item.Lastname.startsWith(FLast, Qt::CaseInsensitive)) &&
               (FFirst.isEmpty() || item.Firstname.startsWith(FFirst, Qt::CaseInsensitive));
    }
    // The column to sort by is ignored: rows are ordered by last name, then by first name, without
    // regard to case. That is why DoShow can sort by column 0, the client number, and still get a
    // list in name order.
    bool lessThan(const QModelIndex& aLeft, const QModelIndex& aRight) const override
    {
        const TBPClientListItem& l = Rows()->At(aLeft.row());
        const TBPClientListItem& r = Rows()->At(aRight.row());
        const int last = QString::compare(l.Lastname, r.Lastname, Qt::CaseInsensitive);
        if (last != 0)
            return last < 0;
        return QString::compare(l.Firstname, r.Firstname, Qt::CaseInsensitive) < 0;
    }

private:
    QString FFirst;
    QString FLast;
};

std::vector<int> ToVector(const TIntegerList& aList)
{
    std::vector<int> result;
    for (int i = 0; i < aList.Count(); ++i)
        result.push_back(aList[i]);
    return result;
}

void FillIntegerList(TIntegerList& aList, const std::vector<int>& aValues)
{
    aList.Clear();
    for (int v : aValues)
        aList.Add(v);
}

// Gives 0 when nothing is selected, so callers can't tell that from an entry whose value is 0.
// Text is converted as well: the group picker stores its ids as text, and "12" comes back as 12.
int ComboValue(const QComboBox* aCombo)
{
    return aCombo->currentIndex() < 0 ? 0 : aCombo->currentData().toInt();
}

// When the value is not in the list the selection is cleared and false comes back, which lets
// callers fall back to the first entry. The value must have the type the entries were added with:
// text for groups, integers for employers, layouts and sort orders. The index change emits a
// signal, so the callers hold FLoading.
bool SelectComboValue(QComboBox* aCombo, const QVariant& aValue)
{
    const int at = aCombo->findData(aValue);
    aCombo->setCurrentIndex(at);
    return at >= 0;
}

}   // namespace

// ---------------------------------------------------------------- group sets

bool SameGroupSet(const std::vector<int>& aLeft, const std::vector<int>& aRight)
{
    // Compared as sets, so neither order nor repeated ids matter: {3, 1, 3} is the same choice as
    // {1, 3}.
    return std::set<int>(aLeft.begin(), aLeft.end()) == std::set<int>(aRight.begin(), aRight.end());
}

// Stores a combination of groups as one entry of the group picker. Null means that nothing was
// added, either because fewer than two ids were given or because the same combination is already
// there, so callers may add the same set repeatedly without making duplicates.
const TGroupedItem* TBPGroupSets::Add(const std::vector<int>& aIds, const std::vector<TBPGroupItem>& aGroups)
{
    if (aIds.size() < 2 || FindSet(aIds))
        return nullptr;
    // The new id is one above the highest in use and starts at FirstGroupedItemID. If the sets in
    // the list have that number and the number two above it, the next set gets the one three above
    // it. Ids from FirstGroupedItemID upwards mark sets in the picker, and lower ones mark single
    // groups.
    int next = FirstGroupedItemID;
    for (const TGroupedItem& item : FItems)
        next = std::max(next, item.ID.toInt() + 1);
    TGroupedItem item;
    item.ID = QString::number(next);
    item.GroupIds = aIds;
    // The names follow the order of aGroups, not of aIds: ids {7, 3} with group 3 "North" listed
    // before group 7 "South" give "North, South". An id without a group in the list adds no name
    // but stays in GroupIds.
    QStringList names;
    for (const TBPGroupItem& group : aGroups)
        if (std::find(aIds.begin(), aIds.end(), group.ID) != aIds.end())
            names << group.Name;
    item.Name = names.join(u", "_s);
    FItems.push_back(std::move(item));
    // The pointer leads into FItems, as do those from FindSet and FindID, so it should not be kept
    // across a later Add or Remove.
    return &FItems.back();
}

const TGroupedItem* TBPGroupSets::FindSet(const std::vector<int>& aIds) const
{
    for (const TGroupedItem& item : FItems)
        if (SameGroupSet(item.GroupIds, aIds))
            return &item;
    return nullptr;
}

const TGroupedItem* TBPGroupSets::FindID(const QString& aID) const
{
    for (const TGroupedItem& item : FItems)
        if (item.ID == aID)
            return &item;
    return nullptr;
}

bool TBPGroupSets::Remove(const QString& aID)
{
    const auto at = std::find_if(FItems.begin(), FItems.end(), [&aID](const TGroupedItem& i) { return i.ID == aID; });
    if (at == FItems.end())
        return false;
    FItems.erase(at);
    return true;
}

// ---------------------------------------------------------------- texts and answers

TPELXReportEnabled BatchPaycheckEnableReport(const QString& aReportType, const QStringList& aProperties)
{
    // A report of another type is left undecided with treUnassigned rather than refused, so this
    // calculator gives no answer for reports that are not its own.
    if (aReportType.compare(BatchReportType, Qt::CaseInsensitive) != 0)
        return treUnassigned;
    // A report without properties is accepted. One that lists properties must have "BatchPay"
    // among them, and here, unlike with the report type, upper and lower case matter.
    if (!aProperties.isEmpty() && !aProperties.contains(u"BatchPay"_s))
        return treFalse;
    return treTrue;
}

QString BatchERFilesWarning(int aFileCount)
{
    const QString start =
        aFileCount == 1
            ? u"The data in the Employer File below will be used in the report(s) that are going to be created.  "
              "The file does not"_s
            : u"The data in the Employer Files listed below will be used in the report(s) that are going to be "
              "created.  The files do not"_s;
    return start + u" have a properly configured raise (either the raise check number "_s +
           u"or raise value is zero)."_s;
}

QString BatchLogMessage(const QStringList& aLines)
{
    // No lines give an empty text and one line is quoted in full. From two lines on the message
    // just points to the log tab, so three entries produce a single sentence naming the tab and
    // the calculator.
    if (aLines.isEmpty())
        return QString();
    if (aLines.size() == 1)
        return u"The following log item was noted when generating the report(s):\r\r    "_s + aLines.first();
    return u"A log was generated during report generation. The log can be viewed in \"%1\" tab located in the %2 "
           "calculator."_s.arg(LogCaption, CalculatorName);
}

// Maps a cover page field name to a value of the client being printed. Names are compared without
// regard to case. An invalid QVariant means there is no answer, for a null client as well as for
// an unknown field, and differs from an empty text, which is a known field without content.
QVariant BatchCoverFieldValue(const TClientPersonPay* aClient, const QString& aFieldName,
                              const std::function<QString(int)>& aEmployerName)
{
    if (!aClient)
        return QVariant();
    const auto is = [&aFieldName](const char* aName) {
        return aFieldName.compare(QLatin1String(aName), Qt::CaseInsensitive) == 0;
    };
    const TBPClientRec& c = aClient->Client;
    if (is("ClientAndSpouseName"))
        return u"%1 %2"_s.arg(c.Firstname, c.Lastname);
    if (is("FullAddress"))
        return FormatAddressLines(c.Address, c.City, c.State, c.Zip);
    if (is("EMail"))
        return aClient->Person.Email;
    if (is("HomePhone"))
        return c.HomePhone;
    // The employer name is looked up through the callback, which keeps this function free of the
    // database. An empty callback gives an empty text instead of an exception from calling it.
    if (is("ClientEmployer"))
        return aEmployerName ? aEmployerName(aClient->Paycheck.EmployerId) : QString();
    return QVariant();
}

// ---------------------------------------------------------------- registration

const TCalculateFormClass& TfrmChildBatchPaycheck::CalcClass()
{
    // Built on first use and then shared. Registering, unregistering and the window's constructor
    // all refer to this one object.
    static const TCalculateFormClass cls = [] {
        TCalculateFormClass c;
        c.ClassName = u"TfrmChildBatchPaycheck"_s;
        c.Name = CalculatorName;
        c.ShortName = CalculatorName;
        c.KeyTip = u"B"_s;
        c.CalcDescription =
            u"Provide paycheck illustrations for a group of clients (typically associated with a plan sponsor)."_s;
        c.ResourceName = u"BATCHPROC"_s;
        c.CalculatorOrder = 2100;
        c.Exclusive = true;
        c.UsesClientID = false;
        c.ShowAsToolBtn = false;
        c.CalcType = tctBatchProc;
        c.CalcGroup = tcgGroup;
        c.ReportType = BatchReportType;
        c.CoverTitle = u"Contribution Analysis Report"_s;
        // The catalogue's contribution-analysis report of the batch run.
        c.DefaultReportIds = u"1470"_s;
        c.ReportDescription = u"Contribution Analysis Reports"_s;
        // The factory takes the owner first and the master module second, while the constructor
        // expects them the other way round.
        c.Create = [](QWidget* aOwner, TdmMaster& aMaster) -> TCalculateForm* {
            return new TfrmChildBatchPaycheck(aMaster, aOwner);
        };
        return c;
    }();
    return cls;
}

void RegisterBatchPaycheckCalculator()
{
    // Registered once, however often the modules are registered.
    UnregisterCalculateFormClass(TfrmChildBatchPaycheck::CalcClass());
    RegisterCalculateFormClass(TfrmChildBatchPaycheck::CalcClass());
}

void UnregisterBatchPaycheckCalculator()
{
    UnregisterCalculateFormClass(TfrmChildBatchPaycheck::CalcClass());
}

// ---------------------------------------------------------------- construction

TfrmChildBatchPaycheck::TfrmChildBatchPaycheck(TdmMaster& aMaster, QWidget* aOwner)
    : TCalculateForm(CalcClass(), aMaster, aOwner, u"frmChildBatchPaycheck"_s),
      FContribAnalysisGapConfigs(std::make_unique<TPELXConfigItems>(pcitContribAnalysis))
{
    // Filling the pickers below changes their current index. With FLoading at 1 the handlers
    // return at once, so nothing is counted while the window is half built; the old value comes
    // back when the constructor ends.
    QScopedValueRollback loading(FLoading, 1);
    setWindowTitle(CalculatorName);
    FBPConfig = GetConfigAs<TBPLayoutConfig>(u"BP_LAYOUT"_s);
    // Checked before the window is built, since the lines below and the saving in the destructor
    // use FBPConfig. When the constructor throws, the destructor does not run, so nothing is
    // written from an unfinished window.
    if (!FBPConfig)
        throw Exception(u"The Batch Paycheck settings (\"BP_LAYOUT\") are not registered."_s);
    FClientsPerFileMethod = FBPConfig->ClientsPerFileMethod();
    FReportsPerFile = FBPConfig->MaxClientsPerFile();
    // FEmployers has to exist before the next line, which hands it to the batch data module.
    FEmployers = std::make_unique<TdmEmployer>(Master().DBAccess());
    FdmBatchPaycheck = std::make_unique<TdmBatchPaycheck>(Master().DBAccess(), *FEmployers);
    // The calls after this one touch the grid, the name boxes, the tabs and the pickers, so the
    // widgets must be built first. The data module must exist as well, because LoadGroupList reads
    // from it.
    BuildWindow();
    RestoreClientView();
    ShowLog(false);
    setProperty("HelpContext", HelpContext);
    LoadGroupList();
    LoadContribAnalysisConfigs();
}

TfrmChildBatchPaycheck::~TfrmChildBatchPaycheck()
{
    // Runs while the child widgets still exist, since both save methods read the choices straight
    // from them. Qt deletes the children later, in the base class destructor.
    SaveBatchSettings();
    SaveClientView();
    if (FClientPopup)
        FClientPopup->hide();
}

// The client grid's columns and sorting and the name filter, kept as one
// binary value of the window's section in the agent's settings.
void TfrmChildBatchPaycheck::SaveClientView()
{
    TConfig* config = GetConfig();
    if (!config || !config->INIFile())
        return;
    QByteArray view;
    QDataStream out(&view, QIODevice::WriteOnly);
    // The order is header state, first name, last name. RestoreClientView reads them back in the
    // same order, so a change here needs the same change there, and values stored before it would
    // no longer fit.
    out << dbtblvwClients->horizontalHeader()->saveState() << edtFirstName->text() << edtLastName->text();
    config->INIFile()->WriteBinary(CalcClass().ClassName, ClientViewKey, view);
}

void TfrmChildBatchPaycheck::RestoreClientView()
{
    TConfig* config = GetConfig();
    if (!config || !config->INIFile())
        return;
    const QByteArray view = config->INIFile()->ReadBinary(CalcClass().ClassName, ClientViewKey);
    if (view.isEmpty())
        return;
    QDataStream in(view);
    QByteArray header;
    QString first, last;
    in >> header >> first >> last;
    // A damaged value leaves the grid as it is.
    if (in.status() != QDataStream::Ok)
        return;
    dbtblvwClients->horizontalHeader()->restoreState(header);
    // Setting the texts emits textChanged, which runs FilterClientList. The filter is thus in
    // force before DoShow puts the clients into the model.
    edtFirstName->setText(first);
    edtLastName->setText(last);
}

// Creates the widgets without data and connects them at the end. Most are made without a parent
// and get one when their layout is attached to a widget. The initial states are set before the
// signals are connected, so they start no handler.
void TfrmChildBatchPaycheck::BuildWindow()
{
    auto* outer = new QVBoxLayout(ClientArea());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The window's command on its own ribbon tab, which joins the main
    // ribbon while the window is active.
    auto* ribbon = new TRibbon(ClientArea());
    ribbon->setObjectName(u"dxrbBatchPaycheck"_s);
    TRibbonTab* tab = ribbon->AddTab(u"dxrbtBatchPaycheck"_s, CalculatorName);
    tab->setProperty("KeyTip", u"B"_s);
    atContribAnalysisConfig = new QAction(u"Contribution Analysis Config"_s, this);
    atContribAnalysisConfig->setObjectName(u"atContribAnalysisConfig"_s);
    atContribAnalysisConfig->setProperty("KeyTip", u"P"_s);
    atContribAnalysisConfig->setProperty(ButtonPictureProperty, u"BATCH_PAY_CONFIG"_s);
    if (const QString file = u":/png/BATCH_PAY_CONFIG_32"_s; QFile::exists(file))
        atContribAnalysisConfig->setIcon(QIcon(file));
    addAction(atContribAnalysisConfig);
    tab->AddGroup(u"barBatchPaycheckConfig"_s, u"Configuration"_s)->AddButton(atContribAnalysisConfig);
    outer->addWidget(ribbon);
    FRoot = new QTabWidget(ClientArea());
    FRoot->setObjectName(u"lgRoot"_s);
    outer->addWidget(FRoot);

    // ---- the main page
    FMainPage = new QWidget;
    FMainPage->setObjectName(u"lgMain"_s);
    auto* columns = new QHBoxLayout(FMainPage);
    auto* left = new QVBoxLayout;
    columns->addLayout(left, 1);

    auto* layoutRow = new QHBoxLayout;
    layoutRow->addWidget(new QLabel(u"Report Configuration:"_s));
    icbContribAnalysisConfig = new QComboBox;
    icbContribAnalysisConfig->setObjectName(u"icbContribAnalysisConfig"_s);
    layoutRow->addWidget(icbContribAnalysisConfig, 1);
    FConfigEditBtn = new QToolButton;
    FConfigEditBtn->setObjectName(u"btnEditContribAnalysisConfig"_s);
    LoadGlyphFromResource(FConfigEditBtn, u"EDIT_16"_s);
    // The button triggers the action instead of opening the editor itself, so button and ribbon
    // share one path to EditReportLayout.
    connect(FConfigEditBtn, &QToolButton::clicked, atContribAnalysisConfig, &QAction::trigger);
    connect(atContribAnalysisConfig, &QAction::triggered, this, [this] { EditReportLayout(); });
    layoutRow->addWidget(FConfigEditBtn);
    left->addLayout(layoutRow);

    auto* clientList = new QGroupBox(u"Client List"_s);
    clientList->setObjectName(u"lgClientList"_s);
    auto* listLayout = new QFormLayout(clientList);
    lrbAllPaychecks = new QRadioButton(u"All Paychecks"_s);
    lrbAllPaychecks->setObjectName(u"lrbAllPaychecks"_s);
    lrbSelectEmployer = new QRadioButton(u"Select Employer"_s);
    lrbSelectEmployer->setObjectName(u"lrbSelectEmployer"_s);
    lrbSelectClientGroup = new QRadioButton(u"Select Client Group"_s);
    lrbSelectClientGroup->setObjectName(u"lrbSelectClientGroup"_s);
    lrbSelectSingleClient = new QRadioButton(u"Select Single Client"_s);
    lrbSelectSingleClient->setObjectName(u"lrbSelectSingleClient"_s);
    lrbAllPaychecks->setChecked(true);

    lcbEmployer = new QComboBox;
    lcbEmployer->setObjectName(u"lcbEmployer"_s);
    // The picker and its two buttons share this widget, so UpdateControls can show or hide them in
    // one step. FClientRow does the same for the single client.
    FGroupRow = new QWidget;
    auto* groupRow = new QHBoxLayout(FGroupRow);
    groupRow->setContentsMargins(0, 0, 0, 0);
    lcbGroup = new QComboBox;
    lcbGroup->setObjectName(u"lcbGroup"_s);
    groupRow->addWidget(lcbGroup, 1);
    FGroupDeleteBtn = new QToolButton;
    FGroupDeleteBtn->setObjectName(u"FGroupDeleteBtn"_s);
    LoadGlyphFromResource(FGroupDeleteBtn, u"DB_DELETE_16"_s);
    FGroupDeleteBtn->setToolTip(u"Delete the group set"_s);
    FGroupDeleteBtn->setVisible(false);
    groupRow->addWidget(FGroupDeleteBtn);
    FlcbGroupEditBtn = new QToolButton;
    FlcbGroupEditBtn->setObjectName(u"FlcbGroupEditBtn"_s);
    LoadGlyphFromResource(FlcbGroupEditBtn, u"EDIT_16"_s);
    FlcbGroupEditBtn->setToolTip(u"Group Set Editor"_s);
    groupRow->addWidget(FlcbGroupEditBtn);

    FClientRow = new QWidget;
    auto* clientRow = new QHBoxLayout(FClientRow);
    clientRow->setContentsMargins(0, 0, 0, 0);
    pueClients = new QLineEdit;
    pueClients->setObjectName(u"pueClients"_s);
    // The field just displays the choice. FocusClientRow writes its text together with FClientID,
    // and typed text would leave the two out of step.
    pueClients->setReadOnly(true);
    clientRow->addWidget(pueClients, 1);
    FClientPopupBtn = new QToolButton;
    FClientPopupBtn->setObjectName(u"btnClientsPopup"_s);
    FClientPopupBtn->setArrowType(Qt::DownArrow);
    clientRow->addWidget(FClientPopupBtn);

    // Adding them to this layout gives the four radio buttons the same parent, and Qt then allows
    // one of them to be checked at a time. CheckedListType depends on that.
    listLayout->addRow(lrbAllPaychecks);
    listLayout->addRow(lrbSelectEmployer, lcbEmployer);
    listLayout->addRow(lrbSelectClientGroup, FGroupRow);
    listLayout->addRow(lrbSelectSingleClient, FClientRow);
    left->addWidget(clientList);

    // The single-client pop-up: the name boxes above the client grid.
    FClientPopup = new QFrame(this, Qt::Popup);
    FClientPopup->setObjectName(u"pnlClientsPopup"_s);
    FClientPopup->setFrameShape(QFrame::StyledPanel);
    FClientPopup->resize(500, 300);
    auto* popup = new QVBoxLayout(FClientPopup);
    auto* names = new QFormLayout;
    edtFirstName = new QLineEdit;
    edtFirstName->setObjectName(u"edtFirstName"_s);
    edtLastName = new QLineEdit;
    edtLastName->setObjectName(u"edtLastName"_s);
    names->addRow(u"First Name"_s, edtFirstName);
    names->addRow(u"Last Name"_s, edtLastName);
    popup->addLayout(names);
    FClientModel = new TColumnModel<TBPClientListItem>(
        {Column<TBPClientListItem>(u"PELX ID"_s, [](const TBPClientListItem& r) { return QString::number(r.ClientId); }),
         TextColumn<TBPClientListItem>(u"First Name"_s, &TBPClientListItem::Firstname),
         TextColumn<TBPClientListItem>(u"Last Name"_s, &TBPClientListItem::Lastname),
         TextColumn<TBPClientListItem>(u"Spouse Name"_s, &TBPClientListItem::Spousename),
         Column<TBPClientListItem>(u"SSN"_s, [](const TBPClientListItem& r) { return MaskSSNDigits(r.SSN); })},
        this);
    auto* filter = new TBatchClientFilter(this);
    filter->setSourceModel(FClientModel);
    dbtblvwClients = new QTableView;
    dbtblvwClients->setObjectName(u"dbtblvwClients"_s);
    dbtblvwClients->setModel(filter);
    dbtblvwClients->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbtblvwClients->setSelectionMode(QAbstractItemView::SingleSelection);
    dbtblvwClients->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbtblvwClients->verticalHeader()->hide();
    dbtblvwClients->horizontalHeader()->setStretchLastSection(true);
    popup->addWidget(dbtblvwClients, 1);

    // ---- options
    lgOptions = new QGroupBox(u"Options"_s);
    lgOptions->setObjectName(u"lgOptions"_s);
    auto* optionsOuter = new QVBoxLayout(lgOptions);
    FOptionsExpandBtn = new QToolButton;
    FOptionsExpandBtn->setObjectName(u"btnOptionsExpand"_s);
    FOptionsExpandBtn->setArrowType(Qt::DownArrow);
    FOptionsExpandBtn->setCheckable(true);
    optionsOuter->addWidget(FOptionsExpandBtn, 0, Qt::AlignRight);
    FOptionsBody = new QWidget;
    auto* options = new QVBoxLayout(FOptionsBody);
    options->setContentsMargins(0, 0, 0, 0);
    auto* sortRow = new QHBoxLayout;
    sortRow->addWidget(new QLabel(u"Sort Order"_s));
    icbSortOrder = new QComboBox;
    icbSortOrder->setObjectName(u"icbSortOrder"_s);
    // Each entry carries its enum value as data. SaveBatchSettings and RunBatch cast that number
    // back to TBPSortOrder, so the order of the entries can change freely but the data can't.
    icbSortOrder->addItem(u"None"_s, int(bpsoNone));
    icbSortOrder->addItem(u"Last Name, First Name"_s, int(bpsoLastFirstName));
    icbSortOrder->addItem(u"Client ID"_s, int(bpsoID));
    sortRow->addWidget(icbSortOrder, 1);
    options->addLayout(sortRow);
    // Appends a check box to the options at the point of the call, so the order of the calls is
    // the order on screen. The row with the months is put in by hand between two of them.
    const auto check = [options](const QString& aName, const QString& aCaption) {
        auto* box = new QCheckBox(aCaption);
        box->setObjectName(aName);
        options->addWidget(box);
        return box;
    };
    chkIncludeSpouse = check(u"chkIncludeSpouse"_s, u"Include Spouse Report if Data is Available"_s);
    chkExcludeSpouse = check(u"chkExcludeSpouse"_s, u"Exclude Client if They Have a Spouse"_s);
    chkExcludeAccounts = check(u"chkExcludeAccounts"_s,
                               u"Exclude Client if They Have Other Accounts (Savings, Known Income, Lump Sum)"_s);
    auto* gapRow = new QHBoxLayout;
    chkExcludeGapReports = new QCheckBox(u"Exclude Client if They Have Gap Reports within"_s);
    chkExcludeGapReports->setObjectName(u"chkExcludeGapReports"_s);
    gapRow->addWidget(chkExcludeGapReports);
    spnMonths = new QSpinBox;
    spnMonths->setObjectName(u"spnMonths"_s);
    // The months have no bounds of their own; the spin box needs some.
    spnMonths->setRange(-99999, 99999);
    gapRow->addWidget(spnMonths);
    gapRow->addWidget(new QLabel(u"Months"_s));
    gapRow->addStretch();
    options->addLayout(gapRow);
    chkIncludeNoIncome = check(u"chkIncludeNoIncome"_s, u"Include Reports That Do Not Have Income"_s);
    optionsOuter->addWidget(FOptionsBody);
    left->addWidget(lgOptions);

    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(u"Report Count"_s));
    lblReportCount = new QLabel(u"0"_s);
    lblReportCount->setObjectName(u"lblReportCount"_s);
    countRow->addWidget(lblReportCount, 1);
    left->addLayout(countRow);
    btnPrint = new QPushButton(u"Print..."_s);
    LoadGlyphFromResource(btnPrint, u"PRINT_REPORT_32"_s);
    btnPrint->setObjectName(u"btnPrint"_s);
    // Stays disabled until UpdateCounts has found paychecks to print and no employer file with a
    // problem.
    btnPrint->setEnabled(false);
    left->addWidget(btnPrint, 0, Qt::AlignRight);
    left->addStretch();

    // ---- the employer files without a raise
    lgERFiles = new QGroupBox(u"Error(s) in Employer Files"_s);
    lgERFiles->setObjectName(u"lgERFiles"_s);
    auto* er = new QVBoxLayout(lgERFiles);
    lblERWarning = new QLabel;
    lblERWarning->setObjectName(u"lblERWarning"_s);
    lblERWarning->setWordWrap(true);
    er->addWidget(lblERWarning);
    lbxERFiles = new QListWidget;
    lbxERFiles->setObjectName(u"lbxERFiles"_s);
    er->addWidget(lbxERFiles, 1);
    auto* hint = new QLabel(u"See the Miscellaneous tab in the Employer File Editor to configure this option."_s);
    hint->setWordWrap(true);
    er->addWidget(hint);
    lgERFiles->setVisible(false);
    columns->addWidget(lgERFiles, 1);

    // ---- the log page
    FLogPage = new QWidget;
    FLogPage->setObjectName(u"lgReportGenLog"_s);
    auto* log = new QVBoxLayout(FLogPage);
    log->addWidget(new QLabel(u"The following log was generated when creating the reports."_s));
    memReportGenLog = new QPlainTextEdit;
    memReportGenLog->setObjectName(u"memReportGenLog"_s);
    memReportGenLog->setReadOnly(true);
    log->addWidget(memReportGenLog, 1);
    btnCopyToClibboard = new QPushButton(u"Copy to Clipboard"_s);
    LoadGlyphFromResource(btnCopyToClibboard, u"CLIPBOARD_32"_s);
    btnCopyToClibboard->setObjectName(u"btnCopyToClibboard"_s);
    log->addWidget(btnCopyToClibboard, 0, Qt::AlignRight);

    FRoot->addTab(FMainPage, u"Main"_s);
    FRoot->addTab(FLogPage, LogCaption);

    // ---- the events
    for (QRadioButton* radio : {lrbAllPaychecks, lrbSelectEmployer, lrbSelectClientGroup, lrbSelectSingleClient})
        connect(radio, &QRadioButton::toggled, this, [this](bool aOn) {
            if (aOn)
                ChoiceChanged();
        });
    for (QCheckBox* box : {chkIncludeSpouse, chkExcludeSpouse, chkExcludeAccounts, chkExcludeGapReports,
                           chkIncludeNoIncome})
        connect(box, &QCheckBox::toggled, this, [this] { ChoiceChanged(); });
    // The sort order affects no other control, so the counts are refreshed directly without going
    // through UpdateControls.
    connect(icbSortOrder, &QComboBox::currentIndexChanged, this, [this] {
        if (FLoading == 0)
            UpdateCounts();
    });
    // The flag tells PickerChanged whether the group picker was the source; just that one has to
    // bring FGroupIDs up to date before the count.
    connect(lcbEmployer, &QComboBox::currentIndexChanged, this, [this] { PickerChanged(false); });
    connect(lcbGroup, &QComboBox::currentIndexChanged, this, [this] { PickerChanged(true); });
    connect(spnMonths, &QSpinBox::valueChanged, this, [this] { PickerChanged(false); });
    connect(FGroupDeleteBtn, &QToolButton::clicked, this, [this] { DeleteGroupedItem(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { RequestPrintDlg(); });
    connect(btnCopyToClibboard, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(memReportGenLog->toPlainText()); });
    connect(lbxERFiles, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* aItem) { DoEditEmployer(aItem->data(Qt::UserRole).toInt()); });
    connect(FOptionsExpandBtn, &QToolButton::toggled, this, [this](bool aOn) { FOptionsBody->setVisible(aOn); });
    connect(FClientPopupBtn, &QToolButton::clicked, this, [this] { ShowClientPopup(); });
    connect(edtFirstName, &QLineEdit::textChanged, this, [this] { FilterClientList(); });
    connect(edtLastName, &QLineEdit::textChanged, this, [this] { FilterClientList(); });
    // Must come after setModel, because the view gets a new selection model there and a connection
    // made earlier would listen to the old one.
    connect(dbtblvwClients->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& aCurrent) { FocusClientRow(aCurrent.row()); });
    connect(dbtblvwClients, &QTableView::doubleClicked, FClientPopup, &QWidget::hide);
    connect(FlcbGroupEditBtn, &QToolButton::clicked, this, [this] { EditGroupSet(); });
    // Without an editor the button has nothing to open.
    FlcbGroupEditBtn->setEnabled(false);
    for (QWidget* keys : {static_cast<QWidget*>(lcbGroup), static_cast<QWidget*>(icbContribAnalysisConfig),
                          static_cast<QWidget*>(edtFirstName), static_cast<QWidget*>(edtLastName),
                          static_cast<QWidget*>(dbtblvwClients), static_cast<QWidget*>(pueClients)})
        keys->installEventFilter(this);
}

// Adds keyboard control to the pickers and the client pop-up. Returning true swallows the key, so
// the widget itself does not see it; what is not handled goes on to the base class.
bool TfrmChildBatchPaycheck::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aEvent->type() != QEvent::KeyPress)
        return TCalculateForm::eventFilter(aWatched, aEvent);
    auto* key = static_cast<QKeyEvent*>(aEvent);
    // Return is the key of the main block and Enter usually that of the number pad; both count.
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool ctrlEnter = enter && key->modifiers().testFlag(Qt::ControlModifier);
    if (aWatched == lcbGroup && ctrlEnter)
    {
        EditGroupSet();
        return true;
    }
    if (aWatched == icbContribAnalysisConfig && ctrlEnter)
    {
        EditReportLayout();
        return true;
    }
    // Enter or Down opens the pop-up from the read-only field, but not while it is already open.
    if (aWatched == pueClients && (enter || key->key() == Qt::Key_Down) && !FClientPopup->isVisible())
    {
        ShowClientPopup();
        return true;
    }
    if (aWatched == edtFirstName || aWatched == edtLastName || aWatched == dbtblvwClients)
    {
        QAbstractItemModel* rows = dbtblvwClients->model();
        const int count = rows->rowCount();
        // Both keys merely close the pop-up. FocusClientRow has already taken over the client when
        // the row was focused, so Escape does not bring back the earlier choice.
        if (enter || key->key() == Qt::Key_Escape)
        {
            FClientPopup->hide();
            return true;
        }
        // The grid moves its own focus with the arrow keys. With no rows there is nothing to move
        // to, and this return also keeps the range of the clamp below valid.
        if (aWatched == dbtblvwClients || count == 0)
            return TCalculateForm::eventFilter(aWatched, aEvent);
        // The name boxes move the grid's focus.
        // With no client focused the first step lands on the first one.
        const int current = dbtblvwClients->currentIndex().row();
        // One page is the number of rows that fit into the visible area: 240 pixels with rows of
        // 30 give 8. The inner maximum prevents a division by zero and the outer one makes sure
        // that a page moves by at least one row.
        const int page = std::max(1, dbtblvwClients->viewport()->height() / std::max(1, dbtblvwClients->rowHeight(0)));
        int next = -1;
        switch (key->key())
        {
        // The result may fall outside the list and is clamped below: Page Up from row 3 with a
        // page of 8 gives -5 and ends at row 0. Home and End also move through the list here, not
        // the cursor in the name box.
        case Qt::Key_Down: next = current + 1; break;
        case Qt::Key_Up: next = current < 0 ? 0 : current - 1; break;
        case Qt::Key_PageDown: next = current + page; break;
        case Qt::Key_PageUp: next = current < 0 ? 0 : current - page; break;
        case Qt::Key_Home: next = 0; break;
        case Qt::Key_End: next = count - 1; break;
        default: return TCalculateForm::eventFilter(aWatched, aEvent);
        }
        // Changing the current index emits currentRowChanged, which lets FocusClientRow take over
        // the client.
        dbtblvwClients->setCurrentIndex(rows->index(std::clamp(next, 0, count - 1), 0));
        return true;
    }
    return TCalculateForm::eventFilter(aWatched, aEvent);
}

void TfrmChildBatchPaycheck::SetGroupSetEditor(TGroupSetEditor aValue)
{
    FGroupSetEditor = std::move(aValue);
    // An empty function takes the editor away again and disables the button.
    FlcbGroupEditBtn->setEnabled(bool(FGroupSetEditor));
}

void TfrmChildBatchPaycheck::EditGroupSet()
{
    // Ctrl+Enter in the group picker gets here even while the button is disabled, so the check is
    // needed in addition to the button state.
    if (!FGroupSetEditor)
        return;
    // The editor starts with the present choice and its result is read from the same vector. A
    // false answer or an empty selection leaves the choice as it was.
    std::vector<int> selected = GetSelectedGroupIDs();
    if (FGroupSetEditor(this, selected) && !selected.empty())
        ChooseGroupSet(selected);
}

void TfrmChildBatchPaycheck::AfterCreate()
{
    TCalculateForm::AfterCreate();
}

void TfrmChildBatchPaycheck::DoShow()
{
    TCalculateForm::DoShow();
    // The tables must be open before the lists are read, and the lists must be filled before
    // LoadBatchSettings can select entries in them. UpdateControls comes last, outside the
    // FLoading scope, because it returns at once while loading.
    FdmBatchPaycheck->OpenTables();
    {
        QScopedValueRollback loading(FLoading, FLoading + 1);
        lcbEmployer->clear();
        for (const TBPEmployerItem& employer : FdmBatchPaycheck->EmployerList())
            lcbEmployer->addItem(employer.Name, employer.ID);
        FClientModel->Reset(FdmBatchPaycheck->ClientList());
        dbtblvwClients->model()->sort(0);
    }
    LoadBatchSettings();
    UpdateControls();
}

QString TfrmChildBatchPaycheck::GetDefaultSetup()
{
    return CalculatorName;
}

// ---------------------------------------------------------------- settings

void TfrmChildBatchPaycheck::LoadBatchSettings()
{
    // Raises FLoading by one instead of setting it to 1, so nested loads keep count; LoadGroupList
    // below does the same and restores this value, not zero.
    QScopedValueRollback loading(FLoading, FLoading + 1);
    const std::vector<TBPGroupItem>& groups = FdmBatchPaycheck->GroupList();
    // Add skips sets that are already known or have fewer than two groups, so loading again on a
    // later show creates no duplicates.
    for (int i = 0; i < FBPConfig->GroupLists().Count(); ++i)
        FGroupSets.Add(ToVector(*FBPConfig->GroupLists()[i]), groups);
    FGroupIDs = ToVector(FBPConfig->GroupIDs());
    // The last choice gets its own entry if it combines several groups and was not among the
    // stored lists; otherwise SelectGroups could not find it below.
    FGroupSets.Add(FGroupIDs, groups);

    switch (FBPConfig->ClientListType())
    {
    case biltEmployer: lrbSelectEmployer->setChecked(true); break;
    case biltClientGroup: lrbSelectClientGroup->setChecked(true); break;
    case biltClient: lrbSelectSingleClient->setChecked(true); break;
    default: lrbAllPaychecks->setChecked(true); break;
    }
    SelectComboValue(lcbEmployer, FBPConfig->EmployerID());
    SelectComboValue(icbSortOrder, int(FBPConfig->SortOrder()));
    chkIncludeSpouse->setChecked(FBPConfig->IncludeSpouse());
    // Stored the other way round: the setting says to remove paychecks without income, the box
    // says to include them. SaveBatchSettings and BuildBatchParameters negate it likewise.
    chkIncludeNoIncome->setChecked(!FBPConfig->RemoveNoIncomeChecks());
    chkExcludeSpouse->setChecked(FBPConfig->ExcludeClientWithSpouse());
    chkExcludeAccounts->setChecked(FBPConfig->ExcludeClientWithAccount());
    chkExcludeGapReports->setChecked(FBPConfig->ExcludeClientWithGapReport());
    spnMonths->setValue(FBPConfig->ExcludeClientWithGapReportMonths());
    // Has to follow the check boxes above, since it opens the options when one of them is checked.
    SetOptionsExpanded(AnyOptionSet());
    SelectLayout(FBPConfig->BatchPayReportLayoutID());
    // Reloaded once FGroupSets is complete so the sets appear in the picker. The reload keeps the
    // entry selected before, hence SelectGroups afterwards to choose the stored groups.
    LoadGroupList();
    SelectGroups();
}

void TfrmChildBatchPaycheck::SaveBatchSettings()
{
    FBPConfig->SetClientListType(CheckedListType());
    FBPConfig->SetEmployerID(GetActiveEmployerFileID());
    // This is the picker's own value and may be the id of a set. SetGroupIDs below stores the
    // groups behind it, and that list is what LoadBatchSettings uses to restore the choice.
    FBPConfig->SetGroupID(ComboValue(lcbGroup));
    const std::vector<int> groups = GetSelectedGroupIDs();
    TIntegerList ids;
    FillIntegerList(ids, groups);
    FBPConfig->SetGroupIDs(ids);
    FBPConfig->SetClientID(FClientID);
    FBPConfig->SetSortOrder(static_cast<TBPSortOrder>(ComboValue(icbSortOrder)));
    FBPConfig->SetIncludeSpouse(chkIncludeSpouse->isChecked());
    FBPConfig->SetRemoveNoIncomeChecks(!chkIncludeNoIncome->isChecked());
    FBPConfig->SetExcludeClientWithSpouse(chkExcludeSpouse->isChecked());
    FBPConfig->SetExcludeClientWithAccount(chkExcludeAccounts->isChecked());
    FBPConfig->SetExcludeClientWithGapReport(chkExcludeGapReports->isChecked());
    FBPConfig->SetExcludeClientWithGapReportMonths(spnMonths->value());
    FBPConfig->SetBatchPayReportLayoutID(SelectedLayoutID());
    FBPConfig->SetClientsPerFileMethod(FClientsPerFileMethod);
    FBPConfig->SetMaxClientsPerFile(FReportsPerFile);
    // The stored lists are replaced as a whole, so a set deleted in the picker also disappears
    // from the settings.
    FBPConfig->GroupLists().Clear();
    for (const TGroupedItem& item : FGroupSets.Items())
        FBPConfig->GroupLists().AddGroup(item.GroupIds);
}

// ---------------------------------------------------------------- the choice

TBatchImportListType TfrmChildBatchPaycheck::CheckedListType() const
{
    if (lrbSelectEmployer->isChecked())
        return biltEmployer;
    if (lrbSelectClientGroup->isChecked())
        return biltClientGroup;
    if (lrbSelectSingleClient->isChecked())
        return biltClient;
    return biltAll;
}

bool TfrmChildBatchPaycheck::AnyOptionSet() const
{
    return chkIncludeSpouse->isChecked() || chkExcludeSpouse->isChecked() || chkExcludeAccounts->isChecked() ||
           chkExcludeGapReports->isChecked() || chkIncludeNoIncome->isChecked();
}

void TfrmChildBatchPaycheck::SetOptionsExpanded(bool aValue)
{
    FOptionsExpandBtn->setChecked(aValue);
    // Called explicitly because setChecked emits toggled only on a change; with the button already
    // in the wanted state the body would keep its old visibility.
    FOptionsBody->setVisible(aValue);
}

// Collects the choices for counting and printing. IDs holds one employer, the chosen groups or one
// client, depending on the list type, and stays empty for all paychecks.
TBatchParameters TfrmChildBatchPaycheck::BuildBatchParameters() const
{
    TBatchParameters p;
    p.BatchListType = CheckedListType();
    // With one client chosen the exclusions are hidden and do not apply.
    const bool shown = p.BatchListType != biltClient;
    // Taken over even with a single client, since this option remains visible in that case.
    p.IncludeSpouse = chkIncludeSpouse->isChecked();
    p.ExcludeZeroIncome = shown && !chkIncludeNoIncome->isChecked();
    p.ExcludeClientWithSpouse = shown && chkExcludeSpouse->isChecked();
    p.ExcludeClientWithAccount = shown && chkExcludeAccounts->isChecked();
    // The condition covers both tests: with several clients and the box checked the months apply,
    // say 6, and in all other cases the value is 0.
    p.ExcludeClientWithGapReportsMonths = shown && chkExcludeGapReports->isChecked() ? spnMonths->value() : 0;
    switch (p.BatchListType)
    {
    case biltEmployer: p.IDs = {ComboValue(lcbEmployer)}; break;
    // GetSelectedGroupIDs may bring FGroupIDs in line with the picker and is therefore not const,
    // hence the cast.
    case biltClientGroup: p.IDs = const_cast<TfrmChildBatchPaycheck*>(this)->GetSelectedGroupIDs(); break;
    case biltClient: p.IDs = {FClientID}; break;
    default: break;
    }
    return p;
}

void TfrmChildBatchPaycheck::UpdateControls()
{
    if (FLoading > 0)
        return;
    {
        // Opening the options changes widget states; the guard keeps such changes from calling
        // this method again.
        QScopedValueRollback loading(FLoading, FLoading + 1);
        const TBatchImportListType type = CheckedListType();
        lcbEmployer->setVisible(type == biltEmployer);
        FGroupRow->setVisible(type == biltClientGroup);
        FClientRow->setVisible(type == biltClient);
        // The exclusions make sense for a list of clients, not for one chosen on purpose. They are
        // merely hidden, so their state returns with another choice and is saved unchanged.
        const bool several = type != biltClient;
        chkExcludeSpouse->setVisible(several);
        chkExcludeAccounts->setVisible(several);
        chkExcludeGapReports->setVisible(several);
        spnMonths->setVisible(several);
        chkIncludeNoIncome->setVisible(several);
        spnMonths->setEnabled(chkExcludeGapReports->isChecked());
        // An option set keeps the options open.
        const bool anySet = AnyOptionSet();
        // While an option is set the button to collapse is hidden, so an active choice can't be
        // folded out of sight. The next test asks for visibility relative to lgOptions, because
        // isVisible would be false as long as the window itself is not shown.
        FOptionsExpandBtn->setVisible(!anySet);
        if (anySet && !FOptionsBody->isVisibleTo(lgOptions))
            SetOptionsExpanded(true);
    }
    update();
    // Several changes in a row lead to one count: the first queues it and the others find the flag
    // set. The timer fires once control returns to the event loop. The flag is cleared before
    // counting, so a change made during the count can queue another.
    if (!FCountQueued)
    {
        FCountQueued = true;
        QTimer::singleShot(0, this, [this] {
            FCountQueued = false;
            UpdateCounts();
        });
    }
}

void TfrmChildBatchPaycheck::ChoiceChanged()
{
    if (FLoading == 0)
        UpdateControls();
}

void TfrmChildBatchPaycheck::PickerChanged(bool aGroupPicker)
{
    if (FLoading != 0)
        return;
    // FGroupIDs and the delete button are brought in line with the picker before the count reads
    // the choice.
    if (aGroupPicker)
        GroupChanged();
    UpdateCounts();
    UpdateControls();
}

void TfrmChildBatchPaycheck::UpdateCounts()
{
    const TBatchParameters params = BuildBatchParameters();
    // Kept in a member because GetPrintAvailable and PreparePrint rely on the result of the latest
    // count.
    FPaycheckCount = FdmBatchPaycheck->GetPaycheckCount(params);
    lblReportCount->setText(QLocale().toString(FPaycheckCount));
    lbxERFiles->clear();
    for (const TBPEmployerItem& employer : FdmBatchPaycheck->GetERsWithProblems(params))
    {
        auto* item = new QListWidgetItem(employer.Name, lbxERFiles);
        // The id travels with the list entry, so a double click can open the employer file behind
        // the name.
        item->setData(Qt::UserRole, employer.ID);
    }
    const int problems = lbxERFiles->count();
    lgERFiles->setVisible(problems > 0);
    if (problems > 0)
        lblERWarning->setText(BatchERFilesWarning(problems));
    // Must follow the count and the filling of the list, because GetPrintAvailable reads both.
    // DoPrintStatusChanged then comes after the new state is complete.
    btnPrint->setEnabled(GetPrintAvailable());
    DoPrintStatusChanged();
}

bool TfrmChildBatchPaycheck::GetPrintAvailable()
{
    // A single employer file with a problem blocks printing for the entire selection, no matter
    // how many paychecks were found.
    return TCalculateForm::GetPrintAvailable() && FPaycheckCount > 0 && lbxERFiles->count() == 0;
}

void TfrmChildBatchPaycheck::EnablePrint()
{
    TCalculateForm::EnablePrint();
    UpdateCounts();
}

void TfrmChildBatchPaycheck::EmployerFileChanged(int aEmployer_ID)
{
    TCalculateForm::EmployerFileChanged(aEmployer_ID);
    // An edit may have added the missing raise or removed it, which changes the warning list and
    // with it whether printing is possible.
    UpdateCounts();
}

int TfrmChildBatchPaycheck::GetActiveEmployerFileID()
{
    // Answers -1 without a usable selection, unlike ComboValue, which gives 0.
    if (!lcbEmployer->isEnabled() || lcbEmployer->currentIndex() < 0)
        return -1;
    return lcbEmployer->currentData().toInt();
}

// ---------------------------------------------------------------- groups

void TfrmChildBatchPaycheck::LoadGroupList()
{
    QScopedValueRollback loading(FLoading, FLoading + 1);
    // Remembered because clear drops the selection. If the entry no longer exists after the
    // reload, the picker ends up with nothing selected.
    const QVariant current = lcbGroup->currentData();
    FdmBatchPaycheck->OpenTables();
    lcbGroup->clear();
    const QString format = QLocale().dateTimeFormat(QLocale::ShortFormat);
    // The entry shows the name, four blanks and the date in the short local format. The id is
    // stored as text because the sets added below have text ids, so one search by text finds
    // either kind.
    for (const TBPGroupItem& group : FdmBatchPaycheck->GroupList())
        lcbGroup->addItem(group.Name + u"    "_s + QLocale().toString(DateTimeToQDateTime(group.Date), format),
                          QString::number(group.ID));
    for (const TGroupedItem& item : FGroupSets.Items())
        lcbGroup->addItem(item.Name, item.ID);
    SelectComboValue(lcbGroup, current);
}

void TfrmChildBatchPaycheck::SelectGroups()
{
    QScopedValueRollback loading(FLoading, FLoading + 1);
    // A stored combination is selected through its set, and a single group through its own id.
    // With several ids but no matching set, the first group is chosen instead.
    if (const TGroupedItem* item = FGroupSets.FindSet(FGroupIDs); item && FGroupIDs.size() > 1)
        SelectComboValue(lcbGroup, item->ID);
    else if (FGroupIDs.empty())
        lcbGroup->setCurrentIndex(-1);
    else
        SelectComboValue(lcbGroup, QString::number(FGroupIDs.front()));
    FGroupDeleteBtn->setVisible(ComboValue(lcbGroup) >= FirstGroupedItemID);
}

void TfrmChildBatchPaycheck::GroupChanged()
{
    const int value = ComboValue(lcbGroup);
    FGroupDeleteBtn->setVisible(value >= FirstGroupedItemID);
    FGroupIDs.clear();
    // The number decides what the entry is: from FirstGroupedItemID on it stands for a set, whose
    // groups are looked up, and below that it is the group itself.
    if (value >= FirstGroupedItemID)
    {
        if (const TGroupedItem* item = FGroupSets.FindID(QString::number(value)))
            FGroupIDs = item->GroupIds;
    }
    else if (lcbGroup->currentIndex() >= 0)
        FGroupIDs = {value};
    // If no groups result from the picker, those of the first set are taken, provided there is
    // one.
    if (FGroupIDs.empty() && !FGroupSets.Items().empty())
        FGroupIDs = FGroupSets.Items().front().GroupIds;
}

std::vector<int> TfrmChildBatchPaycheck::GetSelectedGroupIDs()
{
    const int value = ComboValue(lcbGroup);
    // With nothing selected ComboValue gives 0, so the result is a list holding 0 rather than an
    // empty one.
    if (value < FirstGroupedItemID)
        FGroupIDs = {value};
    else if (const TGroupedItem* item = FGroupSets.FindID(QString::number(value)))
    {
        // Assigned only when the content differs, which keeps the order the groups had in
        // FGroupIDs. If the set can't be found, the previous groups stay.
        if (!SameGroupSet(item->GroupIds, FGroupIDs))
            FGroupIDs = item->GroupIds;
    }
    return FGroupIDs;
}

void TfrmChildBatchPaycheck::ChooseGroupSet(const std::vector<int>& aSelected)
{
    if (aSelected.empty())
        return;
    FGroupIDs = aSelected;
    // Does nothing for a single group or a known combination. The reload then creates the entry
    // that SelectGroups looks for. Both calls suppress the picker's signals, so the count is
    // started by hand at the end.
    FGroupSets.Add(FGroupIDs, FdmBatchPaycheck->GroupList());
    LoadGroupList();
    SelectGroups();
    UpdateCounts();
}

void TfrmChildBatchPaycheck::DeleteGroupedItem()
{
    const QString id = lcbGroup->currentData().toString();
    const TGroupedItem* item = FGroupSets.FindID(id);
    // A single group is not found among the sets, so this method can't delete one.
    if (!item || item->GroupIds.empty())
        return;
    // Read before Remove, because item points into the list the set is erased from. After deleting
    // the set {4, 9} the picker moves to group 4.
    const int first = item->GroupIds.front();
    FGroupSets.Remove(id);
    LoadGroupList();
    {
        QScopedValueRollback loading(FLoading, FLoading + 1);
        SelectComboValue(lcbGroup, QString::number(first));
    }
    // The selection above was made under FLoading and caused no reaction, so FGroupIDs and the
    // delete button are updated here before the count.
    GroupChanged();
    UpdateCounts();
}

void TfrmChildBatchPaycheck::SetupDataChanged(TSetupChangedDataSet aDataChanged)
{
    TCalculateForm::SetupDataChanged(aDataChanged);
    if (aDataChanged.Contains(sdcClientGroup))
        LoadGroupList();
}

// ---------------------------------------------------------------- layouts

void TfrmChildBatchPaycheck::LoadContribAnalysisConfigs()
{
    // Fills the layout picker. If the database holds no layouts yet, the initial ones are stored
    // first and the list is read a second time.
    TdmPELXConfigs dm(Master().DBAccess());
    dm.LoadConfigList(*FContribAnalysisGapConfigs);
    if (FContribAnalysisGapConfigs->Count() == 0)
    {
        // Stands in as an empty settings file when the agent has none. It is declared outside the
        // expression because agent may point to it during the call below.
        TMemIniFile none;
        TConfig* config = GetConfig();
        TMemIniFile* agent = config && config->INIFile() ? config->INIFile() : &none;
        // The configuration is saved only when StoreInitialLayouts reports true.
        if (StoreInitialLayouts(dm, *agent))
            Master().SaveConfig();
        dm.LoadConfigList(*FContribAnalysisGapConfigs);
    }
    const QVariant current = icbContribAnalysisConfig->currentData();
    QScopedValueRollback loading(FLoading, FLoading + 1);
    icbContribAnalysisConfig->clear();
    // The pointers lead into FContribAnalysisGapConfigs and serve for sorting alone; they must not
    // outlive the next load of that list.
    std::vector<const TPELXConfigItem*> items;
    for (int i = 0; i < FContribAnalysisGapConfigs->Count(); ++i)
        items.push_back((*FContribAnalysisGapConfigs)[i]);
    // The stable sort leaves layouts whose names differ just in case in the order in which they
    // were loaded.
    std::stable_sort(items.begin(), items.end(), [](const TPELXConfigItem* a, const TPELXConfigItem* b) {
        return QString::compare(a->Name(), b->Name(), Qt::CaseInsensitive) < 0;
    });
    for (const TPELXConfigItem* item : items)
        icbContribAnalysisConfig->addItem(item->Name(), item->ConfigID());
    // Keeps the layout chosen before, or takes the first if it is gone. With no layouts nothing is
    // selected, and PreparePrint then refuses to print.
    if (!SelectComboValue(icbContribAnalysisConfig, current) && icbContribAnalysisConfig->count() > 0)
        icbContribAnalysisConfig->setCurrentIndex(0);
}

void TfrmChildBatchPaycheck::SelectLayout(int aConfigID)
{
    if (!SelectComboValue(icbContribAnalysisConfig, aConfigID) && icbContribAnalysisConfig->count() > 0)
        icbContribAnalysisConfig->setCurrentIndex(0);
}

int TfrmChildBatchPaycheck::SelectedLayoutID() const
{
    return ComboValue(icbContribAnalysisConfig);
}

void TfrmChildBatchPaycheck::EditReportLayout()
{
    TfrmBPReportLayoutEditor editor(this, Master().DBAccess());
    editor.SetLayoutID(SelectedLayoutID());
    // A layout renamed in the editor is renamed in the picker at once.
    editor.SetOnRenameLayout([this](QObject*, int aConfigID, const QString& aNewName) {
        // The entry is found by its id, since the name is what changed. The loop ends right after
        // the sort, because the sort moves the entries and the index no longer fits.
        for (int i = icbContribAnalysisConfig->count() - 1; i >= 0; --i)
            if (icbContribAnalysisConfig->itemData(i).toInt() == aConfigID)
            {
                icbContribAnalysisConfig->setItemText(i, aNewName);
                QScopedValueRollback loading(FLoading, FLoading + 1);
                icbContribAnalysisConfig->model()->sort(0);
                break;
            }
    });
    // When FEditorShown is set it takes the place of the modal display and receives the prepared
    // editor.
    if (FEditorShown)
        FEditorShown(editor);
    else
        ShowModalDimmed(&editor);
    // Reloaded however the editor was closed, so other changes to the stored layouts show up too.
    // The selection is kept by id and survives a new name.
    LoadContribAnalysisConfigs();
}

// ---------------------------------------------------------------- the client picker

void TfrmChildBatchPaycheck::ShowClientPopup()
{
    // The point at the field's lower left corner is converted to screen coordinates, because the
    // pop-up is a window of its own.
    FClientPopup->move(pueClients->mapToGlobal(QPoint(0, pueClients->height())));
    FClientPopup->show();
    // Typing then filters by last name right away, and the arrow keys move through the grid by way
    // of the event filter.
    edtLastName->setFocus();
}

void TfrmChildBatchPaycheck::FilterClientList()
{
    static_cast<TBatchClientFilter*>(dbtblvwClients->model())->SetNames(edtFirstName->text(), edtLastName->text());
}

void TfrmChildBatchPaycheck::FocusClientRow(int aRow)
{
    QAbstractItemModel* view = dbtblvwClients->model();
    // No row is focused when the filter removes the last matching client. The choice is cleared
    // then, so the field does not name a client that is no longer picked.
    if (aRow < 0 || aRow >= view->rowCount())
    {
        FClientID = 0;
        pueClients->clear();
    }
    else
    {
        const auto* filter = static_cast<TBatchClientFilter*>(view);
        // aRow counts the filtered and sorted rows, while FClientModel counts in its own order:
        // row 0 on screen may be row 12 there. Without the mapping another client would be chosen.
        const TBPClientListItem& row = FClientModel->At(filter->mapToSource(view->index(aRow, 0)).row());
        FClientID = row.ClientId;
        QString text = row.Lastname.trimmed();
        // The comma is added when a first name is present, even an empty one; with a null first
        // name the last name stands alone.
        if (!row.Firstname.isNull())
            text += u", "_s + row.Firstname.trimmed();
        pueClients->setText(text);
    }
    // The focused client matters to the count just while a single client is chosen, so moving
    // through the grid otherwise costs no query.
    if (lrbSelectSingleClient->isChecked() && FLoading == 0)
        UpdateCounts();
}

void TfrmChildBatchPaycheck::LoadClient(bool& aContinue)
{
    // Focuses the program's current client in the grid. The search runs over the filtered rows, so
    // a client hidden by the name boxes is not found and the present choice stays.
    const int client = Master().ClientID();
    QAbstractItemModel* view = dbtblvwClients->model();
    const auto* filter = static_cast<TBatchClientFilter*>(view);
    for (int r = 0; r < view->rowCount(); ++r)
        if (FClientModel->At(filter->mapToSource(view->index(r, 0)).row()).ClientId == client)
        {
            dbtblvwClients->setCurrentIndex(view->index(r, 0));
            break;
        }
}

// ---------------------------------------------------------------- printing

QString TfrmChildBatchPaycheck::GetReportType()
{
    return BatchReportType;
}

QString TfrmChildBatchPaycheck::GetCoverTitle()
{
    return u"Contribution Analysis Report"_s;
}

QString TfrmChildBatchPaycheck::DefaultReportIds()
{
    return CalcClass().DefaultReportIds;
}

bool TfrmChildBatchPaycheck::GetUseFileStreamForCreatingReports()
{
    if (FClientsPerFileMethod == bprocOnePerFile)
        return false;
    // A file stream is used when the setting demands it or when the reports per file exceed the
    // threshold: with a threshold of 50, a maximum of 50 does not need one, but 51 does.
    return FBPConfig->AlwaysUseFileStream() || FBPConfig->MemoryStreamReportMaxThreshold() < FReportsPerFile;
}

bool TfrmChildBatchPaycheck::GetPrintMultipleFiles()
{
    return FClientsPerFileMethod == bprocOnePerFile;
}

void TfrmChildBatchPaycheck::GetReportInfo(TPELXCalculatorReports& aReports)
{
    aReports.Add(this, BatchReportType, u"Contribution Analysis Reports"_s);
}

TPELXReportEnabled TfrmChildBatchPaycheck::GetEnableReport(const QString& aReportType, const QString&, QString&,
                                                          QStringList& aProperties)
{
    return BatchPaycheckEnableReport(aReportType, aProperties);
}

QVariant TfrmChildBatchPaycheck::GetClientCoverFieldValue(QObject*, const QString& aFieldName)
{
    return BatchCoverFieldValue(FdmBatchPaycheck->ActiveClient(), aFieldName,
                                [this](int aID) { return FdmBatchPaycheck->GetEmployerName(aID); });
}

bool TfrmChildBatchPaycheck::PreparePrint()
{
    // Uses the count of the last UpdateCounts and does not query again.
    if (FPaycheckCount == 0)
    {
        Ui().ShowError(u"No Paychecks to Process"_s,
                       u"There are no paychecks in the selected criteria and therefore they can not be printed."_s);
        return false;
    }
    if (icbContribAnalysisConfig->currentIndex() < 0)
    {
        Ui().ShowError(u"No Report Layout Selected"_s, u"Select a \"Report Layout\" for printing."_s);
        // A disabled widget can't take the focus, so the picker is focused just when the user can
        // act there.
        if (icbContribAnalysisConfig->isEnabled())
            icbContribAnalysisConfig->setFocus();
        return false;
    }
    return true;
}

void TfrmChildBatchPaycheck::BeforePrint(QObject* Sender, const TPrintSetStatus& aSetStatus,
                                         const TPrintGetCancel& aGetPrintCancelled,
                                         const TPELXReportInfoProc& aGetReportInfo)
{
    TCalculateForm::BeforePrint(Sender, aSetStatus, aGetPrintCancelled, aGetReportInfo);
    // Hides the log of an earlier run, so that it is not taken for the result of this one.
    ShowLog(false);
}

void TfrmChildBatchPaycheck::AfterPrint(QObject* Sender)
{
    TCalculateForm::AfterPrint(Sender);
    FdmBatchPaycheck->Printing().AfterPrint();
    const QStringList lines = FdmBatchPaycheck->GenerationLog();
    memReportGenLog->setPlainText(lines.join(u'\n'));
    // The tab is shown before the message, because with several lines the message sends the user
    // to it. An empty log hides the tab again.
    ShowLog(!lines.isEmpty());
    if (!lines.isEmpty())
    {
        TUiQuestion message;
        message.Caption = LogCaption;
        message.Text = BatchLogMessage(lines);
        message.Kind = mtInformation;
        message.Buttons = mbOK;
        Ui().MessageDlg(message);
    }
}

void TfrmChildBatchPaycheck::GetReportGraphics(TPELXReportGraphics& aGraphics)
{
    FdmBatchPaycheck->Printing().GetGraphics(aGraphics);
}

TdmPELXPrint& TfrmChildBatchPaycheck::Catalogue()
{
    // A catalogue supplied from elsewhere takes precedence. Otherwise one is created on first need
    // and kept for later calls, so the returned reference stays valid after the call.
    if (FCatalogue)
        return *FCatalogue;
    if (!FOwnCatalogue)
        FOwnCatalogue = std::make_unique<TdmPELXPrint>();
    return *FOwnCatalogue;
}

std::unique_ptr<TBPPdfReportOutput> TfrmChildBatchPaycheck::MakeReportOutput(const QString& aBaseFileName)
{
    std::vector<int> ids;
    // Reads the comma-separated ids and skips parts that are not numbers: "1470, x" gives just
    // 1470. The condition uses the comma operator to convert first and then test ok.
    for (const QString& id : DefaultReportIds().split(u','))
        if (bool ok = false; id.trimmed().toInt(&ok), ok)
            ids.push_back(id.trimmed().toInt());
    auto output = std::make_unique<TBPPdfReportOutput>(Catalogue(), ids, aBaseFileName, Master().Reports().Pipelines());
    output->SetArchive(&Master().DBAccess(), CalculatorName, {ContribAnalysisReportName});
    return output;
}

void TfrmChildBatchPaycheck::HandleCustomPrinting(QObject* Sender, bool aPreview, bool& aCancel)
{
    // The print window names the folder of several files or the one file;
    // otherwise the window's own base name is used.
    QString base = FOutputBaseFileName;
    if (auto* print = qobject_cast<TfrmPELXPrint*>(Sender))
    {
        // One file per client needs a folder, so the calculator name serves as the base name
        // there. In other cases, and when no folder was given, the file name chosen in the print
        // window is used if there is one.
        if (FClientsPerFileMethod == bprocOnePerFile && !print->PrintDirectory().isEmpty())
            base = print->PrintDirectory() + CalculatorName;
        else if (!print->ReportFileName().isEmpty())
        {
            base = print->ReportFileName();
            // The base name goes on without its extension, so "Plan.PDF" becomes "Plan".
            if (base.endsWith(u".pdf"_s, Qt::CaseInsensitive))
                base.chop(4);
        }
    }
    if (base.isEmpty())
        throw Exception(u"No folder was chosen for the report files."_s);
    std::unique_ptr<TBPPdfReportOutput> output = MakeReportOutput(base);
    RunBatch(*output, aPreview, aCancel);
}

void TfrmChildBatchPaycheck::RunBatch(IBPReportOutput& aOutput, bool aPreview, bool& aCancel)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Runs on every way out, exceptions included. The progress window is gone before the cursor is
    // restored, and FfrmBPProgressDlg being null tells BatchCalcProgress that no run is being
    // shown.
    const auto restore = qScopeGuard([this] {
        FfrmBPProgressDlg.reset();
        QGuiApplication::restoreOverrideCursor();
    });
    FdmBatchPaycheck->SetClientsPerFileMethod(FClientsPerFileMethod);
    // A maximum of 0 or less would leave no room for a report in a file, so at least 1 is passed
    // on.
    FdmBatchPaycheck->SetReportsPerFile(std::max(1, FReportsPerFile));
    // A preview runs without a progress window, so there is no Cancel to ask for and aCancel is
    // left as the caller set it.
    if (!aPreview)
        FfrmBPProgressDlg = FProgressFactory ? FProgressFactory(this) : std::make_unique<TBatchProgressWindow>(this);

    // Read once, so list type, ids and exclusions come from the same moment although the progress
    // window handles events during the run.
    const TBatchParameters params = BuildBatchParameters();
    FdmBatchPaycheck->SetListType(params.BatchListType);
    FdmBatchPaycheck->SetID(params.IDs);
    FdmBatchPaycheck->SetShowSpouse(params.IncludeSpouse);
    FdmBatchPaycheck->SetExcludeZeroValue(params.ExcludeZeroIncome);
    FdmBatchPaycheck->SetExcludeClientsWithSpouse(params.ExcludeClientWithSpouse);
    FdmBatchPaycheck->SetExcludeClientsWithAccounts(params.ExcludeClientWithAccount);
    FdmBatchPaycheck->SetExcludeClientsWithGapReportMonths(params.ExcludeClientWithGapReportsMonths);
    FdmBatchPaycheck->SetPreviewingReports(aPreview);
    FdmBatchPaycheck->SetSortOrder(static_cast<TBPSortOrder>(ComboValue(icbSortOrder)));
    // Clears the mark left by an earlier cancelled run, which would otherwise carry over into this
    // one.
    FdmBatchPaycheck->SetCancelPrinting(false);
    FdmBatchPaycheck->SetToday(Date());

    {
        TBPReportLayout layout(SelectedLayoutID(), icbContribAnalysisConfig->currentText());
        TdmPELXConfigs(Master().DBAccess()).LoadConfig(layout);
        // The layout is loaded fresh from the database, so the run uses the stored state, and is
        // then copied into the data module. The local object ends with this block.
        FdmBatchPaycheck->BatchPayReportLayout().Assign(layout);
        TBPProjectionOptions& projections = FdmBatchPaycheck->BatchPayReportLayout().Projections();
        // Works on the data module's copy and therefore has to follow Assign. It is needed for the
        // abridged kind of projection and skipped for the others.
        if (projections.AccumType == artAbridged)
            projections.ConfigAbrAvalues();
    }
    FdmBatchPaycheck->SetOnCalcProgress([this](int aNumber, int aCount, const QString& aName, bool& aStop) {
        BatchCalcProgress(aNumber, aCount, aName, aStop);
    });
    // All settings above must be in place before this call, which starts the work and takes the
    // output by reference; the output must stay alive until it returns.
    FdmBatchPaycheck->PreparePrint(aOutput);
    if (FfrmBPProgressDlg)
    {
        // Asked once more after the work, which also catches a Cancel that came after the last
        // progress report. The cancellation is passed to the data module and the base class as
        // well as to the caller.
        aCancel = FfrmBPProgressDlg->Cancel();
        if (aCancel)
        {
            FdmBatchPaycheck->SetCancelPrinting(true);
            DoCancelPrint();
        }
    }
}

void TfrmChildBatchPaycheck::BatchCalcProgress(int aCheckNumber, int aCheckCount, const QString& aName,
                                               bool& aCancel)
{
    if (!FfrmBPProgressDlg)
        return;
    FfrmBPProgressDlg->StartUpdate();
    FfrmBPProgressDlg->SetClientName(aName);
    FfrmBPProgressDlg->SetPosition(aCheckNumber);
    FfrmBPProgressDlg->SetCount(aCheckCount);
    // Comes last because SetProgress of TBatchProgressWindow handles the pending events: name,
    // position and count are then already set when the window repaints. It also reports through
    // aCancel whether the run should stop.
    FfrmBPProgressDlg->SetProgress(u"Calculating Paycheck %1 of %2"_s.arg(aCheckNumber).arg(aCheckCount), aCancel);
}

// ---------------------------------------------------------------- the log

void TfrmChildBatchPaycheck::ShowLog(bool aShow)
{
    // Without a log the window is one page without tabs.
    FRoot->setTabVisible(FRoot->indexOf(FLogPage), aShow);
    FRoot->tabBar()->setVisible(aShow);
}

bool TfrmChildBatchPaycheck::LogShown() const
{
    // Asks for the tab itself and not the tab bar, so the answer is right even while the window is
    // not on screen.
    return FRoot->isTabVisible(FRoot->indexOf(FLogPage));
}
