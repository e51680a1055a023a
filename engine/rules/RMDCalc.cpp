#include "engine/rules/RMDCalc.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "engine/rules/CentRounding.h"
#include "platform/trace/Trace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace RMDCalc {

inline constexpr int kUniformLow = 10;
inline constexpr int kUniformHigh = 120;
inline constexpr int kOwnerLow = JointLifeTableLow;
inline constexpr int kOwnerHigh = JointLifeTableHigh;
inline constexpr int kBeneLow = JointLifeTableLow;
inline constexpr int kBeneHigh = JointLifeTableHigh;
inline constexpr int kBeneCount = kBeneHigh - kBeneLow + 1;

// Rows "age, divisor", ages 10 to 120 in order.
constexpr double kUniformRows[][2] = {
#include "data/rmd/UniformLifetime.inc"
};
// Rows "owner age, divisors for the other age 20 to 120", owners 20 to 120;
// the last row and column are the printed table's "120 and over".
// Held as double like the other tables: a single-precision 15.4 is
// 15.3999996..., and 1,000,000 / that is a cent more than the law's 64,935.06.
constexpr double kJointRows[][kBeneCount + 1] = {
#include "data/rmd/JointLastSurvivor.inc"
};

static_assert(std::size(kUniformRows) == kUniformHigh - kUniformLow + 1, "uniform table: ages 10 to 120");
static_assert(std::size(kJointRows) == kOwnerHigh - kOwnerLow + 1, "joint table: owner ages 20 to 120");

constexpr bool RowsInAgeOrder()
{
    for (int i = 0; i < kUniformHigh - kUniformLow + 1; ++i)
        if (kUniformRows[i][0] != kUniformLow + i)
            return false;
    for (int i = 0; i < kOwnerHigh - kOwnerLow + 1; ++i)
        if (kJointRows[i][0] != kOwnerLow + i)
            return false;
    return true;
}
static_assert(RowsInAgeOrder(), "RMD tables: rows out of age order");

// Money to whole cents, a half cent to the even cent, from the exact quotient.
Currency ToCents(long double aValue)
{
    return CentRounding::RoundToCents(aValue);
}

// aAmount / aDivisor to whole cents, a half cent to even. The table divisors
// have at most four decimals (tenths in the IRS tables), which a binary
// double does not hold exactly: 987,654.32 / 3.2 is exactly 308,641.975,
// but divided by the double nearest 3.2 it falls below the half cent. Such a
// divisor is taken as the exact decimal; any other is divided as it is.
Currency DivideToCents(Currency aAmount, double aDivisor)
{
    const double scaled = aDivisor * Currency::Scale;
    const double whole = std::round(scaled);
    if (whole < 1 || std::abs(scaled - whole) > 1e-6 * whole || whole > 1e12)
        return ToCents(aAmount.ToExtended() / aDivisor);
    // cents = raw / Scale / (d / Scale) * 100 = raw * 100 / d
    const auto d = static_cast<__int128>(whole);
    const __int128 n = static_cast<__int128>(aAmount.Raw()) * 100;
    __int128 q = n / d;
    __int128 rem = n % d;
    if (rem < 0)
        rem = -rem;
    if (rem * 2 > d || (rem * 2 == d && q % 2 != 0))
        q += n < 0 ? -1 : 1;
    return Currency::FromRaw(static_cast<std::int64_t>(q) * (Currency::Scale / 100));
}

// The change tolerances of the setters: money by a cent or more, ages and
// rates by more than (or at least) 0.0001.
bool MoneyChanged(Currency a, Currency b)
{
    return std::llabs(a.Raw() - b.Raw()) >= Currency::Scale / 100;
}

}   // namespace RMDCalc

int RMDStartAge(Word aBirthYear)
{
    // The ages of the law: SECURE (2019) moved the start to 72, SECURE 2.0
    // (2022) to 73 for those born 1951 to 1959 and to 75 from 1960 (the 2024
    // proposed regulations settle the overlapping 1959 at 73).
    if (aBirthYear <= 1950)
        return 72;
    if (aBirthYear <= 1959)
        return 73;
    return 75;
}

