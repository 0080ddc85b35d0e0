/*
 * Maintains two relations: a tree in which an owner deletes its children, and two-way links that
 * only carry notices. Destruction tells linked components, deletes children, then leaves the
 * owner, which passes the removal to its remaining children unless it is being destroyed too.
 */
#include "surface/core/Component.h"

#include <algorithm>

void TPersistent::Assign(const TPersistent*) {}

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  state_ |= csDestroying;
  // Tell everyone linked to us first, then free what we own (last created first).
  std::vector<TComponent*> linked;
  // Emptying the member first keeps a handler that calls RemoveFreeNotification from altering the
  // list being walked.
  linked.swap(freeNotifies_);
  for (TComponent* other : linked) {
    // If the back link stayed, other's destructor would later call into this freed object.
    auto& back = other->freeNotifies_;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
    other->Notification(this, opRemove);
  }
  while (!components_.empty()) {
    TComponent* child = components_.back();
    delete child;  // the child's destructor removes it from components_
  }
  if (owner_) owner_->RemoveComponent(this);
}

TComponent* TComponent::FindComponent(const String& name) const {
  if (name.empty()) return nullptr;
  String wanted = UpperCase(name);
  for (TComponent* c : components_)
    if (UpperCase(c->Name()) == wanted) return c;
  return nullptr;
}

void TComponent::FreeNotification(TComponent* other) {
  if (!other || other == this) return;
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), other) == freeNotifies_.end()) {
    freeNotifies_.push_back(other);
    // Stored on both sides, so whichever is destroyed first can reach the other.
    other->freeNotifies_.push_back(this);
  }
}

void TComponent::RemoveFreeNotification(TComponent* other) {
  if (!other) return;
  freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), other),
                      freeNotifies_.end());
  other->freeNotifies_.erase(
      std::remove(other->freeNotifies_.begin(), other->freeNotifies_.end(), this),
      other->freeNotifies_.end());
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component)
    for (TComponent* c : components_) c->Notification(component, operation);
}

void TComponent::InsertComponent(TComponent* child) {
  child->owner_ = this;
  components_.push_back(child);
}

// Runs from the child's destructor, when its derived parts are already gone, so Notification
// handlers should only compare the pointer.
void TComponent::RemoveComponent(TComponent* child) {
  components_.erase(std::remove(components_.begin(), components_.end(), child), components_.end());
  child->owner_ = nullptr;
  // Siblings hear about the removal, as linked components do.
  if (!(state_ & csDestroying)) Notification(child, opRemove);
}
