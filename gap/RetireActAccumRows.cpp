/*
 * Supplies the rows, cells and column layout of a grid of an account's balances before retirement.
 * TPreRetireValuesDS lists the entries of the chosen kind and TPreRetireTransfersDS the transfers
 * within each entry, both as typed cells. TAccumTreeModel lays a two-level tree of row numbers
 * over them and fetches and formats a cell when it is asked for. The nodes hold numbers, not
 * values, so the model has to be refreshed when a source's list changes; the sources report their
 * own changes through OnRefresh. AccumColumnLayout separately derives from the account's flags
 * which columns and bands appear and under what captions.
 */
#include "gap/RetireActAccumRows.h"

#include "core/types/FormatPictures.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/PreRetireValues.h"
#include "federal/TSPAccount.h"
#include "federal/TSPLifecycleFunds.h"
#include "plans/contrib/TSPFunds.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// The place in this table is the column's number. Captions, cells and the layout index it with the
// acc constants, so its order has to follow theirs. The band given here also decides with which
// band a column is hidden.
const std::array<TAccumColumnInfo, accColumnCount>& AccumColumns()
{
    static const std::array<TAccumColumnInfo, accColumnCount> columns{{
        {"tvwAccumDate", "Date", abDate},
        {"tvwAccumLoanPayment", "Loan Payment", abContribs},
        {"tvwAccumEEContrib", "Employee", abContribs},
        {"tvwAccumERContrib", "Employer", abContribs},
        {"tvwAccumContrib", "Contribution", abContribs},
        {"tvwAccumTotalContrib", "Total", abContribs},
        {"tvwAccumEEBalance", "Employee", abBalances},
        {"tvwAccumERBalance", "Employer", abBalances},
        {"tvwAccumContribBalance", "Contribution Balance", abBalances},
        {"tvwAccumBalance", "Balance Accumulation", abBalances},
        {"tvwAccumTotalBalance", "Total Balance", abBalances},
        {"tvwAccumRMD", "RMD", abDistributions},
        {"tvwAccumROR", "ROR", abInterest},
        {"tvwAccumEEInterest", "Employee", abInterest},
        {"tvwAccumERInterest", "Employer", abInterest},
        {"tvwAccumContribInterest", "Contrib Interest", abInterest},
        {"tvwAccumInterest", "Balance", abInterest},
    }};
    return columns;
}

// Balances stand at one point in time and a rate is no amount, so adding them over the rows would
// mean nothing. Loan payments and distributions get no total here either.
bool AccumColumnHasTotal(int aColumn)
{
    switch (aColumn)
    {
    case accEEContrib:
    case accERContrib:
    case accContrib:
    case accTotalContrib:
    case accEEInterest:
    case accERInterest:
    case accContribInterest:
    case accInterest: return true;
    default: return false;
    }
}

// The date band falls to the default and has no caption. AccumColumnLayout starts from these texts
// and then replaces those of the contributions and balances.
QString AccumBandCaption(TAccumBand aBand)
{
    switch (aBand)
    {
    case abContribs: return u"Annual Contributions"_s;
    case abInterest: return u"Interest"_s;
    case abDistributions: return u"Distributions"_s;
    case abBalances: return u"Balances"_s;
    default: return QString();
    }
}

// ---------------------------------------------------------------- sources

namespace {

TAccumCell MoneyCell(Currency aValue)
{
    TAccumCell cell;
    cell.Kind = TAccumCell::ckMoney;
    cell.Money = aValue;
    return cell;
}

TAccumCell DateCell(TDateTime aValue)
{
    TAccumCell cell;
    cell.Kind = TAccumCell::ckDate;
    cell.Date = aValue;
    return cell;
}

// Without values there is no list, which the callers treat as zero records.
const TPreRetireBalances* ListOf(const TPreRetireValues* aValues, TAccumPreRetireValueType aType)
{
    if (!aValues)
        return nullptr;
    return aType == aprvtItemized ? &aValues->ItemizedValues() : &aValues->AnnualValues();
}

}   // namespace

