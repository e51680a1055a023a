#include "plans/accounts/DBEarlyRetire.h"

#include "core/DateRoutines.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/rules/CentRounding.h"
#include "plans/CustomPensionCalc.h"
#include "plans/model/DBCrediting.h"
#include "plans/model/DBPlanOptions.h"
#include "plans/model/DBRetireRules.h"
#include "plans/model/PensionPlan.h"
#include "socialsecurity/SSRules.h"

#include <algorithm>
#include <climits>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString OnlyByScripting = u"Only able to set value via scripting."_s;

// Whole months of a fractional count, upwards; a difference that is a whole
// number but for the last bits of a double stays that number.
int CeilMonths(double aMonths)
{
    return static_cast<int>(std::ceil(aMonths - 1e-9));
}

// Puts the person's retirement date back however a search ends.
class TRetireDateRestore
{
public:
    explicit TRetireDateRestore(TRetirePersonBase& aPerson) : FPerson(aPerson), FDate(aPerson.RetireDate()) {}
    ~TRetireDateRestore() { FPerson.SetRetireDate(FDate); }
    TDateTime Date() const { return FDate; }

private:
    TRetirePersonBase& FPerson;
    TDateTime FDate;
};

// Puts the person's retirement age and month back however a search ends.
class TRetireAgeRestore
{
public:
    explicit TRetireAgeRestore(TRetirePersonBase& aPerson)
        : FPerson(aPerson), FAge(aPerson.RetireAgeInt()), FMonth(aPerson.RetireMonth())
    {}
    ~TRetireAgeRestore()
    {
        FPerson.SetRetireAgeInt(FAge);
        FPerson.SetRetireMonth(FMonth);
    }

private:
    TRetirePersonBase& FPerson;
    int FAge;
    int FMonth;
};

}   // namespace

// ===================================================================== evaluator

TDBEarlyRetire::TDBEarlyRetire(IDBActHost* aDBAccount) : FDBAccount(aDBAccount) {}

void TDBEarlyRetire::Assign(const TDBEarlyRetire& aItem)
{
    FRetireAllowed = aItem.FRetireAllowed;
    FIsEarly = aItem.FIsEarly;
    FPenaltyPercent = aItem.FPenaltyPercent;
    FPenaltyValue = aItem.FPenaltyValue;
    FMonthsEarly = aItem.FMonthsEarly;
}

void TDBEarlyRetire::StoreResults(bool aRetireAllowed, bool aIsEarly, int aMonthsEarly, double aPenaltyPercent,
                                  Currency aPenaltyValue)
{
    FRetireAllowed = aRetireAllowed;
    FIsEarly = aIsEarly;
    FMonthsEarly = aMonthsEarly;
    FPenaltyPercent = aPenaltyPercent;
    FPenaltyValue = aPenaltyValue;
    FCalculated = true;
}

bool TDBEarlyRetire::IsEarly()
{
    if (!FDBAccount->DBPlan().CustomPensionCalcs().Calculating() && FDBAccount->Calculating() && !FCalculated)
        Calculate(FDBAccount->RetirePenaltyAge(), FDBAccount->QualifyingYOS());
    return FIsEarly;
}

void TDBEarlyRetire::CheckScripting() const
{
    if (!FDBAccount->Calculating())
        throw Exception(OnlyByScripting);
}

void TDBEarlyRetire::SetIsEarly(bool aValue)
{
    CheckScripting();
    FIsEarly = aValue;
}

void TDBEarlyRetire::SetRetireAllowed(bool aValue)
{
    CheckScripting();
    FRetireAllowed = aValue;
}

void TDBEarlyRetire::SetMonthsEarly(int aValue)
{
    CheckScripting();
    FMonthsEarly = aValue;
}

void TDBEarlyRetire::SetPenaltyPercent(double aValue)
{
    CheckScripting();
    FPenaltyPercent = DBRoundTo4(aValue);
    FPenaltyValue = CentRounding::RoundToCents(FDBAccount->PrePenaltyValue().ToExtended() * FPenaltyPercent / 100);
}

void TDBEarlyRetire::SetPenaltyValue(Currency aValue)
{
    CheckScripting();
    FPenaltyValue = CentRounding::RoundToCents(aValue.ToExtended());
    const Currency pre = FDBAccount->PrePenaltyValue();
    FPenaltyPercent = pre <= Currency() ? 0 : DBRoundTo4(aValue / pre * 100);
}

