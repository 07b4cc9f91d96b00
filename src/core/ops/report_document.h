#pragma once
// The vault-details and change-log reports as HTML pages or XML documents.
#include <string>
#include <vector>

#include "core/store/report_rows.h"

namespace arkelon {

enum class ReportFormat { Html = 1, Xml = 2 };

// The vault-details columns that are written only when chosen.
struct DetailFields {
    bool category = false;
    bool label = false;
};

std::string vaultDetailsDocument(const std::vector<DetailRow>& rows, ReportFormat format, DetailFields fields);
std::string changeLogDocument(const std::vector<LogRow>& rows, ReportFormat format);

}  // namespace arkelon
