#include "clients/ui/EmployerDialogs.h"

#include "clients/EmployerEditorLogic.h"
#include "core/IUi.h"
#include "database/DBAccess.h"
#include "database/DBQuery.h"
#include "paycheck/TaxTables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

void AddButtons(QWidget* aOwner, QBoxLayout* aLayout, QPushButton*& aOK, QPushButton*& aCancel)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    aOK = new QPushButton(u"&OK"_s, aOwner);
    aOK->setObjectName(u"btnOK"_s);
    aOK->setDefault(true);
    aCancel = new QPushButton(u"&Cancel"_s, aOwner);
    aCancel->setObjectName(u"btnCancel"_s);
    row->addWidget(aOK);
    row->addWidget(aCancel);
    aLayout->addLayout(row);
}

QWidget* NoteRow(QWidget* aOwner, const QString& aName, const QString& aText)
{
    auto* note = new QWidget(aOwner);
    note->setObjectName(aName);
    auto* row = new QHBoxLayout(note);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(u"<b>Note</b>"_s, note), 0, Qt::AlignTop);
    auto* text = new QLabel(aText, note);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    return note;
}

}   // namespace

TEmployerNameItems VisibleStateTableItems()
{
    QStringList names;
    QList<int> ids;
    TaxTables().GetTaxTableNames(true, true, names, &ids);
    TEmployerNameItems r;
    for (int i = 0; i < names.size() && i < ids.size(); ++i)
        r.append({names[i], ids[i]});
    return r;
}

// ---------------------------------------------------------------- select

TfrmEmployerSelect::TfrmEmployerSelect(QWidget* aOwner, TDBAccess& aDB)
    : TPELXBaseForm(aOwner, u"frmEmployerSelect"_s), FDB(aDB)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(u"Load Employer File"_s);
    auto* root = new QVBoxLayout(this);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(u"Filter"_s, this));
    edtFilter = new QLineEdit(this);
    edtFilter->setObjectName(u"edtFilter"_s);
    edtFilter->installEventFilter(this);
    filterRow->addWidget(edtFilter, 1);
    root->addLayout(filterRow);
    FModel = new QStringListModel(this);
    grdEmployers = new QListView(this);
    grdEmployers->setObjectName(u"grdEmployers"_s);
    grdEmployers->setModel(FModel);
    grdEmployers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdEmployers->setMinimumSize(260, 260);
    root->addWidget(grdEmployers, 1);
    lgNote = NoteRow(this, u"lgNote"_s,
                     u"Employer Files currently used in any Paycheck calculations, and the default Employer File, "
                     "are not listed."_s);
    lgNote->hide();
    root->addWidget(lgNote);
    AddButtons(this, root, btnOK, btnCancel);
    connect(edtFilter, &QLineEdit::textChanged, this, &TfrmEmployerSelect::RefreshList);
    connect(grdEmployers->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { btnOK->setEnabled(OKEnabled()); });
    connect(grdEmployers, &QListView::doubleClicked, this, [this] { SetModalResult(mrOk); });
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    btnOK->setEnabled(false);
}

int TfrmEmployerSelect::CurrentRow() const
{
    const QModelIndex i = grdEmployers->currentIndex();
    return i.isValid() && i.row() < FListed.size() ? i.row() : -1;
}

int TfrmEmployerSelect::EmployerID() const
{
    const int row = CurrentRow();
    return row < 0 ? 0 : FListed[row].second;
}

bool TfrmEmployerSelect::Deleting() const
{
    return !lgNote->isHidden();
}

void TfrmEmployerSelect::SetDeleting(bool aValue)
{
    lgNote->setVisible(aValue);
    setWindowTitle(aValue ? u"Delete an Employer File"_s : u"Load Employer File"_s);
}

QStringList TfrmEmployerSelect::ListedNames() const
{
    return FModel->stringList();
}

bool TfrmEmployerSelect::OKEnabled() const
{
    return CurrentRow() >= 0;
}

void TfrmEmployerSelect::SelectRow(int aRow)
{
    if (aRow < 0 || aRow >= FListed.size())
        grdEmployers->setCurrentIndex(QModelIndex());
    else
        grdEmployers->setCurrentIndex(FModel->index(aRow));
    btnOK->setEnabled(OKEnabled());
}

