/*
 * Keeps a person's claiming actions in date order, works out the age at each, and picks those that
 * count at a given month. Items enter through Add, which figures the age and re-sorts, so lookups
 * can walk from the end and meet the latest first. GetActionsForDate fills a second list with
 * pointers to the same objects, so whatever is written through that list lands in the source's
 * actions, and the source must outlive it. Earnings-test recomputations are actions created on
 * first use and then counted up month by month.
 */
#include "socialsecurity/SSActions.h"

#include "core/DateRoutines.h"
#include "socialsecurity/SocialSecurityData.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

// Both notes are recognised later by their exact text, so a reworded sentence no longer matches
// notes already stored.
const QString SSEarningsTestNote = u"(Benefits received before retirement were reduced due to the Earning Test.)"_s;
const QString SSGPOReductionNote =
    u"(GPO adjustments due to pension increases eventually cause this benefit to be reduced to $0.)"_s;

// A larger object would bypass the pool and go to the general allocator; 144 repeats the block
// size given to TSSActionPool.
static_assert(sizeof(TSSAction) <= 144 && sizeof(TSSPIAAdjAction) <= 144, "an action fits the pool's blocks");

namespace {

bool IsAdjustment(TSSActionType aType)
{
    return aType == ssaEaringIncomePIAAdj || aType == ssaEarnedIncomePIASpousalAdj;
}

bool FilesOwnBenefit(TSSActionType aType)
{
    return aType == ssaFile || aType == ssaCurrBenefits;
}

}   // namespace

TSSAction::TSSAction(TSSActionType aType, TDateTime aDate, double aIncome, int aMonthsEarly)
    : FActionType(aType), FIncome(aIncome), FMonthsEarly(aMonthsEarly),
      FSubjectToGPO(aType == ssaSpousal || aType == ssaSurvivor)
{
    SetDate(aDate);
}

TSSAction::TSSAction(const TSSAction& aAction) : FActionType(aAction.FActionType)
{
    TSSAction::Assign(aAction);
}

// A list holding the action does not notice the change: call SortByDate and CalcYearsMonths on it
// afterwards.
void TSSAction::SetDate(TDateTime aValue)
{
    // NaN and infinity become 0 here, since casting them to int below would be undefined.
    FDate = aValue == 0 || !std::isfinite(aValue) ? 0 : FirstDayOfMonthDate(aValue);
    FDateInt = static_cast<int>(std::floor(FDate));
    // NaN equals nothing, so AgeFiguredFrom fails and the next CalcYearsMonths figures the age for
    // the new date.
    FAgeDOB = std::numeric_limits<double>::quiet_NaN();
}

void TSSAction::Assign(const TSSAction& aAction)
{
    if (&aAction == this)
        return;
    FActionType = aAction.FActionType;
    FYears = aAction.FYears;
    FMonths = aAction.FMonths;
    FAgeDOB = aAction.FAgeDOB;
    FDate = aAction.FDate;
    FDateInt = aAction.FDateInt;
    FIncome = aAction.FIncome;
    FIncomeFV = aAction.FIncomeFV;
    FDisplayIncome = aAction.FDisplayIncome;
    FMonthsEarly = aAction.FMonthsEarly;
    FSubjectToGPO = aAction.FSubjectToGPO;
    FNotes = aAction.FNotes;
    FSteps = aAction.FSteps;
    FStepsSet = aAction.FStepsSet;
}

TSSPIAAdjAction::TSSPIAAdjAction(const TSSAction& aAction) : TSSAction(aAction)
{
    if (auto* adj = dynamic_cast<const TSSPIAAdjAction*>(&aAction))
        FEarnedIncomeAdjMonths = adj->FEarnedIncomeAdjMonths;
}

void TSSPIAAdjAction::Assign(const TSSAction& aAction)
{
    TSSAction::Assign(aAction);
    // A plain source leaves the month count as it was.
    if (auto* adj = dynamic_cast<const TSSPIAAdjAction*>(&aAction))
        FEarnedIncomeAdjMonths = adj->FEarnedIncomeAdjMonths;
}

TSSActions::TSSActions(TSSBasePerson* aPerson, bool aOwnsItems) : FPerson(aPerson), FOwnsItems(aOwnsItems) {}

TSSActions::~TSSActions()
{
    Clear();
}

