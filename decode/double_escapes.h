#pragma once

#include <cstddef>

// Proxies and CDNs (CloudFront among them) escape every "%" of a request once more as "%25",
// so that a browser's "%E6%97%A5" is logged as "%25E6%2597%25A5".

// Writes the `length` bytes at `in` to out as they read with each doubled escape undone: a
// "%25" followed by two hex digits (with uEscapes also one followed by "u" or "U" and four) is
// written "%". Any other "%25" stays. out has room for `length` bytes and does not overlap
// `in`. Returns the number of bytes written, never more than `length`.
size_t UndoDoubleEscapes(const unsigned char* in, size_t length, unsigned char* out, bool uEscapes);

// Whether the "%" at p starts a "%25" that stands for "%", before `end`, as UndoDoubleEscapes
// reads them.
bool IsDoubledPercent(const unsigned char* p, const unsigned char* end, bool uEscapes);
