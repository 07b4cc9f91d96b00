// Every dialog shows its title and every text of its controls whole, with the fonts installed,
// is drawn with the program's own buttons, and offers no maximize.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <functional>
#include <memory>
#include <ostream>

#include "app/change_log_options.h"
#include "core/ports/sound_settings.h"
#include "core/settings/program_folders.h"
#include "core/store/category_store.h"
#include "core/store/connection.h"
#include "gui/about_box.h"
#include "gui/advanced_options_dialog.h"
#include "gui/change_log_options_dialog.h"
#include "gui/choose_category_dialog.h"
#include "gui/compression_filters_dialog.h"
#include "gui/edit_item_dialog.h"
#include "gui/edit_items_dialog.h"
#include "gui/path_list_dialog.h"
#include "gui/qt_look.h"
#include "gui/share_options_dialog.h"
#include "gui/text_entry_dialog.h"
#include "gui/vault_details_dialog.h"
#include "support/qt_app.h"
#include "support/recording_speech.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace arkelon {
namespace {

// A SoundSettings whose open() does nothing; the AdvancedOptions case is handed it so that
// building that dialog needs no other sound settings.
class NoSoundSettings final : public SoundSettings {
public:
    void open() override {}
};

// The text as drawn: a mnemonic's "&" is not.
QString drawn(QString text) { return text.remove(QRegularExpression("&(?!&)")); }

// Width a check box or radio button needs beside its text for the indicator.
int indicatorRoom(const QAbstractButton* button) {
    // Any button that is not a radio button is measured with the check box metrics.
    const bool radio = qobject_cast<const QRadioButton*>(button) != nullptr;
    const QStyle* style = button->style();
    // The extra width is the indicator plus the gap between it and the text, both from the
    // button's own style. For example, an indicator 13 wide with a gap of 6 adds 19 pixels to the
    // text's width.
    return style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, button) +
           style->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr,
                              button);
}

// Each shown text: the room its control has inside the dialog and the width the text needs.
struct ShownText {
    // The text as set, mnemonic ampersand included; it is used only in failure messages.
    QString text;
    // Width the control can show, cut at the dialog's right edge.
    int room;
    // Pixels the text needs in the control's own font, plus the indicator room for check boxes and
    // radio buttons.
    int needed;
};

// Walks every descendant widget that is visible within the dialog and collects labels, group box
// titles, and check box and radio button texts. Other widgets and empty labels or titles are
// skipped.
std::vector<ShownText> shownTexts(QWidget& dialog) {
    std::vector<ShownText> texts;
    const auto roomIn = [&dialog](QWidget* control, int width) {
        // A control that runs past the dialog's edge is cut there.
        const int left = control->mapTo(&dialog, QPoint(0, 0)).x();
        // For example, a control 150 wide at x=300 in a dialog 400 wide gets min(150, 400-300) =
        // 100.
        return std::min(width, dialog.width() - left);
    };
    for (QWidget* control : dialog.findChildren<QWidget*>()) {
        // isVisibleTo judges against the dialog, so a control hidden itself or under a hidden
        // parent is skipped. The dialog's own visibility does not matter here.
        if (!control->isVisibleTo(&dialog)) continue;
        // Each control is measured in its own font, which can differ from the dialog's.
        const QFontMetrics metrics(control->font());
        // A label's text is measured as set, ampersands included. Its room is the contents
        // rectangle, which leaves out the frame and margins.
        if (auto* label = qobject_cast<QLabel*>(control); label && !label->text().isEmpty()) {
            texts.push_back({label->text(), roomIn(label, label->contentsRect().width()),
                             metrics.horizontalAdvance(label->text())});
        } else if (auto* box = qobject_cast<QGroupBox*>(control); box && !box->title().isEmpty()) {
            // A group box title loses its mnemonic ampersand before it is measured, and its room
            // is the box's full width.
            texts.push_back({box->title(), roomIn(box, box->width()), metrics.horizontalAdvance(drawn(box->title()))});
        } else if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
            auto* button = static_cast<QAbstractButton*>(control);
            texts.push_back({button->text(), roomIn(button, button->width()),
                             metrics.horizontalAdvance(drawn(button->text())) + indicatorRoom(button)});
        }
    }
    return texts;
}

