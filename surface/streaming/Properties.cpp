/*
 * Keeps one table of streamable classes, searched by upper-cased name or by C++ type. The table
 * owns its entries and both maps point into them. Registering a class again overwrites its entry
 * in place, so class pointers handed out earlier stay valid and show the new contents, but
 * pointers to its old properties do not survive.
 */
#include "surface/streaming/Properties.h"

#include <map>
#include <memory>

#include "surface/streaming/SameText.h"

namespace {
struct TRegistry {
  std::vector<std::unique_ptr<TStreamClass>> classes;
  std::map<String, TStreamClass*> byName;  // upper-cased
  std::map<std::type_index, TStreamClass*> byType;
};

// Built on the first call, so classes can register from static initialisers in other source files.
TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}
}  // namespace

const TPropertyInfo* TStreamClass::Find(const String& propName) const {
  // Property names are matched without regard to case, as component names are.
  for (const TPropertyInfo& p : properties)
    if (SameText(p.name, propName)) return &p;
  return nullptr;
}

void RegisterStreamClass(TStreamClass cls) {
  TRegistry& r = Registry();
  // Taken before cls is moved from below. A match by type wins over one by name, so a class
  // registered under a new name keeps its slot.
  String key = UpperCase(cls.name);
  auto byType = r.byType.find(cls.type);
  auto byName = r.byName.find(key);
  TStreamClass* slot = byType != r.byType.end() ? byType->second
                       : byName != r.byName.end() ? byName->second
                                                  : nullptr;
  if (!slot) {
    r.classes.push_back(std::make_unique<TStreamClass>());
    slot = r.classes.back().get();
  } else {
    // Drop both old keys before the slot takes its new ones.
    for (auto it = r.byName.begin(); it != r.byName.end();)
      it = it->second == slot ? r.byName.erase(it) : std::next(it);
    for (auto it = r.byType.begin(); it != r.byType.end();)
      it = it->second == slot ? r.byType.erase(it) : std::next(it);
  }
  *slot = std::move(cls);
  r.byName[key] = slot;
  r.byType[slot->type] = slot;
}

const TStreamClass* FindStreamClass(const String& name) {
  TRegistry& r = Registry();
  auto it = r.byName.find(UpperCase(name));
  return it == r.byName.end() ? nullptr : it->second;
}

const TStreamClass* FindStreamClass(std::type_index type) {
  TRegistry& r = Registry();
  auto it = r.byType.find(type);
  return it == r.byType.end() ? nullptr : it->second;
}

// The type must match exactly: an instance of an unregistered subclass gives null even when its
// base class is registered.
const TStreamClass* StreamClassOf(const TPersistent& obj) { return FindStreamClass(typeid(obj)); }

void RegisterComponentStreamClass() {
  if (FindStreamClass(typeid(TComponent))) return;
  RegisterStreamClass(TPropertyBuilder<TComponent>("TComponent")
                          .Integer("Tag", &TComponent::Tag, &TComponent::SetTag, 0)
                          .Build());
}
