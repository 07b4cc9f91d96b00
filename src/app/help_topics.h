#pragma once
// The help topics, in the order the help window lists them, and the text of each.
#include <array>
#include <string>
#include <string_view>

#include "app/library_versions.h"

namespace arkelon {

inline constexpr std::array<std::string_view, 23> kHelpTopicTitles = {
    "How To Use Arkelon In Your Toolbox",
    "How To Add Files",
    "How To Use Descriptions, Categories and Labels",
    "How To Remove Files",
    "How To Use Edit vs. Extract vs. Restore vs. Fix All",
    "How To Use Synchronize",
    "How To Use View and Print",
    "How To Share Vaults",
    "How To Open and Create New Vaults",
    "How To Backup Vaults",
    "How To Use Email, FTP and Virus Scanner",
    "How To Use Encryption",
    "How To Find Files",
    "How To Sort Files",
    "How To Use VedidUvazi",
    "How To Tips",
    "How To Troubleshoot",
    "How To Use Arkelon Function Keys Shortcuts",
    "How To Use Arkelon Icons",
    "How To Use Compression Filters",
    "How To Verify System Requirements",
    "How To Contact Us",
    "How To Make Arkelon Better",
};

inline constexpr int kHelpTopicCount = static_cast<int>(kHelpTopicTitles.size());

// The topic's page fragment; empty for an index outside the list.
std::string helpTopicFragment(int topic, const LibraryVersions& versions);

// Only the two long topics scroll.
bool helpTopicScrolls(int topic);

// The program's, the vault format's and the libraries' versions, ending in "<br>".
std::string versionLine(const LibraryVersions& versions);

}  // namespace arkelon
