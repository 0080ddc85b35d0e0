/*
 * Implements drawing tools that build their device handles lazily, and the canvas that selects
 * them into a device context. A setter that alters a tool first notifies the canvas, which puts a
 * stock object back and clears a validity flag, and only then is the old handle released. The next
 * drawing call goes through Handle(), which binds a context if there is none and selects again
 * just the tools whose flag is clear. Released font handles can instead wait in a short list for
 * the font to return to the same description.
 */
#include "surface/canvas/Canvas.h"

#include <atomic>
#include <cstring>

#include "surface/canvas/Graphic.h"
#include "surface/gdi/Shapes.h"
#include "surface/raster/Bitmap.h"

// The product of two 32-bit values always fits 64 bits. Rounding works on magnitudes, because
// integer division truncates toward zero, and the sign is put back last. MulDiv(8, 96, 72) gives
// (768 + 36) / 72 = 11; MulDiv(-5, 1, 2) gives (5 + 1) / 2 = 3, returned as -3.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  int64_t p = int64_t(a) * int64_t(b);
  bool negative = (p < 0) != (c < 0);
  int64_t num = p < 0 ? -p : p;
  int64_t den = c < 0 ? -int64_t(c) : int64_t(c);
  int64_t q = (num + den / 2) / den;
  const int64_t result = negative ? -q : q;
  if (result < kInt32Min || result > kInt32Max) return -1;
  return int32_t(result);
}

// ---- TFont -------------------------------------------------------------------

uint64_t TFont::NewStamp() {
  // Only uniqueness matters, so relaxed ordering is enough even when several threads create fonts.
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

TFont::TFont()
    : name_("MS Sans Serif"),
      height_(-MulDiv(8, ScreenPixelsPerInch, 72)),
      color_(clWindowText),
      stamp_(NewStamp()) {}

// The copy takes the stamp but neither the handle nor the callbacks: each font deletes its own
// handle, so sharing one would delete it twice.
TFont::TFont(const TFont& other)
    : TGraphicsObject(),
      name_(other.name_),
      height_(other.height_),
      style_(other.style_),
      color_(other.color_),
      charset_(other.charset_),
      stamp_(other.stamp_) {}

TFont& TFont::operator=(const TFont& other) {
  Assign(other);
  return *this;
}

TFont::~TFont() { DeleteObject(handle_); }

// The order matters: OnChange lets the canvas deselect the handle before it is deleted or handed
// over. Whoever takes it through OnRelease owns it, so the font forgets it in both cases.
void TFont::Changed() {
  NotifyChange();
  if (handle_) {
    if (!OnRelease || !OnRelease(handle_)) DeleteObject(handle_);
    handle_ = nullptr;
  }
}

void TFont::SetName(const String& name) {
  if (name.empty() || name == name_) return;
  name_ = name;
  stamp_ = NewStamp();
  Changed();
}

// Undoes the sign used by SetSize: a height of -11 gives 792 / 96 = 8.25, so 8 points. A positive
// height comes out as a negative size.
int TFont::Size() const { return -MulDiv(height_, 72, ScreenPixelsPerInch); }

// The lowest height has no positive counterpart: it stands for the highest.
void TFont::SetSize(int points) {
  const int pixels = MulDiv(points, ScreenPixelsPerInch, 72);
  SetHeight(pixels == kInt32Min ? kInt32Max : -pixels);
}

void TFont::SetHeight(int pixels) {
  if (pixels == height_) return;
  height_ = pixels;
  stamp_ = NewStamp();
  Changed();
}

void TFont::SetStyle(TFontStyles style) {
  if (style == style_) return;
  style_ = style;
  stamp_ = NewStamp();
  Changed();
}

void TFont::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  stamp_ = NewStamp();
  // The colour is not part of the handle; the canvas sets it as the text colour.
  NotifyChange();
}

void TFont::SetCharset(uint8_t charset) {
  if (charset == charset_) return;
  charset_ = charset;
  stamp_ = NewStamp();
  Changed();
}

// Equal stamps prove equality, but different stamps prove nothing, since two fonts can reach the
// same description separately; then the fields decide.
bool TFont::SameAs(const TFont& o) const {
  if (stamp_ == o.stamp_) return true;
  return height_ == o.height_ && style_ == o.style_ && color_ == o.color_ &&
         charset_ == o.charset_ && name_ == o.name_;
}

void TFont::Assign(const TFont& source) {
  if (&source == this || stamp_ == source.stamp_) return;
  if (SameAs(source)) {
    stamp_ = source.stamp_;  // the same description: later comparisons are quick
    return;
  }
  // Must be worked out before the fields are overwritten. A difference in colour alone keeps the
  // handle and only notifies.
  bool handleChanges = name_ != source.name_ || height_ != source.height_ ||
                       style_ != source.style_ || charset_ != source.charset_;
  name_ = source.name_;
  height_ = source.height_;
  style_ = source.style_;
  color_ = source.color_;
  charset_ = source.charset_;
  stamp_ = source.stamp_;
  if (handleChanges)
    Changed();
  else
    NotifyChange();
}

