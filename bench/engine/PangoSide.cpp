// Pango's side of the benchmark. The desktop faces the engine reads from
// /usr/share/wine/fonts (the demo's "Tahoma") are added to fontconfig's configuration
// before Pango opens its font map, so that Pango finds the faces the engine draws.
#include "bench/engine/PangoSide.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>
#include <sys/stat.h>

#include <cstring>

#include "bench/engine/EngineSide.h"

namespace {

constexpr const char* kDesktopFaces = "/usr/share/wine/fonts";
constexpr const char* kObjectMark = "\uFFFC";  // where a picture stands in Pango's text

// TColor keeps red in the lowest byte and blue in the third, so 0x0000FF gives pure red; cairo
// wants each channel from 0 to 1.
void SetSourceColor(cairo_t* cr, TColor c) {
  cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                       ((c >> 16) & 0xFF) / 255.0);
}

// Shapes are painted from their picture, an image surface of the shape's size.
void DrawShape(cairo_t* cr, PangoAttrShape* shape, gboolean doPath, gpointer) {
  // Pango also calls the renderer to collect an outline, to which a picture adds nothing, and a
  // shape without a surface stays an empty gap.
  if (doPath || !shape->data) return;
  auto* picture = static_cast<cairo_surface_t*>(shape->data);
  double x = 0, y = 0;
  // The current point is the shape's left end on the baseline. The logical rectangle is relative
  // to it with y growing downwards, so a negative r.y puts the picture above the baseline.
  cairo_get_current_point(cr, &x, &y);
  const PangoRectangle& r = shape->logical_rect;
  const double left = x + double(r.x) / PANGO_SCALE, top = y + double(r.y) / PANGO_SCALE;
  cairo_set_source_surface(cr, picture, left, top);
  cairo_rectangle(cr, left, top, double(r.width) / PANGO_SCALE, double(r.height) / PANGO_SCALE);
  cairo_fill(cr);
}

// A picture of one colour; the colour only tells the pictures apart when one looks.
cairo_surface_t* SolidPicture(TSize size, int index) {
  // The index wraps at the five colours, so the sixth picture is red again. The caller owns the
  // returned surface.
  const TColor colours[] = {clRed, clLime, clBlue, clNavy, clTeal};
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.cx, size.cy);
  cairo_t* cr = cairo_create(s);
  SetSourceColor(cr, colours[index % 5]);
  cairo_paint(cr);
  cairo_destroy(cr);
  return s;
}

}  // namespace

struct PangoSide::State {
  // Item has no destructor: its layout and surfaces are plain pointers that moving it merely
  // copies, and ~PangoSide releases them. The surfaces run parallel to the pictures, one for each
  // at the same index.
  struct Item {
    PangoLayout* layout = nullptr;
    std::string markup;
    std::vector<ShapePicture> pictures;
    std::vector<cairo_surface_t*> surfaces;
    TColor body = clNone;
  };

  cairo_surface_t* target = nullptr;
  cairo_t* cr = nullptr;
  PangoContext* context = nullptr;
  PangoFontDescription* font = nullptr;
  int ascent = 0, descent = 0;  // Pango units
  std::vector<Item> items;

