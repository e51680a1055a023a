/*
 * Feeds the printed accumulation tables through five pipelines that work out each field when it is
 * asked for instead of storing records. PreparePrint turns the accounts' shape into record counts
 * and caches the band and column captions. After that, the callbacks of the four pipelines below
 * the accounts take the running record index, let Locate split it into an account and a position
 * inside that account, and read the value from there. AccumActCounts gives the widths,
 * AccumActColumns and AccumActBands the matching lists; these have to agree, since Locate works
 * from the counts while captions and cells come from the lists.
 */
#include "gap/RetireAccumPrint.h"

#include "core/Config.h"
#include "core/SetupPensionClass.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "gap/GAdmCalcs.h"
#include "platform/report/ReportPipeline.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Record counts until PreparePrint sets them.
constexpr int UnpreparedCount = 99999999;

// Field names are compared without regard to case, so a template may ask for "act_id" as well as
// "Act_ID".
bool AccumFieldIs(const QString& aName, const char16_t* aField)
{
    return aName.compare(QString::fromUtf16(aField), Qt::CaseInsensitive) == 0;
}

QString AccumMoney(Currency aValue)
{
    return FormatCurrencyText(aValue.ToDouble(), 0);
}

// Only a truly empty text gives way to the default. A text of blanks is kept, so a caller that
// wants blanks to count as empty trims first, as AccumActBands does for the balance group.
QString AccumCaptionOr(const QString& aText, const QString& aDefault)
{
    return aText.isEmpty() ? aDefault : aText;
}

}   // namespace

// The numbers have to match the list that AccumActColumns builds from the same flags, so a column
// added to one must be added to the other. With employee and employer contributions, a total, a
// distribution, detail balances and no other flag set, there are 3 contribution, 1 distribution
// and 3 balance columns, and with the date 8 in all.
TAccumActCounts AccumActCounts(const TRetireAccount& aAct, bool aShowDetailAccum)
{
    const TPreRetireValues& v = aAct.PreRetireValues();
    TAccumActCounts c;
    c.DepClmCount = int(v.HasLoanPayment()) + int(v.HasEEContrib()) + int(v.HasERContrib()) + int(v.HasContrib()) +
                    int(v.HasTotalContrib());
    c.RMDClmCount = int(v.HasRMD());
    // The total balance is present on both paths, hence the 1 in each. A loan payment alone is
    // enough to bring in the employee balance column.
    c.BalanceClmCount = !aShowDetailAccum ? 1
                                          : int(v.HasEEContrib() || v.HasLoanPayment()) + int(v.HasERContrib()) +
                                                int(v.HasContrib() && v.ShowContribBalance()) +
                                                int(v.ShowBalanceAccum()) + 1;
    c.ColumnCount = c.DepClmCount + c.RMDClmCount + c.BalanceClmCount + 1;
    c.BandCount = v.HasRMD() ? 4 : 3;
    return c;
}

