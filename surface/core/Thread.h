#pragma once
// Threads. A derived class sets itself up completely in its constructor and then
// calls Start() as the constructor's last statement, so the work routine never
// sees a half-built object.
//
// A thread marked FreeOnTerminate deletes itself when Execute returns. Program
// exit waits for such threads still running, so none is cut off while it
// touches its object and none is left behind unfreed.
#include <atomic>
#include <mutex>
#include <thread>

#include "surface/core/Component.h"
#include "surface/core/Export.h"

class HTM_API TThread : public TObject {
 public:
  TThread();
  // A thread that is not FreeOnTerminate is waited for here.
  ~TThread() override;
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  bool FreeOnTerminate() const { return freeOnTerminate_; }
  void SetFreeOnTerminate(bool on) { freeOnTerminate_ = on; }
  bool Terminated() const { return terminated_; }
  void Terminate() { terminated_ = true; }
  bool Started() const { return started_; }

  // Number of FreeOnTerminate threads started and not yet freed.
  static int RunningSelfFreeing();

 protected:
  // Starts running Execute on a new thread; at most once.
  void Start();
  virtual void Execute() = 0;

 private:
  void Run();
  std::thread thread_;
  std::mutex startGate_;  // held while Start stores thread_, which Run waits for
  std::atomic<bool> terminated_{false};
  bool freeOnTerminate_ = false;
  bool started_ = false;
  bool selfFreeing_ = false;  // FreeOnTerminate as it was when the thread started
};
