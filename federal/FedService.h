#pragma once
// Federal service time: years, months and days with 30-day months, the way
// the federal retirement systems count service, and the credit for unused
// sick leave, turned into service time by the fixed chart of a 2,087-hour
// work year.
//
//   TFedDurRec a = FedDurOfDate(EncodeDate(1999, 2, 28));   // 1999y 2m 30d
//   TFedDurRec b = FedDurInclusiveDiff(end, start);         // both days count
//   TFedDurRec s;
//   FedYosCalc::TFedSickLeave::Instance().SickTime(2088, s); // 1y 0m 1d
//
// Contract:
// - A duration built by Create, the operators or the routines below is in
//   normal form (day 0..29, month 0..11); only FedDurOfDate keeps the raw
//   calendar fields. A difference may be negative in years.
// - The chart is built on first use and kept for the program's life; a
//   remainder past the chart's last entry (2,082 to 2,086 hours after the
//   whole years) counts as 11 months 29 days.
// - The account part computes its figures on every read, so they follow
//   today's date and the owner's retirement date.
//
// QtCore only.
#include "core/types/DateTime.h"

#include <QString>
#include <cstdint>
#include <functional>

template <class T>
class TFields;

struct TFedDurRec
{
    std::int32_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;

    // Stores the three values in normal form: each 30 days carry a month
    // (a negative count borrows), each 12 months a year.
    static TFedDurRec Create(int aYear, int aMonth, int aDay);
    static TFedDurRec Zero() { return {}; }
    void Normalize() { *this = Create(year, month, day); }

    // "2y 3m 5d".
    QString ToString() const;
    explicit operator QString() const { return ToString(); }

    friend TFedDurRec operator+(const TFedDurRec& aLeft, const TFedDurRec& aRight);
    // Days, then months, then years, borrowing 30 days or 12 months while a
    // difference is negative.
    friend TFedDurRec operator-(const TFedDurRec& aLeft, const TFedDurRec& aRight);
    // Each part scaled and truncated, the fractions of years and months
    // passed down as months and days.
    friend TFedDurRec operator*(const TFedDurRec& aLeft, double aFactor);
    friend bool operator==(const TFedDurRec&, const TFedDurRec&) = default;
};

// As aEnd - aStart with one more day: both the first and the last day count.
TFedDurRec FedDurInclusiveDiff(const TFedDurRec& aEnd, const TFedDurRec& aStart);
// The date's year, month and day; the 31st counts as the 30th and the last
// days of February as the 30th (29 February, and 28 February of a common
// year). Not normalised.
TFedDurRec FedDurOfDate(TDateTime aDate);
// Service from aStart to aEnd counting both days.
TFedDurRec FedDurBetweenDates(TDateTime aStart, TDateTime aEnd);
// year + month / 12; days dropped.
double FedDurYears(const TFedDurRec& aDur);
// Whole years and whole months of aYears, no days.
TFedDurRec FedDurOfYears(double aYears);
// The short screen text: "2y 0m 0d", "3m 5d", "5d"; "None" for no time.
QString YMDToText(const TFedDurRec& aDur);

namespace FedYosCalc {

// The sick-leave chart: the hours of each count of months (0..11) and days
// (0..29) in a 2,087-hour year. One shared instance.
class TFedSickLeave
{
public:
    static constexpr int HoursPerYear = 2087;

    static TFedSickLeave& Instance();
    static void Cleanup();

    // The service time of aHours hours of unused sick leave.
    void SickTime(int aHours, TFedDurRec& aResult) const;
    TFedDurRec SickTime(int aHours) const;
    // The chart's entry for aDays days and aMonths months.
    int Hours(int aDays, int aMonths) const { return FHours[aDays][aMonths]; }

private:
    TFedSickLeave();
    int FHours[30][12];
};

}   // namespace FedYosCalc

namespace FedClass {

// What the sick-leave part asks of the federal account that owns it.
class TFedSickLeaveOwner
{
public:
    virtual ~TFedSickLeaveOwner() = default;
    // The account's plan is FERS (not CSRS or CSRS Offset).
    virtual bool IsFERSPlan() const = 0;
    // The person's retirement date.
    virtual TDateTime SickLeaveRetireDate() const = 0;
};

// The sick leave of a federal account: the hours saved so far and the
// estimate of the hours saved by retirement, in hours and decimal years.
class TFedSickLeave
{
public:
    using TChangeEvent = std::function<void(TFedSickLeave* aSender)>;

    static const TFields<TFedSickLeave>& Fields();

    TFedSickLeave(const TFedSickLeaveOwner* aFedAct, TChangeEvent aOnChange);
    TFedSickLeave(const TFedSickLeave&) = delete;
    TFedSickLeave& operator=(const TFedSickLeave&) = delete;

    // Copies the hours and the postal flag; not the owner or the callback.
    void Assign(const TFedSickLeave& aSource);

    // Each setter stores a changed value and then runs the change callback.
    bool IsPostalEmployee() const { return FIsPostalEmployee; }
    void SetIsPostalEmployee(bool aValue);
    // Hours credited per two-week pay period.
    double HoursPerWeek() const { return FHoursPerWeek; }
    void SetHoursPerWeek(double aValue);
    int CurrentHoursSaved() const { return FCurrentHoursSaved; }
    void SetCurrentHoursSaved(int aValue);

    // 2087, or 2080 for a postal employee under CSRS or CSRS Offset.
    int HoursPerYear() const;
    // Whole two-week periods from today to the retirement date.
    int BiWeeksUntilRetire() const;
    int HoursSavedAtRetire() const;
    int TotalRetireHours() const;
    // The hours in decimal years of HoursPerYear.
    double CurrentAddYOS() const;
    double RetireAddYOS() const;

private:
    void Changed();

    const TFedSickLeaveOwner* FFedAct;
    double FHoursPerWeek = 0.0;
    int FCurrentHoursSaved = 0;
    bool FIsPostalEmployee = false;
    TChangeEvent FOnChange;
};

}   // namespace FedClass
