// The Load button and the magnifier on the real main window, offscreen, with their dialogs.
#include <QCheckBox>
#include <QLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTreeWidget>

#include <map>

#include "gui/file_formats_dialog.h"
#include "gui/find_files_dialog.h"
#include "gui/find_item_dialog.h"
#include "gui/path_list_dialog.h"
#include "gui/saved_searches_dialog.h"
#include "main_window_fixture.h"

namespace arkelon {
namespace {

using namespace test;

// Runs `act` on the next modal window of type Window once it is up.
template <typename Window>
void onNextModal(std::function<void(Window*)> act) {
    // The timer runs once the event loop is free. If the active modal is not of the requested type
    // yet, the function re-arms itself for the next pass, so it keeps polling until one appears.
    // It must be set up before the action that opens the modal, because that action blocks.
    QTimer::singleShot(0, [act] {
        auto* window = dynamic_cast<Window*>(QApplication::activeModalWidget());
        if (!window) {
            onNextModal<Window>(act);
            return;
        }
        act(window);
    });
}

class MainWindowSearchTest : public MainWindowTest {
protected:
    // Of the three files, only the two jpg files are expected among the search results. One of
    // them sits in a subfolder, so the results also cover a file below the start folder.
    MainWindowSearchTest() {
        std::filesystem::create_directories(dir.file("pc/sub"));
        std::filesystem::create_directories(folders.temp());
        dir.write("pc/a.jpg", "a");
        dir.write("pc/sub/b.jpg", "b");
        dir.write("pc/c.txt", "c");
    }

