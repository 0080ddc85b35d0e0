// Inline images: each source, stretching, fitting the line, vertical alignment of the
// line's text, scaling, animated pictures and ALT sources of hit images.
#include <gtest/gtest.h>

#include "PictureContainer/PictureContainer.h"
#include "htmcombo/engine/ShellIcons.h"
#include "tests/engine/picture_fixture.h"
#include "tests/engine/render_fixture.h"
#include "tests/pictures/GifBuilder.h"

namespace {

using picfix::Colors;

// A line of "x" after one image: where the image ends, how tall the line is.
struct Placed {
  int width, height;
};

Placed LayOut(RenderCall& t, const String& markup) {
  t.Run(markup + "x");
  return {t.maxLineWidth - 10, t.totalHeight};
}

TEST(RenderImages, ImageListPictureAtTheLineStartWithTheListSize) {
  picfix::ThreeImages il;
  RenderCall t(100, 40);
  t.images = &il.list;
  t.Run(R"(<IMG src="idx:1">x)");
  EXPECT_EQ(t.maxLineWidth, 26);
  EXPECT_EQ(t.totalHeight, 16);
  EXPECT_TRUE(t.All({1, 0, 17, 16}, Colors[1]));
  EXPECT_EQ(t.At(0, 5), clWhite);
  // The text sits on the line's bottom, right behind the image.
  EXPECT_TRUE(t.All({17, 6, 27, 16}, clBlack));
  EXPECT_TRUE(t.All({17, 0, 27, 6}, clWhite));
}

TEST(RenderImages, SourcesThatGiveNoPictureTakeNoSpace) {
  picfix::ThreeImages il;
  TPictureContainer container(nullptr);
  picfix::AddNamed(container, "Box", picfix::SolidBmp(12, 8, clRed));
  for (const char* markup : {R"(<IMG src="idx:99">)", R"(<IMG src="idx:-1">)",
                             R"(<IMG src="nobox">)", R"(<IMG src="">)", R"(<IMG>)"}) {
    RenderCall t(100, 40);
    t.images = &il.list;
    t.container = &container;
    const Placed p = LayOut(t, markup);
    EXPECT_EQ(p.width, 0) << markup;
    EXPECT_EQ(p.height, 10) << markup;
    EXPECT_EQ(t.Inked(), 100) << markup;  // only the "x"
  }
  // Without an image list or a container the same sources are skipped.
  for (const char* markup : {R"(<IMG src="idx:0">)", R"(<IMG src="box">)"}) {
    RenderCall t(100, 40);
    EXPECT_EQ(LayOut(t, markup).width, 0) << markup;
  }
}

TEST(RenderImages, ContainerPictureByUpperCasedName) {
  TPictureContainer container(nullptr);
  picfix::AddNamed(container, "Box", picfix::SolidBmp(12, 8, clRed));
  RenderCall t(100, 40);
  t.container = &container;
  const Placed p = LayOut(t, R"(a<IMG src="box">)");
  EXPECT_EQ(p.width, 10 + 12);
  EXPECT_EQ(p.height, 10);
  EXPECT_TRUE(t.All({11, 0, 23, 8}, clRed));
  EXPECT_TRUE(t.All({11, 8, 23, 10}, clWhite));
}

TEST(RenderImages, StretchedOnlyWhenWidthAndHeightAreBothGiven) {
  TPictureContainer container(nullptr);
  picfix::AddNamed(container, "BOX", picfix::SolidBmp(12, 8, clRed));
  struct Case {
    const char* markup;
    int width, height;
  };
  for (const Case& c : {Case{R"(<IMG src="box" width="30" height="20">)", 30, 20},
                        Case{R"(<IMG src="box" width="30">)", 12, 10},
                        Case{R"(<IMG src="box" HEIGHT="20">)", 12, 10},
                        Case{R"(<IMG src="box" width="30" height="0">)", 12, 10}}) {
    RenderCall t(100, 40);
    t.container = &container;
    const Placed p = LayOut(t, c.markup);
    EXPECT_EQ(p.width, c.width) << c.markup;
    EXPECT_EQ(p.height, c.height) << c.markup;
    const int h = c.width == 30 ? 20 : 8;
    EXPECT_TRUE(t.All({1, 0, 1 + c.width, h}, clRed)) << c.markup;
    EXPECT_EQ(t.At(1, h), clWhite) << c.markup;
  }
}

TEST(RenderImages, LocationsLoadOnceThroughTheCacheWithoutDownloading) {
  THTMLPictureCache cache;
  RenderCall t(100, 40);
  t.cache = &cache;
  // A location that does not exist keeps its empty picture; a remote one is only noted.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(LayOut(t, R"(<IMG src="res://nothing-here"><IMG src="https://example.invalid/a.png">)").width, 0);
  }
  ASSERT_EQ(cache.Count(), 2);
  EXPECT_TRUE(cache.Items(0)->Empty());
  EXPECT_EQ(cache.Items(0)->ID(), "RES://NOTHING-HERE");
  EXPECT_FALSE(cache.Items(1)->AsyncDownLoad());
  EXPECT_FALSE(cache.Items(1)->DownLoadUnderWay());
  EXPECT_EQ(cache.Items(1)->URL(), "HTTPS://EXAMPLE.INVALID/A.PNG");

