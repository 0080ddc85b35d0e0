// comboexample: the HTML combo box in a program of its own. One form holds a combo
// box of markup items that draws pictures from an image list and a picture
// container, and a caption that its OnChange and OnDropDown handlers keep up to date.
//
//   comboexample                   opens the window (needs a display)
//   comboexample --drop            the same, with the list dropped once it shows
//   comboexample --headless DIR    runs without a display: writes DIR/closed.png and
//                                  DIR/dropped.png of the screen and ends
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "PictureContainer/PictureContainer.h"
#include "htmcombo/Version.h"
#include "htmcombo/controls/HTMLComboBox.h"
#include "surface/backend/BackendChoice.h"
#include "surface/backend/headless/HeadlessBackend.h"
#include "surface/raster/Bitmap.h"
#include "surface/raster/ImageList.h"
#include "surface/resources/Resources.h"
#include "surface/ui/Application.h"
#include "surface/ui/Label.h"

namespace {

// Adds a 16 x 16 picture to the image list: a square or a disc on a transparent ground.
void AddSwatch(TImageList& images, TColor color, bool round) {
  TBitmap bmp(16, 16);
  TCanvas& c = bmp.Canvas();
  c.Brush().SetColor(clFuchsia);  // the transparent colour
  c.FillRect(TRect{0, 0, 16, 16});
  for (int y = 1; y < 15; ++y)
    for (int x = 1; x < 15; ++x)
      if (!round || (2 * x - 15) * (2 * x - 15) + (2 * y - 15) * (2 * y - 15) <= 14 * 14)
        c.SetPixel(x, y, color);
  images.AddMasked(bmp, clFuchsia);
}

class TExampleForm : public TForm {
 public:
  explicit TExampleForm(TComponent* owner) : TForm(owner) {
    SetCaption("HTML combo box example");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(260);
    SetClientHeight(120);

    images = new TImageList(this);
    AddSwatch(*images, clRed, false);
    AddSwatch(*images, clGreen, true);

    pictures = new TPictureContainer(this);
    TPictureItem* box = pictures->Items()->Add();
    box->SetName("BOX");
    box->Picture()->LoadFromResourceName(HInstance, "BOX");

    auto* caption = new TLabel(this);
    caption->SetParent(this);
    caption->SetBounds(8, 8, 240, 13);
    caption->SetCaption("Pick a colour:");

    combo = new THTMLComboBox(this);
    combo->SetParent(this);
    combo->SetBounds(8, 24, 244, 22);
    combo->SetImages(images);
    combo->SetPictureContainer(pictures);
    combo->SetEtched(true);
    combo->SetEditHeight(18);
    combo->SetDropHeight(120);
    combo->Items().Add("<IMG src=\"idx:0\"> <B>Red</B> <FONT color=\"clGray\">#FF0000</FONT>");
    combo->Items().Add("<IMG src=\"idx:1\"> <B>Green</B> <FONT color=\"clGray\">#008000</FONT>");
    combo->Items().Add("<FONT color=\"clBlue\"><I>Blue</I></FONT><IND x=\"150\">a cool one");
    combo->Items().Add("<IMG src=\"BOX\" height=\"16\" width=\"16\"> A <U>box</U> from the container");
    combo->Items().Add("Details on <A href=\"https://example.org/colours\">the web</A>");
    combo->SetItemIndex(0);

    status = new TLabel(this);
    status->SetParent(this);
    status->SetBounds(8, 90, 240, 13);
    status->SetCaption("Nothing chosen yet.");

    combo->OnChange = [this](TObject*) {
      status->SetCaption("Chosen: " + combo->GetItemText(combo->ItemIndex()));
    };
    combo->OnDropDown = [this](TObject*) { status->SetCaption("Choosing..."); };
  }

  TImageList* images = nullptr;
  TPictureContainer* pictures = nullptr;
  THTMLComboBox* combo = nullptr;
  TLabel* status = nullptr;
};

bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

// Without a display: the form at start, then with its list dropped, as pictures.
int RunHeadless(const std::string& dir) {
  THeadlessBackend& screen = UseHeadlessBackend(400, 300);
  Application->Initialize();
  TExampleForm* form = nullptr;
  Application->CreateForm(form);
  form->Show();
  Application->ProcessMessages();
  const std::string closed = dir + "/closed.png", dropped = dir + "/dropped.png";
  bool written = screen.Screenshot()->SaveToPNG(closed);
  form->combo->SetDroppedDown(true);
  Application->ProcessMessages();
  written = screen.Screenshot()->SaveToPNG(dropped) && written;
  delete form;
  if (!written) {
    std::fprintf(stderr, "comboexample: cannot write the pictures into %s\n", dir.c_str());
    return 1;
  }
  std::printf("%s\n%s\n", closed.c_str(), dropped.c_str());
  return 0;
}

int Usage(FILE* out) {
  std::fprintf(out,
               "usage: comboexample [--drop]         open the example window (needs a display)\n"
               "       comboexample --headless DIR   without a display: write DIR/closed.png and\n"
               "                                     DIR/dropped.png and end\n"
               "       comboexample --version        show the version\n");
  return out == stdout ? 0 : 2;
}

int Version() {
  std::printf("comboexample %s\n", HTMCOMBO_VERSION);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool drop = false;
  std::string headlessDir;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--drop"))
      drop = true;
    else if (!std::strcmp(argv[i], "--headless") && i + 1 < argc)
      headlessDir = argv[++i];
    else if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h"))
      return Usage(stdout);
    else if (!std::strcmp(argv[i], "--version"))
      return Version();
    else
      return Usage(stderr);
  }
  try {
    if (!headlessDir.empty()) return RunHeadless(headlessDir);
    if (!HasDisplay()) {
      std::fprintf(stderr, "comboexample: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                           "use --headless DIR to write pictures instead\n");
      return 1;
    }
    Application->Initialize();
    TExampleForm* form = nullptr;
    Application->CreateForm(form);
    if (drop) form->OnShow = [form](TObject*) { form->combo->SetDroppedDown(true); };
    Application->Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "comboexample: %s\n", e.what());
    return 1;
  }
  return 0;
}
