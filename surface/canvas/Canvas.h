#pragma once
// The canvas: a device context with a font, a brush and a pen that are selected
// into it lazily, so that a change takes effect for the next drawing.
//
// Selecting the brush also sets the text background: a solid brush makes text
// opaque on the brush colour, a clear brush makes it transparent. A direct
// SetBkMode on the handle holds until the brush next changes.
#include <cstdint>
#include <functional>
#include <string_view>

#include "surface/core/Colors.h"
#include "surface/core/Component.h"
#include "surface/core/Export.h"
#include "surface/core/Geometry.h"
#include "surface/core/Strings.h"
#include "surface/fonts/FontInstance.h"
#include "surface/gdi/DeviceContext.h"
#include "surface/gdi/Text.h"

class TGraphic;

constexpr int ScreenPixelsPerInch = 96;

// (a * b) / c rounded to the nearest integer, halves away from zero; -1 when c is 0 or
// the result does not fit 32 bits.
HTM_API int32_t MulDiv(int32_t a, int32_t b, int32_t c);

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A set of font styles.
struct HTM_API TFontStyles {
  uint8_t bits = 0;
  constexpr TFontStyles() = default;
  constexpr TFontStyles(TFontStyle s) : bits(s) {}
  constexpr bool Has(TFontStyle s) const { return (bits & s) != 0; }
  constexpr TFontStyles operator+(TFontStyles o) const { return FromBits(bits | o.bits); }
  constexpr TFontStyles operator-(TFontStyles o) const { return FromBits(bits & ~o.bits); }
  friend constexpr bool operator==(TFontStyles, TFontStyles) = default;
  static constexpr TFontStyles FromBits(unsigned b) {
    TFontStyles s;
    s.bits = uint8_t(b & 0x0F);
    return s;
  }
};
constexpr TFontStyles operator+(TFontStyle a, TFontStyle b) { return TFontStyles(a) + b; }

// The parts of a drawing tool that a canvas watches.
class HTM_API TGraphicsObject : public TPersistent {
 public:
  // Called after every change, before the old handle is given back.
  std::function<void()> OnChange;

 protected:
  void NotifyChange() {
    if (OnChange) OnChange();
  }
  // NotifyChange, then gives back the handle made for the old state; the next use
  // makes a new one.
  template <typename Handle>
  void NotifyAndRelease(Handle& handle) {
    NotifyChange();
    if (handle) {
      DeleteObject(handle);
      handle = nullptr;
    }
  }
};

class HTM_API TFont : public TGraphicsObject {
 public:
  TFont();  // "MS Sans Serif", 8 points, clWindowText
  TFont(const TFont& other);
  TFont& operator=(const TFont& other);
  ~TFont() override;

  const String& Name() const { return name_; }
  void SetName(const String& name);
  int Size() const;  // points
  void SetSize(int points);
  int Height() const { return height_; }  // pixels; negative: character height
  void SetHeight(int pixels);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles style);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  uint8_t Charset() const { return charset_; }
  void SetCharset(uint8_t charset);

  // Copies name, height, style, colour and character set.
  void Assign(const TFont& source);
  bool SameAs(const TFont& other) const;

  // The font handle, made on first use and owned by the font.
  HFONT Handle() const;
  LOGFONTA LogFont() const;
  bool HandleMade() const { return handle_ != nullptr; }
  // Gives the font a handle made for its description (LogFont), in place of making one;
  // the font owns it from now on. Only for a font without a handle.
  void AdoptHandle(HFONT handle) const;

  // Called with the handle made for the old description when a change gives it back,
  // after OnChange; true when the callee takes it over, false to have it deleted.
  std::function<bool(HFONT)> OnRelease;

 private:
  void Changed();

  // A new stamp for a font whose description just changed.
  static uint64_t NewStamp();

  String name_;
  int height_;
  TFontStyles style_;
  TColor color_;
  uint8_t charset_ = DEFAULT_CHARSET;
  // Fonts with the same stamp have the same description: a copy keeps the stamp, every
  // change makes a new one. Comparing stamps spares comparing names where a font is
  // assigned back and forth (the markup engine does so at every line).
  uint64_t stamp_;
  mutable HFONT handle_ = nullptr;
};

enum class TBrushStyle : uint8_t { bsSolid, bsClear };
constexpr TBrushStyle bsSolid = TBrushStyle::bsSolid;
constexpr TBrushStyle bsClear = TBrushStyle::bsClear;

class HTM_API TBrush : public TGraphicsObject {
 public:
  TBrush() = default;  // solid white
  ~TBrush() override;
  TBrush(const TBrush&) = delete;
  TBrush& operator=(const TBrush&) = delete;

