#include "surface/streaming/Reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "surface/streaming/ColourNames.h"
#include "surface/streaming/SameText.h"

namespace {
// Deeper nesting of components or collections than any real form has.
constexpr int kMaxDepth = 32;

String Hex(unsigned v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", v & 0xFFu);
  return buf;
}

// Four bytes, least significant first.
uint32_t LittleEndian32(const uint8_t b[4]) {
  return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}
}  // namespace

void TReader::ReadBytes(void* buffer, size_t count, const char* what) {
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    size_t n = stream_.Read(out + done, count - done);
    if (n == 0) throw EReadError(String("Form data cut short while reading ") + what);
    done += n;
  }
}

int64_t TReader::Remaining() {
  int64_t left = stream_.Size() - stream_.Position();
  return left < 0 ? 0 : left;
}

TValueType TReader::ReadValue() {
  uint8_t b;
  ReadBytes(&b, 1, "a value tag");
  return TValueType(b);
}

TValueType TReader::PeekValue() {
  TValueType t = ReadValue();
  stream_.Seek(-1, soCurrent);
  return t;
}

int64_t TReader::ReadInteger() {
  TValueType tag = ReadValue();
  uint8_t b[4];
  switch (tag) {
    case vaInt8:
      ReadBytes(b, 1, "an 8-bit integer");
      return int8_t(b[0]);
    case vaInt16:
      ReadBytes(b, 2, "a 16-bit integer");
      return int16_t(uint16_t(b[0] | (b[1] << 8)));
    case vaInt32:
      ReadBytes(b, 4, "a 32-bit integer");
      return int32_t(LittleEndian32(b));
    default:
      throw EReadError("Bad value tag " + Hex(tag) + " where an integer was expected");
  }
}

String TReader::ReadStr() {
  uint8_t n;
  ReadBytes(&n, 1, "the length of a name");
  String s(n, '\0');
  ReadBytes(s.data(), n, "a name");
  return s;
}

String TReader::ReadString() {
  TValueType tag = ReadValue();
  if (tag == vaString) return ReadStr();
  if (tag != vaLString) throw EReadError("Bad value tag " + Hex(tag) + " where a string was expected");
  uint8_t b[4];
  ReadBytes(b, 4, "the length of a string");
  uint32_t n = LittleEndian32(b);
  if (int64_t(n) > Remaining()) throw EReadError("Form data cut short while reading a string");
  String s(n, '\0');
  ReadBytes(s.data(), n, "a string");
  return s;
}

String TReader::ReadIdent() {
  TValueType tag = ReadValue();
  if (tag != vaIdent) throw EReadError("Bad value tag " + Hex(tag) + " where a name was expected");
  return ReadStr();
}

void TReader::BadTag(TValueType tag, const String& name) {
  throw EReadError("Bad value tag " + Hex(tag) + " for property " + name);
}

void TReader::ReadRootComponent(TComponent& root) {
  root_ = &root;
  created_.clear();
  loaded_.clear();
  fixups_.clear();
  filled_.clear();
  char signature[4];
  ReadBytes(signature, 4, "the form-data signature");
  if (std::memcmp(signature, kFormSignature, 4) != 0)
    throw EReadError("Invalid form data: the signature TPF0 is missing");

  std::vector<TComponent*> targets;
  try {
    ReadComponent(&root, &root, 0);
    // Every reference must name an existing component before any is set.
    for (const TFixup& f : fixups_) {
      TComponent* target = nullptr;
      int dot = Pos(".", f.target);
      if (SameText(f.target, root.Name()))
        target = &root;
      else if (dot == 0)
        target = root.FindComponent(f.target);
      else if (SameText(Copy(f.target, 1, dot - 1), root.Name()))
        target = root.FindComponent(CopyFrom(f.target, dot + 1));
      if (!target) throw EReadError("Unresolved reference to '" + f.target + "' in property " + f.name);
      targets.push_back(target);
    }
  } catch (...) {
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) delete *it;
    root.SetStateFlag(csLoading | csReading, false);
    created_.clear();
    loaded_.clear();
    fixups_.clear();
    throw;
  }
  for (size_t i = 0; i < fixups_.size(); ++i) fixups_[i].property->setComponent(*fixups_[i].instance, targets[i]);
  std::vector<TComponent*> loaded;
  loaded.swap(loaded_);
  created_.clear();
  fixups_.clear();
  for (TComponent* c : loaded) c->SetStateFlag(csLoading | csReading, false);
  for (TComponent* c : loaded) c->Loaded();
}

