/*
 * Holds per-person retirement data, sorts birthdays into lists, keeps archived report bytes and
 * converts word choices to and from bracketed text. Retirement results are cached: setters mark an
 * entry dirty on a real change, and the next read recalculates it. The list of such entries must
 * be filled, then sorted, before lookup by key. The birthday, archive and word selection parts are
 * independent of that cache and of each other.
 */
#include "clients/DatabaseClass.h"

#include "core/DateRoutines.h"

#include <QLocale>
#include <algorithm>
#include <tuple>

// ------------------------------------------------------------ retirement

void TClientDOBAndRetireInfo::SetDOB(TDateTime aValue)
{
    // Writing an equal value keeps the cached results, so refilling an entry with unchanged data
    // costs no recalculation.
    if (FDOB == aValue)
        return;
    FDOB = aValue;
    FDirty = true;
}

void TClientDOBAndRetireInfo::SetRetireAgeInt(int aValue)
{
    if (FRetireAgeInt == aValue)
        return;
    FRetireAgeInt = aValue;
    FDirty = true;
}

void TClientDOBAndRetireInfo::SetRetireMonth(int aValue)
{
    if (FRetireMonth == aValue)
        return;
    FRetireMonth = aValue;
    FDirty = true;
}

// Goes through the setters, so the cache turns stale only if at least one of the three values
// differs.
void TClientDOBAndRetireInfo::SetValues(int aRetireAgeInt, int aRetireMonth, TDateTime aDOB)
{
    SetRetireAgeInt(aRetireAgeInt);
    SetRetireMonth(aRetireMonth);
    SetDOB(aDOB);
}

void TClientDOBAndRetireInfo::SetValues(int aClientID, int aPersonTypeID, int aRetireAgeInt, int aRetireMonth,
                                        TDateTime aDOB)
{
    // The two IDs are the list's sort key and play no part in the dates, so they leave the cache
    // alone.
    ClientID = aClientID;
    PersonTypeID = aPersonTypeID;
    SetValues(aRetireAgeInt, aRetireMonth, aDOB);
}

// Const because the getters call it; only the mutable cache fields change. The flag is cleared
// before the month check, so the zero results for an unusable month are cached too.
void TClientDOBAndRetireInfo::Recalculate() const
{
    if (!FDirty)
        return;
    FDirty = false;
    // A person whose retirement month was never entered (stored as null,
    // read as 0) has no retirement date rather than an error in every
    // grid row that shows it.
    if (FRetireMonth < 1 || FRetireMonth > 12)
    {
        FRetireDate = 0;
        FRetireAge = 0;
        return;
    }
    FRetireDate = RetireDateFromAge(FRetireAgeInt, FRetireMonth, FDOB);
    // Needs the retirement date set just above. Birth on 14 May 1960 and retirement on 30 June
    // 2025 give 65 years, 1 month and 16 days, about 65.13.
    FRetireAge = Years360Between(FRetireDate, FDOB);
}

TDateTime TClientDOBAndRetireInfo::RetireDate() const
{
    Recalculate();
    return FRetireDate;
}

double TClientDOBAndRetireInfo::RetireAge() const
{
    Recalculate();
    return FRetireAge;
}

double TClientDOBAndRetireInfo::YearsToRetirement() const
{
    // Today moves on while the cache lives: counted on every read.
    return YearsToRetirement(Date());
}

double TClientDOBAndRetireInfo::YearsToRetirement(TDateTime aToday) const
{
    const TDateTime retire = RetireDate();
    // A missing retirement date is 0, which is not after today, so it also gives 0 years.
    return retire > aToday ? Years360Between(retire, aToday) : 0;
}

// The list owns the entry. Since it stores pointers, the returned one survives later additions and
// sorting, until Clear. An entry added after Sort needs another Sort before ByID.
TClientDOBAndRetireInfo* TClientDOBAndRetireInfoList::Add(int aClientID, int aPersonTypeID, TDateTime aDOB,
                                                          int aRetireAgeInt, int aRetireMonth)
{
    auto info = std::make_unique<TClientDOBAndRetireInfo>();
    info->SetValues(aClientID, aPersonTypeID, aRetireAgeInt, aRetireMonth, aDOB);
    FItems.push_back(std::move(info));
    return FItems.back().get();
}

