/*
 * Shows the accounts as a one-column list and lets the user reorder them with the mouse. FLogic
 * holds the order and takes the decisions; FRowsModel holds copies of its view rows for the grid,
 * and UpdateControls copies its flags to the buttons and labels. A drag runs from eventFilter
 * through DropRow to FLogic->Drop, and an accepted one reloads the grid and ends in OrderChanged,
 * which tells the host. The clear buttons reach OrderChanged too.
 */
#include "gap/ui/RetireActDistPriority.h"

#include "core/NumberRoutines.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The grid's columns in their order; only "Name" is shown.
enum TDistGridColumn
{
    // These values index the columns that DistGridColumns pushes, so both must be changed
    // together. colCount is the loop limit, not a column.
    colSortIdx,
    colThresholdID,
    colThresholdDescrip,
    colTaxBracketID,
    colTaxBracket,
    colActInternalName,
    colActName,
    colAllow,
    colPriorityID,
    colPriorityDescrip,
    colCount
};

// The order must match TDistGridColumn: the constructor hides columns by index, and one added in
// only one place would leave the wrong column showing.
std::vector<TColumn<TActDistPriorityRow>> DistGridColumns()
{
    using R = TActDistPriorityRow;
    std::vector<TColumn<R>> c;
    c.push_back(Column<R>(u"SortIdx"_s, [](const R& r) { return QString::number(r.SortIdx); }));
    c.push_back(Column<R>(QString(), [](const R&) { return QString(); }));
    c.push_back(Column<R>(u"Threshhold"_s, [](const R&) { return QString(); }));
    c.push_back(Column<R>(QString(), [](const R& r) { return QString::number(r.TaxBracketID); }));
    c.push_back(Column<R>(u"Tax Bracket"_s, [](const R& r) {
        // The percent sign is added after trimming, because the zeros must still end the text:
        // 12.5 is first written as 12.5000. The value is already in percent and is not multiplied.
        return TrimTrailingZeros(QString::number(r.TaxBracket, 'f', 4)) + u'%';
    }));
    c.push_back(TextColumn<R>(u"Type"_s, &R::InternalName));
    c.push_back(TextColumn<R>(u"Name"_s, &R::Name));
    c.push_back(CheckColumn<R>(u"Allow"_s, &R::Allow, false));
    c.push_back(Column<R>(QString(), [](const R&) { return QString(); }));
    c.push_back(Column<R>(u"Account Type"_s, [](const R&) { return QString(); }));
    return c;
}

}   // namespace

// Builds the widgets and the default question, then sets the controls from FLogic. The grid stays
// empty until UpdateDisplay runs.
TframeActDistPriorityEditor::TframeActDistPriorityEditor(QWidget* AOwner, bool aAdvanced, TRetireCalcs* aRetireCalcs)
    : QWidget(AOwner), FLogic(std::make_unique<TRetireActDistPriorityLogic>(aAdvanced, aRetireCalcs))
{
    setObjectName(u"frameActDistPriorityEditor"_s);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);

    lgOrderChanges = new QGroupBox(u"Apply Order Change To..."_s, this);
    lgOrderChanges->setObjectName(u"lgOrderChanges"_s);
    auto* radios = new QVBoxLayout(lgOrderChanges);
    lrbChangeAllYears = new QRadioButton(u"First Year of Retirement"_s, lgOrderChanges);
    lrbChangeAllYears->setObjectName(u"lrbChangeAllYears"_s);
    lrbChangeSelectedYear = new QRadioButton(u"Selected Year and Forward "_s, lgOrderChanges);
    lrbChangeSelectedYear->setObjectName(u"lrbChangeSelectedYear"_s);
    radios->addWidget(lrbChangeAllYears);
    radios->addWidget(lrbChangeSelectedYear);
    main->addWidget(lgOrderChanges);
    // Switching from one radio button to the other toggles both, so ApplyToClick runs twice. It
    // reads the state of both buttons, so it does not matter which one called.
    connect(lrbChangeAllYears, &QRadioButton::toggled, this, [this] { ApplyToClick(); });
    connect(lrbChangeSelectedYear, &QRadioButton::toggled, this, [this] { ApplyToClick(); });

    lliChangesStart = new QLabel(this);
    lliChangesStart->setObjectName(u"lliChangesStart"_s);
    QFont bold = lliChangesStart->font();
    bold.setBold(true);
    lliChangesStart->setFont(bold);
    main->addWidget(lliChangesStart);

    FRowsModel = new TColumnModel<TActDistPriorityRow>(DistGridColumns(), this);
    grdAccounts = new QTableView(this);
    grdAccounts->setObjectName(u"grdAccounts"_s);
    grdAccounts->setModel(FRowsModel);
    for (int c = 0; c < colCount; ++c)
        grdAccounts->setColumnHidden(c, c != colActName);
    grdAccounts->horizontalHeader()->setStretchLastSection(true);
    grdAccounts->horizontalHeader()->setSectionsMovable(false);
    grdAccounts->horizontalHeader()->setSectionsClickable(false);
    grdAccounts->verticalHeader()->setVisible(false);
    grdAccounts->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdAccounts->setSelectionMode(QAbstractItemView::SingleSelection);
    grdAccounts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAccounts->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdAccounts->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grdAccounts->setToolTip(u"Drag an account to another row to change the order in which it is drawn on."_s);
    // A table view gets its mouse events on the viewport, and indexAt expects viewport
    // coordinates, so the filter sits there and not on grdAccounts.
    grdAccounts->viewport()->installEventFilter(this);
    main->addWidget(grdAccounts, 1);

    lgFooter = new QWidget(this);
    lgFooter->setObjectName(u"lgFooter"_s);
    auto* footer = new QVBoxLayout(lgFooter);
    footer->setContentsMargins(0, 0, 0, 0);
    btnClearActive = new QPushButton(u"Clear Active Customization"_s, lgFooter);
    btnClearActive->setObjectName(u"btnClearActive"_s);
    btnClearAll = new QPushButton(u"Clear All Customization"_s, lgFooter);
    btnClearAll->setObjectName(u"btnClearAll"_s);
    btnClear = new QPushButton(u"Clear Customization"_s, lgFooter);
    btnClear->setObjectName(u"btnClear"_s);
    for (QPushButton* b : {btnClearActive, btnClearAll, btnClear})
    {
        b->setFixedHeight(25);
        footer->addWidget(b);
    }
    main->addWidget(lgFooter);
    // Both buttons do the same; the flags from FLogic decide which of them is visible.
    connect(btnClearAll, &QPushButton::clicked, this, [this] { ClearAllClick(); });
    connect(btnClear, &QPushButton::clicked, this, [this] { ClearAllClick(); });
    connect(btnClearActive, &QPushButton::clicked, this, [this] { ClearActiveClick(); });

    // The default question, which SetOnConfirmClear replaces. No is the default button, so a stray
    // Enter deletes nothing.
    FConfirmClear = [this] {
        QMessageBox box(QMessageBox::Critical, u"Delete Custom Distribution Priority"_s,
                        u"Do you wish to delete custom distribution priorities?"_s, QMessageBox::Yes | QMessageBox::No,
                        this);
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    };
    UpdateControls();
}

