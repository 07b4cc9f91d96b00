/*
 * Paints button faces, glyph buttons, emblem tiles and a splash picture into pixmaps with QPainter
 * at run time. Buttons and emblems start from a transparent image and draw the shared rounded
 * gradient body through paintBody, using colours from paletteFor, before their own content.
 * Labelled and glyph buttons go through paintButton, which shifts the content one pixel down and
 * right for the pressed face. Emblems and glyphs are drawn in a 24 by 24 space scaled to the
 * requested size. fittedButtonFont picks one size for a whole set of labels, and paintSplash
 * reuses paintEmblem for its picture.
 */
#include "gui/artwork_painter.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <functional>

namespace arkelon {
namespace {

// The four colours of one face: the top and bottom of the body's vertical gradient, its one-pixel
// outline, and the ink that labels and glyphs are drawn in.
struct Palette {
    QColor top;
    QColor bottom;
    QColor border;
    QColor ink;
};

// Only Pressed has a top colour darker than its bottom, so its gradient runs the other way from
// the other three faces.
Palette paletteFor(ButtonFace face) {
    switch (face) {
    case ButtonFace::Normal: return {{0x4c, 0x7c, 0xb6}, {0x22, 0x4c, 0x84}, {0x14, 0x30, 0x58}, Qt::white};
    case ButtonFace::Hover: return {{0x68, 0x98, 0xcf}, {0x33, 0x62, 0x9c}, {0x1a, 0x3c, 0x6a}, Qt::white};
    case ButtonFace::Pressed: return {{0x1a, 0x3e, 0x70}, {0x2e, 0x5c, 0x96}, {0x0e, 0x26, 0x48}, {0xe2, 0xec, 0xf8}};
    case ButtonFace::Disabled: return {{0xb4, 0xb4, 0xb4}, {0x9a, 0x9a, 0x9a}, {0x78, 0x78, 0x78}, {0xf0, 0xf0, 0xf0}};
    }
    // Reached only for a value outside the enum; it yields four default-constructed, invalid
    // colours.
    return {};
}

// Every pixel starts fully transparent, so the corners outside the rounded body stay see-through.
QImage transparentImage(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The rounded body shared by every button and tile, with the face's light or inset edge.
void paintBody(QPainter& p, QSize size, const Palette& colours, ButtonFace face) {
    // The half-pixel inset puts the 1-pixel outline on pixel centres; for a 100 by 24 image the
    // body spans 0.5 to 99.5 across and 0.5 to 23.5 down.
    const QRectF body = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
    // The radius is 4 but never more than a quarter of the height, so a 12-pixel tall button gets
    // radius 3.
    const qreal radius = std::min<qreal>(4.0, size.height() / 4.0);
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, colours.top);
    fill.setColorAt(1, colours.bottom);
    p.setPen(QPen(colours.border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(body, radius, radius);

    const QRectF inner = body.adjusted(1, 1, -1, -1);
    // A one-pixel line just inside the top edge, dark on Pressed and light otherwise, stops short
    // of the rounded corners: with radius 4 it runs from inner.left()+3 to inner.right()-3.
    const QColor edge = face == ButtonFace::Pressed ? QColor(0, 0, 0, 70) : QColor(255, 255, 255, 60);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(edge, 1));
    p.drawLine(QPointF(inner.left() + radius - 1, inner.top()), QPointF(inner.right() - radius + 1, inner.top()));
}

// Pressed faces sink by one pixel.
QPointF contentOffset(ButtonFace face) {
    return face == ButtonFace::Pressed ? QPointF(1, 1) : QPointF(0, 0);
}

// The body is drawn first, then the painter is translated by the face's offset before content
// runs, so content draws in button coordinates and moves with the press.
QPixmap paintButton(ButtonFace face, QSize size, const std::function<void(QPainter&, const Palette&)>& content) {
    QImage image = transparentImage(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette colours = paletteFor(face);
    paintBody(p, size, colours, face);
    p.translate(contentOffset(face));
    content(p, colours);
    // The painter is ended before the image is converted, so all drawing is finished when
    // fromImage reads it.
    p.end();
    return QPixmap::fromImage(image);
}

// Emblems are drawn in a 24 by 24 design space and scaled to the size asked for.
void intoDesignSpace(QPainter& p, QSize size) {
    // The x and y factors are independent: a 48 by 24 size draws everything twice as wide as it is
    // tall, so non-square sizes stretch the picture.
    p.scale(size.width() / 24.0, size.height() / 24.0);
}

const QColor kYellow(0xff, 0xe0, 0x40);
const QColor kNavy(0x00, 0x00, 0x80);

// The handle is drawn before the lens, so the lens outline and its translucent fill lie over the
// handle's inner end.
void paintMagnifier(QPainter& p) {
    p.setPen(QPen(kYellow, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14.5, 14.5), QPointF(19, 19));
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(QColor(255, 255, 255, 50));
    p.drawEllipse(QPointF(10.5, 10.5), 5, 5);
}

// Two triangles point at a bar across the middle; their tips at y 9.5 and 14.5 leave a small gap
// around the bar, which spans 11 to 13.5.
void paintCompress(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawPolygon(QPolygonF({{7, 4}, {17, 4}, {12, 9.5}}));
    p.drawPolygon(QPolygonF({{7, 20}, {17, 20}, {12, 14.5}}));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(4, 11, 16, 2.5), 1, 1);
}

// A sheet with its top-right corner cut off, a shaded triangle inside the sheet just below the
// cut, and three ruled lines.
void paintNote(QPainter& p) {
    QPainterPath sheet;
    sheet.moveTo(7, 4);
    sheet.lineTo(14, 4);
    sheet.lineTo(18, 8);
    sheet.lineTo(18, 20);
    sheet.lineTo(7, 20);
    sheet.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.setBrush(QColor(0xb8, 0xc8, 0xe0));
    p.drawPolygon(QPolygonF({{14, 4}, {14, 8}, {18, 8}}));
    p.setPen(QPen(kNavy, 1.2));
    for (qreal y : {11.0, 14.0, 17.0}) p.drawLine(QPointF(9, y), QPointF(16, y));
}

// save and restore keep the move to the centre and the -45 degree turn from reaching later
// drawing; in the turned frame the handle hangs below the head, from y -3 down to 9.
void paintHammer(QPainter& p) {
    p.save();
    p.translate(12, 12);
    p.rotate(-45);
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawRoundedRect(QRectF(-1.5, -3, 3, 12), 1, 1);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(-6, -7.5, 12, 4.5), 1, 1);
    p.restore();
}

// A ring with a hub and four spokes at 45, 135, 225 and 315 degrees, each placed by turning about
// the centre inside save and restore, plus a white bar just right of the ring.
void paintVault(QPainter& p) {
    p.setPen(QPen(kYellow, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 12), 6.5, 6.5);
    p.setBrush(kYellow);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(12, 12), 2.2, 2.2);
    p.setPen(QPen(kYellow, 1.4, Qt::SolidLine, Qt::RoundCap));
    for (int spoke = 0; spoke < 4; ++spoke) {
        p.save();
        p.translate(12, 12);
        p.rotate(45 + spoke * 90);
        p.drawLine(QPointF(2.5, 0), QPointF(5.5, 0));
        p.restore();
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(19.2, 9, 1.6, 6));
}

// The roof's base and the wall's top meet at y 12, and the door is drawn last so it covers the
// wall.
void paintHouse(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawPolygon(QPolygonF({{4, 12}, {12, 5}, {20, 12}}));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 12, 11, 7.5));
    p.setBrush(kNavy);
    p.drawRect(QRectF(10.5, 14.5, 3, 5));
}

