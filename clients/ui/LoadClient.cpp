#include "clients/ui/LoadClient.h"

#include "core/Config.h"
#include "core/IUi.h"
#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "database/DBAccess.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLookAndFeel.h"
#include "shell/forms/FormHelpers.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

TfrmLoadClient::TfrmLoadClient(QWidget* AOwner, TDBAccess& aDBAccess, TCustomIniFile* aINI)
    : TPELXBaseLoadForm(AOwner, QStringLiteral("frmLoadClient")), FDBAccess(aDBAccess),
      FINI(aINI ? *aINI : *GetConfig()->INIFile()), FClientIDs(false)
{
    QScopedValueRollback<int> loading(FLoading, FLoading + 1);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetBorderStyle(bsSizeable);
    setWindowTitle(QStringLiteral("Load Client File"));
    setProperty("HelpContext", HelpContext);
    FSettings = ReadLoadClientSettings(FINI);

    FClients = new TColumnModel<TLoadClientRow>(LoadClientGridColumns(), this);
    FClients->setObjectName(QStringLiteral("tvwClients"));
    FProxy = new TPrefixFilterProxy(this);
    FProxy->setSourceModel(FClients);

    auto* lctrlData = CreateDataLayout(this);
    auto* lgFilters = new TLayoutGroup(QString(), lctrlData, ldHorizontal);
    lgFilters->setObjectName(QStringLiteral("lgFilters"));
    lgFilters->SetShowCaption(false);
    lctrlData->Add(lgFilters);
    auto* lgLists = AddLayoutGroup(lgFilters, QStringLiteral("lgLists"), QString());
    cmbGroupName = AddComboBox(lgLists, QStringLiteral("cmbGroupName"), QStringLiteral("&Group Name"));
    cmbEmployerName = AddComboBox(lgLists, QStringLiteral("cmbEmployerName"), QStringLiteral("&Employer Name"));
    auto* lgNames = AddLayoutGroup(lgFilters, QStringLiteral("lgNames"), QString());
    edtLastName = AddTextEdit(lgNames, QStringLiteral("edtLastName"), QStringLiteral("&Last Name"));
    edtFirstName = AddTextEdit(lgNames, QStringLiteral("edtFirstName"), QStringLiteral("&First Name"));

    // The find panel above the grid, hidden until Ctrl+F.
    pnlFind = new QWidget;
    pnlFind->setObjectName(QStringLiteral("pnlFind"));
    auto* findLayout = new QHBoxLayout(pnlFind);
    findLayout->setContentsMargins(0, 0, 0, 0);
    auto* btnFindClose = new QToolButton;
    btnFindClose->setObjectName(QStringLiteral("btnFindClose"));
    btnFindClose->setText(QStringLiteral("X"));
    btnFindClose->setToolTip(QStringLiteral("Close"));
    cmbFindText = new QComboBox;
    cmbFindText->setObjectName(QStringLiteral("cmbFindText"));
    cmbFindText->setEditable(true);
    cmbFindText->setInsertPolicy(QComboBox::NoInsert);
    cmbFindText->lineEdit()->setPlaceholderText(QStringLiteral("Enter text to search..."));
    cmbFindText->addItems(FSettings.FindTexts);
    cmbFindText->setCurrentIndex(-1);
    cmbFindText->setEditText(QString());
    findLayout->addWidget(btnFindClose);
    findLayout->addWidget(new QLabel(QStringLiteral("Find")));
    findLayout->addWidget(cmbFindText, 1);
    pnlFind->hide();
    auto* lgClients = AddLayoutGroup(lctrlData, QStringLiteral("lgClients"), QString());
    lgClients->Add(pnlFind);
    grdClients = AddGrid(lgClients, QStringLiteral("grdClients"), QString(), FProxy);
    SetupSortedGrid(grdClients, QAbstractItemView::SingleSelection, lccLastName);
    grdClients->horizontalHeader()->setSectionsMovable(true);
    grdClients->installEventFilter(this);
    lctrlData->ContentLayout()->setStretch(1, 1);
    tmrFind = new QTimer(this);
    tmrFind->setObjectName(QStringLiteral("tmrFind"));
    tmrFind->setSingleShot(true);
    tmrFind->setInterval(250);

    // Footer: the hint, the configuration menu, OK and Cancel.
    auto* footer = new QHBoxLayout;
    btnConfig = new QToolButton;
    btnConfig->setObjectName(QStringLiteral("btnConfig"));
    btnConfig->setText(QStringLiteral("..."));
    btnConfig->setPopupMode(QToolButton::InstantPopup);
    pmnuConfig = new QMenu(btnConfig);
    pmnuConfig->setObjectName(QStringLiteral("pmnuConfig"));
    pmnuConfig->addSection(QStringLiteral("Columns"));
    const auto& columns = LoadClientColumns();
    for (int c = 0; c < LoadClientColumnCount; ++c)
    {
        if (columns[c].MenuCaption.isEmpty())
            continue;
        AddColumnChoice(grdClients, pmnuConfig, c, columns[c].MenuCaption,
                        QStringLiteral("mnu") + columns[c].VisibleKey, FSettings.Visible[c]);
    }
    pmnuConfig->addSection(QStringLiteral("Config"));
    actPersistSorting = pmnuConfig->addAction(QStringLiteral("Persist Column Sorting"));
    actPersistSorting->setObjectName(QStringLiteral("mnuPersistColumnSorting"));
    actPersistSorting->setCheckable(true);
    actPersistSorting->setChecked(FSettings.PersistColumnSorting);
    actPersistFiltering = pmnuConfig->addAction(QStringLiteral("Persist Column Filtering"));
    actPersistFiltering->setObjectName(QStringLiteral("mnuPersistColumnFiltering"));
    actPersistFiltering->setCheckable(true);
    actPersistFiltering->setChecked(FSettings.PersistColumnFiltering);
    btnConfig->setMenu(pmnuConfig);
    lblFooter =
        new QLabel(QStringLiteral("Click on the grid and press \"Ctrl-F\" to activate the extended search tool."));
    lblFooter->setObjectName(QStringLiteral("lblFooter"));
    footer->addWidget(btnConfig);
    footer->addWidget(lblFooter, 1);
    qobject_cast<QBoxLayout*>(layout())->addLayout(footer);
    AddOKCancelFooter(this, qobject_cast<QBoxLayout*>(layout()), btnOK, btnCancel);
    btnOK->setDefault(true);

    connect(btnOK, &QPushButton::clicked, this, &TfrmLoadClient::OKClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(grdClients, &QTableView::doubleClicked, this, [this](const QModelIndex& aIndex) {
        if (aIndex.isValid())
            OKClick();
    });
    connect(grdClients->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmLoadClient::UpdateCaptionAndOK);
    connect(grdClients->horizontalHeader(), &QHeaderView::sectionMoved, this, &TfrmLoadClient::UpdateCaptionAndOK);
    connect(edtLastName, &QLineEdit::textChanged, this, &TfrmLoadClient::ApplyNameFilter);
    connect(edtFirstName, &QLineEdit::textChanged, this, &TfrmLoadClient::ApplyNameFilter);
    edtLastName->installEventFilter(this);
    edtFirstName->installEventFilter(this);
    connect(cmbFindText, &QComboBox::editTextChanged, this, &TfrmLoadClient::FindTextEdited);
    connect(tmrFind, &QTimer::timeout, this, &TfrmLoadClient::ApplyFindText);
    cmbFindText->installEventFilter(this);
    cmbFindText->lineEdit()->installEventFilter(this);
    connect(btnFindClose, &QToolButton::clicked, this, [this] {
        cmbFindText->setEditText(QString());
        ApplyFindText();
        pnlFind->hide();
    });
    const auto listChanged = [this] {
        if (FLoading == 0)
            LoadClientList();
    };
    connect(cmbGroupName, qOverload<int>(&QComboBox::currentIndexChanged), this, listChanged);
    connect(cmbEmployerName, qOverload<int>(&QComboBox::currentIndexChanged), this, listChanged);

    RestoreLayout(FSettings);
    FillLists();
    // A name filter kept from the last time starts selected, so that the
    // first key typed replaces it instead of narrowing the old name.
    QLineEdit* start = edtLastName->text().isEmpty() && !edtFirstName->text().isEmpty() ? edtFirstName : edtLastName;
    start->setFocus();
    start->selectAll();
    resize(ScaleByPPI(700), ScaleByPPI(480));
    UpdateCaptionAndOK();
}

TfrmLoadClient::~TfrmLoadClient()
{
    FSettings.PersistColumnSorting = actPersistSorting->isChecked();
    FSettings.PersistColumnFiltering = actPersistFiltering->isChecked();
    FSettings.Layout = CurrentLayout();
    for (int c = 0; c < LoadClientColumnCount; ++c)
        FSettings.Visible[c] = !grdClients->isColumnHidden(c);
    RememberFindText(FSettings.FindTexts, FProxy->FindText());
    WriteLoadClientSettings(FINI, FSettings);
    // The grid and the proxy go before the model they show.
    delete grdClients;
    delete FProxy;
}

void TfrmLoadClient::FillLists()
{
    QScopedValueRollback<int> loading(FLoading, FLoading + 1);
    cmbGroupName->clear();
    for (const TIdItem& item : ReadGroupItems(FDBAccess))
        cmbGroupName->addItem(item.first, item.second);
    cmbGroupName->setCurrentIndex(0);
    cmbEmployerName->clear();
    for (const TIdItem& item : ReadEmployerItems(FDBAccess))
        cmbEmployerName->addItem(item.first, item.second);
    cmbEmployerName->setCurrentIndex(0);
}

void TfrmLoadClient::RestoreLayout(const TLoadClientSettings& aSettings)
{
    QScopedValueRollback<int> loading(FLoading, FLoading + 1);
    if (!aSettings.Layout)
    {
        grdClients->sortByColumn(lccLastName, Qt::AscendingOrder);
        return;
    }
    const TGridLayout layout =
        ApplyPersistOptions(*aSettings.Layout, aSettings.PersistColumnSorting, aSettings.PersistColumnFiltering);
    SetColumnOrder(grdClients, layout.Order);
    SetColumnWidths(grdClients, layout.Widths);
    if (layout.SortColumn >= 0)
        grdClients->sortByColumn(layout.SortColumn, layout.SortOrder);
    else
        grdClients->sortByColumn(lccLastName, Qt::AscendingOrder);
    const auto text = [&layout](int aColumn) {
        const auto found = layout.Filter.find(aColumn);
        return found == layout.Filter.end() ? QString() : found->second;
    };
    edtLastName->setText(text(lccLastName));
    edtFirstName->setText(text(lccFirstName));
    FProxy->SetPrefix(lccLastName, edtLastName->text());
    FProxy->SetPrefix(lccFirstName, edtFirstName->text());
}

TGridLayout TfrmLoadClient::CurrentLayout() const
{
    TGridLayout layout;
    const QHeaderView* header = grdClients->horizontalHeader();
    layout.Order = ColumnOrder(grdClients);
    layout.Widths = ColumnWidths(grdClients, FSettings.Layout ? FSettings.Layout->Widths : QList<int>());
    layout.SortColumn = header->sortIndicatorSection() < LoadClientColumnCount ? header->sortIndicatorSection() : -1;
    layout.SortOrder = header->sortIndicatorOrder();
    for (int c : {lccLastName, lccFirstName})
        if (!FProxy->Prefix(c).isEmpty())
            layout.Filter.emplace(c, FProxy->Prefix(c));
    return layout;
}

void TfrmLoadClient::DoShow()
{
    TPELXBaseLoadForm::DoShow();
    if (!FShown)
    {
        FShown = true;
        LoadClientList();
    }
}

int TfrmLoadClient::FocusedClientID() const
{
    const int row = CurrentSourceRow(grdClients);
    return row < 0 ? -1 : FClients->At(row).ClientID;
}

void TfrmLoadClient::LoadClientList()
{
    const int groupID = cmbGroupName->currentIndex() >= 0 ? cmbGroupName->currentData().toInt() : -1;
    const int employerID = cmbEmployerName->currentIndex() >= 0 ? cmbEmployerName->currentData().toInt() : -1;
    const int keepID = grdClients->currentIndex().isValid() ? FocusedClientID() : FClientID;
    {
        TUiBusy busy;
        QScopedValueRollback<int> loading(FLoading, FLoading + 1);
        TLoadClientRows rows = ReadLoadClientRows(FDBAccess, groupID, employerID);
        FRowsRead = static_cast<int>(rows.size());
        FClients->Reset(std::move(rows));
    }
    int focus = 0;
    for (int r = 0; r < FProxy->rowCount(); ++r)
        if (FClients->At(SourceRow(FProxy->index(r, 0))).ClientID == keepID)
        {
            focus = r;
            break;
        }
    FocusGridRow(grdClients, focus);
    UpdateCaptionAndOK();
}

void TfrmLoadClient::ApplyNameFilter()
{
    if (FLoading > 0)
        return;
    FProxy->SetPrefix(lccLastName, edtLastName->text());
    FProxy->SetPrefix(lccFirstName, edtFirstName->text());
    if (FProxy->rowCount() > 0 && !grdClients->currentIndex().isValid())
        FocusGridRow(grdClients, 0);
    UpdateCaptionAndOK();
}

void TfrmLoadClient::FindTextEdited()
{
    tmrFind->start();
}

void TfrmLoadClient::ApplyFindText()
{
    tmrFind->stop();
    FProxy->SetFindText(cmbFindText->currentText());
    if (FProxy->rowCount() > 0 && !grdClients->currentIndex().isValid())
        FocusGridRow(grdClients, 0);
    UpdateCaptionAndOK();
}

void TfrmLoadClient::ShowFindPanel()
{
    pnlFind->show();
    cmbFindText->setFocus();
}

void TfrmLoadClient::UpdateCaptionAndOK()
{
    setWindowTitle(LoadClientCaption(FRowsRead));
    btnOK->setEnabled(grdClients->selectionModel()->selectedRows().size() > 0);
}

int TfrmLoadClient::ClientID() const
{
    const QList<int> selected = SelectedSourceRows(grdClients);
    if (selected.size() != 1)
        throw Exception(QStringLiteral("unable to get single id when %1 selected").arg(selected.size()));
    return FClients->At(selected.first()).ClientID;
}

void TfrmLoadClient::SetClientID(int aValue)
{
    FClientID = aValue;
}

const TIntegerList& TfrmLoadClient::ClientIDs()
{
    FClientIDs.Clear();
    for (int row : SelectedSourceRows(grdClients))
        FClientIDs.Add(FClients->At(row).ClientID);
    return FClientIDs;
}

void TfrmLoadClient::OKClick()
{
    const int id = FocusedClientID();
    if (id < 0)
        return;
    FClientID = id;
    SetModalResult(mrOk);
}

bool TfrmLoadClient::eventFilter(QObject* aObject, QEvent* aEvent)
{
    if (aEvent->type() == QEvent::KeyPress)
    {
        auto* key = static_cast<QKeyEvent*>(aEvent);
        if ((aObject == edtLastName || aObject == edtFirstName) && key->modifiers() == Qt::NoModifier &&
            MoveGridByKey(grdClients, key->key()))
            return true;
        if (aObject == grdClients && key->key() == Qt::Key_F && key->modifiers() == Qt::ControlModifier)
        {
            ShowFindPanel();
            return true;
        }
        if ((aObject == cmbFindText || aObject == cmbFindText->lineEdit()) &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
        {
            ApplyFindText();
            QStringList texts = FSettings.FindTexts;
            RememberFindText(texts, cmbFindText->currentText());
            if (texts != FSettings.FindTexts)
            {
                FSettings.FindTexts = texts;
                const QString current = cmbFindText->currentText();
                const QSignalBlocker block(cmbFindText);
                cmbFindText->clear();
                cmbFindText->addItems(texts);
                cmbFindText->setEditText(current);
            }
            return true;
        }
    }
    return TPELXBaseLoadForm::eventFilter(aObject, aEvent);
}
