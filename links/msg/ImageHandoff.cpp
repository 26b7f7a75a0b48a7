#include "links/msg/ImageHandoff.h"

#include <algorithm>
#include <cstring>

#include "core/DevWatch.h"
#include "core/Globvar.h"

ImageHandoff::ImageHandoff(std::mutex& lock, uint8_t* views, uint32_t viewSize, unsigned viewCount)
    : lock_(lock),
      views_(views),
      viewSize_(viewSize),
      viewCount_(viewCount),
      staged_(static_cast<std::size_t>(viewSize) * viewCount),
      dirty_(static_cast<std::size_t>(viewSize) * viewCount) {}

void ImageHandoff::Write(unsigned view, uint32_t offset, const void* bytes, uint32_t count) {
  if (view >= viewCount_ || offset > viewSize_ || count > viewSize_ - offset) return;
  const std::size_t at = static_cast<std::size_t>(view) * viewSize_ + offset;
  if (!uiTakes_) {
    std::memcpy(views_ + at, bytes, count);
    // The views hold read-back places: a page's kept copy of them is due.
    CountReadBackChange();
    return;
  }
  std::memcpy(staged_.data() + at, bytes, count);
  std::memset(dirty_.data() + at, 1, count);
  waiting_ = true;
}

void ImageHandoff::Make(const Note& n) {
  switch (n.kind) {
    case Note::SetBits8: static_cast<std::atomic<uint8_t>*>(n.target)->fetch_or(static_cast<uint8_t>(n.value)); break;
    case Note::SetBitsLocked: {
      uint8_t& f = *static_cast<uint8_t*>(n.target);
      f = static_cast<uint8_t>(f | n.value);
      break;
    }
    case Note::Store8: static_cast<std::atomic<uint8_t>*>(n.target)->store(static_cast<uint8_t>(n.value)); break;
    case Note::Store16: static_cast<std::atomic<uint16_t>*>(n.target)->store(n.value); break;
  }
}

void ImageHandoff::Announce(const Note& n) {
  // Straight away when nothing waits for the user-interface thread; else
  // after the writes it follows.
  if (!uiTakes_) {
    Make(n);
    return;
  }
  notes_.push_back(n);
  waiting_ = true;
}

void ImageHandoff::AnnounceSet(std::atomic<uint8_t>& flags, uint8_t bits) { Announce({Note::SetBits8, &flags, bits}); }
void ImageHandoff::AnnounceSet(uint8_t& flagsUnderLock, uint8_t bits) {
  Announce({Note::SetBitsLocked, &flagsUnderLock, bits});
}
void ImageHandoff::AnnounceStore(std::atomic<uint8_t>& target, uint8_t value) {
  Announce({Note::Store8, &target, value});
}
void ImageHandoff::AnnounceStore(std::atomic<uint16_t>& target, uint16_t value) {
  Announce({Note::Store16, &target, value});
}

void ImageHandoff::Drop() {
  if (!waiting_) return;
  std::fill(dirty_.begin(), dirty_.end(), 0);
  notes_.clear();
  waiting_ = false;
}

void ImageHandoff::DropWaiting() {
  std::lock_guard<std::mutex> lk(lock_);
  Drop();
}

bool ImageHandoff::Waiting() {
  std::lock_guard<std::mutex> lk(lock_);
  return waiting_;
}

void ImageHandoff::PutInLocked() {
  if (!waiting_) return;
  const std::size_t n = dirty_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!dirty_[i]) continue;
    views_[i] = staged_[i];
    dirty_[i] = 0;
  }
  // Counted where the bytes land, not where the link staged them: a page
  // tick between the two keeps a copy that is then out of date.
  CountReadBackChange();
  // The announcements under the lock too: a link thread that starts over
  // (Drop, then its flags cleared) never sees an old one made after it.
  for (const Note& note : notes_) Make(note);
  notes_.clear();
  waiting_ = false;
}

bool ImageHandoff::TakeIn() {
  std::lock_guard<std::mutex> lk(lock_);
  uiTakes_ = true;
  const bool some = waiting_;
  PutInLocked();
  return some;
}

void ImageHandoff::Release() {
  std::lock_guard<std::mutex> lk(lock_);
  PutInLocked();
  uiTakes_ = false;
}

