#pragma once
// The decisions of the "1040 Analysis" view of the Paycheck calculator,
// without widgets: the year-to-date totals of a paycheck through a check
// number, the entries of the Form 1040 input (year-to-date rows the
// employer hides, the check-number range, the amount cap), the figures of
// the values frame for a current and a proposed return (the same texts the
// reports print), the bracket comparison rows, the income log's grid height
// and the solve of the Whole Year and Partial Year paychecks to the active
// take-home pay.
//
//   TYTDPaycheckCalculator ytd(clientCurrent, 5);      // checks 1..5
//   AssignCalculatedYTD(calcs.GetYTDValues(csClient), ytd);
//   TFed1040Case c = Fed1040Case(calcs, pitWholeYear);
//   QString due = c.Proposed.Text[f1040Refund];
//
// Contract:
// - TYTDPaycheckCalculator changes the paycheck's check number while it
//   adds up and puts it back to 0 afterwards, also when the paycheck
//   throws (the exception passes on).
// - The case functions read the returns (which calculate while dirty); a
//   tax table that cannot be read passes its exception to the caller.
// - Window thread only.
//
// QtCore only.
#include "core/PensionTypes.h"
#include "core/types/Currency.h"
#include "paycheck/PaySetup.h"
#include "paycheck/PaycheckPrompts.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <array>

class TEmployer;
class TFed1040Calcs;
class TFed1040Return;
class TPaycheck;
class TPaycheckYTDValues;
class TTaxedPaycheckTiers;

// ---------------------------------------------------------------- year to date

// What a person's paycheck paid and withheld from check 1 through a check
// number; every total in money.
class TYTDPaycheckCalculator
{
public:
    // Adds up at once; a count of 0 or less gives zeros.
    TYTDPaycheckCalculator(TPaycheck& aPaycheck, int aCheckNu);

    Currency Four57() const { return F457; }
    Currency Sec125() const { return FSec125; }
    Currency TSA() const { return FTSA; }
    Currency Pension() const { return FPension; }
    Currency StateTaxes() const { return FStateTaxes; }
    Currency Income() const { return FIncome; }
    Currency FederalTaxes() const { return FFederalTaxes; }
    Currency AddIncome() const { return FAddIncome; }

private:
    void Calculate();

    TPaycheck& FPaycheck;
    int FCheckNu;
    Currency F457;
    Currency FSec125;
    Currency FTSA;
    Currency FPension;
    Currency FStateTaxes;
    Currency FIncome;
    Currency FFederalTaxes;
    Currency FAddIncome;
};

// The eight year-to-date amounts in the order of the input frame's rows.
enum TYTDRow
{
    ytdIncome,
    ytdAddIncome,
    ytdSec125,
    ytdTSA,
    ytd457,
    ytdPension,
    ytdFederalTaxes,
    ytdStateTaxes,
    YTDRowCount
};
using TYTDAmounts = std::array<Currency, YTDRowCount>;

TYTDAmounts YTDAmountsOf(const TYTDPaycheckCalculator& aCalc);
TYTDAmounts YTDAmountsOf(const TPaycheckYTDValues& aValues);
// The calculated totals into the person's values (check number and manual
// flag untouched; hidden rows are not zeroed).
void AssignCalculatedYTD(TPaycheckYTDValues& aValues, const TYTDPaycheckCalculator& aCalc);
// Typed amounts into the person's values: each row the employer hides goes
// in as 0 (the editor keeps what was typed).
void AssignManualYTD(TPaycheckYTDValues& aValues, const TYTDAmounts& aAmounts, const TEmployer* aEmployer);
// The row is hidden by the employer (without an employer nothing is).
bool YTDRowHidden(const TEmployer* aEmployer, TYTDRow aRow);
// The row captions: the employer's TSA and 457 fund names and pension
// prompt, the fixed ones otherwise.
QString YTDRowCaption(const TEmployer* aEmployer, TYTDRow aRow);
// The largest check number year-to-date values may run through: one less
// than the paychecks of the year (at least 0).
int YTDCheckNoMaximum(const TPaycheck& aPaycheck);

// ---------------------------------------------------------------- amounts

