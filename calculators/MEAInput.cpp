/*
 * Holds the worksheet inputs with the values derived from them, and the year-by-year 457(b)
 * history. Setters that see a real difference store it and call Changed, which marks the derived
 * values stale and notifies the listener unless a batch is open. Age, retirement year and years of
 * service are then recomputed when a getter next asks. The history keeps one item per year from
 * the first year to the calculation year, is read from and written to plain text lines, and totals
 * the unused contributions.
 */
#include "calculators/MEAInput.h"

#include "engine/rules/EmploymentHistory.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "paycheck/DeferralLimits.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
// Whole dollars, halves to the even dollar (the default rounding mode).
double RoundDollars(double aValue) { return std::nearbyint(aValue); }
}   // namespace

// ------------------------------------------------------------ the inputs

TMEAInputClass::TMEAInputClass() : FEmplTiers(std::make_unique<TEmploymentHistory>()) {}

TMEAInputClass::~TMEAInputClass() = default;

void TMEAInputClass::SetEmplTiers(const TEmploymentHistory& aHistory)
{
    // The history's start date counts as part of the comparison, because the stored history must
    // begin on this object's date of employment. It is set again after the tiers are copied.
    if (!FEmplTiers->Different(aHistory) && FEmplTiers->StartDate() == FDOE)
        return;
    FEmplTiers->AssignTiers(aHistory);
    FEmplTiers->SetStartDate(FDOE);
    Changed();
}

void TMEAInputClass::SetDOE(int aValue)
{
    // Keeps the history's start equal to FDOE, which SetEmplTiers compares and the years of
    // service depend on.
    FEmplTiers->SetStartDate(aValue);
    Store(FDOE, aValue);
}

void TMEAInputClass::ClearEmplTiers()
{
    if (FEmplTiers->Count() == 0)
        return;
    FEmplTiers->Clear();
    Changed();
}

void TMEAInputClass::Changed()
{
    // Set even during a batch, because SetInitializing looks at this flag to decide whether a
    // notice is owed when the batch closes.
    FDirty = true;
    if (!Initializing() && OnChanged)
        OnChanged(*this);
}

void TMEAInputClass::StoreMoney(Currency& aField, Currency aValue)
{
    if (!CurrencyValuesDiffer(aField, aValue))
        return;
    aField = aValue;
    Changed();
}

void TMEAInputClass::SetDOB(TDateTime aValue)
{
    if (FDOB == aValue)
        return;
    FDOB = aValue;
    // The birth year is kept beside the date because the retirement year is worked out from it.
    FBirthYear = YearOf(aValue);
    Changed();
}

void TMEAInputClass::SetWorkStatus(TWorkStatus aValue)
{
    if (FWorkStatus == aValue)
        return;
    FWorkStatus = aValue;
    // Full time overwrites the fraction, so going back to part time does not restore the earlier
    // percent; it has to be set again.
    if (aValue == wsFullTime)
        FWorkPercent = 1.0;
    Changed();
}

void TMEAInputClass::SetWorkPercent(double aValue)
{
    if (!DoubleValuesDiffer(WorkPercent(), aValue))
        return;
    // Taken as a percent but kept as a fraction, so 50 becomes 0.5, ready to multiply years of
    // service.
    FWorkPercent = aValue * 0.01;
    Changed();
}

void TMEAInputClass::SetEmployerContribsExcessFring(bool aValue)
{
    if (FEmployerContribsExcessFring == aValue)
        return;
    FEmployerContribsExcessFring = aValue;
    // Switching the option off also discards its amount, and switching it on again starts from
    // zero.
    if (!aValue)
        FExcessFringeToTSA = Currency();
    Changed();
}

double TMEAInputClass::EndOfYearYOS()
{
    if (FDirty)
        UpdateDerivedValues();
    return FEndOfYearYOS;
}

void TMEAInputClass::SetEndOfYearYOS(double aValue)
{
    // An equal number returns before the calculation is switched off. A caller who wants the
    // entered figure to stand regardless must turn the calculation off first, as ApplyMEAInfo
    // does.
    if (!DoubleValuesDiffer(FEndOfYearYOS, aValue))
        return;
    FEndOfYearYOS = aValue;
    FCalcEndOfYearYOS = false;
    Changed();
}

double TMEAInputClass::CurrAge()
{
    if (FDirty)
        UpdateDerivedValues();
    return FCurrAge;
}

int TMEAInputClass::RetireYear()
{
    if (FDirty)
        UpdateDerivedValues();
    return FRetireYear;
}

double TMEAInputClass::EmploymentAge() const { return Years360Between(FDOE, FDOB); }

