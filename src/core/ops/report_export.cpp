/*
 * Builds a report of the open vault as one string, either a change log or item details as the
 * request chooses, and writes it to a file. exportReport names the file after the vault, makes and
 * empties the share folder, and then passes the path to writeReport. writeReport writes the whole
 * document in one writeFileOut call.
 */
#include "core/ops/report_export.h"

#include <span>

#include "core/common/file_write_out.h"
#include "core/common/path_rules.h"
#include "core/settings/program_folders.h"

namespace arkelon {

std::string reportFileName(std::string_view vaultPath, ReportKind kind, ReportFormat format) {
    std::string name(fileNamePart(vaultPath));
    if (kind == ReportKind::ChangeLog) name += "_log";
    return name + (format == ReportFormat::Html ? ".html" : ".xml");
}

std::string reportDocument(sqlite3* db, const ReportRequest& request) {
    if (request.kind == ReportKind::ChangeLog) return changeLogDocument(readLogRows(db), request.format);
    return vaultDetailsDocument(readDetailRows(db, request.order), request.format, request.fields);
}

bool writeReport(sqlite3* db, const std::string& path, const ReportRequest& request) {
    const std::string document = reportDocument(db, request);
    const auto* bytes = reinterpret_cast<const unsigned char*>(document.data());
    return writeFileOut(path, std::span(bytes, document.size())) == 0;
}

ReportWritten exportReport(sqlite3* db, std::string_view vaultPath, const std::string& shareFolder,
                           const ReportRequest& request) {
    ReportWritten written;
    // The folder and file name are joined with no separator, so shareFolder must end with one. The
    // path is filled in before any check, so a failed export still reports where it was headed.
    written.path = shareFolder + reportFileName(vaultPath, request.kind, request.format);
    if (!ensureFolder(shareFolder)) return written;
    emptyFolder(shareFolder);
    written.ok = writeReport(db, written.path, request);
    return written;
}

}  // namespace arkelon
