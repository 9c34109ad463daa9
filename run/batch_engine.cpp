#include "run/batch_engine.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/system/file_io.h"
#include "run/chunk_reader.h"

namespace {

// Chunks under way per job: one being converted and one read or written meanwhile.
constexpr unsigned kChunksPerJob = 2;
// Converted chunks that may wait for the writer, beside those.
constexpr unsigned kChunksForTheWriter = 1;
// Chunks the I/O thread reads ahead of the converting.
constexpr unsigned kChunksReadAhead = 2;
// The chunks whose buffers come from one block of large pages: those of a run at one job,
// with the texts that the I/O thread reads ahead.
constexpr unsigned kStoredSlots = 1 + kChunksForTheWriter;
constexpr unsigned kStoredTexts = kStoredSlots + kChunksReadAhead;

// Starts a thread, or says that the system would not start one (too many processes, no memory
// for its stack): the engine then does that thread's work on the threads it has.
template <typename Work>
bool StartThread(std::thread* thread, Work work) {
    try {
        *thread = std::thread(work);
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

// Wakes the threads that wait on `cv` with the lock released for the moment, so that a thread
// woken does not find it held and wait again: on a virtual machine each wake-up is dear.
void NotifyUnlocked(std::unique_lock<std::mutex>& lock, std::condition_variable& cv) {
    lock.unlock();
    cv.notify_all();
    lock.lock();
}

// The batch converter's work: each chunk through a record converter of its own.
struct ChunkConversion {
    const RecordSettings& settings;
    const CodeTable& table;

    bool operator()(Chunk* chunk) const {
        RecordConverter converter(settings, table);
        chunk->out.Clear();
        chunk->records = 0;
        return converter.Convert(chunk->in.Data(), chunk->in.Length(), &chunk->out, &chunk->records,
                                 chunk->marked ? &chunk->marks : nullptr);
    }
};

struct Slot {
    Chunk chunk;
    bool done = false;
    bool converted = false;
};

// Threads that convert chunks handed to them, in any order; the caller keeps the order and
// lends a hand while it waits, so the work gets done even when no thread could be started.
class ChunkWorkers {
  public:
    ChunkWorkers(const ChunkWork& convert, unsigned count) : convert_(convert) {
        for (unsigned k = 0; k < count; ++k) {
            std::thread thread;
            if (!StartThread(&thread, [this] { Work(); })) break;
            threads_.push_back(std::move(thread));
        }
    }
    ~ChunkWorkers() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }

    void Convert(Slot* slot) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            slot->done = false;
            todo_.push_back(slot);
        }
        wake_.notify_one();
    }

    // Waits until the slot is converted, converting waiting chunks meanwhile: the caller is
    // one of the jobs, so a machine's cores are not outnumbered by threads.
    void WaitFor(Slot* slot) {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!slot->done) {
            if (todo_.empty()) {
                finished_.wait(lock);
                continue;
            }
            ConvertNext(lock);
        }
    }

  private:
    void Work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !todo_.empty(); });
            if (todo_.empty()) return;
            ConvertNext(lock);
        }
    }

    // Takes the first waiting chunk and converts it with the lock released.
    void ConvertNext(std::unique_lock<std::mutex>& lock) {
        Slot* slot = todo_.front();
        todo_.pop_front();
        lock.unlock();
        const bool converted = convert_(&slot->chunk);
        lock.lock();
        slot->converted = converted;
        slot->done = true;
        NotifyUnlocked(lock, finished_);
    }

    const ChunkWork& convert_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::deque<Slot*> todo_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// The run's input and output on one thread of its own: it writes converted chunks in the order
