#pragma once
// The core's boxes as lines on standard error. The tool never asks: every question takes its
// safe answer, No, and text entries and choosers are cancelled; the flags answer in advance.
#include "core/ports/console_prompts.h"

namespace arkelon::cli {

class TerminalProgress;

class CliPrompts final : public UnattendedPrompts {
public:
    explicit CliPrompts(TerminalProgress& bar) : bar_(bar) {}

    void message(Icon icon, std::string_view text, std::string_view title) override;
    Answer ask(Buttons buttons, Icon icon, std::string_view text, std::string_view title) override;

    // Error messages shown so far.
    int errors() const { return errors_; }

private:
    TerminalProgress& bar_;
    int errors_ = 0;
};

// One line of the tool on standard error.
void tell(std::string_view text);

// The message's lines without the blanks that pad them for boxes.
std::string tidyMessage(std::string_view text);

}  // namespace arkelon::cli
