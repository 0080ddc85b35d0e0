// Shapes on a device context, read back pixel by pixel.
#include <gtest/gtest.h>

#include "surface/canvas/Canvas.h"
#include "surface/gdi/Shapes.h"
#include "surface/raster/Bitmap.h"
#include "tests/surface/shapes_pixel_map.h"

namespace {

using shapestest::Legend;
using shapestest::Map;
using Rows = std::vector<std::string>;

// Expected rows below are written in these letters. A dot is white, so a pixel nothing has drawn
// on shows as a dot unless the test filled the bitmap first.
const Legend kRgb = {{'.', clWhite}, {'r', clRed}, {'b', clBlue}, {'k', clBlack}};

// A white bitmap with a DC; every handle taken in a test must be given back.
class ShapesTest : public ::testing::Test {
 protected:
  // The count is taken before the test body, and the check compares against it, so handles already
  // alive elsewhere do not matter.
  void SetUp() override { before_ = LiveHandles(); }
  void TearDown() override {
    // Runs after the test body's locals are gone, so a Tools guard has already put the old pen and
    // brush back. The DC must go before the counts are compared, or it would itself count as a
    // leak.
    if (dc_) DeleteDC(dc_);
    dc_ = nullptr;
    EXPECT_EQ(LiveHandles(), before_);
  }
  // The fixture remembers one DC only: a second call in the same test would lose the first handle.
  // Tests that need more call CreateBitmapDC and DeleteDC themselves.
  HDC Dc(TBitmap& b) {
    dc_ = CreateBitmapDC(&b);
    return dc_;
  }
  // Selects a pen and brush made for the test; the returned guard gives them back.
  struct Tools {
    HDC dc;
    HGDIOBJ oldPen, oldBrush;
    HPEN pen;
    HBRUSH brush;
    // The old objects go back into the DC before the test's own are deleted, because GDI objects
    // must not be deleted while selected. The DC must still be alive here.
    ~Tools() {
      SelectObject(dc, oldPen);
      SelectObject(dc, oldBrush);
      DeleteObject(pen);
      DeleteObject(brush);
    }
  };
  // Takes over the pen and brush, so callers must not delete them. The result has to be kept in a
  // variable: dropped at once, it would deselect the tools before anything is drawn.
  static std::unique_ptr<Tools> Select(HDC dc, HPEN pen, HBRUSH brush) {
    auto t = std::make_unique<Tools>();
    t->dc = dc;
    t->pen = pen;
    t->brush = brush;
    t->oldPen = SelectObject(dc, pen);
    t->oldBrush = SelectObject(dc, brush);
    return t;
  }
  // The colour is a filler, since a BS_NULL brush paints nothing. The caller owns the brush and
  // must delete it or pass it to Select.
  static HBRUSH NullBrush() { return new BrushObject(BS_NULL, clBlack); }

