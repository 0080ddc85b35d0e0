/*
 * Keeps indexed texts with attached objects and reports changes to them, merged when they are
 * bracketed. TStrings writes searching, splitting, joining and copying in terms of virtual
 * primitives, and TStringList supplies those over a vector. Each TStringList mutation ends in
 * Changed, which either calls OnChange at once or, inside an update bracket, leaves a flag that
 * the outermost EndUpdate turns into one call.
 */
#include "surface/core/StringList.h"

// ---- TStrings ----------------------------------------------------------------

void TStrings::Put(int index, const String& s) {
  // The object must be fetched before Delete, which removes it together with the text.
  TObject* object = GetObject(index);
  Delete(index);
  InsertObject(index, s, object);
}

int TStrings::AddObject(const String& s, TObject* object) {
  int index = Count();
  InsertObject(index, s, object);
  return index;
}

void TStrings::AddStrings(const TStrings& source) {
  BeginUpdate();
  try {
    // If an insertion throws, entries already added stay, but the bracket is still closed so that
    // notifications resume.
    for (int i = 0; i < source.Count(); ++i) AddObject(source.Get(i), source.GetObject(i));
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

int TStrings::IndexOf(const String& s) const {
  String wanted = UpperCase(s);
  for (int i = 0; i < Count(); ++i)
    if (UpperCase(Get(i)) == wanted) return i;
  return -1;
}

int TStrings::IndexOfObject(const TObject* object) const {
  for (int i = 0; i < Count(); ++i)
    if (GetObject(i) == object) return i;
  return -1;
}

void TStrings::Exchange(int a, int b) {
  if (a == b) return;
  String textA = Get(a);
  TObject* objectA = GetObject(a);
  BeginUpdate();
  // Position a is overwritten first, which is why its text and object were saved above; b is still
  // intact here.
  Put(a, Get(b));
  PutObject(a, GetObject(b));
  Put(b, textA);
  PutObject(b, objectA);
  EndUpdate();
}

String TStrings::Text() const {
  String out;
  for (int i = 0; i < Count(); ++i) {
    out += Get(i);
    out += "\r\n";
  }
  return out;
}

void TStrings::SetText(const String& text) {
  BeginUpdate();
  try {
    Clear();
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find_first_of("\r\n", start);
      if (end == String::npos) {
        Add(text.substr(start));
        break;
      }
      Add(text.substr(start, end - start));
      start = end + 1;
      // CR LF counts as one break, while other breaks in a row give empty entries: "a\r\n\nb"
      // becomes "a", "" and "b". A break at the very end adds no entry, so the output of Text()
      // splits back into the same number of entries if none contains a break.
      if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::Assign(const TPersistent* source) {
  auto* strings = dynamic_cast<const TStrings*>(source);
  // The cast gives null both for a null source, which is ignored, and for an object of another
  // type, which raises EInvalidCast.
  if (!strings) {
    if (source) throw EInvalidCast();
    return;
  }
  // Without this test, Clear would empty the source as well.
  if (strings == this) return;
  BeginUpdate();
  try {
    Clear();
    AddStrings(*strings);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) throw EStringListError();
}

void TStrings::CheckInsertIndex(int index) const {
  if (index < 0 || index > Count()) throw EStringListError();
}

void TStrings::BeginUpdate() {
  if (updateCount_++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
  // Brackets nest, and only the outermost one signals; an EndUpdate without a BeginUpdate does
  // nothing.
  if (updateCount_ > 0 && --updateCount_ == 0) SetUpdateState(false);
}

// ---- TStringList -------------------------------------------------------------

void TStringList::Changed() {
  if (UpdateCount() > 0) {
    pendingChange_ = true;
    return;
  }
  if (OnChange) OnChange(this);
}

void TStringList::SetUpdateState(bool updating) {
  if (!updating && pendingChange_) {
    // Cleared before the handler runs, so a bracket opened inside the handler does not report the
    // same change again.
    pendingChange_ = false;
    if (OnChange) OnChange(this);
  }
}

String TStringList::Get(int index) const {
  CheckIndex(index);
  return items_[size_t(index)].text;
}

TObject* TStringList::GetObject(int index) const {
  CheckIndex(index);
  return items_[size_t(index)].object;
}

void TStringList::Put(int index, const String& s) {
  CheckIndex(index);
  items_[size_t(index)].text = s;
  Changed();
}

void TStringList::PutObject(int index, TObject* object) {
  CheckIndex(index);
  items_[size_t(index)].object = object;
  Changed();
}

void TStringList::InsertObject(int index, const String& s, TObject* object) {
  CheckInsertIndex(index);
  items_.insert(items_.begin() + index, Entry{s, object});
  Changed();
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  items_.erase(items_.begin() + index);
  Changed();
}

void TStringList::Clear() {
  if (items_.empty()) return;
  items_.clear();
  Changed();
}
