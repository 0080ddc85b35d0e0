#pragma once
// Published properties for streaming. Each streamable class has a TStreamClass:
// its name, how to create it (components), and its properties in declaration
// order, each with a kind, accessors and, where it has one, a stored default.
//
//   RegisterStreamClass(TPropertyBuilder<TThing>("TThing")
//       .Inherit<TComponent>()
//       .Integer("Size", &TThing::Size, &TThing::SetSize, 0)
//       .Object("Picture", [](TThing& t) { return t.Picture(); })
//       .Colour("Color", &TThing::Color, &TThing::SetColor, clWindow)
//       .StoredWhen([](TThing& t) { return !t.ParentColor(); })
//       .Build());
#include <functional>
#include <type_traits>
#include <optional>
#include <typeindex>
#include <utility>
#include <vector>

#include "surface/core/Collection.h"
#include "surface/core/Component.h"
#include "surface/core/Export.h"
#include "surface/streaming/FormData.h"

class TReader;
class TWriter;

enum class TPropertyKind {
  Integer,    // 8/16/32-bit integer tags, or vaIdent for a value with a name
  Boolean,    // vaFalse / vaTrue
  String,     // vaString / vaLString (declared with Text)
  Ident,      // an enumeration: vaIdent with one of Names
  Colour,     // vaIdent for a named colour, else an integer
  Set,        // vaSet with names from Names, one bit each
  Object,     // an owned object: its properties are written as "Name.Sub"
  Collection, // vaCollection of items
  Strings,    // vaList of strings
  Binary,     // vaBinary: bytes written and read by the class itself
  Component,  // vaIdent naming another component, resolved once all are read
  Event,      // vaIdent naming the bound handler
};

struct HTM_API TPropertyInfo {
  String name;
  TPropertyKind kind;
  std::optional<int64_t> ordinalDefault;  // Integer, Boolean, Ident, Colour, Set
  std::optional<String> stringDefault;    // String
  std::vector<String> names;              // Ident values / Set elements, by ordinal
  // Integer: values written as a name when they have one (character sets).
  std::vector<std::pair<int64_t, String>> valueNames;

  std::function<int64_t(TPersistent&)> getOrdinal;
  std::function<void(TPersistent&, int64_t)> setOrdinal;
  std::function<String(TPersistent&)> getString;
  std::function<void(TPersistent&, const String&)> setString;
  std::function<std::vector<String>(TPersistent&)> getStrings;
  std::function<void(TPersistent&, const std::vector<String>&)> setStrings;
  std::function<TPersistent*(TPersistent&)> getObject;  // Object, Collection
  std::function<bool(TPersistent&)> hasData;            // Binary: written only when true
  std::function<void(TPersistent&, TStream&)> readData;
  std::function<void(TPersistent&, TStream&)> writeData;
  std::function<TComponent*(TPersistent&)> getComponent;
  std::function<void(TPersistent&, TComponent*)> setComponent;
  std::function<bool(TPersistent&)> isBound;  // Event
  std::function<void(TPersistent&)> unbind;   // Event
  // When set and false, the property is not written whatever its value (a setting
  // taken from elsewhere, such as a control's colour from its parent).
  std::function<bool(TPersistent&)> isStored;
};

struct HTM_API TStreamClass {
  String name;
  std::type_index type = typeid(void);
  // Makes a new instance owned by owner; set for components that a reader creates.
  std::function<TComponent*(TComponent* owner)> create;
  // The components written as this one's children; by default a root writes the
  // components it owns and any other component writes none.
  std::function<std::vector<TComponent*>(TComponent&)> children;
  // Called by the reader for a component it created, stored under parent (the
  // component whose children it is read with), before its properties are read:
  // a control takes parent as its parent there. Unset: nothing is done.
  std::function<void(TComponent& child, TComponent& parent)> adopt;
  std::vector<TPropertyInfo> properties;

  const TPropertyInfo* Find(const String& propName) const;
};

