// The federal annuity account: creation and its parts, copying, the
// inputs, the service that counts (as durations and as decimal years), the
// eligibility ages, the order of the calculation, the warnings, the field
// table and the person's factory.
#include "federal/FederalAccount.h"

#include "core/DateRoutines.h"
#include "core/types/Fields.h"
#include "core/types/FormatPictures.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/rules/EmploymentHistory.h"
#include "engine/rules/RetireCalcSettings.h"
#include "federal/FEGLI.h"
#include "federal/FedEarlyRetire.h"
#include "federal/FedSupplemental.h"
#include "federal/TSPAccount.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DBActOptions.h"
#include "plans/model/PensionPlan.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace FedClass;

namespace {

constexpr double kNever = 99;
// Comparisons of years and ages: less than an hour of a 30/360 year.
constexpr double kYearsTolerance = 0.0001;

double RoundFourDecimals(double aValue)
{
    return std::nearbyint(aValue * 10000) / 10000;
}

// A deposit that is to count as paid credits its service.
bool CountsAsPaid(const TFedBaseDeposit& aDeposit)
{
    return aDeposit.Active() &&
           ((aDeposit.DepositMade() && aDeposit.CalcMode() == fdcmNormal) || aDeposit.CalcMode() == fdcmAlwaysCalc);
}

// Service of a deposit period, only the part before aCutoff when aCutoff is
// above 0.
TFedDurRec DepositPeriodService(const TFedBaseDeposit& aDeposit, TDateTime aCutoff)
{
    if (!CountsAsPaid(aDeposit))
        return TFedDurRec::Zero();
    TDateTime end = aDeposit.EndDate();
    if (aCutoff > 0)
    {
        if (aDeposit.StartDate() >= aCutoff)
            return TFedDurRec::Zero();
        end = std::min(end, aCutoff);
    }
    return FedServiceBetween(aDeposit.StartDate(), end);
}

bool IsSpecialCategory(TFedEmployeeType aType)
{
    return aType == fetFirefighter || aType == fetLawEnforcement || aType == fetAirTrafficControl;
}

}   // namespace

TFedDurRec FedDurNotNegative(const TFedDurRec& aDur)
{
    return aDur.year < 0 ? TFedDurRec::Zero() : aDur;
}

TFedDurRec FedServiceBetween(TDateTime aStart, TDateTime aEnd)
{
    if (aEnd < aStart)
        return TFedDurRec::Zero();
    return FedDurNotNegative(FedDurBetweenDates(aStart, aEnd));
}

const TEnumNames<TFedEmployeeType>& FedEmployeeTypeNames()
{
    static const TEnumNames<TFedEmployeeType> names{
        {fetRegular, u"fetRegular"_s, FedEmployeeTypeText(fetRegular)},
        {fetFirefighter, u"fetFirefighter"_s, FedEmployeeTypeText(fetFirefighter)},
        {fetLawEnforcement, u"fetLawEnforcement"_s, FedEmployeeTypeText(fetLawEnforcement)},
        {fetAirTrafficControl, u"fetAirTrafficControl"_s, FedEmployeeTypeText(fetAirTrafficControl)},
        {fetCustomsBorderPatrol, u"fetCustomsBorderPatrol"_s, FedEmployeeTypeText(fetCustomsBorderPatrol)},
        {fetMilitaryReserveTech, u"fetMilitaryReserveTech"_s, FedEmployeeTypeText(fetMilitaryReserveTech)},
    };
    return names;
}

const TEnumNames<TFedRetirementType>& FedRetirementTypeNames()
{
    static const TEnumNames<TFedRetirementType> names{
        {frtRegular, u"frtRegular"_s, FedRetirementTypeText(frtRegular)},
        {frtVERA, u"frtVERA"_s, FedRetirementTypeText(frtVERA)},
        {frtVSIP, u"frtVSIP"_s, FedRetirementTypeText(frtVSIP)},
        {frtMandatory, u"frtMandatory"_s, FedRetirementTypeText(frtMandatory)},
    };
    return names;
}

const TEnumNames<TFedDistStartMethod>& FedDistStartMethodNames()
{
    static const TEnumNames<TFedDistStartMethod> names{
        {fdsmNoPenaltyAge, u"fdsmNoPenaltyAge"_s, FedDistStartMethodText(fdsmNoPenaltyAge)},
        {fdsmEarliestPossible, u"fdsmEarliestPossible"_s, FedDistStartMethodText(fdsmEarliestPossible)},
        {fdsmSpecificAge, u"fdsmSpecificAge"_s, FedDistStartMethodText(fdsmSpecificAge)},
    };
    return names;
}

// ------------------------------------------------------------- creation

