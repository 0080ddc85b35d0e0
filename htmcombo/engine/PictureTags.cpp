// Images, indentation, lists and the body background: the tags that place things
// other than text on the line.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "PictureContainer/PictureContainer.h"
#include "htmcombo/engine/LinePass.h"
#include "htmcombo/engine/MarkupReading.h"
#include "htmcombo/engine/ShellIcons.h"
#include "surface/core/Clamped.h"
#include "surface/gdi/DeviceContext.h"
#include "surface/gdi/GdiObjects.h"
#include "surface/gdi/Text.h"
#include "surface/raster/ImageList.h"

namespace {

// Image sizes beyond this are taken as this, so that sums of sizes and positions stay
// far inside the coordinate range.
constexpr int kMaxImageSide = 1 << 20;

int ClampSide(int V) { return V > kMaxImageSide ? kMaxImageSide : V < -kMaxImageSide ? -kMaxImageSide : V; }

// V x Scale to the nearest integer, the even one at exactly half; kept within the
// image side range (a scale that is no number gives 0).
int ScaleSide(int V, double Scale) {
  const double X = V * Scale;
  if (!std::isfinite(X)) return 0;
  double R = std::floor(X);
  const double Fraction = X - R;
  if (Fraction > 0.5 || (Fraction == 0.5 && std::fmod(R, 2.0) != 0.0)) R += 1.0;
  if (R > kMaxImageSide) return kMaxImageSide;
  if (R < -kMaxImageSide) return -kMaxImageSide;
  return int(R);
}

// FONT COLOR style colours do not apply here: BODY reads "CL" names and "#" values, the
// one found second winning; false when the value holds neither.
bool BodyColor(std::string_view Value, TColor& Color) {
  bool Found = false;
  if (Pos("CL", Value) > 0) {
    Color = ColorFromNameAnyCase(Value);
    Found = true;
  }
  if (Pos("#", Value) > 0) {
    Color = ColorFromHex(Value);
    Found = true;
  }
  return Found;
}

// Clips the device context to a rectangle for the life of the object through a region
// of its own, which it deletes afterwards; a clip region the caller had set comes back.
class BoundsClip {
 public:
  BoundsClip(HDC DC, const TRect& Bounds) : DC_(DC) {
    if (!DC_) return;
    HadClip_ = DC_->hasClip;
    if (HadClip_) SavedClip_ = DC_->clip;
    Region_ = CreateRectRgn(Bounds.Left, Bounds.Top, Bounds.Right, Bounds.Bottom);
    SelectClipRgn(DC_, Region_);
    // Inside the caller's clip only.
    if (HadClip_) {
      std::vector<TRect> Inside;
      for (const TRect& Mine : DC_->clip)
        for (const TRect& Theirs : SavedClip_) {
          const TRect Part = IntersectRect(Mine, Theirs);
          if (!Part.IsEmpty()) Inside.push_back(Part);
        }
      DC_->clip = std::move(Inside);
      DC_->InvalidateClip();
    }
  }
  ~BoundsClip() {
    if (!DC_) return;
    SelectClipRgn(DC_, nullptr);
    if (HadClip_) {
      DC_->hasClip = true;
      DC_->clip = std::move(SavedClip_);
      DC_->InvalidateClip();
    }
    DeleteObject(Region_);
  }
  BoundsClip(const BoundsClip&) = delete;
  BoundsClip& operator=(const BoundsClip&) = delete;

 private:
  HDC DC_;
  HRGN Region_ = nullptr;
  bool HadClip_ = false;
  std::vector<TRect> SavedClip_;
};

// The picture of a container name or of a location held by the cache; the cache keeps
// every location it was asked for, loaded or empty, so each one is loaded once.
THTMLPicture* LookupPicture(const RenderArgs& Args, const String& V) {
  THTMLPicture* Pic = nullptr;
  if (Pos(":", V) == 0 && Args.PictureContainer) Pic = Args.PictureContainer->PictureByName(V);
  if (Pos("://", V) > 0 && Args.PictureCache) {
    Pic = Args.PictureCache->LookupByID(V);
    if (!Pic) {
      THTMLPicture* Loaded = Args.PictureCache->AddNew();
      Loaded->SetAsyncDownLoad(false);
      Loaded->LoadFromLocation(V);
      Pic = Args.PictureCache->LookupByID(V);
    }
  }
  return Pic;
}

}  // namespace

