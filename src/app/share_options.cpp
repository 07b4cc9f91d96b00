/*
 * Lists the Share Options radios in layout order, each tying an id, a label and a tooltip to the
 * ShareForm it chooses.
 */
#include "app/share_options.h"

namespace arkelon {

const std::array<ShareFormRadio, 3> kShareFormRadios = {{
    {1236, "Share As &Original File", "share as original file type", ShareForm::OriginalFile},
    {1193, "Share As &Vault", "put it in a vault and share vault", ShareForm::Vault},
    {1195, "Share As &Zip Archive", "put it in a zip archive and share zip archive", ShareForm::ZipArchive},
}};

}  // namespace arkelon
