#include "gap/DistPriorityEditor.h"

#include "plans/model/AccountTypes.h"

#include <QStringList>
#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

const std::array<QString, RetireTaxNeutralDistPriorityHigh + 1>& Captions()
{
    static const std::array<QString, RetireTaxNeutralDistPriorityHigh + 1> captions = {
        u"Lower Retire Rate-of-Return"_s, u"Higher Retire Rate-of-Return"_s, u"Smaller Retirement Balance"_s,
        u"Larger Retirement Balance"_s,   u"Retirement Plans"_s,             u"Savings Accounts"_s,
        u"Side Fund"_s,                   u"Payout Method"_s,                u"DB Cash Account"_s,
        u"Income Annuity"_s};
    return captions;
}

bool Offered(TRetireTaxNeutralDistPriority aItem)
{
    return aItem >= rtndpLowerRetireROR && aItem <= RetireTaxNeutralDistPriorityHigh && aItem != rtndpIncomeAnnuity;
}

// The current position of a list an item was taken from: the old
// position, or the last item.
int CurrentAfterRemoval(int aRemovedAt, std::size_t aCount)
{
    if (aCount == 0)
        return -1;
    return std::min(aRemovedAt, static_cast<int>(aCount) - 1);
}

template <class T>
std::vector<int> MoveItems(std::vector<T>& aList, std::vector<int> aSelected, int aDelta, bool& aMoved)
{
    aMoved = false;
    std::sort(aSelected.begin(), aSelected.end());
    aSelected.erase(std::unique(aSelected.begin(), aSelected.end()), aSelected.end());
    const int count = static_cast<int>(aList.size());
    if (aSelected.empty() || aSelected.front() < 0 || aSelected.back() >= count)
        return aSelected;
    if ((aDelta < 0 && aSelected.front() == 0) || (aDelta > 0 && aSelected.back() == count - 1))
        return aSelected;
    // Upwards from the first selected item, downwards from the last, so
    // that neighbouring selected items keep their order.
    if (aDelta > 0)
        std::reverse(aSelected.begin(), aSelected.end());
    for (int& at : aSelected)
    {
        std::swap(aList[static_cast<std::size_t>(at)], aList[static_cast<std::size_t>(at + aDelta)]);
        at += aDelta;
    }
    std::sort(aSelected.begin(), aSelected.end());
    aMoved = true;
    return aSelected;
}

}   // namespace

QString TaxNeutralDistPriorityCaption(TRetireTaxNeutralDistPriority aItem)
{
    return Captions().at(static_cast<std::size_t>(aItem));
}

void TDistPriorityEditor::Load(const TRetireActDistPriority& aDist)
{
    FChosen.clear();
    FUnselected.clear();
    for (int i = 0; i <= RetireTaxNeutralDistPriorityHigh; ++i)
        if (Offered(static_cast<TRetireTaxNeutralDistPriority>(i)))
            FUnselected.push_back(static_cast<TRetireTaxNeutralDistPriority>(i));
    for (TRetireTaxNeutralDistPriority item : aDist.TaxNeutral().Priorities().Items())
    {
        const auto at = std::find(FUnselected.begin(), FUnselected.end(), item);
        if (at == FUnselected.end())
            continue;
        FUnselected.erase(at);
        FChosen.push_back(item);
    }
    SortUnselected();

    // The offered methods in ordinal order, then the stored order laid
    // over them position by position.
    FPayouts = TRetirePayoutMethods().Items();
    const TRetirePayoutMethods& stored = aDist.TaxNeutral().PayoutMethodPriority();
    for (int i = 0; i < stored.Count() && i < static_cast<int>(FPayouts.size()); ++i)
    {
        const auto at = std::find(FPayouts.begin(), FPayouts.end(), stored[i]);
        if (at == FPayouts.end())
            continue;
        const TRetirePayoutMethod method = *at;
        FPayouts.erase(at);
        FPayouts.insert(FPayouts.begin() + i, method);
    }
    FChanged = false;
}

void TDistPriorityEditor::Save(TRetireActDistPriority& aDist) const
{
    TTaxNeutralDistPriroties& priorities = aDist.TaxNeutral().Priorities();
    priorities.Clear();
    for (TRetireTaxNeutralDistPriority item : FChosen)
        priorities.Add(item);
    TRetirePayoutMethods& payouts = aDist.TaxNeutral().PayoutMethodPriority();
    for (int i = 0; i < static_cast<int>(FPayouts.size()); ++i)
    {
        const int at = payouts.IndexOf(FPayouts[static_cast<std::size_t>(i)]);
        if (at >= 0 && i < payouts.Count())
            payouts.Move(at, i);
    }
}

