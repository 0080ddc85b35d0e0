// The HTML combo box on the headless display against the bare engine doing the same
// layout work, so that what the control adds is seen as a ratio:
//   - painting the closed control (frame, button, selected item) and the dropped list of
//     the demo's first list, per frame, against RenderHTML painting the same items
//     (with their fill) into a kept bitmap;
//   - MeasureItem on its scratch canvas against a measuring RenderHTML on a kept canvas;
//   - one mouse move over the selection field (scratch canvas, hit test, events) against
//     a bare hit test on a kept canvas;
//   - one typed character looked up over 100,000 items against a bare loop measuring the
//     same items;
//   - Sorted := True on 1,000 to 100,000 items against sorting their precomputed plain
//     texts with the same collation, with the fitted complexity.
// A table of the ratios and their goals follows the runs; absolute times are only shown.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "htmcombo/controls/HTMLComboBox.h"
#include "htmcombo/engine/RenderHtml.h"
#include "htmcombo/engine/StripHtml.h"
#include "surface/backend/headless/HeadlessBackend.h"
#include "surface/core/Collation.h"
#include "surface/raster/Bitmap.h"
#include "surface/raster/ImageList.h"
#include "surface/ui/Application.h"
#include "surface/ui/ComboListWindow.h"
#include "surface/ui/WindowManager.h"

