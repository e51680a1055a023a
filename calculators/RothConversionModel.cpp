#include "calculators/RothConversionModel.h"

#include "calculators/CalculatorDOBLimits.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Fields.h"
#include "core/types/FormatPictures.h"
#include "core/types/SysUtils.h"
#include "engine/rules/CentRounding.h"
#include "engine/rules/FederalTaxTableModels.h"
#include "engine/rules/RMDCalc.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The growth of a row's days at aRatePercent a year, for a year of 365 or
// 366 days: ((1 + rate)^(1/days in year))^days. Rows mostly span 28 to 31
// days, so each count's growth is computed once.
class TDailyFactor
{
public:
    explicit TDailyFactor(double aRatePercent)
        : FNormal(1.0L + DeannualizeRate(365, aRatePercent)), FLeap(1.0L + DeannualizeRate(366, aRatePercent))
    {
        FCache.fill(-1);
    }
    long double Over(const TRothAnalysisTime& aRow) const
    {
        const long double base = aRow.LeapYear() ? FLeap : FNormal;
        const int days = aRow.Days;
        if (days < 0 || days >= CachedDays)
            return std::pow(base, static_cast<long double>(days));
        long double& cached = FCache[static_cast<std::size_t>(days * 2 + (aRow.LeapYear() ? 1 : 0))];
        if (cached < 0)
            cached = std::pow(base, static_cast<long double>(days));
        return cached;
    }

private:
    static constexpr int CachedDays = 64;
    long double FNormal;
    long double FLeap;
    mutable std::array<long double, CachedDays * 2> FCache{};
};

}   // namespace

QString RothWholeDollars(Currency aValue)
{
    return FormatCurrencyText(aValue.ToDouble(), 0);
}

QString RothNotApplicable()
{
    return u"N/A"_s;
}

QString RothConversionRowCaption(TRothConversionRowType aType)
{
    switch (aType)
    {
    case rcrtBeforeConvert: return u"Today, Before Convert"_s;
    case rcrtAfterConvert: return u"Today, After Convert"_s;
    case rcrtFuture: break;
    }
    return {};
}

const TEnumNames<TRothConversionTimePeriod>& RothConversionTimePeriodNames()
{
    static const TEnumNames<TRothConversionTimePeriod> names{
        {rctpSingle, u"rctpSingle"_s, u"Single Year"_s},
        {rctpNumYears, u"rctpNumYears"_s, u"Number of Years"_s},
        {rctpAnnualAmt, u"rctpAnnualAmt"_s, u"Annual Amount"_s},
    };
    return names;
}

const TEnumNames<TRothConversionTaxesPaidBy>& RothConversionTaxesPaidByNames()
{
    static const TEnumNames<TRothConversionTaxesPaidBy> names{
        {rctpbNonQualified, u"rctpbNonQualified"_s, u"Non-Qualified Account"_s},
        {rctpbIRADist, u"rctpbIRADist"_s, u"IRA Account Distribution"_s},
    };
    return names;
}

const TEnumNames<TRothConversionTaxMethod>& RothConversionTaxMethodNames()
{
    static const TEnumNames<TRothConversionTaxMethod> names{
        {ratmAGI, u"ratmAGI"_s, u"Federal Tax Table and AGI"_s},
        {ratmAvgTaxRate, u"ratmAvgTaxRate"_s, u"Conversion Tax Rate"_s},
    };
    return names;
}

QString RothOverviewRowCaption(int aRow)
{
    static const QString captions[] = {u"IRA"_s, u"Non-Qualified"_s, u"Taxation"_s, u"Roth"_s};
    return aRow >= 0 && aRow < 4 ? captions[aRow] : QString();
}

