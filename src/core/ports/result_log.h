#pragma once
// Where a bulk command shows its result lines (the help window's log mode), so that the
// command's logic stays free of windows.
#include <string>
#include <vector>

namespace arkelon {

class ResultLog {
public:
    virtual ~ResultLog() = default;
    // Shows the lines under the caption and returns when the user closed the view.
    virtual void show(const std::string& caption, const std::vector<std::string>& lines) = 0;
};

}  // namespace arkelon