void TSSActions::Clear()
{
    // A view only forgets its pointers; the owning list frees the actions.
    if (FOwnsItems)
        for (TSSAction* a : FItems)
            delete a;
    FItems.clear();
}

void TSSActions::Delete(int aIndex)
{
    if (aIndex < 0 || aIndex >= Count())
        return;
    const auto it = FItems.begin() + aIndex;
    if (FOwnsItems)
        delete *it;
    FItems.erase(it);
}

void TSSActions::CalcYearsMonths(TSSAction& aItem) const
{
    if (!FPerson)
        return;
    // The in-force lists of a calculation ask for the same ages month after
    // month.
    const TDateTime dob = FPerson->DOB();
    if (aItem.AgeFiguredFrom(dob))
        return;
    // 749 months, for example, give 62 years and 5 months.
    const int m = CalendarMonthsBetween(dob, aItem.Date());
    aItem.SetAge(m / 12, m % 12, dob);
}

void TSSActions::SortByDate()
{
    // On the same date the own benefit comes before other types; remaining ties keep their order.
    const auto before = [](const TSSAction* a, const TSSAction* b) {
        if (a->DateInt() != b->DateInt())
            return a->DateInt() < b->DateInt();
        return FilesOwnBenefit(a->ActionType()) && !FilesOwnBenefit(b->ActionType());
    };
    // Most lists are in order already; a stable sort would still take a buffer.
    if (std::is_sorted(FItems.begin(), FItems.end(), before))
        return;
    // A person has a handful of actions: a stable insertion sort orders
    // them as any stable sort would, without a buffer.
    for (qsizetype i = 1; i < FItems.size(); ++i)
        for (qsizetype j = i; j > 0 && before(FItems[j], FItems[j - 1]); --j)
            std::swap(FItems[j], FItems[j - 1]);
}

int TSSActions::Add(TSSAction* aItem)
{
    if (!aItem)
        return -1;
    CalcYearsMonths(*aItem);
    FItems.push_back(aItem);
    // Taken before sorting, so it may not be the final position: adding a 2030 action to a list
    // holding one from 2032 returns 1, yet the item ends at 0.
    const int index = Count() - 1;
    SortByDate();
    return index;
}

TSSAction* TSSActions::GetActionByType(TSSActionType aType) const
{
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
        if ((*it)->ActionType() == aType)
            return *it;
    return nullptr;
}

TSSPIAAdjAction* TSSActions::AddAdjustment(TSSActionType aType)
{
    auto* adj = dynamic_cast<TSSPIAAdjAction*>(GetActionByType(aType));
    if (!adj)
    {
        const auto* person = dynamic_cast<const TSSPerson*>(FPerson);
        TDateTime date = person ? person->FRAYearMonth() : 0;
        // The later of the two dates wins. Without a TSSPerson the date is 0, so next month is
        // used.
        const TDateTime nextMonth = FirstDayOfNextMonth(Date());
        if (date < nextMonth)
            date = nextMonth;
        // The amount must be positive, or GetActionsForDate would skip the action.
        adj = new TSSPIAAdjAction(aType, date, 1, 0);
        Add(adj);
    }
    adj->IncEarnedIncomeAdjMonths();
    return adj;
}

TSSPIAAdjAction* TSSActions::AddEarnedIncomeAdj()
{
    return AddAdjustment(ssaEaringIncomePIAAdj);
}

TSSPIAAdjAction* TSSActions::AddEarnedIncomeSpousalAdj()
{
    return AddAdjustment(ssaEarnedIncomePIASpousalAdj);
}

void TSSActions::ResetEarnedIncomeAdj()
{
    // The action stays in the list with its date and amount; the next AddEarnedIncomeAdj counts
    // from 1 again.
    if (auto* adj = dynamic_cast<TSSPIAAdjAction*>(GetActionByType(ssaEaringIncomePIAAdj)))
        adj->ResetEarnedIncomeAdjMonths();
}

void TSSActions::ResetEarnedIncomeSpousalAdj()
{
    if (auto* adj = dynamic_cast<TSSPIAAdjAction*>(GetActionByType(ssaEarnedIncomePIASpousalAdj)))
        adj->ResetEarnedIncomeAdjMonths();
}

