#pragma once
#include <QApplication>

namespace arkelon::test {

// One QApplication for the whole test process, created on first use.
inline void ensureQApplication() {
    static int argc = 1;
    static char name[] = "arkelon-tests";
    static char* argv[] = {name, nullptr};
    if (!qApp) new QApplication(argc, argv);
}

}  // namespace arkelon::test
