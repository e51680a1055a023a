#pragma once
// Which rows of one person's Gap Analysis input show, and with which
// captions: the decisions of the person fields' UpdateControls and
// UpdateRetirePrompts as a function of plain values, so that they are
// tested without widgets and the widgets only apply the result.
//
//     TQGVisibilityInput in;
//     in.Input = &personInput;              // the person's values
//     in.Plan = QGPlanFacts(person);       // what the chosen plan allows
//     in.HasSpouse = true;
//     const TQGPersonVisibility vis = QGPersonVisibility(in);
//     vis.Visible(u"liDOE"_s);               // false with the YOS-date method
//     vis.Caption(u"liPaycheckIncome"_s);    // "Current Monthly Gross Income"
//
// Items are named as the layout items and groups of the person fields
// ("liDOE", "lgDCPlanFields", "liActPayoutROR", ...). An item the result
// does not list is not governed by these rules (Visible answers false,
// Caption an empty text: the item keeps its own caption).
#include "core/PensionTypes.h"
#include "core/types/DateTime.h"
#include "engine/accounts/RetireTypes.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class TRetirePerson;
struct TQGPersonInput;

// The person's plan kind as the rules distinguish it.
enum TQGPlanKind
{
    qgpkNone = 0,
    qgpkDB = 1,
    qgpkDC = 2,
    qgpkDCRoth = 3
};

// One employee class of a profit-sharing employer contribution.
struct TQGEmployeeClass
{
    QString Name;
    double Rate = 0;
};

// What the person's plan and its account allow, read once from the
// account (QGPlanFacts) so that the rules need no plan objects.
struct TQGPlanFacts
{
    // The chosen plan id (0: none) and whether the plan library still has
    // it; Kind is qgpkNone for a plan that is gone.
    int PlanID = 0;
    bool PlanKnown = true;
    QString PlanName;
    TQGPlanKind Kind = qgpkNone;
    bool AllowsDateYOS = false;
    bool RequiresDOE = false;
    bool RequiresDOB = false;
    // DB: the additions the plan allows, and whether its definition offers
    // a paying cash account.
    bool AllowsAddFunds = false;
    bool AllowsAddCreditingYOS = false;
    bool AllowsAddQualifyingYOS = false;
    bool OffersPayingCashAct = false;
    // DC: employee contributions (the account and its plan allow them), a
    // mandatory rate, the pre-tax percent of the maximum.
    bool AllowsEEContrib = false;
    bool EEContribMandatory = false;
    double MandatoryRate = 0;
    bool RequiresPreTaxPercentOfMax = false;
    // Employer contribution.
    bool HasERContrib = false;
    bool AllowsERContrib = false;
    bool ERMatchEditable = false;
    bool ERPercentEditable = false;
    std::vector<TQGEmployeeClass> EmployeeClasses;
    // Custom pension input (custom prompts) and the plan's warning note.
    bool HasCustomInput = false;
    QString Warning;

    bool IsDB() const { return Kind == qgpkDB; }
    bool IsDC() const { return Kind == qgpkDC || Kind == qgpkDCRoth; }
    bool HasRothAct() const { return Kind == qgpkDCRoth; }
};

// The facts of the person's current plan account; a person without an
// account gives Kind qgpkNone (PlanKnown false when PlanID names a plan the
// library does not have).
TQGPlanFacts QGPlanFacts(const TRetirePerson& aPerson, int aPlanID);

struct TQGVisibilityInput
{
    const TQGPersonInput* Input = nullptr;
    TQGPlanFacts Plan;
    bool IsClient = true;
    // The partner takes part in the illustration.
    bool HasSpouse = false;
    bool AllowSocialSecurity = true;
    bool UseRiskProfile = false;
    bool ShowDetailFields = true;
    // "PENSION_CONFIG": the additions and the payout start always shown.
    bool AlwaysShowDBAddFundsYOS = false;
    bool AlwaysShowCashActPayoutStartMethod = false;
    // The DB plan's cash accounts paid out at retirement after the last
    // calculation (the distributions group shows with one).
    int PayingCashActs = 0;
    // The retirement year's range of a payout start date.
    TDateTime DistStartMin = 0;
    TDateTime DistStartMax = 0;
};