TFederalAccount::TFederalAccount(TRetireActMgr* aActMgr, TRetirePersonBase* aPerson) : TDBAccount(aActMgr, aPerson)
{
    // The base constructor could only make its own evaluator.
    ReplaceEarlyRetire(NewEarlyRetire());
    // The TSP pair: the Roth account first, the pre-tax account with it as
    // its companion, and the link back.
    FTSPRothAct = std::make_unique<TTSPRothAccount>(aPerson);
    FTSPAct = std::make_unique<TTSPAccount>(aPerson, FTSPRothAct.get());
    FTSPRothAct->SetTSPAct(FTSPAct.get());
    FFEGLI = std::make_unique<TFEGLIClass>();
    FSupplement = std::make_unique<TFedSupplemental>(
        aPerson, this,
        TNotifyEvent(
            this, [this](void*) { Changed(); }, "TFederalAccount::SupplementChanged"));
    FCSRSOffset = std::make_unique<TCSRSOffset>(this);
    FSickLeave = std::make_unique<TFedSickLeave>(this, [this](TFedSickLeave*) {
        // The person's years of service include the sick-leave years.
        if (Person())
            Person()->Invalidate();
        Changed();
    });
    FDeposit = std::make_unique<TFedDeposit>(this);
    FRedeposit = std::make_unique<TFedRedeposit>(this);
    FDistStartMethod = fdsmNoPenaltyAge;
    FAnnualLeave = std::make_unique<TFedAnnualLeave>(this);
    FIncludeSickLeave = true;
}

TFederalAccount::~TFederalAccount()
{
    FAnnualLeave.reset();
    FRedeposit.reset();
    FDeposit.reset();
    FSickLeave.reset();
    FSupplement.reset();
    FFEGLI.reset();
    FCSRSOffset.reset();
    // The pre-tax account points at its Roth companion: it goes first.
    FTSPAct.reset();
    FTSPRothAct.reset();
}

void TFederalAccount::Assign(const TRetireAccount& aSource)
{
    if (&aSource == this)
        return;
    TDBAccount::Assign(aSource);
    const auto* source = dynamic_cast<const TFederalAccount*>(&aSource);
    if (!source)
        return;
    FAnnuityStartAge = source->FAnnuityStartAge;
    FAnnuityStartDate = source->FAnnuityStartDate;
    FAnnuityEligible = source->FAnnuityEligible;
    FAge62Year = source->FAge62Year;
    FAge62Month = source->FAge62Month;
    FMilitaryRecomputeFactor = source->FMilitaryRecomputeFactor;
    FEmployeeType = source->FEmployeeType;
    FRetirementType = source->FRetirementType;
    FHas40QuartersAt62 = source->FHas40QuartersAt62;
    FTransferDate = source->FTransferDate;
    FIsCSRSTransferee = source->FIsCSRSTransferee;
    FUnpurchasedMilitaryYOS = source->FUnpurchasedMilitaryYOS;
    FPurchasedMilitaryYOS = source->FPurchasedMilitaryYOS;
    FCSRSPercent = source->FCSRSPercent;
    FFERSPercent = source->FFERSPercent;
    FDistStartMethod = source->FDistStartMethod;
    FDistStartAge = source->FDistStartAge;
    FHasAge62Reduction = source->FHasAge62Reduction;
    FIsOffsetPlan = source->FIsOffsetPlan;
    FOffsetCOLAFactor = source->FOffsetCOLAFactor;
    FOffsetMonthlyValue = source->FOffsetMonthlyValue;
    FCBPOOptOut = source->FCBPOOptOut;
    FIncludeSickLeave = source->FIncludeSickLeave;
    FAddCreditableYOS = source->FAddCreditableYOS;
    FAllowAgesAfterRetire = source->FAllowAgesAfterRetire;
    FSurvivorBase = source->FSurvivorBase;
    FSupplement->Assign(*source->FSupplement);
    FTSPAct->Assign(*source->FTSPAct);
    FCSRSOffset->Assign(*source->FCSRSOffset);
    FSickLeave->Assign(*source->FSickLeave);
    FFEGLI->Assign(*source->FFEGLI);
    FDeposit->Assign(*source->FDeposit);
    FRedeposit->Assign(*source->FRedeposit);
    FAnnualLeave->Assign(*source->FAnnualLeave);
    Changed();
}

void TFederalAccount::Changed()
{
    TDBAccount::Changed();
    if (FDeposit)
        FDeposit->MarkDirty();
    if (FRedeposit)
        FRedeposit->MarkDirty();
}

void TFederalAccount::SetPlan(std::unique_ptr<TPensionPlan> aPlan)
{
    TDBAccount::SetPlan(std::move(aPlan));
    // Agency contributions are a FERS benefit.
    FTSPAct->SetHasERContrib(PlanID() == FED_PLAN_FERS);
    if (ActMgr())
        FTSPAct->SetName(TRetireCalcSettings::TSPActName());
}

void TFederalAccount::CalcDependentAccounts()
{
    TDBAccount::CalcDependentAccounts();
    FTSPAct->Calculate();
}

