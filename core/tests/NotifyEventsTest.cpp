/*
 * Checks how handlers are subscribed and called. TNotifyEventObj wraps one handler,
 * TNotifyEventObjList holds several and accepts duplicates, and TNotifyEventMgr holds each handler
 * once and can fold calls made between BeginUpdate and EndUpdate into one. The handlers log into
 * the shared g_calls in the order they run, and the tests compare that log with an expected
 * sequence. The fixture empties the log before each test; a test that dispatches again clears it
 * itself when it wants only the later calls.
 */
#include "core/NotifyEvents.h"
#include "core/types/Exception.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

// One logged call. The defaulted comparison works member by member, so whole logs can be compared,
// with senders matched by address.
struct Call
{
    std::string who;
    void* sender;
    bool operator==(const Call&) const = default;
};

// Global because FreeHandler has no object in which to keep a log.
std::vector<Call> g_calls;

class Listener
{
public:
    explicit Listener(std::string aName) : FName(std::move(aName)) {}
    void Changed(void* Sender) { g_calls.push_back({FName + ".Changed", Sender}); }
    void Other(void* Sender) { g_calls.push_back({FName + ".Other", Sender}); }
    void Inspect(void* Sender) const { g_calls.push_back({FName + ".Inspect", Sender}); }

private:
    std::string FName;
};

void FreeHandler(void* Sender) { g_calls.push_back({"free", Sender}); }

class NotifyFixture : public ::testing::Test
{
protected:
    void SetUp() override { g_calls.clear(); }
    Listener a{"a"}, b{"b"};
    // Only the addresses matter: they tell which CallEvent or EndUpdate a logged call came from.
    int s1 = 1, s2 = 2, s3 = 3, s4 = 4;   // senders
};

} // namespace

TEST_F(NotifyFixture, HandlerIdentityIsRoutineAndObject)
{
    EXPECT_TRUE(MakeNotifyEvent(&a, &Listener::Changed).IsSame(MakeNotifyEvent(&a, &Listener::Changed)));
    EXPECT_FALSE(MakeNotifyEvent(&a, &Listener::Changed).IsSame(MakeNotifyEvent(&b, &Listener::Changed)));
    EXPECT_FALSE(MakeNotifyEvent(&a, &Listener::Changed).IsSame(MakeNotifyEvent(&a, &Listener::Other)));
    EXPECT_TRUE(MakeNotifyEvent(&FreeHandler).IsSame(MakeNotifyEvent(&FreeHandler)));
    EXPECT_EQ(MakeNotifyEvent(&a, &Listener::Changed).Data(), &a);

    TNotifyEventObj obj(MakeNotifyEvent(&a, &Listener::Other));
    EXPECT_EQ(obj.Data(), &a);
    obj.CallEvent(&s1);
    EXPECT_EQ(g_calls, (std::vector<Call>{{"a.Other", &s1}}));
}

TEST_F(NotifyFixture, RegisteringTwiceCallsOnce)
{
    TNotifyEventMgr mgr;
    mgr.RegisterMethod(MakeNotifyEvent(&a, &Listener::Changed));
    mgr.RegisterMethod(MakeNotifyEvent(&a, &Listener::Changed));
    mgr.RegisterMethod(MakeNotifyEvent(&b, &Listener::Changed));
    // Same object as the first handler but another routine, so it counts as a new one. It also
    // covers a const method reached through a const pointer.
    mgr.RegisterMethod(MakeNotifyEvent(static_cast<const Listener*>(&a), &Listener::Inspect));
    mgr.CallEvent(&s1);
    EXPECT_EQ(g_calls, (std::vector<Call>{{"a.Changed", &s1}, {"b.Changed", &s1}, {"a.Inspect", &s1}}));

    // One removal is enough although the handler was registered twice, as the second registration
    // added nothing.
    mgr.UnregisterMethod(MakeNotifyEvent(&a, &Listener::Changed));
    g_calls.clear();
    mgr.CallEvent(&s2);
    EXPECT_EQ(g_calls, (std::vector<Call>{{"b.Changed", &s2}, {"a.Inspect", &s2}}));
}