TframeActDistPriorityEditor::~TframeActDistPriorityEditor() = default;

// The same year returns without a rebuild. When the data behind the rows has changed but the year
// has not, call UpdateDisplay instead.
void TframeActDistPriorityEditor::SetDisplayYear(int aValue)
{
    if (aValue == FLogic->DisplayYear())
        return;
    FLogic->SetDisplayYear(aValue);
    UpdateDisplay();
}

void TframeActDistPriorityEditor::SetAllowPostRetireChanges(bool aValue)
{
    if (aValue == FLogic->AllowPostRetireChanges())
        return;
    FLogic->SetAllowPostRetireChanges(aValue);
    UpdateDisplay();
}

void TframeActDistPriorityEditor::UpdateDisplay()
{
    // The logic must rebuild its rows first, since ShowRows only copies what ViewRows returns.
    FLogic->UpdateRows();
    ShowRows();
    UpdateControls();
}

// Copies the rows in view order, so a grid row number is also a position in ViewRows; DropRow
// passes such numbers to FLogic.
void TframeActDistPriorityEditor::ShowRows()
{
    std::vector<TActDistPriorityRow> rows;
    for (const TActDistPriorityRow* row : FLogic->ViewRows())
        rows.push_back(*row);
    FRowsModel->Reset(std::move(rows));
}

QStringList TframeActDistPriorityEditor::Names() const
{
    QStringList names;
    for (const TActDistPriorityRow& row : FRowsModel->Rows())
        names << row.Name;
    return names;
}

void TframeActDistPriorityEditor::UpdateControls()
{
    const TActDistPriorityControls c = FLogic->Controls();
    lliChangesStart->setText(c.Caption);
    lgOrderChanges->setVisible(c.OrderChangesVisible);
    lgFooter->setVisible(c.FooterVisible);
    btnClearAll->setVisible(c.ClearAllVisible);
    btnClearActive->setVisible(c.ClearActiveVisible);
    btnClearActive->setEnabled(c.ClearActiveEnabled);
    btnClear->setVisible(c.ClearVisible);
}

// Takes the widest of the three fixed parts and the padded names, then adds the scroll bar, the
// margins and 4 more. With parts of 150, 120 and 160 and a name of 180, the name wins with 196,
// and margins of 4 and 4 give 208 without a scroll bar. A hidden order group still counts, because
// its size hint is asked directly.
int TframeActDistPriorityEditor::RequiredWidth() const
{
    int width = std::max({lgOrderChanges->sizeHint().width(), lliChangesStart->sizeHint().width(),
                          lgFooter->sizeHint().width()});
    const QFontMetrics fm(grdAccounts->font());
    for (const TActDistPriorityRow& row : FRowsModel->Rows())
        width = std::max(width, fm.horizontalAdvance(row.Name) + 16);
    if (grdAccounts->verticalScrollBar()->isVisible())
        width += grdAccounts->verticalScrollBar()->sizeHint().width();
    return width + layout()->contentsMargins().left() + layout()->contentsMargins().right() + 4;
}