    // Clicks the magnifier, types `typed`, picks the one result found and presses Open.
    static void pickWithTheMagnifier(MainWindow& window, const QString& typed) {
        // The magnifier has no accessor, so it is found by its tooltip. If several labels matched,
        // the last one would win.
        QLabel* magnifier = nullptr;
        for (auto* icon : window.findChildren<QLabel*>())
            if (icon->toolTip() == "find vault item") magnifier = icon;
        ASSERT_NE(magnifier, nullptr);
        onNextModal<FindItemDialog>([typed](FindItemDialog* dialog) {
            QTest::keyClicks(dialog->textField(), typed);
            // Exactly one result must match what was typed. Down then moves the highlight onto it
            // before the button is pressed.
            ASSERT_EQ(dialog->resultView()->model()->rowCount(), 1);
            QTest::keyClick(dialog->textField(), Qt::Key_Down);
            QTest::mouseClick(dialog->extractButton(), Qt::LeftButton);
        });
        QTest::mouseClick(magnifier, Qt::LeftButton);
    }
};

TEST_F(MainWindowSearchTest, LoadFindsStrikesAndLoads) {
    auto window = open(vaultOfItems(1));
    window->show();
    // The folder picked by New comes first, then the save question, then three more questions
    // answered No. The repliesLeft check at the end proves all of them were asked.
    prompts.queue(std::optional<std::string>(dir.file("pc")));  // New
    prompts.queue(Answer::No);                                    // save the search?
    for (int question = 0; question < 3; ++question) prompts.queue(Answer::No);
    onNextModal<FindFilesDialog>([](FindFilesDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Find Files");
        // The start folder reads "/" before New replaces it with the chosen folder.
        EXPECT_EQ(dialog->startFolderText()->text(), "/");
        EXPECT_TRUE(dialog->button("find")->isEnabled());
        QTest::mouseClick(dialog->button("new"), Qt::LeftButton);
        EXPECT_TRUE(dialog->button("find")->isEnabled());
        onNextModal<PathListDialog>([](PathListDialog* list) {
            EXPECT_EQ(list->windowTitle(), "Darar Uvid Search Results");
            // Only the two jpg files are listed. Striking sub/b.jpg and saving loads just a.jpg,
            // so the list grows from one row to two, with a.jpg at row 1.
            ASSERT_EQ(list->listView()->topLevelItemCount(), 2);
            // The subfolder's file first, the start folder's own last; strike the first.
            EXPECT_TRUE(list->listView()->topLevelItem(0)->text(0).endsWith("sub/b.jpg"));
            QTest::keyClick(list->listView(), Qt::Key_Delete);
            QTest::mouseClick(list->saveButton(), Qt::LeftButton);
        });
        QTest::mouseClick(dialog->button("find"), Qt::LeftButton);
    });
    QTest::mouseClick(window->button(kLoadButton), Qt::LeftButton);

    EXPECT_EQ(prompts.texts().back(), "All files were added successfully.     \n");
    ASSERT_EQ(rows(*window), 2);
    EXPECT_EQ(cell(*window, 1, 0), "a.jpg");
    EXPECT_EQ(window->countField()->text(), "Total: 2");
    EXPECT_FALSE(prompts.repliesLeft());
    window->hide();
}

TEST_F(MainWindowSearchTest, FindFilesControlsFollowTheirFilters) {
    test::ScriptedPrompts dialogPrompts;
    // The date passed here fixes "today": the last year offered is 2026, and the sixth list starts
    // on it.
    FindFiles rules({dialogPrompts, folders, {}, {}, {}, {}, ""}, {2026, 12, 17});
    FindFilesDialog dialog(rules);
    dialog.show();
    EXPECT_FALSE(dialog.dateList(0)->isVisible());
    dialog.dateBox()->click();
    EXPECT_TRUE(dialog.dateList(0)->isVisible());
    EXPECT_EQ(dialog.dateList(2)->itemText(dialog.dateList(2)->count() - 1), "2026");
    EXPECT_EQ(dialog.dateList(5)->currentText(), "2026");
    EXPECT_TRUE(dialog.keepCurrentBox()->isVisible());
    dialog.dateList(0)->setCurrentIndex(1);
    // In Qt, activated is emitted only by user interaction, not by setCurrentIndex, so it is
    // emitted by hand here to make the dialog refill the next list.
    emit dialog.dateList(0)->activated(1);
    EXPECT_EQ(dialog.dateList(1)->count(), 28);

    dialog.nameBox()->click();
    // The ampersand and the tag must appear literally in the plain text. If the summary treated
    // the name as markup, "<b>" would vanish from toPlainText.
    QTest::keyClicks(dialog.nameField(), "R&D <b>");
    EXPECT_TRUE(dialog.summaryView()->toPlainText().contains("Filename contains: R&D <b>"));

    dialog.sizeBox()->click();
    EXPECT_EQ(dialog.sizeField()->text(), "1000");
    dialog.sizeField()->setText("0");
    // setText does not emit editingFinished, so the signal is sent by hand. The dialog raises 0 to
    // the minimum of 1 and shows one message.
    emit dialog.sizeField()->editingFinished();
    EXPECT_EQ(dialog.sizeField()->text(), "1");
    EXPECT_EQ(dialogPrompts.texts(), std::vector<std::string>{"Min Search Size is: 1 KB.      "});
}

TEST_F(MainWindowSearchTest, TickingAFilterMovesNoOtherControl) {
    test::ScriptedPrompts dialogPrompts;
    FindFiles rules({dialogPrompts, folders, {}, {}, {}, {}, ""}, {2026, 12, 17});
    FindFilesDialog dialog(rules);
    dialog.show();
    // The layout is activated first so that geometries are current before they are read. Only
    // visible direct children are recorded.
    const auto places = [&dialog] {
        dialog.layout()->activate();
        std::map<QWidget*, QRect> shown;
        for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible()) shown[child] = child->geometry();
        return shown;
    };
    const auto before = places();
    for (QCheckBox* box : {dialog.sizeBox(), dialog.dateBox(), dialog.nameBox()}) {
        SCOPED_TRACE(box->text().toStdString());
        box->click();
        const auto ticked = places();
        // If a control that was visible before is hidden after the tick, at() throws and the test
        // fails. So ticking may add controls but not remove or move the existing ones.
        for (const auto& [widget, place] : before) EXPECT_EQ(ticked.at(widget), place) << widget->metaObject()->className();
        box->click();
        // Unticking must restore exactly the earlier set of visible controls and their places.
        EXPECT_EQ(places(), before);
    }
    EXPECT_TRUE(dialogPrompts.texts().empty());
}

TEST_F(MainWindowSearchTest, TheNameFieldHoldsFifteenCharacters) {
    test::ScriptedPrompts dialogPrompts;
    FindFiles rules({dialogPrompts, folders, {}, {}, {}, {}, ""}, {2026, 12, 17});
    FindFilesDialog dialog(rules);
    dialog.show();
    dialog.nameBox()->click();
    // "invoice-2026-03" is exactly 15 characters long. The sixteenth key is refused with one
    // message, and the criteria keep the first 15.
    QTest::keyClicks(dialog.nameField(), "invoice-2026-03");
    EXPECT_EQ(dialog.nameField()->text(), "invoice-2026-03");
    EXPECT_TRUE(dialogPrompts.texts().empty());
    QTest::keyClicks(dialog.nameField(), "x");
    EXPECT_EQ(dialog.nameField()->text(), "invoice-2026-03");
    EXPECT_EQ(rules.criteria().nameText, "invoice-2026-03");
    EXPECT_EQ(dialogPrompts.texts(), std::vector<std::string>{"Max file name search size is: 15 characters.     "});
}

TEST_F(MainWindowSearchTest, FormatsAndSavedSearchesDialogs) {
    test::ScriptedPrompts dialogPrompts;
    FileFormats formats("jpg", dialogPrompts);
    FileFormatsDialog formatsDialog(formats);
    formatsDialog.show();
    EXPECT_EQ(formatsDialog.builtInList()->currentText(), "jpg");
    EXPECT_FALSE(formatsDialog.ownField()->isVisible());
    formatsDialog.ownBox()->click();
    EXPECT_TRUE(formatsDialog.ownField()->isVisible());
    QTest::keyClicks(formatsDialog.ownField(), "PNG,Tif");
    QTest::mouseClick(formatsDialog.saveButton(), Qt::LeftButton);
    // Typed formats are lowercased: "PNG,Tif" becomes "png,tif".
    EXPECT_EQ(formatsDialog.chosen(), "png,tif");
    FileFormats longer("jpg", dialogPrompts);
    FileFormatsDialog longerDialog(longer);
    longerDialog.show();
    longerDialog.ownBox()->click();
    QTest::keyClicks(longerDialog.ownField(), "JPEG,mp3,7z");
    QTest::mouseClick(longerDialog.saveButton(), Qt::LeftButton);
    // Extensions with four letters or with digits are accepted as typed apart from case, and no
    // message is shown.
    EXPECT_EQ(longerDialog.chosen(), "jpeg,mp3,7z");
    EXPECT_TRUE(dialogPrompts.texts().empty());

    const std::string ini = dir.file("search.ini");
    // Each Dirs line starts a saved search, so the file holds two searches. The second has
    // Kcur:Yes, which shows as Yes under the Keep column.
    dir.write("search.ini", "Dirs:/a\nFast:Fast\nDirs:/b\nKcur:Yes\nFast:Normal\n");
    SavedSearchList list(ini, dialogPrompts, {});
    SavedSearchesDialog saved(list);
    saved.show();
    ASSERT_EQ(saved.listView()->topLevelItemCount(), 2);
    EXPECT_EQ(saved.listView()->headerItem()->text(8), "Keep");
    EXPECT_EQ(saved.listView()->topLevelItem(1)->text(8), "Yes");
    EXPECT_FALSE(saved.loadButton()->isEnabled());
    saved.listView()->setCurrentItem(saved.listView()->topLevelItem(0));
    QTest::keyClick(saved.listView(), Qt::Key_Delete);
    ASSERT_EQ(saved.listView()->topLevelItemCount(), 1);
    QTest::mouseClick(saved.cancelButton(), Qt::LeftButton);
    // Cancel after a delete still rewrites the file. Only the second search remains, with every
    // key written in a fixed order and left empty where the file had none.
    EXPECT_EQ(dir.read("search.ini"),
              "Dirs:/b\nDire:\nFmon:\nFdat:\nFyer:\nTmon:\nTdat:\nTyer:\nKcur:Yes\nSize:\nName:\nFilt:\nFast:Normal\n");
}

TEST_F(MainWindowSearchTest, SavedSearchColumnsShowTheirValuesWhole) {
    test::ScriptedPrompts dialogPrompts;
    dir.write("search.ini",
              "Dirs:/home/someone/Documents/Letters and invoices\nFmon:12\nFdat:31\nFyer:2025\n"
              "Tmon:1\nTdat:2\nTyer:2026\nFast:Normal\n");
    SavedSearchList list(dir.file("search.ini"), dialogPrompts, {});
    SavedSearchesDialog saved(list);
    saved.show();
    QTreeWidget* view = saved.listView();
    ASSERT_EQ(view->topLevelItemCount(), 1);
    const QFontMetrics metrics(view->font());
    for (const auto& [column, text] : {std::pair{0, "/home/someone/Documents/Letters and invoices"},
                                       std::pair{2, "12-31-2025"}, std::pair{3, "01-02-2026"}}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(view->topLevelItem(0)->text(column), text);
        EXPECT_GT(view->columnWidth(column), metrics.horizontalAdvance(text));
    }
    EXPECT_EQ(view->columnWidth(8), 55);
}

TEST_F(MainWindowSearchTest, TheMagnifierOpensWhatIsChosen) {
    auto window = open(vaultOfItems(3));
    window->show();
    // Of the fixture's names, "M02" matches only item02.txt, as part of its name, so the
    // one-result check in the helper holds.
    pickWithTheMagnifier(*window, "M02");
    // The fixture's rows hold no real content: the open of the chosen revision is what says so.
    EXPECT_EQ(prompts.texts(),
              std::vector<std::string>{"Unable to extract: item02.txt.     \nError: The item's content is damaged"});
    window->hide();
}

TEST_F(MainWindowSearchTest, TheMagnifierShowsThePickedItemInTheList) {
    // With 80 rows in an 800x500 window, the last check shows that the list scrolled to the picked
    // row.
    auto window = open(vaultOfItems(80));
    window->resize(800, 500);
    window->show();
    pickWithTheMagnifier(*window, "item75");

    QTreeView* list = window->listView();
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().data().toString(), "item75.txt");
    EXPECT_EQ(list->currentIndex().row(), selected.front().row());
    // visualRect is in viewport coordinates, so containment means the row is in sight without
    // further scrolling.
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(selected.front())));
    window->hide();
}

}  // namespace
}  // namespace arkelon
