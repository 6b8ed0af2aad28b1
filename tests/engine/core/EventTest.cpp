/*
 * Exercises an event whose handlers live as long as the connections returned for them. Each test
 * subscribes lambdas that record their argument, raises the event through its owner, and compares
 * the record, including when handlers are added or removed in the middle of a raise.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using engine::Connection;
using engine::Event;

namespace {

// Only the declaring class raises its events; the test plays that class.
struct Owner {
    Event<Owner, int> changed;
    void Fire(int v) { changed.Raise(v); }
    void ClearAll() { changed.Clear(); }
};

} // namespace

TEST(EventTest, HandlersRunInSubscriptionOrderAndStopWhenTheirConnectionDies) {
    Owner owner;
    std::vector<int> calls;
    Connection a = owner.changed.Subscribe([&](int v) { calls.push_back(v); });
    // Optional, so that the connection can be destroyed before the end of the test.
    std::optional<Connection> b = owner.changed.Subscribe([&](int v) { calls.push_back(v * 10); });
    owner.Fire(1);
    b.reset();
    owner.Fire(2);
    EXPECT_EQ(calls, (std::vector<int>{1, 10, 2}));
    EXPECT_EQ(owner.changed.HandlerCount(), 1u);
    owner.ClearAll();
    owner.Fire(3);
    EXPECT_EQ(calls.size(), 3u);
}

TEST(EventTest, SubscribingDuringARaiseRunsTheNewHandlerFromTheNextRaise) {
    Owner owner;
    std::vector<int> calls;
    std::vector<Connection> added;
    Connection first = owner.changed.Subscribe([&](int v) {
        calls.push_back(v);
        // The connection is stored because dropping it would unsubscribe the new handler at once.
        added.push_back(owner.changed.Subscribe([&](int w) { calls.push_back(100 + w); }));
    });
    owner.Fire(1);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    // The handler added by the first raise gives 102; the one added during this raise stays
    // silent.
    owner.Fire(2);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 102}));
}

TEST(EventTest, UnsubscribingDuringARaiseSkipsTheRemovedHandlerAndItself) {
    Owner owner;
    std::vector<int> calls;
    // Declared before the handlers, which capture both connections by reference.
    Connection second;
    Connection self;
    self = owner.changed.Subscribe([&](int v) {
        calls.push_back(v);
        second.Disconnect();
        self.Disconnect(); // a handler may remove itself while it runs
    });
    second = owner.changed.Subscribe([&](int v) { calls.push_back(-v); });
    owner.Fire(1);
    owner.Fire(2);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    EXPECT_EQ(owner.changed.HandlerCount(), 0u);
}

TEST(EventTest, AConnectionOutlivingItsEventDisconnectsSafely) {
    Connection c;
    {
        auto owner = std::make_unique<Owner>();
        c = owner->changed.Subscribe([](int) {});
    }
    // The event has already been destroyed, so this must not reach into it.
    c.Disconnect();
    EXPECT_FALSE(c.Connected());
}
