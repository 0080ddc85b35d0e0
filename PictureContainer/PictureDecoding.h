#pragma once
// The platform steps that turn a picture file held in memory into a decoded
// picture: a movable memory block as long as the file, a stream over the block,
// and the picture decoder reading from that stream. Each step can fail on its
// own, and THTMLPicture::DecodeStream reports each failure with its own message.
//
// The steps are virtual so that a test can put a platform in place whose block
// allocation or stream creation fails.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "surface/core/Streams.h"
#include "surface/raster/PictureImage.h"

// A movable memory block; its bytes are zero until written.
class TGlobalBlock {
 public:
  // Null when the memory cannot be had.
  static std::unique_ptr<TGlobalBlock> Alloc(size_t size);
  uint8_t* Lock() { return bytes_.get(); }
  size_t Size() const { return size_; }

 private:
  TGlobalBlock(std::unique_ptr<uint8_t[]> bytes, size_t size) : bytes_(std::move(bytes)), size_(size) {}
  std::unique_ptr<uint8_t[]> bytes_;
  size_t size_;
};

// A read-only stream over a memory block that it does not own.
class TBlockStream : public TCustomMemoryStream {
 public:
  explicit TBlockStream(TGlobalBlock& block) { SetPointer(block.Lock(), block.Size()); }
};

class TPictureDecodingPlatform {
 public:
  virtual ~TPictureDecodingPlatform() = default;
  // A block of size bytes; null when there is no memory for it.
  virtual std::unique_ptr<TGlobalBlock> AllocBlock(size_t size);
  // False when no stream can be made; true with stream left null when the
  // platform reports success without giving one.
  virtual bool CreateStreamOnBlock(TGlobalBlock& block, std::unique_ptr<TStream>& stream);
  // Reads size bytes from stream and decodes them. False when the bytes are
  // rejected, with whyNot saying why in words; true with picture left null when the
  // decoder gives no picture.
  virtual bool LoadPicture(TStream& stream, size_t size, std::unique_ptr<TPictureImage>& picture,
                           std::string& whyNot);
};

// The platform that pictures decode with.
TPictureDecodingPlatform& PictureDecodingPlatform();

// Puts another platform in place for its lifetime (tests).
class TScopedPictureDecodingPlatform {
 public:
  explicit TScopedPictureDecodingPlatform(TPictureDecodingPlatform& platform);
  ~TScopedPictureDecodingPlatform();
  TScopedPictureDecodingPlatform(const TScopedPictureDecodingPlatform&) = delete;
  TScopedPictureDecodingPlatform& operator=(const TScopedPictureDecodingPlatform&) = delete;

 private:
  TPictureDecodingPlatform* previous_;
};
