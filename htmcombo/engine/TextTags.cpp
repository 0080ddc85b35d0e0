// The tags that act on text: styles, line breaks, blink, font, paragraph, rule and
// rotation. A font change is a change of the canvas font and holds from the next run.
#include <cstdint>

#include "htmcombo/engine/LinePass.h"
#include "htmcombo/engine/MarkupReading.h"
#include "surface/core/Clamped.h"
#include "surface/gdi/GdiObjects.h"

namespace {

void SetStyle(TCanvas& Canvas, TFontStyle Style, bool On) {
  TFont& Font = Canvas.Font();
  Font.SetStyle(On ? Font.Style() + Style : Font.Style() - Style);
}

// FONT COLOR, FONT BGCOLOR and P BGCOLOR values: "#RRGGBB" or a colour name.
TColor ValueColor(std::string_view Value) {
  if (!Value.empty() && Value.front() == '#') return ColorFromHex(Value);
  return ColorFromNameAnyCase(Value);
}

bool HasClose(const LinePass& Pass) { return Pass.TagClose != std::string_view::npos; }

}  // namespace

void BoldTag(LinePass& Pass, bool On) { SetStyle(Pass.Canvas, fsBold, On); }
void ItalicTag(LinePass& Pass, bool On) { SetStyle(Pass.Canvas, fsItalic, On); }
void UnderlineTag(LinePass& Pass, bool On) { SetStyle(Pass.Canvas, fsUnderline, On); }
void StrikeOutTag(LinePass& Pass, bool On) { SetStyle(Pass.Canvas, fsStrikeOut, On); }

void LineBreakTag(LinePass& Pass) {
  Pass.LineBreak = true;
  if (Pass.Measuring) Pass.Out.PlainText += '\r';
}

void BlinkTag(LinePass& Pass) {
  // In the off phase the text is drawn in the background colour, also when selected.
  if (!Pass.Args.BlinkOn) Pass.Canvas.Font().SetColor(Pass.State.BackColor);
}

void TextColorEndTag(LinePass& Pass) { Pass.Canvas.Font().SetColor(Pass.State.RefFont.Color()); }

// What FONT records: Flags 1 a face, the A characters from B of the tag (upper-cased
// when set), 2 a colour, 4 a size C.
void FontTag(LinePass& Pass) {
  if (!HasClose(Pass)) return;
  TCanvas& Canvas = Pass.Canvas;
  TFont& Font = Canvas.Font();

  if (Pass.Replaying) {
    if (const TagRecord* Known = Pass.RecordedTag()) {
      if (Known->Flags & 1) {
        AssignUpperCase(Pass.Window, Pass.Text.substr(size_t(Known->B), size_t(Known->A)));
        Font.SetName(Pass.Window);
      }
      if (Known->Flags & 2) Font.SetColor(Known->Color);
      if (Known->Flags & 4) Font.SetSize(Known->C);
      return;
    }
  }

  TagRecord Record{Pass.Text.data()};
  const std::string_view Window = Pass.UpperTagWindow(5);

  if (const int FaceAt = Pos("FACE", Window); FaceAt > 0) {
    const std::string_view Face = AttributeValueAt(Window, FaceAt, 4);
    Font.SetName(String(Face));
    if (!Face.empty()) {
      Record.Flags |= 1;
      Record.A = int(Face.size());
      Record.B = 4 + int(Face.data() - Window.data());  // the window starts at the fifth
    }
  }

  // The leading blank keeps BGCOLOR from matching.
  if (const int ColorAt = Pass.Args.Selected ? 0 : Pos(" COLOR", Window); ColorAt > 0) {
    const std::string_view Value = AttributeValueAt(Window, ColorAt, 6);
    if (!Value.empty()) {
      Record.Flags |= 2;
      Record.Color = ValueColor(Value);
      Font.SetColor(Record.Color);
    }
  }

  if (const int BgColorAt = Pass.Drawing && !Pass.Args.Selected ? Pos("BGCOLOR", Window) : 0;
      BgColorAt > 0) {
    Pass.State.SavedBrushFont = BrushColorOrNone(Canvas);
    const std::string_view Value = AttributeValueAt(Window, BgColorAt, 7);
    if (!Value.empty()) Canvas.Brush().SetColor(ValueColor(Value));
  }

  if (const int SizeAt = Pos("SIZE", Window); SizeAt > 0) {
    Record.Flags |= 4;
    Record.C = ParseNumber(AttributeValueAt(Window, SizeAt, 4));
    Font.SetSize(Record.C);
  }
  if (Pass.Recording) Pass.RecordTag(Record);
}

