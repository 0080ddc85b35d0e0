// The program that docs/using-htmcombo.md quotes, part by part: each part lies between
// a "// [name]" line and a "// [/name]" line, and a test checks that the guide's copy
// of it is this one. The packaging test builds the program against the installed
// package and runs it with --headless, where it drives its forms on a headless screen
// and checks what they show; without options it opens its window on the display.
#include <cstdio>
#include <cstring>
#include <string>

// [includes]
#include "PictureContainer/PictureContainer.h"
#include "htmcombo/htmcombo.h"
#include "surface/backend/BackendChoice.h"
#include "surface/backend/headless/HeadlessBackend.h"
#include "surface/raster/Bitmap.h"
#include "surface/raster/ImageList.h"
#include "surface/raster/ImageListStreaming.h"
#include "surface/resources/Resources.h"
#include "surface/streaming/ComponentResource.h"
#include "surface/ui/Application.h"
#include "surface/ui/FormStreaming.h"
#include "surface/ui/Label.h"
// [/includes]

namespace {

// [images]
// A 16 x 16 picture for the image list: a square of one colour on a transparent ground.
void AddSquare(TImageList& images, TColor color) {
  TBitmap square(16, 16);
  square.Fill(clFuchsia);  // the colour that AddMasked makes transparent
  square.Canvas().Brush().SetColor(color);
  square.Canvas().FillRect(TRect{2, 2, 14, 14});
  images.AddMasked(square, clFuchsia);
}
// [/images]

// [form]
class TColourForm : public TForm {
 public:
  explicit TColourForm(TComponent* owner) : TForm(owner) {
    SetCaption("Colours");
    SetClientWidth(260);
    SetClientHeight(140);

    images = new TImageList(this);  // "idx:0", "idx:1", ... in the markup
    AddSquare(*images, clRed);
    AddSquare(*images, clGreen);

    pictures = new TPictureContainer(this);  // src="BOX" in the markup
    TPictureItem* box = pictures->Items()->Add();
    box->SetName("BOX");
    box->Picture()->LoadFromResourceName(HInstance, "BOX");

    combo = new THTMLComboBox(this);  // the form owns it and frees it
    combo->SetParent(this);
    combo->SetBounds(8, 8, 244, 22);
    combo->SetImages(images);
    combo->SetPictureContainer(pictures);
    combo->SetDropHeight(120);
    AddItems();

    status = new TLabel(this);
    status->SetParent(this);
    status->SetBounds(8, 110, 244, 13);
    ConnectEvents();
  }

  void AddItems();
  void ConnectEvents();

