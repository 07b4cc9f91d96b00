// The libsecret adapter against a real keyring: run on the private bus of dbus-run-session
// with an unlocked gnome-keyring (in_keyring_session.sh), and without any bus.
#include "platform/linux/libsecret_store.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/program_run.h"
#include "support/scoped_environment.h"

namespace arkelon {
namespace {

constexpr std::chrono::milliseconds kDeadline{5000};

bool keyringSession() {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return bus && *bus && std::getenv("ARKELON_KEYRING_SESSION");
}

TEST(LibsecretStoreTest, KeepsThePasswordWhereTheDesktopsToolsFindIt) {
    if (!keyringSession()) GTEST_SKIP() << "needs the keyring session of in_keyring_session.sh";
    const std::unique_ptr<SecretStore> store = desktopSecretStore(kDeadline);
    EXPECT_FALSE(store->lookup("ftp.example", "ann").has_value());
    ASSERT_TRUE(store->store("ftp.example", "ann", "p\xC3\xA4ss w0rd"));
    EXPECT_EQ(store->lookup("ftp.example", "ann"), "p\xC3\xA4ss w0rd");
    // Another user on the same server has a password of their own.
    EXPECT_FALSE(store->lookup("ftp.example", "bob").has_value());
    ASSERT_TRUE(store->store("ftp.example", "ann", "changed"));
    EXPECT_EQ(store->lookup("ftp.example", "ann"), "changed");

    const test::ProgramRun tool = test::runProgram("/usr/bin/secret-tool", {"lookup", "server", "ftp.example", "user", "ann"}, "/");
    EXPECT_EQ(tool.status, 0) << tool.err;
    EXPECT_EQ(tool.out, "changed");
}

// libsecret keeps its first connection for the process: this runs in a process of its own.
TEST(LibsecretStoreTest, KeepsNothingWithoutAStoreToReach) {
    const struct {
        const char* bus;
    } cases[] = {{nullptr}, {"unix:path=/nonexistent/bus"}};
    for (const auto& c : cases) {
        test::ScopedEnvironment environment;
        environment.set("DBUS_SESSION_BUS_ADDRESS", c.bus ? std::optional<std::string>(c.bus) : std::nullopt);
        const std::unique_ptr<SecretStore> store = desktopSecretStore(kDeadline);
        EXPECT_FALSE(store->store("ftp.example", "ann", "pw")) << (c.bus ? c.bus : "no bus");
        EXPECT_FALSE(store->lookup("ftp.example", "ann").has_value());
    }
}

}  // namespace
}  // namespace arkelon
