/*
 * Formats a byte count as text: whole bytes below 1024, whole kilobytes below 1048576, and
 * megabytes with one decimal from there up.
 */
#include "core/common/size_text.h"

#include <cstdio>

namespace arkelon {

std::string sizeText(double bytes) {
    char text[64];
    if (bytes >= 1048576.0)
        std::snprintf(text, sizeof text, "%.1fMB", bytes / 1048576.0);
    else if (bytes >= 1024.0)
        std::snprintf(text, sizeof text, "%.0fKB", bytes / 1024.0);
    else
        std::snprintf(text, sizeof text, "%.0fB", bytes);
    return text;
}

std::string sizeText(int64_t bytes) {
    // Counts below 1024 print exactly; larger ones take the double rule, so 3072 gives "3KB" and
    // 1048576 gives "1.0MB".
    if (bytes >= 1024) return sizeText(static_cast<double>(bytes));
    return std::to_string(bytes) + "B";
}

}  // namespace arkelon
