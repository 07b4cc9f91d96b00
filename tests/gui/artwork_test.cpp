/*
 * Checks that the artwork table gives every named button four distinct faces of its listed size,
 * and that ids resolve separately per ArtworkSet. Pictures and icons must exist at the size
 * artworkSize reports, and unknown or wrong-set ids must yield a null pixmap and an invalid size.
 * The labelled faces built for buttons without pictures, and the font shared by wide button
 * labels, must fit the 70x21 button.
 */
#include "gui/artwork.h"

#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "support/qt_app.h"

namespace arkelon {
namespace {

// A button's pictures as the dialogs name them: normal, hover, pressed, disabled.
struct NamedButton {
    std::string name;
    ArtworkSet set;
    // Four picture ids for one button, listed in the order given by the comment above.
    std::array<int, 4> ids;
    QSize size;
};

const QSize kWide(70, 21);
const QSize kSquare(24, 24);

// Each entry becomes its own test instance, named after its name field, so a missing face points
// straight at the button.
const std::vector<NamedButton> kButtons = {
    {"Add", ArtworkSet::Arkelon, {158, 159, 161, 160}, kWide},
    {"Edit", ArtworkSet::Arkelon, {162, 164, 163, 165}, kWide},
    {"Remove", ArtworkSet::Arkelon, {167, 168, 169, 170}, kWide},
    {"Extract", ArtworkSet::Arkelon, {173, 172, 174, 171}, kWide},
    {"Restore", ArtworkSet::Arkelon, {177, 176, 178, 175}, kWide},
    {"View", ArtworkSet::Arkelon, {181, 180, 182, 179}, kWide},
    {"Print", ArtworkSet::Arkelon, {185, 184, 186, 183}, kWide},
    {"Advanced", ArtworkSet::Arkelon, {193, 192, 194, 191}, kWide},
    {"Help", ArtworkSet::Arkelon, {197, 196, 198, 195}, kWide},
    {"Sync", ArtworkSet::Arkelon, {201, 200, 202, 199}, kWide},
    {"Backup", ArtworkSet::Arkelon, {205, 204, 206, 203}, kWide},
    {"RestoreAll", ArtworkSet::Arkelon, {209, 208, 210, 207}, kWide},
    {"Load", ArtworkSet::Arkelon, {213, 212, 214, 211}, kWide},
    {"Open", ArtworkSet::Arkelon, {217, 216, 218, 215}, kWide},
    {"New", ArtworkSet::Arkelon, {221, 220, 222, 219}, kWide},
    {"Share", ArtworkSet::Arkelon, {189, 188, 190, 187}, kWide},
    {"Save", ArtworkSet::Arkelon, {285, 284, 286, 283}, kWide},
    {"Cancel", ArtworkSet::Arkelon, {229, 228, 230, 227}, kWide},
    {"Burn", ArtworkSet::Arkelon, {233, 232, 234, 231}, kWide},
    {"Erase", ArtworkSet::Arkelon, {237, 236, 238, 235}, kWide},
    {"Import", ArtworkSet::Arkelon, {241, 240, 242, 239}, kWide},
    {"Upload", ArtworkSet::Arkelon, {245, 244, 246, 243}, kWide},
    {"Scan", ArtworkSet::Arkelon, {249, 248, 250, 247}, kWide},
    {"Change", ArtworkSet::Arkelon, {269, 268, 270, 267}, kWide},
    {"InstallerExit", ArtworkSet::Installer, {134, 133, 132, 135}, kSquare},
    {"InstallerSave", ArtworkSet::Installer, {152, 151, 150, 153}, kSquare},
    {"InstallerInstall", ArtworkSet::Installer, {138, 137, 136, 139}, QSize(230, 26)},
    {"InstallerChange", ArtworkSet::Installer, {142, 141, 140, 143}, kSquare},
    {"UninstallerExit", ArtworkSet::Uninstaller, {133, 132, 134, 138}, kSquare},
    {"UninstallerSave", ArtworkSet::Uninstaller, {137, 136, 131, 135}, kSquare},
    {"CleanupExit", ArtworkSet::Cleanup, {144, 143, 145, 142}, kSquare},
};

// Lets gtest print a parameter by its name in failure messages instead of as raw bytes.
void PrintTo(const NamedButton& value, std::ostream* out) { *out << value.name; }

class ArtworkButtonTest : public ::testing::TestWithParam<NamedButton> {
protected:
    static void SetUpTestSuite() { test::ensureQApplication(); }
};

TEST_P(ArtworkButtonTest, FourDistinctFacesOfTheGivenSize) {
    const NamedButton& button = GetParam();
    std::vector<QImage> faces;
    for (int id : button.ids) {
        const QPixmap face = artwork(id, button.set);
        // ASSERT stops this button's check at the first missing face, since the size and image
        // checks below need a real pixmap.
        ASSERT_FALSE(face.isNull()) << id;
        EXPECT_EQ(face.size(), button.size) << id;
        // artworkSize must agree with the pixmap's actual size for the same id and set.
        EXPECT_EQ(artworkSize(id, button.set), button.size) << id;
        faces.push_back(face.toImage());
    }
    // Compares every pair once: four faces give six comparisons.
    for (std::size_t i = 0; i < faces.size(); ++i) {
        for (std::size_t j = i + 1; j < faces.size(); ++j) EXPECT_NE(faces[i], faces[j]) << i << " " << j;
    }
}

INSTANTIATE_TEST_SUITE_P(NamedButtons, ArtworkButtonTest, ::testing::ValuesIn(kButtons),
                         [](const ::testing::TestParamInfo<NamedButton>& p) { return p.param.name; });

TEST(Artwork, PicturesAndIconsExistAtTheirSizes) {
    test::ensureQApplication();
    const std::vector<std::pair<int, ArtworkSet>> pictures = {
        {102, ArtworkSet::Arkelon}, {kProgramIcon, ArtworkSet::Arkelon}, {kSplashPicture, ArtworkSet::Arkelon},
        {288, ArtworkSet::Arkelon}, {296, ArtworkSet::Arkelon},          {300, ArtworkSet::Arkelon},
        {302, ArtworkSet::Arkelon}, {303, ArtworkSet::Arkelon},          {155, ArtworkSet::Installer},
    };
    for (const auto& [id, set] : pictures) {
        const QPixmap picture = artwork(id, set);
        ASSERT_FALSE(picture.isNull()) << id;
        EXPECT_TRUE(artworkSize(id, set).isValid()) << id;
        // The reported size must be valid and must match the loaded picture exactly.
        EXPECT_EQ(picture.size(), artworkSize(id, set)) << id;
    }
    // The four clickable icons of the main window are told apart.
    EXPECT_NE(artwork(288).toImage(), artwork(296).toImage());
    EXPECT_NE(artwork(302).toImage(), artwork(303).toImage());
}

TEST(Artwork, SameIdMeansDifferentPicturesInDifferentPrograms) {
    test::ensureQApplication();
    // kSplashPicture is a square 24x24 picture in the Cleanup set but not in the Arkelon set, so
    // ids only mean something together with a set.
    EXPECT_EQ(artworkSize(kSplashPicture, ArtworkSet::Cleanup), kSquare);
    EXPECT_NE(artworkSize(kSplashPicture, ArtworkSet::Arkelon), kSquare);
    EXPECT_EQ(artworkSize(137, ArtworkSet::Installer), QSize(230, 26));
    EXPECT_EQ(artworkSize(137, ArtworkSet::Uninstaller), kSquare);
}

TEST(Artwork, UnknownIdsGiveNothing) {
    test::ensureQApplication();
    // Covers zero, a negative id, 166, a high id and a far larger one; 166 falls between Edit's
    // 165 and Remove's 167.
    for (int id : {0, -1, 166, 999, 100000}) {
        EXPECT_TRUE(artwork(id).isNull()) << id;
        EXPECT_FALSE(artworkSize(id).isValid()) << id;
    }
    // 158 is an Arkelon id and 155 an Installer id, so asking for either in the other set must
    // give nothing.
    EXPECT_TRUE(artwork(158, ArtworkSet::Installer).isNull());
    EXPECT_TRUE(artwork(155, ArtworkSet::Arkelon).isNull());
}

TEST(Artwork, LabelledFacesForButtonsWithoutPictures) {
    test::ensureQApplication();
    const auto faces = labelledButtonFaces("Description");
    for (const QPixmap& face : faces) {
        ASSERT_FALSE(face.isNull());
        EXPECT_EQ(face.size(), kWide);
    }
    // The first and fourth faces of the same label must differ.
    EXPECT_NE(faces[0].toImage(), faces[3].toImage());
    // Faces depend on the label, so "Category" gives a different first face from "Description".
    EXPECT_NE(faces[0].toImage(), labelledButtonFaces("Category")[0].toImage());
}

// Labels of the main window's buttons and of the Edit Vault Item dialog's alike: one font,
// in which each fits its button.
TEST(Artwork, EveryWideButtonLabelIsDrawnInOneFontThatFitsIt) {
    test::ensureQApplication();
    // Save's font sets the reference pixel size. Every other label must use the same size and
    // still fit in 62 px, 8 less than the button's width.
    const QFont shared = buttonLabelFont("Save", kWide);
    for (const QString label : {"Restore All", "Description", "Category", "Shortcut", "Advanced", "Cancel", "Upload"}) {
        const QFont font = buttonLabelFont(label, kWide);
        EXPECT_EQ(font.pixelSize(), shared.pixelSize()) << label.toStdString();
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(label), kWide.width() - 8) << label.toStdString();
    }
}

}  // namespace
}  // namespace arkelon
