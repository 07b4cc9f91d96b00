/*
 * Runs a report export. An ExportOptions object holds the Export Options dialog's choices, and the
 * caller's chooseOptions callback drives the dialog over that object. Once the dialog is saved
 * with a format, the report is written to the Share folder and the user is offered to open it. The
 * two entry points differ only in report kind, sort order and whether fields are offered.
 */
#include "app/report_command.h"

#include "app/associated_app.h"
#include "core/ports/prompts.h"
#include "core/settings/program_folders.h"
#include "core/store/open_vault.h"

namespace arkelon {

void ExportOptions::save() {
    // A Save click before a format is chosen does nothing, so saved_ stays unset and the dialog
    // stays open.
    if (saveEnabled()) saved_ = true;
}

// Cancel sets false rather than leaving saved_ unset, so saved() reports that the dialog is done
// but was not saved.
void ExportOptions::cancel() { saved_ = false; }

namespace {

void exportReport(const ReportServices& services, const OpenVault& vault, ReportRequest request, bool withFields,
                  std::string_view done) {
    ExportOptions options(withFields);
    services.chooseOptions(options);
    // A dialog that closed without setting saved_ counts as not saved.
    if (!options.saved().value_or(false) || !options.format()) return;
    request.format = *options.format();
    // Only vault details carry the field choices; the change log keeps the request's default
    // fields.
    if (withFields) request.fields = options.fields();
    const ReportWritten written =
        arkelon::exportReport(vault.connection.get(), vault.path, services.folders.share(), request);
    if (!written.ok) {
        showError(services.prompts, "Unable to create " + written.path + "     ");
        return;
    }
    const std::string question = std::string(done) + "     \nLocation: " + written.path +
                                 "     \nDo you want to open it now?     ";
    if (askYesNo(services.prompts, question)) openWithAssociatedApp(services.apps, services.prompts, written.path);
}

}  // namespace

void exportVaultDetails(const ReportServices& services, const OpenVault& vault, const std::string& order) {
    ReportRequest request;
    request.kind = ReportKind::VaultDetails;
    request.order = order;
    exportReport(services, vault, request, true, "Vault details were exported successfully.");
}

void exportChangeLog(const ReportServices& services, const OpenVault& vault) {
    ReportRequest request;
    request.kind = ReportKind::ChangeLog;
    exportReport(services, vault, request, false, "Vault log details were exported successfully.");
}

}  // namespace arkelon
