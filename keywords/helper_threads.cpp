/*
 * Keeps threads parked on a condition variable and hands them each Run's work. Run publishes the
 * work and a new round under the mutex, does share 0 itself, then waits until the helpers taking
 * part count working_ down to zero. The destructor sets stopping_, wakes all threads and joins
 * them.
 */
#include "keywords/helper_threads.h"

#include <algorithm>
#include <system_error>

HelperThreads::HelperThreads(unsigned count) {
    threads_.reserve(count);  // before any starts: none is left unjoined
    for (unsigned k = 0; k < count; ++k) {
        try {
            threads_.emplace_back([this, k] { Serve(k); });
        } catch (const std::system_error&) {
            break;  // the work is shared among those started
        }
    }
}

HelperThreads::~HelperThreads() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void HelperThreads::Run(unsigned helpers, const std::function<void(unsigned)>& work) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        work_ = &work;
        asked_ = std::min(helpers, Count());
        working_ = asked_;
        ++round_;
    }
    wake_.notify_all();
    work(0);
    std::unique_lock<std::mutex> lock(mutex_);
    // Run must not return, nor clear work_, while a helper may still read it.
    done_.wait(lock, [this] { return working_ == 0; });
    work_ = nullptr;
}

void HelperThreads::Serve(unsigned helper) {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
        if (stopping_) return;
        seen = round_;
        // A helper left out of this round still records it as seen, so it never runs this work
        // later.
        if (helper >= asked_) continue;
        const std::function<void(unsigned)>& work = *work_;
        // The lock is dropped during the work so helpers run at once.
        lock.unlock();
        work(helper + 1);
        lock.lock();
        if (--working_ == 0) done_.notify_one();
    }
}
