/*
 * Shows the accumulation values of retirement accounts as tabs, one per account, each a tree grid
 * with band captions above and totals below, plus further tabs for an account's funds.
 * UpdateDisplay matches the tabs to a list of accounts, SetAccount points a frame's data sources
 * at the account's PreRetireValues, and ApplyDisplayOptions turns the option panel into a column
 * layout handed down to the grids. Refreshes come back from the sources through their OnRefresh
 * hooks. Two rules hold it together: tab i belongs to FAccumGrids[i], and grids are deleted before
 * the sources they read.
 */
#include "gap/ui/input/RetireActAccumulation.h"

#include "core/CmdLine.h"
#include "core/Config.h"
#include "gap/ui/GapSettingsText.h"
#include "gap/ui/GridColumnStrip.h"
#include "core/SetupPensionClass.h"
#include "core/SystemFolders.h"
#include "core/types/IniFiles.h"
#include "core/ui/EditHelpers.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/driver/RetireCalcs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString OptionsSection = u"TfrmRetireAccumGrids"_s;
const QString ExportSection = u"ExportData"_s;

// A captioned control named for the tests and the settings.
template <class TWidget>
TWidget* Named(const QString& aName, const QString& aCaption, QWidget* aParent)
{
    // Fits widget types that are constructed from a caption and a parent, such as the buttons and
    // boxes below.
    auto* widget = new TWidget(aCaption, aParent);
    widget->setObjectName(aName);
    return widget;
}

// Width of a money column: "($9,999,999)" with room to spare.
int MoneyColumnWidth(const QFontMetrics& aMetrics)
{
    // The sample has brackets and cents, so the width also holds once decimals are switched on;
    // SetShowDecimals does not refit the columns.
    return aMetrics.horizontalAdvance(u"($99,999,999.00)"_s) + 12;
}

}   // namespace

// ---------------------------------------------------------------- band and footer strips

// A strip above or below the tree view that lines up with its columns.
using TAccumStrip = TGridColumnStrip;

// Draws a captioned box over the columns of each visible band. It paints from its own copy of the
// layout, so a changed layout shows only after SetLayout, while the column positions are asked for
// again at each paint.
class TAccumBandStrip : public TAccumStrip
{
public:
    using TAccumStrip::TAccumStrip;
    void SetLayout(const TAccumColumnLayout& aLayout)
    {
        FLayout = aLayout;
        update();
    }

protected:
    // Only the height matters here, one text line plus 8 pixels; the vertical layout stretches the
    // strip to the width of the grid.
    QSize sizeHint() const override { return {100, fontMetrics().height() + 8}; }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setClipRect(rect());
        const QColor line = palette().color(QPalette::Mid);
        for (int b = 0; b < abBandCount; ++b)
        {
            if (!FLayout.BandVisible[static_cast<size_t>(b)])
                continue;
            // Starting from the two extremes, left stays above right when the band has no shown
            // column, and the test after the loop then skips the band.
            int left = INT_MAX;
            int right = INT_MIN;
            // A band becomes one box from its leftmost to its rightmost shown column, so its
            // columns have to stand side by side; a foreign column between them would be covered.
            for (int c = 0; c < accColumnCount; ++c)
                if (AccumColumns()[static_cast<size_t>(c)].Band == b && Shown(c))
                {
                    left = std::min(left, ColumnLeft(c));
                    right = std::max(right, ColumnLeft(c) + ColumnWidth(c));
                }
            if (left >= right)
                continue;
            // One pixel less each way, because drawRect puts its right and bottom lines just
            // outside the given size. Columns at 100 and 180, both 80 wide, give left 100, right
            // 260 and a width of 159, so the outline ends at pixel 259 and leaves 260 to the next
            // band.
            const QRect band(left, 0, right - left - 1, height() - 1);
            p.fillRect(band, palette().color(QPalette::Button));
            // Set again for each band, since the caption below changes the pen.
            p.setPen(line);
            p.drawRect(band);
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(band, Qt::AlignCenter, FLayout.BandCaptions[static_cast<size_t>(b)]);
        }
    }

private:
    TAccumColumnLayout FLayout;
};

// Paints the model's totals under the columns that have one. It stores no figures: each paint asks
// the model, so a reset or changed cells only have to trigger a repaint.
class TAccumFooterStrip : public TAccumStrip
{
public:
    TAccumFooterStrip(QTreeView* aView, TAccumTreeModel* aModel, QWidget* aParent)
        : TAccumStrip(aView, aParent), FModel(aModel)
    {
        connect(aModel, &QAbstractItemModel::modelReset, this, [this] { update(); });
        connect(aModel, &QAbstractItemModel::dataChanged, this, [this] { update(); });
    }
    // Empty for a column without a total, so callers such as FooterText need not ask first.
    QString Text(int aColumn) const
    {
        return AccumColumnHasTotal(aColumn) ? FModel->FormatTotal(FModel->ColumnTotal(aColumn)) : QString();
    }

protected:
    QSize sizeHint() const override { return {100, fontMetrics().height() + 8}; }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setClipRect(rect());
        p.fillRect(rect(), palette().color(QPalette::Window));
        p.setPen(palette().color(QPalette::WindowText));
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        for (int c = 0; c < accColumnCount; ++c)
        {
            if (!Shown(c) || !AccumColumnHasTotal(c))
                continue;
            // Starts 2 pixels in and ends 6 before the column's right edge, so totals of
            // neighbouring columns do not touch. A column at 200 that is 100 wide gives a cell
            // from 202 to 294.
            const QRect cell(ColumnLeft(c) + 2, 0, ColumnWidth(c) - 8, height());
            p.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, Text(c));
        }
    }

