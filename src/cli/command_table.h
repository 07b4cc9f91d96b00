#pragma once
// Every subcommand in one table: its name, what its help shows, the options and operands it
// takes and the function that runs it. Parsing, dispatch and help all read it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace arkelon::cli {

class CliContext;

struct Command {
    std::string_view name;
    std::string_view synopsis;
    std::string_view summary;
    std::uint64_t options;  // the CliOption bits it accepts
    size_t minOperands;
    size_t maxOperands;
    // The process's exit status.
    int (*run)(CliContext& context);
};

std::span<const Command> commandTable();

// The table's entry named `name`; null for a name it does not hold.
const Command* findCommand(std::string_view name);

}  // namespace arkelon::cli
