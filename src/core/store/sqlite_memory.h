#pragma once
// SQLite builds each row it writes in one block as big as the row: those blocks take huge
// pages like the program's own file buffers (core/common/big_blocks.h).

namespace arkelon {

// Has effect only before SQLite's first use; safe to call more than once.
void useHugePagesInSqlite() noexcept;

}  // namespace arkelon