namespace {

// Steps 6 to 10 of an image of ImgW x ImgH (unscaled): the hit test, the fit, and the
// raising of the line's text (Align 1 "TOP", 2 "MIDDLE") by a font "gh" TextHeight high.
void PlaceImage(LinePass& Pass, int ImgW, int ImgH, uint8_t Align, int TextHeight) {
  RenderState& State = Pass.State;
  const RenderArgs& Args = Pass.Args;
  LineMetrics& M = Pass.Metrics;
  TRect& Cur = Pass.Cur;

  // 6-7. Images stand on the line's top. Hit test with the unscaled size, edges excluded.
  const int64_t X = int64_t(Args.PointX) - Pass.R.Left;
  if (State.InAnchor && X > M.Width && M.Width + ImgW > X && Args.PointY > Cur.Top &&
      int64_t(Cur.Top) + ImgH > Args.PointY) {
    State.HitImageNumber = State.ImageNumber;
    if (!Pass.Measuring) {
      Pass.ImageHit = true;
      State.HitAnchorText = State.AnchorHref;
    }
  }

  // 8.
  if (Args.ScaleImages) {
    ImgW = ScaleSide(ImgW, Args.ImageScale);
    ImgH = ScaleSide(ImgH, Args.ImageScale);
  }

  // 9. Fit: an image that would fit an empty line waits for the next one; at the start
  // of a line (Width 0) that never happens, so every line takes something.
  const int64_t LineWidth = int64_t(Pass.R.Right) - Pass.R.Left;
  if (Pass.Measuring && M.Width + ImgW > LineWidth && LineWidth > ImgW) {
    Pass.StopBefore = true;
  } else {
    M.Width += ImgW;
    Cur.Left = AddClamped(Cur.Left, ImgW);
    if (ImgH > M.Height) M.Height = ImgH;
  }

  // 10. The line's text, before and after the image, moves up with TOP and MIDDLE.
  if (Align != 0) Pass.Met.AlignedImage = true;
  if (Align == 1)
    M.BaselineShift = M.Height - TextHeight;
  else if (Align == 2)
    M.BaselineShift = (M.Height - TextHeight) >> 1;  // floor, also when negative
}

// The sizes the line's measuring pass recorded for the image at the front of Text, in a
// positioning pass that does not draw, when it takes the same source now; null when
// the image has to be looked up again. A record of another tag ends the replay of
// images for the rest of the line.
const ImageSize* RecordedImage(LinePass& Pass) {
  RenderState& State = Pass.State;
  if (State.NextImageSize >= State.ImageSizes.size() ||
      State.ImageSizes[State.NextImageSize].At != Pass.Text.data()) {
    State.NextImageSize = SIZE_MAX;
    return nullptr;
  }
  const ImageSize& Known = State.ImageSizes[State.NextImageSize++];
  // The measuring pass may just have found the image under the point: then its ALT
  // source shows now.
  const bool AltUsed = Known.HasAlt && State.HitImageNumber == State.ImageNumber;
  return AltUsed == Known.AltUsed ? &Known : nullptr;
}

}  // namespace

