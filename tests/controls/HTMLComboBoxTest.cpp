// The HTML combo box on the headless display: the forced style, markup items painted
// in the field and the list, the scratch canvas, heights and widths held by the
// window, the selection and drop-down notifications, links to other components, and
// settings the window cannot take.
#include <climits>
#include <vector>

#include "PictureContainer/PictureContainer.h"
#include "surface/raster/ImageList.h"
#include "tests/controls/HTMLComboFixture.h"

namespace {

using HTMLComboTest = HTMLComboFixture;

// ---- construction, style -----------------------------------------------------------

TEST_F(HTMLComboTest, StartsWithItsDefaults) {
  THTMLComboBox fresh(form.get());
  fresh.SetParent(form.get());
  EXPECT_EQ(fresh.Style(), csOwnerDrawFixed);
  EXPECT_EQ(fresh.URLColor(), clBlue);
  EXPECT_EQ(fresh.DropHeight(), 200);
  EXPECT_EQ(fresh.SavedItemIndex(), -1);
  EXPECT_FALSE(fresh.ListDropped());
  EXPECT_FALSE(fresh.IncrLookup());
  EXPECT_FALSE(fresh.Sorted());
  EXPECT_FALSE(fresh.Ellipsis());
  EXPECT_FALSE(fresh.ItemHint());
  EXPECT_FALSE(fresh.HTMLHint());
  EXPECT_EQ(fresh.ShadowOffset(), 0);
  EXPECT_EQ(fresh.ShadowColor(), clBlack);
  EXPECT_EQ(fresh.Images(), nullptr);
  EXPECT_EQ(fresh.PictureContainer(), nullptr);
  EXPECT_TRUE(fresh.HoveredAnchor().empty());
  EXPECT_TRUE(fresh.LookupText().empty());
  EXPECT_EQ(fresh.PictureCache().Count(), 0);
  EXPECT_TRUE(fresh.Flat());
  EXPECT_EQ(fresh.EditHeight(), 16);  // the window's own until set
}

TEST_F(HTMLComboTest, StyleAlwaysReadsOwnerDrawFixed) {
  for (TComboBoxStyle s : {csDropDown, csSimple, csDropDownList, csOwnerDrawVariable, csOwnerDrawFixed}) {
    combo->SetStyle(s);
    EXPECT_EQ(combo->Style(), csOwnerDrawFixed) << int(s);
  }
  ExpectHandlesBack();
}

// ---- painting ----------------------------------------------------------------------

TEST_F(HTMLComboTest, UnselectedAndSelectedItemsInTheList) {
  ClickField();
  ASSERT_TRUE(combo->DroppedDown());
  MoveTo(ListItemPoint(2));  // the hot item is drawn selected, the others not
  TRect item0 = List().ItemRect(0), item2 = List().ItemRect(2);
  int y0 = item0.Top + 4;
  // Item 0: window background, text 2 pixels in, the anchor in URLColor.
  EXPECT_EQ(WindowPixel(List(), item0.Left + kInset - 1, y0), kWindow);
  EXPECT_EQ(WindowPixel(List(), item0.Left + kInset, y0), kWindowText);
  EXPECT_EQ(WindowPixel(List(), item0.Left + kInset + 15, y0), kWindowText);  // "b"
  EXPECT_EQ(WindowPixel(List(), item0.Left + kInset + 25, y0), kLink);        // "c"
  EXPECT_EQ(WindowPixel(List(), item0.Left + kInset + 40, y0), kWindow);      // after "cd"
  // Item 2, hot: highlight background and highlight text; nothing of the markup's look.
  int y2 = item2.Top + 4;
  EXPECT_EQ(WindowPixel(List(), item2.Left + kInset - 1, y2), kHighlight);
  EXPECT_EQ(WindowPixel(List(), item2.Left + kInset, y2), kHighlightText);
  EXPECT_EQ(WindowPixel(List(), item2.Right - 3, y2), kHighlight);
  Key(VK_ESCAPE);
  ExpectHandlesBack();
}

TEST_F(HTMLComboTest, SelectedFieldShowsAnchorsInHighlightTextAndCanvasEndsInTheControlColour) {
  combo->SetColor(clYellow);
  combo->SetFocus();  // a focused, closed field is drawn selected
  Pump();
  // Ctl3D on: the client area starts 2 pixels into the window, the field 1 more.
  int left = 2 + 1, y = 2 + 1 + 4;
  EXPECT_EQ(WindowPixel(*combo, left + kInset - 1, y), kHighlight);
  EXPECT_EQ(WindowPixel(*combo, left + kInset + 5, y), kHighlightText);
  EXPECT_EQ(WindowPixel(*combo, left + kInset + 25, y), kHighlightText);  // the anchor
  EXPECT_EQ(combo->Canvas().Brush().Color(), clYellow);
  EXPECT_EQ(combo->Canvas().Pen().Color(), clYellow);

  // Unfocused: window colours, the anchor in URLColor.
  form->SetFocus();
  Pump();
  EXPECT_EQ(WindowPixel(*combo, left + kInset + 5, y), kWindowText);
  EXPECT_EQ(WindowPixel(*combo, left + kInset + 25, y), kLink);
  EXPECT_EQ(WindowPixel(*combo, left + kInset - 1, y), kWindow);
  EXPECT_EQ(combo->Canvas().Brush().Color(), clYellow);
  ExpectHandlesBack();
}

TEST_F(HTMLComboTest, EllipsisCutsTheLineInsteadOfWrapping) {
  combo->SetEditHeight(30);
  combo->Items().Put(1, "aaaaaaa bbbbbbb ccccccc ddddddd");
  combo->SetItemIndex(1);
  form->SetFocus();
  Pump();
  int left = 2 + 1 + kInset, secondLine = 2 + 1 + 10 + 4;
  // Wrapped: "ccccccc" starts the second line.
  EXPECT_EQ(WindowPixel(*combo, left + 5, secondLine), kWindowText);
  combo->SetEllipsis(true);
  Pump();
  EXPECT_EQ(WindowPixel(*combo, left + 5, secondLine), kWindow);
  EXPECT_EQ(WindowPixel(*combo, left + 5, secondLine - 10), kWindowText);
  ExpectHandlesBack();
}

TEST_F(HTMLComboTest, OwnerDrawEventsAreNeverRaised) {
  int raised = 0;
  combo->OnDrawItem = [&](TObject*, int, TRect, TOwnerDrawState) { ++raised; };
  combo->OnMeasureItem = [&](TObject*, int, int&) { ++raised; };
  combo->Repaint();
  ClickField();
  MoveTo(ListItemPoint(3));
  Key(VK_ESCAPE);
  int h = 0;
  combo->MeasureItem(1, h);
  EXPECT_EQ(raised, 0);
  // And the items were painted all the same (the focused field in the selected look).
  EXPECT_EQ(WindowPixel(*combo, 2 + 1 + kInset + 5, 2 + 1 + 4), kHighlightText);
  EXPECT_EQ(WindowPixel(*combo, 2 + 1 + kInset - 1, 2 + 1 + 4), kHighlight);
}

// ---- measuring and the scratch canvas ------------------------------------------------

TEST_F(HTMLComboTest, MeasureItemLaysOutWithTheCanvasDefaultFontAndSetsTheItemHeight) {
  combo->Font().SetHeight(-40);  // not used by measuring
  combo->Items().Put(1, "one<BR>two<BR>three");
  // The same markup measured on a canvas of its own with a new canvas's font.
  const int totalHeight =
      ScratchLayout(combo->Items()[1], TRect{0, 0, combo->ClientWidth(), 1000}, TPoint{0, 0}, true).totalHeight;
  ASSERT_GT(totalHeight, 0);
  ASSERT_NE(totalHeight, 3 * 40);

  int height = 0;
  combo->MeasureItem(1, height);
  EXPECT_EQ(height, totalHeight + 4);
  EXPECT_EQ(SendMessage(combo->Handle(), CB_GETITEMHEIGHT, 0, 0), totalHeight + 4);
  for (int outside : {-1, 5, 1000}) {
    combo->SetEditHeight(23);
    height = 0;
    combo->MeasureItem(outside, height);
    EXPECT_EQ(height, 23) << outside;
  }
  ExpectHandlesBack();
}

// ---- heights and widths held by the window ---------------------------------------------

TEST_F(HTMLComboTest, EditHeightSetsFieldAndItemsAndIsReadFromTheWindow) {
  combo->SetEditHeight(25);
  EXPECT_EQ(combo->EditHeight(), 25);
  EXPECT_EQ(SendMessage(combo->Handle(), CB_GETITEMHEIGHT, WPARAM(intptr_t(-1)), 0), 25);
  EXPECT_EQ(SendMessage(combo->Handle(), CB_GETITEMHEIGHT, 0, 0), 25);
  // The window alone holds it: the field height it reports wins over the setting.
  SendMessage(combo->Handle(), CB_SETITEMHEIGHT, WPARAM(intptr_t(-1)), 19);
  EXPECT_EQ(combo->EditHeight(), 19);
  // A new window starts over with the window's own heights and width.
  combo->SetDropWidth(300);
  combo->RecreateWnd();
  EXPECT_EQ(combo->EditHeight(), 16);
  EXPECT_EQ(combo->DropWidth(), combo->Width());
  ExpectHandlesBack();
}

TEST_F(HTMLComboTest, EachDropDownMakesTheWindowEditHeightPlusDropHeightHigh) {
  ASSERT_EQ(combo->EditHeight(), 16);
  combo->movedHeights.clear();
  ClickField();
  EXPECT_EQ(combo->movedHeights, std::vector<int>{216});
  Key(VK_ESCAPE);
  combo->SetDropHeight(60);  // takes effect at the next drop-down only
  EXPECT_EQ(combo->movedHeights, std::vector<int>{216});
  ClickField();
  EXPECT_EQ(combo->movedHeights, (std::vector<int>{216, 76}));
  // The list gets what the window height leaves below the field.
  TRect list;
  GetWindowRect(List().Handle(), &list);
  EXPECT_EQ(list.Height(), 76 - (16 + 6));
  Key(VK_ESCAPE);
  EXPECT_EQ(combo->Height(), 22);  // the control keeps the field's height
  ExpectHandlesBack();
}

// ---- selection and drop-down ----------------------------------------------------------

TEST_F(HTMLComboTest, DropDownRaisesOnDropDownThenOnClickAndUserSelectionOnlyOnChange) {
  std::vector<std::string> events;
  combo->OnDropDown = [&](TObject* s) { events.push_back(s == combo ? "dropdown" : "?"); };
  combo->OnClick = [&](TObject* s) { events.push_back(s == combo ? "click" : "?"); };
  combo->OnChange = [&](TObject* s) { events.push_back(s == combo ? "change" : "?"); };

  ClickField();
  EXPECT_EQ(events, (std::vector<std::string>{"dropdown", "click"}));
  EXPECT_TRUE(combo->ListDropped());
  events.clear();
  Click(ListItemPoint(3));
  EXPECT_EQ(events, std::vector<std::string>{"change"});
  EXPECT_EQ(combo->ItemIndex(), 3);
  EXPECT_FALSE(combo->ListDropped());
  EXPECT_EQ(combo->SavedItemIndex(), 3);

  events.clear();
  combo->SetFocus();
  Key(VK_DOWN);
  EXPECT_EQ(events, std::vector<std::string>{"change"});
  EXPECT_EQ(combo->SavedItemIndex(), 4);

  events.clear();
  combo->SetItemIndex(1);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->SavedItemIndex(), 4);  // written while the list was not dropped
  ExpectHandlesBack();
}