// handed to it, and for a log in a regular file it also reads the next chunks ahead and finds
// their filter marks (or does the read-ahead work instead). A chunk handed over is written
// first, as that frees a slot; else the next chunk is read; else the thread waits. So a run
// keeps two busy threads, this one and the converting one, where two CPUs are the rule. When no
// thread could be started, chunks are written at once on the caller's and nothing is read
// ahead. After a failed write nothing more is written, but every chunk is still handed back.
class ChunkIo {
  public:
    // `reader` null: a log that is read when a chunk is wanted (a pipe), so that what came in
    // before it paused is never held back by a read that waits.
    ChunkIo(int fd, ChunkReader* reader, RecordFilter filter, const ChunkWork& readAhead)
        : fd_(fd), reader_(reader), filter_(filter), readAhead_(readAhead) {
        // Set before the thread starts, which reads it at once.
        readingAhead_ = reader_ != nullptr;
        threaded_ = StartThread(&thread_, [this] { Work(); });
        if (!threaded_) readingAhead_ = false;
    }
    ~ChunkIo() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    // True while the chunks are read on this thread: the caller then takes them with Next.
    // Changed by the caller alone.
    bool ReadsAhead() const { return readingAhead_; }

    // True once a failure for want of memory was handed out and no chunk was read since: the
    // reading ahead may then be stopped without losing a chunk.
    bool HoldsNothing() {
        std::lock_guard<std::mutex> lock(mutex_);
        return stalled_ && count_ == 0;
    }

    // Stops reading ahead, its chunks' memory freed; the caller reads with the reader from then
    // on. Only once HoldsNothing.
    void StopReadingAhead() {
        std::lock_guard<std::mutex> lock(mutex_);
        readingAhead_ = false;
        for (Ahead& ahead : ahead_) ahead.chunk = Chunk();
    }

    // ChunkReader::Next for the caller: the next chunk's lines are swapped into `chunk`. Once
    // the log has ended or failed, every call says so. After kNoMemory the thread reads on
    // when the caller asks again, once it has freed memory. *bytesRead: the log's bytes read
    // then.
    ChunkReader::Step Next(Chunk* chunk, int64_t* bytesRead) {
        std::unique_lock<std::mutex> lock(mutex_);
        // The failure was handed out: what the caller freed since may be enough now.
        if (stalled_ && count_ == 0) {
            stalled_ = false;
            NotifyUnlocked(lock, wake_);
        }
        callerWaits_ = true;
        done_.wait(lock, [this] { return count_ > 0; });
        callerWaits_ = false;
        Ahead& next = ahead_[head_];
        *bytesRead = next.bytesRead;
        const ChunkReader::Step step = next.step;
        if (step == ChunkReader::Step::kEnd || step == ChunkReader::Step::kFailed) return step;
        if (step == ChunkReader::Step::kChunk) {
            std::swap(chunk->in, next.chunk.in);
            std::swap(chunk->marks, next.chunk.marks);
            std::swap(chunk->notes, next.chunk.notes);
            chunk->inputPaused = next.chunk.inputPaused;
            chunk->marked = next.chunk.marked;
            chunk->noted = next.chunk.noted;
        }
        head_ = (head_ + 1) % kAhead;
        --count_;
        lock.unlock();
        wake_.notify_one();
        return step;
    }

    void Write(Slot* slot) {
        std::unique_lock<std::mutex> lock(mutex_);
        queued_.push_back(slot);
        if (!threaded_) {
            WriteOldest(lock);
            return;
        }
        lock.unlock();
        wake_.notify_one();
    }

