/*
 * Runs the Edit Vault Item window's Email action. The user picks a form, and the item is prepared
 * as its own work file, as a new vault, or as a zip archive; the resulting file goes to the mail
 * client. prepareItem asks for a destination for the vault and zip forms, empties Temp, and gets
 * either a path or a Reason. Each failure there shows one message and returns an empty string,
 * which emailItem takes as the signal to stop. A work file is copied out of Temp through
 * keepAttachment before composing. Only a send that does not fail writes the file's name to the
 * change log.
 */
#include "app/email_command.h"

#include <variant>

#include "app/remembered_folder.h"
#include "core/common/path_rules.h"
#include "core/ops/share_item.h"
#include "core/ops/share_run.h"
#include "core/ports/mail_client.h"
#include "core/ports/prompts.h"
#include "core/ports/reason_text.h"
#include "core/settings/program_folders.h"

namespace arkelon {

namespace {

constexpr const char* kNameRequired =
    "To share vault items as vaults or zip archives, vault or archive name is required.     ";

// The save dialog starts in the folder RememberedFolder keeps; any form other than Vault gets the
// zip dialog.
std::optional<std::string> askDestination(ListServices& services, ShareForm form) {
    RememberedFolder remembered(services.folders);
    if (form == ShareForm::Vault)
        return remembered.saveFile(services.prompts, {"Share As Vault", {}, "Vault (*.ddb)|*.ddb||", "*.ddb"});
    return remembered.saveFile(services.prompts,
                               {"Share As Zip Archive", {}, "Zip Archive (*.zip)|*.zip||", "*.zip"});
}

// The file to send, or empty once the user was told, in one message, why there is none.
std::string prepareItem(ItemCommandContext& context, ShareForm form, const ItemKey& key) {
    ListServices& services = context.services;
    std::string destination;
    if (form != ShareForm::OriginalFile) {
        const std::optional<std::string> chosen = askDestination(services, form);
        // A cancelled dialog and an empty name both get the same refusal.
        if (!chosen || chosen->empty()) {
            showError(services.prompts, kNameRequired);
            return {};
        }
        destination = *chosen;
    }
    const std::string temp = services.folders.temp();
    ensureFolder(temp);
    // Temp is emptied before preparing, so it holds only this item's files.
    emptyFolder(temp);
    sqlite3* vault = context.state.vault.connection.get();
    const std::string& vaultPath = context.state.vault.path;
    PreparedFile prepared;
    switch (form) {
        case ShareForm::OriginalFile: prepared = writeWorkFile(vault, key, temp, services.progress); break;
        case ShareForm::Vault:
            prepared = shareItemAsVault(vault, vaultPath, destination, key, temp, context.state.filters,
                                        services.progress, services.folders.sharedTemp());
            break;
        case ShareForm::ZipArchive:
            // shareToZip reports failure as optional text; on success the file to send is the
            // chosen destination itself.
            if (auto failed = shareToZip(vault, vaultPath, destination, key, temp, services.progress)) {
                showError(services.prompts, *failed);
                return {};
            }
            prepared = destination;
            break;
    }
    // The other forms give either the prepared path or a Reason, and the Reason is shown padded.
    if (const Reason* why = std::get_if<Reason>(&prepared)) {
        showError(services.prompts, paddedText(*why));
        return {};
    }
    return std::get<std::string>(prepared);
}

}  // namespace

void emailItem(ItemCommandContext& context, const EmailServices& services, const std::string& rowKey) {
    const std::optional<ItemKey> key = parseRowKey(rowKey);
    if (!key) return;
    const std::optional<ShareForm> form = services.chooseForm(kEmailOptionsCaption);
    if (!form) return;
    Prompts& prompts = context.services.prompts;
    const std::string prepared = prepareItem(context, *form, *key);
    if (prepared.empty()) return;
    // Only the work file lives in Temp; the other forms are where the user put them.
    const std::string attachment = *form == ShareForm::OriginalFile ? services.keepAttachment(prepared) : prepared;
    // A copy that could not be kept is reported the same way as a failed compose, and nothing is
    // logged.
    if (attachment.empty() || services.mail.compose(attachment) == MailResult::Failed) {
        showError(prompts, "Unable to initialize your default Email client.     ");
        return;
    }
    // The log names the prepared file's name part, not the kept copy's.
    context.state.changeLog.write(context.state.vault, "Emailed: " + std::string(fileNamePart(prepared)));
}

}  // namespace arkelon
