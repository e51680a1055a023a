/*
 * Builds a tool window whose grid edits a working copy of the projection case's savings accounts.
 * LoadRows fills the copy from the case on show; cell edits, Add and Delete change only the copy
 * and pass through RowsChanged, which renews the footer and raises OnDataChanged. The case
 * receives the rows when the window is deactivated, so a caller reading the case before then sees
 * the old accounts. Estimates come from projecting the rows through a temporary account, which
 * needs the case, the rate and the active person set beforehand.
 */
#include "paycalc/ui/PayProjOtherAccounts.h"

#include "core/IUi.h"
#include "core/types/ColumnModel.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireCalcs.h"
#include "shell/forms/FormHelpers.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The values are positions in the column list handed to TColumnModel in the constructor; changing
// the order there means changing it here.
enum TPayProjActColumn
{
    pacName = 0,
    pacCurrBalance = 1,
    pacEstRetireBalance = 2
};

QString WholeDollars(double aValue)
{
    return FormatCurrencyText(aValue, 0);
}

}   // namespace

TfrmPayProjActs::TfrmPayProjActs(QWidget* aOwner) : TPELXBaseForm(aOwner, u"frmPayProjActs"_s)
{
    setWindowTitle(QString::fromLatin1(Caption));
    setWindowFlags(Qt::Tool);
    auto* layout = new QVBoxLayout(this);

    auto* buttons = new QHBoxLayout;
    btnAdd = new QPushButton(u"Add"_s, this);
    btnAdd->setObjectName(u"btnAdd"_s);
    LoadGlyphFromResource(btnAdd, u"DB_ADD_24"_s);
    btnDelete = new QPushButton(u"Delete"_s, this);
    btnDelete->setObjectName(u"btnDelete"_s);
    LoadGlyphFromResource(btnDelete, u"DB_DELETE_24"_s);
    btnClose = new QPushButton(u"&Close"_s, this);
    btnClose->setObjectName(u"btnClose"_s);
    LoadGlyphFromResource(btnClose, u"WINDOW_CLOSE_24"_s);
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnDelete);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    TColumn<TPayProjActRow> name = Column<TPayProjActRow>(u"Name"_s, [](const TPayProjActRow& r) { return r.Name; });
    // Captures this rather than the model, because FActs is assigned further down and is read only
    // when a name is edited. A failed check does not reject the edit: the agent is warned and the
    // name supplied by the check is stored.
    name.SetValue = [this](TPayProjActRow& aRow, const QVariant& aValue) {
        const TPayProjActNameCheck check = CheckPayProjActName(FActs->Rows(), aRow.ID, aValue.toString(), TakenNames());
        if (!check.Message.isEmpty())
            MessageDlg(check.Message, mtWarning, mbOK);
        aRow.Name = check.Name;
        return true;
    };
    TColumn<TPayProjActRow> balance =
        Column<TPayProjActRow>(u"Current Balance"_s, [](const TPayProjActRow& r) { return WholeDollars(r.CurrBalance); });
    // The cell editor starts from plain digits, such as 12500, instead of the formatted text the
    // grid displays.
    balance.EditValue = [](const TPayProjActRow& r) { return QVariant(QString::number(r.CurrBalance, 'f', 0)); };
    // Accepts typed money text: "$1,234.60" loses its dollar sign and comma, parses as 1234.60 and
    // is stored as 1235. Blank text means 0, a negative amount becomes 0 and the upper limit is
    // 999999999. Text that is not a finite number returns false and leaves the row as it was.
    balance.SetValue = [](TPayProjActRow& aRow, const QVariant& aValue) {
        bool ok = false;
        QString text = aValue.toString();
        text.remove(u'$').remove(u',');
        const double dollars = text.trimmed().isEmpty() ? 0 : text.toDouble(&ok);
        if (!text.trimmed().isEmpty() && (!ok || !std::isfinite(dollars)))
            return false;
        aRow.CurrBalance = std::clamp(std::round(dollars), 0.0, 999999999.0);
        return true;
    };
    balance.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    // Holds no stored value: the text is projected from the row each time it is asked for, so it
    // follows an edited balance.
    TColumn<TPayProjActRow> estimate = Column<TPayProjActRow>(
        u"Est. Retirement Balance"_s, [this](const TPayProjActRow& r) { return EstRetireBalanceText(r); });
    estimate.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    estimate.Selectable = false;
    FActs = new TColumnModel<TPayProjActRow>({name, balance, estimate}, this);
    FActs->OnEdited = [this](int, int) { RowsChanged(); };

    grdActs = new QTableView(this);
    grdActs->setObjectName(u"grdActs"_s);
    grdActs->setModel(FActs);
    grdActs->verticalHeader()->hide();
    grdActs->horizontalHeader()->setDefaultAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    grdActs->setColumnWidth(pacName, 200);
    grdActs->setColumnWidth(pacCurrBalance, 110);
    grdActs->setColumnWidth(pacEstRetireBalance, 150);
    grdActs->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdActs->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(grdActs);

    auto* footer = new QHBoxLayout;
    lblFooterCurrBalance = new QLabel(this);
    lblFooterCurrBalance->setObjectName(u"lblFooterCurrBalance"_s);
    lblFooterEstBalance = new QLabel(this);
    lblFooterEstBalance->setObjectName(u"lblFooterEstBalance"_s);
    footer->addWidget(new QLabel(u"Total"_s, this));
    footer->addStretch();
    footer->addWidget(lblFooterCurrBalance);
    footer->addSpacing(40);
    footer->addWidget(lblFooterEstBalance);
    layout->addLayout(footer);

    auto* note = new QLabel(u"<b>Note</b> Accounts are synchronized with the Retirement Investments (in the "
                            u"\"Other Accounts\" tab)  in the Duruz Edi and Gap Analysis calculators."_s,
                            this);
    note->setObjectName(u"lblNote"_s);
    note->setWordWrap(true);
    layout->addWidget(note);
    resize(520, 300);

    connect(btnAdd, &QPushButton::clicked, this, [this] { AddRow(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteFocusedRow(); });
    // Queued so that the window closes from the event loop, after the button's click handling has
    // returned.
    connect(btnClose, &QPushButton::clicked, this, [this] { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); });
}

