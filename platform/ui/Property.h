// VCL-style properties for the component classes, so that window code reads
// `Label1->Caption = L"x"; Timer1->Enabled = true; if (CheckBox1->Checked)`.
// A property is a thin proxy holding the owner pointer; reads call the
// getter, assignments call the setter (which is where change events fire).
#pragma once
#include <type_traits>
#include <utility>

template <class Owner, class T, T (Owner::*Get)() const, void (Owner::*Set)(T)>
class Property {
 public:
  explicit Property(Owner* o) : o_(o) {}
  Property(const Property&) = delete;
  operator T() const { return (o_->*Get)(); }
  T operator()() const { return (o_->*Get)(); }
  Property& operator=(T v) {
    (o_->*Set)(std::move(v));
    return *this;
  }
  Property& operator=(const Property& other) {
    (o_->*Set)(other());
    return *this;
  }
  template <class U>
  Property& operator+=(const U& v) {
    T t = (o_->*Get)();
    t += v;
    (o_->*Set)(std::move(t));
    return *this;
  }
  template <class U>
  Property& operator-=(const U& v) {
    T t = (o_->*Get)();
    t -= v;
    (o_->*Set)(std::move(t));
    return *this;
  }
  template <class U>
  Property& operator|=(const U& v) {
    T t = (o_->*Get)();
    t |= v;
    (o_->*Set)(std::move(t));
    return *this;
  }
  template <class U>
  Property& operator&=(const U& v) {
    T t = (o_->*Get)();
    t &= v;
    (o_->*Set)(std::move(t));
    return *this;
  }
  Property& operator++() {
    T t = (o_->*Get)();
    ++t;
    (o_->*Set)(std::move(t));
    return *this;
  }
  T operator++(int) {
    T t = (o_->*Get)();
    T n = t;
    ++n;
    (o_->*Set)(std::move(n));
    return t;
  }
  Property& operator--() {
    T t = (o_->*Get)();
    --t;
    (o_->*Set)(std::move(t));
    return *this;
  }
  T operator--(int) {
    T t = (o_->*Get)();
    T n = t;
    --n;
    (o_->*Set)(std::move(n));
    return t;
  }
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

 private:
  Owner* o_;
};

// Read-only property.
template <class Owner, class T, T (Owner::*Get)() const>
class ReadProperty {
 public:
  explicit ReadProperty(Owner* o) : o_(o) {}
  ReadProperty(const ReadProperty&) = delete;
  ReadProperty& operator=(const ReadProperty&) = delete;
  operator T() const { return (o_->*Get)(); }
  T operator()() const { return (o_->*Get)(); }
  T operator->() const
    requires std::is_pointer_v<T>
  {
    return (o_->*Get)();
  }
  template <class U>
  bool operator==(const U& v) const { return (o_->*Get)() == v; }
  template <class U>
  bool operator!=(const U& v) const { return !((o_->*Get)() == v); }

 private:
  Owner* o_;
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
    Ref& operator+=(const U& v) {
      T t = (o_->*Get)(i_);
      t += v;
      (o_->*Set)(i_, std::move(t));
      return *this;
    }
    template <class U>
    Ref& operator-=(const U& v) {
      T t = (o_->*Get)(i_);
      t -= v;
      (o_->*Set)(i_, std::move(t));
      return *this;
    }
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
