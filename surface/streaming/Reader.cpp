/*
 * Rebuilds a tree of components from binary form data. ReadRootComponent checks the signature and
 * lets ReadComponent recurse through the tree; ReadProperty finds the target object of each stored
 * name and ReadValueInto converts the value and calls the setter. References to other components
 * wait in fixups_ until the whole tree exists, and only then are the loading flags cleared and
 * Loaded called. component_, property_ and itemPrefix_ track the current place so that Fail can
 * name it. An error before that point deletes the components created so far.
 */
#include "surface/streaming/Reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "surface/streaming/ColourNames.h"
#include "surface/streaming/SameText.h"

namespace {
// Deeper nesting of components or collections than any real form has.
constexpr int kMaxDepth = 32;

// A read error that already names where it happened; it passes unchanged through
// the handlers that add that to the errors of class code.
class EFormDataError : public EReadError {
 public:
  using EReadError::EReadError;
};

// The mask keeps the result at two digits, so it fits the buffer: 10 gives 0x0A.
String Hex(unsigned v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", v & 0xFFu);
  return buf;
}

// Four bytes, least significant first.
uint32_t LittleEndian32(const uint8_t b[4]) {
  // Widened before shifting, so a high top byte does not run into the sign bit of an int. The
  // bytes 01 02 00 00 give 513.
  return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

// Restores a string member when the reading of a part ends, also by an error.
class TSavedText {
 public:
  // Keeps a reference, so the string must outlive this object.
  explicit TSavedText(String& text) : text_(text), saved_(text) {}
  ~TSavedText() { text_ = saved_; }
  TSavedText(const TSavedText&) = delete;
  TSavedText& operator=(const TSavedText&) = delete;

 private:
  String& text_;
  String saved_;
};
}  // namespace

// Never returns. With a property known the text reads like "Invalid value x for property Size of
// Button1 at offset 40", without one like "Empty property name in Button1 at offset 40". The
// message is complete before the throw, because unwinding puts the old component_ and property_
// back.
void TReader::Fail(const String& what, int64_t offset) {
  String message = what;
  if (!property_.empty()) message += " for property " + property_;
  if (!component_.empty()) message += (property_.empty() ? " in " : " of ") + component_;
  message += " at offset " + std::to_string(offset);
  throw EFormDataError(message);
}

// Loops because a stream may deliver fewer bytes than asked for; a read of 0 bytes counts as the
// end of the data. The error gives the offset where the item began, not where the data ran out. A
// count of 0 reads nothing and succeeds.
void TReader::ReadBytes(void* buffer, size_t count, const char* what) {
  const int64_t start = Offset();
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    size_t n = stream_.Read(out + done, count - done);
    if (n == 0) Fail(String("Form data cut short while reading ") + what, start);
    done += n;
  }
}

// A position beyond the end counts as nothing left. Callers compare stored lengths with this
// before they allocate.
int64_t TReader::Remaining() {
  int64_t left = stream_.Size() - stream_.Position();
  return left < 0 ? 0 : left;
}

TValueType TReader::ReadValue() {
  uint8_t b;
  ReadBytes(&b, 1, "a value tag");
  return TValueType(b);
}

// Steps back over the tag it read, so the stream must be seekable. At the end of the data it fails
// as ReadValue does.
TValueType TReader::PeekValue() {
  TValueType t = ReadValue();
  stream_.Seek(-1, soCurrent);
  return t;
}

int64_t TReader::ReadInteger() {
  const int64_t start = Offset();
  TValueType tag = ReadValue();
  uint8_t b[4];
  switch (tag) {
    case vaInt8:
      ReadBytes(b, 1, "an 8-bit integer");
      // The casts to signed types extend the sign: the byte FF gives -1, and the 16-bit bytes FE
      // FF give -2.
      return int8_t(b[0]);
    case vaInt16:
      ReadBytes(b, 2, "a 16-bit integer");
      return int16_t(uint16_t(b[0] | (b[1] << 8)));
    case vaInt32:
      ReadBytes(b, 4, "a 32-bit integer");
      return int32_t(LittleEndian32(b));
    default:
      Fail("Bad value tag " + Hex(tag) + " where an integer was expected", start);
  }
}

