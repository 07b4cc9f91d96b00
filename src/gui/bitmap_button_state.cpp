/*
 * Tracks hover, press, focus, disabled and minimized flags and reduces them to one face, where
 * disabled outranks pressed and pressed outranks hover or focus. Each mouse and focus input is
 * ignored while minimized. A click needs a press and then a release inside while enabled.
 */
#include "gui/bitmap_button_state.h"

namespace arkelon {

void BitmapButtonState::mouseMoved(bool inside, bool leftButtonDown) {
    if (minimized_) return;
    hover_ = inside;
    pressed_ = inside && leftButtonDown;
}

void BitmapButtonState::leftButtonPressed() {
    if (minimized_ || disabled_) return;
    pressed_ = true;
}

bool BitmapButtonState::leftButtonReleased(bool inside) {
    if (minimized_) return false;
    const bool click = inside && pressed_ && !disabled_;
    pressed_ = false;
    hover_ = false;
    return click;
}

void BitmapButtonState::focusGained() {
    if (minimized_) return;
    focused_ = true;
    hover_ = true;
}

void BitmapButtonState::focusLost() {
    if (minimized_) return;
    focused_ = false;
    hover_ = false;
}

ButtonFace BitmapButtonState::face() const {
    if (disabled_) return ButtonFace::Disabled;
    if (pressed_) return ButtonFace::Pressed;
    if (hover_ || focused_) return ButtonFace::Hover;
    return ButtonFace::Normal;
}

}  // namespace arkelon