// Registration replaces an earlier class of the same type or name.
HTM_API void RegisterStreamClass(TStreamClass cls);
HTM_API const TStreamClass* FindStreamClass(const String& name);
HTM_API const TStreamClass* FindStreamClass(std::type_index type);
// The class of obj's dynamic type; EReadError-free: null when not registered.
HTM_API const TStreamClass* StreamClassOf(const TPersistent& obj);

// The base registration that every component class inherits: Tag (default 0).
HTM_API void RegisterComponentStreamClass();

template <class T>
class TPropertyBuilder {
 public:
  explicit TPropertyBuilder(String className) {
    cls_.name = std::move(className);
    cls_.type = typeid(T);
    if constexpr (std::is_base_of_v<TComponent, T> && std::is_constructible_v<T, TComponent*>)
      cls_.create = [](TComponent* owner) -> TComponent* { return new T(owner); };
  }

  // Puts the properties of an already registered base class first and takes its
  // children and adopt hooks unless this class has its own.
  template <class Base>
  TPropertyBuilder& Inherit() {
    static_assert(std::is_base_of_v<Base, T>);
    if constexpr (std::is_same_v<Base, TComponent>) RegisterComponentStreamClass();
    if (const TStreamClass* base = FindStreamClass(typeid(Base))) {
      cls_.properties.insert(cls_.properties.end(), base->properties.begin(), base->properties.end());
      if (!cls_.children) cls_.children = base->children;
      if (!cls_.adopt) cls_.adopt = base->adopt;
    }
    return *this;
  }

