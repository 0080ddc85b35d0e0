#pragma once
// THTMLComboBox: a drop-down list whose items are markup snippets, painted by
// RenderHTML in the list and in the selection field alike. Anchors in the
// selection field follow the mouse and open links or raise OnAnchorClick; hints
// show the selected item's text or markup; typed characters look items up by
// their visible text and Sorted orders them by their plain text.
#include <functional>
#include <memory>

#include "htmcombo/controls/BaseCustomComboBox.h"
#include "surface/core/Exception.h"
#include "surface/core/Export.h"

class TImageList;
class TPictureContainer;
class THTMLPictureCache;
class TScratchCanvas;
class TStrings;

// An anchor event: the item whose markup holds the anchor, and the anchor's href.
using TAnchorClick = std::function<void(TObject* Sender, int index, const String& anchor)>;

class HTM_API EHTMLComboBoxError : public Exception {
 public:
  using Exception::Exception;
};

class HTM_API THTMLComboBox : public TBaseCustomComboBox {
 public:
  explicit THTMLComboBox(TComponent* owner);
  ~THTMLComboBox() override;

  void WndProc(TMessage& message) override;

  // Always csOwnerDrawFixed, whatever is asked.
  void SetStyle(TComboBoxStyle value) override;

  // ---- settings -------------------------------------------------------------------
  TColor URLColor() const { return urlColor_; }
  void SetURLColor(TColor value);
  bool IncrLookup() const { return incrLookup_; }
  void SetIncrLookup(bool value) { incrLookup_ = value; }
  TImageList* Images() const { return images_; }
  void SetImages(TImageList* value);
  int DropHeight() const { return dropHeight_; }
  void SetDropHeight(int value) { dropHeight_ = value; }
  bool Sorted() const { return sorted_; }
  // True sorts the items once by their plain text, keeping the selected position.
  void SetSorted(bool value);
  bool Ellipsis() const { return ellipsis_; }
  void SetEllipsis(bool value);
  TPictureContainer* PictureContainer() const { return pictureContainer_; }
  void SetPictureContainer(TPictureContainer* value);
  int ShadowOffset() const { return shadowOffset_; }
  void SetShadowOffset(int value);
  TColor ShadowColor() const { return shadowColor_; }
  void SetShadowColor(TColor value);
  bool ItemHint() const { return itemHint_; }
  void SetItemHint(bool value) { itemHint_ = value; }
  bool HTMLHint() const { return htmlHint_; }
  void SetHTMLHint(bool value) { htmlHint_ = value; }

  // Held by the window only: read from and written to it at every access.
  int EditHeight();
  void SetEditHeight(int value);
  int DropWidth();
  void SetDropWidth(int value);

  int ItemIndex() override;
  void SetItemIndex(int value) override;

  // The visible text of an item as the engine lays it out; EHTMLComboBoxError
  // "Item index out of range" outside the list.
  String GetItemText(int index);

  // ---- state (read-only, for the program and for tests) ---------------------------
  const String& HoveredAnchor() const { return hoveredAnchor_; }
  const String& LookupText() const { return lookupText_; }
  int SavedItemIndex() const { return savedItemIndex_; }
  bool ListDropped() const { return listDropped_; }
  THTMLPictureCache& PictureCache() { return *pictureCache_; }

  TAnchorClick OnAnchorClick;
  TAnchorClick OnAnchorEnter;
  TAnchorClick OnAnchorExit;

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  void CreateWnd() override;
  void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;
  void MeasureItem(int index, int& height) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void DoEnter() override;

 private:
  struct TRenderOutcome {
    bool hit = false;
    String hitAnchor;
    String plainText;
    int totalHeight = 0;
  };
  // RenderHTML of item `index` with the settings every caller passes alike.
  TRenderOutcome RenderItem(TCanvas& canvas, int index, TRect bounds, TPoint point,
                            bool hitTestOnly, bool measureOnly, bool selected, TColor urlColor);
  // The same on the control's scratch canvas (ScratchCanvas.h), as a new canvas: hit
  // test only, the selected look, the URLColor setting.
  TRenderOutcome RenderOnScratch(int index, TRect bounds, TPoint point, bool measureOnly);
  // The anchor under a client point of the selected item's layout in the client area.
  TRenderOutcome HitTestSelected(int index, TPoint point);
  bool IsItem(int index) { return index >= 0 && index < Items().Count(); }

  void HandleCommand(TMessage& message);
  void HandleButtonDown(TMessage& message);
  void HandleButtonUp(TMessage& message);
  void HandleHintShow(TMessage& message);
  void HandleChar(TMessage& message);
  bool LookupFrom(int first);
  void QuickSortByText(TStrings& list, int L, int R);

  TColor urlColor_ = clBlue;
  bool incrLookup_ = false;
  TImageList* images_ = nullptr;
  int dropHeight_ = 200;
  String hoveredAnchor_;
  String lookupText_;
  int savedItemIndex_ = -1;
  bool sorted_ = false;
  bool listDropped_ = false;
  // (the three anchor event slots are the public members above)
  bool ellipsis_ = false;
  TPictureContainer* pictureContainer_ = nullptr;
  int shadowOffset_ = 0;
  TColor shadowColor_ = clBlack;
  std::unique_ptr<THTMLPictureCache> pictureCache_;
  bool itemHint_ = false;
  bool htmlHint_ = false;
  std::unique_ptr<TScratchCanvas> scratch_;  // made at the first layout outside painting
};

// Declares the class's published settings and events to the form-data streaming.
// Idempotent; every new control calls it.
HTM_API void RegisterHTMLComboBoxClass();
