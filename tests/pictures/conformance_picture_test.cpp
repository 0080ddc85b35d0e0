// THTMLPicture and the container: drawing upright, what Assign leaves when the old
// bytes fail to decode again, the ASCII-only upper-casing of locations and names, the
// order of the remote-location rules, and the frame setter keeping its value on failure.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "PictureTestSupport.h"
#include "surface/canvas/Canvas.h"
#include "surface/raster/Bitmap.h"
#include "tests/support/IconFile.h"

using namespace picturetest;

namespace {

const std::vector<uint8_t> kGarbage = {'n', 'o', 'p', 'e', ' ', 'n', 'o', 'p', 'e'};

// Top half red, bottom half blue.
std::vector<uint8_t> RedOverBlueIcon() {
  return testsupport::MakeIcon32x24([](int, int y) { return y < 16 ? 0xFF0000u : 0x0000FFu; },
                                    [](int, int) { return false; });
}

std::vector<uint8_t> GarbageHeld(THTMLPicture& p) {
  try {
    Load(p, kGarbage);
  } catch (const Exception&) {
  }
  return Bytes(p.Data());
}

TEST(ConformancePicture, DrawKeepsThePictureUpright) {
  THTMLPicture p;
  Load(p, RedOverBlueIcon());
  struct Case {
    TRect rect;
  } cases[] = {{{0, 0, 32, 32}}, {{5, 2, 25, 62}}, {{10, 10, 74, 26}}};
  for (const Case& c : cases) {
    TBitmap b(80, 64);
    b.Canvas().StretchDraw(c.rect, &p);
    const TRect& r = c.rect;
    EXPECT_EQ(b.Pixel(r.Left, r.Top), clRed) << r.Top;
    EXPECT_EQ(b.Pixel(r.Right - 1, r.Top + r.Height() / 2 - 1), clRed) << r.Top;
    EXPECT_EQ(b.Pixel(r.Left, r.Top + r.Height() / 2), clBlue) << r.Top;
    EXPECT_EQ(b.Pixel(r.Right - 1, r.Bottom - 1), clBlue) << r.Top;
  }
}

// Assign first empties the picture, then decodes the old bytes again for Frame 1; when
// that fails the failure passes on and the picture stays Empty with its old bytes.
TEST(ConformancePicture, AssignFailingOnTheOldBytesLeavesThePictureEmpty) {
  THTMLPicture good;
  Load(good, RedOverBlueIcon());
  THTMLPicture p;
  auto old = GarbageHeld(p);
  ASSERT_FALSE(p.Empty());
  p.SetStretch(true);
  p.OnFrameChange = [](TObject*) { ADD_FAILURE() << "no frame change after a failed decoding"; };
  EXPECT_TRUE(IsInvalidFormat(MessageOf([&] { p.Assign(&good); })));
  EXPECT_TRUE(p.Empty());
  EXPECT_EQ(Bytes(p.Data()), old);
  EXPECT_EQ(p.Frame(), 1);
}

// From a source of another class: the reset and the Frame 1 decoding of the held bytes
// happen, nothing else; the picture is Empty although it is decoded again.
TEST(ConformancePicture, AssignFromAnotherClassDecodesTheHeldBytesAgainButStaysEmpty) {
  THTMLPicture p;
  Load(p, RedOverBlueIcon());
  p.SetFrame(4);
  int frameChanges = 0, changes = 0;
  p.OnFrameChange = [&](TObject*) { ++frameChanges; };
  p.OnChange = [&](TObject*) { ++changes; };
  TPersistent other;
  p.Assign(&other);
  EXPECT_TRUE(p.Empty());
  EXPECT_EQ(p.Frame(), 1);
  EXPECT_EQ(frameChanges, 1);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(p.Width(), 32);  // decoded again by the Frame setter
  TBitmap b(40, 40);
  b.Canvas().StretchDraw(TRect{0, 0, 40, 40}, &p);
  EXPECT_EQ(b.Pixel(20, 5), clWhite);  // an Empty picture is not drawn
}

// The frame setter stores the value before decoding; a failure keeps it stored.
TEST(ConformancePicture, FrameSetterKeepsTheValueWhenDecodingFails) {
  THTMLPicture p;
  GarbageHeld(p);
  EXPECT_ANY_THROW(p.SetFrame(5));
  EXPECT_EQ(p.Frame(), 5);
  EXPECT_FALSE(p.Empty());
}

// Only a-z are upper-cased: other bytes of the location are passed on unchanged.
TEST(ConformancePicture, FileLocationUpperCasesAsciiLettersOnly) {
  // A relative directory whose name upper-casing leaves as it is.
  std::filesystem::path dir = "HTMCONFORMANCE_" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  auto icon = RedOverBlueIcon();
  auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream((dir / name).string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
  };
  // "\xE9" and its upper-case "\xC9" in Windows-1252; only the first may be opened.
  write("PIC\xE9.ICO", icon);
  write("PIC\xC9.ICO", kGarbage);
  THTMLPicture p;
  p.LoadFromLocation("file://" + dir.string() + "/pic\xE9.ico");
  EXPECT_EQ(p.ID(), "FILE://" + dir.string() + "/PIC\xE9.ICO");
  EXPECT_FALSE(p.Empty());
  EXPECT_EQ(Bytes(p.Data()), icon);
  std::filesystem::remove_all(dir);
}

// A picture without AsyncDownLoad records every remote location, also after a
// download was started while it was on.
TEST(ConformancePicture, RemoteLocationWithoutAsyncIsRecordedEvenWithADownloadUnderWay) {
  THTMLPicture p;
  p.LoadFromLocation("http://a.invalid/1.gif");
  ASSERT_TRUE(p.DownLoadUnderWay());
  p.SetAsyncDownLoad(false);
  p.LoadFromLocation("http://b.invalid/2.gif");
  EXPECT_EQ(p.URL(), "HTTP://B.INVALID/2.GIF");
  EXPECT_EQ(p.ID(), "HTTP://B.INVALID/2.GIF");
  EXPECT_TRUE(p.DownLoadUnderWay());  // never cleared
  // Resource and file locations set ID but leave URL.
  p.LoadFromLocation("res://");
  EXPECT_EQ(p.ID(), "RES://");
  EXPECT_EQ(p.URL(), "HTTP://B.INVALID/2.GIF");
}

TEST(ConformanceContainer, PictureByNameUpperCasesAsciiLettersOnly) {
  TPictureContainer c(nullptr);
  TPictureItem* accented = c.Items()->Add();
  accented->SetName("caf\xE9");
  struct Case {
    const char* name;
    bool found;
  } cases[] = {{"CAF\xE9", true}, {"CAF\xC9", false}, {"caf\xE9", false}};
  for (const Case& k : cases)
    EXPECT_EQ(c.PictureByName(k.name) == accented->Picture(), k.found) << k.name;
}

}  // namespace
