/*
 * Turns a list of projection periods into the texts of a tabular report: up to three header lines
 * for each column and one cell text per period. A column takes its period list at construction and
 * stores its headers there through InitHeaders. GetValue then looks the row up with Period at each
 * call and, for amounts, formats it with RetireReportMoneyText, so cells follow the list's present
 * contents while headers stay as built. HasSameClmGroup tells whether two columns belong under one
 * group heading. The lists at the end hold columns, group records and header cells; their
 * UpdateColumnWidths must run once the items and widths are in place, before the width texts are
 * read.
 */
#include "gap/PensionMonthlyValuesPrintClass.h"

#include "core/NumberRoutines.h"
#include "core/types/DateTime.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/needs/CustomExpenses.h"
#include "engine/needs/MonthlyMoneyTable.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The money type of the list; -1 (no type) without one.
int MoneyTypeOf(const TRetireValuesTimePeriods* aValues)
{
    return aValues ? static_cast<int>(aValues->MoneyType()) : -1;
}

// Cuts the fraction off instead of rounding, so nobody is shown older than the birthdays reached:
// 66.9 gives "66".
QString WholeYears(double aAge)
{
    return QString::number(static_cast<long long>(std::trunc(aAge)));
}

}   // namespace

QString RetireGridReportActTypeCaption(TRetireGridReportActType aType)
{
    // There is no default, so a value outside the enumeration falls through to the empty string
    // below.
    switch (aType)
    {
    case rgratClient: return u"Client"_s;
    case rgratSpouse: return u"Spouse"_s;
    case rgratSavings: return u"Savings"_s;
    case rgratKnownIncome: return u"Known Income"_s;
    case rgratLumpSum: return u"Lump Sum"_s;
    case rarSideFund: return u"Side Fund"_s;
    case rgratTotals: return u"Totals"_s;
    }
    return QString();
}

// Gives an empty text for every amount that rounds to zero or less, so negative amounts never
// print. 0.50 ties to 0 and stays blank, 1.50 gives 2 and 2.50 also gives 2.
QString RetireReportMoneyText(Currency aValue)
{
    // Whole dollars, ties to the even dollar as the currency rounding goes.
    const double dollars = std::nearbyint(aValue.ToDouble());
    // The test comes after the rounding; on the raw amount, 0.40 would pass and print as a zero.
    if (dollars <= 0)
        return QString();
    return FormatNumberText(dollars, 0);
}

// ---------------------------------------------------------------------------

TRetireRecordReportBaseColumn::TRetireRecordReportBaseColumn(TRetireValuesTimePeriods* aValues) : FValues(aValues) {}

TRetireRecordReportBaseColumn::~TRetireRecordReportBaseColumn() = default;

// By default a column shares its group with no other; the classes that can be grouped override
// this.
bool TRetireRecordReportBaseColumn::HasSameClmGroup(bool, const TRetireRecordReportBaseColumn*) const
{
    return false;
}

// Stores the virtual header texts once. While a base constructor runs, virtual calls reach only
// the class built so far, so a class with its own header text has to call this again in its own
// constructor, after setting the fields its headers read. A header source changed later does not
// show until this runs again.
void TRetireRecordReportBaseColumn::InitHeaders()
{
    FHeader1 = GetHeader1();
    FHeader2 = GetHeader2();
    FHeader3 = GetHeader3();
}

// Null stands for a missing list or a row outside 0 to Count() - 1. The GetValue methods test for
// it and give an empty cell, so callers may ask for rows past the end.
const TRetireValuesTimePeriod* TRetireRecordReportBaseColumn::Period(int aIndex) const
{
    if (!FValues || aIndex < 0 || aIndex >= FValues->Count())
        return nullptr;
    return FValues->Items(aIndex);
}

// ---- row descriptions -------------------------------------------------------

TRetireReportRecordYear::TRetireReportRecordYear(TRetireValuesTimePeriods* aValues)
    : TRetireReportRecordHeaderColumn(aValues)
{
    InitHeaders();
}

QString TRetireReportRecordYear::GetHeader3() const
{
    return u"Year"_s;
}

QString TRetireReportRecordYear::GetValue(int aIndex) const
{
    const TRetireValuesTimePeriod* period = Period(aIndex);
    return period ? QString::number(period->Year()) : QString();
}

