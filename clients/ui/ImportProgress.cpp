/*
 * Shows how far a client data import has got and, afterwards, what it did to each record. The
 * importing code reports its steps through setters and its records through Step, whose result
 * tells it whether to go on; redraws are limited by a clock shared between both paths. The log
 * window takes a finished log by pointer, shows a one-line summary, and builds its grid when the
 * log is first opened or the view changes. The grid is a two-level tree, clients above their
 * notes, read by the model through raw pointers into rows the window owns.
 */
#include "clients/ui/ImportProgress.h"

#include "core/IUi.h"
#include "core/types/SysUtils.h"
#include "core/types/TreeColumnModel.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>

namespace {
// Half a second as a day fraction.
constexpr double RepaintInterval = 1.0 / 172800.0;
}

// The clock is a replaceable member; the :: is needed because a plain Now here would name that
// member and not the global function.
TfrmZAVImportProgress::TfrmZAVImportProgress(QWidget* aOwner)
    : TPELXBaseForm(aOwner, QStringLiteral("frmZAVImportProgress")), Now([] { return ::Now(); })
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint);
    SetBorderStyle(bsToolWindow);
    setWindowTitle(QStringLiteral("Import Progress"));
    // Has to follow setWindowFlags, which replaces the whole set of flags and would drop this one.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* form = new QFormLayout;
    FSteps = new QLabel(QStringLiteral("N/A"), this);
    FSteps->setObjectName(QStringLiteral("lblSteps"));
    FDescription = new QLabel(QStringLiteral("N/A"), this);
    FDescription->setObjectName(QStringLiteral("lblDescription"));
    FProgress = new QLabel(QStringLiteral("N/A"), this);
    FProgress->setObjectName(QStringLiteral("lblProgress"));
    form->addRow(QStringLiteral("Steps"), FSteps);
    form->addRow(QStringLiteral("Description"), FDescription);
    form->addRow(QStringLiteral("Progress"), FProgress);
    FBar = new QProgressBar(this);
    FBar->setObjectName(QStringLiteral("pbProgress"));
    FBar->setValue(0);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &TfrmZAVImportProgress::CancelClick);
    SetCancelButton(cancel);
    auto* box = new QVBoxLayout(this);
    box->addLayout(form);
    box->addWidget(FBar);
    box->addWidget(cancel, 0, Qt::AlignRight);
    box->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(360);
}

// Zeroing FLastUpdate makes the elapsed time huge, so UpdateControls draws the new step at once
// even if a record was drawn a moment ago. An unchanged number returns early and leaves the clock
// alone.
void TfrmZAVImportProgress::SetStepNumber(int aValue)
{
    if (aValue == FStepNumber)
        return;
    FStepNumber = aValue;
    FLastUpdate = 0;
    UpdateControls();
}

void TfrmZAVImportProgress::SetStepCount(int aValue)
{
    if (aValue == FStepCount)
        return;
    FStepCount = aValue;
    FLastUpdate = 0;
    UpdateControls();
}

// The comparison ignores case, so going from "Clients" to "CLIENTS" keeps the old text on screen.
void TfrmZAVImportProgress::SetStepDescription(const QString& aValue)
{
    if (aValue.compare(FStepDescription, Qt::CaseInsensitive) == 0)
        return;
    FStepDescription = aValue;
    FLastUpdate = 0;
    UpdateControls();
}

QString TfrmZAVImportProgress::StepsText() const
{
    return QStringLiteral("Step %1 of %2").arg(FStepNumber).arg(FStepCount);
}

QString TfrmZAVImportProgress::DescriptionText() const { return FStepDescription; }

QString TfrmZAVImportProgress::ProgressText() const
{
    return QStringLiteral("Record %1 of %2")
        .arg(FormatNumberText(ProgressPosition, 0), FormatNumberText(ProgressCount, 0));
}

// Draws at most once per half second while records remain. With 100 records, a call for record 40
// that comes 0.2 s after the last draw returns without touching the labels, but record 100 is
// drawn whatever the time, so the final count is not lost.
void TfrmZAVImportProgress::UpdateControls()
{
    const TDateTime now = Now();
    if (now - FLastUpdate < RepaintInterval && ProgressPosition < ProgressCount)
        return;
    FSteps->setText(StepsText());
    FDescription->setText(DescriptionText());
    FProgress->setText(ProgressText());
    // The maximum goes first because the value below is bounded by it. Keeping it at 0 or more
    // also keeps the bounds passed to qBound in order.
    if (FBar->maximum() != ProgressCount)
        FBar->setMaximum(qMax(ProgressCount, 0));
    // A position past the end is held at the maximum: 12 of 10 fills the bar at 10, while the
    // label still reads 12 of 10.
    if (FBar->value() != ProgressPosition)
        FBar->setValue(qBound(0, ProgressPosition, FBar->maximum()));
    // repaint draws immediately; update would wait for the event loop, which the step setters do
    // not run.
    if (isVisible())
        repaint();
    // A draw at position 0 does not start the half second, so the first record after it is not
    // held back.
    if (ProgressPosition > 0)
        FLastUpdate = now;
}

