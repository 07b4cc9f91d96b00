#pragma once
// A vault loaded into the main window's state and a folder of files beside it, for the folder
// load and the drop handler.
#include <filesystem>
#include <string>
#include <vector>

#include "app/add_folder.h"
#include "item_commands_fixture.h"

namespace arkelon::test {

class FolderLoadTest : public ItemCommandsTest {
protected:
    FolderLoadTest() {
        std::filesystem::create_directories(dir.file("pc"));
        load();
    }
    // Writes a file below the folder "pc" and returns its path.
    std::string put(const std::string& relative, const std::string& content) const {
        std::filesystem::create_directories(std::filesystem::path(source(relative)).parent_path());
        dir.write("pc/" + relative, content);
        return source(relative);
    }
    std::string folder() const { return dir.file("pc"); }
    // Subfolders, one category, one description, the folder name as description.
    void answer(bool subfolders, bool oneCategory, bool oneDescription, bool folderName = false) {
        prompts.queue(subfolders ? Answer::Yes : Answer::No);
        prompts.queue(oneCategory ? Answer::Yes : Answer::No);
        prompts.queue(oneDescription ? Answer::Yes : Answer::No);
        if (!oneDescription) prompts.queue(folderName ? Answer::Yes : Answer::No);
    }
    void run(const std::string& chosen) { addFolder(context, chosen); }
    // Every stored row's identity and texts, in name order.
    std::vector<std::string> vaultRows(const std::string& vault) const {
        const std::string rows = queryText(
            vault, "select ifnull(group_concat(r, ';'), '') from (select name||'|'||revision||'|'||type||'|'||size||'|'"
                   "||keyword||'|'||date||'|'||category||'|'||checksum||'|'||scanned||'|'||label||'|'||regsize||'|'"
                   "||shortname as r from vault order by name, revision)");
        std::vector<std::string> out;
        size_t start = 0;
        while (start < rows.size()) {
            const size_t end = std::min(rows.find(';', start), rows.size());
            out.push_back(rows.substr(start, end - start));
            start = end + 1;
        }
        return out;
    }
    std::vector<std::string> storedNames() const {
        std::vector<std::string> names;
        for (const std::string& row : vaultRows(path)) names.push_back(row.substr(0, row.find('|')));
        return names;
    }
    std::vector<std::string> loggedLines() const { return resultLog.shown.empty() ? std::vector<std::string>{} : resultLog.shown.back().lines; }

    int changes = 0;
    FolderLoadContext context{state, services, resultLog, [this] { ++changes; }};
};

}  // namespace arkelon::test