// Captions and cells come from this one list, so that they stay aligned
// whatever the account's balance flags say.
TActColumnHeaders AccumActColumns(const TRetireAccount& aAct, bool aShowDetailAccum)
{
    const TPreRetireValues& v = aAct.PreRetireValues();
    TActColumnHeaders columns;
    columns.push_back({apcDate, u"Date"_s, true});
    bool contribBefore = false;
    // The heavy line marks the start of a group, so only the first contribution column present
    // gets it. Loan payment, employee and total give true, false, false, because the loan column
    // sets contribBefore as well.
    auto contrib = [&](bool aPresent, TAccumPrintColumn aColumn, const QString& aCaption) {
        if (!aPresent)
            return;
        columns.push_back({aColumn, aCaption, !contribBefore});
        contribBefore = true;
    };
    if (v.HasLoanPayment())
    {
        columns.push_back({apcLoanPayment, u"Loan Pmt."_s, true});
        contribBefore = true;
    }
    contrib(v.HasEEContrib(), apcEEContrib, u"Employee"_s);
    contrib(v.HasERContrib(), apcERContrib, AccumCaptionOr(v.ERContribHeader(), u"Employer"_s));
    contrib(v.HasContrib(), apcContrib, AccumCaptionOr(v.ContribHeader(), u"Contributions"_s));
    contrib(v.HasTotalContrib(), apcTotalContrib, u"Total"_s);
    if (v.HasRMD())
        columns.push_back({apcRMD, u"RMD"_s, true});
    int details = 0;
    // The count of detail columns serves twice: the first balance column, detail or total, gets
    // the heavy line, and the default caption of the total depends on it.
    auto balance = [&](bool aPresent, TAccumPrintColumn aColumn, const QString& aCaption) {
        if (!aPresent)
            return;
        columns.push_back({aColumn, aCaption, details == 0});
        ++details;
    };
    if (aShowDetailAccum)
    {
        balance(v.HasLoanPayment() || v.HasEEContrib(), apcEEBalance, u"Employee"_s);
        balance(v.HasERContrib(), apcERBalance, u"Employer"_s);
        balance(v.HasContrib() && v.ShowContribBalance(), apcContribBalance, u"Contrib. Balance"_s);
        balance(v.ShowBalanceAccum(), apcBalanceAccum, u"Balance Accum."_s);
    }
    // With no detail column or just one the default is "Balance"; from two on it is "Total
    // Balance". Without detail balances the count stays 0, so the total itself opens the group and
    // takes the heavy line.
    const QString total = AccumCaptionOr(v.BalanceHeader(), details < 2 ? u"Balance"_s : u"Total Balance"_s);
    columns.push_back({apcTotalBalance, total, details == 0});
    return columns;
}

// The order is fixed: date, contributions, the distribution if there is one, balances. BandField
// and RecordField derive a band's width from its place in this list, so a band moved or inserted
// here needs the same change in both. The contributions band is listed even for an account without
// contribution columns; its width is then 0. The size of the list has to equal BandCount.
std::vector<TActAccumBandHeader> AccumActBands(TRetireAccount& aAct, TAccumPreRetireValueType aRows)
{
    const TPreRetireValues& v = aAct.PreRetireValues();
    std::vector<TActAccumBandHeader> bands;
    bands.push_back({&aAct, QString(), false, false});
    const QString contribs = aRows == aprvtItemized ? AccumCaptionOr(v.ContribGroupItemizedHeader(), u"Contributions"_s)
                                                    : AccumCaptionOr(v.ContribGroupAnnualHeader(), u"Annual Contributions"_s);
    bands.push_back({&aAct, contribs, true, true});
    if (v.HasRMD())
        bands.push_back({&aAct, u"Distributions"_s, false, true});
    bands.push_back({&aAct, AccumCaptionOr(v.BalanceGroupHeader().trimmed(), u"Balances"_s), false, true});
    return bands;
}

QString AccumCellText(const TPreRetireBalance& aEntry, TAccumPrintColumn aColumn)
{
    switch (aColumn)
    {
    case apcDate: return DateToStr(aEntry.Date());
    case apcLoanPayment: return AccumMoney(aEntry.LoanPayment());
    case apcEEContrib: return AccumMoney(aEntry.EEContrib());
    case apcERContrib: return AccumMoney(aEntry.ERContrib());
    // The account's own contributions are kept in the employee field.
    case apcContrib: return AccumMoney(aEntry.EEContrib());
    case apcTotalContrib: return AccumMoney(aEntry.TotalContrib());
    // An amount that is not above zero leaves the cell blank, while the other money columns are
    // formatted whatever their amount.
    case apcRMD: return aEntry.RMD() > Currency() ? AccumMoney(aEntry.RMD()) : QString();
    case apcEEBalance: return AccumMoney(aEntry.EEBalance());
    case apcERBalance: return AccumMoney(aEntry.ERBalance());
    // As with the contributions, the account's own balance is read from the employee field.
    case apcContribBalance: return AccumMoney(aEntry.EEBalance());
    case apcBalanceAccum: return AccumMoney(aEntry.Balance());
    case apcTotalBalance: return AccumMoney(aEntry.TotalBalance());
    }
    // Every enumerator has its case above, so this is reached only with a value outside the
    // enumeration.
    return QString();
}