double TDBEarlyRetire::SSFullRetireAge() const
{
    return NormalSSAgeByYOB(FDBAccount->ActPerson().BirthYear());
}

void TDBEarlyRetire::RunPlanScript(TCustomPensionCalcTypes aHook)
{
    IDBActHost* act = FDBAccount;
    FDBAccount->DBPlan().CustomPensionCalcs().RunScript(
        aHook, [act](TCustomPensionCalcMgr*, const QString& aErrorMsg, bool& aShowError) {
            act->ScriptErrorHandler(aErrorMsg, aShowError);
        });
}

void TDBEarlyRetire::Calculate(double aRetireAge, double aRetireYOS)
{
    FRetireAllowed = true;
    FPenaltyValue = Currency();
    FPenaltyPercent = 0;
    FMonthsEarly = 0;
    FIsEarly = false;
    FNormalAgeKnown = false;
    const double fra = SSFullRetireAge();
    FDBAccount->DeleteAllNotations(RETIREMENT_EARLIER_THAN_ALLOWED);
    CalcMonthsEarly(aRetireAge, aRetireYOS, fra);
    FIsEarly = FMonthsEarly > 0;
    TCustomPensionCalcMgr& scripts = FDBAccount->DBPlan().CustomPensionCalcs();
    if (FIsEarly)
    {
        CalcRetireAllowed(aRetireAge, aRetireYOS, fra);
        if (FRetireAllowed)
        {
            if (!scripts.Active(cpcCalculatePenalty))
                CalcPlanPenalty(aRetireAge);
            else if (!scripts.RunningScript(cpcCalculatePenalty))
                RunPlanScript(cpcCalculatePenalty);
        }
    }
    FCalculated = true;
    if (scripts.Active(cpcAfterCalculatePenalty))
        RunPlanScript(cpcAfterCalculatePenalty);
    if (!scripts.Calculating())
        WriteWarnings();
}

void TDBEarlyRetire::CalcMonthsEarly(double aRetireAge, double aRetireYOS, double aSSFullRetireAge)
{
    const TEarlyRetire& rules = FDBAccount->DBPlan().EarlyRetire();
    FMonthsEarly = 0;
    // Without a normal requirement nobody is early by the rules; the
    // months-early script below may still say otherwise.
    if (!rules.NormalRequirements.IsEmpty())
    {
        int m = INT_MAX;
        for (const TNormalRetireRequirement* r : rules.NormalRequirements)
        {
            const double required = r->RequiredAge(aSSFullRetireAge);
            int k;
            if (r->AgePlusYOS > 0)
            {
                k = CeilMonths((r->AgePlusYOS - (aRetireAge + aRetireYOS)) * 6);
                if (!rules.EarlyRequirements.MustMeetNormalYOSRequirement && r->YOS > 0 && r->YOS > aRetireYOS)
                    k = std::max(k, CeilMonths((r->YOS - aRetireYOS) * 12));
                if (!rules.EarlyRequirements.MustMeetNormalAgeRequirement && required > 0 && required > aRetireAge)
                    k = std::max(k, CeilMonths((required - aRetireAge) * 12));
            }
            else
                k = std::max(CeilMonths(std::max(r->YOS - aRetireYOS, 0.0) * 12),
                             CeilMonths(std::max(required - aRetireAge, 0.0) * 12));
            m = std::min(m, k);
            if (m < 1)
                break;
        }
        FMonthsEarly = std::max(m, 0);
    }
    if (FMonthsEarly > 0 && rules.CalcBasis == epcbAge)
    {
        const int k = CeilMonths((rules.PenaltyAge - aRetireAge) * 12);
        if (k > 0)
            FMonthsEarly = k;
    }
    TCustomPensionCalcMgr& scripts = FDBAccount->DBPlan().CustomPensionCalcs();
    if (!scripts.Calculating() && scripts.Active(cpcAfterCalcYearsEarly))
        RunPlanScript(cpcAfterCalcYearsEarly);
}

