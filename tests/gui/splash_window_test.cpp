/*
 * Shows the splash window over a real, exposed owner and inspects it through Qt's list of
 * top-level widgets, so each test sees what showFor actually created rather than a pointer it was
 * handed. SetUp shows a 300 by 200 owner and waits until it is exposed. TearDown deletes every
 * splash still up, so one test's window cannot make the next test's showFor refuse. The tests
 * cover size and placement, painting, the one-at-a-time rule, a null picture, and the four-second
 * timer that closes the splash and repaints its owner.
 */
#include "gui/splash_window.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

#include "gui/artwork.h"
#include "support/qt_app.h"

namespace arkelon {
namespace {

// qobject_cast yields null for any top-level widget that is not a SplashWindow, so only splashes
// are kept. An empty result means none is up.
std::vector<SplashWindow*> splashes() {
    std::vector<SplashWindow*> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* splash = qobject_cast<SplashWindow*>(window)) found.push_back(splash);
    }
    return found;
}

// Counts the owner's paints, to see the owner repainted when the splash goes.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    // Returning false lets every event, paints included, still reach the owner. The filter only
    // counts.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

class SplashWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::ensureQApplication(); }

    void SetUp() override {
        owner = std::make_unique<QWidget>();
        owner->resize(300, 200);
        owner->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.get()));
    }

    void TearDown() override {
        for (SplashWindow* splash : splashes()) delete splash;
    }

    std::unique_ptr<QWidget> owner;
};

TEST_F(SplashWindowTest, ShowsThePictureCentredOverItsOwner) {
    ASSERT_TRUE(SplashWindow::showFor(owner.get()));
    ASSERT_EQ(splashes().size(), 1u);
    SplashWindow* splash = splashes().front();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), artworkSize(kSplashPicture));
    EXPECT_EQ(splash->parentWidget(), owner.get());
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(splash->cursor().shape(), Qt::ArrowCursor);
    // The centre is compared with the centre of the owner's screen, not with the owner's own
    // geometry.
    EXPECT_EQ(splash->geometry().center(), owner->screen()->geometry().center());
}

TEST_F(SplashWindowTest, PaintsThePictureAtTheOrigin) {
    QPixmap picture(60, 40);
    picture.fill(QColor(10, 120, 230));
    ASSERT_TRUE(SplashWindow::showFor(owner.get(), picture));
    SplashWindow* splash = splashes().front();
    EXPECT_EQ(splash->size(), QSize(60, 40));
    const QImage shown = splash->grab().toImage();
    // (0,0) and (59,39) are the first and last pixels of a 60 by 40 picture. Both carrying the
    // fill colour shows the picture is drawn unscaled from the origin.
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(10, 120, 230));
    EXPECT_EQ(shown.pixelColor(59, 39), QColor(10, 120, 230));
}

TEST_F(SplashWindowTest, OnlyOneAtATime) {
    ASSERT_TRUE(SplashWindow::showFor(owner.get()));
    EXPECT_FALSE(SplashWindow::showFor(owner.get()));
    QWidget otherOwner;
    // Refused for a second owner too, so the limit is one splash in the whole application, not one
    // per owner.
    EXPECT_FALSE(SplashWindow::showFor(&otherOwner));
    EXPECT_EQ(splashes().size(), 1u);
}

TEST_F(SplashWindowTest, NoneWhenThePictureIsMissing) {
    EXPECT_FALSE(SplashWindow::showFor(owner.get(), QPixmap()));
    EXPECT_TRUE(splashes().empty());
}

TEST_F(SplashWindowTest, ClosesItselfAfterFourSecondsAndRepaintsItsOwner) {
    ASSERT_TRUE(SplashWindow::showFor(owner.get()));
    auto* timer = splashes().front()->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 4000);

    PaintCounter counter;
    owner->installEventFilter(&counter);
    // Restarting the single-shot timer at 0 ms fires it on the next event-loop pass instead of
    // after the real 4000 ms.
    timer->start(0);  // fire now rather than wait
    EXPECT_TRUE(QTest::qWaitFor([] { return splashes().empty(); }));
    EXPECT_TRUE(QTest::qWaitFor([&counter] { return counter.paints > 0; }));
    // A new splash is accepted once the old one has closed, so closing releases the one-at-a-time
    // limit.
    EXPECT_TRUE(SplashWindow::showFor(owner.get()));
}

}  // namespace
}  // namespace arkelon
