// A program built against the installed htmcombo: a form with one HTML combo box and a
// label that follows its selection, on a headless screen, so that it runs without a
// display. It selects the next item with the keyboard, drops the list, checks what the
// control and the screen show, and ends with status 0 when all of it holds.
//
// With CMake:      find_package(htmcombo CONFIG REQUIRED), link htmcombo::htmcombo
// With pkg-config: c++ -std=c++20 main.cpp $(pkg-config --cflags --libs htmcombo)
#include <cstdio>
#include <memory>

#include "htmcombo/htmcombo.h"
#include "surface/backend/BackendChoice.h"
#include "surface/backend/headless/HeadlessBackend.h"
#include "surface/raster/Bitmap.h"
#include "surface/ui/Application.h"
#include "surface/ui/Label.h"

namespace {

class TConsumerForm : public TForm {
 public:
  explicit TConsumerForm(TComponent* owner) : TForm(owner) {
    SetCaption("htmcombo consumer");
    SetBounds(20, 20, 280, 160);

    combo = new THTMLComboBox(this);
    combo->SetParent(this);
    combo->SetBounds(8, 8, 240, 22);
    combo->SetDropHeight(100);
    combo->Items().Add("<B>Red</B> <FONT color=\"clRed\">#FF0000</FONT>");
    combo->Items().Add("<I>Green</I> leaves");
    combo->Items().Add("A <A href=\"https://example.org/\">link</A> to follow");
    combo->SetItemIndex(0);

    status = new TLabel(this);
    status->SetParent(this);
    status->SetBounds(8, 120, 240, 13);
    combo->OnChange = [this](TObject*) {
      status->SetCaption("Chosen: " + combo->GetItemText(combo->ItemIndex()));
    };
  }

  THTMLComboBox* combo = nullptr;
  TLabel* status = nullptr;
};

int failures = 0;

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "consumer: %s\n", what);
  ++failures;
}

}  // namespace

int main() {
  try {
    THeadlessBackend& screen = UseHeadlessBackend(320, 240);
    Application->Initialize();
    TConsumerForm* form = nullptr;
    Application->CreateForm(form);
    form->Show();
    form->SetActiveControl(form->combo);
    Application->ProcessMessages();

    Check(form->combo->GetItemText(1) == "Green leaves", "item 1 reads \"Green leaves\"");
    Check(StripHTML("<B>a</B><BR>b") == "a\rb", "StripHTML breaks the line at <BR>");

    screen.KeyDown(VK_DOWN);
    screen.KeyUp(VK_DOWN);
    Application->ProcessMessages();
    Check(form->combo->ItemIndex() == 1, "the down key selects item 1");
    Check(form->status->Caption() == "Chosen: Green leaves", "OnChange names the chosen item");

    // Below the field the form shows its face until the list drops over it; the point
    // lies right of the text of item 0, which is not the selected one.
    const TPoint below = form->combo->ClientToScreen(TPoint{200, 30});
    const TColor before = screen.Screenshot()->Pixel(below.x, below.y);
    form->combo->SetDroppedDown(true);
    Application->ProcessMessages();
    const TColor after = screen.Screenshot()->Pixel(below.x, below.y);
    Check(form->combo->DroppedDown(), "the list drops");
    Check(before == ColorToRGB(clBtnFace) && after == ColorToRGB(clWindow),
          "the dropped list covers the form below the field");

    form->combo->SetDroppedDown(false);
    Application->ProcessMessages();
    delete form;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "consumer: %s\n", e.what());
    return 1;
  }
  if (failures == 0) std::printf("consumer: htmcombo %s works\n", HTMCOMBO_VERSION);
  return failures == 0 ? 0 : 1;
}