const std::vector<TRothConversionQnA>& RothConversionQnA()
{
    static const std::vector<TRothConversionQnA> qna{
        {u"Who qualifies for Roth conversion?"_s,
         u"Since 2010 every taxpayer may convert, whatever the income. Before 2010 only taxpayers with a modified "
         "adjusted gross income under $100,000 qualified."_s},
        {u"What is a Roth account?"_s,
         u"Deposits to a Roth account are made after tax, and its gains are tax-free when withdrawn after age 59\u00bd "
         "from an account held at least 5 years. When the tax rate at contribution equals the rate at distribution, "
         "a Roth account and a pre-tax account give the same after-tax income."_s},
        {u"Which qualified accounts can be converted?"_s,
         u"The balances of pre-tax qualified plans can be converted: 401(k), 403(b), 457, IRA, SEP IRA, SIMPLE IRA "
         "and the like."_s},
        {u"Are there any limits to conversion?"_s,
         u"There is no minimum or maximum amount. A conversion may, however, raise the tax bracket of the year and "
         "reduce deductions or credits."_s},
        {u"Should a person convert to a Roth IRA?"_s,
         u"There is no simple answer. The taxes on a conversion are best paid from money outside the converted "
         "funds. A conversion reduces future tax liability, and its tax and estate issues must be considered."_s},
        {u"What estate issues are affected by a Roth conversion?"_s,
         u"Pre-tax plans require minimum distributions from the year the owner reaches the required age (73, or 75 "
         "for those born in 1960 or later), while Roth accounts do not. Non-spouse beneficiaries take their required "
         "distributions from a Roth account tax-free, and the tax paid on the conversion reduces the taxable "
         "estate."_s},
        {u"Which is better\u2014a pre-tax qualified plan or a Roth account?"_s,
         u"Both serve retirement and estate planning. Tax diversification is like product diversification, and "
         "Roth distributions can reduce taxation if tax rates rise."_s},
        {u"When can distributions be made?"_s,
         u"Converted amounts can be withdrawn without penalty 5 years after the first day of the calendar year of "
         "the conversion; otherwise a 10% penalty applies. Each conversion has its own 5-year period."_s},
        {u"Can Congress change the rules?"_s,
         u"Congress can always change the rules, for example with a value added tax instead of a higher income "
         "tax. Earlier participants are usually grandfathered, but there is no guarantee."_s},
    };
    return qna;
}

TDateTime RothConversionMinDOB()
{
    return CalculatorMinDOB();
}

TDateTime RothConversionMaxDOB()
{
    return CalculatorMaxDOB();
}

// ---------------------------------------------------------------- rows

void TRothAnalysisTimeNonConvert::AddValues(const TRothAnalysisTimeNonConvert& aOther)
{
    IRAInterest += aOther.IRAInterest;
    IRARMD += aOther.IRARMD;
}

void TRothAnalysisTimeConvert::AddValues(const TRothAnalysisTimeConvert& aOther)
{
    TRothAnalysisTimeNonConvert::AddValues(aOther);
    IRAConverted += aOther.IRAConverted;
    RothInterest += aOther.RothInterest;
    IRAConvertTaxation += aOther.IRAConvertTaxation;
}

TRothAnalysisTime::TRothAnalysisTime(TDateTime aDate)
{
    if (aDate > 0)
    {
        FDate = aDate;
        Word day = 0;
        DecodeDate(aDate, FYear, FMonth, day);
        FLeapYear = IsLeapYear(FYear);
    }
}

QString TRothAnalysisTime::Caption() const
{
    return RowType == rcrtFuture ? FormatDateTime(u"mmm-yyyy"_s, FDate) : RothConversionRowCaption(RowType);
}

void TRothAnalysisTime::Assign(const TRothAnalysisTime& aSource)
{
    *this = aSource;
}

void TRothAnalysisTime::AddValues(const TRothAnalysisTime& aOther)
{
    NonConvert.AddValues(aOther.NonConvert);
    Convert.AddValues(aOther.Convert);
}

