#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "decode/code_table.h"

// How loading the code table went.
enum class TableLoad { kLoaded, kMissing, kUnreadable, kShort, kDamaged, kNoMemory };

// What a load that failed can tell about it.
struct TableLoadDetails {
    std::string usedPath;  // the file read, or the one that was missing
    int errnum = 0;        // for kMissing and kUnreadable: why the file could not be read
    int badRecord = 0;     // for kDamaged: the number of the table's first bad record
};

// A code table's storage, zero-filled. Indexing writes all over it: in a large page where the
// system gives one, a single fault in place of one for each of the seventy small pages it
// touches; else from calloc, whose fresh pages are faulted in only where a load writes.
struct FreeCodeTable {
    bool inLargePages = false;
    void operator()(CodeTable* table) const;
};
using CodeTableOwner = std::unique_ptr<CodeTable, FreeCodeTable>;

// A zero-filled table to load into; null when memory runs out.
CodeTableOwner NewCodeTable();

// Reads the code table and indexes it into `table`, zero-filled, for the lookups. The file is
// `path` when it is not empty; otherwise "CodeTable.txt" in the current directory, and when there
// is none there, the copy installed with the program. A table that fails the check is kDamaged.
TableLoad LoadCodeTable(const std::string& path, CodeTable* table, TableLoadDetails* details);
