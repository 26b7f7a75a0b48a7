// The drive's end of a simulated serial line's settings: a pseudo-terminal
// carries bytes only, so the baud rate and the RTS and DTR levels the tool
// sets on a test port are reported here in-process (SerialPort.h's test
// line observer) and kept in order with their tick.
//
//   TSimSerialLine line("ttyVC1SIM");   // registers the observer
//   line.Baud(); line.Rts(); line.Events();
//   line.OnChange([](SerialLineEvent e, uint32_t v) { ... });
#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/io/SerialPort.h"
#include "platform/sys/NonCopyable.h"

struct SimLineEvent {
  uint64_t Ms;  // monotonic
  SerialLineEvent Event;
  uint32_t Value;
};

class TSimSerialLine : NonCopyable {
 public:
  explicit TSimSerialLine(const std::string& shortName);
  ~TSimSerialLine();

  uint32_t Baud() const;
  bool Rts() const;
  bool Dtr() const;
  std::vector<SimLineEvent> Events() const;
  // Only the events of one kind, values in order.
  std::vector<uint32_t> Values(SerialLineEvent kind) const;
  void ClearEvents();
  // Called after each recorded change (on the tool's thread).
  void OnChange(std::function<void(SerialLineEvent, uint32_t)> fn);

 private:
  void Record(SerialLineEvent e, uint32_t v);

  std::string name_;
  mutable std::mutex m_;
  uint32_t baud_ = 0;
  bool rts_ = false;
  bool dtr_ = false;
  std::vector<SimLineEvent> events_;
  std::function<void(SerialLineEvent, uint32_t)> onChange_;
};
