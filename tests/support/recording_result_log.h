#pragma once
#include <string>
#include <vector>

#include "core/ports/result_log.h"

namespace arkelon::test {

// Keeps every log a command showed, in order.
class RecordingResultLog final : public ResultLog {
public:
    struct Shown {
        std::string caption;
        std::vector<std::string> lines;
    };
    void show(const std::string& caption, const std::vector<std::string>& lines) override {
        shown.push_back({caption, lines});
    }

    std::vector<Shown> shown;
};

}  // namespace arkelon::test