private:
    TAccumTreeModel* FModel;
};

// ---------------------------------------------------------------- one grid

TAccumGridView::TAccumGridView(TAccumDataSources& aSources, const QString& aName, QWidget* aParent) : QWidget(aParent)
{
    setObjectName(aName);
    FModel = new TAccumTreeModel(aSources, this);
    FView = new QTreeView(this);
    FView->setObjectName(u"tvwAccum"_s);
    FView->setModel(FModel);
    FView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FView->setSelectionBehavior(QAbstractItemView::SelectRows);
    FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets the view measure one row and use that height for the others, which keeps long grids
    // quick. It holds only while the rows are equally high.
    FView->setUniformRowHeights(true);
    FView->setSortingEnabled(false);
    FView->setAlternatingRowColors(true);
    FView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QHeaderView* header = FView->header();
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    // The wrap flag travels inside the alignment value, and the minimum height of two text lines
    // set next gives a wrapped caption its room.
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap));
    header->setMinimumHeight(2 * fontMetrics().height() + 8);
    FitColumns();

    // The strips take the view, so they are made after it. FitColumns above works on the view
    // alone and can run before they exist.
    FBands = new TAccumBandStrip(FView, this);
    FFooter = new TAccumFooterStrip(FView, FModel, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FBands);
    layout->addWidget(FView, 1);
    layout->addWidget(FFooter);
    // Transfer lines read across the whole row.
    connect(FModel, &QAbstractItemModel::modelReset, this, [this] {
        // A reset makes the tree view forget its spanned rows, so they are set again after each
        // one. This connection is made after setModel, so the view's own reset has already run
        // when the loop starts.
        for (int r = 0; r < FModel->TopCount(); ++r)
        {
            const QModelIndex parent = FModel->index(r, 0);
            for (int t = 0; t < FModel->rowCount(parent); ++t)
                FView->setFirstColumnSpanned(t, parent, true);
        }
    });
}

// Columns are hidden before FitColumns runs, because it divides the width among those still shown;
// the strips and the header are repainted last, when the positions are settled.
void TAccumGridView::ApplyLayout(const TAccumColumnLayout& aLayout)
{
    FLayout = aLayout;
    for (int c = 0; c < accColumnCount; ++c)
    {
        FView->setColumnHidden(c, !aLayout.Visible[static_cast<size_t>(c)]);
        FModel->SetCaption(c, aLayout.Captions[static_cast<size_t>(c)]);
    }
    FitColumns();
    FBands->SetLayout(aLayout);
    FFooter->update();
    FView->header()->viewport()->update();
}

void TAccumGridView::FitColumns()
{
    // Each shown column gets its share of the grid's width, at least what
    // its widest value needs and not so much that the eye loses the row.
    const QFontMetrics metrics = fontMetrics();
    const int money = MoneyColumnWidth(metrics);
    int shown = 0;
    for (int c = 0; c < accColumnCount; ++c)
        shown += FView->isColumnHidden(c) ? 0 : 1;
    // With 1200 pixels, 10 shown columns and a money width of 110, the share is 120 and is used as
    // it is. With 5 columns it would be 240 and is cut to 170; with 20 it would be 60 and is
    // raised to 110, so the view scrolls. With no column shown the division by zero is avoided.
    const int share = shown > 0 ? FView->viewport()->width() / shown : money;
    const int width = std::clamp(share, money, money + 60);
    QHeaderView* header = FView->header();
    for (int c = 0; c < accColumnCount; ++c)
        header->resizeSection(c, width);
    // The date column has its own lower bound. std::clamp needs the lower bound to be no greater
    // than the upper one, which holds here because the date sample is much shorter than the money
    // sample behind money.
    header->resizeSection(accDate, std::clamp(share, metrics.horizontalAdvance(u"00/00/0000"_s) + 44, money + 60));
}

void TAccumGridView::resizeEvent(QResizeEvent* aEvent)
{
    QWidget::resizeEvent(aEvent);
    FitColumns();
}

void TAccumGridView::SetShowDecimals(bool aValue)
{
    FModel->SetShowDecimals(aValue);
    // Repaints the totals directly, so their format changes without depending on a signal from the
    // model.
    FFooter->update();
}

void TAccumGridView::RefreshGrid()
{
    FModel->Refresh();
    // Closes the rows after the model is refilled, so transfer lines stay out of sight until a row
    // is opened.
    FView->collapseAll();
}

QString TAccumGridView::FooterText(int aColumn) const
{
    // Matches what the strip paints: nothing under a hidden column.
    return FView->isColumnHidden(aColumn) ? QString() : FFooter->Text(aColumn);
}

// ---------------------------------------------------------------- the frame of one account

