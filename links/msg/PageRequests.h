// What a page asks the drive for in turn: object reads
// (PageObjectRead, a record, table or text read as one CMD_READ_OBJECT into
// a read-back place of the global record and taken from there under
// the line's ImageLock) and the request cycle that names them with watch lists
// and block requests (PageRequestCycle). The parameter pages run their cycle
// through the page pattern (pages/PagePattern.h, BuildCycle); the
// Ethernet pages of links/forms run theirs themselves. User-interface
// thread only; the link thread sees only the WatchItem of an object.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/DevWatch.h"
#include "core/DictFields.h"
#include "links/msg/PageLine.h"

class PageWatchList;  // pages/PagePattern.h

// ---- object reads ---------------------------------------------------------------

// One CMD_READ_OBJECT of `length` bytes from an image field on (a record,
// table or text of the drive that starts there). The reply lands in the
// read-back copy of the image at the same offset, a global record, so that
// a reply arriving after its page went away writes nowhere it must not;
// each tick the unit takes the bytes under the line's ImageLock into the
// object's own copy (Bytes()), never while the link thread writes them.
// Static objects of a page unit, like its watch lists. A range that does
// not fit in the image is cut to what fits. Every object names its line
// (a line's own header may give its pages one that names it for them).
class PageObjectRead {
 public:
  PageObjectRead(const PageLine& line, uint32_t offset, uint16_t length);
  PageObjectRead(const PageLine& line, const DictImageField& f, uint16_t length)
      : PageObjectRead(line, f.offset, length) {}
  // A block the drive keeps outside its image: its shown copy and its
  // received copy in the line's record, `length` bytes each.
  PageObjectRead(uint8_t* shown, uint8_t* received, uint16_t length, const PageLine& line);
  PageObjectRead(const PageObjectRead&) = delete;
  PageObjectRead& operator=(const PageObjectRead&) = delete;
  const PageLine& Line() const { return *line_; }
  uint32_t Offset() const { return offset_; }
  uint16_t Length() const { return length_; }
  // The item for the line's object read (field and read-back place bound).
  WatchItem* Item() { return &item_; }
  // Key, column kind and route under the active control source (without
  // the warning: an object the dictionary lacks is left out, never read).
  void Resolve();
  bool ResolvedFor(uint16_t controlSource) const { return resolved_ && resolvedFor_ == controlSource; }
  void ForgetResolution() { resolved_ = false; }
  // The drive's bytes as this tick took them.
  const uint8_t* Bytes() const { return copy_.data(); }
  // Takes the read-back bytes (the unit, each tick).
  void Take();
  // True when the drive's bytes differ from the shown ones (image 0 over
  // the object, or the shown copy).
  bool DiffersFromImage() const;
  // Copies the drive's bytes into the shown place (the page redraws after).
  void CopyToImage();
  // Makes the read-back place and the copy equal to the shown bytes, so
  // that only a later reply counts as a change.
  void Seed();
  uint8_t* ShownBytes() const { return shown_; }

 private:
  const PageLine* line_;
  uint32_t offset_;
  uint16_t length_;
  uint8_t* shown_;
  uint8_t* received_;
  WatchItem item_{};
  std::vector<uint8_t> copy_;
  bool resolved_ = false;
  uint16_t resolvedFor_ = 0;
};

// ---- request cycles -------------------------------------------------------------

struct PageRequest {
  enum Kind : uint8_t { kList, kObject, kBlock };
  Kind kind = kList;
  PageWatchList* list = nullptr;
  PageObjectRead* object = nullptr;
  uint8_t block = 0;  // CMD_REQ_BLOCK code
  int8_t mode = -1;   // object reads: the read's mode, -1 the bus kind the dictionary gave
};

// The requests a page sends in turn, one per interval. A refused request
// (another list or object read in flight, a block request still queued)
// is tried again on the next tick, or skipped where the page says so; an
// accepted one advances the cycle.
class PageRequestCycle {
 public:
  void Clear() { steps_.clear(); }
  PageRequestCycle& List(PageWatchList& list);
  // An object read with the bus kind of its key as mode, or a mode of the
  // page's own (0..7).
  PageRequestCycle& Object(PageObjectRead& object, int mode = -1);
  PageRequestCycle& Block(uint8_t code);
  std::size_t Count() const { return steps_.size(); }
  const PageRequest& Step(std::size_t i) const { return steps_[i]; }
  // The step sent next (0 = the cycle starts over and is built again).
  std::size_t Position() const { return pos_; }
  // Read steps (lists and objects): what the hold after a write waits for.
  std::size_t Reads() const;
  // The step to send now; at the start of a turn the cycle is cleared and
  // built again by `build` first. Null when the page names no request.
  const PageRequest* Current(const std::function<void(PageRequestCycle&)>& build);
  // On to the next step (after the current one was accepted, or whatever
  // its outcome where the caller says so).
  void Advance() { pos_ = steps_.empty() ? 0 : (pos_ + 1) % steps_.size(); }
  // Back to the start: the next Current() builds the cycle again.
  void Restart() {
    steps_.clear();
    pos_ = 0;
  }

 private:
  std::vector<PageRequest> steps_;
  std::size_t pos_ = 0;
};

// The request of an object step sent: the line's object read (PageLine::readObject) with the step's mode
// (or the bus kind of the object's key), the object resolved first for the
// control source in force. True when accepted (or nothing to send).
bool PageSendObjectStep(const PageRequest& r);
