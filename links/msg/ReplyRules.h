// Which reply codes answer which request: one table per line, in one form,
// read by the reply gate of each link (VC2 and AFE: DrvReplyExpected and
// DrvReplyAnswers in links/usb/UsbExchange; the USB cycle's own check
// DrvReplyMatchesRequest; VC1: Vc1ReplyAnswers in links/serial/sercom).
//
// A row names a request code and what the drive may answer it with: its
// status (code 0), a terminal text (code 1), a reply of the request's own
// code, one of a few other codes, or any reply at all. Requests without a
// row take the table's default. Besides the answers, a line has replies
// the drive sends by itself at any time (status and text; on the VC2 line
// also the drive text stream): they are expected whatever is in flight.
//
// The tables are constant data; every function here is safe on any thread.
#pragma once
#include <cstddef>
#include <cstdint>

enum ReplyAnswer : uint8_t {
  RA_STATUS = 0x01,  // code 0: the drive's status
  RA_TEXT = 0x02,    // code 1: a terminal text
  RA_OWN = 0x04,     // the request's own code
  RA_ANY = 0x08,     // every reply code
};

struct ReplyRule {
  uint8_t request;
  uint8_t answers;      // RA_ bits
  uint64_t alsoCodes;   // bit n: code n answers as well
};

constexpr uint64_t ReplyCodeBit(uint8_t code) { return code < 64 ? uint64_t{1} << code : 0; }

// The rows as one answer set a request code (bit n: reply code n answers),
// worked out when the program is built: every reply of every exchange is
// checked against them, a bit test instead of a walk over the rows.
struct ReplyAnswerSets {
  uint64_t answers[64];
};

struct LineReplyRules {
  const ReplyRule* rows;
  std::size_t rowCount;
  uint8_t otherAnswers;  // requests without a row
  uint64_t unsolicited;  // bit n: the drive sends code n by itself
  const ReplyAnswerSets* sets;  // the rows above by request code (codes below 64)
};

// The row (or the default) of the request allows the reply.
bool ReplyRuleAnswers(const LineReplyRules& line, uint8_t request, uint8_t reply);
// The reply is one the drive sends by itself on this line.
bool ReplyRuleUnsolicited(const LineReplyRules& line, uint8_t reply);
// The reply codes below 64 that the drive may send while the requests of
// `requests` (bit n: code n) are in flight: their answers and the replies
// it sends by itself. Every bit for ~0 (any request).
uint64_t ReplyRuleExpected(const LineReplyRules& line, uint64_t requests);

// VC2 (USB and Ethernet): each request is answered by its own code; the
// requests the drive acknowledges with its status or a text take those.
// Poll and terminal rely on the unsolicited status and text, so that a
// datagram's end message does not open the gate to every code.
extern const LineReplyRules kVc2ReplyRules;
// The USB exchange cycle of both lines: what the cycle accepts for a
// request before the line's gate. On the AFE line this is the gate itself:
// its acknowledgement codes (2, 8, 9, 14..25, 27, 32..34) and every other
// reply answer a poll, a terminal key, a firmware-container message and
// the requests from code 15 on.
extern const LineReplyRules kUsbCycleReplyRules;
extern const LineReplyRules kAfeReplyRules;
// VC1 (serial, one request at a time): the requests with no reply code of
// their own in the drive's reply table (procedure, data, generator) take
// its status or a text, and their own code; poll and terminal take status
// or text; a block write also code 19.
extern const LineReplyRules kVc1ReplyRules;
