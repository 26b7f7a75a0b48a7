/*
 * Carries the drive's object replies from the read-back place to the shown bytes, and walks the
 * requests a page sends in turn. Take fills an object's own copy, DiffersFromImage compares that
 * copy with the shown bytes, and CopyToImage puts it there. Resolve and Seed lock the line's mutex
 * themselves, so a caller already holding it would deadlock. A cycle is rebuilt whenever it stands
 * at its start, and PageSendObjectStep resolves an object before its read if the bus has changed.
 */
#include "links/msg/PageRequests.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/DevDict.h"
#include "core/Globvar.h"
#include "links/msg/MessageRequests.h"

namespace {

uint16_t ActiveBus() { return DevHost().activeControlSource ? DevHost().activeControlSource() : 0; }

}  // namespace

// ---- object reads ---------------------------------------------------------------

PageObjectRead::PageObjectRead(const PageLine& line, uint32_t offset, uint16_t length)
    : line_(&line),
      offset_(offset),
      length_(offset >= line.imageSize ? 0 : static_cast<uint16_t>(std::min<uint32_t>(length, line.imageSize - offset))),
      shown_(line.image(0) + std::min<uint32_t>(offset, line.imageSize - 1)),
      received_(line.image(4) + std::min<uint32_t>(offset, line.imageSize - 1)),
      copy_(length_, 0) {
  // An offset past the image leaves length 0, with both pointers held on the last byte so that
  // they stay valid. With 10 bytes left in the image, a length of 32 becomes 10.
  item_.field = shown_;
  item_.readBack = received_;
  item_.objectLength = length_;
}

// A null for either place gives length 0, so Take, Seed and the send step then leave the object
// alone.
PageObjectRead::PageObjectRead(uint8_t* shown, uint8_t* received, uint16_t length, const PageLine& line)
    : line_(&line),
      offset_(0),
      length_(shown && received ? length : 0),
      shown_(shown),
      received_(received),
      copy_(length_, 0) {
  item_.field = shown_;
  item_.readBack = received_;
  item_.objectLength = length_;
}

void PageObjectRead::Resolve() {
  WatchItem copy = item_;
  // The dictionary may show its warning: never under the lock.
  DevResolveWatchItemOrLeaveOut(copy);
  // Set again after the dictionary call, so that the item keeps the cut length whatever the lookup
  // wrote.
  copy.objectLength = length_;
  {
    std::lock_guard<std::mutex> lk(line_->lock());
    item_ = copy;
  }
  resolved_ = true;
  resolvedFor_ = ActiveBus();
}

void PageObjectRead::Take() {
  if (length_) line_->takeObject(&item_, copy_.data(), length_);
}

bool PageObjectRead::DiffersFromImage() const { return length_ && std::memcmp(copy_.data(), shown_, length_) != 0; }

void PageObjectRead::CopyToImage() {
  if (length_) std::memcpy(shown_, copy_.data(), length_);
}

// The copy starts as zeros; without this, shown bytes other than zero would count as changed
// before a reply came.
void PageObjectRead::Seed() {
  if (!length_) return;
  std::lock_guard<std::mutex> lk(line_->lock());
  std::memcpy(received_, shown_, length_);
  std::memcpy(copy_.data(), shown_, length_);
}

// ---- request cycles -------------------------------------------------------------

PageRequestCycle& PageRequestCycle::List(PageWatchList& list) {
  PageRequest r;
  r.kind = PageRequest::kList;
  r.list = &list;
  steps_.push_back(r);
  return *this;
}

PageRequestCycle& PageRequestCycle::Object(PageObjectRead& object, int mode) {
  PageRequest r;
  r.kind = PageRequest::kObject;
  r.object = &object;
  // A mode outside 0 to 7, such as 9, becomes -1 and so falls back to the bus kind.
  r.mode = static_cast<int8_t>(mode < 0 || mode > 7 ? -1 : mode);
  steps_.push_back(r);
  return *this;
}

PageRequestCycle& PageRequestCycle::Block(uint8_t code) {
  PageRequest r;
  r.kind = PageRequest::kBlock;
  r.block = code;
  steps_.push_back(r);
  return *this;
}

std::size_t PageRequestCycle::Reads() const {
  std::size_t n = 0;
  for (const PageRequest& r : steps_) n += r.kind != PageRequest::kBlock;
  return n;
}

const PageRequest* PageRequestCycle::Current(const std::function<void(PageRequestCycle&)>& build) {
  // While the first step is refused the position stays 0, so each call builds the list again; a
  // pointer returned earlier must not be kept across calls.
  if (pos_ == 0 || pos_ >= steps_.size()) {
    steps_.clear();
    pos_ = 0;
    if (build) build(*this);
  }
  return steps_.empty() ? nullptr : &steps_[pos_];
}

bool PageSendObjectStep(const PageRequest& r) {
  PageObjectRead* o = r.object;
  // An empty object answers true, so that the cycle moves on instead of waiting at it.
  if (r.kind != PageRequest::kObject || !o || o->Length() == 0) return true;
  if (!o->ResolvedFor(ActiveBus())) o->Resolve();
  return o->Line().readObject(o->Item(), r.mode < 0 ? o->Item()->kind : static_cast<uint8_t>(r.mode)) != 0;
}
