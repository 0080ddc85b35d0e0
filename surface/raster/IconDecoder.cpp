#include "surface/raster/IconDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "surface/raster/DibDecoder.h"
#include "surface/raster/PngDecoder.h"

namespace {
constexpr size_t kDirectoryHeaderBytes = 6;  // reserved, type, entry count
constexpr size_t kDirectoryEntryBytes = 16;  // sizes, colours, planes, bits, length, offset
constexpr int kStandardSize = 32;

// One entry of the directory as its own header describes it.
struct TEntry {
  int index = 0;
  const uint8_t* bytes = nullptr;
  size_t size = 0;
  bool png = false;
  int width = 0;
  int height = 0;
  int colours = 0;  // bits per pixel
};

// The bytes an entry's directory record points at, cut to the file; none when they lie
// outside it.
std::optional<TEntry> EntryBytes(const uint8_t* data, size_t size, int index) {
  const uint8_t* record = data + kDirectoryHeaderBytes + size_t(index) * kDirectoryEntryBytes;
  const uint32_t length = ReadLE32(record + 8), offset = ReadLE32(record + 12);
  if (offset >= size || length == 0) return std::nullopt;
  TEntry e;
  e.index = index;
  e.bytes = data + offset;
  e.size = std::min<size_t>(length, size - offset);
  return e;
}

// The entry's bitmap header, with the colour rows known to lie inside the entry.
TDibInfo ReadEntryDib(const TEntry& e) {
  TDibInfo info = ReadDibInfo(e.bytes, e.size, "ICO", TDibUse::IconEntry);
  if (info.compression != 0) RefusePicture("ICO", "a bitmap entry must not be compressed");
  if (info.tableEnd > e.size || e.size - info.tableEnd < DibRowBytes(info) * uint64_t(info.height))
    RefusePicture("ICO", "an entry's pixel rows end before its picture does");
  return info;
}

// Reads the entry's header; raises EPictureDecodeError when it cannot be shown.
void Describe(TEntry& e) {
  e.png = IsPng(e.bytes, e.size);
  if (e.png) {
    const TPngHeader h = ReadPngHeader(e.bytes, e.size);
    e.width = int(h.width);
    e.height = int(h.height);
    e.colours = h.bitsPerPixel;
  } else {
    const TDibInfo info = ReadEntryDib(e);
    e.width = info.width;
    e.height = info.height;
    e.colours = info.bitCount;
  }
}

// Whether a is to be shown rather than b.
bool Preferred(const TEntry& a, const TEntry& b) {
  const int64_t da = std::abs(int64_t(a.width) - kStandardSize) + std::abs(int64_t(a.height) - kStandardSize);
  const int64_t db = std::abs(int64_t(b.width) - kStandardSize) + std::abs(int64_t(b.height) - kStandardSize);
  if (da != db) return da < db;
  if (a.colours != b.colours) return a.colours > b.colours;
  const int64_t areaA = int64_t(a.width) * a.height, areaB = int64_t(b.width) * b.height;
  if (areaA != areaB) return areaA > areaB;
  return a.index < b.index;
}

TEntry Choose(const uint8_t* data, size_t size) {
  if (!IsIcon(data, size)) RefusePicture("ICO", "the icon directory header is missing");
  const int count = ReadLE16(data + 4);
  if ((size - kDirectoryHeaderBytes) / kDirectoryEntryBytes < size_t(count))
    RefusePicture("ICO", "the file ends inside the directory of " + std::to_string(count) + " entries");
  std::optional<TEntry> best;
  std::string firstFailure;
  for (int i = 0; i < count; ++i) {
    std::optional<TEntry> e = EntryBytes(data, size, i);
    if (!e) {
      if (firstFailure.empty()) firstFailure = "ICO: entry " + std::to_string(i + 1) + " lies outside the file";
      continue;
    }
    try {
      Describe(*e);
    } catch (const EPictureDecodeError& failure) {
      if (firstFailure.empty()) firstFailure = failure.what();
      continue;
    }
    if (!best || Preferred(*e, *best)) best = e;
  }
  if (!best) throw EPictureDecodeError(firstFailure);
  return *best;
}

// Transparency from the AND mask that follows the colour rows, where the entry holds it.
void ApplyMask(const TEntry& e, const TDibInfo& info, TDecodedPixels& image) {
  const int w = info.width, h = info.height;
  const uint64_t maskAt = info.tableEnd + DibRowBytes(info) * uint64_t(h);
  const uint64_t maskStride = (uint64_t(w) + 31) / 32 * 4;
  const bool hasMask = maskAt <= e.size && (e.size - maskAt) / maskStride >= uint64_t(h);
  for (int r = 0; r < h; ++r) {
    const int y = info.topDown ? r : h - 1 - r;
    uint32_t* row = image.pixels.data() + size_t(y) * size_t(w);
    const uint8_t* bits = hasMask ? e.bytes + maskAt + uint64_t(r) * maskStride : nullptr;
    for (int x = 0; x < w; ++x) {
      const bool transparent = bits && (bits[x / 8] & (0x80 >> (x % 8)));
      row[x] = transparent ? row[x] & 0x00FFFFFFu : row[x] | 0xFF000000u;
    }
  }
}
}  // namespace

bool IsIcon(const uint8_t* data, size_t size) {
  return data && size >= kDirectoryHeaderBytes && ReadLE16(data) == 0 && ReadLE16(data + 2) == 1 &&
         ReadLE16(data + 4) > 0;
}

int ChooseIconEntry(const uint8_t* data, size_t size) { return Choose(data, size).index; }

TDecodedPixels DecodeIcon(const uint8_t* data, size_t size) {
  const TEntry e = Choose(data, size);
  if (e.png) return DecodePng(e.bytes, e.size);
  const TDibInfo info = ReadEntryDib(e);
  TDibPixels dib = DecodeDibPixels(info, e.bytes + info.tableEnd, e.size - size_t(info.tableEnd), "ICO");
  if (!dib.alphaChannel || dib.alphaAllZero) ApplyMask(e, info, dib.image);
  return std::move(dib.image);
}
