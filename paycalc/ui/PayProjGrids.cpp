/*
 * Shows the projection's yearly records in two grids and keeps columns, rows and arrangement in
 * step with the configuration menu. A column's position equals its item number in the pai or pdi
 * enumeration, so captions, bands, values, footers and hidden flags share one index. UpdateDisplay
 * is the full refresh: columns, arrangement, view type, recalculation in the print data module,
 * then the rows. The footer switch just refills the rows, and the separate-deposit switches just
 * reconfigure the columns. View and layout are read from the settings at construction and written
 * back at destruction.
 */
#include "paycalc/ui/PayProjGrids.h"

#include "core/types/FormatPictures.h"
#include "core/ui/EditHelpers.h"
#include "paycalc/PayProjPrint.h"
#include "paycheck/Employer.h"
#include "paycheck/PaySetup.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// A grid whose column captions follow the employer's plans; each header
// shows its band's caption above the column's.
template <class Row>
class TBandedRowsModel : public TColumnModel<Row>
{
public:
    // aBands needs an entry for each column, because headerData checks the section against
    // FCaptions and then uses it to index FBands as well.
    TBandedRowsModel(std::vector<TColumn<Row>> aColumns, std::vector<QString> aBands, QObject* aParent)
        : TColumnModel<Row>(std::move(aColumns), aParent), FBands(std::move(aBands))
    {
        // aColumns has been moved into the base by now, so the captions are read back from the
        // base model. They are kept as a copy that SetCaption can change without touching the
        // column definitions.
        for (int c = 0; c < this->ColumnCount(); ++c)
            FCaptions.push_back(this->Column(c).Caption);
    }
    void SetCaption(int aColumn, const QString& aCaption)
    {
        // An unchanged caption returns early, so ConfigureColumns can set the plan captions at
        // each refresh without making the views redraw their headers.
        if (aColumn < 0 || aColumn >= static_cast<int>(FCaptions.size()) ||
            FCaptions[static_cast<std::size_t>(aColumn)] == aCaption)
            return;
        FCaptions[static_cast<std::size_t>(aColumn)] = aCaption;
        emit this->headerDataChanged(Qt::Horizontal, aColumn, aColumn);
    }
    QString Caption(int aColumn) const { return FCaptions.at(static_cast<std::size_t>(aColumn)); }
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override
    {
        // The bands hold a line break themselves, so a header has three lines, such as
        // "End-Of-Year", "Balances", "Total Value". A band with one line of text starts with an
        // empty line to keep the captions level.
        if (aOrientation == Qt::Horizontal && aRole == Qt::DisplayRole && aSection >= 0 &&
            aSection < static_cast<int>(FCaptions.size()))
            return FBands[static_cast<std::size_t>(aSection)] + u'\n' + FCaptions[static_cast<std::size_t>(aSection)];
        return TColumnModel<Row>::headerData(aSection, aOrientation, aRole);
    }

private:
    std::vector<QString> FBands;
    std::vector<QString> FCaptions;
};

using TAccumModel = TBandedRowsModel<TPayProjAccumGridRow>;

// The first row's zero deposits or distributions show empty.
bool MiddleBand(int aItem, bool aDistribution)
{
    // Both tests rely on the enumerations keeping these items together: 3 to 8 in the payout grid,
    // 3 to 11 in the accumulation grid. A new item between them joins the band.
    return aDistribution ? aItem >= pdiTSADist && aItem <= pdiTotalDist
                         : aItem >= paiTSAEEDep && aItem <= paiOtherActDep;
}

// Says which columns get a footer total: accumulation items 3 to 10, payout items 3 to 6 and 8.
// Year-end balances are left out, since each one already contains the money of the year before and
// a sum would count it again.
bool FooterSummed(int aItem, bool aDistribution)
{
    if (aDistribution)
        return (aItem >= pdiTSADist && aItem <= pdi457RothDist) || aItem == pdiTotalDist;
    return aItem >= paiTSAEEDep && aItem <= pai457RothEEDep;
}

