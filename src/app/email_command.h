#pragma once
// The Edit Vault Item window's Email action: the item as its own file, alone in a new vault or
// alone in a zip archive, handed to the mail program.
#include <functional>
#include <string>

#include "app/item_command_context.h"
#include "app/share_options.h"

namespace arkelon {

class MailClient;

struct EmailServices {
    MailClient& mail;
    ChooseShareForm chooseForm;
    // A copy of a work file that outlives the Temp folder, which is emptied while the mail may
    // still be open; empty when none could be made.
    std::function<std::string(const std::string&)> keepAttachment;
};

// Sends the item of row key `rowKey`; the change log records what was sent.
void emailItem(ItemCommandContext& context, const EmailServices& services, const std::string& rowKey);

}  // namespace arkelon
