// Files and folders dropped on the main window, into a real vault.
#include <gtest/gtest.h>

#include "folder_load_fixture.h"

namespace arkelon {
namespace {

using namespace test;

class DropFilesTest : public FolderLoadTest {
protected:
    // Paths go to dropFiles as if dropped on the main window. kinds lists the kind of each prompt
    // shown, in order.
    void drop(const std::vector<std::string>& paths) { dropFiles(context, paths); }
    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const test::Shown& shown : prompts.shown()) out.push_back(shown.kind);
        return out;
    }
};

TEST_F(DropFilesTest, NothingIsTakenWithoutAVaultOrWithoutAPath) {
    const std::string a = put("a.txt", "a");
    // Empty paths count as nothing dropped and only bring a hint. After the vault is closed and
    // its path cleared, a real file is refused with an error and no question.
    drop({"", ""});
    state.vault.connection.close();
    state.vault.path.clear();
    drop({a});
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{
                                   "Please drag and drop the folder(s) and/or file(s) you want to add by using Windows "
                                   "Explorer.      ",
                                   "Please open a Vault first.      "}));
    EXPECT_EQ(prompts.shown().at(1).icon, Icon::Error);
    EXPECT_TRUE(storedNames().empty());
}

TEST_F(DropFilesTest, OneFolderIsAskedForThenLoaded) {
    const std::string a = put("a.txt", "a");
    // A single folder is confirmed first, and No stores nothing.
    prompts.queue(Answer::No);
    drop({folder()});
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Do you want to add folder: " + folder()});
    EXPECT_TRUE(storedNames().empty());

    prompts.queue(Answer::Yes);
    answer(false, false, false);
    // The empty path is skipped. texts() still holds the earlier question at index 0, so this
    // drop's folder question is at 1 and the subfolder question at 2.
    drop({"", folder()});
    EXPECT_EQ(prompts.texts().at(2), "Do you want to add all subfolders as well?     ");
    EXPECT_EQ(storedNames(), std::vector<std::string>{a});
    EXPECT_EQ(shownKeys(), std::vector<std::string>{a + "|1"});
    EXPECT_EQ(logActions(), "Added Folder: " + folder());
}

TEST_F(DropFilesTest, OneFileIsAskedForThenAddedWithItsOwnQuestions) {
    const std::string a = put("a.txt", "a");
    // A single file is confirmed, then asked for its own description and category. No to the
    // category question stores none in that column.
    prompts.queue(Answer::Yes);
    prompts.queueText("Mine");
    prompts.queue(Answer::No);  // no category
    drop({a});
    EXPECT_EQ(prompts.texts().at(0), "Do you want to add file: " + a);
    EXPECT_EQ(kinds(), (std::vector<std::string>{"ask", "text", "ask"}));
    EXPECT_EQ(queryText(path, "select keyword||'|'||category from vault"), "Mine|none");
    EXPECT_EQ(shownKeys(), std::vector<std::string>{a + "|1"});
    EXPECT_EQ(logActions(), "Added: " + a);
}

TEST_F(DropFilesTest, SeveralFilesMayShareOneDescriptionAndCategory) {
    const std::string a = put("a.txt", "a");
    const std::string b = put("b.txt", "b");
    const std::string empty = put("empty.txt", "");
    // With several files, Yes to the common question takes one description and one category choice
    // for all of them.
    prompts.queue(Answer::Yes);
    prompts.queueText("Shared");
    prompts.queue(CategoryChoice{true, "Bills", true});
    // The empty file gets no row, so only a and b are stored.
    drop({a, empty, b});
    EXPECT_EQ(prompts.texts().at(0), "Do you want to specify the same description and/or category for all?     ");
    EXPECT_EQ(queryText(path, "select group_concat(keyword||'|'||category) from vault"), "Shared|Bills,Shared|Bills");
    EXPECT_EQ(shownKeys(), (std::vector<std::string>{a + "|1", b + "|1"}));
    // Only the stored files are named.
    EXPECT_EQ(logActions(), "Added: " + a + "," + b);
}

TEST_F(DropFilesTest, FilesBesideAFolderAskNoCommonQuestion) {
    const std::string inFolder = put("sub/in.txt", "in");
    const std::string loose = dir.file("loose.txt");
    dir.write("loose.txt", "loose");
    // A folder in the drop means no common question is asked. The folder is confirmed and loaded,
    // and the loose file is asked its own questions.
    prompts.queue(Answer::Yes);  // add the folder?
    answer(false, false, false);
    prompts.queueText("Loose");  // the file's own description
    prompts.queue(Answer::No);   // no category
    drop({folder() + "/sub", loose});
    EXPECT_EQ(prompts.texts().at(0), "Do you want to add folder: " + folder() + "/sub");
    for (const std::string& text : prompts.texts())
        EXPECT_NE(text, "Do you want to specify the same description and/or category for all?     ");
    EXPECT_EQ(storedNames(), (std::vector<std::string>{loose, inFolder}));
    EXPECT_EQ(queryText(path, "select keyword from vault where name='" + loose + "'"), "Loose");
    EXPECT_EQ(shownKeys(), (std::vector<std::string>{inFolder + "|1", loose + "|1"}));
    // Every queued reply was used, so no expected question was skipped.
    EXPECT_FALSE(prompts.repliesLeft());
}

}  // namespace
}  // namespace arkelon