void TDBEarlyRetire::CalcRetireAllowed(double aRetireAge, double aRetireYOS, double aSSFullRetireAge)
{
    const TEarlyRetire& rules = FDBAccount->DBPlan().EarlyRetire();
    if (!rules.Allowed)
    {
        FRetireAllowed = false;
        return;
    }
    if (rules.EarlyRequirements.IsEmpty())
    {
        FRetireAllowed = true;
        return;
    }
    FRetireAllowed = false;
    for (const TEarlyRetireRequirement* e : rules.EarlyRequirements)
    {
        bool ok = aRetireYOS >= e->YOS && aRetireAge >= e->Age;
        if (ok && e->AgePlusYOS > 0)
            ok = e->AgePlusYOS <= aRetireAge + aRetireYOS;
        FRetireAllowed = ok;
        if (ok && e->YearsWithinNormalAge > 0)
        {
            const double normalAge = NormalRetireAge(aSSFullRetireAge);
            if (normalAge <= 0)
                continue;
            FRetireAllowed = aRetireAge >= normalAge - e->YearsWithinNormalAge;
        }
        if (FRetireAllowed)
            break;
    }
}

double TDBEarlyRetire::NormalRetireAge()
{
    FNormalAgeKnown = false;
    return NormalRetireAge(SSFullRetireAge());
}

double TDBEarlyRetire::NormalRetireAge(double aSSFullRetireAge)
{
    if (FNormalAgeKnown)
        return FNormalAge;
    const TDBPlan& plan = FDBAccount->DBPlan();
    double result = 99999;
    if (plan.Scripted().AssignsMonthsEarly)
        result = ScriptedNormalAge();
    else
    {
        TRetirePersonBase& person = FDBAccount->ActPerson();
        for (const TNormalRetireRequirement* r : plan.EarlyRetire().NormalRequirements)
        {
            const double required = r->RequiredAge(aSSFullRetireAge);
            if (r->AgePlusYOS == 0 && required == 0 && r->YOS == 0)
                continue;
            double candidate;
            if (r->AgePlusYOS > 0)
                candidate = AgePlusYOSAge(r->AgePlusYOS, required, r->YOS);
            else
            {
                double s = 0;
                if (r->YOS > 0)
                    s = person.AgeAtYOS(r->YOS - FDBAccount->AddQualifyingYOS(), 99999);
                if (required <= 0 && s <= 0)
                    continue;
                candidate = std::max(s, required);
            }
            result = std::min(result, candidate);
        }
    }
    FNormalAge = result;
    FNormalAgeKnown = true;
    return result;
}

double TDBEarlyRetire::AgePlusYOSAge(double aAgePlusYOS, double aRequiredAge, double aYOS)
{
    TRetirePersonBase& person = FDBAccount->ActPerson();
    const TEarlyRetire& rules = FDBAccount->DBPlan().EarlyRetire();
    TDateTime floor = aRequiredAge > 0 ? IncDateByYears(person.DOB(), aRequiredAge) : person.DOE();
    if (aYOS > 0)
    {
        const double qualifying =
            rules.LessThanFullTimeQualifiesForFullCrediting ? rules.PercentYOSQualifesForFullYear : 100;
        const TDateTime atYOS = person.DateAtQualifingYOS(aYOS, qualifying);
        if (atYOS >= floor)
            floor = atYOS;
    }
    floor = LastDayOfMonthDate(floor);

    TRetireDateRestore restore(person);
    // The shortfall of age plus service at the retirement date aDate, and
    // the age there.
    auto shortfallAt = [&](TDateTime aDate, double& aAge) {
        person.SetRetireDate(aDate);
        aAge = person.RetireAgeDbl();
        return aAgePlusYOS - (aAge + FDBAccount->QualifyingYOS());
    };
    double age = 0;
    const double first = shortfallAt(restore.Date(), age);
    TDateTime date = IncMonth(restore.Date() + 1, static_cast<int>(std::trunc(first * 6))) - 1;
    if (date < floor)
        date = floor;
    const double d = shortfallAt(date, age);
    if (d == 0)
        return age;
    constexpr int MaxRounds = 241;
    if (d > 0)
    {
        for (int round = 0; round < MaxRounds; ++round)
        {
            date = IncMonth(date + 1, 1) - 1;
            if (shortfallAt(date, age) <= 0)
                return age;
        }
    }
    else
    {
        const double firstAge = age;
        double ageBefore = age;
        for (int round = 0; round < MaxRounds; ++round)
        {
            const TDateTime earlier = IncMonth(date + 1, -1) - 1;
            if (earlier < floor)
                return firstAge;
            double earlierAge = 0;
            if (shortfallAt(earlier, earlierAge) >= 0)
                return ageBefore;
            date = earlier;
            ageBefore = earlierAge;
        }
    }
    throw Exception(u"Unable to calculate age plus YOS retirement age"_s);
}

