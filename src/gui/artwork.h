#pragma once
// The program's pictures by their resource ids. Each program has its own ids, so the same id
// means different pictures in the vault program and in the setup programs.
#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <array>

namespace arkelon {

enum class ArtworkSet { Arkelon, Installer, Uninstaller, Cleanup };

inline constexpr int kProgramIcon = 128;
inline constexpr int kSplashPicture = 144;

// A null pixmap for an id the set does not hold.
QPixmap artwork(int id, ArtworkSet set = ArtworkSet::Arkelon);
// An invalid size for an id the set does not hold.
QSize artworkSize(int id, ArtworkSet set = ArtworkSet::Arkelon);

// The label a button picture of the set shows; empty for an id that is no labelled button.
QString buttonArtLabel(int id, ArtworkSet set = ArtworkSet::Arkelon);

// Normal, hover, pressed and disabled faces for a button that has no pictures of its own.
std::array<QPixmap, 4> labelledButtonFaces(const QString& label, QSize size = QSize(70, 21));

// The font of a label on a button of the size: the same for every button of that size, smaller
// only for a label that would not fit it.
QFont buttonLabelFont(const QString& label, QSize size, ArtworkSet set = ArtworkSet::Arkelon);

}  // namespace arkelon
