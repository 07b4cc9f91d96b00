/*
 * Starts a program without waiting and reports its end once through the callback. The report is
 * empty when argv is empty or the program fails to start; otherwise it carries the exit code (-1
 * after a crash) and the merged output. Both signal handlers share the callback and clear it after
 * the first call, so a later signal reports nothing.
 */
#include "gui/qt_program_starter.h"

#include <QProcess>
#include <QStringList>
#include <memory>

#include "gui/qt_look.h"

namespace arkelon {

void QtProgramStarter::start(const std::vector<std::string>& argv, std::function<void(const ProgramEnd&)> ended) {
    if (argv.empty()) {
        ended({});
        return;
    }
    auto* process = new QProcess(owner_);
    process->setProgram(qText(argv.front()));
    QStringList arguments;
    for (size_t i = 1; i < argv.size(); ++i) arguments << qText(argv[i]);
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    auto report = std::make_shared<std::function<void(const ProgramEnd&)>>(std::move(ended));
    QObject::connect(process, &QProcess::errorOccurred, process, [process, report](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart || !*report) return;
        (*report)({});
        *report = nullptr;
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process, [process, report](int code, QProcess::ExitStatus status) {
        if (!*report) return;
        const QByteArray output = process->readAll();
        (*report)({true, status == QProcess::NormalExit ? code : -1, output.toStdString()});
        *report = nullptr;
        process->deleteLater();
    });
    process->start();
}

}  // namespace arkelon
