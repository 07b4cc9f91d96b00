#include "core/ops/in_flight_allowance.h"

#include <gtest/gtest.h>

namespace arkelon {
namespace {

TEST(InFlightAllowance, AFileThatDoesNotFitHoldsBackNoSmallerOneThatFitsWhatIsFree) {
    InFlightAllowance allowance(100);
    const uint64_t packing = allowance.queue(70);
    ASSERT_TRUE(allowance.admits(packing));
    allowance.admit(packing);
    const uint64_t big = allowance.queue(60);
    const uint64_t small = allowance.queue(20);
    const uint64_t tooMany = allowance.queue(20);
    EXPECT_FALSE(allowance.admits(big));
    EXPECT_TRUE(allowance.admits(small));
    allowance.admit(small);
    EXPECT_FALSE(allowance.admits(tooMany)) << "only 10 bytes are free";
    EXPECT_EQ(allowance.held(), 90u);
}

TEST(InFlightAllowance, WhatIsReleasedWhileTheHeadWaitsIsKeptForIt) {
    InFlightAllowance allowance(100);
    const uint64_t first = allowance.queue(80);
    allowance.admit(first);
    const uint64_t head = allowance.queue(60);
    const uint64_t small = allowance.queue(15);
    allowance.release(30);  // 50 held, 30 of the 50 free are the head's
    EXPECT_FALSE(allowance.admits(head));
    EXPECT_TRUE(allowance.admits(small)) << "20 bytes are free beyond what is kept";
    allowance.admit(small);
    const uint64_t another = allowance.queue(15);
    EXPECT_FALSE(allowance.admits(another)) << "only 5 bytes are free beyond what is kept";
    allowance.release(25);  // 40 held
    EXPECT_TRUE(allowance.admits(head));
    EXPECT_FALSE(allowance.admits(another)) << "the head fits: its room is its own";
    allowance.admit(head);
    EXPECT_EQ(allowance.held(), 100u);
    allowance.release(15);
    EXPECT_TRUE(allowance.admits(another)) << "the next head starts with what is free";
}

TEST(InFlightAllowance, AFileAboveTheWholeLimitGoesOnceNothingElseIsHeld) {
    InFlightAllowance allowance(100);
    const uint64_t small = allowance.queue(10);
    allowance.admit(small);
    const uint64_t huge = allowance.queue(250);
    EXPECT_FALSE(allowance.admits(huge));
    allowance.release(10);
    ASSERT_TRUE(allowance.admits(huge));
    allowance.admit(huge);
    const uint64_t next = allowance.queue(1);
    EXPECT_FALSE(allowance.admits(next));
    allowance.release(250);
    EXPECT_TRUE(allowance.admits(next));
}

TEST(InFlightAllowance, AWithdrawnHeadHandsOverToTheNextInLine) {
    InFlightAllowance allowance(100);
    const uint64_t first = allowance.queue(90);
    allowance.admit(first);
    const uint64_t head = allowance.queue(50);
    const uint64_t next = allowance.queue(40);
    allowance.release(40);  // kept for the head
    EXPECT_FALSE(allowance.admits(next));
    allowance.withdraw(head);
    EXPECT_TRUE(allowance.admits(next));
}

}  // namespace
}  // namespace arkelon
