#include "paycheck/ERRetSysContrib.h"

#include "paycheck/Employer.h"

#include "core/Config.h"
#include "core/types/Fields.h"
#include "engine/accounts/ActAccumulators.h"
#include "engine/rules/CentRounding.h"
#include "plans/PensionPlanLookup.h"
#include "plans/QualifiedPlansSetup.h"
#include "plans/contrib/DCERContrib.h"
#include "plans/contrib/EEContrib.h"
#include "plans/contrib/ERContribDescrip.h"
#include "plans/model/PensionPlan.h"

using namespace Qt::StringLiterals;

namespace {

double RoundCents(long double aDollars)
{
    return CentRounding::RoundToCents(aDollars).ToDouble();
}

bool IsHiddenPlanID(int aID)
{
    const auto* setup = GetConfigAs<TQualifiedPlansSetup>(u"QualifedPlans"_s);
    return setup && setup->HiddenPlanIDs().ValueExists(aID);
}

TBaseRetireFundTypeClass FirstRegisteredFundClass()
{
    const TRetireFundTypeClasses& classes = RetireFundTypeClasses();
    return classes.Count() > 0 ? classes[0] : nullptr;
}

}   // namespace

const TEnumNames<TEEContribMethod>& EEContribMethodNames()
{
    static const TEnumNames<TEEContribMethod> names{
        {ecmDollar, u"ecmDollar"_s, u"Dollar"_s},
        {ecmPercent, u"ecmPercent"_s, u"Percent"_s},
    };
    return names;
}

TERRetSysContrib::TERRetSysContrib(const TEmployer* aEmployer, TChangeEvent aOnChanged)
    : FEmployer(aEmployer), FOnChanged(std::move(aOnChanged))
{}

TERRetSysContrib::~TERRetSysContrib() = default;

const TFields<TERRetSysContrib>& TERRetSysContrib::Fields()
{
    using F = TFieldRow<TERRetSysContrib>;
    using C = TERRetSysContrib;
    static const TFields<TERRetSysContrib> fields{
        F{u"FundTypeID"_s, &C::FundTypeID, &C::SetFundTypeID, u"Plan Type"_s},
        F{u"MatchingPercent"_s, &C::MatchingPercent, &C::SetMatchingPercent, u"Employer Match"_s, u"0.####"_s},
        F{u"MaxMatchDollar"_s, &C::MaxMatchDollar, &C::SetMaxMatchDollar, u"Maximum Match per Check"_s, u"$,0.00"_s},
        F{u"Percent"_s, &C::Percent, &C::SetPercent, u"Employer Percent of Pay"_s, u"0.####"_s},
        F{u"MaxMatchPercent"_s, &C::MaxMatchPercent, &C::SetMaxMatchPercent, u"Match up to Percent of Pay"_s,
          u"0.####"_s},
        F{u"DollarPerPaycheck"_s, &C::DollarPerPaycheck, &C::SetDollarPerPaycheck, u"Employer Dollars per Check"_s,
          u"$,0.00"_s},
        F{u"PreTaxContribMethod"_s, &C::PreTaxContribMethod, &C::SetPreTaxContribMethod, EEContribMethodNames(),
          u"Pre-Tax Contribution Method"_s},
        F{u"Schedule"_s, &C::Schedule, &C::SetSchedule, u"Schedule"_s},
        F{u"RothContribMethod"_s, &C::RothContribMethod, &C::SetRothContribMethod, EEContribMethodNames(),
          u"Roth Contribution Method"_s},
        F{u"CustomPlanID"_s, &C::CustomPlanID, &C::SetCustomPlanID, u"Custom Plan"_s},
        F{u"ERMatchesRothContrib"_s, &C::ERMatchesRothContrib, &C::SetERMatchesRothContrib,
          u"Employer Matches Roth Contributions"_s},
        F{u"FundName"_s, &C::FundName, nullptr, u"Plan"_s}.NotStored(),
    };
    return fields;
}

void TERRetSysContrib::Changed() const
{
    if (FOnChanged)
        FOnChanged();
}

void TERRetSysContrib::FreeCustomPlan()
{
    FDCPlan.reset();
}

void TERRetSysContrib::Assign1(const TERRetSysContrib& aERRetSysContrib)
{
    if (&aERRetSysContrib == this)
        return;
    const TERRetSysContrib& o = aERRetSysContrib;
    FMatchingPercent = o.FMatchingPercent;
    FMaxMatchDollar = o.FMaxMatchDollar;
    FPercent = o.FPercent;
    FMaxMatchPercent = o.FMaxMatchPercent;
    FDollarPerPaycheck = o.FDollarPerPaycheck;
    FPreTaxContribMethod = o.FPreTaxContribMethod;
    FRothContribMethod = o.FRothContribMethod;
    FFundClass = o.FFundClass;
    FSchedule = o.FSchedule;
    FreeCustomPlan();
    if (o.FDCPlan)
    {
        FDCPlan = std::make_unique<TDCPlan>();
        FDCPlan->Assign(*o.FDCPlan);
    }
    FCustomPlanID = o.FCustomPlanID;
    FERMatchesRothContrib = o.FERMatchesRothContrib;
}