void TReader::SkipComponentFlags() {
  // Inherited forms prefix a component with a flag byte 0xF0..0xFF; bit 2 adds its child position.
  uint8_t b;
  ReadBytes(&b, 1, "a component header");
  if ((b & 0xF0) != 0xF0) {
    stream_.Seek(-1, soCurrent);
    return;
  }
  if (b & 0x02) ReadInteger();
}

void TReader::ReadComponent(TComponent* root, TComponent* existing, int depth) {
  if (depth > kMaxDepth) throw EReadError("Components nested too deeply");
  SkipComponentFlags();
  String className = ReadStr();
  String name = ReadStr();
  TComponent* c = existing;
  const TStreamClass* cls;
  if (existing) {
    cls = StreamClassOf(*existing);
    if (!cls || !SameText(cls->name, className))
      throw EReadError("Form data holds a " + className + ", not a " + (cls ? cls->name : String("class known here")));
  } else {
    cls = FindStreamClass(className);
    if (!cls || !cls->create) throw EReadError("Class " + className + " not found");
    if (!name.empty() && root->FindComponent(name))
      throw EReadError("A component named " + name + " already exists");
    c = cls->create(root);
    created_.push_back(c);
  }
  if (!name.empty()) c->SetName(name);
  c->SetStateFlag(csLoading | csReading, true);
  loaded_.push_back(c);
  ReadProperties(*c, className);
  while (PeekValue() != vaNull) ReadComponent(root, nullptr, depth + 1);
  ReadValue();
}

void TReader::ReadProperties(TPersistent& instance, const String& where) {
  while (PeekValue() != vaNull) ReadProperty(instance, where);
  ReadValue();
}

void TReader::ReadProperty(TPersistent& instance, const String& where) {
  String name = ReadStr();
  if (name.empty()) throw EReadError("Empty property name in " + where);
  TPersistent* target = &instance;
  String rest = name;
  for (;;) {
    const TStreamClass* cls = StreamClassOf(*target);
    if (!cls) throw EReadError("Property " + name + " of " + where + " belongs to a class not registered for streaming");
    int dot = Pos(".", rest);
    String part = dot ? Copy(rest, 1, dot - 1) : rest;
    const TPropertyInfo* p = cls->Find(part);
    if (!p) throw EReadError("Unknown property " + name + " of " + where);
    if (!dot) {
      ReadValueInto(*target, *p, name);
      return;
    }
    if (p->kind != TPropertyKind::Object) throw EReadError("Property " + part + " of " + where + " has no sub-properties");
    target = p->getObject(*target);
    if (!target) throw EReadError("Property " + part + " of " + where + " holds no object");
    rest = CopyFrom(rest, dot + 1);
  }
}

