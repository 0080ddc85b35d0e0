/*
 * Runs a form's life from hidden creation through showing and focus to closing. Showing makes the
 * window, centres it on the first show if asked, then gives the focus to the chosen control or the
 * first one in tab order. Focus changes come back through SetFocusedControl, which keeps
 * activeControl_ and sends the exit and enter messages. WM_CLOSE leads to Close, where the events
 * may refuse; closing the main form also terminates the application.
 */
#include "surface/ui/Form.h"

#include "surface/ui/Application.h"
#include "surface/ui/DCGuards.h"
#include "surface/ui/WindowManager.h"

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner), canvas_(this) {
  // The qualified call skips this class's own SetVisible, so no show or hide steps run during
  // construction.
  TWinControl::SetVisible(false);
  SetColor(clBtnFace);
  SetParentFont(false);
  TFont font;  // "MS Sans Serif", 8 points
  // At 96 pixels per inch, 8 points are 8 * 96 / 72 = 10.67 pixels, rounded to 11; the minus sign
  // asks for character height, not cell height.
  font.SetHeight(-11);
  Font().Assign(font);
  SetBounds(0, 0, 320, 240);
}

namespace {
// The application a form belongs to: the one that made it, else the program's.
TApplication* ApplicationOf(TComponent* form) {
  if (auto* app = dynamic_cast<TApplication*>(form->Owner())) return app;
  return Application;
}
}  // namespace

TCustomForm::~TCustomForm() {
  canvas_.FreeHandle();
  TApplication* app = ApplicationOf(this);
  if (app && app->MainForm() == this) app->FormDestroyed(this);
}

void TCustomForm::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.kind = TWindowKind::Form;
  params.border = 0;
}

TWinControl* TCustomForm::ActiveControl() const {
  return IsAlive(activeControl_) ? activeControl_ : nullptr;
}

void TCustomForm::SetActiveControl(TWinControl* control) {
  if (control && HandleAllocated() && IsWindowVisible(Handle()) && control->CanFocus()) {
    control->SetFocus();
    return;
  }
  // Only remembered here, with no enter or exit message; SetVisible focuses it when the form is
  // shown.
  activeControl_ = control;
}

void TCustomForm::SetFocusedControl(TWinControl* control) {
  TWinControl* next = control == this ? nullptr : control;
  TWinControl* old = ActiveControl();
  if (next == old) return;
  // Set before the messages go out, so an exit handler already sees the new active control. That
  // handler may also delete the new control, hence the IsAlive test.
  activeControl_ = next;
  if (old) old->Perform(CM_EXIT);
  if (next && IsAlive(next)) next->Perform(CM_ENTER);
}

void TCustomForm::ControlRemoved(TControl* control) {
  if (activeControl_ == control) activeControl_ = nullptr;
}

void TCustomForm::SetVisible(bool value) {
  // A form already marked visible still goes on when its window is missing or not shown.
  if (value == Visible() && (!value || (HandleAllocated() && IsWindowVisible(Handle())))) return;
  if (!value) {
    TWinControl::SetVisible(false);
    if (OnHide) OnHide(this);
    return;
  }
  HandleNeeded();
  if (!shownOnce_) {
    shownOnce_ = true;
    if (position_ == poScreenCenter || position_ == poDesktopCenter) {
      TRect screen = TWindowManager::Instance().Backend().ScreenRect();
      // A form 320 wide on a screen 1024 wide starts (1024 - 320) / 2 = 352 pixels from the
      // screen's left edge.
      SetBounds(screen.Left + (screen.Width() - Width()) / 2,
                screen.Top + (screen.Height() - Height()) / 2, Width(), Height());
    }
  }
  // This must come before the focus search, because CanFocus also checks that the form itself is
  // visible.
  TWinControl::SetVisible(true);
  // The first control in tab order takes the focus unless one was chosen.
  TWinControl* target = ActiveControl();
  if (!target || !target->CanFocus()) target = FindNextControl(nullptr, true, true);
  if (target)
    target->SetFocus();
  else
    ::SetFocus(Handle());
  if (OnShow) OnShow(this);
}

void TCustomForm::Close() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  if (!canClose) return;
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  Hide();
  TApplication* app = ApplicationOf(this);
  if (app && app->MainForm() == this) app->Terminate();
}

void TCustomForm::PaintWindow(HDC dc) {
  TCanvasBinding bind(canvas_, dc);
  Paint();
}

void TCustomForm::Paint() {
  if (OnPaint) OnPaint(this);
}

void TCustomForm::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_CLOSE:
      Close();
      return;
    case CM_TEXTCHANGED:
      // HandleAllocated is tested first because Handle() would create the window.
      if (HandleAllocated() && Handle()->native)
        TWindowManager::Instance().Backend().SetCaption(Handle()->native, Caption());
      return;
    default:
      TWinControl::WndProc(m);
      return;
  }
}
