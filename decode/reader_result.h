#pragma once

// What a reader gives back besides its result: the input bytes it took, counted from the "%",
// and the output bytes it wrote, counted from the output position. Both start at 0.
struct ReaderResult {
    int consumed;
    int produced;
};

// Whether a reader accepted its input: it took at least one character.
constexpr bool Accepted(ReaderResult result) { return result.consumed > 0; }
