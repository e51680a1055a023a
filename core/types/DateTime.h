#pragma once
// TDateTime: days since 30 December 1899 as a double, the fraction being the
// time of day (1 January 1900 is day 2). The calendar helpers here are the
// runtime-library basics the program's own date routines build on; convert
// to QDate only at the user interface.
#include <QString>
#include <cstdint>

class QDate;
class QDateTime;

using TDateTime = double;
using Word = std::uint16_t;

// Whole days from 1 January 0001 to 30 December 1899.
constexpr int DateDelta = 693594;

bool IsLeapYear(int aYear);
int DaysInAMonth(int aYear, int aMonth);
int DaysInAYear(int aYear);

// Raises EConvertError "Invalid argument to date encode" for a date that
// does not exist.
TDateTime EncodeDate(int aYear, int aMonth, int aDay);
bool TryEncodeDate(int aYear, int aMonth, int aDay, TDateTime& aResult);
TDateTime EncodeTime(int aHour, int aMin, int aSec, int aMSec);
void DecodeDate(TDateTime aDate, Word& aYear, Word& aMonth, Word& aDay);
void DecodeDate(TDateTime aDate, int& aYear, int& aMonth, int& aDay);
void DecodeTime(TDateTime aTime, Word& aHour, Word& aMin, Word& aSec, Word& aMSec);

int YearOf(TDateTime aDate);
int MonthOf(TDateTime aDate);
int DayOf(TDateTime aDate);
// 1 for 1 January.
int DayOfTheYear(TDateTime aDate);

TDateTime DateOf(TDateTime aDateTime);   // time of day dropped
TDateTime TimeOf(TDateTime aDateTime);

TDateTime Date();   // today at midnight
TDateTime Now();

// Month arithmetic of the runtime library: the day is kept, clipped to the
// length of the target month; the time of day is kept.
TDateTime IncMonth(TDateTime aDate, int aMonths = 1);
TDateTime IncYear(TDateTime aDate, int aYears = 1);
TDateTime IncDay(TDateTime aDate, int aDays = 1);

QDate DateTimeToQDate(TDateTime aDate);
QDateTime DateTimeToQDateTime(TDateTime aDateTime);
TDateTime QDateToDateTime(const QDate& aDate);
TDateTime QDateTimeToDateTime(const QDateTime& aDateTime);

// The program's short date format (month/day/year, as "3/15/2025").
extern QString ShortDateFormat;
QString DateToStr(TDateTime aDate);
QString DateTimeToStr(TDateTime aDateTime);
// Parses a date in the short date format; raises EConvertError
// "'%s' is not a valid date" otherwise.
TDateTime StrToDate(const QString& aText);
bool TryStrToDate(const QString& aText, TDateTime& aResult);