TRetireReportRecordDate::TRetireReportRecordDate(TRetireValuesTimePeriods* aValues)
    : TRetireReportRecordHeaderColumn(aValues)
{
    InitHeaders();
}

QString TRetireReportRecordDate::GetHeader3() const
{
    return u"Date"_s;
}

QString TRetireReportRecordDate::GetValue(int aIndex) const
{
    const TRetireValuesTimePeriod* period = Period(aIndex);
    if (!period)
        return QString();
    // The month has no leading zero: March 2031 gives "3/2031".
    return u"%1/%2"_s.arg(MonthOf(period->Date())).arg(YearOf(period->Date()));
}

// The first name goes into its field before the body runs, because InitHeaders reads it through
// GetHeader2.
TRetireReportRecordClientAge::TRetireReportRecordClientAge(TRetireValuesTimePeriods* aValues, bool aRightLine,
                                                           const QString& aFirstName)
    : TRetireReportRecordHeaderColumn(aValues), FFirstName(aFirstName)
{
    SetRightLine(aRightLine);
    InitHeaders();
}

QString TRetireReportRecordClientAge::GetHeader2() const
{
    return FFirstName + u"'s"_s;
}

QString TRetireReportRecordClientAge::GetHeader3() const
{
    return u"Age"_s;
}

QString TRetireReportRecordClientAge::GetValue(int aIndex) const
{
    const TRetireValuesTimePeriod* period = Period(aIndex);
    if (!period)
        return QString();
    // The age is known before retirement too; the report shows it only for
    // the retirement years the row stands for.
    if (period->RetireStatus().Contains(FCS) && period->GetAlive(FCS))
        return WholeYears(period->Age(FCS));
    // The dashes mark a row that exists but has no age to show, unlike the empty text for a row
    // without a period.
    return u"--"_s;
}

// Reuses the client column and only switches the person. GetValue reads FCS at each call, so
// setting it after the base constructor is early enough.
TRetireReportRecordSpouseAge::TRetireReportRecordSpouseAge(TRetireValuesTimePeriods* aValues, const QString& aFirstName)
    : TRetireReportRecordClientAge(aValues, false, aFirstName)
{
    FCS = csSpouse;
    InitHeaders();
}

// The spouse's name comes before the client's in the parameters, though the client's leads in the
// header. Both are strings, so swapped arguments would compile without a warning.
TRetireReportRecordClientSpouseAge::TRetireReportRecordClientSpouseAge(TRetireValuesTimePeriods* aValues,
                                                                       const QString& aSpouseFirstName,
                                                                       const QString& aClientFirstName)
    : TRetireReportRecordHeaderColumn(aValues), FSpouseFirstName(aSpouseFirstName), FClientFirstName(aClientFirstName)
{
    InitHeaders();
}

QString TRetireReportRecordClientSpouseAge::GetHeader1() const
{
    return FClientFirstName + u"'s &"_s;
}

QString TRetireReportRecordClientSpouseAge::GetHeader2() const
{
    return FSpouseFirstName + u"'s"_s;
}

QString TRetireReportRecordClientSpouseAge::GetHeader3() const
{
    return u"Age"_s;
}

// Joins both ages in one cell, the client's first: a living client of 67.8 with a spouse no longer
// alive gives "67/--". Unlike the single age columns this does not look at the retirement status,
// so ages show before retirement too.
QString TRetireReportRecordClientSpouseAge::GetValue(int aIndex) const
{
    const TRetireValuesTimePeriod* period = Period(aIndex);
    if (!period)
        return QString();
    auto part = [&](TClientSpouse aCS) {
        if (period->Age(aCS) <= 0 || !period->GetAlive(aCS))
            return u"--"_s;
        return WholeYears(period->Age(aCS));
    };
    return part(csClient) + u'/' + part(csSpouse);
}

// Leaves InitHeaders to the derived constructors, since the third header line is theirs.
TRetireReportRecordNeedBase::TRetireReportRecordNeedBase(TRetireValuesTimePeriods* aValues,
                                                         TRetireNeedValueType aNeedType)
    : TRetireReportRecordHeaderColumn(aValues), FNeedType(aNeedType)
{
    FRightAlign = true;
}

