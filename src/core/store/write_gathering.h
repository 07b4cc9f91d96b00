#pragma once
// Vault pages are 1 KiB, and SQLite hands each page to the file system in a call of its own: a
// batch of a gigabyte is a million writes. This layer under SQLite gathers the writes that
// follow each other in a vault or its journal into one, and hands them on before anything
// could see the file differently: before a read, a size, a truncation, a sync, an unlock and
// a close. What reaches the disk, and in which order against each sync, is unchanged. Reads
// are served the same way: one long read serves the pages that follow, until the connection
// writes, locks or unlocks the file again.

namespace arkelon {

// Puts the layer under every connection opened from now on; once is enough.
void gatherVaultWrites();

}  // namespace arkelon
