// Form data of components with every kind of property: only values that differ
// from their defaults are written, in declaration order; references resolve once
// all components exist; bad data is refused with a clear error.
#include <gtest/gtest.h>

#include "surface/core/Colors.h"
#include "surface/streaming/Reader.h"
#include "surface/streaming/Writer.h"

namespace {

// The values run from 0 in the order of the names given to Ident below; keep both in step, or
// names would be stored for the wrong shapes.
enum TShape { shSquare, shRound, shStar };

// The initial values here must equal the defaults registered for Size and Style. If they differed,
// a skipped default would come back as another value after reading.
struct TFontLike : TPersistent {
  int32_t size = 8;
  uint8_t style = 0;
};

// An item of TSample::rows. Its link shows that references are also resolved from inside a
// collection.
struct TRow : TCollectionItem {
  explicit TRow(TCollection* c) : TCollectionItem(c) {}
  String caption;
  TComponent* link = nullptr;
};

// Global because Loaded also runs on components the reader creates itself; SetUp sets it back to 0
// for every test.
int loadedCalls = 0;

// A string literal with any NUL bytes in it.
template <size_t N>
String S(const char (&literal)[N]) {
  // N includes the literal's closing NUL, so N - 1 keeps exactly the bytes written: S("\x0E\x00")
  // has N = 3 and gives two bytes. A plain String(literal) would stop at the first NUL.
  return String(literal, N - 1);
}

// One member for each property kind under test. The function passed to rows makes the items, both
// for Add() in the tests and for rows read from a stream. As with TFontLike, the initial values
// match the registered defaults.
struct TSample : TComponent {
  explicit TSample(TComponent* owner) : TComponent(owner), rows([](TCollection* c) { return new TRow(c); }) {}
  int32_t count = 0;
  bool enabled = true;
  String caption;
  int shape = shSquare;
  TColor colour = clWindow;
  std::vector<String> lines;
  TFontLike font;
  TCollection rows;
  std::vector<uint8_t> blob;
  TComponent* buddy = nullptr;
  // Keeps what buddy was at the moment Loaded ran, so a test can tell whether references were set
  // before that call or only after it.
  TComponent* buddyAtLoaded = nullptr;
  int32_t charset = 1;
  TNotifyEvent OnClick;
  void Loaded() override {
    ++loadedCalls;
    buddyAtLoaded = buddy;
  }
};

// SetUp calls this before every test, so registering a class name again within one process has to
// work.
void RegisterSampleClasses() {
  // In a Set, bit i stands for name i: style 0b101 is fsBold and fsUnderline.
  RegisterStreamClass(TPropertyBuilder<TFontLike>("TFontLike")
                          .Integer("Size", [](TFontLike& f) { return f.size; }, [](TFontLike& f, int64_t v) { f.size = int32_t(v); }, 8)
                          .Set("Style", {"fsBold", "fsItalic", "fsUnderline"}, [](TFontLike& f) { return f.style; },
                               [](TFontLike& f, int64_t v) { f.style = uint8_t(v); }, 0)
                          .Build());
  RegisterStreamClass(TPropertyBuilder<TRow>("TRow")
                          .Text("Caption", [](TRow& r) { return r.caption; }, [](TRow& r, const String& v) { r.caption = v; })
                          .Component("Link", [](TRow& r) { return r.link; }, [](TRow& r, TComponent* c) { r.link = c; })
                          .Build());
  // The order of these calls is the order of the properties in the stream, and the byte strings
  // expected below depend on it. Inherit comes first, so Tag from TComponent precedes Count. The
  // trailing argument, where there is one, is the default that is left out when writing.
  RegisterStreamClass(
      TPropertyBuilder<TSample>("TSample")
          .Inherit<TComponent>()
          .Integer("Count", [](TSample& s) { return s.count; }, [](TSample& s, int64_t v) { s.count = int32_t(v); }, 0)
          .Boolean("Enabled", [](TSample& s) { return s.enabled; }, [](TSample& s, bool v) { s.enabled = v; }, true)
          .Text("Caption", [](TSample& s) { return s.caption; }, [](TSample& s, const String& v) { s.caption = v; }, "")
          .Ident("Shape", {"shSquare", "shRound", "shStar"}, [](TSample& s) { return s.shape; },
                 [](TSample& s, int64_t v) { s.shape = int(v); }, shSquare)
          .Colour("Color", [](TSample& s) { return s.colour; }, [](TSample& s, int64_t v) { s.colour = TColor(v); }, clWindow)
          .Strings("Lines.Strings", [](TSample& s) { return s.lines; },
                   [](TSample& s, const std::vector<String>& v) { s.lines = v; })
          .Object("Font", [](TSample& s) { return &s.font; })
          .Collection("Rows", [](TSample& s) { return &s.rows; })
          .Component("Buddy", [](TSample& s) { return s.buddy; }, [](TSample& s, TComponent* c) { s.buddy = c; })
          .Event("OnClick", &TSample::OnClick)
          .Binary("Blob", [](TSample& s) { return !s.blob.empty(); },
                  [](TSample& s, TStream* in) {
                    // The whole size of the stream is taken as the blob's length, so the stream
                    // must hold the blob's bytes and nothing else.
                    s.blob.resize(size_t(in->Size()));
                    in->ReadBuffer(s.blob.data(), s.blob.size());
                  },
                  [](TSample& s, TStream* out) { out->WriteBuffer(s.blob.data(), s.blob.size()); })
          .Integer("Charset", [](TSample& s) { return s.charset; }, [](TSample& s, int64_t v) { s.charset = int32_t(v); }, 1)
          .ValueNames({{0, "ANSI_CHARSET"}, {1, "DEFAULT_CHARSET"}, {204, "RUSSIAN_CHARSET"}})
          .Build());
}

struct Streaming : testing::Test {
  void SetUp() override {
    RegisterSampleClasses();
    loadedCalls = 0;
  }
  // Events are stored as handler names, which the writer asks for here. OnClick gets the name
  // "ClickHandler", any other event an empty one.
  static std::vector<uint8_t> Write(TComponent& root) {
    TMemoryStream out;
    TWriter writer(out);
    writer.OnFindMethodName = [](TPersistent&, const String& event) { return event == "OnClick" ? "ClickHandler" : ""; };
    writer.WriteRootComponent(root);
    return out.Buffer();
  }
  // The counterpart of Write: the callback binds an empty handler to OnClick when the stored name
  // is "ClickHandler". Returning false makes the reader report an unknown method. Errors leave
  // this function as EReadError, with root still owned by the caller.
  static void Read(TComponent& root, const std::vector<uint8_t>& bytes) {
    TMemoryStream in;
    in.LoadFromBuffer(bytes.data(), bytes.size());
    TReader reader(in);
    reader.OnSetMethod = [](TPersistent& instance, const String& event, const String& handler) {
      if (event != "OnClick" || handler != "ClickHandler") return false;
      // The cast holds because TSample is the only class registered here with an OnClick event.
      static_cast<TSample&>(instance).OnClick = [](TObject*) {};
      return true;
    };
    reader.ReadRootComponent(root);
  }
  static String Text(const std::vector<uint8_t>& b) { return String(b.begin(), b.end()); }
};

// After the header come the class name and the component name, each behind a length byte. Rows
// follows with tag 0x0E and a zero that ends its items; the last two zeros end the properties and
// the child components.
TEST_F(Streaming, DefaultsAreNotWritten) {
  TSample root(nullptr);
  root.SetName("Form");
  // A collection has no default: it is written even when empty.
  const String expected = String("TPF0") + "\x07TSample\x04" "Form" + S("\x04Rows\x0E\x00\x00\x00");
  EXPECT_EQ(Text(Write(root)), expected);
}

TEST_F(Streaming, ValuesAreWrittenInDeclarationOrderWithTheirTags) {
  TSample root(nullptr);
  root.SetName("F");
  root.SetTag(-2);
  root.count = 1000;
  root.enabled = false;
  root.caption = "Hi";
  root.shape = shStar;
  root.colour = clRed;
  root.lines = {"a", "b"};
  root.font.style = 0b101;
  root.blob = {1, 2, 3};
  root.OnClick = [](TObject*) {};
  // The literals are split because a hex escape swallows every hex digit after it: "\x05Count"
  // would take the C into the number.
  String expected = String("TPF0") + "\x07TSample\x01" "F";
  // -2 fits one signed byte: tag 0x02, then 0xFE.
  expected += String("\x03Tag\x02\xFE");
  // 1000 is 0x03E8, too big for a signed byte, so tag 0x03 is followed by two bytes, low byte
  // first: E8 03.
  expected += String("\x05" "Count\x03\xE8\x03");
  // The tag 0x08 is itself the value false; no bytes follow it.
  expected += String("\x07" "Enabled\x08");
  expected += String("\x07" "Caption\x06\x02Hi");
  expected += String("\x05Shape\x07\x06shStar");
  expected += String("\x05" "Color\x07\x05" "clRed");
  // 0x0D is the length of "Lines.Strings". Tag 0x01 opens the list, each string has tag 0x06 and a
  // length, and a zero closes the list.
  expected += S("\x0DLines.Strings\x01\x06\x01" "a\x06\x01" "b\x00");
  // The first 0x0B is the tag of a set, the second the length of "fsUnderline"; an empty name ends
  // the set. Font.Size is still 8 and is therefore absent.
  expected += S("\x0A" "Font.Style\x0B\x06" "fsBold\x0B" "fsUnderline\x00");
  expected += S("\x04Rows\x0E\x00");
  expected += String("\x07OnClick\x07\x0C" "ClickHandler");
  // Tag 0x0A, a four-byte length of 3 with the low byte first, then the raw bytes. Charset,
  // declared after Blob, still has its default and leaves no trace.
  expected += S("\x04" "Blob\x0A\x03\x00\x00\x00\x01\x02\x03");
  // End of properties and end of children. The length is needed, since String("\0\0") alone would
  // be empty.
  expected += String("\0\0", 2);
  EXPECT_EQ(Text(Write(root)), expected);
}

TEST_F(Streaming, IntegersWithANameAreWrittenByNameAndReadEitherWay) {
  const String head = String("TPF0") + "\x07TSample\x01R";
  const String end2("\0\0", 2);
  struct Case {
    int32_t value;
    String stored;  // the property as written
  } cases[] = {
      {204, String("\x07" "Charset\x07\x0FRUSSIAN_CHARSET")},
      {0, String("\x07" "Charset\x07\x0C" "ANSI_CHARSET")},
      {77, String("\x07" "Charset\x02\x4D")},  // no name: a number
  };
  // Each value is looked for in the written bytes and then read into a fresh object, so both
  // directions are covered.
  for (const Case& c : cases) {
    TSample root(nullptr);
    root.SetName("R");
    root.charset = c.value;
    const String text = Text(Write(root));
    EXPECT_NE(text.find(c.stored), String::npos) << c.value;
    TSample copy(nullptr);
    Read(copy, std::vector<uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(copy.charset, c.value);
  }
  // A named value may also be stored as its number, and any case of its name is read.
  for (const String& stored :
       {String("\x07" "Charset\x03\xCC\x00", 11), String("\x07" "Charset\x07\x0Frussian_charset")}) {
    // 204 is 0xCC, which as one signed byte would mean -52, so the number is stored in two bytes
    // as CC 00. The 11 in its String keeps that final zero: 8 bytes of name, the tag and two of
    // value.
    const String data = head + stored + S("\x04Rows\x0E\x00") + end2;
    TSample copy(nullptr);
    Read(copy, std::vector<uint8_t>(data.begin(), data.end()));
    EXPECT_EQ(copy.charset, 204);
  }
  // The head takes 14 bytes (4 + 8 + 2) and the property name 8, so the value's tag stands at
  // offset 22, the place the message gives.
  const String bad = head + "\x07" "Charset\x07\x05" "BOGUS" + end2;
  TSample target(nullptr);
  try {
    Read(target, std::vector<uint8_t>(bad.begin(), bad.end()));
    ADD_FAILURE();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Invalid value BOGUS for property Charset of R at offset 22");
  }
}

TEST_F(Streaming, RoundTripWithChildrenCollectionsAndForwardReferences) {
  TSample root(nullptr);
  root.SetName("Form1");
  // The owner passed in, root, keeps the children and frees them, so the test deletes nothing.
  auto* first = new TSample(&root);
  first->SetName("First");
  auto* second = new TSample(&root);
  second->SetName("Second");
  first->buddy = second;  // refers forward: Second is read after First
  second->buddy = &root;
  static_cast<TRow*>(root.rows.Add())->caption = "row 1";
  auto* row2 = static_cast<TRow*>(root.rows.Add());
  // 256 characters are one more than a one-byte length can state, which forces the long string
  // form.
  row2->caption = String(256, 'x');
  row2->link = first;
  root.colour = 0x00123456;  // no name: an integer
  root.font.size = 12;
  root.OnClick = [](TObject*) {};
  auto stored = Write(root);

  TSample copy(nullptr);
  Read(copy, stored);
  EXPECT_EQ(copy.Name(), "Form1");
  ASSERT_EQ(copy.ComponentCount(), 2);
  // The cast also checks that the reader created the class named in the stream, not just some
  // component.
  auto* f = dynamic_cast<TSample*>(copy.FindComponent("First"));
  auto* s = dynamic_cast<TSample*>(copy.FindComponent("Second"));
  ASSERT_TRUE(f && s);
  EXPECT_EQ(f->buddy, s);
  EXPECT_EQ(s->buddy, &copy);
  EXPECT_EQ(f->buddyAtLoaded, s);  // Loaded comes after references are set
  // Once for the root and once for each of the two children.
  EXPECT_EQ(loadedCalls, 3);
  EXPECT_FALSE(f->InState(csLoading));
  ASSERT_EQ(copy.rows.Count(), 2);
  EXPECT_EQ(static_cast<TRow*>(copy.rows.Items(1))->caption, String(256, 'x'));
  EXPECT_EQ(static_cast<TRow*>(copy.rows.Items(1))->link, f);
  EXPECT_EQ(copy.colour, 0x00123456u);
  EXPECT_EQ(copy.font.size, 12);
  EXPECT_TRUE(bool(copy.OnClick));
  // Writing the copy must give the same bytes again, which covers the stored values not compared
  // one by one above.
  EXPECT_EQ(Write(copy), stored);
}

TEST_F(Streaming, FailedReadFreesWhatItCreated) {
  TSample root(nullptr);
  root.SetName("R");
  auto* child = new TSample(&root);
  child->SetName("Child");
  child->buddy = child;
  auto stored = Write(root);
  // A reference to a component that is not there.
  String s = Text(stored);
  // The search starts at "Buddy" because the same six bytes occur earlier as the child's own name.
  size_t at = s.find("\x05" "Child", s.find("Buddy"));
  ASSERT_NE(at, String::npos);
  // "Ghost" is as long as "Child", so the length byte stays right and only the reference breaks,
  // not the layout of the stream.
  s.replace(at, 6, "\x05" "Ghost");
  TSample target(nullptr);
  try {
    Read(target, std::vector<uint8_t>(s.begin(), s.end()));
    ADD_FAILURE();
  } catch (const EReadError& e) {
    // References are resolved late, yet the message still gives the place of the value: Child
    // begins at 22, its names take 14 bytes, Rows 7 and the name Buddy 6, which makes 49.
    EXPECT_EQ(e.Message(), "Unresolved reference to 'Ghost' for property Buddy of Child at offset 49");
  }
  EXPECT_EQ(target.ComponentCount(), 0);
  // Loaded must not run on any component when a reference fails, not even on those already read in
  // full.
  EXPECT_EQ(loadedCalls, 0);
}

TEST_F(Streaming, MalformedStreamsAreRefused) {
  auto bytes = [](const String& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  // This head is 14 bytes long, so a first property's name begins at offset 14 and its value after
  // the name: "Count" takes 6 bytes with its length, giving offset 20.
  const String head = String("TPF0") + "\x07TSample\x01R";
  const String end2("\0\0", 2);
  // Each entry spoils one spot and fixes the whole message, offset included. The Blob and Caption
  // entries claim lengths far beyond the data, which must be reported as data cut short. The two
  // TSample children named X check that the first, already created, is also freed when the second
  // is refused.
  struct Case {
    String data;
    const char* message;
  } cases[] = {
      {"TPF", "Form data cut short while reading the form-data signature at offset 0"},
      {head + "\x05" "Count\x13\x00" + end2, "Bad value tag 0x13 for property Count of R at offset 20"},
      {head + "\x05Shape\x07\x04shXX" + end2, "Invalid value shXX for property Shape of R at offset 20"},
      {head + "\x05" "Color\x07\x05" "clFoo" + end2, "Invalid colour clFoo for property Color of R at offset 20"},
      {head + "\x0A" "Font.Style\x0B\x03" "fsX" + String(1, '\0') + end2, "Invalid value fsX for property Font.Style of R at offset 26"},
      {head + "\x04" "Font\x02\x01" + end2, "An object is stored only through its sub-properties for property Font of R at offset 19"},
      {head + "\x0A" "Count.Size\x02\x01" + end2, "Unknown property Count.Size (Count has no sub-properties) in R at offset 14"},
      {head + "\x04" "Blob\x0A\xFF\xFF\xFF\xFF\x01" + end2, "Form data cut short while reading a binary value for property Blob of R at offset 19"},
      {head + "\x07" "Caption\x0C\xFF\xFF\xFF\x7F" + end2, "Form data cut short while reading a string for property Caption of R at offset 22"},
      {head + "\x07OnClick\x07\x03" "Bad" + end2, "Unknown method Bad for property OnClick of R at offset 22"},
      {head + String(1, '\0') + "\x07TNobody\x01X" + end2 + String(1, '\0'), "Class TNobody not found in R at offset 15"},
      {head + String(1, '\0') + "\x07TSample\x01X" + end2 + "\x07TSample\x01X" + end2 + String(1, '\0'),
       "A component named X already exists in R at offset 27"},
      {head + "\x04Rows\x0E" + String(1, '\0') + "\x04Rows\x0E" + String(1, '\0') + end2, "Collection stored twice for property Rows of R at offset 26"},
      {head + String(1, '\0'), "Form data cut short while reading a value tag in R at offset 15"},
  };
  for (const Case& c : cases) {
    TSample target(nullptr);
    try {
      Read(target, bytes(c.data));
      // Reached only when Read returned normally; without it a stream wrongly accepted would pass
      // unnoticed.
      ADD_FAILURE() << "no error: " << c.message;
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(target.ComponentCount(), 0) << c.message;
  }
}

TEST_F(Streaming, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  // The last zero ends the root's properties, so that what follows is read as children.
  String s = String("TPF0") + "\x07TSample\x01R" + String(1, '\0');
  // Each child: class name, an empty name, no properties; never closed.
  for (int i = 0; i < 10000; ++i) s += S("\x07TSample\x00\x00");
  TSample target(nullptr);
  try {
    Read(target, std::vector<uint8_t>(s.begin(), s.end()));
    ADD_FAILURE();
  } catch (const EReadError& e) {
    // The root part takes 15 bytes and each child 10, so offset 335 = 15 + 32 * 10 is the start of
    // the 33rd nested child. The parent has no name, so the message gives its class instead.
    EXPECT_EQ(e.Message(), "Components nested too deeply in TSample at offset 335");
  }
  EXPECT_EQ(target.ComponentCount(), 0);
}

// Sets up its own writer because the Write helper would supply a handler name. With no
// OnFindMethodName there is none for the bound event, and writing must throw instead of silently
// dropping it.
TEST_F(Streaming, EventBoundWithoutAHandlerNameCannotBeWritten) {
  TSample root(nullptr);
  root.OnClick = [](TObject*) {};
  TMemoryStream out;
  TWriter writer(out);
  EXPECT_THROW(writer.WriteRootComponent(root), EWriteError);
}

}  // namespace
