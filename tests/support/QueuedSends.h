// The link's send queue as the tests of the remote-control logic read it:
// each queued CMD_WRITE_VAR by its value and each CMD_SET_PROC by its code
// and value, in queue order. Drain empties the queue after reading it, as
// the link thread does between the frame's ticks. Call from the thread that
// owns the queue in the test (the test's own).
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"

namespace queuedsends {

// One queued request: CMD_WRITE_VAR with its value, or CMD_SET_PROC with
// its code and value.
struct Sent {
  uint8_t Command;
  uint16_t A;  // written value / procedure code
  uint16_t B;  // - / procedure value
  bool operator==(const Sent& o) const { return Command == o.Command && A == o.A && B == o.B; }
};
inline std::ostream& operator<<(std::ostream& os, const Sent& s) {
  return os << "{" << int(s.Command) << ", " << s.A << ", " << s.B << "}";
}
inline Sent Write(uint16_t v) { return {CMD_WRITE_VAR, v, 0}; }
inline Sent Proc(uint8_t code, uint16_t v) { return {CMD_SET_PROC, code, v}; }

// The writes and procedure requests in the queue, in order.
inline std::vector<Sent> Queued() {
  std::vector<Sent> v;
  for (LinkMessage* m = LinkQueue().Head; m; m = m->next) {
    const uint8_t c = DrvMsgType(m->data);
    if (c == CMD_WRITE_VAR) v.push_back(Write(static_cast<uint16_t>(m->data[6] | m->data[7] << 8)));
    if (c == CMD_SET_PROC) v.push_back(Proc(m->data[2], static_cast<uint16_t>(m->data[3] | m->data[4] << 8)));
  }
  return v;
}
// What the link thread would send: the queue read, added to `sent` and
// emptied; returns what this call found.
inline std::vector<Sent> Drain(std::vector<Sent>& sent) {
  const std::vector<Sent> now = Queued();
  sent.insert(sent.end(), now.begin(), now.end());
  DrvClearQueue();
  return now;
}
inline std::size_t Count(const std::vector<Sent>& v, const Sent& s) { return std::count(v.begin(), v.end(), s); }

}  // namespace queuedsends