// Called by the import for its progress; false means the user confirmed the cancel. Running the
// event loop here is what lets a click on Cancel arrive between records, and the flag is read
// after it so that such a click counts in the same call.
bool TfrmZAVImportProgress::Step(int aDone, int aTotal)
{
    ProgressCount = aTotal;
    ProgressPosition = aDone;
    UpdateControls();
    QApplication::processEvents();
    return !FAbort;
}

// Runs inside Step's processEvents during an import, so the import waits until the question is
// answered. Answering No leaves the flag false and the import continues.
void TfrmZAVImportProgress::CancelClick()
{
    FAbort = MessageDlgCaption(QStringLiteral("Canel Import?"), QStringLiteral("Do you wish to cancel importing the data?"),
                               mtConfirmation, mbYesNo) == mrYes;
}

// --- the log window ---------------------------------------------------------

class TfrmZAVImportLog::TLogModel : public TTreeColumnModel<TLogRow>
{
public:
    using TTreeColumnModel<TLogRow>::TTreeColumnModel;
};

TfrmZAVImportLog::TfrmZAVImportLog(QWidget* aOwner) : TPELXBaseForm(aOwner, QStringLiteral("frmZAVImportLog"))
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetBorderStyle(bsSizeToolWin);
    setWindowTitle(QStringLiteral("Data Import Log"));
    auto* box = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Current View"), this));
    FView = new QComboBox(this);
    FView->setObjectName(QStringLiteral("cmbCurrentView"));
    FView->addItem(QStringLiteral("Complete Log"), int(ivCompleteLog));
    FView->addItem(QStringLiteral("Only records with messages"), int(ivOnlyWithMessages));
    // Chosen before the signal is connected: FillGrid uses FModel, which is created further down.
    FView->setCurrentIndex(1);
    connect(FView, &QComboBox::currentIndexChanged, this, [this] { FillGrid(); });
    header->addWidget(FView);
    auto* expand = new QPushButton(QStringLiteral("Expand All"), this);
    expand->setObjectName(QStringLiteral("btnExpandAll"));
    connect(expand, &QPushButton::clicked, this, &TfrmZAVImportLog::ExpandAll);
    auto* collapse = new QPushButton(QStringLiteral("Collapse All"), this);
    collapse->setObjectName(QStringLiteral("btnCollapseAll"));
    connect(collapse, &QPushButton::clicked, this, &TfrmZAVImportLog::CollapseAll);
    header->addWidget(expand);
    header->addWidget(collapse);
    header->addStretch();

    FGridPart = new QWidget(this);
    auto* gridBox = new QVBoxLayout(FGridPart);
    gridBox->setContentsMargins(0, 0, 0, 0);
    // Adding the header layout moves its widgets into FGridPart, so the view list and both buttons
    // hide and show with the grid.
    gridBox->addLayout(header);
    std::vector<TColumn<TLogRow>> columns;
    const QStringList captions{QStringLiteral("PELX ID"), QStringLiteral("First Name"), QStringLiteral("Last Name"),
                               QStringLiteral("Client"), QStringLiteral("Person"), QStringLiteral("Pension"),
                               QStringLiteral("Paycheck"), QStringLiteral("Other Accounts")};
    // A note row has just two cells; value(c) gives an empty string for the columns beyond them,
    // where indexing would be out of range.
    for (int c = 0; c < captions.size(); ++c)
        columns.push_back(Column<TLogRow>(captions[c], [c](const TLogRow& aRow) { return aRow.Cells.value(c); }));
    // FRows is an invisible root. The model knows top-level rows by a null parent, so null is
    // turned into &FRows on the way down and &FRows back into null on the way up.
    FModel = new TLogModel(std::move(columns),
                           {[this](const TLogRow* aParent) { return int((aParent ? aParent : &FRows)->Children.size()); },
                            [this](const TLogRow* aParent, int aRow)
                            { return (aParent ? aParent : &FRows)->Children[size_t(aRow)].get(); },
                            [this](const TLogRow* aRow) { return aRow->Parent == &FRows ? nullptr : aRow->Parent; }},
                           this);
    FGrid = new QTreeView(FGridPart);
    FGrid->setModel(FModel);
    // Hidden by position: 5 is Pension and 7 is Other Accounts. Reordering the captions means
    // changing these and the cell order in FillGrid.
    FGrid->setColumnHidden(5, true);
    FGrid->setColumnHidden(7, true);
    FGrid->header()->setDefaultAlignment(Qt::AlignCenter);
    FGrid->header()->setSectionsMovable(false);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setWordWrap(true);
    gridBox->addWidget(FGrid);
    FGridPart->setVisible(false);
    box->addWidget(FGridPart, 1);

    auto* footer = new QHBoxLayout;
    FMessage = new QLabel(this);
    FMessage->setObjectName(QStringLiteral("lblMessage"));
    FMessage->setWordWrap(true);
    footer->addWidget(FMessage, 1);
    FToggle = new QPushButton(this);
    FToggle->setObjectName(QStringLiteral("btnViewImportLog"));
    connect(FToggle, &QPushButton::clicked, this, &TfrmZAVImportLog::ToggleLog);
    footer->addWidget(FToggle);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); close(); });
    footer->addWidget(ok);
    box->addLayout(footer);
    FToggle->setText(ToggleCaption());
    resize(560, 120);
}