// Makes one column per caption, whose index is the item it shows. The order of aCaptions must
// therefore follow the enumeration of the grid.
std::vector<TColumn<TPayProjAccumGridRow>> GridColumns(const std::vector<const char*>& aCaptions, bool aDistribution)
{
    using R = TPayProjAccumGridRow;
    std::vector<TColumn<R>> columns;
    for (int item = 0; item < static_cast<int>(aCaptions.size()); ++item)
    {
        TColumn<R> column;
        column.Caption = QString::fromLatin1(aCaptions[static_cast<std::size_t>(item)]);
        // The order of the tests matters. The label column comes first so that the footer can say
        // "Total"; the footer's unsummed cells are emptied next, or its default age of 0 would be
        // printed as a number. The item and the grid kind are captured by value because the model
        // calls this long after the loop has ended.
        column.Text = [item, aDistribution](const R& aRow) -> QString {
            if (item == 0)
                return aRow.Footer ? u"Total"_s : PayProjYearLabel(aRow.Record, aDistribution);
            if (aRow.Footer && !FooterSummed(item, aDistribution))
                return QString();
            if (item == 1)
                return QString::number(aRow.Age);
            if (item == 2)
                return FormatDateTime(u"mmm, yyyy"_s, aRow.Date);
            // A row with fewer values than the grid has columns reads as zero here instead of
            // reaching past the end of the vector.
            const double value = item < static_cast<int>(aRow.Values.size()) ? aRow.Values[static_cast<std::size_t>(item)] : 0;
            // The second argument asks for an empty cell on zero and is true for the deposits or
            // distributions of record 0. The footer has to be excluded explicitly because its
            // Record is also 0 by default.
            return PayProjGridMoney(value, !aRow.Footer && aRow.Record == 0 && MiddleBand(item, aDistribution));
        };
        column.Alignment = (item == 0 ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter;
        columns.push_back(std::move(column));
    }
    return columns;
}

// aSecond and aThird are the first items of the second and third band. For the accumulation grid
// they are 3 and 12, so items 0 to 2 get aFirst, 3 to 11 aMiddle and 12 to 17 aLast.
std::vector<QString> Bands(int aCount, int aSecond, int aThird, const QString& aFirst, const QString& aMiddle,
                           const QString& aLast)
{
    std::vector<QString> bands;
    for (int i = 0; i < aCount; ++i)
        bands.push_back(i < aSecond ? aFirst : i < aThird ? aMiddle : aLast);
    return bands;
}

// Copies one accumulation record into values addressed by item. aRecord is the index in the full
// list and not the row on screen, so the year label and the rule for the first record also hold in
// the summary view.
TPayProjAccumGridRow AccumRow(const TPayProjAccumYear& aYear, int aRecord)
{
    TPayProjAccumGridRow row;
    row.Record = aRecord;
    row.Age = aYear.Age();
    row.Date = aYear.Date();
    // Items 0 to 2 stay zero in the vector; their columns take the text from Record, Age and Date.
    row.Values.assign(paiCount, 0);
    auto& v = row.Values;
    // The employee, employer and total deposits are all stored, whichever of them show. Switching
    // between separate and total columns therefore needs no new rows.
    v[paiTSAEEDep] = aYear.TSA().EEDeposit();
    v[paiTSAERDep] = aYear.TSA().ERDeposit();
    v[paiTSATtlDep] = aYear.TSA().TotalDeposits();
    v[paiTSARothEEDep] = aYear.TSARoth().EEDeposit();
    v[pai457EEDep] = aYear.Four57().EEDeposit();
    v[pai457ERDep] = aYear.Four57().ERDeposit();
    v[pai457TtlDep] = aYear.Four57().TotalDeposits();
    v[pai457RothEEDep] = aYear.Four57Roth().EEDeposit();
    v[paiOtherActDep] = aYear.Other().EEDeposit();
    v[paiTSAValue] = aYear.TSA().Balance();
    v[paiTSARothValue] = aYear.TSARoth().Balance();
    v[pai457Value] = aYear.Four57().Balance();
    v[pai457RothValue] = aYear.Four57Roth().Balance();
    v[paiOtherValue] = aYear.Other().Balance();
    v[paiTtlBalance] = aYear.TotalBalance();
    return row;
}

// The payout counterpart of AccumRow. It fills the same row type under another name, which lets
// both grids share the model class, the column texts and ShownRows.
TPayProjDistGridRow DistRow(const TPayProjDistYear& aYear, int aRecord)
{
    TPayProjDistGridRow row;
    row.Record = aRecord;
    row.Age = aYear.Age();
    row.Date = aYear.Date();
    row.Values.assign(pdiCount, 0);
    auto& v = row.Values;
    v[pdiTSADist] = aYear.TSA().Dist();
    v[pdiTSARothDist] = aYear.TSARoth().Dist();
    v[pdi457Dist] = aYear.Four57().Dist();
    v[pdi457RothDist] = aYear.Four57Roth().Dist();
    v[pdiOtherActDist] = aYear.Other().Dist();
    v[pdiTotalDist] = aYear.TotalDist();
    v[pdiTSAValue] = aYear.TSA().Balance();
    v[pdiTSARothValue] = aYear.TSARoth().Balance();
    v[pdi457Value] = aYear.Four57().Balance();
    v[pdi457RothValue] = aYear.Four57Roth().Balance();
    v[pdiOtherActsValue] = aYear.Other().Balance();
    v[pdiTotalValue] = aYear.TotalBalance();
    return row;
}

// The rows a view shows of a list of records, and the footer's totals.
template <class TList, class F>
std::vector<TPayProjAccumGridRow> ShownRows(const TList& aList, TPayProjectionShowing aView, bool aFooter, int aItems,
                                            bool aDistribution, F aMakeRow)
{
    std::vector<TPayProjAccumGridRow> rows;
    const int n = aList.Count();
    // The print data module decides how many rows the view has for n records; with no rows the
    // result stays empty and gets no footer either.
    const int shown = TdmPayProjPrint::GetRecordCount(aView, n);
    for (int r = 0; r < shown; ++r)
    {
        // In the summary view row r stands for a record picked by the print data module; in the
        // detail view row and record index are the same.
        const int record = aView == ppsSummary ? TdmPayProjPrint::GetSummaryModeIdx(r, n) : r;
        rows.push_back(aMakeRow(*aList[record], record));
    }
    if (aFooter && !rows.empty())
    {
        // The footer adds up the rows made above, so it covers the years on display: three shown
        // rows with a deposit of 1,000 each give 3,000. Age and date keep their defaults, which
        // the column texts blank out for a footer.
        TPayProjAccumGridRow total;
        total.Footer = true;
        total.Values.assign(static_cast<std::size_t>(aItems), 0);
        for (const TPayProjAccumGridRow& row : rows)
            for (int item = 0; item < aItems; ++item)
                if (FooterSummed(item, aDistribution))
                    total.Values[static_cast<std::size_t>(item)] += row.Values[static_cast<std::size_t>(item)];
        // The footer is appended after the loop because growing the vector while iterating over it
        // would invalidate the iteration.
        rows.push_back(std::move(total));
    }
    return rows;
}

// The view does not own aModel; the page does, as the models' parent. The grid itself has no
// parent until the constructor puts it into a group's layout.
QTableView* MakeGrid(const QString& aName, QAbstractItemModel* aModel)
{
    auto* grid = new QTableView;
    grid->setObjectName(aName);
    grid->setModel(aModel);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    // With this policy the view emits customContextMenuRequested instead of opening a menu itself;
    // the constructor connects that signal to the grid's own menu.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    return grid;
}

// Builds tab-separated text of what the user sees: hidden columns are skipped in the header and in
// the rows alike, so that the columns stay aligned, and a footer row is included like the others.
QString GridText(const QTableView* aGrid)
{
    const QAbstractItemModel* model = aGrid->model();
    QStringList lines;
    QStringList header;
    // Header captions span several lines, so their breaks become spaces to keep the header on one
    // text line. Trimming removes the space left by a band that starts with an empty line.
    for (int c = 0; c < model->columnCount(); ++c)
        if (!aGrid->isColumnHidden(c))
            header << model->headerData(c, Qt::Horizontal).toString().replace(u'\n', u' ').trimmed();
    lines << header.join(u'\t');
    for (int r = 0; r < model->rowCount(); ++r)
    {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            if (!aGrid->isColumnHidden(c))
                cells << model->index(r, c).data().toString();
        lines << cells.join(u'\t');
    }
    return lines.join(u"\r\n"_s);
}

}   // namespace

