/*
 * Drives MainWindow with real Qt key and mouse events against vault files in a temporary folder.
 * Speech, sound settings, system information, file type names and opening files are replaced by
 * stubs that do nothing or return fixed values. The fixture builds one MainWindowServices from its
 * members for each window it opens. Results are read back through the list view's own model, the
 * count field and whether buttons are enabled. Prompts are answered by ScriptedPrompts, so each
 * test queues its replies in the order the window asks for them and can then check how many
 * prompts were shown or whether any reply was left over.
 */
#include "app/main_window.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <fstream>

#include "app/file_type_names.h"
#include "app/item_list_model.h"
#include "app/program_folders.h"
#include "platform/open_with_app.h"
#include "platform/sound_settings.h"
#include "platform/speech.h"
#include "platform/system_info.h"
#include "support/qt_app.h"
#include "support/scripted_progress.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"
#include "ui/bitmap_button.h"
#include "vault/item_key.h"
#include "vault/packing.h"

namespace arkelon {
namespace {

// Discards every phrase, so the tests run silently.
struct QuietSpeech final : Speech {
    void speak(std::string_view) override {}
};

struct NoSoundSettings final : SoundSettings {
    void open() override {}
};

// Reports for any path that no application can open it.
struct NoApps final : OpenWithApp {
    OpenResult open(const std::string&) override { return OpenResult::NoApplication; }
};

// Fixed answers keep the window's behaviour the same on every machine that runs the tests.
struct FixedSystem final : SystemInfo {
    std::optional<VersionRecord> version() const override { return VersionRecord{PlatformId::Linux, 6, 1}; }
    std::string programPath() const override { return "/opt/arkelon/Arkelon"; }
    std::string temporaryPath() const override { return "/tmp/"; }
    std::string computerName() const override { return "host"; }
    std::string userName() const override { return "user"; }
};

struct NoTypes final : FileTypeNames {
    std::string typeName(const std::string&) const override { return {}; }
};

// Identifiers passed to MainWindow::button to reach the Add, View and Extract buttons.
constexpr int kAddButton = 1228;
constexpr int kViewButton = 1156;
constexpr int kExtractButton = 1154;

class MainWindowTest : public ::testing::Test {
protected:
    // A QApplication must exist before any widget is built, and one for the whole suite is enough.
    static void SetUpTestSuite() { test::ensureQApplication(); }

    // Each call builds a new window over the given vault path, wired to the fixture's stubs.
    std::unique_ptr<MainWindow> open(const std::string& vault) {
        return std::make_unique<MainWindow>(MainWindowServices{folders, prompts, speech, sound, system, types, apps}, vault);
    }
    // Reads through the view's own model, so counts and cells are what the list shows.
    int rows(MainWindow& window) const { return window.listView()->model()->rowCount(); }
    QString cell(MainWindow& window, int row, int column) const {
        return window.listView()->model()->index(row, column).data().toString();
    }

