// The kept runs: a list from the most to the least recently used, and a hash table over
// it whose keys view the bytes each run of the list holds (list nodes never move).
#include "surface/gdi/DrawnRuns.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct KeptRun {
  std::string bytes;
  DrawnRunKey key;  // its bytes view `bytes` above
  DrawnRun run;     // its pixels are `pixels` below
  std::vector<uint32_t> pixels;
};

// Mixes the key's four parts into one hash: the font and the ink are each multiplied by a large
// odd constant, so that small differences spread over the high bits.
struct KeyHash {
  size_t operator()(const DrawnRunKey& k) const {
    uint64_t h = std::hash<std::string_view>()(k.bytes);
    h ^= k.font * 0x9E3779B97F4A7C15ull;
    h ^= uint64_t(k.ink) * 0xC2B2AE3D27D4EB4Full;
    // The shift brings high bits down into the low ones; expandTabs then flips only the lowest
    // bit.
    return size_t(h ^ (h >> 29) ^ uint64_t(k.expandTabs));
  }
};

class DrawnRunCache {
 public:
  const DrawnRun* Find(const DrawnRunKey& key) {
    const auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    // Splicing relinks the node without copying it, so the iterators in index_ and pointers to its
    // run stay valid.
    runs_.splice(runs_.begin(), runs_, found->second);
    return &found->second->run;
  }

  void Keep(const DrawnRunKey& key, const TRect& box, int width, uint32_t background,
            const uint32_t* rows, ptrdiff_t stride) {
    const size_t w = size_t(box.Width()), h = size_t(box.Height());
    if (box.IsEmpty() || w * h > kDrawnRunMaxPixels || key.bytes.size() > kDrawnRunMaxBytes)
      return;
    // A run with an equal key goes first, since emplace below would leave the old entry in place.
    if (const auto old = index_.find(key); old != index_.end()) Drop(old->second);
    runs_.emplace_front();
    KeptRun& kept = runs_.front();
    kept.bytes = key.bytes;
    kept.key = key;
    // The copied key still views the caller's bytes; from here it views the run's own, which live
    // as long as the node.
    kept.key.bytes = kept.bytes;
    kept.pixels.resize(w * h);
    // The stride counts pixels, not bytes.
    for (size_t y = 0; y < h; ++y)
      std::copy(rows + ptrdiff_t(y) * stride, rows + ptrdiff_t(y) * stride + ptrdiff_t(w),
                kept.pixels.begin() + ptrdiff_t(y * w));
    // Finds the first pixel that differs from the background, counted row by row: in a box 10
    // wide, x = 3 of row 2 gives 23. A run without one gets 0.
    const auto inked = std::find_if(kept.pixels.begin(), kept.pixels.end(),
                                    [&](uint32_t p) { return p != background; });
    kept.run = DrawnRun{box, width, background, kept.pixels.data(),
                        inked == kept.pixels.end() ? 0 : size_t(inked - kept.pixels.begin())};
    index_.emplace(kept.key, runs_.begin());
    pixelBytes_ += w * h * sizeof(uint32_t);
    while (runs_.size() > kDrawnRuns || pixelBytes_ > kDrawnRunBytes) Drop(std::prev(runs_.end()));
  }

  size_t Count() const { return runs_.size(); }
  size_t PixelBytes() const { return pixelBytes_; }
  void Clear() {
    index_.clear();
    runs_.clear();
    pixelBytes_ = 0;
  }

 private:
  // The index entry goes before the node, because its key views the node's bytes.
  void Drop(std::list<KeptRun>::iterator run) {
    pixelBytes_ -= run->pixels.size() * sizeof(uint32_t);
    index_.erase(run->key);
    runs_.erase(run);
  }

  std::list<KeptRun> runs_;
  std::unordered_map<DrawnRunKey, std::list<KeptRun>::iterator, KeyHash> index_;
  size_t pixelBytes_ = 0;
};

DrawnRunCache& Cache() {
  static DrawnRunCache cache;
  return cache;
}

}  // namespace

// The result points into the cache and lasts until that run is dropped, replaced or cleared.
const DrawnRun* FindDrawnRun(const DrawnRunKey& key) { return Cache().Find(key); }

void KeepDrawnRun(const DrawnRunKey& key, const TRect& box, int width, uint32_t background,
                  const uint32_t* rows, ptrdiff_t stride) {
  Cache().Keep(key, box, width, background, rows, stride);
}

size_t DrawnRunCount() { return Cache().Count(); }
size_t DrawnRunPixelBytes() { return Cache().PixelBytes(); }
void ForgetDrawnRuns() { Cache().Clear(); }
