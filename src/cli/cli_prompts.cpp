#include "cli/cli_prompts.h"

#include <cstdio>
#include <string>

#include "cli/terminal_progress.h"

namespace arkelon::cli {

std::string tidyMessage(std::string_view text) {
    std::string tidy;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
        if (!line.empty()) tidy += (tidy.empty() ? "" : "\n") + std::string(line);
        start = end + 1;
    }
    return tidy;
}

void tell(std::string_view text) {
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
