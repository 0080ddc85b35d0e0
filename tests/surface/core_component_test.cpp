/*
 * Checks that an owner frees its components and finds them by name whatever the case, and that a
 * component hears of removals both from one it asked about and from a sibling under the same
 * owner.
 */
#include <gtest/gtest.h>

#include <vector>

#include "surface/core/Component.h"

namespace {
struct Watcher : TComponent {
  using TComponent::TComponent;
  std::vector<TComponent*> removed;
  void Notification(TComponent* c, TOperation op) override {
    // Keeps the address only for comparison; the component is being destroyed and must not be used
    // later.
    if (op == opRemove) removed.push_back(c);
    TComponent::Notification(c, op);
  }
};
}  // namespace

TEST(Component, OwnerFreesWhatItOwnsAndFindsByName) {
  auto* owner = new TComponent(nullptr);
  auto* a = new TComponent(owner);
  a->SetName("Label1");
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(owner->FindComponent("LABEL1"), a);
  EXPECT_EQ(owner->FindComponent("Label2"), nullptr);
  delete owner;  // frees a too; the sanitizer build would report a leak otherwise
}

TEST(Component, FreeNotificationTellsTheLinkedComponent) {
  TComponent owner(nullptr);
  auto* watcher = new Watcher(&owner);
  // No owner in common: only the FreeNotification call links the two.
  auto* linked = new TComponent(nullptr);
  watcher->FreeNotification(linked);
  delete linked;
  ASSERT_EQ(watcher->removed.size(), 1u);
  EXPECT_EQ(watcher->removed[0], linked);
}

TEST(Component, SiblingsHearWhenAComponentLeavesTheOwner) {
  TComponent owner(nullptr);
  auto* watcher = new Watcher(&owner);
  auto* sibling = new TComponent(&owner);
  delete sibling;
  ASSERT_EQ(watcher->removed.size(), 1u);
  EXPECT_EQ(watcher->removed[0], sibling);
  EXPECT_EQ(owner.ComponentCount(), 1);
}
