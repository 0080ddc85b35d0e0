/*
 * Declares a label that paints on its parent and can size itself to its text. Its setters ignore a
 * value that is already set, so repeating one costs no measuring or repainting.
 */
#pragma once
// A caption on its parent's surface. "&" marks the next character as the
// accelerator (underlined) and "&&" shows one "&".
#include "surface/core/Export.h"
#include "surface/ui/GraphicControl.h"

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
constexpr TAlignment taLeftJustify = TAlignment::taLeftJustify;
constexpr TAlignment taRightJustify = TAlignment::taRightJustify;
constexpr TAlignment taCenter = TAlignment::taCenter;

class HTM_API TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* owner);

  void WndProc(TMessage& message) override;

  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  bool ShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool value);

 protected:
  void Paint() override;

 private:
  // Shared by measuring and drawing, so a new text option belongs here to affect both alike.
  uint32_t TextFlags() const;
  // Changes the bounds only with autoSize_ on and loading finished; otherwise it does nothing.
  void AdjustBounds();

  bool autoSize_ = true;
  TAlignment alignment_ = taLeftJustify;
  bool wordWrap_ = false;
  bool transparent_ = false;
  // When false, "&" is drawn as an ordinary character.
  bool showAccelChar_ = true;
};
