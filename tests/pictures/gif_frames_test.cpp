// GIF frame markers, frame counting and the frame-reduced sequence that the
// decoder is given.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "GifBuilder.h"
#include "PictureContainer/GifFrames.h"
#include "PictureTestSupport.h"
#include "surface/raster/PictureImage.h"

using gifbuild::MakeGif;
using gifbuild::TFrameSpec;
using namespace picturetest;

namespace {

// Three frames with distinct offsets, sizes and colours on a 20 x 16 screen.
gifbuild::TGif ThreeFrames() {
  return MakeGif(20, 16, {{1, 2, 4, 3, 0, true}, {7, 5, 3, 2, 1, true}, {300, 9, 2, 2, 2, true}});
}

std::vector<uint8_t> Without(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
  std::vector<uint8_t> out(bytes.begin(), bytes.begin() + long(from));
  out.insert(out.end(), bytes.begin() + long(to), bytes.end());
  return out;
}

TEST(GifSignature, NeedsFiveBytesAndUpperCaseGif8) {
  struct Case {
    const char* bytes;
    size_t size;
    bool expected;
  } cases[] = {
      {"GIF8", 4, false},    {"GIF87a", 6, true}, {"GIF89a", 6, true}, {"GIF8x", 5, true},
      {"gif89a", 6, false},  {"GIf89a", 6, false}, {"", 0, false},      {"XGIF89a", 7, false},
  };
  for (const Case& c : cases) {
    auto* data = reinterpret_cast<const uint8_t*>(c.bytes);
    EXPECT_EQ(HasGIFSignature(data, c.size), c.expected) << c.bytes;
    THTMLPicture picture;
    std::vector<uint8_t> bytes(data, data + c.size);
    try {
      Load(picture, bytes);
    } catch (const Exception&) {
    }
    EXPECT_EQ(picture.HasGIFSignature(), c.expected) << c.bytes;
  }
}

TEST(GifFrameMarker, AllFourBytesAndTenBytesHeld) {
  const std::vector<uint8_t> marker = {0x21, 0xF9, 0x04, 0, 0, 0, 0, 0, 0x2C, 0};
  EXPECT_TRUE(IsGifFrameMarker(marker.data(), marker.size(), 0));
  // p + 9 must lie inside the held bytes.
  EXPECT_FALSE(IsGifFrameMarker(marker.data(), 9, 0));
  for (size_t changed : {size_t(0), size_t(1), size_t(2), size_t(8)}) {
    auto bad = marker;
    bad[changed] ^= 0x01;
    EXPECT_FALSE(IsGifFrameMarker(bad.data(), bad.size(), 0)) << changed;
  }
  // Every position is tested, also inside image data.
  std::vector<uint8_t> noise = {1, 2, 3};
  noise.insert(noise.end(), marker.begin(), marker.end());
  EXPECT_EQ(CountGifFrameMarkers(noise.data(), noise.size()), 1);
  EXPECT_TRUE(IsGifFrameMarker(noise.data(), noise.size(), 3));
}

TEST(GifFrames, CountsMarkersOnceAndCachesTheCount) {
  auto gif = ThreeFrames();
  THTMLPicture picture;
  Load(picture, gif.bytes);
  EXPECT_EQ(picture.CountFrames(), 3);
  EXPECT_EQ(picture.CountFrames(), 3);

  THTMLPicture plain;
  Load(plain, MakeGif(10, 10, {{0, 0, 4, 3, 1, false}}).bytes);
  EXPECT_EQ(plain.CountFrames(), 0);
  EXPECT_EQ(plain.CountFrames(), 0);
}

TEST(GifFrames, NonGifCountsMinusOneEveryTime) {
  THTMLPicture picture;
  EXPECT_EQ(picture.CountFrames(), -1);
  const std::vector<uint8_t> notGif = {'G', 'I', 'F', '7', 'a', 0x21, 0xF9, 4, 0, 0, 0, 0, 0, 0x2C, 0};
  try {
    Load(picture, notGif);
  } catch (const Exception&) {
  }
  EXPECT_EQ(picture.CountFrames(), -1);
  EXPECT_EQ(picture.CountFrames(), -1);
}

TEST(GifFrameSelection, DropsFromFirstMarkerUpToTheChosenFrame) {
  auto gif = ThreeFrames();
  const auto& b = gif.bytes;
  const auto& m = gif.frameStarts;
  struct Case {
    int frame;
    std::vector<uint8_t> expected;
    uint16_t left, top;
  } cases[] = {
      {-3, b, 0, 0},
      {0, b, 0, 0},
      {1, b, 1, 2},
      {2, Without(b, m[0], m[1]), 7, 5},
      {3, Without(b, m[0], m[2]), 300, 9},
      // Above the number of frames: no image is left, only the header.
      {4, std::vector<uint8_t>(b.begin(), b.begin() + long(m[0])), 0, 0},
  };
  for (const Case& c : cases) {
    TGifFrameSelection s = GifFrameSelection(b.data(), b.size(), c.frame);
    EXPECT_EQ(s.bytes, c.expected) << "frame " << c.frame;
    EXPECT_EQ(s.frameLeft, c.left) << "frame " << c.frame;
    EXPECT_EQ(s.frameTop, c.top) << "frame " << c.frame;
    EXPECT_EQ(s.screenWidth, 20);
    EXPECT_EQ(s.screenHeight, 16);
  }
}

TEST(GifFrameSelection, DescriptorCutShortReadsMissingBytesAsZero) {
  // A marker whose p + 9 is the very last held byte: left has its low byte only,
  // top has no bytes at all. Held on the heap at its exact size so that a read
  // past the end is caught under AddressSanitizer.
  const std::vector<uint8_t> head = {'G', 'I', 'F', '8', '9', 'a', 5, 0, 6, 0, 0, 0, 0};
  std::vector<uint8_t> whole = head;
  for (uint8_t c : {0x21, 0xF9, 0x04, 0, 0, 0, 0, 0, 0x2C, 0xAB}) whole.push_back(c);
  auto exact = std::make_unique<uint8_t[]>(whole.size());
  std::memcpy(exact.get(), whole.data(), whole.size());

  ASSERT_EQ(CountGifFrameMarkers(exact.get(), whole.size()), 1);
  TGifFrameSelection s = GifFrameSelection(exact.get(), whole.size(), 1);
  EXPECT_EQ(s.frameLeft, 0x00AB);
  EXPECT_EQ(s.frameTop, 0);
  EXPECT_EQ(s.bytes, whole);
}

TEST(GifDecoding, ChosenFrameIsShownWithItsOffsets) {
  auto gif = ThreeFrames();
  THTMLPicture picture;
  Load(picture, gif.bytes);
  ASSERT_NE(picture.Decoded(), nullptr);
  EXPECT_EQ(picture.Width(), 4);  // frame 1 as decoded
  EXPECT_EQ(picture.ImageWidth(), 20);
  EXPECT_EQ(picture.ImageHeight(), 16);
  EXPECT_EQ(picture.FrameLeft(), 1);
  EXPECT_EQ(picture.Decoded()->Pixels()[0], 0xFFFF0000u);  // red

  int changes = 0;
  picture.OnFrameChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &picture);
    ++changes;
  };
  picture.SetFrame(2);
  EXPECT_EQ(changes, 1);
  ASSERT_NE(picture.Decoded(), nullptr);
  EXPECT_EQ(picture.Width(), 3);
  EXPECT_EQ(picture.Height(), 2);
  EXPECT_EQ(picture.Decoded()->Pixels()[0], 0xFF00FF00u);  // green
  EXPECT_EQ(picture.FrameLeft(), 7);
  EXPECT_EQ(picture.FrameTop(), 5);
  EXPECT_EQ(picture.ImageWidth(), 20);
  // The same value again decodes again and is reported again.
  picture.SetFrame(2);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(picture.Data().Buffer(), gif.bytes);  // held bytes untouched
}

