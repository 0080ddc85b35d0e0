// Sorting texts in the locale's order: comparing each pair afresh against sort keys
// computed once per text, from 1,000 to 100,000 texts.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "surface/core/Collation.h"

namespace {

// Item-like texts: two or three words of mixed case, some with accented letters.
std::vector<std::string> Texts(size_t count) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz\xE9\xE8\xE4\xF6\xFC\xE7";
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> letter(0, int(sizeof kLetters) - 2), length(3, 9), words(2, 3);
  std::vector<std::string> texts(count);
  for (std::string& t : texts) {
    for (int w = words(random); w > 0; --w) {
      if (!t.empty()) t += ' ';
      for (int n = length(random), i = 0; i < n; ++i) {
        char c = kLetters[letter(random)];
        t += (i == 0 && c >= 'a' && c <= 'z' && random() % 2) ? char(c - 32) : c;
      }
    }
  }
  return texts;
}

void UseEnglish() {
  static bool done = [] {
    setenv("LC_ALL", "en_US.UTF-8", 1);
    ResetLocaleCollation();
    return true;
  }();
  benchmark::DoNotOptimize(done);
}

// One LocaleCompare of two texts, UTF-16 conversion included.
void BM_LocaleCompare(benchmark::State& state) {
  UseEnglish();
  const auto texts = Texts(1024);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LocaleCompare(texts[i & 1023], texts[(i + 1) & 1023]));
    ++i;
  }
}
BENCHMARK(BM_LocaleCompare);

// One LocaleSortKey.
void BM_LocaleSortKey(benchmark::State& state) {
  UseEnglish();
  const auto texts = Texts(1024);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(LocaleSortKey(texts[i++ & 1023]));
}
BENCHMARK(BM_LocaleSortKey);

// std::sort comparing with LocaleCompare.
void BM_SortByCompare(benchmark::State& state) {
  UseEnglish();
  const auto texts = Texts(size_t(state.range(0)));
  for (auto _ : state) {
    auto sorted = texts;
    std::sort(sorted.begin(), sorted.end(),
              [](const std::string& a, const std::string& b) { return LocaleCompare(a, b) < 0; });
    benchmark::DoNotOptimize(sorted.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SortByCompare)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

// A key per text, then std::sort of the positions by key.
void BM_SortByKeys(benchmark::State& state) {
  UseEnglish();
  const auto texts = Texts(size_t(state.range(0)));
  for (auto _ : state) {
    std::vector<std::string> keys(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) keys[i] = LocaleSortKey(texts[i]);
    std::vector<size_t> order(texts.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
    benchmark::DoNotOptimize(order.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SortByKeys)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

}  // namespace

BENCHMARK_MAIN();
