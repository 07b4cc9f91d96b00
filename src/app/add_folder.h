#pragma once
// Loading a whole folder into the open vault (F7, Advanced Options, dropped folders) and
// the handling of files and folders dropped on the main window.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace arkelon {

struct ListServices;
struct MainState;
class ResultLog;

inline constexpr std::string_view kFolderLogCaption = "Arkelon Add Folder Log";

// What the loads borrow from the main window.
struct FolderLoadContext {
    MainState& state;
    ListServices& services;
    ResultLog& resultLog;
    // Told whenever rows joined the list, its filter went off or the categories changed, so
    // that the window shows them while the load goes on.
    std::function<void()> listChanged = {};
};

// The folder browser, then the load of the chosen folder; the root is refused.
void addFolderToVault(FolderLoadContext& context);

// Loads the files of `path` (and of its subfolders when the user wants them) with the
// VedidUvazi packing workers. Only files the vault holds once the load ends are listed and
// counted as added; everything else gets a line in the log. An empty path does nothing.
void addFolder(FolderLoadContext& context, const std::string& path);

// Paths dropped on the main window, in drop order; refused while no vault is open.
void dropFiles(FolderLoadContext& context, const std::vector<std::string>& paths);

}  // namespace arkelon
