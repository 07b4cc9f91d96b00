/*
 * Backs Edit → Upload. uploadItem writes the selected row's item to a work file, hands it to the
 * dialog callback, and logs the upload only when that callback reports success. FtpUploadRules
 * keeps the dialog's state across start, any number of stage calls and finish. start sets busy_
 * and finish clears it, so a second start in between yields nothing.
 */
#include "app/upload_command.h"

#include "app/main_state.h"
#include "core/common/path_rules.h"
#include "core/ops/work_file.h"
#include "core/ports/prompts.h"
#include "core/settings/program_folders.h"
#include "core/store/item_key.h"

namespace arkelon {

std::string FtpUploadRules::caption() const { return "FTP (Upload) - " + std::string(fileNamePart(localPath_)); }

std::optional<FtpFields> FtpUploadRules::start(const FtpFields& typed) {
    if (busy_) return std::nullopt;
    if (const auto refusal = ftpFieldsRefusal(typed)) {
        showError(prompts_, *refusal);
        return std::nullopt;
    }
    fields_ = typed;
    busy_ = true;
    stage(FtpStage::Connecting);
    return fields_;
}

void FtpUploadRules::stage(FtpStage stage) { status_ = ftpStageText(stage); }

void FtpUploadRules::finish(const FtpUploadResult& result) {
    busy_ = false;
    if (const auto box = ftpConnectErrorText(result)) showError(prompts_, *box);
    status_ = ftpOutcomeText(result.outcome);
    // uploaded_ only ever turns true, so a later failed upload in the same dialog does not clear
    // it.
    if (result.outcome == FtpOutcome::Uploaded) uploaded_ = true;
    // toldForgotten_ is never reset, so the notice appears at most once per FtpUploadRules object,
    // however many uploads end with the password forgotten.
    if (result.passwordForgotten && !toldForgotten_) {
        toldForgotten_ = true;
        showInformation(prompts_, std::string(kPasswordForgotten) + "     ");
    }
}

void uploadItem(MainState& state, const UploadServices& services, const std::string& rowKey) {
    const std::optional<ItemKey> key = parseRowKey(rowKey);
    // A row key that does not parse ends the command without any box.
    if (!key) return;
    const WorkFile work = writeWorkFile(state.vault.connection.get(), *key, services.folders, services.progress);
    if (!work.write) {
        const std::string& why = work.write.reason;
        showError(services.prompts, "Unable to extract: " + shortName(key->name) + ".     " + (why.empty() ? "" : "\n" + why));
        return;
    }
    // Named as in Temp: the run's own folder there is gone once the run ends.
    if (services.runDialog(work.path))
        state.changeLog.write(state.vault, "Uploaded: " + services.folders.sharedTemp() +
                                               std::string(fileNamePart(work.path)));
}

}  // namespace arkelon