double TDBEarlyRetire::ScriptedNormalAge()
{
    TCustomPensionCalcMgr& scripts = FDBAccount->DBPlan().CustomPensionCalcs();
    TCustomPensionCalc* found = nullptr;
    int count = 0;
    for (int i = 0; i < scripts.ScriptCount(); ++i)
    {
        TCustomPensionCalc* calc = scripts.ByIndex(i);
        if (calc && calc->ScriptContains(u".MonthsEarly :="_s))
        {
            ++count;
            found = calc;
        }
    }
    if (count == 0)
        throw Exception(u"Unable to locate script that assigns months early"_s);
    if (count > 1)
        throw Exception(u"Unable to calculate months early due to script count: %1"_s.arg(count));

    TRetirePersonBase& person = FDBAccount->ActPerson();
    TRetireAgeRestore restore(person);
    const int startAge = person.RetireAgeInt();
    const int month = person.RetireMonth();
    auto ageAtPoint = [&](int aYears) {
        int years = aYears;
        int mo = month + FMonthsEarly;
        years += (mo - 1) / 12;
        mo = (mo - 1) % 12 + 1;
        const TDateTime at = LastDayOfMonthDate(EncodeDate(person.BirthYear() + years, mo, 1));
        return Years360Between(person.DOB(), at);
    };
    RunPlanScript(found->CalcType());
    if (FMonthsEarly > 0)
        return ageAtPoint(startAge);
    for (int age = startAge - 1; age >= 40; --age)
    {
        person.SetRetireAgeInt(age);
        RunPlanScript(found->CalcType());
        if (FMonthsEarly > 0)
            return ageAtPoint(age);
    }
    return 0;
}

double DBPenaltyPercent(TEarlyRetirePenaltyMethod aMethod, TEarlyRetirePenaltyTerm aTerm,
                        const TEarlyRetirePenaltyItems& aSteps, double aRetireAge, int aMonthsEarly)
{
    const int whole = static_cast<int>(std::trunc(aRetireAge));
    switch (aMethod)
    {
    case epmRetireAgeProrate:
    case epmRetireAgeProrateQuarterly: {
        const double p1 = aSteps.GetPenaltyForAge(whole);
        const double p2 = aSteps.GetPenaltyForAge(static_cast<int>(std::trunc(aRetireAge + 1)));
        const double fraction =
            aMethod == epmRetireAgeProrate ? aRetireAge - whole : std::trunc(aRetireAge * 4) * 0.25 - whole;
        return p1 - fraction * (p1 - p2);
    }
    case epmRetireAgeTruncate: return aSteps.GetPenaltyForAge(whole);
    case epmRetireAgeRoundAge: return aSteps.GetPenaltyForAge(static_cast<int>(RoundHalfEven(aRetireAge)));
    case epmMultiplier:
    case epmCumulative: {
        const int t = aTerm == eptAnnual ? static_cast<int>(std::ceil(aMonthsEarly / 12.0)) : aMonthsEarly;
        double result = 0;
        int before = 0;
        for (const TEarlyRetirePenaltyItem* step : aSteps)
        {
            if (aMethod == epmCumulative)
            {
                if (step->EndMonth <= t)
                {
                    result += step->PenaltyPerMonth * (step->EndMonth - before);
                    before = step->EndMonth;
                }
                else
                {
                    result += step->PenaltyPerMonth * (t - before);
                    break;
                }
            }
            else if (step->EndMonth >= t)
            {
                result = step->PenaltyPerMonth * t;
                break;
            }
        }
        return result;
    }
    case epmUndefined: break;
    }
    return 0;
}

