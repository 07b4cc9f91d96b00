/*
 * The widget side of the four-picture button. Qt's mouse, focus, enable and window events are
 * passed to a BitmapButtonState, and each paint draws the pixmap for the face the state reports.
 * The button sizes itself to its normal picture. It emits clicked only when the state says a
 * release completes a click.
 */
#include "gui/bitmap_button.h"

#include <QMouseEvent>
#include <QPainter>

namespace arkelon {

BitmapButton::BitmapButton(const std::array<int, 4>& bitmapIds, QWidget* parent, ArtworkSet set)
    : QAbstractButton(parent) {
    setBitmaps(bitmapIds, set);
    setUp();
}

BitmapButton::BitmapButton(const std::array<QPixmap, 4>& faces, QWidget* parent) : QAbstractButton(parent) {
    setFaces(faces);
    setUp();
}

void BitmapButton::setUp() {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    state_.setDisabled(!isEnabled());
    resize(sizeHint());
}

bool BitmapButton::setBitmaps(const std::array<int, 4>& bitmapIds, ArtworkSet set) {
    // A result counts as complete only if the normal id is nonzero and every nonzero id yields a
    // picture. Zero ids leave their face as a null pixmap, and the faces are installed even when
    // incomplete.
    bool complete = bitmapIds[0] != 0;
    std::array<QPixmap, 4> faces;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        if (bitmapIds[i] == 0) continue;
        faces[i] = artwork(bitmapIds[i], set);
        if (faces[i].isNull()) complete = false;
    }
    setFaces(faces);
    return complete;
}

void BitmapButton::setFaces(const std::array<QPixmap, 4>& faces) {
    faces_ = faces;
    updateGeometry();
    update();
}

QSize BitmapButton::sizeHint() const {
    // With no normal picture the button asks for no space.
    return faces_[0].isNull() ? QSize(0, 0) : faces_[0].size();
}

bool BitmapButton::event(QEvent* event) {
    // Each event refreshes the minimized flag before Qt handles it, so mouse, focus and paint
    // handling all see the window's current state.
    state_.setWindowMinimized(window()->isMinimized());
    return QAbstractButton::event(event);
}

void BitmapButton::paintEvent(QPaintEvent*) {
    if (!state_.drawable()) return;
    // The face value indexes the array directly, so ButtonFace order must match picture order; a
    // missing face paints nothing rather than falling back to another picture.
    const QPixmap& picture = faces_[static_cast<std::size_t>(state_.face())];
    if (picture.isNull()) return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture);
}

// Press and double-click share this path, so a quick second click still shows the pressed face.
void BitmapButton::pressed(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    state_.leftButtonPressed();
    update();
}

void BitmapButton::mousePressEvent(QMouseEvent* event) {
    pressed(event);
}

void BitmapButton::mouseDoubleClickEvent(QMouseEvent* event) {
    pressed(event);
}

void BitmapButton::mouseMoveEvent(QMouseEvent* event) {
    // Dragging out with the left button held drops the pressed face, and dragging back in restores
    // it.
    state_.mouseMoved(rect().contains(event->position().toPoint()), event->buttons().testFlag(Qt::LeftButton));
    update();
}

void BitmapButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const bool click = state_.leftButtonReleased(rect().contains(event->position().toPoint()));
    update();
    if (click) emit clicked();
}

// Leaving is treated as a move outside with no button held, which clears both hover and pressed.
void BitmapButton::leaveEvent(QEvent* event) {
    state_.mouseMoved(false, false);
    update();
    QAbstractButton::leaveEvent(event);
}

void BitmapButton::focusInEvent(QFocusEvent* event) {
    state_.focusGained();
    update();
    QAbstractButton::focusInEvent(event);
}

void BitmapButton::focusOutEvent(QFocusEvent* event) {
    state_.focusLost();
    update();
    QAbstractButton::focusOutEvent(event);
}

void BitmapButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        state_.setDisabled(!isEnabled());
        update();
    }
    QAbstractButton::changeEvent(event);
}

}  // namespace arkelon
