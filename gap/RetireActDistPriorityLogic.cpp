#include "gap/RetireActDistPriorityLogic.h"

#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/driver/RetireActDistMgr.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

TRetireActDistPriorityLogic::TRetireActDistPriorityLogic(bool aAdvanced, TRetireCalcs* aRetireCalcs)
    : FAdvanced(aAdvanced),
      FRetireCalcs(aRetireCalcs),
      FDistMgr(&aRetireCalcs->RetireValues().DistMgr()),
      FRetireActs(std::make_unique<TRetireAccounts>(&aRetireCalcs->ActMgr()))
{
}

TRetireActDistPriorityLogic::~TRetireActDistPriorityLogic() = default;

int TRetireActDistPriorityLogic::GetChangeYear(bool aUseRadio) const
{
    if (aUseRadio && FApplyTo == doatFirstYear)
        return 0;
    return FDisplayYear == FRetireYear ? 0 : FDisplayYear;
}

void TRetireActDistPriorityLogic::UpdateReRequestActs()
{
    FRetireCalcs->RetireValues().GetAccounts(*FRetireActs,
                                             [](TRetireAccount* aAct) { return aAct->AllowReRequest(); });
}

void TRetireActDistPriorityLogic::UpdateRows()
{
    UpdateReRequestActs();
    if (FAdvanced)
        FDistMgr->TaxNeutral().SortRetireActs(GetChangeYear(false), *FRetireActs);
    else
        FDistMgr->TaxNeutral().SortRetireActs(*FRetireActs);
    FRows.clear();
    FRows.reserve(static_cast<std::size_t>(FRetireActs->Count()));
    for (int i = 0; i < FRetireActs->Count(); ++i)
    {
        TRetireAccount* act = FRetireActs->Items(i);
        TActDistPriorityRow row;
        row.SortIdx = i;
        row.InternalName = act->InternalName();
        row.Name = act->GetName();
        row.Act = act;
        FRows.push_back(row);
    }
}

std::vector<const TActDistPriorityRow*> TRetireActDistPriorityLogic::ViewRows() const
{
    std::vector<const TActDistPriorityRow*> view;
    view.reserve(FRows.size());
    for (const TActDistPriorityRow& row : FRows)
        view.push_back(&row);
    std::stable_sort(view.begin(), view.end(),
                     [](const TActDistPriorityRow* a, const TActDistPriorityRow* b) { return a->SortIdx < b->SortIdx; });
    return view;
}

bool TRetireActDistPriorityLogic::CanDrop(int aFrom, int aTo) const
{
    const int count = static_cast<int>(FRows.size());
    if (aFrom < 0 || aTo < 0 || aFrom >= count || aTo >= count)
        return false;
    const auto view = ViewRows();
    return view[static_cast<std::size_t>(aFrom)]->TaxBracketID == view[static_cast<std::size_t>(aTo)]->TaxBracketID;
}

bool TRetireActDistPriorityLogic::Drop(int aFrom, int aTo)
{
    if (aFrom == aTo || !CanDrop(aFrom, aTo))
        return false;
    // The rows by view position, so that the SortIdx values can be rotated
    // as the view shows them.
    std::vector<TActDistPriorityRow*> view;
    for (TActDistPriorityRow& row : FRows)
        view.push_back(&row);
    std::stable_sort(view.begin(), view.end(),
                     [](const TActDistPriorityRow* a, const TActDistPriorityRow* b) { return a->SortIdx < b->SortIdx; });
    const int group = view[static_cast<std::size_t>(aFrom)]->TaxBracketID;
    auto at = [&view](int i) -> int& { return view[static_cast<std::size_t>(i)]->SortIdx; };
    const int saved = at(aTo);
    if (aFrom < aTo)
        for (int i = aTo; i > aFrom; --i)
            at(i) = at(i - 1);
    else
        for (int i = aTo; i < aFrom; ++i)
            at(i) = at(i + 1);
    at(aFrom) = saved;

    QStringList names;
    for (const TActDistPriorityRow* row : ViewRows())
        if (row->TaxBracketID == group)
            names << row->InternalName;
    FDistMgr->TaxNeutral().SetOrder(GetChangeYear(true), &names);
    return true;
}

bool TRetireActDistPriorityLogic::ClearAll()
{
    if (!FDistMgr->GetHasCustomOrdering())
        return false;
    FDistMgr->ClearCustomOrdering();
    return true;
}

bool TRetireActDistPriorityLogic::ClearActive()
{
    const int year = GetChangeYear(true);
    if (!FDistMgr->GetHasCustomizationForYear(year))
        return false;
    FDistMgr->ClearCustomOrderingForYear(year);
    return true;
}

TActDistPriorityControls TRetireActDistPriorityLogic::Controls() const
{
    TActDistPriorityControls c;
    const bool postRetire = FAdvanced && FAllowPostRetireChanges;
    c.Caption = postRetire && FRetireYear < FDisplayYear ? u"Priority Starting %1."_s.arg(FDisplayYear)
                                                         : u"Priority at Retirement"_s;
    c.OrderChangesVisible = postRetire;
    c.FooterVisible = FDistMgr->GetHasCustomOrdering();
    if (c.FooterVisible)
    {
        c.ClearAllVisible = FAdvanced;
        c.ClearActiveVisible = FAdvanced;
        c.ClearVisible = !FAdvanced;
        c.ClearActiveEnabled = FDistMgr->GetHasCustomizationForYear(GetChangeYear(true));
    }
    return c;
}