void TDBEarlyRetire::CalcPlanPenalty(double aRetireAge)
{
    const TEarlyRetire& rules = FDBAccount->DBPlan().EarlyRetire();
    FPenaltyPercent = 0;
    FPenaltyValue = Currency();
    if (rules.PenaltyMethod == epmUndefined)
        return;
    const TEarlyRetirePenaltyItems* steps = &rules.EarlyPenalty;
    if (rules.PenaltyBaseOnYOS)
    {
        const TEarlyRetireYOSItem* item = rules.YOSPenalties.ByYOS(FDBAccount->CreditingYOS());
        steps = item ? &item->EarlyPenalties : nullptr;
    }
    double percent = 0;
    if (steps)
        percent = DBPenaltyPercent(rules.PenaltyMethod, rules.TermMethod, *steps, aRetireAge, FMonthsEarly);
    else
        FRetireAllowed = false;
    FPenaltyPercent = std::min(100.0, DBRoundTo4(percent));
    FPenaltyValue = Currency(FDBAccount->PrePenaltyValue() * FPenaltyPercent / 100);
}

void TDBEarlyRetire::WriteWarnings()
{
    if (!FRetireAllowed)
        FDBAccount->AddCustomNotation(
            RETIREMENT_EARLIER_THAN_ALLOWED,
            u"Warning: Retirement is earlier than retirement plan permits. Unable to calculate values."_s);
    else if (FIsEarly && FDBAccount->DBPlan().EarlyRetire().ShowPenaltyWarning && FPenaltyValue == Currency() &&
             FDBAccount->PrePenaltyValue() > Currency())
        FDBAccount->AddCustomNotation(RETIREMENT_EARLIER_THAN_ALLOWED,
                                      u"Warning: Retirement is early (based on client's retirement age and YOS) but "
                                      "%1 could not calculate a penalty."_s.arg(u"PELX"_s));
}

const TFields<TDBEarlyRetire>& TDBEarlyRetire::Fields()
{
    using F = TFieldRow<TDBEarlyRetire>;
    using A = TDBEarlyRetire;
    static const TFields<TDBEarlyRetire> fields{
        F{u"RetireAllowed"_s, &A::RetireAllowed, &A::SetRetireAllowed, u"Retirement Allowed"_s},
        F{u"IsEarly"_s, [](const A& a) { return const_cast<A&>(a).IsEarly(); }, &A::SetIsEarly, u"Early"_s},
        F{u"PenaltyPercent"_s, &A::PenaltyPercent, &A::SetPenaltyPercent, u"Penalty Percent"_s, u"0.####"_s},
        F{u"PenaltyValue"_s, &A::PenaltyValue, &A::SetPenaltyValue, u"Penalty"_s, u"$,0.00"_s},
        F{u"MonthsEarly"_s, &A::MonthsEarly, &A::SetMonthsEarly, u"Months Early"_s},
        F{u"Descrip"_s, &A::Descrip, nullptr, u"Description"_s},
    };
    return fields;
}

// ================================================================ primary option

TDBActPrimaryOption::TDBActPrimaryOption(IDBActHost* aDBAccount, const TNotifyEvent& aOnChange,
                                         TDBPlanBaseOption* aPlanOption)
    : TDBActBaseOption(aDBAccount, aOnChange, aPlanOption)
{}

TPrimaryOption& TDBActPrimaryOption::Plan() const
{
    return static_cast<TPrimaryOption&>(*FPlanOption);
}

bool TDBActPrimaryOption::SpouseHasPercent() const
{
    return Plan().SpouseHasPercent();
}

int TDBActPrimaryOption::GuaranteeCount() const
{
    return Plan().GuaranteeCount();
}

void TDBActPrimaryOption::SetPercentOfPrimary(double)
{
    throw Exception(u"unable to set primary options percent of primary"_s);
}

