#pragma once

// Decodes one record, a NUL-terminated line of the log, into out: "+" becomes a space inside
// form values, reserved escapes become their characters, and Japanese text escaped as UTF-8,
// EUC-JP or Shift_JIS is written in the output encoding ('e' EUC-JP, else Shift_JIS). Writes
// no NUL; the output is never longer than the input. Sets g_bLineDone before it returns.
void DecodeLine(const unsigned char* in, unsigned char* out, char outCode);
