// Runs every input of the given files and folders once through the fuzz target it is
// linked with, without fuzzing: the test command's replay of the corpora, so that a
// mended fault stays mended. Built with any compiler; under the sanitizers of the tree.
//
//   replay_<target> [-timeout=SECONDS] FILE_OR_FOLDER...
//
// An input fails when it crashes or trips a sanitizer (the process ends with the
// report), takes longer than the time limit, or, under LeakSanitizer, leaves memory that
// nothing reaches: as libFuzzer does, an input that leaves more allocations than it
// frees is run again, and if it does so again, the leak checker looks. The first failing
// input is named on standard error and the exit status is 1.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define HTM_LEAK_CHECKER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(HTM_LEAK_CHECKER)
#define HTM_LEAK_CHECKER 1
#endif
#ifdef HTM_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
// Part of both runtimes, declared here since GCC ships no header for it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc_hook)(const volatile void*, size_t), void (*free_hook)(const volatile void*));
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// The input being run, for the message of a time-out.
char currentInput[4096];
unsigned limitSeconds = 25;

void TimedOut(int) {
  const char* head = "replay: input did not finish within the time limit: ";
  (void)!write(2, head, std::strlen(head));
  (void)!write(2, currentInput, std::strlen(currentInput));
  (void)!write(2, "\n", 1);
  _exit(1);
}

#ifdef HTM_LEAK_CHECKER
// What the inputs allocate and free, counted as libFuzzer counts them.
std::atomic<long> mallocs{0}, frees{0};
std::atomic<bool> counting{false};
void OnMalloc(const volatile void*, size_t) {
  if (counting) ++mallocs;
}
void OnFree(const volatile void*) {
  if (counting) ++frees;
}

// Runs the input with the allocations counted; true when it freed all it allocated.
bool Balanced(const std::vector<uint8_t>& bytes) {
  mallocs = 0;
  frees = 0;
  counting = true;
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  counting = false;
  return mallocs == frees;
}
#endif

bool ReadFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

#if defined(HTM_LEAK_CHECKER)
// An input that asks for more than the fuzzer would grant (its malloc limit) fails with
// ASan's report instead of taking the machine's memory.
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=2048"; }
#endif

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("-timeout=", 0) == 0) {
      limitSeconds = unsigned(std::strtoul(arg.c_str() + 9, nullptr, 10));
      continue;
    }
    std::error_code error;
    if (std::filesystem::is_directory(arg, error)) {
      for (const auto& entry : std::filesystem::directory_iterator(arg, error))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    } else {
      inputs.emplace_back(arg);
    }
  }
  std::sort(inputs.begin(), inputs.end());
  if (inputs.empty()) {
    std::fprintf(stderr, "replay: no inputs\n");
    return 1;
  }

#ifdef HTM_LEAK_CHECKER
  __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
#else
  // Without the sanitizers, a runaway allocation fails instead of filling the machine.
  const rlimit memory{rlim_t(4) << 30, rlim_t(4) << 30};
  setrlimit(RLIMIT_AS, &memory);
#endif
  signal(SIGALRM, TimedOut);

  std::vector<uint8_t> bytes;
  for (const auto& path : inputs) {
    std::snprintf(currentInput, sizeof currentInput, "%s", path.c_str());
    if (!ReadFile(path, bytes)) {
      std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
      return 1;
    }
    // Each input on its own exact-size copy, so that reading past its end is seen.
    std::vector<uint8_t> input(bytes);
    alarm(limitSeconds);
#ifdef HTM_LEAK_CHECKER
    if (!Balanced(input) && !Balanced(input) && __lsan_do_recoverable_leak_check()) {
      std::fprintf(stderr, "replay: memory leaked by %s\n", path.c_str());
      return 1;
    }
#else
    LLVMFuzzerTestOneInput(input.data(), input.size());
#endif
    alarm(0);
  }
  std::printf("replay: %zu inputs, all clean\n", inputs.size());
  return 0;
}
