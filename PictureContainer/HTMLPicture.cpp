/*
 * Loads picture bytes from files, streams, resources, form data or another picture, decodes them
 * and draws the result. The file and stream loads run ReplaceBytes and then LoadingTail, which
 * clears the empty flag and calls DecodeStream; a resource is loaded as a stream. DecodeStream
 * works from the held bytes and the chosen frame, so SetFrame can show another GIF frame without a
 * new load.
 */
#include "PictureContainer/HTMLPicture.h"

#include "PictureContainer/DownLoadThread.h"
#include "PictureContainer/GifFrames.h"
#include "PictureContainer/PictureDecoding.h"
#include "surface/canvas/Canvas.h"

THTMLPicture::THTMLPicture() = default;

THTMLPicture::~THTMLPicture() = default;

void THTMLPicture::ReplaceBytes(TStream& source) {
  stream_.LoadFromStream(source);
  // The count belongs to the bytes it was made from.
  frameCount_ = -1;
}

void THTMLPicture::LoadingTail(bool raiseChange) {
  isEmpty_ = false;
  DecodeStream();
  if (raiseChange) Changed();
}

void THTMLPicture::Assign(const TPersistent* source) {
  isEmpty_ = true;
  ipicture_.reset();
  frameCount_ = -1;
  SetFrame(1);
  if (!source) {
    stream_.Clear();
    return;
  }
  if (auto* picture = dynamic_cast<const THTMLPicture*>(source)) {
    stream_.LoadFromBuffer(picture->stream_.Memory(), picture->stream_.ByteCount());
    // Needed a second time: SetFrame above may have decoded the old bytes and counted their
    // frames, and this path does not go through ReplaceBytes.
    frameCount_ = -1;
    LoadingTail(true);
  }
}

void THTMLPicture::Draw(TCanvas& canvas, const TRect& rect) {
  // Both tests count: when a file cannot be opened, isEmpty_ is true while an older decoded
  // picture may remain; when a stream's bytes are rejected, isEmpty_ is false with nothing
  // decoded.
  if (Empty() || !ipicture_) return;
  int hmWidth = ipicture_->HimetricWidth();
  int hmHeight = ipicture_->HimetricHeight();
  // From the bottom edge with a negative height: upright, filling rect exactly.
  ipicture_->Render(canvas.Handle(), rect.Left, rect.Bottom, rect.Right - rect.Left,
                    -(rect.Bottom - rect.Top), 0, 0, hmWidth, hmHeight);
}

int THTMLPicture::Width() const {
  if (!ipicture_) return 0;
  // Himetric units are hundredths of a millimetre, 2540 to the inch: a width of 5080 at 96 pixels
  // per inch gives 5080 * 96 / 2540 = 192 pixels.
  return MulDiv(ipicture_->HimetricWidth(), logPixX_, 2540);
}

int THTMLPicture::Height() const {
  if (!ipicture_) return 0;
  return MulDiv(ipicture_->HimetricHeight(), logPixY_, 2540);
}

int THTMLPicture::ImageWidth() const {
  if (!ipicture_) return 0;
  // A GIF frame can be smaller than its logical screen, so a nonzero screen width wins;
  // DecodeStream leaves it 0 for other formats.
  return gifScreenWidth_ != 0 ? gifScreenWidth_ : Width();
}

int THTMLPicture::ImageHeight() const {
  if (!ipicture_) return 0;
  return gifScreenHeight_ != 0 ? gifScreenHeight_ : Height();
}

void THTMLPicture::LoadFromFile(const String& fileName) {
  try {
    TFileStream file(fileName, fmOpenRead);
    ReplaceBytes(file);
    LoadingTail(true);
  } catch (...) {
    isEmpty_ = true;
  }
}

void THTMLPicture::SaveToFile(const String& fileName) const {
  TFileStream file(fileName, fmCreate);
  SaveToStream(&file);
}

void THTMLPicture::LoadFromStream(TStream* stream) {
  if (!stream) return;
  ReplaceBytes(*stream);
  LoadingTail(true);
}

void THTMLPicture::SaveToStream(TStream* stream) const {
  if (stream) stream_.SaveToStream(*stream);
}

