/*
 * Gives the component ownership tree and the string lists their behaviour. Components own others
 * through components_ and owner_, and a registry of live objects lets code ask whether a pointer
 * still stands for one. TStrings builds nearly all its operations, from text and comma text to
 * name=value lines, on a few virtual calls such as Get, Insert and Delete, so a subclass need
 * supply only those. TStringList adds storage, sorting, duplicate rules and change events; its
 * edits run between Changing and Changed, and BeginUpdate with EndUpdate folds many of them into
 * one OnChange.
 */
#include "platform/ui/Classes.h"

#include <algorithm>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unordered_set>

#include "platform/sys/Files.h"
#include "platform/sys/WholeFile.h"

namespace {
std::unordered_set<const TComponent*>& LiveComponents() {
  // Made at first use, so a component built during static initialisation in another source file
  // finds it ready. It has no lock: components must not be made, destroyed or looked up on two
  // threads at once.
  static std::unordered_set<const TComponent*> live;
  return live;
}

std::wstring Lower(const std::wstring& s) {
  std::wstring r = s;
  for (auto& ch : r) ch = static_cast<wchar_t>(std::towlower(ch));
  return r;
}
}  // namespace

Exception::Exception(const UnicodeString& msg) : Message(msg), utf8_(WideToUtf8(msg)) {}

void CheckListIndex(int i, int count) {
  if (i < 0 || i >= count) throw Exception(L"List index out of bounds (" + std::to_wstring(i) + L")");
}

// ---------------------------------------------------------------- TComponent

TComponent::TComponent(TComponent* AOwner) {
  LiveComponents().insert(this);
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  destroying_ = true;
  // Tell those who asked, then drop our own requests.
  auto notifies = std::move(freeNotifies_);
  // The list was moved to a local first, so a Notification that calls RemoveFreeNotification
  // cannot disturb the loop.
  freeNotifies_.clear();
  for (TComponent* c : notifies) {
    // By now the derived parts of this object are gone, so a receiver may use the pointer to
    // compare and forget, not to call the derived class.
    if (IsAlive(c) && !c->destroying_) c->Notification(this, opRemove);
    // Asked again because the Notification just made may have deleted c.
    if (IsAlive(c)) {
      auto& v = c->freeNotifies_;
      v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
  }
  DestroyComponents();
  if (owner_) {
    TComponent* o = owner_;
    // Unlinked before the owner is told, so the owner's Notification no longer finds this
    // component in its list. An owner that is itself being destroyed is not told.
    o->RemoveComponent(this);
    if (!o->destroying_) o->Notification(this, opRemove);
  }
  // Last of all, so IsAlive stays true for this object while the notifications run and the
  // children are destroyed.
  LiveComponents().erase(this);
}

bool TComponent::IsAlive(const TComponent* c) { return c && LiveComponents().count(c) != 0; }

TComponent* TComponent::GetComponents(int i) const {
  CheckListIndex(i, GetComponentCount());
  return components_[static_cast<size_t>(i)];
}

int TComponent::GetComponentIndex() const {
  if (!owner_) return -1;
  auto& v = owner_->components_;
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

TComponent* TComponent::FindComponent(const UnicodeString& name) const {
  // Unnamed components have an empty name, so without this check an empty search would return the
  // first of them.
  if (name.empty()) return nullptr;
  std::wstring n = Lower(name);
  for (TComponent* c : components_)
    if (Lower(c->name_) == n) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* c) {
  if (!c || c->owner_ == this) return;
  // A component has one owner at most: it leaves the old list before it joins the new one.
  if (c->owner_) c->owner_->RemoveComponent(c);
  components_.push_back(c);
  c->owner_ = this;
}

void TComponent::RemoveComponent(TComponent* c) {
  auto it = std::find(components_.begin(), components_.end(), c);
  if (it != components_.end()) components_.erase(it);
  if (c && c->owner_ == this) c->owner_ = nullptr;
}

void TComponent::DestroyComponents() {
  // Last created first, as each one removes itself from the list.
  while (!components_.empty()) {
    // Each child is unlinked before it is deleted, so its destructor finds no owner and neither
    // edits this list nor notifies this object. The last entry is read afresh each round, which
    // also copes with a child whose destructor deletes a sibling.
    TComponent* c = components_.back();
    components_.pop_back();
    c->owner_ = nullptr;
    delete c;
  }
}

void TComponent::FreeNotification(TComponent* c) {
  if (!c || c == this) return;
  // The link is stored on both sides, each pair once, so whichever of the two dies first tells the
  // other and takes itself off its list.
  if (std::find(c->freeNotifies_.begin(), c->freeNotifies_.end(), this) == c->freeNotifies_.end())
    c->freeNotifies_.push_back(this);
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), c) == freeNotifies_.end())
    freeNotifies_.push_back(c);
}

