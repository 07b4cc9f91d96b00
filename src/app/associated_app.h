#pragma once
// Opening a written item with its application, and telling the user why that failed.
#include <string>

namespace arkelon {

class OpenWithApp;
class Prompts;

// False after one of the three association messages.
bool openWithAssociatedApp(OpenWithApp& apps, Prompts& prompts, const std::string& path);

}  // namespace arkelon
