/*
 * Fills one flat struct with the figures and ready-made texts of a benefit explanation, working
 * downwards: earnings and AIME, PIA tiers, then the benefit at the file date. The small functions
 * before it are plain arithmetic and wording that need no account. SSDetailsValues has to let the
 * account set up its estimator first, since all its later reads come from there. Texts are rounded
 * for display; the Currency and int fields beside some of them keep the figure itself.
 */
#include "gap/SSDetailsValues.h"

#include "core/DateRoutines.h"
#include "core/types/DateTime.h"
#include "core/types/SysUtils.h"
#include "plans/accounts/SSAccount.h"
#include "socialsecurity/SSEstimator.h"
#include "socialsecurity/SocialSecurityData.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

QString Money0(Currency aValue)
{
    return FormatCurrencyText(aValue.ToDouble(), 0);
}

QString Money2(Currency aValue)
{
    return FormatCurrencyText(aValue.ToDouble(), 2);
}

// Takes a value already in percent: 24 gives "24.00%". A fraction has to be multiplied by 100
// first, as is done for the delayed credit.
QString Percent2(double aValue)
{
    return QString::number(aValue, 'f', 2) + u'%';
}

}   // namespace

// The first 36 months cost 5/9 of 1% each, the months beyond them 5/12. 40 months early give 36 x
// 5/9 = "20.00%" and 4 x 5/12 = "1.67%". At zero or fewer months both texts stay empty.
TSSEarlyPenaltyLines SSEarlyPenaltyLines(int aMonthsEarly)
{
    TSSEarlyPenaltyLines lines;
    lines.Visible = aMonthsEarly > 0;
    if (!lines.Visible)
        return lines;
    lines.Above36Visible = aMonthsEarly > 36;
    lines.Below36 = Percent2(std::min(aMonthsEarly, 36) * 5.0 / 9.0);
    lines.Above36 = Percent2(std::max(aMonthsEarly - 36, 0) * 5.0 / 12.0);
    return lines;
}

QString SSFullRetireAgeText(int aYears, int aMonths)
{
    if (aMonths > 0)
        return u"%1 and %2 months"_s.arg(aYears).arg(aMonths);
    return QString::number(aYears);
}

// Born 1960, retired 2025, started 2027: 2025 - 1960 - 62 = 3 years, plus 2 up to the start, makes
// 5. A start in or before the retirement year adds nothing, so the result is then 3.
int SSColaYears(int aRetireYear, int aStartYear, int aBirthYear)
{
    const int fromAge62 = std::max(aRetireYear - aBirthYear - 62, 0);
    return aRetireYear < aStartYear ? fromAge62 + (aStartYear - aRetireYear) : fromAge62;
}

QString SSDelayedBonusCaption(int aBirthYear, double aCreditPerMonth)
{
    if (aBirthYear >= 1943)
        return u"Increase of 2/3 of 1% per month"_s;
    // 7/24 of 1% for 1933-1934 ... 5/8 of 1% for 1941-1942: the credit's
    // part of 1%, in 24ths as SSA states them.
    const int twentyFourths = static_cast<int>(std::lround(aCreditPerMonth * 100 * 24));
    // 24 is 2 x 2 x 2 x 3, so trying each of these factors once reduces the fraction fully: 15/24
    // becomes 5/8, and 12/24 goes through 6/12 and 3/6 to 1/2.
    int num = twentyFourths;
    int den = 24;
    for (int d : {2, 2, 2, 3})
        if (num % d == 0 && den % d == 0)
        {
            num /= d;
            den /= d;
        }
    return u"Increase of %1/%2 of 1% per month"_s.arg(num).arg(den);
}

