/*
 * Opens vaults in the real main window and drives it through its buttons, keys and clicks. Each
 * prompt the window will show is answered from a queue of scripted replies, in the order the
 * window asks. Tests then check the list rows, the count field, which buttons are enabled, column
 * widths and layout, and the files written to disk. WatchedPrompts runs a callback whenever a
 * question is asked, so a test can inspect the window or act on it while a command is still
 * running.
 */
#include "main_window_fixture.h"

namespace arkelon {
namespace {

using namespace test;

TEST_F(MainWindowTest, AddButtonStoresAFileThatWritesBackIdentically) {
    const std::string vault = dir.file("v.ddb");
    test::writeEmptyVault(vault);
    std::string content;
    // The content is 2,000 numbered lines, 44,890 bytes in all, so writing it back must reproduce
    // a sizeable file exactly.
    for (int i = 0; i < 2000; ++i) content += "line " + std::to_string(i) + " of the notes\n";
    dir.write("notes.txt", content);
    auto window = open(vault);
    ASSERT_EQ(rows(*window), 0);
    EXPECT_EQ(window->countField()->text(), "Total: 0");

    // Replies are given in the order Add asks: the chosen files, the confirmation, the
    // description, then the category question.
    prompts.queue(std::vector<std::string>{dir.file("notes.txt")});
    prompts.queue(Answer::Yes);                // add this file?
    prompts.queueText(std::string("Notes"));  // description
    prompts.queue(Answer::No);                 // no category
    QTest::mouseClick(window->button(kAddButton), Qt::LeftButton);

    ASSERT_EQ(rows(*window), 1);
    EXPECT_EQ(cell(*window, 0, 0), "notes.txt");
    EXPECT_EQ(cell(*window, 0, 1), "Notes");
    // Column 4 reads 1, the same number the ItemKey below uses to write the item back.
    EXPECT_EQ(cell(*window, 0, 4), "1");
    EXPECT_EQ(window->countField()->text(), "Total: 1");
    EXPECT_FALSE(prompts.repliesLeft());

    test::ScriptedProgress progress;
    // The item is read through the window's own open connection, keyed by its full original path.
    ASSERT_TRUE(writeItemToFile(window->state().vault.connection.get(), ItemKey{dir.file("notes.txt"), 1},
                                dir.file("back.txt"), progress));
    EXPECT_EQ(dir.read("back.txt"), content);
}

TEST_F(MainWindowTest, EachFileOfAMultipleAddIsListedAsSoonAsItIsStored) {
    WatchedPrompts watched(prompts);
    MainWindow window(MainWindowServices{folders, watched, speech, sound, system, types, apps}, vaultOfItems(30));
    window.show();
    std::vector<std::string> files;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        dir.write(name, std::string("content of ") + name);
        files.push_back(dir.file(name));
    }
    prompts.queue(files);
    prompts.queue(Answer::No);  // not the same description for all
    for (int file = 0; file < 3; ++file) {
        prompts.queue(Answer::Yes);  // add this file?
        prompts.queueText(std::string("file ") + std::to_string(file));
        prompts.queue(Answer::No);  // no category
    }
    std::vector<int> listedWhenAsked;
    std::vector<bool> lastRowInSight;
    // The callback fires on every question, but only the per-file "add" questions are recorded.
    // For each one it notes how many rows are listed and whether the last row lies within the
    // viewport.
    watched.onAsk = [&](std::string_view text) {
        if (!text.starts_with("Do you want to add file: ")) return;
        QTreeView* list = window.listView();
        listedWhenAsked.push_back(rows(window));
        const QRect last = list->visualRect(list->model()->index(rows(window) - 1, 0));
        lastRowInSight.push_back(list->viewport()->rect().contains(last));
    };
    QTest::mouseClick(window.button(kAddButton), Qt::LeftButton);
    // The counts 30, 31 and 32 show that each file is listed before the next file's question. The
    // visibility flags false, true, true show that the list scrolls to each new row.
    EXPECT_EQ(listedWhenAsked, (std::vector<int>{30, 31, 32}));
    EXPECT_EQ(lastRowInSight, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(rows(window), 33);
    EXPECT_EQ(window.countField()->text(), "Total: 33");
}

TEST_F(MainWindowTest, ASecondActivationWhileACommandRunsDoesNothing) {
    WatchedPrompts watched(prompts);
    MainWindow window(MainWindowServices{folders, watched, speech, sound, system, types, apps}, vaultOfItems(3));
    window.show();
    dir.write("item00.txt", "already here");
    // The outer lambda captures id by value, so each returned closure keeps its own button.
    const auto click = [&](int id) { return [&window, id] { QTest::mouseClick(window.button(id), Qt::LeftButton); }; };
    struct Activation {
        const char* command;
        std::function<void()> queueReplies;
        std::function<void()> activate;
    };
    const Activation activations[] = {
        {"Add", [&] { prompts.queue(std::vector<std::string>{dir.file("item00.txt")}); }, click(kAddButton)},
        {"Remove", [] {}, click(kRemoveButton)},
        {"Delete key", [] {}, [&] { QTest::keyClick(window.listView(), Qt::Key_Delete); }},
        {"Extract", [&] { prompts.queue(std::optional<std::string>(dir.path())); }, click(kExtractButton)},
        {"Sync", [] {}, click(kSyncButton)},
        {"Restore All", [] {}, click(kRestoreAllButton)},
    };
    for (const Activation& activation : activations) {
        SCOPED_TRACE(activation.command);
        clickRow(window, 0);
        activation.queueReplies();
        std::vector<std::string> askedDuringSecond;
        bool again = false;
        // On the first question of the running command, the same command is started again and any
        // prompt it shows is collected. The again flag stops the nested start from re-entering
        // this callback. An empty collection means the second activation did nothing.
        watched.onAsk = [&](std::string_view) {
            if (again) return;
            again = true;
            const size_t before = prompts.shown().size();
            activation.activate();
            for (size_t i = before; i < prompts.shown().size(); ++i) askedDuringSecond.push_back(prompts.shown()[i].text);
        };
        activation.activate();  // every first question is answered No
        EXPECT_TRUE(again);
        EXPECT_EQ(askedDuringSecond, std::vector<std::string>{});
    }
    watched.onAsk = nullptr;
    // None of the six commands removed a row, because every first question was answered No.
    EXPECT_EQ(rows(window), 3);
    EXPECT_FALSE(prompts.repliesLeft());
}

TEST_F(MainWindowTest, KeysWithoutAVault) {
    // The empty path opens no vault, so each of the four keys gives the same message. Return on
    // the list shows nothing more.
    auto window = open("");
    for (int key : {Qt::Key_F4, Qt::Key_F9, Qt::Key_F5, Qt::Key_F7})
        QTest::keyClick(window.get(), static_cast<Qt::Key>(key));
    EXPECT_EQ(prompts.texts(), std::vector<std::string>(4, "Please open a Vault first.      "));
    QTest::keyClick(window->listView(), Qt::Key_Return);
    EXPECT_EQ(prompts.shown().size(), 4u);
    EXPECT_FALSE(window->button(kAddButton)->isEnabled());
}

TEST_F(MainWindowTest, PicturesEnableViewAndTwoRowsDisableExtract) {
    const std::string vault = dir.file("v.ddb");
    test::writeEmptyVault(vault);
    // The two names differ only in the extension and its case. The first row, photo.JPG, enables
    // View and Print, while photo.jpeg leaves View off.
    test::insertItems(vault, {{"/p/photo.JPG", 1}, {"/p/photo.jpeg", 1}});
    auto window = open(vault);
    ASSERT_EQ(rows(*window), 2);
    clickRow(*window, 0);  // names sort by bytes: photo.JPG first
    ASSERT_EQ(cell(*window, 0, 0), "photo.JPG");
    EXPECT_TRUE(window->button(kExtractButton)->isEnabled());
    EXPECT_TRUE(window->button(kViewButton)->isEnabled());
    EXPECT_TRUE(window->button(kPrintButton)->isEnabled());
    clickRow(*window, 1);
    EXPECT_FALSE(window->button(kViewButton)->isEnabled());
    EXPECT_TRUE(window->button(kExtractButton)->isEnabled());
    // Ctrl-click adds row 0 to the selection. With two rows selected, Extract and View turn off
    // while Edit and Remove stay on.
    clickRow(*window, 0, Qt::ControlModifier);
    ASSERT_EQ(window->listView()->selectionModel()->selectedRows().size(), 2);
    EXPECT_FALSE(window->button(kExtractButton)->isEnabled());
    EXPECT_FALSE(window->button(kViewButton)->isEnabled());
    EXPECT_TRUE(window->button(kEditButton)->isEnabled());
    EXPECT_TRUE(window->button(kRemoveButton)->isEnabled());
}

TEST_F(MainWindowTest, WithARowHighlightedEveryBulkControlIsThereAndNoneSaysItIsNotAvailable) {
    auto window = open(vaultOfItems(3));
    window->show();
    clickRow(*window, 1);
    for (int id : {kAddButton, kSyncButton, kLoadButton, kBackupButton, kShareButton}) {
        QWidget* control = window->button(id);
        SCOPED_TRACE(control->toolTip().toStdString());
        EXPECT_TRUE(control->isEnabled());
    }
    // No control anywhere in the window may still carry the " - not available yet" tooltip.
    for (QWidget* control : window->findChildren<QWidget*>())
        EXPECT_FALSE(control->toolTip().endsWith(" - not available yet")) << control->toolTip().toStdString();
    for (auto* icon : window->findChildren<QLabel*>()) {
        if (icon->toolTip() == "find vault item") {
            EXPECT_TRUE(icon->isEnabled());
        }
    }
}

TEST_F(MainWindowTest, CommandsActOnTheHighlightedRowHoweverItMoved) {
    auto window = open(vaultOfItems(30));
    window->show();
    QTreeView* list = window->listView();
    // An empty string stands for "no prompt shown yet".
    const auto lastText = [&] { return prompts.shown().empty() ? std::string() : prompts.shown().back().text; };
    struct Move {
        const char* how;
        std::function<void()> move;
    };
    const Move moves[] = {
        {"End", [&] { QTest::keyClick(list, Qt::Key_End); }},
        {"Home", [&] { QTest::keyClick(list, Qt::Key_Home); }},
        {"PageDown", [&] { QTest::keyClick(list, Qt::Key_PageDown); }},
        {"type-ahead", [&] { QTest::keyClicks(list, "item17"); }},
        {"programmatic", [&] { list->setCurrentIndex(list->model()->index(23, 0)); }},
    };
    // Each move starts from row 2. The status line and a single selected row must follow the new
    // current row, Extract must name it, Down must move one further, and Delete must ask about
    // that next row.
    for (const Move& move : moves) {
        SCOPED_TRACE(move.how);
        clickRow(*window, 2);
        move.move();
        const int row = list->currentIndex().row();
        ASSERT_NE(row, 2);
        const std::string name = cell(*window, row, 0).toStdString();
        EXPECT_EQ(window->statusLine()->text().toStdString(), "/docs/" + name);
        EXPECT_EQ(list->selectionModel()->selectedRows().size(), 1);

        prompts.queue(std::optional<std::string>(dir.path()));  // the folder to extract to
        QTest::mouseClick(window->button(kExtractButton), Qt::LeftButton);
        EXPECT_NE(lastText().find(name), std::string::npos) << lastText();

        QTest::keyClick(list, Qt::Key_Down);
        // End leaves row 29, the last of the 30 rows, so Down stays there; min gives 29 in that
        // case.
        const int below = std::min(row + 1, 29);
        ASSERT_EQ(list->currentIndex().row(), below);
        const std::string next = cell(*window, below, 0).toStdString();
        EXPECT_EQ(window->statusLine()->text().toStdString(), "/docs/" + next);
        QTest::keyClick(list, Qt::Key_Delete);  // answered No
        EXPECT_EQ(lastText(), "Do you want to remove " + next + " from the vault?     ");
    }
    EXPECT_FALSE(prompts.repliesLeft());
    EXPECT_EQ(rows(*window), 30);
}

TEST_F(MainWindowTest, WideWindowWidensTheFirstColumns) {
    const std::string vault = dir.file("v.ddb");
    test::writeEmptyVault(vault);
    auto window = open(vault);
    window->setMaximumSize(1024, 768);  // the offscreen screen is smaller than a real one
    window->show();
    // The first column is 135 at the starting size, 225 at 1000x700, and 135 again at 800x600, so
    // widening is undone when the window shrinks.
    EXPECT_EQ(window->listView()->columnWidth(0), 135);
    window->resize(1000, 700);
    EXPECT_EQ(window->listView()->columnWidth(0), 225);
    EXPECT_EQ(window->listView()->columnWidth(1), 370);
    window->resize(800, 600);
    EXPECT_EQ(window->listView()->columnWidth(0), 135);
}

TEST_F(MainWindowTest, ColumnsFitTheirTextsAtEverySize) {
    const std::string vault = dir.file("v.ddb");
    test::writeEmptyVault(vault);
    const QString name = "a rather long name for a file.txt";
    test::insertItems(vault, {{"/docs/" + name.toStdString(), 1, "x", 1, "NONE", std::string(300, 'd')},
                              {"/docs/b.txt", 1}});
    auto window = open(vault);
    window->setMaximumSize(1024, 768);  // the offscreen screen is smaller than a real one
    window->show();
    QTreeView* list = window->listView();
    const QFontMetrics metrics(list->font());
    for (const QSize size : {window->size(), QSize(1000, 700)}) {
        window->resize(size);
        SCOPED_TRACE(size.width());
        EXPECT_GT(list->columnWidth(0), metrics.horizontalAdvance(name));
        // A full timestamp is the widest text the third column must fit.
        EXPECT_GT(list->columnWidth(2), metrics.horizontalAdvance("2026-12-16 10-00-00"));
        for (int column = 0; column < 5; ++column)
            EXPECT_GE(list->columnWidth(column), list->header()->sectionSizeHint(column));
        // A long description takes what the name leaves, so every column stays in sight.
        EXPECT_GE(list->columnWidth(1), list->header()->sectionSizeHint(1));
        // The five columns together must fit inside the viewport, so all of them are in sight
        // without horizontal scrolling.
        int total = 0;
        for (int column = 0; column < 5; ++column) total += list->columnWidth(column);
        EXPECT_LE(total, list->viewport()->width());
    }
}

TEST_F(MainWindowTest, TheLongestDescriptionOfALongListIsNotCut) {
    const std::string vault = dir.file("v.ddb");
    test::writeEmptyVault(vault);
    // 3,000 items in one statement; one description, between the rows a sample would measure, is long.
    test::queryText(vault,
                    "insert into vault with recursive n(i) as (select 0 union all select i + 1 from n where i < 2999) "
                    "select printf('/docs/f%04d.txt', i), 'zip', 1, iif(i = 7, '" + std::string(40, 'W') +
                        "', 'short'), x'78', '2026-12-16 10-00-00', 1, 'NONE', '0', 'no', 'NONE', 1, '' from n");
    auto window = open(vault);
    window->show();
    window->resize(1500, 700);
    QTreeView* list = window->listView();
    ASSERT_EQ(list->model()->rowCount(), 3000);
    // The description column must be wider than the forty W characters, so the long description
    // measured at row 7 is shown whole.
    EXPECT_GT(list->columnWidth(1), QFontMetrics(list->font()).horizontalAdvance(QString(40, 'W')));
}

TEST_F(MainWindowTest, ControlsAboveTheListStayAboveItAtEverySize) {
    auto window = open(vaultOfItems(3));
    window->setMaximumSize(1024, 768);  // the offscreen screen is smaller than a real one
    window->show();
    QTreeView* list = window->listView();
    const QSize first = window->size();
    const int firstHeight = list->height();
    // The last size is the first one again, so every resize step must be reversible.
    for (const QSize size : {QSize(1024, 768), QSize(900, 650), QSize(1024, 600), QSize(800, 740), first}) {
        window->resize(size);
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        // The list absorbs all of the window's change in height. Going from the first height to
        // 768, for example, grows the list by that same amount.
        EXPECT_EQ(list->height() - firstHeight, size.height() - first.height());
        for (QWidget* widget : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (widget == list || widget->isWindow()) continue;
            // The frame around the list and its category row.
            if (qobject_cast<QGroupBox*>(widget) && widget->geometry().contains(list->geometry())) continue;
            EXPECT_FALSE(widget->geometry().intersects(list->geometry()))
                << widget->metaObject()->className() << " " << widget->toolTip().toStdString();
        }
        // The combo box and the check box must end above the list's top edge at every size.
        for (QWidget* above : std::initializer_list<QWidget*>{window->findChild<QComboBox*>(),
                                                               window->findChild<QCheckBox*>()})
            EXPECT_LT(above->geometry().bottom(), list->y()) << above->toolTip().toStdString();
    }
}

TEST_F(MainWindowTest, EncryptingAtClosingKeepsTheVaultAmongTheFavorites) {
    const std::string vault = vaultOfItems(2);
    auto window = open(vault);
    // F5 marks the vault as secure. Encryption then happens on closing, where the key replies
    // queued below are used.
    QTest::keyClick(window.get(), Qt::Key_F5);
    ASSERT_TRUE(window->state().vault.secure);
    // The key, and its confirmation should one be asked for.
    prompts.queueText(std::string("a good key"));
    prompts.queueText(std::string("a good key"));
    window->show();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    // The encrypted vault is written under the old name with "s" appended, and the plain file is
    // gone.
    ASSERT_TRUE(std::filesystem::exists(vault + "s"));
    EXPECT_FALSE(std::filesystem::exists(vault));
    EXPECT_EQ(dir.read("favorites.ini"), "Vault:" + vault + "s\n");
}

TEST_F(MainWindowTest, TheCountShowsTheFilterMatchesOfTheTotal) {
    auto window = open(vaultOfItems(30));
    window->show();
    EXPECT_EQ(window->countField()->text(), "Total: 30");
    auto* filter = window->findChild<QCheckBox*>();
    prompts.queueText(std::string("item1"), SearchField::FileNames);
    // The click lands near the box's left edge at mid-height. The queued text "item1" then filters
    // the 30 items down to item10 through item19, which is 10 rows.
    QTest::mouseClick(filter, Qt::LeftButton, {}, QPoint(8, filter->height() / 2));
    ASSERT_TRUE(filter->isChecked());
    EXPECT_EQ(rows(*window), 10);
    EXPECT_EQ(window->countField()->text(), "Total: 10 of 30");
    QTest::mouseClick(filter, Qt::LeftButton, {}, QPoint(8, filter->height() / 2));
    EXPECT_EQ(window->countField()->text(), "Total: 30");
    // Room for a big vault's count.
    const QLineEdit* count = window->countField();
    // The count field must fit the longest plausible text with at least 10 pixels to spare.
    EXPECT_LT(count->fontMetrics().horizontalAdvance("Total: 100000 of 100000"), count->width() - 10);
}

TEST_F(MainWindowTest, EscapeClosesThroughTheCloseSequence) {
    const std::string vault = dir.file("v.ddb");
    test::writeEmptyVault(vault);
    auto window = open(vault);
    window->show();
    // Closing hides the window, records the vault in favorites.ini, writes boost.ini and releases
    // the vault connection.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(dir.read("favorites.ini"), "Vault:" + vault + "\n");
    EXPECT_EQ(dir.read("boost.ini"), "Boost:1");
    EXPECT_FALSE(window->state().vault.connection);
}

}  // namespace
}  // namespace arkelon