TSSAction* TSSActions::GetPrevAction(const TSSAction* aAction) const
{
    // Matched by pointer, not by content: a copy of a listed action finds nothing.
    const auto it = std::find(FItems.begin(), FItems.end(), aAction);
    if (it == FItems.end() || it == FItems.begin())
        return nullptr;
    TSSActionType recomputed;
    if (aAction->ActionType() == ssaEaringIncomePIAAdj)
        recomputed = ssaFile;
    else if (aAction->ActionType() == ssaEarnedIncomePIASpousalAdj)
        recomputed = ssaSpousal;
    else
        return *(it - 1);
    // Steps over unrelated actions: with ssaFile, ssaSpousal, ssaEaringIncomePIAAdj in that order,
    // the last one yields ssaFile.
    for (auto p = it; p != FItems.begin();)
    {
        --p;
        if ((*p)->ActionType() == recomputed)
            return *p;
    }
    return FItems.front();
}

void TSSActions::GetActionsForDate(TDateTime aDate, TSSActions& aActions, TDateTime& aNextActionDate) const
{
    aNextActionDate = SSNoNextActionDate;
    aActions.Clear();
    // The kinds appended so far (what aActions.HasAction would find).
    TSet<TSSActionType> kinds;
    const auto has = [&kinds](TSSActionType aType) { return kinds.Contains(aType); };
    for (int i = Count() - 1; i >= 0; --i)
    {
        TSSAction* action = FItems[static_cast<std::size_t>(i)];
        // Written as a negation so that a NaN amount is skipped too.
        if (!(action->Income() > 0))
            continue;
        if (action->Date() > aDate)
        {
            aNextActionDate = action->Date();
            continue;
        }
        if (i < Count() - 1)
            aNextActionDate = FItems[static_cast<std::size_t>(i + 1)]->Date();
        // Of ssaSpousal and its recomputation, whichever the backward walk meets first is kept.
        const TSSActionType type = action->ActionType();
        // A later recomputation stands in for the action it recomputes.
        const bool replaced = (has(ssaEaringIncomePIAAdj) && FilesOwnBenefit(type)) ||
                              (has(ssaEarnedIncomePIASpousalAdj) && type == ssaSpousal) ||
                              (has(ssaSpousal) && type == ssaEarnedIncomePIASpousalAdj);
        // Appended as Add would, sorted once below: a stable sort of the
        // whole list orders it as sorting after every append did.
        if (!replaced)
        {
            // The age is written into the shared action, using the person of aActions.
            aActions.CalcYearsMonths(*action);
            aActions.FItems.push_back(action);
            kinds.Include(type);
        }
        const bool ownAdj = has(ssaEaringIncomePIAAdj);
        const bool spousalAdj = has(ssaEarnedIncomePIASpousalAdj);
        // Earlier actions no longer matter once both benefits are settled or a survivor benefit is
        // met: with ssaSpousal in 2030 and ssaSurvivor in 2035, a 2036 date yields only the
        // latter. ssaFile with a plain ssaSpousal does not end the walk.
        if ((has(ssaSpousal) && ownAdj) || (spousalAdj && ownAdj) || (has(ssaFile) && spousalAdj) ||
            (has(ssaCurrBenefits) && spousalAdj) || type == ssaSurvivor)
            break;
    }
    aActions.SortByDate();
}

void TSSActions::Assign(const TSSActions& aActions)
{
    if (&aActions == this)
        return;
    Clear();
    // Must precede the copying, because Add figures ages from this DOB. It changes the person
    // object itself, for everything else that uses it.
    if (FPerson && aActions.FPerson && FPerson != aActions.FPerson)
        FPerson->SetDOB(aActions.FPerson->DOB());
    for (const TSSAction* a : aActions.FItems)
    {
        // Adjustment types always become TSSPIAAdjAction, even from a plain source, because
        // AddAdjustment and the resets find them by dynamic_cast.
        TSSAction* copy = IsAdjustment(a->ActionType()) || dynamic_cast<const TSSPIAAdjAction*>(a)
                              ? new TSSPIAAdjAction(*a)
                              : new TSSAction(*a);
        if (!FOwnsItems)
        {
            // A view cannot own copies: it refers to the source's actions.
            delete copy;
            copy = const_cast<TSSAction*>(a);
        }
        Add(copy);
    }
}