QString TMEAInputClass::Four57DoubleUpYears() const
{
    // The window is three calendar years counting both ends: a start of 2026 reads "2026-2028".
    // Within3YearsOfNormalRetire tests the same span, so keep the two together.
    const int start = DoubleUpStartYear();
    return u"%1-%2"_s.arg(start).arg(start + 2);
}

bool TMEAInputClass::Within3YearsOfNormalRetire() const
{
    const int start = DoubleUpStartYear();
    return FMEAYear >= start && FMEAYear <= start + 2;
}

void TMEAInputClass::SetInitializing(bool aValue)
{
    // Batches are counted and may nest; only closing the outermost one sends a notice. A surplus
    // close is ignored, so the count never drops below zero.
    if (aValue)
        ++FInitializing;
    else if (FInitializing > 0)
    {
        --FInitializing;
        if (FInitializing == 0 && FDirty)
            Changed();
    }
}

void TMEAInputClass::UpdateDerivedValues()
{
    // Without a usable year the old derived values stay and the dirty flag remains set, so a later
    // read tries again.
    if (FMEAYear < 1990)
        return;
    const TDateTime endOfYear = EncodeDate(FMEAYear, 12, 31);
    FCurrAge = Years360Between(endOfYear, FDOB);
    FRetireYear = FBirthYear + FNormalRetireAge;
    // Employment tiers take precedence over the date of employment. The part-time fraction is
    // applied only without tiers: 10 years at 50 percent count as 5. With the calculation off, the
    // entered figure is kept and merely rounded below.
    if (FCalcEndOfYearYOS && FEmplTiers->Count() > 0)
        FEndOfYearYOS = FEmplTiers->YOSThrough(endOfYear);
    else if (FCalcEndOfYearYOS)
    {
        // The earlier date comes first here, whereas Years360Between above takes the later one
        // first.
        FEndOfYearYOS = YOSYears360Between(FDOE, endOfYear);
        if (FWorkStatus == wsPartTime)
            FEndOfYearYOS *= FWorkPercent;
    }
    FEndOfYearYOS = std::nearbyint(FEndOfYearYOS * 10000.0) / 10000.0;
    // During a batch the flag must survive a getter call; clearing it here would make the closing
    // SetInitializing find nothing changed and send no notice.
    if (!Initializing())
        FDirty = false;
}

// ------------------------------------------------------ 457(b) history

namespace {

// Plain decimal digits, at most aMaxDigits of them, without a leading zero
// (bar "0" itself): how the history writes its years and whole dollars.
bool ReadPlainNumber(QStringView aDigits, qsizetype aMaxDigits, long long& aValue)
{
    // The empty test has to come first, since front() needs a character. The digit limit also
    // keeps the sum below within long long. "0" passes, "007" does not, and aValue is untouched on
    // failure.
    if (aDigits.isEmpty() || aDigits.size() > aMaxDigits || (aDigits.front() == u'0' && aDigits.size() > 1))
        return false;
    long long value = 0;
    for (QChar c : aDigits)
    {
        // Only the ASCII digits pass, so a sign, a space or a decimal point fails the whole text.
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c.unicode() - u'0');
    }
    aValue = value;
    return true;
}

// The year of a history line's name after "Year"/"Comp"; 0 for anything
// but plain digits.
int HistoryYearOf(QStringView aDigits)
{
    long long year = 0;
    return ReadPlainNumber(aDigits, 4, year) ? static_cast<int>(year) : 0;
}

// A stored value: plain whole dollars are read exactly here (each below
// 10^15 is a double); any other spelling goes through the number
// conversion. False when unreadable.
bool ReadHistoryValue(QStringView aText, double& aValue)
{
    long long whole = 0;
    if (ReadPlainNumber(aText, 15, whole))
    {
        aValue = static_cast<double>(whole);
        return true;
    }
    // Spellings such as "1250.50" or "1e3" end up here.
    bool ok = false;
    aValue = aText.toDouble(&ok);
    return ok;
}

}   // namespace

double MEA457LimitDollars(int aYear) { return Get457DeferralLimit(aYear).ToDouble(); }

double TMEA457HistoricComp::Unused() const
{
    // Before 2002 a quarter of the compensation also caps the limit: limit 8500, compensation
    // 20000 and contribution 3000 leave 5000 - 3000 = 2000. No compensation entered means nothing
    // unused for such a year, and contributing past the limit gives 0, not a negative.
    const double limit = FYear >= 2002 ? FLimit : std::min(FLimit, FComp * 0.25);
    return RoundDollars(std::max(limit - FContrib, 0.0));
}

TMEA457HistoricComp& TMEA457HistoricComps::Add(int aYear, double aLimit, double aComp, double aContrib)
{
    // Appends without checking for order or duplicates, which is left to the callers. Items are
    // held by pointer, so the returned reference survives growth and sorting of the list.
    FItems.push_back(std::make_unique<TMEA457HistoricComp>(aYear, aLimit, aComp, aContrib));
    return *FItems.back();
}

