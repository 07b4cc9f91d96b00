/*
 * Shares the selected rows of the item list into a new vault file. The command checks the
 * selection, asks the user to go on, and gets the destination from a save dialog that remembers
 * its folder. It turns the rows into item keys and checks the destination twice: once before and
 * once after an optional key is chosen for a secure vault. It then copies the items under a
 * progress bar that the user can cancel, wipes the key, and reports an error, the share log or
 * success, with a change-log entry and a mail offer.
 */
#include "app/share_command.h"

#include "app/remembered_folder.h"
#include "app/vault_keys.h"
#include "app/voice_tip.h"
#include "core/common/path_rules.h"
#include "core/crypto/blowfish.h"
#include "core/ops/share_run.h"
#include "core/ports/mail_client.h"
#include "core/ports/progress.h"
#include "core/ports/prompts.h"
#include "core/ports/reason_text.h"
#include "core/ports/result_log.h"

namespace arkelon {

namespace {

constexpr const char* kNoneSelected = "You need to select at least one item to share first.     ";

// Rows with no list entry or with an unreadable key are skipped silently, so the result can be
// shorter than rows, or empty.
std::vector<ItemKey> keysOf(const ItemList& list, const std::vector<int>& rows) {
    std::vector<ItemKey> keys;
    for (int index : rows)
        if (const RowRef row = rowAt(list, index))
            if (auto key = parseRowKey(row->rowKey)) keys.push_back(std::move(*key));
    return keys;
}

// Asked before anything is written, so that a secure share is written through the cipher; a
// new key, so typed twice.
std::optional<std::string> askShareKey(Prompts& prompts) {
    // Answering No means a secure vault is shared without encryption.
    if (!askYesNo(prompts, "Do you want to encrypt your shared vault?     ")) return std::nullopt;
    return askNewVaultKey(prompts);
}

void offerMail(ItemCommandContext& context, MailClient& mail, const std::string& sharedPath) {
    Prompts& prompts = context.services.prompts;
    if (!askYesNo(prompts, "Do you want to email your shared vault?     ")) return;
    // Only MailResult::Failed is reported; any other result is logged as emailed.
    if (mail.compose(sharedPath) == MailResult::Failed) {
        showError(prompts, "Unable to initialize your default Email client.     ");
        return;
    }
    context.state.changeLog.write(context.state.vault, "Emailed: " + sharedPath);
}

}  // namespace

void shareSelectedItems(ItemCommandContext& context, ResultLog& resultLog, MailClient& mail,
                        const std::vector<int>& selectedRows) {
    ListServices& services = context.services;
    Prompts& prompts = services.prompts;
    Progress& progress = services.progress;
    if (selectedRows.empty()) {
        showError(prompts, kNoneSelected);
        return;
    }
    voiceTip(services.folders, context.speech,
             "This should be used to share your vault items with others. Use categories and filters to share exactly "
             "what you want.");
    if (!askYesNo(prompts, "Do you want to share your vault?     \nOnly highlited items in your current screen view "
                           "will be shared.      "))
        return;
    RememberedFolder remembered(services.folders);
    const std::optional<std::string> destination =
        remembered.saveFile(prompts, {"Share As Vault", {}, "Vault (*.ddb)|*.ddb||", "*.ddb"});
    // A cancelled dialog or an empty path ends the command without a message.
    if (!destination || destination->empty()) return;
    const std::vector<ItemKey> keys = keysOf(context.state.list, selectedRows);
    // Rows that yield no keys get the same message as an empty selection.
    if (keys.empty()) {
        showError(prompts, kNoneSelected);
        return;
    }
    const std::string& vaultPath = context.state.vault.path;
    // This first check runs without a key, so a refused destination is reported before the user is
    // asked for a key.
    if (auto refusal = shareDestinationRefusal(vaultPath, *destination, false)) {
        showError(prompts, *refusal);
        return;
    }
    std::optional<std::string> key;
    if (context.state.vault.secure) key = askShareKey(prompts);
    // The check is repeated now that it is known whether a key was chosen; the key is wiped before
    // returning.
    if (auto refusal = shareDestinationRefusal(vaultPath, *destination, key.has_value())) {
        if (key) wipeSecret(*key);
        showError(prompts, *refusal);
        return;
    }
    // The bar counts item keys; the callback moves it to the number of items done.
    progress.setRange(0, static_cast<int>(keys.size()));
    progress.showBar(true);
    progress.setStatus("Sharing Vault - Press ESC key to cancel...");
    progress.repaint();
    const ShareResult shared = shareToVault(
        // The save prompt asked before replacing the file it names, not the secure one beside it.
        context.state.vault.connection.get(), vaultPath, *destination, keys, key, !key, progress,
        [&](size_t done, const std::string& fileName) {
            progress.setPosition(static_cast<int>(done));
            progress.setStatus("Sharing " + fileName);
            progress.repaint();
            // Returning false stops the copy when userCancelled reports that the user cancelled.
            return !userCancelled(progress, prompts);
        });
    // The key is wiped right after the copy, whatever the result.
    if (key) wipeSecret(*key);
    progress.setPosition(0);
    progress.showBar(false);
    if (!shared.started) {
        showError(prompts, paddedText(shared.started.reason));
    } else if (!shared.log.empty()) {
        // A non-empty log is shown in place of the success message, so nothing goes to the change
        // log and no mail is offered.
        resultLog.show("Arkelon Share Log", shared.log);
    } else {
        showInformation(prompts, "All specified vault items were shared successfully.     \n" + shared.sharedPath);
        context.state.changeLog.write(context.state.vault,
                                      "Shared vault: " + std::string(fileNamePart(shared.sharedPath)));
        if (key) showInformation(prompts, "The shared vault was encrypted successfully.     ");
        offerMail(context, mail, shared.sharedPath);
    }
    // The status line is cleared on every path once the copy has run.
    progress.setStatus("");
}

}  // namespace arkelon