// One length byte and then the characters, without a value tag, so at most 255 characters. A
// length of 0 gives an empty string, which ends the elements of a set.
String TReader::ReadStr() {
  uint8_t n;
  ReadBytes(&n, 1, "the length of a name");
  String s(n, '\0');
  ReadBytes(s.data(), n, "a name");
  return s;
}

String TReader::ReadString() {
  const int64_t start = Offset();
  TValueType tag = ReadValue();
  if (tag == vaString) return ReadStr();
  if (tag != vaLString) Fail("Bad value tag " + Hex(tag) + " where a string was expected", start);
  uint8_t b[4];
  ReadBytes(b, 4, "the length of a string");
  uint32_t n = LittleEndian32(b);
  // Checked before the string is allocated, since a damaged length could ask for almost 4 GB.
  if (int64_t(n) > Remaining()) Fail("Form data cut short while reading a string", start);
  String s(n, '\0');
  ReadBytes(s.data(), n, "a string");
  return s;
}

String TReader::ReadIdent() {
  const int64_t start = Offset();
  TValueType tag = ReadValue();
  if (tag != vaIdent) Fail("Bad value tag " + Hex(tag) + " where a name was expected", start);
  return ReadStr();
}

void TReader::BadTag(TValueType tag, int64_t offset) { Fail("Bad value tag " + Hex(tag), offset); }

// The root must already exist and its class be registered; it is filled in place. State left by an
// earlier read is cleared first, so a reader can be used again.
void TReader::ReadRootComponent(TComponent& root) {
  root_ = &root;
  created_.clear();
  loaded_.clear();
  fixups_.clear();
  filled_.clear();
  component_.clear();
  property_.clear();
  itemPrefix_.clear();
  try {
    char signature[4];
    ReadBytes(signature, 4, "the form-data signature");
    if (std::memcmp(signature, kFormSignature, 4) != 0) Fail("Invalid form data: the signature TPF0 is missing", 0);
    ReadComponent(nullptr, &root, 0);
    ResolveFixups();
  } catch (...) {
    // Newest first, so a component goes before the one it was stored under. The root is not in
    // created_ and is left to the caller, with its loading flags cleared.
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) delete *it;
    root.SetStateFlag(csLoading | csReading, false);
    created_.clear();
    loaded_.clear();
    fixups_.clear();
    throw;
  }
  // Moved to a local list so that a Loaded method which uses this reader again does not disturb
  // the loops. All flags are cleared before the first Loaded runs, so none of these components
  // still appears to be loading. Loaded runs for a parent before its children, the order in which
  // they were read.
  std::vector<TComponent*> loaded;
  loaded.swap(loaded_);
  created_.clear();
  fixups_.clear();
  for (TComponent* c : loaded) c->SetStateFlag(csLoading | csReading, false);
  for (TComponent* c : loaded) c->Loaded();
}

void TReader::ResolveFixups() {
  // Every reference must name an existing component before any is set.
  std::vector<TComponent*> targets;
  for (const TFixup& f : fixups_) {
    TComponent* target = nullptr;
    // Positions count from 1 and 0 means no dot. With a root named Form1, "Form1.Edit1" has its
    // dot at 6, so characters 1 to 5 are compared with the root's name and "Edit1" is looked up.
    // Another prefix leaves the target null.
    int dot = Pos(".", f.target);
    if (SameText(f.target, root_->Name()))
      target = root_;
    else if (dot == 0)
      target = root_->FindComponent(f.target);
    else if (SameText(Copy(f.target, 1, dot - 1), root_->Name()))
      target = root_->FindComponent(CopyFrom(f.target, dot + 1));
    if (!target) {
      // The place recorded with the reference is put back for the message, because reading has
      // already moved on from it.
      component_ = f.component;
      property_ = f.name;
      Fail("Unresolved reference to '" + f.target + "'", f.offset);
    }
    targets.push_back(target);
  }
  // targets runs parallel to fixups_. A setter can still refuse its component, and that error is
  // reported at the offset of the stored reference.
  for (size_t i = 0; i < fixups_.size(); ++i) {
    const TFixup& f = fixups_[i];
    try {
      f.property->setComponent(*f.instance, targets[i]);
    } catch (const Exception& e) {
      component_ = f.component;
      property_ = f.name;
      Fail(e.Message(), f.offset);
    }
  }
}

