#pragma once
// Reads binary form data into an existing root component: its properties, the
// components stored as its children (created by their registered classes, owned
// by the root and handed to their class's adopt hook with the component they are
// stored under), collections filled in place, and references to other components
// resolved by name once all exist; then every component read gets Loaded().
//
// Malformed or truncated data raises EReadError naming what was wrong, the
// property and component being read and the offset from the stream's start of the
// tag, name or value at fault ("Bad value tag 0x13 for property Items[0].Name of
// PictureContainer1 at offset 1234"); a failure of a class's own code while a
// value is set is raised the same way with its message. The components created by
// the failed read are freed again.
#include <functional>

#include "surface/core/Export.h"
#include "surface/streaming/Properties.h"

class HTM_API TReader {
 public:
  explicit TReader(TStream& stream) : stream_(stream) {}

  void ReadRootComponent(TComponent& root);

  // Binds the handler named handler to an event; false when there is no such handler.
  std::function<bool(TPersistent& instance, const String& event, const String& handler)> OnSetMethod;

  // Value primitives (exposed for tests and for classes that read their own data).
  TValueType ReadValue();
  TValueType PeekValue();
  int64_t ReadInteger();
  String ReadStr();
  String ReadString();
  String ReadIdent();

 private:
  struct TFixup {
    TPersistent* instance;
    const TPropertyInfo* property;
    String name;       // the property as written
    String component;  // the component it belongs to
    String target;     // the component named
    int64_t offset;    // where the name is stored
  };

  // Raises EReadError: what, then the property and component being read, then offset.
  [[noreturn]] void Fail(const String& what, int64_t offset);
  int64_t Offset() { return stream_.Position(); }
  void ReadBytes(void* buffer, size_t count, const char* what);
  int64_t Remaining();
  void ReadComponent(TComponent* parent, TComponent* existing, int depth);
  void ReadProperties(TPersistent& instance);
  void ReadProperty(TPersistent& instance);
  // name: the property as stored in the item or component (without "Items[2].").
  void ReadValueInto(TPersistent& instance, const TPropertyInfo& p, const String& name);
  // start: the offset of the collection's value tag.
  void ReadCollection(TCollection& collection, int depth, int64_t start);
  [[noreturn]] void BadTag(TValueType tag, int64_t offset);
  void SkipComponentFlags();
  void ResolveFixups();

  TStream& stream_;
  TComponent* root_ = nullptr;
  std::vector<TComponent*> created_;  // in creation order
  std::vector<TComponent*> loaded_;   // root first
  std::vector<TFixup> fixups_;
  std::vector<TCollection*> filled_;  // collections read so far
  int collectionDepth_ = 0;
  // What is being read, for error messages.
  String component_;       // name (or class) of the component
  String property_;        // the property as written, with its collection item ("Items[2].Name")
  String itemPrefix_;      // "Items[2]." while a collection item's properties are read
};
