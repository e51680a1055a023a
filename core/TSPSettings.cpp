/*
 * Loads and saves a monthly history of fund returns, and turns it into yearly returns and long-run
 * averages. Loading and replacing both fill the monthly list and then rebuild the yearly one,
 * which also sorts the months by date; the averages rely on that order. Returns are percentages
 * that are chained as growth factors, so 2 becomes 1.02. Saving writes nothing unless the months
 * were replaced after the last load.
 */
#include "core/TSPSettings.h"

#include "core/NumberedSections.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "platform/trace/Trace.h"

#include <cmath>

namespace {

const QString HistorySection = QStringLiteral("TSPHistoricData");

// 31 December 9999, the last day the date routines know.
constexpr int LastDateNumber = 2958465;

// A monthly return as read: -1 when missing or not a number, and when it
// claims a loss of more than everything (the products below would turn
// negative and their roots meaningless).
double ReadReturn(const TMemIniFile& aINIFile, const QString& aSection, const QString& aKey)
{
    const double value = aINIFile.ReadFloat(aSection, aKey, -1.0);
    // A NaN fails this comparison as well and so becomes -1. Exactly -100 passes and gives a
    // growth factor of 0.
    return value >= -100.0 ? value : -1.0;
}

// Round to 4 places, halves to even. Values too large for that keep their
// digits (they have no fraction left to round).
double RoundTo4(double aValue)
{
    // Infinities and NaN leave here, because a NaN would slip past the size check below and reach
    // the rounding.
    if (!std::isfinite(aValue))
        return aValue;
    const long double scaled = static_cast<long double>(aValue) * 10000.0L;
    // The bound lies just under the largest signed 64-bit integer, about 9.22e18. An ordinary
    // value such as 12.68250301 scales to 126825.0301, rounds to 126825 and returns as 12.6825.
    if (std::fabs(scaled) >= 9.0e18L)
        return aValue;
    return static_cast<double>(RoundHalfEven(scaled)) / 10000.0;
}

}  // namespace

// ------------------------------------------------------------ TTSPValues

double TTSPValues::GetRate(int aFundType) const
{
    switch (aFundType)
    {
    case tspG: return FGRate;
    case tspF: return FFRate;
    case tspC: return FCRate;
    case tspS: return FSRate;
    case tspI: return FIRate;
    default: return 0.0;
    }
}

bool TTSPValues::HasRate(int aFundType) const
{
    switch (aFundType)
    {
    case tspG:
    case tspF:
    case tspC: return true;
    case tspS: return FHasSRate;
    case tspI: return FHasIRate;
    default: return false;
    }
}

// -------------------------------------------------------- TTSPValuesList

TTSPValues* TTSPValuesList::Add()
{
    auto* values = new TTSPValues;
    Add(values);
    return values;
}

TTSPValues* TTSPValuesList::Add(int aDate, double aGRate, double aFRate, double aCRate, double aSRate, double aIRate,
                                bool aHasS, bool aHasI)
{
    TTSPValues* values = Add();
    values->FDate = aDate;
    // Year is worked out only here; a later SetDate leaves it as it was, and the yearly grouping
    // goes by Year.
    values->FYear = YearOf(aDate);
    values->FGRate = aGRate;
    values->FFRate = aFRate;
    values->FCRate = aCRate;
    values->FSRate = aSRate;
    values->FIRate = aIRate;
    values->FHasSRate = aHasS;
    values->FHasIRate = aHasI;
    return values;
}

void TTSPValuesList::Sort()
{
    TObjectList<TTSPValues>::Sort([](const TTSPValues& a, const TTSPValues& b) { return a.Date() < b.Date(); });
}

void TTSPValuesList::Assign(const TTSPValuesList& aSource)
{
    // Without this check, Clear would empty the source before it is copied.
    if (&aSource == this)
        return;
    Clear();
    for (const TTSPValues* v : aSource)
        Add(new TTSPValues(*v));
}

// ---------------------------------------------------- TTSPHistoricalData

TTSPHistoricalData::TTSPHistoricalData(TMemIniFile* aIF) : TBaseConfig(aIF) {}

TTSPHistoricalData::~TTSPHistoricalData() = default;

void TTSPHistoricalData::LoadSettings(TMemIniFile& aINIFile)
{
    TTraceMethod trace(QStringLiteral("TTSPHistoricalData.LoadSettings"));
    TBaseConfig::LoadSettings(aINIFile);
    FMonthlyData.Clear();
    FAnnualData.Clear();
    FDataChanged = false;

    const int count = aINIFile.ReadInteger(HistorySection, QStringLiteral("Count"), 0);
    // Follows the stored count, so it stays true even when every entry is skipped for its date.
    FHasData = count > 0;
    for (int i : NumberedSections(aINIFile, HistorySection, 0, count - 1))
    {
        const QString section = HistorySection + IntToStr(i);
        const int date = aINIFile.ReadInteger(section, QStringLiteral("Date"), -1);
        // Checked before the entry is added, since Add takes the year from the date.
        if (date < 0 || date > LastDateNumber)
            continue;
        const double g = ReadReturn(aINIFile, section, QStringLiteral("G"));
        const double f = ReadReturn(aINIFile, section, QStringLiteral("F"));
        const double c = ReadReturn(aINIFile, section, QStringLiteral("C"));
        // The key's presence is recorded separately because a -1 from ReadReturn could equally be
        // a real return of -1 %.
        const bool hasS = aINIFile.ValueExists(section, QStringLiteral("S"));
        const double s = ReadReturn(aINIFile, section, QStringLiteral("S"));
        const bool hasI = aINIFile.ValueExists(section, QStringLiteral("I"));
        const double rateI = ReadReturn(aINIFile, section, QStringLiteral("I"));
        FMonthlyData.Add(date, g, f, c, s, rateI, hasS, hasI);
    }
    BuildAnnualData();
}

