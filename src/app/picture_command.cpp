/*
 * The shared loop of View and Print. For each highlighted row it parses the row key, writes that
 * item's work file through writeWorkFile and hands the path to the caller's use callback. Rows
 * that fail are reported and skipped.
 */
#include "app/picture_command.h"

#include <algorithm>

#include "core/ops/work_file.h"
#include "core/ports/progress.h"
#include "core/ports/prompts.h"
#include "core/store/item_key.h"

namespace arkelon {

void forEachPictureWorkFile(ItemCommandContext& context, std::vector<int> rows, std::string_view tip,
                            const std::function<void(const std::string& workFile)>& use) {
    if (context.services.tip) context.services.tip(tip);
    // rows is a copy, so sorting it leaves the caller's selection order as it was.
    std::sort(rows.begin(), rows.end());
    Prompts& prompts = context.services.prompts;
    Progress& progress = context.services.progress;
    for (const int row : rows) {
        const RowRef item = rowAt(context.state.list, row);
        // A row that rowAt cannot resolve is skipped without a message.
        if (!item) continue;
        const auto key = parseRowKey(item->rowKey);
        if (!key) {
            showError(prompts, "Unable to extract: " + item->fileName + ".     ");
            continue;
        }
        progress.setWaitCursor(true);
        const WorkFile work = writeWorkFile(context.state.vault.connection.get(), *key, context.services.folders, progress);
        // The wait cursor is reset before any error box appears.
        progress.setWaitCursor(false);
        if (!work.write) {
            showError(prompts, "Unable to extract: " + shortName(key->name) + ".     ");
            continue;
        }
        use(work.path);
    }
}

}  // namespace arkelon