void ImageTag(LinePass& Pass) {
  RenderState& State = Pass.State;
  const RenderArgs& Args = Pass.Args;
  TCanvas& Canvas = Pass.Canvas;
  TRect& Cur = Pass.Cur;

  // 1-2. The image's number and its source.
  State.ImageNumber += 1;
  if (Pass.Replaying) {
    if (const ImageSize* Known = RecordedImage(Pass)) {
      PlaceImage(Pass, Known->Width, Known->Height, Known->Align, Known->TextHeight);
      return;
    }
  }
  const char* const At = Pass.Text.data();
  const std::string_view Window = Pass.UpperTagWindow(3);
  String Src(AttributeValue(Window, "SRC", 4));

  // 3. An image that an earlier pass found under the point shows its ALT source.
  const int AltAt = Pos("ALT", Window);
  const bool HasAlt = AltAt > 0;
  const bool AltUsed = HasAlt && State.HitImageNumber == State.ImageNumber;
  if (AltUsed) Src = AttributeValueAt(Window, AltAt, 4);

  // 4. Stretching needs both.
  const int WidthAt = Pos("WIDTH", Window);
  const int WidthAttr = WidthAt > 0 ? ClampSide(ParseNumber(AttributeValueAt(Window, WidthAt, 6))) : 0;
  const int HeightAt = Pos("HEIGHT", Window);
  const int HeightAttr =
      HeightAt > 0 ? ClampSide(ParseNumber(AttributeValueAt(Window, HeightAt, 7))) : 0;
  const bool Stretched = WidthAttr > 0 && HeightAttr > 0;

  // 5. Each source whose prefix occurs applies, in this order.
  int ImgW = 0, ImgH = 0;
  if (Pos("IDX:", Src) > 0) {
    Delete(Src, 1, 4);
    const int n = ParseNumber(Src);
    if (Args.Images && n >= 0 && n < Args.Images->Count()) {
      ImgW = Args.Images->Width();
      ImgH = Args.Images->Height();
      // Scaled image-list pictures take their scaled room but are not drawn.
      if (Pass.Drawing && !Args.ScaleImages) Args.Images->Draw(Canvas, Cur.Left, Cur.Top, n);
    }
  }
  for (const bool Large : {false, true}) {
    if (Pos(Large ? "LSYS:" : "SSYS:", Src) == 0) continue;
    Delete(Src, 1, 5);
    TPoint IconSize{};
    DrawShellIcon(Canvas, Cur.Left, Cur.Top, Src, Large, Pass.Drawing, Args.ScaleImages,
                  Args.ImageScale, IconSize);
    ImgW = ClampSide(IconSize.x);
    ImgH = ClampSide(IconSize.y);
  }
  if (THTMLPicture* Pic = LookupPicture(Args, Src); Pic && !Pic->Empty()) {
    if (Pass.Drawing && !Args.ScaleImages) {
      if (Stretched) {
        Canvas.StretchDraw(TRect{Cur.Left, Cur.Top, AddClamped(Cur.Left, WidthAttr),
                                 AddClamped(Cur.Top, HeightAttr)},
                           Pic);
      } else {
        // An animated picture's frame covers only part of it: clear the whole first.
        if (Pic->CountFrames() > 1) {
          Canvas.Pen().SetColor(State.BackColor);
          Canvas.Brush().SetColor(State.BackColor);
          Canvas.Rectangle(Cur.Left, Cur.Top, AddClamped(Cur.Left, ClampSide(Pic->ImageWidth())),
                           AddClamped(Cur.Top, ClampSide(Pic->ImageHeight())));
        }
        Canvas.Draw(AddClamped(Cur.Left, Pic->FrameLeft()), AddClamped(Cur.Top, Pic->FrameTop()), Pic);
      }
    }
    ImgW = Stretched ? WidthAttr : ClampSide(Pic->ImageWidth());
    ImgH = Stretched ? HeightAttr : ClampSide(Pic->ImageHeight());
  }

  uint8_t Align = 0;
  int TextHeight = 0;
  if (Pos("ALIGN", Window) > 0) {
    if (Pos("\"TOP", Window) > 0)
      Align = 1;
    else if (Pos("\"MIDDLE", Window) > 0)
      Align = 2;
    if (Align != 0) TextHeight = Canvas.TextHeight("gh");
  }

  // 6-10.
  PlaceImage(Pass, ImgW, ImgH, Align, TextHeight);
  if (Pass.Recording && !Pass.StopBefore)
    State.ImageSizes.push_back(ImageSize{At, HasAlt, AltUsed, ImgW, ImgH, Align, TextHeight});
}

// What IND records: A the column, B whether the value was a whole number.
void IndentTag(LinePass& Pass) {
  int x;
  bool Whole = false;
  if (const TagRecord* Known = Pass.Replaying ? Pass.RecordedTag() : nullptr) {
    x = Known->A;
    Whole = Known->B != 0;
  } else {
    const std::string_view V = AttributeValue(Pass.TagWindow(3), "x", 2, /*AnyCase=*/true);
    x = ParseNumber(V, Whole);
    if (Pass.Recording) Pass.RecordTag(TagRecord{Pass.Text.data(), 0, x, Whole ? 1 : 0});
  }
  // The column counts from Bounds.Left and never moves back.
  if (Whole && Pass.Metrics.Width < x) {
    Pass.Metrics.Width = x;
    Pass.Cur.Left = AddClamped(Pass.Args.Bounds.Left, x);
  }
}