  HDC dc_ = nullptr;
  HandleCounts before_;
};

// ---- Rectangle, FillRect, FrameRect ---------------------------------------------

TEST_F(ShapesTest, RectangleOutlinesWithPenAndFillsInsideWithBrush) {
  TBitmap b(8, 6);
  HDC dc = Dc(b);
  auto tools = Select(dc, CreatePen(PS_SOLID, 1, clRed), CreateSolidBrush(clBlue));
  // Right and bottom are exclusive: the outline takes columns 1 and 6 and rows 1 and 4, which
  // leaves 4 by 2 pixels for the brush.
  Rectangle(dc, 1, 1, 7, 5);
  EXPECT_EQ(Map(b, kRgb), (Rows{"........",
                                ".rrrrrr.",
                                ".rbbbbr.",
                                ".rbbbbr.",
                                ".rrrrrr.",
                                "........"}));
}

TEST_F(ShapesTest, RectangleWithSwappedCornersIsTheSameRectangle) {
  TBitmap a(6, 5), b(6, 5);
  HDC da = CreateBitmapDC(&a);
  ::Rectangle(da, 1, 1, 5, 4);
  DeleteDC(da);
  HDC db = Dc(b);
  ::Rectangle(db, 5, 4, 1, 1);
  EXPECT_EQ(Map(b, kRgb), Map(a, kRgb));
  // Equal maps alone would also pass if neither call drew anything, so these lines pin the default
  // black outline to its corners (1,1) and (4,3), with the exclusive corner (5,4) untouched.
  EXPECT_EQ(b.Pixel(1, 1), clBlack);
  EXPECT_EQ(b.Pixel(4, 3), clBlack);
  EXPECT_EQ(b.Pixel(5, 4), clWhite);
}

TEST_F(ShapesTest, NullBrushKeepsTheInsideAndNullPenLetsTheFillCoverAll) {
  TBitmap b(6, 5);
  // Black ground makes an untouched inside (k) differ from one filled with white.
  b.Fill(clBlack);
  HDC dc = Dc(b);
  {
    // The block ends the guard's life, so the red pen is deselected and deleted before the next
    // pair is selected.
    auto tools = Select(dc, CreatePen(PS_SOLID, 1, clRed), NullBrush());
    Rectangle(dc, 0, 0, 6, 5);
  }
  EXPECT_EQ(Map(b, kRgb), (Rows{"rrrrrr", "rkkkkr", "rkkkkr", "rkkkkr", "rrrrrr"}));
  {
    auto tools = Select(dc, CreatePen(PS_NULL, 1, clRed), CreateSolidBrush(clBlue));
    // Without an outline the brush also gets the border pixels: columns 1 to 3 and rows 1 to 2,
    // the full 3 by 2.
    Rectangle(dc, 1, 1, 4, 3);
  }
  EXPECT_EQ(Map(b, kRgb), (Rows{"rrrrrr", "rbbbkr", "rbbbkr", "rkkkkr", "rrrrrr"}));
}

TEST_F(ShapesTest, WidePenOutlineLiesInsideTheRectangle) {
  TBitmap b(7, 7);
  HDC dc = Dc(b);
  auto tools = Select(dc, CreatePen(PS_SOLID, 2, clRed), CreateSolidBrush(clBlue));
  // The two-pixel outline takes columns 0-1 and 5-6 and rows 0-1 and 4-5, so 3 by 2 pixels stay
  // for the brush. Row 6 lies past the exclusive bottom.
  Rectangle(dc, 0, 0, 7, 6);
  EXPECT_EQ(Map(b, kRgb), (Rows{"rrrrrrr", "rrrrrrr", "rrbbbrr", "rrbbbrr", "rrrrrrr",
                                "rrrrrrr", "......."}));
}

TEST_F(ShapesTest, FillRectAndFrameRectStopBeforeRightAndBottom) {
  TBitmap b(7, 6);
  HDC dc = Dc(b);
  // These brushes are passed to the calls and not selected into the DC, so no guard holds them and
  // the test deletes them itself.
  HBRUSH blue = CreateSolidBrush(clBlue), red = CreateSolidBrush(clRed), none = NullBrush();
  TRect fill{1, 1, 4, 3}, frame{2, 2, 7, 6}, empty{5, 1, 5, 3};
  EXPECT_NE(FillRect(dc, &fill, blue), 0);
  // Drawn after the fill, so red wins where the two overlap, at columns 2 and 3 of row 2.
  EXPECT_NE(FrameRect(dc, &frame, red), 0);
  FillRect(dc, &empty, red);      // zero width: nothing
  FillRect(dc, &frame, none);     // null brush: nothing
  EXPECT_EQ(FillRect(dc, &fill, nullptr), 0);
  EXPECT_EQ(Map(b, kRgb), (Rows{".......",
                                ".bbb...",
                                ".brrrrr",
                                "..r...r",
                                "..r...r",
                                "..rrrrr"}));
  DeleteObject(blue);
  DeleteObject(red);
  DeleteObject(none);
}

TEST_F(ShapesTest, CanvasShapesUseTheCanvasToolsAndGiveThemBack) {
  {
    // Inner block, so that the bitmap and its canvas are destroyed before TearDown counts the
    // handles.
    TBitmap b(6, 4);
    TCanvas& c = b.Canvas();
    c.Pen().SetColor(clRed);
    c.Brush().SetColor(clBlue);
    c.Rectangle(0, 0, 4, 4);
    c.Brush().SetColor(clBlack);
    c.FillRect(TRect{4, 0, 6, 2});
    // A 2 by 2 frame has no inside, so it comes out solid black.
    c.FrameRect(TRect{4, 2, 6, 4});
    EXPECT_EQ(Map(b, kRgb), (Rows{"rrrrkk", "rbbrkk", "rbbrkk", "rrrrkk"}));
  }
  // The bitmap's canvas, its DC and the tools are gone: the fixture checks the counts.
}

// ---- Lines --------------------------------------------------------------------

TEST_F(ShapesTest, LineToExcludesItsEndPointAndMovesThePen) {
  TBitmap b(8, 6);
  HDC dc = Dc(b);
  auto tools = Select(dc, CreatePen(PS_SOLID, 1, clRed), CreateSolidBrush(clBlue));
  // A start value that no move in this test produces, so the check proves that MoveToEx wrote the
  // old position.
  TPoint previous{-1, -1};
  MoveToEx(dc, 1, 0, nullptr);
  MoveToEx(dc, 1, 1, &previous);
  EXPECT_EQ(previous, (TPoint{1, 0}));
  LineTo(dc, 6, 1);           // horizontal, left to right
  EXPECT_EQ(dc->penPos, (TPoint{6, 1}));
  MoveToEx(dc, 6, 3, nullptr);
  // Paints columns 6 down to 3 and leaves out the end point at column 2. The red pixel there in
  // the expected map comes from the diagonal below.
  LineTo(dc, 2, 3);           // right to left
  MoveToEx(dc, 0, 5, nullptr);
  // Passes (0,5), (1,4), (2,3) and (3,2). Its excluded end (4,1) is red already from the first
  // line.
  LineTo(dc, 4, 1);           // diagonal up
  EXPECT_EQ(Map(b, kRgb), (Rows{"........",
                                ".rrrrr..",
                                "...r....",
                                "..rrrrr.",
                                ".r......",
                                "r......."}));
}

TEST_F(ShapesTest, SteepLineHasOnePixelPerRowAndDottedPenEveryOther) {
  TBitmap b(9, 6);
  HDC dc = Dc(b);
  {
    auto tools = Select(dc, CreatePen(PS_SOLID, 1, clRed), CreateSolidBrush(clBlue));
    MoveToEx(dc, 1, 0, nullptr);
    LineTo(dc, 3, 5);
  }
  for (int y = 0; y < 6; ++y) {
    int count = 0;
    for (int x = 0; x < 9; ++x) count += b.Pixel(x, y) == clRed;
    // The line drops five rows while moving two columns, so each of rows 0 to 4 gets one pixel.
    // Row 5 holds only the excluded end point.
    EXPECT_EQ(count, y < 5 ? 1 : 0) << "row " << y;
  }
  EXPECT_EQ(b.Pixel(1, 0), clRed);
  {
    auto tools = Select(dc, CreatePen(PS_DOT, 1, clBlue), CreateSolidBrush(clBlue));
    MoveToEx(dc, 0, 5, nullptr);
    LineTo(dc, 9, 5);
  }
  EXPECT_EQ(Map(b, kRgb)[5], "b.b.b.b.b");
  {
    auto tools = Select(dc, CreatePen(PS_NULL, 1, clBlue), CreateSolidBrush(clBlue));
    MoveToEx(dc, 0, 4, nullptr);
    // A null pen leaves no pixels but must still move the pen position.
    LineTo(dc, 9, 4);
    EXPECT_EQ(dc->penPos, (TPoint{9, 4}));
  }
  // Row 4 still holds a red pixel of the steep line, so the test looks for blue and does not
  // compare the whole row.
  EXPECT_EQ(Map(b, kRgb)[4].find('b'), std::string::npos);
}

// ---- Focus rectangle --------------------------------------------------------------

TEST_F(ShapesTest, FocusRectInvertsAlternatePixelsAndASecondCallRestores) {
  TBitmap b(9, 7);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) b.SetPixel(x, y, RGB(uint8_t(x * 20), uint8_t(y * 30), 90));
  TBitmap original;
  // The copy has to be taken before drawing, as it is the reference for both calls.
  original.Assign(&b);
  HDC dc = Dc(b);
  // Covers columns 1 to 7 and rows 1 to 5, so the frame has 2 * (7 + 5) - 4 = 20 pixels.
  TRect r{1, 1, 8, 6};
  DrawFocusRect(dc, &r);
  int changed = 0;
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) {
      bool onFrame = r.Contains({x, y}) && (x == 1 || x == 7 || y == 1 || y == 5);
      bool differs = b.Pixel(x, y) != original.Pixel(x, y);
      if (differs) {
        ++changed;
        EXPECT_TRUE(onFrame) << x << "," << y;
        // Flipping all 24 colour bits is its own inverse, which is why a second call over the same
        // pixels restores the picture.
        EXPECT_EQ(b.Pixel(x, y), original.Pixel(x, y) ^ 0xFFFFFFu);
        // Neighbours along the frame are never both inverted.
        EXPECT_EQ(b.Pixel(x + 1, y), original.Pixel(x + 1, y));
      }
    }
  EXPECT_EQ(changed, 10);  // half of the 20 frame pixels
  DrawFocusRect(dc, &r);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) ASSERT_EQ(b.Pixel(x, y), original.Pixel(x, y)) << x << "," << y;
}

