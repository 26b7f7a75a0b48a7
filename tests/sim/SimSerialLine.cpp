/*
 * Registers an observer for one port name and turns its baud, RTS and DTR reports into last-known
 * values plus a time-stamped history. Reports enter through Record, and the accessors return
 * copies taken under the same mutex. The destructor removes the observer by that name, because it
 * captures this object.
 */
#include "sim/SimSerialLine.h"

#include "platform/sys/Tick.h"
#include "tests/sim/SimLocked.h"

TSimSerialLine::TSimSerialLine(const std::string& shortName) : name_(shortName) {
  SerialSetTestLineObserver(name_, [this](SerialLineEvent e, uint32_t v) { Record(e, v); });
}

TSimSerialLine::~TSimSerialLine() { SerialRemoveTestLineObserver(name_); }

void TSimSerialLine::Record(SerialLineEvent e, uint32_t v) {
  std::function<void(SerialLineEvent, uint32_t)> fn;
  {
    std::lock_guard<std::mutex> lk(m_);
    if (e == SerialLineEvent::Baud) baud_ = v;
    if (e == SerialLineEvent::Rts) rts_ = v != 0;
    if (e == SerialLineEvent::Dtr) dtr_ = v != 0;
    events_.push_back({MonotonicMs(), e, v});
    // The callback is copied here and called after the lock is gone, so it may call Baud() or
    // Events(), which take the same non-recursive mutex.
    fn = onChange_;
  }
  if (fn) fn(e, v);
}

uint32_t TSimSerialLine::Baud() const { return SimLocked(m_, baud_); }

bool TSimSerialLine::Rts() const { return SimLocked(m_, rts_); }

bool TSimSerialLine::Dtr() const { return SimLocked(m_, dtr_); }

std::vector<SimLineEvent> TSimSerialLine::Events() const { return SimLocked(m_, events_); }

std::vector<uint32_t> TSimSerialLine::Values(SerialLineEvent kind) const {
  std::lock_guard<std::mutex> lk(m_);
  std::vector<uint32_t> out;
  for (const auto& e : events_)
    if (e.Event == kind) out.push_back(e.Value);
  return out;
}

void TSimSerialLine::ClearEvents() {
  std::lock_guard<std::mutex> lk(m_);
  events_.clear();
}

void TSimSerialLine::OnChange(std::function<void(SerialLineEvent, uint32_t)> fn) {
  std::lock_guard<std::mutex> lk(m_);
  onChange_ = std::move(fn);
}
