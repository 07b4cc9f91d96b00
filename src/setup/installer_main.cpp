/*
 * Entry point of the installer; its exit code is whatever runInstaller returns.
 */
#include "gui/setup_programs.h"

int main(int argc, char** argv) { return arkelon::runInstaller(argc, argv); }