TframeRetireActAccumulation::TframeRetireActAccumulation(QWidget* aOwner) : QWidget(aOwner)
{
    setObjectName(u"frameRetireActAccumulation"_s);
    grdData = new QTabWidget(this);
    grdData->setObjectName(u"grdData"_s);
    grdData->setDocumentMode(true);
    // The first tab is the account itself and stays for the life of the frame. The tabs after it
    // belong to funds and are rebuilt by SetAccount.
    lvlMain = new TAccumGridView(FAccumDS, u"lvlMain"_s, grdData);
    grdData->addTab(lvlMain, QString());
    // With a single tab there is nothing to choose; SetAccount shows the bar when the account has
    // funds.
    grdData->tabBar()->setVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grdData);
    // Either source asks for a refresh through its hook, and both lead to the same full refresh,
    // since rows and transfer lines share one model.
    FAccumDS.Accum().OnRefresh = [this] { lvlMain->RefreshGrid(); };
    FAccumDS.Txs().OnRefresh = [this] { lvlMain->RefreshGrid(); };
    // The grid's own menu is a developer's tool.
    if (DebugSwitchOn())
    {
        // The menu is made only in this branch, so AddFundLevel can tell from FPopup whether a
        // fund's grid gets it too.
        FPopup = new QMenu(this);
        FPopup->setObjectName(u"popGrid"_s);
        FPopup->addAction(u"&Export Grid to Excel File"_s, this, [this] {
            if (TAccumGridView* level = ActiveLevel())
                ExportGridToFile(u"Export Accumulation Grid"_s, level->View());
        });
        QAction* copy = FPopup->addAction(u"&Copy to Clipboard"_s, this, [this] { CopyToClipboard(); });
        copy->setShortcut(QKeySequence::Copy);
        lvlMain->View()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(lvlMain->View(), &QWidget::customContextMenuRequested, this,
                [this](const QPoint& aPos) { ShowPopup(aPos); });
    }
}

TframeRetireActAccumulation::~TframeRetireActAccumulation()
{
    // The views go before the sources they read.
    FAccumDS.Accum().OnRefresh = nullptr;
    // The hooks point at grids that are about to go, so they are cleared on the main pair and on
    // the fund pairs before anything is deleted.
    FAccumDS.Txs().OnRefresh = nullptr;
    for (int i = 0; i < FTSPDSs.Count(); ++i)
    {
        FTSPDSs.Items(i).Accum().OnRefresh = nullptr;
        FTSPDSs.Items(i).Txs().OnRefresh = nullptr;
    }
    // Left to Qt, the tabs would be deleted in the QWidget base destructor, after the members
    // FAccumDS and FTSPDSs are gone.
    delete grdData;
    grdData = nullptr;
}

void TframeRetireActAccumulation::ShowPopup(const QPoint& aPos)
{
    // Depends on sender(), so it has to be reached through a signal of the tree view; otherwise
    // the cast gives null and no menu opens. The position is in viewport coordinates, as scroll
    // areas report it, and is mapped from there.
    if (auto* view = qobject_cast<QTreeView*>(sender()))
        FPopup->popup(view->viewport()->mapToGlobal(aPos));
}

int TframeRetireActAccumulation::LevelCount() const
{
    return grdData->count();
}

// Gives null for an index without a tab, because widget() returns null there and the cast passes
// it on. Index 0 is the account's own grid.
TAccumGridView* TframeRetireActAccumulation::Level(int aIndex) const
{
    return qobject_cast<TAccumGridView*>(grdData->widget(aIndex));
}

TAccumGridView* TframeRetireActAccumulation::ActiveLevel() const
{
    return qobject_cast<TAccumGridView*>(grdData->currentWidget());
}

// removeTab only takes the page out of the tab widget, so the grid is deleted separately. The data
// pairs are cleared last, after the grids that read them; the account's own tab is not in
// FFundLevels and stays.
void TframeRetireActAccumulation::RemoveFundLevels()
{
    for (TAccumGridView* level : FFundLevels)
    {
        grdData->removeTab(grdData->indexOf(level));
        delete level;
    }
    FFundLevels.clear();
    FTSPDSs.Clear();
}

// The frame keeps the pointer and UpdateColumns reads through it later, so the account has to live
// until the next SetAccount. Columns are not laid out here: new fund grids show their full set of
// columns until UpdateColumns has run, which UpdateDisplay brings about through
// ApplyDisplayOptions. Null empties the grid and removes the fund tabs.
void TframeRetireActAccumulation::SetAccount(TRetireAccount* aAccount)
{
    FAct = aAccount;
    if (aAccount)
        FAccumDS.Accum().SetName(aAccount->Name());
    setUpdatesEnabled(false);
    RemoveFundLevels();
    const std::vector<TAccumFundLevel> funds = AccumFundLevels(aAccount);
    if (!funds.empty())
    {
        grdData->setTabText(0, aAccount->Name() + u" Account"_s);
        for (const TAccumFundLevel& fund : funds)
            AddFundLevel(fund.Name, fund.Values);
    }
    grdData->tabBar()->setVisible(!funds.empty());

    // The former account's transfers are dropped first, so they cannot appear under the new
    // account's rows, and stay dropped if the new values have none.
    FAccumDS.Txs().SetPreRetireValues(nullptr);
    if (aAccount)
    {
        TPreRetireValues* values = &aAccount->PreRetireValues();
        FAccumDS.Accum().SetPreRetireValues(values);
        // Transfers show only for values that have some.
        if (values->HasTxs())
            FAccumDS.Txs().SetPreRetireValues(values);
        lvlMain->RefreshGrid();
    }
    else
        FAccumDS.Accum().SetPreRetireValues(nullptr);
    setUpdatesEnabled(true);
}

