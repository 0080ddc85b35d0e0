// THTMLComboBox: construction, settings, the engine calls, item drawing and
// measuring, and the selection and drop-down notifications. Anchors and hints
// are in HTMLComboBoxAnchors.cpp, lookup and sorting in HTMLComboBoxLookup.cpp,
// the stored settings in HTMLComboBoxStreaming.cpp.
#include "htmcombo/controls/HTMLComboBox.h"

#include <algorithm>
#include <climits>

#include "PictureContainer/PictureCache.h"
#include "PictureContainer/PictureContainer.h"
#include "htmcombo/controls/ScratchCanvas.h"
#include "htmcombo/engine/RenderHtml.h"
#include "surface/raster/ImageList.h"

// ---- construction ------------------------------------------------------------------

THTMLComboBox::THTMLComboBox(TComponent* owner)
    : TBaseCustomComboBox(owner), pictureCache_(std::make_unique<THTMLPictureCache>()) {
  RegisterHTMLComboBoxClass();
  SetStyle(csOwnerDrawFixed);
}

THTMLComboBox::~THTMLComboBox() {
  // The pictures go before the window does; a paint that still comes finds no cache.
  pictureCache_.reset();
}

void THTMLComboBox::CreateWnd() { TBaseCustomComboBox::CreateWnd(); }

void THTMLComboBox::SetStyle(TComboBoxStyle) { TBaseCustomComboBox::SetStyle(csOwnerDrawFixed); }

void THTMLComboBox::Notification(TComponent* component, TOperation operation) {
  // The control owns neither component. RenderItem hands both pointers to the engine at each
  // layout, so they must be null before the component is gone.
  if (operation == opRemove && component == images_) images_ = nullptr;
  if (operation == opRemove && component == pictureContainer_) pictureContainer_ = nullptr;
  TBaseCustomComboBox::Notification(component, operation);
}

// ---- settings ----------------------------------------------------------------------

void THTMLComboBox::SetURLColor(TColor value) {
  urlColor_ = value;
  Repaint();
}

void THTMLComboBox::SetImages(TImageList* value) {
  images_ = value;
  // Told when the image list goes, wherever it is owned, so the link never dangles.
  if (value) FreeNotification(value);
  Repaint();
}

void THTMLComboBox::SetEllipsis(bool value) {
  // Ellipsis also decides wrapping: RenderItem passes WordWrap as its opposite, so measuring and
  // hit tests change along with the painting.
  ellipsis_ = value;
  Invalidate();
}

void THTMLComboBox::SetPictureContainer(TPictureContainer* value) {
  pictureContainer_ = value;
  if (value) FreeNotification(value);
}

void THTMLComboBox::SetShadowOffset(int value) {
  shadowOffset_ = value;
  Invalidate();
}

void THTMLComboBox::SetShadowColor(TColor value) {
  shadowColor_ = value;
  Invalidate();
}

int THTMLComboBox::EditHeight() {
  // An index of -1 addresses the selection field; 0 and up address the list's rows.
  return int(SendMessage(Handle(), CB_GETITEMHEIGHT, WPARAM(intptr_t(-1)), 0));
}

void THTMLComboBox::SetEditHeight(int value) {
  // Two messages because the window keeps the two heights apart: -1 sets the selection field, and
  // 0 sets the rows, which share one height in the fixed owner-draw style.
  SendMessage(Handle(), CB_SETITEMHEIGHT, WPARAM(intptr_t(-1)), value);
  SendMessage(Handle(), CB_SETITEMHEIGHT, 0, value);
}

int THTMLComboBox::DropWidth() { return int(SendMessage(Handle(), CB_GETDROPPEDWIDTH, 0, 0)); }

void THTMLComboBox::SetDropWidth(int value) {
  SendMessage(Handle(), CB_SETDROPPEDWIDTH, WPARAM(intptr_t(value)), 0);
}

// Gives -1 when nothing is selected, so callers check the result with IsItem before using it as an
// index.
int THTMLComboBox::ItemIndex() { return int(SendMessage(Handle(), CB_GETCURSEL, 0, 0)); }

void THTMLComboBox::SetItemIndex(int value) {
  // While the list counts as open, HandleButtonUp selects savedItemIndex_ again. With 2 saved and
  // 5 set here, the release would go back to 2 if 5 were not recorded. CB_SETCURSEL sends no
  // CBN_SELCHANGE, so OnChange is not raised.
  if (listDropped_) savedItemIndex_ = value;
  SendMessage(Handle(), CB_SETCURSEL, WPARAM(intptr_t(value)), 0);
}

// ---- the engine --------------------------------------------------------------------

THTMLComboBox::TRenderOutcome THTMLComboBox::RenderItem(TCanvas& canvas, int index, TRect bounds,
                                                        TPoint point, bool hitTestOnly,
                                                        bool measureOnly, bool selected,
                                                        TColor urlColor) {
  TRenderOutcome out;
  String focusedAnchor;
  int maxLineWidth = 0, anchorCount = 0, hitAnchorIndex = 0;
  TRect hitAnchorRect;
  // The index must be valid, as it is not checked here. The two -1 values match no anchor, because
  // the anchor tags compare them with counts that start at 0 for focus and 1 for hover. With
  // HoverOnlyStyle off, anchors are underlined without being hovered.
  out.hit = RenderHTML(canvas, Items().Get(index), bounds, images_, point.x, point.y,
                       /*FocusAnchorIndex=*/-1, /*HoverAnchorIndex=*/-1, shadowOffset_, hitTestOnly,
                       measureOnly, /*ScaleImages=*/false, selected, /*BlinkOn=*/true,
                       /*HoverOnlyStyle=*/false, /*WordWrap=*/!ellipsis_, /*ImageScale=*/1.0,
                       urlColor, /*HoverBackColor=*/clNone, /*HoverTextColor=*/clNone, shadowColor_,
                       out.hitAnchor, out.plainText, focusedAnchor, maxLineWidth, out.totalHeight,
                       anchorCount, hitAnchorIndex, hitAnchorRect, pictureCache_.get(),
                       pictureContainer_);
  return out;
}

