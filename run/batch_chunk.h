#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The settings of a batch conversion, fixed for its whole length (the decoders also read the
// katakana rule from g_RunSettings, which must not change meanwhile).
struct BatchSettings {
    char outCode = 's';
    char filter = 0;
    unsigned pauseMs = 0;  // a wait after each record that reaches the output
};

// A piece of the log that holds whole lines (only the log's last may lack its line end), as
// raw bytes, and what it converts to. Chunks are converted independently of one another.
struct Chunk {
    std::unique_ptr<unsigned char[]> in;  // the raw bytes, then room for the record's NUL
    size_t inLength = 0;
    size_t inCapacity = 0;  // bytes that `in` can hold before that room
    std::unique_ptr<unsigned char[]> out;
    size_t outLength = 0;
    size_t outCapacity = 0;
    int64_t records = 0;

    // Makes room for `capacity` raw bytes, keeping those held. False when memory runs out.
    bool ReserveInput(size_t capacity);
};

// Converts the chunk's lines exactly as the window's run converts them, one record per line:
// CR LF is read as LF (a lone CR stays), NUL bytes are dropped, records pass the filter, are
// decoded and written with CR LF line ends. Fills out, outLength and records. False when memory
// for the output runs out. The caller has already dropped a 0x1A that ended the log.
bool ConvertChunk(Chunk* chunk, const BatchSettings& settings);
