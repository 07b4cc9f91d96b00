#pragma once
// The window's side of Edit → Shortcut: where the launcher goes and the icon it shows.
#include <string>

#include "gui/main_window.h"

namespace arkelon {

struct OpenVault;

// The program's icon beside it, written from the window's artwork when missing; the path.
std::string programIconFile(const ProgramFolders& folders);

void createItemShortcutFromWindow(const MainWindowServices& services, const OpenVault& vault,
                                  const std::string& rowKey);

}  // namespace arkelon