// Only the pointer is kept, so the values have to outlive their use here. The refresh runs even
// for the same pointer, which lets a caller announce that the contents behind it have changed.
void TPreRetireValuesDS::SetPreRetireValues(TPreRetireValues* aValues)
{
    FValues = aValues;
    Refresh();
}

void TPreRetireValuesDS::SetDisplayValueType(TAccumPreRetireValueType aValue)
{
    if (FDisplayValueType == aValue)
        return;
    FDisplayValueType = aValue;
    Refresh();
}

// While the grid is inactive, ActiveList gives no list and the source reports zero rows. The
// refresh lets the listener take the rows away or bring them back.
void TPreRetireValuesDS::SetGridActive(bool aValue)
{
    if (FGridActive == aValue)
        return;
    FGridActive = aValue;
    Refresh();
}

void TPreRetireValuesDS::Refresh()
{
    if (OnRefresh)
        OnRefresh();
}

const TPreRetireBalances* TPreRetireValuesDS::ActiveList() const
{
    return FGridActive ? ListOf(FValues, FDisplayValueType) : nullptr;
}

int TPreRetireValuesDS::GetRecordCount() const
{
    const TPreRetireBalances* list = ActiveList();
    return list ? list->Count() : 0;
}

// A row outside the list, a negative one included, gives null, so GetValue can answer a stale row
// number with an empty cell.
const TPreRetireBalance* TPreRetireValuesDS::Row(int aRow) const
{
    const TPreRetireBalances* list = ActiveList();
    return list && aRow >= 0 && aRow < list->Count() ? list->Items(aRow) : nullptr;
}

TAccumCell TPreRetireValuesDS::GetValue(int aRow, int aColumn) const
{
    const TPreRetireBalance* row = Row(aRow);
    if (!row)
        return {};
    switch (aColumn)
    {
    case accDate: return DateCell(row->Date());
    case accLoanPayment: return MoneyCell(row->LoanPayment());
    // The single contribution column and the employee column show the same field. The balance and
    // interest columns below are paired in the same way, and AccumColumnLayout hides one of each
    // pair.
    case accEEContrib:
    case accContrib: return MoneyCell(row->EEContrib());
    case accERContrib: return MoneyCell(row->ERContrib());
    case accTotalContrib: return MoneyCell(row->TotalContrib());
    case accEEBalance:
    case accContribBalance: return MoneyCell(row->EEBalance());
    case accERBalance: return MoneyCell(row->ERBalance());
    case accBalance: return MoneyCell(row->Balance());
    case accTotalBalance: return MoneyCell(row->TotalBalance());
    case accRMD: return MoneyCell(row->RMD());
    case accROR: {
        TAccumCell cell;
        cell.Kind = TAccumCell::ckRate;
        // The stored fraction becomes a percentage: 0.0525 gives 5.25. Both the display and the
        // export work with this scaled number.
        cell.Rate = row->ROR() * 100;
        return cell;
    }
    case accEEInterest:
    case accContribInterest: return MoneyCell(row->EEInterest());
    case accERInterest: return MoneyCell(row->ERInterest());
    case accInterest: return MoneyCell(row->Interest());
    default: return {};
    }
}

// This source keeps its own values pointer and its own kind. Both have to agree with the master's,
// because a master row number is used as an index into the list found here.
void TPreRetireTransfersDS::SetPreRetireValues(TPreRetireValues* aValues)
{
    FValues = aValues;
    if (OnRefresh)
        OnRefresh();
}

void TPreRetireTransfersDS::SetDisplayValueType(TAccumPreRetireValueType aValue)
{
    if (FDisplayValueType == aValue)
        return;
    FDisplayValueType = aValue;
    if (OnRefresh)
        OnRefresh();
}

// Whether the grid is active is asked of the master, so the transfers disappear together with
// their rows. Without a master there is no list.
const TPreRetireBalances* TPreRetireTransfersDS::List() const
{
    return FMaster && FMaster->GridActive() ? ListOf(FValues, FDisplayValueType) : nullptr;
}

