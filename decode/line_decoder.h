#pragma once

// Decodes one record, a NUL-terminated line of the log, into out: "+" becomes a space inside
// form values, reserved escapes become their characters, and Japanese text escaped as UTF-8,
// EUC-JP or Shift_JIS is written in the output encoding ('e' EUC-JP, else Shift_JIS). Writes
// no NUL (the caller's zero-filled buffer ends the output) and returns the number of bytes
// written, which is never more than the input's. Sets g_bLineDone before it returns.
int DecodeLine(const unsigned char* in, unsigned char* out, char outCode);