bool RMDAgeReached(Word aBirthYear, double aAge)
{
    return aAge >= RMDStartAge(aBirthYear);
}

TDateTime RequiredBeginningDate(Word aBirthYear)
{
    return EncodeDate(aBirthYear + RMDStartAge(aBirthYear) + 1, 4, 1);
}

Currency TenYearRuleRMD(int aOwnerBirthYear, bool aOwnerDiedOnOrAfterRBD, int aBeneBirthYear, int aDeathYear, int aYear,
                        Currency aBalance, double& aFactor)
{
    aFactor = 0;
    if (aYear <= aDeathYear)
        return Currency();
    if (aYear >= TenYearRuleLastYear(aDeathYear))
    {
        aFactor = 1;
        return aBalance;
    }
    if (!aOwnerDiedOnOrAfterRBD || aYear < TenYearRuleFirstAnnualYear)
        return Currency();
    // Both life expectancies fall by one a year from their first year; the
    // waived years count as if they had been taken.
    const double bene =
        SingleLifeExpectancy(aDeathYear + 1 - aBeneBirthYear) - static_cast<double>(aYear - aDeathYear - 1);
    const double owner = SingleLifeExpectancy(aDeathYear - aOwnerBirthYear) - static_cast<double>(aYear - aDeathYear);
    const double divisor = std::max(bene, owner);
    if (divisor <= 1)
    {
        aFactor = 1;
        return aBalance;
    }
    aFactor = divisor;
    return RMDCalc::DivideToCents(aBalance, divisor);
}

double UniformLifetimeDivisor(int aAge)
{
    using namespace RMDCalc;
    if (aAge < kUniformLow)
        return 0;
    return kUniformRows[std::min(aAge, kUniformHigh) - kUniformLow][1];
}

double JointLifeDivisor(int aOwnerAge, int aBeneAge)
{
    using namespace RMDCalc;
    const int owner = std::clamp(aOwnerAge, kOwnerLow, kOwnerHigh);
    const int bene = std::clamp(aBeneAge, kBeneLow, kBeneHigh);
    return kJointRows[owner - kOwnerLow][bene - kBeneLow + 1];
}

// ------------------------------------------------------------ TRMDCalcClass

void TRMDCalcClass::Assign(const TRMDCalcClass& aItem)
{
    *this = aItem;
}

double TRMDCalcClass::IRSTableFactor()
{
    if (FDirty)
        Calculate();
    return FIRSTableFactor;
}

Currency TRMDCalcClass::MinimumDistribution()
{
    if (FDirty)
        Calculate();
    return FMinimumDistribution;
}

const QString& TRMDCalcClass::ErrorMsg() const
{
    if (FError != FErrorMsgOf || (FError != TError::None && FErrorAge != FErrorMsgAge))
    {
        switch (FError)
        {
        case TError::None: FErrorMsg.clear(); break;
        case TError::AgeNotRequired:
            FErrorMsg = QString::asprintf("Age (%.2f) does not require distribution", FErrorAge);
            break;
        case TError::AgeBelowTable: FErrorMsg = QString::asprintf("Age (%.2f) below table range", FErrorAge); break;
        case TError::OwnerBelowJointTable:
            FErrorMsg = QString::asprintf("Clients's Age below table range. [Age: %d]", static_cast<int>(FErrorAge));
            break;
        case TError::BeneBelowJointTable:
            FErrorMsg =
                QString::asprintf("Beneficiary's Age below table range. [Age: %d]", static_cast<int>(FErrorAge));
            break;
        }
        FErrorMsgOf = FError;
        FErrorMsgAge = FErrorAge;
    }
    return FErrorMsg;
}

void TRMDCalcClass::SetError(TError aError, double aAge)
{
    FError = aError;
    FErrorAge = aAge;
}