// One test parameter: a name used for output and test names, and a factory that builds a fresh
// dialog on each call.
struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
};

// gtest finds this by argument-dependent lookup, so a failing case prints its name rather than raw
// bytes.
void PrintTo(const DialogCase& dialog, std::ostream* out) { *out << dialog.name; }

// Widgets need a QApplication, so one is ensured before any case of the suite runs.
class DialogFitTest : public ::testing::TestWithParam<DialogCase> {
protected:
    static void SetUpTestSuite() { test::ensureQApplication(); }
};

TEST_P(DialogFitTest, ShowsItsTitleAndEveryTextWholeAndCannotBeMaximized) {
    // Each run gets its own dialog. The factory may also replace the model kept in world() for
    // that dialog.
    const std::unique_ptr<QWidget> dialog = GetParam().make();
    // Showing the dialog activates its layout, so the widths and positions measured below are the
    // laid-out ones.
    dialog->show();
    const QString title = dialog->windowTitle();
    // The dialog must be at least as wide as titleBarWidth reports for its title.
    EXPECT_GE(dialog->width(), titleBarWidth(title)) << title.toStdString();
    for (const ShownText& shown : shownTexts(*dialog))
        EXPECT_GE(shown.room, shown.needed) << shown.text.toStdString();
    // Controls a dialog shows later, such as the log size beside its switch, fit as well.
    for (QWidget* control : dialog->findChildren<QWidget*>())
        if (control->isHidden() && !control->isWindow()) control->show();
    // This second pass runs after every hidden child that is not a window has been shown. Child
    // windows are left out because showing them would open separate windows rather than reveal
    // controls.
    for (const ShownText& shown : shownTexts(*dialog))
        EXPECT_GE(shown.room, shown.needed) << "shown later: " << shown.text.toStdString();

    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::CustomizeWindowHint)) << "otherwise the window manager decides";
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << "not meant to be resized";
    // Any QPushButton anywhere in the dialog fails this check.
    EXPECT_TRUE(dialog->findChildren<QPushButton*>().isEmpty()) << "the program's own buttons only";
}

// Shared by every case: a temp folder holding an empty vault opened once, plus the services the
// dialogs borrow. Each unique_ptr member keeps a case's model alive after the factory that built
// it has returned.
struct World {
    World() {
        // The vault file has to exist before the connection opens it.
        test::writeEmptyVault(dir.file("v.ddb"));
        connection.open(dir.file("v.ddb"));
    }
    test::TempDir dir;
    ProgramFolders folders{dir.file("Arkelon")};
    Connection connection;
    test::ScriptedPrompts prompts;
    test::RecordingSpeech speech;
    NoSoundSettings sound;
    std::unique_ptr<ChangeLogOptions> logOptions;
    std::unique_ptr<VaultCategoryEdits> categoryEdits;
    std::unique_ptr<AdvancedOptions> advancedOptions;
    std::unique_ptr<PathList> pathList;
    std::unique_ptr<ShareOptions> shareOptions;
};

// A function-local static, built on first use inside a test, after the QApplication exists. It
// lives until exit, so all cases share one vault and one connection.
World& world() {
    static World w;
    return w;
}

// The two trailing empty braces leave the request's remaining parts default, so the dialog starts
// with no text.
std::unique_ptr<QWidget> textEntry(const char* caption, TextEntryMode mode) {
    return std::make_unique<TextEntryDialog>(TextEntryRequest{caption, mode, {}, {}}, world().prompts);
}

std::unique_ptr<QWidget> pathListDialog(PathListMode mode) {
    // The path list holds the single path "/data" and is kept in world() so that it outlives this
    // function.
    world().pathList = std::make_unique<PathList>(pathListSettings(mode, {"/data"}),
                                                  PathListServices{world().prompts, {}, {}});
    return std::make_unique<PathListDialog>(*world().pathList);
}

// The item shown by the EditVaultItem case; its long title and size line put the width checks to
// work.
const ItemEditView kItem{"Vault Item:  report.doc   Revision:  2   Type:  Word document", "Quarterly", "Work",
                         "none", "/docs/report.doc", "Original File Size: 2KB    Vault Item Size: 1KB    Packed: 50%"};