  template <class G, class S>
  TPropertyBuilder& Integer(String name, G get, S set, std::optional<int64_t> def = std::nullopt) {
    return Ordinal(std::move(name), TPropertyKind::Integer, get, set, def);
  }
  template <class G, class S>
  TPropertyBuilder& Boolean(String name, G get, S set, std::optional<bool> def = std::nullopt) {
    return Ordinal(std::move(name), TPropertyKind::Boolean, get, set,
                   def ? std::optional<int64_t>(*def) : std::nullopt);
  }
  template <class G, class S>
  TPropertyBuilder& Colour(String name, G get, S set, std::optional<int64_t> def = std::nullopt) {
    return Ordinal(std::move(name), TPropertyKind::Colour, get, set, def);
  }
  // An enumeration whose ordinal i is written as names[i].
  template <class G, class S>
  TPropertyBuilder& Ident(String name, std::vector<String> names, G get, S set,
                          std::optional<int64_t> def = std::nullopt) {
    Ordinal(std::move(name), TPropertyKind::Ident, get, set, def);
    cls_.properties.back().names = std::move(names);
    return *this;
  }
  // A set whose bit i is written as names[i].
  template <class G, class S>
  TPropertyBuilder& Set(String name, std::vector<String> names, G get, S set,
                        std::optional<int64_t> def = std::nullopt) {
    Ordinal(std::move(name), TPropertyKind::Set, get, set, def);
    cls_.properties.back().names = std::move(names);
    return *this;
  }
  template <class G, class S>
  TPropertyBuilder& Text(String name, G get, S set, std::optional<String> def = std::nullopt) {
    TPropertyInfo& p = Add(std::move(name), TPropertyKind::String);
    p.stringDefault = std::move(def);
    p.getString = [get](TPersistent& o) { return String(std::invoke(get, Self(o))); };
    p.setString = [set](TPersistent& o, const String& v) { std::invoke(set, Self(o), v); };
    return *this;
  }
  template <class G, class S>
  TPropertyBuilder& Strings(String name, G get, S set) {
    TPropertyInfo& p = Add(std::move(name), TPropertyKind::Strings);
    p.getStrings = [get](TPersistent& o) { return std::vector<String>(std::invoke(get, Self(o))); };
    p.setStrings = [set](TPersistent& o, const std::vector<String>& v) { std::invoke(set, Self(o), v); };
    return *this;
  }
  // An object the instance owns; get returns it (or null).
  template <class G>
  TPropertyBuilder& Object(String name, G get) {
    TPropertyInfo& p = Add(std::move(name), TPropertyKind::Object);
    p.getObject = [get](TPersistent& o) -> TPersistent* { return std::invoke(get, Self(o)); };
    return *this;
  }
  // A collection the instance owns; reading fills it in place.
  template <class G>
  TPropertyBuilder& Collection(String name, G get) {
    TPropertyInfo& p = Add(std::move(name), TPropertyKind::Collection);
    p.getObject = [get](TPersistent& o) -> TPersistent* { return std::invoke(get, Self(o)); };
    return *this;
  }
  template <class H, class R, class W>
  TPropertyBuilder& Binary(String name, H hasData, R read, W write) {
    TPropertyInfo& p = Add(std::move(name), TPropertyKind::Binary);
    p.hasData = [hasData](TPersistent& o) { return bool(std::invoke(hasData, Self(o))); };
    p.readData = [read](TPersistent& o, TStream& s) { std::invoke(read, Self(o), &s); };
    p.writeData = [write](TPersistent& o, TStream& s) { std::invoke(write, Self(o), &s); };
    return *this;
  }
  template <class G, class S>
  TPropertyBuilder& Component(String name, G get, S set) {
    TPropertyInfo& p = Add(std::move(name), TPropertyKind::Component);
    p.getComponent = [get](TPersistent& o) -> TComponent* { return std::invoke(get, Self(o)); };
    p.setComponent = [set](TPersistent& o, TComponent* c) { std::invoke(set, Self(o), c); };
    return *this;
  }
  // An event held in a std::function member; written when bound, with the
  // handler name that the writer's OnFindMethodName gives.
  template <class E>
  TPropertyBuilder& Event(String name, E T::*member) {
    TPropertyInfo& p = Add(std::move(name), TPropertyKind::Event);
    p.isBound = [member](TPersistent& o) { return bool(Self(o).*member); };
    p.unbind = [member](TPersistent& o) { Self(o).*member = nullptr; };
    return *this;
  }
  // The integer property declared last writes these values by name, and reads the
  // names as well as numbers.
  TPropertyBuilder& ValueNames(std::vector<std::pair<int64_t, String>> names) {
    cls_.properties.back().valueNames = std::move(names);
    return *this;
  }
  // The property declared last is written only while stored(instance) is true.
  template <class P>
  TPropertyBuilder& StoredWhen(P stored) {
    cls_.properties.back().isStored = [stored](TPersistent& o) { return bool(std::invoke(stored, Self(o))); };
    return *this;
  }
  // Children written after this component's properties.
  TPropertyBuilder& Children(std::function<std::vector<TComponent*>(T&)> children) {
    cls_.children = [children](TComponent& c) { return children(static_cast<T&>(c)); };
    return *this;
  }

  // What the reader does with a new instance of this class stored under parent.
  TPropertyBuilder& Adopt(std::function<void(T& child, TComponent& parent)> adopt) {
    cls_.adopt = [adopt](TComponent& child, TComponent& parent) { adopt(static_cast<T&>(child), parent); };
    return *this;
  }

  TStreamClass Build() { return cls_; }

 private:
  static T& Self(TPersistent& o) { return static_cast<T&>(o); }
  TPropertyInfo& Add(String name, TPropertyKind kind) {
    TPropertyInfo p;
    p.name = std::move(name);
    p.kind = kind;
    cls_.properties.push_back(std::move(p));
    return cls_.properties.back();
  }
  template <class G, class S>
  TPropertyBuilder& Ordinal(String name, TPropertyKind kind, G get, S set, std::optional<int64_t> def) {
    TPropertyInfo& p = Add(std::move(name), kind);
    p.ordinalDefault = def;
    p.getOrdinal = [get](TPersistent& o) { return int64_t(std::invoke(get, Self(o))); };
    // Setters take their own type (int32_t, bool, TColor, ...); the value converts to it.
    p.setOrdinal = [set](TPersistent& o, int64_t v) { std::invoke(set, Self(o), v); };
    return *this;
  }

  TStreamClass cls_;
};
