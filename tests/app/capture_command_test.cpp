// F2 and F3 on a real vault file: the prompts, the work files in Temp and the stored rows.
#include "app/capture_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <regex>

#include "core/common/vault_date.h"
#include "core/ports/clipboard_image.h"
#include "core/ports/picture_viewer.h"
#include "core/settings/program_folders.h"
#include "core/store/change_log.h"
#include "core/store/item_insert.h"
#include "support/opened_vault.h"
#include "support/scripted_progress.h"
#include "support/scripted_prompts.h"

namespace arkelon {
namespace {

// holds answers holdsImage. saveBitmap writes bytes only when result is Saved, so every other
// result leaves no file behind.
class FakeClipboard final : public ClipboardImage {
public:
    bool holds = true;
    ClipboardSave result = ClipboardSave::Saved;
    std::string bytes = "BM fake bitmap bytes";
    bool holdsImage() override { return holds; }
    ClipboardSave saveBitmap(const std::string& path) override {
        if (result == ClipboardSave::Saved) std::ofstream(path, std::ios::binary) << bytes;
        return result;
    }
};

// Records each path sent for preview so the tests can check what was shown.
class RecordingViewer final : public PictureViewer {
public:
    std::vector<std::string> shown;
    void show(const std::string& path) override { shown.push_back(path); }
};

const std::string kAddClipboard = "Do you want to add your current clipboard image to your vault?     ";

class CaptureTest : public ::testing::Test {
protected:
    // The temp folder is created up front because the capture commands write their work files into
    // it.
    CaptureTest() {
        log.limit = 500;
        ensureFolder(folders.temp());
    }
    // Reads one column of the row with this name and revision, defaulting to revision 1.
    std::string column(const std::string& column, const std::string& name, int revision = 1) const {
        return vault.text("select " + column + " from vault where name='" + name + "' and revision=" +
                          std::to_string(revision));
    }
    bool exists(const std::string& path) const {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0;
    }