TEST_F(ShapesTest, FocusRectOfOneRowOrColumnTouchesEachPixelOnce) {
  TBitmap b(8, 8);
  HDC dc = Dc(b);
  // With a width or height of one, opposite sides of the frame are the same pixels. Inverting them
  // once per side would cancel out and leave nothing visible.
  TRect row{1, 1, 7, 2}, column{3, 3, 4, 8};
  DrawFocusRect(dc, &row);
  DrawFocusRect(dc, &column);
  EXPECT_EQ(Map(b, kRgb)[1], ".k.k.k..");
  // On this white bitmap the black pixels are those where x + y is even: rows 3, 5 and 7 of column
  // 3 here, and columns 1, 3 and 5 of row 1 above.
  for (int y = 3; y < 8; ++y) EXPECT_EQ(b.Pixel(3, y), (3 + y) % 2 == 0 ? clBlack : clWhite);
}

// ---- DrawEdge -----------------------------------------------------------------

struct EdgeCase {
  const char* name;
  unsigned edge, flags;
  TColor outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
  // The rectangle BF_ADJUST should leave. From {1, 1, 11, 9}, a two-ring edge moves each side in
  // by 2 to {3, 3, 9, 7}, a single ring by 1 to {2, 2, 10, 8}.
  TRect adjusted;
};

