/*
 * These tests run QtPrompts against real Qt message boxes and file dialogs. Each prompt blocks in
 * a modal event loop, so every answer is scheduled beforehand with a zero-delay timer that fires
 * inside that loop, finds the active modal widget and acts on it. answerNextBox records what a
 * message box showed and clicks a button, and onNextModal waits for a modal of a given type.
 * listedNames and typeAndSave read and drive the file dialog through its child widgets, found by
 * object name.
 */
#include "gui/qt_prompts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "support/qt_app.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

struct BoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The number of buttons the box offered, not which ones.
    int buttons = 0;
};

// Answers the next modal box with `button` and records what it showed.
void answerNextBox(BoxSeen& seen, QMessageBox::StandardButton button) {
    // seen is captured by reference, so it must outlive the box's event loop. Every caller passes
    // the fixture member.
    QTimer::singleShot(0, [&seen, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = {box->windowTitle(), box->text(), box->icon(), static_cast<int>(box->buttons().size())};
        box->button(button)->click();
    });
}

// Runs `act` on the next modal window of type Window once it is up.
template <typename Window>
void onNextModal(std::function<void(Window*)> act) {
    QTimer::singleShot(0, [act] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!window) {
            // If no modal of that type is up yet, the check is rescheduled on the next pass of the
            // event loop, with no limit on retries.
            onNextModal<Window>(act);
            return;
        }
        act(window);
    });
}

// The names the file dialog lists in its folder, once it lists `expected` (it reads the folder
// on a thread of its own).
QStringList listedNames(QFileDialog* dialog, qsizetype expected) {
    auto* view = dialog->findChild<QAbstractItemView*>("listView");
    if (!view) return {};
    // On a timeout the names listed so far show what went wrong.
    (void)QTest::qWaitFor([view, expected] { return view->model()->rowCount(view->rootIndex()) >= expected; });
    QStringList names;
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
        names << view->model()->index(row, 0, view->rootIndex()).data().toString();
    // Sorting makes the comparison independent of model order. QString orders by code point, so
    // "README" comes before "home.ddb".
    names.sort();
    return names;
}

// Types `name` into the save dialog and presses Save.
void typeAndSave(QFileDialog* dialog, const QString& name) {
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
    // Return in the name box triggers Save, as a user pressing Enter would.
    QTest::keyClick(edit, Qt::Key_Return);
}

class QtPromptsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::ensureQApplication(); }
    QtPrompts prompts;
    BoxSeen seen;
};

TEST_F(QtPromptsTest, MessageShowsTitleIconAndExactText) {
    answerNextBox(seen, QMessageBox::Ok);
    prompts.message(Icon::Error, "x.ddb is not a valid vault.     ", "Arkelon");
    EXPECT_EQ(seen.title, "Arkelon");
    EXPECT_EQ(seen.text, "x.ddb is not a valid vault.     ");
    // Icon::Error shows as QMessageBox::Critical, with a single button.
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, 1);
}

TEST_F(QtPromptsTest, QuestionsReturnTheButtonPressed) {
    answerNextBox(seen, QMessageBox::Yes);
    EXPECT_EQ(prompts.ask(Buttons::YesNo, Icon::Question, "Sure?", "Arkelon"), Answer::Yes);
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.buttons, 2);

    answerNextBox(seen, QMessageBox::No);
    EXPECT_EQ(prompts.ask(Buttons::YesNo, Icon::Question, "Sure?", "Arkelon"), Answer::No);

    answerNextBox(seen, QMessageBox::Cancel);
    EXPECT_EQ(prompts.ask(Buttons::YesNoCancel, Icon::Question, "Sure?", "Arkelon"), Answer::Cancel);
    EXPECT_EQ(seen.buttons, 3);
}

TEST_F(QtPromptsTest, OpenPromptsListTheFilesTheirFilterNames) {
    test::TempDir dir;
    for (const char* name : {"home.ddb", "safe.ddbs", "photos.zip", "notes.txt", "README"}) dir.write(name, "x");
    const struct {
        const char* filter;
        QString nameFilter;
        QStringList listed;
    } cases[] = {
        {"Vault, Zip, Rar (*.ddb,*.ddbs,*.zip,*.rar)|*.ddb; *.ddbs; *.zip; *.rar||",
         "Vault, Zip, Rar (*.ddb *.ddbs *.zip *.rar)",
         {"home.ddb", "photos.zip", "safe.ddbs"}},
        {"Vault (*.ddb)|*.ddb||", "Vault (*.ddb)", {"home.ddb"}},
        {"Files (*.*)|*.*||", "Files (*)", {"README", "home.ddb", "notes.txt", "photos.zip", "safe.ddbs"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.filter);
        QStringList filters;
        QStringList listed;
        onNextModal<QFileDialog>([&](QFileDialog* dialog) {
            filters = dialog->nameFilters();
            listed = listedNames(dialog, each.listed.size());
            dialog->reject();
        });
        // Rejecting the dialog makes chooseOpenFile return nothing.
        EXPECT_EQ(prompts.chooseOpenFile({"Select Vault or Zip or Rar Archive", dir.path(), each.filter, "*.ddb"}),
                  std::nullopt);
        EXPECT_EQ(filters, QStringList{each.nameFilter});
        EXPECT_EQ(listed, each.listed);
    }
}

TEST_F(QtPromptsTest, ASavedNameWithoutExtensionGetsTheFiltersBeforeTheOverwriteQuestion) {
    test::TempDir dir;
    const FileRequest shareAsVault{"Share As Vault", dir.path(), "Vault (*.ddb)|*.ddb||", "*.ddb"};
    onNextModal<QFileDialog>([](QFileDialog* dialog) {
        // The pattern is not offered as a name.
        EXPECT_EQ(dialog->findChild<QLineEdit*>("fileNameEdit")->text(), "");
        typeAndSave(dialog, "shared2");
    });
    // A name typed without an extension gets the filter's ".ddb". A name that has one, like
    // "notes.txt", is kept as typed.
    EXPECT_EQ(prompts.chooseSaveFile(shareAsVault), dir.file("shared2.ddb"));

    onNextModal<QFileDialog>([](QFileDialog* dialog) { typeAndSave(dialog, "notes.txt"); });
    EXPECT_EQ(prompts.chooseSaveFile(shareAsVault), dir.file("notes.txt"));

    dir.write("shared2.ddb", "x");
    onNextModal<QFileDialog>([this](QFileDialog* dialog) {
        // The box answer is scheduled from inside the file dialog, so it fires in the overwrite
        // question's own loop. The question already names shared2.ddb, showing the extension is
        // added before it is asked.
        answerNextBox(seen, QMessageBox::Yes);
        typeAndSave(dialog, "shared2");
    });
    EXPECT_EQ(prompts.chooseSaveFile(shareAsVault), dir.file("shared2.ddb"));
    EXPECT_TRUE(seen.text.contains("shared2.ddb")) << seen.text.toStdString();

    onNextModal<QFileDialog>([](QFileDialog* dialog) { typeAndSave(dialog, "any"); });
    // With the "*.*" filter, nothing is appended to "any".
    EXPECT_EQ(prompts.chooseSaveFile({"Select Files", dir.path(), "Files (*.*)|*.*||", "*.*"}), dir.file("any"));
}

}  // namespace
}  // namespace arkelon
