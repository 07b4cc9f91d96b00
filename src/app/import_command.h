#pragma once
// The Import dialog's logic without widgets: opening a source (another vault, a zip or a rar
// archive), listing its entries and importing the chosen rows into the open vault. The dialog
// shows `rows()` and forwards Open, Import and Cancel.
#include <optional>
#include <string>
#include <vector>

#include "app/add_file.h"
#include "app/item_command_context.h"
#include "core/ops/import_run.h"
#include "core/store/connection.h"

namespace arkelon {

class Progress;
class ResultLog;

class ImportCommand {
public:
    ImportCommand(ItemCommandContext& context, ResultLog& resultLog);
    ~ImportCommand();
    ImportCommand(const ImportCommand&) = delete;
    ImportCommand& operator=(const ImportCommand&) = delete;

    // The dialog's own status line and bar; the main window's until one is given, and again
    // once none is.
    void useProgress(Progress* progress) { progress_ = progress ? progress : &context_.services.progress; }

    // Open: asks for the source and lists it.
    void open();
    // Open's file prompt alone; empty when the user chose nothing.
    std::optional<std::string> chooseSource();
    // Lists `path` as Open does after its file prompt.
    void openSource(const std::string& path);
    // Import: asks, imports the rows at `selected` (ascending) and shows the log. True when
    // the dialog ends (with OK).
    bool importRows(const std::vector<int>& selected);

    const std::string& sourcePath() const { return sourcePath_; }
    const std::vector<ImportListRow>& rows() const { return rows_; }
    // What the window appends to its list.
    const AddOutcome& imported() const { return imported_; }

private:
    void closeSource();
    void listVault(const std::string& path);
    void listArchive(const std::string& path);

    ItemCommandContext& context_;
    ResultLog& resultLog_;
    Progress* progress_;
    std::string sourcePath_;
    ImportSourceKind kind_ = ImportSourceKind::Vault;
    Connection source_;
    std::vector<ImportListRow> rows_;
    AddOutcome imported_;
};

// After the dialog ended with OK: the change-log row, and the imported rows into the list.
void finishImport(ItemCommandContext& context, const ImportCommand& import);

}  // namespace arkelon
