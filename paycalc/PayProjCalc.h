#pragma once
// What every paycheck projection shares, without a window: which employer
// accounts a projection has (the TSA with its Roth part, the 457 with its
// Roth part), their names, and the assignment of one paycheck scenario's pay
// and contributions to the projection person (AssignPaycheckToClient). The
// projection frames and the projection data module (PayProjPrint.h) call
// these; nothing here needs a frame.
//
//   TPayProjRules::AssignPaycheckToClient(pitProposed1, false, person, paycheck);
//   person.DCAct()->RetireActBalance();      // projected with the proposal
//
// The projection person's accounts:
// - TSA: the person's defined-contribution account (DCAct), always;
// - TSA Roth: its Roth part, when the employer shows the TSA Roth;
// - 457: the single account of the person's plan-account list, when the
//   employer shows the 457 plan and that account is defined-contribution;
// - 457 Roth: that account's Roth part, when the employer shows it.
//
// Contribution changes as events: a change event's Tag holds the years it
// was assigned with (its base years); the cost of waiting moves each event
// to its base years plus the wait.
//
// Failures: a person without a TSA account, or an employer showing the 457
// plan to a person without a 457 account, raise Exception with a message
// that names what is missing; nothing has been changed then.
//
// QtCore only; window thread.
#include "core/PensionTypes.h"
#include "engine/accounts/ContribConfig.h"
#include "paycheck/ERRetSysContrib.h"
#include "paycheck/PaycheckPrompts.h"

#include <QString>

class TDCAccount;
class TDCRothAccount;
class TEmployer;
class TPayActContribChange;
class TPaycheck;
class TRetirePerson;

// Whether a Roth part of an employer's plan is shown.
class TERRothActVisible
{
public:
    // Not hidden and, for a custom plan, the plan's own Roth part; else
    // the negation of aHidden.
    static bool IsRothVisible(bool aHidden, const TERRetSysContrib& aSetup);
};

class TPayProjRules
{
public:
    // Without an employer every answer is false (the names empty).
    static bool GetHasTSARoth(const TEmployer* aEmployer);
    static bool GetHas457(const TEmployer* aEmployer);
    static bool GetHas457Roth(const TEmployer* aEmployer);
    static QString GetTSAName(const TEmployer* aEmployer);
    static QString Get457Name(const TEmployer* aEmployer);
    static QString GetTSARothName(const TEmployer* aEmployer);
    static QString Get457RothName(const TEmployer* aEmployer);

    // The person's accounts of the four pools for aEmployer; null when the
    // pool is absent.
    static TDCAccount* TSAAct(TRetirePerson& aPerson);
    static TDCRothAccount* TSARothAct(TRetirePerson& aPerson, const TEmployer* aEmployer);
    static TDCAccount* Four57Act(TRetirePerson& aPerson, const TEmployer* aEmployer);
    static TDCRothAccount* Four57RothAct(TRetirePerson& aPerson, const TEmployer* aEmployer);

    // ecmDollar -> radmDollar, ecmPercent -> radmPercentOfPay.
    static TRetireActDepMethod ProjectionMethod(TEEContribMethod aMethod);
    // The paycheck's contribution per check: percent of pay or dollars by
    // the account's method (the calculated values).
    static double TSAValue(TPaycheck& aPaycheck);
    static double TSARothValue(TPaycheck& aPaycheck);
    static double Four57Value(TPaycheck& aPaycheck);
    static double Four57RothValue(TPaycheck& aPaycheck);

    // The pre-tax part's share of the maximum, percent (see the quick-max
    // options of the paycheck).
    static double PreTaxShareOfMax(TPaycheck& aPaycheck);

    // Raises Exception when AssignPaycheckToClient would fail for lack of
    // an account; changes nothing.
    static void CheckAccounts(TRetirePerson& aClient, const TPaycheck& aPaycheck);
    // aPaycheck's pay, pay periods and contributions into aClient's
    // projection accounts. With aAssignToEvents the contributions become
    // change events from today (so that a later wait can move them);
    // otherwise the accounts' own methods and values. The proposed
    // scenarios add their planned future contribution changes.
    static void AssignPaycheckToClient(TPaycheckIllustrationType aScenario, bool aAssignToEvents,
                                       TRetirePerson& aClient, TPaycheck& aPaycheck);

    // A planned contribution change applied to an account's events and
    // yearly increase (TDCAccount or TDCRothAccount).
    static void ApplyContribChange(const TPayActContribChange& aChange, TCashContribDepositInc& aIncInfo,
                                   TCustomContribConfig& aConfig, TRetireActDepMethod aOwnMethod);
};
