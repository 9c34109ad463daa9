/*
 * Loads the code table by reading its file into a zero-filled image, checking that image and
 * indexing it into the caller's table. When no path is given, the bundled copies are tried in
 * turn, and only while each earlier read found no file. The table's storage comes from large pages
 * when they are wanted and given, else from calloc. The deleter records which of the two it came
 * from, so that it frees the block the same way.
 */
#include "run/code_table_loader.h"

#include <cerrno>
#include <memory>
#include <new>
#include <vector>

#include "decode/code_table.h"
#include "decode/code_table_check.h"
#include "platform/system/file_io.h"
#include "platform/system/large_pages.h"
#include "run/installed_data.h"

namespace {

constexpr char kTableName[] = "CodeTable.txt";

int ReadTable(const std::string& path, unsigned char* image, size_t* got) {
    // At most kCodeTableBytes are read; `got` tells how many came.
    return ReadBinaryFile(path.c_str(), image, kCodeTableBytes, got);
}

}  // namespace

void FreeCodeTable::operator()(CodeTable* table) const {
    // inLargePages is set only by NewCodeTable's large-page branch.
    if (inLargePages)
        FreeLargePages(table, sizeof *table);
    else
        std::free(table);
}

CodeTableOwner NewCodeTable() {
    if (kLargePagesWanted) {
        // Fresh pages are zero-filled.
        if (void* const block = AllocateLargePages(sizeof(CodeTable)))
            return CodeTableOwner(static_cast<CodeTable*>(block), FreeCodeTable{true});
    }
    // A failed calloc gives an empty owner, whose deleter is the calloc kind.
    return CodeTableOwner(static_cast<CodeTable*>(std::calloc(1, sizeof(CodeTable))));
}

TableLoad LoadCodeTable(const std::string& path, CodeTable* table, TableLoadDetails* details) {
    std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[kCodeTableImageSize]());
    if (!bytes) return TableLoad::kNoMemory;
    unsigned char* const image = bytes.get();
    size_t got = 0;
    std::string& used = details->usedPath;
    used = path.empty() ? kTableName : path;
    int error = ReadTable(used, image, &got);
    // When the current directory holds no table, the copy that came with the program.
    const std::vector<std::string> bundled =
        path.empty() ? BundledCodeTables() : std::vector<std::string>();
    // The search stops at the first bundled copy that exists, even an unreadable one, and that
    // copy's error is the result; when every copy is missing, `used` keeps the current-directory
    // name.
    for (size_t k = 0; error == ENOENT && k < bundled.size(); ++k) {
        error = ReadTable(bundled[k], image, &got);
        if (error != ENOENT) used = bundled[k];
    }
    details->errnum = error;
    if (error == ENOENT) return TableLoad::kMissing;
    if (error != 0) return TableLoad::kUnreadable;
    // A short file is rejected before it is checked.
    if (got < static_cast<size_t>(kCodeTableBytes)) return TableLoad::kShort;
    const CodeTableCheck check = CheckCodeTable(image, got);
    if (!check.sound) {
        details->badRecord = check.badRecord;
        return TableLoad::kDamaged;
    }
    IndexCodeTable(image, got, table);
    return TableLoad::kLoaded;
}
