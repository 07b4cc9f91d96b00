/*
 * Builds what the help window shows in help mode or log mode and renders the page for an entry.
 * Log content keeps the caller's lines and always renders them scrolling. Help content renders the
 * topic of the entry with that topic's own scroll rule.
 */
#include "app/help_content.h"

#include <utility>

#include "app/help_log.h"
#include "app/help_page.h"
#include "app/help_topics.h"

namespace arkelon {

HelpContent HelpContent::help(int topic, LibraryVersions versions) {
    HelpContent content;
    content.caption_ = kHelpCaption;
    content.entries_.assign(kHelpTopicTitles.begin(), kHelpTopicTitles.end());
    content.firstEntry_ = topic;
    content.versions_ = std::move(versions);
    return content;
}

HelpContent HelpContent::log(std::string caption, std::vector<std::string> lines) {
    HelpContent content;
    content.isLog_ = true;
    content.caption_ = std::move(caption);
    content.entries_.emplace_back(kFullLogEntry);
    content.lines_ = std::move(lines);
    return content;
}

HelpPage HelpContent::page(int entry) const {
    // In log mode the entry index is ignored.
    if (isLog_) return {helpPageHtml(logFragment(lines_), true), true};
    const bool scrolls = helpTopicScrolls(entry);
    return {helpPageHtml(helpTopicFragment(entry, versions_), scrolls), scrolls};
}

}  // namespace arkelon
