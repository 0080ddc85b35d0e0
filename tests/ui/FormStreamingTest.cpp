// Whole forms in form data: the form as the root with its labels, an image list and
// a component that refers to it; written and read back, each control placed on the
// form, every property and pixel kept; damaged data refused without leaks or crashes.
#include <gtest/gtest.h>

#include "surface/raster/ImageList.h"
#include "surface/raster/ImageListStreaming.h"
#include "surface/resources/Resources.h"
#include "surface/streaming/ComponentResource.h"
#include "surface/streaming/Reader.h"
#include "surface/streaming/Writer.h"
#include "surface/ui/FormStreaming.h"
#include "surface/ui/Label.h"
#include "tests/ui/HeadlessFixture.h"

namespace {

// A program's own form class, registered the way a program does it.
class TTestForm : public TForm {
 public:
  using TForm::TForm;
  int loadedCalls = 0;
  void Loaded() override { ++loadedCalls; }
};

// A component that only refers to an image list, stored before it.
class TImageUser : public TComponent {
 public:
  using TComponent::TComponent;
  TComponent* images = nullptr;
};

void RegisterTestClasses() {
  RegisterFormClass<TTestForm>("TTestForm");
  RegisterImageListClass();
  RegisterStreamClass(TPropertyBuilder<TImageUser>("TImageUser")
                          .Inherit<TComponent>()
                          .Component("Images", [](TImageUser& u) { return u.images; },
                                     [](TImageUser& u, TComponent* c) { u.images = c; })
                          .Build());
}

std::vector<uint8_t> Write(TComponent& root) {
  TMemoryStream out;
  TWriter writer(out);
  writer.WriteRootComponent(root);
  return out.Buffer();
}

void Read(TComponent& root, const std::vector<uint8_t>& bytes) {
  TMemoryStream in;
  in.LoadFromBuffer(bytes.data(), bytes.size());
  TReader reader(in);
  reader.ReadRootComponent(root);
}

// Image n of a 16 x 16 list: a colour per image, a transparent corner and a diagonal
// of half-dark pixels, so that images, rows, columns and the mask all differ.
std::vector<uint32_t> TestImage(int n) {
  std::vector<uint32_t> argb(16 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      uint32_t rgb = uint32_t((n * 80 + x * 9) & 0xFF) << 16 | uint32_t((y * 15) & 0xFF) << 8 | uint32_t(n * 40 + 7);
      if (x == y) rgb = 0x00404040u + uint32_t(n);
      const bool transparent = x + y < 3 + n;
      argb[size_t(y * 16 + x)] = (transparent ? 0u : 0xFF000000u) | rgb;
    }
  return argb;
}

struct FormStreaming : HeadlessTest {
  void SetUp() override {
    HeadlessTest::SetUp();
    RegisterTestClasses();
  }

