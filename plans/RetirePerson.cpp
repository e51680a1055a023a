#include "plans/RetirePerson.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/rules/EmploymentHistory.h"
#include "plans/PensionPlanLookup.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/PensionAccount.h"
#include "plans/plandata/PensionPlanData.h"
#include "plans/accounts/SSAccount.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

using namespace Qt::StringLiterals;

TRetirePerson::TRetirePerson(TRetireActMgr* aActMgr, TLifeExpectancyValues* aLifeExpect, TClientSpouse aClientSpouse)
    : TRetirePersonBase(aActMgr, aClientSpouse, aLifeExpect),
      FSocialSecurity(std::make_unique<TSocialSecurityAct>(aActMgr, this)),
      FPensionAccounts(std::make_unique<TPensionAccounts>())
{}

TRetirePerson::~TRetirePerson()
{
    FPensionAccounts.reset();
    FSocialSecurity.reset();
    FPension.reset();
}

// ---------------------------------------------------------------- plan choice

std::unique_ptr<TPensionPlan> TRetirePerson::LookUpPlan(int aPlanID)
{
    IPensionPlanLookup* lookup = PensionPlanLookup();
    // The account owns its plan and the agent customises it: a plan of its
    // own, built with its scripts.
    return lookup ? lookup->LoadPensionPlan(aPlanID) : nullptr;
}

TPensionPlanType TRetirePerson::PlanTypeForID(int aPlanID)
{
    if (FOnGetPensionPlanType)
    {
        bool assigned = false;
        TPensionPlanType type = pptNone;
        FOnGetPensionPlanType(this, aPlanID, assigned, type);
        if (assigned)
            return type;
    }
    IPensionPlanLookup* lookup = PensionPlanLookup();
    return lookup ? lookup->PensionPlanType(aPlanID) : pptNone;
}

namespace {

TFederalPensionAccountFactory GFederalPensionAccountFactory = nullptr;

// The person's own account for a plan type; null for other types.
std::unique_ptr<TPensionAccount> NewPensionAccount(TRetirePerson* aPerson, int aPlanID, TPensionPlanType aPlanType)
{
    switch (aPlanType)
    {
    case pptDB:
        if (GFederalPensionAccountFactory && GetIsFederalPlan(aPlanID))
            if (std::unique_ptr<TPensionAccount> federal = GFederalPensionAccountFactory(aPerson))
                return federal;
        return std::make_unique<TDBAccount>(aPerson->ActMgr(), aPerson);
    case pptDC: return std::make_unique<TDCAccount>(aPerson->ActMgr(), aPerson);
    default: return nullptr;
    }
}

}   // namespace

std::unique_ptr<TPensionAccount> TRetirePerson::CreatePensionAccount(int aPlanID, TPensionPlanType aPlanType)
{
    if (FOnGetPensionAct)
    {
        TPensionAccount* supplied = nullptr;
        FOnGetPensionAct(this, aPlanID, aPlanType, supplied);
        if (supplied)
            return std::unique_ptr<TPensionAccount>(supplied);
    }
    return NewPensionAccount(this, aPlanID, aPlanType);
}

void TRetirePerson::SetPlanID(int aValue)
{
    if (aValue == FPlanID)
        return;
    FPlanID = aValue;
    FDBAct = nullptr;
    FDCAct = nullptr;
    FPension.reset();
    FPensionActType = PlanTypeForID(aValue);

    TPensionAccount* supplied = nullptr;
    if (FOnGetPensionAct)
        FOnGetPensionAct(this, FPlanID, FPensionActType, supplied);
    if (supplied)
        FPension.reset(supplied);
    else
    {
        // The owner was asked just now: it is not asked again. A plan that
        // fails to load leaves the person without an account.
        std::unique_ptr<TPensionAccount> account = NewPensionAccount(this, FPlanID, FPensionActType);
        if (account)
            account->SetPlan(LookUpPlan(FPlanID));
        FPension = std::move(account);
    }
    if (FPension)
    {
        if (FPension->IsDBAccount())
            FDBAct = static_cast<TDBAccount*>(FPension.get());
        else if (FPension->IsDCAccount())
            FDCAct = static_cast<TDCAccount*>(FPension.get());

        FPension->Initialize();
    }
    PrepareScripts(FPension.get());
}