TEST_F(HTMLComboTest, ButtonUpSelectsTheSavedItemWhileTheListIsDropped) {
  // Nothing saved yet: a button-up leaves the selection as it is.
  ClickField();
  ASSERT_TRUE(combo->ListDropped());
  SendMessage(combo->Handle(), CB_SETCURSEL, 2, 0);
  combo->Perform(WM_LBUTTONUP, 0, MAKELPARAM(60, 10));
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_TRUE(combo->ListDropped());

  // Written while dropped: saved, and selected again at the next button-up.
  combo->SetItemIndex(4);
  EXPECT_EQ(combo->SavedItemIndex(), 4);
  SendMessage(combo->Handle(), CB_SETCURSEL, 1, 0);
  combo->Perform(WM_LBUTTONUP, 0, MAKELPARAM(60, 10));
  EXPECT_EQ(combo->ItemIndex(), 4);
  EXPECT_TRUE(combo->ListDropped());  // the list is still open

  // Closing the list leaves the flag; the first button-up after it clears it. (Closed
  // without going back: Escape would return to the item of the opening, which the host
  // announces as a selection change, and that clears the flag itself.)
  combo->SetDroppedDown(false);
  ASSERT_FALSE(combo->DroppedDown());
  EXPECT_TRUE(combo->ListDropped());
  SendMessage(combo->Handle(), CB_SETCURSEL, 0, 0);
  combo->Perform(WM_LBUTTONUP, 0, MAKELPARAM(60, 10));
  EXPECT_EQ(combo->ItemIndex(), 4);
  EXPECT_FALSE(combo->ListDropped());
  ExpectHandlesBack();
}