void TframeRetireActAccumulation::AddFundLevel(const QString& aName, TPreRetireValues* aValues)
{
    // A fund without values or without itemized rows gets no tab.
    if (!aValues || aValues->ItemizedValues().Count() == 0)
        return;
    // The grid made below reads this pair for as long as it lives, so the pair has to stay in
    // FTSPDSs until RemoveFundLevels has deleted the grid.
    TAccumDataSources& pair = FTSPDSs.Add();
    pair.Accum().SetName(aName);
    pair.Accum().SetPreRetireValues(aValues);
    // A fund's tab is made long after the options were set, so it copies the value type, the
    // active state and, further down, the decimals that the account's own grid already has.
    pair.SetDisplayValueType(FAccumDS.DisplayValueType());
    pair.Accum().SetGridActive(FAccumDS.Accum().GridActive());
    auto* level = new TAccumGridView(pair, u"lvl"_s + aName, grdData);
    pair.Accum().OnRefresh = [level] { level->RefreshGrid(); };
    pair.Txs().OnRefresh = [level] { level->RefreshGrid(); };
    if (aValues->HasTxs())
        pair.Txs().SetPreRetireValues(aValues);
    level->SetShowDecimals(FShowDecimals);
    if (FPopup)
    {
        level->View()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(level->View(), &QWidget::customContextMenuRequested, this,
                [this](const QPoint& aPos) { ShowPopup(aPos); });
    }
    FFundLevels.push_back(level);
    grdData->addTab(level, aName);
    level->RefreshGrid();
}

void TframeRetireActAccumulation::SetGridActive(bool aValue)
{
    FAccumDS.SetGridActive(aValue);
    for (int i = 0; i < FTSPDSs.Count(); ++i)
        FTSPDSs.Items(i).SetGridActive(aValue);
}

// Unlike the two column switches below, this does not return early on an unchanged value.
// UpdateDisplay relies on that: after SetAccount it lays the columns out for the new account even
// when no option changed.
void TframeRetireActAccumulation::SetValueType(TAccumPreRetireValueType aValue)
{
    FAccumDS.SetDisplayValueType(aValue);
    FTSPDSs.SetDisplayValueType(aValue);
    UpdateColumns();
    lvlMain->View()->collapseAll();
}

// An unchanged value returns at once, which spares a new layout of the account's grid and its fund
// grids.
void TframeRetireActAccumulation::SetShowDetailBalances(bool aValue)
{
    if (FShowDetailBalances == aValue)
        return;
    FShowDetailBalances = aValue;
    UpdateColumns();
}

void TframeRetireActAccumulation::SetShowInterestClms(bool aValue)
{
    if (FShowInterestClms == aValue)
        return;
    FShowInterestClms = aValue;
    UpdateColumns();
}

void TframeRetireActAccumulation::SetShowDecimals(bool aValue)
{
    // Kept in the field as well, because AddFundLevel hands it to fund grids made later.
    FShowDecimals = aValue;
    for (int i = 0; i < LevelCount(); ++i)
        Level(i)->SetShowDecimals(aValue);
}

void TframeRetireActAccumulation::RefreshGrid()
{
    for (int i = 0; i < LevelCount(); ++i)
        Level(i)->RefreshGrid();
}

void TframeRetireActAccumulation::UpdateColumns()
{
    // The layout is worked out from the account's values, so without an account there is nothing
    // to lay out. Options set before that are kept in the fields and take effect with the next
    // call.
    if (!FAct)
        return;
    TAccumDisplayOptions options;
    options.ValueType = ValueType();
    options.ShowDetailBalances = FShowDetailBalances;
    options.ShowInterestClms = FShowInterestClms;
    // Fund tabs follow the account's own values.
    const TAccumColumnLayout layout = AccumColumnLayout(FAct->PreRetireValues(), options);
    for (int i = 0; i < LevelCount(); ++i)
        Level(i)->ApplyLayout(layout);
}

bool TframeRetireActAccumulation::ExportGrid(TAfterExportFileAction aAction)
{
    TAccumGridView* level = ActiveLevel();
    if (!level)
        return false;
    const QString file = ExportGridToFile(u"Export Retirement Values"_s, level->View());
    // No file name, or a name with no file on disk, counts as not exported: nothing is opened, and
    // ExportActiveGrid does not store the chosen action.
    if (file.isEmpty() || !QFileInfo::exists(file))
        return false;
    if (aAction == aeaOpenFile)
        ShellOpen(this, file);
    else if (aAction == aeaOpenFolder)
        ShowFileInExplorer(file);
    return true;
}

