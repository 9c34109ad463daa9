#pragma once

#include <string>

// How loading the code table went.
enum class TableLoad { kLoaded, kMissing, kUnreadable, kShort, kDamaged };

// Reads the code table into `image` (kCodeTableImageSize bytes, zero-filled by the caller) and
// indexes it for the lookups. The file is `path` when it is not empty; otherwise
// "CodeTable.txt" in the current directory, and when there is none there, the copy installed
// with the program. *usedPath names the file read, or the one that was missing. A table that
// fails the check is kDamaged, with the number of its first bad record in *badRecord.
TableLoad LoadCodeTable(const std::string& path, unsigned char* image, std::string* usedPath,
                        int* badRecord);
