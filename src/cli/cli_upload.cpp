/*
 * Runs upload. It checks the FTP fields and reads a password, then extracts the newest revision of
 * the named item into a work file inside the run's scratch folder. uploadFile sends that file
 * through CurlFtpClient, with a desktop secret store that may keep the password. The password is
 * wiped after the upload whatever its outcome. Only an upload that succeeded is written to the
 * vault's change log.
 */
#include <algorithm>
#include <chrono>

#include "cli/cli_commands.h"
#include "cli/cli_context.h"
#include "cli/vault_key.h"
#include "core/common/path_rules.h"
#include "core/crypto/blowfish.h"
#include "core/ops/ftp_upload.h"
#include "core/ops/work_file.h"
#include "core/pack/packing.h"
#include "core/store/vault_queries.h"
#include "platform/linux/curl_ftp_client.h"
#include "platform/linux/libsecret_store.h"

namespace arkelon::cli {

namespace {

// A keyring that wants unlocking on a desktop may show its prompt for this long.
constexpr std::chrono::seconds kSecretDeadline{20};

// The newest revision of the item named by stored name or file name.
std::optional<ItemKey> newestNamed(CliContext& context, const std::string& name) {
    // Keeps the highest revision among keys that match by full or file name. When several items
    // share a file name, the highest revision of any of them wins; the result is empty when
    // nothing matches.
    std::optional<ItemKey> newest;
    for (const ItemKey& key : listItemKeys(context.vault().connection))
        if ((key.name == name || shortName(key.name) == name) && (!newest || key.revision > newest->revision))
            newest = key;
    return newest;
}

}  // namespace

int runUpload(CliContext& context) {
    const CliOptions& options = context.options();
    if (!options.server || !options.user) {
        tell("upload needs --server HOST[:PORT] and --user NAME.");
        return kExitUsage;
    }
    FtpFields fields{*options.server, *options.user, "", options.folder};
    // The password checks wait until one was read.
    fields.password = "-";
    // Checked with the placeholder password first, so a bad server, user or folder is told before
    // the terminal asks for a password.
    if (auto refusal = ftpFieldsRefusal(fields)) {
        tell(tidyMessage(*refusal));
        return kExitUsage;
    }
    std::optional<std::string> password =
        readPassword(options.passwordFile, "Password for " + fields.user + " at " + fields.server + ": ");
    if (!password) return kExitUsage;
    fields.password = std::move(*password);
    // The second check covers the password just read.
    if (auto refusal = ftpFieldsRefusal(fields)) {
        tell(tidyMessage(*refusal));
        return kExitUsage;
    }

    if (!context.openVault()) return kExitItemsFailed;
    // The command table requires exactly two operands, so operands[1] is NAME.
    const std::string& name = options.operands[1];
    const std::optional<ItemKey> key = newestNamed(context, name);
    if (!key) {
        tell(name + " is not in the vault.");
        return kExitItemsFailed;
    }
    const std::string* scratch = context.scratch();
    if (!scratch) return kExitItemsFailed;
    ProgramFolders inScratch = context.folders();
    // Only the copy is pointed at the scratch folder, so the work file lands there while
    // context.folders() keeps naming the shared Temp used for the log entry.
    inScratch.useRunTemp(*scratch);
    const WorkFile work = writeWorkFile(context.db(), *key, inScratch, context.progress());
    if (!work.write) {
        tell("Unable to extract: " + shortName(key->name) + ". " + work.write.reason);
        return kExitItemsFailed;
    }

    CurlFtpClient client;
    // Gives a locked keyring up to kSecretDeadline (20 s) to answer.
    const std::unique_ptr<SecretStore> secrets = desktopSecretStore(kSecretDeadline);
    FtpCallbacks callbacks;
    callbacks.stage = [](FtpStage stage) { tell(ftpStageText(stage)); };
    const FtpUploadResult result = uploadFile(client, *secrets, context.folders(), fields, work.path, callbacks);
    // Wiped whatever the outcome, before any result text is told.
    wipeSecret(fields.password);
    if (auto box = ftpConnectErrorText(result)) tell(tidyMessage(*box));
    tell(ftpOutcomeText(result.outcome));
    if (result.passwordForgotten) tell(kPasswordForgotten);
    if (result.outcome != FtpOutcome::Uploaded) return kExitItemsFailed;
    // Named as in Temp: the run's own folder there is gone once the run ends.
    context.changeLog().write(context.vault(),
                              "Uploaded: " + context.folders().sharedTemp() + std::string(fileNamePart(work.path)));
    return kExitOk;
}

}  // namespace arkelon::cli