void TClientDOBAndRetireInfoList::Sort()
{
    // Stable, so entries with the same key keep the order in which they were added, and ByID finds
    // the first of them.
    std::stable_sort(FItems.begin(), FItems.end(), [](const auto& a, const auto& b) {
        return std::tie(a->ClientID, a->PersonTypeID) < std::tie(b->ClientID, b->PersonTypeID);
    });
}

TClientDOBAndRetireInfo* TClientDOBAndRetireInfoList::ByID(int aClientID, int aPersonTypeID) const
{
    const auto key = std::make_pair(aClientID, aPersonTypeID);
    const auto it = std::lower_bound(FItems.begin(), FItems.end(), key, [](const auto& aItem, const auto& aKey) {
        return std::make_pair(aItem->ClientID, aItem->PersonTypeID) < aKey;
    });
    // The search stops at the first key not below the wanted one, which may be another person:
    // with 12/0 and 15/0 stored, looking for 13/0 lands on 15/0.
    if (it == FItems.end() || (*it)->ClientID != aClientID || (*it)->PersonTypeID != aPersonTypeID)
        return nullptr;
    return it->get();
}

// ------------------------------------------------------------- birthdays

TDateID::TDateID(int aID, TDateTime aDate) : ID(aID), Date(aDate)
{
    // The parts are split once here; sorting and month selection use them, not Date.
    DecodeDate(aDate, Year, Month, Day);
}

void TDateIDList::SortByDayOfYear()
{
    std::stable_sort(begin(), end(), [](const TDateID& a, const TDateID& b) {
        // Comparing month and day rather than a day number keeps leap years from shifting the
        // order: 29 February falls between 28 February and 1 March.
        return std::tie(a.Month, a.Day, a.Year) < std::tie(b.Month, b.Day, b.Year);
    });
}

TBirthdayLists MakeBirthdayLists(const std::vector<TDateID>& aBirthDates, TDateTime aToday)
{
    const int thisMonth = MonthOf(aToday);
    const int nextMonth = thisMonth == 12 ? 1 : thisMonth + 1;
    TBirthdayLists lists;
    for (const TDateID& birthday : aBirthDates)
    {
        lists.All.push_back(birthday);
        if (birthday.Month == thisMonth)
            lists.ThisMonth.push_back(birthday);
        else if (birthday.Month == nextMonth)
            lists.NextMonth.push_back(birthday);
    }
    lists.All.SortByDayOfYear();
    lists.ThisMonth.SortByDayOfYear();
    lists.NextMonth.SortByDayOfYear();
    return lists;
}

QString MonthName(int aMonth)
{
    if (aMonth < 1 || aMonth > 12)
        return QString();
    return QLocale::c().monthName(aMonth, QLocale::LongFormat);
}

// ---------------------------------------------------------------- archive

void TClientReportArchive::LoadReport(const QByteArray& aReport)
{
    FReport = aReport;
    // An empty report counts as not loaded, just as after ClearReport.
    FLoaded = !aReport.isEmpty();
}

void TClientReportArchive::ClearReport()
{
    FReport.clear();
    FLoaded = false;
}

TClientReportArchive* TClientReportArchives::ReportByID(int aID)
{
    const auto it = std::find_if(begin(), end(), [aID](const TClientReportArchive& a) { return a.ArchiveID == aID; });
    // Points into the vector itself, so adding or removing archives can invalidate it.
    return it == end() ? nullptr : &*it;
}

// ------------------------------------------------------ word selections

QVariant WordSelectionText(const QList<int>& aIDs)
{
    if (aIDs.isEmpty())
        return QVariant(QMetaType(QMetaType::QString));
    QString text;
    for (int id : aIDs)
        text += QLatin1Char('<') + QString::number(id) + QLatin1Char('>');
    return text;
}

QList<int> WordSelectionIDs(const QString& aText)
{
    QList<int> ids;
    qsizetype from = 0;
    while (true)
    {
        const qsizetype open = aText.indexOf(QLatin1Char('<'), from);
        if (open < 0)
            break;
        const qsizetype close = aText.indexOf(QLatin1Char('>'), open + 1);
        if (close < 0)
            break;
        bool ok = false;
        const int id = aText.mid(open + 1, close - open - 1).toInt(&ok);
        if (ok)
            ids << id;
        // Continues after the closing bracket even when the text was no number: "<2<5>" yields
        // nothing, because "2<5" is read as one piece.
        from = close + 1;
    }
    return ids;
}
