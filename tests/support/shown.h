#pragma once
// What the core returns, shown the way the window shows it, so that tests check the boxes.
#include "core/common/reason.h"
#include "core/ports/reason_text.h"

namespace arkelon::test {

inline bool shown(Prompts& prompts, const Outcome& outcome) {
    showOutcome(prompts, outcome);
    return outcome.ok;
}

}  // namespace arkelon::test