namespace {

// Two positions are used by number: item 0 is the selected one in the painting runs, and item 9
// holds the mail anchor that the hover runs move over. Twelve entries are also assumed by the drop
// height and by the bitmap of EnginePaintList.
const char* const kList1[] = {
    "Multiline text in the listbox can contain<BR>HTML tags such as :",
    "<B>Bold</B>, <I>italic</I> and <U>underline</U>",
    "Full <FONT color=\"clRed\">color</FONT> and <FONT face=\"Tahoma\" size=\"12\" color=\"clyellow\" "
    "bgcolor=\"clblue\">font</FONT> specification : ",
    "<P align=\"right\">Alignment can be right</P>",
    "<P align=\"center\">Alignment can be centered</P>",
    "<BODY bgcolor=\"clLime\">Background color",
    "Various images : <IMG src=\"idx:0\"> <IMG src=\"idx:1\">",
    "System-imagelist images : <IMG src=\"ssys:0\"> <IMG src=\"ssys:1\">",
    "File associated images : <IMG src=\"ssys:test.doc\"> <IMG src=\"ssys:test.xls\">",
    "And anchors : <A href=\"mailto:info@htmcombo.example\">info@htmcombo.example</A>",
    "Web : <A href=\"https://htmcombo.example\">htmcombo.example</A>",
    "Custom : <A href=\"action\">anchor</A>",
};
constexpr int kList1Count = int(std::size(kList1));

class TBenchCombo : public THTMLComboBox {
 public:
  using THTMLComboBox::MeasureItem;
  using THTMLComboBox::THTMLComboBox;
};

// One form with the demo's first combo box, made once.
struct TScene {
  TScene() {
    auto backend = std::make_unique<THeadlessBackend>(1024, 768);
    // The backend has to be in place before the first window is made.
    TWindowManager::Instance().SetBackend(std::move(backend));
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(100, 100, 300, 600);
    images = new TImageList(form.get());
    TBitmap square(16, 16);
    square.Canvas().Brush().SetColor(clRed);
    square.Canvas().FillRect(TRect{2, 2, 14, 14});
    images->Add(square);
    images->Add(square);
    combo = new TBenchCombo(form.get());
    combo->SetParent(form.get());
    combo->SetBounds(8, 16, 209, 38);
    combo->SetFlat(false);
    combo->SetImages(images);
    combo->SetDropWidth(250);
    combo->SetEditHeight(32);
    combo->SetDropHeight(12 * 32 + 2);  // every item in view
    for (const char* s : kList1) combo->Items().Add(s);
    combo->SetItemIndex(0);
    form->Show();
    // Messages left over from showing the form are handled here, so that they do not fall into the
    // first timed run.
    Application->ProcessMessages();
  }
  std::unique_ptr<TForm> form;
  TImageList* images = nullptr;
  TBenchCombo* combo = nullptr;
};

// Made at the first call and then shared by the runs, so a benchmark that changes items, selection
// or handlers has to put them back.
TScene& Scene() {
  static TScene scene;
  return scene;
}

// A RenderHTML call with the control's settings on a canvas the caller keeps.
bool Engine(TCanvas& canvas, const String& markup, TRect bounds, TPoint point, bool hitTestOnly,
            bool measureOnly, bool selected, TImageList* images, int* totalHeight = nullptr,
            String* plain = nullptr) {
  // Fresh result variables for each call, so nothing carries over from one item to the next; the
  // caller gets only the height and plain text it asks for, and whether the call found a hit.
  String hit, plainText, focused;
  int maxWidth = 0, total = 0, count = 0, hitIndex = 0;
  TRect hitRect;
  bool found = RenderHTML(canvas, markup, bounds, images, point.x, point.y, -1, -1, 0, hitTestOnly,
                          measureOnly, false, selected, true, false, true, 1.0, clBlue, clNone, clNone,
                          clBlack, hit, plainText, focused, maxWidth, total, count, hitIndex, hitRect,
                          nullptr, nullptr);
  if (totalHeight) *totalHeight = total;
  if (plain) *plain = plainText;
  return found;
}

// What DrawItem asks of the engine for one item: the fill, then the layout 2 pixels in.
void EnginePaintItem(TCanvas& canvas, const String& markup, TRect r, bool selected, TImageList* images) {
  canvas.Brush().SetColor(selected ? clHighlight : clWindow);
  canvas.Pen().SetColor(selected ? clHighlight : clWindow);
  canvas.Rectangle(r);
  // After the fill, so that the background covers the full width and only the text moves in.
  OffsetRect(r, 2, 0);
  Engine(canvas, markup, r, TPoint{0, 0}, false, false, selected, images);
}

// A canvas like the control's while painting: the form's font on a bitmap.
struct TKeptCanvas {
  // The paint runs copy the combo's font; the measuring and hit-test runs keep the bitmap's own
  // font.
  explicit TKeptCanvas(int w, int h, bool controlFont) : bmp(w, h) {
    if (controlFont) bmp.Canvas().Font().Assign(Scene().combo->Font());
  }
  TBitmap bmp;
  TCanvas& canvas() { return bmp.Canvas(); }
};

// ---- painting ---------------------------------------------------------------------------

void ControlPaintClosed(benchmark::State& state) {
  TBenchCombo& c = *Scene().combo;
  for (auto _ : state) {
    // UpdateWindow paints at once but only when part of the window is invalid, so each round
    // invalidates first; false leaves out the background erase.
    InvalidateRect(c.Handle(), nullptr, false);
    UpdateWindow(c.Handle());
  }
}

void EnginePaintClosed(benchmark::State& state) {
  TBenchCombo& c = *Scene().combo;
  TKeptCanvas kept(c.Width(), c.Height(), true);
  // One pixel in from the edges and 18 short of the right one, where the control has its button.
  TRect field{1, 1, c.ClientWidth() - 18, c.ClientHeight() - 1};
  for (auto _ : state) EnginePaintItem(kept.canvas(), kList1[0], field, false, Scene().images);
}

void ControlPaintList(benchmark::State& state) {
  TBenchCombo& c = *Scene().combo;
  // The list must be open and its messages handled before ListWindow is used; it is closed again
  // below so that later runs find the closed control.
  c.SetDroppedDown(true);
  Application->ProcessMessages();
  TComboListWindow& list = *c.ListWindow();
  for (auto _ : state) {
    InvalidateRect(list.Handle(), nullptr, false);
    UpdateWindow(list.Handle());
  }
  c.SetDroppedDown(false);
  Application->ProcessMessages();
}

void EnginePaintList(benchmark::State& state) {
  TBenchCombo& c = *Scene().combo;
  TKeptCanvas kept(250, 12 * 32, true);
  // One round paints all twelve rows, as one paint of the list does: row 2 covers y from 65 to 97.
  // Row 0 is drawn selected because the scene selects item 0.
  for (auto _ : state)
    for (int i = 0; i < kList1Count; ++i)
      EnginePaintItem(kept.canvas(), kList1[i], TRect{1, 1 + 32 * i, 249, 1 + 32 * (i + 1)}, i == 0,
                      c.Images());
}

// ---- measuring, hovering ------------------------------------------------------------------

void ControlMeasure(benchmark::State& state) {
  TBenchCombo& c = *Scene().combo;
  int i = 0;
  for (auto _ : state) {
    int height = 0;
    // Each call measures the next item, wrapping from 11 to 0, so the mean covers every kind of
    // markup in the list.
    c.MeasureItem(i, height);
    benchmark::DoNotOptimize(height);
    i = (i + 1) % kList1Count;
  }
}

void EngineMeasureKept(benchmark::State& state) {
  TBenchCombo& c = *Scene().combo;
  TKeptCanvas kept(16, 16, false);
  TRect bounds = c.ClientRect();
  bounds.Bottom = bounds.Top + 1000;
  int i = 0;
  for (auto _ : state) {
    int height = 0;
    Engine(kept.canvas(), kList1[i], bounds, TPoint{0, 0}, true, true, true, c.Images(), &height);
    benchmark::DoNotOptimize(height);
    i = (i + 1) % kList1Count;
  }
}

// The mouse moves back and forth over the anchor of item 10 in the field.
void ControlHover(benchmark::State& state) {
  TBenchCombo& c = *Scene().combo;
  c.SetItemIndex(9);
  int events = 0;
  // Both handlers capture the local counter by reference, so they must be taken off before the
  // function returns.
  c.OnAnchorEnter = [&](TObject*, int, const String&) { ++events; };
  c.OnAnchorExit = [&](TObject*, int, const String&) { ++events; };
  int x = 0;
  for (auto _ : state) {
    c.Perform(WM_MOUSEMOVE, 0, MAKELPARAM(40 + x, 8));
    // 7 and 120 share no factor, so x passes through every offset from 0 to 119 before repeating:
    // 0, 7, up to 119, then 6.
    x = (x + 7) % 120;
  }
  benchmark::DoNotOptimize(events);
  c.OnAnchorEnter = nullptr;
  c.OnAnchorExit = nullptr;
  c.SetItemIndex(0);
}

void EngineHitTestKept(benchmark::State& state) {
  TBenchCombo& c = *Scene().combo;
  TKeptCanvas kept(16, 16, false);
  TRect bounds = c.ClientRect();
  int x = 0;
  for (auto _ : state) {
    // The same points in the same order as ControlHover, tested against the same item.
    benchmark::DoNotOptimize(Engine(kept.canvas(), kList1[9], bounds, TPoint{40 + x, 8}, true, false, true,
                                    c.Images()));
    x = (x + 7) % 120;
  }
}

// ---- lookup -----------------------------------------------------------------------------

constexpr int kLookupItems = 100000;

// The plain text is "item 42" for i = 42, so no item begins with the q that ControlLookup types.
String LookupItem(int i) {
  return "<FONT color=\"clNavy\">item</FONT> <B>" + std::to_string(i) + "</B>";
}

void ControlLookup(benchmark::State& state) {
  TBenchCombo& c = *Scene().combo;
  // The 100,000 adds are bracketed as one update and happen before the timed loop.
  c.Items().BeginUpdate();
  c.Items().Clear();
  for (int i = 0; i < kLookupItems; ++i) c.Items().Add(LookupItem(i));
  c.Items().EndUpdate();
  c.SetItemIndex(-1);
  c.SetIncrLookup(false);
  for (auto _ : state) c.Perform(WM_CHAR, 'q', 0);  // no item begins with it: all are tested
  // The scene is shared, so the demo items and the selection are put back.
  c.Items().Clear();
  for (const char* s : kList1) c.Items().Add(s);
  c.SetItemIndex(0);
  state.SetItemsProcessed(state.iterations() * kLookupItems);
}

void EngineLookupLoop(benchmark::State& state) {
  TBenchCombo& c = *Scene().combo;
  std::vector<String> items;
  for (int i = 0; i < kLookupItems; ++i) items.push_back(LookupItem(i));
  TKeptCanvas kept(16, 16, false);
  TRect bounds = c.ClientRect();
  for (auto _ : state)
    for (const String& s : items) {
      String plain;
      Engine(kept.canvas(), s, bounds, TPoint{0, 0}, true, true, true, nullptr, nullptr, &plain);
      benchmark::DoNotOptimize(plain);
    }
  state.SetItemsProcessed(state.iterations() * kLookupItems);
}

// ---- sorting ----------------------------------------------------------------------------

std::vector<String> SortItems(int n) {
  static const char* const words[] = {"alder", "Ash", "birch", "Cedar", "elm", "Fir", "hazel", "Oak"};
  // Seeded by the count, so ControlSort and CollationSortPlain get the same texts in the same
  // order for a given size.
  std::mt19937 random{uint32_t(n)};
  std::vector<String> items;
  for (int i = 0; i < n; ++i)
    items.push_back("<FONT color=\"clRed\">" + String(words[random() % 8]) + "</FONT> " +
                    std::to_string(random() % 100000));
  return items;
}

void ControlSort(benchmark::State& state) {
  TBenchCombo& c = *Scene().combo;
  const std::vector<String> items = SortItems(int(state.range(0)));
  for (auto _ : state) {
    // Filling the list stays out of the measured time; the timer runs again just for SetSorted.
    state.PauseTiming();
    c.Items().BeginUpdate();
    c.Items().Clear();
    for (const String& s : items) c.Items().Add(s);
    c.Items().EndUpdate();
    state.ResumeTiming();
    c.SetSorted(true);
  }
  c.Items().Clear();
  for (const char* s : kList1) c.Items().Add(s);
  c.SetItemIndex(0);
  state.SetComplexityN(state.range(0));
}

void CollationSortPlain(benchmark::State& state) {
  const std::vector<String> items = SortItems(int(state.range(0)));
  std::vector<String> plain;
  // Markup is removed before timing, so the loop does not pay for StripHTML.
  for (const String& s : items) plain.push_back(StripHTML(s));
  for (auto _ : state) {
    // A fresh copy each round, since sorting in place would leave the next round sorted input; the
    // copying is timed too.
    std::vector<String> texts = plain;
    std::sort(texts.begin(), texts.end(), [](const String& a, const String& b) { return LocaleCompare(a, b) < 0; });
    benchmark::DoNotOptimize(texts.data());
  }
  state.SetComplexityN(state.range(0));
}

// Prints runs as the console reporter does and also keeps their times by name for the ratio table.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Aggregate and complexity rows are left out. The key is the function name plus its
      // argument, such as ControlSort/1000, and the sample is nanoseconds per iteration: 0.5
      // seconds over 1,000 iterations gives 500,000.
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        samples[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)]
            .push_back(run.real_accumulated_time * 1e9 / double(run.iterations));
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // Sorts a copy and takes the middle value, the upper of the two for an even count: of 4 samples,
  // the third smallest. 0 means that nothing was recorded under the name.
  double Median(const std::string& name) {
    auto it = samples.find(name);
    if (it == samples.end() || it->second.empty()) return 0;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
  std::map<std::string, std::vector<double>> samples;
};

}  // namespace