// ---------------------------------------------------------------- module

TdmRetireAccumActs::TdmRetireAccumActs(TdmDBCalcs* aGACalcs)
    : FPensionCfg(GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s)),
      FActs(std::make_unique<TRetireAccounts>(nullptr))
{
    // Each callback set below holds this pointer. It stays right because the module owns the
    // pipelines and can be neither copied nor moved.
    FplAccumActs = std::make_unique<TppJITPipeline>(u"plAccumActs"_s, UnpreparedCount);
    TppJITPipeline& acts = *FplAccumActs;
    acts.DefineField(u"Act_ID"_s, dtInteger);
    acts.DefineField(u"ActName"_s, dtString, 100);
    acts.DefineField(u"DepClmCount"_s, dtInteger);
    acts.DefineField(u"BalanceClmCount"_s, dtInteger);
    acts.DefineField(u"ColumnCount"_s, dtInteger);
    acts.DefineField(u"RMDClmCount"_s, dtInteger);
    acts.DefineField(u"Footnote"_s, dtMemo);
    acts.OnGetFieldValue = [this](const QString& aName) { return ActsField(aName); };

    FplBandHeaders = std::make_unique<TppJITPipeline>(u"plAccumActBandHeaders"_s, UnpreparedCount);
    FplBandHeaders->DefineField(u"Band_ID"_s, dtInteger);
    FplBandHeaders->DefineField(u"Act_ID"_s, dtInteger);
    FplBandHeaders->DefineField(u"Caption"_s, dtString, 100);
    FplBandHeaders->DefineField(u"ColumnCount"_s, dtInteger);
    FplBandHeaders->DefineField(u"LeftLine"_s, dtBlob);
    FplBandHeaders->DefineField(u"RightLine"_s, dtBlob);
    FplBandHeaders->OnGetFieldValue = [this](const QString& aName) { return BandField(aName); };

    FplClmHeader = std::make_unique<TppJITPipeline>(u"plAccumActClmHeader"_s, UnpreparedCount);
    FplClmHeader->DefineField(u"Header_ID"_s, dtInteger);
    FplClmHeader->DefineField(u"Act_ID"_s, dtInteger);
    FplClmHeader->DefineField(u"Caption"_s, dtString, 100);
    FplClmHeader->DefineField(u"HeavyLeftLine"_s, dtBoolean);
    FplClmHeader->DefineField(u"RightLine"_s, dtBoolean);
    FplClmHeader->OnGetFieldValue = [this](const QString& aName) { return ClmHeaderField(aName); };

    FplRecords = std::make_unique<TppJITPipeline>(u"plAccumActRecords"_s, UnpreparedCount);
    FplRecords->DefineField(u"ActRec_ID"_s, dtInteger);
    FplRecords->DefineField(u"Act_ID"_s, dtInteger);
    FplRecords->DefineField(u"ActName"_s, dtString, 100);
    FplRecords->DefineField(u"Footnote"_s, dtMemo);
    FplRecords->DefineField(u"IsLastLine"_s, dtBoolean);
    // All records of a pipeline share one field list, so it has to cover the widest table. Columns
    // past an account's last one read as empty text.
    for (int c = 1; c <= AccumPrintMaxColumns; ++c)
    {
        FplRecords->DefineField(u"Band"_s + QString::number(c), dtString, 60);
        FplRecords->DefineField(u"Caption"_s + QString::number(c), dtString, 40);
        FplRecords->DefineField(u"Cell"_s + QString::number(c), dtString, 40);
    }
    FplRecords->OnGetFieldValue = [this](const QString& aName) { return RecordField(aName); };

    FplRecClms = std::make_unique<TppJITPipeline>(u"plAccumActRecClms"_s, UnpreparedCount);
    FplRecClms->DefineField(u"ActClm_ID"_s, dtInteger);
    FplRecClms->DefineField(u"ActRec_ID"_s, dtInteger);
    FplRecClms->DefineField(u"RecID"_s, dtInteger);
    FplRecClms->DefineField(u"Value"_s, dtString, 40);
    FplRecClms->DefineField(u"LineRight"_s, dtBoolean);
    FplRecClms->DefineField(u"HeavyLeftLine"_s, dtBoolean);
    FplRecClms->DefineField(u"IsLastLine"_s, dtBoolean);
    FplRecClms->OnGetFieldValue = [this](const QString& aName) { return RecClmField(aName); };

    // The cells hang under the rows, not under the accounts, so the ActRec_ID given by RecClmField
    // has to be the same number that RecordField gives for that row.
    FplBandHeaders->SetMasterDataPipeline(FplAccumActs.get());
    FplClmHeader->SetMasterDataPipeline(FplAccumActs.get());
    FplRecords->SetMasterDataPipeline(FplAccumActs.get());
    FplRecClms->SetMasterDataPipeline(FplRecords.get());

    // The list holds plain pointers and owns no pipeline; the unique_ptr members do.
    FPipelineList = std::make_shared<std::vector<TppDataPipeline*>>(std::vector<TppDataPipeline*>{
        FplAccumActs.get(), FplBandHeaders.get(), FplClmHeader.get(), FplRecords.get(), FplRecClms.get()});
    if (aGACalcs)
        aGACalcs->AddPipelines(FPipelineList);
}

