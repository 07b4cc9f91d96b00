/*
 * Prints each message box as one line on the chosen stream and answers every question No, printing
 * the question with that answer appended.
 */
#include "core/ports/console_prompts.h"

#include <string>

namespace arkelon {

namespace {
const char* iconWord(Icon icon) {
    switch (icon) {
        case Icon::Error: return "error";
        case Icon::Question: return "question";
        case Icon::Warning: return "warning";
        case Icon::Information: break;
    }
    // Information, and any value outside the enumeration, prints as "information".
    return "information";
}
}  // namespace

void ConsolePrompts::message(Icon icon, std::string_view text, std::string_view title) {
    std::fprintf(out_, "%.*s (%s): %.*s\n", static_cast<int>(title.size()), title.data(), iconWord(icon),
                 static_cast<int>(text.size()), text.data());
    std::fflush(out_);
}

Answer ConsolePrompts::ask(Buttons, Icon icon, std::string_view text, std::string_view title) {
    message(icon, std::string(text) + " [answered No]", title);
    return Answer::No;
}

}  // namespace arkelon
