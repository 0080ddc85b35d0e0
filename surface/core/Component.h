#pragma once
// Components: named objects owned by another component, told when a linked
// component goes away.
#include <functional>
#include <string>
#include <vector>

#include "surface/core/Export.h"
#include "surface/core/Strings.h"

class HTM_API TObject {
 public:
  virtual ~TObject() = default;
};

// An object whose content can be copied from another object.
class HTM_API TPersistent : public TObject {
 public:
  virtual void Assign(const TPersistent* source);
};

using TNotifyEvent = std::function<void(TObject* sender)>;

enum class TOperation { opInsert, opRemove };
constexpr TOperation opInsert = TOperation::opInsert;
constexpr TOperation opRemove = TOperation::opRemove;

enum TComponentStateFlag : unsigned {
  csLoading = 1u << 0,
  csReading = 1u << 1,
  csDesigning = 1u << 2,
  csDestroying = 1u << 3,
};

class HTM_API TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  const String& Name() const { return name_; }
  void SetName(const String& name) { name_ = name; }
  int32_t Tag() const { return tag_; }
  void SetTag(int32_t tag) { tag_ = tag; }

  unsigned ComponentState() const { return state_; }
  bool InState(unsigned flags) const { return (state_ & flags) != 0; }
  void SetDesigning(bool on) { SetStateFlag(csDesigning, on); }
  void SetStateFlag(unsigned flag, bool on) { state_ = on ? (state_ | flag) : (state_ & ~flag); }

  int ComponentCount() const { return int(components_.size()); }
  TComponent* Components(int i) const { return components_[size_t(i)]; }
  TComponent* FindComponent(const String& name) const;

  // Asks `other` to tell this component (Notification opRemove) when it is destroyed.
  void FreeNotification(TComponent* other);
  void RemoveFreeNotification(TComponent* other);

  // Called once all components of a stored form have been read.
  virtual void Loaded() {}

 protected:
  // Told about components being inserted into or removed from the owner,
  // and about linked components that are being destroyed.
  virtual void Notification(TComponent* component, TOperation operation);

 private:
  void InsertComponent(TComponent* child);
  void RemoveComponent(TComponent* child);

  TComponent* owner_ = nullptr;
  String name_;
  int32_t tag_ = 0;
  unsigned state_ = 0;
  std::vector<TComponent*> components_;    // owned
  std::vector<TComponent*> freeNotifies_;  // linked, not owned
};
