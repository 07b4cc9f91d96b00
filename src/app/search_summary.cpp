/*
 * Builds the HTML summary page of the Find Files dialog: a navy page with one bold line per
 * criterion, the label in white and the value in yellow. The file types line is always present,
 * while the date, size and name lines appear only when their filter flags are set. Typed texts
 * pass through escapeLogLine; dates and numbers are formatted here.
 */
#include "app/search_summary.h"

#include "app/help_log.h"

namespace arkelon {

namespace {

// Each line opens with this and closes with "</b></font>".
constexpr std::string_view kLineStart = "<font color=\"white\" size=\"5\" face=\"Verdana\"><b>";

std::string dateText(const SearchDate& date) {
    // Month, day and year are joined by hyphens with no zero padding.
    return std::to_string(date.month) + "-" + std::to_string(date.day) + "-" + std::to_string(date.year);
}

}  // namespace

std::string searchSummaryHtml(const SearchCriteria& criteria) {
    std::string page = "<html><head><title>2005</title></head>\n";
    // The body turns off scrolling and the right-click menu.
    page += "<body bgcolor=\"navy\" text=\"white\" link=\"white\" vlink=\"white\" alink=\"white\" scroll=\"no\" "
            "oncontextmenu=\"return false\">\n";
    page += std::string(kLineStart) + "Find: <font color=\"yellow\">" + escapeLogLine(criteria.fileTypes) +
            "</b></font><br>\n";
    if (criteria.dateFilter)
        page += std::string(kLineStart) + "From: <font color=\"yellow\">" + dateText(criteria.from) +
                " <font color=\"white\">To: <font color=\"yellow\">" + dateText(criteria.to) + "</b></font><br>\n";
    if (criteria.sizeFilter)
        page += std::string(kLineStart) + "Size: <font color=\"yellow\">" +
                std::string(sizeModeText(criteria.sizeMode)) + " " + std::to_string(criteria.sizeKb) +
                " <font color=\"white\">KB</b></font><br>\n";
    if (criteria.nameFilter)
        page += std::string(kLineStart) + "Filename contains: <font color=\"yellow\">" +
                escapeLogLine(criteria.nameText) + "</b></font>\n";
    page += "</body></html>";
    return page;
}

}  // namespace arkelon
