#include "gap/EmploymentHistoryGrid.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Currency.h"
#include "engine/rules/EmploymentHistory.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

TDateTime WholeDay(TDateTime aDate)
{
    return std::trunc(aDate);
}

}   // namespace

QString TEmploymentHistoryGrid::WindowCaption(TYOSCalcValue aValue)
{
    return aValue == ycvPlanHistory ? u"Retirement Plan Participation"_s : u"Employment Participation Levels"_s;
}

QString TEmploymentHistoryGrid::DateCaption(TYOSCalcValue aValue)
{
    return aValue == ycvPlanHistory ? u"Date Entered Plan"_s : u"Initial Date of Employment with Current Employer"_s;
}

TYOSMethodLayout TEmploymentHistoryGrid::MethodLayout(bool aAllowEditMethod, TRetireYOSMethod aMethod)
{
    TYOSMethodLayout layout;
    layout.MethodChoiceVisible = aAllowEditMethod;
    layout.DOEVisible = aAllowEditMethod || aMethod == rymDOE;
    layout.YOSVisible = aAllowEditMethod || aMethod == rymDateYOS;
    layout.Indent = aAllowEditMethod ? 20 : 0;
    layout.DOEEnabled = aMethod == rymDOE;
    layout.YOSEnabled = aMethod == rymDateYOS;
    return layout;
}

void TEmploymentHistoryGrid::SetDateRange(TDateTime aMin, TDateTime aMax)
{
    FMinDate = aMin;
    FMaxDate = aMax;
}

TDateTime TEmploymentHistoryGrid::BaseDate() const
{
    const TDateTime date = WholeDay(FMethod == rymDateYOS ? FYOSDate : FDOE);
    if (date < WholeDay(FMinDate) || date > WholeDay(FMaxDate))
        return 0;
    return date;
}

void TEmploymentHistoryGrid::SetStart(int aRow, std::optional<TDateTime> aValue)
{
    if (aRow >= 0 && aRow < RowCount())
        FRows[aRow].Start = aValue;
}

void TEmploymentHistoryGrid::SetEnd(int aRow, std::optional<TDateTime> aValue)
{
    if (aRow >= 0 && aRow < RowCount())
        FRows[aRow].End = aValue;
}

void TEmploymentHistoryGrid::SetPercent(int aRow, std::optional<double> aValue)
{
    if (aRow >= 0 && aRow < RowCount())
        FRows[aRow].Percent = aValue;
}

void TEmploymentHistoryGrid::Fill(const TEmploymentHistory& aHistory)
{
    FRows.clear();
    const int count = aHistory.Count();
    if (count == 0)
    {
        FRows.push_back({BaseDate(), FEndDate, 100.0});
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        const TEmploymentHistoryItem* tier = aHistory.GetTier(i);
        FRows.push_back({tier->StartDate(), i == count - 1 ? FEndDate : tier->EndDate(), tier->Percent()});
    }
}

void TEmploymentHistoryGrid::Normalize()
{
    if (FRows.empty())
        return;
    FRows.front().Start = BaseDate();
    FRows.back().End = FEndDate;
    const TEmploymentHistoryRow& first = FRows.front();
    TDateTime reference = first.End ? *first.End : *first.Start + 1;
    const int last = RowCount() - 1;
    for (int i = 1; i <= last; ++i)
    {
        TEmploymentHistoryRow& row = FRows[i];
        if (!row.Start || *row.Start < reference)
        {
            row.Start = reference;
            reference += 1;
        }
        else
            reference = *row.Start;
        if (i == last)
            continue;
        if (!row.End || *row.End < reference)
            row.End = reference;
        else
            reference = *row.End;
    }
}

void TEmploymentHistoryGrid::TieEnds()
{
    if (FRows.empty())
        return;
    const TDateTime base = BaseDate();
    if (FRows.front().Start != base)
        FRows.front().Start = base;
    if (FRows.back().End != FEndDate)
        FRows.back().End = FEndDate;
}

