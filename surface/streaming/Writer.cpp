/*
 * Turns a component tree into a byte stream by walking it depth first, with the properties to
 * store taken from the registered stream classes. WriteComponent recurses through children and
 * WriteProperties through owned objects, and both end in the value primitives, which append tags
 * and payloads to stream_. Nothing is patched afterwards, so each length or name must be known
 * before its bytes go out. root_ is fixed by the first component written and decides how children
 * are gathered and how references are named. Values that the format cannot hold raise EWriteError.
 */
#include "surface/streaming/Writer.h"

#include <algorithm>

#include "surface/core/Colors.h"
#include "surface/streaming/ColourNames.h"

namespace {
// The error names the object's dynamic type through typeid, so it shows the class that lacks a
// registration even when obj is held as a base reference.
const TStreamClass& ClassOf(const TPersistent& obj) {
  const TStreamClass* cls = StreamClassOf(obj);
  if (!cls) throw EWriteError(String("Class ") + typeid(obj).name() + " is not registered for streaming");
  return *cls;
}

// Four bytes, least significant first.
void WriteLittleEndian32(TStream& stream, uint32_t v) {
  // Shifting instead of copying the integer's memory keeps the layout the same on hosts of either
  // byte order.
  uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  stream.WriteBuffer(b, 4);
}
}  // namespace

void TWriter::WriteValue(TValueType type) {
  uint8_t b = type;
  stream_.WriteBuffer(&b, 1);
}

void TWriter::WriteInteger(int64_t value) {
  // The first range that holds the value wins: 100 takes one byte after the tag, while 200 exceeds
  // 127 and goes out as vaInt16 with the bytes C8 00.
  if (value >= -128 && value <= 127) {
    WriteValue(vaInt8);
    int8_t v = int8_t(value);
    stream_.WriteBuffer(&v, 1);
  } else if (value >= -32768 && value <= 32767) {
    WriteValue(vaInt16);
    uint16_t v = uint16_t(int16_t(value));
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    stream_.WriteBuffer(b, 2);
  } else {
    if (value < INT32_MIN || value > INT32_MAX)
      throw EWriteError("Integer " + std::to_string(value) + " does not fit in 32 bits");
    WriteValue(vaInt32);
    WriteLittleEndian32(stream_, uint32_t(int32_t(value)));
  }
}

void TWriter::WriteStr(const String& text) {
  // The length has to fit the single byte in front of the text, so longer text is refused rather
  // than cut.
  if (text.size() > 255) throw EWriteError("Name longer than 255 characters: " + text.substr(0, 32) + "...");
  uint8_t n = uint8_t(text.size());
  stream_.WriteBuffer(&n, 1);
  stream_.WriteBuffer(text.data(), text.size());
}

void TWriter::WriteString(const String& value) {
  if (value.size() <= 255) {
    WriteValue(vaString);
    WriteStr(value);
    return;
  }
  if (value.size() > UINT32_MAX) throw EWriteError("String too long for form data");
  WriteValue(vaLString);
  WriteLittleEndian32(stream_, uint32_t(value.size()));
  stream_.WriteBuffer(value.data(), value.size());
}

void TWriter::WriteIdent(const String& ident) {
  WriteValue(vaIdent);
  WriteStr(ident);
}

void TWriter::WriteBinary(const std::function<void(TStream&)>& write) {
  // The length precedes the data, so the callback fills a memory stream first. If it throws,
  // neither tag nor length has reached stream_.
  TMemoryStream bytes;
  write(bytes);
  if (bytes.ByteCount() > UINT32_MAX) throw EWriteError("Binary value too long for form data");
  WriteValue(vaBinary);
  WriteLittleEndian32(stream_, uint32_t(bytes.ByteCount()));
  bytes.SaveToStream(stream_);
}

void TWriter::WriteRootComponent(TComponent& root) {
  root_ = &root;
  stream_.WriteBuffer(kFormSignature, 4);
  WriteComponent(root);
}

void TWriter::WriteComponent(TComponent& component) {
  // A direct call without WriteRootComponent makes the first component the root, and the recursive
  // calls below keep it.
  if (!root_) root_ = &component;
  const TStreamClass& cls = ClassOf(component);
  WriteStr(cls.name);
  WriteStr(component.Name());
  WriteProperties(component);
  WriteListEnd();
  std::vector<TComponent*> children;
  // A class with a children function decides what is nested under it. Without one, only the root
  // falls back to the components it owns; any other component gets an empty child list.
  if (cls.children)
    children = cls.children(component);
  else if (&component == root_)
    for (int i = 0; i < component.ComponentCount(); ++i) children.push_back(component.Components(i));
  for (TComponent* child : children) WriteComponent(*child);
  WriteListEnd();
}

void TWriter::WriteProperties(TPersistent& instance, const String& prefix) {
  for (const TPropertyInfo& p : ClassOf(instance).properties) WriteProperty(instance, p, prefix);
}

