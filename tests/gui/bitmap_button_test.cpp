/*
 * Drives the real button widget and reads which of its four pictures is on screen. The fixture
 * shows a window holding a line edit and a button whose faces are solid colours, so one sampled
 * pixel of a grab names the face shown. Mouse input comes either through QTest or as events sent
 * straight to the button, and QSignalSpy counts clicked signals. The last tests build buttons from
 * artwork ids and check that named buttons draw their own caption.
 */
#include "gui/bitmap_button.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

#include "gui/artwork.h"
#include "gui/qt_look.h"
#include "support/qt_app.h"

namespace arkelon {
namespace {

// Four distinct colours, so the colour at one pixel tells which face is drawn.
const QColor kNormal(200, 0, 0);
const QColor kHover(0, 200, 0);
const QColor kPressed(0, 0, 200);
const QColor kDisabled(90, 90, 90);

// A 70x21 picture; the button takes this size from its Normal face.
QPixmap solid(const QColor& colour) {
    QPixmap pixmap(70, 21);
    pixmap.fill(colour);
    return pixmap;
}

// A shown window with one button whose four faces are plain colours.
class BitmapButtonTest : public ::testing::Test {
protected:
    // Widgets need a QApplication, so one is made once before any test in the suite.
    static void SetUpTestSuite() { test::ensureQApplication(); }

    void SetUp() override {
        // The window owns the field and the button as children, so freeing the window frees both.
        window = std::make_unique<QWidget>();
        window->resize(200, 100);
        // Takes the focus first, so the button starts without the focused look.
        auto* field = new QLineEdit(window.get());
        field->setGeometry(10, 50, 100, 24);
        button = new BitmapButton({solid(kNormal), solid(kHover), solid(kPressed), solid(kDisabled)},
                                  window.get());
        button->move(10, 10);
        window->show();
        // The window must be active before focus and mouse events behave as they do for a user;
        // the assertion stops the test otherwise.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_FALSE(button->hasFocus());
    }

    // grab renders the button as it is now; (5,5) lies inside the 70x21 picture.
    QColor shown() const { return button->grab().toImage().pixelColor(5, 5); }

    // Sent directly: the platform drops a move to where the pointer already is.
    void hover() { send(QEvent::MouseMove, inside, Qt::NoButton, Qt::NoButton); }

    // The event carries the local point and its global position, and sendEvent delivers it at once
    // to the button without going through the platform.
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button_, Qt::MouseButtons held) {
        QMouseEvent event(type, at, button->mapToGlobal(at), button_, held, Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    }

    // x = 150 is past the button's 70-pixel width, so this point is outside it.
    const QPoint inside{5, 5};
    const QPoint outside{150, 5};
    std::unique_ptr<QWidget> window;
    BitmapButton* button = nullptr;
};

TEST_F(BitmapButtonTest, TakesTheSizeOfItsNormalPicture) {
    EXPECT_EQ(button->size(), QSize(70, 21));
    EXPECT_EQ(shown(), kNormal);
}

// After a release inside, the button holds focus and so shows Hover rather than Normal.
TEST_F(BitmapButtonTest, ReleaseInsideClicksExactlyOnce) {
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    QTest::mousePress(button, Qt::LeftButton, {}, inside);
    EXPECT_EQ(shown(), kPressed);
    QTest::mouseRelease(button, Qt::LeftButton, {}, inside);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(button->hasFocus());
    EXPECT_EQ(shown(), kHover);
}

TEST_F(BitmapButtonTest, PressMoveOutAndReleaseOutsideSendsNothing) {
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    QTest::mousePress(button, Qt::LeftButton, {}, inside);
    // A move outside with the left button held; the test checks only that Pressed is gone.
    send(QEvent::MouseMove, outside, Qt::NoButton, Qt::LeftButton);
    EXPECT_NE(shown(), kPressed);
    QTest::mouseRelease(button, Qt::LeftButton, {}, outside);
    EXPECT_EQ(clicks.count(), 0);
}

// hover() first, so the switch to Disabled happens while the Hover face is shown.
TEST_F(BitmapButtonTest, DisabledButtonShowsItsDisabledPictureWhileHovered) {
    hover();
    ASSERT_EQ(shown(), kHover);
    button->setEnabled(false);
    EXPECT_EQ(button->face(), ButtonFace::Disabled);
    EXPECT_EQ(shown(), kDisabled);

    QSignalSpy clicks(button, &QAbstractButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton, {}, inside);
    EXPECT_EQ(clicks.count(), 0);
}

// The Hover picture is a null pixmap, so while the face is Hover the pixel shows neither that
// face's colour nor Normal's.
TEST_F(BitmapButtonTest, MissingPictureDrawsNothing) {
    button->setFaces({solid(kNormal), QPixmap(), solid(kPressed), solid(kDisabled)});
    hover();
    ASSERT_EQ(button->face(), ButtonFace::Hover);
    const QColor colour = shown();
    EXPECT_NE(colour, kNormal);
    EXPECT_NE(colour, kHover);
}

// Events are sent straight to the button because a minimized window gets no pointer input from the
// platform; no click comes and the face stays Normal.
TEST_F(BitmapButtonTest, MinimizedWindowTakesNoClicks) {
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    window->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(window->isMinimized());
    send(QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(button->face(), ButtonFace::Normal);
}

// setBitmaps fails when the Normal id is 0 or an id is not found, here 99999, but accepts 0 for
// the other three faces; the Uninstaller set has pictures of a different size, 24x24.
TEST(BitmapButtonPictures, LoadsTheArtworkIds) {
    test::ensureQApplication();
    BitmapButton add({158, 159, 161, 160});
    EXPECT_EQ(add.size(), QSize(70, 21));
    EXPECT_TRUE(add.setBitmaps({158, 0, 0, 0}));
    EXPECT_FALSE(add.setBitmaps({0, 159, 161, 160}));
    EXPECT_FALSE(add.setBitmaps({158, 159, 99999, 160}));
    EXPECT_TRUE(add.setBitmaps({133, 132, 134, 138}, ArtworkSet::Uninstaller));
    EXPECT_EQ(add.sizeHint(), QSize(24, 24));
}

}  // namespace
}  // namespace arkelon

namespace arkelon {
namespace {

// A dialog's button that borrows a main-window picture reading another word shows its own.
TEST(NamedButtonTest, ShowsItsCaptionWhateverPictureItBorrows) {
    // Each case gives a caption, the picture ids it borrows and the caption the button must show;
    // "Remove" and "Exclude" borrow the same ids.
    test::ensureQApplication();
    const struct {
        const char* caption;
        std::array<int, 4> bitmaps;
        const char* shownAs;
    } cases[] = {
        {"Remove", {167, 168, 169, 170}, "Remove"},
        {"Exclude", {167, 168, 169, 170}, "Exclude"},
        {"Past", {217, 216, 218, 215}, "Past"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // The unique_ptr owns the returned button; its rendering must match, pixel for pixel, a
        // button built from faces labelled with the expected caption.
        std::unique_ptr<BitmapButton> button(namedButton(c.caption, c.bitmaps, "b", "tip", nullptr));
        BitmapButton reference(labelledButtonFaces(c.shownAs));
        EXPECT_EQ(button->grab().toImage(), reference.grab().toImage());
    }
}

}  // namespace
}  // namespace arkelon