void TDBActPrimaryOption::CalcValues()
{
    TDBActBaseOption::CalcValues();
    if (!FDBAccount->Calculating())
    {
        FDBAccount->Calculate();
        return;
    }
    if (FMonthlyValueCalculated)
    {
        if (HasScript(dboscCalcMonthlyDollar))
        {
            FPreDivorceReductMonthlyValue = Currency();
            FMonthlyValue = Currency();
            RunOptionScript(dboscCalcMonthlyDollar);
            if (FMonthlyValue > Currency())
                FPreDivorceReductMonthlyValue = FMonthlyValue;
        }
        else if (FDBAccount->RetireAllowed())
            FPreDivorceReductMonthlyValue = CentRounding::RoundToCents(
                (FDBAccount->PrePenaltyValue() - FDBAccount->EarlyRetireClass().PenaltyValue()).ToExtended() / 12);
        else
            FPreDivorceReductMonthlyValue = Currency();
        FMonthlyDivorceReduct = DBDivorceReduction(*FDBAccount, FPreDivorceReductMonthlyValue);
        FMonthlyValue = FPreDivorceReductMonthlyValue - FMonthlyDivorceReduct;
    }
    else
    {
        FMonthlyDivorceReduct = Currency();
        FPreDivorceReductMonthlyValue = FMonthlyValue;
    }
    if (HasScript(dboscAfterCalcMonthly) && !RunningOptionScript())
        RunOptionScript(dboscAfterCalcMonthly);
    if (HasScript(dboscCalcMinDist))
        RunOptionScript(dboscCalcMinDist);
    if (const TDBCrediting* crediting = FDBAccount->ActiveCreditingMethod())
    {
        const Currency max = crediting->MaxAnnualBenefitDollar;
        if (max > Currency() && max < FMonthlyValue * 12)
        {
            FDBAccount->AddCustomNotation(
                DB_NOTE_MAX_DOLLAR_VALUE,
                u"The calculated annual value (%1) exceeds the annual maximum dollar limit (%2).  The income has "
                "been set to the maximum monthly value."_s.arg(FormatCurrencyText((FMonthlyValue * 12).ToDouble(), 0),
                                                               FormatCurrencyText(max.ToDouble(), 0)));
            FMonthlyValue = CentRounding::RoundToCents(max.ToExtended() / 12);
        }
    }
    CalcSurvivorValues();
    if (HasScript(dboscAfterCalcOption))
        RunOptionScript(dboscAfterCalcOption);
}

void TDBActPrimaryOption::CalcSurvivorValues()
{
    FClientValue = FMonthlyValue;
    if (HasScript(dboscCalcSpousePercent))
        RunOptionScript(dboscCalcSpousePercent);
    if (FCalcSpouseDollar)
        FComputedSpouseValue = SpouseHasPercent()
                                   ? CentRounding::RoundToCents(FMonthlyValue.ToExtended() * SpousePercent() / 100)
                                   : Currency();
    else
        FSpousePercentEntry = FMonthlyValue > Currency() ? FSpouseDollar / FMonthlyValue * 100 : 0;
}

const TFields<TDBActPrimaryOption>& TDBActPrimaryOption::Fields()
{
    using F = TFieldRow<TDBActPrimaryOption>;
    using A = TDBActPrimaryOption;
    static const TFields<TDBActPrimaryOption> fields{
        F{u"SpouseHasPercent"_s, &A::SpouseHasPercent, nullptr, u"Spouse Has Percent"_s},
        F{u"GuaranteeCount"_s, &A::GuaranteeCount, nullptr, u"Guarantee Count"_s},
    };
    return fields;
}

// ============================================================ deferred retirement

void TDBActDeferredRetireData::Assign(const TDBActDeferredRetireData& aItem)
{
    FElection = aItem.FElection;
    FSeparationStartAge = aItem.FSeparationStartAge;
    FSeparationStartMonth = aItem.FSeparationStartMonth;
    FDelayStartAge = aItem.FDelayStartAge;
    FDelayStartMonth = aItem.FDelayStartMonth;
    FMethod = aItem.FMethod;
    FSeparationStartDate = aItem.FSeparationStartDate;
    FDelayStartDate = aItem.FDelayStartDate;
    FCalcAtSeparation = aItem.FCalcAtSeparation;
}

void TDBActDeferredRetireData::Change()
{
    if (FOwner)
        FOwner->DataChanged();
}

namespace {
template <class T, class V>
void SetChanged(T& aField, V aValue, bool& aChanged)
{
    aChanged = aField != static_cast<T>(aValue);
    if (aChanged)
        aField = static_cast<T>(aValue);
}
}   // namespace

