#pragma once
// F2 and F3: a picture from the clipboard or the scanner, named, described and stored as a
// captured item (`scanned` 'yes') without a change-log row.
#include <functional>
#include <optional>
#include <string>

#include "app/add_file.h"
#include "core/ops/capture_name.h"

namespace arkelon {

class ClipboardImage;
class PictureViewer;
class ProgramFolders;

struct CaptureContext {
    AddContext& add;
    const ProgramFolders& folders;
    PictureViewer& viewer;
};

inline constexpr std::string_view kPreviewQuestion =
    "Do you want to preview it?      \nTo close preview window click on it with your mouse.     ";

// F2: the clipboard's picture through Temp/clipboard.bmp into the vault.
void captureClipboardImage(CaptureContext& context, AddOutcome& outcome, ClipboardImage& clipboard);

// Runs the Scan To Vault dialog; the path of the scanned file, or nothing when cancelled.
using RunScanDialog = std::function<std::optional<std::string>()>;

// F3: one scanned page into the vault.
void scanIntoVault(CaptureContext& context, AddOutcome& outcome, const RunScanDialog& runDialog);

// What both share once the picture is in its work file: preview (clipboard only), name,
// rename within Temp, description, then store.
void addCapturedImage(CaptureContext& context, AddOutcome& outcome, CaptureSource source,
                      const std::string& workFile);

}  // namespace arkelon