void TRMDCalcClass::Calculate()
{
    FError = TError::None;
    double divisor;
    if (FIsBene && !FBeneIsSpouse)
        divisor = SingleLifeExpectancy(static_cast<int>(std::clamp(std::trunc(FAge), 0.0, 120.0)));
    else if (!FIsBene && FHasBene && FBeneIsSpouse && FAge - FBenesEOYAge >= 10)
        divisor = JointDivisor();
    else
        divisor = UniformDivisor();
    FIRSTableFactor = divisor;
    if (FError == TError::None && divisor > 0)
    {
        Currency basis = FAccountValue;
        if (FIs403bAct && FAge < 75)
            basis = std::max(FAccountValue - FDec311986Balance, Currency());
        FMinimumDistribution = RMDCalc::DivideToCents(basis, divisor);
        FDirty = false;
    }
    else
        FMinimumDistribution = Currency();
}

double TRMDCalcClass::UniformDivisor()
{
    if (!FAlwaysDistribute && !RMDAgeReached(FBirthYear, FAge))
    {
        SetError(TError::AgeNotRequired, FAge);
        return 0;
    }
    if (FAge < 10)
    {
        SetError(TError::AgeBelowTable, FAge);
        return 0;
    }
    return UniformLifetimeDivisor(static_cast<int>(std::min(std::trunc(FAge), 120.0)));
}

double TRMDCalcClass::JointDivisor()
{
    const double owner = std::trunc(FAge);
    const double bene = std::trunc(FBenesEOYAge);
    // A living owner's distributions read the joint table from 70 and for a
    // beneficiary of 25 on, narrower bounds than the table's own.
    if (owner < 70)
    {
        SetError(TError::OwnerBelowJointTable, owner);
        return 0;
    }
    if (bene < 25)
    {
        SetError(TError::BeneBelowJointTable, bene);
        return 0;
    }
    const double joint = JointLifeDivisor(static_cast<int>(std::min(owner, static_cast<double>(RMDCalc::kOwnerHigh))),
                                          static_cast<int>(std::min(bene, static_cast<double>(RMDCalc::kBeneHigh))));
    const double divisor = std::max(joint, UniformDivisor());
    // A spouse more than ten years younger gives a joint-table distribution
    // even before the owner's required age.
    if (divisor > 0)
        FError = TError::None;
    return divisor;
}

void TRMDCalcClass::SetBenesEOYAge(double aValue)
{
    if (std::abs(aValue - FBenesEOYAge) > 0.0001)
    {
        FBenesEOYAge = aValue;
        FDirty = true;
    }
}

void TRMDCalcClass::SetHasBene(bool aValue)
{
    if (aValue != FHasBene)
    {
        FHasBene = aValue;
        FDirty = true;
    }
}

void TRMDCalcClass::SetAccountValue(Currency aValue)
{
    if (RMDCalc::MoneyChanged(aValue, FAccountValue))
    {
        FAccountValue = aValue;
        FDirty = true;
    }
}

void TRMDCalcClass::SetAge(double aValue)
{
    if (std::abs(aValue - FAge) > 0.0001)
    {
        FAge = aValue;
        FDirty = true;
    }
}

void TRMDCalcClass::SetBeneIsSpouse(bool aValue)
{
    if (aValue != FBeneIsSpouse)
    {
        FBeneIsSpouse = aValue;
        FDirty = true;
    }
}

void TRMDCalcClass::SetIs403bAct(bool aValue)
{
    if (aValue != FIs403bAct)
    {
        FIs403bAct = aValue;
        FDirty = true;
    }
}

void TRMDCalcClass::SetDec311986Balance(Currency aValue)
{
    if (RMDCalc::MoneyChanged(aValue, FDec311986Balance))
    {
        FDec311986Balance = aValue;
        FDirty = true;
    }
}

void TRMDCalcClass::SetIsBene(bool aValue)
{
    if (aValue != FIsBene)
    {
        FIsBene = aValue;
        FDirty = true;
    }
}

