/*
 * Prints one "Committed:" line for a revision and flushes standard output at once.
 */
#include "cli/committed_lines.h"

#include <cstdio>

namespace arkelon::cli {

void tellCommitted(const std::string& name, int64_t revision) {
    std::printf("Committed: %lld %s\n", static_cast<long long>(revision), name.c_str());
    std::fflush(stdout);
}

}  // namespace arkelon::cli
