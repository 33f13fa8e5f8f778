/*
 * Exercises registration, filtering, delivery order and removal on the shared default notification
 * center. Each registration is tied to an owner held by shared_ptr, and a post reaches its
 * observers before it returns. The blocks append labels to one vector, so a single comparison
 * shows both who was called and in which order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSNotificationCenter.h"
#include "tests/support/TestEnvironment.h"

namespace {
class NSNotificationCenterTest : public DrivloTest {
protected:
    NSNotificationCenter& center() { return NSNotificationCenter::defaultCenter(); }
    // Only the identity and lifetime of the pointer matter to these tests; the integer is never
    // read.
    std::shared_ptr<int> owner() { return std::make_shared<int>(0); }

    std::vector<std::string> calls;
    // The block holds a pointer to the fixture, so it must not run after the test has ended.
    NSNotificationCenter::Block record(std::string label) {
        return [this, label](const NSNotification&) { calls.push_back(label); };
    }
};
using Calls = std::vector<std::string>;
}  // namespace

TEST_F(NSNotificationCenterTest, DeliversInRegistrationOrderToMatchingNames) {
    auto a = owner(), b = owner(), c = owner();
    center().addObserver(c, "Ping", record("c"));
    // An empty name matches posts of different names: this block hears both Ping and Pong. The
    // same owner registers again below, and each registration is delivered in its own place.
    center().addObserver(a, "", record("a-any"));
    center().addObserver(b, "Pong", record("b"));
    center().addObserver(a, "Ping", [&](const NSNotification& n) {
        calls.push_back(n.name + ":" + std::any_cast<std::string>(n.userInfo.at("who")));
    });

    center().postNotificationName("Ping", nullptr, {{"who", std::string("me")}});
    EXPECT_EQ(calls, (Calls{"c", "a-any", "Ping:me"}));

    calls.clear();
    center().postNotificationName("Pong");
    EXPECT_EQ(calls, (Calls{"a-any", "b"}));
}

TEST_F(NSNotificationCenterTest, ObjectFilterTakesOnlyPostsFromThatObject) {
    auto o = owner();
    int sender = 0, other = 0;
    center().addObserver(o, "Changed", record("filtered"), &sender);
    center().addObserver(o, "Changed", record("any"));

    center().postNotificationName("Changed", &sender);
    center().postNotificationName("Changed", &other);
    center().postNotificationName("Changed");

    // The first post matches both registrations. The second has another sender and the third has
    // none, so only the unfiltered block hears those.
    EXPECT_EQ(calls, (Calls{"filtered", "any", "any", "any"}));
}

TEST_F(NSNotificationCenterTest, ObserversGoAwayWithTheirOwner) {
    auto keep = owner();
    auto gone = owner();
    auto captured = std::make_shared<int>(0);
    center().addObserver(gone, "N", [captured, this](const NSNotification&) { calls.push_back("gone"); });
    center().addObserver(keep, "N", record("keep"));
    // Dropping the last strong reference is the only step taken here; removeObserver is not
    // called.
    gone.reset();

    center().postNotificationName("N");

    EXPECT_EQ(calls, (Calls{"keep"}));
    EXPECT_EQ(captured.use_count(), 1);  // dropped, not merely skipped

    // The temporary owner dies at the end of this statement, so the registration below starts with
    // an expired owner.
    std::weak_ptr<int> dead = owner();
    center().addObserver(dead, "N", record("never"));
    center().postNotificationName("N");
    EXPECT_EQ(calls, (Calls{"keep", "keep"}));
}

TEST_F(NSNotificationCenterTest, ObserversMayChangeRegistrationsDuringDelivery) {
    auto first = owner(), second = owner(), third = owner(), late = owner();
    auto label = std::make_shared<std::string>("first");
    center().addObserver(first, "N", [&, label](const NSNotification&) {
        center().removeObserver(third.get());
        center().removeObserver(first.get());
        center().addObserver(late, "N", record("late"));
        calls.push_back(*label);  // its own captures survive its removal
    });
    center().addObserver(second, "N", record("second"));
    center().addObserver(third, "N", record("third"));

    center().postNotificationName("N");
    // The third observer is removed before its turn and is skipped in the same post. The late one
    // is added during delivery and has to wait for the next post.
    EXPECT_EQ(calls, (Calls{"first", "second"}));

    calls.clear();
    center().postNotificationName("N");
    EXPECT_EQ(calls, (Calls{"second", "late"}));
}

TEST_F(NSNotificationCenterTest, RemovalByOwnerAndName) {
    auto o = owner(), other = owner();
    int stranger = 0;
    center().addObserver(o, "A", record("oA"));
    center().addObserver(o, "B", record("oB"));
    center().addObserver(other, "A", record("otherA"));

    center().removeObserver(&stranger);             // never registered: nothing happens
    center().removeObserver(&stranger, "A");
    center().removeObserver(o.get(), "A");
    center().postNotificationName("A");
    center().postNotificationName("B");
    EXPECT_EQ(calls, (Calls{"otherA", "oB"}));

    calls.clear();
    center().removeObserver(o.get());
    center().postNotificationName("A");
    center().postNotificationName("B");
    EXPECT_EQ(calls, (Calls{"otherA"}));

    calls.clear();
    // Resetting drops the registrations still left, here the one labelled otherA.
    NSNotificationCenter::resetDefaultCenter();
    center().postNotificationName("A");
    EXPECT_TRUE(calls.empty());
}