void TRMDCalcClass::SetAlwaysDistribute(bool aValue)
{
    if (aValue != FAlwaysDistribute)
    {
        FAlwaysDistribute = aValue;
        FDirty = true;
    }
}

void TRMDCalcClass::SetBirthYear(Word aValue)
{
    if (aValue != FBirthYear)
    {
        FBirthYear = aValue;
        FDirty = true;
    }
}

Currency TRMDCalcClass::QuickCalcRMD(Word aBirthYear, double aEOYAge, Currency aBalance)
{
    SetHasBene(false);
    SetIs403bAct(false);
    SetIsBene(false);
    SetAlwaysDistribute(false);
    SetDec311986Balance(Currency());
    SetBirthYear(aBirthYear);
    SetAge(aEOYAge);
    SetAccountValue(aBalance);
    Calculate();
    return FMinimumDistribution;
}

Currency TRMDCalcClass::QuickCalcInheritedRMD(int aBirthYear, int aInheritedYear, int aCurrentYear, Currency aBalance)
{
    double factor = 0;
    return QuickCalcInheritedRMD(aBirthYear, aInheritedYear, aCurrentYear, aBalance, factor);
}

Currency TRMDCalcClass::QuickCalcInheritedRMD(int aBirthYear, int aInheritedYear, int aCurrentYear, Currency aBalance,
                                              double& aFactor)
{
    if (aInheritedYear >= 2020)
        return aCurrentYear < TenYearRuleLastYear(aInheritedYear) ? Currency() : aBalance;
    const int age = aInheritedYear - aBirthYear + 1;
    const double divisor = std::max(SingleLifeExpectancy(age) - (aCurrentYear - aInheritedYear - 1), 1.0);
    aFactor = divisor;
    return RMDCalc::DivideToCents(aBalance, divisor);
}

// ------------------------------------------------------------ TRMDYearValues, TRMDYear, TRMDYears

void TRMDYearValues::AssignValues(Currency aBOYValue, Currency aRMD, Currency aInterestEarned, Currency aEOYValue)
{
    FBOYValue = aBOYValue;
    FRMD = aRMD;
    FInterestEarned = aInterestEarned;
    FEOYValue = aEOYValue;
}

TRMDYear::TRMDYear(Word aYear, TDateTime aDate, TClientBene aClientBene, double aClientAge, double aBeneAge,
                   double aRMDFactor, Currency aDeposit)
    : FDeposit(aDeposit), FClientAge(aClientAge), FBeneAge(aBeneAge), FDate(aDate), FRMDFactor(aRMDFactor),
      FClientBene(aClientBene), FYear(aYear)
{}

int TRMDYears::IndexOfAge(int aAge) const
{
    for (int i = 0; i < Count(); ++i)
        if (static_cast<int>(std::trunc(Items(i)->ClientAge())) == aAge)
            return i;
    return -1;
}

// ------------------------------------------------------------ TRMDAccount

void TRMDAccount::Invalidate()
{
    FDirty = true;
    FRMDYears.Clear();
}

void TRMDAccount::CalculateIfDirty()
{
    if (FDirty)
        Calculate();
}

void TRMDAccount::CheckHasBene() const
{
    if (!FHasBene)
        throw Exception(QStringLiteral("Unable to access beneficiary's information."));
}

