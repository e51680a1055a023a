#include "paycheck/W4Worksheet.h"
#include "paycheck/PaycheckHelpers.h"

#include "core/types/SysUtils.h"

#include <cstdint>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// A tentative amount keeps its fourth decimal where it has one.
QString ExactMoney(Currency aValue)
{
    return FormatCurrencyText(aValue.ToDouble(), aValue.Raw() % 100 == 0 ? 2 : 4);
}

}   // namespace

Currency DivideToCents(Currency aAmount, int aDivisor)
{
    if (aDivisor <= 0)
        throw std::invalid_argument("DivideToCents: the divisor must be above 0");
    // Whole cents of aAmount / aDivisor: the count holds 1/10000 dollar.
    const std::int64_t divisor = std::int64_t{100} * aDivisor;
    const std::int64_t raw = aAmount.Raw();
    std::int64_t cents = raw / divisor;
    const std::int64_t rest = raw % divisor;
    const std::int64_t twice = 2 * (rest < 0 ? -rest : rest);
    if (twice > divisor || (twice == divisor && cents % 2 != 0))
        cents += raw < 0 ? -1 : 1;
    return Currency::FromRaw(cents * 100);
}

QString FedW4AmountError(const QString& aCaption, Currency aValue)
{
    if (aValue >= Currency())
        return {};
    return u"%1 cannot be negative (%2): Form W-4 has no entry for a loss or a negative credit, so the withholding "
           u"counts it as $0. Enter deductions in Step 4(b)."_s.arg(aCaption, MoneyText(aValue));
}

TW4Worksheet::TW4Worksheet(Currency aOtherIncome, Currency aDeductionsPerPeriod, Currency aCredits, int aPeriods)
    : FOtherIncome(aOtherIncome), FDeductionsPerPeriod(aDeductionsPerPeriod), FCredits(aCredits),
      FPeriods(aPeriods < 1 ? 1 : aPeriods)
{}

Currency TW4Worksheet::OtherIncome() const
{
    return MaxZero(FOtherIncome);
}

Currency TW4Worksheet::Credits() const
{
    return MaxZero(FCredits);
}

Currency TW4Worksheet::AnnualWage(Currency aWagesPerPeriod) const
{
    return MaxZero(aWagesPerPeriod * FPeriods + OtherIncome() - FDeductionsPerPeriod * FPeriods);
}

Currency TW4Worksheet::PeriodWithholding(Currency aAnnualTentative) const
{
    return MaxZero(DivideToCents(aAnnualTentative - Credits(), FPeriods));
}

QStringList TW4Worksheet::Notations(Currency aAnnualTentative) const
{
    QStringList notes;
    const QString periods = QString::number(FPeriods);
    for (const QString& error : {FedW4AmountError(u"Form W-4 Step 4(a) other income"_s, FOtherIncome),
                                 FedW4AmountError(u"Form W-4 Step 3 credits"_s, FCredits)})
        if (!error.isEmpty())
            notes << u"Note: "_s + error;
    if (OtherIncome() > Currency())
        notes << u"Form W-4 Step 4(a): other income of %1 a year is in the annual wage"_s.arg(MoneyText(OtherIncome()));
    if (Credits() > Currency())
        notes << u"Form W-4 Step 3: Withholding (%1) = (Tax Due (%2) - Credits (%3)) / %4, not below $0"_s.arg(
            MoneyText(PeriodWithholding(aAnnualTentative)), ExactMoney(aAnnualTentative), MoneyText(Credits()), periods);
    else
        notes << u"Withholding (%1) = Tax Due (%2) / %3"_s.arg(MoneyText(PeriodWithholding(aAnnualTentative)),
                                                               ExactMoney(aAnnualTentative), periods);
    return notes;
}
