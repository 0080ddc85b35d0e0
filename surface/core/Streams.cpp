/*
 * Turns partial, origin-based reads and writes into exact transfers, over memory or over a file
 * descriptor. TStream builds its sizing, buffer and copy helpers on the virtual Read, Write and
 * Seek, so a derived stream gets them by supplying those three. The memory streams read through a
 * pointer, size and position they share; TMemoryStream owns the bytes behind that pointer and must
 * call Sync after each change to its vector. Failures leave as exceptions derived from
 * EStreamError.
 */
#include "surface/core/Streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

// Measures by seeking to the end and back, so the stream must be seekable; the position is put
// back before returning.
int64_t TStream::Size() {
  int64_t here = Seek(0, soCurrent);
  int64_t end = Seek(0, soEnd);
  Seek(here, soBeginning);
  return end;
}

void TStream::SetSize(int64_t) { throw EStreamError("Stream size cannot be changed"); }

// Read may deliver less than asked, so this loops until count is reached, and only a return of 0
// counts as failure. Bytes fetched before the failure stay in buffer and the position stays
// advanced.
void TStream::ReadBuffer(void* buffer, size_t count) {
  size_t done = 0;
  auto* out = static_cast<uint8_t*>(buffer);
  while (done < count) {
    size_t n = Read(out + done, count - done);
    if (n == 0) throw EReadError("Stream read error: " + std::to_string(count) + " bytes wanted, " +
                                 std::to_string(done) + " available");
    done += n;
  }
}

void TStream::WriteBuffer(const void* buffer, size_t count) {
  size_t done = 0;
  const auto* in = static_cast<const uint8_t*>(buffer);
  while (done < count) {
    size_t n = Write(in + done, count - done);
    if (n == 0) throw EWriteError("Stream write error: " + std::to_string(count) +
                                  " bytes to write, " + std::to_string(done) + " written");
    done += n;
  }
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  // Data passes through this fixed chunk, so memory use does not grow with count: 150000 bytes go
  // as 65536, 65536 and 18928. If source runs out, ReadBuffer throws and the chunks already
  // written remain.
  uint8_t chunk[64 * 1024];
  int64_t left = count;
  while (left > 0) {
    size_t n = size_t(std::min<int64_t>(left, int64_t(sizeof chunk)));
    source.ReadBuffer(chunk, n);
    WriteBuffer(chunk, n);
    left -= int64_t(n);
  }
  return count;
}

// A new position from offset and origin, refused when it would fall before the start.
static int64_t NewPosition(int64_t offset, TSeekOrigin origin, int64_t current, int64_t size) {
  // With size 10, soEnd and offset -3 give 7.
  int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? current : size;
  // The upper bound is tested by subtraction, because base + offset itself could overflow.
  if ((offset < 0 && base + offset < 0) ||
      (offset > 0 && base > std::numeric_limits<int64_t>::max() - offset))
    throw EStreamError("Seek before the start of the stream");
  return base + offset;
}

void TCustomMemoryStream::SetPointer(const uint8_t* data, size_t size) {
  data_ = data;
  size_ = size;
}

size_t TCustomMemoryStream::Read(void* buffer, size_t count) {
  // Seek may leave the position past the end, so this test must come before the unsigned
  // subtraction below, which would wrap.
  if (position_ >= size_) return 0;
  size_t n = std::min(count, size_ - position_);
  if (n) std::memcpy(buffer, data_ + position_, n);
  position_ += n;
  return n;
}

size_t TCustomMemoryStream::Write(const void*, size_t) { return 0; }

int64_t TCustomMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t pos = NewPosition(offset, origin, int64_t(position_), int64_t(size_));
  if (uint64_t(pos) > std::numeric_limits<size_t>::max()) throw EStreamError("Seek out of range");
  position_ = size_t(pos);
  return pos;
}

size_t TMemoryStream::Write(const void* buffer, size_t count) {
  if (count == 0) return 0;
  if (position_ > bytes_.max_size() - count) throw EWriteError("Stream too large");
  size_t end = position_ + count;
  // Writing past the end zero-fills the gap: with 4 bytes held and position 10, writing 2 makes
  // the size 12 and bytes 4 to 9 zero.
  if (end > bytes_.size()) bytes_.resize(end);
  std::memcpy(bytes_.data() + position_, buffer, count);
  position_ = end;
  // The resize may have moved the storage, so the base class needs the new pointer and size.
  Sync();
  return count;
}

