// Streams: memory, read-only memory, files; exact reads and writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "surface/core/Streams.h"

namespace {

TEST(MemoryStream, WritesGrowAndSeeksMove) {
  TMemoryStream s;
  s.WriteBuffer("hello", 5);
  EXPECT_EQ(s.Size(), 5);
  EXPECT_EQ(s.Position(), 5);
  s.SetPosition(1);
  // Overwrites in place from offset 1: two bytes change and the size stays 5.
  s.WriteBuffer("EL", 2);
  EXPECT_EQ(String(s.Buffer().begin(), s.Buffer().end()), "hELlo");
  EXPECT_EQ(s.Seek(-2, soEnd), 3);
  char two[2];
  s.ReadBuffer(two, 2);
  EXPECT_EQ(String(two, 2), "lo");
  EXPECT_EQ(s.Read(two, 2), 0u);  // at the end
  EXPECT_THROW(s.Seek(-1, soBeginning), EStreamError);
  EXPECT_EQ(s.Position(), 5);  // a refused seek does not move
  s.Seek(2, soEnd);            // past the end, then a write fills the gap with zeros
  // Position 7 is two past the end at 5, so this byte lands at offset 7: size 8, with zeros at 5
  // and 6.
  s.WriteBuffer("!", 1);
  EXPECT_EQ(s.Size(), 8);
  EXPECT_EQ(s.Buffer()[5], 0);
  // Cuts below the position, which was 8 and is pulled back to the new end.
  s.SetSize(2);
  EXPECT_EQ(s.Position(), 2);
  s.Clear();
  EXPECT_EQ(s.Size(), 0);
}

TEST(MemoryStream, ShortReadBufferNamesWhatWasMissing) {
  TMemoryStream s;
  s.WriteBuffer("abc", 3);
  s.SetPosition(1);
  char buf[8];
  try {
    // From position 1 of 3 bytes only 2 are left, and the exact read throws rather than return
    // them short.
    s.ReadBuffer(buf, 8);
    FAIL() << "no error";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Stream read error: 8 bytes wanted, 2 available");
  }
}

TEST(MemoryStream, LoadFromStreamReadsTheWholeSourceFromItsStart) {
  TMemoryStream source;
  source.WriteBuffer("0123456789", 10);
  source.SetPosition(7);
  TMemoryStream copy;
  copy.LoadFromStream(source);
  // All 10 bytes, not the 3 after position 7; the copy is left at 0, ready to be read.
  EXPECT_EQ(copy.Size(), 10);
  EXPECT_EQ(copy.Position(), 0);
  // Loading from itself keeps the content.
  copy.LoadFromStream(copy);
  EXPECT_EQ(String(copy.Buffer().begin(), copy.Buffer().end()), "0123456789");
}

TEST(FileStream, OpensExactlyTheGivenPath) {
  // The process id keeps runs at the same time out of each other's directory.
  auto dir = std::filesystem::temp_directory_path() / ("htmstreams_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  String path = (dir / "a b;$(echo x).bin").string();  // no shell sees this name
  {
    TFileStream out(path, fmCreate);
    out.WriteBuffer("data", 4);
  }
  EXPECT_TRUE(std::filesystem::exists(path));
  TMemoryStream in;
  in.LoadFromFile(path);
  EXPECT_EQ(in.Size(), 4);
  EXPECT_THROW(TFileStream((dir / "missing").string(), fmOpenRead), EFOpenError);
  EXPECT_THROW(TFileStream(dir.string(), fmOpenRead), EFOpenError);  // a directory
  // Creating a file does not create its missing parent directory.
  EXPECT_THROW(TFileStream((dir / "no" / "x").string(), fmCreate), EFCreateError);
  EXPECT_THROW(TFileStream("~/" + path.substr(1), fmOpenRead), EFOpenError);
  std::filesystem::remove_all(dir);
}

TEST(FileStream, FifoWithoutWriterDoesNotHang) {
  auto dir = std::filesystem::temp_directory_path() / ("htmfifo_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  String path = (dir / "pipe").string();
  // A plain read-only open of a pipe waits for a writer, and none comes here, so a blocking open
  // would hang the test.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  TMemoryStream m;
  EXPECT_THROW(m.LoadFromFile(path), EStreamError);  // cannot be sized; opening did not block
  std::filesystem::remove_all(dir);
}

}  // namespace