// Captions are the grid's columns; the printed grids' field names are the
// names. Amounts other than the non-convert IRA balance show nothing
// unless positive (the zero section of the format).
const TFields<TRothAnalysisTime>& TRothAnalysisTime::Fields()
{
    using F = TFieldRow<TRothAnalysisTime>;
    using R = TRothAnalysisTime;
    const QString balance = u"$,0;($,0)"_s;
    const QString positive = u"$,0;($,0);#"_s;
    static const TFields<TRothAnalysisTime> fields{
        F{u"Date"_s, &R::Caption, nullptr, u"Date"_s}.NotStored(),
        F{u"NonConvertIRABalance"_s, [](const R& r) { return r.NonConvert.IRABalance; }, nullptr, u"Balance"_s, balance}
            .NotStored(),
        F{u"NonConvertRMD"_s, [](const R& r) { return r.NonConvert.IRARMD; }, nullptr, u"RMD"_s, positive}.NotStored(),
        F{u"NonConvertNonQualBalance"_s, [](const R& r) { return r.NonConvert.NonQualBalance; }, nullptr, u"Balance"_s,
          positive}
            .NotStored(),
        F{u"ConvertIRABalance"_s, [](const R& r) { return r.Convert.IRABalance; }, nullptr, u"Balance"_s, positive}
            .NotStored(),
        F{u"ConvertIRAConvert"_s, [](const R& r) { return r.Convert.IRAConverted; }, nullptr, u"Balance Converted"_s,
          positive}
            .NotStored(),
        F{u"ConvertIRAConvertTax"_s, [](const R& r) { return r.Convert.IRAConvertTaxation; }, nullptr,
          u"Taxation on Conversion"_s, positive}
            .NotStored(),
        F{u"ConvertIRARMD"_s, [](const R& r) { return r.Convert.IRARMD; }, nullptr, u"RMD"_s, positive}.NotStored(),
        F{u"ConvertNonQualBalance"_s, [](const R& r) { return r.Convert.NonQualBalance; }, nullptr,
          u"Non-Qualified Balance"_s, positive}
            .NotStored(),
        F{u"ConvertRothBalance"_s, [](const R& r) { return r.Convert.RothBalance; }, nullptr, u"Roth Balance"_s,
          positive}
            .NotStored(),
    };
    return fields;
}

TRothAnalysisTime& TRothAnalysisTimes::Add(TDateTime aDate)
{
    FItems.emplace_back(aDate);
    return FItems.back();
}

void TRothAnalysisTimes::AnnualizeValues(const TRothAnalysisTimes& aMonths)
{
    FItems.clear();
    const int count = aMonths.Count();
    for (int i = 0; i < std::min(count, 2); ++i)
        FItems.push_back(aMonths[i]);
    int current = 2;
    while (current < count)
    {
        const int last = std::min(current + 12 - aMonths[current].Month(), count - 1);
        TRothAnalysisTime year = aMonths[last];
        for (int i = current; i < last; ++i)
            year.AddValues(aMonths[i]);
        FItems.push_back(year);
        current = last + 1;
    }
}

Currency TRothAnalysisTimes::TotalValue(const std::function<Currency(const TRothAnalysisTime&)>& aValue) const
{
    Currency total;
    for (const TRothAnalysisTime& row : FItems)
        total = CentRounding::RoundToCents(total.ToExtended() + aValue(row).ToExtended());
    return total;
}

// ---------------------------------------------------------------- the model

TRothAnlaysisCalc::TRothAnlaysisCalc()
{
    if (const TBaseFederalTaxTableModelClass* table = FederalTaxTableModelClasses().DefaultTable())
    {
        FTaxTable = table->CreateInstance();
        FFedTaxTblID = table->ID();
    }
}

TRothAnlaysisCalc::~TRothAnlaysisCalc() = default;

namespace {
template <class V>
void SetDouble(V& aField, V aValue, bool& aChanged)
{
    if (DoubleValuesDiffer(aField, aValue) || std::isnan(aValue) != std::isnan(aField))
    {
        aField = aValue;
        aChanged = true;
    }
}
void SetMoney(Currency& aField, Currency aValue, bool& aChanged)
{
    if (CurrencyValuesDiffer(aField, aValue))
    {
        aField = aValue;
        aChanged = true;
    }
}
template <class V>
void SetExact(V& aField, V aValue, bool& aChanged)
{
    if (aField != aValue)
    {
        aField = aValue;
        aChanged = true;
    }
}
}   // namespace

