/*
 * Parses a VERSIONINFO resource body: first the fixed statements before BEGIN, keeping the
 * FILEVERSION and PRODUCTVERSION parts and reading past the values of the other listed statements,
 * then the nested BLOCK/VALUE tree. Values are collected only at any depth under a block named
 * StringFileInfo; that flag passes down through the recursion. The first failure stops parsing,
 * and its message stays on the TokenReader.
 */
#include "tools/rc/resource_parsers.h"

namespace {

constexpr char kStringFileInfo[] = "StringFileInfo";
constexpr int kVersionParts = 4;

// FILEVERSION 1,0,0,1: missing parts are 0.
bool ParseVersionNumber(TokenReader& in, unsigned (&parts)[kVersionParts]) {
    for (int i = 0; i < kVersionParts; ++i) {
        // A missing comma ends the list early without error, so "1,2" reads only the first two
        // parts.
        if (i > 0 && !in.AcceptPunct(',')) return true;
        if (!in.ParseUint(&parts[i])) return false;
    }
    return true;
}

// The fixed statements before BEGIN. Only the two version numbers are kept.
bool ParseFixedInfo(TokenReader& in, Version* version) {
    constexpr const char* kIgnored[] = {"FILEFLAGSMASK", "FILEFLAGS", "FILEOS", "FILETYPE",
                                        "FILESUBTYPE"};
    while (!in.AtBlockBegin() && !in.AtEndOfScript()) {
        if (in.AcceptWord("FILEVERSION")) {
            if (!ParseVersionNumber(in, version->fileVersion)) return false;
            continue;
        }
        if (in.AcceptWord("PRODUCTVERSION")) {
            if (!ParseVersionNumber(in, version->productVersion)) return false;
            continue;
        }
        bool known = false;
        // The || stops trying words once one has been accepted, so at most one keyword is
        // consumed.
        for (const char* word : kIgnored) known = known || in.AcceptWord(word);
        long long ignored = 0;
        if (!known) return in.Fail("unknown VERSIONINFO statement " + Describe(in.Peek()));
        if (!in.ParseValue(&ignored)) return false;
    }
    return true;
}

// VALUE "name", values... Inside StringFileInfo the value is one string, which is kept.
bool ParseVersionValue(TokenReader& in, bool keep, std::vector<VersionValue>* values) {
    VersionValue value;
    if (!in.ParseText(&value.name) || !in.ExpectComma()) return false;
    if (keep) {
        if (!in.ParseText(&value.value)) return false;
        values->push_back(std::move(value));
        return true;
    }
    do {
        long long ignored = 0;
        std::string text;
        // Outside StringFileInfo, each comma-separated item is read and discarded. It may be a
        // string or an expression, as in VALUE "Translation", 0x409, 1200.
        const bool isString = in.Peek().kind == TokenKind::kString;
        if (isString ? !in.ParseString(&text) : !in.ParseValue(&ignored)) return false;
    } while (in.AcceptPunct(','));
    return true;
}

// BLOCK "name" BEGIN ... END and VALUE statements, nested.
bool ParseVersionBlock(TokenReader& in, bool inStrings, std::vector<VersionValue>* values) {
    return in.ParseBlock([&] {
        if (in.AcceptWord("VALUE")) return ParseVersionValue(in, inStrings, values);
        if (!in.AcceptWord("BLOCK")) {
            return in.Fail("expected BLOCK, VALUE or END before " + Describe(in.Peek()));
        }
        std::string name;
        if (!in.ParseString(&name)) return false;
        // Once inStrings is true, it stays true for every deeper block.
        return ParseVersionBlock(in, inStrings || name == kStringFileInfo, values);
    });
}

}  // namespace

bool ParseVersionInfo(TokenReader& in, Version* version) {
    // The block is parsed only if the fixed part succeeded, and kept values are appended to
    // version->values.
    return ParseFixedInfo(in, version) && ParseVersionBlock(in, false, &version->values);
}
