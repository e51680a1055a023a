#pragma once
// TRetirePerson: the client or the spouse of a projection case, the person
// that plan accounts and the driver work with. It supplies the plan
// operations of the person base, owns the person's Social Security account
// and the account of the pension plan chosen for the person (PlanID), and
// keeps further pension accounts that callers add.
//
// Years of service come from the employment history (or straight from the
// service start when there is no history, up to the service end when one
// is given). With the YOS method rymDateYOS the agent gives the years
// reached at YOSDate instead (held in YOSThroughDate) and later years count
// from the day after YOSDate to the retirement date.
//
//     TRetireActMgr mgr;
//     TLifeExpectancyValues life;
//     TRetirePersons persons;
//     TRetirePerson* client = persons.AddPerson(&mgr, &life, csClient);
//     client->SetDOB(EncodeDate(1965, 3, 14));
//     client->SetPlanID(1201);            // a TDBAccount with plan 1201
//     client->DBAct()->Calculate();
//
// Plan choice (SetPlanID):
// - Choosing the ID already held does nothing: the account and its
//   customisations stay.
// - Otherwise the old account is freed; the plan type comes from
//   OnGetPensionPlanType when it answers, else from the installed
//   IPensionPlanLookup's PensionPlanType (the lookup sends custom IDs to the
//   custom plans, the others to the plan library). OnGetPensionAct may
//   supply the account; otherwise a TDBAccount (defined benefit; for the
//   federal plans the installed federal account, see below) or a
//   TDCAccount (defined contribution) is made and given a plan of its own,
//   built afresh by the lookup (LoadPensionPlan) so that it has its scripts.
//   The account is then initialised.
// - An ID with no plan, or a plan of another type, leaves the person
//   without an account.
#include "core/types/ObjectList.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/driver/RetireCalcs.h"
#include "plans/model/PensionPlan.h"

#include <functional>
#include <memory>

class TDBAccount;
class TDCAccount;
class TPensionAccount;
class TPensionAccounts;
class TRetireAccount;
class TRetirePerson;
class TSocialSecurityAct;

// Lets the owner decide the kind of a plan: sets aAssigned and aPlanType.
using TGetPensionPlanType =
    std::function<void(TRetirePerson* aSender, int aPlanID, bool& aAssigned, TPensionPlanType& aPlanType)>;
// Lets the owner supply the account of a plan (owned by the person from
// then on); null for none.
using TGetPensionAct =
    std::function<void(TRetirePerson* aSender, int aPlanID, TPensionPlanType aPlanType, TPensionAccount*& aAccount)>;

class TRetirePerson : public TRetirePersonBase
{
public:
    TRetirePerson(TRetireActMgr* aActMgr, TLifeExpectancyValues* aLifeExpect, TClientSpouse aClientSpouse);
    ~TRetirePerson() override;

    double GetRetireYOS() override;
    // The years of service today.
    double GetPlanValueA() override { return CurrentYOS(); }
    // The retirement years-of-service adjustment of the pension account.
    double GetPlanValueB() override { return RetireYOSAdjust(); }
    // The client's Social Security account (for the spouse: the client's)
    // uses the claiming scenario.
    bool GetUsingSSModel() override;
    // The pension account is running a plan script.
    bool GetPlanFlag() override;
    void UpdatePlanValues() override {}
    // The base copy; from another TRetirePerson also the Social Security
    // account, the plan choice, the pension account's settings and the added
    // accounts with their plans and settings.
    void Assign(const TRetirePersonBase& aItem) override;
    // Ignored while the manager calculates; otherwise the Social Security
    // and pension accounts are invalidated too.
    void Invalidate() override;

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

    // The years of service today. With the plan's scripts setting the end of
    // service, a changed account calculates first (here and in GetRetireYOS).
    double CurrentYOS();

    // The current and retirement years-of-service adjustments of the
    // pension account; 0 without one.
    double CurrYOSAdjust() const;
    double RetireYOSAdjust() const;

    // The plan choice; -1 for none.
    int PlanID() const { return FPlanID; }
    void SetPlanID(int aValue);
    // The kind of the chosen plan.
    TPensionPlanType PensionActType() const { return FPensionActType; }
    TSocialSecurityAct& SocialSecurity() const { return *FSocialSecurity; }
    // The account of the chosen plan (or null).
    TPensionAccount* PensionAct() const { return FPension.get(); }
    // As scripts see them: the first added account that is running a plan
    // script (of the kind asked for), else the chosen plan's account.
    TPensionAccount* Pension() const;
    TDBAccount* DBAct() const;
    TDCAccount* DCAct() const;
    TPensionAccounts& PensionAccounts() const { return *FPensionAccounts; }