// The three header lines read as one phrase. For the total need they give "Monthly Income Need",
// "Annual Income Needed" or "Average Monthly Needed", so a change of wording here has to fit
// GetHeader2 and GetHeader3.
QString TRetireReportRecordNeedBase::GetHeader1() const
{
    switch (MoneyTypeOf(Values()))
    {
    case rmtMonthly: return u"Monthly"_s;
    case rmtAnnualTotal: return u"Annual"_s;
    case rmtMonthlyAverage: return u"Average"_s;
    // A column without a period list lands here, as MoneyTypeOf gives -1. The bracketed numbers
    // differ between the header methods, so a printed header shows which branch made it.
    default: return u"Error [1]"_s;
    }
}

QString TRetireReportRecordNeedBase::GetHeader2() const
{
    const bool all = FNeedType == rtvtAll;
    switch (MoneyTypeOf(Values()))
    {
    case rmtMonthly: return all ? u"Income"_s : u"Income Need"_s;
    case rmtAnnualTotal: return all ? u"Income"_s : u"Income Needed"_s;
    case rmtMonthlyAverage: return all ? u"Monthly"_s : u"Monthly Needed"_s;
    default: return all ? u"Error [2]"_s : u"Error [3]"_s;
    }
}

// All need columns form one group, whatever person or need type they show. The cast yields null
// for a null column, so that answers false.
bool TRetireReportRecordNeedBase::HasSameClmGroup(bool, const TRetireRecordReportBaseColumn* aColumn) const
{
    return dynamic_cast<const TRetireReportRecordNeedBase*>(aColumn) != nullptr;
}

TRetireReportRecordNeedPerson::TRetireReportRecordNeedPerson(TRetireValuesTimePeriods* aValues, const QString& aName,
                                                             TRetireNeedValueType aNeedType)
    : TRetireReportRecordNeedBase(aValues, aNeedType), FName(aName)
{
    InitHeaders();
}

QString TRetireReportRecordNeedPerson::GetHeader3() const
{
    switch (FNeedType)
    {
    case rtvtClient:
    case rtvtSpouse: return FName;
    case rtvtClientAndSpouse: return u"Income"_s;
    case rtvtAll: return Values() && Values()->MoneyType() == rmtMonthly ? u"Need"_s : u"Needed"_s;
    }
    return QString();
}

QString TRetireReportRecordNeedPerson::GetValue(int aIndex) const
{
    const TRetireValuesTimePeriod* period = Period(aIndex);
    if (!period)
        return QString();
    switch (FNeedType)
    {
    case rtvtClient: return RetireReportMoneyText(period->Need(csClient));
    case rtvtSpouse: return RetireReportMoneyText(period->Need(csSpouse));
    // Adds first and rounds once, so the cell can differ from the sum of the two single columns:
    // 1000.40 for each person rounds to 2001 together but to 1000 apiece.
    case rtvtClientAndSpouse: return RetireReportMoneyText(period->Need(csClient) + period->Need(csSpouse));
    case rtvtAll: return RetireReportMoneyText(period->GetTotalNeed());
    }
    // Reached only by a need type that the switch does not list; the text carries the row index
    // and the type's number.
    return u"Error: %1:%2"_s.arg(aIndex).arg(static_cast<int>(FNeedType));
}

// The client need type only picks the header wording here, giving for example "Income Need" in
// place of "Income" on the second line. GetValue does not use it, and the amount is not limited to
// the client.
TRetireReportRecordNeedSpecialTotal::TRetireReportRecordNeedSpecialTotal(TRetireValuesTimePeriods* aValues)
    : TRetireReportRecordNeedBase(aValues, rtvtClient)
{
    InitHeaders();
}

QString TRetireReportRecordNeedSpecialTotal::GetHeader3() const
{
    return u"Special Expenses"_s;
}

QString TRetireReportRecordNeedSpecialTotal::GetValue(int aIndex) const
{
    const TRetireValuesTimePeriod* period = Period(aIndex);
    return period ? RetireReportMoneyText(period->CustomExpenses().TotalExpense()) : QString();
}

TRetireReportRecordNeedSpecialItem::TRetireReportRecordNeedSpecialItem(TRetireValuesTimePeriods* aValues,
                                                                       const QString& aName, int aID)
    : TRetireReportRecordNeedBase(aValues, rtvtClient), FName(aName), FID(aID)
{
    InitHeaders();
}

