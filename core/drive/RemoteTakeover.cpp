/*
 * Decides on each tick whether a take-over or give-back request goes out, keeping the wish, the
 * try count and the send time in the caller's record between ticks.
 */
#include "core/drive/RemoteTakeover.h"

RemoteTakeoverStep RemoteTakeoverTick(RemoteTakeoverState& s, const RemoteTakeoverLine& line, bool down, bool agrees,
                                      bool (*queued)(), uint32_t now) {
  if (down) s.TakeOverAsked = true;
  if (agrees) {
    s.Want = 0xFF;  // the drive follows the button
    return RemoteTakeoverStep::None;
  }
  const uint8_t want = down ? 0 : 1;
  if (s.Want != want) {
    s.Want = want;
    s.Tries = 0;
    s.GivenUp = false;
  }
  // The unsigned difference stays right when the tick counter wraps.
  const bool waiting = s.Tries > 0 && now - s.SentTick < line.AnswerMs;
  if (s.GivenUp || waiting || (queued && queued())) return RemoteTakeoverStep::None;
  if (line.MaxTries != 0 && s.Tries >= line.MaxTries) {
    s.GivenUp = true;
    return RemoteTakeoverStep::GiveUp;
  }
  // Saturates, since a wrap to 0 would make the waiting test believe nothing was sent.
  if (s.Tries < 0xFF) ++s.Tries;
  s.SentTick = now;
  return RemoteTakeoverStep::Send;
}
