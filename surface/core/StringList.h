#pragma once
// String lists: texts with an attached object each (not owned), addressed by
// 0-based index.
#include <functional>
#include <vector>

#include "surface/core/Component.h"
#include "surface/core/Exception.h"
#include "surface/core/Export.h"

class HTM_API EStringListError : public Exception {
 public:
  EStringListError() : Exception("List index out of bounds") {}
};

// The abstract list. Subclasses keep the entries; the rest is built on the
// virtual primitives.
class HTM_API TStrings : public TPersistent {
 public:
  virtual int Count() const = 0;
  virtual String Get(int index) const = 0;
  virtual TObject* GetObject(int index) const = 0;
  // Replaces the text at `index`; the object attached to that position stays.
  virtual void Put(int index, const String& s);
  virtual void PutObject(int index, TObject* object) = 0;
  virtual void InsertObject(int index, const String& s, TObject* object) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;

  String operator[](int index) const { return Get(index); }
  String Strings(int index) const { return Get(index); }
  TObject* Objects(int index) const { return GetObject(index); }

  int Add(const String& s) { return AddObject(s, nullptr); }
  virtual int AddObject(const String& s, TObject* object);
  void Insert(int index, const String& s) { InsertObject(index, s, nullptr); }
  void AddStrings(const TStrings& source);
  // Index of the first entry equal to s (case-insensitive for A-Z), -1 when none.
  int IndexOf(const String& s) const;
  int IndexOfObject(const TObject* object) const;
  void Exchange(int a, int b);

  // All entries, each followed by a line break; assigning splits at CR, LF or CR LF.
  String Text() const;
  void SetText(const String& text);

  // Clears the list and copies every text with its object from source.
  void Assign(const TPersistent* source) override;
  void Assign(const TStrings& source) { Assign(static_cast<const TPersistent*>(&source)); }

  // Changes between BeginUpdate and the matching EndUpdate report once, at the end.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return updateCount_; }

 protected:
  virtual void SetUpdateState(bool /*updating*/) {}
  // Raise EStringListError for an index that names no entry or, for an insertion,
  // a position outside 0..Count().
  void CheckIndex(int index) const;
  void CheckInsertIndex(int index) const;

 private:
  int updateCount_ = 0;
};

class HTM_API TStringList : public TStrings {
 public:
  TStringList() = default;
  TStringList(const TStringList&) = delete;
  TStringList& operator=(const TStringList&) = delete;

  int Count() const override { return int(items_.size()); }
  String Get(int index) const override;
  TObject* GetObject(int index) const override;
  void Put(int index, const String& s) override;
  void PutObject(int index, TObject* object) override;
  void InsertObject(int index, const String& s, TObject* object) override;
  void Delete(int index) override;
  void Clear() override;

  // Raised after every change (once per BeginUpdate/EndUpdate bracket).
  TNotifyEvent OnChange;

 protected:
  void SetUpdateState(bool updating) override;

 private:
  struct Entry {
    String text;
    TObject* object = nullptr;
  };
  void Changed();

  std::vector<Entry> items_;
  bool pendingChange_ = false;
};