QString TRetireReportRecordNeedSpecialItem::GetHeader3() const
{
    return FName;
}

// The expense is found by its ID; the name serves the header alone, so two expenses with equal
// names still show their own amounts.
QString TRetireReportRecordNeedSpecialItem::GetValue(int aIndex) const
{
    const TRetireValuesTimePeriod* period = Period(aIndex);
    return period ? RetireReportMoneyText(period->CustomExpenses().ByID(FID)) : QString();
}

// ---- value columns ------------------------------------------------------------

TRetireRecordBaseActColumn::TRetireRecordBaseActColumn(TRetireGridReportActType aActType,
                                                       TRetireValuesTimePeriods* aValues)
    : TRetireRecordReportBaseColumn(aValues), FActType(aActType)
{
    // Value columns start with a right line; a derived constructor that wants none must clear it
    // afterwards, as the income column can.
    SetRightLine(true);
}

TRetireRecordBaseAccountColumn::TRetireRecordBaseAccountColumn(TRetireGridReportActType aActType,
                                                               TRetireValuesTimePeriods* aValues,
                                                               TRetireAccount* aAccount)
    : TRetireRecordBaseActColumn(aActType, aValues), FAct(aAccount)
{
    InitHeaders();
}

QString TRetireRecordBaseAccountColumn::GetActName() const
{
    // A column header is never blank: an account without a short name
    // shows its name, one without any name says so.
    if (!FAct)
        return u"Unnamed Account"_s;
    QString name = FAct->GetShortName().trimmed();
    if (name.isEmpty())
        name = FAct->GetName().trimmed();
    return name.isEmpty() ? u"Unnamed Account"_s : name;
}

// Compares the account pointers, not the names, so two accounts with the same name stay in
// separate groups. Two columns that both lack an account count as one group.
bool TRetireRecordBaseAccountColumn::HasSameClmGroup(bool, const TRetireRecordReportBaseColumn* aColumn) const
{
    const auto* other = dynamic_cast<const TRetireRecordBaseAccountColumn*>(aColumn);
    return other && other->FAct == FAct;
}

TRetireReportRecordActIncome::TRetireReportRecordActIncome(TRetireGridReportActType aActType, bool aIncludeExcessIncome,
                                                           TRetireValuesTimePeriods* aValues, bool aRightLine,
                                                           TRetireAccount* aAccount)
    : TRetireRecordBaseAccountColumn(aActType, aValues, aAccount), FIncludeExcessIncome(aIncludeExcessIncome)
{
    // Must follow the base constructor, which has already set the right line to true.
    SetRightLine(aRightLine);
    // The base constructor has stored headers too, but without this class's third line, so they
    // are stored again.
    InitHeaders();
}

QString TRetireReportRecordActIncome::GetHeader3() const
{
    return FIncomeHeader;
}

QString TRetireReportRecordActIncome::GetValue(int aIndex) const
{
    const TRetireValuesTimePeriod* period = Period(aIndex);
    if (!period || !FAct)
        return QString();
    // The include, exclude and tax settings are read from the fields at each call, so a change to
    // them shows in the next cell asked for.
    return RetireReportMoneyText(period->IncomeByAccount(FAct, FInclude, FExclude, FTaxType, FIncludeExcessIncome));
}

TRetireReportRecordActBalance::TRetireReportRecordActBalance(TRetireGridReportActType aActType,
                                                             TRetireValuesTimePeriods* aValues,
                                                             TRetireAccount* aAccount)
    : TRetireRecordBaseAccountColumn(aActType, aValues, aAccount)
{
    InitHeaders();
}

QString TRetireReportRecordActBalance::GetHeader3() const
{
    return u"Balance"_s;
}

QString TRetireReportRecordActBalance::GetValue(int aIndex) const
{
    const TRetireValuesTimePeriod* period = Period(aIndex);
    if (!period || !FAct)
        return QString();
    return RetireReportMoneyText(period->BalanceByAccount(FAct));
}

// Stores no headers itself; each derived totals column does so once its own GetHeader3 can be
// reached.
TRetireReportRecordBaseTotals::TRetireReportRecordBaseTotals(TRetireValuesTimePeriods* aValues)
    : TRetireRecordBaseActColumn(rgratTotals, aValues)
{}

