#pragma once
// Content too big to hold goes into its row in two steps: the row is written with zeros of the
// content's length, then the content is made straight into it. A savepoint keeps the two
// together: content that cannot be made leaves no row of zeros behind, even inside a batch.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct sqlite3;

namespace arkelon {

struct StreamedContent;

// Runs `writeRow`, which writes the row with the zeros and returns its rowid (nothing when it
// failed, with `why` set), then fills the row's content. An empty text when all of it went in.
std::string storeStreamed(sqlite3* db, const StreamedContent& content,
                          const std::function<std::optional<int64_t>(std::string& why)>& writeRow);

}  // namespace arkelon