  // The shape of the demonstration form in small: the form, two captions (one with
  // its own font and colour), a component referring forward to an image list.
  static void Fill(TTestForm& form) {
    form.SetName("TestForm");
    form.SetLeft(756);
    form.SetTop(111);
    form.SetBorderStyle(bsDialog);
    form.SetCaption("HTMLCombobox demo");
    form.SetClientWidth(223);
    form.SetClientHeight(413);
    form.SetPosition(poScreenCenter);
    form.Font().SetName("Tahoma");  // not the default, so that the captions show whose font they have

    auto* plain = new TLabel(&form);
    plain->SetName("Label1");
    plain->SetParent(&form);
    plain->SetCaption("HTML aware lookup  && sort");  // measured: AutoSize is on
    plain->SetBounds(8, 264, 129, 13);

    auto* styled = new TLabel(&form);
    styled->SetName("Label2");
    styled->SetParent(&form);
    styled->SetAutoSize(false);
    styled->SetBounds(9, 328, 114, 13);
    styled->SetCaption("PictureContainer images");
    styled->Font().SetHeight(-16);
    styled->Font().SetStyle(fsBold);
    styled->SetColor(clYellow);
    styled->SetAlignment(taCenter);
    styled->SetTransparent(true);
    styled->SetWordWrap(true);
    styled->SetShowAccelChar(false);
    styled->SetEnabled(false);
    styled->SetVisible(false);
    styled->SetHint("a hint");
    styled->SetTag(7);

    auto* user = new TImageUser(&form);
    user->SetName("User1");
    auto* images = new TImageList(&form);
    images->SetName("ImageList1");
    images->SetLeft(184);
    images->SetTop(16);
    for (int n = 0; n < 3; ++n) images->AddPixels(TestImage(n));
    user->images = images;
  }
};

TEST_F(FormStreaming, AFormWithLabelsAndAnImageListReadsBackWithEverySetting) {
  TTestForm source(nullptr);
  Fill(source);
  const std::vector<uint8_t> stored = Write(source);

  TTestForm form(nullptr);
  Read(form, stored);
  EXPECT_EQ(form.Name(), "TestForm");
  EXPECT_EQ(form.Left(), 756);
  EXPECT_EQ(form.Top(), 111);
  EXPECT_EQ(form.BorderStyle(), bsDialog);
  EXPECT_EQ(form.Caption(), "HTMLCombobox demo");
  EXPECT_EQ(form.ClientWidth(), 223);
  EXPECT_EQ(form.ClientHeight(), 413);
  EXPECT_EQ(form.Position(), poScreenCenter);
  EXPECT_EQ(form.Color(), clBtnFace);
  EXPECT_TRUE(form.Font().SameAs(source.Font()));
  EXPECT_EQ(form.PixelsPerInch(), 96);
  EXPECT_EQ(form.TextHeight(), 13);
  EXPECT_EQ(form.loadedCalls, 1);
  EXPECT_FALSE(form.Visible());  // reading shows nothing

  ASSERT_EQ(form.ComponentCount(), 4);
  auto* plain = dynamic_cast<TLabel*>(form.Components(0));
  auto* styled = dynamic_cast<TLabel*>(form.Components(1));
  auto* user = dynamic_cast<TImageUser*>(form.Components(2));
  auto* images = dynamic_cast<TImageList*>(form.Components(3));
  ASSERT_TRUE(plain && styled && user && images);

  // Each control is on the form, in the stored order.
  ASSERT_EQ(form.ControlCount(), 2);
  EXPECT_EQ(form.Controls(0), plain);
  EXPECT_EQ(plain->Parent(), &form);
  EXPECT_EQ(styled->Parent(), &form);

  // The plain caption has its stored size (not measured again) and the form's font
  // and colour; the styled one keeps its own.
  EXPECT_EQ(plain->BoundsRect(), (TRect{8, 264, 137, 277}));
  EXPECT_EQ(plain->Caption(), "HTML aware lookup  && sort");
  EXPECT_TRUE(plain->AutoSize());
  EXPECT_TRUE(plain->ParentFont());
  EXPECT_TRUE(plain->Font().SameAs(form.Font()));
  EXPECT_TRUE(plain->ParentColor());
  EXPECT_EQ(plain->Color(), clBtnFace);

  EXPECT_EQ(styled->BoundsRect(), (TRect{9, 328, 123, 341}));
  EXPECT_EQ(styled->Caption(), "PictureContainer images");
  EXPECT_FALSE(styled->AutoSize());
  EXPECT_FALSE(styled->ParentFont());
  EXPECT_EQ(styled->Font().Name(), "Tahoma");
  EXPECT_EQ(styled->Font().Height(), -16);
  EXPECT_EQ(styled->Font().Style(), TFontStyles(fsBold));
  EXPECT_FALSE(styled->ParentColor());
  EXPECT_EQ(styled->Color(), clYellow);
  EXPECT_EQ(styled->Alignment(), taCenter);
  EXPECT_TRUE(styled->Transparent());
  EXPECT_TRUE(styled->WordWrap());
  EXPECT_FALSE(styled->ShowAccelChar());
  EXPECT_FALSE(styled->Enabled());
  EXPECT_FALSE(styled->Visible());
  EXPECT_EQ(styled->Hint(), "a hint");
  EXPECT_EQ(styled->Tag(), 7);

  // The reference stored before its target is resolved once all exist.
  EXPECT_EQ(user->images, images);

  EXPECT_EQ(images->Left(), 184);
  EXPECT_EQ(images->Top(), 16);
  ASSERT_EQ(images->Count(), 3);
  for (int n = 0; n < 3; ++n) EXPECT_EQ(images->ImagePixels(n), TestImage(n)) << "image " << n;

  // Whatever was not compared one by one is compared here: the same bytes again.
  EXPECT_EQ(Write(form), stored);
}

TEST_F(FormStreaming, ACaptionWithTheFormsFontAndColourStoresOnlyPlaceSizeAndCaption) {
  TTestForm form(nullptr);
  form.SetName("F");
  auto* label = new TLabel(&form);
  label->SetName("Label1");
  label->SetParent(&form);
  label->SetCaption("Indenting");
  label->SetBounds(8, 96, 44, 13);
  const std::vector<uint8_t> stored = Write(form);
  const std::string text(stored.begin(), stored.end());
  const std::string expected = std::string("\x06TLabel\x06Label1") + "\x04Left\x02\x08" + "\x03Top\x02\x60" +
                               "\x05Width\x02\x2C" + "\x06Height\x02\x0D" + "\x07" "Caption\x06\x09Indenting" +
                               std::string("\0\0", 2);
  EXPECT_NE(text.find(expected), std::string::npos);
}

TEST_F(FormStreaming, TheFormStoresItsOwnSettingsInTheirOrder) {
  TTestForm form(nullptr);
  form.SetName("Form1");
  form.SetBounds(756, 111, 100, 100);
  form.SetBorderStyle(bsDialog);
  form.SetCaption("Demo");
  form.SetClientWidth(223);
  form.SetClientHeight(413);
  form.SetPosition(poScreenCenter);
  const std::vector<uint8_t> stored = Write(form);
  const std::string expected = std::string("TPF0\x09TTestForm\x05" "Form1") + "\x04Left\x03\xF4\x02" +
                               "\x03Top\x02\x6F" + "\x0B" "BorderStyle\x07\x08" "bsDialog" +
                               "\x07" "Caption\x06\x04" "Demo" + "\x0C" "ClientHeight\x03\x9D\x01" +
                               std::string("\x0B" "ClientWidth\x03\xDF\x00", 15) +
                               "\x0C" "Font.Charset\x07\x0F" "DEFAULT_CHARSET" +
                               "\x0A" "Font.Color\x07\x0C" "clWindowText" + "\x0B" "Font.Height\x02\xF5" +
                               "\x09" "Font.Name\x06\x0DMS Sans Serif" + std::string("\x0A" "Font.Style\x0B\x00", 13) +
                               "\x08Position\x07\x0EpoScreenCenter" + "\x0DPixelsPerInch\x02\x60" +
                               "\x0ATextHeight\x02\x0D" + std::string("\0\0", 2);
  EXPECT_EQ(std::string(stored.begin(), stored.end()), expected);
}

TEST_F(FormStreaming, EveryTruncationIsARefusalThatFreesWhatWasRead) {
  TTestForm source(nullptr);
  Fill(source);
  const std::vector<uint8_t> stored = Write(source);
  // Under the sanitizers: no crash, no leak, no read past the end, at any length.
  for (size_t n = 0; n < stored.size(); ++n) {
    TTestForm form(nullptr);
    try {
      Read(form, std::vector<uint8_t>(stored.begin(), stored.begin() + long(n)));
      ADD_FAILURE() << "no error at length " << n;
    } catch (const EReadError& e) {
      EXPECT_NE(e.Message().find(" at offset "), std::string::npos) << n << ": " << e.Message();
    }
    EXPECT_EQ(form.ComponentCount(), 0) << n;
    EXPECT_EQ(form.ControlCount(), 0) << n;
    EXPECT_FALSE(form.InState(csLoading)) << n;
    EXPECT_EQ(form.loadedCalls, 0) << n;
  }
}

TEST_F(FormStreaming, DamagedValuesNameThePropertyTheComponentAndTheOffset) {
  TTestForm source(nullptr);
  Fill(source);
  const std::vector<uint8_t> stored = Write(source);
  const std::string text(stored.begin(), stored.end());
  // Each case replaces the first occurrence of `from` (after `after`) by `to`.
  struct Case {
    std::string after, from, to;
    std::string message;  // before " at offset "
  } cases[] = {
      {"", "\x0B" "BorderStyle\x07\x08" "bsDialog", "\x0B" "BorderStyle\x07\x08" "bsDialoX",
       "Invalid value bsDialoX for property BorderStyle of TestForm"},
      {"Label2", "\x07" "Caption\x06", "\x07" "Caption\x13", "Bad value tag 0x13 for property Caption of Label2"},
      {"", "\x06TLabel", "\x06TLabeX", "Class TLabeX not found in TestForm"},
      {"", "\x06" "Images\x07\x0A" "ImageList1", "\x06" "Images\x07\x0A" "ImageList9",
       "Unresolved reference to 'ImageList9' for property Images of User1"},
      {"\x06" "Bitmap\x0A", "BM", "XM",
       "Image list bitmap: the colour bitmap is no Windows bitmap for property Bitmap of ImageList1"},
  };
  for (const Case& c : cases) {
    std::string damaged = text;
    size_t at = damaged.find(c.from, c.after.empty() ? 0 : damaged.find(c.after));
    ASSERT_NE(at, std::string::npos) << c.from;
    damaged.replace(at, c.from.size(), c.to);
    TTestForm form(nullptr);
    try {
      Read(form, std::vector<uint8_t>(damaged.begin(), damaged.end()));
      ADD_FAILURE() << "no error: " << c.message;
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message().substr(0, e.Message().find(" at offset ")), c.message);
    }
    EXPECT_EQ(form.ComponentCount(), 0) << c.message;
  }
}