TPensionAccount* TRetirePerson::AddPensionAccount(int aPlanID)
{
    std::unique_ptr<TPensionAccount> account = CreatePensionAccount(aPlanID, PlanTypeForID(aPlanID));
    if (!account)
        return nullptr;
    account->SetPlan(LookUpPlan(aPlanID));
    TPensionAccount* result = account.get();
    FPensionAccounts->Add(account.release());
    PrepareScripts(result);
    return result;
}

void TRetirePerson::PrepareScripts(TPensionAccount* aPensionAct)
{
    if (aPensionAct && aPensionAct->Plan())
        aPensionAct->Plan()->CustomPensionCalcs().AddObjectToScript(u"Person"_s, this, u"TRetirePerson"_s);
    else if (FOnPrepareScripts)
        FOnPrepareScripts(this);
}

TPensionAccount* TRetirePerson::Pension() const
{
    for (TPensionAccount* act : *FPensionAccounts)
        if (act->GetRunningScript())
            return act;
    return FPension.get();
}

TDBAccount* TRetirePerson::DBAct() const
{
    for (TPensionAccount* act : *FPensionAccounts)
        if (act->GetRunningScript() && act->IsDBAccount())
            return static_cast<TDBAccount*>(act);
    return FDBAct;
}

TDCAccount* TRetirePerson::DCAct() const
{
    for (TPensionAccount* act : *FPensionAccounts)
        if (act->GetRunningScript() && act->IsDCAccount())
            return static_cast<TDCAccount*>(act);
    return FDCAct;
}

double TRetirePerson::CurrYOSAdjust() const
{
    return FPension && FPensionActType != pptNone ? FPension->GetCurrYOSAdjust() : 0;
}

double TRetirePerson::RetireYOSAdjust() const
{
    return FPension && FPensionActType != pptNone ? FPension->GetRetireYOSAdjust() : 0;
}

bool TRetirePerson::GetUsingSSModel()
{
    const TRetirePerson* client = this;
    if (ClientSpouse() == csSpouse)
        client = ActMgr() ? dynamic_cast<const TRetirePerson*>(ActMgr()->Client()) : nullptr;
    return client && client->SocialSecurity().StartMethod() == sssmScenario;
}

bool TRetirePerson::GetPlanFlag()
{
    return FPension && FPension->GetRunningScript();
}

void TRetirePerson::Assign(const TRetirePersonBase& aItem)
{
    if (&aItem == this)
        return;
    TRetirePersonBase::Assign(aItem);
    const auto* src = dynamic_cast<const TRetirePerson*>(&aItem);
    if (!src)
        return;
    FSocialSecurity->Assign(*src->FSocialSecurity);
    SetPlanID(src->FPlanID);
    if (src->FPension && FPension)
        AssignPensionAccount(*FPension, *src->FPension);
    // A copy, not an addition: copying again must not pile up accounts.
    // Each added account is made afresh for its plan, then given the
    // source's settings: a case copied to project beside the case must
    // project the same.
    FPensionAccounts->Clear();
    for (const TPensionAccount* act : *src->FPensionAccounts)
        if (TPensionAccount* copy = AddPensionAccount(act->PlanID()))
            AssignPensionAccount(*copy, *act);
}

void TRetirePerson::AssignPensionAccount(TPensionAccount& aCopy, const TPensionAccount& aSource)
{
    if (!aCopy.Plan() && aSource.Plan() && typeid(aCopy) == typeid(aSource))
    {
        aCopy.SetPlan(aSource.Plan()->CreateClone());
        PrepareScripts(&aCopy);
    }
    aCopy.Assign(aSource);
}

void TRetirePerson::Invalidate()
{
    // A calculation must not be disturbed by its own invalidations.
    if (ActMgr() && ActMgr()->Calculating())
        return;
    TRetirePersonBase::Invalidate();
    FSocialSecurity->Invalidate();
    if (FPension)
        FPension->Invalidate();
}

TDateTime TRetirePerson::ServiceStart() const
{
    return PlanHistory().StartDate();
}

TDateTime TRetirePerson::ServiceEnd() const
{
    return YOSThroughDate() > 0 ? YOSThroughDate() : EmploymentNoEndDate;
}

bool TRetirePerson::Reached(TDateTime aDate) const
{
    // The years are reached the day after the last day of service counted.
    return aDate <= ServiceEnd() + 1;
}

void TRetirePerson::CalcPensionForYOS()
{
    // The plan's scripts may move the end of service while the account
    // calculates: the years are read after that.
    if (FPension && FPension->GetDirty() && !FPension->Calculating() && FPension->Plan() &&
        FPension->Plan()->ScriptsYOSEndDate())
        FPension->Calculate();
}