// ---- links to other components -------------------------------------------------------

TEST_F(HTMLComboTest, DestroyedImageListAndContainerLeaveNoLinkAndNoRepaint) {
  // Owned elsewhere than the form, so only the control's own request tells it.
  auto* images = new TImageList(nullptr);
  auto* container = new TPictureContainer(nullptr);
  combo->SetImages(images);
  combo->SetPictureContainer(container);
  combo->Items().Put(1, "<IMG src=\"idx:0\"> and <IMG src=\"BOX\">");
  combo->SetItemIndex(1);
  Pump();
  delete images;
  delete container;
  EXPECT_EQ(combo->Images(), nullptr);
  EXPECT_EQ(combo->PictureContainer(), nullptr);
  EXPECT_TRUE(combo->Handle()->update.IsEmpty());
  combo->Repaint();  // painting without them is harmless
  ClickField();
  Key(VK_ESCAPE);

  // Owned by the form: the form's removal notice clears the links too.
  auto* owned = new TImageList(form.get());
  combo->SetImages(owned);
  delete owned;
  EXPECT_EQ(combo->Images(), nullptr);
  ExpectHandlesBack();
}

TEST_F(HTMLComboTest, SettersRepaintOrInvalidateAsEachSettingNeeds) {
  enum Effect { kNothing, kInvalidates, kRepaints };
  struct Case {
    const char* name;
    std::function<void()> set;
    Effect effect;
  };
  // Each is given the value it already has: no setter compares.
  const Case cases[] = {
      {"Ellipsis", [&] { combo->SetEllipsis(combo->Ellipsis()); }, kInvalidates},
      {"ShadowColor", [&] { combo->SetShadowColor(combo->ShadowColor()); }, kInvalidates},
      {"ShadowOffset", [&] { combo->SetShadowOffset(combo->ShadowOffset()); }, kInvalidates},
      {"URLColor", [&] { combo->SetURLColor(combo->URLColor()); }, kRepaints},
      {"Images", [&] { combo->SetImages(combo->Images()); }, kRepaints},
      {"PictureContainer", [&] { combo->SetPictureContainer(combo->PictureContainer()); }, kNothing},
      {"DropHeight", [&] { combo->SetDropHeight(combo->DropHeight()); }, kNothing},
      {"IncrLookup", [&] { combo->SetIncrLookup(combo->IncrLookup()); }, kNothing},
  };
  for (const Case& c : cases) {
    Pump();
    ASSERT_TRUE(combo->Handle()->update.IsEmpty());
    int paintsBefore = combo->paints;
    c.set();
    EXPECT_EQ(combo->paints > paintsBefore, c.effect == kRepaints) << c.name;
    EXPECT_EQ(!combo->Handle()->update.IsEmpty(), c.effect == kInvalidates) << c.name;
  }
  ExpectHandlesBack();
}

