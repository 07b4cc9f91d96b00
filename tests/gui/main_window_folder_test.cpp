// Folder loads and drops on the real main window, offscreen.
#include <QDropEvent>
#include <QMimeData>
#include <QRadioButton>
#include <QUrl>

#include "app/advanced_options.h"
#include "main_window_fixture.h"

namespace arkelon {
namespace {

using namespace test;

constexpr int kAdvancedButton = 1159;

// Creates pc/a.txt and pc/sub/b.txt, so a load that includes subfolders adds two files and one
// without adds only a.txt.
class MainWindowFolderTest : public MainWindowTest {
protected:
    MainWindowFolderTest() {
        std::filesystem::create_directories(dir.file("pc/sub"));
        dir.write("pc/a.txt", "a");
        dir.write("pc/sub/b.txt", "b");
    }
    // No subfolders, no common category or description, no folder name.
    void answerOwnFilesOnly() {
        // Four No answers cover the four follow-up questions of a load.
        for (int question = 0; question < 4; ++question) prompts.queue(Answer::No);
    }
    // Sends the enter and drop events straight to the target and requires both to be accepted.
    // processEvents then runs any work the drop queued.
    static void dropOn(QWidget& target, const std::vector<std::string>& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& path : paths) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
        data.setUrls(urls);
        const QPoint at = target.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &drop);
        EXPECT_TRUE(drop.isAccepted());
        QCoreApplication::processEvents();
    }
    // The vault starts with two items, so a load brings the list to 3 rows, or to 4 with
    // subfolders.
    std::string vault = vaultOfItems(2);
};

TEST_F(MainWindowFolderTest, F7LoadsTheChosenFolderIntoTheList) {
    auto window = open(vault);
    prompts.queue(std::optional<std::string>(dir.file("pc")));
    prompts.queue(Answer::Yes);  // subfolders
    // After the folder and Yes for subfolders, three No answers follow. Two existing items plus
    // two files give four rows, with b.txt listed before a.txt.
    for (int question = 0; question < 3; ++question) prompts.queue(Answer::No);
    QTest::keyClick(window.get(), Qt::Key_F7);

    EXPECT_EQ(prompts.shown().at(0).title, "Select Folder To Add...");
    EXPECT_EQ(prompts.texts().back(), "All files were added successfully.     \n");
    ASSERT_EQ(rows(*window), 4);
    EXPECT_EQ(cell(*window, 2, 0), "b.txt");
    EXPECT_EQ(cell(*window, 3, 0), "a.txt");
    EXPECT_EQ(window->countField()->text(), "Total: 4");
    EXPECT_TRUE(window->statusLine()->text().isEmpty());
    // Every queued answer must have been used, so no question was skipped.
    EXPECT_FALSE(prompts.repliesLeft());
}

TEST_F(MainWindowFolderTest, TheAdvancedOptionsChoiceRunsTheSameLoad) {
    auto window = open(vault);
    window->show();
    // The timer runs inside the modal Advanced Options dialog, picks the Add Folder choice and
    // saves.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* choice = dialog->findChild<QRadioButton*>(
            QString("choice%1").arg(static_cast<int>(AdvancedChoice::AddFolder)));
        ASSERT_NE(choice, nullptr);
        EXPECT_TRUE(choice->isEnabled());
        QTest::mouseClick(choice, Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QWidget*>("save"), Qt::LeftButton);
    });
    prompts.queue(std::optional<std::string>(dir.file("pc")));
    answerOwnFilesOnly();
    QTest::mouseClick(window->button(kAdvancedButton), Qt::LeftButton);
    ASSERT_EQ(rows(*window), 3);
    EXPECT_EQ(cell(*window, 2, 0), "a.txt");
    window->hide();
}

TEST_F(MainWindowFolderTest, ADroppedFolderIsLoadedAndNothingElseStartsMeanwhile) {
    WatchedPrompts watched(prompts);
    MainWindow window(MainWindowServices{folders, watched, speech, sound, system, types, apps}, vault);
    window.show();
    std::vector<std::string> askedMeanwhile;
    // While the category question of the dropped folder is open, tries F7 and the Advanced button
    // and records any prompt they raise. An empty record shows that neither started a second load.
    watched.onAsk = [&](std::string_view text) {
        if (!text.starts_with("Do you want to assign one category")) return;
        const size_t before = prompts.shown().size();
        QTest::keyClick(&window, Qt::Key_F7);
        QTest::mouseClick(window.button(kAdvancedButton), Qt::LeftButton);
        for (size_t i = before; i < prompts.shown().size(); ++i) askedMeanwhile.push_back(prompts.shown()[i].text);
    };
    // Yes confirms the drop; the four No answers then follow.
    prompts.queue(Answer::Yes);  // add this folder?
    answerOwnFilesOnly();
    dropOn(window, {dir.file("pc")});

    EXPECT_EQ(prompts.texts().at(0), "Do you want to add folder: " + dir.file("pc"));
    EXPECT_TRUE(askedMeanwhile.empty());
    ASSERT_EQ(rows(window), 3);
    EXPECT_EQ(cell(window, 2, 0), "a.txt");
    EXPECT_EQ(window.countField()->text(), "Total: 3");
    window.hide();
}

TEST_F(MainWindowFolderTest, DropsWithoutAVaultAreRefused) {
    // With no vault open, a drop gives only the open-a-vault-first message.
    auto window = open("");
    dropOn(*window, {dir.file("pc/a.txt")});
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Please open a Vault first.      "});
}

}  // namespace
}  // namespace arkelon
