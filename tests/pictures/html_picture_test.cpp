// THTMLPicture: held bytes, sizes, loading operations, decoding failures, drawing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "PictureContainer/PictureDecoding.h"
#include "PictureTestSupport.h"
#include "surface/canvas/Canvas.h"
#include "surface/raster/Bitmap.h"
#include "tests/support/IconFile.h"

using namespace picturetest;

namespace {

// Left half red, right half blue, fully opaque.
std::vector<uint8_t> RedBlueIcon() {
  return testsupport::MakeIcon32x24([](int x, int) { return x < 16 ? 0xFF0000u : 0x0000FFu; },
                                    [](int, int) { return false; });
}
// A second valid icon with other bytes and colours, so a test can tell whether a picture holds the
// new content or still the old.
std::vector<uint8_t> GreenIcon() {
  return testsupport::MakeIcon32x24([](int, int) { return 0x00FF00u; }, [](int, int) { return false; });
}
const std::vector<uint8_t> kGarbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};

// A directory of its own whose path upper-casing leaves unchanged.
struct TTempDir {
  std::filesystem::path path;
  TTempDir() {
    // The process id keeps test processes running at once apart. Within one process the path is
    // the same for each instance, so two must not be alive together: the first one destroyed would
    // remove the other's files.
    path = std::filesystem::temp_directory_path() / ("HTMPICTURES_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
  }
  ~TTempDir() { std::filesystem::remove_all(path); }
  String File(const char* name, const std::vector<uint8_t>& bytes) const {
    String p = (path / name).string();
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before its path is handed to a loader.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    return p;
  }
};

TEST(HTMLPicture, InitialState) {
  THTMLPicture p;
  EXPECT_TRUE(p.Empty());
  EXPECT_FALSE(p.Stretch());
  EXPECT_EQ(p.Frame(), 1);
  EXPECT_TRUE(p.AsyncDownLoad());
  EXPECT_EQ(p.Width(), 0);
  EXPECT_EQ(p.ImageWidth(), 0);
  EXPECT_EQ(p.Data().ByteCount(), 0u);
  // Without bytes there is no GIF signature, and the count is -1 rather than 0, which stands for a
  // GIF without frame markers.
  EXPECT_EQ(p.CountFrames(), -1);
}

TEST(HTMLPicture, IconHoldsItsBytesAndReports32) {
  auto icon = RedBlueIcon();
  // A 32 x 32 icon at 24 bits: 6 bytes of directory, 16 of entry, 40 of bitmap header, 32 * 32 * 3
  // = 3072 of colour and 32 * 32 / 8 = 128 of mask make 3262.
  ASSERT_EQ(icon.size(), 3262u);
  THTMLPicture p;
  int changes = 0;
  p.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &p);
    ++changes;
  };
  Load(p, icon);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(p.Empty());
  EXPECT_EQ(Bytes(p.Data()), icon);
  EXPECT_EQ(p.Width(), 32);
  EXPECT_EQ(p.Height(), 32);
  EXPECT_EQ(p.ImageWidth(), 32);
  EXPECT_EQ(p.ImageHeight(), 32);
  // The size comes from the decoded image, so these setters leave it at 32 x 32.
  p.SetWidth(5);
  p.SetHeight(7);
  EXPECT_EQ(p.Width(), 32);
  EXPECT_EQ(p.Height(), 32);
}

TEST(HTMLPicture, StreamIsReadFromItsStartAndSavedAtThePosition) {
  auto icon = RedBlueIcon();
  TMemoryStream source;
  source.LoadFromBuffer(icon.data(), icon.size());
  // A position inside the data must not matter: loading takes the bytes from 0, not from 100.
  source.SetPosition(100);
  THTMLPicture p;
  p.LoadFromStream(&source);
  EXPECT_EQ(Bytes(p.Data()), icon);

  TMemoryStream out;
  // Moves the position to 2. Saving continues there instead of rewinding or truncating, which
  // gives 3262 + 2 bytes with the icon after the prefix.
  out.WriteBuffer("ab", 2);
  p.SaveToStream(&out);
  // Must stop the test on a mismatch, because the comparison below would otherwise read past the
  // end of a shorter buffer.
  ASSERT_EQ(out.ByteCount(), icon.size() + 2);
  EXPECT_TRUE(std::equal(icon.begin(), icon.end(), out.Buffer().begin() + 2));

  TMemoryStream viaWriteData;
  p.WriteData(&viaWriteData);
  EXPECT_EQ(Bytes(viaWriteData), icon);
  // None: nothing happens.
  p.LoadFromStream(nullptr);
  p.SaveToStream(nullptr);
  p.ReadData(nullptr);
  EXPECT_EQ(Bytes(p.Data()), icon);
}

