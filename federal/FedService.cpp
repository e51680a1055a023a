#include "federal/FedService.h"

#include "core/types/Fields.h"

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Wraps aValue into 0 .. aBase - 1, returning the carry (negative when the
// value borrowed).
int FedDurWrap(int& aValue, int aBase)
{
    int carry = 0;
    while (aValue >= aBase)
    {
        aValue -= aBase;
        ++carry;
    }
    while (aValue < 0)
    {
        aValue += aBase;
        --carry;
    }
    return carry;
}

TFedDurRec FedDurDifference(const TFedDurRec& aLeft, const TFedDurRec& aRight, int aExtraDays)
{
    int days = int(aLeft.day) - int(aRight.day) + aExtraDays;
    int borrowedMonths = 0;
    while (days < 0)
    {
        days += 30;
        ++borrowedMonths;
    }
    int months = int(aLeft.month) - int(aRight.month) - borrowedMonths;
    int borrowedYears = 0;
    while (months < 0)
    {
        months += 12;
        ++borrowedYears;
    }
    return TFedDurRec::Create(aLeft.year - aRight.year - borrowedYears, months, days);
}

double FedDurFrac(double aValue)
{
    return aValue - std::trunc(aValue);
}

std::unique_ptr<FedYosCalc::TFedSickLeave>& FedSickLeaveChartPtr()
{
    static std::unique_ptr<FedYosCalc::TFedSickLeave> chart;
    return chart;
}

}   // namespace

TFedDurRec TFedDurRec::Create(int aYear, int aMonth, int aDay)
{
    aMonth += FedDurWrap(aDay, 30);
    aYear += FedDurWrap(aMonth, 12);
    TFedDurRec result;
    result.year = aYear;
    result.month = static_cast<std::uint16_t>(aMonth);
    result.day = static_cast<std::uint16_t>(aDay);
    return result;
}

QString TFedDurRec::ToString() const
{
    return u"%1y %2m %3d"_s.arg(year).arg(month).arg(day);
}

TFedDurRec operator+(const TFedDurRec& aLeft, const TFedDurRec& aRight)
{
    return TFedDurRec::Create(aLeft.year + aRight.year, aLeft.month + aRight.month, aLeft.day + aRight.day);
}

TFedDurRec operator-(const TFedDurRec& aLeft, const TFedDurRec& aRight)
{
    return FedDurDifference(aLeft, aRight, 0);
}

TFedDurRec operator*(const TFedDurRec& aLeft, double aFactor)
{
    const double years = aLeft.year * aFactor;
    const double months = aLeft.month * aFactor;
    const double days = aLeft.day * aFactor;
    return TFedDurRec::Create(int(std::trunc(years)), int(std::trunc(months)) + int(std::trunc(FedDurFrac(years) * 12)),
                              int(std::trunc(days)) + int(std::trunc(FedDurFrac(months) * 30)));
}

TFedDurRec FedDurInclusiveDiff(const TFedDurRec& aEnd, const TFedDurRec& aStart)
{
    return FedDurDifference(aEnd, aStart, 1);
}

TFedDurRec FedDurOfDate(TDateTime aDate)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(aDate, y, m, d);
    if (d == 31)
        d = 30;
    else if (m == 2 && d > (IsLeapYear(y) ? 28 : 27))
        d = 30;
    TFedDurRec result;
    result.year = y;
    result.month = static_cast<std::uint16_t>(m);
    result.day = static_cast<std::uint16_t>(d);
    return result;
}

TFedDurRec FedDurBetweenDates(TDateTime aStart, TDateTime aEnd)
{
    return FedDurInclusiveDiff(FedDurOfDate(aEnd), FedDurOfDate(aStart));
}

double FedDurYears(const TFedDurRec& aDur)
{
    return aDur.year + aDur.month / 12.0;
}

TFedDurRec FedDurOfYears(double aYears)
{
    const double whole = std::trunc(aYears);
    return TFedDurRec::Create(int(whole), int(std::trunc((aYears - whole) * 12)), 0);
}

QString YMDToText(const TFedDurRec& aDur)
{
    QString text;
    if (aDur.year > 0)
        text += u"%1y "_s.arg(aDur.year);
    if (aDur.year > 0 || aDur.month != 0)
        text += u"%1m "_s.arg(aDur.month);
    if (aDur.year > 0 || aDur.month > 0 || aDur.day > 0)
        text += u"%1d"_s.arg(aDur.day);
    return text.isEmpty() ? u"None"_s : text;
}

