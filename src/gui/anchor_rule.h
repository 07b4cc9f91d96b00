#pragma once
// How a control's edges follow its dialog along one axis when the dialog changes size.

namespace arkelon {

enum class Anchor {
    Proportional = 0,      // both edges scale with the dialog
    MoveKeepSize = 1,      // near edge scales, size stays
    FixedNearScaledFar = 2,
    Fixed = 3,             // both edges stay where they were recorded
    ScaledNearKeepGap = 4, // near edge scales, far edge keeps its gap to the dialog's far side
    KeepGap = 5,           // size and gap to the dialog's far side stay
    Stretch = 6,           // near edge stays, far edge keeps its gap to the dialog's far side
};

// Near is left or top, far is right or bottom (exclusive).
struct Span {
    int nearEdge = 0;
    int farEdge = 0;
    bool operator==(const Span&) const = default;
};

// The control's span once the dialog's extent went from recordedExtent to newExtent.
// Scaled edges are computed in floating point and truncated to whole pixels.
Span anchoredSpan(Span recorded, Anchor anchor, int recordedExtent, int newExtent);

}  // namespace arkelon
