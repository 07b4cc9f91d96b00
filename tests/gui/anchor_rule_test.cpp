/*
 * Checks anchoredSpan, which moves a control's near and far edges from a recorded dialog extent to
 * a new one under each Anchor rule. One parametrized case lists the expected span for every anchor
 * for a single control and extent. The remaining tests cover truncation of scaled edges, the
 * unchanged extent, and a recorded extent of zero.
 */
#include "gui/anchor_rule.h"

#include <gtest/gtest.h>

namespace arkelon {
namespace {

struct AnchorCase {
    Anchor anchor;
    Span expected;
};

class AnchorRuleTest : public ::testing::TestWithParam<AnchorCase> {};

// A control from 20 to 60 in a dialog growing from 100 to 150: scale 1.5, change 50.
TEST_P(AnchorRuleTest, EachAnchorMovesItsEdges) {
    // For example, Proportional scales both edges: 20 * 1.5 = 30 and 60 * 1.5 = 90. KeepGap adds
    // the change of 50 to both edges, giving 70 and 110. Stretch keeps 20 and moves the far edge
    // to 60 + 50 = 110.
    EXPECT_EQ(anchoredSpan({20, 60}, GetParam().anchor, 100, 150), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Anchors, AnchorRuleTest,
                         ::testing::Values(AnchorCase{Anchor::Proportional, {30, 90}},
                                           AnchorCase{Anchor::MoveKeepSize, {30, 70}},
                                           AnchorCase{Anchor::FixedNearScaledFar, {20, 90}},
                                           AnchorCase{Anchor::Fixed, {20, 60}},
                                           AnchorCase{Anchor::ScaledNearKeepGap, {30, 110}},
                                           AnchorCase{Anchor::KeepGap, {70, 110}},
                                           AnchorCase{Anchor::Stretch, {20, 110}}));

TEST(AnchorRule, ScaledEdgesAreTruncatedNotRounded) {
    // 33 * 1.505 = 49.665 and 67 * 1.505 = 100.835.
    EXPECT_EQ(anchoredSpan({33, 67}, Anchor::Proportional, 200, 301), (Span{49, 100}));
    // 33 * 0.665 = 21.945 when shrinking.
    EXPECT_EQ(anchoredSpan({33, 67}, Anchor::MoveKeepSize, 200, 133), (Span{21, 55}));
}

TEST(AnchorRule, RestoringTheRecordedExtentGivesTheRecordedSpan) {
    for (Anchor anchor : {Anchor::Proportional, Anchor::MoveKeepSize, Anchor::FixedNearScaledFar, Anchor::Fixed,
                          Anchor::ScaledNearKeepGap, Anchor::KeepGap, Anchor::Stretch}) {
        // With the new extent equal to the recorded 345, the scale is 1 and the change 0, so every
        // anchor must return the span unchanged.
        EXPECT_EQ(anchoredSpan({17, 93}, anchor, 345, 345), (Span{17, 93}));
    }
}

TEST(AnchorRule, DialogRecordedWithoutExtentOnlyShifts) {
    // With a recorded extent of 0 there is no scale to apply. Proportional keeps {10, 20}, while
    // KeepGap still shifts both edges by the change of 100.
    EXPECT_EQ(anchoredSpan({10, 20}, Anchor::Proportional, 0, 100), (Span{10, 20}));
    EXPECT_EQ(anchoredSpan({10, 20}, Anchor::KeepGap, 0, 100), (Span{110, 120}));
}

}  // namespace
}  // namespace arkelon