void TRothAnlaysisCalc::SetDOB(TDateTime aValue)
{
    SetExact(FDOB, aValue, FChanged);
    FBirthYear = aValue > 0 ? static_cast<Word>(YearOf(aValue)) : 0;
}
void TRothAnlaysisCalc::SetIRABalance(Currency aValue)
{
    SetMoney(FIRABalance, aValue, FChanged);
}
void TRothAnlaysisCalc::SetNonDeductibleBalance(Currency aValue)
{
    SetMoney(FNonDeductibleBalance, aValue, FChanged);
}
void TRothAnlaysisCalc::SetIRAROR(double aValue)
{
    SetDouble(FIRAROR, aValue, FChanged);
}
void TRothAnlaysisCalc::SetRothROR(double aValue)
{
    SetDouble(FRothROR, aValue, FChanged);
}
void TRothAnlaysisCalc::SetAfterTaxROR(double aValue)
{
    SetDouble(FAfterTaxROR, aValue, FChanged);
}
void TRothAnlaysisCalc::SetGrowthYears(int aValue)
{
    SetExact(FGrowthYears, aValue, FChanged);
}
void TRothAnlaysisCalc::SetConvertTimePeriod(TRothConversionTimePeriod aValue)
{
    SetExact(FConvertTimePeriod, aValue, FChanged);
}
void TRothAnlaysisCalc::SetConvertYears(int aValue)
{
    SetExact(FConvertYears, aValue, FChanged);
}
void TRothAnlaysisCalc::SetConvertValue(Currency aValue)
{
    SetMoney(FConvertValue, aValue, FChanged);
}
void TRothAnlaysisCalc::SetShowConvertBonus(bool aValue)
{
    SetExact(FShowConvertBonus, aValue, FChanged);
}
void TRothAnlaysisCalc::SetRothBonus(double aValue)
{
    SetDouble(FRothBonus, aValue, FChanged);
}
void TRothAnlaysisCalc::SetTaxesPaidBy(TRothConversionTaxesPaidBy aValue)
{
    SetExact(FTaxesPaidBy, aValue, FChanged);
}
void TRothAnlaysisCalc::SetNoTaxDistPenalty(bool aValue)
{
    SetExact(FNoTaxDistPenalty, aValue, FChanged);
}
void TRothAnlaysisCalc::SetTaxMethod(TRothConversionTaxMethod aValue)
{
    SetExact(FTaxMethod, aValue, FChanged);
}
void TRothAnlaysisCalc::SetFedTaxTblID(int aValue)
{
    SetExact(FFedTaxTblID, aValue, FChanged);
}
void TRothAnlaysisCalc::SetFedTaxTierCOLA(double aValue)
{
    SetDouble(FFedTaxTierCOLA, aValue, FChanged);
}
void TRothAnlaysisCalc::SetAGI(Currency aValue)
{
    SetMoney(FAGI, aValue, FChanged);
}
void TRothAnlaysisCalc::SetAGICOLA(double aValue)
{
    SetDouble(FAGICOLA, aValue, FChanged);
}
void TRothAnlaysisCalc::SetStateTxBracket(double aValue)
{
    SetDouble(FStateTxBracket, aValue, FChanged);
}
void TRothAnlaysisCalc::SetConversionTaxBracket(double aValue)
{
    SetDouble(FConversionTaxBracket, aValue, FChanged);
}
void TRothAnlaysisCalc::SetPayoutTaxRate(double aValue)
{
    SetDouble(FPayoutTaxRate, aValue, FChanged);
}

Currency TRothAnlaysisCalc::ConversionTaxes(int aYearOffset, Currency aTaxable) const
{
    if (FTaxMethod == ratmAvgTaxRate || !FTaxTable)
        return CentRounding::RoundToCents(aTaxable.ToExtended() * FConversionTaxBracket / 100.0L);
    const long double growth = std::pow(1.0L + FFedTaxTierCOLA / 100.0L, aYearOffset) - 1.0L;
    const Currency agi =
        CentRounding::RoundToCents(FAGI.ToExtended() * std::pow(1.0L + FAGICOLA / 100.0L, aYearOffset));
    // The brackets apply to taxable income: the AGI less the table's
    // standard deduction, grown with the brackets. A conversion first fills
    // what the deduction leaves unused.
    const Currency deduction = ConversionStandardDeduction(aYearOffset);
    const Currency income = std::max(agi - deduction, Currency());
    const Currency withConversion = std::max(agi + aTaxable - deduction, Currency());
    const TTaxTableTiers& tiers = FTaxTable->TaxTableTiers();
    const Currency federal = tiers.TaxDue(withConversion, static_cast<double>(growth)) -
                             tiers.TaxDue(income, static_cast<double>(growth));
    return CentRounding::RoundToCents(federal.ToExtended() + aTaxable.ToExtended() * FStateTxBracket / 100.0L);
}