bool TFederalAccount::IsFERS() const
{
    return PlanID() == FED_PLAN_FERS;
}

bool TFederalAccount::IsCSRSOffset() const
{
    return PlanID() == FED_PLAN_CSRS_OFFSET;
}

bool TFederalAccount::IsCSRSAccount() const
{
    return PlanID() == FED_PLAN_CSRS || PlanID() == FED_PLAN_CSRS_OFFSET;
}

bool IsCSRSAccount(const TPensionAccount* aAccount)
{
    return aAccount && (aAccount->PlanID() == FED_PLAN_CSRS || aAccount->PlanID() == FED_PLAN_CSRS_OFFSET);
}


// --------------------------------------------------------------- inputs

void TFederalAccount::SetEmployeeType(TFedEmployeeType aValue)
{
    if (StoreIfDiffers(FEmployeeType, aValue))
        Changed();
}

void TFederalAccount::SetRetirementType(TFedRetirementType aValue)
{
    if (StoreIfDiffers(FRetirementType, aValue))
        Changed();
}

void TFederalAccount::SetDistStartMethod(TFedDistStartMethod aValue)
{
    if (StoreIfDiffers(FDistStartMethod, aValue))
        Changed();
}

void TFederalAccount::SetDistStartAge(double aValue)
{
    if (StoreIfDiffers(FDistStartAge, aValue))
        Changed();
}

void TFederalAccount::SetUnpurchasedMilitaryYOS(double aValue)
{
    if (StoreIfDiffers(FUnpurchasedMilitaryYOS, aValue))
        Changed();
}

void TFederalAccount::SetPurchasedMilitaryYOS(double aValue)
{
    if (StoreIfDiffers(FPurchasedMilitaryYOS, aValue))
        Changed();
}

void TFederalAccount::SetHas40QuartersAt62(bool aValue)
{
    if (StoreIfDiffers(FHas40QuartersAt62, aValue))
        Changed();
}

void TFederalAccount::SetTransferDate(TDateTime aValue)
{
    if (StoreIfDiffers(FTransferDate, aValue))
        Changed();
}

void TFederalAccount::SetIsCSRSTransferee(int aValue)
{
    if (StoreIfDiffers(FIsCSRSTransferee, aValue))
        Changed();
}

void TFederalAccount::SetCBPOOptOut(bool aValue)
{
    if (StoreIfDiffers(FCBPOOptOut, aValue))
        Changed();
}

void TFederalAccount::SetIncludeSickLeave(bool aValue)
{
    if (!StoreIfDiffers(FIncludeSickLeave, aValue))
        return;
    // The person's years of service include the sick-leave years.
    if (Person())
        Person()->Invalidate();
    Changed();
}

void TFederalAccount::SetAddCreditableYOS(double aValue)
{
    if (StoreIfDiffers(FAddCreditableYOS, aValue))
        Changed();
}

void TFederalAccount::SetAllowAgesAfterRetire(bool aValue)
{
    if (StoreIfDiffers(FAllowAgesAfterRetire, aValue))
        Changed();
}

void TFederalAccount::SetSurvivorBase(Currency aValue)
{
    if (StoreIfDiffers(FSurvivorBase, std::max(Currency(), aValue)))
        Changed();
}

void TFederalAccount::SetAnnuityStart(double aAge, TDateTime aDate)
{
    FAnnuityStartAge = aAge;
    FAnnuityStartDate = aDate;
}

double TFederalAccount::GetAnnuityStartAge()
{
    EnsureCalculated();
    return FAnnuityStartAge;
}

// ------------------------------------------------- the parts' questions

TDateTime TFederalAccount::SickLeaveRetireDate() const
{
    return Person() ? Person()->RetireDate() : 0;
}

TDateTime TFederalAccount::DepositBirthDate() const
{
    return Person() ? Person()->DOB() : 0;
}

TDateTime TFederalAccount::DepositEmploymentDate() const
{
    return Person() ? Person()->DOE() : 0;
}

TDateTime TFederalAccount::DepositRetireDate() const
{
    return Person() ? Person()->RetireDate() : 0;
}

int TFederalAccount::DepositRetireAge() const
{
    return Person() ? Person()->RetireAgeInt() : 0;
}

double TFederalAccount::DepositRetireYOS() const
{
    return const_cast<TFederalAccount*>(this)->GetRetireYOSUnadjusted();
}

TFedDurRec TFederalAccount::ServiceThroughSeparation() const
{
    return ServiceThrough(0);
}

double TFederalAccount::DepositYOSBetween(TDateTime aStart, TDateTime aEnd) const
{
    return Person() ? Person()->YOSBetween(aStart, aEnd) : 0;
}

void TFederalAccount::DepositChanged(TFedBaseDeposit*)
{
    Changed();
}

int TFederalAccount::PaychecksPerYear() const
{
    return Person() ? Person()->PayPerYear() : 0;
}