    // A slot whose chunk is written; waits for one when `wait` and some are still queued.
    Slot* TakeWritten(bool wait) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wait)
            done_.wait(lock, [this] { return !written_.empty() || (queued_.empty() && !busy_); });
        if (written_.empty()) return nullptr;
        Slot* slot = written_.front();
        written_.pop_front();
        return slot;
    }

    // Waits until everything handed over is written; the errno of a failed write, else 0.
    int Finish() {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return queued_.empty() && !busy_; });
        return error_;
    }

    bool Failed() {
        std::lock_guard<std::mutex> lock(mutex_);
        return error_ != 0;
    }

  private:
    static constexpr unsigned kAhead = kChunksReadAhead;

    struct Ahead {
        Chunk chunk;
        ChunkReader::Step step = ChunkReader::Step::kEnd;
        int64_t bytesRead = 0;
    };

    // Writing comes first, and on being stopped the chunks handed over are still written.
    // Reading a regular file never waits for anyone to write, so the thread always comes to an
    // end when asked.
    void Work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return !queued_.empty() || stopping_ || CanReadAhead(); });
            if (!queued_.empty()) {
                WriteOldest(lock);
            } else if (stopping_) {
                return;
            } else {
                ReadAhead(lock);
            }
        }
    }

    bool CanReadAhead() const { return readingAhead_ && !ended_ && !stalled_ && count_ < kAhead; }

    // Writes the oldest queued chunk with the lock released.
    void WriteOldest(std::unique_lock<std::mutex>& lock) {
        Slot* slot = queued_.front();
        queued_.pop_front();
        busy_ = true;
        const bool skip = error_ != 0;
        lock.unlock();
        const int error =
            skip ? 0 : WriteAll(fd_, slot->chunk.out.Data(), slot->chunk.out.Length());
        lock.lock();
        if (error != 0) error_ = error;
        busy_ = false;
        written_.push_back(slot);
        NotifyUnlocked(lock, done_);
    }

    // Reads the next chunk into a free place ahead with the lock released.
    void ReadAhead(std::unique_lock<std::mutex>& lock) {
        Ahead& next = ahead_[(head_ + count_) % kAhead];
        lock.unlock();
        // A report's work done ahead takes the place of the filter marks. Without memory for
        // the marks or the work, the converting thread does it. So it does the marks of page
        // requests, which stand in every line: this thread's reading and writing take longer
        // than the converting of the few lines that pass.
        const bool marking = !readAhead_ && filter_ == RecordFilter::kDropWorms;
        next.step = marking ? reader_->Next(&next.chunk, filter_) : reader_->Next(&next.chunk);
        next.bytesRead = reader_->BytesRead();
        lock.lock();
        // A report's work is left to the caller when it waits for this very chunk: it does the
        // work at once instead of waiting on, and this thread reads on. So the work goes to
        // whichever thread has room.
        if (next.step == ChunkReader::Step::kChunk && readAhead_ &&
            !(callerWaits_ && count_ == 0)) {
            lock.unlock();
            next.chunk.noted = readAhead_(&next.chunk);
            lock.lock();
        } else {
            next.chunk.noted = false;
        }
        ended_ = next.step == ChunkReader::Step::kEnd || next.step == ChunkReader::Step::kFailed;
        stalled_ = next.step == ChunkReader::Step::kNoMemory;
        ++count_;
        NotifyUnlocked(lock, done_);
    }

    int fd_;
    ChunkReader* reader_;
    RecordFilter filter_;
    const ChunkWork& readAhead_;
    std::mutex mutex_;
    std::condition_variable wake_;  // for this thread
    std::condition_variable done_;  // for the caller: a chunk read or written
    // Writing.
    std::deque<Slot*> queued_;
    std::deque<Slot*> written_;
    bool busy_ = false;
    int error_ = 0;
    // Reading ahead.
    Ahead ahead_[kAhead];
    unsigned head_ = 0;   // the next chunk for the caller
    unsigned count_ = 0;  // chunks read ahead, from head_ on
    bool readingAhead_ = false;
    bool ended_ = false;        // the log ended or failed
    bool stalled_ = false;      // memory ran out: no more reading until the caller asks again
    bool callerWaits_ = false;  // the caller waits in Next for a chunk
    bool stopping_ = false;
    bool threaded_ = false;
    std::thread thread_;
};

// Reads, converts and writes chunks in the log's order; the converting is done by `convert`
// and `wait`, on this thread or on workers. When memory for the chunks runs out, fewer are
// under way from then on, down to one, before the run gives up.
class BatchPipeline {
  public:
    BatchPipeline(LogSource& source, size_t chunkBytes, RecordFilter filter,
                  const ChunkWork& readAhead, int outFd, const BatchProgress& progress,
                  unsigned slots, unsigned convertingAtOnce)
        : source_(source),
          storage_(chunkBytes, kStoredTexts, RecordConverter::OutputRoomFor(chunkBytes),
                   kStoredSlots),
          reader_(source, chunkBytes, &storage_),
          chunkBytes_(chunkBytes),
          filter_(filter),
          readAhead_(readAhead),
          outFd_(outFd),
          progress_(progress),
          slots_(slots),
          convertingAtOnce_(convertingAtOnce),
          circulating_(slots) {
        // One chunk's buffers are had before any thread takes memory for its stack: with them,
        // the run can go on with one job when memory runs short.
        ReserveFor(&slots_.front().chunk);
    }