Currency TRothAnlaysisCalc::ConversionStandardDeduction(int aYearOffset) const
{
    if (FTaxMethod != ratmAGI || !FTaxTable)
        return Currency();
    const TBaseFederalTaxTableModelClass& table = FTaxTable->ClassType();
    if (!table.HasStandardDeduction())
        return Currency();
    const long double growth = std::pow(1.0L + FFedTaxTierCOLA / 100.0L, aYearOffset) - 1.0L;
    const Currency deduction = table.StandardDeduction();
    return growth > 0 ? CentRounding::RoundToCents(deduction.ToExtended() * (1.0L + growth)) : deduction;
}

void TRothAnlaysisCalc::Clear()
{
    FErrors.clear();
    FMonths.Clear();
    FYears.Clear();
    FFirstRMDYear = 0;
    FTotalCurrent = FCurrentNonQualBalance = FConvertedNonQualified = FConvertedTaxesToday = Currency();
    FTotalConverted = FConvertedIRA = FConvertedRoth = Currency();
    FTotalFutureNonConvert = FFutureNonConvertIRA = FFutureNonConvertTaxes = FFutureNonConvertIRAAfterTax = Currency();
    FFutureNonConvertNonQual = FTotalFutureConverted = FFutureConvertRoth = FFutureConvertNonQualified = Currency();
    FFutureConvertIRA = FTotalIRARMD = FTotalCOnvertedRMD = FRothAfterConversion = Currency();
    FYearsToConvert = 0;
}

bool TRothAnlaysisCalc::Validate()
{
    if (FGrowthYears <= 0)
        FErrors << u"\"Number of Years until Distribution\" must be greater than zero."_s;
    // An age the RMD tables cannot place would give distributions from a
    // made-up age: the calculator takes the dates its editor offers.
    if (FDOB < RothConversionMinDOB() || FDOB > RothConversionMaxDOB())
        FErrors << u"The client's date of birth must be between %1 and %2."_s.arg(DateToStr(RothConversionMinDOB()),
                                                                                  DateToStr(RothConversionMaxDOB()));
    if (FIRABalance < Currency() || FNonDeductibleBalance < Currency())
        FErrors << u"The balances of the IRA cannot be negative."_s;
    if (FIRABalance < FNonDeductibleBalance)
        FErrors << u"The non-deductible balance of the IRA cannot be greater than the balance of the IRA."_s;
    if (FConvertTimePeriod == rctpNumYears)
    {
        if (FConvertYears < 1)
            FErrors << u"The value for \"Number of Years to Convert\" must be greater than zero."_s;
        else if (FGrowthYears < FConvertYears)
            FErrors << u"The value for \"Number of Years to Convert\" cannot be greater than \"Number of Years "
                       "until Distribution\"."_s;
    }
    if (FConvertTimePeriod == rctpAnnualAmt && FConvertValue <= Currency())
        FErrors << u"The value for \"Annual Amount to Convert\" must be greater than zero."_s;
    if (FTaxMethod == ratmAGI && (!FTaxTable || FTaxTable->ID() != FFedTaxTblID))
    {
        if (const TBaseFederalTaxTableModelClass* table = FederalTaxTableModelClasses().ByID(FFedTaxTblID))
            FTaxTable = table->CreateInstance();
        else
            FErrors << u"Unable to locate federal tax table for calculating taxation"_s;
    }
    return FErrors.isEmpty();
}

void TRothAnlaysisCalc::Calculate()
{
    Clear();
    FChanged = false;
    if (!Validate())
        return;
    Project();
}