Currency TFederalAccount::PaycheckAmount() const
{
    return Person() ? Person()->PayrollIncome() : Currency();
}

Currency TFederalAccount::RaisedToRetirement(Currency aAmount) const
{
    TRetirePersonBase* person = Person();
    return person ? person->IncomeRaisedTo(person->RetireDate(), aAmount) : aAmount;
}

// ------------------------------------------------ service as durations

TDateTime TFederalAccount::GivenRetireDate() const
{
    TRetirePersonBase* person = Person();
    if (!person)
        return 0;
    // The projection starts this month, so the person's retirement date is
    // never in the past; the service of an employee who has already
    // retired stopped at the retirement date given.
    const TDateTime retire = person->RetireDate();
    if (person->DOB() <= 0)
        return retire;
    const TDateTime given =
        std::trunc(RetireDateFromAge(person->RetireAgeInt(), person->RetireMonth(), person->DOB()));
    return std::min(retire, given);
}

double TFederalAccount::GivenRetireAge() const
{
    TRetirePersonBase* person = Person();
    if (!person)
        return 0;
    const TDateTime given = GivenRetireDate();
    return given < person->RetireDate() ? TRetirePersonBase::CalcRetireAge(person->DOB(), given)
                                        : person->RetireAgeDbl();
}

double TFederalAccount::RetirePenaltyAge() const
{
    TRetirePersonBase* person = Person();
    if (person && GivenRetireDate() < person->RetireDate())
        return GivenRetireAge();
    return TDBAccount::RetirePenaltyAge();
}

TDateTime TFederalAccount::SeparationDate()
{
    return std::min(TDBAccount::SeparationDate(), GivenRetireDate());
}

bool TFederalAccount::UsesDurations() const
{
    return GetYOSMethod() == pymFederal;
}

TFedDurRec TFederalAccount::HistoryServiceThrough(TDateTime aEnd) const
{
    TRetirePersonBase* person = Person();
    if (!person)
        return TFedDurRec::Zero();
    const TEmploymentHistory& history = person->PlanHistory();
    TDateTime first = history.StartDate();
    if (first <= 0)
        first = person->DOE();
    TFedDurRec result;
    for (int i = 0; i < history.Count(); ++i)
    {
        const TEmploymentHistoryItem& period = *history.GetTier(i);
        const TDateTime start = i == 0 ? first : std::max(period.StartDate(), first);
        const TDateTime end = period.EndDate() > 0 && period.EndDate() < aEnd ? period.EndDate() : aEnd;
        if (end <= start)
            continue;
        TFedDurRec service = FedServiceBetween(start, end);
        if (period.Percent() < 100)
            service = service * (period.Percent() / 100);
        result = result + service;
    }
    return result;
}

TFedDurRec TFederalAccount::ServiceThrough(TDateTime aDate) const
{
    TRetirePersonBase* person = Person();
    if (!person)
        return TFedDurRec::Zero();
    TDateTime end = const_cast<TFederalAccount*>(this)->SeparationDate();
    if (aDate > 0 && aDate < end)
        end = aDate;
    const bool hasHistory = person->PlanHistory().HasHistory();
    if (person->YOSMethod() == rymDateYOS)
    {
        // The agent gave the years of service reached at a date: that day
        // is in them, so the count goes on (or back) from the day after, as
        // the person's decimal years do.
        const TDateTime at = person->YOSDate();
        const TFedDurRec base = FedDurOfYears(person->YOSThroughDate());
        if (at >= end)
            return at == end ? base : FedDurNotNegative(base - FedServiceBetween(end + 1, at));
        return base + (hasHistory ? HistoryServiceThrough(end) : FedServiceBetween(at + 1, end));
    }
    if (hasHistory)
        return HistoryServiceThrough(end);
    return FedServiceBetween(person->DOE(), end);
}

TFedDurRec TFederalAccount::DepositService() const
{
    // Service without deductions after 1988 earns no FERS credit.
    return DepositPeriodService(*FDeposit, IsFERS() ? EncodeDate(1989, 1, 1) : 0);
}

TFedDurRec TFederalAccount::RedepositService() const
{
    // Under CSRS a refunded period counts only before March 1991.
    return DepositPeriodService(*FRedeposit, IsFERS() ? 0 : EncodeDate(1991, 3, 1));
}

TFedDurRec TFederalAccount::IncludedSickLeaveAtRetire() const
{
    if (!FIncludeSickLeave)
        return TFedDurRec::Zero();
    TFedDurRec result;
    GetRetireSickLeaveYOS(result);
    return result;
}

bool TFederalAccount::MilitaryRecomputeApplies() const
{
    const TRetirePersonBase* person = Person();
    return FUnpurchasedMilitaryYOS > 0 && FHas40QuartersAt62 && !IsFERS() && person &&
           person->DOE() < EncodeDate(1982, 10, 1);
}

