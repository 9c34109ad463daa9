#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Threads started before the work they are to share, asleep until it comes. A sleeping thread
// woken for the work goes to an idle CPU; one started at that moment is placed by the system's
// reckoning of the CPUs' load, in which a thread that has just ended still weighs, and so it
// often shares the caller's CPU for as long as the work lasts.
class HelperThreads {
  public:
    // Starts up to `count` threads: fewer when the system starts fewer.
    explicit HelperThreads(unsigned count);
    ~HelperThreads();
    HelperThreads(const HelperThreads&) = delete;
    HelperThreads& operator=(const HelperThreads&) = delete;

    // The threads started.
    unsigned Count() const { return static_cast<unsigned>(threads_.size()); }

    // Runs work(k) for k from 0 to `helpers` (at most Count()): work(0) on this thread, each
    // other on a helper, and returns when all are done. The work must not throw.
    void Run(unsigned helpers, const std::function<void(unsigned)>& work);

  private:
    void Serve(unsigned helper);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(unsigned)>* work_ = nullptr;
    unsigned asked_ = 0;    // helpers that take part in the current work
    unsigned working_ = 0;  // of them, those not yet done
    uint64_t round_ = 0;    // counts the works given, so that a helper takes each once
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};
