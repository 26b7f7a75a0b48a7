// The pace of a remote take-over or give-back request, shared by the main
// frames that command a drive remotely (each names its own
// RemoteTakeoverLine): while the drive's status word does not
// yet show the state the remote button asks for, the frame sends one
// request, then waits for the status word; it asks again only after the
// answer time has passed and no procedure message of its own still waits in
// the send queue, so a link that empties the queue between ticks does not
// turn every tick into a request. A line may give up after a number of
// tries (the frame then releases the button and says so); a line
// without a limit asks until the drive agrees.
//
// Window-free; user-interface thread only (one record per frame).
#pragma once
#include <cstdint>

// What a line asks of the pace.
struct RemoteTakeoverLine {
  uint8_t MaxTries = 0;      // 0: no limit
  uint32_t AnswerMs = 500;   // wait for the status word after each request
};

struct RemoteTakeoverState {
  uint8_t Want = 0xFF;   // the request under way: 0 take over, 1 give back; 0xFF none
  uint8_t Tries = 0;     // requests sent for it
  uint32_t SentTick = 0; // tick of the last one
  bool GivenUp = false;
  // The user asked for a take-over (the button was down) since the record
  // was last reset (the frame resets it while not linked). A give-back the
  // drive does not follow is worth a notice only then: a drive that shows
  // itself under remote control at connect was never taken over by us.
  bool TakeOverAsked = false;
};

enum class RemoteTakeoverStep : uint8_t {
  None,     // nothing to send this tick
  Send,     // send the request (Want says which) now
  GiveUp,   // the tries are used up: stop asking (once)
};

// One tick. down: the remote button; agrees: the status word already shows
// the state the button asks for; queued(): a procedure message still waits
// in the send queue, asked only on a tick where a request could go (the
// queue is looked at under its lock). A changed button starts a new request
// with fresh tries. A tick with the button down notes TakeOverAsked.
RemoteTakeoverStep RemoteTakeoverTick(RemoteTakeoverState& s, const RemoteTakeoverLine& line, bool down, bool agrees,
                                      bool (*queued)(), uint32_t now);
