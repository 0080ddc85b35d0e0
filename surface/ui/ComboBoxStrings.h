#pragma once
// The item list of a combo box. Reading is lenient, as the window's item
// buffer is: an index outside the list reads as empty, and a text reads at
// most 4095 characters (a 4096-byte buffer with its terminating zero).
#include <vector>

#include "surface/core/Export.h"
#include "surface/core/StringList.h"

class TCustomComboBox;

class HTM_API TComboBoxStrings : public TStrings {
 public:
  static constexpr int kBufferSize = 4096;

  explicit TComboBoxStrings(TCustomComboBox* combo) : combo_(combo) {}

  int Count() const override { return int(items_.size()); }
  String Get(int index) const override;
  TObject* GetObject(int index) const override;
  void Put(int index, const String& s) override;
  void PutObject(int index, TObject* object) override;
  void InsertObject(int index, const String& s, TObject* object) override;
  void Delete(int index) override;
  void Clear() override;

  // The whole stored text, without the buffer's limit.
  const String& RawText(int index) const { return items_[size_t(index)].text; }

 protected:
  void SetUpdateState(bool updating) override;

 private:
  struct Entry {
    String text;
    TObject* object = nullptr;
  };
  TCustomComboBox* combo_;
  std::vector<Entry> items_;
};
