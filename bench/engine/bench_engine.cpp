// The markup engine on the demo's items, in the demo's font ("MS Sans Serif", height
// -11), the way the combo box calls it: measuring only (MeasureItem), painting into a
// bitmap (DrawItem) and hit-testing a point (the mouse). Next to it, for every item,
// Pango laying out the same snippet written in Pango markup with a reused layout, and
// laying it out and painting it into a cairo image surface.
//
// After the runs a table gives, per item, how many times faster the engine measures than
// Pango lays out, and paints than Pango lays out and paints. The program fails (exit
// status 1) when an item is measured less than 20 times or painted less than 10 times
// faster than Pango does it, or when hit-testing an item costs more than 1.5 times
// measuring it.
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "PictureContainer/PictureContainer.h"
#include "htmcombo/engine/RenderHtml.h"
#include "surface/core/Streams.h"
#include "surface/raster/Bitmap.h"
#include "surface/raster/ImageList.h"

namespace {

struct Item {
  const char* markup;  // the engine's markup
  const char* pango;   // the same snippet in Pango markup (images and columns as text)
};

// The 34 items of the demo's five lists.
const Item kItems[] = {
    // List 1.
    {"Multiline text in the listbox can contain<BR>HTML tags such as :",
     "Multiline text in the listbox can contain\nHTML tags such as :"},
    {"<B>Bold</B>, <I>italic</I> and <U>underline</U>",
     "<b>Bold</b>, <i>italic</i> and <u>underline</u>"},
    {"Full <FONT color=\"clRed\">color</FONT> and <FONT face=\"Tahoma\" size=\"12\" "
     "color=\"clyellow\" bgcolor=\"clblue\">font</FONT> specification : ",
     "Full <span foreground=\"#FF0000\">color</span> and <span font_family=\"Tahoma\" "
     "size=\"12288\" foreground=\"#FFFF00\" background=\"#0000FF\">font</span> specification : "},
    {"<P align=\"right\">Alignment can be right</P>", "Alignment can be right"},
    {"<P align=\"center\">Alignment can be centered</P>", "Alignment can be centered"},
    {"<BODY bgcolor=\"clLime\">Background color",
     "<span background=\"#00FF00\">Background color</span>"},
    {"Various images : <IMG src=\"idx:0\"> <IMG src=\"idx:1\">", "Various images :  "},
    {"System-imagelist images : <IMG src=\"ssys:0\"> <IMG src=\"ssys:1\">",
     "System-imagelist images :  "},
    {"File associated images : <IMG src=\"ssys:test.doc\"> <IMG src=\"ssys:test.xls\">",
     "File associated images :  "},
    {"And anchors : <A href=\"mailto:info@htmcombo.example\">info@htmcombo.example</A>",
     "And anchors : <span foreground=\"#0000FF\" underline=\"single\">info@htmcombo.example</span>"},
    {"Web : <A href=\"https://htmcombo.example\">htmcombo.example</A>",
     "Web : <span foreground=\"#0000FF\" underline=\"single\">htmcombo.example</span>"},
    {"Custom : <A href=\"action\">anchor</A>",
     "Custom : <span foreground=\"#0000FF\" underline=\"single\">anchor</span>"},
    // List 2.
    {"An indented combobox", "An indented combobox"},
    {"<IND x=\"20\">Item 1", "Item 1"},
    {"<IND x=\"40\"><IMG src=\"idx:0\">Sub Item A", "Sub Item A"},
    {"<IND x=\"40\"><IMG src=\"idx:1\">Sub Item B", "Sub Item B"},
    {"<IND x=\"40\"><IMG src=\"idx:2\">Sub Item C", "Sub Item C"},
    {"<IND x=\"20\">Item 2", "Item 2"},
    {"<IND x=\"20\">Item 3", "Item 3"},
    // List 3.
    {"A multi column combobox", "A multi column combobox"},
    {"Copper<IND x=\"100\">Cu 29", "Copper\tCu 29"},
    {"Silver<IND x=\"100\">Ag 47", "Silver\tAg 47"},
    {"Gold<IND x=\"100\">Au 79", "Gold\tAu 79"},
    // List 4.
    {"<font color=\"clred\">Alder</font>", "<span foreground=\"#FF0000\">Alder</span>"},
    {"<font color=\"clolive\">ASH</font>", "<span foreground=\"#808000\">ASH</span>"},
    {"<font color=\"clblue\">Birch</font>", "<span foreground=\"#0000FF\">Birch</span>"},
    {"<font color=\"clnavy\">Mahogany</font>", "<span foreground=\"#000080\">Mahogany</span>"},
    {"<font color=\"clgreen\">Myrtle</font>", "<span foreground=\"#008000\">Myrtle</span>"},
    {"<font color=\"clmaroon\">Oak</font>", "<span foreground=\"#800000\">Oak</span>"},
    {"<font color=\"clblack\">Spruce</font>", "<span foreground=\"#000000\">Spruce</span>"},
    // List 5.
    {"<IMG src=\"BOX\" align=\"middle\"> Box", " Box"},
    {"<IMG src=\"BLOCKS\" align=\"middle\"> Blocks", " Blocks"},
    {"<IMG src=\"SCREEN\" align=\"middle\"> Screen", " Screen"},
    {"<IMG src=\"FLOPPY\" align=\"middle\"> Floppy", " Floppy"},
};
constexpr int kItemCount = int(sizeof kItems / sizeof kItems[0]);
static_assert(kItemCount == 34);

// The demo's combo boxes are 209 pixels wide; an item of the first list is 32 high.
constexpr int kWidth = 209;
constexpr int kHeight = 32;

void SetDemoFont(TCanvas& canvas) {
  canvas.Font().SetName("MS Sans Serif");
  canvas.Font().SetHeight(-11);
  canvas.Font().SetColor(clWindowText);
  canvas.Brush().SetColor(clWindow);
}

// A 24-bit BMP file of one colour, for the container's pictures.
std::vector<uint8_t> SolidBmp(int w, int h, TColor c) {
  const int stride = (w * 3 + 3) & ~3;
  const uint32_t data = uint32_t(stride * h);
  std::vector<uint8_t> f;
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) f.push_back(uint8_t(v >> (8 * i)));
  };
  f.push_back('B');
  f.push_back('M');
  for (uint32_t v : {54 + data, 0u, 54u, 40u, uint32_t(w), uint32_t(h)}) put(v, 4);
  put(1, 2);
  put(24, 2);
  for (uint32_t v : {0u, data, 2835u, 2835u, 0u, 0u}) put(v, 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      for (int k : {16, 8, 0}) f.push_back(uint8_t(c >> k));
    for (int i = w * 3; i < stride; ++i) f.push_back(0);
  }
  return f;
}

