/*
 * Registers three persistent classes with the streaming system and turns an instance into the
 * writer's form data. TTextSample holds a TTextFont by value and a collection of TTextRow, whose
 * items hold such a collection again, so one sample covers nested objects and nested collections.
 * RegisterTextSampleClasses ties fields to named properties through getters and setters, and
 * WriteForm streams a root component and returns the bytes. Register the classes before writing a
 * sample.
 */
#pragma once
// A component class with a property of every kind, registered for streaming, so
// that the form-text tests convert what the writer really produces.
#include "surface/core/Colors.h"
#include "surface/streaming/Properties.h"
#include "surface/streaming/Writer.h"

namespace form_text_test {

enum TShape { shSquare, shRound, shStar };

// The initial values equal the defaults passed at registration ("MS Sans Serif", 8, 0), so change
// both together.
struct TTextFont : TPersistent {
  String name = "MS Sans Serif";
  int32_t size = 8;
  uint8_t style = 0;
};

struct TTextRow : TCollectionItem {
  // The lambda lets the collection make rows on demand. Making one right here would recurse
  // without end, since each row has its own collection.
  explicit TTextRow(TCollection* c) : TCollectionItem(c), rows([](TCollection* c) { return new TTextRow(c); }) {}
  String caption;
  int32_t size = 0;
  TComponent* link = nullptr;
  TCollection rows;  // rows within rows
};

struct TTextSample : TComponent {
  explicit TTextSample(TComponent* owner) : TComponent(owner), rows([](TCollection* c) { return new TTextRow(c); }) {}
  int32_t count = 0;
  bool enabled = true;
  String caption;
  int shape = shSquare;
  TColor colour = clWindow;
  std::vector<String> lines;
  TTextFont font;
  TCollection rows;
  std::vector<uint8_t> blob;
  TComponent* buddy = nullptr;
  TNotifyEvent OnClick;
  std::vector<TComponent*> kids;  // written as this component's children
};

inline void RegisterTextSampleClasses() {
  RegisterStreamClass(
      TPropertyBuilder<TTextFont>("TTextFont")
          .Text("Name", [](TTextFont& f) { return f.name; }, [](TTextFont& f, const String& v) { f.name = v; },
                "MS Sans Serif")
          .Integer("Size", [](TTextFont& f) { return f.size; }, [](TTextFont& f, int64_t v) { f.size = int32_t(v); }, 8)
          .Set("Style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}, [](TTextFont& f) { return f.style; },
               [](TTextFont& f, int64_t v) { f.style = uint8_t(v); }, 0)
          .Build());
  RegisterStreamClass(
      TPropertyBuilder<TTextRow>("TTextRow")
          .Text("Caption", [](TTextRow& r) { return r.caption; }, [](TTextRow& r, const String& v) { r.caption = v; }, "")
          .Integer("Size", [](TTextRow& r) { return r.size; }, [](TTextRow& r, int64_t v) { r.size = int32_t(v); }, 0)
          .Component("Link", [](TTextRow& r) { return r.link; }, [](TTextRow& r, TComponent* c) { r.link = c; })
          .Collection("Rows", [](TTextRow& r) { return &r.rows; })
          .Build());
  // Font and Rows hand out the member's address and take no setter, so they are filled in place.
  // The Shape names follow the order of TShape because the value passes as a plain number: shStar
  // is 2, the third name.
  RegisterStreamClass(
      TPropertyBuilder<TTextSample>("TTextSample")
          .Inherit<TComponent>()
          .Integer("Count", [](TTextSample& s) { return s.count; }, [](TTextSample& s, int64_t v) { s.count = int32_t(v); }, 0)
          .Boolean("Enabled", [](TTextSample& s) { return s.enabled; }, [](TTextSample& s, bool v) { s.enabled = v; }, true)
          .Text("Caption", [](TTextSample& s) { return s.caption; }, [](TTextSample& s, const String& v) { s.caption = v; },
                "")
          .Ident("Shape", {"shSquare", "shRound", "shStar"}, [](TTextSample& s) { return s.shape; },
                 [](TTextSample& s, int64_t v) { s.shape = int(v); }, shSquare)
          .Colour("Color", [](TTextSample& s) { return s.colour; }, [](TTextSample& s, int64_t v) { s.colour = TColor(v); },
                  clWindow)
          .Strings("Lines", [](TTextSample& s) { return s.lines; },
                   [](TTextSample& s, const std::vector<String>& v) { s.lines = v; })
          .Object("Font", [](TTextSample& s) { return &s.font; })
          .Collection("Rows", [](TTextSample& s) { return &s.rows; })
          .Component("Buddy", [](TTextSample& s) { return s.buddy; }, [](TTextSample& s, TComponent* c) { s.buddy = c; })
          .Event("OnClick", &TTextSample::OnClick)
          .Binary("Blob", [](TTextSample& s) { return !s.blob.empty(); },
                  [](TTextSample& s, TStream* in) {
                    // The vector needs its full length first, as ReadBuffer writes through data():
                    // a stream of 5 bytes leaves a blob of 5.
                    s.blob.resize(size_t(in->Size()));
                    in->ReadBuffer(s.blob.data(), s.blob.size());
                  },
                  [](TTextSample& s, TStream* out) { out->WriteBuffer(s.blob.data(), s.blob.size()); })
          .Children([](TTextSample& s) { return s.kids; })
          .Build());
}

// The writer's form data of root; bound events are stored as "<Name>Click".
inline String WriteForm(TComponent& root) {
  TMemoryStream out;
  TWriter writer(out);
  // A component named Edit1 yields Edit1Click; an instance that is no component, such as a row,
  // fails the cast and yields RowClick. The event's own name is ignored, so two events on one
  // instance would share a method name.
  writer.OnFindMethodName = [](TPersistent& instance, const String&) {
    auto* c = dynamic_cast<TComponent*>(&instance);
    return c ? c->Name() + "Click" : String("RowClick");
  };
  writer.WriteRootComponent(root);
  // Built from a range, so zero bytes in the data do not end the string.
  return String(out.Buffer().begin(), out.Buffer().end());
}

}  // namespace form_text_test