TEST(GifDecoding, GifWithoutMarkersIsDecodedWholeAndSizedByTheDecoder) {
  auto gif = MakeGif(10, 10, {{2, 3, 4, 3, 2, false}});
  THTMLPicture picture;
  Load(picture, gif.bytes);
  EXPECT_EQ(picture.CountFrames(), 0);
  ASSERT_NE(picture.Decoded(), nullptr);
  EXPECT_EQ(picture.ImageWidth(), 4);  // decoded size, not the header's 10
  EXPECT_EQ(picture.ImageHeight(), 3);
  EXPECT_EQ(picture.FrameLeft(), 0);
  EXPECT_EQ(picture.GIFScreenWidth(), 0);
}

TEST(GifDecoding, FrameCountFollowsNewBytes) {
  // A picture that counted a GIF without frames and then takes a three-frame GIF
  // (by loading or by Assign) counts the new bytes, not the old.
  THTMLPicture source;
  Load(source, ThreeFrames().bytes);
  for (int viaAssign = 0; viaAssign < 2; ++viaAssign) {
    THTMLPicture picture;
    Load(picture, MakeGif(10, 10, {{0, 0, 2, 2, 1, false}}).bytes);
    ASSERT_EQ(picture.CountFrames(), 0);
    if (viaAssign)
      picture.Assign(&source);
    else
      Load(picture, ThreeFrames().bytes);
    EXPECT_EQ(picture.CountFrames(), 3) << viaAssign;
    EXPECT_EQ(picture.ImageWidth(), 20) << viaAssign;
  }
}

}  // namespace
