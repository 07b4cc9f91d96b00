#pragma once
#include <cstdio>

#include "ui/prompts.h"

namespace arkelon {

// Prompts for runs without a screen (scheduled runs): boxes become lines on a stream and
// every question takes its safe answer, No; text entries and choosers are cancelled.
class ConsolePrompts final : public Prompts {
public:
    explicit ConsolePrompts(std::FILE* out = stderr) : out_(out) {}
    void message(Icon icon, std::string_view text, std::string_view title) override;
    Answer ask(Buttons buttons, Icon icon, std::string_view text, std::string_view title) override;
    std::optional<std::string> chooseOpenFile(const FileRequest&) override { return std::nullopt; }
    std::vector<std::string> chooseOpenFiles(const FileRequest&) override { return {}; }
    std::optional<std::string> chooseSaveFile(const FileRequest&) override { return std::nullopt; }
    std::optional<std::string> chooseFolder(const FileRequest&) override { return std::nullopt; }
    std::optional<EnteredText> enterText(const TextEntryRequest&) override { return std::nullopt; }
    CategoryChoice chooseCategory(sqlite3*, std::string_view) override { return {}; }

private:
    std::FILE* out_;
};

}  // namespace arkelon