// Gathers pointers to the entry's transfers and sorts those, leaving the account's own order
// alone. A master row outside the list gives an empty result.
std::vector<const TRetireActTx*> TPreRetireTransfersDS::Transfers(int aMasterRow) const
{
    std::vector<const TRetireActTx*> result;
    const TPreRetireBalances* list = List();
    if (!list || aMasterRow < 0 || aMasterRow >= list->Count())
        return result;
    const TRetireActTxs& txs = list->Items(aMasterRow)->Txs();
    for (int i = 0; i < txs.Count(); ++i)
        result.push_back(txs.Items(i));
    // The stable sort keeps transfers of the same date in their stored order, so a transfer's
    // position stays the same from call to call.
    std::stable_sort(result.begin(), result.end(),
                     [](const TRetireActTx* a, const TRetireActTx* b) { return a->Date() < b->Date(); });
    return result;
}

// Counts without sorting. The result equals the size of Transfers, which takes over every transfer
// of the entry.
int TPreRetireTransfersDS::GetRecordCount(int aMasterRow) const
{
    const TPreRetireBalances* list = List();
    if (!list || aMasterRow < 0 || aMasterRow >= list->Count())
        return 0;
    return list->Items(aMasterRow)->Txs().Count();
}

// aRow is a position in date order, not in the entry's stored list. The sorted list is built anew
// on each call, so the position holds only as long as the transfers stay unchanged.
const TRetireActTx* TPreRetireTransfersDS::GetRecordHandle(int aMasterRow, int aRow) const
{
    const std::vector<const TRetireActTx*> txs = Transfers(aMasterRow);
    return aRow >= 0 && aRow < static_cast<int>(txs.size()) ? txs[static_cast<size_t>(aRow)] : nullptr;
}

TAccumCell TPreRetireTransfersDS::GetValue(int aMasterRow, int aRow, int aColumn) const
{
    const TRetireActTx* tx = GetRecordHandle(aMasterRow, aRow);
    if (!tx)
        return {};
    switch (aColumn)
    {
    case atcDate: return DateCell(tx->Date());
    case atcDescription: {
        TAccumCell cell;
        cell.Kind = TAccumCell::ckText;
        cell.Text = tx->Description();
        return cell;
    }
    case atcValue: return MoneyCell(tx->Amount());
    default: return {};
    }
}

// Both sources need the same kind: row 3 of the annual list is another entry than row 3 of the
// itemized one, and its transfers would not belong to it.
void TAccumDataSources::SetDisplayValueType(TAccumPreRetireValueType aValue)
{
    FAccum.SetDisplayValueType(aValue);
    FTxs.SetDisplayValueType(aValue);
}

// Each item is allocated on its own, so the returned reference stays valid when later additions
// make the vector grow. Add does not pass on the kind of the items already there.
TAccumDataSources& TAccumDataSourcesList::Add()
{
    FItems.push_back(std::make_unique<TAccumDataSources>());
    return *FItems.back();
}

// The first item speaks for all of them, which holds after SetDisplayValueType has set them alike.
// An empty list counts as annual.
TAccumPreRetireValueType TAccumDataSourcesList::DisplayValueType() const
{
    return FItems.empty() ? aprvtAnnualized : FItems.front()->DisplayValueType();
}

void TAccumDataSourcesList::SetDisplayValueType(TAccumPreRetireValueType aValue)
{
    for (const auto& item : FItems)
        item->SetDisplayValueType(aValue);
}

// ---------------------------------------------------------------- the grid's model

namespace {

// The role of a line's own text: the whole transfer line.
constexpr int LineTextRole = Qt::UserRole + 1;

}   // namespace

// The base class is constructed before FSources, FCaptions and FNodes. MakeColumns and MakeAccess
// may therefore only store the model pointer in their lambdas and must not read its members
// themselves.
TAccumTreeModel::TAccumTreeModel(TAccumDataSources& aSources, QObject* aParent)
    : TTreeColumnModel<TAccumNode>(MakeColumns(this), MakeAccess(this), aParent), FSources(aSources)
{
    for (int c = 0; c < accColumnCount; ++c)
        FCaptions[static_cast<size_t>(c)] = QString::fromLatin1(AccumColumns()[static_cast<size_t>(c)].Caption);
}

