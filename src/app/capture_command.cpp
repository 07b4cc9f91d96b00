/*
 * Brings a picture into the vault from the clipboard or from the scanner. The clipboard path
 * empties Temp, saves the bitmap to a work file there and hands over to addCapturedImage. The
 * scanner path hands over the file its dialog returns. addCapturedImage offers a preview
 * (clipboard only), asks a name, renames the work file within Temp and asks a description.
 * storeCaptured then reads the file, lets the user settle the revision, and stores it marked as
 * scanned.
 */
#include "app/capture_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/item_list.h"
#include "app/revision_questions.h"
#include "core/common/vault_date.h"
#include "core/ops/store_file.h"
#include "core/ports/clipboard_image.h"
#include "core/ports/picture_viewer.h"
#include "core/ports/progress.h"
#include "core/ports/prompts.h"
#include "core/settings/program_folders.h"
#include "core/store/open_vault.h"

namespace arkelon {

namespace {

// The typed name, or the current local time when the user cancels; a refused name is asked again.
std::string askCaptureName(Prompts& prompts, const CaptureWording& wording) {
    // Asks until a name passes captureNameRefusal or the user cancels; the time-based fallback
    // name is not checked against it.
    for (;;) {
        const auto entered = prompts.enterText({std::string(wording.nameCaption), TextEntryMode::Description, {}, {}});
        if (!entered) return vaultDateText(std::time(nullptr));
        const auto refusal = captureNameRefusal(entered->text, wording.extension);
        if (!refusal) return entered->text;
        showError(prompts, *refusal);
    }
}

// Gives the message for a failed save; Saved maps to an empty text, which the caller never shows
// because it only calls this on failure.
std::string clipboardSaveText(ClipboardSave result) {
    switch (result) {
        case ClipboardSave::NoImage: return "Clipboard does not hold any images.     ";
        case ClipboardSave::Unreadable: return "Unable to transfer clipboard image.     ";
        case ClipboardSave::NotWritten: return "Unable to save clipboard image. Not enough disk space.    ";
        case ClipboardSave::Saved: break;
    }
    return {};
}

void storeCaptured(CaptureContext& context, AddOutcome& outcome, const CaptureWording& wording,
                   const std::string& path, const std::string& description) {
    AddContext& add = context.add;
    Prompts& prompts = add.prompts;
    Progress& progress = add.progress;
    sqlite3* db = add.vault.connection.get();
    // Named as in Temp, whichever run's folder there the picture was saved in.
    const std::string name = context.folders.sharedTemp() + shortName(path);

    // Zero-byte files are refused here; the read yields either the file to store or a result
    // explaining the refusal, which is shown before returning.
    auto read = readFileToStore(db, path, add.compressionFilters, &progress, SameAs::AnyRevision, EmptyFiles::Refused,
                                name);
    if (const auto* refused = std::get_if<StoreFileResult>(&read)) {
        showProblem(prompts, *refused);
        return;
    }
    const FileToStore& file = std::get<FileToStore>(read);
    // This may ask the user; a Skip decision ends the capture quietly, leaving the renamed file in
    // Temp.
    const RevisionOutcome revision = decideRevision(db, name, false, prompts);
    if (revision.decision == RevisionDecision::Skip) return;

    // The scanned flag marks the stored item as captured rather than added from a folder.
    StoreFileOptions options{description, {}, add.compressionFilters};
    options.scanned = true;
    const StoreFileResult stored = storeRevision(
        add, outcome, name, file, options, revision,
        {std::string(wording.updating), std::string(wording.adding), {}, false});
    // Any status other than Stored is reported; a stored picture gets no message here.
    if (stored.status != StoreStatus::Stored) showProblem(prompts, stored);
}

}  // namespace

void addCapturedImage(CaptureContext& context, AddOutcome& outcome, CaptureSource source,
                      const std::string& workFile) {
    const CaptureWording& wording = captureWording(source);
    Prompts& prompts = context.add.prompts;
    // Only clipboard pictures are offered a preview, and only when asked; after viewing, a "no"
    // abandons the capture.
    if (source == CaptureSource::Clipboard && askYesNo(prompts, kPreviewQuestion)) {
        context.viewer.show(workFile);
        if (!askYesNo(prompts, "Do you want to add it to your vault?      ")) return;
    }
    const std::string name = askCaptureName(prompts, wording);
    // A name that gives no usable path ends the capture with the rename message.
    const auto path = capturePath(context.folders.temp(), name, wording.extension);
    if (!path) {
        showError(prompts, wording.renameFailed);
        return;
    }
    // The rename is skipped when the chosen path is already the work file; on failure, the
    // system's reason is shown before the rename message.
    if (*path != workFile && std::rename(workFile.c_str(), path->c_str()) != 0) {
        showError(prompts, std::string("Error: ") + std::strerror(errno));
        showError(prompts, wording.renameFailed);
        return;
    }
    storeCaptured(context, outcome, wording, *path, askDescription(prompts));
}

void captureClipboardImage(CaptureContext& context, AddOutcome& outcome, ClipboardImage& clipboard) {
    Prompts& prompts = context.add.prompts;
    // Temp is left untouched when there is no image to take.
    if (!clipboard.holdsImage()) {
        showError(prompts, "Your Clipboard is empty.      ");
        return;
    }
    const std::string temp = context.folders.temp();
    ensureFolder(temp);
    // Temp is emptied before the user is asked, so a "no" still leaves it empty.
    emptyFolder(temp);
    const std::string workFile = temp + std::string(captureWording(CaptureSource::Clipboard).workFile);
    if (!askYesNo(prompts, "Do you want to add your current clipboard image to your vault?     ")) return;
    const ClipboardSave saved = clipboard.saveBitmap(workFile);
    if (saved != ClipboardSave::Saved) {
        showError(prompts, clipboardSaveText(saved));
        return;
    }
    addCapturedImage(context, outcome, CaptureSource::Clipboard, workFile);
}

void scanIntoVault(CaptureContext& context, AddOutcome& outcome, const RunScanDialog& runDialog) {
    showInformation(context.add.prompts, "Turn your Scanner on and insert a document to scan now.       ");
    const auto scanned = runDialog();
    // A cancelled dialog or an empty path does nothing.
    if (!scanned || scanned->empty()) return;
    addCapturedImage(context, outcome, CaptureSource::Scanner, *scanned);
}

}  // namespace arkelon