// Builds models, grids, menus and both arrangements, then applies the stored settings. No rows are
// loaded here; that is left to UpdateDisplay.
TframePayProjCalcGrids::TframePayProjCalcGrids(QWidget* aOwner, TdmPayCalc* aDMPayCalc,
                                               TdmPayProjPrint* admPayProjPrint)
    : TframePayProjBaseCalc(aOwner, aDMPayCalc, admPayProjPrint, u"framePayProjCalcGrids"_s)
{
    setProperty("HelpContext", HelpContext);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    header->addStretch(1);
    header->addWidget(btnConfig);
    layout->addLayout(header);

    // These captions are starting texts in item order. ConfigureColumns replaces those of the two
    // employer plans with the plan names.
    FAccumRows = new TAccumModel(
        GridColumns({"End of Year", "Age", "Date", "EE TSA Dep", "ER TSA Dep", "Ttl TSA Dep", "EE TSA Roth Dep",
                     "EE 457 Dep", "ER 457 Dep", "Ttl 457 Dep", "EE 457 Roth Dep", "Other Act Dep", "TSA Balance",
                     "TSA Roth Balance", "457 Balance", "457 Roth Balance", "Other Account(s) Balance", "Total Value"},
                    false),
        Bands(paiCount, paiTSAEEDep, paiTSAValue, u"End of\nCalendar Year"_s, u"\nContributions"_s,
              u"End-Of-Year\nBalances"_s),
        this);
    FDistRows = new TAccumModel(
        GridColumns({"End of Year", "Age", "Date", "TSA", "TSA Roth", "457", "457 Roth", "Other Account(s) Dist",
                     "Total Monthly", "TSA", "TSA Roth", "457", "457 Roth", "Other Account(s)", "Total Value"},
                    true),
        Bands(pdiCount, pdiTSADist, pdiTSAValue, u"\n"_s, u"Monthly\nDistributions"_s, u"End-Of-Year\nBalances"_s),
        this);
    bndvwAccum = MakeGrid(u"bndvwAccum"_s, FAccumRows);
    bndvwDist = MakeGrid(u"bndvwDist"_s, FDistRows);
    // The date columns are hidden here and ConfigureColumns leaves them alone, whereas it sets the
    // plan columns anew at each call.
    bndvwAccum->setColumnHidden(paiDate, true);
    bndvwAccum->setColumnHidden(paiOtherActDep, true);
    bndvwDist->setColumnHidden(pdiDate, true);
    QMenu* accumMenu = GridMenu(bndvwAccum, u"Export Accumulation Years"_s);
    QMenu* distMenu = GridMenu(bndvwDist, u"Export Distribution Years"_s);
    // A scroll area reports the position relative to its viewport, so the viewport has to
    // translate it; the grid's own origin would be off by the header.
    connect(bndvwAccum, &QWidget::customContextMenuRequested, this,
            [this, accumMenu](const QPoint& aAt) { accumMenu->popup(bndvwAccum->viewport()->mapToGlobal(aAt)); });
    connect(bndvwDist, &QWidget::customContextMenuRequested, this,
            [this, distMenu](const QPoint& aAt) { distMenu->popup(bndvwDist->viewport()->mapToGlobal(aAt)); });

    // Wraps a grid and its description label in one widget that can be moved as a unit between
    // splitter and tabs. aDescrip is a reference to the pointer, so the page's member is set here.
    // The label stays hidden until UpdateDisplay finds the summary view.
    const auto group = [](const QString& aName, QLabel*& aDescrip, const QString& aDescripName, QTableView* aGrid) {
        auto* box = new QWidget;
        box->setObjectName(aName);
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(2, 2, 2, 2);
        aDescrip = new QLabel;
        aDescrip->setObjectName(aDescripName);
        aDescrip->setWordWrap(true);
        aDescrip->hide();
        v->addWidget(aDescrip);
        v->addWidget(aGrid, 1);
        return box;
    };
    lgAccum = group(u"lgAccum"_s, lblAccumDescrip, u"lblAccumDescrip"_s, bndvwAccum);
    lgDist = group(u"lgDist"_s, lblDistDescrip, u"lblDistDescrip"_s, bndvwDist);
    FArrangements = new QStackedWidget;
    splGrids = new QSplitter(Qt::Vertical);
    splGrids->setObjectName(u"splGrids"_s);
    tabGrids = new QTabWidget;
    tabGrids->setObjectName(u"tabGrids"_s);
    FArrangements->addWidget(splGrids);
    FArrangements->addWidget(tabGrids);
    layout->addWidget(FArrangements, 1);

    dxpumConfig = new QMenu(this);
    dxpumConfig->setObjectName(u"dxpumConfig"_s);
    dxpumConfig->addSection(u"Grid Layout"_s);
    // Action groups are exclusive by default, so the two actions of each group behave like radio
    // buttons.
    auto* layouts = new QActionGroup(this);
    actVertical = dxpumConfig->addAction(u"Vertical"_s);
    actTabs = dxpumConfig->addAction(u"Tabs"_s);
    dxpumConfig->addSection(u"Grid Content"_s);
    auto* views = new QActionGroup(this);
    actDetails = dxpumConfig->addAction(u"Detail View (Every Year)"_s);
    actSummary = dxpumConfig->addAction(u"Summary View"_s);
    for (auto [action, inGroup] : {std::pair{actVertical, layouts}, std::pair{actTabs, layouts},
                                   std::pair{actDetails, views}, std::pair{actSummary, views}})
    {
        action->setCheckable(true);
        inGroup->addAction(action);
        // The triggered signal comes from a user's choice and not from setChecked, so applying the
        // settings further down does not start a refresh of a half-built page.
        connect(action, &QAction::triggered, this, [this] { UpdateDisplay(); });
    }
    sepTSA = dxpumConfig->addSection(QString());
    actTSASeparate = dxpumConfig->addAction(u"Show Employee and Employer Deposits Separately"_s);
    sep457 = dxpumConfig->addSection(QString());
    act457Separate = dxpumConfig->addAction(u"Show Employee and Employer Deposits Separately"_s);
    actTSASeparate->setObjectName(u"actTSASeparate"_s);
    act457Separate->setObjectName(u"act457Separate"_s);
    for (QAction* action : {actTSASeparate, act457Separate})
    {
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this] { ConfigureColumns(); });
    }
    dxpumConfig->addSection(u"Option"_s);
    actShowFooters = dxpumConfig->addAction(u"Show Grid Footers"_s);
    actShowFooters->setCheckable(true);
    actShowFooters->setChecked(true);
    connect(actShowFooters, &QAction::triggered, this, [this] { FillRows(); });

    // Without settings the page starts with the detail view and the vertical layout.
    const TPaySetup* setup = PayConfig();
    ((setup && setup->PayProjShowing() == ppsSummary) ? actSummary : actDetails)->setChecked(true);
    ((setup && setup->PayProjGridLayout() == ppglTabs) ? actTabs : actVertical)->setChecked(true);
    // Set here as well as in UpdateDisplay, so that a page destroyed before its first refresh
    // writes back the view it was given.
    FViewType = actSummary->isChecked() ? ppsSummary : ppsDetails;
    ArrangeGrids();
}

