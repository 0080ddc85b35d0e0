#pragma once
// The host combo box: a drop-down list whose selection field and items can be
// painted by the owner. The native part (DefaultHandler) keeps what the
// window holds — item heights, dropped width, the dropped list and its
// state — and talks to the control through CB_* messages and CBN_*
// notifications that arrive as CN_COMMAND.
#include <memory>
#include <vector>

#include "surface/core/Export.h"
#include "surface/ui/ComboBoxStrings.h"
#include "surface/ui/ControlCanvas.h"
#include "surface/ui/WinControl.h"

class TComboListWindow;

enum class TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
constexpr TComboBoxStyle csDropDown = TComboBoxStyle::csDropDown;
constexpr TComboBoxStyle csSimple = TComboBoxStyle::csSimple;
constexpr TComboBoxStyle csDropDownList = TComboBoxStyle::csDropDownList;
constexpr TComboBoxStyle csOwnerDrawFixed = TComboBoxStyle::csOwnerDrawFixed;
constexpr TComboBoxStyle csOwnerDrawVariable = TComboBoxStyle::csOwnerDrawVariable;

using TOwnerDrawState = unsigned;
enum : unsigned { odSelected = 1, odGrayed = 2, odDisabled = 4, odChecked = 8, odFocused = 16,
                  odComboBoxEdit = 32 };

class TCustomComboBox;
using TDrawItemEvent =
    std::function<void(TObject* control, int index, TRect rect, TOwnerDrawState state)>;
using TMeasureItemEvent = std::function<void(TObject* control, int index, int& height)>;

class HTM_API TCustomComboBox : public TWinControl {
 public:
  static constexpr int kDefaultItemHeight = 16;

  explicit TCustomComboBox(TComponent* owner);
  ~TCustomComboBox() override;

  void WndProc(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;

  TStrings& Items() { return items_; }
  void SetItems(const TStrings& items) { items_.Assign(items); }
  // The selected item (CB_GETCURSEL), -1 for none; writing selects without notification.
  virtual int ItemIndex();
  virtual void SetItemIndex(int value);
  // Height of the list items (CB_GETITEMHEIGHT / CB_SETITEMHEIGHT with wParam 0).
  int ItemHeight();
  void SetItemHeight(int value);
  TComboBoxStyle Style() const { return style_; }
  // Changing the style creates the window again.
  virtual void SetStyle(TComboBoxStyle value);
  bool DroppedDown();
  void SetDroppedDown(bool value);
  // Items the list shows when the host sizes it itself.
  int DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(int value) { dropDownCount_ = value; }
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int value) { maxLength_ = value; }
  TCanvas& Canvas() { return canvas_; }

  TNotifyEvent OnChange;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

  // ---- for the item list and the dropped list ----
  enum class TItemChange { Inserted, Deleted, Changed, Cleared };
  void ItemsChanged(TItemChange change, int index);
  void SetItemsUpdating(bool updating);
  // Paints item `index` into rect of dc through DrawItem, with the focus rectangle after
  // it when the state holds odFocused.
  void PaintItem(HDC dc, int index, const TRect& rect, TOwnerDrawState state);
  int ListItemHeight(int index) const;
  // The user picked an item in the dropped list (-1: none): select it, close the list.
  void ChooseItem(int index);
  // Closes the dropped list; with commit, the item highlighted in it is selected.
  void CloseList(bool commit);
  TComboListWindow* ListWindow() const { return list_.get(); }

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;

  virtual void DrawItem(int index, const TRect& rect, TOwnerDrawState state);
  virtual void MeasureItem(int index, int& height);
  virtual void DropDown();
  virtual void CloseUp();
  virtual void Change();

  bool IsOwnerDraw() const {
    return style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable;
  }

 private:
  // The native window's behaviour.
  void NativePaint(HDC dc);
  void NativeDropDown(bool tracking);
  void NativeKeyDown(uint16_t key);
  // Moves the selection as an arrow, paging or Home/End key does (with CBN_SELCHANGE).
  void NativeNavigate(uint16_t key);
  void NativeWheel(int delta);
  // How the dropped list ends: closed as it is, with the highlighted item chosen, or
  // back at the item that was selected when it opened.
  enum class TListEnd { Dismiss, Commit, Revert };
  void EndList(TListEnd how);
  void NativeChar(uint8_t c);
  void NativeSelect(int index, bool notify);
  void Notify(uint16_t code);
  LRESULT ComboMessage(TMessage& m);
  void DefaultDrawItem(int index, const TRect& rect);
  // MeasureItem's answer for an item, asked with `height` first; 0 when out of range.
  int MeasuredHeight(int index, int height);
  void MeasureAll();
  // Repaints the box, and the dropped list, after a change of the items.
  void ShowItemsChange();
  // A point of a mouse message to the box, in the dropped list's client coordinates.
  TPoint ListPoint(LPARAM lParam);
  int VisibleHeight() const { return editHeight_ + 6; }
  int InnerBorder() { return Ctl3D() ? 0 : 2; }
  TRect ButtonRect();
  TRect FieldRect();
  int PageSize();
  void ApplyHeight();

  TComboBoxStrings items_;
  TControlCanvas canvas_;
  std::unique_ptr<TComboListWindow> list_;
  TComboBoxStyle style_ = csDropDown;
  int dropDownCount_ = 8;
  int maxLength_ = 0;
  int curSel_ = -1;  // kept across a new window, as the control keeps it
  int openSel_ = -1;  // the selection when the list opened
  int wheelRest_ = 0;  // wheel movement short of a whole notch

  // What the window holds; a new window starts over.
  int editHeight_ = kDefaultItemHeight;
  int itemHeight_ = kDefaultItemHeight;
  int droppedWidth_ = 0;       // 0: as wide as the control
  int requestedHeight_ = 0;    // the height last given to MoveWindow
  std::vector<int> itemHeights_;  // variable style: per item, 0 = itemHeight_
  bool dropped_ = false;
  bool tracking_ = false;      // the button that dropped the list is still held
  bool internalResize_ = false;
  bool updating_ = false;
};

// The combo box with its settings for general use.
class HTM_API TComboBox : public TCustomComboBox {
 public:
  using TCustomComboBox::TCustomComboBox;
};