// The largest amount an editor of the view takes.
inline constexpr double Fed1040MaxAmount = 9999999.99;
// True when aValue is above the largest amount (the editor is set back to
// it and the change counts).
inline bool Fed1040AmountCapped(double aValue) { return aValue > Fed1040MaxAmount; }
// An editor's dollars as money (four decimals).
inline Currency Fed1040Money(double aValue) { return Currency(aValue); }

// The three amount lists of the input, each row with its caption and the
// model item it edits.
enum TFed1040AmountList
{
    falAddIncome,
    falAdjIncome,
    falScheduleA
};
struct TFed1040AmountRow
{
    QString Name;      // the editor's object name ("curInterest")
    QString Caption;
};
const QList<TFed1040AmountRow>& Fed1040AmountRows(TFed1040AmountList aList);
// The list's amounts in the order of its rows, and back.
QList<Currency> Fed1040Amounts(const TFed1040Calcs& aCalcs, TFed1040AmountList aList);
void SetFed1040Amounts(TFed1040Calcs& aCalcs, TFed1040AmountList aList, const QList<Currency>& aAmounts);
// The total an amount dialog shows: the sum of its amounts.
Currency Fed1040AmountsTotal(const QList<Currency>& aAmounts);
// The totals beside the three drop-down buttons: additional income,
// adjustments, and Schedule A for aStatusAbbr with no state taxes (the
// larger of the itemized sum and the standard deduction).
Currency Fed1040ListTotal(const TFed1040Calcs& aCalcs, TFed1040AmountList aList, const QString& aStatusAbbr);

// Money without cents, as the values frame shows it ("$1,235", "-$40").
QString Fed1040MoneyText(Currency aValue);

// ---------------------------------------------------------------- values

// The rows of a values column, top to bottom.
enum TFed1040Line
{
    f1040ClientIncome,
    f1040SpouseIncome,
    f1040TotalWages,
    f1040Exemptions,
    f1040AddIncome,
    f1040AdjIncome,
    f1040ScheduleA,
    f1040SchedAStateTaxes,
    f1040NetTaxable,
    f1040TaxWithheld,
    f1040TaxDue,
    f1040TaxCredit,
    f1040SaversCredit,
    f1040Refund,
    f1040ChangeInRefund,
    f1040ClientTSA,
    f1040ClientERTSA,
    f1040SpouseTSA,
    f1040SpouseERTSA,
    f1040TopBracket,
    f1040TopIncome,
    f1040TopPercentOfIncome,
    f1040TopTaxes,
    f1040TopPercentOfTaxation,
    f1040TopUnrealized,
    f1040TopPercentChange,
    Fed1040LineCount
};
// The caption of a row ("Client Net Income").
const QString& Fed1040LineCaption(TFed1040Line aLine);

// One column of the values frame: every row's text, and the money behind
// the rows that have it.
struct TFed1040Column
{
    bool Set = false;
    std::array<QString, Fed1040LineCount> Text;
    Currency Refund;
    Currency SaversCredit;
};
// A column that holds no values: "N/A" everywhere.
TFed1040Column EmptyFed1040Column();

// The current and proposed columns of the values frame for a proposed
// scenario, as the frame and the reports show them.
struct TFed1040Case
{
    TPaycheckIllustrationType ProposedScenario = pitProposed1;
    TFed1040Column Current;
    TFed1040Column Proposed;
    // The saver's credit row shows: either column's credit is above 0.
    bool ShowSaversCredit = false;
    // The proposed refund in whole dollars (ties to the even dollar): the
    // value of the refund editor.
    int RefundEditorValue = 0;
};
TFed1040Case Fed1040Case(TFed1040Calcs& aCalcs, TPaycheckIllustrationType aProposed);
// One column of aReturn; aCurrent (null for the current column itself)
// gives "Change in Refund" and the percent change in total taxation.
TFed1040Column Fed1040ColumnOf(TFed1040Calcs& aCalcs, TFed1040Return& aReturn, TFed1040Return* aCurrent);
// Whole dollars, a tie to the even dollar.
int RoundRefundToDollars(Currency aValue);

