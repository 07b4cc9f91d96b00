/*
 * Computes where a control's two edges land along one axis after its dialog changes extent, by the
 * anchor rule given.
 */
#include "gui/anchor_rule.h"

namespace arkelon {

Span anchoredSpan(Span recorded, Anchor anchor, int recordedExtent, int newExtent) {
    // A dialog recorded with no extent cannot be scaled from; its controls only shift.
    const double scale = recordedExtent > 0 ? static_cast<double>(newExtent) / recordedExtent : 1.0;
    const auto scaled = [scale](int edge) { return static_cast<int>(edge * scale); };
    // change is how far the dialog's far side moved, and the gap-keeping rules add it. For
    // example, a dialog going from 200 to 300 with edges 150..190 gives 250..290 under KeepGap,
    // 150..290 under Stretch and 225..285 under Proportional.
    const int change = newExtent - recordedExtent;
    const int size = recorded.farEdge - recorded.nearEdge;

    switch (anchor) {
    case Anchor::Proportional:
        return {scaled(recorded.nearEdge), scaled(recorded.farEdge)};
    case Anchor::MoveKeepSize: {
        const int nearEdge = scaled(recorded.nearEdge);
        return {nearEdge, nearEdge + size};
    }
    case Anchor::FixedNearScaledFar:
        return {recorded.nearEdge, scaled(recorded.farEdge)};
    case Anchor::Fixed:
        return recorded;
    case Anchor::ScaledNearKeepGap:
        return {scaled(recorded.nearEdge), recorded.farEdge + change};
    case Anchor::KeepGap:
        return {recorded.nearEdge + change, recorded.farEdge + change};
    case Anchor::Stretch:
        return {recorded.nearEdge, recorded.farEdge + change};
    }
    // This is reached only for an Anchor value outside its named members.
    return recorded;
}

}  // namespace arkelon
