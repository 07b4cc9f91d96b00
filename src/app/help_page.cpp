/*
 * Wraps a help or log fragment into the full page markup and decides which link targets the page
 * may follow. It also builds the path of help.htm and writes the page there for the window to
 * load.
 */
#include "app/help_page.h"

#include <span>

#include "core/common/file_write_out.h"
#include "core/common/path_rules.h"

namespace arkelon {

std::string helpPageHtml(std::string_view fragment, bool scrolls) {
    std::string page = "<html><head><title>2007</title></head>";
    // The text and link colours match the white background, so only markup with its own colour,
    // such as the black fonts below, can be seen. The context menu is suppressed.
    page += "<body bgcolor=\"white\" text=\"white\" link=\"white\" vlink=\"white\" alink=\"white\" scroll=\"";
    page += scrolls ? "yes" : "no";
    page += "\" oncontextmenu=\"return false\">";
    if (fragment.empty()) {
        page += "<table width=\"100%\" height=\"100%\"><tr><td align=\"center\" valign=\"middle\">"
                "<font color=\"black\" size=\"5\" face=\"Verdana\">Help Wizard</font></td></tr></table>";
    } else {
        page += "<table border=\"0\" bordercolor=\"black\" cellpadding=\"3\" cellspacing=\"2\">";
        page += "<tr><td><font color=\"black\" size=\"2\" face=\"Arial\"><b>";
        page += fragment;
        page += "</b></font>";
        page += "</td></tr></table><p>";
        page += "<A HREF=\"";
        page += kPrintTarget;
        page += "\"><font color=\"green\" size=\"4\" face=\"Arial\"><b>Print</b></font></A>";
    }
    page += "</body></html>";
    return page;
}

bool isAllowedNavigation(std::string_view target) {
    // The print link passes by exact match. Any target that endsWithNoCase finds ending in .htm
    // also passes; every other target is refused.
    return target == kPrintTarget || endsWithNoCase(target, ".htm");
}

std::string helpPagePath(std::string_view folder) {
    // An empty folder becomes the root, so help.htm then sits at the top of the file system.
    return withTrailingSeparator(folder.empty() ? std::string_view("/") : folder) + "help.htm";
}

bool writeHelpPage(const std::string& path, std::string_view html) {
    // The characters are viewed as unsigned bytes for writeFileOut, and only a zero result counts
    // as success.
    const auto* bytes = reinterpret_cast<const unsigned char*>(html.data());
    // Replaced, never written in place: a link left in the work folder is not followed.
    return writeFileOut(path, std::span<const unsigned char>(bytes, html.size())) == 0;
}

}  // namespace arkelon