TFedDurRec TFederalAccount::LessUnpurchasedMilitary(TFedDurRec aService) const
{
    if (FUnpurchasedMilitaryYOS > 0 && !MilitaryRecomputeApplies())
        return FedDurNotNegative(aService - FedDurOfYears(FUnpurchasedMilitaryYOS));
    return aService;
}

double TFederalAccount::LessUnpurchasedMilitary(double aYears) const
{
    if (FUnpurchasedMilitaryYOS > 0 && !MilitaryRecomputeApplies())
        aYears -= FUnpurchasedMilitaryYOS;
    return aYears;
}

void TFederalAccount::GetCreditableYOSAtRetire(TFedDurRec& aResult) const
{
    aResult = LessUnpurchasedMilitary(ServiceThrough(0) + DepositService() + RedepositService() +
                                      IncludedSickLeaveAtRetire());
}

void TFederalAccount::GetCreditableYOSAtDate(TDateTime aDate, TFedDurRec& aResult) const
{
    if (!Person() || aDate >= Person()->RetireDate())
    {
        GetCreditableYOSAtRetire(aResult);
        return;
    }
    aResult = LessUnpurchasedMilitary(ServiceThrough(aDate) + DepositService() + RedepositService() +
                                      IncludedSickLeaveAtRetire());
}

void TFederalAccount::GetQualifyingYOSAtRetire(TFedDurRec& aResult) const
{
    TRetirePersonBase* person = Person();
    const TFedDurRec service =
        person && person->PlanHistory().HasHistory() ? HistoryServiceThrough(GivenRetireDate()) : ServiceThrough(0);
    aResult = LessUnpurchasedMilitary(service + RedepositService() + DepositService());
}

void TFederalAccount::GetQualifyingYOSAtDate(TDateTime aDate, TFedDurRec& aResult) const
{
    if (!Person() || aDate >= Person()->RetireDate())
    {
        GetQualifyingYOSAtRetire(aResult);
        return;
    }
    aResult = LessUnpurchasedMilitary(ServiceThrough(aDate) + DepositService() + RedepositService());
}

void TFederalAccount::GetCurrentSickLeaveYOS(TFedDurRec& aResult) const
{
    aResult = FedYosCalc::TFedSickLeave::Instance().SickTime(FSickLeave->CurrentHoursSaved());
}

void TFederalAccount::GetRetireSickLeaveYOS(TFedDurRec& aResult) const
{
    aResult = FedYosCalc::TFedSickLeave::Instance().SickTime(FSickLeave->TotalRetireHours());
}

// ------------------------------------------- service as decimal years

double TFederalAccount::GetCurrYOSAdjust()
{
    return FSickLeave ? FSickLeave->CurrentAddYOS() : 0;
}

double TFederalAccount::GetRetireYOSAdjust()
{
    return FSickLeave && FIncludeSickLeave ? FSickLeave->RetireAddYOS() : 0;
}

double TFederalAccount::GetRetireYOSUnadjusted()
{
    return Person() ? Person()->GetRetireYOS() : 0;
}

double TFederalAccount::PersonRetireYOS() const
{
    auto* self = const_cast<TFederalAccount*>(this);
    return self->GetRetireYOSUnadjusted() + self->GetRetireYOSAdjust();
}

double TFederalAccount::GetCreditableYOS() const
{
    const double years = PersonRetireYOS() + FDeposit->CreditingYOS() + FRedeposit->CreditingYOS();
    return std::max(0.0, LessUnpurchasedMilitary(years));
}

double TFederalAccount::GetQualifyingYOS() const
{
    TRetirePersonBase* person = Person();
    if (!person)
        return 0;
    double years;
    if (person->PlanHistory().HasHistory())
        years = person->PlanHistory().YOSThrough(GivenRetireDate() + 1);
    else
        years = PersonRetireYOS() - const_cast<TFederalAccount*>(this)->GetRetireYOSAdjust();
    years += FRedeposit->QualifingYOS() + FDeposit->QualifingYOS();
    return std::max(0.0, LessUnpurchasedMilitary(years));
}

double TFederalAccount::GetQualifyingYOSThrough(TDateTime aDate) const
{
    TRetirePersonBase* person = Person();
    if (!person)
        return 0;
    const double years =
        LessUnpurchasedMilitary(person->YOSThrough(aDate)) + FRedeposit->QualifingYOS() + FDeposit->QualifingYOS();
    return std::max(0.0, years);
}

bool TFederalAccount::GetHasYOSAdjustment()
{
    return std::abs(GetQualifyingYOS() - GetCreditableYOS()) > 0.0001;
}

// ------------------------------------------------------- eligibility

double TFederalAccount::GetFedMRA() const
{
    return FedMRA(Person() ? Person()->BirthYear() : 0, IsFERS());
}

