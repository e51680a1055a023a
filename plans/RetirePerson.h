#pragma once
// TRetirePerson: the client or the spouse of a projection case, the person
// that plan accounts and the driver work with. It supplies the plan
// operations of the person base. Until a pension plan is attached the person
// has no pension account: years of service come from the employment history
// (or straight from the service start when there is no history, up to the
// service end when one is given), every plan value is 0 and no Social
// Security model is used.
//
//     TRetireActMgr mgr;
//     TLifeExpectancyValues life;
//     TRetirePersons persons;
//     TRetirePerson* client = persons.AddPerson(&mgr, &life, csClient);
//     client->SetDOB(EncodeDate(1965, 3, 14));
//     client->YOSThrough(EncodeDate(2030, 6, 30));
#include "core/types/ObjectList.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/driver/RetireCalcs.h"

class TRetireAccount;

class TRetirePerson : public TRetirePersonBase
{
public:
    TRetirePerson(TRetireActMgr* aActMgr, TLifeExpectancyValues* aLifeExpect, TClientSpouse aClientSpouse);

    double GetRetireYOS() override;
    double GetPlanValueA() override { return 0; }
    double GetPlanValueB() override { return 0; }
    bool GetUsingSSModel() override { return false; }
    bool GetPlanFlag() override { return false; }
    void UpdatePlanValues() override {}

    double CalcBaseYOS(TYOSCalcType aYOSTime) override;
    double YOSBetween(TDateTime aStartDate, TDateTime aEndDate) override;
    double YOSThrough(TDateTime aEndDate) override;
    double YOSAtAge(double aAge) override;
    // The age at which aYOS years of service are reached; aMaxValue when
    // they never are or later.
    double AgeAtYOS(double aYOS, double aMaxValue) override;
    // As AgeAtYOS; with aQualifyForYOS a part-time period counts its share
    // of each year, otherwise every period counts whole years.
    double AgeAtQualifingYOS(double aYOS, double aMaxAge, bool aQualifyForYOS) override;
    // The date at which aYOS years of service are reached (the day after the
    // last day they count); 31 December 2199 when it never comes.
    TDateTime DateAtYOS(double aYOS) override;
    TDateTime DateAtQualifingYOS(double aYOS, double aQualifingYOS) override;

    // The years of service today.
    double CurrentYOS() { return CalcBaseYOS(yctCurrent); }

    // The kind of the person's pension account (0: none, 1: defined
    // benefit, 2: defined contribution) and the account; none so far.
    int PensionActType() const { return 0; }
    TRetireAccount* Pension() const { return nullptr; }
    TRetireAccount* DBAct() const { return nullptr; }

private:
    // The first day of service and the last (31 December 2199 when open).
    TDateTime ServiceStart() const;
    TDateTime ServiceEnd() const;
    bool Reached(TDateTime aDate) const;
};

// The persons of a projection case: the client at 0, the spouse at 1.
class TRetirePersons : public TObjectList<TRetirePerson>
{
public:
    // Creates the person and keeps it at its place (client first).
    TRetirePerson* AddPerson(TRetireActMgr* aActMgr, TLifeExpectancyValues* aLifeExpect, TClientSpouse aClientSpouse);
    TRetirePerson* Client() const;
    // Nil when the list holds the client only.
    TRetirePerson* Spouse() const;
    TRetirePerson* Persons(TClientSpouse aClientSpouse) const
    {
        return aClientSpouse == csSpouse ? Spouse() : Client();
    }
    // Copies the persons' values position by position (equal counts).
    void Assign(const TRetirePersons& aSource);
};

// How projection cases make their persons in the program: as TRetirePerson,
// answering the pension questions from the person's pension account (none
// until a plan is attached).
class TRetirePersonKind : public TRetireCasePersonKind
{
public:
    std::unique_ptr<TRetirePersonBase> CreatePerson(TRetireActMgr* aActMgr, TLifeExpectancyValues* aLifeExpect,
                                                    TClientSpouse aClientSpouse) const override;
    int PensionActType(TRetirePersonBase* aPerson) const override;
    TRetireAccount* PensionAct(TRetirePersonBase* aPerson) const override;
};

// Makes TRetirePersonKind the kind of every case that names none; called
// once at start-up.
void RegisterRetirePersonKind();
