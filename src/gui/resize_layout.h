#pragma once
// Repositions a dialog's controls when the dialog changes size, each axis by its anchor.
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

#include "gui/anchor_rule.h"

namespace arkelon {

class ResizeLayout {
public:
    // Forgets earlier entries and records every direct child widget of the dialog, bottom of
    // the stacking order first, with both anchors Proportional. Call once all controls exist.
    void record(QWidget* dialog);
    // False when the control was not recorded.
    bool setAnchors(const QWidget* control, Anchor horizontal, Anchor vertical);
    // Called from the dialog's resize handling.
    void apply();

private:
    struct Entry {
        QPointer<QWidget> control;
        QRect recorded;
        Anchor horizontal = Anchor::Proportional;
        Anchor vertical = Anchor::Proportional;
    };
    QPointer<QWidget> dialog_;
    QSize recordedSize_;
    std::vector<Entry> entries_;
};

}  // namespace arkelon