TfrmPayProjActs::~TfrmPayProjActs() = default;

const TPayProjActRows& TfrmPayProjActs::Rows() const
{
    return FActs->Rows();
}

// Sums the accounts in the case, not the grid's rows, so an edit counts here only after Deactivate
// has written it. The footer sums the grid instead, and the two can differ while the window is
// being edited.
double TfrmPayProjActs::TotalCurrBalance() const
{
    if (!FRetireCalcs)
        return 0;
    double total = 0;
    TSavingsActs& acts = FRetireCalcs->SavingsActs();
    for (int i = 0; i < acts.Count(); ++i)
        total += acts[i]->Balance().ToDouble();
    return total;
}

// Collected afresh on each call, so a name check uses the client's names as they are at that
// moment.
TPayProjTakenNames TfrmPayProjActs::TakenNames() const
{
    TPayProjTakenNames taken;
    taken.EmployerActs = FCurrentActNames;
    if (OnGetClientActNames)
        taken.ClientActs = OnGetClientActNames();
    return taken;
}

// Replaces whatever the grid holds with the case's accounts, or with no rows when there is no
// case. The raised FLoading makes RowsChanged return early, so an edit signalled during the reset
// would not reach the owner as a change by the agent.
void TfrmPayProjActs::LoadRows()
{
    ++FLoading;
    FActs->Reset(FRetireCalcs ? PayProjActRowsFrom(FRetireCalcs->SavingsActs()) : TPayProjActRows());
    --FLoading;
    FRowsChanged = false;
    UpdateFooter();
}

void TfrmPayProjActs::DoShow()
{
    TPELXBaseForm::DoShow();
    LoadRows();
    if (FActs->RowCount() > 0)
        grdActs->setCurrentIndex(FActs->index(0, pacName));
    grdActs->setFocus();
}

bool TfrmPayProjActs::event(QEvent* aEvent)
{
    // A deactivation that arrives when the window is already hidden does not write the rows. The
    // base class still handles the event in either case.
    if (aEvent->type() == QEvent::WindowDeactivate && isVisible()) {
        Deactivate();
    }
    return TPELXBaseForm::event(aEvent);
}

