#include "core/NotifyEvents.h"

#include "core/types/Exception.h"

#include <algorithm>

int TNotifyEventObjList::Add(const TNotifyEvent& aEvent)
{
    FItems.push_back(std::make_unique<TNotifyEventObj>(aEvent));
    return Count() - 1;
}

void TNotifyEventObjList::CallEvent(void* Sender)
{
    // Positions stay put during the dispatch (removals only empty an entry),
    // so walking up to the count taken here calls each subscription of the
    // start at most once.
    struct TDispatch
    {
        TNotifyEventObjList& L;
        explicit TDispatch(TNotifyEventObjList& aList) : L(aList) { ++L.FDispatching; }
        ~TDispatch()
        {
            if (--L.FDispatching == 0)
                L.Compact();
        }
    } dispatch(*this);

    const std::size_t n = FItems.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        // Copy the handler: it may unsubscribe itself while it runs.
        if (FItems[i])
        {
            TNotifyEvent e = FItems[i]->Event();
            e(Sender);
        }
    }
}

void TNotifyEventObjList::UnregisterMethod(const TNotifyEvent& aEvent)
{
    for (std::size_t i = FItems.size(); i-- > 0;)
        if (FItems[i] && FItems[i]->IsSame(aEvent))
        {
            FItems[i].reset();
            break;
        }
    if (FDispatching == 0)
        Compact();
}

void TNotifyEventObjList::UnregisterObj(const void* aObj)
{
    for (auto& item : FItems)
        if (item && item->Data() == aObj)
            item.reset();
    if (FDispatching == 0)
        Compact();
}

void TNotifyEventObjList::Compact()
{
    FItems.erase(std::remove(FItems.begin(), FItems.end(), nullptr), FItems.end());
}

int TNotifyEventObjList::Count() const
{
    return static_cast<int>(std::count_if(FItems.begin(), FItems.end(), [](const auto& p) { return p != nullptr; }));
}

int TNotifyEventObjList::IndexOf(const TNotifyEvent& aEvent) const
{
    int pos = 0;
    for (const auto& item : FItems)
    {
        if (!item)
            continue;
        if (item->IsSame(aEvent))
            return pos;
        ++pos;
    }
    return -1;
}

TNotifyEventObj* TNotifyEventObjList::Items(int aIdx) const
{
    int pos = 0;
    if (aIdx >= 0)
        for (const auto& item : FItems)
        {
            if (!item)
                continue;
            if (pos == aIdx)
                return item.get();
            ++pos;
        }
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(aIdx));
}

void TNotifyEventMgr::RegisterMethod(const TNotifyEvent& aEvent)
{
    if (FEventList.IndexOf(aEvent) < 0)
        FEventList.Add(aEvent);
}

void TNotifyEventMgr::CallEvent(void* Sender)
{
    if (FChangeCount > 0)
    {
        FChanged = true;
        return;
    }
    FEventList.CallEvent(Sender);
}

void TNotifyEventMgr::EndUpdate(void* Sender)
{
    FChangeCount = std::max(0, FChangeCount - 1);
    if (FChangeCount == 0 && FChanged)
    {
        FChanged = false;
        CallEvent(Sender);
    }
}