// Each entry becomes one test named after it, and a factory runs only when its test runs.
const DialogCase kDialogs[] = {
    {"AddDescription", [] { return textEntry("Add Description", TextEntryMode::Description); }},
    {"EncryptionKey", [] { return textEntry("Enter Encryption Key", TextEntryMode::Password); }},
    {"Search", [] { return textEntry("Find Vault Item", TextEntryMode::Search); }},
    {"ChangeLogOptionsOff",
     [] {
         // The Off case builds the options with 0 and the On case with 1000, so both layouts are
         // measured. Replacing logOptions frees the previous model only after that case's dialog
         // is gone.
         world().logOptions = std::make_unique<ChangeLogOptions>(0, world().connection, world().folders, world().prompts);
         return std::make_unique<ChangeLogOptionsDialog>(*world().logOptions);
     }},
    {"ChangeLogOptionsOn",
     [] {
         world().logOptions =
             std::make_unique<ChangeLogOptions>(1000, world().connection, world().folders, world().prompts);
         return std::make_unique<ChangeLogOptionsDialog>(*world().logOptions);
     }},
    {"AdvancedOptions",
     [] {
         World& w = world();
         // The last lambda in the services answers false every time it is called.
         w.advancedOptions = std::make_unique<AdvancedOptions>(
             AdvancedOptionsServices{w.folders, w.prompts, w.speech, w.sound, [] { return false; }},
             AdvancedOptionsInput{w.dir.file("v.ddb"), 1, false});
         return std::make_unique<AdvancedOptionsDialog>(*w.advancedOptions);
     }},
    {"EditVaultItems", [] { return std::make_unique<EditItemsDialog>(); }},
    {"EditVaultItem",
     [] {
         return std::make_unique<EditItemDialog>(ItemEditor(kItem, {EditChoice::Description}, {}), world().prompts);
     }},
    {"CompressionFilters", [] { return std::make_unique<CompressionFiltersDialog>(world().folders, world().prompts); }},
    {"VaultCategories",
     [] {
         World& w = world();
         // The category edits and the listed categories both come from the shared connection to
         // the empty vault.
         w.categoryEdits = std::make_unique<VaultCategoryEdits>(w.connection.get());
         return std::make_unique<ChooseCategoryDialog>(readCategories(w.connection.get()), "", *w.categoryEdits, w.prompts);
     }},
    {"ExcludeFolders", [] { return pathListDialog(PathListMode::ExcludedFolders); }},
    {"FavoriteVaults", [] { return pathListDialog(PathListMode::FavoriteVaults); }},
    {"SyncReports", [] { return pathListDialog(PathListMode::SyncReports); }},
    {"About", [] { return std::make_unique<AboutBox>("Arkelon 2008 X4.1    Vault: a rather long vault name.ddb"); }},
    {"VaultDetails",
     [] {
         // The dialog takes exactly four lines, all fixed here.
         return std::make_unique<VaultDetailsDialog>(
             std::array<std::string, 4>{"Vault: /home/ann/v.ddb", "Items: 3", "Size: 2KB", "Ratio: 50%"});
     }},
    {"EmailOptions",
     [] {
         world().shareOptions = std::make_unique<ShareOptions>(kEmailOptionsCaption);
         return std::make_unique<ShareOptionsDialog>(*world().shareOptions);
     }},
};

// The generator names each test after its case's name field, so names must stay unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Dialogs, DialogFitTest, ::testing::ValuesIn(kDialogs),
                         [](const ::testing::TestParamInfo<DialogCase>& shown) { return std::string(shown.param.name); });

// Starting with a 300-character description, the edit must be wide enough to show at least 75 of
// those characters.
TEST(TextEntryDialogWidth, ShowsAGoodPartOfAFullLengthText) {
    test::ensureQApplication();
    TextEntryDialog dialog(TextEntryRequest{"Add Description", TextEntryMode::Description, std::string(300, 'e'), {}},
                           world().prompts);
    dialog.show();
    // The edit is found by its object name; the assertion stops the test before a null pointer is
    // used.
    auto* edit = dialog.findChild<QLineEdit*>("text");
    ASSERT_NE(edit, nullptr);
    EXPECT_GE(edit->width(), QFontMetrics(edit->font()).horizontalAdvance(QString(75, 'e')));
}

}  // namespace
}  // namespace arkelon