TEST(HTMLPicture, ReadDataLoadsWithoutOnChange) {
  auto icon = RedBlueIcon();
  TMemoryStream s;
  s.LoadFromBuffer(icon.data(), icon.size());
  THTMLPicture p;
  int changes = 0;
  p.OnChange = [&](TObject*) { ++changes; };
  // Decodes just as LoadFromStream does, which the width of 32 below shows, but leaves OnChange
  // silent.
  p.ReadData(&s);
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(p.Empty());
  EXPECT_EQ(p.Width(), 32);
}

TEST(HTMLPicture, InvalidBytesFailWithEmptyFalseAndNoDecodedPicture) {
  THTMLPicture p;
  // A good picture comes first, so that a null Decoded() below proves the failed load dropped the
  // earlier image.
  Load(p, RedBlueIcon());
  ASSERT_NE(p.Decoded(), nullptr);
  int changes = 0;
  p.OnChange = [&](TObject*) { ++changes; };
  struct Case {
    std::vector<uint8_t> bytes;
    const char* message;
  } cases[] = {
      {kGarbage, "Could not load image. Invalid format (the bytes are no icon, BMP, GIF, JPEG or PNG file)"},
      {{}, "Could not load image. Invalid format (there are no bytes)"},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t>& bad = c.bytes;
    EXPECT_EQ(MessageOf([&] { Load(p, bad); }), c.message);
    // Empty is a state of its own, not a test of the byte count: after a failed stream load it is
    // false even in the second case, which holds zero bytes.
    EXPECT_FALSE(p.Empty());
    EXPECT_EQ(p.Decoded(), nullptr);
    // The new bytes are taken before decoding starts and are not rolled back when it fails.
    EXPECT_EQ(Bytes(p.Data()), bad);
    EXPECT_EQ(p.Width(), 0);
    EXPECT_EQ(p.ImageWidth(), 0);
  }
  EXPECT_EQ(changes, 0);  // the failure comes before OnChange
}

// A platform whose steps fail on demand; the others work as usual.
struct TFailingPlatform : TPictureDecodingPlatform {
  // Picks the one step that fails. The block and stream counters skip calls that fail on demand,
  // while decodes counts each call to LoadPicture, failing or not.
  enum { kNone, kAlloc, kStream, kNullStream, kNullPicture } fail = kNone;
  int blocks = 0, streams = 0, decodes = 0;
  std::unique_ptr<TGlobalBlock> AllocBlock(size_t size) override {
    if (fail == kAlloc) return nullptr;
    ++blocks;
    return TPictureDecodingPlatform::AllocBlock(size);
  }
  bool CreateStreamOnBlock(TGlobalBlock& block, std::unique_ptr<TStream>& stream) override {
    if (fail == kStream) return false;
    // Reports success but leaves the stream unset. The caller has to check both the result and the
    // pointer, and has a separate message for each.
    if (fail == kNullStream) return true;
    ++streams;
    return TPictureDecodingPlatform::CreateStreamOnBlock(block, stream);
  }
  bool LoadPicture(TStream& stream, size_t size, std::unique_ptr<TPictureImage>& picture,
                   std::string& whyNot) override {
    ++decodes;
    // Success without a picture, so whyNot stays unfilled and the message carries no reason in
    // brackets.
    if (fail == kNullPicture) return true;
    return TPictureDecodingPlatform::LoadPicture(stream, size, picture, whyNot);
  }
};

TEST(HTMLPicture, EachDecodingFailureHasItsMessageAndLeavesItsState) {
  struct Case {
    decltype(TFailingPlatform::fail) fail;
    const char* message;
    // The first three failures happen before the old image is released, so it survives beside the
    // new bytes. By the time LoadPicture runs it is already gone.
    bool previousKept;
  } cases[] = {
      {TFailingPlatform::kAlloc, "Could not allocate memory for image", true},
      {TFailingPlatform::kStream, "Could not create image stream", true},
      {TFailingPlatform::kNullStream, "Empty image stream created", true},
      {TFailingPlatform::kNullPicture, "Could not load image", false},
  };
  for (const Case& c : cases) {
    THTMLPicture p;
    // Loaded before the failing platform is installed, so this decoding succeeds and leaves an
    // image to keep or lose.
    Load(p, RedBlueIcon());
    const TPictureImage* before = p.Decoded();
    ASSERT_NE(before, nullptr);
    TFailingPlatform platform;
    platform.fail = c.fail;
    // Installed until the end of this pass. Declared after the platform, it is destroyed first, so
    // the platform outlives its use.
    TScopedPictureDecodingPlatform scope(platform);
    auto green = GreenIcon();
    EXPECT_EQ(MessageOf([&] { Load(p, green); }), c.message);
    EXPECT_FALSE(p.Empty()) << c.message;
    EXPECT_EQ(Bytes(p.Data()), green) << c.message;
    // For the last case the old image may have been freed, so the pointer is only compared, never
    // followed.
    EXPECT_EQ(p.Decoded() == before, c.previousKept) << c.message;
    EXPECT_EQ(p.Decoded() != nullptr, c.previousKept) << c.message;
    // The frame setter passes the same failure on and keeps the bytes.
    EXPECT_EQ(MessageOf([&] { p.SetFrame(1); }), c.message);
    EXPECT_EQ(Bytes(p.Data()), green);
  }
}

