#pragma once
// The Share button: the highlighted items and their categories into a new vault, secure when
// asked, and to the mail program when asked.
#include <vector>

#include "app/item_command_context.h"

namespace arkelon {

class MailClient;
class ResultLog;

void shareSelectedItems(ItemCommandContext& context, ResultLog& resultLog, MailClient& mail,
                        const std::vector<int>& selectedRows);

}  // namespace arkelon