int TEmploymentHistoryGrid::InsertRow(int aIndex)
{
    if (aIndex < 0 || aIndex > RowCount())
        aIndex = RowCount();
    TEmploymentHistoryRow row;
    row.Start = aIndex > 0 ? FRows[aIndex - 1].Start : std::optional<TDateTime>(EmploymentDateNotGiven);
    row.End = aIndex < RowCount() ? FRows[aIndex].End : std::optional<TDateTime>(EmploymentDateNotGiven);
    row.Percent = 100.0;
    FRows.insert(FRows.begin() + aIndex, row);
    TieEnds();
    return aIndex;
}

bool TEmploymentHistoryGrid::DeleteRow(int aIndex)
{
    if (!CanDeleteRow() || aIndex < 0 || aIndex >= RowCount())
        return false;
    FRows.erase(FRows.begin() + aIndex);
    TieEnds();
    return true;
}

bool TEmploymentHistoryGrid::IsValid() const
{
    const TDateTime base = BaseDate();
    TDateTime previousEnd = base - 1;
    for (const TEmploymentHistoryRow& row : FRows)
    {
        const TDateTime start = row.Start ? *row.Start : base + 1;
        const TDateTime end = row.End ? *row.End : start + 1;
        if (start <= previousEnd)
            return false;
        if (end > -1 && end <= start)
            return false;
        previousEnd = end;
    }
    return true;
}

bool TEmploymentHistoryGrid::StartInError(int aRow) const
{
    if (aRow < 0 || aRow >= RowCount())
        return false;
    const TEmploymentHistoryRow& row = FRows[aRow];
    if (!row.Start || !row.End)
        return true;
    if (aRow == 0)
        return false;
    const std::optional<TDateTime>& previousEnd = FRows[aRow - 1].End;
    return *row.End <= *row.Start || (previousEnd && *row.Start <= *previousEnd);
}

bool TEmploymentHistoryGrid::EndInError(int aRow) const
{
    if (aRow < 0 || aRow >= RowCount())
        return false;
    const TEmploymentHistoryRow& row = FRows[aRow];
    if (!row.Start || !row.End)
        return true;
    if (aRow == RowCount() - 1)
        return false;
    const std::optional<TDateTime>& nextStart = FRows[aRow + 1].Start;
    return *row.Start >= *row.End || (nextStart && *row.End >= *nextStart);
}

std::optional<double> TEmploymentHistoryGrid::RowYOS(int aRow) const
{
    if (aRow < 0 || aRow >= RowCount())
        return std::nullopt;
    const TEmploymentHistoryRow& row = FRows[aRow];
    if (!row.Start || !row.End || !row.Percent)
        return std::nullopt;
    const TDateTime start = *row.Start < 0 ? BaseDate() : *row.Start;
    const TDateTime end = *row.End < 0 ? FEndDate : *row.End;
    if (start >= end)
        return 0.0;
    const double years = YOSYears360Between(start, end) * *row.Percent / 100;
    return static_cast<double>(RoundHalfEven(static_cast<long double>(years) * 10000)) / 10000;
}

QString TEmploymentHistoryGrid::RowYOSText(int aRow) const
{
    const std::optional<double> yos = RowYOS(aRow);
    return yos ? QString::asprintf("%.4f", *yos) : u"N/A"_s;
}

double TEmploymentHistoryGrid::TotalYOS() const
{
    double total = 0;
    for (int i = 0; i < RowCount(); ++i)
        total += RowYOS(i).value_or(0);
    return total;
}

QString TEmploymentHistoryGrid::TotalYOSText() const
{
    return FormatTrimmedValue(TotalYOS(), 4);
}

void TEmploymentHistoryGrid::Store(TEmploymentHistory& aHistory) const
{
    aHistory.Clear();
    const int last = RowCount() - 1;
    for (int i = 0; i <= last; ++i)
    {
        const TEmploymentHistoryRow& row = FRows[i];
        const TDateTime start = i == 0 || !row.Start ? EmploymentDateNotGiven : WholeDay(*row.Start);
        const TDateTime end = i == last || !row.End ? EmploymentDateNotGiven : WholeDay(*row.End);
        const double percent = row.Percent.value_or(100.0);
        if (start == EmploymentDateNotGiven && end == EmploymentDateNotGiven && std::abs(percent - 100) <= 0.0001)
            continue;
        aHistory.AddTier(start, end, percent);
    }
}