void TReader::ReadValueInto(TPersistent& instance, const TPropertyInfo& p, const String& name) {
  TValueType tag = PeekValue();
  switch (p.kind) {
    case TPropertyKind::Integer:
      if (tag != vaInt8 && tag != vaInt16 && tag != vaInt32) BadTag(ReadValue(), name);
      p.setOrdinal(instance, ReadInteger());
      return;
    case TPropertyKind::Boolean:
      ReadValue();
      if (tag != vaFalse && tag != vaTrue) BadTag(tag, name);
      p.setOrdinal(instance, tag == vaTrue);
      return;
    case TPropertyKind::Ident: {
      if (tag != vaIdent) BadTag(ReadValue(), name);
      String ident = ReadIdent();
      for (size_t i = 0; i < p.names.size(); ++i)
        if (SameText(p.names[i], ident)) {
          p.setOrdinal(instance, int64_t(i));
          return;
        }
      throw EReadError("Invalid value " + ident + " for property " + name);
    }
    case TPropertyKind::Colour: {
      if (tag == vaIdent) {
        String ident = ReadIdent();
        TColor colour;
        if (!IdentToColour(ident, colour)) throw EReadError("Invalid colour " + ident + " for property " + name);
        p.setOrdinal(instance, int64_t(colour));
      } else if (tag == vaInt8 || tag == vaInt16 || tag == vaInt32) {
        p.setOrdinal(instance, int64_t(uint32_t(int32_t(ReadInteger()))));
      } else {
        BadTag(ReadValue(), name);
      }
      return;
    }
    case TPropertyKind::Set: {
      ReadValue();
      if (tag != vaSet) BadTag(tag, name);
      uint64_t bits = 0;
      for (String element = ReadStr(); !element.empty(); element = ReadStr()) {
        size_t i = 0;
        while (i < p.names.size() && !SameText(p.names[i], element)) ++i;
        if (i == p.names.size() || i >= 64) throw EReadError("Invalid value " + element + " for property " + name);
        bits |= uint64_t(1) << i;
      }
      p.setOrdinal(instance, int64_t(bits));
      return;
    }
    case TPropertyKind::String:
      if (tag != vaString && tag != vaLString) BadTag(ReadValue(), name);
      p.setString(instance, ReadString());
      return;
    case TPropertyKind::Strings: {
      ReadValue();
      if (tag != vaList) BadTag(tag, name);
      std::vector<String> lines;
      while (PeekValue() != vaNull) {
        TValueType t = PeekValue();
        if (t != vaString && t != vaLString) BadTag(ReadValue(), name);
        lines.push_back(ReadString());
      }
      ReadValue();
      p.setStrings(instance, lines);
      return;
    }
    case TPropertyKind::Object:
      throw EReadError("Property " + name + " is an object; only its sub-properties can be stored");
    case TPropertyKind::Collection: {
      ReadValue();
      if (tag != vaCollection) BadTag(tag, name);
      auto* collection = dynamic_cast<TCollection*>(p.getObject(instance));
      if (!collection) throw EReadError("Property " + name + " holds no collection");
      ReadCollection(*collection, name, collectionDepth_ + 1);
      return;
    }
    case TPropertyKind::Binary: {
      ReadValue();
      if (tag != vaBinary) BadTag(tag, name);
      uint8_t b[4];
      ReadBytes(b, 4, "the size of a binary value");
      uint32_t n = LittleEndian32(b);
      if (int64_t(n) > Remaining()) throw EReadError("Form data cut short while reading " + name);
      TMemoryStream data;
      data.SetSize(n);
      ReadBytes(data.Bytes(), n, "a binary value");
      data.SetPosition(0);
      p.readData(instance, data);
      return;
    }
    case TPropertyKind::Component:
      if (tag == vaNil) {
        ReadValue();
        p.setComponent(instance, nullptr);
      } else if (tag == vaIdent) {
        fixups_.push_back({&instance, &p, name, ReadIdent()});
      } else {
        BadTag(ReadValue(), name);
      }
      return;
    case TPropertyKind::Event: {
      if (tag == vaNil) {
        ReadValue();
        p.unbind(instance);
        return;
      }
      if (tag != vaIdent) BadTag(ReadValue(), name);
      String handler = ReadIdent();
      if (!OnSetMethod || !OnSetMethod(instance, name, handler))
        throw EReadError("Unknown method " + handler + " for event " + name);
      return;
    }
  }
}

void TReader::ReadCollection(TCollection& collection, const String& name, int depth) {
  if (depth > kMaxDepth) throw EReadError("Collections nested too deeply in " + name);
  // Filling a collection twice would free items that pending references point into.
  if (std::find(filled_.begin(), filled_.end(), &collection) != filled_.end())
    throw EReadError("Property " + name + " stored twice");
  filled_.push_back(&collection);
  int saved = collectionDepth_;
  collectionDepth_ = depth;
  collection.Clear();
  try {
    for (TValueType tag = ReadValue(); tag != vaNull; tag = ReadValue()) {
      if (tag != vaList) BadTag(tag, name);
      TCollectionItem* item = collection.Add();
      ReadProperties(*item, name);
    }
  } catch (...) {
    collectionDepth_ = saved;
    throw;
  }
  collectionDepth_ = saved;
}
