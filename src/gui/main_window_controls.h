/*
 * Compile-time tables describing the main window's controls. ControlId gives each control a
 * number. kButtons places sixteen buttons, nine in the top row and seven in the bottom row, each
 * with four artwork numbers and a tooltip. kIcons lists four icons, each with one artwork number
 * and no position. The same ids also serve as command keys for runGuarded in the window's key
 * handling, for example kRemove for Delete and kHelp for F1.
 */
#pragma once
// The main window's buttons and icons: their ids, places, artwork and tooltips.
#include <array>

namespace arkelon::window_controls {

// The values are not in order: kShare is 1158 but sits after kNew. Because they serve as guard
// keys, each value must stay distinct.
enum ControlId {
    kAdd = 1228, kEdit = 1229, kRemove = 1153, kExtract = 1154, kRestore = 1155, kView = 1156, kPrint = 1157,
    kAdvanced = 1159, kHelp = 1160, kSync = 1161, kBackup = 1162, kRestoreAll = 1163, kLoad = 1164, kOpen = 1165,
    kNew = 1166, kShare = 1158, kOptimize = 1233, kDetails = 1191, kFavorites = 1192, kFind = 1193,
};

struct ButtonPlace {
    int id;
    // True puts the button in the top row, false in the bottom row.
    bool top;
    // Horizontal offset within its row. Each row steps by 82: 27, 109, 191, and so on, up to 683
    // in the top row and 519 in the bottom row.
    int x;
    // The numbers follow the slot order, not numeric order; for Add, pressed is 161 and disabled
    // is 160.
    std::array<int, 4> bitmaps;  // normal, hover, pressed, disabled
    const char* tooltip;
};

// Rows share x offsets, so a top and a bottom button can have the same x, such as Add and Sync at
// 27.
inline constexpr ButtonPlace kButtons[] = {
    {kAdd, true, 27, {158, 159, 161, 160}, "add files into vault"},
    {kEdit, true, 109, {162, 164, 163, 165}, "edit vault item options"},
    {kRemove, true, 191, {167, 168, 169, 170}, "delete item from your vault"},
    {kExtract, true, 273, {173, 172, 174, 171}, "extract item from your vault"},
    {kRestore, true, 355, {177, 176, 178, 175}, "restore your PC file using your vault item"},
    {kView, true, 437, {181, 180, 182, 179}, "view vault item - images only"},
    {kPrint, true, 519, {185, 184, 186, 183}, "print vault item - images only"},
    {kAdvanced, true, 601, {193, 192, 194, 191}, "advanced vault options"},
    {kHelp, true, 683, {197, 196, 198, 195}, "Arkelon help, tips and step by step instructions"},
    {kSync, false, 27, {201, 200, 202, 199}, "synchronize your current vault"},
    {kBackup, false, 109, {205, 204, 206, 203}, "backup your current vault to a CD or a DVD"},
    {kRestoreAll, false, 191, {209, 208, 210, 207}, "restore your PC files with your vault items"},
    {kLoad, false, 273, {213, 212, 214, 211}, "search, find and load multiple files into your vault"},
    {kOpen, false, 355, {217, 216, 218, 215}, "open another vault"},
    {kNew, false, 437, {221, 220, 222, 219}, "create new vault"},
    {kShare, false, 519, {189, 188, 190, 187}, "share vault items as a vault with others"},
};

// Unlike a button, an icon records no row or offset and has only one artwork number.
struct IconPlace {
    int id;
    int bitmap;
    const char* tooltip;
};

inline constexpr IconPlace kIcons[] = {
    {kOptimize, 288, "optimize current vault"},
    {kDetails, 296, "current vault details"},
    {kFavorites, 302, "view favorite vaults"},
    {kFind, 303, "find vault item"},
};

}  // namespace arkelon::window_controls
