#pragma once
// A concrete person for the engine's own tests. The pension-plan person
// lives above the engine, so these tests supply the plan operations
// themselves: service years come from the employment history (or straight
// from the service start when there is no history), every plan value is 0
// and no Social Security model is used.
//
//     TRetireActMgr mgr;
//     TLifeExpectancyValues life;
//     TTestPerson client(&mgr, csClient, &life);
//     client.SetDOB(EncodeDate(1965, 3, 14));
#include "core/DateRoutines.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/rules/EmploymentHistory.h"

#include <algorithm>

class TTestPerson : public TRetirePersonBase
{
public:
    TTestPerson(TRetireActMgr* aActMgr, TClientSpouse aClientSpouse, TLifeExpectancyValues* aLifeValues)
        : TRetirePersonBase(aActMgr, aClientSpouse, aLifeValues)
    {}

    double GetRetireYOS() override { return YOSThrough(RetireDate()); }
    double GetPlanValueA() override { return 0; }
    double GetPlanValueB() override { return 0; }
    bool GetUsingSSModel() override { return false; }
    bool GetPlanFlag() override { return false; }
    void UpdatePlanValues() override { ++PlanValueUpdates; }

    double CalcBaseYOS(TYOSCalcType aYOSTime) override
    {
        return YOSThrough(aYOSTime == yctRetirement ? RetireDate() : Date());
    }
    double YOSBetween(TDateTime aStartDate, TDateTime aEndDate) override
    {
        const TDateTime start = std::max(aStartDate, PlanHistory().StartDate());
        if (aEndDate < start)
            return 0;
        if (PlanHistory().HasHistory())
            return PlanHistory().YOSBetween(start, aEndDate);
        return YOSYears360Between(start, aEndDate);
    }
    double YOSThrough(TDateTime aEndDate) override { return YOSBetween(PlanHistory().StartDate(), aEndDate); }
    double YOSAtAge(double aAge) override { return YOSThrough(IncDateByYears(DOB(), aAge)); }
    double AgeAtYOS(double aYOS, double aMaxValue) override
    {
        const TDateTime at = DateAtYOS(aYOS);
        if (at >= EmploymentNoEndDate)
            return aMaxValue;
        return std::min(aMaxValue, Years360Between(at, DOB()));
    }
    double AgeAtQualifingYOS(double aYOS, double aMaxAge, bool aQualifyForYOS) override
    {
        const TDateTime at = DateAtQualifingYOS(aYOS, aQualifyForYOS ? 100 : 1);
        if (at >= EmploymentNoEndDate)
            return aMaxAge;
        return std::min(aMaxAge, Years360Between(at, DOB()));
    }
    TDateTime DateAtYOS(double aYOS) override
    {
        if (PlanHistory().HasHistory())
            return PlanHistory().DateAtYOS(aYOS);
        if (!(aYOS > 0))
            return PlanHistory().StartDate();
        return IncDateByYears(PlanHistory().StartDate(), aYOS);
    }
    TDateTime DateAtQualifingYOS(double aYOS, double aQualifingYOS) override
    {
        if (PlanHistory().HasHistory())
            return PlanHistory().DateAtQualifingYOS(aYOS, aQualifingYOS);
        return DateAtYOS(aYOS);
    }

    // How often UpdateValues asked for the plan values.
    int PlanValueUpdates = 0;
};