struct TQGItemState
{
    bool Visible = false;
    // Empty: the item keeps its own caption.
    QString Caption;
    // Drawn with the skin's error look (a limit holding 0).
    bool ErrorLook = false;
    // A group shows its border.
    bool Border = false;
    // A group shows its children as tabs.
    bool Tabbed = false;
};

// The number editor of a row whose format and range follow the choices.
struct TQGNumberEditor
{
    QString Format;
    int Decimals = 2;
    double Max = 0;
};

class TQGPersonVisibility
{
public:
    bool Visible(const QString& aItem) const;
    QString Caption(const QString& aItem) const;
    const TQGItemState* Item(const QString& aItem) const;
    // Every item the rules decide, in a stable order.
    QStringList Items() const;

    void Set(const QString& aItem, bool aVisible, const QString& aCaption = QString());
    TQGItemState& State(const QString& aItem);

    // The payout rate editor ("Annuity Rate" in dollars up to 50, else a
    // rate of return up to 12 %) and the payout percent's maximum.
    TQGNumberEditor PayoutRateEditor;
    double PayoutPercentMax = 100;
    // The date-of-entry button is a drop-down (the plan allows the
    // YOS-date method) rather than an ellipsis.
    bool DOEButtonDropDown = false;
    // The payout start method is offered (else it reads sdsmAtRetirement).
    bool PayoutStartApplies = false;
    // The employee classes offered and the one to choose (the lowest rate
    // when the stored one is not among them).
    QStringList EmployeeClasses;
    QString EmployeeClass;

private:
    QHash<QString, TQGItemState> FItems;
    QStringList FOrder;
};

TQGPersonVisibility QGPersonVisibility(const TQGVisibilityInput& aIn);

struct TQGHouseholdInput;
// The household rows of the client frame: one inflation rate or the two,
// the need by its method (one row without the spouse, the joint text with
// the spouse), the spouse's tab, and the rows this input never shows (flat
// tax, glide path, risk profile, program).
TQGPersonVisibility QGHouseholdVisibility(const TQGHouseholdInput& aHousehold, bool aSingleInflation);

// Values the shown editors cannot hold, lowered into their ranges: the
// payout rate and percent to their maxima, a shown start date into the
// retirement year's range, the employee class to the one offered.
void QGApplyEditorLimits(TQGPersonInput& aInput, const TQGPersonVisibility& aVis, const TQGVisibilityInput& aIn);

// The mandatory-contribution note: "Note: Participant makes a mandatory
// contribution of 5.25% of gross pay." (4 decimals, trailing zeros trimmed).
QString QGMandatoryContribNote(double aRate);

// True when the date of entry is shown: for DB unless the plan allows the
// YOS-date method and it is chosen; for DC when the plan requires a date of
// entry and the YOS-date method is not chosen.
bool QGDOEVisible(const TQGPlanFacts& aPlan, TRetireYOSMethod aYOSMethod);

// The Social Security start methods offered: (value, text) pairs. The last,
// "Orrivan Social Security Models", only for the client and only when there
// are stored scenarios.
std::vector<std::pair<TSocialSecurityStartMethod, QString>> QGSocialSecurityStartMethods(bool aIsClient,
                                                                                         int aScenarioCount);
// The start method kept after the list changed: sssmScenario falls back to
// sssmRetireAge when no longer offered.
TSocialSecurityStartMethod QGKeptStartMethod(TSocialSecurityStartMethod aMethod, bool aIsClient, int aScenarioCount);

// The payout method read from the box: a method not among the available
// ones becomes the default when that is available (or none is), else
// rpmAsNeeded when available, else the first available from 0 to 10, else
// rpmAsNeeded. aReplaced tells whether it changed.
TRetirePayoutMethod QGChosenPayoutMethod(int aStored, const TRetirePayoutMethodSet& aAvailable,
                                         TRetirePayoutMethod aDefault, bool* aReplaced = nullptr);
// The methods the payout box offers: the available ones without the TSP annuity.
TRetirePayoutMethodSet QGOfferedPayoutMethods(const TRetirePayoutMethodSet& aAvailable);
