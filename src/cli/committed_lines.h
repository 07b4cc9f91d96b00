#pragma once
// --committed: a line on standard output for each revision once its transaction has committed,
// flushed at once, so that whoever watches the run knows what the vault holds even if the run
// is killed the next moment.
#include <cstdint>
#include <string>

namespace arkelon::cli {

// "Committed: 3 /home/anna/letter.odt"
void tellCommitted(const std::string& name, int64_t revision);

}  // namespace arkelon::cli