double TRetirePerson::GetRetireYOS()
{
    CalcPensionForYOS();
    return CalcBaseYOS(yctRetirement);
}

double TRetirePerson::CurrentYOS()
{
    CalcPensionForYOS();
    return CalcBaseYOS(yctCurrent);
}

bool TRetirePerson::UsesDateYOS() const
{
    return YOSMethod() == rymDateYOS;
}

double TRetirePerson::DateYOSYearsBetween(TDateTime aStart, TDateTime aEnd) const
{
    if (aEnd < aStart)
        return 0;
    if (PlanHistory().HasHistory())
        return PlanHistory().YOSBetween(aStart, aEnd);
    return YOSYears360Between(aStart, aEnd);
}

TDateTime TRetirePerson::YOSEndDate()
{
    // Service ends when the person leaves the defined-benefit plan's employer.
    if (FPensionActType == pptDB && FDBAct)
        return FDBAct->SeparationDate();
    return RetireDate();
}

double TRetirePerson::CalcBaseYOS(TYOSCalcType aYOSTime)
{
    TDateTime end = YOSEndDate();
    if (aYOSTime == yctCurrent)
        end = std::min(end, Date());
    if (!UsesDateYOS())
        return YOSThrough(end);
    // The agent gave the years reached at YOSDate; later years count from
    // the day after it.
    if (end <= YOSDate())
        return YOSThroughDate();
    return YOSThroughDate() + DateYOSYearsBetween(YOSDate() + 1, end);
}

double TRetirePerson::YOSBetween(TDateTime aStartDate, TDateTime aEndDate)
{
    if (UsesDateYOS())
    {
        const TDateTime end = aEndDate < 0 ? YOSEndDate() : std::min(aEndDate, YOSEndDate());
        return DateYOSYearsBetween(std::max(aStartDate, YOSDate() + 1), end);
    }
    const TDateTime start = std::max(aStartDate, ServiceStart());
    const TDateTime end = std::min(aEndDate, ServiceEnd());
    if (end < start)
        return 0;
    if (PlanHistory().HasHistory())
        return PlanHistory().YOSBetween(start, end);
    return YOSYears360Between(start, end);
}

double TRetirePerson::YOSThrough(TDateTime aEndDate)
{
    if (!UsesDateYOS())
        return YOSBetween(ServiceStart(), aEndDate);
    const TDateTime end = std::min(aEndDate, YOSEndDate());
    double result;
    if (end <= YOSDate())
        // Back from the given years: whole years of 365.25 days.
        result = YOSThroughDate() - std::trunc((YOSDate() - (end + 1)) / 365.25);
    else
        result = YOSBetween(YOSDate() + 1, end) + YOSThroughDate();
    return std::max(0.0, result);
}

double TRetirePerson::YOSAtAge(double aAge)
{
    if (!UsesDateYOS())
        return YOSThrough(IncDateByYears(DOB(), aAge));
    const TDateTime at = IncDateByYears(DOB(), aAge);
    if (YOSEndDate() <= at)
        return CalcBaseYOS(yctRetirement);
    const TDateTime end = LastDayOfMonthDate(at);
    if (end < YOSDate())
        return YOSThroughDate();
    return YOSThroughDate() + DateYOSYearsBetween(YOSDate() + 1, end) + RetireYOSAdjust();
}

TDateTime TRetirePerson::DateAtYOS(double aYOS)
{
    // An employment date before 1940 is no real one (no date at all is
    // left to the employment history).
    if (DOE() > 0 && DOE() < EarliestDOEForYOS)
        return 0;
    if (UsesDateYOS())
        return DateAtDateYOS(aYOS);
    TDateTime result;
    if (PlanHistory().HasHistory())
        result = PlanHistory().DateAtYOS(aYOS);
    else if (!(aYOS > 0))
        result = ServiceStart();
    else
        result = IncDateByYears(ServiceStart(), aYOS);
    return Reached(result) ? result : EmploymentNoEndDate;
}

TDateTime TRetirePerson::DateAtDateYOS(double aYOS) const
{
    // The years beyond those reached at YOSDate count from the day after
    // it; like the other counts, reached on the day after the last day.
    const double y = aYOS - RetireYOSAdjust() - YOSThroughDate();
    if (y <= 0)
        return YOSDate();
    return IncDateByYears(YOSDate() + 1, y);
}

