#pragma once
// Paints the program's buttons, icons and pictures, so no image files have to ship.
#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

#include "gui/bitmap_button_state.h"

namespace arkelon {

// Symbols for buttons too small for a word.
enum class Glyph { Cross, Tick, Folder };

// Small pictures; the first four are the main window's clickable icons.
enum class Emblem { Magnifier, Compress, Note, Hammer, Vault, House };

// The largest bold Arial in which every one of the labels fits a button of the size.
QFont fittedButtonFont(const QStringList& labels, QSize size);

QPixmap paintLabelledButton(const QString& label, const QFont& font, ButtonFace face, QSize size);
QPixmap paintGlyphButton(Glyph glyph, ButtonFace face, QSize size);
QPixmap paintEmblem(Emblem emblem, QSize size);
QPixmap paintSplash(QSize size);

}  // namespace arkelon