void THTMLPicture::ReadData(TStream* stream) {
  if (!stream) return;
  ReplaceBytes(*stream);
  LoadingTail(false);
}

void THTMLPicture::WriteData(TStream* stream) const { SaveToStream(stream); }

void THTMLPicture::LoadFromResourceName(HINSTANCE instance, const String& resName) {
  if (!FindResource(instance, resName, RT_RCDATA)) return;
  TResourceStream resource(instance, resName, RT_RCDATA);  // closed on every path
  LoadFromStream(&resource);
}

void THTMLPicture::LoadFromLocation(const String& location) {
  String url = UpperCase(location);
  if (StartsWith(url, "RES://")) {
    id_ = url;
    Delete(url, 1, 6);
    if (!url.empty()) LoadFromResourceName(HInstance, url);
  } else if (StartsWith(url, "FILE://")) {
    id_ = url;
    Delete(url, 1, 7);
    if (!url.empty()) LoadFromFile(url);
  } else if (!asyncDownLoad_) {
    url_ = url;
    id_ = url;
  } else if (!downLoading_) {
    url_ = url;
    // Set before the worker is made, since the worker starts inside its constructor; while it is
    // true, a further remote location in asynchronous mode changes nothing.
    downLoading_ = true;
    new TDownLoadThread(this);  // frees itself when its work is done
  }
}

bool THTMLPicture::HasGIFSignature() const {
  return ::HasGIFSignature(stream_.Memory(), stream_.ByteCount());
}

int THTMLPicture::CountFrames() {
  if (frameCount_ != -1) return frameCount_;
  if (!HasGIFSignature()) return -1;
  // A GIF without markers gives 0, which is kept, unlike -1; DecodeStream then copies its bytes
  // whole.
  frameCount_ = CountGifFrameMarkers(stream_.Memory(), stream_.ByteCount());
  return frameCount_;
}

void THTMLPicture::DecodeStream() {
  TPictureDecodingPlatform& platform = PictureDecodingPlatform();
  const size_t size = stream_.ByteCount();

  std::unique_ptr<TGlobalBlock> block = platform.AllocBlock(size);
  if (!block) throw Exception("Could not allocate memory for image");

  frameLeft_ = 0;
  frameTop_ = 0;
  gifScreenWidth_ = 0;
  gifScreenHeight_ = 0;

  uint8_t* dest = block->Lock();
  if (HasGIFSignature() && CountFrames() > 0) {
    TGifFrameSelection selection = GifFrameSelection(stream_.Memory(), size, frame_);
    gifScreenWidth_ = selection.screenWidth;
    gifScreenHeight_ = selection.screenHeight;
    frameLeft_ = selection.frameLeft;
    frameTop_ = selection.frameTop;
    // The reduced sequence is never longer than the held bytes; the rest stays zero.
    std::copy(selection.bytes.begin(), selection.bytes.end(), dest);
  } else if (size) {
    std::copy(stream_.Memory(), stream_.Memory() + size, dest);
  }

  // The stream and the block are released when they go out of scope, on every path,
  // the stream first; the decoded picture refers to neither.
  std::unique_ptr<TStream> imageStream;
  if (!platform.CreateStreamOnBlock(*block, imageStream)) throw Exception("Could not create image stream");
  if (!imageStream) throw Exception("Empty image stream created");

  // The old picture goes before decoding, so a rejected file leaves none rather than the previous
  // one; a failure further up keeps it.
  ipicture_.reset();
  std::unique_ptr<TPictureImage> decoded;
  std::string whyNot;
  if (!platform.LoadPicture(*imageStream, size, decoded, whyNot))
    throw Exception(whyNot.empty() ? "Could not load image. Invalid format"
                                   : "Could not load image. Invalid format (" + whyNot + ")");
  if (!decoded) throw Exception("Could not load image");
  ipicture_ = std::move(decoded);
}

void THTMLPicture::SetFrame(int32_t frame) {
  frame_ = frame;
  // Without bytes the number is just stored, and the next file or stream load decodes with it.
  if (stream_.ByteCount() > 0) {
    DecodeStream();
    if (OnFrameChange) OnFrameChange(this);
  }
}
