// Frame counting and frame selection over large GIFs: both scan every byte, so
// their cost must grow linearly with the size (compare bytes per second across
// the sizes; the complexity fit reports the order).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "PictureContainer/GifFrames.h"

namespace {

// A GIF-like sequence of `size` bytes: a header, then frames of random image data
// (with the odd stray 0x21 in it) every 64 KiB, each led by a frame marker.
std::vector<uint8_t> BigGif(size_t size) {
  std::vector<uint8_t> g = {'G', 'I', 'F', '8', '9', 'a', 0x40, 0x01, 0xF0, 0x00, 0x00, 0, 0};
  std::mt19937 random(42);
  while (g.size() < size) {
    for (int b : {0x21, 0xF9, 0x04, 0, 0, 0, 0, 0, 0x2C, 1, 0, 2, 0, 0x40, 0x01, 0xF0, 0x00, 0})
      g.push_back(uint8_t(b));
    size_t end = std::min(size, g.size() + 64 * 1024);
    while (g.size() < end) g.push_back(uint8_t(random()));
  }
  g.resize(size);
  return g;
}

void BM_CountFrames(benchmark::State& state) {
  auto gif = BigGif(size_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(CountGifFrameMarkers(gif.data(), gif.size()));
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CountFrames)->RangeMultiplier(4)->Range(1 << 20, 16 << 20)->Complexity(benchmark::oN);

void BM_FrameSelection(benchmark::State& state) {
  auto gif = BigGif(size_t(state.range(0)));
  int frames = CountGifFrameMarkers(gif.data(), gif.size());
  int frame = frames / 2;  // drops the first half of the frames
  for (auto _ : state) {
    TGifFrameSelection s = GifFrameSelection(gif.data(), gif.size(), frame);
    benchmark::DoNotOptimize(s.bytes.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FrameSelection)->RangeMultiplier(4)->Range(1 << 20, 16 << 20)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