TframePayProjCalcGrids::~TframePayProjCalcGrids()
{
    // The actions are children of the page and are still alive in the destructor's body, so the
    // layout can be read from the menu's check.
    if (TPaySetup* setup = PayConfig())
    {
        setup->SetPayProjShowing(FViewType);
        setup->SetPayProjGridLayout(actTabs->isChecked() ? ppglTabs : ppglVert);
    }
}

QMenu* TframePayProjCalcGrids::GridMenu(QTableView* aGrid, const QString& aExportTitle)
{
    auto* menu = new QMenu(aGrid);
    connect(menu->addAction(u"Save Data to File..."_s), &QAction::triggered, this,
            [aGrid, aExportTitle] { ExportGridToFile(aExportTitle, aGrid); });
    connect(menu->addAction(u"Copy to Clipboard"_s), &QAction::triggered, this,
            [aGrid] { QApplication::clipboard()->setText(GridText(aGrid)); });
    return menu;
}

// Prefers the active paycheck's employer and falls back to the print data module's. The result may
// be null, and callers pass it on as such.
const TEmployer* TframePayProjCalcGrids::ColumnsEmployer() const
{
    if (const TEmployer* employer = GetActiveEmployer())
        return employer;
    // The print data module's paycheck of the scenario is the same one.
    TdmPayProjPrint* dm = dmProjData();
    return dm ? dm->Paycheck(ActiveScenario()).Employer() : nullptr;
}

