#include "gui/qt_file_type_names.h"

#include <QMimeDatabase>

namespace arkelon {

std::string QtFileTypeNames::typeName(const std::string& path) const {
    // By name only: the item's source file may be gone.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(path), QMimeDatabase::MatchExtension);
    return type.isDefault() ? std::string() : type.comment().toStdString();
}

}  // namespace arkelon