void TERRetSysContrib::LoadCustomPlan()
{
    FreeCustomPlan();
    if (IPensionPlanLookup* lookup = PensionPlanLookup())
        FDCPlan = lookup->LoadCustomDCPlan(FCustomPlanID);
}

bool TERRetSysContrib::GetCheckActive(int aIndex) const
{
    return IsScheduleCheckActive(aIndex, FSchedule);
}

int TERRetSysContrib::CountActive() const
{
    return CountScheduleActiveChecks(FEmployer ? FEmployer->PayPerYear() : 0, FSchedule);
}

int TERRetSysContrib::FundTypeID() const
{
    return FFundClass ? FFundClass->ID() : NoFundClassID;
}

void TERRetSysContrib::SetFundTypeID(int aValue)
{
    if (IsCustomPlan())
    {
        FCustomPlanID = 0;
        FreeCustomPlan();
    }
    TBaseRetireFundTypeClass fundClass = nullptr;
    if (!IsHiddenPlanID(aValue))
        fundClass = RetireFundTypeClasses().GetFundByID(aValue);
    FFundClass = fundClass ? fundClass : FirstRegisteredFundClass();
}

void TERRetSysContrib::SetCustomPlanID(int aValue)
{
    bool changed = false;
    if (aValue != FCustomPlanID)
    {
        FCustomPlanID = aValue;
        LoadCustomPlan();
        changed = true;
    }
    if (!FDCPlan)
    {
        FPreTaxContribMethod = ecmPercent;
        const TBaseRetireFundTypeClass def = RetireFundTypeClasses().DefaultFundClass();
        SetFundTypeID(def ? def->ID() : NoFundClassID);
        changed = true;
    }
    if (changed)
        Changed();
    if (FCustomPlanID == 0 || !FDCPlan)
        FPreTaxContribMethod = ecmPercent;
}

void TERRetSysContrib::SetMatchingPercent(double aValue)
{
    if (aValue == FMatchingPercent)
        return;
    FMatchingPercent = aValue;
    Changed();
}

void TERRetSysContrib::SetMaxMatchDollar(double aValue)
{
    if (aValue == FMaxMatchDollar)
        return;
    FMaxMatchDollar = aValue;
    Changed();
}

void TERRetSysContrib::SetPercent(double aValue)
{
    if (aValue == FPercent)
        return;
    FPercent = aValue;
    Changed();
}

void TERRetSysContrib::SetMaxMatchPercent(double aValue)
{
    if (aValue == FMaxMatchPercent)
        return;
    FMaxMatchPercent = aValue;
    Changed();
}

void TERRetSysContrib::SetDollarPerPaycheck(double aValue)
{
    if (aValue == FDollarPerPaycheck)
        return;
    FDollarPerPaycheck = aValue;
    Changed();
}

void TERRetSysContrib::SetPreTaxContribMethod(TEEContribMethod aValue)
{
    if (aValue == FPreTaxContribMethod)
        return;
    FPreTaxContribMethod = aValue;
    Changed();
}

void TERRetSysContrib::SetSchedule(const QString& aValue)
{
    if (aValue.compare(FSchedule, Qt::CaseInsensitive) == 0)
        return;
    FSchedule = aValue;
    Changed();
}

void TERRetSysContrib::SetRothContribMethod(TEEContribMethod aValue)
{
    if (aValue == FRothContribMethod)
        return;
    FRothContribMethod = aValue;
    Changed();
}

void TERRetSysContrib::SetERMatchesRothContrib(bool aValue)
{
    if (aValue == FERMatchesRothContrib)
        return;
    FERMatchesRothContrib = aValue;
    Changed();
}

void TERRetSysContrib::SetEEMethodID(int aValue)
{
    SetPreTaxContribMethod(aValue == 1 ? ecmPercent : ecmDollar);
}

void TERRetSysContrib::SetRothContribMethodID(int aValue)
{
    SetRothContribMethod(aValue == 1 ? ecmPercent : ecmDollar);
}

// ---------------------------------------------------------------- derived

bool TERRetSysContrib::IsCustomPlan() const
{
    return FFundClass && FFundClass->Custom();
}

QString TERRetSysContrib::FundName() const
{
    if (!FFundClass)
    {
        const TBaseRetireFundTypeClass def = RetireFundTypeClasses().DefaultFundClass();
        return def ? def->FundName() : QString();
    }
    if (IsCustomPlan())
        return FDCPlan ? FDCPlan->DCPlanType : QString();
    return FFundClass->FundName();
}

bool TERRetSysContrib::SupportsRoth() const
{
    if (IsCustomPlan())
        return FDCPlan && FDCPlan->FundClass() && FDCPlan->FundClass()->SupportsRoth();
    return FFundClass && FFundClass->SupportsRoth();
}

bool TERRetSysContrib::CombinedPreTaxRothERMatching() const
{
    if (IsCustomPlan())
        return FDCPlan && FDCPlan->HasRothAct() && FDCPlan->ERRothContrib() &&
               FDCPlan->ERRothContrib()->ERMatchesWithPreTaxContrib();
    return FERMatchesRothContrib;
}