// Tells what is arranged now, while the check of actTabs tells what is wanted; ArrangeGrids acts
// on the difference.
bool TframePayProjCalcGrids::Tabbed() const
{
    return FArrangements->currentWidget() == tabGrids;
}

void TframePayProjCalcGrids::ArrangeGrids()
{
    // Adding a group to the tabs takes it out of the splitter, since a widget has one parent. When
    // the wanted arrangement is already in place, neither branch runs and the selected tab or
    // splitter position survives a refresh.
    if (actTabs->isChecked() && !Tabbed())
    {
        tabGrids->addTab(lgAccum, u"Hypothetical Accumulation"_s);
        tabGrids->addTab(lgDist, u"Hypothetical Payout"_s);
        tabGrids->setCurrentIndex(0);
        FArrangements->setCurrentWidget(tabGrids);
    }
    else if (!actTabs->isChecked() && (Tabbed() || splGrids->count() == 0))
    {
        // Clearing the tab widget removes the pages without deleting them, so the groups can go
        // back to the splitter. This branch also runs the first time, when the splitter is current
        // but still empty.
        tabGrids->clear();
        splGrids->addWidget(lgAccum);
        splGrids->addWidget(lgDist);
        FArrangements->setCurrentWidget(splGrids);
    }
}

// Names the two deposit sections after the employer's plans and hides a section, separator and
// action together, when the plan has no employer deposits to separate.
void TframePayProjCalcGrids::PrepareConfigMenu()
{
    const TPayProjGridColumns c =
        PayProjGridColumns(ColumnsEmployer(), actTSASeparate->isChecked(), act457Separate->isChecked());
    sepTSA->setText(c.TSAName + u" Column Configuration"_s);
    sep457->setText(c.Four57Name + u" Column Configuration"_s);
    sepTSA->setVisible(c.TSAHasER);
    actTSASeparate->setVisible(c.TSAHasER);
    sep457->setVisible(c.Four57HasER);
    act457Separate->setVisible(c.Four57HasER);
}