// The captions are kept apart from the base class's columns, and headerData gives them out. An
// unknown column or an unchanged text sends no signal.
void TAccumTreeModel::SetCaption(int aColumn, const QString& aCaption)
{
    if (aColumn < 0 || aColumn >= accColumnCount || FCaptions[static_cast<size_t>(aColumn)] == aCaption)
        return;
    FCaptions[static_cast<size_t>(aColumn)] = aCaption;
    emit headerDataChanged(Qt::Horizontal, aColumn, aColumn);
}

// Only the displayed text of a horizontal header comes from FCaptions; other roles, the vertical
// header and sections out of range go to the base class.
QVariant TAccumTreeModel::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const
{
    if (aOrientation == Qt::Horizontal && aRole == Qt::DisplayRole && aSection >= 0 && aSection < accColumnCount)
        return FCaptions[static_cast<size_t>(aSection)];
    return TTreeColumnModel<TAccumNode>::headerData(aSection, aOrientation, aRole);
}

std::vector<TColumn<TAccumNode>> TAccumTreeModel::MakeColumns(TAccumTreeModel* aModel)
{
    std::vector<TColumn<TAccumNode>> columns;
    for (int c = 0; c < accColumnCount; ++c)
    {
        TColumn<TAccumNode> column;
        column.Caption = QString::fromLatin1(AccumColumns()[static_cast<size_t>(c)].Caption);
        column.Alignment = Qt::AlignRight | Qt::AlignVCenter;
        // A node with a transfer number is a transfer line and has a text only in the date column;
        // the other nodes read their cell from the entry. The column number is captured by value
        // because the loop variable is gone when the lambda runs.
        column.Text = [aModel, c](const TAccumNode& aNode) {
            if (aNode.Transfer >= 0)
                return c == accDate
                           ? aModel->FormatCell(aModel->FSources.Txs().GetValue(aNode.Row, aNode.Transfer, atcDate))
                           : QString();
            return aModel->FormatCell(aModel->FSources.Accum().GetValue(aNode.Row, c));
        };
        // Numbers for the export: money in dollars, rates in percent.
        column.EditValue = [aModel, c](const TAccumNode& aNode) -> QVariant {
            // Transfer lines give no value, so their amounts do not mix with the figures of the
            // entries.
            if (aNode.Transfer >= 0)
                return QVariant();
            const TAccumCell cell = aModel->FSources.Accum().GetValue(aNode.Row, c);
            switch (cell.Kind)
            {
            case TAccumCell::ckMoney: return cell.Money.ToDouble();
            case TAccumCell::ckRate: return cell.Rate;
            case TAccumCell::ckNull: return QVariant();
            // Dates and texts are handed over as they are displayed, not as numbers.
            default: return aModel->FormatCell(cell);
            }
        };
        columns.push_back(std::move(column));
    }
    return columns;
}

// A null parent stands for the top level, whose nodes are in FNodes; the children of any other
// node are in the node itself.
TTreeAccess<TAccumNode> TAccumTreeModel::MakeAccess(TAccumTreeModel* aModel)
{
    TTreeAccess<TAccumNode> access;
    access.ChildCount = [aModel](const TAccumNode* aParent) {
        return static_cast<int>(aParent ? aParent->Children.size() : aModel->FNodes.size());
    };
    access.Child = [aModel](const TAccumNode* aParent, int aRow) {
        // The parent arrives as const while a changeable child is wanted. The nodes are stored in
        // the model's own non-const vectors, so the cast only restores the access they already
        // have.
        auto& list = aParent ? const_cast<TAccumNode*>(aParent)->Children : aModel->FNodes;
        return &list[static_cast<size_t>(aRow)];
    };
    access.Parent = [](const TAccumNode* aNode) { return aNode->Parent; };
    return access;
}

void TAccumTreeModel::SetShowDecimals(bool aValue)
{
    if (FShowDecimals == aValue)
        return;
    FShowDecimals = aValue;
    // With no nodes there is no last row to form the index from, so an empty tree sends no signal.
    if (!FNodes.empty())
        emit dataChanged(index(0, 0), index(TopCount() - 1, accColumnCount - 1));
}