void FontEndTag(LinePass& Pass) {
  TCanvas& Canvas = Pass.Canvas;
  const TFont& Ref = Pass.State.RefFont;
  // Font tags do not nest: the entry font's face and size come back. The size is copied
  // as the pixel height, which the point size would only round to.
  Canvas.Font().SetName(Ref.Name());
  Canvas.Font().SetHeight(Ref.Height());
  if (Pass.Drawing && !Pass.Args.Selected) {
    Canvas.Font().SetColor(Ref.Color());
    RestoreBrush(Canvas, Pass.State.SavedBrushFont);
  }
}

// What P records: Flags 1 an alignment A. A pass that does not draw takes nothing else
// from the tag.
void ParagraphTag(LinePass& Pass) {
  if (!HasClose(Pass)) return;
  RenderState& State = Pass.State;
  TCanvas& Canvas = Pass.Canvas;

  if (Pass.Replaying) {
    if (const TagRecord* Known = Pass.RecordedTag()) {
      if (Known->Flags & 1) State.Align = uint8_t(Known->A);
      return;
    }
  }

  TagRecord Record{Pass.Text.data()};
  const std::string_view Window = Pass.UpperTagWindow(3);

  // The alignment holds for the whole line of the tag and for the lines after it; the
  // last of the three words found in the value decides.
  if (const int AlignAt = Pos("ALIGN", Window); AlignAt > 0) {
    const std::string_view Value = AttributeValueAt(Window, AlignAt, 5);
    int Align = -1;
    if (Pos("RIGHT", Value) > 0) Align = 1;
    if (Pos("LEFT", Value) > 0) Align = 0;
    if (Pos("CENTER", Value) > 0) Align = 2;
    if (Align >= 0) {
      State.Align = uint8_t(Align);
      Record.Flags |= 1;
      Record.A = Align;
    }
  }
  if (Pass.Recording) Pass.RecordTag(Record);

  if (const int BgColorAt = Pos("BGCOLOR", Window); BgColorAt > 0) {
    const std::string_view Value = AttributeValueAt(Window, BgColorAt, 5);
    const TColor Color = Value.empty() ? clNone : ValueColor(Value);
    if (Pass.Drawing) {
      State.ParaBackground = true;
      State.SavedBrushPara = BrushColorOrNone(Canvas);
      if (Color == clNone) {
        // An empty colour means no background: the brush goes clear and nothing is filled.
        Canvas.Brush().SetStyle(bsClear);
      } else {
        Canvas.Brush().SetColor(Color);
        Canvas.Pen().SetColor(Color);
        Canvas.Rectangle(State.Args.Bounds.Left, Pass.R.Top, State.Args.Bounds.Right, Pass.R.Bottom);
      }
    }
  }
}

void ParagraphEndTag(LinePass& Pass) {
  Pass.LineBreak = true;
  if (Pass.Drawing) {
    RestoreBrush(Pass.Canvas, Pass.State.SavedBrushPara);
    Pass.State.ParaBackground = false;
  }
}

void RuleTag(LinePass& Pass) {
  Pass.LineBreak = true;
  if (!Pass.Drawing) return;
  TCanvas& Canvas = Pass.Canvas;
  const TColor PenColor = Canvas.Pen().Color();
  Canvas.Pen().SetColor(clBlack);
  Canvas.MoveTo(Pass.R.Left, AddClamped(Pass.Cur.Bottom, 1));
  Canvas.LineTo(Pass.R.Right, AddClamped(Pass.Cur.Bottom, 1));
  Canvas.Pen().SetColor(PenColor);
}

void RotationTag(LinePass& Pass) {
  RenderState& State = Pass.State;
  TCanvas& Canvas = Pass.Canvas;
  const int Angle = ParseNumber(AttributeValue(Pass.TagWindow(3), "a", 2, /*AnyCase=*/true));

  // Rotations do not nest: one still open ends here, and the new angle is taken from
  // the canvas's own, upright font.
  ReleaseRotation(State);

  HDC DC = Canvas.Handle();
  LOGFONTA LogFont;
  GetObjectA(Canvas.Font().Handle(), int(sizeof LogFont), &LogFont);
  // Tenths of a degree, reduced to one turn so that no angle overflows.
  const int Tenths = int((int64_t(Angle) * 10) % 3600);
  LogFont.lfEscapement = Tenths;
  LogFont.lfOrientation = Tenths;
  State.RotatedFont = CreateFontIndirectA(&LogFont);
  State.RotationSavedFont = static_cast<HFONT>(SelectObject(DC, State.RotatedFont));
}

void RotationEndTag(LinePass& Pass) { ReleaseRotation(Pass.State); }