int TMEA457HistoricComps::IndexOfYear(int aYear) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (FItems[i]->Year() == aYear)
            return i;
    return -1;
}

void TMEA457HistoricComps::LoadFromText(int aFirstYear, int aMEACalcYear, const QString& aText)
{
    FItems.clear();
    FFirstYear = aFirstYear;
    FMEACalcYear = aMEACalcYear;
    // One pass over the lines into a slot per year of the range: a line
    // counts when its name is "Year" or "Comp" and the year's number exactly
    // (no sign, no leading zero); a later line of the same name wins.
    const int count = std::max(aMEACalcYear - aFirstYear + 1, 0);
    std::vector<double> contribs(static_cast<std::size_t>(count)), comps(static_cast<std::size_t>(count));
    const QStringView text(aText);
    // The last line needs no newline: its end is the text size, which pushes pos past the end and
    // stops the loop.
    for (qsizetype pos = 0; pos <= text.size();)
    {
        qsizetype end = text.indexOf(u'\n', pos);
        if (end < 0)
            end = text.size();
        const QStringView line = text.mid(pos, end - pos);
        pos = end + 1;
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QStringView name = line.left(eq).trimmed();
        std::vector<double>* target = name.startsWith(u"Year") ? &contribs : name.startsWith(u"Comp") ? &comps : nullptr;
        const int year = target ? HistoryYearOf(name.mid(4)) : 0;
        // This check guards both the slot index and a null target, as an unknown name yields year
        // 0. It relies on aFirstYear being above 0.
        if (year < aFirstYear || year > aMEACalcYear)
            continue;
        // An unreadable value stores 0, even over a good one from an earlier line.
        double v = 0;
        (*target)[static_cast<std::size_t>(year - aFirstYear)] =
            ReadHistoryValue(line.mid(eq + 1).trimmed(), v) ? v : 0.0;
    }
    FItems.reserve(static_cast<std::size_t>(count));
    for (int year = aFirstYear; year <= aMEACalcYear; ++year)
    {
        const std::size_t i = static_cast<std::size_t>(year - aFirstYear);
        // Limits are not part of the text and are looked up on each load. Compensation from 2002
        // on is dropped, since Unused does not use it.
        Add(year, MEA457LimitDollars(year), year < 2002 ? comps[i] : 0.0, contribs[i]);
    }
    RaiseChanged();
}

QString TMEA457HistoricComps::SaveToText() const
{
    QStringList lines;
    for (const auto& item : FItems)
    {
        // Written with no decimals and no exponent, the form ReadPlainNumber accepts, for example
        // "Year2001=3000". Cents are lost on saving.
        lines << u"Year%1=%2"_s.arg(item->Year()).arg(RoundDollars(item->Contrib()), 0, 'f', 0);
        if (item->Year() < 2002)
            lines << u"Comp%1=%2"_s.arg(item->Year()).arg(RoundDollars(item->Comp()), 0, 'f', 0);
    }
    return lines.join(u'\n');
}

void TMEA457HistoricComps::SetFirstyear(int aValue)
{
    // Raised to the floor before the comparison, so a too-early year that ends up at the current
    // one counts as no change.
    aValue = std::max(aValue, EarliestYear);
    if (FFirstYear == aValue)
        return;
    FFirstYear = aValue;
    CheckYearList();
    RaiseChanged();
}

void TMEA457HistoricComps::SetMEACalcyear(int aValue)
{
    if (FMEACalcYear == aValue)
        return;
    FMEACalcYear = aValue;
    CheckYearList();
    RaiseChanged();
}

void TMEA457HistoricComps::CheckYearList()
{
    // Years that leave the range lose their figures for good; widening it again brings them back
    // with zeros. A calculation year before the first year empties the list.
    std::erase_if(FItems, [this](const auto& aItem) {
        return aItem->Year() < FFirstYear || aItem->Year() > FMEACalcYear;
    });
    for (int year = FFirstYear; year <= FMEACalcYear; ++year)
        if (IndexOfYear(year) < 0)
            Add(year, MEA457LimitDollars(year), 0.0, 0.0);
    // Missing years were appended at the end: moving the first year from 2003 to 2001 leaves 2003,
    // 2004, 2001, 2002 until this sort.
    std::sort(FItems.begin(), FItems.end(), [](const auto& a, const auto& b) { return a->Year() < b->Year(); });
}

double TMEA457HistoricComps::TotalUnusedContrib() const
{
    double total = 0;
    for (const auto& item : FItems)
        total += item->Unused();
    return total;
}
