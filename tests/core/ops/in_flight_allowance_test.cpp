/*
 * Tests of InFlightAllowance, a byte budget that lets queued requests in strictly in the order
 * queue() numbered them. queue() returns a ticket for a size. admits() says whether that ticket
 * may go now, admit() takes its bytes, release() gives bytes back and withdraw() drops a ticket
 * that is still waiting. The tests check three things: a later small request never jumps ahead of
 * an earlier big one, a request larger than the whole limit goes alone, and withdrawing the head
 * of the line lets the next ticket be considered.
 */
#include "core/ops/in_flight_allowance.h"

#include <gtest/gtest.h>

namespace arkelon {
namespace {

TEST(InFlightAllowance, FilesTakeTheirBytesInTurnSoABigOneIsNotOvertakenToTheEnd) {
    InFlightAllowance allowance(100);
    const uint64_t packing = allowance.queue(70);
    ASSERT_TRUE(allowance.admits(packing));
    allowance.admit(packing);
    const uint64_t big = allowance.queue(60);
    const uint64_t small = allowance.queue(20);
    EXPECT_FALSE(allowance.admits(big)) << "only 30 bytes are free";
    EXPECT_FALSE(allowance.admits(small)) << "it would fit, but the big one asked first";
    // Freeing the first 70 bytes leaves all 100 free, so the 60-byte head fits.
    allowance.release(70);
    ASSERT_TRUE(allowance.admits(big));
    allowance.admit(big);
    EXPECT_TRUE(allowance.admits(small));
    allowance.admit(small);
    // Both later requests are now held: 60 + 20 = 80 of the 100-byte limit.
    EXPECT_EQ(allowance.held(), 80u);
}

TEST(InFlightAllowance, AFileAboveTheWholeLimitGoesOnceNothingElseIsHeld) {
    InFlightAllowance allowance(100);
    const uint64_t small = allowance.queue(10);
    allowance.admit(small);
    const uint64_t huge = allowance.queue(250);
    // With 10 bytes held, 250 cannot go, and it is too big for the limit in any case.
    EXPECT_FALSE(allowance.admits(huge));
    allowance.release(10);
    // Once nothing is held, the oversized request is let in on its own.
    ASSERT_TRUE(allowance.admits(huge));
    allowance.admit(huge);
    const uint64_t next = allowance.queue(1);
    // Even 1 byte must wait while the 250 held already exceed the 100-byte limit.
    EXPECT_FALSE(allowance.admits(next));
    allowance.release(250);
    EXPECT_TRUE(allowance.admits(next));
}

TEST(InFlightAllowance, AWithdrawnTurnHandsOverToTheNextInLine) {
    InFlightAllowance allowance(100);
    const uint64_t first = allowance.queue(90);
    allowance.admit(first);
    const uint64_t head = allowance.queue(50);
    const uint64_t next = allowance.queue(10);
    // Ten bytes are free and 10 would fit, but the 50-byte head was queued earlier.
    EXPECT_FALSE(allowance.admits(next));
    allowance.withdraw(head);
    EXPECT_TRUE(allowance.admits(next));
}

}  // namespace
}  // namespace arkelon
