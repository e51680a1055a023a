#include "shell/forms/SetupRibbonBar.h"
#include "core/Config.h"
#include "core/MRUClients.h"
#include "core/SystemSetup.h"
#include "core/types/ColumnModel.h"
#include "core/ui/LayoutLAF.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"
#include "shell/forms/RibbonBarSetup.h"

#include <QCheckBox>
#include <QDrag>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

enum TProgramsColumn { pcVisible = 0, pcProgram = 1, pcClassName = 2 };

// The programs grid: a row dragged onto another row of the same grid is
// moved there by the page; nothing else is dropped.
class TProgramsGrid : public QTableView
{
public:
    explicit TProgramsGrid(TfrmSetupRibbonBar* aPage) : QTableView(aPage), FPage(aPage)
    {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(true);
        setDragDropMode(QAbstractItemView::InternalMove);
    }

protected:
    void startDrag(Qt::DropActions aSupportedActions) override
    {
        Q_UNUSED(aSupportedActions);
        const QModelIndexList rows = selectionModel()->selectedRows();
        if (rows.isEmpty())
            return;
        FPage->StartRowDrag();
        auto* drag = new QDrag(this);
        drag->setMimeData(model()->mimeData(rows));
        // The page moves the row itself; the drag's result removes nothing.
        drag->exec(Qt::MoveAction);
        FPage->EndRowDrag();
    }
    void dragEnterEvent(QDragEnterEvent* aEvent) override
    {
        if (aEvent->source() == this)
            aEvent->acceptProposedAction();
        else
            aEvent->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* aEvent) override
    {
        if (aEvent->source() == this && rowAt(aEvent->position().toPoint().y()) >= 0)
            aEvent->acceptProposedAction();
        else
            aEvent->ignore();
    }
    void dropEvent(QDropEvent* aEvent) override
    {
        if (aEvent->source() != this)
        {
            aEvent->ignore();
            return;
        }
        FPage->DropRowOn(rowAt(aEvent->position().toPoint().y()));
        aEvent->setDropAction(Qt::CopyAction);
        aEvent->accept();
    }

private:
    TfrmSetupRibbonBar* FPage;
};

QPushButton* CreateButton(const QString& aName, const QString& aCaption, const QString& aHint, const QString& aGlyph)
{
    auto* button = new QPushButton(aCaption);
    button->setObjectName(aName);
    if (!aHint.isEmpty())
        button->setToolTip(aHint);
    LoadGlyphFromResource(button, aGlyph);
    return button;
}

}  // namespace

