#pragma once

#include "decode/code_table.h"
#include "decode/output_encoding.h"

// What decoding a record needs besides its bytes, passed by the caller: the settings of the
// run, fixed while it lasts, and the state that lives for one record. Each thread that decodes
// has a context of its own.
struct DecodeContext {
    const OutputEncoding* encoding;
    const CodeTable* table;
    bool eucKana;  // the EUC half-width katakana rule
    // Escapes besides "%HH", read only when asked for: the "\xHH" that web servers write in
    // their logs for raw bytes, and the "%uXXXX" UTF-16 units of JavaScript's escape().
    bool readHexEscapes = false;
    bool readUEscapes = false;
    // The "\uXXXX" UTF-16 units of JSON, and runs of raw bytes 80-FF: read only when asked.
    bool readJsonEscapes = false;
    bool readRawBytes = false;
    // Doubled escapes ("%25E6" for "%E6", as proxies log a request) undone when asked: the rest
    // of a record that holds one is read from `undone`, which the caller provides with room for
    // the record's length.
    bool readDoubledEscapes = false;
    unsigned char* undone = nullptr;

    // Set by the EUC-JP reader when the katakana rule is on and it has read a JIS X 0208 pair;
    // cleared by the caller after each record.
    bool kanjiSeen = false;
};

// Whether a backslash starts an escape: "\xHH" or JSON's "\uXXXX".
inline bool ReadsBackslashEscapes(const DecodeContext& context) {
    return context.readHexEscapes || context.readJsonEscapes;
}

// A context that writes the encoding.
inline DecodeContext MakeDecodeContext(const CodeTable& table, Encoding encoding, bool eucKana) {
    return DecodeContext{&OutputEncodingFor(encoding), &table, eucKana};
}