  // Pango's text and attributes for the item's markup, with the pictures as shapes.
  bool LayOut(Item& item) {
    // Measure and Paint both come through here, so each call parses the markup anew, and setting
    // text and attributes makes the layout drop its computed lines. On markup that does not parse,
    // the layout keeps what it had.
    PangoAttrList* attrs = nullptr;
    char* text = nullptr;
    if (!pango_parse_markup(item.markup.c_str(), -1, 0, &attrs, &text, nullptr, nullptr))
      return false;
    size_t at = 0;
    // Marks and pictures are matched in order; when the marks run out, the pictures left over get
    // no shape.
    for (size_t i = 0; i < item.pictures.size(); ++i) {
      const char* mark = std::strstr(text + at, kObjectMark);
      if (!mark) break;
      at = size_t(mark - text);
      const TSize size = item.pictures[i].size;
      // By default the picture stands on the baseline, its top a full height above it.
      PangoRectangle r{0, -size.cy * PANGO_SCALE, size.cx * PANGO_SCALE, size.cy * PANGO_SCALE};
      // Centres the picture on the middle of the font's ascent-to-descent span. With ascent 12,
      // descent 4 and a 16 pixel picture, y is -8 - 4 = -12, so it reaches from 12 above the
      // baseline to 4 below.
      if (item.pictures[i].middle) r.y = -(size.cy * PANGO_SCALE) / 2 - (ascent - descent) / 2;
      // Without copy and destroy functions the attribute only borrows the surface, which must
      // therefore outlive the layout's attributes.
      PangoAttribute* shape = pango_attr_shape_new_with_data(&r, &r, item.surfaces[i], nullptr,
                                                             nullptr);
      // Attribute ranges count bytes, not characters, and the mark takes three in UTF-8: in "a",
      // mark, "b" the shape covers bytes 1 to 4, end excluded.
      shape->start_index = guint(at);
      at += std::strlen(kObjectMark);
      shape->end_index = guint(at);
      // The list takes the attribute over, so it is not freed here.
      pango_attr_list_insert(attrs, shape);
    }
    pango_layout_set_text(item.layout, text, -1);
    pango_layout_set_attributes(item.layout, attrs);
    // The layout holds its own reference to the list and its own copy of the text.
    pango_attr_list_unref(attrs);
    g_free(text);
    return true;
  }
};

PangoSide::PangoSide(const char* family, int pixelSize) : state_(std::make_unique<State>()) {
  struct stat st{};
  if (stat(kDesktopFaces, &st) == 0 && S_ISDIR(st.st_mode))
    FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(kDesktopFaces));
  State& s = *state_;
  s.target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPaintWidth, kPaintMaxHeight);
  s.cr = cairo_create(s.target);
  s.context = pango_cairo_create_context(s.cr);
  // The resolution affects sizes given in points, 12 points becoming 16 pixels; the absolute size
  // set below is in pixels already.
  pango_cairo_context_set_resolution(s.context, 96);
  // Grey anti-aliasing with whole-pixel advances, as the engine rasterises outlines.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  pango_cairo_context_set_font_options(s.context, options);
  cairo_font_options_destroy(options);
  pango_cairo_context_set_shape_renderer(s.context, DrawShape, nullptr, nullptr);
  s.font = pango_font_description_new();
  pango_font_description_set_family(s.font, family);
  pango_font_description_set_absolute_size(s.font, double(pixelSize) * PANGO_SCALE);
  pango_context_set_font_description(s.context, s.font);
  // Taken once from the base font, these metrics place centred pictures even where the markup
  // changes the text size.
  PangoFontMetrics* metrics = pango_context_get_metrics(s.context, s.font, nullptr);
  s.ascent = pango_font_metrics_get_ascent(metrics);
  s.descent = pango_font_metrics_get_descent(metrics);
  pango_font_metrics_unref(metrics);
}

PangoSide::~PangoSide() {
  State& s = *state_;
  for (State::Item& item : s.items) {
    // The layout goes first, since its shape attributes point at the surfaces.
    g_object_unref(item.layout);
    for (cairo_surface_t* p : item.surfaces) cairo_surface_destroy(p);
  }
  pango_font_description_free(s.font);
  g_object_unref(s.context);
  cairo_destroy(s.cr);
  cairo_surface_destroy(s.target);
  // Pango's font map holds fontconfig caches; it goes before the engine's fonts are
  // given back at exit, which finishes with fontconfig.
  pango_cairo_font_map_set_default(nullptr);
}

