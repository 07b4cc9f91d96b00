#pragma once
#include <cstdio>

#include "core/ports/prompts.h"

namespace arkelon {

// Prompts for runs where nobody can answer: text entries and choosers are cancelled.
class UnattendedPrompts : public Prompts {
public:
    std::optional<std::string> chooseOpenFile(const FileRequest&) override { return std::nullopt; }
    std::vector<std::string> chooseOpenFiles(const FileRequest&) override { return {}; }
    std::optional<std::string> chooseSaveFile(const FileRequest&) override { return std::nullopt; }
    std::optional<std::string> chooseFolder(const FileRequest&) override { return std::nullopt; }
    std::optional<EnteredText> enterText(const TextEntryRequest&) override { return std::nullopt; }
    CategoryChoice chooseCategory(const std::vector<std::string>&, std::string_view, CategoryEdits&) override {
        return {};
    }
};

// Runs without a screen (scheduled runs): boxes become lines on a stream and every question
// takes its safe answer, No.
class ConsolePrompts final : public UnattendedPrompts {
public:
    explicit ConsolePrompts(std::FILE* out = stderr) : out_(out) {}
    void message(Icon icon, std::string_view text, std::string_view title) override;
    Answer ask(Buttons buttons, Icon icon, std::string_view text, std::string_view title) override;

private:
    std::FILE* out_;
};

}  // namespace arkelon