TEST_F(FormStreaming, TheOffsetIsWhereTheDamagedValueIsStored) {
  TTestForm source(nullptr);
  Fill(source);
  std::vector<uint8_t> stored = Write(source);
  const std::string text(stored.begin(), stored.end());
  const size_t value = text.find("\x07" "Caption\x06", text.find("Label2")) + 8;
  stored[value] = 0x13;
  TTestForm form(nullptr);
  try {
    Read(form, stored);
    ADD_FAILURE();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Bad value tag 0x13 for property Caption of Label2 at offset " + std::to_string(value));
  }
}

TEST_F(FormStreaming, AControlReadOutsideAWindowedControlGetsNoParent) {
  // A label stored as a child of an image list (which holds no controls) is read
  // without a parent instead of failing.
  TImageList root(nullptr);
  root.SetName("Root");
  auto* child = new TLabel(&root);
  child->SetName("Orphan");
  std::vector<uint8_t> stored = Write(root);
  TImageList copy(nullptr);
  // The image list writes its owned components as a root does.
  Read(copy, stored);
  ASSERT_EQ(copy.ComponentCount(), 1);
  auto* label = dynamic_cast<TLabel*>(copy.Components(0));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->Parent(), nullptr);
}

TEST_F(FormStreaming, AFormIsReadFromTheResourceNamedAfterItsClass) {
  TTestForm source(nullptr);
  Fill(source);
  static const std::vector<uint8_t> stored = Write(source);
  RegisterResource("TTESTFORM", RT_RCDATA, stored.data(), stored.size());
  TTestForm form(nullptr);
  ReadComponentResource(form, "TTestForm");
  EXPECT_EQ(form.ComponentCount(), 4);
  EXPECT_EQ(Write(form), stored);
  TTestForm other(nullptr);
  EXPECT_THROW(ReadComponentResource(other, "TNoSuchForm"), EResNotFound);
}

}  // namespace