TEST_F(ShapesTest, DrawEdgeColoursEveryKindOfEdge) {
  const TColor light = GetSysColor(COLOR_3DLIGHT), hilite = GetSysColor(COLOR_BTNHIGHLIGHT),
               shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW),
               face = GetSysColor(COLOR_BTNFACE), frame = GetSysColor(COLOR_WINDOWFRAME),
               window = GetSysColor(COLOR_WINDOW), bg = clRed;
  // Single-ring edges list the background as their inner colours, because no second ring is drawn.
  // The flat and mono cases use one colour for a whole ring, without light and dark sides.
  const EdgeCase cases[] = {
      {"raised", EDGE_RAISED, BF_RECT, light, dark, hilite, shadow, {3, 3, 9, 7}},
      {"sunken", EDGE_SUNKEN, BF_RECT, shadow, hilite, dark, light, {3, 3, 9, 7}},
      {"etched", EDGE_ETCHED, BF_RECT, shadow, hilite, hilite, shadow, {3, 3, 9, 7}},
      {"bump", EDGE_BUMP, BF_RECT, light, dark, dark, light, {3, 3, 9, 7}},
      {"sunken outer", BDR_SUNKENOUTER, BF_RECT, shadow, hilite, bg, bg, {2, 2, 10, 8}},
      {"raised inner", BDR_RAISEDINNER, BF_RECT, hilite, shadow, bg, bg, {2, 2, 10, 8}},
      {"flat", EDGE_RAISED, BF_RECT | BF_FLAT, shadow, shadow, face, face, {3, 3, 9, 7}},
      {"mono", EDGE_SUNKEN, BF_RECT | BF_MONO, frame, frame, window, window, {3, 3, 9, 7}},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmap b(12, 10);
    b.Fill(bg);
    HDC dc = CreateBitmapDC(&b);
    // Leaves a one-pixel margin in the bitmap, so drawing outside the rectangle would show. The
    // outer ring is columns 1 and 10 and rows 1 and 8; the inner one is columns 2 and 9 and rows 2
    // and 7.
    TRect r{1, 1, 11, 9};
    EXPECT_TRUE(DrawEdge(dc, &r, c.edge, c.flags | BF_ADJUST));
    DeleteDC(dc);
    EXPECT_EQ(r, c.adjusted);
    // Outer ring: top and left, bottom and right; the bottom-right colour owns the
    // top-right and bottom-left corners.
    EXPECT_EQ(b.Pixel(1, 1), c.outerTopLeft);
    EXPECT_EQ(b.Pixel(5, 1), c.outerTopLeft);
    EXPECT_EQ(b.Pixel(1, 5), c.outerTopLeft);
    EXPECT_EQ(b.Pixel(10, 5), c.outerBottomRight);
    EXPECT_EQ(b.Pixel(5, 8), c.outerBottomRight);
    EXPECT_EQ(b.Pixel(10, 1), c.outerBottomRight);
    EXPECT_EQ(b.Pixel(1, 8), c.outerBottomRight);
    EXPECT_EQ(b.Pixel(10, 8), c.outerBottomRight);
    // Inner ring, or the background where the edge has none.
    EXPECT_EQ(b.Pixel(5, 2), c.innerTopLeft);
    EXPECT_EQ(b.Pixel(2, 5), c.innerTopLeft);
    EXPECT_EQ(b.Pixel(9, 5), c.innerBottomRight);
    EXPECT_EQ(b.Pixel(5, 7), c.innerBottomRight);
    // Nothing inside or outside.
    EXPECT_EQ(b.Pixel(5, 4), bg);
    EXPECT_EQ(b.Pixel(0, 0), bg);
    EXPECT_EQ(b.Pixel(11, 9), bg);
  }
}