// Cross and Tick are stroked in ink with round caps and joins; Folder swaps the pen for a fill in
// the same ink.
void paintGlyph(QPainter& p, Glyph glyph, const QColor& ink) {
    p.setPen(QPen(ink, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::Cross:
        p.drawLine(QPointF(8, 8), QPointF(16, 16));
        p.drawLine(QPointF(16, 8), QPointF(8, 16));
        break;
    case Glyph::Tick:
        p.drawPolyline(QPolygonF({{6.5, 12.5}, {10.5, 16.5}, {17.5, 7.5}}));
        break;
    case Glyph::Folder: {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        QPainterPath folder;
        folder.moveTo(5, 8);
        folder.lineTo(10, 8);
        folder.lineTo(11.5, 9.5);
        folder.lineTo(19, 9.5);
        folder.lineTo(19, 17);
        folder.lineTo(5, 17);
        folder.closeSubpath();
        p.drawPath(folder);
        break;
    }
    }
}

}  // namespace

QFont fittedButtonFont(const QStringList& labels, QSize size) {
    QFont font("Arial");
    font.setBold(true);
    // Sizes are tried from the height minus 9, clamped to 8..14, counting down, and the loop stops
    // at the first size where every label fits the width less 8 pixels. A 24-pixel tall button
    // tries 14, then 13, and so on. If nothing fits, the font is left at 8, and an empty label
    // list stops at the first size tried.
    for (int pixels = std::clamp(size.height() - 9, 8, 14); pixels >= 8; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        if (std::all_of(labels.begin(), labels.end(),
                        [&](const QString& label) { return metrics.horizontalAdvance(label) <= size.width() - 8; }))
            break;
    }
    return font;
}

