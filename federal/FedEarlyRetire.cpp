#include "federal/FedEarlyRetire.h"

#include "core/DateRoutines.h"
#include "core/types/Fields.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/rules/CentRounding.h"
#include "federal/FedAccountIntf.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The eligibility ages come rounded to four decimals while the retirement
// age is a 30/360 age in full precision: ages this close are the same month
// end (a day is 1/360 of a year, far above it).
constexpr double AgeTolerance = 0.0001;

// Years of service short of the FERS and CSRS minimum for an annuity.
constexpr int MinimumAnnuityYOS = 5;

bool AgeAbove(double aAge, double aOther)
{
    return aAge > aOther + AgeTolerance;
}

// Whole months in a span of years, upwards and downwards, not counting the
// rounding of the ages as a month.
int MonthsUp(double aYears)
{
    return static_cast<int>(std::ceil(aYears * 12 - AgeTolerance * 12));
}

int MonthsDown(double aYears)
{
    return static_cast<int>(std::floor(aYears * 12 + AgeTolerance * 12));
}

}   // namespace

TFedEarlyRetire::TFedEarlyRetire(IDBActHost* aDBAccount, IFedAnnuityOwner* aOwner)
    : TDBEarlyRetire(aDBAccount), FOwner(aOwner)
{}

const TFields<TFedEarlyRetire>& TFedEarlyRetire::Fields()
{
    using F = TFieldRow<TFedEarlyRetire>;
    using A = TFedEarlyRetire;
    static const TFields<TFedEarlyRetire> fields{
        F{u"RetireYOS"_s, &A::RetireYOS, nullptr, u"Retirement YOS"_s, u"0.00"_s}.NotStored(),
        F{u"Description"_s, &A::GetDescrip, nullptr, u"Description"_s}.NotStored(),
        F{u"FedMRA"_s, &A::GetFedMRA, nullptr, u"Minimum Retirement Age"_s, u"0.00"_s}.NotStored(),
    };
    return fields;
}

double TFedEarlyRetire::GetFedMRA() const
{
    return FedMRA(DBAccount()->ActPerson().BirthYear(), FOwner->IsFERS());
}

void TFedEarlyRetire::Assign(const TDBEarlyRetire& aItem)
{
    TDBEarlyRetire::Assign(aItem);
    if (const auto* source = dynamic_cast<const TFedEarlyRetire*>(&aItem))
    {
        FRetireYOS = source->FRetireYOS;
        FDescription = source->FDescription;
    }
}

void TFedEarlyRetire::Calculate(double aRetireAge, double aRetireYOS)
{
    IFedAnnuityOwner& owner = *FOwner;
    const double a = aRetireAge;
    const double y = aRetireYOS;
    FRetireYOS = y;
    FDescription.clear();
    owner.SetAnnuityStart(-1, -1);
    StoreResults(true, false, 0, 0, Currency());

    const bool enoughYOS = y >= MinimumAnnuityYOS - 1e-9;
    owner.SetAnnuityEligible(enoughYOS);

    const double unreduced = owner.GetEarliestUnreducedAge();
    const double early = owner.GetEarlyRetireAge();
    if ((!owner.HasEarlyRetireOption() && AgeAbove(unreduced, a)) || !enoughYOS)
    {
        StoreResults(false, false, 0, 0, Currency());
        owner.SetAnnuityStart(std::max(early, a), -1);
        FDescription = u"Client is ineligible to retire. To retire the client must have %1 years of service at "
                       u"retirement."_s.arg(MinimumAnnuityYOS);
        return;
    }

    double start = a;
    switch (owner.DistStartMethod())
    {
    case fdsmNoPenaltyAge: start = std::max(a, unreduced); break;
    case fdsmEarliestPossible:
        // Under 10 years the annuity waits for 62, but never starts before
        // the retirement itself.
        start = y < 10 ? std::max(a, 62.0) : std::max(a, early);
        break;
    case fdsmSpecificAge:
        start = std::max(std::max(a, std::min(early, unreduced)), std::min(owner.DistStartAge(), 62.0));
        break;
    }
    const TDateTime dob = DBAccount()->ActPerson().DOB();
    const TDateTime startDate = LastDayOfMonthDate(std::trunc(IncDateByYears(dob, start)));
    owner.SetAnnuityStart(start, startDate);

    const bool isEarly = AgeAbove(unreduced, start);
    int monthsEarly = 0;
    double percent = 0;
    if (isEarly)
    {
        if (!owner.IsCSRSAccount())
        {
            monthsEarly = MonthsUp(unreduced - start);
            // 5 percent a year under 62, counted in whole months.
            percent = MonthsDown(62 - start) * 5.0 / 12.0;
        }
        else if (owner.RetirementType() == frtVERA && a < 55)
        {
            monthsEarly = MonthsDown(55 - a);
            // 2 percent a year under 55.
            percent = monthsEarly / 6.0;
        }
    }
    Currency penalty;
    if (percent > 0)
    {
        percent = DBRoundTo4(percent);
        const long double monthly = DBAccount()->PrePenaltyValue().ToExtended() * percent / 1200.0L;
        penalty = CentRounding::RoundToCents(monthly) * 12;
    }
    else
        percent = 0;
    StoreResults(true, isEarly, monthsEarly, percent, penalty);
}
