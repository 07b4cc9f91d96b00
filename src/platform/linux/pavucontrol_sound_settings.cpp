#include "platform/linux/pavucontrol_sound_settings.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace arkelon {

void PavucontrolSoundSettings::open() {
    // The shell starts the program in the background and ends at once: the program is never
    // waited for, and it is adopted by init instead of lingering as our child.
    static const char* const argv[] = {
        "sh", "-c", "command -v pavucontrol >/dev/null && exec pavucontrol >/dev/null 2>&1 </dev/null &", nullptr};
    pid_t shell = 0;
    if (posix_spawn(&shell, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return;
    int status = 0;
    while (waitpid(shell, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace arkelon
