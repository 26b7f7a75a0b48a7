// VCL-style properties for the component classes, so that window code reads
// `Label1->Caption = L"x"; Timer1->Enabled = true; if (CheckBox1->Checked)`.
// A property is a thin proxy holding the owner pointer; reads call the
// getter, assignments call the setter (which is where change events fire).
#pragma once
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

 private:
  Owner* o_;
};

// Declares `Property<...> Name{this};` backed by GetName()/SetName(T).
#define FVS_PROPERTY(Owner, T, Name) \
  Property<Owner, T, &Owner::Get##Name, &Owner::Set##Name> Name { this }
#define FVS_READ_PROPERTY(Owner, T, Name) \
  ReadProperty<Owner, T, &Owner::Get##Name> Name { this }