void TReader::SkipComponentFlags() {
  // Inherited forms prefix a component with a flag byte 0xF0..0xFF; bit 2 adds its child position.
  uint8_t b;
  ReadBytes(&b, 1, "a component header");
  // Without a prefix this byte is the length of the class name and must be read again, so it is
  // put back. After 0xF2 an integer follows and is dropped; after 0xF1 nothing more is skipped.
  if ((b & 0xF0) != 0xF0) {
    stream_.Seek(-1, soCurrent);
    return;
  }
  if (b & 0x02) ReadInteger();
}

// The root comes with existing set and no parent, other components the other way round. Stored in
// order are the optional flags, class name, component name, properties up to a vaNull, and
// children up to another vaNull. The depth limit bounds the recursion, with the root at depth 0.
void TReader::ReadComponent(TComponent* parent, TComponent* existing, int depth) {
  const int64_t start = Offset();
  if (depth > kMaxDepth) Fail("Components nested too deeply", start);
  TSavedText savedComponent(component_);
  SkipComponentFlags();
  String className = ReadStr();
  String name = ReadStr();
  TComponent* c = existing;
  const TStreamClass* cls;
  if (existing) {
    // The root is checked by its registered class name, ignoring case, so data written for another
    // class is refused before any property is set.
    cls = StreamClassOf(*existing);
    if (!cls || !SameText(cls->name, className))
      Fail("Form data holds a " + className + ", not a " + (cls ? cls->name : String("class known here")), start);
  } else {
    cls = FindStreamClass(className);
    if (!cls || !cls->create) Fail("Class " + className + " not found", start);
    if (!name.empty() && root_->FindComponent(name)) Fail("A component named " + name + " already exists", start);
    try {
      // The root owns components at every depth, which is why FindComponent on the root serves
      // both the check for duplicate names and ResolveFixups. The parent matters only to adopt.
      c = cls->create(root_);
    } catch (const Exception& e) {
      Fail(e.Message(), start);
    }
    // Recorded at once, so that an error in the steps below still deletes it.
    created_.push_back(c);
  }
  if (!name.empty()) c->SetName(name);
  component_ = name.empty() ? className : name;
  c->SetStateFlag(csLoading | csReading, true);
  loaded_.push_back(c);
  // The class takes its place under the component it is stored in (a control its
  // parent) before its properties are read, so that they apply there.
  if (parent && cls->adopt) {
    try {
      cls->adopt(*c, *parent);
    } catch (const Exception& e) {
      Fail(e.Message(), start);
    }
  }
  ReadProperties(*c);
  while (PeekValue() != vaNull) ReadComponent(c, nullptr, depth + 1);
  ReadValue();
}

// The byte peeked at is also the length byte of the next property name, so it must stay in the
// stream for ReadProperty.
void TReader::ReadProperties(TPersistent& instance) {
  while (PeekValue() != vaNull) ReadProperty(instance);
  ReadValue();
}

