/*
 * A main-window test fixture that runs the real window over vault files in a temporary folder,
 * with every service it needs replaced by a double. Most doubles are fixed: they stay silent,
 * report no apps and no type names, and describe one unchanging system, so the window's output
 * does not depend on the machine. Prompts go to a scripted queue, and WatchedPrompts can wrap it
 * so a test can act while a question is open. Tests build a window with open(), and can make a
 * vault of numbered items with vaultOfItems() before opening it.
 */
#pragma once
// The main window over real vault files, with doubles at its service seams.
#include "gui/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QToolTip>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/ops/item_write.h"
#include "core/pack/packing.h"
#include "core/ports/file_type_names.h"
#include "core/ports/open_with_app.h"
#include "core/ports/sound_settings.h"
#include "core/ports/speech.h"
#include "core/ports/system_info.h"
#include "core/settings/program_folders.h"
#include "core/store/item_key.h"
#include "gui/bitmap_button.h"
#include "gui/item_list_model.h"
#include "gui/qt_prompts.h"
#include "support/qt_app.h"
#include "support/scripted_progress.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace arkelon::test {

// Drops all spoken text.
struct QuietSpeech final : Speech {
    void speak(std::string_view) override {}
};

struct NoSoundSettings final : SoundSettings {
    void open() override {}
};

struct NoApps final : OpenWithApp {
    // Reports that no application can open anything.
    OpenResult open(const std::string&) override { return OpenResult::NoApplication; }
};

struct FixedSystem final : SystemInfo {
    // Every member returns a constant, so paths and system details in the output are the same on
    // every machine.
    std::optional<VersionRecord> version() const override { return VersionRecord{PlatformId::Linux, 6, 1}; }
    std::string programPath() const override { return "/opt/arkelon/Arkelon"; }
    std::string temporaryPath() const override { return "/tmp/"; }
    std::string computerName() const override { return "host"; }
    std::string userName() const override { return "user"; }
};

struct NoTypes final : FileTypeNames {
    // Gives an empty type name for every extension.
    std::string typeName(const std::string&) const override { return {}; }
};

// Hands every prompt to the script, and lets a test look at the window while it is asked.
class WatchedPrompts final : public Prompts {
public:
    // onAsk runs only for ask(), before the scripted answer is taken, so a test can act while the
    // window waits on that question. All other calls go straight to the script.
    explicit WatchedPrompts(Prompts& script) : script_(script) {}
    std::function<void(std::string_view text)> onAsk;

    void message(Icon icon, std::string_view text, std::string_view title) override {
        script_.message(icon, text, title);
    }
    Answer ask(Buttons buttons, Icon icon, std::string_view text, std::string_view title) override {
        if (onAsk) onAsk(text);
        return script_.ask(buttons, icon, text, title);
    }
    std::optional<std::string> chooseOpenFile(const FileRequest& request) override {
        return script_.chooseOpenFile(request);
    }
    std::vector<std::string> chooseOpenFiles(const FileRequest& request) override {
        return script_.chooseOpenFiles(request);
    }
    std::optional<std::string> chooseSaveFile(const FileRequest& request) override {
        return script_.chooseSaveFile(request);
    }
    std::optional<std::string> chooseFolder(const FileRequest& request) override {
        return script_.chooseFolder(request);
    }
    std::optional<EnteredText> enterText(const TextEntryRequest& request) override {
        return script_.enterText(request);
    }
    CategoryChoice chooseCategory(const std::vector<std::string>& categories, std::string_view preselect,
                                  CategoryEdits& edits) override {
        return script_.chooseCategory(categories, preselect, edits);
    }

private:
    Prompts& script_;
};

// Button ids passed to MainWindow::button by the tests that click those buttons.
constexpr int kAddButton = 1228;
constexpr int kEditButton = 1229;
constexpr int kRemoveButton = 1153;
constexpr int kViewButton = 1156;
constexpr int kPrintButton = 1157;
constexpr int kExtractButton = 1154;
constexpr int kSyncButton = 1161;
constexpr int kBackupButton = 1162;
constexpr int kRestoreAllButton = 1163;
constexpr int kLoadButton = 1164;
constexpr int kShareButton = 1158;

class MainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::ensureQApplication(); }

    std::unique_ptr<MainWindow> open(const std::string& vault) {
        // An empty vault path opens the window with no vault, as the drop test needs.
        return std::make_unique<MainWindow>(MainWindowServices{folders, prompts, speech, sound, system, types, apps}, vault);
    }
    int rows(MainWindow& window) const { return window.listView()->model()->rowCount(); }
    // Clicks the centre of the row's first column; the modifiers allow Shift or Ctrl clicks.
    static void clickRow(MainWindow& window, int row, Qt::KeyboardModifiers modifiers = {}) {
        QTreeView* list = window.listView();
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
    }
    // A vault of `count` items named item00.txt, item01.txt ... in /docs.
    std::string vaultOfItems(int count) {
        const std::string vault = dir.file("v.ddb");
        test::writeEmptyVault(vault);
        for (int i = 0; i < count; ++i) {
            // Pads to two digits, so i = 3 gives "03" and i = 12 gives "12". Each item is inserted
            // on its own.
            const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
            test::insertItems(vault, {{"/docs/item" + number + ".txt", 1}});
        }
        return vault;
    }
    QString cell(MainWindow& window, int row, int column) const {
        return window.listView()->model()->index(row, column).data().toString();
    }

    test::TempDir dir;
    ProgramFolders folders{dir.file("Arkelon")};
    test::ScriptedPrompts prompts;
    QuietSpeech speech;
    NoSoundSettings sound;
    FixedSystem system;
    NoTypes types;
    NoApps apps;
};

}  // namespace arkelon::test
