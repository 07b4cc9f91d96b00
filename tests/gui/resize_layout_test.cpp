#include "gui/resize_layout.h"

#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "support/qt_app.h"

namespace arkelon {
namespace {

// A 400 by 300 dialog that applies its layout on every resize, as a dialog's size handler does.
class AnchoredDialog : public QDialog {
public:
    AnchoredDialog() {
        resize(400, 300);
        setMaximumSize(1024, 768);
        topButton = new QWidget(this);
        topButton->setGeometry(10, 10, 70, 21);
        list = new QWidget(this);
        list->setGeometry(10, 40, 380, 200);
        bottomButton = new QWidget(this);
        bottomButton->setGeometry(10, 260, 70, 21);
        progress = new QWidget(this);
        progress->setGeometry(100, 262, 200, 16);
        progress->hide();
    }

    ResizeLayout layout;
    QWidget* topButton;
    QWidget* list;
    QWidget* bottomButton;
    QWidget* progress;

protected:
    void resizeEvent(QResizeEvent*) override { layout.apply(); }
};

class ResizeLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::ensureQApplication(); }

    void SetUp() override {
        dialog = std::make_unique<AnchoredDialog>();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    void recordAsTheMainWindowDoes() {
        dialog->layout.record(dialog.get());
        ASSERT_TRUE(dialog->layout.setAnchors(dialog->topButton, Anchor::Proportional, Anchor::MoveKeepSize));
        ASSERT_TRUE(dialog->layout.setAnchors(dialog->list, Anchor::Proportional, Anchor::ScaledNearKeepGap));
        ASSERT_TRUE(dialog->layout.setAnchors(dialog->bottomButton, Anchor::Proportional, Anchor::KeepGap));
        ASSERT_TRUE(dialog->layout.setAnchors(dialog->progress, Anchor::Proportional, Anchor::KeepGap));
    }

    // Offscreen there is no window manager to maximize, so take the maximum size directly.
    void maximize() { dialog->resize(dialog->maximumSize()); }

    std::unique_ptr<AnchoredDialog> dialog;
};

TEST_F(ResizeLayoutTest, MaximizedDialogKeepsBottomControlsAtTheirGapAndGrowsTheList) {
    recordAsTheMainWindowDoes();
    maximize();
    ASSERT_EQ(dialog->size(), QSize(1024, 768));

    // Anchored 5: same height, same 19-pixel gap to the bottom; x scaled by 2.56 and truncated.
    EXPECT_EQ(dialog->bottomButton->geometry(), QRect(25, 728, 179, 21));
    // Anchored 4: top scaled (40 * 2.56 = 102.4), bottom keeps its 60-pixel gap.
    EXPECT_EQ(dialog->list->geometry(), QRect(25, 102, 973, 606));
    // Anchored 1: top scaled (10 * 2.56 = 25.6, truncated), height kept.
    EXPECT_EQ(dialog->topButton->geometry(), QRect(25, 25, 179, 21));
    // Hidden controls move too, ready for when they are shown.
    EXPECT_EQ(dialog->progress->geometry(), QRect(256, 730, 512, 16));
}

TEST_F(ResizeLayoutTest, RestoringGivesBackTheRecordedGeometry) {
    recordAsTheMainWindowDoes();
    const QRect list = dialog->list->geometry();
    const QRect bottom = dialog->bottomButton->geometry();
    maximize();
    dialog->resize(400, 300);
    EXPECT_EQ(dialog->list->geometry(), list);
    EXPECT_EQ(dialog->bottomButton->geometry(), bottom);
}

TEST_F(ResizeLayoutTest, RecordingAgainReplacesTheEarlierEntries) {
    recordAsTheMainWindowDoes();
    auto* late = new QWidget(dialog.get());
    late->setGeometry(300, 10, 70, 21);
    EXPECT_FALSE(dialog->layout.setAnchors(late, Anchor::KeepGap, Anchor::KeepGap));

    dialog->layout.record(dialog.get());
    EXPECT_TRUE(dialog->layout.setAnchors(late, Anchor::KeepGap, Anchor::KeepGap));
    // The earlier anchors are gone: a single fresh entry per control, anchors Proportional.
    ASSERT_TRUE(dialog->layout.setAnchors(dialog->bottomButton, Anchor::Proportional, Anchor::KeepGap));
    maximize();
    EXPECT_EQ(dialog->bottomButton->geometry(), QRect(25, 728, 179, 21));
    EXPECT_EQ(dialog->list->geometry(), QRect(25, 102, 973, 512));
    EXPECT_EQ(late->geometry(), QRect(924, 478, 70, 21));
}

TEST_F(ResizeLayoutTest, UnrecordedControlsAreRefused) {
    dialog->layout.record(dialog.get());
    QWidget stranger;
    auto* grandchild = new QWidget(dialog->list);
    EXPECT_FALSE(dialog->layout.setAnchors(&stranger, Anchor::KeepGap, Anchor::KeepGap));
    EXPECT_FALSE(dialog->layout.setAnchors(grandchild, Anchor::KeepGap, Anchor::KeepGap));
    EXPECT_FALSE(dialog->layout.setAnchors(nullptr, Anchor::KeepGap, Anchor::KeepGap));
}

TEST_F(ResizeLayoutTest, DestroyedControlIsSkipped) {
    recordAsTheMainWindowDoes();
    delete dialog->list;
    dialog->list = nullptr;
    maximize();
    EXPECT_EQ(dialog->bottomButton->geometry(), QRect(25, 728, 179, 21));
}

}  // namespace
}  // namespace arkelon
