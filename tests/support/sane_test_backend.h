#pragma once
// SANE's test backend leaves a buffer behind when a read fails, and SANE unloads the backend
// before the leak check runs, which then cannot name it. Kept loaded, the leak is named after
// the backend and tests/lsan.supp lets it pass.
#include <dlfcn.h>

namespace arkelon::test {

inline void keepSaneTestBackendLoaded() {
    static void* const backend = [] {
        for (const char* path : {"/usr/lib/x86_64-linux-gnu/sane/libsane-test.so.1", "/usr/lib/sane/libsane-test.so.1"})
            if (void* module = dlopen(path, RTLD_NOW | RTLD_NODELETE)) return module;
        return static_cast<void*>(nullptr);
    }();
    (void)backend;
}

}  // namespace arkelon::test
