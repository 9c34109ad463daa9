#include "platform/system/path_mapping.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/system/code_page.h"

namespace {

constexpr char kDriveVariablePrefix[] = "MAROVANE_DRIVE_";
constexpr char kRoot[] = "/";

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Only ASCII letters fold: the original platform's names compare this way, and it keeps the
// result independent of the locale.
bool EqualIgnoringAsciiCase(const char* a, const char* b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

bool HasDrivePrefix(const std::string& name) {
    return name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == ':';
}

// "x:rest" as the drive's directory and the rest, joined by exactly one slash.
std::string ReplaceDrive(const std::string& name) {
    const std::string variable = kDriveVariablePrefix + std::string(1, AsciiUpper(name[0]));
    const char* directory = getenv(variable.c_str());
    std::string root = directory != nullptr && *directory != '\0' ? directory : kRoot;
    while (root.size() > 1 && root.back() == '/') root.pop_back();

    const size_t restStart = std::min(name.find_first_not_of('/', 2), name.size());
    if (restStart == name.size()) return root;
    if (root.back() != '/') root += '/';
    return root + name.substr(restStart);
}

bool IsDotOrDotDot(const char* name, size_t length) {
    return (length == 1 && name[0] == '.') || (length == 2 && name[0] == '.' && name[1] == '.');
}

bool Exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// The entry of `directory` equal to `name` ignoring ASCII case; the first in byte order when
// several are, so the answer does not depend on the order readdir happens to give. Empty when
// there is none.
std::string FindIgnoringCase(const std::string& directory, const char* name, size_t length) {
    DIR* stream = opendir(directory.c_str());
    if (stream == nullptr) return {};
    std::string found;
    while (const dirent* entry = readdir(stream)) {
        const char* candidate = entry->d_name;
        if (strlen(candidate) != length || !EqualIgnoringAsciiCase(candidate, name, length))
            continue;
        if (found.empty() || strcmp(candidate, found.c_str()) < 0) found = candidate;
    }
    closedir(stream);
    return found;
}

// Walks the path from the root (or the current directory) and gives each component that does
// not exist as written the name of an entry that matches it ignoring case. A match has the
// same length, so the path keeps its shape: doubled or trailing slashes stay as they are.
void MatchCaseOfExistingEntries(std::string* path) {
    std::string& p = *path;
    size_t start = 0;
    while (start < p.size()) {
        const size_t end = std::min(p.find('/', start), p.size());
        const size_t length = end - start;
        const char* component = p.c_str() + start;
        if (length > 0 && !IsDotOrDotDot(component, length) && !Exists(p.substr(0, end))) {
            const std::string parent = start == 0 ? "." : p.substr(0, start);
            const std::string match = FindIgnoringCase(parent, component, length);
            if (match.empty()) return;  // nothing can exist below a missing entry
            p.replace(start, length, match);
        }
        start = end + 1;
    }
}

}  // namespace

bool MapPath(const char* cp932Name, std::string* path) {
    std::string name;
    if (!Cp932ToLocale(cp932Name, &name)) return false;
    std::replace(name.begin(), name.end(), '\\', '/');
    if (HasDrivePrefix(name)) name = ReplaceDrive(name);
    MatchCaseOfExistingEntries(&name);
    *path = std::move(name);
    return true;
}