  // A picture the cache already holds is drawn from there.
  THTMLPicture* held = cache.AddNew();
  held->SetID("HTTP://PICS.INVALID/B.BMP");
  picfix::Load(*held, picfix::SolidBmp(6, 14, clBlue));
  RenderCall u(100, 40);
  u.cache = &cache;
  const Placed p = LayOut(u, R"(<IMG src="http://pics.invalid/b.bmp">)");
  EXPECT_EQ(p.width, 6);
  EXPECT_EQ(p.height, 14);
  EXPECT_TRUE(u.All({1, 0, 7, 14}, clBlue));
  EXPECT_EQ(cache.Count(), 3);
}

TEST(RenderImages, ShellIconsTakeTheSizeOfTheirList) {
  for (bool large : {false, true}) {
    TBitmap scratch(1, 1);
    TPoint size{};
    DrawShellIcon(scratch.Canvas(), 0, 0, "0", large, false, false, 1.0, size);
    RenderCall t(200, 80);
    const Placed p = LayOut(t, large ? R"(<IMG src="lsys:0">)" : R"(<IMG src="ssys:0">)");
    EXPECT_EQ(p.width, size.x) << large;
    EXPECT_EQ(p.height, std::max(size.y, 10)) << large;
    EXPECT_GT(t.Inked(), 100) << large;  // the icon is drawn besides the "x"
  }
}

TEST(RenderImages, AnImageThatDoesNotFitStartsTheNextLine) {
  picfix::ThreeImages il;
  RenderCall t(50, 60);  // the line is 49 wide
  t.images = &il.list;
  t.Run(R"(abcd<IMG src="idx:2">x)");
  EXPECT_EQ(t.totalHeight, 10 + 16);
  EXPECT_EQ(t.plainText, "abcdx");
  EXPECT_TRUE(t.All({1, 10, 17, 26}, Colors[2]));
  EXPECT_TRUE(t.All({17, 16, 27, 26}, clBlack));
  EXPECT_EQ(t.At(45, 5), clWhite);

  // Three characters leave room: the image stays on the line.
  RenderCall fits(50, 60);
  fits.images = &il.list;
  fits.Run(R"(abc<IMG src="idx:2">)");
  EXPECT_EQ(fits.totalHeight, 16);
  EXPECT_TRUE(fits.All({31, 0, 47, 16}, Colors[2]));
}

TEST(RenderImages, AnImageWiderThanTheLineStaysAndSticksOut) {
  TPictureContainer container(nullptr);
  picfix::AddNamed(container, "BOX", picfix::SolidBmp(4, 4, clRed));
  picfix::ThreeImages il;
  RenderCall t(50, 60);
  t.container = &container;
  t.images = &il.list;
  t.Run(R"(ab<IMG src="box" width="80" height="12"><IMG src="idx:0">)");
  // The wide one stays behind "ab"; the next image, which would fit a line, moves down.
  EXPECT_EQ(t.totalHeight, 12 + 16);
  EXPECT_EQ(t.maxLineWidth, 100);
  EXPECT_TRUE(t.All({21, 0, 50, 12}, clRed));
  EXPECT_TRUE(t.All({1, 12, 17, 28}, Colors[0]));
}

TEST(RenderImages, ImagesThatNeverFitStillEndTheLayout) {
  // Each of these images is wider than the line; every line must take one of them.
  TPictureContainer container(nullptr);
  picfix::AddNamed(container, "BOX", picfix::SolidBmp(4, 4, clRed));
  RenderCall t(20, 400);
  t.container = &container;
  String markup;
  for (int i = 0; i < 20; ++i) markup += R"(<IMG src="box" width="30" height="5"> )";
  t.measureOnly = true;
  t.Run(markup);
  EXPECT_EQ(t.plainText, String(20, ' '));
  EXPECT_GE(t.totalHeight, 5);
}

TEST(RenderImages, AlignMiddleAndTopRaiseTheLinesText) {
  picfix::ThreeImages il;
  struct Case {
    const char* align;
    int textBottom;  // 16-high line, 10-high text
  };
  for (const Case& c : {Case{"", 16}, Case{R"( align="middle")", 13}, Case{R"( align="top")", 10},
                        Case{R"( align="bottom")", 16}}) {
    RenderCall t(100, 40);
    t.images = &il.list;
    t.Run(String("a<IMG src=\"idx:0\"") + c.align + ">b");
    for (int x : {5, 30}) {  // "a" before the image and "b" after it
      EXPECT_TRUE(t.All({x, c.textBottom - 10, x + 1, c.textBottom}, clBlack)) << c.align << x;
      EXPECT_EQ(t.At(x, c.textBottom), clWhite) << c.align << x;
      if (c.textBottom > 10) {
        EXPECT_EQ(t.At(x, c.textBottom - 11), clWhite) << c.align << x;
      }
    }
    EXPECT_EQ(t.totalHeight, 16) << c.align;
  }
}

TEST(RenderImages, ScaledImagesTakeScaledRoomAndOnlyIconsAreDrawn) {
  picfix::ThreeImages il;
  struct Case {
    double scale;
    int side;
  };
  // 16 x 1.15625 = 18.5 rounds to 18; 16 x 1.21875 = 19.5 rounds to 20.
  for (const Case& c : {Case{1.5, 24}, Case{1.15625, 18}, Case{1.21875, 20}, Case{0.5, 8}}) {
    RenderCall t(100, 40);
    t.images = &il.list;
    t.scaleImages = true;
    t.imageScale = c.scale;
    const Placed p = LayOut(t, R"(<IMG src="idx:0">)");
    EXPECT_EQ(p.width, c.side) << c.scale;
    EXPECT_EQ(p.height, std::max(c.side, 10)) << c.scale;
    EXPECT_EQ(t.Inked(), 100) << c.scale;
  }
}

TEST(RenderImages, AnimatedPictureClearsItsWholeAreaBeforeItsFrame) {
  // A 20 x 12 animation whose first frame covers 4 x 4 pixels at (6, 3).
  const gifbuild::TGif gif = gifbuild::MakeGif(
      20, 12, {gifbuild::TFrameSpec{6, 3, 4, 4, 0}, gifbuild::TFrameSpec{0, 0, 20, 12, 1}});
  TPictureContainer container(nullptr);
  picfix::AddNamed(container, "ANIM", gif.bytes);
  RenderCall t(100, 40);
  t.canvas().Brush().SetColor(clYellow);  // the call's background colour
  t.container = &container;
  const Placed p = LayOut(t, R"(<IMG src="anim">)");
  EXPECT_EQ(p.width, 20);
  EXPECT_EQ(p.height, 12);
  EXPECT_TRUE(t.All({7, 3, 11, 7}, clRed));
  EXPECT_EQ(t.At(1, 0), clYellow);
  EXPECT_EQ(t.At(20, 11), clYellow);
  EXPECT_EQ(t.At(21, 0), clWhite);
}

TEST(RenderImages, AHitImageInsideAnAnchorShowsItsAltSource) {
  picfix::ThreeImages il;
  const String markup = R"(<A href="u"><IMG src="idx:0" alt="idx:2"></A>)";
  struct Case {
    int x, y;
    TColor shown;
  };
  for (const Case& c : {Case{5, 5, Colors[2]}, Case{40, 5, Colors[0]}}) {
    RenderCall t(100, 40);
    t.images = &il.list;
    t.pointX = c.x;
    t.pointY = c.y;
    t.Run(markup);
    EXPECT_TRUE(t.All({1, 0, 17, 16}, c.shown)) << c.x;
  }
}

}  // namespace
