// The demonstration form as read from its stored form data: every component and
// value, the sorted lookup list, the columns and the links, the stored pictures, and
// the form written back giving the stored bytes.
#include <cstring>
#include <vector>

#include "demo/Uhtmcom.h"
#include "surface/backend/headless/HeadlessBackend.h"
#include "surface/resources/Resources.h"
#include "surface/shell/LinkLauncher.h"
#include "surface/streaming/Writer.h"
#include "surface/ui/WindowManager.h"
#include "tests/demo/DemoFormFixture.h"

namespace {

class TRecordingLauncher : public TLinkLauncher {
 public:
  void Open(const String& target) override { opened.push_back(target); }
  std::vector<String> opened;
};

using DemoFormTest = DemoFormFixture;

TEST_F(DemoFormTest, TheFormHasItsStoredSettings) {
  TForm1& f = *Form1;
  EXPECT_EQ(f.Name(), "Form1");
  EXPECT_EQ(f.BorderStyle(), bsDialog);
  EXPECT_EQ(f.Caption(), "HTMLCombobox demo");
  EXPECT_EQ(f.ClientWidth(), 223);
  EXPECT_EQ(f.ClientHeight(), 413);
  EXPECT_EQ(f.Position(), poScreenCenter);
  EXPECT_EQ(f.Font().Name(), "MS Sans Serif");
  EXPECT_EQ(f.Font().Height(), -11);
  EXPECT_EQ(f.Font().Color(), clWindowText);
  EXPECT_EQ(f.Font().Style(), TFontStyles());
  // Centred on the screen, whatever the stored place says.
  TRect screen = display->ScreenRect(), window;
  GetWindowRect(f.Handle(), &window);
  EXPECT_LE(std::abs((window.Left + window.Right) / 2 - screen.Width() / 2), 1);
  EXPECT_LE(std::abs((window.Top + window.Bottom) / 2 - screen.Height() / 2), 1);
}

TEST_F(DemoFormTest, CaptionsStandAboveTheirComboBoxes) {
  struct Case {
    TLabel* label;
    int left, top, width, height;
    const char* caption;
    const char* shown;
  };
  const Case cases[] = {
      {Form1->Label1, 8, 0, 140, 13, "Various HTML tags combined", "Various HTML tags combined"},
      {Form1->Label2, 8, 96, 44, 13, "Indenting", "Indenting"},
      {Form1->Label3, 8, 184, 40, 13, "Columns", "Columns"},
      {Form1->Label4, 8, 264, 129, 13, "HTML aware lookup  && sort", "HTML aware lookup  & sort"},
      {Form1->Label5, 9, 328, 114, 13, "PictureContainer images", "PictureContainer images"},
  };
  for (int i = 0; i < 5; ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(c.label->BoundsRect(), (TRect{c.left, c.top, c.left + c.width, c.top + c.height})) << c.caption;
    EXPECT_EQ(c.label->Caption(), c.caption);
    EXPECT_EQ(c.label->Parent(), Form1);
    EXPECT_LT(c.label->Top(), Combo(i + 1)->Top()) << c.caption;
    EXPECT_GT(c.label->Top() + c.label->Height(), Combo(i + 1)->Top() - 8) << c.caption;
  }
}

TEST_F(DemoFormTest, EveryComboBoxHasItsStoredSettings) {
  struct Case {
    int left, top, width, height;
    bool flat, etched, ctl3D, parentCtl3D;
    int dropWidth, editHeight, items, itemIndex;
    bool images, incrLookup, sorted, container;
  };
  const Case cases[] = {
      {8, 16, 209, 38, false, true, true, true, 250, 32, 12, 0, true, false, false, false},
      {8, 112, 209, 22, true, true, false, false, 209, 16, 7, 0, true, false, false, false},
      {8, 200, 209, 22, true, true, true, true, 209, 16, 4, 1, false, false, false, false},
      {8, 280, 209, 22, true, false, true, true, 209, 16, 7, 0, false, true, true, false},
      {8, 344, 209, 46, true, true, true, true, 209, 40, 4, 0, false, false, false, true},
  };
  for (int n = 1; n <= 5; ++n) {
    const Case& c = cases[n - 1];
    THTMLComboBox& x = *Combo(n);
    SCOPED_TRACE("HTMLComboBox" + std::to_string(n));
    EXPECT_EQ(x.Name(), "HTMLComboBox" + std::to_string(n));
    EXPECT_EQ(x.Parent(), Form1);
    EXPECT_EQ(x.Left(), c.left);
    EXPECT_EQ(x.Top(), c.top);
    EXPECT_EQ(x.Width(), c.width);
    // The window keeps the field's height (EditHeight and its frame).
    EXPECT_EQ(x.Height(), c.editHeight + 6);
    EXPECT_FALSE(x.AutoFocus());
    EXPECT_EQ(x.ButtonWidth(), 18);
    EXPECT_EQ(x.Style(), csOwnerDrawFixed);
    EXPECT_EQ(x.Flat(), c.flat);
    EXPECT_EQ(x.Etched(), c.etched);
    EXPECT_FALSE(x.FocusBorder());
    EXPECT_EQ(x.Ctl3D(), c.ctl3D);
    EXPECT_EQ(x.ParentCtl3D(), c.parentCtl3D);
    EXPECT_EQ(x.DropWidth(), c.dropWidth);
    EXPECT_EQ(x.DropHeight(), 200);
    EXPECT_EQ(x.EditHeight(), c.editHeight);
    EXPECT_FALSE(x.Ellipsis());
    EXPECT_FALSE(x.HTMLHint());
    EXPECT_EQ(x.Images(), c.images ? Form1->ImageList1 : nullptr);
    EXPECT_EQ(x.IncrLookup(), c.incrLookup);
    EXPECT_FALSE(x.ItemHint());
    EXPECT_EQ(x.Items().Count(), c.items);
    EXPECT_EQ(x.ItemIndex(), c.itemIndex);
    EXPECT_EQ(x.PictureContainer(), c.container ? Form1->PictureContainer1 : nullptr);
    EXPECT_EQ(x.ShadowColor(), clBlack);
    EXPECT_EQ(x.ShadowOffset(), 0);
    EXPECT_EQ(x.Sorted(), c.sorted);
    EXPECT_EQ(x.TabOrder(), n - 1);
    EXPECT_EQ(x.URLColor(), clBlue);
    EXPECT_TRUE(x.ParentFont());  // every combo box takes the form's font
  }
  EXPECT_EQ(Combo(1)->Items()[9],
            "And anchors : <A href=\"mailto:info@htmcombo.example\">info@htmcombo.example</A>");
  EXPECT_EQ(Combo(1)->Items()[10], "Web : <A href=\"https://htmcombo.example\">htmcombo.example</A>");
  EXPECT_EQ(Combo(3)->Items()[1], "Copper<IND x=\"100\">Cu 29");
  EXPECT_EQ(Combo(5)->Items()[2], "<IMG src=\"SCREEN\" align=\"middle\"> Screen");
}

TEST_F(DemoFormTest, TheLookupListKeepsItsOrderAfterTheSortAndFindsASH) {
  const char* trees[] = {"Alder", "ASH", "Birch", "Mahogany", "Myrtle", "Oak", "Spruce"};
  THTMLComboBox& c = *Combo(4);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(c.GetItemText(i), trees[i]);
  EXPECT_EQ(c.ItemIndex(), 0);
  c.SetFocus();
  Type("a");
  EXPECT_EQ(c.GetItemText(c.ItemIndex()), "Alder");
  Type("s");
  EXPECT_EQ(c.GetItemText(c.ItemIndex()), "ASH");
}

TEST_F(DemoFormTest, TheColumnsListShowsCopperAndCu29OneHundredPixelsApart) {
  THTMLComboBox& c = *Combo(3);
  ASSERT_EQ(c.ItemIndex(), 1);
  // The selected item in the field; both columns begin with a "C", so their leftmost
  // inked columns lie the same distance into their text.
  const TColor back = ColorToRGB(clWindow);
  const int fieldRight = c.ClientWidth() - c.ButtonWidth();
  auto leftmostInk = [&](int from, int to) {
    int best = -1;
    for (int row = 3; row < c.Height() - 3; ++row)
      for (int x = from; x < to; ++x)
        if (WindowPixel(c, x, row) != back) {
          if (best < 0 || x < best) best = x;
          break;
        }
    return best;
  };
  // Ctl3D on: the client area starts 2 pixels into the window, the field 1 more; the
  // item is painted 2 further right and the engine's line starts 1 in from there.
  const int itemLeft = 2 + 1 + 2;
  int first = leftmostInk(itemLeft, fieldRight);
  ASSERT_GE(first, itemLeft + 1);
  int second = leftmostInk(first + 60, fieldRight);
  ASSERT_GT(second, 0);
  // The column is counted from the item's left edge, the first text from 1 pixel in.
  EXPECT_EQ(second - first, 100 - 1);
  EXPECT_EQ(second - (first - (itemLeft + 1)), itemLeft + 100);
}

TEST_F(DemoFormTest, OnlyTheFirstIsNotFlatAndOnlyTheFourthHasARaisedButton) {
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(Combo(n)->Flat(), n != 1) << n;
    if (Combo(n)->Flat()) {
      EXPECT_EQ(Combo(n)->Etched(), n != 4) << n;
    }
  }
  // Hovering the fourth shows a raised edge: light top-left, dark bottom-right.
  THTMLComboBox& c = *Combo(4);
  MoveTo(c.ClientToScreen(TPoint{30, 8}));
  TRect window;
  GetWindowRect(c.Handle(), &window);
  // The button is placed from the window's right edge, the sunken edge or not.
  int left = window.Width() - c.ButtonWidth();
  EXPECT_EQ(WindowPixel(c, left + 2, 2), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(WindowPixel(c, window.Width() - 3, window.Height() - 3), GetSysColor(COLOR_3DDKSHADOW));
}

TEST_F(DemoFormTest, AnchorsOfTheFirstListGoToTheLauncherOrNowhere) {
  TRecordingLauncher launcher;
  TScopedLinkLauncher scope(launcher);
  THTMLComboBox& c = *Combo(1);
  // Clicks along the first line of each item's text until its anchor is under one.
  auto clickAnchor = [&](int item) {
    c.SetItemIndex(item);
    Pump();
    for (int x = 0; x < c.ClientWidth() - c.ButtonWidth() && c.HoveredAnchor().empty(); x += 2)
      MoveTo(c.ClientToScreen(TPoint{x, 6}));
    EXPECT_FALSE(c.HoveredAnchor().empty()) << item;
    Click(Application->MouseControl() == &c ? TWindowManager::Instance().cursorPos : TPoint{});
  };
  clickAnchor(9);
  clickAnchor(10);
  EXPECT_EQ(launcher.opened,
            (std::vector<String>{"mailto:info@htmcombo.example", "https://htmcombo.example"}));
  // Item 12's anchor raises OnAnchorClick, which the form leaves unassigned: nothing happens.
  clickAnchor(11);
  EXPECT_EQ(c.HoveredAnchor(), "action");
  EXPECT_EQ(launcher.opened.size(), 2u);
  EXPECT_FALSE(c.DroppedDown());
  EXPECT_EQ(c.ItemIndex(), 11);
}

TEST_F(DemoFormTest, TheStoredPicturesAreTheirIconFiles) {
  TPictureCollection& items = *Form1->PictureContainer1->Items();
  ASSERT_EQ(items.Count(), 4);
  const char* names[] = {"BOX", "BLOCKS", "FLOPPY", "SCREEN"};
  for (int i = 0; i < 4; ++i) {
    TPictureItem& item = *items.Items(i);
    EXPECT_EQ(item.Name(), names[i]);
    EXPECT_EQ(item.Tag(), 0);
    EXPECT_FALSE(item.Picture()->Stretch());
    EXPECT_EQ(item.Picture()->Frame(), 1);
    TMemoryStream bytes;
    item.Picture()->SaveToStream(&bytes);
    EXPECT_EQ(bytes.ByteCount(), 3262) << names[i];
    EXPECT_EQ(item.Picture()->Width(), 32) << names[i];
    EXPECT_EQ(item.Picture()->Height(), 32) << names[i];
  }
  EXPECT_EQ(Form1->ImageList1->Count(), 3);
  EXPECT_EQ(Form1->ImageList1->Width(), 16);
  EXPECT_EQ(Form1->ImageList1->Height(), 16);
}

TEST_F(DemoFormTest, WrittenBackTheFormGivesTheStoredBytes) {
  const TResourceBytes* stored = FindResource(HInstance, "TFORM1", RT_RCDATA);
  ASSERT_NE(stored, nullptr);
  // As read, before showing moves it to the centre of the screen.
  TForm1 unshown(nullptr);
  TMemoryStream written;
  TWriter writer(written);
  writer.WriteRootComponent(unshown);
  ASSERT_EQ(size_t(written.ByteCount()), stored->size);
  EXPECT_EQ(std::memcmp(written.Bytes(), stored->data, stored->size), 0);
}

TEST_F(DemoFormTest, ClosingTheFormGivesEveryHandleBack) {
  for (int n = 1; n <= 5; ++n) {
    Combo(n)->SetDroppedDown(true);
    Pump();
    Key(VK_ESCAPE);
  }
  delete Form1;
  Form1 = nullptr;
  Pump();
  EXPECT_EQ(LiveHandles(), baseline);
}

}  // namespace

