#include <cstdio>

#include "cli/cli_commands.h"
#include "cli/cli_context.h"
#include "vault/statement.h"

namespace arkelon::cli {

int runLog(CliContext& context) {
    if (!context.openVault()) return kExitItemsFailed;
    Statement rows(context.db(), "select date, computer, user, action from log order by date");
    while (rows.nextRow(4))
        std::printf("%s\t%s\t%s\t%s\n", rows.text(0).c_str(), rows.text(1).c_str(), rows.text(2).c_str(),
                    rows.text(3).c_str());
    return kExitOk;
}

}  // namespace arkelon::cli