  TColor Color() const { return color_; }
  // Also makes a clear brush solid.
  void SetColor(TColor color);
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle style);
  void Assign(const TBrush& source);
  HBRUSH Handle() const;

 private:
  void Changed();
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
  mutable HBRUSH handle_ = nullptr;
};

enum class TPenStyle : uint8_t { psSolid, psDot, psClear };
constexpr TPenStyle psSolid = TPenStyle::psSolid;
constexpr TPenStyle psDot = TPenStyle::psDot;
constexpr TPenStyle psClear = TPenStyle::psClear;

class HTM_API TPen : public TGraphicsObject {
 public:
  TPen() = default;  // solid black, 1 pixel
  ~TPen() override;
  TPen(const TPen&) = delete;
  TPen& operator=(const TPen&) = delete;

  TColor Color() const { return color_; }
  void SetColor(TColor color);
  int Width() const { return width_; }
  void SetWidth(int width);
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle style);
  void Assign(const TPen& source);
  HPEN Handle() const;

 private:
  void Changed();
  TColor color_ = clBlack;
  int width_ = 1;
  TPenStyle style_ = psSolid;
  mutable HPEN handle_ = nullptr;
};

class HTM_API TCanvas {
 public:
  TCanvas();
  virtual ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // The device context with the font, brush and pen selected; asks CreateHandle for one
  // when none is bound.
  HDC Handle();
  // Binds a device context (null unbinds); the canvas does not own it. The previous
  // context gets the stock objects back.
  void SetHandle(HDC dc);
  bool HandleAllocated() const { return dc_ != nullptr; }

  TFont& Font() { return font_; }
  TBrush& Brush() { return brush_; }
  TPen& Pen() { return pen_; }
  void SetFont(const TFont& font) { font_.Assign(font); }
  // Takes the brush out of the device context as a change of the brush does, keeping its
  // handle: the next drawing selects it again and sets the text background from it.
  void DeselectBrush();

  // While on, the font handles that a change of the canvas font gives back are kept
  // (the last few) and handed back to the font when it returns to an equal
  // description, instead of a new handle being made and resolved each time: markup
  // switches between a few fonts at every tag. Turning it off deletes the kept ones, so
  // the live handles are as without it. Returns whether it was on.
  bool KeepFontHandles(bool on);

  // GetTextExtentPoint32 with the canvas font. The markup engine measures every run with
  // it, so the usual case, the font selected and resolved already, is made here.
  TSize TextExtent(std::string_view text) {
    if (dc_ && (state_ & kFontValid) && dc_->font && dc_->font->instance) {
      const FontInstance& font = *dc_->font->instance;
      int width = 0;
      if (text.empty() || font.KnownWidth(text.data(), int(text.size()), width))
        return TSize{width, font.Metrics().height};
    }
    return MeasuredTextExtent(text);
  }
  int TextWidth(std::string_view text) { return TextExtent(text).cx; }
  int TextHeight(std::string_view text) { return TextExtent(text).cy; }
  void TextOut(int x, int y, std::string_view text);

  void Rectangle(int left, int top, int right, int bottom);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void FillRect(const TRect& r);   // with the brush
  void FrameRect(const TRect& r);  // with the brush colour
  void DrawFocusRect(const TRect& r);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  TPoint PenPos();

  // Draws a picture at its own size with its top-left corner at (x, y).
  void Draw(int x, int y, TGraphic* graphic);
  // Draws a picture scaled into rect.
  void StretchDraw(const TRect& rect, TGraphic* graphic);

  TColor Pixel(int x, int y);
  void SetPixel(int x, int y, TColor color);
  TRect ClipRect();

 protected:
  // Subclasses bind a device context on demand (SetHandle); the default binds none.
  virtual void CreateHandle() {}

 private:
  enum : unsigned { kFontValid = 1, kBrushValid = 2, kPenValid = 4 };
  void RequireAll();
  // The device context with the font selected (measuring needs no brush or pen).
  HDC RequireFont();
  TSize MeasuredTextExtent(std::string_view text);
  void SelectFont();
  void DeselectAll();
  void DropKeptFonts();

  static constexpr int kKeptFonts = 4;
  bool keepFonts_ = false;
  HFONT kept_[kKeptFonts] = {};  // oldest first
  int keptCount_ = 0;

  HDC dc_ = nullptr;
  unsigned state_ = 0;
  TFont font_;
  TBrush brush_;
  TPen pen_;
};

// A canvas drawing on a bitmap; owns its device context.
class HTM_API TBitmapCanvas : public TCanvas {
 public:
  explicit TBitmapCanvas(TBitmap& bitmap) : bitmap_(bitmap) {}
  ~TBitmapCanvas() override;
  // Drops the device context (the bitmap was resized); the next use makes a new one.
  void Reset();

 protected:
  void CreateHandle() override;

 private:
  TBitmap& bitmap_;
  HDC own_ = nullptr;
};
