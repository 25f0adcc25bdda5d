/*
 * Checks what happens to an Event's subscribers when a callback changes them during a raise.
 */
#include "Utility/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace loto::test {
namespace {

using Journal = std::vector<std::string>;

TEST(EventTest, ACallbackThatUnsubscribesAnotherDuringARaiseKeepsItFromBeingCalled)
{
    Event<int> event;
    Journal calls;
    Event<int>::Handle second = 0;
    const int owner = 0;
    event.Subscribe([&](int value) {
        calls.push_back("first " + std::to_string(value));
        // In the first raise "second" is removed before its turn, and "added" joins too late to be
        // called; the next raise reaches it. By then UnsubscribeOwner has removed "owned".
        event.Unsubscribe(second);
        event.Subscribe([&](int) { calls.push_back("added"); });
    });
    second = event.Subscribe([&](int) { calls.push_back("second"); });
    event.Subscribe([&](int value) { calls.push_back("owned " + std::to_string(value)); }, &owner);
    event.Raise(1);
    event.UnsubscribeOwner(&owner);
    event.Raise(2);
    EXPECT_EQ(calls, (Journal{"first 1", "owned 1", "first 2", "added"}));
}

} // namespace
} // namespace loto::test
