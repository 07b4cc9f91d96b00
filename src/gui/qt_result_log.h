#pragma once
// Result logs shown in the help window's log mode.
#include "core/ports/result_log.h"

class QWidget;

namespace arkelon {

class ProgramFolders;

class QtResultLog final : public ResultLog {
public:
    explicit QtResultLog(const ProgramFolders& folders, QWidget* parent = nullptr) : folders_(folders), parent_(parent) {}
    void show(const std::string& caption, const std::vector<std::string>& lines) override;

private:
    const ProgramFolders& folders_;
    QWidget* parent_;
};

}  // namespace arkelon