// Rebuilds all nodes inside Reset, since node pointers handed out earlier die when the vectors are
// cleared.
void TAccumTreeModel::Refresh()
{
    Reset([this] {
        FNodes.clear();
        const int count = FSources.Accum().GetRecordCount();
        // The vector gets its full size before a child takes the address of its parent. Growing it
        // inside the loop could move the nodes and leave those Parent pointers dangling.
        FNodes.resize(static_cast<size_t>(count));
        for (int r = 0; r < count; ++r)
        {
            TAccumNode& node = FNodes[static_cast<size_t>(r)];
            node.Row = r;
            node.Index = r;
            const int txs = FSources.Txs().GetRecordCount(r);
            node.Children.resize(static_cast<size_t>(txs));
            for (int t = 0; t < txs; ++t)
            {
                TAccumNode& child = node.Children[static_cast<size_t>(t)];
                // A child keeps the row of its entry, which the transfer source needs together
                // with the transfer's own number. Index repeats the position among the siblings
                // for use in parent().
                child.Row = r;
                child.Transfer = t;
                child.Index = t;
                child.Parent = &node;
            }
        }
    });
}

QModelIndex TAccumTreeModel::parent(const QModelIndex& aChild) const
{
    // The lines know their position; no walk over thousands of siblings.
    const TAccumNode* node = NodeAt(aChild);
    if (!node || !node->Parent)
        return QModelIndex();
    // Column 0 is Qt's usual place for a parent index, whichever column the child was asked from.
    return createIndex(node->Parent->Index, 0, node->Parent);
}

// Transfer lines are answered here before the base class sees them: the date column shows the
// whole line, and the text is aligned left because the columns themselves are aligned right.
QVariant TAccumTreeModel::data(const QModelIndex& aIndex, int aRole) const
{
    const TAccumNode* node = NodeAt(aIndex);
    if (node && node->Transfer >= 0)
    {
        // LineTextRole gives the full line from any column, while the display role gives it only
        // in the date column, so the text does not repeat across the row.
        if (aRole == LineTextRole || (aRole == Qt::DisplayRole && aIndex.column() == accDate))
            return TransferText(*node);
        if (aRole == Qt::TextAlignmentRole)
            return QVariant::fromValue(int(Qt::AlignLeft | Qt::AlignVCenter));
    }
    return TTreeColumnModel<TAccumNode>::data(aIndex, aRole);
}

// Adds the entries straight from the source, so transfer lines are not counted on top of them.
// Cells that are not money are passed over, which makes the total of a date or rate column zero.
// Whether a total makes sense is answered by AccumColumnHasTotal and not checked here.
Currency TAccumTreeModel::ColumnTotal(int aColumn) const
{
    Currency total;
    const int count = FSources.Accum().GetRecordCount();
    for (int r = 0; r < count; ++r)
    {
        const TAccumCell cell = FSources.Accum().GetValue(r, aColumn);
        if (cell.Kind == TAccumCell::ckMoney)
            total += cell.Money;
    }
    return total;
}

QString TAccumTreeModel::FormatCell(const TAccumCell& aCell) const
{
    switch (aCell.Kind)
    {
    case TAccumCell::ckDate: return DateToStr(aCell.Date);
    case TAccumCell::ckMoney:
        // The part after the semicolon is for negative amounts and puts them in parentheses: with
        // decimals, -1234.5 becomes ($1,234.50).
        return FormatFloat(FShowDecimals ? u"$,0.00;($,0.00)"_s : u"$,0;($,0)"_s, aCell.Money.ToDouble());
    case TAccumCell::ckRate: return FormatFloat(u",0.0000%;(,0.0000%)"_s, aCell.Rate);
    case TAccumCell::ckText: return aCell.Text;
    default: return QString();
    }
}

// Follows the same decimals setting as the cells, but its picture has no separate part in
// parentheses for negative amounts.
QString TAccumTreeModel::FormatTotal(Currency aValue) const
{
    return FormatFloat(FShowDecimals ? u"$,0.00"_s : u"$,0"_s, aValue.ToDouble());
}