// ---- settings the window cannot take ------------------------------------------------------

TEST_F(HTMLComboTest, OutlandishHeightsAndWidthsAreRefusedOrClampedByTheWindow) {
  for (int bad : {0, -5, INT_MIN, 40000, INT_MAX}) {
    combo->SetEditHeight(bad);
    EXPECT_EQ(combo->EditHeight(), 16) << bad;
  }
  TRect screen = display->ScreenRect();
  for (int dropHeight : {INT_MAX, INT_MIN, -100, 0, 5000}) {
    combo->SetDropHeight(dropHeight);
    ClickField();
    ASSERT_TRUE(combo->DroppedDown()) << dropHeight;
    TRect list;
    GetWindowRect(List().Handle(), &list);
    EXPECT_GE(list.Height(), 16) << dropHeight;  // at least one item
    EXPECT_LE(list.Height(), 5 * 16 + 2) << dropHeight;  // at most all items
    Key(VK_ESCAPE);
  }
  combo->SetDropHeight(200);
  for (int dropWidth : {-1, INT_MIN}) {
    combo->SetDropWidth(dropWidth);
    EXPECT_EQ(combo->DropWidth(), combo->Width()) << dropWidth;
  }
  for (int dropWidth : {INT_MAX, 100000}) {
    combo->SetDropWidth(dropWidth);
    ClickField();
    TRect list;
    GetWindowRect(List().Handle(), &list);
    EXPECT_LE(list.Width(), screen.Width()) << dropWidth;
    EXPECT_GE(list.Left, screen.Left) << dropWidth;
    Key(VK_ESCAPE);
  }
  combo->SetDropWidth(0);
  // Far outside the item either way (the engine's own sums are bounded separately).
  for (int offset : {1 << 24, -(1 << 24), -1000, 1000}) {
    combo->SetShadowOffset(offset);
    combo->Items().Put(0, "<SH>shadow</SH> text");
    combo->Repaint();
  }
  ExpectHandlesBack();
}

