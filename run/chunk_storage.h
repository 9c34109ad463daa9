#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

#include "run/byte_buffer.h"

// The buffers of the first chunks a run reads and converts, carved from one block of large
// pages: each small page a buffer touches costs a fault, and the buffers of a run at one job
// touch hundreds of them, where the block takes a few large ones. The pieces are lent to
// buffers that have no storage yet; the rest get their own, as buffers do. Lending may be
// asked for from several threads at once.
class ChunkStorage {
  public:
    // Pieces for `texts` buffers of textBytes and `outputs` of outputBytes, each as large as
    // ByteBuffer::Reserve would make it; none when they are too small for large pages to pay,
    // or memory for the block runs out.
    ChunkStorage(size_t textBytes, unsigned texts, size_t outputBytes, unsigned outputs);

    // Gives the buffer the next text or output piece, if it has no storage and one is left.
    void LendText(ByteBuffer* buffer) { Lend(buffer, textsLent_, texts_, 0, textBytes_); }
    void LendOutput(ByteBuffer* buffer) {
        Lend(buffer, outputsLent_, outputs_, outputsAt_, outputBytes_);
    }

  private:
    void Lend(ByteBuffer* buffer, std::atomic<unsigned>& lent, unsigned count, size_t at,
              size_t pieceBytes);

    std::shared_ptr<void> block_;
    size_t textBytes_;
    unsigned texts_ = 0;
    size_t outputBytes_;
    unsigned outputs_ = 0;
    size_t outputsAt_ = 0;  // the output pieces start on a large page of their own
    std::atomic<unsigned> textsLent_{0};
    std::atomic<unsigned> outputsLent_{0};
};
