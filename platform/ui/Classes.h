// Base classes of the window layer in VCL terms: TObject, TComponent
// (ownership), TStrings, the lists that keep their own items (TItemStrings:
// TStringList, the controls' item lists), small sets, the Exception class and
// the event binding helper. No Qt here.
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/sys/Str.h"
#include "platform/ui/Property.h"

class TObject {
 public:
  virtual ~TObject() = default;
};

// The framework's exception class: `throw Exception(L"text")`. An exception
// that escapes an event handler is shown by Application->ShowException.
class Exception : public std::exception {
 public:
  explicit Exception(const UnicodeString& msg);
  UnicodeString Message;
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  std::string utf8_;
};

// A small set of enumerators (VCL's Set<>): `TShiftState s; s << ssShift;
// if (s.Contains(ssCtrl))`. Enumerators must lie in 0..63.
template <class E>
class TSet {
 public:
  TSet() = default;
  TSet(std::initializer_list<E> l) {
    for (E e : l) bits_ |= Bit(e);
  }
  bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
  bool contains(E e) const { return Contains(e); }
  TSet& operator<<(E e) {
    bits_ |= Bit(e);
    return *this;
  }
  TSet& operator>>(E e) {
    bits_ &= ~Bit(e);
    return *this;
  }
  TSet operator+(const TSet& o) const { return FromBits(bits_ | o.bits_); }
  TSet operator-(const TSet& o) const { return FromBits(bits_ & ~o.bits_); }
  TSet operator*(const TSet& o) const { return FromBits(bits_ & o.bits_); }
  bool operator==(const TSet& o) const { return bits_ == o.bits_; }
  bool operator!=(const TSet& o) const { return bits_ != o.bits_; }
  bool Empty() const { return bits_ == 0; }
  void Clear() { bits_ = 0; }
  uint64_t Bits() const { return bits_; }
  static TSet FromBits(uint64_t b) {
    TSet s;
    s.bits_ = b;
    return s;
  }

 private:
  static uint64_t Bit(E e) { return uint64_t{1} << static_cast<unsigned>(e); }
  uint64_t bits_ = 0;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Binds a member function as an event handler:
//   Button1->OnClick = Bind(this, &TForm1::Button1Click);
template <class C, class R, class... A>
auto Bind(C* obj, R (C::*fn)(A...)) {
  return [obj, fn](A... a) -> R { return (obj->*fn)(std::forward<A>(a)...); };
}

enum TOperation { opInsert, opRemove };

// Ownership: a component deletes the components it owns when it is
// deleted; deleting an owned component removes it from its owner.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* GetOwner() const { return owner_; }
  UnicodeString GetName() const { return name_; }
  virtual void SetName(UnicodeString v) { name_ = std::move(v); }
  int GetComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* GetComponents(int i) const;
  int GetComponentIndex() const;

  FVS_READ_PROPERTY(TComponent, TComponent*, Owner);
  FVS_PROPERTY(TComponent, UnicodeString, Name);
  FVS_READ_PROPERTY(TComponent, int, ComponentCount);
  FVS_INDEXED_READ_PROPERTY(TComponent, TComponent*, Components);
  FVS_READ_PROPERTY(TComponent, int, ComponentIndex);
  intptr_t Tag = 0;

  TComponent* FindComponent(const UnicodeString& name) const;
  void InsertComponent(TComponent* c);
  void RemoveComponent(TComponent* c);
  void DestroyComponents();
  // Asks to be told (Notification with opRemove) when `c` is deleted.
  void FreeNotification(TComponent* c);
  void RemoveFreeNotification(TComponent* c);
  // True from the start of the destructor on; events are not delivered then.
  bool Destroying() const { return destroying_; }
  // A component that is alive (not deleted). For deferred work.
  static bool IsAlive(const TComponent* c);

 protected:
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  void MarkDestroying() { destroying_ = true; }

 private:
  TComponent* owner_ = nullptr;
  UnicodeString name_;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> freeNotifies_;
  bool destroying_ = false;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

// A list of strings with an object pointer each. Controls with item lists
// (memo lines, combo items) derive from it to keep their widget in step.
class TStrings : public TObject {
 public:
  TStrings() = default;
  ~TStrings() override = default;
  TStrings(const TStrings&) = delete;
  TStrings& operator=(const TStrings&) = delete;