// Copies the whole active grid, whatever is selected or collapsed, as lines of cells parted by
// tabs. Hidden columns are left out of header and rows alike, so the cells line up. A transfer
// line is a single cell: one row with two transfers gives four lines, the header, the row and two
// texts.
void TframeRetireActAccumulation::CopyToClipboard()
{
    TAccumGridView* level = ActiveLevel();
    if (!level)
        return;
    QTreeView* view = level->View();
    TAccumTreeModel* model = level->Model();
    QStringList lines;
    QStringList header;
    for (int c = 0; c < accColumnCount; ++c)
        if (!view->isColumnHidden(c))
            header << model->headerData(c, Qt::Horizontal).toString();
    lines << header.join(u'\t');
    for (int r = 0; r < model->TopCount(); ++r)
    {
        QStringList cells;
        for (int c = 0; c < accColumnCount; ++c)
            if (!view->isColumnHidden(c))
                cells << model->index(r, c).data().toString();
        lines << cells.join(u'\t');
        const QModelIndex parent = model->index(r, 0);
        for (int t = 0; t < model->rowCount(parent); ++t)
            lines << model->index(t, 0, parent).data().toString();
    }
    QApplication::clipboard()->setText(lines.join(u'\n') + u'\n');
}

// ---------------------------------------------------------------- the window of accounts

