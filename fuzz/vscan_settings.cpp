// vscan.ini: the scanner and its parameters read back as written, and the parameters split into
// words that split the same way again once quoted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/virus_scan.h"
#include "core/settings/program_folders.h"
#include "fuzz_check.h"
#include "fuzz_file.h"

namespace {

std::string quotedWords(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) line += (line.empty() ? "\"" : " \"") + word + "\"";
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    arkelon::fuzz::inputFile(data, size, "vscan.ini");
    const arkelon::ProgramFolders folders(arkelon::fuzz::scratchFolder() + "Arkelon");
    const arkelon::ScannerChoice choice = arkelon::readScannerChoice(folders);
    for (const std::string* value : {&choice.path, &choice.parameters}) {
        FUZZ_CHECK(value->find('\n') == std::string::npos);
        FUZZ_CHECK(value->empty() || value->back() != '\r');
    }

    FUZZ_CHECK(arkelon::writeScannerChoice(folders, choice));
    const arkelon::ScannerChoice again = arkelon::readScannerChoice(folders);
    FUZZ_CHECK(again.path == choice.path && again.parameters == choice.parameters);

    const std::vector<std::string> words = arkelon::splitParameters(choice.parameters);
    for (const std::string& word : words) FUZZ_CHECK(word.find('"') == std::string::npos);
    FUZZ_CHECK(arkelon::splitParameters(quotedWords(words)) == words);

    // The scanner first, the work file last and whole, whatever the parameters hold.
    const std::string workFile = "/tmp/Temp/a \"b\" c.txt";
    const std::vector<std::string> argv = arkelon::scannerArguments(choice, workFile);
    FUZZ_CHECK(argv.size() == words.size() + 2);
    FUZZ_CHECK(argv.front() == choice.path && argv.back() == workFile);
    return 0;
}
