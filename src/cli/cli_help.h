#pragma once
// The help texts, written from the table of subcommands.
#include <string>

namespace arkelon::cli {

struct Command;

std::string generalHelp();
std::string commandHelp(const Command& command);

}  // namespace arkelon::cli
