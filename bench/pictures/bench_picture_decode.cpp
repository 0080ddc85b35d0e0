// Decoding a 1000 x 1000 PNG and JPEG held in memory into the picture's 32-bit
// pixels, the whole road of TPictureImage::Decode. The files are encoded at start
// from a photo-like picture (smooth gradients with fine noise), so that neither
// compresses unusually well.
//
// Before the decoders of our own and libpng's and libjpeg-turbo's replaced SDL2_image
// (same machine, same inputs, medians of CPU time over three alternating runs): PNG 54 ms,
// JPEG 26 ms; after: PNG 40 ms, JPEG 9.6 ms.
//
// BM_DamagedPictures decodes every fixture cut at every 16th byte and with random bits
// flipped (the cases of picture_damage_test) and reports the slowest case, which must
// answer within 100 ms.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "surface/raster/PictureImage.h"
#include "tests/support/PictureDamage.h"

namespace {

constexpr int kSide = 1000;

// Red, green, blue bytes of the test picture, row by row.
std::vector<uint8_t> PhotoLikeRgb() {
  std::vector<uint8_t> rgb(size_t(kSide) * kSide * 3);
  std::mt19937 random(7);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      uint8_t* p = &rgb[(size_t(y) * kSide + size_t(x)) * 3];
      const int noise = int(random() % 9) - 4;
      p[0] = uint8_t(std::clamp(x * 255 / kSide + noise, 0, 255));
      p[1] = uint8_t(std::clamp(y * 255 / kSide + noise, 0, 255));
      p[2] = uint8_t(std::clamp((x + y) * 127 / kSide + noise, 0, 255));
    }
  return rgb;
}

std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kSide;
  image.height = kSide;
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr)) std::abort();
  std::vector<uint8_t> file(size);
  if (!png_image_write_to_memory(&image, file.data(), &size, 0, rgb.data(), 0, nullptr)) std::abort();
  file.resize(size);
  return file;
}

std::vector<uint8_t> EncodeJpeg(const std::vector<uint8_t>& rgb) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  jpeg_mem_dest(&cinfo, &out, &outSize);
  cinfo.image_width = kSide;
  cinfo.image_height = kSide;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(&rgb[size_t(cinfo.next_scanline) * kSide * 3]);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<uint8_t> file(out, out + outSize);
  std::free(out);
  return file;
}

void Decode(benchmark::State& state, const std::vector<uint8_t>& file) {
  for (auto _ : state) {
    auto picture = TPictureImage::Decode(file.data(), file.size());
    if (!picture || picture->Width() != kSide) {
      state.SkipWithError("the picture did not decode");
      break;
    }
    benchmark::DoNotOptimize(picture->Pixels().data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
  state.counters["file_bytes"] = double(file.size());
}

void BM_DecodePng1000(benchmark::State& state) {
  static const std::vector<uint8_t> file = EncodePng(PhotoLikeRgb());
  Decode(state, file);
}
BENCHMARK(BM_DecodePng1000)->Unit(benchmark::kMillisecond);

void BM_DecodeJpeg1000(benchmark::State& state) {
  static const std::vector<uint8_t> file = EncodeJpeg(PhotoLikeRgb());
  Decode(state, file);
}
BENCHMARK(BM_DecodeJpeg1000)->Unit(benchmark::kMillisecond);

void BM_DamagedPictures(benchmark::State& state) {
  std::vector<std::vector<uint8_t>> cases;
  auto keep = [&](const std::string&, const std::vector<uint8_t>& bytes) { cases.push_back(bytes); };
  testsupport::ForEachCutPicture(keep);
  testsupport::ForEachFlippedPicture(keep);
  double slowest = 0;
  for (auto _ : state)
    for (const auto& bytes : cases) {
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(TPictureImage::Decode(bytes.data(), bytes.size()));
      slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  state.counters["cases"] = double(cases.size());
  state.counters["slowest_case_ms"] = slowest;
  if (slowest > 100) state.SkipWithError("a damaged picture took more than 100 ms");
}
BENCHMARK(BM_DamagedPictures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