    template <typename Convert, typename Wait>
    BatchOutcome Run(Convert convert, Wait wait) {
        for (Slot& slot : slots_) free_.push_back(&slot);
        ChunkIo io(outFd_, source_.IsRegularFile() ? &reader_ : nullptr, filter_, readAhead_);
        io_ = &io;
        // Reading stops at the first failure; what was read before it is still written, unless
        // writing itself failed.
        bool reading = true;
        // The input paused: everything read so far goes out before the next read waits.
        bool draining = false;
        while (true) {
            while (reading && !draining && !io.Failed()) {
                if (free_.empty()) {
                    Slot* slot = io.TakeWritten(underWay_.empty());
                    if (slot == nullptr) break;
                    free_.push_back(slot);
                }
                Slot* slot = free_.front();
                const ChunkReader::Step step = ReadInto(slot);
                if (step == ChunkReader::Step::kNoMemory) {
                    if (!ReadWithLess()) {
                        outcome_.failure = Failure::kNoMemory;
                        reading = false;
                    }
                    // Once the oldest chunk is written, its memory is the next read's.
                    if (!underWay_.empty()) break;
                    continue;
                }
                if (step != ChunkReader::Step::kChunk) {
                    reading = false;
                    break;
                }
                free_.pop_front();
                convert(slot);
                underWay_.push_back(slot);
                draining = slot->chunk.inputPaused;
                // A chunk converted on this thread goes out to be written before the next is
                // read, so that the writing is not left idle while this thread converts.
                if (underWay_.size() >= convertingAtOnce_) break;
            }
            if (underWay_.empty()) {
                if (!draining || !reading || io.Failed()) break;
                draining = false;
                continue;
            }
            Slot* oldest = underWay_.front();
            underWay_.pop_front();
            wait(oldest);
            if (!oldest->converted && !ConvertWithLess(oldest, convert, wait)) {
                outcome_.failure = Failure::kNoMemory;
                reading = false;
                free_.push_back(oldest);
                continue;
            }
            outcome_.records += oldest->chunk.records;
            io.Write(oldest);
            if (progress_) progress_(outcome_.records, bytesRead_);
        }
        if (const int error = io.Finish()) {
            outcome_.failure = Failure::kWrite;
            outcome_.writeErrno = error;
        }
        io_ = nullptr;
        return outcome_;
    }

  private:
    using Failure = BatchOutcome::Failure;

    // Reads the next chunk into the slot, with room made first for what it converts to: memory
    // that runs out is found before a chunk is read, while nothing is lost yet.
    ChunkReader::Step ReadInto(Slot* slot) {
        slot->chunk.in.Clear();
        slot->chunk.out.Clear();
        if (!ReserveFor(&slot->chunk)) return ChunkReader::Step::kNoMemory;
        const ChunkReader::Step step =
            io_->ReadsAhead() ? io_->Next(&slot->chunk, &bytesRead_) : reader_.Next(&slot->chunk);
        if (!io_->ReadsAhead()) bytesRead_ = reader_.BytesRead();
        if (step == ChunkReader::Step::kFailed) {
            outcome_.failure = Failure::kRead;
            outcome_.readError = source_.Error();
        }
        return step;
    }

    // Memory ran out reading into the first free slot: the free slot that holds the least is
    // given up, or at the last one the reading ahead (the reader lost nothing and
    // reads again). False when nothing is left to give up.
    bool ReadWithLess() {
        if (circulating_ > 1) {
            GiveUp(SmallestFree());
            return true;
        }
        if (!io_->ReadsAhead() || !io_->HoldsNothing()) return false;
        io_->StopReadingAhead();
        return true;
    }

