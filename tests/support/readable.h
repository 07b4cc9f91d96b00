#pragma once
// Whether a control's words, and a check box's mark, stand out from the white ground a field or
// a box is drawn on.
#include <QPalette>
#include <QWidget>
#include <cstdlib>

namespace arkelon::test {

inline bool readable(const QWidget& widget) {
    const QPalette& palette = widget.palette();
    return std::abs(palette.color(QPalette::Text).lightness() - palette.color(QPalette::Base).lightness()) >= 96;
}

}  // namespace arkelon::test
