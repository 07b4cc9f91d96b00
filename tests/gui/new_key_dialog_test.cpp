// The key of a vault converted at closing, typed through the real key boxes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <string>
#include <vector>

#include "app/vault_keys.h"
#include "core/crypto/vault_encryption.h"
#include "gui/qt_prompts.h"
#include "gui/text_entry_dialog.h"
#include "support/encryption_hooks.h"
#include "support/qt_app.h"
#include "support/scripted_progress.h"
#include "support/scripted_prompts.h"
#include "support/shown.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace arkelon {
namespace {

// Answers the modal windows as they come: key boxes get the next typed key (an empty one
// cancels), message boxes are confirmed. Records what each showed.
class ModalAnswerer {
public:
    // The timer fires every 10 ms rather than once, because encryptOnClose opens several modal
    // windows one after another. Each tick answers whichever modal is active at that moment, and a
    // tick with none up does nothing.
    explicit ModalAnswerer(std::vector<QString> keys) : keys_(std::move(keys)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(10);
    }

    // One line per modal answered, in the order they came. A message box gives "box: " plus its
    // text. A key box gives "entry: " plus its title and whether its text was masked.
    std::vector<std::string> seen;

private:
    // Message boxes are always confirmed with Ok. Any other modal must be a TextEntryDialog, or
    // the ASSERT fails the test and returns from this tick.
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen.push_back("box: " + box->text().toStdString());
            box->button(QMessageBox::Ok)->click();
            return;
        }
        auto* entry = qobject_cast<TextEntryDialog*>(modal);
        ASSERT_NE(entry, nullptr);
        auto* edit = entry->findChild<QLineEdit*>("text");
        seen.push_back("entry: " + entry->windowTitle().toStdString() +
                       (edit->echoMode() == QLineEdit::Password ? " (masked)" : " (shown)"));
        // If a key box asks for more keys than were scripted, the test fails here instead of
        // reading past keys_.
        ASSERT_LT(next_, keys_.size());
        const QString key = keys_[next_++];
        QTest::keyClicks(edit, key);
        // An empty key types nothing and presses "cancel", any other key presses "save". With
        // {"Right-key-123", ""}, the Enter box is saved and the Confirm box is cancelled.
        QTest::mouseClick(entry->findChild<QAbstractButton*>(key.isEmpty() ? "cancel" : "save"), Qt::LeftButton);
    }

    std::vector<QString> keys_;
    // Only key boxes advance this index, so message boxes in between use up no scripted key.
    size_t next_ = 0;
    QTimer timer_;
};

// A plain vault marked for encryption at closing.
class NewKeyDialogs : public ::testing::Test {
protected:
    // Each test starts from an empty plain vault whose OpenVault is marked secure, so that
    // encryptOnClose converts it.
    NewKeyDialogs() {
        test::ensureQApplication();
        test::writeEmptyVault(plain);
        vault.path = plain;
        vault.secure = true;
    }

    test::TempDir dir;
    const std::string plain = dir.file("v.ddb");
    OpenVault vault;
    test::ScriptedProgress progress;
    QtPrompts boxes;
};

// The first pair differs in its last character, which brings up the mismatch box and asks for both
// keys again. The matching second pair then goes on to the warning and success boxes.
TEST_F(NewKeyDialogs, ConversionAtCloseTakesTheKeyTwiceAndAsksAgainOnAMismatch) {
    ModalAnswerer answerer({"Typo-key-123", "Typo-key-124", "Right-key-123", "Right-key-123"});
    encryptOnClose(vault, boxes, progress);
    EXPECT_EQ(answerer.seen, (std::vector<std::string>{
                                 "entry: Enter Encryption Key (masked)",
                                 "entry: Confirm Encryption Key (masked)",
                                 "box: The two keys you typed are different. Please type the key again.     ",
                                 "entry: Enter Encryption Key (masked)",
                                 "entry: Confirm Encryption Key (masked)",
                                 "box: v.ddb is about to be encrypted with the key you typed.     \n"
                                 "Please write it down now! Encrypted vaults can NOT be opened without keys.     ",
                                 "box: The current vault was encrypted successfully.     ",
                             }));
    // After a successful conversion the plain file is gone.
    EXPECT_FALSE(std::filesystem::exists(plain));

    test::ScriptedPrompts typed;
    const VaultHooks hooks = test::encryptionHooks(typed, progress);
    typed.queueText("Right-key-123");
    OpenVault secure;
    // The converted vault is looked for at the plain path with "s" appended, and it must open with
    // the key that was confirmed.
    secure.path = plain + "s";
    EXPECT_TRUE(test::shown(typed, openVaultFull(secure, progress, hooks)));
    closeVault(secure, hooks);
    encryptOnClose(secure, typed, progress);
}

TEST_F(NewKeyDialogs, CancellingTheConfirmationConvertsNothing) {
    // The Enter box gets a key, and the empty second key cancels the Confirm box.
    ModalAnswerer answerer({"Right-key-123", ""});
    encryptOnClose(vault, boxes, progress);
    EXPECT_EQ(answerer.seen, (std::vector<std::string>{"entry: Enter Encryption Key (masked)",
                                                       "entry: Confirm Encryption Key (masked)"}));
    // A cancelled confirmation leaves the plain file in place, writes no "s" file and keeps the
    // vault marked secure.
    EXPECT_TRUE(std::filesystem::exists(plain));
    EXPECT_FALSE(std::filesystem::exists(plain + "s"));
    EXPECT_TRUE(vault.secure);
}

}  // namespace
}  // namespace arkelon