// Returns the index that Measure and Paint take; items are never removed, so it stays valid. The
// pictures must come in the order of the marks in the item's text.
int PangoSide::Add(const BenchItem& item, std::vector<ShapePicture> pictures) {
  State& s = *state_;
  State::Item prepared;
  prepared.layout = pango_layout_new(s.context);
  pango_layout_set_width(prepared.layout, kBoxWidth * PANGO_SCALE);
  pango_layout_set_wrap(prepared.layout, PANGO_WRAP_WORD);
  if (!item.tabStops.empty()) {
    // TRUE makes the positions pixels rather than Pango units.
    PangoTabArray* tabs = pango_tab_array_new(gint(item.tabStops.size()), TRUE);
    for (size_t i = 0; i < item.tabStops.size(); ++i)
      pango_tab_array_set_tab(tabs, gint(i), PANGO_TAB_LEFT, item.tabStops[i]);
    pango_layout_set_tabs(prepared.layout, tabs);
    pango_tab_array_free(tabs);
  }
  pango_layout_set_alignment(prepared.layout, item.align == ItemAlign::Right    ? PANGO_ALIGN_RIGHT
                                              : item.align == ItemAlign::Center ? PANGO_ALIGN_CENTER
                                                                                : PANGO_ALIGN_LEFT);
  prepared.markup = item.pango;
  // The surfaces are made before the sizes are moved into the item.
  for (size_t i = 0; i < pictures.size(); ++i)
    prepared.surfaces.push_back(SolidPicture(pictures[i].size, int(i)));
  prepared.pictures = std::move(pictures);
  prepared.body = item.body;
  s.items.push_back(std::move(prepared));
  return int(s.items.size()) - 1;
}

// Asking for the size makes Pango break the lines and shape the text. Gives -1 when the markup
// does not parse.
int PangoSide::Measure(int item) {
  State::Item& it = state_->items[size_t(item)];
  if (!state_->LayOut(it)) return -1;
  int w = 0, h = 0;
  pango_layout_get_pixel_size(it.layout, &w, &h);
  return h;
}

// Without fill the text goes over whatever the last painting left in the shared target.
void PangoSide::Paint(int item, int height, bool fill) {
  State& s = *state_;
  State::Item& it = s.items[size_t(item)];
  if (fill) {
    SetSourceColor(s.cr, clWhite);
    cairo_rectangle(s.cr, 0, 0, kPaintWidth, height);
    cairo_fill(s.cr);
  }
  // The body colour spans the text box only, leaving the 2 pixel margins on both sides, and is
  // painted with or without fill.
  if (it.body != clNone) {
    SetSourceColor(s.cr, it.body);
    cairo_rectangle(s.cr, 2, 0, kBoxWidth, height);
    cairo_fill(s.cr);
  }
  if (!s.LayOut(it)) return;
  // Text that has no colour of its own takes the current source, which the fills above have
  // changed. They also cleared the current point, so the layout's top left corner is set after
  // them.
  SetSourceColor(s.cr, clBlack);
  cairo_move_to(s.cr, 2, 0);
  pango_cairo_show_layout(s.cr, it.layout);
  cairo_surface_flush(s.target);
}

// One line of plain text in the item font, without a width to wrap at.
TSize PangoSide::TextSize(const std::string& text) {
  PangoLayout* layout = pango_layout_new(state_->context);
  pango_layout_set_text(layout, text.c_str(), int(text.size()));
  TSize size{};
  pango_layout_get_pixel_size(layout, &size.cx, &size.cy);
  g_object_unref(layout);
  return size;
}

// Names the font Pango really picked, which shows when fontconfig put another in place of the
// family asked for.
std::string PangoSide::LoadedFont() {
  PangoFont* font = pango_context_load_font(state_->context, state_->font);
  if (!font) return "(no font)";
  PangoFontDescription* d = pango_font_describe_with_absolute_size(font);
  char* name = pango_font_description_to_string(d);
  std::string described = name;
  g_free(name);
  pango_font_description_free(d);
  if (PANGO_IS_FC_FONT(font)) {
    // The string belongs to the font's pattern, so it is copied before the font is released and
    // not freed.
    FcChar8* file = nullptr;
    if (FcPatternGetString(pango_fc_font_get_pattern(PANGO_FC_FONT(font)), FC_FILE, 0, &file) ==
        FcResultMatch)
      described += std::string(" from ") + reinterpret_cast<const char*>(file);
  }
  g_object_unref(font);
  return described;
}

// Both strings come from the libraries loaded at run time, not from the headers compiled against.
std::string PangoVersion() {
  return std::string("Pango ") + pango_version_string() + ", cairo " + cairo_version_string();
}