#define PELX_DEFERRED_SETTER(Name, Type)                                                                               \
    void TDBActDeferredRetireData::Set##Name(Type aValue)                                                              \
    {                                                                                                                  \
        bool changed = false;                                                                                          \
        SetChanged(F##Name, aValue, changed);                                                                          \
        if (changed)                                                                                                   \
            Change();                                                                                                  \
    }

PELX_DEFERRED_SETTER(Election, TDBDeferredRetireElection)
PELX_DEFERRED_SETTER(SeparationStartAge, int)
PELX_DEFERRED_SETTER(SeparationStartMonth, int)
PELX_DEFERRED_SETTER(DelayStartAge, int)
PELX_DEFERRED_SETTER(DelayStartMonth, int)
PELX_DEFERRED_SETTER(Method, TDBDeferredRetireMethod)
PELX_DEFERRED_SETTER(SeparationStartDate, TDateTime)
PELX_DEFERRED_SETTER(DelayStartDate, TDateTime)
PELX_DEFERRED_SETTER(CalcAtSeparation, bool)

#undef PELX_DEFERRED_SETTER

const TFields<TDBActDeferredRetireData>& TDBActDeferredRetireData::Fields()
{
    using F = TFieldRow<TDBActDeferredRetireData>;
    using A = TDBActDeferredRetireData;
    static const TFields<TDBActDeferredRetireData> fields{
        F{u"Election"_s, &A::Election, &A::SetElection, DBDeferredRetireElectionNames(), u"Election"_s},
        F{u"Method"_s, &A::Method, &A::SetMethod, DBDeferredRetireMethodNames(), u"Method"_s},
        F{u"SeparationStartAge"_s, &A::SeparationStartAge, &A::SetSeparationStartAge, u"Separation Age"_s},
        F{u"SeparationStartMonth"_s, &A::SeparationStartMonth, &A::SetSeparationStartMonth, u"Separation Month"_s},
        F{u"SeparationStartDate"_s, TFieldKind::Date, &A::SeparationStartDate, &A::SetSeparationStartDate,
          u"Separation Date"_s},
        F{u"DelayStartAge"_s, &A::DelayStartAge, &A::SetDelayStartAge, u"Delay Age"_s},
        F{u"DelayStartMonth"_s, &A::DelayStartMonth, &A::SetDelayStartMonth, u"Delay Month"_s},
        F{u"DelayStartDate"_s, TFieldKind::Date, &A::DelayStartDate, &A::SetDelayStartDate, u"Delay Date"_s},
    };
    return fields;
}

TDBActDeferredRetire::TDBActDeferredRetire(IDBActHost* aDBAccount, const TNotifyEvent& aOnChange)
    : FOnChange(aOnChange), FDBAccount(aDBAccount), FData(std::make_unique<TDBActDeferredRetireData>(this))
{}

TDBActDeferredRetire::~TDBActDeferredRetire() = default;

void TDBActDeferredRetire::Assign(const TDBActDeferredRetire& aItem)
{
    FData->Assign(*aItem.FData);
    FDirty = true;
    FSeparationDate = aItem.FSeparationDate;
    FSeparationAge = aItem.FSeparationAge;
    FSeparationSpousesAge = aItem.FSeparationSpousesAge;
    FDelayDate = aItem.FDelayDate;
    FDelayAge = aItem.FDelayAge;
    FDelaySpousesAge = aItem.FDelaySpousesAge;
}

void TDBActDeferredRetire::DataChanged()
{
    FDirty = true;
    FDBAccount->ActPerson().Invalidate();
    FOnChange(this);
}

void TDBActDeferredRetire::CheckDirty()
{
    if (FDirty)
        CalcDates();
}

TDateTime TDBActDeferredRetire::SeparationDate()
{
    CheckDirty();
    return FSeparationDate;
}

double TDBActDeferredRetire::SeparationAge()
{
    CheckDirty();
    return FSeparationAge;
}

double TDBActDeferredRetire::SeparationSpousesAge()
{
    CheckDirty();
    return FSeparationSpousesAge;
}

TDateTime TDBActDeferredRetire::DelayDate()
{
    CheckDirty();
    return FDelayDate;
}

double TDBActDeferredRetire::DelayAge()
{
    CheckDirty();
    return FDelayAge;
}

double TDBActDeferredRetire::DelaySpousesAge()
{
    CheckDirty();
    return FDelaySpousesAge;
}

void TDBActDeferredRetire::CalcDates()
{
    TRetirePersonBase& person = FDBAccount->ActPerson();
    const bool spouseValid = person.SpousesDOBValid();
    FSeparationDate = FDelayDate = person.RetireDate();
    FSeparationAge = FDelayAge = person.RetireAgeDbl();
    FSeparationSpousesAge = FDelaySpousesAge = spouseValid ? person.RetireSpouseAge() : 0;
    const TDBDeferredRetireElection election = FData->Election();
    if (election != dbdreNone && FDBAccount->DBPlan().DeferredRetire().Allowed())
    {
        const bool separate = election == dbdreSeparateBefore;
        double& date = separate ? FSeparationDate : FDelayDate;
        if (FData->Method() == dbdrmAge)
            date = separate ? TRetirePersonBase::CalcRetireDate(person.DOB(), FData->SeparationStartAge(),
                                                                FData->SeparationStartMonth())
                            : TRetirePersonBase::CalcRetireDate(person.DOB(), FData->DelayStartAge(),
                                                                FData->DelayStartMonth());
        else
            date = LastDayOfMonthDate(separate ? FData->SeparationStartDate() : FData->DelayStartDate());
        if (date != person.RetireDate())
        {
            (separate ? FSeparationAge : FDelayAge) = TRetirePersonBase::CalcRetireAge(person.DOB(), date);
            if (spouseValid)
                (separate ? FSeparationSpousesAge : FDelaySpousesAge) =
                    TRetirePersonBase::CalcRetireAge(person.SpousesDOB(), date);
        }
    }
    FDirty = false;
}

bool TDBActDeferredRetire::IsBenefitDeferred() const
{
    switch (FData->Election())
    {
    case dbdreDelayBenefits: return true;
    case dbdreSeparateBefore: {
        const TDBPlanDeferredRetire& rule = FDBAccount->DBPlan().DeferredRetire();
        return rule.CalcsOccur == dbdrcoSeparationOfService ||
               (rule.UserSelectsCalcTimeForSeparationBefore && !FData->CalcAtSeparation());
    }
    case dbdreNone: break;
    }
    return false;
}

const TFields<TDBActDeferredRetire>& TDBActDeferredRetire::Fields()
{
    using F = TFieldRow<TDBActDeferredRetire>;
    using A = TDBActDeferredRetire;
    auto mut = [](const A& a) -> A& { return const_cast<A&>(a); };
    static const TFields<TDBActDeferredRetire> fields{
        F{u"SeparationDate"_s, TFieldKind::Date, [mut](const A& a) { return mut(a).SeparationDate(); }, nullptr,
          u"Separation Date"_s},
        F{u"SeparationAge"_s, [mut](const A& a) { return mut(a).SeparationAge(); }, nullptr, u"Separation Age"_s,
          u"0.##"_s},
        F{u"SeparationSpousesAge"_s, [mut](const A& a) { return mut(a).SeparationSpousesAge(); }, nullptr,
          u"Spouse's Age at Separation"_s, u"0.##"_s},
        F{u"DelayDate"_s, TFieldKind::Date, [mut](const A& a) { return mut(a).DelayDate(); }, nullptr, u"Delay Date"_s},
        F{u"DelayAge"_s, [mut](const A& a) { return mut(a).DelayAge(); }, nullptr, u"Delay Age"_s, u"0.##"_s},
        F{u"DelaySpousesAge"_s, [mut](const A& a) { return mut(a).DelaySpousesAge(); }, nullptr,
          u"Spouse's Age at Delay"_s, u"0.##"_s},
    };
    return fields;
}

// ================================================================ reduction line

void TDBReduceAccount::Assign(const TDBReduceAccount& aItem)
{
    FValue = aItem.FValue;
    FText = aItem.FText;
    FActive = aItem.FActive;
}

void TDBReduceAccount::Reset()
{
    FActive = false;
    FValue = Currency();
    const TDBPlanReductionPrompt& prompt = FDBAccount->DBPlan().ReductionPrompt();
    if (prompt.Enabled())
        FText = prompt.Text;
}

bool TDBReduceAccount::Visible() const
{
    return FActive && FDBAccount->DBPlan().ReductionPrompt().Enabled();
}

const TFields<TDBReduceAccount>& TDBReduceAccount::Fields()
{
    using F = TFieldRow<TDBReduceAccount>;
    using A = TDBReduceAccount;
    static const TFields<TDBReduceAccount> fields{
        F{u"Active"_s, &A::Active, &A::SetActive, u"Active"_s},
        F{u"Text"_s, &A::Text, &A::SetText, u"Text"_s},
        F{u"Value"_s, &A::Value, &A::SetValue, u"Value"_s, u"$,0.00"_s},
        F{u"Visible"_s, &A::Visible, nullptr, u"Visible"_s},
    };
    return fields;
}
