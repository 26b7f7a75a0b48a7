// A control of kind T that `parent` owns and shows, as the window tests
// build their forms control by control.
#pragma once

template <class T, class Parent>
T* NewChild(Parent* parent) {
  auto* c = new T(parent);
  c->Parent = parent;
  return c;
}