void TComponent::RemoveFreeNotification(TComponent* c) {
  if (!c) return;
  c->freeNotifies_.erase(std::remove(c->freeNotifies_.begin(), c->freeNotifies_.end(), this),
                         c->freeNotifies_.end());
  freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), c), freeNotifies_.end());
}

void TComponent::Notification(TComponent*, TOperation) {}

// ------------------------------------------------------------------ TStrings

void TStrings::Put(int i, const UnicodeString& s) {
  // Read before Delete takes the line away, so the new text keeps the old line's object.
  TObject* o = GetObject(i);
  BeginUpdate();
  Delete(i);
  InsertObject(i, s, o);
  EndUpdate();
}

TObject* TStrings::GetObject(int) const { return nullptr; }
void TStrings::PutObject(int, TObject*) {}

void TStrings::InsertObject(int i, const UnicodeString& s, TObject* o) {
  Insert(i, s);
  PutObject(i, o);
}

int TStrings::Add(const UnicodeString& s) {
  int i = GetCount();
  Insert(i, s);
  return i;
}

int TStrings::AddObject(const UnicodeString& s, TObject* o) {
  // Add returns where the string really went, which in a sorted list need not be the end; the
  // object must follow that index.
  int i = Add(s);
  PutObject(i, o);
  return i;
}

void TStrings::AddStrings(const TStrings* other) {
  if (!other) return;
  BeginUpdate();
  for (int i = 0; i < other->GetCount(); ++i) AddObject(other->Get(i), other->GetObject(i));
  EndUpdate();
}

void TStrings::Assign(const TStrings* other) {
  // Without this check Clear would empty the source before it is copied. A null source leaves the
  // list empty, as AddStrings then adds nothing.
  if (other == this) return;
  BeginUpdate();
  Clear();
  AddStrings(other);
  EndUpdate();
}

int TStrings::IndexOf(const UnicodeString& s) const {
  std::wstring n = Lower(s);
  for (int i = 0; i < GetCount(); ++i)
    if (Lower(Get(i)) == n) return i;
  return -1;
}

int TStrings::IndexOfObject(const TObject* o) const {
  for (int i = 0; i < GetCount(); ++i)
    if (GetObject(i) == o) return i;
  return -1;
}

void TStrings::Exchange(int a, int b) {
  UnicodeString sa = Get(a), sb = Get(b);
  TObject* oa = GetObject(a);
  TObject* ob = GetObject(b);
  BeginUpdate();
  Put(a, sb);
  PutObject(a, ob);
  Put(b, sa);
  PutObject(b, oa);
  EndUpdate();
}

void TStrings::Move(int from, int to) {
  if (from == to) return;
  UnicodeString s = Get(from);
  TObject* o = GetObject(from);
  BeginUpdate();
  Delete(from);
  // The target index counts after the removal: moving 0 to 2 in A B C D gives B C D and then B C A
  // D.
  InsertObject(to, s, o);
  EndUpdate();
}

UnicodeString TStrings::GetText() const {
  UnicodeString r;
  for (int i = 0; i < GetCount(); ++i) {
    r += Get(i);
    // The last line gets its line break too, so a and b give "a\r\nb\r\n" and a list with one
    // empty line differs from an empty list.
    r += L"\r\n";
  }
  return r;
}

void TStrings::SetText(UnicodeString text) {
  BeginUpdate();
  Clear();
  size_t start = 0;
  while (start < text.size()) {
    // CR, LF and the pair CR LF each end one line. "a\r\n\r\nb" gives a, an empty line and b,
    // while a break at the very end adds no further line, so the result of GetText reads back as
    // the same lines.
    size_t p = text.find_first_of(L"\r\n", start);
    if (p == UnicodeString::npos) {
      Add(text.substr(start));
      break;
    }
    Add(text.substr(start, p - start));
    if (text[p] == L'\r' && p + 1 < text.size() && text[p + 1] == L'\n') ++p;
    start = p + 1;
  }
  EndUpdate();
}

UnicodeString TStrings::GetCommaText() const {
  UnicodeString r;
  for (int i = 0; i < GetCount(); ++i) {
    if (i) r += L',';
    UnicodeString s = Get(i);
    // An empty string is quoted so that it survives reading back: one empty line gives "" in
    // quotes, an empty list gives nothing. Inside quotes a quote is doubled, so x"y becomes
    // "x""y".
    bool quote = s.empty() || s.find_first_of(L" ,\"") != UnicodeString::npos;
    if (!quote) {
      r += s;
      continue;
    }
    r += L'"';
    for (wchar_t ch : s) {
      if (ch == L'"') r += L'"';
      r += ch;
    }
    r += L'"';
  }
  return r;
}

