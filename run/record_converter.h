#pragma once

#include <cstddef>
#include <cstdint>

#include "decode/code_table.h"
#include "decode/decode_context.h"
#include "run/byte_buffer.h"
#include "run/record_filter.h"

// How the records of a run are converted, fixed for its whole length: the same in both
// programs.
struct RecordSettings {
    Encoding encoding = Encoding::kShiftJis;  // of the output
    RecordFilter filter = RecordFilter::kDropWorms;
    bool eucKana = false;  // the EUC half-width katakana rule
    // Escapes read besides "%HH" (marovane-conv's options; the window reads neither).
    bool hexEscapes = false;    // "\xHH", as web servers log raw bytes
    bool uEscapes = false;      // "%uXXXX", JavaScript's escape()
    bool doubleDecode = false;  // "%25HH" read as "%HH", as proxies log a request's escapes
    bool jsonEscapes = false;   // "\uXXXX", JSON's UTF-16 units
    bool rawBytes = false;      // raw bytes 80-FF, read and written in the output encoding
};

// Converts records, the lines of a log's text: each is filtered, decoded and written with a
// CR LF line end. Both programs convert every record through it, the window one record at a
// time and the batch converter a chunk of lines at a time, so that both write the same bytes.
// Not shared between threads: each has a converter of its own.
class RecordConverter {
  public:
    RecordConverter(const RecordSettings& settings, const CodeTable& table)
        : settings_(settings),
          context_(MakeDecodeContext(table, settings.encoding, settings.eucKana)) {
        context_.readHexEscapes = settings.hexEscapes;
        context_.readUEscapes = settings.uEscapes;
        context_.readJsonEscapes = settings.jsonEscapes;
        context_.readRawBytes = settings.rawBytes;
        context_.readDoubledEscapes = settings.doubleDecode;
    }

    // Converts the lines of `text` (whole lines; only the log's last may lack its LF, none holds
    // a NUL) and appends what reaches the output to `out`. Adds the lines to *records. It never
    // waits: a front-end that pauses between records does so itself. `marks`
    // are the text's filter marks when they were found ahead (FindFilterMarks with this run's
    // filter), else null. False when memory runs out.
    bool Convert(const unsigned char* text, size_t length, ByteBuffer* out, int64_t* records,
                 const FilterMarks* marks = nullptr);
    // The room Convert makes in its output at once for a text of `length` bytes; with that much
    // room, most texts need no more.
    static size_t OutputRoomFor(size_t length);

  private:
    bool ConvertRun(const unsigned char** record, const unsigned char* runEnd, ByteBuffer* out,
                    int64_t* records);
    bool ConvertPages(const unsigned char* text, const unsigned char* end, ByteBuffer* out,
                      int64_t* records, BufferRecordFilter* filter, const FilterMarks& marks);
    bool ConvertRecord(const unsigned char** record, const unsigned char* end,
                       BufferRecordFilter* filter, ByteBuffer* out);

    RecordSettings settings_;
    DecodeContext context_;
    ByteBuffer undone_;  // where a record's rest is read undone, with doubled escapes undone
    FilterMarks marks_;  // of the text, when the caller has none
};
