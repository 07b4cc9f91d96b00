/*
 * Checks the button's input state machine by replaying scripted input and comparing the clicks and
 * the final face. Each Script holds a sequence of Steps, the number of clicks those steps must
 * send and the face left at the end. play turns each Step into one BitmapButtonState call and adds
 * one for every release that reports a click. Each parameterised case builds a fresh state, so no
 * script sees another's effects. A separate test checks that minimizing the window makes the state
 * undrawable.
 */
#include "gui/bitmap_button_state.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace arkelon {
namespace {

// "Held" steps report the left button as down during the move, and In/Out say whether the pointer
// is over the button; Minimize and Restore stand for the window, not the button.
enum class Step { MoveIn, MoveInHeld, MoveOut, MoveOutHeld, Press, ReleaseIn, ReleaseOut, FocusIn, FocusOut,
                  Disable, Enable, Minimize, Restore };

// One case: clicks is the total the whole step list must send, and face is the face expected after
// the last step, not after any earlier one.
struct Script {
    std::string name;
    std::vector<Step> steps;
    int clicks;
    ButtonFace face;
};

// Lets gtest print a failing parameter as its name alone instead of a dump of its bytes.
void PrintTo(const Script& value, std::ostream* out) { *out << value.name; }

// Plays the steps and counts the clicks they send.
int play(BitmapButtonState& state, const std::vector<Step>& steps) {
    int clicks = 0;
    for (Step step : steps) {
        switch (step) {
        case Step::MoveIn: state.mouseMoved(true, false); break;
        case Step::MoveInHeld: state.mouseMoved(true, true); break;
        case Step::MoveOut: state.mouseMoved(false, false); break;
        case Step::MoveOutHeld: state.mouseMoved(false, true); break;
        case Step::Press: state.leftButtonPressed(); break;
        // Only releases count: leftButtonReleased returns true for a click, so ReleaseIn after
        // Press in "TwoPressesTwoClicks" adds 1 each time for a total of 2.
        case Step::ReleaseIn: clicks += state.leftButtonReleased(true) ? 1 : 0; break;
        case Step::ReleaseOut: clicks += state.leftButtonReleased(false) ? 1 : 0; break;
        case Step::FocusIn: state.focusGained(); break;
        case Step::FocusOut: state.focusLost(); break;
        case Step::Disable: state.setDisabled(true); break;
        case Step::Enable: state.setDisabled(false); break;
        case Step::Minimize: state.setWindowMinimized(true); break;
        case Step::Restore: state.setWindowMinimized(false); break;
        }
    }
    return clicks;
}

// Parameterised over Script so each entry below runs as its own named test.
class BitmapButtonStateTest : public ::testing::TestWithParam<Script> {};

TEST_P(BitmapButtonStateTest, ClicksAndFaceFollowTheInput) {
    BitmapButtonState state;
    const Script& script = GetParam();
    EXPECT_EQ(play(state, script.steps), script.clicks);
    EXPECT_EQ(state.face(), script.face);
}

using enum Step;
// The name generator makes each Script's name the test's name, so names must stay unique and be
// plain identifiers; the cases show, for example, that Disabled wins over Hover and Pressed, and
// that focus keeps Hover after the pointer leaves.
INSTANTIATE_TEST_SUITE_P(
    Scripts, BitmapButtonStateTest,
    ::testing::Values(
        Script{"Untouched", {}, 0, ButtonFace::Normal},
        Script{"HoverShowsHover", {MoveIn}, 0, ButtonFace::Hover},
        Script{"LeavingShowsNormal", {MoveIn, MoveOut}, 0, ButtonFace::Normal},
        Script{"PressShowsPressed", {MoveIn, Press}, 0, ButtonFace::Pressed},
        Script{"MovingInWithTheButtonHeldShowsPressed", {MoveInHeld}, 0, ButtonFace::Pressed},
        Script{"FocusShowsHoverAfterThePointerLeft", {FocusIn, MoveIn, MoveOut}, 0, ButtonFace::Hover},
        Script{"FocusLostShowsNormal", {FocusIn, FocusOut}, 0, ButtonFace::Normal},
        Script{"ReleaseInsideClicksOnce", {MoveIn, FocusIn, Press, ReleaseIn}, 1, ButtonFace::Hover},
        Script{"ReleaseOutsideAfterMovingOutSendsNothing",
               {MoveIn, Press, MoveInHeld, MoveOutHeld, ReleaseOut}, 0, ButtonFace::Normal},
        Script{"ReleaseOutsideWithoutAMoveSendsNothing", {MoveIn, Press, ReleaseOut}, 0, ButtonFace::Normal},
        Script{"MovingBackInBeforeReleaseClicks", {MoveIn, Press, MoveOutHeld, MoveInHeld, ReleaseIn}, 1,
               ButtonFace::Normal},
        Script{"ReleaseWithoutPressSendsNothing", {MoveIn, ReleaseIn}, 0, ButtonFace::Normal},
        Script{"TwoPressesTwoClicks", {Press, ReleaseIn, Press, ReleaseIn}, 2, ButtonFace::Normal},
        Script{"DisabledBeatsHover", {MoveIn, FocusIn, Disable}, 0, ButtonFace::Disabled},
        Script{"DisabledBeatsPressed", {MoveIn, Press, Disable}, 0, ButtonFace::Disabled},
        Script{"DisabledSendsNothing", {Disable, MoveIn, Press, ReleaseIn}, 0, ButtonFace::Disabled},
        Script{"DisabledWhilePressedSendsNothing", {Press, Disable, ReleaseIn}, 0, ButtonFace::Disabled},
        Script{"EnabledAgainClicks", {Disable, Enable, Press, ReleaseIn}, 1, ButtonFace::Normal},
        Script{"MinimizedWindowChangesNothing", {Minimize, MoveIn, FocusIn, Press, ReleaseIn}, 0,
               ButtonFace::Normal},
        Script{"MinimizedKeepsThePressedFace", {Press, Minimize, ReleaseIn, MoveOut}, 0, ButtonFace::Pressed},
        Script{"RestoredWindowClicks", {Minimize, Restore, Press, ReleaseIn}, 1, ButtonFace::Normal}),
    [](const ::testing::TestParamInfo<Script>& p) { return p.param.name; });

// Drawable holds by default and turns false once the window is minimized.
TEST(BitmapButtonStateDrawing, NothingIsDrawnWhileMinimized) {
    BitmapButtonState state;
    EXPECT_TRUE(state.drawable());
    state.setWindowMinimized(true);
    EXPECT_FALSE(state.drawable());
}

}  // namespace
}  // namespace arkelon