void TStrings::SetCommaText(UnicodeString text) {
  BeginUpdate();
  Clear();
  size_t i = 0;
  const size_t n = text.size();
  // Outside quotes a space separates items just as a comma does: a b,"c d" gives a, b and c d. Two
  // commas in a row give an empty item, and a comma at the end adds none.
  while (i < n) {
    while (i < n && text[i] == L' ') ++i;
    if (i >= n) break;
    UnicodeString item;
    if (text[i] == L'"') {
      ++i;
      while (i < n) {
        if (text[i] == L'"') {
          // A doubled quote stands for one quote in the item; a single one ends it. Without a
          // closing quote the item runs to the end of the text.
          if (i + 1 < n && text[i + 1] == L'"') {
            item += L'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += text[i++];
      }
      while (i < n && text[i] != L',') ++i;
    } else {
      while (i < n && text[i] != L',' && text[i] != L' ') item += text[i++];
      while (i < n && text[i] == L' ') ++i;
    }
    Add(item);
    if (i < n && text[i] == L',') ++i;
  }
  EndUpdate();
}

UnicodeString TStrings::GetNames(int i) const {
  UnicodeString s = Get(i);
  // Split at the first equals sign, as in ValueFromIndex: a=b=c has the name a and the value b=c.
  // A line without the sign has neither.
  size_t p = s.find(L'=');
  return p == UnicodeString::npos ? UnicodeString() : s.substr(0, p);
}

UnicodeString TStrings::ValueFromIndex(int i) const {
  UnicodeString s = Get(i);
  size_t p = s.find(L'=');
  return p == UnicodeString::npos ? UnicodeString() : s.substr(p + 1);
}

int TStrings::IndexOfName(const UnicodeString& name) const {
  std::wstring n = Lower(name);
  for (int i = 0; i < GetCount(); ++i) {
    UnicodeString s = Get(i);
    size_t p = s.find(L'=');
    if (p != UnicodeString::npos && Lower(s.substr(0, p)) == n) return i;
  }
  return -1;
}

UnicodeString TStrings::GetValue(const UnicodeString& name) const {
  int i = IndexOfName(name);
  return i < 0 ? UnicodeString() : ValueFromIndex(i);
}

void TStrings::SetValue(const UnicodeString& name, const UnicodeString& value) {
  int i = IndexOfName(name);
  // An empty value removes the line. GetValue returns an empty string for a missing name, so a
  // reader by name sees the value just set.
  if (value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  if (i < 0)
    Add(name + L"=" + value);
  else
    Put(i, name + L"=" + value);
}

bool TStrings::LoadFromFile(const UnicodeString& path) {
  std::ifstream f(WideToUtf8(path), std::ios::binary);
  // Returns before the list is touched, so a file that cannot be opened leaves the old lines in
  // place.
  if (!f) return false;
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::wstring text;
  // FF FE at the start marks UTF-16 with the low byte first: 41 00 becomes 0x0041. All else is
  // read as UTF-8, with its own three-byte mark skipped. The casts matter because char may be
  // signed, and 0xFF would then never compare equal.
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    std::u16string u;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      u += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                 (static_cast<unsigned char>(bytes[i + 1]) << 8));
    text = Utf16ToWide(u);
  } else {
    size_t start = 0;
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF)
      start = 3;
    text = Utf8ToWide(std::string_view(bytes).substr(start));
  }
  SetText(text);
  return true;
}

bool TStrings::SaveToFile(const UnicodeString& path) const {
  // Written as UTF-8 without a mark, which LoadFromFile reads back as UTF-8.
  const std::string data = WideToUtf8(GetText());
  return WriteWholeFile(path, data.data(), data.size());
}

// --------------------------------------------------------------- TItemStrings

UnicodeString TItemStrings::Get(int i) const {
  CheckListIndex(i, GetCount());
  return items_[static_cast<size_t>(i)].s;
}

TObject* TItemStrings::GetObject(int i) const {
  CheckListIndex(i, GetCount());
  return items_[static_cast<size_t>(i)].o;
}

// --------------------------------------------------------------- TStringList

TStringList::~TStringList() {
  if (OwnsObjects)
    for (auto& it : items_) delete it.o;
}