QString TAccumTreeModel::TransferText(const TAccumNode& aNode) const
{
    const TPreRetireTransfersDS& txs = FSources.Txs();
    // The three texts go into one arg call, which fills all places at once. With chained calls, a
    // description that contains "%3" would itself be taken for a place to fill.
    return u"%1    %2    %3"_s.arg(FormatCell(txs.GetValue(aNode.Row, aNode.Transfer, atcDate)),
                                   FormatCell(txs.GetValue(aNode.Row, aNode.Transfer, atcDescription)),
                                   FormatCell(txs.GetValue(aNode.Row, aNode.Transfer, atcValue)));
}

// ---------------------------------------------------------------- columns and bands

TAccumColumnLayout AccumColumnLayout(const TPreRetireValues& aValues, const TAccumDisplayOptions& aOptions)
{
    // The steps build on each other: flags set the columns, repeated columns are dropped, captions
    // are chosen by what is left, and at the end a hidden band takes its columns with it.
    TAccumColumnLayout result;
    for (int c = 0; c < accColumnCount; ++c)
        result.Captions[static_cast<size_t>(c)] = QString::fromLatin1(AccumColumns()[static_cast<size_t>(c)].Caption);
    for (int b = 0; b < abBandCount; ++b)
        result.BandCaptions[static_cast<size_t>(b)] = AccumBandCaption(static_cast<TAccumBand>(b));
    auto& visible = result.Visible;
    auto& captions = result.Captions;

    visible[accDate] = true;
    visible[accLoanPayment] = aValues.HasLoanPayment();
    visible[accEEContrib] = aValues.HasEEContrib();
    visible[accERContrib] = aValues.HasERContrib();
    visible[accContrib] = aValues.HasContrib();
    visible[accTotalContrib] = aValues.HasTotalContrib();
    if (aOptions.ShowDetailBalances)
    {
        visible[accEEBalance] = aValues.HasEEBalance();
        visible[accERBalance] = aValues.HasERBalance();
        visible[accContribBalance] = aValues.HasContrib() && aValues.ShowContribBalance();
        visible[accBalance] = aValues.ShowBalanceAccum();
    }
    visible[accTotalBalance] = true;
    // Set without a condition because the column shares its fate with its band, which is shown
    // only when the account has distributions.
    visible[accRMD] = true;
    const bool interest = aOptions.ShowInterestClms;
    // The rate and the balance interest depend on the option alone; the three interest columns
    // after them also need the matching contributions.
    visible[accROR] = interest;
    visible[accInterest] = interest;
    visible[accEEInterest] = aValues.HasEEContrib() && interest;
    visible[accERInterest] = aValues.HasERContrib() && interest;
    visible[accContribInterest] = aValues.HasContrib() && interest;

    // The contribution columns repeat the employee's: an account with
    // employer money shows employee and employer, any other the one
    // contribution column (and its balance and interest) alone.
    const std::pair<TAccumColumn, TAccumColumn> repeats[] = {
        {accEEContrib, accContrib}, {accEEBalance, accContribBalance}, {accEEInterest, accContribInterest}};
    // Nothing is dropped unless both of a pair are visible. With employer contributions the
    // employee column stays and the contribution column goes; without them it is the other way
    // round.
    for (const auto& [employee, contrib] : repeats)
        if (visible[employee] && visible[contrib])
            visible[aValues.HasERContrib() ? contrib : employee] = false;

    // Runs after the repeats are dropped, so only a column that is still visible takes the
    // account's caption.
    if (visible[accContrib] && !aValues.ContribHeader().isEmpty())
        captions[accContrib] = aValues.ContribHeader();
    if (visible[accERContrib] && !aValues.ERContribHeader().isEmpty())
        captions[accERContrib] = aValues.ERContribHeader();
    if (visible[accERBalance] && !aValues.ERBalanceHeader().isEmpty())
        captions[accERBalance] = aValues.ERBalanceHeader();

    result.BandVisible[abDate] = true;
    result.BandVisible[abDistributions] = aValues.HasRMD();
    result.BandVisible[abBalances] = true;
    if (aOptions.ValueType == aprvtItemized)
        result.BandCaptions[abContribs] =
            aValues.ContribGroupItemizedHeader().isEmpty() ? u"Contributions"_s : aValues.ContribGroupItemizedHeader();
    else
        result.BandCaptions[abContribs] =
            aValues.ContribGroupAnnualHeader().isEmpty() ? u"Annual Contrib."_s : aValues.ContribGroupAnnualHeader();

    // Read after the repeats are dropped, so a hidden twin does not count as a detail. It chooses
    // between "Balances" and "Balance" when the account gives no caption.
    const bool details =
        visible[accEEBalance] || visible[accERBalance] || visible[accContribBalance] || visible[accBalance];
    const QString balanceCaption = !aValues.BalanceHeader().trimmed().isEmpty() ? aValues.BalanceHeader().trimmed()
                                   : details                                    ? u"Balances"_s
                                                                                : u"Balance"_s;
    // The loop relies on the balance columns being numbered without a gap from accEEBalance to
    // accTotalBalance. The total is always visible, so the count is at least 1.
    int balanceColumns = 0;
    for (int c = accEEBalance; c <= accTotalBalance; ++c)
        balanceColumns += visible[static_cast<size_t>(c)] ? 1 : 0;
    captions[accTotalBalance] = balanceCaption;
    // A single balance column names itself, and a band caption above it would only repeat that.
    // Employee, employer and total make 3 columns, so the band then shows the account's group
    // header or "Total Balances".
    if (balanceColumns < 2)
        result.BandCaptions[abBalances] = QString();
    else
        result.BandCaptions[abBalances] = aValues.BalanceGroupHeader().trimmed().isEmpty()
                                              ? u"Total Balances"_s
                                              : aValues.BalanceGroupHeader().trimmed();

    result.BandVisible[abInterest] = interest;
    // One visible column from the loan payment to the total is enough to show the band; without
    // any, no empty band is left standing.
    bool anyContrib = false;
    for (int c = accLoanPayment; c <= accTotalContrib; ++c)
        anyContrib = anyContrib || visible[static_cast<size_t>(c)];
    result.BandVisible[abContribs] = anyContrib;
    // A column of a hidden band is not shown either.
    for (int c = 0; c < accColumnCount; ++c)
        if (!result.BandVisible[AccumColumns()[static_cast<size_t>(c)].Band])
            visible[static_cast<size_t>(c)] = false;
    return result;
}