// Defined here, where the account and pipeline types are complete. The header only
// forward-declares them, and unique_ptr needs the full type to delete its object.
TdmRetireAccumActs::~TdmRetireAccumActs() = default;

// The settings are asked anew on each call and not kept from PreparePrint. A change of kind moves
// the row counts away from the record counts already set, so PreparePrint has to run again after
// one.
TAccumPreRetireValueType TdmRetireAccumActs::RowsKind() const
{
    return FPensionCfg ? FPensionCfg->AccumPreRetireValueType() : aprvtAnnualized;
}

bool TdmRetireAccumActs::ShowDetailAccum() const
{
    return FPensionCfg && FPensionCfg->ShowDetailAccum();
}

// Gives the account's own list by reference, so the cells show whatever the account holds at the
// moment of reading.
TPreRetireBalances& TdmRetireAccumActs::AccumRows(const TRetireAccount& aAct) const
{
    return RowsKind() == aprvtItemized ? aAct.PreRetireValues().ItemizedValues()
                                       : aAct.PreRetireValues().AnnualValues();
}

// The index is not checked here; callers take it from Locate or from a loop up to the number of
// accounts.
int TdmRetireAccumActs::RowCount(int aAct) const
{
    return AccumRows(*FActs->Items(aAct)).Count();
}

int TdmRetireAccumActs::ColumnCount(int aAct) const
{
    return AccumActCounts(*FActs->Items(aAct), ShowDetailAccum()).ColumnCount;
}