  TImageList* images = nullptr;
  TPictureContainer* pictures = nullptr;
  THTMLComboBox* combo = nullptr;
  TLabel* status = nullptr;
};
// [/form]

// [items]
void TColourForm::AddItems() {
  TStrings& items = combo->Items();
  // <IND> rather than a blank after the picture: the visible text starts at the word.
  items.Add("<IMG src=\"idx:0\"><IND x=\"20\"><B>Red</B> <FONT color=\"clGray\">#FF0000</FONT>");
  items.Add("<IMG src=\"idx:1\"><IND x=\"20\"><B>Green</B> <FONT color=\"clGray\">#008000</FONT>");
  items.Add("<IMG src=\"BOX\" width=\"16\" height=\"16\"><IND x=\"20\">A <U>box</U><IND x=\"150\"> 16 x 16");
  items.Add("More on <A href=\"colours\">colours</A>");
  combo->SetItemIndex(0);
  combo->SetIncrLookup(true);  // typing "gr" finds "Green": the visible text counts
}
// [/items]

// [events]
void TColourForm::ConnectEvents() {
  combo->OnChange = [this](TObject*) {
    status->SetCaption("Chosen: " + combo->GetItemText(combo->ItemIndex()));
  };
  // Links with "://" or "mailto:" open in the desktop's handler; any other href
  // comes here.
  combo->OnAnchorClick = [this](TObject*, int index, const String& href) {
    status->SetCaption("Item " + std::to_string(index) + " asks for " + href);
  };
}
// [/events]

// [stored-form]
// A form whose components are read from form data: ChoiceForm.form, kept as text and
// stored with the program by htm_add_form_resource under the name "TCHOICEFORM".
class TChoiceForm : public TForm {
 public:
  explicit TChoiceForm(TComponent* owner) : TForm(owner) {
    RegisterFormClass<TChoiceForm>("TChoiceForm");
    RegisterHTMLComboBoxClass();
    ReadComponentResource(*this, "TCHOICEFORM");
    choice = dynamic_cast<THTMLComboBox*>(FindComponent("Choice"));
    if (!choice) throw EReadError("The stored form has no Choice");
  }
  THTMLComboBox* choice = nullptr;
};
// [/stored-form]

int failures = 0;

void Check(bool holds, const std::string& what) {
  if (holds) return;
  std::fprintf(stderr, "guide: %s\n", what.c_str());
  ++failures;
}

// [headless]
// A test of the form on a headless screen: synthetic input in, the screen's pixels out.
void TestColourForm() {
  THeadlessBackend& screen = UseHeadlessBackend(400, 300);
  Application->Initialize();
  TColourForm* form = nullptr;
  Application->CreateForm(form);
  form->Show();
  form->SetActiveControl(form->combo);
  Application->ProcessMessages();

  screen.Text("gr");  // incremental lookup by the visible text
  Application->ProcessMessages();
  Check(form->combo->ItemIndex() == 1, "typing \"gr\" selects Green");
  screen.KeyDown(VK_DOWN);  // the next item, as the user chooses it
  screen.KeyUp(VK_DOWN);
  Application->ProcessMessages();
  Check(form->combo->ItemIndex() == 2, "the down key selects the box");
  // The visible text: <IND> moves the pen but adds no character.
  Check(form->status->Caption() == "Chosen: A box 16 x 16",
        "OnChange tells the choice, not \"" + form->status->Caption() + "\"");

  form->combo->SetItemIndex(3);  // "More on colours"
  Application->ProcessMessages();
  // Along the field until the pointer is over the anchor (a hand cursor), then a click.
  TPoint p;
  for (int x = 2; x < 240 && form->combo->HoveredAnchor().empty(); x += 2) {
    p = form->combo->ClientToScreen(TPoint{x, 10});
    screen.MouseMove(p.x, p.y);
    Application->ProcessMessages();
  }
  Check(screen.Cursor() == crHandPoint, "the pointer over the anchor is a hand");
  screen.MouseDown(p.x, p.y);
  screen.MouseUp(p.x, p.y);
  Application->ProcessMessages();
  Check(form->status->Caption() == "Item 3 asks for colours", "the click raises OnAnchorClick");

  screen.Screenshot()->SaveToPNG("colour-form.png");
  delete form;
}
// [/headless]

void TestChoiceForm() {
  TChoiceForm* form = nullptr;
  Application->CreateForm(form);
  form->Show();
  Application->ProcessMessages();
  Check(form->Caption() == "Stored choice", "the stored form's caption");
  Check(form->choice->Items().Count() == 3, "the stored items");
  Check(form->choice->ItemIndex() == 0 && form->choice->GetItemText(0) == "First one",
        "the stored selection reads \"First one\"");
  Check(form->choice->Sorted(), "the stored Sorted setting");
  delete form;
}

int RunHeadless() {
  TestColourForm();
  TestChoiceForm();
  if (failures == 0) std::printf("guide: every part works\n");
  return failures == 0 ? 0 : 1;
}

}  // namespace

// [main]
int Run() {
  Application->Initialize();  // opens the display: windows on the desktop through SDL2
  TColourForm* form = nullptr;
  Application->CreateForm(form);  // the first form made is the main form
  Application->Run();             // until the main form is closed
  return 0;
}
// [/main]

int main(int argc, char** argv) {
  try {
    if (argc == 2 && !std::strcmp(argv[1], "--headless")) return RunHeadless();
    if (argc == 1) return Run();
    std::fprintf(stderr, "usage: guide [--headless]\n");
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "guide: %s\n", e.what());
    return 1;
  }
}
