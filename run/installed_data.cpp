#include "run/installed_data.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

constexpr char kTableName[] = "/CodeTable.txt";

// The folder of the running executable with every link resolved; empty when the system
// cannot tell.
std::string ExecutableFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof path) return {};
    const std::string executable(path, static_cast<size_t>(length));
    return executable.substr(0, executable.rfind('/'));
}

// The build tree's own path may pass through links; the executable's never does.
bool IsInBuildTree(const std::string& folder) {
    char buildTree[PATH_MAX];
    if (realpath(MAROVANE_BUILD_DIR, buildTree) == nullptr) return false;
    const std::string prefix = std::string(buildTree) + "/";
    return (folder + "/").compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::vector<std::string> BundledCodeTables() {
    const std::string folder = ExecutableFolder();
    if (folder.empty()) return {};
    std::vector<std::string> tables{folder + "/" MAROVANE_DATA_FROM_BIN + kTableName};
    if (IsInBuildTree(folder)) tables.push_back(MAROVANE_SOURCE_DATA_DIR + std::string(kTableName));
    return tables;
}
