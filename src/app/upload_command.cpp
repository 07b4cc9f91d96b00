#include "app/upload_command.h"

#include "app/main_state.h"
#include "core/common/path_rules.h"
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

void FtpUploadRules::finish(const FtpResult& result) {
    busy_ = false;
    if (const auto box = ftpConnectErrorText(result)) showError(prompts_, *box);
    status_ = ftpOutcomeText(result.outcome);
    if (result.outcome == FtpOutcome::Uploaded) uploaded_ = true;
}

void uploadItem(MainState& state, const UploadServices& services, const std::string& rowKey) {
    const std::optional<ItemKey> key = parseRowKey(rowKey);
    if (!key) return;
    const std::optional<std::string> workFile =
        writeUploadFile(state.vault.connection.get(), *key, services.folders.temp(), services.progress);
    if (!workFile) {
        showError(services.prompts, "Unable to extract: " + std::string(fileNamePart(key->name)) + ".     ");
        return;
    }
    // Named as in Temp: the run's own folder there is gone once the run ends.
    if (services.runDialog(*workFile))
        state.changeLog.write(state.vault, "Uploaded: " + services.folders.sharedTemp() +
                                               std::string(fileNamePart(*workFile)));
}

}  // namespace arkelon
