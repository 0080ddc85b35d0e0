/*
 * Drives real combo boxes through simulated pointer and focus input and copies their pixels out of
 * the headless display's frame. For each row of the state table, the sheet object resets both
 * boxes, applies the state, pumps messages and takes a picture. The pictures are then laid out in
 * two columns with labels and saved, optionally with an enlarged copy. Input and painting take
 * effect only through the message pump, so pumping has to come between a state change and reading
 * pixels.
 */
#include "tools/combodemo/FrameSheet.h"

#include <memory>
#include <vector>

#include "htmcombo/controls/BaseCustomComboBox.h"
#include "surface/backend/headless/HeadlessBackend.h"
#include "surface/raster/Bitmap.h"
#include "surface/ui/Application.h"
#include "surface/ui/WindowManager.h"

namespace {

enum class TLook { Cold, Hovered, Etched, Focused, FocusBorder, Dropped, Disabled };

struct TRow {
  TLook look;
  const char* label;
};
const TRow kRows[] = {
    {TLook::Cold, "cold"},
    {TLook::Hovered, "hovered"},
    {TLook::Etched, "hovered, Etched"},
    {TLook::Focused, "focused"},
    {TLook::FocusBorder, "hovered, FocusBorder"},
    {TLook::Dropped, "dropped"},
    {TLook::Disabled, "disabled"},
};

constexpr int kMargin = 6;      // of the form's colour around each box
constexpr int kLabelWidth = 130;
constexpr int kHeader = 20;

class TSheetForm : public TForm {
 public:
  explicit TSheetForm(TComponent* owner) : TForm(owner) {
    SetBounds(40, 40, 420, 120);
    edge = AddBox(10, 10);
    noEdge = AddBox(10, 50);
    // A newly built box is flat with Ctl3D still on; only switching Flat off and on again gives
    // the variant without the edge.
    noEdge->SetFlat(false);
    noEdge->SetFlat(true);  // Flat on again: Ctl3D off
    other = AddBox(10, 90);
  }
  TBaseCustomComboBox* edge = nullptr;    // Ctl3D on, as constructed
  TBaseCustomComboBox* noEdge = nullptr;  // Ctl3D off
  TBaseCustomComboBox* other = nullptr;   // holds the focus

 private:
  TBaseCustomComboBox* AddBox(int left, int top) {
    auto* c = new TBaseCustomComboBox(this);
    c->SetParent(this);
    c->SetStyle(csOwnerDrawFixed);
    c->SetBounds(left, top, 150, 22);
    for (const char* s : {"Alder", "Ash", "Beech"}) c->Items().Add(s);
    c->SetItemIndex(0);
    return c;
  }
};

class TSheet {
 public:
  TSheet() {
    auto backend = std::make_unique<THeadlessBackend>(800, 600);
    // The raw pointer is taken before ownership moves to the window manager, and stays usable only
    // while that backend remains installed.
    display_ = backend.get();
    TWindowManager::Instance().SetBackend(std::move(backend));
    form_ = std::make_unique<TSheetForm>(nullptr);
    form_->Show();
    Pump();
  }
  ~TSheet() {
    // The form goes first, while the backend that its windows were made on is still installed.
    form_.reset();
    Application->FreeHintWindow();
  }

  // The box with its margin as the display shows it in the given state.
  std::unique_ptr<TBitmap> Shot(TBaseCustomComboBox& box, TLook look) {
    Reset();
    Apply(box, look);
    HWND h = box.Handle();
    // The frame holds the whole top-level window, so the box's origin is needed relative to that
    // window, not to the screen.
    TPoint o = h->OriginInTop();
    const TBitmap* frame = display_->Frame(form_->Handle()->native);
    auto shot = std::make_unique<TBitmap>(h->Width() + 2 * kMargin, h->Height() + 2 * kMargin);
    // The copy starts kMargin pixels before the box: a box at left 10 is read from x = 4. Boxes
    // must therefore stay at least 6 pixels from the form's edges, as there is no bounds check
    // here.
    for (int y = 0; y < shot->Height(); ++y)
      for (int x = 0; x < shot->Width(); ++x)
        shot->SetPixel(x, y, frame->Pixel(o.x - kMargin + x, o.y - kMargin + y));
    Reset();
    return shot;
  }

  TSheetForm& Form() { return *form_; }