void TRMDAccount::Calculate()
{
    TTraceMethod trace(QStringLiteral("Calculate"));
    FRMDYears.Clear();
    FTargetMatchErrorMsg.clear();
    FRMDCalc.SetHasBene(FHasBene);
    FRMDCalc.SetBeneIsSpouse(FBeneIsSpouse);
    FRMDCalc.SetIs403bAct(FIs403bAct);
    FRMDCalc.SetDec311986Balance(FDec311986Balance);

    const int firstYear = YearOf(::Date());
    const TDateTime eoy = EncodeDate(firstYear, 12, 31);
    // Ages at the end of this year: YearFractionUntil counts from the date of
    // birth to the year of its second date.
    FClientsEOYAge = YearFractionUntil(FClientsDOB, eoy);
    FClientsBirthYear = static_cast<Word>(YearOf(FClientsDOB));
    if (FCalcClientsLifeExpect)
        FClientsLifeExpect = RoundMoney(FLifeExpect.GetLifeExpectancy(static_cast<float>(FClientsEOYAge), gtNeutral));
    Word beneBirthYear = 0;
    if (FHasBene)
    {
        FBenesEOYAge = YearFractionUntil(FBenesDOB, eoy);
        beneBirthYear = static_cast<Word>(YearOf(FBenesDOB));
        if (FCalcBenesLifeExpect)
            FBenesLifeExpect = RoundMoney(FLifeExpect.GetLifeExpectancy(static_cast<float>(FBenesEOYAge), gtNeutral));
    }
    else
    {
        FBenesEOYAge = 0;
        FBenesLifeExpect = 0;
    }

    double pre = FPreRetireInterestRate / 100;
    double post = FPostRetireInterestRate / 100;
    if (FDepPerYear >= 2)
    {
        pre = std::pow(1 + pre, 1.0 / FDepPerYear) - 1;
        post = std::pow(1 + post, 1.0 / FDepPerYear) - 1;
    }

    const TDateTime clientLEDate = IncDateByYears(eoy, FClientsLifeExpect);
    FClientsLifeExpectAge = Years360Between(clientLEDate, FClientsDOB);
    const int clientLEYear = YearOf(clientLEDate);
    int beneLEYear = 0;
    if (FHasBene)
    {
        const TDateTime beneLEDate = IncDateByYears(eoy, FBenesLifeExpect);
        FBenesLifeExpectAge = Years360Between(beneLEDate, FBenesDOB);
        beneLEYear = YearOf(beneLEDate);
    }
    else
        FBenesLifeExpectAge = 0;

    int years = static_cast<int>(std::ceil(FClientsLifeExpect));
    if (FShowBeneDist)
        years = std::max(years, static_cast<int>(std::ceil(FBenesLifeExpect)));

    Currency deposit = FDepValue;
    Currency balance = FAccountValue;
    double clientAge = FClientsEOYAge;
    double beneAge = FBenesEOYAge;
    double factor = 0;
    double nonSpouseFactor = -1;
    const bool beneYears = FHasBene && FShowBeneDist;
    for (int i = 0; i < years; ++i)
    {
        const int year = firstYear + i;
        TClientBene clientBene = cbClient;
        bool depositYear = false;
        bool nonSpouseYear = false;
        if (beneYears && beneLEYear < year)
            beneAge = -1;
        if (beneYears && clientLEYear < year && beneLEYear >= year)
        {
            FRMDCalc.SetIsBene(true);
            FRMDCalc.SetBirthYear(beneBirthYear);
            FRMDCalc.SetAge(beneAge);
            if (FBeneIsSpouse)
            {
                factor = FRMDCalc.IRSTableFactor();
                deposit = Currency();
                clientBene = cbBene;
            }
            else
            {
                // The beneficiary's divisor of the first year, then one less
                // each year.
                nonSpouseFactor =
                    nonSpouseFactor == -1 ? FRMDCalc.IRSTableFactor() : std::max(nonSpouseFactor - 1, 1.0);
                factor = nonSpouseFactor <= -1 ? -1 : nonSpouseFactor;
                nonSpouseYear = true;
            }
            clientAge = -1;
        }
        else if (RMDAgeReached(FClientsBirthYear, clientAge))
        {
            FRMDCalc.SetIsBene(false);
            FRMDCalc.SetBirthYear(FClientsBirthYear);
            FRMDCalc.SetAge(clientAge);
            if (FHasBene)
            {
                if (beneAge <= -1)
                    FRMDCalc.SetHasBene(false);
                else
                {
                    FRMDCalc.SetBenesEOYAge(beneAge);
                    FRMDCalc.SetHasBene(true);
                }
            }
            factor = FRMDCalc.IRSTableFactor();
            deposit = Currency();
        }
        else
            depositYear = clientAge >= 0;

        Currency rmd;
        if (nonSpouseYear && factor > 0)
            // The reduced divisor itself: the calculator would divide by the
            // single-life value of the beneficiary's current age, and the
            // year with divisor 1 would leave money in the account.
            rmd = RMDCalc::DivideToCents(balance, factor);
        else if (factor > 0)
        {
            FRMDCalc.SetAccountValue(balance);
            rmd = FRMDCalc.MinimumDistribution();
        }
        const double rate = clientAge >= 0 && clientAge <= FRetireAge ? pre : post;
        if (FDistributionTime == rmddtBOY)
            balance -= rmd;

        auto* row = new TRMDYear(static_cast<Word>(year), EncodeDate(year, 12, 31), clientBene, clientAge, beneAge,
                                 factor > 0 ? factor : 0, deposit * FDepPerYear);
        FRMDYears.Add(row);

        Currency end;
        if (FDepPerYear < 1)
            end = RMDCalc::ToCents(balance.ToExtended() * (1 + rate));
        else
            end = RMDCalc::ToCents(-CalcFutureValue(rate, FDepPerYear, deposit.ToExtended(), balance.ToExtended(), 1));
        const Currency interest = end - balance - deposit * FDepPerYear;
        if (FDistributionTime == rmddtEOY)
            end -= rmd;
        row->StdRMD().AssignValues(balance, rmd, interest, end);

        if (end <= Currency() || factor == 1)
            break;

        // Deposits grow after each year in which they were made: the
        // client's years before the required age.
        if (depositYear)
        {
            if (FDepIncreaseMethod == imPercent)
                deposit = RMDCalc::ToCents(deposit.ToExtended() * (1 + FDepIncreaseValue / 100));
            else if (FDepIncreaseMethod == imDollar)
                deposit += RMDCalc::ToCents(FDepIncreaseValue);
        }
        clientAge += 1;
        beneAge += 1;
        balance = end;
    }
    FDirty = false;
}

