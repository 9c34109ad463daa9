#include "cli/quoted_name.h"

#include <cwchar>
#include <cwctype>

namespace {

// The shell's own escape for a byte in $'...', when it has a letter.
char EscapeLetter(unsigned char byte) {
    switch (byte) {
        case '\a':
            return 'a';
        case '\b':
            return 'b';
        case '\t':
            return 't';
        case '\n':
            return 'n';
        case '\v':
            return 'v';
        case '\f':
            return 'f';
        case '\r':
            return 'r';
        default:
            return 0;
    }
}

std::string EscapedByte(unsigned char byte) {
    if (const char letter = EscapeLetter(byte)) return std::string("\\") + letter;
    const char octal[] = {'\\', static_cast<char>('0' + (byte >> 6)),
                          static_cast<char>('0' + ((byte >> 3) & 7)),
                          static_cast<char>('0' + (byte & 7)), '\0'};
    return octal;
}

// The length of the printable character at the start of `text`, 0 when it does not print (or
// is no character of the locale's encoding).
size_t PrintableLength(const char* text, size_t length, std::mbstate_t* state) {
    wchar_t character;
    const size_t used = std::mbrtowc(&character, text, length, state);
    if (used == 0 || used > length) {  // a NUL, an invalid or an unfinished sequence
        *state = std::mbstate_t{};
        return 0;
    }
    return std::iswprint(static_cast<wint_t>(character)) ? used : 0;
}

}  // namespace

std::string QuotedName(const std::string& name) {
    std::mbstate_t state{};
    std::string quoted;
    bool escaped = false;  // some byte needed an escape
    enum class Part { kNone, kPlain, kEscapes } part = Part::kNone;
    for (size_t at = 0; at < name.size();) {
        const size_t printable = PrintableLength(name.data() + at, name.size() - at, &state);
        if (printable > 0) {
            if (part != Part::kPlain) quoted += part == Part::kNone ? "'" : "''";
            part = Part::kPlain;
            const std::string character = name.substr(at, printable);
            quoted += character == "'" ? "'\\''" : character;
            at += printable;
            continue;
        }
        escaped = true;
        if (part != Part::kEscapes) quoted += part == Part::kNone ? "$'" : "'$'";
        part = Part::kEscapes;
        quoted += EscapedByte(static_cast<unsigned char>(name[at]));
        ++at;
    }
    if (!escaped) return name;
    return quoted + "'";
}