void TWriter::WriteProperty(TPersistent& instance, const TPropertyInfo& p, const String& prefix) {
  // This test and the default comparisons below come before the name is written, so a skipped
  // property leaves no bytes behind.
  if (p.isStored && !p.isStored(instance)) return;
  const String name = prefix + p.name;
  switch (p.kind) {
    case TPropertyKind::Integer:
    case TPropertyKind::Boolean:
    case TPropertyKind::Ident:
    case TPropertyKind::Colour:
    case TPropertyKind::Set: {
      int64_t v = p.getOrdinal(instance);
      if (p.ordinalDefault && *p.ordinalDefault == v) return;
      WriteStr(name);
      if (p.kind == TPropertyKind::Integer) {
        // An integer with a registered name is stored as that identifier, and other integers as
        // plain numbers.
        auto named = std::find_if(p.valueNames.begin(), p.valueNames.end(),
                                  [v](const auto& n) { return n.first == v; });
        if (named != p.valueNames.end())
          WriteIdent(named->second);
        else
          WriteInteger(v);
      } else if (p.kind == TPropertyKind::Boolean) {
        WriteBoolean(v != 0);
      } else if (p.kind == TPropertyKind::Ident) {
        // The ordinal is an index into names: with three names, 0 to 2 can be stored and 3 raises.
        if (v < 0 || uint64_t(v) >= p.names.size())
          throw EWriteError("Value " + std::to_string(v) + " of " + name + " has no name");
        WriteIdent(p.names[size_t(v)]);
      } else if (p.kind == TPropertyKind::Colour) {
        String ident = ColourToIdent(TColor(v));
        // Going through 32 bits makes a colour with its top bit set negative, which WriteInteger
        // accepts: 0xFF000005 becomes -16777211 instead of failing as 4278190085.
        if (ident.empty())
          WriteInteger(int64_t(int32_t(uint32_t(v))));
        else
          WriteIdent(ident);
      } else {
        WriteValue(vaSet);
        // Bit n stands for names[n], so a value of 5 writes names[0] and names[2]. The empty
        // string after the loop ends the list.
        for (size_t bit = 0; bit < p.names.size() && bit < 64; ++bit)
          if (uint64_t(v) & (uint64_t(1) << bit)) WriteStr(p.names[bit]);
        WriteStr("");
      }
      return;
    }
    case TPropertyKind::String: {
      String v = p.getString(instance);
      if (p.stringDefault && *p.stringDefault == v) return;
      WriteStr(name);
      WriteString(v);
      return;
    }
    case TPropertyKind::Strings: {
      std::vector<String> lines = p.getStrings(instance);
      // An empty list is left out entirely, unlike an empty collection, which is still written as
      // its tag and a vaNull.
      if (lines.empty()) return;
      WriteStr(name);
      WriteListBegin();
      for (const String& line : lines) WriteString(line);
      WriteListEnd();
      return;
    }
    case TPropertyKind::Object:
      // The object gets no entry of its own; its name only extends the prefix. With prefix "A.",
      // property B holding C yields "A.B.C".
      if (TPersistent* sub = p.getObject(instance)) WriteProperties(*sub, name + ".");
      return;
    case TPropertyKind::Collection:
      if (auto* collection = dynamic_cast<TCollection*>(p.getObject(instance))) {
        WriteStr(name);
        WriteCollection(*collection);
      }
      return;
    case TPropertyKind::Binary:
      if (!p.hasData(instance)) return;
      WriteStr(name);
      WriteBinary([&](TStream& s) { p.writeData(instance, s); });
      return;
    case TPropertyKind::Component: {
      TComponent* target = p.getComponent(instance);
      if (!target) return;
      if (target->Name().empty()) throw EWriteError("Component referred to by " + name + " has no name");
      WriteStr(name);
      // A component of another form is named through its owner.
      TComponent* owner = target->Owner();
      // With Form1 as the root, Edit1 owned by Form2 is stored as "Form2.Edit1". The root itself,
      // components it owns, and those whose owner is missing or unnamed keep their bare name.
      bool foreign = target != root_ && owner && owner != root_ && !owner->Name().empty();
      WriteIdent(foreign ? owner->Name() + "." + target->Name() : target->Name());
      return;
    }
    case TPropertyKind::Event: {
      if (!p.isBound(instance)) return;
      // The callback receives the full prefixed name, so events of owned objects can be told
      // apart. With no callback set, a bound event counts as having no name and raises.
      String handler = OnFindMethodName ? OnFindMethodName(instance, name) : String();
      if (handler.empty()) throw EWriteError("The handler bound to " + name + " has no name to store");
      WriteStr(name);
      WriteIdent(handler);
      return;
    }
  }
}

void TWriter::WriteCollection(TCollection& collection) {
  WriteValue(vaCollection);
  for (int i = 0; i < collection.Count(); ++i) {
    WriteListBegin();
    // Items are written without a prefix, so their property names start afresh inside each vaList
    // and vaNull pair.
    WriteProperties(*collection.Items(i));
    WriteListEnd();
  }
  WriteListEnd();
}