// Calls nest: only the first one stops painting, and only the matching last EndUpdate starts it
// again.
void TframeActDistPriorityEditor::BeginUpdate()
{
    if (FUpdateCount++ == 0)
        setUpdatesEnabled(false);
}

void TframeActDistPriorityEditor::EndUpdate()
{
    // The test above zero makes a surplus EndUpdate harmless to the count, which would otherwise
    // go negative and upset the next pair.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
    {
        setUpdatesEnabled(true);
        if (layout())
            layout()->activate();
    }
}

void TframeActDistPriorityEditor::SkinChanged()
{
    grdAccounts->viewport()->update();
}

void TframeActDistPriorityEditor::ApplyToClick()
{
    // With neither button checked, doatNone is passed on.
    FLogic->SetApplyTo(lrbChangeAllYears->isChecked()       ? doatFirstYear
                       : lrbChangeSelectedYear->isChecked() ? doatSelectedYear
                                                            : doatNone);
    UpdateControls();
}

// A refused drop leaves the grid untouched and the host untold.
void TframeActDistPriorityEditor::DropRow(int aFrom, int aTo)
{
    if (!FLogic->Drop(aFrom, aTo))
        return;
    ShowRows();
    // Resetting the model drops the selection, so the moved account is selected again at its new
    // row.
    grdAccounts->selectRow(aTo);
    OrderChanged();
}

void TframeActDistPriorityEditor::OrderChanged()
{
    // The controls are brought up to date before the host is called, so its handler finds them
    // matching the new order.
    UpdateControls();
    if (FOnOrderChanged)
        FOnOrderChanged(this);
}

void TframeActDistPriorityEditor::ClearAllClick()
{
    // An empty FConfirmClear counts as No, so setting a null function blocks this clear.
    if (!FConfirmClear || !FConfirmClear())
        return;
    if (FLogic->ClearAll())
        OrderChanged();
}

// Unlike ClearAllClick, this asks no question first.
void TframeActDistPriorityEditor::ClearActiveClick()
{
    if (FLogic->ClearActive())
        OrderChanged();
}

// The drag: a press on a data row starts it, moving past the drag distance
// shows the move cursor, and the release over a row of the same group
// drops it there. A press elsewhere allows no drag.
bool TframeActDistPriorityEditor::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched != grdAccounts->viewport())
        return QWidget::eventFilter(aWatched, aEvent);
    switch (aEvent->type())
    {
    case QEvent::MouseButtonPress:
    {
        auto* e = static_cast<QMouseEvent*>(aEvent);
        const QModelIndex index = grdAccounts->indexAt(e->position().toPoint());
        // The press is only noted, not consumed, so the table still selects the row.
        FAllowDrag = e->button() == Qt::LeftButton && index.isValid();
        FDragging = false;
        if (FAllowDrag)
        {
            FDragRecordIdx = index.row();
            FDragRecordGroupID = FRowsModel->At(index.row()).TaxBracketID;
            FDragStart = e->position().toPoint();
        }
        break;
    }
    case QEvent::MouseMove:
    {
        auto* e = static_cast<QMouseEvent*>(aEvent);
        if (FAllowDrag && (e->buttons() & Qt::LeftButton))
        {
            // The distance is the sum of both axes: with a drag distance of 10, 6 across and 4
            // down start the drag, 6 and 3 do not. Once set, FDragging stays set even if the mouse
            // moves back.
            if (!FDragging &&
                (e->position().toPoint() - FDragStart).manhattanLength() >= QApplication::startDragDistance())
                FDragging = true;
            if (FDragging)
            {
                const QModelIndex over = grdAccounts->indexAt(e->position().toPoint());
                // The group test here only picks the cursor; on release FLogic->Drop decides.
                const bool accept =
                    over.isValid() && FRowsModel->At(over.row()).TaxBracketID == FDragRecordGroupID;
                grdAccounts->viewport()->setCursor(accept ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
                // Consumed, so that the table does not move its selection along with the mouse.
                return true;
            }
        }
        break;
    }
    case QEvent::MouseButtonRelease:
    {
        auto* e = static_cast<QMouseEvent*>(aEvent);
        // The drag state and cursor are reset before DropRow, because that calls the host's
        // handler, which should not meet a drag still in progress.
        const bool wasDragging = FDragging;
        FDragging = false;
        FAllowDrag = false;
        grdAccounts->viewport()->unsetCursor();
        if (wasDragging)
        {
            const QModelIndex over = grdAccounts->indexAt(e->position().toPoint());
            // A release below the last row has no valid index and changes nothing.
            if (over.isValid())
                DropRow(FDragRecordIdx, over.row());
            return true;
        }
        break;
    }
    default: break;
    }
    return QWidget::eventFilter(aWatched, aEvent);
}
