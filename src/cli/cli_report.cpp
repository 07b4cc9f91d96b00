#include <cstdio>

#include "cli/cli_commands.h"
#include "cli/cli_context.h"
#include "core/ops/report_export.h"
#include "cli/cli_prompts.h"

namespace arkelon::cli {

int runReport(CliContext& context) {
    const CliOptions& options = context.options();
    if (options.html == options.xml) {
        tell("report needs one of --html and --xml.");
        return kExitUsage;
    }
    if (options.log && (options.withCategory || options.withLabel)) {
        tell("--category and --label belong to the vault details, not to --log.");
        return kExitUsage;
    }
    if (!context.openVault()) return kExitItemsFailed;

    ReportRequest request;
    request.kind = options.log ? ReportKind::ChangeLog : ReportKind::VaultDetails;
    request.format = options.html ? ReportFormat::Html : ReportFormat::Xml;
    request.fields = {options.withCategory, options.withLabel};
    if (options.output.empty()) {
        const std::string document = reportDocument(context.db(), request);
        const bool written = std::fwrite(document.data(), 1, document.size(), stdout) == document.size();
        return written && std::fflush(stdout) == 0 ? kExitOk : kExitItemsFailed;
    }
    if (!writeReport(context.db(), options.output, request)) {
        tell("Unable to create " + options.output);
        return kExitItemsFailed;
    }
    return kExitOk;
}

}  // namespace arkelon::cli
