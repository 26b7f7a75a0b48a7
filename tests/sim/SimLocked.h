// One member of a simulated drive read or written under the simulator's
// mutex: the accessors the tests call from their own thread while the
// drive's thread answers the link. Takes the lock for the one copy only.
#pragma once

#include <mutex>
#include <utility>

template <class T>
T SimLocked(std::mutex& m, const T& member) {
  std::lock_guard<std::mutex> lk(m);
  return member;
}

template <class T, class V>
void SimLockedSet(std::mutex& m, T& member, V&& value) {
  std::lock_guard<std::mutex> lk(m);
  member = std::forward<V>(value);
}