TEST_F(ShapesTest, DrawEdgeDrawsOnlyTheNamedSidesAndAdjustsOnlyThose) {
  TBitmap b(8, 6);
  b.Fill(clRed);
  HDC dc = Dc(b);
  TRect r{0, 0, 8, 6};
  // Only the left and top move in, by one pixel; right and bottom keep their values because those
  // sides are not named.
  DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_LEFT | BF_TOP | BF_ADJUST);
  EXPECT_EQ(r, (TRect{1, 1, 8, 6}));
  EXPECT_EQ(b.Pixel(7, 0), GetSysColor(COLOR_BTNSHADOW));  // top row runs to the end
  EXPECT_EQ(b.Pixel(0, 5), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(b.Pixel(7, 3), clRed);
  EXPECT_EQ(b.Pixel(3, 5), clRed);
  // Without BF_ADJUST the rectangle stays; BF_MIDDLE fills what the edge leaves.
  TRect s{0, 0, 8, 6};
  DrawEdge(dc, &s, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  EXPECT_EQ(s, (TRect{0, 0, 8, 6}));
  // The two rings use up rows 0-1 and 4-5 and columns 0-1 and 6-7, so the middle is 4 by 2 pixels.
  for (int y = 2; y < 4; ++y)
    for (int x = 2; x < 6; ++x) EXPECT_EQ(b.Pixel(x, y), GetSysColor(COLOR_BTNFACE));
}

// ---- DrawFrameControl ---------------------------------------------------------

// Bounding box of the pixels of one colour.
TRect BoxOf(const TBitmap& b, TColor color) {
  // Starts inside out, so the first match sets all four sides. Without a match Right stays below
  // Left, and callers test that with IsEmpty.
  TRect box{b.Width(), b.Height(), -1, -1};
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) == color) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        // One past the last match, which keeps Right and Bottom exclusive as in the other
        // rectangles here.
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
      }
  return box;
}