void TTSPHistoricalData::SaveSettings(TMemIniFile& aINIFile)
{
    // The flag stays set after a write, so later saves write the history again until LoadSettings
    // clears it.
    if (!FDataChanged)
        return;
    // Loading asks only for indexes 0 to Count - 1, so sections left over from a longer history
    // fall outside that range.
    aINIFile.WriteInteger(HistorySection, QStringLiteral("Count"), FMonthlyData.Count());
    for (int i = 0; i < FMonthlyData.Count(); ++i)
    {
        const TTSPValues* v = FMonthlyData[i];
        const QString section = HistorySection + IntToStr(i);
        aINIFile.EraseSection(section);
        aINIFile.WriteInteger(section, QStringLiteral("Date"), v->Date());
        aINIFile.WriteFloat(section, QStringLiteral("G"), v->GRate());
        aINIFile.WriteFloat(section, QStringLiteral("F"), v->FRate());
        aINIFile.WriteFloat(section, QStringLiteral("C"), v->CRate());
        if (v->HasSRate())
            aINIFile.WriteFloat(section, QStringLiteral("S"), v->SRate());
        if (v->HasIRate())
            aINIFile.WriteFloat(section, QStringLiteral("I"), v->IRate());
    }
}

void TTSPHistoricalData::ReplaceMonthlyData(const TTSPValuesList& aMonths)
{
    TTSPValuesList months;
    // Through Add, so that every month's Year follows its date; dates the
    // settings could not hold are left out, as loading would.
    for (const TTSPValues* v : aMonths)
        if (v->Date() >= 0 && v->Date() <= LastDateNumber)
            months.Add(v->Date(), v->GRate(), v->FRate(), v->CRate(), v->SRate(), v->IRate(), v->HasSRate(),
                       v->HasIRate());
    // The months were gathered in a separate list first, so aMonths may be this object's own
    // MonthlyData.
    FMonthlyData.Assign(months);
    FHasData = FMonthlyData.Count() > 0;
    FDataChanged = true;
    BuildAnnualData();
}

void TTSPHistoricalData::BuildAnnualData()
{
    FAnnualData.Clear();
    // The loop below closes a year as soon as the next entry has a different one, so months of one
    // year must be adjacent.
    FMonthlyData.Sort();
    int i = 0;
    while (i < FMonthlyData.Count())
    {
        const int year = FMonthlyData[i]->Year();
        // Indexed by fund value, which needs tspG to tspI to lie within 0 to 4.
        double product[5] = {1.0, 1.0, 1.0, 1.0, 1.0};
        bool known[5] = {false, false, false, false, false};
        for (; i < FMonthlyData.Count() && FMonthlyData[i]->Year() == year; ++i)
            for (int fund = tspG; fund <= tspI; ++fund)
                if (FMonthlyData[i]->HasRate(fund))
                {
                    // Returns compound rather than add: 10 % followed by -10 % gives 1.1 * 0.9 =
                    // 0.99, a yearly return of -1 %. A year with few months gets the return of
                    // just those months, not scaled up to twelve.
                    product[fund] *= 1.0 + FMonthlyData[i]->GetRate(fund) / 100.0;
                    known[fund] = true;
                }
        double rate[5];
        for (int fund = tspG; fund <= tspI; ++fund)
            rate[fund] = known[fund] ? (product[fund] - 1.0) * 100.0 : 0.0;
        FAnnualData.Add(static_cast<int>(EncodeDate(year, 1, 1)), rate[tspG], rate[tspF], rate[tspC], rate[tspS],
                        rate[tspI], known[tspS], known[tspI]);
    }
}

double TTSPHistoricalData::GetHistoricalAverage(TGFCSIFundType aFundType, int aYears) const
{
    const int months = FMonthlyData.Count();
    int first = 0;
    if (aYears > 0)
    {
        // In 64 bits: a huge count of years must not wrap around.
        const long long from = static_cast<long long>(months) - 12LL * aYears;
        // With 30 months and 2 years, from is 6 and entries 6 to 29 are used. Entries are counted,
        // not calendar months, so a gap in the history reaches further back.
        first = from < 1 ? 0 : static_cast<int>(from);
    }
    double product = 1.0;
    int n = 0;
    for (int i = first; i < months; ++i)
    {
        const TTSPValues* v = FMonthlyData[i];
        // A skipped month still takes up a place in the window but is not counted in n.
        if (!v->HasRate(aFundType))
            continue;
        product *= 1.0 + v->GetRate(aFundType) / 100.0;
        ++n;
    }
    // Also keeps the division by n below from dividing by zero.
    if (n == 0)
        return 0.0;
    // Scales the growth of n months to twelve: 24 months of 1 % give 1.01^24, raised to 12/24 that
    // is 1.01^12, or 12.6825 %.
    product = std::pow(product, 12.0 / n);
    return RoundTo4((product - 1.0) * 100.0);
}

// ------------------------------------------ TTSPAnnuityInterestRateConfig

void TTSPAnnuityInterestRateConfig::LoadSettings(TMemIniFile& aINIFile)
{
    TBaseConfig::LoadSettings(aINIFile);
}

void TTSPAnnuityInterestRateConfig::SaveSettings(TMemIniFile& aINIFile)
{
    TBaseConfig::SaveSettings(aINIFile);
}
