/*
 * Declares the window for choosing file types. Its getters expose the controls and the chosen
 * text, which holds a value only once Save was accepted. The FileFormats is held by reference and
 * must outlive the dialog.
 */
#pragma once
// Select File Format(s); FileFormats holds its rules.
#include <QDialog>
#include <optional>
#include <string>

#include "app/file_formats.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace arkelon {

class BitmapButton;

class FileFormatsDialog final : public QDialog {
public:
    FileFormatsDialog(FileFormats& formats, QWidget* parent = nullptr);

    QComboBox* builtInList() const { return list_; }
    QCheckBox* ownBox() const { return own_; }
    QLineEdit* ownField() const { return text_; }
    BitmapButton* saveButton() const { return save_; }
    // Empty after Cancel, Escape or the close box, and after a Save that the rules refused.
    const std::optional<std::string>& chosen() const { return chosen_; }

private:
    void showRules();

    FileFormats& formats_;
    QComboBox* list_ = nullptr;
    QCheckBox* own_ = nullptr;
    QLineEdit* text_ = nullptr;
    QLabel* hint_ = nullptr;
    BitmapButton* save_ = nullptr;
    std::optional<std::string> chosen_;
};

std::optional<std::string> runFileFormatsDialog(const std::string& current, Prompts& prompts, QWidget* parent);

}  // namespace arkelon
