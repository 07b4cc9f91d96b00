#pragma once
// The Print Options dialog: picture and page values, resize, tile, margins, alignment, the page
// diagram and a preview of the picture. Its rules live in PrintOptions.
#include <QDialog>
#include <QImage>
#include <functional>
#include <string_view>

#include "gui/picture_printer.h"

class QComboBox;
class QLineEdit;

namespace arkelon {

class PrintOptions;
class Prompts;

class PrintOptionsDialog final : public QDialog {
public:
    using SpeakTip = std::function<void(std::string_view sentence)>;

    PrintOptionsDialog(PrintOptions& options, const QImage& picture, Prompts& prompts, SpeakTip tip = {},
                       QWidget* parent = nullptr);

    ChosenMargins margins() const { return margins_; }
    QComboBox* resizeList() const { return resize_; }
    QComboBox* tileList() const { return tile_; }
    QComboBox* alignmentList() const { return alignment_; }
    QLineEdit* leftMargin() const { return left_; }
    QLineEdit* topMargin() const { return top_; }
    // Where the preview is drawn.
    QRect previewRect() const;

    void print();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showValues();
    void showAlignment();
    void speak(std::string_view sentence) const;

    PrintOptions& options_;
    Prompts& prompts_;
    SpeakTip tip_;
    QImage preview_;
    ChosenMargins margins_;
    QLineEdit* pictureHeight_ = nullptr;
    QLineEdit* pictureWidth_ = nullptr;
    QComboBox* resize_ = nullptr;
    QComboBox* tile_ = nullptr;
    QLineEdit* left_ = nullptr;
    QLineEdit* top_ = nullptr;
    QComboBox* alignment_ = nullptr;
    bool alignmentShown_ = false;
};

}  // namespace arkelon
