#pragma once

// Writes the UTF-8 form of a code point into bytes (room for four) and returns its length:
// 1 to 4, or 0 for what has no valid form here (0, which would end a record, a surrogate, or a
// value past U+10FFFF).
inline int EncodeUtf8(unsigned codePoint, unsigned char* bytes) {
    constexpr unsigned kFirstSurrogate = 0xD800;
    constexpr unsigned kLastSurrogate = 0xDFFF;
    constexpr unsigned kLastCodePoint = 0x10FFFF;
    const auto continuation = [](unsigned bits) {
        return static_cast<unsigned char>(0x80 | (bits & 0x3F));
    };
    if (codePoint < 0x80) {
        if (codePoint == 0) return 0;
        bytes[0] = static_cast<unsigned char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        bytes[0] = static_cast<unsigned char>(0xC0 | codePoint >> 6);
        bytes[1] = continuation(codePoint);
        return 2;
    }
    if (codePoint < 0x10000) {
        if (codePoint >= kFirstSurrogate && codePoint <= kLastSurrogate) return 0;
        bytes[0] = static_cast<unsigned char>(0xE0 | codePoint >> 12);
        bytes[1] = continuation(codePoint >> 6);
        bytes[2] = continuation(codePoint);
        return 3;
    }
    if (codePoint > kLastCodePoint) return 0;
    bytes[0] = static_cast<unsigned char>(0xF0 | codePoint >> 18);
    bytes[1] = continuation(codePoint >> 12);
    bytes[2] = continuation(codePoint >> 6);
    bytes[3] = continuation(codePoint);
    return 4;
}