TfrmSetupRibbonBar::TfrmSetupRibbonBar(QWidget* AOwner) : TfrmSetupBase(AOwner, QStringLiteral("frmSetupRibbonBar"))
{
    FSetupRibbonBar = GetConfigAs<TRibbonBarSetup>(QStringLiteral("Ribbonbar"));
    FMRUSetup = GetConfigAs<TMRUClientsSetup>(QStringLiteral("MRU"));
    FConfig = GetConfigAs<TSystemSetup>(QStringLiteral("System"));

    auto* lctrlData = CreateDataLayout(this);

    auto* lgClientTools = AddLayoutGroup(lctrlData, QStringLiteral("lgClientTools"), QStringLiteral("Client Tools"));
    lcbUseCustomOrder = AddLayoutCheckBox(lgClientTools, QStringLiteral("lcbUseCustomOrder"),
                                          QStringLiteral("Customize Individual Tools Button Order and/or Visibility"));
    auto* gridRow = new QWidget(lgClientTools);
    auto* gridLayout = new QHBoxLayout(gridRow);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    tbvwPrograms = new TProgramsGrid(this);
    tbvwPrograms->setObjectName(QStringLiteral("tbvwPrograms"));
    // The class name travels in a hidden column.
    FPrograms = new TColumnModel<TProgramRow>(
        {CheckColumn<TProgramRow>(QStringLiteral("Visible"), &TProgramRow::Visible),
         TextColumn<TProgramRow>(QStringLiteral("Program"), &TProgramRow::Name),
         TextColumn<TProgramRow>(QString(), &TProgramRow::ClassName)},
        this);
    // Rows are dragged onto other rows (the grid moves them itself).
    FPrograms->SetExtraFlags(Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    tbvwPrograms->setModel(FPrograms);
    tbvwPrograms->setColumnHidden(pcClassName, true);
    tbvwPrograms->setSelectionBehavior(QAbstractItemView::SelectRows);
    tbvwPrograms->setSelectionMode(QAbstractItemView::SingleSelection);
    tbvwPrograms->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tbvwPrograms->verticalHeader()->hide();
    tbvwPrograms->horizontalHeader()->setStretchLastSection(true);
    tbvwPrograms->horizontalHeader()->setSectionResizeMode(pcProgram, QHeaderView::Stretch);
    gridLayout->addWidget(tbvwPrograms, 1);
    auto* buttons = new QVBoxLayout;
    btnMoveUp = CreateButton(QStringLiteral("btnMoveUp"), QString(), QStringLiteral("Move selected item up the list"),
                             QStringLiteral("UP_ARROW_24"));
    btnMoveDn = CreateButton(QStringLiteral("btnMoveDn"), QString(),
                             QStringLiteral("Move selected item down the list"), QStringLiteral("DOWN_ARROW_24"));
    btnResetOrder =
        CreateButton(QStringLiteral("btnResetOrder"), QStringLiteral("Reset Order"), QString(), QStringLiteral("REFRESH_24"));
    buttons->addWidget(btnMoveUp);
    buttons->addWidget(btnMoveDn);
    buttons->addStretch(1);
    buttons->addWidget(btnResetOrder);
    gridLayout->addLayout(buttons);
    lgClientTools->Add(gridRow);

    auto* lgOtherFeatures = AddLayoutGroup(lctrlData, QStringLiteral("lgOtherFeatures"),
                                           QStringLiteral("Other Features"));
    spnLargeIcons = AddSpinEdit(lgOtherFeatures, QStringLiteral("spnLargeIcons"),
                                QStringLiteral("Number of Programs Using Large Icons"), 0, 10,
                                QStringLiteral("liLargeIcons"));
    lcbStatusBar = AddLayoutCheckBox(lgOtherFeatures, QStringLiteral("lcbStatusBar"),
                                     QStringLiteral("Show Status Bar"));
    lcbShowQuickAccessToollbar = AddLayoutCheckBox(lgOtherFeatures, QStringLiteral("lcbShowQuickAccessToollbar"),
                                                   QStringLiteral("Show Quick Access Toolbar"));

    auto* lgMRU = AddLayoutGroup(lctrlData, QStringLiteral("lgMRU"), QStringLiteral("Most-Recent-Client List"));
    lcbMRUActive = AddLayoutCheckBox(lgMRU, QStringLiteral("lcbMRUActive"),
                                     QStringLiteral("Show Most-Recent-Client List"));
    spnMRUNumber = AddSpinEdit(lgMRU, QStringLiteral("spnMRUNumber"), QStringLiteral("Number of Clients in List"), 1,
                               18, QStringLiteral("liMRUNumber"));

    for (QCheckBox* box : {lcbUseCustomOrder, lcbMRUActive})
        connect(box, &QCheckBox::toggled, this, [this] {
            if (FLoading == 0)
                UpdateControlStates();
        });
    connect(tbvwPrograms->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { UpdateControlStates(); });
    connect(btnMoveUp, &QPushButton::clicked, this, [this] {
        const int row = FocusedRow();
        if (row > 0)
            MoveRow(row, row - 1);
    });
    connect(btnMoveDn, &QPushButton::clicked, this, [this] {
        const int row = FocusedRow();
        if (row >= 0 && row < FPrograms->rowCount() - 1)
            MoveRow(row, row + 1);
    });
    connect(btnResetOrder, &QPushButton::clicked, this, &TfrmSetupRibbonBar::ResetOrder);
    UpdateControlStates();
}

void TfrmSetupRibbonBar::FillGrid(const TSetupCalculatorClasses& aClasses)
{
    std::vector<TProgramRow> rows;
    for (const TSetupCalculatorClass& c : aClasses)
        rows.push_back(
            {c.ClassName, c.Name, FSetupRibbonBar ? FSetupRibbonBar->GetVisibleOnRibbon(c) : c.VisibleOnRibbon});
    FPrograms->Reset(std::move(rows));
    if (FPrograms->RowCount() > 0)
        FocusRow(0);
}

int TfrmSetupRibbonBar::FocusedRow() const
{
    return tbvwPrograms->currentIndex().row();
}

void TfrmSetupRibbonBar::FocusRow(int aRow)
{
    tbvwPrograms->setCurrentIndex(FPrograms->index(aRow, pcProgram));
}

QStringList TfrmSetupRibbonBar::ShownClassNames() const
{
    QStringList names;
    for (const TProgramRow& row : FPrograms->Rows())
        names << row.ClassName;
    return names;
}

QList<bool> TfrmSetupRibbonBar::ShownVisibleFlags() const
{
    QList<bool> flags;
    for (const TProgramRow& row : FPrograms->Rows())
        flags << row.Visible;
    return flags;
}

void TfrmSetupRibbonBar::MoveRow(int aFrom, int aTo)
{
    if (!FPrograms->Move(aFrom, aTo))
        return;
    FocusRow(aTo);
    UpdateControlStates();
}

void TfrmSetupRibbonBar::StartRowDrag()
{
    FDragRecord = FocusedRow();
}

void TfrmSetupRibbonBar::DropRowOn(int aRow)
{
    if (FDragRecord >= 0 && aRow >= 0)
        MoveRow(FDragRecord, aRow);
}

void TfrmSetupRibbonBar::EndRowDrag()
{
    FDragRecord = -1;
}

void TfrmSetupRibbonBar::ResetOrder()
{
    FillGrid(GetSortedIndividualCalculatorClasses());
    UpdateControlStates();
}

void TfrmSetupRibbonBar::UpdateControlStates()
{
    const bool custom = lcbUseCustomOrder->isChecked();
    const int row = FocusedRow();
    tbvwPrograms->setEnabled(custom);
    btnResetOrder->setEnabled(custom);
    btnMoveUp->setEnabled(custom && row > 0);
    btnMoveDn->setEnabled(custom && row >= 0 && row < FPrograms->rowCount() - 1);
    spnMRUNumber->setEnabled(lcbMRUActive->isChecked());
}

void TfrmSetupRibbonBar::LoadSettings()
{
    ++FLoading;
    if (FSetupRibbonBar)
        lcbUseCustomOrder->setChecked(FSetupRibbonBar->CustomizePrograms());
    if (FConfig)
    {
        spnLargeIcons->SetValue(FConfig->LargeIconCount());
        lcbStatusBar->setChecked(FConfig->StatusVisible());
        lcbShowQuickAccessToollbar->setChecked(FConfig->ShowQuickAccessToolbar());
    }
    if (FMRUSetup)
    {
        lcbMRUActive->setChecked(FMRUSetup->Enabled());
        spnMRUNumber->SetValue(FMRUSetup->SaveCount());
    }
    FillGrid(FSetupRibbonBar ? FSetupRibbonBar->TooolOrderList() : GetIndividualCalculatorClasses());
    --FLoading;
    UpdateControlStates();
}

void TfrmSetupRibbonBar::SaveSettings()
{
    bool changed = false;
    const int largeIcons = static_cast<int>(spnLargeIcons->Value());
    if (FConfig)
    {
        changed = lcbStatusBar->isChecked() != FConfig->StatusVisible() || largeIcons != FConfig->LargeIconCount();
        FConfig->SetStatusVisible(lcbStatusBar->isChecked());
        FConfig->SetShowQuickAccessToolbar(lcbShowQuickAccessToollbar->isChecked());
        FConfig->SetLargeIconCount(largeIcons);
    }
    if (FSetupRibbonBar)
    {
        changed = changed || lcbUseCustomOrder->isChecked() != FSetupRibbonBar->CustomizePrograms();
        FSetupRibbonBar->SetCustomizePrograms(lcbUseCustomOrder->isChecked());
        for (int row = 0; row < FPrograms->RowCount(); ++row)
        {
            const TProgramRow& shown = FPrograms->At(row);
            const int index = FSetupRibbonBar->IndexOfTool(shown.ClassName);
            if (index < 0)
                continue;
            const TSetupCalculatorClass c = FSetupRibbonBar->TooolOrderList()[index];
            const bool visible = shown.Visible;
            if (visible != FSetupRibbonBar->GetVisibleOnRibbon(c))
            {
                FSetupRibbonBar->SetVisibleOnRibbon(c, visible);
                changed = true;
            }
            if (index != row && row < static_cast<int>(FSetupRibbonBar->TooolOrderList().size()))
            {
                FSetupRibbonBar->MoveTool(index, row);
                changed = true;
            }
        }
    }
    if (FMRUSetup)
    {
        FMRUSetup->SetEnabled(lcbMRUActive->isChecked());
        FMRUSetup->SetSaveCount(static_cast<int>(spnMRUNumber->Value()));
    }
    if (changed)
        DoSetupDataChanged(scdToolbarConfig);
}

void RegisterSetupRibbonBar()
{
    RegisterSetupForm(SetupFormClassOf<TfrmSetupRibbonBar>());
}
