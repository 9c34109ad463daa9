/*
 * Reads a resource script into a ResourceScript, one statement at a time. LANGUAGE and STRINGTABLE
 * are recognised by their keyword; any other statement must start with an "id TYPE" header.
 * ParseNamedResource drops the memory flags after that header and passes the rest to the parser
 * for that type, chosen by a case-insensitive match. ParseResource rejects an id already used by
 * the same kind and appends only a resource that parsed completely. After the last statement the
 * strings are sorted by id.
 */
#include "tools/rc/script_parser.h"

#include <strings.h>

#include <algorithm>

#include "tools/rc/resource_parsers.h"

namespace {

// Words after a resource's type that only told 16-bit Windows how to keep it in memory.
constexpr const char* kMemoryFlags[] = {"PRELOAD",  "LOADONCALL",  "FIXED",
                                        "MOVEABLE", "DISCARDABLE", "PURE",
                                        "IMPURE",   "SHARED",      "NONSHARED"};

void SkipMemoryFlags(TokenReader& in) {
    // Passes repeat until one accepts nothing, because || stops trying once a flag is taken.
    // Example: "PRELOAD DISCARDABLE" takes PRELOAD in the first pass, DISCARDABLE in the second,
    // and nothing in the third.
    for (bool skipped = true; skipped;) {
        skipped = false;
        for (const char* flag : kMemoryFlags) skipped = skipped || in.AcceptWord(flag);
    }
}

template <typename Resource>
bool IsDefined(const std::vector<Resource>& resources, UINT id) {
    return std::any_of(resources.begin(), resources.end(),
                       [id](const Resource& resource) { return resource.id == id; });
}

// Parses one resource into a new element of *resources, unless its id is taken.
template <typename Resource, typename Parse>
bool ParseResource(TokenReader& in, const Token& type, UINT id, std::vector<Resource>* resources,
                   Parse parse) {
    // Ids are unique per kind only, so MENU 1 and DIALOG 1 may both exist.
    if (IsDefined(*resources, id)) {
        return in.Fail(type.where, type.text + " " + std::to_string(id) + " is defined twice");
    }
    Resource resource;
    resource.id = id;
    // On failure the half-read resource is dropped.
    if (!parse(in, &resource)) return false;
    resources->push_back(std::move(resource));
    return true;
}

bool ParseVersionResource(TokenReader& in, const Token& type, ResourceScript* script) {
    if (script->hasVersion) return in.Fail(type.where, "a second VERSIONINFO");
    script->hasVersion = true;
    return ParseVersionInfo(in, &script->version);
}

// "id TYPE ..." for the types the program has.
bool ParseNamedResource(TokenReader& in, ResourceScript* script) {
    UINT id = 0;
    if (!in.ParseUint(&id)) return false;
    // Taken before the check, so the error describes the token that stood there.
    const Token type = in.Take();
    if (type.kind != TokenKind::kIdentifier) {
        return in.Fail(type.where, "expected a resource type before " + Describe(type));
    }
    SkipMemoryFlags(in);
    auto is = [&type](const char* word) { return strcasecmp(type.text.c_str(), word) == 0; };
    if (is("MENU")) return ParseResource(in, type, id, &script->menus, ParseMenu);
    if (is("ACCELERATORS")) {
        return ParseResource(in, type, id, &script->accelTables, ParseAccelerators);
    }
    // DIALOG and DIALOGEX share one parser and one vector.
    if (is("DIALOG") || is("DIALOGEX")) {
        return ParseResource(in, type, id, &script->dialogs, ParseDialog);
    }
    if (is("ICON")) return ParseResource(in, type, id, &script->icons, ParseIcon);
    if (is("VERSIONINFO")) return ParseVersionResource(in, type, script);
    return in.Fail(type.where, "unknown resource type " + Describe(type));
}

}  // namespace

bool ParseScript(TokenReader& in, ResourceScript* script) {
    while (!in.AtEndOfScript()) {
        bool parsed = false;
        if (in.AcceptWord("LANGUAGE")) {
            parsed = SkipLanguage(in);
        } else if (in.AcceptWord("STRINGTABLE")) {
            SkipMemoryFlags(in);
            parsed = ParseStringTable(in, &script->strings);
        } else {
            parsed = ParseNamedResource(in, script);
        }
        if (!parsed) return false;
    }
    std::sort(script->strings.begin(), script->strings.end(),
              [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; });
    // Peek turns a source fault into an end token but keeps error(), so the loop can stop with no
    // parser returning false; this check still fails the script.
    return in.error().empty();
}