// Counts across the whole bitmap, so the result describes a glyph only if nothing else in that row
// has its colour.
int CountRow(const TBitmap& b, int y, TColor color) {
  int n = 0;
  for (int x = 0; x < b.Width(); ++x) n += b.Pixel(x, y) == color;
  return n;
}
int CountColumn(const TBitmap& b, int x, TColor color) {
  int n = 0;
  for (int y = 0; y < b.Height(); ++y) n += b.Pixel(x, y) == color;
  return n;
}

TEST_F(ShapesTest, ComboArrowIsABlackTriangleCentredOnARaisedButton) {
  TBitmap b(22, 22);
  b.Fill(clRed);
  HDC dc = Dc(b);
  TRect r{2, 3, 19, 20};  // 17 x 17
  EXPECT_TRUE(DrawFrameControl(dc, &r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX));
  EXPECT_EQ(r, (TRect{2, 3, 19, 20}));
  EXPECT_EQ(b.Pixel(2, 3), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(b.Pixel(18, 19), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(b.Pixel(17, 18), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(b.Pixel(1, 1), clRed);
  TRect arrow = BoxOf(b, clBlack);
  ASSERT_FALSE(arrow.IsEmpty());
  // Centred: equal margins left and right, top and bottom within a pixel.
  EXPECT_EQ(arrow.Left - r.Left, r.Right - arrow.Right);
  // The margins cannot always be equal: an arrow 4 pixels high in the 17-pixel button leaves 13,
  // split into 6 and 7.
  EXPECT_LE(std::abs((arrow.Top - r.Top) - (r.Bottom - arrow.Bottom)), 1);
  // Pointing down: rows narrow by two pixels to a one-pixel tip.
  for (int y = arrow.Top; y < arrow.Bottom; ++y)
    EXPECT_EQ(CountRow(b, y, clBlack), 2 * (arrow.Bottom - y) - 1) << "row " << y;
  // A lone pixel would also satisfy the row check above, so a minimum height is needed to prove a
  // triangle.
  EXPECT_GE(arrow.Height(), 3);
  // The face around the arrow.
  EXPECT_EQ(b.Pixel(arrow.Left - 1, arrow.Top), GetSysColor(COLOR_BTNFACE));
}

TEST_F(ShapesTest, PushedFlatAndInactiveComboArrows) {
  // Repaints the bitmap and uses one fixed rectangle for every state, so positions can be compared
  // between the four results.
  auto draw = [](unsigned state, TBitmap& b) {
    b.SetSize(22, 22);
    b.Fill(clRed);
    HDC dc = CreateBitmapDC(&b);
    TRect r{2, 3, 19, 20};
    DrawFrameControl(dc, &r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | state);
    DeleteDC(dc);
  };
  TBitmap normal, pushed, flat, inactive;
  draw(0, normal);
  draw(DFCS_PUSHED, pushed);
  draw(DFCS_FLAT, flat);
  draw(DFCS_INACTIVE, inactive);
  const TRect arrow = BoxOf(normal, clBlack);
  TRect moved = arrow;
  OffsetRect(moved, 1, 1);
  // Comparing whole boxes shows that the pushed glyph moves one pixel right and down and keeps its
  // size.
  EXPECT_EQ(BoxOf(pushed, clBlack), moved);
  EXPECT_EQ(BoxOf(flat, clBlack), arrow);
  // Pushed and flat buttons have a flat shadow frame, no 3D colours.
  for (const TBitmap* b : {&pushed, &flat}) {
    EXPECT_EQ(b->Pixel(2, 3), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(b->Pixel(18, 19), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_TRUE(BoxOf(*b, GetSysColor(COLOR_3DDKSHADOW)).IsEmpty());
  }
  // Inactive: no black; the glyph in the shadow colour with a highlight copy below-right.
  EXPECT_TRUE(BoxOf(inactive, clBlack).IsEmpty());
  EXPECT_EQ(inactive.Pixel(arrow.Left, arrow.Top), GetSysColor(COLOR_BTNSHADOW));
  // The copy is offset by (1,1), so the last pixel of its top row, from column Right - 1, lands at
  // column Right in row Top + 1, where the glyph itself does not reach.
  EXPECT_EQ(inactive.Pixel(arrow.Right, arrow.Top + 1), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_F(ShapesTest, ScrollArrowsPointTheirWay) {
  struct Case {
    unsigned state;
    const char* name;
  };
  for (Case c : {Case{DFCS_SCROLLUP, "up"}, Case{DFCS_SCROLLDOWN, "down"},
                 Case{DFCS_SCROLLLEFT, "left"}, Case{DFCS_SCROLLRIGHT, "right"}}) {
    SCOPED_TRACE(c.name);
    TBitmap b(17, 17);
    HDC dc = CreateBitmapDC(&b);
    TRect r{0, 0, 17, 17};
    DrawFrameControl(dc, &r, DFC_SCROLL, c.state);
    DeleteDC(dc);
    TRect a = BoxOf(b, clBlack);
    ASSERT_FALSE(a.IsEmpty());
    switch (c.state) {
      case DFCS_SCROLLUP: EXPECT_EQ(CountRow(b, a.Top, clBlack), 1); break;
      // Bottom is exclusive, so the tip row is Bottom - 1; the same holds for Right in the last
      // case.
      case DFCS_SCROLLDOWN: EXPECT_EQ(CountRow(b, a.Bottom - 1, clBlack), 1); break;
      case DFCS_SCROLLLEFT: EXPECT_EQ(CountColumn(b, a.Left, clBlack), 1); break;
      case DFCS_SCROLLRIGHT: EXPECT_EQ(CountColumn(b, a.Right - 1, clBlack), 1); break;
    }
  }
}

TEST_F(ShapesTest, PushButtonIsRaisedAndSunkenWhenPushed) {
  TBitmap b(10, 8);
  HDC dc = Dc(b);
  TRect r{0, 0, 10, 8};
  EXPECT_TRUE(DrawFrameControl(dc, &r, DFC_BUTTON, 0));
  EXPECT_EQ(b.Pixel(0, 0), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(b.Pixel(9, 7), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(b.Pixel(5, 4), GetSysColor(COLOR_BTNFACE));
  // Drawn over the raised button. The corners turn round: the top left goes from light to shadow,
  // the bottom right from dark shadow to highlight.
  DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_PUSHED);
  EXPECT_EQ(b.Pixel(0, 0), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(b.Pixel(9, 7), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_FALSE(DrawFrameControl(dc, &r, DFC_CAPTION, 0));
}

// ---- Clipping and origin ------------------------------------------------------

TEST_F(ShapesTest, ExcludedAndSelectedClipRegionsKeepTheirPixels) {
  TBitmap b(6, 5);
  HDC dc = Dc(b);
  HBRUSH blue = CreateSolidBrush(clBlue);
  ExcludeClipRect(dc, 1, 1, 4, 3);
  TRect all{0, 0, 6, 5};
  FillRect(dc, &all, blue);
  EXPECT_EQ(Map(b, kRgb), (Rows{"bbbbbb", "b...bb", "b...bb", "bbbbbb", "bbbbbb"}));
  // The bitmap has a white pixel here, but a read through the DC obeys the clip and gives clNone.
  EXPECT_EQ(GetPixel(dc, 2, 2), clNone);  // outside the clip
  EXPECT_EQ(GetPixel(dc, 0, 0), clBlue);

  HRGN region = CreateRectRgn(2, 0, 4, 5);
  // Replaces the earlier exclusion: columns 2 and 3 of rows 1 and 2 can now be painted, while
  // column 1 stays white.
  SelectClipRgn(dc, region);
  // The clip must keep working after this, as GDI selects a copy of the region and leaves the
  // handle with the caller.
  DeleteObject(region);
  auto tools = Select(dc, CreatePen(PS_SOLID, 1, clRed), CreateSolidBrush(clBlack));
  Rectangle(dc, 0, 0, 6, 5);
  MoveToEx(dc, 0, 4, nullptr);
  // Runs over the rectangle's own bottom line, so what counts is that columns 0, 1, 4 and 5 stay
  // blue.
  LineTo(dc, 6, 4);
  EXPECT_EQ(Map(b, kRgb), (Rows{"bbrrbb", "b.kkbb", "b.kkbb", "bbkkbb", "bbrrbb"}));
  EXPECT_EQ(SetPixel(dc, 0, 0, clRed), clNone);
  EXPECT_EQ(SetPixel(dc, 3, 3, clRed), clRed);
  EXPECT_EQ(b.Pixel(3, 3), clRed);
  SelectClipRgn(dc, nullptr);
  DeleteObject(blue);
}

TEST_F(ShapesTest, EdgeAroundAnExcludedButtonLeavesTheGlyphArea) {
  TBitmap b(10, 10);
  b.Fill(clBlack);
  HDC dc = Dc(b);
  ExcludeClipRect(dc, 3, 3, 7, 7);
  TRect r{0, 0, 10, 10};
  DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  // The box finds the hole only because none of the edge and face colours is black.
  EXPECT_EQ(BoxOf(b, clBlack), (TRect{3, 3, 7, 7}));
  EXPECT_EQ(b.Pixel(2, 2), GetSysColor(COLOR_BTNFACE));
}

TEST_F(ShapesTest, ShapesFollowTheDeviceOriginAndStayInsideTheBitmap) {
  TBitmap b(6, 5);
  // Built directly to give it an origin of (2,1). Storing it in dc_ lets TearDown delete it.
  dc_ = new DeviceContext(&b, TPoint{2, 1}, TRect{0, 0, 6, 5});
  HBRUSH blue = CreateSolidBrush(clBlue);
  // With the origin added, the first rectangle covers columns 2-3 and rows 1-2. The frame of the
  // second falls on columns -98 and 101 and rows -99 and 100, all off the bitmap.
  TRect r{0, 0, 2, 2}, huge{-100, -100, 100, 100};
  FillRect(dc_, &r, blue);
  EXPECT_EQ(Map(b, kRgb), (Rows{"......", "..bb..", "..bb..", "......", "......"}));
  FrameRect(dc_, &huge, blue);  // entirely outside: nothing, no stray writes
  EXPECT_EQ(GetPixel(dc_, 0, 0), clBlue);
  // Negative coordinates are valid here: (-2,-1) is bitmap pixel (0,0). In the next line (4,0)
  // becomes (6,1), one past the last column, and gives clNone.
  EXPECT_EQ(GetPixel(dc_, -2, -1), clWhite);
  EXPECT_EQ(GetPixel(dc_, 4, 0), clNone);
  DeleteObject(blue);
}

}  // namespace
