#pragma once
// The Select File Format(s) dialog's rules: a built-in list of types or the user's own.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace arkelon {

class Prompts;

inline constexpr std::array<std::string_view, 25> kBuiltInFileTypes = {
    "all extensions", "jpg,gif,bmp,png,tif", "jpg,gif", "jpg,bmp", "jpg,png", "jpg,tif", "jpg", "gif", "bmp",
    "png", "tif", "exe,dll,ocx", "exe", "dll", "ocx", "drv", "sys", "doc,xls", "doc", "xls", "pdf", "dat", "txt",
    "vsd", "zip"};

class FileFormats {
public:
    FileFormats(const std::string& current, Prompts& prompts);

    int builtIn() const { return builtIn_; }
    bool ownList() const { return own_; }
    const std::string& ownText() const { return ownText_; }

    void chooseBuiltIn(int index);
    // "Specify your own" checked or unchecked.
    void setOwnList(bool own);
    void setOwnText(std::string text) { ownText_ = std::move(text); }
    // The types to hand back; nothing (after a message) while the own list is wrong.
    std::optional<std::string> save();

private:
    Prompts& prompts_;
    int builtIn_ = 0;
    bool own_ = false;
    std::string ownText_;
};

}  // namespace arkelon