void TRothAnlaysisCalc::Project()
{
    const TDateTime today = Date();
    const int y0 = YearOf(today);
    int firstConvertYear = y0 + 1;
    int lastConvertYear = y0;   // none after today
    if (FConvertTimePeriod == rctpNumYears)
        lastConvertYear = y0 + FConvertYears - 1;
    else if (FConvertTimePeriod == rctpAnnualAmt)
        lastConvertYear = y0 + 99;
    const TDailyFactor ira(FIRAROR);
    const TDailyFactor roth(FRothROR);
    const TDateTime horizonEnd = EncodeDate(y0 + FGrowthYears, 12, 31);
    // The law's start age (the model's rows never take one this year).
    FFirstRMDYear = std::max(FBirthYear + RMDStartAge(FBirthYear), y0 + 1);
    Currency basis = FNonDeductibleBalance;
    FMonths.Reserve(2 + 12 * (FGrowthYears + 1));
    TRMDCalcClass rmdCalc;
    int lastConversion = -1;
    int previousDecember = 1;

    for (TDateTime date = today; date <= horizonEnd; date = LastDayOfMonthAfter(1, date))
    {
        if (FMonths.Count() == 0)
        {
            TRothAnalysisTime& before = FMonths.Add(date);
            before.RowType = rcrtBeforeConvert;
            before.EOYAge = YearFractionUntil(FDOB, date);
            before.NonConvert.IRABalance = FIRABalance;
            before.Convert.IRABalance = FIRABalance;
            TRothAnalysisTime& after = FMonths.Add(date);
            after.Assign(FMonths[0]);
            after.RowType = rcrtAfterConvert;
        }
        else
        {
            TRothAnalysisTime& row = FMonths.Add(date);
            const TRothAnalysisTime& previous = FMonths[FMonths.Count() - 2];
            row.Days = static_cast<int>(std::lround(date - previous.Date()));
            row.EOYAge = previous.EOYAge + (row.Year() != previous.Year() ? 1 : 0);
            const long double f = ira.Over(row) - 1.0L;
            row.NonConvert.IRAInterest = CentRounding::RoundToCents(previous.NonConvert.IRABalance.ToExtended() * f);
            row.NonConvert.IRABalance = previous.NonConvert.IRABalance + row.NonConvert.IRAInterest;
            if (previous.Convert.IRABalance > Currency())
            {
                row.Convert.IRAInterest = CentRounding::RoundToCents(previous.Convert.IRABalance.ToExtended() * f);
                row.Convert.IRABalance = previous.Convert.IRABalance + row.Convert.IRAInterest;
            }
            if (previous.Convert.RothBalance > Currency())
            {
                row.Convert.RothInterest =
                    CentRounding::RoundToCents(previous.Convert.RothBalance.ToExtended() * (roth.Over(row) - 1.0L));
                row.Convert.RothBalance = previous.Convert.RothBalance + row.Convert.RothInterest;
            }
        }
        const int index = FMonths.Count() - 1;
        TRothAnalysisTime& row = FMonths[index];
        TRothAnalysisTimeConvert& convert = row.Convert;

        const bool conversionYear = row.Year() >= firstConvertYear && row.Year() <= lastConvertYear;
        if (convert.IRABalance > Currency() && (index == 1 || (row.Month() == 1 && conversionYear)))
        {
            Currency amount = convert.IRABalance;
            if (FConvertTimePeriod == rctpNumYears)
                amount =
                    CentRounding::RoundToCents(convert.IRABalance.ToExtended() / (FConvertYears + y0 - row.Year()));
            else if (FConvertTimePeriod == rctpAnnualAmt)
                amount = std::min(FConvertValue, convert.IRABalance);
            Currency taxable = amount;
            if (basis > Currency())
            {
                taxable = CentRounding::RoundToCents(amount.ToExtended() *
                                                     (1.0L - basis.ToExtended() / convert.IRABalance.ToExtended()));
                basis -= amount - taxable;
            }
            convert.IRABalance = std::max(convert.IRABalance - amount, Currency());
            Currency taxes = ConversionTaxes(row.Year() - y0, taxable);
            convert.IRAConverted = amount;
            if (FTaxesPaidBy == rctpbIRADist)
            {
                if (!FNoTaxDistPenalty && row.EOYAge < 59.5)
                    taxes = CentRounding::RoundToCents(taxes.ToExtended() / 0.9L);
                amount -= taxes;
            }
            convert.IRAConvertTaxation = taxes;
            if (FShowConvertBonus && FRothBonus > 0)
                amount = CentRounding::RoundToCents(amount.ToExtended() * (1.0L + FRothBonus / 100.0L));
            convert.RothBalance += amount;
            lastConversion = index;
        }

        if (row.Year() >= FFirstRMDYear && row.Month() == 12)
        {
            Currency convertedThisYear;
            for (int i = index - 1; i > previousDecember; --i)
                convertedThisYear += FMonths[i].Convert.IRAConverted;
            const TRothAnalysisTime& december = FMonths[previousDecember];
            if (december.NonConvert.IRABalance > Currency())
            {
                const Currency rmd = rmdCalc.QuickCalcRMD(FBirthYear, row.EOYAge, december.NonConvert.IRABalance);
                row.NonConvert.IRABalance -= rmd;
                row.NonConvert.IRARMD = rmd;
                const Currency convertRMD = std::max(
                    rmdCalc.QuickCalcRMD(FBirthYear, row.EOYAge, december.Convert.IRABalance) - convertedThisYear,
                    Currency());
                if (convertRMD > Currency())
                {
                    convert.IRABalance -= convertRMD;
                    convert.IRARMD = convertRMD;
                }
            }
        }
        if (row.Month() == 12)
            previousDecember = index;
    }
    FundNonQualified(lastConversion);
    FYears.AnnualizeValues(FMonths);
    Results(lastConversion);
}