int TStringList::Compare(const UnicodeString& a, const UnicodeString& b) const {
  // Sort, Find and the unsorted IndexOf all compare through here, so order and equality agree. A
  // sorted list must stay in this order, or Find's binary search misses entries.
  if (CaseSensitive) return a.compare(b);
  return Lower(a).compare(Lower(b));
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::Changed() {
  if (UpdateCount() > 0) {
    // Inside an update the change is only noted; EndUpdate reports it once, however many edits
    // there were.
    pendingChange_ = true;
    return;
  }
  if (OnChange) OnChange(this);
}

void TStringList::EndUpdate() {
  TStrings::EndUpdate();
  if (UpdateCount() == 0 && pendingChange_) {
    // Cleared before the event, so a handler that opens and closes an update of its own does not
    // set off a second report of the same change.
    pendingChange_ = false;
    if (OnChange) OnChange(this);
  }
}

void TStringList::Put(int i, const UnicodeString& s) {
  CheckListIndex(i, GetCount());
  Changing();
  items_[static_cast<size_t>(i)].s = s;
  Changed();
}

void TStringList::PutObject(int i, TObject* o) {
  CheckListIndex(i, GetCount());
  Changing();
  items_[static_cast<size_t>(i)].o = o;
  Changed();
}

void TStringList::Insert(int i, const UnicodeString& s) { InsertObject(i, s, nullptr); }

void TStringList::InsertObject(int i, const UnicodeString& s, TObject* o) {
  // An index equal to the count is valid here and appends, which CheckListIndex alone would
  // refuse; it is called only to throw its error.
  if (i < 0 || i > GetCount()) CheckListIndex(i, GetCount());
  Changing();
  items_.insert(items_.begin() + i, Item{s, o});
  Changed();
}

int TStringList::Add(const UnicodeString& s) {
  if (!sorted_) {
    int i = GetCount();
    InsertObject(i, s, nullptr);
    return i;
  }
  int idx = 0;
  // Find sets idx even when the string is missing, to the place that keeps the order. A duplicate
  // that is accepted goes in at that same index.
  if (Find(s, idx)) {
    if (Duplicates == dupIgnore) return idx;
    if (Duplicates == dupError) throw Exception(L"String list does not allow duplicates");
  }
  InsertObject(idx, s, nullptr);
  return idx;
}

void TStringList::Delete(int i) {
  CheckListIndex(i, GetCount());
  Changing();
  if (OwnsObjects) delete items_[static_cast<size_t>(i)].o;
  items_.erase(items_.begin() + i);
  Changed();
}

void TStringList::Clear() {
  // An empty list raises no events, since nothing changes.
  if (items_.empty()) return;
  Changing();
  if (OwnsObjects)
    for (auto& it : items_) delete it.o;
  items_.clear();
  Changed();
}

int TStringList::IndexOf(const UnicodeString& s) const {
  if (sorted_) {
    int idx = 0;
    return Find(s, idx) ? idx : -1;
  }
  for (int i = 0; i < GetCount(); ++i)
    if (Compare(items_[static_cast<size_t>(i)].s, s) == 0) return i;
  return -1;
}

void TStringList::Exchange(int a, int b) {
  CheckListIndex(a, GetCount());
  CheckListIndex(b, GetCount());
  Changing();
  std::swap(items_[static_cast<size_t>(a)], items_[static_cast<size_t>(b)]);
  Changed();
}

void TStringList::SetSorted(bool v) {
  if (v == sorted_) return;
  // Sorted before the flag is set, as Add and IndexOf rely on the order once it is true. Turning
  // the flag off leaves the lines where they are.
  if (v) Sort();
  sorted_ = v;
}

// Binary search; the list must already be in Compare's order. When the string is missing, index is
// where it belongs: for bb in a, b, c the search ends with lo at 2.
bool TStringList::Find(const UnicodeString& s, int& index) const {
  int lo = 0, hi = GetCount() - 1;
  bool found = false;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = Compare(items_[static_cast<size_t>(mid)].s, s);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        // Without duplicates the first hit is final: lo at mid and hi below it end the loop. With
        // dupAccept the search goes on to the left and ends at the first equal entry: b in a, b,
        // b, c hits 1, looks at 0 and returns 1.
        if (Duplicates != dupAccept) lo = mid;
      }
    }
  }
  index = lo;
  return found;
}

void TStringList::Sort() {
  Changing();
  // A stable sort, so strings that compare equal, such as those that differ only in case, keep
  // their order.
  std::stable_sort(items_.begin(), items_.end(),
                   [this](const Item& a, const Item& b) { return Compare(a.s, b.s) < 0; });
  Changed();
}

void TStringList::CustomSort(const std::function<int(TStringList*, int, int)>& compare) {
  // Sort an index permutation with the caller's comparison of positions.
  std::vector<int> idx(items_.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
  // The comparison is given positions in the list, so items_ must not move until the sort is done.
  // For lines c, a, b the permutation becomes 1, 2, 0, and the lines are then copied out in that
  // order.
  std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) { return compare(this, a, b) < 0; });
  std::vector<Item> sorted;
  sorted.reserve(items_.size());
  for (int i : idx) sorted.push_back(items_[static_cast<size_t>(i)]);
  Changing();
  items_ = std::move(sorted);
  Changed();
}
