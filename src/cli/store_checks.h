#pragma once
// What add and load check before they store anything: a description the window would take, a
// category the vault has, and the vault open.
#include <optional>

namespace arkelon::cli {

class CliContext;

// Nothing when the command may go on; otherwise its exit status, the reason told.
std::optional<int> openForStoring(CliContext& context);

}  // namespace arkelon::cli