TEST(HTMLPicture, FrameSetterWithoutBytesOnlyStoresTheValue) {
  THTMLPicture p;
  TFailingPlatform platform;
  TScopedPictureDecodingPlatform scope(platform);
  int changes = 0;
  p.OnFrameChange = [&](TObject*) { ++changes; };
  // With no bytes held there is nothing to decode: the platform is not asked for a block and
  // OnFrameChange stays silent.
  p.SetFrame(7);
  EXPECT_EQ(p.Frame(), 7);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(platform.blocks, 0);
  Load(p, RedBlueIcon());
  EXPECT_EQ(platform.decodes, 1);
  p.SetFrame(7);  // unchanged value: decoded again all the same
  p.SetFrame(-2);
  // One decoding from Load and one from each of the two setter calls. Load does not raise
  // OnFrameChange, hence only two changes.
  EXPECT_EQ(platform.decodes, 3);
  EXPECT_EQ(changes, 2);
}

TEST(HTMLPicture, LoadFromFileSwallowsEveryFailure) {
  TTempDir dir;
  auto icon = RedBlueIcon();
  String good = dir.File("GOOD.ICO", icon);
  String bad = dir.File("BAD.ICO", kGarbage);

  THTMLPicture p;
  p.LoadFromFile(good);
  EXPECT_FALSE(p.Empty());
  EXPECT_EQ(p.Width(), 32);

  // A file that cannot be opened: nothing raised, Empty, bytes unchanged.
  EXPECT_NO_THROW(p.LoadFromFile((dir.path / "MISSING.ICO").string()));
  // Empty turns true although the icon's bytes are still held, so Empty alone does not tell
  // whether Data() has content.
  EXPECT_TRUE(p.Empty());
  EXPECT_EQ(Bytes(p.Data()), icon);
  EXPECT_NO_THROW(p.LoadFromFile(dir.path.string()));  // a directory
  EXPECT_TRUE(p.Empty());

  // Undecodable content: nothing raised, Empty, the file's bytes held.
  THTMLPicture q;
  EXPECT_NO_THROW(q.LoadFromFile(bad));
  // The opposite of a failed LoadFromStream, which leaves Empty false. Both keep the undecodable
  // bytes.
  EXPECT_TRUE(q.Empty());
  EXPECT_EQ(Bytes(q.Data()), kGarbage);

  THTMLPicture fresh;
  EXPECT_NO_THROW(fresh.LoadFromFile((dir.path / "MISSING.ICO").string()));
  EXPECT_TRUE(fresh.Empty());
}

TEST(HTMLPicture, SaveToFileWritesTheHeldBytes) {
  TTempDir dir;
  auto icon = RedBlueIcon();
  THTMLPicture p;
  Load(p, icon);
  String out = (dir.path / "OUT.ICO").string();
  p.SaveToFile(out);
  THTMLPicture q;
  q.LoadFromFile(out);
  EXPECT_EQ(Bytes(q.Data()), icon);
  // The directory NO does not exist, so the file cannot be created. Unlike loading from a file,
  // saving passes the failure on.
  EXPECT_THROW(p.SaveToFile((dir.path / "NO" / "SUCH.ICO").string()), EFCreateError);
}

TEST(HTMLPicture, AssignCopiesBytesButNotSettings) {
  auto icon = RedBlueIcon();
  THTMLPicture source;
  Load(source, icon);
  source.SetStretch(true);
  source.SetFrame(3);
  source.SetURL("HTTP://X");
  source.SetID("ID");

  THTMLPicture target;
  Load(target, GreenIcon());
  // Differs from both the default 1 and the source's 3, so the value after Assign shows that Frame
  // is reset, not kept or copied.
  target.SetFrame(5);
  std::vector<std::string> events;
  target.OnFrameChange = [&](TObject*) { events.push_back("frame"); };
  target.OnChange = [&](TObject*) { events.push_back("change"); };
  target.Assign(&source);
  // The old bytes are decoded again for Frame 1 first, then the new ones arrive.
  EXPECT_EQ(events, (std::vector<std::string>{"frame", "change"}));
  EXPECT_EQ(Bytes(target.Data()), icon);
  EXPECT_FALSE(target.Empty());
  EXPECT_EQ(target.Frame(), 1);
  EXPECT_FALSE(target.Stretch());
  EXPECT_EQ(target.URL(), "");
  EXPECT_EQ(target.ID(), "");
  // Opaque red in ARGB order, the icon's left half. The target was green before, so the image was
  // decoded from the new bytes.
  EXPECT_EQ(target.Decoded()->Pixels()[0], 0xFFFF0000u);

  // The reset at the start of Assign must not clear the bytes that are about to be copied from the
  // same object.
  target.Assign(&target);  // itself: keeps its bytes
  EXPECT_EQ(Bytes(target.Data()), icon);
  EXPECT_FALSE(target.Empty());
}