// The text is centred on the whole button rectangle, which paintButton has already shifted by a
// pixel for Pressed.
QPixmap paintLabelledButton(const QString& label, const QFont& font, ButtonFace face, QSize size) {
    return paintButton(face, size, [&](QPainter& p, const Palette& colours) {
        p.setFont(font);
        const QRectF area(QPointF(0, 0), QSizeF(size));
        // Every face except Disabled gets a translucent dark copy of the label one pixel lower,
        // drawn first so the real label lands on top of it.
        if (face != ButtonFace::Disabled) {
            p.setPen(QColor(0, 0, 0, 90));
            p.drawText(area.translated(0, 1), Qt::AlignCenter, label);
        }
        p.setPen(colours.ink);
        p.drawText(area, Qt::AlignCenter, label);
    });
}

// The scale comes after paintButton's pressed offset, so the offset stays one device pixel while
// the glyph scales with the button.
QPixmap paintGlyphButton(Glyph glyph, ButtonFace face, QSize size) {
    return paintButton(face, size, [&](QPainter& p, const Palette& colours) {
        intoDesignSpace(p, size);
        paintGlyph(p, glyph, colours.ink);
    });
}

// Tiles always use the Normal body and have no pressed offset; the body and content are painted
// here without paintButton.
QPixmap paintEmblem(Emblem emblem, QSize size) {
    QImage image = transparentImage(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette tile = paletteFor(ButtonFace::Normal);
    paintBody(p, size, tile, ButtonFace::Normal);
    intoDesignSpace(p, size);
    switch (emblem) {
    case Emblem::Magnifier: paintMagnifier(p); break;
    case Emblem::Compress: paintCompress(p); break;
    case Emblem::Note: paintNote(p); break;
    case Emblem::Hammer: paintHammer(p); break;
    case Emblem::Vault: paintVault(p); break;
    case Emblem::House: paintHouse(p); break;
    }
    p.end();
    return QPixmap::fromImage(image);
}

QPixmap paintSplash(QSize size) {
    // The image is not cleared because the gradient fill covers every pixel.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0x0a, 0x1c, 0x46));
    sky.setColorAt(1, QColor(0x1f, 0x52, 0x92));
    p.fillRect(image.rect(), sky);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.drawRect(QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5));

    // The emblem is a square two fifths of the height, centred vertically and a twelfth of the
    // width in from the left: at 480 by 300 it is 120 square at (40, 90).
    const int emblemSide = size.height() * 2 / 5;
    const QPoint emblemAt(size.width() / 12, (size.height() - emblemSide) / 2);
    p.drawPixmap(emblemAt, paintEmblem(Emblem::Vault, {emblemSide, emblemSide}));

    // The text starts a sixteenth of the width past the emblem and stays 8 pixels clear of the
    // right edge: 40+120+30 = 190, which leaves an area 282 wide.
    const int textLeft = emblemAt.x() + emblemSide + size.width() / 16;
    const QRect textArea(textLeft, 0, size.width() - textLeft - 8, size.height());
    QFont title("Arial");
    title.setBold(true);
    title.setPixelSize(size.height() / 6);
    p.setFont(title);
    p.setPen(Qt::white);
    // The title is centred in the area with an eighth of the height cut from the bottom, and the
    // subtitle in the area with a sixth cut from the top, which moves them up and down from the
    // middle respectively.
    p.drawText(textArea.adjusted(0, 0, 0, -size.height() / 8), Qt::AlignLeft | Qt::AlignVCenter, "Arkelon");
    QFont subtitle = title;
    subtitle.setPixelSize(size.height() / 14);
    p.setFont(subtitle);
    p.setPen(QColor(0xff, 0xff, 0x00));
    p.drawText(textArea.adjusted(0, size.height() / 6, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, "Document Vault");
    p.end();
    return QPixmap::fromImage(image);
}

}  // namespace arkelon
