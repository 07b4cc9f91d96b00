#pragma once
// Writing a report of the open vault: into the Share folder, which is emptied first, as the
// window does, or to any file the command-line tool is given.
#include <string>
#include <string_view>

#include "core/ops/report_document.h"
#include "core/store/metadata_queries.h"

struct sqlite3;

namespace arkelon {

enum class ReportKind { VaultDetails, ChangeLog };

struct ReportRequest {
    ReportKind kind = ReportKind::VaultDetails;
    ReportFormat format = ReportFormat::Html;
    DetailFields fields;
    // The item list's sort order at the time of the export.
    std::string order{kDefaultListOrder};
};

// "family.ddb.html", "family.ddb_log.xml", ...
std::string reportFileName(std::string_view vaultPath, ReportKind kind, ReportFormat format);

std::string reportDocument(sqlite3* db, const ReportRequest& request);

struct ReportWritten {
    bool ok = false;
    // Where the report is, or was to be, written.
    std::string path;
};

// Creates and empties `shareFolder`, then writes the report there under reportFileName. Not
// ok when any byte or the folder could not be written.
ReportWritten exportReport(sqlite3* db, std::string_view vaultPath, const std::string& shareFolder,
                           const ReportRequest& request);

// Writes the report to `path`; false when it could not be written whole.
bool writeReport(sqlite3* db, const std::string& path, const ReportRequest& request);

}  // namespace arkelon
