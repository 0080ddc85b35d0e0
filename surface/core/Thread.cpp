#include "surface/core/Thread.h"

#include <condition_variable>
#include <mutex>

namespace {
// Counts self-freeing threads; its destruction at program exit waits for them.
class TSelfFreeingThreads {
 public:
  ~TSelfFreeingThreads() {
    std::unique_lock guard(lock_);
    done_.wait(guard, [this] { return running_ == 0; });
  }
  void Started() {
    std::lock_guard guard(lock_);
    ++running_;
  }
  // Called by the thread as its very last act; notifying under the lock means the
  // waiter cannot go on (and destroy us) before this thread has let go of us.
  void Finished() {
    std::lock_guard guard(lock_);
    --running_;
    done_.notify_all();
  }
  int Running() {
    std::lock_guard guard(lock_);
    return running_;
  }

 private:
  std::mutex lock_;
  std::condition_variable done_;
  int running_ = 0;
};

TSelfFreeingThreads& SelfFreeing() {
  static TSelfFreeingThreads threads;
  return threads;
}
}  // namespace

TThread::TThread() { SelfFreeing(); }  // make sure the counter outlives every thread

TThread::~TThread() {
  if (thread_.joinable()) {
    if (thread_.get_id() == std::this_thread::get_id())
      thread_.detach();
    else
      thread_.join();
  }
}

int TThread::RunningSelfFreeing() { return SelfFreeing().Running(); }

void TThread::Start() {
  if (started_) return;
  started_ = true;
  selfFreeing_ = freeOnTerminate_;
  if (selfFreeing_) SelfFreeing().Started();
  std::lock_guard gate(startGate_);
  try {
    thread_ = std::thread(&TThread::Run, this);
  } catch (...) {
    if (selfFreeing_) SelfFreeing().Finished();
    started_ = false;
    throw;
  }
}

void TThread::Run() {
  { std::lock_guard gate(startGate_); }  // thread_ is stored once this passes
  try {
    Execute();
  } catch (...) {
    // A work routine's failure ends its thread only.
  }
  terminated_ = true;
  if (selfFreeing_) {
    TSelfFreeingThreads& counter = SelfFreeing();
    delete this;  // the destructor detaches the std::thread, which is this one
    counter.Finished();
  }
}
