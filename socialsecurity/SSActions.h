#pragma once
// Claiming actions: what a person files for and when (a standard
// application, spousal or survivor benefits, file and suspend, a restricted
// application, benefits already received, the recomputations at FRA for
// months the earnings test withheld). A person's actions form a TSSActions
// list kept in date order; scenario calculation asks which are in force at
// each month and writes amounts and notes into them.
//
//   TSSActions actions(&person);
//   actions.Add(new TSSAction(ssaFile, EncodeDate(2030, 3, 17), 1500.40, -12));   // dated March 1
//   TSSActions inForce(&person, false);
//   TDateTime next = 0;
//   actions.GetActionsForDate(EncodeDate(2031, 1, 1), inForce, next);
//
// Dates are always the first day of a month (0 stays 0). Amounts are
// doubles in dollars, as the scenario engine works.
#include "core/types/DateTime.h"
#include "socialsecurity/SSBlockPool.h"
#include "socialsecurity/SocialSecurityTypes.h"

#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

class TSSBasePerson;

// The sentences scenario calculation adds as notes.
extern const QString SSEarningsTestNote;
extern const QString SSGPOReductionNote;

class TSSAction;
// The blocks of actions (the recomputation's included).
using TSSActionPool = TSSBlockPool<TSSAction, 144, 1024>;

class TSSAction
{
public:
    // A grid makes and frees a few actions for every scenario.
    static void* operator new(std::size_t aSize) { return TSSActionPool::Allocate(aSize); }
    static void operator delete(void* aBlock, std::size_t aSize) { TSSActionPool::Free(aBlock, aSize); }

    TSSAction(TSSActionType aType, TDateTime aDate, double aIncome, int aMonthsEarly);
    // A copy of aAction.
    explicit TSSAction(const TSSAction& aAction);
    virtual ~TSSAction() = default;
    TSSAction& operator=(const TSSAction&) = delete;

    TSSActionType ActionType() const { return FActionType; }
    TDateTime Date() const { return FDate; }
    // Moves the date to the first day of its month (0 stays 0).
    void SetDate(TDateTime aValue);
    int DateInt() const { return FDateInt; }
    // The person's age at the action (set by the list).
    int Years() const { return FYears; }
    int Months() const { return FMonths; }
    // aDOB: the date of birth the age was figured from, which spares the
    // lists figuring it again (NaN: none).
    void SetAge(int aYears, int aMonths, TDateTime aDOB = std::numeric_limits<double>::quiet_NaN())
    {
        FYears = aYears;
        FMonths = aMonths;
        FAgeDOB = aDOB;
    }
    bool AgeFiguredFrom(TDateTime aDOB) const { return FAgeDOB == aDOB; }
    // The monthly amount the action starts; an action without a positive
    // amount is never in force.
    double Income() const { return FIncome; }
    void SetIncome(double aValue) { FIncome = aValue; }
    double IncomeFV() const { return FIncomeFV; }
    void SetIncomeFV(double aValue) { FIncomeFV = aValue; }
    double DisplayIncome() const { return FDisplayIncome; }
    void SetDisplayIncome(double aValue) { FDisplayIncome = aValue; }
    int MonthsEarly() const { return FMonthsEarly; }
    void SetMonthsEarly(int aValue) { FMonthsEarly = aValue; }
    // The amounts that replace Income from January of a later year (in
    // year order): the delayed credits of the claim's year and the
    // recomputations with later earnings. StepsSet tells whether they were
    // figured (a stored action has none until its scenario figures them).
    const std::vector<TSSIncomeStep>& Steps() const { return FSteps; }
    bool StepsSet() const { return FStepsSet; }
    void SetSteps(std::vector<TSSIncomeStep> aSteps)
    {
        FSteps = std::move(aSteps);
        FStepsSet = true;
    }
    // The amount in force in aYear, before cost-of-living increases.
    double IncomeForYear(int aYear) const
    {
        double income = FIncome;
        for (const TSSIncomeStep& step : FSteps)
            if (step.Year <= aYear)
                income = step.Income;
        return income;
    }
    bool SubjectToGPO() const { return FSubjectToGPO; }
    QStringList& Notes() { return FNotes; }
    const QStringList& Notes() const { return FNotes; }

    bool HasEarningsTestNote() const { return FNotes.contains(SSEarningsTestNote); }
    bool HasGPOReductionNote() const { return FNotes.contains(SSGPOReductionNote); }

