#pragma once
// A Prompts double: answers come from a queue, and every box is recorded exactly as shown.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ports/prompts.h"

namespace arkelon::test {

struct Shown {
    std::string kind;  // "message", "ask", "open", "openMany", "save", "folder", "text", "category"
    Icon icon = Icon::Information;
    std::string title;
    std::string text;
    std::string initialFolder;
    TextEntryMode mode = TextEntryMode::Description;  // of a "text" entry
};

class ScriptedPrompts final : public Prompts {
public:
    // Queued replies, each kind consumed in order by its own kind of prompt. An empty queue
    // answers No (or Cancel) and chooses nothing.
    void queue(Answer answer) { answers_.push_back(answer); }
    void queue(std::optional<std::string> path) { paths_.push_back(std::move(path)); }
    void queue(std::vector<std::string> paths) { pathLists_.push_back(std::move(paths)); }
    // A text entry's reply: empty cancels.
    void queueText(std::optional<std::string> text, SearchField field = SearchField::Descriptions);
    void queue(CategoryChoice choice) { categories_.push_back(std::move(choice)); }

    void message(Icon icon, std::string_view text, std::string_view title) override;
    Answer ask(Buttons buttons, Icon icon, std::string_view text, std::string_view title) override;
    std::optional<std::string> chooseOpenFile(const FileRequest& request) override;
    std::vector<std::string> chooseOpenFiles(const FileRequest& request) override;
    std::optional<std::string> chooseSaveFile(const FileRequest& request) override;
    std::optional<std::string> chooseFolder(const FileRequest& request) override;
    // Recorded with the caption as title and the initial text as text.
    std::optional<EnteredText> enterText(const TextEntryRequest& request) override;
    // Recorded with the preselected category as text.
    CategoryChoice chooseCategory(const std::vector<std::string>& categories, std::string_view preselect,
                                  CategoryEdits& edits) override;

    // Runs while a question is open, before its answer is taken.
    std::function<void(std::string_view text)> onAsk;

    const std::vector<Shown>& shown() const { return shown_; }
    std::vector<std::string> texts() const;
    bool repliesLeft() const {
        return !answers_.empty() || !paths_.empty() || !pathLists_.empty() || !texts_.empty() || !categories_.empty();
    }

private:
    std::optional<std::string> nextPath();
    std::deque<Answer> answers_;
    std::deque<std::optional<std::string>> paths_;
    std::deque<std::vector<std::string>> pathLists_;
    std::deque<std::optional<EnteredText>> texts_;
    std::deque<CategoryChoice> categories_;
    std::vector<Shown> shown_;
};

}  // namespace arkelon::test
