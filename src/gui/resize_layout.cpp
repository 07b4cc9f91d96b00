/*
 * Stores each direct child's geometry and the dialog size at record time. Apply recomputes every
 * child's rectangle from those recorded values and never from the current ones, so repeated
 * resizes do not pile up rounding. anchoredSpan places each axis by the entry's anchor.
 */
#include "gui/resize_layout.h"

#include <algorithm>

namespace arkelon {

void ResizeLayout::record(QWidget* dialog) {
    // Clearing first makes a second record replace the entries instead of adding duplicates.
    entries_.clear();
    dialog_ = dialog;
    if (!dialog) return;
    // The frame is unknown until the window is shown, so the client size stands for the
    // dialog's extent; the size change is the same either way.
    recordedSize_ = dialog->size();
    for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow()) entries_.push_back({child, child->geometry()});
    }
}

bool ResizeLayout::setAnchors(const QWidget* control, Anchor horizontal, Anchor vertical) {
    if (control == nullptr) return false;
    const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                    [control](const Entry& e) { return e.control == control; });
    if (entry == entries_.end()) return false;
    entry->horizontal = horizontal;
    entry->vertical = vertical;
    return true;
}

void ResizeLayout::apply() {
    if (!dialog_) return;
    const QSize now = dialog_->size();
    for (const Entry& entry : entries_) {
        // The QPointer becomes null when a control was destroyed after record, so that entry is
        // skipped.
        if (!entry.control) continue;
        const QRect& r = entry.recorded;
        // Left and width become near and far edges: left 10 and width 80 give the span {10, 90}.
        const Span x = anchoredSpan({r.left(), r.left() + r.width()}, entry.horizontal,
                                    recordedSize_.width(), now.width());
        const Span y = anchoredSpan({r.top(), r.top() + r.height()}, entry.vertical,
                                    recordedSize_.height(), now.height());
        // Widths and heights are clamped at 0, so an anchored span whose far edge falls before its
        // near edge never gives a negative size.
        entry.control->setGeometry(x.nearEdge, y.nearEdge, std::max(0, x.farEdge - x.nearEdge),
                                   std::max(0, y.farEdge - y.nearEdge));
        entry.control->update();
    }
}

}  // namespace arkelon
