#include "run/code_table_loader.h"

#include <cerrno>
#include <iterator>

#include "decode/code_table.h"
#include "platform/system/text_stream.h"

namespace {

constexpr char kTableName[] = "CodeTable.txt";

// Where the program looks when the current directory holds no table: the installed data
// directory, then the source tree's data/ for a build that is not installed.
const char* const kInstalledTables[] = {MAROVANE_INSTALLED_DATA_DIR "/CodeTable.txt",
                                        MAROVANE_SOURCE_DATA_DIR "/CodeTable.txt"};

int ReadTable(const std::string& path, unsigned char* image, size_t* got) {
    return ReadBinaryFile(path.c_str(), image, kCodeTableBytes, got);
}

}  // namespace

TableLoad LoadCodeTable(const std::string& path, unsigned char* image, std::string* usedPath) {
    size_t got = 0;
    *usedPath = path.empty() ? kTableName : path;
    int error = ReadTable(*usedPath, image, &got);
    for (size_t k = 0; path.empty() && error == ENOENT && k < std::size(kInstalledTables); ++k) {
        error = ReadTable(kInstalledTables[k], image, &got);
        if (error != ENOENT) *usedPath = kInstalledTables[k];
    }
    if (error == ENOENT) return TableLoad::kMissing;
    if (error != 0) return TableLoad::kUnreadable;
    if (got < static_cast<size_t>(kCodeTableBytes)) return TableLoad::kShort;
    IndexCodeTable(image, got);
    return TableLoad::kLoaded;
}
