/*
 * Paints every picture in code rather than loading it. Each artwork set has a table of buttons,
 * each with four ids for its faces, and a table of pictures. artwork and artworkSize look an id up
 * among button faces first and then among pictures, and a face's place in its ids array decides
 * which face is painted. Labelled buttons of one size share a font fitted to every label of that
 * size, so their text matches.
 */
#include "gui/artwork.h"

#include <optional>
#include <span>
#include <variant>

#include "gui/artwork_painter.h"

namespace arkelon {
namespace {

const QSize kWideButton(70, 21);
const QSize kSquareButton(24, 24);
const QSize kIcon(24, 24);
const QSize kProgramIconSize(32, 32);

// One button's four pictures, ids in normal, hover, pressed, disabled order.
struct ButtonArt {
    // Either a text label or a glyph; which one it holds picks the painter.
    std::variant<const char*, Glyph> content;
    std::array<int, 4> ids;
    QSize size;
};

enum class PictureKind { Emblem, Splash };

struct PictureArt {
    int id;
    PictureKind kind;
    Emblem emblem;
    QSize size;
};

const ButtonArt kArkelonButtons[] = {
    {"Add", {158, 159, 161, 160}, kWideButton},
    {"Edit", {162, 164, 163, 165}, kWideButton},
    {"Remove", {167, 168, 169, 170}, kWideButton},
    {"Extract", {173, 172, 174, 171}, kWideButton},
    {"Restore", {177, 176, 178, 175}, kWideButton},
    {"View", {181, 180, 182, 179}, kWideButton},
    {"Print", {185, 184, 186, 183}, kWideButton},
    {"Share", {189, 188, 190, 187}, kWideButton},
    {"Advanced", {193, 192, 194, 191}, kWideButton},
    {"Help", {197, 196, 198, 195}, kWideButton},
    {"Sync", {201, 200, 202, 199}, kWideButton},
    {"Backup", {205, 204, 206, 203}, kWideButton},
    {"Restore All", {209, 208, 210, 207}, kWideButton},
    {"Load", {213, 212, 214, 211}, kWideButton},
    {"Open", {217, 216, 218, 215}, kWideButton},
    {"New", {221, 220, 222, 219}, kWideButton},
    {"Cancel", {229, 228, 230, 227}, kWideButton},
    {"Burn", {233, 232, 234, 231}, kWideButton},
    {"Erase", {237, 236, 238, 235}, kWideButton},
    {"Import", {241, 240, 242, 239}, kWideButton},
    {"Upload", {245, 244, 246, 243}, kWideButton},
    {"Scan", {249, 248, 250, 247}, kWideButton},
    {"Change", {269, 268, 270, 267}, kWideButton},
    {"Save", {285, 284, 286, 283}, kWideButton},
};

// 102 and kProgramIcon paint the same vault emblem at the same size under two ids.
const PictureArt kArkelonPictures[] = {
    {102, PictureKind::Emblem, Emblem::Vault, kProgramIconSize},
    {kProgramIcon, PictureKind::Emblem, Emblem::Vault, kProgramIconSize},
    {kSplashPicture, PictureKind::Splash, Emblem::Vault, QSize(400, 250)},
    {288, PictureKind::Emblem, Emblem::Compress, kIcon},
    {296, PictureKind::Emblem, Emblem::Note, kIcon},
    {300, PictureKind::Emblem, Emblem::Vault, QSize(64, 64)},
    {302, PictureKind::Emblem, Emblem::Hammer, kIcon},
    {303, PictureKind::Emblem, Emblem::Magnifier, kIcon},
};

const ButtonArt kInstallerButtons[] = {
    {Glyph::Cross, {134, 133, 132, 135}, kSquareButton},
    {Glyph::Tick, {152, 151, 150, 153}, kSquareButton},
    {"Install", {138, 137, 136, 139}, QSize(230, 26)},
    {Glyph::Folder, {142, 141, 140, 143}, kSquareButton},
};

const PictureArt kInstallerPictures[] = {
    {155, PictureKind::Emblem, Emblem::House, QSize(48, 48)},
};

// Ids differ between sets: 133 is the cross's hover face in the installer but its normal face
// here.
const ButtonArt kUninstallerButtons[] = {
    {Glyph::Cross, {133, 132, 134, 138}, kSquareButton},
    {Glyph::Tick, {137, 136, 131, 135}, kSquareButton},
};

const ButtonArt kCleanupButtons[] = {
    {Glyph::Cross, {144, 143, 145, 142}, kSquareButton},
};

struct Catalogue {
    std::span<const ButtonArt> buttons;
    std::span<const PictureArt> pictures;
};

// Uninstaller and Cleanup have no pictures, so a picture id finds nothing there and artwork
// returns a null pixmap.
Catalogue catalogue(ArtworkSet set) {
    switch (set) {
    case ArtworkSet::Arkelon: return {kArkelonButtons, kArkelonPictures};
    case ArtworkSet::Installer: return {kInstallerButtons, kInstallerPictures};
    case ArtworkSet::Uninstaller: return {kUninstallerButtons, {}};
    case ArtworkSet::Cleanup: return {kCleanupButtons, {}};
    }
    // This applies only to an ArtworkSet value outside its named members: the spans are empty, so
    // every lookup fails.
    return {};
}

struct ButtonFaceArt {
    const ButtonArt* button;
    ButtonFace face;
};

// Linear search over every id of every button. The index of the match is cast straight to
// ButtonFace, so the ids must keep normal, hover, pressed, disabled order; for example, id 159 in
// the Arkelon set is Add's hover face.
std::optional<ButtonFaceArt> findButtonFace(const Catalogue& c, int id) {
    for (const ButtonArt& button : c.buttons) {
        for (std::size_t i = 0; i < button.ids.size(); ++i) {
            if (button.ids[i] == id) return ButtonFaceArt{&button, static_cast<ButtonFace>(i)};
        }
    }
    return std::nullopt;
}

const PictureArt* findPicture(const Catalogue& c, int id) {
    for (const PictureArt& picture : c.pictures) {
        if (picture.id == id) return &picture;
    }
    return nullptr;
}

// Only text buttons of exactly this size count; glyph buttons are skipped.
QStringList labelsOfSize(const Catalogue& c, QSize size) {
    QStringList labels;
    for (const ButtonArt& button : c.buttons) {
        if (const auto* label = std::get_if<const char*>(&button.content); label && button.size == size)
            labels << QString::fromUtf8(*label);
    }
    return labels;
}

QPixmap paintButtonFace(const ButtonArt& button, ButtonFace face, ArtworkSet set) {
    if (const auto* label = std::get_if<const char*>(&button.content)) {
        const QString text = QString::fromUtf8(*label);
        return paintLabelledButton(text, buttonLabelFont(text, button.size, set), face, button.size);
    }
    // std::get cannot fail here, because content that holds no text holds a glyph.
    return paintGlyphButton(std::get<Glyph>(button.content), face, button.size);
}

}  // namespace

QPixmap artwork(int id, ArtworkSet set) {
    const Catalogue c = catalogue(set);
    // Button faces are searched before pictures, so an id in both tables paints as a button.
    if (const auto found = findButtonFace(c, id)) return paintButtonFace(*found->button, found->face, set);
    if (const PictureArt* picture = findPicture(c, id)) {
        return picture->kind == PictureKind::Splash ? paintSplash(picture->size)
                                                    : paintEmblem(picture->emblem, picture->size);
    }
    return {};
}

QSize artworkSize(int id, ArtworkSet set) {
    const Catalogue c = catalogue(set);
    if (const auto found = findButtonFace(c, id)) return found->button->size;
    if (const PictureArt* picture = findPicture(c, id)) return picture->size;
    return {};
}

QString buttonArtLabel(int id, ArtworkSet set) {
    const auto found = findButtonFace(catalogue(set), id);
    if (!found) return {};
    const auto* label = std::get_if<const char*>(&found->button->content);
    // A glyph button has an id but no label, so it also gives an empty string.
    return label ? QString::fromUtf8(*label) : QString();
}

std::array<QPixmap, 4> labelledButtonFaces(const QString& label, QSize size) {
    // One font serves all four faces, chosen against the Arkelon set's labels of this size.
    const QFont font = buttonLabelFont(label, size);
    return {paintLabelledButton(label, font, ButtonFace::Normal, size),
            paintLabelledButton(label, font, ButtonFace::Hover, size),
            paintLabelledButton(label, font, ButtonFace::Pressed, size),
            paintLabelledButton(label, font, ButtonFace::Disabled, size)};
}

QFont buttonLabelFont(const QString& label, QSize size, ArtworkSet set) {
    const QFont shared = fittedButtonFont(labelsOfSize(catalogue(set), size), size);
    const QFont own = fittedButtonFont({label}, size);
    // The smaller pixel size wins: a label keeps the size shared by its size's table labels unless
    // it alone needs smaller, for example a label longer than any in the table.
    return own.pixelSize() < shared.pixelSize() ? own : shared;
}

}  // namespace arkelon