TEST_F(NotifyFixture, ListUnregisterMethodRemovesOnlyTheLastSameHandler)
{
    TNotifyEventObjList list;
    EXPECT_EQ(list.Add(MakeNotifyEvent(&a, &Listener::Changed)), 0);
    EXPECT_EQ(list.Add(MakeNotifyEvent(&b, &Listener::Changed)), 1);
    EXPECT_EQ(list.Add(MakeNotifyEvent(&a, &Listener::Changed)), 2);
    list.Add(MakeNotifyEvent(&FreeHandler));
    // The same handler sits at 0 and 2. Taking out the later one leaves a, b, free; taking out the
    // first would leave b, a, free.
    list.UnregisterMethod(MakeNotifyEvent(&a, &Listener::Changed));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items(0)->Data(), &a);
    EXPECT_EQ(list.Items(1)->Data(), &b);
    // A free function has no object, so its Data is null.
    EXPECT_EQ(list.Items(2)->Data(), nullptr);
    EXPECT_THROW(list.Items(3), EListError);

    list.CallEvent(&s3);
    EXPECT_EQ(g_calls, (std::vector<Call>{{"a.Changed", &s3}, {"b.Changed", &s3}, {"free", &s3}}));
}

TEST_F(NotifyFixture, UnregisterObjRemovesAllHandlersOfTheObject)
{
    TNotifyEventMgr mgr;
    mgr.RegisterMethod(MakeNotifyEvent(&a, &Listener::Changed));
    mgr.RegisterMethod(MakeNotifyEvent(&b, &Listener::Changed));
    mgr.RegisterMethod(MakeNotifyEvent(&a, &Listener::Other));
    mgr.UnregisterObj(&a);
    EXPECT_EQ(mgr.Count(), 1);
    mgr.CallEvent(&s1);
    EXPECT_EQ(g_calls, (std::vector<Call>{{"b.Changed", &s1}}));
}

TEST_F(NotifyFixture, BatchFoldsCallsIntoOneWithTheSenderOfEndUpdate)
{
    TNotifyEventMgr mgr;
    mgr.RegisterMethod(MakeNotifyEvent(&a, &Listener::Changed));

    // The held calls leave only a mark that something changed; their senders s1 to s3 are not
    // kept.
    mgr.BeginUpdate();
    mgr.CallEvent(&s1);
    mgr.CallEvent(&s2);
    mgr.CallEvent(&s3);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(mgr.Changed());
    mgr.EndUpdate(&s4);
    EXPECT_EQ(g_calls, (std::vector<Call>{{"a.Changed", &s4}}));
    EXPECT_FALSE(mgr.Changed());

    g_calls.clear();
    // With nested batches only the EndUpdate that closes the outer one calls the handlers, so s3
    // is the sender and s2 is lost.
    mgr.BeginUpdate();
    mgr.BeginUpdate();
    mgr.CallEvent(&s1);
    mgr.EndUpdate(&s2);
    EXPECT_TRUE(g_calls.empty());
    mgr.EndUpdate(&s3);
    EXPECT_EQ(g_calls, (std::vector<Call>{{"a.Changed", &s3}}));
}

TEST_F(NotifyFixture, ClearChangeDropsTheHeldCallAndExtraEndUpdateDoesNothing)
{
    TNotifyEventMgr mgr;
    mgr.RegisterMethod(MakeNotifyEvent(&a, &Listener::Changed));
    mgr.BeginUpdate();
    mgr.CallEvent(&s1);
    // The batch is still open here; its EndUpdate then finds nothing to deliver.
    mgr.ClearChange();
    mgr.EndUpdate(&s2);
    EXPECT_TRUE(g_calls.empty());

    mgr.EndUpdate(&s2);
    EXPECT_EQ(mgr.ChangeCount(), 0);
    EXPECT_TRUE(g_calls.empty());
    mgr.CallEvent(&s3);   // not held back: the count did not go below 0
    EXPECT_EQ(g_calls, (std::vector<Call>{{"a.Changed", &s3}}));
}