TSSDetailsValues SSDetailsValues(TSocialSecurityAct& aAct)
{
    TSSDetailsValues v;
    // The account sets its estimator up from the person when out of date.
    aAct.InitialValue();
    TSSEstimator& est = aAct.Estimator();
    // The steps below are filled in even when this is false, so the caller has to test it before
    // showing them.
    v.Available = aAct.StartMethod() != sssmNone && aAct.ValueMethod() == ssvmCalculate;
    const TDateTime dob = est.DOB();
    const int yob = YearOf(dob);

    // Step 1: reading the results first brings the earnings record up to date.
    v.MonthlyValue = est.MonthlyValue();
    v.AIME = est.AIME();
    const TSSAnnualEarnings& earnings = est.AIMECalc().Earnings();
    Currency total;
    int age = 0;
    for (int i = 0; i < earnings.Count(); ++i)
    {
        const TSSAnnualIncome& item = *earnings.Items(i);
        // Only the first row's age comes from the date of birth, taken at the year's end; later
        // rows count up by one. This relies on the rows being consecutive years in rising order.
        if (i == 0)
            age = WholeYearsBetween(dob, EncodeDate(item.Year, 12, 31));
        else
            ++age;
        v.Earnings.push_back({item.Year, age, item.SSEarnings, item.MaxEarnings, item.EarningsIndex,
                              item.IndexedEarnings});
        if (item.IndexedEarnings > Currency())
            ++v.NumYearsUsed;
        total += item.IndexedEarnings;
    }
    v.TotalIndexedText = Money0(total);
    v.AIMEText = Money0(v.AIME);

    // Step 2: the estimator's own PIA of the year of first eligibility.
    v.PIA = est.PIA();
    const TSSPIACalcDetails tiers = est.PIADetails();
    // The first tier's percent is read from the estimator, while 32% and 15% are fixed text in the
    // next two captions and do not follow a change of the factors.
    v.Tier1Caption = u"%1% of AIME up to %2"_s.arg(QString::number(tiers.Tier1Factor * 100, 'f', 0),
                                                   Money0(tiers.BendPoint1));
    v.Tier2Caption = u"32% of AIME between %1 and %2"_s.arg(Money0(tiers.BendPoint1), Money0(tiers.BendPoint2));
    v.Tier3Caption = u"15% of AIME above %1"_s.arg(Money0(tiers.BendPoint2));
    v.Tier1Text = Money2(tiers.Tier1Amount);
    v.Tier2Text = Money2(tiers.Tier2Amount);
    v.Tier3Text = Money2(tiers.Tier3Amount);
    v.PIAText = Money2(v.PIA);
    v.SummaryPIAText = Money0(v.PIA);

    // Step 3.
    const TDateTime start = est.StartDate();
    // A date of zero means none is set and leaves the text empty.
    v.FileDateText = start > 0 ? DateToStr(start) : QString();
    v.FRADateText = est.SSFullRetireDate() > 0 ? DateToStr(est.SSFullRetireDate()) : QString();
    int fraYears = 0;
    int fraMonths = 0;
    TSSEstimator::CalcSSFullRetireAgeYOB(yob, fraYears, fraMonths);
    v.FRAText = SSFullRetireAgeText(fraYears, fraMonths);
    v.MonthsEarly = est.MonthsEarly();
    v.Early = SSEarlyPenaltyLines(v.MonthsEarly);
    v.TotalPenaltyText = Percent2(est.PenaltyPercent());
    v.MonthsDelayed = est.MonthsDelayed();
    v.DelayedVisible = v.MonthsDelayed > 0;
    const double credit = TSSEstimator::GetAnnuaPostFRAAdjForBirthYear(yob);
    v.DelayedCaption = SSDelayedBonusCaption(yob, credit);
    // The credit is a fraction per month: 2/3 of 1% over 36 months gives 0.00667 x 36 x 100 =
    // "24.00%".
    v.TotalIncreaseText = Percent2(credit * v.MonthsDelayed * 100);
    v.BenefitAtFileDateText = Money0(est.BenefitAtFileDate());
    // An estimator the account never set up (Social Security not started)
    // has no retirement month: no retirement year to count from then.
    const bool hasRetireDate = est.RetireMonth() >= 1 && est.RetireMonth() <= 12 && dob > 0;
    // Falling back to the start's own year makes SSColaYears count from age 62 alone, with no
    // years between retirement and start.
    const int retireYear =
        hasRetireDate ? YearOf(RetireDateFromAge(est.RetireAgeInt(), est.RetireMonth(), dob)) : YearOf(start);
    v.COLAVisible = est.RetireCOLA() > 0;
    v.COLAText = u"%1% for %2 years"_s.arg(QString::number(est.RetireCOLA(), 'f', 2))
                     .arg(SSColaYears(retireYear, YearOf(start), yob));
    v.InitialBenefitText = Money0(v.MonthlyValue);
    return v;
}