// The common last step of an edit, an added row and a deleted row. The footer is renewed before
// OnDataChanged, so the owner's handler finds current totals.
void TfrmPayProjActs::RowsChanged()
{
    if (FLoading > 0)
        return;
    FRowsChanged = true;
    UpdateFooter();
    if (OnDataChanged)
        OnDataChanged(this);
}

void TfrmPayProjActs::AddRow()
{
    const int row = FActs->Append(NewPayProjActRow(FActs->Rows(), TakenNames()));
    grdActs->setCurrentIndex(FActs->index(row, pacName));
    RowsChanged();
}

bool TfrmPayProjActs::DeleteFocusedRow()
{
    // The row is -1 when no cell is current, which the range test turns into a refusal before any
    // question is asked.
    const int row = grdActs->currentIndex().row();
    if (row < 0 || row >= FActs->RowCount())
        return false;
    const QString name = FActs->At(row).Name.isEmpty() ? u"unnamed"_s : FActs->At(row).Name;
    if (MessageDlgCaption(u"Delete Account?"_s, u"Do you want to delete \"%1\"?"_s.arg(name), mtConfirmation,
                          mbOK | mbCancel) != mrOk)
        return false;
    FActs->Remove(row);
    RowsChanged();
    return true;
}

// Goes through the model's setData, so a name set by code meets the same check and warning as one
// typed in the grid.
bool TfrmPayProjActs::SetRowName(int aRow, const QString& aText)
{
    return FActs->setData(FActs->index(aRow, pacName), aText);
}

bool TfrmPayProjActs::SetRowBalance(int aRow, double aDollars)
{
    return FActs->setData(FActs->index(aRow, pacCurrBalance), QString::number(aDollars, 'f', 2));
}

// Commit first, then write, then report: the rows must include the entry still open in a cell
// editor, and OnDeactivated must find the case already updated. Without a case nothing is written,
// but OnDeactivated is still raised.
void TfrmPayProjActs::Deactivate()
{
    // An open cell editor commits its entry when it loses the focus.
    if (QWidget* focused = QApplication::focusWidget(); focused && focused != grdActs && grdActs->isAncestorOf(focused))
        grdActs->setFocus();
    if (FRetireCalcs)
        WritePayProjActRows(FActs->Rows(), FRetireCalcs->SavingsActs(), FAccumROR, OnAssignSavingsActDefaults);
    UpdateFooter();
    if (OnDeactivated)
        OnDeactivated(this);
}

// Projects the rows one after another through a single local account, so estimating does not write
// them into the case's own savings accounts. Anything AssignPayProjActRow leaves unset carries
// over from the previous row.
double TfrmPayProjActs::EstRetireBalance(const TPayProjActRows& aRows) const
{
    if (!FRetireCalcs)
        return 0;
    TSavingsActValues values;
    values.ActID = -1;
    values.Name = u"<calc value>"_s;
    values.ClientSpouse = FActivePerson == csSpouse ? raoSpouse : raoClient;
    values.PreRetireInt = FAccumROR;
    values.DepPerYear = 12;
    values.DepType = radmDollar;
    TSavingsAct act(&FRetireCalcs->ActMgr(), values);
    double total = 0;
    for (const TPayProjActRow& row : aRows) {
        AssignPayProjActRow(row, act, FAccumROR, OnAssignSavingsActDefaults);
        const double balance = act.RetireBalance().ToDouble();
        // One infinite or NaN projection would spoil the whole total, so such a row adds nothing.
        if (std::isfinite(balance))
            total += balance;
    }
    return total;
}

QString TfrmPayProjActs::EstRetireBalanceText(const TPayProjActRow& aRow) const
{
    if (!FRetireCalcs)
        return u"N/A"_s;
    return WholeDollars(EstRetireBalance({aRow}));
}

QString TfrmPayProjActs::FooterCurrBalanceText() const
{
    return WholeDollars(PayProjActRowsTotalBalance(FActs->Rows()));
}

// Rounds once, after summing: two estimates of 100.40 show as 100 each, yet total 201.
QString TfrmPayProjActs::FooterEstRetireBalanceText() const
{
    return WholeDollars(EstRetireBalance(FActs->Rows()));
}

void TfrmPayProjActs::UpdateFooter()
{
    lblFooterCurrBalance->setText(FooterCurrBalanceText());
    lblFooterEstBalance->setText(FooterEstRetireBalanceText());
}