TfrmRetireAccumGrids::TfrmRetireAccumGrids(QWidget* aOwner) : QWidget(aOwner)
{
    setObjectName(u"frmRetireAccumGrids"_s);
    // May come back empty, so each use of FPensionCfg is tested and the options then start
    // switched off.
    FPensionCfg = GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s);

    lgGrids = new QTabWidget(this);
    lgGrids->setObjectName(u"lgGrids"_s);
    lgGrids->setDocumentMode(true);
    btnDisplayOptions = new QToolButton(lgGrids);
    btnDisplayOptions->setObjectName(u"btnDisplayOptions"_s);
    btnDisplayOptions->setText(u"Display Options"_s);
    btnDisplayOptions->setCheckable(true);
    btnDisplayOptions->setAutoRaise(true);
    lgGrids->setCornerWidget(btnDisplayOptions, Qt::TopRightCorner);

    // The display options: a panel at the right that the corner button
    // shows and hides.
    dpnlDisplayOptions = new QWidget(this);
    dpnlDisplayOptions->setObjectName(u"dpnlDisplayOptions"_s);
    auto* panel = new QVBoxLayout(dpnlDisplayOptions);
    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(u"Display Options"_s, dpnlDisplayOptions);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* hide = new QToolButton(dpnlDisplayOptions);
    hide->setObjectName(u"btnHideDisplayOptions"_s);
    hide->setText(u"\u00D7"_s);
    hide->setAutoRaise(true);
    hide->setToolTip(u"Hide"_s);
    titleRow->addWidget(title, 1);
    titleRow->addWidget(hide);
    panel->addLayout(titleRow);

    auto* values = new QGroupBox(u"Grid Values"_s, dpnlDisplayOptions);
    values->setObjectName(u"lgGridValues"_s);
    auto* valuesLayout = new QVBoxLayout(values);
    lrbAnnualValues = Named<QRadioButton>(u"lrbAnnualValues"_s, u"Annual Values"_s, values);
    lrbItemizedValues = Named<QRadioButton>(u"lrbItemizedValues"_s, u"Itemized Values"_s, values);
    valuesLayout->addWidget(lrbAnnualValues);
    valuesLayout->addWidget(lrbItemizedValues);
    panel->addWidget(values);

    lgWarning = new QWidget(dpnlDisplayOptions);
    lgWarning->setObjectName(u"lgWarning"_s);
    auto* warning = new QVBoxLayout(lgWarning);
    warning->setContentsMargins(0, 0, 0, 0);
    auto* warningCaption = new QLabel(u"Warning:"_s, lgWarning);
    warningCaption->setFont(bold);
    auto* warningText = new QLabel(
        u"Selecting \"Itemized Values\" for \"Grid Values\" also changes the values in the corresponding report, "
        "which significantly increases the length of the reports, and the time required to print related reports."_s,
        lgWarning);
    warningText->setObjectName(u"lliWarning"_s);
    warningText->setWordWrap(true);
    QPalette error = warningText->palette();
    error.setColor(QPalette::WindowText, QColor(0xC0, 0, 0));
    warningText->setPalette(error);
    warning->addWidget(warningCaption);
    warning->addWidget(warningText);
    panel->addWidget(lgWarning);

    lcbShowDetailBalances =
        Named<QCheckBox>(u"lcbShowDetailBalances"_s, u"Show Detail Account Balance Columns"_s, dpnlDisplayOptions);
    lcbShowDecimals = Named<QCheckBox>(u"lcbShowDecimals"_s, u"Show Decimals"_s, dpnlDisplayOptions);
    panel->addWidget(lcbShowDetailBalances);
    panel->addWidget(lcbShowDecimals);

    panel->addWidget(new QLabel(u"Action After Exporting Grid"_s, dpnlDisplayOptions));
    icbAfterExportFileAction = new QComboBox(dpnlDisplayOptions);
    icbAfterExportFileAction->setObjectName(u"icbAfterExportFileAction"_s);
    icbAfterExportFileAction->addItem(u"None"_s, int(aeaNone));
    icbAfterExportFileAction->addItem(u"Open File"_s, int(aeaOpenFile));
    icbAfterExportFileAction->addItem(u"Open Folder"_s, int(aeaOpenFolder));
    panel->addWidget(icbAfterExportFileAction);
    auto* buttons = new QHBoxLayout;
    btnExportGrid = Named<QPushButton>(u"btnExportGrid"_s, u"Export Grid..."_s, dpnlDisplayOptions);
    btnCopyToClipboard = Named<QPushButton>(u"btnCopyToClipboard"_s, u"Copy to Clipboard"_s, dpnlDisplayOptions);
    buttons->addWidget(btnExportGrid);
    buttons->addWidget(btnCopyToClipboard);
    panel->addLayout(buttons);

    lgDebug = new QGroupBox(u"Debug"_s, dpnlDisplayOptions);
    lgDebug->setObjectName(u"lgDebug"_s);
    auto* debug = new QVBoxLayout(lgDebug);
    lcbShowInterestColumns = Named<QCheckBox>(u"lcbShowInterestColumns"_s, u"Show Interest Column(s)"_s, lgDebug);
    debug->addWidget(lcbShowInterestColumns);
    panel->addWidget(lgDebug);
    panel->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lgGrids, 1);
    layout->addWidget(dpnlDisplayOptions);

    {
        ++FLoading;
        lcbShowDetailBalances->setChecked(FPensionCfg && FPensionCfg->ShowDetailAccum());
        // The two radio buttons share a parent and exclude each other: annual is the start value,
        // and checking itemized takes its mark away. When the configuration does not say itemized,
        // the next line changes nothing.
        lrbAnnualValues->setChecked(true);
        lrbItemizedValues->setChecked(FPensionCfg && FPensionCfg->AccumPreRetireValueType() == aprvtItemized);
        lcbShowInterestColumns->setChecked(FPensionCfg && FPensionCfg->ShowInterestClms());
        const TMemIniFile* ini = GapSettingsText();
        lcbShowDecimals->setChecked(ini && ini->ReadBool(OptionsSection, u"chkShowDecimals"_s, false));
        // Passes the action's value as the row index, so the items above have to be added in the
        // order of the enum's values. ExportActiveGrid reads the item's data instead of its index.
        icbAfterExportFileAction->setCurrentIndex(
            AfterExportFileActionOf(ini ? ini->ReadInteger(ExportSection, u"AfterExportData"_s, 0) : 0));
        --FLoading;
    }
    // Hidden here, but the interest check box inside still counts: ApplyDisplayOptions reads its
    // state, which comes from the configuration.
    lgDebug->setVisible(false);
    lgWarning->setVisible(lrbItemizedValues->isChecked());
    // Cents are a developer's view.
    lcbShowDecimals->setVisible(DebugSwitchOn());
    // Measured after the visibility is settled, since hidden widgets do not count in the size
    // hint. A hint of 210 gives 236, one of 300 gives 306.
    dpnlDisplayOptions->setFixedWidth(std::max(dpnlDisplayOptions->sizeHint().width(), 230) + 6);
    ShowDisplayOptions(false);

    // clicked follows the user and not setChecked, so code that sets an option has to call
    // OptionsChanged itself, as SetPreRetireValueType does.
    for (QAbstractButton* option : std::initializer_list<QAbstractButton*>{
             lrbAnnualValues, lrbItemizedValues, lcbShowDetailBalances, lcbShowDecimals, lcbShowInterestColumns})
        connect(option, &QAbstractButton::clicked, this, [this] { OptionClicked(); });
    connect(btnDisplayOptions, &QToolButton::toggled, this, [this](bool aOn) { ShowDisplayOptions(aOn); });
    connect(hide, &QToolButton::clicked, this, [this] { ShowDisplayOptions(false); });
    connect(btnExportGrid, &QPushButton::clicked, this, [this] { ExportActiveGrid(); });
    connect(btnCopyToClipboard, &QPushButton::clicked, this, [this] {
        if (TframeRetireActAccumulation* frame = Frame(lgGrids->currentIndex()))
            frame->CopyToClipboard();
    });
    connect(lgGrids, &QTabWidget::currentChanged, this, [this] { UpdateActiveGrid(); });
}

TfrmRetireAccumGrids::~TfrmRetireAccumGrids()
{
    // Deletes the pages while the members of this class still exist. A refresh that the vanishing
    // tabs put on the timer is dropped together with its context object.
    ClearAccounts();
}

void TfrmRetireAccumGrids::ShowDisplayOptions(bool aShow)
{
    dpnlDisplayOptions->setVisible(aShow);
    // setChecked would emit toggled, which is connected to this very method; the blocker stops
    // that second call. The button has to follow, as the panel can also be closed by its own hide
    // button.
    const QSignalBlocker block(btnDisplayOptions);
    btnDisplayOptions->setChecked(aShow);
}

TframeRetireActAccumulation* TfrmRetireAccumGrids::Frame(int aIndex) const
{
    // Null for an index out of range, which includes the -1 that currentIndex gives without tabs,
    // so callers only test the pointer.
    return aIndex >= 0 && aIndex < AccountCount() ? FAccumGrids[static_cast<size_t>(aIndex)] : nullptr;
}

