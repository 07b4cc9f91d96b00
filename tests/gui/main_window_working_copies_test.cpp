// Items opened for editing from the real main window: their edits stay with the vault they
// came from when another vault is opened, when the window closes and when it starts again.
#include <QApplication>

#include "core/ops/store_file.h"
#include "core/store/open_vault.h"
#include "main_window_fixture.h"

namespace arkelon::test {
namespace {

constexpr int kOpenButton = 1165;

// Closes the next modal window once it is up (the synchronize log) and keeps its title.
void closeNextModal(QString& title) {
    // This works like onNextModal but accepts any QDialog, polling until one is active. reject
    // closes it so the blocked click can return. The title is stored through a reference, so the
    // caller's string must outlive the modal.
    QTimer::singleShot(0, [&title] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!window) {
            closeNextModal(title);
            return;
        }
        title = window->windowTitle();
        window->reject();
    });
}

class MainWindowWorkingCopiesTest : public MainWindowTest {
protected:
    MainWindowWorkingCopiesTest() {
        dir.write("docs/notes.txt", "as stored");
        // Both vaults hold one revision of the same notes.txt, so a revision count of 1 means
        // nothing was synchronized into that vault.
        for (const std::string& vault : {a, b}) {
            writeEmptyVault(vault);
            OpenVault stored;
            stored.connection.open(vault);
            const std::vector<std::string> filters;
            EXPECT_EQ(storeFile(stored.connection.get(), dir.file("docs/notes.txt"), {"", "none", filters}).status,
                      StoreStatus::Stored);
        }
    }
    // Double-clicks the first row and edits the working copy the window wrote.
    void editFirstItem(MainWindow& window) {
        QTreeView* list = window.listView();
        const QRect row = list->visualRect(list->model()->index(0, 0));
        // The single click selects the row before the double click opens it, so the working copy
        // written under Edit must hold the stored content.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
        ASSERT_EQ(dir.read("Edit/notes.txt"), "as stored");
        dir.write("Edit/notes.txt", "edited");
    }
    std::string revisions(const std::string& vault) const {
        return queryText(vault, "select count() from vault");
    }

    std::string a = dir.file("a.ddb");
    std::string b = dir.file("b.ddb");
};

TEST_F(MainWindowWorkingCopiesTest, OpeningAnotherVaultStoresTheEditInItsOwn) {
    auto window = open(a);
    window->show();
    editFirstItem(*window);
    prompts.queue(std::optional<std::string>(b));
    // Yes answers the question about synchronizing opened files, so the edit is stored in a before
    // b opens. Afterwards a has two revisions and b still has one.
    prompts.queue(Answer::Yes);
    QString log;
    closeNextModal(log);
    window->button(kOpenButton)->click();
    EXPECT_EQ(log, "Arkelon Synchronize Log");
    ASSERT_EQ(window->state().vault.path, b);
    EXPECT_EQ(prompts.texts().back(), "Do you want to synchronize all opened files?     ");
    QTest::keyClick(window.get(), Qt::Key_Escape);

    EXPECT_EQ(revisions(a), "2");
    EXPECT_EQ(revisions(b), "1");
}

TEST_F(MainWindowWorkingCopiesTest, AnEditKeptAtClosingIsOfferedWhenItsVaultOpensAgain) {
    auto window = open(a);
    window->show();
    editFirstItem(*window);
    // No keeps the edited working copy without storing it, so a still has one revision after
    // closing.
    prompts.queue(Answer::No);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_FALSE(window->isVisible());
    EXPECT_EQ(prompts.shown().back().icon, Icon::Information);
    EXPECT_EQ(prompts.shown().back().text,
              "These working copies hold changes that are not stored in their vault and were kept:     \n\n" +
                  dir.file("Edit/notes.txt") + "     \n    from vault " + a +
                  "     \n\nThey are offered for synchronizing when their vault is opened again.     ");
    EXPECT_EQ(revisions(a), "1");

    // Yes accepts the offer made when a opens again. processEvents lets the offer and its log run
    // after show, after which a has two revisions and two rows.
    prompts.queue(Answer::Yes);
    QString log;
    closeNextModal(log);
    window = open(a);
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(log, "Arkelon Synchronize Log");
    EXPECT_EQ(revisions(a), "2");
    EXPECT_EQ(rows(*window), 2);
    EXPECT_EQ(cell(*window, 0, 1), "Arkelon Synchronized");  // newest revision first
}

}  // namespace
}  // namespace arkelon::test