// Keeps the pointer and reads through it on later fills, so the log must outlive its use here.
// With the grid hidden, the fill is put off until ToggleLog.
void TfrmZAVImportLog::SetImportLog(const TImportClientsNotes* aLog)
{
    FLog = aLog;
    FDataLoaded = false;
    FMessage->setText(MessageText());
    if (FLogShown)
        FillGrid();
}

// A null log counts as zero messages, and zero is written as "no".
QString TfrmZAVImportLog::MessageText() const
{
    const int count = FLog ? FLog->MsgCount() : 0;
    return QStringLiteral("Data imported into database.  There are %1 messages from importing data.")
        .arg(count > 0 ? QString::number(count) : QStringLiteral("no"));
}

QString TfrmZAVImportLog::ToggleCaption() const
{
    return FLogShown ? QStringLiteral("Hide Import &Log") : QStringLiteral("Show Import &Log");
}

// Relies on the view's value being its index in the list, as FillGrid does too. Choosing the
// current view again emits no signal and so does not refill.
void TfrmZAVImportLog::SetView(TView aView) { FView->setCurrentIndex(int(aView)); }

void TfrmZAVImportLog::ToggleLog()
{
    FLogShown = !FLogShown;
    FGridPart->setVisible(FLogShown);
    if (FLogShown)
    {
        // Reopening the log keeps the rows already built; SetImportLog clears the flag when they
        // are out of date.
        if (!FDataLoaded)
            FillGrid();
        resize(width(), 500);
    }
    else
        adjustSize();
    FToggle->setText(ToggleCaption());
}

// Rebuilds all rows from the log for the chosen view. With five clients of whom two have notes,
// the complete view gets five top rows and the messages view two; a client with two notes gets
// children numbered 1 and 2. A null log leaves the grid empty.
void TfrmZAVImportLog::FillGrid()
{
    FDataLoaded = true;
    const bool onlyMessages = FView->currentIndex() == ivOnlyWithMessages;
    const QStringList& actions = RecordActionNames();
    // The action's numeric value is the index into the names, so both must keep the same order; a
    // value outside the list shows as empty text.
    auto action = [&](TImportRecordAction a) { return actions.value(int(a)); };
    FModel->Reset([&] {
        // Destroys rows the model has handed out as raw pointers, which is why the rebuild happens
        // inside Reset.
        FRows.Children.clear();
        for (int i = 0; FLog && i < FLog->Count(); ++i)
        {
            const TImportClientNotes& e = (*FLog)[i];
            if (onlyMessages && e.Notes.empty())
                continue;
            auto row = std::make_unique<TLogRow>();
            row->Parent = &FRows;
            row->Cells = {QString::number(e.PELXID), e.FirstName, e.LastName,
                          action(e.ClientRecordAction), action(e.PersonRecordAction),
                          action(e.PensionRecordAction), action(e.PaycheckRecordAction),
                          QString::number(e.OtherActsImported)};
            for (size_t n = 0; n < e.Notes.size(); ++n)
            {
                // The note's number and text go in the first two columns, under the client's ID
                // and first name. The parent pointer stays valid when row is moved into FRows,
                // since moving a unique_ptr does not move the object.
                auto note = std::make_unique<TLogRow>();
                note->Parent = row.get();
                note->Cells = {QString::number(n + 1), e.Notes[n].Note};
                row->Children.push_back(std::move(note));
            }
            FRows.Children.push_back(std::move(row));
        }
    });
}

QAbstractItemModel* TfrmZAVImportLog::GridModel() const
{
    return FModel;
}

void TfrmZAVImportLog::ExpandAll() { FGrid->expandAll(); }
void TfrmZAVImportLog::CollapseAll() { FGrid->collapseAll(); }
