// VCL-style properties for the component classes, so that window code reads
// `Label1->Caption = L"x"; Timer1->Enabled = true; if (CheckBox1->Checked)`.
// A property is a thin proxy holding the owner pointer; reads call the
// getter, assignments call the setter (which is where change events fire).
#pragma once
#include <type_traits>
#include <utility>

// Read-only property; Property adds the setter side.
template <class Owner, class T, T (Owner::*Get)() const>
class ReadProperty {
 public:
  explicit ReadProperty(Owner* o) : o_(o) {}
  ReadProperty(const ReadProperty&) = delete;
  ReadProperty& operator=(const ReadProperty&) = delete;
  operator T() const { return (o_->*Get)(); }
  T operator()() const { return (o_->*Get)(); }
  // Pointer-valued properties: `Tree->Selected->Text`.
  T operator->() const
    requires std::is_pointer_v<T>
  {
    return (o_->*Get)();
  }
  template <class U>
  bool operator==(const U& v) const { return (o_->*Get)() == v; }
  template <class U>
  bool operator!=(const U& v) const { return !((o_->*Get)() == v); }

 protected:
  Owner* o_;
};

template <class Owner, class T, T (Owner::*Get)() const, void (Owner::*Set)(T)>
class Property : public ReadProperty<Owner, T, Get> {
 public:
  using ReadProperty<Owner, T, Get>::ReadProperty;
  Property& operator=(T v) {
    (this->o_->*Set)(std::move(v));
    return *this;
  }
  Property& operator=(const Property& other) {
    (this->o_->*Set)(other());
    return *this;
  }
  template <class U>
  Property& operator+=(const U& v) { return Modify([&](T& t) { t += v; }); }
  template <class U>
  Property& operator-=(const U& v) { return Modify([&](T& t) { t -= v; }); }
  template <class U>
  Property& operator|=(const U& v) { return Modify([&](T& t) { t |= v; }); }
  template <class U>
  Property& operator&=(const U& v) { return Modify([&](T& t) { t &= v; }); }
  Property& operator++() { return Modify([](T& t) { ++t; }); }
  Property& operator--() { return Modify([](T& t) { --t; }); }
  T operator++(int) { return ModifyAfter([](T& t) { ++t; }); }
  T operator--(int) { return ModifyAfter([](T& t) { --t; }); }

 private:
  // One read, the change, one write (compound assignments, ++, --).
  template <class F>
  Property& Modify(F f) {
    T t = (this->o_->*Get)();
    f(t);
    (this->o_->*Set)(std::move(t));
    return *this;
  }
  // The same, returning the value from before (postfix ++ and --).
  template <class F>
  T ModifyAfter(F f) {
    T old = (this->o_->*Get)();
    T t = old;
    f(t);
    (this->o_->*Set)(std::move(t));
    return old;
  }
};

// Indexed property: `Grid->ColWidths[2] = 80; Pages[i]->Caption`.
// Backed by T GetName(int) const and void SetName(int, T).
template <class Owner, class T, T (Owner::*Get)(int) const, void (Owner::*Set)(int, T)>
class IndexedProperty {
 public:
  explicit IndexedProperty(Owner* o) : o_(o) {}
  IndexedProperty(const IndexedProperty&) = delete;
  IndexedProperty& operator=(const IndexedProperty&) = delete;
  class Ref {
   public:
    Ref(Owner* o, int i) : o_(o), i_(i) {}
    operator T() const { return (o_->*Get)(i_); }
    T operator()() const { return (o_->*Get)(i_); }
    Ref& operator=(T v) {
      (o_->*Set)(i_, std::move(v));
      return *this;
    }
    // Assigns the value, not the reference.
    Ref& operator=(const Ref& other) {
      (o_->*Set)(i_, other());
      return *this;
    }
    template <class U>
    Ref& operator+=(const U& v) { return Modify([&](T& t) { t += v; }); }
    template <class U>
    Ref& operator-=(const U& v) { return Modify([&](T& t) { t -= v; }); }
    T operator->() const
      requires std::is_pointer_v<T>
    {
      return (o_->*Get)(i_);
    }
    template <class U>
    bool operator==(const U& v) const { return (o_->*Get)(i_) == v; }
    template <class U>
    bool operator!=(const U& v) const { return !((o_->*Get)(i_) == v); }

   private:
    template <class F>
    Ref& Modify(F f) {
      T t = (o_->*Get)(i_);
      f(t);
      (o_->*Set)(i_, std::move(t));
      return *this;
    }
    Owner* o_;
    int i_;
  };
  Ref operator[](int i) const { return Ref(o_, i); }

 private:
  Owner* o_;
};

// Read-only indexed property backed by T GetName(int) const.
template <class Owner, class T, T (Owner::*Get)(int) const>
class IndexedReadProperty {
 public:
  explicit IndexedReadProperty(Owner* o) : o_(o) {}
  IndexedReadProperty(const IndexedReadProperty&) = delete;
  IndexedReadProperty& operator=(const IndexedReadProperty&) = delete;
  T operator[](int i) const { return (o_->*Get)(i); }

 private:
  Owner* o_;
};

// Declares `Property<...> Name{this};` backed by GetName()/SetName(T).
#define FVS_PROPERTY(Owner, T, Name) \
  Property<Owner, T, &Owner::Get##Name, &Owner::Set##Name> Name { this }
#define FVS_READ_PROPERTY(Owner, T, Name) \
  ReadProperty<Owner, T, &Owner::Get##Name> Name { this }
#define FVS_INDEXED_PROPERTY(Owner, T, Name) \
  IndexedProperty<Owner, T, &Owner::Get##Name, &Owner::Set##Name> Name { this }
#define FVS_INDEXED_READ_PROPERTY(Owner, T, Name) \
  IndexedReadProperty<Owner, T, &Owner::Get##Name> Name { this }

// Property over a data member, with its getter (returning `field`) and
// setter declared in one line:
//   FVS_FIELD_PROPERTY       the setter is defined elsewhere;
//   FVS_FIELD_PROPERTY_THEN  the setter stores the value, then calls the
//                            owner's After() (Invalidate, Realign, ...);
//   FVS_PLAIN_PROPERTY       the setter only stores the value.
#define FVS_FIELD_PROPERTY(Owner, T, Name, field) \
  T Get##Name() const { return field; }           \
  void Set##Name(T v);                            \
  FVS_PROPERTY(Owner, T, Name)
#define FVS_FIELD_PROPERTY_THEN(Owner, T, Name, field, After) \
  T Get##Name() const { return field; }                       \
  void Set##Name(T v) {                                       \
    field = std::move(v);                                     \
    After();                                                  \
  }                                                           \
  FVS_PROPERTY(Owner, T, Name)
#define FVS_PLAIN_PROPERTY(Owner, T, Name, field)          \
  T Get##Name() const { return field; }                    \
  void Set##Name(T v) { field = std::move(v); }            \
  FVS_PROPERTY(Owner, T, Name)
