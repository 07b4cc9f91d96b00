#pragma once
// The entry points of the setup programs and of the build's icon writer; their main files
// hold no more than a call.
namespace arkelon {

int runInstaller(int argc, char** argv);
int runUninstaller(int argc, char** argv);
int runCleanup(int argc, char** argv);
// Writes the files of a packaged installation, for the build and `cmake --install`:
//   desktop-files icon FILE SIZE | mime FILE | entry FILE PROGRAM_FOLDER
int runDesktopFilesWriter(int argc, char** argv);

}  // namespace arkelon
