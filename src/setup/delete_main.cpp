/*
 * Entry point of the cleanup program; its exit code is whatever runCleanup returns.
 */
#include "gui/setup_programs.h"

int main(int argc, char** argv) { return arkelon::runCleanup(argc, argv); }
