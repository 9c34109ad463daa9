/*
 * Parses the entries of an accelerator block. Each entry is a key given as a number or a string, a
 * comma and a command id, then any number of comma-led option words whose flags are ORed together.
 * A string key is turned into its code only after the options are read, because VIRTKEY changes
 * how "^" is read.
 */
#include <cctype>

#include "platform/framework/resources.h"
#include "tools/rc/resource_parsers.h"

namespace {

constexpr char kControlPrefix = '^';
// For example, "^A" gives 'A' (0x41) minus '@' (0x40), which is 1.
constexpr unsigned kControlOffset = '@';  // ^A is 1

struct AccelOption {
    const char* word;
    unsigned flag;
};

// NOINVERT only mattered for highlighting the menu bar; ASCII is the absence of VIRTKEY.
constexpr AccelOption kAccelOptions[] = {
    {"VIRTKEY", FVIRTKEY}, {"SHIFT", FSHIFT}, {"CONTROL", FCONTROL},
    {"ALT", FALT},         {"ASCII", 0},      {"NOINVERT", 0},
};

bool ParseAccelOption(TokenReader& in, unsigned* flags) {
    for (const AccelOption& option : kAccelOptions) {
        if (in.AcceptWord(option.word)) {
            *flags |= option.flag;
            return true;
        }
    }
    return in.Fail("unknown accelerator option " + Describe(in.Peek()));
}

// A key given as a string: one character, or ^ and a letter for its control character.
bool KeyFromString(const std::string& text, unsigned flags, UINT* key) {
    // "^" and a letter mean a control character only without VIRTKEY. With VIRTKEY, a
    // two-character text falls through and is refused.
    if (text.size() == 2 && text[0] == kControlPrefix && (flags & FVIRTKEY) == 0) {
        *key = static_cast<unsigned>(std::toupper(static_cast<unsigned char>(text[1]))) -
               kControlOffset;
        // Lower-case letters were upper-cased first, so "^a" through "^z" give 1 to 26. Any other
        // character after "^" is refused.
        return *key >= 1 && *key <= 'Z' - kControlOffset;
    }
    *key = static_cast<unsigned char>(text[0]);
    return text.size() == 1 && *key < 0x80;
}

bool ParseAccel(TokenReader& in, std::vector<Accel>* items) {
    Accel accel;
    const Location where = in.Peek().where;
    // The key's kind and place are taken before it is consumed, for choosing its parser and for
    // reporting a bad key at the key itself.
    const bool keyIsString = in.Peek().kind == TokenKind::kString;
    std::string keyText;
    if (keyIsString ? !in.ParseString(&keyText) : !in.ParseUint(&accel.key)) return false;
    if (!in.ExpectComma() || !in.ParseUint(&accel.id)) return false;
    while (in.AcceptPunct(',')) {
        if (!ParseAccelOption(in, &accel.flags)) return false;
    }
    // Done after the options, since the result depends on whether VIRTKEY was given.
    if (keyIsString && !KeyFromString(keyText, accel.flags, &accel.key)) {
        return in.Fail(where, "an accelerator key is one ASCII character or ^ and a letter");
    }
    items->push_back(accel);
    return true;
}

}  // namespace

bool ParseAccelerators(TokenReader& in, AccelTable* table) {
    return in.ParseBlock([&] { return ParseAccel(in, &table->items); });
}