    // Memory ran out converting the oldest chunk under way: it is converted again after the
    // written slots are given up, one at a time, and then the output of the chunks after it.
    // False when it still cannot be.
    template <typename Convert, typename Wait>
    bool ConvertWithLess(Slot* oldest, Convert convert, Wait wait) {
        io_->Finish();  // a write that failed is still seen by io_->Failed()
        while (Slot* written = io_->TakeWritten(false)) free_.push_back(written);
        bool laterUndone = false;
        for (;;) {
            convert(oldest);
            wait(oldest);
            if (oldest->converted) break;
            if (!free_.empty() && circulating_ > 1) {
                GiveUp(SmallestFree());
            } else if (!laterUndone && !underWay_.empty()) {
                for (Slot* later : underWay_) {
                    wait(later);
                    later->chunk.out = ByteBuffer();
                }
                laterUndone = true;
            } else {
                break;
            }
        }
        if (laterUndone)
            for (Slot* later : underWay_) convert(later);
        return oldest->converted;
    }

    // Makes room in the chunk for the usual size of its text and of what it converts to.
    bool ReserveFor(Chunk* chunk) {
        storage_.LendText(&chunk->in);
        storage_.LendOutput(&chunk->out);
        return chunk->in.Reserve(chunkBytes_) &&
               chunk->out.Reserve(RecordConverter::OutputRoomFor(chunkBytes_));
    }

    // The free slot whose buffers hold the least memory.
    std::deque<Slot*>::iterator SmallestFree() {
        return std::min_element(free_.begin(), free_.end(), [](const Slot* a, const Slot* b) {
            return a->chunk.in.Capacity() + a->chunk.out.Capacity() <
                   b->chunk.in.Capacity() + b->chunk.out.Capacity();
        });
    }

    // Takes a free slot out of the run, its memory freed.
    void GiveUp(std::deque<Slot*>::iterator free) {
        (*free)->chunk = Chunk();
        free_.erase(free);
        --circulating_;
    }

    LogSource& source_;
    ChunkStorage storage_;  // before the reader, which lends from it
    ChunkReader reader_;
    size_t chunkBytes_;
    RecordFilter filter_;
    const ChunkWork& readAhead_;
    // While a run goes on: its reading ahead (with reader_) and its writing.
    ChunkIo* io_ = nullptr;
    int64_t bytesRead_ = 0;
    int outFd_;
    const BatchProgress& progress_;
    std::vector<Slot> slots_;
    unsigned convertingAtOnce_;   // chunks under way before the oldest is waited for
    std::deque<Slot*> free_;      // slots to read the next chunks into
    std::deque<Slot*> underWay_;  // chunks read and handed to `convert`, in the log's order
    unsigned circulating_;        // slots not given up
    BatchOutcome outcome_;
};

// Runs the pipeline with `work` done on each chunk, on this thread and shape.jobs - 1 more,
// and `readAhead` (if any) on the thread that reads ahead.
BatchOutcome RunChunks(LogSource& source, int outFd, RecordFilter filter, const ChunkWork& work,
                       const ChunkWork& readAhead, const BatchShape& shape,
                       const BatchProgress& progress) {
    const unsigned jobs = shape.jobs;
    if (jobs <= 1) {
        BatchPipeline pipeline(source, shape.chunkBytes, filter, readAhead, outFd, progress,
                               1 + kChunksForTheWriter, 1);
        return pipeline.Run([&work](Slot* slot) { slot->converted = work(&slot->chunk); },
                            [](Slot*) {});
    }
    const unsigned slots = jobs * kChunksPerJob + kChunksForTheWriter;
    BatchPipeline pipeline(source, shape.chunkBytes, filter, readAhead, outFd, progress, slots,
                           slots);
    ChunkWorkers workers(work, jobs - 1);  // and this thread
    return pipeline.Run([&workers](Slot* slot) { workers.Convert(slot); },
                        [&workers](Slot* slot) { workers.WaitFor(slot); });
}

}  // namespace

BatchOutcome RunBatch(LogSource& source, int outFd, const RecordSettings& settings,
                      const CodeTable& table, const BatchShape& shape,
                      const BatchProgress& progress) {
    const ChunkConversion convert{settings, table};
    return RunChunks(source, outFd, settings.filter, convert, nullptr, shape, progress);
}

BatchOutcome VisitChunks(LogSource& source, RecordFilter filter, const BatchShape& shape,
                         const ChunkWork& visit, const BatchProgress& progress,
                         const ChunkWork& readAhead) {
    // Nothing is written: every chunk's output stays empty.
    return RunChunks(source, -1, filter, visit, readAhead, shape, progress);
}
