/*
 * Records every prompt in shown_ in call order, then answers from the front of that kind's queue.
 * An empty queue gives the answer of a dismissed box. The open, save and folder choosers share one
 * path queue through nextPath, so their replies are taken in the order those prompts are called.
 */
#include "support/scripted_prompts.h"

namespace arkelon::test {

void ScriptedPrompts::message(Icon icon, std::string_view text, std::string_view title) {
    shown_.push_back({"message", icon, std::string(title), std::string(text), {}});
}

Answer ScriptedPrompts::ask(Buttons buttons, Icon icon, std::string_view text, std::string_view title) {
    shown_.push_back({"ask", icon, std::string(title), std::string(text), {}});
    // Runs after the question is recorded but before an answer is taken, so it can queue the
    // answer this very question then receives.
    if (onAsk) onAsk(text);
    if (!answers_.empty()) {
        const Answer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    // With no queued answer, YesNo gives No and any other buttons give Cancel.
    return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

std::optional<std::string> ScriptedPrompts::nextPath() {
    // A queued nullopt is taken from the queue and answers as a cancel, the same as an empty
    // queue.
    if (paths_.empty()) return std::nullopt;
    auto path = std::move(paths_.front());
    paths_.pop_front();
    return path;
}

std::optional<std::string> ScriptedPrompts::chooseOpenFile(const FileRequest& request) {
    // For file prompts the filter is recorded in the text field.
    shown_.push_back({"open", Icon::Information, request.title, request.filter, request.initialFolder});
    return nextPath();
}

std::vector<std::string> ScriptedPrompts::chooseOpenFiles(const FileRequest& request) {
    shown_.push_back({"openMany", Icon::Information, request.title, request.filter, request.initialFolder});
    // An empty queue chooses no files.
    if (pathLists_.empty()) return {};
    auto paths = std::move(pathLists_.front());
    pathLists_.pop_front();
    return paths;
}

std::optional<std::string> ScriptedPrompts::chooseSaveFile(const FileRequest& request) {
    shown_.push_back({"save", Icon::Information, request.title, request.filter, request.initialFolder});
    return nextPath();
}

std::optional<std::string> ScriptedPrompts::chooseFolder(const FileRequest& request) {
    shown_.push_back({"folder", Icon::Information, request.title, request.filter, request.initialFolder});
    return nextPath();
}

// A nullopt text is queued as a cancel; the search field is kept only with a text.
void ScriptedPrompts::queueText(std::optional<std::string> text, SearchField field) {
    if (text)
        texts_.push_back(EnteredText{std::move(*text), field});
    else
        texts_.push_back(std::nullopt);
}

std::optional<EnteredText> ScriptedPrompts::enterText(const TextEntryRequest& request) {
    shown_.push_back({"text", Icon::Information, request.caption, request.initialText, {}, request.mode});
    if (texts_.empty()) return std::nullopt;
    auto reply = std::move(texts_.front());
    texts_.pop_front();
    return reply;
}

CategoryChoice ScriptedPrompts::chooseCategory(const std::vector<std::string>&, std::string_view preselect,
                                               CategoryEdits&) {
    // Always recorded under the same fixed title; the edits are left untouched.
    shown_.push_back({"category", Icon::Information, "Vault Categories", std::string(preselect), {}});
    // An empty queue gives a default CategoryChoice.
    if (categories_.empty()) return {};
    auto choice = std::move(categories_.front());
    categories_.pop_front();
    return choice;
}

std::vector<std::string> ScriptedPrompts::texts() const {
    std::vector<std::string> out;
    for (const Shown& s : shown_) out.push_back(s.text);
    return out;
}

}  // namespace arkelon::test