BENCHMARK(ControlPaintClosed);
BENCHMARK(EnginePaintClosed);
BENCHMARK(ControlPaintList);
BENCHMARK(EnginePaintList);
BENCHMARK(ControlMeasure);
BENCHMARK(EngineMeasureKept);
BENCHMARK(ControlHover);
BENCHMARK(EngineHitTestKept);
BENCHMARK(ControlLookup)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineLookupLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(ControlSort)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(CollationSortPlain)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize removes the flags it knows; any left over ends the program with 2.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  // Builds the scene here so that the first benchmark does not pay for it.
  Scene();
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  struct Pair {
    const char* what;
    const char* control;
    const char* engine;
    double goal;
  };
  // The names must equal the keys that ReportRuns builds, argument included; a pair that does not
  // match is left out of the table without a message. The last number is the highest ratio that
  // meets the goal.
  const Pair pairs[] = {
      {"closed control paint / engine paint of its item", "ControlPaintClosed", "EnginePaintClosed", 1.3},
      {"dropped list paint / engine paint of its items", "ControlPaintList", "EnginePaintList", 1.3},
      {"MeasureItem / measuring on a kept canvas", "ControlMeasure", "EngineMeasureKept", 1.5},
      {"mouse move over the field / bare hit test", "ControlHover", "EngineHitTestKept", 2.0},
      {"lookup over 100,000 items / bare measuring loop", "ControlLookup", "EngineLookupLoop", 1.5},
      {"Sorted := True, 1,000 items / collation sort", "ControlSort/1000", "CollationSortPlain/1000", 3.0},
      {"Sorted := True, 10,000 items / collation sort", "ControlSort/10000", "CollationSortPlain/10000", 3.0},
      {"Sorted := True, 100,000 items / collation sort", "ControlSort/100000", "CollationSortPlain/100000", 3.0},
  };
  std::printf("\n%-52s %14s %14s %8s %6s\n", "ratio", "control ns", "engine ns", "ratio", "goal");
  for (const Pair& p : pairs) {
    double control = reporter.Median(p.control), engine = reporter.Median(p.engine);
    // A run excluded by a filter has no samples and gives 0; skipping the pair also avoids
    // dividing by zero.
    if (control == 0 || engine == 0) continue;
    // For 300 ns against 200 ns the ratio is 1.50, which a goal of 1.3 marks as over. The mark is
    // print only; the exit code stays 0.
    std::printf("%-52s %14.0f %14.0f %8.2f %6.1f%s\n", p.what, control, engine, control / engine, p.goal,
                control / engine > p.goal ? "  (over)" : "");
  }
  std::fflush(stdout);
  return 0;
}
