/*
 * Writes a report of the vault's details, or of its change log, as HTML or XML. The output goes to
 * standard output or to the -o file. Option conflicts and the output path are checked before the
 * vault is opened, so a refused path leaves the vault untouched.
 */
#include <cstdio>
#include <filesystem>

#include "cli/cli_commands.h"
#include "cli/cli_context.h"
#include "cli/cli_prompts.h"
#include "core/common/file_bytes.h"
#include "core/common/path_rules.h"
#include "core/ops/report_export.h"
#include "core/ops/vault_files.h"

namespace arkelon::cli {

namespace {

bool namesAVault(const std::string& path) { return endsWithNoCase(path, ".ddb") || endsWithNoCase(path, ".ddbs"); }

// A report never takes the place of a vault: not the one it reports on under any name, not a
// file named as a vault, nor one a link leads to; any other file only with --force.
bool mayWriteReport(const CliContext& context, const std::string& output) {
    std::error_code error;
    // Uses the error_code form, so a path that can't be resolved sets error instead of throwing,
    // and only the name as given is checked.
    const std::string resolved = std::filesystem::weakly_canonical(output, error).string();
    if (VaultFiles(context.vaultPath()).holds(output)) {
        tell("-o: " + output + " is the vault itself; a report never replaces it.");
        return false;
    }
    // The resolved name is also checked, so a link that leads to a .ddb or .ddbs file is refused
    // too.
    if (namesAVault(output) || (!error && namesAVault(resolved))) {
        tell("-o: " + output + " is a vault's name (.ddb, .ddbs); a report is never written there.");
        return false;
    }
    if (!pathExists(output) || context.options().force) return true;
    tell(output + " exists; add --force to replace it.");
    return false;
}

}  // namespace

int runReport(CliContext& context) {
    const CliOptions& options = context.options();
    // Equal flags mean both or neither was given.
    if (options.html == options.xml) {
        tell("report needs one of --html and --xml.");
        return kExitUsage;
    }
    if (options.log && (options.withCategory || options.withLabel)) {
        tell("--category and --label belong to the vault details, not to --log.");
        return kExitUsage;
    }
    if (!options.output.empty() && !mayWriteReport(context, options.output)) return kExitItemsFailed;
    if (!context.openVault()) return kExitItemsFailed;

    ReportRequest request;
    request.kind = options.log ? ReportKind::ChangeLog : ReportKind::VaultDetails;
    request.format = options.html ? ReportFormat::Html : ReportFormat::Xml;
    request.fields = {options.withCategory, options.withLabel};
    if (options.output.empty()) {
        const std::string document = reportDocument(context.db(), request);
        const bool written = std::fwrite(document.data(), 1, document.size(), stdout) == document.size();
        // Success needs every byte written and a successful flush.
        return written && std::fflush(stdout) == 0 ? kExitOk : kExitItemsFailed;
    }
    if (!writeReport(context.db(), options.output, request)) {
        tell("Unable to create " + options.output);
        return kExitItemsFailed;
    }
    return kExitOk;
}

}  // namespace arkelon::cli
