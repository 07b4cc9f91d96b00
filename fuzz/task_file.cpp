// The files the program is started with: a task file's lines and the start-up argument.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/command_line.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)arkelon::parseCommandLine(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)arkelon::readTaskFile(arkelon::fuzz::inputFile(data, size, "task.ini"));
    return 0;
}