void TRMDAccount::SetDistributionTime(TRMDDistributionTime aValue)
{
    if (aValue != FDistributionTime)
    {
        FDistributionTime = aValue;
        Invalidate();
    }
}

void TRMDAccount::SetClientsDOB(TDateTime aValue)
{
    if (aValue != FClientsDOB)
    {
        FClientsDOB = aValue;
        FClientsBirthYear = static_cast<Word>(YearOf(aValue));
        Invalidate();
    }
}

void TRMDAccount::SetRetireAge(int aValue)
{
    if (aValue != FRetireAge)
    {
        FRetireAge = aValue;
        Invalidate();
    }
}

double TRMDAccount::ClientsLifeExpect()
{
    if (FCalcClientsLifeExpect)
        CalculateIfDirty();
    return FClientsLifeExpect;
}

void TRMDAccount::SetClientsLifeExpect(double aValue)
{
    FClientsLifeExpect = aValue;
    FCalcClientsLifeExpect = false;
    Invalidate();
}

void TRMDAccount::SetCalcClientsLifeExpect(bool aValue)
{
    if (aValue != FCalcClientsLifeExpect)
    {
        FCalcClientsLifeExpect = aValue;
        Invalidate();
    }
}

void TRMDAccount::SetHasBene(bool aValue)
{
    if (aValue != FHasBene)
    {
        FHasBene = aValue;
        Invalidate();
    }
}

void TRMDAccount::SetBenesDOB(TDateTime aValue)
{
    if (std::abs(aValue - FBenesDOB) >= 1)
    {
        FBenesDOB = aValue;
        Invalidate();
    }
}

double TRMDAccount::BenesLifeExpect()
{
    CheckHasBene();
    if (FCalcBenesLifeExpect)
        CalculateIfDirty();
    return FBenesLifeExpect;
}