double TFederalAccount::GetAgeAtYOS(bool aAllowAfterRetire, double aYears)
{
    TRetirePersonBase* person = Person();
    if (!person)
        return kNever;
    // Unused sick leave does not count toward eligibility.
    struct TRestoreSickLeave
    {
        bool& Field;
        bool Saved;
        ~TRestoreSickLeave() { Field = Saved; }
    } restore{FIncludeSickLeave, FIncludeSickLeave};
    FIncludeSickLeave = false;
    const TDateTime reached = DateServiceReaches(aYears);
    if (reached <= 0 || reached >= EmploymentNoEndDate)
        return kNever;
    const double age = Years360Between(reached, person->DOB());
    if (!aAllowAfterRetire && age > GivenRetireAge() + kYearsTolerance)
        return kNever;
    return age;
}

TDateTime TFederalAccount::DateServiceReaches(double aYears) const
{
    TRetirePersonBase* person = Person();
    if (!person)
        return EmploymentNoEndDate;
    // The person answers the day after the last day that completes the
    // years; the service reaches them on that last day.
    const TDateTime after = person->DateAtYOS(aYears);
    if (after <= 0 || after >= EmploymentNoEndDate)
        return after;
    return after - 1;
}

double TFederalAccount::GetSpecialRetireAge(bool aAllowAfterRetire)
{
    if (FEmployeeType == fetRegular && FRetirementType != frtVERA)
        return kNever;
    double result = std::clamp(GetAgeAtYOS(aAllowAfterRetire, 20), 50.0, kNever);
    if (FEmployeeType == fetFirefighter || FEmployeeType == fetLawEnforcement)
        result = std::min(result, GetAgeAtYOS(false, 25));
    return result;
}

double TFederalAccount::GetEarliestUnreducedAge()
{
    TRetirePersonBase* person = Person();
    if (!person)
        return kNever;
    const bool allow = FAllowAgesAfterRetire;
    double age;
    age = std::min({std::max(GetAgeAtYOS(allow, 30), GetFedMRA()), std::max(GetAgeAtYOS(allow, 20), 60.0),
                    std::max(GetAgeAtYOS(allow, 5), 62.0)});
    // The special categories may go earlier: 25 years at any age, or 20
    // years from 50. The general ages stay open to them as well.
    if (IsFERS() && IsSpecialCategory(FEmployeeType))
        age = std::min({age, GetAgeAtYOS(allow, 25), std::max(GetAgeAtYOS(allow, 20), 50.0)});
    age = std::min(age, GetSpecialRetireAge(allow));
    // Retirement takes effect at a month end.
    const TDateTime date = LastDayOfMonthDate(IncDateByYears(person->DOB(), age));
    return RoundFourDecimals(Years360Between(date, person->DOB()));
}

double TFederalAccount::GetEarlyRetireAge()
{
    double age = IsFERS() ? std::max(GetFedMRA(), GetAgeAtYOS(false, 10)) : GetAgeAtYOS(false, 25);
    return std::min(age, GetEarliestUnreducedAge());
}

bool TFederalAccount::HasEarlyRetireOption()
{
    if (IsFERS())
        return GetEarliestUnreducedAge() >= GetEarlyRetireAge();
    return FRetirementType == frtVERA && GetEarliestUnreducedAge() < 55;
}

TDateTime TFederalAccount::GetEarliestUnreducedDate()
{
    return Person() ? LastDayOfMonthDate(IncDateByYears(Person()->DOB(), GetEarliestUnreducedAge())) : 0;
}

int TFederalAccount::GetEarlyRetireDate()
{
    if (!Person())
        return 0;
    return static_cast<int>(std::trunc(LastDayOfMonthDate(IncDateByYears(Person()->DOB(), GetEarlyRetireAge()))));
}

QString TFederalAccount::GetRetireCOLADescrip() const
{
    if (IsFERS())
        return u"If Consumer Price Index for Workers (CPI-W) is less than 2%, the COLA matches CPI-W, otherwise the "
               "COLA is 1% less than CPI-W but not less than 2%."_s;
    return u"The COLA matches the Consumer Price for Workers (CPI-W) index."_s;
}

std::unique_ptr<TDBEarlyRetire> TFederalAccount::NewEarlyRetire()
{
    return std::make_unique<TFedEarlyRetire>(this, this);
}

// ---------------------------------------------------------- calculation

void TFederalAccount::Calculate()
{
    TRetirePersonBase* person = Person();
    FIsOffsetPlan = IsCSRSOffset();
    if (FIsOffsetPlan)
    {
        FOffsetMonthlyValue = FCSRSOffset->OffsetValue().ToDouble();
        const double rate =
            FCSRSOffset->UseCustomInflation() ? FCSRSOffset->SSCustomInflation() : (person ? person->RetireCOLA() : 0);
        FOffsetCOLAFactor = 1 + rate / 100;
    }
    FAge62Year = 0;
    FAge62Month = 0;
    if (person && IsFERS() && FEmployeeType == fetRegular && GivenRetireAge() < 62)
    {
        FAge62Year = person->BirthYear() + 62;
        FAge62Month = person->BirthMonth();
    }
    // The evaluator sets the annuity start and eligibility on the way.
    TDBAccount::Calculate();
    FSupplement->Calculate();
    UpdateNotations();
    FHasAge62Reduction = FIsOffsetPlan || MilitaryRecomputeApplies();
    CalculateFEGLI();
}