 private:
  void Pump() { Application->ProcessMessages(); }
  TPoint Inside(TBaseCustomComboBox& box) {
    TRect r;
    GetWindowRect(box.Handle(), &r);
    return TPoint{r.Left + 30, r.Top + r.Height() / 2};
  }
  // Brings both boxes back to cold, whatever state the previous picture left. The focus is parked
  // on the third box, which is never photographed, so neither of the two shows a focused frame.
  void Reset() {
    for (TBaseCustomComboBox* b : {form_->edge, form_->noEdge}) {
      b->SetDroppedDown(false);
      b->SetEnabled(true);
      b->SetEtched(false);
      b->SetFocusBorder(false);
    }
    form_->other->SetFocus();
    // The form ends at (460, 160), so this point is outside it but still on the 800 by 600
    // display.
    display_->MouseMove(700, 500);  // away from the form
    Pump();
  }
  void Apply(TBaseCustomComboBox& box, TLook look) {
    TPoint in = Inside(box);
    switch (look) {
      case TLook::Cold: break;
      // Etched shows only on a hovered box here, so this case goes on to move the pointer as well.
      case TLook::Etched: box.SetEtched(true); [[fallthrough]];
      case TLook::Hovered: display_->MouseMove(in.x, in.y); break;
      case TLook::Focused: box.SetFocus(); break;
      case TLook::FocusBorder:
        box.SetFocusBorder(true);
        display_->MouseMove(in.x, in.y);
        break;
      case TLook::Dropped:
        display_->MouseMove(in.x, in.y);
        // The list is opened by a full click through the display, so the box goes through its
        // normal input path.
        display_->MouseDown(in.x, in.y);
        display_->MouseUp(in.x, in.y);
        break;
      case TLook::Disabled: box.SetEnabled(false); break;
    }
    Pump();
  }

  THeadlessBackend* display_ = nullptr;
  std::unique_ptr<TSheetForm> form_;
};

void Blit(TBitmap& to, const TBitmap& from, int left, int top) {
  for (int y = 0; y < from.Height(); ++y)
    for (int x = 0; x < from.Width(); ++x) to.SetPixel(left + x, top + y, from.Pixel(x, y));
}

bool SaveZoomed(const TBitmap& from, int zoom, const std::string& path) {
  TBitmap out(from.Width() * zoom, from.Height() * zoom);
  // Integer division repeats each source pixel: with zoom 3, columns 0 to 2 all read source column
  // 0. A zoom below 1 must not get here.
  for (int y = 0; y < out.Height(); ++y)
    for (int x = 0; x < out.Width(); ++x) out.SetPixel(x, y, from.Pixel(x / zoom, y / zoom));
  return out.SaveToPNG(path);
}

}  // namespace

bool WriteFrameSheet(const std::string& path, int zoom, const std::string& zoomedPath) {
  TSheet sheet;
  TSheetForm& form = sheet.Form();
  std::vector<std::unique_ptr<TBitmap>> shots;
  // Two pictures are pushed per row, edge first, so row r finds them at 2 * r and 2 * r + 1 when
  // the sheet is laid out.
  for (const TRow& row : kRows) {
    shots.push_back(sheet.Shot(*form.edge, row.look));
    shots.push_back(sheet.Shot(*form.noEdge, row.look));
  }
  // The first picture sets the cell size for all. A 150 by 22 window gives 162 by 34 cells, and
  // the seven rows then make a sheet of 464 by 258.
  int cellW = shots[0]->Width(), cellH = shots[0]->Height();
  int rows = int(std::size(kRows));
  TBitmap out(kLabelWidth + 2 * cellW + 10, kHeader + rows * cellH);
  out.Fill(ColorToRGB(clBtnFace));
  TCanvas& c = out.Canvas();
  c.Font().SetName("MS Sans Serif");
  c.Font().SetHeight(-11);
  c.Font().SetColor(clBlack);
  c.Brush().SetStyle(bsClear);
  c.TextOut(kLabelWidth + kMargin, 4, "Ctl3D on");
  c.TextOut(kLabelWidth + cellW + 10 + kMargin, 4, "Ctl3D off");
  for (int r = 0; r < rows; ++r) {
    int top = kHeader + r * cellH;
    c.TextOut(6, top + cellH / 2 - 6, kRows[r].label);
    Blit(out, *shots[size_t(2 * r)], kLabelWidth, top);
    Blit(out, *shots[size_t(2 * r + 1)], kLabelWidth + cellW + 10, top);
  }
  if (!out.SaveToPNG(path)) return false;
  // With zoom 1 or less zoomedPath is ignored and the result is true. If the enlarged copy fails,
  // the plain sheet has already been written and stays.
  return zoom <= 1 || SaveZoomed(out, zoom, zoomedPath);
}