// Has to run after the accounts are added and before the report reads a field; running it again
// rebuilds everything. Two accounts, one with 10 rows of 5 columns and one with 4 rows of 8, give
// 13 column captions, 14 rows and 82 cells (50 + 32).
void TdmRetireAccumActs::PreparePrint()
{
    FBandHeaders.clear();
    for (int i = 0; i < FActs->Count(); ++i)
    {
        const std::vector<TActAccumBandHeader> bands = AccumActBands(*FActs->Items(i), RowsKind());
        FBandHeaders.insert(FBandHeaders.end(), bands.begin(), bands.end());
    }
    int columns = 0;
    int rows = 0;
    int cells = 0;
    for (int i = 0; i < FActs->Count(); ++i)
    {
        columns += ColumnCount(i);
        rows += RowCount(i);
        cells += RowCount(i) * ColumnCount(i);
    }
    // The real counts replace the placeholder before First moves each pipeline to its start.
    FplAccumActs->SetRecordCount(FActs->Count());
    FplBandHeaders->SetRecordCount(static_cast<int>(FBandHeaders.size()));
    FplClmHeader->SetRecordCount(columns);
    FplRecords->SetRecordCount(rows);
    FplRecClms->SetRecordCount(cells);
    for (TppJITPipeline* p : {FplAccumActs.get(), FplBandHeaders.get(), FplClmHeader.get(), FplRecords.get(),
                              FplRecClms.get()})
        p->First();
    // The column lists are built once per account, so that a field read need not build one each
    // time. They are found by account index and therefore have to stand in the order of the
    // accounts.
    FClmHeaders.clear();
    for (int i = 0; i < FActs->Count(); ++i)
        FClmHeaders.push_back(AccumActColumns(*FActs->Items(i), ShowDetailAccum()));
}

// Subtracts each account's count until the rest fits into one. With counts 3, 0 and 4, index 5
// becomes 2 after the first account, passes the empty one and ends at account 2, position 2. On
// false the outputs name no account: they are untouched for a negative index, and aAct equals the
// account count otherwise.
template <class F>
bool TdmRetireAccumActs::Locate(int aIndex, F aPerAct, int& aAct, int& aRest) const
{
    if (aIndex < 0)
        return false;
    aRest = aIndex;
    for (aAct = 0; aAct < FActs->Count(); ++aAct)
    {
        const int count = aPerAct(aAct);
        if (aRest < count)
            return true;
        aRest -= count;
    }
    return false;
}

QVariant TdmRetireAccumActs::ActsField(const QString& aName)
{
    const int idx = FplAccumActs->RecordIndex();
    // Until PreparePrint has run, the record count is only a large placeholder, so the index is
    // checked against the account list as well.
    if (idx < 0 || idx >= FplAccumActs->RecordCount() || idx >= FActs->Count())
        return QVariant();
    TRetireAccount& act = *FActs->Items(idx);
    const TAccumActCounts counts = AccumActCounts(act, ShowDetailAccum());
    if (AccumFieldIs(aName, u"Act_ID"))
        return idx;
    if (AccumFieldIs(aName, u"ActName"))
        return act.Name();
    if (AccumFieldIs(aName, u"DepClmCount"))
        return counts.DepClmCount;
    if (AccumFieldIs(aName, u"BalanceClmCount"))
        return counts.BalanceClmCount;
    if (AccumFieldIs(aName, u"ColumnCount"))
        return counts.ColumnCount;
    if (AccumFieldIs(aName, u"RMDClmCount"))
        return counts.RMDClmCount;
    if (AccumFieldIs(aName, u"Footnote"))
        return act.Footnote();
    return QVariant();
}

QVariant TdmRetireAccumActs::BandField(const QString& aName)
{
    const int idx = FplBandHeaders->RecordIndex();
    if (idx < 0 || idx >= FplBandHeaders->RecordCount() || idx >= static_cast<int>(FBandHeaders.size()))
        return QVariant();
    int act = 0;
    int position = 0;
    // If the first account has 4 bands, index 5 is account 1, position 1: its contributions.
    const bool found = Locate(
        idx, [this](int a) { return AccumActCounts(*FActs->Items(a), ShowDetailAccum()).BandCount; }, act, position);
    const TActAccumBandHeader& band = FBandHeaders[static_cast<std::size_t>(idx)];
    if (AccumFieldIs(aName, u"Band_ID"))
        return idx;
    if (AccumFieldIs(aName, u"Act_ID"))
        return found ? QVariant(act) : QVariant();
    if (AccumFieldIs(aName, u"Caption"))
        return band.Caption;
    if (AccumFieldIs(aName, u"ColumnCount"))
    {
        if (!found)
            return QVariant();
        const TRetireAccount& a = *FActs->Items(act);
        const TAccumActCounts counts = AccumActCounts(a, ShowDetailAccum());
        // Position 2 is the distribution only in an account that has one. Otherwise it is already
        // the balances, which stand at position 3 in a table of four bands.
        switch (position)
        {
        case 0: return 1;
        case 1: return counts.DepClmCount;
        case 2: return a.PreRetireValues().HasRMD() ? 1 : counts.BalanceClmCount;
        default: return counts.BalanceClmCount;
        }
    }
    if (AccumFieldIs(aName, u"LeftLine"))
        return band.LeftLine;
    if (AccumFieldIs(aName, u"RightLine"))
        return band.RightLine;
    return QVariant();
}