// The demo's image list (three 16 x 16 pictures) and picture container (four 32 x 32),
// and a picture cache, as the combo boxes pass them.
struct DemoPictures {
  DemoPictures() {
    for (TColor c : {clRed, clLime, clBlue}) {
      TBitmap b(16, 16);
      b.Fill(c);
      images.Add(b);
    }
    for (const char* name : {"BOX", "BLOCKS", "FLOPPY", "SCREEN"}) {
      TPictureItem* item = container.Items()->Add();
      item->SetName(name);
      const std::vector<uint8_t> bytes = SolidBmp(32, 32, clNavy);
      TMemoryStream s;
      s.LoadFromBuffer(bytes.data(), bytes.size());
      item->Picture()->LoadFromStream(&s);
    }
  }
  TImageList images;
  TPictureContainer container{nullptr};
  THTMLPictureCache cache;
};

DemoPictures& Pictures() {
  static DemoPictures pictures;
  return pictures;
}

struct Outputs {
  String hitAnchor, plainText, focusedAnchor;
  int maxLineWidth = 0, totalHeight = 0, anchorCount = 0, hitAnchorIndex = -1;
  TRect hitAnchorRect{};
};

bool Call(TCanvas& canvas, const String& markup, TRect bounds, int x, int y, bool hitTestOnly,
          bool measureOnly, bool selected, Outputs& o) {
  DemoPictures& p = Pictures();
  return RenderHTML(canvas, markup, bounds, &p.images, x, y, -1, -1, 0, hitTestOnly, measureOnly,
                    false, selected, true, false, true, 1.0, clBlue, clNone, clNone, clBlack,
                    o.hitAnchor, o.plainText, o.focusedAnchor, o.maxLineWidth, o.totalHeight,
                    o.anchorCount, o.hitAnchorIndex, o.hitAnchorRect, &p.cache, &p.container);
}

// MeasureItem: a scratch canvas, the client rectangle 1000 pixels high.
void EngineMeasure(benchmark::State& state, int item) {
  TBitmap scratch(1, 1);
  SetDemoFont(scratch.Canvas());
  const String markup = kItems[item].markup;
  Outputs o;
  for (auto _ : state) {
    Call(scratch.Canvas(), markup, TRect{0, 0, kWidth, 1000}, 0, 0, true, true, true, o);
    benchmark::DoNotOptimize(o.totalHeight);
  }
}

// DrawItem: painting into the item rectangle moved 2 pixels right.
void EnginePaint(benchmark::State& state, int item) {
  TBitmap bitmap(kWidth + 2, kHeight);
  SetDemoFont(bitmap.Canvas());
  const String markup = kItems[item].markup;
  Outputs o;
  for (auto _ : state) {
    Call(bitmap.Canvas(), markup, TRect{2, 0, kWidth + 2, kHeight}, 0, 0, false, false, false, o);
    benchmark::DoNotOptimize(bitmap.Bits());
  }
}