namespace FedYosCalc {

TFedSickLeave::TFedSickLeave()
{
    const double monthHours = HoursPerYear / 12.0;
    for (int k = 0; k < 30; ++k)
        for (int j = 0; j < 12; ++j)
            FHours[k][j] = int(std::nearbyint(k * monthHours / 30 + j * monthHours + 0.01));
    // The published chart differs from the formula at four entries.
    const int corrections[][2] = {{145, 146}, {215, 214}, {644, 643}, {1473, 1472}};
    for (int k = 0; k < 30; ++k)
        for (int j = 0; j < 12; ++j)
            for (const auto& c : corrections)
                if (FHours[k][j] == c[0])
                    FHours[k][j] = c[1];
}

TFedSickLeave& TFedSickLeave::Instance()
{
    auto& chart = FedSickLeaveChartPtr();
    if (!chart)
        chart.reset(new TFedSickLeave);
    return *chart;
}

void TFedSickLeave::Cleanup()
{
    FedSickLeaveChartPtr().reset();
}

void TFedSickLeave::SickTime(int aHours, TFedDurRec& aResult) const
{
    int years = 0;
    while (aHours >= HoursPerYear)
    {
        aHours -= HoursPerYear;
        ++years;
    }
    for (int j = 0; j < 12; ++j)
        for (int k = 0; k < 30; ++k)
            if (FHours[k][j] >= aHours)
            {
                aResult = TFedDurRec::Create(years, j, k);
                return;
            }
    // 2,082 to 2,086 hours lie past the chart's last entry (2,081 hours) yet
    // short of a year: they count as the chart's longest time.
    aResult = TFedDurRec::Create(years, 11, 29);
}

TFedDurRec TFedSickLeave::SickTime(int aHours) const
{
    TFedDurRec result;
    SickTime(aHours, result);
    return result;
}

}   // namespace FedYosCalc

namespace FedClass {

TFedSickLeave::TFedSickLeave(const TFedSickLeaveOwner* aFedAct, TChangeEvent aOnChange)
    : FFedAct(aFedAct), FOnChange(std::move(aOnChange))
{}

void TFedSickLeave::Assign(const TFedSickLeave& aSource)
{
    FHoursPerWeek = aSource.FHoursPerWeek;
    FCurrentHoursSaved = aSource.FCurrentHoursSaved;
    FIsPostalEmployee = aSource.FIsPostalEmployee;
}

void TFedSickLeave::Changed()
{
    if (FOnChange)
        FOnChange(this);
}

void TFedSickLeave::SetIsPostalEmployee(bool aValue)
{
    if (aValue == FIsPostalEmployee)
        return;
    FIsPostalEmployee = aValue;
    Changed();
}

void TFedSickLeave::SetHoursPerWeek(double aValue)
{
    if (aValue == FHoursPerWeek)
        return;
    FHoursPerWeek = aValue;
    Changed();
}

void TFedSickLeave::SetCurrentHoursSaved(int aValue)
{
    if (aValue == FCurrentHoursSaved)
        return;
    FCurrentHoursSaved = aValue;
    Changed();
}

int TFedSickLeave::HoursPerYear() const
{
    const bool fers = FFedAct && FFedAct->IsFERSPlan();
    return fers || !FIsPostalEmployee ? FedYosCalc::TFedSickLeave::HoursPerYear : 2080;
}

int TFedSickLeave::BiWeeksUntilRetire() const
{
    if (!FFedAct)
        return 0;
    return int(std::trunc((FFedAct->SickLeaveRetireDate() - Date()) / 14));
}

int TFedSickLeave::HoursSavedAtRetire() const
{
    return int(std::trunc(BiWeeksUntilRetire() * FHoursPerWeek));
}

int TFedSickLeave::TotalRetireHours() const
{
    return HoursSavedAtRetire() + FCurrentHoursSaved;
}

double TFedSickLeave::CurrentAddYOS() const
{
    return double(FCurrentHoursSaved) / HoursPerYear();
}

double TFedSickLeave::RetireAddYOS() const
{
    return double(TotalRetireHours()) / HoursPerYear();
}

const TFields<TFedSickLeave>& TFedSickLeave::Fields()
{
    using F = TFieldRow<TFedSickLeave>;
    using A = TFedSickLeave;
    static const TFields<TFedSickLeave> fields{
        F{u"IsPostalEmployee"_s, &A::IsPostalEmployee, &A::SetIsPostalEmployee, u"Postal Employee"_s},
        F{u"HoursPerWeek"_s, &A::HoursPerWeek, &A::SetHoursPerWeek, u"Hours per Pay Period"_s, u"0.##"_s},
        F{u"CurrentHoursSaved"_s, &A::CurrentHoursSaved, &A::SetCurrentHoursSaved, u"Hours Saved"_s},
        F{u"HoursPerYear"_s, &A::HoursPerYear, nullptr, u"Hours per Year"_s}.NotStored(),
        F{u"BiWeeksUntilRetire"_s, &A::BiWeeksUntilRetire, nullptr, u"Pay Periods until Retirement"_s}.NotStored(),
        F{u"HoursSavedAtRetire"_s, &A::HoursSavedAtRetire, nullptr, u"Hours Saved by Retirement"_s}.NotStored(),
        F{u"TotalRetireHours"_s, &A::TotalRetireHours, nullptr, u"Total Hours at Retirement"_s}.NotStored(),
        F{u"CurrentAddYOS"_s, &A::CurrentAddYOS, nullptr, u"Current Added Service"_s, u"0.00"_s}.NotStored(),
        F{u"RetireAddYOS"_s, &A::RetireAddYOS, nullptr, u"Added Service at Retirement"_s, u"0.00"_s}.NotStored(),
    };
    return fields;
}

}   // namespace FedClass
