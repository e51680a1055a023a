#pragma once
// A multicast change notifier: any number of handlers subscribe, a change
// calls them all, and a batch of changes can be folded into one call. The
// machine settings use one to announce that the data path changed.
//
// A handler is a routine bound to an object, called with the sender. Two
// handlers are the same when both the routine and the bound object are the
// same, so a handler made twice from the same object and method compares
// equal:
//
//     Mgr.RegisterMethod(MakeNotifyEvent(this, &TMyWindow::DataPathChanged));
//     ...
//     Mgr.UnregisterObj(this);   // before this object goes away
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

class TNotifyEvent
{
public:
    using TCode = std::function<void(void* Sender)>;

    TNotifyEvent() = default;
    // aRoutineId tells the routine apart from other routines of the same
    // object; handlers with equal object and id are the same handler.
    TNotifyEvent(const void* aData, TCode aCode, std::string aRoutineId)
        : FData(aData), FCode(std::move(aCode)), FRoutineId(std::move(aRoutineId))
    {
    }

    const void* Data() const { return FData; }
    const std::string& RoutineId() const { return FRoutineId; }
    bool Assigned() const { return static_cast<bool>(FCode); }
    void operator()(void* Sender) const
    {
        if (FCode)
            FCode(Sender);
    }
    bool IsSame(const TNotifyEvent& aOther) const
    {
        return FData == aOther.FData && FRoutineId == aOther.FRoutineId;
    }

private:
    const void* FData = nullptr;
    TCode FCode;
    std::string FRoutineId;
};

// The identity of a routine: the pointer's type and its bytes.
template <typename P>
std::string NotifyRoutineId(P aRoutine)
{
    std::string id(typeid(P).name());
    id.push_back('\0');
    char bytes[sizeof(P)];
    std::memcpy(bytes, &aRoutine, sizeof(P));
    id.append(bytes, sizeof(P));
    return id;
}

// A handler calling aObj->aMethod(Sender). The object is identified by the
// pointer given here; pass the same pointer (usually `this`) to
// UnregisterObj.
template <typename C, typename M>
TNotifyEvent MakeNotifyEvent(C* aObj, void (M::*aMethod)(void*))
{
    static_assert(std::is_base_of_v<M, C>, "the method must belong to the object's class");
    return TNotifyEvent(static_cast<const void*>(aObj),
                        [aObj, aMethod](void* Sender) { (aObj->*aMethod)(Sender); },
                        NotifyRoutineId(aMethod));
}

template <typename C, typename M>
TNotifyEvent MakeNotifyEvent(const C* aObj, void (M::*aMethod)(void*) const)
{
    static_assert(std::is_base_of_v<M, C>, "the method must belong to the object's class");
    return TNotifyEvent(static_cast<const void*>(aObj),
                        [aObj, aMethod](void* Sender) { (aObj->*aMethod)(Sender); },
                        NotifyRoutineId(aMethod));
}

// A handler calling a free routine (bound to no object).
inline TNotifyEvent MakeNotifyEvent(void (*aRoutine)(void*))
{
    return TNotifyEvent(nullptr, aRoutine, NotifyRoutineId(aRoutine));
}

// One subscription.
class TNotifyEventObj
{
public:
    explicit TNotifyEventObj(const TNotifyEvent& aEvent) : FCode(aEvent) {}

    const void* Data() const { return FCode.Data(); }
    const TNotifyEvent& Event() const { return FCode; }
    void CallEvent(void* Sender) const { FCode(Sender); }
    bool IsSame(const TNotifyEvent& aNE) const { return FCode.IsSame(aNE); }

private:
    TNotifyEvent FCode;
};

// The subscriptions in subscription order.
//
// A handler may subscribe or unsubscribe handlers while a dispatch runs:
// the dispatch calls only the subscriptions present when it started, each
// at most once, and never one that has been removed in the meantime.
class TNotifyEventObjList
{
public:
    TNotifyEventObjList() = default;
    TNotifyEventObjList(const TNotifyEventObjList&) = delete;
    TNotifyEventObjList& operator=(const TNotifyEventObjList&) = delete;

    // Appends with no duplicate test; returns the new position.
    int Add(const TNotifyEvent& aEvent);
    void CallEvent(void* Sender);
    // Removes the last subscription that is the same handler, only that one.
    void UnregisterMethod(const TNotifyEvent& aEvent);
    // Removes every subscription bound to aObj.
    void UnregisterObj(const void* aObj);

    int Count() const;
    // The position of the first subscription of the same handler, or -1.
    int IndexOf(const TNotifyEvent& aEvent) const;
    // Positions outside the list raise EListError.
    TNotifyEventObj* Items(int aIdx) const;

private:
    void Compact();

    // Removed entries are left empty while a dispatch runs, so that the
    // running dispatch keeps its positions; they go when it ends.
    std::vector<std::unique_ptr<TNotifyEventObj>> FItems;
    int FDispatching = 0;
};

class TNotifyEventMgr
{
public:
    TNotifyEventMgr() = default;
    TNotifyEventMgr(const TNotifyEventMgr&) = delete;
    TNotifyEventMgr& operator=(const TNotifyEventMgr&) = delete;

    // Subscribes unless the same handler already is (a handler is called at
    // most once per notification).
    void RegisterMethod(const TNotifyEvent& aEvent);
    void UnregisterMethod(const TNotifyEvent& aEvent) { FEventList.UnregisterMethod(aEvent); }
    void UnregisterObj(const void* aObj) { FEventList.UnregisterObj(aObj); }

    // Calls every handler with Sender, or only notes the change while a
    // batch is open.
    void CallEvent(void* Sender);
    void BeginUpdate() { ++FChangeCount; }
    // Closes a batch; when the last one closes with a change held back, one
    // call goes out with this Sender.
    void EndUpdate(void* Sender);
    // Drops the held-back change.
    void ClearChange() { FChanged = false; }

    bool Changed() const { return FChanged; }
    int ChangeCount() const { return FChangeCount; }
    int Count() const { return FEventList.Count(); }
    const TNotifyEventObjList& EventList() const { return FEventList; }

private:
    bool FChanged = false;
    int FChangeCount = 0;
    TNotifyEventObjList FEventList;
};
