#pragma once
// ProgramStarter through QProcess: no shell, no waiting; the end arrives through the event loop.
#include "core/ports/program_starter.h"

class QObject;

namespace arkelon {

class QtProgramStarter final : public ProgramStarter {
public:
    // Processes still running are ended with `owner`.
    explicit QtProgramStarter(QObject* owner) : owner_(owner) {}
    void start(const std::vector<std::string>& argv, std::function<void(const ProgramEnd&)> ended) override;

private:
    QObject* owner_;
};

}  // namespace arkelon
