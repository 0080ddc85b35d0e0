#pragma once
// THTMLPicture keeps the bytes of one complete picture file exactly as loaded,
// decodes them (showing one chosen frame of an animated GIF), draws the decoded
// picture scaled into a rectangle, and stores the bytes unchanged in form data.
#include <cstdint>
#include <functional>
#include <memory>

#include "surface/canvas/Graphic.h"
#include "surface/core/Export.h"
#include "surface/core/Streams.h"
#include "surface/resources/Resources.h"
#include "surface/raster/PictureImage.h"

using TDownloadErrorEvent = std::function<void(TObject* Sender, const String& err)>;
using TDownloadCompleteEvent = std::function<void(TObject* Sender)>;
using TDownloadCancelEvent = std::function<void(TObject* Sender, bool& Cancel)>;
using TDownloadProgressEvent = std::function<void(TObject* Sender, int32_t dwSize, int32_t dwTotSize)>;

using THandle = uintptr_t;
using HPALETTE = uintptr_t;

class HTM_API THTMLPicture : public TGraphic {
 public:
  THTMLPicture();
  ~THTMLPicture() override;
  THTMLPicture(const THTMLPicture&) = delete;
  THTMLPicture& operator=(const THTMLPicture&) = delete;

  // Takes the bytes of another THTMLPicture (not its settings); a source of any
  // other class changes nothing more than the reset, and none clears the bytes.
  void Assign(const TPersistent* source) override;
  void Draw(TCanvas& canvas, const TRect& rect) override;
  bool Empty() const override { return isEmpty_; }
  int Width() const override;
  int Height() const override;
  void SetWidth(int) override {}
  void SetHeight(int) override {}
  int ImageWidth() const;
  int ImageHeight() const;

  // Every failure, an unreadable file included, is swallowed; the picture is then Empty.
  void LoadFromFile(const String& fileName);
  void SaveToFile(const String& fileName) const;
  void LoadFromStream(TStream* stream);
  void SaveToStream(TStream* stream) const;
  // The form-data reader and writer of the binary property "Data".
  void ReadData(TStream* stream);
  void WriteData(TStream* stream) const;
  void LoadFromResourceName(HINSTANCE instance, const String& resName);
  void LoadFromLocation(const String& location);
  void LoadFromClipboardFormat(uint16_t, THandle, HPALETTE) {}
  void SaveToClipboardFormat(uint16_t&, THandle&, HPALETTE&) const {}

  bool HasGIFSignature() const;
  // GIF frames in the held bytes, counted once; -1 (not kept) when they are no GIF.
  int CountFrames();
  // Decodes the held bytes, reduced to the chosen GIF frame, into the decoded picture.
  void DecodeStream();

  bool Stretch() const { return stretch_; }
  void SetStretch(bool stretch) { stretch_ = stretch; }
  int32_t Frame() const { return frame_; }
  // Decodes again (whenever bytes are held, changed value or not), then OnFrameChange.
  void SetFrame(int32_t frame);
  uint16_t FrameLeft() const { return frameLeft_; }
  uint16_t FrameTop() const { return frameTop_; }
  uint16_t GIFScreenWidth() const { return gifScreenWidth_; }
  uint16_t GIFScreenHeight() const { return gifScreenHeight_; }
  const String& URL() const { return url_; }
  void SetURL(const String& url) { url_ = url; }
  const String& ID() const { return id_; }
  void SetID(const String& id) { id_ = id; }
  bool AsyncDownLoad() const { return asyncDownLoad_; }
  void SetAsyncDownLoad(bool on) { asyncDownLoad_ = on; }
  bool DownLoadUnderWay() const { return downLoading_; }

  // The held bytes: one picture file, unchanged.
  const TMemoryStream& Data() const { return stream_; }
  // The decoded picture; null when nothing is decoded.
  const TPictureImage* Decoded() const { return ipicture_.get(); }

  TNotifyEvent OnFrameChange;
  TDownloadErrorEvent OnDownLoadError;
  TDownloadCompleteEvent OnDownLoadComplete;
  TDownloadCancelEvent OnDownLoadCancel;
  TDownloadProgressEvent OnDownLoadProgress;

 private:
  // The common end of every load: not empty, decode, then (unless quiet) OnChange.
  void LoadingTail(bool raiseChange);
  // Replaces the held bytes and forgets the frame count of the old ones.
  void ReplaceBytes(TStream& source);

  TMemoryStream stream_;
  bool isEmpty_ = true;
  bool stretch_ = false;
  std::unique_ptr<TPictureImage> ipicture_;
  int32_t logPixX_ = 96;
  int32_t logPixY_ = 96;
  String url_;
  String id_;
  bool asyncDownLoad_ = true;
  bool downLoading_ = false;
  int32_t frame_ = 1;
  int32_t frameCount_ = -1;
  uint16_t frameLeft_ = 0;
  uint16_t frameTop_ = 0;
  uint16_t gifScreenWidth_ = 0;
  uint16_t gifScreenHeight_ = 0;
};
