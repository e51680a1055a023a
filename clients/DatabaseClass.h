#pragma once
// The small classes of the "Database" calculator's data module: each
// person's retirement facts (so that the client grid's retirement columns
// need no query per row), the birthdays of the clients being printed, a
// client's archived reports, and the text in which a choice of words from
// a word list is stored in a client or note column.
//
//   TClientDOBAndRetireInfoList cache;
//   cache.Add(12, 0, EncodeDate(1960, 5, 14), 65, 6);
//   cache.Sort();
//   if (TClientDOBAndRetireInfo* info = cache.ByID(12, 0))
//       date = info->RetireDate();          // 30 June 2025
//
//   WordSelectionText({3, 7});                 // "<3><7>"
//   WordSelectionIDs(u"<2>x<5>"_s);            // {2, 5}
#include "core/types/DateTime.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

// ------------------------------------------------------------ retirement

// One person's retirement facts: date of birth, retirement age in whole
// years and retirement month (1..12); the retirement date, age and years
// to retirement follow from them and are worked out again only after one
// of the three changed.
class TClientDOBAndRetireInfo
{
public:
    int ClientID = 0;
    // 0 the client, 1 the spouse.
    int PersonTypeID = 0;

    TDateTime DOB() const { return FDOB; }
    void SetDOB(TDateTime aValue);
    int RetireAgeInt() const { return FRetireAgeInt; }
    void SetRetireAgeInt(int aValue);
    int RetireMonth() const { return FRetireMonth; }
    void SetRetireMonth(int aValue);
    void SetValues(int aRetireAgeInt, int aRetireMonth, TDateTime aDOB);
    void SetValues(int aClientID, int aPersonTypeID, int aRetireAgeInt, int aRetireMonth, TDateTime aDOB);

    // The last day of the retirement month in the year of birth plus the
    // retirement age (a year later when that month comes before the birth
    // month); 0 when the month cannot make a date.
    TDateTime RetireDate() const;
    // Years on a 30/360 count from birth to retirement.
    double RetireAge() const;
    // Years on a 30/360 count from today to retirement; 0 once it is past.
    double YearsToRetirement() const;
    // The same from aToday: a grid of many clients reads the clock once.
    double YearsToRetirement(TDateTime aToday) const;

private:
    void Recalculate() const;

    TDateTime FDOB = 0;
    int FRetireAgeInt = 0;
    int FRetireMonth = 0;
    mutable bool FDirty = true;
    mutable TDateTime FRetireDate = 0;
    mutable double FRetireAge = 0;
};

// Every person's facts, found by client and person type after Sort.
class TClientDOBAndRetireInfoList
{
public:
    TClientDOBAndRetireInfo* Add(int aClientID, int aPersonTypeID, TDateTime aDOB, int aRetireAgeInt, int aRetireMonth);
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    // By client, then person type.
    void Sort();
    // Binary search: valid only after Sort; null when there is none.
    TClientDOBAndRetireInfo* ByID(int aClientID, int aPersonTypeID) const;

private:
    std::vector<std::unique_ptr<TClientDOBAndRetireInfo>> FItems;
};

// ------------------------------------------------------------- birthdays

// A client's birthday.
struct TDateID
{
    TDateID(int aID, TDateTime aDate);
    int ID = 0;
    TDateTime Date = 0;
    int Month = 0;
    int Day = 0;
    int Year = 0;
};

class TDateIDList : public std::vector<TDateID>
{
public:
    // By month, day, then year: at the same birthday the older client first.
    void SortByDayOfYear();
};

// The birthday lists of a set of clients: all of them, this month's and
// next month's (January's after December), each in order of the day of
// the year. aBirthDates holds the clients' dates of birth (clients
// without one are left out by the caller).
struct TBirthdayLists
{
    TDateIDList All;
    TDateIDList ThisMonth;
    TDateIDList NextMonth;
};
TBirthdayLists MakeBirthdayLists(const std::vector<TDateID>& aBirthDates, TDateTime aToday);

// The English name of a month 1..12; empty otherwise.
QString MonthName(int aMonth);

// ---------------------------------------------------------------- archive

enum TReportArchiveType
{
    ratArchive = 0,   // stored by the older report engine
    ratPDF = 1
};

// One archived report of a client; the report itself is read when it is
// first shown.
class TClientReportArchive
{
public:
    int ClientID = 0;
    int ArchiveID = 0;
    TDateTime DateTime = 0;
    QString Calculator;
    QString PrintedReports;
    TReportArchiveType ArchiveType = ratArchive;

    const QByteArray& ArchivedReport() const { return FReport; }
    bool ArchiveLoaded() const { return FLoaded; }
    // Keeps a copy of aReport; loaded when it is not empty.
    void LoadReport(const QByteArray& aReport);
    // Forgets the report.
    void ClearReport();

private:
    QByteArray FReport;
    bool FLoaded = false;
};

class TClientReportArchives : public std::vector<TClientReportArchive>
{
public:
    // The first archive with that id; null when none.
    TClientReportArchive* ReportByID(int aID);
};

// ------------------------------------------------------ word selections

// "<id>" per chosen word, in the order given; a null QVariant for none, so
// that an empty choice is stored as null and never as an empty text.
QVariant WordSelectionText(const QList<int>& aIDs);
// The ids named in a stored selection: each "<" with the next ">" after
// it; text between that is not a whole number, and text outside the
// brackets, is ignored.
QList<int> WordSelectionIDs(const QString& aText);
