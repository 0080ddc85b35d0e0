#pragma once
// Reads binary form data into an existing root component: its properties, the
// components stored as its children (created by their registered classes and
// owned by the root), collections filled in place, and references to other
// components resolved by name once all exist; then every component read gets
// Loaded().
//
// Malformed or truncated data raises EReadError naming what was wrong; the
// components created by the failed read are freed again.
#include <functional>

#include "surface/streaming/Properties.h"

class TReader {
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
    String name;      // the property as written
    String target;    // the component named
  };

  void ReadBytes(void* buffer, size_t count, const char* what);
  int64_t Remaining();
  void ReadComponent(TComponent* root, TComponent* existing, int depth);
  void ReadProperties(TPersistent& instance, const String& where);
  void ReadProperty(TPersistent& instance, const String& where);
  void ReadValueInto(TPersistent& instance, const TPropertyInfo& p, const String& name);
  void ReadCollection(TCollection& collection, const String& name, int depth);
  [[noreturn]] void BadTag(TValueType tag, const String& name);
  void SkipComponentFlags();

  TStream& stream_;
  TComponent* root_ = nullptr;
  std::vector<TComponent*> created_;  // in creation order
  std::vector<TComponent*> loaded_;   // root first
  std::vector<TFixup> fixups_;
  std::vector<TCollection*> filled_;  // collections read so far
  int collectionDepth_ = 0;
};
