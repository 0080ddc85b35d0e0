/*
 * Supplies the three default steps of a decode, a zeroed block, a stream over it and the decoder
 * call, and holds the pointer that chooses which platform performs them. A failure to get memory
 * for the block or the stream comes back as null or false, so the caller can report each step.
 */
#include "PictureContainer/PictureDecoding.h"

#include <new>
#include <vector>

namespace {
TPictureDecodingPlatform defaultPlatform;
TPictureDecodingPlatform* current = &defaultPlatform;
}  // namespace

std::unique_ptr<TGlobalBlock> TGlobalBlock::Alloc(size_t size) {
  // At least one byte, so that an empty picture file still gets a block of its own.
  std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size ? size : 1]());
  if (!bytes) return nullptr;
  return std::unique_ptr<TGlobalBlock>(new (std::nothrow) TGlobalBlock(std::move(bytes), size));
}

std::unique_ptr<TGlobalBlock> TPictureDecodingPlatform::AllocBlock(size_t size) {
  return TGlobalBlock::Alloc(size);
}

bool TPictureDecodingPlatform::CreateStreamOnBlock(TGlobalBlock& block,
                                                   std::unique_ptr<TStream>& stream) {
  stream.reset(new (std::nothrow) TBlockStream(block));
  return stream != nullptr;
}

bool TPictureDecodingPlatform::LoadPicture(TStream& stream, size_t size,
                                           std::unique_ptr<TPictureImage>& picture,
                                           std::string& whyNot) {
  // A stream over memory is decoded in place; any other is read out first.
  if (auto* memory = dynamic_cast<TCustomMemoryStream*>(&stream)) {
    size_t at = size_t(memory->Position());
    size_t avail = at < memory->ByteCount() ? memory->ByteCount() - at : 0;
    // Never more than what is left: asked for 200 bytes at position 10 of 100, avail and n are
    // both 90.
    size_t n = size < avail ? size : avail;
    picture = TPictureImage::Decode(n ? memory->Memory() + at : nullptr, n, &whyNot);
    return picture != nullptr;
  }
  std::vector<uint8_t> bytes(size);
  size_t got = 0;
  while (got < size) {
    size_t n = stream.Read(bytes.data() + got, size - got);
    // A read may give fewer bytes than asked, so the loop goes on until size is reached or a read
    // gives 0.
    if (n == 0) break;
    got += n;
  }
  picture = TPictureImage::Decode(got ? bytes.data() : nullptr, got, &whyNot);
  return picture != nullptr;
}

TPictureDecodingPlatform& PictureDecodingPlatform() { return *current; }

TScopedPictureDecodingPlatform::TScopedPictureDecodingPlatform(TPictureDecodingPlatform& platform)
    : previous_(current) {
  current = &platform;
}

// Nested scopes must end in reverse order, or an ended scope's platform could come back.
TScopedPictureDecodingPlatform::~TScopedPictureDecodingPlatform() { current = previous_; }