bool TERRetSysContrib::HasERContrib() const
{
    if (IsCustomPlan())
        return FDCPlan && FDCPlan->ERContrib().HasERContrib();
    return (FMatchingPercent > 0 && FMaxMatchPercent > 0) || FPercent > 0 || FDollarPerPaycheck > 0;
}

bool TERRetSysContrib::HasERRothContrib() const
{
    return IsCustomPlan() && FDCPlan && FDCPlan->ERRothContrib() && FDCPlan->ERRothContrib()->HasERContrib();
}

bool TERRetSysContrib::RequiresDOEDOB() const
{
    return IsCustomPlan() && FDCPlan && FDCPlan->RequiresDOEDOB();
}

bool TERRetSysContrib::RequiresYOS() const
{
    return IsCustomPlan() && FDCPlan && FDCPlan->MaxYOSRequired() > 0;
}

bool TERRetSysContrib::AllowEEElectiveContrib() const
{
    return !(IsCustomPlan() && FDCPlan && !FDCPlan->EEContrib().AllowElective());
}

// ---------------------------------------------------------------- amounts

double TERRetSysContrib::Contrib(TDateTime aDate, TDateTime aNextDate, bool aIsLastCheck, Currency aEEIncome,
                                 Currency aYTDIncome, Currency aEEContrib, Currency aEROutsideContrib,
                                 Currency aAnnualSalaryLimit, double aAge, double aYOS, int aPayPerYear) const
{
    if (IsCustomPlan())
    {
        // A custom type whose plan could not be had pays nothing.
        if (aPayPerYear < 1 || !FDCPlan)
            return 0;
        TAccumDate check;
        check.AssignDates(aDate, aNextDate);
        check.IsLastDate = aIsLastCheck;
        check.Salary = aEEIncome;
        check.YTDSalary = aYTDIncome;
        check.Age = aAge;
        check.YOS = aYOS;
        long double result = FDCPlan->ERContrib()
                                 .CalcPaycheckContrib(check, aAnnualSalaryLimit, aEROutsideContrib, aEEContrib)
                                 .ToExtended();
        const TAnnualContribInfo& limits = FDCPlan->ContribLimits();
        if (limits.CustomAllowERContrib() && limits.CustomERLimit() >= Currency() &&
            limits.CustomERLimit().ToExtended() < result)
            result = limits.CustomERLimit().ToExtended();
        return RoundCents(result);
    }

    double match = 0;
    if (FMatchingPercent > 0)
    {
        long double value = FMatchingPercent / 100.0L * aEEContrib.ToExtended();
        if (FMaxMatchPercent > 0)
            value = std::min(value, FMatchingPercent / 100.0L * (FMaxMatchPercent / 100.0L) * aEEIncome.ToExtended());
        match = RoundCents(value);
        if (FMaxMatchDollar > 0)
            match = std::min(match, FMaxMatchDollar);
    }
    const double percentPart = static_cast<double>(RoundHalfEven(FPercent / 100.0L * aEEIncome.ToExtended()));
    return percentPart + match + FDollarPerPaycheck;
}

double TERRetSysContrib::RothContrib(double aYOS, double aSalary, double aYTDSalary, double aEEContrib,
                                     double aAnnualSalaryLimit) const
{
    if (!IsCustomPlan() || !FDCPlan)
        return 0;
    const TDCERRothMatchingContrib* roth = FDCPlan->ERRothContrib();
    if (!roth || roth->ERMatchesWithPreTaxContrib())
        return 0;
    const Currency value = roth->Contribution(aYOS, Currency(aSalary), Currency(aYTDSalary), Currency(aEEContrib),
                                              Currency(aAnnualSalaryLimit));
    return RoundCents(value.ToExtended());
}

void TERRetSysContrib::MatchingMaxPercent(double aPaycheckIncome, double aYOS, double& aCombinedPercent,
                                          double& aPreTaxPercent, double& aRothPercent) const
{
    if (IsCustomPlan() && FDCPlan)
    {
        FDCPlan->ERContrib().GetMatchingMaxPercent(Currency(aPaycheckIncome), aYOS, aCombinedPercent, aPreTaxPercent,
                                                   aRothPercent);
        return;
    }
    aRothPercent = 0;
    aPreTaxPercent = (FMaxMatchPercent > 0 && FMatchingPercent > 0) ? FMaxMatchPercent : 0;
}

QString TERRetSysContrib::Description(const QString& aProfitSharingClass, bool aAllowBlankDescrip) const
{
    const TERContribBook book;
    if (IsCustomPlan())
    {
        if (FDCPlan)
            return FDCPlan->GetERContribDescrip(book, aProfitSharingClass, aAllowBlankDescrip);
        return aAllowBlankDescrip ? QString() : book.NoERContrib();
    }
    return GetERContribDescription(book, FDollarPerPaycheck, FPercent, FMatchingPercent, FMaxMatchPercent,
                                   FMaxMatchDollar, aAllowBlankDescrip);
}