// The year-to-date option above the columns for the proposed scenario.
struct TFed1040YTDOption
{
    bool CheckBoxVisible = false;
    bool NoteVisible = false;
    QString NoteText;
};
TFed1040YTDOption Fed1040YTDOptionFor(const TFed1040Calcs& aCalcs, TPaycheckIllustrationType aProposed);

// The direction of one refund step on the values frame.
enum TFedRefundChange
{
    frcDecrease = 0,
    frcIncrease = 1
};
// The change of withholding allowances for a refund step: one allowance
// more lowers the refund.
inline int AllowanceChangeForRefund(TFedRefundChange aDirection) { return aDirection == frcDecrease ? 1 : -1; }

// ---------------------------------------------------------------- brackets

// The bracket comparison grid's rows over the current and the proposed
// return's tiers (not owned): the bracket columns from the longer list (the
// current one on a tie), each return's taxable income and tax where it has
// the bracket.
class TdsFedBrackets : public QAbstractTableModel
{
public:
    enum TItem
    {
        itRate,
        itHigh,
        itBracketIncome,
        itCurrTaxable,
        itCurrTaxes,
        itPropTaxable,
        itPropTaxes,
        ItemCount
    };
    explicit TdsFedBrackets(QObject* aParent = nullptr);

    TTaxedPaycheckTiers* CurrBracket() const { return FCurrBracket; }
    void SetCurrBracket(TTaxedPaycheckTiers* aValue) { FCurrBracket = aValue; }
    TTaxedPaycheckTiers* PropBracket() const { return FPropBracket; }
    void SetPropBracket(TTaxedPaycheckTiers* aValue) { FPropBracket = aValue; }
    // Tells the views the tiers were refilled.
    void DataChanged();

    // 0 while either list is missing, else the longer list's count.
    int GetRecordCount() const;
    // The cell: Rate as a double, the other items as money; null where
    // the record has none.
    QVariant GetValue(int aRecord, int aItem) const;
    // The footer of a taxable or tax column: the column's sum.
    Currency FooterSum(int aItem) const;
    // The shown texts: ",0.00%" for the rate, "$,0" for money, and "" for
    // a null cell.
    QString DisplayText(int aRecord, int aItem) const;
    // "Bracket", "Current", and the proposed band's caption.
    QString ProposedBand() const { return FProposedBand; }
    void SetProposedBand(const QString& aCaption) { FProposedBand = aCaption; }

    int rowCount(const QModelIndex& aParent = {}) const override;
    int columnCount(const QModelIndex& aParent = {}) const override;
    QVariant data(const QModelIndex& aIndex, int aRole) const override;
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override;

private:
    TTaxedPaycheckTiers* FPropBracket = nullptr;
    TTaxedPaycheckTiers* FCurrBracket = nullptr;
    QString FProposedBand = QStringLiteral("Proposed");
};
// "Bracket", "Bracket", "Bracket", "Current", "Current", then the proposed
// band's caption twice.
QString FedBracketBand(const TdsFedBrackets& aSource, int aItem);

// ---------------------------------------------------------------- income log

// The income log grid's height: header + 2, the footer when shown, and 30
// without rows or room for 10 to 15 rows.
int IncomeLogGridHeight(int aHeaderHeight, int aFooterHeight, bool aFooterShown, int aRowHeight, int aRecordCount);

// ---------------------------------------------------------------- the window

// The scenario the proposal column starts on.
TPaycheckIllustrationType Initial1040Scenario(T1040InitialIll aSetting, TPaycheckIllustrationType aActive);
// Where the two centred buttons go, and whether a button at aLeft moves
// (only for more than 5 pixels).
int Centred1040ButtonLeft(int aFormWidth, int aButtonWidth);
inline bool Move1040Button(int aLeft, int aX) { return aLeft - aX > 5 || aX - aLeft > 5; }

// The Whole Year and Partial Year returns follow the active take-home pay
// aTHP: with a payment due on the current return, the client's two
// paychecks solve their pre-tax TSA contribution for that net pay; with a
// refund, the refund is factored into their withholding.
void Solve1040Scenarios(TFed1040Calcs& aCalcs, TPaycheck& aClientWholeYear, TPaycheck& aClientPartialYear,
                        Currency aTHP);