void TfrmEmployerSelect::RefreshList()
{
    const int returnTo = FOpened ? EmployerID() : FEmployerID;
    FAll.clear();
    FDB.ForEachRow(u"select Employer_Id, Employer_Name from EmployerInfo order by Employer_Name"_s, {},
                   [this](const TDBRow& aRow) { FAll.append({aRow.Trimmed(1), aRow.Int(0)}); });
    FOpened = true;
    const QString filter = edtFilter->text();
    FListed.clear();
    QStringList names;
    for (const auto& item : FAll)
        if ((filter.isEmpty() || item.first.startsWith(filter, Qt::CaseInsensitive)) &&
            !FHideIDList.contains(item.second))
        {
            FListed.append(item);
            names << item.first;
        }
    FModel->setStringList(names);
    int row = FListed.isEmpty() ? -1 : 0;
    if (returnTo != 0)
        for (int i = 0; i < FListed.size(); ++i)
            if (FListed[i].second == returnTo)
                row = i;
    SelectRow(row);
}

void TfrmEmployerSelect::showEvent(QShowEvent* aEvent)
{
    TPELXBaseForm::showEvent(aEvent);
    RefreshList();
}

bool TfrmEmployerSelect::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched == edtFilter && aEvent->type() == QEvent::KeyPress)
    {
        const int key = static_cast<QKeyEvent*>(aEvent)->key();
        const int count = FListed.size();
        const int row = CurrentRow();
        const int page = qMax(1, grdEmployers->height() / qMax(1, grdEmployers->sizeHintForRow(0)));
        int to = -2;
        if (key == Qt::Key_Down)
            to = qMin(count - 1, row + 1);
        else if (key == Qt::Key_Up)
            to = qMax(0, row - 1);
        else if (key == Qt::Key_Home)
            to = 0;
        else if (key == Qt::Key_End)
            to = count - 1;
        else if (key == Qt::Key_PageDown)
            to = qMin(count - 1, row + page);
        else if (key == Qt::Key_PageUp)
            to = qMax(0, row - page);
        if (to != -2 && count > 0)
        {
            SelectRow(to);
            return true;
        }
    }
    return TPELXBaseForm::eventFilter(aWatched, aEvent);
}

// ---------------------------------------------------------------- new, rename

TfrmEmployerNameBase::TfrmEmployerNameBase(QWidget* aOwner, const QString& aName, const QString& aTitle)
    : TPELXBaseForm(aOwner, aName)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(aTitle);
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(u"Employer File Name"_s, this), 0, 0);
    edtName = new QLineEdit(this);
    edtName->setObjectName(u"edtName"_s);
    edtName->setMaxLength(MaxEmployerNameLength);
    edtName->setMinimumWidth(240);
    form->addWidget(edtName, 0, 1);
    root->addLayout(form);
    connect(edtName, &QLineEdit::textChanged, this, &TfrmEmployerNameBase::UpdateOK);
}