QString TRetireReportRecordBaseTotals::GetActName() const
{
    return u"Totals"_s;
}

// In a summary report the totals also join the need columns. The answer depends on which column is
// asked: a need column asked about a totals column says no, so the totals column has to be the one
// asked.
bool TRetireReportRecordBaseTotals::HasSameClmGroup(bool aIsSummaryReport,
                                                    const TRetireRecordReportBaseColumn* aColumn) const
{
    if (dynamic_cast<const TRetireReportRecordBaseTotals*>(aColumn))
        return true;
    return aIsSummaryReport && dynamic_cast<const TRetireReportRecordNeedBase*>(aColumn);
}

// The excluded set comes before the included one here, while IncomeByAccountType takes them the
// other way round. Both have the same type, so the compiler does not catch a swap.
TRetireReportRecordTotalIncome::TRetireReportRecordTotalIncome(TRetireValuesTimePeriods* aValues,
                                                               bool aIncludeExcessIncome,
                                                               const TRetireAccountRequestTypeSet& aExclude,
                                                               const TRetireAccountRequestTypeSet& aInclude)
    : TRetireReportRecordBaseTotals(aValues), FInclude(aInclude), FExclude(aExclude),
      FIncludeExcessIncome(aIncludeExcessIncome)
{
    InitHeaders();
}

QString TRetireReportRecordTotalIncome::GetHeader3() const
{
    return u"Income"_s;
}

QString TRetireReportRecordTotalIncome::GetValue(int aIndex) const
{
    const TRetireValuesTimePeriod* period = Period(aIndex);
    if (!period)
        return QString();
    return RetireReportMoneyText(
        period->IncomeByAccountType(TRetireAccountTypeSet(), FInclude, FExclude, FTaxType, FIncludeExcessIncome));
}

TIgnoredIncome::TIgnoredIncome(TRetireValuesTimePeriods* aValues) : TRetireReportRecordBaseTotals(aValues)
{
    InitHeaders();
}

QString TIgnoredIncome::GetHeader3() const
{
    return u"Ignored Income"_s;
}

QString TIgnoredIncome::GetValue(int aIndex) const
{
    const TRetireValuesTimePeriod* period = Period(aIndex);
    return period ? RetireReportMoneyText(period->IgnoredIncome()) : QString();
}

TRetireReportRecordShortfall::TRetireReportRecordShortfall(TRetireValuesTimePeriods* aValues)
    : TRetireReportRecordBaseTotals(aValues)
{
    InitHeaders();
}

QString TRetireReportRecordShortfall::GetHeader3() const
{
    return u"Shortfall"_s;
}

QString TRetireReportRecordShortfall::GetValue(int aIndex) const
{
    const TRetireValuesTimePeriod* period = Period(aIndex);
    // A blank cell means that the shortfall rounds to zero or less, or that the row has no period.
    return period ? RetireReportMoneyText(period->Shortfall()) : QString();
}

// ---------------------------------------------------------------------------
// lists

QString RetireReportRunningWidths(const QList<double>& aWidths)
{
    // Starts at the left edge, so n widths give n + 1 positions: 1, 1.5 and 2 become the offsets
    // 0, 1, 2.5 and 4.5. No widths give just "0".
    QString text = u"0"_s;
    double sum = 0;
    for (double w : aWidths)
    {
        // The sum itself stays unrounded and only its text is shortened, so rounding errors do not
        // pile up: three widths of 0.3333 end at 1 rather than 0.999.
        sum += w;
        text += u',' + FormatTrimmedValue(sum, 3);
    }
    return text;
}

// The stored text is a snapshot; call this again after adding a column or changing a width.
void TRetireRecordReportBaseColumnList::UpdateColumnWidths()
{
    QList<double> widths;
    for (int i = 0; i < Count(); ++i)
        widths << Items(i)->Width();
    FColumnWidths = RetireReportRunningWidths(widths);
}

