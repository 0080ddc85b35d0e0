#pragma once
// Forms: top-level windows that hold controls, know which of them is active
// (has the focus within the form), and can be shown, centred and closed.
#include "surface/core/Export.h"
#include "surface/ui/ControlCanvas.h"
#include "surface/ui/WinControl.h"

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
constexpr TFormBorderStyle bsNone = TFormBorderStyle::bsNone;
constexpr TFormBorderStyle bsSingle = TFormBorderStyle::bsSingle;
constexpr TFormBorderStyle bsSizeable = TFormBorderStyle::bsSizeable;
constexpr TFormBorderStyle bsDialog = TFormBorderStyle::bsDialog;

enum class TPosition { poDesigned, poDefault, poScreenCenter, poDesktopCenter };
constexpr TPosition poDesigned = TPosition::poDesigned;
constexpr TPosition poDefault = TPosition::poDefault;
constexpr TPosition poScreenCenter = TPosition::poScreenCenter;
constexpr TPosition poDesktopCenter = TPosition::poDesktopCenter;

enum class TCloseAction { caNone, caHide, caFree };
constexpr TCloseAction caNone = TCloseAction::caNone;
constexpr TCloseAction caHide = TCloseAction::caHide;
constexpr TCloseAction caFree = TCloseAction::caFree;

using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;

class HTM_API TCustomForm : public TWinControl {
 public:
  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;

  void WndProc(TMessage& message) override;

  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle value) { borderStyle_ = value; }
  TPosition Position() const { return position_; }
  void SetPosition(TPosition value) { position_ = value; }
  // The screen resolution and the height of the font's text that the form's stored
  // layout was made for. They are kept to be stored again; nothing is scaled by them.
  int PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(int value) { pixelsPerInch_ = value; }
  int TextHeight() const { return textHeight_; }
  void SetTextHeight(int value) { textHeight_ = value; }

  void SetVisible(bool value) override;
  // Asks OnCloseQuery and OnClose, then hides the form (and ends the program when it is
  // the application's main form).
  void Close();

  TWinControl* ActiveControl() const;
  // Focuses the control when the form is showing; otherwise it takes the focus when the
  // form is shown.
  void SetActiveControl(TWinControl* control);
  // Called when the focus moved to `control` (a control of this form or the form itself):
  // the previous active control gets CM_EXIT, the new one CM_ENTER.
  void SetFocusedControl(TWinControl* control);
  void ControlRemoved(TControl* control);

  TCanvas& Canvas() { return canvas_; }

  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

 protected:
  void CreateParams(TCreateParams& params) override;
  void PaintWindow(HDC dc) override;
  virtual void Paint();

 private:
  TFormBorderStyle borderStyle_ = bsSizeable;
  TPosition position_ = poDesigned;
  int pixelsPerInch_ = ScreenPixelsPerInch;
  int textHeight_ = 13;  // of the default form font, "MS Sans Serif" -11
  TWinControl* activeControl_ = nullptr;
  bool shownOnce_ = false;
  TControlCanvas canvas_;
};

class HTM_API TForm : public TCustomForm {
 public:
  using TCustomForm::TCustomForm;
};