void TReader::ReadProperty(TPersistent& instance) {
  const int64_t start = Offset();
  String name = ReadStr();
  const String written = itemPrefix_ + name;
  // Until the property is found, the messages name it themselves.
  TSavedText savedProperty(property_);
  property_.clear();
  if (name.empty()) Fail("Empty property name", start);
  TPersistent* target = &instance;
  String rest = name;
  // Follows a dotted name one object at a time. For "Font.Size" the first pass finds the Object
  // property "Font" and moves to the object it returns; the second finds "Size" there and reads
  // the value. Each object is looked up by its own dynamic type, so its class must be registered
  // too.
  for (;;) {
    const TStreamClass* cls = StreamClassOf(*target);
    if (!cls) Fail("Property " + written + " belongs to a class not registered for streaming", start);
    int dot = Pos(".", rest);
    String part = dot ? Copy(rest, 1, dot - 1) : rest;
    const TPropertyInfo* p = cls->Find(part);
    if (!p) Fail("Unknown property " + written, start);
    if (!dot) {
      property_ = written;
      // An error from a setter points at the value, not at the name before it.
      const int64_t value = Offset();
      try {
        ReadValueInto(*target, *p, name);
      } catch (const EFormDataError&) {
        throw;
      } catch (const Exception& e) {
        // The class's own code refused the value (a picture that does not decode).
        Fail(e.Message(), value);
      }
      return;
    }
    if (p->kind != TPropertyKind::Object)
      Fail("Unknown property " + written + " (" + part + " has no sub-properties)", start);
    target = p->getObject(*target);
    if (!target) Fail("Unknown property " + written + " (" + part + " holds no object)", start);
    rest = CopyFrom(rest, dot + 1);
  }
}

void TReader::ReadValueInto(TPersistent& instance, const TPropertyInfo& p, const String& name) {
  const int64_t start = Offset();
  // Only peeked at: ReadInteger, ReadString and ReadIdent read the tag themselves, while the cases
  // that do not use them for the value call ReadValue first to step over it.
  TValueType tag = PeekValue();
  switch (p.kind) {
    case TPropertyKind::Integer:
      if (tag == vaIdent && !p.valueNames.empty()) {
        String ident = ReadIdent();
        for (const auto& [value, valueName] : p.valueNames)
          if (SameText(valueName, ident)) {
            p.setOrdinal(instance, value);
            return;
          }
        Fail("Invalid value " + ident, start);
      }
      if (tag != vaInt8 && tag != vaInt16 && tag != vaInt32) BadTag(tag, start);
      p.setOrdinal(instance, ReadInteger());
      return;
    case TPropertyKind::Boolean:
      ReadValue();
      if (tag != vaFalse && tag != vaTrue) BadTag(tag, start);
      p.setOrdinal(instance, tag == vaTrue);
      return;
    case TPropertyKind::Ident: {
      if (tag != vaIdent) BadTag(tag, start);
      String ident = ReadIdent();
      for (size_t i = 0; i < p.names.size(); ++i)
        if (SameText(p.names[i], ident)) {
          // The position in names is the ordinal: the second name gives 1.
          p.setOrdinal(instance, int64_t(i));
          return;
        }
      Fail("Invalid value " + ident, start);
    }
    case TPropertyKind::Colour: {
      if (tag == vaIdent) {
        String ident = ReadIdent();
        TColor colour;
        if (!IdentToColour(ident, colour)) Fail("Invalid colour " + ident, start);
        p.setOrdinal(instance, int64_t(colour));
      } else if (tag == vaInt8 || tag == vaInt16 || tag == vaInt32) {
        // Passing through 32 unsigned bits keeps the sign from spreading into the upper half: a
        // stored -1 reaches the setter as 4294967295.
        p.setOrdinal(instance, int64_t(uint32_t(int32_t(ReadInteger()))));
      } else {
        BadTag(tag, start);
      }
      return;
    }
    case TPropertyKind::Set: {
      ReadValue();
      if (tag != vaSet) BadTag(tag, start);
      uint64_t bits = 0;
      for (int64_t at = Offset(); ; at = Offset()) {
        String element = ReadStr();
        if (element.empty()) break;
        size_t i = 0;
        while (i < p.names.size() && !SameText(p.names[i], element)) ++i;
        // A shift by 64 or more is undefined, so later names cannot be used. The first and third
        // names together give 1 | 4 = 5, and a repeated name changes nothing.
        if (i == p.names.size() || i >= 64) Fail("Invalid value " + element, at);
        bits |= uint64_t(1) << i;
      }
      p.setOrdinal(instance, int64_t(bits));
      return;
    }
    case TPropertyKind::String:
      if (tag != vaString && tag != vaLString) BadTag(tag, start);
      p.setString(instance, ReadString());
      return;
    case TPropertyKind::Strings: {
      ReadValue();
      if (tag != vaList) BadTag(tag, start);
      std::vector<String> lines;
      for (TValueType t = PeekValue(); t != vaNull; t = PeekValue()) {
        if (t != vaString && t != vaLString) BadTag(t, Offset());
        lines.push_back(ReadString());
      }
      ReadValue();
      // Set in one call after the closing vaNull, so a list that breaks off leaves the property as
      // it was.
      p.setStrings(instance, lines);
      return;
    }
    case TPropertyKind::Object:
      Fail("An object is stored only through its sub-properties", start);
    case TPropertyKind::Collection: {
      ReadValue();
      if (tag != vaCollection) BadTag(tag, start);
      // Null both when the getter returns null and when the object is not a collection.
      auto* collection = dynamic_cast<TCollection*>(p.getObject(instance));
      if (!collection) Fail("No collection", start);
      ReadCollection(*collection, collectionDepth_ + 1, start);
      return;
    }
    case TPropertyKind::Binary: {
      ReadValue();
      if (tag != vaBinary) BadTag(tag, start);
      uint8_t b[4];
      ReadBytes(b, 4, "the size of a binary value");
      uint32_t n = LittleEndian32(b);
      // Checked before the buffer takes this size.
      if (int64_t(n) > Remaining()) Fail("Form data cut short while reading a binary value", start);
      TMemoryStream data;
      data.SetSize(n);
      ReadBytes(data.Bytes(), n, "a binary value");
      data.SetPosition(0);
      // The class reads from its own copy, so however much it consumes, the form stream already
      // stands after the value.
      p.readData(instance, data);
      return;
    }
    case TPropertyKind::Component:
      if (tag == vaNil) {
        ReadValue();
        p.setComponent(instance, nullptr);
      } else if (tag == vaIdent) {
        String target = ReadIdent();
        // The component named may come later in the data, so the reference waits for
        // ResolveFixups. It holds pointers to the instance and to the registered property, so
        // until then the instance must stay alive and its class must not be registered again.
        fixups_.push_back({&instance, &p, property_, component_, target, start});
      } else {
        BadTag(tag, start);
      }
      return;
    case TPropertyKind::Event: {
      if (tag == vaNil) {
        ReadValue();
        p.unbind(instance);
        return;
      }
      if (tag != vaIdent) BadTag(tag, start);
      String handler = ReadIdent();
      // An unset OnSetMethod counts as a refusal. It receives the name as stored, dots included,
      // but without the prefix of a collection item.
      if (!OnSetMethod || !OnSetMethod(instance, name, handler)) Fail("Unknown method " + handler, start);
      return;
    }
  }
}

