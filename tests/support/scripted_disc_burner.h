#pragma once
// A DiscBurner double: drives and results as set, progress reports played to the listener,
// and every call recorded.
#include <functional>
#include <string>
#include <vector>

#include "core/ports/disc_burner.h"

namespace arkelon::test {

class ScriptedDiscBurner final : public DiscBurner {
public:
    std::vector<DiscDrive> drives() override {
        ++scans;
        return drives_;
    }
    DiscResult burn(const std::string& address, const std::string& file, const std::string& label,
                    const DiscListener& listener) override {
        calls.push_back("burn " + address + " " + file + " " + label);
        for (const DiscProgress& p : reports)
            if (listener) listener(p);
        if (during) during();
        return result;
    }
    DiscResult erase(const std::string& address, const DiscListener& listener) override {
        calls.push_back("erase " + address);
        for (const DiscProgress& p : reports)
            if (listener) listener(p);
        if (during) during();
        return result;
    }

    std::vector<DiscDrive> drives_;
    std::vector<DiscProgress> reports;
    // Runs while the drive "works", after the reports.
    std::function<void()> during;
    DiscResult result = DiscResult::Done;
    std::vector<std::string> calls;
    int scans = 0;
};

}  // namespace arkelon::test
