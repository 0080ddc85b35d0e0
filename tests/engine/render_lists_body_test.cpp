// Indentation to a column, list levels and items with their bullets, and the body
// background: a colour fill and a tiled picture clipped to the rectangle.
#include <gtest/gtest.h>

#include "PictureContainer/PictureContainer.h"
#include "surface/gdi/DeviceContext.h"
#include "surface/gdi/GdiObjects.h"
#include "tests/engine/picture_fixture.h"
#include "tests/engine/render_fixture.h"

namespace {

TEST(RenderIndent, ColumnsCountFromTheBoundsAndNeverMoveBack) {
  RenderCall t(200, 40);
  t.bounds = {20, 0, 200, 40};
  t.Run(R"(a<IND x="100">b<IND x="50">c<IND x="125">d)");
  EXPECT_TRUE(t.All({21, 0, 31, 10}, clBlack));
  EXPECT_TRUE(t.All({31, 0, 120, 10}, clWhite));
  EXPECT_TRUE(t.All({120, 0, 140, 10}, clBlack));  // "b", then "c" right behind it
  EXPECT_TRUE(t.All({140, 0, 145, 10}, clWhite));  // 125 is already behind "c"
  EXPECT_TRUE(t.All({145, 0, 155, 10}, clBlack));
  EXPECT_EQ(t.maxLineWidth, 135);
}

TEST(RenderIndent, OnlyAWholeNumberMoves) {
  for (const char* markup : {R"(<IND x="40px">a)", R"(<IND x=40>a)", R"(<IND x="">a)", R"(<IND>a)"}) {
    RenderCall t(200, 40);
    t.Run(markup);
    EXPECT_TRUE(t.All({1, 0, 11, 10}, clBlack)) << markup;
    EXPECT_EQ(t.maxLineWidth, 10) << markup;
  }
  RenderCall t(200, 40);
  t.Run(R"(<IND X=" 40">a)");
  EXPECT_TRUE(t.All({40, 0, 50, 10}, clBlack));
}

// The bullet as the symbol face draws it with its top-left corner at (x, y).
void DrawBullet(TBitmap& ref, int x, int y, char bullet) {
  const int width = ref.Width(), height = ref.Height();
  ref.Fill(clWhite);
  TCanvas& c = ref.Canvas();
  c.Font().SetName("Symbol");
  c.Font().SetHeight(-10);
  c.Font().SetColor(clBlack);
  SetBkMode(c.Handle(), TRANSPARENT);
  TRect box{x, y, width, height};
  DrawTextA(c.Handle(), &bullet, 1, &box, 0);
}

bool SameIn(const TBitmap& a, const TBitmap& b, const TRect& r) {
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

TEST(RenderLists, ItemsStartLinesWithTheirBulletsAtEachLevel) {
  struct Case {
    const char* markup;
    int bulletX;  // where the bullet is drawn; the text follows 12 pixels later
    char bullet;
    int width;
  };
  for (const Case& c : {Case{"<LI>a<LI>b", -11, char(0xB7), 10},
                        Case{"<UL><LI>a<LI>b</UL>", 1, char(0xB7), 22},
                        Case{"<UL><UL><LI>a<LI>b</UL></UL>", 13, 'o', 34},
                        Case{"<UL><UL><UL><LI>a<LI>b</UL></UL></UL>", 25, char(0xB7), 46}}) {
    RenderCall t(100, 40);
    t.Run(c.markup);
    EXPECT_EQ(t.plainText, "ab") << c.markup;
    EXPECT_EQ(t.totalHeight, 20) << c.markup;
    EXPECT_EQ(t.maxLineWidth, c.width) << c.markup;
    const int textX = c.bulletX + 12;
    for (int top : {0, 10}) {
      EXPECT_TRUE(t.All({textX, top, textX + 10, top + 10}, clBlack)) << c.markup << top;
      EXPECT_TRUE(t.All({textX + 10, top, 100, top + 10}, clWhite)) << c.markup << top;
      TBitmap ref(100, 40);
      DrawBullet(ref, c.bulletX, top, c.bullet);
      const TRect cell{std::max(c.bulletX, 0), top, textX, top + 10};
      EXPECT_TRUE(SameIn(t.bmp, ref, cell)) << c.markup << top;
      if (c.bulletX > 0) {
        EXPECT_TRUE(t.All({0, top, c.bulletX, top + 10}, clWhite)) << c.markup;
      }
    }
    if (c.bulletX > 0) {
      EXPECT_GT(t.Inked(), 200) << c.markup;  // the bullets show
    }
  }
}

TEST(RenderLists, OddLevelBulletsAreFilledRoundDotsAndEvenLevelsRings) {
  // The bullet's 12 pixels before the text, in the symbol face at the item's size.
  struct Case { const char* markup; int bulletX; bool dot; } cases[] = {
      {"<UL><LI>a</UL>", 1, true},
      {"<UL><UL><LI>a</UL></UL>", 13, false},
      {"<UL><UL><UL><LI>a</UL></UL></UL>", 25, true},
  };
  for (int em : {10, 16, 24}) {
    for (const Case& c : cases) {
      RenderCall t(120, 40, em);
      t.Run(c.markup);
      const int bulletX = c.bulletX;
      const TRect cell{bulletX, 0, bulletX + 12, em};
      const std::string problem = testsupport::NotARoundDot(t.bmp, cell);
      if (c.dot)
        EXPECT_EQ(problem, "") << c.markup << " at em " << em;
      else
        EXPECT_NE(problem, "") << c.markup << " at em " << em;
      EXPECT_FALSE(t.All(cell, clWhite)) << c.markup << " at em " << em;
    }
  }
}

TEST(RenderLists, LevelEndAtLevelZeroTurnsUnderlineOff) {
  // The test face draws the underline on row 9 of a blank's cell.
  RenderCall zero(100, 40);
  zero.Run("<U> </UL> ");
  EXPECT_EQ(zero.Cells(9, 1, 2), "#.");

  RenderCall one(100, 40);
  one.Run("<UL><U> </UL> ");
  EXPECT_EQ(one.Cells(9, 1, 2), "##");
}

TEST(RenderBody, ColourFillsTheWholeRectangleAlsoWhenSelected) {
  for (bool selected : {false, true}) {
    RenderCall t(100, 40);
    t.selected = selected;
    t.Run(R"(ab<BODY bgcolor="clLime"> c<BR> )");
    // "ab", drawn before the tag, is covered; what follows is drawn on lime.
    EXPECT_TRUE(t.All({0, 0, 31, 40}, clLime)) << selected;
    EXPECT_TRUE(t.All({31, 0, 41, 10}, clBlack)) << selected;
    EXPECT_TRUE(t.All({41, 0, 100, 40}, clLime)) << selected;
  }
}

TEST(RenderBody, ColourValues) {
  struct Case {
    const char* value;
    TColor fill;
  };
  for (const Case& c : {Case{"#0000FF", clBlue}, Case{"clRed", clRed}, Case{"CLYELLOW", clYellow},
                        Case{"clWindow", clWindow}, Case{"clNothing", clBlack}}) {
    RenderCall t(60, 20);
    t.Run(String(R"(<BODY bgcolor=")") + c.value + "\">");
    EXPECT_TRUE(t.All({0, 0, 60, 20}, ColorToRGB(c.fill))) << c.value;
  }
  // Neither a name nor a "#" value: no colour to fill with.
  RenderCall t(60, 20);
  t.Run(R"(<BODY bgcolor="red">)");
  EXPECT_EQ(t.Inked(), 0);
}

TEST(RenderBody, FontBackgroundEndsOnTheBodyColour) {
  RenderCall t(100, 20);
  t.Run(R"(<BODY bgcolor="clLime"><FONT bgcolor="clRed"> </FONT> )");
  EXPECT_EQ(t.Cells(5, 1, 3), "o" "o" "o");
  EXPECT_EQ(t.At(5, 5), clRed);
  EXPECT_EQ(t.At(15, 5), clLime);
}

TEST(RenderBody, BackgroundPictureIsTiledInsideTheBoundsAndTheClipGivenBack) {
  // An 8 x 6 tile, blue at its top-left pixel, red elsewhere.
  TPictureContainer container(nullptr);
  picfix::AddNamed(container, "TILE", picfix::BmpFile(8, 6, [](int x, int y) {
                     return x == 0 && y == 0 ? clBlue : clRed;
                   }));
  RenderCall t(60, 40);
  t.container = &container;
  t.bounds = {10, 5, 40, 30};
  t.Run(R"(<BODY background="tile">)");  // a first call makes the canvas tools
  t.bmp.Fill(clWhite);
  t.canvas().Handle();
  const HandleCounts before = LiveHandles();
  t.Run(R"(<BODY background="tile">)");
  t.canvas().Handle();
  EXPECT_EQ(LiveHandles(), before);

  for (int y = 5; y < 30; y += 6)
    for (int x = 10; x < 40; x += 8) EXPECT_EQ(t.At(x, y), clBlue) << x << "," << y;
  EXPECT_EQ(t.At(11, 5), clRed);
  EXPECT_EQ(t.At(39, 29), clRed);
  // Nothing outside the bounds, the last tiles being cut at their edges.
  EXPECT_TRUE(t.All({0, 0, 60, 5}, clWhite));
  EXPECT_TRUE(t.All({0, 30, 60, 40}, clWhite));
  EXPECT_TRUE(t.All({0, 0, 10, 40}, clWhite));
  EXPECT_TRUE(t.All({40, 0, 60, 40}, clWhite));

  // The clipping is gone afterwards: the whole canvas can be drawn on.
  EXPECT_FALSE(t.canvas().Handle()->hasClip);
  t.canvas().Brush().SetColor(clLime);
  t.canvas().FillRect({0, 0, 60, 40});
  EXPECT_TRUE(t.All({0, 0, 60, 40}, clLime));
}

TEST(RenderBody, ACallersClipHoldsDuringAndAfterTheTiling) {
  TPictureContainer container(nullptr);
  picfix::AddNamed(container, "TILE", picfix::SolidBmp(8, 6, clRed));
  RenderCall t(60, 40);
  t.container = &container;
  HDC dc = t.canvas().Handle();
  IntersectClipRect(dc, 0, 0, 20, 40);
  t.Run(R"(<BODY background="tile">)");
  EXPECT_TRUE(t.All({0, 0, 20, 40}, clRed));
  EXPECT_TRUE(t.All({20, 0, 60, 40}, clWhite));
  t.canvas().Brush().SetColor(clLime);
  t.canvas().FillRect({0, 0, 60, 40});
  EXPECT_EQ(t.At(19, 0), clLime);
  EXPECT_EQ(t.At(20, 0), clWhite);
}

TEST(RenderBody, OnlyDrawingPassesPaintTheBody) {
  for (bool measureOnly : {false, true}) {
    RenderCall t(60, 20);
    t.measureOnly = measureOnly;
    t.hitTestOnly = true;
    t.Run(R"(<BODY bgcolor="clLime">)");
    EXPECT_EQ(t.Inked(), 0) << measureOnly;
  }
}

}  // namespace
