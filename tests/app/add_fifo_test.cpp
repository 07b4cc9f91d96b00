// The window's add meets a FIFO or a device where a file was expected.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include "app/add_file.h"
#include "core/common/path_rules.h"
#include "core/store/change_log.h"
#include "support/child_deadline.h"
#include "support/opened_vault.h"
#include "support/scripted_progress.h"
#include "support/scripted_prompts.h"

namespace arkelon {
namespace {

// A FIFO and /dev/zero must both be refused as not regular files, before any read could block or
// run without end.
TEST(AddFifo, AFifoOrADeviceIsRefusedWithItsReason) {
    test::OpenedVault vault;
    const std::string fifo = vault.dir.file("pipe.txt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        const std::string expected =
            "Unable to read file: " + std::string(fileNamePart(path)) + ".     \nError: Not a regular file";
        // In a child: a FIFO would wait for its writer forever, /dev/zero never ends.
        const auto code = test::exitCodeWithin(std::chrono::seconds(20), [&] {
            test::ScriptedPrompts prompts;
            test::ScriptedProgress progress;
            ChangeLog log;
            std::vector<std::string> filters;
            AddContext context{vault.vault, prompts, progress, log, filters, "all categories"};
            AddOutcome outcome;
            // Description and category are given, so no prompt comes before the refusal.
            addFile(context, outcome, path, "kept", "none", false);
            const std::string shown = prompts.texts().empty() ? "" : prompts.texts().back();
            if (shown != expected) std::fprintf(stderr, "shown: %s\n", shown.c_str());
            // Exit code 0 only if the last message matched and nothing was added; a mismatch is
            // printed to stderr first.
            return shown == expected && outcome.items.empty() ? 0 : 1;
        });
        // An empty code means the child was still running when 20 seconds passed.
        ASSERT_TRUE(code) << path << " is still being read";
        EXPECT_EQ(*code, 0) << path;
    }
    // The children added nothing to the shared vault file.
    EXPECT_EQ(vault.count("select count() from vault"), 0);
}

}  // namespace
}  // namespace arkelon