// Gives an empty list for a null account, for one that is not a TTSPBaseAccount and for one that
// is not mixed. The levels point into the account's own values and must not be used after the
// account is gone.
std::vector<TAccumFundLevel> AccumFundLevels(TRetireAccount* aAccount)
{
    std::vector<TAccumFundLevel> levels;
    auto* tsp = dynamic_cast<TTSPBaseAccount*>(aAccount);
    if (!tsp || !tsp->IsMixed())
        return levels;
    // A fund without itemized rows is left out. The itemized list decides this whatever kind the
    // grid shows.
    auto add = [&levels](const QString& aName, TPreRetireValues* aValues) {
        if (aValues && aValues->ItemizedValues().Count() > 0)
            levels.push_back({aName, aValues});
    };
    const TTSPMixedAllocs& allocs = tsp->MixedAllocs();
    for (int i = 0; i < allocs.Count(); ++i)
    {
        TTSPMixedAlloc* alloc = allocs.Items(i);
        // An allocation without a fund still gets its level, under an empty name.
        add(alloc->Fund() ? alloc->Fund()->Name() : QString(), &alloc->PreRetireValues());
    }
    // The account's own fund values come last, after all allocations, under the name of
    // TTSPCustom.
    add(TTSPCustom().Name(), &tsp->FundPreRetireValues());
    return levels;
}

// Turns a stored number into an action only if it lies between the first and last enumerator; -1,
// for example, becomes aeaNone. An action added outside that range would be read back as aeaNone
// until the bounds here are moved.
TAfterExportFileAction AfterExportFileActionOf(int aStored)
{
    return aStored >= aeaNone && aStored <= aeaOpenFolder ? static_cast<TAfterExportFileAction>(aStored) : aeaNone;
}
