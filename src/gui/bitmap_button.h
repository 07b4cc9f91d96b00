#pragma once
// A push button drawn entirely from four pictures: normal, hover, pressed and disabled.
// The caption is kept as the button's text for accessibility; the pictures carry the label.
#include <QAbstractButton>
#include <QPixmap>
#include <array>

#include "gui/artwork.h"
#include "gui/bitmap_button_state.h"

namespace arkelon {

class BitmapButton : public QAbstractButton {
    Q_OBJECT
public:
    // Ids of the set's artwork in normal, hover, pressed, disabled order; 0 leaves a face out.
    explicit BitmapButton(const std::array<int, 4>& bitmapIds, QWidget* parent = nullptr,
                          ArtworkSet set = ArtworkSet::Arkelon);
    // Faces in ButtonFace order; a null pixmap leaves a face out.
    explicit BitmapButton(const std::array<QPixmap, 4>& faces, QWidget* parent = nullptr);

    // False when the normal id is 0 or a given id has no picture; the others are set anyway.
    bool setBitmaps(const std::array<int, 4>& bitmapIds, ArtworkSet set = ArtworkSet::Arkelon);
    void setFaces(const std::array<QPixmap, 4>& faces);

    ButtonFace face() const { return state_.face(); }
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setUp();
    void pressed(QMouseEvent* event);

    std::array<QPixmap, 4> faces_;
    BitmapButtonState state_;
};

}  // namespace arkelon
