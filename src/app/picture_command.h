#pragma once
// View and Print: each highlighted picture is written to its work file in Temp, then shown or
// printed from there.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/item_command_context.h"

namespace arkelon {

inline constexpr std::string_view kViewTip = "This should be used to view images stored in your vault.";
inline constexpr std::string_view kPrintTip = "This should be used to print images stored in your vault.";

// Speaks `tip`, then for each row in ascending order writes its work file and hands its path
// to `use`; a row whose file cannot be written is reported and skipped.
void forEachPictureWorkFile(ItemCommandContext& context, std::vector<int> rows, std::string_view tip,
                            const std::function<void(const std::string& workFile)>& use);

}  // namespace arkelon
