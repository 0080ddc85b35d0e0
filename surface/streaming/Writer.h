#pragma once
// Writes components as binary form data: the signature, then per component its
// class name, its name, the properties that differ from their stored defaults
// (in declaration order, those of owned objects as "Object.Property"), a vaNull,
// its children and a closing vaNull.
#include <functional>

#include "surface/streaming/Properties.h"

class TWriter {
 public:
  explicit TWriter(TStream& stream) : stream_(stream) {}

  // Signature and root with everything below it.
  void WriteRootComponent(TComponent& root);
  void WriteComponent(TComponent& component);
  // The stored properties of instance, each name prefixed with prefix.
  void WriteProperties(TPersistent& instance, const String& prefix = "");

  // Value primitives.
  void WriteValue(TValueType type);
  void WriteInteger(int64_t value);  // the smallest of 8, 16 and 32 bits
  void WriteBoolean(bool value) { WriteValue(value ? vaTrue : vaFalse); }
  void WriteString(const String& value);  // vaString, or vaLString above 255 characters
  void WriteIdent(const String& ident);
  void WriteStr(const String& text);      // length byte and characters, no tag
  void WriteBinary(const std::function<void(TStream&)>& write);
  void WriteListBegin() { WriteValue(vaList); }
  void WriteListEnd() { WriteValue(vaNull); }

  // The name of the handler bound to an event; an event bound without a name
  // cannot be stored and raises EWriteError.
  std::function<String(TPersistent& instance, const String& event)> OnFindMethodName;

 private:
  void WriteProperty(TPersistent& instance, const TPropertyInfo& p, const String& prefix);
  void WriteCollection(TCollection& collection);
  TComponent* root_ = nullptr;
  TStream& stream_;
};
