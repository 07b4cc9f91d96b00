#pragma once
// The page the help window shows: one topic or log fragment wrapped in the fixed page text,
// written to help.htm, and the rule for which links the page may follow.
#include <string>
#include <string_view>

namespace arkelon {

// The page's print link.
inline constexpr std::string_view kPrintTarget = "javascript:window.print()";

// The whole page; an empty fragment gives the "Help Wizard" placeholder page.
std::string helpPageHtml(std::string_view fragment, bool scrolls);

// Only the print link and other local pages may be followed.
bool isAllowedNavigation(std::string_view target);

// help.htm in the folder; the root when the folder is empty.
std::string helpPagePath(std::string_view folder);

// Replaces the file; false when it could not be written completely.
bool writeHelpPage(const std::string& path, std::string_view html);

}  // namespace arkelon
