#include "run/batch_engine.h"

#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "run/chunk_reader.h"

namespace {

// Chunks under way per job: one being converted and one read or written meanwhile.
constexpr unsigned kChunksPerJob = 2;

int WriteAll(int fd, const unsigned char* bytes, size_t n) {
    while (n > 0) {
        const ssize_t put = write(fd, bytes, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return put < 0 ? errno : EIO;
        bytes += put;
        n -= static_cast<size_t>(put);
    }
    return 0;
}

struct Slot {
    Chunk chunk;
    bool done = false;
    bool converted = false;
};

// Threads that convert chunks handed to them, in any order; the caller keeps the order and
// lends a hand while it waits.
class ChunkWorkers {
  public:
    ChunkWorkers(const BatchSettings& settings, unsigned count) : settings_(settings) {
        for (unsigned k = 0; k < count; ++k) threads_.emplace_back([this] { Work(); });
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
        const bool converted = ConvertChunk(&slot->chunk, settings_);
        lock.lock();
        slot->converted = converted;
        slot->done = true;
        finished_.notify_all();
    }

    const BatchSettings& settings_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::deque<Slot*> todo_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// Reads, converts and writes chunks in the log's order; the converting is done by `convert`
// and `wait`, on this thread or on workers.
class BatchPipeline {
  public:
    BatchPipeline(LogSource& source, int outFd, const BatchProgress& progress, unsigned slots)
        : source_(source), reader_(source), outFd_(outFd), progress_(progress), slots_(slots) {}

    template <typename Convert, typename Wait>
    BatchOutcome Run(Convert convert, Wait wait) {
        std::deque<Slot*> free;
        for (Slot& slot : slots_) free.push_back(&slot);
        std::deque<Slot*> underWay;
        // Reading stops at the first failure; what was read before it is still written, unless
        // writing itself failed.
        bool reading = true;
        bool writing = true;
        while (true) {
            while (reading && !free.empty()) {
                Slot* slot = free.front();
                if (!ReadInto(slot)) {
                    reading = false;
                    break;
                }
                free.pop_front();
                convert(slot);
                underWay.push_back(slot);
            }
            if (underWay.empty()) break;
            Slot* oldest = underWay.front();
            underWay.pop_front();
            wait(oldest);
            if (writing && !Write(oldest->chunk, oldest->converted)) reading = writing = false;
            free.push_back(oldest);
        }
        return outcome_;
    }

  private:
    using Failure = BatchOutcome::Failure;

    bool ReadInto(Slot* slot) {
        switch (reader_.Next(&slot->chunk)) {
            case ChunkReader::Step::kChunk:
                return true;
            case ChunkReader::Step::kEnd:
                return false;
            case ChunkReader::Step::kFailed:
                outcome_.failure = Failure::kRead;
                outcome_.readError = source_.Error();
                return false;
            case ChunkReader::Step::kNoMemory:
                outcome_.failure = Failure::kNoMemory;
                return false;
        }
        return false;
    }

    bool Write(const Chunk& chunk, bool converted) {
        if (!converted) {
            outcome_.failure = Failure::kNoMemory;
            return false;
        }
        const int error = WriteAll(outFd_, chunk.out.get(), chunk.outLength);
        if (error != 0) {
            outcome_.failure = Failure::kWrite;
            outcome_.writeErrno = error;
            return false;
        }
        outcome_.records += chunk.records;
        if (progress_) progress_(outcome_.records, source_.BytesRead());
        return true;
    }

    LogSource& source_;
    ChunkReader reader_;
    int outFd_;
    const BatchProgress& progress_;
    std::vector<Slot> slots_;
    BatchOutcome outcome_;
};

}  // namespace

BatchOutcome RunBatch(LogSource& source, int outFd, const BatchSettings& settings, unsigned jobs,
                      const BatchProgress& progress) {
    if (jobs <= 1) {
        BatchPipeline pipeline(source, outFd, progress, 1);
        return pipeline.Run(
            [&settings](Slot* slot) { slot->converted = ConvertChunk(&slot->chunk, settings); },
            [](Slot*) {});
    }
    BatchPipeline pipeline(source, outFd, progress, jobs * kChunksPerJob);
    ChunkWorkers workers(settings, jobs - 1);  // and this thread
    return pipeline.Run([&workers](Slot* slot) { workers.Convert(slot); },
                        [&workers](Slot* slot) { workers.WaitFor(slot); });
}