void TFederalAccount::CalculateFEGLI()
{
    // The coverage choices are the account's own inputs; the employee's
    // birth date, pay, raises and retirement come from the person, so that
    // the life-insurance rows follow the same projection as the annuity.
    TRetirePersonBase* person = Person();
    if (!person || !FFEGLI->BasicCoverage())
        return;
    TFEGLIClass& fegli = *FFEGLI;
    fegli.SetClientSpouse(person->ClientSpouse());
    fegli.SetDOB(person->DOB());
    fegli.SetSalary(person->PayrollIncome());
    fegli.SetPayPerYear(std::max(1, person->PayPerYear()));
    fegli.SetRaiseValue(person->Raises());
    fegli.SetRaiseMethod(person->RaiseMethod());
    fegli.SetRaiseStartDate(person->RaiseStartDate());
    fegli.SetRaisesCheckNo(person->RaiseCheckNo());
    fegli.SetRetireAgeInt(person->RetireAgeInt());
    fegli.SetRetireMonth(person->RetireMonth());
    fegli.Calculate();
}

// ------------------------------------------------------------ notations

void TFederalAccount::UpdateNotations()
{
    TDBPlan* plan = DBPlanOrNull();
    TRetirePersonBase* person = Person();
    if (!plan || !person)
        return;
    TDBActBaseOption* active = ActiveOption();
    if (active && active->SpousePercent() <= 0)
        AddCustomNotation(SPOUSE_BENEFIT_LOSS_NOTES,
                          u"Warning: When electing a retirement option with no income for the spouse, the spouse "
                          "will also lose life and health insurance at the death of the civil service employee."_s);
    if (FAnnuityStartDate > person->RetireDate())
        AddCustomNotation(DB_NOTE_DEFERRED_START,
                          u"The monthly income from %1 begins in %2."_s.arg(
                              plan->PlanShortName(), FormatDateTime(u"mmmm, yyyy"_s, FAnnuityStartDate)));
    AddMandatoryRetireNotation();
    const TDateTime serviceStart =
        person->PlanHistory().HasHistory() ? person->PlanHistory().StartDate() : person->DOE();
    if (person->YOSMethod() != rymDateYOS && serviceStart > 0 && GivenRetireDate() < serviceStart)
        AddCustomNotation(FED_NOTE_RETIRE_BEFORE_SERVICE,
                          u"The retirement date (%1) is before the service starts (%2): no service counts toward the "
                          "annuity."_s.arg(FormatDateTime(u"mm/dd/yyyy"_s, GivenRetireDate()),
                                           FormatDateTime(u"mm/dd/yyyy"_s, serviceStart)));
}

void TFederalAccount::AddMandatoryRetireNotation()
{
    TRetirePersonBase& person = *Person();
    const TDateTime retire = person.RetireDate();
    const int birthYear = person.BirthYear();
    const int birthMonth = person.BirthMonth();
    const TDateTime at57 = EncodeDate(birthYear + 57, birthMonth, 1);
    const TDateTime at60 = EncodeDate(birthYear + 60, birthMonth, 1);
    switch (FEmployeeType)
    {
    case fetFirefighter:
    case fetLawEnforcement:
        if (PersonRetireYOS() > 20 + kYearsTolerance && retire > LastDayOfMonthDate(at57))
            AddCustomNotation(FED_NOTE_MANDATORY_RETIRE,
                              u"Warning: The mandatory retirement age for Firefighters Law Enforcement Officers is "
                              "age 57, or anytime after age 57, upon reaching 20 years covered service."_s);
        break;
    case fetAirTrafficControl:
        if (retire > LastDayOfMonthDate(std::max(at57, DateServiceReaches(20))))
            AddCustomNotation(FED_NOTE_MANDATORY_RETIRE,
                              u"Warning: The mandatory retirement age for Air Traffic Controllers is age 57, or "
                              "anytime after age 57, upon reaching 20 years covered service."_s);
        break;
    case fetCustomsBorderPatrol:
        if (person.DOE() > EncodeDate(2008, 7, 6) &&
            retire > LastDayOfMonthDate(std::min(at60, std::max(at57, DateServiceReaches(20)))))
            AddCustomNotation(FED_NOTE_MANDATORY_RETIRE,
                              u"Warning: The mandatory retirement age for Customs and Border Patrol is age 57, or "
                              "anytime after age 57, upon reaching 20 years covered service (but not to exceed age "
                              "60)."_s);
        break;
    default: break;
    }
}

// ---------------------------------------------------------- field table

