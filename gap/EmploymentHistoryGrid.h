#pragma once
// The decisions of the years-of-service dialog: how a person's years of
// service are counted (from the date of employment, or from a number of
// years completed by a date) and the employment or plan-participation
// history as rows of periods with a crediting percent. The dialog only
// moves cells into and out of this object; every rule about first and
// last dates, red cells, the OK button and the years shown lives here.
//
//     TEmploymentHistoryGrid grid;
//     grid.SetYOSMethod(rymDOE);
//     grid.SetDOE(hireDate);
//     grid.SetEndDate(retireDate);
//     grid.Fill(person.PlanHistory());     // one row per tier, or one full-time row
//     grid.Normalize();
//     grid.SetPercent(0, 50);              // an edit of the agent's
//     if (grid.IsValid())
//         grid.Store(person.PlanHistory()); // a single full-time row stores nothing
//
// A cell that is empty is std::nullopt. A date of -1 is a value: an open
// first start or last end (the base date and the end date stand in for it).
#include "core/types/DateTime.h"
#include "engine/accounts/RetireTypes.h"

#include <QString>
#include <optional>
#include <vector>

class TEmploymentHistory;

// What the history describes; it picks the dialog's captions.
enum TYOSCalcValue
{
    ycvEmployHistory = 0,
    ycvPlanHistory = 1
};

// The lowest and highest date the dialog's date editors take by default:
// 1 January 1950 and 31 December 2050.
inline constexpr TDateTime EmploymentMinDate = 18264;
inline constexpr TDateTime EmploymentMaxDate = 55153;

struct TEmploymentHistoryRow
{
    std::optional<TDateTime> Start;
    std::optional<TDateTime> End;
    std::optional<double> Percent;
};

// Which method rows the dialog shows, and how far they are indented.
struct TYOSMethodLayout
{
    bool MethodChoiceVisible = false;
    bool DOEVisible = false;
    bool YOSVisible = false;
    int Indent = 0;
    bool DOEEnabled = false;
    bool YOSEnabled = false;
};

class TEmploymentHistoryGrid
{
public:
    // The window caption and the caption of the date item.
    static QString WindowCaption(TYOSCalcValue aValue);
    static QString DateCaption(TYOSCalcValue aValue);
    static TYOSMethodLayout MethodLayout(bool aAllowEditMethod, TRetireYOSMethod aMethod);

    TRetireYOSMethod YOSMethod() const { return FMethod; }
    void SetYOSMethod(TRetireYOSMethod aValue) { FMethod = aValue; }
    TDateTime DOE() const { return FDOE; }
    void SetDOE(TDateTime aValue) { FDOE = aValue; }
    TDateTime YOSDate() const { return FYOSDate; }
    void SetYOSDate(TDateTime aValue) { FYOSDate = aValue; }
    TDateTime EndDate() const { return FEndDate; }
    void SetEndDate(TDateTime aValue) { FEndDate = aValue; }
    // The range of the date editors (both ends included).
    void SetDateRange(TDateTime aMin, TDateTime aMax);
    TDateTime MinDate() const { return FMinDate; }
    TDateTime MaxDate() const { return FMaxDate; }

    // The date of employment (rymDOE) or the date service was completed
    // (rymDateYOS), as a whole day; 0 when it lies outside the date range.
    TDateTime BaseDate() const;

    const std::vector<TEmploymentHistoryRow>& Rows() const { return FRows; }
    int RowCount() const { return static_cast<int>(FRows.size()); }
    void SetRows(std::vector<TEmploymentHistoryRow> aRows) { FRows = std::move(aRows); }
    void SetStart(int aRow, std::optional<TDateTime> aValue);
    void SetEnd(int aRow, std::optional<TDateTime> aValue);
    void SetPercent(int aRow, std::optional<double> aValue);

    // One row per tier (the last one ending at EndDate), or, without tiers,
    // one row from the base date to EndDate at 100 %.
    void Fill(const TEmploymentHistory& aHistory);
    // The first start becomes the base date, the last end EndDate; then
    // every start that is missing or not after the dates before it is moved
    // one day past them, and every missing or too early end but the last is
    // moved up to the dates before it.
    void Normalize();
    // After every change: the first start is the base date and the last end
    // EndDate.
    void TieEnds();

    // A new row at aIndex (the end of the list when out of range): it starts
    // where the row before starts and ends where the row after ends (-1 for
    // none) at 100 %; then TieEnds. Answers the row's position.
    int InsertRow(int aIndex);
    int AppendRow() { return InsertRow(RowCount()); }
    bool CanDeleteRow() const { return RowCount() > 1; }
    // false (nothing changes) for the last remaining row or a bad position.
    bool DeleteRow(int aIndex);

    // Every start after the end before it (the first after the base date
    // less a day) and every end after its start; an end of -1 or below is
    // not tested. OK is enabled only for a valid history.
    bool IsValid() const;
    // The cells drawn red and bold.
    bool StartInError(int aRow) const;
    bool EndInError(int aRow) const;
    // The first start and the last end cannot be edited.
    static bool StartEditable(int aRow) { return aRow > 0; }
    bool EndEditable(int aRow) const { return aRow < RowCount() - 1; }

    // The years of service of a row on 360-day years, end day included,
    // times its percent, to 4 decimals; null when a cell is missing.
    std::optional<double> RowYOS(int aRow) const;
    // "%.4f", or "N/A".
    QString RowYOSText(int aRow) const;
    double TotalYOS() const;
    // The total with up to 4 decimals, trailing zeros dropped.
    QString TotalYOSText() const;

    // Replaces aHistory's tiers by the rows: the first start and the last
    // end stored open (-1); a single open row at 100 % stores nothing.
    void Store(TEmploymentHistory& aHistory) const;

private:
    TRetireYOSMethod FMethod = rymDOE;
    TDateTime FDOE = 0;
    TDateTime FYOSDate = 0;
    TDateTime FEndDate = 0;
    TDateTime FMinDate = EmploymentMinDate;
    TDateTime FMaxDate = EmploymentMaxDate;
    std::vector<TEmploymentHistoryRow> FRows;
};