void TfrmRetireAccumGrids::ApplyDisplayOptions(TframeRetireActAccumulation* aFrame) const
{
    aFrame->SetShowDetailBalances(lcbShowDetailBalances->isChecked());
    aFrame->SetValueType(lrbItemizedValues->isChecked() ? aprvtItemized : aprvtAnnualized);
    aFrame->SetShowInterestClms(lcbShowInterestColumns->isChecked());
    // The check box can be on from the settings while it is hidden, so its state counts only with
    // the debug switch.
    aFrame->SetShowDecimals(DebugSwitchOn() && lcbShowDecimals->isChecked());
}

void TfrmRetireAccumGrids::OptionClicked()
{
    if (FLoading > 0)
        return;
    OptionsChanged();
}

void TfrmRetireAccumGrids::OptionsChanged()
{
    // Skipped with FPersistSettings off or without a configuration; the frames below take the
    // options in either case.
    if (FPersistSettings && FPensionCfg)
    {
        FPensionCfg->SetAccumPreRetireValueType(lrbItemizedValues->isChecked() ? aprvtItemized : aprvtAnnualized);
        FPensionCfg->SetShowDetailAccum(lcbShowDetailBalances->isChecked());
    }
    lgWarning->setVisible(lrbItemizedValues->isChecked());
    for (TframeRetireActAccumulation* frame : FAccumGrids)
        ApplyDisplayOptions(frame);
}

TAccumPreRetireValueType TfrmRetireAccumGrids::PreRetireValueType() const
{
    return lrbItemizedValues->isChecked() ? aprvtItemized : aprvtAnnualized;
}

void TfrmRetireAccumGrids::SetPreRetireValueType(TAccumPreRetireValueType aValue)
{
    // Returns only when both the configuration and the radio buttons already have the value.
    // Without a configuration the value is applied on each call.
    if (FPensionCfg && FPensionCfg->AccumPreRetireValueType() == aValue && PreRetireValueType() == aValue)
        return;
    {
        ++FLoading;
        (aValue == aprvtItemized ? lrbItemizedValues : lrbAnnualValues)->setChecked(true);
        --FLoading;
    }
    if (FPensionCfg)
        FPensionCfg->SetAccumPreRetireValueType(aValue);
    OptionsChanged();
}

// Reuses the pages that exist, adds missing ones at the end and removes surplus ones from the end,
// so tab i and FAccumGrids[i] stay a pair. The frames keep pointers to the accounts, which
// therefore have to outlive the display or be replaced by another call.
void TfrmRetireAccumGrids::UpdateDisplay(const TRetireAccounts& aAccounts)
{
    setUpdatesEnabled(false);
    const int active = lgGrids->currentIndex();
    {
        // Adding, removing and selecting tabs would emit currentChanged several times while the
        // list is half built. UpdateActiveGrid is called once at the end in its place.
        const QSignalBlocker block(lgGrids);
        for (int i = 0; i < aAccounts.Count(); ++i)
        {
            TRetireAccount* act = aAccounts.Items(i);
            TframeRetireActAccumulation* frame;
            QWidget* page;
            if (i >= lgGrids->count())
            {
                page = new QWidget(lgGrids);
                auto* pageLayout = new QVBoxLayout(page);
                pageLayout->setContentsMargins(0, 0, 0, 0);
                frame = new TframeRetireActAccumulation(page);
                int n = 0;
                // Looks for the first free number, so the name is unique in this window: with 0
                // and 1 taken the new frame gets 2. The frame itself is not found, as its name has
                // no number yet.
                while (findChild<QWidget*>(u"frameRetireActAccumulation%1"_s.arg(n)))
                    ++n;
                frame->setObjectName(u"frameRetireActAccumulation%1"_s.arg(n));
                ApplyDisplayOptions(frame);
                FAccumGrids.push_back(frame);
                pageLayout->addWidget(frame, 1);
                auto* footnote = new QWidget(page);
                footnote->setObjectName(u"lgFootnote%1"_s.arg(i));
                auto* footnoteLayout = new QHBoxLayout(footnote);
                footnoteLayout->setContentsMargins(6, 4, 6, 4);
                auto* note = new QLabel(u"Note:"_s, footnote);
                QFont bold = note->font();
                bold.setBold(true);
                note->setFont(bold);
                auto* text = new QLabel(footnote);
                text->setObjectName(u"lliFootnote%1"_s.arg(i));
                text->setWordWrap(true);
                footnoteLayout->addWidget(note, 0, Qt::AlignTop);
                footnoteLayout->addWidget(text, 1);
                pageLayout->addWidget(footnote);
                lgGrids->addTab(page, QString());
            }
            else
            {
                page = lgGrids->widget(i);
                frame = FAccumGrids[static_cast<size_t>(i)];
            }
            lgGrids->setTabText(i, act->Name());
            // Found by tab index, which works because pages are added and removed only at the end,
            // so a page keeps the index it was named with.
            auto* footnote = page->findChild<QWidget*>(u"lgFootnote%1"_s.arg(i));
            auto* text = page->findChild<QLabel*>(u"lliFootnote%1"_s.arg(i));
            footnote->setVisible(!act->Footnote().isEmpty());
            text->setText(act->Footnote());
            frame->SetAccount(act);
            // Has to follow SetAccount, which leaves the columns alone; this lays them out for the
            // account just set and covers its new fund tabs.
            ApplyDisplayOptions(frame);
        }
        while (lgGrids->count() > aAccounts.Count())
        {
            TframeRetireActAccumulation* frame = FAccumGrids.back();
            // Lets go of the account and deletes the fund grids before the page, and the frame
            // with it, is deleted. The entry in FAccumGrids goes in the same round as the tab.
            frame->SetAccount(nullptr);
            FAccumGrids.pop_back();
            QWidget* page = lgGrids->widget(lgGrids->count() - 1);
            lgGrids->removeTab(lgGrids->count() - 1);
            delete page;
        }
        for (TframeRetireActAccumulation* frame : FAccumGrids)
            frame->UpdateColumns();
        // Keeps the user's tab where it can. With tab 4 of five accounts active and three left,
        // index 4 is out of range and the last tab, 2, is taken; with no tab before (-1) the first
        // one is.
        if (lgGrids->count() > 0)
            lgGrids->setCurrentIndex(active >= 0 && active < lgGrids->count() ? active
                                     : active < 0                             ? 0
                                                                              : lgGrids->count() - 1);
    }
    setUpdatesEnabled(true);
    UpdateActiveGrid();
}