void TReader::ReadCollection(TCollection& collection, int depth, int64_t start) {
  if (depth > kMaxDepth) Fail("Collections nested too deeply", start);
  // Filling a collection twice would free items that pending references point into.
  if (std::find(filled_.begin(), filled_.end(), &collection) != filled_.end()) Fail("Collection stored twice", start);
  filled_.push_back(&collection);
  int saved = collectionDepth_;
  // Nested collections are reached through ReadProperty and ReadValueInto, which pass no depth, so
  // the level is kept in a member.
  collectionDepth_ = depth;
  // Stored items replace the present ones instead of being added to them.
  collection.Clear();
  try {
    // A copy, because property_ changes with each item. Nested collections build on it, giving
    // places such as "Items[2].Parts[0].Name".
    const String name = property_;
    TSavedText savedPrefix(itemPrefix_);
    TSavedText savedProperty(property_);
    for (;;) {
      const int64_t at = Offset();
      TValueType tag = ReadValue();
      if (tag == vaNull) break;
      if (tag != vaList) BadTag(tag, at);
      TCollectionItem* item = collection.Add();
      // The item's properties are named after it: "Items[2].Name".
      property_ = name + "[" + std::to_string(collection.Count() - 1) + "]";
      itemPrefix_ = property_ + ".";
      ReadProperties(*item);
      // An error between two items then names the collection, not the item just finished.
      property_ = name;
    }
  } catch (...) {
    // ReadRootComponent does not reset this count, so a failed read must restore it here for the
    // next one.
    collectionDepth_ = saved;
    throw;
  }
  collectionDepth_ = saved;
}
