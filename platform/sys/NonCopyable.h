// Base of the classes that own what cannot be shared by a copy (a handle,
// a thread, a lock, a hook that restores what it replaced): deriving from
// it deletes the copy constructor and the copy assignment, and with them
// the moves. No state, no thread rules.
#pragma once

class NonCopyable {
 protected:
  NonCopyable() = default;
  ~NonCopyable() = default;

 public:
  NonCopyable(const NonCopyable&) = delete;
  NonCopyable& operator=(const NonCopyable&) = delete;
};