    // Declared first because members are initialised in declaration order, and folders is built
    // from dir.
    test::TempDir dir;
    ProgramFolders folders{dir.file("Arkelon")};
    test::ScriptedPrompts prompts;
    QuietSpeech speech;
    NoSoundSettings sound;
    FixedSystem system;
    NoTypes types;
    NoApps apps;
};

TEST_F(MainWindowTest, AddButtonStoresAFileThatWritesBackIdentically) {
    const std::string vault = dir.file("v.ddb");
    test::writeEmptyVault(vault);
    std::string content;
    // The 2000 numbered lines come to 44,890 bytes: 10 lines of 20 bytes, 90 of 21, 900 of 22 and
    // 1000 of 23.
    for (int i = 0; i < 2000; ++i) content += "line " + std::to_string(i) + " of the notes\n";
    dir.write("notes.txt", content);
    auto window = open(vault);
    ASSERT_EQ(rows(*window), 0);
    EXPECT_EQ(window->countField()->text(), "Total: 0");

    // Replies are used in order: the chosen file list, Yes to adding it, the description, then No
    // for a category.
    prompts.queue(std::vector<std::string>{dir.file("notes.txt")});
    prompts.queue(Answer::Yes);                // add this file?
    prompts.queueText(std::string("Notes"));  // description
    prompts.queue(Answer::No);                 // no category
    QTest::mouseClick(window->button(kAddButton), Qt::LeftButton);

    ASSERT_EQ(rows(*window), 1);
    EXPECT_EQ(cell(*window, 0, 0), "notes.txt");
    EXPECT_EQ(cell(*window, 0, 1), "Notes");
    // Column 4 holds 1, the number the ItemKey below reads the item back with.
    EXPECT_EQ(cell(*window, 0, 4), "1");
    EXPECT_EQ(window->countField()->text(), "Total: 1");
    // All four queued replies were used.
    EXPECT_FALSE(prompts.repliesLeft());

    test::ScriptedProgress progress;
    // Reads the stored item straight from the window's open connection, not through the UI, and
    // writes it to back.txt so it can be compared byte for byte.
    ASSERT_TRUE(writeItemToFile(window->state().vault.connection.get(), ItemKey{dir.file("notes.txt"), 1},
                                dir.file("back.txt"), progress));
    EXPECT_EQ(dir.read("back.txt"), content);
}

TEST_F(MainWindowTest, KeysWithoutAVault) {
    auto window = open("");
    // With no vault open, F4, F9 and F11 each raise the same prompt.
    for (int key : {Qt::Key_F4, Qt::Key_F9, Qt::Key_F11}) QTest::keyClick(window.get(), static_cast<Qt::Key>(key));
    EXPECT_EQ(prompts.texts(), std::vector<std::string>(3, "Please open a Vault first.      "));
    // Return on the list raises no fourth prompt.
    QTest::keyClick(window->listView(), Qt::Key_Return);
    EXPECT_EQ(prompts.shown().size(), 3u);
    EXPECT_FALSE(window->button(kAddButton)->isEnabled());
}

TEST_F(MainWindowTest, PicturesEnableViewAndTwoRowsDisableExtract) {
    const std::string vault = dir.file("v.ddb");
    test::writeEmptyVault(vault);
    // Two names that differ only in the case of the extension.
    test::insertItems(vault, {{"/p/photo.JPG", 1}, {"/p/photo.jpeg", 1}});
    auto window = open(vault);
    ASSERT_EQ(rows(*window), 2);
    QTreeView* list = window->listView();
    // visualRect is in viewport coordinates, so the click goes to the viewport at the centre of
    // the row's column 0 cell.
    const auto clickRow = [&](int row, Qt::KeyboardModifiers modifiers = {}) {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
    };
    // 'J' comes before 'j' in byte order, so the upper-case name is row 0.
    clickRow(0);  // names sort by bytes: photo.JPG first
    ASSERT_EQ(cell(*window, 0, 0), "photo.JPG");
    EXPECT_TRUE(window->button(kViewButton)->isEnabled());
    clickRow(1);
    EXPECT_FALSE(window->button(kViewButton)->isEnabled());
    EXPECT_TRUE(window->button(kExtractButton)->isEnabled());
    clickRow(1, Qt::ControlModifier);
    EXPECT_FALSE(window->button(kExtractButton)->isEnabled());
    EXPECT_FALSE(window->button(kViewButton)->isEnabled());
}

TEST_F(MainWindowTest, WideWindowWidensTheFirstColumns) {
    const std::string vault = dir.file("v.ddb");
    test::writeEmptyVault(vault);
    auto window = open(vault);
    window->setMaximumSize(1024, 768);  // the offscreen screen is smaller than a real one
    window->show();
    // At its default size the first column is 135 wide. The widths grow with a wider window and go
    // back when it shrinks.
    EXPECT_EQ(window->listView()->columnWidth(0), 135);
    window->resize(1000, 700);
    EXPECT_EQ(window->listView()->columnWidth(0), 225);
    EXPECT_EQ(window->listView()->columnWidth(1), 370);
    window->resize(800, 600);
    EXPECT_EQ(window->listView()->columnWidth(0), 135);
}

TEST_F(MainWindowTest, EscapeClosesThroughTheCloseSequence) {
    const std::string vault = dir.file("v.ddb");
    test::writeEmptyVault(vault);
    auto window = open(vault);
    window->show();
    // Escape hides the window, writes both settings files into the temporary folder and drops the
    // vault connection.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(dir.read("favorites.ini"), "Vault:" + vault + "\n");
    // Unlike favorites.ini, boost.ini has no trailing newline.
    EXPECT_EQ(dir.read("boost.ini"), "Boost:1");
    EXPECT_FALSE(window->state().vault.connection);
}

}  // namespace
}  // namespace arkelon