void TRMDAccount::SetBenesLifeExpect(double aValue)
{
    FBenesLifeExpect = aValue;
    FCalcBenesLifeExpect = false;
    Invalidate();
}

void TRMDAccount::SetCalcBenesLifeExpect(bool aValue)
{
    if (aValue != FCalcBenesLifeExpect)
    {
        FCalcBenesLifeExpect = aValue;
        Invalidate();
    }
}

void TRMDAccount::SetBeneIsSpouse(bool aValue)
{
    if (aValue != FBeneIsSpouse)
    {
        FBeneIsSpouse = aValue;
        Invalidate();
    }
}

void TRMDAccount::SetShowBeneDist(bool aValue)
{
    if (aValue != FShowBeneDist)
    {
        FShowBeneDist = aValue;
        Invalidate();
    }
}

void TRMDAccount::SetAccountValue(Currency aValue)
{
    if (RMDCalc::MoneyChanged(aValue, FAccountValue))
    {
        FAccountValue = aValue;
        Invalidate();
    }
}

void TRMDAccount::SetYTDDistributoins(Currency aValue)
{
    if (RMDCalc::MoneyChanged(aValue, FYTDDistributoins))
    {
        FYTDDistributoins = aValue;
        Invalidate();
    }
}

void TRMDAccount::SetIs403bAct(bool aValue)
{
    if (aValue != FIs403bAct)
    {
        FIs403bAct = aValue;
        Invalidate();
    }
}

void TRMDAccount::SetDec311986Balance(Currency aValue)
{
    if (RMDCalc::MoneyChanged(aValue, FDec311986Balance))
    {
        FDec311986Balance = aValue;
        Invalidate();
    }
}

void TRMDAccount::SetPreRetireInterestRate(double aValue)
{
    if (std::abs(aValue - FPreRetireInterestRate) >= 0.0001)
    {
        FPreRetireInterestRate = aValue;
        Invalidate();
    }
}

void TRMDAccount::SetPostRetireInterestRate(double aValue)
{
    if (std::abs(aValue - FPostRetireInterestRate) >= 0.0001)
    {
        FPostRetireInterestRate = aValue;
        Invalidate();
    }
}

void TRMDAccount::SetRateOfReturn(double aValue)
{
    SetPreRetireInterestRate(aValue);
    SetPostRetireInterestRate(aValue);
}

void TRMDAccount::SetDepPerYear(int aValue)
{
    if (aValue != FDepPerYear)
    {
        FDepPerYear = aValue;
        Invalidate();
    }
}

void TRMDAccount::SetDepValue(Currency aValue)
{
    if (RMDCalc::MoneyChanged(aValue, FDepValue))
    {
        FDepValue = aValue;
        Invalidate();
    }
}

void TRMDAccount::SetDepIncreaseMethod(TIncreaseMethod aValue)
{
    if (aValue != FDepIncreaseMethod)
    {
        FDepIncreaseMethod = aValue;
        FDepIncreaseValue = 0;
        Invalidate();
    }
}

void TRMDAccount::SetDepIncreaseValue(double aValue)
{
    if (std::abs(aValue - FDepIncreaseValue) >= 0.0001)
    {
        FDepIncreaseValue = aValue;
        Invalidate();
    }
}

double TRMDAccount::ClientsEOYAge()
{
    CalculateIfDirty();
    return FClientsEOYAge;
}

double TRMDAccount::ClientsLifeExpectAge()
{
    CalculateIfDirty();
    return FClientsLifeExpectAge;
}

double TRMDAccount::BenesEOYAge()
{
    CheckHasBene();
    CalculateIfDirty();
    return FBenesEOYAge;
}

double TRMDAccount::BenesLifeExpectAge()
{
    CalculateIfDirty();
    return FBenesLifeExpectAge;
}

int TRMDAccount::YearCount()
{
    CalculateIfDirty();
    return FRMDYears.Count();
}
