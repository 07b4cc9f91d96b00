/*
 * Writes the vault-details and change-log reports as one string, either HTML or XML. Each row
 * becomes a list of Cells holding a title, an alignment and a value. HTML writes a title row from
 * cells built on an empty row, then one table row per data row. XML uses each title, without
 * spaces and in upper case, as the element name. Values pass through reportText in both formats,
 * but titles, the page title and the search label are inserted as given.
 */
#include "core/ops/report_document.h"

#include <cstdint>
#include <string_view>

#include "core/common/path_rules.h"
#include "core/common/size_text.h"
#include "core/ops/report_text.h"

namespace arkelon {

namespace {

// The text colour of every cell, titles and values alike.
constexpr std::string_view kCellColour = "black";

enum class Align { Left, Center, Right };

// One column of one row: `title` names the column in HTML and the element in XML, and `align` is
// used only for HTML value cells.
struct Cell {
    std::string_view title;
    Align align;
    std::string value;
};

// Links are white on a white page, and the context menu is switched off.
std::string_view bodyOpening() {
    return "<body bgcolor=\"white\" text=\"black\" link=\"white\" vlink=\"white\" alink=\"white\" "
           "oncontextmenu=\"return false\">";
}

// Current browsers find with window.find; the TextRange calls serve the engines that lack it.
constexpr std::string_view kFindScript[] = {
    "<script language=\"javascript\">",
    "var TRange=null;",
    "function findString (str) {",
    "var strFound;",
    "if (window.find) {",
    "strFound=window.find(str, false, false, true)",
    "} else {",
    "if (TRange!=null) {",
    "TRange.collapse(false)",
    "strFound=TRange.findText(str)",
    "if (strFound) TRange.select()",
    "}",
    "if (TRange==null || strFound==0) {",
    "TRange=self.document.body.createTextRange()",
    "strFound=TRange.findText(str)",
    "if (strFound) TRange.select()",
    "}",
    "}",
    "if (!strFound) alert (\"Text '\"+str+\"' not found.     \")",
    "}",
    "</script>",
};

// The table is opened here and left open, so rows can be appended until kHtmlEnd closes it.
std::string htmlHead(std::string_view title, std::string_view searchLabel) {
    std::string out = "<html><HEAD><TITLE>" + std::string(title) + "</TITLE></HEAD>";
    out += bodyOpening();
    // Submitting searches for the box's text only when it is not empty, and returns false so the
    // page is never submitted or reloaded.
    out += "<form name=\"f1\" action=\"\" onSubmit=\"if(this.t1.value!=null && this.t1.value!='') "
           "findString(this.t1.value);return false\"><font color=\"navy\" size=\"2\" face=\"Arial\"><b>";
    out += searchLabel;
    out += "</b></font><br>";
    out += "<input type=\"text\" name=\"t1\" value=\"\" size=\"30\">&nbsp;&nbsp;<input type=\"submit\" name=\"b1\" "
           "value=\" Find \">";
    // Each button calls backbs, which is defined further down, to change the page background
    // colour.
    out += "&nbsp;&nbsp;&nbsp;&nbsp;<input type=\"button\" value=\" - G - \" onclick=\"backbs('gray')\">&nbsp;"
           "<input type=\"button\" value=\" - W - \" onclick=\"backbs('white')\">&nbsp;"
           "<input type=\"button\" value=\" - S - \" onclick=\"backbs('silver')\">&nbsp;"
           "<input type=\"button\" value=\" - Y - \" onclick=\"backbs('yellow')\"> \n";
    out += "</form>";
    for (const std::string_view line : kFindScript) {
        out += line;
        out += '\n';
    }
    out += "<script language=\"JavaScript\">function backbs(clr) { document.bgColor = clr; } </script>\n";
    out += "<A HREF=\"javascript:window.print()\"><font color=\"green\" size=\"2\" face=\"Arial\"><b>Print</b></font>"
           "</A>";
    out += "<br><table border=\"1\" cellpadding=\"3\" cellspacing=\"0\">\n";
    return out;
}

std::string_view alignText(Align align) {
    switch (align) {
        case Align::Left: return "left";
        case Align::Center: return "center";
        case Align::Right: return "right";
    }
    // Reached only for a value outside the three cases.
    return "left";
}

// `text` is inserted unescaped, so callers pass values through reportText first.
void appendCell(std::string& out, Align align, std::string_view text) {
    out += "<td align=\"";
    out += alignText(align);
    out += "\"><font color=\"";
    out += kCellColour;
    out += "\" size=\"1\" face=\"Verdana\"><b>";
    out += text;
    out += "</b></font></td>\n";
}

void appendHtmlHeader(std::string& out, const std::vector<Cell>& cells) {
    out += "<tr>";
    // Titles are always centred, whatever alignment their column uses.
    for (const Cell& cell : cells) appendCell(out, Align::Center, cell.title);
    out += "</tr>";
}

void appendHtmlRow(std::string& out, const std::vector<Cell>& cells) {
    out += "<tr>";
    for (const Cell& cell : cells) appendCell(out, cell.align, reportText(cell.value));
    out += "</tr>";
}

void appendXmlElements(std::string& out, const std::vector<Cell>& cells) {
    for (const Cell& cell : cells) {
        std::string tag;
        for (const char c : cell.title)
            if (c != ' ') tag += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        out += '<' + tag + '>' + reportText(cell.value) + "</" + tag + '>';
    }
}

// The element names of the vault details differ from the column titles.
std::vector<Cell> detailCells(const DetailRow& row, DetailFields fields, ReportFormat format) {
    const bool xml = format == ReportFormat::Xml;
    // The name cell shows only the file-name part of the stored path.
    std::vector<Cell> cells{{xml ? "Name" : "File Name", Align::Left, std::string(fileNamePart(row.name))},
                            {"Description", Align::Left, row.description},
                            {xml ? "Date" : "Modified", Align::Center, row.date},
                            {"Revision", Align::Center, std::to_string(row.revision)}};
    // Optional columns sit between Revision and Size, with Category before Label.
    if (fields.category) cells.push_back({"Category", Align::Left, row.category});
    if (fields.label) cells.push_back({"Label", Align::Left, row.label});
    // The list's size text of a signed 32-bit size.
    cells.push_back({"Size", Align::Right, sizeText(int64_t{static_cast<int32_t>(row.regsize)})});
    return cells;
}

// The log's columns are fixed and all left-aligned.
std::vector<Cell> logCells(const LogRow& row) {
    return {{"Date", Align::Left, row.date},
            {"Computer", Align::Left, row.computer},
            {"User", Align::Left, row.user},
            {"Vault", Align::Left, row.vault},
            {"Action", Align::Left, row.action}};
}

constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\"?>";
constexpr std::string_view kHtmlEnd = "</table></body></html>";

}  // namespace

// The XML has no whitespace or line breaks between elements.
std::string vaultDetailsDocument(const std::vector<DetailRow>& rows, ReportFormat format, DetailFields fields) {
    std::string out;
    if (format == ReportFormat::Xml) {
        out = std::string(kXmlDeclaration) + "<ITEMS>";
        for (const DetailRow& row : rows) {
            out += "<ITEM>";
            appendXmlElements(out, detailCells(row, fields, format));
            out += "</ITEM>";
        }
        return out + "</ITEMS>";
    }
    out = htmlHead("Vault Details", "Search Vault");
    // An empty row is used here only for its titles; `fields` chooses the same columns as for the
    // data rows.
    appendHtmlHeader(out, detailCells({}, fields, format));
    for (const DetailRow& row : rows) appendHtmlRow(out, detailCells(row, fields, format));
    return out + std::string(kHtmlEnd);
}

std::string changeLogDocument(const std::vector<LogRow>& rows, ReportFormat format) {
    std::string out;
    if (format == ReportFormat::Xml) {
        out = std::string(kXmlDeclaration) + "<LOGS>";
        for (const LogRow& row : rows) {
            out += "<LOG>";
            appendXmlElements(out, logCells(row));
            out += "</LOG>";
        }
        return out + "</LOGS>";
    }
    out = htmlHead("Vault Log", "Search Logs");
    // An empty row supplies the titles, matching the columns of the data rows.
    appendHtmlHeader(out, logCells({}));
    for (const LogRow& row : rows) appendHtmlRow(out, logCells(row));
    return out + std::string(kHtmlEnd);
}

}  // namespace arkelon