TEST_F(HTMLComboTest, AHundredThousandItemsAndAHundredKilobyteItem) {
  combo->Items().BeginUpdate();
  combo->Items().Clear();
  for (int i = 0; i < 100000; ++i) combo->Items().Add("<B>item</B> " + std::to_string(i));
  combo->Items().EndUpdate();
  String big;
  while (big.size() < 100 * 1024) big += "<FONT color=\"clRed\">long</FONT> <I>markup</I> ";
  combo->Items().Put(99999, big);
  combo->SetItemIndex(99999);
  Pump();
  combo->SetFocus();
  Key(VK_F4);
  ASSERT_TRUE(combo->DroppedDown());
  EXPECT_EQ(List().HotIndex(), 99999);
  Key(VK_HOME);
  EXPECT_EQ(combo->ItemIndex(), 0);
  Key(VK_ESCAPE);  // back to the item selected when the list opened
  int height = 0;
  combo->MeasureItem(99999, height);
  EXPECT_GT(height, 4);
  EXPECT_EQ(combo->ItemIndex(), 99999);
  ExpectHandlesBack();
}

TEST_F(HTMLComboTest, DestructionFreesThePictureCacheAndGivesEverythingBack) {
  auto* second = new THTMLComboBox(form.get());
  second->SetParent(form.get());
  second->SetBounds(10, 100, 200, 22);
  second->Items().Add("<IMG src=\"http://example.invalid/p.png\"> remote");
  second->SetItemIndex(0);
  Pump();
  EXPECT_EQ(second->PictureCache().Count(), 1);
  delete second;
  ExpectHandlesBack();
}

}  // namespace