void TfrmEmployerNameBase::FinishLayout()
{
    auto* root = static_cast<QVBoxLayout*>(layout());
    root->addWidget(NoteRow(this, u"lgNote"_s, u"The Employer Name must be a least 5 characters long"_s));
    AddButtons(this, root, btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    UpdateOK();
    adjustSize();
}

QString TfrmEmployerNameBase::NewEmployerName() const
{
    return edtName->text().trimmed();
}

void TfrmEmployerNameBase::SetNewEmployerName(const QString& aValue)
{
    edtName->setText(aValue);
    UpdateOK();
}

bool TfrmEmployerNameBase::OKEnabled() const
{
    return btnOK->isEnabled();
}

void TfrmEmployerNameBase::UpdateOK()
{
    if (btnOK)
        btnOK->setEnabled(NewEmployerName().length() >= MinEmployerNameLength);
}

TfrmEmployerNew::TfrmEmployerNew(QWidget* aOwner)
    : TfrmEmployerNameBase(aOwner, u"frmEmployerNew"_s, u"New Employer File"_s)
{
    auto* form = static_cast<QGridLayout*>(layout()->itemAt(0)->layout());
    form->addWidget(new QLabel(u"Based On"_s, this), 1, 0);
    cbxBasedOn = new QComboBox(this);
    cbxBasedOn->setObjectName(u"cbxBasedOn"_s);
    form->addWidget(cbxBasedOn, 1, 1);
    FinishLayout();
}

void TfrmEmployerNew::SetSourceEmployers(const TEmployerNameItems& aNames)
{
    cbxBasedOn->clear();
    for (const auto& item : aNames)
        cbxBasedOn->addItem(item.first, item.second);
}

int TfrmEmployerNew::SourceERID() const
{
    return cbxBasedOn->currentIndex() < 0 ? 0 : cbxBasedOn->currentData().toInt();
}

void TfrmEmployerNew::SetSourceERID(int aID)
{
    const int i = cbxBasedOn->findData(aID);
    cbxBasedOn->setCurrentIndex(i >= 0 ? i : (cbxBasedOn->count() > 0 ? 0 : -1));
}

TfrmEmployerRename::TfrmEmployerRename(QWidget* aOwner)
    : TfrmEmployerNameBase(aOwner, u"frmEmployerRename"_s, u"Rename Employer"_s)
{
    FinishLayout();
}

void TfrmEmployerRename::showEvent(QShowEvent* aEvent)
{
    TfrmEmployerNameBase::showEvent(aEvent);
    edtName->selectAll();
    edtName->setFocus();
}

// ---------------------------------------------------------------- pay schedule

TfrmEmployerPay::TfrmEmployerPay(QWidget* aOwner) : TPELXBaseForm(aOwner, u"frmEmployerPay"_s)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(u"Employer Pay Schedule"_s);
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int i = 1; i <= MaxChecks; ++i)
    {
        auto* box = new QCheckBox(QString::number(i), this);
        box->setObjectName(u"lcb"_s + QString::number(i));
        box->setChecked(true);
        grid->addWidget(box, (i - 1) / 13, (i - 1) % 13);
        connect(box, &QCheckBox::clicked, this, [this] { MarkChanged(); });
        FCheckBoxes.push_back(box);
    }
    root->addLayout(grid);
    auto* row = new QHBoxLayout;
    btnCarry = new QToolButton(this);
    btnCarry->setObjectName(u"btnCarry"_s);
    btnCarry->setText(u"&Carry Value"_s);
    btnCarry->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(btnCarry);
    const QPair<QString, TCarryAction> actions[] = {{u"&Carry Value"_s, caCarryValue},
                                                    {u"Only &Even Checks"_s, caEvenChecks},
                                                    {u"Only &Odd Checks"_s, caOddChecks},
                                                    {u"&Toggle"_s, caToggle}};
    for (const auto& a : actions)
        menu->addAction(a.first, this,
                        [this, a]
                        {
                            FCarryAction = a.second;
                            btnCarry->setText(a.first);
                        });
    btnCarry->setMenu(menu);
    connect(btnCarry, &QToolButton::clicked, this,
            [this]
            {
                int focused = 0;
                for (int i = 0; i < MaxChecks; ++i)
                    if (FCheckBoxes[i]->hasFocus())
                        focused = i + 1;
                ApplyCarryAction(FCarryAction, focused);
            });
    row->addWidget(btnCarry);
    row->addStretch();
    root->addLayout(row);
    AddButtons(this, root, btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btnCancel, &QPushButton::clicked, this,
            [this]
            {
                if (FChanged &&
                    MessageDlg(u"Do you want to exit without saving?"_s, mtConfirmation, mbYesNo) != mrYes)
                    return;
                SetModalResult(mrCancel);
            });
    btnOK->setEnabled(false);
}

void TfrmEmployerPay::SetPaycheckCount(int aValue)
{
    FPaycheckCount = qBound(0, aValue, MaxChecks);
    for (int i = 0; i < MaxChecks; ++i)
        FCheckBoxes[i]->setVisible(i < FPaycheckCount);
}

QString TfrmEmployerPay::WithdrawlSchedule() const
{
    QString r;
    for (const QCheckBox* box : FCheckBoxes)
        r += box->isChecked() ? u'T' : u'F';
    return r;
}

void TfrmEmployerPay::SetWithdrawlSchedule(const QString& aValue)
{
    ++FLoading;
    for (int i = 0; i < MaxChecks; ++i)
        FCheckBoxes[i]->setChecked(i >= aValue.length() || aValue[i] != u'F');
    --FLoading;
    FChanged = false;
    btnOK->setEnabled(false);
}

void TfrmEmployerPay::ApplyCarryAction(TCarryAction aAction, int aFocusedCheck)
{
    const QString before = WithdrawlSchedule();
    ++FLoading;
    for (int i = 1; i <= FPaycheckCount; ++i)
    {
        QCheckBox* box = FCheckBoxes[i - 1];
        switch (aAction)
        {
        case caCarryValue:
            if (aFocusedCheck >= 1 && i > aFocusedCheck)
                box->setChecked(FCheckBoxes[aFocusedCheck - 1]->isChecked());
            break;
        case caEvenChecks:
            box->setChecked(i % 2 == 0);
            break;
        case caOddChecks:
            box->setChecked(i % 2 == 1);
            break;
        case caToggle:
            box->setChecked(!box->isChecked());
            break;
        }
    }
    --FLoading;
    if (WithdrawlSchedule() != before)
        MarkChanged();
}

bool TfrmEmployerPay::OKEnabled() const
{
    return btnOK->isEnabled();
}

void TfrmEmployerPay::MarkChanged()
{
    if (FLoading > 0)
        return;
    FChanged = true;
    btnOK->setEnabled(true);
}
