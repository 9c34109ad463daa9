#include "run/chunk_reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

ChunkReader::Step ChunkReader::Next(Chunk* chunk) {
    ByteBuffer& text = chunk->in;
    text.Clear();
    chunk->inputPaused = false;
    chunk->marked = false;
    chunk->noted = false;
    if (failed_) return Step::kFailed;
    if (!TakeCarry(&text)) return Step::kNoMemory;
    const Step step = Fill(&text);
    if (step == Step::kNoMemory) {
        // Nothing read is lost: the text waits in the carry for the next call to try again.
        carryHasLines_ = memrchr(text.Data(), '\n', text.Length()) != nullptr;
        std::swap(carry_, text);
        text.Clear();
    }
    chunk->inputPaused = step == Step::kChunk && !ended_ && source_.InputPaused();
    return step;
}

ChunkReader::Step ChunkReader::Next(Chunk* chunk, RecordFilter filter) {
    // The spots of a long line are not held on to either.
    if (spots_.at.capacity() * sizeof(size_t) > chunkBytes_) spots_.at = std::vector<size_t>();
    spotting_ = WatchBytes(FilterAnchors(filter), &spots_);
    const Step step = Next(chunk);
    const bool spotted = spotting_ && !spots_.lost;
    spotting_ = false;
    if (step != Step::kChunk) return step;
    const auto* const text = reinterpret_cast<const char*>(chunk->in.Data());
    const size_t length = chunk->in.Length();
    chunk->marked = spotted ? FindFilterMarksAt(text, length, filter, spots_.at, &chunk->marks)
                            : FindFilterMarks(text, length, filter, &chunk->marks);
    return step;
}

// Starts the text with what the last chunk carried over. False when memory ran out; the carry
// is then kept.
bool ChunkReader::TakeCarry(ByteBuffer* text) {
    // The line carried over and what follows it share the chunk's usual size; only a line
    // that long makes the chunk grow.
    const size_t wanted = carryHasLines_ ? carry_.Length() : 2 * carry_.Length();
    if (storage_ != nullptr) storage_->LendText(text);
    if (!text->Reserve(std::max(chunkBytes_, wanted))) return false;
    if (carry_.Length() > 0) std::memcpy(text->Data(), carry_.Data(), carry_.Length());
    text->SetLength(carry_.Length());
    if (spotting_) {
        spots_.origin = text->Data();
        SpotText(text->Data(), text->Length(), &spots_);
    }
    carry_.Clear();
    // A long line's storage is not held on to once the line is read.
    if (carry_.Capacity() > chunkBytes_) carry_ = ByteBuffer();
    return true;
}

// Reads until the text is full and ends with a line end, the input pauses after a whole line,
// or the log ends.
ChunkReader::Step ChunkReader::Fill(ByteBuffer* text) {
    // Each byte is searched for a line end once, so that a long line that comes in piece by
    // piece costs no more than one read at once. The part of a line carried over holds none.
    size_t searched = carryHasLines_ ? 0 : text->Length();
    carryHasLines_ = false;
    for (;;) {
        while (!ended_ && text->Length() + text_.Held() < text->Capacity()) {
            if (!ReadBlock(text)) return KeepWholeLinesOnFailure(text);
            if (ended_ || !source_.InputPaused()) continue;
            if (std::memchr(text->Data() + searched, '\n', text->Length() - searched))
                return CutAtLastLine(text);
            searched = text->Length();
        }
        if (ended_) return text->Length() > 0 ? Step::kChunk : Step::kEnd;
        if (memrchr(text->Data() + searched, '\n', text->Length() - searched) != nullptr)
            return CutAtLastLine(text);
        searched = text->Length();
        if (!text->Reserve(text->Capacity() * 2)) return Step::kNoMemory;  // a long line
    }
}

// Reads what fits after the text, as text.
bool ChunkReader::ReadBlock(ByteBuffer* text) {
    spots_.origin = text->Data();
    const ssize_t got =
        text_.Read(text->End(), text->Capacity() - text->Length(), spotting_ ? &spots_ : nullptr);
    if (got < 0) return false;
    ended_ = text_.Ended();
    text->SetLength(text->Length() + static_cast<size_t>(got));
    return true;
}

// Ends the chunk after its last line end; the rest starts the next chunk.
ChunkReader::Step ChunkReader::CutAtLastLine(ByteBuffer* text) {
    const auto* lastLf =
        static_cast<const unsigned char*>(memrchr(text->Data(), '\n', text->Length()));
    const auto kept = static_cast<size_t>(lastLf - text->Data()) + 1;
    if (!KeepTail(text->Data() + kept, text->Length() - kept)) return Step::kNoMemory;
    text->SetLength(kept);
    return Step::kChunk;
}

// The whole lines read before a failure (a compressed log cut short) are still converted; the
// failure itself comes with the next chunk.
ChunkReader::Step ChunkReader::KeepWholeLinesOnFailure(ByteBuffer* text) {
    failed_ = true;
    const void* lastLf = memrchr(text->Data(), '\n', text->Length());
    text->SetLength(
        lastLf == nullptr
            ? 0
            : static_cast<size_t>(static_cast<const unsigned char*>(lastLf) - text->Data()) + 1);
    return text->Length() > 0 ? Step::kChunk : Step::kFailed;
}

bool ChunkReader::KeepTail(const unsigned char* bytes, size_t n) {
    carry_.Clear();
    if (n == 0) return true;
    if (!carry_.Reserve(n)) return false;
    std::memcpy(carry_.Data(), bytes, n);
    carry_.SetLength(n);
    return true;
}