QVariant TdmRetireAccumActs::ClmHeaderField(const QString& aName)
{
    const int idx = FplClmHeader->RecordIndex();
    if (idx < 0 || idx >= FplClmHeader->RecordCount())
        return QVariant();
    int act = 0;
    int position = 0;
    const bool found = Locate(idx, [this](int a) { return ColumnCount(a); }, act, position);
    // The position comes from the live counts, the caption from the list cached by PreparePrint.
    // Where that list is missing or too short, the caption reads as Null and the heavy line as
    // false.
    const TActColumnHeaders* list =
        found && act < static_cast<int>(FClmHeaders.size()) ? &FClmHeaders[static_cast<std::size_t>(act)] : nullptr;
    const bool inList = list && position < static_cast<int>(list->size());
    if (AccumFieldIs(aName, u"Header_ID"))
        return idx;
    if (AccumFieldIs(aName, u"Act_ID"))
        return found ? QVariant(act) : QVariant();
    if (AccumFieldIs(aName, u"Caption"))
        return inList ? QVariant((*list)[static_cast<std::size_t>(position)].Caption) : QVariant();
    if (AccumFieldIs(aName, u"HeavyLeftLine"))
        return inList && (*list)[static_cast<std::size_t>(position)].HeavyLeftLine;
    if (AccumFieldIs(aName, u"RightLine"))
        return found && position == ColumnCount(act) - 1;
    return QVariant();
}

QVariant TdmRetireAccumActs::RecordField(const QString& aName)
{
    const int idx = FplRecords->RecordIndex();
    if (idx < 0 || idx >= FplRecords->RecordCount())
        return QVariant();
    int act = 0;
    int row = 0;
    const bool found = Locate(idx, [this](int a) { return RowCount(a); }, act, row);
    // The running number is answered even when no account holds the row; the other fields then
    // read as Null.
    if (AccumFieldIs(aName, u"ActRec_ID"))
        return idx;
    if (!found)
        return QVariant();
    TRetireAccount& account = *FActs->Items(act);
    if (AccumFieldIs(aName, u"Act_ID"))
        return act;
    if (AccumFieldIs(aName, u"ActName"))
        return account.Name();
    if (AccumFieldIs(aName, u"Footnote"))
        return account.Footnote();
    if (AccumFieldIs(aName, u"IsLastLine"))
        return row == RowCount(act) - 1;
    if (aName.startsWith(u"Band"_s, Qt::CaseInsensitive))
    {
        // The caption of the band that ends at this column: a template
        // prints it right-aligned over the band's last column.
        bool ok = false;
        const int column = aName.mid(4).toInt(&ok);
        if (!ok || column < 1 || column > AccumPrintMaxColumns)
            return QVariant();
        const TAccumActCounts counts = AccumActCounts(account, ShowDetailAccum());
        const std::vector<TActAccumBandHeader> bands = AccumActBands(account, RowsKind());
        // Follows the right edge of each band. With 3 contribution columns, a distribution and 2
        // balances the edges are 4, 5 and 7, so only Band4, Band5 and Band7 carry a text.
        int end = 1;   // the date band
        for (std::size_t b = 1; b < bands.size(); ++b)
        {
            const bool distributions = b == 2 && account.PreRetireValues().HasRMD();
            const int width = b == 1 ? counts.DepClmCount : distributions ? 1 : counts.BalanceClmCount;
            end += width;
            // A contributions band without columns still ends at column 1. The width check keeps
            // its caption from appearing over the date.
            if (width > 0 && end == column)
                return bands[b].Caption;
        }
        return QString();
    }
    for (const char16_t* prefix : {u"Caption", u"Cell"})
    {
        const QString p = QString::fromUtf16(prefix);
        if (!aName.startsWith(p, Qt::CaseInsensitive))
            continue;
        bool ok = false;
        // Names count from 1 and the list from 0, so "Cell3" reads entry 2.
        const int column = aName.mid(p.size()).toInt(&ok) - 1;
        if (!ok || column < 0 || column >= AccumPrintMaxColumns)
            return QVariant();
        // Without a cached list the columns are built on the spot, so a row's captions and cells
        // can be read before PreparePrint has run.
        const TActColumnHeaders columns = act < static_cast<int>(FClmHeaders.size())
                                              ? FClmHeaders[static_cast<std::size_t>(act)]
                                              : AccumActColumns(account, ShowDetailAccum());
        if (column >= static_cast<int>(columns.size()))
            return QString();
        const TActColumnHeader& header = columns[static_cast<std::size_t>(column)];
        if (p == u"Caption"_s)
            return header.Caption;
        const TPreRetireBalances& rows = AccumRows(account);
        return row < rows.Count() ? AccumCellText(*rows.Items(row), header.Column) : u"Inaccessible"_s;
    }
    return QVariant();
}

