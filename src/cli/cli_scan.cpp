/*
 * Runs the scan command, which lists the SANE scanners, probes one, or reads one page and writes
 * it as a PPM image to a file or to standard output. runScan first checks that exactly one mode
 * was asked for. It blocks SIGTERM before the SaneScanner exists, and during the acquisition a
 * TermCancels thread turns a SIGTERM into scanner.cancel(). The acquire callback reports the
 * settled result once and then points stdout and stderr at /dev/null. If the callback never ran,
 * the result that acquire returns is reported instead.
 */
#include <signal.h>
#include <unistd.h>
#include <fcntl.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <thread>

#include "cli/cli_commands.h"
#include "cli/cli_context.h"
#include "cli/cli_prompts.h"
#include "platform/linux/isolated_scanner.h"
#include "platform/linux/ppm_page.h"
#include "platform/linux/sane_scanner.h"

namespace arkelon::cli {

namespace {

// Returns the position, in the order sources() gives, of the first source whose name matches
// exactly; that position is what isAvailable and acquire take. It is empty when no name matches.
std::optional<size_t> deviceIndex(SaneScanner& scanner, const std::string& name) {
    const std::vector<ScanSource> sources = scanner.sources();
    for (size_t index = 0; index < sources.size(); ++index)
        if (sources[index].name == name) return index;
    return std::nullopt;
}

// Prints one tab-separated line per source (name, vendor, model, type); an empty list prints
// nothing and still exits ok.
int listDevices(SaneScanner& scanner) {
    for (const ScanSource& source : scanner.sources())
        std::printf("%s\t%s\t%s\t%s\n", source.name.c_str(), source.vendor.c_str(), source.model.c_str(),
                    source.type.c_str());
    return kExitOk;
}

// SIGTERM cancels the scan: it is taken by a thread of ours rather than a handler, so that the
// cancel may lock what it needs. SANE's threads inherit the mask, so it is blocked before SANE
// starts.
void blockTerm() {
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &term, nullptr);
}

class TermCancels {
public:
    // stop_ is declared before waiter_, so it is built before the thread first reads it. The 100
    // ms timeout lets the loop see stop_ within about a tenth of a second. sigtimedwait can take
    // SIGTERM only because blockTerm already blocked it in the creating thread, whose mask the new
    // thread inherits.
    explicit TermCancels(Scanner& scanner)
        : waiter_([this, &scanner] {
              sigset_t term;
              sigemptyset(&term);
              sigaddset(&term, SIGTERM);
              const timespec tick{0, 100'000'000};
              while (!stop_)
                  if (sigtimedwait(&term, nullptr, &tick) == SIGTERM) scanner.cancel();
          }) {}
    // Setting stop_ and then joining means cancel() is never called once this object is gone;
    // runScan builds it after the scanner, so it is destroyed first.
    ~TermCancels() {
        stop_ = true;
        waiter_.join();
    }
    TermCancels(const TermCancels&) = delete;
    TermCancels& operator=(const TermCancels&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::thread waiter_;
};

// Once the result is out, nothing more is said: a backend that hangs while letting go of the
// device then leaves a complete answer behind.
void endOutputs() {
    std::fflush(stdout);
    std::fflush(stderr);
    // If /dev/null cannot be opened, the outputs stay as they were. O_CLOEXEC keeps the spare
    // descriptor out of any child process, and it is closed once both standard descriptors point
    // at it.
    const int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nothing < 0) return;
    dup2(nothing, STDOUT_FILENO);
    dup2(nothing, STDERR_FILENO);
    close(nothing);
}

// "-" means standard output. Success needs every byte written and a successful flush; otherwise
// the file is created or truncated and written in binary.
bool writePage(const ScannedPage& page, const std::string& to) {
    const std::string bytes = ppmBytes(page);
    if (to == "-") return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
    std::ofstream file(to, std::ios::binary | std::ios::trunc);
    return file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) && file.flush();
}

// Maps the settled status to the exit code. Scanned gives ok, or kExitItemsFailed when the page
// cannot be written. NoImage and Cancelled give their own codes. Failed falls through and tells
// the scanner's own text.
int report(const ScanResult& result, const std::string& to) {
    switch (result.status) {
    case ScanStatus::Scanned:
        if (writePage(result.page, to)) return kExitOk;
        tell("the page could not be written to " + to + ".");
        return kExitItemsFailed;
    case ScanStatus::NoImage: tell("the scanner gave no image."); return kScanExitNoImage;
    case ScanStatus::Cancelled: tell("the scan was cancelled."); return kScanExitCancelled;
    case ScanStatus::Failed: break;
    }
    tell(result.text);
    return kExitItemsFailed;
}

}  // namespace

int runScan(CliContext& context) {
    const CliOptions& options = context.options();
    // A --to of "." counts as not given. For example, "scan DEV --probe" gives modes 1, with
    // devices false and one operand, and passes. "scan --devices DEV" fails, because --devices
    // must come without a DEVICE.
    const bool toGiven = options.to != ".";
    const int modes = int(options.devices) + int(options.probe) + int(toGiven);
    if (modes != 1 || options.devices != options.operands.empty()) {
        tell("scan needs --devices alone, or a DEVICE with --probe or --to FILE.");
        return kExitUsage;
    }
    // Blocked before the SaneScanner is built, so any threads SANE starts inherit the block and
    // the signal reaches only the TermCancels waiter.
    blockTerm();
    SaneScanner scanner;
    if (options.devices) return listDevices(scanner);
    const std::optional<size_t> index = deviceIndex(scanner, options.operands.front());
    if (!index) {
        tell("there is no scanner " + options.operands.front() + ".");
        return kExitItemsFailed;
    }
    if (options.probe) return scanner.isAvailable(*index) ? kExitOk : kExitItemsFailed;
    const TermCancels cancels(scanner);
    std::optional<int> status;
    // When the callback ran, status holds its exit code and the returned result is not reported a
    // second time, since the outputs already point at /dev/null.
    const ScanResult result = scanner.acquire(*index, [&](const ScanResult& settled) {
        status = report(settled, options.to);
        endOutputs();
    });
    return status ? *status : report(result, options.to);
}

}  // namespace arkelon::cli
