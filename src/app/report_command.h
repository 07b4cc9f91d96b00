#pragma once
// F8's vault details and the change log's View: the Export Options choice, the report in the
// Share folder, and the offer to open it.
#include <functional>
#include <optional>

#include "core/ops/report_export.h"

namespace arkelon {

struct OpenVault;
class OpenWithApp;
class ProgramFolders;
class Prompts;

// The rules of the Export Options dialog; its view shows this and forwards clicks.
class ExportOptions {
public:
    // With the optional fields (vault details) or without (the change log).
    explicit ExportOptions(bool withFields) : withFields_(withFields) {}

    bool withFields() const { return withFields_; }
    std::optional<ReportFormat> format() const { return format_; }
    DetailFields fields() const { return fields_; }
    // Save waits until a document type is chosen.
    bool saveEnabled() const { return format_.has_value(); }

    void chooseFormat(ReportFormat format) { format_ = format; }
    void toggleCategory() { fields_.category = !fields_.category; }
    void toggleLabel() { fields_.label = !fields_.label; }
    void save();
    void cancel();

    // Set once the dialog is to close: saved or not.
    std::optional<bool> saved() const { return saved_; }

private:
    bool withFields_;
    std::optional<ReportFormat> format_;
    DetailFields fields_;
    std::optional<bool> saved_;
};

struct ReportServices {
    const ProgramFolders& folders;
    Prompts& prompts;
    OpenWithApp& apps;
    // Runs the Export Options dialog over the rules until they are settled.
    std::function<void(ExportOptions&)> chooseOptions;
};

// `order` is the item list's sort order.
void exportVaultDetails(const ReportServices& services, const OpenVault& vault, const std::string& order);
void exportChangeLog(const ReportServices& services, const OpenVault& vault);

}  // namespace arkelon