TRetireActGroupRecordInfo* TRetireActGroupRecordInfoList::Add(int aColumnCount, int aAccumValueCount,
                                                              double aClmsLastWidth, double aClmTotalWidth,
                                                              const QString& aClmCommaText, int aPrevRecordCount,
                                                              int aPrevColumnCount)
{
    auto info = std::make_unique<TRetireActGroupRecordInfo>();
    info->ColumnCount = aColumnCount;
    info->FAccumValueCount = aAccumValueCount;
    info->LastColumnWidth = aClmsLastWidth;
    info->ClmsTotalWidth = aClmTotalWidth;
    info->ClmWidthsCommaText = aClmCommaText;
    info->PrevRecordCount = aPrevRecordCount;
    info->PrevColumnCount = aPrevColumnCount;
    // Taken before the move, because info is empty afterwards. The list then owns the record, and
    // the caller gets a pointer that it must not delete.
    TRetireActGroupRecordInfo* result = info.get();
    TObjectList<TRetireActGroupRecordInfo>::Add(std::move(info));
    return result;
}

int TRetireActGroupRecordInfoList::ColumnCount() const
{
    int count = 0;
    for (int i = 0; i < Count(); ++i)
        count += Items(i)->ColumnCount;
    return count;
}

// Sums the widths recorded when the groups were added; a later change to a column's own width does
// not reach them.
double TRetireActGroupRecordInfoList::TotalWidth() const
{
    double width = 0;
    for (int i = 0; i < Count(); ++i)
        width += Items(i)->ClmsTotalWidth;
    return width;
}

TReirtActGroupHeaderInfo* TRetireActBaseHeader::Add(int aGroupIdx, const QString& aCaption, double aWidth,
                                                    TReportColor aFontColor, bool aBottomLine)
{
    // The width is narrowed to single precision here, which is why the group header's width text
    // is limited to seven digits.
    auto* cell = new TReirtActGroupHeaderInfo(aGroupIdx, aCaption, static_cast<float>(aWidth), aFontColor, aBottomLine);
    TObjectList<TReirtActGroupHeaderInfo>::Add(cell);
    return cell;
}

// Adds up the cells of all groups, not of one header row.
double TRetireActBaseHeader::TotalWidth() const
{
    double width = 0;
    for (int i = 0; i < Count(); ++i)
        width += Items(i)->Width();
    return width;
}

// Builds one width text per group index and marks the cells at the ends of each group's row. Cells
// must stand in ascending group order, because a closed row is not reopened. Widths 1 and 2 in
// group 0 and 1.5 in group 2 give "0,1,3", "0" and "0,1.5".
void TReirtActGroupHeaderInfoList::UpdateColumnWidths()
{
    FGroupColumnWidths.clear();
    QString text = u"0"_s;
    double sum = 0;
    for (int i = 0; i < Count(); ++i)
    {
        TReirtActGroupHeaderInfo* cell = Items(i);
        // The end tests come first in this line and the next, so no neighbour outside the list is
        // asked for.
        cell->SetIsFirstInRow(i == 0 || Items(i - 1)->GroupIdx() != cell->GroupIdx());
        cell->SetIsLastInRow(i == Count() - 1 || Items(i + 1)->GroupIdx() != cell->GroupIdx());
        // Groups up to this cell's are closed; a group without cells gets "0".
        while (FGroupColumnWidths.size() < cell->GroupIdx())
        {
            // The first pass stores the row just finished; further passes store the bare "0" of
            // skipped groups. Text and sum restart so that the next row begins at the left edge.
            FGroupColumnWidths << text;
            text = u"0"_s;
            sum = 0;
        }
        sum += cell->Width();
        // The cells' widths are singles: seven digits are all they hold.
        text += u',' + QString::number(sum, 'g', 7);
    }
    // The loop closes a row only when a higher group appears, so the last one is stored here. An
    // empty list thus still gets one entry, "0".
    FGroupColumnWidths << text;
}

// An unknown group, or a call before UpdateColumnWidths, gives "0", the same text as a row without
// cells.
QString TReirtActGroupHeaderInfoList::GroupWidths(int aGroupIdx) const
{
    return aGroupIdx >= 0 && aGroupIdx < FGroupColumnWidths.size() ? FGroupColumnWidths[aGroupIdx] : u"0"_s;
}

// The summary header is a single row, so one running text covers all its cells and group indexes
// play no part.
void TReirtActSummaryHeaderInfoList::UpdateColumnWidths()
{
    QList<double> widths;
    for (int i = 0; i < Count(); ++i)
        widths << Items(i)->Width();
    FColumnWidths = RetireReportRunningWidths(widths);
}
