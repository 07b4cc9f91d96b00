/*
 * Checks the compression filters dialog against a filter.ini in a temporary folder. The first test
 * starts from a file listing one type, checks the list, the checkbox toggle and the hint, and then
 * saves typed entries. The second starts with no file and checks that Cancel writes none.
 */
#include "gui/compression_filters_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <filesystem>

#include "core/settings/program_folders.h"
#include "gui/bitmap_button.h"
#include "support/qt_app.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

TEST(CompressionFiltersDialog, ShowsTheListAndSavesTypedEntries) {
    test::ensureQApplication();
    test::TempDir dir;
    const ProgramFolders folders(dir.file("Arkelon"));
    // A single Filter line is shown in the edit as "pdf,".
    dir.write("filter.ini", "Filter:pdf\n");
    test::ScriptedPrompts prompts;
    CompressionFiltersDialog dialog(folders, prompts);
    dialog.show();

    EXPECT_EQ(dialog.windowTitle(), "Compression Filters");
    // There are 26 built-in types and "zip" is preselected.
    EXPECT_EQ(dialog.builtInList()->count(), 26);
    EXPECT_EQ(dialog.builtInList()->currentText(), "zip");
    EXPECT_TRUE(dialog.ownTypesBox()->isChecked());
    EXPECT_EQ(dialog.typesEdit()->text(), "pdf,");
    EXPECT_TRUE(dialog.typesEdit()->isVisible());
    EXPECT_EQ(dialog.hintEdit()->text(), "Format: ext,ext,ext");

    // Unchecking hides the edit and clears the hint; checking again brings the same text back.
    QTest::mouseClick(dialog.ownTypesBox(), Qt::LeftButton);
    EXPECT_FALSE(dialog.typesEdit()->isVisible());
    EXPECT_EQ(dialog.hintEdit()->text(), "");
    QTest::mouseClick(dialog.ownTypesBox(), Qt::LeftButton);
    EXPECT_TRUE(dialog.typesEdit()->isVisible());
    EXPECT_EQ(dialog.typesEdit()->text(), "pdf,") << "toggling keeps the text";

    dialog.typesEdit()->clear();
    // Space-separated types are refused with one prompt, and the dialog stays open.
    QTest::keyClicks(dialog.typesEdit(), "doc xls");
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    ASSERT_EQ(prompts.texts().size(), 1u);
    EXPECT_TRUE(dialog.isVisible()) << "a refused text keeps the dialog open";

    dialog.typesEdit()->clear();
    // Comma-separated types with a trailing comma are accepted and written one per Filter line.
    QTest::keyClicks(dialog.typesEdit(), "doc,xls,");
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dir.read("filter.ini"), "Filter:doc\nFilter:xls\n");
}

TEST(CompressionFiltersDialog, CancelChangesNothing) {
    test::ensureQApplication();
    test::TempDir dir;
    const ProgramFolders folders(dir.file("Arkelon"));
    test::ScriptedPrompts prompts;
    CompressionFiltersDialog dialog(folders, prompts);
    dialog.show();
    EXPECT_FALSE(dialog.ownTypesBox()->isChecked());
    EXPECT_FALSE(dialog.typesEdit()->isVisible());
    QTest::mouseClick(dialog.ownTypesBox(), Qt::LeftButton);
    QTest::keyClicks(dialog.typesEdit(), "doc");
    // Cancel writes no filter.ini, even after typing.
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(std::filesystem::exists(dir.file("filter.ini")));
}

}  // namespace
}  // namespace arkelon
