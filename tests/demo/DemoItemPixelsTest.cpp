// Every item of the demonstration form, drawn, measured and hit-tested by the markup
// engine in several settings, compared with the output recorded in
// tests/data/demo-item-pixels.txt: a digest of the pixels and of every output of the call.
// Speed work on the engine, the fonts and the raster must leave all of it as it was.
//
// After a change that is meant to alter the output, write the record anew with
//   HTMCOMBO_RECORD_DEMO_PIXELS=tests/data/demo-item-pixels.txt
//     build/release/tests/demo_tests --gtest_filter='DemoItemPixels*'
// and look at the pictures that a failing run leaves (their folder is printed).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "demo/Uhtmcom.h"
#include "htmcombo/engine/HtmlEngine.h"
#include "surface/raster/Bitmap.h"
#include "tests/demo/DemoFormFixture.h"


namespace {

uint64_t Fnv1a(uint64_t h, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}
constexpr uint64_t kFnvStart = 0xcbf29ce484222325ull;

// One way of calling the engine on an item.
struct Setting {
  const char* name;
  const char* face;
  int height;
  int width;  // of the item's rectangle; 32 pixels high
  bool selected, wordWrap, hitTestOnly;
  int pointX, pointY;  // the point hit-tested
  int hoverAnchor, shadowOffset;
};

const Setting kSettings[] = {
    {"demo", "MS Sans Serif", -11, 209, false, true, false, 0, 0, -1, 0},
    {"selected", "MS Sans Serif", -11, 209, true, true, false, 0, 0, -1, 0},
    {"narrow", "MS Sans Serif", -11, 90, false, true, false, 0, 0, -1, 0},
    {"cut", "MS Sans Serif", -11, 90, false, false, false, 0, 0, -1, 0},
    {"hover", "MS Sans Serif", -11, 209, false, true, false, 120, 6, 0, 2},
    {"hit", "MS Sans Serif", -11, 209, false, true, true, 60, 3, -1, 0},
    {"dejavu", "DejaVu Sans", -11, 209, false, true, false, 0, 0, -1, 0},
    {"large", "Tahoma", -16, 209, true, true, false, 0, 0, -1, 0},
};

class DemoItemPixelsTest : public DemoFormFixture {
 protected:
  // The record line of one item in one setting; the drawn bitmap is left in `bitmap`.
  std::string Record(THTMLComboBox& combo, int index, const Setting& s, TBitmap& bitmap) {
    bitmap.SetSize(s.width + 4, 32);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font().SetName(s.face);
    canvas.Font().SetHeight(s.height);
    canvas.Font().SetColor(s.selected ? clHighlightText : clWindowText);
    canvas.Brush().SetColor(s.selected ? clHighlight : clWindow);
    canvas.Pen().SetColor(canvas.Brush().Color());
    canvas.Rectangle(0, 0, s.width + 4, 32);
    String hitAnchor, plainText, focusedAnchor;
    int maxLineWidth = 0, totalHeight = 0, anchorCount = 0, hitAnchorIndex = 0;
    TRect hitAnchorRect{};
    bool hit = RenderHTML(canvas, combo.Items().Get(index), TRect{2, 0, s.width + 2, 32},
                          combo.Images(), s.pointX, s.pointY, -1, s.hoverAnchor, s.shadowOffset,
                          s.hitTestOnly, false, false, s.selected, true, false, s.wordWrap, 1.0,
                          clBlue, clNone, clNone, clGray, hitAnchor, plainText, focusedAnchor,
                          maxLineWidth, totalHeight, anchorCount, hitAnchorIndex, hitAnchorRect,
                          nullptr, combo.PictureContainer());
    // What a measuring call gives must agree with what the drawing call gave.
    int measuredWidth = 0, measuredHeight = 0;
    String ignored;
    RenderHTML(canvas, combo.Items().Get(index), TRect{2, 0, s.width + 2, 1000}, combo.Images(),
               0, 0, -1, -1, s.shadowOffset, true, true, false, s.selected, true, false, s.wordWrap,
               1.0, clBlue, clNone, clNone, clGray, ignored, ignored, ignored, measuredWidth,
               measuredHeight, anchorCount, hitAnchorIndex, hitAnchorRect, nullptr,
               combo.PictureContainer());
    uint64_t pixels = kFnvStart;
    for (int y = 0; y < bitmap.Height(); ++y)
      pixels = Fnv1a(pixels, bitmap.Scanline(y), size_t(bitmap.Width()) * 4);
    std::ostringstream line;
    line << combo.Name() << '.' << index << ' ' << s.name << ' ' << std::hex << pixels << std::dec
         << " hit=" << hit << " anchor=" << hitAnchor << " rect=" << hitAnchorRect.Left << ','
         << hitAnchorRect.Top << ',' << hitAnchorRect.Right << ',' << hitAnchorRect.Bottom
         << " text=" << std::hex << Fnv1a(kFnvStart, plainText.data(), plainText.size())
         << std::dec << " size=" << maxLineWidth << 'x' << totalHeight << " measured="
         << measuredWidth << 'x' << measuredHeight << " anchors=" << anchorCount;
    return line.str();
  }
};

std::string KeyOf(const std::string& line) {
  size_t second = line.find(' ', line.find(' ') + 1);
  return line.substr(0, second);
}

TEST_F(DemoItemPixelsTest, EveryItemDrawsMeasuresAndHitsAsRecorded) {
  const std::string recordPath = std::string(HTM_TEST_DATA_DIR) + "/demo-item-pixels.txt";
  const char* writeTo = std::getenv("HTMCOMBO_RECORD_DEMO_PIXELS");
  std::map<std::string, std::string> recorded;
  if (!writeTo) {
    std::ifstream in(recordPath);
    ASSERT_TRUE(in) << "no record at " << recordPath;
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] != '#') recorded[KeyOf(line)] = line;
  }

  const std::filesystem::path shots =
      std::filesystem::temp_directory_path() / "htmcombo-demo-item-pixels";
  std::ostringstream written;
  written << "# Output of the markup engine on every demo item (see tests/demo/"
             "DemoItemPixelsTest.cpp).\n";
  int items = 0, differing = 0;
  TBitmap bitmap;
  for (int n = 1; n <= 5; ++n) {
    THTMLComboBox* combo = Combo(n);
    for (int i = 0; i < combo->Items().Count(); ++i, ++items) {
      for (const Setting& s : kSettings) {
        const std::string line = Record(*combo, i, s, bitmap);
        written << line << '\n';
        if (writeTo) continue;
        auto it = recorded.find(KeyOf(line));
        if (it != recorded.end() && it->second == line) continue;
        ++differing;
        std::filesystem::create_directories(shots);
        const std::string png = (shots / (KeyOf(line).replace(KeyOf(line).find(' '), 1, "-") +
                                          ".png")).string();
        bitmap.SaveToPNG(png);
        ADD_FAILURE() << "now:      " << line << "\nrecorded: "
                      << (it == recorded.end() ? "(none)" : it->second) << "\ndrawn: " << png;
      }
    }
  }
  EXPECT_EQ(items, 34);
  if (writeTo) {
    std::ofstream(writeTo) << written.str();
    std::printf("wrote the record of %d items to %s\n", items, writeTo);
  } else {
    EXPECT_EQ(recorded.size(), size_t(items) * std::size(kSettings));
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
