#include "calculators/RMDChart.h"

#include "calculators/RMDResults.h"
#include "core/types/FormatPictures.h"
#include "engine/rules/RMDCalc.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

TRMDChartMarkers RMDChartMarkers(const std::vector<TRMDYearRow>& aYears, int aRetireAge, int aClientBirthYear)
{
    TRMDChartMarkers m;
    const auto birthYear = static_cast<Word>(aClientBirthYear);
    const int count = static_cast<int>(aYears.size());
    for (int i = 0; i < count; ++i)
    {
        const double age = aYears[static_cast<std::size_t>(i)].ClientAgeValue;
        if (m.RetireIdx < 0 && age > aRetireAge && aRetireAge > age - 1)
            m.RetireIdx = i;
        if (m.RMDAgeIdx < 0 && RMDAgeReached(birthYear, age) && RMDAgeReached(birthYear, age - 1))
            m.RMDAgeIdx = i;
        // -1 marks the years past that person's life expectancy.
        if (m.ClientLifeExpIdx < 0 && i > 0 && age < 0)
            m.ClientLifeExpIdx = i - 1;
        if (m.BeneLifeExpIdx < 0 && i > 0 && aYears[static_cast<std::size_t>(i)].BeneAgeValue < 0)
            m.BeneLifeExpIdx = i - 1;
    }
    return m;
}

QString RMDMarkText(const TRMDChartMarkers& aMarkers, int aIndex, int aClientBirthYear)
{
    if (aIndex < 0)
        return {};
    QStringList lines;
    if (aIndex == aMarkers.RetireIdx)
        lines << u"Retirement"_s;
    if (aIndex == aMarkers.RMDAgeIdx)
        lines << u"Year turn "_s + QString::number(RMDStartAge(static_cast<Word>(aClientBirthYear)));
    if (aIndex == aMarkers.ClientLifeExpIdx)
        lines << u"Client's Life Expectancy"_s;
    if (aIndex == aMarkers.BeneLifeExpIdx)
        lines << u"Beneficiary's Life Expectancy"_s;
    return lines.join(u'\n');
}

QString RMDBottomAxisTitle(bool aBeneShown)
{
    return aBeneShown ? u"Client/Beneficiary's Age"_s : u"Client's Age"_s;
}

QString RMDLeftAxisTitle(bool aBalances, bool aDistributions)
{
    if (aBalances && aDistributions)
        return u"Hypothetical Values"_s;
    if (aBalances)
        return u"Hypothetical\nAccount Balance"_s;
    if (aDistributions)
        return u"Hypothetical\nDistribution"_s;
    return {};
}

QString RMDLeftAxisLabel(const QString& aLabel, double aAxisMaximum)
{
    // Dollars written out ("$250,000"), as on every money axis of the
    // program; a short "250k" reads as a count on a client's page.
    Q_UNUSED(aAxisMaximum);
    return aLabel.isEmpty() ? aLabel : u'$' + aLabel;
}

QString RMDBottomAxisLabel(const QString& aLabel, const std::vector<TRMDYearRow>& aYears, bool aBeneShown)
{
    bool isNumber = false;
    aLabel.toDouble(&isNumber);
    if (!isNumber)
        return {};
    if (aLabel.contains(u'.'))
        return aLabel;
    const int index = aLabel.toInt(&isNumber);
    if (!isNumber || index < 0 || index >= static_cast<int>(aYears.size()))
        return {};
    const TRMDYearRow& year = aYears[static_cast<std::size_t>(index)];
    const auto age = [](double aAge) { return aAge > 0 ? FormatFloat(u"#0"_s, aAge) : u"--"_s; };
    if (!aBeneShown)
        return FormatFloat(u"#0"_s, year.ClientAgeValue);
    return age(year.ClientAgeValue) + u'/' + age(year.BeneAgeValue);
}