void ListLevelUpTag(LinePass& Pass) { Pass.State.ListLevel += 1; }

void ListLevelDownTag(LinePass& Pass) {
  if (Pass.State.ListLevel > 0)
    Pass.State.ListLevel -= 1;
  else
    UnderlineTag(Pass, false);
}

void ListItemTag(LinePass& Pass) {
  RenderState& State = Pass.State;
  TRect& Cur = Pass.Cur;
  // A second item on the line starts the next one.
  if (Pass.ListItemSeen) {
    Pass.StopBefore = true;
    return;
  }
  Pass.ListItemSeen = true;
  Pass.Metrics.Width += int64_t(State.ListLevel) * 12;
  Cur.Left = ClampToInt32(Cur.Left + (int64_t(State.ListLevel) - 1) * 12);

  if (Pass.Drawing) {
    TFont& Font = Pass.Canvas.Font();
    const String Name = Font.Name();
    Font.SetName("Symbol");
    // 0xB7 is the filled bullet of the symbol face.
    const char Bullet = (State.ListLevel % 2 != 0) ? char(0xB7) : 'o';
    TRect Box = Cur;
    DrawTextA(Pass.Canvas.Handle(), &Bullet, 1, &Box, 0);
    Font.SetName(Name);
  }
  Cur.Left = AddClamped(Cur.Left, 12);
}

void BodyTag(LinePass& Pass) {
  if (!Pass.Drawing) return;
  RenderState& State = Pass.State;
  TCanvas& Canvas = Pass.Canvas;
  const TRect& Bounds = Pass.Args.Bounds;
  const std::string_view Window = Pass.UpperTagWindow(6);

  if (const int BackgroundAt = Pos("BACKGROUND", Window); BackgroundAt > 0) {
    const String V(AttributeValueAt(Window, BackgroundAt, 10));
    THTMLPicture* Pic = LookupPicture(Pass.Args, V);
    if (Pic && !Pic->Empty() && Pic->Width() > 0 && Pic->Height() > 0) {
      BoundsClip Clip(Canvas.Handle(), Bounds);
      // Tiles outside the clip draw nothing: only those that meet it are drawn, so the
      // cost follows what can be seen, not the size of Bounds.
      TRect Visible{};
      if (GetClipBox(Canvas.Handle(), &Visible) != NULLREGION && !Visible.IsEmpty()) {
        const int64_t W = Pic->Width(), H = Pic->Height();
        const int64_t BoundsWidth = int64_t(Bounds.Right) - Bounds.Left;
        const int64_t BoundsHeight = int64_t(Bounds.Bottom) - Bounds.Top;
        // The first tile whose far edge passes the clip's near edge, the last that starts
        // before its far edge.
        auto FirstTile = [](int64_t Near, int64_t Side) { return Near > 0 ? Near / Side * Side : 0; };
        const int64_t X0 = FirstTile(int64_t(Visible.Left) - Bounds.Left, W);
        const int64_t Y0 = FirstTile(int64_t(Visible.Top) - Bounds.Top, H);
        const int64_t X1 = std::min(BoundsWidth, int64_t(Visible.Right) - Bounds.Left);
        const int64_t Y1 = std::min(BoundsHeight, int64_t(Visible.Bottom) - Bounds.Top);
        for (int64_t y = Y0; y < Y1; y += H)
          for (int64_t x = X0; x < X1; x += W)
            Canvas.Draw(int(Bounds.Left + x), int(Bounds.Top + y), Pic);
      }
    }
  }

  if (const int BgColorAt = Pos("BGCOLOR", Window); BgColorAt > 0) {
    const std::string_view V = AttributeValueAt(Window, BgColorAt, 7);
    TColor Color;
    if (BodyColor(V, Color)) Canvas.Brush().SetColor(Color);
    // A later "</F" returns to the body colour.
    State.SavedBrushFont = BrushColorOrNone(Canvas);
    // A value that is no colour, read while the brush has none, fills nothing.
    if (Canvas.Brush().Style() == bsClear || Canvas.Brush().Color() == clNone) return;
    const TColor PenColor = Canvas.Pen().Color();
    Canvas.Pen().SetColor(Canvas.Brush().Color());
    Canvas.Rectangle(Bounds);
    Canvas.Pen().SetColor(PenColor);
  }
}