QVariant TdmRetireAccumActs::RecClmField(const QString& aName)
{
    const int idx = FplRecClms->RecordIndex();
    if (idx < 0 || idx >= FplRecClms->RecordCount())
        return QVariant();
    int act = 0;
    int rest = 0;
    // Cells are numbered row by row within an account, which makes an account's share its rows
    // times its columns.
    const bool found = Locate(idx, [this](int a) { return RowCount(a) * ColumnCount(a); }, act, rest);
    if (AccumFieldIs(aName, u"ActClm_ID") || AccumFieldIs(aName, u"RecID"))
        return idx;
    if (!found)
        return AccumFieldIs(aName, u"Value") ? QVariant(u"Inaccessible"_s) : QVariant();
    const int columns = ColumnCount(act);
    // With 7 columns, a rest of 16 is row 2, column 2 (16 = 2 * 7 + 2). The check keeps a zero
    // from reaching the division.
    const int row = columns > 0 ? rest / columns : 0;
    const int column = columns > 0 ? rest % columns : 0;
    if (AccumFieldIs(aName, u"ActRec_ID"))
    {
        // Adding the rows of the accounts before this one turns the row into the running number of
        // the rows pipeline. After an account with 10 rows, row 3 of the next is 13.
        int before = 0;
        for (int a = 0; a < act; ++a)
            before += RowCount(a);
        return before + row;
    }
    const TActColumnHeaders* list =
        act < static_cast<int>(FClmHeaders.size()) ? &FClmHeaders[static_cast<std::size_t>(act)] : nullptr;
    const bool inList = list && column < static_cast<int>(list->size());
    if (AccumFieldIs(aName, u"Value"))
    {
        const TPreRetireBalances& rows = AccumRows(*FActs->Items(act));
        if (row >= rows.Count() || !inList)
            return u"Inaccessible"_s;
        return AccumCellText(*rows.Items(row), (*list)[static_cast<std::size_t>(column)].Column);
    }
    if (AccumFieldIs(aName, u"LineRight"))
        return column == columns - 1;
    if (AccumFieldIs(aName, u"HeavyLeftLine"))
        return inList && (*list)[static_cast<std::size_t>(column)].HeavyLeftLine;
    if (AccumFieldIs(aName, u"IsLastLine"))
        return row == RowCount(act) - 1;
    return QVariant();
}