  virtual int GetCount() const = 0;
  virtual UnicodeString Get(int i) const = 0;
  virtual void Put(int i, const UnicodeString& s);
  virtual TObject* GetObject(int i) const;
  virtual void PutObject(int i, TObject* o);
  virtual void Insert(int i, const UnicodeString& s) = 0;
  virtual void InsertObject(int i, const UnicodeString& s, TObject* o);
  virtual void Delete(int i) = 0;
  virtual void Clear() = 0;
  virtual void BeginUpdate() { ++updateCount_; }
  virtual void EndUpdate() {
    if (updateCount_ > 0) --updateCount_;
  }

  virtual int Add(const UnicodeString& s);
  int AddObject(const UnicodeString& s, TObject* o);
  void Append(const UnicodeString& s) { Add(s); }
  void AddStrings(const TStrings* other);
  virtual void Assign(const TStrings* other);
  void Assign(const TStrings& other) { Assign(&other); }
  virtual int IndexOf(const UnicodeString& s) const;
  int IndexOfObject(const TObject* o) const;
  virtual void Exchange(int a, int b);
  void Move(int from, int to);

  // Lines joined with CR LF (each line ends with one); SetText splits on
  // CR LF, LF or CR.
  virtual UnicodeString GetText() const;
  virtual void SetText(UnicodeString text);
  UnicodeString GetCommaText() const;
  void SetCommaText(UnicodeString text);
  // "name=value" lines.
  UnicodeString GetNames(int i) const;
  UnicodeString ValueFromIndex(int i) const;
  UnicodeString GetValue(const UnicodeString& name) const;
  void SetValue(const UnicodeString& name, const UnicodeString& value);
  int IndexOfName(const UnicodeString& name) const;

  UnicodeString GetStrings(int i) const { return Get(i); }
  void SetStrings(int i, UnicodeString s) { Put(i, s); }
  TObject* GetObjects(int i) const { return GetObject(i); }
  void SetObjects(int i, TObject* o) { PutObject(i, o); }

  FVS_READ_PROPERTY(TStrings, int, Count);
  FVS_PROPERTY(TStrings, UnicodeString, Text);
  FVS_PROPERTY(TStrings, UnicodeString, CommaText);
  FVS_INDEXED_PROPERTY(TStrings, UnicodeString, Strings);
  FVS_INDEXED_PROPERTY(TStrings, TObject*, Objects);
  FVS_INDEXED_READ_PROPERTY(TStrings, UnicodeString, Names);

  // UTF-8 (with or without BOM) or UTF-16 LE with BOM; false on error.
  bool LoadFromFile(const UnicodeString& path);
  // UTF-8, CR LF line ends; false when the file could not be written.
  bool SaveToFile(const UnicodeString& path) const;

 protected:
  int UpdateCount() const { return updateCount_; }

 private:
  int updateCount_ = 0;
};

// A list that keeps its items itself (a string list, a control's items):
// a text and an object each, read with the index checked.
class TItemStrings : public TStrings {
 public:
  int GetCount() const override { return static_cast<int>(items_.size()); }
  UnicodeString Get(int i) const override;
  TObject* GetObject(int i) const override;

 protected:
  struct Item {
    UnicodeString s;
    TObject* o = nullptr;
  };
  std::vector<Item> items_;
};

class TStringList : public TItemStrings {
 public:
  TStringList() = default;
  ~TStringList() override;

  void Put(int i, const UnicodeString& s) override;
  void PutObject(int i, TObject* o) override;
  void Insert(int i, const UnicodeString& s) override;
  void InsertObject(int i, const UnicodeString& s, TObject* o) override;
  void Delete(int i) override;
  void Clear() override;
  int Add(const UnicodeString& s) override;
  int IndexOf(const UnicodeString& s) const override;
  void Exchange(int a, int b) override;
  void EndUpdate() override;

  FVS_FIELD_PROPERTY(TStringList, bool, Sorted, sorted_);
  TDuplicates Duplicates = dupAccept;
  bool CaseSensitive = false;
  // Deletes the objects with the list (and when items are deleted).
  bool OwnsObjects = false;
  // Binary search in a sorted list; index = where it is or would go.
  bool Find(const UnicodeString& s, int& index) const;
  void Sort();
  void CustomSort(const std::function<int(TStringList*, int, int)>& compare);
  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 private:
  int Compare(const UnicodeString& a, const UnicodeString& b) const;
  void Changing();
  void Changed();
  bool sorted_ = false;
  bool pendingChange_ = false;
};

// Index check shared by the lists: throws Exception("List index out of
// bounds (i)") as VCL does.
void CheckListIndex(int i, int count);