namespace {

// A damaged form resource is refused with an error that says where, and the program's
// form is not made; the resource put back, the form reads again.
TEST(DemoFormResource, ADamagedResourceIsRefusedNamingThePropertyAndOffset) {
  const TResourceBytes* stored = FindResource(HInstance, "TFORM1", RT_RCDATA);
  ASSERT_NE(stored, nullptr);
  const TResourceBytes original = *stored;
  auto backend = std::make_unique<THeadlessBackend>(640, 480);
  TWindowManager::Instance().SetBackend(std::move(backend));
  const HandleCounts before = LiveHandles();
  // A form data cut inside the items of the first combo box, and one with a bad tag there.
  const std::string data(reinterpret_cast<const char*>(original.data), original.size);
  const size_t items = data.find("Items");
  ASSERT_NE(items, std::string::npos);
  std::string cut = data.substr(0, items + 40);
  std::string badTag = data;
  badTag[items + 5] = char(0x11);
  for (const std::string& damaged : {cut, badTag}) {
    RegisterResource("TFORM1", RT_RCDATA, reinterpret_cast<const uint8_t*>(damaged.data()), damaged.size());
    try {
      TForm1 form(nullptr);
      ADD_FAILURE() << "a damaged form was read";
    } catch (const EReadError& e) {
      std::string message = e.what();
      EXPECT_NE(message.find("Items"), std::string::npos) << message;
      EXPECT_NE(message.find("offset"), std::string::npos) << message;
    }
  }
  RegisterResource("TFORM1", RT_RCDATA, original.data, original.size);
  EXPECT_EQ(LiveHandles(), before);
  TForm1 again(nullptr);
  EXPECT_EQ(again.HTMLComboBox1->Items().Count(), 12);
}

}  // namespace