QStringList TDistPriorityEditor::Captions(TDistPriorityList aList) const
{
    QStringList captions;
    if (aList == dplPayouts)
    {
        for (TRetirePayoutMethod method : FPayouts)
            captions << RetirePayoutMethodNames().Text(method);
        return captions;
    }
    for (TRetireTaxNeutralDistPriority item : aList == dplChosen ? FChosen : FUnselected)
        captions << TaxNeutralDistPriorityCaption(item);
    return captions;
}

TDistPriorityEditor::TMoveResult TDistPriorityEditor::MoveToChosen(int aIndex, int aDropOn)
{
    if (!IsItem(FUnselected, aIndex))
        return {};
    const TRetireTaxNeutralDistPriority item = FUnselected[static_cast<std::size_t>(aIndex)];
    FUnselected.erase(FUnselected.begin() + aIndex);
    const int target = IsItem(FChosen, aDropOn) ? aDropOn + 1 : static_cast<int>(FChosen.size());
    FChosen.insert(FChosen.begin() + target, item);
    SortUnselected();
    FChanged = true;
    return {true, target, CurrentAfterRemoval(aIndex, FUnselected.size())};
}

TDistPriorityEditor::TMoveResult TDistPriorityEditor::MoveToUnselected(int aIndex)
{
    if (!IsItem(FChosen, aIndex))
        return {};
    const TRetireTaxNeutralDistPriority item = FChosen[static_cast<std::size_t>(aIndex)];
    FChosen.erase(FChosen.begin() + aIndex);
    FUnselected.push_back(item);
    SortUnselected();
    FChanged = true;
    const auto at = std::find(FUnselected.begin(), FUnselected.end(), item);
    return {true, static_cast<int>(at - FUnselected.begin()), CurrentAfterRemoval(aIndex, FChosen.size())};
}

bool TDistPriorityEditor::ClearChosen()
{
    if (FChosen.empty())
        return false;
    FUnselected.insert(FUnselected.end(), FChosen.begin(), FChosen.end());
    FChosen.clear();
    SortUnselected();
    FChanged = true;
    return true;
}

std::vector<int> TDistPriorityEditor::MoveSelected(TDistPriorityList aList, std::vector<int> aSelected, int aDelta)
{
    bool moved = false;
    std::vector<int> result;
    if (aList == dplPayouts)
        result = MoveItems(FPayouts, std::move(aSelected), aDelta, moved);
    else if (aList == dplChosen)
        result = MoveItems(FChosen, std::move(aSelected), aDelta, moved);
    else
        result = std::move(aSelected);
    FChanged = FChanged || moved;
    return result;
}

bool TDistPriorityEditor::MoveWithin(TDistPriorityList aList, int aFrom, int aTo)
{
    const auto move = [&](auto& aItems) {
        if (!IsItem(aItems, aFrom) || !IsItem(aItems, aTo) || aFrom == aTo)
            return false;
        const auto item = aItems[static_cast<std::size_t>(aFrom)];
        aItems.erase(aItems.begin() + aFrom);
        aItems.insert(aItems.begin() + aTo, item);
        return true;
    };
    const bool moved = aList == dplChosen ? move(FChosen) : aList == dplPayouts ? move(FPayouts) : false;
    FChanged = FChanged || moved;
    return moved;
}

bool TDistPriorityEditor::PayoutsEnabled() const
{
    return std::find(FChosen.begin(), FChosen.end(), rtndpPayoutMethod) != FChosen.end();
}

void TDistPriorityEditor::SortUnselected()
{
    std::stable_sort(FUnselected.begin(), FUnselected.end(),
                     [](TRetireTaxNeutralDistPriority a, TRetireTaxNeutralDistPriority b) {
                         return TaxNeutralDistPriorityCaption(a).compare(TaxNeutralDistPriorityCaption(b),
                                                                         Qt::CaseInsensitive) < 0;
                     });
}

void OrderAllowedByPriority(TTaxWiseActTypeDistSetup& aTaxWise, TTaxWiseDistPrioirtyMethod aMethod)
{
    TTaxWiseBaseActTypeDistOrder& order = aTaxWise.ActTypeConfig();
    TTaxWiseDistPriorities& allowed = order.GetAllowDist(aMethod);
    std::vector<TRetireTaxWiseDistPriority> kept;
    for (TRetireTaxWiseDistPriority kind : order.GetPriority(aMethod).Items())
        if (allowed.Exists(kind) && std::find(kept.begin(), kept.end(), kind) == kept.end())
            kept.push_back(kind);
    allowed.Clear();
    for (TRetireTaxWiseDistPriority kind : kept)
        allowed.Append(kind);
}
