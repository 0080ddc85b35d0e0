/*
 * Holds one process-wide table of byte ranges, keyed by type and upper-cased name. Registration
 * fills it and FindResource searches it, both under the table's mutex; TResourceStream turns a
 * failed search into an exception.
 */
#include "surface/resources/Resources.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

// Empty because a module is told apart by its address alone.
struct TModule {};

namespace {
TModule programModule;

struct TResourceTable {
  std::mutex lock;  // registration runs during static initialisation, lookups later
  std::map<std::pair<int, std::string>, TResourceBytes> entries;
};

// Constructed on first use, so registrations from any translation unit find it ready.
TResourceTable& Table() {
  static TResourceTable table;
  return table;
}
}  // namespace

const HINSTANCE HInstance = &programModule;

void RegisterResource(std::string_view name, int type, const uint8_t* data, size_t size) {
  TResourceTable& table = Table();
  std::lock_guard guard(table.lock);
  table.entries[{type, UpperCase(name)}] = TResourceBytes{data, size};
}

const TResourceBytes* FindResource(HINSTANCE instance, std::string_view name, int type) {
  if (instance != HInstance) return nullptr;
  TResourceTable& table = Table();
  std::lock_guard guard(table.lock);
  auto it = table.entries.find({type, UpperCase(name)});
  // Map entries stay put when others are added, so this pointer outlives the lock; registering the
  // same key again overwrites what it points to.
  return it == table.entries.end() ? nullptr : &it->second;
}

TResourceStream::TResourceStream(HINSTANCE instance, std::string_view name, int type) {
  const TResourceBytes* bytes = FindResource(instance, name, type);
  if (!bytes) throw EResNotFound("Resource " + std::string(name) + " not found");
  SetPointer(bytes->data, bytes->size);
}
