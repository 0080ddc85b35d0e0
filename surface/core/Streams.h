#pragma once
// Byte streams: the abstract TStream, a growable in-memory stream, a read-only
// stream over bytes someone else owns, and a file stream.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "surface/core/Component.h"
#include "surface/core/Exception.h"
#include "surface/core/Export.h"
#include "surface/core/Strings.h"

// Raised when a stream cannot give or take the bytes asked for.
class HTM_API EStreamError : public Exception {
 public:
  using Exception::Exception;
};
class HTM_API EReadError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class HTM_API EWriteError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class HTM_API EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class HTM_API EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };
constexpr TSeekOrigin soBeginning = TSeekOrigin::soBeginning;
constexpr TSeekOrigin soCurrent = TSeekOrigin::soCurrent;
constexpr TSeekOrigin soEnd = TSeekOrigin::soEnd;

class HTM_API TStream : public TObject {
 public:
  // Reads up to count bytes; returns how many were read (0 at the end).
  virtual size_t Read(void* buffer, size_t count) = 0;
  // Writes up to count bytes; returns how many were written.
  virtual size_t Write(const void* buffer, size_t count) = 0;
  // Moves the position and returns the new one. A position before the start is
  // refused with EStreamError; one past the end is allowed (a write there extends).
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

  int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(int64_t pos) { Seek(pos, soBeginning); }
  virtual int64_t Size();
  virtual void SetSize(int64_t size);

  // Exactly count bytes, or EReadError / EWriteError.
  void ReadBuffer(void* buffer, size_t count);
  void WriteBuffer(const void* buffer, size_t count);
  // Copies count bytes from source at its position (count 0: all of source from its start).
  int64_t CopyFrom(TStream& source, int64_t count);
};

// A stream over a byte range owned elsewhere; it can be read and moved in, not written.
class HTM_API TCustomMemoryStream : public TStream {
 public:
  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return int64_t(size_); }

  const uint8_t* Memory() const { return data_; }
  size_t ByteCount() const { return size_; }

 protected:
  void SetPointer(const uint8_t* data, size_t size);
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t position_ = 0;
};

// A growable stream held in memory.
class HTM_API TMemoryStream : public TCustomMemoryStream {
 public:
  TMemoryStream() = default;
  TMemoryStream(const TMemoryStream&) = delete;
  TMemoryStream& operator=(const TMemoryStream&) = delete;

  size_t Write(const void* buffer, size_t count) override;
  void SetSize(int64_t size) override;
  void Clear();
  // Replaces the content with a copy of size bytes at data; the position goes to 0.
  void LoadFromBuffer(const void* data, size_t size);
  // Replaces the content with all of stream, read from its start.
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const String& fileName);
  // Writes the whole content at stream's current position.
  void SaveToStream(TStream& stream) const;
  void SaveToFile(const String& fileName) const;

  uint8_t* Bytes() { return bytes_.data(); }
  const std::vector<uint8_t>& Buffer() const { return bytes_; }

 private:
  void Sync() { SetPointer(bytes_.data(), bytes_.size()); }
  std::vector<uint8_t> bytes_;
};

enum TFileMode : unsigned {
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmCreate = 0xFF00,  // create, or truncate an existing file, for reading and writing
};

// A stream over a file. The path is opened exactly as given: no shell, no
// expansion of "~" or variables.
class HTM_API TFileStream : public TStream {
 public:
  TFileStream(const String& fileName, unsigned mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t size) override;
  const String& FileName() const { return fileName_; }

 private:
  String fileName_;
  int fd_ = -1;
};