THTMLComboBox::TRenderOutcome THTMLComboBox::RenderOnScratch(int index, TRect bounds, TPoint point,
                                                             bool measureOnly) {
  if (!scratch_) scratch_ = std::make_unique<TScratchCanvas>();
  // Fresh resets font, brush and pen, so nothing a previous item's markup set can alter this
  // layout.
  return RenderItem(scratch_->Fresh(), index, bounds, point, /*hitTestOnly=*/true, measureOnly,
                    /*selected=*/true, urlColor_);
}

// ---- drawing and measuring ---------------------------------------------------------

void THTMLComboBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  TCanvas& canvas = Canvas();
  bool selected = (state & odSelected) != 0;
  canvas.Brush().SetColor(selected ? clHighlight : clWindow);
  canvas.Pen().SetColor(selected ? clHighlight : clWindow);
  canvas.Font().SetColor(selected ? clHighlightText : clWindowText);
  TColor anchorColor = selected ? clHighlightText : urlColor_;
  // Pen and brush have the same colour, so this clears the whole row, edge included, before the
  // markup is drawn.
  canvas.Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom);
  TRect shifted = rect;
  // Both edges move, so the width available for wrapping stays the same: 0..100 becomes 2..102.
  OffsetRect(shifted, 2, 0);
  // The canvas ends in the control's colour, also when the layout fails.
  struct TColorsBack {
    TCanvas& canvas;
    TColor color;
    ~TColorsBack() {
      canvas.Brush().SetColor(color);
      canvas.Pen().SetColor(color);
    }
  } back{canvas, Color()};
  RenderItem(canvas, index, shifted, TPoint{0, 0}, /*hitTestOnly=*/false, /*measureOnly=*/false,
             selected, anchorColor);
}

void THTMLComboBox::MeasureItem(int index, int& height) {
  // An index outside the list, such as -1 for the selection field, has no markup to lay out and
  // gets the field's present height.
  if (!IsItem(index)) {
    height = EditHeight();
    return;
  }
  // As wide as the client area and high enough that no line is cut.
  TRect bounds = ClientRect();
  bounds.Bottom = bounds.Top + 1000;
  // Four pixels are added to the laid-out height: a text 13 high gives a row of 17.
  height = RenderOnScratch(index, bounds, TPoint{0, 0}, /*measureOnly=*/true).totalHeight + 4;
  SendMessage(Handle(), CB_SETITEMHEIGHT, WPARAM(intptr_t(index)), height);
}

// ---- selection and drop-down -------------------------------------------------------

void THTMLComboBox::HandleCommand(TMessage& m) {
  switch (HIWORD(m.WParam)) {
    case CBN_SELCHANGE:
      // Cleared first, so that the button release that follows a choice does not select an index
      // again, and OnChange already sees the new state.
      listDropped_ = false;
      savedItemIndex_ = int(SendMessage(Handle(), CB_GETCURSEL, 0, 0));
      if (OnChange) OnChange(this);
      return;
    case CBN_DROPDOWN: {
      // The window's height tells the host how far the list drops. Summed wide, so that
      // no setting can overflow it.
      int64_t height = int64_t(EditHeight()) + dropHeight_;
      MoveWindow(Handle(), Left(), Top(), Width(), int(std::clamp<int64_t>(height, INT_MIN, INT_MAX)),
                 true);
      DropDown();
      m.Result = 0;
      // Set after DropDown() and before OnClick: an index that an OnClick handler selects is
      // recorded as the one to restore.
      listDropped_ = true;
      if (OnClick) OnClick(this);
      return;
    }
    default:
      // Other notifications, the list's closing among them, leave listDropped_ as it is; without a
      // new selection it stays true until HandleButtonUp finds the list closed.
      TBaseCustomComboBox::WndProc(m);
      return;
  }
}

void THTMLComboBox::HandleButtonUp(TMessage& m) {
  // The host handles the release first; restoring the index before that would let the host's
  // handling override it.
  TBaseCustomComboBox::WndProc(m);
  if (!listDropped_ || savedItemIndex_ == -1) return;
  SetItemIndex(savedItemIndex_);
  if (SendMessage(Handle(), CB_GETDROPPEDSTATE, 0, 0) == 0) listDropped_ = false;
}

// ---- messages ----------------------------------------------------------------------

void THTMLComboBox::WndProc(TMessage& m) {
  // Handlers that need the host call TBaseCustomComboBox::WndProc by its qualified name, since a
  // virtual call would come back here without end. A hint request, or a press on an anchor, does
  // not reach the host at all.
  switch (m.Msg) {
    case CN_COMMAND:
      HandleCommand(m);
      return;
    case CM_HINTSHOW:
      HandleHintShow(m);
      return;
    case WM_LBUTTONDOWN:
      HandleButtonDown(m);
      return;
    case WM_LBUTTONUP:
      HandleButtonUp(m);
      return;
    case WM_CHAR:
      HandleChar(m);
      return;
    default:
      TBaseCustomComboBox::WndProc(m);
      return;
  }
}
