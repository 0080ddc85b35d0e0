#pragma once
// TControl: a visual component with a place in a parent, colours, a font,
// hints and a cursor, that handles messages. Every class handles its
// messages in WndProc, calling its base class's WndProc for the inherited
// handling; what no class handles ends in DefaultHandler, the window's own
// (native) behaviour.
#include <functional>

#include "surface/canvas/Canvas.h"
#include "surface/core/Component.h"
#include "surface/core/Exception.h"
#include "surface/core/Export.h"
#include "surface/ui/Messages.h"

class TWinControl;

// Raised when an operation is not allowed in the control's present state.
class HTM_API EInvalidOperation : public Exception {
 public:
  explicit EInvalidOperation(const std::string& message) : Exception(message) {}
};

using TShiftState = unsigned;
enum : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32,
                  ssDouble = 64 };
enum class TMouseButton { mbLeft, mbRight, mbMiddle };
constexpr TMouseButton mbLeft = TMouseButton::mbLeft;
constexpr TMouseButton mbRight = TMouseButton::mbRight;
constexpr TMouseButton mbMiddle = TMouseButton::mbMiddle;

using TMouseEvent = std::function<void(TObject* sender, TMouseButton, TShiftState, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState, int x, int y)>;
using TKeyEvent = std::function<void(TObject* sender, uint16_t& key, TShiftState)>;
using TKeyPressEvent = std::function<void(TObject* sender, char& key)>;

// Drag and drop: the settings and events a control publishes. The toolkit starts no
// drags of its own, so the events are only raised by code that drives a drag.
enum class TDragMode { dmManual, dmAutomatic };
constexpr TDragMode dmManual = TDragMode::dmManual;
constexpr TDragMode dmAutomatic = TDragMode::dmAutomatic;
enum class TDragState { dsDragEnter, dsDragLeave, dsDragMove };
using TDragDropEvent = std::function<void(TObject* sender, TObject* source, int x, int y)>;
using TDragOverEvent = std::function<void(TObject* sender, TObject* source, int x, int y,
                                          TDragState state, bool& accept)>;
using TEndDragEvent = std::function<void(TObject* sender, TObject* target, int x, int y)>;
using TStartDragEvent = std::function<void(TObject* sender, TObject*& dragObject)>;

// The shift state of a mouse message's key flags plus the held Alt key.
HTM_API TShiftState KeysToShiftState(WPARAM keys);
// The shift state of the modifiers held now.
HTM_API TShiftState CurrentShiftState();

class HTM_API TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  // Sends a message straight to the control's handling.
  LRESULT Perform(uint32_t msg, WPARAM wParam = 0, LPARAM lParam = 0);
  virtual void WndProc(TMessage& message);
  virtual void DefaultHandler(TMessage& message);

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return TRect{left_, top_, left_ + width_, top_ + height_}; }

  virtual TRect ClientRect();
  int ClientWidth() { return ClientRect().Width(); }
  int ClientHeight() { return ClientRect().Height(); }
  void SetClientWidth(int value);
  void SetClientHeight(int value);
  // The origin of the client area in the parent's client coordinates.
  virtual TPoint ClientOrigin();
  TPoint ClientToScreen(TPoint point);
  TPoint ScreenToClient(TPoint point);

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, with every parent visible.
  bool IsVisibleInTree() const;
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool value);

  TColor Color() const { return color_; }
  void SetColor(TColor value);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool value);
  TFont& Font() { return font_; }
  void SetFont(const TFont& font) { font_.Assign(font); }
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool value);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool value);
  bool ParentShowHint() const { return parentShowHint_; }
  void SetParentShowHint(bool value);
  const String& Hint() const { return hint_; }
  void SetHint(const String& value) { hint_ = value; }
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor value);
  int HelpContext() const { return helpContext_; }
  void SetHelpContext(int value) { helpContext_ = value; }
  TDragMode DragMode() const { return dragMode_; }
  void SetDragMode(TDragMode value) { dragMode_ = value; }
  TCursor DragCursor() const { return dragCursor_; }
  void SetDragCursor(TCursor value) { dragCursor_ = value; }
  // The context menu component; the link is dropped when that component goes away.
  TComponent* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TComponent* menu);
  const String& Caption() const { return caption_; }
  void SetCaption(const String& value);
  const String& Text() const { return caption_; }
  void SetText(const String& value) { SetCaption(value); }

  // Marks the control for repainting / repaints it now.
  virtual void Invalidate();
  virtual void Repaint();
  virtual void Update();

  // Dynamic operations; each raises the event of the same name.
  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TDragDropEvent OnDragDrop;
  TDragOverEvent OnDragOver;
  TEndDragEvent OnEndDrag;
  TStartDragEvent OnStartDrag;

  // True while the control object exists (for references that may outlive it).
  static bool IsAlive(const TControl* control);

 protected:
  // The area of this control in its parent's client coordinates is invalidated.
  void InvalidateControl();
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TWinControl;
  void HandleMouse(TMessage& message);

  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  TColor color_ = clWindow;
  bool parentColor_ = false;
  TFont font_;
  bool parentFont_ = true;
  bool settingParentFont_ = false;
  bool showHint_ = false;
  bool parentShowHint_ = true;
  String hint_;
  TCursor cursor_ = crDefault;
  int helpContext_ = 0;
  TDragMode dragMode_ = dmManual;
  TCursor dragCursor_ = crDrag;
  TComponent* popupMenu_ = nullptr;
  String caption_;
};

// Walks up the parents to the top-level control (the form), null when there is none.
HTM_API TWinControl* GetParentForm(TControl* control);
