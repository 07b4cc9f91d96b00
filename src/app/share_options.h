#pragma once
// The Share Options window as plain state: the form an item is sent in. The window only
// renders this.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace arkelon {

// The numbers are the window's own.
enum class ShareForm { OriginalFile = 1, Vault = 2, ZipArchive = 3 };

struct ShareFormRadio {
    int id;
    const char* text;
    const char* tooltip;
    ShareForm form;
};

// The window's radios in the order they are laid out.
extern const std::array<ShareFormRadio, 3> kShareFormRadios;

inline constexpr const char* kShareOptionsCaption = "Share Options";
inline constexpr const char* kEmailOptionsCaption = "Email Options";

class ShareOptions {
public:
    explicit ShareOptions(std::string caption = kShareOptionsCaption) : caption_(std::move(caption)) {}

    const std::string& caption() const { return caption_; }
    // Nothing is chosen when the window opens.
    std::optional<ShareForm> form() const { return form_; }
    void choose(ShareForm form) { form_ = form; }
    bool saveEnabled() const { return form_.has_value(); }

private:
    std::string caption_;
    std::optional<ShareForm> form_;
};

// Runs the window with the caption; empty when it was cancelled or closed.
using ChooseShareForm = std::function<std::optional<ShareForm>(const std::string& caption)>;

}  // namespace arkelon
