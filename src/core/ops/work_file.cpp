/*
 * Writes one stored item as a plain owner-only file into a freshly emptied Temp folder, named by
 * the item's short name.
 */
#include "core/ops/work_file.h"

#include "core/ops/item_write.h"
#include "core/settings/program_folders.h"
#include "core/store/item_key.h"

namespace arkelon {

WorkFile writeWorkFile(sqlite3* db, const ItemKey& key, const ProgramFolders& folders, Progress& progress) {
    const std::string name = shortName(key.name);
    // Refusing empty names, dot names and any slash keeps the file directly in Temp.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return {{}, {false, "Error: Not a file name: " + key.name}};
    const std::string temp = folders.temp();
    if (!ensureFolder(temp)) return {{}, {false, "Error: The Temp folder cannot be made."}};
    emptyFolder(temp);
    WorkFile work{temp + name, {}};
    work.write = writeItemToFile(db, key, work.path, progress, MissingFolders::Fail, FileAccess::OwnerOnly);
    return work;
}

}  // namespace arkelon
