// A picture container in form data: the exact bytes of its items, and reading
// them back.
#include <gtest/gtest.h>

#include "PictureContainer/PictureStreaming.h"
#include "PictureTestSupport.h"
#include "surface/streaming/Reader.h"
#include "surface/streaming/Writer.h"
#include "tests/support/IconFile.h"

using namespace picturetest;

namespace {

std::vector<uint8_t> Icon(uint32_t rgb) {
  return testsupport::MakeIcon32x24([rgb](int x, int) { return x < 3 ? 0 : rgb; }, [](int, int) { return false; });
}

// Builds expected bytes by hand.
struct TBytes {
  std::vector<uint8_t> b;
  TBytes& U8(std::initializer_list<int> v) {
    for (int x : v) b.push_back(uint8_t(x));
    return *this;
  }
  // Writes one length byte and then the characters, which is right up to 255 characters only. The
  // 300-character name further down is therefore put together from U8 and Raw.
  TBytes& Str(const std::string& s) {
    b.push_back(uint8_t(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  TBytes& Raw(const std::vector<uint8_t>& v) {
    // Byte by byte: GCC 12 at -O3 misreads a range insert here as out of bounds.
    for (uint8_t x : v) b.push_back(x);
    return *this;
  }
};

const char* const kNames[] = {"BOX", "BLOCKS", "FLOPPY", "SCREEN"};

void FillDemoContainer(TPictureContainer& c) {
  c.SetName("PictureContainer1");
  c.SetLeft(184);
  c.SetTop(64);
  uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
  for (int i = 0; i < 4; ++i) {
    TPictureItem* item = c.Items()->Add();
    item->SetName(kNames[i]);
    Load(*item->Picture(), Icon(colours[i]));
  }
}

std::vector<uint8_t> Write(TComponent& root) {
  TMemoryStream out;
  TWriter writer(out);
  writer.WriteRootComponent(root);
  return out.Buffer();
}

void Read(TComponent& root, const std::vector<uint8_t>& bytes) {
  TMemoryStream in;
  in.LoadFromBuffer(bytes.data(), bytes.size());
  TReader reader(in);
  reader.ReadRootComponent(root);
}

TEST(ContainerStreaming, ItemsAreWrittenExactly) {
  TPictureContainer c(nullptr);
  FillDemoContainer(c);
  TBytes expected;
  expected.Raw({'T', 'P', 'F', '0'}).Str("TPictureContainer").Str("PictureContainer1");
  // 0x0E opens the collection and 0x01 each item; a zero byte ends an item's properties and one
  // more ends the collection.
  expected.Str("Items").U8({0x0E});
  for (int i = 0; i < 4; ++i) {
    expected.U8({0x01});
    expected.Str("Picture.Stretch").U8({0x08});
    expected.Str("Picture.Frame").U8({0x02, 0x01});
    // The four bytes after the binary tag 0x0A are the length, low byte first: 0x00000CBE is 3262,
    // the size of each icon.
    expected.Str("Picture.Data").U8({0x0A, 0xBE, 0x0C, 0x00, 0x00}).Raw(Bytes(c.Items()->Items(i)->Picture()->Data()));
    expected.Str("Name").U8({0x06}).Str(kNames[i]);
    expected.Str("Tag").U8({0x02, 0x00});
    expected.U8({0x00});
  }
  expected.U8({0x00});
  // 184 does not fit a signed byte, whose largest value is 127, so it takes tag 0x03 and two
  // bytes, low byte first. 64 fits and takes tag 0x02 and one byte.
  expected.Str("Left").U8({0x03, 0xB8, 0x00});
  expected.Str("Top").U8({0x02, 0x40});
  // One zero ends the component's properties, the other its empty list of child components.
  expected.U8({0x00, 0x00});
  EXPECT_EQ(Write(c), expected.b);
}

TEST(ContainerStreaming, ReadBackHoldsTheSameItemsAndBytes) {
  TPictureContainer source(nullptr);
  FillDemoContainer(source);
  // A negative value too large for one byte has to survive, and only this item gets it, so a tag
  // landing on another item shows.
  source.Items()->Items(2)->SetTag(-300);
  auto stored = Write(source);

  TPictureContainer copy(nullptr);
  Read(copy, stored);
  EXPECT_EQ(copy.Name(), "PictureContainer1");
  EXPECT_EQ(copy.Left(), 184);
  EXPECT_EQ(copy.Top(), 64);
  ASSERT_EQ(copy.Items()->Count(), 4);
  for (int i = 0; i < 4; ++i) {
    TPictureItem* item = copy.Items()->Items(i);
    EXPECT_EQ(item->Name(), kNames[i]);
    EXPECT_EQ(item->Tag(), i == 2 ? -300 : 0);
    THTMLPicture* p = item->Picture();
    EXPECT_EQ(Bytes(p->Data()), Bytes(source.Items()->Items(i)->Picture()->Data()));
    // This is the length written by hand as BE 0C 00 00 in the exact-bytes test: 0x0CBE is 3262.
    EXPECT_EQ(p->Data().ByteCount(), 3262u);
    EXPECT_FALSE(p->Empty());
    EXPECT_EQ(p->Width(), 32);
    EXPECT_EQ(p->Height(), 32);
    EXPECT_EQ(p->ImageWidth(), 32);
    EXPECT_EQ(p->ImageHeight(), 32);
    EXPECT_EQ(p->Frame(), 1);
    EXPECT_FALSE(p->Stretch());
  }
  EXPECT_EQ(copy.PictureByName("FLOPPY"), copy.Items()->Items(2)->Picture());
  EXPECT_EQ(Write(copy), stored);  // byte for byte
}

// A picture without bytes gets no Picture.Data entry at all, while Left and Top are written even
// when they are 0.
TEST(ContainerStreaming, EmptyPictureWritesNoDataAndSettingsRoundTrip) {
  TPictureContainer c(nullptr);
  c.SetName("C");
  TPictureItem* item = c.Items()->Add();
  item->SetName(String(300, 'N'));  // a long name takes a 32-bit length
  item->Picture()->SetStretch(true);
  item->Picture()->SetFrame(70000);
  item->SetTag(INT32_MIN);
  auto stored = Write(c);
  TBytes expected;
  expected.Raw({'T', 'P', 'F', '0'}).Str("TPictureContainer").Str("C").Str("Items").U8({0x0E, 0x01});
  expected.Str("Picture.Stretch").U8({0x09});
  // 70000 is above 32767, so it takes the four-byte form: 0x00011170 is stored as 70 11 01 00.
  expected.Str("Picture.Frame").U8({0x04, 0x70, 0x11, 0x01, 0x00});
  // 300 is 0x12C, stored in four bytes as 2C 01 00 00 after tag 0x0C, where a short string has tag
  // 0x06 and one length byte.
  expected.Str("Name").U8({0x0C, 0x2C, 0x01, 0x00, 0x00}).Raw(std::vector<uint8_t>(300, 'N'));
  expected.Str("Tag").U8({0x04, 0x00, 0x00, 0x00, 0x80});
  expected.U8({0x00, 0x00});
  expected.Str("Left").U8({0x02, 0x00}).Str("Top").U8({0x02, 0x00}).U8({0x00, 0x00});
  EXPECT_EQ(stored, expected.b);

  TPictureContainer copy(nullptr);
  Read(copy, stored);
  ASSERT_EQ(copy.Items()->Count(), 1);
  THTMLPicture* p = copy.Items()->Items(0)->Picture();
  EXPECT_TRUE(p->Empty());
  EXPECT_TRUE(p->Stretch());
  EXPECT_EQ(p->Frame(), 70000);
  EXPECT_EQ(copy.Items()->Items(0)->Name(), String(300, 'N'));
  EXPECT_EQ(copy.Items()->Items(0)->Tag(), INT32_MIN);
}

TEST(ContainerStreaming, FrameIsSetBeforeDataSoDataDecodesThatFrame) {
  // Frame comes before Data in the stored order: the first decoding already
  // shows the stored frame.
  TPictureContainer c(nullptr);
  c.SetName("C");
  TPictureItem* item = c.Items()->Add();
  item->SetName("ANIM");
  std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
  for (int f = 0; f < 2; ++f) {
    // Each frame is a single pixel at column f * 2 and row f, so the second lies at (2, 1), the
    // position checked at the end. The data bytes 0x44 0x01 hold the 3-bit codes 4, 0 and 5:
    // clear, colour 0, end.
    for (int x : {0x21, 0xF9, 0x04, 0, 0, 0, 0, 0, 0x2C, f * 2, 0, f, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0})
      gif.push_back(uint8_t(x));
  }
  gif.push_back(0x3B);
  Load(*item->Picture(), gif);
  item->Picture()->SetFrame(2);
  auto stored = Write(c);
  TPictureContainer copy(nullptr);
  Read(copy, stored);
  THTMLPicture* p = copy.Items()->Items(0)->Picture();
  EXPECT_EQ(p->Frame(), 2);
  EXPECT_EQ(p->CountFrames(), 2);
  EXPECT_EQ(p->FrameLeft(), 2);
  EXPECT_EQ(p->FrameTop(), 1);
}

TEST(ContainerStreaming, CutShortAnywhereRaisesAndLeaksNothing) {
  TPictureContainer source(nullptr);
  FillDemoContainer(source);
  auto stored = Write(source);
  // Every proper prefix is refused with a read error (under LeakSanitizer, with
  // nothing left behind).
  for (size_t n = 0; n < stored.size(); n += (n < 200 || n > stored.size() - 200) ? 1 : 97) {
    std::vector<uint8_t> cut(stored.begin(), stored.begin() + long(n));
    // A new target for each length, so nothing left by one failed reading can affect the next.
    TPictureContainer target(nullptr);
    try {
      Read(target, cut);
      ADD_FAILURE() << "no error at length " << n;
    } catch (const EReadError& e) {
      EXPECT_NE(e.Message().find("cut short"), std::string::npos) << n << ": " << e.Message();
    }
    // The loading state has to be cleared on the way out of a failed reading too, not just after a
    // complete one.
    EXPECT_FALSE(target.InState(csLoading)) << n;
  }
}

TEST(ContainerStreaming, MalformedDataNamesWhatWasWrong) {
  TPictureContainer source(nullptr);
  source.SetName("C");
  TPictureItem* item = source.Items()->Add();
  item->SetName("X");
  auto stored = Write(source);
  // Works on a copy and swaps the first match only. Each replacement below is as long as the text
  // it replaces, which keeps the offsets of everything after it unchanged.
  auto replace = [&](const std::string& from, const std::string& to) {
    std::string s(stored.begin(), stored.end());
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    s.replace(at, from.size(), to);
    return std::vector<uint8_t>(s.begin(), s.end());
  };
  // Offsets count from the start of the data. An unknown property is reported at its length byte
  // and a bad value at its tag: the tag of Items is at 30, its first item at 31, and
  // Picture.Stretch begins at 32 with its tag 16 bytes on, at 48.
  struct Case {
    std::vector<uint8_t> bytes;
    const char* message;
  } cases[] = {
      {replace("TPF0", "TPF1"), "Invalid form data: the signature TPF0 is missing at offset 0"},
      {replace("\x04Name", "\x04Nome"), "Unknown property Items[0].Nome in C at offset 65"},
      {replace("\x0DPicture.Frame\x02", "\x0DPicture.Frame\x11"), "Bad value tag 0x11 for property Items[0].Picture.Frame of C at offset 63"},
      {replace("\x0FPicture.Stretch\x08", "\x0FPicture.Stretch\x02"), "Bad value tag 0x02 for property Items[0].Picture.Stretch of C at offset 48"},
      {replace("\x0FPicture.Stretch", "\x0FPicturX.Stretch"), "Unknown property Items[0].PicturX.Stretch in C at offset 32"},
      {replace("\x11TPictureContainer", "\x11TPictureContaineX"), "Form data holds a TPictureContaineX, not a TPictureContainer at offset 4"},
      {replace("Items\x0E\x01", "Items\x0E\x05"), "Bad value tag 0x05 for property Items of C at offset 31"},
      {replace("Items\x0E", "Items\x01"), "Bad value tag 0x01 for property Items of C at offset 30"},
  };
  for (const Case& c : cases) {
    TPictureContainer target(nullptr);
    try {
      Read(target, c.bytes);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

// A picture keeps bytes it could not decode, so they are written like any others and the failure
// comes up again when they are read back.
TEST(ContainerStreaming, UndecodableDataPassesTheDecodingFailureOn) {
  TPictureContainer source(nullptr);
  source.SetName("C");
  TPictureItem* item = source.Items()->Add();
  std::vector<uint8_t> junk(40, 'j');
  EXPECT_ANY_THROW(Load(*item->Picture(), junk));  // held, not Empty, not decoded
  auto stored = Write(source);
  TPictureContainer target(nullptr);
  // The reader names the property and where its value is stored, after the decoder's reason.
  try {
    Read(target, stored);
    ADD_FAILURE() << "no error";
  } catch (const EReadError& e) {
    // The value of Picture.Frame ends at offset 64. The length byte of Picture.Data is at 65, its
    // 12 characters run from 66 to 77, and the value's tag follows at 78.
    EXPECT_EQ(e.Message(),
              "Could not load image. Invalid format (the bytes are no icon, BMP, GIF, JPEG or PNG file) "
              "for property Items[0].Picture.Data of C at offset 78");
  }
}

}  // namespace
