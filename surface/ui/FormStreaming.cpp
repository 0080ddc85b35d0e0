/*
 * Describes to the streaming system how a TForm is stored, pairing each property name with a
 * getter and a setter. It builds on TComponent's properties and lists the place, look and layout
 * values itself. BorderStyle and Position are stored by name but pass through integer casts, so
 * their name lists must keep the order of the enums: "bsDialog" is fourth in its list and has the
 * value 3.
 */
#include "surface/ui/FormStreaming.h"

#include "surface/ui/ControlStreaming.h"

void RegisterFormClasses() {
  RegisterControlClasses();
  // Each RegisterFormClass call comes through here, so a second form class finds TForm registered
  // and returns. TForm has to be registered before a derived class can inherit its properties.
  if (FindStreamClass(typeid(TForm))) return;

  // A form stores its client size, not its outer size. PixelsPerInch and
  // TextHeight have no default, so they are always stored; reading them only
  // keeps them (the layout is not scaled).
  RegisterStreamClass(
      TPropertyBuilder<TForm>("TForm")
          .Inherit<TComponent>()
          .Integer("Left", &TForm::Left, &TForm::SetLeft)
          .Integer("Top", &TForm::Top, &TForm::SetTop)
          .Ident("BorderStyle", {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"},
                 [](TForm& f) { return int(f.BorderStyle()); },
                 [](TForm& f, int64_t v) { f.SetBorderStyle(TFormBorderStyle(v)); }, int(bsSizeable))
          .Text("Caption", &TForm::Caption, &TForm::SetCaption, "")
          .Integer("ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight)
          .Integer("ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth)
          .Colour("Color", &TForm::Color, &TForm::SetColor, clBtnFace)
          .Object("Font", [](TForm& f) { return &f.Font(); })
          .Integer("Cursor", &TForm::Cursor, &TForm::SetCursor, crDefault)
          .Text("Hint", &TForm::Hint, &TForm::SetHint, "")
          .Integer("HelpContext", &TForm::HelpContext, &TForm::SetHelpContext, 0)
          .Ident("Position", {"poDesigned", "poDefault", "poScreenCenter", "poDesktopCenter"},
                 [](TForm& f) { return int(f.Position()); },
                 [](TForm& f, int64_t v) { f.SetPosition(TPosition(v)); }, int(poDesigned))
          .Integer("PixelsPerInch", &TForm::PixelsPerInch, &TForm::SetPixelsPerInch)
          .Integer("TextHeight", &TForm::TextHeight, &TForm::SetTextHeight)
          .Build());
}
