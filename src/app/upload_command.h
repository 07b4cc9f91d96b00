#pragma once
// Edit → Upload: the selected item as a work file in Temp, the FTP (Upload) dialog over it,
// and the change-log entry once it went up. FtpUploadRules are the dialog's rules.
#include <functional>
#include <optional>
#include <string>

#include "core/ops/ftp_upload.h"

namespace arkelon {

struct MainState;
class ProgramFolders;
class Progress;
class Prompts;

class FtpUploadRules {
public:
    FtpUploadRules(std::string localPath, FtpFields fields, Prompts& prompts)
        : localPath_(std::move(localPath)), fields_(std::move(fields)), prompts_(prompts) {}

    // "FTP (Upload) - " and the file name.
    std::string caption() const;
    const std::string& localPath() const { return localPath_; }
    const FtpFields& fields() const { return fields_; }
    const std::string& status() const { return status_; }
    bool uploaded() const { return uploaded_; }
    bool busy() const { return busy_; }

    // The Upload button with the fields as typed: the fields to send once they pass the
    // checks (each refusal is an error box), nothing while an upload runs.
    std::optional<FtpFields> start(const FtpFields& typed);
    void stage(FtpStage stage);
    // The upload's end: a failed connection's box, the status line, the uploaded flag, and
    // once per dialog that the password is not remembered.
    void finish(const FtpUploadResult& result);

private:
    std::string localPath_;
    FtpFields fields_;
    Prompts& prompts_;
    std::string status_ = "Ready...";
    bool uploaded_ = false;
    bool busy_ = false;
    bool toldForgotten_ = false;
};

struct UploadServices {
    const ProgramFolders& folders;
    Prompts& prompts;
    Progress& progress;
    // Runs the FTP (Upload) dialog for the work file; true when the file went up.
    std::function<bool(const std::string& workFile)> runDialog;
};

void uploadItem(MainState& state, const UploadServices& services, const std::string& rowKey);

}  // namespace arkelon