    test::OpenedVault vault;
    test::ScriptedPrompts prompts;
    test::ScriptedProgress progress;
    ChangeLog log;
    std::vector<std::string> filters;
    ProgramFolders folders{vault.dir.file("Arkelon")};
    AddContext add{vault.vault, prompts, progress, log, filters, "all categories"};
    RecordingViewer viewer;
    CaptureContext context{add, folders, viewer};
    FakeClipboard clipboard;
    AddOutcome outcome;
};

TEST_F(CaptureTest, AClipboardPictureBecomesAScannedItemInTemp) {
    // The stale file is planted to check that the capture empties Temp before it works.
    vault.dir.write("Temp/stale.txt", "old");
    prompts.queue(Answer::Yes);  // add it
    prompts.queue(Answer::No);   // no preview
    prompts.queueText("Screen shot");
    prompts.queueText("My desktop");
    captureClipboardImage(context, outcome, clipboard);

    // The stored name is the temp folder, plus the name typed at the prompt, plus .bmp.
    const std::string name = folders.temp() + "Screen shot.bmp";
    std::vector<std::string> asked;
    // Text-entry prompts are identified by their title and every other prompt by its text.
    for (const test::Shown& shown : prompts.shown()) asked.push_back(shown.kind == "text" ? shown.title : shown.text);
    EXPECT_EQ(asked, (std::vector<std::string>{
                         kAddClipboard,
                         "Do you want to preview it?      \nTo close preview window click on it with your mouse.     ",
                         "Enter Name For Clipboard File", "Add Description",
                         "Do you also want to assign a category?     "}));
    EXPECT_FALSE(exists(folders.temp() + "stale.txt"));
    // The clipboard.bmp work file no longer exists once the item is stored.
    EXPECT_FALSE(exists(folders.temp() + "clipboard.bmp"));
    EXPECT_EQ(column("scanned", name), "yes");
    EXPECT_EQ(column("label", name), "none");
    EXPECT_EQ(column("keyword", name), "My desktop");
    EXPECT_EQ(column("category", name), "none");
    // The short name is the lower-case form of the file name.
    EXPECT_EQ(column("shortname", name), "screen shot.bmp");
    EXPECT_EQ(column("regsize", name), std::to_string(clipboard.bytes.size()));
    // The date column equals modifiedDateText of the stored file's path.
    EXPECT_EQ(column("date", name), modifiedDateText(name));
    // A bitmap is packed; the vault holds a zip, not the bytes.
    EXPECT_NE(column("hex(content)", name).substr(0, 8), "424D2066");
    EXPECT_EQ(vault.count("select count() from log"), 0);
    ASSERT_EQ(outcome.items.size(), 1u);
    EXPECT_EQ(outcome.items[0].row.rowKey, name + "|1");
    EXPECT_TRUE(outcome.items[0].listed);
    EXPECT_EQ(progress.statuses.back(), "");
}

TEST_F(CaptureTest, AnEmptyClipboardOrAFailedSaveStoresNothing) {
    struct Case {
        bool holds;
        ClipboardSave result;
        std::string shown;
    };
    const Case cases[] = {
        {false, ClipboardSave::Saved, "Your Clipboard is empty.      "},
        {true, ClipboardSave::NoImage, "Clipboard does not hold any images.     "},
        {true, ClipboardSave::Unreadable, "Unable to transfer clipboard image.     "},
        {true, ClipboardSave::NotWritten, "Unable to save clipboard image. Not enough disk space.    "},
    };
    for (const Case& c : cases) {
        // Each case gets fresh prompts, so texts().back() is this case's own message.
        test::ScriptedPrompts replies;
        AddContext quiet{vault.vault, replies, progress, log, filters, "all categories"};
        CaptureContext capture{quiet, folders, viewer};
        clipboard.holds = c.holds;
        clipboard.result = c.result;
        replies.queue(Answer::Yes);
        captureClipboardImage(capture, outcome, clipboard);
        EXPECT_EQ(replies.texts().back(), c.shown);
        EXPECT_EQ(replies.shown().back().icon, Icon::Error);
    }
    EXPECT_EQ(vault.count("select count() from vault"), 0);
    EXPECT_TRUE(outcome.items.empty());
}

TEST_F(CaptureTest, PreviewThenDeclineStopsAndCancelledNameIsTheTime) {
    prompts.queue(Answer::Yes);  // add
    prompts.queue(Answer::Yes);  // preview
    prompts.queue(Answer::No);   // do not add after all
    captureClipboardImage(context, outcome, clipboard);
    // The preview shows the clipboard.bmp work file, not the final name.
    EXPECT_EQ(viewer.shown, (std::vector<std::string>{folders.temp() + "clipboard.bmp"}));
    EXPECT_EQ(prompts.texts().back(), "Do you want to add it to your vault?      ");
    EXPECT_EQ(vault.count("select count() from vault"), 0);

    // Cancelling the name names the file after the current local time.
    test::ScriptedPrompts replies;
    AddContext quiet{vault.vault, replies, progress, log, filters, "all categories"};
    CaptureContext capture{quiet, folders, viewer};
    replies.queue(Answer::Yes);
    replies.queue(Answer::No);
    // The time is taken before the capture, so the name's timestamp must sort at or after it.
    const std::string before = vaultDateText(std::time(nullptr));
    captureClipboardImage(capture, outcome, clipboard);
    const std::string name = vault.text("select name from vault");
    // Regex metacharacters in the temp path are escaped so that the path matches literally. The
    // pattern then expects a 19-character stamp of the form dddd-dd-dd dd-dd-dd, followed by .bmp.
    const std::regex timeName(std::regex_replace(folders.temp(), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                              R"(\d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.bmp)");
    EXPECT_TRUE(std::regex_match(name, timeName)) << name;
    EXPECT_GE(name.substr(folders.temp().size(), 19), before);
    // No description was entered, so the keyword is "none".
    EXPECT_EQ(column("keyword", name), "none");
}

TEST_F(CaptureTest, ARefusedNameIsAskedAgain) {
    prompts.queue(Answer::Yes);
    prompts.queue(Answer::No);
    // The path separator in "..\\x" is refused as a special character. 252 characters is one over
    // the 251 limit. "fine" is accepted. Each refusal is shown exactly once.
    prompts.queueText("..\\x");
    prompts.queueText(std::string(252, 'n'));
    prompts.queueText("fine");
    captureClipboardImage(context, outcome, clipboard);
    const auto texts = prompts.texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Special characters are not allowed.    "), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Name is too long for a file name. Max size is 251 bytes.    "), 1);
    EXPECT_EQ(column("scanned", folders.temp() + "fine.bmp"), "yes");
}

TEST_F(CaptureTest, ASecondCaptureOfTheSameNameReplacesAndStaysScanned) {
    for (const char* bytes : {"BM first", "BM second"}) {
        clipboard.bytes = bytes;
        prompts.queue(Answer::Yes);
        prompts.queue(Answer::No);
        prompts.queueText("same");
        prompts.queueText(std::string("about ") + bytes);
        prompts.queue(Answer::Yes);  // the second time: replace
        captureClipboardImage(context, outcome, clipboard);
    }
    const std::string name = folders.temp() + "same.bmp";
    EXPECT_EQ(vault.count("select count() from vault"), 1);
    EXPECT_EQ(column("keyword", name), "about BM second");
    EXPECT_EQ(column("scanned", name), "yes");
    // regsize is the length of the second capture's bytes: "BM second" has 9 characters.
    EXPECT_EQ(column("regsize", name), "9");
    ASSERT_EQ(outcome.items.size(), 2u);
    // The second capture reports its item as a replacement, and the vault still holds a single
    // row.
    EXPECT_TRUE(outcome.items[1].replaced);
    EXPECT_EQ(vault.count("select count() from log"), 0);
}

TEST_F(CaptureTest, AScannedPageIsStoredAsItIsUnderItsName) {
    const std::string scan = folders.temp() + "scan.jpg";
    std::ofstream(scan, std::ios::binary) << "\xff\xd8\xff jpeg bytes";
    prompts.queueText("Letter");
    prompts.queueText("From the bank");
    prompts.queue(Answer::No);  // no category
    // The scanner callback returns the path of the scanned file. The stored content is that file's
    // exact bytes, with no preview asked for.
    scanIntoVault(context, outcome, [&] { return std::optional<std::string>(scan); });

    const std::string name = folders.temp() + "Letter.jpg";
    EXPECT_EQ(prompts.texts().front(), "Turn your Scanner on and insert a document to scan now.       ");
    EXPECT_EQ(column("scanned", name), "yes");
    EXPECT_EQ(column("hex(content)", name), "FFD8FF206A706567206279746573");
    EXPECT_TRUE(viewer.shown.empty());

    // A cancelled dialog ends the command.
    scanIntoVault(context, outcome, [] { return std::optional<std::string>(); });
    EXPECT_EQ(vault.count("select count() from vault"), 1);
}

}  // namespace
}  // namespace arkelon