void TRothAnlaysisCalc::FundNonQualified(int aLastConversion)
{
    const TDailyFactor afterTax(FAfterTaxROR);
    if (FTaxesPaidBy == rctpbNonQualified && aLastConversion >= 0)
    {
        // Backwards: what each row must hold, invested at the after-tax
        // rate, to pay every later conversion's taxes when they fall due.
        for (int i = aLastConversion - 1; i >= 0; --i)
        {
            const TRothAnalysisTime& later = FMonths[i + 1];
            FMonths[i].Convert.NonQualBalance = CentRounding::RoundToCents(
                (later.Convert.NonQualBalance.ToExtended() + later.Convert.IRAConvertTaxation.ToExtended()) /
                afterTax.Over(later));
        }
        // Without a conversion the same money stays invested.
        FMonths[0].NonConvert.NonQualBalance =
            FMonths[0].Convert.NonQualBalance + FMonths[0].Convert.IRAConvertTaxation;
        for (int i = 1; i < FMonths.Count(); ++i)
            FMonths[i].NonConvert.NonQualBalance = CentRounding::RoundToCents(
                FMonths[i - 1].NonConvert.NonQualBalance.ToExtended() * afterTax.Over(FMonths[i]));
    }
    // An RMD leaves the IRA but stays the client's: after the payout tax it
    // is invested at the after-tax rate in the scenario's non-qualified
    // account, so that a scenario's value counts what its RMDs paid out.
    const long double kept = 1.0L - FPayoutTaxRate / 100.0L;
    const auto afterPayoutTax = [kept](Currency aRMD) {
        return CentRounding::RoundToCents(aRMD.ToExtended() * kept);
    };
    Currency nonConvertRMDs;
    Currency convertRMDs;
    for (int i = 1; i < FMonths.Count(); ++i)
    {
        TRothAnalysisTime& row = FMonths[i];
        const long double growth = afterTax.Over(row);
        nonConvertRMDs = CentRounding::RoundToCents(nonConvertRMDs.ToExtended() * growth) +
                         afterPayoutTax(row.NonConvert.IRARMD);
        convertRMDs =
            CentRounding::RoundToCents(convertRMDs.ToExtended() * growth) + afterPayoutTax(row.Convert.IRARMD);
        row.NonConvert.NonQualBalance += nonConvertRMDs;
        row.Convert.NonQualBalance += convertRMDs;
    }
}