void TfrmRetireAccumGrids::ClearAccounts()
{
    while (lgGrids->count() > 0)
    {
        // removeTab leaves the page alive, so it is deleted here; its frame goes with it as a
        // child and clears its own grids and hooks.
        QWidget* page = lgGrids->widget(0);
        lgGrids->removeTab(0);
        delete page;
    }
    FAccumGrids.clear();
}

void TfrmRetireAccumGrids::SetGridsActive(bool aValue)
{
    for (TframeRetireActAccumulation* frame : FAccumGrids)
        frame->SetGridActive(aValue);
}

void TfrmRetireAccumGrids::UpdateActiveGrid()
{
    // Waits for the event loop, so a tab change in the middle of ClearAccounts is handled only
    // once FAccumGrids is empty and holds no deleted frames. With this as context, the call is
    // dropped if the window goes first.
    QTimer::singleShot(0, this, [this] { RefreshActiveGrid(); });
}

void TfrmRetireAccumGrids::RefreshActiveGrid()
{
    if (TframeRetireActAccumulation* frame = Frame(lgGrids->currentIndex()))
        frame->RefreshGrid();
}

bool TfrmRetireAccumGrids::ExportActiveGrid()
{
    TframeRetireActAccumulation* frame = Frame(lgGrids->currentIndex());
    if (!frame)
        return false;
    // The item's data is turned back into an action by the same function that reads the stored
    // setting.
    const auto action = AfterExportFileActionOf(icbAfterExportFileAction->currentData().toInt());
    if (!frame->ExportGrid(action))
        return false;
    // The action is remembered only after an export that worked, not when the combo box changes.
    if (TMemIniFile* ini = GapSettingsText())
        ini->WriteInteger(ExportSection, u"AfterExportData"_s, int(action));
    return true;
}

// ---------------------------------------------------------------- one account's window

TfrmActAccumGrid::TfrmActAccumGrid(QWidget* aOwner, TRetireCalcs& aCalcs)
    : QWidget(aOwner, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"frmActAccumGrid"_s);
    setWindowTitle(u"Account Accumulation Values"_s);
    // Closing only hides the window, so it can be shown again with its grids.
    setAttribute(Qt::WA_DeleteOnClose, false);
    FGrids = new TfrmRetireAccumGrids(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FGrids);
    FGrids->SetPreRetireValueType(aprvtItemized);
    FGrids->SetPersistSettings(false);
    // The list is built on the calculation's account manager, so aCalcs has to outlive this
    // window.
    FActs = std::make_unique<TRetireAccounts>(&aCalcs.ActMgr());
    resize(1000, 560);
}

TfrmActAccumGrid::~TfrmActAccumGrid() = default;

// Shows a single account by way of a list of one. With null the list stays empty and UpdateDisplay
// removes the tabs; the manager then comes from FActs, as there is no account to ask.
void TfrmActAccumGrid::UpdateAct(TRetireAccount* aAccount)
{
    TRetireAccounts accounts(aAccount ? aAccount->ActMgr() : FActs->Manager());
    if (aAccount)
    {
        // The window shows what the account is now.
        if (aAccount->GetDirty())
            aAccount->Calculate();
        // Added after the recalculation, so UpdateDisplay, which reads the name, footnote and
        // values, finds the current ones.
        accounts.AddAct(aAccount);
    }
    FGrids->UpdateDisplay(accounts);
    // Has to follow UpdateDisplay, because frames it has just made are not reached by an earlier
    // call.
    FGrids->SetGridsActive(true);
}

// Shows the window's own list FActs, in place of an account shown through UpdateAct.
void TfrmActAccumGrid::UpdateActs()
{
    FGrids->UpdateDisplay(*FActs);
    FGrids->SetGridsActive(true);
}
