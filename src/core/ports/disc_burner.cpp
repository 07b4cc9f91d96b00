/*
 * Maps each burn or erase outcome to the status text the dialog shows; every enumerator has its
 * own case.
 */
#include "core/ports/disc_burner.h"

namespace arkelon {

std::string_view discResultText(DiscResult result) {
    switch (result) {
        case DiscResult::Done: return "Done...";
        case DiscResult::UnableToInitialize: return "Unable to initialize drive.";
        case DiscResult::UnableToCreateIso: return "Unable to create ISO image.";
        case DiscResult::UnableToAddArchive: return "Unable to add archive.";
        case DiscResult::UnableToSetDrive: return "Unable to set drive.";
        case DiscResult::NotReady: return "Drive is not ready.";
        case DiscResult::AlreadyFinalized: return "Disk is already finalized.";
        case DiscResult::NoRoom: return "Disk is too small for the archive.";
        case DiscResult::UnknownError: return "Unknown burner error.";
        case DiscResult::UnableToCreateImage: return "Unable to create disk image.";
        case DiscResult::UnableToWrite: return "Unable to write disk image.";
        case DiscResult::UnableToGetDiscInfo: return "Unable to get disk info.";
        case DiscResult::NotErasable: return "Disk is not erasable.";
        case DiscResult::UnableToErase: return "Unable to erase disk.";
    }
    // A value outside the enumeration, such as one cast from an integer, reaches this return and
    // reads as an unknown burner error.
    return "Unknown burner error.";
}

}  // namespace arkelon