namespace
{
// Handlers that change the subscriptions of the notifier calling them.
struct Rewirer
{
    // RemoveVictim, AddNewcomer and RemoveSelf go through this pointer, so it must be set before
    // they run. Fail does not use it.
    TNotifyEventMgr* Mgr = nullptr;
    Listener* Victim = nullptr;
    Listener* Newcomer = nullptr;
    void RemoveVictim(void*) { g_calls.push_back({"remove", nullptr}); Mgr->UnregisterObj(Victim); }
    void AddNewcomer(void*) { g_calls.push_back({"add", nullptr}); Mgr->RegisterMethod(MakeNotifyEvent(Newcomer, &Listener::Changed)); }
    // Takes away the subscription through which it is being called at that moment.
    void RemoveSelf(void*) { g_calls.push_back({"self", nullptr}); Mgr->UnregisterObj(this); }
    void Fail(void*) { throw std::runtime_error("handler failed"); }
};
} // namespace

TEST_F(NotifyFixture, HandlersMayChangeSubscriptionsDuringADispatch)
{
    TNotifyEventMgr mgr;
    Listener newcomer("n");
    Rewirer r{&mgr, &b, &newcomer};
    mgr.RegisterMethod(MakeNotifyEvent(&r, &Rewirer::RemoveVictim));
    mgr.RegisterMethod(MakeNotifyEvent(&r, &Rewirer::AddNewcomer));
    mgr.RegisterMethod(MakeNotifyEvent(&b, &Listener::Changed));
    mgr.RegisterMethod(MakeNotifyEvent(&a, &Listener::Changed));

    mgr.CallEvent(&s1);
    // b was removed before its turn; the newcomer waits for the next call.
    EXPECT_EQ(g_calls, (std::vector<Call>{{"remove", nullptr}, {"add", nullptr}, {"a.Changed", &s1}}));
    // Four handlers, less b, plus the newcomer, make four again.
    EXPECT_EQ(mgr.Count(), 4);

    // Both handlers of r go at once; the newcomer stands after a because it was registered last.
    mgr.UnregisterObj(&r);
    g_calls.clear();
    mgr.CallEvent(&s2);
    EXPECT_EQ(g_calls, (std::vector<Call>{{"a.Changed", &s2}, {"n.Changed", &s2}}));
}

TEST_F(NotifyFixture, AHandlerMayRemoveItselfAndAFailingHandlerLeavesTheListUsable)
{
    TNotifyEventMgr mgr;
    Rewirer r{&mgr, nullptr, nullptr};
    mgr.RegisterMethod(MakeNotifyEvent(&r, &Rewirer::RemoveSelf));
    mgr.RegisterMethod(MakeNotifyEvent(&a, &Listener::Changed));
    mgr.CallEvent(&s1);
    // The second call shows that RemoveSelf is gone, while the first must still have reached a,
    // the handler after the removed one.
    mgr.CallEvent(&s2);
    EXPECT_EQ(g_calls, (std::vector<Call>{{"self", nullptr}, {"a.Changed", &s1}, {"a.Changed", &s2}}));

    Rewirer failing;
    mgr.RegisterMethod(MakeNotifyEvent(&failing, &Rewirer::Fail));
    // The exception passes through CallEvent to its caller. The removal and the call that follow
    // show that the broken-off dispatch does not block later ones.
    EXPECT_THROW(mgr.CallEvent(&s3), std::runtime_error);
    mgr.UnregisterObj(&failing);
    EXPECT_EQ(mgr.Count(), 1);
    g_calls.clear();
    mgr.CallEvent(&s4);
    EXPECT_EQ(g_calls, (std::vector<Call>{{"a.Changed", &s4}}));
}