void TframePayProjCalcGrids::PopupConfigMenu()
{
    PrepareConfigMenu();
    PopupMenuAtButton(dxpumConfig);
}

namespace {

// The columns of one employer plan in the two grids.
struct TPlanColumns
{
    // The members are item numbers and thus column numbers. The constants below are initialised by
    // position, so their order has to match the declaration.
    int EEDep, ERDep, TtlDep, Value, RothDep, RothValue;   // accumulation
    int Dist, DistValue, RothDist, RothDistValue;          // payout
};
constexpr TPlanColumns TSAColumns{paiTSAEEDep,     paiTSAERDep,     paiTSATtlDep, paiTSAValue,
                                  paiTSARothEEDep, paiTSARothValue, pdiTSADist,   pdiTSAValue,
                                  pdiTSARothDist,  pdiTSARothValue};
constexpr TPlanColumns Four57Columns{pai457EEDep,     pai457ERDep,     pai457TtlDep, pai457Value,
                                     pai457RothEEDep, pai457RothValue, pdi457Dist,   pdi457Value,
                                     pdi457RothDist,  pdi457RothValue};

}   // namespace

void TframePayProjCalcGrids::ConfigureColumns()
{
    const TPayProjGridColumns c =
        PayProjGridColumns(ColumnsEmployer(), actTSASeparate->isChecked(), act457Separate->isChecked());
    // Both models were created as TAccumModel in the constructor, which makes the casts valid; the
    // base type has no SetCaption.
    auto* accum = static_cast<TAccumModel*>(FAccumRows);
    auto* dist = static_cast<TAccumModel*>(FDistRows);
    // Applies one plan to both grids. The Roth columns follow aRoth alone, so aShown being false
    // does not hide them.
    const auto plan = [&](const TPlanColumns& aItems, bool aShown, bool aSeparate, bool aRoth, const QString& aName) {
        const auto show = [](QTableView* aGrid, int aItem, bool aVisible) { aGrid->setColumnHidden(aItem, !aVisible); };
        // For a shown plan, either the employee and employer columns appear or the total does.
        // With aSeparate true the first two show and the third hides, so that no deposit appears
        // twice.
        show(bndvwAccum, aItems.EEDep, aShown && aSeparate);
        show(bndvwAccum, aItems.ERDep, aShown && aSeparate);
        show(bndvwAccum, aItems.TtlDep, aShown && !aSeparate);
        show(bndvwAccum, aItems.Value, aShown);
        show(bndvwDist, aItems.Dist, aShown);
        show(bndvwDist, aItems.DistValue, aShown);
        accum->SetCaption(aItems.EEDep, aName + u" Employee"_s);
        accum->SetCaption(aItems.ERDep, aName + u" Employer"_s);
        for (int item : {aItems.TtlDep, aItems.Value})
            accum->SetCaption(item, aName);
        for (int item : {aItems.Dist, aItems.DistValue})
            dist->SetCaption(item, aName);
        const QString roth = aName + u" Roth"_s;
        for (int item : {aItems.RothDep, aItems.RothValue})
        {
            show(bndvwAccum, item, aRoth);
            accum->SetCaption(item, roth);
        }
        for (int item : {aItems.RothDist, aItems.RothDistValue})
        {
            show(bndvwDist, item, aRoth);
            dist->SetCaption(item, roth);
        }
    };
    // The TSA columns show for any employer, and the 457 columns when the employer has that plan.
    plan(TSAColumns, true, c.TSASeparate, c.TSARoth, c.TSAName);
    plan(Four57Columns, c.Has457, c.Four57Separate, c.Four57Roth, c.Four57Name);
    bndvwAccum->setColumnHidden(paiOtherActDep, true);
}