TEST(HTMLPicture, AssignFromNoneOrAnotherClass) {
  THTMLPicture p;
  Load(p, RedBlueIcon());
  TPersistent other;
  // An unrelated class is accepted without an exception, unlike TPictureItem::Assign, which raises
  // EInvalidCast. The 3262 old bytes stay, only marked as Empty.
  EXPECT_NO_THROW(p.Assign(&other));
  EXPECT_TRUE(p.Empty());  // the reset happens, nothing more
  EXPECT_EQ(p.Data().ByteCount(), 3262u);

  // None goes further than an unrelated class: it also discards the held bytes.
  p.Assign(nullptr);
  EXPECT_TRUE(p.Empty());
  EXPECT_EQ(p.Data().ByteCount(), 0u);
}

TEST(HTMLPicture, AssignPassesDecodingFailuresOnAfterTakingTheBytes) {
  THTMLPicture bad;
  // The failed load still leaves the garbage in the source with Empty false, so Assign below has
  // bytes to copy and fails while decoding them.
  EXPECT_ANY_THROW(Load(bad, kGarbage));
  THTMLPicture p;
  EXPECT_TRUE(IsInvalidFormat(MessageOf([&] { p.Assign(&bad); })));
  EXPECT_FALSE(p.Empty());
  EXPECT_EQ(Bytes(p.Data()), kGarbage);
}

// Draws p into rect on a white 80 x 40 bitmap.
void DrawInto(TBitmap& target, THTMLPicture& p, const TRect& rect) {
  target.SetSize(80, 40);
  target.Canvas().StretchDraw(rect, &p);
}

TEST(HTMLPicture, DrawFillsTheRectangleWhateverStretchHolds) {
  THTMLPicture p;
  Load(p, RedBlueIcon());
  // The 32 pixel wide icon is doubled across, so its colour border at 16 lands on 4 + 16 * 2 = 36:
  // column 35 is red and 36 blue. Right and bottom are exclusive, so the last pixel filled is (67,
  // 37).
  const TRect rect{4, 6, 68, 38};  // 64 x 32: twice as wide as high
  for (bool stretch : {false, true}) {
    p.SetStretch(stretch);
    TBitmap b;
    DrawInto(b, p, rect);
    EXPECT_EQ(b.Pixel(4, 6), clRed) << stretch;
    EXPECT_EQ(b.Pixel(35, 37), clRed) << stretch;
    EXPECT_EQ(b.Pixel(36, 6), clBlue) << stretch;
    EXPECT_EQ(b.Pixel(67, 37), clBlue) << stretch;
    // Exactly the rectangle, nothing around it.
    EXPECT_EQ(b.Pixel(3, 20), clWhite) << stretch;
    EXPECT_EQ(b.Pixel(68, 20), clWhite) << stretch;
    EXPECT_EQ(b.Pixel(20, 5), clWhite) << stretch;
    EXPECT_EQ(b.Pixel(20, 38), clWhite) << stretch;
  }
  // Draw at a point uses the picture's own size.
  TBitmap at(80, 40);
  // At its own 32 x 32 size the picture covers columns 10 to 41 and rows 2 to 33, so column 42 is
  // the first one left white.
  at.Canvas().Draw(10, 2, &p);
  EXPECT_EQ(at.Pixel(10, 2), clRed);
  EXPECT_EQ(at.Pixel(41, 33), clBlue);
  EXPECT_EQ(at.Pixel(42, 20), clWhite);
}

TEST(HTMLPicture, EmptyOrUndecodedPictureDrawsNothing) {
  THTMLPicture p;
  TBitmap b;
  DrawInto(b, p, TRect{0, 0, 80, 40});
  EXPECT_EQ(b.Pixel(10, 10), clWhite);
  Load(p, RedBlueIcon());
  // Drawing has to respect the reset: the icon decoded just before must not show up.
  p.Assign(nullptr);  // Empty again
  DrawInto(b, p, TRect{0, 0, 80, 40});
  EXPECT_EQ(b.Pixel(10, 10), clWhite);
}

}  // namespace
