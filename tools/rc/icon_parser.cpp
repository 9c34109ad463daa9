/*
 * Loads an ICON resource and turns it into text rows. The source's FindFile resolves the quoted
 * file name, and the file is read whole. Its drawn-pixel mask is rendered as rows of text, and
 * each row is converted to CP932 and appended to icon->rows. Every failure is reported at the
 * location of the file name.
 */
#include <fstream>
#include <iterator>

#include "tools/rc/cp932.h"
#include "tools/rc/icon_file.h"
#include "tools/rc/icon_text.h"
#include "tools/rc/resource_parsers.h"

namespace {

bool ReadBinaryFile(const std::string& path, std::string* bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // Stopping at end of file sets failbit, not badbit, so only a real read error fails here.
    return !file.bad();
}

}  // namespace

bool ParseIcon(TokenReader& in, Icon* icon) {
    // The location is taken before ParseString consumes the token, so errors point at the name.
    const Location where = in.Peek().where;
    std::string name;
    if (!in.ParseString(&name)) return false;
    std::string path;
    if (!in.source().FindFile(name, where, &path)) {
        return in.Fail(where, "cannot find icon file \"" + name + "\"");
    }
    std::string bytes;
    if (!ReadBinaryFile(path, &bytes)) return in.Fail(where, "cannot read " + path);
    IconMask mask;
    std::string error;
    if (!ReadIconMask(bytes, &mask, &error)) return in.Fail(where, path + ": " + error);
    for (const std::string& row : IconText(mask)) {
        std::string cp932;
        if (!Utf8ToCp932(row, &cp932)) return in.Fail(where, "cannot convert the icon's text");
        icon->rows.push_back(cp932);
    }
    return true;
}
