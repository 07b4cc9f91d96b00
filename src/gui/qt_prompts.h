/*
 * Declares the Qt implementation of the Prompts port: message and question boxes, open,
 * multi-open, save and folder choosers, text entry and category choice. Callers reach it only
 * through the Prompts interface.
 */
#pragma once
#include "core/ports/prompts.h"

namespace arkelon {

// Real boxes and file dialogs: application-modal, without an owner window.
class QtPrompts final : public Prompts {
public:
    void message(Icon icon, std::string_view text, std::string_view title) override;
    Answer ask(Buttons buttons, Icon icon, std::string_view text, std::string_view title) override;
    std::optional<std::string> chooseOpenFile(const FileRequest& request) override;
    std::vector<std::string> chooseOpenFiles(const FileRequest& request) override;
    std::optional<std::string> chooseSaveFile(const FileRequest& request) override;
    std::optional<std::string> chooseFolder(const FileRequest& request) override;
    std::optional<EnteredText> enterText(const TextEntryRequest& request) override;
    // edits is taken by non-const reference, so an implementation can fill it in alongside the
    // returned choice.
    CategoryChoice chooseCategory(const std::vector<std::string>& categories, std::string_view preselect,
                                  CategoryEdits& edits) override;
};

}  // namespace arkelon