TDateTime TRetirePerson::DateAtQualifingYOS(double aYOS, double aQualifingYOS)
{
    if (UsesDateYOS())
        return DateAtDateYOS(aYOS);
    if (!PlanHistory().HasHistory())
        return DateAtYOS(aYOS);
    const TDateTime result = PlanHistory().DateAtQualifingYOS(aYOS, aQualifingYOS);
    return Reached(result) ? result : EmploymentNoEndDate;
}

double TRetirePerson::AgeAtYOS(double aYOS, double aMaxValue)
{
    const TDateTime at = DateAtYOS(aYOS);
    if (at >= EmploymentNoEndDate)
        return aMaxValue;
    return std::min(aMaxValue, Years360Between(at, DOB()));
}

double TRetirePerson::AgeAtQualifingYOS(double aYOS, double aMaxAge, bool aQualifyForYOS)
{
    const TDateTime at = DateAtQualifingYOS(aYOS, aQualifyForYOS ? 100 : 1);
    if (at >= EmploymentNoEndDate)
        return aMaxAge;
    return std::min(aMaxAge, Years360Between(at, DOB()));
}

void SetFederalPensionAccountFactory(TFederalPensionAccountFactory aFactory)
{
    GFederalPensionAccountFactory = aFactory;
}

TFederalPensionAccountFactory FederalPensionAccountFactory()
{
    return GFederalPensionAccountFactory;
}


QString GetRaiseDescrip(TPreRetireRaiseMethod aMethod, double aPercent, TDateTime aStartDate, bool aHadRaiseThisYear)
{
    if (!(aPercent > 0))
        return u"No raises until retirement."_s;
    const QString text = FormatTrimmedPercent(aPercent, 2);
    switch (aMethod)
    {
    case prrmEveryOtherYear:
        return u"%1, every other year skipping %2 year's raise"_s.arg(text, aHadRaiseThisYear ? u"next"_s : u"this"_s);
    case prrmEveryThirdYear:
        return u"%1, every third year with the next raise in %2"_s.arg(
            text, QString::number(GetRaiseOffsetYear(prrmEveryThirdYear, aHadRaiseThisYear)));
    case prrmWaitUntilDate:
        if (std::trunc(aStartDate) > std::trunc(Date()))
            return u"%1 per year, but not before %2"_s.arg(text, DateToStr(aStartDate));
        return text;
    default: return text;
    }
}

// ---------------------------------------------------------------------------
// TRetirePersons

TRetirePerson* TRetirePersons::AddPerson(TRetireActMgr* aActMgr, TLifeExpectancyValues* aLifeExpect,
                                         TClientSpouse aClientSpouse)
{
    for (const TRetirePerson* p : *this)
        if (p->ClientSpouse() == aClientSpouse)
            throw EListError(QStringLiteral("The household has that person already"));
    auto* person = new TRetirePerson(aActMgr, aLifeExpect, aClientSpouse);
    if (aClientSpouse == csClient)
        Insert(0, person);
    else
        Add(person);
    return person;
}

TRetirePerson* TRetirePersons::Client() const
{
    return Count() > 0 && Items(0)->ClientSpouse() == csClient ? Items(0) : nullptr;
}

TRetirePerson* TRetirePersons::Spouse() const
{
    for (TRetirePerson* p : *this)
        if (p->ClientSpouse() == csSpouse)
            return p;
    return nullptr;
}

void TRetirePersons::Assign(const TRetirePersons& aSource)
{
    if (&aSource == this)
        return;
    const int n = std::min(Count(), aSource.Count());
    for (int i = 0; i < n; ++i)
        Items(i)->Assign(*aSource.Items(i));
}

std::unique_ptr<TRetirePersonBase> TRetirePersonKind::CreatePerson(TRetireActMgr* aActMgr,
                                                                   TLifeExpectancyValues* aLifeExpect,
                                                                   TClientSpouse aClientSpouse) const
{
    return std::make_unique<TRetirePerson>(aActMgr, aLifeExpect, aClientSpouse);
}

int TRetirePersonKind::PensionActType(TRetirePersonBase* aPerson) const
{
    const auto* person = dynamic_cast<const TRetirePerson*>(aPerson);
    return person ? static_cast<int>(person->PensionActType()) : 0;
}

TRetireAccount* TRetirePersonKind::PensionAct(TRetirePersonBase* aPerson) const
{
    const auto* person = dynamic_cast<const TRetirePerson*>(aPerson);
    return person ? person->PensionAct() : nullptr;
}

void RegisterRetirePersonKind()
{
    static const TRetirePersonKind kind;
    SetDefaultRetireCasePersonKind(&kind);
}