LOGFONTA TFont::LogFont() const {
  LOGFONTA lf;
  lf.lfHeight = height_;
  lf.lfWeight = style_.Has(fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = style_.Has(fsItalic);
  lf.lfUnderline = style_.Has(fsUnderline);
  lf.lfStrikeOut = style_.Has(fsStrikeOut);
  lf.lfCharSet = charset_;
  std::strncpy(lf.lfFaceName, name_.c_str(), sizeof lf.lfFaceName - 1);
  return lf;
}

// The handle is a cache of the description, hence mutable and filled in from a const method.
HFONT TFont::Handle() const {
  if (!handle_) {
    LOGFONTA lf = LogFont();
    handle_ = CreateFontIndirectA(&lf);
  }
  return handle_;
}

void TFont::AdoptHandle(HFONT handle) const {
  if (handle_) DeleteObject(handle_);
  handle_ = handle;
}

// ---- TBrush ------------------------------------------------------------------

TBrush::~TBrush() { DeleteObject(handle_); }

void TBrush::Changed() { NotifyAndRelease(handle_); }

// Setting the same colour on a clear brush still counts as a change, because the brush turns
// solid.
void TBrush::SetColor(TColor color) {
  if (color == color_ && style_ == bsSolid) return;
  color_ = color;
  style_ = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

void TBrush::Assign(const TBrush& source) {
  if (&source == this || (source.color_ == color_ && source.style_ == style_)) return;
  color_ = source.color_;
  style_ = source.style_;
  Changed();
}

HBRUSH TBrush::Handle() const {
  if (!handle_) {
    handle_ = style_ == bsClear ? new BrushObject(BS_NULL, ColorToRGB24(color_))
                                : CreateSolidBrush(color_);
  }
  return handle_;
}

// ---- TPen --------------------------------------------------------------------

TPen::~TPen() { DeleteObject(handle_); }

void TPen::Changed() { NotifyAndRelease(handle_); }

void TPen::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}

void TPen::Assign(const TPen& source) {
  if (&source == this ||
      (source.color_ == color_ && source.width_ == width_ && source.style_ == style_))
    return;
  color_ = source.color_;
  width_ = source.width_;
  style_ = source.style_;
  Changed();
}

void TPen::SetWidth(int width) {
  if (width == width_) return;
  width_ = width;
  Changed();
}

void TPen::SetStyle(TPenStyle style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

HPEN TPen::Handle() const {
  if (!handle_) {
    int style = style_ == psClear ? PS_NULL : style_ == psDot ? PS_DOT : PS_SOLID;
    handle_ = CreatePen(style, width_, color_);
  }
  return handle_;
}

// ---- TCanvas -----------------------------------------------------------------

TCanvas::TCanvas() {
  // A changed tool is deselected at once, so the DC never holds a handle that is about
  // to be given back; it is selected again at the next drawing.
  font_.OnChange = [this] {
    // The stock font replaces ours only if ours was selected; otherwise the context does not hold
    // the handle.
    if (dc_ && (state_ & kFontValid)) SelectObject(dc_, GetStockObject(SYSTEM_FONT));
    state_ &= ~kFontValid;
  };
  font_.OnRelease = [this](HFONT handle) {
    if (!keepFonts_) return false;
    // When four handles are kept, the oldest is deleted and the other three move down, leaving the
    // last slot for the new one.
    if (keptCount_ == kKeptFonts) {
      DeleteObject(kept_[0]);
      std::memmove(kept_, kept_ + 1, sizeof kept_[0] * (kKeptFonts - 1));
      --keptCount_;
    }
    kept_[keptCount_++] = handle;
    return true;
  };
  brush_.OnChange = [this] { DeselectBrush(); };
  pen_.OnChange = [this] {
    if (dc_ && (state_ & kPenValid)) SelectObject(dc_, GetStockObject(BLACK_PEN));
    state_ &= ~kPenValid;
  };
}

// Runs before the tool members are destroyed, so their handles are out of the context when they
// are deleted. A context still bound here must therefore still exist.
TCanvas::~TCanvas() {
  DeselectAll();
  DropKeptFonts();
}

bool TCanvas::KeepFontHandles(bool on) {
  const bool was = keepFonts_;
  keepFonts_ = on;
  if (!on) DropKeptFonts();
  return was;
}

void TCanvas::DropKeptFonts() {
  for (int i = 0; i < keptCount_; ++i) DeleteObject(kept_[i]);
  keptCount_ = 0;
}

void TCanvas::DeselectAll() {
  if (dc_) {
    SelectObject(dc_, GetStockObject(SYSTEM_FONT));
    SelectObject(dc_, GetStockObject(WHITE_BRUSH));
    SelectObject(dc_, GetStockObject(BLACK_PEN));
  }
  state_ = 0;
}

void TCanvas::DeselectBrush() {
  if (dc_ && (state_ & kBrushValid)) SelectObject(dc_, GetStockObject(WHITE_BRUSH));
  state_ &= ~kBrushValid;
}

void TCanvas::SetHandle(HDC dc) {
  if (dc == dc_) return;
  DeselectAll();
  dc_ = dc;
}

// Looks for a kept handle only when the font has none of its own. The text colour is set here too,
// which is why a colour change also clears the font flag.
void TCanvas::SelectFont() {
  if (keptCount_ > 0 && !font_.HandleMade()) {
    // The latest kept handle first: markup most often goes back to the font it just left.
    const LOGFONTA lf = font_.LogFont();
    for (int i = keptCount_ - 1; i >= 0; --i) {
      if (!(kept_[i]->logfont == lf)) continue;
      font_.AdoptHandle(kept_[i]);
      // Ownership has passed to the font, so the entry must leave the list or it would be deleted
      // twice. With four kept and i = 1, the two later entries move down.
      std::memmove(kept_ + i, kept_ + i + 1, sizeof kept_[0] * size_t(keptCount_ - 1 - i));
      --keptCount_;
      break;
    }
  }
  SelectObject(dc_, font_.Handle());
  SetTextColor(dc_, font_.Color());
  state_ |= kFontValid;
}

HDC TCanvas::RequireFont() {
  if (!dc_) CreateHandle();
  if (dc_ && !(state_ & kFontValid)) SelectFont();
  return dc_;
}

void TCanvas::RequireAll() {
  if (!dc_) CreateHandle();
  // CreateHandle may bind nothing, as the base version does; Handle() then returns null.
  if (!dc_) return;
  if (!(state_ & kFontValid)) SelectFont();
  if (!(state_ & kPenValid)) {
    SelectObject(dc_, pen_.Handle());
    state_ |= kPenValid;
  }
  if (!(state_ & kBrushValid)) {
    SelectObject(dc_, brush_.Handle());
    SetBkColor(dc_, brush_.Color());
    SetBkMode(dc_, brush_.Style() == bsSolid ? OPAQUE : TRANSPARENT);
    state_ |= kBrushValid;
  }
}

HDC TCanvas::Handle() {
  RequireAll();
  return dc_;
}

TSize TCanvas::MeasuredTextExtent(std::string_view text) {
  TSize size;
  GetTextExtentPoint32A(RequireFont(), text.data(), int(text.size()), &size);
  return size;
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
  HDC dc = Handle();
  TextOutA(dc, x, y, text.data(), int(text.size()));
  // Leaves the pen position at the right end of the text: x = 10 and a width of 30 put it at 40.
  MoveToEx(dc, x + TextWidth(text), y, nullptr);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  ::Rectangle(Handle(), left, top, right, bottom);
}

void TCanvas::FillRect(const TRect& r) {
  HDC dc = Handle();
  ::FillRect(dc, &r, brush_.Handle());
}

void TCanvas::FrameRect(const TRect& r) {
  HDC dc = Handle();
  ::FrameRect(dc, &r, brush_.Handle());
}

void TCanvas::DrawFocusRect(const TRect& r) { ::DrawFocusRect(Handle(), &r); }

void TCanvas::MoveTo(int x, int y) { MoveToEx(Handle(), x, y, nullptr); }

void TCanvas::LineTo(int x, int y) { ::LineTo(Handle(), x, y); }

TPoint TCanvas::PenPos() {
  HDC dc = Handle();
  return dc ? dc->penPos : TPoint{};
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  graphic->Draw(*this, TRect{x, y, AddClamped(x, graphic->Width()), AddClamped(y, graphic->Height())});
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  graphic->Draw(*this, rect);
}

TColor TCanvas::Pixel(int x, int y) { return GetPixel(Handle(), x, y); }

void TCanvas::SetPixel(int x, int y, TColor color) { ::SetPixel(Handle(), x, y, color); }

TRect TCanvas::ClipRect() {
  TRect box;
  GetClipBox(Handle(), &box);
  return box;
}

// ---- TBitmapCanvas -----------------------------------------------------------

TBitmapCanvas::~TBitmapCanvas() { Reset(); }

void TBitmapCanvas::Reset() {
  if (own_) {
    // Unbinding comes first because it selects stock objects into the old context, which must not
    // be deleted yet.
    SetHandle(nullptr);
    DeleteDC(own_);
    own_ = nullptr;
  }
}

void TBitmapCanvas::CreateHandle() {
  // The base class does not own what it binds, so own_ remembers the context for Reset to delete.
  own_ = CreateBitmapDC(&bitmap_);
  SetHandle(own_);
}
