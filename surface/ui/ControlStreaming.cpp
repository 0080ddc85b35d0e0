#include "surface/ui/ControlStreaming.h"

#include "surface/streaming/Properties.h"
#include "surface/ui/Label.h"
#include "surface/ui/WinControl.h"

namespace {
// The character sets that form data names (the Windows values).
const std::vector<std::pair<int64_t, String>> kCharsetNames = {
    {0, "ANSI_CHARSET"},       {1, "DEFAULT_CHARSET"},     {2, "SYMBOL_CHARSET"},
    {77, "MAC_CHARSET"},       {128, "SHIFTJIS_CHARSET"},  {129, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET"},    {134, "GB2312_CHARSET"},    {136, "CHINESEBIG5_CHARSET"},
    {161, "GREEK_CHARSET"},    {162, "TURKISH_CHARSET"},   {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},   {178, "ARABIC_CHARSET"},    {186, "BALTIC_CHARSET"},
    {204, "RUSSIAN_CHARSET"},  {222, "THAI_CHARSET"},      {238, "EASTEUROPE_CHARSET"},
    {255, "OEM_CHARSET"},
};
}  // namespace

void RegisterControlClasses() {
  if (FindStreamClass(typeid(TControl))) return;

  // Every part of a font is written, as the font is stored whole or not at all.
  RegisterStreamClass(
      TPropertyBuilder<TFont>("TFont")
          .Integer("Charset", &TFont::Charset, &TFont::SetCharset)
          .ValueNames(kCharsetNames)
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

  // Colour and font are stored only where they are not the parent's. A label read
  // with AutoSize keeps its stored size: it is measured again when its caption or
  // font next changes, so that the form shows, and writes back, what was stored.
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
