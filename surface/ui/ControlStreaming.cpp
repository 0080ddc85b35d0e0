#include "surface/ui/ControlStreaming.h"

#include "surface/streaming/Properties.h"
#include "surface/ui/Control.h"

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

  RegisterStreamClass(TPropertyBuilder<TControl>("TControl")
                          .Inherit<TComponent>()
                          .Integer("Left", &TControl::Left, &TControl::SetLeft)
                          .Integer("Top", &TControl::Top, &TControl::SetTop)
                          .Integer("Width", &TControl::Width, &TControl::SetWidth)
                          .Integer("Height", &TControl::Height, &TControl::SetHeight)
                          .Integer("Cursor", &TControl::Cursor, &TControl::SetCursor, crDefault)
                          .Text("Hint", &TControl::Hint, &TControl::SetHint)
                          .Integer("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext, 0)
                          .Build());
}
