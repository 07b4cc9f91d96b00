/*
 * Turns an errno value, or kNotRegularFile, into the "Error: " detail text a Reason carries.
 */
#include "core/common/reason.h"

#include <cstring>

#include "core/common/file_bytes.h"

namespace arkelon {

std::string systemErrorText(int error) {
    if (error == kNotRegularFile) return "Error: Not a regular file";
    return std::string("Error: ") + std::strerror(error);
}

}  // namespace arkelon
