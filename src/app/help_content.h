#pragma once
// What the help window shows in either of its modes: the caption, the entries of its topic
// list and the page behind each entry.
#include <string>
#include <string_view>
#include <vector>

#include "app/library_versions.h"

namespace arkelon {

inline constexpr std::string_view kHelpCaption = "Arkelon Help";

struct HelpPage {
    std::string html;
    bool scrolls = false;
};

class HelpContent {
public:
    // The help topics, `topic` preselected.
    static HelpContent help(int topic, LibraryVersions versions);
    // The result lines of a bulk command under the caller's caption.
    static HelpContent log(std::string caption, std::vector<std::string> lines);

    const std::string& caption() const { return caption_; }
    const std::vector<std::string>& entries() const { return entries_; }
    // May lie outside the entries: the page is then the placeholder.
    int firstEntry() const { return firstEntry_; }
    bool isLog() const { return isLog_; }
    // In log mode every entry shows the whole log.
    HelpPage page(int entry) const;

private:
    HelpContent() = default;

    bool isLog_ = false;
    std::string caption_;
    std::vector<std::string> entries_;
    int firstEntry_ = 0;
    LibraryVersions versions_;
    std::vector<std::string> lines_;
};

}  // namespace arkelon
