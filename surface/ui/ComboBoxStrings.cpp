/*
 * Stores the texts and objects of a combo box and tells the box about each insertion, deletion,
 * clearing or text change once the list itself is up to date, since the box reads the new count
 * and items while it reacts.
 */
#include "surface/ui/ComboBoxStrings.h"

#include "surface/ui/ComboBox.h"

String TComboBoxStrings::Get(int index) const {
  if (index < 0 || index >= Count()) return String();
  const String& s = items_[size_t(index)].text;
  // A text of 4095 characters comes back whole; one of 5000 is cut to 4095.
  return s.size() < size_t(kBufferSize) ? s : s.substr(0, size_t(kBufferSize - 1));
}

TObject* TComboBoxStrings::GetObject(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return items_[size_t(index)].object;
}

void TComboBoxStrings::Put(int index, const String& s) {
  CheckIndex(index);
  items_[size_t(index)].text = s;
  combo_->ItemsChanged(TCustomComboBox::TItemChange::Changed, index);
}

void TComboBoxStrings::PutObject(int index, TObject* object) {
  CheckIndex(index);
  // The box is not told, because its own drawing uses only the texts.
  items_[size_t(index)].object = object;
}

void TComboBoxStrings::InsertObject(int index, const String& s, TObject* object) {
  CheckInsertIndex(index);
  items_.insert(items_.begin() + index, Entry{s, object});
  combo_->ItemsChanged(TCustomComboBox::TItemChange::Inserted, index);
}

void TComboBoxStrings::Delete(int index) {
  CheckIndex(index);
  items_.erase(items_.begin() + index);
  combo_->ItemsChanged(TCustomComboBox::TItemChange::Deleted, index);
}

void TComboBoxStrings::Clear() {
  items_.clear();
  combo_->ItemsChanged(TCustomComboBox::TItemChange::Cleared, -1);
}

void TComboBoxStrings::SetUpdateState(bool updating) { combo_->SetItemsUpdating(updating); }
