/*
 * Shows the core's prompts as lines on standard error with the tool's prefix. Each message first
 * clears the progress bar's line, and error messages are counted. Every question answers No.
 */
#include "cli/cli_prompts.h"

#include <cstdio>
#include <string>

#include "cli/terminal_progress.h"
#include "core/ports/reason_text.h"

namespace arkelon::cli {

std::string tidyMessage(std::string_view text) { return unpaddedText(text, "\n"); }

void tell(std::string_view text) {
    // %.*s takes the length from the view, so the text needs no terminating null.
    std::fprintf(stderr, "arkelon-cli: %.*s\n", static_cast<int>(text.size()), text.data());
}

void CliPrompts::message(Icon icon, std::string_view text, std::string_view) {
    if (icon == Icon::Error) ++errors_;
    bar_.clearLine();
    tell(tidyMessage(text));
}

Answer CliPrompts::ask(Buttons, Icon, std::string_view text, std::string_view) {
    bar_.clearLine();
    tell(tidyMessage(text) + " (answered No)");
    return Answer::No;
}

}  // namespace arkelon::cli
