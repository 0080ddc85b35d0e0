#include "surface/ui/ControlStreaming.h"

#include "surface/streaming/Properties.h"
#include "surface/ui/Label.h"
#include "surface/ui/WinControl.h"

void RegisterControlClasses() {
  if (FindStreamClass(typeid(TControl))) return;

  // Every part of a font is written, as the font is stored whole or not at all.
  RegisterStreamClass(
      TPropertyBuilder<TFont>("TFont")
          .Integer("Charset", &TFont::Charset, &TFont::SetCharset)
          .Colour("Color", &TFont::Color, &TFont::SetColor)
          .Integer("Height", &TFont::Height, &TFont::SetHeight)
          .Text("Name", &TFont::Name, &TFont::SetName)
          .Set("Style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"},
               [](TFont& f) { return f.Style().bits; },
               [](TFont& f, int64_t bits) { f.SetStyle(TFontStyles::FromBits(unsigned(bits))); })
          .Build());

  // A control read as the child of a windowed control (a form) is placed on it
  // before its properties are read, so that it starts with the parent's font and
  // colour and its own stored ones replace them.
  RegisterStreamClass(TPropertyBuilder<TControl>("TControl")
                          .Inherit<TComponent>()
                          .Integer("Left", &TControl::Left, &TControl::SetLeft)
                          .Integer("Top", &TControl::Top, &TControl::SetTop)
                          .Integer("Width", &TControl::Width, &TControl::SetWidth)
                          .Integer("Height", &TControl::Height, &TControl::SetHeight)
                          .Integer("Cursor", &TControl::Cursor, &TControl::SetCursor, crDefault)
                          .Text("Hint", &TControl::Hint, &TControl::SetHint, "")
                          .Integer("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext, 0)
                          .Adopt([](TControl& control, TComponent& parent) {
                            if (auto* windowed = dynamic_cast<TWinControl*>(&parent)) control.SetParent(windowed);
                          })
                          .Build());

  // Colour and font are stored only where they are not the parent's.
  RegisterStreamClass(
      TPropertyBuilder<TLabel>("TLabel")
          .Inherit<TControl>()
          .Ident("Alignment", {"taLeftJustify", "taRightJustify", "taCenter"},
                 [](TLabel& l) { return int(l.Alignment()); },
                 [](TLabel& l, int64_t v) { l.SetAlignment(TAlignment(v)); }, int(taLeftJustify))
          .Boolean("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, true)
          .Text("Caption", &TLabel::Caption, &TLabel::SetCaption, "")
          .Colour("Color", &TLabel::Color, &TLabel::SetColor)
          .StoredWhen([](TLabel& l) { return !l.ParentColor(); })
          .Boolean("Enabled", &TLabel::Enabled, &TLabel::SetEnabled, true)
          .Object("Font", [](TLabel& l) { return &l.Font(); })
          .StoredWhen([](TLabel& l) { return !l.ParentFont(); })
          .Boolean("ParentColor", &TLabel::ParentColor, &TLabel::SetParentColor, true)
          .Boolean("ParentFont", &TLabel::ParentFont, &TLabel::SetParentFont, true)
          .Boolean("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar, true)
          .Boolean("Transparent", &TLabel::Transparent, &TLabel::SetTransparent, false)
          .Boolean("Visible", &TLabel::Visible, &TLabel::SetVisible, true)
          .Boolean("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, false)
          .Build());
}
