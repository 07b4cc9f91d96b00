#pragma once
// SANE's own test scanner, configured in a private folder.
#include <dlfcn.h>
#include <stdlib.h>

#include <string>

#include "support/temp_dir.h"

namespace arkelon::test {

// SANE's test backend leaves a buffer behind when a read fails, and SANE unloads the backend
// before the leak check runs, which then cannot name it. Kept loaded, the leak is named after
// the backend and tests/lsan.supp lets it pass.
inline void keepSaneTestBackendLoaded() {
    static void* const backend = [] {
        for (const char* path : {"/usr/lib/x86_64-linux-gnu/sane/libsane-test.so.1", "/usr/lib/sane/libsane-test.so.1"})
            if (void* module = dlopen(path, RTLD_NOW | RTLD_NODELETE)) return module;
        return static_cast<void*>(nullptr);
    }();
    (void)backend;
}

// `options` are lines of the test backend's configuration; an empty backend list means no
// scanner. SANE reads the folder's name once per process, so every test of the process shares
// one and rewrites its files; `arkelon-cli scan` inherits it.
inline void configureSaneTestScanner(const std::string& options, const std::string& backends = "test\n",
                                     int devices = 2) {
    keepSaneTestBackendLoaded();
    static const TempDir folder;
    setenv("SANE_CONFIG_DIR", folder.path().c_str(), 1);
    folder.write("dll.conf", backends);
    folder.write("test.conf", "number_of_devices " + std::to_string(devices) +
                                  "\ntest-picture \"Color pattern\"\n"
                                  "resolution 50.0\ndepth 8\ntl_x 0.0\ntl_y 0.0\nbr_x 80.0\nbr_y 100.0\n" + options);
}

}  // namespace arkelon::test