// The mouse over the selection field: positioning without drawing at a point.
void EngineHitTest(benchmark::State& state, int item) {
  TBitmap scratch(1, 1);
  SetDemoFont(scratch.Canvas());
  const String markup = kItems[item].markup;
  Outputs o;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        Call(scratch.Canvas(), markup, TRect{0, 0, kWidth, kHeight}, 100, 8, true, false, true, o));
  }
}

struct PangoSetup {
  PangoSetup(int width, int height) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr = cairo_create(surface);
    layout = pango_cairo_create_layout(cr);
    pango_cairo_context_set_resolution(pango_layout_get_context(layout), 96);
    PangoFontDescription* font = pango_font_description_from_string("MS Sans Serif 8");
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_width(layout, kWidth * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
  }
  ~PangoSetup() {
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  cairo_surface_t* surface;
  cairo_t* cr;
  PangoLayout* layout;
};

void PangoLayoutOnly(benchmark::State& state, int item) {
  PangoSetup p(1, 1);
  const char* markup = kItems[item].pango;
  for (auto _ : state) {
    int w = 0, h = 0;
    pango_layout_set_markup(p.layout, markup, -1);
    pango_layout_get_pixel_size(p.layout, &w, &h);
    benchmark::DoNotOptimize(h);
  }
}

void PangoLayoutAndPaint(benchmark::State& state, int item) {
  PangoSetup p(kWidth + 2, kHeight);
  const char* markup = kItems[item].pango;
  for (auto _ : state) {
    pango_layout_set_markup(p.layout, markup, -1);
    cairo_move_to(p.cr, 2, 0);
    pango_cairo_show_layout(p.cr, p.layout);
    cairo_surface_flush(p.surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(p.surface));
  }
}

// Keeps the time per iteration of every run for the comparison after the table.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        nanoseconds[run.benchmark_name()] = run.real_accumulated_time * 1e9 / double(run.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> nanoseconds;
};

std::string Name(const char* what, int item) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s/item%02d", what, item + 1);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 0; i < kItemCount; ++i) {
    benchmark::RegisterBenchmark(Name("EngineMeasure", i).c_str(), EngineMeasure, i);
    benchmark::RegisterBenchmark(Name("PangoLayout", i).c_str(), PangoLayoutOnly, i);
    benchmark::RegisterBenchmark(Name("EnginePaint", i).c_str(), EnginePaint, i);
    benchmark::RegisterBenchmark(Name("PangoLayoutPaint", i).c_str(), PangoLayoutAndPaint, i);
    benchmark::RegisterBenchmark(Name("EngineHitTest", i).c_str(), EngineHitTest, i);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // Pango's font map holds fontconfig caches; it goes before the engine's fonts are
  // given back at exit, which finishes fontconfig.
  pango_cairo_font_map_set_default(nullptr);

  // Side-by-side ratios, for the items whose four runs all took place (a filter may
  // have left some out).
  constexpr double kMeasureTarget = 20.0, kPaintTarget = 10.0, kHitTarget = 1.5;
  double minMeasure = 1e300, minPaint = 1e300, maxHit = 0;
  int compared = 0;
  std::printf("\n%-8s %14s %14s %9s %14s %14s %9s %14s %9s\n", "item", "engine ns", "pango ns",
              "measure x", "engine ns", "pango ns", "paint x", "hit-test ns", "hit/meas");
  for (int i = 0; i < kItemCount; ++i) {
    auto& ns = reporter.nanoseconds;
    auto em = ns.find(Name("EngineMeasure", i)), pl = ns.find(Name("PangoLayout", i));
    auto ep = ns.find(Name("EnginePaint", i)), pp = ns.find(Name("PangoLayoutPaint", i));
    if (em == ns.end() || pl == ns.end() || ep == ns.end() || pp == ns.end()) continue;
    auto eh = ns.find(Name("EngineHitTest", i));
    const double measure = pl->second / em->second, paint = pp->second / ep->second;
    const double hitNs = eh == ns.end() ? 0 : eh->second, hit = hitNs / em->second;
    minMeasure = std::min(minMeasure, measure);
    minPaint = std::min(minPaint, paint);
    maxHit = std::max(maxHit, hit);
    ++compared;
    std::printf("item%02d   %14.0f %14.0f %9.1f %14.0f %14.0f %9.1f %14.0f %9.2f\n", i + 1,
                em->second, pl->second, measure, ep->second, pp->second, paint, hitNs, hit);
  }
  if (compared == 0) return 0;
  std::printf("\nslowest item: measuring %.1f times faster than Pango's layout (target %.0f), "
              "painting %.1f times faster than Pango's layout and paint (target %.0f)\n",
              minMeasure, kMeasureTarget, minPaint, kPaintTarget);
  std::printf("costliest hit test: %.2f times its item's measuring (target at most %.1f)\n", maxHit,
              kHitTarget);
  const bool met = minMeasure >= kMeasureTarget && minPaint >= kPaintTarget && maxHit <= kHitTarget;
  if (!met) std::printf("SPEED TARGET MISSED\n");
  std::fflush(stdout);
  return met ? 0 : 1;
}