    virtual void Assign(const TSSAction& aAction);

private:
    TSSActionType FActionType;
    TDateTime FDate = 0;
    int FDateInt = 0;
    int FYears = 0;
    int FMonths = 0;
    TDateTime FAgeDOB = std::numeric_limits<double>::quiet_NaN();
    double FIncome = 0;
    double FIncomeFV = 0;
    double FDisplayIncome = 0;
    int FMonthsEarly = 0;
    bool FSubjectToGPO = false;
    QStringList FNotes;
    std::vector<TSSIncomeStep> FSteps;
    bool FStepsSet = false;
};

// The recomputation at FRA of a benefit withheld under the earnings test,
// with the months withheld.
class TSSPIAAdjAction : public TSSAction
{
public:
    using TSSAction::TSSAction;
    explicit TSSPIAAdjAction(const TSSAction& aAction);

    int EarnedIncomeAdjMonths() const { return FEarnedIncomeAdjMonths; }
    void IncEarnedIncomeAdjMonths() { ++FEarnedIncomeAdjMonths; }
    void ResetEarnedIncomeAdjMonths() { FEarnedIncomeAdjMonths = 0; }

    void Assign(const TSSAction& aAction) override;

private:
    int FEarnedIncomeAdjMonths = 0;
};

class TSSActions
{
public:
    // aPerson gives the ages (not owned). A list with aOwnsItems false is a
    // view on actions another list owns.
    explicit TSSActions(TSSBasePerson* aPerson, bool aOwnsItems = true);
    ~TSSActions();
    TSSActions(const TSSActions&) = delete;
    TSSActions& operator=(const TSSActions&) = delete;

    TSSBasePerson* Person() const { return FPerson; }
    // A view list kept for reuse takes the person of its next use.
    void SetPerson(TSSBasePerson* aPerson) { FPerson = aPerson; }
    int Count() const { return static_cast<int>(FItems.size()); }
    // Out of range throws std::out_of_range.
    TSSAction* Items(int aIndex) const
    {
        if (aIndex < 0 || aIndex >= FItems.size())
            throw std::out_of_range("TSSActions::Items");
        return FItems[aIndex];
    }
    TSSAction* const* begin() const { return FItems.begin(); }
    TSSAction* const* end() const { return FItems.end(); }

    // Sets the item's age, appends it (taking it over when the list owns
    // its items) and re-sorts; the index it was appended at, -1 for none.
    int Add(TSSAction* aItem);
    int Add(std::unique_ptr<TSSAction> aItem) { return Add(aItem.release()); }
    void Clear();
    // Removes the item at aIndex (freed when the list owns its items).
    void Delete(int aIndex);
    void CalcYearsMonths(TSSAction& aItem) const;
    // The last action of the type, or nullptr.
    TSSAction* GetActionByType(TSSActionType aType) const;
    bool HasAction(TSSActionType aType) const { return GetActionByType(aType) != nullptr; }

    // The recomputation of the own benefit (created at the person's FRA
    // month, or next month when that has passed) with one more month
    // withheld.
    TSSPIAAdjAction* AddEarnedIncomeAdj();
    TSSPIAAdjAction* AddEarnedIncomeSpousalAdj();
    void ResetEarnedIncomeAdj();
    void ResetEarnedIncomeSpousalAdj();

    // The action before aAction; for a recomputation the action it
    // recomputes (or the first action).
    TSSAction* GetPrevAction(const TSSAction* aAction) const;
    // The actions in force at aDate into aActions (a view list), and the
    // date the next action starts (9999999 for none).
    void GetActionsForDate(TDateTime aDate, TSSActions& aActions, TDateTime& aNextActionDate) const;

    // Copies of aActions' actions; this list's person takes its person's
    // DOB.
    void Assign(const TSSActions& aActions);
    void SortByDate();

private:
    TSSPIAAdjAction* AddAdjustment(TSSActionType aType);

    TSSBasePerson* FPerson;
    bool FOwnsItems;
    // A person's list holds a handful: kept in place, so that the sides of
    // a grid's scenarios and a calculation's in-force lists need no block
    // of their own.
    QVarLengthArray<TSSAction*, 4> FItems;
};

// The date standing for "no further action".
inline constexpr TDateTime SSNoNextActionDate = 9999999;