void TMemoryStream::SetSize(int64_t size) {
  if (size < 0 || uint64_t(size) > bytes_.max_size()) throw EStreamError("Invalid stream size");
  bytes_.resize(size_t(size));
  // Shrinking pulls the position back to the new end; growing adds zero bytes and leaves it alone.
  if (position_ > bytes_.size()) position_ = bytes_.size();
  Sync();
}

void TMemoryStream::Clear() {
  // Swapping with an empty vector releases the storage, which clear() would keep as capacity.
  std::vector<uint8_t>().swap(bytes_);
  position_ = 0;
  Sync();
}

void TMemoryStream::LoadFromBuffer(const void* data, size_t size) {
  const auto* in = static_cast<const uint8_t*>(data);
  std::vector<uint8_t> fresh(in, in + size);  // data may point into our own bytes
  bytes_.swap(fresh);
  position_ = 0;
  Sync();
}

void TMemoryStream::LoadFromStream(TStream& stream) {
  // Read into a fresh buffer first, so that loading a stream over our own bytes,
  // or one that fails half-way, leaves the content as it was.
  stream.SetPosition(0);
  int64_t size = stream.Size();
  if (size < 0 || uint64_t(size) > bytes_.max_size()) throw EReadError("Invalid stream size");
  std::vector<uint8_t> fresh(static_cast<size_t>(size));
  stream.ReadBuffer(fresh.data(), fresh.size());
  bytes_.swap(fresh);
  position_ = 0;
  Sync();
}

void TMemoryStream::LoadFromFile(const String& fileName) {
  TFileStream file(fileName, fmOpenRead);
  LoadFromStream(file);
}

void TMemoryStream::SaveToStream(TStream& stream) const {
  if (!bytes_.empty()) stream.WriteBuffer(bytes_.data(), bytes_.size());
}

// fmCreate truncates the file before anything is written, so a failed write leaves it incomplete.
void TMemoryStream::SaveToFile(const String& fileName) const {
  TFileStream file(fileName, fmCreate);
  SaveToStream(file);
}

TFileStream::TFileStream(const String& fileName, unsigned mode) : fileName_(fileName) {
  // fmCreate is compared whole and first: its low two bits are 0, so the mask below would take it
  // for fmOpenRead.
  if (mode == fmCreate) {
    fd_ = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0)
      throw EFCreateError("Cannot create file \"" + fileName + "\". " + std::strerror(errno));
    return;
  }
  int access = (mode & 3) == fmOpenWrite ? O_WRONLY : (mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY;
  // O_NONBLOCK only for the open itself: a FIFO without a writer must not hang us.
  fd_ = ::open(fileName.c_str(), access | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) throw EFOpenError("Cannot open file \"" + fileName + "\". " + std::strerror(errno));
  // A directory opens but has no bytes (and reports a nonsense size).
  struct stat info {};
  // The descriptor is closed by hand because a destructor does not run for an object whose
  // constructor throws.
  if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    throw EFOpenError("Cannot open file \"" + fileName + "\". " + std::strerror(EISDIR));
  }
  // Back to blocking mode; otherwise a read with no data ready would fail with EAGAIN, which Read
  // reports as an error.
  int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

// A call interrupted by a signal is retried, so 0 is left to mean end of file.
size_t TFileStream::Read(void* buffer, size_t count) {
  for (;;) {
    ssize_t n = ::read(fd_, buffer, count);
    if (n >= 0) return size_t(n);
    if (errno == EINTR) continue;
    throw EReadError("Cannot read file \"" + fileName_ + "\". " + std::strerror(errno));
  }
}

size_t TFileStream::Write(const void* buffer, size_t count) {
  for (;;) {
    ssize_t n = ::write(fd_, buffer, count);
    if (n >= 0) return size_t(n);
    if (errno == EINTR) continue;
    throw EWriteError("Cannot write file \"" + fileName_ + "\". " + std::strerror(errno));
  }
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
  off_t pos = ::lseek(fd_, off_t(offset), whence);
  if (pos < 0) throw EStreamError("Cannot seek in file \"" + fileName_ + "\". " + std::strerror(errno));
  return int64_t(pos);
}

// ftruncate does not move the file offset, so after shrinking the position can lie past the end,
// unlike in TMemoryStream.
void TFileStream::SetSize(int64_t size) {
  if (size < 0 || ::ftruncate(fd_, off_t(size)) != 0)
    throw EStreamError("Cannot set the size of file \"" + fileName_ + "\"");
}
