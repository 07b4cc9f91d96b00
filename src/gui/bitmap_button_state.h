#pragma once
// The look and click rules of a button drawn entirely from four pictures, kept apart from the
// widget so they can be driven without a window.

namespace arkelon {

// Also the order of a button's four pictures.
enum class ButtonFace { Normal, Hover, Pressed, Disabled };

class BitmapButtonState {
public:
    explicit BitmapButtonState(bool disabled = false) : disabled_(disabled) {}

    // Pointer moves with the left button up or down; leaving the button counts as outside.
    void mouseMoved(bool inside, bool leftButtonDown);
    // A press or a double-click of the left button on the button.
    void leftButtonPressed();
    // True when this release sends a click: only a release over the button after a press.
    bool leftButtonReleased(bool inside);
    void focusGained();
    void focusLost();
    void setDisabled(bool disabled) { disabled_ = disabled; }
    // While the window is minimized the button neither draws nor changes.
    void setWindowMinimized(bool minimized) { minimized_ = minimized; }

    ButtonFace face() const;
    bool drawable() const { return !minimized_; }

private:
    bool focused_ = false;
    bool pressed_ = false;
    bool hover_ = false;
    bool disabled_ = false;
    bool minimized_ = false;
};

}  // namespace arkelon