    // The plan type of an ID (see the plan choice above).
    TPensionPlanType PlanTypeForID(int aPlanID);
    // The account for a plan: OnGetPensionAct's, else a new TDBAccount or
    // TDCAccount (owned by the caller); null for other types.
    std::unique_ptr<TPensionAccount> CreatePensionAccount(int aPlanID, TPensionPlanType aPlanType);
    // Adds an account of aPlanID to PensionAccounts (not initialised); null
    // when none can be made.
    TPensionAccount* AddPensionAccount(int aPlanID);
    // Adds this person to the account's plan scripts as "Person"; without
    // an account or plan OnPrepareScripts runs.
    void PrepareScripts(TPensionAccount* aPensionAct);

    const TGetPensionPlanType& OnGetPensionPlanType() const { return FOnGetPensionPlanType; }
    void SetOnGetPensionPlanType(const TGetPensionPlanType& aValue) { FOnGetPensionPlanType = aValue; }
    const TGetPensionAct& OnGetPensionAct() const { return FOnGetPensionAct; }
    void SetOnGetPensionAct(const TGetPensionAct& aValue) { FOnGetPensionAct = aValue; }
    const std::function<void(TRetirePerson*)>& OnPrepareScripts() const { return FOnPrepareScripts; }
    void SetOnPrepareScripts(const std::function<void(TRetirePerson*)>& aValue) { FOnPrepareScripts = aValue; }

private:
    // aCopy made the copy of aSource, one of the persons' accounts: the
    // settings and the plan's contents. An account its owner made without a
    // plan from the library (from the employer's setup) first takes a clone
    // of aSource's plan, as long as the two accounts are of one class.
    void AssignPensionAccount(TPensionAccount& aCopy, const TPensionAccount& aSource);
    // A copy of the plan the lookup holds for aPlanID; null for none.
    static std::unique_ptr<TPensionPlan> LookUpPlan(int aPlanID);

    // The first day of service and the last (31 December 2199 when open).
    TDateTime ServiceStart() const;
    TDateTime ServiceEnd() const;
    bool Reached(TDateTime aDate) const;
    void CalcPensionForYOS();
    // The last day of service: the defined-benefit account's separation
    // date, else the retirement date.
    TDateTime YOSEndDate();
    // Years of service given at a date (YOSMethod rymDateYOS): YOSThroughDate
    // holds the years reached at YOSDate.
    bool UsesDateYOS() const;
    // The years from aStart through aEnd by the history or on 30/360.
    double DateYOSYearsBetween(TDateTime aStart, TDateTime aEnd) const;
    TDateTime DateAtDateYOS(double aYOS) const;
    // 1 January 1940.
    static constexpr TDateTime EarliestDOEForYOS = 14611;

    TPensionPlanType FPensionActType = pptNone;
    std::unique_ptr<TSocialSecurityAct> FSocialSecurity;
    std::unique_ptr<TPensionAccount> FPension;
    int FPlanID = -1;
    TDBAccount* FDBAct = nullptr;
    TDCAccount* FDCAct = nullptr;
    std::unique_ptr<TPensionAccounts> FPensionAccounts;
    TGetPensionPlanType FOnGetPensionPlanType;
    TGetPensionAct FOnGetPensionAct;
    std::function<void(TRetirePerson*)> FOnPrepareScripts;
};

// The federal plans (CSRS 439, FERS 440, CSRS Offset 441) get the federal
// annuity account, which lives in a higher layer: that layer installs its
// factory here at start-up. Without one a federal plan gets a plain
// defined-benefit account.
using TFederalPensionAccountFactory = std::unique_ptr<TPensionAccount> (*)(TRetirePerson* aPerson);
void SetFederalPensionAccountFactory(TFederalPensionAccountFactory aFactory);
TFederalPensionAccountFactory FederalPensionAccountFactory();

// The raise description of scripts and reports: "3%, every other year
// skipping this year's raise", "2.5% per year, but not before 1/1/2030",
// "No raises until retirement." for no raise.
QString GetRaiseDescrip(TPreRetireRaiseMethod aMethod, double aPercent, TDateTime aStartDate, bool aHadRaiseThisYear);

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