void TRothAnlaysisCalc::Results(int aLastConversion)
{
    if (FMonths.Count() < 2)
        return;
    const TRothAnalysisTime& today = FMonths[1];
    FTotalCurrent = today.NonConvert.TotalBalance();
    FCurrentNonQualBalance = today.NonConvert.NonQualBalance;
    FConvertedNonQualified = today.Convert.NonQualBalance;
    FConvertedTaxesToday = today.Convert.IRAConvertTaxation;
    FTotalConverted = today.Convert.TotalBalance();
    FConvertedIRA = today.Convert.IRABalance;
    FConvertedRoth = today.Convert.RothBalance;

    const TRothAnalysisTime& last = FMonths[FMonths.Count() - 1];
    FTotalFutureNonConvert = last.NonConvert.TotalBalance();
    FFutureNonConvertIRA = last.NonConvert.IRABalance;
    // The basis comes out tax-free; an IRA drawn below its basis by the
    // RMDs owes nothing rather than a negative tax.
    FFutureNonConvertTaxes =
        std::max(CentRounding::RoundToCents((FFutureNonConvertIRA - FNonDeductibleBalance).ToExtended() *
                                            FPayoutTaxRate / 100.0L),
                 Currency());
    FFutureNonConvertIRAAfterTax = FFutureNonConvertIRA - FFutureNonConvertTaxes;
    FFutureNonConvertNonQual = last.NonConvert.NonQualBalance;
    FTotalFutureConverted = last.Convert.TotalBalance();
    FFutureConvertRoth = last.Convert.RothBalance;
    FFutureConvertNonQualified = last.Convert.NonQualBalance;
    FFutureConvertIRA = last.Convert.IRABalance;
    FTotalIRARMD = FMonths.TotalValue([](const TRothAnalysisTime& r) { return r.NonConvert.IRARMD; });
    FTotalCOnvertedRMD = FMonths.TotalValue([](const TRothAnalysisTime& r) { return r.Convert.IRARMD; });
    if (aLastConversion >= 0)
    {
        FYearsToConvert = FMonths[aLastConversion].Year() - FMonths[0].Year() + 1;
        FRothAfterConversion = FMonths[aLastConversion].Convert.RothBalance;
    }
}

bool TRothAnlaysisCalc::FullyConverted() const
{
    return FMonths.Count() > 0 && FMonths[FMonths.Count() - 1].Convert.IRABalance <= Currency();
}

QString TRothAnlaysisCalc::OverviewCell(int aRow, int aColumn) const
{
    const bool iraPays = FTaxesPaidBy == rctpbIRADist;
    if (aColumn == 0)
        return aRow >= 0 && aRow < 4 ? RothOverviewRowCaption(aRow) : u"--"_s;
    switch (aRow * 10 + aColumn)
    {
    case 1: return RothWholeDollars(CurrentIRA());
    case 2: return RothWholeDollars(FConvertedIRA);
    case 3: return RothWholeDollars(FFutureNonConvertIRA);
    case 4: return FFutureConvertIRA > Currency() ? RothWholeDollars(FFutureConvertIRA) : RothNotApplicable();
    case 11: return iraPays ? RothNotApplicable() : RothWholeDollars(FCurrentNonQualBalance);
    case 12: return iraPays ? RothNotApplicable() : RothWholeDollars(FConvertedNonQualified);
    // Paid from the IRA, the non-qualified account holds only what the
    // RMDs paid out.
    case 13: return iraPays && FFutureNonConvertNonQual <= Currency() ? RothNotApplicable() : RothWholeDollars(FFutureNonConvertNonQual);
    case 14:
        return FFutureConvertNonQualified > Currency() ? RothWholeDollars(FFutureConvertNonQualified) : RothNotApplicable();
    case 21:
    case 24:
    case 31:
    case 33: return RothNotApplicable();
    case 22: return RothWholeDollars(FConvertedTaxesToday);
    case 23: return RothWholeDollars(FFutureNonConvertTaxes);
    case 32: return RothWholeDollars(FConvertedRoth);
    case 34: return RothWholeDollars(FFutureConvertRoth);
    default: return u"--"_s;
    }
}