bool TframePayProjCalcGrids::AccumColumnShown(int aItem) const
{
    return !bndvwAccum->isColumnHidden(aItem);
}

bool TframePayProjCalcGrids::DistColumnShown(int aItem) const
{
    return !bndvwDist->isColumnHidden(aItem);
}

// Rebuilds the rows from the current records using FViewType and the footer check, so both must be
// up to date before the call. Without a data module both grids are emptied, which keeps old
// figures from staying on screen.
void TframePayProjCalcGrids::FillRows()
{
    TdmPayProjPrint* dm = dmProjData();
    if (!dm)
    {
        FAccumRows->Clear();
        FDistRows->Clear();
        return;
    }
    const bool footer = actShowFooters->isChecked();
    // The list, item count, distribution flag and row function of a call belong together: the
    // count sizes the footer's values, and the flag selects the columns it sums.
    FAccumRows->Reset(ShownRows(dm->AccumYears(), FViewType, footer, paiCount, false, &AccumRow));
    FDistRows->Reset(ShownRows(dm->DistYears(), FViewType, footer, pdiCount, true, &DistRow));
}

void TframePayProjCalcGrids::UpdateDisplay()
{
    ConfigureColumns();
    ArrangeGrids();
    // The view type has to be set before FillRows, which reads it from the field and not from the
    // menu.
    FViewType = actDetails->isChecked() ? ppsDetails : ppsSummary;
    TdmPayProjPrint* dm = dmProjData();
    // The module recalculates before its descriptions and records are read below; otherwise texts
    // and rows would show the previous state.
    if (dm)
        dm->UpdateAccumDistValues();
    const bool summary = FViewType == ppsSummary;
    lblAccumDescrip->setVisible(summary);
    lblDistDescrip->setVisible(summary);
    if (summary && dm)
    {
        lblAccumDescrip->setText(dm->AccumDescrip());
        lblDistDescrip->setText(dm->DistDescrip());
    }
    FillRows();
    // The page counts as up to date once the rows are in place, so this comes last.
    ClearDirty();
}

void RegisterPayProjGridsPage()
{
    RegisterPayProjCalcFrame(PayProjCalcFrameClassOf<TframePayProjCalcGrids>());
}