const TFields<TFederalAccount>& TFederalAccount::Fields()
{
    using F = TFieldRow<TFederalAccount>;
    using A = TFederalAccount;
    static const TFields<TFederalAccount> fields{
        F{u"AnnuityStartAge"_s, &A::AnnuityStartAge, nullptr, u"Annuity Start Age"_s, u"0.00"_s}.NotStored(),
        F{u"AnnuityStartDate"_s, TFieldKind::Date, &A::AnnuityStartDate, nullptr, u"Annuity Start Date"_s,
          u"mm/dd/yyyy"_s}
            .NotStored(),
        F{u"AnnuityEligible"_s, &A::AnnuityEligible, nullptr, u"Annuity Eligible"_s}.NotStored(),
        F{u"Age62Year"_s, &A::Age62Year, nullptr, u"Year of Age 62"_s}.NotStored(),
        F{u"Age62Month"_s, &A::Age62Month, nullptr, u"Month of Age 62"_s}.NotStored(),
        F{u"MilitaryRecomputeFactor"_s, &A::MilitaryRecomputeFactor, nullptr, u"Military Recompute Factor"_s}
            .NotStored(),
        F{u"EmployeeType"_s, &A::EmployeeType, &A::SetEmployeeType, FedEmployeeTypeNames(), u"Employee Type"_s},
        F{u"RetirementType"_s, &A::RetirementType, &A::SetRetirementType, FedRetirementTypeNames(),
          u"Retirement Type"_s},
        F{u"Has40QuartersAt62"_s, &A::Has40QuartersAt62, &A::SetHas40QuartersAt62, u"40 Quarters by Age 62"_s},
        F{u"TransferDate"_s, TFieldKind::Date, &A::TransferDate, &A::SetTransferDate, u"Transfer Date"_s,
          u"mm/dd/yyyy"_s},
        F{u"IsCSRSTransferee"_s, &A::IsCSRSTransferee, &A::SetIsCSRSTransferee, u"CSRS Transferee"_s},
        F{u"UnpurchasedMilitaryYOS"_s, &A::UnpurchasedMilitaryYOS, &A::SetUnpurchasedMilitaryYOS,
          u"Unpurchased Military Years"_s, u"0.00"_s},
        F{u"PurchasedMilitaryYOS"_s, &A::PurchasedMilitaryYOS, &A::SetPurchasedMilitaryYOS,
          u"Purchased Military Years"_s, u"0.00"_s},
        F{u"CSRSPercent"_s, &A::CSRSPercent, nullptr, u"CSRS Percent"_s, u"0.00"_s}.NotStored(),
        F{u"FERSPercent"_s, &A::FERSPercent, nullptr, u"FERS Percent"_s, u"0.00"_s}.NotStored(),
        F{u"DistStartMethod"_s, &A::DistStartMethod, &A::SetDistStartMethod, FedDistStartMethodNames(),
          u"Annuity Start"_s},
        F{u"DistStartAge"_s, &A::DistStartAge, &A::SetDistStartAge, u"Specific Start Age"_s, u"0.00"_s},
        F{u"HasAge62Reduction"_s, &A::HasAge62Reduction, nullptr, u"Reduced at 62"_s}.NotStored(),
        F{u"IsOffsetPlan"_s, &A::IsOffsetPlan, nullptr, u"CSRS Offset"_s}.NotStored(),
        F{u"OffsetCOLAFactor"_s, &A::OffsetCOLAFactor, nullptr, u"Offset COLA Factor"_s}.NotStored(),
        F{u"OffsetMonthlyValue"_s, &A::OffsetMonthlyValue, nullptr, u"Monthly Offset"_s, u"$,0.00"_s}.NotStored(),
        F{u"CBPOOptOut"_s, &A::CBPOOptOut, &A::SetCBPOOptOut, u"CBP Officer Opt Out"_s},
        F{u"IncludeSickLeave"_s, &A::IncludeSickLeave, &A::SetIncludeSickLeave, u"Include Sick Leave"_s},
        F{u"AddCreditableYOS"_s, &A::AddCreditableYOS, &A::SetAddCreditableYOS, u"Additional Creditable Years"_s,
          u"0.00"_s},
        F{u"AllowAgesAfterRetire"_s, &A::AllowAgesAfterRetire, &A::SetAllowAgesAfterRetire,
          u"Allow Ages After Retirement"_s},
        F{u"SurvivorBase"_s, &A::SurvivorBase, &A::SetSurvivorBase, u"Survivor Base (Yearly)"_s, u"$,0.00"_s},
    };
    return fields;
}

// ------------------------------------------------------------- factory

namespace {

std::unique_ptr<TPensionAccount> NewFederalAccount(TRetirePerson* aPerson)
{
    return std::make_unique<TFederalAccount>(aPerson->ActMgr(), aPerson);
}

}   // namespace

void InstallFederalAccounts()
{
    SetFederalPensionAccountFactory(&NewFederalAccount);
}
