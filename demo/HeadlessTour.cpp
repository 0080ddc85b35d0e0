/*
 * Shows the demonstration form on a headless screen, feeds it synthetic mouse and key input and
 * saves the screen as numbered PNG pictures. RunHeadlessTour sets up the backend, application and
 * form and takes the form down again; Tour holds the script; TTour turns each step into backend
 * events and then pumps the messages, so that the form has reacted before the next step or
 * picture. The first picture that cannot be written ends the script with status 1.
 */
#include "demo/HeadlessTour.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "demo/Uhtmcom.h"
#include "surface/backend/BackendChoice.h"
#include "surface/backend/headless/HeadlessBackend.h"
#include "surface/raster/Bitmap.h"
#include "surface/ui/Application.h"

namespace {

// Keeps only a reference to the backend, which must therefore outlive the tour.
class TTour {
 public:
  TTour(THeadlessBackend& screen, std::string dir) : screen_(screen), dir_(std::move(dir)) {}

  void Pump() { Application->ProcessMessages(); }

  // A screen point of a control's client point.
  TPoint At(TControl& c, int x, int y) { return c.ClientToScreen(TPoint{x, y}); }

  void Click(TPoint p) {
    screen_.MouseMove(p.x, p.y);
    screen_.MouseDown(p.x, p.y);
    screen_.MouseUp(p.x, p.y);
    Pump();
  }
  void Move(TPoint p) {
    screen_.MouseMove(p.x, p.y);
    Pump();
  }
  void Key(uint16_t key) {
    screen_.KeyDown(key);
    screen_.KeyUp(key);
    Pump();
  }
  void Type(const char* text) {
    screen_.Text(text);
    Pump();
  }

  // Writes the screen as the next numbered picture.
  bool Shot(const char* name, const std::string& note) {
    char file[96];
    // The step counts up before it is printed, so the first picture is 01-start.png and the next
    // 02-list1.png.
    std::snprintf(file, sizeof file, "%02d-%s.png", ++step_, name);
    std::string path = (std::filesystem::path(dir_) / file).string();
    if (!screen_.Screenshot()->SaveToPNG(path)) {
      std::fprintf(stderr, "htmcombo_demo: cannot write %s\n", path.c_str());
      return false;
    }
    std::printf("%s  %s\n", path.c_str(), note.c_str());
    return true;
  }

 private:
  THeadlessBackend& screen_;
  std::string dir_;
  int step_ = 0;
};

bool Tour(TTour& t, TForm1& form) {
  if (!t.Shot("start", "the form at start")) return false;
  THTMLComboBox* combos[] = {form.HTMLComboBox1, form.HTMLComboBox2, form.HTMLComboBox3,
                             form.HTMLComboBox4, form.HTMLComboBox5};
  for (int i = 0; i < 5; ++i) {
    THTMLComboBox& c = *combos[i];
    // A point in the field, 30 pixels left of the button and halfway down: a client width of 250
    // and a button of 17 give x = 203.
    t.Click(t.At(c, c.ClientWidth() - c.ButtonWidth() - 30, c.ClientHeight() / 2));
    char name[16];
    std::snprintf(name, sizeof name, "list%d", i + 1);
    if (!t.Shot(name, "list " + std::to_string(i + 1) + " dropped")) return false;
    t.Key(VK_ESCAPE);
  }
  // The lookup list: "a" selects Alder, "s" then ASH.
  THTMLComboBox& lookup = *form.HTMLComboBox4;
  // Typed text goes to the focused control, so the lookup list takes the focus first.
  lookup.SetFocus();
  t.Pump();
  t.Type("a");
  if (!t.Shot("typed-a", "\"a\" typed into list 4: " + lookup.GetItemText(lookup.ItemIndex()))) return false;
  t.Type("s");
  if (!t.Shot("typed-as", "\"s\" typed after it: " + lookup.GetItemText(lookup.ItemIndex()))) return false;
  // The mouse over the link of list 1's item 10.
  THTMLComboBox& links = *form.HTMLComboBox1;
  // Indexes count from 0: 9 is item 10.
  links.SetItemIndex(9);
  t.Pump();
  // Along the middle of the item's one line, as the hit test lays it out.
  for (int x = 0; x < links.ClientWidth() && links.HoveredAnchor().empty(); x += 2)
    t.Move(t.At(links, x, 6));
  return t.Shot("link", "the mouse over the link " + links.HoveredAnchor() +
                            (links.Cursor() == crHandPoint ? " (hand cursor)" : ""));
}

}  // namespace

int RunHeadlessTour(const std::string& dir) {
  std::error_code made;
  // With an error_code the call reports failure through made instead of throwing, and a directory
  // that already exists is no error.
  std::filesystem::create_directories(dir, made);
  if (made) {
    std::fprintf(stderr, "htmcombo_demo: cannot make %s: %s\n", dir.c_str(), made.message().c_str());
    return 1;
  }
  // The backend is chosen before Initialize, so that the application starts on the headless
  // screen.
  THeadlessBackend& screen = UseHeadlessBackend(640, 720);
  Application->Initialize();
  Application->CreateForm(Form1);
  Form1->Show();
  Application->ProcessMessages();
  TTour tour(screen, dir);
  bool done = Tour(tour, *Form1);
  Form1->Close();
  Application->ProcessMessages();
  delete Form1;
  Form1 = nullptr;
  return done ? 0 : 1;
}
