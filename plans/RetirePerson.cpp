#include "plans/RetirePerson.h"

#include "core/DateRoutines.h"
#include "core/types/Exception.h"
#include "engine/rules/EmploymentHistory.h"

#include <algorithm>

TRetirePerson::TRetirePerson(TRetireActMgr* aActMgr, TLifeExpectancyValues* aLifeExpect, TClientSpouse aClientSpouse)
    : TRetirePersonBase(aActMgr, aClientSpouse, aLifeExpect)
{}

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

double TRetirePerson::GetRetireYOS()
{
    return CalcBaseYOS(yctRetirement);
}

double TRetirePerson::CalcBaseYOS(TYOSCalcType aYOSTime)
{
    return YOSThrough(aYOSTime == yctRetirement ? RetireDate() : Date());
}

double TRetirePerson::YOSBetween(TDateTime aStartDate, TDateTime aEndDate)
{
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
    return YOSBetween(ServiceStart(), aEndDate);
}

double TRetirePerson::YOSAtAge(double aAge)
{
    return YOSThrough(IncDateByYears(DOB(), aAge));
}

TDateTime TRetirePerson::DateAtYOS(double aYOS)
{
    TDateTime result;
    if (PlanHistory().HasHistory())
        result = PlanHistory().DateAtYOS(aYOS);
    else if (!(aYOS > 0))
        result = ServiceStart();
    else
        result = IncDateByYears(ServiceStart(), aYOS);
    return Reached(result) ? result : EmploymentNoEndDate;
}

TDateTime TRetirePerson::DateAtQualifingYOS(double aYOS, double aQualifingYOS)
{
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
    return person ? person->PensionActType() : 0;
}

TRetireAccount* TRetirePersonKind::PensionAct(TRetirePersonBase* aPerson) const
{
    const auto* person = dynamic_cast<const TRetirePerson*>(aPerson);
    return person ? person->Pension() : nullptr;
}

void RegisterRetirePersonKind()
{
    static const TRetirePersonKind kind;
    SetDefaultRetireCasePersonKind(&kind);
}
